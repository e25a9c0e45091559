// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "editabletreemodel.h"
#include "editabletreemodel_p.h"

#include "editinglogging_p.h"
#include "treejsonreader.h"
#include "treejsonwriter.h"
#include "treenodemimedata_p.h"

#include <treenode.h>

#include <QtCore/qjsonarray.h>
#include <QtCore/qjsondocument.h>
#include <QtCore/qjsonobject.h>
#include <QtQml/qqmlcontext.h>
#include <QtQml/qqmlengine.h>

#include <QtCore/qscopedvaluerollback.h>

#include <algorithm>

namespace Pl {

static bool isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

// The rows from the node up to the top-level row, for sorting by tree order.
static QList<qsizetype> pathOf(const TreeNode *node)
{
    QList<qsizetype> path;
    for (const TreeNode *up = node->parentNode(); up; node = up, up = up->parentNode())
        path.prepend(up->indexOf(const_cast<TreeNode *>(node)));
    return path;
}

static bool isAtOrBelow(const TreeNode *node, const QList<TreeNode *> &nodes)
{
    for (const TreeNode *up = node; up; up = up->parentNode()) {
        if (nodes.contains(const_cast<TreeNode *>(up)))
            return true;
    }
    return false;
}

EditableTreeModelPrivate::EditableTreeModelPrivate(EditableTreeModel *q)
    : q_ptr(q)
{
}

int EditableTreeModelPrivate::roleNumber(const QByteArray &name) const
{
    // A custom name may repeat a standard one: the lowest number wins, so
    // "display" is always the display role.
    int found = -1;
    const QHash<int, QByteArray> names = q_ptr->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == name && (found < 0 || it.key() < found))
            found = it.key();
    }
    return found;
}

int EditableTreeModelPrivate::columnRoleNumber(int column) const
{
    if (columns.isEmpty())
        return column == 0 ? int(Qt::DisplayRole) : -1;
    if (column < 0 || column >= columns.size())
        return -1;
    if (columnRoleNumbers.size() != columns.size()) {
        columnRoleNumbers.clear();
        for (const Column &entry : columns)
            columnRoleNumbers.append(roleNumber(entry.role));
    }
    return columnRoleNumbers.at(column);
}

void EditableTreeModelPrivate::forgetRoleNumbers()
{
    columnRoleNumbers.clear();
    unloadedRoleNumberCache = unknownRole;
}

int EditableTreeModelPrivate::storedRole(int column, int role) const
{
    return isTextRole(role) ? columnRoleNumber(column) : role;
}

bool EditableTreeModelPrivate::isEditableColumn(int column) const
{
    return editableRoles.isEmpty() || editableRoles.contains(q_ptr->columnRole(column));
}

TreeNode *EditableTreeModelPrivate::parentNodeOf(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return q_ptr->rootNode();
    if (parent.model() != q_ptr) {
        qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: the index belongs to another model");
        return nullptr;
    }
    if (parent.column() != 0) {
        qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: only the cells of column 0 have children");
        return nullptr;
    }
    return q_ptr->node(parent);
}

/*
    A node announces a change of its value for a role at its column 0. The
    other columns show their own roles as display and edit role, so the
    change is passed on to each column that shows the changed role, and to
    the columns beyond 0 for the roles they answer as they are.
*/
void EditableTreeModelPrivate::relayDataChanged(const QModelIndex &topLeft,
                                                const QModelIndex &bottomRight,
                                                const QList<int> &roles)
{
    if (relaying || topLeft.column() != 0 || bottomRight.column() != 0)
        return;
    const int count = q_ptr->columnCount();
    QScopedValueRollback<bool> guard(relaying, true);
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = topLeft.siblingAtRow(row);
        for (int column = 0; column < count; ++column) {
            const int shown = columnRoleNumber(column);
            if (shown < 0 || (column == 0 && shown == Qt::DisplayRole))
                continue;
            if (roles.isEmpty() || roles.contains(shown)) {
                const QModelIndex cell = q_ptr->sibling(row, column, first);
                Q_EMIT q_ptr->dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
            }
        }
        if (count > 1) {
            Q_EMIT q_ptr->dataChanged(q_ptr->sibling(row, 1, first),
                                      q_ptr->sibling(row, count - 1, first), roles);
        }
    }
}

