// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_MODELPOOL_H
#define PLSOAK_MODELPOOL_H

#include <memory>
#include <vector>

namespace Pl {
class TreeModel;
}
class ModelWatch;
class NodeDirectory;

// Empty models with their watches, handed from one soak to the next. Making
// a model with its testers and proxies costs far more than a short fuzzer
// input spends on its operations; a soak that ends with its models emptied
// and clean gives them back, and the next one starts from them. The watch of
// a model that was deleted comes back too, and watches the next model made.
class ModelPool
{
public:
    struct Entry
    {
        Pl::TreeModel *model = nullptr;
        std::unique_ptr<ModelWatch> watch;
        bool derived = false;
    };

    ModelPool();
    ~ModelPool();
    ModelPool(const ModelPool &) = delete;
    ModelPool &operator=(const ModelPool &) = delete;

    // An empty model of the kind asked for (a DerivedTreeModel when derived),
    // watched as model modelId with root node rootId of directory.
    Entry take(bool derived, int modelId, int rootId, const NodeDirectory &directory, bool clients);
    // Takes back an empty model whose root node holds no value.
    void give(Entry entry);
    // Takes back the watch of a deleted model, for take() to attach to a new one.
    void giveWatch(std::unique_ptr<ModelWatch> watch);

private:
    std::vector<Entry> m_free;
    std::vector<std::unique_ptr<ModelWatch>> m_freeWatches;
};

#endif // PLSOAK_MODELPOOL_H
