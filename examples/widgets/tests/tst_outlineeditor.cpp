// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The widgets example's editing: the toolbar's operations on the current row
// of a real QTreeView, and titles edited in place through the view's
// delegate, with the model watched by QAbstractItemModelTester.

#include "outlineeditor.h"

#include <PLModels/EditableTreeModel>
#include <PLModels/TreeNode>
#include <PLModels/TreeUndoStack>

#include <QtTest/qabstractitemmodeltester.h>
#include <QtTest/qtest.h>
#include <QtGui/qaction.h>
#include <QtGui/qundostack.h>
#include <QtWidgets/qapplication.h>
#include <QtWidgets/qlineedit.h>
#include <QtWidgets/qtreeview.h>

#include <memory>

using Pl::TreeNode;

// Runs each data row against a fresh tree, A(A1 A2) B C, which init() builds and cleanup()
// destroys, so no case sees another's edits. A case picks the current row by a path of row
// numbers, calls an OutlineEditor slot or types into the delegate's editor, and compares the whole
// tree as one string from outline(). operation() and undoAndRedo() work through the same table,
// once for the result and once for the way back. The model tester reports in Fatal mode, so a
// breach of the item-model rules aborts the run.
class tst_OutlineEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void operation_data();
    void operation();
    void undoAndRedo_data();
    void undoAndRedo();
    void addedRowIsEditedInPlace();
    void editInPlace();

private:
    static QString outline(const TreeNode *node);
    void select(const QList<int> &path);

    Pl::EditableTreeModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;
    QTreeView *m_view = nullptr;
    // Child of m_view, which deletes it; cleanup() must not.
    OutlineEditor *m_editor = nullptr;
    Pl::TreeUndoStack *m_undoStack = nullptr;
};

// "A(A1 A2) B": the titles of a node's children, nested in parentheses.
QString tst_OutlineEditor::outline(const TreeNode *node)
{
    QStringList titles;
    for (const TreeNode *child : node->childNodes()) {
        const QString title = child->displayData().toString();
        // Only a node with children gets parentheses, so a leaf is its bare title and a wrong
        // nesting level changes the string.
        titles.append(child->childCount() ? title + u'(' + outline(child) + u')' : title);
    }
    return titles.join(u' ');
}

// Walks down from the invisible root: {0, 1} is A, then A2. An empty path leaves the index
// invalid, which clears the current row, so the editor falls back to the root node.
void tst_OutlineEditor::select(const QList<int> &path)
{
    QModelIndex index;
    for (int row : path)
        index = m_model->index(row, 0, index);
    m_view->setCurrentIndex(index);
}

