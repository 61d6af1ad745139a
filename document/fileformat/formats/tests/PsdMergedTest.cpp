// The merged image of crafted files (bitmap, CMYK with alpha, indexed with a
// transparent index, extra channels, floats), reduced reading, the channel
// writer's byte layout, and whole files written with our writers (header,
// colour mode data, resources with resolution, profile, thumbnail and
// guides, merged image) read back by us and by ImageMagick.

#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/formats/psd/PsdSaveOptions.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "cmm/cProfile.h"
#include "PsdBytes.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace FormatTests;
using namespace PsdBytes;
using DataStorage::Channel;

namespace {

std::vector<Channel> channelList(const DataStorage::ChannelSet& set)
{
    std::vector<Channel> out;
    for (Channel c : set)
        out.push_back(c);
    return out;
}

bool loadMergedPlane(QByteArray bytes, PixelPlane& plane, QString* error = nullptr)
{
    QBuffer buffer(&bytes);
    ProfilePtr profile;
    shared_ptr<MetaData> md(new MetaData);
    FileFormatPSD format;
    const bool ok = format.LoadPlane(&buffer, plane, profile, md, nullptr, nullptr);
    if (error)
        *error = format.ErrorText();
    return ok;
}

QByteArray floatsBigEndian(std::initializer_list<float> values)
{
    Writer w;
    for (float v : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        w.u32(bits);
    }
    return w.data;
}

template <typename T> PixelPlane makePlane(ColorSpace cs, ChannelType type, int w, int h, std::function<T(int, int, int)> f)
{
    const DataStorage::ChannelSet set = DataStorage::ChannelSet::standardChannels(cs, true);
    PixelPlane plane(set, type, ISize(w, h), ProfilePtr());
    const std::vector<Channel> order = channelList(set);
    PlaneRowWriter writer(plane, order, int(sizeof(T)));
    for (int y = 0; y < h; ++y) {
        T* row = reinterpret_cast<T*>(writer.row());
        for (int x = 0; x < w; ++x)
            for (std::size_t c = 0; c < order.size(); ++c)
                row[std::size_t(x) * order.size() + c] = f(int(c), x, y);
        writer.commit();
    }
    return plane;
}

} // namespace

TEST(PsdMerged, CraftedModesDecode)
{
    Writer palette;
    for (int i = 0; i < 256; ++i)
        palette.u8(unsigned(i * 10));
    for (int i = 0; i < 256; ++i)
        palette.u8(unsigned(i));
    for (int i = 0; i < 256; ++i)
        palette.u8(unsigned(255 - i));
    Writer alphaZero, transparent5;
    alphaZero.u32(0);
    transparent5.u16(5);
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<Channel> order;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"bitmap: set bits black", file(header(1, 1, 1, 10, 1, 0), {}, {}, {}, rawMerged(QByteArray("\xA0\x00", 2))),
         {DataStorage::chGray, DataStorage::chAlpha},
         {0, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"cmyk with alpha: inks inverted, alpha as stored",
         file(header(1, 5, 1, 2, 8, 4), {}, resource(1053, alphaZero.data), {},
              rawMerged(QByteArray("\x00\x0a\x14\x1e\x28\x32\x3c\x46\x05\xfa", 10))),
         {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow, DataStorage::chBlack,
          DataStorage::chAlpha},
         {255, 235, 215, 195, 5, 245, 225, 205, 185, 250}},
        {"indexed with transparent index 5",
         file(header(1, 1, 1, 4, 8, 2), palette.data, resource(1047, transparent5.data), {},
              rawMerged(QByteArray("\x00\x05\x06\x01", 4))),
         {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha},
         {0, 0, 255, 255, 50, 5, 250, 0, 60, 6, 249, 255, 10, 1, 254, 255}},
        {"indexed with alpha identifier 0 and no transparent index: opaque",
         file(header(1, 1, 1, 2, 8, 2), palette.data, resource(1053, alphaZero.data), {},
              rawMerged(QByteArray("\x02\x03", 2))),
         {DataStorage::chRed, DataStorage::chAlpha},
         {20, 255, 30, 255}},
        {"rgb with extra channels and no alpha identifiers",
         file(header(1, 5, 1, 2, 8, 3), {}, {}, {}, rawMerged(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10))),
         {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha},
         {1, 3, 5, 255, 2, 4, 6, 255}},
        {"psb rle with 32-bit counts",
         file(header(2, 1, 2, 3, 8, 1), {}, {}, {},
              Writer().u16(1).u32(2).u32(4).u8(0xFE).u8(9).u8(0x02).u8(1).u8(2).u8(3).data),
         {DataStorage::chGray},
         {9, 9, 9, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane;
        QString error;
        ASSERT_TRUE(loadMergedPlane(c.bytes, plane, &error)) << error.toStdString();
        EXPECT_EQ(c.expected, samples(plane, c.order, 1));
    }
}

