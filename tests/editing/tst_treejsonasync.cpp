// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Reads and saves that run without blocking: the same trees and the same
// bytes as the synchronous reader and writer, and targets and files left as
// they were whenever a run fails, is canceled or loses its tree, at random
// points of the run.

#include "randomchoices.h"
#include "watchedtreemodel.h"

#include <treejsonasyncreader.h>
#include <treejsonasyncwriter.h>
#include <treejsonreader.h>
#include <treejsonwriter.h>

#include <QtCore/qdir.h>
#include <QtCore/qfile.h>
#include <QtCore/qtemporarydir.h>
#include <QtCore/qtimer.h>
#include <QtGui/qcolor.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using Pl::TreeJsonAsyncReader;
using Pl::TreeJsonAsyncWriter;
using Pl::TreeJsonReader;
using Pl::TreeJsonWriter;
using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// The three names take the role ids 257, 258 and 259 in this order. growTree() sets values by
// these ids, so adding, dropping or reordering a name also means changing its loop.
const QByteArrayList customRoles = {"done", "count", "tags"};

// Draws one of five kinds of value that JSON can hold: a bool, an int from -50000 to 49999, a
// string, a nested list or a null.
QVariant randomValue(RandomChoices &choices)
{
    switch (choices.below(5)) {
    case 0: return choices.below(2) == 1;
    case 1: return int(choices.below(100000)) - 50000;
    // The quote has to be escaped and the letter beyond ASCII takes two bytes in UTF-8, so both
    // paths of the text output are used.
    case 2: return QStringLiteral("t\"%1\u00e4").arg(choices.below(1000));
    case 3: return QVariantList{1, QStringLiteral("two"), QVariantMap{{QStringLiteral("k"), 0.5}}};
    default: return QVariant::fromValue(nullptr);
    }
}

// Adds nodes below parent, each with its own subtree before its next sibling. The budget is shared
// through the pointer by all levels of the recursion, so it bounds the whole tree. The loop also
// stops by chance, once in 12 draws at the top and once in 4 below, so a call may return with
// budget left.
void growTree(RandomChoices &choices, TreeNode *parent, int depth, int *budget)
{
    while (*budget > 0 && choices.below(depth == 0 ? 12 : 4) != 0) {
        // Paid before the children are grown, and used as the node's name too: a budget of 1500
        // gives n1499 first and n0 last. Names repeat between the parts of fillModel().
        --*budget;
        TreeNode *node = parent->insertNodes(-1, 1).constFirst();
        node->setDisplayData(QStringLiteral("n%1").arg(*budget));
        for (int role = 257; role <= 259; ++role) {
            // Each role stays unset about half of the time, so nodes differ in the keys they carry
            // as well as in the values.
            if (choices.below(2) == 0)
                node->setData(randomValue(choices), role);
        }
        // Nodes made at depth 8 get no children, which limits the tree to nine levels.
        if (depth < 8)
            growTree(choices, node, depth + 1, budget);
    }
}

// A model of about nodes nodes, random in shape and values, grown in
// twenty parts so that it has twenty top-level rows at least.
void fillModel(TreeModel *model, quint64 seed, int nodes)
{
    RandomChoices choices(seed);
    model->setRoles(customRoles);
    for (int part = 0; part < 20; ++part) {
        // 400 nodes give parts of 20, and 30000 give parts of 1500. The division drops the
        // remainder, and fewer than 20 nodes would leave the model empty.
        int budget = nodes / 20;
        // growTree() may stop before the budget is spent, even at its first draw. Calling it again
        // makes the number of nodes exact and gives each part a top-level row of its own.
        while (budget > 0)
            growTree(choices, model->rootNode(), 0, &budget);
    }
}

