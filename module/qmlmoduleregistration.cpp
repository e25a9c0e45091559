// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The QML module "Pelorin.Models" 1.0 as the library registers it: the
// registration function, the module registration object, the qmldir resource
// and a static plugin instance, set up in that order when the library loads.

// The plugin class below is a static plugin: moc then gives it a registrable
// plugin instance instead of the entry point of a plugin library.
#define QT_STATICPLUGIN

#include "plmodels_export.h"
#include "treemodel.h"
#include "treenode.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQml/qqmlmoduleregistration.h>

PLMODELS_EXPORT void qml_register_types_Pelorin_Models();

void qml_register_types_Pelorin_Models()
{
    qmlRegisterTypesAndRevisions<Pl::TreeModel>("Pelorin.Models", 1);
    qmlRegisterTypesAndRevisions<Pl::TreeNode>("Pelorin.Models", 1);
    QMetaType::fromType<QAbstractItemModel *>().id();
    QMetaType::fromType<QAbstractItemModel::LayoutChangeHint>().id();
    QMetaType::fromType<QAbstractItemModel::CheckIndexOption>().id();
    qmlRegisterModule("Pelorin.Models", 1, 0);
}

namespace {

const QQmlModuleRegistration moduleRegistration("Pelorin.Models", qml_register_types_Pelorin_Models);

} // namespace

#include "qrc_plmodels_qmldir.cpp"

namespace {

// The qmldir names a plugin that the engine insists on loading wherever it
// finds the qmldir, also in this library's resource. Where no plugin file
// stands beside it, the engine takes a static plugin whose metadata names the
// module's URI: this one. The types come from the module registration above.
class PLModelsStaticPlugin : public QQmlEngineExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    using QQmlEngineExtensionPlugin::QQmlEngineExtensionPlugin;
};

} // namespace

Q_IMPORT_PLUGIN(PLModelsStaticPlugin)

// Qt Core keeps the static plugin registered above until the process ends,
// so the library must stay loaded as long. ELF builds get that from the link
// option -z nodelete; Mach-O and PE have no such option, so there the library
// pins itself as it loads.
#if defined(Q_OS_WIN)
#include <qt_windows.h>

namespace {

[[maybe_unused]] const bool libraryPinned = [] {
    HMODULE library = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&moduleRegistration), &library) != 0;
}();

} // namespace
#elif defined(Q_OS_DARWIN)
#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool libraryPinned = [] {
    Dl_info info;
    if (!dladdr(&moduleRegistration, &info) || !info.dli_fname)
        return false;
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}();

} // namespace
#endif

#include "qmlmoduleregistration.moc"
