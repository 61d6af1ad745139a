// The display data cache in colour-managed mode: texels converted to an
// injected monitor profile, compared with Little CMS's transicc on the same
// pixels and profiles; the converted copy's invalidation; the indexed
// palette path.
#include "gpu/DisplayCache.h"
#include "gpu/tests/DisplayCacheTestUtil.h"

#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/XFormCache.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Nuvel {
namespace GPU {

using namespace Nuvel::DataStorage;
using namespace Nuvel::GPU::CacheTest;

namespace {

// These strings are built at start-up in the order they stand here, so kProfileDir must come
// before the two paths made from it. The case table stores their addresses, and the text is read
// only once a test runs.
const QString kProfileDir = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/");
const QString kSRGBProfile = kProfileDir + QStringLiteral("sRGB.icc");
const QString kMonitorProfile = kProfileDir + QStringLiteral("compatibleWithAdobeRGB1998.icc");
const QString kCMYKProfile = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc");
const QString kLabProfile = QStringLiteral("*Lab");

// transicc's answers (0..255 RGB) for input lines, perceptual intent.
std::vector<std::array<double, 3>> transicc(const QString& in, const QString& out, const QStringList& lines)
{
    // Callers recognise a failure by the count: whatever goes wrong here, the list comes back
    // empty or short, and their check of its size against the number of input lines fails.
    std::vector<std::array<double, 3>> result;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("transicc"));
    if (tool.isEmpty())
        return result;
    QProcess p;
    // The switches ask for perceptual intent and terse output, so that the answers are bare
    // numbers which can be split at blanks.
    p.start(tool, { QStringLiteral("-t0"), QStringLiteral("-n"), QStringLiteral("-i") + in, QStringLiteral("-o") + out });
    if (!p.waitForStarted())
        return result;
    // The last line needs its own line end, and closing the channel gives the tool its end of
    // input. Without that it would go on waiting for pixels until the time limit below.
    p.write(lines.join(QLatin1Char('\n')).toLatin1() + "\n");
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QStringList answers = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& a : answers) {
        // simplified() turns tabs and runs of blanks into single spaces. Lines with fewer than
        // three fields, such as the empty one after the last line end, are passed over.
        const QStringList v = a.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (v.size() < 3)
            continue;
        // One field that is no number ends the loop and drops the whole line. Answer i belongs to
        // input line i only while no line is dropped, which is why callers compare the sizes
        // before they index.
        bool ok = true;
        std::array<double, 3> rgb {};
        for (int i = 0; i < 3 && ok; ++i)
            rgb[size_t(i)] = v[i].toDouble(&ok);
        if (ok)
            result.push_back(rgb);
    }
    return result;
}

// A macro and not a function, because FAIL() returns from the function it stands in, and that has
// to be the test body. A missing tool thus fails the test instead of skipping it.
#define REQUIRE_TRANSICC()                                                                                  \
    if (QStandardPaths::findExecutable(QStringLiteral("transicc")).isEmpty())                              \
    FAIL() << "transicc (liblcms2-utils) is missing: run scripts/install-deps.sh"

// The order of channels counts: it numbers the samples for sampleAt and sets the order of
// transicc's input. The first channel tells CMYK and Lab from RGB, and an alpha channel must come
// last, since the test takes the last index for it.
struct ManagedCase {
    const char* name;
    std::vector<Channel> channels;
    ChannelType type;
    const QString* profile;
    eTexFormat format;
    std::vector<Channel> shown = {}; // empty: every channel; others enter the transform as 0
};

// googletest finds this by argument-dependent lookup and prints the name in its messages in place
// of the raw bytes of the struct.
void PrintTo(const ManagedCase& c, std::ostream* os) { *os << c.name; }

class ManagedTexels : public ::testing::TestWithParam<ManagedCase> {};

