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

void tst_DeepTrees::chainIsBuiltWalkedAndDestroyed_data()
{
    QTest::addColumn<bool>("ownedByParent");
    QTest::newRow("nodes owned from outside") << false;
    QTest::newRow("each node the QObject parent of the next") << true;
}

// The chain is linked from the bottom up, so that each insert goes into the
// top of a detached chain, then hangs under the model in one insert.
void tst_DeepTrees::chainIsBuiltWalkedAndDestroyed()
{
    QFETCH(bool, ownedByParent);

    auto *model = new TreeModel;
    std::vector<std::unique_ptr<TreeNode>> owned;
    QList<TreeNode *> chain;
    chain.reserve(chainLength);
    for (int i = 0; i < chainLength; ++i) {
        TreeNode *parent = chain.isEmpty() ? nullptr : chain.last();
        auto *node = ownedByParent ? new TreeNode(parent ? static_cast<QObject *>(parent) : model)
                                   : owned.emplace_back(std::make_unique<TreeNode>()).get();
        chain.append(node);
    }
    for (int i = chainLength - 1; i > 0; --i)
        chain.at(i - 1)->insertNode(chain.at(i), 0);
    chain.last()->setDisplayData(QStringLiteral("bottom"));
    model->rootNode()->insertNode(chain.first(), 0);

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
    if (ownedByParent) {
        QVERIFY(bottom.isNull());
    } else {
        QCOMPARE(chain.first()->parentNode(), nullptr);
        QCOMPARE(chain.last()->parentNode(), chain.at(chainLength - 2));
    }
}

QTEST_GUILESS_MAIN(tst_DeepTrees)
#include "tst_deeptrees.moc"
