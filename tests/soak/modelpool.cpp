// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "modelpool.h"
#include "derivedtreemodel.h"
#include "modelwatch.h"

#include <treemodel.h>

// Keeps idle models and watches for reuse, so that take() builds only what no spare can provide.
// The pool owns what it holds; an entry taken out carries a raw model pointer, which the caller
// must give back or delete.
ModelPool::ModelPool() = default;

ModelPool::~ModelPool()
{
    for (Entry &entry : m_free) {
        // The watch goes first, while the model its proxies read still exists.
        entry.watch.reset();
        delete entry.model;
    }
}

ModelPool::Entry ModelPool::take(bool derived, int modelId, int rootId, const NodeDirectory &directory,
                                 bool clients)
{
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        // rebind() is tried last because it changes the watch; a refused entry stays in the pool.
        if (it->derived != derived || it->watch->hasClients() != clients
            || !it->watch->rebind(modelId, rootId, directory))
            continue;
        Entry entry = std::move(*it);
        m_free.erase(it);
        return entry;
    }
    Entry entry;
    entry.derived = derived;
    entry.model = derived ? new DerivedTreeModel : new Pl::TreeModel;
    // Only the watch given back last is considered.
    if (m_freeWatches.empty() || m_freeWatches.back()->hasClients() != clients) {
        entry.watch = std::make_unique<ModelWatch>(entry.model, modelId, rootId, directory, clients);
    } else {
        entry.watch = std::move(m_freeWatches.back());
        m_freeWatches.pop_back();
        entry.watch->attach(entry.model, modelId, rootId, directory);
    }
    return entry;
}

void ModelPool::give(Entry entry)
{
    m_free.push_back(std::move(entry));
}

void ModelPool::giveWatch(std::unique_ptr<ModelWatch> watch)
{
    m_freeWatches.push_back(std::move(watch));
}
