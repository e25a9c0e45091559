// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treebuilder.h"

#include <treenode.h>

#include <QtCore/qstringlist.h>

namespace {

class DescriptionParser
{
public:
    explicit DescriptionParser(const QString &text) : m_text(text) { }

    void parseInto(Pl::TreeNode *parent, QHash<QString, Pl::TreeNode *> &made)
    {
        for (;;) {
            skipSpaces();
            if (atEnd() || peek() == QLatin1Char(')'))
                return;
            const QString name = readName();
            Q_ASSERT_X(!name.isEmpty(), "TreeBuilder", "malformed tree description");
            auto *node = new Pl::TreeNode(parent);
            node->setDisplayData(name);
            parent->insertNode(node, -1);
            made.insert(name, node);
            skipSpaces();
            if (!atEnd() && peek() == QLatin1Char('(')) {
                ++m_pos;
                parseInto(node, made);
                Q_ASSERT_X(!atEnd() && peek() == QLatin1Char(')'), "TreeBuilder", "missing ')'");
                ++m_pos;
            }
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text.at(m_pos); }
    void skipSpaces()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    QString readName()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && !peek().isSpace() && peek() != QLatin1Char('(') && peek() != QLatin1Char(')'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

QHash<QString, Pl::TreeNode *> TreeBuilder::build(Pl::TreeNode *parent, const QString &description)
{
    QHash<QString, Pl::TreeNode *> made;
    DescriptionParser(description).parseInto(parent, made);
    return made;
}

QString TreeBuilder::describe(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList parts;
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        QString part = nameOf(child);
        if (model->hasChildren(child))
            part += QLatin1Char('(') + describe(model, child) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QString TreeBuilder::describe(const Pl::TreeNode *node)
{
    QStringList parts;
    for (const Pl::TreeNode *child : node->childNodes()) {
        QString part = nameOf(child);
        if (child->childCount() > 0)
            part += QLatin1Char('(') + describe(child) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QString TreeBuilder::nameOf(const QModelIndex &index)
{
    if (!index.isValid())
        return QStringLiteral("root");
    const QString name = index.data(Qt::DisplayRole).toString();
    return name.isEmpty() ? QStringLiteral("?") : name;
}

QString TreeBuilder::nameOf(const Pl::TreeNode *node)
{
    if (!node)
        return QStringLiteral("null");
    const QString name = node->displayData().toString();
    return name.isEmpty() ? QStringLiteral("?") : name;
}
