# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# plmodels_add_consumer_test(<name> <how PLModels is taken> [<consumer option>...]):
# a CTest test that builds the consumer project in tests/consumer with
# consume.cmake and runs its programs. The consumer gets this build's
# compiler, compile and link options (a sanitized build gets a sanitized
# consumer), and the options given.
function(plmodels_add_consumer_test name how)
    string(REPLACE ";" "\\;" consumer_options "${ARGN}")
    get_directory_property(compile_options DIRECTORY "${PROJECT_SOURCE_DIR}" COMPILE_OPTIONS)
    get_directory_property(link_options DIRECTORY "${PROJECT_SOURCE_DIR}" LINK_OPTIONS)
    list(JOIN compile_options " " cxx_flags)
    list(JOIN link_options " " link_flags)
    set(consumer_dir "${PROJECT_SOURCE_DIR}/tests/consumer")
    add_test(NAME ${name}
        COMMAND "${CMAKE_COMMAND}"
            "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}"
            "-DCONSUMER_DIR=${consumer_dir}"
            "-DGENERATOR=${CMAKE_GENERATOR}"
            "-DCXX_COMPILER=${CMAKE_CXX_COMPILER}"
            "-DBUILD_TYPE=${CMAKE_BUILD_TYPE}"
            "-DCXX_FLAGS=${cxx_flags}"
            "-DLINK_FLAGS=${link_flags}"
            "${how}"
            "-DCONSUMER_OPTIONS=${consumer_options}"
            -P "${consumer_dir}/consume.cmake"
    )
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 900
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    )
endfunction()
