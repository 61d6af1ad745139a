/*
 * Runs the editor's main window: it builds the form, ties panels, tools and views together and
 * turns changed settings into a preview or a full painting. Panel signals reach
 * my_optionValueChanged or my_surfaceValueChanged, which refresh the preview or the canvas and
 * mark the preset as changed. Run and the After view lead to runFilter, which paints on a worker
 * thread while the GUI thread keeps handling events. `resultReady` tells that the painting fits
 * the current settings, `paintingHeld` only that a complete painting exists. Many methods process
 * events inside, so state has to be read again after such a call.
 */
#include "app/PluginUI.h"
#include "RPC/glue/HostDocument.h"
#include "filedialog/FileDialogs.h"

#include "app/AppVars.h"
#include "app/HostLoadThread.h"
#include "app/HotKeys.h"
#include "app/NuvelApplication.h"
#include "app/NuvelImage.h"
#include "app/PresetsUI.h"
#include "app/ProgressObject.h"
#include "colorstorage/QImageBridge.h"
#include "effect/surface/ZipArchive.h"
#include "gpu/FastViewport.h"
#include "gpu/ImageScale.h"
#include "gui/GuiUtils.h"
#include "gui/PublishMenu.h"
#include "gui/WarningDlg.h"
#include "platform/FilterInterface.h"
#include "style/StyleIcons.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QScreen>
#include <QTimer>
#include <QWidgetAction>

#include <chrono>
#include <thread>

using Nuvel::IRect;
using Nuvel::ISize;
using Nuvel::Effect::DataUtils;
using Nuvel::Effect::OilstrOption;

// Outside any namespace, as the resource macro needs.
static void registerEditorImages()
{
    // The macro declares an extern function named after the collection. Inside a namespace that
    // declaration would name a function of the namespace, which nobody defines, and the program
    // would not link.
    Q_INIT_RESOURCE(editor);
    Q_INIT_RESOURCE(presets);
}

namespace {

// True while runFilter works; a nested call returns at once.
bool runGuard = false;

// Lets repaints, timers and queued signals run while mouse and key events stay in the queue for a
// later turn. Slots of this window can therefore run inside the call, and one of them may start a
// preview; my_effectRectChanged looks at the thread again afterwards for that reason.
void processNonInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// The menu is a single action that holds a column of tool buttons, so an entry reports through its
// own clicked signal, not through a menu action. The address of each new button is written through
// the item's `target`; the constructor connects those pointers, which is why buildTopBar has to
// run before it does.
void makeButtonMenu(QToolButton* button, std::vector<s_menuItem> const& items)
{
    QMenu* menu = new QMenu(button);
    Nuvel::Style::setNuvelShape(menu, "ToolType");
    QWidget* column = new QWidget();
    QVBoxLayout* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (s_menuItem const& item : items) {
        QToolButton* entry = new QToolButton(column);
        *item.target = entry;
        // A picture with the entry's text beside it (the text is set with
        // the window's language); all entries as wide as the widest.
        entry->setFixedHeight(40);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Nuvel::Style::setStyleIcon(entry, item.icon, "ToolType");
        // The entries' pictures are drawn at 32 x 32 (make_window_images.py).
        entry->setIconSize(QSize(32, 32));
        layout->addWidget(entry);
    }
    // setDefaultWidget hands the column to the action, and the action and the menu are children of
    // `button`. All of it is deleted with the button.
    QWidgetAction* action = new QWidgetAction(button);
    action->setDefaultWidget(column);
    menu->addAction(action);
    button->setMenu(menu);
    // With an instant popup, a press opens the menu at once and the button's own action is not
    // triggered.
    button->setPopupMode(QToolButton::InstantPopup);
}

// ---------------------------------------------------------------------------

PluginUI::PluginUI(QWidget* parent, FilterRecord* record, short* resultCode)
    : QMainWindow(parent)
    , pushBTabStyle(false)
    , filterRecord(record)
    , result(resultCode)
    , filterThread(&dataUtils)
    , actionSet(new TCorvantaActionSet(this))
{
    // The order in this constructor carries weight: the form has to exist before anything touches
    // `ui`, buildTopBar creates the menu buttons that are connected further down, and buildTools
    // needs the form's views. Image loading is not started here but from showEvent, so all code up
    // to the end runs without a photo.
    QSettings& s = settings();

    // Skin before the form.
    QString const style = s.value(QStringLiteral("Style")).toString();
    // A style is created only when the remembered name differs from the running one. If
    // createStyle gives none for the name, the current style stays.
    if (!style.isEmpty() && QApplication::style() && style != QApplication::style()->objectName()) {
        if (QStyle* created = Nuvel::Style::StyleManager::createStyle(style))
            Nuvel::Style::StyleManager::applyStyle(created);
    }

    registerEditorImages();
    ui.setupUi(this);
    Nuvel::GUI::fixWindowFlags(this);
    if (s.contains(QStringLiteral("geometry")))
        restoreGeometry(s.value(QStringLiteral("geometry")).toByteArray());
    else
        placeFirstWindow();

    buildTopBar();
    buildPanels();

    // Before/After.
    beforeAfter = new QButtonGroup(this);
    beforeAfter->addButton(ui.btnBefore);
    beforeAfter->addButton(ui.btnAfter);
    connect(ui.btnBefore, &QPushButton::clicked, this, [this] { setBefore(true); });
    connect(ui.btnAfter, &QPushButton::clicked, this, [this] { setBefore(false); });
    connect(loadPresetBtn, &QToolButton::clicked, this, &PluginUI::my_btnLoadPresets_clicked);
    connect(savePresetBtn, &QToolButton::clicked, this, &PluginUI::my_btnSavePresets_clicked);
    connect(loadStrokeBtn, &QToolButton::clicked, this, &PluginUI::my_btnLoadOutlines_clicked);
    connect(saveStrokeBtn, &QToolButton::clicked, this, &PluginUI::my_btnSaveOutlines_clicked);

    // Progress bars and workers.
    runProgressBar = new Nuvel::Document::EvalProgressBar(&filterThread.progress(), ui.mainView);
    runProgressBar->setButtonRole(Nuvel::Document::EvalProgressBar::NoButton);
    runProgressBar->showCommitBtn(true);
    runProgressBar->hide();
    // There are two ways to end a run early: Canceled goes to exitCancel, which asks first, and
    // Commited goes to stopFilter, which does not ask. A run that ends before it is complete makes
    // runFilter put the earlier pictures back.
    connect(runProgressBar, &Nuvel::Document::EvalProgressBar::Canceled, this, &PluginUI::exitCancel);
    connect(runProgressBar, &Nuvel::Document::EvalProgressBar::Commited, this, &PluginUI::stopFilter);
    connect(actionSet->stopAction(), &QAction::triggered, this, &PluginUI::exitCancel);
    progress = new progressObject(this);
    progressBar = new Nuvel::Document::EvalProgressBar(progress, ui.mainView);
    progressBar->hide();
    // The cast picks the overload without arguments, as setCanceled also takes a bool. The direct
    // connection sets the flag within the click itself instead of waiting for the event loop.
    connect(progressBar, &Nuvel::Document::EvalProgressBar::Canceled, progress,
            static_cast<void (progressObject::*)()>(&progressObject::setCanceled), Qt::DirectConnection);
    previewThread = new FilterPreviewThread(this);
    previewThread->dataUtils = &dataUtils;
    // QThread sends finished from the worker thread; the queued connection brings the slot to the
    // GUI thread. It can arrive late, when a newer run is already on, which previewFinishEvent
    // checks for.
    connect(previewThread, &QThread::finished, this, &PluginUI::previewFinishEvent, Qt::QueuedConnection);
    hostLoadThread = new HostLoadThread(this);
    connect(hostLoadThread, &QThread::finished, this, &PluginUI::hostLoadFinishEvent, Qt::QueuedConnection);

    buildHotKeys();
    eyeDropCursor = Nuvel::DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 2, 15);

    connect(ui.oilstrPanel, &OilstrUI::valueChanged, this, &PluginUI::my_optionValueChanged);
    connect(ui.varyingPanel, &VaryingUI::valueChanged, this, &PluginUI::my_optionValueChanged);
    ui.stackedRight->setCurrentIndex(0);
    ui.stackedParams->setCurrentIndex(0);
    ui.tabWidget->setCurrentIndex(0);

    buildTools();

    // Undo.
    connect(&dataUtils, &DataUtils::UndoRedoChanged, this, &PluginUI::checkUndoRedo, Qt::QueuedConnection);
    // Queued, so that checkUndoRedo reads the list after the change that sent the signal is
    // finished, not in the middle of it.
    connect(&brushUndoRedo, &Nuvel::BrushUndoRedo::canUndoChanged, this, &PluginUI::checkUndoRedo,
            Qt::QueuedConnection);
    connect(&brushUndoRedo, &Nuvel::BrushUndoRedo::canRedoChanged, this, &PluginUI::checkUndoRedo,
            Qt::QueuedConnection);
    connect(ui.btnUndo, &QToolButton::clicked, this, &PluginUI::undo);
    connect(ui.btnRedo, &QToolButton::clicked, this, &PluginUI::redo);

