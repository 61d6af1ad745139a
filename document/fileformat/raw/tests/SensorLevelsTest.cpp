// The levels every camera reader keeps: the depth against what its codec
// holds, black against white, each site's own black (taken onto the
// colours, moved with the pattern, taken off the samples) and the test of
// a picture that comes out in one colour from samples that vary.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/CameraSensor.h"

#include "datastorage/ChannelSet.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::PixelPlane;

namespace {

// The refusal a call throws ("" for none).
std::string levelsRefusal(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileFormatError& e) {
        return e.message().toStdString();
    }
    return std::string();
}

// 2 columns x 8 rows of a 2 x 2 pattern a b / c d.
QByteArray levelsBayer(char a, char b, char c, char d)
{
    QByteArray p;
    for (int r = 0; r < 4; ++r)
        p.append(a).append(b).append(c).append(d);
    return p;
}

PixelPlane levelsPlane(int w, int h, int type)
{
    return PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false), type, ISize(w, h),
                      PixelPlane::ProfilePtr());
}

std::vector<unsigned short> levelsChannel(const PixelPlane& p, DataStorage::Channel id)
{
    std::vector<unsigned short> v(std::size_t(p.width()) * std::size_t(p.height()));
    DataStorage::getData(*p.channelReadOnly(id), p.rect(), v.data(), unsigned(p.width() * 2));
    return v;
}

void levelsSetChannel(PixelPlane& p, DataStorage::Channel id, const std::vector<unsigned short>& v)
{
    DataStorage::setData(*p.channelReadWrite(id), p.rect(), v.data(), unsigned(p.width() * 2));
}

// Each site's black (its colour's BlackLevel and its own above it).
unsigned levelsSiteBlack(const CameraSensor& s, unsigned x, unsigned y)
{
    const unsigned c = static_cast<unsigned char>(s.CFAPattern[int((y & 7) * 2 + (x & 1))]);
    return s.BlackLevel[c] + s.SiteBlackAt(x, y);
}

} // namespace

