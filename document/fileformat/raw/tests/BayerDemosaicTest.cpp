// The Bayer demosaic against an independent numpy transcription
// (reference/bayer_reference.py, run with /usr/bin/python3): the same
// floats for the four Bayer patterns, planes wider than a window and taller
// than a band, odd sizes, from a float plane and from 16-bit samples
// through per-colour tables with the rows handed out band by band; and a
// photograph seen through each pattern against the photograph, its borders
// included.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/tests/PhotoSupport.h"

#include "datastorage/ChannelSet.h"

#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <random>

namespace BayerDemosaicTests {

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::PixelPlane;

// The position in this array is the colour number used throughout: the bytes of a pattern, the
// index into the look-up tables and the channel within an interleaved pixel of the transcription
// all mean 0 red, 1 green, 2 blue. Reordering it would compare channels with the wrong partner.
const DataStorage::Channel kRGB[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

// Takes the colours of the top-left 2 x 2 sites in reading order and repeats that cell four times
// down, 16 bytes in all. For example (1, 0, 2, 1) gives rows of green, red and of blue, green in
// turn.
QByteArray pattern2x2(char a, char b, char c, char d)
{
    QByteArray p;
    for (int r = 0; r < 4; ++r)
        p.append(a).append(b).append(c).append(d);
    return p; // 2 columns x 8 rows
}

// The transcription's planes (h x w x 3 interleaved) for the site values.
std::vector<float> reference(const QByteArray& pattern, int w, int h, const std::vector<float>& sites)
{
    // The temporary file is removed when this object goes out of scope, so it has to outlive the
    // python run. Its layout is bare: the pattern's 16 bytes, width and height as 32-bit integers,
    // then the sites row by row as floats, all in the machine's own byte order; the script has to
    // read them in that order.
    QTemporaryFile in;
    EXPECT_TRUE(in.open());
    in.write(pattern);
    const std::int32_t dims[2] = {w, h};
    in.write(reinterpret_cast<const char*>(dims), sizeof dims);
    in.write(reinterpret_cast<const char*>(sites.data()), qint64(sites.size() * sizeof(float)));
    // Python opens the file by name while it is still open here; data left in Qt's write buffer
    // would reach it as a file cut short.
    in.flush();
    QProcess python;
    python.start("/usr/bin/python3",
                 {QString(CORVANTA_SOURCE_DIR) + "/document/fileformat/raw/tests/reference/bayer_reference.py",
                  in.fileName()});
    EXPECT_TRUE(python.waitForFinished(300000));
    const QByteArray theirs = python.readAllStandardOutput();
    std::vector<float> t(std::size_t(w) * std::size_t(h) * 3);
    // ASSERT cannot be used in a function that returns a value, so a failure here does not stop
    // the run. The size check guards the copy: a wrong byte count leaves the result at zero
    // instead of reading past the output. For 600 x 75 the count is 600 * 75 * 3 * 4 = 540000
    // bytes.
    EXPECT_EQ(qint64(theirs.size()), qint64(t.size() * sizeof(float)))
        << "python3 with numpy must be installed: " << python.readAllStandardError().constData();
    if (std::size_t(theirs.size()) == t.size() * sizeof(float))
        std::memcpy(t.data(), theirs.constData(), t.size() * sizeof(float));
    return t;
}

struct Case {
    const char* name;
    QByteArray pattern;
    int w, h;
};

// The sizes sit around steps of 64 rows and 256 columns. 65 rows are 64 + 1 and 128 are 2 * 64, so
// the last band is one row or a full one. 520 columns are 2 * 256 + 8, while 519 are 256 + 263: a
// remainder of 7 joins the run before it, a remainder of 8 gets its own. A change of either step
// needs new sizes here to keep these edges covered.
std::vector<Case> cases()
{
    return {
        {"RGGB 600 x 75 (three windows across, two bands)", pattern2x2(0, 1, 1, 2), 600, 75},
        {"BGGR 257 x 131 (odd sides)", pattern2x2(2, 1, 1, 0), 257, 131},
        {"GRBG 300 x 128 (two whole bands)", pattern2x2(1, 0, 2, 1), 300, 128},
        {"GBRG 9 x 8 (the smallest demosaiced)", pattern2x2(1, 2, 0, 1), 9, 8},
        {"RGGB 2 x 8", pattern2x2(0, 1, 1, 2), 2, 8},
        {"GRBG 3 x 9", pattern2x2(1, 0, 2, 1), 3, 9},
        {"BGGR 3 x 70", pattern2x2(2, 1, 1, 0), 3, 70},
        {"GBRG 513 x 65 (one row in the last band)", pattern2x2(1, 2, 0, 1), 513, 65},
        {"RGGB 520 x 9 (a last run of eight columns, the one before ending at the edge of its context)", pattern2x2(0, 1, 1, 2), 520, 9},
        {"BGGR 519 x 12 (a last run of 263 columns)", pattern2x2(2, 1, 1, 0), 519, 12},
    };
}

TEST(RawBayerDemosaic, PlaneEqualsAnIndependentTranscription)
{
    // One seeded generator runs through the whole list, so a case's noise depends on the cases
    // before it; inserting or reordering cases changes the values of the later ones. Both sides
    // are given the same sites, so no expected value depends on the seed.
    std::mt19937 g(17);
    std::uniform_real_distribution<float> u(0, 1);
    for (const Case& c : cases()) {
        const SensorColor colour(c.pattern);
        std::vector<float> sites(std::size_t(c.w) * std::size_t(c.h));
        for (float& v : sites)
            v = u(g) * u(g); // noise with dark and bright sites
        PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                         DataStorage::ChannelType_float, ISize(c.w, c.h), PixelPlane::ProfilePtr());
        std::vector<float> planes[3];
        for (int k = 0; k < 3; ++k) {
            // The filler is deliberately not zero: the transcription is given only the site
            // values, so a demosaic that used a filler as a sample would be likely to give other
            // floats.
            planes[k].assign(sites.size(), 0.5f); // other colours' values are not read
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    if (colour(unsigned(x), unsigned(y)) == k)
                        planes[k][std::size_t(y) * std::size_t(c.w) + std::size_t(x)] =
                            sites[std::size_t(y) * std::size_t(c.w) + std::size_t(x)];
            DataStorage::setData(*plane.channelReadWrite(kRGB[k]), plane.rect(), planes[k].data(),
                                 unsigned(c.w * sizeof(float)));
        }
        // The plane is input and output at once, and its samples are gone as a separate set after
        // this call; the transcription therefore works from the copy kept in sites.
        CameraSensor::DeMosaic(plane, c.pattern, nullptr);
        const std::vector<float> theirs = reference(c.pattern, c.w, c.h, sites);
        for (int k = 0; k < 3; ++k) {
            std::vector<float> ours(sites.size());
            DataStorage::getData(*plane.channelReadOnly(kRGB[k]), plane.rect(), ours.data(),
                                 unsigned(c.w * sizeof(float)));
            // The comparison is exact, without a tolerance, so even a changed order of float
            // operations on one side can fail it. Ours is one plane per colour and theirs is
            // interleaved: at width 600, pixel (5,2) is i = 1205, and its green is theirs[3616].
            for (std::size_t i = 0; i < ours.size(); ++i)
                ASSERT_EQ(ours[i], theirs[i * 3 + std::size_t(k)])
                    << c.name << ": pixel " << i % std::size_t(c.w) << "," << i / std::size_t(c.w) << " channel "
                    << k;
        }
    }
}

TEST(RawBayerDemosaic, SamplesThroughTablesEqualAnIndependentTranscription)
{
    // 16-bit samples through one table per colour: each band once, its rows
    // the transcription's.
    std::mt19937 g(23);
    std::uniform_real_distribution<float> u(0, 1);
    std::uniform_int_distribution<int> sample(0, 65535);
    std::vector<float> tables[3];
    // Each colour gets its own random table, so a sample looked up through another colour's table
    // gives an unrelated value and shows in the result. The tables have 65536 entries because a
    // sample can be any 16-bit number.
    for (auto& t : tables) {
        t.resize(65536);
        for (float& v : t)
            v = u(g);
    }
    const float* const lookups[3] = {tables[0].data(), tables[1].data(), tables[2].data()};
    for (const Case& c : cases()) {
        const SensorColor colour(c.pattern);
        const std::size_t n = std::size_t(c.w) * std::size_t(c.h);
        std::vector<unsigned short> samples(n);
        std::vector<float> sites(n);
        for (std::size_t i = 0; i < n; ++i) {
            samples[i] = static_cast<unsigned short>(sample(g));
            const unsigned x = unsigned(i % std::size_t(c.w)), y = unsigned(i / std::size_t(c.w));
            // The same look-up the demosaic has to make, done here in advance: the transcription
            // knows nothing of tables and is given the finished floats.
            sites[i] = tables[colour(x, y)][samples[i]];
        }
        std::vector<float> ours(n * 3, -1.0f);
        std::vector<int> handed(std::size_t(c.h), 0);
        std::mutex lock;
        CameraSensor::DeMosaic(samples.data(), lookups, c.w, c.h, c.pattern,
                               [&](int y0, int y1, float* const* rgb) {
                                   // The lock lets bands arrive from several threads. Without it,
                                   // a row handed out twice at the same moment would be a race on
                                   // its counter instead of a plain count of 2.
                                   std::lock_guard<std::mutex> guard(lock);
                                   // y1 is exclusive, and the band's planes begin at row y0, not
                                   // at the top of the picture. At width 600, in a band that
                                   // starts at row 64, pixel (5,70) is read at 6 * 600 + 5 = 3605
                                   // and stored from (70 * 600 + 5) * 3 = 126015 on.
                                   for (int y = y0; y < y1; ++y) {
                                       ++handed[std::size_t(y)];
                                       for (int x = 0; x < c.w; ++x)
                                           for (int k = 0; k < 3; ++k)
                                               ours[(std::size_t(y) * std::size_t(c.w) + std::size_t(x)) * 3 +
                                                    std::size_t(k)] =
                                                   rgb[k][std::size_t(y - y0) * std::size_t(c.w) + std::size_t(x)];
                                   }
                               },
                               nullptr);
        // Checked before the pixels, so that a row left out (0) or handed out twice (2) is
        // reported as such and not as a wrong colour somewhere in it.
        for (int y = 0; y < c.h; ++y)
            ASSERT_EQ(handed[std::size_t(y)], 1) << c.name << ": row " << y;
        const std::vector<float> theirs = reference(c.pattern, c.w, c.h, sites);
        for (std::size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], theirs[i]) << c.name << ": pixel " << i / 3 % std::size_t(c.w) << ","
                                          << i / 3 / std::size_t(c.w) << " channel " << i % 3;
    }
}

