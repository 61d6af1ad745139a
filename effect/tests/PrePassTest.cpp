/*
 * Feeds generated or stored pictures to the effect's pre-passes and compares the results with slow
 * reference code, expected images or hand-set numbers. The median pass reads four bytes per pixel
 * and writes three floats to a separate working plane, while colour correction and deformation
 * change such a float plane in place. Random content comes from seeded generators, so a failure
 * can be repeated. The number of workers is set by a scoped object that has to be alive while a
 * pass runs. Lent buffers are checked for resident pages first and for their contents afterwards,
 * since reading them could disturb the first check.
 */
#include "effect/OilstrOption.h"
#include "effect/detail/Parallel.h"
#include "effect/detail/PrePasses.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace Nuvel::Effect;

namespace {

// The standard fixes the sequence of std::mt19937, so one seed gives the same picture on each
// platform. The fourth byte of a pixel is random too: a pass that mixed it into a colour channel
// would disagree with the reference.
std::vector<std::uint8_t> randomImage(int w, int h, unsigned seed)
{
    std::mt19937 g(seed);
    std::vector<std::uint8_t> img(std::size_t(w) * std::size_t(h) * 4);
    for (auto& v : img)
        v = std::uint8_t(g() & 0xFF);
    return img;
}

// Slow reference: sort the clamped window.
float slowMedian(std::uint8_t const* img, int w, int h, int x, int y, int c, int r)
{
    // The window has (2r + 1) squared entries, an odd count, so index size / 2 is the true middle
    // and no two values need averaging. Radius 1 gives 9 entries and index 4; radius 0 gives the
    // pixel itself.
    std::vector<int> v;
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
            // Clamping repeats the edge pixels instead of shrinking the window. At x = 0 with r =
            // 2 the columns read are 0, 0, 0, 1, 2, so the edge column counts three times.
            int const sx = std::min(std::max(x + i, 0), w - 1);
            int const sy = std::min(std::max(y + j, 0), h - 1);
            v.push_back(img[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4 + std::size_t(c)]);
        }
    std::sort(v.begin(), v.end());
    return float(v[v.size() / 2]);
}

// A file that can't be read marks the test as failed but doesn't end it: w and h become 0 and the
// result is empty. Callers therefore have to compare sizes before they index.
std::vector<std::uint8_t> loadRgba(QString const& file, int& w, int& h)
{
    QImage img(file);
    EXPECT_FALSE(img.isNull()) << file.toStdString();
    img = img.convertToFormat(QImage::Format_RGBA8888);
    w = img.width();
    h = img.height();
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    // Copied row by row, 4 * w bytes each, so the result is tightly packed whatever stride the
    // QImage uses.
    for (int y = 0; y < h; ++y)
        std::copy(img.constScanLine(y), img.constScanLine(y) + 4 * w, out.begin() + std::ptrdiff_t(y) * w * 4);
    return out;
}

} // namespace

// r is a radius: the window is 2r + 1 pixels on a side.
struct MedianCase { int w, h, r; };
class MedianTest : public ::testing::TestWithParam<MedianCase> {};

TEST_P(MedianTest, AgreesWithSortedWindow)
{
    MedianCase const c = GetParam();
    auto const img = randomImage(c.w, c.h, unsigned(c.w * 31 + c.h + c.r));
    // Medians lie in 0 to 255, so -1 marks a value the pass never wrote. The plane has three
    // floats for four input bytes: a 10 x 10 picture has 400 bytes and 300 floats.
    std::vector<float> working(img.size() / 4 * 3, -1.0f);
    ASSERT_TRUE(medianPass(img.data(), working.data(), c.w, c.h, c.r, nullptr, 1.0));
    // Exact equality is right here despite the floats, because a median is one of the input bytes
    // and whole numbers up to 255 have exact float values.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(working[(std::size_t(y) * std::size_t(c.w) + std::size_t(x)) * 3 + std::size_t(ch)],
                          slowMedian(img.data(), c.w, c.h, x, y, ch, c.r))
                    << x << "," << y << " channel " << ch;
}

// Windows larger than the image, single rows, many bands.
INSTANTIATE_TEST_SUITE_P(Sizes, MedianTest,
                         ::testing::Values(MedianCase{10, 10, 0}, MedianCase{10, 10, 1}, MedianCase{17, 9, 4},
                                           MedianCase{3, 40, 6}, MedianCase{64, 200, 2}, MedianCase{1, 1, 3},
                                           MedianCase{120, 37, 10}));

