// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// TreeFilterModel over TreeModel and QStandardItemModel: the rows it shows
// and the notifications it sends, through the live sequence of a search,
// and under random edits from every route, compared after every step with
// the filter worked out afresh from the source tree; over EditableTreeModel,
// children on demand loaded through it by a QTreeView.

#include "lazyfolders.h"
#include "modelsignalrecorder.h"
#include "treebuilder.h"

#include <editabletreemodel.h>
#include <treefiltermodel.h>
#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qdatetime.h>
#include <QtCore/qpointer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtGui/qstandarditemmodel.h>
#include <QtTest/qabstractitemmodeltester.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>
#include <QtWidgets/qtreeview.h>

using Pl::EditableTreeModel;
using Pl::TreeFilterModel;
using Pl::TreeModel;
using Pl::TreeNode;

// The proxy's rows as "A(a1*) B*": a star marks a row that passes, a row
// without one is shown as the path to one.
static QString describeFilter(const QAbstractItemModel &proxy, const QModelIndex &parent = {})
{
    // The walk uses only rowCount() and index() in column 0, so the string holds just what a view
    // could reach. An empty string means that no top-level row is shown.
    QStringList parts;
    for (int row = 0; row < proxy.rowCount(parent); ++row) {
        const QModelIndex child = proxy.index(row, 0, parent);
        QString part = TreeBuilder::nameOf(child);
        // A model without data for this role returns an invalid QVariant, which toBool() turns
        // into false. Such rows come out without a star, the same as rows shown only as a path.
        if (child.data(TreeFilterModel::MatchedRole).toBool())
            part += QLatin1Char('*');
        // Parentheses appear only when children are shown, so a folder whose children are all
        // hidden reads the same as a leaf. Tests that need to tell the two apart have to look at
        // the source.
        if (proxy.rowCount(child) > 0)
            part += QLatin1Char('(') + describeFilter(proxy, child) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// A tree of named nodes (the root node under the empty name) behind a
// filter with a text, the filter under the model tester from before it has
// a source.
struct FilteredTree
{
    // The member initialisers run before this body, so the tester already watches the proxy when
    // the source is set. The whole tree is shown first with no text, and the text then takes rows
    // out of it.
    FilteredTree(const QString &tree, const QString &text)
        : nodes(TreeBuilder::build(model.rootNode(), tree))
    {
        // With the root under the empty name, a test table can give "" as the parent of top-level
        // rows, as the row "up to the top" does.
        nodes.insert(QString(), model.rootNode());
        proxy.setSourceModel(&model);
        proxy.setFilterText(text);
    }

    // The order of these members matters twice. The model must exist before nodes is built from
    // its root node, and it must outlive the proxy and the tester, which are destroyed first. The
    // tests also unpack the struct by position as [model, nodes, proxy, tester], so a new or moved
    // member changes those bindings.
    TreeModel model;
    QHash<QString, TreeNode *> nodes;
    TreeFilterModel proxy;
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

// What the proxy should show, worked out from the source alone: the rows
// that contain text, their ancestors, with descendants the rows under them
// too; per parent in source order, or sorted by display text (ignoring case
// first), rows that compare equal in source order.
struct Reference
{
    // An empty text is contained in every string, so with the default every row passes.
    QString text;
    // -1 stands for source order and 0 sorts by the display text of column 0. The defaults of all
    // four fields have to agree with a newly made proxy, because the random tests start from
    // Reference{} without setting anything on the proxy.
    int sortColumn = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool descendants = false;

    // lazyTreeThroughTheFilter() casts a random number from 0 to 2 to this type, so the values
    // must stay contiguous from 0, and a fourth one needs a wider range there.
    enum class Setting { Text, Order, Descendants };

    // Changes setting at random, on the proxy and here.
    void change(Setting setting, QRandomGenerator &random, TreeFilterModel &proxy, const QStringList &texts)
    {
        // Each case stores the new value here and gives the same one to the proxy, which keeps the
        // two comparable. For the text and the order the draw may hit the value already set, so
        // setting it again is exercised too.
        switch (setting) {
        case Setting::Text:
            text = texts.at(random.bounded(int(texts.size())));
            proxy.setFilterText(text);
            break;
        case Setting::Order:
            // bounded(2) gives 0 or 1, so the column is -1 (source order) or 0. The order is drawn
            // even for -1, where it has no effect on the rows expected.
            sortColumn = random.bounded(2) - 1;
            order = random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder;
            proxy.sort(sortColumn, order);
            break;
        case Setting::Descendants:
            descendants = !descendants;
            proxy.setShowDescendants(descendants);
            break;
        }
    }

    // Case decides only between texts that are otherwise equal. "b B a A" becomes "A a B b": "a"
    // and "A" tie when folded, then "A" comes first by its lower code, and both stay before "b".
    // Comparing with case alone would give "A B a b".
    static int compare(const QString &a, const QString &b)
    {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
    }

    // covered is true below a row that passes while descendants are shown, and it is handed down
    // to every depth. The children are worked out before the row itself is judged, since a row
    // that does not pass stays when something below it is shown.
    QString describe(const QAbstractItemModel &source, const QModelIndex &parent = {},
                     bool covered = false) const
    {
        struct Part
        {
            QString name;
            QString text;
        };
        QList<Part> parts;
        for (int row = 0; row < source.rowCount(parent); ++row) {
            const QModelIndex child = source.index(row, 0, parent);
            const bool passes = child.data().toString().contains(text, Qt::CaseInsensitive);
            // For "A(x(B(C) D) E) F" with the text "x" and descendants on, x passes and covers B,
            // C and D, which appear without a star. E and F have no cover and drop out, and A
            // stays as the path, giving "A(x*(B(C) D))".
            const QString below = describe(source, child, covered || (descendants && passes));
            if (!passes && !covered && below.isEmpty())
                continue;
            const QString name = TreeBuilder::nameOf(child);
            // The first value is the sort key, the bare display text. The second is the finished
            // piece of output with its star and children, which must not take part in the
            // comparison.
            parts.append({child.data().toString(),
                          name + (passes ? QStringLiteral("*") : QString())
                                  + (below.isEmpty() ? QString() : QLatin1Char('(') + below + QLatin1Char(')'))});
        }
        if (sortColumn >= 0) {
            // The parts arrive in source order and the sort is stable, so equal texts keep that
            // order. Descending swaps the arguments instead of reversing the result, because a
            // reversal would turn the ties round as well.
            std::stable_sort(parts.begin(), parts.end(), [this](const Part &a, const Part &b) {
                return order == Qt::AscendingOrder ? compare(a.name, b.name) < 0 : compare(b.name, a.name) < 0;
            });
        }
        QStringList texts;
        for (const Part &part : std::as_const(parts))
            texts.append(part.text);
        return texts.join(QLatin1Char(' '));
    }
};

static QString expectedFilter(const QAbstractItemModel &source, const QString &text)
{
    // The members not named keep their defaults, so this is the plain case: source order, and no
    // descendants of a match unless they pass or lead to a match.
    return Reference{text}.describe(source);
}

class tst_TreeFilterModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as test functions and calls the slot of the same name ending
    // in _data first to fill the table. A test whose table slot is renamed alone loses its rows.
    void filters_data();
    void filters();
    void liveSequence();
    void movesBetweenVisibilities_data();
    void movesBetweenVisibilities();
    void newFilterKeepsRowsThatStay();
    void cppOverride();
    void sorts_data();
    void sorts();
    void sortValues_data();
    void sortValues();
    void liveSort();
    void sortedMoves_data();
    void sortedMoves();
    void changedRangeMovesFewestRows();
    void descendantsFollowTheMatch();
    void qsortFilterProxyModelAfterMoves();
    void sortedCrossParentMove();
    void standardItemModel();
    void randomEdits_data();
    void randomEdits();
    void viewsLoadThroughTheFilter();
    void lazyTreeThroughTheFilter_data();
    void lazyTreeThroughTheFilter();
};

void tst_TreeFilterModel::filters_data()
{
    // The column names are looked up as strings by QFETCH and QTEST, and the types must match too.
    // A difference shows up when the test runs, not when it is compiled.
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("descendants");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("matches");

    // The empty text is found in every name, so all three rows count as matches, including A1
    // below the top level.
    QTest::newRow("no filter") << "A(A1) B" << "" << false << "A*(A1*) B*" << 3;
    // Only x contains the text. A and A2 are shown as the path to it, without stars, and do not
    // add to the count of 1.
    QTest::newRow("nested match") << "A(A1 A2(x)) B" << "x" << false << "A(A2(x*))" << 1;
    QTest::newRow("match and its ancestor") << "xa(A1 xb) B" << "x" << false << "xa*(xb*)" << 2;
    QTest::newRow("nothing") << "A(A1) B" << "zz" << false << "" << 0;
    QTest::newRow("case ignored") << "Abc(aBC) d" << "BC" << false << "Abc*(aBC*)" << 2;
    // B, C and D are shown because x above them passes, yet they carry no star and the count stays
    // 1. E is a sibling of x, not a descendant, so it stays hidden.
    QTest::newRow("descendants") << "A(x(B(C) D) E) F" << "x" << true << "A(x*(B(C) D))" << 1;
    // x2 lies under the cover of x1 and also passes by itself, so it keeps its star and is
    // counted, while A and B are merely covered.
    QTest::newRow("descendants, nested matches") << "x1(A x2(B)) C" << "x" << true << "x1*(A x2*(B))" << 2;
    QTest::newRow("descendants of nothing") << "A(B)" << "x" << true << "" << 0;
}

void tst_TreeFilterModel::filters()
{
    QFETCH(QString, tree);
    QFETCH(QString, text);
    TreeModel model;
    TreeBuilder::build(model.rootNode(), tree);
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The text and the descendants setting are in place before there is a source, so the rows are
    // worked out once with the filter already on. FilteredTree goes the other way and sets the
    // text on a proxy that is already filled.
    proxy.setFilterText(text);
    QFETCH(bool, descendants);
    proxy.setShowDescendants(descendants);
    proxy.setSourceModel(&model);
    QTEST(describeFilter(proxy), "shown");
    QTEST(proxy.matchCount(), "matches");
    QVERIFY(proxy.roleNames().value(TreeFilterModel::MatchedRole) == "matched");
}

// A search for "needle" while the tree changes under it: each step with the
// rows shown and the one notification a view gets.
void tst_TreeFilterModel::liveSequence()
{
    FilteredTree fixture(QStringLiteral("A(A1 A2) B(B1 B2)"), QStringLiteral("needle"));
    // The names are references to the members of fixture, in the order of their declaration, and
    // not copies.
    auto &[model, nodes, proxy, tester] = fixture;
    QCOMPARE(describeFilter(proxy), QString());
    ModelSignalRecorder recorder(&proxy);

    // Neither B nor B1 was shown before. B has to appear as the path, and it brings the new match
    // along with it, so a view hears of one insertion at the top and none below B.
    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("needle"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("B(needle*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("insert root 0..0, data needle [0,4352]"));
    const QPersistentModelIndex b = proxy.index(0, 0);

    // The nodes are still found under the names they were built with, whatever their text is now.
    // B loses its one match, so the branch goes as a single removal at the top.
    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("B1"));
    QCOMPARE(describeFilter(proxy), QString());
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("remove root 0..0"));
    // The index belonged to the row just removed. When B is shown again later, that is a new
    // insertion, and this index does not come back to life.
    QVERIFY(!b.isValid());

    TreeNode *added = new TreeNode(&model);
    added->setDisplayData(QStringLiteral("needle 2"));
    // Source row 1 lies between A1 and A2, both hidden. A appears with the new row already in it,
    // so again one insertion at the top is enough.
    nodes[QStringLiteral("A")]->insertNode(added, 1);
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(needle 2*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("insert root 0..0"));
    QCOMPARE(proxy.matchCount(), 1);

    const auto addTo = [](TreeNode *parent, qsizetype row, const char *name) {
        auto *made = new TreeNode(parent);
        made->setDisplayData(QString::fromLatin1(name));
        parent->insertNode(made, row);
    };
    // These two go to both ends of B, whose source rows become "needle 3", B1, B2, "needle 4". The
    // last one is source row 3 but proxy row 1, so the two ways of counting rows differ in what
    // follows.
    addTo(nodes[QStringLiteral("B")], 0, "needle 3");
    addTo(nodes[QStringLiteral("B")], 3, "needle 4");
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(needle 2*) B(needle 3* needle 4*)"));
    // The entries of the setup are thrown away, so that the next comparison sees the move alone.
    recorder.takeEntries();
    const QPersistentModelIndex kept = proxy.index(0, 0, proxy.index(1, 0));

    // Between two visible parents: a move, and the persistent index follows.
    QVERIFY(nodes[QStringLiteral("B")]->moveNodes(0, 1, nodes[QStringLiteral("A")], 0));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(needle 3* needle 2*) B(needle 4*)"));
    QCOMPARE(recorder.takeEntries().join(QStringLiteral(", ")), QStringLiteral("move B 0..0 -> A 0"));
    QCOMPARE(kept.data().toString(), QStringLiteral("needle 3"));
    QCOMPARE(kept.parent().data().toString(), QStringLiteral("A"));

    // After the move the source rows of A are "needle 3", A1, "needle 2", A2. Source row 2 is
    // therefore "needle 2", which the proxy counts as row 1 because A1 is hidden.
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

    // Both parents are shown before and after the move, since A keeps x2 and B has x3. That is the
    // condition for passing on a single move.
    QTest::newRow("visible to visible") << "A(x1 x2) B(x3)" << "A" << 0 << "B" << 1
            << "A(x2*) B(x3* x1*)" << QStringList{"move A 0..0 -> B 1"};
    // A destination counts the rows as they stand before the move. Source destination 3 is the end
    // of x1, y, x2, and without the hidden y it becomes 2 in the proxy.
    QTest::newRow("within a parent") << "A(x1 y x2)" << "A" << 0 << "A" << 3
            << "A(x2* x1*)" << QStringList{"move A 0..0 -> A 2"};
    // The source order becomes y1, x1, y2, x2. The rows shown are still x1 before x2, so a view
    // must hear nothing at all.
    QTest::newRow("past hidden rows only") << "A(x1 y1 y2 x2)" << "A" << 0 << "A" << 2
            << "A(x1* x2*)" << QStringList{};
    // y is hidden before and after, and neither parent depends on it to be shown, so the move
    // stays inside the source.
    QTest::newRow("hidden row") << "A(y x1) B(x2)" << "A" << 0 << "B" << 0
            << "A(x1*) B(x2*)" << QStringList{};
    QTest::newRow("hidden row makes its parent appear") << "A(x) B(C(y))" << "B" << 0 << "A" << 1
            << "A(x*)" << QStringList{};
    // Both parents are visible at the start, but A has no other match and must go with x1. A
    // removal of A and an insertion into B take the place of the move.
    QTest::newRow("last match leaves its parent") << "A(x1) B(x2)" << "A" << 0 << "B" << 0
            << "B(x1* x2*)" << QStringList{"remove root 0..0", "insert B 0..0"};
    // C is hidden, and so is B above it. The insertion is therefore reported at the top, for B,
    // with C and x1 already below it.
    QTest::newRow("into a hidden parent") << "A(x1 x2) B(C)" << "A" << 0 << "C" << 0
            << "A(x2*) B(C(x1*))" << QStringList{"remove A 0..0", "insert root 1..1"};
    // The empty name looks up the root node. The source becomes "x1 A(B)", so the old top-level
    // row A goes and x1 is inserted in its place at row 0.
    QTest::newRow("up to the top") << "A(B(x1))" << "B" << 0 << "" << 0
            << "x1*" << QStringList{"remove root 0..0", "insert root 0..0"};
}

void tst_TreeFilterModel::movesBetweenVisibilities()
{
    QFETCH(QString, tree);
    QFETCH(QString, from);
    QFETCH(QString, to);
    FilteredTree fixture(tree, QStringLiteral("x"));
    auto &[model, nodes, proxy, tester] = fixture;
    ModelSignalRecorder recorder(&proxy);
    QFETCH(int, row);
    QFETCH(int, destination);
    QVERIFY(nodes[from]->moveNodes(row, 1, nodes[to], destination));
    QTEST(describeFilter(proxy), "shown");
    // Checking the result against the reference as well as the table ties the two together: a
    // wrong entry in the table and a wrong reference cannot both go unnoticed unless they agree.
    QCOMPARE(describeFilter(proxy), expectedFilter(model, QStringLiteral("x")));
    QTEST(recorder.takeEntries(), "notifications");
}

void tst_TreeFilterModel::newFilterKeepsRowsThatStay()
{
    FilteredTree fixture(QStringLiteral("ab(a1 b1 ab2) c(b2) d"), QStringLiteral("a"));
    auto &[model, nodes, proxy, tester] = fixture;
    QCOMPARE(describeFilter(proxy), QStringLiteral("ab*(a1* ab2*)"));
    // ab2 passes under both texts and is the row that must survive. It stands at row 1 before the
    // change, after a1, and at row 1 afterwards, after b1.
    const QPersistentModelIndex ab2 = proxy.index(1, 0, proxy.index(0, 0));
    ModelSignalRecorder recorder(&proxy);
    QSignalSpy resets(&proxy, &QAbstractItemModel::modelAboutToBeReset);
    proxy.setFilterText(QStringLiteral("b"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("ab*(b1* ab2*) c(b2*)"));
    // Under ab the row that fails goes first, which leaves ab2 at row 0, and b1 is then inserted
    // before it at 0. c was hidden and comes in whole, with b2 below it.
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("remove ab 0..0"),
                                                  QStringLiteral("insert ab 0..0"),
                                                  QStringLiteral("insert root 1..1")}));
    // A reset would give the right rows too, but it would invalidate ab2 and make a view forget
    // what is expanded and selected.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(ab2.data().toString(), QStringLiteral("ab2"));
}

