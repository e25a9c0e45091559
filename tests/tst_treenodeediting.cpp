// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Editing a node's child list: insert, take out, move and re-parent, each
// checked for the resulting tree and the exact row notifications, on a tree
// under a model and on the same tree hanging under no model.

#include "watchedtreemodel.h"

#include <treenode_p.h>

#include <QtCore/qeventloop.h>
#include <QtCore/qpointer.h>
#include <QtCore/qtimer.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

#include <functional>

using Pl::TreeModel;
using Pl::TreeNode;

using Nodes = QHash<QString, TreeNode *>;
// An edit gets the tree's nodes by name and the node that holds the top
// level; it answers the operation's result (or nothing).
using Edit = std::function<QVariant(Nodes &, TreeNode *)>;
// Lets an Edit be held in a QVariant, which the test table needs for its columns. The macro
// specialises a template of Qt and so has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(Edit)

namespace {

// The owner is the QObject parent and nothing more: the new node stands in no child list until an
// edit puts it there. With an owner, a node whose insertion is refused is still deleted along with
// the tree. The name is added to the caller's hash, so later steps can find the node.
TreeNode *make(Nodes &nodes, TreeNode *owner, const QString &name)
{
    auto *node = new TreeNode(owner);
    node->setDisplayData(name);
    nodes.insert(name, node);
    return node;
}

QList<TreeNode *> pick(const Nodes &nodes, const QStringList &names)
{
    QList<TreeNode *> picked;
    for (const QString &name : names)
        picked.append(nodes.value(name));
    return picked;
}

// Rows 0 to 4 in order; the move tests give their row numbers against this list and expect it back
// when a move is refused or changes nothing.
const QString five = QStringLiteral("Alpha Bravo Charlie Delta Echo");
const QString twoParents = QStringLiteral("P(Alpha Bravo Charlie) Q(Kilo Lima)");

} // namespace

class tst_TreeNodeEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edits_data();
    void edits();
    void createdNodesBelongToTheReceiver();
    void detachingKeepsNodesAlive();
    void removedNodesAreDeletedLater();
    void removedNodesDieWithDeleteLater_data();
    void removedNodesDieWithDeleteLater();
    void movesAgreeAcrossEntryPoints_data();
    void movesAgreeAcrossEntryPoints();
    void movesBetweenModels_data();
    void movesBetweenModels();
    void everyNodeKnowsItsModel_data();
    void everyNodeKnowsItsModel();
    void childListCopiesStayAsTaken();

private:
    // Plain functions and not slots, so Qt Test does not run them as tests; edits_data() calls
    // them after it has set up the columns.
    void addInsertRows();
    void addTakeOutRows();
    void addMoveRows();
    void addReparentRows();
};

// The columns have to exist before the first row is added, and the rows in the four helpers stream
// their values in exactly this order. There are two result columns because a move that changes
// nothing answers false under a model and true without one.
void tst_TreeNodeEditing::edits_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QVariant>("attachedResult");
    QTest::addColumn<QVariant>("detachedResult");
    QTest::addColumn<QString>("expected");
    // Compared in the attached run only, as a tree without a model has nobody to notify.
    QTest::addColumn<QStringList>("notifications");

    addInsertRows();
    addTakeOutRows();
    addMoveRows();
    addReparentRows();
}

