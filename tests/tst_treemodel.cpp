// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The item-model interface of TreeModel over its root node.

#include "watchedtreemodel.h"

#include <QtCore/qpointer.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

using Pl::TreeModel;
using Pl::TreeNode;

// Checks how the model answers index, data and row requests, on small trees built from an outline.
// The invalid index stands for the top level when rows are counted, but it names no node: node()
// returns null for it and row edits through it are refused. After an edit the tests compare the
// outline, and takeSignals() returns the signals logged since its last call. A counting subclass
// shows that a node builds its own index through the model's virtual index(), one call per level.
class tst_TreeModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newModelIsEmpty();
    void indexesDesignateNodes();
    void invalidIndexesAnswerInBand_data();
    void invalidIndexesAnswerInBand();
    void dataGoesThroughNodes();
    void rowOperationsNeedANodeIndex();
    void rowOperationsEditTheNode();
    void itemFlagsAreTheDefaults();
    void deepChainsHaveParents();
    void subclassesBuildIndexesThroughIndex();
};

// A model that marks the indexes it makes, to show that nodes build their
// indexes through the model's own index().
class MarkingModel : public TreeModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        ++calls;
        return TreeModel::index(row, column, parent);
    }
    // Mutable because index() is const. The model tester calls index() as well, so the test sets
    // this to zero right before the step it measures.
    mutable int calls = 0;
};

void tst_TreeModel::newModelIsEmpty()
{
    WatchedTreeModel tree;
    TreeModel *model = tree.model();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->columnCount(), 1);
    QVERIFY(!model->hasChildren());
    QVERIFY(model->rootNode());
    QCOMPARE(model->node(QModelIndex()), nullptr);
    QCOMPARE(model->rootNode()->model(), model);
    QCOMPARE(model->rootNode()->parentNode(), nullptr);
    // The root is a QObject child of the model and so is deleted with it.
    QCOMPARE(model->rootNode()->parent(), model);
    QVERIFY(!model->rootNode()->modelIndex().isValid());
}

void tst_TreeModel::indexesDesignateNodes()
{
    WatchedTreeModel tree(QStringLiteral("A B"));
    TreeModel *model = tree.model();
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(model->hasChildren());

    const QModelIndex b = model->index(1, 0);
    QCOMPARE(b.row(), 1);
    QCOMPARE(b.column(), 0);
    QCOMPARE(model->node(b), tree.node(QStringLiteral("B")));
    QVERIFY(!model->parent(b).isValid());

    // Kept across the insertion below: a plain index stays usable here because adding a child to A
    // leaves A itself in row 0.
    const QModelIndex a = model->index(0, 0);
    QVERIFY(!model->hasChildren(a));
    TreeNode *a1 = tree.node(QStringLiteral("A"))->insertNodes(0, 1).constFirst();
    QVERIFY(model->hasChildren(a));
    QCOMPARE(model->columnCount(a), 1);
    const QModelIndex a1Index = model->index(0, 0, a);
    QCOMPARE(model->node(a1Index), a1);
    QCOMPARE(model->parent(a1Index), a);
    QCOMPARE(model->columnCount(a1Index), 1);
}

void tst_TreeModel::invalidIndexesAnswerInBand_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("row past the end") << 2 << 0;
    QTest::newRow("second column") << 0 << 1;
    QTest::newRow("negative row") << -1 << 0;
    QTest::newRow("negative column") << 0 << -1;
}

void tst_TreeModel::invalidIndexesAnswerInBand()
{
    QFETCH(int, row);
    QFETCH(int, column);
    WatchedTreeModel tree(QStringLiteral("A B"));
    QVERIFY(!tree.model()->index(row, column).isValid());
    QVERIFY(!tree.model()->index(row, column, tree.model()->index(0, 0)).isValid());
}

void tst_TreeModel::dataGoesThroughNodes()
{
    WatchedTreeModel tree(QStringLiteral("A"));
    TreeModel *model = tree.model();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole) + 1})
        QVERIFY(!model->data(QModelIndex(), role).isValid());
    QVERIFY(!model->setData(QModelIndex(), 1, Qt::DisplayRole));
    QCOMPARE(changed.size(), 0);

    const QModelIndex a = model->index(0, 0);
    QVERIFY(model->setData(a, QStringLiteral("edited"), Qt::EditRole));
    QCOMPARE(tree.node(QStringLiteral("A"))->editData(), QVariant(QStringLiteral("edited")));
    QCOMPARE(model->data(a, Qt::EditRole), QVariant(QStringLiteral("edited")));
    // 2 is Qt::EditRole, the one role reported. The log still calls the node A because its display
    // text did not change.
    QCOMPARE(tree.takeSignals(), QStringList{"data A [2]"});
    // Writing an equal value succeeds but sends nothing.
    QVERIFY(model->setData(a, QStringLiteral("edited"), Qt::EditRole));
    QCOMPARE(tree.takeSignals(), QStringList());
}

