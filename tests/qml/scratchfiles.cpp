// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "scratchfiles.h"

#include <QtCore/qdir.h>
#include <QtCore/qfile.h>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

// Lists, reads and writes files in a temporary directory and can lower the file size limit. That
// limit belongs to the whole process, not to the directory, so the object remembers the soft limit
// it found and puts it back in clearFileSizeLimit(), which the destructor also calls.
ScratchFiles::ScratchFiles(QObject *parent)
    : QObject(parent)
{
}

ScratchFiles::~ScratchFiles()
{
    clearFileSizeLimit();
}

QStringList ScratchFiles::entries() const
{
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString ScratchFiles::read(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

bool ScratchFiles::write(const QString &name, const QString &bytes) const
{
    QFile file(m_dir.filePath(name));
    const QByteArray data = bytes.toLatin1();
    // Without the flush, bytes could wait in QFile's buffer and count as written; flushing brings
    // a failure at the size limit into the result.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

bool ScratchFiles::limitFileSize(qint64 bytes)
{
#ifdef Q_OS_LINUX
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    // While a limit is in force, a further call must not save the lowered value as the one to
    // restore.
    if (!m_limited)
        m_previousLimit = limit.rlim_cur;
    // Past the limit the kernel answers EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as read, which lets an unprivileged process raise the soft one again
    // later.
    limit.rlim_cur = rlim_t(bytes);
    m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    return m_limited;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

void ScratchFiles::clearFileSizeLimit()
{
#ifdef Q_OS_LINUX
    if (!m_limited)
        return;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previousLimit);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    m_limited = false;
#endif
}
