// The PEF reader against generated files in the shapes Pentax cameras
// write: the sensor data decodes to the generator's mosaic and to what dcraw
// and LibRaw read from the same files, the maker-note values equal
// exiftool's, the colour matrices LibRaw's, and the developed picture stays
// near dcraw's development; the tables, the maker-note rules and damaged
// files are checked one by one.

#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/raw/KeptRawPlane.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QRegularExpression>

#include <random>

using namespace FormatTests;
using PefTesting::PefOptions;
using PefTesting::PefWriter;

namespace {

const char* const kDcraw = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin
const char* const kRawIdentify = "/usr/bin/raw-identify";      // libraw-bin

// A 12-bit mosaic with smooth structure, edges and noise.
std::vector<std::uint16_t> mosaic(int width, int height, unsigned seed, int bits = 12)
{
    std::mt19937 g(seed);
    const int top = (1 << bits) - 1;
    std::uniform_int_distribution<int> noise(0, top);
    std::vector<std::uint16_t> s(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int v = ((x * 37 + y * 23) * (top / 255 + 1)) % (top + 1);
            if ((x * 7 + y * 3) % 13 == 0)
                v = noise(g);
            s[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint16_t(v);
        }
    return s;
}

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint16_t> mosaic; // each site's own sample
    bool othersEmpty = true;           // the two other channels of every site 0
    unsigned top = 0, left = 0;
};

// Our reading of the sensor data: the active area as one sample per site.
Decoded decode(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    PefFileStruct pef(&buffer);
    PContainerNode root;
    Decoded d;
    EXPECT_TRUE(pef.ReadMetaData(root));
    pef.SetCodec();
    PixelPlane plane;
    pef.ReadImage(plane, nullptr);
    d.width = plane.width();
    d.height = plane.height();
    d.top = pef.TopMargin;
    d.left = pef.LeftMargin;
    const std::vector<std::uint8_t> bytes =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    std::vector<std::uint16_t> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    const SensorColor colour(pef.CFAPattern);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(d.width) + std::size_t(x);
            const unsigned c = colour(unsigned(x), unsigned(y));
            d.mosaic.push_back(v[i * 3 + c]);
            for (unsigned k = 0; k < 3; ++k)
                if (k != c && v[i * 3 + k] != 0)
                    d.othersEmpty = false;
        }
    return d;
}

std::vector<std::uint16_t> pnmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

struct Shape {
    const char* name;
    PefOptions o;
};

std::vector<Shape> shapes()
{
    std::vector<Shape> list;
    PefOptions huffman;
    list.push_back({"huffman", huffman});
    PefOptions packed;
    packed.compression = 32773;
    list.push_back({"packed12", packed});
    PefOptions sixteen;
    sixteen.compression = 1;
    sixteen.bits = 16;
    sixteen.rowsPerStrip = 16;
    list.push_back({"16bit-strips", sixteen});
    PefOptions longHeader = huffman;
    longHeader.longHeader = true;
    longHeader.bigEndian = false;
    longHeader.makerNoteBigEndian = false;
    list.push_back({"huffman-long-header-II", longHeader});
    return list;
}

} // namespace

TEST(PefReader, SensorDataEqualsTheMosaicDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 10;
    for (const Shape& shape : shapes()) {
        const PefOptions& o = shape.o;
        const std::vector<std::uint16_t> s = mosaic(o.width, o.height, ++seed);
        const std::vector<unsigned char> file = PefWriter::write(s, o);
        const QString path = writeFile(dir->path(), QString("%1.pef").arg(shape.name), file);
        const Decoded ours = decode(bytesOf(file));
        // K10D: 40 columns and 8 rows of margin.
        ASSERT_EQ(ours.width, o.width - 40) << shape.name;
        ASSERT_EQ(ours.height, o.height - 8) << shape.name;
        EXPECT_TRUE(ours.othersEmpty) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], s[std::size_t(y * o.width + x)])
                    << shape.name << " generator " << x << "," << y;

        bool ok = false;
        const Pnm d = parsePnm(runTool(kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << shape.name;
        const std::vector<std::uint16_t> theirs = pnmSamples(d);
        ASSERT_GE(d.width, ours.width) << shape.name;
        ASSERT_GE(d.height, ours.height) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], theirs[std::size_t(y * d.width + x)])
                    << shape.name << " dcraw " << x << "," << y;

        runTool(kUnprocessedRaw, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << shape.name;
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << shape.name;
        const Pnm l = parsePnm(out.readAll());
        const std::vector<std::uint16_t> whole = pnmSamples(l);
        ASSERT_EQ(l.width, o.width) << shape.name;
        ASSERT_EQ(l.height, o.height) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], whole[std::size_t(y * l.width + x)])
                    << shape.name << " LibRaw " << x << "," << y;
    }
}

