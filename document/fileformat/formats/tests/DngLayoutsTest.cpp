// DNG files of staggered sites (CFALayout 2, a 4 x 4 pattern) and of
// six-by-six patterns (X-Trans), made from a photograph: the six-by-six
// sensor data sample for sample against dcraw and LibRaw and its
// development beside dcraw's; the staggered sensor data against the
// generator's own mosaic (neither reference reads a staggered DNG) and its
// development onto square pixels against the photograph; the development
// record, the reduced reads of the thumbnails, and damaged layouts.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

using DngTesting::DngOptions;
using DngTesting::DngWriter;

// Helpers and tests in a namespace of their own: batched builds compile
// this file together with others that have helpers of the same names.
namespace DngLayoutsTests {

using namespace FormatTests;

const char* const kDcrawBinary = "/usr/bin/dcraw";             // dcraw
const char* const kLibRawUnprocessed = "/usr/bin/unprocessed_raw"; // libraw-bin

// Black and white level of the generated files. Both fit in 14 bits (below 16384), so the lossless
// JPEG cases can store the samples unshifted; the 12-bit cases must shift samples and white level
// right by two first.
const int kBlack = 600, kWhite = 15000;

// Camera colours are the photograph's linear sRGB: the colour matrix takes
// XYZ (D65) to linear sRGB.
const std::vector<double> kSrgbFromXyz = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570};

// X-Trans (CFA codes 0 red, 1 green, 2 blue).
const std::vector<int> kXTrans = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                  1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
// Staggered sites: green on the even (or odd) columns, red and blue
// alternating between them so that the diagonals form a Bayer pattern.
// Two rows of four repeat; as a 4 x 4 repeat the rows come twice.
const std::vector<int> kGreenEven = {1, 0, 1, 2, 1, 2, 1, 0};
const std::vector<int> kGreenOdd = {0, 1, 2, 1, 2, 1, 0, 1};

// Repeats the two rows to make a 4 x 4 pattern. The insert reads from the argument and not from
// the copy being grown, so its iterators stay valid. Row y % 4 of the result equals row y % 2 of
// the input.
std::vector<int> fourByFour(const std::vector<int>& twoByFour)
{
    std::vector<int> p = twoByFour;
    p.insert(p.end(), twoByFour.begin(), twoByFour.end());
    return p;
}

std::uint16_t quantise(double v)
{
    // Photograph values are scaled by 0.8 and clamped before they are placed between black and
    // white, which leaves headroom: 1.0 becomes 600 + 0.8 * 14400 = 12120, well below 15000. Tests
    // that compare a development with the photograph multiply the photograph by the same 0.8.
    return std::uint16_t(std::lround(kBlack + std::min(std::max(v * 0.8, 0.0), 1.0) * (kWhite - kBlack)));
}

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// The file object is destroyed on return, so the bytes are flushed and the file closed before a
// caller hands the path to dcraw or LibRaw. A failed open is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value.
QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

double bilinear(const Rgb& p, double x, double y, int c)
{
    // The base pixel stops at the last but one column and row, so that x0 + 1 and y0 + 1 exist. At
    // x = width - 1 the fraction is then 1 and the last column is taken whole. The picture must be
    // at least 2 x 2 and the coordinates not negative.
    const int x0 = std::min(int(x), p.width - 2), y0 = std::min(int(y), p.height - 2);
    const double fx = x - x0, fy = y - y0;
    return (1 - fy) * ((1 - fx) * p.at(x0, y0, c) + fx * p.at(x0 + 1, y0, c)) +
           fy * ((1 - fx) * p.at(x0, y0 + 1, c) + fx * p.at(x0 + 1, y0 + 1, c));
}

// The photograph on staggered sites: site (j, q) at j, 2q + (j mod 2) half
// rows, a half row being the photograph's pixel over sqrt 2 (the odd
// columns half a row below the even ones).
Rgb diagonalView(const Rgb& p)
{
    const double s = std::sqrt(2.0);
    Rgb r;
    // Rounded down to a multiple of four, the pattern's repeat across. A photograph 101 pixels
    // wide gives int(141.42) + 1 = 142, cut to 140; the last column, 139, samples the photograph
    // at 98.3.
    r.width = (int((p.width - 1) * s) + 1) & ~3;
    // The 1 taken off allows for the half row by which odd columns sit lower. For 101 rows:
    // int((141.42 - 1) / 2) + 1 = 71, and the lowest site, in an odd column of row 70, samples at
    // 141 / 1.414 = 99.7, still inside the photograph.
    r.height = int(((p.height - 1) * s - 1) / 2) + 1;
    r.v.resize(std::size_t(r.width) * r.height * 3);
    for (int q = 0; q < r.height; ++q)
        for (int j = 0; j < r.width; ++j)
            for (int c = 0; c < 3; ++c)
                r.v[(std::size_t(q) * r.width + j) * 3 + c] = bilinear(p, j / s, (2 * q + (j & 1)) / s, c);
    return r;
}

// A mosaic file of `view` through `pattern` (repeat rows x cols, relative
// to the active area's origin): the stored samples, site by site, with
// `spp` samples per site (a second sample is a fraction of the first).
struct MosaicFile {
    DngOptions options;
    std::vector<std::uint16_t> stored;
};

// The view's dimensions become those of the stored image, margins included. `activeArea` is top,
// left, bottom, right, the last two being exclusive; empty means the whole image. Callers may
// still change the options and the stored samples before they write the file, but a change of bit
// depth has to be made in both.
MosaicFile mosaicFile(const Rgb& view, const std::vector<int>& pattern, unsigned rows, unsigned cols, int spp = 1,
                      std::vector<int> activeArea = {})
{
    MosaicFile f;
    DngOptions& o = f.options;
    o.width = view.width;
    o.height = view.height;
    o.samplesPerPixel = spp;
    o.cfa = pattern;
    o.cfaDims = {rows, cols};
    o.blackLevel = {double(kBlack)};
    o.whiteLevel = kWhite;
    o.colorMatrix1 = kSrgbFromXyz;
    o.asShotNeutral = {1, 1, 1};
    o.activeArea = activeArea;
    // The pattern is anchored here, at the active area's corner, so the margins above and to the
    // left continue it backwards.
    const int top = activeArea.empty() ? 0 : activeArea[0], left = activeArea.empty() ? 0 : activeArea[1];
    f.stored.resize(std::size_t(o.width) * o.height * spp);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            // Six repeats are added because y - top is negative in the top margin and the
            // arithmetic is unsigned. With top = 5 and six rows, stored row 0 gives 31 % 6 = 1 and
            // stored row 5 gives 36 % 6 = 0. Without the offset the value would wrap at 2^32,
            // which is no multiple of six, and the margin would take the wrong pattern row.
            const unsigned ay = unsigned(y - top + 6 * rows), ax = unsigned(x - left + 6 * cols);
            const int c = pattern[(ay % rows) * cols + ax % cols];
            const std::uint16_t v = quantise(view.at(x, y, c));
            // The second sample is a third of the stored value, black included: 600 gives 200. The
            // two samples of a site thus differ, and a test can tell which of them was read.
            for (int s = 0; s < spp; ++s)
                f.stored[(std::size_t(y) * o.width + x) * spp + s] = s == 0 ? v : std::uint16_t(v / 3);
        }
    return f;
}

