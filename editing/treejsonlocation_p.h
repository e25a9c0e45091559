// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONLOCATION_P_H
#define PL_TREEJSONLOCATION_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qstring.h>
#include <QtCore/qvariant.h>

namespace Pl {

// The file that QML names for save() and open(): a url value, or a string
// that is a path, a resource path or a URL. Strings are not parsed as URLs
// unless they say so, so that a path keeps its '%' and its spaces.
class TreeJsonLocation
{
public:
    // The name to hand QFile; false, with the reason in problem, for a
    // location that is no local file or resource.
    static bool fileName(const QVariant &location, QString *fileName, QString *problem);
};

} // namespace Pl

#endif // PL_TREEJSONLOCATION_P_H
