// The RAF container: identification, the Fuji directory's records, margins,
// white balance, layout flags and patterns, the reported sizes, the
// previews, the metadata entries, the colour matrices against LibRaw's,
// and damaged files refused with a clear error.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/raf/RafFileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/RafWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

using namespace FormatTests;
using RafTesting::Layout;
using RafTesting::RafOptions;
using RafTesting::RafWriter;

namespace {

const char* const kRafLibRawIdentify = "/usr/bin/raw-identify"; // libraw-bin

std::vector<std::vector<std::uint16_t>> rafFlatFrames(const RafOptions& o, std::uint16_t value = 1000)
{
    std::vector<std::vector<std::uint16_t>> f{std::vector<std::uint16_t>(std::size_t(o.rawWidth) * o.rawHeight, value)};
    if (o.layout == Layout::Exr)
        f.push_back(f[0]);
    return f;
}

// A structure over the bytes with its header and metadata read.
struct RafParsed {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<RafFileStruct> raf;
    PContainerNode root;
    bool ok = false;
    QString error;
    explicit RafParsed(const QByteArray& b) : bytes(b)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        raf.reset(new RafFileStruct(&buffer));
        try {
            raf->ReadHeader();
            ok = raf->ReadMetaData(root);
        } catch (const FileFormatError& e) {
            error = e.message();
        }
    }
};

RafParsed* parseRaf(const RafOptions& o)
{
    return new RafParsed(RafWriter::write(rafFlatFrames(o), o));
}

QByteArray rafU16be(std::initializer_list<unsigned> values)
{
    QByteArray b;
    for (unsigned v : values) {
        b.append(char(v >> 8));
        b.append(char(v & 0xFF));
    }
    return b;
}

} // namespace

TEST(RafContainer, IdentificationBySignature)
{
    FileFormatRaf format;
    QByteArray good("FUJIFILMxyz");
    QBuffer a(&good);
    EXPECT_TRUE(format.CanLoadFile(&a));
    EXPECT_TRUE(a.isOpen());
    QByteArray shortFile("FUJIFIL");
    QBuffer b(&shortFile);
    EXPECT_FALSE(format.CanLoadFile(&b));
    EXPECT_EQ(format.LastErrorKind(), ErrorKind::BadFileFormat);
    EXPECT_EQ(format.ErrorText(), QCoreApplication::translate("FileFormat", "Bad File Format"));
    EXPECT_EQ(format.FileFormatType(), ftRAF);
    EXPECT_STREQ(format.Extension(), "raf");
    EXPECT_STREQ(format.SupportedExtensions(), "Fujifilm raw format(*.raf)");
    EXPECT_EQ(int(format.BaseCaps()), 8);
    EXPECT_FALSE(format.Save(SaveOptionsPtr(), nullptr));
    EXPECT_THROW({ RafFileStruct raf(nullptr); }, FileFormatError);
}

TEST(RafContainer, DirectoryRecordsKeepTheirSizes)
{
    // An unknown record of 6 bytes, then "RawImageFullSize" of size 2
    // (two words read, the skip going back 2), then a colour temperature.
    QByteArray bytes = rafU16be({0x1234, 6, 1, 2, 3}) + rafU16be({0x0100, 2, 777}) + rafU16be({0x1005, 2, 5500});
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    RafFileStruct raf(&buffer);
    raf.Seek(0);
    PDataNode unknown, full, temperature;
    raf.GetTag(unknown);
    raf.SetMakerNoteDescription(unknown);
    EXPECT_EQ(unknown.GetName(), QByteArray("Unknown (4660)"));
    EXPECT_EQ(unknown.GetAttribute("Id").toInt(), 4660);
    EXPECT_EQ(unknown.GetAttribute("Length").toInt(), 6);
    EXPECT_EQ(unknown.ValueCount(), 0);
    EXPECT_EQ(raf.Position(), 10u);
    raf.GetTag(full);
    raf.SetMakerNoteDescription(full);
    EXPECT_EQ(full.GetName(), QByteArray("RawImageFullSize"));
    EXPECT_EQ(full.GetIntValue(0), 777);
    EXPECT_EQ(raf.Position(), 16u); // 2 bytes after the size field
    raf.GetTag(temperature);
    raf.SetMakerNoteDescription(temperature);
    EXPECT_EQ(temperature.GetName(), QByteArray("ColorTemperature"));
    EXPECT_EQ(temperature.GetIntValue(0), 5500);
    // A record cut short by the end of the file (a byte array, a pair)
    // keeps no values and is marked, for its directory to name it.
    for (const unsigned tag : {0x0130u, 0x0100u}) {
        QByteArray cut = rafU16be({tag, 8, 0x0808});
        QBuffer cutBuffer(&cut);
        cutBuffer.open(QIODevice::ReadOnly);
        RafFileStruct cutRaf(&cutBuffer);
        cutRaf.Seek(0);
        PDataNode layout;
        EXPECT_FALSE(cutRaf.GetTag(layout)) << tag;
        EXPECT_TRUE(layout.GetAttribute("PastEnd").toBool()) << tag;
        EXPECT_EQ(layout.ValueCount(), 0) << tag;
    }
}

TEST(RafContainer, TheFileReadsIntoTheTreeAndTheSensor)
{
    RafOptions o;
    o.model = "FinePix E900";
    o.extraRecords = {{0x1234, QByteArray(6, 'x')}};
    std::unique_ptr<RafParsed> p(parseRaf(o));
    ASSERT_TRUE(p->ok) << p->error.toStdString();
    const RafFileStruct& raf = *p->raf;
    EXPECT_EQ(raf.Make, QStringLiteral("FUJIFILM"));
    EXPECT_EQ(raf.Model, QStringLiteral("FinePix E900"));
    EXPECT_EQ(raf.ModelId, 0x459FA6FDu);
    EXPECT_EQ(raf.ISO, 400u);
    EXPECT_FLOAT_EQ(raf.ExposureTime, 1.0f / 125);
    EXPECT_FLOAT_EQ(raf.FNumber, 5.6f);
    EXPECT_EQ(raf.RawWidth(), 64u);
    EXPECT_EQ(raf.RawHeight(), 48u);
    EXPECT_EQ(raf.BitsPerSample, 14u);
    EXPECT_EQ(raf.WhiteLevel, 16383);
    EXPECT_EQ(raf.MosaicType, 5);
    EXPECT_EQ(raf.Width, 56u);
    EXPECT_EQ(raf.Height, 40u);
    EXPECT_EQ(raf.StripOffsets.size(), 1u);
    // "WB_GRGBLevels" 302, 604, 302, 453.
    EXPECT_FLOAT_EQ(raf.WhiteBalance[0], 2.0f);
    EXPECT_FLOAT_EQ(raf.WhiteBalance[2], 1.5f);
    ASSERT_EQ(raf.AsShotNeutral.size(), 3u);
    EXPECT_DOUBLE_EQ(raf.AsShotNeutral[0], 0.5);
    EXPECT_NEAR(raf.AsShotNeutral[2], 2.0 / 3.0, 1e-7);
    EXPECT_EQ(raf.Temperature1, 2850.0);
    EXPECT_EQ(raf.Temperature2, 6500.0);
    const PContainerNode note = p->root.FindContainer("/TMP/MakerNote");
    EXPECT_TRUE(note.HasDataNode("Unknown (4660)"));
    EXPECT_TRUE(note.HasDataNode("RawImageFullSize"));
    EXPECT_TRUE(note.HasDataNode("WB_GRGBLevels"));
    const PContainerNode fuji = p->root.FindContainer("/TMP/RawBlock/IFD0/SubIFD0");
    EXPECT_TRUE(fuji.HasDataNode("ImageOffset"));
    EXPECT_TRUE(fuji.HasDataNode("BitsPerSample"));
    EXPECT_TRUE(p->root.FindContainer("/TMP/IFD1").HasDataNode("JPEGInterchangeFormatArray"));
    EXPECT_TRUE(p->root.GetSubContainer(QByteArray("EXIF")).HasDataNode("ISOSpeedRatings"));
}

