// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers
#include "treenode_p.h"
#include "treethreadstate_p.h"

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
void TreeNodePrivate::holdEngineOwnership(TreeNode *node)
{
    if (node->parent() || QJSEngine::objectOwnership(node) != QJSEngine::JavaScriptOwnership)
        return;
    QJSEngine *engine = qjsEngine(node);
    if (!engine)
        return;
    TreeThreadState::EngineReferences *&references = TreeThreadState::current().engineReferences;
    if (!references)
        references = new TreeThreadState::EngineReferences;
    if (!references->contains(node))
        references->insert(node, engine->newQObject(node));
}

// Apart, so that a thread without references, the common case on every
// node's destruction, pays for one test.
Q_NEVER_INLINE static void dropEngineReference(TreeThreadState::EngineReferences *&references,
                                                const TreeNode *node)
{
    if (references->remove(node) && references->isEmpty()) {
        delete references;
        references = nullptr;
    }
}

void TreeNodePrivate::releaseEngineOwnership(TreeNode *node)
{
    TreeThreadState::EngineReferences *&references = TreeThreadState::current().engineReferences;
    if (references)
        dropEngineReference(references, node);
}

} // namespace Pl
