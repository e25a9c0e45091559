// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "filtersoak.h"

#include <QtTest/qtest.h>

// The bounded soak of the filter proxy: random operations through every
// entry point of the library (node operations, row operations, list
// operations, deletes, moves within and across parents, models that come
// and go), random changes of each proxy's filter text, order and showing of
// descendants, and after every step each TreeFilterModel compared with the
// filter and order worked out from the reference tree, under a fatal model
// tester. PLMODELS_SOAK_SEED shifts the seeds and PLMODELS_SOAK_OPERATIONS
// sets the number of operations of each row.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 operationScale = 1;
#else
constexpr qint64 operationScale = 8;
#endif

class TreeFilterSoakTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soak_data();
    void soak();
};

void TreeFilterSoakTest::soak_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<qint64>("operations");
    QTest::addColumn<int>("models");
    QTest::addColumn<int>("nodes");

    QTest::newRow("small trees") << quint64(100) << 3000 * operationScale << 3 << 24;
    QTest::newRow("models exchanging nodes") << quint64(200) << 3000 * operationScale << 4 << 48;
    QTest::newRow("one deep tree") << quint64(300) << 2000 * operationScale << 1 << 120;
}

void TreeFilterSoakTest::soak()
{
    FilterSoak soak;
    QFETCH(quint64, seed);
    soak.seed = seed + qEnvironmentVariableIntValue("PLMODELS_SOAK_SEED");
    QFETCH(qint64, operations);
    soak.operations = qEnvironmentVariableIsSet("PLMODELS_SOAK_OPERATIONS")
            ? qEnvironmentVariableIntValue("PLMODELS_SOAK_OPERATIONS")
            : operations;
    QFETCH(int, models);
    soak.limits.models = models;
    QFETCH(int, nodes);
    soak.limits.nodes = nodes;
    const FilterSoak::Result result = soak.run();
    qInfo("seed %llu: %lld operations, %lld checks", qulonglong(soak.seed), qlonglong(result.operations),
          qlonglong(result.checks));
    QVERIFY2(result.passed, qPrintable(result.failure));
}

QTEST_GUILESS_MAIN(TreeFilterSoakTest)

#include "tst_treefiltersoak.moc"
