// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SOAKCLIENT_H
#define PLSOAK_SOAKCLIENT_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qlist.h>
#include <QtCore/qstring.h>

#include <functional>
#include <memory>

class ClientComplaints;
class QAbstractProxyModel;
class ReferenceTree;

// The model a client reads, with the way from its indexes to the soak's
// node numbers and back: the tree model itself or its twin.
struct ClientSource
{
    QAbstractItemModel *model = nullptr;
    std::function<int(const QModelIndex &)> idOf;
    std::function<QModelIndex(int)> indexOf;
};

// What a client should show: the reference tree of the model below root,
// and the nodes selected in it.
struct ClientExpectation
{
    const ReferenceTree *reference = nullptr;
    int root = -1;
    QList<int> selected;
};

// A model that reads a soak's model as applications do (a proxy of Qt's or
// of KDE's), under Qt's model tester, compared after each step with what it
// should show.
class SoakClient
{
public:
    explicit SoakClient(const ClientSource &source);
    virtual ~SoakClient();
    SoakClient(const SoakClient &) = delete;
    SoakClient &operator=(const SoakClient &) = delete;

    virtual QString name() const = 0;
    // Selects or deselects a node, for the clients that follow a selection.
    virtual void select(int node, bool selected);
    // What the tester said since the last call and how the client differs
    // from expected; empty when it shows what it should.
    QString verify(const ClientExpectation &expected);

protected:
    // Puts the client under the tester; called once it is set up.
    void watch(QAbstractItemModel *client);
    virtual QString compare(const ClientExpectation &expected) const = 0;
    // A fault seen as it happened: the client is broken from now on and is
    // neither tested nor compared any more.
    void giveUp(const QString &fault);

    int idOf(const QModelIndex &sourceIndex) const { return m_source.idOf(sourceIndex); }
    // Row index of client, which maps to sourceIndex, shows node: the
    // source index is node's, the display value node's.
    QString compareRow(const QAbstractItemModel *client, const QModelIndex &index,
                       const QModelIndex &sourceIndex, const ReferenceTree &reference, int node) const;
    // The rows below index of proxy are node's subtree, in order.
    QString compareSubtree(const QAbstractProxyModel *proxy, const QModelIndex &index,
                           const ReferenceTree &reference, int node) const;

    ClientSource m_source;

private:
    std::unique_ptr<ClientComplaints> m_complaints;
    bool m_broken = false;
};

#endif // PLSOAK_SOAKCLIENT_H