// Pictures whose medians stress the windows: `ties` holds two values on
// either side of a boundary of sixteen (many windows have their median
// among equal values), `saturated` only 0 and 255, `ramp` a gradient per
// channel (across, down, diagonal).
enum class Content { Random, Flat, Ties, Ramp, Saturated };

// Values are drawn in the order row, column, channel, so a picture depends on its size as well as
// its seed. Flat and Ramp ignore the seed.
std::vector<std::uint8_t> contentImage(int w, int h, Content kind, unsigned seed)
{
    std::mt19937 g(seed);
    std::vector<std::uint8_t> img(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int v = 0;
                switch (kind) {
                case Content::Random: v = int(g() & 0xFF); break;
                // A different constant per channel (77, 117, 157, 197), so that swapped channels
                // show even in a flat picture.
                case Content::Flat: v = 77 + 40 * c; break;
                case Content::Ties: v = (g() & 1) ? 127 : 128; break;
                case Content::Ramp:
                    // The max keeps one-pixel sides from dividing by zero: with w = 1, x is 0 and
                    // the result is 0. Otherwise the ramp runs from 0 to 255, cut to whole
                    // numbers: w = 517 and x = 258 give 258 * 255 / 516 = 127.
                    v = c == 0 ? x * 255 / std::max(1, w - 1)
                        : c == 1 ? y * 255 / std::max(1, h - 1)
                                 : (x + y) * 255 / std::max(1, w + h - 2);
                    break;
                case Content::Saturated: v = (g() % 3 == 0) ? 0 : 255; break;
                }
                std::size_t const at = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                img[at + std::size_t(c)] = std::uint8_t(v);
            }
    return img;
}

// The window of every pixel, edges replicated, put in order (partially).
std::vector<float> referenceMedian(std::vector<std::uint8_t> const& img, int w, int h, int r)
{
    std::vector<float> out(std::size_t(w) * std::size_t(h) * 3);
    std::vector<std::uint8_t> v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Emptied but not freed, so the vector keeps its capacity from one window to the
                // next; the largest windows here have 261 x 261 entries.
                v.clear();
                for (int j = -r; j <= r; ++j)
                    for (int i = -r; i <= r; ++i) {
                        int const sx = std::min(std::max(x + i, 0), w - 1);
                        int const sy = std::min(std::max(y + j, 0), h - 1);
                        std::size_t const at = (std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4;
                        v.push_back(img[at + std::size_t(c)]);
                    }
                auto const mid = v.begin() + std::ptrdiff_t(v.size() / 2);
                // nth_element puts at mid the value a full sort would put there and leaves the
                // rest only partitioned. That is enough for a median and much cheaper than sorting
                // the large windows.
                std::nth_element(v.begin(), mid, v.end());
                out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 + std::size_t(c)] = float(*mid);
            }
    return out;
}

