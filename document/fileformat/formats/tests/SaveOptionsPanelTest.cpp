// The save-options panels: what they show for given options, what their
// controls write back, their ranges and the Attention signal; and who owns
// a panel.

#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/formats/hdr/FileFormatHDR.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/panels/SaveOptionsBMP.h"
#include "document/fileformat/formats/panels/SaveOptionsHDR.h"
#include "document/fileformat/formats/panels/SaveOptionsJpeg.h"
#include "document/fileformat/formats/panels/SaveOptionsPNG.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::ChannelType_u16;
using DataStorage::ChannelType_u8;

namespace {

// Builds save-options panels, works their child widgets as a user would, and compares widgets,
// option fields and emitted signals after each step. Options come in two ways: CreateSaveOptions
// hands back options with a panel attached, while tests that must preset fields take
// CreateNativeSaveOptions and build the panel on the stack from the raw pointer. In that second
// way the options are declared before the panel, so they outlive it. Signal spies are attached
// after the panel exists and therefore count clicks, not construction. Widgets are made
// throughout, so a QApplication must exist before the tests run.
const Detail::SizeT<int> kSize(40, 30);

// Finds a descendant by widget type and object name, so the names in the forms are part of what
// these tests rely on. A wrong name or type gives null and a recorded failure that prints the
// name. EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
template <typename T> T* child(QWidget& panel, const char* name)
{
    T* w = panel.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The warning is read from the box's icon: any non-null icon counts, whichever picture it is.
bool warned(QWidget& panel, const char* box) { return !child<QCheckBox>(panel, box)->icon().isNull(); }

// ---------------------------------------------------------------- PNG

struct PngLabelCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold just
    // letters, digits or underscores.
    const char* name;
    ColorSpace cs;
    ChannelType type;
    // A plain int, so that a row can hold several capability bits joined with | or simply 0; the
    // test body turns it into BaseCapsFlags.
    int present;
    const char* label;
    // The colour type number of the PNG header, where palette is 1, colour 2 and alpha 4. RGB with
    // alpha is 2 + 4 = 6, grey with alpha is 4, a palette image 1 + 2 = 3.
    unsigned colorType;
};

// Holds no state; it binds the case struct to the suite name that TEST_P and the instantiation
// share.
class PngPanelLabel : public ::testing::TestWithParam<PngLabelCase> {};

TEST_P(PngPanelLabel, ShowsTheColourTypeAndDepthWritten)
{
    const PngLabelCase& c = GetParam();
    FileFormatPNG format;
    SaveOptionsPtr options = format.CreateSaveOptions(c.cs, c.type, kSize, BaseCapsFlags(c.present), {});
    // A dynamic_cast, so that options of another class give null and stop the test at the ASSERT
    // instead of being read as PNG options.
    auto* png = dynamic_cast<FileSaveOptionsPNG*>(options.get());
    ASSERT_NE(png, nullptr);
    ASSERT_NE(options->panel, nullptr);
    EXPECT_EQ(png->colorType, c.colorType);
    EXPECT_EQ(child<QLabel>(*options->panel, "label")->text(), QString::fromLatin1(c.label));
}

// The palette row has bcAlpha set, yet expects type 3 and no "(Alpha)" in the label: transparency
// does not change the type of an indexed image. bcCanSave leaves no trace in either result, and 16
// bits change the label but not the type.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngPanelLabel,
    ::testing::Values(PngLabelCase{"Rgb16Alpha", DataStorage::csRGB, ChannelType_u16, bcCanSave | bcAlpha,
                                   "RGB 16 (Alpha)", 6},
                      PngLabelCase{"Rgb8", DataStorage::csRGB, ChannelType_u8, bcCanSave, "RGB 8", 2},
                      PngLabelCase{"Gray8Alpha", DataStorage::csGray, ChannelType_u8, bcAlpha, "Gray 8 (Alpha)", 4},
                      PngLabelCase{"Gray16", DataStorage::csGray, ChannelType_u16, 0, "Gray 16", 0},
                      PngLabelCase{"PaletteWithAlpha", DataStorage::csIndexed, ChannelType_u8, bcAlpha, "Palette 8",
                                   3},
                      // Lab is written as RGB.
                      PngLabelCase{"Lab", DataStorage::csLab, ChannelType_u8, 0, "RGB 8", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks both directions on one panel: construction copies options into controls, and later
// changes to a control reach the options at once, with no apply step.
TEST(PngPanel, OptionsInControlsOut)
{
    FileFormatPNG format;
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize,
                                                           BaseCapsFlags(bcAlpha | bcProfile), {});
    auto* options = static_cast<FileSaveOptionsPNG*>(native.get());
    EXPECT_EQ(options->panel, nullptr);
    // These values must be set before the panel is built, since that is when the controls are
    // filled. They differ from the defaults of level 6, resolution on and not interlaced, so a
    // control left at its default would be noticed.
    options->compressionLevel = 3;
    options->interlaced = true;
    options->resolution = false;
    // Drops the profile from what will be written, while bcProfile still says that the data has
    // one. Hence the box below is unchecked but enabled.
    options->SetUsedProfile(false);

    SaveOptionsPNG panel(options);
    // In: the controls show the options.
    EXPECT_EQ(child<QSpinBox>(panel, "spinBoxCompr")->value(), 3);
    EXPECT_EQ(child<QSlider>(panel, "SliderCompr")->value(), 3);
    EXPECT_TRUE(child<QCheckBox>(panel, "chInterlaced")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(panel, "chResolution")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(panel, "chAlpha")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(panel, "chProfile")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(panel, "chProfile")->isEnabled());
    // The lost features were brought in line with the options.
    EXPECT_EQ(options->lostFeatures, LostFeaturesFlags(lfProfile));
    EXPECT_TRUE(warned(panel, "chProfile"));
    EXPECT_FALSE(warned(panel, "chAlpha"));

    // Out: every control writes into the options.
    child<QCheckBox>(panel, "chInterlaced")->click();
    // A click toggles: interlaced goes from true to false, resolution from false to true.
    child<QCheckBox>(panel, "chResolution")->click();
    // Moves the slider alone; the spin box and the option must follow. The next change starts from
    // the spin box, so the link is tested both ways, at the top value 9 and at the bottom value 0.
    child<QSlider>(panel, "SliderCompr")->setValue(9);
    EXPECT_FALSE(options->interlaced);
    EXPECT_TRUE(options->resolution);
    EXPECT_EQ(child<QSpinBox>(panel, "spinBoxCompr")->value(), 9);
    EXPECT_EQ(options->compressionLevel, 9u);
    child<QSpinBox>(panel, "spinBoxCompr")->setValue(0);
    EXPECT_EQ(options->compressionLevel, 0u);
    EXPECT_EQ(child<QSlider>(panel, "SliderCompr")->value(), 0);
}

TEST(PngPanel, RangesStopAtTheLargestLevel)
{
    FileFormatPNG format;
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize, {}, {});
    auto* options = static_cast<FileSaveOptionsPNG*>(native.get());
    SaveOptionsPNG panel(options);
    QSpinBox* spin = child<QSpinBox>(panel, "spinBoxCompr");
    QSlider* slider = child<QSlider>(panel, "SliderCompr");
    EXPECT_EQ(spin->maximum(), 9);
    EXPECT_EQ(slider->maximum(), 9);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    // QSpinBox clamps to its maximum, so 12 becomes 9 and the option never receives a level out of
    // range.
    spin->setValue(12);
    EXPECT_EQ(options->compressionLevel, 9u);
    // Defaults without stored settings: level 6, resolution on, not interlaced.
    FileFormatPNG other;
    SaveOptionsPtr fresh = other.CreateSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize, {}, {});
    // The panel above now stands at 9; reading 6 here also shows that its change did not leak into
    // newly created options.
    EXPECT_EQ(child<QSpinBox>(*fresh->panel, "spinBoxCompr")->value(), 6);
    EXPECT_TRUE(child<QCheckBox>(*fresh->panel, "chResolution")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*fresh->panel, "chInterlaced")->isChecked());
}

