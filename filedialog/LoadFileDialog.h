#pragma once
// The open dialog of the image file framework: one file or several, with
// the image types the format manager reads as filters ("Image types" with
// every pattern first when there are two formats or more, one filter per
// format, "All files (*)" last), in the program's own dialog or the
// system's (FileDialogs.h). Made with new, run once with exec(), deleted by
// the caller.

#include <QObject>
#include <QStringList>

class QWidget;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;
class NuvelFileDialog;

class LoadFileDialog : public QObject {
    Q_OBJECT
public:
    // `path`: a file or folder to start at (the own dialog shows its folder
    // with its name selected); empty, or in a folder that does not exist:
    // the documents folder with nothing selected.
    LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& path, bool singleFile);

    // Runs the dialog modally: true when files were chosen, their absolute
    // paths in `paths`.
    bool exec();

    // The name filters of the manager's formats, in the manager's order.
    static QStringList NameFilters(const FileFormatManager& manager);

    QStringList paths;

    // Where the dialog starts: the folder (for the system dialog, the start
    // path itself), the name selected in the own dialog, the filters as the
    // system dialog takes them, and whether it is the system's.
    const QString& Directory() const { return directory; }
    const QString& FileName() const { return fileName; }
    const QString& FilterText() const { return filterText; }
    bool UsesSystemDialog() const { return useSystemDialog; }

private slots:
    void OnFinished(int result);

private:
    NuvelFileDialog* dialog = nullptr;
    bool useSystemDialog = false;
    QWidget* parentWidget = nullptr;
    const FileFormatManager* manager = nullptr;
    QString directory;
    bool singleFile = true;
    QString fileName;
    QString filterText;
    QStringList nameFilters;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