TEST(RafContainer, MarginsFromTheSizeRecords)
{
    struct Case {
        const char* name;
        std::function<void(RafOptions&)> set;
        unsigned top, bottom, left, right, width, height;
    };
    const std::vector<Case> cases = {
        {"RawImageSize 1000 x 1500 in 1010 x 1520", [](RafOptions& o) {
             o.rawHeight = 1010; o.rawWidth = 1520; o.imageHeight = 1000; o.imageWidth = 1500; },
         5, 5, 10, 10, 1500, 1000},
        {"the same with row pairs", [](RafOptions& o) {
             o.rawHeight = 1010; o.rawWidth = 1520; o.imageHeight = 1000; o.imageWidth = 1500;
             o.layout = Layout::DiagonalPairs; },
         0, 0, 385, 385, 1500, 505},
        {"RawImageSize2 12000, 4000, 3000 in 4100 x 3000", [](RafOptions& o) {
             o.rawHeight = 3000; o.rawWidth = 4100; o.sizeRecord = false; o.rawImageSize2 = {12000, 4000, 3000, 0}; },
         0, 0, 0, 100, 4000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RafOptions o;
        c.set(o);
        std::unique_ptr<RafParsed> p(parseRaf(o));
        ASSERT_TRUE(p->ok) << p->error.toStdString();
        EXPECT_EQ(p->raf->TopMargin, c.top);
        EXPECT_EQ(p->raf->BottomMargin, c.bottom);
        EXPECT_EQ(p->raf->LeftMargin, c.left);
        EXPECT_EQ(p->raf->RightMargin, c.right);
        EXPECT_EQ(p->raf->Width, c.width);
        EXPECT_EQ(p->raf->Height, c.height);
    }
}

TEST(RafContainer, LayoutFlagsPatternsAndScales)
{
    // FujiLayout byte 0: 0x0C six by six, 0x80 diagonal with row pairs,
    // 0x00 diagonal single rows; a two-frame file of the ordinary layout.
    RafOptions six;
    six.layout = Layout::SixBySix;
    six.model = "X-Pro1";
    six.rawWidth = 72;
    six.rawHeight = 52;
    six.imageHeight = 48;
    six.imageWidth = 64;
    QByteArray record(36, '\0');
    for (int i = 0; i < 36; ++i)
        record[i] = char(i % 4); // code 3 reads as green
    six.cfa36 = record;
    std::unique_ptr<RafParsed> p(parseRaf(six));
    ASSERT_TRUE(p->ok) << p->error.toStdString();
    EXPECT_TRUE(p->raf->Pattern6x6);
    EXPECT_FALSE(p->raf->Diagonal);
    EXPECT_EQ(p->raf->MosaicType, 4);
    EXPECT_EQ(p->raf->CFARepeatRows, 6u);
    EXPECT_EQ(p->raf->CFARepeatCols, 6u);
    ASSERT_EQ(p->raf->CFAPattern.size(), 36);
    // Reversed, mapped through 0, 1, 2, 1, then moved to the crop origin
    // (top 2, left 4).
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const int i = ((r + 2) % 6) * 6 + (c + 4) % 6;
            const int code = (35 - i) % 4;
            EXPECT_EQ(int(p->raf->CFAPattern[r * 6 + c]), code == 3 ? 1 : code) << r << "," << c;
        }

    RafOptions pairs;
    pairs.layout = Layout::DiagonalPairs;
    pairs.model = "FinePix S5000";
    pairs.rawWidth = 48;
    pairs.rawHeight = 64;
    pairs.imageHeight = 28;
    pairs.imageWidth = 80;
    p.reset(parseRaf(pairs));
    ASSERT_TRUE(p->ok);
    EXPECT_TRUE(p->raf->Diagonal);
    EXPECT_TRUE(p->raf->RowPairs);
    EXPECT_EQ(p->raf->CFALayout, 1u);
    EXPECT_EQ(p->raf->MosaicType, 2);
    EXPECT_EQ(p->raf->CFARepeatRows, 2u);
    EXPECT_EQ(p->raf->CFARepeatCols, 4u);
    EXPECT_FLOAT_EQ(p->raf->DefaultScaleH, 0.70710677f);
    EXPECT_FLOAT_EQ(p->raf->DefaultScaleV, 1.4142135f);
    // Pattern word 0x46644664 (red, green, blue, green / blue, green, red, green).
    EXPECT_EQ(p->raf->CFAPattern.left(8), QByteArray("\0\1\2\1\2\1\0\1", 8));

    RafOptions single = pairs;
    single.layout = Layout::DiagonalSingle;
    single.rawWidth = 64;
    single.rawHeight = 48;
    single.imageHeight = 40;
    single.imageWidth = 56;
    p.reset(parseRaf(single));
    ASSERT_TRUE(p->ok);
    EXPECT_TRUE(p->raf->Diagonal);
    EXPECT_FALSE(p->raf->RowPairs);
    EXPECT_EQ(p->raf->CFALayout, 2u);

    RafOptions exr;
    exr.layout = Layout::Exr;
    exr.model = "FinePix S200EXR";
    p.reset(parseRaf(exr));
    ASSERT_TRUE(p->ok);
    EXPECT_TRUE(p->raf->DualSample);
    EXPECT_EQ(p->raf->MosaicType, 3);
    ASSERT_EQ(p->raf->StripOffsets.size(), 2u);
    EXPECT_EQ(p->raf->Width, 2u * 56);
    EXPECT_FLOAT_EQ(p->raf->DefaultScaleH, 0.70710677f);
    // The second block's FujiIFD was read too: its frame starts at its samples.
    EXPECT_TRUE(p->root.FindContainer("/TMP/RawBlock/IFD0/SubIFD1").HasDataNode("ImageOffset"));
    const QByteArray& b = p->bytes;
    const unsigned block2 = unsigned(std::uint8_t(b[128])) << 24 | unsigned(std::uint8_t(b[129])) << 16 |
                            unsigned(std::uint8_t(b[130])) << 8 | unsigned(std::uint8_t(b[131]));
    EXPECT_EQ(p->raf->StripOffsets[1], p->raf->RawOffset2);
    EXPECT_GT(p->raf->RawOffset2, block2);

    // A four-byte pattern record: 16 entries d, c, b, a repeated.
    RafOptions four;
    four.model = "FinePix E900";
    four.cfaRecord = QByteArray("\0\1\1\2", 4);
    p.reset(parseRaf(four));
    ASSERT_TRUE(p->ok);
    EXPECT_EQ(p->raf->CFAPattern, QByteArray("\2\1\1\0\2\1\1\0\2\1\1\0\2\1\1\0", 16));
}