// Follows one box through two clicks, off and on again, and checks after each that the used
// features, colour type, lost features, icon and signal agree.
TEST(PngPanel, TransparencyBoxSwitchesAlphaColourTypeAndWarning)
{
    FileFormatPNG format;
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csRGB, ChannelType_u16, kSize,
                                                           BaseCapsFlags(bcAlpha), {});
    auto* options = static_cast<FileSaveOptionsPNG*>(native.get());
    SaveOptionsPNG panel(options);
    QSignalSpy attention(&panel, &SaveOptionsPNG::Attention);
    QCheckBox* alpha = child<QCheckBox>(panel, "chAlpha");
    // A click on a disabled box does nothing in Qt, so without this check the later failures would
    // hide their cause.
    ASSERT_TRUE(alpha->isEnabled());
    ASSERT_TRUE(alpha->isChecked());

    // Removing alpha takes 4 from the colour type, so 6 becomes 2, and lfAlpha joins the lost
    // features.
    alpha->click();
    EXPECT_FALSE(options->usedFeatures.testFlag(bcAlpha));
    EXPECT_EQ(options->colorType, 2u);
    EXPECT_TRUE(options->lostFeatures.testFlag(lfAlpha));
    EXPECT_TRUE(warned(panel, "chAlpha"));
    ASSERT_EQ(attention.count(), 1);
    // The first index picks the emission, the second its argument. The signal carries the lost
    // features as an int.
    EXPECT_EQ(attention.at(0).at(0).toInt(), int(lfAlpha));
    // The label was set once, at construction.
    EXPECT_EQ(child<QLabel>(panel, "label")->text(), QStringLiteral("RGB 16 (Alpha)"));

    // Restoring the feature signals as well, with 0, so that a listener learns that nothing is
    // lost any more.
    alpha->click();
    EXPECT_TRUE(options->usedFeatures.testFlag(bcAlpha));
    EXPECT_EQ(options->colorType, 6u);
    EXPECT_FALSE(warned(panel, "chAlpha"));
    ASSERT_EQ(attention.count(), 2);
    EXPECT_EQ(attention.at(1).at(0).toInt(), 0);
}

