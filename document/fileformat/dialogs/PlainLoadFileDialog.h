#pragma once
// The program's open dialog: Qt's own (not the desktop's) file dialog with
// the image formats of a format manager as filters, for one file or several.
//
// exec() returns true when files were chosen; FileNames() then gives their
// absolute paths. The caller owns and deletes the dialog.

#include <QFileDialog>
#include <QStringList>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;

class PlainLoadFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `start`: a folder to show, or a file to show selected in its folder;
    // empty shows the user's documents folder. `single`: one file
    // ("Select file to open") or several ("Select one or more files to
    // open").
    PlainLoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& start, bool single);

    // The absolute paths of the chosen files, empty until accepted.
    QStringList FileNames() const;

    // "All images (*.png ...)", one filter per format, "All files (*)".
    static QStringList NameFilters(const FileFormatManager& manager);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
