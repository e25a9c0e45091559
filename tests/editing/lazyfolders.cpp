// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "lazyfolders.h"

#include <editabletreemodel.h>
#include <treenode.h>

#include <QtCore/qcoreapplication.h>
#include <QtCore/qrandom.h>

using Pl::EditableTreeModel;
using Pl::TreeNode;

// The connection below captures this and lasts as long as the model, so this object must stay at
// its address and no request may be delivered once it is gone. "hasMore" is the first named role,
// which makes it hasMoreRole.
LazyFolders::LazyFolders(EditableTreeModel *model, QHash<QString, QStringList> table)
    : model(model), entries(std::move(table))
{
    model->setRoles({"hasMore"});
    model->setUnloadedChildrenRole(QStringLiteral("hasMore"));
    QObject::connect(model, &EditableTreeModel::fetchChildren, model, [this](TreeNode *folder) { load(folder); });
}

QHash<QString, QStringList> LazyFolders::randomTable(QRandomGenerator &random, int count)
{
    QHash<QString, QStringList> table;
    int made = 0;
    QStringList folderNames{QStringLiteral("f0")};
    // The list grows while the loop runs, so it is walked by index and its size read anew each
    // round. If f0 draws "f1/" and "e2", f1 is filled next.
    for (qsizetype i = 0; i < folderNames.size() && i < count; ++i) {
        QStringList entries;
        const int size = random.bounded(5);
        for (int e = 0; e < size; ++e) {
            const bool folder = random.bounded(2) == 0;
            const QString name = QStringLiteral("%1%2").arg(folder ? QLatin1Char('f') : QLatin1Char('e')).arg(++made);
            entries.append(folder ? name + QLatin1Char('/') : name);
            if (folder)
                folderNames.append(name);
        }
        table.insert(folderNames.at(i), entries);
    }
    // Folders past count were named but never filled. They get an empty entry, so that a name is a
    // folder exactly when the table contains it.
    for (const QString &folder : std::as_const(folderNames)) {
        if (!table.contains(folder))
            table.insert(folder, {});
    }
    return table;
}

TreeNode *LazyFolders::entry(const QString &name, QObject *owner)
{
    auto *node = new TreeNode(owner);
    node->setDisplayData(name.chopped(name.endsWith(QLatin1Char('/')) ? 1 : 0));
    // Set before the node enters a list, so the row arrives already marked as having children to
    // load.
    if (name.endsWith(QLatin1Char('/')))
        node->setData(true, hasMoreRole);
    return node;
}

void LazyFolders::addTopLevel(const QStringList &names)
{
    QList<TreeNode *> nodes;
    for (const QString &name : names)
        nodes.append(entry(name, model));
    model->rootNode()->insertNodes(nodes, -1);
}

void LazyFolders::load(TreeNode *folder)
{
    const QString name = folder->displayData().toString();
    asked.append(name);
    QList<TreeNode *> nodes;
    for (const QString &child : entries.value(name))
        nodes.append(entry(child, folder));
    folder->insertNodes(nodes, -1);
    // Cleared after the rows are in: while it is true, the folder still counts as not loaded.
    folder->setData(false, hasMoreRole);
}

QStringList LazyFolders::timesAsked() const
{
    QStringList twice;
    for (const QString &name : asked) {
        if (asked.count(name) > 1 && !twice.contains(name))
            twice.append(name);
    }
    return twice;
}

// Delivers queued calls alone, to every receiver. An answer can queue a further request, hence the
// rounds.
void deliverRequests()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}