// A box is enabled when the data has the feature and warns when a feature that is present would be
// dropped. Alpha is absent here, so its box is off and nothing counts as lost.
TEST(PngPanel, FeatureTheDataLacksIsDisabledWithoutWarning)
{
    FileFormatPNG format;
    // A lost bit the panel does not manage (the colour space) stays and
    // travels with Attention.
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize,
                                                           BaseCapsFlags(bcProfile), LostFeaturesFlags(lfColorSpace));
    auto* options = static_cast<FileSaveOptionsPNG*>(native.get());
    SaveOptionsPNG panel(options);
    QCheckBox* alpha = child<QCheckBox>(panel, "chAlpha");
    EXPECT_FALSE(alpha->isEnabled());
    EXPECT_FALSE(alpha->isChecked());
    EXPECT_FALSE(warned(panel, "chAlpha"));
    QSignalSpy attention(&panel, &SaveOptionsPNG::Attention);
    child<QCheckBox>(panel, "chProfile")->click();
    EXPECT_FALSE(options->usedFeatures.testFlag(bcProfile));
    ASSERT_EQ(attention.count(), 1);
    // The argument is the whole set of losses, not just the bit that the click changed: the colour
    // space passed in at creation is still there beside the profile.
    EXPECT_EQ(attention.at(0).at(0).toInt(), int(lfColorSpace | lfProfile));
}

// ---------------------------------------------------------------- JPEG

struct JpegLabelCase {
    // Serves as the test name suffix, under the same rules as in the PNG table. There is no
    // channel type field because the test passes 8-bit data for each row.
    const char* name;
    ColorSpace cs;
    int present;
    const char* label;
};

// Stateless like its PNG counterpart; it gives the JPEG cases their own parameter type.
class JpegPanelLabel : public ::testing::TestWithParam<JpegLabelCase> {};

TEST_P(JpegPanelLabel, ShowsTheColourModelWritten)
{
    const JpegLabelCase& c = GetParam();
    FileFormatJpeg format;
    SaveOptionsPtr options = format.CreateSaveOptions(c.cs, ChannelType_u8, kSize, BaseCapsFlags(c.present), {});
    ASSERT_NE(options->panel, nullptr);
    EXPECT_EQ(child<QLabel>(*options->panel, "lbColorSpace")->text(), QString::fromLatin1(c.label));
}

