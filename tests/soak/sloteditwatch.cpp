// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "sloteditwatch.h"
#include "choicesource.h"
#include "nodedirectory.h"
#include "referencetree.h"

#include <treemodel.h>
#include <treenode.h>

using Pl::TreeModel;
using Pl::TreeNode;

SlotEditWatch::SlotEditWatch(ChoiceSource &choices, const NodeDirectory &directory)
    : m_choices(choices)
    , m_directory(directory)
{
}

// Connected after the model's other watchers, so that the tester, the
// proxies and the mirror have taken in each notification before a slot here
// changes the tree again.
void SlotEditWatch::watch(TreeModel *model)
{
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this, model](const QModelIndex &index) { dataChanged(model, index); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this, model](const QModelIndex &parent, int first) { rowArrived(model, parent, first); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this, model](const QModelIndex &parent) { rowsRemoved(model, parent); });
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this, model](const QModelIndex &, int, int, const QModelIndex &destination, int row) {
                rowArrived(model, destination, row);
            });
    for (auto signal : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved}) {
        connect(model, signal, this, [this, model](const QModelIndex &parent) { aboutToChange(model, parent); });
    }
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this, model](const QModelIndex &parent) { aboutToChange(model, parent); });
}

void SlotEditWatch::setArmed(bool armed)
{
    m_armed = armed;
    m_acted = false;
    m_destination = -1;
}

void SlotEditWatch::setDestination(int destination)
{
    m_destination = destination;
}

QString SlotEditWatch::replay(ReferenceTree &reference)
{
    for (const auto &effect : std::as_const(m_effects))
        effect(reference);
    m_effects.clear();
    const QString done = m_done.isEmpty() ? QString() : QStringLiteral(" (slot: %1)").arg(m_done.join(QStringLiteral(", ")));
    m_done.clear();
    return done;
}

bool SlotEditWatch::takeTurn(int percent)
{
    return m_armed && !m_acted && m_choices.chance(percent);
}

void SlotEditWatch::act(const QString &what, const std::function<void(ReferenceTree &)> &effect)
{
    m_acted = true;
    m_done.append(what);
    m_effects.append(effect);
}

QString SlotEditWatch::name(int id) const
{
    return QStringLiteral("n%1").arg(id);
}

void SlotEditWatch::dataChanged(TreeModel *model, const QModelIndex &index)
{
    TreeNode *node = model->node(index);
    const int id = m_directory.idOf(node);
    if (id < 0 || !takeTurn())
        return;
    if (m_choices.chance(50)) {
        act(QStringLiteral("delete %1").arg(name(id)), [id](ReferenceTree &reference) { reference.destroy(id); });
        delete node;
    } else {
        const QVariant value(QStringLiteral("slot"));
        act(QStringLiteral("%1.setToolTipData(\"slot\")").arg(name(id)),
            [id, value](ReferenceTree &reference) { reference.setData(id, Qt::ToolTipRole, value); });
        node->setToolTipData(value);
    }
}

// The nodes that came in or moved were there before the operation, so the
// soak knows them already.
void SlotEditWatch::rowArrived(TreeModel *model, const QModelIndex &parent, int row)
{
    TreeNode *parentNode = parent.isValid() ? model->node(parent) : model->rootNode();
    TreeNode *node = parentNode ? parentNode->childNode(row) : nullptr;
    const int id = m_directory.idOf(node);
    const int parentId = m_directory.idOf(parentNode);
    if (id < 0 || parentId < 0 || !takeTurn())
        return;
    const auto reaction = DestinationEdit(m_choices.below(DestinationEditKinds));
    if (reaction == 0) {
        act(QStringLiteral("delete %1").arg(name(id)), [id](ReferenceTree &reference) { reference.destroy(id); });
        delete node;
        return;
    }
    act(QStringLiteral("detach %1").arg(name(id)),
        [id, parentId](ReferenceTree &reference) { reference.removeNode(parentId, id); });
    if (reaction == 1)
        parentNode->removeNode(node);
    else
        node->setParentNode(nullptr);
}

// The usual "drop empty groups", or a clean-up elsewhere in the forest: in
// the list that the rows are moving to, when they leave for another tree.
// The moved rows must still land before the node that followed their row.
void SlotEditWatch::rowsRemoved(TreeModel *model, const QModelIndex &parent)
{
    TreeNode *parentNode = model->node(parent);
    const int id = m_directory.idOf(parentNode);
    // A move out of the model is a rare chance to edit its destination, so
    // it is taken three times in four.
    if (id < 0 || !takeTurn(m_destination >= 0 ? 75 : 25))
        return;
    if (parentNode->childCount() == 0 && m_choices.chance(50)) {
        act(QStringLiteral("delete %1").arg(name(id)), [id](ReferenceTree &reference) { reference.destroy(id); });
        delete parentNode;
        return;
    }
    editDestination(m_destination);
}

// Deletes or detaches the first row, or brings the last one to the front.
void SlotEditWatch::editDestination(int parentId)
{
    TreeNode *parentNode = m_directory.nodeOf(parentId);
    const qsizetype last = parentNode ? parentNode->childCount() - 1 : -1;
    const auto reaction = DestinationEdit(m_choices.below(DestinationEditKinds));
    TreeNode *node = parentNode ? parentNode->childNode(reaction == MovedRow ? last : 0) : nullptr;
    const int id = m_directory.idOf(node);
    if (id < 0 || (reaction == MovedRow && last == 0))
        return;
    ++m_destinationEdits[reaction];
    if (reaction == DeletedRow) {
        act(QStringLiteral("delete %1").arg(name(id)), [id](ReferenceTree &reference) { reference.destroy(id); });
        delete node;
    } else if (reaction == DetachedRow) {
        act(QStringLiteral("detach %1").arg(name(id)),
            [id, parentId](ReferenceTree &reference) { reference.removeNode(parentId, id); });
        node->setParentNode(nullptr);
    } else {
        act(QStringLiteral("%1.moveNode(%2, 0)").arg(name(parentId)).arg(last),
            [id, parentId](ReferenceTree &reference) { reference.move(parentId, reference.row(id), 1, parentId, 0); });
        parentNode->moveNode(last, 0);
    }
}

// Every structural request from here is refused and changes nothing.
void SlotEditWatch::aboutToChange(TreeModel *model, const QModelIndex &parent)
{
    if (!m_armed || !m_choices.chance(25))
        return;
    TreeNode *parentNode = parent.isValid() ? model->node(parent) : model->rootNode();
    if (!parentNode)
        return;
    parentNode->removeNodes(0, 1);
    parentNode->insertNodes(0, 1);
    parentNode->moveNode(0, -1);
    parentNode->setParentNode(nullptr);
}
