// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Role values, change notifications and structure queries of a single node.

#include "watchedtreemodel.h"

#include <treenode_p.h>

#include <QtCore/qmap.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

#include <limits>

using Pl::TreeNode;

namespace {

using Getter = QVariant (TreeNode::*)() const;
using Setter = void (TreeNode::*)(const QVariant &);
using Signal = void (TreeNode::*)(const QVariant &);

// Member pointers for one standard role, so that one loop can write, read and listen to it without
// a switch over the roles.
struct NamedRole
{
    int role;
    Getter getter;
    Setter setter;
    Signal changed;
};

// Holds one entry for each role from Qt::DisplayRole (0) to Qt::WhatsThisRole (5). ChangeLog
// connects to the whole table, so a signal sent for the wrong role shows up as an unexpected
// entry.
const NamedRole namedRoles[] = {
    {Qt::DisplayRole, &TreeNode::displayData, &TreeNode::setDisplayData, &TreeNode::displayDataChanged},
    {Qt::DecorationRole, &TreeNode::decorationData, &TreeNode::setDecorationData, &TreeNode::decorationDataChanged},
    {Qt::EditRole, &TreeNode::editData, &TreeNode::setEditData, &TreeNode::editDataChanged},
    {Qt::ToolTipRole, &TreeNode::toolTipData, &TreeNode::setToolTipData, &TreeNode::toolTipDataChanged},
    {Qt::StatusTipRole, &TreeNode::statusTipData, &TreeNode::setStatusTipData, &TreeNode::statusTipDataChanged},
    {Qt::WhatsThisRole, &TreeNode::whatsThisData, &TreeNode::setWhatsThisData, &TreeNode::whatsThisDataChanged},
};

// Every signal a write can send, in the order they arrive.
class ChangeLog
{
public:
    // A null model is allowed and stands for a detached node: then only the node's own signals are
    // logged. Both sources write to one list, because the order between them is part of what the
    // tests compare.
    ChangeLog(QAbstractItemModel *model, TreeNode *node)
    {
        if (model) {
            QObject::connect(model, &QAbstractItemModel::dataChanged, &m_context,
                             [this, node](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                          const QList<int> &roles) {
                                 // A range wider than the one cell of the node is logged as
                                 // "other" and fails the comparison, as does a change reported for
                                 // a different row.
                                 const bool self = topLeft == node->modelIndex() && bottomRight == topLeft;
                                 m_entries.append(QStringLiteral("model %1 %2")
                                                      .arg(self ? QStringLiteral("self") : QStringLiteral("other"))
                                                      .arg(roles.value(0)));
                             });
        }
        for (const NamedRole &named : namedRoles) {
            // The entry is copied into the lambda to keep its role number for the text. An invalid
            // value turns into an empty string, so an invalid write to the edit role is logged as
            // "node 2 " with the blank at the end.
            QObject::connect(node, named.changed, &m_context, [this, named](const QVariant &value) {
                m_entries.append(QStringLiteral("node %1 %2").arg(named.role).arg(value.toString()));
            });
        }
    }
    // Hands out the entries since the last call and leaves the list empty, so each check sees the
    // signals of one write.
    QStringList take() { return std::exchange(m_entries, {}); }

private:
    // Receiver of the connections: when the log goes out of scope it takes them down, and no
    // lambda is left holding a dead log.
    QObject m_context;
    QStringList m_entries;
};

} // namespace

class tst_TreeNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newNodeIsEmptyAndDetached();
    void childLookupStaysInBounds();
    void writesNotifyOnlyOnChange_data();
    void writesNotifyOnlyOnChange();
    void namedAccessorsUseTheirRole();
    void rolesDoNotFallBackOnEachOther();
    void rootNodeWritesStayOffTheModel();
    void customRolesReadNodeProperties_data();
    void customRolesReadNodeProperties();
    void storedValueOutranksProperty();
    void modelIndexMatchesModel();
    void rowLookupsSurviveEdits();
    void staleRowHintsAreSearchedThenRenumbered();
    void roleStoreAllocatesOnFirstWrite();
    void roleStoreKeepsEveryRole_data();
    void roleStoreKeepsEveryRole();
};

