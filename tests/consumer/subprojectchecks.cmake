# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# PLModels taken as a subproject builds its libraries and QML modules, and
# none of what it builds for its own development.

foreach(target tst_treenode PLModelsTestSupport plmodels_benchmark outline widgets treeoutline docs)
    if(TARGET ${target})
        message(FATAL_ERROR "PLModels as a subproject defines its own target ${target}")
    endif()
endforeach()
if(QT_QML_OUTPUT_DIRECTORY)
    set(expected_qml_dir "${QT_QML_OUTPUT_DIRECTORY}")
else()
    set(expected_qml_dir "${plmodels_BINARY_DIR}/qml")
endif()
if(NOT PLModels_QML_IMPORT_DIR STREQUAL expected_qml_dir)
    message(FATAL_ERROR "PLModels put its QML modules in ${PLModels_QML_IMPORT_DIR}, "
        "not in ${expected_qml_dir}")
endif()
