// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONDUPLICATEKEYS_P_H
#define PL_TREEJSONDUPLICATEKEYS_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qbytearray.h>
#include <QtCore/qstring.h>

namespace Pl {

// Qt's JSON parser keeps the last of two members with the same key, so a
// document whose writer meant something else by the first one would be read
// without a word. This walks JSON text that the parser has accepted and
// finds a key given twice in one object.
class TreeJsonDuplicateKeys
{
public:
    // The path of the first object member found whose key its object holds
    // twice, in the form of the reader's messages (nodes[0].values.done),
    // or an empty string when every key is unique.
    static QString find(const QByteArray &json);
};

} // namespace Pl

#endif // PL_TREEJSONDUPLICATEKEYS_P_H
