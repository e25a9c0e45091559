// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// TreeInfo against a reference: random edits through every route (node
// operations, the models' row operations, the QML list callbacks, TreeEditing,
// the JSON reader, deleting nodes and models), on trees under models and
// detached, with every info's values and last announcements compared after
// each step to values computed from the tree. Then one test for each way an
// info once fell behind its node, and infos on a thread of their own.

#include "treebuilder.h"
#include "watchedtreemodel.h"

#include <treeediting.h>
#include <treeinfo.h>
#include <treejsonreader.h>
#include <treemodel.h>
#include <treenode.h>
#include <treenode_p.h>

#include <QtCore/qcoreapplication.h>
#include <QtCore/qloggingcategory.h>
#include <QtCore/qscopeguard.h>
#include <QtCore/qset.h>
#include <QtCore/qpointer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qthread.h>
#include <QtQml/qqmllist.h>
#include <QtTest/qabstractitemmodeltester.h>
#include <QtTest/qtest.h>

#include <memory>

using Pl::TreeEditing;
using Pl::TreeInfo;
using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// The QML list property childNodes, as QML's operations reach it.
using NodeList = QQmlListProperty<TreeNode>;
NodeList childNodesOf(TreeNode *node)
{
    return node->property("childNodes").value<NodeList>();
}

// An info and what it last announced, as a binding sees it.
struct InfoRecord
{
    explicit InfoRecord(TreeInfo *info)
        : info(info)
        , childCount(info->childCount())
        , row(info->row())
        , depth(info->depth())
    {
        const auto follow = [this](int *value, int announced) {
            if (*value == announced)
                ++repeated;
            *value = announced;
        };
        connections = {
            QObject::connect(info, &TreeInfo::childCountChanged, info, [=](int v) { follow(&childCount, v); }),
            QObject::connect(info, &TreeInfo::rowChanged, info, [=](int v) { follow(&row, v); }),
            QObject::connect(info, &TreeInfo::depthChanged, info, [=](int v) { follow(&depth, v); }),
        };
    }
    ~InfoRecord()
    {
        for (const QMetaObject::Connection &connection : std::as_const(connections))
            QObject::disconnect(connection);
    }
    Q_DISABLE_COPY_MOVE(InfoRecord)

    QList<QMetaObject::Connection> connections;

    QPointer<TreeInfo> info;
    int childCount;
    int row;
    int depth;
    // Announcements of a value that had not changed.
    int repeated = 0;
};

// Values computed from the tree itself, not through TreeEditing.
struct Expected
{
    int childCount;
    int row;
    int depth;
};

Expected expectedOf(const TreeNode *node, const QList<TreeModel *> &models)
{
    const TreeNode *parent = node->parentNode();
    int depth = 0;
    const TreeNode *top = node;
    for (; top->parentNode(); top = top->parentNode())
        ++depth;
    for (const TreeModel *model : models) {
        if (model->rootNode() == top)
            --depth;
    }
    return {int(node->childNodes().size()), parent ? int(parent->childNodes().indexOf(node)) : -1, depth};
}

QString describeValues(int childCount, int row, int depth)
{
    return QStringLiteral("count %1, row %2, depth %3").arg(childCount).arg(row).arg(depth);
}

// The nodes and models that the random edits work on, and the infos on
// some of the nodes.
class InfoWorld
{
public:
    explicit InfoWorld(quint32 seed)
        : random(seed)
    {
        for (int i = 0; i < 2; ++i)
            addModel();
    }
    // Slots of the infos still edit while the models go.
    ~InfoWorld()
    {
        while (!models.isEmpty())
            delete models.takeLast();
    }

