// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Fuzzes the JSON reader of the editing module: the input bytes are a
// document, read into a model that already has rows. A refused document
// must leave the model as it was; an accepted one must write back to a
// document that reads again to the same text. A crash, a sanitizer error or
// a broken round trip is a finding.

#include <treejsonreader.h>
#include <treejsonwriter.h>
#include <treemodel.h>
#include <treenode.h>

#include "fuzzerapplication.h"
#include <QtTest/qabstractitemmodeltester.h>

#include <cstdlib>
#include <cstdio>

namespace {

// Large inputs would spend their time making nodes rather than in new paths.
constexpr qsizetype maximumNodes = 2000;

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "fuzz_treejson: %s\n", what);
    std::abort();
}

} // namespace

PLFUZZ_QT_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Pl::TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.rootNode()->insertNodes(-1, 2).constFirst()->setDisplayData(QStringLiteral("kept"));

    Pl::TreeJsonReader reader;
    reader.setMaximumNodeCount(maximumNodes);
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<Pl::TreeNode *> made = reader.readData(json, model.rootNode(), 1);
    if (reader.hasError()) {
        if (!made.isEmpty() || model.rowCount() != 2 || model.rootNode()->children().size() != 2)
            finding("a refused document changed the model");
        return 0;
    }
    if (model.rowCount() != 2 + made.size())
        finding("the rows read are not the rows inserted");

    // What was read writes back to a document that reads to the same text.
    Pl::TreeJsonWriter writer;
    const QByteArray written = writer.write(&model).toJson();
    Pl::TreeModel copy;
    Pl::TreeJsonReader again;
    again.setMaximumNodeCount(maximumNodes + 2);
    again.readData(written, copy.rootNode());
    if (again.hasError())
        finding("a written document was refused");
    if (Pl::TreeJsonWriter().write(&copy).toJson() != written)
        finding("a written document read back differently");
    return 0;
}
