// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeundostack.h"
#include "treeundostack_p.h"
#include "treeundocommands_p.h"
#include "treeundoregistry_p.h"
#include "editinglogging_p.h"

#include <treedisposalkeeper_p.h>
#include <treemodel.h>
#include <treenode.h>
#include <treenode_p.h>

#include <QtCore/qscopeguard.h>
#include <QtQml/qjsengine.h>

namespace Pl {

/*!
    \class Pl::TreeUndoStack
    \inmodule PLModelsEditing
    \brief Records every edit of a TreeModel's tree as an undoable step.

    A TreeUndoStack follows the tree of its model() and records each change
    made to it, whoever makes it: the node operations, the model's row
    operations, the QML list properties, TreeEditing's functions, setData()
    of any role and the change signals of the properties that serve custom
    roles. Each change becomes a command on a QUndoStack, which undo() and
    redo() carry out with the same node operations, so that views see the
    same notifications in reverse: the same nodes come back to the same rows
    with the same values.

    \code
    auto *stack = new Pl::TreeUndoStack(window);
    stack->setModel(model);
    editMenu->addAction(stack->undoStack()->createUndoAction(editMenu));
    editMenu->addAction(stack->undoStack()->createRedoAction(editMenu));
    \endcode

    In QML, the type \c TreeUndoStack of the module Pelorin.Models.Editing:

    \qml
    TreeUndoStack { id: history; model: plan }
    Button { text: "Undo"; enabled: history.canUndo; onClicked: history.undo() }
    \endqml

    \section1 Steps

    Each insertion, removal and move notified by the model is one step, and
    so is each changed value of one role of one node. Consecutive changes of
    one role of one node merge into one step while mergesEdits is true, as
    typing into a field makes them (QUndoCommand::mergeWith()). Edits between
    beginMacro() and endMacro(), or made by the function given to group(),
    are one step: a drag that moves several rows, a paste, an open that
    replaces the tree. The text of a step is editText() of its kind, or the
    macro's text.

    Edits made while undo() or redo() runs, by slots that react to their
    notifications, are not recorded. Edits that the core refuses announce
    nothing and are not recorded either.

    \section1 Node lifetime

    A removal that disposes of its nodes (TreeNode::removeNodes(),
    TreeEditing::remove()) leaves them detached and alive while a step can
    bring them back: the stack keeps them, and disposes of them as the
    removal would have once no step refers to them any more (the undo
    limit, clear(), a new edit after an undo, the stack's destruction) and
    they stand in no tree. A node that a removal only detaches stays its
    owner's, as does a node inserted from elsewhere whose insertion is
    undone. Nodes owned by the JavaScript engine are not collected while a
    step refers to them.

    \section1 Refusals

    Before a step is carried out, the stack checks that the tree still
    stands as the step left it: the same nodes at the same rows under the
    same parents, all of them alive and in the model. A step that cannot be
    carried out (a node destroyed from outside, a node moved by an edit made
    while recording was impossible) is refused with a warning, changes
    nothing and is dropped from the stack; a macro is carried out whole or
    not at all. When the model is destroyed or replaced, or its
    TreeModel::roles change (which renumbers the custom roles), the stack
    is cleared.

    Nodes that came into the model from another tree go back detached when
    their insertion is undone. A role that a node's property served until a
    value was stored for it is given back as a stored value.

    \section1 Saving

    TreeEditing's \c save() and \c saveAsync(), and TreeJsonWriter writing a
    model whole, mark every stack of that model clean (setClean()), so that
    \l clean tells whether the tree has unsaved changes.
*/

/*!
    \qmltype TreeUndoStack
    \instantiates Pl::TreeUndoStack
    \inqmlmodule Pelorin.Models.Editing
    \brief Records every edit of a TreeModel's tree as an undoable step.

    \qml
    TreeUndoStack { id: history; model: plan }
    Shortcut { sequence: StandardKey.Undo; onActivated: history.undo() }
    Shortcut { sequence: StandardKey.Redo; onActivated: history.redo() }
    \endqml

    The properties canUndo, canRedo, undoText, redoText, index, cleanIndex,
    clean, count, undoLimit and mergesEdits, and the methods undo(), redo(),
    clear(), setClean(), beginMacro(), endMacro(), editText() and
    setEditText() (with \c TreeUndoStack.Insertion, \c Removal, \c Move or
    \c DataChange), are those of Pl::TreeUndoStack; so is group(text,
    function), which calls the function inside a macro and returns its
    result. See Pl::TreeUndoStack for what is recorded and how nodes live.
*/

/*!
    \enum Pl::TreeUndoStack::EditKind

    The kinds of recorded step, each with its own text (editText()).

    \value Insertion Nodes inserted.
    \value Removal Nodes removed.
    \value Move Nodes moved within the model.
    \value DataChange A value of a role changed.
*/

TreeUndoStackPrivate::TreeUndoStackPrivate(TreeUndoStack *q)
    : q_ptr(q), undoStack(new QUndoStack(q))
{
    texts[TreeUndoStack::Insertion] = TreeUndoStack::tr("Insert");
    texts[TreeUndoStack::Removal] = TreeUndoStack::tr("Remove");
    texts[TreeUndoStack::Move] = TreeUndoStack::tr("Move");
    texts[TreeUndoStack::DataChange] = TreeUndoStack::tr("Edit");
    TreeUndoRegistry::add(this);
}

TreeUndoStackPrivate::~TreeUndoStackPrivate()
{
    Q_ASSERT(macros.empty());
    TreeUndoRegistry::remove(this);
}

/*!
    Makes a stack with \a parent as its QObject parent, following no model.
*/
TreeUndoStack::TreeUndoStack(QObject *parent)
    : QObject(parent), d_record(new TreeUndoStackPrivate(this))
{
    // QUndoStack announces every change of its state with one of these two
    // signals, whoever changes it: its own actions too.
    const auto refresh = [this] {
        if (!d_record->pushing)
            d_record->refresh();
    };
    QUndoStack *stack = d_record->undoStack;
    connect(stack, &QUndoStack::indexChanged, this, refresh);
    connect(stack, &QUndoStack::cleanChanged, this, refresh);
}

/*!
    Destroys the stack and its steps, disposing of the nodes that it keeps.
*/
TreeUndoStack::~TreeUndoStack()
{
    d_record->detach();
    while (!d_record->macros.empty()) {
        delete d_record->macros.back();
        d_record->macros.pop_back();
    }
    // The steps go before the record that they refer to.
    delete d_record->undoStack;
    d_record->undoStack = nullptr;
    delete d_record;
}

/*!
    \property Pl::TreeUndoStack::model
    \brief the model whose edits the stack records, or null.

    Setting another model, or null, clears the stack. When the model is
    destroyed, the stack is cleared and the property becomes null.
*/
TreeModel *TreeUndoStack::model() const
{
    return d_record->model;
}

void TreeUndoStack::setModel(TreeModel *model)
{
    Q_D(TreeUndoStack);
    if (d->model == model)
        return;
    d->detach();
    clear();
    d->attach(model);
    Q_EMIT modelChanged();
}

/*!
    Returns the QUndoStack that holds the steps, for its actions
    (QUndoStack::createUndoAction()) and views (QUndoView). Undo and redo
    through it are the same as through this class; for macros, use
    beginMacro() and endMacro() of this class, which carry a macro out whole
    or not at all.
*/
QUndoStack *TreeUndoStack::undoStack() const
{
    return d_record->undoStack;
}

/*!
    \property Pl::TreeUndoStack::canUndo
    \brief whether there is a step to undo.
*/
bool TreeUndoStack::canUndo() const
{
    return d_record->undoStack->canUndo();
}

/*!
    \property Pl::TreeUndoStack::canRedo
    \brief whether there is a step to redo.
*/
bool TreeUndoStack::canRedo() const
{
    return d_record->undoStack->canRedo();
}

/*!
    \property Pl::TreeUndoStack::undoText
    \brief the text of the step that undo() undoes, or an empty string.
*/
QString TreeUndoStack::undoText() const
{
    return d_record->undoStack->undoText();
}

/*!
    \property Pl::TreeUndoStack::redoText
    \brief the text of the step that redo() redoes, or an empty string.
*/
QString TreeUndoStack::redoText() const
{
    return d_record->undoStack->redoText();
}

/*!
    \property Pl::TreeUndoStack::index
    \brief the number of steps done: the index of the step that redo() does.
*/
int TreeUndoStack::index() const
{
    return d_record->undoStack->index();
}

/*!
    \property Pl::TreeUndoStack::cleanIndex
    \brief the index at which the tree was last marked clean, or -1 when
    that state can no longer be reached.
*/
int TreeUndoStack::cleanIndex() const
{
    return d_record->undoStack->cleanIndex();
}

/*!
    \property Pl::TreeUndoStack::clean
    \brief whether the tree stands as when it was last marked clean (by
    setClean() or a save): false while it has unsaved changes.
*/
bool TreeUndoStack::isClean() const
{
    return d_record->undoStack->isClean();
}

/*!
    \property Pl::TreeUndoStack::count
    \brief the number of steps on the stack, done and undone.
*/
int TreeUndoStack::count() const
{
    return d_record->undoStack->count();
}

/*!
    \property Pl::TreeUndoStack::undoLimit
    \brief the most steps the stack holds, or 0 for no limit (the default).

    Past the limit, the oldest steps go and the nodes that only they kept
    are disposed of. As with QUndoStack, the limit can only be set on an
    empty stack.
*/
int TreeUndoStack::undoLimit() const
{
    return d_record->undoStack->undoLimit();
}

void TreeUndoStack::setUndoLimit(int limit)
{
    QUndoStack *stack = d_record->undoStack;
    if (limit == stack->undoLimit())
        return;
    if (stack->count() > 0) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack: the undo limit can only be set on an empty stack");
        return;
    }
    stack->setUndoLimit(limit);
    Q_EMIT undoLimitChanged();
}

