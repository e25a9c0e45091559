// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "soakclient.h"
#include "clientcomplaints.h"
#include "referencetree.h"
#include "variantcompare.h"

#include <QtCore/qabstractproxymodel.h>

// Compares a client model with the reference tree. A derived client sets up its model and hands it
// to watch(); verify() then answers with the first complaint of the tester, if there is one, and
// otherwise with the result of the derived compare(), which can build on compareRow() and
// compareSubtree(). An empty string means that no difference was found.
SoakClient::SoakClient(const ClientSource &source)
    : m_source(source)
{
}

SoakClient::~SoakClient() = default;

void SoakClient::select(int, bool)
{
}

void SoakClient::watch(QAbstractItemModel *client)
{
    m_complaints = std::make_unique<ClientComplaints>(client);
}

QString SoakClient::verify(const ClientExpectation &expected)
{
    const QStringList complaints = m_complaints ? m_complaints->take() : QStringList();
    if (!complaints.isEmpty())
        return complaints.first();
    return m_broken ? QStringLiteral("broken since an earlier fault") : compare(expected);
}

void SoakClient::giveUp(const QString &fault)
{
    // std::exchange() answers the old value, so only the first fault is passed on. This needs an
    // earlier watch(), which creates m_complaints.
    if (!std::exchange(m_broken, true))
        m_complaints->stopTesting(fault);
}

QString SoakClient::compareRow(const QAbstractItemModel *client, const QModelIndex &index,
                               const QModelIndex &sourceIndex, const ReferenceTree &reference, int node) const
{
    if (!index.isValid())
        return QStringLiteral("no row for n%1").arg(node);
    // The node is checked before its value, so that a misplaced row is not reported as a wrong
    // value.
    const int shown = idOf(sourceIndex);
    if (shown != node) {
        return QStringLiteral("row %1, column %2 shows n%3, expected n%4")
            .arg(index.row()).arg(index.column()).arg(shown).arg(node);
    }
    const QVariant display = client->data(index, Qt::DisplayRole);
    if (!sameValue(display, reference.data(node, Qt::DisplayRole))) {
        return QStringLiteral("display value of n%1 is %2, expected %3")
            .arg(node).arg(describeValue(display), describeValue(reference.data(node, Qt::DisplayRole)));
    }
    return {};
}

QString SoakClient::compareSubtree(const QAbstractProxyModel *proxy, const QModelIndex &index,
                                   const ReferenceTree &reference, int node) const
{
    const QList<int> &children = reference.children(node);
    const int rows = proxy->rowCount(index);
    // Equal counts keep children.at(row) in range below. The row at index itself is left to the
    // caller.
    if (rows != children.size())
        return QStringLiteral("%1 rows under n%2, expected %3").arg(rows).arg(node).arg(children.size());
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = proxy->index(row, 0, index);
        QString problem = compareRow(proxy, child, proxy->mapToSource(child), reference, children.at(row));
        // The way back up must lead to the index the row was reached from; for top-level rows that
        // is the invalid index.
        if (problem.isEmpty() && proxy->parent(child) != index)
            problem = QStringLiteral("parent() of n%1 is wrong").arg(children.at(row));
        if (problem.isEmpty())
            problem = compareSubtree(proxy, child, reference, children.at(row));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
