// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers
#include "treenode_p.h"
#include "plmodelstls_p.h"

#include <QtCore/qhash.h>
#include <QtQml/qjsengine.h>
#include <QtQml/qjsvalue.h>

namespace Pl {

/*
    The JavaScript engine deletes an object it owns that has no QObject
    parent once no script refers to it, tree or no tree. So while such a node
    stands in a tree, the tree refers to it, through a value held for it;
    when it leaves the tree detached, that reference goes, and the node is
    collected again once nothing else refers to it. Its ownership stays as it
    is, so that QML can still destroy() it.
*/
using EngineReferences = QHash<const TreeNode *, QJSValue>;
// Made for a thread when its first such node enters a tree.
static PL_FAST_THREAD_LOCAL EngineReferences *engineReferences = nullptr;

void TreeNodePrivate::holdEngineOwnership(TreeNode *node)
{
    if (node->parent() || QJSEngine::objectOwnership(node) != QJSEngine::JavaScriptOwnership)
        return;
    QJSEngine *engine = qjsEngine(node);
    if (!engine)
        return;
    if (!engineReferences) {
        // Forgotten again when the thread ends.
        static thread_local struct Owner
        {
            EngineReferences references;
            Owner() { engineReferences = &references; }
            ~Owner() { engineReferences = nullptr; }
        } owner;
    }
    if (!engineReferences->contains(node))
        engineReferences->insert(node, engine->newQObject(node));
}

void TreeNodePrivate::releaseEngineOwnership(TreeNode *node)
{
    if (engineReferences && !engineReferences->isEmpty())
        engineReferences->remove(node);
}

} // namespace Pl
