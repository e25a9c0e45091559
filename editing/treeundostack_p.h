// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEUNDOSTACK_P_H
#define PL_TREEUNDOSTACK_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treeundostack.h"
#include "treeundocommands_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qhash.h>
#include <QtCore/qlist.h>
#include <QtCore/qmetaobject.h>
#include <QtCore/qpointer.h>
#include <QtCore/qvariant.h>
#include <QtGui/qundostack.h>
#include <QtQml/qjsvalue.h>

#include <vector>

namespace Pl {

class TreeEditCommand;
class TreeMacroCommand;
class TreeModel;
class TreeNode;

class TreeUndoStackPrivate
{
public:
    explicit TreeUndoStackPrivate(TreeUndoStack *q);
    ~TreeUndoStackPrivate();

    static TreeUndoStackPrivate *get(TreeUndoStack *stack) { return stack->d_func(); }

    void attach(TreeModel *model);
    void detach();

    // Recording, from the model's notifications.
    void rowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void rowsInserted(const QModelIndex &parent, int first, int last);
    void rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void rowsAboutToBeMoved(const QModelIndex &source, int first, int last,
                            const QModelIndex &destination, int row);
    void rowsMoved(const QModelIndex &source, int first, int last,
                   const QModelIndex &destination, int row);
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles);
    void modelDestroyed();

    void record(TreeEditCommand *command);
    bool isRecording() const { return model && replaying == 0; }

    // Carries a command out with recording suspended.
    bool replay(TreeEditCommand *command, bool forward);
    bool isReplaying() const { return replaying > 0; }

    /*
        The nodes that commands refer to. A node is held while a command
        refers to it: a node owned by the JavaScript engine keeps a reference
        of the stack, so that it is not collected while detached. A node that
        the stack keeps in place of its disposal is in its care: when the
        last command that refers to it goes and it stands in no list, the
        stack disposes of it as the removal would have.
    */
    bool hold(TreeNode *node);
    void release(TreeNode *node);
    bool keep(TreeNode *node);
    void takeIntoCare(TreeNode *node);

    TreeNode *nodeOf(const QModelIndex &index) const;
    TreeNode *rootNode() const;

    // Values of the nodes in the tree, read before a change announces the
    // new ones: the values a data command restores.
    using RoleValues = QList<std::pair<int, QVariant>>;
    void snapshotSubtree(TreeNode *node);
    void forgetSubtree(TreeNode *node);
    RoleValues *knownValuesOf(const TreeNode *node);
    bool mayServeCustomRoles(const TreeNode *node) const;
    QList<int> followedRoles() const;
    void followRoles();
    void rolesChanged();
    bool isServedByProperty(const TreeNode *node, int role) const;

    void refresh();

    TreeUndoStack *q_ptr;
    QUndoStack *undoStack;
    QPointer<TreeModel> model;
    QList<QMetaObject::Connection> connections;
    int replaying = 0;
    bool pushing = false;
    // Counts what changes the tree's state on the stack: steps recorded,
    // undone, redone or dropped.
    quint64 revision = 0;
    bool mergesEdits = true;
    QString texts[4];
    std::vector<TreeMacroCommand *> macros;

    // A removal between its two notifications.
    struct Pending
    {
        QPointer<TreeNode> parent;
        qsizetype row = -1;
        qsizetype childCount = 0;
        GuardedNodes nodes;
        bool unrecordable = false;
    };
    Pending pendingRemoval;
    Pending pendingInsertion;
    Pending pendingMove;
    // The nodes of the pending removal that it disposed of.
    QList<TreeNode *> careFor;
    // Where the nodes of an insertion in progress come from, when they are
    // moved in from another tree.
    struct Origin
    {
        QPointer<TreeNode> parent;
        qsizetype row = -1;
        bool active = false;
    };
    Origin movingIn;
    // The nodes leaving their lists as they are destroyed.
    QList<const TreeNode *> dying;

    struct Held
    {
        QPointer<TreeNode> node;
        int commands = 0;
        bool inCare = false;
        QJSValue reference;
    };
    QHash<const TreeNode *, Held> held;

    QHash<const TreeNode *, RoleValues> values;
    QList<int> roles;
    // The roles from Qt::UserRole on among them.
    QList<int> customRoles;
    // Whether TreeNode declares a property under a custom role's name.
    bool plainNodeServesRoles = false;

    // What the properties last announced, to tell what changed.
    struct State
    {
        bool canUndo = false;
        bool canRedo = false;
        QString undoText;
        QString redoText;
        int index = 0;
        int cleanIndex = 0;
        bool clean = true;
        int count = 0;
    };
    State announced;
};

} // namespace Pl

#endif // PL_TREEUNDOSTACK_P_H
