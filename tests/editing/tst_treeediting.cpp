// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The editing module's structural edits and lookups from C++: each edit
// checked for its answer, the resulting tree and the exact row
// notifications, and the live counts of TreeInfo following every kind of
// change.

#include "watchedtreemodel.h"

#include <treeediting.h>
#include <treeinfo.h>

#include <QtCore/qpointer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

#include <functional>
#include <memory>
#include <vector>

using Pl::TreeEditing;
using Pl::TreeInfo;
using Pl::TreeModel;
using Pl::TreeNode;

using Edit = std::function<bool(WatchedTreeModel &, TreeNode *detached)>;
// Lets a std::function travel inside a QVariant, which is how the test data table stores a column
// and hands it back to QFETCH.
Q_DECLARE_METATYPE(Edit)

// A model and the nodes that the test itself keeps, without QObject parent;
// those outlive the model.
struct RemovalScene
{
    // Declared before the model on purpose: members are destroyed in reverse order, so the model
    // goes first and these nodes after it. Swapping the two would delete nodes that still stand in
    // a living model.
    std::vector<std::unique_ptr<TreeNode>> kept;
    WatchedTreeModel model{QStringLiteral("A(A1 A2) B C")};

    TreeNode *named(const QString &name) { return model.node(name); }
    // Gives the node its display name and enters it in the model's name table, so that later steps
    // find it through named() and the removal test watches it along with the nodes built from the
    // text.
    TreeNode *made(TreeNode *node, const QString &name)
    {
        node->setDisplayData(name);
        model.nodes().insert(name, node);
        return node;
    }
};
using SceneStep = std::function<void(RemovalScene &)>;
// Needed for the same reason as for Edit: scene steps are columns of a data table.
Q_DECLARE_METATYPE(SceneStep)

class tst_TreeEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edits_data();
    void edits();
    void editsOfADetachedTree();
    void removeDeletesLater();
    void removeSurvivesASlotThatDeletesTheNode();
    void insertSurvivesASlotThatDeletesTheNode_data();
    void insertSurvivesASlotThatDeletesTheNode();
    void removeDisposesOfTheWholeSubtree_data();
    void removeDisposesOfTheWholeSubtree();
    void removeLeavesNoStrayNodes_data();
    void removeLeavesNoStrayNodes();
    void lookups();
    void nodeAtThroughProxies();
    void descendantsInDisplayOrder();
    void infoFollowsEveryEntryPoint();
    void infoFollowsMovesBetweenModels();
    void infoOfADetachedTree();
    void infoOutlivesItsModel();
    void unobservedNodesGetNoInfo();
};

// The start of most tests here: A, B and C at the top level in rows 0 to 2, with A1 and A2 below
// A. The expected rows in the tables count from this.
static const QString tree = QStringLiteral("A(A1 A2) B C");

