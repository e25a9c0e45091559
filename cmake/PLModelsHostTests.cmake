# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# Tests that run the modules in programs this build does not make:
# qmltestrunner, python3.

# plmodels_host_test_environment(<variable>): the environment for such a
# test. Those programs are not instrumented, so in a sanitized build they
# get the sanitizer's runtime preloaded.
function(plmodels_host_test_environment variable)
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(PLMODELS_SANITIZE)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libasan.so
            OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND environment "LD_PRELOAD=${asan_runtime}")
    endif()
    set(${variable} "${environment}" PARENT_SCOPE)
endfunction()

# plmodels_add_qmltestrunner_test(<name> <file.qml>): Qt Quick Test's own
# runner on the file, with the build tree's QML import directory.
function(plmodels_add_qmltestrunner_test name file)
    find_program(PLMODELS_QMLTESTRUNNER qmltestrunner
        HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
    add_test(NAME ${name}
        COMMAND "${PLMODELS_QMLTESTRUNNER}" -import "${PLMODELS_QML_IMPORT_DIR}" -input "${file}")
    plmodels_host_test_environment(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
endfunction()
