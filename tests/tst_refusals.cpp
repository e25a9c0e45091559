// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Requests the library refuses or ignores: each changes nothing, announces
// nothing and says why in a warning of the category "pelorin.models".

#include "watchedtreemodel.h"

#include <QtCore/qidentityproxymodel.h>
#include <QtCore/qloggingcategory.h>
#include <QtCore/qthread.h>
#include <QtQml/qqmllist.h>
#include <QtTest/qtest.h>

#include <functional>
#include <memory>

using Pl::TreeModel;
using Pl::TreeNode;

class tst_Refusals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedRequestsWarn_data();
    void refusedRequestsWarn();
    void acceptedRequestsAreQuiet();
    void roleNamesThatCollideWarn_data();
    void roleNamesThatCollideWarn();
    void indexesOfOtherModelsDesignateNoNode_data();
    void indexesOfOtherModelsDesignateNoNode();
    void nodesOfOtherThreadsAreRefused();
};

using Request = std::function<void(WatchedTreeModel &, TreeNode &detached)>;

static QQmlListProperty<TreeNode> childList(TreeNode *node)
{
    return node->property("childNodes").value<QQmlListProperty<TreeNode>>();
}

void tst_Refusals::refusedRequestsWarn_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("warning");

    const auto node = [](WatchedTreeModel &tree, const char *name) {
        return tree.node(QLatin1String(name));
    };
    QTest::newRow("insert null") << Request([](WatchedTreeModel &tree, TreeNode &) {
        tree.root()->insertNode(nullptr, 0);
    }) << "Pl::TreeNode: cannot insert a null node; nothing is inserted";
    QTest::newRow("insert a node that stands elsewhere") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        node(tree, "B")->insertNode(node(tree, "A1"), 0);
    }) << "Pl::TreeNode: cannot insert a node that stands in a child list; move it instead; nothing is inserted";
    QTest::newRow("insert a root node") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        TreeModel other;
        node(tree, "B")->insertNode(other.rootNode(), 0);
    }) << "Pl::TreeNode: cannot insert a model's root node; nothing is inserted";
    QTest::newRow("insert into own subtree") << Request([](WatchedTreeModel &, TreeNode &detached) {
        detached.childNode(0)->insertNode(&detached, 0);
    }) << "Pl::TreeNode: cannot insert a node into itself or below itself; nothing is inserted";
    QTest::newRow("insert into own subtree, left by a destroyed model") << Request([](WatchedTreeModel &, TreeNode &) {
        // The tree outlives its model: its nodes stand under no model again.
        TreeNode top;
        auto *child = new TreeNode(&top);
        top.insertNode(child, 0);
        auto model = std::make_unique<TreeModel>();
        model->rootNode()->insertNode(&top, 0);
        model.reset();
        child->insertNode(&top, 0);
        QCOMPARE(top.parentNode(), nullptr);
    }) << "Pl::TreeNode: cannot insert a node into itself or below itself; nothing is inserted";
    QTest::newRow("remove a range outside") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        node(tree, "A")->removeNodes(1, 2);
    }) << "Pl::TreeNode: cannot remove 2 rows from row 1 of 2 children";
    QTest::newRow("remove a node that is no child") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        QCOMPARE(node(tree, "A")->removeNode(node(tree, "B")), -1);
    }) << "Pl::TreeNode: cannot remove a node that is no child";
    QTest::newRow("move outside the list") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        QVERIFY(!node(tree, "A")->moveNode(2, 0));
    }) << "Pl::TreeNode: cannot move rows outside the child list";
    QTest::newRow("move to null") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        QVERIFY(!node(tree, "A")->moveNodes(0, 1, nullptr, 0));
    }) << "Pl::TreeNode: cannot move nodes to a null parent";
    QTest::newRow("move below itself") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        QVERIFY(!tree.root()->moveNodes(0, 1, node(tree, "A1"), 0));
    }) << "Pl::TreeNode: cannot move nodes into themselves or below themselves";
    QTest::newRow("re-parent below itself") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        node(tree, "A")->setParentNode(node(tree, "A2"));
    }) << "Pl::TreeNode: cannot move nodes into themselves or below themselves";
    QTest::newRow("list append null") << Request([](WatchedTreeModel &tree, TreeNode &) {
        QQmlListProperty<TreeNode> list = childList(tree.root());
        list.append(&list, nullptr);
    }) << "Pl::TreeNode: cannot add a null node to a node list";
    QTest::newRow("list append non-node") << Request([](WatchedTreeModel &tree, TreeNode &) {
        QObject object;
        QQmlListProperty<TreeNode> list = childList(tree.root());
        list.append(&list, reinterpret_cast<TreeNode *>(&object));
    }) << "Pl::TreeNode: cannot add an object that is no TreeNode to a node list";
    QTest::newRow("list replace outside") << Request([](WatchedTreeModel &tree, TreeNode &detached) {
        QQmlListProperty<TreeNode> list = childList(tree.root());
        list.replace(&list, 5, &detached);
    }) << "Pl::TreeNode: cannot replace row 5 of 2 children";
    QTest::newRow("list replace with an ancestor") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        QQmlListProperty<TreeNode> list = childList(node(tree, "A"));
        list.replace(&list, 0, node(tree, "A"));
    }) << "Pl::TreeNode: cannot put a node into itself or below itself";
    QTest::newRow("list remove last of none") << Request([node](WatchedTreeModel &tree, TreeNode &) {
        QQmlListProperty<TreeNode> list = childList(node(tree, "B"));
        list.removeLast(&list);
    }) << "Pl::TreeNode: cannot remove 1 rows from row -1 of 0 children";
    QTest::newRow("insertRows at the top") << Request([](WatchedTreeModel &tree, TreeNode &) {
        QVERIFY(!tree.model()->insertRows(0, 1));
    }) << "Pl::TreeModel::insertRows: the invalid index designates no node; edit the top-level rows "
          "through rootNode() or rootNodes";
    QTest::newRow("removeRows with another model's index") << Request([](WatchedTreeModel &tree, TreeNode &) {
        WatchedTreeModel other(QStringLiteral("X(X1)"));
        QVERIFY(!tree.model()->removeRows(0, 1, other.node(QStringLiteral("X"))->modelIndex()));
    }) << "Pl::TreeModel::removeRows: the index belongs to another model";
}

