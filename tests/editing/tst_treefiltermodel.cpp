// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// TreeFilterModel over TreeModel and QStandardItemModel: the rows it shows
// and the notifications it sends, through the live sequence of a search,
// and under random edits from every route, compared after every step with
// the filter worked out afresh from the source tree.

#include "modelsignalrecorder.h"
#include "treebuilder.h"

#include <treefiltermodel.h>
#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qpointer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtGui/qstandarditemmodel.h>
#include <QtTest/qabstractitemmodeltester.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

using Pl::TreeFilterModel;
using Pl::TreeModel;
using Pl::TreeNode;

// The proxy's rows as "A(a1*) B*": a star marks a row that passes, a row
// without one is shown as the path to one.
static QString describeFilter(const QAbstractItemModel &proxy, const QModelIndex &parent = {})
{
    QStringList parts;
    for (int row = 0; row < proxy.rowCount(parent); ++row) {
        const QModelIndex child = proxy.index(row, 0, parent);
        QString part = TreeBuilder::nameOf(child);
        if (child.data(TreeFilterModel::MatchedRole).toBool())
            part += QLatin1Char('*');
        if (proxy.rowCount(child) > 0)
            part += QLatin1Char('(') + describeFilter(proxy, child) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// The same description worked out from the source alone.
static QString expectedFilter(const QAbstractItemModel &source, const QString &text,
                              const QModelIndex &parent = {})
{
    QStringList parts;
    for (int row = 0; row < source.rowCount(parent); ++row) {
        const QModelIndex child = source.index(row, 0, parent);
        const QString below = expectedFilter(source, text, child);
        const QString name = TreeBuilder::nameOf(child);
        const bool passes = child.data().toString().contains(text, Qt::CaseInsensitive);
        if (!passes && below.isEmpty())
            continue;
        parts.append(name + (passes ? QStringLiteral("*") : QString())
                     + (below.isEmpty() ? QString() : QLatin1Char('(') + below + QLatin1Char(')')));
    }
    return parts.join(QLatin1Char(' '));
}

class tst_TreeFilterModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filters_data();
    void filters();
    void liveSequence();
    void movesBetweenVisibilities_data();
    void movesBetweenVisibilities();
    void newFilterKeepsRowsThatStay();
    void cppOverride();
    void qsortFilterProxyModelAfterMoves();
    void standardItemModel();
    void randomEdits_data();
    void randomEdits();
};

void tst_TreeFilterModel::filters_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("matches");

    QTest::newRow("no filter") << "A(A1) B" << "" << "A*(A1*) B*" << 3;
    QTest::newRow("nested match") << "A(A1 A2(x)) B" << "x" << "A(A2(x*))" << 1;
    QTest::newRow("match and its ancestor") << "xa(A1 xb) B" << "x" << "xa*(xb*)" << 2;
    QTest::newRow("nothing") << "A(A1) B" << "zz" << "" << 0;
    QTest::newRow("case ignored") << "Abc(aBC) d" << "BC" << "Abc*(aBC*)" << 2;
}

void tst_TreeFilterModel::filters()
{
    QFETCH(QString, tree);
    QFETCH(QString, text);
    TreeModel model;
    TreeBuilder::build(model.rootNode(), tree);
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setFilterText(text);
    proxy.setSourceModel(&model);
    QTEST(describeFilter(proxy), "shown");
    QTEST(proxy.matchCount(), "matches");
    QVERIFY(proxy.roleNames().value(TreeFilterModel::MatchedRole) == "matched");
}

