// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_DESCENDANTSCLIENT_H
#define PLSOAK_DESCENDANTSCLIENT_H

#include "soakclient.h"

#include <KDescendantsProxyModel>

// KDE's KDescendantsProxyModel: the whole tree as one list, in pre-order.
class DescendantsClient : public SoakClient
{
public:
    explicit DescendantsClient(const ClientSource &source);

    QString name() const override { return QStringLiteral("KDescendantsProxyModel"); }

protected:
    QString compare(const ClientExpectation &expected) const override;

private:
    KDescendantsProxyModel m_proxy;
};

#endif // PLSOAK_DESCENDANTSCLIENT_H
