// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "dragdemo.h"

#include <QtCore/qcoreapplication.h>
#include <QtCore/qtextstream.h>
#include <QtGui/qevent.h>
#include <QtGui/qimage.h>
#include <QtQuick/qquickitem.h>
#include <QtQuick/qquickwindow.h>

// The grips below item, in the visual tree: the view's delegates are its
// content item's children there, not in the object tree.
static void findGrips(QQuickItem *item, QList<QQuickItem *> &grips)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == QLatin1String("dragGrip"))
            grips.append(child);
        findGrips(child, grips);
    }
}

// The grip of the row that shows the task with this title.
static QQuickItem *gripOf(QQuickWindow *window, const QString &title)
{
    QList<QQuickItem *> grips;
    findGrips(window->contentItem(), grips);
    for (QQuickItem *grip : std::as_const(grips)) {
        const auto *task = qvariant_cast<QObject *>(grip->parentItem()->property("task"));
        if (task && grip->isVisible() && task->property("display").toString() == title)
            return grip;
    }
    return nullptr;
}

// Pointer handlers tell a drag from a click by the time between events too.
static void sendMouse(QQuickWindow *window, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    static quint64 time = 1000;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier);
    event.setTimestamp(time += 20);
    QCoreApplication::sendEvent(window, &event);
}

bool showDragInProgress(QQuickWindow *window, const QString &file)
{
    QMetaObject::invokeMethod(window, "expandAll");
    window->grabWindow(); // lays the expanded rows out
    QQuickItem *grip = gripOf(window, QStringLiteral("Choose the movers"));
    QQuickItem *target = gripOf(window, QStringLiteral("Move day"));
    QQuickItem *onto = target ? target->parentItem() : nullptr;
    if (!grip || !onto) {
        QTextStream(stderr) << "The rows to drag are not shown\n";
        return false;
    }
    const QPointF start = grip->mapToScene(QPointF(grip->width() / 2, grip->height() / 2));
    const QPointF end(start.x(), onto->mapToScene(QPointF(0, onto->height() / 2)).y());
    sendMouse(window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    const int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        sendMouse(window, QEvent::MouseMove, start + (end - start) * step / steps, Qt::LeftButton);
        // The drag tells the drop areas where it is from the event loop.
        QCoreApplication::processEvents();
    }
    const bool saved = window->grabWindow().save(file);
    sendMouse(window, QEvent::MouseButtonRelease, end, Qt::NoButton);
    if (!saved) {
        QTextStream(stderr) << "Could not write " << file << '\n';
        return false;
    }
    QTextStream(stdout) << "Drag in progress: " << file << '\n';
    return true;
}
