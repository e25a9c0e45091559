// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "qmlsoak.h"
#include "rolechangelog.h"
#include "argumentpicker.h"
#include "forestcheck.h"
#include "modelwatch.h"
#include "variantcompare.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qcoreapplication.h>
#include <QtCore/qcoreevent.h>
#include <QtCore/qlibraryinfo.h>
#include <QtCore/qloggingcategory.h>
#include <QtCore/qversionnumber.h>
#include <QtQml/qqmlcomponent.h>

#include <algorithm>

using Pl::TreeModel;
using Pl::TreeNode;

namespace {

const char *const roleProperties[] = {"display", "decoration", "edit", "toolTip", "statusTip", "whatsThis"};

} // namespace

QmlSoak::QmlSoak(quint64 seed)
    : m_choices(seed)
{
    // The edits include requests the library refuses, each with a warning.
    QLoggingCategory::setFilterRules(QStringLiteral("pelorin.models.warning=false"));
    // Every engine warning fails the soak or is one it expects; either way
    // the failure report says what matters.
    m_engine.setOutputWarningsToStandardError(false);
    QObject::connect(&m_engine, &QQmlEngine::warnings, &m_context, [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings) {
            if (!m_expectedWarning.isEmpty() && warning.description().endsWith(m_expectedWarning))
                m_expectedWarning.clear();
            else
                expect(false, QStringLiteral("QML: ") + warning.toString());
        }
    });
}

