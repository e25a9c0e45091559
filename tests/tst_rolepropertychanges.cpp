// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Custom roles answered from node properties: which property answers, and
// how a change of a notifying property reaches the model, proxies and views.

#include "watchedtreemodel.h"

#include <QtCore/qsortfilterproxymodel.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>
#include <QtWidgets/qapplication.h>
#include <QtWidgets/qstyleditemdelegate.h>
#include <QtWidgets/qtreeview.h>

using Pl::TreeModel;
using Pl::TreeNode;

namespace {

constexpr int doneRole = Qt::UserRole + 1;
constexpr int priorityRole = Qt::UserRole + 2;

// A node class of an application: two notifying properties that the roles
// "done" and "priority" name, one property without a change signal.
class TaskNode : public TreeNode
{
    Q_OBJECT
    Q_PROPERTY(bool done READ done WRITE setDone NOTIFY doneChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY priorityChanged)
    Q_PROPERTY(QString owner READ owner WRITE setOwner)

public:
    using TreeNode::TreeNode;

    bool done() const { return m_done; }
    void setDone(bool done)
    {
        if (done == m_done)
            return;
        m_done = done;
        Q_EMIT doneChanged(done);
    }
    int priority() const { return m_priority; }
    void setPriority(int priority)
    {
        if (priority == m_priority)
            return;
        m_priority = priority;
        Q_EMIT priorityChanged();
    }
    QString owner() const { return m_owner; }
    void setOwner(const QString &owner) { m_owner = owner; }

    // Whether anything listens to the change signals.
    bool isWatched() const
    {
        return isSignalConnected(QMetaMethod::fromSignal(&TaskNode::doneChanged))
            || isSignalConnected(QMetaMethod::fromSignal(&TaskNode::priorityChanged));
    }

Q_SIGNALS:
    void doneChanged(bool done);
    void priorityChanged();

private:
    bool m_done = false;
    int m_priority = 1;
    QString m_owner;
};

// Another class in the same tree, whose "done" sits at another property index.
class NoteNode : public TreeNode
{
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER m_text)
    Q_PROPERTY(bool done MEMBER m_done NOTIFY doneChanged)

public:
    using TreeNode::TreeNode;

Q_SIGNALS:
    void doneChanged();

private:
    QString m_text;
    bool m_done = true;
};

// Paints each row with the text of the done role and remembers it, so that a
// test can see what the view showed on its last paint.
class DoneDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    mutable QHash<QPersistentModelIndex, QString> painted;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = index.data(doneRole).toBool() ? QStringLiteral("done") : QStringLiteral("open");
        painted.insert(index, option->text);
    }
};

// A model with the roles "done" and "priority" and the tasks A(A1 A2) B.
struct TaskTree
{
    TaskTree()
    {
        watched.model()->setRoles({"done", "priority"});
        a = add(watched.root(), QStringLiteral("A"));
        a1 = add(a, QStringLiteral("A1"));
        a2 = add(a, QStringLiteral("A2"));
        b = add(watched.root(), QStringLiteral("B"));
        watched.takeSignals();
    }
    TaskNode *add(TreeNode *parent, const QString &name)
    {
        auto *task = new TaskNode(parent);
        task->setDisplayData(name);
        parent->insertNode(task, -1);
        return task;
    }

    WatchedTreeModel watched;
    TaskNode *a;
    TaskNode *a1;
    TaskNode *a2;
    TaskNode *b;
};

} // namespace

class tst_RolePropertyChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declaredAndDynamicPropertiesAnswer();
    void classesOfOneTreeAnswerEachForItself();
    void propertyChangesAreAnnounced();
    void storedValuesShadowTheirProperty();
    void nothingIsAnnouncedOutsideTheTree_data();
    void nothingIsAnnouncedOutsideTheTree();
    void setRolesStartsAndStopsFollowing();
    void aMovedNodeNotifiesItsCurrentModel();
    void aSlotMayDeleteTheNode();
    void everyNodeOfALargeTreeAnnouncesOnce();
    void aSubclassNodeDestroyedInTheTree();
    void proxiesAndViewsFollow();
};

void tst_RolePropertyChanges::declaredAndDynamicPropertiesAnswer()
{
    TaskTree tree;
    TreeModel *model = tree.watched.model();
    model->setRoles({"done", "childCount", "tag", "owner"});
    tree.a->setDone(true);
    tree.a->setOwner(QStringLiteral("Ada"));
    const QModelIndex a = tree.a->modelIndex();
    QCOMPARE(a.data(doneRole), QVariant(true));
    QCOMPARE(a.data(Qt::UserRole + 2), QVariant(qsizetype(2)));
    QCOMPARE(a.data(Qt::UserRole + 4), QVariant(QStringLiteral("Ada")));
    // A dynamic property answers from the first read on that follows it,
    // also when it did not exist at an earlier read.
    QCOMPARE(a.data(Qt::UserRole + 3), QVariant());
    tree.a->setProperty("tag", 7);
    QCOMPARE(a.data(Qt::UserRole + 3), QVariant(7));
    tree.a->setProperty("tag", 8);
    QCOMPARE(a.data(Qt::UserRole + 3), QVariant(8));
    // A role without a name, and the user role itself, answer nothing.
    QCOMPARE(a.data(Qt::UserRole + 5), QVariant());
    QCOMPARE(a.data(Qt::UserRole), QVariant());
}

