# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# The public headers as applications include them, in the build tree as in
# an installed tree: <PLModels/treemodel.h> and the class-named forwarding
# header <PLModels/TreeModel>. The sources stay where they are; the build
# tree's include/PLModels holds headers that include them, as Qt's own build
# does. A library's private headers (*_p.h) stay out of that directory, so
# they are on no application's include path.

set(PLMODELS_BUILD_INCLUDEDIR "${PROJECT_BINARY_DIR}/include")
set(plmodels_build_header_dir "${PLMODELS_BUILD_INCLUDEDIR}/PLModels")

# plmodels_public_headers(<target> HEADERS <file.h>... CLASSES <Class=file.h>...
#                         GENERATED <file.h>...)
# HEADERS are public headers of <target> relative to the current source
# directory, GENERATED ones already written into the build include directory
# (export and version headers). Each entry of CLASSES gives a class its
# forwarding header. <target> gets both <PLModels/...> and, for applications
# written against the flat names (<treemodel.h>), the PLModels directory
# itself on its public include path; the files to install are recorded in
# its property PLMODELS_INSTALL_HEADERS.
function(plmodels_public_headers target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;CLASSES;GENERATED")
    set(install_files)
    foreach(header IN LISTS arg_HEADERS)
        get_filename_component(source "${header}" ABSOLUTE)
        get_filename_component(name "${header}" NAME)
        file(CONFIGURE OUTPUT "${plmodels_build_header_dir}/${name}"
            CONTENT "#include \"${source}\"\n")
        list(APPEND install_files "${source}")
    endforeach()
    foreach(entry IN LISTS arg_CLASSES)
        string(REPLACE "=" ";" entry "${entry}")
        list(GET entry 0 class)
        list(GET entry 1 header)
        file(CONFIGURE OUTPUT "${plmodels_build_header_dir}/${class}"
            CONTENT "#include \"${header}\"\n")
        list(APPEND install_files "${plmodels_build_header_dir}/${class}")
    endforeach()
    foreach(name IN LISTS arg_GENERATED)
        list(APPEND install_files "${plmodels_build_header_dir}/${name}")
    endforeach()

    target_include_directories(${target} PUBLIC
        "$<BUILD_INTERFACE:${PLMODELS_BUILD_INCLUDEDIR}>"
        "$<BUILD_INTERFACE:${plmodels_build_header_dir}>"
    )
    # The library's own sources see its private headers.
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(TARGET ${target} APPEND PROPERTY PLMODELS_INSTALL_HEADERS "${install_files}")
endfunction()

# <PLModels/plmodels_version.h>, from the project's version.
configure_file("${CMAKE_CURRENT_LIST_DIR}/plmodels_version.h.in"
    "${plmodels_build_header_dir}/plmodels_version.h" @ONLY)