QmlSoak::~QmlSoak()
{
    m_watch.reset();
    m_document.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TreeNode *QmlSoak::nodeOf(int id) const
{
    return (id >= 0 && id < m_real.size()) ? m_real.at(id) : nullptr;
}

QString QmlSoak::name(int id) const
{
    if (id < 0)
        return QStringLiteral("null");
    return m_reference.isRoot(id) ? QStringLiteral("root") : QStringLiteral("n%1").arg(id);
}

void QmlSoak::log(const QString &operation)
{
    m_log.append(operation);
}

void QmlSoak::expect(bool condition, const QString &problem)
{
    if (!condition && m_failure.isEmpty())
        m_failure = problem;
}

// The next engine warning must end with ending, and is no failure.
void QmlSoak::expectWarning(const QString &ending)
{
    m_expectedWarning = ending;
}

void QmlSoak::registerNode(int id, TreeNode *node)
{
    Q_ASSERT(id == m_real.size());
    if (qmlEngine(node))
        m_reference.setMadeByQml(id);
    m_real.append(node);
    m_ids.insert(node, id);
    m_alive.append(id);
    QObject::connect(node, &QObject::destroyed, &m_context, [this, id, node] {
        m_real[id] = nullptr;
        m_ids.remove(node);
    });
}

// The declared nodes, numbered in document order, with the owners the QML
// engine gave them: the enclosing node, or the model for top-level nodes.
void QmlSoak::numberDeclaredTree(int parent)
{
    for (TreeNode *child : m_real.at(parent)->childNodes()) {
        QObject *owner = child->parent();
        const int ownerId = owner == m_model ? m_reference.rootOf(m_modelId) : idOf(qobject_cast<TreeNode *>(owner));
        const int id = m_reference.addNode(ownerId);
        registerNode(id, child);
        m_reference.insert(parent, {id}, -1);
        for (int role = 0; role < 6; ++role) {
            const QVariant value = child->data(role);
            if (value.isValid())
                m_reference.setData(id, role, value);
        }
        m_reference.setProperty(id, "tag", child->property("tag"));
        numberDeclaredTree(id);
    }
}

bool QmlSoak::start(const QString &document)
{
    QQmlComponent component(&m_engine, QUrl::fromLocalFile(document));
    m_document.reset(component.create());
    if (!m_document) {
        m_failure = component.errorString();
        return false;
    }
    m_model = qobject_cast<TreeModel *>(m_document->property("model").value<QObject *>());
    m_modelId = m_reference.addModel();
    const int root = m_reference.rootOf(m_modelId);
    registerNode(root, m_model->rootNode());
    m_reference.setRoles(m_modelId, m_model->roles());
    numberDeclaredTree(root);
    m_watch = std::make_unique<ModelWatch>(m_model, m_modelId, root, *this);
    log(QStringLiteral("load the document"));
    afterOperation();
    return m_failure.isEmpty();
}

QVariant QmlSoak::call(const char *function, const QVariantList &arguments)
{
    // Q_ARG makes a QGenericArgument up to Qt 6.4 and a QMetaMethodArgument
    // from Qt 6.5 on, so the arguments cannot be collected in an array of
    // either: each count gets its own call.
    const auto arg = [&arguments](qsizetype i) { return Q_ARG(QVariant, arguments.at(i)); };
    QObject *document = m_document.get();
    QVariant result;
    const auto returned = Q_RETURN_ARG(QVariant, result);
    bool called = false;
    switch (arguments.size()) {
    case 1:
        called = QMetaObject::invokeMethod(document, function, returned, arg(0));
        break;
    case 2:
        called = QMetaObject::invokeMethod(document, function, returned, arg(0), arg(1));
        break;
    case 3:
        called = QMetaObject::invokeMethod(document, function, returned, arg(0), arg(1), arg(2));
        break;
    case 4:
        called = QMetaObject::invokeMethod(document, function, returned, arg(0), arg(1), arg(2), arg(3));
        break;
    default:
        expect(false, QStringLiteral("%1(): call() passes one to four arguments").arg(QLatin1String(function)));
        return result;
    }
    expect(called, QStringLiteral("the document has no function %1").arg(QLatin1String(function)));
    return result;
}

QVariant QmlSoak::objectValue(int id) const
{
    return QVariant::fromValue<QObject *>(nodeOf(id));
}

// -- arguments ----------------------------------------------------------------

int QmlSoak::pickNode()
{
    return ArgumentPicker::anyNode(m_choices, m_alive);
}

int QmlSoak::pickNonRoot()
{
    const int node = pickNode();
    return m_reference.isRoot(node) ? -1 : node;
}

int QmlSoak::pickArgument(int target)
{
    return ArgumentPicker::argumentFor(m_choices, m_reference, m_alive, target, ArgumentPicker::AncestorsOnly);
}

// A list's owner: a node, or the model (its rootNodes list), or the root node
// as JavaScript reaches it through parentNode().
int QmlSoak::pickTarget(QVariant *value)
{
    const int target = m_choices.chance(20) ? m_reference.rootOf(m_modelId) : pickNode();
    *value = (m_reference.isRoot(target) && m_choices.chance(50)) ? QVariant::fromValue<QObject *>(m_model)
                                                                 : objectValue(target);
    return target;
}

// -- operations ----------------------------------------------------------------

void QmlSoak::opAppend()
{
    QVariant list;
    const int target = pickTarget(&list);
    const int node = pickArgument(target);
    log(QStringLiteral("%1.childNodes.push(%2)").arg(name(target), name(node)));
    const qsizetype before = m_reference.childCount(target);
    m_reference.listAppend(target, node);
    // From Qt 6.6 on, push() warns when the list grows by fewer nodes than
    // it was given: a refused node, a null, a move within the same list.
    const bool warns = m_reference.childCount(target) != before + 1
            && QLibraryInfo::version() >= QVersionNumber(6, 6);
    if (warns)
        expectWarning(QStringLiteral("List didn't append all objects"));
    call("append", {list, objectValue(node)});
    expect(m_expectedWarning.isEmpty(), QStringLiteral("push() gave no warning for a node it did not append"));
    m_expectedWarning.clear();
}

void QmlSoak::opReplace()
{
    QVariant list;
    const int target = pickTarget(&list);
    const qsizetype count = m_reference.childCount(target);
    if (count == 0)
        return opAppend();
    const qsizetype index = m_choices.below(quint32(count));
    const int node = m_choices.chance(10) ? m_reference.childAt(target, index) : pickArgument(target);
    log(QStringLiteral("%1.childNodes[%2] = %3").arg(name(target)).arg(index).arg(name(node)));
    call("replace", {list, index, objectValue(node)});
    m_reference.listReplace(target, index, node);
}

// A list assignment clears the list and appends the nodes one by one.
void QmlSoak::opAssign()
{
    QVariant list;
    const int target = pickTarget(&list);
    QVariantList nodes;
    QStringList names;
    QList<int> ids;
    const int size = int(m_choices.below(4));
    for (int i = 0; i < size; ++i) {
        ids.append(pickArgument(target));
        nodes.append(objectValue(ids.last()));
        names.append(name(ids.last()));
    }
    log(QStringLiteral("%1.childNodes = [%2]").arg(name(target), names.join(QStringLiteral(", "))));
    call("assign", {list, nodes});
    // Qt 6.11 leaves a list alone that is assigned the very nodes it holds;
    // Qt 6.8 and earlier clear it and append them again.
    // (std::equal, as Qt 6.4's QList == hands memcmp() null for empty lists.)
    const QList<int> &current = m_reference.children(target);
    if (QLibraryInfo::version() >= QVersionNumber(6, 11) && ids.size() == current.size()
        && std::equal(ids.cbegin(), ids.cend(), current.cbegin())) {
        return;
    }
    m_reference.takeOut(target, 0, -1);
    for (int node : std::as_const(ids))
        m_reference.listAppend(target, node);
}

// Shortening a list by one removes its last node through removeLast(), which
// disposes of it; shortening it to nothing is a clear(), which only detaches.
void QmlSoak::opShorten()
{
    QVariant list;
    const int target = pickTarget(&list);
    const qsizetype count = m_reference.childCount(target);
    if (count == 0)
        return opAppend();
    log(QStringLiteral("%1.childNodes.length = %2").arg(name(target)).arg(count - 1));
    call("shorten", {list, count - 1});
    if (count == 1)
        m_reference.takeOut(target, 0, -1);
    else
        m_reference.dispose(m_reference.takeOut(target, count - 1, 1));
}

void QmlSoak::opRead()
{
    QVariant list;
    const int target = pickTarget(&list);
    log(QStringLiteral("read %1.childNodes, parentNode() and model()").arg(name(target)));
    const QVariantList children = call("children", {list}).toList();
    const QList<int> &expected = m_reference.children(target);
    expect(children.size() == expected.size(), QStringLiteral("the list has %1 nodes from JavaScript").arg(children.size()));
    for (qsizetype row = 0; row < children.size() && row < expected.size(); ++row) {
        expect(children.at(row).value<QObject *>() == nodeOf(expected.at(row)),
               QStringLiteral("row %1 of the list read from JavaScript is wrong").arg(row));
    }
    const int node = pickNonRoot();
    if (node < 0)
        return;
    expect(call("parentOf", {objectValue(node)}).value<QObject *>() == nodeOf(m_reference.parent(node)),
           QStringLiteral("parentNode() of %1 read from JavaScript is wrong").arg(name(node)));
    QObject *expectedModel = m_reference.modelOf(node) >= 0 ? m_model : nullptr;
    expect(call("modelOf", {objectValue(node)}).value<QObject *>() == expectedModel,
           QStringLiteral("model() of %1 read from JavaScript is wrong").arg(name(node)));
}

void QmlSoak::opMove()
{
    const int node = pickNode();
    const qsizetype size = m_reference.childCount(node);
    const qsizetype from = m_choices.between(-1, size);
    const qsizetype to = m_choices.between(-2, size + 1);
    const qsizetype count = m_choices.chance(40) ? -1 : m_choices.between(-1, qMax<qsizetype>(size - from, 0) + 1);
    log(QStringLiteral("%1.moveNode(%2, %3%4)").arg(name(node)).arg(from).arg(to)
            .arg(count < 0 ? QString() : QStringLiteral(", %1").arg(count)));
    const bool moved = call("move", {objectValue(node), from, to, count}).toBool();
    const bool expected = m_reference.move(node, from, count < 0 ? 1 : count, node, to);
    m_log.last() += moved ? QStringLiteral(" -> true") : QStringLiteral(" -> false");
    expect(moved == expected, QStringLiteral("moveNode() answered %1").arg(moved));
}

void QmlSoak::opWrite()
{
    static const QVariant values[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ab"),
                                      QString(), true, 1, 2};
    const int node = pickNonRoot();
    if (node < 0)
        return;
    const int property = int(m_choices.below(7));
    // The declared property "tag" is a var; it takes strings only here, whose
    // type survives the trip through JavaScript unchanged.
    const QVariant value = values[m_choices.below(property < 6 ? 7 : 4)];
    const char *propertyName = property < 6 ? roleProperties[property] : "tag";
    log(QStringLiteral("%1.%2 = %3").arg(name(node), QLatin1String(propertyName), describeValue(value)));
    const bool changesTag = property == 6 && nodeOf(node)->property("tag") != value;
    RoleChangeLog heard(*this);
    heard.listen(m_model, m_modelId);
    call("write", {objectValue(node), QString::fromLatin1(propertyName), value});
    if (property < 6) {
        m_reference.setData(node, property, value);
        return;
    }
    // The declared property "tag" announces each role of its name that stores
    // no value; a write of the value it holds may announce or not.
    const QStringList expected = RoleChangeLog::expected(m_reference, node, "tag");
    m_reference.setProperty(node, "tag", value);
    const QStringList announced = heard.take();
    expect(announced == expected || (!changesTag && announced.isEmpty()),
           QStringLiteral("the write announced [%1], not [%2]")
               .arg(announced.join(QStringLiteral("; ")), expected.join(QStringLiteral("; "))));
}

void QmlSoak::opMake()
{
    const quint32 kind = m_choices.below(100);
    int owner = -1;
    QVariant ownerValue = QVariant::fromValue<QObject *>(nullptr);
    if (kind < 20) {
        owner = m_reference.rootOf(m_modelId);
        ownerValue = QVariant::fromValue<QObject *>(m_model);
    } else if (kind < 60) {
        owner = pickNode();
        ownerValue = objectValue(owner);
    }
    const QString display = QStringLiteral("m%1").arg(m_reference.nodeCount());
    const int id = m_reference.addNode(owner);
    log(QStringLiteral("n%1 = nodeComponent.createObject(%2, {display: \"%3\"})")
            .arg(id).arg(owner == m_reference.rootOf(m_modelId) ? QStringLiteral("model") : name(owner), display));
    auto *node = qobject_cast<TreeNode *>(call("make", {ownerValue, display}).value<QObject *>());
    if (!node || m_ids.contains(node)) {
        expect(false, QStringLiteral("createObject() made no new node"));
        return;
    }
    registerNode(id, node);
    m_madeByScript.append(id);
    m_reference.setData(id, Qt::DisplayRole, display);
}

void QmlSoak::opDestroy()
{
    QList<int> candidates;
    for (int id : std::as_const(m_madeByScript)) {
        if (m_reference.isAlive(id))
            candidates.append(id);
    }
    if (candidates.isEmpty())
        return opMake();
    const int node = candidates.at(m_choices.below(quint32(candidates.size())));
    log(QStringLiteral("%1.destroy()").arg(name(node)));
    call("destroyNode", {objectValue(node)});
    m_reference.scheduleDeletion({node});
}

// The garbage collector runs first, under pressure, while the script refers
// only to the nodes it made that stand in no tree: a tree keeps the others
// alive. Afterwards the script refers to all of them again, so that no later
// collection takes a node away behind the soak's back.
void QmlSoak::opDeferredDeletions()
{
    log(QStringLiteral("collect garbage, run deferred deletions"));
    QVariantList detached;
    for (int id : std::as_const(m_madeByScript)) {
        if (m_reference.isAlive(id) && m_reference.parent(id) < 0)
            detached.append(objectValue(id));
    }
    call("collectGarbage", {QVariant(detached)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_reference.runDeferredDeletions();
    QVariantList made;
    for (int id : std::as_const(m_madeByScript)) {
        if (m_reference.isAlive(id))
            made.append(objectValue(id));
    }
    call("remember", {QVariant(made)});
}

void QmlSoak::opSetRoles()
{
    static const QStringList names = {QStringLiteral("tag"), QStringLiteral("display"),
                                      QStringLiteral("childCount"), QStringLiteral("missing"), QString()};
    QStringList roles;
    const int size = int(m_choices.below(4));
    for (int i = 0; i < size; ++i)
        roles.append(names.at(m_choices.below(quint32(names.size()))));
    log(QStringLiteral("model.roles = [%1]").arg(roles.join(QStringLiteral(", "))));
    call("setRoles", {roles});
    QByteArrayList expected;
    for (const QString &role : std::as_const(roles))
        expected.append(role.toUtf8());
    m_reference.setRoles(m_modelId, expected);
}

// -- the run ------------------------------------------------------------------

bool QmlSoak::step()
{
    if (!m_failure.isEmpty())
        return false;
    // Few nodes make short work of the lists; a crowd makes every check slow.
    const bool crowded = m_alive.size() > 40;
    const int weights[] = {12, 5, 3, crowded ? 8 : 3, 3, 10, 10, crowded ? 0 : 7, crowded ? 8 : 4, 3, 1};
    int total = 0;
    for (int weight : weights)
        total += weight;
    int pick = int(m_choices.below(quint32(total)));
    int kind = 0;
    for (; kind < 10 && pick >= weights[kind]; ++kind)
        pick -= weights[kind];
    switch (kind) {
    case 0: opAppend(); break;
    case 1: opReplace(); break;
    case 2: opAssign(); break;
    case 3: opShorten(); break;
    case 4: opRead(); break;
    case 5: opMove(); break;
    case 6: opWrite(); break;
    case 7: opMake(); break;
    case 8: opDestroy(); break;
    case 9: opDeferredDeletions(); break;
    default: opSetRoles(); break;
    }
    afterOperation();
    return m_failure.isEmpty();
}

void QmlSoak::afterOperation()
{
    for (const ReferenceTree::Departure &departure : m_reference.takeDepartures())
        m_watch->departed(departure.node);
    m_alive.removeIf([this](int id) { return !m_reference.isAlive(id); });
    if (m_failure.isEmpty()) {
        const ForestCheck check(m_reference, *this);
        m_failure = check.liveness();
        for (int id : std::as_const(m_alive)) {
            if (!m_failure.isEmpty())
                break;
            m_failure = check.node(id, m_reference.modelOf(id) >= 0 ? m_model : nullptr);
            ++m_checks;
        }
    }
    if (m_failure.isEmpty()) {
        m_watch->settleFilterProxy();
        m_failure = m_watch->verify(m_reference, &m_checks);
        for (const ClientBench::Failure &failure : m_watch->takeClientFailures()) {
            m_tally.countClientFailure(failure.client, failure.shared,
                                       QStringLiteral("operation %1: %2").arg(m_log.size()).arg(failure.message));
        }
    }
    for (int node : m_watch->dropInvalidTrackers())
        m_reference.unwatch(node);
    if (m_choices.chance(25) && m_watch->trackerCount() < 8) {
        const int node = pickNonRoot();
        if (node >= 0 && m_reference.modelOf(node) == m_modelId) {
            m_watch->track(node, m_real.at(node)->modelIndex(), m_choices.chance(50));
            m_reference.watch(node);
        }
    }
}

// The nodes made without an owner are destroyed from JavaScript, then the
// document goes, and the model and every other node with it.
bool QmlSoak::tearDown()
{
    for (int id : std::as_const(m_madeByScript)) {
        if (m_failure.isEmpty() && m_reference.isAlive(id) && m_reference.owner(id) < 0) {
            log(QStringLiteral("%1.destroy()").arg(name(id)));
            call("destroyNode", {objectValue(id)});
            m_reference.scheduleDeletion({id});
        }
    }
    opDeferredDeletions();
    afterOperation();
    if (!m_failure.isEmpty())
        return false;
    log(QStringLiteral("destroy the document"));
    m_watch.reset();
    m_document.reset();
    m_reference.destroyModel(m_modelId);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expect(m_ids.isEmpty(), QStringLiteral("%1 nodes outlived the document").arg(m_ids.size()));
    return m_failure.isEmpty();
}