TEST(SensorLevels, TheDepthAgainstWhatTheCodecHolds)
{
    const struct {
        std::uint64_t depth;
        unsigned holds;
        unsigned white;
        const char* refusal;
    } cases[] = {
        {0, 16, 0, ""},
        {1, 12, 1, ""},
        {11, 12, 2047, ""},
        {12, 12, 4095, ""},
        {13, 12, 0, "Damaged file! The white level 8191 lies above the largest sample of 12 bits."},
        {14, 12, 0, "Damaged file! The white level 16383 lies above the largest sample of 12 bits."},
        {16, 12, 0, "Damaged file! The white level 65535 lies above the largest sample of 12 bits."},
        {16, 16, 65535, ""},
        {17, 16, 0, "Damaged file! A depth of 17 bits lies above the 16 bits the samples hold."},
        {17, 12, 0, "Damaged file! A depth of 17 bits lies above the 12 bits the samples hold."},
        {32, 16, 0, "Damaged file! A depth of 32 bits lies above the 16 bits the samples hold."},
        {16001, 12, 0, "Damaged file! A depth of 16001 bits lies above the 12 bits the samples hold."},
        {65535, 16, 0, "Damaged file! A depth of 65535 bits lies above the 16 bits the samples hold."},
        // Not taken modulo anything: 2^32 + 12 is no depth of 12 bits.
        {(1ull << 32) + 12, 16, 0,
         "Damaged file! A depth of 4294967308 bits lies above the 16 bits the samples hold."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        unsigned white = 0;
        EXPECT_EQ(levelsRefusal([&] { white = CameraSensor::WhiteOfDepth(c.depth, c.holds); }), c.refusal);
        if (!*c.refusal) {
            EXPECT_EQ(white, c.white);
        }
    }
}

TEST(SensorLevels, BlackAgainstWhite)
{
    const struct {
        std::uint64_t white;
        std::vector<std::uint64_t> blacks;
        const char* refusal;
    } cases[] = {
        {4095, {4094}, ""},
        {4095, {4095}, "Damaged file! The white level 4095 is not above the black level 4095."},
        {4095, {64, 5000, 4096}, "Damaged file! The white level 4095 is not above the black level 5000."},
        {4095, {}, ""},
        {1, {}, ""},
        {0, {}, "Damaged file! The white level 0 is not above the black level 0."},
        {65535, {65545}, "Damaged file! The white level 65535 is not above the black level 65545."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelsRefusal([&] { CameraSensor::RefuseLevels(c.white, c.blacks); }), c.refusal) << c.white;

    // The record: each colour's black, and each site's own above it.
    CameraSensor s;
    s.CFAPattern = levelsBayer(0, 1, 1, 2);
    s.WhiteLevel = 45;
    ASSERT_TRUE(s.SetSiteBlacks({10, 20, 40, 44}, 2, 2));
    EXPECT_EQ(levelsRefusal([&] { s.CheckLevels(); }), "");
    ASSERT_TRUE(s.SetSiteBlacks({10, 20, 45, 44}, 2, 2)); // the green of the blue rows at the white
    EXPECT_EQ(levelsRefusal([&] { s.CheckLevels(); }),
              "Damaged file! The white level 45 is not above the black level 45.");
    ASSERT_TRUE(s.SetSiteBlacks({10, 50, 20, 44}, 2, 2)); // the green of the red rows above it
    EXPECT_EQ(levelsRefusal([&] { s.CheckLevels(); }),
              "Damaged file! The white level 45 is not above the black level 50.");
    s.SiteBlack.clear();
    s.BlackLevel = {10, 20, 45};
    EXPECT_EQ(levelsRefusal([&] { s.CheckLevels(); }),
              "Damaged file! The white level 45 is not above the black level 45.");
}

TEST(SensorLevels, EachSiteKeepsItsOwnBlack)
{
    // Blacks row by row: red 10, green 20 / green 30, blue 40 on R G / G B.
    CameraSensor s;
    s.CFAPattern = levelsBayer(0, 1, 1, 2);
    ASSERT_TRUE(s.SetSiteBlacks({10, 20, 30, 40}, 2, 2));
    EXPECT_EQ(s.BlackLevel, (std::vector<unsigned short>{10, 20, 40}));
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 4; ++x)
            EXPECT_EQ(levelsSiteBlack(s, x, y), (y & 1) ? ((x & 1) ? 40u : 30u) : ((x & 1) ? 20u : 10u))
                << x << "," << y;
    // The same values on B G / G R: blue 10, red 40.
    s.CFAPattern = levelsBayer(2, 1, 1, 0);
    ASSERT_TRUE(s.SetSiteBlacks({10, 20, 30, 40}, 2, 2));
    EXPECT_EQ(s.BlackLevel, (std::vector<unsigned short>{40, 20, 10}));
    EXPECT_EQ(levelsSiteBlack(s, 0, 1), 30u);
    EXPECT_EQ(levelsSiteBlack(s, 1, 0), 20u);
    // Every colour's sites agree: no site of its own.
    ASSERT_TRUE(s.SetSiteBlacks({10, 20, 20, 40}, 2, 2));
    EXPECT_TRUE(s.SiteBlack.empty());
    EXPECT_EQ(s.BlackLevel, (std::vector<unsigned short>{40, 20, 10}));
    // A repeat of one row of two: every row the same, across both columns.
    s.CFAPattern = levelsBayer(0, 1, 1, 2);
    ASSERT_TRUE(s.SetSiteBlacks({5, 7}, 1, 2));
    EXPECT_EQ(s.BlackLevel, (std::vector<unsigned short>{5, 5, 7}));
    EXPECT_EQ(levelsSiteBlack(s, 1, 0), 7u);
    EXPECT_EQ(levelsSiteBlack(s, 0, 1), 5u);
    EXPECT_EQ(levelsSiteBlack(s, 3, 5), 7u);
    // A repeat of three rows over the pattern's two: the sites' rows run on.
    ASSERT_TRUE(s.SetSiteBlacks({1, 2, 3, 4, 5, 6}, 3, 2));
    for (unsigned y = 0; y < 12; ++y)
        for (unsigned x = 0; x < 2; ++x)
            EXPECT_EQ(levelsSiteBlack(s, x, y), (y % 3) * 2 + x + 1) << x << "," << y;
    // Six by six patterns and staggered 4 x 4 ones by their own lookups.
    CameraSensor six;
    six.Pattern6x6 = true;
    six.CFAPattern = QByteArray(36, '\1');
    six.CFAPattern[7] = 0;
    six.CFAPattern[35] = 2;
    std::vector<unsigned> v(36, 100);
    v[7] = 300;
    v[35] = 200;
    v[20] = 150;
    ASSERT_TRUE(six.SetSiteBlacks(v, 6, 6));
    EXPECT_EQ(six.BlackLevel, (std::vector<unsigned short>{300, 100, 200}));
    EXPECT_EQ(six.SiteBlackAt(20 % 6, 20 / 6), 50u);
    EXPECT_EQ(six.SiteBlackAt(20 % 6 + 6, 20 / 6 + 6), 50u);
    CameraSensor staggered;
    staggered.CFALayout = 2;
    staggered.CFAPattern = QByteArray("\1\0\1\2\2\1\0\1\1\0\1\2\2\1\0\1", 16);
    ASSERT_TRUE(staggered.SetSiteBlacks({9, 1, 9, 2, 3, 9, 4, 9, 9, 5, 9, 6, 7, 9, 8, 9}, 4, 4));
    EXPECT_EQ(staggered.BlackLevel, (std::vector<unsigned short>{1, 9, 2}));
    EXPECT_EQ(staggered.SiteBlackAt(2, 1), 3u); // red 4 over red's 1
    // Too few values, or no pattern: the record is left alone.
    CameraSensor t;
    t.CFAPattern = levelsBayer(0, 1, 1, 2);
    t.BlackLevel = {1, 2, 3};
    EXPECT_FALSE(t.SetSiteBlacks({10, 20, 30}, 2, 2));
    EXPECT_FALSE(t.SetSiteBlacks({10, 20, 30, 40}, 0, 2));
    t.CFAPattern.clear();
    EXPECT_FALSE(t.SetSiteBlacks({10, 20, 30, 40}, 2, 2));
    EXPECT_EQ(t.BlackLevel, (std::vector<unsigned short>{1, 2, 3}));
    EXPECT_TRUE(t.SiteBlack.empty());
}

TEST(SensorLevels, TheMakersFourBlacksGoToTheirSites)
{
    // Red, the green of the red rows, the green of the blue rows, blue, on
    // each of the four Bayer patterns.
    const unsigned rggb[4] = {100, 110, 120, 130};
    const struct {
        QByteArray pattern;
        unsigned sites[4]; // row by row
    } cases[] = {
        {levelsBayer(0, 1, 1, 2), {100, 110, 120, 130}},
        {levelsBayer(2, 1, 1, 0), {130, 120, 110, 100}},
        {levelsBayer(1, 0, 2, 1), {110, 100, 130, 120}},
        {levelsBayer(1, 2, 0, 1), {120, 130, 100, 110}},
    };
    for (const auto& c : cases) {
        CameraSensor s;
        s.CFAPattern = c.pattern;
        ASSERT_TRUE(s.SetColourBlacks(rggb));
        EXPECT_EQ(s.BlackLevel, (std::vector<unsigned short>{100, 110, 130}));
        for (unsigned k = 0; k < 4; ++k)
            EXPECT_EQ(levelsSiteBlack(s, k % 2, k / 2), c.sites[k]) << k;
    }
}

TEST(SensorLevels, SiteBlacksMoveWithThePattern)
{
    // Margins of each parity in both coordinates: the site at the new
    // origin keeps its black.
    for (unsigned left : {0u, 1u, 2u, 3u})
        for (unsigned top : {0u, 1u, 2u, 3u}) {
            CameraSensor s;
            s.CFAPattern = levelsBayer(0, 1, 1, 2);
            ASSERT_TRUE(s.SetSiteBlacks({10, 20, 30, 40}, 2, 2));
            CameraSensor moved = s;
            moved.LeftMargin = left;
            moved.TopMargin = top;
            moved.MovingMosaic();
            for (unsigned y = 0; y < 4; ++y)
                for (unsigned x = 0; x < 4; ++x)
                    EXPECT_EQ(levelsSiteBlack(moved, x, y), levelsSiteBlack(s, x + left, y + top))
                        << left << "," << top << " at " << x << "," << y;
        }
}

TEST(SensorLevels, SiteBlacksComeOffTheSamples)
{
    CameraSensor s;
    s.CFAPattern = levelsBayer(0, 1, 1, 2);
    ASSERT_TRUE(s.SetSiteBlacks({10, 20, 35, 40}, 2, 2)); // the blue rows' green 15 above green's 20
    const int w = 6, h = 70;                              // more rows than one band
    PixelPlane p = levelsPlane(w, h, DataStorage::ChannelType_u16);
    std::vector<unsigned short> green(std::size_t(w) * h, 0), red = green;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool g = ((x + y) & 1) != 0;
            (g ? green : red)[std::size_t(y) * w + x] = static_cast<unsigned short>(y == 69 ? 7 : 1000 + x);
        }
    levelsSetChannel(p, DataStorage::chGreen, green);
    levelsSetChannel(p, DataStorage::chRed, red);
    s.TakeSiteBlacks(p);
    const std::vector<unsigned short> g2 = levelsChannel(p, DataStorage::chGreen),
                                      r2 = levelsChannel(p, DataStorage::chRed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const bool ownGreen = (y & 1) && !(x & 1);
            const int expected = ownGreen ? std::max(0, int(green[i]) - 15) : int(green[i]);
            EXPECT_EQ(g2[i], expected) << x << "," << y;
            EXPECT_EQ(r2[i], red[i]) << x << "," << y;
        }
    // Nothing of its own: the samples stay.
    CameraSensor plain;
    plain.CFAPattern = levelsBayer(0, 1, 1, 2);
    plain.TakeSiteBlacks(p);
    EXPECT_EQ(levelsChannel(p, DataStorage::chGreen), g2);
}

