// Fujifilm RAF files of the five sensor rafLayouts, written by the tests'
// generator (RafWriter.h): the sensor data read back as written, and
// equal to what dcraw and LibRaw decode from the same files; the header,
// the Fuji directory and the raw blocks checked against the file.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/raf/RafFileStruct.h"
#include "document/fileformat/formats/tests/RafWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include "datastorage/DataChannel.h"

#include <QBuffer>
#include <QFile>

#include <functional>
#include <memory>
#include <random>

using namespace FormatTests;
using RafTesting::Layout;
using RafTesting::RafOptions;
using RafTesting::RafWriter;

namespace {

const char* const kRafDcraw = "/usr/bin/dcraw";                   // dcraw
const char* const kRafUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin
const char* const kRafRawIdentify = "/usr/bin/raw-identify";       // libraw-bin

// Samples of one frame: rawHeight rows of rawWidth values below 2^bits,
// with structure along both axes and noise, so that a misplaced row or
// column shows.
std::vector<std::uint16_t> rafFrameSamples(const RafOptions& o, unsigned seed, unsigned bits)
{
    std::mt19937 rng(seed);
    const unsigned mask = (1u << bits) - 1;
    std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
    for (unsigned y = 0; y < o.rawHeight; ++y)
        for (unsigned x = 0; x < o.rawWidth; ++x)
            s[std::size_t(y) * o.rawWidth + x] =
                std::uint16_t((x * 37 + y * 101 + (rng() & 0xFF) + seed * 7) & mask);
    return s;
}

unsigned rafSampleBits(const RafOptions& o)
{
    return o.packed ? 12 : 14;
}

std::vector<std::vector<std::uint16_t>> rafFramesFor(const RafOptions& o, unsigned seed)
{
    std::vector<std::vector<std::uint16_t>> frames{rafFrameSamples(o, seed, rafSampleBits(o))};
    if (o.layout == Layout::Exr)
        frames.push_back(rafFrameSamples(o, seed + 1000, rafSampleBits(o)));
    return frames;
}

// The X-Trans pattern of the 36-byte record (codes 0 red, 1 green, 2 blue;
// the record stores the pattern's last cell first).
QByteArray rafXtransRecord()
{
    static const char pattern[37] = "\1\1\0\1\1\2"
                                    "\1\1\2\1\1\0"
                                    "\2\0\1\0\2\1"
                                    "\1\1\2\1\1\0"
                                    "\1\1\0\1\1\2"
                                    "\0\2\1\2\0\1";
    QByteArray record(36, '\0');
    for (int i = 0; i < 36; ++i)
        record[35 - i] = pattern[i];
    return record;
}

struct RafLayoutCase {
    const char* name;
    RafOptions o;
};

std::vector<RafLayoutCase> rafLayouts()
{
    std::vector<RafLayoutCase> cases;
    auto add = [&](const char* name, const std::function<void(RafOptions&)>& set) {
        RafOptions o;
        set(o);
        cases.push_back({name, o});
    };
    add("Bayer 16-bit", [](RafOptions& o) { o.model = "FinePix S5200"; });
    add("Bayer packed 12-bit, most significant bits first", [](RafOptions& o) {
        o.model = "FinePix S5200"; o.packed = true; o.packedMsbFirst = true; });
    add("Bayer packed 12-bit, least significant bits first", [](RafOptions& o) {
        o.model = "FinePix S5200"; o.packed = true; o.packedMsbFirst = false; });
    add("Bayer bare big-endian samples", [](RafOptions& o) {
        o.model = "FinePix S5200"; o.tiffBlock = false; o.exifBigEndian = true; });
    add("six by six", [](RafOptions& o) {
        o.layout = Layout::SixBySix; o.model = "X-Pro1"; o.cfa36 = rafXtransRecord();
        o.rawWidth = 72; o.rawHeight = 52; o.imageHeight = 48; o.imageWidth = 64; });
    add("diagonal, row pairs", [](RafOptions& o) {
        o.layout = Layout::DiagonalPairs; o.model = "FinePix S5000";
        o.rawWidth = 48; o.rawHeight = 64; o.imageHeight = 28; o.imageWidth = 80; });
    add("diagonal, row pairs of two-word sums", [](RafOptions& o) {
        o.layout = Layout::DiagonalPairs; o.model = "FinePix S5000"; o.twoWordSums = true;
        o.rawWidth = 48; o.rawHeight = 64; o.imageHeight = 28; o.imageWidth = 80; });
    add("diagonal, single rows", [](RafOptions& o) {
        o.layout = Layout::DiagonalSingle; o.model = "FinePix S9000";
        o.rawWidth = 64; o.rawHeight = 48; o.imageHeight = 40; o.imageWidth = 56; });
    add("EXR, two frames of bare samples", [](RafOptions& o) {
        o.layout = Layout::Exr; o.model = "FinePix S200EXR"; o.tiffBlock = false; o.exifBigEndian = true;
        o.rawWidth = 64; o.rawHeight = 48; o.imageHeight = 40; o.imageWidth = 56; });
    add("EXR, two frames", [](RafOptions& o) {
        o.layout = Layout::Exr; o.model = "FinePix S200EXR";
        o.rawWidth = 64; o.rawHeight = 48; o.imageHeight = 40; o.imageWidth = 56; });
    return cases;
}

QString writeRafFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// The structure opened on a file's bytes, with its sensor plane read.
struct RafOpened {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<RafFileStruct> raf;
    PContainerNode root;
    PixelPlane plane;
    bool metadata = false;

