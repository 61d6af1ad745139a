// The editor window's options: the three stages' option sets exchanged with
// the filter entry, the consequences of the options dialog, the language
// and skin switches, the hint panels, the About box, sharing the result and
// the question asked when the window closes.
#include "app/PluginUI.h"

#include "app/AboutWindow.h"
#include "app/AppVars.h"
#include "app/HostLoadThread.h"
#include "app/HotKeys.h"
#include "app/NuvelApplication.h"
#include "app/OptionsUI.h"
#include "app/ProgressObject.h"
#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "gui/CommonText.h"
#include "gui/GuiUtils.h"
#include "gui/WarningDlg.h"
#include "publish/PublishDialog.h"
#include "publish/PublisherFactory.h"
#include "style/Skin.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

using Nuvel::Effect::DataUtils;
using Nuvel::Effect::OilstrOption;

namespace {

void processNonInputOptions()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A hint text for the dark hint panels: the hint colour of the catalogues
// becomes white.
QString whiteHint(QString text)
{
    // The catalogues spell the tag in either case.
    return text.replace(QStringLiteral("<FONT COLOR=\"#18115A\">"), QStringLiteral("<FONT COLOR=\"white\">"),
                        Qt::CaseInsensitive);
}

// The width an entry of the Open and Save menus needs for its picture and
// its name beside it.
int menuEntryWidth(QToolButton const* entry)
{
    // The picture's square (as high as the entry), the text, a margin.
    return std::max(entry->height(), entry->iconSize().width()) + entry->fontMetrics().horizontalAdvance(entry->text()) + 12;
}

} // namespace

// ---------------------------------------------------------------------------
// Option sets

void PluginUI::getOptions(Nuvel::sPluginOption& o) const
{
    ui.oilstrPanel->fromScreenTo(o.oilstr);
    ui.varyingPanel->fromScreenTo(o.oilstr.varying);
    ui.surfacePanel->fromScreenTo(o.surface);
    ui.artsignPanel->fromScreenTo(o.artsign);
}

void PluginUI::setOptions(Nuvel::sPluginOption const& o)
{
    Nuvel::sPluginOption shown;
    getOptions(shown);
    if (shown.oilstr == o.oilstr && shown.surface == o.surface && shown.artsign == o.artsign)
        return;

    // The preset the values are: chosen. Else the preset they came from,
    // the one whose strokes they have (and, among those, whose canvas and
    // signature they share most): shown as changed from it, as after a
    // slider was moved. Else none. What the box said before (remembered
    // from another session) is not kept.
    currentPreset = -1;
    int from = -1;
    int fromShares = -1;
    for (int i = 0; i < presets.size(); ++i) {
        Nuvel::Effect::BasePreset const& preset = presets[i];
        if (preset.name().isEmpty())
            continue;
        Nuvel::sPluginOption fromPreset;
        FilterParamsFromPreset(preset, fromPreset.oilstr, fromPreset.surface, fromPreset.artsign, false);
        if (!(fromPreset.oilstr == o.oilstr))
            continue;
        int const shares = int(fromPreset.surface == o.surface) + int(fromPreset.artsign == o.artsign);
        if (shares == 2) {
            currentPreset = i;
            break;
        }
        if (shares > fromShares) {
            from = i;
            fromShares = shares;
        }
    }
    presetChanged = currentPreset < 0;
    showPresetState();
    ui.comboPresets->setCurrentIndex(currentPreset);
    if (currentPreset >= 0) {
        setCurrentPreset(currentPreset, false);
        return;
    }
    updating = true;
    ui.oilstrPanel->toScreenFrom(o.oilstr);
    ui.varyingPanel->toScreenFrom(o.oilstr.varying);
    ui.surfacePanel->toScreenFrom(o.surface);
    ui.artsignPanel->toScreenFrom(o.artsign);
    if (o.artsign.enabled)
        ui.artsignPanel->signRemakeImage();
    updating = false;
    // The changed state from the preset the values came from (its index
    // shown for the moment), or from none.
    {
        QSignalBlocker const quiet(ui.comboPresets);
        ui.comboPresets->setCurrentIndex(from);
        if (from >= builtInPresetCount)
            currentPreset = from;
    }
    my_optionValueChanged();
    if (from < 0)
        ui.comboPresets->setEditText(QString());
}

// ---------------------------------------------------------------------------
// Options dialog

