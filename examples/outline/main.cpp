// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// A moving plan declared in QML with the module Pelorin.Models and shown in
// a Qt Quick TreeView, editable and reshapeable.
//
// With --load FILE.json the window shows the plan saved in that file in place
// of the declared one, read while the window renders its progress; with
// --save FILE.json the plan is written to the file. --count-frames prints
// the frames rendered while --load read the plan, and exits.
// With --screenshot FILE.png, or on a headless display (QT_QPA_PLATFORM=
// offscreen), the program expands the tree, renders one frame to the PNG,
// prints the plan as an indented outline and exits. --search TEXT types TEXT
// into the search field and --sort N picks the Nth order of the sort choice
// (1 titles A–Z, 2 Z–A, 3 by priority); the screenshot then also prints the
// rows the window shows. --show-drag FILE.png first drags a task onto another
// with the mouse and saves the frame of the drag in progress. With
// --edit-then-undo as well, it first removes the second task, saves that
// frame next to FILE (FILE-edited.png) and undoes the removal.

#include "dragdemo.h"

#include <PLModels/TreeEditing>
#include <PLModels/TreeJsonAsyncReader>
#include <PLModels/TreeJsonWriter>
#include <PLModels/TreeModel>
#include <PLModels/TreeNode>
#include <PLModels/TreeUndoStack>

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qcommandlineparser.h>
#include <QtCore/qdir.h>
#include <QtCore/qfileinfo.h>
#include <QtCore/qpointer.h>
#include <QtCore/qtextstream.h>
#include <QtCore/qtimer.h>
#include <QtGui/qguiapplication.h>
#include <QtGui/qimage.h>
#include <QtQml/qqmlapplicationengine.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQuick/qquickwindow.h>

#include <functional>

// The plan is declared in QML, and in C++ it is a Pl::TreeModel like any
// other: its rows are the root node's children.
static void printOutline(QTextStream &out, const Pl::TreeNode *node, int doneRole,
                         int priorityRole, int depth = 0)
{
    for (const Pl::TreeNode *task : node->childNodes()) {
        out << QString(depth * 2, QLatin1Char(' '))
            << (task->data(doneRole).toBool() ? "[x] " : "[ ] ") << task->displayData().toString();
        const QString priority = task->data(priorityRole).toString();
        if (priority != QLatin1String("normal"))
            out << "  (" << priority << ")";
        out << '\n';
        printOutline(out, task, doneRole, priorityRole, depth + 1);
    }
}

// The rows the outline shows through the search, a star on each match.
static void printShown(QTextStream &out, const QAbstractItemModel &shown, const QModelIndex &parent = {},
                       int depth = 0)
{
    const int matched = shown.roleNames().key("matched");
    for (int row = 0; row < shown.rowCount(parent); ++row) {
        const QModelIndex index = shown.index(row, 0, parent);
        out << QString(depth * 2, QLatin1Char(' ')) << index.data().toString()
            << (index.data(matched).toBool() ? " *" : "") << '\n';
        printShown(out, shown, index, depth + 1);
    }
}