TEST(PsdMerged, FloatSamplesAreClamped)
{
    const QByteArray bytes = file(header(1, 3, 1, 2, 32, 3), {}, {}, {},
                                  rawMerged(floatsBigEndian({1.5f, -0.2f, 0.25f, 0.5f, 0.0f, 1.0f})));
    PixelPlane plane;
    QString error;
    ASSERT_TRUE(loadMergedPlane(bytes, plane, &error)) << error.toStdString();
    const auto raw = samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 4);
    std::vector<float> values(raw.size() / 4);
    std::memcpy(values.data(), raw.data(), raw.size());
    EXPECT_EQ((std::vector<float>{1.0f, 0.25f, 0.0f, 0.0f, 0.5f, 1.0f}), values);
}

TEST(PsdMerged, ReducedReadingTakesEveryFactorthRowOfEachChannel)
{
    QByteArray planar;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 5; ++x)
                planar.append(char(c * 100 + y * 10 + x));
    QByteArray bytes = file(header(1, 3, 10, 5, 8, 3), {}, {}, {}, rawMerged(planar));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.FindThumbnailResource(psd.colorModeDataEnd);
    psd.SkipLayerAndMaskInfo(psd.imageResourcesEnd);
    PixelPlane plane;
    psd.ReadScaledImage(plane, 4);
    ASSERT_EQ(ISize(2, 3), plane.size());
    std::vector<std::uint8_t> expected;
    for (int y : {0, 4, 8})
        for (int x : {0, 4})
            for (int c = 0; c < 3; ++c)
                expected.push_back(std::uint8_t(c * 100 + y * 10 + x));
    EXPECT_EQ(expected, samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1));

    PixelPlane full, preview;
    psd.ReadImage(full, preview, 2);
    EXPECT_EQ(ISize(5, 10), full.size());
    EXPECT_EQ(ISize(2, 3), preview.size());
    EXPECT_EQ(expected, samples(preview, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1));

    const struct {
        unsigned w, h, min, factor;
    } factors[] = {{4000, 3000, 512, 4}, {300, 200, 512, 1}, {4000, 3000, 256, 8}, {100000, 10, 512, 32}};
    for (const auto& f : factors)
        EXPECT_EQ(f.factor, PsdFileStruct::PreviewFactor(f.w, f.h, f.min)) << f.w << "x" << f.h;
}

namespace {

// A progress object that the user cancels once the first step is reported.
class CancelAfterFirstStep : public DataStorage::ProgressData {
public:
    void addStep(int n) override
    {
        ProgressData::addStep(n);
        ++steps;
        setCanceled();
    }
    void incStep() override { addStep(1); }
    int steps = 0;
};

} // namespace

// A cancel stops the merged image, a layer channel and the composite
// writing at the next row with the user's word, and the load says so.
TEST(PsdMerged, CancelStopsReadingAndWritingAtTheNextRow)
{
    QByteArray planar;
    for (int i = 0; i < 3 * 40 * 8; ++i)
        planar.append(char(i));
    const QByteArray bytes = file(header(1, 3, 40, 8, 8, 3), {}, {}, {}, rawMerged(planar));
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        CancelAfterFirstStep progress;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> md(new MetaData);
        FileFormatPSD format;
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, md, nullptr, &progress));
        EXPECT_EQ(QStringLiteral("Canceled by user"), format.ErrorText());
        EXPECT_GE(progress.steps, 1);
    }
    {
        // One layer channel of 40 raw rows read straight from the stream.
        QByteArray copy = QByteArray::fromHex("0000") + planar.left(8 * 40);
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        psd.colorSpace = DataStorage::csRGB;
        CancelAfterFirstStep progress;
        psd.StartProgress(&progress);
        DataStorage::DataChannel channel(ISize(8, 40), DataStorage::ChannelType_u8);
        try {
            psd.ReadChannel(channel, DataStorage::chRed);
            ADD_FAILURE() << "the channel read on";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(QStringLiteral("Canceled by user"), e.message());
        }
        EXPECT_LT(buffer.pos(), copy.size());
    }
    const PixelPlane plane = makePlane<std::uint8_t>(DataStorage::csRGB, DataStorage::ChannelType_u8, 8, 40,
                                                     [](int c, int x, int y) { return std::uint8_t(c + x + y); });
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    CancelAfterFirstStep progress;
    try {
        psd.WriteImage(plane, false, psdRaw, &progress);
        ADD_FAILURE() << "the composite was written whole";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(QStringLiteral("Canceled by user"), e.message());
    }
    EXPECT_EQ(1, progress.steps);
    EXPECT_EQ(2 + 2 * 8, out.size()); // the code and two rows of the first channel
}

