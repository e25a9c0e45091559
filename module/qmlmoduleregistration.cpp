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

#include "qmlmoduleregistration.moc"