    // Signature and canvas panels.
    Nuvel::GPU::FastViewport* master = ui.mainView->MasterViewport();
    ui.artsignPanel->ConnectData(master, master, &dataUtils.resultPyramid());
    connect(ui.artsignPanel, &ArtsignPanelUI::valueChanged, this, &PluginUI::my_optionValueChanged);
    ui.surfacePanel->browser = ui.zipviewComponent;
    ui.surfacePanel->pageStack = ui.stackedRight;
    // The canvas step takes the work plane, which holds strokes and brush work, and puts its
    // outcome into the result pyramid that the After view shows. Because the two are separate,
    // another canvas can be laid on without painting again.
    ui.surfacePanel->postFilter.ConnectData(dataUtils.workPlane(), dataUtils.resultPyramid());
    connect(ui.surfacePanel, &Nuvel::SurfacePanelUI::valueChanged, this, &PluginUI::my_surfaceValueChanged);
    openTextureLibrary();

    // Presets: the panels show the effect's defaults, then the remembered
    // preset or the remembered values.
    updating = true;
    // While `updating` is set, my_optionValueChanged returns at once. Without it, filling the
    // panels would count as a user's change and mark the preset as changed.
    ui.oilstrPanel->toScreenFrom(OilstrOption());
    ui.varyingPanel->toScreenFrom(OilstrOption().varying);
    updating = false;
    ui.comboPresets->setInsertPolicy(QComboBox::NoInsert);
    ui.comboPresets->setDuplicatesEnabled(false);
    ui.comboPresets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    loadPresets(0);
    ui.comboPresets->setCurrentIndex(currentPreset);
    // Either an unchanged preset is chosen by its index, or the remembered values go to the panels
    // under their own name. In the second case my_optionValueChanged is called directly and no
    // photo is loaded yet, so it only marks the preset as changed and asks for no preview.
    if (!presetChanged && currentPreset >= 0) {
        setCurrentPreset(currentPreset, false);
    } else {
        toScreenFrom(screenPreset);
        my_optionValueChanged();
        ui.comboPresets->setEditText(screenPreset.name());
    }
    connect(ui.comboPresets, &NuvelComboBox::popupHided, this, &PluginUI::my_comboPresets_popupHided);
    connect(ui.comboPresets, QOverload<int>::of(&QComboBox::activated), this, &PluginUI::my_comboPresets_changed);
    connect(ui.savePreset, &QPushButton::clicked, this, &PluginUI::my_savePreset_clicked);
    connect(ui.deletePreset, &QPushButton::clicked, this, &PluginUI::my_deletePreset_clicked);
    connect(ui.resetParam, &QPushButton::clicked, this, &PluginUI::my_resetParam_clicked);
    connect(ui.comboPresets, QOverload<int>::of(&QComboBox::highlighted), this,
            &PluginUI::my_comboPresets_highlighted);

    // This is the value the caller finds if the window closes before anything else is stored; a
    // failed image load writes the same one. The pointer may be null.
    if (result)
        *result = -128;
    readDocumentName();

    connect(&previewRectTool, &Nuvel::DataView::PreviewRectTool::effectRectChanged, this,
            &PluginUI::my_effectRectChanged);

    // Views: the source, then the result; the Before/After switch shows one.
    if (master) {
        master->ConnectImage(&dataUtils.sourcePyramid());
        master->ConnectImage(&dataUtils.resultPyramid());
    }
    if (Nuvel::GPU::FastViewport* nav = ui.mainNavigator->NavigatorViewport()) {
        nav->ConnectImage(&dataUtils.sourcePyramid());
        nav->ConnectImage(&dataUtils.resultPyramid());
    }
    ui.mainView->SetNavigator(ui.mainNavigator);

    setToolMode(-1, false);
    setBefore(true);
    switchHints();
    if (auto* app = qobject_cast<NuvelApplication*>(qApp)) {
        // Until a language is chosen the texts are the built-in English.
        setLang(app->language().isEmpty() ? QStringLiteral("en") : app->language());
        connect(app, &NuvelApplication::languageChanged, this, &PluginUI::setLang);
    }
    OnStyleChanged();
    qApp->installEventFilter(this);
}

// The steps go from the outside in: threads end first, then events already posted are dropped,
// then the settings are saved while the panels can still be read, and last the views let go of
// this window's images and tools. Moving the save below the disconnects or the waits below the
// save would let one step use what another has already taken away.
PluginUI::~PluginUI()
{
    // The filter sees the events of the whole application, also those sent while the steps below
    // take the window apart, so it is removed before them.
    qApp->removeEventFilter(this);
    if (eyeDropperActive)
        unsetTempEyeDropper();
    // Workers first: they read the document and the panels' options.
    progress->setCanceled();
    // The preview and the host load share the one `progress` object, so the cancel above reaches
    // both. The filter thread has a progress of its own and is cancelled separately below. wait()
    // returns at once for a thread that is not running.
    previewThread->wait();
    hostLoadThread->wait();
    if (filterThread.isRunning()) {
        filterThread.setCancel();
        filterThread.wait();
    }
    // What the workers posted is for a window that goes: dropped. The file
    // dialog the window's boxes and menus share, when it lives in the
    // window, goes now while the window is whole (its listing thread stops
    // with events flowing).
    QCoreApplication::removePostedEvents(this);
    Nuvel::Document::FileFormat::ReleaseFileDialogOf(this);
    // Under another kind of application object settings() gives the fallback store, and the
    // window's state is then not written at all.
    if (qobject_cast<NuvelApplication*>(qApp)) {
        QSettings& s = settings();
        s.setValue(QStringLiteral("geometry"), saveGeometry());
        s.setValue(QStringLiteral("Topbar/isExpanded"), ui.topRollup->isExpanded());
        s.setValue(QStringLiteral("boxNavgExpanded"), ui.boxNavigator->isExpanded());
        s.setValue(QStringLiteral("currentColor"), oilBrushColor);
        savePresets(0);
    }
    // The process-wide key list must not keep entries of this window.
    removeHotkeysOf(this);
    // Members of this class are destroyed when this body ends, but the form's widgets live until
    // the base class deletes its children. The views would otherwise hold pointers to tools, a
    // decoration and pyramids that are already gone.
    ui.mainView->SetTool(nullptr);
    ui.artsignPanel->DisconnectData();
    ui.surfacePanel->postFilter.DisconnectData();
    if (Nuvel::GPU::FastViewport* master = ui.mainView->MasterViewport()) {
        master->DisconnectDecoration(&lineDecoration);
        master->DisconnectImage(&dataUtils.resultPyramid());
        master->DisconnectImage(&dataUtils.sourcePyramid());
    }
    if (Nuvel::GPU::FastViewport* nav = ui.mainNavigator->NavigatorViewport()) {
        nav->DisconnectImage(&dataUtils.resultPyramid());
        nav->DisconnectImage(&dataUtils.sourcePyramid());
    }
    // Hidden while still whole: the children's hide events send signals to
    // this window's slots, which QWidget's destructor would deliver to a
    // window already taken apart.
    hide();
}

