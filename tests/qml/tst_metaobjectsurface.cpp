// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// What QML and generic Qt code see of the model, the node and the root node
// through the meta-object system: class infos, methods and properties at
// their indexes, their wiring, and the casts.

#include "watchedtreemodel.h"

#include <QtCore/qmetaobject.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtest.h>

using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// Methods and properties of a class, relative to its base class.
QMetaMethod ownMethod(const QMetaObject &mo, int index)
{
    // The offset skips inherited methods, so the indexes tested here do not shift when a base
    // class has more or fewer of them.
    return mo.method(mo.methodOffset() + index);
}

QMetaProperty ownProperty(const QMetaObject &mo, int index)
{
    return mo.property(mo.propertyOffset() + index);
}

// Starts at the offset to leave out inherited infos, and keeps index order. An entry reads like
// "DefaultProperty=rootNodes".
QStringList ownClassInfos(const QMetaObject &mo)
{
    QStringList infos;
    for (int i = mo.classInfoOffset(); i < mo.classInfoCount(); ++i)
        infos.append(QStringLiteral("%1=%2").arg(QLatin1String(mo.classInfo(i).name()),
                                                  QLatin1String(mo.classInfo(i).value())));
    return infos;
}

} // namespace

// A slot ending in _data fills the table over which Qt Test runs the slot of the same name, once
// per row. Method and property indexes in the tables are relative to the class, as ownMethod() and
// ownProperty() take them.
class tst_MetaObjectSurface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classInfos();
    void nodeMethods();
    void modelMethods();
    void properties_data();
    void properties();
    void rolePropertiesAndSignalsPairByRole_data();
    void rolePropertiesAndSignalsPairByRole();
    void rootNodeIsANodeToTheMetaObjectSystem();
    void casts_data();
    void casts();
    void childCountIsA64BitInteger();
    void readOnlyPropertiesRefuseWrites_data();
    void readOnlyPropertiesRefuseWrites();
    void rolesPropertyNotifiesOnlyOnChange();
    void invokablesReachTheirMembers();
};

void tst_MetaObjectSurface::classInfos()
{
    QCOMPARE(QLatin1String(TreeModel::staticMetaObject.className()), QLatin1String("Pl::TreeModel"));
    QCOMPARE(QLatin1String(TreeNode::staticMetaObject.className()), QLatin1String("Pl::TreeNode"));
    // The whole ordered list is compared, so an added, missing or reordered info fails as well as
    // a changed one.
    QCOMPARE(ownClassInfos(TreeModel::staticMetaObject),
             QStringList({QStringLiteral("QML.Element=auto"), QStringLiteral("DefaultProperty=rootNodes")}));
    QCOMPARE(ownClassInfos(TreeNode::staticMetaObject),
             QStringList({QStringLiteral("QML.Element=auto"), QStringLiteral("DefaultProperty=childNodes")}));
    // enumeratorCount() includes inherited enums, so a count equal to the base class's means that
    // the class registers none itself.
    QCOMPARE(TreeModel::staticMetaObject.enumeratorCount(),
             TreeModel::staticMetaObject.superClass()->enumeratorCount());
    QCOMPARE(TreeNode::staticMetaObject.enumeratorCount(), QObject::staticMetaObject.enumeratorCount());
    // Only constructors marked invokable are counted, so zero means that
    // QMetaObject::newInstance() cannot make these types.
    QCOMPARE(TreeModel::staticMetaObject.constructorCount(), 0);
    QCOMPARE(TreeNode::staticMetaObject.constructorCount(), 0);
}