void tst_TreeNodeEditing::addInsertRows()
{
    const QString two = QStringLiteral("Alpha Bravo");
    // The node is made inside the edit, not captured by it: edits() calls the same edit on two
    // separate trees, and each needs a new node of its own.
    const auto insertAt = [](qsizetype index) {
        return Edit([index](Nodes &n, TreeNode *top) {
            top->insertNode(make(n, top, QStringLiteral("x")), index);
            return QVariant();
        });
    };
    QTest::newRow("insert at front") << two << insertAt(0) << QVariant() << QVariant()
                                     << "x Alpha Bravo" << QStringList{"insert root 0..0"};
    // With two children, the row right behind the last (2), a negative row and one far past the
    // end all append. The notification carries the resolved row 2, not the number passed in.
    for (qsizetype index : {-1, 2, 100}) {
        QTest::addRow("insert at %lld appends", qlonglong(index))
            << two << insertAt(index) << QVariant() << QVariant() << "Alpha Bravo x"
            << QStringList{"insert root 2..2"};
    }
    // Three nodes go in with one notification for rows 1 to 3, not with three of one row each.
    QTest::newRow("insert list as one block")
        << two << Edit([](Nodes &n, TreeNode *top) {
               top->insertNodes({make(n, top, "x"), make(n, top, "y"), make(n, top, "z")}, 1);
               return QVariant();
           })
        << QVariant() << QVariant() << "Alpha x y z Bravo" << QStringList{"insert root 1..3"};
    QTest::newRow("insert into nested node")
        << "A(A1)" << Edit([](Nodes &n, TreeNode *top) {
               n.value("A")->insertNode(make(n, top, "x"), 0);
               return QVariant();
           })
        << QVariant() << QVariant() << "A(x A1)" << QStringList{"insert A 0..0"};

    // For edits that must leave no trace: the starting tree is also the expected one, and no
    // notification may be sent.
    const auto refused = [&](const char *name, const QString &tree, Edit edit) {
        QTest::newRow(name) << tree << edit << QVariant() << QVariant() << tree << QStringList();
    };
    refused("insert empty list", two, [](Nodes &, TreeNode *top) {
        top->insertNodes(QList<TreeNode *>(), 0);
        return QVariant();
    });
    // The number of created nodes becomes the result only when it is not zero, so a node created
    // by mistake shows up as a wrong result even if it was not inserted.
    refused("create zero nodes", two, [](Nodes &, TreeNode *top) {
        const qsizetype made = top->insertNodes(0, 0).size() + top->insertNodes(0, -3).size();
        return made == 0 ? QVariant() : QVariant(made);
    });
    refused("insert null", two, [](Nodes &, TreeNode *top) {
        top->insertNode(nullptr, 0);
        return QVariant();
    });
    // Inserting does not move: A1 already has a parent node and would have to be taken out first.
    // The tree stays as it is instead of losing A1 from under A.
    refused("insert a node that stands in a list", "A(A1) B", [](Nodes &n, TreeNode *) {
        n.value("B")->insertNode(n.value("A1"), 0);
        return QVariant();
    });
    refused("insert a node into itself", "A(A1) B", [](Nodes &n, TreeNode *) {
        n.value("A1")->insertNode(n.value("A1"), 0);
        return QVariant();
    });
    // The first node could be inserted by itself, but the list is taken as a whole: one unfit
    // entry keeps the others out too, so no half-done insert is left behind.
    refused("insert list with one bad node", two, [](Nodes &n, TreeNode *top) {
        top->insertNodes({make(n, top, "x"), n.value("Alpha")}, 0);
        return QVariant();
    });
    // The node is free when the call starts, so a check against existing parents alone would let
    // it through; the list has to be checked against itself.
    refused("insert list naming a node twice", two, [](Nodes &n, TreeNode *top) {
        TreeNode *x = make(n, top, "x");
        top->insertNodes({x, x}, 0);
        return QVariant();
    });
    refused("insert list with null", two, [](Nodes &n, TreeNode *top) {
        top->insertNodes({make(n, top, "x"), nullptr}, 0);
        return QVariant();
    });
    // The second model belongs to the top node and goes away with it. A root node has no parent
    // node, just like a detached one, and must be refused all the same.
    refused("insert a model's root node", two, [](Nodes &, TreeNode *top) {
        auto *other = new TreeModel(top);
        top->insertNode(other->rootNode(), 0);
        return QVariant();
    });
}

// A detached subtree cannot take in its own top: that would close a cycle.
// (Under a model the top is the root node, refused by the row above.)
void tst_TreeNodeEditing::addTakeOutRows()
{
    QTest::newRow("remove node returns its row")
        << "Alpha Bravo Charlie" << Edit([](Nodes &n, TreeNode *top) {
               return QVariant(top->removeNode(n.value("Charlie")));
           })
        << QVariant(2) << QVariant(2) << "Alpha Bravo" << QStringList{"remove root 2..2"};
    // Each call answers -1, once for a grandchild and once for null, which adds up to -2. Only
    // direct children count.
    QTest::newRow("remove node that is no child")
        << "A(A1) B" << Edit([](Nodes &n, TreeNode *top) {
               return QVariant(top->removeNode(n.value("A1")) + top->removeNode(nullptr));
           })
        << QVariant(-2) << QVariant(-2) << "A(A1) B" << QStringList();

    // A negative count means everything from the index to the end: (1, -1) on four children takes
    // out rows 1 to 3.
    const auto removeNodes = [](qsizetype index, qsizetype count) {
        return Edit([index, count](Nodes &, TreeNode *top) {
            top->removeNodes(index, count);
            return QVariant();
        });
    };
    QTest::newRow("remove block") << "Alpha Bravo Charlie Delta" << removeNodes(1, 2) << QVariant() << QVariant()
                                  << "Alpha Delta" << QStringList{"remove root 1..2"};
    QTest::newRow("remove to the end with negative count")
        << "Alpha Bravo Charlie Delta" << removeNodes(1, -1) << QVariant() << QVariant() << "Alpha"
        << QStringList{"remove root 1..3"};
    QTest::newRow("remove all with negative count")
        << "Alpha Bravo" << removeNodes(0, -5) << QVariant() << QVariant() << ""
        << QStringList{"remove root 0..1"};
    QTest::newRow("remove nested") << "A(A1 A2 A3)" << Edit([](Nodes &n, TreeNode *) {
        n.value("A")->removeNodes(0, 2);
        return QVariant();
    }) << QVariant() << QVariant() << "A(A3)" << QStringList{"remove A 0..1"};
    struct OutOfRange
    {
        const char *name;
        qsizetype index;
        qsizetype count;
    };
    // A range that does not fit is refused whole and not cut down to what is there: (2, 2) on
    // three children leaves row 2 alone. With the largest qsizetype as count, index + count would
    // overflow, so the range has to be checked without forming that sum.
    for (const OutOfRange &range : {OutOfRange{"remove count 0", 1, 0}, OutOfRange{"remove past the end", 2, 2},
                                    OutOfRange{"remove negative index", -1, 1},
                                    OutOfRange{"remove index past the end", 3, -1},
                                    OutOfRange{"remove huge count", 1, std::numeric_limits<qsizetype>::max()}}) {
        QTest::newRow(range.name) << "Alpha Bravo Charlie" << removeNodes(range.index, range.count) << QVariant()
                                  << QVariant() << "Alpha Bravo Charlie" << QStringList();
    }
    // Clearing is reported as one block of rows, and clearing a node that has no children is not
    // reported at all.
    QTest::newRow("clear") << "Alpha Bravo Charlie" << Edit([](Nodes &, TreeNode *top) {
        top->clear();
        return QVariant();
    }) << QVariant() << QVariant() << "" << QStringList{"remove root 0..2"};
    QTest::newRow("clear without children") << "A" << Edit([](Nodes &n, TreeNode *) {
        n.value("A")->clear();
        return QVariant();
    }) << QVariant() << QVariant() << "A" << QStringList();
}

