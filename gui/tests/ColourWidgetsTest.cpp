// The colour button and the colour swatch: display colours through the
// screen's profile, signals, dialogs, input and pixels in both skins.
#include "base/tests/Settle.h"
#include "colorstorage/ColorExchange.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ProgressData.h"
#include "gui/ColorButton.h"
#include "gui/ColorWidget.h"
#include "gui/CommonText.h"
#include "gui/ContextUiEvent.h"
#include "gui/DisplayColor.h"
#include "gui/EvalProgressBar.h"
#include "gui/GuiUtils.h"
#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelComboBox.h"
#include "gui/NuvelStyledPushBTab.h"
#include "gui/NuvelToolButtonStyle.h"
#include "gui/PublishMenu.h"
#include "gui/WarningDlg.h"
#include "gui/tools/WidgetGallery.h"
#include "style/Skin.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <memory>


#include "ButtonsTestSupport.h"

using namespace ButtonsTestSupport;
using Nuvel::DataStorage::ColorExchange;

namespace {

// ---------------------------------------------------------- display colours

// A test monitor profile: the screen's profile is replaced for one test.
class ScreenProfile {
public:
    // Puts the named test profile under the registry key "*SCREEN0" and keeps the displaced one
    // for the destructor. A constructor cannot use the fatal ASSERT macros, so a profile that
    // fails to load is reported by file name and the test body still runs.
    explicit ScreenProfile(const char* file)
    {
        auto* registry = Nuvel::DataStorage::ManagerCMM_Profile();
        // Has to be read before Register replaces the entry under the same key; afterwards the
        // original profile could no longer be fetched from there.
        m_old = registry->Get(QStringLiteral("*SCREEN0"));
        const QString path = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + QLatin1String(file);
        Nuvel::CMM::cProfile::ptr_t profile = registry->Get(path);
        EXPECT_TRUE(bool(profile)) << file;
        registry->Register("*SCREEN0", profile);
    }
    // Restoring in the destructor also covers a test that returns early from a failed ASSERT, so
    // later tests again find the profile they expect. The object must stay in scope for as long as
    // the widgets are checked.
    ~ScreenProfile() { Nuvel::DataStorage::ManagerCMM_Profile()->Register("*SCREEN0", m_old); }

private:
    Nuvel::CMM::cProfile::ptr_t m_old;
};

// sRGB colours and their display colours in the Adobe RGB (1998) compatible
// profile, from Little CMS:
//   transicc -i '*sRGB' -o cmm/tests/data/compatibleWithAdobeRGB1998.icc -t 0 -n
// rounded to the nearest integer.
struct DisplayCase {
    QRgb srgb;
    int r, g, b;
};
// The table holds saturated colours, greys and mixtures. Pure green, for example, becomes (144,
// 255, 60) because the monitor profile reaches further than sRGB, while black and white map to
// themselves.
const DisplayCase kDisplayCases[] = {
    {qRgb(255, 0, 0), 219, 1, 0},      {qRgb(0, 255, 0), 144, 255, 60},    {qRgb(0, 0, 255), 1, 0, 250},
    {qRgb(128, 128, 128), 127, 127, 127}, {qRgb(200, 40, 30), 172, 44, 36}, {qRgb(30, 90, 200), 58, 90, 196},
    {qRgb(240, 200, 20), 229, 199, 52}, {qRgb(0, 0, 0), 0, 0, 0},          {qRgb(255, 255, 255), 255, 255, 255},
    {qRgb(12, 200, 180), 113, 199, 179},
};

// Compares channel by channel with a tolerance of 1, since the table is rounded to integers.
// Opacity gets no tolerance: a display colour has to be fully opaque. The std::hex output only
// names the failing colour, so red prints as ffff0000.
void expectNear(QColor got, const DisplayCase& c)
{
    EXPECT_NEAR(got.red(), c.r, 1) << std::hex << c.srgb;
    EXPECT_NEAR(got.green(), c.g, 1) << std::hex << c.srgb;
    EXPECT_NEAR(got.blue(), c.b, 1) << std::hex << c.srgb;
    EXPECT_EQ(got.alpha(), 255);
}

TEST_F(Skinned, ColourButtonAndSwatchShowTheScreenProfilesColour)
{
    // The profile is replaced before a widget exists or gets a colour, so the conversions below go
    // through the test profile. The button, the swatch and the free function are held to the same
    // table and so must also agree with each other within the tolerance.
    ScreenProfile screen("compatibleWithAdobeRGB1998.icc");
    for (const DisplayCase& c : kDisplayCases) {
        colorButton button;
        button.SetButtonColor(QColor::fromRgb(c.srgb));
        expectNear(button.displayColor(), c);
        Nuvel::GUI::ColorWidget swatch;
        swatch.setColor(ColorExchange(QColor::fromRgb(c.srgb)));
        expectNear(swatch.displayColor(), c);
        expectNear(Nuvel::GUI::widgetDisplayColor(c.srgb, nullptr), c);
    }
}

// The same against Little CMS run now, on two monitor profiles (one with a
// plain gamma, one with the L* curve); a missing transicc fails it.
TEST_F(Skinned, DisplayColourMatchesTransicc)
{
    const QString transicc = QStandardPaths::findExecutable(QStringLiteral("transicc"));
    if (transicc.isEmpty())
        FAIL() << "transicc (liblcms2-utils) is missing: run scripts/install-deps.sh";
    // One line of text per colour, such as "200 40 30". All colours go through a single transicc
    // run, so its answers come back in table order and can be matched by position.
    QByteArray input;
    for (const DisplayCase& c : kDisplayCases)
        input += QByteArray::number(qRed(c.srgb)) + ' ' + QByteArray::number(qGreen(c.srgb)) + ' ' +
                 QByteArray::number(qBlue(c.srgb)) + '\n';
    for (const char* file : {"compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc"}) {
        const QString path = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + QLatin1String(file);
        QProcess run;
        run.start(transicc, {QStringLiteral("-i"), QStringLiteral("*sRGB"), QStringLiteral("-o"), path,
                             QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-n")});
        ASSERT_TRUE(run.waitForStarted());
        run.write(input);
        // Closing the channel gives transicc its end of input. Without it the process would go on
        // waiting for more colours and waitForFinished would use up its 30 seconds.
        run.closeWriteChannel();
        ASSERT_TRUE(run.waitForFinished(30000));
        QList<QByteArray> numbers;
        // Keeps just the lines made of exactly three numbers, so blank lines and other text in the
        // output do not shift the positions. simplified() folds runs of blanks first, because
        // split would otherwise produce empty fields.
        for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            bool ok = fields.size() == 3;
            // Once one field is not a number, ok stays false: the remaining fields are skipped
            // rather than parsed, so a later good number cannot set it back to true.
            for (const QByteArray& f : fields)
                if (ok)
                    f.toDouble(&ok);
            if (ok)
                numbers += fields;
        }
        // Guards the indexing below. Ten colours need 30 numbers, and the last one read is at 3 *
        // 9 + 2 = 29; a shorter list stops the test here instead of reading past the end.
        ASSERT_EQ(numbers.size(), 3 * int(std::size(kDisplayCases))) << file;
        // Created once per loop pass, so the previous file's profile is already replaced by the
        // original again before this one is registered.
        ScreenProfile screen(file);
        for (size_t i = 0; i < std::size(kDisplayCases); ++i) {
            const DisplayCase c = kDisplayCases[i];
            int want[3];
            // transicc prints fractions, while a colour channel is an integer from 0 to 255. A
            // value of 143.6 becomes 144, and one slightly below zero becomes 0.
            for (int k = 0; k < 3; ++k)
                want[k] = std::clamp(qRound(numbers[int(3 * i) + k].toDouble()), 0, 255);
            colorButton button;
            button.SetButtonColor(QColor::fromRgb(c.srgb));
            Nuvel::GUI::ColorWidget swatch;
            swatch.setColor(ColorExchange(QColor::fromRgb(c.srgb)));
            // The list holds copies of both display colours, so one set of checks covers the
            // button and the swatch.
            for (const QColor& got : {button.displayColor(), swatch.displayColor()}) {
                EXPECT_NEAR(got.red(), want[0], 1) << file << " " << std::hex << c.srgb;
                EXPECT_NEAR(got.green(), want[1], 1) << file << " " << std::hex << c.srgb;
                EXPECT_NEAR(got.blue(), want[2], 1) << file << " " << std::hex << c.srgb;
            }
        }
    }
}

TEST_F(Skinned, DefaultScreenProfileShowsTheColourUnchanged)
{
    // Under the offscreen platform the screen's profile is sRGB.
    for (const DisplayCase& c : kDisplayCases) {
        colorButton button;
        // The mask lowers the opacity from 255 to 128 and leaves red, green and blue alone:
        // 0xFFC8281E is set as 0x80C8281E. The display colour must come back as 0xFFC8281E, which
        // shows that it drops the opacity. The match is exact here, with no tolerance, as no
        // channel should be altered.
        button.SetButtonColor(QColor::fromRgba(c.srgb & 0x80FFFFFFu));
        EXPECT_EQ(button.displayColor().rgba(), c.srgb | 0xFF000000u);
    }
}

// ------------------------------------------------------------- colour button

TEST_F(Skinned, ColourButtonStartsWithTheSkinColour)
{
    colorButton button;
    // Both sides read the skin, so the check holds whatever colour the skin defines; the QColor
    // given here is the fallback for a skin without that entry.
    EXPECT_EQ(button.GetButtonColor(),
              Nuvel::Style::Skin::getColor(Nuvel::Style::Skin::ColorButton1, QColor(192, 220, 192, 255)));
    EXPECT_FALSE(button.emptyAllowed());
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(button.dialogMode(), colorButton::ClickOpensDialog);
    // The chequer: white top-left block, grey 204 where the blocks differ.
    const QImage chequer = button.chequer().toImage();
    // Fatal, because the loops below read pixels up to (5, 5) and need an image at least that
    // large.
    ASSERT_EQ(chequer.size(), QSize(6, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Blocks are three pixels wide and high. At (4, 1) the block numbers are 1 and 0,
            // which differ, so the pixel is grey 204; at (4, 4) both are 1 and the pixel is white.
            const int v = ((x / 3) % 2 != (y / 3) % 2) ? 204 : 255;
            EXPECT_EQ(chequer.pixel(x, y), qRgb(v, v, v)) << x << "," << y;
        }
}

TEST_F(Skinned, SettingTheSameColourEmitsNothing)
{
    colorButton button;
    button.SetButtonColor(QColor(10, 20, 30));
    // The spy is attached after the first assignment, so that change is not counted and the
    // repeated colour can be checked against zero.
    QSignalSpy spy(&button, &colorButton::valueChanged);
    button.SetButtonColor(QColor(10, 20, 30));
    EXPECT_EQ(spy.count(), 0);
    button.SetButtonColor(QColor(10, 20, 31));
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the colour as an int. An opaque colour has its top bit set and arrives as
    // a negative number, so it is cast back to QRgb before comparing.
    EXPECT_EQ(QRgb(spy.at(0).at(0).toInt()), qRgb(10, 20, 31));
    // Blocked signals: stored, not announced.
    button.blockSignals(true);
    button.SetButtonColor(QColor(1, 2, 3));
    button.blockSignals(false);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(button.GetButtonColor(), QColor(1, 2, 3));
}

// The colour's equality takes its opacity: the same red, green and blue
// with another alpha is a new colour, announced with that alpha.
TEST_F(Skinned, AnotherOpacityIsAnotherColour)
{
    // Values are written as alpha, red, green, blue; 0A141E is (10, 20, 30). The two silent rows
    // repeat the same value, the middle ones change the opacity alone, and the last one keeps the
    // opacity and moves blue by one.
    struct Case {
        QRgb before, after;
        bool announced;
    } const cases[] = {
        {0xFF0A141Eu, 0xFF0A141Eu, false},
        {0xFF0A141Eu, 0xFE0A141Eu, true},
        {0xFF0A141Eu, 0x000A141Eu, true},
        {0x000A141Eu, 0x010A141Eu, true},
        {0x000A141Eu, 0x000A141Eu, false},
        {0x800A141Eu, 0x800A141Fu, true},
    };
    for (const Case& c : cases) {
        colorButton button;
        // setColor forces full opacity while emptying is not allowed. Allowing it here keeps that
        // rule out of a test that is about comparing opacities.
        button.setEmptyAllowed(true);
        button.SetButtonColor(QColor::fromRgba(c.before));
        QSignalSpy spy(&button, &colorButton::valueChanged);
        button.SetButtonColor(QColor::fromRgba(c.after));
        EXPECT_EQ(spy.count(), c.announced ? 1 : 0) << std::hex << c.before << " -> " << c.after;
        // Reading the first emission is valid only if there was one; a wrong count has already
        // been reported by the check above.
        if (spy.count() == 1) {
            EXPECT_EQ(QRgb(spy.at(0).at(0).toInt()), c.after) << std::hex << c.after;
        }
        EXPECT_EQ(button.GetButtonColor().rgba(), c.after) << std::hex << c.after;
    }
}

TEST_F(Skinned, SetColorMakesOpaqueUnlessEmptyAllowed)
{
    // The flag decides what happens to the opacity: 0x80102030 is stored as 0xFF102030 when
    // emptying is not allowed and unchanged when it is. The last row is opaque already and passes
    // through.
    struct Case {
        bool emptyAllowed;
        QRgb argb;
        QRgb stored;
    } const cases[] = {
        {false, 0x00FF0000u, 0xFFFF0000u},
        {true, 0x00FF0000u, 0x00FF0000u},
        {false, 0x80102030u, 0xFF102030u},
        {true, 0x80102030u, 0x80102030u},
        {true, 0xFF00FF00u, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        colorButton button;
        button.setEmptyAllowed(c.emptyAllowed);
        // The starting colour differs from every stored value in the table, so each setColor call
        // is a real change and must emit exactly once.
        button.SetButtonColor(QColor(1, 1, 1));
        // Taken before the change, as it is the reference for the row that stores opacity 0: that
        // row must leave the display colour at the one computed for (1, 1, 1).
        const QColor display = button.displayColor();
        QSignalSpy spy(&button, &colorButton::valueChanged);
        button.setColor(int(c.argb));
        EXPECT_EQ(button.GetButtonColor().rgba(), c.stored) << std::hex << c.argb;
        ASSERT_EQ(spy.count(), 1);
        // The announced value is the stored one, not the one passed in. For the first row a
        // listener gets 0xFFFF0000 although 0x00FF0000 was given.
        EXPECT_EQ(QRgb(spy.at(0).at(0).toInt()), c.stored);
        // An empty colour keeps the previous display colour.
        if (qAlpha(c.stored) == 0)
            EXPECT_EQ(button.displayColor(), display);
        else
            EXPECT_EQ(button.displayColor().rgb(), c.stored | 0xFF000000u);
    }
}

TEST_F(Skinned, RightOrAltClickEmptiesOnlyWhenAllowed)
{
    for (bool allowed : {true, false}) {
        colorButton button;
        button.setEmptyAllowed(allowed);
        button.SetButtonColor(QColor(200, 10, 10));
        button.resize(40, 24);
        button.show();
        QSignalSpy values(&button, &colorButton::valueChanged);
        QTest::mouseClick(&button, Qt::RightButton);
        EXPECT_EQ(button.GetButtonColor().alpha(), allowed ? 0 : 255) << allowed;
        ASSERT_EQ(values.count(), allowed ? 1 : 0);
        if (allowed) {
            // Emptying announces plain 0, transparent black. The old red, green and blue are not
            // kept with a zero opacity.
            EXPECT_EQ(values.at(0).at(0).toInt(), 0);
        }
    }
    // Alt-click empties, and in mode 0 the dialog still opens on release.
    colorButton button;
    button.setEmptyAllowed(true);
    button.SetButtonColor(QColor(200, 10, 10));
    button.resize(40, 24);
    button.show();
    QSignalSpy values(&button, &colorButton::valueChanged);
    // An invalid colour makes the helper cancel the dialog. The helper must exist before the
    // click, because the click does not return while the modal dialog is open and just the
    // helper's timer can close it.
    auto dialog = answerColorDialog(QColor());
    QTest::mouseClick(&button, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(dialog->opened(), 1);
    // The empty colour was set by the click itself, and cancelling the dialog does not bring the
    // old one back. The single announcement below is therefore the emptying.
    EXPECT_EQ(button.GetButtonColor(), QColor(0, 0, 0, 0));
    EXPECT_EQ(values.count(), 1);
}

TEST_F(Skinned, ClickOpensTheDialogInModeZero)
{
    colorButton button;
    button.resize(40, 24);
    button.show();
    QSignalSpy values(&button, &colorButton::valueChanged);
    QString title;
    {
        // Each helper answers one dialog and then stops polling, so every step builds its own. The
        // braces destroy it before the next step, which keeps two helpers from competing for the
        // same dialog.
        auto dialog = answerColorDialog(QColor(12, 34, 56), &title);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(title, QLatin1String("Select Color"));
    EXPECT_EQ(button.GetButtonColor(), QColor(12, 34, 56));
    ASSERT_EQ(values.count(), 1);
    // Cancelled: nothing changes.
    {
        auto dialog = answerColorDialog(QColor());
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(button.GetButtonColor(), QColor(12, 34, 56));
    // The spy counts over the whole test, so a count still at 1 means that the cancelled dialog
    // announced nothing.
    EXPECT_EQ(values.count(), 1);
    // Disabled: no dialog.
    button.setEnabled(false);
    {
        auto dialog = answerColorDialog(QColor(1, 2, 3));
        button.showDialog();
        // Can be checked straight after the call: an opened modal dialog would have run the event
        // loop, and with it the helper's poll, before showDialog returned.
        EXPECT_EQ(dialog->opened(), 0);
    }
    EXPECT_EQ(values.count(), 1);
}

TEST_F(Skinned, ModeOneLeavesTheClickToTheOwner)
{
    colorButton button;
    button.setDialogMode(colorButton::DoubleClickOpensDialog);
    button.resize(40, 24);
    button.show();
    QSignalSpy clicks(&button, &QToolButton::clicked);
    // Despite its handler-like name this is a signal of the button, which is why a spy can be
    // attached to it.
    QSignalSpy doubles(&button, &colorButton::mouseDblClickEvent);
    {
        auto dialog = answerColorDialog(QColor(9, 9, 9));
        QTest::mouseClick(&button, Qt::LeftButton);
        // With no dialog open, nothing else runs the event loop here. The wait gives a delayed
        // dialog the chance to appear and the helper's 5 ms poll the chance to see it, so the zero
        // below means something.
        CorvantaTest::settle(30);
        EXPECT_EQ(dialog->opened(), 0);
    }
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubles.count(), 0);
    {
        auto dialog = answerColorDialog(QColor(9, 9, 9));
        // A simulated double click also contains an ordinary press and release. The dialog must
        // still open just once, for the double click itself.
        QTest::mouseDClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(button.GetButtonColor(), QColor(9, 9, 9));
    // Back to mode 0: a click opens the dialog again.
    button.setDialogMode(colorButton::ClickOpensDialog);
    {
        auto dialog = answerColorDialog(QColor(7, 7, 7));
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(button.GetButtonColor(), QColor(7, 7, 7));
}

TEST_F(Skinned, SelectionMarkerCyclesItsDashOffset)
{
    colorButton button;
    button.setSelected(true);
    // Selecting again while already selected must neither switch the marker off nor advance it;
    // the first step recorded below is still 0.
    button.setSelected(true);
    EXPECT_TRUE(button.isAnimating());
    EXPECT_TRUE(button.isSelected());
    std::vector<int> steps{button.animationStep()};
    for (int i = 0; i < 6; ++i) {
        // The step is advanced by hand. The event loop does not run between these calls, so no
        // timer can add a step, and six calls lead from 0 through 5 back to 0.
        button.updateAnimate();
        steps.push_back(button.animationStep());
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    button.setSelected(false);
    EXPECT_FALSE(button.isAnimating());
}

class ColourButtonPixels : public ::testing::TestWithParam<SkinCase> {
protected:
    void SetUp() override { applySkin(GetParam().style); }
    // The skin belongs to the whole application, so the light one is put back for the tests that
    // follow a dark run.
    void TearDown() override { applySkin("NuvelStyle"); }
};

TEST_P(ColourButtonPixels, SwatchChequerDisabledAndMarker)
{
    using namespace Nuvel::Style::Skin;
    colorButton button;
    // The pixel positions below depend on this size: x = 39 is the right edge and (20, 12) the
    // middle.
    button.resize(40, 24);
    button.SetButtonColor(QColor(200, 40, 30));
    QImage img = grabbed(button);
    // The swatch inside the frame is the display colour.
    EXPECT_EQ(img.pixel(20, 12), button.displayColor().rgb());
    EXPECT_EQ(img.pixel(5, 5), button.displayColor().rgb());
    // The frame's middle runs in ColorButton4 on both sides.
    const QColor mid = getColor(ColorButton4, QColor(185, 185, 185));
    // The mask removes the opacity byte, so just red, green and blue are compared with the skin's
    // colour.
    EXPECT_EQ(img.pixel(0, 12) & 0xFFFFFF, mid.rgb() & 0xFFFFFF);
    EXPECT_EQ(img.pixel(39, 12) & 0xFFFFFF, mid.rgb() & 0xFFFFFF);

    // Empty: the chequer (white and grey 204).
    button.setEmptyAllowed(true);
    button.setColor(0);
    img = grabbed(button);
    // Collects every distinct colour of a region well inside the frame. Comparing the whole set
    // proves both that the two chequer colours appear and that nothing of the former red is left.
    QSet<QRgb> inside;
    for (int y = 6; y < 18; ++y)
        for (int x = 6; x < 34; ++x)
            inside.insert(img.pixel(x, y));
    EXPECT_EQ(inside, (QSet<QRgb>{qRgb(255, 255, 255), qRgb(204, 204, 204)}));

    // Disabled: no fill at all.
    button.SetButtonColor(QColor(200, 40, 30));
    button.setEnabled(false);
    img = grabbed(button);
    EXPECT_NE(img.pixel(20, 12), button.displayColor().rgb());
    // With no fill, the palette's window background shows through in the middle.
    EXPECT_EQ(img.pixel(20, 12) & 0xFFFFFF, button.palette().color(QPalette::Window).rgb() & 0xFFFFFF);

    // Selected: white and black dashes on the rectangle (2, 3)-(36, 19).
    button.setEnabled(true);
    button.setSelected(true);
    img = grabbed(button);
    // Gathers the colours along the marker's top edge, y = 3, from corner to corner. Both dash
    // colours must occur and no third one, which also rules out blended pixels.
    QSet<QRgb> marker;
    for (int x = 2; x <= 36; ++x)
        marker.insert(img.pixel(x, 3));
    EXPECT_EQ(marker, (QSet<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}));
    EXPECT_EQ(img.pixel(20, 12), button.displayColor().rgb());
    // The dashes move by one pixel per step (along the top edge, leftwards).
    const QImage before = img;
    button.updateAnimate();
    img = grabbed(button);
    EXPECT_NE(img, before);
    // Each pixel must equal its right-hand neighbour from before the step, which is a shift to the
    // left by one. The range stays clear of the corners at x = 2 and x = 36, where the dashes turn
    // onto the sides.
    for (int x = 4; x < 34; ++x)
        EXPECT_EQ(img.pixel(x, 3), before.pixel(x + 1, 3)) << x;
}

INSTANTIATE_TEST_SUITE_P(Skins, ColourButtonPixels,
                         ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}),
                         skinName);

// -------------------------------------------------------------- colour swatch

using Nuvel::GUI::ColorWidget;

// Opacity runs from 0.0 to 1.0 and is opaque unless given, so 0.5 yields a half-transparent colour
// with the same red, green and blue.
ColorExchange rgb(int r, int g, int b, double opacity = 1.0)
{
    QColor c(r, g, b);
    c.setAlphaF(opacity);
    return ColorExchange(c);
}

// The colour dialog of the swatches, replaced for a test.
class FakeDialog {
public:
    // Installs run as the swatches' dialog. As run is a static member it has no object to work
    // with, so the answer and the counter are static, and just one FakeDialog should be alive at a
    // time. The counter is reset here, which lets a loop build a new one per case and count from
    // zero.
    explicit FakeDialog(ColorExchange answer)
    {
        s_answer = answer;
        s_calls = 0;
        m_old = ColorWidget::myColorDialogFunc;
        ColorWidget::myColorDialogFunc = &run;
    }
    ~FakeDialog() { ColorWidget::myColorDialogFunc = m_old; }
    static int calls() { return s_calls; }
    // Holds the title passed to the latest call, so it is worth reading once calls() is above
    // zero.
    static QString title() { return s_title; }

private:
    static ColorExchange run(const ColorExchange&, QWidget*, const QString& title)
    {
        ++s_calls;
        s_title = title;
        return s_answer;
    }
    static ColorExchange s_answer;
    static int s_calls;
    static QString s_title;
    ColorWidget::ColorDialogFunc m_old;
};
ColorExchange FakeDialog::s_answer;
int FakeDialog::s_calls = 0;
QString FakeDialog::s_title;

// The names of the signals in the order they came.
class SignalLog : public QObject {
public:
    // Logs from its creation on, so tests create it after preparing the swatch to leave the
    // preparation out. With swatch and log in one thread the lambdas run during the emission,
    // which keeps the order. The id is part of the last entry, as in "changed 7".
    explicit SignalLog(ColorWidget& w)
    {
        connect(&w, &ColorWidget::colorSelected, this, [this] { names << QStringLiteral("selected"); });
        connect(&w, &ColorWidget::colorChanged, this, [this] { names << QStringLiteral("changed-colour"); });
        connect(&w, &ColorWidget::colorHoverEnter, this, [this] { names << QStringLiteral("enter"); });
        connect(&w, &ColorWidget::colorHoverLeave, this, [this] { names << QStringLiteral("leave"); });
        connect(&w, &ColorWidget::changed, this, [this](int id) { names << QStringLiteral("changed %1").arg(id); });
    }
    QStringList names;
};

TEST_F(Skinned, SwatchSetColorAndEmptying)
{
    ColorWidget w;
    // The id has to be above zero for the "changed" entries to show up; a swatch with id 0 does
    // not send that signal.
    w.setId(7);
    SignalLog log(w);
    EXPECT_TRUE(w.isEmpty());
    // The first setColor fills the swatch even with the stored default.
    w.setColor(ColorExchange());
    EXPECT_FALSE(w.isEmpty());
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("changed-colour"), QStringLiteral("changed 7")}));
    log.names.clear();
    w.setColor(rgb(10, 200, 30));
    EXPECT_EQ(log.names.size(), 2);
    // The same colour with another opacity changes nothing.
    log.names.clear();
    w.setColor(rgb(10, 200, 30, 0.5));
    EXPECT_TRUE(log.names.isEmpty());
    // The fourth value is the opacity. It is still 1, so the half-transparent version was dropped
    // altogether rather than stored silently. The colour button behaves differently: there another
    // opacity is a new colour.
    EXPECT_EQ(w.color().values()[3], 1.f);
    // Emptying keeps the value; setDefColor works only while empty.
    w.setEmptyColor();
    EXPECT_TRUE(w.isEmpty());
    // Emptying announces the change by id but not a changed colour, because the stored value stays
    // as it was.
    EXPECT_EQ(log.names, QStringList{QStringLiteral("changed 7")});
    w.setEmptyColor();
    // A second setEmptyColor on an empty swatch is silent, unlike a second right click, which
    // announces again.
    EXPECT_EQ(log.names.size(), 1);
    EXPECT_TRUE(w.color().IsEqual(rgb(10, 200, 30), false));
    w.setDefColor(rgb(1, 2, 3));
    EXPECT_TRUE(w.color().IsEqual(rgb(1, 2, 3), false));
    // setDefColor replaced the stored value without a signal and without filling the swatch; the
    // log still has just the entry from emptying.
    EXPECT_EQ(log.names.size(), 1);
    w.setColor(rgb(1, 2, 3)); // equal, but the swatch is empty: fills it
    EXPECT_FALSE(w.isEmpty());
    w.setDefColor(rgb(9, 9, 9));
    EXPECT_TRUE(w.color().IsEqual(rgb(1, 2, 3), false));
}

TEST_F(Skinned, SwatchRightClickEmptiesAndIdZeroIsSilent)
{
    for (int id : {3, 0}) {
        ColorWidget w;
        w.setId(id);
        w.resize(30, 20);
        w.show();
        w.setColor(rgb(100, 100, 100));
        // Created after setColor, so the log holds the effects of the two right clicks and nothing
        // else.
        SignalLog log(w);
        QTest::mouseClick(&w, Qt::RightButton);
        EXPECT_TRUE(w.isEmpty());
        // Again on the empty swatch: empties again, announces again.
        QTest::mouseClick(&w, Qt::RightButton);
        if (id > 0)
            EXPECT_EQ(log.names, (QStringList{QStringLiteral("changed 3"), QStringLiteral("changed 3")}));
        else
            EXPECT_TRUE(log.names.isEmpty());
    }
    // Without clear-on-right-click nothing happens and the context menu is
    // not suppressed.
    ColorWidget w;
    w.setClearOnRightClick(false);
    w.setContextMenuPolicy(Qt::CustomContextMenu);
    w.resize(30, 20);
    w.setColor(rgb(100, 100, 100));
    QSignalSpy menu(&w, &QWidget::customContextMenuRequested);
    QTest::mouseClick(&w, Qt::RightButton);
    EXPECT_FALSE(w.isEmpty());
    // A simulated mouse click sends press and release but no context menu event, so that event is
    // built and sent by hand.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(&w, &event);
    EXPECT_EQ(menu.count(), 1);
    w.setClearOnRightClick(true);
    // The same event again, now with clearing switched on: the swatch keeps the right button for
    // itself, and the count stays at 1.
    QApplication::sendEvent(&w, &event);
    EXPECT_EQ(menu.count(), 1);
}

// One row of the click table: the mode, the kind of click, the number of dialogs expected, and
// whether the press alone already announces a selection.
struct ClickCase {
    int mode;
    bool doubleClick;
    int dialogs;
    bool selectedOnPress;
};

class SwatchClick : public ::testing::TestWithParam<ClickCase> {
protected:
    void SetUp() override { applySkin("NuvelStyle"); }
};

TEST_P(SwatchClick, ModesOpenTheDialogOrSelect)
{
    const ClickCase c = GetParam();
    FakeDialog dialog(rgb(0, 0, 255));
    ColorWidget w;
    w.setClickMode(c.mode);
    w.setId(1);
    w.resize(30, 20);
    w.show();
    w.setColor(rgb(255, 0, 0));
    SignalLog log(w);
    if (c.doubleClick)
        QTest::mouseDClick(&w, Qt::LeftButton);
    else
        QTest::mouseClick(&w, Qt::LeftButton);
    EXPECT_EQ(FakeDialog::calls(), 0); // scheduled, not run inside the handler
    // Runs the event loop so that a scheduled dialog gets its turn; rows that expect none need the
    // same wait to prove it.
    CorvantaTest::settle(20);
    EXPECT_EQ(FakeDialog::calls(), c.dialogs);
    QStringList expected;
    // A double click contains two presses, yet the log must show this selection once.
    if (c.selectedOnPress)
        expected << QStringLiteral("selected");
    // An accepted colour adds its own three entries after the one from the press. Mode 1 with a
    // double click therefore gives selected, selected, changed-colour, changed 1.
    if (c.dialogs)
        expected << QStringLiteral("selected") << QStringLiteral("changed-colour") << QStringLiteral("changed 1");
    EXPECT_EQ(log.names, expected);
    if (c.dialogs) {
        EXPECT_TRUE(w.color().IsEqual(rgb(0, 0, 255), false));
        EXPECT_EQ(FakeDialog::title(), QLatin1String("Select Color"));
    }
}

// In mode 0 a single click opens the dialog. In mode 1 a click selects and a double click also
// opens the dialog. In mode 2 both select and neither opens it.
INSTANTIATE_TEST_SUITE_P(Modes, SwatchClick,
                         ::testing::Values(ClickCase{0, false, 1, false}, ClickCase{1, false, 0, true},
                                           ClickCase{1, true, 1, true}, ClickCase{2, false, 0, true},
                                           ClickCase{2, true, 0, true}));

TEST_F(Skinned, SwatchCancelledDialogChangesNothing)
{
    // Transparent black, with all four channels 0, is the answer that the swatch takes as a
    // cancelled dialog.
    FakeDialog dialog{ColorExchange(QColor(Qt::transparent))};
    ColorWidget w;
    w.setId(1);
    w.setClickMode(0);
    w.setColor(rgb(5, 6, 7));
    const QColor display = w.displayColor();
    SignalLog log(w);
    // Calls the slot by name and, within one thread, directly. The dialog has therefore run when
    // the call returns, and no wait is needed before the checks.
    QMetaObject::invokeMethod(&w, "callColorDlg");
    EXPECT_EQ(FakeDialog::calls(), 1);
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_TRUE(w.color().IsEqual(rgb(5, 6, 7), false));
    EXPECT_EQ(w.displayColor(), display);
}

// The dialog's answer is compared with the cancelled value, transparent
// black, opacity included: opaque black or the faintest black is a
// choice, and so is a transparent colour of any other value.
TEST_F(Skinned, SwatchDialogAnswerDiffersFromCancelByOpacityToo)
{
    struct Case {
        int r, g, b, alpha;
        bool taken;
    } const cases[] = {
        {0, 0, 0, 0, false},
        {0, 0, 0, 1, true},
        {0, 0, 0, 255, true},
        {1, 0, 0, 0, true},
        {0, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        // The starting colour (5, 6, 7) differs from every answer in red, green and blue, so a
        // taken answer is always a visible change and a refused one leaves the old value to
        // compare with.
        const ColorExchange answer(QColor(c.r, c.g, c.b, c.alpha));
        FakeDialog dialog(answer);
        ColorWidget w;
        w.setId(1);
        w.setColor(rgb(5, 6, 7));
        SignalLog log(w);
        QMetaObject::invokeMethod(&w, "callColorDlg");
        ASSERT_EQ(FakeDialog::calls(), 1);
        const QString what = QStringLiteral("%1,%2,%3,%4").arg(c.r).arg(c.g).arg(c.b).arg(c.alpha);
        if (c.taken) {
            EXPECT_EQ(log.names, (QStringList{QStringLiteral("selected"), QStringLiteral("changed-colour"),
                                              QStringLiteral("changed 1")}))
                << qPrintable(what);
            EXPECT_TRUE(w.color().IsEqual(answer, false)) << qPrintable(what);
        } else {
            EXPECT_TRUE(log.names.isEmpty()) << qPrintable(what);
            EXPECT_TRUE(w.color().IsEqual(rgb(5, 6, 7), false)) << qPrintable(what);
        }
    }
}

TEST_F(Skinned, DisabledSwatchIgnoresInputAndShowsGrey)
{
    FakeDialog dialog(rgb(0, 0, 255));
    ColorWidget w;
    w.setId(1);
    w.setClickMode(0);
    w.resize(30, 20);
    w.show();
    w.setColor(rgb(200, 100, 50));
    // Disabled after the colour is set and before the log exists, so whatever is logged would come
    // from the input below.
    w.setEnabled(false);
    SignalLog log(w);
    QTest::mouseClick(&w, Qt::LeftButton);
    QTest::mouseClick(&w, Qt::RightButton);
    // Hover events are sent directly, as the test does not move a real pointer. The same two
    // objects serve again once the swatch is enabled.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&w, &enter);
    QApplication::sendEvent(&w, &leave);
    CorvantaTest::settle(20);
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(FakeDialog::calls(), 0);
    EXPECT_FALSE(w.isEmpty());
    const QImage img = grabbed(w);
    // The weighted grey in integer arithmetic: (2200 + 1600 + 250) / 32 = 4050 / 32, cut off to
    // 126. The division must truncate as in the swatch, since the pixel is compared exactly.
    const int grey = (11 * 200 + 16 * 100 + 5 * 50) / 32;
    EXPECT_EQ(img.pixel(15, 10), qRgb(grey, grey, grey));
    // Enabled: hovering is announced.
    w.setEnabled(true);
    QApplication::sendEvent(&w, &enter);
    QApplication::sendEvent(&w, &leave);
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
}

TEST_F(Skinned, SwatchTakesADroppedColour)
{
    ColorWidget w;
    w.setId(2);
    SignalLog log(w);
    // The drag and drop events just refer to this object and do not own it. It must outlive both
    // of them and is deleted by the test afterwards.
    auto* data = new Nuvel::DataStorage::DragAndDropColorExchange(rgb(0, 128, 0));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(w.color().IsEqual(rgb(0, 128, 0), false));
    // A drop fills the swatch like setColor does: no "selected" comes before the two change
    // entries.
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("changed-colour"), QStringLiteral("changed 2")}));
    delete data;
    // Other data is refused.
    QMimeData text;
    text.setText(QStringLiteral("red"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so the event could end up accepted just through the swatch taking it.
    other.setAccepted(false);
    QApplication::sendEvent(&w, &other);
    EXPECT_FALSE(other.isAccepted());
}

class SwatchPixels : public ::testing::TestWithParam<SkinCase> {
protected:
    void SetUp() override { applySkin(GetParam().style); }
    void TearDown() override { applySkin("NuvelStyle"); }
};

TEST_P(SwatchPixels, FramesOfTheBorderKinds)
{
    using namespace Nuvel::Style::Skin;
    // rgb() gives the colour with full opacity, so it can be compared directly with the opaque
    // pixels of the grabbed image.
    const QRgb delimiter = getColor(ColorPaletteDelimiter, QColor(255, 255, 255)).rgb();
    const QRgb fill = qRgb(200, 40, 30);
    // The default border on a new (empty) swatch: frame and inner frame only.
    {
        ColorWidget w;
        w.resize(30, 20);
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(0, 0), qRgb(131, 130, 129));
        EXPECT_EQ(img.pixel(29, 19), qRgb(131, 130, 129));
        EXPECT_EQ(img.pixel(1, 1), delimiter);
        EXPECT_EQ(img.pixel(28, 18), delimiter);
        // A new swatch has no colour to show, so the area inside the two frames remains the window
        // background.
        EXPECT_EQ(img.pixel(15, 10) & 0xFFFFFF, w.palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    }
    // Filled, plain frame of width 1: frame, delimiter, colour.
    {
        ColorWidget w;
        w.resize(30, 20);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        // Row 10 is read from the left edge inwards: frame at 0, delimiter at 1, colour from 2.
        // The checks from the right edge mirror that at 29, 28 and 27.
        EXPECT_EQ(img.pixel(0, 10), qRgb(131, 130, 129));
        EXPECT_EQ(img.pixel(1, 10), delimiter);
        EXPECT_EQ(img.pixel(2, 10), fill);
        EXPECT_EQ(img.pixel(27, 17), fill);
        EXPECT_EQ(img.pixel(28, 17), delimiter);
        EXPECT_EQ(img.pixel(29, 17), qRgb(131, 130, 129));
    }
    // No inner frame: the colour starts right inside the frame.
    {
        ColorWidget w;
        w.resize(30, 20);
        // Starts from the default border; each block changes just the fields that it is about.
        ColorWidget::sBorderDef border;
        border.innerFrame = false;
        border.color = QColor(0, 0, 255);
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(0, 10), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(1, 10), fill);
        EXPECT_EQ(img.pixel(28, 18), fill);
    }
    // Border colour with alpha 0: width 0, the whole widget filled.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.color = QColor(0, 0, 0, 0);
        w.setStyleOption(border);
        ColorWidget::sBorderDef now;
        w.getStyleOption(now);
        // The test never set a width, so the 0 read back comes from setStyleOption itself, which
        // turns a fully transparent border colour into no border.
        EXPECT_EQ(now.width, 0);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(0, 0), fill);
        EXPECT_EQ(img.pixel(29, 19), fill);
    }
    // The faintest border colour keeps its width: only alpha 0 turns the
    // border off.
    for (int alpha : {1, 255}) {
        ColorWidget w;
        ColorWidget::sBorderDef border;
        border.width = 3;
        border.color = QColor(0, 0, 0, alpha);
        w.setStyleOption(border);
        ColorWidget::sBorderDef now;
        w.getStyleOption(now);
        EXPECT_EQ(now.width, 3) << alpha;
    }
    // Bevelled: light above and left, shade below and right, over the
    // widget's background.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.bevelled = true;
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        const QColor bg = w.palette().color(QPalette::Window);
        // Computes the colour a translucent bevel line gives over the background. Black with alpha
        // 100 over white leaves 255 * (1 - 100 / 255) = 155 per channel.
        auto over = [&](QColor c) {
            const double a = c.alphaF();
            return qRgb(qRound(c.red() * a + bg.red() * (1 - a)), qRound(c.green() * a + bg.green() * (1 - a)),
                        qRound(c.blue() * a + bg.blue() * (1 - a)));
        };
        const QRgb top = over(getColor(ColorPalette1, QColor(0, 0, 0, 100)));
        const QRgb bottom = over(getColor(ColorPalette2, QColor(255, 255, 255, 155)));
        // Allows a difference of 1 per channel, because the painter may round the blending
        // differently from the calculation above.
        auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 1;
        };
        // Each side is sampled at x or y = 10, away from the corners where the light and the
        // shaded lines meet.
        EXPECT_TRUE(near(img.pixel(10, 0), top)) << std::hex << img.pixel(10, 0) << " " << top;
        EXPECT_TRUE(near(img.pixel(0, 10), top));
        EXPECT_TRUE(near(img.pixel(29, 10), bottom)) << std::hex << img.pixel(29, 10) << " " << bottom;
        EXPECT_TRUE(near(img.pixel(10, 19), bottom));
        EXPECT_EQ(img.pixel(1, 10), delimiter);
        EXPECT_EQ(img.pixel(15, 10), fill);
    }
    // A negative radius with a border paints nothing.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.radius = -1;
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        const QRgb bg = w.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
        // Both the edge and the middle show the window background: with this radius neither the
        // frame nor the set colour is drawn.
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, bg);
        EXPECT_EQ(img.pixel(15, 10) & 0xFFFFFF, bg);
    }
    // Rounded: the colour in the middle, the corners left round.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.radius = 5;
        border.width = 2;
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(15, 10), fill);
        // The corner pixel lies outside the curve of radius 5 and keeps the background, while (15,
        // 0) is on the straight part of the top edge and shows the frame colour.
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, w.palette().color(QPalette::Window).rgb() & 0xFFFFFF);
        EXPECT_EQ(img.pixel(15, 0), qRgb(131, 130, 129));
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, SwatchPixels, ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}),
                         skinName);

} // namespace
