// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_CLIENTBENCH_H
#define PLSOAK_CLIENTBENCH_H

#include "soakclient.h"

#include <QtCore/qlist.h>
#include <QtCore/qstring.h>
#include <QtCore/qstringlist.h>

#include <memory>
#include <vector>

namespace Pl {
class TreeModel;
}
class NodeDirectory;
class TwinModel;

// The clients of one tree model, each attached twice: to the model and to
// its twin, a hand-written model that announces the same changes. After each
// step both copies are compared with what they should show. A fault that
// both copies show is the client's: it is counted apart and both copies are
// let go until the next model. (Copies made afresh would come after the
// soak's own slots, which may delete the nodes they are told about, and be
// handed indexes of deleted nodes.) A fault that only the copy on the tree
// model shows is the library's and fails the soak.
class ClientBench
{
public:
    // A client fault that the soak goes on after.
    struct Failure
    {
        QString client;
        // Shown by both copies, or by the one on the twin only.
        bool shared;
        QString message;
    };

    ClientBench(Pl::TreeModel *model, const NodeDirectory &directory);
    ~ClientBench();

    // The clients attached in this build, and the ones left out with why.
    static QStringList clientNames();
    static QString missingClients();

    // Follows the same, empty model in another soak: no node is selected,
    // and the clients let go of after a fault are attached again.
    void restart();
    // An empty string, or the library's fault.
    QString verify(const ReferenceTree &reference, int root);
    QList<Failure> takeFailures() { return std::exchange(m_failures, {}); }

    // The selection that the selection clients follow.
    void setSelected(int node, bool selected);
    const QList<int> &selected() const { return m_selected; }
    // A node left the model: it is no longer selected. Answers whether it was.
    bool departed(int node) { return m_selected.removeOne(node); }

private:
    struct Pair
    {
        std::unique_ptr<SoakClient> onModel;
        std::unique_ptr<SoakClient> onTwin;
    };

    static std::unique_ptr<SoakClient> make(int kind, const ClientSource &source);
    QString compareTwin(const ReferenceTree &reference, const QModelIndex &parent, int node) const;

    Pl::TreeModel *m_model;
    const NodeDirectory *m_directory;
    std::unique_ptr<TwinModel> m_twin;
    ClientSource m_modelSource;
    ClientSource m_twinSource;
    std::vector<Pair> m_pairs;
    QList<int> m_selected;
    QList<Failure> m_failures;
};

#endif // PLSOAK_CLIENTBENCH_H
