// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The text that TreeJsonWriter::writeFile() writes straight from the nodes,
// against Qt's own writer: QJsonDocument::toJson() of the document that
// write() makes of the same tree, byte for byte, with the same warnings.

#include "randomchoices.h"

#include <treejsonwriter.h>
#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qfile.h>
#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qloggingcategory.h>
#include <QtCore/qtemporarydir.h>
#include <QtCore/qurl.h>
#include <QtGui/qcolor.h>
#include <QtTest/qtest.h>

#include <limits>

using Pl::TreeJsonWriter;
using Pl::TreeModel;
using Pl::TreeNode;

namespace {

QString randomText(RandomChoices &choices)
{
    static const QString texts[] = {
        QString(), QStringLiteral("plain"), QStringLiteral("quote \" backslash \\ slash /"),
        QStringLiteral("\b\f\n\r\t and \x01\x1f\x7f"), QStringLiteral("Umzug \u00e4\u20ac \U0001F69A"),
        QString(QChar(0xd83d)) + QStringLiteral(" lone high, lone low ") + QChar(0xde9a),
        QStringLiteral("\u2028\u2029\ufeff\uffff"), QString(QChar(0xdbff)),
    };
    // The bound is the number of texts above. Among them are lone surrogates, which have no valid
    // UTF-8 form, and control characters, which a JSON string must escape.
    return texts[choices.below(8)];
}

QVariant randomValue(RandomChoices &choices, int nesting = 0)
{
    // The C++ types differ as well as the values, because a QVariant keeps int, float, double and
    // the unsigned types apart. 2 to the power of 53 is where a double stops holding every
    // integer.
    static const QVariant numbers[] = {
        0, -1, std::numeric_limits<int>::min(), qlonglong(1) << 53, std::numeric_limits<qlonglong>::min(),
        0.1, -0.0, 1e300, 4.9e-324, 3.0, 1e21, float(0.1f), uint(4000000000u), qulonglong(7), short(-3),
    };
    // Lists and maps are cases 6 and up, and only drawn below nesting 2, so containers lie at most
    // two deep and the recursion ends.
    switch (choices.below(nesting < 2 ? 9 : 6)) {
    case 0: return randomText(choices);
    case 1: return numbers[choices.below(15)];
    case 2: return choices.below(2) == 1;
    case 3: return QVariant::fromValue(nullptr);
    case 4: return QUrl(QStringLiteral("https://example.org/a b?q=%1").arg(choices.below(9)));
    // JSON has no form for NaN, and none of its own for a colour, so this case exercises the
    // warnings that the test compares.
    case 5: return choices.below(4) == 0 ? QVariant(QColor(Qt::red)) : QVariant(qQNaN());
    case 6: {
        QVariantList list;
        for (quint32 i = choices.below(4); i > 0; --i)
            list.append(randomValue(choices, nesting + 1));
        return list;
    }
    case 7: return QStringList{randomText(choices), QStringLiteral("b")};
    default: {
        QVariantMap map;
        // The digit lets one text serve as several keys. When text and digit both repeat, the
        // later value replaces the earlier.
        for (quint32 i = choices.below(4); i > 0; --i)
            map.insert(randomText(choices) + QString::number(choices.below(3)), randomValue(choices, nesting + 1));
        return map;
    }
    }
}

void growTree(RandomChoices &choices, TreeNode *parent, int depth, int *budget)
{
    // The budget is shared by the whole recursion and counts every node. A level ends with a
    // chance of one in six at the top and one in three below.
    while (*budget > 0 && choices.below(depth == 0 ? 6 : 3) != 0) {
        --*budget;
        TreeNode *node = parent->insertNodes(-1, 1).constFirst();
        // 0 and 3 are the display and tool tip roles; 257 to 260 belong to the four names the test
        // gives the model.
        for (int role : {0, 3, 257, 258, 259, 260}) {
            if (choices.below(3) == 0)
                node->setData(randomValue(choices), role);
        }
        // Nodes at depth 5 get no children, so a tree has at most six levels.
        if (depth < 5)
            growTree(choices, node, depth + 1, budget);
    }
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives no bytes, which then differ from the expected text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_TreeJsonText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameBytesAsQtsWriter_data();
    void sameBytesAsQtsWriter();

private:
    QTemporaryDir m_dir;
};

void tst_TreeJsonText::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every tree warns of the values that JSON cannot hold, twice, and the
    // model of the role name that shadows a standard one.
    QLoggingCategory::setFilterRules(QStringLiteral("pelorin.models*.warning=false"));
}

void tst_TreeJsonText::sameBytesAsQtsWriter_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<bool>("subtree");
    // Every fourth seed writes one subtree and not the model. Those seeds are even, so they use
    // the first set of role names.
    for (quint64 seed = 1; seed <= 60; ++seed)
        QTest::addRow("seed %llu", seed) << seed << (seed % 4 == 0);
    QTest::addRow("an empty model") << quint64(0) << false;
}

void tst_TreeJsonText::sameBytesAsQtsWriter()
{
    QFETCH(quint64, seed);
    QFETCH(bool, subtree);
    RandomChoices choices(seed);
    TreeModel model;
    // Names that sort differently by bytes and by UTF-16, a standard name
    // again (the first role of it that has a value wins) and an empty one.
    if (seed % 2 == 0)
        model.setRoles({"done", "\xc3\xa4pfel", "\xef\xbd\x81", "display"});
    else
        model.setRoles({"z", "", "\xf0\x9f\x9a\x9a", "a"});
    // growTree() may stop early by chance, so the loop calls it until all 120 nodes exist. Seed 0
    // makes none, and its row writes the model, not top.
    int budget = seed == 0 ? 0 : 120;
    while (budget > 0)
        growTree(choices, model.rootNode(), 0, &budget);
    TreeNode *top = model.rootNode()->childNode(0);

    // Each way has its own writer, so that the warnings of one do not mix with those of the other.
    TreeJsonWriter reference;
    const QJsonDocument document = subtree ? reference.write(top) : reference.write(&model);
    const QString fileName = m_dir.filePath(QStringLiteral("tree.json"));
    TreeJsonWriter writer;
    QVERIFY(subtree ? writer.writeFile(top, fileName) : writer.writeFile(&model, fileName));
    QCOMPARE(fileBytes(fileName), document.toJson(QJsonDocument::Indented));
    QCOMPARE(writer.warnings(), reference.warnings());
}

QTEST_MAIN(tst_TreeJsonText)

#include "tst_treejsontext.moc"
