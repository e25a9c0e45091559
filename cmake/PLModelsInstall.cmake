# Installation of the library, its public headers, its CMake package and its
# QML module. Consumers write find_package(PLModels) and link
# Pelorin::PLModels; QML documents import Pelorin.Models from the installed
# module directory.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PLMODELS_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/PLModels")
set(PLMODELS_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/PLModels")

# The QML module goes where Qt's engine looks by default when PLModels is
# installed into Qt's own prefix, and under <prefix>/qml otherwise.
if(CMAKE_INSTALL_PREFIX STREQUAL QT6_INSTALL_PREFIX)
    set(plmodels_default_qmldir "${QT6_INSTALL_QML}")
else()
    set(plmodels_default_qmldir "qml")
endif()
set(PLMODELS_INSTALL_QMLDIR "${plmodels_default_qmldir}" CACHE STRING
    "Directory below the prefix that receives the QML module directory Pelorin/Models")
if(IS_ABSOLUTE "${PLMODELS_INSTALL_QMLDIR}")
    message(FATAL_ERROR "PLMODELS_INSTALL_QMLDIR names a directory below the prefix: "
        "give it relative to CMAKE_INSTALL_PREFIX")
endif()
set(plmodels_module_dir "${PLMODELS_INSTALL_QMLDIR}/Pelorin/Models")

install(TARGETS PLModels
    EXPORT PLModelsTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    INCLUDES DESTINATION "${PLMODELS_INSTALL_INCLUDEDIR}"
)
install(FILES
    "${PROJECT_SOURCE_DIR}/models/treenode.h"
    "${PROJECT_SOURCE_DIR}/models/treemodel.h"
    "${PROJECT_BINARY_DIR}/models/plmodels_export.h"
    DESTINATION "${PLMODELS_INSTALL_INCLUDEDIR}"
)

if(TARGET PLModels_qml_plugin)
    # The plugin loads the library from the library directory of the same
    # prefix, wherever that prefix ends up.
    file(RELATIVE_PATH plmodels_plugin_to_lib
        "/prefix/${plmodels_module_dir}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    string(REGEX REPLACE "/$" "" plmodels_plugin_to_lib "${plmodels_plugin_to_lib}")
    # Windows has no run path: there the DLL is found next to the
    # application or on PATH.
    if(APPLE)
        set_target_properties(PLModels_qml_plugin PROPERTIES
            INSTALL_RPATH "@loader_path/${plmodels_plugin_to_lib}")
    elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        set_target_properties(PLModels_qml_plugin PROPERTIES
            INSTALL_RPATH "$ORIGIN/${plmodels_plugin_to_lib}")
    endif()
    get_target_property(plmodels_qml_build_dir PLModels QT_QML_MODULE_OUTPUT_DIRECTORY)
    install(TARGETS PLModels_qml_plugin
        EXPORT PLModelsTargets
        LIBRARY DESTINATION "${plmodels_module_dir}"
    )
    install(FILES
        "${plmodels_qml_build_dir}/qmldir"
        "${plmodels_qml_build_dir}/PLModels.qmltypes"
        DESTINATION "${plmodels_module_dir}"
    )
endif()

# The editing module beside it: the library PLModelsEditing (target
# Pelorin::PLModelsEditing), its headers next to those of PLModels, and the
# QML module Pelorin.Models.Editing in the module directory's Editing/.
if(TARGET PLModelsEditing)
    install(TARGETS PLModelsEditing
        EXPORT PLModelsTargets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        INCLUDES DESTINATION "${PLMODELS_INSTALL_INCLUDEDIR}"
    )
    install(FILES
        "${PROJECT_SOURCE_DIR}/editing/treeediting.h"
        "${PROJECT_SOURCE_DIR}/editing/treeinfo.h"
        "${PROJECT_SOURCE_DIR}/editing/treejsonreader.h"
        "${PROJECT_SOURCE_DIR}/editing/treejsonwriter.h"
        "${PROJECT_SOURCE_DIR}/editing/treejsonasyncreader.h"
        "${PROJECT_SOURCE_DIR}/editing/treejsonasyncwriter.h"
        "${PROJECT_BINARY_DIR}/editing/plmodelsediting_export.h"
        DESTINATION "${PLMODELS_INSTALL_INCLUDEDIR}"
    )
    set(plmodels_editing_module_dir "${plmodels_module_dir}/Editing")
    file(RELATIVE_PATH plmodels_editing_plugin_to_lib
        "/prefix/${plmodels_editing_module_dir}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    string(REGEX REPLACE "/$" "" plmodels_editing_plugin_to_lib "${plmodels_editing_plugin_to_lib}")
    set_target_properties(PLModelsEditing_qml_plugin PROPERTIES
        INSTALL_RPATH "$ORIGIN/${plmodels_editing_plugin_to_lib}")
    get_target_property(plmodels_editing_qml_build_dir PLModelsEditing QT_QML_MODULE_OUTPUT_DIRECTORY)
    install(TARGETS PLModelsEditing_qml_plugin
        EXPORT PLModelsTargets
        LIBRARY DESTINATION "${plmodels_editing_module_dir}"
    )
    install(FILES
        "${plmodels_editing_qml_build_dir}/qmldir"
        "${plmodels_editing_qml_build_dir}/PLModelsEditing.qmltypes"
        DESTINATION "${plmodels_editing_module_dir}"
    )
endif()

install(EXPORT PLModelsTargets
    NAMESPACE Pelorin::
    FILE PLModelsTargets.cmake
    DESTINATION "${PLMODELS_INSTALL_CMAKEDIR}"
)
configure_package_config_file(
    "${CMAKE_CURRENT_LIST_DIR}/PLModelsConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/PLModelsConfig.cmake"
    INSTALL_DESTINATION "${PLMODELS_INSTALL_CMAKEDIR}"
    PATH_VARS PLMODELS_INSTALL_QMLDIR
)
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/PLModelsConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion
)
install(FILES
    "${PROJECT_BINARY_DIR}/PLModelsConfig.cmake"
    "${PROJECT_BINARY_DIR}/PLModelsConfigVersion.cmake"
    DESTINATION "${PLMODELS_INSTALL_CMAKEDIR}"
)