// A search for "needle" while the tree changes under it: each step with the
// rows shown and the one notification a view gets.
void tst_TreeFilterModel::liveSequence()
{
    TreeModel model;
    auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("A(A1 A2) B(B1 B2)"));
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    proxy.setFilterText(QStringLiteral("needle"));
    QCOMPARE(describeFilter(proxy), QString());
    ModelSignalRecorder recorder(&proxy);

    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("needle"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("B(needle*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("insert root 0..0, data needle [0,4352]"));
    const QPersistentModelIndex b = proxy.index(0, 0);

    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("B1"));
    QCOMPARE(describeFilter(proxy), QString());
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("remove root 0..0"));
    QVERIFY(!b.isValid());

    TreeNode *added = new TreeNode(&model);
    added->setDisplayData(QStringLiteral("needle 2"));
    nodes[QStringLiteral("A")]->insertNode(added, 1);
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(needle 2*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("insert root 0..0"));
    QCOMPARE(proxy.matchCount(), 1);

    const auto addTo = [](TreeNode *parent, qsizetype row, const char *name) {
        auto *made = new TreeNode(parent);
        made->setDisplayData(QString::fromLatin1(name));
        parent->insertNode(made, row);
    };
    addTo(nodes[QStringLiteral("B")], 0, "needle 3");
    addTo(nodes[QStringLiteral("B")], 3, "needle 4");
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(needle 2*) B(needle 3* needle 4*)"));
    recorder.takeEntries();
    const QPersistentModelIndex kept = proxy.index(0, 0, proxy.index(1, 0));

    // Between two visible parents: a move, and the persistent index follows.
    QVERIFY(nodes[QStringLiteral("B")]->moveNodes(0, 1, nodes[QStringLiteral("A")], 0));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(needle 3* needle 2*) B(needle 4*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("move B 0..0 -> A 0"));
    QCOMPARE(kept.data().toString(), QStringLiteral("needle 3"));
    QCOMPARE(kept.parent().data().toString(), QStringLiteral("A"));

    nodes[QStringLiteral("A")]->removeNodes(2, 1);
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(needle 3*) B(needle 4*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("remove A 1..1"));

    // Under a hidden row: the old path goes, the new one appears.
    QVERIFY(nodes[QStringLiteral("A")]->moveNodes(0, 1, nodes[QStringLiteral("B1")], 0));
    QCOMPARE(describeFilter(proxy), QStringLiteral("B(B1(needle 3*) needle 4*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("remove root 0..0, insert B 0..0"));
    QCOMPARE(proxy.matchCount(), 2);
}

void tst_TreeFilterModel::movesBetweenVisibilities_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("notifications");

    QTest::newRow("visible to visible") << "A(x1 x2) B(x3)" << "A" << 0 << "B" << 1
            << "A(x2*) B(x3* x1*)" << QStringList{"move A 0..0 -> B 1"};
    QTest::newRow("within a parent") << "A(x1 y x2)" << "A" << 0 << "A" << 3
            << "A(x2* x1*)" << QStringList{"move A 0..0 -> A 2"};
    QTest::newRow("past hidden rows only") << "A(x1 y1 y2 x2)" << "A" << 0 << "A" << 2
            << "A(x1* x2*)" << QStringList{};
    QTest::newRow("hidden row") << "A(y x1) B(x2)" << "A" << 0 << "B" << 0
            << "A(x1*) B(x2*)" << QStringList{};
    QTest::newRow("hidden row makes its parent appear") << "A(x) B(C(y))" << "B" << 0 << "A" << 1
            << "A(x*)" << QStringList{};
    QTest::newRow("last match leaves its parent") << "A(x1) B(x2)" << "A" << 0 << "B" << 0
            << "B(x1* x2*)" << QStringList{"remove root 0..0", "insert B 0..0"};
    QTest::newRow("into a hidden parent") << "A(x1 x2) B(C)" << "A" << 0 << "C" << 0
            << "A(x2*) B(C(x1*))" << QStringList{"remove A 0..0", "insert root 1..1"};
    QTest::newRow("up to the top") << "A(B(x1))" << "B" << 0 << "" << 0
            << "x1*" << QStringList{"remove root 0..0", "insert root 0..0"};
}

void tst_TreeFilterModel::movesBetweenVisibilities()
{
    QFETCH(QString, tree);
    QFETCH(QString, from);
    QFETCH(QString, to);
    TreeModel model;
    auto nodes = TreeBuilder::build(model.rootNode(), tree);
    nodes.insert(QString(), model.rootNode());
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    proxy.setFilterText(QStringLiteral("x"));
    ModelSignalRecorder recorder(&proxy);
    QFETCH(int, row);
    QFETCH(int, destination);
    QVERIFY(nodes[from]->moveNodes(row, 1, nodes[to], destination));
    QTEST(describeFilter(proxy), "shown");
    QCOMPARE(describeFilter(proxy), expectedFilter(model, QStringLiteral("x")));
    QTEST(recorder.takeEntries(), "notifications");
}

void tst_TreeFilterModel::newFilterKeepsRowsThatStay()
{
    TreeModel model;
    TreeBuilder::build(model.rootNode(), QStringLiteral("ab(a1 b1 ab2) c(b2) d"));
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    proxy.setFilterText(QStringLiteral("a"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("ab*(a1* ab2*)"));
    const QPersistentModelIndex ab2 = proxy.index(1, 0, proxy.index(0, 0));
    ModelSignalRecorder recorder(&proxy);
    QSignalSpy resets(&proxy, &QAbstractItemModel::modelAboutToBeReset);
    proxy.setFilterText(QStringLiteral("b"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("ab*(b1* ab2*) c(b2*)"));
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("remove ab 0..0"),
                                                  QStringLiteral("insert ab 0..0"),
                                                  QStringLiteral("insert root 1..1")}));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(ab2.data().toString(), QStringLiteral("ab2"));
}

