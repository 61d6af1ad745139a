/*
 * Fills the BMP save panel from the options object and writes each click back into that same
 * object. The constructor sets the starting state; after that the slots, which setupUi connects by
 * their names, do the work. The alpha and profile slots also refresh the lost features and emit
 * Attention, while the compression and flip slots only change their own settings.
 */
#include "document/fileformat/formats/panels/SaveOptionsBMP.h"

#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/formats/panels/PanelSupport.h"

#include "ui_SaveOptionsBMP.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

SaveOptionsBMP::SaveOptionsBMP(FileSaveOptionsBMP* options)
    : QWidget(nullptr), m_options(options), m_ui(std::make_unique<Ui_SaveOptionsBMPClass>())
{
    m_ui->setupUi(this);
    m_options->OptionsToLostFeatures();

    Panels::SetUpFeatureBox(m_ui->chAlpha, *m_options, bcAlpha, lfAlpha);
    m_ui->chCompress->setEnabled(m_options->compressible);
    m_ui->chCompress->setChecked(m_options->compressible && m_options->compress);
    m_ui->chFlip->setEnabled(true);
    m_ui->chFlip->setChecked(m_options->flipped);
    // An RGB image's profile is written embedded; a grey image's is not
    // (the palette's entries are RGB colours): its colours are converted.
    Panels::SetUpFeatureBox(m_ui->chProfile, *m_options, bcProfile, lfProfile);
    // Must follow SetUpFeatureBox, which would enable the box again; its check mark and icon stay
    // as set there.
    if (m_options->compressible)
        m_ui->chProfile->setEnabled(false);

    const char* const context = "SaveOptionsBMPClass";
    m_ui->label->setText(m_options->presentFeatures.testFlag(bcAlpha)
                             ? QCoreApplication::translate(context, "RGB 8 (Alpha)")
                             : QCoreApplication::translate(context, "RGB 8"));
}

SaveOptionsBMP::~SaveOptionsBMP() = default;

void SaveOptionsBMP::on_chAlpha_clicked(bool checked)
{
    m_options->SetUsedAlpha(checked);
    // Colour images switch between 32 and 24 bits; grey images stay at 8
    // bits, the only depth the writer takes for them.
    if (m_options->bitsPerPixel == 24 || m_options->bitsPerPixel == 32)
        m_options->bitsPerPixel = checked ? 32 : 24;
    Panels::UpdateLostFeature(m_ui->chAlpha, *m_options, lfAlpha, checked);
    // Sent after UpdateLostFeature so that listeners get the new flags.
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsBMP::on_chProfile_clicked(bool checked)
{
    m_options->SetUsedProfile(checked);
    Panels::UpdateLostFeature(m_ui->chProfile, *m_options, lfProfile, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsBMP::on_chCompress_clicked(bool checked)
{
    m_options->compress = checked;
    // setChecked does not emit clicked, so the other box's slot will not run; its option has to be
    // cleared here along with the box. Unchecking leaves the other setting alone, so both may be
    // off.
    if (checked && m_ui->chFlip->isChecked()) {
        m_options->flipped = false;
        m_ui->chFlip->setChecked(false);
    }
}

void SaveOptionsBMP::on_chFlip_clicked(bool checked)
{
    m_options->flipped = checked;
    if (checked && m_ui->chCompress->isChecked()) {
        m_options->compress = false;
        m_ui->chCompress->setChecked(false);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
