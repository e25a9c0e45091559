// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Files of the editing module on real file systems: saves that cannot be
// written whole (a full file system, a file size limit, no permission) leave
// the old file's bytes as they were; reads take what the file holds, checked
// against the size limit up to the largest one; resources open.

#include "watchedtreemodel.h"

#include <treejsonreader.h>
#include <treejsonwriter.h>

#include <QtCore/qdir.h>
#include <QtCore/qfile.h>
#include <QtCore/qscopeguard.h>
#include <QtCore/qtemporarydir.h>
#include <QtTest/qtest.h>

#include <limits>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using Pl::TreeJsonReader;
using Pl::TreeJsonWriter;
using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// Serves as the old file of the failing saves and as the text of the reads. It has 44 bytes and a
// single node, so "kept" is all a description shows.
const QByteArray goodDocument = R"({"nodes": [{"values": {"display": "kept"}}]})";

// A tree whose document is several megabytes.
void growLargeTree(TreeModel *model, int count)
{
    // A count of 20000 makes 200 top-level nodes with 99 children each. With more than 50
    // characters a row, the text alone passes one megabyte and so both the full file system and
    // the size limit.
    const QString text = QStringLiteral("a row of some length, so that the file grows quickly %1");
    const QList<TreeNode *> top = model->rootNode()->insertNodes(-1, count / 100);
    for (TreeNode *node : top) {
        node->setDisplayData(text.arg(0));
        for (TreeNode *child : node->insertNodes(-1, 99))
            child->setDisplayData(text.arg(child->parentNode()->indexOf(child)));
    }
}

// The marker text keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// QFile buffers what it is given, so the flush is needed to learn here that the bytes could not be
// written.
bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

