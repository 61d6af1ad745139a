// The PEF reader against generated files in the shapes Pentax cameras
// write: the sensor data decodes to the generator's mosaic and to what dcraw
// and LibRaw read from the same files, the maker-note values equal
// exiftool's, the colour matrices LibRaw's, and the developed picture stays
// near dcraw's development; the tables, the maker-note rules and damaged
// files are checked one by one.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/formats/pef/fuzz/PefFuzzBody.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/raw/RawPlaneVariant.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <random>

using namespace FormatTests;
using PefTesting::PefOptions;
using PefTesting::PefWriter;

// (A named namespace: in the batched CI build other test files' helpers of
// the same names share the translation unit.)
namespace PefReaderTests {

namespace {

// These are absolute paths, and the tests that need a tool assert its presence first. A machine
// without the tool therefore fails those tests at their first line instead of passing them without
// a comparison.
const char* const kDcraw = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin
const char* const kRawIdentify = "/usr/bin/raw-identify";      // libraw-bin

// A 12-bit mosaic with smooth structure, edges and noise.
std::vector<std::uint16_t> mosaic(int width, int height, unsigned seed, int bits = 12)
{
    // The seed alone decides the noise, so two calls with equal arguments give the same mosaic
    // within one build. The distribution's mapping is left to the standard library, so the noise
    // may differ between platforms; the tests therefore compare with the vector they generated,
    // not with stored numbers.
    std::mt19937 g(seed);
    const int top = (1 << bits) - 1;
    std::uniform_int_distribution<int> noise(0, top);
    std::vector<std::uint16_t> s(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The factor spreads the ramp over the depth: for 12 bits it is 4095 / 255 + 1 = 17,
            // for 11 bits 2047 / 255 + 1 = 9. The modulo makes the edges: in row 0 column 6 holds
            // 6 x 37 x 17 = 3774, while column 7 reaches 4403 and wraps to 307.
            int v = ((x * 37 + y * 23) * (top / 255 + 1)) % (top + 1);
            // As 7 and 13 share no factor, exactly one site in any 13 neighbours of a row is
            // noise: columns 0, 13, 26 in row 0, columns 7, 20, 33 in row 1. The noise spans the
            // full range, so large jumps between neighbours reach the Huffman coder as well.
            if ((x * 7 + y * 3) % 13 == 0)
                v = noise(g);
            s[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint16_t(v);
        }
    // Samples lie in row order with no padding, so site (x, y) is at y * width + x. The
    // comparisons below index the vector with the full stored width, margins included.
    return s;
}

// The QByteArray constructor copies the data, so the result stays valid after a temporary vector
// from the writer is gone.
QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// The file is closed, and so flushed, when the QFile goes out of scope at the return. An external
// tool given the returned path therefore sees the whole content. An existing file of that name is
// replaced.
QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// The result of a decode without development. The mosaic covers the active area, so its row length
// is the width here and not the width the file stores.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint16_t> mosaic; // each site's own sample
    bool othersEmpty = true;           // the two other channels of every site 0
    // The margins above and to the left of the active area: active site (x, y) is stored site (x +
    // left, y + top). The margins on the right and at the foot need no field, as they shift
    // nothing.
    unsigned top = 0, left = 0;
};

// Our reading of the sensor data: the active area as one sample per site.
Decoded decode(const QByteArray& file)
{
    // The reader is driven by hand in the order metadata, codec, image, and stops before any
    // development. The samples thus stay the stored codes: no black is subtracted and no scale
    // applied, which lets the callers compare them for equality.
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    PefFileStruct pef(&buffer);
    PContainerNode root;
    Decoded d;
    // EXPECT and not ASSERT: the ASSERT macros return from the function without a value, so they
    // do not compile in a helper that returns something. After a failure the helper runs on, and
    // the caller's size checks stop the test.
    EXPECT_TRUE(pef.ReadMetaData(root));
    pef.SetCodec();
    PixelPlane plane;
    pef.ReadImage(plane, nullptr);
    d.width = plane.width();
    d.height = plane.height();
    d.top = pef.TopMargin;
    d.left = pef.LeftMargin;
    // The three channels come interleaved with two bytes per sample, in the order red, green,
    // blue. That order matches the colour numbers 0, 1 and 2 used as an offset below.
    const std::vector<std::uint8_t> bytes =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    std::vector<std::uint16_t> v(bytes.size() / 2);
    // The bytes are copied rather than read through a cast pointer, which would break the aliasing
    // and alignment rules of the language. The values are in the host's byte order.
    std::memcpy(v.data(), bytes.data(), bytes.size());
    // The pattern is asked with coordinates of the active area, not of the stored sensor, because
    // the plane holds the active area only.
    const SensorColor colour(pef.CFAPattern);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(d.width) + std::size_t(x);
            const unsigned c = colour(unsigned(x), unsigned(y));
            // The site's own colour picks the one sample kept. The other two must be 0, as the
            // reader leaves a site's foreign channels empty; a value written to the wrong channel
            // clears othersEmpty even where the kept sample happens to fit.
            d.mosaic.push_back(v[i * 3 + c]);
            for (unsigned k = 0; k < 3; ++k)
                if (k != c && v[i * 3 + k] != 0)
                    d.othersEmpty = false;
        }
    return d;
}

// PNM stores 16-bit samples with the high byte first whatever the host, so 0x0A 0xBC becomes
// 0x0ABC. The casts to unsigned char keep a byte such as 0xBC from being sign-extended. The data
// must hold two-byte samples: with one byte per sample pairs of pixels would merge.
std::vector<std::uint16_t> pnmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

// The name serves both as a failure message and as the stem of the file on disk, so it has to be a
// valid file name and unique in the list.
struct Shape {
    const char* name;
    PefOptions o;
};

std::vector<Shape> shapes()
{
    std::vector<Shape> list;
    // The writer's defaults are used as they stand, so the first shape depends on what PefOptions
    // starts with. The expected margins of 40 columns and 8 rows rest on the default model in the
    // same way.
    PefOptions huffman;
    list.push_back({"huffman", huffman});
    PefOptions packed;
    packed.compression = 32773;
    list.push_back({"packed12", packed});
    PefOptions sixteen;
    sixteen.compression = 1;
    sixteen.bits = 16;
    // Sixteen rows to a strip split the image into several strips, so the reader must follow more
    // than the first strip offset here.
    sixteen.rowsPerStrip = 16;
    list.push_back({"16bit-strips", sixteen});
    // Uncompressed 12-bit rows are TIFF's packing, 14-bit ones two-byte
    // samples, as dcraw and LibRaw read them.
    PefOptions uncompressed12;
    uncompressed12.compression = 1;
    uncompressed12.bits = 12;
    list.push_back({"uncompressed12", uncompressed12});
    PefOptions uncompressed14;
    uncompressed14.compression = 1;
    uncompressed14.bits = 14;
    list.push_back({"uncompressed14", uncompressed14});
    // A copy of the Huffman shape in which the header form and both byte orders change together. A
    // maker note whose order differs from the file's is tried in MakerNoteRules.
    PefOptions longHeader = huffman;
    longHeader.longHeader = true;
    longHeader.bigEndian = false;
    longHeader.makerNoteBigEndian = false;
    list.push_back({"huffman-long-header-II", longHeader});
    return list;
}

} // namespace

// One generated file is judged three ways: by the vector it was written from, by dcraw and by
// LibRaw. The first catches an error that writer and tools could share in reading the layout, the
// other two an error that writer and reader could share.
TEST(PefReader, SensorDataEqualsTheMosaicDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 10;
    for (const Shape& shape : shapes()) {
        const PefOptions& o = shape.o;
        // Each shape gets its own seed, so the samples of one shape cannot pass for those of
        // another. The mosaic keeps 12 bits for every shape: also in the 14- and 16-bit files no
        // sample exceeds 4095.
        const std::vector<std::uint16_t> s = mosaic(o.width, o.height, ++seed);
        const std::vector<unsigned char> file = PefWriter::write(s, o);
        const QString path = writeFile(dir->path(), QString("%1.pef").arg(shape.name), file);
        const Decoded ours = decode(bytesOf(file));
        // K10D: 40 columns and 8 rows of margin.
        ASSERT_EQ(ours.width, o.width - 40) << shape.name;
        ASSERT_EQ(ours.height, o.height - 8) << shape.name;
        EXPECT_TRUE(ours.othersEmpty) << shape.name;
        // The margins of this model lie on the right and at the foot, so active and stored
        // coordinates agree and only the row lengths differ. With a top or left margin the index
        // would need the offsets, as in StripsMarginsAndCodecs.
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], s[std::size_t(y * o.width + x)])
                    << shape.name << " generator " << x << "," << y;

        bool ok = false;
        // The options ask dcraw for the raw codes as 16-bit samples, neither scaled nor turned,
        // written to standard output. Scaling would make an exact comparison impossible, and a
        // rotation would change the order of the sites.
        const Pnm d = parsePnm(runTool(kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << shape.name;
        const std::vector<std::uint16_t> theirs = pnmSamples(d);
        // dcraw may keep more columns or rows than our active area, so its picture need only be as
        // large. Its own width serves as the row length below, and what lies beyond our area is
        // not compared.
        ASSERT_GE(d.width, ours.width) << shape.name;
        ASSERT_GE(d.height, ours.height) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], theirs[std::size_t(y * d.width + x)])
                    << shape.name << " dcraw " << x << "," << y;

        // This tool writes its result beside the input, with ".pgm" added to the full name, so the
        // picture is read from disk and the standard output is ignored.
        runTool(kUnprocessedRaw, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << shape.name;
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << shape.name;
        const Pnm l = parsePnm(out.readAll());
        const std::vector<std::uint16_t> whole = pnmSamples(l);
        // Here the whole sensor comes back, margins included, so the size must equal the stored
        // one exactly.
        ASSERT_EQ(l.width, o.width) << shape.name;
        ASSERT_EQ(l.height, o.height) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], whole[std::size_t(y * l.width + x)])
                    << shape.name << " LibRaw " << x << "," << y;
    }
}

namespace {

// With numeric set, exiftool prints raw values instead of names, so the numbers can be compared
// with the tree's. If the run fails, the parsed array is empty and the result is an empty object:
// the comparisons then fail but nothing crashes.
QJsonObject exiftoolPentax(const QString& path, bool numeric)
{
    bool ok = false;
    QStringList args = {"-j", "-Pentax:all"};
    if (numeric)
        args.prepend("-n");
    args << path;
    const QByteArray out = runTool(kExiftool, args, &ok);
    EXPECT_TRUE(ok);
    return QJsonDocument::fromJson(out).array().at(0).toObject();
}

// Runs of spaces yield no extra entries and an empty text gives an empty vector. A word that is no
// number becomes 0, so the text has to come from the numeric form of the exiftool call.
std::vector<unsigned> numbers(const QString& text)
{
    std::vector<unsigned> v;
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts))
        v.push_back(part.toUInt());
    return v;
}

// All values of the node are returned, so comparing the vectors also catches a node with too many
// or too few values.
std::vector<unsigned> values(const PDataNode& node)
{
    std::vector<unsigned> v;
    for (int i = 0; i < node.ValueCount(); ++i)
        v.push_back(node.GetUIntValue(i));
    return v;
}

// Keeps a reader and what it reads from alive together. Members are destroyed in reverse order, so
// the tree and the reader go before the buffer the reader was built on. As both are held by
// pointer, returning or moving a Read does not change the address the reader knows.
struct Read {
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<PefFileStruct> pef;
    PContainerNode root;
    bool ok = false;
};

