// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONASYNCJOB_P_H
#define PL_TREEJSONASYNCJOB_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qglobal.h>
#include <QtCore/qstring.h>

namespace Pl {

/*
    What a read and a save that run without blocking keep alike: how far
    the job has come, whether it runs and why the last one failed, with the
    code that changes them and tells of it through the signals of Job, the
    public class (TreeJsonAsyncReader or TreeJsonAsyncWriter, whose
    signals have the same names and arguments).

    A run goes beginRun(), the job's own setup, announceStart(); then
    setProgress() as it goes; and ends with exactly one of finishRun() and
    failRun().
*/
template <typename Job>
class TreeJsonAsyncJob
{
public:
    explicit TreeJsonAsyncJob(Job *q) : q_ptr(q) { }

    // What beginRun() changed, for announceStart() to tell.
    struct Start
    {
        bool errorCleared = false;
        bool progressReset = false;
    };

    Start beginRun()
    {
        Q_ASSERT(!running);
        const Start start{!errorString.isEmpty(), progress != 0};
        errorString.clear();
        progress = 0;
        running = true;
        return start;
    }

    // Tells of the start once the job is set up: a slot may cancel the job
    // that these signals announce.
    void announceStart(Start start)
    {
        if (start.errorCleared)
            Q_EMIT q_ptr->errorStringChanged();
        if (start.progressReset)
            Q_EMIT q_ptr->progressChanged(progress);
        Q_EMIT q_ptr->runningChanged(true);
    }

    void setProgress(qreal value)
    {
        if (progress == value)
            return;
        progress = value;
        Q_EMIT q_ptr->progressChanged(progress);
    }

    // Ends the run as done. It stops running before anything is told, so
    // that no slot can cancel it; settle() does what must be done before
    // the end is told.
    template <typename Settle>
    void finishRun(Settle settle)
    {
        Q_ASSERT(running);
        running = false;
        setProgress(1);
        settle();
        Q_EMIT q_ptr->runningChanged(false);
        Q_EMIT q_ptr->finished();
    }
    void finishRun()
    {
        finishRun([] {});
    }

    // Ends the run as failed, for the reason message.
    void failRun(const QString &message)
    {
        Q_ASSERT(running);
        errorString = message;
        running = false;
        Q_EMIT q_ptr->errorStringChanged();
        Q_EMIT q_ptr->runningChanged(false);
        Q_EMIT q_ptr->failed(errorString);
    }

    bool hasError() const { return !errorString.isEmpty(); }

    // Slices of work on the job's own thread end after this much time, so
    // that a frame fits between them.
    static constexpr qint64 sliceNanoseconds = 6 * 1000 * 1000;

    Job *q_ptr;
    qreal progress = 0;
    bool running = false;
    QString errorString;
};

} // namespace Pl

#endif // PL_TREEJSONASYNCJOB_P_H