// The names a proxy shows, without match marks, for a proxy that has none.
static QString describeNames(const QAbstractItemModel &proxy, const QModelIndex &parent = {})
{
    // Removing the star from the finished string is enough because none of the names used with it
    // contains one.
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
    // One reference serves both proxies. The stars are taken off it as well, since Qt's proxy has
    // no role that would produce them.
    const auto bothRight = [&] {
        const QString expected = expectedFilter(model, QStringLiteral("needle")).remove(QLatin1Char('*'));
        return describeNames(ours) == expected && describeNames(qt) == expected;
    };
    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("needle"));
    QVERIFY(bothRight());
    nodes[QStringLiteral("B1")]->setDisplayData(QStringLiteral("B1"));
    QVERIFY(bothRight());
    // Each row is inserted at 0, so they end up in reverse: "needle 5", "needle 3", "needle 2",
    // then A1 and A2.
    for (const char *name : {"needle 2", "needle 3", "needle 5"}) {
        auto *added = new TreeNode(model.rootNode());
        added->setDisplayData(QString::fromLatin1(name));
        nodes[QStringLiteral("A")]->insertNode(added, 0);
    }
    QVERIFY(bothRight());
    // "needle 5" goes below B2a, two levels under B and hidden until now. Both B2 and B2a have to
    // appear as its path.
    QVERIFY(nodes[QStringLiteral("A")]->moveNodes(0, 1, nodes[QStringLiteral("B2a")], 0));
    QVERIFY(bothRight());

    // The recorders start only here, so the steps above are compared by their rows alone. The
    // insertion that follows prepares the move, and its entries are dropped before the move is
    // made.
    ModelSignalRecorder ourSignals(&ours);
    ModelSignalRecorder qtSignals(&qt);
    auto *fourth = new TreeNode(model.rootNode());
    fourth->setDisplayData(QStringLiteral("needle 4"));
    nodes[QStringLiteral("B")]->insertNode(fourth, 0);
    ourSignals.takeEntries();
    qtSignals.takeEntries();
    // "needle 3" moves while A keeps "needle 2" and B already shows rows. Both parents stay
    // visible, so a single move can describe the step.
    QVERIFY(nodes[QStringLiteral("A")]->moveNodes(0, 1, nodes[QStringLiteral("B")], 0));
    QVERIFY(bothRight());
    QCOMPARE(ourSignals.takeEntries(), QStringList{QStringLiteral("move A 0..0 -> B 0")});
    // The expected failure applies to the next comparison only, and Continue lets the rest of the
    // test run. If Qt's proxy one day reports the move, the comparison passes unexpectedly and Qt
    // Test reports that as a failure, so the change will be noticed.
    QEXPECT_FAIL("", "QSortFilterProxyModel passes a source move on as a layout change, so a view "
                     "lays out all its rows again and forgets what a move keeps", Continue);
    QCOMPARE(qtSignals.takeEntries(), QStringList{QStringLiteral("move A 0..0 -> B 0")});

    nodes[QStringLiteral("B")]->removeNodes(0, 1);
    QVERIFY(bothRight());
}