// The colour channels of a 16-bit plane, one vector per channel.
std::vector<std::vector<unsigned short>> channelsOf(const PixelPlane& plane)
{
    std::vector<std::vector<unsigned short>> out(3, std::vector<unsigned short>(std::size_t(plane.width()) * plane.height()));
    // Relies on red, green and blue being consecutive channel numbers. The last argument of
    // getData is the row pitch in bytes, hence two per sample.
    for (int c = 0; c < 3; ++c)
        DataStorage::getData(*plane.channelReadOnly(DataStorage::Channel(DataStorage::chRed + c)), plane.rect(),
                             out[std::size_t(c)].data(), unsigned(plane.width() * 2));
    return out;
}

// Our decoded active area as one sample per site (the site's one
// non-zero channel, which must be the pattern's colour there).
std::vector<std::uint16_t> decodedSites(DngFileStruct& dng, const std::vector<int>& pattern, unsigned rows,
                                        unsigned cols)
{
    // ReadImage gives the sensor data before any demosaic, as a three-channel plane. Folding it
    // back to one value per site makes it comparable with the single-channel output of the
    // reference tools and with the generator's samples.
    PixelPlane plane;
    dng.ReadImage(plane, nullptr);
    const std::vector<std::vector<unsigned short>> ch = channelsOf(plane);
    std::vector<std::uint16_t> sites(ch[0].size());
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            const std::size_t i = std::size_t(y) * plane.width() + x;
            // The plane begins at the active area's origin, as the pattern does, so no margin
            // enters the index here.
            const int own = pattern[(unsigned(y) % rows) * cols + unsigned(x) % cols];
            // A stray value in a foreign channel is reported but does not end the loop; the
            // comparison of the sites themselves is left to the caller.
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(c == own || ch[std::size_t(c)][i] == 0) << x << "," << y << " channel " << c;
            sites[i] = ch[std::size_t(own)][i];
        }
    return sites;
}

// Reads 16-bit PNM samples, which are stored high byte first: the bytes 0x02 0x58 give 600. The
// casts to unsigned char matter where char is signed, as a byte of 0x80 or more would otherwise
// turn negative and spoil the sum of the two halves.
std::vector<std::uint16_t> pnmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

// The photograph cut to whole repeats of six.
Rgb photoSix()
{
    const Rgb full = photo();
    // Integer division drops the rest: a width of 640 becomes 106 * 6 = 636. Halving such a size
    // for the reduced development then leaves no remainder either.
    return cropTo(full, full.width / 6 * 6, full.height / 6 * 6);
}

// Keeps a file in memory together with the structure that reads from it. The buffer is declared
// first, so it is constructed before and destroyed after the structure holding its address; keep
// that order. A failed read of the tags is recorded as a test failure, but the constructor still
// completes and the test goes on.
struct Opened {
    QBuffer device;
    std::unique_ptr<DngFileStruct> dng;
    explicit Opened(const QByteArray& bytes)
    {
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        dng = std::make_unique<DngFileStruct>(&device);
        PContainerNode root;
        EXPECT_TRUE(dng->ReadMetaData(root));
    }
};

// A MapPolynomial (opcode 8) of degree 0 setting every plane of the area
// (top, left, bottom, right) to `value`; big endian as lists are stored.
std::vector<unsigned char> constantOpcode(std::uint32_t top, std::uint32_t left, std::uint32_t bottom,
                                          std::uint32_t right, double value)
{
    std::vector<unsigned char> list;
    // Appends the value most significant byte first, so 8 is written as 00 00 00 08 whatever the
    // byte order of the machine or of the rest of the DNG.
    auto u32 = [&](std::uint32_t v) {
        for (int sh = 24; sh >= 0; sh -= 8)
            list.push_back(static_cast<unsigned char>(v >> sh));
    };
    u32(1);          // one opcode
    u32(8);          // MapPolynomial
    u32(0x01030000); // DNG 1.3
    u32(0);
    // Byte length of the parameters that follow: eight area words and the degree, nine words or 36
    // bytes, plus one 8-byte coefficient. A higher degree would add 8 for each further
    // coefficient.
    u32(36 + 8);
    // After the rectangle come first plane 0, three planes, and a row and column pitch of 1, so
    // that no site of the area is skipped.
    for (std::uint32_t v : {top, left, bottom, right, 0u, 3u, 1u, 1u})
        u32(v);
    u32(0); // degree
    std::uint64_t b;
    // Copies the bit pattern of the double instead of converting its value. 0.25 is
    // 0x3FD0000000000000, so the words 0x3FD00000 and 0 are written, high word first.
    std::memcpy(&b, &value, 8);
    u32(std::uint32_t(b >> 32));
    u32(std::uint32_t(b));
    return list;
}

// ---------------------------------------------------------------- six by six

