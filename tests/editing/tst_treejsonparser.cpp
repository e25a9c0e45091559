// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The reader parses text itself, in one pass. This holds it against the
// way text took before: Qt's JSON parser, the duplicate-key scan and the
// checks of the document object (read(QJsonDocument)). Over the hostile
// documents, random documents of every kind of value and spelling, every
// truncation of a small document and random damage to it, both ways must
// make the same tree or refuse with the same message.

#include "hostiledocuments.h"
#include "randomchoices.h"
#include "treejsonduplicatekeys_p.h"
#include "watchedtreemodel.h"

#include <treejsonreader.h>
#include <treenode.h>

#include <QtCore/qjsondocument.h>
#include <QtCore/qregularexpression.h>
#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>
#include <QtTest/qtest.h>

#include <memory>

using Pl::TreeJsonReader;
using Pl::TreeNode;

namespace {

// The text read as the reader read it before it parsed text itself.
QList<TreeNode *> readThroughDocument(TreeJsonReader &reader, const QByteArray &json, TreeNode *parent, QString *error)
{
    // Each refusal sets the message and returns an empty list, so compareReads() can compare both
    // the text of the error and the number of nodes made.
    const auto refuse = [error](const QString &message) {
        *error = message;
        return QList<TreeNode *>();
    };
    // The order of the checks decides which message a text with several faults gets: size, then
    // syntax, then duplicate keys, then the tree format. A text of exactly maximumSize() bytes
    // still passes.
    if (json.size() > reader.maximumSize())
        return refuse(QStringLiteral("the text is larger than %1 bytes").arg(reader.maximumSize()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("no JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    // The scan works on the text, because a QJsonObject holds one value per key and the document
    // no longer shows that a key came twice. It runs after the parse, so it only sees text that
    // parsed.
    const QString duplicate = Pl::TreeJsonDuplicateKeys::find(json);
    if (!duplicate.isEmpty())
        return refuse(duplicate + QStringLiteral(": the key is given twice in one object"));
    // The error string is copied after a successful read too, so the comparison also covers what
    // the reader reports when nothing went wrong.
    const QList<TreeNode *> made = reader.read(document, parent);
    *error = reader.errorString();
    return made;
}

// Everything a read gives a node and its subtree: role values, the
// properties its type declares, dynamic properties, with their types.
void describe(const TreeNode *node, int level, QString *out)
{
    // Writing through QDebug shows a variant with its type, so an int 1 and a double 1 give
    // different text.
    QDebug debug(out);
    debug.nospace() << QByteArray(2 * level, ' ') << "node " << node->objectName();
    // 0 to 5 are Qt's standard roles from display to what's-this, and 256 is Qt::UserRole, where
    // custom roles begin. Invalid values are left out, so a role set to null and a role never set
    // can be told apart where the node keeps the difference.
    for (int role : {0, 1, 2, 3, 4, 5, 256, 257, 258, 259, 260, 261}) {
        const QVariant value = node->data(role);
        if (value.isValid())
            debug << " " << role << "=" << value;
    }
    // Counting from TreeNode's own property count skips what every node has. For a plain TreeNode
    // the loop is empty; for a type made by the component it lists what that type adds.
    const QMetaObject *meta = node->metaObject();
    for (int i = TreeNode::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        debug << " " << meta->property(i).name() << "=" << meta->property(i).read(node);
    for (const QByteArray &name : node->dynamicPropertyNames())
        debug << " " << name << "=" << node->property(name.constData());
    debug << "\n";
    // The level sets the indent, two spaces for each, so a child and a sibling with the same
    // values still give different text.
    for (qsizetype i = 0; i < node->childCount(); ++i)
        describe(node->childNode(i), level + 1, out);
}

// The parent itself is left out and no address is written, so the text of two separate models can
// be compared directly.
QString describeChildren(const TreeNode *parent)
{
    QString out;
    for (qsizetype i = 0; i < parent->childCount(); ++i)
        describe(parent->childNode(i), 0, &out);
    return out;
}

// A document with a value of every kind, escapes, numbers spelled in
// several ways, children, roles and a format.
const QByteArray smallDocument = R"({"format": 1.0, "roles": ["done", "tags"], "nodes": [
 {"values": {"display": "Pack \"b\" \u00e9\ud83d\ude9a € \/", "done": true, "tags": [1, -2.5e3, null, {"k": "v", "n": [false]}],
   "priority": 0.1, "count": 12, "objectName": "first"},
  "children": [{"values": {"display": "x\ty", "label": "L", "big": 9223372036854775807}}, {}]},
 {"children": [], "values": {"toolTip": "", "extra": 1E2, "link": "file:///a%20b"}}]}
)";

// Random documents, mostly of the tree format and mostly valid, in random
// spellings: white space, key order, escapes, number forms.
class RandomDocument
{
public:
    // The whole text is made here, and the choices are not drawn from afterwards. The same seed
    // therefore gives the same text.
    explicit RandomDocument(RandomChoices &choices) : m_choices(choices)
    {
        m_text += '{';
        space();
        // The spellings 1, 1.0 and 10e-1 are one number; the other options are different numbers
        // or a string. The separator can follow without a check, as "nodes" always comes later.
        const bool format = chance(3);
        if (format) {
            member("format");
            m_text += pick({"1", "1.0", "10e-1", "2", "0", "\"1\""});
            separator();
        }
        if (chance(2)) {
            member("roles");
            m_text += pick({"[]", "[\"done\"]", "[\"tags\", \"done\", \"priority\"]", "[\"done\", \"done\"]", "[1]"});
            separator();
        }
        member("nodes");
        nodes(1);
        space();
        m_text += '}';
        space();
    }

    const QByteArray &text() const { return m_text; }

private:
    // True about once in oneIn draws: chance(40) is rare, !chance(4) is the usual case.
    bool chance(quint32 oneIn) { return m_choices.below(oneIn) == 0; }
    const char *pick(std::initializer_list<const char *> options)
    {
        // Listing an option twice doubles its share: in space() the empty string is two of six, so
        // a third of the gaps hold nothing.
        return options.begin()[m_choices.below(quint32(options.size()))];
    }

    void space() { m_text += pick({"", "", " ", "\n    ", "\t", "\r\n"}); }
    void separator()
    {
        space();
        m_text += ',';
        space();
    }
    void member(const char *key)
    {
        string(QString::fromUtf8(key));
        space();
        m_text += ':';
        space();
    }

    void nodes(int depth)
    {
        m_text += '[';
        // The top level gets 0 to 4 nodes, deeper levels 0 to 2. At depth 5 the count is 0, so the
        // array is empty and no node lies deeper than level 4, which ends the recursion.
        const quint32 count = depth > 4 ? 0 : m_choices.below(depth == 1 ? 5 : 3);
        for (quint32 i = 0; i < count; ++i) {
            if (i > 0)
                separator();
            node(depth);
        }
        m_text += ']';
    }

    void node(int depth)
    {
        m_text += '{';
        // Children may come before or after the values, because a one-pass reader meets the two in
        // the order of the text, while a document object offers them in any order.
        const bool childrenFirst = chance(2);
        const bool hasValues = !chance(4);
        const bool hasChildren = chance(2);
        bool first = true;
        // Writes the comma before each member except the first, whichever members this node
        // happens to get.
        const auto next = [&] {
            if (!first)
                separator();
            first = false;
        };
        if (hasChildren && childrenFirst) {
            next();
            member("children");
            nodes(depth + 1);
        }
        if (hasValues) {
            next();
            member("values");
            values();
        }
        if (hasChildren && !childrenFirst) {
            next();
            member("children");
            nodes(depth + 1);
        }
        // About one node in forty also gets a key that is close to "children" but not the same.
        if (chance(40)) {
            next();
            member("child");
            m_text += "[]";
        }
        m_text += '}';
    }

    void values()
    {
        static const char *const keys[] = {"display", "toolTip", "done", "count", "label", "extra",
                                           "link", "objectName", "priority", "tags", "", "owner"};
        m_text += '{';
        // Keys are drawn independently of each other, so one object can hold the same key twice
        // and reach the duplicate-key check. The bound 12 in the loop must match the length of the
        // array above.
        const quint32 count = m_choices.below(4);
        for (quint32 i = 0; i < count; ++i) {
            if (i > 0)
                separator();
            const char *key = keys[m_choices.below(12)];
            member(key);
            value(0, QByteArray(key));
        }
        m_text += '}';
    }

    // Values mostly of the kind their key's property takes.
    void value(int nesting, const QByteArray &key)
    {
        // Seven kinds are drawn, with 4 and 5 both arrays, so arrays are twice as likely as
        // objects. Beyond 35 levels only the kinds 0 to 3 remain, which hold no further values, so
        // the recursion ends.
        quint32 kind = m_choices.below(nesting > 35 ? 4 : 7);
        // Three times in four a known key gets the fitting kind, and otherwise whatever was drawn.
        // Values inside arrays and objects pass an empty key and keep the drawn kind.
        if (!chance(4)) {
            if (key == "done")
                kind = 1;
            else if (key == "count")
                kind = 2;
            else if (key == "display" || key == "label" || key == "link" || key == "objectName")
                kind = 0;
        }
        switch (kind) {
        case 0:
            string(pickText());
            return;
        case 1:
            m_text += pick({"true", "false"});
            return;
        case 2:
            // Several of these sit at a limit or one past it: 2147483647 is the largest int and
            // 2147483648 no longer fits, and the same goes for the 64-bit pair. 1E400 is beyond
            // the range of a double, and 1e-400 is too small for one.
            m_text += pick({"0", "-0", "12", "-7", "2147483647", "2147483648", "-2147483649", "1.0", "1.5", "1e2",
                            "1E400", "1e-400", "4.9e-324", "0.1", "-2.5e3", "9223372036854775807",
                            "9223372036854775808", "-9223372036854775808", "123456789012345678901234", "1.00"});
            return;
        case 3:
            m_text += "null";
            return;
        case 4:
        case 5: {
            m_text += '[';
            // Beyond 30 levels an array holds exactly one value instead of up to two, so deep
            // values go on as a single chain and do not branch.
            const quint32 count = nesting > 30 ? 1 : m_choices.below(3);
            for (quint32 i = 0; i < count; ++i) {
                if (i > 0)
                    separator();
                value(nesting + 1, {});
            }
            m_text += ']';
            return;
        }
        default: {
            m_text += '{';
            const quint32 count = m_choices.below(3);
            for (quint32 i = 0; i < count; ++i) {
                if (i > 0)
                    separator();
                // With three keys for up to two members, duplicate keys also turn up inside nested
                // values, one of them outside ASCII.
                member(pick({"k", "j", "\u00e9"}));
                value(nesting + 1, {});
            }
            m_text += '}';
            return;
        }
        }
    }

    QString pickText()
    {
        static const QString texts[] = {
            QString(), QStringLiteral("Pack"), QStringLiteral("normal"), QStringLiteral("quote \" and \\ backslash"),
            QStringLiteral("Umzug \u00e4\u20ac \U0001F69A"), QStringLiteral("line\nbreak\ttab\x01"),
            QStringLiteral("file:///home/me/a%20b.json"), QString(QChar(0xd800)) + QStringLiteral("lone"),
            QStringLiteral("a rather longer title of a task, to be shared or not"),
        };
        // The bound must match the number of texts above. They cover characters of two, three and
        // four bytes in UTF-8, control characters, a slash and a lone surrogate.
        return texts[m_choices.below(9)];
    }

    // Each character as itself or escaped, at random; lone surrogates only
    // escaped, as UTF-8 cannot hold them.
    void string(const QString &text)
    {
        m_text += '"';
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A high surrogate and the low one after it are one character and are written
            // together; toUtf8() on half of a pair would lose it.
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const qsizetype length = pair ? 2 : 1;
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                m_text += '\\';
                m_text += char(c.unicode());
            } else if (c.isSurrogate() && !pair) {
                // A surrogate lies between d800 and dfff, so its hexadecimal form has four digits
                // already and needs no padding.
                m_text += "\\u" + QByteArray::number(c.unicode(), 16);
            } else if (chance(4)) {
                for (qsizetype j = i; j < i + length; ++j)
                    m_text += "\\u" + QByteArray::number(text.at(j).unicode(), 16).rightJustified(4, '0');
            } else if (c == QLatin1Char('/') || chance(30)) {
                // This replaces the character, not only its spelling, so a text or a key hit here
                // changes. JSON defines \/ but not \q, and both ways must treat the latter alike.
                m_text += pick({"\\/", "\\q"});
            } else {
                // Control characters from pickText() can pass here unescaped, which JSON's grammar
                // does not allow, so some documents test that as well.
                m_text += text.mid(i, length).toUtf8();
            }
            // Together with the loop's own step this passes over the second half of a pair; for a
            // single character it adds nothing.
            i += length - 1;
        }
        m_text += '"';
    }

