// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The library registers a static plugin with Qt Core, which keeps pointers
// into the library for the rest of the process. This program does not link
// the library: it loads and unloads it at run time, which must leave the
// library in place, its static plugin usable and its qmldir resource there.

#include <QtCore/qfile.h>
#include <QtCore/qjsonarray.h>
#include <QtCore/qpluginloader.h>
#include <QtTest/qtest.h>

#include <dlfcn.h>

namespace {

const QString qmldirPath = QStringLiteral(":/qt-project.org/imports/Pelorin/Models/qmldir");

int modulePlugins()
{
    int count = 0;
    const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin &plugin : plugins)
        count += plugin.metaData().value(QLatin1String("uri")).toArray().contains(QLatin1String("Pelorin.Models"));
    return count;
}

} // namespace

class tst_LibraryUnload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void libraryStaysLoaded();
};

void tst_LibraryUnload::libraryStaysLoaded()
{
    QVERIFY(!QFile::exists(qmldirPath));
    QCOMPARE(modulePlugins(), 0);

    void *library = dlopen(PLMODELS_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    QVERIFY(QFile::exists(qmldirPath));
    QCOMPARE(modulePlugins(), 1);

    QCOMPARE(dlclose(library), 0);
    void *again = dlopen(PLMODELS_LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD);
    QCOMPARE(again, library);
    dlclose(again);
    QVERIFY(QFile::exists(qmldirPath));
    QCOMPARE(modulePlugins(), 1);
}

QTEST_GUILESS_MAIN(tst_LibraryUnload)

#include "tst_libraryunload.moc"
