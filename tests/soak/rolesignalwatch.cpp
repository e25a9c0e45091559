// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "rolesignalwatch.h"
#include "variantcompare.h"

#include <treenode.h>

using Pl::TreeNode;

// Records each standard role's change signal as a node id, role and value, then pairs the records
// with the changes the reference logged. watch() connects one node, and verify() takes everything
// heard so far and returns the first mismatch as text. A node watched twice would be recorded
// twice per signal.
void RoleSignalWatch::watch(TreeNode *node, int id)
{
    using Notifier = void (TreeNode::*)(const QVariant &);
    // Indexed by role number below, so the order has to follow Qt's roles from DisplayRole to
    // WhatsThisRole.
    static const Notifier notifiers[] = {&TreeNode::displayDataChanged,   &TreeNode::decorationDataChanged,
                                         &TreeNode::editDataChanged,      &TreeNode::toolTipDataChanged,
                                         &TreeNode::statusTipDataChanged, &TreeNode::whatsThisDataChanged};
    for (int role = Qt::DisplayRole; role <= Qt::WhatsThisRole; ++role) {
        connect(node, notifiers[role], this,
                [this, id, role](const QVariant &value) { m_heard.append({id, role, value}); });
    }
}

QString RoleSignalWatch::verify(const QList<ReferenceTree::RoleChange> &changes, const ReferenceTree &reference)
{
    QList<ReferenceTree::RoleChange> heard = std::exchange(m_heard, {});
    // Signals of dead nodes go first, matching the changes skipped below; otherwise they would be
    // left over and reported.
    heard.removeIf([&reference](const ReferenceTree::RoleChange &signal) { return !reference.isAlive(signal.node); });
    for (const ReferenceTree::RoleChange &change : changes) {
        if (!reference.isAlive(change.node))
            continue;
        const auto match = std::find_if(heard.begin(), heard.end(), [&change](const ReferenceTree::RoleChange &signal) {
            return signal.node == change.node && signal.role == change.role && sameValue(signal.value, change.value);
        });
        if (match == heard.end()) {
            return QStringLiteral("n%1 sent no change signal for role %2 with %3")
                .arg(change.node).arg(change.role).arg(describeValue(change.value));
        }
        // Each signal answers for one change only, so two equal changes need two signals.
        heard.erase(match);
    }
    if (!heard.isEmpty()) {
        return QStringLiteral("n%1 sent the change signal of role %2 with %3 without that change")
            .arg(heard.first().node).arg(heard.first().role).arg(describeValue(heard.first().value));
    }
    return {};
}
