// The oil-stroke and stroke-variation panels: their forms, the round trip
// of every shipped preset through the widgets, the clamping table, the
// order a preset is written in, the change signal and the language switch.
#include "app/NuvelApplication.h"
#include "app/OilstrUI.h"
#include "app/OilstrUIForm.h"
#include "app/VaryingUI.h"
#include "app/VaryingUIForm.h"
#include "effect/FourCC.h"
#include "effect/XPresetReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QSignalSpy>
#include <QSpinBox>

using Nuvel::Effect::BasePreset;
using Nuvel::Effect::fourCC;
using Nuvel::Effect::OilstrOption;
using Nuvel::Effect::VaryingOption;

namespace {

// Takes presets and option sets through the two panels' widgets and checks what comes out again.
// shippedPresets supplies the data, OilPanels pairs the panels and moves values in with show and
// out with collect, and values flattens an option set into seventeen integers so that one
// comparison covers it whole. Indices 0 to 7 belong to the oil panel and 8 to 16 to the variation
// panel, and the tests lean on that split throughout. Panels are built afresh in each test; the
// interface language is the one thing changed outside them, through the application object.
QList<BasePreset> shippedPresets()
{
    QList<BasePreset> list;
    QFile file(QStringLiteral(":/Resources/presets.corvanta"));
    // A resource that does not open leaves the list empty, so a caller has to check the size
    // before looping over it.
    if (file.open(QIODevice::ReadOnly)) {
        Nuvel::Effect::XPresetReader reader;
        reader.readFile(&file, list);
    }
    return list;
}

// The code of four characters given at run time.
unsigned long codeOf(char const* s)
{
    // The first character lands in the highest byte: "kORg" gives 0x6B4F5267. The step through
    // unsigned char keeps a character above 0x7F from being sign-extended over the other bytes.
    // Exactly four characters are read, so the string must hold at least that many.
    return (static_cast<unsigned long>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<unsigned long>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<unsigned long>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<unsigned long>(static_cast<unsigned char>(s[3]));
}

// Both panels as the editor window holds them.
struct OilPanels
{
    OilstrUI oil;
    VaryingUI varying;

    // Both panels get the same preset, and each picks out the codes of its own rows.
    void show(BasePreset const& p)
    {
        oil.toScreenFrom(p);
        varying.toScreenFrom(p);
    }
    // The window's order: the oil panel resets the variation part first.
    OilstrOption collect() const
    {
        OilstrOption o;
        oil.fromScreenTo(o);
        // This has to come second: filled in before the oil panel is read, the variation values
        // would be overwritten with defaults.
        varying.fromScreenTo(o.varying);
        return o;
    }
};

std::vector<int> values(OilstrOption const& o)
{
    std::vector<int> v;
    // Eight oil rows and nine variation rows make 17; value(i) numbers them in one sequence.
    for (int i = 0; i < 17; ++i)
        v.push_back(o.value(i));
    return v;
}

// A user's edit of a row: the spin box takes a value and its editing ends.
void userSets(NuvelParam* row, int value)
{
    // Setting the value in code does not make a spin box emit editingFinished, which Qt sends on
    // Enter or on loss of focus, so the signal is raised by hand.
    row->spinBox()->setValue(value);
    emit row->spinBox()->editingFinished();
}

} // namespace

// Layout position, index in the panel's rows table and index in the option set must agree, because
// the other tests go from one to the other by number alone.
TEST(OilPanels, FormsHoldTheRowsInOptionOrderWithTheirRanges)
{
    OilPanels p;
    EXPECT_EQ(p.oil.objectName(), QStringLiteral("OilstrUIClass"));
    EXPECT_EQ(p.oil.minimumSize(), QSize(200, 0));
    EXPECT_EQ(p.varying.objectName(), QStringLiteral("VaryingUIClass"));
    struct Row
    {
        char const* name;
        char const* code;
        int min, max;
    };
    Row const oilRows[8] = {{"oilRegion", "kORg", 1, 10},         {"oilSaturation", "kOSa", 0, 70},
                            {"oilMaxLengthStroke", "kOLn", 1, 100}, {"oilThicknessStroke", "kOTh", 1, 20},
                            {"oilIntensityStroke", "kOIn", 0, 50},  {"oilCurvatureStroke", "kOCr", 0, 50},
                            {"oilRasmerMul", "kORm", 1, 10},        {"oilSelectCnt", "kOSc", 1, 50}};
    auto* layout = p.oil.form()->verticalLayout;
    // Fatal on purpose: the loop dereferences itemAt(i), which is null past the last item.
    ASSERT_EQ(layout->count(), 8);
    EXPECT_EQ(layout->spacing(), 2);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(oilRows[i].name);
        // The cast gives null for a widget of another class, and the assertion stops before the
        // row is used.
        auto* row = qobject_cast<NuvelParam*>(layout->itemAt(i)->widget());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->objectName(), QLatin1String(oilRows[i].name));
        EXPECT_EQ(row->spinBox()->minimum(), oilRows[i].min);
        EXPECT_EQ(row->spinBox()->maximum(), oilRows[i].max);
        EXPECT_EQ(OilstrUI::rows[std::size_t(i)].code, codeOf(oilRows[i].code));
        EXPECT_FALSE(row->statusTip().isEmpty());
    }
    // The stroke corrections start at 0 while the image corrections run to both sides of it.
    // Detail and random have minimums above 0, so zero is no valid value for them.
    Row const varRows[9] = {{"corrStrokeHue", "kVSh", 0, 180},   {"corrStrokeSat", "kVSs", 0, 100},
                            {"corrStrokeLum", "kVSl", 0, 100},   {"corrImageHue", "kVIh", -180, 180},
                            {"corrImageSat", "kVIs", -100, 100}, {"corrImageLum", "kVIl", -100, 100},
                            {"corrFormAmount", "kVDa", 0, 100},  {"corrFormDetail", "kVDd", 2, 25},
                            {"corrFormRandom", "kVDr", 1, 9999}};
    char const* const groups[3] = {"grpCorrectStroke", "grpCorrectImage", "grpCorrectImage_2"};
    auto* vlayout = p.varying.form()->verticalLayout;
    ASSERT_EQ(vlayout->count(), 3);
    for (int g = 0; g < 3; ++g) {
        auto* box = qobject_cast<QGroupBox*>(vlayout->itemAt(g)->widget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QLatin1String(groups[g]));
        EXPECT_TRUE(box->isFlat());
        ASSERT_EQ(box->layout()->count(), 3);
        for (int k = 0; k < 3; ++k) {
            // Group and position give the flat row number: group 1, position 2 is row 5,
            // corrImageLum.
            Row const& r = varRows[g * 3 + k];
            SCOPED_TRACE(r.name);
            auto* row = qobject_cast<NuvelParam*>(box->layout()->itemAt(k)->widget());
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->objectName(), QLatin1String(r.name));
            EXPECT_EQ(row->spinBox()->minimum(), r.min);
            EXPECT_EQ(row->spinBox()->maximum(), r.max);
            EXPECT_EQ(VaryingUI::rows[std::size_t(g * 3 + k)].code, codeOf(r.code));
        }
    }
}

