// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_EDITINGLOGGING_P_H
#define PL_EDITINGLOGGING_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qloggingcategory.h>

namespace Pl {

// Warnings of the editing module: refused requests and values that JSON
// cannot hold. Applications switch them off with the rule
// "pelorin.models.editing.warning=false".
Q_DECLARE_LOGGING_CATEGORY(lcPlModelsEditing)

} // namespace Pl

#endif // PL_EDITINGLOGGING_P_H
