// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "standardmodelcontender.h"

#include <QtGui/qstandarditemmodel.h>

StandardModelContender::StandardModelContender()
    : m_model(new QStandardItemModel)
{
}

StandardModelContender::~StandardModelContender()
{
    destroyModel();
}

QAbstractItemModel *StandardModelContender::model() const
{
    return m_model;
}

QStandardItem *StandardModelContender::itemOf(const QModelIndex &index) const
{
    return index.isValid() ? m_model->itemFromIndex(index) : m_model->invisibleRootItem();
}

qsizetype StandardModelContender::build(const QList<int> &fanOuts, BuildStyle style)
{
    const int before = m_made;
    switch (style) {
    case BuildStyle::Bulk:
        buildBulk(m_model->invisibleRootItem(), fanOuts, 0);
        break;
    case BuildStyle::OneByOne:
        buildOneByOne(m_model->invisibleRootItem(), fanOuts, 0);
        break;
    case BuildStyle::Detached:
        buildDetached(fanOuts);
        break;
    }
    return m_made - before;
}

// One appendRow() per top-level item: it hands the model to the item's whole
// subtree, which appendRows() of Qt 6.4 does not (the descendants' model()
// stays null, so their later changes reach no view).
void StandardModelContender::buildDetached(const QList<int> &fanOuts)
{
    QList<QStandardItem *> tops;
    tops.reserve(fanOuts.at(0));
    for (int i = 0; i < fanOuts.at(0); ++i) {
        auto *item = new QStandardItem;
        item->setData(m_made++, Qt::DisplayRole);
        if (fanOuts.size() > 1)
            buildBulk(item, fanOuts, 1);
        tops.append(item);
    }
    QStandardItem *root = m_model->invisibleRootItem();
    for (QStandardItem *item : std::as_const(tops))
        root->appendRow(item);
}

// Items are attached before their own children are appended: appendRows()
// does not hand the model to the descendants of the items it appends.
void StandardModelContender::buildBulk(QStandardItem *parent, const QList<int> &fanOuts,
                                       qsizetype level)
{
    QList<QStandardItem *> made;
    made.reserve(fanOuts.at(level));
    for (int i = 0; i < fanOuts.at(level); ++i) {
        auto *item = new QStandardItem;
        item->setData(m_made++, Qt::DisplayRole);
        made.append(item);
    }
    parent->appendRows(made);
    if (level + 1 == fanOuts.size())
        return;
    for (QStandardItem *item : std::as_const(made))
        buildBulk(item, fanOuts, level + 1);
}

void StandardModelContender::buildOneByOne(QStandardItem *parent, const QList<int> &fanOuts,
                                           qsizetype level)
{
    for (int i = 0; i < fanOuts.at(level); ++i) {
        auto *item = new QStandardItem;
        item->setData(m_made++, Qt::DisplayRole);
        parent->appendRow(item);
        if (level + 1 < fanOuts.size())
            buildOneByOne(item, fanOuts, level + 1);
    }
}

void StandardModelContender::buildChain(int depth)
{
    QStandardItem *parent = m_model->invisibleRootItem();
    for (int level = 0; level < depth; ++level) {
        auto *item = new QStandardItem;
        item->setData(m_made++, Qt::DisplayRole);
        parent->appendRow(item);
        m_chain.append(item);
        parent = item;
    }
}

// An item deletes its children recursively: a deep chain is taken apart from
// the bottom up first.
void StandardModelContender::dismantleChain()
{
    while (!m_chain.isEmpty()) {
        QStandardItem *item = m_chain.takeLast();
        QStandardItem *parent = item->parent() ? item->parent() : m_model->invisibleRootItem();
        parent->removeRow(item->row());
    }
}

// No moveRows here: the rows are taken out and inserted again, which loses
// the persistent indexes on them.
void StandardModelContender::moveRows(const QModelIndex &sourceParent, int row, int count,
                                      const QModelIndex &destinationParent, int destinationRow)
{
    QStandardItem *source = itemOf(sourceParent);
    QStandardItem *destination = itemOf(destinationParent);
    QList<QStandardItem *> taken;
    taken.reserve(count);
    for (int i = 0; i < count; ++i)
        taken.append(source->takeRow(row));
    if (source == destination && destinationRow > row)
        destinationRow -= count;
    destination->insertRows(destinationRow, taken);
}

void StandardModelContender::provideLabelsFromProperty()
{
    QList<QStandardItem *> pending{m_model->invisibleRootItem()};
    while (!pending.isEmpty()) {
        QStandardItem *item = pending.takeLast();
        for (int row = 0; row < item->rowCount(); ++row) {
            QStandardItem *child = item->child(row);
            child->setData(child->data(Qt::DisplayRole), Qt::UserRole + 1);
            pending.append(child);
        }
    }
}

void StandardModelContender::destroyModel()
{
    if (m_model)
        dismantleChain();
    delete m_model;
    m_model = nullptr;
}