// The fields are filled by position in the case list below, so a new field belongs at the end or
// each case has to change.
struct WindowCase
{
    char const* what;
    int w, h, r;
    Content content;
    int workers;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print a failing
// parameter; without it the raw bytes of the struct would be shown.
void PrintTo(WindowCase const& c, std::ostream* os)
{
    *os << c.what << " (" << c.w << " x " << c.h << ", radius " << c.r << ", " << c.workers << " workers)";
}

class MedianWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(MedianWindows, EqualTheSortedWindow)
{
    WindowCase const c = GetParam();
    // Has to be a named object: a temporary would be destroyed at the end of the statement, and
    // the pass below would run with the usual number of workers.
    ScopedWorkerCount const workers(c.workers);
    auto const img = contentImage(c.w, c.h, c.content, unsigned(c.w * 7 + c.h * 3 + c.r));
    std::vector<float> working(std::size_t(c.w) * std::size_t(c.h) * 3, -1.0f);
    ASSERT_TRUE(medianPass(img.data(), working.data(), c.w, c.h, c.r, nullptr, 1.0));
    auto const expected = referenceMedian(img, c.w, c.h, c.r);
    // Differences are counted rather than asserted one by one, so a failure gives one message with
    // the extent of the damage and the first bad place.
    int differing = 0;
    std::size_t first = working.size();
    for (std::size_t i = 0; i < working.size(); ++i)
        if (working[i] != expected[i]) {
            ++differing;
            first = std::min(first, i);
        }
    // An index is (y * w + x) * 3 + channel, taken apart again for the message: with w = 10, index
    // 47 is pixel 15, so x 5, y 1, channel 2. The streamed part is evaluated only on failure, so
    // working[first] isn't read while first is still the size of the plane.
    ASSERT_EQ(differing, 0) << c.what << ": first at x " << first / 3 % std::size_t(c.w) << ", y "
                            << first / 3 / std::size_t(c.w) << ", channel " << first % 3 << ": "
                            << working[first] << " for " << expected[first];
}

// Strips of columns are 512 wide, bands of rows at least 32 high; the
// radii cover both kinds of window (one sliding histogram up to 2, column
// histograms from 3 on, 32-bit counts from 128 on).
INSTANTIATE_TEST_SUITE_P(
    Cases, MedianWindows,
    ::testing::Values(
        WindowCase{"one pixel, no window", 1, 1, 0, Content::Random, 1},
        WindowCase{"one pixel, radius 3", 1, 1, 3, Content::Random, 1},
        WindowCase{"one pixel, radius 25", 1, 1, 25, Content::Random, 4},
        WindowCase{"one column", 1, 37, 2, Content::Ramp, 1},
        WindowCase{"one column, taller than bands", 1, 150, 7, Content::Ties, 4},
        WindowCase{"one row", 41, 1, 3, Content::Random, 4},
        WindowCase{"one row, across a strip", 600, 1, 25, Content::Saturated, 1},
        WindowCase{"radius 1", 10, 10, 1, Content::Random, 1},
        WindowCase{"radius 2, ties", 33, 17, 2, Content::Ties, 4},
        WindowCase{"radius 2, bands", 200, 131, 2, Content::Random, 4},
        WindowCase{"radius 3, strips and bands", 517, 131, 3, Content::Random, 4},
        WindowCase{"radius 4, ramps", 517, 131, 4, Content::Ramp, 1},
        WindowCase{"radius 4, ties, two strip seams", 1030, 70, 4, Content::Ties, 4},
        WindowCase{"radius 7, strips and bands", 517, 131, 7, Content::Random, 4},
        WindowCase{"radius 7, saturated", 600, 100, 7, Content::Saturated, 4},
        WindowCase{"radius 7, flat", 300, 70, 7, Content::Flat, 4},
        WindowCase{"radius 25, random", 530, 24, 25, Content::Random, 4},
        WindowCase{"radius 25, ties, one worker", 520, 20, 25, Content::Ties, 1},
        WindowCase{"radius 25, ramps", 300, 40, 25, Content::Ramp, 4},
        WindowCase{"radius 15, a strip of one column, bands", 513, 66, 15, Content::Random, 4},
        WindowCase{"radius wider than the picture", 9, 200, 12, Content::Ramp, 4},
        WindowCase{"radius taller than the picture", 40, 6, 10, Content::Random, 4},
        WindowCase{"32-bit counts", 5, 3, 130, Content::Random, 1},
        WindowCase{"32-bit counts, ties", 4, 70, 128, Content::Ties, 4}));

// A cancel while the windows run makes the pass return false and its
// windows stop soon (each band at its next row), on one worker and on
// several, for both kinds of window.
class CancelAfterQueries : public Progress
{
public:
    explicit CancelAfterQueries(int queries) : m_left(queries) {}
    void setComplexity(double) override {}
    void startIsolation() override {}
    void endIsolation() override {}
    void setEstimate(int) override {}
    void addStep(int) override {}
    // May be called from several workers at once, hence the atomics; they are mutable because the
    // interface makes the query const.
    bool cancelled() const override
    {
        ++m_asked;
        // fetch_sub returns the value before the subtraction. With 60 queries the first 60 calls
        // see 60 down to 1 and answer false; the 61st sees 0 and answers true, as do later ones.
        return m_left.fetch_sub(1) <= 0;
    }
    bool stopped() const override { return false; }
    int asked() const { return m_asked; }

private:
    mutable std::atomic<int> m_left;
    mutable std::atomic<int> m_asked{0};
};

TEST(Median, CancelDuringTheWindowsReturnsFalse)
{
    int const w = 300, h = 200;
    auto const img = randomImage(w, h, 5);
    std::vector<float> working(std::size_t(w) * std::size_t(h) * 3);
    // Radius 2 takes the single sliding histogram and radius 9 the column histograms, so each kind
    // of window meets the cancel on one worker and on four.
    for (int workers : {1, 4})
        for (int r : {2, 9}) {
            ScopedWorkerCount const count(workers);
            // The padding asks a few times; the windows ask once a row.
            CancelAfterQueries late(60);
            EXPECT_FALSE(medianPass(img.data(), working.data(), w, h, r, &late, 1.0))
                << workers << " workers, radius " << r;
            // Far more queries than a pass over 200 rows makes, so this one only counts. The same
            // picture and radius then have to finish, which shows that the false above came from
            // the cancel.
            CancelAfterQueries never(1 << 30);
            EXPECT_TRUE(medianPass(img.data(), working.data(), w, h, r, &never, 1.0));
            // A whole pass asks at least once a row; a cancelled one stops
            // after a few more questions than the 60 it took.
            EXPECT_GE(never.asked(), h);
            EXPECT_LT(late.asked(), 60 + 20) << workers << " workers, radius " << r;
        }
}

TEST(Median, BitExactWithOpenCV)
{
    int w = 0, h = 0;
    auto const input = loadRgba(QStringLiteral(CORVANTA_SOURCE_DIR "/effect/tests/data/median_input.png"), w, h);
    for (int k : {3, 5, 7, 9}) {
        int ew = 0, eh = 0;
        auto const expected =
            loadRgba(QStringLiteral(CORVANTA_SOURCE_DIR "/effect/tests/data/median_k%1.png").arg(k), ew, eh);
        // The size checks are fatal because the comparison below indexes the expected image by
        // positions in the input.
        ASSERT_EQ(ew, w);
        ASSERT_EQ(eh, h);
        std::vector<float> working(input.size() / 4 * 3);
        // The files are named by window side, the pass takes a radius: 3, 5, 7 and 9 become 1, 2,
        // 3 and 4.
        ASSERT_TRUE(medianPass(input.data(), working.data(), w, h, k / 2, nullptr, 1.0));
        int differing = 0;
        // i walks three floats per pixel while the expected image has four bytes per pixel: i = 7
        // is pixel 2, channel 1, at byte 2 * 4 + 1 = 9. The fourth byte is never compared.
        for (std::size_t i = 0; i < working.size(); ++i)
            if (working[i] != float(expected[i / 3 * 4 + i % 3]))
                ++differing;
        EXPECT_EQ(differing, 0) << "window " << k;
    }
}

// With memory lent to it the median gives the same working image: its
// padded copy goes into the room when the room holds it (and only then),
// and the pages of the ranges it was given get their memory, still zero,
// whether the bands run on one worker or on several.
TEST(Median, LentMemoryGivesTheSameImageAndTouchesTheRanges)
{
    struct Row
    {
        char const* what;
        int w, h, r;
        std::ptrdiff_t roomShortBy; // bytes the room lacks for the padded copy
    };
    Row const rows[] = {
        {"room just large enough", 120, 150, 4, 0},
        {"room one byte short", 120, 150, 4, 1},
        {"no padded copy at radius 0", 90, 70, 0, 0},
        {"one row, window larger than the image", 40, 1, 6, 0},
        {"rows of many bands, a large range", 300, 520, 3, 0},
    };
    std::size_t const page = std::size_t(::sysconf(_SC_PAGESIZE));
    for (Row const& row : rows) {
        auto const img = randomImage(row.w, row.h, unsigned(row.w + row.h + row.r));
        std::size_t const n = std::size_t(row.w) * std::size_t(row.h);
        std::vector<float> own(n * 3, -1.0f);
        // The yardstick for the row: the same pass without lent memory, under the usual number of
        // workers.
        ASSERT_TRUE(medianPass(img.data(), own.data(), row.w, row.h, row.r, nullptr, 1.0));
        std::size_t const padded = medianPaddedBytes(row.w, row.h, row.r);
        // The padded copy has r extra pixels on each side and three bytes per pixel. For 120 x 150
        // at radius 4 that is 3 * 128 * 158 = 60672 bytes; radius 0 needs none.
        EXPECT_EQ(padded, row.r == 0 ? 0 : 3 * std::size_t(row.w + 2 * row.r) * std::size_t(row.h + 2 * row.r));
        for (int workers : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << row.what << ", " << workers << " workers");
            ScopedWorkerCount const count(workers);
            // At radius 0 the padded size is 0, and the max still makes a room of one byte, so a
            // stray write would have somewhere to show. The subtraction is signed so that a
            // shortage larger than the size couldn't wrap round.
            std::size_t const roomBytes = std::max<std::ptrdiff_t>(1, std::ptrdiff_t(padded) - row.roomShortBy);
            PlaneBuffer<std::uint8_t> room(roomBytes);
            // Ranges that start and end within pages, one of several huge pages.
            PlaneBuffer<std::uint8_t> fresh(7 * n + 3 * page);
            MedianMemory memory;
            memory.paddedRoom = room.data();
            memory.paddedRoomBytes = roomBytes;
            // The first range ends at 6n + 5 and the second starts at 6n + page + 1, so they don't
            // overlap; the second ends at 7n + page + 1, inside the buffer. The struct holds only
            // pointers, so room and fresh have to outlive the pass.
            memory.touch = {{fresh.data() + 5, 6 * n}, {fresh.data() + 6 * n + page + 1, n}};
            std::vector<float> lent(n * 3, -1.0f);
            ASSERT_TRUE(medianPass(img.data(), lent.data(), row.w, row.h, row.r, nullptr, 1.0, &memory));
            EXPECT_EQ(std::memcmp(lent.data(), own.data(), n * 3 * sizeof(float)), 0);
            std::size_t missing = 0;
            for (PageRange const& range : memory.touch) {
                // mincore accepts only a page-aligned address, so the start is rounded down and
                // the length grows by the same amount. The low bit of each result byte tells
                // whether that page is resident.
                auto const start = reinterpret_cast<std::uintptr_t>(range.data) / page * page;
                std::size_t const length = reinterpret_cast<std::uintptr_t>(range.data) + range.bytes - start;
                std::vector<unsigned char> resident((length + page - 1) / page);
                ASSERT_EQ(::mincore(reinterpret_cast<void*>(start), length, resident.data()), 0);
                for (unsigned char res : resident)
                    missing += (res & 1) ? 0 : 1;
            }
            EXPECT_EQ(missing, 0u);
            // Has to follow the residency check, because reading a page may itself make it
            // resident. The whole buffer is counted, including the gap between the ranges and the
            // tail.
            EXPECT_EQ(std::count(fresh.data(), fresh.data() + fresh.size(), 0), std::ptrdiff_t(fresh.size()));
            // The room holds the padded copy (the input's first red value
            // sits at its corner) when it was large enough, else nothing.
            std::size_t const used = std::size_t(std::count_if(room.data(), room.data() + roomBytes,
                                                               [](std::uint8_t v) { return v != 0; }));
            if (row.r > 0 && row.roomShortBy == 0) {
                // Relies on the room starting out zero, so a byte other than zero shows that the
                // pass wrote there.
                EXPECT_GT(used, 0u);
                EXPECT_EQ(room[0], img[0]);
            } else {
                EXPECT_EQ(used, 0u);
            }
        }
    }
}