// Signals first, in role-number order, then the invokables; moveNode's
// default count gives a cloned two-argument entry.
void tst_MetaObjectSurface::nodeMethods()
{
    const QMetaObject &mo = TreeNode::staticMetaObject;
    // The node's methods start right where QObject's end, so no class in between adds methods.
    QCOMPARE(mo.methodOffset(), QObject::staticMetaObject.methodCount());
    // Six signals, three invokables and one cloned entry: 6 + 3 + 1 = 10.
    QCOMPARE(mo.methodCount() - mo.methodOffset(), 10);

    // The position in this list equals the role's value: Qt::ToolTipRole is 3 and
    // Qt::StatusTipRole is 4, so toolTip comes before statusTip.
    const QList<QByteArray> signalNames{"displayDataChanged", "decorationDataChanged", "editDataChanged",
                                        "toolTipDataChanged", "statusTipDataChanged", "whatsThisDataChanged"};
    for (int i = 0; i < signalNames.size(); ++i) {
        const QMetaMethod method = ownMethod(mo, i);
        QCOMPARE(method.methodSignature(), signalNames.at(i) + "(QVariant)");
        QCOMPARE(method.methodType(), QMetaMethod::Signal);
        QCOMPARE(method.parameterNames(), QList<QByteArray>{"value"});
        QCOMPARE(method.returnMetaType(), QMetaType::fromType<void>());
    }

    struct Invokable
    {
        QByteArray signature;
        // The return type as the class spells it, without the Pl namespace; the meta type checks
        // after the loop show which type the name stands for.
        QByteArray result;
        QList<QByteArray> parameterNames;
        bool isConst;
        bool cloned;
    };
    const Invokable invokables[] = {
        {"parentNode()", "TreeNode*", {}, true, false},
        {"model()", "TreeModel*", {}, true, false},
        {"moveNode(qsizetype,qsizetype,qsizetype)", "bool", {"from", "to", "count"}, false, false},
        {"moveNode(qsizetype,qsizetype)", "bool", {"from", "to"}, false, true},
    };
    for (int i = 0; i < 4; ++i) {
        // The signals take indexes 0 to 5, so invokables[0] is at 6 and the cloned moveNode,
        // invokables[3], at 9.
        const QMetaMethod method = ownMethod(mo, 6 + i);
        QCOMPARE(method.methodSignature(), invokables[i].signature);
        QCOMPARE(method.methodType(), QMetaMethod::Method);
        QCOMPARE(method.access(), QMetaMethod::Public);
        QCOMPARE(QByteArray(method.typeName()), invokables[i].result);
        QCOMPARE(method.parameterNames(), invokables[i].parameterNames);
        QCOMPARE(method.isConst(), invokables[i].isConst);
        QCOMPARE(bool(method.attributes() & QMetaMethod::Cloned), invokables[i].cloned);
    }
    // The loop compared the spelling of the return types; this checks that the spelling resolves
    // to the real classes.
    QCOMPARE(ownMethod(mo, 6).returnMetaType(), QMetaType::fromType<TreeNode *>());
    QCOMPARE(ownMethod(mo, 7).returnMetaType(), QMetaType::fromType<TreeModel *>());
    QCOMPARE(ownMethod(mo, 8).parameterMetaType(0), QMetaType::fromType<qsizetype>());

    // Goes from the member function to its index, the opposite way to the loop above. The two tip
    // signals are the pair most easily swapped, because the properties list them in the other
    // order.
    QCOMPARE(QMetaMethod::fromSignal(&TreeNode::toolTipDataChanged).methodIndex() - mo.methodOffset(), 3);
    QCOMPARE(QMetaMethod::fromSignal(&TreeNode::statusTipDataChanged).methodIndex() - mo.methodOffset(), 4);
}

// Checks the model's one method of its own in both directions, from index to signature and from
// the member function back to the same entry. The count of 1 also rules out a cloned entry for a
// default argument.
void tst_MetaObjectSurface::modelMethods()
{
    const QMetaObject &mo = TreeModel::staticMetaObject;
    QCOMPARE(mo.superClass(), &QAbstractItemModel::staticMetaObject);
    QCOMPARE(mo.methodCount() - mo.methodOffset(), 1);
    const QMetaMethod rolesChanged = ownMethod(mo, 0);
    QCOMPARE(rolesChanged.methodSignature(), QByteArray("rolesChanged(QByteArrayList)"));
    QCOMPARE(rolesChanged.methodType(), QMetaMethod::Signal);
    QCOMPARE(rolesChanged.parameterNames(), QList<QByteArray>{"roles"});
    // The signature above holds the alias as written; this compares the type behind it.
    QCOMPARE(rolesChanged.parameterMetaType(0), QMetaType::fromType<QByteArrayList>());
    QCOMPARE(QMetaMethod::fromSignal(&TreeModel::rolesChanged), rolesChanged);
}

