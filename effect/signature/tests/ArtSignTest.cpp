/*
 * Checks how a signature is placed, drawn, blended and turned on a picture, by comparing
 * rectangles and pixels. The tests that place one keep an order: area and options are set, the
 * decor is assigned at a bare size or made by signRemakeImage, and signUpdateDecor follows, after
 * which rotation, source and target are read. The pixel comparisons then paint with signApplyTo.
 * Helpers convert between QImage and 8-bit planes, so that results can be held against ImageMagick
 * or an upright copy.
 */
#include "effect/signature/ArtSign.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Signature;

namespace {

// Alpha stands last, so a loop over the first three entries covers the colour channels alone.
const Channel kRgba[4] = {chRed, chGreen, chBlue, chAlpha};

// With varyAlpha off nothing is drawn for alpha, so a pixel takes three numbers instead of four
// and the same seed gives other colours than with it on.
QImage randomImage(int w, int h, unsigned seed, bool varyAlpha)
{
    // ARGB32 is not premultiplied, so a random colour under a low alpha is kept exactly.
    QImage img(w, h, QImage::Format_ARGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba(int(rng() % 256), int(rng() % 256), int(rng() % 256),
                                     varyAlpha ? int(rng() % 256) : 255));
    return img;
}

PixelPlane planeFrom(const QImage& img, bool withAlpha)
{
    ChannelSet cs;
    for (int c = 0; c < (withAlpha ? 4 : 3); ++c)
        cs.add(kRgba[c]);
    PixelPlane p(cs, ChannelType_u8, ISize(img.width(), img.height()), PixelPlane::ProfilePtr());
    // One buffer serves the channels in turn, since each pass overwrites all of it. Its rows are
    // packed without padding, so the width is also the row length in bytes given to setData.
    std::vector<std::uint8_t> buf(size_t(img.width()) * img.height());
    for (int c = 0; c < (withAlpha ? 4 : 3); ++c) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb v = img.pixel(x, y);
                buf[size_t(y) * img.width() + x] =
                    std::uint8_t(c == 0 ? qRed(v) : c == 1 ? qGreen(v) : c == 2 ? qBlue(v) : qAlpha(v));
            }
        setData(*p.channelWriteOnly(kRgba[c]), p.rect(), buf.data(), unsigned(img.width()));
    }
    return p;
}

QImage imageFrom(const PixelPlane& p)
{
    QImage img(p.width(), p.height(), QImage::Format_ARGB32);
    std::vector<std::uint8_t> ch[4];
    for (int c = 0; c < 4; ++c) {
        // A channel the plane lacks keeps this 255, so a plane without alpha reads back as fully
        // opaque.
        ch[c].assign(size_t(p.width()) * p.height(), 255);
        if (p.hasChannel(kRgba[c]))
            getData(*p.channelReadOnly(kRgba[c]), p.rect(), ch[c].data(), unsigned(p.width()));
    }
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const size_t o = size_t(y) * p.width() + x;
            img.setPixel(x, y, qRgba(ch[0][o], ch[1][o], ch[2][o], ch[3][o]));
        }
    return img;
}

// Gives the decor a size but no samples, which is enough for placement. It has to run before
// signUpdateDecor, which works from that size.
void setDecorSize(ArtSign& s, int w, int h)
{
    ChannelSet cs;
    for (Channel c : kRgba)
        cs.add(c);
    s.decor() = PixelPlane(cs, ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
}

} // namespace

struct PlaceCase {
    int location;
    bool image;
    // In degrees, positive for clockwise.
    int rotation;
    IRect target;
};

class SignPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SignPlacement, TargetAndRotation)
{
    const PlaceCase c = GetParam();
    ArtSign s;
    s.area = IRect(0, 0, 1000, 800);
    setDecorSize(s, 200, 40);
    ArtsignOption o;
    o.enabled = true;
    o.useImage = c.image;
    // Integer division drops the alignment digit: 42 / 10 * 10 is side 40, and 42 % 10 leaves
    // alignment 2.
    o.side = c.location / 10 * 10;
    o.alignment = c.location % 10;
    s.signUpdateDecor(o, true, true);
    EXPECT_EQ(s.rotation(), c.rotation);
    EXPECT_EQ(s.targetRect(), c.target) << c.location;
    // Only the areas are compared, because turned text swaps its sides: at location 31 a 200 x 40
    // decor fills a 40 x 200 target, 8000 pixels each.
    EXPECT_EQ(s.sourceRect().width() * s.sourceRect().height(), c.target.width() * c.target.height());
}