namespace {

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

std::vector<unsigned> numbers(const QString& text)
{
    std::vector<unsigned> v;
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts))
        v.push_back(part.toUInt());
    return v;
}

std::vector<unsigned> values(const PDataNode& node)
{
    std::vector<unsigned> v;
    for (int i = 0; i < node.ValueCount(); ++i)
        v.push_back(node.GetUIntValue(i));
    return v;
}

struct Read {
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<PefFileStruct> pef;
    PContainerNode root;
    bool ok = false;
};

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

TEST(PefReader, MakerNoteValuesEqualExiftool)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (bool longHeader : {false, true}) {
        PefOptions o;
        o.longHeader = longHeader;
        o.bigEndian = !longHeader;
        o.makerNoteBigEndian = !longHeader;
        o.blackLevel = {510, 511, 512, 513};
        o.whitePoint = {11000, 8000, 8100, 15000};
        o.lensType = {4, 245};
        const std::vector<unsigned char> file = PefWriter::write(mosaic(o.width, o.height, 3), o);
        const QString path = writeFile(dir->path(), longHeader ? "long.pef" : "short.pef", file);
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
        ASSERT_EQ(r.pef->BlackLevel.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.pef->BlackLevel[std::size_t(i)], black[std::size_t(i)]);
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
        ASSERT_EQ(r.pef->LensInfo.size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(r.pef->LensInfo[i], m.captured(i + 1).toFloat());
        // The serial number entry (out of line) reads as exiftool's.
        EXPECT_EQ(QString::fromLatin1(note.GetDataNode("SerialNumber").GetByteArrayValue(0)).remove(QChar(0)),
                  named.value("SerialNumber").toVariant().toString());
        // The Huffman table is no entry of the tree; the byte order is the file's again.
        EXPECT_FALSE(note.HasDataNode("HuffmanTable"));
        EXPECT_EQ(r.pef->HuffmanBits.size(), 16u);
        EXPECT_EQ(r.pef->HuffmanValues, PefTesting::TableSymbols());
        EXPECT_EQ(r.pef->HuffmanBits, PefTesting::TableCounts());
        EXPECT_EQ(r.pef->isLittleEndian(), longHeader);
    }
}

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
            o.modelId = withId ? int(model.id) : -1;
            const std::vector<unsigned char> file = PefWriter::write(mosaic(o.width, o.height, 5), o);
            Read r = readFile(bytesOf(file));
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.pef->ModelId, withId ? model.id : ModelKey(QString::fromStdString(o.model))) << model.name;
            r.pef->SetMatrix();
            ASSERT_EQ(r.pef->ColorMatrix2.width, 3);
            ASSERT_EQ(r.pef->ColorMatrix2.height, 3);
            (withId ? byId : byName).assign(r.pef->ColorMatrix2.data, r.pef->ColorMatrix2.data + 9);
            EXPECT_NE(r.pef->ColorMatrix1[0], r.pef->ColorMatrix2[0]) << model.name;
            if (!withId || !model.libRawAgrees)
                continue;
            const QString path = writeFile(dir->path(), QString("m%1.pef").arg(model.id), file);
            bool ok = false;
            const QString out = QString::fromLatin1(runTool(kRawIdentify, {"-v", path}, &ok));
            ASSERT_TRUE(ok);
            const int at = out.indexOf("XYZ->CamRGB matrix:");
            ASSERT_GE(at, 0) << model.name;
            const QStringList lines = out.mid(at).split('\n');
            std::vector<double> theirs;
            for (int row = 1; row <= 3; ++row)
                for (const QString& v : lines.value(row).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                    theirs.push_back(v.toDouble());
            ASSERT_EQ(theirs.size(), 9u) << model.name;
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(r.pef->ColorMatrix2.data[std::size_t(i)], theirs[std::size_t(i)], 0.00005)
                    << model.name << " entry " << i;
        }
        EXPECT_EQ(byId, byName) << model.name;
    }
    // A model id the table lacks wins over a known name: the generic pair.
    PefOptions o;
    o.modelId = 0x12345;
    Read r = readFile(bytesOf(PefWriter::write(mosaic(o.width, o.height, 5), o)));
    ASSERT_TRUE(r.ok);
    r.pef->SetMatrix();
    EXPECT_DOUBLE_EQ(r.pef->ColorMatrix1.data[0], 1.9627);
    EXPECT_DOUBLE_EQ(r.pef->ColorMatrix1.data[1], -0.6108);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(r.pef->ColorMatrix1[i], r.pef->ColorMatrix2[i]);
    EXPECT_EQ(r.pef->RightMargin, 0u); // and no K10D margins either
    r.pef->ModelId = 0;
    r.pef->SetMatrix();
    EXPECT_DOUBLE_EQ(r.pef->ColorMatrix2.data[8], 1.3492);
}

