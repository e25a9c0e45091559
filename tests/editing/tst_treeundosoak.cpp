// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include <treeediting.h>
#include <treemodel.h>
#include <treenode.h>
#include <treeundostack.h>

#include <QtCore/qcoreapplication.h>
#include <QtCore/qpointer.h>
#include <QtCore/qrandom.h>
#include <QtQml/qqmllist.h>
#include <QtTest/qabstractitemmodeltester.h>
#include <QtTest/qtest.h>

#include <functional>

using namespace Pl;

// A node whose custom role "weight" is served by a property.
class WeightedNode : public TreeNode
{
    Q_OBJECT
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)

public:
    using TreeNode::TreeNode;
    int weight() const { return m_weight; }
    void setWeight(int weight)
    {
        // The signal is sent only for a real change, and after the value is stored, so a listener
        // that reads weight() gets the new one.
        if (m_weight != weight) {
            m_weight = weight;
            Q_EMIT weightChanged();
        }
    }

Q_SIGNALS:
    void weightChanged();

private:
    int m_weight = 0;
};

namespace {

// The first custom role, which matches the single name given to setRoles(). The other role below
// has no name, so edits of such a role are covered too.
constexpr int weightRole = Qt::UserRole + 1;
constexpr int unnamedRole = Qt::UserRole + 30;
const int snapshotRoles[] = {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole, weightRole, unnamedRole};

/*
    Random edits of a model's tree from every route, with a TreeUndoStack
    attached, mixed with random undos and redos. The reference is the list
    of the tree's snapshots after each step the stack holds: after an undo
    or a redo the tree must equal the snapshot at the stack's index, and
    undoing to the start gives the first tree, redoing to the end the last.
    The snapshot names every node by identity and shows every value with
    its type, so a step that brings back another node, another row or
    another value shows at once.
*/
class UndoSoak
{
public:
    // The tester watches the model from before its first node. In Fatal mode a broken model rule
    // ends the program at the step that caused it.
    explicit UndoSoak(quint32 seed)
        : m_random(seed),
          m_tester(&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        m_model.setRoles({"weight"});
        // These nodes go in before the stack is attached, so they are not steps that can be
        // undone; they form the tree at index 0.
        for (int i = 0; i < 4; ++i)
            m_model.rootNode()->insertNode(makeNode(), -1);
        m_outside.insertNode(makeNode(), -1);
        m_stack.setModel(&m_model);
        // Even seeds merge edits and odd seeds do not, so both ways of recording are run.
        m_stack.setMergesEdits(seed % 2 == 0);
        m_snapshots = {snapshot(m_model.rootNode())};
    }

    // The stack lets go of the model while the tree is still whole, before the members are
    // destroyed.
    ~UndoSoak() { m_stack.setModel(nullptr); }

