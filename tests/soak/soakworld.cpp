// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "soakworld.h"
#include "disposalrulewatch.h"
#include "rolechangelog.h"
#include "argumentpicker.h"
#include "choicesource.h"
#include "forestcheck.h"
#include "modelwatch.h"
#include "sloteditwatch.h"
#include "variantcompare.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qcoreapplication.h>
#include <QtCore/qcoreevent.h>
#include <QtCore/qloggingcategory.h>

#include <algorithm>
#include <climits>
#include <cstdio>

using Pl::TreeModel;
using Pl::TreeNode;

namespace {

using Setter = void (TreeNode::*)(const QVariant &);
// The order follows Qt's role numbers, DisplayRole 0 to WhatsThisRole 5, so a role indexes this
// table and roleProperties alike. Reordering one of them would write one role and record another.
const Setter roleSetters[] = {&TreeNode::setDisplayData,   &TreeNode::setDecorationData,
                              &TreeNode::setEditData,      &TreeNode::setToolTipData,
                              &TreeNode::setStatusTipData, &TreeNode::setWhatsThisData};
const char *const roleProperties[] = {"display",  "decoration", "edit",
                                      "toolTip",  "statusTip",  "whatsThis"};

QString joined(const QList<qsizetype> &numbers)
{
    QStringList parts;
    for (qsizetype number : numbers)
        parts.append(QString::number(number));
    return parts.join(QStringLiteral(", "));
}

QString answer(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The operations include requests the library refuses, each with a warning.
SoakWorld::SoakWorld(ChoiceSource &choices, const Limits &limits)
    : m_choices(choices)
    , m_limits(limits)
    , m_slotEdits(std::make_unique<SlotEditWatch>(choices, *this))
{
    // Filter rules hold for the whole process, and this call replaces the rules set by an earlier
    // one.
    QLoggingCategory::setFilterRules(QStringLiteral("pelorin.models.warning=false"));
}

SoakWorld::~SoakWorld()
{
    deleteEverything();
}

// Ids are positions in m_real. The answer is null for -1, for an id not handed out yet and for a
// node that has been destroyed.
TreeNode *SoakWorld::nodeOf(int id) const
{
    return (id >= 0 && id < m_real.size()) ? m_real.at(id) : nullptr;
}

QString SoakWorld::name(int id) const
{
    if (id < 0)
        return QStringLiteral("null");
    // A root is named after its model, which is found by search: the root of model 1 reads root1
    // even if its id is 7.
    if (m_reference.isRoot(id)) {
        for (size_t model = 0; model < m_models.size(); ++model) {
            if (m_reference.rootOf(int(model)) == id)
                return QStringLiteral("root%1").arg(model);
        }
    }
    return QStringLiteral("n%1").arg(id);
}

// Recursive: a node n3 that displays a and has two children reads n3"a"(n4 n5). An empty display
// text leaves the quotes out.
QString SoakWorld::describe(int node) const
{
    QStringList parts;
    for (int child : m_reference.children(node)) {
        QString part = name(child);
        const QString display = m_reference.data(child, Qt::DisplayRole).toString();
        if (!display.isEmpty())
            part += QLatin1Char('"') + display + QLatin1Char('"');
        if (m_reference.childCount(child) > 0)
            part += QLatin1Char('(') + describe(child) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// The expected forest: each model's rows, then every detached tree.
QString SoakWorld::describeForest() const
{
    QStringList lines;
    for (size_t model = 0; model < m_models.size(); ++model) {
        if (m_models.at(model).model)
            lines.append(QStringLiteral("model%1: %2").arg(model).arg(describe(m_reference.rootOf(int(model)))));
    }
    QStringList detached;
    for (int id : m_alive) {
        if (!m_reference.isRoot(id) && m_reference.parent(id) < 0) {
            detached.append(m_reference.childCount(id) > 0
                                ? QStringLiteral("%1(%2)").arg(name(id), describe(id))
                                : name(id));
        }
    }
    lines.append(QStringLiteral("detached: ") + detached.join(QLatin1Char(' ')));
    return lines.join(QStringLiteral("\n        "));
}

// Operations log themselves before they call the library, so a crash leaves the culprit as the
// last entry. Results are appended to that entry afterwards; the trace line, printed here, does
// not show them.
void SoakWorld::log(const QString &operation)
{
    m_log.append(operation);
    if (m_trace)
        std::fprintf(stderr, "%6lld  %s\n", qlonglong(m_log.size()), qPrintable(operation));
}

void SoakWorld::expect(bool condition, const QString &problem)
{
    // The first problem is kept, since later ones may just follow from it. A non-empty m_failure
    // is what stops the run.
    if (!condition && m_failure.isEmpty())
        m_failure = problem;
}

void SoakWorld::registerNode(int id, TreeNode *node)
{
    // The id is used as the index of the node, so each id handed out by the reference must be
    // registered before the next one is.
    Q_ASSERT(id == m_real.size());
    m_real.append(node);
    m_ids.insert(node, id);
    m_alive.append(id);
    m_roleSignals.watch(node, id);
    // When destroyed() is emitted the TreeNode part is already gone, so node serves merely as a
    // key. The entry has to go, because a later node may get the same address and would be taken
    // for an old one.
    QObject::connect(node, &QObject::destroyed, &m_context, [this, id, node] {
        m_real[id] = nullptr;
        m_ids.remove(node);
    });
}

// Registers the nodes that a node operation made itself, found at their rows.
void SoakWorld::registerMadeChildren(int parent, qsizetype row, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        // The new node counts as owned by parent, but the reference does not place it among the
        // children yet; opInsertRows() does that once every node is registered.
        const int id = m_reference.addNode(parent);
        TreeNode *made = real(parent)->childNode(row + i);
        if (!made || m_ids.contains(made)) {
            expect(false, QStringLiteral("no new node at row %1 of %2").arg(row + i).arg(name(parent)));
            return;
        }
        registerNode(id, made);
        m_log.last() += QStringLiteral(" n%1").arg(id);
    }
}

// -- arguments --------------------------------------------------------------

int SoakWorld::pickNode()
{
    return ArgumentPicker::anyNode(m_choices, m_alive);
}

// Mostly a node of a model's tree (its root node included), where edits
// reach the model, its proxies and its watchers; otherwise any live node.
int SoakWorld::pickSubject()
{
    // In one case out of five, or with no live model, any live node will do. In a model, the root
    // is taken 5 times in 100 and also when the model has no rows.
    const int model = m_choices.chance(80) ? pickLiveModel() : -1;
    if (model < 0)
        return pickNode();
    const int node = m_choices.chance(5) ? -1 : pickNodeIn(model);
    return node >= 0 ? node : m_reference.rootOf(model);
}

// For the operations that move and take out rows: mostly the parent of a
// node of a model's tree, so the list has rows to edit, and a list picked in
// proportion to its length, so that most edits take small subtrees and the
// trees keep growing. Lists of three rows or more are preferred: in shorter
// ones most moves leave the order as it is.
int SoakWorld::pickParentSubject()
{
    const int model = m_choices.chance(80) ? pickLiveModel() : -1;
    if (model < 0)
        return pickNode();
    int parent = m_reference.rootOf(model);
    // After three tries the last parent found is used, however short its list. A model without
    // rows leaves the loop at once and yields its root.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int node = pickNodeIn(model);
        if (node < 0)
            break;
        parent = m_reference.parent(node);
        if (m_reference.childCount(parent) >= 3)
            break;
    }
    return parent;
}

// Mostly a node of the subject's own model, so that moves across parents
// within one model are common; otherwise what pickArgument() offers.
int SoakWorld::pickDestination(int subject)
{
    const int model = m_reference.modelOf(subject);
    // A subject outside every model has no neighbours to offer, so it goes to pickArgument()
    // without a draw.
    if (model < 0 || !m_choices.chance(80))
        return pickArgument(subject);
    const int node = m_choices.chance(15) ? -1 : pickNodeIn(model);
    return node >= 0 ? node : m_reference.rootOf(model);
}

// Takes nodes at any depth of a detached tree, unlike pickInsertable(), which offers the tops
// alone. Answers -1 when there is none.
int SoakWorld::pickDetached()
{
    QList<int> candidates;
    for (int id : std::as_const(m_alive)) {
        if (!m_reference.isRoot(id) && m_reference.modelOf(id) < 0)
            candidates.append(id);
    }
    return candidates.isEmpty() ? -1 : candidates.at(m_choices.below(quint32(candidates.size())));
}

// A node to insert: mostly the top of a detached tree, which any node but
// one of that tree takes; otherwise what pickArgument() offers.
int SoakWorld::pickInsertable(int subject)
{
    if (!m_choices.chance(60))
        return pickArgument(subject);
    QList<int> free;
    for (int id : std::as_const(m_alive)) {
        if (m_reference.parent(id) < 0 && !m_reference.isRoot(id))
            free.append(id);
    }
    return free.isEmpty() ? pickArgument(subject) : free.at(m_choices.below(quint32(free.size())));
}

// Leaves the roots out because a root node goes with its model and must not be deleted by
// opDeleteNode() on its own.
int SoakWorld::pickNonRoot()
{
    QList<int> candidates;
    for (int id : std::as_const(m_alive)) {
        if (!m_reference.isRoot(id))
            candidates.append(id);
    }
    return candidates.isEmpty() ? -1 : candidates.at(m_choices.below(quint32(candidates.size())));
}

int SoakWorld::pickArgument(int subject)
{
    return ArgumentPicker::argumentFor(m_choices, m_reference, m_alive, subject,
                                       ArgumentPicker::AncestorsAndDescendants);
}

// Answers a position in m_models. Slots of deleted models stay there with a null model, so a
// model's number does not change; hence the search for live ones.
int SoakWorld::pickLiveModel()
{
    QList<int> live;
    for (size_t model = 0; model < m_models.size(); ++model) {
        if (m_models.at(model).model)
            live.append(int(model));
    }
    return live.isEmpty() ? -1 : live.at(m_choices.below(quint32(live.size())));
}

// Answers -1 when the model has no node besides its root.
int SoakWorld::pickNodeIn(int model)
{
    QList<int> candidates;
    for (int id : std::as_const(m_alive)) {
        if (!m_reference.isRoot(id) && m_reference.modelOf(id) == model)
            candidates.append(id);
    }
    return candidates.isEmpty() ? -1 : candidates.at(m_choices.below(quint32(candidates.size())));
}

// Of 100 draws about 82 are existing rows, 4 are -1, 5 are the end, 5 are -2 or up to three past
// the end, and 4 are extremes. For a list of 5 rows the first group is 0 to 4; for an empty list
// it is 0, which is already the end.
qsizetype SoakWorld::pickIndex(qsizetype size)
{
    // Values at and just past the limits of int, and far beyond them, show whether a qsizetype is
    // narrowed on its way.
    static const qsizetype extremes[] = {-(qsizetype(1) << 40), qsizetype(1) << 40, INT_MAX,
                                         INT_MIN, qsizetype(INT_MAX) + 1};
    const quint32 kind = m_choices.below(100);
    if (kind < 82)
        return m_choices.between(0, qMax<qsizetype>(size - 1, 0));
    if (kind < 86)
        return -1;
    if (kind < 91)
        return size;
    if (kind < 96)
        return m_choices.chance(50) ? -2 : m_choices.between(size + 1, size + 3);
    return extremes[m_choices.below(5)];
}

// About 80 draws in 100 lie between 1 and available, the rest are 0, small negatives, one too many
// or far too many. With nothing available the first group yields 1, a request for more than there
// is.
qsizetype SoakWorld::pickCount(qsizetype available)
{
    const quint32 kind = m_choices.below(100);
    if (kind < 80)
        return m_choices.between(1, qMax<qsizetype>(available, 1));
    if (kind < 84)
        return 0;
    if (kind < 89)
        return -1;
    if (kind < 93)
        return available + 1;
    if (kind < 96)
        return m_choices.between(-3, -2);
    return m_choices.chance(50) ? INT_MAX : qsizetype(1) << 40;
}

// The size of a block to move: one node or a few most of the time.
qsizetype SoakWorld::pickBlock(qsizetype available)
{
    const quint32 kind = m_choices.below(100);
    if (kind < 35)
        return 1;
    // Five at most, fewer if the list is shorter, and at least 1: with 3 available the range is 1
    // to 3, with none it is 1.
    if (kind < 75)
        return m_choices.between(1, qBound(qsizetype(1), available, qsizetype(5)));
    return pickCount(available);
}

// The model's functions take int, so the row is clamped rather than cast: 2^40 becomes INT_MAX,
// where a cast would turn it into an ordinary 0.
int SoakWorld::pickModelRow(int size)
{
    const qsizetype row = pickIndex(size);
    return int(qBound(qsizetype(INT_MIN), row, qsizetype(INT_MAX)));
}

int SoakWorld::pickModelCount(int available)
{
    const qsizetype count = pickCount(available);
    return int(qBound(qsizetype(INT_MIN), count, qsizetype(INT_MAX)));
}

// A small set, so that writes often repeat the stored value. Several differ in type rather than in
// content, such as 1, 1.0 and true, or the text a as string and as bytes, which puts the
// comparison of old and new values to work.
QVariant SoakWorld::pickValue(int subject)
{
    switch (m_choices.below(13)) {
    case 0: return {};
    case 1: return 0;
    case 2: return 1;
    case 3: return 1.0;
    case 4: return 2;
    case 5: return QStringLiteral("a");
    case 6: return QStringLiteral("b");
    case 7: return QStringLiteral("ab");
    case 8: return QStringLiteral("ba");
    case 9: return QString();
    case 10: return true;
    case 11: return QByteArray("a");
    default: return QStringLiteral("n%1").arg(subject);
    }
}

int SoakWorld::pickRole()
{
    // Repeating 0 gives the display role three draws in thirteen. Qt::UserRole is 256, so the last
    // three are the first custom roles.
    static const int roles[] = {-1, 0, 0, 0, 1, 2, 3, 4, 5, 10, 256, 257, 258};
    return roles[m_choices.below(13)];
}

// The index of a node in model, found by walking down from the top through
// the model's index().
QModelIndex SoakWorld::indexFor(int model, int node) const
{
    // The node must stand in this live model, or the climb would not end at its root. For row 2
    // below row 0 of the top level, rows is {0, 2}, and the walk asks for index(0) and then
    // index(2) under it. A root yields the invalid index.
    QList<int> rows;
    for (int up = node; !m_reference.isRoot(up); up = m_reference.parent(up))
        rows.prepend(m_reference.row(up));
    TreeModel *treeModel = m_models.at(model).model;
    QModelIndex index;
    for (int row : std::as_const(rows))
        index = treeModel->index(row, 0, index);
    return index;
}

// A parent index for the model's row operations: mostly a node of that model
// (found through index() or through modelIndex()), sometimes the invalid
// index, sometimes an index of another model, which designates no node there.
// With withRows, mostly the parent of a node, so that it has rows to edit.
QModelIndex SoakWorld::pickParentIndex(int model, int *node, bool withRows)
{
    // node stays -1 whenever the index designates no node of model; the callers take that as the
    // sign that the request must be refused.
    const quint32 kind = m_choices.below(100);
    *node = -1;
    if (kind < 6)
        return {};
    // The other model is drawn among the live ones, so it can turn out to be model itself; the
    // index is then an ordinary one.
    const int owner = kind < 11 ? pickLiveModel() : model;
    int picked = pickNodeIn(owner);
    if (picked < 0)
        return {};
    // The step up stops short of the root, which has no index of its own.
    if (withRows && !m_reference.isRoot(m_reference.parent(picked)) && m_choices.chance(80))
        picked = m_reference.parent(picked);
    // A node of another model is not reported: for the model under test it does not exist.
    if (owner == model)
        *node = picked;
    return m_choices.chance(50) ? indexFor(owner, picked) : real(picked)->modelIndex();
}

int SoakWorld::pickList(QQmlListProperty<TreeNode> *list, QString *label)
{
    // Both kinds of list edit children of one reference node, so the callers need just the id
    // answered: the root for rootNodes, the node itself for childNodes.
    const int model = m_choices.chance(15) ? pickLiveModel() : -1;
    if (model >= 0) {
        *list = m_models.at(model).model->property("rootNodes").value<QQmlListProperty<TreeNode>>();
        *label = QStringLiteral("model%1.rootNodes").arg(model);
        return m_reference.rootOf(model);
    }
    const int node = pickSubject();
    *list = real(node)->property("childNodes").value<QQmlListProperty<TreeNode>>();
    *label = name(node) + QStringLiteral(".childNodes");
    return node;
}

// -- node operations ----------------------------------------------------------

void SoakWorld::insertNode(int subject, int node, qsizetype index)
{
    // Nothing is compared here. The library and the reference get the same request, legal or not,
    // and verify() finds any difference after the operation.
    log(QStringLiteral("%1.insertNode(%2, %3)").arg(name(subject), name(node)).arg(index));
    real(subject)->insertNode(real(node), index);
    m_reference.insert(subject, {node}, index);
}

void SoakWorld::opInsertNode()
{
    const int subject = pickSubject();
    const int node = pickInsertable(subject);
    insertNode(subject, node, pickIndex(m_reference.childCount(subject)));
}

void SoakWorld::opInsertNodeList()
{
    const int subject = pickSubject();
    QList<int> nodes;
    // Up to four nodes, drawn independently, so the list can be empty or hold nulls. One list in
    // ten that is not empty also repeats its first node at the end.
    const int size = int(m_choices.below(5));
    for (int i = 0; i < size; ++i)
        nodes.append(pickInsertable(subject));
    if (!nodes.isEmpty() && m_choices.chance(10))
        nodes.append(nodes.first());
    const qsizetype index = pickIndex(m_reference.childCount(subject));
    QStringList names;
    QList<TreeNode *> pointers;
    for (int node : std::as_const(nodes)) {
        names.append(name(node));
        pointers.append(real(node));
    }
    log(QStringLiteral("%1.insertNodes({%2}, %3)").arg(name(subject), names.join(QStringLiteral(", "))).arg(index));
    real(subject)->insertNodes(pointers, index);
    m_reference.insert(subject, nodes, index);
}

void SoakWorld::opInsertNewNodes()
{
    const int subject = pickSubject();
    const qsizetype size = m_reference.childCount(subject);
    const qsizetype index = pickIndex(size);
    // For 0 and -1 the library must answer an empty list.
    const qsizetype count = m_choices.between(-1, 3);
    log(QStringLiteral("%1.insertNodes(%2, %3) ->").arg(name(subject)).arg(index).arg(count));
    const QList<TreeNode *> made = real(subject)->insertNodes(index, count);
    expect(made.size() == qMax<qsizetype>(count, 0),
           QStringLiteral("insertNodes() made %1 nodes, expected %2").arg(made.size()).arg(qMax<qsizetype>(count, 0)));
    QList<int> ids;
    for (TreeNode *node : made) {
        // m_ids holds the nodes alive now, so a hit means that the answer is not a new node.
        if (m_ids.contains(node)) {
            expect(false, QStringLiteral("insertNodes() answered a node that existed before"));
            return;
        }
        // addNode() and registerNode() must alternate: adding all ids first would break the match
        // between id and position in m_real.
        ids.append(m_reference.addNode(subject));
        registerNode(ids.last(), node);
        m_log.last() += QStringLiteral(" n%1").arg(ids.last());
    }
    if (!ids.isEmpty())
        m_reference.insert(subject, ids, index);
}

void SoakWorld::opRemoveNode()
{
    const int subject = pickParentSubject();
    const qsizetype size = m_reference.childCount(subject);
    // A real child is chosen six times in ten. The other arguments need not be children, and the
    // reference says what the answer should be for them.
    const int node = (size > 0 && m_choices.chance(60))
        ? m_reference.childAt(subject, m_choices.below(quint32(size)))
        : pickArgument(subject);
    log(QStringLiteral("%1.removeNode(%2)").arg(name(subject), name(node)));
    const qsizetype row = real(subject)->removeNode(real(node));
    const qsizetype expected = m_reference.removeNode(subject, node);
    m_log.last() += QStringLiteral(" -> %1").arg(row);
    expect(row == expected, QStringLiteral("removeNode() answered %1, expected %2").arg(row).arg(expected));
}

void SoakWorld::opRemoveNodes()
{
    const int subject = pickParentSubject();
    const qsizetype size = m_reference.childCount(subject);
    const qsizetype index = pickIndex(size);
    // The bound keeps the rows left from going negative or past the size: of 4 rows, index 1
    // leaves 3 and index 6 leaves 0. The range 1 to 3 may run past the end.
    const qsizetype count = m_choices.chance(60) ? m_choices.between(1, 3)
                                                 : pickCount(size - qBound<qsizetype>(0, index, size));
    log(QStringLiteral("%1.removeNodes(%2)").arg(name(subject), joined({index, count})));
    real(subject)->removeNodes(index, count);
    // The reference does this in two steps: the rows leave the list, then dispose() settles what
    // becomes of the nodes.
    m_reference.dispose(m_reference.takeOut(subject, index, count));
}

void SoakWorld::opClear()
{
    const int subject = pickSubject();
    log(QStringLiteral("%1.clear()").arg(name(subject)));
    real(subject)->clear();
    // A count of -1 takes every row. Unlike opRemoveNodes(), the nodes taken out are not disposed
    // of here.
    m_reference.takeOut(subject, 0, -1);
}

void SoakWorld::opMoveNode()
{
    const int subject = pickParentSubject();
    const qsizetype size = m_reference.childCount(subject);
    const qsizetype from = pickIndex(size);
    const qsizetype count = pickBlock(size - qBound<qsizetype>(0, from, size));
    qsizetype to = pickIndex(size);
    // Mostly a row outside the block and its end, where the order changes.
    const qsizetype outside = size - count - 1;
    // With 6 rows and 2 of them moved from row 1, outside is 3 and to is drawn from 0 to 2. 0
    // stays, 1 and 2 become 4 and 5, so rows 1 to 3, which would leave the order alone, are passed
    // over. Negative or oversized arguments keep their first draw.
    if (from >= 0 && from < size && count > 0 && outside > 0 && m_choices.chance(60)) {
        to = m_choices.between(0, outside - 1);
        if (to >= from)
            to += count + 1;
    }
    log(QStringLiteral("%1.moveNode(%2)").arg(name(subject), joined({from, to, count})));
    const bool moved = real(subject)->moveNode(from, to, count);
    const bool expected = m_reference.move(subject, from, count, subject, to);
    m_log.last() += QStringLiteral(" -> ") + answer(moved);
    expect(moved == expected, QStringLiteral("moveNode() answered %1").arg(answer(moved)));
}

void SoakWorld::opMoveNodes()
{
    const int subject = pickParentSubject();
    const qsizetype size = m_reference.childCount(subject);
    const qsizetype from = pickIndex(size);
    const qsizetype count = pickBlock(size - qBound<qsizetype>(0, from, size));
    const int destination = pickDestination(subject);
    // Without a destination there is no list to measure, so a length of 2 is assumed to draw the
    // row.
    const qsizetype to = pickIndex(destination >= 0 ? m_reference.childCount(destination) : 2);
    log(QStringLiteral("%1.moveNodes(%2, %3, %4, %5)")
            .arg(name(subject)).arg(from).arg(count).arg(name(destination)).arg(to));
    // Set before the call, because slots that edit the tree do so while the call is running.
    m_slotEdits->setDestination(destination);
    const bool moved = real(subject)->moveNodes(from, count, real(destination), to);
    const bool expected = m_reference.move(subject, from, count, destination, to);
    m_log.last() += QStringLiteral(" -> ") + answer(moved);
    expect(moved == expected, QStringLiteral("moveNodes() answered %1").arg(answer(moved)));
}

void SoakWorld::opSetParentNode()
{
    const int subject = pickSubject();
    const int parent = pickDestination(subject);
    log(QStringLiteral("%1.setParentNode(%2)").arg(name(subject), name(parent)));
    m_slotEdits->setDestination(parent);
    real(subject)->setParentNode(real(parent));
    // setParentNode() answers nothing, so its effect is judged by verify() alone.
    m_reference.reparent(subject, parent);
}

void SoakWorld::opSetData()
{
    const int subject = pickSubject();
    int role = pickRole();
    // Swapped after the draw, so a run without decorations takes the same number of choices here
    // as one with them.
    if (role == Qt::DecorationRole && !m_limits.decorations)
        role = Qt::DisplayRole;
    const QVariant value = pickValue(subject);
    log(QStringLiteral("%1.setData(%2, %3)").arg(name(subject), describeValue(value)).arg(role));
    // On a node each role is accepted, also -1 and a value already stored. The model's setData()
    // differs: it refuses an index that is not its own.
    expect(real(subject)->setData(value, role), QStringLiteral("setData() answered false"));
    m_reference.setData(subject, role, value);
}

void SoakWorld::opNamedSetter()
{
    const int subject = pickSubject();
    int role = int(m_choices.below(6));
    if (role == Qt::DecorationRole && !m_limits.decorations)
        role = Qt::DisplayRole;
    const QVariant value = pickValue(subject);
    // role picks the property name here and the setter below, both from tables in the same order.
    log(QStringLiteral("%1.set%2Data(%3)").arg(name(subject), QLatin1String(roleProperties[role]), describeValue(value)));
    (real(subject)->*roleSetters[role])(value);
    m_reference.setData(subject, role, value);
}

// Property writes as QML makes them: the six role properties, and a dynamic
// property that custom roles can name.
void SoakWorld::opPropertyWrite()
{
    const int subject = pickSubject();
    // 0 to 5 are the declared role properties; 6 stands for the dynamic property tag, which the
    // reference keeps by name and not by role.
    int which = int(m_choices.below(7));
    if (which == Qt::DecorationRole && !m_limits.decorations)
        which = Qt::DisplayRole;
    const QVariant value = pickValue(subject);
    const char *property = which < 6 ? roleProperties[which] : "tag";
    log(QStringLiteral("%1.setProperty(\"%2\", %3)").arg(name(subject), QLatin1String(property), describeValue(value)));
    real(subject)->setProperty(property, value);
    if (which < 6)
        m_reference.setData(subject, which, value);
    else
        m_reference.setProperty(subject, property, value);
}

// objectName is a declared property with a change signal, which custom roles
// can name: its model announces the change of each such role that stores no
// value, once, and no other model hears of it.
void SoakWorld::opRenameNode()
{
    const int subject = pickNode();
    const QString objectName = QStringLiteral("o%1").arg(m_choices.below(3));
    log(QStringLiteral("%1.setObjectName(\"%2\")").arg(name(subject), objectName));
    // Read before the write: setting the same name again emits no change signal, so nothing may be
    // announced. With three names to draw from this happens often.
    const bool changes = real(subject)->objectName() != objectName;
    // Listens to each live model and not just the node's own, so an announcement by the wrong
    // model is caught as well.
    RoleChangeLog heard(*this);
    for (size_t model = 0; model < m_models.size(); ++model) {
        if (m_models[model].model)
            heard.listen(m_models[model].model, int(model));
    }
    real(subject)->setObjectName(objectName);
    // Worked out before the reference takes the new name, while it still describes the node as it
    // was.
    const QStringList expected =
        changes ? RoleChangeLog::expected(m_reference, subject, "objectName") : QStringList();
    m_reference.setProperty(subject, "objectName", objectName);
    const QStringList announced = heard.take();
    expect(announced == expected, QStringLiteral("setObjectName() announced [%1], not [%2]")
                                      .arg(announced.join(QStringLiteral("; ")), expected.join(QStringLiteral("; "))));
}

// -- the model's interface ------------------------------------------------------

void SoakWorld::opModelSetData()
{
    const int model = pickLiveModel();
    int node = -1;
    const QModelIndex index = pickParentIndex(model, &node);
    int role = pickRole();
    if (role == Qt::DecorationRole && !m_limits.decorations)
        role = Qt::DisplayRole;
    const QVariant value = pickValue(node);
    log(QStringLiteral("model%1.setData(index of %2, %3, %4)").arg(model).arg(name(node), describeValue(value)).arg(role));
    const bool stored = m_models.at(model).model->setData(index, value, role);
    m_log.last() += QStringLiteral(" -> ") + answer(stored);
    // The answer must be true exactly when the index designates a node of this model, whatever the
    // role and value.
    expect(stored == (node >= 0), QStringLiteral("setData() answered %1").arg(answer(stored)));
    if (node >= 0)
        m_reference.setData(node, role, value);
}

void SoakWorld::opInsertRows()
{
    const int model = pickLiveModel();
    int parent = -1;
    const QModelIndex index = pickParentIndex(model, &parent);
    const int size = parent >= 0 ? int(m_reference.childCount(parent)) : 0;
    const int row = pickModelRow(size);
    const int count = int(m_choices.between(-1, 3));
    log(QStringLiteral("model%1.insertRows(%2, %3, index of %4)").arg(model).arg(row).arg(count).arg(name(parent)));
    const bool inserted = m_models.at(model).model->insertRows(row, count, index);
    m_log.last() += QStringLiteral(" -> ") + answer(inserted);
    const bool expected = parent >= 0 && count >= 1;
    expect(inserted == expected, QStringLiteral("insertRows() answered %1").arg(answer(inserted)));
    // A refusal that was expected ends here, and so does a wrong one, which expect() has noted
    // already.
    if (!expected || !inserted)
        return;
    // A row outside the list appends: with 4 rows, row -1 or 9 puts the new nodes at row 4
    // onwards, which is where they are looked for.
    const int at = (row >= 0 && row < size) ? row : size;
    registerMadeChildren(parent, at, count);
    if (!m_failure.isEmpty())
        return;
    QList<int> made;
    // The new nodes are the last ids handed out: with 20 nodes known and a count of 3 they are 17,
    // 18 and 19.
    for (int i = 0; i < count; ++i)
        made.append(m_reference.nodeCount() - count + i);
    // The reference gets the row as requested, not the corrected one, and has to settle an
    // outlying row by itself.
    m_reference.insert(parent, made, row);
}

void SoakWorld::opRemoveRows()
{
    const int model = pickLiveModel();
    int parent = -1;
    const QModelIndex index = pickParentIndex(model, &parent, true);
    const int size = parent >= 0 ? int(m_reference.childCount(parent)) : 0;
    const int row = pickModelRow(size);
    const int count = pickModelCount(size - qBound(0, row, size));
    log(QStringLiteral("model%1.removeRows(%2, %3, index of %4)").arg(model).arg(row).arg(count).arg(name(parent)));
    const bool removed = m_models.at(model).model->removeRows(row, count, index);
    m_log.last() += QStringLiteral(" -> ") + answer(removed);
    QList<int> taken;
    if (parent >= 0)
        taken = m_reference.takeOut(parent, row, count);
    m_reference.dispose(taken);
    // True is due exactly when the reference took something out. Without a parent node taken stays
    // empty, so the model must refuse.
    expect(removed == !taken.isEmpty(), QStringLiteral("removeRows() answered %1").arg(answer(removed)));
}

void SoakWorld::opMoveRows()
{
    const int model = pickLiveModel();
    int source = -1;
    int destination = -1;
    const QModelIndex sourceIndex = pickParentIndex(model, &source, true);
    const QModelIndex destinationIndex = pickParentIndex(model, &destination);
    const int size = source >= 0 ? int(m_reference.childCount(source)) : 0;
    const int row = pickModelRow(size);
    const int count = int(pickBlock(size - qBound(0, row, size)));
    const int child = pickModelRow(destination >= 0 ? int(m_reference.childCount(destination)) : 0);
    log(QStringLiteral("model%1.moveRows(index of %2, %3, %4, index of %5, %6)")
            .arg(model).arg(name(source)).arg(row).arg(count).arg(name(destination)).arg(child));
    const bool moved = m_models.at(model).model->moveRows(sourceIndex, row, count, destinationIndex, child);
    m_log.last() += QStringLiteral(" -> ") + answer(moved);
    // The short circuit matters: if either index designates no node here, the reference must not
    // be asked to move anything.
    const bool expected = source >= 0 && destination >= 0
        && m_reference.move(source, row, count, destination, child);
    expect(moved == expected, QStringLiteral("moveRows() answered %1").arg(answer(moved)));
}

void SoakWorld::opSetRoles()
{
    // Names are drawn independently, so a list can hold the same name twice or an empty name; tag
    // is listed twice to come up more often.
    static const QByteArrayList names = {"display", "childCount", "tag",        "edit",
                                         "missing", "",           "objectName", "tag"};
    const int model = pickLiveModel();
    QByteArrayList roles;
    const int size = int(m_choices.below(5));
    for (int i = 0; i < size; ++i)
        roles.append(names.at(m_choices.below(quint32(names.size()))));
    log(QStringLiteral("model%1.setRoles({%2})").arg(model).arg(QString::fromLatin1(roles.join(", "))));
    m_models.at(model).model->setRoles(roles);
    m_reference.setRoles(model, roles);
}

// -- the QML list callbacks --------------------------------------------------

void SoakWorld::opListAppend()
{
    QQmlListProperty<TreeNode> list;
    QString label;
    const int parent = pickList(&list, &label);
    const int node = pickArgument(parent);
    log(QStringLiteral("%1.append(%2)").arg(label, name(node)));
    // The function pointer in the list property is called directly, with the property as its
    // argument, as the QML engine does it.
    list.append(&list, real(node));
    m_reference.listAppend(parent, node);
}

void SoakWorld::opListRead()
{
    QQmlListProperty<TreeNode> list;
    QString label;
    const int parent = pickList(&list, &label);
    log(QStringLiteral("%1.count() and at()").arg(label));
    const qsizetype count = list.count(&list);
    expect(count == m_reference.childCount(parent), QStringLiteral("count() answered %1").arg(count));
    // Runs from one row before the list to one past it, so a list of 3 is read at -1, 0, 1, 2 and
    // 3. The comparison covers both outlying rows.
    for (qsizetype row = -1; row <= count; ++row) {
        expect(list.at(&list, row) == real(m_reference.childAt(parent, row)),
               QStringLiteral("at(%1) answered the wrong node").arg(row));
    }
}

void SoakWorld::opListClear()
{
    QQmlListProperty<TreeNode> list;
    QString label;
    const int parent = pickList(&list, &label);
    log(QStringLiteral("%1.clear()").arg(label));
    list.clear(&list);
    // As with clear(), the nodes leave the list without being disposed of.
    m_reference.takeOut(parent, 0, -1);
}

void SoakWorld::opListReplace()
{
    QQmlListProperty<TreeNode> list;
    QString label;
    const int parent = pickList(&list, &label);
    const qsizetype index = pickIndex(m_reference.childCount(parent));
    // One time in ten the node already standing at that row is put in its own place.
    const int node = m_choices.chance(10) ? m_reference.childAt(parent, index) : pickArgument(parent);
    log(QStringLiteral("%1.replace(%2, %3)").arg(label).arg(index).arg(name(node)));
    list.replace(&list, index, real(node));
    m_reference.listReplace(parent, index, node);
}

void SoakWorld::opListRemoveLast()
{
    QQmlListProperty<TreeNode> list;
    QString label;
    const int parent = pickList(&list, &label);
    log(QStringLiteral("%1.removeLast()").arg(label));
    list.removeLast(&list);
    // The reference still shows the list as it was before the call. On an empty list nothing is
    // expected to happen.
    const qsizetype count = m_reference.childCount(parent);
    if (count > 0)
        m_reference.dispose(m_reference.takeOut(parent, count - 1, 1));
}

// -- lifetimes ----------------------------------------------------------------

int SoakWorld::newNode(int owner, bool ownedByModel)
{
    // The QObject parent decides who deletes the node. Ownership by a model is entered in the
    // reference under the id passed, the model's root, which is how returnModel() finds such nodes
    // again.
    QObject *qobjectParent = real(owner);
    if (ownedByModel)
        qobjectParent = real(owner)->model();
    const int id = m_reference.addNode(owner);
    log(QStringLiteral("new n%1 owned by %2").arg(id).arg(ownedByModel ? QStringLiteral("the model of ") + name(owner) : name(owner)));
    registerNode(id, new TreeNode(qobjectParent));
    if (m_choices.chance(50)) {
        const QVariant value = pickValue(id);
        m_log.last() += QStringLiteral(", display ") + describeValue(value);
        real(id)->setDisplayData(value);
        m_reference.setData(id, Qt::DisplayRole, value);
    }
    return id;
}

void SoakWorld::opNewNode()
{
    // Out of 100: 35 nodes without an owner, 35 owned by any live node, 10 owned by a model and 20
    // detached trees.
    const quint32 kind = m_choices.below(100);
    if (kind < 35) {
        newNode(-1, false);
    } else if (kind < 70) {
        newNode(pickNode(), false);
    } else if (kind < 80) {
        newNode(m_reference.rootOf(pickLiveModel()), true);
    } else {
        newDetachedTree();
    }
}

// A detached tree of up to four nodes whose top a node in a model owns, the
// others owned by the top or by any node: a removal of the owner, or of a
// node that owns one of them, disposes of nodes that stand in the tree.
void SoakWorld::newDetachedTree()
{
    const int model = pickLiveModel();
    const int owner = model >= 0 ? pickNodeIn(model) : -1;
    // Without a row in the chosen model there is no suitable owner, and a single node is made
    // instead.
    if (owner < 0 || m_reference.isRoot(owner))
        return (void)newNode(pickNode(), false);
    const int top = newNode(owner, false);
    int parent = top;
    const int size = int(m_choices.below(4));
    for (int i = 0; i < size; ++i) {
        const int node = newNode(m_choices.chance(50) ? top : pickNode(), false);
        insertNode(parent, node, -1);
        // Going down to the new node half of the time yields both chains and flat lists.
        if (m_choices.chance(50))
            parent = node;
    }
}

// Mostly a node outside every model, which keeps the population in check
// while the models' trees grow.
void SoakWorld::opDeleteNode()
{
    // When nothing is detached, or in the other three draws of ten, any node but a root may be
    // deleted, also one standing in a model.
    int node = m_choices.chance(70) ? pickDetached() : -1;
    if (node < 0)
        node = pickNonRoot();
    log(QStringLiteral("delete %1").arg(name(node)));
    if (node < 0)
        return;
    // Deleting a node also destroys the nodes it owns as QObject children; their destroyed()
    // handlers clear m_real and m_ids before the reference follows.
    delete real(node);
    m_reference.destroy(node);
}

void SoakWorld::opDeferredDeletions()
{
    log(QStringLiteral("run deferred deletions"));
    // A deleteLater() waits for an event loop, so the soak delivers these events itself. The null
    // receiver includes each object of this thread with such an event pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_reference.runDeferredDeletions();
}

int SoakWorld::addModel()
{
    const bool derived = m_choices.chance(50);
    // The reference numbers models in the order they are added, and the slot is pushed to the end
    // of m_models, so both lists share one index.
    const int id = m_reference.addModel();
    log(QStringLiteral("new model%1%2").arg(id).arg(derived ? QStringLiteral(" (a derived class)") : QString()));
    ModelPool &pool = m_pool ? *m_pool : m_ownPool;
    m_models.push_back(pool.take(derived, id, m_reference.rootOf(id), *this, m_limits.clients));
    if (m_modelHook)
        m_modelHook(id, m_models.back().model);
    // The reference made the root's id in addModel(); it must be registered before any other node
    // gets one.
    registerNode(m_reference.rootOf(id), m_models.back().model->rootNode());
    m_slotEdits->watch(m_models.back().model);
    return id;
}

void SoakWorld::opNewModel()
{
    addModel();
}

void SoakWorld::deleteModel(int model)
{
    log(QStringLiteral("delete model%1").arg(model));
    ModelSlot &slot = m_models[size_t(model)];
    // Nodes followed by this watch are released in the reference first, since the watch gives up
    // following them.
    for (int node : slot.watch->trackedNodes())
        m_reference.unwatch(node);
    // Clients must let go while the model still exists.
    slot.watch->detachClients();
    // The slot is set to null before the destructor runs, so whatever that sets off already finds
    // the model gone.
    delete std::exchange(slot.model, nullptr);
    m_reference.destroyModel(model);
    (m_pool ? *m_pool : m_ownPool).giveWatch(std::move(slot.watch));
}

// Empties a model for the next soak: its rows are taken out, the nodes it
// owns deleted and its custom roles dropped. A model whose root node holds
// values is deleted instead; false when a check failed.
bool SoakWorld::returnModel(int model)
{
    // Needs m_pool; tearDown() checks it before calling.
    ModelSlot &slot = m_models[size_t(model)];
    const int root = m_reference.rootOf(model);
    log(QStringLiteral("model%1 goes back to the pool: clear it, drop its roles, delete the nodes it owns").arg(model));
    slot.model->rootNode()->clear();
    m_reference.takeOut(root, 0, -1);
    slot.model->setRoles({});
    m_reference.setRoles(model, {});
    for (int id = 0; id < m_reference.nodeCount(); ++id) {
        // The check for life is made anew for each id, because deleting one node may take others
        // with it.
        if (m_reference.isAlive(id) && m_reference.owner(id) == root) {
            delete real(id);
            m_reference.destroy(id);
        }
    }
    // The emptied model is checked before it leaves this world, so a fault shows up here and not
    // in the next soak.
    afterOperation();
    if (!m_failure.isEmpty())
        return false;
    // Nothing here takes values off a root node, so such a model cannot be handed on empty.
    // Deleting it counts as success, as the caller has nothing left to do.
    if (m_reference.hasValues(root)) {
        deleteModel(model);
        afterOperation();
        return true;
    }
    for (int node : slot.watch->trackedNodes())
        m_reference.unwatch(node);
    // The root lives on in the pool, so its destroyed() will not clear these entries. Left in
    // place, it would be counted by tearDown() as a node that outlived it.
    m_ids.remove(slot.model->rootNode());
    m_real[root] = nullptr;
    m_reference.destroyModel(model);
    m_pool->give(std::exchange(slot, ModelSlot()));
    return true;
}

void SoakWorld::opDeleteModel()
{
    deleteModel(pickLiveModel());
}

// -- the run ------------------------------------------------------------------

int SoakWorld::chooseOp()
{
    // Weights in the order of runOp()'s cases. Operations that empty a whole
    // list or a whole model are rare, so that trees grow to many rows and
    // several levels; a model lives for about a thousand operations.
    int weights[] = {140, 40, 40, 30, 30, 3, 80, 120, 60, 60, 30, 30, 30, 30, 25, 60, 5,
                     50, 15, 2, 30, 15, 60, 25, 30, 2, 1, 30};
    const int kindCount = int(sizeof(weights) / sizeof(*weights));
    // Guards the number of weights alone: a new operation also needs its case in runOp() and its
    // name in operationNames() at the same position.
    static_assert(sizeof(weights) / sizeof(*weights) == 28, "one weight per operation");

    const qsizetype population = m_alive.size();
    int liveModels = 0;
    for (const ModelSlot &slot : m_models)
        liveModels += slot.model ? 1 : 0;
    // Above the limit, the operations that make single nodes or rows are switched off, and taking
    // out, deleting and deferred deletions become more likely until the number falls again.
    if (population > m_limits.nodes) {
        weights[2] = weights[13] = weights[22] = 0;
        weights[4] = 80;
        weights[5] = 10;
        weights[23] = 100;
        weights[24] = 60;
    } else if (population < m_limits.nodes / 3) {
        weights[2] = 80;
        weights[22] = 150;
    }
    // While the models hold fewer than half of the nodes, rows are taken out
    // of them less often than they come in.
    if (attachedRows() < m_limits.nodes / 2) {
        // Comes after the changes above and so divides them too: 80 becomes 26. The division is of
        // integers, which turns the weight 2 of list clear into 0 for as long as the models are
        // thinly filled.
        for (int kind : {3, 4, 5, 14, 19, 20, 21, 23})
            weights[kind] /= 3;
    }
    if (liveModels >= m_limits.models)
        weights[25] = 0;
    // The last live model is kept, and populate() makes at least one. The operations rely on this:
    // many use pickLiveModel() as an index without checking for -1.
    if (liveModels <= 1)
        weights[26] = 0;

    int total = 0;
    for (int weight : weights)
        total += weight;
    int pick = int(m_choices.below(quint32(total)));
    int kind = 0;
    // Each weight is a stretch of the range: with the basic weights a pick of 150 passes the 140
    // of kind 0, leaves 10, and lands in the 40 of kind 1.
    for (; kind < kindCount - 1 && pick >= weights[kind]; ++kind)
        pick -= weights[kind];
    runOpUnderSlotEdits(kind);
    return kind;
}

int SoakWorld::destinationSlotEdits(int kind) const
{
    return m_slotEdits->destinationEdits(SlotEditWatch::DestinationEdit(kind));
}

const QList<const char *> &SoakWorld::operationNames()
{
    // Indexed by the kinds of runOp(), in the same order as the weights in chooseOp().
    static const QList<const char *> names = {
        "insertNode",      "insertNodes(list)", "insertNodes(new)", "removeNode",   "removeNodes",
        "clear",           "moveNode",          "moveNodes",        "setParentNode", "setData",
        "named setter",    "property write",    "model setData",    "insertRows",   "removeRows",
        "moveRows",        "setRoles",          "list append",      "list read",    "list clear",
        "list replace",    "list removeLast",   "new node",         "delete node",  "deferred deletions",
        "new model",       "delete model",      "rename node"};
    return names;
}

// The operations that are one edit of the tree, made of existing nodes: the
// slots' edits then follow the operation's own effect on the reference.
void SoakWorld::runOpUnderSlotEdits(int kind)
{
    // The kinds that make nodes, such as 2 and 13, are absent, as are those that empty a whole
    // list.
    static const QList<int> singleEdits = {0, 1, 3, 4, 6, 7, 8, 9, 10, 12, 14, 15};
    m_slotEdits->setArmed(singleEdits.contains(kind));
    runOp(kind);
    m_slotEdits->setArmed(false);
    // Done after runOp(), when the reference has the operation itself. What the slots did joins
    // the operation's log entry, so the count of operations stays right.
    const QString slotEdits = m_slotEdits->replay(m_reference);
    if (!slotEdits.isEmpty() && !m_log.isEmpty())
        m_log.last() += slotEdits;
}

void SoakWorld::runOp(int kind)
{
    // The numbers are used in other places too: the weights and their adjustments, the names,
    // singleEdits and the list read in step(). A case put in between has to shift them all.
    switch (kind) {
    case 0: return opInsertNode();
    case 1: return opInsertNodeList();
    case 2: return opInsertNewNodes();
    case 3: return opRemoveNode();
    case 4: return opRemoveNodes();
    case 5: return opClear();
    case 6: return opMoveNode();
    case 7: return opMoveNodes();
    case 8: return opSetParentNode();
    case 9: return opSetData();
    case 10: return opNamedSetter();
    case 11: return opPropertyWrite();
    case 12: return opModelSetData();
    case 13: return opInsertRows();
    case 14: return opRemoveRows();
    case 15: return opMoveRows();
    case 16: return opSetRoles();
    case 17: return opListAppend();
    case 18: return opListRead();
    case 19: return opListClear();
    case 20: return opListReplace();
    case 21: return opListRemoveLast();
    case 22: return opNewNode();
    case 23: return opDeleteNode();
    case 24: return opDeferredDeletions();
    case 25: return opNewModel();
    case 26: return opDeleteModel();
    default: return opRenameNode();
    }
}

bool SoakWorld::populate()
{
    const int models = 1 + int(m_choices.below(quint32(m_limits.models)));
    for (int i = 0; i < models; ++i) {
        addModel();
        afterOperation();
    }
    // A negative setting stands for half of the node limit.
    const int initialNodes = m_limits.initialNodes >= 0 ? m_limits.initialNodes : m_limits.nodes / 2;
    for (int i = 0; i < initialNodes && m_failure.isEmpty(); ++i) {
        // Half of the nodes have no owner. Each is checked once when made and again after its
        // insertion, which may be refused.
        const int node = newNode(m_choices.chance(50) ? -1 : pickNode(), false);
        afterOperation();
        const int parent = pickSubject();
        insertNode(parent, node, pickIndex(m_reference.childCount(parent)));
        afterOperation();
    }
    return m_failure.isEmpty();
}

bool SoakWorld::step()
{
    if (!m_failure.isEmpty())
        return false;
    // Taken before the operation: if the reference's count of changes is the same afterwards, the
    // operation was refused or had nothing to do.
    const quint64 changes = m_reference.changes();
    // Must also be taken beforehand, since the operation may delete the nodes it looks at.
    const DisposalRuleWatch disposalRule = watchDisposalRule();
    const int kind = chooseOp();
    // Kind 18 is the list read, which changes nothing by design and counts as carried out.
    m_tally.countOperation(kind, kind == 18 || m_reference.changes() != changes);
    m_tally.countHandOvers(m_reference.takeHandOvers());
    // A failure noted by the operation itself comes first and is not overwritten.
    if (m_failure.isEmpty())
        m_failure = disposalRule.verify();
    afterOperation();
    if (m_tally.operations() % 64 == 0)
        sampleTrees();
    return m_failure.isEmpty();
}

DisposalRuleWatch SoakWorld::watchDisposalRule() const
{
    QList<TreeNode *> disposed;
    for (int id : m_reference.pendingDisposals())
        disposed.append(real(id));
    QList<TreeNode *> nodes;
    // Collecting every live node is left out when no disposal is pending, which saves the work in
    // steps that do not need it.
    if (!disposed.isEmpty()) {
        for (int id : m_alive)
            nodes.append(real(id));
    }
    return DisposalRuleWatch(disposed, nodes, *this);
}

void SoakWorld::afterOperation()
{
    // The watches hear of nodes that left a model before anything is verified. A deleted model may
    // have no watch any more.
    for (const ReferenceTree::Departure &departure : m_reference.takeDepartures()) {
        if (ModelWatch *watch = m_models.at(size_t(departure.model)).watch.get())
            watch->departed(departure.node);
    }
    // Done before the forest is described, verified or drawn from, since all of these walk m_alive
    // and would meet dead ids.
    m_alive.removeIf([this](int id) { return !m_reference.isAlive(id); });
    if (m_trace)
        std::fprintf(stderr, "        %s\n", qPrintable(describeForest()));
    const bool everything = m_reference.touchedEverything();
    const QList<int> touched = m_reference.takeTouched();
    // A full check runs when the reference cannot name what was touched, and otherwise at every
    // m_fullCheckInterval-th call; in between, just the touched parts are checked.
    if (everything || ++m_sinceFullCheck >= m_fullCheckInterval) {
        m_sinceFullCheck = 0;
        verify();
    } else {
        verify(&touched);
    }
    for (ModelSlot &slot : m_models) {
        if (!slot.watch)
            continue;
        // Each watch() on the reference is paired with an unwatch(); trackers that became invalid
        // give theirs back here.
        for (int node : slot.watch->dropInvalidTrackers())
            m_reference.unwatch(node);
    }
    if (m_choices.chance(25)) {
        const int model = pickLiveModel();
        const int node = model >= 0 ? pickNodeIn(model) : -1;
        ModelWatch *watch = model >= 0 ? m_models.at(size_t(model)).watch.get() : nullptr;
        // Eight trackers per model at most, which bounds the work of each later check.
        if (node >= 0 && watch->trackerCount() < 8) {
            watch->track(node, indexFor(model, node), m_choices.chance(50));
            m_reference.watch(node);
        }
    }
    if (m_choices.chance(10))
        changeSelection();
}

// Selects a node of a model for the clients that follow a selection, or
// deselects one; a few nodes at most are selected in each model.
void SoakWorld::changeSelection()
{
    const int model = pickLiveModel();
    const int node = model >= 0 ? pickNodeIn(model) : -1;
    if (node < 0)
        return;
    ModelWatch *watch = m_models.at(size_t(model)).watch.get();
    if (!watch->hasClients())
        return;
    const bool selected = watch->isSelected(node);
    // A new selection is refused at four; taking one back is possible at any number.
    if (!selected && watch->selectedCount() >= 4)
        return;
    const QString change = QStringLiteral("%1 n%2 in model%3")
                               .arg(selected ? QStringLiteral("deselect") : QStringLiteral("select")).arg(node).arg(model);
    // The change joins the last entry instead of making one of its own, because the number of
    // entries stands for the number of operations.
    if (m_log.isEmpty())
        log(change);
    else
        m_log.last() += QStringLiteral(" (then %1)").arg(change);
    watch->setSelected(node, !selected);
    if (selected)
        m_reference.unwatch(node);
    else
        m_reference.watch(node);
}

// Counts the nodes standing below the root of any model; chooseOp() slows down removals while
// there are few of them.
qsizetype SoakWorld::attachedRows() const
{
    qsizetype rows = 0;
    for (int id : std::as_const(m_alive))
        rows += (!m_reference.isRoot(id) && m_reference.modelOf(id) >= 0) ? 1 : 0;
    return rows;
}

// The rows (every node below the root) and the depth of each live model's tree.
void SoakWorld::sampleTrees()
{
    for (size_t model = 0; model < m_models.size(); ++model) {
        if (!m_models.at(model).model)
            continue;
        const int root = m_reference.rootOf(int(model));
        qsizetype rows = 0;
        for (int id : std::as_const(m_alive))
            rows += (id != root && m_reference.modelOf(id) == int(model)) ? 1 : 0;
        m_tally.sampleModel(rows, depthBelow(root));
    }
}

// A node without children has depth 0, so a root with just one level of rows answers 1.
int SoakWorld::depthBelow(int node) const
{
    int depth = 0;
    for (int child : m_reference.children(node))
        depth = qMax(depth, 1 + depthBelow(child));
    return depth;
}

// The whole forest, or with touched what an operation that touched those
// nodes can have changed: the nodes with their subtrees (whose model may have
// changed with them), and the rows under them and their parents in each model.
void SoakWorld::verify(const QList<int> *touched)
{
    // An earlier failure is kept and nothing more is compared, as the reference and the forest may
    // have parted already.
    if (!m_failure.isEmpty())
        return;
    const ForestCheck check(m_reference, *this);
    // Liveness comes first: the checks that follow use the real nodes, which must exist for that.
    m_failure = check.liveness();
    if (m_failure.isEmpty())
        m_failure = m_roleSignals.verify(m_reference.takeRoleChanges(), m_reference);
    QList<int> subtrees;
    for (int id : touched ? *touched : QList<int>()) {
        // Nodes that died in the operation have no subtree to visit; check.liveness() has covered
        // them.
        if (m_reference.isAlive(id))
            collectSubtree(id, &subtrees);
    }
    // A touched node below another touched node is in both subtrees.
    std::sort(subtrees.begin(), subtrees.end());
    subtrees.erase(std::unique(subtrees.begin(), subtrees.end()), subtrees.end());
    // Without touched the check goes over every live node. With it, a touched node with two
    // children adds three nodes to the check.
    for (int id : touched ? std::as_const(subtrees) : std::as_const(m_alive)) {
        if (!m_failure.isEmpty())
            return;
        const int model = m_reference.modelOf(id);
        // A null model tells the check that the node must stand outside every model.
        m_failure = check.node(id, model >= 0 ? m_models.at(size_t(model)).model : nullptr);
        ++m_checks;
    }
    for (const ModelSlot &slot : m_models) {
        if (!m_failure.isEmpty())
            return;
        if (slot.watch) {
            slot.watch->settleFilterProxy();
            m_failure = touched ? slot.watch->verifyTouched(m_reference, *touched, &m_checks)
                                : slot.watch->verify(m_reference, &m_checks);
            // Client faults go to the tally and not to m_failure, so the soak carries on. They are
            // taken even if this watch has just failed.
            for (const ClientBench::Failure &failure : slot.watch->takeClientFailures()) {
                const QString where = QStringLiteral("operation %1: %2").arg(m_log.size()).arg(failure.message);
                m_tally.countClientFailure(failure.client, failure.shared, where);
                if (m_trace) {
                    std::fprintf(stderr, "        client fault of %s (%s): %s\n", qPrintable(failure.client),
                                 failure.shared ? "shared with the twin" : "on the twin only", qPrintable(where));
                }
            }
        }
    }
}

void SoakWorld::collectSubtree(int node, QList<int> *nodes) const
{
    nodes->append(node);
    for (int child : m_reference.children(node))
        collectSubtree(child, nodes);
}

bool SoakWorld::tearDown()
{
    sampleTrees();
    // From here on each afterOperation() checks the whole forest.
    m_fullCheckInterval = 1;
    verify();
    for (size_t model = 0; model < m_models.size() && m_failure.isEmpty(); ++model) {
        // Without a pool, or when returnModel() failed a check, the model is deleted. In the
        // second case m_failure then ends the loop.
        if (m_models.at(model).model && !(m_pool && returnModel(int(model)))) {
            deleteModel(int(model));
            afterOperation();
        }
    }
    if (!m_failure.isEmpty())
        return false;
    // Disposed nodes that are still waiting go first, so the loop below meets just the nodes that
    // nothing else will delete.
    opDeferredDeletions();
    afterOperation();
    log(QStringLiteral("delete every node without a QObject parent"));
    for (int id = 0; id < m_reference.nodeCount(); ++id) {
        // A node with an owner goes with it, so deleting those without one reaches the rest
        // through their QObject children.
        if (m_reference.isAlive(id) && m_reference.owner(id) < 0) {
            delete real(id);
            m_reference.destroy(id);
        }
    }
    afterOperation();
    // The deletions above may have set off further deferred ones.
    opDeferredDeletions();
    afterOperation();
    // Each destroyed node has left m_ids by itself, so whatever remains was kept alive by neither
    // plan nor owner.
    expect(m_ids.isEmpty(), QStringLiteral("%1 nodes outlived the tear down").arg(m_ids.size()));
    return m_failure.isEmpty();
}

// After a failure the forest may be in any state; this frees what is left.
void SoakWorld::deleteEverything()
{
    for (ModelSlot &slot : m_models) {
        // The watch goes before the model it observes.
        slot.watch.reset();
        delete std::exchange(slot.model, nullptr);
    }
    bool deleted = true;
    while (deleted) {
        deleted = false;
        // The scan starts over after each deletion, because the node's QObject children go with it
        // and their handlers change m_real meanwhile. Nodes with a parent are left to that parent.
        for (TreeNode *node : std::as_const(m_real)) {
            if (node && !node->parent()) {
                delete node;
                deleted = true;
                break;
            }
        }
    }
    // Runs the deferred deletions still pending, so that they do not reach into the next round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