// A file the reader refuses with a FileFormatError does not give ok = false: the exception passes
// through to the caller. MakerNoteRules relies on this when it catches the error for a note of
// another start.
Read readFile(const QByteArray& file)
{
    Read r;
    r.buffer = std::make_unique<QBuffer>();
    r.buffer->setData(file);
    r.buffer->open(QIODevice::ReadOnly);
    r.pef = std::make_unique<PefFileStruct>(r.buffer.get());
    r.ok = r.pef->ReadMetaData(r.root);
    return r;
}

// Encodes a smooth gradient with Qt's own JPEG writer, so the previews are real JPEG streams whose
// size is known. The gradient's content is not checked; only the dimensions matter to the
// thumbnail test.
std::vector<unsigned char> jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", 90));
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

} // namespace

// Two rounds cover the two header forms: the short one in a big-endian file, the long one in a
// little-endian file. The expected values are exiftool's reading of the same file, not the
// options, so the writer is checked as well.
TEST(PefReader, MakerNoteValuesEqualExiftool)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (bool longHeader : {false, true}) {
        PefOptions o;
        o.longHeader = longHeader;
        o.bigEndian = !longHeader;
        o.makerNoteBigEndian = !longHeader;
        // Four different levels make a mix-up of sites visible. The reader should give the sites
        // as 510, 511, 512, 513 and the colours as 510, 511, 513, green being the lesser of 511
        // and 512.
        o.blackLevel = {510, 511, 512, 513};
        // The greens differ so that each factor shows which of them divides it: red is 11000 /
        // 8000 = 1.375 by the first, blue 15000 / 8100 = about 1.852 by the second.
        o.whitePoint = {11000, 8000, 8100, 15000};
        // The lens has to be a zoom with an aperture range, because the expression below wants
        // four numbers in its name. The name of a prime or of a zoom with one aperture would not
        // match and would end the test.
        o.lensType = {4, 245};
        const std::vector<unsigned char> file = PefWriter::write(mosaic(o.width, o.height, 3), o);
        const QString path = writeFile(dir->path(), longHeader ? "long.pef" : "short.pef", file);
        // The same file is read twice: once for raw numbers, once for the printed names, from
        // which the model, the lens range and the serial number are taken.
        const QJsonObject n = exiftoolPentax(path, true);
        const QJsonObject named = exiftoolPentax(path, false);
        Read r = readFile(bytesOf(file));
        ASSERT_TRUE(r.ok);
        const PContainerNode note = r.root.FindContainer("TMP/MakerNote");
        ASSERT_FALSE(note.IsEmpty()) << longHeader;

        EXPECT_EQ(note.GetDataNode("ModelID").GetUIntValue(0), unsigned(n.value("PentaxModelID").toInt()));
        EXPECT_EQ(r.pef->ModelId, unsigned(n.value("PentaxModelID").toInt()));
        EXPECT_EQ(named.value("PentaxModelID").toString(), QStringLiteral("K10D"));
        const std::vector<unsigned> black = numbers(n.value("BlackPoint").toString());
        EXPECT_EQ(values(note.GetDataNode("BlackLevel")), black);
        // Red, the green of the red rows, the green of the blue rows, blue:
        // each colour the least of its sites, each site its own.
        ASSERT_EQ(black.size(), 4u);
        EXPECT_EQ(r.pef->BlackLevel,
                  (std::vector<unsigned short>{static_cast<unsigned short>(black[0]),
                                               static_cast<unsigned short>(std::min(black[1], black[2])),
                                               static_cast<unsigned short>(black[3])}));
        // While BlackLevel holds one level per colour, this helper yields one per site in the
        // note's own order, so both greens must survive the reading.
        EXPECT_EQ(CameraRawTests::SiteBlacksRggb(*r.pef), black);
        const std::vector<unsigned> white = numbers(n.value("WhitePoint").toString());
        EXPECT_EQ(values(note.GetDataNode("WhitePoint")), white);
        EXPECT_FLOAT_EQ(r.pef->WhiteBalance[0], float(white[0]) / float(white[1]));
        EXPECT_FLOAT_EQ(r.pef->WhiteBalance[2], float(white[3]) / float(white[2]));
        EXPECT_FLOAT_EQ(r.pef->WhiteBalance[1], 1.0f);
        const std::vector<unsigned> lens = numbers(n.value("LensType").toString());
        ASSERT_EQ(lens.size(), 2u);
        EXPECT_EQ(note.GetDataNode("LensType").GetUCharValue(0), lens[0]);
        EXPECT_EQ(note.GetDataNode("LensType").GetUCharValue(1), lens[1]);
        // The lens's focal range and apertures as its name says.
        const QRegularExpressionMatch m =
            QRegularExpression(R"((\d+(?:\.\d+)?)-(\d+(?:\.\d+)?)mm F(\d+(?:\.\d+)?)-(\d+(?:\.\d+)?))")
                .match(named.value("LensType").toString());
        ASSERT_TRUE(m.hasMatch()) << named.value("LensType").toString().toStdString();
        // The four values are the shortest and longest focal length and then the two apertures, in
        // the order in which the name gives them. The size is asserted first because the loop
        // indexes the list.
        ASSERT_EQ(r.pef->LensInfo.size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(r.pef->LensInfo[i], m.captured(i + 1).toFloat());
        // The serial number entry (out of line) reads as exiftool's.
        EXPECT_EQ(QString::fromLatin1(note.GetDataNode("SerialNumber").GetByteArrayValue(0)).remove(QChar(0)),
                  named.value("SerialNumber").toVariant().toString());
        // The Huffman table is no entry of the tree; the byte order is the file's again.
        EXPECT_FALSE(note.HasDataNode("HuffmanTable"));
        // One count for each code length from 1 to 16, in the form that the entry's code and
        // length arrays are turned into. HuffmanTableEntry checks that conversion in detail.
        EXPECT_EQ(r.pef->HuffmanBits.size(), 16u);
        EXPECT_EQ(r.pef->HuffmanValues, PefTesting::TableSymbols());
        EXPECT_EQ(r.pef->HuffmanBits, PefTesting::TableCounts());
        // The note may declare its own byte order, so the reader has to return to the file's order
        // after it. In this loop the little-endian file is the one with the long header, hence the
        // comparison with longHeader.
        EXPECT_EQ(r.pef->isLittleEndian(), longHeader);
    }
}

// Each model is read twice, once with its numeric id and once by name alone, and both must lead to
// the same matrices. The second matrix is also compared with LibRaw's where the two tables agree.
TEST(PefReader, ColourMatricesEqualLibRaws)
{
    ASSERT_TRUE(toolsPresent({kRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        unsigned id;
        const char* name;
        bool libRawAgrees; // LibRaw 0.20 carries revised values for two models
    } models[] = {{76180, "*ist D", true}, {76450, "*ist DS", true}, {76706, "K100D Super", true},
                  {76830, "K10D", false}, {77010, "K20D", true},    {77050, "K200D", true},
                  {77171, "K-m", false},  {77240, "K-7", true},     {77310, "K-x", true},
                  {77420, "K-r", true},   {77430, "K-5", true},     {77860, "K-S2", true}};
    for (const auto& model : models) {
        PefOptions o;
        o.width = 256;
        o.height = 128;
        o.model = std::string("PENTAX ") + model.name;
        std::vector<double> byId, byName;
        for (bool withId : {true, false}) {
            // With -1 the note carries no model id, and the reader falls back on a key computed
            // from the Model text. The expectation below therefore switches from the id to
            // ModelKey.
            o.modelId = withId ? int(model.id) : -1;
            const std::vector<unsigned char> file = PefWriter::write(mosaic(o.width, o.height, 5), o);
            Read r = readFile(bytesOf(file));
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.pef->ModelId, withId ? model.id : ModelKey(QString::fromStdString(o.model))) << model.name;
            // Reading the metadata yields the key, and SetMatrix turns it into the two matrices,
            // so the key must be in place before the call.
            r.pef->SetMatrix();
            ASSERT_EQ(r.pef->ColorMatrix2.width, 3);
            ASSERT_EQ(r.pef->ColorMatrix2.height, 3);
            (withId ? byId : byName).assign(r.pef->ColorMatrix2.data, r.pef->ColorMatrix2.data + 9);
            // A known model has two different matrices, one per light source, while the generic
            // pair at the end of this test consists of equal ones. Unequal first entries thus also
            // show that the model was found in the table.
            EXPECT_NE(r.pef->ColorMatrix1[0], r.pef->ColorMatrix2[0]) << model.name;
            // LibRaw is asked once per model, in the round with the id. For the models flagged
            // false only the agreement of id and name is checked.
            if (!withId || !model.libRawAgrees)
                continue;
            const QString path = writeFile(dir->path(), QString("m%1.pef").arg(model.id), file);
            bool ok = false;
            const QString out = QString::fromLatin1(runTool(kRawIdentify, {"-v", path}, &ok));
            ASSERT_TRUE(ok);
            // The matrix is taken from the tool's text: the three lines after this heading, three
            // numbers each. If the output has another form, the count of nine below fails before
            // any entry is compared.
            const int at = out.indexOf("XYZ->CamRGB matrix:");
            ASSERT_GE(at, 0) << model.name;
            const QStringList lines = out.mid(at).split('\n');
            std::vector<double> theirs;
            for (int row = 1; row <= 3; ++row)
                for (const QString& v : lines.value(row).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                    theirs.push_back(v.toDouble());
            ASSERT_EQ(theirs.size(), 9u) << model.name;
            // The tolerance is half a unit of the fourth decimal, so any difference that would
            // show in four decimals fails.
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(r.pef->ColorMatrix2.data[std::size_t(i)], theirs[std::size_t(i)], 0.00005)
                    << model.name << " entry " << i;
        }
        EXPECT_EQ(byId, byName) << model.name;
    }
    // A model id the table lacks wins over a known name: the generic pair.
    PefOptions o;
    // The Model text stays a known one, so the result shows which of the two is asked first.
    // Falling back on the name for an unknown id would give that camera's matrices and margins
    // instead.
    o.modelId = 0x12345;
    Read r = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 5), o)));
    ASSERT_TRUE(r.ok);
    r.pef->SetMatrix();
    EXPECT_DOUBLE_EQ(r.pef->ColorMatrix1.data[0], 1.9627);
    EXPECT_DOUBLE_EQ(r.pef->ColorMatrix1.data[1], -0.6108);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(r.pef->ColorMatrix1[i], r.pef->ColorMatrix2[i]);
    EXPECT_EQ(r.pef->RightMargin, 0u); // and no K10D margins either
    // A key of 0, as if neither id nor name were known, also leads to the generic pair. The call
    // works on the same object, so SetMatrix must replace what the first call left.
    r.pef->ModelId = 0;
    r.pef->SetMatrix();
    EXPECT_DOUBLE_EQ(r.pef->ColorMatrix2.data[8], 1.3492);
}

