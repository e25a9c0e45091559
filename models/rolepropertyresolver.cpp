// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "rolepropertyresolver_p.h"
#include "rolepropertyrelay_p.h"
#include "treemodel.h"
#include "treemodel_p.h"
#include "treenode.h"
#include "treenode_p.h"

#include <QtCore/qmetaobject.h>
#include <QtCore/qvarlengtharray.h>

#include <algorithm>
#include <tuple>

namespace Pl {

// Qt finds the sender of a signal by walking the receiver's connections:
// a relay serves this many nodes, on average half of it.
static constexpr qsizetype nodesPerRelay = 32;

// The index has room for this many tables before it grows.
static constexpr size_t initialIndexSize = 8;

RolePropertyResolver::RolePropertyResolver(TreeModel *model)
    : m_model(model)
    , m_index(initialIndexSize)
    , m_indexMask(initialIndexSize - 1)
{
    m_relays.push_back(std::make_unique<RolePropertyRelay>(this));
}

RolePropertyResolver::~RolePropertyResolver() = default;

const RolePropertyResolver::RoleSource *RolePropertyResolver::ClassTable::searchSource(int role) const
{
    const auto found = std::lower_bound(sources.cbegin(), sources.cend(), role,
                                        [](const RoleSource &source, int r) { return source.role < r; });
    return (found != sources.cend() && found->role == role) ? &*found : nullptr;
}

// The names in force from now on. A model of the library's own class (or
// its QML element) answers roleNames() from the table that setRoles()
// builds, so they stay in force until refresh(); a subclass may answer
// anything, so its names are checked on each read.
void RolePropertyResolver::takeRoleNames()
{
    m_names = m_model->roleNames();
    m_ownNames = TreeModelPrivate::hasStockIndexing(m_model);
    m_hasCustomRoles = std::any_of(m_names.keyBegin(), m_names.keyEnd(),
                                   [](int role) { return role >= Qt::UserRole; });
    m_namesTaken = true;
}

/*
    moc's qt_metacall() of each class hands a property read down to its base
    classes' and at last to its own qt_static_metacall(), with the property's
    index in its class; QMetaProperty::read() starts at the top of that chain
    through virtual calls. The source keeps the call at its end, for nodes
    without a dynamic meta-object (see readStatic()). What moc generates
    is assumed: a qt_metacall() written by hand is not called.
*/
RolePropertyResolver::RoleSource RolePropertyResolver::makeSource(int role, const QByteArray &name,
                                                                  const QMetaProperty &property)
{
    RoleSource source{role, name, property};
    source.reader = property.isValid() ? readThroughMetaProperty : readDynamic;
    const QMetaObject *enclosing = property.isReadable() ? property.enclosingMetaObject() : nullptr;
    const QMetaType type = property.isValid() ? property.metaType() : QMetaType();
    if (!enclosing || !enclosing->d.static_metacall || !type.isValid())
        return source;
    source.reader = staticReaderFor(type);
    source.staticRead = enclosing->d.static_metacall;
    source.relativeIndex = property.propertyIndex() - enclosing->propertyOffset();
    source.type = type;
    return source;
}

/*
    QVariant has a constructor of its own for each of these types, which
    costs a fraction of making a value of a type known only at run time;
    the static meta-call writes into a local of the type, which the QVariant
    then takes. Any other type is made in place.
*/
RolePropertyResolver::Reader RolePropertyResolver::staticReaderFor(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool: return readStatic<bool>;
    case QMetaType::Int: return readStatic<int>;
    case QMetaType::UInt: return readStatic<uint>;
    case QMetaType::LongLong: return readStatic<qlonglong>;
    case QMetaType::ULongLong: return readStatic<qulonglong>;
    case QMetaType::Double: return readStatic<double>;
    case QMetaType::Float: return readStatic<float>;
    case QMetaType::QString: return readStatic<QString>;
    case QMetaType::QByteArray: return readStatic<QByteArray>;
    case QMetaType::QVariant: return readStatic<QVariant>;
    default: return readStaticInPlace;
    }
}

namespace {

// QObject keeps its private data protected; a member pointer named through
// a subclass reaches it.
struct ObjectData : QObject
{
    static bool hasDynamicMetaObject(const QObject *object)
    {
        return (object->*(&ObjectData::d_ptr))->metaObject != nullptr;
    }
};

} // namespace

QVariant RolePropertyResolver::readDynamic(const TreeNode *node, const RoleSource &source)
{
    return node->property(source.name.constData());
}

