/*
 * Shows the JPEG save options and stores the user's changes in the same options object. The
 * constructor fills the boxes, the colour label and the quality box; the slots, connected by name
 * in setupUi, then take over. Profile and EXIF clicks update the options first, then the icon, and
 * last emit Attention; a quality change emits nothing.
 */
#include "document/fileformat/formats/panels/SaveOptionsJpeg.h"

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/panels/PanelSupport.h"

#include "ui_SaveOptionsJpeg.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

SaveOptionsJpeg::SaveOptionsJpeg(FileSaveOptionsJpeg* options)
    : QWidget(nullptr), m_options(options), m_ui(std::make_unique<Ui_SaveOptionsJpegClass>())
{
    m_ui->setupUi(this);
    // Comes before the boxes are set up, because their icons are read from lostFeatures.
    m_options->OptionsToLostFeatures();

    Panels::SetUpFeatureBox(m_ui->chProfile, *m_options, bcProfile, lfProfile);
    Panels::SetUpFeatureBox(m_ui->chExif, *m_options, bcExif, lfExif);

    const char* const context = "SaveOptionsJpegClass";
    const bool alpha = m_options->presentFeatures.testFlag(bcAlpha);
    QString text;
    // Only 1 and 4 have their own text and every other value reads as RGB: 4 with alpha present
    // gives "CMYK 8 (Alpha)".
    switch (m_options->jpegColorSpace) {
    case 1:
        text = alpha ? QCoreApplication::translate(context, "Gray 8 (Alpha)")
                     : QCoreApplication::translate(context, "Gray 8");
        break;
    case 4:
        text = alpha ? QCoreApplication::translate(context, "CMYK 8 (Alpha)")
                     : QCoreApplication::translate(context, "CMYK 8");
        break;
    default:
        text = alpha ? QCoreApplication::translate(context, "RGB 8 (Alpha)")
                     : QCoreApplication::translate(context, "RGB 8");
        break;
    }
    m_ui->lbColorSpace->setText(text);
    // The slider follows the spin box; the spin box's slot keeps the quality.
    m_ui->spinBoxQ->setValue(int(std::min(100u, m_options->quality)));
}

SaveOptionsJpeg::~SaveOptionsJpeg() = default;

void SaveOptionsJpeg::on_chProfile_clicked(bool checked)
{
    m_options->SetUsedProfile(checked);
    Panels::UpdateLostFeature(m_ui->chProfile, *m_options, lfProfile, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsJpeg::on_chExif_clicked(bool checked)
{
    m_options->SetUsedExif(checked);
    Panels::UpdateLostFeature(m_ui->chExif, *m_options, lfExif, checked);
    emit Attention(int(m_options->lostFeatures));
}

// Also runs during construction if setValue there changes the number in the box.
void SaveOptionsJpeg::on_spinBoxQ_valueChanged(int value)
{
    // Clamping while the value is still signed matters: -1 becomes 0 instead of wrapping to a huge
    // unsigned quality.
    m_options->quality = unsigned(std::clamp(value, 0, 100));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
