// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "watchedtreemodel.h"

#include <treeediting.h>
#include <treemodel.h>
#include <treenode.h>
#include <treeundostack.h>

#include <QtCore/qcoreapplication.h>
#include <QtCore/qpointer.h>
#include <QtGui/qaction.h>
#include <QtGui/qundostack.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

#include <functional>

using namespace Pl;

// A node whose custom role "priority" is served by a property.
class PriorityNode : public TreeNode
{
    Q_OBJECT
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY priorityChanged)

public:
    using TreeNode::TreeNode;
    int priority() const { return m_priority; }
    // An unchanged value returns before the signal, so one NOTIFY stands for one real change. A
    // new node starts at 1, which makes the writes of 5 and of 2 to 5 in the tests below all real
    // changes.
    void setPriority(int priority)
    {
        if (m_priority == priority)
            return;
        m_priority = priority;
        Q_EMIT priorityChanged();
    }

Q_SIGNALS:
    void priorityChanged();

private:
    int m_priority = 1;
};

namespace {

// Must agree with the number the model gives to "priority", the single name that Fixture passes to
// setRoles(). The tests address the role by this number, not by its name.
constexpr int priorityRole = Qt::UserRole + 1;
// Not among the roles named in Fixture. It shows that a value under a role without a name is
// recorded and restored too; snapshot() has to list it explicitly for that.
constexpr int unnamedRole = Qt::UserRole + 44;

// The model under test: A(A1 A2 A3) B(B1) C and a PriorityNode D, with the
// custom role "priority"; a detached tree X(X1) and a second model with
// M(M1), both outside the recorded model.
struct Fixture
{
    // The stack gets its model last, after the trees are complete and takeSignals() has dropped
    // the notifications of the building. A test therefore starts with an empty stack and an empty
    // signal list.
    Fixture()
    {
        watched.model()->setRoles({"priority"});
        watched.build(QStringLiteral("A(A1 A2 A3) B(B1) C"));
        // D is put in by hand because it has to be a PriorityNode. It goes to the end of the top
        // level and is entered in the name table, so that node() finds it like the built ones.
        auto *d = new PriorityNode(watched.root());
        d->setDisplayData(QStringLiteral("D"));
        watched.root()->insertNode(d, -1);
        watched.nodes().insert(QStringLiteral("D"), d);
        // X is built below a helper root and then taken out of it, which leaves X(X1) as a tree
        // that stands in no model.
        outside.insert(TreeBuilder::build(&detachedRoot, QStringLiteral("X(X1)")));
        detachedRoot.removeNode(outside.value(QStringLiteral("X")));
        other.build(QStringLiteral("M(M1)"));
        watched.takeSignals();
        stack.setModel(watched.model());
    }
    ~Fixture()
    {
        // Runs before the members are destroyed, so the stack lets go of the model while trees and
        // pool are all still alive.
        stack.setModel(nullptr);
    }

    // Names are those given when the trees were built, not the current display values: B1 is still
    // found as "B1" after it was renamed to "b". The tables hold plain pointers, so a test that
    // deletes a node must also take its name out before looking it up again.
    TreeNode *node(const QString &name) const
    {
        if (TreeNode *found = watched.node(name))
            return found;
        if (TreeNode *found = outside.value(name))
            return found;
        return other.node(name);
    }
    TreeModel *model() { return watched.model(); }
    TreeNode *root() { return watched.root(); }