TEST(PsdMerged, ChannelWriterByteLayout)
{
    DataStorage::DataChannel channel(ISize(4, 3), DataStorage::ChannelType_u8);
    const unsigned char seven = 7;
    channel.fillRect(channel.rect(), &seven);
    const struct {
        const char* name;
        unsigned short version;
        ePSDCompression compression;
        QByteArray expected;
    } cases[] = {
        {"psd rle", 1, psdRLE, QByteArray::fromHex("0001" "000200020002" "fd07fd07fd07")},
        {"psb rle", 2, psdRLE, QByteArray::fromHex("0001" "000000020000000200000002" "fd07fd07fd07")},
        {"raw", 1, psdRaw, QByteArray::fromHex("0000" "070707070707070707070707")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, c.version);
        EXPECT_EQ(unsigned(c.expected.size()), psd.WriteChannel(channel, DataStorage::chRed, c.compression));
        EXPECT_EQ(c.expected.toHex(), out.toHex());
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    EXPECT_EQ(2u, psd.WriteChannel(DataStorage::DataChannel(ISize(4, 0), DataStorage::ChannelType_u8),
                                   DataStorage::chRed, psdRLE));
}

// A row that packs to more than 65535 bytes has no 2-byte count: a PSD save
// fails with "Write error!" instead of storing the count's low bits, while
// PSB stores the whole count.
TEST(PsdMerged, RowCountsBeyondTwoBytesFailInPsdAndFitInPsb)
{
    const int width = 66000; // no two neighbours equal: literal packets, 66516 bytes
    DataStorage::DataChannel channel(ISize(width, 1), DataStorage::ChannelType_u8);
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        row[std::size_t(x)] = static_cast<unsigned char>(x * 7);
    setData(channel, channel.rect(), row.data(), unsigned(width));
    const unsigned packed = unsigned(width) + (unsigned(width) + 127) / 128;
    {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, 1);
        try {
            psd.WriteChannel(channel, DataStorage::chRed, psdRLE);
            ADD_FAILURE() << "a count of " << packed << " was written in 2 bytes";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(QStringLiteral("Write error!"), e.message());
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 2);
    EXPECT_EQ(2ull + 4 + packed, psd.WriteChannel(channel, DataStorage::chRed, psdRLE));
    EXPECT_EQ(QByteArray::fromHex("0001") + Writer().u32(packed).data, out.left(6));

    // The merged image: the same row in a PSD file.
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false), DataStorage::ChannelType_u8,
                     ISize(width, 1), ProfilePtr());
    setData(*plane.channelWriteOnly(DataStorage::chGray), plane.rect(), row.data(), unsigned(width));
    QByteArray merged;
    QBuffer mergedBuffer(&merged);
    mergedBuffer.open(QIODevice::ReadWrite);
    PsdFileStruct image(&mergedBuffer, 1);
    EXPECT_THROW(image.WriteImage(plane, false, psdRLE, nullptr), FileFormatError);
}

TEST(PsdMerged, ChannelsRoundTripInEveryCompressionAndDepth)
{
    const ChannelType types[] = {DataStorage::ChannelType_u8, DataStorage::ChannelType_u16,
                                 DataStorage::ChannelType_float};
    for (const ChannelType type : types)
        for (const ePSDCompression compression : {psdRaw, psdRLE, psdZip, psdZipPredict})
            for (const ColorSpace cs : {DataStorage::csRGB, DataStorage::csCMYK}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " compression " << compression << " cs " << cs);
                const int w = 37, h = 9;
                DataStorage::DataChannel channel(ISize(w, h), type);
                const int bytes = DataStorage::sampleSize(type);
                std::vector<std::uint8_t> source(std::size_t(w) * h * bytes);
                for (int i = 0; i < w * h; ++i) {
                    if (type == DataStorage::ChannelType_float) {
                        const float v = float(i % 50) / 49.0f;
                        std::memcpy(&source[std::size_t(i) * 4], &v, 4);
                    } else if (type == DataStorage::ChannelType_u16) {
                        const std::uint16_t v = std::uint16_t(i * 517);
                        std::memcpy(&source[std::size_t(i) * 2], &v, 2);
                    } else {
                        source[std::size_t(i)] = std::uint8_t(i * 7 / 3);
                    }
                }
                setData(channel, channel.rect(), source.data(), unsigned(w * bytes));
                QByteArray out;
                QBuffer buffer(&out);
                buffer.open(QIODevice::ReadWrite);
                PsdFileStruct psd(&buffer, 1);
                psd.colorSpace = cs;
                const auto length = psd.WriteChannel(channel, DataStorage::chCyan, compression);
                EXPECT_EQ(std::uint64_t(out.size()), length);
                buffer.seek(0);
                DataStorage::DataChannel back(ISize(w, h), type);
                psd.ReadChannel(back, DataStorage::chCyan);
                std::vector<std::uint8_t> read(source.size());
                getData(back, back.rect(), read.data(), unsigned(w * bytes));
                EXPECT_EQ(source, read);
            }
}

