#pragma once
// The form of the editor window: the top bar (file, share, strokes, undo,
// run and apply buttons), the tool column, the Before/After switch over the
// image window with the hint line under it, and the right-hand column with
// the navigator, the stage panels' tabs, the preset controls, the hint panel
// and the texture library page. Texts in translation context
// "PluginUIClass". The window's constructor styles and wires what this
// builds.

#include "app/ArtsignPanelUI.h"
#include "app/OilstrUI.h"
#include "app/SurfacePanelUI.h"
#include "app/VaryingUI.h"
#include "app/ZipViewUi.h"
#include "gui/ColorButton.h"
#include "gui/NuvelComboBox.h"
#include "gui/RollupBar.h"
#include "gui/RollupBox.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/NavigatorPanel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

class Ui_PluginUIClass
{
public:
    QWidget* centralwidget = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    Nuvel::GUI::RollupBar* topRollup = nullptr;
    QFrame* serviceTopPanel = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QToolButton* btnLink = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QToolButton* btnMenuLoad = nullptr;
    QToolButton* btnMenuSave = nullptr;
    QToolButton* btnShare = nullptr;
    QWidget* maskButtons = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QToolButton* btnShowStroke = nullptr;
    QWidget* undoRedoButtons = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QToolButton* btnUndo = nullptr;
    QToolButton* btnRedo = nullptr;
    QVBoxLayout* verticalLayout_10 = nullptr;
    QToolButton* btnTopbarMaxi = nullptr;
    QWidget* spacerWidget = nullptr;
    QToolButton* btnTopbarMini = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* btnRun = nullptr;
    QToolButton* btnOK = nullptr;
    QToolButton* btnInfo = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnOption = nullptr;

    QWidget* mainWindowWidget = nullptr;
    QHBoxLayout* hboxLayout3 = nullptr;
    QFrame* toolsPanel = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QFrame* frameBeforeTools = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QToolButton* btnMoveTool = nullptr;
    QWidget* lineTools = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    QToolButton* btnLinePen = nullptr;
    QToolButton* btnLineDrop = nullptr;
    QFrame* frameAfterTools = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QToolButton* btnSmudgeTool = nullptr;
    QToolButton* btnHistoryTool = nullptr;
    QToolButton* btnOilBrush = nullptr;
    colorButton* currentColorBtn = nullptr;
    QToolButton* btnRefBrush = nullptr;
    QFrame* line_4 = nullptr;
    QToolButton* btnHandTool = nullptr;
    QToolButton* btnZoomTool = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QFrame* maskLine = nullptr;
    QVBoxLayout* mainViewLayout = nullptr;
    QFrame* frameBeforeAfter = nullptr;
    QHBoxLayout* hboxLayout4 = nullptr;
    QPushButton* btnBefore = nullptr;
    QPushButton* btnAfter = nullptr;
    Nuvel::DataView::ImageWindowWidget* mainView = nullptr;
    QFrame* line_left_bottom = nullptr;
    QTextEdit* PLtextInfo2 = nullptr;
    QFrame* line = nullptr;
    QWidget* frameRight = nullptr;
    QGridLayout* gridLayout = nullptr;
    QStackedWidget* stackedRight = nullptr;
    QWidget* pageOption = nullptr;
    QVBoxLayout* vboxLayout3 = nullptr;
    Nuvel::GUI::RollupBox* boxNavigator = nullptr;
    Nuvel::DataView::NavigatorPanel* mainNavigator = nullptr;
    QFrame* line_under_nav = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    QStackedWidget* stackedParams = nullptr;
    QWidget* pageParams = nullptr;
    QVBoxLayout* verticalLayout_23 = nullptr;
    QFrame* optionBlock = nullptr;
    QVBoxLayout* _60 = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* pageOilstr = nullptr;
    QVBoxLayout* _61 = nullptr;
    OilstrUI* oilstrPanel = nullptr;
    QWidget* pageVarying = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    VaryingUI* varyingPanel = nullptr;
    QWidget* pageSign = nullptr;
    QVBoxLayout* _64 = nullptr;
    ArtsignPanelUI* artsignPanel = nullptr;
    QWidget* pageSurface = nullptr;
    QVBoxLayout* _73 = nullptr;
    Nuvel::SurfacePanelUI* surfacePanel = nullptr;
    QVBoxLayout* presetsLayout = nullptr;
    QLabel* presetBlock = nullptr;
    NuvelComboBox* comboPresets = nullptr;
    QHBoxLayout* _63 = nullptr;
    QPushButton* savePreset = nullptr;
    QPushButton* deletePreset = nullptr;
    QPushButton* resetParam = nullptr;
    QFrame* line_bottom = nullptr;
    QFrame* frameHints = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QTextEdit* PLtextInfo = nullptr;
    QWidget* pageLibrary = nullptr;
    QVBoxLayout* vboxLayout4 = nullptr;
    Nuvel::GUI::ZipViewUi* zipviewComponent = nullptr;