namespace {

// The photograph as a K10D would see it (its D65 matrix) through RGGB,
// 12 bits with black 128, the white point of a neutral grey.
std::vector<std::uint16_t> cameraMosaic(const Rgb& p, PefOptions& o)
{
    // Two steps from linear sRGB to camera values: this matrix leads to XYZ under D65, the next
    // from XYZ to the camera's channels. Both are stored row by row, entry (row, column) at 3 *
    // row + column.
    static const double toXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
    static const double cm[9] = {0.9566, -0.2863, -0.0803, -0.7170, 1.5172, 0.2112, -0.0818, 0.0803, 0.9705};
    auto camera = [&](const double* rgb, double* out) {
        double xyz[3];
        for (int i = 0; i < 3; ++i)
            xyz[i] = toXYZ[3 * i] * rgb[0] + toXYZ[3 * i + 1] * rgb[1] + toXYZ[3 * i + 2] * rgb[2];
        for (int i = 0; i < 3; ++i)
            out[i] = cm[3 * i] * xyz[0] + cm[3 * i + 1] * xyz[1] + cm[3 * i + 2] * xyz[2];
    };
    const double one[3] = {1, 1, 1};
    double neutral[3];
    // White gives about 0.536, 1.066 and 1.059 in red, green and blue. Green is the largest, so it
    // becomes the divisor that keeps every channel of a neutral in range.
    camera(one, neutral);
    const double top = *std::max_element(neutral, neutral + 3);
    // The stored levels are what makes white neutral after balancing: green over red is about
    // 1.99, so red gets about 16300, and green over blue is about 1.006, so blue gets about 8240,
    // each against a green of 8192. The options are the output of this function, so it must run
    // before the writer.
    o.whitePoint = {int(std::lround(8192 * neutral[1] / neutral[0])), 8192, 8192,
                    int(std::lround(8192 * neutral[1] / neutral[2]))};
    o.blackLevel = {128, 128, 128, 128};
    // An odd last column or row is dropped so that the mosaic consists of whole 2 x 2 cells: 301
    // becomes 300. The size in the options changes with it.
    o.width = p.width & ~1;
    o.height = p.height & ~1;
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            double c[3];
            // The source is indexed with the photograph's own width, as the mosaic may be one
            // column narrower. Using the mosaic's width here would shear the picture by one pixel
            // per row.
            camera(&p.v[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3], c);
            // Even row and even column is red, odd row and odd column blue, and the two mixed
            // cases are green.
            const int k = (y & 1) == 0 && (x & 1) == 0 ? 0 : ((y & 1) && (x & 1) ? 2 : 1);
            // White in the strongest channel lands at 0.85 of the range, stored as 128 + 0.85 x
            // 3967 = 3500, which leaves headroom below 4095. The clamp keeps every code between
            // 128 and 4095.
            const double v = std::min(std::max(c[k] / top * 0.85, 0.0), 1.0);
            s[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] = std::uint16_t(std::lround(128 + v * (4095 - 128)));
        }
    return s;
}

// The picture is read line by line because QImage may pad its scan lines; in the converted format
// each pixel takes three bytes. If the image cannot be loaded, the width is 0, which the
// development test asserts against.
Rgb photograph()
{
    QImage image(QStringLiteral(CORVANTA_TEST_DATA "/dng/chelsea.png"));
    image = image.convertToFormat(QImage::Format_RGB888);
    Rgb r;
    r.width = image.width();
    r.height = image.height();
    for (int y = 0; y < r.height; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < r.width * 3; ++x)
            r.v.push_back(decode8(line[x]));
    }
    return r;
}

} // namespace