    void run(int steps)
    {
        // A failed QCOMPARE in a helper only leaves that helper, so each loop must ask for the
        // test's state itself. Of ten steps about six are edits, two undos and two redos.
        for (int step = 0; step < steps && !QTest::currentTestFailed(); ++step) {
            const int choice = pick(10);
            if (choice < 6)
                edit();
            else if (choice < 8)
                undo();
            else
                redo();
            // No event loop runs during the soak, so deferred deletions would pile up until the
            // end. Delivering them at random steps lets a node that was deleted too early show up
            // in a later undo.
            if (pick(8) == 0)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (QTest::currentTestFailed())
            return;
        // nodes() includes the root node, which is not counted here.
        qInfo("%d undos and redos checked, %d steps on the stack, %lld nodes in the tree",
              m_replays, m_stack.count(), qlonglong(nodes().size() - 1));
        // Walks the whole history back and forth again. undo() and redo() compare the tree after
        // every step, not just at the two ends.
        while (m_stack.canUndo() && !QTest::currentTestFailed())
            undo();
        QCOMPARE(m_stack.index(), 0);
        QCOMPARE(snapshot(m_model.rootNode()), m_snapshots.constFirst());
        while (m_stack.canRedo() && !QTest::currentTestFailed())
            redo();
        QCOMPARE(m_stack.index(), m_stack.count());
        QCOMPARE(snapshot(m_model.rootNode()), m_snapshots.constLast());
    }

private:
    // Gives 0 to bound - 1, and 0 for an empty range, so callers need not check for that
    // themselves.
    int pick(int bound) { return bound > 0 ? int(m_random.bounded(quint32(bound))) : 0; }

    TreeNode *makeNode()
    {
        // The pool is the QObject parent of each node made here, and about one in three has the
        // weight property. The counter gives each node its own display text.
        TreeNode *node = pick(3) == 0 ? new WeightedNode(&m_pool) : new TreeNode(&m_pool);
        node->setDisplayData(QStringLiteral("n%1").arg(++m_made));
        return node;
    }

    static QString snapshot(const TreeNode *parent)
    {
        QString text;
        for (qsizetype row = 0; row < parent->childCount(); ++row) {
            const TreeNode *node = parent->childNode(row);
            // The address identifies the node, so an undo that put an equal copy in its place
            // would fail.
            text += QStringLiteral("%1{").arg(quintptr(node), 0, 16);
            for (int role : snapshotRoles) {
                const QVariant value = node->data(role);
                // The type name keeps values apart that print alike: 2 as a number gives
                // "0=2:int", as a string "0=2:QString". Children follow in parentheses, so moving
                // a node to another level changes the text.
                if (value.isValid())
                    text += QStringLiteral("%1=%2:%3 ").arg(role).arg(
                            value.toString(), QLatin1String(value.metaType().name()));
            }
            text += QLatin1Char('}');
            if (node->childCount())
                text += QLatin1Char('(') + snapshot(node) + QLatin1Char(')');
            text += QLatin1Char(' ');
        }
        return text;
    }

    // Every node of the model's tree, the root node first.
    QList<TreeNode *> nodes() const
    {
        QList<TreeNode *> all{m_model.rootNode()};
        // The list grows while it is walked, and the size is read anew on each turn, so the
        // children of appended nodes are visited too. An index is used because appending may
        // invalidate iterators.
        for (qsizetype i = 0; i < all.size(); ++i)
            all.append(all.at(i)->childNodes());
        return all;
    }

    // Without the root this gives null when the tree is empty, which callers must check. Otherwise
    // 1 + pick(size - 1) skips the root at position 0.
    TreeNode *anyNode(bool withRoot)
    {
        const QList<TreeNode *> all = nodes();
        if (!withRoot && all.size() == 1)
            return nullptr;
        return withRoot ? all.at(pick(int(all.size()))) : all.at(1 + pick(int(all.size()) - 1));
    }

    QModelIndex indexOf(const TreeNode *node) const
    {
        // An item model addresses its top level with an invalid index, so the root node maps to
        // that.
        return node == m_model.rootNode() ? QModelIndex() : node->modelIndex();
    }

    void edit()
    {
        // The state is taken before the edit, as an edit that changes nothing must leave both the
        // index and the count alone, including steps that could still be redone.
        const int before = m_stack.index();
        const int countBefore = m_stack.count();
        const QString treeBefore = snapshot(m_model.rootNode());
        const QString description = makeEdit();
        const QString tree = snapshot(m_model.rootNode());
        const int after = m_stack.index();
        if (tree == treeBefore) {
            // Refused, or nothing to do: nothing recorded.
            QCOMPARE(after, before);
            QCOMPARE(m_stack.count(), countBefore);
            return;
        }
        // Every change is recorded: one step (a group makes one), a change
        // merged into the last step, or one that merging undid, typed back.
        QVERIFY2(after >= before - 1 && after <= before + 1,
                 qPrintable(QStringLiteral("%1 made %2 steps").arg(description).arg(after - before)));
        // A recorded change drops the steps that could have been redone, so the stack must now end
        // at its index.
        QCOMPARE(m_stack.count(), after);
        // With merging, setting a value and then setting it back can cancel the step. If step 5
        // changed a value and this edit restores it, the index falls to 4, and the tree must equal
        // snapshot 4.
        if (after < before) {
            QCOMPARE(tree, m_snapshots.at(after));
            m_snapshots.resize(after + 1);
            return;
        }
        // Cuts off the snapshots of undone steps before storing the new one. With six steps and
        // the index at 3, a new step gives index 4 and leaves the snapshots 0 to 4. A merged
        // change keeps the index and overwrites its own snapshot.
        m_snapshots.resize(after + 1);
        m_snapshots[after] = tree;
    }

    void undo()
    {
        if (!m_stack.canUndo())
            return;
        m_stack.undo();
        ++m_replays;
        // The index is read after the undo, so it names the state the tree should now be in.
        QCOMPARE(snapshot(m_model.rootNode()), m_snapshots.at(m_stack.index()));
    }

    void redo()
    {
        if (!m_stack.canRedo())
            return;
        m_stack.redo();
        ++m_replays;
        QCOMPARE(snapshot(m_model.rootNode()), m_snapshots.at(m_stack.index()));
    }

    // Makes one random edit and returns its name for the failure message. Refused edits are
    // welcome, as edit() tells them by the unchanged tree. Parent and count are drawn first and
    // describe the tree before the edit.
    QString makeEdit()
    {
        TreeNode *root = m_model.rootNode();
        TreeNode *parent = anyNode(true);
        const int count = int(parent->childCount());
        switch (pick(20)) {
        case 0:
            // The position runs from -1 to count, so both ends and the special value -1 are tried.
            parent->insertNode(makeNode(), pick(count + 2) - 1);
            return QStringLiteral("insertNode");
        case 1:
            parent->insertNodes({makeNode(), makeNode()}, pick(count + 1));
            return QStringLiteral("insertNodes");
        case 2:
            // The limit on children keeps the tree from growing without end through this case.
            if (parent->childCount() < 6)
                parent->insertNodes(pick(count + 1), 1 + pick(2));
            return QStringLiteral("insertNodes count");
        case 3:
            if (count)
                parent->removeNode(parent->childNode(pick(count)));
            return QStringLiteral("removeNode");
        case 4:
            if (count) {
                const int row = pick(count);
                // The number is chosen so that the block ends within the list: with four children
                // and row 2 it is 1 or 2.
                parent->removeNodes(row, 1 + pick(count - row));
            }
            return QStringLiteral("removeNodes");
        case 5:
            // Carried out only one time in three, since it can empty a large part of the tree at
            // once.
            if (pick(3) == 0)
                parent->clear();
            return QStringLiteral("clear");
        case 6:
            if (count > 1)
                parent->moveNode(pick(count), pick(count + 1));
            return QStringLiteral("moveNode");
        case 7: {
            // The destination is any node, even one of those being moved or one below them. If
            // such a move leaves the tree as it was, the stack must not record it.
            TreeNode *destination = anyNode(true);
            if (count) {
                const int row = pick(count);
                parent->moveNodes(row, 1 + pick(count - row), destination,
                                  pick(int(destination->childCount()) + 2) - 1);
            }
            return QStringLiteral("moveNodes");
        }
        case 8: {
            TreeNode *node = anyNode(false);
            if (node)
                node->setParentNode(pick(4) == 0 ? nullptr : anyNode(true));
            return QStringLiteral("setParentNode");
        }
        case 9:
            m_model.insertRows(pick(count + 1), 1 + pick(2), indexOf(parent));
            return QStringLiteral("insertRows");
        case 10:
            if (count && parent != root)
                m_model.removeRows(pick(count), 1, indexOf(parent));
            return QStringLiteral("removeRows");
        case 11: {
            TreeNode *destination = anyNode(true);
            if (count && parent != root)
                m_model.moveRows(indexOf(parent), pick(count), 1, indexOf(destination),
                                 pick(int(destination->childCount()) + 1));
            return QStringLiteral("moveRows");
        }
        case 12: {
            TreeNode *node = anyNode(false);
            // The few values, v0 to v3 or the numbers 0 to 3, make it likely that a value is set
            // again or set back. pick(5) must match the length of snapshotRoles.
            if (node)
                m_model.setData(node->modelIndex(), pick(3) ? QVariant(QStringLiteral("v%1").arg(pick(4)))
                                                            : QVariant(pick(4)),
                                snapshotRoles[pick(5)]);
            return QStringLiteral("setData");
        }
        case 13: {
            TreeNode *node = anyNode(false);
            if (node)
                node->setDisplayData(QStringLiteral("d%1").arg(pick(5)));
            return QStringLiteral("setDisplayData");
        }
        case 14: {
            // The cast gives null for a plain node and for no node at all, and then nothing is
            // edited. The weight is set on the node itself, not through the model.
            auto *node = qobject_cast<WeightedNode *>(anyNode(false));
            if (node)
                node->setWeight(pick(6));
            return QStringLiteral("role property");
        }
        case 15: {
            TreeNode *node = anyNode(false);
            if (!node)
                return QStringLiteral("nothing");
            switch (pick(4)) {
            case 0:
                TreeEditing::remove(node);
                return QStringLiteral("TreeEditing::remove");
            case 1:
                TreeEditing::detach(node);
                return QStringLiteral("TreeEditing::detach");
            case 2:
                TreeEditing::move(node, anyNode(true), pick(3) - 1);
                return QStringLiteral("TreeEditing::move");
            default:
                TreeEditing::insert(makeNode(), &m_model, pick(3));
                return QStringLiteral("TreeEditing::insert");
            }
        }
        case 16: {
            // Edits through the list properties that QML uses, calling the list's own functions.
            // The root node's list comes from the model, the others from the node.
            QQmlListProperty<TreeNode> list = parent == root
                    ? m_model.property("rootNodes").value<QQmlListProperty<TreeNode>>()
                    : parent->property("childNodes").value<QQmlListProperty<TreeNode>>();
            switch (pick(3)) {
            case 0:
                list.append(&list, makeNode());
                return QStringLiteral("list append");
            case 1:
                if (count)
                    list.removeLast(&list);
                return QStringLiteral("list removeLast");
            default:
                // A removal and an insertion: one step as a group.
                m_stack.beginMacro(QStringLiteral("replace"));
                if (count)
                    list.replace(&list, pick(count), makeNode());
                // The group is closed even when the list was empty and nothing was replaced. The
                // tree is then unchanged, and edit() demands that the empty group left no step.
                m_stack.endMacro();
                return QStringLiteral("list replace");
            }
        }
        // m_outside belongs to no model, so a move there takes a node out of the tree without
        // deleting it, and a later move can bring it back.
        case 17:
            // Out of the model and back in.
            if (count && pick(2))
                parent->moveNodes(pick(count), 1, &m_outside, -1);
            else if (m_outside.childCount())
                m_outside.moveNodes(0, 1, parent, pick(count + 1));
            return QStringLiteral("moveNodes outside");
        case 18: {
            m_stack.beginMacro(QStringLiteral("several"));
            // One to three edits, with the number drawn once. However many change the tree, the
            // index may rise by one step only.
            for (int i = 0, edits = 1 + pick(3); i < edits; ++i) {
                TreeNode *node = anyNode(false);
                if (node && pick(2))
                    node->setToolTipData(QStringLiteral("t%1").arg(pick(3)));
                else
                    anyNode(true)->insertNodes(0, 1);
            }
            m_stack.endMacro();
            return QStringLiteral("macro");
        }
        default:
            if (count > 1) {
                // The last row drawn is count - 2, so that a block of two fits. The target may lie
                // inside the block itself.
                const int row = pick(count - 1);
                parent->moveNodes(row, 2, parent, pick(count + 1));
            }
            return QStringLiteral("move a block");
        }
    }

    QRandomGenerator m_random;
    // Declared first, so that it outlives the model and the outside tree:
    // it owns every node made.
    QObject m_pool;
    TreeModel m_model;
    QAbstractItemModelTester m_tester;
    TreeNode m_outside;
    TreeUndoStack m_stack;
    // Entry i is the tree at stack index i, so after each edit the list is one longer than the
    // stack's count.
    QStringList m_snapshots;
    int m_made = 0;
    int m_replays = 0;
};

} // namespace

class tst_TreeUndoSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soak_data();
    void soak();
};

void tst_TreeUndoSoak::soak_data()
{
    QTest::addColumn<quint32>("seed");
    // The seeds are fixed, so a failing row repeats the same choices when it is run again.
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::addRow("seed %u", seed) << seed;
}

void tst_TreeUndoSoak::soak()
{
    QFETCH(quint32, seed);
    // Refusals of the core warn; what matters here is the tree.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("TreeUndoStack")));
    UndoSoak soak(seed);
    // The checks inside run() mark this test as failed but do not stop it here; run() itself ends
    // early when that happens.
    soak.run(1200);
}

QTEST_GUILESS_MAIN(tst_TreeUndoSoak)
#include "tst_treeundosoak.moc"
