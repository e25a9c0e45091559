// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREENODELISTPROPERTY_P_H
#define PL_TREENODELISTPROPERTY_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtQml/qqmllist.h>

namespace Pl {

class TreeNode;

// The callbacks behind the childNodes and rootNodes list properties. Each one
// is a single call of a node operation, so an edit made from QML is announced
// exactly like the same edit made from C++.
class TreeNodeListProperty
{
public:
    using List = QQmlListProperty<TreeNode>;

    static List forNode(TreeNode *node);

    static void append(List *list, TreeNode *node);
    static qsizetype count(List *list);
    static TreeNode *at(List *list, qsizetype index);
    static void clear(List *list);
    static void replace(List *list, qsizetype index, TreeNode *node);
    static void removeLast(List *list);

private:
    static TreeNode *owner(const List *list);
};

} // namespace Pl

#endif // PL_TREENODELISTPROPERTY_P_H
