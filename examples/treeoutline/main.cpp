// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Builds a small project plan as a tree in C++, reshapes it with the node
// operations, and prints it as an indented outline read back through the
// model's item-model interface, the way any view would see it.

#include <PLModels/TreeModel>
#include <PLModels/TreeNode>

#include <QtCore/qcoreapplication.h>
#include <QtCore/qtextstream.h>

using Pl::TreeModel;
using Pl::TreeNode;

static TreeNode *addTask(TreeNode *parent, const QString &title, const QString &owner = {})
{
    TreeNode *task = parent->insertNodes(-1, 1).constFirst();
    task->setDisplayData(title);
    if (!owner.isEmpty())
        task->setData(owner, Qt::UserRole + 1);
    return task;
}

static void printOutline(QTextStream &out, const QAbstractItemModel &model,
                         const QModelIndex &parent = {}, int depth = 0)
{
    const int ownerRole = model.roleNames().key("owner");
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out << QString(depth * 2, QLatin1Char(' ')) << "- " << model.data(index).toString();
        const QString owner = model.data(index, ownerRole).toString();
        if (!owner.isEmpty())
            out << "  [" << owner << "]";
        out << '\n';
        printOutline(out, model, index, depth + 1);
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    TreeModel model;
    model.setRoles({"owner"});
    TreeNode *root = model.rootNode();

    TreeNode *design = addTask(root, QStringLiteral("Design"));
    addTask(design, QStringLiteral("Write the proposal"), QStringLiteral("Ada"));
    addTask(design, QStringLiteral("Review the proposal"), QStringLiteral("Grace"));
    TreeNode *build = addTask(root, QStringLiteral("Build"));
    TreeNode *core = addTask(build, QStringLiteral("Tree core"), QStringLiteral("Linus"));
    addTask(build, QStringLiteral("QML module"), QStringLiteral("Ada"));
    TreeNode *release = addTask(root, QStringLiteral("Release"));
    addTask(release, QStringLiteral("Tag 1.0"));

    out << "Planned:\n";
    printOutline(out, model);

    // Reshape: tests go under the tree core, the review moves into Build,
    // and Release becomes the first row.
    addTask(core, QStringLiteral("Unit tests"), QStringLiteral("Grace"));
    design->moveNodes(1, 1, build, 0);
    root->moveNode(2, 0);
    core->setDisplayData(QStringLiteral("Tree core (done)"));

    out << "\nAfter replanning:\n";
    printOutline(out, model);
    out.flush();
    return 0;
}