void PluginUI::showOption()
{
    QSettings& s = settings();
    int const oldSide = s.value(QStringLiteral("PreviewRectSize"), 300).toInt();
    int const oldLimit = s.value(QStringLiteral("MaxMegaPixels"), 2).toInt();
    bool const oldLock = s.value(QStringLiteral("Topbar/LockPanel"), true).toBool();
    QString const oldStyle = s.value(QStringLiteral("Style"), QStringLiteral("Unknown")).toString();
    {
        OptionsUI dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    processNonInputOptions();

    bool const lock = s.value(QStringLiteral("Topbar/LockPanel"), true).toBool();
    if (lock != oldLock)
        ui.topRollup->setEnableRollup(!lock);
    if (s.value(QStringLiteral("Style"), QStringLiteral("Unknown")).toString() != oldStyle)
        OnStyleChanged();
    switchHints();

    int const side = s.value(QStringLiteral("PreviewRectSize"), 300).toInt();
    int const limit = s.value(QStringLiteral("MaxMegaPixels"), 2).toInt();
    bool recomputed = false;
    if (side != oldSide) {
        if (hostImageLoaded()) {
            previewRectTool.setEffectRect(recalcPreviewSize(previewRectTool.EffectRect(), false), false);
            recomputed = true;
        } else {
            previewRectTool.setEffectRect(Nuvel::IRect(0, 0, side, side), false);
        }
    }
    bool reloading = false;
    if (limit != oldLimit && filterRecord) {
        Nuvel::IRect const bounds = Nuvel::Host::documentBounds();
        double const megaPixels = double(bounds.width()) * double(bounds.height()) / double(1 << 20);
        // The photo is read again at the new working size: a painting and
        // its brush work go only when the user agrees; else they stay, and
        // the new size holds from the next start.
        if ((megaPixels > oldLimit || megaPixels > limit) &&
            (!holdsPainting() ||
             WarningDlg::MsgBox(this,
                                tr("The photo is read again at the new working size, and the painting and its "
                                   "brush work are lost. Read it again now? (Else the new size holds from the "
                                   "next start.)"),
                                QCoreApplication::translate("Corvanta", "Warning")) == QDialogButtonBox::Yes)) {
            reloading = true;
            loadHostImage();
        }
    }
    if (recomputed && !reloading && ui.mainView->Tool() == &previewRectTool)
        recalcPreview();
}

// ---------------------------------------------------------------------------
// Language, skin, hints

void PluginUI::setLang(QString const& language)
{
    if (language.isEmpty())
        return;
    ui.retranslateUi(this);

    using namespace Nuvel::GUI;
    struct Common
    {
        QAbstractButton* button;
        CommonButton id;
    };
    for (Common const& c : {Common{ui.btnLink, CB_HomePage}, Common{ui.btnShare, CB_Share}, Common{ui.btnUndo, CB_Undo},
                            Common{ui.btnRedo, CB_Redo}, Common{ui.btnRun, CB_Run}, Common{ui.btnOK, CB_Apply},
                            Common{ui.btnInfo, CB_About}, Common{ui.btnHelp, CB_Help},
                            Common{ui.btnOption, CB_Preferences}})
        setCommonText(c.button, c.id);
    // The home page button has no common hint; the view switches have none
    // in the form: each gets its own, so that the hint panels never keep
    // another control's hint while the pointer is on them.
    ui.btnLink->setStatusTip(
        QCoreApplication::translate("PluginUIClass", "HINT_HomePage").arg(QCoreApplication::applicationName()));
    ui.btnBefore->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_BeforeView"));
    ui.btnAfter->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_AfterView"));

    // Tool tip and status tip of a button that may be missing.
    auto tip = [](QAbstractButton* b, QString const& toolTip, QString const& statusTip) {
        if (!b)
            return;
        b->setToolTip(toolTip);
        b->setStatusTip(statusTip);
    };

    tip(loadPresetBtn, QCoreApplication::translate("PluginUIClass", "Import presets", "TOOLTIP"),
        QCoreApplication::translate("PluginUIClass", "BTN_LOAD_PRESET_HINT"));
    tip(savePresetBtn, QCoreApplication::translate("PluginUIClass", "Export presets", "TOOLTIP"),
        QCoreApplication::translate("PluginUIClass", "BTN_SAVE_PRESET_HINT"));
    tip(loadStrokeBtn, QCoreApplication::translate("PluginUIClass", "Import outlines", "TOOLTIP"),
        QCoreApplication::translate("PluginUIClass", "BTN_LOAD_OUTLINES_HINT"));
    tip(saveStrokeBtn, QCoreApplication::translate("PluginUIClass", "Export outlines", "TOOLTIP"),
        QCoreApplication::translate("PluginUIClass", "BTN_SAVE_OUTLINES_HINT"));
    for (QToolButton* menuButton : {ui.btnMenuLoad, ui.btnMenuSave}) {
        QMenu* menu = menuButton->menu();
        if (!menu)
            continue;
        // Each entry shows its name beside its picture; the skin sizes its
        // tool buttons by the picture alone, so the room for the name is
        // asked for here.
        for (QToolButton* entry : menu->findChildren<QToolButton*>()) {
            entry->setText(entry->toolTip());
            entry->setMinimumWidth(menuEntryWidth(entry));
        }
        // The menu measures its entries again for the new texts.
        for (QAction* a : menu->actions()) {
            if (auto* holder = qobject_cast<QWidgetAction*>(a)) {
                holder->defaultWidget()->adjustSize();
                holder->setVisible(false);
                holder->setVisible(true);
            }
        }
    }

    ui.boxNavigator->setText(QCoreApplication::translate("Nuvel::DataView::Navigator", "Navigator"));
    ui.boxNavigator->setStatusTip(QCoreApplication::translate("Nuvel::DataView::Navigator", "NAVIGATOR_HINT"));

    tip(ui.btnHistoryTool, QCoreApplication::translate("UndoRedo", "History Brush"),
        QCoreApplication::translate("DocumentTools", "HINT_HistoryBrush"));
    tip(ui.btnOilBrush, QCoreApplication::translate("UndoRedo", "Oil Brush"),
        QCoreApplication::translate("DocumentTools", "HINT_ArtBrush"));
    tip(ui.btnHandTool, QCoreApplication::translate("UndoRedo", "Hand Tool"),
        QCoreApplication::translate("DocumentTools", "HINT_HandTool"));
    tip(ui.btnZoomTool, QCoreApplication::translate("UndoRedo", "Zoom Tool"),
        QCoreApplication::translate("DocumentTools", "HINT_ZoomTool"));
    tip(ui.btnRefBrush, QCoreApplication::translate("PluginUIClass", "3D Brush"),
        QCoreApplication::translate("PluginUIClass", "HINT_3DBrush"));

    makeWindowTitle();
    // A button with a default action shows the action's tips and takes
    // them again whenever the action changes (its text on a language
    // switch, its key in the tool tip): the actions carry the buttons' tips.
    for (QToolButton* b : {ui.btnLink, ui.btnOK, ui.btnRun, ui.btnInfo, ui.btnHelp, ui.btnOption}) {
        QAction* action = b->defaultAction();
        if (!action)
            continue;
        QString const toolTip = b->toolTip();
        QString const statusTip = b->statusTip();
        action->setStatusTip(statusTip);
        action->setToolTip(toolTip);
    }
    initTooltipHotkeys();

    QString const start = whiteHint(tr("startTEXT"));
    ui.PLtextInfo->setHtml(start);
    ui.PLtextInfo2->setHtml(start);
    ui.mainView->setStatusTip(start);

    ui.tabWidget->setTabText(0, QCoreApplication::translate("PluginUIClass", "Painting"));
    ui.tabWidget->setStatusTip(QCoreApplication::translate("PluginUIClass", "Hint_Oilstr"));

    if (runProgressBar)
        runProgressBar->retranslateUi();
    if (progressBar)
        progressBar->retranslateUi();
    ui.tabWidget->setCurrentIndex(0);
    QTimer::singleShot(0, this, &PluginUI::resizeParamPanel);
}

void PluginUI::resizeParamPanel()
{
    int w = 0;
    for (QWidget* page : {static_cast<QWidget*>(ui.stackedParams), static_cast<QWidget*>(ui.pageParams),
                          static_cast<QWidget*>(ui.pageSign), static_cast<QWidget*>(ui.pageSurface)})
        w = std::max(w, page->sizeHint().width());
    ui.frameRight->setMinimumWidth(std::max(270, w + 11));
}

void PluginUI::makeWindowTitle()
{
    QString const base = QStringLiteral("%1 %2 v.%3")
                             .arg(Nuvel::AppVars::companyName(), Nuvel::AppVars::applicationName(),
                                  Nuvel::AppVars::applicationVersion());
    if (docName.isEmpty() || !filterRecord) {
        setWindowTitle(base);
        return;
    }
    Nuvel::IRect const bounds = Nuvel::Host::documentBounds();
    setWindowTitle(QStringLiteral("%1 - %2 (%3x%4)")
                       .arg(base, docName, QString::number(bounds.width()), QString::number(bounds.height())));
}

void PluginUI::OnStyleChanged()
{
    using Nuvel::Style::Skin::getColor;
    QColor const lines = getColor(Nuvel::Style::Skin::SepartingLines, QColor(112, 112, 112));
    for (QFrame* f : {ui.line, ui.line_bottom, ui.line_left_bottom, ui.maskLine}) {
        QPalette p = f->palette();
        p.setColor(QPalette::All, QPalette::WindowText, lines);
        f->setPalette(p);
    }
    // A skin without hint colours gets a ground white text reads on (5.7:1).
    QColor const hintBase = getColor(Nuvel::Style::Skin::HintBackground, QColor(102, 102, 102));
    QColor const hintText = getColor(Nuvel::Style::Skin::HintText, QColor(Qt::white));
    for (QWidget* hint : {static_cast<QWidget*>(ui.PLtextInfo), static_cast<QWidget*>(ui.PLtextInfo2)}) {
        QPalette p = hint->palette();
        p.setColor(QPalette::All, QPalette::Base, hintBase);
        p.setColor(QPalette::All, QPalette::Text, hintText);
        hint->setPalette(p);
    }
    {
        QPalette p = ui.toolsPanel->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::Light));
        ui.toolsPanel->setPalette(p);
    }
    ui.zipviewComponent->setPalette(palette());
    QPalette bars = palette();
    bars.setColor(QPalette::All, QPalette::Window, palette().color(QPalette::Window));
    if (progressBar)
        progressBar->setPalette(bars);
    if (runProgressBar)
        runProgressBar->setPalette(bars);
}

