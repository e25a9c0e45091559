// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "transposeclient.h"
#include "referencetree.h"

// Runs a transposing proxy against the reference tree: the constructor sets the source before
// handing the proxy to watch(), and compare() expects one row whose columns are the children of
// the expected root, in order.
TransposeClient::TransposeClient(const ClientSource &source)
    : SoakClient(source)
{
    m_proxy.setSourceModel(source.model);
    watch(&m_proxy);
}

QString TransposeClient::compare(const ClientExpectation &expected) const
{
    const QList<int> &top = expected.reference->children(expected.root);
    // An empty tree must still give one row, with zero columns.
    if (m_proxy.rowCount() != 1 || m_proxy.columnCount() != top.size()) {
        return QStringLiteral("%1 rows and %2 columns, expected 1 row and %3 columns")
            .arg(m_proxy.rowCount()).arg(m_proxy.columnCount()).arg(top.size());
    }
    for (int column = 0; column < top.size(); ++column) {
        const QModelIndex index = m_proxy.index(0, column);
        const QModelIndex sourceIndex = m_proxy.mapToSource(index);
        QString problem = compareRow(&m_proxy, index, sourceIndex, *expected.reference, top.at(column));
        // Source row 2 has to appear as column 2. The mapping is judged only when compareRow()
        // found nothing, so its message comes first.
        if (problem.isEmpty() && (sourceIndex.row() != column || sourceIndex.column() != 0))
            problem = QStringLiteral("column %1 maps to row %2, column %3").arg(column).arg(sourceIndex.row()).arg(sourceIndex.column());
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
