// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The module "Pelorin.Models" as a QML engine finds it through the library
// that this program links, with no import path, and the qmldir resource that
// the library carries. The engine loads a module's plugin once per process,
// so the import through the import directory has a program of its own
// (tst_moduleimportpath).

#include "nestedtreedocument.h"

#include <QtCore/qdir.h>
#include <QtCore/qfile.h>
#include <QtCore/qjsonarray.h>
#include <QtCore/qpluginloader.h>
#include <QtCore/qresource.h>
#include <QtTest/qtest.h>

namespace {

const QString moduleDirectory = QStringLiteral(":/qt-project.org/imports/Pelorin/Models");

const QByteArray expectedQmldir = "module Pelorin.Models\r\n"
                                  "linktarget Pelorin::PLModels_qml_plugin\r\n"
                                  "plugin PLModels_qml_plugin\r\n"
                                  "classname PLModels\r\n"
                                  "typeinfo PLModels.qmltypes\r\n"
                                  "prefer :/qt-project.org/imports/Pelorin/Models/\r\n"
                                  "\r\n";

bool baseEnumerationsKnown()
{
    return QMetaType::fromName("QAbstractItemModel::LayoutChangeHint").isValid()
        && QMetaType::fromName("QAbstractItemModel::CheckIndexOption").isValid();
}

bool pluginFileLoaded()
{
    return QPluginLoader(QStringLiteral(PLMODELS_QML_PLUGIN_FILE)).isLoaded();
}

} // namespace

class tst_ModuleRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void qmldirResourceReadsBackByteForByte();
    void staticPluginNamesTheModule();
    void importsWithTheLibraryLinked_data();
    void importsWithTheLibraryLinked();
    void registersTheTypesAndBaseEnumerations();

private:
    bool m_enumerationsKnownAtStart = true;
};

void tst_ModuleRegistration::initTestCase()
{
    m_enumerationsKnownAtStart = baseEnumerationsKnown();
}

// Seven CRLF lines, the last one empty, stored uncompressed as the only file
// of the module's resource directory; the import directory holds the same.
void tst_ModuleRegistration::qmldirResourceReadsBackByteForByte()
{
    QFile qmldir(moduleDirectory + QStringLiteral("/qmldir"));
    QVERIFY(qmldir.open(QIODevice::ReadOnly));
    QCOMPARE(qmldir.readAll(), expectedQmldir);
    QCOMPARE(QResource(qmldir.fileName()).compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(QDir(moduleDirectory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("qmldir")});
    QCOMPARE(QDir(QStringLiteral(":/qt-project.org/imports/Pelorin")).entryList(), QStringList{QStringLiteral("Models")});

    QFile installed(QStringLiteral(PLMODELS_QML_IMPORT_DIR "/Pelorin/Models/qmldir"));
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), expectedQmldir);
}

void tst_ModuleRegistration::staticPluginNamesTheModule()
{
    int found = 0;
    const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin &plugin : plugins) {
        const QJsonObject metaData = plugin.metaData();
        if (!metaData.value(QLatin1String("uri")).toArray().contains(QLatin1String("Pelorin.Models")))
            continue;
        ++found;
        QCOMPARE(metaData.value(QLatin1String("IID")).toString(),
                 QLatin1String("org.qt-project.Qt.QQmlEngineExtensionInterface"));
        QVERIFY(plugin.instance());
    }
    QCOMPARE(found, 1);
}

void tst_ModuleRegistration::importsWithTheLibraryLinked_data()
{
    QTest::addColumn<QByteArray>("import");
    QTest::newRow("without version") << QByteArray("import Pelorin.Models");
    QTest::newRow("version 1.0") << QByteArray("import Pelorin.Models 1.0");
}

// The engine finds the qmldir in the library's resource, which names a plugin
// that no file provides: the static plugin stands in for it.
void tst_ModuleRegistration::importsWithTheLibraryLinked()
{
    QFETCH(QByteArray, import);
    QQmlEngine engine;
    QVERIFY(!engine.importPathList().contains(QStringLiteral(PLMODELS_QML_IMPORT_DIR)));
    QCOMPARE(loadNestedTree(engine, import), QStringLiteral("A(A1 A2) B"));
    QVERIFY(!pluginFileLoaded());
}

// Runs after the imports: looking a type up before the module is imported
// would itself register an empty module.
void tst_ModuleRegistration::registersTheTypesAndBaseEnumerations()
{
    QVERIFY(qmlTypeId("Pelorin.Models", 1, 0, "TreeModel") >= 0);
    QVERIFY(qmlTypeId("Pelorin.Models", 1, 0, "TreeNode") >= 0);
    QCOMPARE(qmlTypeId("Pelorin.Models", 1, 0, "TreeModelRootNode"), -1);
    QVERIFY(!m_enumerationsKnownAtStart);
    QVERIFY(baseEnumerationsKnown());
}

QTEST_GUILESS_MAIN(tst_ModuleRegistration)

#include "tst_moduleregistration.moc"