void tst_TreeEditing::edits_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<QString>("warning");

    // Looks a node up by name when the edit runs, since no model exists yet while the table is
    // filled. The edits capture it by value because they outlive this function.
    const auto n = [](WatchedTreeModel &m, const char *name) { return m.node(QLatin1String(name)); };
    QTest::newRow("insert at a row") << Edit([n](WatchedTreeModel &m, TreeNode *x) {
        return TreeEditing::insert(x, n(m, "A"), 0);
    }) << true << "A(X A1 A2) B C" << QStringList{"insert A 0..0"} << QString();
    // Without a row the node goes to the end. Rows 0 to 2 are taken at the top level, so X is
    // announced as 3..3.
    QTest::newRow("insert appends by default") << Edit([](WatchedTreeModel &m, TreeNode *x) {
        return TreeEditing::insert(x, m.model());
    }) << true << "A(A1 A2) B C X" << QStringList{"insert root 3..3"} << QString();
    QTest::newRow("insert refuses a node in a list") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::insert(n(m, "A1"), n(m, "B"));
    }) << false << tree << QStringList() << QStringLiteral("stands in a child list");
    // The root node comes from a second model that lives only inside the edit, so it has no place
    // in the tree under test.
    QTest::newRow("insert refuses a root node") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        TreeModel other;
        return TreeEditing::insert(other.rootNode(), n(m, "B"));
    }) << false << tree << QStringList() << QStringLiteral("root node");
    QTest::newRow("insert refuses null") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::insert(nullptr, n(m, "B"));
    }) << false << tree << QStringList() << QStringLiteral("null");
    QTest::newRow("detach") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::detach(n(m, "A1"));
    }) << true << "A(A2) B C" << QStringList{"remove A 0..0"} << QString();
    // Answers false without a warning: there is nothing to take out, which is not treated as
    // misuse. The same holds below for removing a root node.
    QTest::newRow("detach a detached node") << Edit([](WatchedTreeModel &, TreeNode *x) {
        return TreeEditing::detach(x);
    }) << false << tree << QStringList() << QString();
    QTest::newRow("remove") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::remove(n(m, "A2"));
    }) << true << "A(A1) B C" << QStringList{"remove A 1..1"} << QString();
    QTest::newRow("remove a root node") << Edit([](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::remove(m.root());
    }) << false << tree << QStringList() << QString();
    QTest::newRow("move to another parent") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "A1"), n(m, "B"), 0);
    }) << true << "A(A2) B(A1) C" << QStringList{"move A 0..0 -> B 0"} << QString();
    // The row given to move() is where the node ends up, while the notification counts the
    // destination as it was before the node left. A goes from row 0 to row 1, which is announced
    // as 2, the place in front of C.
    QTest::newRow("move down ends at the row") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "A"), m.model(), 1);
    }) << true << "B A(A1 A2) C" << QStringList{"move root 0..0 -> root 2"} << QString();
    // The end is announced as 3, one past the last old row, although A ends up in row 2.
    QTest::newRow("move to the end") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "A"), m.model());
    }) << true << "B C A(A1 A2)" << QStringList{"move root 0..0 -> root 3"} << QString();
    // Upwards the two ways of counting agree, because the node leaves from behind its destination:
    // row 0 is announced as 0.
    QTest::newRow("move up") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "C"), m.model(), 0);
    }) << true << "C A(A1 A2) B" << QStringList{"move root 2..2 -> root 0"} << QString();
    // Two attempts in one row: B already stands in row 1 and C is already last. The answer is
    // false only if both calls refuse, and the empty notification list shows that neither
    // announced anything.
    QTest::newRow("move to the same row") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "B"), m.model(), 1) || TreeEditing::move(n(m, "C"), m.model());
    }) << false << tree << QStringList() << QString();
    // Such a move would cut A and its children off into a ring, so it has to be refused before
    // anything is announced.
    QTest::newRow("move below itself") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "A"), n(m, "A1"));
    }) << false << tree << QStringList() << QStringLiteral("into themselves or below themselves");
    QTest::newRow("move into itself") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "A"), n(m, "A"));
    }) << false << tree << QStringList() << QStringLiteral("into themselves or below themselves");
    QTest::newRow("move to the top level") << Edit([n](WatchedTreeModel &m, TreeNode *) {
        return TreeEditing::move(n(m, "A2"), m.model(), 1);
    }) << true << "A(A1) A2 B C" << QStringList{"move A 1..1 -> root 1"} << QString();
    // A node that stands nowhere has no source row to announce, so the model reports a plain
    // insertion rather than a move.
    QTest::newRow("move a detached node inserts it") << Edit([n](WatchedTreeModel &m, TreeNode *x) {
        return TreeEditing::move(x, n(m, "C"));
    }) << true << "A(A1 A2) B C(X)" << QStringList{"insert C 0..0"} << QString();
}

void tst_TreeEditing::edits()
{
    QFETCH(Edit, edit);
    QFETCH(bool, answer);
    WatchedTreeModel model(tree);
    // The model is given as owner, so the node is freed with it in the rows where the edit refuses
    // or never uses it.
    auto *detached = new TreeNode(model.model());
    detached->setDisplayData(QStringLiteral("X"));
    QFETCH(QString, warning);
    // Also an assertion: a message that is announced here but never arrives fails the test. It has
    // to be set up before the edit runs.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // The edit runs here, and the next two checks read what it left behind: first the tree, then
    // the notifications recorded since the model was built.
    QCOMPARE(edit(model, detached), answer);
    QTEST(model.describe(), "result");
    QTEST(model.takeSignals(), "notifications");
}

// Without a model nothing refuses a move that changes nothing, so the module
// answers for itself there.
void tst_TreeEditing::editsOfADetachedTree()
{
    TreeNode top;
    const QHash<QString, TreeNode *> nodes = TreeBuilder::build(&top, QStringLiteral("A B C"));
    // The row is again the final one: A leaves row 0 and ends in row 1, behind B.
    QVERIFY(TreeEditing::move(nodes.value(QStringLiteral("A")), &top, 1));
    QCOMPARE(TreeBuilder::describe(&top), QStringLiteral("B A C"));
    // A stands in row 1 by now, so the very same call changes nothing and has to answer false.
    QVERIFY(!TreeEditing::move(nodes.value(QStringLiteral("A")), &top, 1));
    // Row -1 means the end, here for B, which the first move brought to row 0.
    QVERIFY(TreeEditing::move(nodes.value(QStringLiteral("B")), &top, -1));
    QCOMPARE(TreeBuilder::describe(&top), QStringLiteral("A C B"));
    QVERIFY(TreeEditing::move(nodes.value(QStringLiteral("C")), nodes.value(QStringLiteral("B")), 0));
    QCOMPARE(TreeBuilder::describe(&top), QStringLiteral("A B(C)"));
}