TEST(DngLayouts, SixBySixMosaicEqualsDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcrawBinary, kLibRawUnprocessed}));
    const Rgb view = photoSix();
    ASSERT_GT(view.width, 0);
    struct Storage {
        const char* name;
        int compression, bits, tile, rowsPerStrip;
        std::vector<int> activeArea; // the pattern starts at its origin
    } storages[] = {{"uncompressed 16-bit, one strip", 1, 16, 0, 0, {}},
                    {"uncompressed 12-bit, strips of 50 rows", 1, 12, 0, 50, {}},
                    {"lossless JPEG tiles", 7, 14, 64, 0, {}},
                    {"active area off the repeat", 1, 16, 0, 0, {5, 7, view.height - 3, view.width - 4}}};
    std::unique_ptr<QTemporaryDir> dir(workDir());
    int k = 0;
    for (const Storage& st : storages) {
        SCOPED_TRACE(st.name);
        // The view covers the whole stored image, margins included. Since the pattern starts at
        // the active area's origin, the case with margins of 5 and 7 checks that the reader does
        // not count the pattern from the stored image's corner.
        MosaicFile f = mosaicFile(view, kXTrans, 6, 6, 1, st.activeArea);
        DngOptions& o = f.options;
        o.compression = st.compression;
        o.bits = st.bits;
        o.tileWidth = o.tileLength = st.tile;
        o.rowsPerStrip = st.rowsPerStrip;
        // 12120 shifted by two is 3030 and fits in 12 bits. The black level can stay at 600 here,
        // because the samples are compared undeveloped, with no black taken off.
        if (st.bits == 12) {
            for (std::uint16_t& v : f.stored)
                v = std::uint16_t(v >> 2); // within 12 bits
            o.whiteLevel = kWhite >> 2;
        }
        // The running number gives each storage its own file, and so its own LibRaw output, whose
        // name is derived from this path.
        const QString path = writeFile(dir->path(), QString("xtrans%1.dng").arg(++k), DngWriter::write(f.stored, o));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DngFileStruct dng(&file);
        PContainerNode root;
        ASSERT_TRUE(dng.ReadMetaData(root));
        EXPECT_EQ(dng.MosaicType, 4);
        EXPECT_TRUE(dng.Pattern6x6);
        EXPECT_EQ(dng.CFARepeatRows, 6u);
        EXPECT_EQ(dng.CFARepeatCols, 6u);
        // All 36 codes must come back in the file's order, counted from the active area's origin.
        // That includes the case whose margins are not whole repeats, where no rotated pattern is
        // acceptable.
        ASSERT_EQ(dng.CFAPattern.size(), 36);
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ(int(dng.CFAPattern[i]), kXTrans[std::size_t(i)]) << i;
        EXPECT_FLOAT_EQ(dng.DefaultScaleH, 1.0f);
        const std::vector<std::uint16_t> ours = decodedSites(dng, kXTrans, 6, 6);
        const int top = st.activeArea.empty() ? 0 : st.activeArea[0];
        const int left = st.activeArea.empty() ? 0 : st.activeArea[1];
        const int w = int(dng.RawWidth), h = int(dng.RawHeight);
        // Checked before the loops, which index by the raw size; a plane of another size would
        // otherwise be read out of bounds.
        ASSERT_EQ(ours.size(), std::size_t(w) * h);

        // dcraw: the active area, no black subtraction, no turn.
        bool ok = false;
        // -4 asks for 16-bit samples, the two bytes each that pnmSamples expects, and -c sends the
        // picture to standard output, where runTool picks it up.
        const Pnm d = parsePnm(runTool(kDcrawBinary, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok);
        ASSERT_EQ(d.width, w);
        ASSERT_EQ(d.height, h);
        const std::vector<std::uint16_t> theirs = pnmSamples(d);
        ASSERT_EQ(theirs.size(), ours.size());
        for (std::size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], theirs[i]) << "dcraw sample " << i;
        // LibRaw: the whole stored image, cut to the active area here.
        runTool(kLibRawUnprocessed, {path}, &ok, dir->path());
        ASSERT_TRUE(ok);
        // unprocessed_raw writes its result beside the input, under the input's name with .pgm
        // added.
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const Pnm l = parsePnm(out.readAll());
        ASSERT_EQ(l.width, o.width);
        ASSERT_EQ(l.height, o.height);
        const std::vector<std::uint16_t> whole = pnmSamples(l);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                // The first decoded site of an active area at top 5, left 7 is sample 5 * width +
                // 7 of the whole image.
                ASSERT_EQ(ours[i], whole[std::size_t(top + y) * o.width + left + x]) << "LibRaw " << x << "," << y;
                // Compared with the generator as well, so that an error shared by both references,
                // or a file written wrongly, shows up too.
                ASSERT_EQ(ours[i], f.stored[std::size_t(top + y) * o.width + left + x]) << "generator " << x << "," << y;
            }
    }
}