TEST(Hsv, ConversionsAndRoundTrip)
{
    // Hue is in degrees, saturation and value in percent. In the blue case below, green is the
    // strict maximum and would give about 179.985; taking blue as the maximum gives 240 - 60 =
    // 180.
    Hsv red = RgbToHsv(255, 0, 0);
    EXPECT_FLOAT_EQ(red.h, 0.0f);
    EXPECT_FLOAT_EQ(red.s, 100.0f);
    EXPECT_FLOAT_EQ(red.v, 100.0f);
    // Blue wins among channels within 0.1 of the maximum.
    EXPECT_FLOAT_EQ(RgbToHsv(0, 200.05f, 200).h, 180.0f);
    // Steps of 17 hit both 0 and 255, 16 levels per channel. The grid includes black and the
    // grays, where the spread between channels is 0 and a careless conversion would divide by it.
    for (int r = 0; r <= 255; r += 17)
        for (int g = 0; g <= 255; g += 17)
            for (int b = 0; b <= 255; b += 17) {
                Hsv c = RgbToHsv(float(r), float(g), float(b));
                float rr, gg, bb;
                HsvToRgb(c.h, c.s, c.v, rr, gg, bb);
                ASSERT_NEAR(rr, r, 0.01) << r << " " << g << " " << b;
                ASSERT_NEAR(gg, g, 0.01);
                ASSERT_NEAR(bb, b, 0.01);
            }
}