void tst_TreeEditing::removeDeletesLater()
{
    WatchedTreeModel model(tree);
    QPointer<TreeNode> a = model.node(QStringLiteral("A"));
    QPointer<TreeNode> a1 = model.node(QStringLiteral("A1"));
    QPointer<TreeNode> b = model.node(QStringLiteral("B"));
    // B is detached and A removed, to set the two against each other: a detached node stays alive
    // for the caller, a removed one is deleted with its subtree.
    QVERIFY(TreeEditing::detach(b));
    QVERIFY(TreeEditing::remove(a));
    // Still alive right after the call, because the deletion waits for the event loop. Code
    // further up the stack may go on using the pointer until then.
    QVERIFY(a);
    // Spins the event loop until the deferred deletion has run; A1 must be gone by then as well.
    QTRY_VERIFY(!a);
    QVERIFY(!a1);
    QVERIFY(b);
    QCOMPARE(model.describe(), QStringLiteral("C"));
    // Shows that the detached node is still fit for use after the deletion of its former sibling.
    QVERIFY(TreeEditing::insert(b, model.model(), 0));
    QCOMPARE(model.describe(), QStringLiteral("B C"));
}

void tst_TreeEditing::removeSurvivesASlotThatDeletesTheNode()
{
    WatchedTreeModel model(tree);
    TreeNode *b = model.node(QStringLiteral("B"));
    // The slot runs while remove() is still at work, so remove() must not touch the node after the
    // notification without checking that it still exists. The connection is single-shot because a
    // second call would delete the same node again.
    QObject::connect(model.model(), &QAbstractItemModel::rowsRemoved, model.model(),
                     [b] { delete b; }, Qt::SingleShotConnection);
    QVERIFY(TreeEditing::remove(b));
    QCOMPARE(model.describe(), QStringLiteral("A(A1 A2) C"));
}

void tst_TreeEditing::insertSurvivesASlotThatDeletesTheNode_data()
{
    QTest::addColumn<bool>("asMove");
    QTest::newRow("insert") << false;
    QTest::newRow("move of a detached node") << true;
}

void tst_TreeEditing::insertSurvivesASlotThatDeletesTheNode()
{
    QFETCH(bool, asMove);
    WatchedTreeModel model(tree);
    // Made without an owner, so that the slot below is the one place that deletes it.
    auto *x = new TreeNode;
    x->setDisplayData(QStringLiteral("X"));
    // The node dies inside the insertion that announces it. Its destruction takes it out of B
    // again, so the call still answers true while the tree ends up as it began.
    QObject::connect(model.model(), &QAbstractItemModel::rowsInserted, model.model(),
                     [x] { delete x; }, Qt::SingleShotConnection);
    TreeNode *b = model.node(QStringLiteral("B"));
    // Both ways in are tried because moving a node that stands nowhere amounts to an insertion and
    // meets the same hazard.
    QVERIFY(asMove ? TreeEditing::move(x, b) : TreeEditing::insert(x, b));
    QCOMPARE(model.describe(), QStringLiteral("A(A1 A2) B C"));
}

