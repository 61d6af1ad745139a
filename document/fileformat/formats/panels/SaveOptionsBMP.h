#pragma once
// The options panel of BMP saves: switches transparency (32 or 24 bits per
// pixel for colour images), RLE compression of 8-bit images and top-down row
// order; compression and top-down rows exclude each other. Every change goes
// straight into the options; lost transparency carries the warning icon and
// is announced through Attention(). BMP keeps no profile: that box stays
// disabled.
//
// Created by FileSaveOptionsBMP with no parent; the options delete it unless
// a dialog has adopted it.

#include <QWidget>

#include <memory>

class Ui_SaveOptionsBMPClass;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsBMP;

class SaveOptionsBMP : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsBMP(FileSaveOptionsBMP* options);
    ~SaveOptionsBMP() override;

signals:
    // The options' lost-feature flags after the transparency box changed.
    void Attention(int lost);

private slots:
    void on_chAlpha_clicked(bool checked);
    void on_chProfile_clicked(bool checked);
    void on_chCompress_clicked(bool checked);
    void on_chFlip_clicked(bool checked);

private:
    FileSaveOptionsBMP* m_options; // not owned: the options own the panel
    std::unique_ptr<Ui_SaveOptionsBMPClass> m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