// The invalid index names no node where rows are changed: top-level rows are
// edited through the root node.
void tst_TreeModel::rowOperationsNeedANodeIndex()
{
    WatchedTreeModel tree(QStringLiteral("A B"));
    TreeModel *model = tree.model();
    QVERIFY(!model->insertRows(0, 1));
    QVERIFY(!model->removeRows(0, 1));
    QVERIFY(!model->moveRows(QModelIndex(), 0, 1, QModelIndex(), 2));
    QVERIFY(!model->moveRows(model->index(0, 0), 0, 1, QModelIndex(), 0));
    QCOMPARE(tree.describe(), QStringLiteral("A B"));
    QCOMPARE(tree.takeSignals(), QStringList());
}

// Follows one tree through a chain of edits, so later lines depend on earlier ones. A "?" in the
// outline is an inserted node with no display text yet. Requests are checked as a whole: with A2
// and A3 left, asking to remove five rows from row 1 fails and does not fall back to removing A3.
void tst_TreeModel::rowOperationsEditTheNode()
{
    WatchedTreeModel tree(QStringLiteral("A(A1 A2 A3) B"));
    TreeModel *model = tree.model();
    const QModelIndex a = model->index(0, 0);
    const QModelIndex b = model->index(1, 0);

    QVERIFY(model->insertRows(1, 2, a));
    QCOMPARE(tree.describe(), QStringLiteral("A(A1 ? ? A2 A3) B"));
    // Row 99 is past the end of B, which has no children; the new row goes to the end, logged as
    // 0..0.
    QVERIFY(model->insertRows(99, 1, b));
    QCOMPARE(tree.describe(), QStringLiteral("A(A1 ? ? A2 A3) B(?)"));
    QVERIFY(!model->insertRows(0, 0, a));
    QVERIFY(!model->insertRows(0, -1, a));
    QCOMPARE(tree.takeSignals(), (QStringList{"insert A 1..2", "insert B 0..0"}));

    QPointer<TreeNode> a1 = tree.node(QStringLiteral("A1"));
    QVERIFY(model->removeRows(0, 3, a));
    QCOMPARE(tree.describe(), QStringLiteral("A(A2 A3) B(?)"));
    // Removed nodes may outlive the call until their deferred deletion is delivered, which is done
    // by hand here as no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a1.isNull());
    // A request that removes nothing says so.
    QVERIFY(!model->removeRows(1, 5, a));
    QVERIFY(!model->removeRows(0, 0, a));
    QVERIFY(!model->removeRows(-1, 1, a));

    QVERIFY(model->moveRows(a, 1, 1, b, 0));
    QCOMPARE(tree.describe(), QStringLiteral("A(A2) B(A3 ?)"));
    // A2 is the single row left in A. Moving row 0 to before row 1 would leave it in place, which
    // counts as no move.
    QVERIFY(!model->moveRows(a, 0, 1, a, 1));
    QVERIFY(!model->moveRows(a, 0, 2, b, 0));
    QCOMPARE(tree.takeSignals(), (QStringList{"remove A 0..2", "move A 1..1 -> B 0"}));
}

void tst_TreeModel::itemFlagsAreTheDefaults()
{
    WatchedTreeModel tree(QStringLiteral("A"));
    // Views may not edit the item by default, although setData() accepts values.
    QCOMPARE(tree.model()->flags(tree.model()->index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

// Parents of deep nodes are found through the rows of every ancestor, also
// after the siblings on the way have shifted.
void tst_TreeModel::deepChainsHaveParents()
{
    WatchedTreeModel tree;
    TreeNode *node = tree.root();
    QList<TreeNode *> chain;
    // Each level gets two children and the chain goes on in row 1, so every node of the chain has
    // a sibling before it.
    for (int depth = 0; depth < 200; ++depth) {
        node->insertNodes(0, 2);
        node = node->childNode(1);
        chain.append(node);
    }
    // Shifts the first chain node from row 1 to row 4; the next line shifts the one at position 50
    // from row 1 to row 2. A row number remembered from before would lead to a sibling.
    tree.root()->insertNodes(0, 3);
    chain.at(50)->parentNode()->insertNodes(0, 1);
    QModelIndex index = chain.last()->modelIndex();
    for (qsizetype depth = chain.size() - 1; depth >= 0; --depth) {
        QCOMPARE(tree.model()->node(index), chain.at(depth));
        index = tree.model()->parent(index);
    }
    QVERIFY(!index.isValid());
}

void tst_TreeModel::subclassesBuildIndexesThroughIndex()
{
    MarkingModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("A B(B1 B2(B21))"));
    TreeNode *b21 = nodes.value(QStringLiteral("B21"));

    model.calls = 0;
    const QModelIndex index = b21->modelIndex();
    // One call each for B, B2 and B21.
    QCOMPARE(model.calls, 3);
    QCOMPARE(model.node(index), b21);
    QCOMPARE(model.parent(index), nodes.value(QStringLiteral("B2"))->modelIndex());

    model.calls = 0;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    b21->setDisplayData(QStringLiteral("renamed"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), index);
    // At least three and not exactly three: the tester also listens to dataChanged and may call
    // index() itself.
    QVERIFY(model.calls >= 3);
}

QTEST_GUILESS_MAIN(tst_TreeModel)
#include "tst_treemodel.moc"
