// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_NESTEDTREEDOCUMENT_H
#define PLTEST_NESTEDTREEDOCUMENT_H

#include "treebuilder.h"

#include <treemodel.h>

#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>
#include <QtTest/qabstractitemmodeltester.h>

#include <memory>

// Loads a document made of the given import line and a TreeModel that holds
// the nested tree "A(A1 A2) B", and reads the model back through the
// item-model interface; answers the engine's errors when it cannot load.
inline QString loadNestedTree(QQmlEngine &engine, const QByteArray &import)
{
    static const QByteArray tree = "TreeModel {\n"
                                   "    TreeNode {\n"
                                   "        display: 'A'\n"
                                   "        TreeNode { display: 'A1' }\n"
                                   "        TreeNode { display: 'A2' }\n"
                                   "    }\n"
                                   "    TreeNode { display: 'B' }\n"
                                   "}\n";
    QQmlComponent component(&engine);
    component.setData(import + '\n' + tree, QUrl(QStringLiteral("qrc:/nestedtree.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        return component.errorString();
    auto *model = qobject_cast<Pl::TreeModel *>(object.get());
    if (!model)
        return QStringLiteral("not a TreeModel: ") + QLatin1String(object->metaObject()->className());
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    return TreeBuilder::describe(model);
}

#endif // PLTEST_NESTEDTREEDOCUMENT_H