/*
    The nodes of the indexes that belong to this model, each once, without
    those whose ancestor is dragged too (it takes them along), in tree order.
*/
QList<TreeNode *> EditableTreeModelPrivate::draggedNodes(const QModelIndexList &indexes) const
{
    QList<TreeNode *> nodes;
    for (const QModelIndex &index : indexes) {
        TreeNode *node = index.model() == q_ptr ? q_ptr->node(index) : nullptr;
        if (node && !nodes.contains(node))
            nodes.append(node);
    }
    QList<TreeNode *> tops;
    for (TreeNode *node : std::as_const(nodes)) {
        if (!node->parentNode() || !isAtOrBelow(node->parentNode(), nodes))
            tops.append(node);
    }
    QList<QPair<QList<qsizetype>, TreeNode *>> ordered;
    for (TreeNode *node : std::as_const(tops))
        ordered.append({pathOf(node), node});
    std::sort(ordered.begin(), ordered.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<TreeNode *> result;
    for (const auto &entry : std::as_const(ordered))
        result.append(entry.second);
    return result;
}

bool EditableTreeModelPrivate::refusesMove(const QList<TreeNode *> &nodes,
                                           const TreeNode *target) const
{
    return isAtOrBelow(target, nodes);
}

/*
    Moves the nodes, in order, to the target before its row (any row outside
    the list appends). Each run of consecutive siblings moves as one block,
    so a view sees one move per run. A run that already stands at the place
    stays; its removal by the view that started the drag is expected all the
    same.
*/
bool EditableTreeModelPrivate::moveNodes(const QMimeData *data, const QList<TreeNode *> &nodes,
                                         TreeNode *target, int row)
{
    qsizetype insertAt = (row < 0 || row > target->childCount()) ? target->childCount() : row;
    QList<TreeNode *> moved;
    QList<QPair<EditableTreeModel *, Vacated>> left;
    bool any = false;
    for (qsizetype i = 0; i < nodes.size();) {
        TreeNode *from = nodes.at(i)->parentNode();
        if (!from) {
            ++i;
            continue;
        }
        const qsizetype start = from->indexOf(nodes.at(i));
        qsizetype count = 1;
        while (i + count < nodes.size() && nodes.at(i + count)->parentNode() == from
               && from->indexOf(nodes.at(i + count)) == start + count) {
            ++count;
        }
        auto *source = qobject_cast<EditableTreeModel *>(from->model());
        const bool inPlace = from == target && insertAt >= start && insertAt <= start + count;
        if (inPlace || from->moveNodes(start, count, target, insertAt)) {
            any = true;
            if (source == q_ptr)
                moved.append(nodes.mid(i, count));
            else if (source)
                left.append({source, Vacated{from, start}});
            TreeNode *last = nodes.at(i + count - 1);
            if (last->parentNode() == target)
                insertAt = target->indexOf(last) + 1;
        }
        i += count;
    }
    // Recorded once all moves are done: each move's notification forgets
    // what earlier ones recorded.
    if (!moved.isEmpty()) {
        expectSourceRemoval(data);
        for (TreeNode *node : std::as_const(moved))
            movedByDrop.append(node);
    }
    for (const auto &entry : std::as_const(left)) {
        EditableTreeModelPrivate *source = entry.first->d_func();
        source->expectSourceRemoval(data);
        source->vacated.append(entry.second);
    }
    return any;
}

void EditableTreeModelPrivate::expectSourceRemoval(const QMimeData *data)
{
    dropData = const_cast<QMimeData *>(data);
}

void EditableTreeModelPrivate::forgetDrop()
{
    dropData.clear();
    movedByDrop.clear();
    vacated.clear();
}

bool EditableTreeModelPrivate::copyNodes(const QByteArray &json, TreeNode *target, int row)
{
    TreeJsonReader reader;
    reader.setComponent(nodeComponent);
    const QList<TreeNode *> made = reader.readData(json, target, row);
    if (reader.hasError()) {
        qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: the dropped data is no tree: %ls",
                  qUtf16Printable(reader.errorString()));
    }
    return !made.isEmpty();
}

bool EditableTreeModelPrivate::isPendingSourceRemoval(TreeNode *parent, int row, int count)
{
    if (!dropData) {
        forgetDrop();
        return false;
    }
    for (qsizetype i = 0; i < vacated.size(); ++i) {
        const Vacated &place = vacated.at(i);
        if (place.parent == parent && count == 1 && (row == place.row || row == place.row - 1)) {
            vacated.removeAt(i);
            return true;
        }
    }
    if (movedByDrop.isEmpty() || row < 0 || count < 1 || row > parent->childCount() - count)
        return false;
    for (int r = row; r < row + count; ++r) {
        if (!movedByDrop.contains(parent->childNode(r)))
            return false;
    }
    for (int r = row; r < row + count; ++r)
        movedByDrop.removeAll(parent->childNode(r));
    return true;
}

