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

namespace Pl {

// The values a node holds per role. A node carries a handful of roles at most,
// so a flat list of (role, value) pairs searched linearly beats a hash both in
// speed and in memory; an empty store allocates nothing.
class RoleDataStore
{
public:
    bool contains(int role) const { return find(role) != nullptr; }
    QVariant value(int role) const
    {
        const QVariant *stored = find(role);
        return stored ? *stored : QVariant();
    }

    const QVariant *find(int role) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.role == role)
                return &entry.value;
        }
        return nullptr;
    }

    // Stores value under role and answers whether anything changed; an equal
    // value already present under role is left alone.
    bool store(int role, const QVariant &value)
    {
        for (Entry &entry : m_entries) {
            if (entry.role == role) {
                if (entry.value == value)
                    return false;
                entry.value = value;
                return true;
            }
        }
        m_entries.reserve(m_entries.size() + 1);
        m_entries.append(Entry{role, value});
        return true;
    }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype capacity() const { return m_entries.capacity(); }

private:
    struct Entry
    {
        int role;
        QVariant value;
    };
    QList<Entry> m_entries;
};

} // namespace Pl

#endif // PL_ROLEDATASTORE_P_H
