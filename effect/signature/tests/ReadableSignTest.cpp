// The signature's size and colour chosen from the picture where the option
// set leaves them open, and kept where it holds them.
#include "effect/signature/ReadableSign.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "document/TextLayer.h"
#include "effect/signature/ArtSign.h"
#include "effect/signature/ArtsignPlugin.h"

#include <boost/property_tree/ptree.hpp>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Signature;

namespace {

const Channel kRgb[3] = {chRed, chGreen, chBlue};

// An 8-bit RGB plane whose pixel (x, y) is colour(x, y).
PixelPlane rgbPlane(int w, int h, const std::function<QRgb(int, int)>& colour)
{
    ChannelSet cs;
    for (Channel c : kRgb)
        cs.add(c);
    PixelPlane p(cs, ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::vector<std::uint8_t> buf(size_t(w) * h);
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb v = colour(x, y);
                buf[size_t(y) * w + x] = std::uint8_t(c == 0 ? qRed(v) : c == 1 ? qGreen(v) : qBlue(v));
            }
        setData(*p.channelWriteOnly(kRgb[c]), p.rect(), buf.data(), unsigned(w));
    }
    return p;
}

// One channel of a plane, 8-bit, row after row.
std::vector<std::uint8_t> readableSamples(const PixelPlane& p, Channel c)
{
    std::vector<std::uint8_t> out(size_t(p.width()) * p.height());
    getData(*p.channelReadOnly(c), p.rect(), out.data(), unsigned(p.width()));
    return out;
}

QImage imageOf(const PixelPlane& p)
{
    QImage img(p.width(), p.height(), QImage::Format_RGB32);
    const auto r = readableSamples(p, chRed), g = readableSamples(p, chGreen), b = readableSamples(p, chBlue);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const size_t i = size_t(y) * p.width() + x;
            img.setPixel(x, y, qRgb(r[i], g[i], b[i]));
        }
    return img;
}

// A text signature with everything but the given fields at the records'
// reading: size and colours left to the picture.
ArtsignOption openSignature()
{
    ArtsignOption o;
    o.enabled = true;
    o.text.text = QStringLiteral("Corvanta");
    o.font.size = 0;
    o.text.color = QColor();
    o.text.outlineColor = QColor();
    return o;
}

} // namespace

TEST(ReadableSign, SizeFollowsTheShorterSideWithAReadableMinimum)
{
    struct Case {
        int shorterSide;
        int size;
    };
    for (const Case& c : {Case{0, 7}, Case{16, 7}, Case{349, 7}, Case{400, 8}, Case{1000, 20}, Case{3000, 60},
                         Case{9999, 199}, Case{10000, 200}, Case{60000, 200}})
        EXPECT_EQ(Signature::readableSize(c.shorterSide), c.size) << c.shorterSide;
}

TEST(ReadableSign, ColourContrastsWithTheBackground)
{
    struct Case {
        double luminance;
        QColor colour;
    };
    // White and black contrast alike at a luminance of about 0.179.
    for (const Case& c : {Case{0.0, Qt::white}, Case{0.05, Qt::white}, Case{0.17, Qt::white}, Case{0.19, Qt::black},
                         Case{0.5, Qt::black}, Case{1.0, Qt::black}})
        EXPECT_EQ(Signature::readableColor(c.luminance), c.colour) << c.luminance;
}

