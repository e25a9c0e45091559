// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "emptiedparentmodel.h"

#include <algorithm>

// Builds a small fixed tree and answers the item-model interface from it. A valid index carries
// its item's address as the internal pointer and the invalid index stands for m_root, so itemOf()
// and indexOf() translate between the two. The two edits change the child lists between the begin
// and end calls that announce the change to views.
EmptiedParentModel::EmptiedParentModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // m_items owns the items and the child lists hold plain pointers, so an item keeps its address
    // when either vector grows and when it moves to another parent.
    const auto make = [this](const char *name, Item *under) {
        m_items.push_back(std::make_unique<Item>());
        Item *item = m_items.back().get();
        item->name = QString::fromLatin1(name);
        item->parent = under;
        under->children.push_back(item);
        return item;
    };
    Item *a = make("A", &m_root);
    make("A1", a);
    make("B", &m_root);
}

EmptiedParentModel::~EmptiedParentModel() = default;

EmptiedParentModel::Item *EmptiedParentModel::itemOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Item *>(index.internalPointer()) : const_cast<Item *>(&m_root);
}

int EmptiedParentModel::rowOf(const Item *item) const
{
    // m_root has no parent to look in, so indexOf() answers for the root before it calls this.
    const std::vector<Item *> &siblings = item->parent->children;
    return int(std::find(siblings.begin(), siblings.end(), item) - siblings.begin());
}

QModelIndex EmptiedParentModel::indexOf(Item *item) const
{
    return item == &m_root ? QModelIndex() : createIndex(rowOf(item), 0, item);
}

QModelIndex EmptiedParentModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, itemOf(parent)->children.at(size_t(row)));
}

QModelIndex EmptiedParentModel::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOf(itemOf(child)->parent) : QModelIndex();
}

int EmptiedParentModel::rowCount(const QModelIndex &parent) const
{
    return int(itemOf(parent)->children.size());
}

int EmptiedParentModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant EmptiedParentModel::data(const QModelIndex &index, int role) const
{
    return index.isValid() && role == Qt::DisplayRole ? QVariant(itemOf(index)->name) : QVariant();
}

void EmptiedParentModel::removeA1()
{
    Item *a = m_root.children.at(0);
    beginRemoveRows(indexOf(a), 0, 0);
    // A1 leaves the tree but stays owned by m_items, so its address remains valid.
    a->children.clear();
    endRemoveRows();
}

void EmptiedParentModel::moveBIntoA()
{
    Item *a = m_root.children.at(0);
    Item *b = m_root.children.at(1);
    // Root row 1 goes to row 0 of A. A sits above B, so taking B out leaves A at row 0.
    beginMoveRows(QModelIndex(), 1, 1, indexOf(a), 0);
    m_root.children.erase(m_root.children.begin() + 1);
    a->children.insert(a->children.begin(), b);
    // parent() and rowOf() follow this pointer, so it must change before endMoveRows() lets views
    // ask about B.
    b->parent = a;
    endMoveRows();
}