// Who owns a node of the removed subtree makes no difference: all of it
// goes. Nodes that stand elsewhere when the deletion comes survive, and so
// do nodes that nothing owns but the C++ code that made them.
void tst_TreeEditing::removeDisposesOfTheWholeSubtree_data()
{
    // The columns follow the order of the test: "arrange" shapes the scene, "removed" names the
    // node to remove, "beforeTheEventLoop" runs while the deletion is pending, and the last two
    // describe the tree and the sorted names still alive afterwards.
    QTest::addColumn<SceneStep>("arrange");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<SceneStep>("beforeTheEventLoop");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("survivors");

    // Makes a step that moves one named node below another, by default to the end. The names are
    // resolved when the step runs. A QVERIFY that fails in here leaves only the lambda, so the
    // test has to look for the failure itself.
    const auto to = [](const QString &node, const QString &parent, int row = -1) {
        return [=](RemovalScene &s) { QVERIFY(TreeEditing::move(s.named(node), s.named(parent), row)); };
    };
    const SceneStep nothing = [](RemovalScene &) {};

    // B goes below A1, which gives A(A1(B) A2) C. Removing A then takes B along and leaves C
    // alone.
    QTest::newRow("a node moved in from elsewhere")
        << SceneStep(to("B", "A1")) << "A" << nothing << "C" << QStringList{"C"};
    QTest::newRow("a node owned by the model")
        << SceneStep([](RemovalScene &s) {
               QVERIFY(TreeEditing::insert(s.made(new TreeNode(s.model.model()), "X"), s.named("A2")));
           })
        << "A" << nothing << "B C" << QStringList{"B", "C"};
    // C makes X and keeps standing, yet X is deleted with A because it stands below A2 when the
    // deletion comes.
    QTest::newRow("a node made by a node that stays")
        << SceneStep([](RemovalScene &s) {
               s.made(s.named("C")->insertNodes(0, 1).constFirst(), "X");
               QVERIFY(TreeEditing::move(s.named("X"), s.named("A2")));
           })
        << "A" << nothing << "B C" << QStringList{"B", "C"};
    // The reverse case: A1 made X and is deleted, but X stands below C by then and must not go
    // down with its maker.
    QTest::newRow("a node made inside that stands elsewhere")
        << SceneStep([](RemovalScene &s) {
               s.made(s.named("A1")->insertNodes(0, 1).constFirst(), "X");
               QVERIFY(TreeEditing::move(s.named("X"), s.named("C")));
           })
        << "A" << nothing << "B C(X)" << QStringList{"B", "C", "X"};
    // After the steps the tree reads A(A1 A2) C T(Q(B)), with T made by Q but standing above it.
    // Removing T has to delete T, Q and B, each of them once, whichever owner is destroyed first.
    QTest::newRow("the removed node below the nodes it owns")
        << SceneStep([](RemovalScene &s) {
               // T is made by Q, which then moves below T: QObject parents
               // that point into the subtree, from the top.
               TreeNode *q = s.made(new TreeNode(s.model.model()), "Q");
               s.made(q->insertNodes(0, 1).constFirst(), "T");
               QVERIFY(TreeEditing::move(s.named("T"), s.model.model()));
               QVERIFY(TreeEditing::insert(q, s.named("T")));
               QVERIFY(TreeEditing::move(s.named("B"), q));
           })
        << "T" << nothing << "A(A1 A2) C" << QStringList{"A", "A1", "A2", "C"};
    // K stands below A2 and is held by a unique_ptr, so deleting it along with A would free it
    // twice. A, A1, A2 and B go; K and the K1 it made stay.
    QTest::newRow("a node the test keeps without parent")
        << SceneStep([](RemovalScene &s) {
               s.kept.emplace_back(new TreeNode);
               TreeNode *k = s.made(s.kept.back().get(), "K");
               QVERIFY(TreeEditing::insert(k, s.named("A2")));
               // What K owns is kept with it; what stands below it and is
               // owned elsewhere is not.
               s.made(k->insertNodes(0, 1).constFirst(), "K1");
               QVERIFY(TreeEditing::move(s.named("B"), k));
           })
        << "A" << nothing << "C" << QStringList{"C", "K", "K1"};
    // Where a node stands counts when the deletion runs, not when remove() is called. B and A2 are
    // moved out in between and live on; A and A1 are deleted.
    QTest::newRow("moved out again before the event loop")
        << SceneStep(to("B", "A1")) << "A"
        << SceneStep([](RemovalScene &s) {
               QVERIFY(TreeEditing::move(s.named("B"), s.model.model(), 0));
               QVERIFY(TreeEditing::move(s.named("A2"), s.named("C")));
           })
        << "B C(A2)" << QStringList{"A2", "B", "C"};
}

void tst_TreeEditing::removeDisposesOfTheWholeSubtree()
{
    QFETCH(SceneStep, arrange);
    QFETCH(QString, removed);
    QFETCH(SceneStep, beforeTheEventLoop);
    // Hides the file's own "tree" within this function: from here on the name means the expected
    // result.
    QFETCH(QString, tree);
    QFETCH(QStringList, survivors);

    RemovalScene scene;
    arrange(scene);
    // A check that fails inside a step ends only that step, so without this the test would go on
    // with a half-built scene.
    if (QTest::currentTestFailed())
        return;
    // Taken after the scene is arranged, so that nodes made there are included, and before the
    // removal. Each QPointer turns null when its node is destroyed, which is how the survivors are
    // found below.
    QHash<QString, QPointer<TreeNode>> watched;
    for (auto it = scene.model.nodes().cbegin(); it != scene.model.nodes().cend(); ++it)
        watched.insert(it.key(), it.value());

    // Drops the notifications of the arranging steps, so that the count below covers the removal
    // alone.
    scene.model.takeSignals();
    QVERIFY(TreeEditing::remove(scene.named(removed)));
    QCOMPARE(scene.model.takeSignals().size(), 1);  // one row, announced once
    // The removed node must still exist here; the next step works on its subtree while the
    // deletion is pending.
    QVERIFY(watched.value(removed));
    beforeTheEventLoop(scene);
    // Delivers the pending deletions, and no other kind of event, to whatever object they are
    // meant for, so the test need not run an event loop or wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(scene.model.describe(), tree);
    QStringList alive;
    for (auto it = watched.cbegin(); it != watched.cend(); ++it) {
        if (it.value())
            alive.append(it.key());
    }
    // A hash has no fixed order, so the names are sorted to match the expected lists, which are
    // written in alphabetical order.
    alive.sort();
    QCOMPARE(alive, survivors);
    // Survivors that stand in the tree belong to a node that stays.
    for (const QString &name : std::as_const(alive)) {
        TreeNode *node = watched.value(name);
        // Nodes that stand nowhere are exempt, as K is: it survives without an owner. K1 stands
        // below K and therefore needs one.
        if (node->parentNode())
            QVERIFY2(node->parent(), qPrintable(name));
    }
}