/*!
    \class Pl::EditableTreeModel
    \inmodule PLModelsEditing
    \inheaderfile PLModels/EditableTreeModel
    \brief The EditableTreeModel class is a TreeModel that generic Qt code
    edits as it edits QStandardItemModel.

    It declares nodes, roles and nesting exactly as TreeModel does, and
    adds what item views, proxies and other generic code expect of an
    editable model:

    \list
    \li Editable items: flags() answers Qt::ItemIsEditable, for every cell
        or only for the cells whose role editableRoles names, so a view's
        edit triggers work. The display and edit roles of a cell are the
        same value: the role that the cell's column shows.
    \li Top-level rows through the row API: insertRows(), removeRows() and
        moveRows() take the invalid index for the root node, with the same
        refusals and notifications as for any other parent. insertRows()
        makes its nodes through createNode(): plain TreeNode objects, or
        objects of nodeComponent.
    \li Columns: column \e c shows the role \c{columns[c]} as its display
        and edit role; the node stays the row, and only column 0 has
        children.
    \li Drag and drop that keeps the nodes: a drop within the model, or
        between two models of the process, moves the very nodes; a copy, or
        a drop from another program, reads the tree document format
        (also offered as \c application/json).
    \endlist

    TreeModel stays the exact, minimal model; use this class where views
    and code edit the tree generically.
*/

/*!
    \qmltype EditableTreeModel
    \instantiates Pl::EditableTreeModel
    \inqmlmodule Pelorin.Models.Editing
    \brief A TreeModel that views edit, drag and drop, with columns.

    Declared like a TreeModel, with TreeNode children. See
    Pl::EditableTreeModel for what it adds.
*/

/*!
    Constructs an empty editable model with the QObject \a parent.
*/
EditableTreeModel::EditableTreeModel(QObject *parent)
    : TreeModel(parent),
      d_editable(new EditableTreeModelPrivate(this))
{
    Q_D(EditableTreeModel);
    connect(this, &QAbstractItemModel::dataChanged, this,
            [d](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                d->relayDataChanged(topLeft, bottomRight, roles);
                d->forgetAsked(topLeft, bottomRight, roles);
            });
    connect(this, &TreeModel::rolesChanged, this, [d] { d->forgetRoleNumbers(); });
    // Once the tree changes otherwise, a view's removal of its selection is
    // no longer the second half of a drop's move.
    const auto forgetDrop = [d] { d->forgetDrop(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, forgetDrop);
    connect(this, &QAbstractItemModel::rowsRemoved, this, forgetDrop);
    connect(this, &QAbstractItemModel::rowsMoved, this, forgetDrop);
    connect(this, &QAbstractItemModel::layoutChanged, this, forgetDrop);
    connect(this, &QAbstractItemModel::modelReset, this, forgetDrop);
}

/*!
    Destroys the model and its nodes.
*/
EditableTreeModel::~EditableTreeModel()
{
    // The relays capture the private record.
    disconnect(this, nullptr, this, nullptr);
    delete d_editable;
}

/*!
    \reimp
    Only the cells of column 0 have children.
*/
QModelIndex EditableTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return {};
    return TreeModel::index(row, column, parent);
}

/*!
    \reimp
*/
QModelIndex EditableTreeModel::sibling(int row, int column, const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    if (row == index.row()) {
        if (column < 0 || column >= columnCount())
            return {};
        return createIndex(row, column, index.internalPointer());
    }
    return this->index(row, column, parent(index));
}

/*!
    \reimp
*/
int EditableTreeModel::rowCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : TreeModel::rowCount(parent);
}

/*!
    \reimp
    One column for each entry of columns, and at least one.
*/
int EditableTreeModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return qMax(1, int(d_editable->columns.size()));
}

/*!
    \reimp
    The display and edit roles of a cell answer the role that its column
    shows (the node's display value without columns). Other roles answer the
    node's values in every column, except the decoration, which only
    column 0 shows.
*/
QVariant EditableTreeModel::data(const QModelIndex &index, int role) const
{
    Q_D(const EditableTreeModel);
    if (!index.isValid() || (role == Qt::DecorationRole && index.column() > 0))
        return {};
    const int stored = d->storedRole(index.column(), role);
    return stored < 0 ? QVariant() : TreeModel::data(index, stored);
}

