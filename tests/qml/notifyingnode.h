// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_NOTIFYINGNODE_H
#define PLTEST_NOTIFYINGNODE_H

#include <treenode.h>

#include <QtQml/qqmlregistration.h>

// A node class written in C++ with a notifying property, for QML tests that
// change it through its C++ setter.
class NotifyingNode : public Pl::TreeNode
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)

public:
    using Pl::TreeNode::TreeNode;

    int count() const { return m_count; }
    void setCount(int count);
    // Calls setCount() with one more, from C++.
    Q_INVOKABLE void increment();

Q_SIGNALS:
    void countChanged();

private:
    int m_count = 0;
};

#endif // PLTEST_NOTIFYINGNODE_H
