#pragma once
// The options panel of Radiance HDR saves: the format has no options, so the
// panel is an empty widget that the save dialog shows like any other.
//
// Created by FileSaveOptionsHDR with no parent; the options delete it unless
// a dialog has adopted it.

#include <QWidget>

#include <memory>

class Ui_SaveOptionsHDRClass;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsHDR;

class SaveOptionsHDR : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsHDR(FileSaveOptionsHDR* options);
    ~SaveOptionsHDR() override;

signals:
    // Never emitted: nothing on the panel changes what is lost.
    void Attention(int lost);

private:
    FileSaveOptionsHDR* m_options; // not owned: the options own the panel
    std::unique_ptr<Ui_SaveOptionsHDRClass> m_ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