// Lab is labelled as RGB, and the suffix "(Alpha)" follows the bcAlpha bit of the data. A profile
// does not show in the label, as the Rgb row proves.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegPanelLabel,
    ::testing::Values(JpegLabelCase{"CmykAlpha", DataStorage::csCMYK, bcAlpha, "CMYK 8 (Alpha)"},
                      JpegLabelCase{"Gray", DataStorage::csGray, 0, "Gray 8"},
                      JpegLabelCase{"Rgb", DataStorage::csRGB, bcProfile, "RGB 8"},
                      JpegLabelCase{"LabAlpha", DataStorage::csLab, bcAlpha, "RGB 8 (Alpha)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three holders of one number must agree whichever control is moved: the spin box, the slider and
// the option.
TEST(JpegPanel, QualitySliderSpinBoxAndOptionsMoveTogether)
{
    FileFormatJpeg format;
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize, {}, {});
    auto* options = static_cast<FileSaveOptionsJpeg*>(native.get());
    // Set before construction, so that the first checks prove the panel reads the option.
    options->quality = 72;
    SaveOptionsJpeg panel(options);
    QSpinBox* spin = child<QSpinBox>(panel, "spinBoxQ");
    QSlider* slider = child<QSlider>(panel, "SliderQ");
    EXPECT_EQ(spin->value(), 72);
    EXPECT_EQ(slider->value(), 72);
    EXPECT_EQ(spin->maximum(), 100);
    EXPECT_EQ(slider->maximum(), 100);

    slider->setValue(35);
    EXPECT_EQ(spin->value(), 35);
    EXPECT_EQ(options->quality, 35u);
    // Clamped to 100 by the spin box; the slider, last at 35, and the option then receive 100, not
    // 250.
    spin->setValue(250);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(options->quality, 100u);
}

// Clicks two boxes off and one back on, so that the lost features grow and shrink while lfAlpha,
// given at creation, stays in them.
TEST(JpegPanel, FeatureBoxesWriteTheOptionsAndAnnounceLostFeatures)
{
    FileFormatJpeg format;
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize,
                                                           BaseCapsFlags(bcAlpha | bcProfile | bcExif),
                                                           LostFeaturesFlags(lfAlpha));
    auto* options = static_cast<FileSaveOptionsJpeg*>(native.get());
    SaveOptionsJpeg panel(options);
    // JPEG never writes alpha: that loss stays whatever the boxes say.
    EXPECT_EQ(options->lostFeatures, LostFeaturesFlags(lfAlpha));
    QCheckBox* profile = child<QCheckBox>(panel, "chProfile");
    QCheckBox* exif = child<QCheckBox>(panel, "chExif");
    EXPECT_TRUE(profile->isChecked());
    EXPECT_TRUE(exif->isChecked());
    // Attached after construction, so index 0 below is the first click on the Exif box.
    QSignalSpy attention(&panel, &SaveOptionsJpeg::Attention);

    exif->click();
    EXPECT_FALSE(options->usedFeatures.testFlag(bcExif));
    EXPECT_TRUE(warned(panel, "chExif"));
    // Each box shows its own loss: dropping Exif must not mark the profile box.
    EXPECT_FALSE(warned(panel, "chProfile"));
    profile->click();
    EXPECT_FALSE(options->usedFeatures.testFlag(bcProfile));
    EXPECT_TRUE(warned(panel, "chProfile"));
    ASSERT_EQ(attention.count(), 2);
    EXPECT_EQ(attention.at(0).at(0).toInt(), int(lfAlpha | lfExif));
    // Losses add up from click to click: alpha and Exif first, then the profile joins them.
    EXPECT_EQ(attention.at(1).at(0).toInt(), int(lfAlpha | lfExif | lfProfile));

    exif->click();
    EXPECT_TRUE(options->usedFeatures.testFlag(bcExif));
    EXPECT_FALSE(warned(panel, "chExif"));
    // Index 2 is the third click. Exif has left the set, while alpha and the still unchecked
    // profile remain.
    EXPECT_EQ(attention.at(2).at(0).toInt(), int(lfAlpha | lfProfile));
}

// The two boxes are enabled independently: with Exif as the sole feature present, the profile box
// is off and shows no warning, because nothing is being dropped.
TEST(JpegPanel, PlaneWithoutProfileHasADisabledProfileBox)
{
    FileFormatJpeg format;
    SaveOptionsPtr options =
        format.CreateSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize, BaseCapsFlags(bcExif), {});
    QCheckBox* profile = child<QCheckBox>(*options->panel, "chProfile");
    EXPECT_FALSE(profile->isEnabled());
    EXPECT_FALSE(profile->isChecked());
    EXPECT_TRUE(profile->icon().isNull());
    EXPECT_TRUE(child<QCheckBox>(*options->panel, "chExif")->isEnabled());
}

// ---------------------------------------------------------------- BMP

