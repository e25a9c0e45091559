// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Slots connected to the model's and the nodes' notifications that delete
// and edit what they are told about.

#include "watchedtreemodel.h"

#include <QtCore/qpointer.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

#include <functional>

using Pl::TreeModel;
using Pl::TreeNode;

// Edits a small tree while slots connected to its signals delete or edit the same nodes, then
// compares what is left with an expected outline such as "A(A1 A2) B". A test with a _data partner
// takes its edit from there as a std::function, connects its slots first and runs the edit
// afterwards. Signals sent after a change may be answered with further edits or deletions. From an
// about-to signal, structural requests are refused with a warning, while deleting a node goes
// through and shortens the running edit.
class tst_SlotEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dataChangedSlotDeletesTheNode_data();
    void dataChangedSlotDeletesTheNode();
    void ownSignalSlotDeletesTheNode();
    void rowsRemovedSlotDeletesTheEmptyParent_data();
    void rowsRemovedSlotDeletesTheEmptyParent();
    void doneSlotsEditTheTree_data();
    void doneSlotsEditTheTree();
    void editsFromAboutToSlotsAreRefused_data();
    void editsFromAboutToSlotsAreRefused();
    void aboutToSlotDeletesMovedNode_data();
    void aboutToSlotDeletesMovedNode();
    void aboutToSlotDeletesTheParent();
    void doneSlotDeletesTheModel();
    void moveOutSlotEditsTheDestination_data();
    void moveOutSlotEditsTheDestination();
};

using Edit = std::function<void(WatchedTreeModel &)>;
using RawEdit = std::function<void(TreeNode *root, const QHash<QString, TreeNode *> &nodes)>;

// QTest::ignoreMessage() compares the whole text and fails the test when the message does not
// come, so this has to equal the library's warning character for character.
static const char refusedWhileAnnouncing[] =
    "Pl::TreeNode: cannot change the tree while its model announces a change";

void tst_SlotEdits::dataChangedSlotDeletesTheNode_data()
{
    QTest::addColumn<Edit>("write");
    QTest::newRow("named setter") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A1"))->setDisplayData(QStringLiteral("gone"));
    });
    QTest::newRow("model setData") << Edit([](WatchedTreeModel &tree) {
        QVERIFY(tree.model()->setData(tree.node(QStringLiteral("A1"))->modelIndex(),
                                      QStringLiteral("gone"), Qt::DisplayRole));
    });
    QTest::newRow("custom role") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A1"))->setData(QStringLiteral("gone"), Qt::UserRole + 1);
    });
}

// A slot of the node's own change signal, the last thing a write sends, may
// delete the node too.
void tst_SlotEdits::ownSignalSlotDeletesTheNode()
{
    WatchedTreeModel tree(QStringLiteral("A(A1 A2)"));
    QPointer<TreeNode> victim = tree.node(QStringLiteral("A1"));
    // The slot destroys the sender while its signal is still being delivered, so the setter must
    // not touch the node once the signal returns.
    connect(victim.data(), &TreeNode::toolTipDataChanged, this, [&] { delete victim.data(); });
    victim->setToolTipData(QStringLiteral("gone"));
    QVERIFY(victim.isNull());
    QCOMPARE(tree.describe(), QStringLiteral("A(A2)"));
}

// The node's own change signal is not sent for a node that no longer exists.
void tst_SlotEdits::dataChangedSlotDeletesTheNode()
{
    QFETCH(Edit, write);
    WatchedTreeModel tree(QStringLiteral("A(A1 A2)"));
    QPointer<TreeNode> victim = tree.node(QStringLiteral("A1"));
    QSignalSpy ownSignal(victim.data(), &TreeNode::displayDataChanged);
    connect(tree.model(), &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &index) { delete tree.model()->node(index); });

    write(tree);
    QVERIFY(victim.isNull());
    // Zero implies an order for the display writes: the model's dataChanged goes out first, and
    // the node's own signal follows if the node outlived it.
    QCOMPARE(ownSignal.size(), 0);
    QCOMPARE(tree.describe(), QStringLiteral("A(A2)"));
}

