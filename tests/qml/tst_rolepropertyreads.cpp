// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Custom roles answered from node properties: every way a property is read
// gives the value QObject::property() gives, for declared properties of a
// node's class and of its base classes, QML-declared and dynamic ones.

#include <treemodel.h>
#include <treenode.h>

#include <QtTest/qabstractitemmodeltester.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>
#include <QtTest/qtest.h>

#include <memory>
#include <vector>

namespace {

class KindNode : public Pl::TreeNode
{
    Q_OBJECT
    Q_PROPERTY(bool flag MEMBER m_flag)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QString text MEMBER m_text)
    Q_PROPERTY(QVariant anything MEMBER m_anything)
    Q_PROPERTY(Shade shade MEMBER m_shade)
    Q_PROPERTY(QObject *other MEMBER m_other)

public:
    enum Shade { Light, Dark };
    Q_ENUM(Shade)

    explicit KindNode(int count)
        : m_count(count)
        , m_flag(count % 2 == 1)
        , m_text(QString::number(count))
        , m_anything(QVariant::fromValue(QStringList{m_text}))
        , m_shade(m_flag ? Dark : Light)
        , m_other(this)
    {
    }
    int count() const { return m_count; }

private:
    int m_count;
    bool m_flag;
    QString m_text;
    QVariant m_anything;
    Shade m_shade;
    QObject *m_other;
};

class DerivedNode : public KindNode
{
    Q_OBJECT
    Q_PROPERTY(double ratio MEMBER m_ratio)

public:
    explicit DerivedNode(int count)
        : KindNode(count)
        , m_ratio(count / 4.0)
    {
    }

private:
    double m_ratio;
};

// The last one is declared by QObject.
const QList<QByteArray> propertyNames{"flag",  "count", "text",    "anything",  "shade",
                                      "other", "ratio", "dynamic", "objectName"};

// Each node's every role against Qt's own reads of the property.
void compareWithProperties(Pl::TreeModel *model)
{
    const QHash<int, QByteArray> names = model->roleNames();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        Pl::TreeNode *node = model->node(index);
        for (auto name = names.cbegin(); name != names.cend(); ++name) {
            if (name.key() < Qt::UserRole)
                continue;
            const QMetaObject *metaObject = node->metaObject();
            const int declared = metaObject->indexOfProperty(name.value().constData());
            const QVariant expected = declared >= 0 ? metaObject->property(declared).read(node)
                                                    : node->property(name.value().constData());
            const QVariant read = index.data(name.key());
            QCOMPARE(read, expected);
            QCOMPARE(read.isNull(), expected.isNull());
            QCOMPARE(read, node->property(name.value().constData()));
        }
    }
}

} // namespace

class tst_RolePropertyReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declaredPropertiesReadAsQtReadsThem_data();
    void declaredPropertiesReadAsQtReadsThem();
    void qmlNodesReadAsQtReadsThem();
    void qmlTypesComeAndGo();
};

void tst_RolePropertyReads::declaredPropertiesReadAsQtReadsThem_data()
{
    QTest::addColumn<QList<QByteArray>>("roles");
    QTest::newRow("declared order") << propertyNames;
    QList<QByteArray> reversed(propertyNames.crbegin(), propertyNames.crend());
    QTest::newRow("reversed") << reversed;
}

// Nodes of three classes mixed in one tree, before and after setRoles()
// renumbers the roles.
void tst_RolePropertyReads::declaredPropertiesReadAsQtReadsThem()
{
    QFETCH(QList<QByteArray>, roles);
    Pl::TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRoles(propertyNames);
    QList<Pl::TreeNode *> nodes;
    for (int i = 0; i < 9; ++i) {
        Pl::TreeNode *node = i % 3 == 0   ? new KindNode(i)
                             : i % 3 == 1 ? new DerivedNode(i)
                                          : new Pl::TreeNode;
        node->setParent(model.rootNode());
        node->setObjectName(QString::number(i));
        if (i % 2 == 0)
            node->setProperty("dynamic", i);
        nodes.append(node);
    }
    model.rootNode()->insertNodes(nodes, -1);
    compareWithProperties(&model);
    QCOMPARE(model.index(4, 0).data(Qt::UserRole + 7), QVariant(1.0));
    QCOMPARE(model.index(3, 0).data(Qt::UserRole + 5).value<KindNode::Shade>(), KindNode::Dark);
    model.setRoles(roles);
    compareWithProperties(&model);
    // A dynamic property added after the first read is found.
    nodes.at(1)->setProperty("dynamic", QStringLiteral("late"));
    QCOMPARE(model.index(1, 0).data(Qt::UserRole + 1 + int(roles.indexOf("dynamic"))),
             QVariant(QStringLiteral("late")));
}