void tst_RolePropertyChanges::classesOfOneTreeAnswerEachForItself()
{
    TaskTree tree;
    auto *note = new NoteNode(tree.a);
    tree.a->insertNode(note, 1);
    auto *plain = new TreeNode(tree.a);
    plain->setProperty("done", QStringLiteral("dynamic"));
    tree.a->insertNode(plain, 0);
    tree.a1->setDone(true);

    const QModelIndex parent = tree.a->modelIndex();
    const auto doneAt = [&](int row) { return tree.watched.model()->index(row, 0, parent).data(doneRole); };
    QCOMPARE(doneAt(0), QVariant(QStringLiteral("dynamic")));
    QCOMPARE(doneAt(1), QVariant(true));
    QCOMPARE(doneAt(2), QVariant(true));
    QCOMPARE(doneAt(3), QVariant(false));
    QCOMPARE(note->modelIndex().data(priorityRole), QVariant());
    QCOMPARE(tree.a2->modelIndex().data(priorityRole), QVariant(1));
}

void tst_RolePropertyChanges::propertyChangesAreAnnounced()
{
    TaskTree tree;
    tree.a1->setDone(true);
    tree.b->setPriority(3);
    tree.b->setOwner(QStringLiteral("Grace"));
    tree.a1->setDone(true);
    QCOMPARE(tree.watched.takeSignals(), (QStringList{"data A1 [257]", "data B [258]"}));
    QCOMPARE(tree.b->modelIndex().data(priorityRole), QVariant(3));

    // Another class in the tree, with its own signal for the same role.
    auto *note = new NoteNode(tree.b);
    note->setDisplayData(QStringLiteral("N"));
    tree.b->insertNode(note, -1);
    tree.watched.takeSignals();
    note->setProperty("done", false);
    QCOMPARE(tree.watched.takeSignals(), QStringList{"data N [257]"});
}

void tst_RolePropertyChanges::storedValuesShadowTheirProperty()
{
    TaskTree tree;
    tree.a->setData(QStringLiteral("stored"), doneRole);
    tree.watched.takeSignals();
    tree.a->setDone(true);
    QCOMPARE(tree.watched.takeSignals(), QStringList());
    QCOMPARE(tree.a->modelIndex().data(doneRole), QVariant(QStringLiteral("stored")));
    // The other role of the node still follows its property.
    tree.a->setPriority(2);
    QCOMPARE(tree.watched.takeSignals(), QStringList{"data A [258]"});
}

void tst_RolePropertyChanges::nothingIsAnnouncedOutsideTheTree_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("removeNode") << 0;
    QTest::newRow("setParentNode(nullptr)") << 1;
    QTest::newRow("clear of the parent") << 2;
    QTest::newRow("removed with its parent") << 3;
    QTest::newRow("never inserted") << 4;
}

void tst_RolePropertyChanges::nothingIsAnnouncedOutsideTheTree()
{
    QFETCH(int, way);
    TaskTree tree;
    TaskNode *subject = tree.a1;
    switch (way) {
    case 0: tree.a->removeNode(subject); break;
    case 1: subject->setParentNode(nullptr); break;
    case 2: tree.a->clear(); break;
    case 3: tree.watched.root()->removeNode(tree.a); break;
    case 4: subject = new TaskNode(tree.a); break;
    }
    tree.watched.takeSignals();
    QSignalSpy dataChanged(tree.watched.model(), &QAbstractItemModel::dataChanged);
    subject->setDone(true);
    subject->setPriority(5);
    QCOMPARE(dataChanged.size(), 0);
    // Nothing stays connected to a node that left.
    QVERIFY(!subject->isWatched());

    // Back in the tree, it is followed again, once.
    subject->setParentNode(tree.b);
    tree.watched.takeSignals();
    subject->setDone(false);
    QCOMPARE(dataChanged.size(), 1);
}

void tst_RolePropertyChanges::setRolesStartsAndStopsFollowing()
{
    TaskTree tree;
    TreeModel *model = tree.watched.model();
    model->setRoles({"priority"});
    tree.a->setDone(true);
    tree.a->setPriority(4);
    QCOMPARE(tree.watched.takeSignals(), QStringList{"data A [257]"});

    model->setRoles({});
    tree.a->setPriority(5);
    QCOMPARE(tree.watched.takeSignals(), QStringList());
    QVERIFY(!tree.a->isWatched());

    // A name given twice is one role per position, and one announcement.
    model->setRoles({"owner", "done", "done"});
    tree.a2->setDone(true);
    QCOMPARE(tree.watched.takeSignals(), QStringList{"data A2 [258,259]"});
    tree.a2->setOwner(QStringLiteral("Ada"));
    QCOMPARE(tree.watched.takeSignals(), QStringList());
}