    void setupUi(QMainWindow* PluginUIClass)
    {
        if (PluginUIClass->objectName().isEmpty())
            PluginUIClass->setObjectName(QStringLiteral("PluginUIClass"));
        PluginUIClass->resize(700, 600);
        PluginUIClass->setMinimumSize(QSize(700, 600));

        centralwidget = new QWidget(PluginUIClass);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        vboxLayout = box<QVBoxLayout>(centralwidget, "vboxLayout", 0, 0, 0, 0, 0);

        topRollup = new Nuvel::GUI::RollupBar(centralwidget, Qt::NoToolBarArea, nullptr);
        topRollup->setObjectName(QStringLiteral("topRollup"));
        topRollup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        topRollup->setMinimumHeight(16);
        vboxLayout->addWidget(topRollup);

        serviceTopPanel = new QFrame(centralwidget);
        serviceTopPanel->setObjectName(QStringLiteral("serviceTopPanel"));
        serviceTopPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        serviceTopPanel->setMinimumHeight(50);
        hboxLayout = box<QHBoxLayout>(serviceTopPanel, "hboxLayout", 0, 0, 0, 10, 0);
        btnLink = toolButton(serviceTopPanel, "btnLink");
        addIcon(btnLink, ":/png/Resources/click_me-normal.png");
        btnLink->setIconSize(QSize(44, 44));
        hboxLayout->addWidget(btnLink);
        horizontalLayout_2 = box<QHBoxLayout>(nullptr, "horizontalLayout_2", 6, 4, 0, 0, 0);
        btnMenuLoad = topButton(serviceTopPanel, "btnMenuLoad");
        btnMenuSave = topButton(serviceTopPanel, "btnMenuSave");
        btnShare = topButton(serviceTopPanel, "btnShare");
        horizontalLayout_2->addWidget(btnMenuLoad);
        horizontalLayout_2->addWidget(btnMenuSave);
        horizontalLayout_2->addWidget(btnShare);
        hboxLayout->addLayout(horizontalLayout_2);
        maskButtons = widget(serviceTopPanel, "maskButtons");
        hboxLayout1 = box<QHBoxLayout>(maskButtons, "hboxLayout1", 6, 6, 0, 0, 0);
        btnShowStroke = topButton(maskButtons, "btnShowStroke");
        btnShowStroke->setCheckable(true);
        hboxLayout1->addWidget(btnShowStroke);
        hboxLayout->addWidget(maskButtons);
        undoRedoButtons = widget(serviceTopPanel, "undoRedoButtons");
        hboxLayout2 = box<QHBoxLayout>(undoRedoButtons, "hboxLayout2", 0, 6, 0, 6, 0);
        btnUndo = topButton(undoRedoButtons, "btnUndo");
        btnRedo = topButton(undoRedoButtons, "btnRedo");
        hboxLayout2->addWidget(btnUndo);
        hboxLayout2->addWidget(btnRedo);
        hboxLayout->addWidget(undoRedoButtons);
        verticalLayout_10 = box<QVBoxLayout>(nullptr, "verticalLayout_10", 0, 0, 0, 0, 0);
        btnTopbarMaxi = new QToolButton(serviceTopPanel);
        btnTopbarMaxi->setObjectName(QStringLiteral("btnTopbarMaxi"));
        btnTopbarMaxi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        btnTopbarMaxi->setAutoRaise(true);
        spacerWidget = widget(serviceTopPanel, "spacerWidget");
        spacerWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        btnTopbarMini = new QToolButton(serviceTopPanel);
        btnTopbarMini->setObjectName(QStringLiteral("btnTopbarMini"));
        btnTopbarMini->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        btnTopbarMini->setAutoRaise(true);
        verticalLayout_10->addWidget(btnTopbarMaxi);
        verticalLayout_10->addWidget(spacerWidget);
        verticalLayout_10->addWidget(btnTopbarMini);
        hboxLayout->addLayout(verticalLayout_10);
        horizontalLayout = box<QHBoxLayout>(nullptr, "horizontalLayout", 0, 0, 0, 0, 0);
        btnRun = topButton(serviceTopPanel, "btnRun");
        btnRun->setCheckable(true);
        btnOK = topButton(serviceTopPanel, "btnOK");
        btnInfo = topButton(serviceTopPanel, "btnInfo");
        btnHelp = topButton(serviceTopPanel, "btnHelp");
        btnOption = topButton(serviceTopPanel, "btnOption");
        for (QToolButton* b : {btnRun, btnOK, btnInfo, btnHelp, btnOption})
            horizontalLayout->addWidget(b);
        hboxLayout->addLayout(horizontalLayout);
        vboxLayout->addWidget(serviceTopPanel);

        mainWindowWidget = widget(centralwidget, "mainWindowWidget");
        hboxLayout3 = box<QHBoxLayout>(mainWindowWidget, "hboxLayout3", 0, 0, 0, 0, 0);
        toolsPanel = frame(mainWindowWidget, "toolsPanel");
        vboxLayout1 = box<QVBoxLayout>(toolsPanel, "vboxLayout1", 2, 0, 0, 0, 0);
        frameBeforeTools = frame(toolsPanel, "frameBeforeTools");
        verticalLayout_2 = box<QVBoxLayout>(frameBeforeTools, "verticalLayout_2", 2, 0, 0, 0, 0);
        btnMoveTool = columnButton(frameBeforeTools, "btnMoveTool", ":/style/tools/ns_preview-normal.png");
        verticalLayout_2->addWidget(btnMoveTool);
        lineTools = widget(frameBeforeTools, "lineTools");
        vboxLayout2 = box<QVBoxLayout>(lineTools, "vboxLayout2", 2, 0, 0, 0, 0);
        btnLinePen = columnButton(lineTools, "btnLinePen", ":/style/tools/ns_linepen-normal.png");
        btnLineDrop = columnButton(lineTools, "btnLineDrop", ":/style/tools/erase-normal.png");
        vboxLayout2->addWidget(btnLinePen);
        vboxLayout2->addWidget(btnLineDrop);
        verticalLayout_2->addWidget(lineTools);
        vboxLayout1->addWidget(frameBeforeTools);
        frameAfterTools = frame(toolsPanel, "frameAfterTools");
        verticalLayout_3 = box<QVBoxLayout>(frameAfterTools, "verticalLayout_3", 2, 0, 0, 0, 0);
        btnSmudgeTool = columnButton(frameAfterTools, "btnSmudgeTool", ":/style/tools/smudge-normal.png");
        btnHistoryTool = columnButton(frameAfterTools, "btnHistoryTool", ":/style/tools/history_brush-normal.png");
        btnOilBrush = columnButton(frameAfterTools, "btnOilBrush", ":/style/tools/oilbrush-normal.png");
        currentColorBtn = new colorButton(frameAfterTools);
        currentColorBtn->setObjectName(QStringLiteral("currentColorBtn"));
        currentColorBtn->setMinimumSize(QSize(27, 27));
        btnRefBrush = columnButton(frameAfterTools, "btnRefBrush", ":/style/tools/magic_brush-normal.png");
        verticalLayout_3->addWidget(btnSmudgeTool);
        verticalLayout_3->addWidget(btnHistoryTool);
        verticalLayout_3->addWidget(btnOilBrush);
        verticalLayout_3->addWidget(currentColorBtn, 0, Qt::AlignHCenter);
        verticalLayout_3->addWidget(btnRefBrush);
        vboxLayout1->addWidget(frameAfterTools);
        line_4 = lineFrame(toolsPanel, "line_4", QFrame::HLine, QFrame::Sunken);
        vboxLayout1->addWidget(line_4);
        btnHandTool = columnButton(toolsPanel, "btnHandTool", ":/style/tools/hand-normal.png");
        btnZoomTool = columnButton(toolsPanel, "btnZoomTool", ":/style/tools/zoom-normal.png");
        vboxLayout1->addWidget(btnHandTool);
        vboxLayout1->addWidget(btnZoomTool);
        spacerItem = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        vboxLayout1->addItem(spacerItem);
        hboxLayout3->addWidget(toolsPanel);
        maskLine = lineFrame(mainWindowWidget, "maskLine", QFrame::VLine, QFrame::Plain);
        hboxLayout3->addWidget(maskLine);

        mainViewLayout = box<QVBoxLayout>(nullptr, "mainViewLayout", 0, 0, 0, 0, 0);
        frameBeforeAfter = frame(mainWindowWidget, "frameBeforeAfter");
        hboxLayout4 = box<QHBoxLayout>(frameBeforeAfter, "hboxLayout4", 0, 0, 1, 0, 0);
        btnBefore = switchButton(frameBeforeAfter, "btnBefore");
        btnAfter = switchButton(frameBeforeAfter, "btnAfter");
        btnBefore->setChecked(true);
        hboxLayout4->addWidget(btnBefore);
        hboxLayout4->addWidget(btnAfter);
        mainViewLayout->addWidget(frameBeforeAfter);
        mainView = new Nuvel::DataView::ImageWindowWidget(mainWindowWidget);
        mainView->setObjectName(QStringLiteral("mainView"));
        mainView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        mainView->setFocusPolicy(Qt::StrongFocus);
        mainViewLayout->addWidget(mainView);
        line_left_bottom = lineFrame(mainWindowWidget, "line_left_bottom", QFrame::HLine, QFrame::Plain);
        mainViewLayout->addWidget(line_left_bottom);
        PLtextInfo2 = new QTextEdit(mainWindowWidget);
        PLtextInfo2->setObjectName(QStringLiteral("PLtextInfo2"));
        PLtextInfo2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        PLtextInfo2->setMinimumWidth(75);
        PLtextInfo2->setMaximumHeight(75);
        PLtextInfo2->setFrameShape(QFrame::NoFrame);
        PLtextInfo2->setReadOnly(true);
        mainViewLayout->addWidget(PLtextInfo2);
        hboxLayout3->addLayout(mainViewLayout);
        line = lineFrame(mainWindowWidget, "line", QFrame::VLine, QFrame::Plain);
        hboxLayout3->addWidget(line);

        frameRight = widget(mainWindowWidget, "frameRight");
        frameRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        frameRight->setMinimumWidth(270);
        gridLayout = new QGridLayout(frameRight);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        stackedRight = new QStackedWidget(frameRight);
        stackedRight->setObjectName(QStringLiteral("stackedRight"));

        pageOption = widget(nullptr, "pageOption");
        vboxLayout3 = box<QVBoxLayout>(pageOption, "vboxLayout3", 0, 0, 0, 0, 0);
        boxNavigator = new Nuvel::GUI::RollupBox(pageOption);
        boxNavigator->setObjectName(QStringLiteral("boxNavigator"));
        boxNavigator->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        boxNavigator->setMinimumHeight(18);
        mainNavigator = new Nuvel::DataView::NavigatorPanel();
        mainNavigator->setObjectName(QStringLiteral("mainNavigator"));
        mainNavigator->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        mainNavigator->setMinimumSize(QSize(200, 180));
        boxNavigator->setContent(mainNavigator);
        vboxLayout3->addWidget(boxNavigator);
        line_under_nav = lineFrame(pageOption, "line_under_nav", QFrame::HLine, QFrame::Sunken);
        vboxLayout3->addWidget(line_under_nav);
        scrollArea = new QScrollArea(pageOption);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = widget(nullptr, "scrollAreaWidgetContents");
        verticalLayout_5 = box<QVBoxLayout>(scrollAreaWidgetContents, "verticalLayout_5", 0, 0, 0, 0, 0);
        spacerItem1 = new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
        verticalLayout_5->addItem(spacerItem1);
        stackedParams = new QStackedWidget(scrollAreaWidgetContents);
        stackedParams->setObjectName(QStringLiteral("stackedParams"));
        stackedParams->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

        pageParams = widget(nullptr, "pageParams");
        verticalLayout_23 = box<QVBoxLayout>(pageParams, "verticalLayout_23", 2, 0, 0, 0, 0);
        optionBlock = frame(pageParams, "optionBlock");
        _60 = box<QVBoxLayout>(optionBlock, "_60", 0, 0, 0, 0, 0);
        tabWidget = new QTabWidget(optionBlock);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        tabWidget->setTabPosition(QTabWidget::North);
        tabWidget->setTabShape(QTabWidget::Triangular);
        pageOilstr = tabPage("pageOilstr", "_61", 0, _61);
        oilstrPanel = new OilstrUI(pageOilstr);
        panel(oilstrPanel, "oilstrPanel", _61);
        tabWidget->addTab(pageOilstr, QString());
        pageVarying = tabPage("pageVarying", "verticalLayout_4", 2, verticalLayout_4);
        varyingPanel = new VaryingUI(pageVarying);
        panel(varyingPanel, "varyingPanel", verticalLayout_4);
        tabWidget->addTab(pageVarying, QString());
        pageSign = tabPage("pageSign", "_64", 0, _64);
        artsignPanel = new ArtsignPanelUI(pageSign);
        panel(artsignPanel, "artsignPanel", _64);
        tabWidget->addTab(pageSign, QString());
        pageSurface = tabPage("pageSurface", "_73", 0, _73);
        surfacePanel = new Nuvel::SurfacePanelUI(pageSurface);
        panel(surfacePanel, "surfacePanel", _73);
        tabWidget->addTab(pageSurface, QString());
        _60->addWidget(tabWidget);
        verticalLayout_23->addWidget(optionBlock);

        presetsLayout = box<QVBoxLayout>(nullptr, "presetsLayout", 4, 5, 1, 5, 4);
        presetBlock = new QLabel(pageParams);
        presetBlock->setObjectName(QStringLiteral("presetBlock"));
        QFont bold = presetBlock->font();
        bold.setWeight(75);
        presetBlock->setFont(bold);
        presetsLayout->addWidget(presetBlock);
        comboPresets = new NuvelComboBox(pageParams);
        comboPresets->setObjectName(QStringLiteral("comboPresets"));
        comboPresets->setMaxVisibleItems(50);
        comboPresets->setInsertPolicy(QComboBox::NoInsert);
        comboPresets->setIconSize(QSize(0, 0));
        presetsLayout->addWidget(comboPresets);
        _63 = box<QHBoxLayout>(nullptr, "_63", 0, 0, 0, 0, 0);
        savePreset = pushButton(pageParams, "savePreset");
        deletePreset = pushButton(pageParams, "deletePreset");
        resetParam = pushButton(pageParams, "resetParam");
        _63->addWidget(savePreset);
        _63->addItem(new QSpacerItem(0, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        _63->addWidget(deletePreset);
        _63->addItem(new QSpacerItem(0, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        _63->addWidget(resetParam);
        presetsLayout->addLayout(_63);
        verticalLayout_23->addLayout(presetsLayout);
        stackedParams->addWidget(pageParams);
        verticalLayout_5->addWidget(stackedParams);
        line_bottom = lineFrame(scrollAreaWidgetContents, "line_bottom", QFrame::HLine, QFrame::Plain);
        verticalLayout_5->addWidget(line_bottom);
        frameHints = frame(scrollAreaWidgetContents, "frameHints");
        frameHints->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        verticalLayout = box<QVBoxLayout>(frameHints, "verticalLayout", 0, 0, 0, 0, 0);
        PLtextInfo = new QTextEdit(frameHints);
        PLtextInfo->setObjectName(QStringLiteral("PLtextInfo"));
        PLtextInfo->setMinimumHeight(40);
        PLtextInfo->setFrameShape(QFrame::NoFrame);
        PLtextInfo->setReadOnly(true);
        verticalLayout->addWidget(PLtextInfo);
        verticalLayout_5->addWidget(frameHints);
        scrollArea->setWidget(scrollAreaWidgetContents);
        vboxLayout3->addWidget(scrollArea);
        stackedRight->addWidget(pageOption);

        pageLibrary = widget(nullptr, "pageLibrary");
        vboxLayout4 = box<QVBoxLayout>(pageLibrary, "vboxLayout4", 2, 2, 2, 2, 2);
        zipviewComponent = new Nuvel::GUI::ZipViewUi(pageLibrary);
        zipviewComponent->setObjectName(QStringLiteral("zipviewComponent"));
        vboxLayout4->addWidget(zipviewComponent);
        stackedRight->addWidget(pageLibrary);
        gridLayout->addWidget(stackedRight, 0, 0, 3, 1);
        hboxLayout3->addWidget(frameRight);
        vboxLayout->addWidget(mainWindowWidget);

        PluginUIClass->setCentralWidget(centralwidget);
        retranslateUi(PluginUIClass);
        stackedRight->setCurrentIndex(0);
        stackedParams->setCurrentIndex(0);
        tabWidget->setCurrentIndex(0);
        QMetaObject::connectSlotsByName(PluginUIClass);
    }

    void retranslateUi(QMainWindow* PluginUIClass)
    {
        PluginUIClass->setWindowTitle(QCoreApplication::translate("PluginUIClass", "PluginUI"));
        btnMenuLoad->setToolTip(QCoreApplication::translate("PluginUIClass", "load files, presets or outlines"));
        btnMenuLoad->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_LoadMenuBtn"));
        btnMenuSave->setToolTip(QCoreApplication::translate("PluginUIClass", "save files, presets or outlines"));
        btnMenuSave->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_SaveMenuBtn"));
        btnShowStroke->setToolTip(QCoreApplication::translate("PluginUIClass", "Show Stroke"));
        btnShowStroke->setStatusTip(QCoreApplication::translate("PluginUIClass", "BTN_SHOWSTROKES_HINT"));
        btnMoveTool->setToolTip(QCoreApplication::translate("PluginUIClass", "Preview"));
        btnMoveTool->setStatusTip(QCoreApplication::translate("PluginUIClass", "BTN_MOVETOOL_HINT"));
        btnLinePen->setToolTip(QCoreApplication::translate("PluginUIClass", "Stroke Direction"));
        btnLinePen->setStatusTip(QCoreApplication::translate("PluginUIClass", "BTN_LINEPEN_HINT"));
        btnLineDrop->setToolTip(QCoreApplication::translate("PluginUIClass", "Eraser"));
        btnLineDrop->setStatusTip(QCoreApplication::translate("PluginUIClass", "BTN_LINEDROP_HINT"));
        btnSmudgeTool->setToolTip(QCoreApplication::translate("PluginUIClass", "Smudge tool"));
        btnSmudgeTool->setStatusTip(QCoreApplication::translate("PluginUIClass", "BTN_SMUDGE_HINT"));
        currentColorBtn->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_oilBrushColor"));
        btnBefore->setText(QCoreApplication::translate("PluginUIClass", "Before"));
        btnAfter->setText(QCoreApplication::translate("PluginUIClass", "After"));
        pageOilstr->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_OilstrTab"));
        tabWidget->setTabText(tabWidget->indexOf(pageOilstr), QCoreApplication::translate("PluginUIClass", "Oil"));
        tabWidget->setTabText(tabWidget->indexOf(pageVarying), QCoreApplication::translate("PluginUIClass", "Varying"));
        pageSign->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_SignTab"));
        tabWidget->setTabText(tabWidget->indexOf(pageSign), QCoreApplication::translate("PluginUIClass", "Text"));
        pageSurface->setStatusTip(QCoreApplication::translate("PluginUIClass", "HINT_SurfaceTab"));
        tabWidget->setTabText(tabWidget->indexOf(pageSurface), QCoreApplication::translate("PluginUIClass", "Canvas"));
        presetBlock->setText(QCoreApplication::translate("PluginUIClass", "Presets"));
        comboPresets->setStatusTip(QCoreApplication::translate("PluginUIClass", "button preset list TEXT hint"));
        savePreset->setStatusTip(QCoreApplication::translate("PluginUIClass", "button save preset TEXT hint"));
        savePreset->setText(QCoreApplication::translate("PluginUIClass", "Save"));
        deletePreset->setStatusTip(QCoreApplication::translate("PluginUIClass", "button delete preset TEXT hint"));
        deletePreset->setText(QCoreApplication::translate("PluginUIClass", "Delete"));
        resetParam->setStatusTip(QCoreApplication::translate("PluginUIClass", "button reset preset TEXT hint"));
        resetParam->setText(QCoreApplication::translate("PluginUIClass", "Reset"));
    }

private:
    template <class Layout>
    static Layout* box(QWidget* owner, char const* name, int spacing, int l, int t, int r, int b)
    {
        Layout* layout = owner ? new Layout(owner) : new Layout();
        layout->setObjectName(QString::fromLatin1(name));
        layout->setSpacing(spacing);
        layout->setContentsMargins(l, t, r, b);
        return layout;
    }
    static QWidget* widget(QWidget* parent, char const* name)
    {
        QWidget* w = new QWidget(parent);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    static QFrame* frame(QWidget* parent, char const* name)
    {
        QFrame* f = new QFrame(parent);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    }
    static QFrame* lineFrame(QWidget* parent, char const* name, QFrame::Shape shape, QFrame::Shadow shadow)
    {
        QFrame* f = frame(parent, name);
        f->setFrameShape(shape);
        f->setFrameShadow(shadow);
        return f;
    }
    static void addIcon(QAbstractButton* button, char const* path)
    {
        QIcon icon;
        icon.addFile(QString::fromLatin1(path), QSize(), QIcon::Normal, QIcon::Off);
        button->setIcon(icon);
    }
    static QToolButton* toolButton(QWidget* parent, char const* name)
    {
        QToolButton* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        return b;
    }
    static QToolButton* topButton(QWidget* parent, char const* name)
    {
        QToolButton* b = toolButton(parent, name);
        b->setIconSize(QSize(34, 34));
        return b;
    }
    static QToolButton* columnButton(QWidget* parent, char const* name, char const* icon)
    {
        QToolButton* b = toolButton(parent, name);
        b->setMinimumSize(QSize(29, 29));
        b->setIconSize(QSize(24, 24));
        b->setCheckable(true);
        addIcon(b, icon);
        return b;
    }
    static QPushButton* switchButton(QWidget* parent, char const* name)
    {
        QPushButton* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setMinimumHeight(20);
        b->setMaximumHeight(20);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFlat(true);
        return b;
    }
    static QPushButton* pushButton(QWidget* parent, char const* name)
    {
        QPushButton* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }
    QWidget* tabPage(char const* name, char const* layoutName, int spacing, QVBoxLayout*& layout)
    {
        QWidget* page = widget(nullptr, name);
        layout = box<QVBoxLayout>(page, layoutName, spacing, 2, 2, 2, 2);
        return page;
    }
    static void panel(QWidget* panelWidget, char const* name, QVBoxLayout* layout)
    {
        panelWidget->setObjectName(QString::fromLatin1(name));
        panelWidget->setMinimumHeight(50);
        layout->addWidget(panelWidget);
        layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    }
};