// Compares three pictures of one scene: our linear development, dcraw's, and the photograph the
// mosaic was made from. The distance to dcraw is limited directly, and the distance to the
// photograph only relative to what dcraw reaches.
TEST(PefReader, DevelopedPictureStaysNearDcraws)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    const Rgb truthFull = photograph();
    ASSERT_GT(truthFull.width, 0);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    PefOptions o;
    // The call also sets the size, black and white levels in the options, so the write on the next
    // line depends on it having run first.
    const std::vector<std::uint16_t> s = cameraMosaic(truthFull, o);
    const std::vector<unsigned char> file = PefWriter::write(s, o);
    const QString path = writeFile(dir->path(), "photo.pef", file);

    // The kept linear picture of a development (after the colour transform).
    QBuffer buffer;
    buffer.setData(bytesOf(file));
    buffer.open(QIODevice::ReadOnly);
    FileFormatPef format;
    // This capability makes the load keep the linear picture in the metadata as "rawData". Without
    // it the entry is absent, as RawDataMetadataAndImageInformation checks, and the comparison
    // would have nothing to work on.
    format.SetLoadingCapabilities(lcRawProcessing);
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    QImage preview;
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr))
        << format.ErrorText().toStdString();
    const QVariant kept = metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    ASSERT_TRUE(kept.canConvert<PixelPlane>());
    Rgb ours = fromPlane(kept.value<PixelPlane>());
    ASSERT_EQ(ours.width, o.width - 40);
    ASSERT_EQ(ours.height, o.height - 8);

    bool ok = false;
    // dcraw is asked for the camera's white balance, its best interpolation, linear 16-bit output
    // in sRGB and no rotation. Our kept picture is linear too, so no tone curve has to be undone
    // on either side.
    Rgb q3 = fromPpm(parsePnm(runTool(kDcraw, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
    ASSERT_TRUE(ok);
    ASSERT_GE(q3.width, ours.width);
    ASSERT_GE(q3.height, ours.height);
    q3 = cropTo(q3, ours.width, ours.height);
    // The fit changes its first argument, so from here on our picture is matched to dcraw's. A
    // mere difference in overall level is thereby kept out of the colour distance.
    fitGreen(ours, q3);
    const double median = medianDeltaE(ours, q3);
    EXPECT_LE(median, 2.0);
    const Rgb truth = cropTo(truthFull, ours.width, ours.height);
    // Copies are taken because each picture is now fitted to the photograph, while the pair above
    // was fitted to each other. Both go through the same step, so their signal-to-noise ratios can
    // be compared.
    Rgb fitted = ours, theirs = q3;
    fitGreen(fitted, truth);
    fitGreen(theirs, truth);
    const double pOurs = psnr(fitted, truth), pDcraw = psnr(theirs, truth);
    // Our result may be at most 1 dB worse than dcraw's against the photograph; being better is
    // not limited.
    EXPECT_GE(pOurs, pDcraw - 1.0);
    std::printf("PEF development: median dE2000 %.3f vs dcraw -q 3; PSNR ours %.2f, dcraw %.2f\n", median, pOurs,
                pDcraw);

    // The delivered plane: 16-bit RGB with opaque alpha, the sRGB profile,
    // the file header and the development record.
    EXPECT_EQ(plane.width(), o.width - 40);
    EXPECT_EQ(plane.colorChannelType(), DataStorage::ChannelType_u16);
    ASSERT_TRUE(plane.hasChannel(DataStorage::chAlpha));
    std::vector<unsigned short> alpha(std::size_t(plane.width()));
    // One row, number 5, is enough to look at: the rectangle's lower bound 6 is exclusive, and the
    // last argument is the row length in bytes, two per sample. If the smallest value is 65535,
    // the whole row is opaque.
    DataStorage::getData(*plane.channelReadOnly(DataStorage::chAlpha), IRect(0, 5, plane.width(), 6), alpha.data(),
                         unsigned(alpha.size() * 2));
    EXPECT_EQ(*std::min_element(alpha.begin(), alpha.end()), 65535);
    EXPECT_TRUE(bool(profile));
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("PEF"));
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toUInt(), unsigned(plane.width()));
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Height").toUInt(), unsigned(plane.height()));
    EXPECT_DOUBLE_EQ(metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_TRUE(metadata->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix2"));
    EXPECT_TRUE(metadata->GetSection("/TMP/FILTER_Raw")->IsExistValue("LensInfo"));
    EXPECT_TRUE(preview.isNull()); // no embedded preview: none from the sensor data
}

namespace {

// A PEF's developed picture (16-bit RGB, as loaded) and its kept linear
// picture.
struct PefDeveloped {
    // Left empty when the load brought no red channel; the callers assert on it before they
    // compare anything.
    std::vector<unsigned short> rgb;
    Rgb linear;
};

// Loads with the raw processing capability so that both results come from one development: the
// delivered samples and the linear picture before the tone curve.
PefDeveloped pefDevelop(const std::vector<unsigned char>& file)
{
    QBuffer buffer;
    buffer.setData(bytesOf(file));
    buffer.open(QIODevice::ReadOnly);
    FileFormatPef format;
    format.SetLoadingCapabilities(lcRawProcessing);
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    PefDeveloped d;
    EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        << format.ErrorText().toStdString();
    // After a failed load the plane has no channels and the metadata no kept picture, so the
    // function leaves before it touches either. The failure is already recorded above.
    if (!plane.hasChannel(DataStorage::chRed))
        return d;
    d.rgb = FormatTests::everyChannel16(plane);
    d.linear = fromPlane(metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>());
    return d;
}

} // namespace

// Depth and levels that leave no sample between black and white are
// refused with the reason, each site's black against the white level once
// every black is known; levels the format allows that make the picture one
// colour are said; what makes a photograph develops in silence.
TEST(PefReader, LevelsThatLeaveNoPictureAreRefusedOrSaid)
{
    const QString oneColour = QStringLiteral(
        "The picture came out in one colour from sensor data that varies: the file's levels or colour tags "
        "may be damaged.");
    // The cases with one green at 4095 or 4100 matter most. The level per colour is the lesser
    // green, so {64, 4100, 66, 67} gives green 66, which looks fine against 4095; only a check of
    // each site finds the 4100 that the message has to name.
    const struct {
        const char* name;
        int compression, bits;
        std::vector<int> black;
        // A case with a text here must fail with exactly that text. Otherwise the load must
        // succeed and the warning in the next field is compared.
        const char* error; // empty: developed
        QString warning;   // the development's warning; empty: none
    } cases[] = {
        {"as made", 65535, 12, {64, 65, 66, 67}, "", QString()},
        {"black 5000 over 4095", 65535, 12, {5000, 5000, 5000, 5000},
         "Damaged file! The white level 4095 is not above the black level 5000 (tag BlackLevel).", QString()},
        {"black at the white level", 65535, 12, {4095, 4095, 4095, 4095},
         "Damaged file! The white level 4095 is not above the black level 4095 (tag BlackLevel).", QString()},
        {"blue's black at the white level", 65535, 12, {64, 65, 66, 4095},
         "Damaged file! The white level 4095 is not above the black level 4095 (tag BlackLevel).", QString()},
        {"the blue rows' green at the white level", 65535, 12, {64, 65, 4095, 67},
         "Damaged file! The white level 4095 is not above the black level 4095 (tag BlackLevel).", QString()},
        {"the red rows' green above the white level", 65535, 12, {64, 4100, 66, 67},
         "Damaged file! The white level 4095 is not above the black level 4100 (tag BlackLevel).", QString()},
        {"black one below the white level", 65535, 12, {4094, 4094, 4094, 4094}, "", oneColour},
        // (The samples reach 2047.)
        {"black above every sample", 65535, 12, {3000, 3000, 3000, 3000}, "", oneColour},
        {"black above every sample but blue's", 65535, 12, {3000, 3000, 3000, 64}, "", QString()},
        {"16-bit samples, black 65535", 1, 16, {65535, 65535, 65535, 65535},
         "Damaged file! The white level 65535 is not above the black level 65535 (tag BlackLevel).", QString()},
        // Rows of 12-bit packing (their bytes) under a larger depth.
        {"packed 12-bit rows tagged 14 bits", 32773, 14, {64, 65, 66, 67},
         "Damaged file! The white level 16383 lies above the largest sample of 12 bits.", QString()},
        {"packed 12-bit rows tagged 16 bits", 32773, 16, {64, 65, 66, 67},
         "Damaged file! The white level 65535 lies above the largest sample of 12 bits.", QString()},
        {"16-bit samples of 14 bits", 1, 14, {64, 65, 66, 67}, "", QString()},
        {"depth 17", 65535, 17, {64, 65, 66, 67},
         "Damaged file! A depth of 17 bits lies above the 16 bits the samples hold.", QString()},
        {"depth 65535", 65535, 65535, {64, 65, 66, 67},
         "Damaged file! A depth of 65535 bits lies above the 16 bits the samples hold.", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PefOptions o;
        o.compression = c.compression;
        o.bits = c.bits;
        o.blackLevel = c.black;
        QBuffer buffer;
        // With 11 bits no sample exceeds 2047. Blacks of 3000 or 4094 are therefore valid against
        // the white level 4095 and yet swallow the whole picture. When only blue keeps its black
        // of 64, blue still varies, so the picture is not one colour and no warning is due.
        buffer.setData(bytesOf(PefWriter::write(mosaic(o.width, o.height, 1, 11), o)));
        buffer.open(QIODevice::ReadOnly);
        FileFormatPef format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        if (*c.error) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(format.ErrorText().toStdString(), c.error);
            continue;
        }
        ASSERT_TRUE(loaded) << format.ErrorText().toStdString();
        // The comparison is made for every case that develops, so an unexpected warning on a sound
        // file fails just like an expected one that does not come.
        EXPECT_EQ(format.LoadWarnings().join('\n'), c.warning);
    }
}

// The maker note's black levels (red, the green of the red rows, the green
// of the blue rows, blue) come off their own sites: a scene stored over
// four different blacks develops as the same scene over one black (to the
// rounding of the subtractions), and near dcraw's development of the file.
TEST(PefReader, EachSiteLosesItsOwnBlack)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    const Rgb truthFull = photograph();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    PefOptions plain;
    const std::vector<std::uint16_t> s = cameraMosaic(truthFull, plain); // black 128 on every site
    // The reference is the same scene over one black, developed by the same code. Any difference
    // found below can thus only come from the handling of the black levels.
    const PefDeveloped reference = pefDevelop(PefWriter::write(s, plain));
    ASSERT_FALSE(reference.rgb.empty());
    const std::vector<std::vector<int>> blacks = {{128, 130, 190, 140}, {200, 128, 128, 128}, {128, 128, 128, 200},
                                                  {128, 190, 130, 128}, {60, 64, 66, 64}};
    for (const std::vector<int>& b : blacks) {
        SCOPED_TRACE(::testing::PrintToString(b));
        // White point and size are copied from the plain file, since the blacks are to be the only
        // option that changes.
        PefOptions o = plain;
        o.blackLevel = b;
        // A fresh copy in each round; shifting the same vector again would add up the offsets of
        // all rounds.
        std::vector<std::uint16_t> t = s;
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                // The stored pattern: red, green / green, blue.
                const int site = (y & 1) * 2 + (x & 1);
                std::uint16_t& v = t[std::size_t(y) * std::size_t(o.width) + std::size_t(x)];
                // Example: a sample of 500 on a site with black 190 is stored as 500 - 128 + 190 =
                // 562. No sample lies below 128, so the subtraction cannot go under 0. A white of
                // 1 is stored as 3500 at most, and the largest shift of 72 leaves it under 4095,
                // so nothing clips.
                v = std::uint16_t(v - 128 + b[std::size_t(site)]);
            }
        const std::vector<unsigned char> file = PefWriter::write(t, o);
        const PefDeveloped ours = pefDevelop(file);
        // (Equal but for the rounding of the two subtractions, which may
        // move a sample across a step of the tone curve's 4096.)
        ASSERT_EQ(ours.rgb.size(), reference.rgb.size());
        ASSERT_EQ(ours.linear.v.size(), reference.linear.v.size());
        std::size_t rgbApart = 0;
        // The sizes are asserted equal first, as both vectors share one index. A difference of 1
        // in 65535 is not counted, and of the larger ones at most one sample in 10000 is allowed.
        for (std::size_t i = 0; i < ours.rgb.size(); ++i)
            if (std::abs(int(ours.rgb[i]) - int(reference.rgb[i])) > 1)
                ++rgbApart;
        double linearApart = 0;
        for (std::size_t i = 0; i < ours.linear.v.size(); ++i)
            linearApart = std::max(linearApart, std::fabs(ours.linear.v[i] - reference.linear.v[i]));
        EXPECT_LE(rgbApart, ours.rgb.size() / 10000);
        EXPECT_LE(linearApart, 1e-6);
        const QString path = writeFile(dir->path(), "sites.pef", file);
        bool ok = false;
        Rgb q3 = fromPpm(parsePnm(runTool(kDcraw, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        Rgb mine = ours.linear;
        q3 = cropTo(q3, mine.width, mine.height);
        // A copy of our picture is fitted and cropping is done on dcraw's, which may be larger.
        // The same limit of 2 applies as for the file with one black.
        fitGreen(mine, q3);
        EXPECT_LE(medianDeltaE(mine, q3), 2.0);
    }
}



namespace {

// A minimal TIFF for the signature test: IFD0 with the given entries (tag,
// value offset), big or little endian; a Model text "at 200", an EXIF
// directory "at 300" whose entries are the given tags.
QByteArray signatureFile(bool big, const std::vector<unsigned>& ifd0Tags, const char* model,
                         const std::vector<unsigned>& exifTags)
{
    // The layout is fixed: header at 0, entry count at 8, entries of 12 bytes from 10, the Model
    // text at 200, the EXIF count at 300 and its entries from 302. Up to 15 entries fit in the
    // first directory before the text. All other bytes stay 0, which also ends the directory chain
    // and the text.
    QByteArray f(400, '\0');
    auto w16 = [&](int at, unsigned v) {
        f[at] = char(big ? v >> 8 : v);
        f[at + 1] = char(big ? v : v >> 8);
    };
    // A 32-bit value is written as two 16-bit halves, the high half first in a big-endian file. So
    // 300 becomes 00 00 01 2C, or 2C 01 00 00 in a little-endian one.
    auto w32 = [&](int at, std::uint32_t v) {
        w16(at + (big ? 0 : 2), v >> 16);
        w16(at + (big ? 2 : 0), v & 0xFFFF);
    };
    f[0] = f[1] = big ? 'M' : 'I';
    w16(2, 42);
    w32(4, 8);
    w16(8, unsigned(ifd0Tags.size()));
    for (std::size_t i = 0; i < ifd0Tags.size(); ++i) {
        const int at = 10 + int(i) * 12;
        w16(at, ifd0Tags[i]);
        // The Model entry is text, type 2, with 12 values: "PENTAX K10D" and its closing 0 make
        // exactly that count. Every other entry is one 32-bit value, and of these only the EXIF
        // pointer leads anywhere.
        w16(at + 2, ifd0Tags[i] == 0x0110 ? 2 : 4);
        w32(at + 4, ifd0Tags[i] == 0x0110 ? 12 : 1);
        w32(at + 8, ifd0Tags[i] == 0x0110 ? 200 : ifd0Tags[i] == 0x8769 ? 300 : 0);
    }
    std::memcpy(f.data() + 200, model, std::strlen(model));
    w16(300, unsigned(exifTags.size()));
    // Only the tag of an EXIF entry is written; type, count and value stay 0. That is enough for a
    // signature check that looks for the maker note's tag, but not for a full read.
    for (std::size_t i = 0; i < exifTags.size(); ++i)
        w16(302 + int(i) * 12, exifTags[i]);
    return f;
}

// Checks on every call that the device is back at its start. A caller that tries several formats
// on one device depends on that, whether this format accepts the file or not.
bool canLoad(const QByteArray& bytes, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPef format;
    const bool ok = format.CanLoadFile(&buffer);
    if (error)
        *error = format.ErrorText();
    EXPECT_EQ(buffer.pos(), 0);
    return ok;
}

} // namespace

// The signature needs three things together: a Model that begins with the maker's name in
// capitals, an EXIF directory, and a maker-note tag in it. Each refused case breaks one of them,
// and the order of the entries must not matter.
TEST(PefReader, SignatureWalksTheTiffStructure)
{
    const struct {
        const char* name;
        bool big;
        std::vector<unsigned> ifd0;
        const char* model;
        std::vector<unsigned> exif;
        bool expected;
    } cases[] = {
        {"model then EXIF", true, {0x0110, 0x8769}, "PENTAX K10D", {0x829A, 0x927C}, true},
        {"EXIF then model", false, {0x8769, 0x0100, 0x0110}, "PENTAX K-5", {0x927C}, true},
        {"other maker", true, {0x0110, 0x8769}, "NIKON D200", {0x927C}, false},
        {"lower case", true, {0x0110, 0x8769}, "Pentax K10D", {0x927C}, false},
        {"no EXIF directory", true, {0x0110}, "PENTAX K10D", {0x927C}, false},
        {"EXIF without maker note", true, {0x0110, 0x8769}, "PENTAX K10D", {0x829A, 0x9003}, false},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(canLoad(signatureFile(c.big, c.ifd0, c.model, c.exif), &error), c.expected) << c.name;
        if (!c.expected) {
            EXPECT_EQ(error, QStringLiteral("Bad File Format")) << c.name;
        }
    }
    // A damaged Pentax file is taken for its reader to name the fault: its
    // Model's values past the end of the file (at 400) while its maker note
    // begins with Pentax's header, or its EXIF directory past the end. The
    // bounds: values that end at the end, a directory count that does.
    {
        // Builds a big-endian file and then patches value fields: 18 is that of the first entry
        // (10 + 8), 30 that of the second (22 + 8), 310 that of the maker-note entry (302 + 8). An
        // offset of 0 leaves the field as made.
        auto damaged = [](std::uint32_t modelAt, std::uint32_t exifAt, const char* model, bool header) {
            QByteArray f = signatureFile(true, {0x0110, 0x8769}, model, {0x927C});
            auto w32 = [&](int at, std::uint32_t v) {
                for (int i = 0; i < 4; ++i)
                    f[at + i] = char(v >> (24 - 8 * i));
            };
            if (modelAt)
                w32(18, modelAt);
            if (exifAt)
                w32(30, exifAt);
            w32(310, 350); // the maker note's values
            if (header)
                std::memcpy(f.data() + 350, "AOC\0MM", 6);
            return f;
        };
        // The file has 400 bytes and the Model 12 values. At 388 they end at 400 and are readable
        // but blank, so the file is refused; at 396 they would end at 408 and count as damage. The
        // EXIF count takes 2 bytes: 398 ends at 400 and reads as no entries, 399 would end at 401.
        const struct {
            const char* name;
            QByteArray file;
            bool expected;
        } damage[] = {
            {"model past the end, Pentax's note", damaged(464, 0, "PENTAX K10D", true), true},
            {"model across the end, Pentax's note", damaged(396, 0, "PENTAX K10D", true), true},
            {"model ending at the end, Pentax's note", damaged(388, 0, "PENTAX K10D", true), false},
            {"model past the end, no note header", damaged(464, 0, "PENTAX K10D", false), false},
            {"EXIF count past the end", damaged(0, 399, "PENTAX K10D", false), true},
            {"EXIF count ending at the end", damaged(0, 398, "PENTAX K10D", false), false},
            {"EXIF past the end, other maker", damaged(0, 464, "NIKON D200", false), false},
            {"as made, Pentax's note", damaged(0, 0, "PENTAX K10D", true), true},
        };
        for (const auto& c : damage) {
            QString error;
            EXPECT_EQ(canLoad(c.file, &error), c.expected) << c.name;
            if (!c.expected) {
                EXPECT_EQ(error, QStringLiteral("Bad File Format")) << c.name;
            }
        }
    }
    // A file that ends inside its first directory, a JPEG, a short file.
    QString error;
    // Twenty bytes end inside the first entry, which spans bytes 10 to 21, although the count
    // before it is readable.
    EXPECT_FALSE(canLoad(signatureFile(true, {0x0110, 0x8769}, "PENTAX K10D", {0x927C}).left(20), &error));
    EXPECT_EQ(error, QStringLiteral("Bad File Format"));
    EXPECT_FALSE(canLoad(QByteArray("\xFF\xD8\xFF\xE0", 4)));
    EXPECT_FALSE(canLoad(QByteArray("MM")));
    FileFormatPef format;
    // A null device is refused without an error text, unlike a file that was looked at and
    // rejected.
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_TRUE(format.ErrorText().isEmpty());
    // A closed device is opened for reading.
    QByteArray good = signatureFile(true, {0x0110, 0x8769}, "PENTAX K10D", {0x927C});
    // The buffer is handed over without having been opened; the check opens it and leaves it open,
    // as the expectation below states.
    QBuffer closed(&good);
    EXPECT_TRUE(format.CanLoadFile(&closed));
    EXPECT_TRUE(closed.isReadable());
    // Identity.
    EXPECT_EQ(format.BaseCaps(), BaseCapsFlags());
    EXPECT_EQ(format.FileFormatType(), ftPEF);
    EXPECT_STREQ(format.Extension(), "pef");
    EXPECT_STREQ(format.SupportedExtensions(), "Pentax raw format(*.pef)");
    SaveOptionsPtr options;
    // The format only reads, so saving is refused even before options or device matter: both are
    // null here.
    EXPECT_FALSE(format.Save(options, nullptr));
}

// Walks through the rules that turn maker-note entries into the values the development uses: white
// balance, black levels, margins, white level, pattern and the note's header and byte order.
TEST(PefReader, MakerNoteRules)
{
    // WhitePoint and BlackLevel.
    const struct {
        // A white point of 10000, 8000, 8000, 12000 gives the factors 10000 / 8000 = 1.25 and
        // 12000 / 8000 = 1.5, and the neutral values are their reciprocals, 0.8 and 0.667. Of four
        // blacks green takes the lesser middle one, wherever it stands; three are taken as they
        // are; with one or two the first serves all colours.
        std::vector<int> white, black;
        float f0, f2;
        double n0, n2;
        std::vector<unsigned short> levels;
    } levels[] = {
        {{10000, 8000, 8000, 12000}, {512, 513, 514, 515}, 1.25f, 1.5f, 0.8, 0.6666666666666666, {512, 513, 515}},
        {{10000, 8000, 8000, 12000}, {512, 514, 513, 515}, 1.25f, 1.5f, 0.8, 0.6666666666666666, {512, 513, 515}},
        {{10000, 8000, 8000, 12000}, {500, 510, 520}, 1.25f, 1.5f, 0.8, 0.6666666666666666, {500, 510, 520}},
        {{10000, 8000, 8000, 12000}, {600, 601}, 1.25f, 1.5f, 0.8, 0.6666666666666666, {600, 600, 600}},
        // A level of 0 would give an infinite factor: the white point is not used.
        {{10000, 0, 8000, 12000}, {7}, 1.0f, 1.0f, 1.0, 1.0, {7, 7, 7}},
    };
    for (const auto& c : levels) {
        PefOptions o;
        o.whitePoint = c.white;
        o.blackLevel = c.black;
        Read r = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 1), o)));
        ASSERT_TRUE(r.ok);
        EXPECT_FLOAT_EQ(r.pef->WhiteBalance[0], c.f0);
        EXPECT_FLOAT_EQ(r.pef->WhiteBalance[1], 1.0f);
        EXPECT_FLOAT_EQ(r.pef->WhiteBalance[2], c.f2);
        ASSERT_EQ(r.pef->AsShotNeutral.size(), 3u);
        EXPECT_DOUBLE_EQ(r.pef->AsShotNeutral[0], c.n0);
        EXPECT_DOUBLE_EQ(r.pef->AsShotNeutral[1], 1.0);
        EXPECT_DOUBLE_EQ(r.pef->AsShotNeutral[2], c.n2);
        EXPECT_EQ(r.pef->BlackLevel, c.levels);
    }
    // Model keys and margins.
    const struct {
        const char* model;
        int id;
        // The active size is the stored size less the margins: 1000 x 800 with margins 2, 0, 52,
        // 12 leaves 948 x 786. Trailing spaces in the Model do not change the key. An id wins over
        // the text: the row with 0x12AA2 gets that id's margins, and the unknown 77777 gets none.
        unsigned width, height, key, top, left, right, bottom;
    } models[] = {
        {"PENTAX K10D", -1, 96, 64, 0xA8BDBD37u, 0, 0, 40, 8},
        {"PENTAX K10D   ", -1, 96, 64, 0xA8BDBD37u, 0, 0, 40, 8},
        {"PENTAX K-7", 0x12DB8, 1000, 800, 0x12DB8u, 2, 0, 52, 12},
        {"PENTAX K-7", -1, 96, 64, 0xAD1BDA31u, 2, 0, 52, 12},
        {"PENTAX K-5", 0x12E76, 96, 64, 0x12E76u, 0, 10, 32, 0},
        {"PENTAX K10D", 0x12AA2, 96, 64, 0x12AA2u, 0, 0, 0, 2},
        {"PENTAX K10D", 77777, 96, 64, 77777u, 0, 0, 0, 0},
    };
    for (const auto& m : models) {
        PefOptions o;
        o.model = m.model;
        o.modelId = m.id;
        o.width = int(m.width);
        o.height = int(m.height);
        // Plain 16-bit rows of one constant value keep the writer simple, since only the metadata
        // is read here and no sample is looked at.
        o.compression = 1;
        o.bits = 16;
        Read r = readFile(bytesOf(PefWriter::write(std::vector<std::uint16_t>(std::size_t(m.width) * m.height, 9), o)));
        ASSERT_TRUE(r.ok) << m.model;
        EXPECT_EQ(r.pef->ModelId, m.key) << m.model;
        EXPECT_EQ(r.pef->Model, QString(m.model).trimmed());
        EXPECT_EQ(r.pef->TopMargin, m.top) << m.model;
        EXPECT_EQ(r.pef->LeftMargin, m.left) << m.model;
        EXPECT_EQ(r.pef->RightMargin, m.right) << m.model;
        EXPECT_EQ(r.pef->BottomMargin, m.bottom) << m.model;
        EXPECT_EQ(r.pef->ActiveWidth, m.width - m.left - m.right) << m.model;
        EXPECT_EQ(r.pef->ActiveHeight, m.height - m.top - m.bottom) << m.model;
    }
    // Defaults and levels from the bit depth.
    for (const auto& c : std::vector<std::pair<int, unsigned short>>{{12, 4095}, {14, 16383}, {16, 65535}, {0, 4095}}) {
        // The white level follows from the depth as 2 to the power of bits, less 1: 14 bits give
        // 16383. A depth of 0 tells the writer to leave the tag out, and the reader then assumes
        // 12 bits.
        PefOptions o;
        o.bits = c.first;
        Read r = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 1), o)));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.pef->WhiteLevel, c.second) << c.first;
        EXPECT_EQ(r.pef->BitsPerSample, c.first ? unsigned(c.first) : 12u);
        EXPECT_EQ(r.pef->ColorPlanes, 3u);
        EXPECT_EQ(r.pef->MosaicType, 5);
        EXPECT_DOUBLE_EQ(r.pef->Temperature1, 2850.0);
        EXPECT_DOUBLE_EQ(r.pef->Temperature2, 6500.0);
        EXPECT_FLOAT_EQ(r.pef->ExposureTime, 0.008f);
        EXPECT_FLOAT_EQ(r.pef->FNumber, 5.6f);
        EXPECT_EQ(r.pef->ISO, 200u);
        EXPECT_EQ(r.pef->StripRow, r.pef->RowsPerStrip);
    }
    // A pattern of green first, moved by the K-7's top margin of 2 rows
    // (an even shift keeps it).
    {
        PefOptions o;
        o.cfa = {1, 0, 2, 1};
        Read r = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 1), o)));
        ASSERT_TRUE(r.ok);
        // The four stored colours come back repeated to sixteen bytes. The explicit length is
        // needed because the literal contains zero bytes, at the first of which the text
        // constructor would stop.
        EXPECT_EQ(r.pef->CFAPattern, QByteArray("\x01\x00\x02\x01\x01\x00\x02\x01\x01\x00\x02\x01\x01\x00\x02\x01", 16));
    }
    // The two maker-note headers: an empty note adds nothing; a note of
    // another start holds none of the values the development takes, and
    // is refused naming it.
    {
        PefOptions o;
        o.makerNote = false;
        Read r = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 1), o)));
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.root.FindContainer("TMP/MakerNote").IsEmpty());
        EXPECT_TRUE(r.pef->BlackLevel.empty());
        EXPECT_TRUE(r.pef->LensInfo.isEmpty());
    }
    {
        PefOptions o;
        std::vector<unsigned char> file = PefWriter::write(mosaic(o.width, o.height, 1), o);
        const QByteArray bytes = bytesOf(file);
        // The header is six bytes with a zero among them, so it is searched with its length given.
        // Its position is used twice: to damage the note and to predict the number in the error
        // message.
        const int at = bytes.indexOf(QByteArray("AOC\0MM", 6));
        ASSERT_GT(at, 0);
        QByteArray other = bytes;
        other[at] = 'X';
        try {
            readFile(other);
            // Reached only if the read did not throw. Without this line a reader that accepts the
            // altered note would pass the test unnoticed.
            ADD_FAILURE() << "a maker note of another start is taken";
        } catch (const FileFormatError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Damaged file! The tag MakerNote cannot be used (it points at %1, "
                                                      "where no Pentax maker note begins).")
                                           .arg(at));
        }
        QByteArray empty = bytes;
        // The entry count follows the six header bytes as a 16-bit value. With both bytes 0 the
        // note is valid but has no entries, so the read succeeds and no container appears in the
        // tree.
        empty[at + 6] = 0;
        empty[at + 7] = 0;
        Read e = readFile(empty);
        ASSERT_TRUE(e.ok);
        EXPECT_TRUE(e.root.FindContainer("TMP/MakerNote").IsEmpty());
        // A maker note declared "II" in an "MM" file reads little-endian and
        // leaves the file's order.
        PefOptions mixed;
        mixed.makerNoteBigEndian = false;
        Read m = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 1), mixed)));
        ASSERT_TRUE(m.ok);
        // 0x12C1E is 76830, the id that the matrix test lists for the default model. Read in the
        // wrong byte order it would be another number, so this one value already shows that the
        // note's own order was followed.
        EXPECT_EQ(m.pef->ModelId, 0x12C1Eu);
        EXPECT_EQ(m.pef->BlackLevel, (std::vector<unsigned short>{64, 65, 67}));
        EXPECT_EQ(m.pef->HuffmanValues, PefTesting::TableSymbols());
        EXPECT_FALSE(m.pef->isLittleEndian());
    }
}