TEST(RafContainer, WhiteBalanceAndTheTurnedModel)
{
    // A FujiIFD white balance with a 0 is not taken; the directory's is.
    RafOptions o;
    o.model = "FinePix E900";
    o.fujiWhiteBalance = {302, 0, 500};
    o.wb[0] = 302;
    o.wb[1] = 604;
    o.wb[2] = 302;
    o.wb[3] = 453;
    std::unique_ptr<RafParsed> p(parseRaf(o));
    ASSERT_TRUE(p->ok);
    EXPECT_FLOAT_EQ(p->raf->WhiteBalance[0], 2.0f);
    EXPECT_FLOAT_EQ(p->raf->WhiteBalance[2], 1.5f);
    // A level of 0 would make the neutral infinite: the factors stay.
    o.fujiWhiteBalance.clear();
    o.wb[1] = 0;
    p.reset(parseRaf(o));
    ASSERT_TRUE(p->ok);
    EXPECT_FLOAT_EQ(p->raf->WhiteBalance[0], 1.0f);
    EXPECT_TRUE(std::isfinite(p->raf->AsShotNeutral[0]));

    // The model stored turned: 12 bits, h = b / 2, w = 2a, corrected white.
    RafOptions s2;
    s2.model = "FinePixS2Pro";
    s2.layout = Layout::DiagonalSingle;
    s2.rawWidth = 80;
    s2.rawHeight = 48;
    s2.imageHeight = 30;
    s2.imageWidth = 80;
    p.reset(parseRaf(s2));
    ASSERT_TRUE(p->ok) << p->error.toStdString();
    EXPECT_TRUE(p->raf->Rotated);
    EXPECT_EQ(p->raf->BitsPerSample, 12u);
    EXPECT_EQ(p->raf->WhiteLevel, 4095);
    EXPECT_EQ(p->raf->TopMargin, 4u);  // (48 - 40) / 2
    EXPECT_EQ(p->raf->LeftMargin, 10u); // (80 - 60) / 2
    EXPECT_FLOAT_EQ(p->raf->WhiteBalance[0], 2.0f * 0.9009f);
    EXPECT_FLOAT_EQ(p->raf->WhiteBalance[2], 1.5f * 0.884955f);
    // Developed: turned by 45 degrees and then a quarter turn, the size
    // the metadata reports.
    const int turnedW = int(float(p->raf->Width) * 0.70710677f + 0.5f);
    const int turnedH = int(float(p->raf->Height) * 1.4142135f + 0.5f);
    FileFormatRaf format;
    QBuffer buffer(&p->bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    EXPECT_EQ(plane.width(), turnedH);
    EXPECT_EQ(plane.height(), turnedW);
    QBuffer again(&p->bytes);
    shared_ptr<MetaData> info(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&again, info));
    EXPECT_EQ(info->GetSection("/STD")->GetValue("Width").toInt(), turnedH);
    EXPECT_EQ(info->GetSection("/STD")->GetValue("Height").toInt(), turnedW);
}

TEST(RafContainer, ReportedSizes)
{
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    RafFileStruct raf(&none);
    raf.Width = 100;
    raf.Height = 100;
    raf.DefaultScaleH = 0.70710677f;
    raf.DefaultScaleV = 1.4142135f;
    auto size = [&raf] { const Detail::SizeT<int> s = raf.ReportedSize(); return std::make_pair(s.width, s.height); };
    EXPECT_EQ(size(), std::make_pair(71, 141));
    raf.Rotated = true;
    EXPECT_EQ(size(), std::make_pair(141, 71));
    raf.Orientation = 6;
    EXPECT_EQ(size(), std::make_pair(71, 141));
    raf.Rotated = false;
    raf.Width = 4000;
    raf.Height = 1000;
    raf.Orientation = 1;
    EXPECT_EQ(size(), std::make_pair(2828, 1414));
    raf.Orientation = 6;
    EXPECT_EQ(size(), std::make_pair(1414, 2828));

    // Through the format: the image information and "/STD".
    RafOptions o;
    o.layout = Layout::DiagonalSingle;
    o.model = "FinePix S9000";
    o.orientation = 6;
    QByteArray bytes = RafWriter::write(rafFlatFrames(o), o);
    FileFormatRaf format;
    QBuffer a(&bytes);
    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&a, info));
    EXPECT_EQ(info.width, int(float(40) * 1.4142135f + 0.5f));
    EXPECT_EQ(info.height, int(float(56) * 0.70710677f + 0.5f));
    EXPECT_EQ(info.bitsPerSample, 14);
    EXPECT_EQ(info.colorModel, 2);
    QBuffer b(&bytes);
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&b, metadata));
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toInt(), info.width);
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Height").toInt(), info.height);
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("RAF"));
    EXPECT_EQ(metadata->GetSection("/TMP/FILTER_Raw")->GetValue("Model").toString(), QStringLiteral("FinePix S9000"));
    EXPECT_FALSE(metadata->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));
}