/*!
    \property Pl::TreeUndoStack::mergesEdits
    \brief whether consecutive changes of one role of one node merge into
    one step; true by default. Changing it affects the changes recorded
    from then on.
*/
bool TreeUndoStack::mergesEdits() const
{
    return d_record->mergesEdits;
}

void TreeUndoStack::setMergesEdits(bool merges)
{
    if (d_record->mergesEdits == merges)
        return;
    d_record->mergesEdits = merges;
    Q_EMIT mergesEditsChanged();
}

/*!
    Returns the text given to the steps of \a kind: "Insert", "Remove",
    "Move" and "Edit" unless set otherwise.
*/
QString TreeUndoStack::editText(EditKind kind) const
{
    if (kind < Insertion || kind > DataChange)
        return {};
    return d_record->texts[kind];
}

/*!
    Sets the text of the steps of \a kind recorded from now on to \a text,
    for instance a translated "Rename" for DataChange.
*/
void TreeUndoStack::setEditText(EditKind kind, const QString &text)
{
    if (kind < Insertion || kind > DataChange) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack::setEditText: no kind of edit %d", int(kind));
        return;
    }
    d_record->texts[kind] = text;
}

/*!
    Undoes the last step done. A step that can no longer be carried out is
    refused with a warning and dropped; the tree stays as it was.
*/
void TreeUndoStack::undo()
{
    if (!d_record->macros.empty()) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack::undo: refused inside a macro");
        return;
    }
    d_record->undoStack->undo();
}