TEST(ReadableSign, MeanLuminanceOfEverySampleTypeAndOfGrey)
{
    struct Case {
        ChannelType type;
        bool grey;
        double sample; // 0..1
        double expected;
    };
    const double midGrey = std::pow((0.5 + 0.055) / 1.055, 2.4);
    for (const Case& c : {Case{ChannelType_u8, false, 1.0, 1.0}, Case{ChannelType_u8, false, 0.0, 0.0},
                         Case{ChannelType_u16, false, 1.0, 1.0}, Case{ChannelType_float, false, 0.5, midGrey},
                         Case{ChannelType_double, false, 0.5, midGrey}, Case{ChannelType_u8, true, 1.0, 1.0},
                         Case{ChannelType_u16, true, 0.0, 0.0}}) {
        ChannelSet cs;
        if (c.grey) {
            cs.add(chGray);
        } else {
            for (Channel ch : kRgb)
                cs.add(ch);
        }
        PixelPlane p(cs, c.type, ISize(8, 6), PixelPlane::ProfilePtr());
        const std::vector<Channel> channels = c.grey ? std::vector<Channel>{chGray} : std::vector<Channel>(kRgb, kRgb + 3);
        for (Channel ch : channels) {
            const size_t n = 48;
            if (c.type == ChannelType_u8) {
                std::vector<std::uint8_t> v(n, std::uint8_t(std::lround(c.sample * 255)));
                setData(*p.channelWriteOnly(ch), p.rect(), v.data(), 8);
            } else if (c.type == ChannelType_u16) {
                std::vector<std::uint16_t> v(n, std::uint16_t(std::lround(c.sample * 65535)));
                setData(*p.channelWriteOnly(ch), p.rect(), v.data(), 16);
            } else if (c.type == ChannelType_float) {
                std::vector<float> v(n, float(c.sample));
                setData(*p.channelWriteOnly(ch), p.rect(), v.data(), 32);
            } else {
                std::vector<double> v(n, c.sample);
                setData(*p.channelWriteOnly(ch), p.rect(), v.data(), 64);
            }
        }
        EXPECT_NEAR(Signature::meanLuminance(p, p.rect()), c.expected, 1e-6) << c.type << " grey " << c.grey;
    }
}

// Every 8-bit value in each channel, in a different order per channel: the
// mean is the very double that the sRGB curve gives sample by sample.
TEST(ReadableSign, MeanLuminanceOfEvery8BitValueIsTheSampleBySampleSum)
{
    const int w = 32, h = 8;
    const PixelPlane p = rgbPlane(w, h, [](int x, int y) {
        const int i = y * w + x;
        return qRgb(i, (i * 7 + 3) % 256, (i * 101 + 50) % 256);
    });
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    double sum = 0.0;
    for (int i = 0; i < w * h; ++i)
        sum += 0.2126 * linear(double(i) * (1.0 / 255.0)) + 0.7152 * linear(double((i * 7 + 3) % 256) * (1.0 / 255.0)) +
               0.0722 * linear(double((i * 101 + 50) % 256) * (1.0 / 255.0));
    EXPECT_EQ(Signature::meanLuminance(p, p.rect()), sum / double(w * h));
}