void tst_TreeNodeEditing::addMoveRows()
{
    // moveNode() takes the destination before the count, whereas moveNodes() takes the count
    // second; swapped numbers would still compile.
    const auto moveNode = [](qsizetype from, qsizetype to, qsizetype count) {
        return Edit([=](Nodes &, TreeNode *top) { return QVariant(top->moveNode(from, to, count)); });
    };
    // A move that changes the order answers true with and without a model, so one helper fills
    // both result columns.
    const auto moved = [&](const char *name, Edit edit, const QString &expected, const QString &signal) {
        QTest::newRow(name) << five << edit << QVariant(true) << QVariant(true) << expected << QStringList{signal};
    };
    moved("move up", moveNode(3, 0, 1), "Delta Alpha Bravo Charlie Echo", "move root 3..3 -> root 0");
    // Moving down, the destination counts rows before the move.
    moved("move down", moveNode(0, 3, 1), "Bravo Charlie Alpha Delta Echo", "move root 0..0 -> root 3");
    // Row 4 is Echo in the old numbering, so the block lands in front of Echo and ends up in rows
    // 2 and 3, not at row 4.
    moved("move block down", moveNode(0, 4, 2), "Charlie Delta Alpha Bravo Echo", "move root 0..1 -> root 4");
    moved("move block up", moveNode(3, 1, 2), "Alpha Delta Echo Bravo Charlie", "move root 3..4 -> root 1");
    moved("move to the end", moveNode(0, 5, 1), "Bravo Charlie Delta Echo Alpha", "move root 0..0 -> root 5");
    // A negative destination means the end. The notification has to carry the real row, 5, in the
    // old numbering, and the same goes for 99 in the next row.
    moved("move to -1", moveNode(1, -1, 2), "Alpha Delta Echo Bravo Charlie", "move root 1..2 -> root 5");
    moved("move past the end", moveNode(0, 99, 1), "Bravo Charlie Delta Echo Alpha", "move root 0..0 -> root 5");

    // Destinations inside or right after the block leave the order as it is:
    // a model refuses them, a detached tree has nothing to do.
    struct Unchanged
    {
        const char *name;
        qsizetype from;
        qsizetype to;
        qsizetype count;
    };
    // What these have in common is a destination from the first row of the block up to the one
    // right behind it. For "move last to the end", -1 stands for 5, which is the row right behind
    // row 4.
    for (const Unchanged &move : {Unchanged{"move onto itself", 2, 2, 1}, Unchanged{"move right behind itself", 2, 3, 1},
                                  Unchanged{"move block into itself", 1, 2, 2},
                                  Unchanged{"move last to the end", 4, -1, 1},
                                  Unchanged{"move tail to the end", 3, 5, 2}}) {
        QTest::newRow(move.name) << five << moveNode(move.from, move.to, move.count) << QVariant(false)
                                 << QVariant(true) << five << QStringList();
    }
    struct Refused
    {
        const char *name;
        qsizetype from;
        qsizetype count;
    };
    // These ranges are wrong in themselves, so both kinds of tree answer false, unlike the moves
    // above that merely change nothing. The huge count would again overflow if it were added to
    // the first row.
    for (const Refused &move : {Refused{"move count 0", 1, 0}, Refused{"move negative count", 1, -1},
                                Refused{"move negative from", -1, 1}, Refused{"move range past the end", 4, 2},
                                Refused{"move huge count", 1, std::numeric_limits<qsizetype>::max()}}) {
        QTest::newRow(move.name) << five << moveNode(move.from, 0, move.count) << QVariant(false) << QVariant(false)
                                 << five << QStringList();
    }

    // Nodes are named, not captured, because they differ between the two runs. A null destination
    // here stands for the top level; handing a real null parent to moveNodes() has a row of its
    // own below.
    const auto moveNodes = [](qsizetype from, qsizetype count, const char *destination, qsizetype to) {
        return Edit([=](Nodes &n, TreeNode *top) {
            return QVariant(n.value("P")->moveNodes(from, count, destination ? n.value(destination) : top, to));
        });
    };
    // The destination row counts in the new parent's list: 1 lies between Kilo and Lima. The move
    // is reported as one notification that names both parents.
    QTest::newRow("move to another parent")
        << twoParents << moveNodes(0, 2, "Q", 1) << QVariant(true) << QVariant(true) << "P(Charlie) Q(Kilo Alpha Bravo Lima)"
        << QStringList{"move P 0..1 -> Q 1"};
    QTest::newRow("move to the end of another parent")
        << twoParents << moveNodes(0, 2, "Q", -1) << QVariant(true) << QVariant(true) << "P(Charlie) Q(Kilo Lima Alpha Bravo)"
        << QStringList{"move P 0..1 -> Q 2"};
    QTest::newRow("move up to the top level")
        << twoParents << moveNodes(2, 1, nullptr, 0) << QVariant(true) << QVariant(true)
        << "Charlie P(Alpha Bravo) Q(Kilo Lima)" << QStringList{"move P 2..2 -> root 0"};
    QTest::newRow("move to a null parent")
        << twoParents << Edit([](Nodes &n, TreeNode *) { return QVariant(n.value("P")->moveNodes(0, 1, nullptr, 0)); })
        << QVariant(false) << QVariant(false) << twoParents << QStringList();
    // A11 lies inside the subtree being moved, so the move would cut the subtree off from the tree
    // and close a cycle. Under a model and without one it is refused before a notification goes
    // out.
    QTest::newRow("move a node below itself")
        << "A(A1(A11)) B" << Edit([](Nodes &n, TreeNode *top) { return QVariant(top->moveNodes(0, 1, n.value("A11"), 0)); })
        << QVariant(false) << QVariant(false) << "A(A1(A11)) B" << QStringList();
    QTest::newRow("move a node into itself")
        << "A(A1) B" << Edit([](Nodes &n, TreeNode *top) { return QVariant(top->moveNodes(0, 1, n.value("A"), 0)); })
        << QVariant(false) << QVariant(false) << "A(A1) B" << QStringList();
    // The counterpart to the refused rows: the destination is deep in the tree, but not below the
    // moved node B, so there is no cycle and the move goes through.
    QTest::newRow("move into a sibling's subtree")
        << "A(A1) B" << Edit([](Nodes &n, TreeNode *top) { return QVariant(top->moveNodes(1, 1, n.value("A1"), 0)); })
        << QVariant(true) << QVariant(true) << "A(A1(B))" << QStringList{"move root 1..1 -> A1 0"};
}