/*!
    \reimp
    The display and edit roles store the value for the role that the cell's
    column shows; the node announces the change for every cell that shows it.
*/
bool EditableTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_D(const EditableTreeModel);
    if (!index.isValid())
        return false;
    const int stored = d->storedRole(index.column(), role);
    return stored >= 0 && TreeModel::setData(index, value, stored);
}

/*!
    \reimp
    The horizontal header shows each column's title, or its role name.
*/
QVariant EditableTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_D(const EditableTreeModel);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= d->columns.size()) {
        return TreeModel::headerData(section, orientation, role);
    }
    const EditableTreeModelPrivate::Column &column = d->columns.at(section);
    return column.title.isEmpty() ? QString::fromUtf8(column.role) : column.title;
}

/*!
    \reimp
    Valid cells are editable while editable is true (and their column's role
    is among editableRoles, when it names any); they may be dragged and
    dropped on, as may the invalid index, while dragDropEnabled is true.
*/
Qt::ItemFlags EditableTreeModel::flags(const QModelIndex &index) const
{
    Q_D(const EditableTreeModel);
    Qt::ItemFlags result = TreeModel::flags(index);
    if (!index.isValid())
        return d->dragDropEnabled ? result | Qt::ItemIsDropEnabled : result;
    if (d->editable && d->isEditableColumn(index.column()))
        result |= Qt::ItemIsEditable;
    if (d->dragDropEnabled)
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

/*!
    \reimp
    Inserts \a count nodes made by createNode() before \a row of the node of
    \a parent, or of the root node for the invalid index; a row outside the
    list appends. Returns false, changing nothing, when a node cannot be made
    or the parent refuses them.
*/
bool EditableTreeModel::insertRows(int row, int count, const QModelIndex &parent)
{
    TreeNode *target = d_editable->parentNodeOf(parent);
    if (!target || count < 1)
        return false;
    QList<TreeNode *> made;
    made.reserve(count);
    for (int i = 0; i < count; ++i) {
        TreeNode *node = createNode(target);
        if (!node) {
            qDeleteAll(made);
            return false;
        }
        made.append(node);
    }
    target->insertNodes(made, row);
    if (made.constFirst()->parentNode() != target) {
        qDeleteAll(made);
        return false;
    }
    return true;
}

/*!
    \reimp
    Removes and deletes \a count children of the node of \a parent, or of
    the root node for the invalid index, from \a row. Returns false, changing
    nothing, for a range that leaves the child list.

    While the data of a drag that moved rows of this model lives, the
    removal of the dragged rows by the view that started the drag (as
    QAbstractItemView does after a move) answers true and changes nothing:
    the move has already happened.
*/
bool EditableTreeModel::removeRows(int row, int count, const QModelIndex &parent)
{
    TreeNode *target = d_editable->parentNodeOf(parent);
    if (!target)
        return false;
    if (d_editable->isPendingSourceRemoval(target, row, count))
        return true;
    if (parent.isValid())
        return TreeModel::removeRows(row, count, parent);
    const qsizetype before = target->childCount();
    if (row < 0 || count < 1 || row > before - count) {
        qCWarning(lcPlModelsEditing,
                  "Pl::EditableTreeModel: cannot remove %d rows from row %d of %lld top-level rows",
                  count, row, qlonglong(before));
        return false;
    }
    target->removeNodes(row, count);
    return target->childCount() < before;
}

/*!
    \reimp
    Either parent may be the invalid index, which stands for the root node.
*/
bool EditableTreeModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                 const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() && destinationParent.isValid())
        return TreeModel::moveRows(sourceParent, sourceRow, count, destinationParent, destinationChild);
    TreeNode *source = d_editable->parentNodeOf(sourceParent);
    TreeNode *destination = source ? d_editable->parentNodeOf(destinationParent) : nullptr;
    return destination && source->moveNodes(sourceRow, count, destination, destinationChild);
}

/*!
    \reimp
    The tree document format, under the library's own type and as
    \c application/json.
*/
QStringList EditableTreeModel::mimeTypes() const
{
    return {TreeNodeMimeData::nodesMimeType(), TreeNodeMimeData::jsonMimeType()};
}