// Compares complete developments instead of sensor samples. Two demosaics never agree to the
// sample, so the result is held to a median colour difference from dcraw and to a signal-to-noise
// ratio against the photograph.
TEST(DngLayouts, SixBySixDevelopsLikeDcraw)
{
    ASSERT_TRUE(toolsPresent({kDcrawBinary}));
    const Rgb view = photoSix();
    ASSERT_GT(view.width, 0);
    MosaicFile f = mosaicFile(view, kXTrans, 6, 6);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = writeFile(dir->path(), "xtrans.dng", DngWriter::write(f.stored, f.options));
    Rgb ours;
    {
        // The scope closes the file before dcraw opens the same path; only the copied pixels are
        // kept.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DngFileStruct dng(&file);
        PContainerNode root;
        ASSERT_TRUE(dng.ReadMetaData(root));
        PixelPlane plane;
        FileFormatDng::DevelopLinear(dng, plane, nullptr);
        ASSERT_EQ(dng.Histograms.size(), 3u);
        ours = fromPlane(plane);
    }
    ASSERT_EQ(ours.width, view.width);
    ASSERT_EQ(ours.height, view.height);
    bool ok = false;
    // -w takes the camera's white balance, which the file gives as neutral, -q 3 picks the
    // high-quality interpolation, and -o 1 gives sRGB primaries to match the file's colour matrix.
    // With -4 the output is linear and not brightened automatically, so it can be compared with
    // DevelopLinear.
    Rgb theirs = fromPpm(parsePnm(runTool(kDcrawBinary, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
    ASSERT_TRUE(ok);
    ASSERT_EQ(theirs.width, ours.width);
    ASSERT_EQ(theirs.height, ours.height);
    // The fit is made on a copy, so that the later comparison with the photograph starts from the
    // development as it came.
    Rgb fitted = ours;
    fitGreen(fitted, theirs);
    const double median = medianDeltaE(fitted, theirs);
    // The median is used because the interpolations differ most at edges and fine detail, which
    // would dominate a maximum.
    EXPECT_LE(median, 2.0);
    // And against the photograph the file was made from.
    Rgb truth = view;
    // Applies the headroom factor of quantise to the reference, so that both pictures have the
    // same exposure.
    for (double& v : truth.v)
        v *= 0.8;
    fitGreen(ours, truth);
    const double p = psnr(ours, truth);
    EXPECT_GT(p, 28.0);
    std::printf("six-by-six DNG development: median dE2000 %.3f vs dcraw -w -q 3 -4 -o 1; PSNR %.2f dB vs the photograph\n",
                median, p);
}

// ---------------------------------------------------------------- staggered

TEST(DngLayouts, StaggeredMosaicEqualsTheGenerators)
{
    const Rgb view = diagonalView(photo());
    ASSERT_GT(view.width, 0);
    // One way of storing the staggered sites. `rows` and `cols` are the repeat as written to the
    // file; between them the cases vary strips and tiles, compression, bit depth, samples per site
    // and margins.
    struct Layout {
        const char* name;
        std::vector<int> pattern;
        unsigned rows, cols;
        int spp, compression, bits, tile, rowsPerStrip;
        std::vector<int> activeArea;
        int gain = 1; // on the stored samples (two samples near white add up past 65535)
    } layouts[] = {
        {"2 x 4 repeat, strips", kGreenEven, 2, 4, 1, 1, 16, 0, 40, {}},
        {"4 x 4 repeat, green odd, margins off the repeat", fourByFour(kGreenOdd), 4, 4, 1, 1, 12, 0, 0,
         {3, 5, view.height - 2, view.width - 7}},
        {"tiles and margins", kGreenEven, 2, 4, 1, 1, 16, 32, 0, {3, 5, view.height - 2, view.width - 7}},
        {"lossless JPEG tiles", fourByFour(kGreenEven), 4, 4, 1, 7, 14, 64, 0, {}},
        {"PackBits", kGreenOdd, 2, 4, 1, 32773, 16, 0, 0, {}},
        {"two samples per site", kGreenEven, 2, 4, 2, 1, 16, 0, 0, {2, 1, view.height, view.width - 3}},
        {"two samples per site, their sum held at 65535", kGreenOdd, 2, 4, 2, 1, 16, 0, 0, {}, 8},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        MosaicFile f = mosaicFile(view, l.pattern, l.rows, l.cols, l.spp, l.activeArea);
        // Only the last case has a gain other than 1. A stored 6200 becomes 49600 and its second
        // sample, 2066, becomes 16528: each fits in 16 bits, but their sum of 66128 does not. The
        // products are formed as int, so they can be clamped before they are narrowed.
        for (std::uint16_t& v : f.stored)
            v = std::uint16_t(std::min(65535, v * l.gain));
        DngOptions& o = f.options;
        o.cfaLayout = 2;
        o.compression = l.compression;
        o.bits = l.bits;
        o.tileWidth = o.tileLength = l.tile;
        o.rowsPerStrip = l.rowsPerStrip;
        o.defaultScale = {2, 1}; // overruled by the layout
        const int top = l.activeArea.empty() ? 0 : l.activeArea[0], left = l.activeArea.empty() ? 0 : l.activeArea[1];
        // The right and bottom edges are exclusive, so the margin is the image size less the edge.
        // For margins of 3, 5, 2 and 7 the active area is width - 12 by height - 5.
        const int right = l.activeArea.empty() ? 0 : o.width - l.activeArea[3];
        const int bottom = l.activeArea.empty() ? 0 : o.height - l.activeArea[2];
        const int w = o.width - left - right, h = o.height - top - bottom;
        // Black deltas per column and row; some sites below them.
        for (int x = 0; x < w; ++x)
            o.blackDeltaH.push_back(double((x % 5) - 2));
        // One delta per row of the active area, not of the stored image, and likewise for the
        // columns; the expected values further down index both from the active origin.
        for (int y = 0; y < h; ++y)
            o.blackDeltaV.push_back(double(y % 3));
        // Overwrites the first 40 sites of the active area's second row with 0 to 3. At x = 4 a
        // stored 0 less the deltas 2 and 1 would be -3 and must read 0; at x = 5 a stored 1 gives
        // 1 + 2 - 1 = 2. This comes after the gain, which would lift the values above the deltas.
        for (int x = 0; x < 40; ++x)
            for (int s = 0; s < l.spp; ++s)
                f.stored[(std::size_t(top + 1) * o.width + left + x) * l.spp + s] = std::uint16_t(x % 4);
        // Done last, so that the small values just written are shifted too; they all become 0.
        if (l.bits == 12) {
            for (std::uint16_t& v : f.stored)
                v = std::uint16_t(v >> 2); // within 12 bits
            o.whiteLevel = kWhite >> 2;
        }
        Opened file(bytesOf(DngWriter::write(f.stored, o)));
        DngFileStruct& dng = *file.dng;
        EXPECT_EQ(dng.MosaicType, 2);
        EXPECT_EQ(dng.CFALayout, 2u);
        // Two samples in each staggered site must not be taken for the separate dual-sample kind
        // of file.
        EXPECT_FALSE(dng.DualSample);
        EXPECT_FALSE(dng.Pattern6x6);
        EXPECT_EQ(dng.SamplesPerPixel, unsigned(l.spp));
        EXPECT_EQ(dng.Width, unsigned(o.width));
        // The scales are 1 / sqrt 2 across and sqrt 2 down, although the file says 2 and 1:
        // neighbouring columns lie half a row apart, so the layout itself fixes the shape of a
        // site. Their product is 1, which keeps the pixel count about the same after the turn.
        EXPECT_FLOAT_EQ(dng.DefaultScaleH, 0.70710677f);
        EXPECT_FLOAT_EQ(dng.DefaultScaleV, 1.4142135f);
        ASSERT_EQ(dng.CFAPattern.size(), 16);
        // The structure holds a 4 x 4 pattern whatever the file's repeat. For a 2 x 4 repeat,
        // entry 9 is row 2, column 1 and must equal entry 1 of the file's pattern.
        for (unsigned i = 0; i < 16; ++i)
            EXPECT_EQ(int(dng.CFAPattern[int(i)]), l.pattern[((i / 4) % l.rows) * l.cols + i % 4]) << i;
        ASSERT_EQ(dng.RawWidth, unsigned(w));
        ASSERT_EQ(dng.RawHeight, unsigned(h));
        const std::vector<std::uint16_t> ours = decodedSites(dng, l.pattern, l.rows, l.cols);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Two samples of a site add up in its colour.
                int expected = 0;
                // The deltas come off each sample, and each is held at 0 on its own before the
                // sum; clamping the sum alone would let a negative sample reduce the other. The
                // black level of 600 is not subtracted at this stage.
                for (int s = 0; s < l.spp; ++s)
                    expected += std::max(0, f.stored[(std::size_t(top + y) * o.width + left + x) * l.spp + s] -
                                                ((x % 5) - 2) - (y % 3));
                // The sum saturates at the 16-bit limit instead of wrapping round.
                ASSERT_EQ(ours[std::size_t(y) * w + x], std::min(expected, 65535)) << x << "," << y;
            }
    }
}

// Checks the whole path for staggered sites: demosaic, then the turn onto square pixels. Size,
// signal-to-noise ratio and position are tested separately, since a picture of the right size
// could still be displaced.
TEST(DngLayouts, StaggeredDevelopsOntoTheSquarePixelsOfThePhotograph)
{
    const Rgb truth = photo();
    ASSERT_GT(truth.width, 0);
    const Rgb view = diagonalView(truth);
    MosaicFile f = mosaicFile(view, kGreenEven, 2, 4);
    f.options.cfaLayout = 2;
    f.options.defaultScale = {1, 2}; // overruled, and not applied after the turn
    const QByteArray bytes = bytesOf(DngWriter::write(f.stored, f.options));
    // Rounded to the nearest pixel, in float like the scales themselves. 140 x 71 sites give 98.99
    // and 100.41, hence 99 x 100 pixels.
    const int turnedW = int(float(view.width) * 0.70710677f + 0.5f);
    const int turnedH = int(float(view.height) * 1.4142135f + 0.5f);
    Rgb ours;
    {
        Opened file(bytes);
        PixelPlane plane;
        FileFormatDng::DevelopLinear(*file.dng, plane, nullptr);
        EXPECT_EQ(file.dng->Histograms.size(), 3u);
        ours = fromPlane(plane);
    }
    ASSERT_EQ(ours.width, turnedW);
    ASSERT_EQ(ours.height, turnedH);
    // The size differs slightly from the photograph's because diagonalView cuts the width to a
    // multiple of four and both sides are rounded: a photograph of 101 x 101 comes back as 99 x
    // 100.
    EXPECT_NEAR(ours.width, truth.width, 3);
    EXPECT_NEAR(ours.height, truth.height, 3);
    Rgb scaled = truth;
    for (double& v : scaled.v)
        v *= 0.8;
    // Both pictures are cut from the top left corner, where their origins coincide, so that equal
    // coordinates show the same spot.
    const int w = std::min(ours.width, truth.width), h = std::min(ours.height, truth.height);
    Rgb a = cropTo(ours, w, h), b = cropTo(scaled, w, h);
    fitGreen(a, b);
    const double p = psnr(a, b);
    EXPECT_GT(p, 28.0);
    // Alignment: 8x reduced luminance of both, correlated over shifts of
    // up to two reduced pixels; the best match is no shift.
    auto reduce = [&](const Rgb& r) {
        // Starts at zero and adds up 8 x 8 blocks; columns and rows beyond the last whole block
        // are left out. Sums serve as well as means, because the correlation does not depend on
        // scale.
        std::vector<double> out(std::size_t(w / 8) * (h / 8));
        for (int y = 0; y < h / 8 * 8; ++y)
            for (int x = 0; x < w / 8 * 8; ++x)
                out[std::size_t(y / 8) * (w / 8) + x / 8] += r.at(x, y, 0) + r.at(x, y, 1) + r.at(x, y, 2);
        return out;
    };
    const std::vector<double> ra = reduce(a), rb = reduce(b);
    const int rw = w / 8, rh = h / 8;
    double best = -1e30;
    // Start values no shift can produce. Were every correlation undefined, as for a flat picture,
    // no comparison would succeed and the expectations on 0 would fail.
    int bx = 99, by = 99;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            double sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0;
            int n = 0;
            // A border of three keeps the shifted index inside: with shifts of up to two it runs
            // from 1 to rh - 2. The same sites of the unshifted picture are used for every shift,
            // so the scores are comparable.
            for (int y = 3; y < rh - 3; ++y)
                for (int x = 3; x < rw - 3; ++x) {
                    const double u = ra[std::size_t(y + dy) * rw + x + dx], v = rb[std::size_t(y) * rw + x];
                    sa += u;
                    sb += v;
                    sab += u * v;
                    saa += u * u;
                    sbb += v * v;
                    ++n;
                }
            // Pearson correlation from the running sums: covariance over the root of the product
            // of both variances, between -1 and 1. It ignores differences of brightness and
            // contrast, leaving only position to decide.
            const double c = (sab - sa * sb / n) / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
            if (c > best) {
                best = c;
                bx = dx;
                by = dy;
            }
        }
    // One step of the shift stands for eight pixels of the picture.
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(by, 0);
    EXPECT_GT(best, 0.95);
    std::printf("staggered DNG development: %dx%d from %dx%d sites, PSNR %.2f dB, correlation %.4f\n", ours.width,
                ours.height, view.width, view.height, p, best);

    // The image information gives the developed size.
    FileFormatDng format;
    QBuffer device;
    device.setData(bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&device, info));
    EXPECT_EQ(info.width, turnedW);
    EXPECT_EQ(info.height, turnedH);
}