namespace {

struct WrittenCase {
    const char* name;
    unsigned short version;
    ColorSpace cs;
    unsigned short mode;
    ChannelType type;
    unsigned short depth;
    ePSDCompression compression;
    const char* map; // ImageMagick's raw map of the colours, empty: not compared with ImageMagick
};

PixelPlane testPlaneFor(const WrittenCase& c, int w, int h)
{
    if (c.type == DataStorage::ChannelType_u16)
        return makePlane<std::uint16_t>(c.cs, c.type, w, h,
                                        [](int ch, int x, int y) { return std::uint16_t(ch * 9000 + x * 257 + y * 31); });
    if (c.type == DataStorage::ChannelType_float)
        return makePlane<float>(c.cs, c.type, w, h, [](int ch, int x, int y) { return float((ch * 7 + x + y) % 64) / 63.0f; });
    return makePlane<std::uint8_t>(c.cs, c.type, w, h,
                                   [](int ch, int x, int y) { return std::uint8_t(ch == 4 || (ch == 3 && x % 5 == 0) ? 128 + x : ch * 60 + x + y); });
}

// A whole file through our writers; the layer section is empty.
QByteArray writeFile(const WrittenCase& c, const PixelPlane& plane, const shared_ptr<MetaData>& metadata)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, c.version);
    psd.colorSpace = c.cs;
    psd.colorMode = c.mode;
    psd.depth = c.depth;
    psd.width = unsigned(plane.width());
    psd.height = unsigned(plane.height());
    psd.channelCount = static_cast<unsigned short>(plane.count());
    psd.xResolution = 300.5;
    psd.yResolution = 300.5;
    psd.alphaIds = {0};
    QBuffer profile;
    profile.open(QIODevice::ReadWrite);
    DefaultProfile(c.cs)->Save(profile);
    psd.iccProfile = profile.data();
    psd.MakeThumbnail(plane);
    psd.WriteHeader();
    psd.WriteColorModeData();
    psd.WriteImageResources(metadata, PContainerNode(), false);
    if (c.version == 2)
        psd.WriteLongLong(0);
    else
        psd.WriteLong(0);
    psd.WriteImage(plane, true, c.compression, nullptr);
    return out;
}

} // namespace

TEST(PsdMerged, WrittenFilesReadBackByUsAndByImageMagick)
{
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const WrittenCase cases[] = {
        {"psd rgb8 rle", 1, DataStorage::csRGB, 3, DataStorage::ChannelType_u8, 8, psdRLE, "rgb"},
        {"psd gray8 raw", 1, DataStorage::csGray, 1, DataStorage::ChannelType_u8, 8, psdRaw, "gray"},
        {"psb cmyk16 rle", 2, DataStorage::csCMYK, 4, DataStorage::ChannelType_u16, 16, psdRLE, "cmyk"},
        {"psd rgb32 raw", 1, DataStorage::csRGB, 3, DataStorage::ChannelType_float, 32, psdRaw, ""},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 211, h = 103;
        const PixelPlane plane = testPlaneFor(c, w, h);
        shared_ptr<MetaData> metadata(new MetaData);
        metadata->rwGetSection("/NUVEL")->SetValue("GuidelinesHorz", QStringLiteral("10;"));
        metadata->rwGetSection("/NUVEL")->SetValue("GuidelinesVert", QStringLiteral("5.5;abc;7;"));
        const QByteArray bytes = writeFile(c, plane, metadata);
        // header and colour mode data
        EXPECT_EQ(QByteArray("8BPS"), bytes.left(4));
        EXPECT_EQ(c.version, unsigned(bytes[5]));
        EXPECT_EQ(c.depth == 32 ? 74 : 0, int(std::uint8_t(bytes[29])));

        // our reading: pixels with alpha, resolution, profile, guides
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        FileFormatPSD format;
        PixelPlane back;
        ProfilePtr profile;
        shared_ptr<MetaData> md(new MetaData);
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&buffer, back, profile, md, &preview, nullptr)) << format.ErrorText().toStdString();
        const std::vector<Channel> order = channelList(plane.channelSet(DataStorage::cfAll));
        const int bytesPerSample = DataStorage::sampleSize(c.type);
        // An RGB merged image keeps its colours matted over white.
        if (c.cs == DataStorage::csRGB) {
            EXPECT_EQ(mergedMatteFault(plane, back, channelList(plane.channelSet(DataStorage::cfColor))), "");
        } else {
            EXPECT_EQ(samples(plane, order, bytesPerSample), samples(back, order, bytesPerSample));
        }
        EXPECT_DOUBLE_EQ(300.5, md->GetSection("/STD")->GetValue("XResolution").toDouble());
        EXPECT_EQ(2u, md->GetSection("/STD")->GetValue("ResolutionUnit").toUInt());
        EXPECT_EQ(QStringLiteral("PSD"), md->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString());
        EXPECT_EQ(QStringLiteral("10;"), md->GetSection("/NUVEL")->GetValue("GuidelinesHorz").toString());
        EXPECT_EQ(QStringLiteral("5.5;7;"), md->GetSection("/NUVEL")->GetValue("GuidelinesVert").toString());
        ASSERT_TRUE(profile);
        EXPECT_FALSE(preview.isNull());

        // the thumbnail: 160 x 78, listed and loaded
        copy = bytes;
        QBuffer again(&copy);
        const auto sizes = format.GetThumbnailSizes(&again);
        ASSERT_EQ(2u, sizes.size());
        EXPECT_EQ(ISize(w, h), sizes.front());
        EXPECT_EQ(ISize(160, 78), sizes.back());
        QImage thumbnail;
        again.close();
        ASSERT_TRUE(format.LoadThumbnail(&again, thumbnail, 128, nullptr));
        EXPECT_EQ(128, thumbnail.width());
        again.close();
        ASSERT_TRUE(format.LoadThumbnail(&again, thumbnail, 200, nullptr)); // from the merged image
        EXPECT_EQ(200, std::max(thumbnail.width(), thumbnail.height()));

        if (!*c.map)
            continue;
        const QString path = dir->path() + "/ours.psd";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        bool ok = false;
        const QByteArray theirs = runTool(kConvert, {path + "[0]", "-depth", QString::number(c.depth), "-endian",
                                                     "LSB", QString::fromLatin1(c.map) + ":-"},
                                          &ok);
        ASSERT_TRUE(ok);
        // ImageMagick shows the merged image without its transparency: the
        // colour channels are compared, for RGB as the picture over white
        // (each colour c at alpha a, c * a / M + M - a), within a step.
        const auto ours = samples(plane, channelList(plane.channelSet(DataStorage::cfColor)), bytesPerSample);
        ASSERT_EQ(std::size_t(theirs.size()), ours.size());
        if (c.cs == DataStorage::csRGB && c.depth == 8) {
            const auto alpha = samples(plane, {DataStorage::chAlpha}, 1);
            int worst = 0;
            for (std::size_t i = 0; i < ours.size(); ++i) {
                const double a = alpha[i / 3];
                const double over = ours[i] * a / 255.0 + 255.0 - a;
                worst = std::max(worst, int(std::ceil(std::fabs(over - std::uint8_t(theirs[int(i)])))));
            }
            EXPECT_LE(worst, 1);
        } else {
            EXPECT_EQ(0, std::memcmp(ours.data(), theirs.constData(), ours.size()));
        }
    }
}