/*!
    Redoes the last step undone, with the same refusal as undo().
*/
void TreeUndoStack::redo()
{
    if (!d_record->macros.empty()) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack::redo: refused inside a macro");
        return;
    }
    d_record->undoStack->redo();
}

/*!
    Drops every step, disposing of the nodes that only the stack kept. The
    tree stays as it is, and is clean.
*/
void TreeUndoStack::clear()
{
    if (!d_record->macros.empty()) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack::clear: refused inside a macro");
        return;
    }
    ++d_record->revision;
    d_record->undoStack->clear();
    d_record->refresh();
}

/*!
    Marks the tree as it stands now as clean, as a save does.
*/
void TreeUndoStack::setClean()
{
    if (!d_record->macros.empty()) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack::setClean: refused inside a macro");
        return;
    }
    d_record->undoStack->setClean();
}

/*!
    Opens a macro with \a text: the edits until the matching endMacro() are
    recorded as one step. Macros nest; the outermost one makes the step. A
    macro in which nothing changed makes none.
*/
void TreeUndoStack::beginMacro(const QString &text)
{
    d_record->macros.push_back(new TreeMacroCommand(d_record, text));
}

/*!
    Closes the macro opened last by beginMacro().
*/
void TreeUndoStack::endMacro()
{
    Q_D(TreeUndoStack);
    if (d->macros.empty()) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack::endMacro: no macro is open");
        return;
    }
    TreeMacroCommand *macro = d->macros.back();
    d->macros.pop_back();
    if (macro->isEmpty())
        delete macro;
    else
        d->record(macro);
}

