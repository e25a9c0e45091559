// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The childNodes and rootNodes list properties, driven through their
// callbacks as the QML engine drives them.

#include "watchedtreemodel.h"

#include <QtCore/qpointer.h>
#include <QtTest/qtest.h>

using Pl::TreeModel;
using Pl::TreeNode;
using NodeList = QQmlListProperty<TreeNode>;

namespace {

// Goes through the meta-object system, so the list is fetched by property name out of a QVariant.
// A name that does not resolve yields a default-built list whose callbacks are null, and calling
// one of those would crash.
NodeList listOf(QObject *object, const char *property)
{
    return object->property(property).value<NodeList>();
}

void deferredDeletes()
{
    // The test slots run without returning to an event loop, so nodes handed to deleteLater() stay
    // alive until this call. The null receiver makes it cover every object with a pending delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_TreeNodeListProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesAreReadyMade();
    void readsFollowTheChildren();
    void appendAddsTheLastRow();
    void appendMovesANodeFromAnotherList();
    void appendIgnoresWhatCannotBeAdopted();
    void replaceSwapsOneRow();
    void replaceKeepsNodesInOneList_data();
    void replaceKeepsNodesInOneList();
    void replaceIgnoresNoOps();
    void removeLastDisposesOfTheLastRow();
    void clearDetaches();
};

void tst_TreeNodeListProperty::valuesAreReadyMade()
{
    WatchedTreeModel tree;
    TreeModel &model = *tree.model();
    TreeNode node;
    const NodeList first = listOf(&node, "childNodes");
    // Equality compares the object, the data pointer and the callbacks, so repeated reads have to
    // hand out the same values.
    QCOMPARE(listOf(&node, "childNodes"), first);
    QCOMPARE(first.object, &node);
    // With no data pointer, the callbacks have only the object to work from.
    QCOMPARE(first.data, nullptr);
    for (auto callback : {first.append != nullptr, first.count != nullptr, first.at != nullptr,
                          first.clear != nullptr, first.replace != nullptr, first.removeLast != nullptr})
        QVERIFY(callback);
    const NodeList roots = listOf(&model, "rootNodes");
    // The model's own list names the root node as its object, not the model, which makes it
    // interchangeable with that node's childNodes.
    QCOMPARE(roots.object, model.rootNode());
    QCOMPARE(roots, listOf(model.rootNode(), "childNodes"));
}

void tst_TreeNodeListProperty::readsFollowTheChildren()
{
    WatchedTreeModel tree(QStringLiteral("Alpha Bravo Charlie"));
    NodeList roots = listOf(tree.model(), "rootNodes");
    QCOMPARE(roots.count(&roots), qsizetype(tree.model()->rowCount()));
    QCOMPARE(roots.at(&roots, 2), tree.node(QStringLiteral("Charlie")));
    // Three rows make 0 to 2 valid, so -1 and 3 are the nearest misses on either side.
    QCOMPARE(roots.at(&roots, -1), nullptr);
    QCOMPARE(roots.at(&roots, 3), nullptr);

    // A value whose object is no node reads as an empty list.
    QObject stranger;
    // Borrows the real callbacks but pairs them with a plain QObject, so they must check the
    // object's type before using it as a node.
    NodeList foreign(&stranger, nullptr, roots.append, roots.count, roots.at, roots.clear, roots.replace,
                     roots.removeLast);
    QCOMPARE(foreign.count(&foreign), 0);
    QCOMPARE(foreign.at(&foreign, 0), nullptr);
    TreeNode x;
    foreign.append(&foreign, &x);
    foreign.clear(&foreign);
    foreign.removeLast(&foreign);
    QCOMPARE(x.parentNode(), nullptr);
}

void tst_TreeNodeListProperty::appendAddsTheLastRow()
{
    WatchedTreeModel tree(QStringLiteral("Alpha"));
    NodeList roots = listOf(tree.model(), "rootNodes");
    auto *x = new TreeNode;
    x->setDisplayData(QStringLiteral("x"));
    roots.append(&roots, x);
    QCOMPARE(tree.describe(), QStringLiteral("Alpha x"));
    QCOMPARE(tree.takeSignals(), QStringList{"insert root 1..1"});
    // Joining the list does not give the node a QObject parent. The test therefore still owns x
    // and deletes it while the tree is alive.
    QCOMPARE(x->parent(), nullptr);
    delete x;
}

void tst_TreeNodeListProperty::appendMovesANodeFromAnotherList()
{
    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B"));
    NodeList children = listOf(tree.node(QStringLiteral("B")), "childNodes");
    children.append(&children, tree.node(QStringLiteral("A1")));
    QCOMPARE(tree.describe(), QStringLiteral("A(A2) B(A1)"));
    // Within one model the change of parent is a single move, which lets persistent indexes follow
    // the node. A remove and insert pair would lose them.
    QCOMPARE(tree.takeSignals(), QStringList{"move A 0..0 -> B 0"});

    WatchedTreeModel other(QStringLiteral("C"));
    NodeList otherRoots = listOf(other.model(), "rootNodes");
    // A move cannot span two models, so each one reports its own half. A2 stands at row 0 of A by
    // now because A1 has left, and it lands at row 1 behind C.
    otherRoots.append(&otherRoots, tree.node(QStringLiteral("A2")));
    QCOMPARE(tree.describe(), QStringLiteral("A B(A1)"));
    QCOMPARE(other.describe(), QStringLiteral("C A2"));
    QCOMPARE(tree.takeSignals(), QStringList{"remove A 0..0"});
    QCOMPARE(other.takeSignals(), QStringList{"insert root 1..1"});
    // Takes the borrowed node out before teardown, as other is destroyed first and tree, which
    // built A2, after it.
    other.root()->removeNode(tree.node(QStringLiteral("A2")));
}

void tst_TreeNodeListProperty::appendIgnoresWhatCannotBeAdopted()
{
    WatchedTreeModel tree(QStringLiteral("A(A1(A11))"));
    NodeList children = listOf(tree.node(QStringLiteral("A11")), "childNodes");
    children.append(&children, nullptr);
    // A is an ancestor of A11, so adopting it would close a cycle. The next call tries the node
    // itself, and the last one the root of another model.
    children.append(&children, tree.node(QStringLiteral("A")));
    children.append(&children, tree.node(QStringLiteral("A11")));
    TreeModel other;
    children.append(&children, other.rootNode());
    QCOMPARE(tree.describe(), QStringLiteral("A(A1(A11))"));
    QCOMPARE(tree.takeSignals(), QStringList());
}

void tst_TreeNodeListProperty::replaceSwapsOneRow()
{
    WatchedTreeModel tree(QStringLiteral("Alpha Bravo Charlie"));
    NodeList roots = listOf(tree.model(), "rootNodes");
    QPointer<TreeNode> charlie = tree.node(QStringLiteral("Charlie"));
    // Passing the root to the constructor adds no row: the log below starts with the remove, not
    // with an insert for x.
    auto *x = new TreeNode(tree.root());
    x->setDisplayData(QStringLiteral("x"));
    roots.replace(&roots, 2, x);
    QCOMPARE(tree.describe(), QStringLiteral("Alpha Bravo x"));
    QCOMPARE(tree.takeSignals(), (QStringList{"remove root 2..2", "insert root 2..2"}));
    // The replaced node outlives the call and goes only once deferred deletes run, so code still
    // holding it during the call is not left with a dangling pointer.
    QVERIFY(charlie);
    deferredDeletes();
    QVERIFY(charlie.isNull());
}

void tst_TreeNodeListProperty::replaceKeepsNodesInOneList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("notifications");

