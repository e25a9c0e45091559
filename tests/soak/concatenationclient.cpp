// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "concatenationclient.h"
#include "referencetree.h"

// Checks a concatenating proxy that shows a two-row list followed by the source's top level. The
// constructor adds the list first, so top-level row r has to appear at proxy row 2 + r; compare()
// relies on that offset when it walks both sections and maps rows back to their sources. A slot on
// rowsMoved checks the row count between those comparisons and gives the client up on a wrong one.
ConcatenationClient::ConcatenationClient(const ClientSource &source)
    : SoakClient(source)
    , m_lead({QStringLiteral("lead 0"), QStringLiteral("lead 1")})
{
    m_proxy.addSourceModel(&m_lead);
    m_proxy.addSourceModel(source.model);
    watch(&m_proxy);
    // The proxy counts the rows of its sources as their insertions and
    // removals announce them; a move into or out of the top level that it
    // misses leaves it with a count that its tester would read beyond.
    QObject::connect(source.model, &QAbstractItemModel::rowsMoved, &m_proxy, [this] {
        // Connected after addSourceModel(), so slots the proxy connected there have already run.
        // With 2 lead rows and 5 in the source, 7 are wanted; a proxy with 6 is reported as
        // counting 4 of 5.
        const int wanted = m_lead.rowCount() + m_source.model->rowCount();
        if (m_proxy.rowCount() != wanted) {
            giveUp(QStringLiteral("after a move of rows its source has %1 rows, it counts %2")
                       .arg(wanted - m_lead.rowCount()).arg(m_proxy.rowCount() - m_lead.rowCount()));
        }
    });
}

QString ConcatenationClient::compare(const ClientExpectation &expected) const
{
    const QList<int> &top = expected.reference->children(expected.root);
    const int lead = m_lead.rowCount();
    if (m_proxy.rowCount() != lead + top.size() || m_proxy.columnCount() != 1) {
        return QStringLiteral("%1 rows and %2 columns, expected %3 rows and 1 column")
            .arg(m_proxy.rowCount()).arg(m_proxy.columnCount()).arg(lead + top.size());
    }
    for (int row = 0; row < lead; ++row) {
        const QModelIndex index = m_proxy.index(row, 0);
        if (m_proxy.mapToSource(index) != m_lead.index(row, 0) || index.data() != m_lead.index(row, 0).data())
            return QStringLiteral("row %1 is not row %1 of the first source").arg(row);
    }
    for (int row = 0; row < top.size(); ++row) {
        const QModelIndex index = m_proxy.index(lead + row, 0);
        const QModelIndex sourceIndex = m_proxy.mapToSource(index);
        QString problem = compareRow(&m_proxy, index, sourceIndex, *expected.reference, top.at(row));
        if (problem.isEmpty() && (sourceIndex.model() != m_source.model || sourceIndex.row() != row))
            problem = QStringLiteral("row %1 maps to row %2 of another model").arg(lead + row).arg(sourceIndex.row());
        // The proxy is a flat table, even where the node has children in the source.
        if (problem.isEmpty() && m_proxy.rowCount(index) != 0)
            problem = QStringLiteral("row %1 has rows below it").arg(lead + row);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