TEST(ColourCorrection, DocumentedCases)
{
    // oilSat and sat feed two separate options, the stroke option's own saturation and the image
    // saturation. In the third case the gray rises from 25% to 62.5% of 255, and neither hue nor
    // saturation may tint it.
    struct Case { float in[3]; int hue, oilSat, sat, lum; float out[3]; };
    Case const cases[] = {
        {{255, 0, 0}, 180, 0, 0, 0, {0, 255, 255}},           // red to cyan
        {{255, 0, 0}, -180, 0, 0, 0, {0, 255, 255}},
        {{63.75f, 63.75f, 63.75f}, 90, 0, 50, 100, {159.375f, 159.375f, 159.375f}}, // gray: only luminance
        {{100, 100, 100}, 45, 30, 0, 0, {100, 100, 100}},
    };
    for (Case const& c : cases) {
        OilstrOption o;
        o.saturation = c.oilSat;
        o.varying.imageHue = c.hue;
        o.varying.imageSaturation = c.sat;
        o.varying.imageLuminance = c.lum;
        std::vector<float> img(10 * 10 * 3);
        for (std::size_t i = 0; i < 100; ++i)
            std::copy(c.in, c.in + 3, img.begin() + std::ptrdiff_t(i) * 3);
        ASSERT_TRUE(colourCorrectionPass(img.data(), 10, 10, o, nullptr, 1.0));
        // The picture is one flat colour, so its first pixel stands for the rest.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(img[std::size_t(k)], c.out[k], 1e-3) << c.hue << " " << k;
    }
}

