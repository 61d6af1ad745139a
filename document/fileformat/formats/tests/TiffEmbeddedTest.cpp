// Embedded images of TIFF files: EXIF JPEG thumbnails in IFD1, reduced-
// resolution directories and the orientation each is turned by (IFD0's tag,
// a maker note's camera orientation, the directory's own tag), and
// transparency masks. The files are made by tests/data/make-tiff-embedded.py;
// JPEG thumbnails are compared with djpeg's decoding of the stream exiftool
// extracts, masks with python3-tifffile's decoding. A missing tool fails
// the test (scripts/install-deps.sh installs them all).

#include "Tools.h"

#include "datastorage/DataChannel.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <tiffio.h>

#include <memory>
#include <ostream>
#include <vector>

namespace FormatTests {
namespace {

using DataStorage::DataChannel;

const char* const kEmbeddedPython = "/usr/bin/python3";
const char* const kEmbeddedCjpeg = "/usr/bin/cjpeg";

// The files of make-tiff-embedded.py, made once per test program.
const QString& embeddedDir()
{
    static QTemporaryDir holder(QStringLiteral(CORVANTA_FORMATS_WORK "/tiff-embedded-XXXXXX"));
    static const QString dir = [] {
        bool ok = false;
        runTool(kEmbeddedPython, {QStringLiteral(CORVANTA_TEST_DATA "/make-tiff-embedded.py"), holder.path()}, &ok);
        return ok ? holder.path() : QString();
    }();
    return dir;
}

#define NEED_FIXTURES()                                                                                          \
    do {                                                                                                         \
        if (!toolsPresent({kEmbeddedPython, kEmbeddedCjpeg}))                                                                    \
            return;                                                                                              \
        ASSERT_FALSE(embeddedDir().isEmpty()) << "make-tiff-embedded.py failed";                                 \
    } while (0)

// An 8-bit RGB picture, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// The script's four flat quadrants: red, green / blue, yellow.
Picture quadrants(int w, int h)
{
    static const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    Picture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* c = colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
            p.rgb.insert(p.rgb.end(), c, c + 3);
        }
    return p;
}

// The stored picture as shown under the TIFF/EXIF orientation `o`
// (2 mirror, 3 half turn, 4 flip, 5 transpose, 6 quarter turn clockwise,
// 7 transverse, 8 quarter turn anticlockwise; others as stored).
Picture turned(const Picture& s, unsigned o)
{
    const bool swap = o >= 5 && o <= 8;
    Picture d{swap ? s.height : s.width, swap ? s.width : s.height, {}};
    const int W = s.width, H = s.height;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            int sx = x, sy = y;
            switch (o) {
            case 2: sx = W - 1 - x; break;
            case 3: sx = W - 1 - x; sy = H - 1 - y; break;
            case 4: sy = H - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = H - 1 - x; break;
            case 7: sx = W - 1 - y; sy = H - 1 - x; break;
            case 8: sx = W - 1 - y; sy = x; break;
            default: break;
            }
            const auto* c = s.at(sx, sy);
            d.rgb.insert(d.rgb.end(), c, c + 3);
        }
    return d;
}

Picture fromPlane(const PixelPlane& plane)
{
    Picture p{plane.width(), plane.height(), {}};
    p.rgb = samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
    return p;
}

// djpeg's decoding of a JPEG file.
Picture djpeg(const QString& path)
{
    bool ok = false;
    const Pnm pnm = parsePnm(runTool(kDjpeg, {"-ppm", path}, &ok));
    Picture p{pnm.width, pnm.height, {}};
    if (ok && pnm.channels == 3)
        p.rgb.assign(pnm.data.begin(), pnm.data.end());
    return p;
}

::testing::AssertionResult samePicture(const Picture& got, const Picture& want)
{
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height << ", want " << want.width
                                             << "x" << want.height;
    if (got.rgb.size() != want.rgb.size())
        return ::testing::AssertionFailure() << "sample count " << got.rgb.size() << " != " << want.rgb.size();
    for (std::size_t i = 0; i < got.rgb.size(); ++i)
        if (got.rgb[i] != want.rgb[i]) {
            const std::size_t pixel = i / 3;
            return ::testing::AssertionFailure() << "pixel (" << pixel % std::size_t(got.width) << ", "
                                                 << pixel / std::size_t(got.width) << ") sample " << i % 3 << ": "
                                                 << int(got.rgb[i]) << " != " << int(want.rgb[i]);
        }
    return ::testing::AssertionSuccess();
}

QString fixture(const char* name)
{
    return embeddedDir() + QLatin1Char('/') + QLatin1String(name);
}

// ---------------------------------------------------------------- thumbnails