TEST(RafContainer, PreviewsByTheWantedSize)
{
    struct Case {
        int jpegW, jpegH, thumbW, thumbH;
        unsigned size;
        int expectW, expectH;
    };
    // An EXIF thumbnail that reaches the size is decoded whole; else the
    // embedded JPEG at the largest reduction keeping a side at the size.
    for (const Case& c : {Case{320, 240, 160, 120, 160, 160, 120}, Case{1920, 1080, 100, 75, 160, 240, 135},
                          Case{1920, 1080, 100, 75, 300, 480, 270}, Case{640, 480, 0, 0, 640, 640, 480}}) {
        RafOptions o;
        o.model = "FinePix E900";
        o.jpegWidth = c.jpegW;
        o.jpegHeight = c.jpegH;
        o.thumbWidth = c.thumbW;
        o.thumbHeight = c.thumbH;
        std::unique_ptr<RafParsed> p(parseRaf(o));
        ASSERT_TRUE(p->ok);
        PixelPlane plane;
        ASSERT_TRUE(p->raf->LoadThumbnail(p->root, plane, c.size, nullptr));
        EXPECT_EQ(plane.width(), c.expectW) << c.jpegW << " " << c.size;
        EXPECT_EQ(plane.height(), c.expectH) << c.jpegW << " " << c.size;
        const std::list<Detail::SizeT<int>> sizes = p->raf->GetSizesOfImages(p->root);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.front().width, c.jpegW);
        EXPECT_EQ(sizes.size(), c.thumbW ? 2u : 1u);
    }
    // Through the format: a preview that fits the size.
    RafOptions o;
    o.model = "FinePix E900";
    QByteArray bytes = RafWriter::write(rafFlatFrames(o), o);
    QBuffer buffer(&bytes);
    FileFormatRaf format;
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 100, nullptr));
    EXPECT_EQ(std::max(image.width(), image.height()), 100);
}

