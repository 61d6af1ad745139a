#include "document/fileformat/dialogs/PlainLoadFileDialog.h"

#include "document/fileformat/FileFormatManager.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Nuvel {
namespace Document {
namespace FileFormat {

QStringList PlainLoadFileDialog::NameFilters(const FileFormatManager& manager)
{
    QStringList filters;
    const QStringList patterns = manager.SupportedExtensions(FileFormatManager::actionLoad);
    if (!patterns.isEmpty())
        filters << tr("All images (%1)").arg(patterns.join(QLatin1Char(' ')));
    for (const FileFormatBase* format : manager.Formats()) {
        const QString filter = QString::fromLatin1(format->SupportedExtensions());
        if (filter.contains(QLatin1Char('(')))
            filters << filter;
    }
    filters << tr("All files (*)");
    return filters;
}

PlainLoadFileDialog::PlainLoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& start, bool single)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(single ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setWindowTitle(single ? tr("Select file to open") : tr("Select one or more files to open"));
    if (manager)
        setNameFilters(NameFilters(*manager));

    const QFileInfo info(start);
    if (start.isEmpty()) {
        setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    } else if (info.isDir()) {
        setDirectory(info.absoluteFilePath());
    } else {
        setDirectory(info.absolutePath());
        if (info.exists())
            selectFile(info.fileName());
    }
}

QStringList PlainLoadFileDialog::FileNames() const
{
    if (result() != QDialog::Accepted)
        return QStringList();
    QStringList paths;
    for (const QString& file : selectedFiles())
        paths << QFileInfo(file).absoluteFilePath();
    return paths;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
