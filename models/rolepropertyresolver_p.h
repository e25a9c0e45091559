// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_ROLEPROPERTYRESOLVER_P_H
#define PL_ROLEPROPERTYRESOLVER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treenode.h"

#include <QtCore/qbytearray.h>
#include <QtCore/qhash.h>
#include <QtCore/qlist.h>
#include <QtCore/qmetaobject.h>
#include <QtCore/qobject.h>
#include <QtCore/qvariant.h>

#include <memory>
#include <vector>

namespace Pl {

class RolePropertyRelay;
class TreeModel;
class TreeNode;

/*
    The properties that answer one model's custom roles. For each node class
    (each meta-object: a QML type has its own) the role names are looked up
    once, giving per role either a declared property, read through its
    class's static meta-call or its meta-property (valid while the table
    lives, see below), or the name of a
    dynamic property, read by name since one can be added at any time. A
    declared property with a change signal is followed while a node of its
    class stands in the model's tree: the signal is connected to one of the
    model's relays, chosen by the node's address, and the resolver announces
    the role as changed. The relays double in number whenever they serve a
    few dozen nodes each, so that none holds many connections; a node stays
    with the relay it was given.

    A class table lives while nodes that use it stand in the tree, so that no
    table outlives the meta-object it was made from (QML types come and go
    with their engines). Every read looks its node's class up, so the tables
    are found through an open-addressed index by meta-object address, made
    again whenever a table comes or goes: a lookup is a multiplication and
    a comparison or two, for trees of one class as for trees of many.
*/
class RolePropertyResolver
{
public:
    explicit RolePropertyResolver(TreeModel *model);
    ~RolePropertyResolver();
    Q_DISABLE_COPY_MOVE(RolePropertyResolver)

    // The value of a custom role for which node stores nothing: what
    // QObject::property() reads under the role's name, the declared
    // property found for the node's class, or else a dynamic property,
    // looked for by name on every read since one may be added at any time.
    // A role without a name reads the property with the empty name. Inline,
    // so that the model's data() makes one call frame of the whole read.
    QVariant read(const TreeNode *node, int role)
    {
        if (Q_UNLIKELY(!m_ownNames))
            return readUnderModelNames(node, role);
        return readFromTable(node, role);
    }

    // Whether the model names custom roles; without them, attach() and
    // detach() have nothing to do. Asked for every node that enters a tree.
    bool hasCustomRoles()
    {
        if (Q_UNLIKELY(!m_namesTaken))
            takeRoleNames();
        return m_hasCustomRoles;
    }

    // node has entered, or is about to leave, the model's tree.
    void attach(TreeNode *node);
    void detach(TreeNode *node);

    // The role names have changed: every node of the tree is looked at again.
    void refresh();

    // A relay heard the signal signalIndex of node.
    void propertyChanged(TreeNode *node, int signalIndex);

private:
    struct RoleSource;
    using Reader = QVariant (*)(const TreeNode *node, const RoleSource &source);
    struct RoleSource
    {
        int role;
        QByteArray name;
        // Invalid for a dynamic property, read by name.
        QMetaProperty property;
        // How the property is read, chosen once (see makeSource()).
        Reader reader = nullptr;
        // For a declared property whose class's moc-generated static
        // meta-call reads it: that call, the property's index in its class
        // and its type.
        QMetaObject::Data::StaticMetacallFunction staticRead = nullptr;
        int relativeIndex = -1;
        QMetaType type;
    };
    struct Notifier
    {
        int signalIndex;
        int role;
    };
    struct ClassTable
    {
        const QMetaObject *metaObject;
        // In the order of their roles.
        QList<RoleSource> sources;
        // In the order of their signals, then of their roles.
        QList<Notifier> notifiers;
        // The nodes in the tree that use the table.
        qsizetype users = 0;
        // The role of the first source. A model's own names number the
        // roles one after the other, so a role's source mostly stands at
        // the role's distance from it.
        int firstRole = 0;

        const RoleSource *source(int role) const
        {
            const size_t position = size_t(qsizetype(role) - firstRole);
            if (position < size_t(sources.size()) && sources.at(position).role == role)
                return &sources.at(position);
            return searchSource(role);
        }
        const RoleSource *searchSource(int role) const;
    };

    // One slot of the index; a null meta-object marks a free one.
    struct IndexSlot
    {
        const QMetaObject *metaObject = nullptr;
        ClassTable *table = nullptr;
    };

    void takeRoleNames();
    QVariant readFromTable(const TreeNode *node, int role) const
    {
        const ClassTable *table = tableFor(node->metaObject());
        const RoleSource *source = table ? table->source(role) : nullptr;
        if (Q_UNLIKELY(!source))
            return readByName(node, role);
        return source->reader(node, *source);
    }
    QVariant readUnderModelNames(const TreeNode *node, int role);
    QVariant readByName(const TreeNode *node, int role) const;
    // Meta-objects are aligned, so their addresses differ in the middle
    // bits, which a multiplication by an odd constant spreads over the
    // upper half.
    static size_t indexSlotOf(const QMetaObject *metaObject, size_t mask)
    {
        return size_t((quint64(quintptr(metaObject)) * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    }
    ClassTable *tableFor(const QMetaObject *metaObject) const
    {
        for (size_t slot = indexSlotOf(metaObject, m_indexMask);; slot = (slot + 1) & m_indexMask) {
            const IndexSlot &entry = m_index[slot];
            if (entry.metaObject == metaObject)
                return entry.table;
            if (!entry.metaObject)
                return nullptr;
        }
    }
    ClassTable *addTable(const QMetaObject *metaObject);
    void dropTable(ClassTable *table);
    void reindex();
    static RoleSource makeSource(int role, const QByteArray &name, const QMetaProperty &property);
    static Reader staticReaderFor(QMetaType type);
    static QVariant readDynamic(const TreeNode *node, const RoleSource &source);
    static QVariant readThroughMetaProperty(const TreeNode *node, const RoleSource &source);
    template<typename T>
    static QVariant readStatic(const TreeNode *node, const RoleSource &source);
    static QVariant readStaticInPlace(const TreeNode *node, const RoleSource &source);
    std::unique_ptr<ClassTable> resolve(const QMetaObject *metaObject) const;
    void connectNotifiers(TreeNode *node, const ClassTable &table);
    RolePropertyRelay *relayFor(const TreeNode *node, size_t count) const;
    void addRelaysAsNeeded();
    bool disconnectNotifiers(TreeNode *node);
    QList<int> changedRoles(const TreeNode *node, int signalIndex) const;
    template<typename Visit>
    void forEachNode(Visit visit);

    TreeModel *m_model;
    QHash<int, QByteArray> m_names;
    bool m_namesTaken = false;
    bool m_ownNames = false;
    bool m_hasCustomRoles = false;
    std::vector<std::unique_ptr<ClassTable>> m_tables;
    // A power of two in size, at most half full, so that every probe
    // sequence ends on a free slot.
    std::vector<IndexSlot> m_index;
    size_t m_indexMask;
    // A power of two in number.
    std::vector<std::unique_ptr<RolePropertyRelay>> m_relays;
    // The nodes connected to the relays.
    qsizetype m_followedNodes = 0;
};

} // namespace Pl

#endif // PL_ROLEPROPERTYRESOLVER_P_H