TEST(ColourCorrection, NegativeSaturationLeavesRangeButStaysFinite)
{
    OilstrOption o;
    // Set by hand so that the outcome depends on the image saturation alone and not on this
    // option's default.
    o.saturation = 0;
    o.varying.imageSaturation = -100; // satAdj -1
    o.varying.imageLuminance = -60;
    std::vector<float> img(10 * 10 * 3);
    for (std::size_t i = 0; i < 100; ++i) {
        img[3 * i] = 250; // low saturations turn negative
        img[3 * i + 1] = 200.0f + float(i % 10);
        img[3 * i + 2] = 190;
    }
    ASSERT_TRUE(colourCorrectionPass(img.data(), 10, 10, o, nullptr, 1.0));
    bool outside = false;
    for (std::size_t i = 0; i < 100; ++i)
        for (int k = 0; k < 3; ++k) {
            float const v = img[3 * i + std::size_t(k)];
            ASSERT_TRUE(std::isfinite(v)) << i << " " << k;
            outside = outside || v < 0.0f || v > 255.0f;
        }
    // At least one value has to lie outside 0 to 255: a clamp added inside the pass would fail
    // here, and later code has to be ready for such values.
    EXPECT_TRUE(outside);
}

TEST(Deformation, LagrangeIsExactOnCubics)
{
    int const n = 8;
    // Degree 3 in x and 2 in y, which four-point Lagrange interpolation reproduces up to rounding.
    // Linear interpolation would not: halfway between x = 5 and 6 the cubic term is 83.19, while
    // the mean of its neighbours is 85.25.
    auto f = [](float x, float y) { return 0.5f * x * x * x - x * y + 2.0f * y * y - 3.0f; };
    std::vector<float> grid(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            grid[std::size_t(y * n + x)] = f(float(x), float(y));
    // The positions stay between 1 and 5.5 so that four nodes around each fit in the grid: nodes 0
    // to 3 for 1.0, nodes 4 to 7 for 5.5.
    for (float gy : {1.0f, 2.25f, 3.5f, 4.9f})
        for (float gx : {1.0f, 1.75f, 3.1f, 5.5f})
            EXPECT_NEAR(LagrangeSample(grid.data(), n, gx, gy), f(gx, gy), 2e-3) << gx << "," << gy;
}

TEST(Deformation, SameSeedSameWarpAndRectanglesAgree)
{
    int const W = 90, H = 70;
    // The pattern climbs by 7 per column and wraps at 256, for example from 255 to 6 between x =
    // 36 and 37 in row 1, so that even a small shift changes values clearly.
    std::vector<float> full(std::size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                full[(std::size_t(y) * W + std::size_t(x)) * 3 + std::size_t(c)] =
                    float((x * 7 + y * 3 + c * 50) % 256);
    OilstrOption o;
    o.varying.deformAmount = 100;
    o.varying.deformDetail = 5;
    o.varying.deformRandom = 77;

    std::vector<float> a = full, b = full;
    ASSERT_TRUE(deformationPass(a.data(), W, H, 0, 0, W, H, o, nullptr, 1.0));
    ASSERT_TRUE(deformationPass(b.data(), W, H, 0, 0, W, H, o, nullptr, 1.0));
    // Exact equality: the warp may depend only on the picture, its geometry and the options. The
    // checks after it make sure that the warp does something and that the seed matters.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, full);
    o.varying.deformRandom = 78;
    std::vector<float> c = full;
    ASSERT_TRUE(deformationPass(c.data(), W, H, 0, 0, W, H, o, nullptr, 1.0));
    EXPECT_NE(a, c);

    // A rectangle of the same plane is displaced like the full image away
    // from its border (where sample positions are clamped).
    o.varying.deformRandom = 77;
    // The displacement has to stay well below the five-pixel margin skipped in the comparison; at
    // the amount of 100 used above, clamped samples could reach further in.
    o.varying.deformAmount = 3; // a displacement of about a pixel
    std::vector<float> whole = full;
    ASSERT_TRUE(deformationPass(whole.data(), W, H, 0, 0, W, H, o, nullptr, 1.0));
    int const left = 20, top = 15, w = 40, h = 30;
    std::vector<float> rect(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                rect[(std::size_t(y) * w + std::size_t(x)) * 3 + std::size_t(k)] =
                    full[(std::size_t(y + top) * W + std::size_t(x + left)) * 3 + std::size_t(k)];
    // left and top tell the pass where the rectangle lies in the W x H plane, so its pixel (0, 0)
    // gets the displacement of plane pixel (20, 15). With 0, 0 it would be warped like the plane's
    // corner.
    ASSERT_TRUE(deformationPass(rect.data(), w, h, left, top, W, H, o, nullptr, 1.0));
    for (int y = 5; y < h - 5; ++y)
        for (int x = 5; x < w - 5; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(rect[(std::size_t(y) * w + std::size_t(x)) * 3 + std::size_t(k)],
                            whole[(std::size_t(y + top) * W + std::size_t(x + left)) * 3 + std::size_t(k)], 1e-3)
                    << x << "," << y;
}

// A rectangle one pixel wide or high is warped along its length only; no
// sample is read outside it.
TEST(Deformation, OnePixelWideOrHighStaysInside)
{
    OilstrOption o;
    o.varying.deformAmount = 100;
    o.varying.deformDetail = 4;
    struct Size { int w, h; };
    for (Size const s : {Size{1, 1}, Size{1, 40}, Size{40, 1}}) {
        std::vector<float> img(std::size_t(s.w) * std::size_t(s.h) * 3);
        // The values lie between 10 and 209, which gives the bounds checked below. Zero is left
        // out, so a sample taken from cleared memory would pull a result under 10.
        for (std::size_t i = 0; i < img.size(); ++i)
            img[i] = float(10 + (i * 7) % 200);
        std::vector<float> out = img;
        ASSERT_TRUE(deformationPass(out.data(), s.w, s.h, 0, 0, 400, 300, o, nullptr, 1.0));
        for (float v : out) {
            ASSERT_TRUE(std::isfinite(v)) << s.w << "x" << s.h;
            EXPECT_GE(v, 10.0f - 1e-3f) << s.w << "x" << s.h;
            EXPECT_LE(v, 209.0f + 1e-3f) << s.w << "x" << s.h;
        }
        // A single pixel has no neighbour to take a value from, so 1 x 1 is exempt from having to
        // change.
        if (s.w * s.h > 1) {
            EXPECT_NE(out, img) << s.w << "x" << s.h; // still warped along its length
        }
    }
}
