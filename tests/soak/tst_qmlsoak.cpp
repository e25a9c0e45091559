// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "clientbench.h"
#include "qmlsoak.h"

#include <QtCore/qcoreapplication.h>
#include <QtTest/qtest.h>

#include <cstdio>

// The soak from QML: random edits of a declared tree through JavaScript, each
// checked against the reference tree. Seeds are fixed; PLMODELS_SOAK_SEED
// shifts them and PLMODELS_SOAK_OPERATIONS sets the length of each run.
class QmlSoakTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soak_data();
    void soak();
};

void QmlSoakTest::soak_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<qint64>("operations");
    // One row per seed, named "seed 1" to "seed 8", so that a single one can be chosen on the
    // command line.
    for (quint64 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %llu", qulonglong(seed)) << seed << qint64(4000);
}

void QmlSoakTest::soak()
{
    QFETCH(quint64, seed);
    QFETCH(qint64, operations);
    // An unset variable reads as 0 and leaves the seed as it is; with 10, the row "seed 3" runs
    // seed 13.
    seed += quint64(qEnvironmentVariableIntValue("PLMODELS_SOAK_SEED"));
    if (qEnvironmentVariableIsSet("PLMODELS_SOAK_OPERATIONS"))
        operations = qEnvironmentVariableIntValue("PLMODELS_SOAK_OPERATIONS");

    QmlSoak soak(seed);
    bool passed = soak.start(QStringLiteral(PLSOAK_QML_DOCUMENT));
    qint64 done = 0;
    // The failing step is counted too, so done is the length needed to reach the failure again. If
    // start() fails, no step runs and done stays 0.
    while (passed && done < operations) {
        passed = soak.step();
        ++done;
    }
    // The teardown is a check of its own, reached only when every step passed.
    passed = passed && soak.tearDown();
    if (!passed) {
        const QStringList &log = soak.operations();
        std::fprintf(stderr, "qml soak: FAILED with seed %llu after operation %lld: %s\n", qulonglong(seed),
                     qlonglong(log.size()), qPrintable(soak.failure()));
        std::fprintf(stderr, "qml soak: shortest failing prefix:\n");
        for (qsizetype i = 0; i < log.size(); ++i)
            std::fprintf(stderr, "%6lld  %s\n", qlonglong(i + 1), qPrintable(log.at(i)));
        // Rows are named by the unshifted seed, so the shift is taken off again: seed 13 with a
        // shift of 10 selects "seed 3".
        std::fprintf(stderr, "qml soak: replay with: PLMODELS_SOAK_OPERATIONS=%lld %s soak:\"seed %llu\"\n",
                     qlonglong(done), qPrintable(QCoreApplication::applicationFilePath()),
                     qulonglong(seed - quint64(qEnvironmentVariableIntValue("PLMODELS_SOAK_SEED"))));
    }
    qInfo("seed %llu: %lld operations, %lld checks, %lld client faults counted apart", qulonglong(seed),
          qlonglong(done), qlonglong(soak.checks()), qlonglong(soak.tally().clientFailures()));
    qInfo("clients, each on the tree model and on its twin:\n%s",
          qPrintable(soak.tally().clientReport(ClientBench::clientNames())));
    // Comes last because a failed QVERIFY2 returns from the function at once, which would skip the
    // reports above.
    QVERIFY2(passed, "the QML soak failed; the shortest failing prefix is printed above");
}

QTEST_GUILESS_MAIN(QmlSoakTest)

#include "tst_qmlsoak.moc"
