// The same signature options draw the same pixels in every locale: the
// family is the program's choice, never the one the locale's font
// preferences put in place of a family that is not installed. Each locale
// needs a process of its own (Qt and fontconfig read it when they start):
// this program runs itself with --draw-signature under each and compares
// what the children drew. Japanese glyphs come from fonts-ipafont-gothic
// (scripts/install-deps.sh).

#include "effect/signature/tests/SignLocaleChild.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "document/TextLayer.h"
#include "effect/signature/ArtSign.h"
#include "effect/signature/ReadableSign.h"
#include "effect/signature/SignFont.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFontMetrics>
#include <QFileInfo>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Signature;

namespace {

QString const kJapaneseFontFile = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");

// A grey 451 x 300 picture (the bundled example's size) with a light band,
// so that the colour chosen from the picture has something to read.
PixelPlane picture()
{
    ChannelSet cs;
    for (Channel c : {chRed, chGreen, chBlue})
        cs.add(c);
    int const w = 451, h = 300;
    PixelPlane p(cs, ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::vector<std::uint8_t> buf(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            buf[std::size_t(y) * w + x] = std::uint8_t(x < w / 3 ? 60 : 200);
    for (Channel c : {chRed, chGreen, chBlue})
        setData(*p.channelWriteOnly(c), p.rect(), buf.data(), unsigned(w));
    return p;
}

std::vector<std::uint8_t> samplesOf(PixelPlane const& p)
{
    std::vector<std::uint8_t> all;
    for (Channel c : {chRed, chGreen, chBlue, chAlpha}) {
        if (!p.hasChannel(c))
            continue;
        std::vector<std::uint8_t> buf(std::size_t(p.width()) * std::size_t(p.height()));
        getData(*p.channelReadOnly(c), p.rect(), buf.data(), unsigned(p.width()));
        all.insert(all.end(), buf.begin(), buf.end());
    }
    return all;
}

// What a child drew.
struct Drawn {
    QString family; // the family drawingFamily chose
    int size = 0;   // the font size drawn
    QByteArray painted; // the picture's samples with the signature on it
    bool ok = false;
};

Drawn drawIn(QStringList const& environment, QString const& text, QString const& family, int side)
{
    Drawn d;
    QTemporaryDir dir;
    if (!dir.isValid())
        return d;
    QString const out = dir.filePath(QStringLiteral("drawn"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (char const* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    for (QString const& assignment : environment)
        env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--draw-signature"), out, text, family, QString::number(side)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return d;
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    QDataStream in(&f);
    in >> d.family >> d.size >> d.painted;
    d.ok = in.status() == QDataStream::Ok;
    return d;
}

struct LocaleCase {
    char const* name;
    QString text;
    QString family; // empty: the option set's default
    int side;
    QString drawnIn; // the family expected (empty: the bundled one)
};

void PrintTo(LocaleCase const& c, std::ostream* os) { *os << c.name; }

class SignLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SignLocale, TheSameOptionsDrawTheSamePixelsInEveryLocale)
{
    ASSERT_TRUE(QFileInfo::exists(kJapaneseFontFile)) << "fonts-ipafont-gothic is not installed";
    LocaleCase const& c = GetParam();
    QList<QStringList> const locales = {
        {QStringLiteral("LANG=C")},
        {QStringLiteral("LANGUAGE=ja"), QStringLiteral("LANG=ja_JP.UTF-8")},
        {QStringLiteral("LANGUAGE=de"), QStringLiteral("LANG=de_DE.UTF-8")},
    };
    Drawn const reference = drawIn(locales.front(), c.text, c.family, c.side);
    ASSERT_TRUE(reference.ok);
    EXPECT_GT(reference.size, 0);
    // The family named when it draws the text, else the program's default
    // choice: on this machine, which has no Arial, the bundled font.
    EXPECT_EQ(reference.family, c.drawnIn.isEmpty() ? Document::BundledTextFontFamily() : c.drawnIn);
    for (QStringList const& locale : locales.mid(1)) {
        SCOPED_TRACE(locale.join(QLatin1Char(' ')).toStdString());
        Drawn const other = drawIn(locale, c.text, c.family, c.side);
        ASSERT_TRUE(other.ok);
        EXPECT_EQ(other.family, reference.family);
        EXPECT_EQ(other.size, reference.size);
        EXPECT_TRUE(other.painted == reference.painted) << "the painting differs from the one under LANG=C";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SignLocale,
    ::testing::Values(
        // The default family, which is not installed.
        LocaleCase{"DefaultFamily", QStringLiteral("NUVEL Corvanta"), QString(), int(ArtsignOption::BottomSide),
                   QString()},
        LocaleCase{"DefaultFamilyAlongTheLeft", QStringLiteral("NUVEL Corvanta"), QString(),
                   int(ArtsignOption::LeftSide), QString()},
        LocaleCase{"NotInstalled", QStringLiteral("NUVEL Corvanta"), QStringLiteral("No Such Family Anywhere"),
                   int(ArtsignOption::BottomSide), QString()},
        // An installed family is drawn in as it is named.
        LocaleCase{"Installed", QStringLiteral("NUVEL Corvanta"), QStringLiteral("DejaVu Serif"),
                   int(ArtsignOption::RightSide), QStringLiteral("DejaVu Serif")},
        // A Japanese word in the bundled font: its glyphs by fallback.
        LocaleCase{"JapaneseInTheBundledFont", QString::fromUtf8("\xe7\xbd\xb2\xe5\x90\x8d NUVEL"),
                   QStringLiteral("DejaVu Sans"), int(ArtsignOption::BottomSide), QStringLiteral("DejaVu Sans")}),
    [](::testing::TestParamInfo<LocaleCase> const& info) { return std::string(info.param.name); });

// A character the family lacks is drawn by a fallback font, not as a box:
// the Japanese word drawn in the bundled font is the word as the Japanese
// font draws it, and the Latin letters beside it stay in the bundled font.
TEST(SignLocale, ACharacterTheFamilyLacksIsDrawnByFallback)
{
    ASSERT_TRUE(QFileInfo::exists(kJapaneseFontFile)) << "fonts-ipafont-gothic is not installed";
    QString const bundled = Document::BundledTextFontFamily();
    QString const word = QString::fromUtf8("\xe7\xbd\xb2\xe5\x90\x8d");
    QRawFont const own = QRawFont::fromFont(QFont(bundled));
    ASSERT_FALSE(own.supportsCharacter(word.at(0)));
    // The bundled family is kept for a text with a character it lacks.
    EXPECT_EQ(drawingFamily(bundled, QStringLiteral(" NUVEL %1 ").arg(word)), bundled);
    EXPECT_FALSE(familyDraws(bundled, word));

    auto decorOf = [](QString const& family, QString const& text) {
        ArtsignOption o;
        o.enabled = true;
        o.text.text = text;
        o.text.glow = false;
        o.font.size = 20;
        o.font.family = family;
        ArtSign sign;
        sign.signRemakeImage(o);
        return sign.decor();
    };
    PixelPlane const fallback = decorOf(bundled, word);
    PixelPlane const japanese = decorOf(QStringLiteral("IPAGothic"), word);
    PixelPlane const latin = decorOf(bundled, QStringLiteral("NUVEL"));
    PixelPlane const mixed = decorOf(bundled, QStringLiteral("NUVEL %1").arg(word));
    // Ink where the word lies, of the Japanese font's advance.
    std::vector<std::uint8_t> const drawn = samplesOf(fallback);
    std::size_t const n = std::size_t(fallback.width()) * std::size_t(fallback.height());
    std::size_t inked = 0;
    for (std::size_t i = 3 * n; i < 4 * n; ++i)
        inked += drawn[i] > 128;
    EXPECT_GT(inked, n / 20);
    // The decor is the text between two blanks, in the bundled font.
    auto advance = [](QString const& family, QString const& text) {
        QFont font(family);
        font.setPixelSize(40);
        return QFontMetrics(font).horizontalAdvance(text);
    };
    int const blanks = advance(bundled, QStringLiteral("  "));
    EXPECT_EQ(fallback.width(), blanks + advance(QStringLiteral("IPAGothic"), word))
        << japanese.width() << " " << advance(QStringLiteral("IPAPGothic"), word);
    // "NUVEL " keeps the bundled font's advance: the mixed text is wider
    // than the Latin one by the word and one blank.
    EXPECT_GT(mixed.width(), latin.width() + fallback.width() / 2);
}

} // namespace

// The child: draws `text` in `family` (empty: the option set's default),
// size 32 reduced to fit, at the bottom right or along a side, on the grey
// picture, and writes the chosen family, the size drawn and the samples.
int drawSignatureChild(QStringList const& args)
{
    if (args.size() < 4)
        return 2;
    ArtsignOption o;
    o.enabled = true;
    o.text.text = args.at(1);
    if (!args.at(2).isEmpty())
        o.font.family = args.at(2);
    o.font.size = 32;
    o.side = args.at(3).toInt();
    o.alignment = o.side == ArtsignOption::BottomSide ? ArtsignOption::AlignRight : ArtsignOption::AlignCenter;
    o.text.color = QColor();
    o.text.outlineColor = QColor();
    PixelPlane painted = picture();
    ArtSign sign;
    sign.area = IRect(0, 0, painted.width(), painted.height());
    makeReadable(o, sign, painted);
    sign.signApplyTo(painted);
    std::vector<std::uint8_t> const samples = samplesOf(painted);
    QFile f(args.at(0));
    if (!f.open(QIODevice::WriteOnly))
        return 3;
    QDataStream out(&f);
    out << drawingFamily(o.font.family, QStringLiteral(" %1 ").arg(o.text.text.simplified())) << o.font.size
        << QByteArray(reinterpret_cast<char const*>(samples.data()), int(samples.size()));
    return out.status() == QDataStream::Ok ? 0 : 4;
}