void tst_Refusals::refusedRequestsWarn()
{
    QFETCH(Request, request);
    QFETCH(QString, warning);

    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B"));
    TreeNode detached;
    TreeBuilder::build(&detached, QStringLiteral("d1"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    request(tree, detached);
    QCOMPARE(tree.describe(), QStringLiteral("A(A1 A2) B"));
    QCOMPARE(tree.takeSignals(), QStringList());
    QCOMPARE(TreeBuilder::describe(&detached), QStringLiteral("d1"));
}

// No warning is due for requests that the library carries out, for empty
// requests, or for moves that leave the order as it is.
void tst_Refusals::acceptedRequestsAreQuiet()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B"));
    TreeNode *a = tree.node(QStringLiteral("A"));
    a->insertNodes(QList<TreeNode *>(), 0);
    a->insertNodes(0, 0);
    a->removeNodes(0, 0);
    tree.node(QStringLiteral("B"))->clear();
    QVERIFY(!a->moveNode(0, 0));
    QVERIFY(!a->moveNode(1, -1));
    QVERIFY(a->moveNode(0, -1));
    tree.node(QStringLiteral("A1"))->setParentNode(tree.node(QStringLiteral("B")));
    tree.node(QStringLiteral("A1"))->setParentNode(nullptr);
    a->removeNodes(0, -1);
    tree.model()->setRoles({"done", "priority"});
    QCOMPARE(tree.describe(), QStringLiteral("A B"));
}

void tst_Refusals::roleNamesThatCollideWarn_data()
{
    QTest::addColumn<QByteArrayList>("roles");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("standard name") << QByteArrayList{"done", "display"}
                                   << QStringList{"Pl::TreeModel: the role name \"display\" shadows a standard role"};
    QTest::newRow("repeated name") << QByteArrayList{"done", "owner", "done"}
                                   << QStringList{"Pl::TreeModel: the role name \"done\" is listed twice"};
    QTest::newRow("both") << QByteArrayList{"toolTip", "toolTip"}
                          << QStringList{"Pl::TreeModel: the role name \"toolTip\" shadows a standard role",
                                         "Pl::TreeModel: the role name \"toolTip\" shadows a standard role"};
}

// The names are still taken as they are.
void tst_Refusals::roleNamesThatCollideWarn()
{
    QFETCH(QByteArrayList, roles);
    QFETCH(QStringList, warnings);

    TreeModel model;
    for (const QString &warning : std::as_const(warnings))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    model.setRoles(roles);
    QCOMPARE(model.roles(), roles);
    QCOMPARE(model.roleNames().size(), 6 + roles.size());
}

using IndexSource = std::function<QModelIndex(WatchedTreeModel &other, QIdentityProxyModel &proxy)>;

void tst_Refusals::indexesOfOtherModelsDesignateNoNode_data()
{
    QTest::addColumn<IndexSource>("source");
    QTest::newRow("another TreeModel") << IndexSource([](WatchedTreeModel &other, QIdentityProxyModel &) {
        return other.node(QStringLiteral("X"))->modelIndex();
    });
    QTest::newRow("a proxy of this model") << IndexSource([](WatchedTreeModel &, QIdentityProxyModel &proxy) {
        return proxy.index(0, 0);
    });
}

// Every method that reads the node behind an index answers as for an index
// without a node, and does not read the foreign internal pointer.
void tst_Refusals::indexesOfOtherModelsDesignateNoNode()
{
    QFETCH(IndexSource, source);

    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B"));
    WatchedTreeModel other(QStringLiteral("X(X1 X2 X3)"));
    QIdentityProxyModel proxy;
    proxy.setSourceModel(tree.model());
    const QModelIndex foreign = source(other, proxy);
    QVERIFY(foreign.isValid());
    TreeModel *model = tree.model();

    QCOMPARE(model->rowCount(foreign), 0);
    QVERIFY(!model->hasChildren(foreign));
    QVERIFY(!model->index(0, 0, foreign).isValid());
    QVERIFY(!model->parent(foreign).isValid());
    QVERIFY(!model->data(foreign, Qt::DisplayRole).isValid());
    QVERIFY(!model->setData(foreign, QStringLiteral("changed"), Qt::DisplayRole));
    QCOMPARE(model->node(foreign), nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("insertRows: the index belongs")));
    QVERIFY(!model->insertRows(0, 1, foreign));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("removeRows: the index belongs")));
    QVERIFY(!model->removeRows(0, 1, foreign));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moveRows: the index belongs")));
    QVERIFY(!model->moveRows(foreign, 0, 1, tree.node(QStringLiteral("A"))->modelIndex(), 0));
    QCOMPARE(tree.describe(), QStringLiteral("A(A1 A2) B"));
    QCOMPARE(other.describe(), QStringLiteral("X(X1 X2 X3)"));
    QCOMPARE(tree.takeSignals(), QStringList());
}

// Like QObject::setParent(), a tree takes no node of another thread, so a
// worker's deletion never reaches the model from that thread.
void tst_Refusals::nodesOfOtherThreadsAreRefused()
{
    WatchedTreeModel tree(QStringLiteral("A B"));
    QThread worker;
    worker.start();
    auto foreignNode = std::make_unique<TreeNode>();
    foreignNode->moveToThread(&worker);

    QTest::ignoreMessage(QtWarningMsg, "Pl::TreeNode: cannot insert a node of another thread; nothing is inserted");
    tree.root()->insertNode(foreignNode.get(), 0);
    QTest::ignoreMessage(QtWarningMsg, "Pl::TreeNode: cannot move nodes to a parent of another thread");
    QVERIFY(!tree.root()->moveNodes(0, 1, foreignNode.get(), 0));
    QCOMPARE(foreignNode->parentNode(), nullptr);
    QCOMPARE(tree.describe(), QStringLiteral("A B"));
    QCOMPARE(tree.takeSignals(), QStringList());

    worker.quit();
    worker.wait();
}

QTEST_GUILESS_MAIN(tst_Refusals)
#include "tst_refusals.moc"