void tst_RolePropertyChanges::aMovedNodeNotifiesItsCurrentModel()
{
    TaskTree first;
    TaskTree second;
    second.watched.model()->setRoles({"priority", "done"});
    QVERIFY(first.a->moveNodes(0, 1, second.b, -1));
    first.watched.takeSignals();
    second.watched.takeSignals();

    first.a1->setDone(true);
    QCOMPARE(first.watched.takeSignals(), QStringList());
    QCOMPARE(second.watched.takeSignals(), QStringList{"data A1 [258]"});

    // A move within the model changes nothing about it.
    QVERIFY(second.b->moveNodes(0, 1, second.a, 0));
    second.watched.takeSignals();
    first.a1->setPriority(9);
    QCOMPARE(second.watched.takeSignals(), QStringList{"data A1 [257]"});
}

void tst_RolePropertyChanges::aSlotMayDeleteTheNode()
{
    TaskTree tree;
    QPointer<TaskNode> a1 = tree.a1;
    QObject::connect(tree.watched.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &index) { delete tree.watched.model()->node(index); });
    a1->setDone(true);
    QVERIFY(a1.isNull());
    QCOMPARE(tree.watched.describe(), QStringLiteral("A(A2) B"));
}

// Hundreds of followed nodes, over many relays, inserted as one block and
// one by one: each change is announced once for its own row, before and
// after setRoles(). (The model tester checks the model on every change, so
// more nodes would only make the test slow.)
void tst_RolePropertyChanges::everyNodeOfALargeTreeAnnouncesOnce()
{
    TaskTree tree;
    TreeNode *root = tree.watched.root();
    QList<TreeNode *> block;
    for (int i = 0; i < 500; ++i)
        block.append(new TaskNode(root));
    root->insertNodes(block, -1);
    for (int i = 0; i < 150; ++i)
        tree.add(tree.b, QString());
    QList<TaskNode *> tasks;
    for (TreeNode *node : root->childNodes() + tree.b->childNodes())
        tasks.append(static_cast<TaskNode *>(node));

    QList<QModelIndex> announced;
    QList<int> announcedRoles;
    QObject::connect(tree.watched.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &index, const QModelIndex &, const QList<int> &roles) {
                         announced.append(index);
                         announcedRoles += roles;
                     });
    const auto changeAll = [&](bool done, int role) {
        announced.clear();
        announcedRoles.clear();
        for (TaskNode *task : std::as_const(tasks))
            task->setDone(done);
        QCOMPARE(announced.size(), tasks.size());
        for (qsizetype i = 0; i < tasks.size(); ++i)
            QCOMPARE(tree.watched.model()->node(announced.at(i)), tasks.at(i));
        QCOMPARE(announcedRoles, QList<int>(tasks.size(), role));
    };
    changeAll(true, doneRole);
    tree.watched.model()->setRoles({"priority", "done"});
    changeAll(false, priorityRole);

    root->clear();
    tree.b->clear();
    announced.clear();
    for (TaskNode *task : std::as_const(tasks)) {
        task->setDone(true);
        QVERIFY(!task->isWatched());
    }
    QVERIFY(announced.isEmpty());
}

// A node of a C++ subclass that is deleted in the tree is a TreeNode by the
// time it leaves; the plain nodes of the tree, whose display property a role
// names, must go on announcing once.
void tst_RolePropertyChanges::aSubclassNodeDestroyedInTheTree()
{
    WatchedTreeModel tree(QStringLiteral("A B"));
    tree.model()->setRoles({"display"});
    auto *task = new TaskNode;
    tree.root()->insertNode(task, 0);
    delete task;
    TreeNode *a = tree.node(QStringLiteral("A"));
    TreeNode *b = tree.node(QStringLiteral("B"));
    tree.root()->removeNode(a);
    tree.root()->removeNode(b);
    tree.root()->insertNode(b, 0);
    tree.takeSignals();
    b->setDisplayData(QStringLiteral("x"));
    QCOMPARE(tree.takeSignals(), (QStringList{"data x [0]", "data x [257]"}));
    delete a;
}

void tst_RolePropertyChanges::proxiesAndViewsFollow()
{
    TaskTree tree;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(tree.watched.model());
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy proxyChanged(&proxy, &QAbstractItemModel::dataChanged);

    QTreeView view;
    DoneDelegate delegate;
    view.setItemDelegate(&delegate);
    view.setModel(&proxy);
    view.expandAll();
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QModelIndex a1 = proxy.mapFromSource(tree.a1->modelIndex());
    QTRY_COMPARE(delegate.painted.value(a1), QStringLiteral("open"));

    tree.a1->setDone(true);
    QCOMPARE(proxyChanged.size(), 1);
    QCOMPARE(proxyChanged.at(0).at(0).toModelIndex(), a1);
    QCOMPARE(proxyChanged.at(0).at(2).value<QList<int>>(), QList<int>{doneRole});
    QTRY_COMPARE(delegate.painted.value(a1), QStringLiteral("done"));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    tst_RolePropertyChanges test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rolepropertychanges.moc"