TEST(DngLayouts, OpcodeListThreeRunsBeforeTheTurn)
{
    // A constant over the first 100 columns of the demosaiced sites: before
    // the turn those are the first 100 / sqrt 2 = 71 columns of the picture
    // (after it they would be 100).
    const Rgb view = diagonalView(photo());
    MosaicFile f = mosaicFile(view, kGreenEven, 2, 4);
    f.options.cfaLayout = 2;
    // The right edge is exclusive, so sites 0 to 99 of every row are set to 0.25 in all three
    // planes.
    f.options.opcodeList3 = constantOpcode(0, 0, std::uint32_t(view.height), 100, 0.25);
    Opened file(bytesOf(DngWriter::write(f.stored, f.options)));
    // Makes sure the list was parsed; otherwise a skipped opcode would only show up as columns
    // that vary.
    ASSERT_EQ(file.dng->OpcodeList3.size(), 1u);
    PixelPlane plane;
    FileFormatDng::DevelopLinear(*file.dng, plane, nullptr);
    const Rgb r = fromPlane(plane);
    // A column counts as constant if it equals column 2, well inside the area, in every row and
    // channel. Four rows at the top and bottom are left out, as the edge of the picture may mix in
    // other values when it is resampled.
    auto constantColumn = [&](int x) {
        for (int y = 4; y < r.height - 4; ++y)
            for (int c = 0; c < 3; ++c)
                if (std::fabs(r.at(x, y, c) - r.at(2, y, c)) > 1e-4)
                    return false;
        return true;
    };
    // The edge falls at 100 / 1.414 = 70.7. Columns 69 to 73 are not tested, since resampling
    // blends both sides there.
    for (int x = 2; x <= 68; ++x)
        EXPECT_TRUE(constantColumn(x)) << x;
    // These columns separate the two orders: with the list applied after the turn, columns 74 to
    // 99 would be constant as well and fail here.
    for (int x = 74; x <= 100; ++x)
        EXPECT_FALSE(constantColumn(x)) << x;
}

