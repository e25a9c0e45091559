// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "workloadsuite.h"
#include "qmltreedocument.h"
#include "rolepropertyworkloads.h"
#include "treeviewworkload.h"
#include "stopwatch.h"

#include <QtCore/qsortfilterproxymodel.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>

#include <cmath>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#elif defined(__APPLE__)
#include <malloc/malloc.h>
#endif

using Kind = Contender::Kind;
using BuildStyle = Contender::BuildStyle;
using Trial = Workload::Trial;

namespace {

// Keeps the results of the measured calls alive, so none is optimised away.
volatile qint64 sink = 0;

// Must be the role under which a model serves "label" after provideLabelsFromProperty(), since
// readWorkloads() reads that property through this number as well as the values storeLabels()
// writes.
constexpr int labelRole = Qt::UserRole + 1;
constexpr int noteRole = Qt::UserRole + 2;

// Walks the tree with an explicit stack, so depth costs no recursion. Siblings come out together,
// and the last sibling's children are expanded first: rows a and b with two children each give a,
// b, b0, b1, a0, a1. The indexes are not persistent, so they hold only until rows are inserted,
// removed or moved.
QList<QModelIndex> collectIndexes(const QAbstractItemModel *model)
{
    QList<QModelIndex> indexes;
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        const int rows = model->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            indexes.append(index);
            pending.append(index);
        }
    }
    return indexes;
}

// Makes the calls of a view for each row: index(), data(), parent() and hasChildren(). Their
// results go into one sum, which the caller hands to sink. Recursion is one call per level, so
// this suits the shallow shapes it is given rather than long chains.
qint64 visit(const QAbstractItemModel *model, const QModelIndex &parent)
{
    qint64 sum = 0;
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        sum += model->data(index, Qt::DisplayRole).toInt();
        // For a top-level row the parent is the invalid index, whose row() is -1; that is added
        // like any other value.
        sum += model->parent(index).row();
        if (model->hasChildren(index))
            sum += visit(model, index);
    }
    return sum;
}

// Follows the first child down, which reaches the end of a chain but not necessarily the deepest
// row of another tree. An empty model gives the invalid index.
QModelIndex deepest(const QAbstractItemModel *model)
{
    QModelIndex index;
    while (model->rowCount(index) > 0)
        index = model->index(0, 0, index);
    return index;
}

// The common untimed preparation: callers start their watch only after this returns, so how the
// tree was built does not enter their figures.
std::unique_ptr<Contender> built(Kind kind, const QList<int> &fanOuts)
{
    std::unique_ptr<Contender> contender = Contender::make(kind);
    contender->build(fanOuts, BuildStyle::Bulk);
    return contender;
}

