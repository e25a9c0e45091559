// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_CONCATENATIONCLIENT_H
#define PLSOAK_CONCATENATIONCLIENT_H

#include "soakclient.h"

#include <QtCore/qconcatenatetablesproxymodel.h>
#include <QtCore/qstringlistmodel.h>

// QConcatenateTablesProxyModel: two fixed rows of a list model, then the
// top-level rows, so that each of the model's row notifications reaches
// the proxy's clients shifted by two rows. Right after each move, the row
// count is checked: a proxy that got it wrong is given up on at once.
class ConcatenationClient : public SoakClient
{
public:
    explicit ConcatenationClient(const ClientSource &source);

    QString name() const override { return QStringLiteral("QConcatenateTablesProxyModel"); }

protected:
    QString compare(const ClientExpectation &expected) const override;

private:
    QStringListModel m_lead;
    QConcatenateTablesProxyModel m_proxy;
};

#endif // PLSOAK_CONCATENATIONCLIENT_H
