// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// A QTreeView over an EditableTreeModel built in C++: the contents of a user
// guide, with a status per section kept in a custom role, shown in a column
// of its own, by a colour and a tool tip. The toolbar reshapes the tree
// through the node operations, and the view edits titles in place (F2 or
// double-click). The Edit menu undoes and redoes every edit, whether made
// from the toolbar or in the view.
//
// With --screenshot FILE.png, or on a headless display, the program expands
// the tree, saves one frame to the PNG, prints the tree as an outline and
// exits.

#include "outlineeditor.h"

#include <PLModels/EditableTreeModel>
#include <PLModels/TreeNode>
#include <PLModels/TreeUndoStack>

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qdir.h>
#include <QtCore/qtextstream.h>
#include <QtGui/qcolor.h>
#include <QtGui/qkeysequence.h>
#include <QtGui/qundostack.h>
#include <QtWidgets/qapplication.h>
#include <QtWidgets/qboxlayout.h>
#include <QtWidgets/qheaderview.h>
#include <QtWidgets/qmenubar.h>
#include <QtWidgets/qtoolbar.h>
#include <QtWidgets/qtreeview.h>

using Pl::TreeNode;

static const int StatusRole = Qt::UserRole + 1;

static TreeNode *addSection(TreeNode *parent, const QString &title, const QString &status)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("done"), QColor(0x3a, 0x9a, 0x4a)},
        {QStringLiteral("review"), QColor(0x2f, 0x6f, 0xc0)},
        {QStringLiteral("draft"), QColor(0xd0, 0x8a, 0x20)},
    };
    TreeNode *section = parent->insertNodes(-1, 1).constFirst();
    section->setDisplayData(title);
    section->setData(status, StatusRole);
    section->setDecorationData(colours.value(status));
    section->setToolTipData(QStringLiteral("Status: %1").arg(status));
    return section;
}

static void buildGuide(TreeNode *root)
{
    TreeNode *start = addSection(root, QStringLiteral("Getting started"), QStringLiteral("done"));
    addSection(start, QStringLiteral("Installing"), QStringLiteral("done"));
    addSection(start, QStringLiteral("A first tree in QML"), QStringLiteral("review"));
    addSection(start, QStringLiteral("A first tree in C++"), QStringLiteral("review"));
    TreeNode *concepts = addSection(root, QStringLiteral("Concepts"), QStringLiteral("review"));
    addSection(concepts, QStringLiteral("Nodes and roles"), QStringLiteral("done"));
    TreeNode *editing = addSection(concepts, QStringLiteral("Editing the tree"), QStringLiteral("draft"));
    addSection(editing, QStringLiteral("Inserting and removing"), QStringLiteral("draft"));
    addSection(editing, QStringLiteral("Moving rows"), QStringLiteral("draft"));
    addSection(concepts, QStringLiteral("Ownership"), QStringLiteral("review"));
    TreeNode *reference = addSection(root, QStringLiteral("Reference"), QStringLiteral("draft"));
    addSection(reference, QStringLiteral("TreeModel"), QStringLiteral("draft"));
    addSection(reference, QStringLiteral("TreeNode"), QStringLiteral("draft"));
}

static void printOutline(QTextStream &out, const QAbstractItemModel &model,
                         const QModelIndex &parent = {}, int depth = 0)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out << QString(depth * 2, QLatin1Char(' ')) << "- " << index.data().toString()
            << "  [" << index.siblingAtColumn(1).data().toString() << "]\n";
        printOutline(out, model, index, depth + 1);
    }
}

static QToolBar *makeToolBar(OutlineEditor *editor)
{
    auto *bar = new QToolBar;
    bar->addAction(QObject::tr("Add child"), QKeySequence(QStringLiteral("Ctrl+Shift+N")),
                   editor, &OutlineEditor::addChild);
    bar->addAction(QObject::tr("Add sibling"), QKeySequence(QStringLiteral("Ctrl+N")),
                   editor, &OutlineEditor::addSibling);
    bar->addAction(QObject::tr("Remove"), QKeySequence::Delete, editor, &OutlineEditor::remove);
    bar->addAction(QObject::tr("Up"), QKeySequence(QStringLiteral("Ctrl+Up")),
                   editor, &OutlineEditor::moveUp);
    bar->addAction(QObject::tr("Down"), QKeySequence(QStringLiteral("Ctrl+Down")),
                   editor, &OutlineEditor::moveDown);
    bar->addAction(QObject::tr("Indent"), QKeySequence(QStringLiteral("Ctrl+Right")),
                   editor, &OutlineEditor::indent);
    bar->addAction(QObject::tr("Outdent"), QKeySequence(QStringLiteral("Ctrl+Left")),
                   editor, &OutlineEditor::outdent);
    return bar;
}

// The stack's own actions: their texts name the edit they undo or redo.
static QMenuBar *makeMenuBar(Pl::TreeUndoStack *undoStack)
{
    auto *bar = new QMenuBar;
    QMenu *edit = bar->addMenu(QObject::tr("&Edit"));
    QAction *undo = undoStack->undoStack()->createUndoAction(edit);
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = undoStack->undoStack()->createRedoAction(edit);
    redo->setShortcut(QKeySequence::Redo);
    edit->addActions({undo, redo});
    return bar;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save one frame to <file> and exit."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(app);

    // Column 0 shows the title, column 1 the status; only titles are edited.
    Pl::EditableTreeModel model;
    model.setRoles({"status"});
    model.setColumns({QVariantMap{{QStringLiteral("role"), QStringLiteral("display")},
                                  {QStringLiteral("title"), QStringLiteral("Section")}},
                      QVariantMap{{QStringLiteral("role"), QStringLiteral("status")},
                                  {QStringLiteral("title"), QStringLiteral("Status")}}});
    model.setEditableRoles({"display"});
    buildGuide(model.rootNode());

    Pl::TreeUndoStack undoStack;
    undoStack.setModel(&model);

    QWidget window;
    window.setWindowTitle(QStringLiteral("PLModels: user guide contents"));
    auto *view = new QTreeView;
    view->setModel(&model);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto *layout = new QVBoxLayout(&window);
    layout->setMenuBar(makeMenuBar(&undoStack));
    layout->addWidget(makeToolBar(new OutlineEditor(&model, view)));
    layout->addWidget(view);
    window.resize(520, 420);

    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (!parser.isSet(screenshot) && !headless) {
        window.show();
        return app.exec();
    }

    view->expandAll();
    window.show();
    QCoreApplication::processEvents();
    const QString file = parser.isSet(screenshot) ? parser.value(screenshot)
                                                  : QStringLiteral("widgets.png");
    QTextStream out(stdout);
    if (!window.grab().save(file)) {
        QTextStream(stderr) << "Could not write " << file << '\n';
        return 1;
    }
    out << "Screenshot: " << QDir::current().absoluteFilePath(file) << '\n';
    printOutline(out, model);
    return 0;
}