    // Owns the nodes that the edits make; destroyed after the trees.
    QObject pool;
    // Members are destroyed in reverse order of declaration: first the stack, then the trees, last
    // the pool. Keep this order when adding a member.
    WatchedTreeModel watched;
    WatchedTreeModel other;
    TreeNode detachedRoot;
    QHash<QString, TreeNode *> outside;
    TreeUndoStack stack;
};

// The whole tree with node identities and every role value, so that an
// undo that brings back another node, or a value of another type, shows.
QString snapshot(const TreeNode *parent)
{
    // A node gives name<address>{role=value:type ...}, followed by its children in parentheses if
    // it has some. A node C whose role 0 holds the string "C" has 0=C:QString between the braces.
    // The address ties a snapshot to one run of one fixture, so only snapshots of the same Fixture
    // can be compared.
    QStringList parts;
    for (qsizetype row = 0; row < parent->childCount(); ++row) {
        const TreeNode *node = parent->childNode(row);
        QStringList values;
        // 0 to 5 are Qt's roles from DisplayRole to WhatsThisRole. A change to a role outside this
        // list does not show in a snapshot, so a test that edits another role must add it here.
        for (int role : {0, 1, 2, 3, 4, 5, priorityRole, unnamedRole}) {
            // Invalid values are left out, which keeps "no value" distinct from an empty string.
            // The type name keeps the number 42 distinct from the text "42".
            const QVariant value = node->data(role);
            if (value.isValid())
                values.append(QStringLiteral("%1=%2:%3").arg(role).arg(
                        value.toString(), QLatin1String(value.metaType().name())));
        }
        QString part = QStringLiteral("%1<%2>{%3}")
                               .arg(TreeBuilder::nameOf(node))
                               .arg(quintptr(node), 0, 16)
                               .arg(values.join(QLatin1Char(' ')));
        if (node->childCount())
            part += QLatin1Char('(') + snapshot(node) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// What undoing the recorded notifications must announce: the inverse
// of each, last first.
// A data notification names its node by the display value it has then.
QStringList unnamedData(QStringList entries)
{
    // Cuts the name out between "data " and the first bracket. Renaming B1 to "renamed" is
    // announced under the new name, its undo under "B1"; without the cut the two entries could not
    // be compared. The list is taken by value, so the caller's entries stay as they are.
    for (QString &entry : entries) {
        if (entry.startsWith(QLatin1String("data ")))
            entry = QStringLiteral("data ") + entry.mid(entry.indexOf(QLatin1Char('[')));
    }
    return entries;
}

// Insertions and removals swap their first word, both six letters long, and keep parent and rows.
// Data entries pass unchanged, since undoing a data change is again a data change.
QStringList inverse(const QStringList &entries)
{
    QStringList inverted;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        QString entry = *it;
        if (entry.startsWith(QLatin1String("insert ")))
            entry.replace(0, 6, QStringLiteral("remove"));
        else if (entry.startsWith(QLatin1String("remove ")))
            entry.replace(0, 6, QStringLiteral("insert"));
        else if (entry.startsWith(QLatin1String("move "))) {
            // move S f..l -> D r
            const QStringList words = entry.split(QLatin1Char(' '));
            // Splitting at spaces gives the words move, S, f..l, -> and D, r, hence the indexes 1,
            // 2, 4 and 5. It relies on node names without spaces.
            const QString source = words.at(1), destination = words.at(4);
            const QStringList range = words.at(2).split(QStringLiteral(".."));
            const int first = range.at(0).toInt(), count = range.at(1).toInt() - first + 1;
            const int row = words.at(5).toInt();
            // The destination row counts the rows as they were before the move. Within one parent,
            // moving down past the block itself therefore lands count rows higher: 0..0 to row 3
            // ends up at row 2, and the inverse is 2..2 to row 0.
            const int landed = source == destination && row > first ? row - count : row;
            // The way back follows the same rule. A block that moved up has to go back past
            // itself: 2..2 to row 0 lands at 0, and its inverse is 0..0 to row 3, not 2. Between
            // two parents there is no shift in either direction.
            const int back = source == destination && first > landed ? first + count : first;
            entry = QStringLiteral("move %1 %2..%3 -> %4 %5")
                            .arg(destination).arg(landed).arg(landed + count - 1)
                            .arg(source).arg(back);
        }
        inverted.append(entry);
    }
    return inverted;
}

// Carries out pending deleteLater() calls at once. The tests do not return to an event loop
// between their steps, so without this a node wrongly scheduled for deletion would still look
// alive, and one rightly scheduled would not be gone yet.
void runDeferredDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using Edit = std::function<void(Fixture &)>;

} // namespace

// Lets a test data column carry an edit, as addColumn() and QFETCH need a registered type. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class tst_TreeUndoStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs the test once
    // for each row that it adds.
    void editUndoneAndRedone_data();
    void editUndoneAndRedone();
    void qmlVisibleSurface();
    void macros();
    void groupWithoutEngine();
    void merging_data();
    void merging();
    void limitDisposesKeptNodes();
    void newEditAfterUndoDisposes();
    void clearDisposesKeptNodes();
    void refusedEditsAreNotRecorded();
    void nodeDestroyedFromOutside();
    void modelDestroyedWithStackAlive();
    void editsDuringUndoAreNotRecorded();
    void destructionInTreeIsNotRecorded();
    void cleanState();
    void texts();
};