    void step();
    // Empty when every info agrees with the tree; else what differs.
    QString disagreement() const;
    QString lastStep;

private:
    void addModel()
    {
        auto *model = new TreeModel;
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
        models.append(model);
        track(TreeBuilder::build(model->rootNode(), QStringLiteral("A(A1 A2(A2a)) B C(C1)")).values());
    }
    void track(const QList<TreeNode *> &made)
    {
        for (TreeNode *node : made) {
            if (!known.contains(node)) {
                known.insert(node);
                nodes.append(node);
            }
        }
    }
    int pick(int bound) { return bound > 0 ? int(random.bounded(bound)) : 0; }
    bool chance(int percent) { return pick(100) < percent; }
    TreeNode *anyNode();
    // A node or a model's root node, to take children.
    TreeNode *anyParent();
    qsizetype anyRow(const TreeNode *parent) { return qsizetype(pick(int(parent->childCount()) + 2)) - 1; }
    void edit();
    void editFromASlot();

    QRandomGenerator random;
    QList<TreeModel *> models;
    QList<QPointer<TreeNode>> nodes;
    // The nodes ever tracked, by address; rebuilt as the dead ones pile up.
    QSet<const TreeNode *> known;
    std::vector<std::unique_ptr<InfoRecord>> records;
    // Owns the nodes made detached, so that they outlive any model.
    QObject pool;
};

TreeNode *InfoWorld::anyNode()
{
    nodes.removeIf([](const QPointer<TreeNode> &node) { return node.isNull(); });
    if (nodes.size() < known.size() / 2) {
        known.clear();
        for (const QPointer<TreeNode> &node : std::as_const(nodes))
            known.insert(node.data());
    }
    return nodes.isEmpty() ? nullptr : nodes.at(pick(int(nodes.size()))).data();
}

TreeNode *InfoWorld::anyParent()
{
    if (chance(45) && !models.isEmpty())
        return models.at(pick(int(models.size())))->rootNode();
    return anyNode();
}

void InfoWorld::step()
{
    if (chance(10)) {
        if (TreeNode *node = chance(10) && !models.isEmpty() ? models.first()->rootNode() : anyNode()) {
            TreeInfo *info = TreeInfo::of(node);
            const bool known = std::any_of(records.begin(), records.end(),
                                           [info](const auto &record) { return record->info == info; });
            if (!known)
                records.push_back(std::make_unique<InfoRecord>(info));
        }
    }
    if (chance(5))
        editFromASlot();
    edit();
    if (chance(10))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    records.erase(std::remove_if(records.begin(), records.end(), [](const auto &record) { return !record->info; }),
                  records.end());
}

// Not a node whose destruction is being announced (its pointers are cleared
// only when its QObject part goes), nor a QObject ancestor of one, which
// would delete it a second time.
bool mayDelete(TreeNode *node)
{
    const auto dying = [](const TreeNode *each) { return Pl::TreeNodePrivate::get(each)->isDying(); };
    const QList<TreeNode *> owned = node->findChildren<TreeNode *>();
    return !dying(node) && std::none_of(owned.begin(), owned.end(), dying);
}

// A slot of one info's signals edits the tree again, or deletes a node
// (maybe the info's own), inside the announcements of an edit; once.
void InfoWorld::editFromASlot()
{
    if (records.empty())
        return;
    TreeInfo *info = records.at(pick(int(records.size())))->info;
    if (!info)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto once = [this, connection] {
        QObject::disconnect(*connection);
        TreeNode *node = anyNode();
        TreeNode *parent = anyParent();
        if (node && chance(20) && mayDelete(node))
            delete node;
        else if (node && parent && parent->model() != node->model())
            TreeEditing::move(node, parent, anyRow(parent));
        else if (node && parent)
            node->setParentNode(chance(20) ? nullptr : parent);
    };
    *connection = QObject::connect(info, chance(50) ? &TreeInfo::rowChanged : &TreeInfo::childCountChanged, once);
}

