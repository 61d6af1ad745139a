#pragma once
// The options panel of PSD and PSB saves: switches transparency, profile,
// EXIF/IPTC and layers, under a caption naming the colour space and depth.
// Every change goes straight into the options; a lost feature carries the
// warning icon and is announced through Attention().
//
// Created by FileSaveOptionsPSD with no parent; the options delete it unless
// a dialog has adopted it.

#include <QWidget>

#include <memory>

class Ui_SaveOptionsPSDClass;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsPSD;

class SaveOptionsPSD : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsPSD(FileSaveOptionsPSD* options);
    ~SaveOptionsPSD() override;

signals:
    // The options' lost-feature flags after a box changed.
    void Attention(int lost);

private slots:
    void on_chAlpha_clicked(bool checked);
    void on_chProfile_clicked(bool checked);
    void on_chExif_clicked(bool checked);
    void on_chLayers_clicked(bool checked);

private:
    FileSaveOptionsPSD* m_options; // not owned: the options own the panel
    std::unique_ptr<Ui_SaveOptionsPSDClass> m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
