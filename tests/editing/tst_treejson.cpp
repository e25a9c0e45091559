// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// JSON persistence of the editing module: exact round trips over random
// trees, values that JSON cannot hold, components, files, and documents
// that must be refused, each leaving its target as it was.

#include "hostiledocuments.h"
#include "randomchoices.h"
#include "watchedtreemodel.h"

#include <treejsonreader.h>
#include <treejsonwriter.h>

#include <QtCore/qjsonarray.h>
#include <QtCore/qtemporarydir.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>
#include <QtTest/qtest.h>

#include <algorithm>
#include <limits>

using Pl::TreeJsonReader;
using Pl::TreeJsonWriter;
using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// Custom role numbers go by position in this list and start at 257, one past Qt::UserRole: done is
// 257, priority 258 and tags 259. Code below uses the bare numbers, so reordering or extending the
// names means changing those too.
const QByteArrayList customRoles = {"done", "priority", "tags"};
// Views read the standard roles as text, so they get strings; the custom
// roles get values of every kind.
const int textRoles[] = {Qt::DisplayRole, Qt::ToolTipRole, Qt::WhatsThisRole};
// The roles compareTrees() checks: the text roles and the three custom ones. A role that
// growRandomTree() sets but that is absent here could lose its value unnoticed.
const int valueRoles[] = {Qt::DisplayRole, Qt::ToolTipRole, Qt::WhatsThisRole, 257, 258, 259};

// Values of every kind JSON holds, nested up to two levels.
QVariant randomValue(RandomChoices &choices, int nesting = 0)
{
    // A null string, characters JSON must escape, two-byte and three-byte UTF-8, and one character
    // outside the BMP, which QString stores as a surrogate pair. The bounds 5 and 10 in the switch
    // are the sizes of these two arrays and must change with them.
    static const QString strings[] = {
        QString(), QStringLiteral("Pack"), QStringLiteral("quote \" and \\ backslash"),
        QStringLiteral("Umzug \u00e4\u20ac \U0001F69A"), QStringLiteral("line\nbreak\ttab"),
    };
    // The limits matter: the largest qlonglong, 2^63 - 1, has no exact double, so it survives only
    // if integers are carried as integers. 4.9e-324 is the smallest positive double and needs full
    // precision in the text.
    static const QVariant numbers[] = {
        0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
        qlonglong(1) << 40, std::numeric_limits<qlonglong>::max(), 0.1, -1.5e300, 4.9e-324, 3.0,
    };
    // Lists and maps are drawn only at nesting 0 and 1. From nesting 2 on the draw stops at case
    // 4, which ends the recursion.
    switch (choices.below(nesting < 2 ? 7 : 5)) {
    case 0: return strings[choices.below(5)];
    case 1: return numbers[choices.below(10)];
    case 2: return choices.below(2) == 1;
    // A variant that holds nullptr is valid and stands for JSON null, unlike a default QVariant,
    // which means that no value is set.
    case 3: return QVariant::fromValue(nullptr);
    case 4: return QStringLiteral("n%1").arg(choices.below(1000));
    case 5: {
        QVariantList list;
        for (quint32 i = choices.below(4); i > 0; --i)
            list.append(randomValue(choices, nesting + 1));
        return list;
    }
    default: {
        QVariantMap map;
        // The ten possible keys can repeat, and insert() then replaces the earlier value: draws of
        // k4, k7 and k4 leave a map of two entries.
        for (quint32 i = choices.below(4); i > 0; --i)
            map.insert(QStringLiteral("k%1").arg(choices.below(10)), randomValue(choices, nesting + 1));
        return map;
    }
    }
}