TEST(PefReader, HuffmanTableEntry)
{
    // Builds a table entry: a 16-bit word, 12 further bytes, one 16-bit code per symbol, then one
    // length byte per symbol, 14 + 3 x depth bytes in all. In the entries below a first word of 0
    // goes with 12 symbols, 1 with 13 and 4 with none. Codes not given are 0, lengths not given
    // are 1.
    auto table = [](unsigned first, unsigned depth, std::vector<unsigned> codes, std::vector<unsigned> lengths) {
        QByteArray v;
        auto put = [&](unsigned w) {
            v.append(char(w >> 8));
            v.append(char(w));
        };
        put(first);
        v.append(QByteArray(12, '\0'));
        for (unsigned i = 0; i < depth; ++i)
            put(i < codes.size() ? codes[i] : 0);
        for (unsigned i = 0; i < depth; ++i)
            v.append(char(i < lengths.size() ? lengths[i] : 1));
        return v;
    };
    // The buffer holds a bare TIFF header, since the constructor refuses anything that does not
    // begin like one. The tables are passed in directly and not read from it.
    QBuffer buffer;
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    buffer.setData(tiff);
    buffer.open(QIODevice::ReadOnly);
    PefFileStruct pef(&buffer);
    // Codes out of order: the indices sorted by code, equal codes in index order.
    pef.ParseHuffmanTable(table(0, 12, {0x800, 0x000, 0x400, 0x400, 0xC00, 0xE00, 0xF00, 0xF80, 0xFC0, 0xFE0, 0xFF0, 0xFF8},
                                {1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                          0x4D4D);
    // The codes 0x000, 0x400, 0x400 and 0x800 stand at the indices 1, 2, 3 and 0, so the values
    // begin 1, 2, 3, 0. The counts follow from the lengths: one code of 1 bit, three of 2 bits,
    // and one each of 3 to 10 bits.
    EXPECT_EQ(pef.HuffmanValues, (std::vector<unsigned char>{1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(pef.HuffmanBits, (std::vector<unsigned char>{1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    // First word 4: depth 0, no values and 16 zero counts.
    pef.ParseHuffmanTable(table(4, 0, {}, {}), 0x4D4D);
    // The same object parsed a full table just before, so this also shows that a new table
    // replaces the old values and counts instead of adding to them.
    EXPECT_TRUE(pef.HuffmanValues.empty());
    EXPECT_EQ(pef.HuffmanBits, std::vector<unsigned char>(16, 0));
    // Exactly 14 + 3 x depth bytes are enough; one less is not; lengths 0 and 17 are refused.
    EXPECT_NO_THROW(pef.ParseHuffmanTable(table(1, 13, {}, {}), 0x4D4D));
    EXPECT_EQ(pef.HuffmanValues.size(), 13u);
    EXPECT_THROW(pef.ParseHuffmanTable(table(1, 13, {}, {}).left(14 + 39 - 1), 0x4D4D), FileFormatError);
    EXPECT_THROW(pef.ParseHuffmanTable(table(0, 12, {}, {1, 0}), 0x4D4D), FileFormatError);
    EXPECT_THROW(pef.ParseHuffmanTable(table(0, 12, {}, {17}), 0x4D4D), FileFormatError);
    // Little-endian words.
    QByteArray le = table(0, 12, {}, {});
    const char low = le[1];
    le[1] = le[0];
    le[0] = low;
    EXPECT_NO_THROW(pef.ParseHuffmanTable(le, 0x4949));
    EXPECT_EQ(pef.HuffmanValues.size(), 12u);
}

// Pins down the reader's fixed tables without any image: tag names, lens ranges and colour
// matrices.
TEST(PefReader, TagNamesLensesAndMatrices)
{
    const struct {
        unsigned tag;
        const char* name;
    } names[] = {{0x0000, "PentaxVersion"}, {0x000A, "Unknown (10)"},  {0x000B, "PictureMode"},
                 {0x0033, "PictureMode"},   {0x000F, "AFPointsInFocus"}, {0x003C, "AFPointsInFocus"},
                 {0x0220, "HuffmanTable"},  {0x0202, "Unknown (514)"}, {0x0E00, "PrintIM"},
                 {0x0DFF, "Unknown (3583)"}, {0x0E01, "Unknown (3585)"}, {0x0403, "ToneCurves"},
                 {0x0404, "Unknown (1028)"}, {0x003F, "LensType"},     {0x0201, "WhitePoint"}};
    QBuffer buffer;
    QByteArray tiff("II\x2A\0\x08\0\0\0", 8);
    buffer.setData(tiff);
    buffer.open(QIODevice::ReadOnly);
    PefFileStruct pef(&buffer);
    for (const auto& n : names) {
        // The name comes from the Id attribute and not from the name the node had. The second call
        // meets a node that is already named and must change nothing. Tags without a name show
        // their number in decimal: 0x000A becomes "Unknown (10)".
        PDataNode node(QByteArray("before"));
        node.SetAttribute("Id", int(n.tag));
        pef.SetMakerNoteDescription(node);
        EXPECT_EQ(node.GetName(), QByteArray(n.name)) << n.tag;
        pef.SetMakerNoteDescription(node);
        EXPECT_EQ(node.GetName(), QByteArray(n.name)) << n.tag;
    }
    int named = 0;
    // Every 16-bit tag is tried, so a name added to or dropped from the table changes the total.
    // Whoever edits the table has to adjust this number along with it.
    for (unsigned tag = 0; tag < 0x10000; ++tag)
        named += PefFileStruct::MakerNoteTagName(tag) != nullptr;
    EXPECT_EQ(named, 122);

    const struct {
        unsigned id;
        // Shortest and longest focal length, then the two apertures; a prime repeats its one value
        // in each pair. An id that has no entry gives an empty list. 0x10311 must not be cut down
        // to 0x0311, which does exist.
        std::vector<float> info;
    } lenses[] = {{0x0311, {85, 85, 2.8f, 2.8f}},   {0x0312, {}},
                  {0x0310, {}},                     {0x0700, {21, 21, 3.2f, 3.2f}},
                  {0x03F7, {10, 17, 3.5f, 4.5f}},   {0x04ED, {10, 17, 3.5f, 4.5f}},
                  {0x04F7, {10, 17, 3.5f, 4.5f}},   {0x031A, {250, 600, 5.6f, 5.6f}},
                  {0x0510, {100, 300, 4.5f, 5.6f}}, {0x080F, {150, 500, 5.0f, 6.3f}},
                  {0x1501, {8.5f, 8.5f, 1.9f, 1.9f}}, {0x1508, {3.8f, 5.9f, 3.7f, 4.0f}},
                  {0x1605, {18, 18, 8.0f, 8.0f}},   {0x1606, {}},
                  {0x10311, {}},                    {0x0300, {}},
                  {0, {}}};
    for (const auto& l : lenses) {
        const QList<float> got = PefFileStruct::GetLensType(l.id);
        EXPECT_EQ(std::vector<float>(got.begin(), got.end()), l.info) << std::hex << l.id;
    }
    // Beyond the samples above, every row must have its ranges in ascending order. The total
    // guards against rows lost or added by accident, as with the tag names.
    int rows = 0;
    for (unsigned id = 0; id < 0x10000; ++id) {
        const QList<float> got = PefFileStruct::GetLensType(id);
        if (got.isEmpty())
            continue;
        ++rows;
        EXPECT_LE(got[0], got[1]) << std::hex << id;
        EXPECT_LE(got[2], got[3]) << std::hex << id;
    }
    EXPECT_EQ(rows, 209);

    // Both keys of a row give the same pair.
    pef.ColorPlanes = 3;
    pef.ModelId = 76180;
    pef.SetMatrix();
    const std::vector<double> byId(pef.ColorMatrix1.data, pef.ColorMatrix1.data + 9);
    EXPECT_DOUBLE_EQ(byId[0], 1.0642);
    EXPECT_DOUBLE_EQ(byId[1], -0.3032);
    EXPECT_DOUBLE_EQ(byId[2], -0.0652);
    pef.ModelId = 3862576858u;
    // The second call on an unchanged key must leave the same result, so SetMatrix may be repeated
    // without the matrices being altered further.
    pef.SetMatrix();
    pef.SetMatrix();
    EXPECT_EQ(std::vector<double>(pef.ColorMatrix1.data, pef.ColorMatrix1.data + 9), byId);
    EXPECT_DOUBLE_EQ(pef.ColorMatrix2.data[3], -0.8881);
}

// Combines the strip layouts with models whose margins lie at the top or on the left, where active
// and stored coordinates differ.
TEST(PefReader, StripsMarginsAndCodecs)
{
    // Huffman rows in several strips, each its own bit stream; margins on
    // every side (K-7 top 2, K-5 left 10).
    const struct {
        const char* name;
        int compression, bits, rowsPerStrip, id;
        const char* model;
    } cases[] = {{"huffman strips", 65535, 12, 7, 0x12C1E, "PENTAX K10D"},
                 {"K-7 top margin", 65535, 12, 0, 0x12DB8, "PENTAX K-7"},
                 {"K-5 left margin", 32773, 12, 0, 0x12E76, "PENTAX K-5"},
                 {"16-bit little rows", 1, 16, 3, 0x12E76, "PENTAX K-5"}};
    for (const auto& c : cases) {
        PefOptions o;
        o.compression = c.compression;
        o.bits = c.bits;
        o.rowsPerStrip = c.rowsPerStrip;
        o.modelId = c.id;
        o.model = c.model;
        // The uncompressed case is written little-endian and the others big-endian, so two-byte
        // samples are also read in the swapped order.
        o.bigEndian = c.compression != 1;
        const std::vector<std::uint16_t> s = mosaic(o.width, o.height, 77);
        const Decoded d = decode(bytesOf(PefWriter::write(s, o)));
        // A width of 0 would skip the loops below, and the case would pass without comparing a
        // single sample.
        ASSERT_GT(d.width, 0) << c.name;
        // The expected sample is found by adding the margins to the active coordinates: with a
        // left margin of 10, active column 0 is stored column 10. A reader that dropped the margin
        // from the wrong side would fail at the first site.
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                ASSERT_EQ(d.mosaic[std::size_t(y * d.width + x)],
                          s[std::size_t((y + int(d.top)) * o.width + x + int(d.left))])
                    << c.name << " " << x << "," << y;
    }
}

namespace {

// What a load returned, kept beyond the format object and the buffer, which both end with the
// helper.
struct Loaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
};

// Stops at the linear mosaic: one sample per site, not interpolated and not turned.
Loaded loadRaw(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPef format;
    Loaded r;
    r.metadata = shared_ptr<MetaData>(new MetaData);
    PixelPlane::ProfilePtr profile;
    r.ok = format.LoadRawData(&buffer, r.plane, profile, r.metadata, nullptr);
    r.error = format.ErrorText();
    return r;
}

// Runs the full development, without the capability that keeps the linear picture, so the metadata
// has no "rawData" afterwards.
Loaded loadPlane(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPef format;
    Loaded r;
    r.metadata = shared_ptr<MetaData>(new MetaData);
    PixelPlane::ProfilePtr profile;
    r.ok = format.LoadPlane(&buffer, r.plane, profile, r.metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    return r;
}

} // namespace

// A thumbnail comes from a JPEG inside the file or not at all. The reader's own functions and
// those of the format class are asked the same question and must agree.
TEST(PefReader, ThumbnailsComeFromTheEmbeddedPreviewsOnly)
{
    const struct {
        const char* name;
        int w1, h1, w2, h2;
        unsigned size;
        // The preview may be reduced, but its long side stays at or above the size asked for: 640
        // at 160 is quartered to 160, while 1280 at 200 stops at 320, since 160 would be too
        // small. A first preview of 160 does not reach 200, so the second is taken, and without
        // one there is no thumbnail.
        int width, height; // delivered plane; 0: no thumbnail
    } cases[] = {
        {"640x480 at 160: 1/4", 640, 480, 0, 0, 160, 160, 120},
        {"160x120 at 160: whole", 160, 120, 0, 0, 160, 160, 120},
        {"160x120 at 200: the second preview", 160, 120, 320, 240, 200, 320, 240},
        {"second preview scaled", 160, 120, 1280, 960, 200, 320, 240},
        {"only a small first preview", 160, 120, 0, 0, 200, 0, 0},
        {"none", 0, 0, 0, 0, 160, 0, 0},
    };
    for (const auto& c : cases) {
        PefOptions o;
        if (c.w1)
            o.preview1 = jpegOf(c.w1, c.h1);
        if (c.w2)
            o.preview2 = jpegOf(c.w2, c.h2);
        const QByteArray file = bytesOf(PefWriter::write(mosaic(o.width, o.height, 2), o));
        Read r = readFile(file);
        ASSERT_TRUE(r.ok) << c.name;
        PixelPlane plane;
        const bool got = r.pef->LoadThumbnail(r.root, plane, c.size, nullptr);
        EXPECT_EQ(got, c.width > 0) << c.name;
        if (got) {
            EXPECT_EQ(plane.width(), c.width) << c.name;
            EXPECT_EQ(plane.height(), c.height) << c.name;
        }
        // The sizes: the IFD2 preview first.
        std::list<Detail::SizeT<int>> expected;
        // The expected list has the larger second preview first, so the order is part of what is
        // checked.
        if (c.w1 && c.w2) {
            expected.push_back(Detail::SizeT<int>(c.w2, c.h2));
            expected.push_back(Detail::SizeT<int>(c.w1, c.h1));
        } else if (c.w1) {
            expected.push_back(Detail::SizeT<int>(c.w1, c.h1));
        }
        EXPECT_EQ(r.pef->GetSizesOfImages(r.root), expected) << c.name;
        // The format's entries agree, and never develop the sensor data.
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        FileFormatPef format;
        QImage image;
        EXPECT_EQ(format.LoadThumbnail(&buffer, image, c.size, nullptr), c.width > 0) << c.name;
        if (c.width > 0) {
            // The plane above may exceed the size asked for, 320 for 200 for instance, but the
            // image from the format class must not.
            EXPECT_LE(std::max(image.width(), image.height()), int(c.size)) << c.name;
        }
        // The thumbnail load may have moved the device, so it is set back to the start before the
        // sizes are read.
        buffer.seek(0);
        EXPECT_EQ(format.GetThumbnailSizes(&buffer), expected) << c.name;
    }
    // A preview that is no JPEG is left out.
    PefOptions o;
    // The bytes are no JPEG stream, yet the tags point at them as a preview. They must not fail
    // the file: it reads as usual, with neither a thumbnail nor a size in the list.
    o.preview1 = std::vector<unsigned char>(300, 0x55);
    Read r = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 2), o)));
    ASSERT_TRUE(r.ok);
    PixelPlane plane;
    EXPECT_FALSE(r.pef->LoadThumbnail(r.root, plane, 16, nullptr));
    EXPECT_TRUE(r.pef->GetSizesOfImages(r.root).empty());
}

TEST(PefReader, RawDataMetadataAndImageInformation)
{
    PefOptions o;
    // This orientation means a quarter turn, so width and height change places wherever the
    // display orientation applies. The test relies on that to tell sensor size from display size.
    o.orientation = 6;
    const std::vector<std::uint16_t> s = mosaic(o.width, o.height, 4);
    const QByteArray file = bytesOf(PefWriter::write(s, o));

    // The linear mosaic: each site's sample in its own channel, alpha 0.
    const Loaded raw = loadRaw(file);
    ASSERT_TRUE(raw.ok) << raw.error.toStdString();
    // The raw load keeps the sensor's orientation despite the tag, so only the margins are taken
    // off and the sides are not swapped.
    EXPECT_EQ(raw.plane.width(), o.width - 40);
    EXPECT_EQ(raw.plane.height(), o.height - 8);
    EXPECT_EQ(raw.plane.colorChannelType(), DataStorage::ChannelType_float);
    std::vector<float> red(std::size_t(raw.plane.width())), green(red.size()), alpha(red.size());
    DataStorage::getData(*raw.plane.channelReadOnly(DataStorage::chRed), IRect(0, 0, raw.plane.width(), 1), red.data(),
                         unsigned(red.size() * 4));
    DataStorage::getData(*raw.plane.channelReadOnly(DataStorage::chGreen), IRect(0, 0, raw.plane.width(), 1),
                         green.data(), unsigned(red.size() * 4));
    DataStorage::getData(*raw.plane.channelReadOnly(DataStorage::chAlpha), IRect(0, 0, raw.plane.width(), 1),
                         alpha.data(), unsigned(red.size() * 4));
    for (int x = 0; x < 8; ++x) {
        // Row 0 alternates red and green, with blacks of 64 and 65. Example: column 1 holds 629,
        // which gives (629 - 65) / 4095 = about 0.138. The result is not stretched to reach 1
        // again, and a sample below its black becomes 0.
        const float black = float(x % 2 ? 65 : 64) / 4095.0f;
        const float v = std::max(0.0f, float(s[std::size_t(x)]) / 4095.0f - black);
        EXPECT_NEAR(x % 2 ? green[std::size_t(x)] : red[std::size_t(x)], v, 1e-6) << x;
        EXPECT_EQ(x % 2 ? red[std::size_t(x)] : green[std::size_t(x)], 0.0f) << x;
        EXPECT_EQ(alpha[std::size_t(x)], 0.0f);
    }
    const auto& record = raw.metadata->GetSection("/TMP/FILTER_Raw");
    // The development's parameters accompany the mosaic, so a later step can develop it without
    // the file. The mosaic itself is the returned plane and is not stored a second time as
    // "rawData".
    for (const char* name : {"ToneCurve", "ColorMatrix1", "ColorMatrix2", "Temperature1", "CFAPattern", "LensInfo"})
        EXPECT_TRUE(record->IsExistValue(name)) << name;
    EXPECT_FALSE(record->IsExistValue("rawData"));
    EXPECT_EQ(raw.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("PEF"));
    EXPECT_EQ(raw.metadata->GetSection("/STD")->GetValue("Width").toUInt(), unsigned(o.width - 40));
    EXPECT_TRUE(raw.metadata->IsExistSection("/TMP/MakerNote"));

    // Metadata only: the size in display orientation, no development block.
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPef format;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, meta));
    // Unlike the raw load, the metadata reports the size as displayed, with the sides swapped.
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toUInt(), unsigned(o.height - 8));
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toUInt(), unsigned(o.width - 40));
    EXPECT_FALSE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));
    EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("Orientation"));
    shared_ptr<MetaData> none;
    buffer.seek(0);
    // Metadata that was never created is refused and not created on the way.
    EXPECT_FALSE(format.LoadMetaInfo(&buffer, none));
    ImageInfoStruct info;
    buffer.seek(0);
    ASSERT_TRUE(format.GetImageInfo(&buffer, info));
    EXPECT_EQ(info.width, o.height - 8);
    EXPECT_EQ(info.height, o.width - 40);
    EXPECT_EQ(info.bitsPerSample, 12);
    EXPECT_EQ(info.colorModel, 2);

    // A developed load turns the picture.
    const Loaded developed = loadPlane(file);
    ASSERT_TRUE(developed.ok) << developed.error.toStdString();
    EXPECT_EQ(developed.plane.width(), o.height - 8);
    EXPECT_EQ(developed.plane.height(), o.width - 40);
    EXPECT_FALSE(developed.metadata->GetSection("/TMP/FILTER_Raw")->IsExistValue("rawData"));
    EXPECT_EQ(developed.metadata->GetSection("/STD")->GetValue("Width").toUInt(), unsigned(o.height - 8));

    // Another maker's file is refused as not ours, and left alone.
    o.model = "NIKON D200";
    // The refusal must come before anything is delivered: the plane passed in still has no size
    // afterwards.
    const Loaded other = loadRaw(bytesOf(PefWriter::write(s, o)));
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.error, QStringLiteral("Bad File Format"));
    EXPECT_EQ(other.plane.width(), 0);
}