TEST(RafContainer, DamagedFilesAreRefusedClearly)
{
    const QString damaged = QCoreApplication::translate("FileFormat", "Damaged file!");
    struct Case {
        const char* name;
        std::function<void(RafOptions&)> options;
        std::function<void(QByteArray&)> bytes;
        QString error; // empty: parsed, and the sensor plane reads
    };
    auto put32 = [](QByteArray& b, int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (24 - 8 * i));
    };
    auto be32 = [](const QByteArray& b, int at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | std::uint8_t(b[at + i]);
        return v;
    };
    auto putLe32 = [](QByteArray& b, std::uint32_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[int(at) + i] = char(v >> (8 * i));
    };
    auto none = [](QByteArray&) {};
    auto plain = [](RafOptions&) {};
    // (What lies past the end of the file is a file that ends early.)
    const QString endsEarly = QCoreApplication::translate("FileFormat", "Read error!");
    const std::vector<Case> cases = {
        // (Named by the header's field and its value, "%size" the file's.)
        {"raw block beyond the file", plain, [&](QByteArray& b) { put32(b, 100, 0x7FFFFFF0u); },
         damaged + QStringLiteral(" The header field CFAOffset points at 2147483632, past the end of the file of "
                                  "%size bytes.")},
        {"JPEG beyond the file", plain, [&](QByteArray& b) { put32(b, 84, 0x7FFFFFF0u); },
         damaged + QStringLiteral(" The header field JpegOffset points at 2147483632, past the end of the file of "
                                  "%size bytes.")},
        {"header cut short", plain, [](QByteArray& b) { b.truncate(90); },
         QCoreApplication::translate("FileFormat", "Read error!")},
        {"margins wider than the raw rows", [](RafOptions& o) { o.sizeRecord = false; o.rawImageSize2 = {0, 40, 0, 0}; },
         none, damaged + QStringLiteral(" The tag RawImageSize2 holds 0 x 40, which does not lie inside the image of 64 x 48.")},
        {"six by six without its pattern", [](RafOptions& o) { o.layoutBytes = QByteArray("\x0C\x08\0\0", 4); }, none,
         damaged + QStringLiteral(" The tag CFAPattern is missing.")},
        {"a raw size of 1 x 1", [](RafOptions& o) { o.rawWidth = 1; o.rawHeight = 1; o.imageHeight = 1; o.imageWidth = 1; },
         none, damaged + QStringLiteral(" The image of 1 x 1 sites is smaller than 2 x 2.")},
        {"bits per sample 0", [](RafOptions& o) { o.bits = 0; }, none, QStringLiteral("Unsupported bit depth: 0")},
        {"bits per sample 17", [](RafOptions& o) { o.bits = 17; }, none,
         QStringLiteral("Damaged file! A depth of 17 bits lies above the 16 bits the samples hold.")},
        {"bits per sample 65535", [](RafOptions& o) { o.bits = 65535; }, none,
         QStringLiteral("Damaged file! A depth of 65535 bits lies above the 16 bits the samples hold.")},
        {"sizes the file holds less than an eighth of", [](RafOptions& o) { o.noSamples = true; }, none, endsEarly},
        // The Fuji directory (sizes, pattern, white balance) past the end,
        // at it, and begun in its last two bytes: refused, where its
        // records used to be dropped in silence.
        // (Named by the header's field, "%dir" its value.)
        {"Fuji directory past the end", plain, [&](QByteArray& b) { put32(b, 92, std::uint32_t(b.size()) + 64); },
         damaged + QStringLiteral(" The header field DirectoryOffset points at %dir, past the end of the file of "
                                  "%size bytes.")},
        {"Fuji directory at the end", plain, [&](QByteArray& b) { put32(b, 92, std::uint32_t(b.size())); },
         damaged + QStringLiteral(" The header field DirectoryOffset points at %dir, past the end of the file of "
                                  "%size bytes.")},
        {"Fuji directory 2 bytes before the end", plain, [&](QByteArray& b) { put32(b, 92, std::uint32_t(b.size()) - 2); },
         damaged + QStringLiteral(" The directory MakerNote runs past the end of the file.")},
        // Its length one byte short of its records, exact, one more: the
        // last record (the white balance) runs past its directory.
        {"Fuji directory a byte shorter than its records", plain, [&](QByteArray& b) { put32(b, 96, be32(b, 96) - 1); },
         damaged + QStringLiteral(" The record WB_GRGBLevels runs past the end of its directory of %dirLength bytes "
                                  "(the header field DirectoryLength).")},
        {"Fuji directory of its records' length", plain, none, QString()},
        {"Fuji directory a byte longer than its records", plain, [&](QByteArray& b) { put32(b, 96, be32(b, 96) + 1); },
         QString()},
        {"Fuji directory of no stated length (up to the end of the file)", plain, [&](QByteArray& b) { put32(b, 96, 0); },
         QString()},
        // The FujiIFD pointer (little-endian, from the raw block) past the
        // end, into its last byte, and to a directory whose entries run
        // across the end.
        {"FujiIFD past the end", plain, [&](QByteArray& b) { putLe32(b, be32(b, 100) + 18, std::uint32_t(b.size()) - be32(b, 100) + 8); },
         damaged + QStringLiteral(" The values of the tag FujiIFD lie past the end of the file.")},
        {"FujiIFD in the last byte", plain, [&](QByteArray& b) { putLe32(b, be32(b, 100) + 18, std::uint32_t(b.size()) - be32(b, 100) - 1); },
         damaged + QStringLiteral(" The values of the tag FujiIFD lie past the end of the file.")},
        {"FujiIFD across the end", plain, [&](QByteArray& b) {
             const std::uint32_t at = std::uint32_t(b.size()) - be32(b, 100) - 14;
             putLe32(b, be32(b, 100) + 18, at);
             b[int(be32(b, 100) + at)] = 5;
             b[int(be32(b, 100) + at + 1)] = 0; },
         damaged + QStringLiteral(" The directory SubIFD0 runs past the end of the file.")},
        // The FujiIFD's raw width (the first entry of the FujiIFD, at 26 in
        // the block) beyond 16 bits, at 65535 (the record's size of the
        // same raw is taken) and one above: refused by name.
        {"FujiIFD width 65535", plain, [&](QByteArray& b) { putLe32(b, be32(b, 100) + 36, 65535); }, QString()},
        {"FujiIFD width 65536", plain, [&](QByteArray& b) { putLe32(b, be32(b, 100) + 36, 65536); },
         damaged + QStringLiteral(" The tag ImageWidth cannot be used (it holds 65536, outside 0 to 65535).")},
        // Black levels wider than 16 bits, quoted as stored (a 14-bit
        // white level of 16383): one below the white, at it, above 16 bits.
        {"black level 16382", [](RafOptions& o) { o.blackLevel = {16382}; }, none, QString()},
        {"black level 16383", [](RafOptions& o) { o.blackLevel = {16383}; }, none,
         damaged + QStringLiteral(" The white level 16383 is not above the black level 16383 (tag BlackLevel).")},
        {"black level 65536", [](RafOptions& o) { o.blackLevel = {65536}; }, none,
         damaged + QStringLiteral(" The white level 16383 is not above the black level 65536 (tag BlackLevel).")},
        {"black level 70000", [](RafOptions& o) { o.blackLevel = {600, 600, 70000, 600}; }, none,
         damaged + QStringLiteral(" The white level 16383 is not above the black level 70000 (tag BlackLevel).")},
        {"black level 2^32 - 1", [](RafOptions& o) { o.blackLevel = {0xFFFFFFFFu}; }, none,
         damaged + QStringLiteral(" The white level 16383 is not above the black level 4294967295 (tag BlackLevel).")},
        {"a directory of 300 records (not read)", plain, [&](QByteArray& b) {
             const int dir = int(std::uint8_t(b[92])) << 24 | int(std::uint8_t(b[93])) << 16 |
                             int(std::uint8_t(b[94])) << 8 | int(std::uint8_t(b[95]));
             put32(b, dir, 300); }, QString()},
        // A count word that lies in the file whose records do not: its
        // last 4 bytes taken for the count (as they are, 1, 256), or a
        // count of 1,000,000; a count above 255 whose four bytes a record
        // lie in the file exactly is not read, one more runs past it.
        // (They were dropped in silence, the white balance lost.)
        {"Fuji directory 4 bytes before the end", plain, [&](QByteArray& b) { put32(b, 92, std::uint32_t(b.size()) - 4); },
         damaged + QStringLiteral(" The directory MakerNote runs past the end of the file.")},
        {"Fuji directory 4 bytes before the end, a count of 1", plain, [&](QByteArray& b) {
             put32(b, 92, std::uint32_t(b.size()) - 4);
             put32(b, b.size() - 4, 1); },
         damaged + QStringLiteral(" The directory MakerNote runs past the end of the file.")},
        {"Fuji directory 4 bytes before the end, a count of 256", plain, [&](QByteArray& b) {
             put32(b, 92, std::uint32_t(b.size()) - 4);
             put32(b, b.size() - 4, 256); },
         damaged + QStringLiteral(" The directory MakerNote runs past the end of the file.")},
        {"a directory of 1,000,000 records", plain, [&](QByteArray& b) { put32(b, int(be32(b, 92)), 1000000); },
         damaged + QStringLiteral(" The directory MakerNote runs past the end of the file.")},
        {"a directory of 2^32 - 1 records", plain, [&](QByteArray& b) { put32(b, int(be32(b, 92)), 0xFFFFFFFFu); },
         damaged + QStringLiteral(" The directory MakerNote runs past the end of the file.")},
        {"a directory of as many records as the file holds (not read)", plain, [&](QByteArray& b) {
             const std::uint32_t dir = be32(b, 92);
             put32(b, int(dir), (std::uint32_t(b.size()) - dir - 4) / 4); }, QString()},
        {"a directory of a record more than the file holds", plain, [&](QByteArray& b) {
             const std::uint32_t dir = be32(b, 92);
             put32(b, int(dir), (std::uint32_t(b.size()) - dir - 4) / 4 + 1); },
         damaged + QStringLiteral(" The directory MakerNote runs past the end of the file.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RafOptions o;
        o.model = "FinePix E900";
        c.options(o);
        QByteArray bytes = RafWriter::write(rafFlatFrames(o), o);
        c.bytes(bytes);
        const QString expected = QString(c.error)
                                     .replace(QStringLiteral("%size"), QString::number(bytes.size()))
                                     .replace(QStringLiteral("%dirLength"), QString::number(be32(bytes, 96)))
                                     .replace(QStringLiteral("%dir"), QString::number(be32(bytes, 92)));
        std::unique_ptr<RafParsed> p(new RafParsed(bytes));
        if (c.error.isEmpty()) {
            ASSERT_TRUE(p->ok) << p->error.toStdString();
            p->raf->SetCodec();
            PixelPlane plane;
            p->raf->ReadSensorPlane(plane, nullptr);
            EXPECT_EQ(plane.width(), int(p->raf->Width));
        } else {
            EXPECT_FALSE(p->ok);
            EXPECT_EQ(p->error.toStdString(), expected.toStdString());
        }
        // The format fails with the same text and no crash.
        QBuffer buffer(&bytes);
        FileFormatRaf format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(format.ErrorText(), expected);
        }
    }
}