// Adds random nodes below parent, depth first. The budget is shared through the pointer by the
// whole recursion, so it bounds the total number of nodes and not the children of one node. At
// depth 0 the loop ends on one draw out of eight, deeper on one out of three, which favours many
// top nodes.
void growRandomTree(RandomChoices &choices, TreeNode *parent, int depth, int *budget)
{
    while (*budget > 0 && choices.below(depth == 0 ? 8 : 3) != 0) {
        --*budget;
        TreeNode *node = parent->insertNodes(-1, 1).constFirst();
        // A role is set or left out at random, so the round trip also covers missing values.
        // toString() can yield an empty string, for a map for example, so a role that is set but
        // empty occurs as well.
        for (int role : textRoles) {
            if (choices.below(2) == 0)
                node->setData(randomValue(choices).toString(), role);
        }
        for (int role = 257; role <= 259; ++role) {
            if (choices.below(2) == 0)
                node->setData(randomValue(choices), role);
        }
        // The call at depth 0 makes the first level below the root and the call at depth 6 the
        // seventh, which is the deepest.
        if (depth < 6)
            growRandomTree(choices, node, depth + 1, budget);
    }
}

// Both trees with the same shape and, role by role, equal values.
void compareTrees(const TreeNode *expected, const TreeNode *actual)
{
    // The counts come first, so that every index used in the loop below is valid in both trees.
    QCOMPARE(actual->childCount(), expected->childCount());
    // QVariant compares numbers by value across number types, so an int 0 that comes back as a
    // wider integer still counts as equal.
    for (int role : valueRoles)
        QCOMPARE(actual->data(role), expected->data(role));
    for (qsizetype i = 0; i < expected->childCount(); ++i) {
        // A failed QCOMPARE returns only from the call it stands in. Without the check after each
        // recursive call, the loop would go on comparing siblings after a mismatch further down.
        compareTrees(expected->childNode(i), actual->childNode(i));
        if (QTest::currentTestFailed())
            return;
    }
}

// JSON text of random objects and arrays whose keys repeat now and then,
// spelled with escapes or without, and the path of the key that a reader
// must refuse as given twice: the one of the first object to close that
// holds a key twice, the least such key in UTF-8 order. Empty when every
// object's keys are unique.
class DuplicateKeyDocument
{
public:
    // Text and expected path are both made here, in one pass, so the same seed gives the same
    // pair. The top value is an object with an empty path. The accessors draw nothing more from
    // choices.
    explicit DuplicateKeyDocument(RandomChoices &choices)
        : m_choices(choices)
    {
        m_expected = object(QString(), 0);
    }

    const QByteArray &text() const { return m_text; }
    const QString &expectedPath() const { return m_expected; }

private:
    // Writes one object and returns the path of the duplicate to report, or an empty string. Inner
    // objects close before outer ones, so a path found in a value wins over a repeated key of this
    // object: {"a": {"nodes": 1, "nodes": 2}, "a": 3} gives "a.nodes" and not "a". No key is
    // empty, so an empty result can only mean that nothing repeats.
    QString object(const QString &path, int depth)
    {
        static const QString keys[] = {
            QStringLiteral("a"), QStringLiteral("nodes"), QStringLiteral("\u00e9t\u00e9"),
            QStringLiteral("\U0001F69A"), QStringLiteral("q\"uote"), QStringLiteral("back\\slash"),
        };
        QString found;
        QList<QByteArray> seen;
        m_text += '{';
        for (quint32 i = 0, count = m_choices.below(4); i < count; ++i) {
            const QString key = keys[m_choices.below(6)];
            seen.append(key.toUtf8());
            m_text += (i > 0 ? ", " : " ");
            string(key);
            m_text += ": ";
            // A key at the top stands alone, a deeper one follows a dot, and value() adds array
            // indices without a dot, as in "a[1].nodes". The path holds the key itself, not its
            // escaped spelling.
            const QString inner = value(path.isEmpty() ? key : path + QLatin1Char('.') + key, depth + 1);
            // The first path found is kept, but the loop runs on, as the text must still become a
            // complete JSON document.
            if (found.isEmpty())
                found = inner;
        }
        m_text += '}';
        // Sorting brings equal keys together, so adjacent_find() yields the least one that
        // repeats. The check waits until the closing brace is written, matching a reader that
        // judges an object when it closes. With at most three keys drawn, at most one of them can
        // repeat.
        std::sort(seen.begin(), seen.end());
        const auto twice = std::adjacent_find(seen.cbegin(), seen.cend());
        if (found.isEmpty() && twice != seen.cend())
            found = (path.isEmpty() ? QString() : path + QLatin1Char('.')) + QString::fromUtf8(*twice);
        return found;
    }

