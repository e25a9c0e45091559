// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEMODEL_P_H
#define PL_TREEMODEL_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "rolepropertyresolver_p.h"
#include "treemodellink_p.h"
#include "treemodel.h"

#include <QtCore/qhash.h>
#include <QtQml/qqmlprivate.h>

#include <typeinfo>

namespace Pl {

class PLMODELS_EXPORT TreeModelPrivate
{
public:
    explicit TreeModelPrivate(TreeModel *q);
    virtual ~TreeModelPrivate();

    void rebuildRoleNames();
    void warnAboutRoleNames(const QByteArrayList &roles) const;

    // Whether model is a TreeModel itself (or its QML element wrapper), whose
    // index(), rowCount() and columnCount() no subclass can have replaced:
    // then an index can be made directly from a node's row.
    static bool hasStockIndexing(const TreeModel *model)
    {
        const std::type_info &type = typeid(*model);
        return type == typeid(TreeModel) || type == typeid(QQmlPrivate::QQmlElement<TreeModel>);
    }

    TreeModel *q_ptr;
    // Held by the model and by every node of its tree.
    TreeModelLink *link;
    TreeNode *rootNode = nullptr;
    QByteArrayList roles;
    // Built from roles whenever they change; handed out as shared copies.
    QHash<int, QByteArray> roleNameTable;
    // Filled in as nodes are read and come and go; reading a role changes
    // nothing a caller can see.
    mutable RolePropertyResolver roleProperties;
};

} // namespace Pl

#endif // PL_TREEMODEL_P_H
