#include "base/Environment.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/XFormCache.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Nuvel::CMM;
using Nuvel::DataStorage::ManagerCMM_Profile;
using Nuvel::DataStorage::ManagerCMM_XForm;

namespace {
QString Fixture(const char* name) { return QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + name; }

QStringList g_msgs;
void collectRegistry(QtMsgType t, const QMessageLogContext&, const QString& m)
{
    if (t == QtCriticalMsg)
        g_msgs << m;
}
struct Messages {
    QtMessageHandler old;
    Messages()
    {
        g_msgs.clear();
        old = qInstallMessageHandler(collectRegistry);
    }
    ~Messages() { qInstallMessageHandler(old); }
};
} // namespace

TEST(Registry, BuiltinsAndDefaults)
{
    auto* reg = ManagerCMM_Profile();
    ASSERT_NE(reg, nullptr);
    for (const char* n : { "*sRGB", "*XYZ", "*Lab", "*LabD65", "*Gray22", "*SCREEN0" })
        EXPECT_TRUE(reg->Get(QString(n))) << n;
    EXPECT_EQ(reg->GetDefault(Nuvel::DataStorage::csIndexed), reg->Get(QStringLiteral("*sRGB")));
    EXPECT_EQ(reg->GetDefault(Nuvel::DataStorage::csRGB), reg->Get(QStringLiteral("*sRGB")));
    const cGammaTable* g = reg->Get(QStringLiteral("*Gray22"))->Tag<cGammaTable>(icSigGrayTRCTag);
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->Params()[0], 2.0f);
    // Without a published display profile the screen is the sRGB object.
    if (!Nuvel::environmentValue("DISPLAY")) {
        EXPECT_EQ(reg->Get(QStringLiteral("*SCREEN0")), reg->Get(QStringLiteral("*sRGB")));
    }
    EXPECT_EQ(reg->Get(QStringLiteral("*SCREEN3")), reg->Get(QStringLiteral("*SCREEN0")));
    Messages m;
    EXPECT_FALSE(reg->Get(QString()));
    EXPECT_FALSE(reg->GetDefault(Nuvel::DataStorage::csNone));
    EXPECT_TRUE(g_msgs.isEmpty());
    EXPECT_FALSE(reg->Get(QStringLiteral("*Nothing")));
    EXPECT_EQ(g_msgs, QStringList{ "Constant profile *Nothing not found\n" });
}

TEST(Registry, CmykDefaultIsMadeOnceWhenFirstAskedFor)
{
    auto* reg = ManagerCMM_Profile();
    ASSERT_NE(reg, nullptr);
    const int count = reg->Count();
    const cProfile::ptr_t cmyk = reg->GetDefault(Nuvel::DataStorage::csCMYK);
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->ColorSpace(), icSigCmykData);
    EXPECT_EQ(reg->Get(QStringLiteral("*CMYK")), cmyk);
    EXPECT_EQ(reg->Count(), count);
    // A replacement wins over the one made on demand, and going back to the
    // built-in object announces the change.
    reg->Register("*CMYK", cProfile::Create_sRGB());
    EXPECT_NE(reg->Get(QStringLiteral("*CMYK")), cmyk);
    reg->Register("*CMYK", cmyk);
    EXPECT_EQ(reg->Get(QStringLiteral("*CMYK")), cmyk);
}

TEST(Registry, FileProfilesAreCachedWhileHeld)
{
    auto* reg = ManagerCMM_Profile();
    const QString path = Fixture("Gray.icc");
    cProfile::ptr_t a = reg->Get(path);
    ASSERT_TRUE(a);
    EXPECT_EQ(reg->Get(path), a);
    cProfile::ptr_t b = reg->Get(Fixture("../data/Gray.icc"));
    EXPECT_NE(a, b);
    const int before = reg->Count();
    reg->Cleanup();
    EXPECT_EQ(reg->Count(), before);
    a.reset();
    b.reset();
    reg->Cleanup();
    EXPECT_EQ(reg->Count(), before - 2);
    EXPECT_TRUE(reg->Get(QStringLiteral("*sRGB")));
    Messages m;
    EXPECT_FALSE(reg->Get(Fixture("missing.icc")));
    EXPECT_EQ(reg->Count(), before - 2);
}

