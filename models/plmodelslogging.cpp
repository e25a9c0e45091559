// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "plmodelslogging_p.h"

namespace Pl {

Q_LOGGING_CATEGORY(lcPlModels, "pelorin.models", QtWarningMsg)

} // namespace Pl