// A row holds an edit and the number of steps it must leave on the stack. The edits run later,
// each on a fresh Fixture, after this function has returned; that is why the lambdas capture
// newNode by value and look up their nodes only when called.
void tst_TreeUndoStack::editUndoneAndRedone_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("steps");

    const auto named = [](const char *name) { return QString::fromLatin1(name); };
    // The node belongs to the pool and gets its display value while it is still outside the model,
    // so neither its creation nor its name counts as a recorded edit.
    const auto newNode = [](Fixture &f, const char *name) {
        auto *node = new TreeNode(&f.pool);
        node->setDisplayData(QString::fromLatin1(name));
        return node;
    };
    Q_UNUSED(named);

    // Node operations
    QTest::newRow("insertNode") << Edit([newNode](Fixture &f) {
        f.node(QStringLiteral("A"))->insertNode(newNode(f, "N"), 1);
    }) << 1;
    // Two nodes inserted by one call are one notification and one step, not two.
    QTest::newRow("insertNodes list") << Edit([newNode](Fixture &f) {
        f.root()->insertNodes({newNode(f, "N"), newNode(f, "O")}, 0);
    }) << 1;
    QTest::newRow("insertNodes count") << Edit([](Fixture &f) {
        f.node(QStringLiteral("B"))->insertNodes(1, 2);
    }) << 1;
    QTest::newRow("removeNode") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->removeNode(f.node(QStringLiteral("A2")));
    }) << 1;
    QTest::newRow("removeNodes") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->removeNodes(0, 2);
    }) << 1;
    // Takes out A together with A1, A2 and A3. Since snapshots contain addresses, the undo has to
    // bring back the same four nodes, not copies.
    QTest::newRow("removeNodes subtree") << Edit([](Fixture &f) {
        f.root()->removeNodes(0, 1);
    }) << 1;
    QTest::newRow("clear") << Edit([](Fixture &f) { f.node(QStringLiteral("A"))->clear(); }) << 1;
    QTest::newRow("moveNode up") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->moveNode(2, 0);
    }) << 1;
    // Row 3 is the place after the last of three children, counted before the move: A1 A2 A3
    // becomes A2 A3 A1.
    QTest::newRow("moveNode down") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->moveNode(0, 3);
    }) << 1;
    // A and B move together behind D, giving C D A B. Source and destination are the same parent,
    // the case in which inverse() has to shift the rows.
    QTest::newRow("moveNodes block down") << Edit([](Fixture &f) {
        f.root()->moveNodes(0, 2, f.root(), 4);
    }) << 1;
    // Rows 1 and 2 of A, that is A2 and A3, go in front of B1.
    QTest::newRow("moveNodes across parents") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->moveNodes(1, 2, f.node(QStringLiteral("B")), 0);
    }) << 1;
    QTest::newRow("moveNodes to the end") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->moveNodes(0, 1, f.node(QStringLiteral("C")), -1);
    }) << 1;
    // Only one end of this move and of the next two lies in the recorded model. Snapshots and
    // signals are taken from that model alone, so the contents of X and M are not compared.
    QTest::newRow("moveNodes out to a detached tree") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->moveNodes(0, 2, f.node(QStringLiteral("X")), 0);
    }) << 1;
    QTest::newRow("moveNodes out to another model") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->moveNodes(1, 1, f.node(QStringLiteral("M")), 1);
    }) << 1;
    QTest::newRow("moveNodes in from another model") << Edit([](Fixture &f) {
        f.node(QStringLiteral("M"))->moveNodes(0, 1, f.node(QStringLiteral("B")), 0);
    }) << 1;
    QTest::newRow("setParentNode attach") << Edit([](Fixture &f) {
        f.node(QStringLiteral("X"))->setParentNode(f.node(QStringLiteral("C")));
    }) << 1;
    QTest::newRow("setParentNode detach") << Edit([](Fixture &f) {
        f.node(QStringLiteral("B"))->setParentNode(nullptr);
    }) << 1;
    QTest::newRow("setParentNode move") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A1"))->setParentNode(f.node(QStringLiteral("B1")));
    }) << 1;
    QTest::newRow("setDisplayData") << Edit([](Fixture &f) {
        f.node(QStringLiteral("B1"))->setDisplayData(QStringLiteral("renamed"));
    }) << 1;
    // Replaces a string by a number; the type name in the snapshot makes sure that undo brings
    // back a string and redo an int.
    QTest::newRow("setData edit role, another type") << Edit([](Fixture &f) {
        f.node(QStringLiteral("B1"))->setData(42, Qt::EditRole);
    }) << 1;
    QTest::newRow("setData of an unnamed role") << Edit([](Fixture &f) {
        f.node(QStringLiteral("B1"))->setData(QStringLiteral("u"), unnamedRole);
    }) << 1;
    QTest::newRow("setData to an invalid value") << Edit([](Fixture &f) {
        f.node(QStringLiteral("A"))->setData(QVariant(), Qt::DisplayRole);
    }) << 1;
    // Merging is on by default, but two different roles do not merge even on the same node, hence
    // two steps.
    QTest::newRow("two roles of one node") << Edit([](Fixture &f) {
        f.node(QStringLiteral("C"))->setToolTipData(QStringLiteral("tip"));
        f.node(QStringLiteral("C"))->setWhatsThisData(QStringLiteral("what"));
    }) << 2;

    // The model's item-model operations
    QTest::newRow("model insertRows") << Edit([](Fixture &f) {
        f.model()->insertRows(1, 2, f.node(QStringLiteral("A"))->modelIndex());
    }) << 1;
    QTest::newRow("model removeRows") << Edit([](Fixture &f) {
        f.model()->removeRows(1, 2, f.node(QStringLiteral("A"))->modelIndex());
    }) << 1;
    QTest::newRow("model moveRows") << Edit([](Fixture &f) {
        f.model()->moveRows(f.node(QStringLiteral("A"))->modelIndex(), 0, 2,
                            f.node(QStringLiteral("C"))->modelIndex(), 0);
    }) << 1;
    QTest::newRow("model setData") << Edit([](Fixture &f) {
        f.model()->setData(f.node(QStringLiteral("A3"))->modelIndex(), QStringLiteral("z"),
                           Qt::DisplayRole);
    }) << 1;
    // A3 is a plain TreeNode without a priority property, so here the custom role goes through the
    // model's setData() alone; D covers the role with a property behind it.
    QTest::newRow("model setData of a custom role") << Edit([](Fixture &f) {
        f.model()->setData(f.node(QStringLiteral("A3"))->modelIndex(), 7, priorityRole);
    }) << 1;

    // The editing module's functions
    QTest::newRow("TreeEditing insert") << Edit([newNode](Fixture &f) {
        TreeEditing::insert(newNode(f, "N"), f.model(), 2);
    }) << 1;
    QTest::newRow("TreeEditing detach") << Edit([](Fixture &f) {
        TreeEditing::detach(f.node(QStringLiteral("A")));
    }) << 1;
    QTest::newRow("TreeEditing remove") << Edit([](Fixture &f) {
        TreeEditing::remove(f.node(QStringLiteral("A")));
    }) << 1;
    QTest::newRow("TreeEditing move") << Edit([](Fixture &f) {
        TreeEditing::move(f.node(QStringLiteral("B1")), f.model(), 0);
    }) << 1;

    // A custom role served by a property, changed by the property
    QTest::newRow("role property") << Edit([](Fixture &f) {
        static_cast<PriorityNode *>(f.node(QStringLiteral("D")))->setPriority(5);
    }) << 1;
    QTest::newRow("role property, then stored") << Edit([](Fixture &f) {
        // Both edits write the same role of the same node and would otherwise be merged into one
        // step. Switched off, the property write to 5 and the setData() to 9 stay two steps.
        f.stack.setMergesEdits(false);
        static_cast<PriorityNode *>(f.node(QStringLiteral("D")))->setPriority(5);
        f.node(QStringLiteral("D"))->setData(9, priorityRole);
    }) << 2;

    // Several edits, each a step
    QTest::newRow("insert, fill and move") << Edit([newNode](Fixture &f) {
        TreeNode *n = newNode(f, "N");
        f.node(QStringLiteral("B"))->insertNode(n, 0);
        n->insertNodes(0, 2);
        f.node(QStringLiteral("B"))->moveNodes(0, 1, f.root(), 0);
        n->setDecorationData(QStringLiteral("icon"));
        f.node(QStringLiteral("A"))->removeNodes(1, 1);
    }) << 5;
}

