#pragma once
// The editor window of one filter call: the effect's document and its
// threads, the view and painting tools, the form with the stage panels, the
// progress bars, the actions and hot keys, the presets and the texture
// library browser, wired together by the constructor.
//
// The host image is loaded in a worker thread when the window is first
// shown; a small rectangle of the painting is rendered in a second worker
// whenever a stroke or canvas parameter changes; Run paints the whole image
// in the effect thread. Every worker reports through a progress object whose
// bar sits in the image window and is cancelled through its cancel flag.
//
// GUI thread only.

#include "app/FilterPreviewThread.h"
#include "app/PluginUIForm.h"
#include "base/Rect.h"
#include "effect/CorvantaFilterThread.h"
#include "effect/DataUtils.h"
#include "gpu/Decoration.h"
#include "gui/EvalProgressBar.h"
#include "gui/NuvelStyledPushBTab.h"
#include "app/ActionSet.h"
#include "app/OptionsBlock.h"
#include "effect/BasePreset.h"
#include "imagewindow/MoveTool.h"
#include "imagewindow/PreviewRectTool.h"
#include "imagewindow/ZoomTool.h"
#include "painting/BrushUndoRedo.h"
#include "painting/EyeDropTool.h"
#include "painting/HistoryTool.h"
#include "painting/LineTool.h"
#include "painting/OilBrushTool.h"
#include "painting/RefBrushTool.h"
#include "painting/SmudgeTool.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <vector>

class HostLoadThread;
class progressObject;
class QCloseEvent;
class QButtonGroup;
class QLabel;
class QSettings;
struct FilterRecord;

namespace Nuvel {
struct sPluginOption;
namespace GUI {
class PublishMenu;
}
} // namespace Nuvel

// One entry of a top button's pop-up menu: where the created entry button
// is stored, and its skin icon prefix.
struct s_menuItem
{
    QToolButton** target;
    char const* icon;
};

// Turns `button` into a pop-up of a column of 40 x 40 icon buttons, one per
// item, that opens at the first press.
void makeButtonMenu(QToolButton* button, std::vector<s_menuItem> const& items);

class PluginUI : public QMainWindow
{
    Q_OBJECT
public:
    struct s_toolDef
    {
        Nuvel::DataView::AbstractTool* tool = nullptr;
        // The same tool as a brush (null for tools that are not brushes):
        // brush size keys and undo go through it.
        Nuvel::BrushTool* brush = nullptr;
        QToolButton* button = nullptr;
        // bit 1: usable in the Before view, bit 2: in the After view.
        int views = 0;
    };

    PluginUI(QWidget* parent, FilterRecord* record, short* result);
    ~PluginUI() override;

    Ui_PluginUIClass ui;

    // Inspection.
    Nuvel::Effect::DataUtils& document() { return dataUtils; }
    QMap<int, s_toolDef> const& toolRegistry() const { return tools; }
    TCorvantaActionSet* actions() const { return actionSet; }
    FilterPreviewThread* preview() const { return previewThread; }
    HostLoadThread* hostLoader() const { return hostLoadThread; }
    progressObject* progressData() const { return progress; }
    Nuvel::Document::EvalProgressBar* previewProgressBar() const { return progressBar; }
    Nuvel::Document::EvalProgressBar* runProgress() const { return runProgressBar; }
    Nuvel::Effect::CorvantaFilterThread& effectThread() { return filterThread; }
    Nuvel::DataView::PreviewRectTool& previewTool() { return previewRectTool; }
    Nuvel::LineTool& strokeTool() { return lineTool; }
    QString documentName() const { return docName; }
    bool isResultReady() const { return resultReady; }
    // The After view and the brush layer hold a whole-image painting, of
    // the settings shown or of earlier ones, perhaps retouched: closing
    // asks, Apply can write it as it is.
    bool holdsPainting() const { return paintingHeld || brushUndoRedo.count() > 0; }
    bool hostImageLoaded() const;
    // The mode whose button is checked (the first in mode order), 0 none.
    int getToolMode() const;
    QColor brushColor() const { return oilBrushColor; }
    bool tempEyeDropperOn() const { return eyeDropperActive; }
    Nuvel::EyeDropTool& eyeDropper() { return eyeDropTool; }
    // Renders started by the preview (for tests: the number of times the
    // preview thread was started).
    int previewStarts() const { return m_previewStarts; }