// Runs the event loop as an application does (QTest::qWait() sleeps between
// its turns) until the job ends or for at most milliseconds.
template<typename Job>
void runWhileRunning(Job *job, int milliseconds)
{
    // A job that has ended sends no further runningChanged, so without this the loop would last
    // for the full time.
    if (!job->isRunning())
        return;
    QEventLoop loop;
    // The loop is the receiver here and the context of the timer below, so both connections end
    // with it and a late timer finds nothing to quit.
    QObject::connect(job, &Job::runningChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the job ends, if it runs; answers whether it
// finished.
template<typename Job>
bool waitForEnd(Job *job)
{
    // Both spies exist before the event loop runs, so an end signal sent from the loop cannot be
    // missed.
    QSignalSpy finished(job, &Job::finished);
    QSignalSpy failed(job, &Job::failed);
    // A job that ended before this call sent its signal before the spies were there. The count is
    // therefore checked only for a job that was still running.
    const bool running = job->isRunning();
    runWhileRunning(job, 60000);
    // A timeout answers false just as a failure does, so a caller that expects a failure has to
    // look at the message or the signals to tell them apart.
    if (job->isRunning())
        return false;
    // A run ends with one signal, either finished or failed. Both, none or a repeated one counts
    // as an error of the job.
    if (running && finished.count() + failed.count() != 1)
        return false;
    return !job->hasError();
}

// Answers a marker text for a file that cannot be opened, so that a missing file is not mistaken
// for an empty one, which treeChangesDuringTheSave() expects.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Turns the whole tree into text with the synchronous writer, so that two models can be compared
// with their values and roles.
QByteArray textOf(const TreeModel *model)
{
    return TreeJsonWriter().write(model).toJson();
}

// Files of dir other than the given ones: the temporary file of a save.
QStringList strayFiles(const QTemporaryDir &dir, const QStringList &expected)
{
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    for (const QString &name : expected)
        files.removeAll(name);
    return files;
}

// Only count has an initial value. A node whose JSON gives no count must therefore show 7, which
// tells an instance of this component from a plain node.
const char *const taskDocument = R"(
    import Pelorin.Models
    TreeNode {
        property bool done
        property int count: 7
        property var tags
    }
)";

} // namespace

// Most tests run the synchronous class first and hold the asynchronous one to its result, message
// or bytes. The others interrupt a run on the large file, which initTestCase() makes once, by a
// cancel, a deletion or a change of the tree. Calls that start a run only report that it started,
// so the results are checked after waitForEnd() or runWhileRunning().
class tst_TreeJsonAsync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsWhatTheReaderReads_data();
    void readsWhatTheReaderReads();
    void readsComponentInstances();
    void refusesWhatTheReaderRefuses_data();
    void refusesWhatTheReaderRefuses();
    void readCanceledAtRandomPoints_data();
    void readCanceledAtRandomPoints();
    void targetDeletedDuringTheRead_data();
    void targetDeletedDuringTheRead();
    void readerDeletedDuringTheRead();
    void rolesChangeDuringTheRead();
    void oneReadAtATime();

    void savesWhatTheWriterSaves_data();
    void savesWhatTheWriterSaves();
    void saveCanceledAtRandomPoints_data();
    void saveCanceledAtRandomPoints();
    void treeChangesDuringTheSave_data();
    void treeChangesDuringTheSave();
    void failedWritesKeepTheOldFile();

private:
    // Shared by the tests and deleted with the test object. Tests that look for any leftover of a
    // save use a directory of their own, since this one gathers files from many tests.
    QTemporaryDir m_dir;
    // Written once in initTestCase() and only read afterwards. m_largeText holds the same bytes,
    // to fill models from and to compare saves with.
    QString m_largeFile;
    QByteArray m_largeText;
};

void tst_TreeJsonAsync::initTestCase()
{
    // A failure in initTestCase() keeps Qt Test from running the other test functions, which could
    // not work without the directory.
    QVERIFY(m_dir.isValid());
    // Large enough for a read and a save of many slices; under the
    // sanitizers, which make everything several times slower, a fifth does.
#if defined(__SANITIZE_ADDRESS__)
    const int nodes = 6000;
#else
    const int nodes = 30000;
#endif
    TreeModel model;
    // The seed is fixed, so each run of the test reads and saves the same large tree.
    fillModel(&model, 99, nodes);
    m_largeFile = m_dir.filePath(QStringLiteral("large.json"));
    QVERIFY(TreeJsonWriter().writeFile(&model, m_largeFile));
    m_largeText = fileBytes(m_largeFile);
}