void tst_TreeEditing::removeLeavesNoStrayNodes_data()
{
    QTest::addColumn<quint32>("seed");
    // The seed is part of the row name, so a failure tells which sequence of random numbers led to
    // it.
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Random moves within and between two models, with nodes of every kind of
// owner, and removals of random subtrees, sometimes several before the event
// loop runs and with nodes moved out of them meanwhile. Whenever the
// deletions have run, the nodes alive are exactly those standing in a model.
void tst_TreeEditing::removeLeavesNoStrayNodes()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    WatchedTreeModel first(QStringLiteral("A(A1(A11) A2) B(B1) C"));
    WatchedTreeModel second(QStringLiteral("D(D1 D2) E"));
    TreeModel *models[] = {first.model(), second.model()};
    // Every node of interest, those built from the text and those made on the way. Entries are
    // never taken out; destroyed nodes simply read as null.
    std::vector<QPointer<TreeNode>> made;
    for (WatchedTreeModel *model : {&first, &second}) {
        for (TreeNode *node : std::as_const(model->nodes()))
            made.emplace_back(node);
    }

    // Collected anew on each call, as the trees keep changing. The root nodes are not included,
    // and a removed subtree is missing from it at once, even while its nodes still live.
    const auto inModels = [&] {
        QList<TreeNode *> standing;
        for (TreeModel *model : models)
            standing.append(TreeEditing::descendants(model->rootNode()));
        return standing;
    };
    // Null for an empty list, since bounded() needs a range to draw from; the callers check for
    // it.
    const auto anyOf = [&](const QList<TreeNode *> &nodes) {
        return nodes.isEmpty() ? nullptr : nodes.at(random.bounded(int(nodes.size())));
    };
    // One time in four, and whenever both models are empty, this picks a root node, so it never
    // returns null and emptied models fill up again.
    const auto anyParent = [&](const QList<TreeNode *> &standing) {
        if (standing.isEmpty() || random.bounded(4) == 0)
            return models[random.bounded(2)]->rootNode();
        return anyOf(standing);
    };
    // Starts at the node itself, so a node counts as below itself. That matches what move()
    // refuses: both the node and its descendants as the new parent.
    const auto below = [](const TreeNode *node, const TreeNode *ancestor) {
        for (; node; node = node->parentNode()) {
            if (node == ancestor)
                return true;
        }
        return false;
    };

    for (int step = 0; step < 150; ++step) {
        // A snapshot from before this step's edit. The cases below draw nodes and parents from it,
        // so a removed subtree is not picked again by accident.
        const QList<TreeNode *> standing = inModels();
        TreeNode *node = anyOf(standing);
        switch (random.bounded(6)) {
        case 0: { // a new node, owned by a node, a model or its first parent
            // Where the node will stand, drawn separately from who will own it, so that owner and
            // place often differ and may even lie in different models.
            TreeNode *parent = anyParent(standing);
            TreeNode *fresh = nullptr;
            switch (random.bounded(3)) {
            case 0:
                fresh = new TreeNode(anyParent(standing));
                break;
            case 1:
                fresh = new TreeNode(models[random.bounded(2)]);
                break;
            default:
                fresh = parent->insertNodes(-1, 1).constFirst();
                break;
            }
            // insertNodes() has already placed its node; one that stands nowhere yet is put in
            // here. The row, 0 to 2, may lie past the end of the list, and the insertion has to
            // succeed even so.
            if (!fresh->parentNode())
                QVERIFY(TreeEditing::insert(fresh, parent, random.bounded(3)));
            made.emplace_back(fresh);
            break;
        }
        case 1:
        case 2: { // a move within or between the models
            TreeNode *parent = anyParent(standing);
            // Rows run from -1, the end, to 2. The answer is not checked, because a move to the
            // row where the node already stands rightly returns false.
            if (node && !below(parent, node))
                TreeEditing::move(node, parent, random.bounded(4) - 1);
            break;
        }
        // The deletion is only scheduled here, so several removed subtrees can be pending before a
        // later step runs the event loop.
        case 3: { // a removal
            if (node)
                QVERIFY(TreeEditing::remove(node));
            break;
        }
        case 4: { // a node below a removed one put back before the deletion
            // (the removed node itself goes whatever happens to it)
            QList<TreeNode *> loose;
            for (const QPointer<TreeNode> &candidate : made) {
                // Alive, below some parent, yet in neither model: such a node sits inside a
                // removed subtree. Asking for a parent leaves out the removed node itself, which
                // has none.
                if (candidate && candidate->parentNode() && !standing.contains(candidate))
                    loose.append(candidate);
            }
            if (TreeNode *back = anyOf(loose))
                QVERIFY(TreeEditing::move(back, anyParent(standing)));
            break;
        }
        // The one place where deletions run. Any node still alive afterwards must stand in a
        // model; one that does not was left behind by a removal.
        default: { // the event loop runs
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<TreeNode *> inTrees = inModels();
            const QSet<TreeNode *> now(inTrees.cbegin(), inTrees.cend());
            for (const QPointer<TreeNode> &each : made) {
                if (each)
                    QVERIFY2(now.contains(each), qPrintable(QStringLiteral("step %1: %2 left alive outside the models")
                                                                .arg(step).arg(TreeBuilder::nameOf(each))));
            }
            break;
        }
        }
    }
}

