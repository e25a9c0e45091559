// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Real consumers attached while a script of every kind of edit runs: a
// QSortFilterProxyModel, a QTreeView showing the proxy, and persistent
// indexes, all checked against the expected tree after each step.

#include "watchedtreemodel.h"

#include <QtCore/qpointer.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtTest/qtest.h>
#include <QtWidgets/qapplication.h>
#include <QtWidgets/qtreeview.h>

#include <functional>

using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// One edit and the tree it must leave, written in the notation of describe(). The edit runs on
// whatever the previous step left behind.
struct Step
{
    const char *name;
    std::function<void(WatchedTreeModel &)> edit;
    QString expected;
};

// The rows a fully expanded view shows, top to bottom, indented by depth.
QStringList visibleRows(QTreeView &view)
{
    // indexBelow() steps over collapsed branches, so rows added by the latest edit have to be
    // expanded first. On an empty model the starting index is invalid and the list stays empty.
    view.expandAll();
    QStringList rows;
    for (QModelIndex index = view.model()->index(0, 0); index.isValid(); index = view.indexBelow(index)) {
        int depth = 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++depth;
        rows.append(QString(depth, QLatin1Char('.')) + TreeBuilder::nameOf(index));
    }
    return rows;
}

// Gives the same dotted form as visibleRows(), for example "A" then ".A1", but takes the depth
// from its own recursion instead of parent(). Comparing the two therefore also checks the parent
// links the view relies on.
QStringList outlineOf(const QAbstractItemModel *model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        rows.append(QString(depth, QLatin1Char('.')) + TreeBuilder::nameOf(index));
        rows += outlineOf(model, index, depth + 1);
    }
    return rows;
}

// Finds nodes by name, not by position, so a step can still reach a node that an earlier step
// detached.
TreeNode *named(WatchedTreeModel &tree, const char *name)
{
    return tree.node(QString::fromLatin1(name));
}

TreeNode *fresh(WatchedTreeModel &tree, const char *name)
{
    auto *node = new TreeNode(tree.root());
    node->setDisplayData(QString::fromLatin1(name));
    // Registers the node under its name, which is how later steps get hold of it through named().
    tree.nodes().insert(QString::fromLatin1(name), node);
    return node;
}

QQmlListProperty<TreeNode> childList(TreeNode *node)
{
    return node->property("childNodes").value<QQmlListProperty<TreeNode>>();
}

// The steps are cumulative and start from the tree built in consumersFollowEveryStep(), so
// changing or reordering one alters the expected text of those after it. Move targets count rows
// as they stand before the move: moveNode(0, 3) turns A0 A1 A2 into A1 A2 A0, where 3 means behind
// the last row. Detached nodes keep their subtree, so "rebuild" can bring back A1 together with B.
const Step script[] = {
    {"insert", [](WatchedTreeModel &t) { named(t, "A")->insertNode(fresh(t, "A0"), 0); },
     "A(A0 A1 A2) B(B1(B11)) C"},
    {"insert block", [](WatchedTreeModel &t) { t.root()->insertNodes({fresh(t, "X"), fresh(t, "Y")}, 1); },
     "A(A0 A1 A2) X Y B(B1(B11)) C"},
    {"create", [](WatchedTreeModel &t) { named(t, "Y")->insertNodes(0, 2); },
     "A(A0 A1 A2) X Y(? ?) B(B1(B11)) C"},
    {"data", [](WatchedTreeModel &t) { t.model()->setData(named(t, "Y")->childNode(0)->modelIndex(), "Y1", Qt::DisplayRole); },
     "A(A0 A1 A2) X Y(Y1 ?) B(B1(B11)) C"},
    {"move up", [](WatchedTreeModel &t) { t.root()->moveNode(3, 0); }, "B(B1(B11)) A(A0 A1 A2) X Y(Y1 ?) C"},
    {"move down", [](WatchedTreeModel &t) { named(t, "A")->moveNode(0, 3); }, "B(B1(B11)) A(A1 A2 A0) X Y(Y1 ?) C"},
    {"move across", [](WatchedTreeModel &t) { named(t, "A")->moveNodes(1, 2, named(t, "B11"), 0); },
     "B(B1(B11(A2 A0))) A(A1) X Y(Y1 ?) C"},
    {"move view rows", [](WatchedTreeModel &t) {
         // The same kind of move through the QAbstractItemModel interface: two rows from row 0 of
         // B11 go in front of row 0 of C.
         t.model()->moveRows(named(t, "B11")->modelIndex(), 0, 2, named(t, "C")->modelIndex(), 0);
     }, "B(B1(B11)) A(A1) X Y(Y1 ?) C(A2 A0)"},
    {"re-parent", [](WatchedTreeModel &t) { named(t, "B")->setParentNode(named(t, "A1")); },
     "A(A1(B(B1(B11)))) X Y(Y1 ?) C(A2 A0)"},
    {"refused cycle", [](WatchedTreeModel &t) { named(t, "A")->setParentNode(named(t, "B11")); },
     "A(A1(B(B1(B11)))) X Y(Y1 ?) C(A2 A0)"},
    {"detach", [](WatchedTreeModel &t) { t.root()->removeNode(named(t, "X")); },
     "A(A1(B(B1(B11)))) Y(Y1 ?) C(A2 A0)"},
    {"re-attach", [](WatchedTreeModel &t) { named(t, "C")->insertNode(named(t, "X"), 1); },
     "A(A1(B(B1(B11)))) Y(Y1 ?) C(A2 X A0)"},
    {"remove rows", [](WatchedTreeModel &t) { t.model()->removeRows(1, 1, named(t, "Y")->modelIndex()); },
     "A(A1(B(B1(B11)))) Y(Y1) C(A2 X A0)"},
    {"remove nodes", [](WatchedTreeModel &t) { named(t, "C")->removeNodes(0, 2); }, "A(A1(B(B1(B11)))) Y(Y1) C(A0)"},
    {"delete", [](WatchedTreeModel &t) { delete named(t, "B1"); }, "A(A1(B)) Y(Y1) C(A0)"},
    {"insert rows", [](WatchedTreeModel &t) { t.model()->insertRows(0, 1, named(t, "B")->modelIndex()); },
     "A(A1(B(?))) Y(Y1) C(A0)"},
    {"clear", [](WatchedTreeModel &t) { named(t, "A")->clear(); }, "A Y(Y1) C(A0)"},
    {"clear top level", [](WatchedTreeModel &t) { t.root()->clear(); }, ""},
    {"rebuild", [](WatchedTreeModel &t) { t.root()->insertNodes({named(t, "C"), named(t, "A1")}, 0); }, "C(A0) A1(B(?))"},
    {"list append", [](WatchedTreeModel &t) {
         // Kept in a local because the callbacks take a pointer to the list value.
         auto list = childList(t.root());
         list.append(&list, fresh(t, "Z"));
     }, "C(A0) A1(B(?)) Z"},
    {"list append moves", [](WatchedTreeModel &t) {
         auto list = childList(named(t, "Z"));
         list.append(&list, named(t, "A0"));
     }, "C A1(B(?)) Z(A0)"},
    {"list replace", [](WatchedTreeModel &t) {
         // Row 0 is C, which is empty by now since A0 moved to Z in the step before.
         auto list = childList(t.root());
         list.replace(&list, 0, fresh(t, "W"));
     }, "W A1(B(?)) Z(A0)"},
    {"list remove last", [](WatchedTreeModel &t) {
         auto list = childList(named(t, "Z"));
         list.removeLast(&list);
     }, "W A1(B(?)) Z"},
    {"list clear", [](WatchedTreeModel &t) {
         // B leaves with its unnamed child, so a whole subtree goes in one step.
         auto list = childList(named(t, "A1"));
         list.clear(&list);
     }, "W A1 Z"},
};

} // namespace