// Four ways to empty A. The first two drop both children in one removal; the last two take them
// one by one, so the slot first sees one child left, leaves A alone, and deletes it on the second
// removal.
void tst_SlotEdits::rowsRemovedSlotDeletesTheEmptyParent_data()
{
    QTest::addColumn<Edit>("removal");
    QTest::newRow("removeNodes") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A"))->removeNodes(0, 2);
    });
    QTest::newRow("model removeRows") << Edit([](WatchedTreeModel &tree) {
        QVERIFY(tree.model()->removeRows(0, 2, tree.node(QStringLiteral("A"))->modelIndex()));
    });
    QTest::newRow("removeLast") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A"))->removeNodes(1, 1);
        tree.node(QStringLiteral("A"))->removeNodes(0, 1);
    });
    // On the second delete the slot runs from within A2's own destruction and deletes A, the
    // parent that A2 is just leaving.
    QTest::newRow("destroyed child") << Edit([](WatchedTreeModel &tree) {
        delete tree.node(QStringLiteral("A1"));
        delete tree.node(QStringLiteral("A2"));
    });
}

// The usual "drop empty groups": the removed nodes are QObject children of
// the parent that the slot deletes.
void tst_SlotEdits::rowsRemovedSlotDeletesTheEmptyParent()
{
    QFETCH(Edit, removal);
    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B"));
    QPointer<TreeNode> group = tree.node(QStringLiteral("A"));
    // When A's own removal is announced, its parent is the invalid index. node() gives null for
    // that, so the check on node ends the recursion there.
    connect(tree.model(), &QAbstractItemModel::rowsRemoved, this, [&](const QModelIndex &parent) {
        TreeNode *node = tree.model()->node(parent);
        if (node && node->childCount() == 0)
            delete node;
    });

    removal(tree);
    // Delivers pending deleteLater() calls now, as no event loop would get to them before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(group.isNull());
    QCOMPARE(tree.describe(), QStringLiteral("B"));
}

// The slots in the test below answer these edits. The node inserted into A is re-parented to the
// end of the root, and the caller then names it x through the pointer it got back. Moving A to the
// end (-1) gives B A(A1), and the slot's moveNode(1, 0) brings A back to the front.
void tst_SlotEdits::doneSlotsEditTheTree_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");

    // Each edit's done signal makes the slot edit once more.
    QTest::newRow("rowsInserted") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A"))->insertNodes(0, 1).constFirst()->setDisplayData(QStringLiteral("x"));
    }) << "A(A1) B x";
    QTest::newRow("rowsRemoved") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A"))->removeNode(tree.node(QStringLiteral("A1")));
    }) << "B";
    QTest::newRow("rowsMoved") << Edit([](WatchedTreeModel &tree) {
        tree.root()->moveNode(0, -1);
    }) << "A(A1) B";
}

void tst_SlotEdits::doneSlotsEditTheTree()
{
    QFETCH(Edit, edit);
    QFETCH(QString, expected);

    WatchedTreeModel tree(QStringLiteral("A(A1) B"));
    // Shared by the three slots and set before the nested edit starts, so the signals of that edit
    // find it true and do not edit again. Without it the rowsMoved slot would keep answering its
    // own moves.
    bool edited = false;
    connect(tree.model(), &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &parent, int row) {
        if (!std::exchange(edited, true))
            tree.model()->node(tree.model()->index(row, 0, parent))->setParentNode(tree.root());
    });
    connect(tree.model(), &QAbstractItemModel::rowsRemoved, this, [&](const QModelIndex &parent) {
        if (!std::exchange(edited, true))
            delete tree.model()->node(parent);
    });
    connect(tree.model(), &QAbstractItemModel::rowsMoved, this, [&] {
        if (!std::exchange(edited, true))
            QVERIFY(tree.root()->moveNode(1, 0));
    });

    edit(tree);
    // The rowsMoved row expects the tree it started with, so the outline alone could not tell a
    // slot that undid the move from an edit that did nothing.
    QVERIFY(edited);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(tree.describe(), expected);
}

