# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# cmake -P script: builds the consumer project in CONSUMER_DIR against
# PLModels and runs its three programs. PLModels comes from an install of
# the build in INSTALL_FROM (into WORK_DIR/prefix, found with find_package),
# from the source tree in SOURCE_DIR (FetchContent), or, with SYSTEM, from
# the system's own prefix (Debian's packages), found by a plain
# find_package. Any failing step fails the script.
#   cmake -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=... -DCXX_COMPILER=...
#         [-DBUILD_TYPE=...] [-DCXX_FLAGS=...] [-DLINK_FLAGS=...] [-DJOBS=n]
#         [-DCONSUMER_OPTIONS=<-D options of the consumer project>]
#         -DINSTALL_FROM=<build dir> | -DSOURCE_DIR=<source dir> | -DSYSTEM=ON
#         -P consume.cmake

foreach(required WORK_DIR CONSUMER_DIR GENERATOR CXX_COMPILER)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "consume.cmake needs -D${required}=...")
    endif()
endforeach()
if(NOT DEFINED JOBS)
    set(JOBS 4)
endif()

function(run_step name)
    message(STATUS "== ${name}")
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name} failed: ${result}")
    endif()
endfunction()

set(consumer_build "${WORK_DIR}/consumer")
file(REMOVE_RECURSE "${WORK_DIR}")

if(DEFINED INSTALL_FROM)
    set(prefix "${WORK_DIR}/prefix")
    run_step("install into ${prefix}"
        "${CMAKE_COMMAND}" --install "${INSTALL_FROM}" --prefix "${prefix}")
    set(take_plmodels "-DCMAKE_PREFIX_PATH=${prefix}")
elseif(DEFINED SOURCE_DIR)
    set(take_plmodels "-DPLMODELS_SOURCE_DIR=${SOURCE_DIR}")
elseif(SYSTEM)
    set(take_plmodels)
else()
    message(FATAL_ERROR "consume.cmake needs -DINSTALL_FROM=..., -DSOURCE_DIR=... or -DSYSTEM=ON")
endif()

run_step("configure the consumer"
    "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer_build}" -G "${GENERATOR}"
        "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
        "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
        "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
        "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
        "-DCMAKE_SHARED_LINKER_FLAGS=${LINK_FLAGS}"
        "-DCMAKE_MODULE_LINKER_FLAGS=${LINK_FLAGS}"
        ${take_plmodels} ${CONSUMER_OPTIONS})
run_step("build the consumer" "${CMAKE_COMMAND}" --build "${consumer_build}" --parallel "${JOBS}")

run_step("run the C++ consumer" "${consumer_build}/treeconsumer")

# The stock engine main() finds both modules through the libraries it
# links, with no import path at all.
run_step("run the QML application"
    "${CMAKE_COMMAND}" -E env --unset=QML_IMPORT_PATH --unset=QML2_IMPORT_PATH
        "${consumer_build}/qmlapp")

# The project names the QML import directory; the QML consumer finds the
# modules there through Qt's import path alone.
file(READ "${consumer_build}/qml-import-dir.txt" qml_import_dir)
run_step("run the QML consumer"
    "${CMAKE_COMMAND}" -E env "QML_IMPORT_PATH=${qml_import_dir}"
        "${consumer_build}/qmlconsumer" "${CONSUMER_DIR}/plan.qml")

# Installed in Qt's own QML directory, the modules need no import path at
# all.
if(SYSTEM)
    run_step("run the QML consumer without an import path"
        "${CMAKE_COMMAND}" -E env --unset=QML_IMPORT_PATH --unset=QML2_IMPORT_PATH
            "${consumer_build}/qmlconsumer" "${CONSUMER_DIR}/plan.qml")
endif()