// Pixels spread over the image (tile borders included) and one uniform
// tile, converted through the converted copy, within 2 levels of
// transicc; alpha passes unchanged.
TEST_P(ManagedTexels, MatchTransicc)
{
    REQUIRE_TRANSICC();
    const ManagedCase& c = GetParam();
    // "*Lab": the registry's built-in Lab (D50), transicc's own "*Lab".
    const auto source = c.profile->startsWith(QLatin1Char('*')) ? ManagerCMM_Profile()->Get(*c.profile)
                                                                : loadProfile(*c.profile);
    const auto monitor = loadProfile(kMonitorProfile);
    ASSERT_TRUE(source && monitor);
    // With tiles of 64 this gives three columns and two rows. The last column is 2 pixels wide and
    // the last row 36 high, so partly filled tiles are tested too.
    const ISize size(130, 100);
    auto pyramid = makePyramid(c.channels, c.type, size, source);
    // Tile (1, 1) uniform: every channel at its value of pixel (3, 4).
    for (size_t ci = 0; ci < c.channels.size(); ++ci) {
        // Holds the sample in the channel's own type, in the first 1, 2 or 4 bytes. memcpy is used
        // because the byte array need not be aligned for a wider type.
        uint8_t raw[8] = {};
        const double v = sampleAt(c.type, int(ci), 3, 4);
        if (c.type == ChannelType_u8)
            raw[0] = uint8_t(v);
        else if (c.type == ChannelType_u16) {
            const uint16_t s = uint16_t(v);
            std::memcpy(raw, &s, 2);
        } else {
            const float s = float(v);
            std::memcpy(raw, &s, 4);
        }
        // Right and bottom are exclusive, so the tile ends at row 100 with the image and not at
        // 128.
        pyramid->channelReadWrite(c.channels[ci])->fillRect(Detail::RectT<int>(64, 64, 128, 100), raw);
    }
    DisplayCacheHolder holder;
    ASSERT_TRUE(holder.InitCache(pyramid.get(), channelSet(c.shown.empty() ? c.channels : c.shown), monitor));
    const sCacheEntry& e = *holder.Entry();
    ASSERT_EQ(e.texFormat, c.format);
    ASSERT_EQ(e.mode, sCacheEntry::ModeConvertedCopy);
    EXPECT_FALSE(holder.DirectCopy());
    ASSERT_TRUE(e.processing);

    // The fill value is a marker: in a format without alpha the top byte of each probed texel must
    // still be 0xDE after the read.
    std::vector<uint32_t> texels(size_t(size.width) * size.height, 0xDEADBEEFu);
    // The last argument is the length of a row in bytes, here 130 x 4 = 520.
    ASSERT_TRUE(holder.GetData(0, Detail::RectT<int>(0, 0, size.width, size.height), texels.data(),
        unsigned(size.width * 4)));

    // The probe pixels and their transicc input lines.
    struct Probe { int x, y; };
    // The steps give 15 rows (0 to 98) of 15 columns (0 to 126), 225 probes. The three added by
    // hand lie on both sides of the uniform tile's corner and on the last pixel, which the steps
    // miss.
    std::vector<Probe> probes;
    for (int y = 0; y < size.height; y += 7)
        for (int x = 0; x < size.width; x += 9)
            probes.push_back({ x, y });
    probes.push_back({ 63, 63 });
    probes.push_back({ 64, 64 });
    probes.push_back({ 129, 99 });
    const bool cmyk = c.channels[0] == chCyan;
    const bool lab = c.channels[0] == chL;
    const int colours = cmyk ? 4 : 3;
    QStringList lines;
    for (const Probe& p : probes) {
        // Must describe the same rectangle as the fillRect above. The lower edge needs no test, as
        // it is the image's own.
        const bool uniform = p.x >= 64 && p.x < 128 && p.y >= 64;
        QStringList v;
        for (int ci = 0; ci < colours; ++ci) {
            // An index equal to the list's size counts as not shown. In RGB8BlueOff blue is not
            // among the two shown channels, so the index is 2, the size is 2, and transicc gets 0
            // for blue.
            const bool hidden = !c.shown.empty() && indexIn(c.shown, c.channels[size_t(ci)]) == int(c.shown.size());
            const double s = hidden ? 0.0 : uniform ? sampleAt(c.type, ci, 3, 4) : sampleAt(c.type, ci, p.x, p.y);
            // Brings integer samples to 0..1, while float samples are there already. An 8-bit 51
            // becomes 0.2, which is written below as 51 for RGB or as 20 percent for an ink.
            const double unit = c.type == ChannelType_u8 ? s / 255 : c.type == ChannelType_u16 ? s / 65535 : s;
            // The formulas fit 8-bit samples only, and the Lab cases in the table are all of that
            // type. Sample 255 gives L 100, and sample 128 gives a or b 0.
            if (lab) {
                // 8-bit Lab: L x 255 / 100, a + 128, b + 128; hidden: L 50, a = b = 0.
                if (hidden)
                    v << QString::number(ci == 0 ? 50.0 : 0.0, 'f', 6);
                else
                    v << QString::number(ci == 0 ? s * 100 / 255 : s - 128, 'f', 6);
                continue;
            }
            v << QString::number(cmyk ? unit * 100 : unit * 255, 'f', 6);
        }
        lines << v.join(QLatin1Char(' '));
    }
    const auto want = transicc(*c.profile, kMonitorProfile, lines);
    // Has to stop the test, because the loop below indexes the answers by probe number and would
    // read past the end of a shorter list.
    ASSERT_EQ(want.size(), probes.size());
    const bool alpha = c.format == TEX_A8R8G8B8;
    int worst = 0, compared = 0, beyond2 = 0;
    for (size_t i = 0; i < probes.size(); ++i) {
        const uint32_t t = texels[size_t(probes[i].y * size.width + probes[i].x)];
        const int got[3] = { int((t >> 16) & 255), int((t >> 8) & 255), int(t & 255) };
        // Most Lab samples of the pattern lie outside the monitor's gamut,
        // where the two engines clip differently: Lab is compared in gamut.
        bool inGamut = true;
        // A component within half a level of 0 or 255 is taken as clipped, and one such component
        // is enough to leave out a Lab pixel.
        for (int k = 0; k < 3; ++k)
            inGamut = inGamut && want[i][size_t(k)] > 0.5 && want[i][size_t(k)] < 254.5;
        if (lab && !inGamut)
            continue;
        ++compared;
        for (int k = 0; k < 3; ++k) {
            // Rounded for the recorded figure only; the limits below are tested on the unrounded
            // difference.
            const int d = int(std::lround(std::abs(got[k] - want[i][size_t(k)])));
            worst = std::max(worst, d);
            // Lab input goes through the engine's interpolation grid, which
            // transicc's float evaluation does not: 6 levels (5 seen), and
            // at most one component in six beyond 2.
            EXPECT_LE(std::abs(got[k] - want[i][size_t(k)]), lab ? 6.0 : 2.0)
                << "pixel (" << probes[i].x << ", " << probes[i].y << ") component " << k;
            beyond2 += std::abs(got[k] - want[i][size_t(k)]) > 2.0;
        }
        if (alpha) {
            const bool uniform = probes[i].x >= 64 && probes[i].x < 128 && probes[i].y >= 64;
            // The index counts the image's channels, not the shown ones: in LabA8YellowBlueOff
            // alpha is sample 3 although it is the third channel shown.
            const int ai = int(c.channels.size()) - 1;
            const double a = uniform ? sampleAt(c.type, ai, 3, 4) : sampleAt(c.type, ai, probes[i].x, probes[i].y);
            EXPECT_EQ(int(t >> 24), expected8(c.type, a, false)) << probes[i].x << "," << probes[i].y;
        } else {
            EXPECT_EQ(t >> 24, 0xDEu) << "the ignored byte is left alone";
        }
    }
    // Keeps the Lab cases from passing with next to nothing compared, should the gamut test leave
    // out almost every probe.
    EXPECT_GE(compared, 10);
    // Each pixel has three components, so half as many misses as pixels is one component in six:
    // with 60 pixels compared, at most 30 of 180.
    EXPECT_LE(beyond2 * 2, compared) << beyond2 << " components beyond 2 levels";
    RecordProperty("worst", worst);
}