// The messages Qt's model tester prints in its warning mode, caught while alive.
class TesterComplaints
{
public:
    // The handler is global to the process, and so is the list behind it. One object of this class
    // at a time is therefore the rule, since a second one would clear what the first has caught.
    TesterComplaints() { s_complaints.clear(); m_previous = qInstallMessageHandler(&TesterComplaints::handle); }
    ~TesterComplaints() { qInstallMessageHandler(m_previous); }
    // The exchange hands over the list and leaves an empty one, so a second call returns only what
    // came in between.
    QStringList take() { return std::exchange(s_complaints, {}); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Messages that do not fit are dropped and not passed to the previous handler. Output
        // meant for the log has to wait until the object is gone, as the qInfo() calls in
        // sortedCrossParentMove() do.
        if (type == QtWarningMsg && message.contains(QLatin1String("FAIL!")))
            s_complaints.append(message);
    }
    // Qt takes a plain function pointer as message handler, with no place for an object, so what
    // it collects has to be static.
    static inline QStringList s_complaints;
    QtMessageHandler m_previous = nullptr;
};

// A plain cross-parent move under a proxy sorted by a role: root { A (tag
// 17), B }, B moved under A.
void tst_TreeFilterModel::sortedCrossParentMove()
{
    // The common base class lets the same steps run on both proxies. The source model is local to
    // one run, so a proxy is left without it on return. Each proxy is configured before the call
    // and used for one run.
    const auto run = [](QAbstractProxyModel &proxy) {
        TreeModel model;
        model.setRoles({"tag"});
        auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("A B"));
        nodes[QStringLiteral("A")]->setData(17, Qt::UserRole + 1);
        proxy.setSourceModel(&model);
        // The handler has to be in place before the tester is made, because the tester already
        // checks the model in its constructor.
        TesterComplaints complaints;
        {
            // Warning mode prints what it finds instead of failing the test, which is what makes
            // the findings of the two proxies available as lists to compare.
            QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
            // B has no tag, so it sorts before A.
            const QPersistentModelIndex b = proxy.index(0, 0);
            // The row to move is source row 1 but proxy row 0, and it goes under the row that is
            // sorted after it. When B has left the top level, A changes from proxy row 1 to row 0,
            // so the new parent shifts during the very same step.
            model.rootNode()->moveNodes(1, 1, nodes[QStringLiteral("A")], 0);
            // This early return stands in for the tester's complaints, so a lost index counts as a
            // failure even when the tester finds nothing. The handler is still restored, by the
            // destructor of complaints.
            if (!b.isValid() || b.data().toString() != QLatin1String("B"))
                return QStringList{QStringLiteral("the persistent index of B is lost")};
        }
        return complaints.take();
    };
    TreeFilterModel ours;
    ours.setSortRole(Qt::UserRole + 1);
    ours.sort(0);
    QCOMPARE(run(ours), QStringList());

    QSortFilterProxyModel qt;
    qt.setRecursiveFilteringEnabled(true);
    qt.setSortRole(Qt::UserRole + 1);
    qt.sort(0);
    const QStringList complaints = run(qt);
    // Without a complaint there is nothing to expect a failure of, and an expected failure that
    // passes would itself fail the test. The return comes before QEXPECT_FAIL for that reason.
    if (complaints.isEmpty()) {
        qInfo("QSortFilterProxyModel gets this move right on Qt %s", qVersion());
        return;
    }
    qInfo("QSortFilterProxyModel: %s", qPrintable(complaints.first()));
    QEXPECT_FAIL("", "QSortFilterProxyModel passes the move on as a layout change and, sorted, loses "
                     "the persistent index of the moved row (Qt 6.4) or keeps one that Qt's model "
                     "tester finds at the wrong row (Qt 6.8)", Continue);
    QCOMPARE(complaints, QStringList());
}

