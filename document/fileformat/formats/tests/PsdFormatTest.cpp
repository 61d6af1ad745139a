// PSD and PSB reading: ImageMagick's files in every colour mode, depth and
// compression decode to ImageMagick's own merged image and layer pixels;
// the layer records of a layered file; the format objects' identity,
// probing and image information.

#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "PsdBytes.h"
#include "Tools.h"

#include <QFile>

#include <cstring>
#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// These orders match the raw maps requested from ImageMagick ("rgb", "rgba", "gray", "cmyk"). The
// comparisons are made byte by byte, so changing an order here breaks them.
const std::vector<Channel> kPsdRgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
const std::vector<Channel> kPsdRgba = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                       DataStorage::chAlpha};
const std::vector<Channel> kPsdGray = {DataStorage::chGray};
const std::vector<Channel> kPsdCmyk = {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow,
                                       DataStorage::chBlack};

// A file that cannot be opened gives an empty array, which shows up later as a failed load and not
// here.
QByteArray readPsdFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// LoadPlane through a format object; the error text on failure.
bool loadPsdPlane(const FileFormatBase& format, QByteArray bytes, PixelPlane& plane, QString* error = nullptr,
                  shared_ptr<MetaData>* metadata = nullptr, ProfilePtr* profileOut = nullptr,
                  QImage* preview = nullptr)
{
    // The bytes are taken by value because QBuffer needs an array it may modify. The buffer is
    // passed on unopened, so opening it is left to the format object.
    QBuffer buffer(&bytes);
    ProfilePtr profile;
    shared_ptr<MetaData> md(new MetaData);
    const bool ok = format.LoadPlane(&buffer, plane, profile, md, preview, nullptr);
    // The text is fetched on success as well, so a caller has to go by the return value and not by
    // the presence of a message.
    if (error)
        *error = format.ErrorText();
    if (metadata)
        *metadata = md;
    if (profileOut)
        *profileOut = profile;
    return ok;
}

// The layer records of a file, with their channel data.
std::vector<PSDLayerStruct> psdRecords(QByteArray bytes, bool* complete = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The sections have to be read in this order, since each one starts where the previous one
    // ended: the header fills bytes 0 to 25, colour mode data starts at 26, and the two recorded
    // end positions lead on to the resources and the layers.
    PsdFileStruct psd(&buffer, 1);
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.colorModeDataEnd, PContainerNode());
    // The result is handed out separately from the records, so a test can tell a full list from
    // one that was cut short.
    const bool ok = psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
    if (complete)
        *complete = ok;
    return psd.layers;
}

// A layer's channels interleaved in `order`, 8-bit.
std::vector<std::uint8_t> recordSamples(const PSDLayerStruct& record, const std::vector<Channel>& order)
{
    // Right and bottom are exclusive: a rectangle from 5,7 to 25,17 is 20 wide and 10 high.
    const int w = record.rect.right - record.rect.left, h = record.rect.bottom - record.rect.top;
    // Starts as zeros, so a channel missing from the record stays 0 in the output and differs from
    // ImageMagick's pixels wherever those are not 0.
    std::vector<std::uint8_t> out(std::size_t(w) * h * order.size(), 0);
    for (std::size_t c = 0; c < order.size(); ++c)
        for (const ChannelStruct& entry : record.channels)
            if (entry.channel == order[c] && entry.data) {
                std::vector<std::uint8_t> plane(std::size_t(w) * h);
                getData(*entry.data, IRect(0, 0, w, h), plane.data(), unsigned(w));
                // Spreads one channel over the pixels. With four channels, green (c = 1) of pixel
                // 2 goes to 2 * 4 + 1 = 9.
                for (std::size_t i = 0; i < plane.size(); ++i)
                    out[i * order.size() + c] = plane[i];
            }
    return out;
}

// One file to create and the form in which ImageMagick and the reader are to deliver it; `map` and
// `order` must name the same channels in the same sequence.
struct MergedCase {
    const char* name;
    QStringList make;     // ImageMagick arguments after the size
    const char* target;   // output name, with a prefix for PSB
    const char* map;      // ImageMagick's raw map of the comparison
    int depth;            // 8 or 16
    std::vector<Channel> order;
};

} // namespace