void tst_TreeNode::newNodeIsEmptyAndDetached()
{
    TreeNode node;
    TreeNode other;
    // The probed numbers lie on both sides of the standard roles (0 to 5) and of Qt::UserRole
    // (256). With nothing stored and no model to name a role, each must give an invalid value, not
    // fail.
    for (int role : {-1, 0, 1, 5, 6, 255, 256, 257})
        QVERIFY(!node.data(role).isValid());
    QCOMPARE(node.childCount(), 0);
    QCOMPARE(node.childNode(0), nullptr);
    QCOMPARE(node.indexOf(&other), -1);
    QCOMPARE(node.indexOf(nullptr), -1);
    QCOMPARE(node.parentNode(), nullptr);
    QCOMPARE(node.model(), nullptr);
    QVERIFY(!node.modelIndex().isValid());
    QVERIFY(node.childNodes().isEmpty());
}

// The parent hangs under no model, so row lookups have to work from the child list alone. Both
// ends are probed: -1, and 3 as the first row past three children.
void tst_TreeNode::childLookupStaysInBounds()
{
    TreeNode parent;
    const auto nodes = TreeBuilder::build(&parent, QStringLiteral("Alpha Bravo Charlie"));
    QCOMPARE(parent.childNode(-1), nullptr);
    QCOMPARE(parent.childNode(3), nullptr);
    QCOMPARE(parent.childNode(2), nodes.value(QStringLiteral("Charlie")));
    QCOMPARE(parent.indexOf(nodes.value(QStringLiteral("Bravo"))), 1);
    QCOMPARE(parent.childNodes(),
             (QList<TreeNode *>{nodes.value(QStringLiteral("Alpha")), nodes.value(QStringLiteral("Bravo")),
                                nodes.value(QStringLiteral("Charlie"))}));
}

// The row name tells what the second write is compared with: 1 and 1.0 count as equal because
// QVariant compares numbers across types. Roles 10, -1 and 300 lie outside the six standard ones
// and must store and notify the model in the same way.
void tst_TreeNode::writesNotifyOnlyOnChange_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<bool>("secondNotifies");

    QTest::newRow("same value") << int(Qt::DisplayRole) << QVariant(QStringLiteral("x"))
                                << QVariant(QStringLiteral("x")) << false;
    QTest::newRow("equal across types") << int(Qt::DisplayRole) << QVariant(1) << QVariant(1.0) << false;
    QTest::newRow("invalid twice") << int(Qt::EditRole) << QVariant() << QVariant() << false;
    QTest::newRow("new value") << int(Qt::ToolTipRole) << QVariant(1) << QVariant(2) << true;
    QTest::newRow("role 10") << 10 << QVariant(1) << QVariant(2) << true;
    QTest::newRow("role -1") << -1 << QVariant(1) << QVariant(1) << false;
    QTest::newRow("custom role") << 300 << QVariant(1) << QVariant(2) << true;
}

// The first write to a role always stores and notifies, even an invalid
// value; a write of an equal value is answered true and sends nothing. The
// model hears about it before the node's own signal, which only the six
// standard roles have.
void tst_TreeNode::writesNotifyOnlyOnChange()
{
    QFETCH(int, role);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(bool, secondNotifies);

    WatchedTreeModel tree(QStringLiteral("A(A1)"));
    TreeNode *node = tree.node(QStringLiteral("A1"));
    ChangeLog log(tree.model(), node);
    // The standard roles are the unbroken range 0 to 5, the same ones namedRoles lists. For other
    // roles only the model's entry is expected.
    const bool named = role >= Qt::DisplayRole && role <= Qt::WhatsThisRole;
    // Builds the full log of one successful write, model first. Writing 2 to the tooltip role (3)
    // gives "model self 3" and then "node 3 2".
    const auto expected = [&](const QVariant &value) {
        QStringList entries{QStringLiteral("model self %1").arg(role)};
        if (named)
            entries.append(QStringLiteral("node %1 %2").arg(role).arg(value.toString()));
        return entries;
    };

    // The row "invalid twice" depends on this step: a role that was never written reads as invalid
    // too, yet writing an invalid value to it is a first write and has to be logged.
    QVERIFY(node->setData(first, role));
    QCOMPARE(log.take(), expected(first));
    QCOMPARE(node->data(role), first);

    QVERIFY(node->setData(second, role));
    QCOMPARE(log.take(), secondNotifies ? expected(second) : QStringList());
    // A write that was not signalled must not have changed the stored value either.
    QCOMPARE(node->data(role), secondNotifies ? second : first);

    // The same first write without a model: the node's own signal still comes for a standard role,
    // and a custom role is stored in silence.
    TreeNode detached;
    ChangeLog detachedLog(nullptr, &detached);
    QVERIFY(detached.setData(first, role));
    QCOMPARE(detachedLog.take().size(), named ? 1 : 0);
}