    RandomChoices &m_choices;
    QByteArray m_text;
};

// The small document with a few bytes changed, taken out or put in.
QByteArray damaged(RandomChoices &choices)
{
    static const char bytes[] = {'"', '\\', '{', '}', '[', ']', ',', ':', ' ', '0', '9', '-', '.', 'e', 'u',
                                 'n', 't', 'f', 'x', '\n', '\0', '\x01', '\x80', '\xbf', '\xc3', '\xed', '\xf4', '\xff'};
    QByteArray text = smallDocument;
    // One to three changes, with the count drawn once. Position and bound come from the current
    // size on each turn, as the text grows and shrinks; so few removals cannot empty it.
    for (quint32 i = 0, count = 1 + choices.below(3); i < count; ++i) {
        const qsizetype at = choices.below(quint32(text.size()));
        // The array is a list of single characters with no terminator added, so sizeof is exactly
        // the number of choices.
        const char byte = bytes[choices.below(sizeof bytes)];
        switch (choices.below(3)) {
        case 0: text[at] = byte; break;
        case 1: text.remove(at, 1); break;
        default: text.insert(at, byte); break;
        }
    }
    return text;
}

} // namespace

class tst_TreeJsonParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void sameAsThroughTheDocument_data();
    void sameAsThroughTheDocument();
    void limitsAgainstTheDocument_data();
    void limitsAgainstTheDocument();