TEST(RafContainer, FileCutShortInsideTheRows)
{
    RafOptions o;
    o.model = "FinePix E900";
    std::vector<std::vector<std::uint16_t>> frames = rafFlatFrames(o, 3000);
    QByteArray bytes = RafWriter::write(frames, o);
    // Keep the top margin (4 rows) and 10 image rows.
    RafParsed whole(bytes);
    ASSERT_TRUE(whole.ok);
    bytes.truncate(int(whole.raf->RawOffset + (4 + 10) * o.rawWidth * 2));
    RafParsed cut(bytes);
    ASSERT_TRUE(cut.ok) << cut.error.toStdString();
    cut.raf->SetCodec();
    PixelPlane plane;
    // The rows past the cut are not there: the file ends before the image
    // is complete (a picture whose foot is black would be said as sound).
    try {
        cut.raf->ReadSensorPlane(plane, nullptr);
        ADD_FAILURE() << "the cut file developed";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QCoreApplication::translate("FileFormat", "Read error!"));
        EXPECT_EQ(e.kind(), ErrorKind::ReadError);
    }
    // Cut after the last row, it develops whole.
    QByteArray all = RafWriter::write(frames, o);
    all.truncate(int(whole.raf->RawOffset + (4 + 40 + 4) * o.rawWidth * 2));
    RafParsed rows(all);
    ASSERT_TRUE(rows.ok) << rows.error.toStdString();
    rows.raf->SetCodec();
    rows.raf->ReadSensorPlane(plane, nullptr);
    ASSERT_EQ(plane.width(), 56);
    ASSERT_EQ(plane.height(), 40);
    const std::vector<std::uint8_t> s = samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    auto sum = [&](int x, int y) {
        const std::size_t i = (std::size_t(y) * 56 + x) * 6;
        unsigned v = 0;
        for (int k = 0; k < 3; ++k)
            v += unsigned(s[i + 2 * k]) | unsigned(s[i + 2 * k + 1]) << 8;
        return v;
    };
    EXPECT_EQ(sum(5, 9), 3000u);
    EXPECT_EQ(sum(5, 10), 3000u);
    EXPECT_EQ(sum(50, 39), 3000u);
    EXPECT_EQ(rows.raf->BlackLevel.size(), 3u);
    EXPECT_EQ(rows.raf->AutoNeutral.size(), 3u);
    // Cut inside the bottom margin (the picture's rows all there; dcraw:
    // "Unexpected end of file"): the frame runs past the end, refused whole
    // (it developed in silence).
    ASSERT_EQ(whole.raf->RawHeight(), 48u);
    for (const int bytesOff : {1, 2, int(o.rawWidth) * 2, 4 * int(o.rawWidth) * 2 - 1}) {
        SCOPED_TRACE(bytesOff);
        QByteArray margin = RafWriter::write(frames, o);
        margin.truncate(int(whole.raf->RawOffset + 48 * o.rawWidth * 2) - bytesOff);
        RafParsed short_(margin);
        ASSERT_TRUE(short_.ok) << short_.error.toStdString();
        short_.raf->SetCodec();
        try {
            short_.raf->ReadSensorPlane(plane, nullptr);
            ADD_FAILURE() << "the cut file developed";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QCoreApplication::translate("FileFormat", "Read error!"));
        }
    }
}

TEST(RafContainer, ColourMatricesEqualLibRaws)
{
    ASSERT_TRUE(toolsPresent({kRafLibRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // The models of the table by their EXIF names (every key of the table
    // once). LibRaw names three of them after their twins (S5500 after
    // S5100, S5600 after S5200, S9500 after S9000), keeps another daylight
    // matrix for the S2Pro than the table's (whose values are fixed), and
    // gives the HS10 no matrix when it reads a file of it.
    const char* const models[] = {
        "X-M1", "X-Pro1", "X-E1", "X100T", "X100S", "FinePix HS10 HS11", "X-T10", "X-E2", "X-T1",
        "FinePix E550", "FinePix S200EXR", "X-A2", "FinePix F710", "FinePix F700", "FinePix S20Pro",
        "FinePix E900", "X30", "FinePix S1", "X20", "FinePix HS50EXR", "XF1", "X10", "X-S1", "XQ1", "XQ2",
        "FinePix S6000fd", "FinePix S6500fd", "FinePix SL1000", "FinePix S5000", "FinePix S5500",
        "FinePix S5600", "FinePix F600EXR", "FinePix F800EXR", "FinePix HS30EXR", "FinePix F550EXR",
        "FinePix F770EXR", "FinePix HS20EXR", "X-A1", "FinePix S3Pro", "FinePix S9000", "FinePix S9500",
        "FinePix S5Pro", "FinePix X100", "FinePixS2Pro"};
    std::set<unsigned> keys;
    int compared = 0;
    for (const char* model : models) {
        SCOPED_TRACE(model);
        RafOptions o;
        o.model = model;
        o.rawWidth = 256;
        o.rawHeight = 192;
        o.imageWidth = 240;
        o.imageHeight = 180;
        const QString path = dir->path() + "/m" + QString::number(keys.size()) + ".raf";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(RafWriter::write(rafFlatFrames(o), o));
        }
        QBuffer none;
        none.open(QIODevice::ReadOnly);
        RafFileStruct raf(&none);
        raf.ModelId = ModelKey(QString::fromLatin1(model));
        keys.insert(raf.ModelId);
        raf.ColorPlanes = 3;
        raf.SetMatrix();
        ASSERT_EQ(raf.ColorMatrix2.width, 3);
        ASSERT_EQ(raf.ColorMatrix2.height, 3);
        if (QByteArray(model) == "FinePixS2Pro") {
            EXPECT_DOUBLE_EQ(raf.ColorMatrix1.data[2], -0.0010);
            EXPECT_DOUBLE_EQ(raf.ColorMatrix2.data[8], 0.7697);
            continue;
        }
        bool ok = false;
        const QString out = QString::fromLatin1(runTool(kRafLibRawIdentify, {"-v", path}, &ok));
        ASSERT_TRUE(ok);
        const int at = out.indexOf("XYZ->CamRGB matrix:");
        ASSERT_GE(at, 0);
        const QStringList numbers =
            out.mid(at + 19).simplified().split(' ').mid(0, 9);
        ASSERT_EQ(numbers.size(), 9);
        // A model LibRaw reads from a file without a matrix (it takes the
        // HS10's name apart) is not compared.
        if (std::all_of(numbers.begin(), numbers.end(), [](const QString& n) { return n.toDouble() == 0; }))
            continue;
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(raf.ColorMatrix2.data[i], numbers[i].toDouble(), 0.00005) << i;
        ++compared;
    }
    // Every key of the table is one of these models.
    EXPECT_EQ(keys.size(), 44u);
    EXPECT_GE(compared, 42);
    // A model that is not in the table: the default matrix twice.
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    RafFileStruct raf(&none);
    raf.ColorPlanes = 3;
    raf.SetMatrix();
    EXPECT_DOUBLE_EQ(raf.ColorMatrix1.data[0], 1.9627);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(raf.ColorMatrix1.data[i], raf.ColorMatrix2.data[i]);
}

TEST(RafContainer, AnOddTopMarginShiftsThePatternOnce)
{
    // 50 stored rows around 40: a top margin of 5. The pattern word's
    // red-green / green-blue rows start at the raw origin, so the plane's
    // first row is green-blue, and the reader puts the sample of raw row 5,
    // column 4 (green) into the green channel.
    RafOptions o;
    o.model = "FinePix E900";
    o.rawHeight = 50;
    std::vector<std::vector<std::uint16_t>> frames = rafFlatFrames(o, 700);
    RafParsed p(RafWriter::write(frames, o));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.raf->TopMargin, 5u);
    EXPECT_EQ(p.raf->CFAPattern.left(4), QByteArray("\1\2\0\1", 4));
    p.raf->SetCodec();
    PixelPlane plane;
    p.raf->ReadSensorPlane(plane, nullptr);
    const std::vector<std::uint8_t> s = samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    auto channel = [&](int x, int y, int c) {
        const std::size_t i = (std::size_t(y) * plane.width() + x) * 6 + 2 * c;
        return unsigned(s[i]) | unsigned(s[i + 1]) << 8;
    };
    EXPECT_EQ(channel(0, 0, 1), 700u);
    EXPECT_EQ(channel(1, 0, 2), 700u);
    EXPECT_EQ(channel(0, 1, 0), 700u);
}

TEST(RafContainer, SensorDataLoadingKeepsTheLayout)
{
    // A diagonal file with orientation 6: the float mosaic as read (not
    // turned, not rotated), the full development block, the profile left.
    RafOptions o;
    o.layout = Layout::DiagonalSingle;
    o.model = "FinePix S9000";
    o.orientation = 6;
    QByteArray bytes = RafWriter::write(rafFlatFrames(o, 5000), o);
    QBuffer buffer(&bytes);
    FileFormatRaf format;
    PixelPlane plane;
    ProfilePtr profile = DefaultProfile(DataStorage::csRGB);
    const ProfilePtr before = profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadRawData(&buffer, plane, profile, metadata, nullptr));
    EXPECT_EQ(plane.width(), 56);
    EXPECT_EQ(plane.height(), 40);
    EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
    EXPECT_TRUE(profile == before);
    const shared_ptr<MetaDataSection>& raw = metadata->GetSection("/TMP/FILTER_Raw");
    EXPECT_EQ(raw->GetValue("Orientation").toInt(), 6);
    EXPECT_TRUE(raw->IsExistValue("ToneCurve"));
    EXPECT_TRUE(raw->IsExistValue("ColorMatrix1"));
    EXPECT_TRUE(raw->IsExistValue("ColorMatrix2"));
    EXPECT_EQ(raw->GetValue("MosaicType").toInt(), 2);
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toInt(), 56);
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Height").toInt(), 40);

    // The developed plane: turned upright, then by the orientation.
    QBuffer again(&bytes);
    PixelPlane developed;
    shared_ptr<MetaData> meta2(new MetaData);
    QImage preview;
    ASSERT_TRUE(format.LoadPlane(&again, developed, profile, meta2, &preview, nullptr));
    const int turnedW = int(56 * 0.70710677f + 0.5f), turnedH = int(40 * 1.4142135f + 0.5f);
    EXPECT_EQ(developed.width(), turnedH);
    EXPECT_EQ(developed.height(), turnedW);
    EXPECT_EQ(meta2->GetSection("/STD")->GetValue("Width").toInt(), turnedH);
    EXPECT_EQ(std::max(preview.width(), preview.height()), 160);
}