void tst_TreeEditing::lookups()
{
    WatchedTreeModel model(QStringLiteral("A(A1(A1a) A2) B"));
    TreeNode *a = model.node(QStringLiteral("A"));
    TreeNode *a2 = model.node(QStringLiteral("A2"));
    TreeNode *a1a = model.node(QStringLiteral("A1a"));
    QCOMPARE(TreeEditing::row(a2), 1);
    // The root node stands in no child list, hence row -1. Its depth is -1 too, which puts
    // top-level nodes such as A at 0 and A1a at 2.
    QCOMPARE(TreeEditing::row(model.root()), -1);
    QCOMPARE(TreeEditing::depth(a), 0);
    QCOMPARE(TreeEditing::depth(a1a), 2);
    QCOMPARE(TreeEditing::depth(model.root()), -1);
    QCOMPARE(TreeEditing::childAt(a, 1), a2);
    // A has rows 0 and 1, so row 2 is just past the end and gives null.
    QCOMPARE(TreeEditing::childAt(a, 2), nullptr);
    QCOMPARE(TreeEditing::childAt(model.root(), 1), model.node(QStringLiteral("B")));
    QVERIFY(TreeEditing::isRootNode(model.root()));
    QVERIFY(!TreeEditing::isRootNode(a));

    const QModelIndex index = TreeEditing::indexOf(a1a);
    // Built from the innermost call outwards: row 0 is A, row 0 below it A1, and row 0 below that
    // A1a.
    QCOMPARE(index, model.model()->index(0, 0, model.model()->index(0, 0, model.model()->index(0, 0))));
    QCOMPARE(TreeEditing::nodeAt(index), a1a);
    QCOMPARE(TreeEditing::nodeAt({}), nullptr);
    QVERIFY(!TreeEditing::indexOf(model.root()).isValid());

    // Once detached, A is the top of its own tree and has depth 0. Its descendants keep their
    // depths, but with no model behind them they have no index.
    QVERIFY(TreeEditing::detach(a));
    QCOMPARE(TreeEditing::depth(a), 0);
    QCOMPARE(TreeEditing::depth(a1a), 2);
    QVERIFY(!TreeEditing::indexOf(a1a).isValid());
    QVERIFY(TreeEditing::insert(a, model.model()));
}

void tst_TreeEditing::nodeAtThroughProxies()
{
    WatchedTreeModel model(QStringLiteral("C(C1) B A"));
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(model.model());
    // Reorders the top level to A, B, C, so that proxy rows and source rows differ: C is row 2
    // here and row 0 in the source.
    sorted.sort(0);
    QSortFilterProxyModel filtered;
    filtered.setSourceModel(&sorted);
    // Keeps C, which does not match by itself, because its child C1 does. Without this the filter
    // would drop C and C1 with it.
    filtered.setRecursiveFilteringEnabled(true);
    filtered.setFilterFixedString(QStringLiteral("C1"));
    // Row 0 of the filter is row 2 of the sorter and row 0 of the source, so nodeAt() finds the
    // right node only if it maps back through both proxies.
    const QModelIndex c = filtered.index(0, 0);
    QCOMPARE(TreeEditing::nodeAt(c), model.node(QStringLiteral("C")));
    QCOMPARE(TreeEditing::nodeAt(filtered.index(0, 0, c)), model.node(QStringLiteral("C1")));
    QCOMPARE(TreeEditing::nodeAt(sorted.index(0, 0)), model.node(QStringLiteral("A")));
}

