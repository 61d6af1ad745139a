/*
 * Moves eight integer options between a preset, an option object and the rows of a form. The index
 * 0 to 7 ties everything together: entry i of either table, row i of the form and value(i) of the
 * option mean the same setting, so their orders must change together. Values shown by the program
 * pass through showValues, which mutes the change signal; edits by the user come out as
 * valueChanged.
 */
#include "app/OilstrUI.h"

#include "app/OilstrUIForm.h"
#include "effect/FourCC.h"

#include <algorithm>

using Nuvel::Effect::BasePreset;
using Nuvel::Effect::fourCC;
using Nuvel::Effect::OilstrOption;
using Nuvel::Panels::IntRow;

// Each entry holds the code, minimum, maximum and preset default, and sets the range of its row on
// the form.
std::array<IntRow, 8> const OilstrUI::rows = {{
    {fourCC("kORg"), 1, 10, 3},
    {fourCC("kOSa"), 0, 70, 15},
    {fourCC("kOLn"), 1, 100, 25},
    {fourCC("kOTh"), 1, 20, 4},
    {fourCC("kOIn"), 0, 50, 15},
    {fourCC("kOCr"), 0, 50, 16},
    {fourCC("kORm"), 1, 10, 3},
    {fourCC("kOSc"), 1, 50, 10},
}};

// Differs from `rows` only in "kOSa", whose maximum is 100 instead of 70: a preset value of 85
// passes into the option unchanged, although its row on the form is given a range that ends at 70.
std::array<IntRow, 8> const OilstrUI::presetRanges = {{
    {fourCC("kORg"), 1, 10, 3},
    {fourCC("kOSa"), 0, 100, 15},
    {fourCC("kOLn"), 1, 100, 25},
    {fourCC("kOTh"), 1, 20, 4},
    {fourCC("kOIn"), 0, 50, 15},
    {fourCC("kOCr"), 0, 50, 16},
    {fourCC("kORm"), 1, 10, 3},
    {fourCC("kOSc"), 1, 50, 10},
}};

OilstrUI::OilstrUI(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
    , ui(new Ui_OilstrUIClass)
{
    ui->setupUi(this);
    for (int i = 0; i < 8; ++i) {
        NuvelParam* row = ui->row(i);
        // The range is set before the connection, so a change of value it may cause doesn't reach
        // optionValueChanged.
        row->setIntRange(rows[std::size_t(i)].minimum, rows[std::size_t(i)].maximum);
        connect(row, SIGNAL(valueChanged(int)), this, SLOT(optionValueChanged()));
    }
    Nuvel::Panels::connectLanguageChanged(this, SLOT(Retranslate()));
}

OilstrUI::~OilstrUI()
{
    delete ui;
}

void OilstrUI::fromPresetTo(BasePreset const& preset, OilstrOption& option)
{
    option = OilstrOption();
    for (int i = 0; i < 8; ++i) {
        IntRow const& r = presetRanges[std::size_t(i)];
        // Out-of-range preset values are pulled to the nearest limit: 40 for "kOTh" becomes 20.
        option.value(i) = std::clamp(preset.get(r.code, r.presetDefault), r.minimum, r.maximum);
    }
}

void OilstrUI::showValues(int const (&values)[8])
{
    // Filling the rows can make each of them signal a change; the flag stops optionValueChanged
    // from passing these on as edits by the user. It must be cleared after the last row, or later
    // edits would go unreported.
    updating = true;
    for (int i = 0; i < 8; ++i)
        ui->row(i)->setIntValue(values[i]);
    updating = false;
}

// Hands the preset's values on without the clamping done in fromPresetTo; the rows get them as
// they are.
void OilstrUI::toScreenFrom(BasePreset const& preset)
{
    int values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = preset.get(rows[std::size_t(i)].code, rows[std::size_t(i)].presetDefault);
    showValues(values);
}

void OilstrUI::toScreenFrom(OilstrOption const& option)
{
    int values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = option.value(i);
    showValues(values);
}

void OilstrUI::fromScreenTo(OilstrOption& option) const
{
    // Starts from a fresh option, so anything it held beyond the eight values is reset as well.
    option = OilstrOption();
    for (int i = 0; i < 8; ++i)
        option.value(i) = ui->row(i)->intValue();
}

void OilstrUI::fromScreenTo(BasePreset& preset) const
{
    // Sets only these eight codes and, unlike the overload for an option, does not reset the
    // preset first.
    for (int i = 0; i < 8; ++i)
        preset.set(rows[std::size_t(i)].code, ui->row(i)->intValue());
}

void OilstrUI::Retranslate()
{
    ui->retranslateUi(this);
}

void OilstrUI::optionValueChanged()
{
    if (!updating)
        emit valueChanged();
}