// The names a proxy shows, without match marks, for a proxy that has none.
static QString describeNames(const QAbstractItemModel &proxy, const QModelIndex &parent = {})
{
    return describeFilter(proxy, parent).remove(QLatin1Char('*'));
}

// The same steps behind Qt's proxy with recursive filtering. Its rows come
// out right; what a view hears of a move does not.
void tst_TreeFilterModel::qsortFilterProxyModelAfterMoves()
{
    TreeModel model;
    auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("A(A1 A2) B(B1 B2(B2a))"));
    QSortFilterProxyModel qt;
    qt.setRecursiveFilteringEnabled(true);
    qt.setFilterFixedString(QStringLiteral("needle"));
    qt.setSourceModel(&model);
    TreeFilterModel ours;
    QAbstractItemModelTester tester(&ours, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ours.setFilterText(QStringLiteral("needle"));
    ours.setSourceModel(&model);
    const auto bothRight = [&] {
        const QString expected = expectedFilter(model, QStringLiteral("needle")).remove(QLatin1Char('*'));
        return describeNames(ours) == expected && describeNames(qt) == expected;
    };
    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("needle"));
    QVERIFY(bothRight());
    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("B1"));
    QVERIFY(bothRight());
    for (const char *name : {"needle 2", "needle 3", "needle 5"}) {
        auto *added = new TreeNode(model.rootNode());
        added->setDisplayData(QString::fromLatin1(name));
        nodes[QStringLiteral("A")]->insertNode(added, 0);
    }
    QVERIFY(bothRight());
    QVERIFY(nodes[QStringLiteral("A")]->moveNodes(0, 1, nodes[QStringLiteral("B2a")], 0));
    QVERIFY(bothRight());

    ModelSignalRecorder ourSignals(&ours);
    ModelSignalRecorder qtSignals(&qt);
    auto *fourth = new TreeNode(model.rootNode());
    fourth->setDisplayData(QStringLiteral("needle 4"));
    nodes[QStringLiteral("B")]->insertNode(fourth, 0);
    ourSignals.takeEntries();
    qtSignals.takeEntries();
    QVERIFY(nodes[QStringLiteral("A")]->moveNodes(0, 1, nodes[QStringLiteral("B")], 0));
    QVERIFY(bothRight());
    QCOMPARE(ourSignals.takeEntries(), QStringList{QStringLiteral("move A 0..0 -> B 0")});
    QEXPECT_FAIL("", "QSortFilterProxyModel passes a source move on as a layout change, so a view "
                     "lays out all its rows again and forgets what a move keeps", Continue);
    QCOMPARE(qtSignals.takeEntries(), QStringList{QStringLiteral("move A 0..0 -> B 0")});

    nodes[QStringLiteral("B")]->removeNodes(0, 1);
    QVERIFY(bothRight());
}

class EvenRowsOnly : public TreeFilterModel
{
protected:
    bool acceptsRow(int sourceRow, const QModelIndex &) const override { return sourceRow % 2 == 0; }
};

void tst_TreeFilterModel::cppOverride()
{
    TreeModel model;
    TreeBuilder::build(model.rootNode(), QStringLiteral("A(A1 A2) B(B1 B2) C"));
    EvenRowsOnly proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    QCOMPARE(describeFilter(proxy), QStringLiteral("A*(A1*) B(B1*) C*"));
    QCOMPARE(proxy.mapFromSource(model.index(1, 0, model.index(0, 0))), QModelIndex());
    QCOMPARE(proxy.mapToSource(proxy.index(2, 0)), model.index(2, 0));
    QCOMPARE(proxy.mapFromSource(model.index(0, 0, model.index(1, 0))), proxy.index(0, 0, proxy.index(1, 0)));
}

