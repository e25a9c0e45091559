// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef DRAGDEMO_H
#define DRAGDEMO_H

#include <QtCore/qstring.h>

QT_BEGIN_NAMESPACE
class QQuickWindow;
QT_END_NAMESPACE

// Drags the task "Choose the movers" by its grip onto the middle of "Move
// day" with the mouse, saves the frame of the drag in progress to file, and
// drops it there. Answers whether it could.
bool showDragInProgress(QQuickWindow *window, const QString &file);

#endif // DRAGDEMO_H