TEST(RawBayerDemosaic, PlanesOfOneColumnOrUnderEightRowsAreLeftAsTheyAre)
{
    // Under 8 rows the method does not run; a plane of one column has no
    // column 1 for its continuation (column -1) to take. Each site keeps
    // its sample in its own channel, the others as they were (the form
    // from 16-bit samples: 0 there). Two columns and eight rows demosaic
    // (the transcription's cases above).
    const QByteArray pattern = pattern2x2(0, 1, 1, 2);
    const SensorColor colour(pattern);
    // One column fails the width condition with rows to spare, once with more than 64 rows; 9 x 7
    // is wide enough but one row short.
    for (const auto& size : {std::make_pair(1, 8), std::make_pair(1, 70), std::make_pair(9, 7)}) {
        const int w = size.first, h = size.second;
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const std::size_t n = std::size_t(w) * std::size_t(h);
        PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                         DataStorage::ChannelType_float, ISize(w, h), PixelPlane::ProfilePtr());
        std::vector<float> before[3];
        for (int k = 0; k < 3; ++k) {
            before[k].resize(n);
            // The three channels differ at each pixel, because 0, 3 and 6 stay apart modulo 11, so
            // exchanged channels would show. Pixel 1 holds 7/11, 10/11 and 2/11.
            for (std::size_t i = 0; i < n; ++i)
                before[k][i] = float((i * 7 + std::size_t(k) * 3) % 11) / 11.0f;
            DataStorage::setData(*plane.channelReadWrite(kRGB[k]), plane.rect(), before[k].data(),
                                 unsigned(w * sizeof(float)));
        }
        CameraSensor::DeMosaic(plane, pattern, nullptr);
        for (int k = 0; k < 3; ++k) {
            std::vector<float> after(n);
            DataStorage::getData(*plane.channelReadOnly(kRGB[k]), plane.rect(), after.data(),
                                 unsigned(w * sizeof(float)));
            EXPECT_EQ(after, before[k]) << "channel " << k;
        }
        std::vector<unsigned short> samples(n);
        for (std::size_t i = 0; i < n; ++i)
            samples[i] = static_cast<unsigned short>(i);
        std::vector<float> table(65536);
        for (std::size_t v = 0; v < table.size(); ++v)
            table[v] = float(v) / 65535.0f;
        const float* const lookups[3] = {table.data(), table.data(), table.data()};
        // Zero is an expected result here, for the two colours a site does not have. Starting from
        // -1 keeps an entry that was never written from passing as such a zero.
        std::vector<float> rgb(n * 3, -1.0f);
        CameraSensor::DeMosaic(samples.data(), lookups, w, h, pattern,
                               [&](int y0, int y1, float* const* out) {
                                   for (int y = y0; y < y1; ++y)
                                       for (int x = 0; x < w; ++x)
                                           for (int k = 0; k < 3; ++k)
                                               rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 +
                                                   std::size_t(k)] =
                                                   out[k][std::size_t(y - y0) * std::size_t(w) + std::size_t(x)];
                               },
                               nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                    // In a single column of this pattern the sites alternate red and green, so
                    // blue is expected to be 0 in all its rows.
                    const float expected = colour(unsigned(x), unsigned(y)) == k ? table[samples[i]] : 0.0f;
                    ASSERT_EQ(rgb[i * 3 + std::size_t(k)], expected) << x << "," << y << " channel " << k;
                }
    }
}