TEST(TiffExifThumbnail, JpegInIfd1IsListedAndDecodedAsExiftoolExtractsIt)
{
    NEED_FIXTURES();
    if (!toolsPresent({kExiftool, kDjpeg}))
        return;
    const QString path = fixture("exif-thumb.tif");
    FileFormatTiff format;
    QFile file(path);
    const auto sizes = format.GetThumbnailSizes(&file);
    EXPECT_EQ(sizes, (std::list<Detail::SizeT<int>>{{320, 240}, {160, 120}})) << format.ErrorText().toStdString();

    // The stream exiftool finds as IFD1's thumbnail, decoded by djpeg and
    // turned by IFD0's orientation 6.
    QScopedPointer<QTemporaryDir> dir(workDir());
    bool ok = false;
    const QByteArray stream = runTool(kExiftool, {"-b", "-ThumbnailImage", path}, &ok);
    ASSERT_TRUE(ok && stream.startsWith("\xFF\xD8")) << "exiftool found no thumbnail";
    const QString jpg = dir->filePath("thumb.jpg");
    {
        QFile out(jpg);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(stream);
    }
    const Picture want = turned(djpeg(jpg), 6);
    ASSERT_EQ(want.width, 120);

    // At a size the thumbnail reaches, the thumbnail; the format's entry
    // fits the picture into the size without scaling it here.
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&file, image, 160, nullptr)) << format.ErrorText().toStdString();
    ASSERT_EQ(image.size(), QSize(120, 160));
    image = image.convertToFormat(QImage::Format_RGB888);
    Picture got{120, 160, {}};
    for (int y = 0; y < 160; ++y)
        got.rgb.insert(got.rgb.end(), image.constScanLine(y), image.constScanLine(y) + 120 * 3);
    EXPECT_TRUE(samePicture(got, want));

    // Beyond it, the main image, turned by its own tag.
    ASSERT_TRUE(format.LoadThumbnail(&file, image, 300, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(image.size(), QSize(225, 300));
}

// The main image as a thumbnail is turned by its orientation taken at its
// whole value: a LONG 65542 is no orientation (as 9 is none) where its low
// 16 bits (6) would turn it; the SHORT and the LONG 6 turn it. libtiff's 8
// x 4 file, its entry edited; exiftool reads the same values.
TEST(TiffThumbnailOrientationValue, AnOrientationBeyondSixteenBitsIsNone)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath("turned.tif");
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_RIGHTTOP);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
    unsigned char row[24] = {};
    for (quint32 y = 0; y < 4; ++y)
        TIFFWriteScanline(tif, row, y, 0);
    TIFFClose(tif);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();
    const bool big = written.startsWith("MM");
    auto get = [&](const QByteArray& b, int at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t x = static_cast<unsigned char>(b[at + i]);
            v |= big ? x << (8 * (n - 1 - i)) : x << (8 * i);
        }
        return v;
    };
    auto put = [&](QByteArray& b, int at, int n, std::uint32_t v) {
        for (int i = 0; i < n; ++i)
            b[at + i] = char(big ? v >> (8 * (n - 1 - i)) : v >> (8 * i));
    };
    const int ifd = int(get(written, 4, 4));
    int entry = -1;
    for (int i = 0; i < int(get(written, ifd, 2)); ++i)
        if (get(written, ifd + 2 + 12 * i, 2) == 274)
            entry = ifd + 2 + 12 * i;
    ASSERT_GT(entry, 0);
    const struct {
        long long stored; // -1: the SHORT as written
        QSize size;
    } cases[] = {{-1, QSize(4, 8)}, {6, QSize(4, 8)}, {65535, QSize(8, 4)}, {65542, QSize(8, 4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QByteArray bytes = written;
        if (c.stored >= 0) {
            put(bytes, entry + 2, 2, 4); // LONG
            put(bytes, entry + 4, 4, 1);
            put(bytes, entry + 8, 4, std::uint32_t(c.stored));
        }
        const QString edited = dir->filePath("edited.tif");
        QFile out(edited);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        EXPECT_EQ(runTool(kExiftool, {"-n", "-s3", "-IFD0:Orientation", edited}).trimmed(),
                  QByteArray::number(c.stored < 0 ? 6 : c.stored));
        FileFormatTiff format;
        QBuffer buffer(&bytes);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 300, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(image.width() > image.height(), c.size.width() > c.size.height())
            << image.width() << " x " << image.height();
    }
}

struct OrientationCase {
    const char* file;
    unsigned minSize;
    int cameraOrientation; // the maker note's CameraOrientation; -1: no maker note
    unsigned want;         // the orientation the decoded image must show
    const char* jpeg;      // the embedded JPEG it comes from; null: a directory of quadrants
    int width, height;     // the decoded image as stored
};

void PrintTo(const OrientationCase& c, std::ostream* os)
{
    *os << c.file << " min " << c.minSize << " camera " << c.cameraOrientation << " -> " << c.want << " from "
        << (c.jpeg ? c.jpeg : "a directory");
}

class TiffThumbnailOrientation : public ::testing::TestWithParam<OrientationCase> {};

// TiffFileStruct::LoadThumbnail as the TIFF format and the camera-RAW
// structures call it: the maker note is the tree's container, which a
// camera structure's reader fills.
TEST_P(TiffThumbnailOrientation, ChosenImageIsTurnedByTheRightTag)
{
    NEED_FIXTURES();
    const OrientationCase& c = GetParam();
    if (c.jpeg && !toolsPresent({kDjpeg}))
        return;
    QFile file(fixture(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TiffFileStruct tiff(&file);
    PContainerNode tree;
    ASSERT_TRUE(tiff.ReadMetaData(tree));
    if (c.cameraOrientation >= 0) {
        PContainerNode camera("CameraInfo");
        camera.AddNode(PDataNode("CameraOrientation", QVariant(unsigned(c.cameraOrientation))));
        PContainerNode note("MakerNote");
        note.AddNode(camera);
        tree.GetSubContainer("TMP").AddNode(note);
        ASSERT_FALSE(tree.FindContainer("/TMP/MakerNote/CameraInfo").IsEmpty());
    }
    PixelPlane plane;
    ASSERT_TRUE(tiff.LoadThumbnail(tree, plane, 3, c.minSize, nullptr));
    const Picture stored = c.jpeg ? djpeg(fixture(c.jpeg)) : quadrants(c.width, c.height);
    ASSERT_EQ(stored.width, c.width);
    ASSERT_EQ(stored.height, c.height);
    EXPECT_TRUE(samePicture(fromPlane(plane), turned(stored, c.want)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiffThumbnailOrientation,
    ::testing::Values(
        // the EXIF thumbnail (no size tags, no orientation of its own)
        OrientationCase{"exif-thumb.tif", 128, -1, 6, "exif-thumb.jpg", 160, 120},
        OrientationCase{"exif-thumb.tif", 160, -1, 6, "exif-thumb.jpg", 160, 120},
        OrientationCase{"exif-thumb.tif", 128, 0, 1, "exif-thumb.jpg", 160, 120},
        OrientationCase{"exif-thumb.tif", 128, 1, 6, "exif-thumb.jpg", 160, 120},
        OrientationCase{"exif-thumb.tif", 128, 2, 8, "exif-thumb.jpg", 160, 120},
        OrientationCase{"exif-thumb.tif", 128, 7, 6, "exif-thumb.jpg", 160, 120},
        // too small: the main image with its own orientation
        OrientationCase{"exif-thumb.tif", 161, -1, 6, nullptr, 320, 240},
        OrientationCase{"exif-thumb.tif", 161, 2, 6, nullptr, 320, 240},
        // size tags and both JPEG entries: decoded as the JPEG, turned by
        // its own tag whatever IFD0 and the maker note say
        OrientationCase{"exif-thumb-sized.tif", 128, -1, 3, "exif-thumb-sized.jpg", 160, 120},
        OrientationCase{"exif-thumb-sized.tif", 128, 2, 3, "exif-thumb-sized.jpg", 160, 120},
        // a thumbnail past the end of the file is not listed
        OrientationCase{"exif-thumb-lost.tif", 128, -1, 1, nullptr, 320, 240},
        // a reduced-resolution directory: IFD0's orientation, the maker
        // note's over it, the directory's own over both
        OrientationCase{"reduced.tif", 64, -1, 6, nullptr, 80, 60},
        OrientationCase{"reduced.tif", 64, 2, 8, nullptr, 80, 60},
        OrientationCase{"reduced.tif", 64, 0, 1, nullptr, 80, 60},
        OrientationCase{"reduced-own.tif", 64, -1, 3, nullptr, 80, 60},
        OrientationCase{"reduced-own.tif", 64, 2, 3, nullptr, 80, 60},
        OrientationCase{"reduced.tif", 81, -1, 6, nullptr, 320, 240}));

TEST(TiffExifThumbnail, ListsWhatEachFileHolds)
{
    NEED_FIXTURES();
    struct {
        const char* file;
        std::list<Detail::SizeT<int>> sizes;
    } cases[] = {
        {"exif-thumb-sized.tif", {{320, 240}, {160, 120}}},
        {"exif-thumb-lost.tif", {{320, 240}}},
        {"reduced.tif", {{320, 240}, {80, 60}}},
        // masks are neither reduced nor full-resolution images
        {"mask.tif", {{320, 240}}},
    };
    for (const auto& c : cases) {
        FileFormatTiff format;
        QFile file(fixture(c.file));
        EXPECT_EQ(format.GetThumbnailSizes(&file), c.sizes) << c.file;
    }
}

// ---------------------------------------------------------------- masks

// python3-tifffile's decoding of the 1-bit directory `page`, as 0 and 255.
QByteArray tifffileMask(const QString& path, int page)
{
    bool ok = false;
    const QByteArray out =
        runTool(kEmbeddedPython, {"-c",
                          "import sys, tifffile\n"
                          "a = tifffile.TiffFile(sys.argv[1]).pages[int(sys.argv[2])].asarray()\n"
                          "sys.stdout.buffer.write((a.astype('uint8') * 255).tobytes())\n",
                          path, QString::number(page)},
                &ok);
    return ok ? out : QByteArray();
}

QByteArray channelBytes(const DataChannel& channel)
{
    QByteArray out(channel.width() * channel.height(), '\0');
    DataStorage::getData(channel, IRect(0, 0, channel.width(), channel.height()), out.data(),
                         unsigned(channel.width()));
    return out;
}

// One failure when python3-tifffile cannot be imported.
bool pythonHasTifffile()
{
    QProcess p;
    p.start(kEmbeddedPython, {"-c", "import tifffile"});
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << "python3-tifffile is missing: run scripts/install-deps.sh";
    return ok;
}

TEST(TiffMask, MaskDirectoryOfTheChannelsSizeIsRead)
{
    NEED_FIXTURES();
    if (!pythonHasTifffile())
        return;
    const QString path = fixture("mask.tif");
    struct {
        int width, height;
        int page; // tifffile's page of the mask expected; -1: none
    } cases[] = {
        {320, 240, 3}, // the RGB directory marked as a mask (page 1) is passed over
        {160, 120, 2},
        {100, 80, -1},
        {240, 320, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        FileFormatTiff format;
        QFile file(path);
        SharedPtr<DataChannel> mask(new DataChannel(ISize(c.width, c.height), DataStorage::ChannelType_u8));
        const SharedPtr<DataChannel> before = mask;
        const bool loaded = format.LoadMask(&file, mask);
        EXPECT_EQ(loaded, c.page >= 0);
        if (!loaded)
            continue;
        ASSERT_EQ(mask->width(), c.width);
        ASSERT_EQ(mask->height(), c.height);
        const QByteArray want = tifffileMask(path, c.page);
        ASSERT_EQ(want.size(), c.width * c.height);
        EXPECT_EQ(channelBytes(*mask), want);
        // copy on write: the channel the caller shared is left alone
        EXPECT_EQ(channelBytes(*before), QByteArray(c.width * c.height, '\0'));
    }
}

TEST(TiffMask, LoadedDocumentCarriesTheMask)
{
    NEED_FIXTURES();
    if (!pythonHasTifffile())
        return;
    struct {
        const char* file;
        int page;
    } cases[] = {{"mask.tif", 3}, {"exif-thumb-lost.tif", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FileFormatTiff format;
        QFile file(fixture(c.file));
        snapshots_t snapshots;
        ASSERT_TRUE(format.LoadData(&file, snapshots, nullptr)) << format.ErrorText().toStdString();
        const auto& children = snapshots.CurrentState()->Root()->Children();
        ASSERT_EQ(children.size(), 1u);
        const auto layer = dynamic_pointer_cast<RasterLayer>(children[0]);
        ASSERT_TRUE(layer);
        EXPECT_TRUE(samePicture(fromPlane(*layer->Plane()), quadrants(320, 240)));
        if (c.page < 0) {
            EXPECT_FALSE(layer->Mask());
            continue;
        }
        ASSERT_TRUE(layer->Mask());
        EXPECT_EQ(channelBytes(*layer->Mask()), tifffileMask(fixture(c.file), c.page));
    }
}

// ---------------------------------------------------------------- device reads

// A read-only buffer that counts the reads that reach it.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 size) override
    {
        ++reads;
        return QBuffer::readData(data, size);
    }
};

// A 2.8 KB file (found by fuzz_tiff, where it ran past the time limit) of
// 37 x 63255 pixels in separate planes of 4-row strips: 47,442 strips, whose
// offsets, taken from a list too short for them, point again and again at
// the same bytes. Reading it must not cost a device read per strip.
TEST(TiffDeviceReads, TinyStripsAreServedFromTheReadWindow)
{
    QFile source(QStringLiteral(CORVANTA_TEST_DATA "/crash-tiff-slow-tiny-strips.tif"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    CountingBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    FileFormatTiff format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    if (loaded) {
        EXPECT_EQ(plane.width(), 37);
        EXPECT_EQ(plane.height(), 63255);
    }
    EXPECT_LT(buffer.reads, 1000) << (loaded ? "loaded" : format.ErrorText().toStdString());
}

} // namespace
} // namespace FormatTests
