// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_HOSTILEDOCUMENTS_H
#define PLTEST_HOSTILEDOCUMENTS_H

#include <QtCore/qbytearray.h>
#include <QtCore/qlist.h>
#include <QtCore/qstring.h>

// Documents that a reader must refuse, each with a part of the message it
// refuses them with; some only when it makes the nodes from taskDocument.
struct HostileDocument
{
    const char *tag;
    QByteArray json;
    bool withComponent;
    QString error;
};

QList<HostileDocument> hostileDocuments();

// A document of one node and its descendants, depth levels in all.
QByteArray nestedNodes(int depth);

// A QML node type with properties of several types, for reads that make
// component instances.
extern const char *const taskDocument;

#endif // PLTEST_HOSTILEDOCUMENTS_H