TEST(RafContainer, CancellationAndFilesCutAtAnyLength)
{
    for (Layout layout : {Layout::Bayer, Layout::SixBySix, Layout::DiagonalPairs, Layout::Exr}) {
        RafOptions o;
        o.layout = layout;
        o.model = layout == Layout::SixBySix ? "X-Pro1" : "FinePix E900";
        if (layout == Layout::SixBySix) {
            o.cfa36 = QByteArray(36, '\1');
            for (int i = 0; i < 36; i += 4)
                o.cfa36[i] = char(i % 8 ? 0 : 2);
        }
        if (layout == Layout::DiagonalPairs) {
            o.rawWidth = 48; o.rawHeight = 64; o.imageHeight = 28; o.imageWidth = 80;
        }
        const QByteArray file = RafWriter::write(rafFlatFrames(o, 2000), o);
        FileFormatRaf format;
        {
            QByteArray bytes = file;
            QBuffer buffer(&bytes);
            DataStorage::ProgressData progress;
            progress.setCanceled(true);
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress));
            EXPECT_EQ(format.ErrorText(), QCoreApplication::translate("FileFormat", "Canceled by user"));
        }
        // Cut at lengths all through the file: loads or fails, never more.
        for (int n = 8; n < file.size(); n += std::max(7, file.size() / 61)) {
            QByteArray cut = file.left(n);
            QBuffer b(&cut);
            PixelPlane p;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            QImage preview;
            format.LoadPlane(&b, p, profile, metadata, &preview, nullptr);
            QBuffer c(&cut);
            format.GetThumbnailSizes(&c);
        }
    }
}

TEST(RafContainer, HeaderOffsetsAndTheSamplesByteOrder)
{
    // A JPEG at 100 (not above 120): no second directory or raw block is
    // read, whatever the bytes at 120 to 131 hold. The JPEG's first 32
    // bytes holding "MM" make bare samples big-endian.
    QByteArray header(200, '\x01');
    header.replace(0, 8, "FUJIFILM");
    auto put32 = [&header](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char(v >> (24 - 8 * i));
    };
    put32(84, 100);
    put32(88, 50);
    put32(92, 150);
    put32(100, 160);
    header.replace(100 + 20, 2, "MM");
    QBuffer buffer(&header);
    buffer.open(QIODevice::ReadOnly);
    RafFileStruct raf(&buffer);
    raf.Seek(3);
    ASSERT_TRUE(raf.ReadHeader());
    EXPECT_EQ(raf.Position(), 3u);
    EXPECT_EQ(raf.JpegOffset, 100u);
    EXPECT_EQ(raf.JpegLength, 50u);
    EXPECT_EQ(raf.DirectoryOffset, 150u);
    EXPECT_EQ(raf.RawOffset, 160u);
    EXPECT_EQ(raf.DirectoryOffset2, 0u);
    EXPECT_EQ(raf.RawOffset2, 0u);
    EXPECT_EQ(raf.RawByteOrder, 0x4D4D);
    // Above 120 the second block's offsets are read.
    put32(84, 140);
    put32(120, 170);
    put32(128, 180);
    header.replace(140, 32, QByteArray(32, 'x'));
    QBuffer second(&header);
    second.open(QIODevice::ReadOnly);
    RafFileStruct raf2(&second);
    ASSERT_TRUE(raf2.ReadHeader());
    EXPECT_EQ(raf2.DirectoryOffset2, 170u);
    EXPECT_EQ(raf2.RawOffset2, 180u);
    EXPECT_EQ(raf2.RawByteOrder, 0x4949);
}

