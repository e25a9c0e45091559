// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Builds and reshapes a tree through the headers and libraries of PLModels,
// included as Qt's own are, and checks what the model reports.

#include <PLModels/TreeJsonReader>
#include <PLModels/TreeJsonWriter>
#include <PLModels/TreeModel>
#include <PLModels/TreeNode>
#include <PLModels/plmodels_version.h>

#include <QtCore/qglobal.h>

#include "outline.h"

#include <QtCore/qcoreapplication.h>
#include <QtCore/qtextstream.h>

static_assert(PLMODELS_VERSION >= QT_VERSION_CHECK(1, 0, 0) && PLMODELS_VERSION < QT_VERSION_CHECK(2, 0, 0),
              "the version header is that of PLModels 1");

bool flatIncludesCompile();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "PLModels " << PLMODELS_VERSION_STR << '\n';
    if (!flatIncludesCompile())
        return 1;

    Pl::TreeModel model;
    model.setRoles({"owner"});
    Pl::TreeNode *root = model.rootNode();
    const QList<Pl::TreeNode *> top = root->insertNodes(0, 2);
    top.at(0)->setDisplayData(QStringLiteral("Design"));
    top.at(1)->setDisplayData(QStringLiteral("Build"));
    Pl::TreeNode *proposal = top.at(0)->insertNodes(0, 1).constFirst();
    proposal->setDisplayData(QStringLiteral("Proposal"));
    proposal->setData(QStringLiteral("Ada"), Qt::UserRole + 1);
    root->moveNode(1, 0);

    // The editing library writes the tree and reads it into another model.
    Pl::TreeModel copy;
    Pl::TreeJsonReader reader;
    reader.read(Pl::TreeJsonWriter().write(&model), copy.rootNode());

    const QString expected = QStringLiteral("- Build\n- Design\n  - Proposal [Ada]\n");
    const QString actual = outline(copy);
    QTextStream(stdout) << actual;
    if (actual != expected) {
        QTextStream(stderr) << "expected:\n" << expected;
        return 1;
    }
    return 0;
}