// The settings belong to the application object when it is the editor's own. Otherwise one static
// object serves all windows; it lives until the process ends, so the returned reference stays
// valid.
QSettings& PluginUI::settings() const
{
    if (auto* app = qobject_cast<NuvelApplication*>(qApp))
        return app->appSettings();
    static QSettings fallback(QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
    return fallback;
}

void PluginUI::buildTopBar()
{
    QSettings& s = settings();
    Nuvel::Style::setNuvelShape(ui.serviceTopPanel, "TopBar");
    // Unpolish followed by polish makes the style look at the panel again now that its shape is
    // set.
    if (QStyle* st = ui.serviceTopPanel->style()) {
        st->unpolish(ui.serviceTopPanel);
        st->polish(ui.serviceTopPanel);
    }
    bool const lock = s.value(QStringLiteral("Topbar/LockPanel"), true).toBool();
    bool const expanded = s.value(QStringLiteral("Topbar/isExpanded"), true).toBool();
    QPixmap const background(
        Nuvel::Style::StyleManager::realName(QStringLiteral(":/style/topbar/rollupbar_background.png")));
    ui.topRollup->setArea(Qt::TopToolBarArea);
    ui.topRollup->setBackgrounds(background, background);
    ui.topRollup->setOuterControl(ui.btnTopbarMini, ui.btnTopbarMaxi);
    ui.topRollup->setContentsWidget(ui.serviceTopPanel);
    ui.topRollup->setEnableRollup(!lock);
    // A locked bar cannot be rolled up, so it has to start open: LockPanel true wins over
    // isExpanded false. With neither key stored, the bar is locked and open.
    ui.topRollup->setExpanded(lock || expanded);

    publishMenu = new Nuvel::GUI::PublishMenu(ui.btnShare);
    publishMenu->MakeMenu(ui.btnShare);
    connect(publishMenu, &Nuvel::GUI::PublishMenu::ServiceClicked, this, &PluginUI::OnPublishClicked);

    makeButtonMenu(ui.btnMenuLoad, {{&loadStrokeBtn, ":/style/topbar/menu_load_stroke"},
                                    {&loadPresetBtn, ":/style/topbar/menu_load_preset"}});
    makeButtonMenu(ui.btnMenuSave, {{&saveStrokeBtn, ":/style/topbar/menu_save_stroke"},
                                    {&savePresetBtn, ":/style/topbar/menu_save_preset"}});

    struct IconDef
    {
        QAbstractButton* button;
        char const* prefix;
        char const* shape;
    };
    IconDef const icons[] = {
        {ui.btnLink, ":/png/Resources/click_me", "None"},  {ui.btnMenuLoad, "topbar/open", "None"},
        {ui.btnMenuSave, "topbar/save", "None"},           {ui.btnShare, "topbar/share", "None"},
        {ui.btnShowStroke, "topbar/strokes", "None"},      {ui.btnUndo, "topbar/undo", "None"},
        {ui.btnRedo, "topbar/redo", "None"},               {ui.btnRun, "topbar/run", "None"},
        {ui.btnOK, "topbar/ok", "None"},                   {ui.btnOption, "topbar/settings", "None"},
        {ui.btnInfo, "topbar/info", "None"},               {ui.btnHelp, "topbar/help", "None"},
        {ui.btnMoveTool, "tools/ns_preview", "ToolType"},  {ui.btnLinePen, "tools/ns_linepen", "ToolType"},
        {ui.btnLineDrop, "tools/erase", "ToolType"},       {ui.btnSmudgeTool, "tools/smudge", "ToolType"},
        {ui.btnHistoryTool, "tools/history_brush", "ToolType"}, {ui.btnOilBrush, "tools/oilbrush", "ToolType"},
        {ui.btnRefBrush, "tools/magic_brush", "ToolType"}, {ui.btnHandTool, "tools/hand", "ToolType"},
        {ui.btnZoomTool, "tools/zoom", "ToolType"},
    };
    for (IconDef const& d : icons)
        Nuvel::Style::setStyleIcon(d.button, d.prefix, d.shape);

    // Actions after the icons: a default action takes the button's icon
    // and tips over.
    auto carry = [](QToolButton* button, TActionWrapper* action) { action->becomeDefaultFor(button); };
    carry(ui.btnLink, actionSet->productWebPageAction());
    ui.btnShare->setEnabled(true);
    carry(ui.btnOK, actionSet->applyAction());
    connect(actionSet->applyAction(), &QAction::triggered, this, &PluginUI::saveChanges);
    carry(ui.btnRun, actionSet->runAction());
    connect(actionSet->runAction(), &QAction::triggered, this, [this] { runFilter(true); });
    carry(ui.btnInfo, actionSet->showAboutAction());
    carry(ui.btnHelp, actionSet->showHelpAction());
    carry(ui.btnOption, actionSet->showOptionsAction());
    connect(actionSet->showOptionsAction(), &QAction::triggered, this, &PluginUI::showOption);
    actionSet->applyAction()->setEnabled(true);
    actionSet->runAction()->setEnabled(true);
    // There are no lines to save yet. checkUndoRedo switches the button on once the line history
    // is past its first state and the lines are not empty.
    saveStrokeBtn->setEnabled(false);
}

void PluginUI::buildPanels()
{
    QSettings& s = settings();
    // removeTab takes the page out of the tabs without deleting it. The varying panel still
    // exists, so its values are filled in and read like those of the other panel.
    ui.tabWidget->removeTab(ui.tabWidget->indexOf(ui.pageVarying));
    ui.mainNavigator->setVisibleCaption(false);
    ui.boxNavigator->body()->setContentsMargins(0, 6, 0, 3);
    ui.boxNavigator->setText(tr("Navigator"));
    ui.boxNavigator->setExpanded(s.value(QStringLiteral("boxNavgExpanded"), true).toBool(), false);

    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(ui.scrollArea),
                                      static_cast<QAbstractScrollArea*>(ui.PLtextInfo),
                                      static_cast<QAbstractScrollArea*>(ui.PLtextInfo2)})
        Nuvel::Style::setNuvelShape(area->verticalScrollBar(), "ScrollMidi");
    for (QFrame* f : {ui.line, ui.maskLine}) {
        f->setFrameShape(QFrame::VLine);
        f->setFrameShadow(QFrame::Plain);
        f->setFixedWidth(1);
    }
    for (QFrame* f : {ui.line_bottom, ui.line_left_bottom}) {
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Plain);
        f->setFixedHeight(1);
    }
    ui.tabWidget->setTabShape(QTabWidget::Triangular);
    ui.tabWidget->setUsesScrollButtons(false);
    Nuvel::Style::setNuvelShape(ui.tabWidget, "BorderOver");
    ui.toolsPanel->setFrameShape(QFrame::Box);
    ui.toolsPanel->setFrameShadow(QFrame::Plain);
    ui.toolsPanel->setLineWidth(1);
    // setStyle takes no ownership, so the style is a member that is shared by both buttons. A
    // later change of the application's style does not replace it on them.
    ui.btnBefore->setStyle(&pushBTabStyle);
    ui.btnAfter->setStyle(&pushBTabStyle);
    ui.PLtextInfo->setFrameShape(QFrame::NoFrame);
    ui.PLtextInfo2->setFrameShape(QFrame::NoFrame);

    // Pictures named by the settings or by options that cannot be read any
    // more: said once the window is there.
    auto dropped = [this] {
        // Before the first show nothing is queued here, since showEvent asks for the notes itself.
        // Later the timer lets the loading that sent the signal finish before a modal box opens.
        if (shownOnce)
            QTimer::singleShot(0, this, &PluginUI::showDroppedPictures);
    };
    connect(ui.surfacePanel, &Nuvel::SurfacePanelUI::picturesDropped, this, dropped);
    connect(ui.artsignPanel, &ArtsignPanelUI::picturesDropped, this, dropped);
}

// Tells the navigator how large the working copy is compared with the photo. A photo 8000 pixels
// wide that is held as a copy 4000 wide gives 0.5; without a document or a loaded copy it is 1.0.
// zoomScaleToOne and zoomFitToView read the scale back, so this has to run before zoomInit does.
void PluginUI::showPhotoScale()
{
    Nuvel::IRect const photo = Nuvel::Host::documentBounds();
    int const shown = DataUtils::fullSize(dataUtils.sourcePyramid()).width;
    ui.mainNavigator->SetDisplayScale(photo.width() > 0 && shown > 0 ? double(shown) / double(photo.width()) : 1.0);
}

