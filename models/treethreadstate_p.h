// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers
#ifndef PL_TREETHREADSTATE_P_H
#define PL_TREETHREADSTATE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qglobal.h>
#include <QtCore/qhash.h>
#include <QtCore/qpointer.h>
#include <QtCore/qset.h>
#include <QtQml/qjsvalue.h>

#include <type_traits>
#include <vector>

#if defined(Q_OF_ELF) && (defined(Q_CC_GNU) || defined(Q_CC_CLANG))
#  define PL_TREE_THREAD_STATE_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#  define PL_TREE_THREAD_STATE_TLS_MODEL
#endif

namespace Pl {

class TreeEditScope;
class TreeStructureWatch;
class TreeDisposalKeeper;
class TreeNode;
class TreeNodePrivate;

/*
    The edits in progress, the nodes a deep destructor deletes in a loop, the
    references that keep the JavaScript engine's nodes alive, the marks of
    disposed nodes back in a list, the structure watch, the disposal keeper and the budgets of the
    row search are kept per thread: a tree lives in one thread, and so
    do its edits, its nodes' deaths and its lookups.

    The record is read on every edit, every attached setData() and every node
    destruction, and it is the only per-thread object of the library. On ELF
    platforms it has the initial-exec TLS model: it is then
    read from the thread's static TLS block with a load from the thread
    pointer, where the default model for a shared library calls into the
    loader (__tls_get_addr) on each read, which costs 2 to 5 % of the
    instructions of building, editing and destroying a tree (callgrind, the
    benchmark's build, setData() and destroy workloads). A library that uses
    initial-exec takes static TLS even when dlopen'ed (the QML engine loads
    the module's plugin, which links this library, that way); glibc keeps a
    reserve for that, and the record is small beside it (a few pointers and
    the budgets, static_asserted below). Trivially destructible, it needs no
    guard that every read would test first.
*/
struct TreeThreadState
{
    // The record of the calling thread.
    static TreeThreadState &current()
    {
        static PL_TREE_THREAD_STATE_TLS_MODEL thread_local TreeThreadState state;
        return state;
    }

    // The innermost edit in progress; each scope links to the one around it.
    TreeEditScope *innermostScope = nullptr;

    // Set while a deep destructor deletes the nodes below it in a loop.
    using DestructionQueue = std::vector<QPointer<TreeNode>>;
    DestructionQueue *destructionQueue = nullptr;

    // The values that keep the nodes owned by the JavaScript engine alive
    // while they stand in a tree; made when the first such node enters a
    // tree, deleted when the last one leaves.
    using EngineReferences = QHash<const TreeNode *, QJSValue>;
    EngineReferences *engineReferences = nullptr;

    // The nodes disposed of that were put into a list again before their
    // deletion, where their row hints can hold no mark; made when the first
    // such node enters a list, deleted when the last mark goes.
    using DisposalMarks = QSet<const TreeNode *>;
    DisposalMarks *disposalMarksAside = nullptr;

    // The watch that a library above this one installed to be told of every
    // change of a child list, or null.
    TreeStructureWatch *structureWatch = nullptr;

    // The keeper that a library above this one installed to keep nodes that
    // a removal disposes of, or null.
    TreeDisposalKeeper *disposalKeeper = nullptr;

    // The searching done in a child list since its last renumbering, for a
    // few lists at once; a list not among them takes the place of the one at
    // nextSearchBudget.
    struct SearchBudget
    {
        const TreeNodePrivate *list = nullptr;
        qsizetype spent = 0;
    };
    static constexpr int searchBudgetLists = 8;
    SearchBudget searchBudgets[searchBudgetLists];
    int nextSearchBudget = 0;
};

static_assert(std::is_trivially_destructible_v<TreeThreadState>);
static_assert(sizeof(TreeThreadState) <= 192, "the record takes static TLS in a dlopen'ed library");

} // namespace Pl

#endif // PL_TREETHREADSTATE_P_H
