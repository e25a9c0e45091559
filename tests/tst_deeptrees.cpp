// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Chains of a million nodes: built, walked and destroyed without recursion
// as deep as the chain.

#include "watchedtreemodel.h"

#include <QtCore/qpointer.h>
#include <QtTest/qtest.h>

#include <memory>
#include <vector>

using Pl::TreeModel;
using Pl::TreeNode;

class tst_DeepTrees : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chainIsBuiltWalkedAndDestroyed_data();
    void chainIsBuiltWalkedAndDestroyed();
};

// A sanitized build runs about fifty times slower here and gets a fifth of
// the chain, which is still far deeper than any stack.
#if defined(__SANITIZE_ADDRESS__)
constexpr int chainLength = 200000;
#else
constexpr int chainLength = 1000000;
#endif

enum class Making { OwnedFromOutside, OwnedByParent, MadeByInsertNodes };
Q_DECLARE_METATYPE(Making)

void tst_DeepTrees::chainIsBuiltWalkedAndDestroyed_data()
{
    QTest::addColumn<Making>("making");
    QTest::newRow("nodes owned from outside") << Making::OwnedFromOutside;
    QTest::newRow("each node the QObject parent of the next") << Making::OwnedByParent;
    QTest::newRow("made by insertNodes() in the model") << Making::MadeByInsertNodes;
}

// Made outside the model, the chain is linked from the bottom up, so that
// each insert goes into the top of a detached chain, then hangs under the
// model in one insert.
static QList<TreeNode *> makeChain(TreeModel *model, Making making,
                                   std::vector<std::unique_ptr<TreeNode>> &owned)
{
    QList<TreeNode *> chain;
    chain.reserve(chainLength);
    if (making == Making::MadeByInsertNodes) {
        TreeNode *parent = model->rootNode();
        for (int i = 0; i < chainLength; ++i)
            chain.append(parent = parent->insertNodes(0, 1).constFirst());
        return chain;
    }
    for (int i = 0; i < chainLength; ++i) {
        QObject *parent = chain.isEmpty() ? static_cast<QObject *>(model) : chain.last();
        chain.append(making == Making::OwnedByParent
                         ? new TreeNode(parent)
                         : owned.emplace_back(std::make_unique<TreeNode>()).get());
    }
    for (int i = chainLength - 1; i > 0; --i)
        chain.at(i - 1)->insertNode(chain.at(i), 0);
    model->rootNode()->insertNode(chain.first(), 0);
    return chain;
}

void tst_DeepTrees::chainIsBuiltWalkedAndDestroyed()
{
    QFETCH(Making, making);

    auto *model = new TreeModel;
    std::vector<std::unique_ptr<TreeNode>> owned;
    const QList<TreeNode *> chain = makeChain(model, making, owned);
    chain.last()->setDisplayData(QStringLiteral("bottom"));

    QModelIndex index;
    int depth = 0;
    while (model->rowCount(index) > 0) {
        index = model->index(0, 0, index);
        ++depth;
    }
    QCOMPARE(depth, chainLength);
    QCOMPARE(model->data(index, Qt::DisplayRole), QVariant(QStringLiteral("bottom")));
    QCOMPARE(chain.last()->modelIndex(), index);
    QCOMPARE(model->parent(index), chain.at(chainLength - 2)->modelIndex());
    QCOMPARE(chain.last()->model(), model);

    QPointer<TreeNode> bottom = chain.last();
    delete model;
    if (making == Making::OwnedFromOutside) {
        QCOMPARE(chain.first()->parentNode(), nullptr);
        QCOMPARE(chain.last()->parentNode(), chain.at(chainLength - 2));
    } else {
        QVERIFY(bottom.isNull());
    }
}

QTEST_GUILESS_MAIN(tst_DeepTrees)
#include "tst_deeptrees.moc"