void PluginUI::showDroppedPictures()
{
    QStringList notes = ui.surfacePanel->takeDroppedNotes();
    notes << ui.artsignPanel->takeDroppedNotes();
    // Both panels may report the same text, which is then shown once. Several calls can be queued
    // for one loading; a call that finds no notes opens no box.
    notes.removeDuplicates();
    if (notes.isEmpty())
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Corvanta"), notes.join(QStringLiteral("\n\n")),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void PluginUI::buildTools()
{
    // The keys are the mode numbers used by getToolMode and setToolMode, where 0 means no tool, so
    // 0 must not become a key. The last field is a bit mask of the views a tool works in: 1 is
    // Before, 2 is After, 3 is both. Modes 2 and 3 share one line tool, which setToolMode switches
    // between its two ways of working.
    tools.insert(1, {&previewRectTool, nullptr, ui.btnMoveTool, 1});
    tools.insert(2, {&lineTool, nullptr, ui.btnLinePen, 1});
    tools.insert(3, {&lineTool, nullptr, ui.btnLineDrop, 1});
    tools.insert(4, {&smudgeTool, &smudgeTool, ui.btnSmudgeTool, 2});
    tools.insert(6, {&historyTool, &historyTool, ui.btnHistoryTool, 2});
    tools.insert(7, {&oilBrushTool, &oilBrushTool, ui.btnOilBrush, 2});
    tools.insert(8, {&refBrushTool, &refBrushTool, ui.btnRefBrush, 2});
    tools.insert(10, {&moveTool, nullptr, ui.btnHandTool, 3});
    tools.insert(11, {&zoomTool, nullptr, ui.btnZoomTool, 3});
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        it->button->setEnabled(it->tool != nullptr);
    previewRectTool.setMaskEnabled(true);

    // The brushes paint into the result plane, tell the canvas post-filter
    // about each committed region and share one undo list; the history
    // brush restores from the source image and the painted strokes.
    for (Nuvel::BrushTool* brush : {static_cast<Nuvel::BrushTool*>(&smudgeTool),
             static_cast<Nuvel::BrushTool*>(&historyTool), static_cast<Nuvel::BrushTool*>(&oilBrushTool),
             static_cast<Nuvel::BrushTool*>(&refBrushTool)}) {
        // The brushes keep plain pointers to members of this window. New pictures are therefore
        // assigned into the same plane objects, as runFilter and hostLoadFinishEvent do, and the
        // pointers stay valid.
        brush->target = &dataUtils.workPlane();
        brush->postFilter = &ui.surfacePanel->postFilter;
        brush->undo = &brushUndoRedo;
    }
    historyTool.sourceOriginal = &dataUtils.sourcePyramid();
    // The effect plane holds the strokes as the last complete run left them. Brushes paint into
    // the work plane instead, so the strokes without brush work remain available to be brought
    // back.
    historyTool.sourceResult = &dataUtils.effectPlane();

    // Stroke-direction lines.
    lineTool.setLines(&dataUtils.lines());
    lineTool.createLineShape(&lineDecoration);
    lineDecoration.SetVisible(false);
    if (Nuvel::GPU::FastViewport* master = ui.mainView->MasterViewport()) {
        master->ConnectDecoration(&lineDecoration);
        connect(master, &Nuvel::GPU::FastViewport::ImageZoomed, this, &PluginUI::recalcLineShape);
        connect(master, &Nuvel::GPU::FastViewport::ViewportMoved, this, &PluginUI::recalcLineShape);
        // A resize that keeps the zoom moves the image on the screen too.
        connect(master, &Nuvel::GPU::FastViewport::ViewportSized, this, &PluginUI::recalcLineShape);
    }
    connect(&lineTool, &Nuvel::LineTool::drawed_on, this, &PluginUI::my_LineTool_on, Qt::DirectConnection);
    connect(&lineTool, &Nuvel::LineTool::drawed_off, this, &PluginUI::my_LineTool_off, Qt::DirectConnection);
    ui.btnShowStroke->setChecked(false);
    connect(ui.btnShowStroke, &QToolButton::clicked, this, &PluginUI::setShowStroke);
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        connect(it->button, &QToolButton::clicked, this, &PluginUI::toolBtnClick);
    ui.mainView->SetHandTool(&moveTool);

    // Oil brush colour: opaque, clicking the button picks from the image.
    QColor const colour = settings().value(QStringLiteral("currentColor"), QColor(Qt::white)).value<QColor>();
    ui.currentColorBtn->setEmptyAllowed(false);
    ui.currentColorBtn->setDialogMode(colorButton::DoubleClickOpensDialog);
    ui.currentColorBtn->SetButtonColor(colour.isValid() ? colour : QColor(Qt::white));
    // valueChanged is connected only below, so the starting colour is given to the brush by hand.
    setBrushColor(int(ui.currentColorBtn->displayColor().rgba()));
    connect(ui.currentColorBtn, &colorButton::clicked, this, &PluginUI::clickedColorButton);
    connect(ui.currentColorBtn, &colorButton::valueChanged, this, &PluginUI::setBrushColor);
    // A double click begins with a plain click, and that one has already started picking from the
    // image. Picking ends here, as the double click asks for the dialog.
    connect(ui.currentColorBtn, &colorButton::mouseDblClickEvent, this, &PluginUI::unsetTempEyeDropper);
}

void PluginUI::buildHotKeys()
{
    auto keys = [](std::initializer_list<QKeySequence> list) { return QList<QKeySequence>(list); };
    hotKeyList.emplace_back(ui.btnHelp, "Help", actionSet->showHelpAction());
    hotKeyList.emplace_back(ui.btnInfo, "About", actionSet->showAboutAction());
    hotKeyList.emplace_back(ui.btnOK, "Save Image", actionSet->applyAction());
    hotKeyList.emplace_back(ui.btnRun, "Run", actionSet->runAction());
    // Equal is the plus key without Shift on a US keyboard, and underscore and the braces below
    // are minus and the brackets with Shift. Listing both makes the shortcut work whether Shift is
    // held or not.
    hotKeyList.emplace_back(nullptr, "Zoom In",
                            keys({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL + Qt::Key_Plus),
                                  QKeySequence(Qt::Key_Equal), QKeySequence(Qt::CTRL + Qt::Key_Equal)}),
                            this, SLOT(zoomIn()));
    hotKeyList.emplace_back(nullptr, "Zoom Out",
                            keys({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL + Qt::Key_Minus),
                                  QKeySequence(Qt::Key_Underscore), QKeySequence(Qt::CTRL + Qt::Key_Underscore)}),
                            this, SLOT(zoomOut()));
    hotKeyList.emplace_back(nullptr, "Size down",
                            keys({QKeySequence(Qt::Key_BracketLeft), QKeySequence(Qt::Key_BraceLeft)}), this,
                            SLOT(keyBraceLeft()));
    hotKeyList.emplace_back(nullptr, "Size up",
                            keys({QKeySequence(Qt::Key_BracketRight), QKeySequence(Qt::Key_BraceRight)}), this,
                            SLOT(keyBraceRight()));
    hotKeyList.emplace_back(ui.btnUndo, "Undo", QKeySequence(Qt::CTRL + Qt::Key_Z));
    hotKeyList.emplace_back(ui.btnRedo, "Redo", QKeySequence(Qt::CTRL + Qt::Key_Y));
    hotKeyList.emplace_back(ui.btnOilBrush, "OilBrush", QKeySequence(Qt::Key_B));
    hotKeyList.emplace_back(ui.btnHandTool, "Hand", QKeySequence(Qt::Key_H));
    hotKeyList.emplace_back(ui.btnZoomTool, "Zoom", QKeySequence(Qt::Key_Z));
    hotKeyList.emplace_back(nullptr, "Eye Dropper", keys({QKeySequence(Qt::Key_I)}), this,
                            SLOT(clickedColorButton()));
    // Called after the list is complete. The destructor's removeHotkeysOf is the counterpart, and
    // it has to run before the window goes.
    initApplicationHotkeys(this);
}

void PluginUI::openTextureLibrary()
{
    QString const path = Nuvel::Surface::defaultLibraryPath();
    ui.zipviewComponent->showTreeView(false);
    bool const opened = ui.zipviewComponent->openArchive(path);
    if (opened) {
        ui.surfacePanel->loadLastFrame(QStringLiteral("3-Surface"),
                                       settings().value(QStringLiteral("textureZipFile")).toString());
    } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // On the offscreen platform nobody can close a modal box and the start would wait for
        // ever, so the text goes to the log. In both cases the window goes on without the library,
        // and setExternal below tells the canvas panel so.
        qWarning("%s", qPrintable(tr("Error opening texture library")));
    } else {
        QMessageBox::critical(this, QStringLiteral("Corvanta"), tr("Error opening texture library"),
                              QMessageBox::Ok);
    }
    ui.surfacePanel->setExternal(opened);
    connect(ui.zipviewComponent, &Nuvel::GUI::ZipViewUi::frameSelected, ui.surfacePanel,
            &Nuvel::SurfacePanelUI::frameSelected);
}

namespace {

// A text property (signature '8BIM') of the host: true with its UTF-8 text
// when the host knows the property.
bool hostTextProperty(FilterRecord const* record, PIType key, QString* text)
{
    // Cleared first, so a caller never reads an older text. True with an empty text means that the
    // host knows the property but gave nothing for it; false means that it could not be asked or
    // does not know it.
    text->clear();
    if (!record || !record->propertyProcs || !record->propertyProcs->getPropertyProc)
        return false;
    // Packs four characters into one number with the first in the highest byte: "8BIM" becomes
    // 0x3842494D. The step through uint8 keeps a character above 127 from being sign-extended and
    // spoiling the higher bytes.
    auto code = [](char const* c) {
        return PIType((std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
                      (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3])));
    };
    Handle handle = nullptr;
    std::intptr_t simple = 0;
    OSErr const err = record->propertyProcs->getPropertyProc(code("8BIM"), key, 0, &simple, &handle);
    HandleProcs* procs = record->handleProcs;
    if (!handle || !procs)
        return false;
    // There is no return between here and the dispose step at the end, so a handle that came
    // together with an error code is released as well.
    bool known = false;
    if (err == 0 && procs->getSizeProc && procs->lockProc) {
        known = true;
        std::int32_t const size = procs->getSizeProc(handle);
        if (size > 0) {
            // The text is copied into the QString while the handle is locked, because the pointer
            // counts only until the unlock. The size is passed along, as the bytes need not end
            // with a zero.
            if (Ptr bytes = procs->lockProc(handle, false)) {
                *text = QString::fromUtf8(bytes, size);
                if (procs->unlockProc)
                    procs->unlockProc(handle);
            }
        }
    }
    if (procs->disposeProc)
        procs->disposeProc(handle);
    return known;
}

} // namespace

void PluginUI::readDocumentName()
{
    docName.clear();
    QString title;
    if (!hostTextProperty(filterRecord, PIType(0x7469746Cu) /* 'titl' */, &title) || title.isEmpty())
        return;
    // Both kinds of slash are looked for and the later one wins. "/photos/cat.jpg" has its last
    // slash at 7, which gives the name "cat.jpg" and the folder "/photos". A bare "cat.jpg" gives
    // -1, and mid(0) keeps all of it. For "/cat.jpg" the cut is 0, and max(cut, 1) keeps the "/"
    // as the folder.
    int const cut = std::max(title.lastIndexOf(QLatin1Char('/')), title.lastIndexOf(QLatin1Char('\\')));
    docName = title.mid(cut + 1);
    // A host that names the document by its path tells where the photo is:
    // the file dialogs for pictures start there.
    QFileInfo const folder(title.left(std::max(cut, 1)));
    // A bare title, a relative path or a folder that does not exist on this machine leaves the
    // dialogs' start folder as it was.
    if (cut >= 0 && QDir::isAbsolutePath(title) && folder.isDir())
        Nuvel::GUI::NuvelImage::setDocumentFolder(folder.absoluteFilePath());
}

// An empty text covers two cases that the caller cannot tell apart: the host names no obstacle, or
// it does not know the property.
QString PluginUI::hostSaveProblem() const
{
    QString why;
    hostTextProperty(filterRecord, propResultCannotBeSaved, &why);
    return why;
}

// ---------------------------------------------------------------------------
// Rendering

bool PluginUI::hostImageLoaded() const
{
    // The source pyramid is filled only by a host load that succeeded, so its size doubles as the
    // sign that there is a photo. Previews, runs and tools are held back until then.
    return !DataUtils::fullSize(dataUtils.sourcePyramid()).isEmpty();
}

IRect PluginUI::recalcPreviewSize(IRect r, bool centre) const
{
    int const side = settings().value(QStringLiteral("PreviewRectSize"), 300).toInt();
    return previewRectangle(r, centre, hostImageLoaded(), DataUtils::fullSize(dataUtils.sourcePyramid()), side);
}

