// The progress window and the skinned progress bar, under the offscreen
// platform.
#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelProgressWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdlib>

namespace {

// The setters write a stored range that stop() puts back on the bar, while start() only changes
// what the bar shows. The test runs two start/stop rounds, one before any setter and one after
// both.
TEST(ProgressWindow, StoredRangeFollowsTheSetters)
{
    NuvelProgressWindow w(QStringLiteral("Working"), QStringLiteral("Title"), 0, 10000);
    EXPECT_EQ(w.windowTitle(), QLatin1String("Title"));
    EXPECT_EQ(w.text(), QLatin1String("Working"));
    EXPECT_EQ(w.bar()->maximum(), 10000);
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    // The constructor's range is not stored: stop() after start() gives 0..0.
    w.start();
    w.stop();
    EXPECT_EQ(w.bar()->minimum(), 0);
    EXPECT_EQ(w.bar()->maximum(), 0);
    // The later setter wins. A maximum of 5 lies below the minimum of 10 and pulls it down, so
    // stop() restores 5..5 and not 10..5.
    w.setMinimum(10);
    w.setMaximum(5);
    w.start();
    EXPECT_EQ(w.bar()->maximum(), 0);
    w.stop();
    EXPECT_EQ(w.bar()->minimum(), 5);
    EXPECT_EQ(w.bar()->maximum(), 5);
}

TEST(ProgressWindow, WorksUnseen)
{
    NuvelProgressWindow w;
    w.setRange(0, 10000);
    w.show();
    w.setText(QStringLiteral("Processing image"));
    w.setValue(2500);
    // The window is given the address of the int, not its value. updateProgress() reads 7000
    // through it, replacing the 2500 set by hand and leaving the text as it was.
    int source = 7000;
    w.setProgressSource(&source);
    w.updateProgress();
    EXPECT_EQ(w.bar()->value(), 7000);
    EXPECT_EQ(w.text(), QLatin1String("Processing image"));
    w.hide();
}

// Skin images: caps 5 x 10 (blue), the empty groove 1 x 10 (grey), the
// filled bar 1 x 10 (red).
struct Skin {
    Skin()
    {
        auto make = [&](char const* name, int w, QColor c) {
            QImage img(w, 10, QImage::Format_ARGB32);
            img.fill(c);
            img.save(dir.filePath(QLatin1String(name)));
        };
        dir.path();
        QDir().mkpath(dir.filePath(QStringLiteral("skin")));
        make("skin/progress_bar_left.png", 5, Qt::blue);
        make("skin/progress_bar_right.png", 5, Qt::blue);
        make("skin/progress_bar_no_bar.png", 1, Qt::gray);
        make("skin/progress_bar_bar.png", 1, Qt::red);
        // The lambda captures this string by value, so the lookup needs no reference to the Skin
        // object.
        QString const root = dir.path();
        NVLProgressBarStyle::setSkinLookup([root](QString const& name) { return root + QLatin1Char('/') + name; });
    }
    // The lookup is static and outlives this object. It is cleared in the destructor body, before
    // the member dir removes the image files.
    ~Skin() { NVLProgressBarStyle::setSkinLookup(nullptr); }
    QTemporaryDir dir;
};

// Without a lookup of its own the style takes the images of the current
// skin: the application style's skin root before the file name.
TEST(SkinnedBar, TakesItsImagesFromTheCurrentSkin)
{
    // Only the image files are wanted here. The lookup installed by the constructor is dropped
    // again at once, which leaves the style to find the images through ResourcePath.
    Skin skin;
    NVLProgressBarStyle::setSkinLookup(nullptr);
    // The new sizes tell the sources apart: 9 is the left cap's width, 5 the untouched right
    // cap's, and 16 the height of the groove image.
    QImage wide(9, 14, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(skin.dir.filePath(QStringLiteral("skin/progress_bar_left.png"))));
    QImage tall(3, 16, QImage::Format_ARGB32);
    tall.fill(Qt::gray);
    ASSERT_TRUE(tall.save(skin.dir.filePath(QStringLiteral("skin/progress_bar_no_bar.png"))));
    QStyle* appStyle = QApplication::style();
    // The application style is shared by the whole program, so its old value is put back at the
    // end. Both ASSERTs stand before the change, so an early return can't leave it altered.
    QVariant const saved = appStyle->property("ResourcePath");
    appStyle->setProperty("ResourcePath", skin.dir.path() + QLatin1Char('/'));
    {
        NVLProgressBarStyle style;
        EXPECT_EQ(NVLProgressBarStyle::barHeight(), 16);
        EXPECT_EQ(NVLProgressBarStyle::leftWidth(), 9);
        EXPECT_EQ(NVLProgressBarStyle::rightWidth(), 5);
    }
    // Another skin root: images that are not there count as 0.
    appStyle->setProperty("ResourcePath", skin.dir.filePath(QStringLiteral("nothing")) + QLatin1Char('/'));
    {
        NVLProgressBarStyle style;
        EXPECT_EQ(NVLProgressBarStyle::barHeight(), 0);
        EXPECT_EQ(NVLProgressBarStyle::leftWidth(), 0);
        EXPECT_EQ(NVLProgressBarStyle::rightWidth(), 0);
    }
    appStyle->setProperty("ResourcePath", saved);
}

struct FillCase {
    int value;
    int firstRed;   // -1: none
    int redColumns;
};

class SkinnedBar : public ::testing::TestWithParam<FillCase> {};

TEST_P(SkinnedBar, FillsTheDonePartBetweenTheCaps)
{
    // The images and the lookup must exist before the style is built, hence this order.
    Skin skin;
    NVLProgressBarStyle style;
    EXPECT_EQ(NVLProgressBarStyle::barHeight(), 10);
    EXPECT_EQ(NVLProgressBarStyle::leftWidth(), 5);
    QProgressBar bar;
    // A percentage text could cover red pixels and spoil the count.
    bar.setTextVisible(false);
    bar.setStyle(&style);
    bar.resize(100, 20);
    bar.setRange(0, 100);
    bar.setValue(GetParam().value);
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    bar.render(&image);
    // setStyle() takes no ownership, and style is a local, so the bar lets go of it before both
    // are destroyed.
    bar.setStyle(nullptr);
    int first = -1, count = 0;
    // Row 10 runs through the middle of the 20 pixel high widget. If no pixel is red, first stays
    // -1, as the case for value 0 expects.
    for (int x = 0; x < 100; ++x)
        if (image.pixelColor(x, 10) == QColor(Qt::red)) {
            if (first < 0)
                first = x;
            ++count;
        }
    EXPECT_EQ(first, GetParam().firstRed);
    EXPECT_EQ(count, GetParam().redColumns);
}

// 50 of 100 on an inner width of 86 fills (50 * 86) / 100 = 43 columns from
// left + 7; 100 fills all 86.
INSTANTIATE_TEST_SUITE_P(Values, SkinnedBar,
                         ::testing::Values(FillCase{50, 7, 43}, FillCase{100, 7, 86}, FillCase{0, -1, 0}));

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt picks its platform while this object is built, so the variable has to be set earlier.
    // Widgets in the tests need the application object to exist.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
