// The CRW sensor description from the heap's records: geometry and
// borders by model, orientation, model key, white balance from each of its
// records, the low-bits test, the Pro70 and four-colour rules, the colour
// matrices by key; the real file's records against exiftool's reading.

#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/CrwWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QString>

#include <exception>
#include <functional>

namespace CrwMetadata {

using namespace FormatTests;
using namespace CrwTesting;

// A heap file of the records the reader looks for: RawData (`raw`, 20000
// zero bytes unless given), ImageProps with ImageInfo, CameraObject and
// EXIF (filled by `exif`).
struct MetaFile {
    QByteArray model = "Canon PowerShot S40";
    unsigned imageWidth = 2000, imageHeight = 1500, rotation = 0;
    Bytes raw = Bytes(20000, 0);
    std::function<void(Heap&, const Order&)> exif;
    Order order;
};

Bytes build(const MetaFile& m)
{
    const Order& o = m.order;
    Heap root;
    root.data(0x2005, m.raw);
    Heap props;
    props.data(0x1810, longs(o, {m.imageWidth, m.imageHeight, 0x3F800000, m.rotation, 8, 24, 257}));
    Heap camera;
    camera.data(0x080A, text({"Canon", m.model}));
    props.heap(0x2807, camera);
    Heap exif;
    if (m.exif)
        m.exif(exif, o);
    else
        exif.data(0x0001, {0, 0});
    props.heap(0x300B, exif);
    root.heap(0x300A, props);
    return file(root, o);
}

struct Described {
    bool ok = false;
    std::unique_ptr<QByteArray> bytes;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<CrwFileStruct> crw;
    PContainerNode root;
};

Described describe(const Bytes& b)
{
    Described d;
    d.bytes = std::make_unique<QByteArray>(reinterpret_cast<const char*>(b.data()), int(b.size()));
    d.buffer = std::make_unique<QBuffer>(d.bytes.get());
    d.buffer->open(QIODevice::ReadOnly);
    d.crw = std::make_unique<CrwFileStruct>(d.buffer.get());
    d.ok = d.crw->ReadMetaData(d.root);
    return d;
}

Bytes sensorInfo(const Order& o, unsigned w, unsigned h, unsigned l, unsigned t, unsigned r)
{
    return words(o, {34, w, h, 0, 0, l, t, r, 0});
}

QByteArray pattern(std::initializer_list<int> codes)
{
    QByteArray p;
    for (int c : codes)
        p.append(char(c));
    return p;
}

TEST(CrwMetadata, GeometryBordersOrientationAndKey)
{
    // No SensorInfo: the stored width is ImageWidth + 16, no borders.
    {
        MetaFile m;
        const Described d = describe(build(m));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.crw->Width, 2016u);
        EXPECT_EQ(d.crw->Height, 1500u);
        EXPECT_EQ(d.crw->ImageWidth, 2016u);
        EXPECT_EQ(d.crw->LeftMargin + d.crw->RightMargin + d.crw->TopMargin + d.crw->BottomMargin, 0u);
        EXPECT_EQ(d.crw->ModelId, ModelKey(QStringLiteral("Canon PowerShot S40")));
        EXPECT_EQ(d.crw->Temperature1, 2850.0);
        EXPECT_EQ(d.crw->Temperature2, 6500.0);
        EXPECT_EQ(d.crw->MosaicType, 5);
        EXPECT_EQ(d.crw->ColorPlanes, 3u);
        EXPECT_EQ(d.crw->CFAPattern, pattern({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2}));
    }
    // The G5's offsets: right 13, left 12, top 8, bottom 3 (left clamped).
    {
        MetaFile m;
        m.exif = [](Heap& e, const Order& o) {
            e.value(0x1834, entry32(o, 0x01290000));
            e.data(0x1031, sensorInfo(o, 2000, 1500, 5, 20, 1900));
        };
        const Described d = describe(build(m));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.crw->ModelId, 0x01290000u);
        EXPECT_EQ(d.crw->RightMargin, 87u);
        EXPECT_EQ(d.crw->LeftMargin, 0u);
        EXPECT_EQ(d.crw->TopMargin, 12u);
        EXPECT_EQ(d.crw->BottomMargin, 3u);
        EXPECT_EQ(d.crw->ImageWidth, 2000u - 87);
        EXPECT_EQ(d.crw->ImageHeight, 1500u - 15);
        // The pattern starts at the crop origin (row 12: pattern row 4).
        EXPECT_EQ(d.crw->CFAPattern, pattern({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2}));
    }
    // A sensor width of 0, or borders that leave no picture, cannot be read.
    for (const std::vector<unsigned>& v : {std::vector<unsigned>{34, 0, 1500, 0, 0, 0, 0, 1900},
                                           std::vector<unsigned>{34, 2000, 1500, 0, 0, 1990, 0, 30}}) {
        MetaFile m;
        m.exif = [v](Heap& e, const Order& o) { e.data(0x1031, words(o, v)); };
        // (Borders outside the sensor are refused by the record's name.)
        try {
            EXPECT_FALSE(describe(build(m)).ok) << v[1] << " " << v[5];
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("The record SensorInfo (0x1031)")))
                << e.what();
        }
    }
    for (const auto& r : {std::pair<unsigned, int>{45, 1}, {90, 6}, {180, 3}, {270, 8}}) {
        MetaFile m;
        m.rotation = r.first;
        EXPECT_EQ(describe(build(m)).crw->Orientation, r.second) << r.first;
    }
    // A four-colour sensor known by ColorInfo2 keeps orientations below 5.
    {
        MetaFile m;
        m.rotation = 270;
        m.exif = [](Heap& e, const Order& o) {
            std::vector<unsigned> v(64, 0);
            v[0] = 600;
            e.data(0x102C, words(o, v));
        };
        const Described d = describe(build(m));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.crw->Orientation, 1);
        EXPECT_TRUE(d.crw->FourColor);
        EXPECT_EQ(d.crw->ColorPlanes, 4u);
        EXPECT_EQ(d.crw->MosaicType, 1);
        EXPECT_EQ(d.crw->CFAPattern, pattern({0, 2, 3, 1, 0, 2, 3, 1, 0, 2, 3, 1, 0, 2, 3, 1}));
        EXPECT_TRUE(d.crw->MeasureWhiteBalance); // v[60] is 0: no factors
        EXPECT_EQ(d.crw->AsShotNeutral.size(), 4u);
    }
    // The Pro70: packed 10 bits, four colours in 8 rows of 2, keyed by the
    // CRC of its trimmed name.
    {
        MetaFile m;
        m.model = "Canon PowerShot Pro70 ";
        Bytes raw(20000, 0);
        raw[10] = 0xFF;
        raw[11] = 0x05; // the low-bits test says 12; the Pro70 rule 10
        m.raw = raw;
        const Described d = describe(build(m));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.crw->Model, QStringLiteral("Canon PowerShot Pro70"));
        EXPECT_EQ(d.crw->ModelId, 0x65634619u);
        EXPECT_EQ(d.crw->BitsPerSample, 10u);
        EXPECT_EQ(d.crw->WhiteLevel, 1023);
        EXPECT_TRUE(d.crw->FourColor);
        EXPECT_EQ(d.crw->CFARepeatRows, 8u);
        EXPECT_EQ(d.crw->CFAPattern, pattern({3, 1, 2, 0, 1, 3, 0, 2, 3, 1, 0, 2, 1, 3, 2, 0}));
    }
}

