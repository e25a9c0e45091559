// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_SCRATCHFILES_H
#define PLTEST_SCRATCHFILES_H

#include <QtCore/qobject.h>
#include <QtCore/qtemporarydir.h>
#include <QtQml/qqmlregistration.h>

// A fresh temporary directory for a QML test, removed with the object, and
// what a test needs to look at the files in it: their names and bytes, and
// a file size limit that makes writes fail part way.
class ScratchFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path CONSTANT)

public:
    explicit ScratchFiles(QObject *parent = nullptr);
    ~ScratchFiles() override;

    QString path() const { return m_dir.path(); }

    // The names of the files in the directory, sorted, hidden ones included.
    Q_INVOKABLE QStringList entries() const;
    // The bytes of the file name in the directory, as Latin-1 text; null
    // for a file that cannot be read.
    Q_INVOKABLE QString read(const QString &name) const;
    Q_INVOKABLE bool write(const QString &name, const QString &bytes) const;
    // Makes writes of this process stop at bytes per file (Linux only;
    // false elsewhere), until clearFileSizeLimit() or the object's end.
    Q_INVOKABLE bool limitFileSize(qint64 bytes);
    Q_INVOKABLE void clearFileSizeLimit();

private:
    QTemporaryDir m_dir;
    bool m_limited = false;
    quint64 m_previousLimit = 0;
};

#endif // PLTEST_SCRATCHFILES_H