// Every shipped preset shown in the panels and read back gives the option
// set the stage reads from that preset, and written back into a preset
// gives the preset's values.
TEST(OilPanels, EveryShippedPresetRoundTripsThroughThePanels)
{
    QList<BasePreset> const presets = shippedPresets();
    // Without this floor a resource that failed to load would pass, since the loop would have
    // nothing to check.
    ASSERT_GE(presets.size(), 40);
    // One pair of panels serves all presets, so a row that kept the previous preset's value when a
    // code is absent would show up as a difference.
    OilPanels p;
    for (BasePreset const& preset : presets) {
        SCOPED_TRACE(preset.name().toStdString());
        p.show(preset);
        OilstrOption const read = p.collect();
        // This also needs the shipped values to fit the spin boxes: a value the widget cuts down,
        // as 90 becomes 70 for kOSa, could not be read back.
        EXPECT_EQ(values(read), values(OilstrOption::fromPreset(preset)));

        BasePreset written;
        p.oil.fromScreenTo(written);
        p.varying.fromScreenTo(written);
        // Each row writes one entry, and neither panel writes the other's codes or the same code
        // twice.
        ASSERT_EQ(written.values().size(), 17);
        for (int i = 0; i < 17; ++i) {
            // Indices from 8 on move to the variation table, so i = 10 is its row 2. A code the
            // preset lacks is compared with the row's presetDefault, which is what the panel
            // showed for it.
            Nuvel::Panels::IntRow const& r = i < 8 ? OilstrUI::rows[std::size_t(i)] : VaryingUI::rows[std::size_t(i - 8)];
            EXPECT_EQ(written.get(r.code, -1), preset.get(r.code, r.presetDefault))
                << Nuvel::Effect::fourCCText(r.code).toStdString();
        }

        // And the option set shown again reads back the same.
        OilPanels q;
        // A fresh pair is used so that nothing still shown in p can hide a value that was not
        // loaded. This goes through the overloads that take options instead of a preset.
        q.oil.toScreenFrom(read);
        q.varying.toScreenFrom(read.varying);
        EXPECT_EQ(values(q.collect()), values(read));
    }
}

