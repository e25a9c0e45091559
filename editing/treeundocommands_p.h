// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEUNDOCOMMANDS_P_H
#define PL_TREEUNDOCOMMANDS_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qlist.h>
#include <QtCore/qpointer.h>
#include <QtCore/qvarlengtharray.h>
#include <QtCore/qvariant.h>
#include <QtGui/qundostack.h>

#include <treenode.h>

#include <memory>
#include <vector>

namespace Pl {

class TreeNode;
class TreeUndoStackPrivate;

// The nodes of one edit, most often one: held without a heap block.
using GuardedNodes = QVarLengthArray<QPointer<TreeNode>, 1>;

/*
    One recorded edit of a tree. apply() carries it out forwards (redo) or
    backwards (undo) with the same node operations that made it, so that
    views see the same notifications in reverse; it first checks that the
    tree still stands as the edit left it (or found it), and when it does
    not, it warns, changes nothing and answers false. A command that cannot
    be carried out makes itself obsolete, and QUndoStack drops it.

    The first redo(), which QUndoStack::push() asks for, has nothing to do:
    the edit is recorded after it was made.
*/
class TreeEditCommand : public QUndoCommand
{
public:
    explicit TreeEditCommand(TreeUndoStackPrivate *stack, const QString &text);
    ~TreeEditCommand() override;

    void undo() override;
    void redo() override;

    virtual bool apply(bool forward) = 0;

protected:
    // Holds nodes alive for this command (see TreeUndoStackPrivate::hold()).
    void hold(const GuardedNodes &nodes);
    void hold(TreeNode *node);
    bool warnRefused(const char *why) const;
    TreeNode *liveParent(const QPointer<TreeNode> &parent) const;

public:
    // Whether nodes, all alive, stand at rows from row on in parent.
    static bool standAt(const TreeNode *parent, qsizetype row,
                        const GuardedNodes &nodes);

protected:

    TreeUndoStackPrivate *m_stack;

private:
    void run(bool forward);

    // Most commands hold no node, and most of the others one.
    QVarLengthArray<TreeNode *, 1> m_held;
    bool m_recorded = true;
};

/*
    Nodes that came into a child list: new ones, or nodes moved in from
    another tree (another model's, or a detached one), which undoing moves
    back there.
*/
class TreeInsertCommand final : public TreeEditCommand
{
public:
    TreeInsertCommand(TreeUndoStackPrivate *stack, TreeNode *parent, qsizetype row,
                      GuardedNodes nodes, TreeNode *origin,
                      qsizetype originRow);
    bool apply(bool forward) override;

private:
    TreeNode *liveOrigin() const;

    QPointer<TreeNode> m_parent;
    qsizetype m_row;
    GuardedNodes m_nodes;
    QPointer<TreeNode> m_origin;
    qsizetype m_originRow;
};

/*
    Nodes that left a child list of the model. They may have gone to another
    tree (a move out of the model): undoing brings them back from where they
    stand then, and redoing returns them there.
*/
class TreeRemoveCommand final : public TreeEditCommand
{
public:
    TreeRemoveCommand(TreeUndoStackPrivate *stack, TreeNode *parent, qsizetype row,
                      GuardedNodes nodes);
    bool apply(bool forward) override;

private:
    QPointer<TreeNode> m_parent;
    qsizetype m_row;
    GuardedNodes m_nodes;
    // Where the nodes stood, outside the model, when they were brought back.
    QPointer<TreeNode> m_elsewhere;
    qsizetype m_elsewhereRow = -1;
};

// A block of rows moved within the model, as its move notification says.
class TreeMoveCommand final : public TreeEditCommand
{
public:
    TreeMoveCommand(TreeUndoStackPrivate *stack, TreeNode *source, qsizetype from,
                    TreeNode *destination, qsizetype announcedRow, GuardedNodes nodes);
    bool apply(bool forward) override;

private:
    QPointer<TreeNode> m_source;
    QPointer<TreeNode> m_destination;
    qsizetype m_from;
    qsizetype m_announcedRow;
    // Where the block's first node ended.
    qsizetype m_landedRow;
    GuardedNodes m_nodes;
};

/*
    A value of one role of one node. A role served by a property of the node
    is written back through that property, so that the node's own change
    signal runs again; a stored value is stored again.
*/
class TreeDataCommand final : public TreeEditCommand
{
public:
    TreeDataCommand(TreeUndoStackPrivate *stack, TreeNode *node, int role,
                    QVariant before, const QVariant &after, bool byProperty, bool merges);
    bool apply(bool forward) override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    // The small fields first, where they fill the base's tail.
    int m_role;
    // -1 when the command does not merge.
    int m_mergeId;
    bool m_byProperty;
    QPointer<TreeNode> m_node;
    QVariant m_before;
    QVariant m_after;
};

/*
    Edits recorded as one step. Applied all or nothing: when one of them
    cannot be carried out, those already carried out are taken back.
*/
class TreeMacroCommand final : public TreeEditCommand
{
public:
    TreeMacroCommand(TreeUndoStackPrivate *stack, const QString &text);
    bool apply(bool forward) override;

    void append(TreeEditCommand *command);
    bool isEmpty() const { return m_commands.empty(); }

private:
    std::vector<std::unique_ptr<TreeEditCommand>> m_commands;
};

} // namespace Pl

#endif // PL_TREEUNDOCOMMANDS_P_H