    explicit RafOpened(const QByteArray& b, bool read = true) : bytes(b)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        raf.reset(new RafFileStruct(&buffer));
        raf->ReadHeader();
        metadata = raf->ReadMetaData(root);
        if (metadata && read) {
            raf->SetCodec();
            raf->ReadSensorPlane(plane, nullptr);
        }
    }
    // The sample of pixel (x, y) (its filter colour's channel; the other
    // two are 0) and that colour.
    std::vector<std::uint16_t> rgb;
    void fetch()
    {
        const std::vector<std::uint8_t> bytes8 =
            samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
        rgb.resize(bytes8.size() / 2);
        std::memcpy(rgb.data(), bytes8.data(), bytes8.size());
    }
    std::uint16_t at(int x, int y, int* colour = nullptr) const
    {
        const std::size_t i = (std::size_t(y) * plane.width() + x) * 3;
        int c = -1, n = 0;
        std::uint16_t v = 0;
        for (int k = 0; k < 3; ++k)
            if (rgb[i + k] != 0) {
                c = k;
                v = rgb[i + k];
                ++n;
            }
        if (colour)
            *colour = n > 1 ? -2 : c;
        return v;
    }
};

// The raw position (frame, row, column) that plane pixel (x, y) comes
// from, by the layout's rule.
struct RafRawPos {
    unsigned frame, row, col;
};

RafRawPos rafRawPosition(const RafFileStruct& raf, Layout layout, unsigned x, unsigned y)
{
    switch (layout) {
    case Layout::DiagonalPairs:
        return {0, raf.TopMargin + 2 * y + (x & 1), raf.LeftMargin + x / 2};
    case Layout::Exr:
        // The first frame fills the odd columns, the second the even ones.
        return {(x & 1) ? 0u : 1u, raf.TopMargin + y, raf.LeftMargin + x / 2};
    default:
        return {0, raf.TopMargin + y, raf.LeftMargin + x};
    }
}

} // namespace