void InfoWorld::edit()
{
    TreeNode *node = anyNode();
    TreeNode *parent = anyParent();
    if (!node || !parent) {
        addModel();
        lastStep = QStringLiteral("a model added");
        return;
    }
    const QPointer<TreeNode> guardedParent(parent);
    const QString nodeName = TreeBuilder::nameOf(node);
    const QString parentName = TreeBuilder::nameOf(parent);
    TreeNode *from = node->parentNode();
    const qsizetype rowInFrom = from ? from->indexOf(node) : -1;
    NodeList list = childNodesOf(parent);
    // A pool grown large shrinks again.
    const int choice = nodes.size() > 80 && chance(50) ? (node->model() ? 5 : 14) : pick(20);
    switch (choice) {
    case 0:
    {
        auto *top = new TreeNode(&pool);
        top->setDisplayData(QStringLiteral("N"));
        track({top});
        track(TreeBuilder::build(top, QStringLiteral("N1(N1a) N2")).values());
    }
        lastStep = QStringLiteral("a detached tree made");
        break;
    case 1: {
        // Made detached, then put into a tree by the core: infos made meanwhile
        // follow it.
        auto *made = new TreeNode(&pool);
        made->setDisplayData(QStringLiteral("D"));
        track({made});
        records.push_back(std::make_unique<InfoRecord>(TreeInfo::of(made)));
        parent->insertNode(made, anyRow(parent));
        lastStep = QStringLiteral("a new node with an info inserted into ") + parentName;
        break;
    }
    case 2:
        if (!node->parentNode())
            parent->insertNode(node, anyRow(parent));
        lastStep = QStringLiteral("insertNode %1 into %2").arg(nodeName, parentName);
        break;
    case 3:
        parent->insertNodes(anyRow(parent), 1 + pick(3));
        lastStep = QStringLiteral("insertNodes into ") + parentName;
        break;
    case 4:
        if (from)
            from->removeNode(node);
        lastStep = QStringLiteral("removeNode ") + nodeName;
        break;
    case 5:
        if (from)
            from->removeNodes(rowInFrom, qMin<qsizetype>(1 + pick(2), from->childCount() - rowInFrom));
        lastStep = QStringLiteral("removeNodes at ") + nodeName;
        break;
    case 6:
        if (from)
            from->moveNode(rowInFrom, anyRow(from), 1);
        lastStep = QStringLiteral("moveNode ") + nodeName;
        break;
    case 7:
        if (from)
            from->moveNodes(rowInFrom, 1, parent, anyRow(parent));
        lastStep = QStringLiteral("moveNodes %1 to %2").arg(nodeName, parentName);
        break;
    case 8:
        node->setParentNode(chance(20) ? nullptr : parent);
        lastStep = QStringLiteral("setParentNode %1 to %2").arg(nodeName, parentName);
        break;
    case 9:
        parent->clear();
        lastStep = QStringLiteral("clear ") + parentName;
        break;
    case 10: {
        TreeModel *model = parent->model();
        const QModelIndex index = parent->modelIndex();
        if (model && !(index.isValid() || parent == model->rootNode()))
            break;
        if (model) {
            switch (pick(3)) {
            case 0:
                model->insertRows(int(anyRow(parent)) + 1, 1 + pick(2), index);
                break;
            case 1:
                model->removeRows(0, qMin(1, model->rowCount(index)), index);
                break;
            default:
                model->moveRows(index, 0, qMin(1, model->rowCount(index)), index, int(parent->childCount()));
                break;
            }
        }
        lastStep = QStringLiteral("a row operation of the model under ") + parentName;
        break;
    }
    case 11:
        list.append(&list, node);
        lastStep = QStringLiteral("childNodes.push %1 onto %2").arg(nodeName, parentName);
        break;
    case 12: {
        // The assignment childNodes = [...]: the list is cleared, then each
        // node appended.
        // The slots of the announcements may delete any of them, as the
        // garbage collector nulls a script's references.
        QList<QPointer<TreeNode>> assigned{node};
        if (TreeNode *other = anyNode())
            assigned.append(other);
        if (chance(50) && parent->childCount() > 0)
            assigned.append(parent->childNode(pick(int(parent->childCount()))));
        list.clear(&list);
        for (const QPointer<TreeNode> &each : std::as_const(assigned)) {
            if (each && guardedParent)
                list.append(&list, each);
        }
        lastStep = QStringLiteral("childNodes of %1 assigned").arg(parentName);
        break;
    }
    case 13:
        if (parent->childCount() > 0)
            list.replace(&list, pick(int(parent->childCount())), node);
        else
            list.removeLast(&list);
        lastStep = QStringLiteral("childNodes replace or removeLast in ") + parentName;
        break;
    case 14:
        delete node;
        lastStep = QStringLiteral("delete ") + nodeName;
        break;
    case 15:
        if (chance(20) && !models.isEmpty()) {
            delete models.takeAt(pick(int(models.size())));
            addModel();
            lastStep = QStringLiteral("delete a model, make another");
        }
        break;
    case 16:
        switch (pick(4)) {
        case 0:
            TreeEditing::move(node, parent, anyRow(parent));
            break;
        case 1:
            TreeEditing::insert(node, parent, anyRow(parent));
            break;
        case 2:
            TreeEditing::detach(node);
            break;
        default:
            TreeEditing::remove(node);
            break;
        }
        lastStep = QStringLiteral("TreeEditing on %1 and %2").arg(nodeName, parentName);
        break;
    case 17: {
        Pl::TreeJsonReader reader;
        reader.readData(R"({"roles": [], "nodes": [{"display": "J", "children": [{"display": "J1"}]}]})", parent,
                        anyRow(parent));
        lastStep = QStringLiteral("JSON read into ") + parentName;
        break;
    }
    default:
        if (from && chance(50))
            from->moveNodes(rowInFrom, 1, from, anyRow(from));
        else
            parent->insertNodes(anyRow(parent), 1);
        lastStep = QStringLiteral("an edit of ") + parentName;
        break;
    }
    // Nodes made by the edit join the pool; slots may have deleted some of
    // those the edit returned, so they are found where they stand.
    if (TreeNode *changed = guardedParent.data())
        track(TreeEditing::descendants(changed));
}

