// The save-options panels at the ends of every value they take: each
// control driven to its bound, one inside and one beyond (the slot also
// called with values the spin box would not give it), the JPEG strips'
// smallest height against the largest the image allows, and the caption of
// each colour space.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegSaveOptions.h"
#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"
#include "document/fileformat/formats/panels/SaveOptionsJpeg.h"
#include "document/fileformat/formats/panels/SaveOptionsNuvel.h"
#include "document/fileformat/formats/panels/SaveOptionsPNG.h"
#include "document/fileformat/formats/panels/SaveOptionsTiff.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/formats/png/PngSaveOptions.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdSaveOptions.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffSaveOptions.h"

#include <QLabel>
#include <QMetaObject>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

// Finds a widget by its Qt object name, at whatever depth in the panel. A missing one is recorded
// as a failure under its name and still comes back as null, which the callers dereference at once,
// so the name and the type must match the panel's form.
template <typename T> T* boundsChild(QWidget& panel, const char* name)
{
    T* w = panel.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Calls a panel's slot as the spin box's signal would, with any value.
void callSlot(QWidget& panel, const char* slot, int value)
{
    // The slot is looked up by its bare name, and the call gives false if no slot of that name
    // takes an int. A direct connection runs it before the next line, so the options can be
    // checked straight after. The spin box's own clamping is passed by, which lets -1 or 100000
    // reach the slot.
    EXPECT_TRUE(QMetaObject::invokeMethod(&panel, slot, Qt::DirectConnection, Q_ARG(int, value))) << slot;
}

// A TIFF panel together with what it points to. The order of the members matters: the options are
// built with the address of the format, the panel with that of the options, and destruction runs
// backwards, so the panel goes first and the format last.
struct TiffPanel {
    TiffPanel(int width, int height, std::uint16_t compression = 1)
        : options(new FileSaveOptionsTiff(&format, DataStorage::csRGB, DataStorage::ChannelType_u8,
                                          Detail::SizeT<int>(width, height), {}, {}, false))
    {
        // Set before the panel is built, so that a test asking for 7 gets a panel that opens on a
        // stored JPEG, with no button clicked.
        options->compression = compression;
        options->compressionMask = 0x1F;
        panel.reset(new SaveOptionsTiff(options.get()));
    }
    FileFormatTiff format;
    SmartPtr<FileSaveOptionsTiff> options;
    std::unique_ptr<SaveOptionsTiff> panel;
};

// Tile sides: 16 to 640 each, from the spin box and from the slot alone.
TEST(SaveOptionsBounds, TiffTileSidesHeldTo16And640)
{
    TiffPanel p(1000, 800);
    QSpinBox* width = boundsChild<QSpinBox>(*p.panel, "spinBoxWd");
    QSpinBox* height = boundsChild<QSpinBox>(*p.panel, "spinBoxHg");
    EXPECT_EQ(width->minimum(), 16);
    EXPECT_EQ(width->maximum(), 640);
    EXPECT_EQ(height->minimum(), 16);
    EXPECT_EQ(height->maximum(), 640);
    // Below, at and one inside each bound, then beyond the upper one: 15 gives 16, 17 stays 17,
    // 639 stays 639 and 641 gives 640.
    const struct {
        int value;
        std::uint32_t want;
    } cases[] = {{-1, 16}, {0, 16}, {15, 16}, {16, 16}, {17, 17}, {639, 639}, {640, 640}, {641, 640}, {100000, 640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // the two sides apart: each control writes its own side only
        p.options->tileWidth = p.options->tileHeight = 64;
        // The height must still be 64 after the width's slot, and the width must keep its new
        // value after the height's. A slot writing both sides would fail the first check for each
        // value here, as none of them leads to 64.
        callSlot(*p.panel, "on_spinBoxWd_valueChanged", c.value);
        EXPECT_EQ(p.options->tileWidth, c.want);
        EXPECT_EQ(p.options->tileHeight, 64u);
        callSlot(*p.panel, "on_spinBoxHg_valueChanged", c.value);
        EXPECT_EQ(p.options->tileHeight, c.want);
        EXPECT_EQ(p.options->tileWidth, c.want);

        // Now the same values through the spin boxes. The options are put back to 64 behind the
        // panel's back, so a box that did not signal would leave 64 and fail the check.
        p.options->tileWidth = p.options->tileHeight = 64;
        width->setValue(c.value == 17 ? 18 : 64); // away from the value, so that setting it signals
        height->setValue(c.value == 17 ? 18 : 64);
        // The box clamps before it signals: from 64, a value of 641 becomes 640 and the slot
        // receives 640. Had the box already stood at 640, setting 641 would change nothing and
        // send no signal.
        width->setValue(c.value);
        EXPECT_EQ(p.options->tileWidth, c.want);
        height->setValue(c.value);
        EXPECT_EQ(p.options->tileHeight, c.want);
    }
}

// Rows per strip between the smallest (1, or 16 for JPEG) and the largest
// the image allows (here 100: 8,388,608 / 83,886 pixels).
TEST(SaveOptionsBounds, TiffRowsPerStripHeldBetweenSmallestAndLargest)
{
    // A single row of 83,886 pixels: 100 such rows are 8,388,600 pixels, just under the limit, and
    // 101 would be 8,472,486.
    TiffPanel p(83886, 1);
    ASSERT_EQ(p.options->maxRowsPerStrip, 100u);
    // The same value can end differently by codec: 0 becomes 1 row for LZW but 16 for JPEG, and 15
    // is likewise raised to 16 for JPEG. The upper bound of 100 is the same for both.
    const struct {
        bool jpeg;
        int value;
        std::uint32_t want;
    } cases[] = {
        {false, -1, 1},  {false, 0, 1},    {false, 1, 1},    {false, 2, 2},    {false, 99, 99},
        {false, 100, 100}, {false, 101, 100}, {false, 200, 100}, {true, 0, 16},   {true, 15, 16},
        {true, 16, 16},  {true, 17, 17},   {true, 100, 100}, {true, 101, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.jpeg ? "JPEG " : "") << c.value);
        // The codec is chosen before the slot is called, because choosing it is what moves the
        // smallest row count, in the options and in the spin box alike.
        boundsChild<QRadioButton>(*p.panel, c.jpeg ? "radioButtonJPEG" : "radioButtonLZW")->setChecked(true);
        EXPECT_EQ(p.options->minRowsPerStrip, c.jpeg ? 16u : 1u);
        EXPECT_EQ(boundsChild<QSpinBox>(*p.panel, "spinBoxRPS")->minimum(), c.jpeg ? 16 : 1);
        callSlot(*p.panel, "on_spinBoxRPS_valueChanged", c.value);
        EXPECT_EQ(p.options->rowsPerStrip, c.want);
    }
    // the spin box's own range
    QSpinBox* rows = boundsChild<QSpinBox>(*p.panel, "spinBoxRPS");
    // The last case above left JPEG chosen, with a minimum of 16. Without going back to LZW, the 0
    // below would be clamped to 16 and not to 1.
    boundsChild<QRadioButton>(*p.panel, "radioButtonLZW")->setChecked(true);
    // The box reaches 200 although the image allows 100 rows, so values from 101 to 200 can come
    // from the control itself and the slot has to hold them to 100.
    EXPECT_EQ(rows->maximum(), 200);
    // A step to 50 first, so that the clamping of 0 to 1 is a change of value and the box signals
    // it to the options.
    rows->setValue(50);
    rows->setValue(0);
    EXPECT_EQ(rows->value(), 1);
    EXPECT_EQ(p.options->rowsPerStrip, 1u);
}

// JPEG strips need 16 rows: an image whose largest strip is 15 rows leaves
// the strips unchosen, one of 16 or 17 keeps them with 16 rows.
TEST(SaveOptionsBounds, TiffJpegStripsNeedSixteenAllowedRows)
{
    // Widths on both sides of the limit of 8,388,608 pixels: 559,240 x 15 is 8,388,600, so a 16th
    // row does not fit; 524,288 x 16 is the limit exactly and counts as allowed; 493,447 x 17 is
    // 8,388,599.
    const struct {
        int width;
        std::uint32_t maxRows;
        bool strips;
    } cases[] = {{559240, 15, false}, {524288, 16, true}, {493447, 17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // JPEG can be there when the panel opens or be chosen by a click later. Both ways must end
        // with the same options and the same enabled buttons.
        for (bool stored : {true, false}) {
            SCOPED_TRACE(stored ? "stored JPEG" : "JPEG chosen");
            TiffPanel p(c.width, 1, stored ? 7 : 1);
            ASSERT_EQ(p.options->maxRowsPerStrip, c.maxRows);
            if (!stored)
                boundsChild<QRadioButton>(*p.panel, "radioButtonJPEG")->setChecked(true);
            // JPEG itself stays chosen even where its strips are not possible; only the strips
            // button is disabled.
            EXPECT_EQ(p.options->compression, 7);
            EXPECT_EQ(boundsChild<QRadioButton>(*p.panel, "radioButtonS")->isEnabled(), c.strips);
            // 16 rows; without strips the spin box's new minimum of 16 is
            // held to the 15 the image allows
            EXPECT_EQ(p.options->rowsPerStrip, c.strips ? 16u : 15u);
            if (!stored && c.strips) {
                EXPECT_EQ(boundsChild<QSpinBox>(*p.panel, "spinBoxRPS")->value(), 16);
            }
        }
    }
}

// Qualities 0 to 100 and the PNG levels 0 to 9: slider, spin box and slot.
TEST(SaveOptionsBounds, QualityAndLevelAtTheirEnds)
{
    // One input against two scales: 10 is kept as a quality but held to 9 as a level, and 99
    // likewise gives 99 and 9. Negative values give 0 on both.
    const struct {
        int value;
        unsigned quality, level;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {8, 8, 8}, {9, 9, 9}, {10, 10, 9},
                 {99, 99, 9}, {100, 100, 9}, {101, 100, 9}, {1000, 100, 9}};

    TiffPanel tiff(100, 100);
    FileFormatJpeg jpegFormat;
    // The smart pointer keeps the options alive, and the plain pointer below only borrows them.
    // Format, options and panel are declared in this order so that each outlives what is built on
    // it.
    SaveOptionsPtr jpegNative =
        jpegFormat.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8, Detail::SizeT<int>(4, 4), {}, {});
    auto* jpeg = static_cast<FileSaveOptionsJpeg*>(jpegNative.get());
    SaveOptionsJpeg jpegPanel(jpeg);
    FileFormatPNG pngFormat;
    SaveOptionsPtr pngNative =
        pngFormat.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8, Detail::SizeT<int>(4, 4), {}, {});
    auto* png = static_cast<FileSaveOptionsPNG*>(pngNative.get());
    SaveOptionsPNG pngPanel(png);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The quality slots are called directly, so they have to do the clamping themselves. The
        // PNG level below is driven through its two controls only.
        callSlot(*tiff.panel, "on_spinBoxQ_valueChanged", c.value);
        EXPECT_EQ(tiff.options->quality, c.quality);
        callSlot(jpegPanel, "on_spinBoxQ_valueChanged", c.value);
        EXPECT_EQ(jpeg->quality, c.quality);

        // Both panels name their quality controls alike, so one loop serves them. Spin box and
        // slider must follow each other, whichever of the two is moved.
        for (QWidget* panel : {static_cast<QWidget*>(tiff.panel.get()), static_cast<QWidget*>(&jpegPanel)}) {
            QSpinBox* spin = boundsChild<QSpinBox>(*panel, "spinBoxQ");
            QSlider* slider = boundsChild<QSlider>(*panel, "SliderQ");
            // 50 is not among the cases, so the next call is a real change even for a value that
            // the previous round left in the box.
            spin->setValue(50);
            spin->setValue(c.value);
            EXPECT_EQ(spin->value(), int(c.quality));
            EXPECT_EQ(slider->value(), int(c.quality));
            slider->setValue(50);
            slider->setValue(c.value);
            EXPECT_EQ(spin->value(), int(c.quality));
        }
        // The slider was moved last in each panel, by way of 50, so these two checks show that its
        // movement reaches the options and not just the spin box.
        EXPECT_EQ(tiff.options->quality, c.quality);
        EXPECT_EQ(jpeg->quality, c.quality);

        QSpinBox* level = boundsChild<QSpinBox>(pngPanel, "spinBoxCompr");
        QSlider* levelSlider = boundsChild<QSlider>(pngPanel, "SliderCompr");
        // 5 is no case's level, so a control that failed to pass its value on would leave 5 in the
        // options and be noticed, here and again for the slider.
        level->setValue(5);
        level->setValue(c.value);
        EXPECT_EQ(level->value(), int(c.level));
        EXPECT_EQ(levelSlider->value(), int(c.level));
        EXPECT_EQ(png->compressionLevel, c.level);
        levelSlider->setValue(5);
        levelSlider->setValue(c.value);
        EXPECT_EQ(png->compressionLevel, c.level);
    }
}