    QString value(const QString &path, int depth)
    {
        // Objects and arrays are drawn only at depths 1 to 3. At depth 4 just numbers, literals
        // and strings remain, so containers nest at most four deep, counting the top object.
        switch (m_choices.below(depth < 4 ? 5 : 3)) {
        case 0:
            m_text += QByteArray::number(m_choices.below(100)) + (m_choices.below(2) ? " " : "");
            return {};
        case 1:
            m_text += m_choices.below(2) ? "true" : "null";
            return {};
        case 2:
            // Both strings imitate structure: one holds a quote, a brace and a backslash, the
            // other a whole object with "a" twice. A reader that looked for keys inside string
            // text would report a duplicate here that does not exist.
            string(m_choices.below(2) ? QStringLiteral("a \"}\\") : QStringLiteral("{\"a\": 1, \"a\": [2]}"));
            return {};
        case 3:
            return object(path, depth);
        default: {
            QString found;
            m_text += '[';
            for (quint32 i = 0, count = m_choices.below(3); i < count; ++i) {
                m_text += (i > 0 ? ",\n" : "");
                const QString inner = value(path + QStringLiteral("[%1]").arg(i), depth + 1);
                if (found.isEmpty())
                    found = inner;
            }
            m_text += ']';
            return found;
        }
        }
    }

    // Each character as itself or as an escape, at random.
    void string(const QString &text)
    {
        m_text += '"';
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A surrogate pair is escaped as two escapes, or written whole.
            const qsizetype length = c.isHighSurrogate() ? 2 : 1;
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                m_text += m_choices.below(2) ? QByteArray("\\") + char(c.unicode())
                                             : QByteArray("\\u00") + QByteArray::number(c.unicode(), 16);
            } else if (m_choices.below(3) == 0) {
                for (qsizetype j = i; j < i + length; ++j)
                    m_text += "\\u" + QByteArray::number(text.at(j).unicode(), 16).rightJustified(4, '0');
            } else {
                // The pair is converted as a whole, since half a surrogate pair has no UTF-8 form.
                m_text += text.mid(i, length).toUtf8();
            }
            // Steps over the low half of a pair, which was written together with the high half.
            i += length - 1;
        }
        m_text += '"';
    }

    RandomChoices &m_choices;
    QByteArray m_text;
    QString m_expected;
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row. The class has no data members: each test
// builds its own models, readers and writers, so none depends on another having run.
class tst_TreeJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripOfRandomTrees_data();
    void roundTripOfRandomTrees();
    void documentForm();
    void valuesJsonCannotHold();
    void oneInsertionAtTheRow();
    void rolesAndUnknownNames();
    void componentInstances();
    void refusedDocuments_data();
    void refusedDocuments();
    void deepTreesAreNotWritten();
    void duplicateKeysAgainstAReference_data();
    void duplicateKeysAgainstAReference();
    void formatVersions_data();
    void formatVersions();
    void urlValues();
    void readsWhileTheModelAnnounces();
    void files();
};

// The seed is in the row name, so a failure tells which tree to rebuild.
void tst_TreeJson::roundTripOfRandomTrees_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %llu", seed) << seed;
}

