// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "qmltreedocument.h"

#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>

#include <cstdio>

// Writes the QML source of a two-level tree once, in the constructor, for load() to compile and
// create on request. Display values follow document order, a parent before its children: two
// top-level nodes with two children each give 0, 1, 2 for the first branch and 3, 4, 5 for the
// second.
QmlTreeDocument::QmlTreeDocument(int topLevel, int childrenEach)
    : m_topLevel(topLevel)
    , m_childrenEach(childrenEach)
{
    int made = 0;
    m_text = "import Pelorin.Models\n\nTreeModel {\n";
    for (int top = 0; top < topLevel; ++top) {
        m_text += "    TreeNode {\n        display: " + QByteArray::number(made++) + "\n";
        for (int child = 0; child < childrenEach; ++child)
            m_text += "        TreeNode { display: " + QByteArray::number(made++) + " }\n";
        m_text += "    }\n";
    }
    m_text += "}\n";
}

QObject *QmlTreeDocument::load(QQmlEngine &engine) const
{
    QQmlComponent component(&engine);
    component.setData(m_text, QUrl(QStringLiteral("qrc:/benchmark/tree.qml")));
    QObject *model = component.create();
    // A document that cannot be compiled or created gives null, which is passed on after the
    // errors are printed, so callers have to check.
    if (!model)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return model;
}