/*!
    Calls \a function with no arguments inside a macro with \a text and
    returns its result: \c {history.group("Paste", () => ...)}. The macro is
    closed when the function returns or throws; an exception goes on to the
    caller.
*/
QJSValue TreeUndoStack::group(const QString &text, const QJSValue &function)
{
    if (!function.isCallable()) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack::group: the second argument is no function");
        return QJSValue();
    }
    beginMacro(text);
    const QJSValue result = QJSValue(function).call();
    endMacro();
    if (result.isError()) {
        if (QJSEngine *engine = qjsEngine(this))
            engine->throwError(result);
        return QJSValue();
    }
    return result;
}

/*!
    Returns the stacks that record the edits of \a model, in the order they
    were made.
*/
QList<TreeUndoStack *> TreeUndoStack::stacksOf(const TreeModel *model)
{
    return TreeUndoRegistry::stacksOf(model);
}

// Announces what changed since the last look, each property once.
void TreeUndoStackPrivate::refresh()
{
    TreeUndoStack *q = q_ptr;
    State &was = announced;
    const auto follow = [](auto &known, auto now) {
        if (known == now)
            return false;
        known = std::move(now);
        return true;
    };
    if (follow(was.index, undoStack->index()))
        Q_EMIT q->indexChanged(was.index);
    if (follow(was.count, undoStack->count()))
        Q_EMIT q->countChanged();
    if (follow(was.cleanIndex, undoStack->cleanIndex()))
        Q_EMIT q->cleanIndexChanged();
    if (follow(was.clean, undoStack->isClean()))
        Q_EMIT q->cleanChanged(was.clean);
    if (follow(was.canUndo, undoStack->canUndo()))
        Q_EMIT q->canUndoChanged(was.canUndo);
    if (follow(was.canRedo, undoStack->canRedo()))
        Q_EMIT q->canRedoChanged(was.canRedo);
    // Steps of one kind share their text's data, so that comparing the
    // texts costs less than asking whether anyone follows them.
    if (follow(was.undoText, undoStack->undoText()))
        Q_EMIT q->undoTextChanged(was.undoText);
    if (follow(was.redoText, undoStack->redoText()))
        Q_EMIT q->redoTextChanged(was.redoText);
}

void TreeUndoStackPrivate::record(TreeEditCommand *command)
{
    ++revision;
    if (!macros.empty()) {
        macros.back()->append(command);
        return;
    }
    // One look at the state after the push, in place of one per signal of
    // QUndoStack's.
    pushing = true;
    undoStack->push(command);
    pushing = false;
    refresh();
}

