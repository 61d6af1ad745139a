// The skinned styles: their palettes, the skin image lookup and the
// measurements taken from the built-in skin.
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"
#include "style/XmlPaletteWriter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <stdexcept>

using namespace Nuvel::Style;

namespace {

// ---- expected values ----

struct ColorRow {
    // Cast to Skin::ColorId by the tests. The rows run from 1 to 56 without a gap, which lets a
    // size check of 56 prove that a palette holds nothing else.
    int id;
    // Compared through rgba(), so alpha counts: row 3 is white at alpha 128, not plain white.
    QRgb light;
    QRgb dark;
};

// A row with equal light and dark values is a colour both skins share. Row 19, (0, 0, 3, 0), is
// fully transparent but keeps a blue part of 3, so it can be told from row 23, which is zero
// throughout.
ColorRow const kColors[] = {
    {1, qRgba(131, 131, 141, 255), qRgba(131, 131, 141, 255)},
    {2, qRgba(161, 161, 171, 255), qRgba(161, 161, 171, 255)},
    {3, qRgba(255, 255, 255, 128), qRgba(255, 255, 255, 128)},
    {4, qRgba(0, 0, 0, 255), qRgba(44, 44, 44, 255)},
    {5, qRgba(187, 187, 187, 255), qRgba(187, 187, 187, 255)},
    {6, qRgba(255, 0, 0, 255), qRgba(255, 0, 0, 255)},
    {7, qRgba(255, 255, 255, 255), qRgba(179, 179, 179, 255)},
    {8, qRgba(0, 0, 0, 255), qRgba(30, 30, 30, 255)},
    {9, qRgba(85, 85, 85, 255), qRgba(85, 85, 85, 255)},
    {10, qRgba(135, 131, 126, 255), qRgba(135, 131, 126, 255)},
    {11, qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255)},
    {12, qRgba(200, 0, 0, 255), qRgba(200, 0, 0, 255)},
    {13, qRgba(0, 0, 0, 100), qRgba(0, 0, 0, 100)},
    {14, qRgba(255, 255, 255, 155), qRgba(255, 255, 255, 155)},
    {15, qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255)},
    {16, qRgba(217, 217, 217, 255), qRgba(217, 217, 217, 255)},
    {17, qRgba(119, 119, 119, 255), qRgba(80, 80, 80, 255)},
    {18, qRgba(185, 185, 185, 255), qRgba(185, 185, 185, 255)},
    {19, qRgba(0, 0, 3, 0), qRgba(0, 0, 3, 0)},
    {20, qRgba(153, 153, 153, 255), qRgba(36, 38, 42, 255)},
    {21, qRgba(255, 255, 255, 255), qRgba(81, 87, 96, 255)},
    {22, qRgba(255, 255, 255, 255), qRgba(104, 111, 123, 255)},
    {23, qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
    {24, qRgba(192, 220, 192, 255), qRgba(192, 220, 192, 255)},
    {25, qRgba(217, 217, 217, 255), qRgba(217, 217, 217, 255)},
    {26, qRgba(119, 119, 119, 255), qRgba(119, 119, 119, 255)},
    {27, qRgba(185, 185, 185, 255), qRgba(185, 185, 185, 255)},
    {28, qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255)},
    {29, qRgba(162, 162, 162, 255), qRgba(37, 37, 37, 255)},
    {30, qRgba(255, 255, 255, 255), qRgba(119, 119, 119, 255)},
    {31, qRgba(255, 255, 255, 160), qRgba(255, 255, 255, 160)},
    {32, qRgba(225, 225, 225, 255), qRgba(54, 58, 64, 255)},
    {33, qRgba(176, 176, 176, 255), qRgba(100, 107, 119, 255)},
    {34, qRgba(112, 112, 112, 255), qRgba(22, 24, 26, 255)},
    {35, qRgba(0, 160, 255, 255), qRgba(255, 160, 0, 255)},
    {36, qRgba(0, 160, 255, 100), qRgba(255, 160, 0, 100)},
    {37, qRgba(85, 85, 85, 255), qRgba(85, 85, 85, 255)},
    // The hint panes: light text on a ground dark enough to read it (at
    // least 4.5:1; the dark skin's grey on grey and white on the light
    // skin's #888888 could hardly be read).
    {38, qRgba(255, 255, 255, 255), qRgba(224, 226, 230, 255)},
    {39, qRgba(102, 102, 102, 255), qRgba(39, 42, 46, 255)},
    {40, qRgba(112, 112, 112, 255), qRgba(112, 112, 112, 255)},
    {41, qRgba(85, 85, 85, 255), qRgba(166, 171, 179, 255)},
    {42, qRgba(224, 224, 224, 255), qRgba(22, 24, 26, 255)},
    {43, qRgba(153, 153, 153, 255), qRgba(39, 42, 46, 255)},
    {44, qRgba(255, 255, 255, 255), qRgba(81, 87, 96, 255)},
    {45, qRgba(85, 85, 85, 255), qRgba(156, 156, 156, 255)},
    {46, qRgba(255, 255, 255, 255), qRgba(176, 176, 176, 255)},
    {47, qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 255)},
    {48, qRgba(136, 136, 136, 255), qRgba(136, 136, 136, 255)},
    {49, qRgba(179, 179, 179, 255), qRgba(160, 160, 160, 255)},
    {50, qRgba(224, 224, 224, 255), qRgba(54, 58, 64, 255)},
    {51, qRgba(215, 215, 215, 255), qRgba(47, 51, 56, 255)},
    {52, qRgba(200, 200, 200, 255), qRgba(40, 43, 48, 255)},
    {53, qRgba(85, 85, 85, 255), qRgba(194, 194, 194, 255)},
    {54, qRgba(85, 85, 85, 255), qRgba(121, 123, 126, 255)},
    {55, qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255)},
    {56, qRgba(200, 200, 200, 255), qRgba(121, 123, 126, 255)},
};