void tst_TreeNodeEditing::addReparentRows()
{
    const auto reparent = [](const char *node, const char *parent) {
        return Edit([=](Nodes &n, TreeNode *top) {
            // The name is compared as a QByteArray because comparing two char pointers would
            // compare addresses. "top" picks the node that holds the top level, which has no name
            // in the hash, and null asks for detaching.
            TreeNode *target = !parent ? nullptr : QByteArray(parent) == "top" ? top : n.value(parent);
            n.value(node)->setParentNode(target);
            return QVariant();
        });
    };
    // setParentNode() has no row argument, so the node is appended: Q has two children and Alpha
    // arrives at row 2. Within a model this is a move and not a remove followed by an insert.
    QTest::newRow("re-parent to another parent")
        << twoParents << reparent("Alpha", "Q") << QVariant() << QVariant() << "P(Bravo Charlie) Q(Kilo Lima Alpha)"
        << QStringList{"move P 0..0 -> Q 2"};
    // Naming the present parent again still moves the node to the end. The destination 3 is
    // counted before the move, when P has three children.
    QTest::newRow("re-parent to the same parent moves to the end")
        << twoParents << reparent("Alpha", "P") << QVariant() << QVariant() << "P(Bravo Charlie Alpha) Q(Kilo Lima)"
        << QStringList{"move P 0..0 -> P 3"};
    // Charlie already stands at the end, so there is nothing to do and nothing is announced.
    QTest::newRow("re-parent the last child to its parent")
        << twoParents << reparent("Charlie", "P") << QVariant() << QVariant() << twoParents << QStringList();
    QTest::newRow("re-parent to null detaches")
        << twoParents << reparent("Kilo", nullptr) << QVariant() << QVariant() << "P(Alpha Bravo Charlie) Q(Lima)"
        << QStringList{"remove Q 0..0"};
    // Coming from nowhere, the node has no old row to name, so the model reports an insert and not
    // a move.
    QTest::newRow("re-parent a detached node")
        << "A" << Edit([](Nodes &n, TreeNode *top) {
               make(n, top, "x")->setParentNode(n.value("A"));
               return QVariant();
           })
        << QVariant() << QVariant() << "A(x)" << QStringList{"insert A 0..0"};
    QTest::newRow("re-parent under own child")
        << "A(A1(A11))" << reparent("A", "A11") << QVariant() << QVariant() << "A(A1(A11))" << QStringList();
    QTest::newRow("re-parent under itself")
        << "A(A1)" << reparent("A1", "A1") << QVariant() << QVariant() << "A(A1)" << QStringList();
    // x holds y, and the attempt to put x under y must leave both as they were. The result is
    // worked out at the end, after x has gone into the tree; the one insert notification for x
    // covers y as well.
    QTest::newRow("re-parent detached top under its descendant")
        << "A" << Edit([](Nodes &n, TreeNode *top) {
               TreeNode *x = make(n, top, "x");
               TreeNode *y = make(n, top, "y");
               x->insertNode(y, 0);
               x->setParentNode(y);
               n.value("A")->insertNode(x, 0);
               return QVariant(x->parentNode() == n.value("A") && y->parentNode() == x);
           })
        << QVariant(true) << QVariant(true) << "A(x(y))" << QStringList{"insert A 0..0"};
    QTest::newRow("re-parent null to null")
        << "A" << Edit([](Nodes &n, TreeNode *top) {
               make(n, top, "x")->setParentNode(nullptr);
               return QVariant();
           })
        << QVariant() << QVariant() << "A" << QStringList();
}

