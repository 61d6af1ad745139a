// The skin chosen by the settings key "Style": installed through the style
// manager at start when it names another skin than the one in force (the
// default skin for a name no skin has), left alone otherwise, and a
// confirmed change stored and installed at once.
#include "app/NuvelApplication.h"
#include "app/SkinSetting.h"
#include "gpu/ViewportHooks.h"
#include "gpu/ViewportScheme.h"
#include "style/ExtendedPalette.h"
#include "style/LoadableStyle.h"
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

using namespace Nuvel;
using Nuvel::Style::StyleManager;

namespace {

// The user's settings and resource folder in a temporary folder that lives
// as long as the process (other tests of this program may point the
// settings elsewhere and back). The folder "Styles" holds one folder skin,
// "Sepia", whose palette paints windows (112, 66, 20).
class SkinSetting : public ::testing::Test
{
protected:
    static QTemporaryDir& home()
    {
        static QTemporaryDir dir;
        return dir;
    }

    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ASSERT_TRUE(home().isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home().path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home().path());
        QString const skin = home().path() + QStringLiteral("/resources/Styles/Sepia");
        ASSERT_TRUE(QDir().mkpath(skin));
        QFile palette(skin + QStringLiteral("/Standard.palette"));
        ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
        palette.write("<?xml version=\"1.0\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n"
                      "<color name=\"Window\" active=\"112;66;20\" inactive=\"112;66;20\" disabled=\"112;66;20\"/>\n"
                      "</palette>\n");
        palette.close();
        QSettings settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
        settings.clear();
        settings.setValue(QStringLiteral("LangNo"), QStringLiteral("en"));
        settings.setValue(QStringLiteral("ResourcePath"), home().path() + QStringLiteral("/resources/"));
        settings.sync();
    }

    void TearDown() override
    {
        app.reset();
        QSettings settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
        settings.remove(QStringLiteral("Style"));
        settings.remove(QStringLiteral("ResourcePath"));
        settings.sync();
    }

    // The application object of a filter call with "Style" stored as
    // `style` (absent for a null string), in the default skin as the
    // filter entry leaves it.
    void start(QString const& style)
    {
        {
            QSettings settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
            if (style.isNull())
                settings.remove(QStringLiteral("Style"));
            else
                settings.setValue(QStringLiteral("Style"), style);
            settings.sync();
        }
        app = std::make_unique<NuvelApplication>();
        StyleManager::applyStyle(new Style::NuvelStyle);
    }

    std::unique_ptr<NuvelApplication> app;
};

struct StartCase {
    char const* setting;   // nullptr: no "Style" key
    bool installed;        // a style was built and installed
    char const* objectName;
    char const* className;
};

class SkinAtStart : public SkinSetting, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SkinAtStart, FollowsTheStyleSetting)
{
    StartCase const c = GetParam();
    start(c.setting ? QString::fromUtf8(c.setting) : QString());
    QPointer<QStyle> const before = QApplication::style();
    EXPECT_EQ(applyUserStyle(), c.installed);
    QStyle* const after = QApplication::style();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->objectName(), QLatin1String(c.objectName));
    EXPECT_STREQ(after->metaObject()->className(), c.className);
    // An installed style replaced (and deleted) the one before it; an
    // unchanged one is the very same object.
    EXPECT_EQ(before.isNull(), c.installed);
    // The application palette is the skin's own.
    QPalette palette = after->standardPalette();
    after->polish(palette);
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window),
              palette.color(QPalette::Active, QPalette::Window));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SkinAtStart,
    ::testing::Values(StartCase{nullptr, false, "NuvelStyle", "Nuvel::Style::NuvelStyle"},
                      StartCase{"", false, "NuvelStyle", "Nuvel::Style::NuvelStyle"},
                      StartCase{"NuvelStyle", false, "NuvelStyle", "Nuvel::Style::NuvelStyle"},
                      StartCase{"DarkStyle", true, "DarkStyle", "Nuvel::Style::DarkStyle"},
                      StartCase{"Sepia", true, "Sepia", "Nuvel::Style::LoadableStyle"},
                      // No such skin, or the dark skin's name in other
                      // letter case: the default skin, built anew.
                      StartCase{"NoSuchSkin", true, "NuvelStyle", "Nuvel::Style::NuvelStyle"},
                      StartCase{"darkstyle", true, "NuvelStyle", "Nuvel::Style::NuvelStyle"}),
    [](::testing::TestParamInfo<StartCase> const& info) {
        if (!info.param.setting)
            return std::string("Absent");
        if (!*info.param.setting)
            return std::string("Empty");
        return std::string(info.param.setting);
    });

