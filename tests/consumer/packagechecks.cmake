# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# What an application may take from PLModels, however it took it: the four
# targets, and the QML import directory whose qmldir files name link
# targets that exist (Qt's tooling links those for a static Qt).

foreach(target Pelorin::PLModels Pelorin::PLModelsEditing
        Pelorin::PLModels_qml_plugin Pelorin::PLModelsEditing_qml_plugin)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "PLModels gives no target ${target}")
    endif()
endforeach()

foreach(module Pelorin/Models Pelorin/Models/Editing)
    set(qmldir "${PLModels_QML_IMPORT_DIR}/${module}/qmldir")
    if(NOT EXISTS "${qmldir}")
        message(FATAL_ERROR "no qmldir in PLModels_QML_IMPORT_DIR: ${qmldir}")
    endif()
    file(STRINGS "${qmldir}" link_target REGEX "^linktarget ")
    string(REGEX REPLACE "^linktarget ([^\r]*)\r?$" "\\1" link_target "${link_target}")
    if(NOT TARGET "${link_target}")
        message(FATAL_ERROR "${qmldir} names the link target '${link_target}', which is no target")
    endif()
endforeach()