// Each damaged or unsupported file must fail with a message that names the cause, never with a
// partial picture. Nearby valid values are included, so the checks cannot simply refuse too much.
TEST(PefReader, DamagedFilesFailClearly)
{
    PefOptions base;
    const std::vector<std::uint16_t> s = mosaic(base.width, base.height, 6);
    // Each call changes its own copy of the base options, so the damage of one case never carries
    // over to the next. The samples are the same throughout.
    auto with = [&](const std::function<void(PefOptions&)>& change) {
        PefOptions o = base;
        change(o);
        return bytesOf(PefWriter::write(s, o));
    };
    // A table whose lengths are no prefix code, a length of 0, a table cut
    // short, no table at all for Huffman rows: nothing can be decoded, and
    // the table is named with why.
    std::vector<unsigned char> oversubscribed = PefTesting::HuffmanTableEntry(true);
    // The last 13 bytes of the entry are the code lengths. Thirteen codes of one bit cannot exist,
    // as one bit tells only two apart.
    for (std::size_t i = oversubscribed.size() - 13; i < oversubscribed.size(); ++i)
        oversubscribed[i] = 1;
    std::vector<unsigned char> zeroLength = PefTesting::HuffmanTableEntry(true);
    zeroLength.back() = 0;
    // Formats the same 13 length bytes the way the message lists them, so the expected text
    // follows the table and need not be typed out.
    auto lengths = [](const std::vector<unsigned char>& table) {
        QStringList l;
        for (std::size_t i = table.size() - 13; i < table.size(); ++i)
            l << QString::number(table[i]);
        return l.join(QStringLiteral(", "));
    };
    const QString table = QStringLiteral("Damaged file! The tag HuffmanTable cannot be used (%1).");
    const QString noPrefix = QStringLiteral("it holds the code lengths %1, which make no prefix code");
    std::vector<unsigned char> cut = PefTesting::HuffmanTableEntry(true);
    cut.pop_back();
    const struct {
        std::vector<unsigned char> table;
        QString error;
    } tables[] = {
        {oversubscribed, table.arg(noPrefix.arg(lengths(oversubscribed)))},
        {zeroLength, table.arg(noPrefix.arg(lengths(zeroLength)))},
        // (A first word of 1: 13 codes, 14 + 3 x 13 bytes.)
        {{0, 1}, table.arg(QStringLiteral("it holds 2 values where 53 are needed"))},
        {cut, table.arg(QStringLiteral("it holds 52 values where 53 are needed"))},
    };
    for (const auto& t : tables) {
        const Loaded r = loadPlane(with([&](PefOptions& o) { o.huffmanTable = t.table; }));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, t.error);
    }
    // Exactly the bytes it needs: developed.
    EXPECT_TRUE(loadPlane(with([&](PefOptions& o) { o.huffmanTable = PefTesting::HuffmanTableEntry(true); })).ok);
    // Margins that leave no active area; no BitsPerSample problems (12 is
    // assumed). A pattern of no colours is not used (said, see
    // CameraTagDeclarationsTest): the sites are read as red, green / green,
    // blue, as dcraw and the Olympus reader do.
    // (The K10D's margins: 40 columns on the right, 8 rows at the foot; 2 x 2
    // sites must be left.)
    for (const int width : {41, 42, 43}) {
        // The right margin takes 40 columns: 42 leaves the two that a 2 x 2 cell needs, 41 leaves
        // one. The message gives 42 as the lower bound, derived from the margin, and the largest
        // 32-bit number as the upper.
        const Loaded narrow = loadPlane(with([&](PefOptions& o) { o.width = width; }));
        EXPECT_EQ(narrow.ok, width >= 42) << width;
        if (width < 42) {
            EXPECT_EQ(narrow.error,
                      QStringLiteral("Damaged file! The tag ImageWidth holds 41, outside 42 to 4294967295."));
        }
    }
    const Loaded noPattern = loadRaw(with([](PefOptions& o) { o.exif = true; o.cfa = {}; }));
    EXPECT_TRUE(noPattern.ok) << noPattern.error.toStdString();
    // Layouts that neither TIFF's packing nor two-byte samples describe: an
    // uncompressed or packed depth other than 12, 14 and 16 bits, and a
    // compression the reader has no codec for, each quoted (dcraw refuses
    // them too: "Cannot decode file"). (12, 14 and 16 bits, and the
    // compressions 1, 32773 and 65535, develop: SensorDataEqualsTheMosaic...)
    const struct {
        int compression, bits;
        const char* error;
    } layouts[] = {
        {1, 10, "Unsupported bit depth: 10"},
        {1, 8, "Unsupported bit depth: 8"},
        {1, 11, "Unsupported bit depth: 11"},
        {1, 13, "Unsupported bit depth: 13"},
        {1, 15, "Unsupported bit depth: 15"},
        {32773, 10, "Unsupported bit depth: 10"},
        // (rows of 12-bit packing under a larger depth: the white it gives)
        {32773, 13, "Damaged file! The white level 8191 lies above the largest sample of 12 bits."},
        {7, 12, "Unsupported compression: 7"},
        {34713, 12, "Unsupported compression: 34713"},
        {2, 12, "Unsupported compression: 2"},
        {32772, 12, "Unsupported compression: 32772"},
        {32774, 12, "Unsupported compression: 32774"},
        {65534, 12, "Unsupported compression: 65534"},
    };
    for (const auto& layout : layouts) {
        // Both ways of loading have to refuse the layout with the same text, whether a development
        // would follow or not.
        for (const bool raw : {false, true}) {
            auto change = [&](PefOptions& o) {
                o.compression = layout.compression;
                o.bits = layout.bits;
            };
            const Loaded r = raw ? loadRaw(with(change)) : loadPlane(with(change));
            EXPECT_FALSE(r.ok) << layout.compression << " " << layout.bits;
            EXPECT_EQ(r.error, QString::fromLatin1(layout.error)) << layout.compression << " " << layout.bits;
        }
    }
    // A stored depth of 0 (the writer's 0 means no tag: the value is
    // patched) is refused quoting it; a depth of 1 is a depth, its white
    // level below the blacks. dcraw and LibRaw develop the Huffman rows of
    // such a file whatever the depth.
    for (const unsigned depth : {0u, 1u}) {
        QByteArray f = with([](PefOptions&) {});
        // The entry is found by its bytes: tag 0x0102, type 3, count 1 and the value 12. The low
        // byte of the value is the tenth byte in a big-endian file and the ninth in a
        // little-endian one, hence the offsets 9 and 8 below.
        const bool big = f.startsWith("MM");
        const QByteArray entry = big ? QByteArray("\x01\x02\x00\x03\x00\x00\x00\x01\x00\x0C", 10)
                                     : QByteArray("\x02\x01\x03\x00\x01\x00\x00\x00\x0C\x00", 10);
        const int at = f.indexOf(entry);
        ASSERT_GT(at, 0);
        f[at + (big ? 9 : 8)] = char(depth);
        // A depth of 1 gives a white level of 1, below the blacks, so that file fails as well, but
        // not with the message about the depth.
        const Loaded r = loadPlane(f);
        EXPECT_FALSE(r.ok) << depth;
        if (depth == 0)
            EXPECT_EQ(r.error, QStringLiteral("Unsupported bit depth: 0"));
        else
            EXPECT_FALSE(r.error.contains(QStringLiteral("Unsupported bit depth"))) << r.error.toStdString();
    }
    // A few bytes that declare a huge image (a 16-bit file of 64 rows
    // claiming 40000): refused before the planes are made.
    const Loaded tall = loadRaw(with([](PefOptions& o) {
        o.compression = 1;
        o.bits = 16;
        // Only the declared height grows; the rows written stay as they are. The reader must
        // notice that the data cannot cover the claim, and the plane's width of 0 below shows that
        // nothing was allocated for it.
        o.declaredHeight = 40000;
    }));
    EXPECT_FALSE(tall.ok);
    // (The rows it claims lie past the end: the file ends before the image.)
    EXPECT_EQ(tall.error, QStringLiteral("Read error!"));
    EXPECT_EQ(tall.plane.width(), 0);
    // Sensor data cut short (16-bit words, Huffman rows): data that ends
    // before the image is complete, not a picture whose foot is black.
    for (const bool huffman : {false, true}) {
        const Loaded cut = loadRaw(with([&](PefOptions& o) {
            if (!huffman) {
                o.compression = 1;
                o.bits = 16;
                // Two bytes per sample for ten whole rows and then 7 bytes more, so the data ends
                // in the middle of the fourth sample of the eleventh row.
                o.firstStripBytes = std::uint32_t(base.width * 2 * 10 + 7);
            } else {
                o.firstStripBytes = 600;
            }
        }));
        EXPECT_FALSE(cut.ok) << huffman;
        EXPECT_EQ(cut.error, QStringLiteral("Read error!")) << huffman;
    }
    // Construction.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // The braces are needed: with parentheses the statement would declare a reference named empty
    // instead of constructing a reader, and nothing could throw as intended.
    EXPECT_THROW(PefFileStruct{&empty}, FileFormatError);
    QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
    QBuffer notTiff(&jpeg);
    notTiff.open(QIODevice::ReadOnly);
    try {
        PefFileStruct bad(&notTiff);
        ADD_FAILURE() << "constructed";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Can not create PefFileStruct!"));
    }
    try {
        // A null device must lead to the same exception as a device without a TIFF header, not to
        // a crash.
        PefFileStruct none(nullptr);
        ADD_FAILURE() << "constructed";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Can not create PefFileStruct!"));
    }
}