#ifdef Q_OS_LINUX
// A tmpfs of the given size mounted on a fresh directory, for as long as it
// lives; mounting needs root (or the capability), so it may fail.
class SmallFileSystem
{
public:
    // A mount that fails is no error here. path() then names an ordinary directory, so callers
    // have to ask isMounted() before they rely on the small size.
    explicit SmallFileSystem(const char *options)
    {
        m_mounted = m_dir.isValid()
                    && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallFileSystem()
    {
        // The body of the destructor runs before m_dir is destroyed, so the mount is gone when the
        // directory is removed. MNT_DETACH takes it away even while something in it is still open.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Keeps the files already there and readable. The kernel refuses this while a file is open for
    // writing, so writers have to be closed first.
    bool remountReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
#endif

} // namespace

// The saves start from a small good file, are made to fail and must leave its bytes alone. The
// reads load the same small document through files and pipes under various size limits, or a plan
// from the resources. The large tree is built once and only read by the tests.
class tst_TreeJsonFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void savesThatCannotBeWrittenWhole_data();
    void savesThatCannotBeWrittenWhole();
    void savesWithoutPermission();
    void readsTakeWhatTheFileHolds_data();
    void readsTakeWhatTheFileHolds();
    void readsFromDevicesWithoutASize();
    void resourcesOpen();

private:
    // Not watched: the saves that fail make no notifications to check.
    TreeModel m_large;
};

void tst_TreeJsonFiles::initTestCase()
{
    growLargeTree(&m_large, 20000);
}

void tst_TreeJsonFiles::savesThatCannotBeWrittenWhole_data()
{
    QTest::addColumn<bool>("fullFileSystem");
    QTest::addRow("a full tmpfs of 1 MiB") << true;
    QTest::addRow("a file size limit of 64 KiB") << false;
}

void tst_TreeJsonFiles::savesThatCannotBeWrittenWhole()
{
    QFETCH(bool, fullFileSystem);
#ifdef Q_OS_LINUX
    QTemporaryDir plainDir;
    SmallFileSystem small("size=1m,mode=0700");
    // Only the row that needs the full file system is skipped; the other one runs without any
    // privilege.
    if (fullFileSystem && !small.isMounted())
        QSKIP("cannot mount a tmpfs here (mounting needs root); the file size limit shows the same");
    const QString dir = fullFileSystem ? small.path() : plainDir.path();
    const QString fileName = dir + QStringLiteral("/plan.json");
    QVERIFY(writeBytes(fileName, goodDocument));

    // Past the limit the kernel answers EFBIG instead of sending SIGXFSZ,
    // which would end the test.
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const auto restoreLimit = [&] {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    };
    // Covers the checks that may return early while the limit is lowered. Left in force, it would
    // hold for the whole process and the tests that follow.
    auto restore = qScopeGuard(restoreLimit);
    if (!fullFileSystem) {
        rlimit limit = before;
        // Lowers the soft limit alone, so that it can be raised again without privilege.
        limit.rlim_cur = 64 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }

    TreeJsonWriter writer;
    // The result is kept and checked later, so that the limit is lifted first. The guard is
    // dismissed because the same function is then called by hand.
    const bool saved = writer.writeFile(&m_large, fileName);
    restore.dismiss();
    restoreLimit();
    QVERIFY(!saved);
    QVERIFY2(writer.errorString().startsWith(fileName + QStringLiteral(": not saved")), qPrintable(writer.errorString()));
    // The system's own texts for ENOSPC and EFBIG, so the message has to pass on the real cause.
    const QString reason = fullFileSystem ? QStringLiteral("No space left on device") : QStringLiteral("File too large");
    QVERIFY2(writer.errorString().contains(reason), qPrintable(writer.errorString()));
    QCOMPARE(contents(fileName), goodDocument);
    // The temporary file is gone with the failed save.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.json")});

    WatchedTreeModel copy;
    QCOMPARE(TreeJsonReader().readFile(fileName, copy.root()).size(), 1);
    QCOMPARE(copy.describe(), QStringLiteral("kept"));
#else
    QSKIP("full file systems and file size limits are tested on Linux");
#endif
}

void tst_TreeJsonFiles::savesWithoutPermission()
{
    WatchedTreeModel model(QStringLiteral("A(A1) B"));
    QString dir;
    QTemporaryDir plainDir;
#ifdef Q_OS_LINUX
    // Root writes wherever the permission bits say no, but not to a file
    // system mounted read-only.
    SmallFileSystem small("size=1m,mode=0700");
    // Only root needs the mount. For other users dir stays empty here and becomes the plain
    // directory, whose write permission is taken away below.
    if (::geteuid() == 0) {
        if (!small.isMounted())
            QSKIP("running as root, which permission bits do not stop, and cannot mount a read-only tmpfs");
        dir = small.path();
    }
#endif
    if (dir.isEmpty())
        dir = plainDir.path();
    const QString fileName = dir + QStringLiteral("/plan.json");
    // Written while the directory still allows it.
    QVERIFY(writeBytes(fileName, goodDocument));
    const QFile::Permissions permissions = QFile::permissions(dir);
    // Runs before plainDir is destroyed, as locals go in reverse order. Without write permission
    // the temporary directory could not delete its file.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(dir, permissions); });
#ifdef Q_OS_LINUX
    if (small.isMounted())
        QVERIFY(small.remountReadOnly());
    else
#endif
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));

    TreeJsonWriter writer;
    QVERIFY(!writer.writeFile(model.model(), fileName));
    QVERIFY2(writer.errorString().startsWith(fileName + QStringLiteral(": not saved")), qPrintable(writer.errorString()));
    // The refusal may come from the system or from a check of the target beforehand, and the two
    // are worded differently.
    QVERIFY2(writer.errorString().contains(QStringLiteral("Permission denied"))
                     || writer.errorString().contains(QStringLiteral("is not writable")),
             qPrintable(writer.errorString()));
    QCOMPARE(contents(fileName), goodDocument);
}

void tst_TreeJsonFiles::readsTakeWhatTheFileHolds_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");
    const qint64 size = goodDocument.size();
    QTest::addRow("the default limit") << qint64(64 * 1024 * 1024) << true;
    // 2 to the power of 36, more than 32 bits can hold.
    QTest::addRow("a limit of 64 GiB") << (qint64(1) << 36) << true;
    // One more than this limit would overflow, so a read that asks for limit + 1 bytes would fail
    // here.
    QTest::addRow("the largest limit") << std::numeric_limits<qint64>::max() << true;
    // The limit is inclusive: 44 bytes pass a limit of 44 and fail one of 43.
    QTest::addRow("a limit of the file's size") << size << true;
    QTest::addRow("a limit one byte short") << size - 1 << false;
    // Zero is a limit like the others and does not mean unlimited.
    QTest::addRow("a limit of zero") << qint64(0) << false;
}

