// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "editinglogging_p.h"

namespace Pl {

Q_LOGGING_CATEGORY(lcPlModelsEditing, "pelorin.models.editing", QtWarningMsg)

} // namespace Pl