// Runs one table row on two trees built from the same text. The edit changes its tree, so the
// second run starts from a new one.
void tst_TreeNodeEditing::edits()
{
    QFETCH(QString, tree);
    QFETCH(Edit, edit);
    QFETCH(QVariant, attachedResult);
    QFETCH(QVariant, detachedResult);
    QFETCH(QString, expected);
    QFETCH(QStringList, notifications);

    {
        WatchedTreeModel attached(tree);
        // The result is checked first, then the tree, then the notifications; takeSignals() hands
        // over what has been recorded since the tree was built.
        QCOMPARE(edit(attached.nodes(), attached.root()), attachedResult);
        QCOMPARE(attached.describe(), expected);
        QCOMPARE(TreeBuilder::describe(attached.root()), expected);
        QCOMPARE(attached.takeSignals(), notifications);
    }
    {
        // Without a model, a plain node plays the part of the root. The hash is not const because
        // edits add the nodes they make to it.
        TreeNode top;
        Nodes nodes = TreeBuilder::build(&top, tree);
        QCOMPARE(edit(nodes, &top), detachedResult);
        QCOMPARE(TreeBuilder::describe(&top), expected);
    }
}

// insertNodes() with a count creates the nodes itself and returns them in row order. The receiver
// becomes parent node and QObject parent at once, and the nodes start without any stored role.
void tst_TreeNodeEditing::createdNodesBelongToTheReceiver()
{
    WatchedTreeModel tree(QStringLiteral("A B"));
    TreeNode *a = tree.node(QStringLiteral("A"));
    const QList<TreeNode *> made = a->insertNodes(0, 3);
    QCOMPARE(made.size(), 3);
    QCOMPARE(a->childNodes(), made);
    QCOMPARE(tree.takeSignals(), QStringList{"insert A 0..2"});
    for (TreeNode *node : made) {
        QCOMPARE(node->parentNode(), a);
        QCOMPARE(node->parent(), a);
        QCOMPARE(node->d_func()->roleData().size(), 0);
    }

    // Moved away, a made node keeps its owner and dies with it.
    QPointer<TreeNode> moved = made.at(1);
    // Moving changes the parent node but not the QObject parent: the node now stands under B and
    // still belongs to A.
    QVERIFY(a->moveNodes(1, 1, tree.node(QStringLiteral("B")), 0));
    QCOMPARE(moved->parent(), a);
    // Deleting A also deletes the moved node, which must leave the child list of B on its way out,
    // or B would keep a dangling pointer. The description of the tree shows B without children.
    delete a;
    QVERIFY(moved.isNull());
    QCOMPARE(tree.describe(), QStringLiteral("B"));
}

// Three ways out of the tree that do not delete: removeNode() for A, setParentNode(nullptr) for B
// and clear() for what is left, C.
void tst_TreeNodeEditing::detachingKeepsNodesAlive()
{
    WatchedTreeModel tree(QStringLiteral("A(A1) B C"));
    QPointer<TreeNode> a = tree.node(QStringLiteral("A"));
    QPointer<TreeNode> b = tree.node(QStringLiteral("B"));
    QPointer<TreeNode> c = tree.node(QStringLiteral("C"));
    tree.root()->removeNode(a);
    b->setParentNode(nullptr);
    tree.root()->clear();
    // Carries out pending deleteLater() calls at once, so a node that had been scheduled for
    // deletion would be gone by the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a && b && c);
    QCOMPARE(TreeBuilder::describe(a), QStringLiteral("A1"));
    for (TreeNode *node : {a.data(), b.data(), c.data()}) {
        QCOMPARE(node->parentNode(), nullptr);
        QCOMPARE(node->model(), nullptr);
        QVERIFY(!node->modelIndex().isValid());
    }
    // A detached node can be put back anywhere.
    tree.node(QStringLiteral("A1"))->setParentNode(nullptr);
    // A1 was taken out of A just before, so A comes back without children. The nodes go in in the
    // order of the list given, not in their former order.
    tree.root()->insertNodes({c, a}, 0);
    QCOMPARE(tree.describe(), QStringLiteral("C A"));
}

// In contrast to removeNode() and clear(), removeNodes() gives up the nodes it takes out. They
// leave the tree right away, with no parent node, but stay alive until the deferred deletion runs,
// and Alpha takes A1 along.
void tst_TreeNodeEditing::removedNodesAreDeletedLater()
{
    WatchedTreeModel tree(QStringLiteral("Alpha(A1) Bravo Charlie"));
    QPointer<TreeNode> alpha = tree.node(QStringLiteral("Alpha"));
    QPointer<TreeNode> a1 = tree.node(QStringLiteral("A1"));
    QPointer<TreeNode> bravo = tree.node(QStringLiteral("Bravo"));
    tree.root()->removeNodes(0, 2);
    QVERIFY(alpha && bravo);
    QCOMPARE(alpha->parentNode(), nullptr);
    QCOMPARE(bravo->parentNode(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alpha.isNull());
    QVERIFY(bravo.isNull());
    QVERIFY(a1.isNull());
    QCOMPARE(tree.describe(), QStringLiteral("Charlie"));
}

// The nodes one removal takes out share one deferred deletion; a caller must
// not be able to tell: each node dies exactly when an object given
// deleteLater() at the same moment dies, emitting destroyed(), taking its
// QObject children with it, and clearing the QPointers on it.
void tst_TreeNodeEditing::removedNodesDieWithDeleteLater_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one node") << 1;
    QTest::newRow("a block") << 3;
}

