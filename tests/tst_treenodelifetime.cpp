// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Destroying nodes and models while trees still hang together.

#include "watchedtreemodel.h"

#include <QtCore/qpointer.h>
#include <QtQml/qqmllist.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

#include <functional>
#include <memory>
#include <new>

using Pl::TreeModel;
using Pl::TreeNode;

class tst_TreeNodeLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletedNodeLeavesItsParent_data();
    void deletedNodeLeavesItsParent();
    void deletedNodeReleasesItsChildren();
    void deletedDetachedNodeNotifiesNoOne();
    void modelDestructionSendsNothing();
    void modelDestructionDeletesOwnedNodes();
    void modelDestructionDetachesForeignNodes();
    void subtreeOutlivesItsModel_data();
    void subtreeOutlivesItsModel();
    void nodeWorksWhereverItsMemoryComesFrom_data();
    void nodeWorksWhereverItsMemoryComesFrom();
    void disposalSparesNodesThatStandElsewhere_data();
    void disposalSparesNodesThatStandElsewhere();
    void disposalKeepsWhatStandsOutsideItsTrees_data();
    void disposalKeepsWhatStandsOutsideItsTrees();
};

namespace {

class SameSizeNode : public TreeNode
{
    Q_OBJECT
};

class LargerNode : public TreeNode
{
    Q_OBJECT
public:
    QByteArray extra = QByteArrayLiteral("extra");
};

class alignas(64) OverAlignedNode : public TreeNode
{
    Q_OBJECT
};

enum class Route { New, NewNothrow, SameSizeSubclass, LargerSubclass, OverAlignedSubclass, CallersBuffer };

// Holds a node made through one route and ends it the way that route asks.
class NodeHolder
{
public:
    explicit NodeHolder(Route route)
        : m_route(route)
    {
        switch (route) {
        case Route::New: m_node = new TreeNode; break;
        case Route::NewNothrow: m_node = new (std::nothrow) TreeNode; break;
        case Route::SameSizeSubclass: m_node = new SameSizeNode; break;
        case Route::LargerSubclass: m_node = new LargerNode; break;
        case Route::OverAlignedSubclass: m_node = new OverAlignedNode; break;
        case Route::CallersBuffer: m_node = new (&m_buffer) TreeNode; break;
        }
    }
    ~NodeHolder() { destroy(); }
    TreeNode *node() const { return m_node; }
    void destroy()
    {
        if (m_route == Route::CallersBuffer && m_node)
            std::destroy_at(m_node);
        else
            delete m_node;
        m_node = nullptr;
    }

private:
    Route m_route;
    TreeNode *m_node = nullptr;
    alignas(TreeNode) unsigned char m_buffer[sizeof(TreeNode) + 8];
};

} // namespace

Q_DECLARE_METATYPE(Route)

void tst_TreeNodeLifetime::deletedNodeLeavesItsParent_data()
{
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("notifications");

    QTest::newRow("top level") << "B" << "A(A1 A2) C" << QStringList{"remove root 1..1"};
    QTest::newRow("nested") << "A1" << "A(A2) B(B1) C" << QStringList{"remove A 0..0"};
    QTest::newRow("with children") << "A" << "B(B1) C" << QStringList{"remove root 0..0"};
}

void tst_TreeNodeLifetime::deletedNodeLeavesItsParent()
{
    QFETCH(QString, victim);
    QFETCH(QString, expected);
    QFETCH(QStringList, notifications);

    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B(B1) C"));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(tree.model());
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QPersistentModelIndex survivor = tree.node(QStringLiteral("C"))->modelIndex();

    delete tree.node(victim);

    QCOMPARE(tree.describe(), expected);
    QCOMPARE(TreeBuilder::describe(&proxy), expected);
    QCOMPARE(tree.takeSignals(), notifications);
    QCOMPARE(tree.model()->node(survivor), tree.node(QStringLiteral("C")));
}