// One palette role with its expected colour in each of the three groups. The tables use qRgb,
// which sets alpha to 255, so a translucent colour in the palette would fail the comparison.
struct RoleRow {
    QPalette::ColorRole role;
    QRgb active, inactive, disabled;
};

// ToolTipBase and ToolTipText are left out because the light palette is laid over the
// application's, and the tooltip ground at least follows the application. For AlternateBase, 255 *
// 100 / 110 is about 231.8, hence 232, and the disabled 239 gives about 217.3, hence 217.
RoleRow const kLight[] = {
    {QPalette::WindowText, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(128, 128, 128)},
    {QPalette::Window, qRgb(224, 224, 224), qRgb(224, 224, 224), qRgb(224, 224, 224)},
    {QPalette::ButtonText, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(128, 128, 128)},
    {QPalette::Button, qRgb(221, 223, 228), qRgb(221, 223, 228), qRgb(221, 223, 228)},
    {QPalette::Text, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(199, 199, 199)},
    {QPalette::Base, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(239, 239, 239)},
    // Base darker by 110.
    {QPalette::AlternateBase, qRgb(232, 232, 232), qRgb(232, 232, 232), qRgb(217, 217, 217)},
    {QPalette::HighlightedText, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {QPalette::Highlight, qRgb(103, 141, 178), qRgb(103, 141, 178), qRgb(86, 117, 148)},
    {QPalette::BrightText, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {QPalette::Light, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {QPalette::Midlight, qRgb(238, 238, 238), qRgb(238, 238, 238), qRgb(238, 238, 238)},
    {QPalette::Mid, qRgb(199, 199, 199), qRgb(199, 199, 199), qRgb(199, 199, 199)},
    {QPalette::Dark, qRgb(85, 85, 85), qRgb(85, 85, 85), qRgb(85, 85, 85)},
    {QPalette::Shadow, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
    {QPalette::Link, qRgb(0, 0, 238), qRgb(0, 0, 238), qRgb(0, 0, 238)},
    {QPalette::LinkVisited, qRgb(82, 24, 139), qRgb(82, 24, 139), qRgb(82, 24, 139)},
};

// Unlike the light table this one has the tooltip roles. Base differs by group: (104, 111, 123)
// when active, (54, 58, 64) otherwise. AlternateBase is nevertheless the same in all three groups,
// as it is after polishing.
RoleRow const kDark[] = {
    {QPalette::WindowText, qRgb(230, 230, 230), qRgb(174, 174, 174), qRgb(107, 115, 127)},
    {QPalette::Button, qRgb(54, 58, 64), qRgb(54, 58, 64), qRgb(54, 58, 64)},
    {QPalette::Light, qRgb(81, 87, 96), qRgb(81, 87, 96), qRgb(81, 87, 96)},
    {QPalette::Midlight, qRgb(67, 72, 80), qRgb(67, 72, 80), qRgb(92, 99, 110)},
    {QPalette::Dark, qRgb(27, 29, 32), qRgb(27, 29, 32), qRgb(27, 29, 32)},
    {QPalette::Mid, qRgb(36, 38, 42), qRgb(36, 38, 42), qRgb(36, 38, 42)},
    {QPalette::Text, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(126, 136, 150)},
    {QPalette::BrightText, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {QPalette::ButtonText, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(106, 114, 126)},
    {QPalette::Base, qRgb(104, 111, 123), qRgb(54, 58, 64), qRgb(54, 58, 64)},
    {QPalette::Window, qRgb(54, 58, 64), qRgb(54, 58, 64), qRgb(54, 58, 64)},
    {QPalette::Shadow, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
    {QPalette::Highlight, qRgb(103, 141, 178), qRgb(103, 141, 178), qRgb(86, 117, 148)},
    {QPalette::HighlightedText, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {QPalette::Link, qRgb(0, 0, 238), qRgb(0, 0, 238), qRgb(0, 0, 238)},
    {QPalette::LinkVisited, qRgb(82, 24, 139), qRgb(82, 24, 139), qRgb(82, 24, 139)},
    {QPalette::AlternateBase, qRgb(94, 101, 112), qRgb(94, 101, 112), qRgb(94, 101, 112)},
    {QPalette::ToolTipBase, qRgb(255, 255, 220), qRgb(255, 255, 220), qRgb(255, 255, 220)},
    {QPalette::ToolTipText, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
};

// The row count is passed separately because the array decays to a pointer. The checks are EXPECT
// and not ASSERT, so one run reports every wrong role, with the skin's name and the role number in
// the message.
void expectRoles(QPalette const& p, RoleRow const* rows, std::size_t n, char const* what)
{
    for (std::size_t i = 0; i < n; ++i) {
        RoleRow const& r = rows[i];
        EXPECT_EQ(p.color(QPalette::Active, r.role).rgba(), r.active) << what << " active role " << r.role;
        EXPECT_EQ(p.color(QPalette::Inactive, r.role).rgba(), r.inactive) << what << " inactive role " << r.role;
        EXPECT_EQ(p.color(QPalette::Disabled, r.role).rgba(), r.disabled) << what << " disabled role " << r.role;
        // A colour alone does not show the brush's pattern, so a textured or empty brush of the
        // right colour would pass the lines above. Only the active group is checked for this.
        EXPECT_EQ(p.brush(QPalette::Active, r.role).style(), Qt::SolidPattern) << what << " role " << r.role;
    }
}

// Installs the application's own look again after a test changed it.
class Styles : public ::testing::Test {
protected:
    // The pixmap cache is shared by the whole process and skin images are keyed by their bare
    // name, so an image left by an earlier test would be served in place of this test's file.
    void SetUp() override { QPixmapCache::clear(); }
    void TearDown() override
    {
        // QApplication owns the style it is given and deletes the one it replaces. That is why
        // tests may install a style made with new and never delete it. The application palette is
        // not reset here; tests that call setPalette directly do that themselves.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Cleared again so that small test images do not stay behind under real skin names.
        QPixmapCache::clear();
    }
};

// A NuvelStyle whose virtual root is another folder: the lookup must try it
// first and then the "ResourcePath" root.
class TwoRootStyle : public NuvelStyle
{
public:
    // The override of prefix() is not active while the NuvelStyle constructor runs, since a
    // virtual call made there reaches the base version. The two roots therefore matter only for
    // lookups made after construction.
    TwoRootStyle(QString first, QString property)
        : m_first(std::move(first))
    {
        // The second root travels as a QObject property, so it needs no override. Like the first
        // it is passed with a trailing slash.
        setProperty("ResourcePath", property);
    }
    QString prefix() const override { return m_first; }

private:
    QString m_first;
};

// A dark skin whose files lie in a folder of the test.
class FolderDarkStyle : public DarkStyle
{
public:
    // As long as the base constructors run, m_root does not exist and prefix() is not yet
    // overridden. The folder takes effect for calls on the finished object, which is why the test
    // calls the load methods itself.
    explicit FolderDarkStyle(QString root)
        : m_root(std::move(root))
    {
    }
    // The root must end in a slash, as the built-in prefixes do, because file names are appended
    // to it directly.
    QString prefix() const override { return m_root; }

private:
    QString m_root;
};

void writeImage(QString const& path, int w, int h)
{
    // QImage::save does not create folders, so the "skin" folder below the temporary root has to
    // be made first.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels. The colour itself does not matter, as the tests tell
    // images apart by size.
    image.fill(Qt::red);
    // A failed ASSERT returns from this helper only, not from the calling test, and it requires
    // the function to return void.
    ASSERT_TRUE(image.save(path));
}

// Opening with WriteOnly truncates, so a second call with the same path replaces the file. The
// folder must exist already. The bytes reach the disk when f is destroyed on return, before the
// caller loads the file.
void writeFile(QString const& path, QByteArray const& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// ---- palettes ----

TEST_F(Styles, LightAndDarkSkinsHoldTheirExtendedColours)
{
    NuvelStyle light;
    DarkStyle dark;
    // Catches what the loop cannot. An invalid QColor reads as opaque black through rgba(), so for
    // a row such as 47, which expects opaque black, a missing entry would still compare equal.
    EXPECT_EQ(light.extendedPalette().size(), 56);
    EXPECT_EQ(dark.extendedPalette().size(), 56);
    for (ColorRow const& row : kColors) {
        auto const id = static_cast<Skin::ColorId>(row.id);
        EXPECT_EQ(light.extendedPalette().getColor(id, QColor()).rgba(), row.light) << "light " << row.id;
        EXPECT_EQ(dark.extendedPalette().getColor(id, QColor()).rgba(), row.dark) << "dark " << row.id;
    }
    // None stands for no colour and must not appear as an entry of its own.
    EXPECT_FALSE(light.extendedPalette().contains(Skin::None));
}

TEST_F(Styles, SkinColoursComeFromTheInstalledStyleOnly)
{
    // Matches no row of kColors, so getting it back proves that the lookup found nothing.
    QColor const fallback(1, 2, 3, 4);
    StyleManager::applyStyle(new DarkStyle);
    // The light skin has opaque black in the row that is (44, 44, 44) here, so this value can only
    // have come from the dark skin.
    EXPECT_EQ(Skin::getColor(Skin::ChartPen, fallback), QColor(44, 44, 44));
    EXPECT_EQ(Skin::getColor(Skin::None, fallback), fallback);
    StyleManager::applyStyle(new NuvelStyle);
    // The colour (0, 0, 3, 0) packed as ARGB is 0x00000003. A fully transparent colour is still a
    // found colour and must not be replaced by the fallback.
    EXPECT_EQ(Skin::getColor(Skin::ColorPaletteGradient2, fallback).rgba(), 3u);
    // The old style and plain library styles have no extended colours.
    for (QStyle* other : {static_cast<QStyle*>(new NuvelOldStyle), QStyleFactory::create(QStringLiteral("Fusion"))}) {
        // Both styles are created before the loop starts, and each is handed over once. Installing
        // the second deletes the first, so other must not be used after its own pass.
        QApplication::setStyle(other);
        for (ColorRow const& row : kColors)
            EXPECT_EQ(Skin::getColor(static_cast<Skin::ColorId>(row.id), fallback), fallback) << row.id;
    }
}

TEST_F(Styles, LightStandardPaletteHoldsItsTable)
{
    // Never installed: the palette can be asked of a style that the application does not use.
    NuvelStyle style;
    QPalette const p = style.standardPalette();
    expectRoles(p, kLight, std::size(kLight), "light");
    // Built anew each time from the then current application palette.
    EXPECT_EQ(style.standardPalette(), p);
    // A changed ToolTipBase must show through because the light table does not set it, while
    // Window, which the table does set, must stay at 224.
    QPalette app = QApplication::palette();
    app.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
    QApplication::setPalette(app);
    EXPECT_EQ(style.standardPalette().color(QPalette::ToolTipBase), QColor(1, 2, 3));
    EXPECT_EQ(style.standardPalette().color(QPalette::Window), QColor(224, 224, 224));
    // Drops the test's own application palette, which would otherwise feed into the standard
    // palettes built by later tests.
    QApplication::setPalette(QPalette());
}

TEST_F(Styles, DarkStandardPaletteComesFromItsFile)
{
    DarkStyle style;
    expectRoles(style.standardPalette(), kDark, std::size(kDark), "dark");

    // Polishing with the style replaces AlternateBase (Base darker by 110)
    // and Shadow in every group.
    QPalette polished = style.standardPalette();
    // Works on a copy; the style's standard palette is not touched.
    style.polish(polished);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The active Base is the source for every group. Derived from its own Base of (54, 58,
        // 64), the inactive and disabled colour would come out far darker: the blue part would be
        // about 58 instead of about 112.
        EXPECT_EQ(polished.color(g, QPalette::AlternateBase), QColor(104, 111, 123).darker(110)) << g;
        EXPECT_EQ(polished.color(g, QPalette::Shadow), QColor(Qt::black));
        // A role that polishing must leave alone.
        EXPECT_EQ(polished.color(g, QPalette::Window), QColor(54, 58, 64));
    }

    // Installed, the application palette is the polished one.
    StyleManager::applyStyle(new DarkStyle);
    // The inactive text is (174, 174, 174), so this also shows that the groups were not merged on
    // the way to the application.
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::WindowText), QColor(230, 230, 230));
    EXPECT_EQ(QApplication::palette().color(QPalette::Disabled, QPalette::AlternateBase).rgba(),
              QColor(104, 111, 123).darker(110).rgba());
    QApplication::setPalette(QPalette());
}

TEST_F(Styles, DarkSkinFilesAreLoadedOverWhatTheStyleHas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const root = dir.path() + QLatin1Char('/');
    // Built from the missing folder: the application palette and the light
    // colours stay.
    FolderDarkStyle style(root);
    // Taken before any load call, as the reference for what a failed load must leave unchanged.
    QPalette const before = style.standardPalette();
    // A missing file is an ordinary result for both loaders: they return false and do not throw.
    EXPECT_FALSE(style.loadStdPalette());
    EXPECT_FALSE(style.loadExtPalette());
    EXPECT_EQ(style.standardPalette(), before);

    // A standard file that is no palette: false, palette unchanged.
    writeFile(root + "Standard.palette", "<?xml version=\"1.0\"?><!DOCTYPE html><palette/>");
    // The XML is well formed and its root element is even called palette; the foreign document
    // type alone makes it unacceptable. A file with no document type at all is accepted below.
    EXPECT_FALSE(style.loadStdPalette());
    EXPECT_EQ(style.standardPalette(), before);

    // A good file changes the roles it names and keeps the others.
    writeFile(root + "Standard.palette",
              "<palette><color name=\"Window\" active=\"1;2;3\" inactive=\"4;5;6\" disabled=\"7;8;9\"/></palette>");
    // Each group has its own attribute of three parts, red;green;blue. Three different colours are
    // used so that mixed-up groups would show.
    EXPECT_TRUE(style.loadStdPalette());
    EXPECT_EQ(style.standardPalette().color(QPalette::Inactive, QPalette::Window), QColor(4, 5, 6));
    // Text is not named in the file, so it must still equal the colour saved before loading.
    EXPECT_EQ(style.standardPalette().color(QPalette::Active, QPalette::Text), before.color(QPalette::Active, QPalette::Text));

    // The extended file overrides the colours it names only.
    writeFile(root + "Extended.palette", "<palette><color name=\"TabBorder\" active=\"9;9;9;9\"/></palette>");
    EXPECT_TRUE(style.loadExtPalette());
    // The fourth part is alpha, so "9;9;9;9" is a nearly transparent dark grey.
    EXPECT_EQ(style.extendedPalette().getColor(Skin::TabBorder, QColor()), QColor(9, 9, 9, 9));
    // Not named in the file. The expected value is row 1 of kColors, which is the same in both
    // skins.
    EXPECT_EQ(style.extendedPalette().getColor(Skin::Button1, QColor()), QColor(131, 131, 141));

    // An extended file that is no palette leaves the loader with the error.
    writeFile(root + "Extended.palette", "<!DOCTYPE colours><palette/>");
    // Differs from the standard loader, which returns false for such a file. A caller has to
    // handle both outcomes here: false for a missing file and an exception for a malformed one.
    EXPECT_THROW(style.loadExtPalette(), std::runtime_error);
}

TEST_F(Styles, SettingTheExtendedPaletteReplacesItWhole)
{
    NuvelStyle style;
    // Gives the style its own palette back. A setter that cleared its colours before copying could
    // lose them if both sides were the same object.
    style.setExtendedPalette(style.extendedPalette());
    EXPECT_EQ(style.extendedPalette().size(), 56);
    ExtendedPalette one;
    one.setColor(Skin::Layers1, QColor(1, 1, 1));
    style.setExtendedPalette(one);
    // Falls from 56 to 1: the new palette is not merged into the old one.
    EXPECT_EQ(style.extendedPalette().size(), 1);
    EXPECT_TRUE(style.extendedPalette() == one);
}

// ---- factory and installation ----

TEST_F(Styles, CreateStyleKnowsTheBuiltInSkinsAndFallsBackToTheDefault)
{
    struct Case {
        char const* name;
        // The objectName expected on the result, which is how the test tells the skins apart.
        char const* made;
    } const cases[] = {{"NuvelStyle", "NuvelStyle"}, {"DarkStyle", "DarkStyle"},      {"NuvelOldStyle", "NuvelOldStyle"},
                       {"darkstyle", "NuvelStyle"},  {"", "NuvelStyle"},              {"NoSuchSkin", "NuvelStyle"}};
    // "darkstyle" yields NuvelStyle, so names are matched with regard to case. An unknown name
    // gives the default skin and not a null pointer.
    for (Case const& c : cases) {
        // These styles are never installed, so the application does not take them over and the
        // test has to delete them.
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QLatin1String(c.name)));
        ASSERT_TRUE(style);
        EXPECT_EQ(style->objectName(), QLatin1String(c.made)) << c.name;
    }
}

TEST_F(Styles, ApplyStyleInstallsPaletteAndStyleAndDropsCachedImages)
{
    // Planted under the name of a real skin image, as if a previous skin had loaded it.
    QPixmapCache::insert(QStringLiteral("skin/top-plate-htint.png"), QPixmap(3, 3));
    QPalette other;
    // A colour that differs from the skin's, so that the 224 checked below can only have been set
    // by applyStyle.
    other.setColor(QPalette::Window, QColor(9, 9, 9));
    QApplication::setPalette(other);
    auto* style = new NuvelStyle;
    StyleManager::applyStyle(style);
    // The application uses this very object, and owns it from here on.
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(224, 224, 224));
    QPixmap cached;
    // Images are keyed by name without the skin, so an entry that survived the switch would be
    // drawn with the new skin.
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("skin/top-plate-htint.png"), &cached));
    QApplication::setPalette(QPalette());
}

// ---- skin images ----

TEST_F(Styles, BuiltInSkinRootsResolve)
{
    NuvelStyle first;
    EXPECT_TRUE(builtInResourcesLoaded);
    NuvelStyle second;
    // The flag is global and must still hold after a second style has been built.
    EXPECT_TRUE(builtInResourcesLoaded);
    EXPECT_EQ(first.prefix(), QStringLiteral(":/style/"));
    EXPECT_EQ(NuvelOldStyle().prefix(), QStringLiteral(":/OldStyle/"));
    EXPECT_EQ(DarkStyle().prefix(), QStringLiteral(":/ExtraStyles/Styles/DarkStyle/"));
    // Paths starting with ":/" are looked up in Qt's resources, not on disk. The styles built
    // above come first because the skins' resources may need registering before they can be found.
    for (char const* file : {":/style/skin/top-plate-htint.png", ":/OldStyle/skin/progress_bar_bar.png",
                             ":/ExtraStyles/Styles/DarkStyle/Standard.palette",
                             ":/ExtraStyles/Styles/DarkStyle/Extended.palette",
                             ":/ExtraStyles/Styles/DarkStyle/skin/top-plate-htint.png"})
        EXPECT_TRUE(QFile::exists(QLatin1String(file))) << file;
}

TEST_F(Styles, MeasurementsComeFromTheBuiltInLightSkin)
{
    // These helpers read the resource by its full path and go round getPixmap, so the expected
    // sizes do not depend on the lookup being tested. A file that cannot be loaded gives a null
    // pixmap with size 0.
    auto width = [](char const* name) { return QPixmap(QStringLiteral(":/style/") + QLatin1String(name)).width(); };
    auto height = [](char const* name) { return QPixmap(QStringLiteral(":/style/") + QLatin1String(name)).height(); };
    // The dark skin's own images have other sizes: they must not be the
    // ones measured.
    { NuvelStyle registersTheSkins; }
    QString const dark = QStringLiteral(":/ExtraStyles/Styles/DarkStyle/");
    // Guards the test itself: if both skins had images of equal size, measuring the wrong one
    // would go unnoticed.
    ASSERT_NE(QPixmap(dark + "skin/scrollbars-h-slidingbar-left-clicked.png").width(),
              width("skin/scrollbars-h-slidingbar-left-clicked.png"));
    ASSERT_NE(QPixmap(dark + "skin/palette-progressbar-no-bar.png").height(),
              height("skin/palette-progressbar-no-bar.png"));
    // The first pass builds the light skin and the second the dark one; both must arrive at the
    // light skin's sizes.
    for (int skin = 0; skin < 2; ++skin) {
        // Otherwise the second pass could find the images of the first under the same bare names
        // and pass without looking in the right place.
        QPixmapCache::clear();
        // The measurements are globals. No pixmap has size -1, so each must be written again by
        // the constructor in both passes.
        scrollBarCapWidth = scrollBarCapHeight = progressBarHeight = progressBarLeftWidth = progressBarRightWidth = -1;
        std::unique_ptr<NuvelStyle> style(skin == 0 ? new NuvelStyle : new DarkStyle);
        EXPECT_EQ(scrollBarCapWidth, width("skin/scrollbars-h-slidingbar-left-clicked.png"));
        EXPECT_EQ(scrollBarCapHeight, height("skin/scrollbars-v-slidingbar-up-clicked.png"));
        EXPECT_EQ(progressBarLeftWidth, width("skin/palette-progressbar-left.png"));
        EXPECT_EQ(progressBarRightWidth, width("skin/palette-progressbar-right.png"));
        EXPECT_EQ(progressBarHeight, height("skin/palette-progressbar-no-bar.png"));
        // A missing image would measure 0 on both sides and satisfy the equalities above.
        EXPECT_GT(scrollBarCapWidth, 0);
        EXPECT_GT(progressBarHeight, 0);
    }
    // Fixed numbers, not compared with any image.
    EXPECT_EQ(toolIconSize, 27);
    EXPECT_EQ(menuIconSize, 20);
}

TEST_F(Styles, NoPixmapCacheFollowsTheEnvironment)
{
    // Starts from a known value, since the flag is global and not part of a style object.
    noPixmapCache = false;
    { NuvelStyle style; }
    EXPECT_FALSE(noPixmapCache);
    ::setenv("QT_STYLE_NO_PIXMAPCACHE", "", 1);
    { NuvelStyle style; }
    ::unsetenv("QT_STYLE_NO_PIXMAPCACHE");
    // The variable is already removed at this point: the flag keeps what was found while the style
    // was being constructed.
    EXPECT_TRUE(noPixmapCache);
    // The flag outlives the styles, so it is put back for the tests that follow.
    noPixmapCache = false;
}

TEST_F(Styles, ImageLookupTriesTheVirtualRootThenTheProperty)
{
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    QString const a = first.path() + QLatin1Char('/');
    QString const b = second.path() + QLatin1Char('/');
    // The size marks the origin: width 3 means the first root, 5 the second.
    writeImage(a + "skin/both.png", 3, 3);
    writeImage(b + "skin/both.png", 5, 5);
    writeImage(b + "skin/second-only.png", 7, 2);
    TwoRootStyle style(a, b);
    // Building the style may itself have cached images, so the cache is emptied before its
    // contents are checked.
    QPixmapCache::clear();

    struct Case {
        char const* name;
        bool found;
        // For the missing image this is 11, the width of the pixmap passed in: a failed lookup
        // must leave the caller's pixmap as it was.
        int width;
    } const cases[] = {{"skin/both.png", true, 3}, {"skin/second-only.png", true, 7}, {"skin/missing.png", false, 11}};
    for (Case const& c : cases) {
        // No test image is 11 wide, so an untouched pixmap cannot be mistaken for a loaded one.
        QPixmap out(11, 11);
        EXPECT_EQ(style.getPixmap(c.name, out), c.found) << c.name;
        EXPECT_EQ(out.width(), c.width) << c.name;
        QPixmap cached;
        // A found image is stored under the name as asked for, without the root. A miss leaves no
        // entry.
        EXPECT_EQ(QPixmapCache::find(QLatin1String(c.name), &cached), c.found) << c.name;
    }

    // Asked again, the image comes from the cache: the file is not read.
    ASSERT_TRUE(QFile::remove(a + "skin/both.png"));
    ASSERT_TRUE(QFile::remove(b + "skin/both.png"));
    QPixmap again;
    EXPECT_TRUE(style.getPixmap("skin/both.png", again));
    // Still the first root's image, not the 5 wide one.
    EXPECT_EQ(again.width(), 3);

    // The key is the bare name: another skin is served the cached image.
    TwoRootStyle other(b, b);
    QPixmap shared;
    EXPECT_TRUE(other.getPixmap("skin/both.png", shared));
    EXPECT_EQ(shared.width(), 3);
}

// A plain TEST, as the function needs neither an installed style nor the pixmap cache.
TEST(AverageColor, HalvesEachComponentTruncated)
{
    // Alpha is averaged like the other components: 255 and 0 give 127.5, cut to 127.
    EXPECT_EQ(AverageColor(QColor(255, 0, 0, 255), QColor(0, 0, 255, 0)), QColor(127, 0, 127, 127));
    // Each pair is one apart, so each mean ends in .5 and must fall to the lower value: 1.5 to 1,
    // 3.5 to 3, 5.5 to 5 and 7.5 to 7. Rounding to nearest would give the second colour.
    EXPECT_EQ(AverageColor(QColor(1, 3, 5, 7), QColor(2, 4, 6, 8)), QColor(1, 3, 5, 7));
}