void tst_TreeNode::namedAccessorsUseTheirRole()
{
    for (const NamedRole &named : namedRoles) {
        TreeNode node;
        QSignalSpy changed(&node, named.changed);
        // The role number is part of the value, so a getter that reads the slot of another role
        // gives a different string.
        const QVariant value = QStringLiteral("value %1").arg(named.role);
        (node.*named.setter)(value);
        QCOMPARE((node.*named.getter)(), value);
        QCOMPARE(node.data(named.role), value);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0), value);
        // The other five roles must still read as invalid: a setter writes its own role and no
        // second one.
        for (const NamedRole &otherRole : namedRoles) {
            if (otherRole.role != named.role)
                QVERIFY(!(node.*otherRole.getter)().isValid());
        }
    }
}

// Unlike QStandardItem, where display and edit share one value, a node keeps the two apart. Both
// directions are tried, each on a fresh node so that the first write cannot hide the result of the
// second.
void tst_TreeNode::rolesDoNotFallBackOnEachOther()
{
    TreeNode node;
    node.setDisplayData(QStringLiteral("shown"));
    QVERIFY(!node.editData().isValid());
    TreeNode other;
    other.setEditData(QStringLiteral("edited"));
    QVERIFY(!other.displayData().isValid());
}

// The root node stands for no row, so a value written to it must not reach
// the model's views as a change of some row.
void tst_TreeNode::rootNodeWritesStayOffTheModel()
{
    WatchedTreeModel tree(QStringLiteral("A"));
    QSignalSpy dataChanged(tree.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy displayChanged(tree.root(), &TreeNode::displayDataChanged);

    QVERIFY(tree.root()->setData(QStringLiteral("title"), Qt::DisplayRole));
    QCOMPARE(tree.root()->displayData(), QVariant(QStringLiteral("title")));
    // The node's own signal is sent for the root as for other nodes; only the model's dataChanged
    // is held back.
    QCOMPARE(displayChanged.size(), 1);
    QCOMPARE(dataChanged.size(), 0);
}

// Numbers start at 257 for the first name, so "priority" in second place is read through 258. The
// last three rows give an invalid value for different reasons: the node has no such property, the
// number is past the end of the list, and 256 itself carries no name.
void tst_TreeNode::customRolesReadNodeProperties_data()
{
    QTest::addColumn<QByteArrayList>("roles");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("dynamic property") << QByteArrayList{"priority"} << 257 << QVariant(3);
    QTest::newRow("second name") << QByteArrayList{"x", "priority"} << 258 << QVariant(3);
    // The value is wrapped as qsizetype because that is the type the property is compared in.
    // Declared properties are reached by the same lookup as the dynamic "priority".
    QTest::newRow("childCount property") << QByteArrayList{"childCount"} << 257 << QVariant(qsizetype(2));
    QTest::newRow("display property") << QByteArrayList{"display"} << 257 << QVariant(QStringLiteral("A"));
    QTest::newRow("no such property") << QByteArrayList{"missing"} << 257 << QVariant();
    QTest::newRow("unnamed role") << QByteArrayList{"priority"} << 258 << QVariant();
    QTest::newRow("user role itself") << QByteArrayList{"priority"} << 256 << QVariant();
}

void tst_TreeNode::customRolesReadNodeProperties()
{
    QFETCH(QByteArrayList, roles);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    WatchedTreeModel tree(QStringLiteral("A(A1 A2)"));
    tree.model()->setRoles(roles);
    TreeNode *node = tree.node(QStringLiteral("A"));
    node->setProperty("priority", 3);

    QCOMPARE(node->data(role), expected);
    // A view reads through the model, so the answer there has to match the one the node gives
    // directly.
    QCOMPARE(tree.model()->data(node->modelIndex(), role), expected);

    // Taken out of the model, the node has no role names to go by.
    tree.root()->removeNode(node);
    QVERIFY(!node->data(role).isValid());
    // removeNode() leaves the node alive, so it is deleted here by hand.
    delete node;
}

// The property is set before the spy exists and again after the role is stored. The single
// dataChanged at the end comes from setData(): the later property write neither changes role 257
// nor is announced by the model.
void tst_TreeNode::storedValueOutranksProperty()
{
    WatchedTreeModel tree(QStringLiteral("A"));
    tree.model()->setRoles({"priority"});
    TreeNode *node = tree.node(QStringLiteral("A"));
    node->setProperty("priority", 1);
    QSignalSpy dataChanged(tree.model(), &QAbstractItemModel::dataChanged);

    node->setData(7, 257);
    QCOMPARE(node->data(257), QVariant(7));
    node->setProperty("priority", 9);
    QCOMPARE(node->data(257), QVariant(7));
    QCOMPARE(dataChanged.size(), 1);
}

// B, B2 and B22 stand in row 1 of their parents, so the index of B22 is reached by asking for row
// 1 three times, one level deeper each time. The root node has no index, and therefore the parent
// index of a top-level node is invalid.
void tst_TreeNode::modelIndexMatchesModel()
{
    WatchedTreeModel tree(QStringLiteral("A B(B1 B2(B21 B22))"));
    Pl::TreeModel *model = tree.model();
    TreeNode *b = tree.node(QStringLiteral("B"));
    QCOMPARE(b->modelIndex(), model->index(1, 0));
    QVERIFY(!model->parent(b->modelIndex()).isValid());

    const QModelIndex b22 = tree.node(QStringLiteral("B22"))->modelIndex();
    QCOMPARE(b22, model->index(1, 0, model->index(1, 0, model->index(1, 0))));
    QCOMPARE(model->node(b22), tree.node(QStringLiteral("B22")));
    QCOMPARE(model->parent(b22), tree.node(QStringLiteral("B2"))->modelIndex());

    QVERIFY(!tree.root()->modelIndex().isValid());
    QCOMPARE(tree.root()->model(), model);
    QCOMPARE(tree.root()->parentNode(), nullptr);
}

// Rows are remembered per node and checked before use: after edits that
// shift siblings around, every lookup must still give the row a scan gives.
void tst_TreeNode::rowLookupsSurviveEdits()
{
    WatchedTreeModel tree(QStringLiteral("A B C D E F"));
    TreeNode *root = tree.root();
    // A failed QCOMPARE returns from this lambda only; the test is marked as failed but the edits
    // below go on. The rows from childNodes() serve as the scan that the remembered rows are held
    // against.
    const auto checkRows = [&] {
        const QList<TreeNode *> children = root->childNodes();
        for (qsizetype row = 0; row < children.size(); ++row) {
            QCOMPARE(root->indexOf(children.at(row)), row);
            QCOMPARE(children.at(row)->modelIndex().row(), int(row));
            // A child without children has no index at row 0, and the parent of that invalid index
            // is invalid as well, hence the two expected values. For a child with children the way
            // down and up again must end at the child.
            QCOMPARE(tree.model()->parent(tree.model()->index(0, 0, children.at(row)->modelIndex())),
                     children.at(row)->childCount() ? children.at(row)->modelIndex() : QModelIndex());
        }
    };
    root->insertNodes(0, 2);
    checkRows();
    // Rows 1 and 2, the second new node and A, go in front of old row 5, which is D. Rows change
    // on both sides of the moved block, so hints there are off by different amounts.
    root->moveNode(1, 5, 2);
    checkRows();
    root->removeNode(tree.node(QStringLiteral("C")));
    checkRows();
    // Puts the first two rows under F, so that hints made for the top level are now used in
    // another list, and F becomes a child with children for the parent check.
    root->moveNodes(0, 2, tree.node(QStringLiteral("F")), 0);
    checkRows();
    root->insertNode(tree.node(QStringLiteral("C")), 1);
    checkRows();
    QCOMPARE(root->indexOf(root->childNode(0)->childNode(0)), -1);
}

// A stale row hint is searched for near where it points before the list is
// renumbered, which writes into every sibling: a hint past the end of a
// shrunken list is probed where it is clamped to, and lookups alternating
// between two stale lists still renumber each in time.
void tst_TreeNode::staleRowHintsAreSearchedThenRenumbered()
{
    WatchedTreeModel tree(QStringLiteral("A B C D E"));
    TreeNode *root = tree.root();
    root->removeNodes(0, 2);
    // E was remembered at row 4, but the list now has three nodes. Clamped to the last row, 2, the
    // hint finds E at once and no renumbering is needed.
    QCOMPARE(root->indexOf(tree.node(QStringLiteral("E"))), 2);
    // C now stands in row 0 and still carries its old hint 2, which shows that looking up E has
    // not written into its siblings.
    QCOMPARE(Pl::TreeNodePrivate::get(tree.node(QStringLiteral("C")))->rowHint, 2);

    WatchedTreeModel first, second;
    for (WatchedTreeModel *model : {&first, &second}) {
        // After the removal the old rows 50 to 99 are rows 0 to 49, so each remaining hint is 50
        // too high and no hint lies close to its node.
        model->root()->insertNodes(0, 100);
        model->root()->removeNodes(0, 50);
    }
    for (int row = 0; row < 10; ++row) {
        for (WatchedTreeModel *model : {&first, &second})
            QCOMPARE(model->root()->childNode(row)->modelIndex().row(), row);
    }
    // The last child was never looked up itself; its hint can have changed from 99 to 49 only
    // because a lookup of one of the first ten rows renumbered the whole list.
    for (WatchedTreeModel *model : {&first, &second})
        QCOMPARE(Pl::TreeNodePrivate::get(model->root()->childNode(49))->rowHint, 49);
}

void tst_TreeNode::roleStoreAllocatesOnFirstWrite()
{
    TreeNode node;
    const Pl::TreeNodePrivate *d = node.d_func();
    QVERIFY(d->roleData().isEmpty());
    QCOMPARE(d->roleData().capacity(), 0);
    // An invalid value takes up an entry like any other. Whether a role is held is therefore a
    // matter of contains(), not of whether its value is valid.
    node.setData(QVariant(), 42);
    QCOMPARE(d->roleData().size(), 1);
    QVERIFY(d->roleData().contains(42));
    QVERIFY(!d->roleData().value(42).isValid());
}

void tst_TreeNode::roleStoreKeepsEveryRole_data()
{
    // The store tells its inline value from its block by marks at the
    // bottom of the int range; roles there and at its other end must be
    // kept like any other.
    constexpr int lowest = std::numeric_limits<int>::min();
    // Equals -1073741823. Adding to the lowest int stays within range, whereas going down from it
    // would overflow.
    constexpr int aboveMarks = lowest + (1 << 30) + 1;
    QTest::addColumn<QList<int>>("roles");
    // Roles come back later in the list on purpose: step 4 writes 257 again with the new value
    // "4", step 5 writes role 0 again with its old value "0".
    QTest::newRow("display, then custom roles") << QList<int>{0, 257, 258, 259, 257, 0};
    QTest::newRow("the lowest roles first") << QList<int>{lowest, lowest + 1, lowest + 2, 0};
    QTest::newRow("a lowest role after one inline") << QList<int>{5, lowest, 5, lowest + 1};
    QTest::newRow("either side of the marks' end")
            << QList<int>{aboveMarks - 1, aboveMarks, aboveMarks - 2, aboveMarks};
    QTest::newRow("the highest and negative roles")
            << QList<int>{std::numeric_limits<int>::max(), -1, 0, -1, 1, 2, 3, 4, 5, 6};
}

// Every write against a map of what the store must hold, with every role
// read back after each step.
void tst_TreeNode::roleStoreKeepsEveryRole()
{
    QFETCH(const QList<int>, roles);
    TreeNode node;
    const Pl::TreeNodePrivate *d = node.d_func();
    QMap<int, QVariant> expected;
    for (qsizetype step = 0; step < roles.size(); ++step) {
        const int role = roles.at(step);
        // Some writes of a role already held repeat its value.
        const QVariant value = expected.contains(role) && step % 2 ? expected.value(role)
                                                                    : QVariant(QString::number(step));
        QVERIFY(node.setData(value, role));
        expected.insert(role, value);

        QCOMPARE(d->roleData().size(), expected.size());
        QMap<int, QVariant> held;
        // The entries are gathered into a map, so the order of the visit does not matter, while a
        // role visited twice is caught before it could overwrite the first.
        d->roleData().forEach([&held](int stored, const QVariant &storedValue) {
            QVERIFY(!held.contains(stored));
            held.insert(stored, storedValue);
        });
        QCOMPARE(held, expected);
        // Roles that come later in the list are asked for too: until their step they must be
        // missing, whatever their number looks like to the store.
        for (int known : roles) {
            QCOMPARE(d->roleData().contains(known), expected.contains(known));
            QCOMPARE(node.data(known), expected.value(known));
        }
        // No row uses this number, so it has to be missing at each fill level, including when the
        // store is largest.
        QVERIFY(!d->roleData().contains(12345));
    }
}

QTEST_GUILESS_MAIN(tst_TreeNode)
#include "tst_treenode.moc"