TEST(RafReader, EveryLayoutReadsBackAsWritten)
{
    int seed = 0;
    for (const RafLayoutCase& c : rafLayouts()) {
        SCOPED_TRACE(c.name);
        const auto frames = rafFramesFor(c.o, unsigned(++seed));
        RafOpened f(RafWriter::write(frames, c.o));
        ASSERT_TRUE(f.metadata) << c.name;
        f.fetch();
        const RafFileStruct& raf = *f.raf;
        int zeros = 0;
        for (int y = 0; y < f.plane.height(); ++y)
            for (int x = 0; x < f.plane.width(); ++x) {
                const RafRawPos p = rafRawPosition(raf, c.o.layout, unsigned(x), unsigned(y));
                const std::uint16_t expected = frames[p.frame][std::size_t(p.row) * c.o.rawWidth + p.col];
                int colour = 0;
                ASSERT_EQ(f.at(x, y, &colour), expected) << c.name << " at " << x << "," << y;
                ASSERT_NE(colour, -2) << c.name << " two colours at " << x << "," << y;
                zeros += expected == 0;
            }
        EXPECT_LT(zeros, f.plane.width() * f.plane.height() / 100) << c.name;
    }
}

// With RAF_WRITE_FILES=<folder> the generated files of every layout are
// written there (for looking at them with the outside tools by hand).
TEST(RafReader, WritesTheLayoutsWhenAsked)
{
    const QByteArray dir = qgetenv("RAF_WRITE_FILES");
    if (dir.isEmpty())
        return;
    int seed = 0;
    for (const RafLayoutCase& c : rafLayouts()) {
        ++seed;
        writeRafFile(QString::fromLocal8Bit(dir), QString("layout%1.raf").arg(seed),
                  RafWriter::write(rafFramesFor(c.o, unsigned(seed)), c.o));
    }
}

namespace {

std::vector<std::uint16_t> rafPgmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

// dcraw's picture of the sensor data: the image area, no black taken off,
// no turn, the diagonal rafLayouts left on their 45-degree grid (-j).
Pnm rafDcrawRaw(const QString& path, int shot = -1)
{
    QStringList args{"-D", "-4", "-t", "0", "-j", "-c"};
    if (shot >= 0)
        args << "-s" << QString::number(shot);
    bool ok = false;
    Pnm p = parsePnm(runTool(kRafDcraw, args << path, &ok));
    EXPECT_TRUE(ok);
    return p;
}

// Where dcraw puts the sample of our plane's pixel (x, y) of a diagonal
// layout: dcraw lays the staggered sites on a grid turned by 45 degrees.
bool rafDcrawDiagonal(const RafFileStruct& raf, unsigned x, unsigned y, int& r, int& c)
{
    const int fujiWidth = int(raf.Width / 2);
    if (raf.RowPairs) {
        const int row = int(2 * y + (x & 1)), col = int(x / 2);
        r = fujiWidth - 1 - col + (row >> 1);
        c = col + ((row + 1) >> 1);
    } else {
        const int row = int(y), col = int(x);
        r = fujiWidth - 1 + row - (col >> 1);
        c = row + ((col + 1) >> 1);
    }
    return r >= 0 && c >= 0;
}

} // namespace