TEST(Registry, RegisterAndUnregisterSignals)
{
    auto* reg = ManagerCMM_Profile();
    QSignalSpy spy(reg, &Nuvel::DataStorage::cManagerCMM_Profile::ProfileChanged);
    cProfile::ptr_t p(new cProfile), q(new cProfile);
    reg->Register("*TestProfile", p);
    EXPECT_EQ(spy.count(), 0);
    reg->Register("*TestProfile", p);
    EXPECT_EQ(spy.count(), 0);
    reg->Register("*TestProfile", q);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<cProfile::ptr_t>(), q);
    EXPECT_EQ(spy.at(0).at(1).value<cProfile::ptr_t>(), p);
    reg->Unregister("*TestProfile");
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(1).at(0).value<cProfile::ptr_t>());
    reg->Unregister("*TestProfile");
    EXPECT_EQ(spy.count(), 2);
}

TEST(XFormCache, SharesAndRebuilds)
{
    auto* reg = ManagerCMM_Profile();
    auto* cache = ManagerCMM_XForm();
    ASSERT_NE(cache, nullptr);
    cProfile::ptr_t srgb = reg->Get(QStringLiteral("*sRGB")), lab = reg->Get(QStringLiteral("*Lab"));
    const icRenderingIntent def = icRenderingIntent(-1);
    const XFormFlags defFlags = XFormFlags(0xFFFFFFFFu);
    cXForm::ptr_t a = cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags);
    ASSERT_TRUE(a);
    EXPECT_EQ(cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags), a);
    EXPECT_EQ(cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, icSaturation, defFlags), a);
    cXForm::ptr_t b = cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), icPerceptual, def, defFlags);
    EXPECT_NE(a, b);
    // A rejected combination returns null and is not cached.
    const int n = cache->Count();
    {
        Messages m;
        EXPECT_FALSE(cache->Get(srgb, CMYK_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags));
    }
    EXPECT_EQ(cache->Count(), n);

    // Changing the default intent rebuilds the same object in place.
    QSignalSpy spy(cache, &Nuvel::DataStorage::cManagerCMM_XForm::XFormChanged);
    cache->SetDefaultIntent(icRelativeColorimetric);
    EXPECT_EQ(a->Intent(), icRelativeColorimetric);
    EXPECT_EQ(b->Intent(), icPerceptual);
    EXPECT_GE(spy.count(), 1);
    cache->SetDefaultIntent(icPerceptual);

    // Replacing a registered profile by a compatible one rebuilds; by one of
    // another colour space drops; removing a name empties the cache.
    cProfile::ptr_t mine(new cProfile(*srgb));
    reg->Register("*CacheTest", mine);
    cXForm::ptr_t c = cache->Get(mine, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags);
    ASSERT_TRUE(c);
    cProfile::ptr_t other(new cProfile(*srgb));
    reg->Register("*CacheTest", other);
    cXForm::ptr_t c2 = cache->Get(other, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags);
    EXPECT_TRUE(c2);
    EXPECT_NE(c2, c);
    // A grey profile cannot take the RGB one's place: every entry that used
    // it leaves the cache at once, although its transform is still held here.
    const int withOther = cache->Count();
    QSignalSpy dropped(cache, &Nuvel::DataStorage::cManagerCMM_XForm::XFormChanged);
    reg->Register("*CacheTest", reg->Get(QStringLiteral("*Gray22")));
    EXPECT_LT(cache->Count(), withOther);
    bool droppedC2 = false;
    for (const QList<QVariant>& args : dropped)
        droppedC2 |= !args.at(0).value<cXForm::ptr_t>() && args.at(1).value<cXForm::ptr_t>() == c2;
    EXPECT_TRUE(droppedC2) << "no XFormChanged(null, transform) for the dropped entry";
    cXForm::ptr_t c3 = cache->Get(other, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags);
    ASSERT_TRUE(c3);
    EXPECT_NE(c3, c2) << "the dropped entry was found again";
    c3.reset();
    reg->Unregister("*CacheTest");
    EXPECT_EQ(cache->Count(), 0);
}