QVariant RolePropertyResolver::readThroughMetaProperty(const TreeNode *node, const RoleSource &source)
{
    return source.property.read(node);
}

/*
    A dynamic meta-object (a QML type's, say) answers every meta-call
    itself, so a node that has one is read through QMetaProperty::read(),
    like a property whose class has no static meta-call. Otherwise the read
    is the one QMetaProperty::read() ends in.
*/
template<typename T>
QVariant RolePropertyResolver::readStatic(const TreeNode *node, const RoleSource &source)
{
    if (ObjectData::hasDynamicMetaObject(node))
        return source.property.read(node);
    T value{};
    void *argv[] = {&value};
    source.staticRead(const_cast<TreeNode *>(node), QMetaObject::ReadProperty, source.relativeIndex,
                      argv);
    return QVariant(std::move(value));
}

QVariant RolePropertyResolver::readStaticInPlace(const TreeNode *node, const RoleSource &source)
{
    if (ObjectData::hasDynamicMetaObject(node))
        return source.property.read(node);
    QVariant value(source.type, nullptr);
    void *argv[] = {value.data()};
    source.staticRead(const_cast<TreeNode *>(node), QMetaObject::ReadProperty, source.relativeIndex,
                      argv);
    return value;
}

std::unique_ptr<RolePropertyResolver::ClassTable>
RolePropertyResolver::resolve(const QMetaObject *metaObject) const
{
    auto made = std::make_unique<ClassTable>(ClassTable{metaObject, {}, {}, 0});
    ClassTable &table = *made;
    for (auto name = m_names.cbegin(); name != m_names.cend(); ++name) {
        if (name.key() < Qt::UserRole)
            continue;
        const int index = metaObject->indexOfProperty(name.value().constData());
        const QMetaProperty property = index >= 0 ? metaObject->property(index) : QMetaProperty();
        table.sources.append(makeSource(name.key(), name.value(), property));
        if (property.hasNotifySignal())
            table.notifiers.append({property.notifySignalIndex(), name.key()});
    }
    std::sort(table.sources.begin(), table.sources.end(),
              [](const RoleSource &a, const RoleSource &b) { return a.role < b.role; });
    std::sort(table.notifiers.begin(), table.notifiers.end(),
              [](const Notifier &a, const Notifier &b) {
                  return std::tie(a.signalIndex, a.role) < std::tie(b.signalIndex, b.role);
              });
    if (!table.sources.isEmpty())
        table.firstRole = table.sources.constFirst().role;
    return made;
}

RolePropertyResolver::ClassTable *RolePropertyResolver::addTable(const QMetaObject *metaObject)
{
    m_tables.push_back(resolve(metaObject));
    reindex();
    return m_tables.back().get();
}

void RolePropertyResolver::dropTable(ClassTable *table)
{
    const auto found = std::find_if(m_tables.begin(), m_tables.end(),
                                    [table](const auto &owned) { return owned.get() == table; });
    Q_ASSERT(found != m_tables.end());
    std::swap(*found, m_tables.back());
    m_tables.pop_back();
    reindex();
}

// Tables come and go with the classes of the tree, far more rarely than
// nodes are read, so the index is made anew each time rather than edited.
void RolePropertyResolver::reindex()
{
    size_t size = initialIndexSize;
    while (size < 2 * m_tables.size())
        size *= 2;
    m_index.assign(size, IndexSlot());
    m_indexMask = size - 1;
    for (const auto &table : m_tables) {
        size_t slot = indexSlotOf(table->metaObject, m_indexMask);
        while (m_index[slot].metaObject)
            slot = (slot + 1) & m_indexMask;
        m_index[slot] = {table->metaObject, table.get()};
    }
}

// The first read takes the names; a subclass's names may have changed since.
QVariant RolePropertyResolver::readUnderModelNames(const TreeNode *node, int role)
{
    if (!m_namesTaken)
        takeRoleNames();
    if (!m_ownNames) {
        const QHash<int, QByteArray> names = m_model->roleNames();
        if (!names.isSharedWith(m_names) && names != m_names)
            return node->property(names.value(role).constData());
    }
    return readFromTable(node, role);
}

// A node whose class has no table, and a role that has no name.
QVariant RolePropertyResolver::readByName(const TreeNode *node, int role) const
{
    return node->property(m_names.value(role).constData());
}

void RolePropertyResolver::attach(TreeNode *node)
{
    if (!hasCustomRoles())
        return;
    const QMetaObject *metaObject = node->metaObject();
    ClassTable *table = tableFor(metaObject);
    if (!table)
        table = addTable(metaObject);
    ++table->users;
    if (table->notifiers.isEmpty())
        return;
    connectNotifiers(node, *table);
    ++m_followedNodes;
    addRelaysAsNeeded();
}