TEST(PsdMerged, ResourceBytes)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    psd.xResolution = 300.5;
    psd.yResolution = 300.5;
    EXPECT_EQ(28, psd.WriteResolutionInfo());
    EXPECT_EQ(QByteArray::fromHex("3842494d03ed000000000010" "012c80000001" "0003" "012c80000001" "0003"), out);

    out.clear();
    buffer.seek(0);
    shared_ptr<MetaData> metadata(new MetaData);
    metadata->rwGetSection("/NUVEL")->SetValue("GuidelinesHorz", QStringLiteral("10;"));
    metadata->rwGetSection("/NUVEL")->SetValue("GuidelinesVert", QStringLiteral("5.5;7;"));
    EXPECT_EQ(12 + 31 + 1, psd.WriteGuideLines(metadata));
    EXPECT_EQ(QByteArray::fromHex("3842494d" "0408" "0000" "0000001f" "00000001" "00000240" "00000240" "00000003"
                                  "0000014001" "000000b000" "000000e000" "00"),
              out.left(44));

    out.clear();
    buffer.seek(0);
    psd.iccProfile = QByteArray(3001, 'p');
    EXPECT_EQ(12 + 3001 + 1, psd.WriteProfile());
    EXPECT_EQ(3001, int(std::uint8_t(out[10])) * 256 + std::uint8_t(out[11]));
}

TEST(PsdMerged, ResolutionFractionsAreTruncatedAndUnknownUnitsAreCentimetres)
{
    // 118.7 per inch: integer 118, fraction floor(0.7 x 65536) = 45875
    // (0xB333), not the rounded 45876.
    {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, 1);
        psd.xResolution = psd.yResolution = 118.7;
        psd.resolutionUnit = 2;
        psd.WriteResolutionInfo();
        EXPECT_EQ(out.mid(12, 4), QByteArray::fromHex("0076b333"));
    }
    // Unit codes as read: 1 per inch, 2 and anything else per centimetre.
    const struct {
        unsigned short code;
        unsigned unit;
    } units[] = {{1, 2}, {2, 3}, {0, 3}, {7, 3}};
    for (const auto& u : units) {
        QByteArray section = QByteArray::fromHex("0000001c" "3842494d03ed000000000010");
        const QByteArray unit = QByteArray::fromHex(u.code == 1 ? "0001" : u.code == 2 ? "0002" : u.code == 0 ? "0000" : "0007");
        section += QByteArray::fromHex("00fe0000") + unit + QByteArray::fromHex("0003");
        section += QByteArray::fromHex("00fe0000") + unit + QByteArray::fromHex("0003");
        QBuffer buffer(&section);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        PContainerNode root;
        ASSERT_TRUE(psd.ReadImageResources(0, root)) << u.code;
        EXPECT_EQ(psd.resolutionUnit, u.unit) << u.code;
    }
}

