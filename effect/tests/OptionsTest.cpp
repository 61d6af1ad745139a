#include "effect/ArtsignOption.h"
#include "effect/FourCC.h"
#include "effect/OilstrOption.h"
#include "effect/OptionDef.h"
#include "effect/SurfaceOption.h"

#include <gtest/gtest.h>

#include <set>

using Nuvel::fourCC;

TEST(Options, CodesAndTable)
{
    EXPECT_EQ(fourCC("kORg"), 0x6B4F5267ul);
    EXPECT_EQ(Nuvel::fourCCText(0x6B4F5267ul), QStringLiteral("kORg"));
    ASSERT_EQ(ns_XmlTools::s_optionDef.size(), 45u);
    std::set<unsigned long> codes;
    for (auto const& row : ns_XmlTools::s_optionDef)
        codes.insert(row.code);
    EXPECT_EQ(codes.size(), 45u);
    // The oil rows lead the table in field order.
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(ns_XmlTools::s_optionDef[i].code, Nuvel::s_oilValues[i].code);
        EXPECT_EQ(Nuvel::oilValueIndex(Nuvel::s_oilValues[i].code), i);
    }
    EXPECT_EQ(ns_XmlTools::findOption(fourCC("kSUl")), nullptr);
    EXPECT_STREQ(ns_XmlTools::findOption(fourCC("kSSr"))->name, "Text Font Stretch");
}

TEST(Options, OilDefaultsAndFieldOrder)
{
    OilstrOption o;
    int const defaults[17] = {3, 15, 25, 4, 15, 16, 3, 10, 0, 0, 0, 0, 0, 0, 0, 12, 1};
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(o.value(i), defaults[i]) << i;
        EXPECT_EQ(Nuvel::s_oilValues[i].defaultValue, defaults[i]) << i;
    }
    o.value(16) = 77;
    EXPECT_EQ(o.varying.deformRandom, 77);
    EXPECT_EQ(OilstrOption::zero().region, 0);
}

TEST(Options, OilEqualityIgnoresWarpDetailWhileWarpIsOff)
{
    struct Case { int index; int value; bool warpOn; bool equal; };
    Case const cases[] = {
        {15, 20, false, true}, {16, 99, false, true},
        {15, 20, true, false}, {16, 99, true, false},
        {0, 4, false, false}, {13, -5, false, false}, {14, 1, false, false},
    };
    for (Case const& c : cases) {
        OilstrOption a, b;
        if (c.warpOn)
            a.varying.deformAmount = b.varying.deformAmount = 10;
        b.value(c.index) = c.value;
        EXPECT_EQ(a == b, c.equal) << c.index;
    }
}

TEST(Options, SurfaceEquality)
{
    SurfaceOption a, b;
    b.texture.fileName = "x.jpg";
    b.lightX = 3;
    EXPECT_TRUE(a == b); // canvas off in both

    a.canvas = b.canvas = true;
    b = a;
    EXPECT_TRUE(a == b);
    b.texture.fileName = "001.JPG";
    EXPECT_FALSE(a == b);

    struct Case { float x, y; bool equal; };
    for (Case c : {Case{1.00001f, 1.00002f, true}, Case{1.0f, 1.0001f, false}}) {
        SurfaceOption::TextureOption t1, t2;
        t1.scale = c.x;
        t2.scale = c.y;
        EXPECT_EQ(t1 == t2, c.equal) << c.x << " " << c.y;
    }
    b = a;
    b.texture.image = QImage(2, 2, QImage::Format_RGB32); // images never compare
    EXPECT_TRUE(a == b);
    b.lightY = a.lightY + 1e-9;
    EXPECT_FALSE(a == b);

    SurfaceOption::TextureOption t;
    t.clear();
    EXPECT_TRUE(t.library);
    EXPECT_TRUE(t.fileName.isEmpty());
    EXPECT_EQ(t.scale, 0.0f);
    EXPECT_EQ(t.mode, 0);
}

TEST(Options, ArtsignEqualityLooksAtTheActiveMode)
{
    ArtsignOption a;
    EXPECT_EQ(a.opacity, 100);
    EXPECT_EQ(a.side, 20);
    EXPECT_EQ(a.alignment, 2);
    EXPECT_EQ(a.font.family, QStringLiteral("Arial"));
    EXPECT_EQ(a.text.outlineColor, QColor(255, 255, 255));
    EXPECT_EQ(a.image.scale, 100);

    ArtsignOption b;
    b.text.text = "changed";
    EXPECT_TRUE(a == b); // both off

    a.enabled = b.enabled = true;
    a.useImage = b.useImage = true;
    b.font.family = "Serif";
    EXPECT_TRUE(a == b);
    b.image.fileName = "sig.png";
    EXPECT_FALSE(a == b);

    a.useImage = b.useImage = false;
    b = a;
    b.image.fileName = "other.png";
    EXPECT_TRUE(a == b);
    b.text.color = QColor(1, 0, 0);
    EXPECT_FALSE(a == b);
}
