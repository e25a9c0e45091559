// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "rolepropertyworkloads.h"
#include "expandedtreeview.h"
#include "stopwatch.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qabstractitemmodel.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>

#include <memory>

using Kind = Contender::Kind;
using Trial = Workload::Trial;

namespace {

// Takes the sums of the timed reads. A write to a volatile must happen, so the compiler cannot
// drop the reading loops as work without a result.
volatile qint64 sink = 0;

// The number under which the first name given to setRoles() is read and written here: "label" in
// the read workloads, "done" in the QML task trees. "priority", the second name there, is
// labelRole + 1. Changing the order of the names in setRoles() would break these uses.
constexpr int labelRole = Qt::UserRole + 1;

// Node classes of an application, each answering the role "label" from a
// property: declared by the first, inherited by the second, declared after
// others and without a change signal by the third.
class LabelNode : public Pl::TreeNode
{
    Q_OBJECT
    Q_PROPERTY(int label READ label NOTIFY labelChanged)

public:
    explicit LabelNode(int label)
        : m_label(label)
    {
    }
    int label() const { return m_label; }

Q_SIGNALS:
    void labelChanged();

private:
    int m_label;
};

class NoteNode : public LabelNode
{
    Q_OBJECT
    Q_PROPERTY(QString note MEMBER m_note)

public:
    using LabelNode::LabelNode;

private:
    QString m_note;
};

// label comes third here, so its property index is two higher than in LabelNode. An index looked
// up for one class does not fit the other.
class FlagNode : public Pl::TreeNode
{
    Q_OBJECT
    Q_PROPERTY(bool flag MEMBER m_flag)
    Q_PROPERTY(int weight MEMBER m_weight)
    Q_PROPERTY(int label MEMBER m_label)

public:
    explicit FlagNode(int label)
        : m_label(label)
    {
    }

private:
    bool m_flag = false;
    int m_weight = 0;
    int m_label;
};

// The tree of shape with nodes of makeNode(number), numbered in order of
// creation; each gets its number as display value too.
template<typename MakeNode>
void buildTree(Pl::TreeNode *parent, const QList<int> &fanOuts, qsizetype level, int *made,
               MakeNode makeNode)
{
    // Siblings are collected first and go into the parent in one insertNodes() call, before any of
    // them has children. The counter behind made is shared by the whole recursion, so numbers do
    // not repeat: fan-outs of 2 and 3 number the top nodes 0 and 1, the children of 0 as 2 to 4
    // and those of 1 as 5 to 7.
    QList<Pl::TreeNode *> nodes;
    for (int i = 0; i < fanOuts.at(level); ++i) {
        Pl::TreeNode *node = makeNode((*made)++);
        node->setParent(parent);
        // made has already moved on by one, so one less is the number that makeNode() was given.
        node->setDisplayData(*made - 1);
        nodes.append(node);
    }
    parent->insertNodes(nodes, -1);
    // The last entry of fanOuts makes the leaves and ends the recursion. The list needs at least
    // one entry, since at(level) is read before this test.
    if (level + 1 < fanOuts.size()) {
        for (Pl::TreeNode *node : std::as_const(nodes))
            buildTree(node, fanOuts, level + 1, made, makeNode);
    }
}

// Collects the column 0 index of every node with a stack instead of recursion. Siblings stay
// together, but the last one's children come first: for the tree numbered above the order is 0, 1,
// 5, 6, 7, 2, 3, 4. The indexes are not persistent, so no rows may be inserted, moved or removed
// while the list is in use.
QList<QModelIndex> everyIndex(const QAbstractItemModel *model)
{
    QList<QModelIndex> indexes;
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            indexes.append(model->index(row, 0, parent));
            pending.append(indexes.constLast());
        }
    }
    return indexes;
}

