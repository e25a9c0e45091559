// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_CLIENTCOMPLAINTS_H
#define PLSOAK_CLIENTCOMPLAINTS_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qobject.h>
#include <QtCore/qstringlist.h>

class QAbstractItemModelTester;

// Qt's model tester on a client, reporting instead of aborting: the
// warnings it logs while the client announces a change, or while it is
// made, are collected here, so that a client's fault is counted as the
// client's and the soak goes on. The client's notifications are bracketed by
// two slots, one connected before the tester's and one after, which tell the
// message handler whose tester is speaking.
class ClientComplaints : public QObject
{
    Q_OBJECT

public:
    explicit ClientComplaints(QAbstractItemModel *client);
    ~ClientComplaints() override;

    // What the tester said since the last call.
    QStringList take() { return std::exchange(m_complaints, {}); }
    // Notes a fault found otherwise and takes the tester off a client that
    // is known to be broken, whose state it could no longer read safely.
    void stopTesting(const QString &fault);

private Q_SLOTS:
    void enter();
    void leave();

private:
    void connectAll(QAbstractItemModel *client, const char *slot);
    static void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QAbstractItemModelTester *m_tester = nullptr;
    QStringList m_complaints;
};

#endif // PLSOAK_CLIENTCOMPLAINTS_H