void tst_TreeJsonFiles::readsTakeWhatTheFileHolds()
{
    QFETCH(qint64, limit);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("plan.json"));
    QVERIFY(writeBytes(fileName, goodDocument));

    WatchedTreeModel model(QStringLiteral("A"));
    TreeJsonReader reader;
    reader.setMaximumSize(limit);
    QCOMPARE(reader.readFile(fileName, model.root()).size(), read ? 1 : 0);
    QCOMPARE(reader.hasError(), !read);
    QCOMPARE(model.describe(), read ? QStringLiteral("A kept") : QStringLiteral("A"));
    if (!read) {
        QCOMPARE(reader.errorString(), QStringLiteral("%1: larger than %2 bytes").arg(fileName).arg(limit));
        // The text itself is held to the same limit.
        QVERIFY(reader.readData(goodDocument, model.root()).isEmpty());
        QVERIFY2(reader.errorString().contains(QStringLiteral("larger than %1 bytes").arg(limit)),
                 qPrintable(reader.errorString()));
    }
}

// Files of /proc say they are empty and hold text all the same; a pipe has
// no size until it ends.
void tst_TreeJsonFiles::readsFromDevicesWithoutASize()
{
#ifdef Q_OS_LINUX
    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    // 44 bytes fit into the pipe's buffer, so this does not block although nobody reads yet.
    QVERIFY(::write(pipeEnds[1], goodDocument.constData(), size_t(goodDocument.size())) == goodDocument.size());
    ::close(pipeEnds[1]);
    // The write end is closed by now, so the reader meets the end of the text; with it open, the
    // read would wait forever. Opening this path gives the reader a descriptor of its own, and the
    // test still closes its end itself.
    const QString fileName = QStringLiteral("/proc/self/fd/%1").arg(pipeEnds[0]);
    WatchedTreeModel model;
    TreeJsonReader reader;
    reader.setMaximumSize(std::numeric_limits<qint64>::max());
    QCOMPARE(reader.readFile(fileName, model.root()).size(), 1);
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    ::close(pipeEnds[0]);

    // The first read emptied its pipe, so the second needs a new one.
    QVERIFY(::pipe(pipeEnds) == 0);
    QVERIFY(::write(pipeEnds[1], goodDocument.constData(), size_t(goodDocument.size())) == goodDocument.size());
    ::close(pipeEnds[1]);
    // With no size known beforehand, the limit can only be noticed from the bytes that arrive,
    // here the eleventh of 44.
    reader.setMaximumSize(10);
    QVERIFY(reader.readFile(QStringLiteral("/proc/self/fd/%1").arg(pipeEnds[0]), model.root()).isEmpty());
    QVERIFY2(reader.errorString().contains(QStringLiteral("larger than 10 bytes")), qPrintable(reader.errorString()));
    ::close(pipeEnds[0]);
    // The one node is from the first read; the refused one added nothing.
    QCOMPARE(model.describe(), QStringLiteral("kept"));
#else
    QSKIP("pipes are tested on Linux");
#endif
}

void tst_TreeJsonFiles::resourcesOpen()
{
    WatchedTreeModel model;
    TreeJsonReader reader;
    // Two is the number of top-level nodes; the child of Prepare is not counted.
    QCOMPARE(reader.readFile(QStringLiteral(":/plans/plan.json"), model.root()).size(), 2);
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(model.describe(), QStringLiteral("Prepare(Sign the lease) Pack"));
    QVERIFY(reader.readFile(QStringLiteral(":/plans/none.json"), model.root()).isEmpty());
    QVERIFY2(reader.errorString().startsWith(QStringLiteral(":/plans/none.json: ")), qPrintable(reader.errorString()));
}

QTEST_GUILESS_MAIN(tst_TreeJsonFiles)

#include "tst_treejsonfiles.moc"
