// The canvas panel: its form, the conversions between presets, option sets
// and controls (the table of codes, every built-in preset, a table of
// presets over the ranges), change notifications, the texture well with
// the browser (remembered textures, double-click, the browser's reports),
// loading textures for a preset, the settings and the merging of
// recalcResult calls.
#include "app/SurfacePanelUI.h"
#include "app/SurfacePanelUIForm.h"
#include "app/ZipViewUi.h"
#include "app/ZipViewUiForm.h"
#include "app/tests/CanvasPanelsTestSupport.h"
#include "document/fileformat/dialogs/PlainLoadFileDialog.h"
#include "effect/BasePreset.h"
#include "effect/FourCC.h"
#include "effect/XPresetReader.h"

#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

// Q_INIT_RESOURCE declares an external function at the place where it is used, so this has to stay
// at global scope. Moved into the unnamed namespace below, the declaration would name a different
// function and the link would fail.
static void loadCatalogues()
{
    Q_INIT_RESOURCE(translations);
}

#include <memory>

namespace {

using Nuvel::SurfacePanelUI;
using Nuvel::Effect::BasePreset;
using Nuvel::Effect::fourCC;
using Nuvel::GUI::ZipViewUi;
using Nuvel::Surface::SurfaceOption;

// The codes that the two round-trip tests compare one by one. A canvas code left out of this table
// would get lost on the way through the controls without those loops noticing.
unsigned long const kCodes[] = {fourCC("kFap"), fourCC("kFzp"), fourCC("kFfn"), fourCC("kFsc"), fourCC("kFgn"),
                                fourCC("kFpx"), fourCC("kFpy"), fourCC("kFba"), fourCC("kFdf"), fourCC("kFds")};

// Returns an empty list when the resource cannot be opened, without reporting it. The caller
// therefore asserts the number of presets before looping, since a loop over nothing would pass.
QList<BasePreset> shippedPresets()
{
    // Registers the resources before the ":/" path below is opened.
    Nuvel::Effect::initEffectResources();
    QList<BasePreset> list;
    QFile file(QStringLiteral(":/Resources/presets.corvanta"));
    if (file.open(QIODevice::ReadOnly)) {
        Nuvel::Effect::XPresetReader reader;
        reader.readFile(&file, list);
    }
    return list;
}

// The panel on page 0 of a stack whose page 1 is the browser over the
// bundled library, with the settings in a temporary folder.
class CanvasPanel : public ::testing::Test
{
protected:
    // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs,
    // possibly before a panel exists. The order of the two addWidget calls fixes the page numbers
    // the tests check: the panel is 0, the browser is 1.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        red = dir.filePath(QStringLiteral("red.png"));
        ASSERT_TRUE(CanvasTest::solidImage(30, 20, Qt::red).save(red));
        panel.reset(new SurfacePanelUI);
        browser = new ZipViewUi;
        ASSERT_TRUE(browser->openArchive(Nuvel::Surface::defaultLibraryPath()));
        stack.addWidget(panel.get());
        stack.addWidget(browser);
        // The panel reaches the browser and the stack through plain pointers set from outside.
        // Tests set one or the other to null to see how the panel behaves without it.
        panel->browser = browser;
        panel->pageStack = &stack;
        connect();
    }
    // addWidget made the stack the panel's parent while the unique_ptr owns it too. Deleting the
    // panel here, with the stack still alive, takes it out of its parent's children, so it is
    // deleted once. The pointer is already null when SetUp stopped early or the test destroyed the
    // panel itself.
    void TearDown() override
    {
        if (panel)
            stack.removeWidget(panel.get());
        panel.reset();
    }
    // The panel is the receiver, so Qt drops the connection when the panel is destroyed, although
    // the browser lives on in the stack.
    void connect()
    {
        QObject::connect(browser, &ZipViewUi::frameSelected, panel.get(), &SurfacePanelUI::frameSelected);
    }
    Ui_SurfacePanelUIClass* ui() { return panel->form(); }
    Nuvel::GUI::NuvelImage* well() { return ui()->faceTexture; }

    // The settings test reads values back after the panel is gone, so the folder has to outlive
    // the panel. Members are destroyed in reverse order of declaration.
    CanvasTest::OwnSettingsFolder dir; // first, so that it goes last
    QString red;
    QStackedWidget stack;
    std::unique_ptr<SurfacePanelUI> panel;
    // Not owned here: the stack becomes its parent in SetUp and deletes it.
    ZipViewUi* browser = nullptr;
};

