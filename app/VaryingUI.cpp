/*
 * Moves the nine variation values between a preset, an option set and the parameter rows of the
 * panel. A single index from 0 to 8 ties the three together: it selects the entry in the table of
 * codes, the field in varyingField and the widget in ui->row. Both toScreenFrom overloads collect
 * the values first and show them through showValues, which keeps valueChanged quiet meanwhile.
 */
#include "app/VaryingUI.h"

#include "app/VaryingUIForm.h"
#include "effect/FourCC.h"

using Nuvel::Effect::BasePreset;
using Nuvel::Effect::fourCC;
using Nuvel::Effect::VaryingOption;
using Nuvel::Panels::IntRow;

// The order must match varyingField and the form's rows. Entry 7, for example, limits its row to
// 2..25, passes 12 as the default when a preset is read, and belongs to deformDetail.
std::array<IntRow, 9> const VaryingUI::rows = {{
    {fourCC("kVSh"), 0, 180, 0},
    {fourCC("kVSs"), 0, 100, 0},
    {fourCC("kVSl"), 0, 100, 0},
    {fourCC("kVIh"), -180, 180, 0},
    {fourCC("kVIs"), -100, 100, 0},
    {fourCC("kVIl"), -100, 100, 0},
    {fourCC("kVDa"), 0, 100, 0},
    {fourCC("kVDd"), 2, 25, 12},
    {fourCC("kVDr"), 1, 9999, 1},
}};

namespace {
// Value number i (0..8) of a variation option set, in field order.
int& varyingField(VaryingOption& v, int i)
{
    // Returning a reference lets the same lookup serve for reading and writing; i is not checked.
    int* const fields[9] = {&v.strokeHue,       &v.strokeSaturation, &v.strokeLuminance,
                            &v.imageHue,        &v.imageSaturation,  &v.imageLuminance,
                            &v.deformAmount,    &v.deformDetail,     &v.deformRandom};
    return *fields[i];
}
} // namespace

VaryingUI::VaryingUI(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
    , ui(new Ui_VaryingUIClass)
{
    ui->setupUi(this);
    for (int i = 0; i < 9; ++i) {
        NuvelParam* row = ui->row(i);
        // The range is set before connecting, so an adjustment of the row's value by the new range
        // cannot reach the slot.
        row->setIntRange(rows[std::size_t(i)].minimum, rows[std::size_t(i)].maximum);
        connect(row, SIGNAL(valueChanged(int)), this, SLOT(optionValueChanged()));
    }
    Nuvel::Panels::connectLanguageChanged(this, SLOT(Retranslate()));
}

VaryingUI::~VaryingUI()
{
    delete ui;
}

void VaryingUI::fromPresetTo(BasePreset const& preset, VaryingOption& option)
{
    option = VaryingOption();
    for (int i = 0; i < 9; ++i)
        varyingField(option, i) = preset.get(rows[std::size_t(i)].code, rows[std::size_t(i)].presetDefault);
}

void VaryingUI::showValues(int const (&values)[9])
{
    // Without the flag, listeners could be told after the first row changed and read a mix of new
    // and old values.
    updating = true;
    for (int i = 0; i < 9; ++i)
        ui->row(i)->setIntValue(values[i]);
    updating = false;
}

void VaryingUI::toScreenFrom(BasePreset const& preset)
{
    int values[9];
    for (int i = 0; i < 9; ++i)
        values[i] = preset.get(rows[std::size_t(i)].code, rows[std::size_t(i)].presetDefault);
    showValues(values);
}

void VaryingUI::toScreenFrom(VaryingOption const& option)
{
    // varyingField needs a non-const option, hence the copy.
    VaryingOption copy = option;
    int values[9];
    for (int i = 0; i < 9; ++i)
        values[i] = varyingField(copy, i);
    showValues(values);
}

void VaryingUI::fromScreenTo(VaryingOption& option) const
{
    option = VaryingOption();
    for (int i = 0; i < 9; ++i)
        varyingField(option, i) = ui->row(i)->intValue();
}

void VaryingUI::fromScreenTo(BasePreset& preset) const
{
    // Sets only the nine codes of the table and, unlike the option overload, does not reset the
    // target first.
    for (int i = 0; i < 9; ++i)
        preset.set(rows[std::size_t(i)].code, ui->row(i)->intValue());
}

void VaryingUI::Retranslate()
{
    ui->retranslateUi(this);
}

void VaryingUI::optionValueChanged()
{
    if (!updating)
        emit valueChanged();
}