// A preset value: what the widget shows and what fromPresetTo gives.
struct ClampCase
{
    char const* code;
    char const* text; // nullptr: the code is absent
    int shown;
    int option;
};

// Two readings of one preset are compared: through the widget, which holds to the spin box range,
// and through fromPresetTo, which has limits of its own.
TEST(OilPanels, PresetValuesAreClampedAsTheTableSays)
{
    // For kOSa the two limits differ: "90" is shown as 70 but passes as 90, and "150" becomes 70
    // and 100. Only an absent code takes the default; text that is no number ends at the minimum,
    // so "abc" gives 1 for kOTh and not its default of 4.
    ClampCase const cases[] = {
        {"kOSa", nullptr, 15, 15}, {"kOSa", "90", 70, 90},    {"kOSa", "150", 70, 100}, {"kOSa", "-5", 0, 0},
        {"kOLn", "0", 1, 1},       {"kOTh", "abc", 1, 1},     {"kORg", "11", 10, 10},   {"kOSc", nullptr, 10, 10},
        {"kOCr", "33", 33, 33},    {"kORm", "-4", 1, 1},
    };
    for (ClampCase const& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "=" + (c.text ? c.text : "(absent)"));
        unsigned long const code = codeOf(c.code);
        int index = 0;
        // The search has no end check, so every code in the table above must be one of the oil
        // panel's rows.
        while (OilstrUI::rows[std::size_t(index)].code != code)
            ++index;
        BasePreset preset;
        // A null text leaves the code out of the preset altogether, which is a different case from
        // storing an empty value.
        if (c.text)
            preset.set(code, QString::fromLatin1(c.text));
        OilstrUI panel;
        panel.toScreenFrom(preset);
        EXPECT_EQ(panel.form()->row(index)->intValue(), c.shown);
        // Starting from zero() and not from the defaults shows that fromPresetTo itself writes the
        // defaults checked below.
        OilstrOption option = OilstrOption::zero();
        OilstrUI::fromPresetTo(preset, option);
        EXPECT_EQ(option.value(index), c.option);
        // The rest of the set is at its defaults.
        OilstrOption defaults;
        // The loop runs past the oil rows to 16, so the variation part must come out at its
        // defaults too.
        for (int i = 0; i < 17; ++i)
            if (i != index) {
                EXPECT_EQ(option.value(i), defaults.value(i)) << i;
            }
    }
}