TEST(PsdFormat, MergedImageEqualsImageMagicksDecoding)
{
    // Without ImageMagick the test ends here and checks nothing.
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // Two gradients are mixed by 0.6 and 0.4 so that the samples vary from row to row. At 8 bits a
    // row has 61 bytes, an odd number, so a reader that assumed even rows would shift the rows
    // that follow.
    const QStringList grad = {"gradient:red-blue", "(", "-size", "61x47", "gradient:yellow-black", ")", "-fx",
                              "u*0.6+v*0.4"};
    const MergedCase cases[] = {
        {"rgb8 raw", grad + QStringList{"-depth", "8", "-compress", "None"}, "a.psd", "rgb", 8, kPsdRgb},
        {"rgb8 rle", grad + QStringList{"-depth", "8", "-compress", "RLE"}, "b.psd", "rgb", 8, kPsdRgb},
        {"rgb8 zip", grad + QStringList{"-depth", "8", "-compress", "Zip"}, "c.psd", "rgb", 8, kPsdRgb},
        {"rgb16 rle", grad + QStringList{"-depth", "16", "-compress", "RLE"}, "d.psd", "rgb", 16, kPsdRgb},
        {"gray8", grad + QStringList{"-colorspace", "Gray", "-depth", "8"}, "e.psd", "gray", 8, kPsdGray},
        {"gray16 rle", grad + QStringList{"-colorspace", "Gray", "-depth", "16", "-compress", "RLE"}, "f.psd",
         "gray", 16, kPsdGray},
        {"cmyk8 rle", grad + QStringList{"-colorspace", "CMYK", "-depth", "8", "-compress", "RLE"}, "g.psd", "cmyk",
         8, kPsdCmyk},
        {"cmyk16", grad + QStringList{"-colorspace", "CMYK", "-depth", "16"}, "h.psd", "cmyk", 16, kPsdCmyk},
        {"psb rgb8", grad + QStringList{"-depth", "8", "-compress", "RLE"}, "PSB:i.psb", "rgb", 8, kPsdRgb},
        {"psb gray16", grad + QStringList{"-colorspace", "Gray", "-depth", "16"}, "PSB:j.psb", "gray", 16, kPsdGray},
    };
    for (const MergedCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString target = QString::fromLatin1(c.target);
        // With "PSB:i.psb" the colon is at 3, so the name starts at 4. Without a prefix indexOf
        // gives -1 and the name starts at 0, taking the whole text.
        const QString path = dir->path() + "/" + target.mid(target.indexOf(':') + 1);
        // The prefix is put back in front of the full path, because ImageMagick expects it there,
        // while `path` stays a plain file name for reading.
        target = target.contains(':') ? target.left(target.indexOf(':') + 1) + path : path;
        bool ok = false;
        runTool(kConvert, QStringList{"-size", "61x47"} + c.make + QStringList{target}, &ok);
        ASSERT_TRUE(ok);
        // "[0]" picks the merged image. Samples of 16 bits are requested low byte first to match
        // the byte order of `samples`.
        const QByteArray expected =
            runTool(kConvert, {path + "[0]", "-depth", QString::number(c.depth), "-endian", "LSB",
                               QString::fromLatin1(c.map) + ":-"},
                    &ok);
        ASSERT_TRUE(ok);
        // Both objects read both versions.
        for (const FileFormatBase* format :
             std::initializer_list<const FileFormatBase*>{new FileFormatPSD, new FileFormatPSB}) {
            std::unique_ptr<const FileFormatBase> owner(format);
            PixelPlane plane;
            QString error;
            ASSERT_TRUE(loadPsdPlane(*format, readPsdFile(path), plane, &error)) << error.toStdString();
            ASSERT_EQ(61, plane.width());
            ASSERT_EQ(47, plane.height());
            const auto ours = samples(plane, c.order, c.depth / 8);
            // Must hold before the memcmp, which would otherwise read past the shorter array. For
            // 16-bit RGB both have 61 * 47 * 3 * 2 = 17202 bytes.
            ASSERT_EQ(std::size_t(expected.size()), ours.size());
            EXPECT_EQ(0, std::memcmp(ours.data(), expected.constData(), ours.size()));
            // No alpha identifiers in these files: the alpha channel is opaque.
            const auto alpha = samples(plane, {DataStorage::chAlpha}, c.depth / 8);
            // Testing single bytes works for both depths, since an opaque 16-bit sample is FF FF.
            EXPECT_TRUE(std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t v) { return v == 0xFF; }));
        }
    }
}

