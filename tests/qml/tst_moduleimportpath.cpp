// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// A QML engine given the build tree's import directory takes the module from
// there: it reads the qmldir on disk and loads the plugin PLModels_qml_plugin
// beside it, although this program links the library as well.

#include "nestedtreedocument.h"

#include <QtCore/qpluginloader.h>
#include <QtTest/qtest.h>

class tst_ModuleImportPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsThePluginFromTheImportDirectory();
};

void tst_ModuleImportPath::loadsThePluginFromTheImportDirectory()
{
    const QPluginLoader plugin(QStringLiteral(PLMODELS_QML_PLUGIN_FILE));
    QVERIFY(!plugin.isLoaded());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(PLMODELS_QML_IMPORT_DIR));
    QCOMPARE(loadNestedTree(engine, "import Pelorin.Models 1.0"), QStringLiteral("A(A1 A2) B"));
    QVERIFY(plugin.isLoaded());
    QCOMPARE(loadNestedTree(engine, "import Pelorin.Models"), QStringLiteral("A(A1 A2) B"));
}

QTEST_GUILESS_MAIN(tst_ModuleImportPath)

#include "tst_moduleimportpath.moc"