TEST(RafReader, SensorDataEqualsDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kRafDcraw, kRafUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    int seed = 100;
    for (const RafLayoutCase& c : rafLayouts()) {
        SCOPED_TRACE(c.name);
        if (c.o.twoWordSums)
            continue; // a form neither reference reads
        const auto frames = rafFramesFor(c.o, unsigned(++seed));
        const QByteArray bytes = RafWriter::write(frames, c.o);
        const QString path = writeRafFile(dir->path(), QString("ref%1.raf").arg(seed), bytes);
        RafOpened f(bytes);
        ASSERT_TRUE(f.metadata);
        f.fetch();
        const RafFileStruct& raf = *f.raf;
        const int w = f.plane.width(), h = f.plane.height();

        // dcraw, by layout.
        int compared = 0;
        if (c.o.layout == Layout::Exr) {
            // The first frame (dcraw's first shot) fills the odd columns,
            // the second the even ones. Both references read a second
            // frame of bare samples; of a second TIFF-structured block
            // dcraw takes the block's start for its samples and LibRaw
            // refuses it, so there the even columns are checked against
            // the generator only (EveryLayoutReadsBackAsWritten).
            const bool second = !c.o.tiffBlock;
            const Pnm first = rafDcrawRaw(path, 0);
            const std::vector<std::uint16_t> a = rafPgmSamples(first);
            ASSERT_EQ(first.width * 2, w);
            ASSERT_EQ(first.height, h);
            std::vector<std::uint16_t> b;
            if (second) {
                const Pnm other = rafDcrawRaw(path, 1);
                ASSERT_EQ(other.width * 2, w);
                ASSERT_EQ(other.height, h);
                b = rafPgmSamples(other);
            }
            for (int y = 0; y < h; ++y)
                for (int x = second ? 0 : 1; x < w; x += second ? 1 : 2) {
                    const std::vector<std::uint16_t>& ref = (x & 1) ? a : b;
                    ASSERT_EQ(f.at(x, y), ref[std::size_t(y) * first.width + x / 2]) << x << "," << y;
                    ++compared;
                }
        } else if (c.o.layout == Layout::DiagonalPairs || c.o.layout == Layout::DiagonalSingle) {
            const Pnm d = rafDcrawRaw(path);
            const std::vector<std::uint16_t> ref = rafPgmSamples(d);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int r = 0, col = 0;
                    if (!rafDcrawDiagonal(raf, unsigned(x), unsigned(y), r, col) || r >= d.height || col >= d.width)
                        continue;
                    ASSERT_EQ(f.at(x, y), ref[std::size_t(r) * d.width + col]) << x << "," << y;
                    ++compared;
                }
            // dcraw's turned grid holds all but the sites of its cut corners.
            EXPECT_GT(compared, w * h * 9 / 10);
        } else {
            const Pnm d = rafDcrawRaw(path);
            const std::vector<std::uint16_t> ref = rafPgmSamples(d);
            ASSERT_EQ(d.width, w);
            ASSERT_EQ(d.height, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    ASSERT_EQ(f.at(x, y), ref[std::size_t(y) * w + x]) << x << "," << y;
                    ++compared;
                }
        }
        EXPECT_GT(compared, 0);

        // LibRaw: the whole stored frame, margins included.
        const std::size_t framesRead = (c.o.layout == Layout::Exr && !c.o.tiffBlock) ? 2 : 1;
        for (std::size_t frame = 0; frame < framesRead; ++frame) {
            bool ok = false;
            QStringList args;
            if (frame > 0)
                args << "-s" << QString::number(frame);
            runTool(kRafUnprocessedRaw, args << path, &ok, dir->path());
            ASSERT_TRUE(ok);
            QFile out(frame > 0 ? path + "-" + QString::number(frame) + ".pgm" : path + ".pgm");
            ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << out.fileName().toStdString();
            const Pnm l = parsePnm(out.readAll());
            ASSERT_EQ(l.width, int(c.o.rawWidth));
            ASSERT_EQ(l.height, int(c.o.rawHeight));
            const std::vector<std::uint16_t> whole = rafPgmSamples(l);
            ASSERT_EQ(whole.size(), frames[frame].size());
            for (std::size_t i = 0; i < whole.size(); ++i)
                ASSERT_EQ(whole[i], frames[frame][i]) << "LibRaw frame " << frame << " sample " << i;
            out.remove();
        }
    }
}