// The first two rows share a location: text on the left side is turned, an image is not. Centring
// halves the free space, so 23 starts at (1000 - 200) / 2 = 400 and 43 at (800 - 40) / 2 = 380. On
// side 50 only alignment 3 centres; 51 and 52 both go to the top left corner.
INSTANTIATE_TEST_SUITE_P(Table, SignPlacement,
                         ::testing::Values(PlaceCase{31, false, 90, IRect(0, 0, 40, 200)},
                                           PlaceCase{31, true, 0, IRect(0, 0, 200, 40)},
                                           PlaceCase{11, false, 0, IRect(0, 0, 200, 40)},
                                           PlaceCase{22, false, 0, IRect(800, 760, 1000, 800)},
                                           PlaceCase{23, false, 0, IRect(400, 760, 600, 800)},
                                           PlaceCase{42, false, -90, IRect(960, 0, 1000, 200)},
                                           PlaceCase{43, true, 0, IRect(800, 380, 1000, 420)},
                                           PlaceCase{53, false, 0, IRect(400, 380, 600, 420)},
                                           PlaceCase{52, false, 0, IRect(0, 0, 200, 40)},
                                           PlaceCase{51, false, 0, IRect(0, 0, 200, 40)}));

TEST(SignPlacement, DecorLargerThanTheImage)
{
    ArtSign s;
    s.area = IRect(0, 0, 100, 50);
    setDecorSize(s, 300, 80);
    ArtsignOption o;
    o.side = 20;
    o.alignment = 2;
    s.signUpdateDecor(o, true, true);
    EXPECT_EQ(s.targetRect(), IRect(0, 0, 100, 50));
    // The cut keeps the corner the signature is anchored to. At the bottom right the source starts
    // at 300 - 100 = 200 across and 80 - 50 = 30 down.
    EXPECT_EQ(s.sourceRect(), IRect(200, 30, 300, 80));
}

TEST(SignText, PixelSizesAndGlowPasses)
{
    // In the middle range the result is one and a half times the input but at least 64: 44 gives
    // 66, while 42 would give 63 and is raised to 64. The inputs 16 and 64 mark the ends, where
    // the result is 0.
    const int sizes[][2] = {{16, 0}, {18, 64}, {62, 93}, {64, 0}, {42, 64}, {44, 66}};
    for (const auto& s : sizes)
        EXPECT_EQ(ArtSign::drawPixelSize(s[0]), s[1]) << s[0];
    // One pass for every three units begun: 3 still takes one, 4 takes two and 10 takes four.
    const int passes[][2] = {{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {10, 4}};
    for (const auto& p : passes)
        EXPECT_EQ(ArtSign::glowPasses(p[0]), p[1]) << p[0];
}

TEST(SignText, DefaultTextSitsBottomRight)
{
    ArtSign s;
    s.area = IRect(0, 0, 1000, 800);
    ArtsignOption o;
    o.enabled = true;
    o.text.text = QStringLiteral("  Ann   Lee ");
    s.signRemakeImage(o);
    s.signUpdateDecor(o, true, true);
    // The size of drawn text depends on the font in use, so it is measured here and the expected
    // target is worked out from it.
    const int w = s.decor().width(), h = s.decor().height();
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    EXPECT_EQ(s.targetRect(), IRect(1000 - w, 800 - h, 1000, 800));
    // Some letter pixels are drawn, and the glow makes white-ish pixels.
    std::vector<std::uint8_t> a(size_t(w) * h), r(size_t(w) * h);
    getData(*s.decor().channelReadOnly(chAlpha), s.decor().rect(), a.data(), unsigned(w));
    getData(*s.decor().channelReadOnly(chRed), s.decor().rect(), r.data(), unsigned(w));
    int dark = 0, light = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // The default text is black and its outline white, so the red channel alone tells them
        // apart. The glow may be faint at its rim, hence the much lower alpha bound for light
        // pixels.
        if (a[i] > 200 && r[i] < 60)
            ++dark;
        if (a[i] > 30 && r[i] > 200)
            ++light;
    }
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20);
}

struct BlendCase {
    int location;
    // Whether the painted plane has an alpha channel at all; varyAlpha decides whether the
    // background's alpha values differ from 255.
    bool targetAlpha;
    bool varyAlpha;
};

class SignBlend : public ::testing::TestWithParam<BlendCase> {};

