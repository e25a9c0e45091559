// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SLOTEDITWATCH_H
#define PLSOAK_SLOTEDITWATCH_H

#include <QtCore/qlist.h>
#include <QtCore/qobject.h>
#include <QtCore/qstring.h>

#include <functional>

namespace Pl {
class TreeModel;
class TreeNode;
}
class ChoiceSource;
class NodeDirectory;
class ReferenceTree;

// Slots on the models' notifications that delete and edit what they are told
// about, as application code does: the node whose value changed, the rows
// that came in or moved, a parent left empty by a removal, the rows of the
// list that a move out of the model is headed for. From the about-to
// notifications they try structural edits, which the library must refuse.
// While armed for an operation, a slot acts at most once, when the choices
// say so; what it did is replayed on the reference after the operation's own
// effect.
class SlotEditWatch : public QObject
{
public:
    SlotEditWatch(ChoiceSource &choices, const NodeDirectory &directory);

    void watch(Pl::TreeModel *model);

    // Armed only for operations that are one edit of the tree, whose own
    // effect on the reference comes before the slots' effect.
    void setArmed(bool armed);
    // The node an armed move puts its nodes under; a removal slot may take
    // rows out of it or move them within it. Cleared with the arming.
    void setDestination(int destination);
    // Applies what the slots did to the reference; answers it as a log line.
    QString replay(ReferenceTree &reference);
    // How often a removal slot has edited a move's destination: deleted,
    // detached or moved one of its rows.
    enum DestinationEdit { DeletedRow, DetachedRow, MovedRow, DestinationEditKinds };
    int destinationEdits(DestinationEdit edit) const { return m_destinationEdits[edit]; }

private:
    bool takeTurn(int percent = 25);
    void act(const QString &what, const std::function<void(ReferenceTree &)> &effect);
    void dataChanged(Pl::TreeModel *model, const QModelIndex &index);
    void rowArrived(Pl::TreeModel *model, const QModelIndex &parent, int row);
    void rowsRemoved(Pl::TreeModel *model, const QModelIndex &parent);
    void editDestination(int parentId);
    void aboutToChange(Pl::TreeModel *model, const QModelIndex &parent);
    QString name(int id) const;

    ChoiceSource &m_choices;
    const NodeDirectory &m_directory;
    bool m_armed = false;
    bool m_acted = false;
    int m_destination = -1;
    int m_destinationEdits[DestinationEditKinds] = {};
    QStringList m_done;
    QList<std::function<void(ReferenceTree &)>> m_effects;
};

#endif // PLSOAK_SLOTEDITWATCH_H
