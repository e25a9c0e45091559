// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_LAZYFOLDERS_H
#define PLTEST_LAZYFOLDERS_H

#include <QtCore/qhash.h>
#include <QtCore/qstringlist.h>

QT_BEGIN_NAMESPACE
class QObject;
class QRandomGenerator;
QT_END_NAMESPACE

namespace Pl {
class EditableTreeModel;
class TreeNode;
}

/*
    Folders loaded as views expand them, from a table of their entries;
    an entry ending in '/' is a folder with entries of its own. It counts
    the requests per folder.
*/
struct LazyFolders
{
    static constexpr int hasMoreRole = Qt::UserRole + 1;

    LazyFolders(Pl::EditableTreeModel *model, QHash<QString, QStringList> table);
    // A table under the folder f0 of up to four entries per folder, the
    // folders named f1, f2, ... and the other entries e1, e2, ... in the
    // order they were made; the folders after the first count are empty.
    static QHash<QString, QStringList> randomTable(QRandomGenerator &random, int count);
    // A node that its owner deletes, wherever it stands then.
    static Pl::TreeNode *entry(const QString &name, QObject *owner);
    void addTopLevel(const QStringList &names);
    void load(Pl::TreeNode *folder);
    // The folders asked for more than once.
    QStringList timesAsked() const;

    Pl::EditableTreeModel *model;
    QHash<QString, QStringList> entries;
    QStringList asked;
};

// Delivers what the model asked for from the event loop, and what the
// answers made it ask for in turn.
void deliverRequests();

#endif // PLTEST_LAZYFOLDERS_H