namespace {
QStringList g_debug;
void CollectDebug(QtMsgType t, const QMessageLogContext& c, const QString& m)
{
    if (t == QtDebugMsg)
        g_debug << QString::fromLatin1(c.category ? c.category : "") + QLatin1Char('|') + m;
}
} // namespace

// Registering the screen's profile (done when the first transform is built)
// writes nothing unless the engine's debug notes are switched on; then the
// note goes to the log at debug level.
TEST(Registry, ScreenProfileNoteIsQuietUnlessEnabled)
{
    auto* reg = ManagerCMM_Profile();
    g_debug.clear();
    const QtMessageHandler old = qInstallMessageHandler(CollectDebug);
    Nuvel::DataStorage::RegisterScreensProfile(*reg);
    EXPECT_TRUE(g_debug.isEmpty()) << g_debug.join(QLatin1Char(';')).toStdString();
    QLoggingCategory::setFilterRules(QStringLiteral("corvanta.cmm.debug=true"));
    Nuvel::DataStorage::RegisterScreensProfile(*reg);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(old);
    ASSERT_EQ(g_debug.size(), 1);
    EXPECT_TRUE(g_debug[0].startsWith(QStringLiteral("corvanta.cmm|Profile: "))) << g_debug[0].toStdString();
    EXPECT_FALSE(g_debug[0].endsWith(QLatin1Char('\n')));
}

// A name made on first use that is replaced before anyone asked for it has
// no holder to tell: no announcement, and so no complaint of the transform
// cache about a null old profile.
TEST(Registry, ReplacingAnUnmadeProfileAnnouncesNothing)
{
    auto* reg = ManagerCMM_Profile();
    auto* cache = ManagerCMM_XForm();
    ASSERT_NE(cache, nullptr);
    cProfile::ptr_t srgb = reg->Get(QStringLiteral("*sRGB")), lab = reg->Get(QStringLiteral("*Lab"));
    const icRenderingIntent def = icRenderingIntent(-1);
    cXForm::ptr_t held = cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, XFormFlags(0xFFFFFFFFu));
    ASSERT_TRUE(held);
    reg->RegisterOnDemand("*TestOnDemand", [] { return cProfile::Create_sRGB(); });
    QSignalSpy spy(reg, &Nuvel::DataStorage::cManagerCMM_Profile::ProfileChanged);
    cProfile::ptr_t mine = cProfile::Create_sRGB();
    Messages m;
    reg->Register("*TestOnDemand", mine);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(g_msgs.isEmpty()) << g_msgs.join(QString()).toStdString();
    EXPECT_EQ(reg->Get(QStringLiteral("*TestOnDemand")), mine);
    reg->Unregister("*TestOnDemand");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).value<cProfile::ptr_t>(), mine);
}

TEST(Registry, UnregisteringACachedFileProfileAnnouncesIt)
{
    auto* reg = ManagerCMM_Profile();
    const QString path = Fixture("Gray.icc");
    cProfile::ptr_t p = reg->Get(path);
    ASSERT_TRUE(p);
    QSignalSpy spy(reg, &Nuvel::DataStorage::cManagerCMM_Profile::ProfileChanged);
    reg->Unregister(path.toLocal8Bit().constData());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).value<cProfile::ptr_t>());
    EXPECT_EQ(spy.at(0).at(1).value<cProfile::ptr_t>(), p);
    // The name is gone: the next Get loads the file again.
    EXPECT_NE(reg->Get(path), p);
}