TEST_F(CanvasPanel, FormHasThePartsWidgetsRangesAndTexts)
{
    EXPECT_EQ(panel->objectName(), QStringLiteral("SurfacePanelUIClass"));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Canvas"));
    EXPECT_EQ(panel->minimumWidth(), 230);
    EXPECT_EQ(panel->styleSheet(), QStringLiteral("QGroupBox { font-weight: bold; }QGroupBox * { font-weight: normal; }"));
    EXPECT_EQ(ui()->faceIsApply->text(), QStringLiteral("Use Canvas"));
    EXPECT_FALSE(ui()->faceIsApply->isChecked());
    EXPECT_EQ(ui()->TextureBox->title(), QStringLiteral("Texture Properties"));
    EXPECT_EQ(ui()->UnderlayerBox->title(), QStringLiteral("Texture Application Parameters"));
    EXPECT_EQ(well()->minimumSize(), QSize(106, 106));
    EXPECT_EQ(well()->frameShape(), QFrame::Box);
    EXPECT_EQ(ui()->facePointS->minimumSize(), QSize(100, 100));
    int lo = 0, hi = 0, knee = 0;
    ui()->faceTScale->getRange(lo, hi, knee);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 400);
    EXPECT_EQ(knee, 100);
    EXPECT_EQ(ui()->faceTScale->spinBox()->suffix(), QStringLiteral("%"));
    // Each row gives the control's top integer and the values that its two ends stand for.
    // Brightness runs backwards: 0 on the control is 1.0 and 150 is 0.0, so 51 reads as 1 - 51/150
    // = 0.66. Distortion stretches 50 steps over 40.0, which makes one step 0.8.
    struct {
        NuvelParam* param;
        int max;
        double atMin, atMax;
        char const* text;
        char const* tip;
    } const params[] = {
        {ui()->faceBase, 150, 1.0, 0.0, "Brightness", "page_Face Brightness Hint"},
        {ui()->faceDiff, 100, 0.0, 1.0, "Embossment", "page_Face Embossment Hint"},
        {ui()->faceDistort, 50, 0.0, 40.0, "Distortion", "pageFace Distortion HINT"},
    };
    for (auto const& p : params) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(p.param->spinBox()->minimum(), 0);
        EXPECT_EQ(p.param->spinBox()->maximum(), p.max);
        p.param->setIntValue(0);
        EXPECT_DOUBLE_EQ(p.param->doubleValue(), p.atMin);
        p.param->setIntValue(p.max);
        EXPECT_DOUBLE_EQ(p.param->doubleValue(), p.atMax);
        // No translator is installed here, so the texts and status tips come back as their source
        // strings. For the tips these are lookup keys, not sentences for the user.
        EXPECT_EQ(p.param->getText(), QString::fromUtf8(p.text));
        EXPECT_EQ(p.param->statusTip(), QString::fromUtf8(p.tip));
    }
    EXPECT_EQ(ui()->faceTSimple->text(), QStringLiteral("Repetition"));
    EXPECT_EQ(ui()->faceTMirror->text(), QStringLiteral("Reflection"));
    EXPECT_EQ(ui()->faceTGenerate->text(), QStringLiteral("Alignment"));
    EXPECT_EQ(ui()->facePointS->statusTip(), QStringLiteral("page_Face facePointS hint"));
    EXPECT_EQ(well()->statusTip(), QStringLiteral("page_Face Texture Hint"));
}

TEST_F(CanvasPanel, APresetWithoutCanvasCodesReadsAsTheDefaults)
{
    BasePreset const empty(QStringLiteral("none"), 1);
    SurfaceOption option;
    // Starts at the opposite of the expected value, so the check below shows that fromPresetTo
    // writes the flag and does not merely leave it alone.
    option.canvas = true;
    // With false as the last argument the texture is named but not loaded, hence the null image
    // expected below. LoadingTheTextureOfAPreset passes true.
    panel->fromPresetTo(empty, option, false);
    EXPECT_FALSE(option.canvas);
    EXPECT_TRUE(option.texture.library);
    EXPECT_EQ(option.texture.fileName, QStringLiteral("001.jpg"));
    EXPECT_FLOAT_EQ(option.texture.scale, 1.0f);
    // Mode 1 is the Reflection button, which the check on faceTMirror confirms further down.
    EXPECT_EQ(option.texture.mode, 1);
    EXPECT_DOUBLE_EQ(option.lightX, -0.55);
    EXPECT_DOUBLE_EQ(option.lightY, -0.55);
    EXPECT_NEAR(option.brightness, 0.66f, 1e-6);
    EXPECT_FLOAT_EQ(option.embossment, 0.25f);
    EXPECT_FLOAT_EQ(option.distortion, 0.0f);
    EXPECT_TRUE(option.texture.image.isNull());

    panel->toScreenFrom(empty);
    EXPECT_FALSE(ui()->faceIsApply->isChecked());
    EXPECT_EQ(ui()->faceTScale->intValue(), 100);
    EXPECT_TRUE(ui()->faceTMirror->isChecked());
    EXPECT_EQ(ui()->facePointS->value(), QPointF(-0.55, -0.55));
    // Brightness 0.66 goes onto the reversed scale as (1 - 0.66) x 150 = 51. Embossment 0.25 is 25
    // of 100.
    EXPECT_EQ(ui()->faceBase->intValue(), 51);
    EXPECT_NEAR(ui()->faceBase->doubleValue(), 0.66, 1e-9);
    EXPECT_EQ(ui()->faceDiff->intValue(), 25);
    EXPECT_EQ(ui()->faceDistort->intValue(), 0);
}