namespace {

// The photograph as a K10D would see it (its D65 matrix) through RGGB,
// 12 bits with black 128, the white point of a neutral grey.
std::vector<std::uint16_t> cameraMosaic(const Rgb& p, PefOptions& o)
{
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
    camera(one, neutral);
    const double top = *std::max_element(neutral, neutral + 3);
    o.whitePoint = {int(std::lround(8192 * neutral[1] / neutral[0])), 8192, 8192,
                    int(std::lround(8192 * neutral[1] / neutral[2]))};
    o.blackLevel = {128, 128, 128, 128};
    o.width = p.width & ~1;
    o.height = p.height & ~1;
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            double c[3];
            camera(&p.v[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3], c);
            const int k = (y & 1) == 0 && (x & 1) == 0 ? 0 : ((y & 1) && (x & 1) ? 2 : 1);
            const double v = std::min(std::max(c[k] / top * 0.85, 0.0), 1.0);
            s[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] = std::uint16_t(std::lround(128 + v * (4095 - 128)));
        }
    return s;
}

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

TEST(PefReader, DevelopedPictureStaysNearDcraws)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    const Rgb truthFull = photograph();
    ASSERT_GT(truthFull.width, 0);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    PefOptions o;
    const std::vector<std::uint16_t> s = cameraMosaic(truthFull, o);
    const std::vector<unsigned char> file = PefWriter::write(s, o);
    const QString path = writeFile(dir->path(), "photo.pef", file);

    // The kept linear picture of a development (after the colour transform).
    QBuffer buffer;
    buffer.setData(bytesOf(file));
    buffer.open(QIODevice::ReadOnly);
    FileFormatPef format;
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
    Rgb q3 = fromPpm(parsePnm(runTool(kDcraw, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
    ASSERT_TRUE(ok);
    ASSERT_GE(q3.width, ours.width);
    ASSERT_GE(q3.height, ours.height);
    q3 = cropTo(q3, ours.width, ours.height);
    fitGreen(ours, q3);
    const double median = medianDeltaE(ours, q3);
    EXPECT_LE(median, 2.0);
    const Rgb truth = cropTo(truthFull, ours.width, ours.height);
    Rgb fitted = ours, theirs = q3;
    fitGreen(fitted, truth);
    fitGreen(theirs, truth);
    const double pOurs = psnr(fitted, truth), pDcraw = psnr(theirs, truth);
    EXPECT_GE(pOurs, pDcraw - 1.0);
    std::printf("PEF development: median dE2000 %.3f vs dcraw -q 3; PSNR ours %.2f, dcraw %.2f\n", median, pOurs,
                pDcraw);

    // The delivered plane: 16-bit RGB with opaque alpha, the sRGB profile,
    // the file header and the development record.
    EXPECT_EQ(plane.width(), o.width - 40);
    EXPECT_EQ(plane.colorChannelType(), DataStorage::ChannelType_u16);
    ASSERT_TRUE(plane.hasChannel(DataStorage::chAlpha));
    std::vector<unsigned short> alpha(std::size_t(plane.width()));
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