private:
    // The default limits are those of sameAsThroughTheDocument(); limitsAgainstTheDocument()
    // passes its own for each row.
    void compareReads(const QByteArray &json, bool withComponent, int depth = 400, qsizetype count = 1000000,
                      qint64 size = 64 * 1024 * 1024);

    // Declared before the component, so the component is destroyed first, while its engine still
    // exists.
    QQmlEngine m_engine;
    std::unique_ptr<QQmlComponent> m_component;
};

void tst_TreeJsonParser::initTestCase()
{
    // One component serves every row that asks for one. If it does not compile, the failure here
    // stops the whole test before any row runs.
    m_component = std::make_unique<QQmlComponent>(&m_engine);
    m_component->setData(taskDocument, QUrl(QStringLiteral("qrc:/task.qml")));
    QVERIFY2(m_component->isReady(), qPrintable(m_component->errorString()));
}

// A document that the parser refuses but the checks take is read the slow
// way, with a warning: it must not happen.
void tst_TreeJsonParser::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("fast parser")));
}

void tst_TreeJsonParser::compareReads(const QByteArray &json, bool withComponent, int depth, qsizetype count,
                                      qint64 size)
{
    // Two models start from the same small tree and each belongs to one reader, so neither read
    // can see what the other has added.
    WatchedTreeModel before(QStringLiteral("A(A1) B"));
    WatchedTreeModel now(QStringLiteral("A(A1) B"));
    TreeJsonReader reference;
    TreeJsonReader reader;
    for (TreeJsonReader *each : {&reference, &reader}) {
        // Both readers get the same component and limits; a difference in the result can then only
        // come from the way the text was read.
        each->setComponent(withComponent ? m_component.get() : nullptr);
        each->setMaximumDepth(depth);
        each->setMaximumNodeCount(count);
        each->setMaximumSize(size);
    }
    // Into a node, then into the model, which may take the roles.
    for (const QString &target : {QStringLiteral("A"), QString()}) {
        // An empty target means the root node. The second turn works on the models as the first
        // left them, so it also reads into a tree that already holds nodes from this text.
        QString error;
        const QList<TreeNode *> expected =
                readThroughDocument(reference, json, target.isEmpty() ? before.root() : before.node(target), &error);
        const QList<TreeNode *> made = reader.readData(json, target.isEmpty() ? now.root() : now.node(target));
        // The message is compared first, since it tells most about a difference. It must also
        // agree when both reads succeed.
        QCOMPARE(reader.errorString(), error);
        QCOMPARE(made.size(), expected.size());
    }
    QCOMPARE(now.model()->roles(), before.model()->roles());
    // Comparing the whole trees also covers refused reads: nodes left behind by one way and not by
    // the other would show here.
    QCOMPARE(describeChildren(now.root()), describeChildren(before.root()));
}