// ---------------------------------------------------------------- both

TEST(DngLayouts, LoadThroughTheRegistryWithTheirDevelopmentRecord)
{
    const Rgb truth = photo();
    const Rgb six = photoSix();
    const Rgb view = diagonalView(truth);
    // Expected results of a load: `width` and `height` are those of the developed picture, while
    // `rows`, `cols` and `pattern` describe the repeat as written to the file.
    struct Case {
        const char* name;
        MosaicFile file;
        int mosaicType;
        int width, height;
        unsigned rows, cols;
        std::vector<int> pattern;
    };
    std::vector<Case> cases;
    cases.push_back({"six by six", mosaicFile(six, kXTrans, 6, 6), 4, six.width, six.height, 6, 6, kXTrans});
    MosaicFile staggered = mosaicFile(view, kGreenOdd, 2, 4);
    staggered.options.cfaLayout = 2;
    // The same rounding as the development uses, so the sizes can be compared exactly.
    cases.push_back({"staggered", staggered, 2, int(float(view.width) * 0.70710677f + 0.5f),
                     int(float(view.height) * 1.4142135f + 0.5f), 2, 4, kGreenOdd});
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, false, true, true, false);
    manager.SetSilentMode(true);
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir->path(), QString("layout%1.dng").arg(++k),
                                       DngWriter::write(c.file.stored, c.file.options));
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr));
        EXPECT_EQ(plane.width(), c.width);
        EXPECT_EQ(plane.height(), c.height);
        EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_u16);
        EXPECT_TRUE(plane.hasChannel(DataStorage::chAlpha));
        const shared_ptr<MetaDataSection>& raw = metadata->GetSection("/TMP/FILTER_Raw");
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->GetValue("MosaicType").toInt(), c.mosaicType);
        const QByteArray pattern = raw->GetValue("CFAPattern").toByteArray();
        // The record loaded with the picture holds the pattern spread to a full square, 36 or 16
        // entries, even where the file's repeat is 2 x 4. Entry 13 of the staggered one is row 3,
        // column 1, which is entry 5 of the file's pattern.
        const unsigned side = c.mosaicType == 4 ? 6 : 4;
        ASSERT_EQ(pattern.size(), int(side * side));
        for (unsigned i = 0; i < side * side; ++i)
            EXPECT_EQ(int(pattern[int(i)]), c.pattern[((i / side) % c.rows) * c.cols + (i % side) % c.cols]) << i;
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toInt(), c.width);
        // The undeveloped load: the linearized sites of the active area.
        PixelPlane sites;
        shared_ptr<MetaData> rawMeta(new MetaData);
        ASSERT_TRUE(manager.LoadRawData(path, sites, rawMeta, nullptr));
        // No turn takes place in this load, so the size is that of the stored sites. These files
        // have no margins, so the active area is the whole image.
        EXPECT_EQ(sites.width(), c.file.options.width);
        EXPECT_EQ(sites.height(), c.file.options.height);
        EXPECT_EQ(sites.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
        EXPECT_EQ(rawMeta->GetSection("/TMP/FILTER_Raw")->GetValue("MosaicType").toInt(), c.mosaicType);

        // The record as the structure writes it: the repeat as in the file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DngFileStruct dng(&file);
        PContainerNode root;
        ASSERT_TRUE(dng.ReadMetaData(root));
        PContainerNode tree;
        dng.SetRawMetaData(tree, false);
        const PContainerNode record = tree.FindContainer("TMP/FILTER_Raw");
        const PDataNode dim = record.GetDataNode(QByteArray("CFARepeatPatternDIM"));
        ASSERT_EQ(dim.ValueCount(), 2);
        // This entry keeps the file's own repeat, 2 x 4 for the staggered case, unlike the pattern
        // widened to 4 x 4 in the loaded metadata.
        EXPECT_EQ(dim.GetUIntValue(0), c.rows);
        EXPECT_EQ(dim.GetUIntValue(1), c.cols);
        // The scale is held as a float and widened when it is recorded, so the expected value goes
        // through float too. The double literal 0.70710677 differs in its last digits and would
        // fail the exact comparison.
        EXPECT_EQ(record.GetDataNode(QByteArray("DefaultScaleH")).GetDoubleValue(0),
                  c.mosaicType == 2 ? double(0.70710677f) : 1.0);
    }
}

