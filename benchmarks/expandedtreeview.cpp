// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "expandedtreeview.h"

#include <QtCore/qabstractitemmodel.h>
#include <QtQml/qqmlcomponent.h>

// Shows a model in a Qt Quick TreeView created from this QML text. The constructor puts the
// delegate's expression in place of %1, creates the window, sets the model, expands it and renders
// a frame, in that order, since rows exist only once the model is set. The other methods reach the
// tree through the window's view alias.
static const char treeViewDocument[] = R"(
import QtQuick
Window {
    width: 400
    height: 600
    visible: true
    property alias view: tree
    TreeView {
        id: tree
        anchors.fill: parent
        delegate: Text { text: %1 }
    }
}
)";

ExpandedTreeView::ExpandedTreeView(QAbstractItemModel *model, const QByteArray &delegateText)
{
    QQmlComponent component(&m_engine);
    component.setData(QByteArray(treeViewDocument).replace("%1", delegateText),
                      QUrl(QStringLiteral("qrc:/benchmark/treeview.qml")));
    // The window has no other owner, so the unique_ptr takes it; a failed creation ends the
    // program below.
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!m_window)
        qFatal("TreeView document: %s", qPrintable(component.errorString()));
    view()->setProperty("model", QVariant::fromValue(model));
    QMetaObject::invokeMethod(view(), "expandRecursively");
    renderFrame();
}

ExpandedTreeView::~ExpandedTreeView()
{
    // The caller keeps the model, so the view lets go of it before the window is destroyed.
    if (QObject *shown = view())
        shown->setProperty("model", QVariant());
}

QObject *ExpandedTreeView::view() const
{
    return m_window->property("view").value<QObject *>();
}

int ExpandedTreeView::rows() const
{
    return view()->property("rows").toInt();
}
