// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "hostiledocuments.h"

// Supplies the table of documents a read has to refuse, each row a tag, the JSON text, a part of
// the expected message and a flag. Rows with the flag set are read into the node type declared
// here, and nestedNodes() makes the deep documents. The rows name done, count and label with their
// types in their expected messages, so a property renamed or retyped here has to change there too.
const char *const taskDocument = R"(
    import Pelorin.Models
    TreeNode {
        property bool done: display === "always done"
        property int count
        property string label: "unnamed"
        property var extra
        property url link
    }
)";

// The innermost node is the bare {}, so only depth - 1 wrappers go around it: depth 3 gives
// {"nodes": [{"children": [{"children": [{}]}]}]}. A depth of 1 repeats nothing and gives one
// node, and so does 0, as repeated() returns an empty array for a negative count.
QByteArray nestedNodes(int depth)
{
    return "{\"nodes\": [" + QByteArray("{\"children\": [").repeated(depth - 1) + "{}"
           + QByteArray("]}").repeated(depth - 1) + "]}";
}

QList<HostileDocument> hostileDocuments()
{
    QList<HostileDocument> documents;
    // The expected text is decoded as UTF-8 because the last row's message holds a character
    // beyond Latin-1. Rows leave component out unless they need the properties of taskDocument.
    const auto row = [&documents](const char *tag, const QByteArray &json, const char *error, bool component = false) {
        documents.append(HostileDocument{tag, json, component, QString::fromUtf8(error)});
    };
    row("no JSON", "plan", "no JSON at offset");
    row("truncated", R"({"nodes": [{"values": {)", "no JSON at offset");
    row("an array", "[]", "no JSON object");
    row("no nodes", "{}", "\"nodes\" is undefined, not an array");
    row("nodes an object", R"({"nodes": {}})", "\"nodes\" is an object, not an array");
    row("unknown top key", R"({"nodes": [], "extra": 1})", "unknown key \"extra\"");
    row("roles a string", R"({"roles": "done", "nodes": []})", "\"roles\" is a string");
    row("role a number", R"({"roles": ["done", 2], "nodes": []})", "roles[1] is a number");
    row("node a number", R"({"nodes": [{}, 1]})", "nodes[1] is a number, not an object");
    row("unknown node key", R"({"nodes": [{"child": []}]})", "nodes[0] has an unknown key \"child\"");
    row("values an array", R"({"nodes": [{"values": ["A"]}]})", "nodes[0].values is an array");
    row("children an object", R"({"nodes": [{"children": {}}]})", "nodes[0].children is an object");
    row("deep error", R"({"nodes": [{"children": [{}, {"children": [null]}]}]})",
        "nodes[0].children[1].children[0] is null");
    // Here the JSON itself is expected to fail to parse, before the depth of its nodes counts:
    // 100000 levels of nodes make about 200000 nested brackets.
    row("nodes nested 100000 deep", nestedNodes(100000), "no JSON at offset");
    row("value nested 100000 deep",
        R"({"nodes": [{"values": {"x": )" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}}]}",
        "no JSON at offset");
    // One level above the limit of 400. With some 800 nested brackets the text is still expected
    // to parse, so the message is about nodes and not about JSON.
    row("nodes beyond the depth limit", nestedNodes(401), "nested deeper than 400 levels");
    row("value beyond the nesting limit",
        R"({"nodes": [{"values": {"x": )" + QByteArray(40, '[') + QByteArray(40, ']') + "}}]}",
        "nodes[0].values.x: lists or maps nested deeper than 32 levels");
    row("bool from a string", R"({"nodes": [{}, {"values": {"done": "yes"}}]})",
        "nodes[1].values.done is a string, which the property done of type bool does not take", true);
    row("int from a fraction", R"({"nodes": [{"values": {"count": 1.5}}]})",
        "property count of type int does not take", true);
    // 1e12 is a whole number, so it passes where 1.5 fails, but it is far above 2147483647, the
    // largest 32-bit int.
    row("int out of range", R"({"nodes": [{"values": {"count": 1e12}}]})",
        "property count of type int does not take", true);
    row("string from a number", R"({"nodes": [{"children": [{"values": {"label": 5}}]}]})",
        "nodes[0].children[0].values.label is a number", true);
    row("display from null", R"({"nodes": [{"values": {"objectName": null}}]})",
        "property objectName of type QString does not take");
    row("a newer format", R"({"format": 2, "nodes": []})",
        "the document has format version 2, newer than version 1, the newest this reader knows");
    // The keys "tree" and "id" are unknown to version 1, yet the message has to be about the
    // version: the format is judged before the keys are.
    row("a newer format with keys of its own", R"({"format": 3, "tree": {}, "nodes": [{"id": 1}]})",
        "the document has format version 3, newer than version 1");
    row("format a string", R"({"format": "1", "nodes": []})",
        "\"format\" is a string, not a version number");
    row("format zero", R"({"format": 0, "nodes": []})", "\"format\" is 0, not a version number");
    row("format a fraction", R"({"format": 1.5, "nodes": []})", "\"format\" is 1.5, not a version number");
    // A parsed JSON object holds a key once, so a repeated key has to be noticed in the text
    // itself; the path in the message names the object that repeats it.
    row("nodes twice", R"({"nodes": [{}], "nodes": []})", "nodes: the key is given twice in one object");
    row("roles twice", R"({"roles": [], "nodes": [], "roles": ["done"]})", "roles: the key is given twice");
    row("children twice", R"({"nodes": [{}, {"children": [{}], "values": {}, "children": []}]})",
        "nodes[1].children: the key is given twice in one object");
    row("a value key twice", R"({"nodes": [{"children": [{"values": {"display": "A", "display": "B"}}]}]})",
        "nodes[0].children[0].values.display: the key is given twice");
    row("a key twice inside a value", R"({"nodes": [{"values": {"tags": [1, {"k": 1, "j": 2, "k": 3}]}}]})",
        "nodes[0].values.tags[1].k: the key is given twice");
    row("a key twice, once escaped", R"({"\u006eodes": [], "nodes": []})", "nodes: the key is given twice");
    // The surrogate pair d83d, de9a decodes to U+1F69A, the character the second key holds
    // directly. This is no raw string because the second key needs the compiler to turn \U0001F69A
    // into the character.
    row("an escaped key twice", "{\"nodes\": [{\"values\": {\"\\ud83d\\ude9a\": 1, \"\U0001F69A\": 2}}]}",
        "nodes[0].values.\U0001F69A: the key is given twice");
    return documents;
}
