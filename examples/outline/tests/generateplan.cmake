# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# Writes a plan of TASKS tasks with SUBTASKS subtasks each to FILE, in the
# form the outline saves: cmake -DFILE=plan.json -DTASKS=1000 -DSUBTASKS=99
# -P generateplan.cmake

set(subtask "{\"values\": {\"display\": \"Pack a box\", \"done\": false, \"priority\": \"normal\"}}")
math(EXPR subtask_count "${SUBTASKS} - 1")
string(REPEAT "${subtask}, " ${subtask_count} subtasks)
set(task "{\"values\": {\"display\": \"Clear a room\", \"done\": true, \"priority\": \"high\"}, \"children\": [${subtasks}${subtask}]}")
math(EXPR task_count "${TASKS} - 1")
string(REPEAT "${task},\n" ${task_count} tasks)
file(WRITE "${FILE}" "{\"format\": 1, \"roles\": [\"done\", \"priority\"], \"nodes\": [\n${tasks}${task}\n]}\n")