QString InfoWorld::disagreement() const
{
    for (const auto &record : records) {
        const TreeInfo *info = record->info;
        if (!info)
            continue;
        const TreeNode *node = info->node();
        if (!node)
            return QStringLiteral("an info lost its living node");
        const Expected expected = expectedOf(node, models);
        const QString want = describeValues(expected.childCount, expected.row, expected.depth);
        const QString read = describeValues(info->childCount(), info->row(), info->depth());
        const QString announced = describeValues(record->childCount, record->row, record->depth);
        if (read != want || announced != want) {
            return QStringLiteral("%1: expected %2, read %3, announced %4")
                .arg(TreeBuilder::nameOf(node), want, read, announced);
        }
        if (record->repeated > 0)
            return TreeBuilder::nameOf(node) + QStringLiteral(": a value announced that had not changed");
    }
    return {};
}

// Runs a function on a thread of its own, with an event loop.
void runOnThread(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    thread->wait();
}

} // namespace

class tst_TreeInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void againstTheTree_data();
    void againstTheTree();
    void followsANodeMadeDetached();
    void followsMovesBetweenModelsAtOnce_data();
    void followsMovesBetweenModelsAtOnce();
    void followsAnAssignmentWithinOneModel();
    void survivorsOfADeletedModel();
    void depthBelowAMovedSubtree();
    void infosPerThread();
};

void tst_TreeInfo::againstTheTree_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
        QTest::addRow("seed %u", seed) << seed;
}

void tst_TreeInfo::againstTheTree()
{
    QFETCH(quint32, seed);
    // The random edits ask for much that the library refuses.
    QLoggingCategory::setFilterRules(QStringLiteral("pelorin.models*.warning=false"));
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    InfoWorld world(seed);
    for (int step = 0; step < 2000; ++step) {
        world.step();
        const QString disagreement = world.disagreement();
        if (!disagreement.isEmpty())
            QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(world.lastStep, disagreement)));
    }
}