void tst_TreeJsonAsync::readsWhatTheReaderReads_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("row");
    // Even seeds read from a file, and the row goes through 0, 1 and -1 for the seeds 1, 2 and 3.
    // Twelve seeds meet each of the six combinations twice.
    for (quint64 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %llu", seed) << seed << (seed % 2 == 0) << int(seed % 3) - 1;
}

// The same nodes, values and roles as the synchronous reader makes, in one
// insertion at the same row.
void tst_TreeJsonAsync::readsWhatTheReaderReads()
{
    QFETCH(quint64, seed);
    QFETCH(bool, fromFile);
    QFETCH(int, row);
    TreeModel original;
    fillModel(&original, seed, 400);
    const QByteArray text = textOf(&original);
    const QString fileName = m_dir.filePath(QStringLiteral("seed%1.json").arg(seed));
    QVERIFY(TreeJsonWriter().writeFile(&original, fileName));

    // Both models begin with the two rows X and Y, so that the rows 0, 1 and -1 are three
    // different places to insert at.
    WatchedTreeModel expected(QStringLiteral("X Y"));
    TreeJsonReader reader;
    const QList<TreeNode *> expectedNodes = reader.readData(text, expected.root(), row);
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    WatchedTreeModel actual(QStringLiteral("X Y"));
    // Drops the signals recorded so far, so that the comparison below sees those of the read
    // alone.
    actual.takeSignals();
    TreeJsonAsyncReader async;
    QSignalSpy progress(&async, &TreeJsonAsyncReader::progressChanged);
    QVERIFY(fromFile ? async.readFile(fileName, actual.root(), row) : async.readData(text, actual.root(), row));
    QVERIFY(async.isRunning());
    // The call returns before anything is inserted: the two rows are still alone until the event
    // loop runs.
    QCOMPARE(actual.root()->childCount(), 2);
    QVERIFY(waitForEnd(&async));

    QCOMPARE(actual.describe(), expected.describe());
    // The test sets no roles on the target, so they have to come from the document.
    QCOMPARE(actual.model()->roles(), original.roles());
    QCOMPARE(textOf(actual.model()), textOf(expected.model()));
    // A row of -1 appends, which is row 2 after X and Y. With 25 top-level nodes the one signal
    // reads 2..26 for row -1 and 1..25 for row 1.
    QCOMPARE(actual.takeSignals(),
             QStringList{QStringLiteral("insert root %1..%2").arg(row < 0 ? 2 : row).arg((row < 0 ? 2 : row) + expectedNodes.size() - 1)});
    QCOMPARE(async.nodes().size(), expectedNodes.size());
    // nodes() lists the top-level nodes of the read only; their descendants are reached through
    // them.
    for (TreeNode *node : async.nodes())
        QCOMPARE(node->parent(), actual.root());
    // Progress may repeat a value but never falls, and its last value is 1.
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toReal(), 1.0);
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i).at(0).toReal() >= progress.at(i - 1).at(0).toReal());
    QCOMPARE(async.errorString(), QString());
}

void tst_TreeJsonAsync::readsComponentInstances()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(taskDocument, QUrl());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The last node gives a string for a bool property. No outcome is written down for it: the
    // asynchronous reader has to end as the synchronous one does, with the same message and the
    // same tree.
    const QByteArray text = R"({"roles": ["done"], "nodes": [
        {"values": {"display": "A", "done": true, "count": 3, "tags": ["x"]},
         "children": [{"values": {"display": "A1"}}]},
        {"values": {"display": "B", "done": "yes"}}]})";
    const QByteArray good = R"({"roles": ["done"], "nodes": [
        {"values": {"display": "A", "done": true, "count": 3, "tags": ["x"]},
         "children": [{"values": {"display": "A1"}}]}]})";

    for (const QByteArray &document : {text, good}) {
        WatchedTreeModel expected;
        TreeJsonReader reader;
        reader.setComponent(&component);
        reader.readData(document, expected.root());

        WatchedTreeModel actual;
        TreeJsonAsyncReader async;
        async.setComponent(&component);
        QCOMPARE(async.component(), &component);
        async.readData(document, actual.root());
        QCOMPARE(waitForEnd(&async), !reader.hasError());
        QCOMPARE(async.errorString(), reader.errorString());
        QCOMPARE(actual.describe(), expected.describe());
        // A refused document leaves no node A to look at, so the checks of the properties are for
        // a read that succeeded.
        if (reader.hasError())
            continue;
        TreeNode *a = actual.root()->childNode(0);
        QCOMPARE(a->property("done"), true);
        QCOMPARE(a->property("count"), 3);
        // A1 has no count in the document and keeps the 7 of the component.
        QCOMPARE(a->childNode(0)->property("count"), 7);
        QCOMPARE(textOf(actual.model()), textOf(expected.model()));
    }
}

