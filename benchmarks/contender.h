// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_CONTENDER_H
#define PLBENCH_CONTENDER_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qlist.h>
#include <QtCore/qstring.h>

#include <memory>

// One of the two models under comparison. Workloads reach the model through
// QAbstractItemModel wherever they can; what the interface cannot express
// (building with the model's own API, moving rows in a model without
// moveRows) each contender does the way its users would.
class Contender
{
public:
    enum class Kind { Tree, Standard };
    enum class BuildStyle {
        // A block of nodes per parent, then a display value for each.
        Bulk,
        // One node at a time, top-down: each node is made, given its display
        // value and inserted before its own children are added.
        OneByOne,
        // Each top-level subtree is built in blocks away from the model, then
        // all of them are appended to the model at once.
        Detached,
    };

    static std::unique_ptr<Contender> make(Kind kind);
    static QString name(Kind kind);

    virtual ~Contender();

    virtual QAbstractItemModel *model() const = 0;

    // Appends to the top level a tree whose level i gives every node of the
    // level above fanOuts[i] children; the display value of each node is its
    // number in order of creation. Returns the number of nodes made.
    virtual qsizetype build(const QList<int> &fanOuts, BuildStyle style) = 0;

    // Appends to the top level a chain of depth nodes, one node at a time:
    // each is made, given its display value and appended under the one made
    // before. Tears down without recursion, however deep.
    virtual void buildChain(int depth) = 0;

    virtual void moveRows(const QModelIndex &sourceParent, int row, int count,
                          const QModelIndex &destinationParent, int destinationRow) = 0;

    // Makes the custom role "label" (Qt::UserRole + 1) answer on every node
    // without storing it where the model can: a TreeModel reads it from a
    // property of the node, a QStandardItemModel can only store it.
    virtual void provideLabelsFromProperty() = 0;

    // Deletes the model and its tree now, deferred deletions included.
    virtual void destroyModel() = 0;

    // Runs the deletions a model put off to the event loop.
    static void flushDeferredDeletes();
};

#endif // PLBENCH_CONTENDER_H