// QML-declared properties and C++ ones of nodes that QML made, whose
// meta-objects are the engine's.
void tst_RolePropertyReads::qmlNodesReadAsQtReadsThem()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(PLMODELS_QML_IMPORT_DIR));
    QQmlComponent component(&engine);
    component.setData("import Pelorin.Models\n"
                      "TreeNode { objectName: \"named\"\n"
                      "    property int count: 3\n"
                      "    property string text: \"three\"\n"
                      "    property var anything: 12.5\n"
                      "    property bool flag: true }",
                      QUrl());
    std::unique_ptr<QObject> made(component.create());
    QVERIFY2(made, qPrintable(component.errorString()));
    auto *qmlNode = qobject_cast<Pl::TreeNode *>(made.get());
    QVERIFY(qmlNode);
    Pl::TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRoles(propertyNames);
    auto *cppNode = new KindNode(5);
    cppNode->setParent(model.rootNode());
    qmlNode->setParent(model.rootNode());
    model.rootNode()->insertNodes({cppNode, qmlNode}, -1);
    made.release(); // The model's root node owns it now.
    compareWithProperties(&model);
    QCOMPARE(model.index(1, 0).data(Qt::UserRole + 2), QVariant(3));
    QCOMPARE(model.index(1, 0).data(Qt::UserRole + 9), QVariant(QStringLiteral("named")));
}

// The nodes of one QML type with the property "label" declared after
// padding other ones, so that types differ in the property's index.
std::vector<Pl::TreeNode *> makeQmlNodes(QQmlEngine &engine, int padding, const QByteArray &label,
                                         int count)
{
    QByteArray source = "import Pelorin.Models\nTreeNode {\n";
    for (int i = 0; i < padding; ++i)
        source += "    property int pad" + QByteArray::number(i) + "\n";
    source += "    property var label: " + label + "\n}\n";
    QQmlComponent component(&engine);
    component.setData(source, QUrl());
    std::vector<Pl::TreeNode *> nodes;
    for (int i = 0; i < count; ++i) {
        auto *node = qobject_cast<Pl::TreeNode *>(component.create());
        if (!node)
            qFatal("%s", qPrintable(component.errorString()));
        nodes.push_back(node);
    }
    return nodes;
}

// Every QML type has a meta-object of its own that lives as long as the
// type: types by the dozen enter one tree, some leave it, and all are
// replaced by the types of a new engine, which may be given the addresses
// of the freed meta-objects, with another label at another property index.
void tst_RolePropertyReads::qmlTypesComeAndGo()
{
    Pl::TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRoles({"label"});
    constexpr int labelRole = Qt::UserRole + 1;
    constexpr int types = 12;
    for (int round = 0; round < 3; ++round) {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(PLMODELS_QML_IMPORT_DIR));
        QList<Pl::TreeNode *> nodes;
        for (int type = 0; type < types; ++type) {
            const int padding = (type + round) % 4;
            const QByteArray label = round % 2 == 0 ? QByteArray::number(100 * round + type)
                                                    : "\"" + QByteArray::number(type) + "\"";
            for (Pl::TreeNode *node : makeQmlNodes(engine, padding, label, 2))
                nodes.append(node);
        }
        for (Pl::TreeNode *node : std::as_const(nodes))
            node->setParent(model.rootNode());
        model.rootNode()->insertNodes(nodes, -1);
        compareWithProperties(&model);
        const QVariant last = model.index(model.rowCount() - 1, 0).data(labelRole);
        QCOMPARE(last, round % 2 == 0 ? QVariant(100 * round + types - 1)
                                      : QVariant(QString::number(types - 1)));
        // Every other type leaves, and comes back.
        QList<Pl::TreeNode *> left;
        for (qsizetype i = 0; i < nodes.size(); i += 4) {
            left += {nodes.at(i), nodes.at(i + 1)};
            model.rootNode()->removeNode(nodes.at(i));
            model.rootNode()->removeNode(nodes.at(i + 1));
        }
        QCOMPARE(model.rowCount(), types);
        compareWithProperties(&model);
        model.rootNode()->insertNodes(left, 0);
        compareWithProperties(&model);
        QCOMPARE(model.index(0, 0).data(labelRole), round % 2 == 0 ? QVariant(100 * round)
                                                                   : QVariant(QStringLiteral("0")));
        model.rootNode()->clear();
        qDeleteAll(nodes);
    }
}

QTEST_MAIN(tst_RolePropertyReads)
#include "tst_rolepropertyreads.moc"