// Writes a random tree, reads it into an empty model and compares the two by outline, by role
// values and by text. The copy has no role names of its own, so it takes those of the document in
// the same order, which is why the same role numbers can be compared on both sides.
void tst_TreeJson::roundTripOfRandomTrees()
{
    QFETCH(quint64, seed);
    RandomChoices choices(seed);
    WatchedTreeModel original;
    original.model()->setRoles(customRoles);
    int budget = 80;
    growRandomTree(choices, original.root(), 0, &budget);

    TreeJsonWriter writer;
    const QByteArray text = writer.write(original.model()).toJson();
    QVERIFY2(writer.warnings().isEmpty(), qPrintable(writer.warnings().join(QLatin1Char('\n'))));

    WatchedTreeModel copy;
    TreeJsonReader reader;
    reader.readData(text, copy.root());
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(copy.model()->roles(), customRoles);
    QCOMPARE(copy.describe(), original.describe());
    compareTrees(original.root(), copy.root());
    // Writing the copy must give the same bytes, which also covers what the comparison by value
    // lets pass.
    QCOMPARE(TreeJsonWriter().write(copy.model()).toJson(), text);
}

void tst_TreeJson::documentForm()
{
    // The outline lists siblings with spaces between them and children in brackets: root gets A
    // and B, and A gets the child A1. The names are the display texts, by which node() finds them
    // here.
    WatchedTreeModel model(QStringLiteral("A(A1) B"));
    model.model()->setRoles({"done"});
    model.node(QStringLiteral("A1"))->setData(true, 257);
    model.node(QStringLiteral("B"))->setToolTipData(QStringLiteral("tip"));
    // Compared as objects, so neither key order nor spacing matters. A1 and B show that a node
    // without children has no "children" key at all.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "format": 1,
        "roles": ["done"],
        "nodes": [
            {"values": {"display": "A"}, "children": [{"values": {"display": "A1", "done": true}}]},
            {"values": {"display": "B", "toolTip": "tip"}}
        ]})").object();
    QCOMPARE(TreeJsonWriter().write(model.model()).object(), expected);

    // Writing a node instead of a model gives a document whose only top node is that node itself,
    // with its subtree.
    const QJsonObject subtree = TreeJsonWriter().write(model.node(QStringLiteral("A"))).object();
    QCOMPARE(subtree.value(QStringLiteral("nodes")).toArray(),
             QJsonArray({expected.value(QStringLiteral("nodes")).toArray().at(0)}));
    QCOMPARE(TreeJsonWriter().nodeObject(model.node(QStringLiteral("A1"))),
             QJsonDocument::fromJson(R"({"values": {"display": "A1", "done": true}})").object());
}

void tst_TreeJson::valuesJsonCannotHold()
{
    WatchedTreeModel model(QStringLiteral("A"));
    model.model()->setRoles({"bytes", "notANumber", "dated", "huge"});
    TreeNode *a = model.node(QStringLiteral("A"));
    // The four values fail for different reasons: bytes have no JSON type, NaN is no JSON number,
    // the date sits inside a list, and the largest quint64 exceeds the signed 64-bit range. The
    // date costs the whole list, not just its second element.
    a->setData(QByteArray("bytes"), 257);
    a->setData(std::numeric_limits<double>::quiet_NaN(), 258);
    a->setData(QVariantList{1, QDateTime(QDate(2026, 12, 23), QTime(12, 0))}, 259);
    a->setData(std::numeric_limits<quint64>::max(), 260);
    TreeJsonWriter writer;
    // One pattern serves all four warnings, but each ignoreMessage() call covers a single message,
    // and one that never arrives fails the test. Hence one call per value left out.
    const QRegularExpression warning(QStringLiteral("TreeJsonWriter: nodes\\[0\\]: \"\\w+\" left out"));
    for (int i = 0; i < 4; ++i)
        QTest::ignoreMessage(QtWarningMsg, warning);
    const QJsonObject node = writer.nodeObject(a);
    QCOMPARE(node.value(QStringLiteral("values")).toObject(),
             QJsonObject({{QStringLiteral("display"), QStringLiteral("A")}}));
    QCOMPARE(writer.warnings().size(), 4);
    QVERIFY2(writer.warnings().at(0).contains(QStringLiteral("\"bytes\" left out: a value of type QByteArray")),
             qPrintable(writer.warnings().at(0)));
    QVERIFY(writer.warnings().at(2).contains(QStringLiteral("QDateTime")));
}