TEST(PsdMerged, ThumbnailIsABaselineJfifOf72DotsWithTheAdobeMarkerAndNoProfile)
{
    const PixelPlane plane = makePlane<std::uint8_t>(DataStorage::csRGB, DataStorage::ChannelType_u8, 300, 200,
                                                     [](int x, int y, int c) { return (x * 3 + y * 5 + c * 70) & 255; });
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    psd.MakeThumbnail(plane);
    EXPECT_EQ(psd.thumbnailWidth, 160u);
    EXPECT_EQ(psd.thumbnailHeight, 107u);
    const QByteArray& j = psd.thumbnailData;
    ASSERT_GT(j.size(), 4);
    ASSERT_EQ(j.left(2), QByteArray::fromHex("ffd8"));
    // The segments before the first scan.
    bool jfif = false, adobe = false, profile = false, sof = false;
    for (int at = 2; at + 4 <= j.size();) {
        ASSERT_EQ(std::uint8_t(j[at]), 0xFF) << at;
        const int code = std::uint8_t(j[at + 1]);
        const int length = std::uint8_t(j[at + 2]) << 8 | std::uint8_t(j[at + 3]);
        const QByteArray body = j.mid(at + 4, length - 2);
        if (code == 0xE0 && body.startsWith(QByteArray("JFIF\0", 5))) {
            jfif = true;
            EXPECT_EQ(std::uint8_t(body[7]), 1);                                       // dots per inch
            EXPECT_EQ(std::uint8_t(body[8]) << 8 | std::uint8_t(body[9]), 72);          // x density
            EXPECT_EQ(std::uint8_t(body[10]) << 8 | std::uint8_t(body[11]), 72);        // y density
        } else if (code == 0xEE && body.startsWith("Adobe")) {
            adobe = true;
        } else if (code == 0xE2) {
            profile = true;
        } else if (code == 0xC0 || code == 0xC2) {
            sof = true;
            ASSERT_EQ(std::uint8_t(body[5]), 3);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(std::uint8_t(body[6 + 3 * k + 1]), 0x11) << "component " << k << ": no subsampling";
        } else if (code == 0xDA) {
            break;
        }
        at += 2 + length;
    }
    EXPECT_TRUE(jfif);
    EXPECT_TRUE(adobe);
    EXPECT_FALSE(profile);
    EXPECT_TRUE(sof);
    // djpeg reads it at its size.
    ASSERT_TRUE(toolsPresent({"/usr/bin/djpeg"}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QFile f(dir->path() + "/t.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(j);
    f.close();
    bool ok = false;
    const Pnm pnm = parsePnm(runTool("/usr/bin/djpeg", {"-pnm", f.fileName()}, &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(pnm.width, 160);
    EXPECT_EQ(pnm.height, 107);
}

TEST(PsdMerged, MetadataResourcesRoundTrip)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    {
        PsdFileStruct psd(&buffer, 1);
        psd.activeLayerIds = {3, 9};
        psd.targetLayer = 1;
        psd.alphaIds = {0, 4};
        PContainerNode exif(QByteArray("IFD0"));
        exif.AddNode(PDataNode("Software", QStringLiteral("psd test")));
        exif.AddNode(PDataNode("Orientation", 1));
        shared_ptr<MetaData> metadata(new MetaData);
        metadata->rwGetSection("/IPTC")->SetValue("ObjectName", QStringLiteral("A title"));
        psd.WriteImageResources(metadata, exif, true);
        // with layered false neither the layer state nor the selection
        psd.WriteImageResources(metadata, exif, false);
    }
    buffer.seek(0);
    PsdFileStruct back(&buffer, 1);
    PContainerNode root;
    ASSERT_TRUE(back.ReadImageResources(0, root));
    EXPECT_EQ((std::set<unsigned>{3, 9}), back.activeLayerIds);
    EXPECT_EQ(1, back.targetLayer);
    EXPECT_EQ((std::set<unsigned>{0, 4}), back.alphaIds);
    shared_ptr<MetaData> md(new MetaData);
    NodeContainerToMetaData(md, root);
    EXPECT_EQ(QStringLiteral("psd test"), md->GetSection("/TMP/IFD0")->GetValue("Software").toString());
    EXPECT_EQ(QStringLiteral("A title"), md->GetSection("/IPTC")->GetValue("ObjectName").toString());

    PsdFileStruct second(&buffer, 1);
    second.ReadImageResources(back.imageResourcesEnd, PContainerNode());
    EXPECT_TRUE(second.activeLayerIds.empty());
    EXPECT_EQ((std::set<unsigned>{0, 4}), second.alphaIds);
}

namespace {

// A plane of every alpha across (x = a) and colours down, the three
// channels different: the merged image's translucent pixels at each level.
PixelPlane everyAlphaPlane(ChannelType type)
{
    const int levels[] = {0, 1, 2, 37, 64, 127, 128, 129, 200, 254, 255};
    const int h = int(sizeof levels / sizeof levels[0]);
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), type, ISize(256, h),
                     ProfilePtr());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 256; ++x) {
            const int rgba[] = {levels[y], 255 - levels[y], (levels[y] * 7 + 90) % 256, x};
            const Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha};
            for (int k = 0; k < 4; ++k) {
                if (type == DataStorage::ChannelType_u16) {
                    // 16-bit samples between the 8-bit steps
                    const std::uint16_t v = std::uint16_t(rgba[k] * 257 + (k == 3 || rgba[k] == 255 ? 0 : 77));
                    plane.channelReadWrite(ids[k])->fillRect(IRect(x, y, x + 1, y + 1), &v);
                } else {
                    const std::uint8_t v = std::uint8_t(rgba[k]);
                    plane.channelReadWrite(ids[k])->fillRect(IRect(x, y, x + 1, y + 1), &v);
                }
            }
        }
    return plane;
}

// A plane with transparency through the library's save (one layer, the
// merged image with its transparency), into bytes.
QByteArray savedPlane(const PixelPlane& plane, bool psb)
{
    FileFormatPSD format;
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    const shared_ptr<MetaData> metadata(new MetaData);
    format.CollectFeatures(plane, ProfilePtr(), metadata, caps, lost);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, plane.colorChannelType(),
                                                            plane.size(), caps, lost);
    if (auto* psd = dynamic_cast<FileSaveOptionsPSD*>(options.get()))
        psd->psdVersion = psb ? 2 : 1;
    format.FinalizeSaveOptions(options, plane, ProfilePtr(), metadata);
    format.ConvertDataToCaps(options);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    return out;
}