// Made while the node stands in no list; the core then puts the node into a
// model, and edits its children.
void tst_TreeInfo::followsANodeMadeDetached()
{
    WatchedTreeModel model(QStringLiteral("A(A1 A2) B"));
    TreeNode detached;
    InfoRecord record(TreeInfo::of(&detached));
    QCOMPARE(describeValues(record.childCount, record.row, record.depth), describeValues(0, -1, 0));
    model.node(QStringLiteral("A"))->insertNode(&detached, 1);
    QCOMPARE(describeValues(record.childCount, record.row, record.depth), describeValues(0, 1, 1));
    detached.insertNodes(0, 2);
    QCOMPARE(record.childCount, 2);
    model.node(QStringLiteral("A"))->removeNodes(0, 1);
    QCOMPARE(record.row, 0);
    model.model()->removeRows(0, 1, detached.modelIndex());
    QCOMPARE(record.childCount, 1);
    QVERIFY(TreeEditing::detach(&detached));
    QCOMPARE(describeValues(record.childCount, record.row, record.depth), describeValues(1, -1, 0));
    QCOMPARE(record.repeated, 0);
}

void tst_TreeInfo::followsMovesBetweenModelsAtOnce_data()
{
    QTest::addColumn<int>("route");
    QTest::newRow("moveNodes") << 0;
    QTest::newRow("setParentNode") << 1;
    QTest::newRow("childNodes.push") << 2;
    QTest::newRow("TreeEditing::move") << 3;
}

// No event loop runs between the move and the comparisons.
void tst_TreeInfo::followsMovesBetweenModelsAtOnce()
{
    QFETCH(int, route);
    WatchedTreeModel source(QStringLiteral("A(A1(A1a) A2)"));
    WatchedTreeModel destination(QStringLiteral("P(Q R)"));
    TreeNode *a1 = source.node(QStringLiteral("A1"));
    TreeNode *r = destination.node(QStringLiteral("R"));
    InfoRecord moved(TreeInfo::of(a1));
    InfoRecord below(TreeInfo::of(source.node(QStringLiteral("A1a"))));
    InfoRecord left(TreeInfo::of(source.node(QStringLiteral("A2"))));
    InfoRecord target(TreeInfo::of(r));
    switch (route) {
    case 0:
        QVERIFY(source.node(QStringLiteral("A"))->moveNodes(0, 1, r, 0));
        break;
    case 1:
        a1->setParentNode(r);
        break;
    case 2: {
        NodeList list = childNodesOf(r);
        list.append(&list, a1);
        break;
    }
    default:
        QVERIFY(TreeEditing::move(a1, r));
        break;
    }
    QCOMPARE(destination.describe(), QStringLiteral("P(Q R(A1(A1a)))"));
    QCOMPARE(describeValues(moved.childCount, moved.row, moved.depth), describeValues(1, 0, 2));
    QCOMPARE(describeValues(below.childCount, below.row, below.depth), describeValues(0, 0, 3));
    QCOMPARE(describeValues(left.childCount, left.row, left.depth), describeValues(0, 0, 1));
    QCOMPARE(target.childCount, 1);
}

// childNodes = [a2]: A2 leaves the list and comes back at row 0.
void tst_TreeInfo::followsAnAssignmentWithinOneModel()
{
    WatchedTreeModel model(QStringLiteral("A(A1 A2(A2a)) B"));
    TreeNode *a = model.node(QStringLiteral("A"));
    InfoRecord a2(TreeInfo::of(model.node(QStringLiteral("A2"))));
    InfoRecord a2a(TreeInfo::of(model.node(QStringLiteral("A2a"))));
    InfoRecord parent(TreeInfo::of(a));
    NodeList list = childNodesOf(a);
    list.clear(&list);
    list.append(&list, model.node(QStringLiteral("A2")));
    QCOMPARE(model.describe(), QStringLiteral("A(A2(A2a)) B"));
    QCOMPARE(describeValues(a2.childCount, a2.row, a2.depth), describeValues(1, 0, 1));
    QCOMPARE(describeValues(a2a.childCount, a2a.row, a2a.depth), describeValues(0, 0, 2));
    QCOMPARE(parent.childCount, 1);
}