// The limits these rows run into are set in the test itself: 5 nodes, 150 bytes and 3 levels. Each
// row is meant to break one rule, so a new row should stay within the others.
void tst_TreeJsonAsync::refusesWhatTheReaderRefuses_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("withTarget");
    QTest::newRow("no JSON") << QByteArray("{\"nodes\": [") << false << true;
    QTest::newRow("no JSON in a file") << QByteArray("{\"nodes\": [") << true << true;
    QTest::newRow("an array") << QByteArray("[]") << false << true;
    QTest::newRow("an unknown key") << QByteArray(R"({"nodes": [{"value": 1}]})") << true << true;
    QTest::newRow("a node that is no object") << QByteArray(R"({"nodes": [{}, {"children": [3]}]})") << false << true;
    // Six nodes, one more than the limit.
    QTest::newRow("too many nodes") << QByteArray(R"({"nodes": [{}, {}, {}, {}, {}, {}]})") << false << true;
    // The padding makes a text of 213 bytes, while the document itself would be valid.
    QTest::newRow("too large") << QByteArray(R"({"nodes": [)") + QByteArray(200, ' ') + "]}" << true << true;
    // Four levels with one node each, so the limit of three levels is passed but not that of five
    // nodes.
    QTest::newRow("too deep") << QByteArray(R"({"nodes": [{"children": [{"children": [{"children": [{}]}]}]}]})")
                              << false << true;
    QTest::newRow("a key given twice") << QByteArray(R"({"nodes": [{"values": {"a": 1, "a": 2}}]})") << true << true;
    QTest::newRow("a newer format") << QByteArray(R"({"format": 2, "nodes": []})") << false << true;
    // The document is valid, which leaves the null target as the only reason to refuse.
    QTest::newRow("no target") << QByteArray(R"({"nodes": []})") << false << false;
    QTest::newRow("no target for a file") << QByteArray(R"({"nodes": []})") << true << false;
    // A null byte array, as opposed to an empty one, tells the test to write no file and to read a
    // name that does not exist.
    QTest::newRow("a missing file") << QByteArray() << true << true;
}

// The same refusals with the same messages, the target left as it was.
void tst_TreeJsonAsync::refusesWhatTheReaderRefuses()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, fromFile);
    QFETCH(bool, withTarget);
    const QString fileName = m_dir.filePath(document.isNull() ? QStringLiteral("none.json") : QStringLiteral("refused.json"));
    if (!document.isNull()) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(document) == document.size());
    }
    // A generic lambda, so that both reader classes get the same limits and their messages can be
    // compared word for word.
    const auto limit = [](auto *reader) {
        reader->setMaximumNodeCount(5);
        reader->setMaximumSize(150);
        reader->setMaximumDepth(3);
    };
    WatchedTreeModel model(QStringLiteral("A(A1) B"));
    model.takeSignals();
    TreeNode *target = withTarget ? model.root() : nullptr;
    TreeJsonReader reader;
    limit(&reader);
    // The synchronous read is refused on the same model, so the checks of the tree at the end hold
    // for both readers.
    QVERIFY(fromFile ? reader.readFile(fileName, target).isEmpty() : reader.readData(document, target).isEmpty());
    QVERIFY(reader.hasError());

    TreeJsonAsyncReader async;
    limit(&async);
    QSignalSpy failed(&async, &TreeJsonAsyncReader::failed);
    QVERIFY(fromFile ? async.readFile(fileName, target) : async.readData(document, target));
    // The start succeeds even for a null target or a missing file, and the failure is only
    // signaled later from the event loop. A caller can still connect to failed after starting the
    // read.
    QVERIFY(failed.isEmpty());
    QVERIFY(!waitForEnd(&async));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), reader.errorString());
    QCOMPARE(async.errorString(), reader.errorString());
    QVERIFY(async.hasError());
    QVERIFY(async.nodes().isEmpty());
    QCOMPARE(model.describe(), QStringLiteral("A(A1) B"));
    // No signals at all: rows inserted and then taken out again would leave the same tree but
    // would show here.
    QCOMPARE(model.takeSignals(), QStringList());
}