TEST(BmpPanel, TransparencySwitchesDepthLostBitAndWarning)
{
    FileFormatBMP format;
    SaveOptionsPtr options = format.CreateSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize,
                                                      BaseCapsFlags(bcAlpha), {});
    auto* bmp = static_cast<FileSaveOptionsBMP*>(options.get());
    // A reference to the panel that the options own, so it is valid for as long as options lives.
    QWidget& panel = *options->panel;
    EXPECT_EQ(child<QLabel>(panel, "label")->text(), QStringLiteral("RGB 8 (Alpha)"));
    QCheckBox* alpha = child<QCheckBox>(panel, "chAlpha");
    ASSERT_TRUE(alpha->isEnabled());
    ASSERT_TRUE(alpha->isChecked());
    // Four channels of 8 bits make 32; without alpha, three channels make the 24 expected after
    // the click.
    EXPECT_EQ(bmp->bitsPerPixel, 32u);
    EXPECT_FALSE(child<QCheckBox>(panel, "chProfile")->isEnabled());
    // RGB data cannot be run-length coded.
    EXPECT_FALSE(child<QCheckBox>(panel, "chCompress")->isEnabled());
    // The panel is known here just as a QWidget, which has no Attention member to point to, so the
    // signal is named by its text. Qt matches that text at run time, so a renamed signal or a
    // changed argument type would not stop the compiler.
    QSignalSpy attention(&panel, SIGNAL(Attention(int)));

    alpha->click();
    EXPECT_EQ(bmp->bitsPerPixel, 24u);
    EXPECT_TRUE(bmp->lostFeatures.testFlag(lfAlpha));
    EXPECT_TRUE(warned(panel, "chAlpha"));
    ASSERT_EQ(attention.count(), 1);
    EXPECT_EQ(attention.at(0).at(0).toInt(), int(lfAlpha));

    // The second click must undo everything: depth back to 32, no lost bit, no icon, and a second
    // signal that carries 0.
    alpha->click();
    EXPECT_EQ(bmp->bitsPerPixel, 32u);
    EXPECT_FALSE(bmp->lostFeatures.testFlag(lfAlpha));
    EXPECT_FALSE(warned(panel, "chAlpha"));
    ASSERT_EQ(attention.count(), 2);
    EXPECT_EQ(attention.at(1).at(0).toInt(), 0);
}

// The profile box: an RGB image's own profile is written (checked, no
// warning) and unchecking it lists the profile as lost; a grey image's
// profile is never written: the box is off and the loss listed.
TEST(BmpPanel, ProfileBoxKeepsOrDropsTheProfile)
{
    FileFormatBMP format;
    SaveOptionsPtr rgb = format.CreateSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize,
                                                  BaseCapsFlags(bcProfile), {});
    QCheckBox* profile = child<QCheckBox>(*rgb->panel, "chProfile");
    ASSERT_TRUE(profile->isEnabled());
    EXPECT_TRUE(profile->isChecked());
    EXPECT_FALSE(rgb->lostFeatures.testFlag(lfProfile));
    // Watches the panel through the options, so rgb must stay alive while the spy is in use.
    QSignalSpy attention(rgb->panel.data(), SIGNAL(Attention(int)));
    profile->click();
    EXPECT_FALSE(rgb->usedFeatures.testFlag(bcProfile));
    EXPECT_TRUE(rgb->lostFeatures.testFlag(lfProfile));
    EXPECT_TRUE(warned(*rgb->panel, "chProfile"));
    ASSERT_EQ(attention.count(), 1);
    EXPECT_EQ(attention.at(0).at(0).toInt(), int(lfProfile));
    profile->click();
    EXPECT_FALSE(rgb->lostFeatures.testFlag(lfProfile));

    SaveOptionsPtr grey = format.CreateSaveOptions(DataStorage::csGray, ChannelType_u8, kSize,
                                                   BaseCapsFlags(bcProfile), {});
    QCheckBox* greyProfile = child<QCheckBox>(*grey->panel, "chProfile");
    EXPECT_FALSE(greyProfile->isEnabled());
    EXPECT_FALSE(greyProfile->isChecked());
    // No click is needed for this loss: it is already listed when the options and their panel have
    // been created.
    EXPECT_TRUE(grey->lostFeatures.testFlag(lfProfile));
}