// The test allows one about-to signal per row, so re-parenting A1 within the model has to be
// announced once, not as a removal and then an insertion.
void tst_SlotEdits::editsFromAboutToSlotsAreRefused_data()
{
    QTest::addColumn<Edit>("trigger");
    QTest::addColumn<QString>("expected");

    QTest::newRow("insert") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("B"))->insertNodes(0, 1).constFirst()->setDisplayData(QStringLiteral("new"));
    }) << "A(A1 A2) B(new) C";
    QTest::newRow("remove") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A"))->removeNode(tree.node(QStringLiteral("A2")));
    }) << "A(A1) B C";
    QTest::newRow("move") << Edit([](WatchedTreeModel &tree) {
        tree.root()->moveNode(2, 0);
    }) << "C A(A1 A2) B";
    QTest::newRow("re-parent") << Edit([](WatchedTreeModel &tree) {
        tree.node(QStringLiteral("A1"))->setParentNode(tree.node(QStringLiteral("C")));
    }) << "A(A2) B C(A1)";
}

// Every kind of structural request from a slot of every about-to signal is
// refused and changes nothing; the first edit goes through whole.
void tst_SlotEdits::editsFromAboutToSlotsAreRefused()
{
    QFETCH(Edit, trigger);
    QFETCH(QString, expected);

    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B C"));
    TreeNode detached;
    int attempts = 0;
    // Makes five structural requests, each after its own ignoreMessage(), because one such call
    // accounts for one message. A request that is dropped without a warning therefore fails the
    // test too.
    auto meddle = [&] {
        ++attempts;
        TreeNode *a = tree.node(QStringLiteral("A"));
        QTest::ignoreMessage(QtWarningMsg, refusedWhileAnnouncing);
        tree.node(QStringLiteral("C"))->insertNode(&detached, 0);
        QTest::ignoreMessage(QtWarningMsg, refusedWhileAnnouncing);
        a->removeNodes(0, 1);
        QTest::ignoreMessage(QtWarningMsg, refusedWhileAnnouncing);
        QVERIFY(!a->moveNode(0, 2));
        QTest::ignoreMessage(QtWarningMsg, refusedWhileAnnouncing);
        a->setParentNode(nullptr);
        QTest::ignoreMessage(QtWarningMsg, refusedWhileAnnouncing);
        // The expected warning is the node's, so a request through the model must meet the same
        // refusal and report it as false.
        QVERIFY(!tree.model()->insertRows(0, 1, a->modelIndex()));
        // Values are no structure: they may change.
        tree.node(QStringLiteral("B"))->setToolTipData(QStringLiteral("seen"));
    };
    connect(tree.model(), &QAbstractItemModel::rowsAboutToBeInserted, this, meddle);
    connect(tree.model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, meddle);
    connect(tree.model(), &QAbstractItemModel::rowsAboutToBeMoved, this, meddle);

    trigger(tree);
    // One means that the edit announced itself once and that none of the refused requests sent an
    // about-to signal of its own, which would have run the slot again.
    QCOMPARE(attempts, 1);
    QCOMPARE(tree.describe(), expected);
    QCOMPARE(detached.parentNode(), nullptr);
    QCOMPARE(tree.node(QStringLiteral("B"))->toolTipData(), QVariant(QStringLiteral("seen")));
}