TEST(RafContainer, BlackLevelsOnePerColour)
{
    struct Case {
        std::vector<unsigned> file;
        std::vector<unsigned short> expected;
        std::vector<unsigned> sites; // red, green of the red row, green of the blue row, blue
    };
    // One value for all; three as they are; one per cell of a 2 x 2 block
    // (red, green / green, blue): each site its own, each colour the least
    // of its sites.
    for (const Case& c : {Case{{512}, {512, 512, 512}, {512, 512, 512, 512}},
                          Case{{500, 510, 520}, {500, 510, 520}, {500, 510, 510, 520}},
                          Case{{510, 512, 514, 520}, {510, 512, 520}, {510, 512, 514, 520}},
                          Case{{510, 516, 514, 520}, {510, 514, 520}, {510, 516, 514, 520}}}) {
        RafOptions o;
        o.model = "FinePix E900";
        o.blackLevel = c.file;
        std::unique_ptr<RafParsed> p(parseRaf(o));
        ASSERT_TRUE(p->ok) << p->error.toStdString();
        EXPECT_EQ(p->raf->BlackLevel, c.expected) << c.file.size();
        EXPECT_EQ(CameraRawTests::SiteBlacksRggb(*p->raf), c.sites) << c.file.size();
        // Levels from the file stay after reading.
        p->raf->SetCodec();
        PixelPlane plane;
        p->raf->ReadSensorPlane(plane, nullptr);
        EXPECT_EQ(p->raf->BlackLevel, c.expected);
        EXPECT_EQ(CameraRawTests::SiteBlacksRggb(*p->raf), c.sites) << c.file.size();
    }
}

// A FujiLayout record renamed (0x0130 to another number): a file without
// the record. Its 36-colour pattern still makes the six-by-six layout, as
// dcraw and LibRaw take it; renamed into a second CFAPattern of other
// bytes, or into a pattern of colours beyond 3, it is refused by name.
TEST(RafContainer, ARenamedLayoutRecordIsReadOrRefusedByName)
{
    RafOptions six;
    six.layout = Layout::SixBySix;
    six.model = "X-Pro1";
    six.rawWidth = 72;
    six.rawHeight = 52;
    six.imageHeight = 48;
    six.imageWidth = 64;
    QByteArray record(36, '\0');
    for (int i = 0; i < 36; ++i)
        record[i] = char(i % 3);
    six.cfa36 = record;
    std::unique_ptr<RafParsed> whole(parseRaf(six));
    ASSERT_TRUE(whole->ok) << whole->error.toStdString();
    RafOptions without = six;
    without.layoutRecord = false;
    std::unique_ptr<RafParsed> p(parseRaf(without));
    ASSERT_TRUE(p->ok) << p->error.toStdString();
    EXPECT_TRUE(p->raf->Pattern6x6);
    EXPECT_EQ(p->raf->CFAPattern, whole->raf->CFAPattern);
    EXPECT_EQ(p->raf->MosaicType, whole->raf->MosaicType);

    // The same record twice changes nothing; with other bytes it is refused.
    RafOptions twice = six;
    twice.extraRecords = {{0x131, record}};
    p.reset(parseRaf(twice));
    ASSERT_TRUE(p->ok) << p->error.toStdString();
    EXPECT_EQ(p->raf->CFAPattern, whole->raf->CFAPattern);
    twice.extraRecords = {{0x131, QByteArray("\x0C\x08\0\0", 4)}};
    p.reset(parseRaf(twice));
    EXPECT_FALSE(p->ok);
    EXPECT_EQ(p->error.toStdString(), "Damaged file! The record CFAPattern is in the Fuji directory twice, with other values.");
    RafOptions layoutTwice;
    layoutTwice.extraRecords = {{0x130, QByteArray("\0\0\0\0", 4)}};
    p.reset(parseRaf(layoutTwice));
    EXPECT_FALSE(p->ok);
    EXPECT_EQ(p->error.toStdString(), "Damaged file! The record FujiLayout is in the Fuji directory twice, with other values.");

    // A Bayer file's layout record renamed to 0x0131: colours 8 and 0.
    RafOptions bayer;
    bayer.cfaRecord = QByteArray("\x08\x08\0\0", 4);
    p.reset(parseRaf(bayer));
    EXPECT_FALSE(p->ok);
    EXPECT_EQ(p->error.toStdString(), "Damaged file! The tag CFAPattern cannot be used (its value 1 is the colour 8, "
                                      "not one of 0 to 3 (red, green, blue, green)).");
    // Each colour at its bound: 3 is read (green), 4 refused.
    bayer.cfaRecord = QByteArray("\x00\x03\x01\x02", 4);
    p.reset(parseRaf(bayer));
    EXPECT_TRUE(p->ok) << p->error.toStdString();
    bayer.cfaRecord = QByteArray("\x01\x04\x01\x02", 4);
    p.reset(parseRaf(bayer));
    EXPECT_FALSE(p->ok);
    EXPECT_NE(p->error.indexOf(QLatin1String("its value 2 is the colour 4")), -1) << p->error.toStdString();
    // A diagonal file's layout record (four zeros) renamed to 0x0131: all
    // red. Each of the three colours missing once.
    const struct {
        const char* bytes;
        bool read;
    } patterns[] = {{"\0\0\0\0", false}, {"\1\1\2\2", false}, {"\0\1\1\3", false},
                    {"\0\0\2\2", false}, {"\0\3\3\2", true},  {"\2\1\1\0", true}};
    for (const auto& c : patterns) {
        bayer.cfaRecord = QByteArray(c.bytes, 4);
        p.reset(parseRaf(bayer));
        SCOPED_TRACE(bayer.cfaRecord.toHex().toStdString());
        EXPECT_EQ(p->ok, c.read) << p->error.toStdString();
        if (!c.read) {
            EXPECT_EQ(p->error.toStdString(), "Damaged file! The tag CFAPattern cannot be used (its colours do not "
                                              "hold red, green and blue each at least once).");
        }
    }
    FormatTests::expectInEveryCatalogue(
        {QStringLiteral("The record %1 is in the Fuji directory twice, with other values."),
         QStringLiteral("its value %1 is the colour %2, not one of 0 to 3 (red, green, blue, green)"),
         QStringLiteral("its colours do not hold red, green and blue each at least once")});
}