/*!
    \reimp
    The nodes of \a indexes, each once and with their subtrees, in tree
    order. Within the process the data also carries the nodes themselves.
*/
QMimeData *EditableTreeModel::mimeData(const QModelIndexList &indexes) const
{
    const QList<TreeNode *> nodes = d_editable->draggedNodes(indexes);
    if (nodes.isEmpty())
        return nullptr;
    TreeJsonWriter writer;
    QJsonArray written;
    for (const TreeNode *node : nodes)
        written.append(writer.nodeObject(node));
    QJsonObject document;
    document.insert(QStringLiteral("format"), 1);
    QJsonArray roleNames;
    for (const QByteArray &role : roles())
        roleNames.append(QString::fromUtf8(role));
    document.insert(QStringLiteral("roles"), roleNames);
    document.insert(QStringLiteral("nodes"), written);
    return new TreeNodeMimeData(nodes, QJsonDocument(document).toJson(QJsonDocument::Compact));
}

/*!
    \reimp
    Refuses a move of nodes of this process to a place at or below one of
    them, as the tree does, and data in none of mimeTypes().
*/
bool EditableTreeModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                        int column, const QModelIndex &parent) const
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    Q_D(const EditableTreeModel);
    if (!d->dragDropEnabled || !data || !(action & (Qt::CopyAction | Qt::MoveAction)))
        return false;
    const QModelIndex cell = parent.isValid() ? parent.siblingAtColumn(0) : parent;
    const TreeNode *target = d->parentNodeOf(cell);
    if (!target)
        return false;
    const auto *nodes = qobject_cast<const TreeNodeMimeData *>(data);
    if (nodes && action == Qt::MoveAction && !nodes->nodes().isEmpty())
        return !d->refusesMove(nodes->nodes(), target);
    return data->hasFormat(TreeNodeMimeData::nodesMimeType())
        || data->hasFormat(TreeNodeMimeData::jsonMimeType());
}

/*!
    \reimp
    A move of nodes of this process moves the very nodes before \a row of
    the node of \a parent (the root node for the invalid index; any row
    outside the list appends), one move notification per run of
    consecutive siblings. A copy, or data from another program, reads the
    tree document into new nodes there.
*/
bool EditableTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                     int column, const QModelIndex &parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QModelIndex cell = parent.isValid() ? parent.siblingAtColumn(0) : parent;
    TreeNode *target = d_editable->parentNodeOf(cell);
    Q_ASSERT(target);
    d_editable->forgetDrop();
    const auto *nodes = qobject_cast<const TreeNodeMimeData *>(data);
    if (nodes && action == Qt::MoveAction && !nodes->nodes().isEmpty()) {
        return d_editable->moveNodes(data, nodes->nodes(), target, row);
    }
    const QString format = data->hasFormat(TreeNodeMimeData::nodesMimeType())
        ? TreeNodeMimeData::nodesMimeType()
        : TreeNodeMimeData::jsonMimeType();
    return d_editable->copyNodes(data->data(format), target, row);
}

/*!
    \reimp
*/
Qt::DropActions EditableTreeModel::supportedDragActions() const
{
    return d_editable->dragDropEnabled ? Qt::CopyAction | Qt::MoveAction : Qt::IgnoreAction;
}

/*!
    \reimp
*/
Qt::DropActions EditableTreeModel::supportedDropActions() const
{
    return d_editable->dragDropEnabled ? Qt::CopyAction | Qt::MoveAction : Qt::IgnoreAction;
}

/*!
    Makes a node for insertRows() under \a parent: an object of
    nodeComponent, or a plain TreeNode when there is none, with \a parent as
    its QObject parent. Override it to make nodes of your own class; return
    null to refuse the insertion.
*/
TreeNode *EditableTreeModel::createNode(TreeNode *parent)
{
    QQmlComponent *component = d_editable->nodeComponent;
    if (!component)
        return new TreeNode(parent);
    if (!component->isReady()) {
        qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: the node component is not ready: %ls",
                  qUtf16Printable(component->errorString()));
        return nullptr;
    }
    QQmlContext *context = component->creationContext();
    if (!context)
        context = qmlContext(this);
    QObject *object = component->beginCreate(context);
    auto *node = qobject_cast<TreeNode *>(object);
    if (!node) {
        qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: the node component makes no TreeNode");
        if (object)
            component->completeCreate();
        delete object;
        return nullptr;
    }
    node->setParent(parent);
    component->completeCreate();
    return node;
}