TEST(CrwMetadata, LowBitsTest)
{
    const struct {
        std::vector<std::pair<int, unsigned char>> bytes; // position, value in the raw data
        int size;
        bool ok;
        unsigned bits;
    } cases[] = {
        {{{0, 0xFF}, {1, 0x00}}, 20000, true, 10},
        {{{0, 0xFF}, {1, 0x00}, {100, 0xFF}, {101, 0x05}}, 20000, true, 12},
        {{}, 20000, true, 12},
        {{{5, 0xFF}, {6, 0x01}}, 100, true, 12}, // the answer comes before the end
        {{{0, 0xFF}, {1, 0x00}}, 8000, false, 0}, // runs past the end of the file
    };
    for (const auto& c : cases) {
        MetaFile m;
        m.raw.assign(std::size_t(c.size), 0);
        for (const auto& b : c.bytes)
            m.raw[std::size_t(b.first)] = b.second;
        const Described d = describe(build(m));
        EXPECT_EQ(d.ok, c.ok) << c.size;
        if (c.ok) {
            EXPECT_EQ(d.crw->BitsPerSample, c.bits);
            EXPECT_EQ(d.crw->WhiteLevel, (1 << c.bits) - 1);
        }
    }
}

TEST(CrwMetadata, WhiteBalanceRecords)
{
    const struct {
        const char* name;
        std::function<void(Heap&, const Order&)> exif;
        QByteArray model;
        float wb[4];
        bool measure;
    } cases[] = {
        {"ColorInfo1 of 384 words",
         [](Heap& e, const Order& o) {
             std::vector<unsigned> v(384, 0);
             v[36] = 512;
             v[37] = 1024;
             v[38] = 2048;
             v[39] = 256;
             e.data(0x0032, words(o, v));
         },
         "Canon PowerShot S40", {2.0f, 1.0f, 4.0f, 0.5f}, false},
        {"ColorInfo1 of 384 zero words",
         [](Heap& e, const Order& o) { e.data(0x0032, words(o, std::vector<unsigned>(384, 0))); },
         "Canon PowerShot S40", {1, 1, 1, 1}, false},
        {"ColorInfo1 0x0410, index 1",
         [](Heap& e, const Order& o) {
             std::vector<unsigned> v(100, 0);
             v[0] = 0x0410;
             // w = v[52..55] ^ (0x0410, 0x45F3, 0x0410, 0x45F3) = 500, 1000, 1500, 600
             v[52] = 500 ^ 0x0410;
             v[53] = 1000 ^ 0x45F3;
             v[54] = 1500 ^ 0x0410;
             v[55] = 600 ^ 0x45F3;
             e.data(0x0032, words(o, v));
             std::vector<unsigned> shot(30, 0);
             shot[7] = 1;
             e.data(0x102A, words(o, shot));
         },
         "Canon PowerShot G2", {2.0f, 1.0f, 2.5f, 1.0f}, false},
        {"ColorInfo2 below 513",
         [](Heap& e, const Order& o) {
             std::vector<unsigned> v(64, 0);
             v[50] = 1000;
             v[51] = 1800;
             v[52] = 1500;
             v[53] = 1000;
             e.data(0x102C, words(o, v));
         },
         "Canon PowerShot S40", {1.8f, 1.0f, 1.5f, 1.0f}, false},
        {"WhiteBalanceTable of 34 words, index 2 read as 3",
         [](Heap& e, const Order& o) {
             std::vector<unsigned> v(34, 1);
             v[13] = 900;
             v[14] = 450;
             v[15] = 300;
             v[16] = 600;
             e.data(0x10A9, words(o, v));
             std::vector<unsigned> shot(30, 0);
             shot[7] = 2;
             e.data(0x102A, words(o, shot));
         },
         "Canon PowerShot S40", {2.0f, 1.0f, 2.0f, 1.0f}, false},
        {"WhiteBalanceTable of 33 words, index 2",
         [](Heap& e, const Order& o) {
             std::vector<unsigned> v(33, 1);
             v[9] = 300;
             v[10] = 100;
             v[11] = 200;
             v[12] = 500;
             e.data(0x10A9, words(o, v));
             std::vector<unsigned> shot(30, 0);
             shot[7] = 2;
             e.data(0x102A, words(o, shot));
         },
         "Canon PowerShot S40", {3.0f, 1.0f, 2.5f, 1.0f}, false},
        {"a white-balance index past its table gives no factor",
         [](Heap& e, const Order& o) {
             e.data(0x10A9, words(o, std::vector<unsigned>(60, 7)));
             std::vector<unsigned> shot(30, 0);
             shot[7] = 12;
             e.data(0x102A, words(o, shot));
         },
         "Canon PowerShot S40", {1, 1, 1, 1}, true},
        {"a zero numerator gives no factor",
         [](Heap& e, const Order& o) {
             std::vector<unsigned> v(64, 0);
             v[50] = 1000;
             v[51] = 0;
             v[52] = 1500;
             v[53] = 1000;
             e.data(0x102C, words(o, v));
         },
         "Canon PowerShot S40", {1.0f, 1.0f, 1.5f, 1.0f}, false},
    };
    for (const auto& c : cases) {
        MetaFile m;
        m.exif = c.exif;
        m.model = c.model;
        const Described d = describe(build(m));
        ASSERT_TRUE(d.ok) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(d.crw->WhiteBalance[i], c.wb[i]) << c.name << " factor " << i;
        EXPECT_EQ(d.crw->MeasureWhiteBalance, c.measure) << c.name;
        ASSERT_EQ(d.crw->AsShotNeutral.size(), 3u) << c.name;
        EXPECT_DOUBLE_EQ(d.crw->AsShotNeutral[0], 1.0 / double(c.wb[0])) << c.name;
    }
}