void tst_TreeJson::oneInsertionAtTheRow()
{
    WatchedTreeModel model(QStringLiteral("A B"));
    TreeJsonReader reader;
    // Row 1 lies between A and B. The returned list holds the top nodes only, so X1 is not in it.
    const QList<TreeNode *> made = reader.readData(
        R"({"nodes": [{"values": {"display": "X"}, "children": [{"values": {"display": "X1"}}]},
                      {"values": {"display": "Y"}}]})",
        model.root(), 1);
    QCOMPARE(made.size(), 2);
    QCOMPARE(model.describe(), QStringLiteral("A X(X1) Y B"));
    // X1 causes no signal of its own, as it arrives with its parent in the one insertion. Taking
    // the signals also clears them, so the later check sees only what the second read caused.
    QCOMPARE(model.takeSignals(), QStringList{QStringLiteral("insert root 1..2")});
    // Each node belongs to its tree parent, the top nodes to the target.
    QCOMPARE(made.at(0)->parent(), model.root());
    QCOMPARE(made.at(0)->childNode(0)->parent(), made.at(0));

    // A document without nodes is read successfully and returns an empty list too. Only hasError()
    // tells this from a refusal.
    reader.readData(R"({"nodes": []})", model.node(QStringLiteral("A")));
    QVERIFY(!reader.hasError());
    QCOMPARE(model.takeSignals(), QStringList());
}

void tst_TreeJson::rolesAndUnknownNames()
{
    // "owner" has a value but is missing from "roles", so a model that takes its names from the
    // document does not know it at first.
    const QByteArray document = R"({"roles": ["done"], "nodes": [{"values": {"display": "A", "done": true, "owner": "Ada"}}]})";
    WatchedTreeModel bare;
    TreeJsonReader reader;
    TreeNode *a = reader.readData(document, bare.root()).value(0);
    QVERIFY(a);
    QCOMPARE(bare.model()->roles(), QByteArrayList{"done"});
    QCOMPARE(a->data(257), QVariant(true));
    // A name the model does not know is kept and answers once it is named.
    QCOMPARE(a->data(258), QVariant());
    bare.model()->setRoles({"done", "owner"});
    QCOMPARE(a->data(258), QVariant(QStringLiteral("Ada")));

    WatchedTreeModel named;
    // A model that has names keeps them, and values are matched by name and not by position:
    // "done" is 257 in the first model but 258 here.
    named.model()->setRoles({"owner", "done"});
    a = reader.readData(document, named.root()).value(0);
    QCOMPARE(named.model()->roles(), QByteArrayList({"owner", "done"}));
    QCOMPARE(a->data(258), QVariant(true));
    QCOMPARE(a->data(257), QVariant(QStringLiteral("Ada")));
}

void tst_TreeJson::componentInstances()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(taskDocument, QUrl(QStringLiteral("qrc:/task.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));

    WatchedTreeModel model;
    model.model()->setRoles({"done", "label", "owner"});
    TreeJsonReader reader;
    reader.setComponent(&component);
    // Values go to a property of the instance if the type has one of that name, even for "count"
    // and "extra", which are no roles of the model. "owner" is no property and is kept as role
    // data.
    const QList<TreeNode *> made = reader.readData(R"({"nodes": [
        {"values": {"display": "always done", "label": "L", "count": 3, "extra": [1, "two"], "owner": "Ada"},
         "children": [{"values": {"display": "child", "done": true}}]}]})", model.root());
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    TreeNode *top = made.value(0);
    QVERIFY(top);
    QCOMPARE(top->property("label"), QVariant(QStringLiteral("L")));
    QCOMPARE(top->property("count"), QVariant(3));
    QCOMPARE(top->property("extra").toList(), QVariantList({1, QStringLiteral("two")}));
    // The document gives this node no "done", so the value comes from the binding in the type.
    QCOMPARE(top->property("done"), QVariant(true));
    QCOMPARE(top->data(259), QVariant(QStringLiteral("Ada")));
    TreeNode *child = top->childNode(0);
    QCOMPARE(child->metaObject(), top->metaObject());
    // The value replaces the binding the type declares.
    QCOMPARE(child->property("done"), QVariant(true));
    QCOMPARE(child->property("label"), QVariant(QStringLiteral("unnamed")));
    QCOMPARE(model.describe(), QStringLiteral("always done(child)"));

    const QByteArray text = TreeJsonWriter().write(model.model()).toJson();
    WatchedTreeModel copy;
    copy.model()->setRoles({"done", "label", "owner"});
    // The reader still has its component, so the copy consists of instances as well.
    reader.readData(text, copy.root());
    QCOMPARE(TreeJsonWriter().write(copy.model()).toJson(), text);
}

