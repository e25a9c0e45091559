// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonworker_p.h"

#include <QtCore/qthreadpool.h>

namespace Pl {

void TreeJsonWorkerChannel::post(const std::shared_ptr<TreeJsonWorkerChannel> &self,
                                 std::function<void()> function)
{
    Q_ASSERT(self.get() == this);
    // The lock keeps the receiver alive while the call is queued: it gives
    // up, in its destructor at the latest, under the same lock.
    QMutexLocker lock(&m_mutex);
    if (isAbandoned())
        return;
    QMetaObject::invokeMethod(
            m_receiver,
            [self, function = std::move(function)] {
                // Given up on after the call was queued.
                if (!self->isAbandoned())
                    function();
            },
            Qt::QueuedConnection);
}

bool TreeJsonWorkerChannel::abandon(bool force)
{
    QMutexLocker lock(&m_mutex);
    if (m_committing && !force)
        return false;
    m_abandoned.store(true, std::memory_order_relaxed);
    return true;
}

bool TreeJsonWorkerChannel::beginCommit()
{
    QMutexLocker lock(&m_mutex);
    if (isAbandoned())
        return false;
    m_committing = true;
    return true;
}

void TreeJsonWorker::start(Job job)
{
    abandon(true);
    auto channel = std::make_shared<TreeJsonWorkerChannel>(m_receiver);
    m_channel = channel;
    QThreadPool::globalInstance()->start([channel, job = std::move(job)] { job(channel); });
}

bool TreeJsonWorker::abandon(bool force)
{
    if (!m_channel)
        return true;
    if (!m_channel->abandon(force))
        return false;
    m_channel.reset();
    return true;
}

} // namespace Pl
