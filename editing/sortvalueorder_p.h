// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_SORTVALUEORDER_P_H
#define PL_SORTVALUEORDER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qvariant.h>

namespace Pl {

// The order in which the filter proxy sorts role values: a strict weak order
// over every QVariant, so that sorting and binary searches stay sound on
// mixed data. Invalid values come first, then numbers (by value, NaN first),
// then text (ignoring case, then by case), then other types (by type, then by
// QVariant's own order where it has one, else by their text). Returns a
// negative number, zero or a positive number.
int compareSortValues(const QVariant &left, const QVariant &right);

} // namespace Pl

#endif // PL_SORTVALUEORDER_P_H
