// Text engine data: the parser's tree for each kind of element and for
// malformed, cut-off and deeply nested text; the generator's exact bytes
// (layout, real numbers, strings, indentation) and its bracket and name
// primitives.

#include "document/fileformat/formats/psd/PsdEngineData.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "PsdTreeCompare.h"
#include "Tools.h"

#include <QElapsedTimer>

using namespace FormatTests;
using PsdTreeText::treeText;

namespace {

// A byte literal with its zero bytes.
template <std::size_t N> QByteArray bytesOfEngine(const char (&s)[N])
{
    // N counts the literal's terminating zero, so N - 1 drops that one byte while zeros inside the
    // text stay. Building from the bare pointer would stop at the first zero, which in UTF-16 text
    // comes right after the byte-order mark.
    return QByteArray(s, int(N - 1));
}

// Parses `text` (followed by `after`, which lies outside the data) under the
// name "EngineData"; the parent that received the tree, or an error text.
PContainerNode parseEngine(const QByteArray& text, QString* error = nullptr, const QByteArray& after = QByteArray(),
                           unsigned* consumed = nullptr)
{
    // The parser is told the length of `text` alone, though the buffer goes on with `after`.
    // Reading too far therefore shows up as wrong values, not as an end of stream.
    QByteArray bytes = text + after;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    EPSParser parser(&stream, unsigned(text.size()));
    PContainerNode parent("parent");
    try {
        parser.GetTree("EngineData", parent);
    } catch (const FileFormatError& e) {
        // The message is kept and the error goes no further, so the caller gets `parent` in the
        // state the parser left it. Without an `error` pointer a failed parse looks like one that
        // found no tree.
        if (error)
            *error = e.message();
    }
    // Set after the try block, so the count is filled in for a failed parse too.
    if (consumed)
        *consumed = parser.Consumed();
    return parent;
}

// For text that yields no tree this gives a container with an empty name, so a test that must tell
// the two apart checks the name.
PContainerNode engineRoot(const QByteArray& text)
{
    return parseEngine(text).GetSubContainer("EngineData");
}

// Bytes that `write` puts into a fresh big-endian stream, and its count.
template <typename Write> QByteArray generated(Write&& write, unsigned* count = nullptr)
{
    // `bytes` backs the buffer and is returned, so a test compares what reached the device with
    // the count the generator claims to have written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    EPSGenerator generator(&stream);
    const unsigned n = write(generator);
    if (count)
        *count = n;
    return bytes;
}

// Writes the byte-order mark and then the high byte before the low byte: "Hi" becomes FE FF 00 48
// 00 69. Nothing is escaped, so text with parentheses or backslashes has to be spelled out by hand
// in the tests.
QByteArray utf16Engine(const QString& text)
{
    QByteArray b("\xfe\xff", 2);
    for (QChar c : text) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// The example root: text, an array of values, a dictionary and an array of
// dictionaries.
PContainerNode exampleEngineTree()
{
    PContainerNode root("EngineData");
    root.AddNode(PDataNode("Text", QStringLiteral("Hi")));
    PDataNode values("Values");
    // The Type attribute makes the generator write brackets. It is given as a QString here and as
    // a QByteArray on RunArray below; both forms have to be recognised.
    values.SetAttribute("Type", QStringLiteral("Array"));
    values.AddValue(1);
    values.AddValue(0.5);
    root.AddNode(values);
    PContainerNode sheet("StyleSheet");
    sheet.AddNode(PDataNode("FontSize", 12.0));
    root.AddNode(sheet);
    PContainerNode runs("RunArray");
    runs.SetAttribute("Type", QByteArray("Array"));
    for (int i = 0; i < 2; ++i) {
        // Array elements are named by their index, "[0]" and "[1]", just as the parser names them.
        // The generator leaves these names out of its bytes.
        PContainerNode run(QByteArray("[") + QByteArray::number(i) + "]");
        run.AddNode(PDataNode("Kerning", 2));
        runs.AddNode(run);
    }
    root.AddNode(runs);
    return root;
}

// The dictionaries inside RunArray stand at the same indentation as the bracket that holds them:
// an array adds no level, a dictionary adds one tab to its contents.
QByteArray exampleEngineBytes()
{
    return QByteArray("<<\n\t/Text (") + utf16Engine(QStringLiteral("Hi")) +
           QByteArray(")\n"
                      "\t/Values [ 1 .5 ]\n"
                      "\t/StyleSheet\n"
                      "\t<<\n"
                      "\t\t/FontSize 12.0\n"
                      "\t>>\n"
                      "\t/RunArray [\n"
                      "\t<<\n"
                      "\t\t/Kerning 2\n"
                      "\t>>\n"
                      "\t<<\n"
                      "\t\t/Kerning 2\n"
                      "\t>>\n"
                      "\t]\n"
                      ">>\n");
}

} // namespace

TEST(PsdEngineData, ExampleIsWrittenAndParsedBack)
{
    unsigned count = 0;
    const QByteArray bytes = generated([](EPSGenerator& g) { return g.WriteRootContainer(exampleEngineTree()); }, &count);
    // Compared as hex because the UTF-16 string contains zero and non-ASCII bytes that would be
    // unreadable in a failure message.
    EXPECT_EQ(exampleEngineBytes().toHex().toStdString(), bytes.toHex().toStdString());
    EXPECT_EQ(unsigned(bytes.size()), count);

    // The tree is built anew instead of reusing the example: reals come back as float where the
    // example holds doubles, and no Type attribute is set here.
    PContainerNode expected("EngineData");
    expected.AddNode(PDataNode("Text", QStringLiteral("Hi")));
    PDataNode values("Values");
    values.AddValue(1);
    values.AddValue(0.5f);
    expected.AddNode(values);
    PContainerNode sheet("StyleSheet");
    sheet.AddNode(PDataNode("FontSize", 12.0f));
    expected.AddNode(sheet);
    PContainerNode runs("RunArray");
    for (int i = 0; i < 2; ++i) {
        PContainerNode run(QByteArray("[") + QByteArray::number(i) + "]");
        run.AddNode(PDataNode("Kerning", 2));
        runs.AddNode(run);
    }
    expected.AddNode(runs);
    EXPECT_EQ(treeText(expected, true), treeText(engineRoot(bytes), true));
}

TEST(PsdEngineData, ParserElements)
{
    // Strings are read two bytes at a time. A closing parenthesis in the high position ends the
    // string, in the low position it is data: 41 29 is the single unit 0x4129. A backslash in the
    // low position is replaced by the byte after it, so 01 5C 78 becomes 0x0178 and 00 5C 28
    // becomes "(".
    const struct {
        const char* name;
        QByteArray text;
        const char* key;
        // The C++ type of each entry matters: integers are int, reals float, text QString and bare
        // words QByteArray. Numbers that cannot be converted read as 0, such as 99999999999, which
        // exceeds 2147483647, or the run "2]".
        QVariantList values; // of the data node `key`
    } cases[] = {
        {"integer", "<< /A 42 >>", "A", {42}},
        {"negative integer", "<< /A -7 >>", "A", {-7}},
        {"real", "<< /A 1.25 >>", "A", {1.25f}},
        {"real without leading digit", "<< /A .5 >>", "A", {0.5f}},
        {"true", "<< /A true >>", "A", {true}},
        {"false", "<< /A false >>", "A", {false}},
        {"word", "<< /A /B Roman >>", "B", {QByteArray("Roman")}},
        {"number with a letter is a word", "<< /A 1e5 >>", "A", {QByteArray("1e5")}},
        {"lone minus", "<< /A - >>", "A", {0}},
        {"lone full stop", "<< /A . >>", "A", {0.0f}},
        {"integer beyond 32 bits", "<< /A 99999999999 >>", "A", {0}},
        {"string", "<< /A (" + utf16Engine(QStringLiteral("Hi")) + ") >>", "A", {QStringLiteral("Hi")}},
        {"escaped parentheses", bytesOfEngine("<< /A (\xfe\xff\0a\0\\(\0b) >>"), "A", {QStringLiteral("a(b")}},
        {"escaped backslash", bytesOfEngine("<< /A (\xfe\xff\0\\\\) >>"), "A", {QStringLiteral("\\")}},
        {"unit whose high byte is a closing parenthesis ends the string", bytesOfEngine("<< /A (\xfe\xff\0a)) >>"),
         "A", {QStringLiteral("a")}},
        {"a closing parenthesis as a low byte stays", bytesOfEngine("<< /A (\xfe\xff\x41)) >>"), "A",
         {QString(QChar(0x4129))}},
        {"unit whose low byte is a backslash takes the next byte", bytesOfEngine("<< /A (\xfe\xff\x01\\x) >>"), "A",
         {QString(QChar(0x0178))}},
        {"array of values", "<< /A [ 1 .5 true (" + utf16Engine("x") + ") Word ] >>", "A",
         {1, 0.5f, true, QStringLiteral("x"), QByteArray("Word")}},
        {"second value under one key replaces the first", "<< /A 1 2 >>", "A", {2}},
        {"entry before any key takes the dictionary's name", "<< 5 >>", "EngineData", {5}},
        {"other bytes are skipped", "<< /A # ; 3 >>", "A", {3}},
        {"a closing bracket after a number joins its run", "<< /A 2] /B 1 >>", "A", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PContainerNode root = engineRoot(c.text);
        // A missing tree would show as an empty name; stopping here keeps the value checks from
        // reporting a misleading mismatch.
        ASSERT_EQ("EngineData", root.GetName().toStdString());
        const PDataNode node = root.GetDataNode(QByteArray(c.key));
        // The count is checked before the loop indexes the node, and it also shows whether a
        // second value replaced the first or was appended.
        ASSERT_EQ(c.values.size(), node.ValueCount());
        for (int i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(PsdTreeText::valueText(c.values[i]), PsdTreeText::valueText(node.GetValue(i)));
    }
}

TEST(PsdEngineData, ParserArraysAndDictionaries)
{
    // dictionaries and values in one array
    PContainerNode root = engineRoot("<< /K [ << >> 5 << /x 1 >> ] >>");
    // One key yields two things here: the dictionaries go into a sub-container K, the loose 5 into
    // a data node K beside it.
    EXPECT_EQ(2, root.GetSubContainer("K").SubContainerCount());
    EXPECT_EQ("[0]", root.GetSubContainer("K").GetSubContainer(0).GetName().toStdString());
    EXPECT_TRUE(root.GetSubContainer("K").GetSubContainer(0).IsEmpty());
    // The index counts dictionaries, not array positions: the second dictionary is the third
    // element but is named "[1]".
    EXPECT_EQ(1, root.GetSubContainer("K").GetSubContainer("[1]").GetDataNode("x").GetValue(0).toInt());
    EXPECT_EQ(5, root.GetDataNode("K").GetValue(0).toInt());

    // empty arrays add nothing
    for (const char* text : {"<< /K [ ] >>", "<< /K [] >>"}) {
        root = engineRoot(text);
        EXPECT_EQ(0, root.DataNodeCount()) << text;
        EXPECT_EQ(0, root.SubContainerCount()) << text;
    }

    // an array under K holding [1 2] and then 3: the inner bracket ends it,
    // and the 3 replaces the node as a new value of K
    root = engineRoot("<< /K [ [ 1 2 ] 3 ] /L 4 >>");
    EXPECT_EQ(1, root.GetDataNode("K").ValueCount());
    EXPECT_EQ(3, root.GetDataNode("K").GetValue(0).toInt());
    // The outer "]" is left over once the inner one has ended the array. It is skipped, and
    // reading goes on with /L.
    EXPECT_EQ(4, root.GetDataNode("L").GetValue(0).toInt());

    // nested dictionaries
    root = engineRoot(bytesOfEngine("<<\n/Outer\n<<\n/Inner\n<< /V (\xfe\xff\0z) >>\n/W 2\n>>\n>>"));
    // Line feeds separate tokens just as spaces do, and after an inner dictionary closes, the
    // following key W belongs to Outer again.
    EXPECT_EQ(QStringLiteral("z"), root.GetSubContainer("Outer").GetSubContainer("Inner").GetDataNode("V").GetValue(0).toString());
    EXPECT_EQ(2, root.GetSubContainer("Outer").GetDataNode("W").GetValue(0).toInt());
}

TEST(PsdEngineData, ParserOnMalformedAndCutOffText)
{
    // no tree unless the text opens with a dictionary
    for (const QByteArray& text : {QByteArray("  /A 1"), QByteArray("[ << >> ]"), QByteArray("< < >>"), QByteArray()}) {
        const PContainerNode parent = parseEngine(text);
        EXPECT_EQ(0, parent.SubContainerCount()) << text.toStdString();
    }
    // whitespace before the opening is fine
    EXPECT_EQ(1, engineRoot("\n\n\t<< /A 1 >>").GetDataNode("A").GetValue(0).toInt());

    // a name directly before "<<" swallows the first "<"
    PContainerNode root = engineRoot("<< /Dict<< /A 1 >> /B 2 >>");
    // The dictionary is not found under "Dict", and the lookup yields a container without a name.
    // One space before "<<", as in the next text, is enough to make it a dictionary of that name.
    EXPECT_TRUE(root.GetSubContainer("Dict").GetName().isEmpty());
    root = engineRoot("<< /Dict << /A 1 >> /B 2 >>");
    EXPECT_EQ(1, root.GetSubContainer("Dict").GetDataNode("A").GetValue(0).toInt());
    EXPECT_EQ(2, root.GetDataNode("B").GetValue(0).toInt());

    // a string without the byte-order mark is no string
    root = engineRoot("<< /A (xy 7 >>");
    // Without FE FF after the parenthesis the bytes are read as ordinary tokens. "xy" is a word,
    // and the 7 then replaces it as the later value under the same key.
    EXPECT_FALSE(root.GetDataNode("A").GetValue(0).type() == QVariant::String);
    EXPECT_EQ(7, root.GetDataNode("A").GetValue(0).toInt());

    // cut off: the dictionary keeps what was read, an open array is dropped
    root = engineRoot("<< /A 1 /B [ 1 2 3");
    EXPECT_EQ(1, root.GetDataNode("A").GetValue(0).toInt());
    EXPECT_FALSE(root.HasDataNode("B"));

    // the parser stops at the end of its data: a token cut there ends there,
    // and the bytes after the data are not read
    unsigned consumed = 0;
    // "<< /A 12" is 8 bytes long. Had the parser read on into the following bytes, A would be 1234
    // and B would exist.
    root = parseEngine("<< /A 12", nullptr, "34 /B 5 >>", &consumed).GetSubContainer("EngineData");
    EXPECT_EQ(12, root.GetDataNode("A").GetValue(0).toInt());
    EXPECT_FALSE(root.HasDataNode("B"));
    EXPECT_EQ(8u, consumed);
    // The data ends after the high byte of a second unit. The half unit is discarded and the
    // string keeps "a", although the low byte "b" is present in the stream.
    root = parseEngine(bytesOfEngine("<< /T (\xfe\xff\0a\0"), nullptr, "b) >>").GetSubContainer("EngineData");
    EXPECT_EQ(QStringLiteral("a"), root.GetDataNode("T").GetValue(0).toString());
}

TEST(PsdEngineData, NestingIsLimited)
{
    // Builds `levels` dictionaries inside one another with a leaf in the innermost. The last /D is
    // followed directly by /Leaf, so that key stays without a value.
    const auto nested = [](int levels) {
        QByteArray text;
        for (int i = 0; i < levels; ++i)
            text += "<< /D ";
        text += "/Leaf 1 ";
        for (int i = 0; i < levels; ++i)
            text += ">> ";
        return text;
    };
    QString error;
    PContainerNode parent = parseEngine(nested(64), &error);
    EXPECT_TRUE(error.isEmpty());
    PContainerNode node = parent.GetSubContainer("EngineData");
    // Starts at 1 because EngineData is itself the first level; 63 steps through D reach the 64th
    // dictionary.
    for (int i = 1; i < 64; ++i)
        node = node.GetSubContainer("D");
    EXPECT_EQ(1, node.GetDataNode("Leaf").GetValue(0).toInt());

    // too deep, inside an array too: the whole tree is dropped
    for (const QByteArray& text : {nested(65), "<< /A [ " + nested(70) + "] >>", QByteArray(1 << 20, '<')}) {
        QElapsedTimer timer;
        timer.start();
        error.clear();
        parent = parseEngine(text, &error);
        // The bound is generous. It is there to catch parsing time that explodes on a megabyte of
        // opening brackets, not to measure speed.
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_EQ("Damaged file!", error.toStdString());
        // Outer dictionaries that were read correctly are not handed over either: the parent
        // receives the tree on success and stays empty on this error.
        EXPECT_EQ(0, parent.SubContainerCount());
    }
    // arrays do not nest: many open brackets cost no depth
    QElapsedTimer timer;
    timer.start();
    error.clear();
    // 65536 brackets are far beyond the 64 levels allowed for dictionaries, so this would fail if
    // "[" counted as nesting. A single "]" ends the array, and B is read normally after it.
    parent = parseEngine("<< /A " + QByteArray(1 << 16, '[') + "<< >> ] /B 1 >>", &error);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(1, parent.GetSubContainer("EngineData").GetSubContainer("A").SubContainerCount());
    EXPECT_EQ(1, parent.GetSubContainer("EngineData").GetDataNode("B").GetValue(0).toInt());
}

TEST(PsdEngineData, RealNumberText)
{
    // Reals are rounded to four decimals and trailing zeros are cut down to at least one digit:
    // 3.14159 gives 3.1416, 0.00001 gives 0.0. The zero before the point is dropped for positive
    // fractions (.5) but kept for negative ones (-0.5) and for zero itself. Large values get no
    // exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1, "1.0"},       {0, "0.0"},     {0.5, ".5"},      {0.25, ".25"},    {12.125, "12.125"},
        {3.14159, "3.1416"}, {-0.5, "-0.5"}, {0.00001, "0.0"}, {100, "100.0"}, {0.123456, ".1235"},
        {12.25, "12.25"}, {-12, "-12.0"}, {1e6, "1000000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(std::string(c.text), EPSGenerator::RealText(c.value).toStdString());
        // The same text must come out through WriteValue, which picks the form from the variant's
        // type.
        EXPECT_EQ(std::string(c.text),
                  generated([&](EPSGenerator& g) { return g.WriteValue(QVariant(c.value)); }).toStdString());
    }
}

TEST(PsdEngineData, ValuesAndStrings)
{
    // The variant's type decides the form written. Byte strings go out as numbers, so "17" stays
    // 17 and "Roman" becomes 0. Text goes out as UTF-16 with a backslash put before the low byte
    // of parentheses and backslashes: "(" becomes 00 5C 28.
    const struct {
        const char* name;
        QVariant value;
        QByteArray bytes;
    } cases[] = {
        {"true", true, "true"},
        {"false", false, "false"},
        {"int", -42, "-42"},
        {"uint", 4000000000u, "4000000000"},
        {"float", QVariant(0.5f), ".5"},
        {"double", 2.0, "2.0"},
        {"byte string that is a number", QByteArray("17"), "17"},
        {"byte string that is no number", QByteArray("Roman"), "0"},
        {"invalid", QVariant(), "0"},
        {"text with parentheses", QStringLiteral("a(b"), bytesOfEngine("(\xfe\xff\0a\0\\(\0b)")},
        {"text with backslash and closing parenthesis", QStringLiteral("\\)"),
         bytesOfEngine("(\xfe\xff\0\\\\\0\\))")},
        {"empty text", QString(), bytesOfEngine("(\xfe\xff)")},
        {"text outside Latin-1", QString(QChar(0x4E2D)), bytesOfEngine("(\xfe\xff\x4e\x2d)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned count = 0;
        const QByteArray bytes = generated([&](EPSGenerator& g) { return g.WriteValue(c.value); }, &count);
        EXPECT_EQ(c.bytes.toHex().toStdString(), bytes.toHex().toStdString());
        EXPECT_EQ(unsigned(bytes.size()), count);
    }
    // a string read back gives the text unchanged
    const QString text = QStringLiteral("a(b)\\c\r\u00e9\u4e2d");
    const QByteArray written = generated([&](EPSGenerator& g) { return g.WriteWideText(text); });
    EXPECT_EQ(text, engineRoot("<< /T " + written + " >>").GetDataNode("T").GetValue(0).toString());
}

TEST(PsdEngineData, DataNodesAndContainers)
{
    PDataNode emptyArray("E");
    // The attribute alone makes this an array: with no values it is written as an empty pair of
    // brackets.
    emptyArray.SetAttribute("Type", QStringLiteral("Array"));
    PDataNode several("S", 1);
    several.AddValue(2); // only the first value of a plain node is written
    EXPECT_EQ("/E [ ]\n", generated([&](EPSGenerator& g) { return g.WriteDataNode(emptyArray); }).toStdString());
    EXPECT_EQ("/S 1\n", generated([&](EPSGenerator& g) { return g.WriteDataNode(several); }).toStdString());

    // an empty root: 6 bytes
    unsigned count = 0;
    // The root's own name "x" does not appear in the output; the reader supplies the name through
    // GetTree.
    EXPECT_EQ("<<\n>>\n",
              generated([](EPSGenerator& g) { return g.WriteRootContainer(PContainerNode("x")); }, &count).toStdString());
    EXPECT_EQ(6u, count);

    // data nodes come before sub-containers; an array container writes only
    // its sub-containers
    PContainerNode root("root");
    PContainerNode arr("Arr");
    arr.SetAttribute("Type", QByteArray("Array"));
    arr.AddNode(PDataNode("ignored", 1));
    arr.AddNode(PContainerNode("whatever"));
    // Arr is added before Late yet is written after it, so the order in the file is not the order
    // of insertion across the two kinds of node.
    root.AddNode(arr);
    root.AddNode(PDataNode("Late", 3));
    EXPECT_EQ("<<\n\t/Late 3\n\t/Arr [\n\t<<\n\t>>\n\t]\n>>\n",
              generated([&](EPSGenerator& g) { return g.WriteRootContainer(root); }).toStdString());
}

TEST(PsdEngineData, BracketAndNamePrimitives)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    EPSGenerator g(&stream);
    EXPECT_EQ(0u, g.Level());
    // Three bytes for "<<" and the line feed, with no tabs at level 0. The level rises after the
    // write, so the bracket is indented like its surroundings and its contents one tab deeper.
    EXPECT_EQ(3u, g.WriteOpenBrace());
    EXPECT_EQ(1u, g.Level());
    // One tab, the slash and six letters make 8 bytes. No line feed follows, which is why the
    // closing bracket lands directly behind the name.
    EXPECT_EQ(8u, g.WriteName("Editor"));
    // The level falls before the indentation is written, so the bracket lines up with its opening
    // one: no tab, 3 bytes.
    EXPECT_EQ(3u, g.WriteCloseBrace());
    EXPECT_EQ(0u, g.Level());
    EXPECT_EQ(QByteArray("<<\n\t/Editor>>\n"), bytes);

    // an empty name: indentation and "/" only; other bytes as they are
    bytes.clear();
    // Clearing the array does not move the buffer's position. Without the seek the next write
    // would not start at offset 0.
    buffer.seek(0);
    EXPECT_EQ(1u, g.WriteName(QByteArray()));
    EXPECT_EQ(7u, g.WriteName("a/b (c"));
    EXPECT_EQ(QByteArray("//a/b (c"), bytes);

    // 25 levels: 25 tabs, the tab buffer grown to 26
    EXPECT_EQ(20, g.TabCount());
    for (int i = 0; i < 25; ++i)
        g.WriteOpenBrace();
    bytes.clear();
    buffer.seek(0);
    // 25 tabs, the slash and one letter. The initial 20 tabs are too few for this, so the buffer
    // must have grown.
    EXPECT_EQ(27u, g.WriteName("N"));
    EXPECT_EQ(QByteArray(25, '\t') + "/N", bytes);
    EXPECT_EQ(26, g.TabCount());
    g.WriteOpenBrace(); // level 26 fits the grown buffer
    EXPECT_EQ(26, g.TabCount());
    bytes.clear();
    buffer.seek(0);
    // Closing takes the level from 26 to 25 first, then writes 25 tabs and three bytes.
    EXPECT_EQ(28u, g.WriteCloseBrace());
    EXPECT_EQ(QByteArray(25, '\t') + ">>\n", bytes);
}

TEST(PsdEngineData, WriteFailuresLeaveTheLevelAsDocumented)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly); // every write fails
    BaseReadWrite stream(&buffer, 0x4D4D);
    EPSGenerator g(&stream);
    // Written out instead of EXPECT_THROW so that the message can be checked as well as the type.
    try {
        g.WriteOpenBrace();
        ADD_FAILURE() << "written";
    } catch (const FileFormatError& e) {
        EXPECT_EQ("Write error!", e.message().toStdString());
    }
    // A failed opening must not raise the level, or a later closing bracket would match one that
    // was not written.
    EXPECT_EQ(0u, g.Level());
    EXPECT_THROW(g.WriteName("A"), FileFormatError);
    // A different exception from the write failure: an unmatched close is a caller's mistake and
    // is reported as such even though the device would refuse the write too.
    EXPECT_THROW(g.WriteCloseBrace(), std::logic_error); // nothing open
    EXPECT_EQ(0u, g.Level());
}