// The lambda's result becomes the end of the test's name, so names must be unique and made of
// letters, digits and underscores. The first six cases show every channel, the last four hide one.
INSTANTIATE_TEST_SUITE_P(DisplayCache, ManagedTexels,
    ::testing::Values(ManagedCase { "RGB8", { chRed, chGreen, chBlue }, ChannelType_u8, &kSRGBProfile, TEX_X8R8G8B8 },
        ManagedCase { "RGBA16", { chRed, chGreen, chBlue, chAlpha }, ChannelType_u16, &kSRGBProfile, TEX_A8R8G8B8 },
        ManagedCase { "RGBfloat", { chRed, chGreen, chBlue }, ChannelType_float, &kSRGBProfile, TEX_X8R8G8B8 },
        ManagedCase { "CMYK8", { chCyan, chMagenta, chYellow, chBlack }, ChannelType_u8, &kCMYKProfile, TEX_X8R8G8B8 },
        ManagedCase { "CMYKA16", { chCyan, chMagenta, chYellow, chBlack, chAlpha }, ChannelType_u16, &kCMYKProfile,
            TEX_A8R8G8B8 },
        ManagedCase { "Lab8", { chL, chA, chB }, ChannelType_u8, &kLabProfile, TEX_X8R8G8B8 },
        ManagedCase { "Lab8LightnessOff", { chL, chA, chB }, ChannelType_u8, &kLabProfile, TEX_X8R8G8B8, { chA, chB } },
        ManagedCase { "LabA8YellowBlueOff", { chL, chA, chB, chAlpha }, ChannelType_u8, &kLabProfile, TEX_A8R8G8B8,
            { chL, chA, chAlpha } },
        ManagedCase { "RGB8BlueOff", { chRed, chGreen, chBlue }, ChannelType_u8, &kSRGBProfile, TEX_X8R8G8B8,
            { chRed, chGreen } },
        ManagedCase { "CMYK8BlackOff", { chCyan, chMagenta, chYellow, chBlack }, ChannelType_u8, &kCMYKProfile,
            TEX_X8R8G8B8, { chCyan, chMagenta, chYellow } }),
    [](const ::testing::TestParamInfo<ManagedCase>& i) { return std::string(i.param.name); });