TEST(DngLayouts, ReducedReadsTakeEachSiteInItsOwnColour)
{
    // A flat colour: every site of colour c reads level[c] (less its
    // deltas), so a reduced pixel's channel is either that level or 0
    // where the block has no site of the colour.
    const int level[3] = {9000, 5000, 2000};
    // `R` is the number of stored columns per reduced pixel: four for staggered sites, two for six
    // by six. Two rows go into each reduced row in all cases.
    struct Case {
        const char* name;
        std::vector<int> pattern;
        unsigned rows, cols;
        int layout, tile, R;
        int spp = 1; // a second sample of a site reads a third of the first
    } cases[] = {{"staggered strips: four sites of one row", kGreenEven, 2, 4, 2, 0, 4},
                 {"staggered tiles: two-row blocks", kGreenOdd, 2, 4, 2, 32, 4},
                 {"staggered strips, two samples: the second stays", kGreenEven, 2, 4, 2, 0, 4, 2},
                 {"staggered tiles, two samples: the first only", kGreenEven, 2, 4, 2, 32, 4, 2},
                 {"six by six strips", kXTrans, 6, 6, 1, 0, 2},
                 {"six by six tiles", kXTrans, 6, 6, 1, 48, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o;
        o.width = 96;
        o.height = 60;
        o.cfa = c.pattern;
        o.cfaDims = {c.rows, c.cols};
        o.cfaLayout = c.layout;
        o.samplesPerPixel = c.spp;
        o.tileWidth = o.tileLength = c.tile;
        o.colorMatrix1 = kSrgbFromXyz;
        // The active area is 84 x 54. Its origin, row 6 and column 12, is a multiple of every
        // repeat used here (2 x 4 and 6 x 6), so the pattern may be counted from the stored
        // image's corner or from the active area's alike.
        o.activeArea = {6, 12, 60, 96}; // whole repeats: the pattern's origin stays
        // The small column deltas of 0, 1 and 2 mark which column a value came from, so sites of
        // the same colour within a block can be told apart.
        for (int x = 0; x < 84; ++x)
            o.blackDeltaH.push_back(double(x % 3));
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * c.spp);
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x)
                for (int k = 0; k < c.spp; ++k)
                    s[(std::size_t(y) * o.width + x) * c.spp + k] = std::uint16_t(
                        level[c.pattern[(unsigned(y) % c.rows) * c.cols + unsigned(x) % c.cols]] / (k ? 3 : 1));
        Opened file(bytesOf(DngWriter::write(s, o)));
        DngFileStruct& dng = *file.dng;
        // The list of channels ends with chEnd.
        const DataStorage::Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                            DataStorage::chAlpha, DataStorage::chEnd};
        PixelPlane plane;
        // Sensor type and reduction are template arguments, so each layout needs its own call with
        // constants; the 4 and 2 must agree with `R` of the cases.
        if (c.layout == 2)
            dng.ReadReducedImage<3, SensorColor2, 4>(plane, DataStorage::ChannelSet(ids), nullptr);
        else
            dng.ReadReducedImage<3, SensorColor6x6, 2>(plane, DataStorage::ChannelSet(ids), nullptr);
        ASSERT_EQ(plane.width(), 84 / c.R);
        ASSERT_EQ(plane.height(), 54 / 2);
        const std::vector<std::vector<unsigned short>> ch = channelsOf(plane);
        // True for staggered strips, where a block is four neighbouring sites of one row. In the
        // other cases it is two columns by two rows.
        const bool window = c.layout == 2 && c.tile == 0;
        for (int q = 0; q < plane.height(); ++q)
            for (int k = 0; k < plane.width(); ++k) {
                // The block's sites in the order they are stored: the last
                // one of each colour stays.
                int expected[3] = {0, 0, 0};
                // Later sites overwrite earlier ones of their colour. For the first block of the
                // staggered strips, green red green blue, this gives red 9000 - 1 = 8999, green
                // 5000 - 2 = 4998 (column 2 replaces column 0) and blue 2000 - 0 = 2000.
                auto site = [&](int x, int y) {
                    const int own = c.pattern[(unsigned(y) % c.rows) * c.cols + unsigned(x) % c.cols];
                    // In strips the second sample overwrites the first, so green at column 2 reads
                    // 5000 / 3 - 2 = 1664; in tiles the first sample is the one that counts.
                    const int last = window ? c.spp - 1 : 0;
                    expected[own] = level[own] / (last ? 3 : 1) - x % 3;
                };
                if (window) {
                    // Only even rows contribute, which is enough because each row of the staggered
                    // pattern has all three colours.
                    for (int d = 0; d < 4; ++d)
                        site(c.R * k + d, 2 * q);
                } else {
                    // In staggered tiles the block takes the first two of its four columns. With
                    // green on the odd columns that is red and green above blue and green, so all
                    // three colours are found.
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            site(c.R * k + dx, 2 * q + dy);
                }
                const std::size_t i = std::size_t(q) * plane.width() + k;
                for (int col = 0; col < 3; ++col)
                    ASSERT_EQ(ch[std::size_t(col)][i], expected[col]) << k << "," << q << " channel " << col;
            }
        // The reduced development keeps the colour: red over green over
        // blue wherever a block has all three (every block of the
        // staggered layouts, eight of nine of the six-by-six one).
        Opened again(bytesOf(DngWriter::write(s, o)));
        PixelPlane developed;
        again.dng->DevelopReduced(developed, nullptr);
        ASSERT_EQ(developed.width(), plane.width());
        const std::vector<std::vector<unsigned short>> d = channelsOf(developed);
        std::size_t ordered = 0;
        // Each comparison that holds adds 1. Both must be strict, so a block lacking red or blue
        // in a flat colour does not count.
        for (std::size_t i = 0; i < d[0].size(); ++i)
            ordered += d[0][i] > d[1][i] && d[1][i] > d[2][i];
        const double share = double(ordered) / double(d[0].size());
        // A six-by-six repeat splits into nine 2 x 2 blocks, and the top left one of this pattern
        // is all green. The small allowance covers the rounding of the quotient.
        EXPECT_GE(share, c.layout == 2 ? 1.0 : 8.0 / 9.0 - 0.01) << share;
    }
}