// Starts with flipped rows and no compression, then switches each on in turn. Turning one on must
// clear the other in both its option field and its box, so that the two are never set together.
TEST(BmpPanel, CompressionAndTopDownRowsExcludeEachOther)
{
    FileFormatBMP format;
    // Grey 8-bit data is used because its compression box is enabled, unlike the one for RGB data.
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csGray, ChannelType_u8, kSize, {}, {});
    auto* options = static_cast<FileSaveOptionsBMP*>(native.get());
    options->compress = false;
    options->flipped = true;
    SaveOptionsBMP panel(options);
    EXPECT_EQ(child<QLabel>(panel, "label")->text(), QStringLiteral("RGB 8"));
    QCheckBox* compress = child<QCheckBox>(panel, "chCompress");
    QCheckBox* flip = child<QCheckBox>(panel, "chFlip");
    ASSERT_TRUE(compress->isEnabled());
    EXPECT_FALSE(compress->isChecked());
    EXPECT_TRUE(flip->isChecked());
    EXPECT_FALSE(child<QCheckBox>(panel, "chAlpha")->isEnabled());

    compress->click();
    EXPECT_TRUE(options->compress);
    EXPECT_FALSE(options->flipped);
    EXPECT_FALSE(flip->isChecked());

    flip->click();
    EXPECT_TRUE(options->flipped);
    EXPECT_FALSE(options->compress);
    EXPECT_FALSE(compress->isChecked());

    // Switching one off does not switch the other on: the pair may both be off, so they do not act
    // like radio buttons.
    flip->click();
    EXPECT_FALSE(options->flipped);
    EXPECT_FALSE(options->compress);
}

// The change between 24 and 32 bits belongs to RGB data. A grey image must still have 8 bits after
// transparency has gone off and on again.
TEST(BmpPanel, GreyImageKeepsEightBitsWhenTransparencyIsSwitched)
{
    FileFormatBMP format;
    SaveOptionsPtr native = format.CreateNativeSaveOptions(DataStorage::csGray, ChannelType_u8, kSize,
                                                           BaseCapsFlags(bcAlpha), {});
    auto* options = static_cast<FileSaveOptionsBMP*>(native.get());
    SaveOptionsBMP panel(options);
    QCheckBox* alpha = child<QCheckBox>(panel, "chAlpha");
    ASSERT_TRUE(alpha->isEnabled());
    alpha->click();
    alpha->click();
    EXPECT_EQ(options->bitsPerPixel, 8u);
}

// ---------------------------------------------------------------- HDR

TEST(HdrPanel, IsAnEmptyForm)
{
    FileFormatHDR format;
    // The lost features are brought in line with the options when the panel
    // is made: nothing chosen, so the alpha the data has is lost.
    SaveOptionsPtr options =
        format.CreateSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_float, kSize, BaseCapsFlags(bcAlpha), {});
    ASSERT_NE(options->panel, nullptr);
    QWidget& panel = *options->panel;
    // Checks the real class through Qt's meta-object, since the options expose the panel as a
    // plain QWidget.
    EXPECT_NE(qobject_cast<SaveOptionsHDR*>(&panel), nullptr);
    EXPECT_EQ(panel.objectName(), QStringLiteral("SaveOptionsHDRClass"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("SaveOptionsHDR"));
    EXPECT_EQ(panel.size(), QSize(143, 16));
    // The search covers all descendants, so the form has no control at any depth, and a user can
    // change nothing here.
    EXPECT_TRUE(panel.findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(options->lostFeatures.testFlag(lfAlpha));
    EXPECT_EQ(format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_float, kSize, {}, {})->panel,
              nullptr);
}

// ---------------------------------------------------------------- ownership

TEST(SaveOptionsPanelOwnership, OptionsDeleteAPanelNobodyAdopted)
{
    FileFormatJpeg format;
    SaveOptionsPtr options = format.CreateSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize, {}, {});
    // QPointer becomes null when its widget is destroyed, so the test can watch the deletion
    // without touching freed memory or keeping the panel alive.
    QPointer<QWidget> panel = options->panel;
    ASSERT_NE(panel, nullptr);
    // Having no parent is what leaves the deletion to the options.
    EXPECT_EQ(panel->parentWidget(), nullptr);
    EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("groupBox")), nullptr);
    // Lets go of the options; their destruction must take the unparented panel with it.
    options = SaveOptionsPtr();
    EXPECT_EQ(panel, nullptr);
}

// The counterpart of the test above: once a panel has a parent widget, the options must leave it
// alone, or a dialog would lose a child it is still showing.
TEST(SaveOptionsPanelOwnership, AdoptedPanelOutlivesItsOptions)
{
    // Declared outside the inner block, as is the QPointer, so both are still there when the
    // format and the options are destroyed at its end.
    QWidget dialog;
    QPointer<QWidget> panel;
    {
        FileFormatPNG format;
        SaveOptionsPtr options = format.CreateSaveOptions(DataStorage::csRGB, ChannelType_u8, kSize, {}, {});
        panel = options->panel;
        // Hands ownership to the dialog, which as a Qt parent deletes the panel when the test
        // ends.
        panel->setParent(&dialog);
    }
    EXPECT_NE(panel, nullptr);
}

} // namespace