TEST_F(SkinSetting, AFolderSkinBringsItsPalette)
{
    start(QStringLiteral("Sepia"));
    ASSERT_TRUE(applyUserStyle());
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(112, 66, 20));
    EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/x.png")),
              home().path() + QStringLiteral("/resources/Styles/Sepia/skin/x.png"));
}

TEST_F(SkinSetting, TheSkinInForceIsNotBuiltAgain)
{
    start(QStringLiteral("DarkStyle"));
    ASSERT_TRUE(applyUserStyle());
    QPointer<QStyle> const dark = QApplication::style();
    EXPECT_FALSE(applyUserStyle());
    EXPECT_EQ(QApplication::style(), dark.data());
}

TEST_F(SkinSetting, AConfirmedChoiceIsStoredAndInstalled)
{
    start(QString());
    QSettings& settings = app->appSettings();
    QString const atOpen = QApplication::style()->objectName();

    // Another skin: stored and installed at once.
    EXPECT_TRUE(storeStyleChoice(settings, QStringLiteral("DarkStyle"), atOpen));
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("DarkStyle"));
    settings.sync();
    EXPECT_EQ(QSettings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"))
                  .value(QStringLiteral("Style"))
                  .toString(),
              QStringLiteral("DarkStyle"));

    // The skin already in use: written, nothing built.
    QPointer<QStyle> const dark = QApplication::style();
    EXPECT_FALSE(storeStyleChoice(settings, QStringLiteral("DarkStyle"), QStringLiteral("DarkStyle")));
    EXPECT_EQ(QApplication::style(), dark.data());
    EXPECT_EQ(settings.value(QStringLiteral("Style")).toString(), QStringLiteral("DarkStyle"));

    // The next start finds the stored choice.
    app.reset();
    app = std::make_unique<NuvelApplication>();
    StyleManager::applyStyle(new Style::NuvelStyle);
    EXPECT_TRUE(applyUserStyle());
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("DarkStyle"));
}

// The application gives the viewports the skin's colours: a name the skin
// sets answers its colour, a name it does not set or no skin colour has
// answers the fallback, and so does a style that is not a skin; the title
// scheme takes the skin's title colour.
TEST_F(SkinSetting, ViewportsTakeTheSkinColours)
{
    start(QString());
    auto skinColor = GPU::viewportHooks().skinColor;
    ASSERT_NE(skinColor, nullptr);
    auto* skin = qobject_cast<Style::NuvelStyle*>(QApplication::style());
    ASSERT_NE(skin, nullptr);
    Style::ExtendedPalette palette;
    palette.setColor(Style::Skin::ViewportTilteScheme, QColor(10, 20, 30, 40));
    skin->setExtendedPalette(palette);
    const QColor fallback(1, 2, 3, 4);
    EXPECT_EQ(skinColor("ViewportTilteScheme", fallback), QColor(10, 20, 30, 40));
    EXPECT_EQ(skinColor("ChartPen", fallback), fallback); // not set by this skin
    EXPECT_EQ(skinColor("NoSuchColour", fallback), fallback);
    EXPECT_EQ(GPU::ViewportSchemes::DefaultTitleScheme().colour, QColor(10, 20, 30, 40));

    QApplication::setStyle(QStringLiteral("Fusion"));
    EXPECT_EQ(skinColor("ViewportTilteScheme", fallback), fallback);
}

} // namespace
