// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONWORKER_P_H
#define PL_TREEJSONWORKER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qmutex.h>
#include <QtCore/qobject.h>

#include <atomic>
#include <functional>
#include <memory>

namespace Pl {

// What a job on the thread pool and the object that started it share. The
// object may give up on the job (cancel it, or be destroyed) at any time;
// from then on nothing the job posts reaches it.
class TreeJsonWorkerChannel
{
public:
    explicit TreeJsonWorkerChannel(QObject *receiver) : m_receiver(receiver) { }

    // Calls function on the receiver's thread, unless the receiver gave up
    // before the call is delivered.
    void post(const std::shared_ptr<TreeJsonWorkerChannel> &self, std::function<void()> function);

    bool isAbandoned() const { return m_abandoned.load(std::memory_order_relaxed); }
    // Gives up on the job, unless it has begun to commit and force is false;
    // answers whether it gave up.
    bool abandon(bool force);

    // A job asks this before a step that cannot be undone: false means that
    // the receiver gave up; after true, only a forced abandon() stops the
    // result from being delivered.
    bool beginCommit();

private:
    QMutex m_mutex;
    QObject *m_receiver;
    std::atomic<bool> m_abandoned = false;
    bool m_committing = false;
};

// Runs one job at a time on Qt's global thread pool for the object that owns
// it, on that object's behalf.
class TreeJsonWorker
{
public:
    using Job = std::function<void(const std::shared_ptr<TreeJsonWorkerChannel> &channel)>;

    explicit TreeJsonWorker(QObject *receiver) : m_receiver(receiver) { }
    ~TreeJsonWorker() { abandon(true); }

    void start(Job job);
    // The running job's posts are dropped from now on. Unless forced, a job
    // that has begun to commit goes on, and the answer is false.
    bool abandon(bool force = false);

private:
    Q_DISABLE_COPY_MOVE(TreeJsonWorker)
    QObject *m_receiver;
    std::shared_ptr<TreeJsonWorkerChannel> m_channel;
};

} // namespace Pl

#endif // PL_TREEJSONWORKER_P_H