// Needs ImageMagick's composite program at the path below. Without it the process does not finish
// and the test fails rather than being skipped.
TEST_P(SignBlend, AgreesWithImageMagickComposite)
{
    const BlendCase c = GetParam();
    QTemporaryDir dir;
    const QImage pic = randomImage(37, 23, 3, true);
    const QImage back = randomImage(90, 70, 4, c.varyAlpha);
    ArtSign s;
    s.area = IRect(0, 0, 90, 70);
    ArtsignOption o;
    o.enabled = true;
    o.useImage = true;
    o.image.image = pic;
    o.side = c.location / 10 * 10;
    o.alignment = c.location % 10;
    s.signRemakeImage(o);
    s.signUpdateDecor(o, true, true);
    PixelPlane target = planeFrom(back, c.targetAlpha);
    s.signApplyTo(target);
    const QImage ours = imageFrom(target);

    const QString decorPath = dir.filePath(QStringLiteral("d.png")), backPath = dir.filePath(QStringLiteral("b.png"));
    const QString outPath = dir.filePath(QStringLiteral("o.png"));
    ASSERT_TRUE(pic.save(decorPath));
    // The reference has to start from the same channels as the plane, so the background is saved
    // without alpha when the plane has none.
    ASSERT_TRUE((c.targetAlpha ? back : back.convertToFormat(QImage::Format_RGB32)).save(backPath));
    // The reference is given the position signUpdateDecor chose, so only the blending is compared.
    // At location 53 the exact centre would be (90 - 37) / 2 = 26.5, and a different rounding
    // there would shift every pixel.
    const IRect t = s.targetRect();
    QProcess p;
    // composite takes the overlay first, then the background, then the output file.
    p.start(QStringLiteral("/usr/bin/composite"),
            {QStringLiteral("-compose"), QStringLiteral("Over"), QStringLiteral("-geometry"),
             QStringLiteral("+%1+%2").arg(t.left).arg(t.top), decorPath, backPath, outPath});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage ref = QImage(outPath).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(ref.size(), ours.size());
    int worst = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            const QRgb a = ours.pixel(x, y), b = ref.pixel(x, y);
            // Where both results are fully transparent the colour beneath has no meaning and may
            // differ freely.
            if (qAlpha(b) == 0 && qAlpha(a) == 0)
                continue;
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    // One level is left for different rounding in the two blends.
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignBlend,
                         ::testing::Values(BlendCase{22, false, false}, BlendCase{11, true, true},
                                           BlendCase{53, true, false}, BlendCase{43, true, true}));

struct TurnCase {
    int location;
    int rotation;
};

class SignTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SignTurn, SideTextIsTheUprightTextTurned)
{
    const TurnCase c = GetParam();
    ArtsignOption o;
    o.enabled = true;
    o.text.text = QStringLiteral("Lee");
    // At the top left the upright decor starts at (0, 0), so decor coordinates can be used
    // directly as picture coordinates in the final comparison.
    o.side = 10;
    o.alignment = 1;
    // A single background colour makes the blended pixels independent of where the text lands;
    // otherwise the upright and the turned text could not be compared.
    QImage flat(400, 300, QImage::Format_ARGB32);
    flat.fill(qRgb(40, 160, 90));

    ArtSign upright;
    upright.area = IRect(0, 0, 400, 300);
    upright.signRemakeImage(o);
    upright.signUpdateDecor(o, true, true);
    PixelPlane a = planeFrom(flat, false);
    upright.signApplyTo(a);
    const QImage ua = imageFrom(a);
    const int w = upright.decor().width(), h = upright.decor().height();

    ArtSign turned;
    turned.area = IRect(0, 0, 400, 300);
    o.side = c.location / 10 * 10;
    o.alignment = c.location % 10;
    turned.signRemakeImage(o);
    turned.signUpdateDecor(o, true, true);
    ASSERT_EQ(turned.rotation(), c.rotation);
    PixelPlane b = planeFrom(flat, false);
    turned.signApplyTo(b);
    const QImage tb = imageFrom(b);
    const IRect t = turned.targetRect();
    ASSERT_EQ(t.width(), h);
    ASSERT_EQ(t.height(), w);
    for (int Y = 0; Y < w; ++Y)
        for (int X = 0; X < h; ++X) {
            // Clockwise: decor (u, v) lands at (h - 1 - v, u); counter-clockwise at (v, w - 1 - u).
            const int u = c.rotation == 90 ? Y : w - 1 - Y;
            const int v = c.rotation == 90 ? h - 1 - X : X;
            // An assertion rather than an expectation, so a wrong turn stops at the first
            // differing pixel instead of reporting thousands.
            ASSERT_EQ(tb.pixel(t.left + X, t.top + Y), ua.pixel(u, v)) << X << "," << Y;
        }
}

INSTANTIATE_TEST_SUITE_P(Sides, SignTurn, ::testing::Values(TurnCase{31, 90}, TurnCase{43, -90}));
