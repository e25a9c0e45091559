// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "rolechangelog.h"
#include "nodedirectory.h"
#include "referencetree.h"

#include <treemodel.h>

namespace {

// Turns dataChanged() signals into lines of text and builds the line that a property change should
// cause from the reference. Both sides format through this function, so heard and expected lists
// can be compared as strings. listen() has to run before the change, and take() empties the log.
QString entry(int model, int node, const QList<int> &roles)
{
    QStringList numbers;
    for (int role : roles)
        numbers.append(QString::number(role));
    return QStringLiteral("model%1 n%2 [%3]").arg(model).arg(node).arg(numbers.join(QLatin1Char(',')));
}

} // namespace

RoleChangeLog::RoleChangeLog(const NodeDirectory &directory)
    : m_directory(directory)
{
}

RoleChangeLog::~RoleChangeLog()
{
    // The lambdas capture this and are connected without a context object, so a model that
    // outlives the log would otherwise call into a destroyed one.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
}

void RoleChangeLog::listen(Pl::TreeModel *model, int modelId)
{
    m_connections.append(QObject::connect(
        model, &QAbstractItemModel::dataChanged,
        [this, model, modelId](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
            m_heard.append(entry(modelId, m_directory.idOf(model->node(topLeft)), roles));
        }));
}

QStringList RoleChangeLog::take()
{
    return std::exchange(m_heard, {});
}

QStringList RoleChangeLog::expected(const ReferenceTree &reference, int node, const QByteArray &property)
{
    const int model = reference.modelOf(node);
    if (model < 0 || reference.isRoot(node))
        return {};
    const QByteArrayList names = reference.roles(model);
    QList<int> roles;
    for (qsizetype i = 0; i < names.size(); ++i) {
        bool stored = false;
        const int role = Qt::UserRole + 1 + int(i);
        reference.storedData(node, role, &stored);
        // A stored value hides the property in ReferenceTree::data(), so that role does not
        // change. Names {"a", "b", "a"} with nothing stored give roles 257 and 259 for "a".
        if (names.at(i) == property && !stored)
            roles.append(role);
    }
    if (roles.isEmpty())
        return {};
    return {entry(model, node, roles)};
}
