// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treemodel.h"
#include "treemodel_p.h"
#include "treemodelrootnode_p.h"
#include "treenode.h"
#include "treenode_p.h"
#include "treenodelistproperty_p.h"
#include "treeeditscope_p.h"
#include "plmodelslogging_p.h"

namespace Pl {

TreeModelPrivate::TreeModelPrivate(TreeModel *q)
    : q_ptr(q)
    , link(new TreeModelLink(q))
    , roleProperties(q)
{
    link->hold(1);
    rebuildRoleNames();
}

TreeModelPrivate::~TreeModelPrivate()
{
    TreeModelLink::release(link);
}

// Views look roles up by name, and pick one of two roles of the same name.
void TreeModelPrivate::warnAboutRoleNames(const QByteArrayList &roles) const
{
    const QHash<int, QByteArray> standardNames = q_ptr->QAbstractItemModel::roleNames();
    for (qsizetype i = 0; i < roles.size(); ++i) {
        const QByteArray &name = roles.at(i);
        if (std::find(standardNames.cbegin(), standardNames.cend(), name) != standardNames.cend())
            qCWarning(lcPlModels, "Pl::TreeModel: the role name \"%s\" shadows a standard role",
                      name.constData());
        else if (roles.indexOf(name) < i)
            qCWarning(lcPlModels, "Pl::TreeModel: the role name \"%s\" is listed twice",
                      name.constData());
    }
}

void TreeModelPrivate::rebuildRoleNames()
{
    roleNameTable = q_ptr->QAbstractItemModel::roleNames();
    int role = Qt::UserRole;
    for (const QByteArray &name : std::as_const(roles))
        roleNameTable.insert(++role, name);
}

// An index of another model designates no node here.
static TreeNode *nodeOf(const QModelIndex &index, const TreeModel *model)
{
    return index.model() == model ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
}

// The node whose children the row operations edit, or null with a warning.
static TreeNode *editedNode(const QModelIndex &parent, const TreeModel *model, const char *operation)
{
    TreeNode *node = nodeOf(parent, model);
    if (!node) {
        qCWarning(lcPlModels, "Pl::TreeModel::%s: %s", operation,
                  parent.isValid() ? "the index belongs to another model"
                                   : "the invalid index designates no node; edit the top-level "
                                     "rows through rootNode() or rootNodes");
    }
    return node;
}

/*!
    \class Pl::TreeModel
    \inmodule PLModels
    \inheaderfile PLModels/TreeModel
    \brief The TreeModel class presents a tree of TreeNode objects as a
    one-column item model.

    The model owns an invisible root node, rootNode(), whose children are its
    top-level rows; the rows under an index are the children of the node that
    the index designates. The model keeps no data of its own: every question
    is answered by a node, and every change is made by the node operations,
    which send the model's row notifications and its dataChanged() signal.
    The model never resets and never sends layout changes.

    Top-level rows are edited through rootNode() (or, in QML, the default
    list property \c rootNodes); insertRows(), removeRows() and moveRows()
    work on the children of a node's index.

    Custom roles are named by roles(): the name at position \e i has the role
    number Qt::UserRole + 1 + \e i, and a node without a stored value for such
    a role answers it from its property of the same name. A change of such a
    property, announced by its change signal, is announced by the model as
    dataChanged() for the node and the role.

    \sa TreeNode
*/

/*!
    \qmltype TreeModel
    \instantiates Pl::TreeModel
    \inqmlmodule Pelorin.Models
    \brief A tree of TreeNode objects as an item model for views.

    The nodes declared inside a TreeModel are its top-level rows (the default
    property rootNodes), in the order of declaration. Hand the model to a
    view such as Qt Quick's TreeView; a delegate reads the roles by name and
    writes them back through its \c model property.

    \qml
    TreeModel {
        id: plan
        roles: ["done"]
        TreeNode { property bool done: false; display: "Pack" }
    }
    TreeView {
        model: plan
        delegate: TreeViewDelegate {}
    }
    \endqml

    The item-model methods of QAbstractItemModel, insertRows(), removeRows()
    and moveRows() among them, can be called from QML; they work on the
    children of a node's index, and top-level rows are edited through
    rootNodes.

    \sa TreeNode
*/

/*!
    \qmlproperty list<TreeNode> TreeModel::rootNodes
    The top-level nodes, the children of the invisible root node; the default
    property. Its list operations are those of TreeNode::childNodes.
*/

/*!
    \qmlproperty list<string> TreeModel::roles
    The names of the custom roles: the name at position \e i has the role
    number Qt.UserRole + 1 + \e i. A node without a stored value for such a
    role answers it from its property of the same name, and the property's
    changes are announced as changes of the role. Set the names before a view
    reads the model: changing them sends no model notification.
*/

/*!
    Constructs an empty model with the QObject parent \a parent.
*/
TreeModel::TreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , d_record(new TreeModelPrivate(this))
{
    d_record->rootNode = new TreeModelRootNode(this);
}

/*!
    Destroys the model together with its root node and the root node's QObject
    children. The tree no longer reports this model from the moment the
    destruction starts, so nothing is announced to the dying model.
*/
TreeModel::~TreeModel()
{
    // Nodes that follow role properties let go of them one by one; otherwise
    // clearing the link detaches the whole tree at once.
    if (d_record->roleProperties.hasCustomRoles())
        TreeNodePrivate::get(d_record->rootNode)->setLinkOverSubtree(nullptr);
    d_record->link->clear();
    TreeEditScope::modelDestroyed(this);
    delete d_record;
}

/*!
    \reimp
*/
QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() asks the virtual rowCount() and columnCount(); without a
    // subclass their answers are known.
    if (TreeModelPrivate::hasStockIndexing(this) ? column != 0 : !hasIndex(row, column, parent))
        return {};
    const TreeNode *parentNode = parent.isValid() ? nodeOf(parent, this) : d_record->rootNode;
    TreeNode *child = parentNode ? parentNode->childNode(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

/*!
    \reimp
*/
QModelIndex TreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const TreeNode *node = nodeOf(child, this);
    const TreeNode *parentNode = node ? TreeNodePrivate::get(node)->parent : nullptr;
    return parentNode ? TreeNodePrivate::get(parentNode)->indexIn(this) : QModelIndex();
}

/*!
    \reimp
*/
int TreeModel::rowCount(const QModelIndex &parent) const
{
    const TreeNode *node = parent.isValid() ? nodeOf(parent, this) : d_record->rootNode;
    return node ? int(node->childCount()) : 0;
}

/*!
    \reimp
    The model has one column.
*/
int TreeModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent);
    return 1;
}