void tst_TreeJsonAsync::readCanceledAtRandomPoints_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed = 1; seed <= 16; ++seed)
        QTest::addRow("seed %llu", seed) << seed;
}

// Canceled after a random time, or from a slot of its own progress: the target as it was, every node made so far gone.
void tst_TreeJsonAsync::readCanceledAtRandomPoints()
{
    QFETCH(quint64, seed);
    RandomChoices choices(seed);
    WatchedTreeModel model(QStringLiteral("A B"));
    model.takeSignals();
    // Counts the QObject children of the root instead of its rows, so that nodes given to the root
    // without being inserted would be noticed too.
    const qsizetype objectsBefore = model.root()->children().size();
    TreeJsonAsyncReader async;
    QSignalSpy failed(&async, &TreeJsonAsyncReader::failed);
    QSignalSpy finished(&async, &TreeJsonAsyncReader::finished);
    const bool fromSlot = choices.below(2) == 0;
    // One number serves both ways of canceling. A draw of 14 cancels at the fifth progress signal,
    // as 14 / 3 + 1 is 5, or after 42 milliseconds.
    const int turns = int(choices.below(30));
    int progressCount = 0;
    if (fromSlot) {
        connect(&async, &TreeJsonAsyncReader::progressChanged, &async, [&] {
            // Compared for equality, so that cancel() is called once even if more progress signals
            // follow.
            if (++progressCount == turns / 3 + 1)
                async.cancel();
        });
    }
    QVERIFY(async.readFile(m_largeFile, model.root()));
    if (!fromSlot) {
        runWhileRunning(&async, turns * 3);
        async.cancel();
    }
    runWhileRunning(&async, 60000);
    // The read may finish before the cancel comes, above all on a fast machine. Either end is
    // accepted, but there has to be exactly one.
    QCOMPARE(failed.size() + finished.size(), 1);
    if (finished.isEmpty()) {
        QCOMPARE(async.errorString(), QStringLiteral("the read was canceled"));
        QCOMPARE(model.describe(), QStringLiteral("A B"));
        QCOMPARE(model.takeSignals(), QStringList());
        QVERIFY(async.nodes().isEmpty());
    } else {
        QCOMPARE(model.root()->childCount(), 2 + async.nodes().size());
    }
    // Nothing of the read is left behind, neither nodes nor late signals.
    QTest::qWait(20);
    QCOMPARE(failed.size() + finished.size(), 1);
    // nodes() is empty after a canceled read, so the root must then own exactly what it owned
    // before.
    QCOMPARE(model.root()->children().size(), objectsBefore + async.nodes().size());
}

void tst_TreeJsonAsync::targetDeletedDuringTheRead_data()
{
    QTest::addColumn<bool>("deleteModel");
    QTest::addColumn<int>("turns");
    for (int turns : {0, 1, 3, 8, 20}) {
        QTest::addRow("model, after %d turns", turns) << true << turns;
        QTest::addRow("target node, after %d turns", turns) << false << turns;
    }
}

void tst_TreeJsonAsync::targetDeletedDuringTheRead()
{
    QFETCH(bool, deleteModel);
    QFETCH(int, turns);
    auto *model = new TreeModel;
    // A node below the root, which can be deleted while its model lives on.
    TreeNode *target = model->rootNode()->insertNodes(0, 1).constFirst();
    TreeJsonAsyncReader async;
    QSignalSpy failed(&async, &TreeJsonAsyncReader::failed);
    QVERIFY(async.readFile(m_largeFile, deleteModel ? model->rootNode() : target));
    runWhileRunning(&async, turns * 4);
    // The waits go from 0 to 80 milliseconds. A read that ended within its wait leaves nothing to
    // interrupt, so the row is skipped and does not fail.
    if (!async.isRunning())
        QSKIP("the read ended before the target was deleted");
    if (deleteModel)
        delete model;
    else
        delete target;
    QVERIFY(!waitForEnd(&async));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(async.errorString(), QStringLiteral("the node to read into was deleted"));
    if (!deleteModel) {
        // The only row was the deleted target, and the read must not have put its nodes anywhere
        // else.
        QCOMPARE(model->rootNode()->childCount(), 0);
        delete model;
    }
}