// The half-size development is both the size announced for the thumbnail and the upper limit of
// what is delivered, so the announced size, the loaded image and the one obtained through the
// registry are checked together.
TEST(DngLayouts, ThumbnailsFromTheReducedDevelopment)
{
    const Rgb truth = photo();
    const Rgb six = photoSix();
    const Rgb view = diagonalView(truth);
    MosaicFile staggered = mosaicFile(view, kGreenEven, 2, 4);
    staggered.options.cfaLayout = 2;
    MosaicFile xtrans = mosaicFile(six, kXTrans, 6, 6);
    struct Case {
        const char* name;
        const MosaicFile* file;
        int width, height; // the half-size development
        // Staggered sites reduced by 4 x 2 are square without a turn: four columns at 1 / sqrt 2
        // and two rows at sqrt 2 both measure 2.83 pixels. 140 x 71 sites give 35 x 35, the shape
        // of a 101 x 101 photograph.
        double aspect;     // of the photograph
    } cases[] = {{"staggered", &staggered, view.width / 4, view.height / 2, double(truth.width) / truth.height},
                 {"six by six", &xtrans, six.width / 2, six.height / 2, double(six.width) / six.height}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = bytesOf(DngWriter::write(c.file->stored, c.file->options));
        FileFormatDng format;
        QBuffer device;
        device.setData(bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&device);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(sizes.front().width, c.width);
        EXPECT_EQ(sizes.front().height, c.height);
        // Rewound because the query for the sizes has already read from this device.
        device.seek(0);
        QImage thumb;
        ASSERT_TRUE(format.LoadThumbnail(&device, thumb, 160, nullptr)) << format.ErrorText().toStdString();
        // (never enlarged past the reduced development)
        EXPECT_EQ(std::max(thumb.width(), thumb.height()), std::min(160, std::max(c.width, c.height)));
        // The allowance covers the rounding of both sides to whole pixels.
        EXPECT_NEAR(double(thumb.width()) / thumb.height(), c.aspect, 0.05);
        // Through the registry as well.
        FileFormatManager manager(false, false, true, true, false);
        manager.SetSilentMode(true);
        // A fresh buffer, so the second load does not depend on where the first one left the
        // device. A buffer has no file name, so the format is named in the call.
        QBuffer again;
        again.setData(bytes);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        QImage viaManager;
        ASSERT_TRUE(manager.LoadThumbnail(&again, QStringLiteral("dng"), viaManager, 160, nullptr));
        EXPECT_EQ(viaManager.size(), thumb.size());
    }
}

// ---------------------------------------------------------------- damaged

TEST(DngLayouts, RefusesLayoutsItCannotRead)
{
    const QString layout = QStringLiteral("Unsupported colour filter layout");
    const QString damaged = QStringLiteral("Damaged file!");
    std::vector<int> noBlue = kXTrans;
    std::replace(noBlue.begin(), noBlue.end(), 2, 0);
    // Every colour there, but red sites without a green neighbour in their row.
    std::vector<int> loneRed = kXTrans;
    // Columns 1 to 3 of the first row are now red, so the red site in column 2 has red on both
    // sides. The tags are well formed and all colours occur, which is why only the development
    // refuses it.
    loneRed[1] = loneRed[3] = 0; // first row 1 0 0 0 1 2
    // `error` is the exact text expected both from the exception of the tag reader and from the
    // format's ErrorText, so a changed message has to be changed here as well.
    struct Case {
        const char* name;
        std::vector<int> pattern;
        std::vector<unsigned> dims;
        int layout, spp;
        QString error;
        bool atRead = true; // refused by the tag reader; else by the development
    } cases[] = {
        {"six by six without blue", noBlue, {6, 6}, 1, 1, layout},
        {"six by six, 35 pattern bytes", std::vector<int>(kXTrans.begin(), kXTrans.end() - 1), {6, 6}, 1, 1,
         QStringLiteral("Damaged file! The tag CFAPattern has 35 values where 36 are needed.")},
        {"six by six, two samples per pixel", kXTrans, {6, 6}, 1, 2, layout},
        {"six by six, staggered", kXTrans, {6, 6}, 2, 1, layout},
        {"six by six the demosaic cannot take", loneRed, {6, 6}, 1, 1, damaged, false},
        {"layout 3", kGreenEven, {2, 4}, 3, 1, layout},
        {"layout 0", {0, 1, 1, 2}, {2, 2}, 0, 1, layout},
        {"staggered, 8 bytes for 4 x 4", kGreenEven, {4, 4}, 2, 1,
         QStringLiteral("Damaged file! The tag CFAPattern has 8 values where 16 are needed.")},
        {"staggered Bayer (green not on every other column)", {0, 1, 1, 2}, {2, 2}, 2, 1, layout},
        {"staggered, red and blue not alternating", {1, 0, 1, 0, 1, 2, 1, 2}, {2, 4}, 2, 1, layout},
        {"staggered, a repeat of three", {1, 0, 1, 2, 1, 0, 1, 2, 1}, {3, 3}, 2, 1, layout},
        {"staggered without blue", {1, 0, 1, 0}, {1, 4}, 2, 1, layout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o;
        o.width = 48;
        o.height = 36;
        o.samplesPerPixel = c.spp;
        o.cfa = c.pattern;
        o.cfaDims = c.dims;
        o.cfaLayout = c.layout;
        o.colorMatrix1 = kSrgbFromXyz;
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * c.spp);
        // Fills the image with scattered values that are the same in every run. The picture has no
        // meaning; the refusal must come from the layout alone.
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t((i * 2654435761u >> 7) & 0xFFFF);
        const QByteArray bytes = bytesOf(DngWriter::write(s, o));
        {
            QBuffer device;
            device.setData(bytes);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            DngFileStruct dng(&device);
            PContainerNode root;
            if (c.atRead) {
                try {
                    dng.ReadMetaData(root);
                    // Reached only if the call returns, with either result: a refused layout has
                    // to raise FileFormatError, not merely report false.
                    ADD_FAILURE() << "read";
                } catch (const FileFormatError& e) {
                    EXPECT_EQ(e.message(), c.error);
                }
            } else {
                // The tags alone must be accepted here, which shows that the error checked below
                // comes from the development.
                EXPECT_TRUE(dng.ReadMetaData(root));
            }
        }
        // The format's entries say so and fail.
        FileFormatDng format;
        QBuffer device;
        device.setData(bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        // At this level the error does not leave as an exception: the load returns false and the
        // message is kept in ErrorText.
        EXPECT_FALSE(format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr));
        EXPECT_EQ(format.ErrorText(), c.error);
        if (c.atRead) {
            // The failed load has moved the device, so the thumbnail is given the file from its
            // start.
            device.seek(0);
            QImage thumb;
            EXPECT_FALSE(format.LoadThumbnail(&device, thumb, 160, nullptr));
            EXPECT_EQ(format.ErrorText(), c.error);
        }
    }
}

} // namespace DngLayoutsTests