TEST(PsdFormat, LayerChannelsEqualImageMagicksLayersInEveryCompression)
{
    if (!toolsPresent({kConvert}))
        return;
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString base = dir->path() + "/base.png", one = dir->path() + "/one.png", two = dir->path() + "/two.png";
    bool ok = false;
    runTool(kConvert, {"-size", "64x48", "gradient:red-blue", "-alpha", "set", base}, &ok);
    // Alpha falls from 1 in the top row to 0.55 in the tenth, while the second picture's alpha
    // rises from left to right. Rows or columns mixed up in the alpha channel would therefore be
    // noticed.
    runTool(kConvert,
            {"-size", "20x10", "gradient:yellow-green", "-alpha", "set", "-channel", "A", "-fx", "1-j/20", "+channel",
             one},
            &ok);
    runTool(kConvert,
            {"-size", "16x12", "gradient:blue-white", "-alpha", "set", "-channel", "A", "-fx", "i/16", "+channel", two},
            &ok);
    ASSERT_TRUE(ok);
    for (const char* compression : {"None", "RLE", "Zip"}) {
        SCOPED_TRACE(compression);
        const QString path = dir->path() + "/layers-" + compression + ".psd";
        // The first picture becomes the merged image and not a layer record, so three pictures
        // give two records. The page offsets set where the layers lie.
        runTool(kConvert,
                {base, "(", one, "-set", "page", "+5+7", "-set", "label", "Alpha", ")", "(", two, "-set", "page",
                 "+30+20", "-set", "label", "Beta Layer", ")", "-depth", "8", "-compress", compression, path},
                &ok);
        ASSERT_TRUE(ok);
        bool complete = false;
        const auto records = psdRecords(readPsdFile(path), &complete);
        ASSERT_TRUE(complete);
        ASSERT_EQ(2u, records.size());
        // The rectangles follow from offset and size: 20x10 at 5,7 ends at 25,17, and 16x12 at
        // 30,20 ends at 46,32.
        const struct {
            const char* name;
            IRect rect;
        } expected[] = {{"Alpha", IRect(5, 7, 25, 17)}, {"Beta Layer", IRect(30, 20, 46, 32)}};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const PSDLayerStruct& r = records[std::size_t(i)];
            EXPECT_EQ(QString::fromLatin1(expected[i].name), r.name);
            EXPECT_EQ(expected[i].rect, r.rect);
            EXPECT_EQ(IPoint(expected[i].rect.left, expected[i].rect.top), r.offset);
            EXPECT_EQ(int(LayerCombiner::Normal), r.blendMode);
            EXPECT_FLOAT_EQ(1.0f, r.opacity);
            EXPECT_EQ(4u, r.channels.size());
            // Index 0 is the merged image, so record i is compared with ImageMagick's picture i +
            // 1.
            const QByteArray pixels =
                runTool(kConvert, {path + "[" + QString::number(i + 1) + "]", "-depth", "8", "rgba:-"}, &ok);
            const auto ours = recordSamples(r, kPsdRgba);
            ASSERT_EQ(std::size_t(pixels.size()), ours.size());
            EXPECT_EQ(0, std::memcmp(ours.data(), pixels.constData(), ours.size()));
        }
    }
}

