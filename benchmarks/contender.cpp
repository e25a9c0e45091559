// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "contender.h"
#include "standardmodelcontender.h"
#include "treemodelcontender.h"

#include <QtCore/qcoreapplication.h>
#include <QtCore/qcoreevent.h>

// Maps a contender kind to its implementation and its printed name, with anything but Tree meaning
// Standard, and runs pending deferred deletions on request.
std::unique_ptr<Contender> Contender::make(Kind kind)
{
    if (kind == Kind::Tree)
        return std::make_unique<TreeModelContender>();
    return std::make_unique<StandardModelContender>();
}

QString Contender::name(Kind kind)
{
    return kind == Kind::Tree ? QStringLiteral("TreeModel") : QStringLiteral("QStandardItemModel");
}

Contender::~Contender() = default;

void Contender::flushDeferredDeletes()
{
    // The null receiver covers the objects of the whole thread, without waiting for control to
    // return to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