bool TreeUndoStackPrivate::replay(TreeEditCommand *command, bool forward)
{
    if (!model)
        return false;
    ++revision;
    ++replaying;
    const bool done = command->apply(forward);
    --replaying;
    return done;
}

/*
    Only the nodes whose lifetime matters are held: those that the stack
    keeps, and those that the engine may collect (no QObject parent, owned
    by JavaScript). A node that the stack takes into its care later is
    referred to by the steps before it only through steps that are
    destroyed before it, or that find it back in the tree.
*/
bool TreeUndoStackPrivate::hold(TreeNode *node)
{
    auto found = held.find(node);
    if (found != held.end() && found->node != node) {
        // A node of the same address that died.
        held.erase(found);
        found = held.end();
    }
    if (found == held.end()) {
        QJSEngine *engine = node->parent() ? nullptr : qjsEngine(node);
        const bool collectable =
                engine && QJSEngine::objectOwnership(node) == QJSEngine::JavaScriptOwnership;
        if (!collectable)
            return false;
        found = held.insert(node, Held());
        found->node = node;
        if (collectable)
            found->reference = engine->newQObject(node);
    }
    ++found->commands;
    return true;
}

void TreeUndoStackPrivate::release(TreeNode *node)
{
    const auto found = held.find(node);
    Q_ASSERT(found != held.end());
    if (found == held.end() || --found->commands > 0)
        return;
    const Held entry = *found;
    held.erase(found);
    TreeNode *live = entry.node.data();
    if (live && entry.inCare && !live->parentNode())
        TreeDisposalKeeper::dispose({live});
}

/*
    Asked by the core before it disposes of node. The nodes of the removal
    being recorded are kept: its step may bring them back.
*/
bool TreeUndoStackPrivate::keep(TreeNode *node)
{
    if (!isRecording() || pendingRemoval.unrecordable)
        return false;
    const bool pending = std::any_of(pendingRemoval.nodes.cbegin(), pendingRemoval.nodes.cend(),
                                     [node](const QPointer<TreeNode> &removed) { return removed == node; });
    if (pending)
        careFor.append(node);
    return pending;
}

// The step that holds node from now on disposes of it.
void TreeUndoStackPrivate::takeIntoCare(TreeNode *node)
{
    auto found = held.find(node);
    if (found == held.end())
        found = held.emplace(node, Held{node, 0, true, QJSValue()});
    else if (found->node != node)
        *found = Held{node, 0, true, QJSValue()};
    else
        found->inCare = true;
}

TreeNode *TreeUndoStackPrivate::rootNode() const
{
    return model ? model->rootNode() : nullptr;
}

TreeNode *TreeUndoStackPrivate::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return rootNode();
    return static_cast<TreeNode *>(index.internalPointer());
}

static QList<int> customRolesOf(const QList<int> &roles)
{
    QList<int> custom;
    for (int role : roles) {
        if (role >= Qt::UserRole)
            custom.append(role);
    }
    return custom;
}

