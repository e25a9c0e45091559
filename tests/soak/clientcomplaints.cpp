// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "clientcomplaints.h"

#include <QtCore/qlist.h>
#include <QtCore/qmetaobject.h>
#include <QtTest/qabstractitemmodeltester.h>

#include <cstring>

namespace {

// The clients whose notifications are being delivered, innermost last.
QList<ClientComplaints *> speaking;
// Gets the messages that handleMessage() does not collect.
QtMessageHandler previousHandler = nullptr;

} // namespace

ClientComplaints::ClientComplaints(QAbstractItemModel *client)
{
    // The message handler belongs to the whole process, so the first client made installs it,
    // once, and later ones share it. Installing it again would make previousHandler point at
    // handleMessage() itself, which would then call itself without end.
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(&ClientComplaints::handleMessage);
        return true;
    }();
    Q_UNUSED(installed);
    connectAll(client, SLOT(enter()));
    // The tester checks the client as it stands when it is made.
    speaking.append(this);
    // Being the client's child, the tester is deleted with it unless stopTesting() gets there
    // first.
    m_tester = new QAbstractItemModelTester(client, QAbstractItemModelTester::FailureReportingMode::Warning, client);
    speaking.removeOne(this);
    connectAll(client, SLOT(leave()));
}

ClientComplaints::~ClientComplaints()
{
    // Notifications can be nested, so this object may be listed more than once or not at all.
    speaking.removeAll(this);
}

void ClientComplaints::stopTesting(const QString &fault)
{
    m_complaints.append(fault);
    delete std::exchange(m_tester, nullptr);
}

void ClientComplaints::enter()
{
    speaking.append(this);
}

void ClientComplaints::leave()
{
    speaking.removeOne(this);
}

// Every notification that QAbstractItemModel declares.
void ClientComplaints::connectAll(QAbstractItemModel *client, const char *slot)
{
    const QMetaObject &item = QAbstractItemModel::staticMetaObject;
    // SLOT() puts a code digit before the signature; skipping it leaves "enter()" or "leave()" to
    // look up.
    const int target = metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1).constData());
    Q_ASSERT(target >= 0);
    // Starting at methodOffset() leaves out the signals inherited from QObject, such as
    // destroyed().
    for (int i = item.methodOffset(); i < item.methodCount(); ++i) {
        const QMetaMethod method = item.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            connect(client, method, this, metaObject()->method(target));
    }
}

void ClientComplaints::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool fromTester = type == QtWarningMsg && context.category
                            && std::strcmp(context.category, "qt.modeltest") == 0;
    if (fromTester && !speaking.isEmpty()) {
        // With one client's notification delivered inside another's, the innermost is taken as the
        // one whose tester spoke.
        speaking.last()->m_complaints.append(QStringLiteral("model tester: ") + message.simplified());
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}
