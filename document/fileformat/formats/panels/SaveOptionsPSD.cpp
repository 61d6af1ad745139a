/*
 * Presents the PSD save options: four feature boxes for alpha, profile, EXIF and layers, and a
 * label with colour model and depth. The constructor reads the options once. After that the four
 * slots share one sequence: store the choice, update the lost bit and the icon, then emit
 * Attention with all the lost flags.
 */
#include "document/fileformat/formats/panels/SaveOptionsPSD.h"

#include "document/fileformat/formats/panels/PanelSupport.h"
#include "document/fileformat/formats/psd/PsdSaveOptions.h"

#include "ui_SaveOptionsPSD.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

SaveOptionsPSD::SaveOptionsPSD(FileSaveOptionsPSD* options)
    : QWidget(nullptr), m_options(options), m_ui(std::make_unique<Ui_SaveOptionsPSDClass>())
{
    m_ui->setupUi(this);
    // Has to precede the four set-up calls, since each takes its warning icon from lostFeatures.
    m_options->OptionsToLostFeatures();

    Panels::SetUpFeatureBox(m_ui->chAlpha, *m_options, bcAlpha, lfAlpha);
    Panels::SetUpFeatureBox(m_ui->chProfile, *m_options, bcProfile, lfProfile);
    Panels::SetUpFeatureBox(m_ui->chExif, *m_options, bcExif, lfExif);
    Panels::SetUpFeatureBox(m_ui->chLayers, *m_options, bcLayers, lfLayers);

    QString caption;
    switch (m_options->colorSpace) {
    case DataStorage::csGray:
        caption = QStringLiteral("Gray ");
        break;
    case DataStorage::csCMYK:
        caption = QStringLiteral("CMYK ");
        break;
    case DataStorage::csLab:
        caption = QStringLiteral("CIE Lab ");
        break;
    // Any other colour space is captioned as RGB.
    default:
        caption = QStringLiteral("RGB ");
        break;
    }
    caption += QString::number(m_options->bitDepth);
    // Tests the present bit, not the used one, so "(Alpha)" appears even if the alpha box starts
    // unchecked: grey data at 16 bits with alpha reads "Gray 16 (Alpha)".
    if (m_options->presentFeatures.testFlag(bcAlpha))
        caption += QStringLiteral(" (Alpha)");
    m_ui->label->setText(caption);
}

// Defaulted here because unique_ptr needs the complete form class to delete it, and the header
// only declares that class.
SaveOptionsPSD::~SaveOptionsPSD() = default;

void SaveOptionsPSD::on_chAlpha_clicked(bool checked)
{
    m_options->SetUsedAlpha(checked);
    Panels::UpdateLostFeature(m_ui->chAlpha, *m_options, lfAlpha, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsPSD::on_chProfile_clicked(bool checked)
{
    m_options->SetUsedProfile(checked);
    Panels::UpdateLostFeature(m_ui->chProfile, *m_options, lfProfile, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsPSD::on_chExif_clicked(bool checked)
{
    m_options->SetUsedExif(checked);
    Panels::UpdateLostFeature(m_ui->chExif, *m_options, lfExif, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsPSD::on_chLayers_clicked(bool checked)
{
    m_options->SetUsedLayers(checked);
    Panels::UpdateLostFeature(m_ui->chLayers, *m_options, lfLayers, checked);
    // The value holds the lost bits of all the features, not just the layers bit.
    emit Attention(int(m_options->lostFeatures));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
