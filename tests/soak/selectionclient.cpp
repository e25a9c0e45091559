// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "selectionclient.h"
#include "referencetree.h"

#include <algorithm>

// Feeds a selection model into a KSelectionProxyModel over the same source and checks both against
// the expected selection. select() changes the selection by node id, and the proxy follows it.
// compare() checks the selection first, since the proxy's rows only mean something when that is
// right, and then each top-level row with its subtree.
SelectionClient::SelectionClient(const ClientSource &source)
    : SoakClient(source)
    , m_selection(source.model)
    , m_proxy(&m_selection)
{
    m_proxy.setFilterBehavior(KSelectionProxyModel::SubTrees);
    m_proxy.setSourceModel(source.model);
    watch(&m_proxy);
}

void SelectionClient::select(int node, bool selected)
{
    m_selection.select(m_source.indexOf(node), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QString SelectionClient::compareSelection(const ClientExpectation &expected) const
{
    QList<int> held;
    for (const QModelIndex &index : m_selection.selectedIndexes())
        held.append(idOf(index));
    QList<int> wanted = expected.selected;
    // Selection order carries no meaning, so both lists are sorted before they are compared.
    std::sort(held.begin(), held.end());
    std::sort(wanted.begin(), wanted.end());
    if (held == wanted)
        return {};
    QStringList names;
    for (int node : std::as_const(held))
        names.append(QStringLiteral("n%1").arg(node));
    return QStringLiteral("the selection model holds {%1}, not the %2 nodes selected")
        .arg(names.join(QStringLiteral(", "))).arg(wanted.size());
}

// The top-level rows may come in any order; each shows its subtree in order.
QString SelectionClient::compare(const ClientExpectation &expected) const
{
    QString problem = compareSelection(expected);
    if (!problem.isEmpty())
        return problem;
    const ReferenceTree &reference = *expected.reference;
    QList<int> roots;
    for (int node : expected.selected) {
        // A selected node below another selected one gets no top-level row of its own, as it
        // already appears inside that subtree. With a parent and its child both selected, only the
        // parent is a root.
        const bool below = std::any_of(expected.selected.begin(), expected.selected.end(), [&](int other) {
            return other != node && reference.isAncestorOrSelf(other, node);
        });
        if (!below)
            roots.append(node);
    }
    const int rows = m_proxy.rowCount();
    if (rows != roots.size())
        return QStringLiteral("%1 top-level rows, expected %2").arg(rows).arg(roots.size());
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_proxy.index(row, 0);
        const int node = idOf(m_proxy.mapToSource(index));
        // Removing each match makes a subtree shown twice fail. As the counts are equal, passing
        // every row means that no root is missing.
        if (!roots.removeOne(node))
            return QStringLiteral("top-level row %1 shows n%2, which is not a selected subtree").arg(row).arg(node);
        problem = compareRow(&m_proxy, index, m_proxy.mapToSource(index), reference, node);
        if (problem.isEmpty())
            problem = compareSubtree(&m_proxy, index, reference, node);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
