#pragma once
// The options panel of JPEG saves: shows the colour model that will be
// written, switches the profile and the EXIF/IPTC metadata and sets the
// quality. Every change goes straight into the options; a feature that will
// be lost carries the warning icon, and a change of the lost features is
// announced through Attention().
//
// Created by FileSaveOptionsJpeg with no parent; the options delete it
// unless a dialog has adopted it.

#include <QWidget>

#include <memory>

class Ui_SaveOptionsJpegClass;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsJpeg;

class SaveOptionsJpeg : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsJpeg(FileSaveOptionsJpeg* options);
    ~SaveOptionsJpeg() override;

signals:
    // The options' lost-feature flags after a feature box changed.
    void Attention(int lost);

private slots:
    void on_chProfile_clicked(bool checked);
    void on_chExif_clicked(bool checked);
    void on_spinBoxQ_valueChanged(int value);

private:
    FileSaveOptionsJpeg* m_options; // not owned: the options own the panel
    std::unique_ptr<Ui_SaveOptionsJpegClass> m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