// The numbers are in the units stored in a preset: scale in percent, mode as the index of the
// radio button, light position in hundredths, and the last three as the integers the controls
// show.
struct PresetCase {
    char const* what;
    bool library;
    QString name; // "RED" stands for the test's file texture
    int scale, mode, lx, ly, ba, df, ds;
};

TEST_F(CanvasPanel, PresetsThroughTheControlsComeBackUnchanged)
{
    // The rows cover both ends of the scale, brightness, embossment and distortion ranges. Light
    // values such as 58 and 29 are delicate: 0.58 x 100 is slightly below 58 in double, so a bare
    // cast on the way back would give 57.
    PresetCase const cases[] = {
        {"shipped-like", true, QStringLiteral("3-Surface/001.jpg"), 100, 2, -46, -59, 51, 25, 0},
        {"low ends", true, QStringLiteral("3-Surface/014.jpg"), 10, 0, -57, 58, 0, 0, 0},
        {"high ends", false, QStringLiteral("RED"), 400, 1, 29, -29, 150, 100, 50},
        {"odd positions", true, QStringLiteral("3-Surface/007.jpg"), 37, 2, 100, 0, 77, 13, 13},
        {"light on the rim", true, QStringLiteral("3-Surface/002.jpg"), 250, 0, 0, -100, 1, 99, 49},
    };
    for (PresetCase const& c : cases) {
        SCOPED_TRACE(c.what);
        BasePreset preset(QString::fromUtf8(c.what), 1);
        QString const name = c.name == QLatin1String("RED") ? red : c.name;
        preset.set(fourCC("kFap"), true);
        preset.set(fourCC("kFzp"), c.library);
        preset.set(fourCC("kFfn"), name);
        preset.set(fourCC("kFsc"), c.scale);
        preset.set(fourCC("kFgn"), c.mode);
        preset.set(fourCC("kFpx"), c.lx);
        preset.set(fourCC("kFpy"), c.ly);
        preset.set(fourCC("kFba"), c.ba);
        preset.set(fourCC("kFdf"), c.df);
        preset.set(fourCC("kFds"), c.ds);

        panel->toScreenFrom(preset);
        // The controls show the preset.
        EXPECT_TRUE(ui()->faceIsApply->isChecked());
        EXPECT_EQ(well()->url(), (c.library ? QStringLiteral("zipframe://") : QStringLiteral("osfile://")) + name);
        EXPECT_EQ(ui()->faceTScale->intValue(), c.scale);
        // The position in this array is the mode number: 0 Repetition, 1 Reflection, 2 Alignment.
        QRadioButton* const modes[] = {ui()->faceTSimple, ui()->faceTMirror, ui()->faceTGenerate};
        EXPECT_TRUE(modes[c.mode]->isChecked());
        EXPECT_EQ(ui()->faceBase->intValue(), c.ba);
        EXPECT_EQ(ui()->faceDiff->intValue(), c.df);
        EXPECT_EQ(ui()->faceDistort->intValue(), c.ds);

        // Back to a preset: every code as it was.
        BasePreset back(QStringLiteral("back"), 2);
        panel->fromScreenTo(back);
        // The two fallbacks differ on purpose of the check: a code absent from both presets yields
        // "?" against "!" and fails, where equal fallbacks would let it pass.
        for (unsigned long code : kCodes)
            EXPECT_EQ(back.get(code, QStringLiteral("?")), preset.get(code, QStringLiteral("!")))
                << Nuvel::Effect::fourCCText(code).toStdString();

        // The option set from the controls is the one the stage reads.
        SurfaceOption fromControls;
        // The same controls are read twice, through the overload for presets above and the one for
        // option sets here. Both have to agree with what SurfaceOption::fromPreset makes of the
        // original preset.
        panel->fromScreenTo(fromControls);
        SurfaceOption const stage = SurfaceOption::fromPreset(preset);
        EXPECT_TRUE(fromControls == stage);
        EXPECT_EQ(fromControls.texture.fileName, stage.texture.fileName);
        EXPECT_EQ(fromControls.texture.library, stage.texture.library);
        // The controls also hand over the well's picture, which toScreenFrom had to load from the
        // library or from the file.
        EXPECT_FALSE(fromControls.texture.image.isNull());
    }
}

