// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "descendantsclient.h"
#include "referencetree.h"

namespace {

// Compares a flattening proxy with a list of node ids taken from the reference tree. walk()
// appends a node before it descends into its children, so a root with children 1 and 4, where 1
// holds 2, gives 1, 2, 4; the root itself is not listed. compare() then expects the proxy's rows
// to show those ids in that order.
void walk(const ReferenceTree &reference, int node, QList<int> *order)
{
    for (int child : reference.children(node)) {
        order->append(child);
        walk(reference, child, order);
    }
}

} // namespace

DescendantsClient::DescendantsClient(const ClientSource &source)
    : SoakClient(source)
{
    m_proxy.setSourceModel(source.model);
    watch(&m_proxy);
}

QString DescendantsClient::compare(const ClientExpectation &expected) const
{
    QList<int> order;
    walk(*expected.reference, expected.root, &order);
    // Once the counts agree, each id in the list has a proxy row to be matched with.
    if (m_proxy.rowCount() != order.size())
        return QStringLiteral("%1 rows, expected %2").arg(m_proxy.rowCount()).arg(order.size());
    for (int row = 0; row < order.size(); ++row) {
        const QModelIndex index = m_proxy.index(row, 0);
        QString problem = compareRow(&m_proxy, index, m_proxy.mapToSource(index), *expected.reference, order.at(row));
        if (problem.isEmpty() && (m_proxy.parent(index).isValid() || m_proxy.rowCount(index) != 0))
            problem = QStringLiteral("row %1 is not a row of a flat list").arg(row);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
