// The editor window's outlines: its stroke-direction lines written to an
// outlines file (".direction") and read back, also into an image of another
// size. An import is one step of the line history.
#include "app/PluginUI.h"

#include "effect/Outlines.h"
#include "gpu/FastViewport.h"

#include <QCoreApplication>
#include <QFileDialog>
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
    return Nuvel::Effect::makeOutlinesFilePath() + QLatin1Char('/') + base + QStringLiteral(".direction");
}

void PluginUI::my_btnSaveOutlines_clicked()
{
    if (dataUtils.lines().empty()) {
        QMessageBox::critical(this, QStringLiteral("Corvanta"),
                              QCoreApplication::translate("Corvanta", "There is nothing to save"), QMessageBox::Ok);
        return;
    }
    QString const path = QFileDialog::getSaveFileName(this, QCoreApplication::translate("Corvanta", "Export Outlines"),
                                                      proposedOutlinesPath(), outlinesFilter());
    if (path.isEmpty())
        return;
    settings().setValue(QStringLiteral("outlinesFilePath"), path);
    if (!Nuvel::Effect::saveOutlinesToFile(path, DataUtils::fullSize(dataUtils.sourcePyramid()), dataUtils.lines()))
        QMessageBox::critical(this, QStringLiteral("Corvanta"), QStringLiteral("Write error of file:\n %1").arg(path),
                              QMessageBox::Ok);
}

void PluginUI::my_btnLoadOutlines_clicked()
{
    QString const path = QFileDialog::getOpenFileName(this, QCoreApplication::translate("Corvanta", "Import Outlines"),
                                                      proposedOutlinesPath(), outlinesFilter());
    if (path.isEmpty())
        return;
    settings().setValue(QStringLiteral("outlinesFilePath"), path);
    Nuvel::Effect::LineList loaded;
    if (!Nuvel::Effect::loadOutlinesFromFile(path, DataUtils::fullSize(dataUtils.sourcePyramid()), loaded)) {
        QMessageBox::critical(this, QStringLiteral("Corvanta"), QStringLiteral("Read error of file:\n %1").arg(path),
                              QMessageBox::Ok);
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
