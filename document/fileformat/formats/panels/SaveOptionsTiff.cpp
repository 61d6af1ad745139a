#include "document/fileformat/formats/panels/SaveOptionsTiff.h"

#include "document/fileformat/formats/panels/PanelSupport.h"
#include "document/fileformat/formats/tiff/TiffSaveOptions.h"

#include "ui_SaveOptionsTiff.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

SaveOptionsTiff::SaveOptionsTiff(FileSaveOptionsTiff* options)
    : QWidget(nullptr), m_options(options), m_ui(std::make_unique<Ui_SaveOptionsTiffClass>())
{
    Ui_SaveOptionsTiffClass& ui = *m_ui;
    ui.setupUi(this);
    ui.groupBox_7->hide();
    for (QRadioButton* b : {ui.radioButtonNone, ui.radioButtonLZW, ui.radioButtonPB, ui.radioButtonDeflate})
        connect(b, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompression);
    connect(ui.radioButtonJPEG, &QRadioButton::toggled, this, &SaveOptionsTiff::OnCompressionJpeg);
    connect(ui.radioButtonMM, &QRadioButton::toggled, this, &SaveOptionsTiff::OnEndianChanged);
    connect(ui.radioButtonII, &QRadioButton::toggled, this, &SaveOptionsTiff::OnEndianChanged);
    connect(ui.radioButtonContig, &QRadioButton::toggled, this, &SaveOptionsTiff::OnPlanarChanged);
    connect(ui.radioButtonPlanar, &QRadioButton::toggled, this, &SaveOptionsTiff::OnPlanarChanged);

    FileSaveOptionsTiff& o = *m_options;
    o.OptionsToLostFeatures();
    Panels::SetUpFeatureBox(ui.chAlpha, o, bcAlpha, lfAlpha);
    Panels::SetUpFeatureBox(ui.chProfile, o, bcProfile, lfProfile);
    Panels::SetUpFeatureBox(ui.chExif, o, bcExif, lfExif);
    ui.chLayers->hide();

    (o.format == 0x4D4D ? ui.radioButtonMM : ui.radioButtonII)->setChecked(true);
    (o.planar == 1 ? ui.radioButtonContig : ui.radioButtonPlanar)->setChecked(true);
    ui.radioButtonNone->setEnabled(o.compressionMask & 0x01);
    ui.radioButtonLZW->setEnabled(o.compressionMask & 0x02);
    ui.radioButtonPB->setEnabled(o.compressionMask & 0x04);
    ui.radioButtonDeflate->setEnabled(o.compressionMask & 0x08);
    ui.radioButtonJPEG->setEnabled(o.compressionMask & 0x10);
    ui.spinBoxQ->setValue(int(o.quality));
    ui.radioButtonW->setEnabled(o.wholeAllowed);
    ui.radioButtonS->setEnabled(o.stripsAllowed);

    // The stored compression, when the data allows it; else none.
    QRadioButton* chosen = nullptr;
    switch (o.compression) {
    case 1: chosen = ui.radioButtonNone; break;
    case 5: chosen = (o.compressionMask & 0x02) ? ui.radioButtonLZW : nullptr; break;
    case 8: chosen = (o.compressionMask & 0x08) ? ui.radioButtonDeflate : nullptr; break;
    case 32773: chosen = (o.compressionMask & 0x04) ? ui.radioButtonPB : nullptr; break;
    case 7: chosen = (o.compressionMask & 0x10) ? ui.radioButtonJPEG : nullptr; break;
    default: chosen = ui.radioButtonNone; break;
    }
    if (!chosen) {
        chosen = ui.radioButtonNone;
        o.compression = 1;
    }
    chosen->setChecked(true);
    if (chosen == ui.radioButtonJPEG) {
        o.planar = 1;
        ui.radioButtonContig->setChecked(true);
        ui.radioButtonPlanar->setEnabled(false);
        ui.spinBoxRPS->setSingleStep(16);
        o.minRowsPerStrip = 16;
        if (o.maxRowsPerStrip < 16)
            ui.radioButtonS->setEnabled(false);
        else
            o.rowsPerStrip = o.JpegRowsPerStrip();
    }

    const char* const context = "SaveOptionsTiffClass";
    QString text;
    switch (o.colorSpace) {
    case DataStorage::csGray: text = QCoreApplication::translate(context, "Gray "); break;
    case DataStorage::csCMYK: text = QCoreApplication::translate(context, "CMYK "); break;
    case DataStorage::csLab: text = QCoreApplication::translate(context, "CIE Lab "); break;
    default: text = QCoreApplication::translate(context, "RGB "); break;
    }
    text += QString::number(o.bitsPerSample);
    if (o.presentFeatures & bcAlpha)
        text += QCoreApplication::translate(context, " (Alpha)");
    ui.LabelCS->setText(text);
}