void tst_TreeEditing::descendantsInDisplayOrder()
{
    WatchedTreeModel model(QStringLiteral("A(A1(A1a A1b) A2) B(B1)"));
    QStringList names;
    for (const TreeNode *node : TreeEditing::descendants(model.root()))
        names.append(TreeBuilder::nameOf(node));
    // Each parent comes before its children and siblings come in row order, as in a fully expanded
    // view. The starting node itself is left out.
    QCOMPARE(names, QStringList({"A", "A1", "A1a", "A1b", "A2", "B", "B1"}));
    QCOMPARE(TreeEditing::descendants(model.node(QStringLiteral("A2"))).size(), 0);

    // A chain far deeper than any recursion could follow. It is built from
    // the bottom up, where each insertion is cheap, and its nodes have no
    // QObject parent, so that destroying it does not recurse either.
    auto *bottom = new TreeNode;
    TreeNode *chain = bottom;
    // Starts at 1 because the bottom node is already there: 99999 more make 100000.
    for (int i = 1; i < 100000; ++i) {
        auto *above = new TreeNode;
        above->insertNode(chain, -1);
        chain = above;
    }
    TreeNode top;
    top.insertNode(chain, -1);
    QCOMPARE(TreeEditing::descendants(&top).size(), 100000);
    // The detached top has depth 0 and the head of the chain depth 1, so the last of the 100000
    // nodes is at depth 100000.
    QCOMPARE(TreeEditing::depth(bottom), 100000);
    // Taken apart from the top, where each node leaves no parent's list.
    top.clear();
    while (chain) {
        // Fetched before the delete, while the parent can still be asked. The bottom node has no
        // child, which ends the loop.
        TreeNode *below = chain->childNode(0);
        delete chain;
        chain = below;
    }
}

// What a binding sees: the value and one change signal per change.
struct InfoProbe
{
    // The spies need the info pointer, and members are initialised in the order of their
    // declaration, so "info" has to stay declared ahead of them.
    explicit InfoProbe(TreeNode *node)
        : info(TreeInfo::of(node))
        , childCount(info, &TreeInfo::childCountChanged)
        , row(info, &TreeInfo::rowChanged)
        , depth(info, &TreeInfo::depthChanged)
    {
    }
    // Child count, row and depth in that order: for A in A(A1 A2) B C this gives "2/0/0".
    QString state() const
    {
        return QStringLiteral("%1/%2/%3").arg(info->childCount()).arg(info->row()).arg(info->depth());
    }
    // One digit per signal in the same order, counted since the last call and then reset. "010"
    // means a single row change and nothing else.
    QString changes()
    {
        const QString counts = QStringLiteral("%1%2%3").arg(childCount.size()).arg(row.size()).arg(depth.size());
        childCount.clear();
        row.clear();
        depth.clear();
        return counts;
    }
    // Not deleted by the probe, since the info is a QObject child of its node.
    TreeInfo *info;
    QSignalSpy childCount;
    QSignalSpy row;
    QSignalSpy depth;
};

void tst_TreeEditing::infoFollowsEveryEntryPoint()
{
    WatchedTreeModel model(QStringLiteral("A(A1 A2) B C"));
    TreeNode *a = model.node(QStringLiteral("A"));
    TreeNode *b = model.node(QStringLiteral("B"));
    InfoProbe probeA(a);
    InfoProbe probeB(b);
    // Asking twice gives the same object, so all users of a node share one info.
    QCOMPARE(TreeInfo::of(a), probeA.info);
    QCOMPARE(probeA.state(), QStringLiteral("2/0/0"));
    QCOMPARE(probeB.state(), QStringLiteral("0/1/0"));

    a->insertNodes(0, 1);                                       // node operation
    QCOMPARE(probeA.state(), QStringLiteral("3/0/0"));
    // Only the child count of A changed, so neither its row nor its depth may signal.
    QCOMPARE(probeA.changes(), QStringLiteral("100"));
    model.model()->removeRows(0, 2, a->modelIndex());            // model row operation
    QCOMPARE(probeA.state(), QStringLiteral("1/0/0"));
    // Unlike TreeEditing::move(), this call counts the target before the node leaves: A goes in
    // front of old row 2 and so ends in row 1.
    model.root()->moveNode(0, 2);                                // move within the top level
    QCOMPARE(probeA.state(), QStringLiteral("1/1/0"));
    QCOMPARE(probeB.state(), QStringLiteral("0/0/0"));
    // The first reading since the probe was made, so it also shows that the earlier changes below
    // A sent no signal for B.
    QCOMPARE(probeB.changes(), QStringLiteral("010"));
    a->setParentNode(b);                                         // re-parent
    QCOMPARE(probeA.state(), QStringLiteral("1/0/1"));
    QCOMPARE(probeB.state(), QStringLiteral("1/0/0"));
    QVERIFY(TreeEditing::detach(a));
    // Out of any child list the row is -1 and the depth 0, while the remaining child still counts.
    QCOMPARE(probeA.state(), QStringLiteral("1/-1/0"));
    QCOMPARE(probeB.state(), QStringLiteral("0/0/0"));
    QVERIFY(TreeEditing::insert(a, model.model(), 0));
    QCOMPARE(probeA.state(), QStringLiteral("1/0/0"));
    QCOMPARE(probeB.state(), QStringLiteral("0/1/0"));
}