/*
    Every step undone gives the tree before it, with the same nodes and
    values and the notifications of the edit in reverse; every step redone
    gives the tree after it with the notifications of the edit. Kept nodes
    survive the event loop in between.
*/
void tst_TreeUndoStack::editUndoneAndRedone()
{
    QFETCH(Edit, edit);
    QFETCH(int, steps);

    Fixture f;
    const QString before = snapshot(f.root());
    edit(f);
    // Taking the signals also empties the list, so each later comparison sees only the undo or
    // redo just before it.
    const QStringList editSignals = f.watched.takeSignals();
    runDeferredDeletions();
    const QString after = snapshot(f.root());
    // Guards against a row whose edit does nothing, for which the comparisons below would prove
    // nothing.
    QVERIFY(before != after);
    QCOMPARE(f.stack.count(), steps);
    QCOMPARE(f.stack.index(), steps);
    QVERIFY(f.stack.canUndo());
    QVERIFY(!f.stack.isClean());

    // The second round undoes and redoes on a tree that redo has restored, not the edit itself,
    // and so catches state that is lost or used up the first time.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < steps; ++i)
            f.stack.undo();
        runDeferredDeletions();
        QCOMPARE(snapshot(f.root()), before);
        // Names are stripped from both sides because a data entry carries the display value of its
        // moment, which differs between an edit and its undo.
        QCOMPARE(unnamedData(f.watched.takeSignals()), unnamedData(inverse(editSignals)));
        QCOMPARE(f.stack.index(), 0);
        QVERIFY(f.stack.isClean());
        QVERIFY(f.stack.canRedo());

        for (int i = 0; i < steps; ++i)
            f.stack.redo();
        runDeferredDeletions();
        QCOMPARE(snapshot(f.root()), after);
        QCOMPARE(unnamedData(f.watched.takeSignals()), unnamedData(editSignals));
        QCOMPARE(f.stack.count(), steps);
        QCOMPARE(f.stack.index(), steps);
    }
}

void tst_TreeUndoStack::qmlVisibleSurface()
{
    Fixture f;
    QCOMPARE(f.stack.model(), f.model());
    QVERIFY(f.stack.undoStack());
    QVERIFY(!f.stack.canUndo());
    QVERIFY(!f.stack.canRedo());
    QVERIFY(f.stack.isClean());
    QCOMPARE(f.stack.cleanIndex(), 0);
    // As with QUndoStack, 0 means no limit.
    QCOMPARE(f.stack.undoLimit(), 0);
    QVERIFY(f.stack.mergesEdits());
    QCOMPARE(TreeUndoStack::stacksOf(f.model()), QList<TreeUndoStack *>{&f.stack});

    // The spies are made before the edit, so a single removal has to raise each of the four
    // signals exactly once.
    QSignalSpy canUndo(&f.stack, &TreeUndoStack::canUndoChanged);
    QSignalSpy index(&f.stack, &TreeUndoStack::indexChanged);
    QSignalSpy clean(&f.stack, &TreeUndoStack::cleanChanged);
    QSignalSpy undoText(&f.stack, &TreeUndoStack::undoTextChanged);
    f.node(QStringLiteral("A"))->removeNodes(0, 1);
    QCOMPARE(canUndo.count(), 1);
    QCOMPARE(index.count(), 1);
    QCOMPARE(clean.count(), 1);
    QCOMPARE(undoText.count(), 1);
    QCOMPARE(f.stack.undoText(), QStringLiteral("Remove"));
    // QUndoStack's actions follow the same stack.
    std::unique_ptr<QAction> action(f.stack.undoStack()->createUndoAction(nullptr));
    QVERIFY(action->isEnabled());
    action->trigger();
    QVERIFY(!f.stack.canUndo());
    QCOMPARE(f.stack.redoText(), QStringLiteral("Remove"));
    // The count is 2 in all: canUndo became true with the removal and false when the action undid
    // it.
    QCOMPARE(canUndo.count(), 2);
}