// An indexed image converts its palette, not its pixels, and keeps red
// and blue in place (the palette is B, G, R, A in memory).
TEST(DisplayCacheColour, IndexedPaletteMatchesTransicc)
{
    REQUIRE_TRANSICC();
    const auto source = loadProfile(kSRGBProfile);
    const auto monitor = loadProfile(kMonitorProfile);
    auto pyramid = makeIndexedPyramid(ISize(40, 40), source);
    DisplayCacheHolder holder;
    ASSERT_TRUE(holder.InitCache(pyramid.get(), channelSet({ chIndexed }), monitor));
    ASSERT_EQ(holder.Entry()->mode, sCacheEntry::ModePalette);
    // InitCache leaves the palette unconverted; the first GetData does the work and clears the
    // flag.
    EXPECT_TRUE(holder.Entry()->palettePending);
    std::vector<uint32_t> texels(40 * 40);
    ASSERT_TRUE(holder.GetData(0, Detail::RectT<int>(0, 0, 40, 40), texels.data(), 160));
    EXPECT_FALSE(holder.Entry()->palettePending);
    QStringList lines;
    // One input line for each palette entry, in order, so that a pixel's index also finds its
    // answer. Red is taken from bits 16 to 23, as in the texels.
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = pyramid->palette()->colors[i];
        lines << QStringLiteral("%1 %2 %3").arg((c >> 16) & 255).arg((c >> 8) & 255).arg(c & 255);
    }
    const auto want = transicc(kSRGBProfile, kMonitorProfile, lines);
    ASSERT_EQ(want.size(), 256u);
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3) {
            const uint32_t t = texels[size_t(y * 40 + x)];
            const auto& w = want[size_t(indexAt(x, y))];
            EXPECT_LE(std::abs(int((t >> 16) & 255) - w[0]), 2.0) << x << "," << y;
            EXPECT_LE(std::abs(int((t >> 8) & 255) - w[1]), 2.0) << x << "," << y;
            EXPECT_LE(std::abs(int(t & 255) - w[2]), 2.0) << x << "," << y;
            EXPECT_EQ(t >> 24, 255u);
        }
}

