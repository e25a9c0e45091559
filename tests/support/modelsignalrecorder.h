// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_MODELSIGNALRECORDER_H
#define PLTEST_MODELSIGNALRECORDER_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qobject.h>
#include <QtCore/qstringlist.h>

// Records a model's structure and data notifications as readable strings:
//   "insert root 0..1", "remove A 2..2", "move A 0..1 -> B 3", "data A1 [0]".
// Parents are named by their display value ("root" for the invalid index).
// Each pair of about-to and done signals gives one entry; a done signal that
// does not match its about-to signal is recorded as "unbalanced ...", and
// resets and layout changes, which the library never sends, as "reset" and
// "layout".
class ModelSignalRecorder : public QObject
{
    Q_OBJECT

public:
    explicit ModelSignalRecorder(QAbstractItemModel *model);

    QStringList takeEntries();
    QStringList entries() const { return m_entries; }

private:
    void begin(const QString &entry);
    void end(const QString &entry);

    QStringList m_entries;
    QStringList m_pending;
};

#endif // PLTEST_MODELSIGNALRECORDER_H
