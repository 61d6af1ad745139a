// Descriptors and engine data against psd-tools (python3-psd-tools): the
// type-tool data of a text layer in a PSD that psd-tools wrote reads into the
// tree psd-tools itself reads, and so does its layer style descriptor (unit
// values, lists and the format's other item types); the whole file loads;
// psd-tools reads the descriptors we write as we do.
// The files come from tests/data/psd-text-cases.py; without psd-tools the
// tests skip with a message.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/MetaData.h"
#include "document/TextLayer.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "PsdBytes.h"
#include "Tools.h"

#include <QFile>

#include <algorithm>
#include <memory>

using namespace FormatTests;

namespace {

// Compares property trees as text: leavesInterop flattens a PContainerNode tree into lines of the
// form "path = kind:value", and sorted lists of such lines are matched against what the Python
// script prints. Two tests run the script's "make" mode first, locate tagged blocks in the
// resulting file by byte search, and read them through PsdFileStruct or load the file through
// FileFormatPSD. The third goes the other way: it builds a tree, writes it, and has both the
// script's "read" mode and PsdFileStruct read it back. The tests share no files, since each makes
// its own temporary directory.
const char* const kInteropPython = "/usr/bin/python3";
const char* const kTextCases = CORVANTA_TEST_DATA "/psd-text-cases.py";

// The exit code tells whether the import worked. An interpreter that cannot be started, or that
// takes longer than 60 seconds, gives false as well.
bool psdToolsPresent()
{
    QProcess p;
    p.start(QString::fromLatin1(kInteropPython), {QStringLiteral("-c"), QStringLiteral("import psd_tools")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The prefix comes from the type the variant holds, not from what it could convert to, so equal
// numbers of different types do not compare equal: an int 1 gives "int:1", a double 1 gives
// "double:1".
QString kindAndValueInterop(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::QString:
        return QStringLiteral("text:") + v.toString();
    case QMetaType::Int:
        return QStringLiteral("int:") + QString::number(v.toInt());
    case QMetaType::UInt:
        return QStringLiteral("uint:") + QString::number(v.toUInt());
    case QMetaType::LongLong:
        return QStringLiteral("comp:") + QString::number(v.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits tell any two different doubles apart, so equal text here
        // means equal values.
        return QStringLiteral("double:") + QString::fromLatin1(QByteArray::number(v.toDouble(), 'g', 17));
    case QMetaType::Float:
        // Six digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a double
        // but prints as 0.1.
        return QStringLiteral("real:") + QString::fromLatin1(QByteArray::number(double(v.toFloat()), 'g', 6));
    case QMetaType::Bool:
        return QStringLiteral("bool:") + (v.toBool() ? "true" : "false");
    case QMetaType::QByteArray:
        return QStringLiteral("enum:") + QString::fromLatin1(v.toByteArray());
    default:
        return QStringLiteral("?:") + v.toString();
    }
}

QString segmentInterop(const QByteArray& name)
{
    // NUL bytes are dropped so that a name stored with a terminator gives the same path segment as
    // one without. The copy is needed because replace edits in place.
    QByteArray n = name;
    n.replace('\0', QByteArray());
    return QString::fromLatin1(n);
}

// The leaves of a tree in the form the script prints (see its docstring).
void leavesInterop(const PContainerNode& c, const QString& path, QStringList& out)
{
    // The name of the node passed in at the top never appears in a line, so callers may name that
    // node as they like; paths start with its children.
    const QString prefix = path.isEmpty() ? QString() : path + "/";
    for (int i = 0; i < c.DataNodeCount(); ++i) {
        const PDataNode d = c.GetDataNode(i);
        const QString p = prefix + segmentInterop(d.GetName());
        // unit values: "unit:" and the unit code before the number
        const auto leaf = [&d](int k) {
            // A unit takes precedence over the value's own kind, and the number is then printed as
            // a double whatever type is stored.
            if (!d.HasAttribute("Unit"))
                return kindAndValueInterop(d.GetValue(k));
            return QStringLiteral("unit:%1:%2")
                .arg(QString::fromLatin1(d.GetAttribute("Unit").toByteArray()),
                     QString::fromLatin1(QByteArray::number(d.GetDoubleValue(k), 'g', 17)));
        };
        // Only nodes with several values get an index: the Matrix node built in the last test
        // gives "TxLr/EngineData/Matrix[2] = real:-0.5" for its third value. A count of one or
        // zero goes to the other branch, which asks for value 0.
        if (d.ValueCount() > 1) {
            for (int k = 0; k < d.ValueCount(); ++k)
                out << QStringLiteral("%1[%2] = %3").arg(p).arg(k).arg(leaf(k));
        } else {
            out << p + " = " + leaf(0);
        }
    }
    // A container without leaves below it adds no line, so these comparisons do not notice an
    // empty container.
    for (int i = 0; i < c.SubContainerCount(); ++i) {
        const PContainerNode s = c.GetSubContainer(i);
        leavesInterop(s, prefix + segmentInterop(s.GetName()), out);
    }
}

// Sorting makes the order of siblings irrelevant, but repeated lines still count. The split is on
// line feeds alone, so a carriage return within a value stays in its line.
QStringList sortedLinesInterop(const QByteArray& text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// Offset of the data of the first tagged block `key` in a layer record.
int blockDataInterop(const QByteArray& file, const char* key, std::uint32_t* length)
{
    // Takes the first match anywhere in the file without walking the layer records. The header is
    // 12 bytes, four each for signature, key and length: a match at 100 has its length at 108 and
    // its data at 112.
    const int at = file.indexOf(QByteArray("8BIM") + key);
    // The whole header must fit before the length is read from it. On this path the caller's
    // length keeps its old value.
    if (at < 0 || at + 12 > file.size())
        return -1;
    *length = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(file.constData() + at + 8));
    return at + 12;
}

// The array reference admits only literals of exactly four characters plus the terminating zero;
// any other length does not compile.
PDataNode typedInterop(const QByteArray& key, const char (&type)[5], const QVariant& value)
{
    PDataNode n(key, value);
    n.SetAttribute("Type", fourCC(type));
    return n;
}

PContainerNode typedContainerInterop(const QByteArray& key, const char (&type)[5])
{
    PContainerNode c(key);
    c.SetAttribute("Type", fourCC(type));
    return c;
}

} // namespace

TEST(PsdTextInterop, TypeToolDataWrittenByPsdToolsReadsAsPsdToolsReadsIt)
{
    if (!psdToolsPresent())
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("text-layer.psd"));
    bool ok = false;
    const QByteArray expected =
        runTool(QString::fromLatin1(kInteropPython), {QString::fromLatin1(kTextCases), QStringLiteral("make"), path}, &ok);
    ASSERT_TRUE(ok);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray file = f.readAll();
    std::uint32_t length = 0;
    const int start = blockDataInterop(file, "TySh", &length);
    ASSERT_GT(start, 0);
    // An absolute position in the file, not a length; it is fixed here because length is reused
    // for the style block further down.
    const unsigned long long end = unsigned(start) + length;

    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    ASSERT_TRUE(psd.Seek(unsigned(start)));
    EXPECT_EQ(1, psd.ReadWord());
    // The six values are not checked; they are read to bring the position to the next field, as
    // the descriptor starts where these fixed fields end.
    for (int i = 0; i < 6; ++i)
        psd.ReadDouble();
    EXPECT_EQ(50, psd.ReadWord());
    EXPECT_EQ(16u, psd.ReadLong());
    PContainerNode layer("layer");
    psd.ReadDescriptor(layer, end);
    EXPECT_EQ(1, psd.ReadWord());
    EXPECT_EQ(16u, psd.ReadLong());
    // Goes into the same node as the first descriptor, so the leaves of both are compared as one
    // list.
    psd.ReadDescriptor(layer, end);
    // The block may hold more bytes after its second descriptor, so only an overrun fails here;
    // the style block below must end exactly.
    EXPECT_LE(psd.Position(), end);

    QStringList ours;
    leavesInterop(layer, QString(), ours);
    ours.sort();
    // A line of two dashes parts the text leaves from the style leaves. The separator is 4
    // characters long: found at 100, the style part starts at 104.
    const int split = expected.indexOf("\n--\n");
    ASSERT_GT(split, 0);
    const QStringList theirs = sortedLinesInterop(expected.left(split));
    // Keeps two empty or nearly empty lists from passing as equal.
    EXPECT_GT(theirs.size(), 30);
    EXPECT_EQ(theirs.join('\n').toStdString(), ours.join('\n').toStdString());
    // Checks the string itself, since the comparison above would also pass if both readers left
    // the escapes of the parentheses and the backslash in place.
    EXPECT_EQ(QStringLiteral("Hello (oil) \\ paint\r"),
              layer.FindContainer("TxLr/EngineData/EngineDict/Editor").GetDataNode("Text").GetValue(0).toString());

    // the layer style, with unit values, lists, a large integer, a class, a
    // reference, an alias and an object array, reads as psd-tools reads it
    const int fx = blockDataInterop(file, "lfx2", &length);
    ASSERT_GT(fx, 0);
    ASSERT_TRUE(psd.Seek(unsigned(fx)));
    EXPECT_EQ(0u, psd.ReadLong());
    EXPECT_EQ(16u, psd.ReadLong());
    PContainerNode style("style");
    psd.ReadDescriptor(style, unsigned(fx) + length);
    EXPECT_EQ(unsigned(fx) + length, psd.Position());
    QStringList ourStyle;
    leavesInterop(style, QString(), ourStyle);
    ourStyle.sort();
    const QStringList theirStyle = sortedLinesInterop(expected.mid(split + 4));
    EXPECT_GT(theirStyle.size(), 30);
    EXPECT_EQ(theirStyle.join('\n').toStdString(), ourStyle.join('\n').toStdString());
}

// The whole file psd-tools wrote, its text layer with unit values in its
// bounds and a layer style beside: the layered load keeps the layer (as
// text, or as its pixels without text layers), the merged load reads. When
// its type-tool data is damaged the layer loads from its pixels; a damaged
// layer style, which the layered load does not use, changes nothing.
TEST(PsdTextInterop, WholeFileWithTextAndLayerStyleLoads)
{
    if (!psdToolsPresent())
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("text-layer.psd"));
    bool ok = false;
    runTool(QString::fromLatin1(kInteropPython), {QString::fromLatin1(kTextCases), QStringLiteral("make"), path}, &ok);
    ASSERT_TRUE(ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();

    std::uint32_t length = 0;
    const int tysh = blockDataInterop(file, "TySh", &length);
    ASSERT_GT(tysh, 0);
    QByteArray damagedText = file;
    const int unit = damagedText.indexOf("UntF", tysh);
    ASSERT_GT(unit, tysh);
    // The search runs to the end of the file, so a match could belong to a later block. This must
    // come before length is overwritten for the style block.
    ASSERT_LT(unit, tysh + int(length));
    // The new tag has the same size, so the lengths and offsets around it stay valid and only the
    // item type is damaged.
    damagedText.replace(unit, 4, "UntX");
    const int fx = blockDataInterop(file, "lfx2", &length);
    ASSERT_GT(fx, 0);
    QByteArray damagedStyle = file;
    const int values = damagedStyle.indexOf("UnFl", fx);
    ASSERT_GT(values, fx);
    // Overwrites the count of the list, which follows the four-byte tag and the four-byte unit,
    // with 4294967280, far more values than the block holds.
    qToBigEndian<quint32>(0xFFFFFFF0u, reinterpret_cast<uchar*>(damagedStyle.data() + values + 8));

    const struct {
        const char* name;
        QByteArray bytes;
        bool text;
    } cases[] = {{"as written", file, true}, {"damaged text", damagedText, false}, {"damaged style", damagedStyle, true}};
    for (const auto& c : cases) {
        for (const bool textLayers : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (textLayers ? ", text layers" : ", pixels"));
            QByteArray bytes = c.bytes;
            FileFormatPSD format;
            if (textLayers)
                format.SetLoadingCapabilities(lcTextLayers);
            snapshots_t snapshots;
            QBuffer buffer(&bytes);
            ASSERT_TRUE(format.LoadData(&buffer, snapshots, nullptr)) << format.ErrorText().toStdString();
            const auto& layers = snapshots.snapshots.front().document->Root()->Children();
            ASSERT_EQ(1u, layers.size());
            EXPECT_EQ(QStringLiteral("Hello"), layers.front()->Name());
            const auto* text = qobject_cast<const TextLayer*>(layers.front().get());
            // A text layer is expected only when text layers are enabled and the type-tool data is
            // intact; the other combinations must give a raster layer.
            EXPECT_EQ(textLayers && c.text, text != nullptr);
            if (text)
                EXPECT_EQ(QStringLiteral("Hello (oil) \\ paint"), text->DataHolder()->text->toPlainText());
            else
                EXPECT_EQ(ltRaster, layers.front()->LayerType());

            // A new buffer starts at the beginning of the bytes, independent of where the layered
            // load left the first one.
            QBuffer again(&bytes);
            PixelPlane merged;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            EXPECT_TRUE(format.LoadPlane(&again, merged, profile, metadata, nullptr, nullptr))
                << format.ErrorText().toStdString();
            EXPECT_EQ(16, merged.width());
        }
    }
}

TEST(PsdTextInterop, PsdToolsReadsOurDescriptorsAsWeDo)
{
    if (!psdToolsPresent())
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    PContainerNode root("TxLr");
    root.AddNode(typedInterop("Txt ", "TEXT", QStringLiteral("Oil (paint) \\ \u00e9\u4e2d\r")));
    root.AddNode(typedInterop("Empty", "TEXT", QString()));
    root.AddNode(typedInterop("AntA", "bool", 1));
    root.AddNode(typedInterop("Off ", "bool", 0));
    root.AddNode(typedInterop("Hght", "doub", -12.375));
    // The largest 32-bit unsigned value: a reader taking it as signed would give "int:-1" instead
    // of "uint:4294967295".
    root.AddNode(typedInterop("TextIndex", "long", 4294967295u));
    PContainerNode bounds = typedContainerInterop("bounds", "Objc");
    // An object holds one child container named after its class, so the class becomes a path
    // segment: "TxLr/bounds/classWithALongName/Left = double:2.5".
    PContainerNode boundsClass("classWithALongName");
    boundsClass.AddNode(typedInterop("Left", "doub", 2.5));
    PContainerNode orient = typedContainerInterop("Ornt", "enum");
    // An enumerated value is a byte array under a container of the same key; as a QString it would
    // print as "text:" instead of "enum:".
    orient.AddNode(PDataNode("Ornt", QByteArray("Vrtc")));
    boundsClass.AddNode(orient);
    bounds.AddNode(boundsClass);
    root.AddNode(bounds);
    PContainerNode grid = typedContainerInterop("textGridding", "enum");
    grid.AddNode(PDataNode("textGridding", QByteArray("RoundedCorners")));
    root.AddNode(grid);
    PContainerNode engine = typedContainerInterop("EngineData", "tdta");
    PDataNode matrix("Matrix");
    matrix.SetAttribute("Type", QStringLiteral("Array"));
    for (float v : {1.0f, 0.0f, -0.5f, 2.25f})
        matrix.AddValue(QVariant(v));
    engine.AddNode(matrix);
    engine.AddNode(PDataNode("Fractional", true));
    PContainerNode editor("Editor");
    editor.AddNode(PDataNode("Text", QStringLiteral("a(b)c\\\r")));
    editor.AddNode(PDataNode("Size", QVariant(12.0f)));
    engine.AddNode(editor);
    PContainerNode runs("RunArray");
    runs.SetAttribute("Type", QStringLiteral("Array"));
    for (int i = 0; i < 3; ++i) {
        // Array elements are containers named by index, giving lines such as
        // "TxLr/EngineData/RunArray/[1]/Kerning = int:-1".
        PContainerNode run(QByteArray("[") + QByteArray::number(i) + "]");
        run.AddNode(PDataNode("Kerning", -i));
        runs.AddNode(run);
    }
    engine.AddNode(runs);
    root.AddNode(engine);

    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("ours.desc"));
    {
        // The inner scope closes the file, and so flushes it, before the script opens it.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        PsdFileStruct psd(&out, 1);
        psd.WriteDescriptor(root);
    }
    bool ok = false;
    const QByteArray theirs =
        runTool(QString::fromLatin1(kInteropPython), {QString::fromLatin1(kTextCases), QStringLiteral("read"), path}, &ok);
    ASSERT_TRUE(ok);

    // The extra level makes "TxLr" appear in the paths, as it does when a descriptor is read into
    // a node.
    PContainerNode holder("holder");
    holder.AddNode(root);
    QStringList expected;
    leavesInterop(holder, QString(), expected);
    expected.sort();
    EXPECT_EQ(expected.join('\n').toStdString(), sortedLinesInterop(theirs).join('\n').toStdString());

    // and our reader gives the same leaves
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    PsdFileStruct psd(&in, 1);
    PContainerNode read("read");
    psd.ReadDescriptor(read);
    QStringList ours;
    leavesInterop(read, QString(), ours);
    ours.sort();
    // Both readers are held to the tree built in memory, so a writer and a reader of ours that
    // share a mistake cannot cancel it out unnoticed.
    EXPECT_EQ(expected.join('\n').toStdString(), ours.join('\n').toStdString());
}