// Reads the label role of every node: a TreeModel of nodes from makeNode,
// against a QStandardItemModel of the same shape with the label stored.
template<typename MakeNode>
Workload readWorkload(const QString &name, const TreeShape &shape, MakeNode makeNode)
{
    Workload workload;
    workload.name = name;
    workload.size = shape.size();
    workload.unit = QStringLiteral("node");
    workload.units = double(shape.nodeCount());
    // Shape and node factory are captured by value because the lambda is run after this function
    // has returned. Every run builds a fresh tree.
    workload.run = [shape, makeNode](Kind kind) {
        std::unique_ptr<Contender> contender = Contender::make(kind);
        QAbstractItemModel *model = contender->model();
        // The cast is unchecked and relies on Contender handing out a Pl::TreeModel for
        // Kind::Tree.
        if (kind == Kind::Tree) {
            auto *tree = static_cast<Pl::TreeModel *>(model);
            tree->setRoles({QByteArrayLiteral("label")});
            int made = 0;
            buildTree(tree->rootNode(), shape.fanOuts, 0, &made, makeNode);
        } else {
            contender->build(shape.fanOuts, Contender::BuildStyle::Bulk);
            // Copies the display value into the label role, so that the item model answers the
            // role from a stored value. This happens before the clock starts.
            for (const QModelIndex &index : everyIndex(model))
                model->setData(index, index.data(Qt::DisplayRole), labelRole);
        }
        // The indexes are gathered up front, so the timed loop holds data() and the conversion to
        // int but no index() or rowCount() calls.
        const QList<QModelIndex> indexes = everyIndex(model);
        qint64 sum = 0;
        Stopwatch watch;
        watch.start();
        for (const QModelIndex &index : indexes)
            sum += model->data(index, labelRole).toInt();
        watch.stop();
        sink = sink + sum;
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

// A workload that only TreeModel runs, on QML tasks.
Workload taskWorkload(const QString &name, const QString &size, const QString &unit, int units)
{
    // Fills in the description and leaves run empty; the callers have to set it before they pass
    // the workload on.
    Workload workload;
    workload.name = name;
    workload.size = size;
    workload.unit = unit;
    workload.units = units;
    workload.treeOnly = true;
    return workload;
}

// Changes the done role of the visible rows one after the other, each change
// followed by a frame: through the task's property, or through setData() on
// a tree whose roles are stored.
Workload treeViewChangeWorkload(bool throughProperty, const Sizes &sizes)
{
    Workload workload = taskWorkload(
        throughProperty
            ? QStringLiteral("a task property changes under an expanded TreeView, until the next frame")
            : QStringLiteral("setData() of the same stored role under the TreeView, until the next frame"),
        QStringLiteral("%1 times, %2 tasks").arg(sizes.treeViewChanges).arg(countText(sizes.qmlTasks)),
        QStringLiteral("change"), sizes.treeViewChanges);
    workload.run = [throughProperty, sizes](Kind) {
        // Destruction runs in reverse order of declaration: the view goes before the model it
        // shows, and the model before the engine that made its nodes.
        QQmlEngine engine;
        std::unique_ptr<Pl::TreeModel> model(makeQmlTaskTree(engine, sizes.qmlTasks, throughProperty));
        Pl::TreeModel *tree = model.get();
        ExpandedTreeView view(tree, QByteArrayLiteral(
            "model.display + (model.done ? \" done \" : \" open \") + model.priority"));
        // Limits the changes to the first rows, at most 20. The value is a divisor below, so the
        // tree needs at least one task.
        const int visible = std::min(20, int(tree->rootNode()->childCount()));
        Stopwatch watch;
        watch.start();
        for (int change = 0; change < sizes.treeViewChanges; ++change) {
            Pl::TreeNode *task = tree->rootNode()->childNode(change % visible);
            // Division and remainder are taken from left to right, so the value changes once per
            // pass over the rows. With 20 rows, changes 0 to 19 write true, 20 to 39 false and 40
            // to 59 true again.
            const bool done = change / visible % 2 == 0;
            if (throughProperty)
                task->setProperty("done", done);
            else
                task->setData(done, labelRole);
            // The frame is rendered inside the timed span, so a change is charged with the updates
            // it causes in the view.
            view.renderFrame();
        }
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

Workload qmlTaskBuildWorkload(bool withProperties, const Sizes &sizes)
{
    Workload workload = taskWorkload(withProperties
                                         ? QStringLiteral("make QML tasks with two notifying role properties")
                                         : QStringLiteral("make QML nodes with the two roles stored"),
                                     QStringLiteral("%1 tasks").arg(countText(sizes.qmlTasks)),
                                     QStringLiteral("task"), sizes.qmlTasks);
    workload.run = [withProperties, sizes](Kind) {
        QQmlEngine engine;
        Stopwatch watch;
        // Starting here leaves the engine's set-up out, while compiling the small component inside
        // makeQmlTaskTree() is timed. The clock stops before the model is destroyed.
        watch.start();
        std::unique_ptr<Pl::TreeModel> model(makeQmlTaskTree(engine, sizes.qmlTasks, withProperties));
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

} // namespace

// Makes a model with count tasks from one compiled component and gives the model to the caller to
// delete. Both variants end with the same role values: task 5 is done and has priority 2, whether
// through properties or stored data.
Pl::TreeModel *makeQmlTaskTree(QQmlEngine &engine, int count, bool withProperties)
{
    QQmlComponent component(&engine);
    component.setData(withProperties
                          ? "import Pelorin.Models\nTreeNode { property bool done; property int priority }\n"
                          : "import Pelorin.Models\nTreeNode {}\n",
                      QUrl(QStringLiteral("qrc:/benchmark/task.qml")));
    auto *model = new Pl::TreeModel;
    model->setRoles({QByteArrayLiteral("done"), QByteArrayLiteral("priority")});
    QList<Pl::TreeNode *> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A static_cast keeps null as null, so the check below still catches a failed creation.
        // qFatal() then ends the program, as there is nothing to measure.
        auto *task = static_cast<Pl::TreeNode *>(component.create());
        if (!task)
            qFatal("task component: %s", qPrintable(component.errorString()));
        task->setParent(model);
        task->setDisplayData(i);
        // Property values are set before the nodes enter the model, so these changes happen while
        // the model does not yet hold the node. The stored variant writes its values after the
        // insertion, further down.
        if (withProperties) {
            task->setProperty("done", i % 2 == 1);
            task->setProperty("priority", i % 3);
        }
        tasks.append(task);
    }
    model->rootNode()->insertNodes(tasks, -1);
    if (!withProperties) {
        for (int i = 0; i < count; ++i) {
            tasks.at(i)->setData(i % 2 == 1, labelRole);
            tasks.at(i)->setData(i % 3, labelRole + 1);
        }
    }
    return model;
}

QList<Workload> rolePropertyReadWorkloads(const TreeShape &shape)
{
    return {
        readWorkload(QStringLiteral("data(), custom role from a declared C++ property "
                                    "(QStandardItemModel: stored)"),
                     shape, [](int label) -> Pl::TreeNode * { return new LabelNode(label); }),
        readWorkload(QStringLiteral("data(), custom role from properties of three node classes "
                                    "mixed (QStandardItemModel: stored)"),
                     shape, [](int label) -> Pl::TreeNode * {
                         // The class follows from the number, so neighbours differ: 3 makes a
                         // LabelNode, 4 a NoteNode and 5 a FlagNode. The lambda must name its
                         // return type, because the three branches yield different pointer types.
                         switch (label % 3) {
                         case 0: return new LabelNode(label);
                         case 1: return new NoteNode(label);
                         default: return new FlagNode(label);
                         }
                     }),
    };
}

// Each workload with properties stands next to its stored counterpart, first for building the
// tasks and then for changing them under a view, so the rows can be read in pairs.
QList<Workload> rolePropertyQmlWorkloads(const Sizes &sizes)
{
    return {
        qmlTaskBuildWorkload(true, sizes),
        qmlTaskBuildWorkload(false, sizes),
        treeViewChangeWorkload(true, sizes),
        treeViewChangeWorkload(false, sizes),
    };
}

#include "rolepropertyworkloads.moc"