void tst_OutlineEditor::init()
{
    m_model = new Pl::EditableTreeModel;
    m_tester = new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TreeNode *root = m_model->rootNode();
    for (const char *title : {"A", "B", "C"})
        root->insertNodes(-1, 1).constFirst()->setDisplayData(QString::fromLatin1(title));
    for (const char *title : {"A1", "A2"})
        root->childNode(0)->insertNodes(-1, 1).constFirst()->setDisplayData(QString::fromLatin1(title));
    m_view = new QTreeView;
    m_view->setModel(m_model);
    m_editor = new OutlineEditor(m_model, m_view);
    // As the example's Edit menu has it, from the tree's first state on.
    m_undoStack = new Pl::TreeUndoStack;
    // Attached after the tree is filled: undoAndRedo() expects a single undo to leave nothing more
    // to undo.
    m_undoStack->setModel(m_model);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void tst_OutlineEditor::cleanup()
{
    // The view goes first, taking the editor with it, and the model last, since the others point
    // to it.
    delete m_view;
    delete m_undoStack;
    delete m_tester;
    delete m_model;
}

void tst_OutlineEditor::operation_data()
{
    QTest::addColumn<QList<int>>("current");
    // The slot's name, invoked as a string.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("currentAfter");

    QTest::newRow("move down") << QList<int>{1} << "moveDown" << "A(A1 A2) C B" << "B";
    // C is row 2 of 3, so moveDown() finds no row below and changes nothing.
    QTest::newRow("move down at the end") << QList<int>{2} << "moveDown" << "A(A1 A2) B C" << "C";
    QTest::newRow("move up") << QList<int>{1} << "moveUp" << "B A(A1 A2) C" << "B";
    QTest::newRow("move up a child") << QList<int>{0, 1} << "moveUp" << "A(A2 A1) B C" << "A2";
    QTest::newRow("indent") << QList<int>{1} << "indent" << "A(A1 A2 B) C" << "B";
    QTest::newRow("indent the first row") << QList<int>{0} << "indent" << "A(A1 A2) B C" << "A";
    // A1 lands at the row after its parent: A is row 0, so A1 becomes row 1, before B.
    QTest::newRow("outdent") << QList<int>{0, 0} << "outdent" << "A(A2) A1 B C" << "A1";
    QTest::newRow("outdent a top-level row") << QList<int>{1} << "outdent" << "A(A1 A2) B C" << "B";
    QTest::newRow("remove") << QList<int>{0} << "remove" << "B C" << "B";
    QTest::newRow("add child") << QList<int>{1} << "addChild" << "A(A1 A2) B(New section) C" << "New section";
    QTest::newRow("add sibling") << QList<int>{0, 0} << "addSibling" << "A(A1 New section A2) B C" << "New section";
    // With no current row the new section goes under the root, as its fourth row.
    QTest::newRow("add without a current row") << QList<int>{} << "addChild" << "A(A1 A2) B C New section" << "New section";
}

void tst_OutlineEditor::operation()
{
    QFETCH(QList<int>, current);
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    QFETCH(QString, currentAfter);

    select(current);
    // Returns false for a name that matches no slot, so a misspelt table entry fails here.
    QVERIFY(QMetaObject::invokeMethod(m_editor, operation.toLatin1().constData()));
    // Nodes are deleted later, through the event loop, which doesn't run here; this delivers those
    // deletions before the tree is compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(outline(m_model->rootNode()), expected);
    QCOMPARE(m_view->currentIndex().data().toString(), currentAfter);
}

void tst_OutlineEditor::undoAndRedo_data()
{
    operation_data();
}

// Each operation undone and redone by the stack's actions, which the Edit
// menu shows; an operation that changed nothing leaves nothing to undo.
void tst_OutlineEditor::undoAndRedo()
{
    QFETCH(QList<int>, current);
    QFETCH(QString, operation);
    QFETCH(QString, expected);

    const QString before = outline(m_model->rootNode());
    std::unique_ptr<QAction> undo(m_undoStack->undoStack()->createUndoAction(nullptr));
    std::unique_ptr<QAction> redo(m_undoStack->undoStack()->createRedoAction(nullptr));
    select(current);
    QVERIFY(QMetaObject::invokeMethod(m_editor, operation.toLatin1().constData()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(outline(m_model->rootNode()), expected);
    // Rows whose expected outline equals the starting one, such as "move up" limits or "indent the
    // first row", must have recorded no step.
    QCOMPARE(undo->isEnabled(), expected != before);
    if (expected == before)
        return;

    // A new section is one step: made and named.
    undo->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(outline(m_model->rootNode()), before);
    // A second recorded step would keep the action enabled here.
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(outline(m_model->rootNode()), expected);
    QVERIFY(m_undoStack->canUndo());
}

void tst_OutlineEditor::addedRowIsEditedInPlace()
{
    select({1});
    m_editor->addSibling();
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(field);
    // The title is fully selected, so the typed text replaces it.
    QCOMPARE(field->selectedText(), QStringLiteral("New section"));
    QTest::keyClicks(field, QStringLiteral("Crates"));
    QTest::keyClick(field, Qt::Key_Return);
    // The delegate commits the editor's text from the event loop.
    QTRY_COMPARE(outline(m_model->rootNode()), QStringLiteral("A(A1 A2) B Crates C"));
}

void tst_OutlineEditor::editInPlace()
{
    select({0, 1});
    m_view->edit(m_view->currentIndex());
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The cast gives null if no line edit has the focus; stop before using it.
    QVERIFY(field);
    QCOMPARE(field->text(), QStringLiteral("A2"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Second"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(outline(m_model->rootNode()), QStringLiteral("A(A1 Second) B C"));
    // The typed title went to the display role; the node's own edit role stays unset.
    QCOMPARE(m_model->rootNode()->childNode(0)->childNode(1)->editData(), QVariant());
}

QTEST_MAIN(tst_OutlineEditor)
#include "tst_outlineeditor.moc"