class tst_ViewConsumers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A single slot runs the whole script, as the consumers must stay attached from the first step
    // to the last.
    void consumersFollowEveryStep();
};

void tst_ViewConsumers::consumersFollowEveryStep()
{
    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B(B1(B11)) C"));
    QSortFilterProxyModel proxy;
    // No filter pattern is set and nothing is sorted, so the proxy must show every source row in
    // source order, and one expected text serves both models.
    proxy.setRecursiveFilteringEnabled(true);
    proxy.setSourceModel(tree.model());
    // Checks the proxy's consistency as its signals arrive and aborts at the first violation, so a
    // bad notification is caught inside the edit that caused it.
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTreeView view;
    view.setModel(&proxy);
    view.resize(300, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Each persistent index must keep designating its node until that node
    // leaves the model.
    QList<std::pair<QPointer<TreeNode>, QPersistentModelIndex>> watched;
    // A std::function because the lambda has to call itself through its own captured name.
    std::function<void(const QModelIndex &)> watchBelow = [&](const QModelIndex &parent) {
        for (int row = 0; row < tree.model()->rowCount(parent); ++row) {
            const QModelIndex index = tree.model()->index(row, 0, parent);
            // The persistent index belongs to the proxy, so it survives an edit only if the
            // source's signals let the proxy carry it along.
            watched.append({tree.model()->node(index), QPersistentModelIndex(proxy.mapFromSource(index))});
            watchBelow(index);
        }
    };
    const auto watch = [&] {
        watched.clear();
        watchBelow(QModelIndex());
    };
    watch();

    for (const Step &step : script) {
        step.edit(tree);
        // Deletes nodes disposed of by the edit before anything is checked, so their QPointers are
        // null below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString where = QString::fromLatin1(step.name);
        QVERIFY2(tree.describe() == step.expected, qPrintable(where + QLatin1String(": ") + tree.describe()));
        QVERIFY2(TreeBuilder::describe(&proxy) == step.expected, qPrintable(where));
        QVERIFY2(visibleRows(view) == outlineOf(tree.model()), qPrintable(where));
        for (const auto &[node, index] : std::as_const(watched)) {
            // False both for a deleted node, whose pointer is null, and for a detached one such as
            // X after "detach", which is alive but no longer in this model. Either way its index
            // must have become invalid.
            const bool inModel = node && node->model() == tree.model();
            QVERIFY2(index.isValid() == inModel, qPrintable(where));
            if (inModel)
                QVERIFY2(tree.model()->node(proxy.mapToSource(index)) == node, qPrintable(where));
        }
        // Starts over for the next step, because new nodes have no index yet and a re-attached
        // node's old index stays invalid.
        watch();
        const QStringList log = tree.recorder().takeEntries();
        // Edits must reach consumers as row and data changes. A reset or layout change would also
        // end in the right tree, but only by making the consumers start again or remap their
        // indexes.
        for (const QString &entry : log)
            QVERIFY2(!entry.startsWith(QLatin1String("unbalanced")) && entry != QLatin1String("reset")
                         && entry != QLatin1String("layout"),
                     qPrintable(where + QLatin1String(": ") + entry));
    }
}

// QTreeView is a widget and needs the QApplication that this macro creates when Qt Widgets is in
// use.
QTEST_MAIN(tst_ViewConsumers)
#include "tst_viewconsumers.moc"