void tst_TreeJson::refusedDocuments_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("withComponent");
    QTest::addColumn<QString>("error");
    for (const HostileDocument &document : hostileDocuments())
        QTest::newRow(document.tag) << document.json << document.withComponent << document.error;
}

void tst_TreeJson::refusedDocuments()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, withComponent);
    QFETCH(QString, error);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(taskDocument, QUrl(QStringLiteral("qrc:/task.qml")));
    WatchedTreeModel model(QStringLiteral("A(A1) B"));
    TreeNode *a = model.node(QStringLiteral("A"));
    // The QObject children are compared in addition to the outline. A half-built node left behind
    // under the target would show up here even if it never entered the tree.
    const QObjectList owned = a->children();

    TreeJsonReader reader;
    // The component is always built but only set for rows that ask for it, so the others are read
    // into plain nodes.
    if (withComponent)
        reader.setComponent(&component);
    // Both a node inside the tree and the root serve as target. The state is checked after both
    // reads, so neither may have changed anything.
    for (TreeNode *target : {a, model.root()}) {
        QVERIFY(reader.readData(json, target).isEmpty());
        QVERIFY(reader.hasError());
        QVERIFY2(reader.errorString().contains(error), qPrintable(reader.errorString()));
    }
    QCOMPARE(model.describe(), QStringLiteral("A(A1) B"));
    QCOMPARE(model.takeSignals(), QStringList());
    QCOMPARE(model.model()->roles(), QByteArrayList());
    QCOMPARE(a->children(), owned);
}

void tst_TreeJson::deepTreesAreNotWritten()
{
    TreeNode top;
    TreeNode *last = &top;
    // The 401 nodes below top and top itself, which is written too, make 402 levels. That is over
    // the writer's default of 400 and exactly at the limit of 402 set further down.
    for (int i = 0; i < 401; ++i)
        last = last->insertNodes(-1, 1).constFirst();
    TreeJsonWriter writer;
    QVERIFY(writer.write(&top).isNull());
    QVERIFY2(writer.errorString().contains(QStringLiteral("deeper than 400 levels")), qPrintable(writer.errorString()));
    writer.setMaximumDepth(402);
    const QByteArray text = writer.write(&top).toJson();
    QVERIFY(!text.isEmpty());

    TreeNode copy;
    TreeJsonReader reader;
    // The reader has a depth limit of its own, and raising the writer's does not affect it.
    QVERIFY(reader.readData(text, &copy).isEmpty());
    reader.setMaximumDepth(402);
    QCOMPARE(reader.readData(text, &copy).size(), 1);
}

void tst_TreeJson::duplicateKeysAgainstAReference_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed = 1; seed <= 300; ++seed)
        QTest::addRow("seed %llu", seed) << seed;
}