TEST_F(CanvasPanel, EveryBuiltInPresetRoundTrips)
{
    QList<BasePreset> const presets = shippedPresets();
    // Guards the loop: a resource that failed to open would give no presets and no failures.
    // Adding or removing a built-in preset means changing this number.
    ASSERT_EQ(presets.size(), 46);
    int withCanvas = 0;
    for (BasePreset const& preset : presets) {
        SCOPED_TRACE(preset.name().toStdString());
        SurfaceOption read;
        panel->fromPresetTo(preset, read, false);
        SurfaceOption const stage = SurfaceOption::fromPreset(preset);
        EXPECT_TRUE(read == stage);

        panel->toScreenFrom(preset);
        BasePreset back(QStringLiteral("back"), 2);
        panel->fromScreenTo(back);
        // Compares by meaning, by reading the written preset the way the stage does. This holds
        // for presets with the canvas off too, whereas the code-by-code check below is limited to
        // those with it on.
        SurfaceOption const again = SurfaceOption::fromPreset(back);
        EXPECT_TRUE(again == stage);
        SurfaceOption fromControls;
        panel->fromScreenTo(fromControls);
        EXPECT_TRUE(fromControls == stage);
        // With the canvas off, toScreenFrom leaves the well as it was, so the texture codes
        // written back could belong to an earlier preset in the list.
        if (stage.canvas) {
            ++withCanvas;
            // Letter case is ignored, so a preset may spell a value in other capitals than the
            // panel writes.
            for (unsigned long code : kCodes)
                EXPECT_EQ(back.get(code, QStringLiteral("?")).toLower(),
                          preset.get(code, QStringLiteral("!")).toLower())
                    << Nuvel::Effect::fourCCText(code).toStdString();
        }
    }
    // Makes sure that the comparison of codes ran at least once.
    EXPECT_GE(withCanvas, 1);
}

TEST_F(CanvasPanel, LightComponentsAreTruncatedIntoThePreset)
{
    // Fractions of a hundredth are cut towards zero: -0.559 gives -55 where rounding would give
    // -56, and -0.001 gives 0. Yet values that are whole hundredths must survive the error of
    // binary fractions: 0.58 has to give 58, not 57. The conversion therefore cannot be a bare
    // cast, nor plain rounding.
    struct {
        QPointF light;
        int px, py;
    } const cases[] = {
        {{-0.559, 0.3}, -55, 30},
        {{-0.57, 0.29}, -57, 29},   // -0.57 x 100 is -56.99999999999999 in double
        {{0.999, -0.001}, 99, 0},
        {{0.58, -0.58}, 58, -58},
    };
    for (auto const& c : cases) {
        ui()->facePointS->setValue(c.light);
        BasePreset preset;
        panel->fromScreenTo(preset);
        EXPECT_EQ(preset.get(fourCC("kFpx"), 0), c.px) << c.light.x();
        EXPECT_EQ(preset.get(fourCC("kFpy"), 0), c.py) << c.light.y();
    }
    EXPECT_EQ(Nuvel::lightToPreset(-0.559), -55);
    EXPECT_EQ(Nuvel::lightToPreset(0.0), 0);
}