    // D leaves row 3 first, then B is removed from row 1 and D goes in there: A B C D, A B C, A C,
    // A D C.
    QTest::newRow("from a later row") << 1 << "D" << "P(A D C) Q(K)"
                                      << QStringList{"remove P 3..3", "remove P 1..1", "insert P 1..1"};
    // Taking A out of row 0 shifts C from row 2 to row 1, so both later signals name row 1
    // although the call asked for row 2.
    QTest::newRow("from an earlier row") << 2 << "A" << "P(B A D) Q(K)"
                                         << QStringList{"remove P 0..0", "remove P 1..1", "insert P 1..1"};
    // K comes from Q, so nothing shifts in P and the row stays 0.
    QTest::newRow("from another list") << 0 << "K" << "P(K B C D) Q"
                                       << QStringList{"remove Q 0..0", "remove P 0..0", "insert P 0..0"};
}

// The incoming node leaves the list it stands in first; the replaced node is
// the one that stood at the row, wherever that has shifted to.
void tst_TreeNodeListProperty::replaceKeepsNodesInOneList()
{
    QFETCH(int, row);
    QFETCH(QString, incoming);
    QFETCH(QString, expected);
    QFETCH(QStringList, notifications);

    WatchedTreeModel tree(QStringLiteral("P(A B C D) Q(K)"));
    NodeList children = listOf(tree.node(QStringLiteral("P")), "childNodes");
    // Looked up before the call, since afterwards the row may hold another node.
    QPointer<TreeNode> replaced = tree.node(QStringLiteral("P"))->childNode(row);
    QPointer<TreeNode> node = tree.node(incoming);
    children.replace(&children, row, node);
    QCOMPARE(tree.describe(), expected);
    QCOMPARE(tree.takeSignals(), notifications);
    deferredDeletes();
    QVERIFY(replaced.isNull());
    // The incoming node is also removed from a list on the way, but only the replaced one may be
    // disposed of.
    QVERIFY(node);
}