class EvenRowsOnly : public TreeFilterModel
{
protected:
    // The row number is the one in the source, counted anew under each parent, and the parent is
    // ignored. The same rule thus holds at each level of the tree.
    bool acceptsRow(int sourceRow, const QModelIndex &) const override { return sourceRow % 2 == 0; }
};

void tst_TreeFilterModel::cppOverride()
{
    TreeModel model;
    TreeBuilder::build(model.rootNode(), QStringLiteral("A(A1 A2) B(B1 B2) C"));
    EvenRowsOnly proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    // B is source row 1 and does not pass, but B1 below it is row 0 and does, so B is shown
    // without a star. A2 and B2 are at row 1 of their parents and hidden.
    QCOMPARE(describeFilter(proxy), QStringLiteral("A*(A1*) B(B1*) C*"));
    // A hidden row has no index in the proxy and maps to an invalid one. B in the lines below has
    // one although it does not pass, because it is shown as a path.
    QCOMPARE(proxy.mapFromSource(model.index(1, 0, model.index(0, 0))), QModelIndex());
    QCOMPARE(proxy.mapToSource(proxy.index(2, 0)), model.index(2, 0));
    QCOMPARE(proxy.mapFromSource(model.index(0, 0, model.index(1, 0))), proxy.index(0, 0, proxy.index(1, 0)));
}

void tst_TreeFilterModel::sorts_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("shown");

    // Each parent sorts its own children, and c takes its rows along. "B" comes between "a" and
    // "c" because case is ignored first; by character code it would stand before "a".
    QTest::newRow("ascending, per parent") << "c(b a) B a" << "" << int(Qt::AscendingOrder)
            << "a* B* c*(a* b*)";
    QTest::newRow("descending") << "c(b a) B a" << "" << int(Qt::DescendingOrder) << "c*(b* a*) B* a*";
    QTest::newRow("case before case") << "b B a A" << "" << int(Qt::AscendingOrder) << "A* a* B* b*";
    // y and q are filtered out, and z is left as the path to its matches. It takes its place by
    // its own text, so it follows xc although it does not pass itself.
    QTest::newRow("filtered and sorted") << "z(xb y xa) xc(q)" << "x" << int(Qt::AscendingOrder)
            << "xc* z(xa* xb*)";
    QTest::newRow("paths sorted too") << "m(x) k(l(x2))" << "x" << int(Qt::DescendingOrder)
            << "m(x*) k(l(x2*))";
}

void tst_TreeFilterModel::sorts()
{
    QFETCH(QString, tree);
    QFETCH(QString, text);
    QFETCH(int, order);
    FilteredTree fixture(tree, text);
    auto &[model, nodes, proxy, tester] = fixture;
    // The rows are kept from before the sort, to be compared at the end when the column goes back
    // to -1.
    const QString unsorted = describeFilter(proxy);
    QSignalSpy sortChanges(&proxy, &TreeFilterModel::sortChanged);
    proxy.sort(0, Qt::SortOrder(order));
    QTEST(describeFilter(proxy), "shown");
    QCOMPARE(describeFilter(proxy), (Reference{text, 0, Qt::SortOrder(order)}.describe(model)));
    // One call of sort() sends one signal, also where it asks for a column and a descending order
    // together.
    QCOMPARE(sortChanges.size(), 1);
    QCOMPARE(proxy.sortColumn(), 0);

    // Sorted from the start, the same rows; -1 brings back the source order.
    TreeFilterModel fresh;
    // This second proxy works on the same model and is sorted before it has a source. Its first
    // rows must already be in order, with no earlier arrangement to start from.
    fresh.setFilterText(text);
    fresh.sort(0, Qt::SortOrder(order));
    fresh.setSourceModel(&model);
    QTEST(describeFilter(fresh), "shown");
    proxy.setSortColumn(-1);
    QCOMPARE(describeFilter(proxy), unsorted);
}

// Rows told apart by name, sorted by a role of their own: equal values keep
// the source order both ways, and values of mixed kinds have one order.
void tst_TreeFilterModel::sortValues_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("ascending");
    QTest::addColumn<QString>("descending");

    // The rows a and c share the value 2, b and d the value 1. Descending gives "a c b d" and not
    // the mirror image "c a d b", because equal values follow the source in both directions.
    QTest::newRow("ties keep source order") << QVariantList{2, 1, 2, 1} << "b* d* a* c*" << "a* c* b* d*";
    // Compared as text, "10" would come before "9.5". 1 << 63 is one more than the largest signed
    // 64-bit number, so it checks that a large unsigned value is not taken for a negative one and
    // sorted first.
    QTest::newRow("numbers by value") << QVariantList{10, 9.5, -3, qulonglong(1) << 63}
            << "c* b* a* d*" << "d* a* b* c*";
    // The row with an empty QVariant comes first, then 2.5 and 3 by value across integer and
    // floating point, then the text. Mixed kinds need one fixed order, or the comparison would
    // contradict itself and the sort would have no defined result.
    QTest::newRow("kinds: none, numbers, text") << QVariantList{QStringLiteral("x"), 3, QVariant(), 2.5}
            << "c* d* b* a*" << "a* b* d* c*";
    // An invalid QDate is still a value of the date kind and sorts before all valid dates.
    QTest::newRow("dates") << QVariantList{QDate(2026, 3, 1), QDate(2025, 1, 1), QDate(2026, 1, 1), QDate()}
            << "d* b* c* a*" << "a* c* b* d*";
}

