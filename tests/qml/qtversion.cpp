// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "qtversion.h"

#include <QtCore/qlibraryinfo.h>
#include <QtCore/qversionnumber.h>

// Reports the version of the Qt libraries loaded at run time, which may differ from the headers
// compiled against.
QString QtVersion::text() const
{
    return QLibraryInfo::version().toString();
}

bool QtVersion::atLeast(int major, int minor) const
{
    // Segments compare as numbers, so 6.10 is later than 6.9.
    return QLibraryInfo::version() >= QVersionNumber(major, minor);
}