void tst_TreeJsonAsync::readerDeletedDuringTheRead()
{
    WatchedTreeModel model(QStringLiteral("A"));
    model.takeSignals();
    // All rounds use the same model, so nodes left by one reader would show in the rounds after it
    // as well.
    for (int turns : {0, 1, 2, 5, 10}) {
        auto *async = new TreeJsonAsyncReader;
        QSignalSpy failed(async, &TreeJsonAsyncReader::failed);
        async->readFile(m_largeFile, model.root());
        runWhileRunning(async, turns * 4);
        delete async;
        // Deleting the reader ends the read silently, with no failed signal from the destructor.
        QCOMPARE(failed.size(), 0);
        // Gives events still queued from the read a chance to reach the model before it is
        // checked.
        QTest::qWait(10);
        QCOMPARE(model.describe(), QStringLiteral("A"));
        QCOMPARE(model.takeSignals(), QStringList());
    }
}

void tst_TreeJsonAsync::rolesChangeDuringTheRead()
{
    WatchedTreeModel model;
    model.model()->setRoles({"done"});
    TreeJsonAsyncReader async;
    async.readFile(m_largeFile, model.root());
    // Waits until the read has made some progress, so that the roles change in the middle of it.
    // WaitForMoreEvents sleeps until the next event and spares a busy loop.
    while (async.isRunning() && async.progress() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    model.model()->setRoles({"done", "later"});
    QVERIFY(!waitForEnd(&async));
    QCOMPARE(async.errorString(), QStringLiteral("the roles of the model read into changed during the read"));
    QCOMPARE(model.root()->childCount(), 0);
}

void tst_TreeJsonAsync::oneReadAtATime()
{
    WatchedTreeModel model;
    TreeJsonAsyncReader async;
    // No event loop runs between this call and the second one, so the first read is certain to be
    // still running then.
    QVERIFY(async.readData(R"({"nodes": [{}]})", model.root()));
    // Has to come before the call that warns. Qt Test also fails the test if the expected message
    // never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a read is running")));
    QVERIFY(!async.readData(R"({"nodes": [{}, {}]})", model.root()));
    QVERIFY(waitForEnd(&async));
    // One row and not two: the refused call neither replaced the running read nor was queued
    // behind it.
    QCOMPARE(model.root()->childCount(), 1);
    // Once it ended, the reader reads again, told apart from the first read.
    QVERIFY(async.readData(R"({"nodes": 1})", model.root()));
    // Starting a read clears the nodes of the last one at once, and the error as well, as the
    // check after the next start shows.
    QCOMPARE(async.nodes(), QList<TreeNode *>());
    QVERIFY(!waitForEnd(&async));
    QVERIFY(async.readData(R"({"nodes": [{}, {}]})", model.root()));
    QCOMPARE(async.errorString(), QString());
    QVERIFY(waitForEnd(&async));
    // One row from the first read, none from the failed one and two from the last.
    QCOMPARE(model.root()->childCount(), 3);
    // A cancel with no read running is ignored and leaves no error behind.
    async.cancel();
    QCOMPARE(async.errorString(), QString());
}

void tst_TreeJsonAsync::savesWhatTheWriterSaves_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<bool>("subtree");
    // Seeds 3 and 6 save a subtree, the others the whole model.
    for (quint64 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %llu", seed) << seed << (seed % 3 == 0);
    QTest::addRow("an empty model") << quint64(0) << false;
}

// The same bytes as the synchronous writer's, and the same warnings.
void tst_TreeJsonAsync::savesWhatTheWriterSaves()
{
    QFETCH(quint64, seed);
    QFETCH(bool, subtree);
    TreeModel model;
    if (seed != 0)
        fillModel(&model, seed, 600);
    // Null for the empty model, which then has no value to warn about.
    TreeNode *top = model.rootNode()->childNode(0);
    if (top) {
        // A color has no JSON form, so the writer leaves the value out with a warning. It sits on
        // the node that is also the top of the subtree, so both kinds of save meet it.
        top->setData(QColor(Qt::red), 257);
        // Announced twice, once for each of the two writers.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"done\" left out")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"done\" left out")));
    }
    const QString expectedFile = m_dir.filePath(QStringLiteral("expected.json"));
    const QString actualFile = m_dir.filePath(QStringLiteral("actual.json"));
    TreeJsonWriter writer;
    QVERIFY(subtree ? writer.writeFile(top, expectedFile) : writer.writeFile(&model, expectedFile));
    // The directory is shared by all rows, so the file of the row before has to go for the check
    // after the start to mean anything.
    QFile::remove(actualFile);

    TreeJsonAsyncWriter async;
    QSignalSpy progress(&async, &TreeJsonAsyncWriter::progressChanged);
    QVERIFY(subtree ? async.writeFile(top, actualFile) : async.writeFile(&model, actualFile));
    // Nothing appears under the final name when the save is merely started.
    QVERIFY(!QFile::exists(actualFile));
    QVERIFY(waitForEnd(&async));
    QCOMPARE(fileBytes(actualFile), fileBytes(expectedFile));
    QCOMPARE(async.warnings(), writer.warnings());
    QCOMPARE(progress.last().at(0).toReal(), 1.0);
    // Other tests leave files in this directory, so only names containing actual.json are looked
    // at. A leftover named after the target would be a second entry.
    QCOMPARE(strayFiles(m_dir, {QStringLiteral("large.json")}).filter(QStringLiteral("actual.json")),
             QStringList{QStringLiteral("actual.json")});
}

void tst_TreeJsonAsync::saveCanceledAtRandomPoints_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed = 1; seed <= 16; ++seed)
        QTest::addRow("seed %llu", seed) << seed;
}