// Times build() alone. Making the contender comes before the watch starts, and its destruction
// comes after the watch has stopped, when run() returns.
Workload buildWorkload(const TreeShape &shape, BuildStyle style)
{
    Workload workload;
    // Indexed by the value of the BuildStyle, so the order here has to follow the order of its
    // enumerators.
    static const char *const styles[] = {
        "blocks + setters",
        "one node at a time",
        "detached in blocks, then attached",
    };
    workload.name = QStringLiteral("build %1, %2").arg(shape.name, QLatin1String(styles[int(style)]));
    workload.size = shape.size();
    workload.unit = QStringLiteral("node");
    workload.units = double(shape.nodeCount());
    // The shape is captured by value because the workload is kept and run after the function that
    // made the shape has returned. The other workloads capture their arguments by value for the
    // same reason.
    workload.run = [shape, style](Kind kind) {
        std::unique_ptr<Contender> contender = Contender::make(kind);
        Stopwatch watch;
        watch.start();
        contender->build(shape.fanOuts, style);
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

Workload traversalWorkload(const TreeShape &shape)
{
    Workload workload;
    workload.name = QStringLiteral("view-like traversal, %1").arg(shape.name);
    workload.size = shape.size();
    workload.unit = QStringLiteral("node");
    workload.units = double(shape.nodeCount());
    workload.run = [shape](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, shape.fanOuts);
        Stopwatch watch;
        watch.start();
        // The read and write of the volatile happen once per run, after the whole walk, so they
        // add next to nothing to the time.
        sink = sink + visit(contender->model(), QModelIndex());
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// A workload over every index of the tree, made and collected beforehand.
Workload everyIndexWorkload(const QString &name, const TreeShape &shape,
                            std::function<void(Contender *)> prepare,
                            std::function<void(QAbstractItemModel *, const QList<QModelIndex> &)> task)
{
    Workload workload;
    workload.name = name;
    workload.size = shape.size();
    workload.unit = QStringLiteral("node");
    workload.units = double(shape.nodeCount());
    workload.run = [shape, prepare, task](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, shape.fanOuts);
        // An empty function means that the tree is read just as it was built. Preparation may
        // store values or set roles; the indexes are collected only afterwards, so they match the
        // tree that the task gets.
        if (prepare)
            prepare(contender.get());
        const QList<QModelIndex> indexes = collectIndexes(contender->model());
        Stopwatch watch;
        watch.start();
        task(contender->model(), indexes);
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// Adds up in a local and touches the volatile sink once at the end; writing to it for each index
// would put a memory access into each measured read.
void readRole(QAbstractItemModel *model, const QList<QModelIndex> &indexes, int role)
{
    qint64 sum = 0;
    for (const QModelIndex &index : indexes)
        sum += model->data(index, role).toInt();
    sink = sink + sum;
}

// Stored after the tree was built, beside the display value every node has.
void storeLabels(Contender *contender)
{
    // Copies each display value to the custom role, so that readRole() gets a number whichever of
    // the two roles it asks for. Setting data leaves the rows in place, which keeps the collected
    // indexes usable during the loop.
    QAbstractItemModel *model = contender->model();
    for (const QModelIndex &index : collectIndexes(model))
        model->setData(index, model->data(index, Qt::DisplayRole), labelRole);
}

// The labels go in first, so the note is the third value to be stored on a node. Its sign is
// turned, which tells it apart from the label and the display value of the same node, except for
// 0.
void storeLabelsAndNotes(Contender *contender)
{
    storeLabels(contender);
    QAbstractItemModel *model = contender->model();
    for (const QModelIndex &index : collectIndexes(model))
        model->setData(index, -model->data(index, Qt::DisplayRole).toInt(), noteRole);
}

// The order a view shows the rows of an expanded tree in: each row, then
// the rows under it.
void appendInViewOrder(const QAbstractItemModel *model, const QModelIndex &parent,
                       QList<QModelIndex> *indexes)
{
    // For rows a and b with two children each this gives a, a0, a1, b, b0, b1, where
    // collectIndexes() would put b straight after a.
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        indexes->append(index);
        appendInViewOrder(model, index, indexes);
    }
}

/*
    What an application does: the tree is built, then every row is given a
    text under a custom role while the program allocates other things in
    between, and a view reads the rows in the order it shows them. The
    values then lie apart from the rows in memory, where the other read
    workloads find them next to their nodes.
*/
Workload viewOrderReadWorkload(const TreeShape &shape)
{
    Workload workload;
    workload.name = QStringLiteral(
        "data(), custom role set after building among other allocations, read in view order");
    workload.size = shape.size();
    workload.unit = QStringLiteral("node");
    workload.units = double(shape.nodeCount());
    workload.run = [shape](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, shape.fanOuts);
        QAbstractItemModel *model = contender->model();
        QList<QModelIndex> indexes;
        appendInViewOrder(model, QModelIndex(), &indexes);
        // Holds the blocks allocated between the values. They have to live until the reads are
        // done: freed at once, their memory could be reused for the next value, and the values
        // would lie close together again. Reserving first keeps the vector's own growth out of the
        // pattern.
        std::vector<QByteArray> elsewhere;
        elsewhere.reserve(indexes.size());
        for (const QModelIndex &index : std::as_const(indexes)) {
            model->setData(index, QStringLiteral("row %1").arg(index.row()), labelRole);
            elsewhere.emplace_back(40, 'x');
        }
        qint64 sum = 0;
        Stopwatch watch;
        watch.start();
        // Reads strings, not numbers as readRole() does, so the sum is made of their lengths.
        for (const QModelIndex &index : std::as_const(indexes))
            sum += model->data(index, labelRole).toString().size();
        watch.stop();
        sink = sink + sum;
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// gateSuite() picks from this list by position: 0, 1, 3 and 4. A workload added or moved anywhere
// but at the end would silently change what its keys measure.
QList<Workload> readWorkloads(const TreeShape &shape)
{
    QList<Workload> workloads;
    workloads.append(everyIndexWorkload(
        QStringLiteral("data(), display role"), shape, {},
        [](QAbstractItemModel *model, const QList<QModelIndex> &indexes) {
            readRole(model, indexes, Qt::DisplayRole);
        }));
    workloads.append(everyIndexWorkload(
        QStringLiteral("data(), custom role, two roles stored"), shape, storeLabels,
        [](QAbstractItemModel *model, const QList<QModelIndex> &indexes) {
            readRole(model, indexes, labelRole);
        }));
    workloads.append(everyIndexWorkload(
        QStringLiteral("data(), custom role, three roles stored"), shape,
        storeLabelsAndNotes,
        [](QAbstractItemModel *model, const QList<QModelIndex> &indexes) {
            readRole(model, indexes, noteRole);
        }));
    workloads.append(everyIndexWorkload(
        QStringLiteral("data(), custom role from a node property (QStandardItemModel: stored)"),
        shape, [](Contender *contender) { contender->provideLabelsFromProperty(); },
        [](QAbstractItemModel *model, const QList<QModelIndex> &indexes) {
            readRole(model, indexes, labelRole);
        }));
    workloads.append(everyIndexWorkload(
        QStringLiteral("setData() with a dataChanged() listener"), shape, {},
        [](QAbstractItemModel *model, const QList<QModelIndex> &indexes) {
            qint64 changes = 0;
            // The lambda refers to a local counter and the connection has no context object to end
            // it, so it has to be cut before the counter goes out of scope; the model outlives
            // this task.
            const QMetaObject::Connection connection = QObject::connect(
                model, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
            // Starts beyond the numbers that TreeModelContender gives the nodes of a tree of under
            // a million, so that each write really changes the value. A model may skip
            // dataChanged() when the value stays the same, and the listener would then count less
            // work.
            int value = 1000000;
            for (const QModelIndex &index : indexes)
                model->setData(index, value++, Qt::DisplayRole);
            QObject::disconnect(connection);
            sink = sink + changes;
        }));
    return workloads;
}

// All the children share one parent, so consecutive calls have the same answer. The name is the
// same for each width and serves as the series, with the width as its x; a cost that grows with
// the width shows up in the fit.
Workload parentAcrossLevel(int width, int calls)
{
    // Keeps the number of calls about equal between widths: 20,000 calls at a width of 10,000 make
    // 2 rounds. A level wider than the number of calls still gets one full round, so the units are
    // computed from the rounds and not from calls.
    const int rounds = std::max(1, calls / width);
    Workload workload;
    workload.name = QStringLiteral("parent() across a level");
    workload.size = QStringLiteral("%1 wide").arg(countText(width));
    workload.unit = QStringLiteral("call");
    workload.units = double(rounds) * width;
    workload.series = workload.name;
    workload.seriesX = width;
    workload.run = [width, rounds](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, {1, width});
        const QAbstractItemModel *model = contender->model();
        const QModelIndex top = model->index(0, 0);
        QList<QModelIndex> children;
        for (int row = 0; row < width; ++row)
            children.append(model->index(row, 0, top));
        qint64 sum = 0;
        Stopwatch watch;
        watch.start();
        for (int round = 0; round < rounds; ++round) {
            for (const QModelIndex &child : std::as_const(children))
                sum += model->parent(child).row();
        }
        watch.stop();
        sink = sink + sum;
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// The order a view or a proxy walks a tree in: a row, then its child, then
// the next row, so that no two calls in a row share a parent.
Workload parentInTraversalOrder(int width, int calls)
{
    // A round visits two indexes per row, the row and its child: a width of 500 and 10,000 calls
    // make 10 rounds of 1,000.
    const int rounds = std::max(1, calls / (2 * width));
    Workload workload;
    workload.name = QStringLiteral("parent() of every index in traversal order, one child per row");
    workload.size = QStringLiteral("%1 wide").arg(countText(width));
    workload.unit = QStringLiteral("call");
    workload.units = double(rounds) * 2 * width;
    workload.series = workload.name;
    workload.seriesX = width;
    workload.run = [width, rounds](Kind kind) {
        // The reverse of the shape in parentAcrossLevel(): many top-level rows with one child
        // each. The answers alternate between the invalid index, for a top-level row, and that row
        // itself, for its child, so remembering the last parent does not help a model here.
        std::unique_ptr<Contender> contender = built(kind, {width, 1});
        const QAbstractItemModel *model = contender->model();
        QList<QModelIndex> indexes;
        for (int row = 0; row < width; ++row) {
            const QModelIndex index = model->index(row, 0);
            indexes.append(index);
            indexes.append(model->index(0, 0, index));
        }
        qint64 sum = 0;
        Stopwatch watch;
        watch.start();
        for (int round = 0; round < rounds; ++round) {
            for (const QModelIndex &index : std::as_const(indexes))
                sum += model->parent(index).row();
        }
        watch.stop();
        sink = sink + sum;
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// Asks for the rows of a level by number, with no index kept from one call to the next. The parent
// index is fetched once before the watch starts, so that the timed calls differ in the row only.
Workload indexAcrossLevel(int width, int calls)
{
    const int rounds = std::max(1, calls / width);
    Workload workload;
    workload.name = QStringLiteral("index() across a level");
    workload.size = QStringLiteral("%1 wide").arg(countText(width));
    workload.unit = QStringLiteral("call");
    workload.units = double(rounds) * width;
    workload.series = workload.name;
    workload.seriesX = width;
    workload.run = [width, rounds](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, {1, width});
        const QAbstractItemModel *model = contender->model();
        const QModelIndex top = model->index(0, 0);
        qint64 sum = 0;
        Stopwatch watch;
        watch.start();
        for (int round = 0; round < rounds; ++round) {
            for (int row = 0; row < width; ++row)
                sum += model->index(row, 0, top).row();
        }
        watch.stop();
        sink = sink + sum;
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// Repeats a single call on a single index, so the units are the calls whatever the depth. If a
// model had to climb from the node to the root, the cost per call would grow along the series.
Workload parentDownChain(int depth, int calls)
{
    Workload workload;
    workload.name = QStringLiteral("parent() of the end of a chain, again and again");
    workload.size = QStringLiteral("%1 deep").arg(depth);
    workload.unit = QStringLiteral("call");
    workload.units = calls;
    workload.series = workload.name;
    workload.seriesX = depth;
    workload.run = [depth, calls](Kind kind) {
        // The parentheses matter: QList<int>(depth, 1) has depth entries of 1, one node per level,
        // while braces would make a list of the two numbers depth and 1.
        std::unique_ptr<Contender> contender = built(kind, QList<int>(depth, 1));
        const QAbstractItemModel *model = contender->model();
        const QModelIndex bottom = deepest(model);
        qint64 sum = 0;
        Stopwatch watch;
        watch.start();
        for (int call = 0; call < calls; ++call)
            sum += model->parent(bottom).row();
        watch.stop();
        sink = sink + sum;
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// Every node of the chain once, deepest first, so that no two calls in a row
// share a parent.
Workload parentAlongChain(int depth, int calls)
{
    // A depth of 100 and 20,000 calls make 200 rounds. The last call of each round asks for the
    // parent of the top-level node and gets the invalid index.
    const int rounds = std::max(1, calls / depth);
    Workload workload;
    workload.name = QStringLiteral("parent() of every node of a chain");
    workload.size = QStringLiteral("%1 deep").arg(depth);
    workload.unit = QStringLiteral("call");
    workload.units = double(rounds) * depth;
    workload.series = workload.name;
    workload.seriesX = depth;
    workload.run = [depth, rounds](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, QList<int>(depth, 1));
        const QAbstractItemModel *model = contender->model();
        QList<QModelIndex> chain;
        // A leaf has no row 0, so index() returns the invalid index there and ends the loop.
        // Prepending while going down is what puts the deepest node first.
        for (QModelIndex index = model->index(0, 0); index.isValid(); index = model->index(0, 0, index))
            chain.prepend(index);
        qint64 sum = 0;
        Stopwatch watch;
        watch.start();
        for (int round = 0; round < rounds; ++round) {
            for (const QModelIndex &index : std::as_const(chain))
                sum += model->parent(index).row();
        }
        watch.stop();
        sink = sink + sum;
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// Appending at the bottom of a chain is where finding the model by climbing
// to the root would cost the depth.
Workload buildChainWorkload(int depth)
{
    Workload workload;
    workload.name = QStringLiteral("build a chain, one node at a time");
    workload.size = QStringLiteral("%1 deep").arg(countText(depth));
    workload.unit = QStringLiteral("node");
    workload.units = depth;
    workload.series = workload.name;
    workload.seriesX = depth;
    workload.run = [depth](Kind kind) {
        std::unique_ptr<Contender> contender = Contender::make(kind);
        Stopwatch watch;
        watch.start();
        // Used instead of build() with a list of ones, because the build styles of
        // TreeModelContender recurse once per level, whereas its buildChain() is a loop and takes
        // deep chains without deep recursion.
        contender->buildChain(depth);
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// The values index the names in editWorkload(), so both lists have to keep one order.
enum class Edit { RemoveInsert, MoveWithin, MoveAcross, Insert, Remove };

// Persistent indexes on a few rows, each remembering the value of the row it
// was made on, so that one can tell whether it still stands on that row.
class PersistentWatch
{
public:
    // Takes the value now, before any edit. It identifies the row later on, as the row number may
    // change while the index follows its row.
    void add(const QModelIndex &index) { m_indexes.append({index, index.data().toInt()}); }
    QString report() const
    {
        int kept = 0;
        // Both conditions are needed. An index whose row was removed is invalid, and its empty
        // data would read as 0 and match a row that had the value 0; an index that is valid but
        // stands on another row fails the comparison.
        for (const auto &[index, value] : m_indexes)
            kept += index.isValid() && index.data().toInt() == value;
        return QStringLiteral("%1/%2").arg(kept).arg(m_indexes.size());
    }

private:
    QList<std::pair<QPersistentModelIndex, int>> m_indexes;
};

// A block position that a move really changes: to is outside from ... from + block.
int moveTarget(int from, int block, int rows, int seed)
{
    // Position rows, behind the last row, counts as a target too, hence the modulus of rows + 1.
    int to = seed % (rows + 1);
    // Putting a block before any of its own rows, or right behind itself, leaves the order as it
    // is. With from 13, a block of 10 and 100 rows, a first target of 20 lies in 13 to 23 and
    // becomes 31. Needs more rows than the block holds: with both equal no position qualifies, and
    // the loop would not end.
    while (to >= from && to <= from + block)
        to = (to + block + 1) % (rows + 1);
    return to;
}

// Makes one edit, chosen from the step number alone, so that each kind of contender gets the same
// sequence of edits. Parents take turns, and the multipliers spread the positions over their rows.
void editStep(Contender *contender, Edit edit, int step, int parents, int block)
{
    QAbstractItemModel *model = contender->model();
    const int p = step % parents;
    const QModelIndex parent = model->index(p, 0);
    const int rows = model->rowCount(parent);
    // Removals and moves across parents can leave a parent with fewer rows than a block; such a
    // step edits nothing. The check also keeps the modulus below at 1 or more.
    if (rows < block)
        return;
    // With 100 rows and blocks of 10 the first row is one of 0 to 90, so the block fits: step 8
    // gives 104 % 91 = 13 and takes rows 13 to 22.
    const int from = (step * 13) % (rows - block + 1);
    switch (edit) {
    case Edit::RemoveInsert:
        // Putting the block back at the same place keeps the row count constant over the run. The
        // inserted rows are new ones and are given values of their own, since the old values went
        // with the removed rows.
        model->removeRows(from, block, parent);
        model->insertRows(from, block, parent);
        for (int row = from; row < from + block; ++row)
            model->setData(model->index(row, 0, parent), step, Qt::DisplayRole);
        break;
    case Edit::Insert:
        model->insertRows(from, block, parent);
        for (int row = from; row < from + block; ++row)
            model->setData(model->index(row, 0, parent), step, Qt::DisplayRole);
        break;
    case Edit::Remove:
        model->removeRows(from, block, parent);
        break;
    case Edit::MoveWithin:
        contender->moveRows(parent, from, block, parent,
                            moveTarget(from, block, rows, step * 31 + rows / 2));
        break;
    case Edit::MoveAcross: {
        // The offset runs from 1 to parents - 1, so the destination differs from the source. With
        // 20 parents, step 3 has p = 3 and an offset of 1 + 21 % 19 = 3, which gives q = 6. At
        // least two parents are needed, or the inner modulus would be 0.
        const int q = (p + 1 + (step * 7) % (parents - 1)) % parents;
        const QModelIndex destination = model->index(q, 0);
        // One more than the destination's row count, so that the block can also land behind its
        // last row, or in a parent that has become empty.
        contender->moveRows(parent, from, block, destination,
                            (step * 17) % (model->rowCount(destination) + 1));
        break;
    }
    }
}

// Without the proxy the same edits show the models' own part; with it, what
// a proxy makes of each model's notifications (a move reaches it as one
// rowsMoved, which it turns into a layout change of the parents concerned).
Workload editWorkload(Edit edit, bool withProxy, const Sizes &sizes)
{
    static const char *const names[] = {
        "remove and re-insert blocks",
        "move blocks within a parent",
        "move blocks across parents",
        "insert blocks",
        "remove blocks",
    };
    Workload workload;
    workload.name = QString::fromLatin1(names[int(edit)])
        + (withProxy ? QStringLiteral(", proxy attached") : QStringLiteral(", no proxy"));
    workload.size = QStringLiteral("%1 blocks of %2 in %3×%4")
                        .arg(sizes.editOperations)
                        .arg(sizes.editBlock)
                        .arg(sizes.editParents)
                        .arg(sizes.editChildren);
    workload.unit = QStringLiteral("block");
    workload.units = sizes.editOperations;
    workload.run = [edit, withProxy, sizes](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, {sizes.editParents, sizes.editChildren});
        QAbstractItemModel *model = contender->model();
        // Declared after the contender and so destroyed before it, which detaches the proxy while
        // its source model still exists.
        QSortFilterProxyModel proxy;
        PersistentWatch sourceWatch, proxyWatch;
        if (withProxy) {
            // A QSortFilterProxyModel maps the rows of a parent only once they are asked for.
            // Asking for them here builds the mappings before the watch starts and makes the proxy
            // do its full work for the edits below these parents.
            proxy.setSourceModel(model);
            for (int p = 0; p < sizes.editParents; ++p)
                sink = sink + proxy.rowCount(proxy.index(p, 0));
        }
        // Half of them on rows that the first edits take, half elsewhere.
        for (int i = 0; i < sizes.persistentIndexes / 2; ++i) {
            // Step i edits parent i % editParents too, so an odd i stands on the second row of the
            // block that step i takes, if nothing moved before: i = 1 watches row 14, and step 1
            // starts at row 13. The + 1 stays in range for blocks of at least 2 rows. An even i
            // starts from the middle: i = 2 with 100 children gives (58 + 50) % 100 = 8.
            const int p = i % sizes.editParents;
            const int row = i % 2 ? (i * 13) % (sizes.editChildren - sizes.editBlock + 1) + 1
                                  : (i * 29 + sizes.editChildren / 2) % sizes.editChildren;
            sourceWatch.add(model->index(row, 0, model->index(p, 0)));
            if (withProxy)
                proxyWatch.add(proxy.index(row, 0, proxy.index(p, 0)));
        }
        Stopwatch watch;
        watch.start();
        for (int step = 0; step < sizes.editOperations; ++step)
            editStep(contender.get(), edit, step, sizes.editParents, sizes.editBlock);
        // Nodes taken out may still be waiting for their deferred delete. Flushing before the
        // watch stops counts that cost as part of the edits.
        Contender::flushDeferredDeletes();
        watch.stop();
        const QString note = withProxy
            ? QStringLiteral("keeps %1 source and %2 proxy persistent indexes on their rows")
                  .arg(sourceWatch.report(), proxyWatch.report())
            : QStringLiteral("keeps %1 persistent indexes on their rows").arg(sourceWatch.report());
        return Trial{watch.nanoseconds(), note};
    };
    return workload;
}

// Every insertion at the front of a wide level shifts the rows of all nodes
// behind it by one, so whatever a model remembers of their rows is stale.
Workload shiftedRowsWorkload(int width, int edits)
{
    // Rows to write are spaced evenly: a width of 10,000 gives steps of 10,000 / 21 = 476, that is
    // rows 476, 952 and so on to 9,520. A width below 21 would make the step 0.
    constexpr int touched = 20;
    Workload workload;
    workload.name = QStringLiteral("insert at the front of a level, then setData() on %1 rows behind")
                        .arg(touched);
    workload.size = QStringLiteral("%1 times, %2 wide").arg(edits).arg(countText(width));
    workload.unit = QStringLiteral("edit");
    workload.units = edits;
    workload.run = [width, edits](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, {1, width});
        QAbstractItemModel *model = contender->model();
        const QModelIndex top = model->index(0, 0);
        Stopwatch watch;
        watch.start();
        for (int edit = 0; edit < edits; ++edit) {
            // The level grows by a row each time while the row numbers written stay the same, so
            // each round meets different nodes at them. The index of the top row stays usable, as
            // nothing above or beside it changes.
            model->insertRows(0, 1, top);
            for (int i = 1; i <= touched; ++i)
                model->setData(model->index(i * (width / (touched + 1)), 0, top), edit, Qt::DisplayRole);
        }
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// One large insertion at the front, then every row behind it is visited.
Workload shiftedLevelWorkload(int width, int block)
{
    Workload workload;
    workload.name = QStringLiteral("insert %1 rows at the front of a level, then setData() on every row")
                        .arg(block);
    workload.size = QStringLiteral("%1 wide").arg(countText(width));
    workload.unit = QStringLiteral("row");
    // The new rows are written like the old ones, so they count as well: 10,000 rows and a block
    // of 100 make 10,100.
    workload.units = width + block;
    workload.run = [width, block](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, {1, width});
        QAbstractItemModel *model = contender->model();
        const QModelIndex top = model->index(0, 0);
        Stopwatch watch;
        watch.start();
        model->insertRows(0, block, top);
        for (int row = 0; row < width + block; ++row)
            model->setData(model->index(row, 0, top), row, Qt::DisplayRole);
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

Workload destroyWorkload(const TreeShape &shape)
{
    Workload workload;
    workload.name = QStringLiteral("destroy the model, %1").arg(shape.name);
    workload.size = shape.size();
    workload.unit = QStringLiteral("node");
    workload.units = double(shape.nodeCount());
    workload.run = [shape](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, shape.fanOuts);
        Stopwatch watch;
        watch.start();
        // For TreeModelContender this leaves a null model behind, so the destruction of the
        // contender after the run deletes nothing a second time.
        contender->destroyModel();
        // The allocator defers merging the small blocks it was handed back
        // until some later free or allocation; doing it here charges each
        // model for its own blocks instead of whichever run happens to
        // trigger it.
#if defined(__GLIBC__)
        malloc_trim(0);
#elif defined(__APPLE__)
        malloc_zone_pressure_relief(nullptr, 0);
#endif
        // (Windows' heap merges free blocks when they are freed: nothing to do.)
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// Rows taken out are deleted at the next turn of the event loop, the nodes
// below them as their QObject children. The rows are the children of one
// top-level row, as the model edits no top level through the invalid index.
Workload removeRowsWorkload(const TreeShape &shape, int block)
{
    Workload workload;
    workload.name = QStringLiteral("remove rows %1 at a time, %2").arg(block).arg(shape.name);
    workload.size = shape.size();
    workload.unit = QStringLiteral("node");
    // Counts the whole shape, including the one top-level row that stays: 1×100×100 has 1 + 100 +
    // 10,000 = 10,101 nodes.
    workload.units = double(shape.nodeCount());
    workload.run = [shape, block](Kind kind) {
        std::unique_ptr<Contender> contender = built(kind, shape.fanOuts);
        QAbstractItemModel *model = contender->model();
        const QModelIndex top = model->index(0, 0);
        Stopwatch watch;
        watch.start();
        // The minimum makes the last removal smaller when the rows do not divide evenly: 25 rows
        // with a block of 10 go as 10, 10 and 5. The loop ends only because each call takes rows
        // out.
        while (model->rowCount(top) > 0)
            model->removeRows(0, qMin(block, model->rowCount(top)), top);
        Contender::flushDeferredDeletes();
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// A fresh engine each time, so that nothing compiled earlier is reused.
Workload qmlLoadWorkload(const QmlTreeDocument &document)
{
    Workload workload;
    workload.name = QStringLiteral("load a QML document declaring the tree");
    workload.size = QStringLiteral("%1 nodes").arg(countText(document.nodeCount()));
    workload.unit = QStringLiteral("node");
    workload.units = document.nodeCount();
    workload.treeOnly = true;
    workload.run = [document](Kind) {
        // The engine is declared before the object made with it and is therefore destroyed after
        // it. The kind of contender is ignored, which is why treeOnly is set.
        QQmlEngine engine;
        Stopwatch watch;
        watch.start();
        std::unique_ptr<QObject> model(document.load(engine));
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

Workload qmlCreateWorkload(const QmlTreeDocument &document)
{
    Workload workload;
    workload.name = QStringLiteral("create the QML-declared tree from the compiled document");
    workload.size = QStringLiteral("%1 nodes").arg(countText(document.nodeCount()));
    workload.unit = QStringLiteral("node");
    workload.units = document.nodeCount();
    workload.treeOnly = true;
    workload.run = [document](Kind) {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The document is handed over as text before the watch starts, so that the timing covers
        // create() alone. Together with qmlLoadWorkload(), which times the document's load() on a
        // new engine, this separates making the objects from the rest of the work.
        component.setData(document.text(), QUrl(QStringLiteral("qrc:/benchmark/tree.qml")));
        Stopwatch watch;
        watch.start();
        // create() hands its object to the caller, and the pointer deletes it after the watch has
        // stopped.
        std::unique_ptr<QObject> model(component.create());
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

} // namespace

QmlTreeDocument qmlTreeDocument(const Sizes &sizes)
{
    // Rounds the square root to get about as many top-level nodes as each has nodes in its group,
    // and subtracts 1 for the top-level node itself. 1,000 nodes give 32 and 1000 / 32 - 1 = 30,
    // or 32 * 31 = 992, so figures per node have to use the document's own count. The lower bounds
    // keep a size of 0 from dividing by zero.
    const int topLevel = std::max(1, int(std::lround(std::sqrt(double(sizes.qmlNodes)))));
    return QmlTreeDocument(topLevel, std::max(0, sizes.qmlNodes / topLevel - 1));
}

// Lists the workloads without running any: models are made only when run() is called. Series are
// made by adding one workload per width or depth under the same name, so a new point needs only
// another entry in the sizes.
QList<Workload> workloadSuite(const Sizes &sizes)
{
    const QList<TreeShape> shapes = buildShapes(sizes);
    // Refers into shapes, which is const and lives to the end of the function. The order comes
    // from buildShapes(): the grid first, then the binary tree used by the second traversal.
    const TreeShape &grid = shapes.first();
    QList<Workload> workloads;
    for (BuildStyle style : {BuildStyle::Bulk, BuildStyle::OneByOne}) {
        for (const TreeShape &shape : shapes)
            workloads.append(buildWorkload(shape, style));
    }
    workloads.append(buildWorkload(grid, BuildStyle::Detached));
    workloads.append(traversalWorkload(grid));
    workloads.append(traversalWorkload(shapes.at(1)));
    workloads.append(readWorkloads(grid));
    workloads.append(viewOrderReadWorkload(grid));
    workloads.append(rolePropertyReadWorkloads(grid));
    for (int width : sizes.levelWidths)
        workloads.append(parentAcrossLevel(width, sizes.callsPerPoint));
    for (int width : sizes.levelWidths)
        workloads.append(parentInTraversalOrder(width, sizes.callsPerPoint));
    for (int width : sizes.levelWidths)
        workloads.append(indexAcrossLevel(width, sizes.callsPerPoint));
    // The chain workloads get a tenth of the calls that the level workloads get.
    for (int depth : sizes.chainDepths)
        workloads.append(parentDownChain(depth, sizes.callsPerPoint / 10));
    for (int depth : sizes.chainDepths)
        workloads.append(parentAlongChain(depth, sizes.callsPerPoint / 10));
    for (int depth : sizes.chainBuildDepths)
        workloads.append(buildChainWorkload(depth));
    // A single flat level, built one node at a time, so each insertion appends to a list of
    // siblings that keeps growing.
    workloads.append(buildWorkload(
        {QStringLiteral("%1 siblings").arg(countText(sizes.siblingsBuilt)), {sizes.siblingsBuilt}},
        BuildStyle::OneByOne));
    for (bool withProxy : {true, false}) {
        for (Edit edit : {Edit::RemoveInsert, Edit::MoveWithin, Edit::MoveAcross})
            workloads.append(editWorkload(edit, withProxy, sizes));
    }
    workloads.append(shiftedRowsWorkload(sizes.wideLevel, sizes.shiftEdits));
    workloads.append(shiftedLevelWorkload(sizes.wideLevel, sizes.wideLevel / 100));
    workloads.append(destroyWorkload(grid));
    // The grid under one extra top-level row, because removeRowsWorkload() removes children of the
    // first top-level row. Each row removed takes gridChildren nodes with it.
    const TreeShape subtrees{QStringLiteral("1×%1×%2").arg(sizes.gridTop).arg(sizes.gridChildren),
                             {1, sizes.gridTop, sizes.gridChildren}};
    for (int block : {1, 10})
        workloads.append(removeRowsWorkload(subtrees, block));
    // The counterpart without subtrees: a gridTop of 100 gives 2,000 leaves, so the cost is that
    // of taking out single rows.
    const TreeShape leaves{QStringLiteral("1×%1").arg(countText(sizes.gridTop * 20)), {1, sizes.gridTop * 20}};
    workloads.append(removeRowsWorkload(leaves, 1));
    for (bool insert : {true, false})
        workloads.append(treeViewEditWorkload(insert, sizes));
    const QmlTreeDocument document = qmlTreeDocument(sizes);
    workloads.append(qmlLoadWorkload(document));
    workloads.append(qmlCreateWorkload(document));
    workloads.append(rolePropertyQmlWorkloads(sizes));
    return workloads;
}

// Makes the same keys in the same order for both values of warmUp, only with smaller trees for the
// warm-up. Sizes that are not assigned here, such as editBlock, keep their defaults in both cases.
QList<Workload> gateSuite(bool warmUp)
{
    Sizes sizes;
    sizes.gridTop = warmUp ? 5 : 100;
    sizes.gridChildren = warmUp ? 5 : 100;
    // The fan-outs are a 1 followed by twos, so depth 4 makes 15 nodes and depth 13 makes 8,191.
    sizes.binaryDepth = warmUp ? 4 : 13;
    sizes.wideLevel = warmUp ? 20 : 10000;
    sizes.editParents = warmUp ? 3 : 20;
    sizes.editChildren = warmUp ? 30 : 100;
    sizes.editOperations = warmUp ? 6 : 100;
    const int chainDepth = warmUp ? 5 : 100;
    const QList<TreeShape> shapes = buildShapes(sizes);
    const TreeShape &grid = shapes.at(0);
    const TreeShape &binary = shapes.at(1);
    // Takes the workload by value, so the entries of reads and propertyReads keep their empty keys
    // and only the copy in the returned list is named.
    const auto keyed = [](const char *key, Workload workload) {
        workload.key = QLatin1String(key);
        return workload;
    };
    // display role, two and three roles stored, a dynamic property, setData()
    const QList<Workload> reads = readWorkloads(grid);
    // a declared property, three node classes mixed
    const QList<Workload> propertyReads = rolePropertyReadWorkloads(grid);
    // The indexes into reads and propertyReads depend on the order in which those lists are
    // filled; position 2 of reads, with three roles stored, is left out. Edit::Insert and
    // Edit::Remove are used only here. Both kinds of parent() workload scale with their size: 2
    // rounds over the level and 200 over the chain, for the warm-up as well.
    return {
        keyed("build", buildWorkload(grid, BuildStyle::Bulk)),
        keyed("build-one-by-one", buildWorkload(grid, BuildStyle::OneByOne)),
        keyed("build-detached", buildWorkload(grid, BuildStyle::Detached)),
        keyed("build-deep", buildWorkload(binary, BuildStyle::OneByOne)),
        keyed("destroy", destroyWorkload(grid)),
        keyed("traversal", traversalWorkload(grid)),
        keyed("read-display", reads.at(0)),
        keyed("read-stored", reads.at(1)),
        keyed("read-view-order", viewOrderReadWorkload(grid)),
        keyed("read-declared", propertyReads.at(0)),
        keyed("read-mixed", propertyReads.at(1)),
        keyed("read-dynamic", reads.at(3)),
        keyed("setdata", reads.at(4)),
        keyed("insert", editWorkload(Edit::Insert, false, sizes)),
        keyed("remove", editWorkload(Edit::Remove, false, sizes)),
        keyed("move", editWorkload(Edit::MoveAcross, false, sizes)),
        keyed("edit-proxy", editWorkload(Edit::RemoveInsert, true, sizes)),
        keyed("parent-wide", parentAcrossLevel(sizes.wideLevel, 2 * sizes.wideLevel)),
        keyed("parent-chain", parentAlongChain(chainDepth, 200 * chainDepth)),
    };
}
