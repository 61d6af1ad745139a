#pragma once
// The options panel of PNG saves: shows the colour type and depth that will
// be written, switches transparency, profile, interlacing and resolution and
// sets the compression level. Every change goes straight into the options;
// a feature that will be lost carries the warning icon, and a change of the
// lost features is announced through Attention().
//
// Created by FileSaveOptionsPNG with no parent; the options delete it unless
// a dialog has adopted it.

#include <QWidget>

#include <memory>

class Ui_SaveOptionsPNGClass;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsPNG;

class SaveOptionsPNG : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsPNG(FileSaveOptionsPNG* options);
    ~SaveOptionsPNG() override;

signals:
    // The options' lost-feature flags after a feature box changed.
    void Attention(int lost);

private slots:
    void on_chAlpha_clicked(bool checked);
    void on_chProfile_clicked(bool checked);
    void on_chInterlaced_clicked(bool checked);
    void on_chResolution_clicked(bool checked);
    void on_spinBoxCompr_valueChanged(int value);

private:
    FileSaveOptionsPNG* m_options; // not owned: the options own the panel
    std::unique_ptr<Ui_SaveOptionsPNGClass> m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