TEST(RawBayerDemosaic, SamplesThroughTablesRefuseAShortPattern)
{
    // The size, 64 x 16, is large enough to be demosaiced, which leaves the pattern of 4 bytes
    // instead of 16 as the reason for the refusal.
    const std::vector<unsigned short> samples(64 * 16, 0);
    std::vector<float> table(65536, 0.0f);
    const float* const lookups[3] = {table.data(), table.data(), table.data()};
    bool called = false;
    EXPECT_THROW(CameraSensor::DeMosaic(samples.data(), lookups, 64, 16, QByteArray(4, '\0'),
                                        [&](int, int, float* const*) { called = true; }, nullptr),
                 FileFormatError);
    // The refusal has to come before the first band: a caller that stores rows as they arrive must
    // not be left with part of a picture.
    EXPECT_FALSE(called);
}

TEST(RawBayerDemosaic, PhotographThroughEachPatternHoldsItsQuality)
{
    // Each site keeps only its colour's sample of the photograph; the
    // developed picture against the photograph, over the whole picture and
    // over the outer four rows and columns alone (where the border rule
    // stands in for the missing neighbours).
    using namespace RawPhotoSupport;
    const Picture truth = photo();
    // Stops at once on an empty or tiny picture, where the outer four columns would be a large
    // share of the whole and the two figures below would say little.
    ASSERT_GT(truth.w, 100);
    struct Pattern {
        const char* name;
        QByteArray bytes;
    };
    const Pattern patterns[] = {{"RGGB", pattern2x2(0, 1, 1, 2)},
                                {"BGGR", pattern2x2(2, 1, 1, 0)},
                                {"GRBG", pattern2x2(1, 0, 2, 1)},
                                {"GBRG", pattern2x2(1, 2, 0, 1)}};
    for (const Pattern& pattern : patterns) {
        const SensorColor colour(pattern.bytes);
        PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                         DataStorage::ChannelType_float, ISize(truth.w, truth.h), PixelPlane::ProfilePtr());
        for (int k = 0; k < 3; ++k) {
            std::vector<float> v(std::size_t(truth.w) * std::size_t(truth.h), 0.0f);
            for (int y = 0; y < truth.h; ++y)
                for (int x = 0; x < truth.w; ++x)
                    if (colour(unsigned(x), unsigned(y)) == k)
                        v[std::size_t(y) * std::size_t(truth.w) + std::size_t(x)] = truth.at(x, y, k);
            DataStorage::setData(*plane.channelReadWrite(kRGB[k]), plane.rect(), v.data(),
                                 unsigned(truth.w * sizeof(float)));
        }
        CameraSensor::DeMosaic(plane, pattern.bytes, nullptr);
        // The copy supplies the dimensions; its values are then replaced channel by channel, so
        // nothing of the photograph is left in it when it is measured.
        Picture ours = truth;
        std::vector<float> v(std::size_t(truth.w) * std::size_t(truth.h));
        for (int k = 0; k < 3; ++k) {
            DataStorage::getData(*plane.channelReadOnly(kRGB[k]), plane.rect(), v.data(),
                                 unsigned(truth.w * sizeof(float)));
            for (std::size_t i = 0; i < v.size(); ++i)
                ours.v[i * 3 + std::size_t(k)] = v[i];
        }
        const double whole = psnr(ours, truth, [](int, int) { return true; });
        // Counts a frame four pixels wide: at a width of 200 these are columns 0 to 3 and 196 to
        // 199, and the same for the rows.
        const double border = psnr(ours, truth, [&](int x, int y) {
            return x < 4 || y < 4 || x >= truth.w - 4 || y >= truth.h - 4;
        });
        std::printf("%s: PSNR %.2f dB against the photograph, %.2f dB on the outer four rows and columns\n",
                    pattern.name, whole, border);
        // Measured: 36.51 to 36.69 dB whole, 40.42 to 41.18 dB at the
        // borders (continuing the raw samples through every step instead
        // gave 0.03 to 0.25 dB less there).
        EXPECT_GT(whole, 36.4) << pattern.name;
        // Both limits lie a little under the lowest measured figure, 0.11 dB for the whole and
        // 0.22 dB for the border. A pattern at the upper end of the range, 41.18 dB, can lose
        // almost 1 dB before this fails, so compare the printed figures as well after a change to
        // the demosaic.
        EXPECT_GT(border, 40.2) << pattern.name;
    }
}

} // namespace BayerDemosaicTests
