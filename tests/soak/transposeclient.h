// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_TRANSPOSECLIENT_H
#define PLSOAK_TRANSPOSECLIENT_H

#include "soakclient.h"

#include <QtCore/qtransposeproxymodel.h>

// QTransposeProxyModel: the top-level rows as the columns of its one row.
class TransposeClient : public SoakClient
{
public:
    explicit TransposeClient(const ClientSource &source);

    QString name() const override { return QStringLiteral("QTransposeProxyModel"); }

protected:
    QString compare(const ClientExpectation &expected) const override;

private:
    QTransposeProxyModel m_proxy;
};

#endif // PLSOAK_TRANSPOSECLIENT_H