void tst_TreeUndoStack::macros()
{
    Fixture f;
    const QString before = snapshot(f.root());
    // The inner macro is closed first and adds nothing to the stack: the count stays 0 until the
    // outermost macro ends, and then one step stands for all the edits, under the outer text.
    f.stack.beginMacro(QStringLiteral("Paste"));
    f.node(QStringLiteral("A"))->insertNodes(0, 2);
    f.stack.beginMacro(QStringLiteral("inner"));
    f.node(QStringLiteral("B1"))->setDisplayData(QStringLiteral("b"));
    f.root()->moveNode(2, 0);
    f.stack.endMacro();
    QCOMPARE(f.stack.count(), 0);
    // Undo inside a macro would undo half of it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("inside a macro")));
    f.stack.undo();
    // Recorded after the refused undo, which shows that the refusal leaves the macro open.
    f.node(QStringLiteral("B"))->removeNodes(0, 1);
    f.stack.endMacro();
    const QString after = snapshot(f.root());
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.undoText(), QStringLiteral("Paste"));
    f.stack.undo();
    runDeferredDeletions();
    QCOMPARE(snapshot(f.root()), before);
    f.stack.redo();
    QCOMPARE(snapshot(f.root()), after);

    // A macro in which nothing changed makes no step.
    f.stack.beginMacro(QStringLiteral("nothing"));
    f.stack.endMacro();
    QCOMPARE(f.stack.count(), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no macro is open")));
    f.stack.endMacro();

    // A macro is carried out whole or not at all: when its last edit can
    // no longer be undone, the ones before it are not undone either.
    f.stack.beginMacro(QStringLiteral("two"));
    f.node(QStringLiteral("C"))->setDisplayData(QStringLiteral("c"));
    f.node(QStringLiteral("A"))->removeNode(f.node(QStringLiteral("A3")));
    f.stack.endMacro();
    const QString beforeRefusal = snapshot(f.root());
    // A3 is out of the tree by now, and undoing the removal would need it. Its name is taken out
    // of the table as well, since the pointer there no longer refers to a node.
    delete f.node(QStringLiteral("A3"));
    f.watched.nodes().remove(QStringLiteral("A3"));
    // One ignoreMessage() covers one message; the single undo() below has to warn twice.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TreeUndoStack: cannot")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TreeUndoStack: cannot")));
    f.stack.undo();
    QCOMPARE(snapshot(f.root()), beforeRefusal);
    // The count drops from 2 to 1: the refused macro is thrown away, and "Paste" below it stays
    // and can still be undone.
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.index(), 1);
}

// A value that is not a function, here the number 3, gives a warning, an undefined result and no
// step.
void tst_TreeUndoStack::groupWithoutEngine()
{
    Fixture f;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no function")));
    QVERIFY(f.stack.group(QStringLiteral("x"), QJSValue(3)).isUndefined());
    QCOMPARE(f.stack.count(), 0);
}

void tst_TreeUndoStack::merging_data()
{
    QTest::addColumn<bool>("merges");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("steps");

    // Four writes to the same role of one node. Merged, one undo goes from "type" straight back to
    // "B1"; unmerged, it takes four.
    const Edit typing([](Fixture &f) {
        TreeNode *b1 = f.node(QStringLiteral("B1"));
        for (const char *text : {"t", "ty", "typ", "type"})
            b1->setDisplayData(QString::fromLatin1(text));
    });
    QTest::newRow("typing merges") << true << typing << 1;
    QTest::newRow("typing, not merging") << false << typing << 4;
    // The merged step would lead from "B1" to "B1". It changes nothing, so it is dropped and the
    // stack is empty again.
    QTest::newRow("typed back") << true << Edit([](Fixture &f) {
        TreeNode *b1 = f.node(QStringLiteral("B1"));
        b1->setDisplayData(QStringLiteral("x"));
        b1->setDisplayData(QStringLiteral("B1"));
    }) << 0;
    // Only neighbouring edits merge: the tool tip stands between the two display edits, so the
    // second one does not reach back to the first. The insertion in a later row separates edits in
    // the same way.
    QTest::newRow("two roles") << true << Edit([](Fixture &f) {
        TreeNode *b1 = f.node(QStringLiteral("B1"));
        b1->setDisplayData(QStringLiteral("x"));
        b1->setToolTipData(QStringLiteral("x"));
        b1->setDisplayData(QStringLiteral("y"));
    }) << 3;
    QTest::newRow("two nodes") << true << Edit([](Fixture &f) {
        f.node(QStringLiteral("B1"))->setDisplayData(QStringLiteral("x"));
        f.node(QStringLiteral("C"))->setDisplayData(QStringLiteral("x"));
    }) << 2;
    QTest::newRow("an insertion between") << true << Edit([](Fixture &f) {
        f.node(QStringLiteral("B1"))->setDisplayData(QStringLiteral("x"));
        f.node(QStringLiteral("C"))->insertNodes(0, 1);
        f.node(QStringLiteral("B1"))->setDisplayData(QStringLiteral("y"));
    }) << 3;
    // The priority goes from 1 over 2, 3 and 4 to 5, through the property only. The merged step
    // has to keep the 1 from before the first write.
    QTest::newRow("property role") << true << Edit([](Fixture &f) {
        auto *d = static_cast<PriorityNode *>(f.node(QStringLiteral("D")));
        for (int priority = 2; priority < 6; ++priority)
            d->setPriority(priority);
    }) << 1;
}

