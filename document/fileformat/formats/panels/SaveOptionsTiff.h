#pragma once
// The options panel of TIFF saves: compression (with the JPEG quality),
// byte order, pixel order and the features written (transparency, profile,
// EXIF/IPTC); shows the colour space and depth. Every change goes straight
// into the options; a feature that will be lost carries the warning icon,
// and a change of the lost features is announced through Attention().
// JPEG keeps the samples interleaved and the rows per strip a multiple of
// 16; it is offered only for 8-bit data whose transparency is not written.
//
// Created by FileSaveOptionsTiff with no parent; the options delete it
// unless a dialog has adopted it.

#include <QWidget>

#include <memory>

class Ui_SaveOptionsTiffClass;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsTiff;

class SaveOptionsTiff : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsTiff(FileSaveOptionsTiff* options);
    ~SaveOptionsTiff() override;

signals:
    // The options' lost-feature flags after a feature box changed.
    void Attention(int lost);

private slots:
    void on_chAlpha_clicked(bool checked);
    void on_chProfile_clicked(bool checked);
    void on_chExif_clicked(bool checked);
    void on_chLayers_clicked(bool checked);
    void on_spinBoxQ_valueChanged(int value);
    void on_spinBoxRPS_valueChanged(int value);
    void on_spinBoxWd_valueChanged(int value);
    void on_spinBoxHg_valueChanged(int value);
    void OnCompression(bool on);
    void OnCompressionJpeg(bool on);
    void OnDivisionChanged(bool on);
    void OnEndianChanged(bool on);
    void OnPlanarChanged(bool on);

private:
    FileSaveOptionsTiff* m_options; // not owned: the options own the panel
    std::unique_ptr<Ui_SaveOptionsTiffClass> m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
