// The family a text signature is drawn in: the option set's when it is
// installed and draws the text, else one that does. Fonts come from files:
// the bundled DejaVu Sans and a TeX math font of fonts-lyx
// (scripts/install-deps.sh), whose character map puts symbols where the
// Latin letters are.

#include "document/TextLayer.h"
#include "effect/signature/ArtSign.h"
#include "effect/signature/SignFont.h"

#include "datastorage/DataChannel.h"

#include <QFontDatabase>

#include <functional>

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel;
using namespace Nuvel::Signature;

namespace {

QString const kMathFontFile = QStringLiteral("/usr/share/fonts/truetype/lyx/cmsy10.ttf");

// The math font's family, registered from its file.
QString mathFamily()
{
    static QString family;
    if (family.isEmpty()) {
        int const id = QFontDatabase::addApplicationFont(kMathFontFile);
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).first();
    }
    return family;
}

struct FamilyCase {
    char const* name;
    std::function<QString()> family;
    QString text;
    bool kept; // the family itself is drawn in
};

class SignFont : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(SignFont, DrawsInAFamilyThatDrawsTheText)
{
    ASSERT_FALSE(mathFamily().isEmpty()) << "fonts-lyx is not installed: " << kMathFontFile.toStdString();
    FamilyCase const& c = GetParam();
    QString const family = c.family();
    QString const used = drawingFamily(family, c.text);
    ASSERT_FALSE(used.isEmpty());
    if (c.kept) {
        EXPECT_EQ(used, family);
    } else {
        EXPECT_NE(used.toLower(), family.toLower());
        EXPECT_FALSE(familyDraws(family, c.text));
    }
    EXPECT_TRUE(familyDraws(used, c.text)) << used.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Families, SignFont,
    ::testing::Values(
        FamilyCase{"BundledLatin", [] { return Document::BundledTextFontFamily(); }, QStringLiteral("Hello"), true},
        FamilyCase{"BundledGreek", [] { return Document::BundledTextFontFamily(); },
                   QString::fromUtf8("\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1"), true},
        FamilyCase{"NotInstalled", [] { return QStringLiteral("No Such Family Anywhere"); }, QStringLiteral("Hello"),
                   false},
        FamilyCase{"MathFontForLetters", mathFamily, QStringLiteral("Hello"), false},
        FamilyCase{"MathFontForBlanks", mathFamily, QStringLiteral("   "), true}),
    [](::testing::TestParamInfo<FamilyCase> const& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> decorSamples(ArtSign const& sign)
{
    DataStorage::PixelPlane const& d = sign.decor();
    std::vector<std::uint8_t> all;
    for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha}) {
        std::vector<std::uint8_t> buf(std::size_t(d.width()) * std::size_t(d.height()));
        DataStorage::getData(*d.channelReadOnly(c), d.rect(), buf.data(), unsigned(d.width()));
        all.insert(all.end(), buf.begin(), buf.end());
    }
    return all;
}

// The renderer draws a math font's "Hello" in the family drawingFamily
// names, pixel for pixel: the window and the run without it agree.
TEST(SignFontRender, TheRendererDrawsInTheFamilyItResolves)
{
    ASSERT_FALSE(mathFamily().isEmpty());
    ArtsignOption o;
    o.enabled = true;
    o.text.text = QStringLiteral("Hello");
    o.font.size = 20;
    o.font.family = mathFamily();
    ArtSign fromMath;
    fromMath.signRemakeImage(o);
    o.font.family = drawingFamily(mathFamily(), QStringLiteral(" Hello "));
    ArtSign fromResolved;
    fromResolved.signRemakeImage(o);
    ASSERT_GT(fromMath.decor().width(), 0);
    EXPECT_EQ(fromMath.decor().size(), fromResolved.decor().size());
    EXPECT_EQ(decorSamples(fromMath), decorSamples(fromResolved));
}

} // namespace