namespace {

// Sets the count of the entry of `tag` to 0 (its field kept) in the FujiIFD
// of the raw block whose offset the header holds at `pointer` (a TIFF
// structure whose offsets count from its own start). Returns the entries
// changed.
// With `pastEnd`, the entry's values are moved past the end of the file
// instead (two of them, at an offset beyond it).
int rafZeroTagCount(QByteArray& file, int pointer, int tag, bool pastEnd = false)
{
    auto be32 = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | std::uint8_t(file[at + i]);
        return v;
    };
    auto le = [&](std::uint32_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | std::uint8_t(file[int(at) + i]);
        return v;
    };
    const std::uint32_t block = be32(pointer);
    EXPECT_EQ(file.mid(int(block), 4), QByteArray("II*\0", 4));
    int changed = 0;
    auto each = [&](std::uint32_t ifd, const std::function<void(std::uint32_t)>& f) {
        const std::uint32_t n = le(block + ifd, 2);
        for (std::uint32_t i = 0; i < n; ++i)
            f(block + ifd + 2 + 12 * i);
    };
    each(le(block + 4, 4), [&](std::uint32_t e) {
        if (le(e, 2) != 0xF000)
            return;
        each(le(e + 8, 4), [&](std::uint32_t f) {
            if (int(le(f, 2)) == tag) {
                for (int k = 0; k < 4; ++k)
                    file[int(f) + 4 + k] = pastEnd ? char(k == 0 ? 2 : 0) : '\0';
                if (pastEnd)
                    for (int k = 0; k < 4; ++k)
                        file[int(f) + 8 + k] = char(k == 3 ? 0x7F : 0xF0);
                ++changed;
            }
        });
    });
    return changed;
}

} // namespace

// The raw blocks' tags stored with no values (a count of 0, its field
// kept) are refused with the tag's name; the files as made develop.
TEST(RafReader, TagsOfNoValuesAreRefused)
{
    RafOptions packed;
    packed.packed = true;
    packed.blackLevel = {512};
    packed.fujiWhiteBalance = {302, 604, 453};
    RafOptions exr;
    exr.layout = Layout::Exr;
    exr.model = "FinePix S200EXR";
    auto load = [](const QByteArray& file) {
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        FileFormatRaf format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ? QString() : format.ErrorText();
    };
    const QByteArray soundPacked = RafWriter::write(rafFramesFor(packed, 3), packed);
    const QByteArray soundExr = RafWriter::write(rafFramesFor(exr, 4), exr);
    ASSERT_EQ(load(soundPacked).toStdString(), "");
    ASSERT_EQ(load(soundExr).toStdString(), "");
    const struct {
        const QByteArray* file;
        int pointer; // the header's offset of the raw block
        int tag;
        const char* name;
    } cases[] = {
        {&soundPacked, 100, 0xF001, "ImageWidth"},   {&soundPacked, 100, 0xF002, "ImageHeight"},
        {&soundPacked, 100, 0xF003, "BitsPerSample"}, {&soundPacked, 100, 0xF006, "Packed"},
        {&soundPacked, 100, 0xF007, "ImageOffset"},  {&soundPacked, 100, 0xF00A, "BlackLevel"},
        {&soundPacked, 100, 0xF00E, "WhiteBalance"}, {&soundExr, 128, 0xF007, "ImageOffset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = *c.file;
        ASSERT_EQ(rafZeroTagCount(file, c.pointer, c.tag), 1);
        EXPECT_EQ(load(file).toStdString(),
                  QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)).toStdString());
        // Values past the end of the file: refused with the tag's name.
        QByteArray cut = *c.file;
        ASSERT_EQ(rafZeroTagCount(cut, c.pointer, c.tag, true), 1);
        EXPECT_EQ(load(cut).toStdString(),
                  QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                      .arg(QLatin1String(c.name))
                      .toStdString());
    }
    // A record of the Fuji directory whose bytes run past the end of the
    // file (the white balance, its last, of a size of 65535): refused with
    // its name, where the reader used to fail on a read past the end.
    QByteArray cut = soundPacked;
    auto be32 = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | std::uint8_t(cut[at + i]);
        return v;
    };
    const int wb = cut.indexOf(QByteArray("\x2F\xF0\x00", 3), int(be32(92)));
    ASSERT_GT(wb, 0);
    ASSERT_LT(std::int64_t(cut.size()), std::int64_t(wb) + 4 + 65535);
    cut[wb + 2] = '\xFF';
    cut[wb + 3] = '\xFF';
    EXPECT_EQ(load(cut).toStdString(),
              "Damaged file! The values of the tag WB_GRGBLevels lie past the end of the file.");
}
