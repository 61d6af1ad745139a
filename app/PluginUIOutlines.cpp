// The editor window's outlines: its stroke-direction lines written to an
// outlines file (".direction") and read back, also into an image of another
// size. An import is one step of the line history.
#include "app/PluginUI.h"

#include "effect/Outlines.h"
#include "filedialog/FileDialogs.h"
#include "gpu/FastViewport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

using Nuvel::Effect::DataUtils;

namespace {

QString outlinesFilter()
{
    return QCoreApplication::translate("Corvanta", "Outlines") + QStringLiteral(" (*.direction)");
}

} // namespace

QString PluginUI::proposedOutlinesPath() const
{
    int const dot = docName.lastIndexOf(QLatin1Char('.'));
    QString const base = dot < 0 ? QString() : docName.left(dot);
    // The folder of the file chosen last; with none, the user's documents
    // folder (the home folder without one), a folder the user knows.
    QString const folder = settings().value(QStringLiteral("outlinesFilePath")).toString().isEmpty()
                               ? Nuvel::Document::FileFormat::DocumentsFolder()
                               : Nuvel::Effect::makeOutlinesFilePath();
    return folder + QLatin1Char('/') + base + QStringLiteral(".direction");
}

void PluginUI::my_btnSaveOutlines_clicked()
{
    if (dataUtils.lines().empty()) {
        QMessageBox::critical(this, QStringLiteral("Corvanta"),
                              QCoreApplication::translate("Corvanta", "There is nothing to save"), QMessageBox::Ok);
        return;
    }
    QString const path = Nuvel::Document::FileFormat::GetSaveFileName(
        this, QCoreApplication::translate("Corvanta", "Export Outlines"), proposedOutlinesPath(), {outlinesFilter()},
        QStringLiteral("direction"));
    if (path.isEmpty())
        return;
    settings().setValue(QStringLiteral("outlinesFilePath"), path);
    QString why;
    if (!Nuvel::Effect::saveOutlinesToFile(path, DataUtils::fullSize(dataUtils.sourcePyramid()), dataUtils.lines(),
                                           &why))
        // With the system's reason when there is one (a full disk, no
        // permission); without (no picture to relate the lines to) as ever.
        QMessageBox::critical(this, QStringLiteral("Corvanta"),
                              why.isEmpty() ? QStringLiteral("Write error of file:\n %1").arg(path)
                                            : QCoreApplication::translate("Corvanta", "Write error of file:\n %1\n%2")
                                                  .arg(path, why),
                              QMessageBox::Ok);
}

void PluginUI::my_btnLoadOutlines_clicked()
{
    QString const path = Nuvel::Document::FileFormat::GetOpenFileName(
        this, QCoreApplication::translate("Corvanta", "Import Outlines"), proposedOutlinesPath(), {outlinesFilter()});
    if (path.isEmpty())
        return;
    settings().setValue(QStringLiteral("outlinesFilePath"), path);
    Nuvel::Effect::LineList loaded;
    QString why;
    if (!Nuvel::Effect::loadOutlinesFromFile(path, DataUtils::fullSize(dataUtils.sourcePyramid()), loaded,
                                             &why)) {
        // With the reason when there is one (no such file, a folder, not an
        // outlines file, a damaged one); without (no picture) as ever.
        QString const text = why.isEmpty()
                                 ? QStringLiteral("Read error of file:\n %1").arg(path)
                                 : QCoreApplication::translate("Corvanta", "Read error of file:\n %1\n%2")
                                       .arg(path, why);
        QMessageBox::critical(this, QStringLiteral("Corvanta"), text, QMessageBox::Ok);
        return;
    }
    if (!ui.btnShowStroke->isChecked())
        ui.btnShowStroke->setChecked(true);
    lineDecoration.SetVisible(true);
    // The line tool draws into the document's list: exchange the contents,
    // the old lines go with the temporary list.
    dataUtils.lines().swap(loaded);
    dataUtils.pushState();
    checkUndoRedo();
    resultReady = false;
    if (auto* view = ui.mainView->Viewport(Nuvel::DataView::SplitIndexMaster))
        lineTool.makeLineShape(view, true, true);
    setToolMode(-1, false);
    if (!ui.btnBefore->isChecked())
        setBefore(true);
    setToolMode(1, true);
}