void PluginUI::switchHints()
{
    int const mode = settings().value(QStringLiteral("HintsMode"), 0).toInt();
    ui.PLtextInfo->setVisible(mode == 0);
    ui.PLtextInfo2->setVisible(mode == 1);
    ui.line_left_bottom->setVisible(mode == 1);
}

void PluginUI::OnShowAboutTriggered()
{
    qApp->removeEventFilter(this);
    Nuvel::showAboutWindow(this);
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Sharing

bool PluginUI::PublishPrepareDP(Nuvel::DataStorage::DataPyramid& pyramid)
{
    if (!hostImageLoaded())
        return false;
    bool asItIs = false;
    if (!paintingToUse(&asItIs))
        return false;
    canvasUpToDate();
    pyramid = dataUtils.resultPyramid();
    Nuvel::Signature::ArtsignOption sign;
    ui.artsignPanel->fromScreenTo(sign);
    if (sign.enabled) {
        ui.artsignPanel->signRemakeImage();
        ui.artsignPanel->renderer().signApplyTo(pyramid);
    }
    return true;
}

void PluginUI::OnPublishClicked(QString const& service)
{
    if (!hostImageLoaded())
        return;
    Nuvel::Publish::PublishDialog* dialog = Nuvel::Publish::MakePublishDialog(service, this);
    if (!dialog)
        return;
    // A sign-in that cannot work (no client id, a browser that cannot run
    // here) is said before anything is painted: the dialog shows why and
    // offers Close only. The dialog keeps a pointer to the picture, which
    // lives until the dialog is closed.
    Nuvel::DataStorage::DataPyramid pyramid;
    if (dialog->SignInProblem().isEmpty()) {
        if (!PublishPrepareDP(pyramid)) {
            dialog->deleteLater();
            return;
        }
        dialog->SetDataSource(Nuvel::Document::shared_ptr<Nuvel::Document::MetaData>(), pyramid);
    }
    dialog->exec();
    dialog->deleteLater();
}

// ---------------------------------------------------------------------------
// Closing

bool PluginUI::closeQuest()
{
    if (!hostImageLoaded())
        return true;
    if (filterThread.isRunning()) {
        // Yes interrupts the run; the window closes when it has ended
        // (runFilter). No keeps the run and the window.
        if (askStopProcessing())
            closeAfterRun = true;
        return false;
    }
    while (previewThread->isRunning()) {
        if (previewThread->progress)
            previewThread->progress->setCanceled(true);
        previewThread->wait();
        processNonInputOptions();
    }
    if (hostLoadThread->isRunning()) {
        if (hostLoadThread->progress)
            hostLoadThread->progress->setCanceled(true);
        hostLoadThread->wait();
    }
    if (result && *result == 0)
        return true;
    // A painting, of the settings shown or of earlier ones, and its brush
    // work are never dropped without the question.
    if (!holdsPainting())
        return true;
    switch (Nuvel::GUI::askSaveChanges(this, QString())) {
    case QMessageBox::Save:
        // A failed write keeps the window and its painting.
        return saveChanges();
    case QMessageBox::Cancel:
        return false;
    default:
        return true;
    }
}

void PluginUI::closeEvent(QCloseEvent* event)
{
    if (closeQuest()) {
        event->accept();
        // Ends the loop the filter entry runs for the window. Without a loop
        // there is nothing to end, and a quit then would end every later
        // modal dialog of the process at once.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::quit();
    } else {
        event->ignore();
    }
}