// Checks the format's place in the manager and that it does not claim raw files of another maker.
TEST(PefReader, RegisteredWithTheCameraRawSwitchAndRefusesOtherRawFiles)
{
    FileFormatManager manager(false, false, true, true, false);
    QStringList extensions;
    for (const FileFormatBase* f : manager.Formats())
        extensions << f->Extension();
    EXPECT_TRUE(extensions.contains("pef")) << extensions.join(' ').toStdString();
    // indexOf gives -1 for an extension that is not in the list, which would satisfy this
    // comparison for "pef". The check just before rules that out; an absent "dng" fails here.
    EXPECT_LT(extensions.indexOf("pef"), extensions.indexOf("dng"));
    EXPECT_TRUE(manager.IsSupportedExtension("pef", FileFormatManager::actionLoad));
    EXPECT_FALSE(manager.IsSupportedExtension("pef", FileFormatManager::actionSave));
    EXPECT_EQ(manager.GetFileTypesMap().value(ftPEF), QStringLiteral("pef"));
    // The manager made without the switches must not offer the format at all.
    FileFormatManager plain(nullptr);
    for (const FileFormatBase* f : plain.Formats())
        EXPECT_NE(f->FileFormatType(), ftPEF);

    // The real Kodak files (TIFF structures of another maker) are not PEF.
    const QFileInfoList kodak = QDir(QStringLiteral(CORVANTA_TEST_DATA "/kdc")).entryInfoList(QDir::Files);
    int tried = 0;
    for (const QFileInfo& info : kodak) {
        if (info.suffix().compare("kdc", Qt::CaseInsensitive) != 0)
            continue;
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        FileFormatPef format;
        EXPECT_FALSE(format.CanLoadFile(&file)) << info.fileName().toStdString();
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format"));
        // Counts the files actually examined. The check after the loop then fails if the folder is
        // empty or absent, where the loop alone would pass without doing anything.
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

TEST(PefReader, MakerNoteFuzzWrapperCarriesTheNote)
{
    // The maker-note target's fixed file around a long-form note: the note
    // is read whole, so that the fuzzer starts inside the walker.
    PefOptions o;
    o.longHeader = true;
    const std::vector<unsigned char> file = PefWriter::write(mosaic(o.width, o.height, 8), o);
    const QByteArray bytes = bytesOf(file);
    const int at = bytes.indexOf("PENTAX \0", 0);
    ASSERT_GT(at, 0);
    const QByteArray note = bytes.mid(at, 400);
    const QByteArray wrapped =
        PefFuzz::WrapMakerNote(reinterpret_cast<const std::uint8_t*>(note.constData()), std::size_t(note.size()));
    QString error;
    EXPECT_TRUE(canLoad(wrapped, &error)) << error.toStdString();
    Read r = readFile(wrapped);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pef->ModelId, 0x12C1Eu);
    EXPECT_EQ(r.pef->HuffmanValues, PefTesting::TableSymbols());
    EXPECT_EQ(r.pef->CFAPattern.size(), 16);
    // The wrapped note names the model with margins of 40 columns and 8 rows, so an active area of
    // 56 x 8 means that the wrapper's fixed file declares 96 x 16. Changing that size in the
    // wrapper changes these numbers.
    EXPECT_EQ(r.pef->ActiveWidth, 56u);
    EXPECT_EQ(r.pef->ActiveHeight, 8u);
}

} // namespace PefReaderTests

