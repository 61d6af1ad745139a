/*
 * Shows the colour model and depth of a layered save and lets the user drop the profile or the
 * EXIF data. The constructor reads the options once to set the boxes and the label; each slot then
 * changes the options, refreshes the lost bit and icon, and emits Attention with the result.
 */
#include "document/fileformat/formats/panels/SaveOptionsNuvel.h"

#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"
#include "document/fileformat/formats/panels/PanelSupport.h"

#include "ui_SaveOptionsNuvel.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

SaveOptionsNuvel::SaveOptionsNuvel(FileSaveOptionsNuvel* options)
    : QWidget(nullptr), m_options(options), m_ui(std::make_unique<Ui_SaveOptionsNuvelClass>())
{
    m_ui->setupUi(this);
    m_options->OptionsToLostFeatures();
    Panels::SetUpFeatureBox(m_ui->chProfile, *m_options, bcProfile, lfProfile);
    Panels::SetUpFeatureBox(m_ui->chExif, *m_options, bcExif, lfExif);
    QString text;
    // The numbering differs from the JPEG panel's, where 4 is CMYK. Here 3 at 16 bits with alpha
    // present gives "CMYK 16 (Alpha)", and unlisted values read as RGB.
    switch (int(m_options->colorSpace)) {
    case 1: text = QStringLiteral("Gray "); break;
    case 3: text = QStringLiteral("CMYK "); break;
    case 4: text = QStringLiteral("CIE Lab "); break;
    default: text = QStringLiteral("RGB "); break;
    }
    text += QString::number(m_options->bitsPerSample);
    if (m_options->presentFeatures & bcAlpha)
        text += QStringLiteral(" (Alpha)");
    m_ui->label->setText(text);
}

SaveOptionsNuvel::~SaveOptionsNuvel() = default;

void SaveOptionsNuvel::on_chProfile_clicked(bool checked)
{
    m_options->SetUsedProfile(checked);
    Panels::UpdateLostFeature(m_ui->chProfile, *m_options, lfProfile, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsNuvel::on_chExif_clicked(bool checked)
{
    m_options->SetUsedExif(checked);
    Panels::UpdateLostFeature(m_ui->chExif, *m_options, lfExif, checked);
    emit Attention(int(m_options->lostFeatures));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