void tst_TreeNodeEditing::removedNodesDieWithDeleteLater()
{
    QFETCH(int, count);
    WatchedTreeModel tree(QStringLiteral("A(A1) B C D"));
    QList<QPointer<TreeNode>> taken;
    int destroyed = 0;
    // mid() returns a list of its own, so the loop does not depend on the child list that is
    // edited later.
    for (TreeNode *node : tree.root()->childNodes().mid(0, count)) {
        taken.append(node);
        // Counts destroyed() signals, which shows a node that dies without its signal as well as
        // one that sends it twice.
        connect(node, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
    }
    QPointer<TreeNode> a1 = tree.node(QStringLiteral("A1"));
    // A node that some other hand deletes first must not be deleted twice.
    QPointer<TreeNode> deletedFirst;
    // In the block of three this is B. It leaves the list that sameFate() looks at, since it dies
    // early, and the timer deletes it once events are processed, while the shared deletion is
    // still pending.
    if (count > 1) {
        deletedFirst = taken.takeAt(1);
        QTimer::singleShot(0, deletedFirst.data(), [deletedFirst] { delete deletedFirst.data(); });
    }

    // A plain object deleted by deleteLater() right after the removal serves as the yardstick, so
    // that the test need not spell out when Qt carries out such a deletion.
    QPointer<QObject> witness = new QObject;
    tree.root()->removeNodes(0, count);
    witness->deleteLater();
    // True when the remaining nodes and A1, which lives and dies with A, are all gone or all alive
    // together with the witness.
    const auto sameFate = [&] {
        for (const QPointer<TreeNode> &node : taken) {
            if (node.isNull() != witness.isNull())
                return false;
        }
        return a1.isNull() == witness.isNull();
    };

    // Fires the timer, which deletes B, but leaves the deferred deletions waiting, as the witness
    // shows. So far one destroyed() signal is expected in the block case and none for the single
    // node.
    QCoreApplication::processEvents();
    QVERIFY(!witness.isNull());
    QVERIFY(deletedFirst.isNull());
    QVERIFY(sameFate());
    QCOMPARE(destroyed, count > 1 ? 1 : 0);
    // A nested event loop may or may not carry out the deletion, and the test leaves that open: it
    // asks only that the nodes and the witness fare alike. The timer is set before exec(), so the
    // loop ends by itself.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(sameFate());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(witness.isNull());
    QVERIFY(sameFate());
    // B was counted when the timer deleted it and must not be counted again, so the total equals
    // the number of nodes taken out.
    QCOMPARE(destroyed, count);
    QCOMPARE(tree.describe(), count > 1 ? QStringLiteral("D") : QStringLiteral("B C D"));
}

void tst_TreeNodeEditing::movesAgreeAcrossEntryPoints_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");

    QTest::newRow("up") << 3 << 1 << 0 << "Delta Alpha Bravo Charlie Echo";
    QTest::newRow("down") << 0 << 1 << 3 << "Bravo Charlie Alpha Delta Echo";
    QTest::newRow("block down") << 1 << 2 << 5 << "Alpha Delta Echo Bravo Charlie";
    QTest::newRow("block up") << 2 << 3 << 0 << "Charlie Delta Echo Alpha Bravo";
    // The destination 3 is the row right behind the block 1..2, so this move changes nothing and
    // has to be refused through each entry point.
    QTest::newRow("unchanged") << 1 << 2 << 3 << "Alpha Bravo Charlie Delta Echo";
}

// moveRows from a view, moveNode and moveNodes take the same destination
// numbering, and persistent indexes follow their nodes.
void tst_TreeNodeEditing::movesAgreeAcrossEntryPoints()
{
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(int, to);
    QFETCH(QString, expected);
    // Taken from the expected text, so the table needs no column for it. These trees are under a
    // model, where a move that changes nothing answers false and sends no notification.
    const bool changes = expected != five;

    // Each entry point gets a tree of its own, as the move before has changed the old one.
    for (int entry = 0; entry < 3; ++entry) {
        // The five nodes hang under P and not at the top level, so moveRows() is given a valid
        // parent index.
        WatchedTreeModel tree(QStringLiteral("P(") + five + QLatin1Char(')'));
        TreeNode *p = tree.node(QStringLiteral("P"));
        QList<QPersistentModelIndex> persistent;
        for (TreeNode *child : p->childNodes())
            persistent.append(child->modelIndex());

        bool moved = false;
        if (entry == 0)
            moved = tree.model()->moveRows(p->modelIndex(), from, count, p->modelIndex(), to);
        else if (entry == 1)
            moved = p->moveNode(from, to, count);
        else
            moved = p->moveNodes(from, count, p, to);
        QCOMPARE(moved, changes);
        QCOMPARE(TreeBuilder::describe(p), expected);
        // Notifications name the last row, not the count: from 1 with count 2 to 5 reads "move P
        // 1..2 -> P 5".
        QCOMPARE(tree.takeSignals(),
                 changes ? QStringList{QStringLiteral("move P %1..%2 -> P %3").arg(from).arg(from + count - 1).arg(to)}
                         : QStringList());
        // Each persistent index has to lead to a node that stands in just the row the index
        // reports, including the nodes that were merely shifted by the move.
        for (const QPersistentModelIndex &index : std::as_const(persistent)) {
            TreeNode *node = tree.model()->node(index);
            QCOMPARE(index.row(), int(p->indexOf(node)));
            QCOMPARE(QModelIndex(index), node->modelIndex());
        }
    }
}

