// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_FORESTCHECK_H
#define PLSOAK_FORESTCHECK_H

#include <QtCore/qstring.h>

namespace Pl {
class TreeModel;
}
class NodeDirectory;
class ReferenceTree;

// The checks of a whole forest that do not depend on a model: which nodes
// are alive, and what each node answers through its own interface.
class ForestCheck
{
public:
    ForestCheck(const ReferenceTree &reference, const NodeDirectory &directory)
        : m_reference(reference), m_directory(directory) { }

    // Every node the reference numbered is alive exactly when it should be.
    QString liveness() const;
    // A living node's parent, children, rows, model, model index and role
    // values; expectedModel is the model its tree hangs under, or null.
    QString node(int id, const Pl::TreeModel *expectedModel) const;

private:
    QString name(int id) const;

    const ReferenceTree &m_reference;
    const NodeDirectory &m_directory;
};

#endif // PLSOAK_FORESTCHECK_H