// psd-tools' reading of the merged image (topil: matte over white taken off),
// 8-bit RGBA.
std::vector<std::uint8_t> psdToolsRgba(const QString& path)
{
    bool ok = false;
    const QByteArray json = runTool(QString::fromLatin1(kPythonInterop),
                                    {QStringLiteral(CORVANTA_TEST_DATA "/psd-merged.py"), path}, &ok);
    EXPECT_TRUE(ok);
    const QByteArray rgba =
        QByteArray::fromBase64(QJsonDocument::fromJson(json).object().value("rgba").toString().toLatin1());
    return std::vector<std::uint8_t>(rgba.begin(), rgba.end());
}

// Our reading of the merged image (the flattened open).
PixelPlane ourMerged(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatPSD format;
    PixelPlane back;
    ProfilePtr profile;
    shared_ptr<MetaData> md(new MetaData);
    EXPECT_TRUE(format.LoadPlane(&buffer, back, profile, md, nullptr, nullptr)) << format.ErrorText().toStdString();
    return back;
}

// The block of resource `id` (its signature's offset), or -1.
int resourceAt(const QByteArray& bytes, unsigned short id)
{
    const QByteArray key = QByteArray("8BIM") + char(id >> 8) + char(id & 0xff);
    return bytes.indexOf(key);
}

} // namespace