// sendEvent delivers directly, so the widget has handled both events on return. In the release the
// left button is the one that changed, while the set of buttons still held is empty.
void pressAndRelease(QWidget* w, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

TEST_F(CanvasPanel, AChangeWhileTheCanvasIsOffSwitchesItOn)
{
    // Fixes the widget's size, so that the point (70, 49) pressed below lies inside it and off its
    // centre.
    ui()->facePointS->resize(100, 100);
    struct {
        char const* what;
        std::function<void()> act;
    } const cases[] = {
        {"light", [&] { pressAndRelease(ui()->facePointS, QPoint(70, 49)); }},
        {"texture", [&] { well()->setImage(CanvasTest::solidImage(5, 5, Qt::gray), QStringLiteral("osfile:///t")); }},
        {"scale", [&] {
             ui()->faceTScale->setValue(150);
             ui()->faceTScale->emitValueChanged();
         }},
        {"embossing", [&] {
             ui()->faceDiff->spinBox()->setValue(60);
             ui()->faceDiff->ParamBoxEndEditing();
         }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Switches the box off without a notification. The inner scope ends the blocking
            // before the change is made; otherwise the box's own signal would be missing from the
            // count of two below.
            QSignalBlocker block(ui()->faceIsApply);
            ui()->faceIsApply->setChecked(false);
        }
        QSignalSpy spy(panel.get(), &SurfacePanelUI::valueChanged);
        c.act();
        EXPECT_TRUE(ui()->faceIsApply->isChecked());
        // One notification for the change itself and one for the box switching on.
        EXPECT_EQ(spy.count(), 2);
        // With the canvas on, one change is one notification.
        spy.clear();
        c.act();
        // The second run sets the same values again. A control may treat that as no change, so
        // zero notifications are accepted as well as one.
        EXPECT_LE(spy.count(), 1);
    }
    QSignalSpy spy(panel.get(), &SurfacePanelUI::valueChanged);
    // Switching off by hand is a single notification, and it must not trigger the rule above and
    // switch the canvas on again.
    ui()->faceIsApply->click();
    EXPECT_FALSE(ui()->faceIsApply->isChecked());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(CanvasPanel, FillingTheControlsReportsNothing)
{
    QSignalSpy spy(panel.get(), &SurfacePanelUI::valueChanged);
    SurfaceOption option;
    option.canvas = true;
    option.texture.library = false;
    option.texture.fileName = red;
    option.texture.scale = 2.5f;
    option.texture.mode = 2;
    option.lightX = 0.3;
    option.lightY = -0.4;
    option.brightness = 0.2f;
    option.embossment = 0.9f;
    option.distortion = 30.0f;
    panel->toScreenFrom(option);
    // The second fill takes the path with the canvas off. The well's url checked below still comes
    // from the first fill, since this one does not touch the texture.
    option.canvas = false;
    panel->toScreenFrom(option);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(well()->url(), QStringLiteral("osfile://") + red);
    EXPECT_EQ(ui()->faceDistort->intValue(), 38); // 30 x 50 / 40 = 37.5, halves up
    EXPECT_EQ(ui()->faceTScale->intValue(), 250);
    EXPECT_TRUE(ui()->faceTGenerate->isChecked());
}

TEST_F(CanvasPanel, CanvasOffLeavesTheTextureAlone)
{
    // Puts a known library texture into the well, different from the file named in the option set,
    // so that a wrong replacement would show in the url.
    panel->loadLastFrame(QStringLiteral("3-Surface"), QStringLiteral("zipframe://3-Surface/004.jpg"));
    SurfaceOption option;
    option.canvas = false;
    option.texture.library = false;
    option.texture.fileName = red;
    option.texture.scale = 3.0f;
    option.distortion = 8.0f;
    panel->toScreenFrom(option);
    EXPECT_EQ(well()->url(), QStringLiteral("zipframe://3-Surface/004.jpg"));
    // The other controls follow the option set even with the canvas off: scale 3.0 becomes 300
    // percent and distortion 8 becomes 8 x 50 / 40 = 10.
    EXPECT_EQ(ui()->faceTScale->intValue(), 300);
    EXPECT_EQ(ui()->faceDistort->intValue(), 10);
    EXPECT_FALSE(ui()->faceIsApply->isChecked());
}

TEST_F(CanvasPanel, OptionSetTextureFromTheWellsUrl)
{
    struct {
        char const* what;
        QString url;
        bool library;
        QString name;
    } const cases[] = {
        {"library", QStringLiteral("zipframe://3-Surface/003.jpg"), true, QStringLiteral("3-Surface/003.jpg")},
        {"file", QStringLiteral("osfile:///home/u/t.png"), false, QStringLiteral("/home/u/t.png")},
        {"no scheme", QStringLiteral("/home/u/t.png"), false, QString()},
        {"two separators", QStringLiteral("zipframe://a://b"), false, QString()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        well()->setImage(CanvasTest::solidImage(3, 3, Qt::gray), c.url);
        SurfaceOption option;
        panel->fromScreenTo(option);
        EXPECT_EQ(option.texture.library, c.library);
        EXPECT_EQ(option.texture.fileName, c.name);
        // The picture comes from the well itself and not from the named file, which need not
        // exist: the 3 x 3 image set above is what returns.
        EXPECT_EQ(option.texture.image.size(), QSize(3, 3));
        BasePreset preset;
        panel->fromScreenTo(preset);
        // The fallback is the opposite of the expected value, so a missing code fails the check
        // instead of passing by chance.
        EXPECT_EQ(preset.get(fourCC("kFzp"), !c.library), c.library);
        EXPECT_EQ(preset.get(fourCC("kFfn"), QStringLiteral("?")), c.name);
    }
}

TEST_F(CanvasPanel, RememberedTexturesAndTheirFallbacks)
{
    // A url whose texture cannot be found ends at 001.jpg of the given folder, as does an empty
    // one. A name without a scheme is looked up as a library member.
    struct {
        char const* what;
        QString url;
        QString shown;
    } const cases[] = {
        {"nothing remembered", QString(), QStringLiteral("zipframe://3-Surface/001.jpg")},
        {"library member", QStringLiteral("zipframe://3-Surface/009.jpg"), QStringLiteral("zipframe://3-Surface/009.jpg")},
        {"missing member", QStringLiteral("zipframe://3-Surface/099.jpg"), QStringLiteral("zipframe://3-Surface/001.jpg")},
        {"missing file", QStringLiteral("osfile://") + dir.filePath(QStringLiteral("gone.png")),
         QStringLiteral("zipframe://3-Surface/001.jpg")},
        {"file", QStringLiteral("osfile://") + red, QStringLiteral("osfile://") + red},
        {"bare name", QStringLiteral("3-Surface/012.jpg"), QStringLiteral("zipframe://3-Surface/012.jpg")},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a 3 x 3 picture under another url. The size check at the end of the loop
        // then proves that the picture was replaced along with the url.
        well()->setImage(CanvasTest::solidImage(3, 3, Qt::gray), QStringLiteral("osfile:///before"));
        panel->loadLastFrame(QStringLiteral("3-Surface"), c.url);
        EXPECT_EQ(well()->url(), c.shown);
        EXPECT_FALSE(well()->image().isNull());
        EXPECT_NE(well()->image().size(), QSize(3, 3));
    }
}

TEST_F(CanvasPanel, DoubleClickOpensTheBrowserOnTheWellsTexture)
{
    // The browser has no entry for a file from disk, so it opens on the first texture of the
    // default folder; a library texture is selected itself.
    struct {
        char const* what;
        QString url;
        QString selected;
    } const cases[] = {
        {"file texture", QStringLiteral("osfile://") + red, QStringLiteral("3-Surface/001.jpg")},
        {"library texture", QStringLiteral("zipframe://3-Surface/006.jpg"), QStringLiteral("3-Surface/006.jpg")},
    };
    // This switch decides what a double-click on the well does: true turns the stack to the
    // browser, false opens the well's own file dialog.
    panel->setExternal(true);
    EXPECT_TRUE(panel->getExternal());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        stack.setCurrentIndex(0);
        well()->setImage(CanvasTest::solidImage(3, 3, Qt::gray), c.url);
        QTest::mouseDClick(well(), Qt::LeftButton);
        EXPECT_EQ(stack.currentIndex(), 1);
        // The list keeps the member's full path under Qt::UserRole.
        EXPECT_EQ(browser->form()->libList->currentIndex().data(Qt::UserRole).toString(), c.selected);
    }
    // Not external: the well's own dialog, and the stack stays.
    panel->setExternal(false);
    stack.setCurrentIndex(0);
    {
        // The player has to exist before the double-click, so that it is there to answer the
        // dialog which the click opens.
        CanvasTest::DialogPlayer<Nuvel::Document::FileFormat::PlainLoadFileDialog> user{
            [](Nuvel::Document::FileFormat::PlainLoadFileDialog* d) { d->reject(); }};
        QTest::mouseDClick(well(), Qt::LeftButton);
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_EQ(stack.currentIndex(), 0);
}

TEST_F(CanvasPanel, TheBrowsersReports)
{
    panel->setExternal(true);
    QString const mine = dir.filePath(QStringLiteral("mine.zip"));
    ASSERT_TRUE(CanvasTest::writeUserLibrary(mine));
    // Replaces the bundled library in the same browser, and the folder is chosen before the list
    // is used, so the rows below count within "Textures" of the user's archive.
    ASSERT_TRUE(browser->openArchive(mine));
    ASSERT_TRUE(browser->setCurrentFrame(QStringLiteral("Textures"), QString()));
    Nuvel::ZipViewer::cListModel* list = browser->archive().list_model();
    QString const before = well()->url();

    // An item that cannot be decoded keeps the browser open.
    stack.setCurrentIndex(1);
    // Row 2 is the item that cannot be decoded and row 1 is b.PNG. Emitting activated stands for
    // the user's choice in the list.
    emit browser->form()->libList->activated(list->index(2, 0));
    EXPECT_EQ(stack.currentIndex(), 1);
    EXPECT_EQ(well()->url(), before);

    // A good item goes into the well and back to the panel.
    emit browser->form()->libList->activated(list->index(1, 0));
    EXPECT_EQ(stack.currentIndex(), 0);
    EXPECT_EQ(well()->url(), QStringLiteral("zipframe://Textures/b.PNG"));
    EXPECT_EQ(well()->image().size(), QSize(200, 100));

    // Return.
    stack.setCurrentIndex(1);
    browser->form()->btnLibExit->click();
    EXPECT_EQ(stack.currentIndex(), 0);

    // The user's own file: cancelled keeps the browser, chosen returns.
    stack.setCurrentIndex(1);
    {
        CanvasTest::DialogPlayer<Nuvel::Document::FileFormat::PlainLoadFileDialog> user{
            [](Nuvel::Document::FileFormat::PlainLoadFileDialog* d) { d->reject(); }};
        browser->form()->btnLibLoad->click();
    }
    EXPECT_EQ(stack.currentIndex(), 1);
    {
        CanvasTest::DialogPlayer<Nuvel::Document::FileFormat::PlainLoadFileDialog> user{
            [this](Nuvel::Document::FileFormat::PlainLoadFileDialog* d) {
                if (QWidget* focus = QApplication::focusWidget())
                    focus->clearFocus();
                d->selectFile(red);
                // The cast reaches accept through QDialog, where it is public. As accept is
                // virtual, the dialog's own version still runs.
                static_cast<QDialog*>(d)->accept();
            }};
        browser->form()->btnLibLoad->click();
    }
    EXPECT_EQ(stack.currentIndex(), 0);
    EXPECT_EQ(well()->url(), QStringLiteral("osfile://") + red);

    // Without a stack nothing happens.
    panel->pageStack = nullptr;
    emit browser->form()->libList->activated(list->index(0, 0));
    EXPECT_EQ(well()->url(), QStringLiteral("osfile://") + red);
}

TEST_F(CanvasPanel, LoadingTheTextureOfAPreset)
{
    // A texture that cannot be loaded switches the canvas off in the option set, so "on" goes with
    // a picture and "off" with a null one. The bare name "001.jpg", which is also the default, is
    // found without its folder. With the canvas off in the preset, nothing is loaded even though
    // the member exists.
    struct {
        char const* what;
        bool canvas;
        bool library;
        QString name;
        bool on;
        QSize size;
    } const cases[] = {
        {"member", true, true, QStringLiteral("3-Surface/002.jpg"), true, {256, 256}},
        {"bare default name", true, true, QStringLiteral("001.jpg"), true, {256, 256}},
        {"missing member", true, true, QStringLiteral("3-Surface/999.jpg"), false, {}},
        {"file", true, false, QStringLiteral("RED"), true, {30, 20}},
        {"missing file", true, false, QStringLiteral("/no/such/texture.png"), false, {}},
        {"canvas off", false, true, QStringLiteral("3-Surface/002.jpg"), false, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        BasePreset preset;
        preset.set(fourCC("kFap"), c.canvas);
        preset.set(fourCC("kFzp"), c.library);
        preset.set(fourCC("kFfn"), c.name == QLatin1String("RED") ? red : c.name);
        SurfaceOption option;
        panel->fromPresetTo(preset, option, true);
        EXPECT_EQ(option.canvas, c.on);
        EXPECT_EQ(option.texture.image.isNull(), !c.on);
        if (c.on) {
            EXPECT_EQ(option.texture.image.size(), c.size);
        }
    }
    // Without a browser a library texture cannot be had.
    panel->browser = nullptr;
    BasePreset preset;
    // Origin and name are left unset and fall back to the library's 001.jpg, which needs the
    // browser.
    preset.set(fourCC("kFap"), true);
    SurfaceOption option;
    panel->fromPresetTo(preset, option, true);
    EXPECT_FALSE(option.canvas);
}

TEST_F(CanvasPanel, SettingsKeepTheTextureAndTheDialogPath)
{
    // Gives the file dialog's path a value of its own. loadLastFrame then puts a library texture
    // into the well, so the two settings differ and cannot be mistaken for one another.
    well()->myClicked(red);
    panel->loadLastFrame(QStringLiteral("3-Surface"), QStringLiteral("zipframe://3-Surface/003.jpg"));
    stack.removeWidget(panel.get());
    // Destroys the panel before the settings are read, by which time it must have stored them.
    // TearDown copes with the null pointer this leaves.
    panel.reset();
    QSettings settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
    EXPECT_EQ(settings.value(QStringLiteral("textureZipFile")).toString(), QStringLiteral("zipframe://3-Surface/003.jpg"));
    EXPECT_EQ(settings.value(QStringLiteral("textureDlgFile")).toString(), red);
    // A fresh panel picks up the stored dialog path by itself on construction.
    SurfacePanelUI again;
    EXPECT_EQ(again.form()->faceTexture->fileName(), red);
}

TEST_F(CanvasPanel, CataloguesGiveTheDisplayTexts)
{
    loadCatalogues();
    struct {
        char const* language;
        char const* embossing;
        char const* library;
        char const* folder;
        char const* loadTip;
    } const cases[] = {
        {"en", "Embossing", "Library", "Canvas", "Load your texture"},
        {"de", "Pr\u00e4gung", "Bibliothek", "Leinw\u00e4nde", "Eigene Struktur laden"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/corvanta_%1.qm").arg(QLatin1String(c.language))));
        QCoreApplication::installTranslator(&translator);
        // Installing a translator does not change texts already set on the widgets, so both forms
        // are told to set theirs again.
        panel->Retranslate();
        browser->Retranslate();
        EXPECT_EQ(ui()->faceDiff->getText(), QString::fromUtf8(c.embossing));
        EXPECT_EQ(browser->form()->labelFrameLibrary->text(), QString::fromUtf8(c.library));
        EXPECT_EQ(browser->form()->btnLibLoad->toolTip(), QString::fromUtf8(c.loadTip));
        // The folder is found by its untranslated path; only the display text depends on the
        // language.
        QModelIndex const folder = browser->archive().getTreeIndexByPath(QStringLiteral("3-Surface"));
        EXPECT_EQ(folder.data(Qt::DisplayRole).toString(), QString::fromUtf8(c.folder));
        // Status tips are keys whose translations are the hints.
        QString const hint = QCoreApplication::translate("SurfacePanelUIClass", "page_Face Scale Hint");
        EXPECT_TRUE(hint.startsWith(QStringLiteral("<b><font color=\"#18115A\">"))) << hint.toStdString();
        // Removed at the end of the pass, so that the next language is not looked up alongside
        // this one and the check after the loop sees no catalogue.
        QCoreApplication::removeTranslator(&translator);
    }
    panel->Retranslate();
    // Without a catalogue the text falls back to the source string "Embossment", which differs
    // from the English display text "Embossing".
    EXPECT_EQ(ui()->faceDiff->getText(), QStringLiteral("Embossment"));
}

// Records the passes of recalcResult and, in the first, lets three more
// calls arrive as events handled during a run would.
class RecordingPanel : public SurfacePanelUI
{
public:
    std::vector<Nuvel::Detail::tRegion<int>> passes;
    std::vector<Nuvel::Detail::RectT<int>> arriving;

protected:
    void applyCanvas(SurfaceOption const& option, Nuvel::Detail::tRegion<int> const& region) override
    {
        (void)option;
        passes.push_back(region);
        // The pass is recorded first, so the size is 1 during the first pass alone. Without this
        // condition later passes would feed in the same calls again and recalcResult would not
        // come to an end.
        if (passes.size() == 1)
            for (auto const& r : arriving)
                recalcResult(Nuvel::Detail::tRegion<int>(r));
    }
};

TEST(CanvasPanelRecalc, CallsDuringARunAreMergedIntoOneMorePass)
{
    using Nuvel::Detail::RectT;
    using Nuvel::Detail::tRegion;
    RecordingPanel panel;
    panel.postFilter.connected = true;
    // The first and third rectangles overlap and the second lies apart, so the merged region is
    // smaller than its bounding box.
    panel.arriving = {RectT<int>(0, 0, 10, 10), RectT<int>(100, 100, 120, 130), RectT<int>(5, 5, 20, 20)};
    panel.recalcResult(tRegion<int>(RectT<int>(40, 40, 60, 60)));
    // Two passes for four calls: the three that arrive during the first wait and share the second.
    // The assertion is fatal because the lines below index both entries.
    ASSERT_EQ(panel.passes.size(), 2u);
    EXPECT_EQ(panel.passes[0].BoundsBox(), RectT<int>(40, 40, 60, 60));
    tRegion<int> merged;
    for (auto const& r : panel.arriving)
        merged.Include(r);
    EXPECT_EQ(panel.passes[1].BoundsBox(), merged.BoundsBox());
    // The bounds alone would also match a pass over the whole enclosing rectangle. With exclusive
    // right and bottom edges the union covers 100 + 600 + 225 - 25 = 900, against 120 x 130 =
    // 15600 for the box.
    EXPECT_EQ(panel.passes[1].area(), merged.area());
    // Afterwards a call runs alone again, and without a connected post-filter
    // nothing is applied.
    panel.arriving.clear();
    // The list still holds the two earlier passes, so a call that runs alone brings it to three.
    // The call without a connection leaves it there.
    panel.recalcResult(tRegion<int>(RectT<int>(0, 0, 1, 1)));
    EXPECT_EQ(panel.passes.size(), 3u);
    panel.postFilter.connected = false;
    panel.recalcResult(tRegion<int>(RectT<int>(0, 0, 1, 1)));
    EXPECT_EQ(panel.passes.size(), 3u);
    // Whatever cursor a run may set has to be taken back, after merged runs and after the call
    // that applied nothing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
