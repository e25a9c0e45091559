// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "clientbench.h"
#include "concatenationclient.h"
#include "nodedirectory.h"
#include "referencetree.h"
#include "signalmirror.h"
#include "transposeclient.h"
#include "twinmodel.h"
#include "variantcompare.h"

#ifdef PLSOAK_HAVE_KITEMMODELS
#include "descendantsclient.h"
#include "selectionclient.h"
#endif

#include <treemodel.h>
#include <treenode.h>

namespace {

// Runs the same checks on two copies of each proxy client, one fed by the tree model and one by
// the twin, to tell whose fault a wrong row is. Two ClientSource adapters translate between
// indexes and node ids, so the same client class works on either model. Selection changes go to
// both copies and are kept in m_selected, which verify() hands on as part of the expectation. A
// pair that verify() empties keeps its slot until restart() refills it, and the loops in between
// skip it.
enum Kind {
    Transpose,
    Concatenation,
#ifdef PLSOAK_HAVE_KITEMMODELS
    Descendants,
    Selection,
#endif
    // Bounds the loops that build the pairs: 2 without KItemModels, 4 with them. A pair sits in
    // m_pairs at the index of its kind, so a new kind goes above this line and needs its case in
    // make().
    KindCount
};

} // namespace

ClientBench::ClientBench(Pl::TreeModel *model, const NodeDirectory &directory)
    : m_model(model)
    , m_directory(&directory)
    , m_twin(std::make_unique<TwinModel>(model))
{
    m_modelSource.model = model;
    m_modelSource.idOf = [this](const QModelIndex &index) { return m_directory->idOf(m_model->node(index)); };
    m_modelSource.indexOf = [this](int node) { return m_directory->nodeOf(node)->modelIndex(); };
    m_twinSource.model = m_twin.get();
    // The twin answers with the real node behind its row, so both adapters give the same id for
    // the same node and both copies can be held to one expectation.
    m_twinSource.idOf = [this](const QModelIndex &index) { return m_directory->idOf(m_twin->sourceNode(index)); };
    m_twinSource.indexOf = [this](int node) { return m_twin->indexOf(m_directory->nodeOf(node)); };
    for (int kind = 0; kind < KindCount; ++kind)
        m_pairs.push_back({make(kind, m_modelSource), make(kind, m_twinSource)});
}

ClientBench::~ClientBench()
{
    // The clients go before the twin they read.
    m_pairs.clear();
}

QStringList ClientBench::clientNames()
{
    QStringList names = {QStringLiteral("QTransposeProxyModel"), QStringLiteral("QConcatenateTablesProxyModel")};
#ifdef PLSOAK_HAVE_KITEMMODELS
    names += {QStringLiteral("KDescendantsProxyModel"), QStringLiteral("KSelectionProxyModel")};
#endif
    return names;
}

QString ClientBench::missingClients()
{
#ifdef PLSOAK_HAVE_KITEMMODELS
    return {};
#else
    return QStringLiteral("KF6ItemModels was not found when this soak was built: "
                          "KDescendantsProxyModel and KSelectionProxyModel are not attached");
#endif
}

std::unique_ptr<SoakClient> ClientBench::make(int kind, const ClientSource &source)
{
    switch (kind) {
    case Transpose: return std::make_unique<TransposeClient>(source);
    case Concatenation: return std::make_unique<ConcatenationClient>(source);
#ifdef PLSOAK_HAVE_KITEMMODELS
    case Descendants: return std::make_unique<DescendantsClient>(source);
    case Selection: return std::make_unique<SelectionClient>(source);
#endif
    default: Q_UNREACHABLE();
    }
    return nullptr;
}

// The soak that takes the model has not yet connected its own slots: the
// clients let go of after a fault come back here, ahead of them.
void ClientBench::restart()
{
    // The member is emptied before the loop, which runs over the old list.
    for (int node : std::exchange(m_selected, {})) {
        for (Pair &pair : m_pairs) {
            if (!pair.onModel)
                continue;
            pair.onModel->select(node, false);
            pair.onTwin->select(node, false);
        }
    }
    for (int kind = 0; kind < KindCount; ++kind) {
        // A pair that has lasted keeps its clients and their connections; an empty one is made
        // again for the kind its position stands for.
        Pair &pair = m_pairs[size_t(kind)];
        if (!pair.onModel)
            pair = {make(kind, m_modelSource), make(kind, m_twinSource)};
    }
}

void ClientBench::setSelected(int node, bool selected)
{
    // Each call must change something: selecting a node twice would list it twice, and a later
    // removeOne() would leave one entry behind.
    Q_ASSERT(m_selected.contains(node) != selected);
    if (selected)
        m_selected.append(node);
    else
        m_selected.removeOne(node);
    for (Pair &pair : m_pairs) {
        if (!pair.onModel)
            continue;
        pair.onModel->select(node, selected);
        pair.onTwin->select(node, selected);
    }
}

QString ClientBench::verify(const ReferenceTree &reference, int root)
{
    // A twin that is itself wrong is no yardstick, so its faults end the check before a client is
    // asked.
    QString problem = m_twin->error();
    if (problem.isEmpty())
        problem = compareTwin(reference, {}, root);
    if (!problem.isEmpty())
        return problem;
    const ClientExpectation expected{&reference, root, m_selected};
    for (Pair &pair : m_pairs) {
        if (!pair.onModel)
            continue;
        const QString onModel = pair.onModel->verify(expected);
        const QString onTwin = pair.onTwin->verify(expected);
        if (onModel.isEmpty() && onTwin.isEmpty())
            continue;
        const QString name = pair.onModel->name();
        if (!onModel.isEmpty() && onTwin.isEmpty())
            return QStringLiteral("%1 on the tree model: %2 (on the twin it shows what it should)").arg(name, onModel);
        // Here the copy on the twin is at fault, alone or with the other. With both wrong, shared
        // is true and the message is the model copy's; with only the twin's wrong, shared is false
        // and the message is its own.
        m_failures.append({name, !onModel.isEmpty(), onModel.isEmpty() ? onTwin : onModel});
        pair = Pair();
    }
    return {};
}

// The twin holds the reference's tree with its values.
QString ClientBench::compareTwin(const ReferenceTree &reference, const QModelIndex &parent, int node) const
{
    const QList<int> &children = reference.children(node);
    // Equal counts come first, so that the rows visited below exist on both sides.
    if (m_twin->rowCount(parent) != children.size())
        return QStringLiteral("twin: %1 rows under n%2, expected %3").arg(m_twin->rowCount(parent)).arg(node).arg(children.size());
    for (int row = 0; row < children.size(); ++row) {
        const QModelIndex index = m_twin->index(row, 0, parent);
        const int child = children.at(row);
        if (m_directory->idOf(m_twin->sourceNode(index)) != child)
            return QStringLiteral("twin: row %1 under n%2 is not n%3").arg(row).arg(node).arg(child);
        for (int role : SignalMirror::cachedRoles()) {
            if (!sameValue(m_twin->data(index, role), reference.data(child, role)))
                return QStringLiteral("twin: stale value of n%1, role %2").arg(child).arg(role);
        }
        const QString problem = compareTwin(reference, index, child);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