static int saveScreenshot(QQuickWindow *window, const QString &file)
{
    QMetaObject::invokeMethod(window, "expandAll");
    const QImage frame = window->grabWindow();
    if (!frame.save(file)) {
        QTextStream(stderr) << "Could not write " << file << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << "Screenshot: " << QDir::current().absoluteFilePath(file) << '\n';
    const auto *plan = qvariant_cast<Pl::TreeModel *>(window->property("plan"));
    const QHash<int, QByteArray> roles = plan->roleNames();
    printOutline(out, plan->rootNode(), roles.key("done"), roles.key("priority"));
    const QObject *searchBar = window->findChild<QObject *>(QStringLiteral("searchBar"));
    if (searchBar && (!searchBar->property("text").toString().isEmpty() || searchBar->property("sortChoice").toInt() > 0)) {
        out << "Shown:\n";
        printShown(out, *qvariant_cast<QAbstractItemModel *>(searchBar->property("results")));
    }
    return 0;
}

// The stack that records the edits of the window's plan, for Undo.
static Pl::TreeUndoStack *undoStackOf(const QQuickWindow *window)
{
    const auto *undoActions = qvariant_cast<QObject *>(window->property("undoActions"));
    return qvariant_cast<Pl::TreeUndoStack *>(undoActions->property("stack"));
}

// An edit and its undo through the window's undo stack, with a frame of the
// plan in between.
static int editThenUndo(QQuickWindow *window, const QString &file)
{
    const auto *plan = qvariant_cast<Pl::TreeModel *>(window->property("plan"));
    Pl::TreeUndoStack *stack = undoStackOf(window);
    Pl::TreeEditing::remove(plan->rootNode()->childNode(1));
    const QFileInfo info(file);
    const QString edited = info.dir().filePath(info.completeBaseName() + QStringLiteral("-edited.png"));
    if (const int failed = saveScreenshot(window, edited))
        return failed;
    stack->undo();
    return 0;
}

// The file's tasks, made from Task.qml as the editor makes them, take the
// place of the plan's; a file that cannot be read leaves the plan alone. The
// read runs while the window renders, which shows its progress; done is
// called once it ended, with whether it succeeded.
static void loadPlan(QQmlEngine *engine, QQuickWindow *window, const QString &fileName,
                     const std::function<void(bool)> &done)
{
    auto *plan = qvariant_cast<Pl::TreeModel *>(window->property("plan"));
    auto *task = new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/OutlineExample/Task.qml")), window);
    auto *reader = new Pl::TreeJsonAsyncReader(window);
    reader->setComponent(task);
    window->setProperty("loading", QVariant::fromValue(reader));
    const QList<QPointer<Pl::TreeNode>> declared(plan->rootNode()->childNodes().cbegin(),
                                                 plan->rootNode()->childNodes().cend());
    QObject::connect(reader, &Pl::TreeJsonAsyncReader::finished, window, [window, declared, done] {
        for (Pl::TreeNode *node : declared)
            Pl::TreeEditing::remove(node);
        // The plan opened is where Undo starts.
        undoStackOf(window)->clear();
        done(true);
    });
    QObject::connect(reader, &Pl::TreeJsonAsyncReader::failed, window, [done](const QString &error) {
        QTextStream(stderr) << "Could not open " << error << '\n';
        done(false);
    });
    reader->readFile(fileName, plan->rootNode());
}

static bool savePlan(const Pl::TreeModel *plan, const QString &fileName)
{
    Pl::TreeJsonWriter writer;
    if (writer.writeFile(plan, fileName))
        return true;
    QTextStream(stderr) << "Could not save " << writer.errorString() << '\n';
    return false;
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save one frame to <file> and exit."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    const QCommandLineOption load(QStringLiteral("load"), QStringLiteral("Show the plan saved in <file>."),
                                  QStringLiteral("file"));
    parser.addOption(load);
    const QCommandLineOption save(QStringLiteral("save"), QStringLiteral("Save the plan to <file>."),
                                  QStringLiteral("file"));
    parser.addOption(save);
    const QCommandLineOption countFrames(QStringLiteral("count-frames"),
                                         QStringLiteral("Print the frames rendered while --load read the plan, and exit."));
    parser.addOption(countFrames);
    const QCommandLineOption showDrag(QStringLiteral("show-drag"),
                                      QStringLiteral("Drag a task with the mouse, save the drag in progress to <file>, and drop it."),
                                      QStringLiteral("file"));
    parser.addOption(showDrag);
    const QCommandLineOption search(QStringLiteral("search"), QStringLiteral("Search the plan for <text>."),
                                    QStringLiteral("text"));
    parser.addOption(search);
    const QCommandLineOption sort(QStringLiteral("sort"),
                                  QStringLiteral("Show the plan in order <n> of the sort choice."),
                                  QStringLiteral("n"));
    parser.addOption(sort);
    const QCommandLineOption editAndUndo(QStringLiteral("edit-then-undo"),
                                         QStringLiteral("Before the screenshot, remove a task and undo it."));
    parser.addOption(editAndUndo);
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/OutlineExample/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
            ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    auto *plan = qvariant_cast<Pl::TreeModel *>(window->property("plan"));
    if (QObject *searchBar = window->findChild<QObject *>(QStringLiteral("searchBar"))) {
        if (parser.isSet(search))
            searchBar->setProperty("text", parser.value(search));
        if (parser.isSet(sort))
            searchBar->setProperty("sortChoice", parser.value(sort).toInt());
    }
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");

    // What comes once the plan is there: saving it, and the screenshot.
    const auto ready = [&] {
        if (parser.isSet(save) && !savePlan(plan, parser.value(save)))
            return QCoreApplication::exit(1);
        if (parser.isSet(countFrames))
            return QCoreApplication::exit(0);
        if (parser.isSet(showDrag) && !showDragInProgress(window, parser.value(showDrag)))
            return QCoreApplication::exit(1);
        if (parser.isSet(screenshot) || headless) {
            const QString file = parser.isSet(screenshot) ? parser.value(screenshot) : QStringLiteral("outline.png");
            if (parser.isSet(editAndUndo)) {
                if (const int failed = editThenUndo(window, file))
                    return QCoreApplication::exit(failed);
            }
            QCoreApplication::exit(saveScreenshot(window, file));
        }
    };
    int frames = 0;
    if (parser.isSet(load)) {
        const QMetaObject::Connection counter =
                QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
        loadPlan(&engine, window, parser.value(load), [&, counter](bool loaded) {
            QObject::disconnect(counter);
            if (parser.isSet(countFrames))
                QTextStream(stdout) << "Frames while loading: " << frames << '\n';
            if (!loaded)
                return QCoreApplication::exit(1);
            ready();
        });
    } else {
        QTimer::singleShot(0, window, ready);
    }
    return app.exec();
}
