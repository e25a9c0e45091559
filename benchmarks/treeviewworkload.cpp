// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeviewworkload.h"
#include "expandedtreeview.h"
#include "stopwatch.h"

#include <memory>

// Describes a workload that edits one parent of a two-level tree while an ExpandedTreeView shows
// it. Nothing is built here: the returned run() makes its own contender for the kind it is given,
// so trials share no state. Only the edits, with their deferred deletes and frames, are timed.
Workload treeViewEditWorkload(bool insert, const Sizes &sizes)
{
    // Each top-level row counts with its children: 10 rows of 5 children make 10 * (1 + 5) = 60.
    const int rows = sizes.treeViewTop * (1 + sizes.treeViewChildren);
    Workload workload;
    workload.name = insert
        ? QStringLiteral("insert one row under an expanded TreeView, until the next frame")
        : QStringLiteral("remove one row under an expanded TreeView, until the next frame");
    workload.size = QStringLiteral("%1 times, %2 rows").arg(sizes.treeViewEdits).arg(countText(rows));
    workload.unit = QStringLiteral("edit");
    workload.units = sizes.treeViewEdits;
    workload.run = [insert, sizes](Contender::Kind kind) {
        std::unique_ptr<Contender> contender = Contender::make(kind);
        contender->build({sizes.treeViewTop, sizes.treeViewChildren}, Contender::BuildStyle::Bulk);
        QAbstractItemModel *model = contender->model();
        Workload::Trial trial;
        {
            // The inner block destroys the view before the contender whose model it shows.
            ExpandedTreeView view(model);
            trial.note = QStringLiteral("shows %1 rows").arg(countText(view.rows()));
            const QModelIndex parent = model->index(sizes.treeViewTop / 2, 0);
            Stopwatch watch;
            watch.start();
            for (int edit = 0; edit < sizes.treeViewEdits; ++edit) {
                if (insert)
                    model->insertRows(0, 1, parent);
                else
                    model->removeRows(0, 1, parent);
                // Removed nodes may wait for a deferred delete; flushing within the loop charges
                // each edit for its own.
                Contender::flushDeferredDeletes();
                view.renderFrame();
            }
            watch.stop();
            trial.nanoseconds = watch.nanoseconds();
        }
        return trial;
    };
    return workload;
}
