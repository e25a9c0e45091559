// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SELECTIONCLIENT_H
#define PLSOAK_SELECTIONCLIENT_H

#include "soakclient.h"

#include <KSelectionProxyModel>
#include <QtCore/qitemselectionmodel.h>

// KDE's KSelectionProxyModel over a selection model of the source: the
// subtrees of the selected nodes, each at the top, a selected node below
// another selected one shown only within that one's subtree. The selection
// model is checked too: it must hold the selected nodes that stayed in the
// model.
class SelectionClient : public SoakClient
{
public:
    explicit SelectionClient(const ClientSource &source);

    QString name() const override { return QStringLiteral("KSelectionProxyModel"); }
    void select(int node, bool selected) override;

protected:
    QString compare(const ClientExpectation &expected) const override;

private:
    QString compareSelection(const ClientExpectation &expected) const;

    QItemSelectionModel m_selection;
    KSelectionProxyModel m_proxy;
};

#endif // PLSOAK_SELECTIONCLIENT_H
