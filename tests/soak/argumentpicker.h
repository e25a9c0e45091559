// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_ARGUMENTPICKER_H
#define PLSOAK_ARGUMENTPICKER_H

#include <QtCore/qlist.h>

class ChoiceSource;
class ReferenceTree;

// Picks the nodes that soak operations are handed: mostly a detached node,
// sometimes null (-1), the subject itself or one of its ancestors, with
// AncestorsAndDescendants also one of its descendants, otherwise any live
// node. The same choices give the same picks.
class ArgumentPicker
{
public:
    enum Reach { AncestorsOnly, AncestorsAndDescendants };

    static int anyNode(ChoiceSource &choices, const QList<int> &alive);
    static int argumentFor(ChoiceSource &choices, const ReferenceTree &reference, const QList<int> &alive,
                           int subject, Reach reach);
};

#endif // PLSOAK_ARGUMENTPICKER_H
