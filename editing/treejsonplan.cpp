// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonplan_p.h"
#include "treejsonvalues_p.h"

#include <QtCore/qhash.h>
#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>

namespace Pl {

namespace {

// Flattens the nested JSON into the plan's lists by depth-first recursion, and can reorder one
// node's values by key. fromDocument() sets the roles and the top count, then one walk fills the
// rest, sharing its key numbers across all nodes. A top node A with child B, followed by a top
// node C, gives child counts 1, 0, 0 and a top count of 2.
class DocumentWalk
{
public:
    explicit DocumentWalk(TreeJsonPlan *plan) : m_plan(plan) { }

    void nodes(const QJsonArray &list)
    {
        for (const QJsonValue &node : list)
            add(node.toObject());
    }

private:
    void add(const QJsonObject &object)
    {
        const qsizetype index = m_plan->nodes.size();
        m_plan->nodes.append(TreeJsonPlan::Node());
        const QJsonObject values = object.value(QLatin1String("values")).toObject();
        const qsizetype first = m_plan->values.size();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            QVariant value;
            // The result is ignored because checkDocument() has already refused values nested too
            // deep.
            TreeJsonValues::fromJson(it.value(), &value);
            m_plan->values.append(TreeJsonPlan::Value{keyNumber(it.key()), std::move(value)});
        }
        const QJsonArray children = object.value(QLatin1String("children")).toArray();
        // Looked up again by index and used only before the recursion, whose appends may
        // reallocate the list. The children come last also to keep this node's values in one
        // unbroken run.
        TreeJsonPlan::Node &node = m_plan->nodes[index];
        node.firstValue = first;
        node.valueCount = m_plan->values.size() - first;
        node.childCount = children.size();
        nodes(children);
    }

    qsizetype keyNumber(const QString &key)
    {
        auto known = m_numbers.constFind(key);
        if (known == m_numbers.constEnd()) {
            // The size before the append is the new key's index: a, b, a get 0, 1, 0.
            known = m_numbers.insert(key, m_plan->keys.size());
            m_plan->keys.append(key);
        }
        return known.value();
    }

    TreeJsonPlan *m_plan;
    QHash<QString, qsizetype> m_numbers;
};

} // namespace

TreeJsonPlan TreeJsonPlan::fromDocument(const QJsonValue &document, const QByteArrayList &roles)
{
    TreeJsonPlan plan;
    plan.roles = roles;
    const QJsonArray top = document.toObject().value(QLatin1String("nodes")).toArray();
    plan.topCount = top.size();
    DocumentWalk(&plan).nodes(top);
    return plan;
}

void TreeJsonPlan::sortValues(qsizetype index)
{
    const Node &node = nodes.at(index);
    if (node.valueCount < 2)
        return;
    const auto first = values.begin() + node.firstValue;
    // Compares key texts, since numbers follow first appearance. Only this node's run moves, so
    // the other nodes' firstValue stays right.
    std::sort(first, first + node.valueCount,
              [this](const Value &a, const Value &b) { return keys.at(a.key) < keys.at(b.key); });
}

} // namespace Pl