TEST(OilPanels, VariationPresetValuesPassUnclampedOnlyWithoutTheWidgets)
{
    // The widgets cut "50000" to 9999 and raise "1" to 2 for kVDd, while fromPresetTo hands on
    // 50000 and 1 as they are. Code that takes this path has to expect values outside the panel's
    // ranges.
    ClampCase const cases[] = {
        {"kVDr", "50000", 9999, 50000}, {"kVIh", "-200", -180, -200}, {"kVDd", nullptr, 12, 12},
        {"kVDr", nullptr, 1, 1},        {"kVSs", "40", 40, 40},       {"kVDd", "1", 2, 1},
    };
    for (ClampCase const& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "=" + (c.text ? c.text : "(absent)"));
        unsigned long const code = codeOf(c.code);
        int index = 0;
        while (VaryingUI::rows[std::size_t(index)].code != code)
            ++index;
        BasePreset preset;
        if (c.text)
            preset.set(code, QString::fromLatin1(c.text));
        VaryingUI panel;
        panel.toScreenFrom(preset);
        EXPECT_EQ(panel.form()->row(index)->intValue(), c.shown);
        VaryingOption shown;
        panel.fromScreenTo(shown);
        // Access by number is on the full option set, so the variation part is put into one and
        // read at an offset of 8: kVDr is row 8 and so value(16).
        OilstrOption wrap;
        wrap.varying = shown;
        EXPECT_EQ(wrap.value(8 + index), c.shown);
        OilstrOption option;
        VaryingUI::fromPresetTo(preset, option.varying);
        EXPECT_EQ(option.value(8 + index), c.option);
    }
}

TEST(OilPanels, ReadingTheOilPanelResetsTheVariationPart)
{
    OilstrUI panel;
    BasePreset preset;
    // Only the region is set; the other seven oil values expected below are the defaults for
    // absent codes.
    preset.set(fourCC("kORg"), 7);
    panel.toScreenFrom(preset);
    OilstrOption o;
    // The four values differ from their defaults, so any that survived the read would be seen.
    o.varying.strokeHue = 90;
    o.varying.imageLuminance = -40;
    o.varying.deformDetail = 3;
    o.varying.deformRandom = 77;
    panel.fromScreenTo(o);
    // The reset restores defaults, not zeros: the last two numbers are 12 for detail and 1 for
    // random.
    EXPECT_EQ(values(o), (std::vector<int>{7, 15, 25, 4, 15, 16, 3, 10, 0, 0, 0, 0, 0, 0, 0, 12, 1}));
}

TEST(OilPanels, WritingAPresetReplacesInPlaceAndAppendsInRowOrder)
{
    OilPanels p;
    OilstrOption o;
    o.region = 5;
    o.saturation = 33;
    o.varying.deformRandom = 4321;
    p.oil.toScreenFrom(o);
    p.varying.toScreenFrom(o.varying);

    BasePreset empty;
    p.oil.fromScreenTo(empty);
    ASSERT_EQ(empty.values().size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(empty.values()[i].code, OilstrUI::rows[std::size_t(i)].code);
        // A preset keeps its values as text, so the number is compared in its decimal form.
        EXPECT_EQ(empty.values()[i].value, QString::number(o.value(i)));
    }

    // The one variation code sits between two codes that belong to neither panel, which makes a
    // move or a loss of any of the three visible.
    BasePreset held;
    held.set(fourCC("kFap"), true);
    held.set(fourCC("kVDr"), QStringLiteral("junk"));
    held.set(fourCC("kSap"), false);
    p.varying.fromScreenTo(held);
    // kVDr is overwritten where it stands and the other eight variation rows are added behind the
    // three entries.
    ASSERT_EQ(held.values().size(), 3 + 8);
    EXPECT_EQ(held.values()[1].code, fourCC("kVDr"));
    EXPECT_EQ(held.values()[1].value, QStringLiteral("4321"));
    EXPECT_EQ(held.values()[3].code, fourCC("kVSh"));
    // kVDr is the last row but already has its place at index 1, so the appended run ends with the
    // row before it, kVDd.
    EXPECT_EQ(held.values().last().code, fourCC("kVDd"));
}

