# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# Installation of the library, its public headers, its CMake package and its
# QML module. Consumers write find_package(PLModels) and link
# Pelorin::PLModels; QML documents import Pelorin.Models from the installed
# module directory. The headers go to include/PLModels: applications include
# <PLModels/TreeModel> or <PLModels/treemodel.h>, and the flat names
# (<treemodel.h>) of earlier releases keep working.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PLMODELS_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/PLModels")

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

# plmodels_install_library(<target>): the library, its public headers and
# the source that keeps it in its applications' links.
function(plmodels_install_library target)
    install(TARGETS ${target}
        EXPORT PLModelsTargets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" "${PLMODELS_INSTALL_INCLUDEDIR}"
    )
    get_target_property(headers ${target} PLMODELS_INSTALL_HEADERS)
    install(FILES ${headers} DESTINATION "${PLMODELS_INSTALL_INCLUDEDIR}")
    get_target_property(keep_loaded ${target} PLMODELS_KEEP_LOADED_SOURCE)
    install(FILES "${keep_loaded}" DESTINATION "${PLMODELS_INSTALL_CMAKEDIR}")
endfunction()

plmodels_install_library(PLModels)

# plmodels_install_qml_module(<backing target> <plugin target> <module dir>):
# the plugin, the qmldir and the type description of a QML module. The
# plugin loads the library from the library directory of the same prefix,
# wherever that prefix ends up; Windows has no run path, so there the DLL is
# found next to the application or on PATH.
function(plmodels_install_qml_module target plugin module_dir)
    file(RELATIVE_PATH plugin_to_lib "/prefix/${module_dir}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    string(REGEX REPLACE "/$" "" plugin_to_lib "${plugin_to_lib}")
    if(APPLE)
        set_target_properties(${plugin} PROPERTIES INSTALL_RPATH "@loader_path/${plugin_to_lib}")
    elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        set_target_properties(${plugin} PROPERTIES INSTALL_RPATH "$ORIGIN/${plugin_to_lib}")
    endif()
    install(TARGETS ${plugin}
        EXPORT PLModelsTargets
        LIBRARY DESTINATION "${module_dir}"
    )
    get_target_property(build_dir ${target} QT_QML_MODULE_OUTPUT_DIRECTORY)
    install(FILES "${build_dir}/qmldir" "${build_dir}/${target}.qmltypes"
        DESTINATION "${module_dir}")
endfunction()

plmodels_install_qml_module(PLModels PLModels_qml_plugin "${plmodels_module_dir}")

# The editing module beside it: the library PLModelsEditing (target
# Pelorin::PLModelsEditing), its headers next to those of PLModels, and the
# QML module Pelorin.Models.Editing in the module directory's Editing/.
plmodels_install_library(PLModelsEditing)
plmodels_install_qml_module(PLModelsEditing PLModelsEditing_qml_plugin "${plmodels_module_dir}/Editing")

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