    // True once a host load has failed: the window has told the user and
    // closed itself; the call ends with its result code at -128 and the
    // filter entry raises "getFromHost" once the window's loop is over.
    bool hostLoadFailed() const { return m_hostLoadFailed; }
    // Load the host's image when the window is first shown (the default);
    // off for a window shown over a document filled by other means.
    bool loadOnFirstShow = true;

    // Tells the user, in one message box, of the canvas texture and the
    // signature picture that the settings or the options shown named but
    // that could not be read and are not used (the panels' notes); nothing
    // when there are none. Runs once the window is shown, and again for
    // each note that comes later.
    void showDroppedPictures();
    // The zoom box shows the photo's scale: a photo past the working size
    // is shown as its smaller working copy (run when the host's image has
    // come).
    void showPhotoScale();

    // Size and place of the preview rectangle (see previewRectangle).
    Nuvel::IRect recalcPreviewSize(Nuvel::IRect r, bool centre) const;

    // Whole-image render; `ask`: Run pressed by the user. With
    // `brushWorkAgreed` the user has already agreed to lose the brush work
    // (no second question).
    void runFilter(bool ask, bool brushWorkAgreed = false);
    void setEnableGui(bool enable, bool partial);

public slots:
    void runFilter() { runFilter(true); }
    void stopFilter();
    void exitCancel();
    // True when the user answered Yes and the run is cancelled.
    bool askStopProcessing();
    void OnStopActionTriggered(bool);
    void my_effectRectChanged(QRect q);
    void recalcPreview();
    Nuvel::IRect recalcPreviewSize(Nuvel::IRect r) const { return recalcPreviewSize(r, false); }
    void previewFinishEvent();
    void loadHostImage();
    void hostLoadFinishEvent();
    void OnShow();
    void my_optionValueChanged();
    void my_surfaceValueChanged();

    // Views and tools.
    void setBefore(bool before = true);
    void setAfter() { setBefore(false); }
    void setToolMode(int mode, bool checked);
    void toolBtnClick(bool checked);
    void zoomInit();
    void zoomIn();
    void zoomOut();
    void zoomFitToView();
    void zoomScaleToOne();
    void keyBraceLeft();
    void keyBraceRight();
    void recalcLineShape();
    void setShowStroke(bool show);
    void my_LineTool_on();
    void my_LineTool_off(bool changed);
    void checkUndoRedo();
    void undo();
    void redo();
    // Eyedropper and events (PluginUIEvents.cpp).
    void clickedColorButton();
    void dosetTempEyeDropper();
    void unsetTempEyeDropper();
    void colorSelected(QColor colour);
    void setBrushColor(int argb);

    // Options, language, skin, hints, sharing (PluginUIOptions.cpp).
    void showOption();
    void setLang(QString const& language);
    void OnStyleChanged();
    void switchHints();
    void resizeParamPanel();
    void OnShowAboutTriggered();
    void OnPublishClicked(QString const& service);

    // Apply (PluginUIRun.cpp): the painting with its signature into the
    // host document; the window closes when it was written.
    // Writes the painting back to the host and closes the window; false
    // (the window stays open, the user is told) when nothing was written.
    bool saveChanges();
    // Why the host cannot write the painting where it goes once the window
    // is gone (a host that writes it to a file knows, others do not say):
    // empty when it can or does not say.
    QString hostSaveProblem() const;
    // Outlines (PluginUIOutlines.cpp): export and import of the
    // stroke-direction lines.
    void my_btnLoadOutlines_clicked();
    void my_btnSaveOutlines_clicked();

