// What every effect kind shares: its identity, copies, names in the eight
// catalogues, and a render that stops when the cancel flag is set.

#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Emboss.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/PerspectiveShadow.h"
#include "document/effects/Satin.h"

#include "EffectTestSupport.h"

#include "datastorage/ChannelsDirty.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document;
using namespace Nuvel::EffectTesting;

namespace {

// One row of expectations for an effect kind. The type is kept as a plain number, so renumbering
// the kinds makes the identity test fail. make returns a new object that the caller must own.
struct KindForAll {
    int type;
    LayerEffect::ePriority priority;
    const char* name;
    std::function<LayerEffect*()> make;
};

const std::vector<KindForAll>& allKinds()
{
    // Built once, on the first call, and shared by the tests below. A new effect kind needs a row
    // here to be covered by them.
    static const std::vector<KindForAll> kinds = {
        {0, LayerEffect::eTop, "Emboss", [] { return new Emboss; }},
        {1, LayerEffect::eOver, "Color Overlay", [] { return new ColorOverlay; }},
        {2, LayerEffect::eUnder, "Drop Shadow", [] { return new DropShadow; }},
        {3, LayerEffect::eOver, "Inner Shadow", [] { return new InnerShadow; }},
        {4, LayerEffect::eOver, "Satin", [] { return new Satin; }},
        {5, LayerEffect::eUnder, "Outer Glow", [] { return new OuterGlow; }},
        {6, LayerEffect::eOver, "Inner Glow", [] { return new InnerGlow; }},
        {7, LayerEffect::eOver, "Color Stroke", [] { return new ColorStroke; }},
        {8, LayerEffect::eTop, "Bevel", [] { return new Bevel; }},
        {9, LayerEffect::eTop, "Scarf", [] { return new Scarf; }},
        {10, LayerEffect::eUnder, "Perspective Shadow", [] { return new PerspectiveShadow; }},
    };
    return kinds;
}

TEST(AllEffectsTest, IdentityCopiesAndKinds)
{
    for (const KindForAll& k : allKinds()) {
        SCOPED_TRACE(k.name);
        shared_ptr<LayerEffect> effect(k.make());
        EXPECT_EQ(effect->GetLayerEffectType(), k.type);
        EXPECT_EQ(effect->Priority(), k.priority);
        // Compares with the English name, which holds only while no translator is installed; the
        // language test at the end removes its own for this reason.
        EXPECT_EQ(effect->Name(), QString::fromLatin1(k.name));
        EXPECT_EQ(QString::fromLatin1(LayerEffect::TypeName(k.type)), effect->Name());
        EXPECT_TRUE(effect->IconName().isNull());
        ASSERT_TRUE(effect->ResultCombiner());
        EXPECT_EQ(effect->ResultCombiner()->Mode(), LayerCombiner::Normal);
        EXPECT_EQ(effect->ResultCombiner()->OpacityCoeff(), 1.0f);

        // Copy on write: a disabled effect stays disabled and gets its own combiner.
        effect->SetDisabled(true);
        // Clone returns a Scriptable pointer to a new object, so it is cast down and handed to a
        // shared_ptr at once.
        shared_ptr<LayerEffect> copy(static_cast<LayerEffect*>(effect->Clone()));
        EXPECT_TRUE(copy->IsDisabled());
        EXPECT_TRUE(copy->IsEqualParameters(effect.get()));
        // Compares the pointers, not the settings: the combiners must be two objects although
        // their values are equal at this point.
        EXPECT_NE(copy->ResultCombiner(), effect->ResultCombiner());
        // Changing the opacity of the copy alone must break the equality and leave the source at
        // 1.0. A shared combiner would fail both checks that follow.
        copy->rwResultCombiner()->SetOpacityCoeff(0.5f);
        EXPECT_FALSE(copy->IsEqualParameters(effect.get()));
        EXPECT_EQ(effect->ResultCombiner()->OpacityCoeff(), 1.0f);

        // Other kinds never compare equal (the reliefs compare by fields).
        for (const KindForAll& other : allKinds()) {
            // Skips the kind itself and pairs where both are eTop, which are types 0, 8 and 9.
            // Emboss is therefore compared with 8 other kinds and Satin with 10.
            if (other.type == k.type || (k.priority == LayerEffect::eTop && other.priority == LayerEffect::eTop))
                continue;
            std::unique_ptr<LayerEffect> o(other.make());
            EXPECT_FALSE(effect->IsEqualParameters(o.get())) << other.name;
        }
    }
}

TEST(AllEffectsTest, SetCancelFlagLeavesTheResultUntouched)
{
    const ChannelSet rgba(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
    // An opaque square over columns 41 to 119 and rows 31 to 109, clear elsewhere. The bounds used
    // below enclose exactly this square, as their right and bottom edges are exclusive.
    const DataChannel alpha = makeChannel(160, 160, -1, [](int x, int y) { return x > 40 && x < 120 && y > 30 && y < 110 ? 1.0f : 0.0f; });
    for (const KindForAll& k : allKinds()) {
        if (k.type == LayerEffect::tColorOverlay) // a fill that polls nothing
            continue;
        SCOPED_TRACE(k.name);
        std::unique_ptr<LayerEffect> effect(k.make());
        PixelPlane out(rgba, -1, alpha.size(), PixelPlane::ProfilePtr());
        // Half opacity is a start value from which a write can be seen in both directions. In 8
        // bits it is stored as 127 or 128 of 255, at most 0.002 away from 0.5, hence the tolerance
        // of 0.003.
        out.addChannel(chAlpha, makeChannel(160, 160, -1, [](int, int) { return 0.5f; }));
        ChannelsDirty dirty;
        dirty.Include(rgba, alpha.rect());
        LayerEffect::BufferMgr buffers;
        // The flag is already set before Apply starts, so a render has to notice it before its
        // first write to alpha.
        std::atomic<int> cancel(1);
        IRect bounds(41, 31, 120, 110);
        effect->Apply(dirty, alpha, 1.0f, out, bounds, cancel, buffers);
        for (float v : readChannel(*out.channelReadOnly(chAlpha), alpha.rect()))
            ASSERT_NEAR(v, 0.5f, 0.003f);

        // The same render without the flag writes.
        cancel = 0;
        effect->Apply(dirty, alpha, 1.0f, out, bounds, cancel, buffers);
        int changed = 0;
        for (float v : readChannel(*out.channelReadOnly(chAlpha), alpha.rect()))
            changed += std::abs(v - 0.5f) > 0.003f;
        // Guards the first half of the test: an effect that never wrote anything would pass the
        // cancel check as well.
        EXPECT_GT(changed, 0);
    }
}

TEST(AllEffectsTest, UnsupportedAlphaTypeRendersNothing)
{
    const ChannelSet rgba(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
    const DataChannel alpha(ISize(64, 64), -4); // double samples
    for (const KindForAll& k : allKinds()) {
        if (k.type == LayerEffect::tColorOverlay)
            continue;
        SCOPED_TRACE(k.name);
        std::unique_ptr<LayerEffect> effect(k.make());
        PixelPlane out(rgba, -1, alpha.size(), PixelPlane::ProfilePtr());
        ChannelsDirty dirty;
        dirty.Include(rgba, alpha.rect());
        LayerEffect::BufferMgr buffers;
        std::atomic<int> cancel(0);
        IRect bounds(10, 10, 20, 20);
        effect->Apply(dirty, alpha, 1.0f, out, bounds, cancel, buffers);
        // bounds is passed by reference and could be altered by a render, so it must come back as
        // it went in. The sample at (15, 15) lies inside both the bounds and the dirty area.
        EXPECT_EQ(bounds, IRect(10, 10, 20, 20));
        EXPECT_EQ(sampleAt(*out.channelReadOnly(chRed), 15, 15), 0.0f);
    }
}

TEST(AllEffectsTest, EveryCatalogueNamesEveryKind)
{
    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(language))));
        QStringList seen;
        for (int type = 0; type < LayerEffect::TypeCount; ++type) {
            const QString text = catalogue.translate("LayerEffects", LayerEffect::TypeName(type));
            // QTranslator gives an empty string for a text it does not hold, so this catches a
            // kind missing from a catalogue. The check after it catches two kinds that share one
            // translation.
            EXPECT_FALSE(text.isEmpty()) << type;
            EXPECT_FALSE(seen.contains(text)) << type;
            seen << text;
            // TypeName is the lookup key, and the English catalogue must map it to itself.
            if (QLatin1String(language) == QLatin1String("en")) {
                EXPECT_EQ(text, QLatin1String(LayerEffect::TypeName(type)));
            }
        }
    }
}

TEST(AllEffectsTest, MenuAndNamesFollowTheLanguage)
{
    QMenu menu;
    // The menu is filled before the translator is installed, so German texts can only appear if
    // Retranslate updates the existing actions.
    LayerEffect::Fill(&menu);
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/nuvellib_de.qm")));
    QCoreApplication::installTranslator(&german);
    LayerEffect::Retranslate(&menu);
    EXPECT_EQ(DropShadow().Name(), QStringLiteral("Schlagschatten"));
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    // One action for each of the 11 kinds, with separators left out.
    EXPECT_EQ(texts.size(), 11);
    EXPECT_TRUE(texts.contains(QStringLiteral("Schlagschatten")));
    // Later tests in the same process expect English names, so the translator must not stay
    // installed.
    QCoreApplication::removeTranslator(&german);
    LayerEffect::Retranslate(&menu);
    EXPECT_EQ(DropShadow().Name(), QStringLiteral("Drop Shadow"));
}

} // namespace
