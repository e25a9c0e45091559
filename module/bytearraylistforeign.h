// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_BYTEARRAYLISTFOREIGN_H
#define PL_BYTEARRAYLISTFOREIGN_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qbytearraylist.h>
#include <QtCore/qobject.h>
#include <QtQml/qqmlprivate.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

// Describes QByteArrayList, the type of TreeModel's roles, to QML tooling as
// the sequence of byte arrays that the engine already treats it as. It only
// feeds PLModels.qmltypes: the library's registration function registers no
// such type.
struct ByteArrayListForeign
{
    Q_GADGET
    QML_FOREIGN(QByteArrayList)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(QByteArray)
};

} // namespace Pl

#endif // PL_BYTEARRAYLISTFOREIGN_H