TEST(PsdFormat, IdentityOfBothFormats)
{
    const FileFormatPSD psd;
    const FileFormatPSB psb;
    EXPECT_STREQ("psd", psd.Extension());
    EXPECT_STREQ("psb", psb.Extension());
    EXPECT_STREQ("Photoshop Format (*.psd)", psd.SupportedExtensions());
    EXPECT_STREQ("Large Document Photoshop Format (*.psb)", psb.SupportedExtensions());
    EXPECT_EQ(30000u, psd.MaxImageDimension());
    EXPECT_EQ(300000u, psb.MaxImageDimension());
    EXPECT_EQ(ftPSD, psd.FileFormatType());
    EXPECT_EQ(ftPSB, psb.FileFormatType());
    for (const FileFormatBase* f : {static_cast<const FileFormatBase*>(&psd), static_cast<const FileFormatBase*>(&psb)}) {
        EXPECT_EQ(0x2f, int(f->BaseCaps()));
        EXPECT_EQ(0, f->Priority());
        // Indexed colour is turned into RGB, while a space the format can hold, such as Lab, comes
        // back unchanged.
        EXPECT_EQ(DataStorage::csRGB, f->TrueColorSpace(DataStorage::csIndexed));
        EXPECT_EQ(DataStorage::csLab, f->TrueColorSpace(DataStorage::csLab));
        // Double is reduced to float, u16 is kept, and the value 5 falls back to u8.
        EXPECT_EQ(DataStorage::ChannelType_float, f->TrueChannelType(DataStorage::ChannelType_double));
        EXPECT_EQ(DataStorage::ChannelType_u16, f->TrueChannelType(DataStorage::ChannelType_u16));
        EXPECT_EQ(DataStorage::ChannelType_u8, f->TrueChannelType(5));
        EXPECT_EQ(DataStorage::ChannelSet::standardChannels(DataStorage::csLab, true),
                  f->TrueChannelSet(DataStorage::ChannelSet::standardChannels(DataStorage::csLab, false)));
    }
}

TEST(PsdFormat, ProbeAcceptsOnlyTheTwoHeaderPrefixes)
{
    using namespace PsdBytes;
    // A FileFormatPSD object does the probing, so the accepted "psb" case shows that version 2 is
    // not left to the other class. The "short" case has a correct beginning but ends after the
    // version and is still refused.
    const struct {
        const char* name;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"psd", header(1, 3, 1, 1, 8, 3), true},
        {"psb", header(2, 3, 1, 1, 8, 3), true},
        {"version 3", header(3, 3, 1, 1, 8, 3), false},
        {"reserved byte", QByteArray("8BPS\0\1\0\0\0\1\0\0", 12) + QByteArray(14, '\0'), false},
        {"short", QByteArray("8BPS\0\1", 6), false},
        {"other", QByteArray("\x89PNG\r\n\x1a\n....", 12), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        // A new object for each case, so the error kind checked below cannot be left over from an
        // earlier one.
        const FileFormatPSD psd;
        EXPECT_EQ(c.accepted, psd.CanLoadFile(&buffer));
        if (!c.accepted) {
            EXPECT_EQ(ErrorKind::BadFileFormat, psd.LastErrorKind());
        }
    }
}

TEST(PsdFormat, ImageInformationComesFromTheHeader)
{
    using namespace PsdBytes;
    // `model` is the expected colorModel for the header's mode. Modes 1 and 8 both give 1, so a
    // duotone file is reported like a greyscale one.
    const struct {
        unsigned version, channels, depth, mode;
        int model;
    } cases[] = {{1, 3, 8, 3, 2}, {1, 4, 16, 4, 3}, {2, 1, 32, 1, 1}, {1, 3, 8, 9, 4}, {1, 2, 8, 8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The height comes before the width, so 30, 40 is an image 40 wide and 30 high. Zeros
        // follow in place of real sections and there are no pixels, so the information cannot
        // depend on image data.
        QByteArray bytes = header(c.version, c.channels, 30, 40, c.depth, c.mode) + QByteArray(12, '\0');
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        ASSERT_TRUE(FileFormatPSD().GetImageInfo(&buffer, info));
        EXPECT_EQ(40, info.width);
        EXPECT_EQ(30, info.height);
        EXPECT_EQ(int(c.depth), info.bitsPerSample);
        EXPECT_EQ(int(c.channels), info.samplesPerPixel);
        EXPECT_EQ(c.model, info.colorModel);
    }
}