// The text is valid JSON, but no tree document, so a reader that finds no
// duplicate refuses it for another reason.
void tst_TreeJson::duplicateKeysAgainstAReference()
{
    QFETCH(quint64, seed);
    RandomChoices choices(seed);
    const DuplicateKeyDocument document(choices);
    // Checks the generator first: QJsonDocument accepts repeated keys, so an error here means that
    // the text itself is malformed.
    QJsonParseError error;
    QJsonDocument::fromJson(document.text(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, document.text().constData());

    TreeNode target;
    TreeJsonReader reader;
    QVERIFY(reader.readData(document.text(), &target).isEmpty() || document.expectedPath().isEmpty());
    const QString twice = QStringLiteral(": the key is given twice in one object");
    // The whole message must match, as in "a.nodes: the key is given twice in one object". The
    // duplicate must therefore be reported ahead of whatever else makes the text no tree document.
    if (document.expectedPath().isEmpty())
        QVERIFY2(!reader.errorString().contains(twice), qPrintable(reader.errorString() + QLatin1Char(' ') + QString::fromUtf8(document.text())));
    else
        QCOMPARE(reader.errorString(), document.expectedPath() + twice);
}

void tst_TreeJson::formatVersions_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addRow("version 1") << QByteArray(R"({"format": 1, "nodes": [{"values": {"display": "A"}}]})");
    QTest::addRow("version 1.0") << QByteArray(R"({"nodes": [{"values": {"display": "A"}}], "format": 1.0})");
    QTest::addRow("no version") << QByteArray(R"({"nodes": [{"values": {"display": "A"}}]})");
    // Keys that repeat in different objects are no duplicates.
    QTest::addRow("keys of sibling objects")
            << QByteArray(R"({"nodes": [{"values": {"display": "A"}, "children": [{"values": {"display": "B"},
                  "children": []}, {"values": {"nodes": "\"nodes\"", "x": {"nodes": 1}}}]}]})");
}

void tst_TreeJson::formatVersions()
{
    QFETCH(QByteArray, json);
    WatchedTreeModel model;
    TreeJsonReader reader;
    QCOMPARE(reader.readData(json, model.root()).size(), 1);
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(model.root()->childNode(0)->displayData(), QVariant(QStringLiteral("A")));
    // The writer states the version as 1 even if the document that was read had none.
    QCOMPARE(TreeJsonWriter().write(model.model()).object().value(QStringLiteral("format")), QJsonValue(1));
}