// An image in the monitor's own profile is read directly, in B, G, R, A.
TEST(DisplayCacheColour, SameProfileIsReadDirectly)
{
    const auto monitor = loadProfile(kMonitorProfile);
    auto pyramid = makePyramid({ chRed, chGreen, chBlue, chAlpha }, ChannelType_u8, ISize(20, 20), monitor);
    DisplayCacheHolder holder;
    // Alpha is in the image but not among the channels asked for. The direct read still delivers
    // it, so the expected texel below carries sample 3 in its top byte.
    ASSERT_TRUE(holder.InitCache(pyramid.get(), channelSet({ chRed, chGreen, chBlue }), monitor));
    const sCacheEntry& e = *holder.Entry();
    EXPECT_EQ(e.mode, sCacheEntry::ModeDirect);
    EXPECT_FALSE(e.transform);
    EXPECT_TRUE(e.convertedCopy.levels.empty());
    uint32_t t = 0;
    ASSERT_TRUE(holder.GetData(0, Detail::RectT<int>(5, 6, 6, 7), &t, 4));
    const uint32_t want = (uint32_t(sampleAt(ChannelType_u8, 3, 5, 6)) << 24)
        | (uint32_t(sampleAt(ChannelType_u8, 0, 5, 6)) << 16) | (uint32_t(sampleAt(ChannelType_u8, 1, 5, 6)) << 8)
        | uint32_t(sampleAt(ChannelType_u8, 2, 5, 6));
    EXPECT_EQ(t, want);
}

// The converted copy is converted once: later reads reuse it until the
// pyramid reports a change, and then only the changed tile is converted
// again.
TEST(DisplayCacheColour, ConvertedCopyInvalidatesOnlyChangedTiles)
{
    const auto source = loadProfile(kSRGBProfile);
    const auto monitor = loadProfile(kMonitorProfile);
    const std::vector<Channel> rgb = { chRed, chGreen, chBlue };
    auto pyramid = makePyramid(rgb, ChannelType_u8, ISize(200, 100), source);
    pyramid->NotifyChanges(); // the writes that made it are no change to take over
    DisplayCacheHolder holder;
    ASSERT_TRUE(holder.InitCache(pyramid.get(), channelSet(rgb), monitor));
    // The reference is kept over the later reads and notifications, so each check sees the entry's
    // present state.
    sCacheEntry& e = *holder.Entry();
    ASSERT_EQ(e.mode, sCacheEntry::ModeConvertedCopy);
    const Detail::RectT<int> all(0, 0, 200, 100);
    EXPECT_TRUE(e.convertedCopy.levels[0].dirty[chBlue].intersects(all));
    std::vector<uint32_t> first(200 * 100), again(200 * 100);
    ASSERT_TRUE(holder.GetData(0, all, first.data(), 800));
    // False for the whole image means that no part is left dirty, whereas the true result above
    // shows only that some part was.
    EXPECT_FALSE(e.convertedCopy.levels[0].dirty[chBlue].intersects(all));

    // A white pixel at (130, 70), tile (2, 1); not yet reported.
    const uint8_t white[3] = { 255, 255, 255 };
    fill(*pyramid, Detail::RectT<int>(130, 70, 131, 71), white, PixelFormat(channelSet(rgb), ChannelType_u8));
    ASSERT_TRUE(holder.GetData(0, all, again.data(), 800));
    EXPECT_EQ(again, first) << "the copy is reused until the change is reported";

    // Connected only now, so the first notification never reached the holder. A connection to a
    // bare lambda is direct: it runs within NotifyChanges, and the marks can be checked as soon as
    // that returns.
    QObject::connect(pyramid.get(), &DataPyramid::Updated, [&](int s) { EXPECT_TRUE(holder.MarkPartialDirty(s)); });
    pyramid->NotifyChanges();
    EXPECT_NE(e.stamp, 0);
    const auto& dirty = e.convertedCopy.levels[0].dirty[chBlue];
    EXPECT_TRUE(dirty.intersects(Detail::RectT<int>(128, 64, 192, 100)));
    // Tile (2, 1) covers 128..192 by 64..100. This rectangle and the next two cover the rest of
    // the image: the two columns to the left, the 8-pixel strip to the right and the tile above.
    EXPECT_FALSE(dirty.intersects(Detail::RectT<int>(0, 0, 128, 100)));
    EXPECT_FALSE(dirty.intersects(Detail::RectT<int>(192, 0, 200, 100)));
    EXPECT_FALSE(dirty.intersects(Detail::RectT<int>(128, 0, 192, 64)));
    ASSERT_TRUE(holder.GetData(0, all, again.data(), 800));
    int changed = 0;
    // The tile's other pixels are converted again as well and must come out as before, so exactly
    // one texel may differ.
    for (size_t i = 0; i < again.size(); ++i)
        changed += again[i] != first[i];
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(again[size_t(70 * 200 + 130)] & 0xFFFFFFu, 0xFFFFFFu) << "white stays white";
    // Coarser levels were marked too.
    EXPECT_TRUE(e.convertedCopy.levels[1].dirty[chBlue].intersects(Detail::RectT<int>(65, 35, 66, 36)));
}