    // Presets (PluginUIPresets.cpp).
    void my_btnLoadPresets_clicked();
    void my_btnSavePresets_clicked();
    void my_comboPresets_changed(int index);
    void my_comboPresets_highlighted(int index);
    void my_comboPresets_popupHided();
    void my_savePreset_clicked();
    void my_deletePreset_clicked();
    void my_resetParam_clicked();
    // Declared for the preset thumbnails rendered on demand, which this
    // window does not do: they do nothing.
    void presetRendered(int) {}
    void processQueuedPreviews() {}
    void presetRenderCanceled() {}
    void presetRenderFinished() {}
    void updatePresetPreview(int) {}
    void updatePresetPreviews() {}
    void cancelPresetPreviews() {}
    void reinitPresetPreviews() {}

public:
    // The preset list: 0 the default entry, then the shipped presets, a
    // separator (empty name, id 0) at builtInPresetCount - 1, then the
    // user's presets. Every entry but the separator carries an id taken
    // from presetIdCounter; the combo box item i shows entry i.
    // The three stages' option sets shown in the panels, and showing a set
    // (choosing the first preset that gives it, if any).
    void getOptions(Nuvel::sPluginOption& options) const;
    void setOptions(Nuvel::sPluginOption const& options);
    // The image to share: the result with the signature drawn in; false
    // without a host image or when the render it needs was cancelled.
    bool PublishPrepareDP(Nuvel::DataStorage::DataPyramid& pyramid);
    // May the window close? Asks about an unapplied result.
    bool closeQuest();
    void makeWindowTitle();
    // The decoration that draws the stroke-direction lines over the view.
    const Nuvel::GPU::Decoration& strokeLinesDecoration() const { return lineDecoration; }

    // The file both outlines dialogs propose: the outlines folder, the
    // document's name without its last extension, ".direction".
    QString proposedOutlinesPath() const;

    static int builtInPresetCount;
    static int presetIdCounter;
    QList<Nuvel::Effect::BasePreset> const& presetList() const { return presets; }
    int chosenPreset() const { return currentPreset; }
    int lastBuiltInPreset() const { return lastDefPreset; }
    bool isPresetChanged() const { return presetChanged; }
    Nuvel::Effect::BasePreset const& screenValues() const { return screenPreset; }
    QWidget* presetPreviewWidget() const { return presetPreviewPopup; }
    std::vector<QImage> const& presetPictures() const { return presetPreviews; }

    // Builds the list and the combo box; reads the user's presets and the
    // remembered choice from the settings group "Oilstr" when mask is 0 or
    // odd.
    void loadPresets(int mask);
    // Writes the user's presets and the choice (the whole group is
    // rewritten) when mask is 0 or odd.
    void savePresets(int mask);
    void loadPresetPreviews();
    void makeComboList();
    void updateComboList();
    // Makes entry `index` the chosen one and shows it in the panels; with
    // `apply` the preview is brought up to date as well.
    void setCurrentPreset(int index, bool apply);
    void fromScreenTo(Nuvel::Effect::BasePreset& preset) const;
    void toScreenFrom(Nuvel::Effect::BasePreset const& preset);
    void FilterParamsFromPreset(Nuvel::Effect::BasePreset const& preset, Nuvel::Effect::OilstrOption& oil,
                                Nuvel::Surface::SurfaceOption& canvas, Nuvel::Signature::ArtsignOption& sign,
                                bool loadImage) const;

signals:
    // A whole-image run ended (true: a new result was taken).
    void runFinished(bool taken);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void placeFirstWindow();
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSettings& settings() const;
    void buildTopBar();
    void buildPanels();
    void buildTools();
    void buildHotKeys();
    void openTextureLibrary();
    void readDocumentName();
    void fillPanelsFrom(Nuvel::Effect::OilstrOption& option) const;
    // True when the painting held was made with the stroke settings and
    // the stroke-direction lines shown now.
    bool paintingOfCurrentSettings() const;
    // Apply and sharing with a painting of other settings: the user chooses
    // between the painting as it is (true, `asItIs` set) and a new run of
    // the settings shown (true once it painted); false: nothing to use.
    bool paintingToUse(bool* asItIs);
    // The canvas of the After image follows the canvas panel.
    void canvasUpToDate();
    void setBeforeInternal(bool before);
    // Undo (back) or redo of the line history in the Before view, of the
    // brush edits in the After view.
    void stepHistory(bool back);

