// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_EXPANDEDTREEVIEW_H
#define PLBENCH_EXPANDEDTREEVIEW_H

#include <QtCore/qbytearray.h>
#include <QtQml/qqmlengine.h>
#include <QtQuick/qquickwindow.h>

#include <memory>

class QAbstractItemModel;

// A Qt Quick TreeView over a model in an offscreen window, every row
// expanded. Each row shows delegateText, a JavaScript expression over the
// delegate's model roles.
class ExpandedTreeView
{
public:
    explicit ExpandedTreeView(QAbstractItemModel *model,
                              const QByteArray &delegateText = QByteArrayLiteral("\"\" + model.display"));
    ~ExpandedTreeView();

    int rows() const;
    void renderFrame() { m_window->grabWindow(); }

private:
    QObject *view() const;

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

#endif // PLBENCH_EXPANDEDTREEVIEW_H