// A url is written as its text and read back as a url by a property of
// that type; a role value stays the text, as nothing says it was a url.
void tst_TreeJson::urlValues()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(taskDocument, QUrl(QStringLiteral("qrc:/task.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // %25 stands for a percent sign within the file name. The text must keep it encoded, and
    // encode the space as %20, or the name could not be restored from it.
    const QUrl link(QStringLiteral("file:///home/me/100%25 done.json"));

    WatchedTreeModel model;
    model.model()->setRoles({"link", "source"});
    TreeJsonReader reader;
    reader.setComponent(&component);
    TreeNode *node = reader.readData(R"({"nodes": [{}]})", model.root()).value(0);
    QVERIFY(node);
    node->setProperty("link", link);
    // The type has no "source" property, so this url is plain role data, the case in which only
    // its text comes back.
    node->setData(QUrl(QStringLiteral("qrc:/plans/plan.json")), 258);

    TreeJsonWriter writer;
    const QByteArray text = writer.write(model.model()).toJson();
    QVERIFY2(writer.warnings().isEmpty(), qPrintable(writer.warnings().join(QLatin1Char('\n'))));
    const QJsonObject values = QJsonDocument::fromJson(text).object().value(QStringLiteral("nodes")).toArray()
                                       .at(0).toObject().value(QStringLiteral("values")).toObject();
    QCOMPARE(values.value(QStringLiteral("link")), QJsonValue(QStringLiteral("file:///home/me/100%25%20done.json")));
    QCOMPARE(values.value(QStringLiteral("source")), QJsonValue(QStringLiteral("qrc:/plans/plan.json")));

    WatchedTreeModel copy;
    copy.model()->setRoles({"link", "source"});
    TreeNode *read = reader.readData(text, copy.root()).value(0);
    QVERIFY2(read, qPrintable(reader.errorString()));
    QCOMPARE(read->property("link"), QVariant(link));
    QCOMPARE(read->property("link").toUrl().toLocalFile(), QStringLiteral("/home/me/100% done.json"));
    QCOMPARE(read->data(258), QVariant(QStringLiteral("qrc:/plans/plan.json")));
    QCOMPARE(TreeJsonWriter().write(copy.model()).toJson(), text);
}

// The core takes no insertion while a model announces a change; a read
// made then fails as a whole and leaves no node behind.
void tst_TreeJson::readsWhileTheModelAnnounces()
{
    WatchedTreeModel model(QStringLiteral("A(A1) B"));
    TreeNode *a = model.node(QStringLiteral("A"));
    const QObjectList owned = a->children();
    TreeJsonReader reader;
    // Starts with one null entry, so that an empty list afterwards proves the read took place and
    // returned nothing.
    QList<TreeNode *> made{nullptr};
    QObject::connect(model.model(), &QAbstractItemModel::rowsAboutToBeRemoved, model.model(), [&] {
        made = reader.readData(R"({"roles": ["done"], "nodes": [{"values": {"display": "X"}}]})", a);
    });
    QTest::ignoreMessage(QtWarningMsg, "Pl::TreeNode: cannot change the tree while its model announces a change");
    // The removal triggers the read from within its own announcement. Only the read is refused; B
    // is still removed.
    model.root()->removeNode(model.node(QStringLiteral("B")));
    QVERIFY(made.isEmpty());
    QVERIFY(reader.hasError());
    QVERIFY2(reader.errorString().contains(QStringLiteral("announcing a change")), qPrintable(reader.errorString()));
    QCOMPARE(model.describe(), QStringLiteral("A(A1)"));
    QCOMPARE(a->children(), owned);
    QCOMPARE(model.model()->roles(), QByteArrayList());
}

void tst_TreeJson::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("plan.json"));
    WatchedTreeModel model(QStringLiteral("A(A1 A2) B"));
    TreeJsonWriter writer;
    QVERIFY(writer.writeFile(model.model(), fileName));
    QVERIFY(!writer.writeFile(model.model(), dir.filePath(QStringLiteral("missing/plan.json"))));
    QVERIFY(writer.errorString().contains(QStringLiteral("missing/plan.json")));
    // A tree too deep to write leaves the file as it was.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // open() fails on a file that is already open, and the file is opened again below to compare
    // its content.
    file.close();
    // A1 and A2 lie on the second level, so a limit of 1 refuses this tree.
    writer.setMaximumDepth(1);
    QVERIFY(!writer.writeFile(model.model(), fileName));
    QVERIFY2(writer.errorString().startsWith(fileName + QStringLiteral(": not saved, the file is unchanged: nodes[0]")),
             qPrintable(writer.errorString()));
    QVERIFY(writer.errorString().endsWith(QStringLiteral("the tree is deeper than 1 levels")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
    writer.setMaximumDepth(400);

    WatchedTreeModel copy(QStringLiteral("Z"));
    TreeJsonReader reader;
    // Row 0 puts both nodes ahead of Z, which was there before.
    QCOMPARE(reader.readFile(fileName, copy.root(), 0).size(), 2);
    QCOMPARE(copy.describe(), QStringLiteral("A(A1 A2) B Z"));

    QVERIFY(reader.readFile(dir.filePath(QStringLiteral("none.json")), copy.root()).isEmpty());
    QVERIFY(reader.errorString().startsWith(dir.filePath(QStringLiteral("none.json"))));
    // The document is longer than 20 bytes, so the size limit refuses a file that was read without
    // error above.
    reader.setMaximumSize(20);
    QVERIFY(reader.readFile(fileName, copy.root()).isEmpty());
    QVERIFY(reader.errorString().contains(QStringLiteral("larger than 20 bytes")));
    QCOMPARE(copy.describe(), QStringLiteral("A(A1 A2) B Z"));
}

// Creates a QCoreApplication, so the tests need no display. The .moc file has to be included after
// the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_TreeJson)

#include "tst_treejson.moc"