/*
    A node of a C++ subclass that is destroyed in the tree leaves it with the
    meta-object of TreeNode, whose destructor is running: the table of its
    class is not found then, or another class's is. Its connections go with
    it; the tables only risk being dropped early, and a node whose table is
    not found is let go of whatever it is connected to.
*/
void RolePropertyResolver::detach(TreeNode *node)
{
    if (!m_namesTaken || !m_hasCustomRoles)
        return;
    ClassTable *table = tableFor(node->metaObject());
    if (!table) {
        if (disconnectNotifiers(node))
            --m_followedNodes;
        return;
    }
    if (!table->notifiers.isEmpty() && disconnectNotifiers(node))
        --m_followedNodes;
    // A table lives only while it has users.
    Q_ASSERT(table->users > 0);
    if (--table->users == 0)
        dropTable(table);
}

void RolePropertyResolver::connectNotifiers(TreeNode *node, const ClassTable &table)
{
    RolePropertyRelay *relay = relayFor(node, m_relays.size());
    int connected = -1;
    for (const Notifier &notifier : table.notifiers) {
        if (notifier.signalIndex == connected)
            continue;
        connected = notifier.signalIndex;
        QMetaObject::connect(node, connected, relay, RolePropertyRelay::relayMethod(),
                             Qt::DirectConnection);
    }
}

// The relay of node among the first count ones. A node stays with the relay
// it was connected to when there were fewer: detach() looks for it among
// the relays there were at each doubling.
RolePropertyRelay *RolePropertyResolver::relayFor(const TreeNode *node, size_t count) const
{
    return m_relays[qHash(quintptr(node)) & (count - 1)].get();
}

void RolePropertyResolver::addRelaysAsNeeded()
{
    size_t count = m_relays.size();
    while (nodesPerRelay * qsizetype(count) < m_followedNodes)
        count *= 2;
    while (m_relays.size() < count)
        m_relays.push_back(std::make_unique<RolePropertyRelay>(this));
}

bool RolePropertyResolver::disconnectNotifiers(TreeNode *node)
{
    for (size_t count = m_relays.size(); count >= 1; count /= 2) {
        if (QObject::disconnect(node, nullptr, relayFor(node, count), nullptr))
            return true;
    }
    return false;
}

void RolePropertyResolver::refresh()
{
    if (!m_namesTaken)
        return;
    forEachNode([this](TreeNode *node) { detach(node); });
    m_tables.clear();
    reindex();
    takeRoleNames();
    forEachNode([this](TreeNode *node) { attach(node); });
}

// Every node of the model's tree, its root node aside; without recursion,
// so that a deep chain costs no stack.
template<typename Visit>
void RolePropertyResolver::forEachNode(Visit visit)
{
    QVarLengthArray<TreeNode *, 64> pending;
    for (TreeNode *top : TreeNodePrivate::get(m_model->rootNode())->children)
        pending.append(top);
    while (!pending.isEmpty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        visit(node);
        for (TreeNode *child : std::as_const(TreeNodePrivate::get(node)->children))
            pending.append(child);
    }
}

// The roles of node that the signal's properties answer and no stored value
// shadows.
QList<int> RolePropertyResolver::changedRoles(const TreeNode *node, int signalIndex) const
{
    QList<int> roles;
    const ClassTable *table = tableFor(node->metaObject());
    if (!table)
        return roles;
    const RoleDataStore &stored = TreeNodePrivate::get(node)->roleData();
    for (const Notifier &notifier : table->notifiers) {
        if (notifier.signalIndex == signalIndex && !stored.contains(notifier.role))
            roles.append(notifier.role);
    }
    return roles;
}

/*
    One announcement per emission, with every role the signal concerns. The
    node is not touched after it: a slot connected to dataChanged() may
    delete it. A node that is connected but no longer stands in the tree
    (its class changed its meta-object after it came in) is let go.
*/
void RolePropertyResolver::propertyChanged(TreeNode *node, int signalIndex)
{
    const QList<int> roles = changedRoles(node, signalIndex);
    if (roles.isEmpty())
        return;
    const TreeNodePrivate::Location location = TreeNodePrivate::get(node)->locate();
    if (location.model == m_model) {
        Q_EMIT m_model->dataChanged(location.index, location.index, roles);
        return;
    }
    disconnectNotifiers(node);
}

} // namespace Pl
