# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# The QML module "Pelorin.Models" 1.0 on the library PLModels, included from
# models/CMakeLists.txt, which creates the library. The build tree's QML
# import directory holds Pelorin/Models with the qmldir, PLModels.qmltypes
# and the plugin PLModels_qml_plugin, for tools, tests and Qt Creator.
#
# Two registrations, two ways. The editing module (editing/) takes what Qt's
# tooling generates: its registration function, qmldir and qmldir resource.
# This module's are fixed byte for byte, and the generated ones differ from
# them, so the core registers itself by hand:
# - qmlmoduleregistration.cpp is the registration function. The generated one
#   requests no metatype ids for the base class's enumerations, which this
#   one does after the types; qmltyperegistrar still runs, for the
#   .qmltypes file, and its registration source stays uncompiled.
# - qmldir.in is the qmldir: CRLF line ends, a plugin the engine must load
#   (not an optional one), the link target, and no other lines. Qt writes LF
#   line ends, and its versions differ in the lines they add.
# - The qmldir resource is compiled into the registration source itself,
#   so that loading the library makes the registration object first and
#   registers the resource second (and unloading undoes them the other way
#   round); Qt's generated resource is a source of its own, whose static
#   initialisation the compiler may order either way.

set(plmodels_module_dir "${PLMODELS_QML_IMPORT_DIR}/Pelorin/Models")

set_target_properties(PLModels PROPERTIES
    # Puts the module's URI into the static plugin's metadata.
    AUTOMOC_MOC_OPTIONS "-Muri=Pelorin.Models"
)

qt_add_qml_module(PLModels
    URI Pelorin.Models
    VERSION 1.0
    PLUGIN_TARGET PLModels_qml_plugin
    CLASS_NAME PLModels
    RESOURCE_PREFIX /qt-project.org/imports
    OUTPUT_DIRECTORY "${plmodels_module_dir}"
    NO_GENERATE_QMLDIR
    SOURCES
        "${CMAKE_CURRENT_LIST_DIR}/qmlmoduleregistration.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/bytearraylistforeign.h"
)
add_library(Pelorin::PLModels_qml_plugin ALIAS PLModels_qml_plugin)

set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/plmodels_qmltyperegistrations.cpp"
    PROPERTIES HEADER_FILE_ONLY ON)

# The qmldir, for the import path and, byte for byte the same, in the
# library's resources.
configure_file("${CMAKE_CURRENT_LIST_DIR}/qmldir.in" "${plmodels_module_dir}/qmldir"
    @ONLY NEWLINE_STYLE CRLF)

set(qmldir_qrc "${CMAKE_CURRENT_BINARY_DIR}/plmodels_qmldir.qrc")
file(CONFIGURE OUTPUT "${qmldir_qrc}" @ONLY CONTENT [[
<RCC>
  <qresource prefix="/qt-project.org/imports/Pelorin/Models">
    <file alias="qmldir">@plmodels_module_dir@/qmldir</file>
  </qresource>
</RCC>
]])
set(qmldir_rcc_cpp "${CMAKE_CURRENT_BINARY_DIR}/qrc_plmodels_qmldir.cpp")
add_custom_command(
    OUTPUT "${qmldir_rcc_cpp}"
    COMMAND Qt6::rcc --name plmodels_qmldir --no-compress -o "${qmldir_rcc_cpp}" "${qmldir_qrc}"
    DEPENDS "${qmldir_qrc}" "${plmodels_module_dir}/qmldir" Qt6::rcc
    VERBATIM
)
set_source_files_properties("${qmldir_rcc_cpp}" PROPERTIES HEADER_FILE_ONLY ON)
target_sources(PLModels PRIVATE "${qmldir_rcc_cpp}")
target_include_directories(PLModels PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