void tst_TreeFilterModel::sortValues()
{
    QFETCH(QVariantList, values);
    TreeModel model;
    model.setRoles({"rank"});
    const auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("a b c d"));
    // Values go to the rows by position, so each list in the table must have no more than the four
    // entries that a, b, c and d can take.
    for (qsizetype i = 0; i < values.size(); ++i)
        model.rootNode()->childNode(i)->setData(values.at(i), Qt::UserRole + 1);
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    // The role is set while the proxy still shows the source order. The sort that follows has to
    // use it and not the display text, by which the rows would simply stay a, b, c, d.
    proxy.setSortRole(Qt::UserRole + 1);
    proxy.sort(0);
    QTEST(describeFilter(proxy), "ascending");
    proxy.setSortOrder(Qt::DescendingOrder);
    QTEST(describeFilter(proxy), "descending");
    Q_UNUSED(nodes);
}

// A sorted search while the tree changes: each step with the rows shown and
// what a view hears; persistent indexes stay on their rows.
void tst_TreeFilterModel::liveSort()
{
    FilteredTree fixture(QStringLiteral("B(x3 x1 y) A(x2 x9)"), QStringLiteral("x"));
    auto &[model, nodes, proxy, tester] = fixture;
    proxy.sort(0);
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(x2* x9*) B(x1* x3*)"));
    ModelSignalRecorder recorder(&proxy);
    QSignalSpy resets(&proxy, &QAbstractItemModel::modelAboutToBeReset);
    // The indexes are taken from the sorted rows: B is at row 1 after A, and x3 is at row 1 after
    // x1, the reverse of the source in both cases.
    const QPersistentModelIndex x3 = proxy.index(1, 0, proxy.index(1, 0));
    const QPersistentModelIndex x2 = proxy.index(0, 0, proxy.index(0, 0));
    const QPersistentModelIndex b = proxy.index(1, 0);

    // A changed value moves its row.
    nodes[QStringLiteral("x3")]->setDisplayData(QStringLiteral("x0"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(x2* x9*) B(x0* x1*)"));
    // The move comes before the data change, so a view that hears of the new text finds the row at
    // its final place. The row passed before and still passes, and the data change lists the
    // display role alone.
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("move B 1..1 -> B 0"),
                                                  QStringLiteral("data x0 [0]")}));
    QCOMPARE(x3.row(), 0);

    // A parent's new name moves it with its rows.
    nodes[QStringLiteral("B")]->setDisplayData(QStringLiteral("0B"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("0B(x0* x1*) A(x2* x9*)"));
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("move root 1..1 -> root 0"),
                                                  QStringLiteral("data 0B [0]")}));
    QCOMPARE(b.row(), 0);
    QCOMPARE(x3.parent(), QModelIndex(b));

    // A source move lands at its sorted place, as a move.
    QVERIFY(nodes[QStringLiteral("A")]->moveNodes(0, 1, nodes[QStringLiteral("B")], 0));
    QCOMPARE(describeFilter(proxy), QStringLiteral("0B(x0* x1* x2*) A(x9*)"));
    QCOMPARE(recorder.takeEntries(), QStringList{QStringLiteral("move A 0..0 -> 0B 2")});
    QCOMPARE(x2.parent(), QModelIndex(b));
    QCOMPARE(x2.row(), 2);

    // Rows that start or stop passing come and go at their sorted places.
    nodes[QStringLiteral("y")]->setDisplayData(QStringLiteral("x05"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("0B(x0* x05* x1* x2*) A(x9*)"));
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("insert 0B 1..1"),
                                                  QStringLiteral("data x05 [0,4352]")}));
    auto *added = new TreeNode(&model);
    added->setDisplayData(QStringLiteral("x8"));
    // Source row 1 is behind x9, the one row A has left, while the sorted place is in front of it.
    nodes[QStringLiteral("A")]->insertNode(added, 1);
    QCOMPARE(describeFilter(proxy), QStringLiteral("0B(x0* x05* x1* x2*) A(x8* x9*)"));
    QCOMPARE(recorder.takeEntries(), QStringList{QStringLiteral("insert A 0..0")});
    // The shown rows are x0, x05, x1, x2, so the row that stops passing is number 2. Its new text
    // sends no data change, because a view no longer has the row.
    nodes[QStringLiteral("x1")]->setDisplayData(QStringLiteral("gone"));
    QCOMPARE(recorder.takeEntries(), QStringList{QStringLiteral("remove 0B 2..2")});

    // A new filter and a new order keep the persistent indexes.
    proxy.setFilterText(QString());
    QCOMPARE(describeFilter(proxy), QStringLiteral("0B*(gone* x0* x05* x2*) A*(x8* x9*)"));
    recorder.takeEntries();
    proxy.setSortOrder(Qt::DescendingOrder);
    QCOMPARE(describeFilter(proxy), QStringLiteral("A*(x9* x8*) 0B*(x2* x05* x0* gone*)"));
    // Turning the order round concerns almost every row, and it is reported as one layout change
    // instead of a series of moves. The persistent indexes have to be carried over to the new
    // rows, which the next lines check.
    QCOMPARE(recorder.takeEntries(), QStringList{QStringLiteral("layout")});
    QCOMPARE(x3.data().toString(), QStringLiteral("x0"));
    QCOMPARE(x3.row(), 2);
    QCOMPARE(x2.row(), 0);
    QCOMPARE(b.row(), 1);
    // Sorting again by the same order tells nobody anything.
    proxy.invalidate();
    QCOMPARE(recorder.takeEntries(), QStringList{});
    // The spy has watched since the start, so this covers each step of the sequence, the new
    // filter and the new order included.
    QCOMPARE(resets.size(), 0);
}

void tst_TreeFilterModel::sortedMoves_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QStringList>("notifications");

    // The two rows end up apart, so the one source move becomes two. xd is row 0 of its parent in
    // the second because xb has already left, and 3 counts xb as arrived: xa, xb, xc. xA passes by
    // itself and stays when it is empty.
    QTest::newRow("two rows to two places") << "xA(xb xd) B(xa xc xe)" << "xA" << 0 << 2 << "B" << 0
            << QStringList{"move xA 0..0 -> B 1", "move xA 0..0 -> B 3"};
    // The source order becomes xa, xc, xb, but sorted the rows were xa, xb, xc before and are
    // still, so nothing is sent.
    QTest::newRow("within a parent: no change") << "A(xb xa xc)" << "A" << 0 << 1 << "A" << 3
            << QStringList{};
    // Both rows named x compare equal and follow the source. When the first goes behind the other
    // they must change places, and destination 2 is the gap before x2, counted with the row still
    // in its old place.
    QTest::newRow("within a parent: ties follow the source") << "A(x x2 x)" << "A" << 0 << 1 << "A" << 3
            << QStringList{"move A 0..0 -> A 2"};
    // A disappears with its one match, so this is no move. In the source xa goes behind xb, but
    // the insertion is at its sorted place 0.
    QTest::newRow("last match leaves its parent") << "A(xa) B(xb)" << "A" << 0 << 1 << "B" << 1
            << QStringList{"remove root 0..0", "insert B 0..0"};
    QTest::newRow("into a hidden parent") << "A(xa xb) B(C)" << "A" << 1 << 1 << "C" << 0
            << QStringList{"remove A 1..1", "insert root 1..1"};
}