void TreeUndoStackPrivate::attach(TreeModel *newModel)
{
    model = newModel;
    if (!newModel)
        return;
    TreeUndoStackPrivate *d = this;
    connections = {
        QObject::connect(newModel, &QAbstractItemModel::rowsAboutToBeInserted, q_ptr,
                         [d](const QModelIndex &p, int f, int l) { d->rowsAboutToBeInserted(p, f, l); }),
        QObject::connect(newModel, &QAbstractItemModel::rowsInserted, q_ptr,
                         [d](const QModelIndex &p, int f, int l) { d->rowsInserted(p, f, l); }),
        QObject::connect(newModel, &QAbstractItemModel::rowsAboutToBeRemoved, q_ptr,
                         [d](const QModelIndex &p, int f, int l) { d->rowsAboutToBeRemoved(p, f, l); }),
        QObject::connect(newModel, &QAbstractItemModel::rowsRemoved, q_ptr,
                         [d](const QModelIndex &p, int f, int l) { d->rowsRemoved(p, f, l); }),
        QObject::connect(newModel, &QAbstractItemModel::rowsAboutToBeMoved, q_ptr,
                         [d](const QModelIndex &s, int f, int l, const QModelIndex &t, int r) {
                             d->rowsAboutToBeMoved(s, f, l, t, r);
                         }),
        QObject::connect(newModel, &QAbstractItemModel::rowsMoved, q_ptr,
                         [d](const QModelIndex &s, int f, int l, const QModelIndex &t, int r) {
                             d->rowsMoved(s, f, l, t, r);
                         }),
        QObject::connect(newModel, &QAbstractItemModel::dataChanged, q_ptr,
                         [d](const QModelIndex &tl, const QModelIndex &br, const QList<int> &r) {
                             d->dataChanged(tl, br, r);
                         }),
        QObject::connect(newModel, &TreeModel::rolesChanged, q_ptr, [d] { d->rolesChanged(); }),
        QObject::connect(newModel, &QObject::destroyed, q_ptr, [d] { d->modelDestroyed(); }),
    };
    followRoles();
    snapshotSubtree(rootNode());
}

void TreeUndoStackPrivate::detach()
{
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
    values.clear();
    pendingInsertion = {};
    pendingRemoval = {};
    pendingMove = {};
    careFor.clear();
    model = nullptr;
}

void TreeUndoStackPrivate::modelDestroyed()
{
    detach();
    undoStack->clear();
    refresh();
    Q_EMIT q_ptr->modelChanged();
}

static GuardedNodes childrenAt(const TreeNode *parent, qsizetype first, qsizetype last)
{
    GuardedNodes nodes;
    nodes.reserve(last - first + 1);
    for (qsizetype row = first; row <= last; ++row)
        nodes.append(parent->childNode(row));
    return nodes;
}

void TreeUndoStackPrivate::rowsAboutToBeInserted(const QModelIndex &parent, int, int)
{
    TreeNode *node = nodeOf(parent);
    pendingInsertion.parent = node;
    pendingInsertion.childCount = node ? node->childCount() : 0;
}

void TreeUndoStackPrivate::rowsInserted(const QModelIndex &parent, int first, int last)
{
    TreeNode *node = nodeOf(parent);
    const Pending pending = std::exchange(pendingInsertion, Pending());
    if (!node)
        return;
    GuardedNodes nodes = childrenAt(node, first, qMin(qsizetype(last), node->childCount() - 1));
    for (const QPointer<TreeNode> &inserted : nodes)
        snapshotSubtree(inserted);
    if (!isRecording())
        return;
    // The slots of the announcement may have destroyed nodes on their way
    // in: the rows announced are then not the rows that came.
    if (pending.parent != node || node->childCount() - pending.childCount != last - first + 1) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack: an insertion changed by the slots of its "
                                     "notification is not recorded");
        return;
    }
    const Origin origin = std::exchange(movingIn, Origin());
    record(new TreeInsertCommand(this, node, first, std::move(nodes),
                                 origin.active ? origin.parent.data() : nullptr, origin.row));
}

void TreeUndoStackPrivate::rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    TreeNode *node = nodeOf(parent);
    pendingRemoval = Pending();
    if (!node)
        return;
    pendingRemoval.parent = node;
    pendingRemoval.row = first;
    pendingRemoval.nodes = childrenAt(node, first, last);
    // A node that is being destroyed leaves its list as it dies: there is
    // nothing that could bring it back.
    for (const QPointer<TreeNode> &removed : std::as_const(pendingRemoval.nodes)) {
        if (!removed || dying.contains(removed.data()))
            pendingRemoval.unrecordable = true;
        forgetSubtree(removed);
    }
}