// Reads the panels into `option`; nothing on the screen changes. It starts from the defaults so
// that a field which neither panel writes has the same value each time, which the comparisons with
// paintedOption and with the preview's lastOption rely on.
void PluginUI::fillPanelsFrom(OilstrOption& option) const
{
    option = OilstrOption();
    ui.oilstrPanel->fromScreenTo(option);
    ui.varyingPanel->fromScreenTo(option.varying);
}

// The painting is current when the stroke settings and the state of the stroke lines are the ones
// noted at the end of the last complete run. The canvas is left out, as it can be laid on again
// without painting. Moving a slider away and back therefore makes the painting current again,
// without a new run.
bool PluginUI::paintingOfCurrentSettings() const
{
    if (!paintingHeld)
        return false;
    OilstrOption option;
    fillPanelsFrom(option);
    return option == paintedOption && dataUtils.history().getId() == paintedLines;
}

// Lays the canvas over the whole work plane again, but only when the panel's choice differs from
// the one applied last.
void PluginUI::canvasUpToDate()
{
    Nuvel::Surface::SurfaceOption canvas;
    ui.surfacePanel->fromScreenTo(canvas);
    if (!(canvas == ui.surfacePanel->postFilter.applied_option)) {
        ISize const size = dataUtils.workPlane().size();
        ui.surfacePanel->recalcResult(Nuvel::Detail::tRegion<int>(IRect(0, 0, size.width, size.height)));
    }
}

// Returns whether there is a painting the caller may go on with. A current one is taken without a
// question; for an older one the answer decides: Yes uses it and sets `asItIs`, No paints again,
// Cancel returns false. If there is no painting at all, it is made without asking. After a run the
// return is resultReady, so a run that was cancelled gives false.
bool PluginUI::paintingToUse(bool* asItIs)
{
    *asItIs = false;
    if (resultReady)
        return true;
    bool brushWorkAgreed = false;
    if (paintingHeld) {
        // The painting of earlier settings, perhaps retouched, is the
        // user's to keep: never painted over without their choice.
        bool const retouched = brushUndoRedo.canUndo();
        WarningDlg question(this);
        question.setWindowTitle(QCoreApplication::translate("Corvanta", "Warning"));
        question.setMessage(retouched ? tr("The painting was made before the stroke settings or the stroke-direction "
                                           "lines were changed, and it was retouched with brushes. Use the painting "
                                           "as it is, or paint it again with the settings now set (the brush work "
                                           "is then lost)?")
                                      : tr("The painting was made before the stroke settings or the stroke-direction "
                                           "lines were changed. Use the painting as it is, or paint it again with "
                                           "the settings now set?"));
        QDialogButtonBox* buttons = question.buttonBox();
        buttons->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        buttons->button(QDialogButtonBox::Yes)->setText(tr("&Use it as it is"));
        buttons->button(QDialogButtonBox::No)->setText(tr("&Paint again"));
        buttons->button(QDialogButtonBox::Yes)->setDefault(true);
        buttons->setCenterButtons(true);
        question.adjustSize();
        int const answer = question.exec();
        if (answer == QDialogButtonBox::Yes) {
            *asItIs = true;
            return true;
        }
        if (answer != QDialogButtonBox::No)
            return false;
        // The question above has already said that the brush work is lost when painting again, so
        // runFilter is told not to ask a second time.
        brushWorkAgreed = true;
    }
    runFilter(false, brushWorkAgreed);
    return resultReady;
}

void PluginUI::runFilter(bool ask, bool brushWorkAgreed)
{
    // runFilter handles events while it waits, so a click or timer can lead back here during a
    // run; the guard turns such a call into nothing. Callers learn the outcome from resultReady,
    // not from a return value.
    if (runGuard || !hostImageLoaded())
        return;
    // The destructor clears the flag on each way out of runFilter, also when the user declines the
    // question below.
    struct Guard
    {
        Guard() { runGuard = true; }
        ~Guard() { runGuard = false; }
    } guard;

    // Every run replaces the result and its brush history: brush work is
    // never dropped without the user's Yes, also when a stroke setting
    // changed since the last run (the result is then out of date but still
    // holds the retouching) or the run comes from After, Apply or Share.
    if (brushUndoRedo.count() > 0 && !brushWorkAgreed &&
        WarningDlg::MsgBox(this,
                           QCoreApplication::translate("Corvanta",
                                                       "Change the result by brushes will be lost, continue?"),
                           QCoreApplication::translate("Corvanta", "Warning")) != QDialogButtonBox::Yes) {
        actionSet->runAction()->setChecked(false);
        return;
    }
    // Applies only to a Run asked for by the user while the painting is already current. Runs
    // started by the After view or by paintingToUse pass false and skip it.
    if (ask && resultReady)
        filterThread.initOption();
    // The checked state of this action is what setBefore and my_surfaceValueChanged take as "a run
    // is on". It is set before any events are handled, and cleared on both ways out below.
    actionSet->runAction()->setChecked(true);
    setEnableGui(false, true);

    OilstrOption option;
    fillPanelsFrom(option);
    // Settings and line state are noted at the start and stored as painted only if the run
    // completes. They then describe what the thread was given, whatever happened to the panels in
    // between.
    int const lines = dataUtils.history().getId();
    filterThread.setFilterParam(option);
    bool const live = settings().value(QStringLiteral("LivePreview"), true).toBool();
    filterThread.liveView = live ? this : nullptr;
    liveFramesThisRun = 0;

    // What the After view and the history brush show now: a run that does
    // not paint the whole picture (stopped, cancelled, failed) leaves them
    // as they were, never with its unfinished canvas.
    Nuvel::DataStorage::DataPyramid const shownBefore = dataUtils.resultPyramid();
    Nuvel::DataStorage::PixelPlane const strokesBefore = dataUtils.effectPlane();

    filterThread.progress().reset();
    ui.mainView->SetProgressWidget(runProgressBar, 0);
    ui.mainView->SetTool(nullptr);
    processNonInput();

    filterThread.start(QThread::InheritPriority);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The wait handles all events, input included, so that the buttons of the progress bar work
    // and live frames get drawn. The 50 ms pause keeps the loop from using up a processor core. As
    // the method returns only after the run, its callers can read resultReady right away.
    while (filterThread.isRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    filterThread.wait();
    processNonInput();
    ui.mainView->SetProgressWidget(nullptr, 1000);
    // A close during the run that interrupted it goes on once the run's
    // caller is done: with its question about a painting there is.
    if (closeAfterRun) {
        closeAfterRun = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }

    if (!filterThread.completed()) {
        // The live frames showed the canvas as it grew: the views go back
        // to the last complete painting. After a stop the After view shows
        // it when it is the painting of the current settings, else the
        // Before view the photo; a cancel shows the Before view.
        bool const stopped = filterThread.progress().stopEarly() && !filterThread.progress().canceled() &&
                             !filterThread.outOfMemory() && !filterThread.swapFileFull();
        dataUtils.effectPlane() = strokesBefore;
        dataUtils.resultPyramid() = shownBefore;
        setEnableGui(true, true);
        actionSet->runAction()->setChecked(false);
        // resultReady still has its value from before this run, because it is set to true only
        // after a complete one. If it is true here, the picture put back above is the painting of
        // the current settings and worth showing.
        if (stopped && resultReady) {
            setToolMode(-1, false);
            if (!ui.btnAfter->isChecked())
                setBefore(false);
        } else {
            setBefore(true);
        }
        emit runFinished(false);
        return;
    }
    // The new strokes go into the work plane, where the brushes paint; the result pyramid is then
    // made from it by the canvas step below. Until that step the pyramid may still show a live
    // frame without canvas.
    dataUtils.workPlane() = dataUtils.effectPlane();
    // Set before setBefore(false) at the end, whose After branch would otherwise ask for another
    // run.
    resultReady = true;
    paintingHeld = true;
    paintedOption = option;
    paintedLines = lines;
    // The stored brush steps belong to the work plane that was just replaced, and undoing one
    // would put old pixels into the new painting. Clearing them also means that the next run has
    // no brush work to ask about.
    brushUndoRedo.clear();
    ISize const size = dataUtils.workPlane().size();
    ui.surfacePanel->recalcResult(Nuvel::Detail::tRegion<int>(IRect(0, 0, size.width, size.height)));
    ui.artsignPanel->resultChanged();
    setEnableGui(true, true);
    // Unchecked before setBefore is called, which reads it as a run still going on and would then
    // leave out the tools and the canvas check.
    actionSet->runAction()->setChecked(false);
    setToolMode(-1, false);
    if (!ui.btnAfter->isChecked())
        setBefore(false);
    emit runFinished(true);
}

// The strokes laid so far are no painting: the run ends as a cancelled one
// does, without its question, and takes no result (runFilter).
void PluginUI::stopFilter()
{
    // Only sets a flag for the worker. The wait in runFilter notices the end of the thread and
    // does the rest; a second click changes nothing.
    if (filterThread.isRunning() && !filterThread.progress().stopEarly())
        filterThread.progress().setStopEarly(true);
}

void PluginUI::exitCancel()
{
    if (filterThread.isRunning() && !filterThread.progress().canceled())
        askStopProcessing();
}

// True means that the run is to end, either by a cancel given earlier or by Yes now. The thread
// keeps painting while the question is open, so the run may already be over when the answer comes.
bool PluginUI::askStopProcessing()
{
    if (filterThread.progress().canceled())
        return true;
    if (WarningDlg::MsgBox(this, QCoreApplication::translate("Corvanta", "Interrupt image processing?"),
                           QCoreApplication::translate("Corvanta", "Warning")) != QDialogButtonBox::Yes)
        return false;
    filterThread.setCancel();
    return true;
}

void PluginUI::OnStopActionTriggered(bool)
{
    if (auto* bar = qobject_cast<Nuvel::Document::EvalProgressBar*>(ui.mainView->ProgressWidget()))
        bar->buttonClick();
}

void PluginUI::OnShow()
{
    // The renderer's first frame of a run is its blank canvas, before any
    // stroke: the view keeps the picture it shows until strokes arrive.
    if (liveFramesThisRun++ == 0)
        return;
    // A live frame shows the bare strokes, without the canvas step. When the run is over,
    // runFilter either builds the full result or puts back the picture shown before.
    dataUtils.resultPyramid() = dataUtils.effectPlane();
    if (!ui.btnAfter->isChecked())
        QTimer::singleShot(0, this, &PluginUI::setAfter);
}

void PluginUI::my_effectRectChanged(QRect q)
{
    if (!hostImageLoaded() || ui.mainView->Tool() != &previewRectTool || filterThread.isRunning() ||
        q.left() > q.right() || q.top() > q.bottom())
        return;
    OilstrOption option;
    fillPanelsFrom(option);
    Nuvel::Surface::SurfaceOption surface;
    ui.surfacePanel->fromScreenTo(surface);
    // QRect counts its right and bottom edges as inside, while IRect ends one past them. Left 10
    // and right 309 become 10 to 310, a width of 300. recalcPreview makes the opposite step.
    IRect const r(q.left(), q.top(), q.right() + 1, q.bottom() + 1);

    // The preview thread's fields are read only once it has ended: a run
    // under way writes them (and has set `ok` false at its start).
    if (previewThread->idle() && previewThread->ok && r == previewThread->lastRect &&
        option == previewThread->lastOption &&
        surface == previewThread->surface && dataUtils.history().getId() == previewThread->lastLineState)
        return;
    // The wait blocks this thread until the cancelled run has ended. The events handled after it
    // may start another preview, so this is a loop and not a single wait.
    while (previewThread->isRunning()) {
        if (previewThread->progress)
            previewThread->progress->setCanceled(true);
        previewThread->wait();
        processNonInput();
    }
    progress->reset();
    progress->setCanceled(false);
    progress->setStopEarly(false);
    progressBar->setButtonRole(Nuvel::Document::EvalProgressBar::NoButton);
    ui.mainView->SetProgressWidget(progressBar, 1000);
    processNonInput();
    // A request that those events delivered (a queued recalcPreview) may
    // have started a run meanwhile: this request's run replaces it, and the
    // thread's fields are written only while no run is on.
    if (previewThread->isRunning()) {
        // Unlike the loop above, this one handles no events. Nothing can start a run between its
        // end and the writing of the thread's fields below.
        while (previewThread->isRunning()) {
            if (previewThread->progress)
                previewThread->progress->setCanceled(true);
            previewThread->wait();
        }
        // The cancel just given went to the shared progress object; without a reset the new run
        // would start as a cancelled one.
        progress->reset();
        progress->setCanceled(false);
        progress->setStopEarly(false);
    }

    previewThread->rect = r;
    previewThread->option = option;
    previewThread->surface = surface;
    previewThread->progress = progress;
    ++m_previewStarts;
    previewThread->startRun(QThread::InheritPriority);
}

void PluginUI::recalcPreview()
{
    IRect const r = previewRectTool.EffectRect();
    // Turns the end-exclusive rectangle into QRect's inclusive edges. An empty rectangle from 0 to
    // 0 gives right -1, which is left of 0, and my_effectRectChanged drops it.
    my_effectRectChanged(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
}

void PluginUI::previewFinishEvent()
{
    // The end of an earlier run, delivered after a newer one started: the
    // newer run's own end shows its result.
    if (!previewThread->idle())
        return;
    // During a full run the view holds the run's own progress bar, and a preview that ends late
    // must not remove that one.
    if (ui.mainView->ProgressWidget() == progressBar)
        ui.mainView->SetProgressWidget(nullptr, 1000);
    // A cancelled or failed preview leaves the image shown so far in the frame.
    if (previewThread->ok)
        previewRectTool.setEffectImage(previewThread->image);
}

void PluginUI::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce)
        return;
    shownOnce = true;
    QTimer::singleShot(0, this, &PluginUI::showDroppedPictures);
    if (!loadOnFirstShow)
        return;
    loadHostImage();
    // Queued, so that the window has been laid out when the zoom is chosen. If the photo is not
    // there yet, there is nothing to fit, and hostLoadFinishEvent queues the same call again.
    QTimer::singleShot(0, this, &PluginUI::zoomInit);
}

