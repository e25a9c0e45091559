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

#include <QtCore/qlist.h>
#include <QtCore/qvariant.h>

#include <limits>
#include <memory>
#include <new>

namespace Pl {

// The values a node holds per role. Most nodes hold one role, often none, so
// the first value lives inline and needs no allocation; from the second role
// on, all of them move to a flat list of (role, value) pairs searched
// linearly, which beats a hash for a handful of roles both in speed and in
// memory. An empty store allocates nothing.
//
// One word says what the store holds: the role of the inline value, or one of
// two marks for none and for the list. A role that happens to equal a mark
// goes to the list. The store ends on that word, so that its owner can pack
// four bytes behind it.
class RoleDataStore
{
public:
    RoleDataStore() noexcept { }
    ~RoleDataStore()
    {
        if (m_role == manyRoles)
            std::destroy_at(&m_entries);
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
        if (m_role == role && !isMark(role))
            return &m_single;
        if (m_role == manyRoles) {
            for (const Entry &entry : m_entries) {
                if (entry.role == role)
                    return &entry.value;
            }
        }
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
        if (m_role == noRole) {
            new (&m_entries) QList<Entry>();
            m_role = manyRoles;
        } else if (m_role != manyRoles) {
            spill();
        }
        m_entries.append(Entry{role, value});
        return true;
    }

    // Calls function(role, value) for each value held, in no fixed order.
    template<typename Function>
    void forEach(Function function) const
    {
        if (m_role == manyRoles) {
            for (const Entry &entry : m_entries)
                function(entry.role, entry.value);
        } else if (m_role != noRole) {
            function(m_role, m_single);
        }
    }
    qsizetype size() const
    {
        return m_role == manyRoles ? m_entries.size() : qsizetype(m_role != noRole);
    }
    bool isEmpty() const { return m_role == noRole; }
    qsizetype capacity() const { return m_role == manyRoles ? m_entries.capacity() : size(); }

private:
    struct Entry
    {
        int role;
        QVariant value;
    };

    static constexpr int noRole = std::numeric_limits<int>::min();
    static constexpr int manyRoles = noRole + 1;
    static bool isMark(int role) { return role == noRole || role == manyRoles; }

    // Moves the inline value into the list, which takes its place.
    void spill()
    {
        QVariant first = std::move(m_single);
        std::destroy_at(&m_single);
        new (&m_entries) QList<Entry>();
        m_entries.reserve(2);
        m_entries.append(Entry{m_role, std::move(first)});
        m_role = manyRoles;
    }

    // m_single holds the value while there is one, m_entries all of them
    // from the second on.
    union {
        QVariant m_single;
        QList<Entry> m_entries;
    };
    int m_role = noRole;
};

} // namespace Pl

#endif // PL_ROLEDATASTORE_P_H