void tst_TreeJsonParser::sameAsThroughTheDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("withComponent");
    for (const HostileDocument &document : hostileDocuments())
        QTest::newRow(document.tag) << document.json << document.withComponent;
    QTest::newRow("small document") << smallDocument << false;
    QTest::newRow("small document, component") << smallDocument << true;
    QTest::newRow("byte order mark") << "\xef\xbb\xbf" + smallDocument << false;
    QTest::newRow("a lone byte order mark") << QByteArray("\xef\xbb\xbf") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("white space") << QByteArray(" \n\t\r ") << false;
    QTest::newRow("garbage after") << smallDocument + "x" << false;
    QTest::newRow("a second document after") << smallDocument + "{}" << false;
    // The byte is appended as a QByteArray of length 1, because as a C string it would end at once
    // and add nothing.
    QTest::newRow("nul after") << smallDocument + QByteArray(1, '\0') << false;
    QTest::newRow("form feed as space") << "\f" + smallDocument << false;
    QTest::newRow("an array") << QByteArray("[{\"nodes\": []}]") << false;
    QTest::newRow("nodes nested as deep as Qt parses") << nestedNodes(511) << false;
    // The seed is part of the row's name, so a failing row can be run alone and makes the same
    // document. Every third row creates its nodes with the component.
    for (quint64 seed = 1; seed <= 400; ++seed) {
        RandomChoices choices(seed);
        const RandomDocument document(choices);
        QTest::addRow("random document %llu", seed) << document.text() << (seed % 3 == 0);
    }
    // Each proper prefix gets a row, from no byte to all but the last. The cuts count bytes, so
    // some fall inside a character of several bytes.
    for (qsizetype size = 0; size < smallDocument.size(); ++size)
        QTest::addRow("cut after %lld bytes", qlonglong(size)) << smallDocument.left(size) << (size % 2 == 0);
    // Each seed stands for one damaged copy of the small document, and every fourth is read with
    // the component.
    for (quint64 seed = 1; seed <= 1500; ++seed) {
        RandomChoices choices(seed);
        QTest::addRow("damage %llu", seed) << damaged(choices) << (seed % 4 == 0);
    }
}