// Moves under a sorting proxy: each row lands at its sorted place, and the
// rows shown are those of the reference after every move.
void tst_TreeFilterModel::sortedMoves()
{
    QFETCH(QString, tree);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(int, destination);
    FilteredTree fixture(tree, QStringLiteral("x"));
    auto &[model, nodes, proxy, tester] = fixture;
    // The proxy is sorted before the recorder is attached, so the layout change of the sort itself
    // does not show up in the entries.
    proxy.sort(0);
    ModelSignalRecorder recorder(&proxy);
    QVERIFY(nodes[from]->moveNodes(row, count, nodes[to], destination));
    QCOMPARE(describeFilter(proxy), (Reference{QStringLiteral("x"), 0}.describe(model)));
    QTEST(recorder.takeEntries(), "notifications");
}

// A source dataChanged() over several rows at once: the rows that keep
// their relative order stay, every other row moves once.
void tst_TreeFilterModel::changedRangeMovesFewestRows()
{
    QStandardItemModel model;
    for (const char *name : {"a", "b", "c", "d", "e", "f"})
        model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    proxy.sort(0);
    ModelSignalRecorder recorder(&proxy);
    {
        // Without the blocker each setText() would send its own dataChanged(), and the proxy would
        // handle one row at a time. Here it meets two rows out of place at once, under one change
        // emitted by hand.
        const QSignalBlocker quiet(&model);
        model.item(0)->setText(QStringLiteral("g"));   // a goes last
        model.item(4)->setText(QStringLiteral("b2"));  // e goes after b
    }
    // The range covers all six rows, four of them unchanged, so the proxy has to find out for
    // itself which ones are out of place.
    Q_EMIT model.dataChanged(model.index(0, 0), model.index(5, 0), {Qt::DisplayRole});
    QCOMPARE(describeFilter(proxy), QStringLiteral("b* b2* c* d* f* g*"));
    QCOMPARE(describeFilter(proxy), (Reference{QString(), 0}.describe(model)));
    const QStringList entries = recorder.takeEntries();
    // The rows were a b c d e f and become b b2 c d f g. The longest run that keeps its order is
    // b, c, d, f, which leaves two rows to move. More moves, or a layout change, would give a view
    // more work than needed.
    QCOMPARE(entries.filter(QStringLiteral("move")).size(), 2);
    QVERIFY(!entries.contains(QStringLiteral("layout")));
}

// With descendants shown, the rows under a match come and go with it.
void tst_TreeFilterModel::descendantsFollowTheMatch()
{
    TreeModel model;
    auto nodes = TreeBuilder::build(model.rootNode(), QStringLiteral("A(B(C) D) E(F)"));
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    proxy.setFilterText(QStringLiteral("x"));
    proxy.setShowDescendants(true);
    ModelSignalRecorder recorder(&proxy);

    // B enters with C because the match covers it. A is only the path and covers nothing, so D
    // stays hidden.
    nodes[QStringLiteral("B")]->setDisplayData(QStringLiteral("xB"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(xB*(C))"));
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("insert root 0..0"),
                                                  QStringLiteral("data xB [0,4352]")}));
    // A was already shown and now passes, which brings in D, the one row under it that was still
    // hidden. xB and C stay as they are.
    nodes[QStringLiteral("A")]->setDisplayData(QStringLiteral("xA"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("xA*(xB*(C) D)"));
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("insert xA 1..1"),
                                                  QStringLiteral("data xA [0,4352]")}));
    // Out of the cover of a match, and back under it.
    QVERIFY(nodes[QStringLiteral("A")]->moveNodes(1, 1, nodes[QStringLiteral("E")], 0));
    QCOMPARE(describeFilter(proxy), QStringLiteral("xA*(xB*(C))"));
    QVERIFY(nodes[QStringLiteral("E")]->moveNodes(0, 1, nodes[QStringLiteral("C")], 0));
    QCOMPARE(describeFilter(proxy), QStringLiteral("xA*(xB*(C(D)))"));
    recorder.takeEntries();
    // When A stops passing, xB still passes and covers C and D, so A remains as the path and only
    // its data changes. When B stops too, nothing holds the branch and it goes in one removal.
    nodes[QStringLiteral("A")]->setDisplayData(QStringLiteral("A"));
    nodes[QStringLiteral("B")]->setDisplayData(QStringLiteral("B"));
    QCOMPARE(describeFilter(proxy), QString());
    QCOMPARE(recorder.takeEntries(), (QStringList{QStringLiteral("data A [0,4352]"),
                                                  QStringLiteral("remove root 0..0")}));
    proxy.setShowDescendants(false);
    nodes[QStringLiteral("C")]->setDisplayData(QStringLiteral("xC"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(B(xC*))"));

    // With every row passing, the cover of a match changes nothing a move
    // takes along: the move stays a move, and the view keeps its rows.
    TreeModel plain;
    auto rows = TreeBuilder::build(plain.rootNode(), QStringLiteral("A(B) C(D)"));
    TreeFilterModel all;
    QAbstractItemModelTester allTester(&all, QAbstractItemModelTester::FailureReportingMode::QtTest);
    all.setShowDescendants(true);
    all.setSourceModel(&plain);
    ModelSignalRecorder moves(&all);
    // With the empty text each row passes and covers what is below it. C gains a new covering row
    // above it, but it and D were shown anyway, so there is no reason to take them out and insert
    // them again.
    QVERIFY(plain.rootNode()->moveNodes(1, 1, rows[QStringLiteral("A")], 1));
    QCOMPARE(describeFilter(all), QStringLiteral("A*(B* C*(D*))"));
    QCOMPARE(moves.takeEntries(), QStringList{QStringLiteral("move root 1..1 -> A 1")});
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
    // item(1) is B here and in the next steps, as the source is still in the order of insertion.
    // Once the source is sorted below, row numbers no longer fit and the test goes on through the
    // pointer a.
    model.item(1)->setText(QStringLiteral("xB"));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A(x2*) xB*"));
    // takeRow() removes the row without deleting its items, and the caller owns them until they
    // are appended again. In between A has no match left and is hidden.
    const QList<QStandardItem *> taken = a->takeRow(1);
    QCOMPARE(describeFilter(proxy), QStringLiteral("xB*"));
    model.item(1)->appendRow(taken);
    QCOMPARE(describeFilter(proxy), QStringLiteral("xB*(x2*)"));
    model.item(1)->sortChildren(0);
    // The source reorders its own rows here, to xB before A. The proxy is unsorted and has to take
    // over that order while keeping its own rows right.
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(describeFilter(proxy), QStringLiteral("xB*(x2*)"));
    QCOMPARE(describeFilter(proxy), expectedFilter(model, QStringLiteral("x")));
    proxy.setFilterText(QString());
    proxy.sort(0);
    QCOMPARE(describeFilter(proxy), QStringLiteral("A*(a1*) xB*(x2*)"));
    // The same proxy is now sorted itself, and both a changed text and a new row must find their
    // sorted places: b is appended last in the source and shown first.
    a->child(0)->setText(QStringLiteral("z1"));
    a->appendRow(new QStandardItem(QStringLiteral("b")));
    QCOMPARE(describeFilter(proxy), QStringLiteral("A*(b* z1*) xB*(x2*)"));
}

void tst_TreeFilterModel::randomEdits_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 6; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Random edits from every route with the proxy attached, and random changes
// of the filter, the order and the showing of descendants, each step
// compared with the rows worked out afresh, and the proxy's persistent
// indexes checked to still name their rows.
void tst_TreeFilterModel::randomEdits()
{
    QFETCH(quint32, seed);
    // A fixed seed makes the whole walk repeatable, so a failing row of the table can be run again
    // alone with the same steps.
    QRandomGenerator random(seed);
    TreeModel model;
    TreeFilterModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    // The names are two letters from a to d, so a one-letter text passes a good part of the rows
    // and "ab" only a few. With the empty text in the list, the filter keeps swinging between
    // everything and little.
    const QStringList texts = {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ab"),
                               QStringLiteral("c")};
    const QString letters = QStringLiteral("abcd");
    const auto name = [&] {
        return QString(letters.at(random.bounded(4))) + letters.at(random.bounded(4));
    };
    const auto all = [&] {
        // The list grows while the loop runs over it, which gives the root node first and then the
        // tree level by level. The loop goes by index and reads the size anew each time, because
        // appending may invalidate iterators.
        QList<TreeNode *> list{model.rootNode()};
        for (qsizetype i = 0; i < list.size(); ++i)
            list.append(list.at(i)->childNodes());
        return list;
    };
    // A node counts as being under itself, which the check before a move relies on.
    const auto isUnder = [](TreeNode *node, TreeNode *ancestor) {
        for (; node; node = node->parentNode()) {
            if (node == ancestor)
                return true;
        }
        return false;
    };
    Reference reference;

    for (int step = 0; step < 1500; ++step) {
        // Each shown row is held twice before the edit: by a persistent index of the proxy and by
        // a pointer to its node. The QPointer becomes null when the node is deleted, so it can be
        // tested after the edit without touching freed memory.
        QList<QPair<QPersistentModelIndex, QPointer<TreeNode>>> held;
        // A lambda cannot name itself, so it receives itself as the first argument in order to
        // recurse.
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
        // Of the twelve kinds, renaming and moving have two numbers each and so come up twice as
        // often as the others.
        const int kind = random.bounded(12);
        switch (kind) {
        case 0:
        case 1:
            if (node != model.rootNode())
                node->setDisplayData(name());
            break;
        case 2: {
            auto *made = new TreeNode(&model);
            made->setDisplayData(name());
            // Half of the new nodes get two children before they are inserted, so a whole subtree
            // can arrive in one insertion, possibly with its match below the top.
            if (random.bounded(2))
                TreeBuilder::build(made, name() + QLatin1Char(' ') + name());
            node->insertNode(made, random.bounded(count + 1));
            break;
        }
        case 3:
            if (rowOperations)
                model.insertRows(random.bounded(count + 1), 1 + random.bounded(2), parent);
            break;
        case 4:
            if (count > 0)
                node->removeNodes(random.bounded(count), 1);
            break;
        case 5:
            if (count > 0 && rowOperations) {
                const int row = random.bounded(count);
                // The count runs from 1 to count - row, so the range ends at the last row at most.
                model.removeRows(row, 1 + random.bounded(count - row), parent);
            }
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
            // Up to three rows move together, but not past the last one: with five children and
            // row 3 the limit is 2.
            const int moved = 1 + random.bounded(std::min(3, count - row));
            bool intoItself = false;
            // A node cannot move below itself. The target may be one of the moved nodes or lie
            // anywhere under one, so each moved row is tested and the step is left out if one of
            // them contains it.
            for (int r = row; r < row + moved; ++r)
                intoItself = intoItself || isUnder(to, node->childNode(r));
            if (intoItself)
                break;
            // Where both routes are possible a coin decides between the node's function and the
            // model's. If either parent is the root node, only the first is used. The destination
            // may be equal to the child count, which means the end.
            if (random.bounded(2) || !rowOperations || to == model.rootNode())
                node->moveNodes(row, moved, to, random.bounded(int(to->childCount()) + 1));
            else
                model.moveRows(parent, row, moved, to->modelIndex(), random.bounded(int(to->childCount()) + 1));
            break;
        }
        case 9:
            reference.change(Reference::Setting::Text, random, proxy, texts);
            break;
        case 10:
            reference.change(Reference::Setting::Order, random, proxy, texts);
            break;
        case 11:
            reference.change(Reference::Setting::Descendants, random, proxy, texts);
            break;
        }
        // Insertions would otherwise let the tree grow without limit, and the comparison walks all
        // of it after each step. Dropping the first top-level row also takes a whole branch out at
        // once.
        if (all().size() > 60)
            model.rootNode()->removeNodes(0, 1);

        QCOMPARE(describeFilter(proxy), reference.describe(model));
        int matches = 0;
        // The matches are counted over the whole tree, without the root node. Covered rows and
        // paths do not count, so the number can be smaller than the number of rows shown.
        for (TreeNode *each : all()) {
            matches += each != model.rootNode()
                    && each->displayData().toString().contains(reference.text, Qt::CaseInsensitive);
        }
        QCOMPARE(proxy.matchCount(), matches);
        for (const auto &[index, was] : std::as_const(held)) {
            if (index.isValid()) {
                // An index that is still valid must name the node it was taken for. If that node
                // has been deleted the pointer is null, so an index that survived its node fails
                // here as well.
                QCOMPARE(model.node(proxy.mapToSource(index)), was.data());
            } else if (was && was->model() == &model && kind != 7 && kind != 8) {
                // Only a move to or from a hidden place (or in or out of the
                // cover of a passing row) takes rows out and puts them back.
                QVERIFY(!proxy.mapFromSource(was->modelIndex()).isValid());
            }
        }
    }
}