// The edits start from A(A1 A2) B C D. Once the victim is gone, the rows and counts they were
// called with may no longer fit.
void tst_SlotEdits::aboutToSlotDeletesMovedNode_data()
{
    QTest::addColumn<RawEdit>("edit");
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QString>("expected");

    QTest::newRow("removed block") << RawEdit([](TreeNode *root, const QHash<QString, TreeNode *> &) {
        root->removeNodes(1, 2);
    }) << "B" << "A(A1 A2) D";
    QTest::newRow("moved block") << RawEdit([](TreeNode *root, const QHash<QString, TreeNode *> &n) {
        root->moveNodes(1, 2, n.value(QStringLiteral("A")), 0);
    }) << "C" << "A(B A1 A2) D";
    // Destination 4 is one past the last of four rows. With B gone three rows remain, and A still
    // has to end up last.
    QTest::newRow("moved down") << RawEdit([](TreeNode *root, const QHash<QString, TreeNode *> &) {
        root->moveNode(0, 4);
    }) << "B" << "C D A(A1 A2)";
    QTest::newRow("inserted node") << RawEdit([](TreeNode *, const QHash<QString, TreeNode *> &n) {
        n.value(QStringLiteral("A"))->insertNodes({n.value(QStringLiteral("x")), n.value(QStringLiteral("y"))}, 1);
    }) << "x" << "A(A1 y A2) B C D";
    // Destroying A shifts C from row 2 to row 1. Removing by the old number would take D; the
    // expected B D shows that C went.
    QTest::newRow("sibling before the block") << RawEdit([](TreeNode *root, const QHash<QString, TreeNode *> &) {
        root->removeNodes(2, 1);
    }) << "A" << "B D";
    QTest::newRow("into another model") << RawEdit([](TreeNode *root, const QHash<QString, TreeNode *> &n) {
        root->moveNodes(1, 2, n.value(QStringLiteral("other")), -1);
    }) << "B" << "A(A1 A2) D";
}

// A node destroyed during an announcement leaves its list without one; the
// edit goes on with what is left. Views are not told (Qt forbids changing a
// model from these slots), so no model tester watches these models.
void tst_SlotEdits::aboutToSlotDeletesMovedNode()
{
    QFETCH(RawEdit, edit);
    QFETCH(QString, victim);
    QFETCH(QString, expected);

    TreeModel model;
    TreeModel otherModel;
    auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("A(A1 A2) B C D"));
    TreeNode loose;
    nodes.insert(TreeBuilder::build(&loose, QStringLiteral("x y")));
    nodes.insert(TreeBuilder::build(otherModel.rootNode(), QStringLiteral("other")));
    loose.clear();
    QPointer<TreeNode> doomed = nodes.value(victim);
    bool struck = false;
    // The flag limits this to the first about-to signal, whichever model sends it. The QPointer
    // alone would not do, as it turns null only in QObject's destructor, after the node's own
    // destructor has run.
    auto strike = [&] {
        if (!std::exchange(struck, true))
            delete doomed.data();
    };
    for (TreeModel *watched : {&model, &otherModel}) {
        connect(watched, &QAbstractItemModel::rowsAboutToBeInserted, this, strike);
        connect(watched, &QAbstractItemModel::rowsAboutToBeRemoved, this, strike);
        connect(watched, &QAbstractItemModel::rowsAboutToBeMoved, this, strike);
    }

    edit(model.rootNode(), nodes);
    QVERIFY(doomed.isNull());
    QCOMPARE(TreeBuilder::describe(model.rootNode()), expected);
}

// The parent of the rows in flight goes: its children are let go, and the
// edit announces its end without touching it. (Not for an insert: Qt's
// beginInsertRows() itself reads the parent's row count after the signal.)
void tst_SlotEdits::aboutToSlotDeletesTheParent()
{
    TreeModel model;
    auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("A(A1 A2) B"));
    QPointer<TreeNode> parent = nodes.value(QStringLiteral("A"));
    // Lives on the stack and becomes A's row 2, outside the removed rows 0 and 1. Destroying A
    // must detach it and not delete it.
    TreeNode outsider;
    parent->insertNode(&outsider, -1);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [&] { delete parent.data(); });
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    parent->removeNodes(0, 2);
    QVERIFY(parent.isNull());
    // One end signal for the one begin, as Qt needs the two paired. The disappearance of A itself
    // adds no second one.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(outsider.parentNode(), nullptr);
    QCOMPARE(TreeBuilder::describe(model.rootNode()), QStringLiteral("B"));
}