void tst_TreeNodeLifetime::deletedNodeReleasesItsChildren()
{
    WatchedTreeModel tree(QStringLiteral("A"));
    auto *parent = new TreeNode;
    parent->setDisplayData(QStringLiteral("P"));
    TreeNode child;
    child.setDisplayData(QStringLiteral("child"));
    parent->insertNode(&child, 0);
    tree.root()->insertNode(parent, 0);
    tree.takeSignals();

    delete parent;
    QCOMPARE(child.parentNode(), nullptr);
    QCOMPARE(child.model(), nullptr);
    QCOMPARE(tree.takeSignals(), QStringList{"remove root 0..0"});

    // The released child is a detached node like any other.
    tree.node(QStringLiteral("A"))->insertNode(&child, 0);
    QCOMPARE(tree.describe(), QStringLiteral("A(child)"));
    tree.node(QStringLiteral("A"))->removeNode(&child);
}

void tst_TreeNodeLifetime::deletedDetachedNodeNotifiesNoOne()
{
    TreeNode top;
    const auto nodes = TreeBuilder::build(&top, QStringLiteral("A(A1) B"));
    delete nodes.value(QStringLiteral("A"));
    QCOMPARE(TreeBuilder::describe(&top), QStringLiteral("B"));
}

void tst_TreeNodeLifetime::modelDestructionSendsNothing()
{
    auto *model = new TreeModel;
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
    TreeBuilder::build(model->rootNode(), QStringLiteral("A(A1 A2) B"));
    // Nodes owned by the model itself die before or after the root node,
    // depending on their place among the model's QObject children.
    auto *early = new TreeNode(model);
    model->rootNode()->insertNode(early, 0);
    int notifications = 0;
    for (auto signal : {&QAbstractItemModel::rowsAboutToBeRemoved, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [&notifications] { ++notifications; });
    connect(model, &QAbstractItemModel::dataChanged, this, [&notifications] { ++notifications; });
    delete model;
    QCOMPARE(notifications, 0);
}

void tst_TreeNodeLifetime::modelDestructionDeletesOwnedNodes()
{
    auto *model = new TreeModel;
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
    const QList<TreeNode *> made = model->rootNode()->insertNodes(0, 2);
    QPointer<TreeNode> first = made.at(0);
    QPointer<TreeNode> grandchild = made.at(1)->insertNodes(0, 1).constFirst();
    QPointer<TreeNode> root = model->rootNode();
    delete model;
    QVERIFY(root.isNull());
    QVERIFY(first.isNull());
    QVERIFY(grandchild.isNull());
}

void tst_TreeNodeLifetime::modelDestructionDetachesForeignNodes()
{
    TreeNode outsider;
    auto *model = new TreeModel;
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
    TreeBuilder::build(model->rootNode(), QStringLiteral("A"));
    model->rootNode()->childNode(0)->insertNode(&outsider, 0);
    TreeNode top;
    model->rootNode()->insertNode(&top, -1);
    delete model;
    QCOMPARE(outsider.parentNode(), nullptr);
    QCOMPARE(top.parentNode(), nullptr);
    QCOMPARE(top.model(), nullptr);
}

// A subtree owned outside the model keeps its shape when the model goes,
// and from the moment the model's destruction begins no node of it reports
// the model: not while the model's own nodes are being destroyed, not
// afterwards, and not when the subtree grows or joins another model.
void tst_TreeNodeLifetime::subtreeOutlivesItsModel_data()
{
    QTest::addColumn<bool>("withRoles");
    QTest::newRow("no custom roles") << false;
    QTest::newRow("custom roles followed") << true;
}

void tst_TreeNodeLifetime::subtreeOutlivesItsModel()
{
    QFETCH(bool, withRoles);
    TreeNode survivor;
    auto *model = new TreeModel;
    if (withRoles)
        model->setRoles({QByteArrayLiteral("label")});
    TreeBuilder::build(model->rootNode(), QStringLiteral("A(A1) B"));
    model->rootNode()->childNode(0)->insertNode(&survivor, 0);
    TreeBuilder::build(&survivor, QStringLiteral("S1(S11) S2"));
    TreeNode *deep = survivor.childNode(0)->childNode(0);
    QCOMPARE(deep->model(), model);

    QList<TreeModel *> seenWhileDying;
    connect(model->rootNode()->childNode(1), &QObject::destroyed, this,
            [&] { seenWhileDying = {survivor.model(), deep->model()}; });
    delete model;
    QCOMPARE(seenWhileDying, (QList<TreeModel *>{nullptr, nullptr}));
    QCOMPARE(TreeBuilder::describe(&survivor), QStringLiteral("S1(S11) S2"));
    QCOMPARE(survivor.parentNode(), nullptr);
    QCOMPARE(deep->model(), nullptr);
    QCOMPARE(deep->modelIndex(), QModelIndex());

    // Edits of the detached subtree reach no model.
    deep->setDisplayData(QStringLiteral("changed"));
    auto *added = new TreeNode(deep);
    deep->insertNode(added, -1);
    QCOMPARE(added->model(), nullptr);

    TreeModel next;
    QSignalSpy inserted(&next, &QAbstractItemModel::rowsInserted);
    next.rootNode()->insertNode(&survivor, -1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(added->model(), &next);
    QCOMPARE(deep->modelIndex().data().toString(), QStringLiteral("changed"));
    next.rootNode()->removeNode(&survivor);
    QCOMPARE(added->model(), nullptr);
}

void tst_TreeNodeLifetime::nodeWorksWhereverItsMemoryComesFrom_data()
{
    QTest::addColumn<Route>("route");

    QTest::newRow("new") << Route::New;
    QTest::newRow("new (nothrow)") << Route::NewNothrow;
    QTest::newRow("subclass of the same size") << Route::SameSizeSubclass;
    QTest::newRow("larger subclass") << Route::LargerSubclass;
    QTest::newRow("over-aligned subclass") << Route::OverAlignedSubclass;
    QTest::newRow("placed in the caller's buffer") << Route::CallersBuffer;
}

void tst_TreeNodeLifetime::nodeWorksWhereverItsMemoryComesFrom()
{
    QFETCH(Route, route);
    constexpr int labelRole = Qt::UserRole;
    constexpr int noteRole = Qt::UserRole + 1;

    TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    NodeHolder holder(route);
    TreeNode *node = holder.node();
    QVERIFY(node);
    QCOMPARE(quintptr(node) % alignof(decltype(*node)), quintptr(0));
    if (route == Route::OverAlignedSubclass)
        QCOMPARE(quintptr(node) % 64, quintptr(0));
    node->setDisplayData(QStringLiteral("first"));
    node->setData(QStringLiteral("label"), labelRole);
    node->setData(7, noteRole);
    model.rootNode()->insertNode(node, 0);
    const QPointer<TreeNode> child = node->insertNodes(0, 1).constFirst();
    child->setDisplayData(QStringLiteral("child"));

    const QModelIndex index = model.index(0, 0);
    QCOMPARE(model.node(index), node);
    QCOMPARE(model.data(index, Qt::DisplayRole), QVariant(QStringLiteral("first")));
    QCOMPARE(model.data(index, labelRole), QVariant(QStringLiteral("label")));
    QCOMPARE(model.data(index, noteRole), QVariant(7));
    QCOMPARE(model.parent(model.index(0, 0, index)), index);
    QCOMPARE(node->model(), &model);

    holder.destroy();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(child.isNull());
}

using Disposal = std::function<void(TreeNode *parent, qsizetype row)>;

void tst_TreeNodeLifetime::disposalSparesNodesThatStandElsewhere_data()
{
    QTest::addColumn<Disposal>("dispose");
    QTest::newRow("removeNodes") << Disposal([](TreeNode *parent, qsizetype row) {
        parent->removeNodes(row, 1);
    });
    QTest::newRow("removeRows") << Disposal([](TreeNode *parent, qsizetype row) {
        QVERIFY(parent->model()->removeRows(int(row), 1, parent->modelIndex()));
    });
    QTest::newRow("list replace") << Disposal([](TreeNode *parent, qsizetype row) {
        auto list = parent->property("childNodes").value<QQmlListProperty<TreeNode>>();
        list.replace(&list, row, new TreeNode(parent));
    });
    QTest::newRow("list removeLast") << Disposal([](TreeNode *parent, qsizetype row) {
        parent->moveNode(row, -1);
        auto list = parent->property("childNodes").value<QQmlListProperty<TreeNode>>();
        list.removeLast(&list);
    });
}

// P made P1 and P2 (its QObject children) and P3 below P1; P2 and P3 were
// moved out of P's subtree since. Disposing of P hands them to their tree
// parents as QObject parents; what stays in P's subtree goes with P.
void tst_TreeNodeLifetime::disposalSparesNodesThatStandElsewhere()
{
    QFETCH(Disposal, dispose);

    WatchedTreeModel tree(QStringLiteral("G(P(P1(P3) P2) Q)"));
    TreeNode *g = tree.node(QStringLiteral("G"));
    TreeNode *q = tree.node(QStringLiteral("Q"));
    QPointer<TreeNode> p1 = tree.node(QStringLiteral("P1"));
    QPointer<TreeNode> p2 = tree.node(QStringLiteral("P2"));
    QPointer<TreeNode> p3 = tree.node(QStringLiteral("P3"));
    p2->setParentNode(q);
    p3->setParentNode(g);
    tree.takeSignals();

    dispose(g, g->indexOf(tree.node(QStringLiteral("P"))));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(p1.isNull());
    QVERIFY(!p2.isNull());
    QVERIFY(!p3.isNull());
    QCOMPARE(p2->parent(), q);
    QCOMPARE(p3->parent(), g);
    QCOMPARE(p2->parentNode(), q);
    QCOMPARE(p3->parentNode(), g);
}

// A scene of named nodes, some of them owned (as QObjects) far from where
// they stand. The pointers tell afterwards which nodes survived.
class DisposalScene
{
public:
    explicit DisposalScene(const QString &description)
        : m_tree(description)
    {
        for (auto it = m_tree.nodes().cbegin(); it != m_tree.nodes().cend(); ++it)
            m_nodes.insert(it.key(), it.value());
    }
    ~DisposalScene()
    {
        // Survivors that nobody owns any more.
        for (const QPointer<TreeNode> &node : std::as_const(m_nodes)) {
            if (node && !node->parent())
                delete node.data();
        }
    }

    WatchedTreeModel &tree() { return m_tree; }
    TreeNode *operator[](const QString &name) const { return m_nodes.value(name); }
    bool survived(const QString &name) const { return !m_nodes.value(name).isNull(); }

    // A node made by owner->insertNodes(), then moved to stand under parent.
    TreeNode *madeBy(const QString &owner, const QString &name, const QString &parent)
    {
        TreeNode *node = (*this)[owner]->insertNodes(-1, 1).constFirst();
        setName(node, name);
        node->setParentNode(parent.isEmpty() ? m_tree.root() : (*this)[parent]);
        return node;
    }
    // A detached node owned by owner (none for an empty name).
    TreeNode *detached(const QString &owner, const QString &name)
    {
        auto *node = new TreeNode(owner.isEmpty() ? nullptr : (*this)[owner]);
        setName(node, name);
        return node;
    }

private:
    void setName(TreeNode *node, const QString &name)
    {
        node->setDisplayData(name);
        m_nodes.insert(name, node);
    }

    WatchedTreeModel m_tree;
    QHash<QString, QPointer<TreeNode>> m_nodes;
};

using Scene = std::function<void(DisposalScene &)>;

void tst_TreeNodeLifetime::disposalKeepsWhatStandsOutsideItsTrees_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("destroyed");
    // "N>O": N survives with O as its QObject parent; "N>" with none, "N>?"
    // with any.
    QTest::addColumn<QStringList>("owners");

    // B made X, which went under A; X made Y, which went under D.
    QTest::newRow("owner removed with the tree parent") << "A B C(D)" << Scene([](DisposalScene &s) {
        s.madeBy("B", "X", "A");
        s.madeBy("X", "Y", "D");
        s.tree().root()->removeNodes(0, 2);
    }) << "C(D(Y))" << QStringList{"A", "B", "X"} << QStringList{"Y>D"};
    QTest::newRow("tree parent removed before the owner") << "A B C(D)" << Scene([](DisposalScene &s) {
        s.madeBy("A", "X", "B");
        s.madeBy("X", "Y", "D");
        s.tree().root()->removeNodes(0, 2);
    }) << "C(D(Y))" << QStringList{"A", "B", "X"} << QStringList{"Y>D"};
    // L owns the detached tree T(U W); U made V, a top-level row now. W is
    // nobody's and is let go.
    //
    //   model: A(L) C V      detached: T(U W)      owners: L > T > U > V
    QTest::newRow("detached tree owned by the removed node") << "A(L) C" << Scene([](DisposalScene &s) {
        s.detached("L", "T");
        s["T"]->insertNode(s.detached({}, "W"), 0);
        s.madeBy("T", "U", "T");
        s.madeBy("U", "V", {});
        s["A"]->removeNodes(0, 1);
    }) << "A C V" << QStringList{"L", "T", "U"} << QStringList{"V>root", "W>"};
    // Q went under B after P was taken out, before P was deleted.
    QTest::newRow("moved out while the deletion waits") << "A(P(Q)) B" << Scene([](DisposalScene &s) {
        s["A"]->removeNodes(0, 1);
        s["Q"]->setParentNode(s["B"]);
    }) << "A B(Q)" << QStringList{"P"} << QStringList{"Q>B"};
    // P hands over whatever deletes it, here its owner A.
    QTest::newRow("deleted by its owner first") << "A(P(Q)) B" << Scene([](DisposalScene &s) {
        s["A"]->removeNodes(0, 1);
        s["Q"]->setParentNode(s["B"]);
        delete s["A"];
    }) << "B(Q)" << QStringList{"A", "P"} << QStringList{"Q>B"};
    // N stands under M, which N owns: M cannot own N, G takes it.
    QTest::newRow("tree parent owned by the node") << "A(P) G" << Scene([](DisposalScene &s) {
        s.madeBy("P", "N", "G");
        s.madeBy("N", "M", "G");
        s["N"]->setParentNode(s["M"]);
        s["A"]->removeNodes(0, 1);
    }) << "A G(M(N))" << QStringList{"P"} << QStringList{"N>G", "M>N"};
    // Each of N and M stands in a detached tree that the other owns.
    QTest::newRow("owners in a loop through detached trees") << "A(R) Z" << Scene([](DisposalScene &s) {
        s.madeBy("R", "N", "R");
        s.madeBy("R", "M", "R");
        s.detached("M", "T1");
        s.detached("N", "T2");
        s["N"]->setParentNode(s["T1"]);
        s["M"]->setParentNode(s["T2"]);
        s["A"]->removeNodes(0, 1);
    }) << "A Z" << QStringList{"R"} << QStringList{"N>?", "M>?", "T1>?", "T2>?"};
}

// Disposing of nodes destroys the trees below them and the detached trees
// they own, and no node that stands anywhere else.
void tst_TreeNodeLifetime::disposalKeepsWhatStandsOutsideItsTrees()
{
    QFETCH(QString, description);
    QFETCH(Scene, scene);
    QFETCH(QString, expected);
    QFETCH(QStringList, destroyed);
    QFETCH(QStringList, owners);

    DisposalScene s(description);
    scene(s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(s.tree().describe(), expected);
    for (const QString &name : destroyed)
        QVERIFY2(!s.survived(name), qPrintable(name));
    for (const QString &entry : owners) {
        const QString name = entry.section(u'>', 0, 0);
        const QString owner = entry.section(u'>', 1);
        QVERIFY2(s.survived(name), qPrintable(name));
        if (owner == u"?")
            continue;
        const QObject *expectedOwner = owner == u"root" ? s.tree().root() : s[owner];
        QCOMPARE(s[name]->parent(), expectedOwner);
    }
}

QTEST_GUILESS_MAIN(tst_TreeNodeLifetime)
#include "tst_treenodelifetime.moc"
