# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# Opens the plan that the test example_outline_save wrote and checks that the
# outline printed for it is the outline of the declared plan.
#   cmake -DOUTLINE=<outline program> -DDIR=<its build directory> -P compareoutlines.cmake

foreach(run declared reopened)
    set(arguments --screenshot "${DIR}/outline-${run}.png")
    if(run STREQUAL "reopened")
        list(PREPEND arguments --load "${DIR}/saved-plan.json")
    endif()
    execute_process(COMMAND "${OUTLINE}" ${arguments}
        OUTPUT_VARIABLE output RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "outline ${arguments} failed (${result})")
    endif()
    # The first line names the screenshot file, which differs.
    string(REGEX REPLACE "^Screenshot: [^\n]*\n" "" ${run} "${output}")
endforeach()

if(NOT declared STREQUAL reopened)
    message(FATAL_ERROR "the reopened plan differs:\n${reopened}\nfrom the declared one:\n${declared}")
endif()
message(STATUS "the reopened plan is the declared one:\n${reopened}")
