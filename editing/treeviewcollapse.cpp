// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeviewcollapse_p.h"

#include <treenode.h>

#include <QtCore/qabstractproxymodel.h>
#include <QtCore/qmetaobject.h>
#include <QtQml/qjsvalue.h>

namespace Pl {

bool TreeViewCollapse::isTreeView(const QObject *object)
{
    if (!object)
        return false;
    const QMetaObject *type = object->metaObject();
    for (const char *method : {"rowAtIndex(QModelIndex)", "isExpanded(int)", "collapse(int)", "expand(int)"}) {
        if (type->indexOfMethod(method) < 0)
            return false;
    }
    return type->indexOfProperty("model") >= 0;
}

TreeViewCollapse::TreeViewCollapse(QObject *view, TreeNode *node)
    : m_view(view)
    , m_node(node)
{
    if (!view || !node)
        return;
    m_shownAddress = shownModelObject();
    m_shown = qobject_cast<QAbstractItemModel *>(const_cast<QObject *>(m_shownAddress));
    const int row = viewRow();
    bool expanded = false;
    if (row >= 0)
        QMetaObject::invokeMethod(view, "isExpanded", Q_RETURN_ARG(bool, expanded), Q_ARG(int, row));
    if (expanded)
        m_collapsed = QMetaObject::invokeMethod(view, "collapse", Q_ARG(int, row));
}

TreeViewCollapse::~TreeViewCollapse()
{
    if (!m_collapsed)
        return;
    const int row = viewRow();
    if (row >= 0)
        QMetaObject::invokeMethod(m_view.data(), "expand", Q_ARG(int, row));
}

/*
    The object the view's model property holds, read without touching it: a
    TreeView keeps the object it was given as it was given, also after the
    object is destroyed. A JavaScript value holds it guarded.
*/
const QObject *TreeViewCollapse::shownModelObject() const
{
    const QVariant model = m_view ? m_view->property("model") : QVariant();
    if (model.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return *static_cast<QObject *const *>(model.constData());
    if (model.metaType() == QMetaType::fromType<QJSValue>())
        return model.value<QJSValue>().toQObject();
    return nullptr;
}

// The view, the node and the model the view showed are all still there, and
// the view shows that same model. A view given another model during the edit
// has nothing of the former rows to expand again.
bool TreeViewCollapse::showsSameModels() const
{
    return m_view && m_node && m_shown && shownModelObject() == m_shownAddress;
}

/*
    The row the view shows the node in, or -1. The view may show the node's
    model through proxies; each proxy follows the destruction of its source,
    so the chain is walked down from a model known to be there.
*/
int TreeViewCollapse::viewRow() const
{
    if (!showsSameModels())
        return -1;
    QList<const QAbstractProxyModel *> proxies;
    const QAbstractItemModel *source = m_shown.data();
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(source)) {
        proxies.prepend(proxy);
        source = proxy->sourceModel();
    }
    QModelIndex index = m_node->modelIndex();
    if (!index.isValid() || index.model() != source)
        return -1;
    for (const QAbstractProxyModel *proxy : std::as_const(proxies))
        index = proxy->mapFromSource(index);
    int row = -1;
    if (!index.isValid()
        || !QMetaObject::invokeMethod(m_view.data(), "rowAtIndex", Q_RETURN_ARG(int, row), Q_ARG(QModelIndex, index))) {
        return -1;
    }
    return row;
}

} // namespace Pl