TEST(CrwMetadata, ColourMatricesByKey)
{
    auto matrices = [](std::uint32_t key, unsigned colours) {
        QByteArray none;
        QBuffer buffer(&none);
        std::unique_ptr<CrwFileStruct> crw;
        QByteArray heap("II\x1a\0\0\0HEAPCCDR", 14);
        heap.append(QByteArray(20, '\0'));
        QBuffer b(&heap);
        b.open(QIODevice::ReadOnly);
        crw = std::make_unique<CrwFileStruct>(&b);
        crw->ModelId = key;
        crw->ColorPlanes = colours;
        crw->SetMatrix();
        return std::make_pair(crw->ColorMatrix1, crw->ColorMatrix2);
    };
    const auto g2 = matrices(0x01100000, 3);
    EXPECT_EQ(g2.first.width, 3);
    EXPECT_EQ(g2.first.height, 3);
    EXPECT_DOUBLE_EQ(g2.first(0, 0), 1.0511);
    EXPECT_DOUBLE_EQ(g2.second(0, 0), 0.9087);
    EXPECT_DOUBLE_EQ(g2.second(2, 2), 0.7790);
    const auto rebel = matrices(0x80000170, 3), tenD = matrices(0x80000168, 3);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(rebel.first[i], tenD.first[i]);
        EXPECT_EQ(rebel.second[i], tenD.second[i]);
    }
    // Pro70: four rows of three in both.
    const auto pro70 = matrices(ModelKey(QStringLiteral("Canon PowerShot Pro70")), 4);
    ASSERT_EQ(pro70.first.height, 4);
    EXPECT_DOUBLE_EQ(pro70.first(0, 3), 0.0050);
    EXPECT_DOUBLE_EQ(pro70.first(2, 3), 0.2136);
    EXPECT_DOUBLE_EQ(pro70.second(0, 3), -0.2238);
    EXPECT_DOUBLE_EQ(pro70.second(1, 3), 1.0873);
    // A640 (single matrix) and the SD300 (fallback): the same in both.
    const auto a640 = matrices(0x84E8AB94, 3);
    EXPECT_DOUBLE_EQ(a640.first(0, 0), 1.3124);
    const auto sd300 = matrices(ModelKey(QStringLiteral("Canon PowerShot SD300")), 3);
    EXPECT_DOUBLE_EQ(sd300.first(0, 0), 3.1336);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(a640.first[i], a640.second[i]);
        EXPECT_EQ(sd300.first[i], sd300.second[i]);
    }
    // A four-colour sensor without an entry: the fallback in rows 0 to 2,
    // the fourth row 0 in both.
    const auto unknown4 = matrices(0x12345678, 4);
    ASSERT_EQ(unknown4.first.height, 4);
    EXPECT_DOUBLE_EQ(unknown4.first(1, 1), 1.9161);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(unknown4.first(c, 3), 0.0);
        EXPECT_EQ(unknown4.second(c, 3), unknown4.first(c, 3));
    }
    // The model-name keys are the CRC-32 of the names.
    EXPECT_EQ(ModelKey(QStringLiteral("Canon PowerShot A610")), 0xF99F5FD1u);
    EXPECT_EQ(ModelKey(QStringLiteral("Canon PowerShot A620")), 0xD2B20C12u);
    EXPECT_EQ(ModelKey(QStringLiteral("Canon PowerShot A650")), 0x9DF39AD5u);
    EXPECT_EQ(ModelKey(QStringLiteral("Canon PowerShot A720")), 0xD3706625u);
    EXPECT_EQ(ModelKey(QStringLiteral("Canon PowerShot S3 IS")), 0x1FAAADF6u);
    // A heap whose model has no ModelID takes the key of its name.
    MetaFile m;
    m.model = "Canon PowerShot A650";
    const Described d = describe(build(m));
    ASSERT_TRUE(d.ok);
    d.crw->SetMatrix();
    EXPECT_DOUBLE_EQ(d.crw->ColorMatrix1(0, 0), 0.9427);
}