// An empty notify column says two things at once: the property has no change signal and it cannot
// be written. properties() derives both expectations from that column.
void tst_MetaObjectSurface::properties_data()
{
    QTest::addColumn<const QMetaObject *>("metaObject");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QMetaType>("type");
    QTest::addColumn<QByteArray>("notify");

    const QMetaObject *model = &TreeModel::staticMetaObject;
    const QMetaObject *node = &TreeNode::staticMetaObject;
    const QMetaType list = QMetaType::fromType<QQmlListProperty<TreeNode>>();
    const QMetaType variant = QMetaType::fromType<QVariant>();
    QTest::newRow("rootNodes") << model << 0 << QByteArray("rootNodes") << list << QByteArray();
    QTest::newRow("roles") << model << 1 << QByteArray("roles") << QMetaType::fromType<QByteArrayList>()
                           << QByteArray("rolesChanged");
    QTest::newRow("childNodes") << node << 0 << QByteArray("childNodes") << list << QByteArray();
    QTest::newRow("childCount") << node << 1 << QByteArray("childCount") << QMetaType::fromType<qsizetype>()
                                << QByteArray();
    const char *roleProperties[] = {"display", "decoration", "edit", "statusTip", "toolTip", "whatsThis"};
    for (int i = 0; i < 6; ++i) {
        const QByteArray name(roleProperties[i]);
        // childNodes and childCount take indexes 0 and 1, so the role properties run from display
        // at 2 to whatsThis at 7. The signal name is the property name with "DataChanged" added,
        // as in "editDataChanged".
        QTest::newRow(name.constData()) << node << 2 + i << name << variant << name + "DataChanged";
    }
}

// Only the role properties and roles are writable; nothing is constant,
// final, required, resettable or bindable.
void tst_MetaObjectSurface::properties()
{
    QFETCH(const QMetaObject *, metaObject);
    QFETCH(int, index);
    QFETCH(QByteArray, name);
    QFETCH(QMetaType, type);
    QFETCH(QByteArray, notify);

    const QMetaProperty property = ownProperty(*metaObject, index);
    QCOMPARE(QByteArray(property.name()), name);
    QCOMPARE(property.metaType(), type);
    QVERIFY(property.isReadable());
    QCOMPARE(property.isWritable(), !notify.isEmpty());
    QCOMPARE(property.hasNotifySignal(), !notify.isEmpty());
    // Without a signal, notifySignal() gives an invalid method whose name is empty, so this
    // comparison also holds for the read-only rows.
    QCOMPARE(property.notifySignal().name(), notify);
    QVERIFY(property.isDesignable());
    QVERIFY(property.isScriptable());
    QVERIFY(property.isStored());
    QVERIFY(!property.isUser());
    QVERIFY(!property.isConstant());
    QVERIFY(!property.isFinal());
    QVERIFY(!property.isRequired());
    QVERIFY(!property.isResettable());
    QVERIFY(!property.isBindable());
    QCOMPARE(property.revision(), 0);
    // rootNodes and roles make 2; childNodes, childCount and the six role properties make 8. The
    // count catches an added property, which no row would look at.
    const int ownCount = metaObject == &TreeModel::staticMetaObject ? 2 : 8;
    QCOMPARE(metaObject->propertyCount() - metaObject->propertyOffset(), ownCount);
}

// Property index minus signal index is 2 for four of the rows. The tips differ: statusTip is
// property 5 and signal 4, toolTip is property 6 and signal 3.
void tst_MetaObjectSurface::rolePropertiesAndSignalsPairByRole_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("propertyIndex");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("signalIndex");

    QTest::newRow("display") << QByteArray("display") << 2 << int(Qt::DisplayRole) << 0;
    QTest::newRow("decoration") << QByteArray("decoration") << 3 << int(Qt::DecorationRole) << 1;
    QTest::newRow("edit") << QByteArray("edit") << 4 << int(Qt::EditRole) << 2;
    QTest::newRow("statusTip") << QByteArray("statusTip") << 5 << int(Qt::StatusTipRole) << 4;
    QTest::newRow("toolTip") << QByteArray("toolTip") << 6 << int(Qt::ToolTipRole) << 3;
    QTest::newRow("whatsThis") << QByteArray("whatsThis") << 7 << int(Qt::WhatsThisRole) << 5;
}