void PluginUI::loadHostImage()
{
    setToolMode(-1, false);
    // Locking the window also ends a running preview. That has to come before the reset below,
    // because the preview and the loader use the same progress object.
    setEnableGui(false, false);
    progress->reset();
    progress->setCanceled(false);
    progressBar->setButtonRole(Nuvel::Document::EvalProgressBar::NoButton);
    ui.mainView->SetProgressWidget(progressBar, 1000);
    hostLoadThread->progress = progress;
    hostLoadThread->start(QThread::InheritPriority);
}

void PluginUI::hostLoadFinishEvent()
{
    ui.mainView->SetProgressWidget(nullptr, 1000);
    bool const ok = hostLoadThread->success() && !(hostLoadThread->progress && hostLoadThread->progress->canceled());
    if (ok) {
        // Source and result both start as the photo, so there is something to show in either view
        // before the first painting.
        dataUtils.sourcePyramid() = hostLoadThread->plane;
        dataUtils.resultPyramid() = hostLoadThread->plane;
    }
    hostLoadThread->progress = nullptr;
    hostLoadThread->plane = Nuvel::DataStorage::PixelPlane();
    setEnableGui(true, false);
    processNonInput();

    if (!ok) {
        QString const text = tr("Error loading image data from host application");
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            qWarning("%s", qPrintable(text));
        else
            QMessageBox::critical(this, Nuvel::AppVars::applicationName(), text, QMessageBox::Ok);
        if (result)
            *result = -128;
        // An exception must not cross Qt's event loop: the window closes,
        // and the filter entry ends the call when the loop is over.
        m_hostLoadFailed = true;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Both planes start with the photo, in its size, so that the brushes and the canvas step have
    // valid planes before the first run.
    dataUtils.effectPlane() = DataUtils::fullPlane(dataUtils.sourcePyramid());
    dataUtils.workPlane() = DataUtils::fullPlane(dataUtils.sourcePyramid());
    showPhotoScale();
    brushUndoRedo.clear();
    dataUtils.initStroke();
    if (auto* view = ui.mainView->Viewport(Nuvel::DataView::SplitIndexMaster))
        lineTool.makeLineShape(view, true, true);
    ui.artsignPanel->updateDataSize();
    filterThread.initOption();
    // Set before setToolMode(1, true) below, which queues recalcPreview; that call reads this
    // rectangle.
    previewRectTool.setEffectRect(recalcPreviewSize(IRect(), true), false);
    previewRectTool.setEnabled(true, false);
    // my_effectRectChanged skips a preview whose rectangle, settings and lines match the last one,
    // and the photo is not part of that comparison. After a new photo, the last preview must
    // therefore no longer count.
    previewThread->forget();
    resultReady = false;
    paintingHeld = false;
    if (!ui.btnBefore->isChecked())
        setBefore(true);
    setToolMode(1, true);
    QTimer::singleShot(0, this, &PluginUI::zoomInit);
}

// With `partial` only the controls are locked, and the main view stays usable so that a run can be
// stopped from its progress bar. Without it the whole window is disabled, as during the image
// load. On return from a disabling call no preview is running.
void PluginUI::setEnableGui(bool enable, bool partial)
{
    // The controls are locked before the wait for the preview below, which
    // repaints the window: a run that has begun never shows them on.
    if (partial) {
        for (QWidget* w : {static_cast<QWidget*>(ui.serviceTopPanel), static_cast<QWidget*>(ui.toolsPanel),
                           static_cast<QWidget*>(ui.stackedParams), static_cast<QWidget*>(ui.btnBefore),
                           static_cast<QWidget*>(ui.btnAfter)})
            w->setEnabled(enable);
        if (enable) {
            ui.mainView->unsetCursor();
            ui.mainNavigator->unsetCursor();
        } else {
            // A widget without a cursor of its own takes that of its window. The views get an
            // arrow so that the wait cursor set on the window below does not appear over them.
            ui.mainView->setCursor(Qt::ArrowCursor);
            ui.mainNavigator->setCursor(Qt::ArrowCursor);
        }
    } else {
        setEnabled(enable);
    }
    actionSet->setMenuState(enable ? TCorvantaActionSet::MenuIdle
                                   : (partial ? TCorvantaActionSet::MenuRunning : TCorvantaActionSet::MenuDisabled));
    if (!enable) {
        while (previewThread->isRunning()) {
            if (previewThread->progress)
                previewThread->progress->setCanceled(true);
            previewThread->wait();
            processNonInput();
        }
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void PluginUI::my_optionValueChanged()
{
    if (updating)
        return;
    QObject* from = sender();
    QWidget* w = qobject_cast<QWidget*>(from);
    // The sender tells where the change came from: only the two stroke pages, or a widget on them,
    // make the painting out of date. A change of canvas arrives through my_surfaceValueChanged,
    // with the canvas panel still as sender, and merely marks the preset here.
    bool const strokeParameter =
        w && (w == ui.pageOilstr || w == ui.pageVarying || ui.pageOilstr->isAncestorOf(w) ||
              ui.pageVarying->isAncestorOf(w));
    if (hostImageLoaded() && strokeParameter) {
        // The painting stays in the After view with its brush work; it is
        // the painting of the settings again once they are set back.
        resultReady = paintingOfCurrentSettings();
        if (!ui.btnBefore->isChecked())
            setBefore(true);
        // Both branches end in recalcPreview, since setToolMode queues it itself for mode 1. It is
        // queued so that the preview is started after the current signal has been dealt with.
        if (ui.btnMoveTool->isChecked())
            QTimer::singleShot(0, this, &PluginUI::recalcPreview);
        else
            setToolMode(1, true);
    }
    markPresetChanged();
}

void PluginUI::markPresetChanged()
{
    presetChanged = true;
    int const shown = ui.comboPresets->currentIndex();
    bool const fromBuiltIn = shown >= 0 && shown < builtInPresetCount;
    // A combo box that is not editable means that an untouched preset is shown, so only the first
    // change notes where the values came from. Say 10 presets are built in and number 3 is shown:
    // lastDefPreset becomes 3, the index -1, and the box turns editable with a new name derived
    // from that preset. On the next change only the comparison at the end has something to do.
    if (!ui.comboPresets->isEditable())
        presetChangedFrom = shown;
    if (fromBuiltIn) {
        lastDefPreset = shown;
        currentPreset = -1;
        ui.comboPresets->setCurrentIndex(-1);
    }
    if (!ui.comboPresets->isEditable()) {
        ui.savePreset->setEnabled(true);
        // A changed preset of one's own can still be deleted (the settings
        // stay as they are); a shipped one never.
        ui.deletePreset->setEnabled(!fromBuiltIn && shown >= builtInPresetCount);
        ui.resetParam->setEnabled(true);
        ui.comboPresets->setEditable(true);
        if (fromBuiltIn)
            ui.comboPresets->setEditText(makeUniquePresetName(presets, presets.value(shown).name()));
    }
    // Set back to the values of the preset they came from: that preset,
    // chosen, with nothing to save or reset.
    int const from = presetChangedFrom;
    if (from >= 0 && panelsHoldPreset(from)) {
        // The blocker keeps the return to the preset from being announced as a new index; the
        // panels already hold its values.
        QSignalBlocker const quiet(ui.comboPresets);
        currentPreset = from;
        presetChanged = false;
        presetChangedFrom = -1;
        showPresetState();
        ui.comboPresets->setCurrentIndex(from);
    }
}

void PluginUI::my_surfaceValueChanged()
{
    // A new canvas needs no new painting. With a current painting it is laid over the work plane
    // again and shown in the After view; otherwise only the preview is renewed. While a run is on,
    // the canvas waits, as the run ends by applying it.
    if (hostImageLoaded() && !actionSet->runAction()->isChecked()) {
        if (resultReady) {
            if (ui.btnBefore->isChecked())
                setBefore(false);
            ISize const size = dataUtils.workPlane().size();
            ui.surfacePanel->recalcResult(Nuvel::Detail::tRegion<int>(IRect(0, 0, size.width, size.height)));
        } else if (ui.btnMoveTool->isChecked()) {
            QTimer::singleShot(0, this, &PluginUI::recalcPreview);
        } else {
            setToolMode(1, true);
        }
    }
    my_optionValueChanged();
}

// ---------------------------------------------------------------------------
// Views and tools

void PluginUI::setBefore(bool before)
{
    // This comes first because the steps below, such as setToolMode and checkUndoRedo, ask the two
    // buttons which view is on.
    setBeforeInternal(before);
    ui.maskButtons->setEnabled(before);
    ui.frameBeforeTools->setVisible(before);
    ui.frameAfterTools->setVisible(!before);
    ui.btnOilBrush->setEnabled(!before);
    bool const loaded = hostImageLoaded();
    bool const running = actionSet->runAction()->isChecked();
    // Each view keeps the tool the user chose in it. A run switches every
    // tool off: back in the Before view, the tool the user had there comes
    // back (the preview frame unless they chose another or none), in the
    // view and in the navigator. A tool of the other view (a brush picked
    // in After) gives way to the view's own tool, and comes back in its view.
    if (loaded && !running && !comparingSwitch) {
        // Example: brush 7 (views 2) is on in After and the user goes to Before. 2 & 1 is 0, so
        // the tool remembered for Before, say 1, is switched on instead. afterViewTool stays 7,
        // and on the way back the same test finds that tool 1 does not belong to After and brings
        // the brush back.
        int const viewBit = before ? 1 : 2;
        int const mode = getToolMode();
        int const own = before ? beforeViewTool : afterViewTool;
        bool const otherViews = tools.contains(mode) && !(tools[mode].views & viewBit);
        if ((otherViews || (before && mode == 0)) && tools.contains(own) && (tools[own].views & viewBit))
            setToolMode(own, true);
    }
    if (loaded && !running) {
        // Tools for both views, the hand and the zoom, are left as they are. The others are handed
        // to the view or taken off it, according to their bit for this view.
        int const mode = getToolMode();
        if (tools.contains(mode) && tools[mode].views != 3)
            ui.mainView->SetTool((tools[mode].views & (before ? 1 : 2)) ? tools[mode].tool : nullptr);
    }
    if (loaded) {
        lineDecoration.SetVisible(before && ui.btnShowStroke->isChecked());
        ui.artsignPanel->setShow(!before);
    }
    checkUndoRedo();
    if (!before && loaded && !running) {
        if (resultReady) {
            Nuvel::Surface::SurfaceOption canvas;
            ui.surfacePanel->fromScreenTo(canvas);
            if (!(canvas == ui.surfacePanel->postFilter.applied_option)) {
                ISize const size = dataUtils.workPlane().size();
                ui.surfacePanel->recalcResult(Nuvel::Detail::tRegion<int>(IRect(0, 0, size.width, size.height)));
            }
        } else {
            // Going to After without a current painting starts a run. The call returns when that
            // run is over and may have gone back to Before by then, so the button is tested again
            // below.
            runFilter(false);
            // No to the brush question keeps the painting of earlier
            // settings: shown with the canvas the panel holds.
            if (!resultReady && paintingHeld && ui.btnAfter->isChecked())
                canvasUpToDate();
        }
    }
}

void PluginUI::setBeforeInternal(bool before)
{
    (before ? ui.btnBefore : ui.btnAfter)->setChecked(true);
    auto* shown = before ? &dataUtils.sourcePyramid() : &dataUtils.resultPyramid();
    auto* hidden = before ? &dataUtils.resultPyramid() : &dataUtils.sourcePyramid();
    for (Nuvel::GPU::FastViewport* view : {ui.mainView->MasterViewport(), ui.mainNavigator->NavigatorViewport()}) {
        if (!view)
            continue;
        // Both images are disconnected before one is connected. The view then holds exactly the
        // image to show, whatever was connected before; the constructor, for one, connects both.
        view->DisconnectImage(hidden);
        view->DisconnectImage(shown);
        view->ConnectImage(shown);
    }
    QFont bold = ui.btnBefore->font();
    QFont normal = bold;
    bold.setWeight(75);
    normal.setWeight(50);
    ui.btnBefore->setFont(before ? bold : normal);
    ui.btnAfter->setFont(before ? normal : bold);
}

// The buttons themselves are the only record of the current tool; 0 means that none is pressed.
// setToolMode keeps at most one of them pressed.
int PluginUI::getToolMode() const
{
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        if (it->button->isChecked())
            return it.key();
    return 0;
}

// Mode -1 stands for the current tool. With `checked` false all buttons are released, whatever the
// mode. The tool remembered for a view changes only when one is switched on, so code that switches
// tools off for a run does not lose the user's choice; toolBtnClick clears it when the user does
// so.
void PluginUI::setToolMode(int mode, bool checked)
{
    if (mode == -1)
        mode = getToolMode();
    bool const on = checked && tools.contains(mode);
    if (on && ui.btnBefore->isChecked() && (tools[mode].views & 1))
        beforeViewTool = mode;
    if (on && ui.btnAfter->isChecked() && (tools[mode].views & 2))
        afterViewTool = mode;
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        it->button->setChecked(on && it.key() == mode);
    if (!on) {
        ui.mainView->SetTool(nullptr);
        return;
    }
    if (mode == 3)
        lineTool.setMode(false);
    else if (mode == 2)
        lineTool.setMode(true);
    else if (mode == 1)
        QTimer::singleShot(0, this, &PluginUI::recalcPreview);
    // Without a photo the button may be pressed, but the view gets no tool. hostLoadFinishEvent
    // sets the tool again once the photo is there.
    ui.mainView->SetTool(hostImageLoaded() ? tools[mode].tool : nullptr);
}

void PluginUI::toolBtnClick(bool checked)
{
    QObject* from = sender();
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        if (it->button == from) {
            // The user switched the Before view's tool off: it stays off.
            if (!checked && ui.btnBefore->isChecked() && it.key() == beforeViewTool)
                beforeViewTool = 0;
            if (!checked && ui.btnAfter->isChecked() && it.key() == afterViewTool)
                afterViewTool = 0;
            setToolMode(it.key(), checked);
            return;
        }
    }
}

void PluginUI::zoomInit()
{
    if (!hostImageLoaded()) {
        dataUtils.sourcePyramid() = Nuvel::DataStorage::DataPyramid();
        dataUtils.resultPyramid() = Nuvel::DataStorage::DataPyramid();
    }
    // A value of 0 means that the zoom does not follow the window's size. It stays 0 with the
    // InitZoom setting or without a photo; after a fit it holds the zoom that was chosen, for
    // resizeEvent to compare with.
    autoZoom = 0;
    if (settings().value(QStringLiteral("InitZoom"), false).toBool()) {
        zoomScaleToOne();
    } else {
        zoomFitToView();
        if (hostImageLoaded())
            autoZoom = ui.mainView->ImageZoom();
    }
}

void PluginUI::placeFirstWindow()
{
    // No size remembered: large enough for the panel column with its preset
    // controls and the picture beside it, within nine tenths of the screen.
    QScreen const* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect const free = screen->availableGeometry();
    // On a free area of 1920 by 1040, nine tenths are 1728 by 936, so the window becomes 1400 by
    // 936 and is placed 260 from the left and 52 from the top. The minimum size is applied last
    // and wins on a very small screen.
    QSize const wanted = QSize(1400, 960)
                             .boundedTo(QSize(free.width() * 9 / 10, free.height() * 9 / 10))
                             .expandedTo(minimumSize());
    resize(wanted);
    move(free.x() + (free.width() - wanted.width()) / 2, free.y() + (free.height() - wanted.height()) / 2);
}

void PluginUI::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The zoom the window chose itself follows the window's size, until the
    // user zooms (the view's zoom then differs from the one chosen).
    if (autoZoom > 0)
        QTimer::singleShot(0, this, [this] {
            // Checked again when the timer fires, as the user may have zoomed since. The exact
            // comparison works because autoZoom was read from the same function, so a difference
            // means that the zoom was changed by something else.
            if (autoZoom > 0 && hostImageLoaded() && ui.mainView->ImageZoom() == autoZoom) {
                zoomFitToView();
                autoZoom = ui.mainView->ImageZoom();
            }
        });
}

void PluginUI::zoomIn()
{
    ui.mainView->SetImageZoom(Nuvel::ImageScale(ui.mainView->ImageZoom()).ZoomIn().zoom(), true);
}

void PluginUI::zoomOut()
{
    ui.mainView->SetImageZoom(Nuvel::ImageScale(ui.mainView->ImageZoom()).ZoomOut().zoom(), true);
}

// 100 % is one pixel of the photo per screen pixel: a photo past the
// working size is shown as its smaller working copy, which is then zoomed
// by the photo's size over the copy's (the zoom box's scale).
void PluginUI::zoomScaleToOne()
{
    double const copyScale = ui.mainNavigator->DisplayScale();
    ISize const image = DataUtils::fullSize(dataUtils.sourcePyramid());
    if (copyScale == 1.0 || !ui.mainView->BaseImageExist() || image.width < 1 || image.height < 1) {
        ui.mainView->Reset();
        return;
    }
    // A photo held at half its size has a scale of 0.5, so its copy is shown at 2.0 and one pixel
    // of the photo fills one screen pixel. The pivot is the middle of the copy.
    double const zoom = 1.0 / copyScale;
    ui.mainView->SetImagePivotScale(Nuvel::DPoint(image.width / 2.0, image.height / 2.0), Nuvel::DPoint(zoom, zoom),
                                    false);
}

// The whole photo in the view: fitted when the photo at 100 % would not
// lie whole in it, else at 100 %.
void PluginUI::zoomFitToView()
{
    Nuvel::GPU::FastViewport* view = ui.mainView->MasterViewport();
    ISize const image = DataUtils::fullSize(dataUtils.sourcePyramid());
    double const copyScale = ui.mainNavigator->DisplayScale();
    // Dividing by the scale gives the photo's own size: a copy 4000 wide at 0.5 stands for 8000.
    // One side that is too long is enough to fit the picture instead.
    bool const larger = view && ui.mainView->BaseImageExist() &&
                        (image.width / copyScale > view->width() || image.height / copyScale > view->height());
    if (larger)
        ui.mainView->Fit2Viewport(false);
    else
        zoomScaleToOne();
}

// Takes 4 off the size of the line tool in mode 3, otherwise off that of the current brush. With
// no tool on, tools.value(0) is an empty entry without a brush, and the key does nothing.
void PluginUI::keyBraceLeft()
{
    unsetTempEyeDropper();
    int const mode = getToolMode();
    if (mode == 3) {
        if (lineTool.brushSize > lineTool.brushSizeMin)
            lineTool.setBrushSize(lineTool.brushSize - 4);
    } else if (Nuvel::BrushTool* brush = tools.value(mode).brush) {
        if (brush->brushSize() > brush->minSize())
            brush->setBrushSize(brush->brushSize() - 4);
    }
}

void PluginUI::keyBraceRight()
{
    unsetTempEyeDropper();
    int const mode = getToolMode();
    if (mode == 3) {
        if (lineTool.brushSize < lineTool.brushSizeMax)
            lineTool.setBrushSize(lineTool.brushSize + 4);
    } else if (Nuvel::BrushTool* brush = tools.value(mode).brush) {
        if (brush->brushSize() < brush->maxSize())
            brush->setBrushSize(brush->brushSize() + 4);
    }
}

void PluginUI::recalcLineShape()
{
    // The shape drawn for the lines depends on the view's zoom and position, so it is made anew on
    // each signal of a zoom, a move or a resize. The lines themselves do not change here.
    if (!hostImageLoaded())
        return;
    if (auto* view = ui.mainView->Viewport(Nuvel::DataView::SplitIndexMaster))
        lineTool.makeLineShape(view, true, false);
}

void PluginUI::setShowStroke(bool show)
{
    lineDecoration.SetVisible(show);
}

void PluginUI::my_LineTool_on()
{
    if (!ui.btnShowStroke->isChecked())
        ui.btnShowStroke->setChecked(true);
    lineDecoration.SetVisible(true);
}

void PluginUI::my_LineTool_off(bool changed)
{
    if (!changed)
        return;
    // The new history state makes the drawn lines undoable and changes the id that
    // paintingOfCurrentSettings compares. The painting no longer fits the lines, but paintingHeld
    // stays set, so paintingToUse can still offer it.
    dataUtils.pushState();
    checkUndoRedo();
    resultReady = false;
}

void PluginUI::checkUndoRedo()
{
    auto const& history = dataUtils.history();
    // There are two separate undo lists: the stroke lines in the Before view and the brush work in
    // the After view. The two buttons stand for the list of the view that is on, so this runs on
    // each change of view too.
    saveStrokeBtn->setEnabled(history.current() > 0 && !dataUtils.lines().empty());
    if (ui.btnAfter->isChecked()) {
        ui.btnUndo->setEnabled(brushUndoRedo.canUndo());
        ui.btnRedo->setEnabled(brushUndoRedo.canRedo());
    } else {
        ui.btnUndo->setEnabled(history.canUndo());
        ui.btnRedo->setEnabled(history.canRedo());
    }
}

void PluginUI::stepHistory(bool back)
{
    // Steps the list that checkUndoRedo shows on the buttons. In Before the lines are switched to
    // visible as well, so that the user sees what the step changed.
    if (!ui.btnAfter->isChecked()) {
        auto const& history = dataUtils.history();
        if (back ? !history.canUndo() : !history.canRedo())
            return;
        if (back)
            dataUtils.undo();
        else
            dataUtils.redo();
        if (auto* view = ui.mainView->Viewport(Nuvel::DataView::SplitIndexMaster))
            lineTool.makeLineShape(view, true, true);
        if (!ui.btnShowStroke->isChecked())
            ui.btnShowStroke->setChecked(true);
        lineDecoration.SetVisible(true);
        if (ui.btnMoveTool->isChecked())
            QTimer::singleShot(0, this, &PluginUI::recalcPreview);
    } else {
        // No step is taken while a brush stroke is being drawn, as the stroke is still changing
        // the work plane that undo would write to.
        Nuvel::BrushTool* brush = tools.value(getToolMode()).brush;
        if (brush && brush->inTransaction())
            return;
        Nuvel::BrushUndoRedo::Region changed;
        bool const done = back ? brushUndoRedo.undo(dataUtils.workPlane(), changed)
                               : brushUndoRedo.redo(dataUtils.workPlane(), changed);
        // Only the region that the step touched gets its canvas again, not the whole picture.
        if (done)
            ui.surfacePanel->recalcResult(changed);
    }
    checkUndoRedo();
}

void PluginUI::undo()
{
    stepHistory(true);
}

void PluginUI::redo()
{
    stepHistory(false);
}

void PluginUI::setBrushColor(int argb)
{
    // The alpha that comes in is replaced by full opacity, and the brush gets just the lower 24
    // bits: 0x80FF0000 becomes opaque red and reaches the tool as 0xFF0000. The full colour is
    // kept for the destructor, which stores it for the next start.
    QColor c = QColor::fromRgba(QRgb(argb));
    c.setAlpha(255);
    oilBrushColor = c;
    oilBrushTool.setBrushColor(int(c.rgb() & 0xFFFFFFu));
}
