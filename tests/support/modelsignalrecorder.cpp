// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "modelsignalrecorder.h"
#include "treebuilder.h"

namespace {

QString rangeEntry(const char *kind, const QModelIndex &parent, int first, int last)
{
    return QStringLiteral("%1 %2 %3..%4")
        .arg(QLatin1String(kind), TreeBuilder::nameOf(parent)).arg(first).arg(last);
}

QString moveEntry(const QModelIndex &source, int first, int last, const QModelIndex &destination, int row)
{
    return QStringLiteral("move %1 %2..%3 -> %4 %5")
        .arg(TreeBuilder::nameOf(source)).arg(first).arg(last)
        .arg(TreeBuilder::nameOf(destination)).arg(row);
}

} // namespace

ModelSignalRecorder::ModelSignalRecorder(QAbstractItemModel *model)
    : QObject(model)
{
    using M = QAbstractItemModel;
    connect(model, &M::rowsAboutToBeInserted, this, [this](const QModelIndex &p, int f, int l) {
        begin(rangeEntry("insert", p, f, l));
    });
    connect(model, &M::rowsInserted, this, [this](const QModelIndex &p, int f, int l) {
        end(rangeEntry("insert", p, f, l));
    });
    connect(model, &M::rowsAboutToBeRemoved, this, [this](const QModelIndex &p, int f, int l) {
        begin(rangeEntry("remove", p, f, l));
    });
    connect(model, &M::rowsRemoved, this, [this](const QModelIndex &p, int f, int l) {
        end(rangeEntry("remove", p, f, l));
    });
    connect(model, &M::rowsAboutToBeMoved, this,
            [this](const QModelIndex &s, int f, int l, const QModelIndex &d, int r) {
                begin(moveEntry(s, f, l, d, r));
            });
    connect(model, &M::rowsMoved, this,
            [this](const QModelIndex &s, int f, int l, const QModelIndex &d, int r) {
                end(moveEntry(s, f, l, d, r));
            });
    connect(model, &M::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                QStringList numbers;
                for (int role : roles)
                    numbers.append(QString::number(role));
                QString entry = QStringLiteral("data %1 [%2]")
                                    .arg(TreeBuilder::nameOf(topLeft), numbers.join(QLatin1Char(',')));
                if (topLeft != bottomRight)
                    entry += QStringLiteral(" to ") + TreeBuilder::nameOf(bottomRight);
                m_entries.append(entry);
            });
    connect(model, &M::modelAboutToBeReset, this, [this] { m_entries.append(QStringLiteral("reset")); });
    connect(model, &M::layoutAboutToBeChanged, this, [this] { m_entries.append(QStringLiteral("layout")); });
}

QStringList ModelSignalRecorder::takeEntries()
{
    QStringList taken = m_entries;
    m_entries.clear();
    return taken;
}

void ModelSignalRecorder::begin(const QString &entry)
{
    m_pending.append(entry);
}

// The done signal names the same parents and rows as its about-to signal.
void ModelSignalRecorder::end(const QString &entry)
{
    if (m_pending.isEmpty()) {
        m_entries.append(QStringLiteral("unbalanced ") + entry);
        return;
    }
    const QString started = m_pending.takeLast();
    m_entries.append(started == entry ? entry : QStringLiteral("unbalanced ") + entry);
}
