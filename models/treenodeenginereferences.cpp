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
// Set while the thread's table holds a reference, so that a node leaving a
// tree, or dying, looks it up only then.
PL_FAST_THREAD_LOCAL bool TreeNodePrivate::engineReferencesHeld = false;

void TreeNodePrivate::holdEngineOwnership(TreeNode *node)
{
    Q_ASSERT(!node->parent());
    if (QJSEngine::objectOwnership(node) != QJSEngine::JavaScriptOwnership)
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
            ~Owner()
            {
                engineReferences = nullptr;
                engineReferencesHeld = false;
            }
        } owner;
    }
    if (!engineReferences->contains(node))
        engineReferences->insert(node, engine->newQObject(node));
    engineReferencesHeld = true;
}

void TreeNodePrivate::dropEngineReference(TreeNode *node)
{
    Q_ASSERT(engineReferences);
    engineReferences->remove(node);
    engineReferencesHeld = !engineReferences->isEmpty();
}

} // namespace Pl