void tst_TreeUndoStack::merging()
{
    QFETCH(bool, merges);
    QFETCH(Edit, edit);
    QFETCH(int, steps);

    Fixture f;
    f.stack.setMergesEdits(merges);
    const QString before = snapshot(f.root());
    edit(f);
    const QString after = snapshot(f.root());
    QCOMPARE(f.stack.count(), steps);
    // Runs by canUndo() instead of by the number of steps, so the row that expects none simply
    // skips both loops.
    while (f.stack.canUndo())
        f.stack.undo();
    QCOMPARE(snapshot(f.root()), before);
    while (f.stack.canRedo())
        f.stack.redo();
    QCOMPARE(snapshot(f.root()), after);
}

// The oldest steps go past the limit; the nodes that only they kept are
// disposed of, those that later steps refer to stay.
void tst_TreeUndoStack::limitDisposesKeptNodes()
{
    Fixture f;
    f.stack.setUndoLimit(2);
    QCOMPARE(f.stack.undoLimit(), 2);
    // A QPointer becomes null when its node is destroyed, which makes disposal visible without
    // touching freed memory.
    QPointer<TreeNode> a1 = f.node(QStringLiteral("A1"));
    QPointer<TreeNode> b1 = f.node(QStringLiteral("B1"));
    f.node(QStringLiteral("A"))->removeNodes(0, 1);
    f.node(QStringLiteral("B"))->removeNodes(0, 1);
    runDeferredDeletions();
    QVERIFY(a1);
    QVERIFY(b1);
    // The third step pushes the removal of A1 past the limit of 2. A1 was kept by that step alone
    // and goes; B1 is still needed by the second step.
    f.node(QStringLiteral("C"))->setDisplayData(QStringLiteral("c"));
    QCOMPARE(f.stack.count(), 2);
    runDeferredDeletions();
    QVERIFY(!a1);
    QVERIFY(b1);
    f.stack.undo();
    f.stack.undo();
    QVERIFY(!f.stack.canUndo());
    QCOMPARE(f.node(QStringLiteral("B"))->childNode(0), b1.data());

    // The limit is set on an empty stack only, as QUndoStack has it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty stack")));
    f.stack.setUndoLimit(5);
    QCOMPARE(f.stack.undoLimit(), 2);
}

void tst_TreeUndoStack::newEditAfterUndoDisposes()
{
    Fixture f;
    // A removal undone and dropped leaves its nodes in the tree.
    QPointer<TreeNode> a1 = f.node(QStringLiteral("A1"));
    f.node(QStringLiteral("A"))->removeNodes(0, 1);
    f.stack.undo();
    f.node(QStringLiteral("C"))->setDisplayData(QStringLiteral("c"));
    runDeferredDeletions();
    QVERIFY(a1);
    QCOMPARE(a1->parentNode(), f.node(QStringLiteral("A")));

    // An insertion of kept nodes, undone and dropped, disposes of them.
    QPointer<TreeNode> b = f.node(QStringLiteral("B"));
    QPointer<TreeNode> b1 = f.node(QStringLiteral("B1"));
    f.root()->removeNodes(1, 1);
    f.stack.undo();
    f.stack.redo();
    f.stack.undo();
    QCOMPARE(b->parentNode(), f.root());
    f.stack.redo();
    // B is out of the tree at this point and held only by its removal step, which lies below this
    // edit and stays undoable.
    f.node(QStringLiteral("C"))->setDisplayData(QStringLiteral("again"));
    runDeferredDeletions();
    QVERIFY(b);
    f.stack.undo();
    f.stack.undo();
    QCOMPARE(f.root()->childNode(1), b.data());
    f.stack.redo();
    // The redo dropped here is the edit of C, undone above. The removal of B was redone and is
    // still on the stack, so B has to survive; only clear() releases it, and B1 with it.
    f.node(QStringLiteral("A"))->setDisplayData(QStringLiteral("drop the redo"));
    runDeferredDeletions();
    QVERIFY(b);
    f.stack.clear();
    runDeferredDeletions();
    QVERIFY(!b);
    QVERIFY(!b1);
}