// Nodes that outlive their model are detached trees: each top-level node
// is the top of one, at depth 0 and in no list.
void tst_TreeInfo::survivorsOfADeletedModel()
{
    QObject owner;
    auto *model = new TreeModel;
    const QHash<QString, TreeNode *> nodes = TreeBuilder::build(model->rootNode(), QStringLiteral("A(A1(A1a)) B"));
    std::vector<std::unique_ptr<InfoRecord>> records;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("A1a"), QStringLiteral("B")}) {
        nodes.value(name)->setParent(&owner);
        records.push_back(std::make_unique<InfoRecord>(TreeInfo::of(nodes.value(name))));
    }
    // What slots of the model's destruction read is possible too.
    QStringList seen;
    QObject::connect(model, &QObject::destroyed, &owner, [&] {
        for (const auto &record : std::as_const(records))
            seen.append(describeValues(record->info->childCount(), record->info->row(), record->info->depth()));
    });
    delete model;
    QCOMPARE(seen, QStringList({describeValues(1, 0, 0), describeValues(1, 0, 1), describeValues(0, 0, 2),
                                describeValues(0, 1, 0)}));
    const QStringList expected{describeValues(1, -1, 0), describeValues(1, 0, 1), describeValues(0, 0, 2),
                               describeValues(0, -1, 0)};
    QStringList announced;
    QStringList read;
    for (const auto &record : std::as_const(records)) {
        announced.append(describeValues(record->childCount, record->row, record->depth));
        read.append(describeValues(record->info->childCount(), record->info->row(), record->info->depth()));
    }
    QCOMPARE(announced, expected);
    QCOMPARE(read, expected);
}

// A subtree far larger than the number of infos moves: the infos below it
// are found without walking it.
void tst_TreeInfo::depthBelowAMovedSubtree()
{
    WatchedTreeModel model(QStringLiteral("A B"));
    TreeNode *a = model.node(QStringLiteral("A"));
    TreeNode *deep = a;
    for (int level = 0; level < 50; ++level) {
        deep->insertNodes(0, 3);
        deep = deep->childNode(1);
    }
    InfoRecord record(TreeInfo::of(deep));
    QCOMPARE(record.depth, 50);
    QVERIFY(TreeEditing::move(a, model.node(QStringLiteral("B"))));
    QCOMPARE(record.depth, 51);
    a->setParentNode(nullptr);
    QCOMPARE(record.depth, 50);
    QCOMPARE(record.repeated, 0);
}

// Each thread keeps its own infos; a node of another thread gets none.
void tst_TreeInfo::infosPerThread()
{
    WatchedTreeModel model(QStringLiteral("A(A1) B"));
    TreeNode *a1 = model.node(QStringLiteral("A1"));
    InfoRecord here(TreeInfo::of(a1));
    QString there;
    bool refused = false;
    runOnThread([&] {
        QTest::ignoreMessage(QtWarningMsg, "TreeInfo::of: refused a node of another thread");
        refused = TreeInfo::of(a1) == nullptr;
        TreeModel own;
        TreeBuilder::build(own.rootNode(), QStringLiteral("X(X1 X2)"));
        TreeNode *x2 = own.rootNode()->childNode(0)->childNode(1);
        InfoRecord record(TreeInfo::of(x2));
        own.rootNode()->childNode(0)->moveNode(1, 0);
        x2->insertNodes(0, 1);
        there = describeValues(record.childCount, record.row, record.depth);
    });
    QVERIFY(refused);
    QCOMPARE(there, describeValues(1, 0, 1));
    model.node(QStringLiteral("A"))->insertNodes(0, 1);
    QCOMPARE(here.row, 1);
}

QTEST_GUILESS_MAIN(tst_TreeInfo)

#include "tst_treeinfo.moc"
