// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "argumentpicker.h"
#include "choicesource.h"
#include "referencetree.h"

// The list must not be empty, since at() needs a valid index.
int ArgumentPicker::anyNode(ChoiceSource &choices, const QList<int> &alive)
{
    return alive.at(choices.below(quint32(alive.size())));
}

int ArgumentPicker::argumentFor(ChoiceSource &choices, const ReferenceTree &reference, const QList<int> &alive,
                                int subject, Reach reach)
{
    // One draw selects the case: 57 walks up from the subject, while 60 walks down, or picks any
    // live node under AncestorsOnly.
    const quint32 kind = choices.below(100);
    if (kind < 6)
        return -1;
    if (kind < 50) {
        QList<int> free;
        for (int id : alive) {
            if (reference.parent(id) < 0 && !reference.isRoot(id))
                free.append(id);
        }
        // With no detached node, control falls through to the pick among all live nodes.
        if (!free.isEmpty())
            return free.at(choices.below(quint32(free.size())));
    } else if (kind < 58) {
        int node = subject;
        while (reference.parent(node) >= 0 && choices.chance(50))
            node = reference.parent(node);
        return node;
    } else if (kind < 66 && reach == AncestorsAndDescendants) {
        int node = subject;
        // Testing the child count first ends the walk at a leaf without using up a choice, and
        // keeps below() from being given zero.
        while (reference.childCount(node) > 0 && choices.chance(70))
            node = reference.childAt(node, choices.below(quint32(reference.childCount(node))));
        return node;
    }
    return anyNode(choices, alive);
}