// The properties run statusTip before toolTip and the signals the other way
// round: a write through a property must reach its own role and signal.
void tst_MetaObjectSurface::rolePropertiesAndSignalsPairByRole()
{
    QFETCH(QByteArray, property);
    QFETCH(int, propertyIndex);
    QFETCH(int, role);
    QFETCH(int, signalIndex);

    const QMetaObject &mo = TreeNode::staticMetaObject;
    // A property that is not found gives -1, which stays negative once the offset is taken off and
    // so matches no row.
    QCOMPARE(mo.indexOfProperty(property.constData()) - mo.propertyOffset(), propertyIndex);
    QCOMPARE(mo.property(mo.indexOfProperty(property.constData())).notifySignalIndex() - mo.methodOffset(),
             signalIndex);

    WatchedTreeModel tree(QStringLiteral("A"));
    TreeNode *node = tree.node(QStringLiteral("A"));
    // The spy listens to the signal at the expected index rather than to a name, and must be in
    // place before the write.
    QSignalSpy changed(node, ownMethod(mo, signalIndex));
    const QVariant value = QStringLiteral("written through %1").arg(QLatin1String(property));
    // For an undeclared name setProperty() answers false and stores a dynamic property instead, so
    // a true result shows that the declared property took the value.
    QVERIFY(node->setProperty(property.constData(), value));
    QCOMPARE(node->data(role), value);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0), value);
    // The recorder names a row by its display value.
    const QString row = role == Qt::DisplayRole ? value.toString() : QStringLiteral("A");
    // One write must give exactly one entry, carrying its own role and no other: for statusTip,
    // role 4, that is "data A [4]".
    QCOMPARE(tree.takeSignals(), QStringList{QStringLiteral("data %1 [%2]").arg(row).arg(role)});
    // The roles from DisplayRole to WhatsThisRole are the contiguous values 0 to 5, so the loop
    // covers all six. DisplayRole is left out because the node already has the display value "A"
    // from the description it was built from.
    for (int other = Qt::DisplayRole; other <= Qt::WhatsThisRole; ++other) {
        if (other != role && other != Qt::DisplayRole)
            QVERIFY(!node->data(other).isValid());
    }
    QCOMPARE(node->property(property.constData()), value);
}

// The counts include inherited entries, so equal counts mean that the root node's class adds
// nothing. An index found on TreeNode therefore names the same method or property on the root
// node.
void tst_MetaObjectSurface::rootNodeIsANodeToTheMetaObjectSystem()
{
    TreeModel model;
    TreeNode *root = model.rootNode();
    // metaObject() is virtual, so the root answers with its own class although it is held as a
    // TreeNode.
    const QMetaObject *mo = root->metaObject();
    QCOMPARE(QLatin1String(mo->className()), QLatin1String("Pl::TreeModelRootNode"));
    QCOMPARE(mo->superClass(), &TreeNode::staticMetaObject);
    QCOMPARE(mo->classInfoCount(), TreeNode::staticMetaObject.classInfoCount());
    QCOMPARE(mo->methodCount(), TreeNode::staticMetaObject.methodCount());
    QCOMPARE(mo->propertyCount(), TreeNode::staticMetaObject.propertyCount());
    QCOMPARE(mo->enumeratorCount(), TreeNode::staticMetaObject.enumeratorCount());
    QCOMPARE(mo->indexOfProperty("display"), TreeNode::staticMetaObject.indexOfProperty("display"));
    QCOMPARE(mo->indexOfMethod("model()"), TreeNode::staticMetaObject.indexOfMethod("model()"));
}

