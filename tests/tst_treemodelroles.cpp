// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Custom role names and the numbers they get.

#include "watchedtreemodel.h"

#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

using Pl::TreeModel;

namespace {

// The whole table is compared as one hash, so a role too many fails just as a missing one does.
// Written out here, the names do not depend on what the model answers.
QHash<int, QByteArray> standardNames()
{
    return {{Qt::DisplayRole, "display"},     {Qt::DecorationRole, "decoration"},
            {Qt::EditRole, "edit"},           {Qt::ToolTipRole, "toolTip"},
            {Qt::StatusTipRole, "statusTip"}, {Qt::WhatsThisRole, "whatsThis"}};
}

} // namespace

class tst_TreeModelRoles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newModelHasStandardNames();
    void customNamesFollowTheStandardOnes_data();
    void customNamesFollowTheStandardOnes();
    void changesAreSignalledOnce();
    void nodesAnswerCustomRolesFromProperties();
    void derivedModelsNameRolesForTheirNodes();
};

void tst_TreeModelRoles::newModelHasStandardNames()
{
    WatchedTreeModel tree;
    QVERIFY(tree.model()->roles().isEmpty());
    QCOMPARE(tree.model()->roleNames(), standardNames());
}

void tst_TreeModelRoles::customNamesFollowTheStandardOnes_data()
{
    QTest::addColumn<QByteArrayList>("roles");

    QTest::newRow("two names") << QByteArrayList{"priority", "done"};
    QTest::newRow("standard name again") << QByteArrayList{"display"};
    QTest::newRow("repeated name") << QByteArrayList{"x", "x"};
    QTest::newRow("empty name") << QByteArrayList{""};
}

// Qt::UserRole is 256, so the first custom name gets 257 and the second 258. The position in the
// list alone decides the number: {"x", "x"} keeps both entries, 257 and 258, and a custom
// "display" gets 257 while role 0 keeps its own "display".
void tst_TreeModelRoles::customNamesFollowTheStandardOnes()
{
    QFETCH(QByteArrayList, roles);
    WatchedTreeModel tree;
    TreeModel &model = *tree.model();
    model.setRoles(roles);
    QCOMPARE(model.roles(), roles);
    QHash<int, QByteArray> expected = standardNames();
    for (int i = 0; i < roles.size(); ++i)
        expected.insert(Qt::UserRole + 1 + i, roles.at(i));
    QCOMPARE(model.roleNames(), expected);
}

void tst_TreeModelRoles::changesAreSignalledOnce()
{
    WatchedTreeModel tree(QStringLiteral("A"));
    TreeModel *model = tree.model();
    QSignalSpy changed(model, &TreeModel::rolesChanged);

    model->setRoles({"a", "b"});
    QCOMPARE(changed.size(), 1);
    // takeFirst() empties the spy, so the next check counts from zero. From the reordering on
    // nothing is taken out, which is why the sizes then run 1, 2, 3.
    QCOMPARE(changed.takeFirst().at(0).value<QByteArrayList>(), (QByteArrayList{"a", "b"}));
    model->setRoles({"a", "b"});
    QCOMPARE(changed.size(), 0);
    model->setRoles({"b", "a"});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model->roleNames().value(Qt::UserRole + 1), QByteArray("b"));
    // Names are compared by case, so "B" in place of "b" is a change.
    model->setRoles({"B", "a"});
    QCOMPARE(changed.size(), 2);
    model->setRoles({});
    QCOMPARE(changed.size(), 3);
    QCOMPARE(model->roleNames(), standardNames());
    // Role names change without any item-model notification.
    QCOMPARE(tree.takeSignals(), QStringList());
}

void tst_TreeModelRoles::nodesAnswerCustomRolesFromProperties()
{
    WatchedTreeModel tree(QStringLiteral("A"));
    Pl::TreeNode *a = tree.node(QStringLiteral("A"));
    a->setProperty("priority", 2);
    a->setProperty("done", true);
    tree.model()->setRoles({"priority", "done"});
    const QModelIndex index = tree.model()->index(0, 0);
    QCOMPARE(index.data(Qt::UserRole + 1), QVariant(2));
    QCOMPARE(index.data(Qt::UserRole + 2), QVariant(true));
    // Renumbering follows the list at once.
    tree.model()->setRoles({"done", "priority"});
    // The same index and number now answer "done" instead of "priority", with no new index fetched
    // in between.
    QCOMPARE(index.data(Qt::UserRole + 1), QVariant(true));
}

// Adds role 266 on top of the inherited table without calling setRoles().
class RenamingModel : public TreeModel
{
public:
    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = TreeModel::roleNames();
        names.insert(Qt::UserRole + 10, "objectName");
        return names;
    }
};

void tst_TreeModelRoles::derivedModelsNameRolesForTheirNodes()
{
    // The list given to setRoles() stays empty here, so the node can find "objectName" only by
    // asking the model through the virtual roleNames().
    RenamingModel model;
    // The tester is attached before the first row goes in, so that it watches the insertion too;
    // in Fatal mode a broken model rule aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Pl::TreeNode *node = model.rootNode()->insertNodes(0, 1).constFirst();
    node->setObjectName(QStringLiteral("named"));
    QCOMPARE(node->data(Qt::UserRole + 10), QVariant(QStringLiteral("named")));
}

QTEST_GUILESS_MAIN(tst_TreeModelRoles)
#include "tst_treemodelroles.moc"