// The layered format's caption names each colour space, its depth and the
// transparency.
TEST(SaveOptionsBounds, NuvelCaptionOfEachColourSpace)
{
    FileFormatNuvel format;
    // The number in the caption follows the channel type and not the colour space: RGB appears as
    // 16 and, with float channels, as 32.
    const struct {
        ColorSpace cs;
        ChannelType type;
        bool alpha;
        const char* text;
    } cases[] = {
        {DataStorage::csGray, DataStorage::ChannelType_u8, false, "Gray 8"},
        {DataStorage::csRGB, DataStorage::ChannelType_u16, true, "RGB 16 (Alpha)"},
        {DataStorage::csCMYK, DataStorage::ChannelType_u8, true, "CMYK 8 (Alpha)"},
        {DataStorage::csLab, DataStorage::ChannelType_u16, false, "CIE Lab 16"},
        {DataStorage::csRGB, DataStorage::ChannelType_float, false, "RGB 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Transparency reaches the options as a feature flag beside the colour space and the
        // depth; an empty set of flags must give a caption without the suffix.
        FileSaveOptionsNuvel options(&format, c.cs, c.type, c.alpha ? BaseCapsFlags(bcAlpha) : BaseCapsFlags(),
                                     LostFeaturesFlags(), false);
        SaveOptionsNuvel panel(&options);
        EXPECT_EQ(boundsChild<QLabel>(panel, "label")->text().toStdString(), c.text);
    }
}

// The JPEG quality a save starts from, as stored by an earlier save (or
// written into the settings by hand): 0 to 100 kept, anything above 100
// taken as 100, at the bound and beside it; without a store, the default.
TEST(SaveOptionsBounds, StoredJpegQualityHeldTo100)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file in the temporary directory keeps the user's own settings out of the test. The
    // directory is declared first because the settings may still write their file when they are
    // destroyed.
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    FileFormatJpeg format;
    // The strings stand for values read as text, which must be converted before they are held to
    // 100. An invalid variant means that no key is written, and the default of 90 is expected.
    const struct {
        QVariant stored;
        unsigned want;
    } cases[] = {{0, 0}, {1, 1}, {50, 50}, {99, 99}, {100, 100}, {101, 100}, {255, 100}, {100000, 100},
                 {QStringLiteral("100"), 100}, {QStringLiteral("101"), 100}, {QVariant(), 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Without this, the last case would still find the "101" of the case before it and give
        // 100 in place of the default 90.
        settings.clear();
        if (c.stored.isValid())
            settings.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), c.stored);
        // New options in each round, so a quality loaded earlier cannot pass for the one expected
        // now.
        SaveOptionsPtr o = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                          Detail::SizeT<int>(4, 4), {}, {});
        auto* jo = dynamic_cast<FileSaveOptionsJpeg*>(o.get());
        ASSERT_TRUE(jo);
        jo->LoadOptions(&settings);
        EXPECT_EQ(jo->quality, c.want);
    }
    SaveOptionsPtr o = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                      Detail::SizeT<int>(4, 4), {}, {});
    auto* jo = dynamic_cast<FileSaveOptionsJpeg*>(o.get());
    ASSERT_TRUE(jo);
    // 7 differs from the default of 90, so a load that reset the quality when given no settings
    // would show.
    jo->quality = 7;
    jo->LoadOptions(nullptr);
    EXPECT_EQ(jo->quality, 7u) << "no store: the quality is left";
}