// Profiles of the cache's own (never registered) so that the entries of
// other tests do not count.
TEST(XFormCache, DefaultsKeysAndNullOldProfile)
{
    auto* reg = ManagerCMM_Profile();
    auto* cache = ManagerCMM_XForm();
    ASSERT_NE(cache, nullptr);
    const icRenderingIntent def = icRenderingIntent(-1);
    const XFormFlags defFlags = XFormFlags(0xFFFFFFFFu);
    cProfile::ptr_t lab = reg->Get(QStringLiteral("*Lab"));
    cProfile::ptr_t one = cProfile::Create_sRGB(), two = cProfile::Create_sRGB();
    cXForm::ptr_t a = cache->Get(one, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags);
    cXForm::ptr_t b = cache->Get(two, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags);
    cXForm::ptr_t x = cache->Get(one, RGB_8, lab, Lab_16, cProfile::ptr_t(), icPerceptual, def, defFlags);
    ASSERT_TRUE(a && b && x);
    EXPECT_NE(a, b) << "the same profile in two objects makes two transforms";
    EXPECT_NE(a, x) << "an explicit intent equal to the default is another key";
    const int count = cache->Count();
    EXPECT_FALSE(cache->Get(cProfile::ptr_t(), RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags));
    EXPECT_FALSE(cache->Get(one, RGB_8, cProfile::ptr_t(), Lab_16, cProfile::ptr_t(), def, def, defFlags));
    EXPECT_EQ(cache->Count(), count);

    // One XFormChanged(t, t) per entry that took the default intent.
    QSignalSpy spy(cache, &Nuvel::DataStorage::cManagerCMM_XForm::XFormChanged);
    cache->SetDefaultIntent(icSaturation);
    int forA = 0, forB = 0, forX = 0;
    for (const QList<QVariant>& args : spy) {
        const cXForm::ptr_t n = args.at(0).value<cXForm::ptr_t>(), o = args.at(1).value<cXForm::ptr_t>();
        forA += n == a && o == a;
        forB += n == b && o == b;
        forX += n == x || o == x;
    }
    EXPECT_EQ(forA, 1);
    EXPECT_EQ(forB, 1);
    EXPECT_EQ(forX, 0);
    EXPECT_EQ(a->Intent(), icSaturation);
    EXPECT_EQ(x->Intent(), icPerceptual);
    EXPECT_EQ(cache->Get(one, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags), a);
    cache->SetDefaultIntent(icPerceptual);

    // An announcement whose old profile is null matches the missing
    // proofing profile of every entry: it is logged and changes nothing.
    spy.clear();
    Messages m;
    cache->ProfileChanged(cProfile::Create_sRGB(), cProfile::ptr_t());
    EXPECT_TRUE(g_msgs.contains(QStringLiteral("fnXForm_Profiles: proofing profile is null\n")));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(cache->Get(one, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags), a);
    EXPECT_EQ(cache->Get(two, RGB_8, lab, Lab_16, cProfile::ptr_t(), def, def, defFlags), b);
}

// The screen names on a registry of their own: every screen without an entry
// shares "*SCREEN0"; a name whose eighth character is '0' is no fallback.
TEST(Registry, ScreenNamesFallBackToTheMainDisplay)
{
    Nuvel::DataStorage::cManagerCMM_Profile reg;
    {
        Messages m;
        EXPECT_FALSE(reg.Get(QStringLiteral("*SCREEN0")));
        EXPECT_FALSE(reg.Get(QStringLiteral("*SCREEN3")));
        EXPECT_EQ(g_msgs, (QStringList{ "Constant profile *SCREEN0 not found\n", "Constant profile *SCREEN0 not found\n" }));
    }
    cProfile::ptr_t screen = cProfile::Create_sRGB();
    reg.Register("*SCREEN0", screen);
    struct Case {
        const char* name;
        bool shared;
    } cases[] = {
        { "*SCREEN0", true },
        { "*SCREEN3", true },
        { "*SCREEN12", true },
        { "*SCREEN", true },
        { "*SCREEN05", false },
        { "*Screen3", false },
    };
    for (const Case& c : cases) {
        Messages m;
        const cProfile::ptr_t p = reg.Get(QString::fromLatin1(c.name));
        if (c.shared) {
            EXPECT_EQ(p, screen) << c.name;
            EXPECT_TRUE(g_msgs.isEmpty()) << c.name;
        } else {
            EXPECT_FALSE(p) << c.name;
            EXPECT_EQ(g_msgs, QStringList{ QStringLiteral("Constant profile %1 not found\n").arg(QLatin1String(c.name)) })
                << c.name;
        }
    }
}