TEST(ReadableSign, MeanLuminanceLooksOnlyAtTheRectOnThePicture)
{
    // Black left half, white right half.
    const PixelPlane p = rgbPlane(20, 10, [](int x, int) { return x < 10 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
    EXPECT_NEAR(Signature::meanLuminance(p, IRect(0, 0, 10, 10)), 0.0, 1e-9);
    EXPECT_NEAR(Signature::meanLuminance(p, IRect(10, 0, 20, 10)), 1.0, 1e-9);
    EXPECT_NEAR(Signature::meanLuminance(p, IRect(5, 0, 15, 10)), 0.5, 1e-9);
    // Clipped to the picture: the part beyond the right edge does not count.
    EXPECT_NEAR(Signature::meanLuminance(p, IRect(15, -5, 40, 30)), 1.0, 1e-9);
    // Nothing on the picture: neither light nor dark.
    EXPECT_NEAR(Signature::meanLuminance(p, IRect(30, 0, 40, 10)), 0.5, 1e-9);
}

struct PictureCase {
    const char* name;
    int width, height;
    std::function<QRgb(int, int)> colour;
    QColor text;
    int size;
};

class ReadablePicture : public ::testing::TestWithParam<PictureCase> {};

// The default signature (bottom right) on pictures whose corner is dark or
// light, large or small: the text takes the colour that contrasts with the
// corner and a size from the shorter side; drawn on the picture, its core
// pixels differ from the corner by more than half the range.
TEST_P(ReadablePicture, DefaultSignatureReadsOnThePicture)
{
    const PictureCase& c = GetParam();
    PixelPlane picture = rgbPlane(c.width, c.height, c.colour);
    ArtsignOption o = openSignature();
    ArtSign sign;
    sign.area = IRect(0, 0, c.width, c.height);
    Signature::makeReadable(o, sign, picture);

    EXPECT_EQ(o.text.color, c.text);
    EXPECT_EQ(o.text.outlineColor, c.text == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white));
    EXPECT_EQ(o.font.size, c.size);
    const IRect at = sign.targetRect();
    ASSERT_FALSE(at.isEmpty());
    EXPECT_EQ(at.right, c.width);
    EXPECT_EQ(at.bottom, c.height);
    // The decor is about twice the font size high (pixel size 2 x size).
    EXPECT_GE(sign.decor().height(), 2 * c.size);
    EXPECT_LE(sign.decor().height(), 4 * c.size);

    const double corner = Signature::meanLuminance(picture, at);
    PixelPlane painted = picture;
    sign.signApplyTo(painted);
    const auto r = readableSamples(painted, chRed);
    int readable = 0;
    for (int y = at.top; y < at.bottom; ++y)
        for (int x = at.left; x < at.right; ++x) {
            const double v = r[size_t(y) * c.width + x] / 255.0;
            if (std::fabs(v - std::sqrt(corner)) > 0.5)
                ++readable;
        }
    EXPECT_GT(readable, at.width() * at.height() / 50) << "too few pixels of the text stand out";

    if (qEnvironmentVariableIsSet("CORVANTA_TEST_PICTURES"))
        imageOf(painted).save(QDir(qEnvironmentVariable("CORVANTA_TEST_PICTURES"))
                                  .filePath(QStringLiteral("readable-sign-%1.png").arg(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadablePicture,
    ::testing::Values(
        PictureCase{"dark", 600, 400, [](int x, int y) { return qRgb(20 + x % 20, 25, 30 + y % 10); }, Qt::white, 8},
        PictureCase{"light", 600, 400, [](int x, int) { return qRgb(235, 228, 210 + x % 20); }, Qt::black, 8},
        PictureCase{"small", 90, 60, [](int, int) { return qRgb(30, 30, 60); }, Qt::white, 7},
        PictureCase{"large", 1500, 1100, [](int, int) { return qRgb(200, 205, 210); }, Qt::black, 22},
        // Light overall, dark where the signature goes: the corner decides.
        PictureCase{"darkcorner", 600, 400,
                    [](int x, int y) { return x > 400 && y > 300 ? qRgb(15, 15, 15) : qRgb(240, 240, 240); },
                    Qt::white, 8}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// A size and colours the option set holds are kept: the decor is the one
// the plain renderer makes, bit for bit.
TEST(ReadableSign, HeldSizeAndColoursAreKeptBitForBit)
{
    const PixelPlane dark = rgbPlane(300, 200, [](int, int) { return qRgb(0, 0, 0); });
    ArtsignOption held = openSignature();
    held.font.size = 12;
    held.text.color = QColor(10, 20, 30);
    held.text.outlineColor = QColor(200, 190, 180);
    ArtsignOption o = held;
    ArtSign chosen, plain;
    chosen.area = plain.area = IRect(0, 0, 300, 200);
    Signature::makeReadable(o, chosen, dark);
    EXPECT_EQ(o.font.size, 12);
    EXPECT_EQ(o.text.color, QColor(10, 20, 30));
    EXPECT_EQ(o.text.outlineColor, QColor(200, 190, 180));
    plain.signRemakeImage(held);
    plain.signUpdateDecor(held, true, true);
    ASSERT_EQ(chosen.decor().width(), plain.decor().width());
    ASSERT_EQ(chosen.decor().height(), plain.decor().height());
    for (Channel c : {chRed, chGreen, chBlue, chAlpha})
        EXPECT_EQ(readableSamples(chosen.decor(), c), readableSamples(plain.decor(), c)) << c;
    EXPECT_EQ(chosen.targetRect(), plain.targetRect());

    // A held colour with an open outline: the outline contrasts with the text.
    ArtsignOption light = openSignature();
    light.text.color = QColor(250, 240, 200);
    ArtSign s;
    s.area = IRect(0, 0, 300, 200);
    Signature::makeReadable(light, s, rgbPlane(300, 200, [](int, int) { return qRgb(255, 255, 255); }));
    EXPECT_EQ(light.text.color, QColor(250, 240, 200));
    EXPECT_EQ(light.text.outlineColor, QColor(Qt::black));
    EXPECT_EQ(light.font.size, 7);
}

// A picture signature has neither size nor colour: nothing is chosen.
TEST(ReadableSign, PictureSignatureIsLeftAlone)
{
    ArtsignOption o = openSignature();
    o.useImage = true;
    QImage img(10, 8, QImage::Format_ARGB32);
    img.fill(qRgba(1, 2, 3, 255));
    o.image.image = img;
    ArtSign sign;
    sign.area = IRect(0, 0, 100, 80);
    Signature::makeReadable(o, sign, rgbPlane(100, 80, [](int, int) { return qRgb(0, 0, 0); }));
    EXPECT_EQ(o.font.size, 0);
    EXPECT_FALSE(o.text.color.isValid());
    EXPECT_EQ(sign.decor().width(), 10);
    EXPECT_EQ(sign.targetRect(), IRect(90, 72, 100, 80));
}

// A picture signature larger than the painting is drawn cut and said so;
// each side at its bound (as wide or as high as the painting) is not cut,
// one pixel more is; a scale takes it past the bound.
TEST(ReadableSign, APictureSignatureLargerThanThePaintingIsSaidCut)
{
    struct Case {
        const char* name;
        int width, height, scale;
        bool cut;
    };
    const Case cases[] = {
        {"as wide and as high", 100, 80, 100, false}, {"one pixel wider", 101, 80, 100, true},
        {"one pixel higher", 100, 81, 100, true},     {"small", 10, 8, 100, false},
        {"small, scaled past the width", 60, 8, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtsignOption o = openSignature();
        o.useImage = true;
        QImage img(c.width, c.height, QImage::Format_ARGB32);
        img.fill(qRgba(1, 2, 3, 255));
        o.image.image = img;
        o.image.scale = c.scale;
        ArtSign sign;
        sign.area = IRect(0, 0, 100, 80);
        bool cut = !c.cut;
        int reducedFrom = -1;
        Signature::makeReadable(o, sign, rgbPlane(100, 80, [](int, int) { return qRgb(0, 0, 0); }), &reducedFrom, &cut);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(reducedFrom, 0);
        EXPECT_EQ(fitNote(reducedFrom, o.font.size, cut, true).isEmpty(), !c.cut);
    }
    EXPECT_EQ(fitNote(0, 0, true, true),
              QStringLiteral("The signature picture is larger than the painting: it is drawn cut at the painting's edge"));
}

namespace {

boost::property_tree::ptree records(std::initializer_list<std::pair<std::string, std::string>> list)
{
    boost::property_tree::ptree tree;
    for (const auto& r : list) {
        boost::property_tree::ptree c;
        c.put("n", r.first);
        c.put("v", r.second);
        tree.push_back({"", c});
    }
    return tree;
}

bool hasRecord(const boost::property_tree::ptree& tree, const std::string& code)
{
    for (const auto& r : tree)
        if (r.second.get<std::string>("n") == code)
            return true;
    return false;
}

} // namespace

// Records that leave the size or a colour out leave it to the picture, and
// writing the block back leaves it out again (a replay chooses afresh);
// records that set them keep them through the round trip.
TEST(ReadableSign, RecordsLeaveOpenWhatTheyDoNotSet)
{
    struct Case {
        const char* name;
        boost::property_tree::ptree tree;
        bool openSize, openColour, openOutline;
    };
    const Case cases[] = {
        {"nothing", records({{"kSap", "1"}, {"kSTB", "Anna"}}), true, true, true},
        {"size", records({{"kSap", "1"}, {"kSpS", "32"}}), false, true, true},
        {"colour", records({{"kSap", "1"}, {"kSTC", "RGB(0/0/0)"}}), true, false, true},
        {"all", records({{"kSap", "1"}, {"kSpS", "40"}, {"kSTC", "RGB(1/2/3)"}, {"kSGC", "RGB(4/5/6)"}}), false,
         false, false},
    };
    for (const Case& c : cases) {
        ArtsignPlugin block;
        block.loadFrom(c.tree);
        ArtsignOption o;
        block.unloadTo(o);
        EXPECT_TRUE(o.enabled) << c.name;
        EXPECT_EQ(Signature::automaticSize(o), c.openSize) << c.name;
        EXPECT_EQ(Signature::automaticColor(o), c.openColour) << c.name;
        EXPECT_EQ(Signature::automaticOutline(o), c.openOutline) << c.name;

        boost::property_tree::ptree written;
        block.unloadTo(written);
        EXPECT_EQ(hasRecord(written, "kSpS"), !c.openSize) << c.name;
        EXPECT_EQ(hasRecord(written, "kSTC"), !c.openColour) << c.name;
        EXPECT_EQ(hasRecord(written, "kSGC"), !c.openOutline) << c.name;
        ArtsignPlugin again;
        again.loadFrom(written);
        ArtsignOption back;
        again.unloadTo(back);
        EXPECT_EQ(back.font.size, o.font.size) << c.name;
        EXPECT_EQ(back.text.color, o.text.color) << c.name;
        EXPECT_EQ(back.text.outlineColor, o.text.outlineColor) << c.name;
    }
    ArtsignPlugin all;
    all.loadFrom(cases[3].tree);
    ArtsignOption o;
    all.unloadTo(o);
    EXPECT_EQ(o.font.size, 40);
    EXPECT_EQ(o.text.color, QColor(1, 2, 3));
    EXPECT_EQ(o.text.outlineColor, QColor(4, 5, 6));
}

namespace {

// The part of the decor that lies on the picture is the whole decor.
bool lyingWhole(const ArtSign& sign)
{
    return sign.sourceRect() == Detail::RectT<int>(0, 0, sign.decor().width(), sign.decor().height());
}

} // namespace

// A text larger than the picture is reduced to the largest size whose decor
// lies whole on it, along every side (turned along the left and right); a
// text that fits, a size left to the picture that fits, and a picture
// signature are left as they are.
TEST(ReadableSign, TextTooLargeForThePictureIsReducedToTheLargestSizeThatFits)
{
    struct Case {
        const char* name;
        int width, height;
        int side, alignment;
        int size;     // asked (0: from the picture)
        bool reduced; // expected
    };
    const Case cases[] = {
        {"bottom fits", 451, 300, ArtsignOption::BottomSide, ArtsignOption::AlignRight, 20, false},
        {"bottom too wide", 451, 300, ArtsignOption::BottomSide, ArtsignOption::AlignRight, 32, true},
        {"top far too wide", 451, 300, ArtsignOption::TopSide, ArtsignOption::AlignLeft, 200, true},
        {"inside too wide", 300, 451, ArtsignOption::InnerSide, ArtsignOption::AlignCenter, 60, true},
        {"left side too long", 451, 300, ArtsignOption::LeftSide, ArtsignOption::AlignCenter, 40, true},
        {"right side fits", 451, 900, ArtsignOption::RightSide, ArtsignOption::AlignLeft, 30, false},
        {"from the picture", 451, 300, ArtsignOption::BottomSide, ArtsignOption::AlignRight, 0, false},
        {"tiny picture", 30, 12, ArtsignOption::BottomSide, ArtsignOption::AlignRight, 20, true},
    };
    const QString family = Document::BundledTextFontFamily();
    ASSERT_FALSE(family.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtsignOption o;
        o.enabled = true;
        o.text.text = QStringLiteral("NUVEL Corvanta");
        o.font.family = family;
        o.font.size = c.size;
        o.side = c.side;
        o.alignment = c.alignment;
        const PixelPlane picture = rgbPlane(c.width, c.height, [](int, int) { return qRgb(200, 180, 150); });
        ArtSign sign;
        sign.area = IRect(0, 0, c.width, c.height);
        ArtsignOption made = o;
        int reducedFrom = -1;
        bool cut = true;
        makeReadable(made, sign, picture, &reducedFrom, &cut);
        const int drawn = made.font.size;
        // Said cut exactly when it does not lie whole.
        EXPECT_EQ(cut, !lyingWhole(sign));
        if (!c.reduced) {
            EXPECT_EQ(reducedFrom, 0);
            EXPECT_EQ(drawn, c.size > 0 ? c.size : readableSize(std::min(c.width, c.height)));
            EXPECT_TRUE(lyingWhole(sign));
            continue;
        }
        EXPECT_EQ(reducedFrom, c.size);
        ASSERT_LT(drawn, c.size);
        EXPECT_GE(drawn, kSmallestFittedSize);
        if (c.width < 50) {
            // Too small a picture for any size: the smallest, cut.
            EXPECT_EQ(drawn, kSmallestFittedSize);
            continue;
        }
        EXPECT_TRUE(lyingWhole(sign));
        EXPECT_TRUE(signFits(made, sign));
        // The next size would not lie whole.
        ArtsignOption larger = made;
        larger.font.size = drawn + 1;
        ArtSign probe;
        probe.area = sign.area;
        probe.signRemakeImage(larger);
        probe.signUpdateDecor(larger, true, true);
        EXPECT_FALSE(signFits(larger, probe));
        EXPECT_FALSE(lyingWhole(probe));
        // The reduced option set is stable: made again it is not reduced.
        ArtSign again;
        again.area = sign.area;
        ArtsignOption twice = made;
        makeReadable(twice, again, picture, &reducedFrom);
        EXPECT_EQ(reducedFrom, 0);
        EXPECT_EQ(twice.font.size, drawn);
    }
    // A picture signature is not made smaller.
    ArtsignOption image;
    image.enabled = true;
    image.useImage = true;
    image.image.image = QImage(600, 100, QImage::Format_ARGB32);
    image.image.image.fill(Qt::red);
    ArtSign sign;
    sign.area = IRect(0, 0, 451, 300);
    EXPECT_EQ(fitTextSize(image, sign), 0);
}

// A text that does not lie whole on the picture even at the smallest size
// is drawn at that size and said cut, along every side (turned along the
// left and right), from a size asked for, from the picture's size and when
// the smallest size was asked for; the note says so. One that fits is not
// cut.
TEST(ReadableSign, TextThatDoesNotFitEvenAtTheSmallestSizeIsSaidCut)
{
    struct Case {
        const char* name;
        int width, height;
        int side, alignment;
        int size;       // asked (0: from the picture)
        int reducedFrom; // expected
        bool cut;       // expected
    };
    const QString longText = QStringLiteral("Anna Smith, Berlin Studio 2026");
    const Case cases[] = {
        {"from the picture, bottom right", 120, 81, ArtsignOption::BottomSide, ArtsignOption::AlignRight, 0, 7, true},
        {"asked 7, top left", 120, 81, ArtsignOption::TopSide, ArtsignOption::AlignLeft, 7, 7, true},
        {"asked 30, inside", 120, 81, ArtsignOption::InnerSide, ArtsignOption::AlignCenter, 30, 30, true},
        {"asked 7, left side", 81, 120, ArtsignOption::LeftSide, ArtsignOption::AlignCenter, 7, 7, true},
        {"asked 7, right side", 81, 120, ArtsignOption::RightSide, ArtsignOption::AlignLeft, 7, 7, true},
        {"asked the smallest", 120, 81, ArtsignOption::BottomSide, ArtsignOption::AlignRight, 4, 0, true},
        {"fits as asked", 400, 81, ArtsignOption::BottomSide, ArtsignOption::AlignRight, 7, 0, false},
        {"right side fits as asked", 81, 400, ArtsignOption::RightSide, ArtsignOption::AlignLeft, 7, 0, false},
    };
    const QString family = Document::BundledTextFontFamily();
    ASSERT_FALSE(family.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtsignOption o;
        o.enabled = true;
        o.text.text = longText;
        o.font.family = family;
        o.font.size = c.size;
        o.side = c.side;
        o.alignment = c.alignment;
        const PixelPlane picture = rgbPlane(c.width, c.height, [](int, int) { return qRgb(200, 180, 150); });
        ArtSign sign;
        sign.area = IRect(0, 0, c.width, c.height);
        int reducedFrom = -1;
        bool cut = !c.cut;
        makeReadable(o, sign, picture, &reducedFrom, &cut);
        EXPECT_EQ(reducedFrom, c.reducedFrom);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(cut, !lyingWhole(sign));
        if (c.cut) {
            EXPECT_EQ(o.font.size, kSmallestFittedSize);
            EXPECT_FALSE(signFits(o, sign));
        } else {
            EXPECT_TRUE(signFits(o, sign));
        }
        // fitTextSize alone says the same.
        ArtsignOption again = o;
        again.font.size = c.size > 0 ? c.size : 7;
        ArtSign probe;
        probe.area = sign.area;
        bool alone = !c.cut;
        fitTextSize(again, probe, &alone);
        EXPECT_EQ(alone, c.cut);
    }
    // The notes.
    EXPECT_EQ(fitNote(7, 4, true), QStringLiteral("The signature at size 7 does not fit on the picture, not even at "
                                                  "size 4: it is drawn at size 4, cut at the picture's edge"));
    EXPECT_EQ(fitNote(0, 4, true),
              QStringLiteral("The signature at size 4 does not fit on the picture: it is drawn cut at the picture's edge"));
    EXPECT_EQ(fitNote(32, 18, false),
              QStringLiteral("The signature at size 32 does not fit on the picture: it is drawn at size 18"));
    EXPECT_TRUE(fitNote(0, 20, false).isEmpty());
}
