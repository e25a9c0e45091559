// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_QMLTREEDOCUMENT_H
#define PLBENCH_QMLTREEDOCUMENT_H

#include <QtCore/qbytearray.h>

class QObject;
class QQmlEngine;

// A QML document that declares a TreeModel with top-level nodes, each holding
// children, every node with a display value. The module comes from the
// library this program links: its qmldir and plugin are built into it.
class QmlTreeDocument
{
public:
    QmlTreeDocument(int topLevel, int childrenEach);

    int nodeCount() const { return m_topLevel * (1 + m_childrenEach); }
    const QByteArray &text() const { return m_text; }

    // Compiles and creates the document in engine; the caller owns the model.
    QObject *load(QQmlEngine &engine) const;

private:
    int m_topLevel;
    int m_childrenEach;
    QByteArray m_text;
};

#endif // PLBENCH_QMLTREEDOCUMENT_H