// A move notification can only describe rows of one model. Between two models the source therefore
// reports a remove and the destination an insert, and a side without a model reports nothing.
void tst_TreeNodeEditing::movesBetweenModels_data()
{
    QTest::addColumn<bool>("sourceAttached");
    QTest::addColumn<bool>("destinationAttached");
    QTest::addColumn<QStringList>("sourceSignals");
    QTest::addColumn<QStringList>("destinationSignals");

    QTest::newRow("model to model") << true << true << QStringList{"remove P 0..1"} << QStringList{"insert Q 1..2"};
    QTest::newRow("model to detached") << true << false << QStringList{"remove P 0..1"} << QStringList();
    QTest::newRow("detached to model") << false << true << QStringList() << QStringList{"insert Q 1..2"};
    QTest::newRow("detached to detached") << false << false << QStringList() << QStringList();
}

// Each model hears what happens to its own rows, and persistent indexes on
// the moved nodes in the source model are let go.
void tst_TreeNodeEditing::movesBetweenModels()
{
    QFETCH(bool, sourceAttached);
    QFETCH(bool, destinationAttached);
    QFETCH(QStringList, sourceSignals);
    QFETCH(QStringList, destinationSignals);

    WatchedTreeModel source;
    WatchedTreeModel destination;
    TreeNode sourceTop;
    TreeNode destinationTop;
    const Nodes left = TreeBuilder::build(sourceAttached ? source.root() : &sourceTop, QStringLiteral("P(Alpha Bravo Charlie)"));
    const Nodes right = TreeBuilder::build(destinationAttached ? destination.root() : &destinationTop, QStringLiteral("Q(Kilo Lima)"));
    // Building the trees under the models has sent insert notifications of its own; they are
    // dropped here so that only the move is compared.
    source.takeSignals();
    destination.takeSignals();
    TreeNode *alpha = left.value(QStringLiteral("Alpha"));
    // For a detached source both persistent indexes are invalid from the start, so Charlie's
    // validity at the end simply equals sourceAttached.
    const QPersistentModelIndex alphaIndex = alpha->modelIndex();
    const QPersistentModelIndex charlieIndex = left.value(QStringLiteral("Charlie"))->modelIndex();

    QVERIFY(left.value(QStringLiteral("P"))->moveNodes(0, 2, right.value(QStringLiteral("Q")), 1));

    QCOMPARE(TreeBuilder::describe(left.value(QStringLiteral("P"))), QStringLiteral("Charlie"));
    QCOMPARE(TreeBuilder::describe(right.value(QStringLiteral("Q"))), QStringLiteral("Kilo Alpha Bravo Lima"));
    QCOMPARE(source.takeSignals(), sourceSignals);
    QCOMPARE(destination.takeSignals(), destinationSignals);
    QCOMPARE(alpha->model(), destinationAttached ? destination.model() : nullptr);
    QVERIFY(!alphaIndex.isValid());
    QCOMPARE(charlieIndex.isValid(), sourceAttached);
    // Charlie stayed behind and its persistent index has followed it from row 2 to row 0, where
    // the two nodes in front of it used to be.
    if (sourceAttached)
        QCOMPARE(charlieIndex.row(), 0);
    if (destinationAttached)
        QCOMPARE(alpha->modelIndex(), destination.model()->index(1, 0, right.value(QStringLiteral("Q"))->modelIndex()));
}

// Each node keeps the model of its tree: a subtree that enters or leaves a
// model, however it gets there, must carry the new model to its deepest node,
// and every node's index must designate it in that model.
void tst_TreeNodeEditing::everyNodeKnowsItsModel_data()
{
    // The edit gets the nodes by name, with the two models' roots as
    // "first" and "second" and a detached tree "D(D1(D11 D12))"; expected
    // maps each node listed to the model it ends in ("-" for none).
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("expected");

    // The expected text is split at blanks into entries such as "A1:second". What the edit returns
    // is not compared; only where the nodes end up counts.
    const auto row = [](const char *name, Edit edit, const char *expected) {
        QTest::newRow(name) << edit << QString::fromLatin1(expected).split(QLatin1Char(' '));
    };
    row("detached tree inserted",
        [](Nodes &n, TreeNode *) { n["B"]->insertNode(n["D"], 0); return QVariant(); },
        "D:first D1:first D11:first D12:first A11:first");
    row("subtree taken out",
        [](Nodes &n, TreeNode *) { n["first"]->removeNode(n["A"]); return QVariant(); },
        "A:- A1:- A11:- B:first");
    row("subtree moved within the model",
        [](Nodes &n, TreeNode *) { return QVariant(n["first"]->moveNodes(0, 1, n["B"], -1)); },
        "A:first A1:first A11:first");
    // Only A1 and what hangs below it change sides; A keeps the first model. A11 is listed to show
    // that the new model also reaches the nodes below the moved one.
    row("subtree moved to the other model",
        [](Nodes &n, TreeNode *) { return QVariant(n["A"]->moveNodes(0, 1, n["X"], 0)); },
        "A:first A1:second A11:second X:second");
    row("subtree moved into a detached tree",
        [](Nodes &n, TreeNode *) { n["A1"]->setParentNode(n["D12"]); return QVariant(); },
        "A1:- A11:- D12:- A:first");
    // D enters the second model through X and goes straight on to the first, without being taken
    // out in between. X has to keep its own model.
    row("detached tree moved in from the other model",
        [](Nodes &n, TreeNode *) {
            n["X"]->insertNode(n["D"], 0);
            n["D"]->setParentNode(n["A11"]);
            return QVariant();
        },
        "D:first D1:first D12:first X:second");
    // setParent() changes who owns a node, not where it stands in the tree. D11 and D12 are given
    // to D first, so that deleting D1 does not delete them as QObject children; they survive and
    // must be left without a model. D1 is not among the expected entries, since its pointer in the
    // hash is dead by then.
    row("parent destroyed",
        [](Nodes &n, TreeNode *) {
            n["B"]->insertNode(n["D"], 0);
            TreeNode *d1 = n["D1"];
            d1->setParent(nullptr);
            n["D11"]->setParent(n["D"]);
            n["D12"]->setParent(n["D"]);
            delete d1;
            return QVariant();
        },
        "D:first D11:- D12:-");
}

