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
    Q_ASSERT(!node->parent());
    if (QJSEngine::objectOwnership(node) != QJSEngine::JavaScriptOwnership)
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

void TreeNodePrivate::dropEngineReference(TreeNode *node)
{
    TreeThreadState::EngineReferences *&references = TreeThreadState::current().engineReferences;
    Q_ASSERT(references);
    if (references->remove(node) && references->isEmpty()) {
        delete references;
        references = nullptr;
    }
}

} // namespace Pl