TEST(SensorLevels, OneColourFromSamplesThatVaryAsStored)
{
    PixelPlane flat = levelsPlane(8, 8, DataStorage::ChannelType_u16);
    const unsigned short grey = 1234;
    for (DataStorage::Channel id : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
        flat.channelWriteOnly(id)->fillRect(flat.rect(), &grey);
    PixelPlane varied = flat;
    std::vector<unsigned short> v(64, grey);
    v[9] = 1;
    levelsSetChannel(varied, DataStorage::chBlue, v);
    const std::string text =
        "The picture came out in one colour from sensor data that varies: the file's levels or colour tags "
        "may be damaged.";

    // From the histograms (the samples as stored).
    CameraSensor s;
    s.Histograms.assign(3, std::vector<unsigned>(65536, 0));
    s.Histograms[0][100] = 5;
    s.Histograms[1][200] = 5;
    s.Histograms[2][300] = 5;
    EXPECT_FALSE(s.StoredSamplesVary()); // each plane of one value
    EXPECT_EQ(s.OneColourWarning(flat).toStdString(), "");
    s.Histograms[1][201] = 1;
    EXPECT_TRUE(s.StoredSamplesVary());
    EXPECT_EQ(s.OneColourWarning(flat).toStdString(), text);
    EXPECT_EQ(s.OneColourWarning(varied).toStdString(), "");

    // Noted as stored, the notes stand for the histograms (which a reader
    // may count after the levels come off).
    CameraSensor n;
    n.Histograms = s.Histograms;
    n.NoteStoredSamples(0, 500, 500);
    n.NoteStoredSamples(2, 70, 70);
    EXPECT_FALSE(n.StoredSamplesVary());
    n.NoteStoredSamples(4, 0, 9); // no such plane
    n.NoteStoredSamples(1, 9, 3); // nothing noted
    EXPECT_FALSE(n.StoredSamplesVary());
    n.NoteStoredSamples(2, 71, 71);
    EXPECT_TRUE(n.StoredSamplesVary());
    EXPECT_EQ(n.OneColourWarning(flat).toStdString(), text);
    CameraSensor none;
    EXPECT_FALSE(none.StoredSamplesVary());
    EXPECT_EQ(none.OneColourWarning(flat).toStdString(), "");
}