void tst_TreeJsonParser::sameAsThroughTheDocument()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, withComponent);
    compareReads(json, withComponent);
}

// The limits at their boundary, and beyond the nesting Qt's parser takes.
void tst_TreeJsonParser::limitsAgainstTheDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("depth");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qint64>("size");
    // Four nodes on two levels: one with two children, and its sibling. The rows below set each
    // limit to just enough or one too few.
    const QByteArray four = R"({"nodes": [{"children": [{}, {}]}, {}]})";
    QTest::newRow("four nodes, four allowed") << four << 400 << qsizetype(4) << qint64(four.size());
    QTest::newRow("four nodes, three allowed") << four << 400 << qsizetype(3) << qint64(1000);
    QTest::newRow("two levels, two allowed") << four << 2 << qsizetype(10) << qint64(1000);
    QTest::newRow("two levels, one allowed") << four << 1 << qsizetype(10) << qint64(1000);
    QTest::newRow("no level allowed") << four << 0 << qsizetype(10) << qint64(1000);
    QTest::newRow("no node allowed") << four << 10 << qsizetype(0) << qint64(1000);
    QTest::newRow("a byte too many") << four << 400 << qsizetype(10) << qint64(four.size() - 1);
    // In the tree format n levels of nodes need at least 2n + 1 nested objects and arrays: 1023
    // for 511 levels, 1025 for 512. Qt's parser stops at 1024, so the rows lie on both sides of
    // that.
    for (int depth : {510, 511, 512, 513, 600}) {
        // The reader's own limits are set far above what these documents need, so that only the
        // nesting of the text matters.
        QTest::addRow("%d levels, any allowed", depth) << nestedNodes(depth) << 100000 << qsizetype(100000)
                                                      << (qint64(1) << 30);
    }
}

void tst_TreeJsonParser::limitsAgainstTheDocument()
{
    QFETCH(QByteArray, json);
    QFETCH(int, depth);
    QFETCH(qsizetype, count);
    QFETCH(qint64, size);
    compareReads(json, false, depth, count, size);
}

QTEST_MAIN(tst_TreeJsonParser)

#include "tst_treejsonparser.moc"