// The source model hears a removal, the destination an insertion; the info
// of the moved node follows both at once.
void tst_TreeEditing::infoFollowsMovesBetweenModels()
{
    WatchedTreeModel source(QStringLiteral("A(A1)"));
    WatchedTreeModel destination(QStringLiteral("P(Q)"));
    TreeNode *a1 = source.node(QStringLiteral("A1"));
    InfoProbe probe(a1);
    QVERIFY(source.node(QStringLiteral("A"))->moveNodes(0, 1, destination.node(QStringLiteral("Q")), 0));
    // A1 now stands below Q, which stands below P, hence depth 2.
    QCOMPARE(probe.state(), QStringLiteral("0/0/2"));
    // A new node in front of A1 pushes it to row 1, which the info can only learn from the
    // destination model.
    destination.node(QStringLiteral("Q"))->insertNodes(0, 1);
    QCOMPARE(probe.state(), QStringLiteral("0/1/2"));
}

void tst_TreeEditing::infoOfADetachedTree()
{
    TreeNode top;
    const QHash<QString, TreeNode *> nodes = TreeBuilder::build(&top, QStringLiteral("A(A1) B"));
    InfoProbe probe(nodes.value(QStringLiteral("A1")));
    // Without a model the depth is counted from the top of the detached tree: top 0, A 1, A1 2.
    QCOMPARE(probe.state(), QStringLiteral("0/0/2"));
    QVERIFY(TreeEditing::move(nodes.value(QStringLiteral("A1")), nodes.value(QStringLiteral("B")), 0));
    QCOMPARE(probe.state(), QStringLiteral("0/0/2"));
    QVERIFY(TreeEditing::move(nodes.value(QStringLiteral("A1")), &top, 0));
    QCOMPARE(probe.state(), QStringLiteral("0/0/1"));

    WatchedTreeModel model;
    QVERIFY(TreeEditing::insert(&top, model.model()));
    // The top takes depth 0 as a top-level node of the model, the same as it had while detached,
    // so A1 stays at 1.
    QCOMPARE(probe.state(), QStringLiteral("0/0/1"));
    // The info was made before there was a model; this change shows that it follows the nodes into
    // one.
    nodes.value(QStringLiteral("A1"))->insertNodes(0, 2);
    QCOMPARE(probe.state(), QStringLiteral("2/0/1"));
    // The top lives on the stack and the model is destroyed before it, so it is taken out of the
    // tree while both still exist.
    QVERIFY(TreeEditing::detach(&top));
}

// A node owned elsewhere survives its model, detached.
void tst_TreeEditing::infoOutlivesItsModel()
{
    QObject owner;
    auto *node = new TreeNode(&owner);
    auto *model = new TreeModel;
    // Being inserted does not make the model the owner of a node that already has one, which is
    // why the node is still there after the model is deleted.
    QVERIFY(TreeEditing::insert(node, model));
    InfoProbe probe(node);
    QCOMPARE(probe.state(), QStringLiteral("0/0/0"));
    delete model;
    QCOMPARE(probe.state(), QStringLiteral("0/-1/0"));
    // With the model gone the count must still follow both ways of gaining a child: one made in
    // place and one inserted.
    node->insertNodes(0, 1);
    QVERIFY(TreeEditing::insert(new TreeNode(&owner), node));
    QCOMPARE(probe.state(), QStringLiteral("2/-1/0"));
}

void tst_TreeEditing::unobservedNodesGetNoInfo()
{
    WatchedTreeModel model(tree);
    TreeNode *a = model.node(QStringLiteral("A"));
    // A move and a removal come before anyone asks for an info, to show that the edits create none
    // themselves.
    QVERIFY(TreeEditing::move(model.node(QStringLiteral("A1")), model.node(QStringLiteral("B"))));
    QVERIFY(TreeEditing::remove(model.node(QStringLiteral("C"))));
    QCOMPARE(model.root()->findChildren<TreeInfo *>().size(), 0);
    TreeInfo *info = TreeInfo::of(a);
    // Being a child of its node, the info is destroyed together with it.
    QCOMPARE(info->parent(), a);
    QCOMPARE(a->findChildren<TreeInfo *>().size(), 1);
}

// Runs with a QCoreApplication and no GUI. An application object is needed for the posted events
// that carry the deferred deletions.
QTEST_GUILESS_MAIN(tst_TreeEditing)

#include "tst_treeediting.moc"