void tst_TreeNodeListProperty::replaceIgnoresNoOps()
{
    WatchedTreeModel tree(QStringLiteral("A(A1) B"));
    NodeList roots = listOf(tree.model(), "rootNodes");
    QPointer<TreeNode> b = tree.node(QStringLiteral("B"));
    // B already stands at row 1. Handling this as an ordinary replacement would dispose of the
    // very node being put in.
    roots.replace(&roots, 1, b);
    roots.replace(&roots, 1, nullptr);
    // The list has two rows, so 5 and -1 are out of range, and A1 must not be pulled out of A
    // before that is noticed.
    roots.replace(&roots, 5, tree.node(QStringLiteral("A1")));
    roots.replace(&roots, -1, tree.node(QStringLiteral("A1")));
    NodeList children = listOf(tree.node(QStringLiteral("A1")), "childNodes");
    // Gives A1 an unnamed child, shown as "?" by describe(), so that row 0 exists and the replace
    // below is refused for its cycle, not for its row.
    children.append(&children, new TreeNode(tree.root()));
    // Drops the insert just logged, so the final check sees only the refused replace.
    tree.takeSignals();
    // Replacing a child by its own ancestor would close a cycle.
    children.replace(&children, 0, tree.node(QStringLiteral("A")));
    // Flushed before looking at B, so a delete wrongly scheduled by an earlier call would show
    // here.
    deferredDeletes();
    QVERIFY(b);
    QCOMPARE(tree.describe(), QStringLiteral("A(A1(?)) B"));
    QCOMPARE(tree.takeSignals(), QStringList());
}

void tst_TreeNodeListProperty::removeLastDisposesOfTheLastRow()
{
    WatchedTreeModel tree(QStringLiteral("Alpha Bravo"));
    NodeList roots = listOf(tree.model(), "rootNodes");
    QPointer<TreeNode> bravo = tree.node(QStringLiteral("Bravo"));
    roots.removeLast(&roots);
    QCOMPARE(tree.describe(), QStringLiteral("Alpha"));
    QCOMPARE(tree.takeSignals(), QStringList{"remove root 1..1"});
    deferredDeletes();
    QVERIFY(bravo.isNull());

    // The first call takes Alpha and the second meets an empty list, so the log holds one entry
    // for the two.
    roots.removeLast(&roots);
    roots.removeLast(&roots);
    QCOMPARE(tree.describe(), QString());
    QCOMPARE(tree.takeSignals(), QStringList{"remove root 0..0"});
}

void tst_TreeNodeListProperty::clearDetaches()
{
    WatchedTreeModel tree(QStringLiteral("Alpha Bravo"));
    NodeList roots = listOf(tree.model(), "rootNodes");
    QPointer<TreeNode> alpha = tree.node(QStringLiteral("Alpha"));
    roots.clear(&roots);
    // Both rows leave in one signal, not one signal per row.
    QCOMPARE(tree.takeSignals(), QStringList{"remove root 0..1"});
    deferredDeletes();
    // Unlike removeLast and replace, clear leaves the nodes alive: they merely lose their parent
    // node.
    QVERIFY(alpha);
    QCOMPARE(alpha->parentNode(), nullptr);
    roots.clear(&roots);
    QCOMPARE(tree.takeSignals(), QStringList());
}

QTEST_GUILESS_MAIN(tst_TreeNodeListProperty)
#include "tst_treenodelistproperty.moc"