// The rows a view shows, indented by depth.
static QStringList shownRows(const QTreeView &view)
{
    QStringList rows;
    // indexBelow() goes by what the view displays, so rows inside a collapsed parent are left out,
    // unlike in describeFilter(). With no rows at all the first index is invalid and the list is
    // empty.
    for (QModelIndex row = view.model()->index(0, 0); row.isValid(); row = view.indexBelow(row)) {
        int depth = 0;
        for (QModelIndex up = row.parent(); up.isValid(); up = up.parent())
            ++depth;
        rows.append(QString(depth * 2, QLatin1Char(' ')) + row.data().toString());
    }
    return rows;
}

// A QTreeView over the filter over folders loaded on demand: a folder that
// the filter shows offers to expand, expanding it asks for its entries once,
// and they come in through the filter, those that do not pass hidden. A
// folder that the filter hides is not asked for; once loaded by another
// client, it shows as the path to its entries that pass.
void tst_TreeFilterModel::viewsLoadThroughTheFilter()
{
    EditableTreeModel model;
    LazyFolders folders(&model, {{"src", {"main.cpp", "lib/", "notes.txt"}},
                                 {"lib", {"a.cpp", "b.txt", "old/"}},
                                 {"old", {"c.txt"}},
                                 {"doc", {"x.cpp"}}});
    folders.addTopLevel({QStringLiteral("src/"), QStringLiteral("doc/"), QStringLiteral("README")});
    TreeFilterModel proxy;
    // The pattern takes the folders src, lib and old by their full names and any name that ends in
    // ".cpp". doc does not pass, and before it is loaded nothing below it can make it show.
    proxy.setFilterRegularExpression(QRegularExpression(QStringLiteral("^(src|lib|old)$|\\.cpp$")));
    proxy.setSourceModel(&model);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    deliverRequests();
    QCOMPARE(describeFilter(proxy), QStringLiteral("src*"));
    const QModelIndex src = proxy.index(0, 0);
    // src has no rows loaded yet, but it must claim to have children, or the view would draw no
    // arrow and there would be no way to load it. Showing the view has not asked for anything so
    // far.
    QVERIFY(proxy.hasChildren(src));
    QVERIFY(proxy.canFetchMore(src));
    QVERIFY(folders.asked.isEmpty());

    // The arrow: Right expands only a row with children.
    view.setCurrentIndex(src);
    QTest::keyClick(&view, Qt::Key_Right);
    QVERIFY(view.isExpanded(src));
    // Asked for, not loaded yet: the arrow stays.
    QVERIFY(!proxy.canFetchMore(src));
    QVERIFY(proxy.hasChildren(src));
    // The entries come in later through the event loop, so the comparison is repeated until it
    // holds or the time runs out.
    QTRY_COMPARE(folders.asked, QStringList{"src"});
    QCOMPARE(shownRows(view), (QStringList{"src", "  main.cpp", "  lib"}));

    // Collapsing and expanding again must not ask a second time. The pending requests are
    // delivered before the check, so that a repeated one would show up.
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Right);
    deliverRequests();
    QCOMPARE(folders.asked, QStringList{"src"});
    const QModelIndex lib = proxy.index(1, 0, src);
    // main.cpp is a file and gets no arrow, in contrast to lib beside it, which is just as empty
    // so far but can be loaded.
    QVERIFY(!proxy.hasChildren(proxy.index(0, 0, src)));
    view.setCurrentIndex(lib);
    QTest::keyClick(&view, Qt::Key_Right);
    QTRY_COMPARE(folders.asked, (QStringList{"src", "lib"}));
    QCOMPARE(shownRows(view), (QStringList{"src", "  main.cpp", "  lib", "    a.cpp", "    old"}));

    // Loaded, with nothing that passes: no children any more.
    const QModelIndex old = proxy.index(1, 0, lib);
    QVERIFY(proxy.hasChildren(old));
    view.setCurrentIndex(old);
    QTest::keyClick(&view, Qt::Key_Right);
    QTRY_COMPARE(folders.asked, (QStringList{"src", "lib", "old"}));
    // The one entry of old is "c.txt", which does not pass. Now that this is known the arrow goes,
    // although the source folder is not empty.
    QVERIFY(!proxy.hasChildren(old));
    QCOMPARE(describeFilter(proxy), QStringLiteral("src*(main.cpp* lib*(a.cpp* old*))"));

    // The testers fetch what they reach: the proxy's tester nothing more,
    // the source's the hidden folder.
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The proxy's tester can reach only rows that are shown, and those folders are loaded already.
    // The count stays at 3, so doc has not been asked for through the filter.
    deliverRequests();
    QCOMPARE(folders.asked.size(), 3);
    QAbstractItemModelTester sourceTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE(folders.asked, (QStringList{"src", "lib", "old", "doc"}));
    // The source's tester has loaded doc, and its x.cpp passes. doc appears as a path without a
    // star, after src as in the source.
    QCOMPARE(describeFilter(proxy), QStringLiteral("src*(main.cpp* lib*(a.cpp* old*)) doc(x.cpp*)"));
    view.expandAll();
    QCOMPARE(shownRows(view), (QStringList{"src", "  main.cpp", "  lib", "    a.cpp", "    old", "doc", "  x.cpp"}));
    QVERIFY(folders.timesAsked().isEmpty());
}