/*!
    \reimp
*/
bool TreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

/*!
    \reimp
*/
QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *node = nodeOf(index, this);
    if (!node)
        return {};
    return TreeNodePrivate::get(node)->dataIn(this, role);
}

/*!
    \reimp
    Stores \a value for \a role in the node of \a index; false only for an
    index without a node.
*/
bool TreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TreeNode *node = nodeOf(index, this);
    return node && node->setData(value, role);
}

/*!
    \reimp
    Creates \a count new nodes under the node of \a parent, before its row
    \a row (any other row appends). Returns false, changing nothing, for an
    invalid \a parent and for a count below 1.
*/
bool TreeModel::insertRows(int row, int count, const QModelIndex &parent)
{
    TreeNode *node = editedNode(parent, this, "insertRows");
    if (!node || count < 1)
        return false;
    return !node->insertNodes(qsizetype(row), qsizetype(count)).isEmpty();
}

/*!
    \reimp
    Removes and deletes \a count children of the node of \a parent from row
    \a row. Returns false, changing nothing, for an invalid \a parent and for
    a range that leaves the node's child list.
*/
bool TreeModel::removeRows(int row, int count, const QModelIndex &parent)
{
    TreeNode *node = editedNode(parent, this, "removeRows");
    return node && TreeNodePrivate::get(node)->removeAndDispose(row, count);
}

/*!
    \reimp
    Moves \a count children of the node of \a sourceParent, from row
    \a sourceRow, to the node of \a destinationParent before its row
    \a destinationChild, counted before the move.
*/
bool TreeModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                         const QModelIndex &destinationParent, int destinationChild)
{
    TreeNode *source = editedNode(sourceParent, this, "moveRows");
    TreeNode *destination = source ? editedNode(destinationParent, this, "moveRows") : nullptr;
    if (!source || !destination)
        return false;
    return source->moveNodes(sourceRow, count, destination, destinationChild);
}

/*!
    \reimp
    Returns Qt's standard role names together with the custom names of roles(),
    numbered from Qt::UserRole + 1.
*/
QHash<int, QByteArray> TreeModel::roleNames() const
{
    return d_record->roleNameTable;
}

/*!
    Returns the node that \a index designates, or null for the invalid index.
*/
TreeNode *TreeModel::node(const QModelIndex &index) const
{
    return nodeOf(index, this);
}

/*!
    Returns the invisible root node, whose children are the top-level rows.
    It lives as long as the model.
*/
TreeNode *TreeModel::rootNode() const
{
    return d_record->rootNode;
}

/*!
    \property Pl::TreeModel::roles
    \brief the names of the custom roles, numbered from Qt::UserRole + 1.

    Changing the list sends no item-model notification; views that have read
    roleNames() learn of it through rolesChanged().
*/
QByteArrayList TreeModel::roles() const
{
    return d_record->roles;
}

/*!
    Replaces the custom role names with \a roles and emits rolesChanged()
    when they differ from the current ones.
*/
void TreeModel::setRoles(const QByteArrayList &roles)
{
    if (d_record->roles == roles)
        return;
    d_record->warnAboutRoleNames(roles);
    d_record->roles = roles;
    d_record->rebuildRoleNames();
    d_record->roleProperties.refresh();
    Q_EMIT rolesChanged(roles);
}

/*!
    \property Pl::TreeModel::rootNodes
    \brief the top-level nodes, as the QML list property that declares and
    edits them.

    It is the root node's TreeNode::childNodes list. The property has no
    change signal.
*/
QQmlListProperty<TreeNode> TreeModel::rootNodesQml() const
{
    return TreeNodeListProperty::forNode(d_record->rootNode);
}

/*!
    \fn void Pl::TreeModel::rolesChanged(const QByteArrayList &roles)
    Emitted when the list of custom role names changes to \a roles.
*/

/*!
    \fn Pl::TreeModelPrivate *Pl::TreeModel::d_func()
    \internal
*/

/*!
    \fn const Pl::TreeModelPrivate *Pl::TreeModel::d_func() const
    \internal
*/

} // namespace Pl