SaveOptionsTiff::~SaveOptionsTiff() = default;

void SaveOptionsTiff::on_chAlpha_clicked(bool checked)
{
    FileSaveOptionsTiff& o = *m_options;
    o.SetUsedAlpha(checked);
    Panels::UpdateLostFeature(m_ui->chAlpha, o, lfAlpha, checked);
    if (checked) {
        // Written transparency rules JPEG out.
        o.compressionMask = 0x0F;
        m_ui->radioButtonJPEG->setEnabled(false);
        if (o.compression == 7)
            m_ui->radioButtonDeflate->setChecked(true);
    } else if (o.bitsPerSample == 8) {
        o.compressionMask = 0x1F;
        m_ui->radioButtonJPEG->setEnabled(true);
    }
    emit Attention(int(o.lostFeatures));
}

void SaveOptionsTiff::on_chProfile_clicked(bool checked)
{
    m_options->SetUsedProfile(checked);
    Panels::UpdateLostFeature(m_ui->chProfile, *m_options, lfProfile, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsTiff::on_chExif_clicked(bool checked)
{
    m_options->SetUsedExif(checked);
    Panels::UpdateLostFeature(m_ui->chExif, *m_options, lfExif, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsTiff::on_chLayers_clicked(bool checked)
{
    m_options->SetUsedLayers(checked);
    Panels::UpdateLostFeature(m_ui->chLayers, *m_options, lfLayers, checked);
    emit Attention(int(m_options->lostFeatures));
}

void SaveOptionsTiff::on_spinBoxQ_valueChanged(int value)
{
    m_options->quality = value > 100 ? 100u : std::uint32_t(std::max(value, 0));
}

void SaveOptionsTiff::on_spinBoxRPS_valueChanged(int value)
{
    FileSaveOptionsTiff& o = *m_options;
    const std::uint32_t v = std::uint32_t(std::max(value, 0));
    o.rowsPerStrip = v < o.minRowsPerStrip ? o.minRowsPerStrip : std::min(v, o.maxRowsPerStrip);
}

void SaveOptionsTiff::on_spinBoxWd_valueChanged(int value)
{
    m_options->tileWidth = std::uint32_t(std::clamp(value, 16, 640));
}

void SaveOptionsTiff::on_spinBoxHg_valueChanged(int value)
{
    m_options->tileHeight = std::uint32_t(std::clamp(value, 16, 640));
}

void SaveOptionsTiff::OnCompression(bool on)
{
    if (!on)
        return;
    if (m_ui->radioButtonNone->isChecked())
        m_options->compression = 1;
    else if (m_ui->radioButtonLZW->isChecked())
        m_options->compression = 5;
    else if (m_ui->radioButtonPB->isChecked())
        m_options->compression = 32773;
    else if (m_ui->radioButtonDeflate->isChecked())
        m_options->compression = 8;
}

void SaveOptionsTiff::OnCompressionJpeg(bool on)
{
    FileSaveOptionsTiff& o = *m_options;
    Ui_SaveOptionsTiffClass& ui = *m_ui;
    if (on) {
        o.compression = 7;
        o.planar = 1;
        ui.radioButtonContig->setChecked(true);
        ui.radioButtonPlanar->setEnabled(false);
        o.minRowsPerStrip = 16;
        if (o.maxRowsPerStrip < 16) {
            ui.radioButtonS->setEnabled(false);
        } else {
            ui.radioButtonS->setEnabled(o.stripsAllowed);
            o.rowsPerStrip = o.JpegRowsPerStrip();
            ui.spinBoxRPS->setValue(int(o.rowsPerStrip));
        }
        ui.spinBoxRPS->setSingleStep(16);
        ui.spinBoxRPS->setMinimum(16);
    } else {
        ui.radioButtonPlanar->setEnabled(true);
        o.minRowsPerStrip = 1;
        ui.spinBoxRPS->setMinimum(1);
        ui.spinBoxRPS->setSingleStep(1);
        ui.radioButtonS->setEnabled(o.stripsAllowed);
    }
}

void SaveOptionsTiff::OnDivisionChanged(bool on)
{
    if (!on)
        return;
    int index = -1;
    if (m_ui->radioButtonW->isChecked())
        index = 0;
    else if (m_ui->radioButtonS->isChecked())
        index = 1;
    else if (m_ui->radioButtonT->isChecked())
        index = 2;
    if (index < 0)
        return;
    m_options->division = ImageDivision(index);
    m_ui->stackedWidget->setCurrentIndex(index);
}

void SaveOptionsTiff::OnEndianChanged(bool on)
{
    if (on)
        m_options->format = m_ui->radioButtonMM->isChecked() ? 0x4D4D : 0x4949;
}

void SaveOptionsTiff::OnPlanarChanged(bool on)
{
    if (on)
        m_options->planar = m_ui->radioButtonContig->isChecked() ? 1 : 2;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
