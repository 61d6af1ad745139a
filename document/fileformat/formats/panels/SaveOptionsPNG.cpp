/*
 * Maps the PNG save options to widgets and back. The constructor loads the boxes, the compression
 * level and a label built by colorTypeText; the slots, connected by name in setupUi, write each
 * change straight to the options. Only the alpha and profile slots touch the lost features and
 * emit Attention.
 */
#include "document/fileformat/formats/panels/SaveOptionsPNG.h"

#include "document/fileformat/formats/panels/PanelSupport.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"

#include "ui_SaveOptionsPNG.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// "RGB 16 (Alpha)" and the like; empty for a colour type PNG has not.
QString colorTypeText(unsigned colorType, unsigned depth)
{
    // The translation context is the form's class name, so these texts are looked up beside the
    // form's own.
    const char* const context = "SaveOptionsPNGClass";
    const QString bits = QString::number(depth);
    // The number goes in through %1, so a translation can move it: type 4 at depth 8 gives "Gray 8
    // (Alpha)".
    switch (colorType) {
    case 0: return QCoreApplication::translate(context, "Gray %1").arg(bits);
    case 2: return QCoreApplication::translate(context, "RGB %1").arg(bits);
    case 3: return QCoreApplication::translate(context, "Palette %1").arg(bits);
    case 4: return QCoreApplication::translate(context, "Gray %1 (Alpha)").arg(bits);
    case 6: return QCoreApplication::translate(context, "RGB %1 (Alpha)").arg(bits);
    default: return QString();
    }
}

} // namespace

SaveOptionsPNG::SaveOptionsPNG(FileSaveOptionsPNG* options)
    : QWidget(nullptr), m_options(options), m_ui(std::make_unique<Ui_SaveOptionsPNGClass>())
{
    m_ui->setupUi(this);
    m_options->OptionsToLostFeatures();

    Panels::SetUpFeatureBox(m_ui->chAlpha, *m_options, bcAlpha, lfAlpha);
    Panels::SetUpFeatureBox(m_ui->chProfile, *m_options, bcProfile, lfProfile);
    // Setting the spin box runs its slot, which keeps the level as it is.
    m_ui->spinBoxCompr->setValue(int(m_options->compressionLevel));
    // The slots of these two boxes listen to clicked, which setChecked does not emit, so loading
    // them writes nothing back.
    m_ui->chInterlaced->setChecked(m_options->interlaced);
    m_ui->chResolution->setChecked(m_options->resolution);
    // For an unknown colour type the text is empty and the label keeps what the form gave it.
    const QString text = colorTypeText(m_options->colorType, m_options->bitDepth);
    if (!text.isEmpty())
        m_ui->label->setText(text);
}

SaveOptionsPNG::~SaveOptionsPNG() = default;

void SaveOptionsPNG::on_chAlpha_clicked(bool checked)
{
    m_options->SetUsedAlpha(checked);
    Panels::UpdateLostFeature(m_ui->chAlpha, *m_options, lfAlpha, checked);
    // Follows SetUsedAlpha, so the colour type is updated with the new alpha choice already
    // stored.
    m_options->UpdateColorType();
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsPNG::on_chProfile_clicked(bool checked)
{
    m_options->SetUsedProfile(checked);
    Panels::UpdateLostFeature(m_ui->chProfile, *m_options, lfProfile, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsPNG::on_chInterlaced_clicked(bool checked) { m_options->interlaced = checked; }

void SaveOptionsPNG::on_chResolution_clicked(bool checked) { m_options->resolution = checked; }

void SaveOptionsPNG::on_spinBoxCompr_valueChanged(int value)
{
    // Limits the level to 0 to 9, the range zlib takes, before the cast to unsigned, where a
    // negative number would wrap.
    m_options->compressionLevel = unsigned(std::clamp(value, 0, 9));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