void TreeUndoStackPrivate::rowsRemoved(const QModelIndex &parent, int, int)
{
    Pending pending = std::exchange(pendingRemoval, Pending());
    // The list keeps its capacity for the next removal.
    QList<TreeNode *> cared;
    cared.swap(careFor);
    const auto keepCapacity = qScopeGuard([this, &cared] {
        if (careFor.isEmpty()) {
            cared.clear();
            careFor.swap(cared);
        }
    });
    // Nodes kept for a removal that cannot be recorded after all meet the
    // fate that the removal gave them.
    const auto disposeCared = [&cared] {
        if (!cared.isEmpty())
            TreeDisposalKeeper::dispose(cared);
    };
    if (!isRecording() || pending.unrecordable || pending.parent != nodeOf(parent))
        return disposeCared();
    for (const QPointer<TreeNode> &removed : pending.nodes) {
        if (!removed || removed->parentNode() == pending.parent) {
            qCWarning(lcPlModelsEditing, "TreeUndoStack: a removal changed by the slots of its "
                                         "notification is not recorded");
            return disposeCared();
        }
    }
    // The kept nodes are taken into care before the step holds them.
    for (TreeNode *node : cared)
        takeIntoCare(node);
    record(new TreeRemoveCommand(this, pending.parent, pending.row, std::move(pending.nodes)));
}

void TreeUndoStackPrivate::rowsAboutToBeMoved(const QModelIndex &source, int first, int last,
                                              const QModelIndex &, int)
{
    TreeNode *node = nodeOf(source);
    pendingMove = Pending();
    if (!node)
        return;
    pendingMove.parent = node;
    pendingMove.row = first;
    pendingMove.nodes = childrenAt(node, first, last);
}

void TreeUndoStackPrivate::rowsMoved(const QModelIndex &source, int, int,
                                     const QModelIndex &destination, int row)
{
    Pending pending = std::exchange(pendingMove, Pending());
    TreeNode *from = nodeOf(source);
    TreeNode *to = nodeOf(destination);
    if (!isRecording() || !from || !to || pending.parent != from)
        return;
    const qsizetype count = pending.nodes.size();
    const qsizetype landed = from == to && row > pending.row ? row - count : row;
    if (!TreeEditCommand::standAt(to, landed, pending.nodes)) {
        qCWarning(lcPlModelsEditing, "TreeUndoStack: a move changed by the slots of its "
                                     "notification is not recorded");
        return;
    }
    record(new TreeMoveCommand(this, from, pending.row, to, row, std::move(pending.nodes)));
}

void TreeUndoStackPrivate::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                       const QList<int> &changedRoles)
{
    if (!model || !topLeft.isValid())
        return;
    // The index names its node: the parent is looked up only for a range.
    TreeNode *first = nodeOf(topLeft);
    const TreeNode *parentNode = first ? first->parentNode() : nullptr;
    if (!parentNode)
        return;
    TreeMacroCommand *several = nullptr;
    TreeEditCommand *single = nullptr;
    const QList<int> &rolesToRead = changedRoles.isEmpty() ? roles : changedRoles;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        TreeNode *node = row == topLeft.row() ? first : parentNode->childNode(row);
        RoleValues *known = knownValuesOf(node);
        if (!known)
            continue;
        for (int role : rolesToRead) {
            QVariant now = TreeNodePrivate::get(node)->dataIn(model, role);
            auto entry = std::find_if(known->begin(), known->end(),
                                      [role](const auto &value) { return value.first == role; });
            if (entry != known->end()) {
                if (entry->second == now && entry->second.metaType() == now.metaType())
                    continue;
            } else if (!now.isValid()) {
                continue;
            }
            QVariant before;
            if (entry != known->end())
                before = std::exchange(entry->second, now);
            else
                known->append({role, now});
            if (!isRecording())
                continue;
            auto *command = new TreeDataCommand(this, node, role, std::move(before), now,
                                                isServedByProperty(node, role), mergesEdits);
            if (!single) {
                single = command;
            } else {
                if (!several) {
                    several = new TreeMacroCommand(this, texts[TreeUndoStack::DataChange]);
                    several->append(single);
                }
                several->append(command);
            }
        }
    }
    if (several)
        record(several);
    else if (single)
        record(single);
}

