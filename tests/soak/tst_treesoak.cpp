// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "clientbench.h"
#include "soakrun.h"

#include <QtCore/qcoreapplication.h>
#include <QtTest/qtest.h>

// The bounded soak of the test suite: random operations through every entry
// point, each checked against the reference tree. The seeds are fixed so that
// every run checks the same sequences; PLMODELS_SOAK_SEED shifts them and
// PLMODELS_SOAK_OPERATIONS sets the number of operations of each row. A
// sanitized build runs about twenty times slower and gets a tenth of the
// operations, so that both stay well under a minute.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 operationScale = 1;
#else
constexpr qint64 operationScale = 10;
#endif

class TreeSoakTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soak_data();
    void soak();
};

void TreeSoakTest::soak_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<qint64>("operations");
    QTest::addColumn<qint64>("roundLength");
    QTest::addColumn<int>("models");
    QTest::addColumn<int>("nodes");

    QTest::newRow("forest of small trees")
        << quint64(1000) << 20000 * operationScale << qint64(400) << 3 << 24;
    QTest::newRow("models exchanging nodes")
        << quint64(2000) << 20000 * operationScale << qint64(1500) << 4 << 48;
    QTest::newRow("one deep tree") << quint64(3000) << 10000 * operationScale << qint64(3000) << 1 << 120;
}

void TreeSoakTest::soak()
{
    QFETCH(quint64, seed);
    QFETCH(qint64, operations);
    QFETCH(qint64, roundLength);
    QFETCH(int, models);
    QFETCH(int, nodes);

    SoakRun::Settings settings;
    settings.seed = seed + qEnvironmentVariableIntValue("PLMODELS_SOAK_SEED");
    settings.operations = operations;
    if (qEnvironmentVariableIsSet("PLMODELS_SOAK_OPERATIONS"))
        settings.operations = qEnvironmentVariableIntValue("PLMODELS_SOAK_OPERATIONS");
    settings.roundLength = roundLength;
    settings.limits.models = models;
    settings.limits.nodes = nodes;

    SoakRun run(settings);
    const bool passed = run.run();
    qInfo("seed %llu: %s", qulonglong(settings.seed), qPrintable(run.summary()));
    qInfo("clients, each on the tree model and on its twin:\n%s",
          qPrintable(run.tally().clientReport(ClientBench::clientNames())));
    QVERIFY2(passed, "the soak failed; the shortest failing prefix is printed above");
}

QTEST_GUILESS_MAIN(TreeSoakTest)

#include "tst_treesoak.moc"