// Canceled after a random time: the old file stays, byte for byte, with no
// temporary file beside it; a save that finished first wrote the whole tree.
void tst_TreeJsonAsync::saveCanceledAtRandomPoints()
{
    QFETCH(quint64, seed);
    RandomChoices choices(seed);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("plan.json"));
    {
        // The block closes the file, so that its bytes are on disk before the save begins.
        QFile old(fileName);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("{\"nodes\": []}\n");
    }
    WatchedTreeModel model;
    TreeJsonReader().readData(m_largeText, model.root());
    TreeJsonAsyncWriter async;
    QSignalSpy failed(&async, &TreeJsonAsyncWriter::failed);
    QSignalSpy finished(&async, &TreeJsonAsyncWriter::finished);
    const int milliseconds = int(choices.below(120));
    QVERIFY(async.writeFile(model.model(), fileName));
    runWhileRunning(&async, milliseconds);
    async.cancel();
    runWhileRunning(&async, 60000);
    QCOMPARE(failed.size() + finished.size(), 1);
    if (finished.isEmpty()) {
        QVERIFY2(async.errorString().endsWith(QStringLiteral("the file is unchanged: the save was canceled")),
                 qPrintable(async.errorString()));
        QCOMPARE(fileBytes(fileName), QByteArray("{\"nodes\": []}\n"));
    } else {
        // Reading the large text and saving it again gives the same bytes, roles included.
        QCOMPARE(fileBytes(fileName), m_largeText);
    }
    // The worker removes its temporary file once it sees the cancel.
    QVERIFY(QTest::qWaitFor([&] { return strayFiles(dir, {QStringLiteral("plan.json")}).isEmpty(); }, 10000));
    QCOMPARE(failed.size() + finished.size(), 1);
}

// An empty error means that the save must succeed: changed values and rows outside the saved
// subtree do not stop it.
void tst_TreeJsonAsync::treeChangesDuringTheSave_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("error");
    QTest::newRow("a row inserted") << QStringLiteral("insert") << QStringLiteral("the tree changed during the save");
    QTest::newRow("a row removed") << QStringLiteral("remove") << QStringLiteral("the tree changed during the save");
    QTest::newRow("a row moved") << QStringLiteral("move") << QStringLiteral("the tree changed during the save");
    QTest::newRow("the model deleted") << QStringLiteral("delete") << QStringLiteral("the tree being saved was deleted");
    QTest::newRow("a value changed") << QStringLiteral("value") << QString();
    QTest::newRow("a row outside the subtree") << QStringLiteral("outside") << QString();
}