namespace PefReaderTests {

TEST(PefReader, StripsReadNoMoreThanTheirRowsNeed)
{
    // A strip of one row whose byte count claims the whole file: the row
    // decodes, the next strip starts where its offset says.
    PefOptions o;
    o.compression = 1;
    o.bits = 16;
    o.rowsPerStrip = 1;
    // The first strip claims 1 GiB, far more than the file holds. The reader has to limit itself
    // to what one row needs, width times two bytes, and must neither refuse the file nor run on
    // into the following strips.
    o.firstStripBytes = 1u << 30;
    const std::vector<std::uint16_t> s = mosaic(o.width, o.height, 12);
    const Decoded d = decode(bytesOf(PefWriter::write(s, o)));
    ASSERT_EQ(d.width, o.width - 40);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            ASSERT_EQ(d.mosaic[std::size_t(y * d.width + x)], s[std::size_t(y * o.width + x)]) << x << "," << y;
}

} // namespace PefReaderTests

namespace PefReaderTests {

// The raw image's tags stored with no values (a count of 0, its field
// kept: what a reader that took the field would develop) are refused with
// the tag's name; the file as made develops.
TEST(PefReader, TagsOfNoValuesAreRefused)
{
    PefOptions o;
    const std::vector<unsigned char> sound = PefWriter::write(mosaic(o.width, o.height, 4), o);
    // The unchanged file must develop; otherwise the failures below would prove nothing about the
    // tags.
    ASSERT_TRUE(loadPlane(bytesOf(sound)).ok);
    const struct {
        int tag;
        const char* name;
    } cases[] = {
        {274, "Orientation"},   {256, "ImageWidth"},   {257, "ImageLength"},      {258, "BitsPerSample"},
        {259, "Compression"},   {273, "StripOffsets"}, {279, "StripByteCounts"}, {278, "RowsPerStrip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = sound;
        // At least one entry must have been altered. If the writer put no such tag, the file would
        // still be the sound one and the case would be meaningless, so the test stops here.
        ASSERT_GE(ZeroTagCount(file, c.tag), 1);
        const Loaded r = loadPlane(bytesOf(file));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)));
        // Values past the end of the file, beyond it and across it: refused
        // with the tag's name, not dropped with the entries after them.
        for (const bool straddle : {false, true}) {
            std::vector<unsigned char> cut = sound;
            ASSERT_GE(PastEndTagValues(cut, c.tag, straddle), 1);
            const Loaded p = loadPlane(bytesOf(cut));
            EXPECT_FALSE(p.ok) << straddle;
            EXPECT_EQ(p.error, 
                      QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                          .arg(QLatin1String(c.name)))
                << straddle;
        }
    }
    // A tag only reported keeps the file developing, in silence. (The
    // model, which chooses the margins and colour tables, names the camera
    // too: without it the file is no Pentax file.)
    for (const int tag : {271, 282}) {
        // These two tags are only passed on as information, so values across the end of the file
        // cost nothing but the information, while the same damage to any tag in the list above
        // stops the load.
        std::vector<unsigned char> cut = sound;
        ASSERT_GE(PastEndTagValues(cut, tag, true), 1);
        const Loaded p = loadPlane(bytesOf(cut));
        EXPECT_TRUE(p.ok) << tag << " " << p.error.toStdString();
    }
}

} // namespace PefReaderTests
