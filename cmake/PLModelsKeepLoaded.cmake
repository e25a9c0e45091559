# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# plmodels_keep_loaded(<target> <registration function>): every program and
# library that links <target> compiles a source that refers to the function
# (keeploaded.cpp.in), so that the linker keeps <target> in the link although
# the program may never call it. The source lands in the build tree and, for
# the installed package, beside the package's CMake files; its path is
# recorded in the target's property PLMODELS_KEEP_LOADED_SOURCE.

set(PLMODELS_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/PLModels")

function(plmodels_keep_loaded target function)
    string(TOLOWER "${target}" name)
    set(source "${PROJECT_BINARY_DIR}/cmake/${name}_keeploaded.cpp")
    set(PLMODELS_KEEP_TARGET "${target}")
    set(PLMODELS_KEEP_FUNCTION "${function}")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/keeploaded.cpp.in" "${source}" @ONLY)
    target_sources(${target} INTERFACE
        "$<BUILD_INTERFACE:${source}>"
        "$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${PLMODELS_INSTALL_CMAKEDIR}/${name}_keeploaded.cpp>"
    )
    set_target_properties(${target} PROPERTIES PLMODELS_KEEP_LOADED_SOURCE "${source}")
endfunction()