void tst_TreeJsonAsync::treeChangesDuringTheSave()
{
    QFETCH(QString, change);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("plan.json"));
    // Creates an empty file, which is the old content that a failed save has to keep.
    QFile(fileName).open(QIODevice::WriteOnly);
    auto *model = new TreeModel;
    TreeJsonReader().readData(m_largeText, model->rootNode());
    TreeNode *subtree = model->rootNode()->childNode(1);
    QVERIFY(subtree);
    TreeJsonAsyncWriter async;
    QVERIFY(change == QLatin1String("outside") ? async.writeFile(subtree, fileName) : async.writeFile(model, fileName));
    while (async.isRunning() && async.progress() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    TreeNode *root = model->rootNode();
    // The row goes below the last top-level node and not into the root, so changes deeper in the
    // tree count as well.
    if (change == QLatin1String("insert"))
        root->childNode(root->childCount() - 1)->insertNodes(0, 1);
    else if (change == QLatin1String("remove"))
        root->removeNodes(0, 1);
    else if (change == QLatin1String("move"))
        root->moveNode(root->childCount() - 1, 0);
    else if (change == QLatin1String("delete"))
        delete std::exchange(model, nullptr);
    else if (change == QLatin1String("value"))
        root->childNode(0)->setDisplayData(QStringLiteral("renamed"));
    else
        root->insertNodes(0, 1);
    // Taken before the wait, to tell in a failure message how far the save had come when the tree
    // changed.
    const qreal progress = async.progress();
    QVERIFY2(waitForEnd(&async) == error.isEmpty(), qPrintable(QStringLiteral("%1 at %2").arg(async.errorString()).arg(progress)));
    QCOMPARE(async.errorString(), error.isEmpty() ? error : fileName + QStringLiteral(": not saved, the file is unchanged: ") + error);
    // A save that succeeds only has to read back with some nodes; whether a value changed on the
    // way is in the file is left open. The temporary model lives until the end of the expression,
    // so its root stays valid during the read.
    if (error.isEmpty())
        QVERIFY(TreeJsonReader().readFile(fileName, TreeModel().rootNode()).size() > 0);
    else
        QCOMPARE(fileBytes(fileName), QByteArray());
    delete model;
}

// A save that cannot write all of its text fails as the synchronous one
// fails, and keeps the old file.
void tst_TreeJsonAsync::failedWritesKeepTheOldFile()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("plan.json"));
    const QByteArray old("{\"nodes\": [{}]}\n");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    WatchedTreeModel model;
    TreeJsonReader().readData(m_largeText, model.root());
    // Saves with both writers to a target that must fail and compares the messages. A failed check
    // inside returns from the lambda only, so the test asks for currentTestFailed() after the
    // first use.
    const auto saveBoth = [&](const QString &target) {
        TreeJsonWriter writer;
        QVERIFY(!writer.writeFile(model.model(), target));
        TreeJsonAsyncWriter async;
        QVERIFY(async.writeFile(model.model(), target));
        QVERIFY(!waitForEnd(&async));
        QCOMPARE(async.errorString(), writer.errorString());
    };
    // The directory does not exist, and neither writer is expected to create it.
    saveBoth(dir.filePath(QStringLiteral("missing/plan.json")));
    if (QTest::currentTestFailed())
        return;

#ifdef Q_OS_LINUX
    // A file size limit, as with ulimit -f: writes beyond it fail with
    // EFBIG instead of raising SIGXFSZ.
    struct rlimit before;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    // Only the soft limit is lowered. A process may raise that again up to its hard limit, so
    // restoring it needs no privilege.
    limited.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    saveBoth(fileName);
    // Reached even if a check in saveBoth() failed. The limit holds for the whole process, so it
    // must not stay in force for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(fileBytes(fileName), old);
    QCOMPARE(strayFiles(dir, {QStringLiteral("plan.json")}), QStringList());
#endif
}

// Runs with a QCoreApplication, which gives the jobs an event loop without needing a display.
QTEST_GUILESS_MAIN(tst_TreeJsonAsync)

#include "tst_treejsonasync.moc"
