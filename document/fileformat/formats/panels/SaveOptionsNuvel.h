#pragma once
// The options panel of layered document saves: shows the colour model and
// depth being saved and switches the profile and the EXIF/IPTC metadata.
// A feature that will be lost carries the warning icon, and a change of the
// lost features is announced through Attention().
//
// Created by FileSaveOptionsNuvel with no parent; the options keep a
// guarded pointer to it.

#include <QWidget>

#include <memory>

class Ui_SaveOptionsNuvelClass;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsNuvel;

class SaveOptionsNuvel : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsNuvel(FileSaveOptionsNuvel* options);
    ~SaveOptionsNuvel() override;

signals:
    // The options' lost-feature flags after a feature box changed.
    void Attention(int lost);

private slots:
    void on_chProfile_clicked(bool checked);
    void on_chExif_clicked(bool checked);

private:
    FileSaveOptionsNuvel* m_options; // not owned
    std::unique_ptr<Ui_SaveOptionsNuvelClass> m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