TEST(OilPanels, OnlyUserEditsAnnounceAChange)
{
    OilPanels p;
    QSignalSpy oilSpy(&p.oil, SIGNAL(valueChanged()));
    QSignalSpy varSpy(&p.varying, SIGNAL(valueChanged()));
    BasePreset preset;
    preset.set(fourCC("kOLn"), 60);
    preset.set(fourCC("kVIs"), -30);
    // Both ways of loading, from a preset and from options, must stay silent; otherwise showing a
    // preset would look like an edit by the user.
    p.show(preset);
    OilstrOption o;
    o.thickness = 9;
    o.varying.deformAmount = 50;
    p.oil.toScreenFrom(o);
    p.varying.toScreenFrom(o.varying);
    EXPECT_EQ(oilSpy.count(), 0);
    EXPECT_EQ(varSpy.count(), 0);

    userSets(p.oil.form()->oilCurvatureStroke, 40);
    EXPECT_EQ(oilSpy.count(), 1);
    // The same value again is no change.
    userSets(p.oil.form()->oilCurvatureStroke, 40);
    EXPECT_EQ(oilSpy.count(), 1);
    // The new value has to differ from the 12 shown, since setting an equal one is not announced.
    userSets(p.varying.form()->corrFormDetail, 20);
    EXPECT_EQ(varSpy.count(), 1);
    // The edits join the values loaded before them: thickness 9 and amount 50 are still there
    // beside the edited 40 and 20.
    OilstrOption read = p.collect();
    EXPECT_EQ(read.curvature, 40);
    EXPECT_EQ(read.thickness, 9);
    EXPECT_EQ(read.varying.deformDetail, 20);
    EXPECT_EQ(read.varying.deformAmount, 50);
}

TEST(OilPanels, LanguageSwitchRelabelsWithoutChangingValues)
{
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The language is set before the panels are built, so the first label checks do not depend on
    // what an earlier test left chosen.
    app->switchLanguage(QStringLiteral("en"));
    OilPanels p;
    OilstrOption o;
    o.widthMultiplier = 7;
    o.varying.imageHue = -90;
    p.oil.toScreenFrom(o);
    p.varying.toScreenFrom(o.varying);
    // The spies start after the loading, so their counts cover the language switches alone.
    QSignalSpy oilSpy(&p.oil, SIGNAL(valueChanged()));
    QSignalSpy varSpy(&p.varying, SIGNAL(valueChanged()));

    // English: the shipped labels and rich-text hints.
    EXPECT_EQ(p.oil.form()->oilRasmerMul->getText(), QStringLiteral("Wide Background Strokes"));
    EXPECT_EQ(p.oil.form()->oilSelectCnt->getText(), QStringLiteral("Random Strokes"));
    EXPECT_EQ(p.oil.form()->oilRegion->getText(), QStringLiteral("Simplicity"));
    QString const tip = p.oil.form()->oilMaxLengthStroke->statusTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("#18115A"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("maximum length"))) << tip.toStdString();

    // The same panels stay open over the switch, so the labels have to change in place, on widgets
    // that keep their values.
    app->switchLanguage(QStringLiteral("de"));
    EXPECT_EQ(p.oil.form()->oilRegion->getText(), QStringLiteral("Vereinfachung"));
    EXPECT_EQ(p.varying.form()->corrStrokeSat->getText(), QStringLiteral("Sättigung"));
    app->switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(p.oil.form()->oilRegion->getText(), QStringLiteral("Simplicity"));

    EXPECT_EQ(oilSpy.count(), 0);
    EXPECT_EQ(varSpy.count(), 0);
    // Relabelling must not reset a spin box; the -90 and the 7 loaded above have to survive three
    // switches.
    EXPECT_EQ(values(p.collect()), values(o));
}
