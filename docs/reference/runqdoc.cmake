# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# Runs QDoc and fails when it warns about anything.
#   cmake -DQDOC=<qdoc> -DCONFIG=<qdocconf> -DOUTPUT_DIR=<dir> -DQT_VERSION=<x.y.z> -P runqdoc.cmake

# Qt's shared QDoc configuration reads these from the environment.
string(REGEX MATCH "^[0-9]+\\.[0-9]+" qt_major_minor "${QT_VERSION}")
set(ENV{QT_VER} "${qt_major_minor}")
set(ENV{QT_VERSION} "${QT_VERSION}")
set(ENV{QT_VERSION_TAG} "")

file(REMOVE_RECURSE "${OUTPUT_DIR}")
execute_process(
    COMMAND "${QDOC}" --outputdir "${OUTPUT_DIR}" "${CONFIG}"
    RESULT_VARIABLE result
    ERROR_VARIABLE messages
    OUTPUT_VARIABLE output
)
string(REGEX MATCHALL "[^\n]*(warning|error)[^\n]*" problems "${messages}${output}")
list(LENGTH problems count)
if(NOT result EQUAL 0 OR count GREATER 0)
    string(REPLACE ";" "\n" problems "${problems}")
    message(FATAL_ERROR "QDoc reported ${count} problems (exit code ${result}):\n${problems}\n${messages}")
endif()
if(NOT EXISTS "${OUTPUT_DIR}/index.html")
    message(FATAL_ERROR "QDoc wrote no ${OUTPUT_DIR}/index.html")
endif()
message(STATUS "HTML reference: ${OUTPUT_DIR}/index.html")