// Each flag a save stores is stored under its own key and read back as
// itself, in every format whose options keep flags: each one alone on and
// each one alone off, so that no key holds another flag's value (the PSD
// save stores its layers flag, the TIFF one stores it for the dialogs of
// the other formats and starts without it).
TEST(SaveOptionsBounds, EachStoredFlagIsItsOwnInEveryFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("flags.ini")), QSettings::IniFormat);
    using Options = FileSaveOptionsBase;
    // One stored flag: the key it is saved under, and how to set and read it in the options
    // whatever form it has there, a feature bit or a plain member.
    struct Flag {
        const char* key;
        std::function<void(Options&, bool)> set;
        std::function<bool(const Options&)> get; // null: stored, not read back
    };
    // Makes the setter and getter of one feature bit. The setter changes that bit alone and leaves
    // the others. The bit is captured by value, since the functions are used long after this call
    // has returned.
    auto feature = [](eBaseCaps f) {
        return std::make_pair(std::function<void(Options&, bool)>([f](Options& o, bool on) {
                                  o.usedFeatures = on ? (o.usedFeatures | f) : (o.usedFeatures & ~BaseCapsFlags(f));
                              }),
                              std::function<bool(const Options&)>([f](const Options& o) { return bool(o.usedFeatures & f); }));
    };
    // A format with its save and load behind functions on the base options, so that one loop can
    // drive formats whose options are different classes. The casts inside are to references and
    // throw if a format made options of another class.
    struct Format {
        const char* name;
        // Owned here so that the format outlives the options the loop below makes from it.
        std::unique_ptr<FileFormatBase> format;
        std::function<void(Options&, QSettings&)> save;
        std::function<void(Options&, QSettings*)> load;
        std::vector<Flag> flags;
    };
    std::vector<Format> formats;
    {
        const auto profile = feature(bcProfile), exif = feature(bcExif);
        formats.push_back({"JPEG", std::make_unique<FileFormatJpeg>(),
                           [](Options& o, QSettings& s) { dynamic_cast<FileSaveOptionsJpeg&>(o).SaveOptions(s); },
                           [](Options& o, QSettings* s) { dynamic_cast<FileSaveOptionsJpeg&>(o).LoadOptions(s); },
                           {{"FileOptions/Jpeg/UsedProfile", profile.first, profile.second},
                            {"FileOptions/Jpeg/UsedExif", exif.first, exif.second}}});
    }
    {
        const auto alpha = feature(bcAlpha), profile = feature(bcProfile);
        // Interlacing and resolution are members of the PNG options and not feature bits, so they
        // need accessors of their own. Their getters cast const away only to reuse this helper,
        // and just read.
        auto png = [](Options& o) -> FileSaveOptionsPNG& { return dynamic_cast<FileSaveOptionsPNG&>(o); };
        formats.push_back({"PNG", std::make_unique<FileFormatPNG>(),
                           [png](Options& o, QSettings& s) { png(o).SaveOptions(s); },
                           [png](Options& o, QSettings* s) { png(o).LoadOptions(s); },
                           {{"FileOptions/PNG/UsedAlpha", alpha.first, alpha.second},
                            {"FileOptions/PNG/UsedProfile", profile.first, profile.second},
                            {"FileOptions/PNG/Interlaced", [png](Options& o, bool on) { png(o).interlaced = on; },
                             [png](const Options& o) { return png(const_cast<Options&>(o)).interlaced; }},
                            {"FileOptions/PNG/Resolution", [png](Options& o, bool on) { png(o).resolution = on; },
                             [png](const Options& o) { return png(const_cast<Options&>(o)).resolution; }}}});
    }
    {
        const auto alpha = feature(bcAlpha), profile = feature(bcProfile), exif = feature(bcExif),
                   layers = feature(bcLayers);
        formats.push_back({"PSD", std::make_unique<FileFormatPSD>(),
                           [](Options& o, QSettings& s) { dynamic_cast<FileSaveOptionsPSD&>(o).SaveOptions(s); },
                           [](Options& o, QSettings* s) { dynamic_cast<FileSaveOptionsPSD&>(o).LoadOptions(s); },
                           {{"FileOptions/PSD/UsedAlpha", alpha.first, alpha.second},
                            {"FileOptions/PSD/UsedProfile", profile.first, profile.second},
                            {"FileOptions/PSD/UsedExif", exif.first, exif.second},
                            {"FileOptions/PSD/UsedLayers", layers.first, layers.second}}});
        // The layers flag has a setter but a null getter: the loop still checks its stored key and
        // skips the reading back.
        formats.push_back({"TIFF", std::make_unique<FileFormatTiff>(),
                           [](Options& o, QSettings& s) { dynamic_cast<FileSaveOptionsTiff&>(o).SaveOptions(s); },
                           [](Options& o, QSettings* s) { dynamic_cast<FileSaveOptionsTiff&>(o).LoadOptions(s); },
                           {{"FileOptions/Tiff/UsedAlpha", alpha.first, alpha.second},
                            {"FileOptions/Tiff/UsedProfile", profile.first, profile.second},
                            {"FileOptions/Tiff/UsedExif", exif.first, exif.second},
                            {"FileOptions/Tiff/UsedLayers", layers.first, nullptr}}});
    }
    // Passed both for the options that are saved and for those that are loaded, so the two start
    // alike and a difference can only come from the setters or the store.
    const BaseCapsFlags present(bcAlpha | bcProfile | bcExif | bcLayers);
    for (const Format& f : formats)
        for (std::size_t alone = 0; alone < f.flags.size(); ++alone)
            for (const bool on : {true, false}) {
                SCOPED_TRACE(std::string(f.name) + ", " + f.flags[alone].key + (on ? " alone on" : " alone off"));
                // A key that was not written reads as false. Clearing the store keeps a value of
                // the last round from hiding this, and the missing key then fails in the rounds
                // that expect true.
                settings.clear();
                SaveOptionsPtr first = f.format->CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                         Detail::SizeT<int>(40, 30), present, {});
                ASSERT_TRUE(first);
                // The comparison covers both kinds of round. For the second of the four PSD flags,
                // "alone on" sets off, on, off, off, and "alone off" sets on, off, on, on. The
                // same expression gives the expected values below.
                for (std::size_t i = 0; i < f.flags.size(); ++i)
                    f.flags[i].set(*first, (i == alone) == on);
                f.save(*first, settings);
                // The keys are checked in the store itself before loading, because a save and a
                // load that mixed up two keys in the same way would still read back correctly.
                for (std::size_t i = 0; i < f.flags.size(); ++i)
                    EXPECT_EQ(settings.value(QLatin1String(f.flags[i].key)).toBool(), (i == alone) == on)
                        << f.flags[i].key;
                // Separate options, so the values read back must have come through the settings
                // and not from the object that was saved.
                SaveOptionsPtr second = f.format->CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                          Detail::SizeT<int>(40, 30), present, {});
                ASSERT_TRUE(second);
                f.load(*second, &settings);
                // Calling an empty function would throw, hence the test for a getter first.
                for (std::size_t i = 0; i < f.flags.size(); ++i)
                    if (f.flags[i].get) {
                        EXPECT_EQ(f.flags[i].get(*second), (i == alone) == on) << f.flags[i].key << " read back";
                    }
            }
}

} // namespace
