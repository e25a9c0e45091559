// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_DISPOSALRULEWATCH_H
#define PLSOAK_DISPOSALRULEWATCH_H

#include <QtCore/qlist.h>
#include <QtCore/qpointer.h>
#include <QtCore/qstring.h>

namespace Pl {
class TreeNode;
}
class NodeDirectory;

/*
    The library's promise about disposal, checked on the real forest around
    one operation, from the real nodes alone (not from the reference tree,
    whose own idea of the rule could share a fault with the library's). A
    node disposed of, when it is deleted, may take along its subtree and the
    detached trees whose top node it owns; a node that stands anywhere else,
    in a model's tree or in another detached tree, must not die of it.

    Before the operation the watch notes, for every living node, whether a
    pending disposal may take it along, and its chain of QObject owners.
    Afterwards, a node that died though no disposal could take it along is a
    failure when the first death in its chain of owners (where the deletion
    that took it along began) was a node disposed of. Deaths that began with
    a plain delete, of a node or a model, follow QObject ownership and are
    not looked at.
*/
class DisposalRuleWatch
{
public:
    // disposed: the nodes disposed of whose deletion is pending; nodes:
    // every living node. With nothing pending there is nothing to watch.
    DisposalRuleWatch(const QList<Pl::TreeNode *> &disposed, const QList<Pl::TreeNode *> &nodes,
                      const NodeDirectory &directory);

    // The first breach of the rule, or an empty string.
    QString verify() const;

private:
    struct Watched
    {
        QPointer<Pl::TreeNode> node;
        int id = -1;
        bool disposedOf = false;
        bool mayGo = false;
        // The node's QObject owners that are nodes, nearest first.
        QList<int> owners;
    };
    static bool isBelowOneOf(const Pl::TreeNode *node, const QList<Pl::TreeNode *> &tops);
    static bool isOwnedByOneOf(const QObject *object, const QList<Pl::TreeNode *> &owners);
    const Watched *find(int id) const;

    QList<Watched> m_watched;
};

#endif // PLSOAK_DISPOSALRULEWATCH_H