// answersItself says whether the cast must give back the object or null. The rows cover the
// object's own class, its bases, a derived class, unrelated classes and, with a null QByteArray,
// no class name at all.
void tst_MetaObjectSurface::casts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<bool>("answersItself");

    QTest::newRow("root as root node") << "root" << QByteArray("Pl::TreeModelRootNode") << true;
    QTest::newRow("root as node") << "root" << QByteArray("Pl::TreeNode") << true;
    QTest::newRow("root as QObject") << "root" << QByteArray("QObject") << true;
    QTest::newRow("root as model") << "root" << QByteArray("Pl::TreeModel") << false;
    QTest::newRow("root as null") << "root" << QByteArray() << false;
    QTest::newRow("node as node") << "node" << QByteArray("Pl::TreeNode") << true;
    QTest::newRow("node as root node") << "node" << QByteArray("Pl::TreeModelRootNode") << false;
    QTest::newRow("node as null") << "node" << QByteArray() << false;
    QTest::newRow("model as model") << "model" << QByteArray("Pl::TreeModel") << true;
    QTest::newRow("model as base") << "model" << QByteArray("QAbstractItemModel") << true;
    QTest::newRow("model as node") << "model" << QByteArray("Pl::TreeNode") << false;
    QTest::newRow("model as null") << "model" << QByteArray() << false;
}

void tst_MetaObjectSurface::casts()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, className);
    QFETCH(bool, answersItself);

    WatchedTreeModel tree(QStringLiteral("A"));
    QObject *subject = object == QLatin1String("root") ? static_cast<QObject *>(tree.root())
                       : object == QLatin1String("node") ? static_cast<QObject *>(tree.node(QStringLiteral("A")))
                                                         : static_cast<QObject *>(tree.model());
    // The cast goes by the full class name, namespace included. The row without a name must arrive
    // as a null pointer, so null is passed explicitly instead of relying on constData().
    void *cast = subject->qt_metacast(className.isNull() ? nullptr : className.constData());
    QCOMPARE(cast, answersItself ? static_cast<void *>(subject) : nullptr);
    // staticMetaObject.cast() follows the chain of meta-objects instead of comparing names, so for
    // TreeNode both ways must agree.
    if (className == "Pl::TreeNode")
        QCOMPARE(TreeNode::staticMetaObject.cast(subject), answersItself ? subject : nullptr);
}

void tst_MetaObjectSurface::childCountIsA64BitInteger()
{
    WatchedTreeModel tree(QStringLiteral("A(A1 A2 A3)"));
    const QVariant count = tree.node(QStringLiteral("A"))->property("childCount");
    // qsizetype is an alias and has no meta type of its own; on a 64-bit platform the variant
    // holds a qint64, which this check expects.
    QCOMPARE(count.metaType(), QMetaType::fromType<qint64>());
    QCOMPARE(count.toLongLong(), 3);
    // Direct children alone count: the root has A, and A1 to A3 below it add nothing.
    QCOMPARE(tree.root()->property("childCount").toLongLong(), 1);
}

// The root node gets its own childNodes row because its class differs from that of an ordinary
// node.
void tst_MetaObjectSurface::readOnlyPropertiesRefuseWrites_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");

    QTest::newRow("childNodes") << "A" << QByteArray("childNodes");
    QTest::newRow("childCount") << "A" << QByteArray("childCount");
    QTest::newRow("root's childNodes") << "root" << QByteArray("childNodes");
    QTest::newRow("rootNodes") << "model" << QByteArray("rootNodes");
}

// Each property is offered the value of the same property elsewhere, which a
// writable property would take.
void tst_MetaObjectSurface::readOnlyPropertiesRefuseWrites()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);

    WatchedTreeModel tree(QStringLiteral("A(A1 A2) B"));
    // Y has one child where A has two, and this tree's top level differs as well, so a write that
    // took effect would show in describe().
    WatchedTreeModel other(QStringLiteral("X Y(Y1)"));
    // The return type is spelled out because the branches yield different pointer types, which a
    // lambda cannot deduce as one. A name other than "model" or "root" is looked up as a node.
    const auto pick = [](WatchedTreeModel &t, const QString &name) -> QObject * {
        if (name == QLatin1String("model"))
            return t.model();
        if (name == QLatin1String("root"))
            return t.root();
        return t.node(name);
    };
    QObject *subject = pick(tree, object);
    // The donor is the counterpart in the other tree: Y for A, and the root or the model under the
    // same name.
    QObject *donor = pick(other, object == QLatin1String("A") ? QStringLiteral("Y") : object);
    const QVariant offered = donor->property(property.constData());
    // setProperty() would also answer false for a misspelt name; a valid value read here shows
    // first that the property exists.
    QVERIFY(offered.isValid());

    QVERIFY(!subject->setProperty(property.constData(), offered));
    QCOMPARE(tree.describe(), QStringLiteral("A(A1 A2) B"));
    // The donor is checked too, since nodes taken over by the first tree would go missing here.
    QCOMPARE(other.describe(), QStringLiteral("X Y(Y1)"));
    QCOMPARE(tree.takeSignals(), QStringList());
    QCOMPARE(other.takeSignals(), QStringList());
}

