// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_PLMODELSLOGGING_P_H
#define PL_PLMODELSLOGGING_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qloggingcategory.h>

namespace Pl {

// The library's warnings about requests it refuses or ignores. Applications
// switch them off with the rule "pelorin.models.warning=false".
Q_DECLARE_LOGGING_CATEGORY(lcPlModels)

} // namespace Pl

// A warning about a request to a node that is refused or ignored, in the
// library's category, prefixed with the class as Qt's own warnings are. The
// first argument is the format, a string literal; a macro, so that the
// message keeps the context (file, line, function) of the refusal.
#define plNodeWarning(...) qCWarning(Pl::lcPlModels, "Pl::TreeNode: " __VA_ARGS__)

#endif // PL_PLMODELSLOGGING_P_H
