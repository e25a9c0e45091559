# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# Runs qmllint over every QML file of the source tree, with the build tree's
# QML import directory, and fails on any warning, on every Qt version. Build
# trees inside the source tree (directories holding a CMakeCache.txt) and
# hidden directories are left out. The files are collected when the test runs, so new ones are
# linted without a new configure.
#   cmake -DQMLLINT=<qmllint> -DSOURCE_DIR=<dir> -DIMPORT_DIR=<dir> -P lintqml.cmake

file(GLOB files "${SOURCE_DIR}/*.qml")
file(GLOB entries LIST_DIRECTORIES true "${SOURCE_DIR}/*")
foreach(entry IN LISTS entries)
    get_filename_component(name "${entry}" NAME)
    if(NOT IS_DIRECTORY "${entry}" OR name MATCHES "^\\." OR EXISTS "${entry}/CMakeCache.txt")
        continue()
    endif()
    file(GLOB_RECURSE found "${entry}/*.qml")
    list(APPEND files ${found})
endforeach()
list(SORT files)

list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no QML files found below ${SOURCE_DIR}")
endif()
foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    message(STATUS "qmllint ${shown}")
endforeach()

# From Qt 6.8 on, qmllint exits 0 on warnings unless it is given a limit;
# Qt 6.4's has no such option and fails on any warning anyway.
execute_process(COMMAND "${QMLLINT}" --help OUTPUT_VARIABLE help ERROR_QUIET)
set(strict)
if(help MATCHES "--max-warnings")
    set(strict --max-warnings 0)
endif()

execute_process(
    COMMAND "${QMLLINT}" ${strict} -I "${IMPORT_DIR}" ${files}
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmllint found problems (exit code ${result})")
endif()
message(STATUS "qmllint: ${count} files clean")
