// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_NODEDIRECTORY_H
#define PLSOAK_NODEDIRECTORY_H

namespace Pl {
class TreeNode;
}

// Maps the real nodes of a soak to the numbers of the reference tree and back.
class NodeDirectory
{
public:
    virtual ~NodeDirectory() = default;

    // The number of a living node, or -1 for null and for unknown pointers.
    virtual int idOf(const Pl::TreeNode *node) const = 0;
    // The living node with that number, or null.
    virtual Pl::TreeNode *nodeOf(int id) const = 0;
};

#endif // PLSOAK_NODEDIRECTORY_H