void tst_TreeNodeEditing::everyNodeKnowsItsModel()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, expected);

    WatchedTreeModel first(QStringLiteral("A(A1(A11)) B"));
    WatchedTreeModel second(QStringLiteral("X"));
    TreeNode detached;
    // The nodes of all trees go into one hash, and inserting an existing name replaces its
    // pointer, so no name may occur in two of the trees.
    Nodes nodes = first.nodes();
    nodes.insert(second.nodes());
    nodes.insert(TreeBuilder::build(&detached, QStringLiteral("D1(D11 D12)")));
    // The detached top is an object on the stack and the text for the builder starts below it, so
    // it has to be entered under its name by hand.
    nodes.insert(QStringLiteral("D"), &detached);
    nodes.insert(QStringLiteral("first"), first.root());
    nodes.insert(QStringLiteral("second"), second.root());

    // There is no single top level here, hence the null; these edits look up their nodes by name.
    edit(nodes, nullptr);
    for (const QString &entry : std::as_const(expected)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        TreeNode *node = nodes.value(parts.at(0));
        // "first" and "second" name the two models, and other text, in practice "-", stands for no
        // model.
        TreeModel *model = parts.at(1) == QLatin1String("first") ? first.model()
            : parts.at(1) == QLatin1String("second")             ? second.model()
                                                                  : nullptr;
        QVERIFY2(node->model() == model, qPrintable(entry));
        const QModelIndex index = node->modelIndex();
        QCOMPARE(index.isValid(), model != nullptr);
        if (model) {
            QCOMPARE(index.model(), model);
            QCOMPARE(model->node(index), node);
            // For a top-level node the parent node is the root, whose index is invalid, and the
            // model has to answer an invalid parent too.
            QCOMPARE(model->parent(index), node->parentNode()->modelIndex());
        }
    }
    // The tree must not destroy the node it does not own.
    detached.setParentNode(nullptr);
}

// childNodes() hands out lists that share the node's list, as QList copies
// do: they cost no copy, two of them are one list (a range from the first
// one's begin to the second one's end is valid), and no later edit of the
// node's list shows in a list taken before it, nor an edit of a taken list
// in the node's.
void tst_TreeNodeEditing::childListCopiesStayAsTaken()
{
    TreeModel model;
    TreeNode *parent = model.rootNode()->insertNodes(0, 1).constFirst();
    const QList<TreeNode *> made = parent->insertNodes(0, 5);
    QCOMPARE(parent->childNodes(), made);
    // Equal addresses from two separate calls show that both lists share one block of data and no
    // copy was made.
    QCOMPARE(parent->childNodes().constData(), parent->childNodes().constData());
    const QList<TreeNode *> spanned(parent->childNodes().cbegin(), parent->childNodes().cend());
    QCOMPARE(spanned, made);

    // One edit of each kind, each after a copy was taken.
    const QList<std::function<void()>> edits = {
        [&] { parent->insertNode(new TreeNode(parent), 2); },
        [&] { parent->removeNode(parent->childNode(0)); },
        [&] { parent->moveNode(0, 3); },
        [&] { parent->insertNodes(parent->childCount(), 40); },
        [&] { parent->childNode(1)->setParentNode(model.rootNode()); },
        [&] { QVERIFY(model.rootNode()->moveNodes(1, 1, parent, 0)); },
        [&] { parent->removeNodes(3, 30); },
        [&] { parent->clear(); },
        [&] { parent->insertNodes(0, 3); },
    };
    // The edits build on each other and cannot be reordered. From five children the count goes to
    // 6, 5, 5, 45, 44, 45, 15, 0 and 3; the sixth edit takes back the node that the fifth has just
    // put at row 1 of the root.
    for (const std::function<void()> &edit : edits) {
        const QList<TreeNode *> taken = parent->childNodes();
        // Built from a range, this list has storage of its own. If an edit wrote into the data
        // shared with the taken list, that list would change and this one would not.
        const QList<TreeNode *> copied(taken.cbegin(), taken.cend());
        edit();
        QCOMPARE(taken, copied);
        // Collected row by row through childNode(), so the list from childNodes() is checked
        // against a second way of reading the children.
        QList<TreeNode *> now;
        for (qsizetype row = 0; row < parent->childCount(); ++row)
            now.append(parent->childNode(row));
        QCOMPARE(parent->childNodes(), now);
        for (qsizetype row = 0; row < now.size(); ++row)
            QCOMPARE(parent->indexOf(now.at(row)), row);

        // The opposite direction: the first write to the taken list has to give it its own data.
        // Both ends are written to because QList can keep spare room at either, and null would be
        // easy to spot among the children.
        QList<TreeNode *> changed = parent->childNodes();
        changed.prepend(nullptr);
        changed.append(nullptr);
        QCOMPARE(parent->childNodes(), now);
    }
}

// No GUI is needed, but the deferred deletions, timers and event loops used above need the
// QCoreApplication that this macro sets up.
QTEST_GUILESS_MAIN(tst_TreeNodeEditing)
#include "tst_treenodeediting.moc"
