// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEINFO_H
#define PL_TREEINFO_H

#include "plmodelsediting_export.h"

#include <QtCore/qobject.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

// Exposes a tree node's child count, row and depth as properties with change signals. The thread's
// registry notes what an edit may have changed and, once the edit finishes, has the private record
// compare those values with the ones last announced.
class TreeNode;
class TreeInfoPrivate;

class PLMODELSEDITING_EXPORT TreeInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TreeInfo is an attached property of TreeNode")
    QML_ATTACHED(Pl::TreeInfo)

    Q_PROPERTY(Pl::TreeNode *node READ node CONSTANT)
    Q_PROPERTY(int childCount READ childCount NOTIFY childCountChanged)
    Q_PROPERTY(int row READ row NOTIFY rowChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

public:
    ~TreeInfo() override;

    static TreeInfo *of(TreeNode *node);
    static TreeInfo *qmlAttachedProperties(QObject *object);

    TreeNode *node() const;
    int childCount() const;
    int row() const;
    int depth() const;

    // Public because TreeInfoRegistry keeps its own listing and pending state in this record.
    TreeInfoPrivate *d_func() { return d_record; }
    const TreeInfoPrivate *d_func() const { return d_record; }

Q_SIGNALS:
    // Slots may edit trees again: the registry's flush, still running, handles those changes
    // before it ends.
    void childCountChanged(int childCount);
    void rowChanged(int row);
    void depthChanged(int depth);

private:
    explicit TreeInfo(TreeNode *node);

    Q_DISABLE_COPY_MOVE(TreeInfo)
    TreeInfoPrivate *d_record;
    friend class TreeInfoPrivate;
};

} // namespace Pl

#endif // PL_TREEINFO_H