    QPointer<QWidget> m_self;
    NuvelStyledPushBTab pushBTabStyle;
    Nuvel::Effect::DataUtils dataUtils;
    Nuvel::GPU::Decoration lineDecoration;
    Nuvel::DataView::PreviewRectTool previewRectTool;
    Nuvel::DataView::MoveTool moveTool;
    Nuvel::DataView::ZoomTool zoomTool;
    Nuvel::LineTool lineTool;
    Nuvel::SmudgeTool smudgeTool;
    Nuvel::HistoryTool historyTool;
    Nuvel::OilBrushTool oilBrushTool;
    Nuvel::RefBrushTool refBrushTool;
    Nuvel::BrushUndoRedo brushUndoRedo;
    QMap<int, s_toolDef> tools;
    FilterRecord* filterRecord;
    short* result;
    QString docName;
    Nuvel::Effect::CorvantaFilterThread filterThread;
    Nuvel::Document::EvalProgressBar* runProgressBar = nullptr;
    progressObject* progress = nullptr;
    Nuvel::Document::EvalProgressBar* progressBar = nullptr;
    FilterPreviewThread* previewThread = nullptr;
    HostLoadThread* hostLoadThread = nullptr;
    bool resultReady = false;
    // A whole-image run has painted the After image (see holdsPainting),
    // with these stroke settings and this state of the lines.
    bool paintingHeld = false;
    Nuvel::Effect::OilstrOption paintedOption;
    int paintedLines = 0;
    // The window was closed during a run and the user chose to interrupt
    // it: the window goes on closing once the run has ended.
    bool closeAfterRun = false;
    // Live frames the effect showed in the current whole-image run.
    int liveFramesThisRun = 0;
    // The fitting zoom the window chose itself (0: the user's or none).
    double autoZoom = 0;
    // The tool the user last chose in the Before view and in the After
    // view (0: none).
    int beforeViewTool = 1;
    int afterViewTool = 0;
    // True while a press on the image compares the views: the views'
    // own tools are not switched for it.
    bool comparingSwitch = false;
    bool updating = false;
    TCorvantaActionSet* actionSet;
    QCursor eyeDropCursor;
    Nuvel::EyeDropTool eyeDropTool;
    QToolButton* loadStrokeBtn = nullptr;
    QToolButton* loadPresetBtn = nullptr;
    QToolButton* saveStrokeBtn = nullptr;
    QToolButton* savePresetBtn = nullptr;
    Nuvel::GUI::PublishMenu* publishMenu = nullptr;
    QButtonGroup* beforeAfter = nullptr;
    QColor oilBrushColor;
    bool eyeDropperActive = false;
    Nuvel::DataView::AbstractTool* savedTool = nullptr;
    bool comparing = false;
    int m_previewStarts = 0;
    bool shownOnce = false;
    bool m_hostLoadFailed = false;

    // The page whose hint the tab under the pointer shows.
    QWidget* hintedTab = nullptr;

    // Presets.
    void showPresetState();
    // The box after the panels' values changed (by the user, or set without
    // the user's hand: the painting used as it is): changed from the preset
    // they came from, or that preset chosen again when they are its values.
    void markPresetChanged();
    // Whether the panels hold exactly the values of entry `index`.
    bool panelsHoldPreset(int index) const;
    // Asks for the name to save the panels' values under, offering
    // `offered`; empty when the user cancels.
    QString askPresetName(QString const& offered);
    QList<Nuvel::Effect::BasePreset> presets;
    int currentPreset = -1;
    int lastDefPreset = 0;
    bool presetChanged = false;
    // The entry the changed values came from (-1: none, as after a delete):
    // set back to its values, it is chosen again.
    int presetChangedFrom = -1;
    // The name of the user preset just deleted, whose settings the panels
    // still show: Save offers it (empty once a preset is chosen or saved).
    QString deletedPresetName;
    Nuvel::Effect::BasePreset screenPreset;
    std::vector<QImage> presetPreviews;
    QSize presetPreviewSize = QSize(360, 457);
    QWidget* presetPreviewPopup = nullptr;
    QLabel* presetPreviewLabel = nullptr;
};