// The merged image of an RGB save keeps its translucent colours matted
// over white, as psd-tools reads them: its reading of every alpha level
// gives the colours drawn within a level where the alpha is half or more
// (8 bits; within the 8-bit matte's own step M / (2a) + 1 below, and the
// colour weighted by its alpha within a level everywhere), and the
// alpha exactly; our own reading gives them back within the same step.
TEST(PsdMerged, TranslucentColoursReadByPsdToolsAsDrawn)
{
    QString why;
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    if (!toolsPresent({kConvert}))
        return;
    // Made outside: ImageMagick draws an orange text (the bundled font by
    // file, anti-aliased edges) and a 50 % rectangle on a transparent
    // canvas; the library opens the PNG.
    const QString png = dir->path() + "/edges.png";
    bool made = false;
    runTool(kConvert, {"-size", "200x80", "xc:none", "-fill", "rgba(255,128,0,0.5)", "-draw", "rectangle 5,5 95,75",
                       "-fill", "#ff8000", "-font", QStringLiteral(CORVANTA_SOURCE_DIR "/resources/fonts/DejaVuSans.ttf"),
                       "-pointsize", "40", "-annotate", "+100+55", "Ab", png},
            &made);
    ASSERT_TRUE(made);
    PixelPlane edges;
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ProfilePtr profile;
        shared_ptr<MetaData> md(new MetaData);
        FileFormatPNG format;
        ASSERT_TRUE(format.LoadPlane(&f, edges, profile, md, nullptr, nullptr)) << format.ErrorText().toStdString();
        ASSERT_TRUE(edges.hasChannel(DataStorage::chAlpha));
    }
    struct Case {
        const char* name;
        ChannelType type;
        bool psb;
        bool outside;
    };
    const Case cases[] = {{"psd 8", DataStorage::ChannelType_u8, false, false},
                          {"psb 8", DataStorage::ChannelType_u8, true, false},
                          {"psd 16", DataStorage::ChannelType_u16, false, false},
                          {"ImageMagick's text and 50 % rectangle, psd 8", DataStorage::ChannelType_u8, false, true}};
    const std::vector<Channel> rgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelPlane plane = c.outside ? edges : everyAlphaPlane(c.type);
        const QByteArray bytes = savedPlane(plane, c.psb);
        ASSERT_FALSE(bytes.isEmpty());
        const QString path = dir->path() + "/every-alpha.psd";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const std::vector<std::uint8_t> theirs = psdToolsRgba(path);
        const int bytesPer = c.type == DataStorage::ChannelType_u16 ? 2 : 1;
        const std::vector<std::uint8_t> drawn = samples(plane, {DataStorage::chRed, DataStorage::chGreen,
                                                                DataStorage::chBlue, DataStorage::chAlpha}, bytesPer);
        ASSERT_EQ(theirs.size(), std::size_t(4 * plane.width() * plane.height()));
        int worstHalf = 0, worstWeighted = 0, beyondStep = 0;
        for (std::size_t p = 0; p < theirs.size() / 4; ++p) {
            auto sample = [&](std::size_t k) {
                if (bytesPer == 1)
                    return double(drawn[p * 4 + k]);
                std::uint16_t u;
                std::memcpy(&u, &drawn[(p * 4 + k) * 2], 2);
                return u / 257.0;
            };
            const double a = sample(3);
            // psd-tools reads 16-bit samples as their upper byte
            const int alpha8 = bytesPer == 1 ? int(a) : int(std::floor(a * 257.0 / 256.0));
            EXPECT_EQ(int(theirs[p * 4 + 3]), alpha8) << "alpha at pixel " << p;
            if (alpha8 == 0)
                continue;
            for (std::size_t k = 0; k < 3; ++k) {
                const double d = std::fabs(theirs[p * 4 + k] - sample(k));
                if (alpha8 >= 128)
                    worstHalf = std::max(worstHalf, int(std::ceil(d - 1e-9)));
                worstWeighted = std::max(worstWeighted, int(std::lround(d * alpha8 / 255.0)));
                if (d > std::floor(255.0 / (2 * alpha8)) + 1 + (bytesPer == 2 ? 255.0 / alpha8 : 0))
                    ++beyondStep;
            }
        }
        std::printf("%s: psd-tools' merged colours, alpha 128 and over: %d levels; weighted by alpha: %d\n", c.name,
                    worstHalf, worstWeighted);
        EXPECT_LE(worstHalf, bytesPer == 1 ? 1 : 2);
        EXPECT_LE(worstWeighted, 1);
        EXPECT_EQ(beyondStep, 0);
        EXPECT_EQ(mergedMatteFault(plane, ourMerged(bytes), rgb), "");
    }
}

// Which files' merged images have their matte taken off: ours (the version
// info resource marks them), and any other but our older writer's (its URL
// resource our name, no version info), which stored the colours unmatted
// and reads as stored, as before.
TEST(PsdMerged, TheMatteIsTakenOffButInOurOlderWritersFiles)
{
    const PixelPlane plane = everyAlphaPlane(DataStorage::ChannelType_u8);
    const QByteArray saved = savedPlane(plane, false);
    const int version = resourceAt(saved, 1057), url = resourceAt(saved, 1035);
    ASSERT_GT(version, 0);
    ASSERT_GT(url, 0);
    ASSERT_GT(saved.indexOf("Corvanta", url), url);
    // The version info resource renamed (a plug-in resource id): the file
    // as our older writer's look; the URL another writer's too.
    QByteArray older = saved;
    older[version + 4] = char(0x0F);
    older[version + 5] = char(0xA0);
    QByteArray other = older;
    other[other.indexOf("Corvanta", url) + 7] = 'b';
    const std::vector<Channel> rgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    // ours now: the colours drawn
    EXPECT_EQ(mergedMatteFault(plane, ourMerged(saved), rgb), "");
    EXPECT_EQ(mergedMatteFault(plane, ourMerged(other), rgb), "");
    // as our older writer's: the stored samples as they are
    const PixelPlane asStored = ourMerged(older);
    const std::vector<std::uint8_t> want = samples(plane, {DataStorage::chRed, DataStorage::chGreen,
                                                           DataStorage::chBlue, DataStorage::chAlpha}, 1);
    const std::vector<std::uint8_t> got = samples(asStored, {DataStorage::chRed, DataStorage::chGreen,
                                                             DataStorage::chBlue, DataStorage::chAlpha}, 1);
    ASSERT_EQ(want.size(), got.size());
    int faults = 0;
    for (std::size_t p = 0; p < want.size() / 4; ++p) {
        const int a = want[p * 4 + 3];
        for (std::size_t k = 0; k < 4; ++k) {
            const int stored = k == 3 ? a : int(std::lround(want[p * 4 + k] * a / 255.0)) + 255 - a;
            faults += got[p * 4 + k] != stored;
        }
    }
    EXPECT_EQ(faults, 0) << "the older writer's file is not read as stored";
}