void tst_TreeFilterModel::standardItemModel()
{
    QStandardItemModel model;
    auto *a = new QStandardItem(QStringLiteral("A"));
    a->appendRow(new QStandardItem(QStringLiteral("a1")));
    a->appendRow(new QStandardItem(QStringLiteral("x2")));
    model.appendRow(a);
    model.appendRow(new QStandardItem(QStringLiteral("B")));
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    proxy.setFilterText(QStringLiteral("x"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(x2*)"));
    model.item(1)->setText(QStringLiteral("xB"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(x2*) xB*"));
    const QList<QStandardItem *> taken = a->takeRow(1);
    QCOMPARE(describeFilter(proxy), QStringLiteral("xB*"));
    model.item(1)->appendRow(taken);
    QCOMPARE(describeFilter(proxy), QStringLiteral("xB*(x2*)"));
    model.item(1)->sortChildren(0);
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(describeFilter(proxy), QStringLiteral("xB*(x2*)"));
    QCOMPARE(describeFilter(proxy), expectedFilter(model, QStringLiteral("x")));
}

void tst_TreeFilterModel::randomEdits_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 6; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Random edits from every route with the proxy attached, each step compared
// with the filter worked out afresh, and the proxy's persistent indexes
// checked to still name their rows.
void tst_TreeFilterModel::randomEdits()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    TreeModel model;
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    const QStringList texts = {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ab"),
                               QStringLiteral("c")};
    const QString letters = QStringLiteral("abcd");
    const auto name = [&] {
        return QString(letters.at(random.bounded(4))) + letters.at(random.bounded(4));
    };
    const auto all = [&] {
        QList<TreeNode *> list{model.rootNode()};
        for (qsizetype i = 0; i < list.size(); ++i)
            list.append(list.at(i)->childNodes());
        return list;
    };
    const auto isUnder = [](TreeNode *node, TreeNode *ancestor) {
        for (; node; node = node->parentNode()) {
            if (node == ancestor)
                return true;
        }
        return false;
    };
    QString text;

    for (int step = 0; step < 1500; ++step) {
        QList<QPair<QPersistentModelIndex, QPointer<TreeNode>>> held;
        const auto hold = [&](const auto &self, const QModelIndex &parent) -> void {
            for (int row = 0; row < proxy.rowCount(parent); ++row) {
                const QModelIndex index = proxy.index(row, 0, parent);
                held.append({index, model.node(proxy.mapToSource(index))});
                self(self, index);
            }
        };
        hold(hold, {});

        const QList<TreeNode *> nodes = all();
        TreeNode *node = nodes.at(random.bounded(int(nodes.size())));
        const QModelIndex parent = node->modelIndex();
        const int count = int(node->childCount());
        // The model's row operations take top-level rows through the root node only.
        const bool rowOperations = node != model.rootNode();
        const int kind = random.bounded(10);
        switch (kind) {
        case 0:
        case 1:
            if (node != model.rootNode())
                node->setDisplayData(name());
            break;
        case 2: {
            auto *made = new TreeNode(&model);
            made->setDisplayData(name());
            if (random.bounded(2))
                TreeBuilder::build(made, name() + QLatin1Char(' ') + name());
            node->insertNode(made, random.bounded(count + 1));
            break;
        }
        case 3:
            if (rowOperations)
                model.insertRows(random.bounded(count + 1), 1, parent);
            break;
        case 4:
            if (count > 0)
                node->removeNodes(random.bounded(count), 1);
            break;
        case 5:
            if (count > 0 && rowOperations)
                model.removeRows(random.bounded(count), 1, parent);
            break;
        case 6:
            if (count > 1)
                node->moveNode(random.bounded(count), random.bounded(count));
            break;
        case 7:
        case 8: {
            TreeNode *to = nodes.at(random.bounded(int(nodes.size())));
            if (count == 0)
                break;
            const int row = random.bounded(count);
            if (isUnder(to, node->childNode(row)))
                break;
            if (random.bounded(2) || !rowOperations || to == model.rootNode())
                node->moveNodes(row, 1, to, random.bounded(int(to->childCount()) + 1));
            else
                model.moveRows(parent, row, 1, to->modelIndex(), random.bounded(int(to->childCount()) + 1));
            break;
        }
        case 9:
            text = texts.at(random.bounded(int(texts.size())));
            proxy.setFilterText(text);
            break;
        }
        if (all().size() > 60)
            model.rootNode()->removeNodes(0, 1);

        QCOMPARE(describeFilter(proxy), expectedFilter(model, text));
        int matches = 0;
        for (TreeNode *each : all())
            matches += each != model.rootNode() && each->displayData().toString().contains(text, Qt::CaseInsensitive);
        QCOMPARE(proxy.matchCount(), matches);
        for (const auto &[index, was] : std::as_const(held)) {
            if (index.isValid()) {
                QCOMPARE(model.node(proxy.mapToSource(index)), was.data());
            } else if (was && was->model() == &model && kind != 7 && kind != 8) {
                // Only a move to or from a hidden place takes rows out and puts them back.
                QVERIFY(!proxy.mapFromSource(was->modelIndex()).isValid());
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_TreeFilterModel)

#include "tst_treefiltermodel.moc"