// Qt's own bookkeeping cannot survive the model's deletion from an about-to
// slot; from a done slot the edit no longer touches the model.
void tst_SlotEdits::doneSlotDeletesTheModel()
{
    auto *model = new TreeModel;
    TreeBuilder::build(model->rootNode(), QStringLiteral("A B"));
    TreeNode survivor;
    // Third top-level row, not part of the removal, and on the stack: the dying model has to
    // release it without deleting it.
    model->rootNode()->insertNode(&survivor, -1);
    QPointer<TreeModel> watched = model;
    connect(model, &QAbstractItemModel::rowsRemoved, this, [&] { delete watched.data(); });

    // The root node goes with its model, so it is destroyed while its own removeNodes() is still
    // running; nothing after the signal may use either.
    model->rootNode()->removeNodes(0, 2);
    QVERIFY(watched.isNull());
    QCOMPARE(survivor.parentNode(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using DestinationEdit = std::function<void(TreeNode *destination)>;

// Combines five edits with two kinds of destination. The destination holds D1 D2 and A1 is bound
// for row 1, between them. When D2 moves to the front, A1 stays behind D1: D2 D1 A1. When D1 moves
// to the end, A1 stays before D2: A1 D2 D1. With X inserted at row 0, a fixed row 1 would put A1
// before D1, but X D1 A1 D2 is expected.
void tst_SlotEdits::moveOutSlotEditsTheDestination_data()
{
    QTest::addColumn<bool>("destinationInModel");
    QTest::addColumn<DestinationEdit>("edit");
    QTest::addColumn<QString>("expected");
    const struct {
        const char *name;
        DestinationEdit edit;
        const char *expected;
    } edits[] = {
        {"deletes the row above", [](TreeNode *destination) { delete destination->childNode(0); }, "A1 D2"},
        {"detaches the row above", [](TreeNode *destination) { destination->childNode(0)->setParentNode(nullptr); },
         "A1 D2"},
        {"inserts a row above",
         [](TreeNode *destination) {
             auto *inserted = new TreeNode(destination);
             inserted->setDisplayData(QStringLiteral("X"));
             destination->insertNode(inserted, 0);
         },
         "X D1 A1 D2"},
        {"moves the following row to the front", [](TreeNode *destination) { destination->moveNode(1, 0); },
         "D2 D1 A1"},
        {"moves the row above to the end", [](TreeNode *destination) { destination->moveNode(0, -1); },
         "A1 D2 D1"},
    };
    for (const auto &edit : edits) {
        for (bool inModel : {false, true}) {
            QTest::addRow("%s, %s", edit.name, inModel ? "destination in another model" : "detached destination")
                << inModel << edit.edit << QString::fromLatin1(edit.expected);
        }
    }
}

// A move out of a model is announced as a removal first. A slot of it that
// changes the destination's list around the destination row leaves the moved
// node where the caller put it among the nodes that stay: after the node that
// preceded that row, before the node that followed it.
void tst_SlotEdits::moveOutSlotEditsTheDestination()
{
    QFETCH(bool, destinationInModel);
    QFETCH(DestinationEdit, edit);
    QFETCH(QString, expected);
    WatchedTreeModel source(QStringLiteral("A(A1)"));
    WatchedTreeModel other(QStringLiteral("D"));
    TreeNode detached;
    TreeNode *destination = destinationInModel ? other.node(QStringLiteral("D")) : &detached;
    TreeBuilder::build(destination, QStringLiteral("D1 D2"));
    // Runs between the two halves of the move: A1 has left A and is not yet in the destination, so
    // rows 0 and 1 are still D1 and D2 for the edit.
    connect(source.model(), &QAbstractItemModel::rowsRemoved, this, [&] { edit(destination); });

    QVERIFY(source.node(QStringLiteral("A"))->moveNodes(0, 1, destination, 1));
    QCOMPARE(TreeBuilder::describe(destination), expected);
    QCOMPARE(source.describe(), QStringLiteral("A"));
    // Seen from the other model's root, the same rows must appear nested under D.
    if (destinationInModel)
        QCOMPARE(other.describe(), QStringLiteral("D(%1)").arg(expected));
}

QTEST_GUILESS_MAIN(tst_SlotEdits)
#include "tst_slotedits.moc"
