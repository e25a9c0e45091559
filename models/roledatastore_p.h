// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_ROLEDATASTORE_P_H
#define PL_ROLEDATASTORE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qvariant.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace Pl {

// The values a node holds per role. Most nodes hold one role, often none, so
// the first value lives inline and needs no allocation; from the second role
// on, all of them move to one block of their own, searched linearly, which
// beats a hash for a handful of roles both in speed and in memory. An empty
// store allocates nothing.
//
// The block holds exactly its values, one after the other, and then their
// roles: no header and no padding between a role and its value, and a search
// reads the roles alone, packed into as few cache lines as they take. A new
// role makes a new block; roles are added far more rarely than they are
// read, and a node holds few.
//
// One word says what the store holds: the role of the inline value, or a
// mark, which says that the store is empty or how many values the block
// holds. A role that happens to equal a mark (only roles below -2^30 can)
// goes to the block. The store ends on that word, so that its owner can pack
// four bytes behind it.
class RoleDataStore
{
public:
    RoleDataStore() noexcept { }
    ~RoleDataStore()
    {
        if (const unsigned count = blockCount())
            destroyBlock(m_block, count);
        else if (m_role != noRole)
            std::destroy_at(&m_single);
    }
    RoleDataStore(const RoleDataStore &) = delete;
    RoleDataStore &operator=(const RoleDataStore &) = delete;

    bool contains(int role) const { return find(role) != nullptr; }
    QVariant value(int role) const
    {
        const QVariant *stored = find(role);
        return stored ? *stored : QVariant();
    }

    const QVariant *find(int role) const
    {
        if (!isMark(m_role))
            return m_role == role ? &m_single : nullptr;
        if (m_role == noRole)
            return nullptr;
        // A role and its value advance together, so that a match needs no
        // arithmetic to find the value.
        unsigned count = markOffset(m_role);
        const QVariant *value = m_block;
        const int *at = rolesOf(m_block, count);
        do {
            if (*at == role) {
                // A value in the block is never null; told so, the compiler
                // drops the caller's test of what find() returned.
#if defined(Q_CC_GNU) || defined(Q_CC_CLANG)
                if (!value)
                    __builtin_unreachable();
#endif
                return value;
            }
            ++at;
            ++value;
        } while (--count);
        return nullptr;
    }

    // Stores value under role and answers whether anything changed; an equal
    // value already present under role is left alone.
    bool store(int role, const QVariant &value)
    {
        if (QVariant *stored = const_cast<QVariant *>(find(role))) {
            if (*stored == value)
                return false;
            *stored = value;
            return true;
        }
        if (m_role == noRole && !isMark(role)) {
            new (&m_single) QVariant(value);
            m_role = role;
            return true;
        }
        addToBlock(role, value);
        return true;
    }

    // Calls function(role, value) for each value held, in no fixed order.
    template<typename Function>
    void forEach(Function function) const
    {
        if (const unsigned count = blockCount()) {
            const int *roles = rolesOf(m_block, count);
            for (unsigned i = 0; i < count; ++i)
                function(roles[i], m_block[i]);
        } else if (m_role != noRole) {
            function(m_role, m_single);
        }
    }
    qsizetype size() const
    {
        if (const unsigned count = blockCount())
            return qsizetype(count);
        return qsizetype(m_role != noRole);
    }
    bool isEmpty() const { return m_role == noRole; }
    // The values the store has room for without allocating again.
    qsizetype capacity() const { return size(); }

private:
    static constexpr int noRole = std::numeric_limits<int>::min();
    // The marks run from noRole, the empty store, to noRole + maxBlockCount.
    static constexpr unsigned maxBlockCount = 1u << 30;
    static unsigned markOffset(int role) { return unsigned(role) - unsigned(noRole); }
    static constexpr int lastMark = noRole + int(maxBlockCount);
    static bool isMark(int role) { return role <= lastMark; }
    // The number of values in the block, or 0 when there is none.
    unsigned blockCount() const
    {
        const unsigned offset = markOffset(m_role);
        return offset <= maxBlockCount ? offset : 0;
    }

    // A block of count values: count values, then count roles.
    static int *rolesOf(QVariant *block, unsigned count)
    {
        return reinterpret_cast<int *>(block + count);
    }
    static const int *rolesOf(const QVariant *block, unsigned count)
    {
        return reinterpret_cast<const int *>(block + count);
    }
    static QVariant *allocateBlock(unsigned count)
    {
        static_assert(alignof(QVariant) % alignof(int) == 0);
        return static_cast<QVariant *>(::operator new((sizeof(QVariant) + sizeof(int)) * count));
    }
    static void destroyBlock(QVariant *block, unsigned count)
    {
        std::destroy_n(block, count);
        ::operator delete(block);
    }

    // Moves what the store holds to a new block with room for role too,
    // which takes the place of the inline value or of the old block. The
    // new value is made before the old ones go, in case it refers to one.
    void addToBlock(int role, const QVariant &value)
    {
        const unsigned held = unsigned(size());
        Q_ASSERT(held < maxBlockCount);
        QVariant *block = allocateBlock(held + 1);
        int *roles = rolesOf(block, held + 1);
        new (block + held) QVariant(value);
        roles[held] = role;
        if (const unsigned count = blockCount()) {
            std::copy_n(rolesOf(m_block, count), count, roles);
            for (unsigned i = 0; i < count; ++i)
                new (block + i) QVariant(std::move(m_block[i]));
            destroyBlock(m_block, count);
        } else if (held) {
            new (block) QVariant(std::move(m_single));
            roles[0] = m_role;
            std::destroy_at(&m_single);
        }
        m_block = block;
        m_role = int(unsigned(noRole) + held + 1);
    }

    // m_single holds the value while there is one, m_block all of them from
    // the second on.
    union {
        QVariant m_single;
        QVariant *m_block;
    };
    int m_role = noRole;
};

} // namespace Pl

#endif // PL_ROLEDATASTORE_P_H