// Random expansions and collapses in a QTreeView over the filter, and
// random filter texts, orders and showing of descendants, over a generated
// tree of folders loaded on demand.
// After each step the filter shows the rows worked out afresh from the rows
// loaded so far; a folder not asked for yet has children, one asked for has
// them when an entry passes; a folder is asked once, and only by the
// expansion of its own row.
void tst_TreeFilterModel::lazyTreeThroughTheFilter_data()
{
    QTest::addColumn<quint32>("seed");
    // Trees of 47, 46, 46 and 49 folders, of which the walks load 22 to 34.
    for (quint32 seed : {6, 34, 41, 45})
        QTest::addRow("seed %u", seed) << seed;
}

void tst_TreeFilterModel::lazyTreeThroughTheFilter()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // The table comes from the same generator as the walk, so the seed fixes both. One more draw
    // in either place changes everything that follows.
    const QHash<QString, QStringList> table = LazyFolders::randomTable(random, 40);
    EditableTreeModel model;
    LazyFolders folders(&model, table);
    folders.addTopLevel({QStringLiteral("f0/")});
    TreeFilterModel proxy;
    proxy.setSourceModel(&model);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList texts = {QString(), QStringLiteral("f"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("e")};
    const auto checkChildren = [&](const auto &self, const QModelIndex &parent) -> bool {
        for (int row = 0; row < proxy.rowCount(parent); ++row) {
            const QModelIndex index = proxy.index(row, 0, parent);
            const QString name = index.data().toString();
            // A file has no children. A folder not asked for yet has them, since its content is
            // unknown. One already asked for has them only if the proxy shows at least one row
            // below it.
            const bool expected = table.contains(name) && (!folders.asked.contains(name) || proxy.rowCount(index) > 0);
            if (proxy.hasChildren(index) != expected) {
                // The two values differ at this point, so !expected is what hasChildren()
                // returned.
                qWarning("hasChildren() of %s is %d", qPrintable(name), !expected);
                return false;
            }
            if (!self(self, index))
                return false;
        }
        return true;
    };
    Reference reference;

    for (int step = 0; step < 300; ++step) {
        // The rows with an arrow, which a user clicks.
        QModelIndexList visible;
        // The walk starts from what the view displays, so a folder inside a collapsed one cannot
        // be picked, just as a user could not click it.
        for (QModelIndex row = proxy.index(0, 0); row.isValid(); row = view.indexBelow(row)) {
            if (proxy.hasChildren(row))
                visible.append(row);
        }
        const qsizetype askedBefore = folders.asked.size();
        QString expanded;
        // A setting changes in about one step of six, and also when no row has an arrow. Without
        // the latter a text that hides all folders would leave the walk with nothing to do.
        if (visible.isEmpty() || random.bounded(6) == 0) {
            reference.change(Reference::Setting(random.bounded(3)), random, proxy, texts);
        } else {
            // More expansions than collapses, so that the walk goes deep.
            const QModelIndex row = visible.at(random.bounded(int(visible.size())));
            if (view.isExpanded(row)) {
                // An expanded row is collapsed one time in three and otherwise left alone, while a
                // collapsed row picked is expanded at once.
                if (random.bounded(3) == 0)
                    view.collapse(row);
            } else {
                view.expand(row);
                // The name is noted before the requests are delivered, as the rows may change when
                // the entries arrive.
                expanded = row.data().toString();
            }
        }
        deliverRequests();
        QCOMPARE(describeFilter(proxy), reference.describe(model));
        QVERIFY2(folders.timesAsked().isEmpty(), qPrintable(folders.timesAsked().join(u' ')));
        // Whatever has been asked for in this step must be exactly the folder expanded. After a
        // changed setting or a collapse expanded is empty, so a request caused by either fails the
        // comparison.
        if (folders.asked.size() > askedBefore)
            QCOMPARE(folders.asked.mid(askedBefore), QStringList{expanded});
        QVERIFY(checkChildren(checkChildren, {}));
    }
    // A walk that loads next to nothing would pass all the checks above without testing much, so
    // it has to get past ten folders.
    QVERIFY(folders.asked.size() > 10);

    // The testers fetch what they can reach, so they may come only after the walk. During it they
    // would load folders that no expansion asked for.
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester sourceTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Each delivery can bring new folders, which the testers then ask for in turn. The loop ends
    // after a round without a new request, and the start value -1 makes sure of at least one
    // round.
    for (qsizetype asked = -1; asked != folders.asked.size();) {
        asked = folders.asked.size();
        deliverRequests();
    }
    QVERIFY(folders.timesAsked().isEmpty());
    // With the folders loaded that the testers reached, the rows, the settings left by the walk
    // and the arrows must still agree.
    QCOMPARE(describeFilter(proxy), reference.describe(model));
    QVERIFY(checkChildren(checkChildren, {}));
}

// The macro creates the application object before the tests run. The views in this file need a
// QApplication, which it provides when QtWidgets is in use.
QTEST_MAIN(tst_TreeFilterModel)

#include "tst_treefiltermodel.moc"