TEST(CrwMetadata, RealFileRecordsEqualExiftool)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    const QString path = QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW");
    bool ok = false;
    const QByteArray text = runTool(kExiftool, {"-n", "-s", "-G1", "-a", path}, &ok);
    ASSERT_TRUE(ok);
    QMap<QString, QString> x;
    for (const QByteArray& line : text.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        x.insert(QString::fromUtf8(line.left(colon)).simplified(), QString::fromUtf8(line.mid(colon + 1)).trimmed());
    }
    auto binaryLength = [&](const char* key) {
        const QString v = x.value(QStringLiteral("[CanonRaw] ") + key);
        return v.section(QLatin1Char(' '), 2, 2).toUInt(); // "(Binary data N bytes, ...)"
    };
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CrwFileStruct crw(&f);
    PContainerNode root;
    ASSERT_TRUE(crw.ReadMetaData(root));
    const PContainerNode tmp = root.GetSubContainer("TMP");
    for (const char* record : {"RawData", "JpgFromRaw", "ThumbnailImage"})
        EXPECT_EQ(tmp.GetDataNode(record).GetAttribute("Length").toUInt(), binaryLength(record)) << record;
    const PContainerNode props = tmp.GetSubContainer("ImageProps");
    const PContainerNode info = props.GetSubContainer("ImageInfo");
    for (const char* name :
         {"ImageWidth", "ImageHeight", "PixelAspectRatio", "Rotation", "ComponentBitDepth", "ColorBitDepth", "ColorBW"})
        EXPECT_EQ(info.GetDataNode(name).GetValue(0).toString(), x.value(QStringLiteral("[CanonRaw] ") + name)) << name;
    const PContainerNode camera = props.GetSubContainer("CameraObject");
    EXPECT_EQ(camera.GetDataNode("Make").GetStringValue(0), x.value("[CanonRaw] Make"));
    EXPECT_EQ(camera.GetDataNode("Model").GetStringValue(0), x.value("[CanonRaw] Model"));
    EXPECT_EQ(QString::number(crw.ISO), x.value("[CanonRaw] BaseISO"));
    const PContainerNode exif = props.GetSubContainer("EXIF");
    EXPECT_EQ(QString::number(crw.ModelId), x.value("[CanonRaw] CanonModelID"));
    EXPECT_EQ(QString::number(crw.DecoderTable), x.value("[CanonRaw] DecoderTableNumber"));
    EXPECT_EQ(exif.GetDataNode("DecoderTable").GetUIntValue(2), x.value("[CanonRaw] CompressedDataOffset").toUInt());
    QStringList ci2;
    for (const QVariant& v : exif.GetDataNode("ColorInfo2").Values())
        ci2 << v.toString();
    EXPECT_EQ(ci2.join(QLatin1Char(' ')), x.value("[CanonRaw] CanonColorInfo2"));
    const PContainerNode sensor = exif.GetSubContainer("SensorInfo");
    for (const char* name : {"SensorWidth", "SensorHeight", "SensorLeftBorder", "SensorTopBorder", "SensorRightBorder",
                             "SensorBottomBorder", "BlackMaskLeftBorder", "BlackMaskTopBorder", "BlackMaskRightBorder",
                             "BlackMaskBottomBorder"})
        EXPECT_EQ(sensor.GetDataNode(name).GetValue(0).toString(), x.value(QStringLiteral("[Canon] ") + name)) << name;
    EXPECT_EQ(exif.GetSubContainer("ShotInfo").GetDataNode("WhiteBalance").GetValue(0).toString(),
              x.value("[Canon] WhiteBalance"));
    EXPECT_EQ(exif.GetSubContainer("CameraSettings").GetDataNode("LensType").GetValue(0).toString(),
              x.value("[Canon] LensType"));
    // Texts stored in the heap (a sub-heap's records).
    bool found = false;
    std::function<void(const PContainerNode&)> look = [&](const PContainerNode& c) {
        if (c.GetDataNode("OriginalFileName").GetStringValue(0) == x.value("[CanonRaw] OriginalFileName") &&
            c.GetDataNode("ThumbnailFileName").GetStringValue(0) == x.value("[CanonRaw] ThumbnailFileName"))
            found = true;
        for (int i = 0; i < c.SubContainerCount(); ++i)
            look(c.GetSubContainer(i));
    };
    look(tmp);
    EXPECT_TRUE(found);
}

} // namespace CrwMetadata