bool TreeUndoStackPrivate::isServedByProperty(const TreeNode *node, int role) const
{
    return role >= Qt::UserRole && !TreeNodePrivate::get(node)->roleData().contains(role);
}

// The six standard roles and the model's custom ones; other stored roles
// are read from each node's store.
QList<int> TreeUndoStackPrivate::followedRoles() const
{
    QList<int> list{Qt::DisplayRole, Qt::DecorationRole, Qt::EditRole,
                    Qt::ToolTipRole, Qt::StatusTipRole, Qt::WhatsThisRole};
    if (model) {
        const QHash<int, QByteArray> names = model->roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (!list.contains(it.key()))
                list.append(it.key());
        }
    }
    return list;
}

// The custom roles take their numbers from the list: the steps' numbers
// would name other roles now.
void TreeUndoStackPrivate::rolesChanged()
{
    followRoles();
    values.clear();
    snapshotSubtree(rootNode());
    if (undoStack->count() > 0 && macros.empty()) {
        ++revision;
        undoStack->clear();
        refresh();
    }
}

/*
    The stored values, and the custom roles that a node's properties serve.
    A node with no value has no entry: most new nodes are such. A plain
    node without dynamic properties serves no custom role by a property
    (unless TreeNode declares one under a role's name) and is not asked.
*/
void TreeUndoStackPrivate::snapshotSubtree(TreeNode *top)
{
    if (!top || !model)
        return;
    TreeNodePrivate::get(top)->forEachInSubtree([this](TreeNodePrivate *record) {
        RoleValues known;
        const RoleDataStore &store = record->roleData();
        store.forEach([&known](int role, const QVariant &value) {
            if (value.isValid())
                known.append({role, value});
        });
        if (mayServeCustomRoles(record->q_ptr)) {
            for (int role : std::as_const(customRoles)) {
                if (store.contains(role))
                    continue;
                QVariant value = record->unstoredData(model, role);
                if (value.isValid())
                    known.append({role, std::move(value)});
            }
        }
        if (known.isEmpty())
            values.remove(record->q_ptr);
        else
            values.insert(record->q_ptr, std::move(known));
    });
}

void TreeUndoStackPrivate::forgetSubtree(TreeNode *top)
{
    if (!top || values.isEmpty())
        return;
    TreeNodePrivate::get(top)->forEachInSubtree(
            [this](TreeNodePrivate *record) { values.remove(record->q_ptr); });
}

/*
    The values known of a node of the model, made for it when it had none.
    A node that is coming in has its values read once it is in: until then
    it has none to give back.
*/
TreeUndoStackPrivate::RoleValues *TreeUndoStackPrivate::knownValuesOf(const TreeNode *node)
{
    if (!node)
        return nullptr;
    const auto found = values.find(node);
    if (found != values.end())
        return &*found;
    if (pendingInsertion.parent || node->model() != model)
        return nullptr;
    return &values[node];
}

/*
    Only the plain node class is looked at once: other classes may have
    meta-objects of their own per object (QML's), which cannot be told
    apart by address, and their nodes are read.
*/
bool TreeUndoStackPrivate::mayServeCustomRoles(const TreeNode *node) const
{
    if (customRoles.isEmpty())
        return false;
    if (node->metaObject() != &TreeNode::staticMetaObject || plainNodeServesRoles)
        return true;
    return !node->dynamicPropertyNames().isEmpty();
}

void TreeUndoStackPrivate::followRoles()
{
    roles = followedRoles();
    customRoles = customRolesOf(roles);
    const QHash<int, QByteArray> names = model ? model->roleNames() : QHash<int, QByteArray>();
    plainNodeServesRoles = std::any_of(customRoles.cbegin(), customRoles.cend(), [&](int role) {
        return TreeNode::staticMetaObject.indexOfProperty(names.value(role).constData()) >= 0;
    });
}

} // namespace Pl