void tst_TreeUndoStack::clearDisposesKeptNodes()
{
    // Declared outside the inner scope so that they can still be asked after the Fixture is gone.
    QPointer<TreeNode> a;
    QPointer<TreeNode> detached;
    {
        Fixture f;
        a = f.node(QStringLiteral("A"));
        detached = f.node(QStringLiteral("C"));
        // The two removals differ in ownership: removeNodes() gives A up, so clearing the stack
        // deletes it, while removeNode() only takes C out of the tree and leaves it a QObject
        // child of the root. C therefore dies with the root at the end of the scope.
        f.root()->removeNodes(0, 1);
        f.root()->removeNode(detached);
        runDeferredDeletions();
        QVERIFY(a);
        f.stack.clear();
        QCOMPARE(f.stack.count(), 0);
        QVERIFY(f.stack.isClean());
        runDeferredDeletions();
        QVERIFY(!a);
        // A node that the removal only detached stays its owner's.
        QVERIFY(detached);
        QCOMPARE(detached->parent(), f.root());
    }
    runDeferredDeletions();
    QVERIFY(!detached);
}

// Each call fails or changes nothing for a reason of its own: a move onto its own place, a move of
// A1 below itself, an insertion of a node that already has a parent, a removal past the four
// top-level rows, and a value equal to the present one. The stack must stay empty throughout.
void tst_TreeUndoStack::refusedEditsAreNotRecorded()
{
    Fixture f;
    const QString before = snapshot(f.root());
    QCOMPARE(f.node(QStringLiteral("A"))->moveNode(1, 1), false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("below themselves")));
    QVERIFY(!f.model()->moveRows(f.node(QStringLiteral("A"))->modelIndex(), 0, 1,
                                 f.node(QStringLiteral("A1"))->modelIndex(), 0));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot insert")));
    f.root()->insertNode(f.node(QStringLiteral("B1")), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot remove")));
    f.root()->removeNodes(3, 5);
    f.node(QStringLiteral("C"))->setDisplayData(QStringLiteral("C"));
    QCOMPARE(f.stack.count(), 0);
    QCOMPARE(snapshot(f.root()), before);
}

void tst_TreeUndoStack::nodeDestroyedFromOutside()
{
    Fixture f;
    TreeNode *x = f.node(QStringLiteral("X"));
    f.node(QStringLiteral("C"))->insertNode(x, 0);
    f.node(QStringLiteral("B1"))->setDisplayData(QStringLiteral("b"));
    f.node(QStringLiteral("C"))->removeNode(x);
    QCOMPARE(f.stack.count(), 3);
    delete x;
    // X and X1 are destroyed, so their entries must go before node() can return them.
    f.outside.clear();
    const QString now = snapshot(f.root());

    // The removal of the destroyed node cannot be undone: refused, dropped,
    // the tree unchanged; the steps below it still work.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("was destroyed")));
    f.stack.undo();
    QCOMPARE(snapshot(f.root()), now);
    QCOMPARE(f.stack.count(), 2);
    QCOMPARE(f.stack.index(), 2);
    f.stack.undo();
    QCOMPARE(f.node(QStringLiteral("B1"))->displayData(), QVariant(QStringLiteral("B1")));
    // Its insertion can no longer be undone either.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer stand")));
    f.stack.undo();
    // Both steps about X are gone now. What remains is the renaming of B1, undone just before; it
    // is the only step and waits at index 0 to be redone.
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.index(), 0);
    f.stack.redo();
    QCOMPARE(f.node(QStringLiteral("B1"))->displayData(), QVariant(QStringLiteral("b")));

    // A parent destroyed from outside refuses the steps inside it.
    TreeNode *a = f.node(QStringLiteral("A"));
    // This insertion is recorded while A is alive; deleting A then takes away the parent that its
    // undo would need.
    a->insertNodes(0, 1);
    delete a;
    f.watched.nodes().remove(QStringLiteral("A"));
    const QString without = snapshot(f.root());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer in the model")));
    f.stack.undo();
    QCOMPARE(snapshot(f.root()), without);
}

void tst_TreeUndoStack::modelDestroyedWithStackAlive()
{
    // Stands outside the inner scope, so it outlives the model it records.
    TreeUndoStack stack;
    QPointer<TreeNode> kept;
    QSignalSpy modelChanged(&stack, &TreeUndoStack::modelChanged);
    {
        Fixture f;
        stack.setModel(f.model());
        kept = f.node(QStringLiteral("A"));
        f.root()->removeNodes(0, 1);
        f.node(QStringLiteral("B1"))->setDisplayData(QStringLiteral("b"));
        QCOMPARE(stack.count(), 2);
        QCOMPARE(modelChanged.count(), 1);
        // Detaches the fixture's own stack, which recorded the same edits, so that only the outer
        // stack still holds on to A when the model goes.
        f.stack.setModel(nullptr);
    }
    // The second change comes from the destruction of the model: the stack lets go of it by
    // itself, empties its steps and gives up the kept node. The undo() after that finds nothing to
    // do.
    QCOMPARE(modelChanged.count(), 2);
    QVERIFY(!stack.model());
    QCOMPARE(stack.count(), 0);
    QVERIFY(!stack.canUndo());
    stack.undo();
    runDeferredDeletions();
    QVERIFY(!kept);
    QVERIFY(TreeUndoStack::stacksOf(nullptr).isEmpty());
}

