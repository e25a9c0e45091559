// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_REFERENCETREE_H
#define PLSOAK_REFERENCETREE_H

#include <QtCore/qbytearraylist.h>
#include <QtCore/qlist.h>
#include <QtCore/qmap.h>
#include <QtCore/qset.h>
#include <QtCore/qvariant.h>

// The expected state of a forest of tree nodes and models, kept in plain
// lists beside the real objects and updated by the effect that every
// operation must have, refusals included. Nodes and models are numbered in
// the order they were made; numbers are never reused. The value -1 stands
// for "none": no node (a null pointer), no parent, no owner, no model.
class ReferenceTree
{
public:
    // A watched node that left a model's tree by a removal (its own or an
    // ancestor's), as opposed to a move within the model.
    struct Departure
    {
        int node;
        int model;
    };

    int addNode(int owner);
    int addModel();
    void destroyModel(int model);

    int nodeCount() const { return int(m_nodes.size()); }
    bool isAlive(int node) const { return node >= 0 && m_nodes.at(node).alive; }
    bool isRoot(int node) const { return m_nodes.at(node).rootOf >= 0; }
    int parent(int node) const { return m_nodes.at(node).parent; }
    int owner(int node) const { return m_nodes.at(node).owner; }
    const QList<int> &children(int node) const { return m_nodes.at(node).children; }
    qsizetype childCount(int node) const { return m_nodes.at(node).children.size(); }
    int childAt(int node, qsizetype row) const;
    int row(int node) const;
    int top(int node) const;
    bool isAncestorOrSelf(int ancestor, int node) const;
    // The live model whose tree holds node (a root node answers its own).
    int modelOf(int node) const;
    int rootOf(int model) const { return m_models.at(model).root; }
    bool isModelAlive(int model) const { return m_models.at(model).alive; }
    int modelCount() const { return int(m_models.size()); }
    // Counts the changes to the forest: an operation that leaves it as it
    // was was refused or had nothing to do.
    quint64 changes() const { return m_changes; }
    // The nodes whose parent, child list, values or liveness changed since
    // the last call; a change of a model's role names touches every node.
    QList<int> takeTouched();
    // The changes of a standard role's value since the last call, which the
    // nodes must have announced with their change signals.
    struct RoleChange
    {
        int node;
        int role;
        QVariant value;
    };
    QList<RoleChange> takeRoleChanges() { return std::exchange(m_roleChanges, {}); }
    bool touchedEverything() const { return m_touchedEverything; }

    // Child-list editing, with the library's answers.
    bool insert(int parent, const QList<int> &nodes, qsizetype index);
    QList<int> takeOut(int parent, qsizetype index, qsizetype count);
    qsizetype removeNode(int parent, int node);
    bool move(int source, qsizetype from, qsizetype count, int destination, qsizetype to);
    void reparent(int node, int newParent);
    bool canAdopt(int parent, int node) const;
    void listAppend(int parent, int node);
    void listReplace(int parent, qsizetype index, int node);

    // Object lifetimes: deleteLater(), the event loop's deferred deletions
    // and an immediate delete, which takes the node's QObject children along.
    void scheduleDeletion(const QList<int> &nodes);
    // What removeNodes() does with the nodes it took out: they are deleted
    // later, and before each is deleted its QObject descendants that stand
    // outside the trees it takes along get new owners. A node not made by
    // QML does so whatever destroys it; one made by QML only when the
    // disposal deletes it.
    void dispose(const QList<int> &nodes);
    void setMadeByQml(int node) { m_nodes[node].madeByQml = true; }
    // The nodes disposed of that are still waiting for their deletion.
    QList<int> pendingDisposals() const;
    // How many disposals found QObject descendants standing outside the
    // disposed subtree, and how many such nodes they handed over, since the
    // last call: the figures that show the soak reaches the hand-over.
    QPair<qint64, qint64> takeHandOvers() { return std::exchange(m_handOvers, {}); }
    void runDeferredDeletions();
    void destroy(int node);

    // Role values, custom role names and the properties that answer them.
    bool setData(int node, int role, const QVariant &value);
    QVariant data(int node, int role) const;
    QVariant storedData(int node, int role, bool *present = nullptr) const;
    // Whether a value or a dynamic property was ever written to node.
    bool hasValues(int node) const
    {
        return !m_nodes.at(node).roleData.isEmpty() || !m_nodes.at(node).dynamicProperties.isEmpty();
    }
    void setProperty(int node, const QByteArray &name, const QVariant &value);
    void setRoles(int model, const QByteArrayList &roles)
    {
        m_models[model].roles = roles;
        ++m_changes;
        m_touchedEverything = true;
    }
    QByteArrayList roles(int model) const { return m_models.at(model).roles; }

    void watch(int node) { m_watched.append(node); }
    void unwatch(int node) { m_watched.removeOne(node); }
    QList<Departure> takeDepartures();

private:
    struct Node
    {
        int parent = -1;
        QList<int> children;
        int owner = -1;
        int rootOf = -1;
        bool alive = true;
        bool madeByQml = false;
        QList<int> ownedNodes;
        QList<QPair<int, QVariant>> roleData;
        QMap<QByteArray, QVariant> dynamicProperties;
    };
    struct Model
    {
        int root = -1;
        bool alive = true;
        QByteArrayList roles;
    };

    void place(int parent, const QList<int> &nodes, qsizetype row);
    QList<int> detach(int parent, qsizetype index, qsizetype count);
    bool moveWithinParent(int parent, qsizetype from, qsizetype count, qsizetype to);
    void handOverStrays(int disposed);
    QList<int> straysOf(int disposed) const;
    bool standsBelowOneOf(const QList<int> &tops, int node) const;
    bool isOwnedBy(int owner, int node) const;
    void setOwner(int node, int owner);
    void destroyOne(int node);
    bool storeData(int node, int role, const QVariant &value);
    void noteDeparture(int node, int model);
    QVariant property(int node, const QByteArray &name) const;

    QList<Node> m_nodes;
    QList<Model> m_models;
    // Deferred deletions in the order they were asked for; a disposal hands
    // over the node's strays first.
    struct Deletion
    {
        int node;
        bool disposal;
    };
    QList<Deletion> m_deferred;
    // Nodes disposed of, not made by QML, not yet destroyed.
    QSet<int> m_disposalMarks;
    QList<Departure> m_departures;
    QList<int> m_watched;
    quint64 m_changes = 0;
    QPair<qint64, qint64> m_handOvers;
    QList<int> m_touched;
    QList<RoleChange> m_roleChanges;
    bool m_touchedEverything = false;
};

#endif // PLSOAK_REFERENCETREE_H
