// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREENODE_H
#define PL_TREENODE_H

#include "plmodels_export.h"

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qlist.h>
#include <QtCore/qobject.h>
#include <QtCore/qvariant.h>
#include <QtQml/qqmllist.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

// Declares the tree's row object, usable from C++ and QML, attached to a model or not. The
// accessors of the six standard roles all go through data() and setData(), and the calls that
// change the tree pass to the private record, which checks them and carries them out. Tree
// position and QObject ownership are separate: a node's parentNode() need not be its QObject
// parent.
class TreeModel;
class TreeNodePrivate;

class PLMODELS_EXPORT TreeNode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("DefaultProperty", "childNodes")

    Q_PROPERTY(QQmlListProperty<Pl::TreeNode> childNodes READ childNodesQml)
    Q_PROPERTY(qsizetype childCount READ childCount)
    Q_PROPERTY(QVariant display READ displayData WRITE setDisplayData NOTIFY displayDataChanged)
    Q_PROPERTY(QVariant decoration READ decorationData WRITE setDecorationData NOTIFY decorationDataChanged)
    Q_PROPERTY(QVariant edit READ editData WRITE setEditData NOTIFY editDataChanged)
    Q_PROPERTY(QVariant statusTip READ statusTipData WRITE setStatusTipData NOTIFY statusTipDataChanged)
    Q_PROPERTY(QVariant toolTip READ toolTipData WRITE setToolTipData NOTIFY toolTipDataChanged)
    Q_PROPERTY(QVariant whatsThis READ whatsThisData WRITE setWhatsThisData NOTIFY whatsThisDataChanged)

public:
    explicit TreeNode(QObject *parent = nullptr);
    // Hand-over and leaving the tree both need the record, so they run before it is deleted;
    // remaining QObject children are dealt with last.
    ~TreeNode() override;

    Q_INVOKABLE TreeNode *parentNode() const;
    Q_INVOKABLE virtual TreeModel *model() const;
    void setParentNode(TreeNode *parentNode);

    qsizetype childCount() const;
    TreeNode *childNode(qsizetype index) const;
    QList<TreeNode *> childNodes() const;
    qsizetype indexOf(TreeNode *node) const;
    QModelIndex modelIndex() const;

    QVariant data(int role) const;
    // True does not mean that something changed: storing an equal value returns early without any
    // signal. An attached row announces dataChanged() first, and if a slot destroys the node
    // there, the role's own signal is skipped.
    bool setData(const QVariant &value, int role);

    QVariant displayData() const;
    void setDisplayData(const QVariant &value);
    QVariant decorationData() const;
    void setDecorationData(const QVariant &value);
    QVariant editData() const;
    void setEditData(const QVariant &value);
    QVariant toolTipData() const;
    void setToolTipData(const QVariant &value);
    QVariant statusTipData() const;
    void setStatusTipData(const QVariant &value);
    QVariant whatsThisData() const;
    void setWhatsThisData(const QVariant &value);

    void insertNode(TreeNode *node, qsizetype index);
    void insertNodes(const QList<TreeNode *> &nodes, qsizetype index);
    // The nodes are made before the insert is tried, so a refusal deletes them all again.
    QList<TreeNode *> insertNodes(qsizetype index, qsizetype count);
    qsizetype removeNode(TreeNode *node);
    // With five children, removeNodes(2, -1) takes out rows 2, 3 and 4.
    void removeNodes(qsizetype index, qsizetype count);
    void clear();
    // With children A, B, C, D, moveNode(0, 3) gives B, C, A, D: A lands at row 2, since its old
    // place closes up.
    Q_INVOKABLE bool moveNode(qsizetype from, qsizetype to, qsizetype count = 1);
    bool moveNodes(qsizetype from, qsizetype count, TreeNode *destinationParent, qsizetype to);

    TreeNodePrivate *d_func() { return d_record; }
    const TreeNodePrivate *d_func() const { return d_record; }

Q_SIGNALS:
    void displayDataChanged(const QVariant &value);
    void decorationDataChanged(const QVariant &value);
    void editDataChanged(const QVariant &value);
    void toolTipDataChanged(const QVariant &value);
    void statusTipDataChanged(const QVariant &value);
    void whatsThisDataChanged(const QVariant &value);

protected:
    // Takes ownership of the record, which the destructor deletes; the public constructor and the
    // model's root node both come through here.
    TreeNode(QObject *parent, TreeNodePrivate *d);

private:
    QQmlListProperty<Pl::TreeNode> childNodesQml() const;

    Q_DISABLE_COPY_MOVE(TreeNode)
    TreeNodePrivate *d_record;
    friend class TreeNodePrivate;
};

} // namespace Pl

#endif // PL_TREENODE_H