// Slots that edit while an undo or redo runs make no steps of their own.
void tst_TreeUndoStack::editsDuringUndoAreNotRecorded()
{
    Fixture f;
    TreeNode *c = f.node(QStringLiteral("C"));
    int reactions = 0;
    // The removal itself inserts no rows, so the slot first runs during the undo, when A1 comes
    // back. Its edit changes the tree but must leave count and index alone.
    QObject::connect(f.model(), &QAbstractItemModel::rowsInserted, &f.stack, [&] {
        ++reactions;
        c->setDisplayData(QStringLiteral("reacted %1").arg(reactions));
    });
    f.node(QStringLiteral("A"))->removeNodes(0, 1);
    QCOMPARE(f.stack.count(), 1);
    f.stack.undo();
    QCOMPARE(reactions, 1);
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.index(), 0);
    f.stack.redo();
    // The value that the slot left is the one a later step starts from.
    c->setDisplayData(QStringLiteral("typed"));
    // The redo kept the removal as step one, so the typed value is step two. Undoing it leads to
    // "reacted 1", the value the slot left unrecorded, not to the original "C".
    QCOMPARE(f.stack.count(), 2);
    f.stack.undo();
    QCOMPARE(c->displayData(), QVariant(QStringLiteral("reacted 1")));
}

// A node destroyed while it stands in the tree leaves it as it dies: that
// is no step, and the steps that need it are refused.
void tst_TreeUndoStack::destructionInTreeIsNotRecorded()
{
    Fixture f;
    f.node(QStringLiteral("A2"))->setDisplayData(QStringLiteral("a"));
    // The count stays 1: the only step is the renaming before it. That step needs A2, so its undo
    // is refused and dropped, which leaves the stack empty.
    delete f.node(QStringLiteral("A2"));
    f.watched.nodes().remove(QStringLiteral("A2"));
    QCOMPARE(f.stack.count(), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer in the model")));
    f.stack.undo();
    QCOMPARE(f.stack.count(), 0);
}

void tst_TreeUndoStack::cleanState()
{
    Fixture f;
    QSignalSpy clean(&f.stack, &TreeUndoStack::cleanChanged);
    f.node(QStringLiteral("A"))->setDisplayData(QStringLiteral("1"));
    f.node(QStringLiteral("B"))->setDisplayData(QStringLiteral("2"));
    QVERIFY(!f.stack.isClean());
    f.stack.setClean();
    QVERIFY(f.stack.isClean());
    QCOMPARE(f.stack.cleanIndex(), 2);
    f.stack.undo();
    QVERIFY(!f.stack.isClean());
    f.stack.redo();
    QVERIFY(f.stack.isClean());
    // The four changes are the first edit, setClean(), the undo and the redo. The second edit adds
    // none, as the stack was no longer clean.
    QCOMPARE(clean.count(), 4);
    // A typed edit right after the save starts a step of its own.
    f.node(QStringLiteral("B"))->setDisplayData(QStringLiteral("3"));
    // The edit before it wrote the same role of B, and merging is on. Merging into it would
    // replace the step that ends at the clean index, and the saved state could no longer be
    // reached by undo.
    QCOMPARE(f.stack.count(), 3);
}

void tst_TreeUndoStack::texts()
{
    Fixture f;
    QCOMPARE(f.stack.editText(TreeUndoStack::DataChange), QStringLiteral("Edit"));
    f.stack.setEditText(TreeUndoStack::DataChange, QStringLiteral("Rename"));
    f.stack.setEditText(TreeUndoStack::Move, QStringLiteral("Indent"));
    f.node(QStringLiteral("A"))->setDisplayData(QStringLiteral("a"));
    QCOMPARE(f.stack.undoText(), QStringLiteral("Rename"));
    // Each kind of edit has its own text: the move shows "Indent", while the data change below it
    // keeps "Rename". Undone, the step carries its text over to redoText().
    f.node(QStringLiteral("A"))->moveNodes(0, 1, f.node(QStringLiteral("B")), 0);
    QCOMPARE(f.stack.undoText(), QStringLiteral("Indent"));
    f.stack.undo();
    QCOMPARE(f.stack.redoText(), QStringLiteral("Indent"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no kind of edit")));
    // 9 lies outside the kinds of edit, so the call has to warn.
    f.stack.setEditText(TreeUndoStack::EditKind(9), QStringLiteral("x"));
}

// Supplies main() and runs the slots of the test class. The moc file is included below it because
// the classes with Q_OBJECT are defined in this source file, and the generated code needs their
// definitions.
QTEST_MAIN(tst_TreeUndoStack)
#include "tst_treeundostack.moc"