// Writes the same list twice through the property system. The first write emits once with the new
// list; the second must leave the spy at one signal.
void tst_MetaObjectSurface::rolesPropertyNotifiesOnlyOnChange()
{
    TreeModel model;
    QSignalSpy changed(&model, &TreeModel::rolesChanged);
    const QByteArrayList roles{"name", "size"};
    QVERIFY(model.setProperty("roles", QVariant::fromValue(roles)));
    QCOMPARE(model.property("roles").value<QByteArrayList>(), roles);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QByteArrayList>(), roles);
    // The result says that the property could be written, not that its value changed, so it is
    // true here as well.
    QVERIFY(model.setProperty("roles", QVariant::fromValue(roles)));
    QCOMPARE(changed.size(), 1);
}

// Calls through the meta-object: the two-argument moveNode moves one node,
// and model() is the virtual one, so the root node answers its own model.
void tst_MetaObjectSurface::invokablesReachTheirMembers()
{
    WatchedTreeModel tree(QStringLiteral("A(A1 A2 A3 A4)"));
    TreeNode *a = tree.node(QStringLiteral("A"));
    bool moved = false;
    // Passing two arguments selects the cloned entry. The target counts rows as they are before
    // the move, so row 0 going to 2 puts A1 in front of A3, where it ends at row 1.
    QVERIFY(QMetaObject::invokeMethod(a, "moveNode", Q_RETURN_ARG(bool, moved), Q_ARG(qsizetype, 0),
                                      Q_ARG(qsizetype, 2)));
    QVERIFY(moved);
    QCOMPARE(tree.describe(), QStringLiteral("A(A2 A1 A3 A4)"));
    // Rows 0 and 1 now hold A2 and A1. Target 4 is one past the last row, so both go to the end in
    // the same order.
    QVERIFY(QMetaObject::invokeMethod(a, "moveNode", Q_RETURN_ARG(bool, moved), Q_ARG(qsizetype, 0),
                                      Q_ARG(qsizetype, 4), Q_ARG(qsizetype, 2)));
    QVERIFY(moved);
    QCOMPARE(tree.describe(), QStringLiteral("A(A3 A4 A2 A1)"));
    // The recorder writes the moved rows as first..last, both included, and the target as it was
    // passed: two rows from 0 appear as 0..1.
    QCOMPARE(tree.takeSignals(),
             QStringList({QStringLiteral("move A 0..0 -> A 2"), QStringLiteral("move A 0..1 -> A 4")}));

    TreeModel *model = nullptr;
    // Starts as a, not null, so the null expected from the root's parentNode() must come from the
    // call.
    TreeNode *parent = a;
    QVERIFY(QMetaObject::invokeMethod(tree.root(), "model", Q_RETURN_ARG(Pl::TreeModel *, model)));
    QCOMPARE(model, tree.model());
    QVERIFY(QMetaObject::invokeMethod(tree.root(), "parentNode", Q_RETURN_ARG(Pl::TreeNode *, parent)));
    QCOMPARE(parent, nullptr);
    // For a top-level node the answer is the root node itself, not null.
    QVERIFY(QMetaObject::invokeMethod(a, "parentNode", Q_RETURN_ARG(Pl::TreeNode *, parent)));
    QCOMPARE(parent, tree.root());
    QVERIFY(QMetaObject::invokeMethod(a, "model", Q_RETURN_ARG(Pl::TreeModel *, model)));
    QCOMPARE(model, tree.model());
}

// Runs the tests under QCoreApplication, as nothing here needs a GUI application or a display.
QTEST_GUILESS_MAIN(tst_MetaObjectSurface)

#include "tst_metaobjectsurface.moc"
