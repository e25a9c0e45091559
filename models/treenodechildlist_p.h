// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREENODECHILDLIST_P_H
#define PL_TREENODECHILDLIST_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qarraydata.h>
#include <QtCore/qarraydatapointer.h>
#include <QtCore/qglobal.h>
#include <QtCore/qlist.h>

#include <algorithm>
#include <cstring>

namespace Pl {

class TreeNode;

/*
    The child list of a node: one pointer, null while the list is empty, as
    it is for every leaf. A QList takes three words in every record (its
    block, where its elements start, its size); here the block says its size
    itself, in the slot in front of the nodes, and the pointer points at the
    first node.

    The block is a QList's block (QArrayData), so that toList() hands out a
    QList that shares it, as QList copies share, and costs no copy of the
    nodes: the QList sees the size slot as free room in front of its
    elements. The list writes into its block only while nothing shares it,
    and otherwise copies it first. A list that becomes empty lets its block
    go.
*/
class TreeNodeChildList
{
public:
    TreeNodeChildList() noexcept = default;
    ~TreeNodeChildList() { release(); }
    TreeNodeChildList(const TreeNodeChildList &) = delete;
    TreeNodeChildList &operator=(const TreeNodeChildList &) = delete;

    // The same nodes in another order (in place), or other nodes of any
    // number.
    TreeNodeChildList &operator=(const QList<TreeNode *> &nodes)
    {
        if (m_nodes && nodes.size() == size() && !header()->isShared()) {
            std::copy(nodes.cbegin(), nodes.cend(), m_nodes);
        } else {
            clear();
            insert(0, nodes.constData(), nodes.size());
        }
        return *this;
    }

    qsizetype size() const { return m_nodes ? sizeSlot() : 0; }
    bool isEmpty() const { return !m_nodes; }
    TreeNode *at(qsizetype row) const
    {
        Q_ASSERT(row >= 0 && row < size());
        return m_nodes[row];
    }
    TreeNode *const *constData() const { return m_nodes; }
    TreeNode *const *begin() const { return m_nodes; }
    TreeNode *const *end() const { return m_nodes ? m_nodes + sizeSlot() : nullptr; }

    QList<TreeNode *> toList() const
    {
        if (!m_nodes)
            return {};
        header()->ref();
        return QList<TreeNode *>(QArrayDataPointer<TreeNode *>(header(), m_nodes, sizeSlot()));
    }
    QList<TreeNode *> mid(qsizetype from, qsizetype count) const
    {
        Q_ASSERT(from >= 0 && count >= 0 && count <= size() - from);
        return count ? QList<TreeNode *>(m_nodes + from, m_nodes + from + count) : QList<TreeNode *>();
    }

    // Puts count nodes, in their order, before row.
    void insert(qsizetype row, TreeNode *const *nodes, qsizetype count)
    {
        const qsizetype size = this->size();
        Q_ASSERT(row >= 0 && row <= size && count >= 0);
        if (count == 0)
            return;
        if (!m_nodes || header()->isShared() || capacity() - size < count)
            reallocate(grownCapacity(size, size + count));
        TreeNode **at = m_nodes + row;
        std::memmove(at + count, at, size_t(size - row) * sizeof(TreeNode *));
        std::copy(nodes, nodes + count, at);
        sizeSlot() = size + count;
    }

    void remove(qsizetype row, qsizetype count = 1)
    {
        const qsizetype size = this->size();
        Q_ASSERT(row >= 0 && count >= 0 && count <= size - row);
        if (count == 0)
            return;
        if (count == size) {
            clear();
            return;
        }
        if (header()->isShared())
            reallocate(size);
        TreeNode **at = m_nodes + row;
        std::memmove(at, at + count, size_t(size - row - count) * sizeof(TreeNode *));
        sizeSlot() = size - count;
    }

    void clear()
    {
        release();
        m_nodes = nullptr;
    }

private:
    using Data = QTypedArrayData<TreeNode *>;
    static_assert(sizeof(qsizetype) == sizeof(TreeNode *));

    // The block: QArrayData's header, the size slot, the nodes.
    Data *header() const
    {
        return reinterpret_cast<Data *>(reinterpret_cast<char *>(m_nodes - 1) - sizeof(QArrayData));
    }
    qsizetype &sizeSlot() const { return *reinterpret_cast<qsizetype *>(m_nodes - 1); }
    qsizetype capacity() const { return header()->constAllocatedCapacity() - 1; }

    // At least twice the old room when a list grows one at a time, so that
    // appends cost a copy of the list only now and then; exactly the room
    // asked for when a block of nodes comes in at once.
    static qsizetype grownCapacity(qsizetype size, qsizetype needed)
    {
        return std::max(needed, 2 * size);
    }

    // A block of its own with room for capacity nodes, holding the nodes
    // held now.
    void reallocate(qsizetype capacity)
    {
        const qsizetype size = this->size();
        Q_ASSERT(capacity >= size && capacity > 0);
        const auto [block, start] = Data::allocate(capacity + 1);
        Q_CHECK_PTR(block);
        // header() finds the header right in front of the size slot.
        Q_ASSERT(reinterpret_cast<char *>(start) == reinterpret_cast<char *>(block) + sizeof(QArrayData));
        TreeNode **nodes = start + 1;
        if (size)
            std::memcpy(nodes, m_nodes, size_t(size) * sizeof(TreeNode *));
        release();
        m_nodes = nodes;
        sizeSlot() = size;
    }

    void release()
    {
        if (m_nodes && !header()->deref())
            Data::deallocate(header());
    }

    TreeNode **m_nodes = nullptr;
};

} // namespace Pl

#endif // PL_TREENODECHILDLIST_P_H