// The converted copy outlives a new stamp when the size stays: its data is
// marked out of date instead of being rebuilt.
TEST(DisplayCacheColour, NewStampKeepsTheCopyAndConvertsAgain)
{
    const auto source = loadProfile(kSRGBProfile);
    const auto monitor = loadProfile(kMonitorProfile);
    const std::vector<Channel> rgb = { chRed, chGreen, chBlue };
    auto pyramid = makePyramid(rgb, ChannelType_u8, ISize(70, 70), source);
    DisplayCacheHolder holder;
    ASSERT_TRUE(holder.InitCache(pyramid.get(), channelSet(rgb), monitor));
    std::vector<uint32_t> t(70 * 70);
    ASSERT_TRUE(holder.GetData(0, Detail::RectT<int>(0, 0, 70, 70), t.data(), 280));
    // Only the address is kept, to show after the second InitCache that the level still lives in
    // the same place.
    const auto plane = &holder.Entry()->convertedCopy.levels[0].plane;
    holder.MarkInvalid(99);
    ASSERT_TRUE(holder.InitCache(pyramid.get(), channelSet(rgb), monitor));
    EXPECT_EQ(holder.Entry()->stamp, 99);
    EXPECT_EQ(&holder.Entry()->convertedCopy.levels[0].plane, plane);
    EXPECT_TRUE(holder.Entry()->convertedCopy.levels[0].dirty[chBlue].intersects(Detail::RectT<int>(0, 0, 70, 70)));
}

// A different monitor profile gets its own entry: two screens never read
// each other's conversion.
TEST(DisplayCacheColour, ScreensWithOtherProfilesDoNotShare)
{
    const auto source = loadProfile(kSRGBProfile);
    const auto monitor = loadProfile(kMonitorProfile);
    const auto other = ManagerCMM_Profile()->Get(QStringLiteral("*SCREEN0"));
    ASSERT_TRUE(other);
    auto pyramid = makePyramid({ chRed, chGreen, chBlue }, ChannelType_u8, ISize(16, 16), source);
    DisplayCacheHolder a, b;
    ASSERT_TRUE(a.InitCache(pyramid.get(), channelSet({ chRed, chGreen, chBlue }), monitor));
    ASSERT_TRUE(b.InitCache(pyramid.get(), channelSet({ chRed, chGreen, chBlue }), other));
    // Both holders are alive at this point, so different addresses do mean two entries and not one
    // whose memory was used again.
    EXPECT_NE(a.Entry(), b.Entry());
    EXPECT_EQ(a.Entry()->screen, monitor);
    EXPECT_EQ(b.Entry()->screen, other);
}

// The kernels: a compiled kernel for each space, size and extra channel;
// none for other spaces.
TEST(DisplayCacheColour, TextureKernels)
{
    EXPECT_FALSE(GetXFormForTextures(nullptr));
    const auto monitor = loadProfile(kMonitorProfile);
    const auto srgb = loadProfile(kSRGBProfile);
    for (CMM_PF in : { CMM::RGB_8, CMM::RGBA_16, CMM::RGB_FLT }) {
        // An input with an extra channel needs an output that has room for it: RGBA_16 goes to
        // BGRA_8, the other two to BGR_8.
        const bool extra = CMM::PF_Extra(in) > 0;
        const CMM::cXForm::ptr_t x = ManagerCMM_XForm()->Get(srgb, in, monitor, extra ? CMM::BGRA_8 : CMM::BGR_8,
            nullptr, CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
            CMM::XFormFlags(CMM::eXForm_Flags(0xFFFFFFFFu)));
        ASSERT_TRUE(x);
        const auto p = GetXFormForTextures(x.get());
        ASSERT_TRUE(p) << in;
        // The kernel must refer to the very transform it was asked for, not to an equal one.
        EXPECT_EQ(p->XForm(), x.get());
    }
}

} // namespace

} // namespace GPU
} // namespace Nuvel