// The white points of the built-in Lab profiles: D50 for "*Lab", the
// daylight of 6504 K (the chromaticity of D65) for "*LabD65".
TEST(Registry, LabBuiltinsWhitePoints)
{
    auto* reg = ManagerCMM_Profile();
    struct Case {
        const char* name;
        float x, y;
    } cases[] = {
        { "*Lab", 0.9642f / (0.9642f + 1.f + 0.8249f), 1.f / (0.9642f + 1.f + 0.8249f) },
        { "*LabD65", 0.3127f, 0.3290f },
        { "*Gray22", 0.9642f / (0.9642f + 1.f + 0.8249f), 1.f / (0.9642f + 1.f + 0.8249f) },
    };
    for (const Case& c : cases) {
        const cProfile::ptr_t p = reg->Get(QString::fromLatin1(c.name));
        ASSERT_TRUE(p) << c.name;
        const sCIEXYZ w = p->MediaWhitePoint();
        const float sum = w.X + w.Y + w.Z;
        EXPECT_NEAR(w.X / sum, c.x, 0.0015f) << c.name;
        EXPECT_NEAR(w.Y / sum, c.y, 0.0015f) << c.name;
    }
    EXPECT_EQ(reg->Get(QStringLiteral("*Lab"))->ColorSpace(), icSigLabData);
    EXPECT_EQ(reg->Get(QStringLiteral("*XYZ"))->ColorSpace(), icSigXYZData);
    EXPECT_EQ(reg->Get(QStringLiteral("*Gray22"))->ColorSpace(), icSigGrayData);
}

// Re-reading the display profile when the display publishes none falls back
// to the sRGB object: once that is registered, a re-read announces nothing.
TEST(Registry, DisplayWithoutProfileReReadsQuietly)
{
    auto* reg = ManagerCMM_Profile();
    const cProfile::ptr_t srgb = reg->Get(QStringLiteral("*sRGB"));
    const QByteArray display = qgetenv("DISPLAY");
    const bool hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    qunsetenv("DISPLAY");
    reg->NotifyDisplayChanged();
    EXPECT_EQ(reg->Get(QStringLiteral("*SCREEN0")), srgb);
    QSignalSpy spy(reg, &Nuvel::DataStorage::cManagerCMM_Profile::ProfileChanged);
    reg->NotifyDisplayChanged();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(reg->Get(QStringLiteral("*SCREEN0")), srgb);
    if (hadDisplay) {
        qputenv("DISPLAY", display);
        reg->NotifyDisplayChanged();
    }
}

// Two explicit intents are two keys: each caller gets a transform of the
// intent it asked for.
TEST(XFormCache, EachExplicitIntentHasItsOwnTransform)
{
    auto* reg = ManagerCMM_Profile();
    auto* cache = ManagerCMM_XForm();
    ASSERT_NE(cache, nullptr);
    const icRenderingIntent def = icRenderingIntent(-1);
    const XFormFlags defFlags = XFormFlags(0xFFFFFFFFu);
    cProfile::ptr_t srgb = reg->Get(QStringLiteral("*sRGB")), lab = reg->Get(QStringLiteral("*Lab"));
    cXForm::ptr_t perceptual = cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), icPerceptual, def, defFlags);
    cXForm::ptr_t relative =
        cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), icRelativeColorimetric, def, defFlags);
    ASSERT_TRUE(perceptual && relative);
    EXPECT_NE(perceptual, relative);
    EXPECT_EQ(perceptual->Intent(), icPerceptual);
    EXPECT_EQ(relative->Intent(), icRelativeColorimetric);
    EXPECT_EQ(cache->Get(srgb, RGB_8, lab, Lab_16, cProfile::ptr_t(), icRelativeColorimetric, def, defFlags),
              relative);
}