/*!
    \property Pl::EditableTreeModel::editable
    \brief whether views may edit the cells; true by default.
*/
bool EditableTreeModel::isEditable() const
{
    return d_editable->editable;
}

void EditableTreeModel::setEditable(bool editable)
{
    if (d_editable->editable == editable)
        return;
    d_editable->editable = editable;
    Q_EMIT editableChanged();
}

/*!
    \property Pl::EditableTreeModel::editableRoles
    \brief the role names whose columns may be edited; empty (the default)
    for every column.
*/
QByteArrayList EditableTreeModel::editableRoles() const
{
    return d_editable->editableRoles;
}

void EditableTreeModel::setEditableRoles(const QByteArrayList &roles)
{
    if (d_editable->editableRoles == roles)
        return;
    d_editable->editableRoles = roles;
    Q_EMIT editableRolesChanged();
}

/*!
    \property Pl::EditableTreeModel::nodeComponent
    \brief the QML component whose objects insertRows() and drops of copies
    insert; null (the default) for plain TreeNode objects.

    The component must make a TreeNode.
*/
QQmlComponent *EditableTreeModel::nodeComponent() const
{
    return d_editable->nodeComponent;
}

void EditableTreeModel::setNodeComponent(QQmlComponent *component)
{
    if (d_editable->nodeComponent == component)
        return;
    d_editable->nodeComponent = component;
    Q_EMIT nodeComponentChanged();
}

/*!
    \property Pl::EditableTreeModel::columns
    \brief the columns: for each, the name of the role it shows, as a
    string, or an object with the keys \c role and \c title (the header).

    Empty by default, which is one column showing the display role. A
    column whose role the model does not name shows nothing. Setting the
    columns resets the model, since every row's cells change.
*/
QVariantList EditableTreeModel::columns() const
{
    QVariantList result;
    for (const EditableTreeModelPrivate::Column &column : std::as_const(d_editable->columns)) {
        if (column.title.isEmpty()) {
            result.append(QString::fromUtf8(column.role));
        } else {
            result.append(QVariantMap{{QStringLiteral("role"), QString::fromUtf8(column.role)},
                                      {QStringLiteral("title"), column.title}});
        }
    }
    return result;
}

void EditableTreeModel::setColumns(const QVariantList &columns)
{
    QList<EditableTreeModelPrivate::Column> parsed;
    for (const QVariant &entry : columns) {
        EditableTreeModelPrivate::Column column;
        if (entry.canConvert<QVariantMap>() && entry.metaType() != QMetaType::fromType<QString>()
            && entry.metaType() != QMetaType::fromType<QByteArray>()) {
            const QVariantMap map = entry.toMap();
            column.role = map.value(QStringLiteral("role")).toString().toUtf8();
            column.title = map.value(QStringLiteral("title")).toString();
        } else {
            column.role = entry.toString().toUtf8();
        }
        if (column.role.isEmpty()) {
            qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: a column names no role; "
                                         "the columns are unchanged");
            return;
        }
        parsed.append(column);
    }
    const auto same = [](const EditableTreeModelPrivate::Column &a,
                         const EditableTreeModelPrivate::Column &b) {
        return a.role == b.role && a.title == b.title;
    };
    if (std::equal(parsed.cbegin(), parsed.cend(), d_editable->columns.cbegin(),
                   d_editable->columns.cend(), same)) {
        return;
    }
    beginResetModel();
    d_editable->columns = parsed;
    d_editable->forgetRoleNumbers();
    endResetModel();
    Q_EMIT columnsChanged();
}

/*!
    Returns the name of the role that \a column shows: \c display for the
    single column of a model without columns, an empty name outside the
    columns.
*/
QByteArray EditableTreeModel::columnRole(int column) const
{
    if (d_editable->columns.isEmpty())
        return column == 0 ? QByteArrayLiteral("display") : QByteArray();
    if (column < 0 || column >= d_editable->columns.size())
        return {};
    return d_editable->columns.at(column).role;
}

/*!
    \property Pl::EditableTreeModel::dragDropEnabled
    \brief whether rows may be dragged and dropped; true by default.
*/
bool EditableTreeModel::isDragDropEnabled() const
{
    return d_editable->dragDropEnabled;
}

void EditableTreeModel::setDragDropEnabled(bool enabled)
{
    if (d_editable->dragDropEnabled == enabled)
        return;
    d_editable->dragDropEnabled = enabled;
    Q_EMIT dragDropEnabledChanged();
}

} // namespace Pl
