// The editor window's temporary eyedropper (one pick of the oil brush
// colour from the After image), press-to-compare on the image and the
// application-wide event filter (hints from status tips, no hot keys during
// a drag, double clicks on the hand and zoom buttons).
#include "app/PluginUI.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

void PluginUI::clickedColorButton()
{
    if (!resultReady || ui.mainView->Tool() == &eyeDropTool)
        return;
    if (!ui.btnAfter->isChecked())
        setBefore(false);
    if (ui.mainView->Tool() != &oilBrushTool)
        setToolMode(7, true);
    if (hostImageLoaded())
        dosetTempEyeDropper();
}

void PluginUI::dosetTempEyeDropper()
{
    if (eyeDropperActive || ui.mainView->Tool() == &eyeDropTool)
        return;
    eyeDropperActive = true;
    savedTool = ui.mainView->Tool();
    ui.currentColorBtn->setSelected(true);
    ui.currentColorBtn->setCursor(eyeDropCursor);
    eyeDropTool.pyramid = &dataUtils.resultPyramid();
    ui.mainView->SetTool(&eyeDropTool);
    connect(&eyeDropTool, &Nuvel::EyeDropTool::colorSelected, this, &PluginUI::colorSelected);
}

void PluginUI::unsetTempEyeDropper()
{
    if (!eyeDropperActive)
        return;
    ui.currentColorBtn->unsetCursor();
    ui.currentColorBtn->setSelected(false);
    disconnect(&eyeDropTool, &Nuvel::EyeDropTool::colorSelected, this, &PluginUI::colorSelected);
    ui.mainView->SetTool(savedTool);
    savedTool = nullptr;
    eyeDropperActive = false;
}

void PluginUI::colorSelected(QColor colour)
{
    unsetTempEyeDropper();
    ui.currentColorBtn->SetButtonColor(colour);
}

bool PluginUI::event(QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton) {
            bool const press = e->type() == QEvent::MouseButtonPress;
            QWidget* under = QApplication::widgetAt(mouse->globalPos());
            Nuvel::DataView::AbstractTool* tool = ui.mainView->Tool();
            bool const onImage = under && (under == ui.mainView || ui.mainView->isAncestorOf(under));
            if (onImage && ui.mainView->BaseImageExist() && resultReady &&
                (!tool || tool == &previewRectTool)) {
                QScopedValueRollback<bool> const compareSwitch(comparingSwitch, true);
                if (press && !comparing) {
                    comparing = true;
                    setBefore(!ui.btnBefore->isChecked());
                    return true;
                }
                if (!press && comparing) {
                    comparing = false;
                    setBefore(!ui.btnBefore->isChecked());
                    return true;
                }
            } else if (!press && comparing) {
                comparing = false;
            }
        }
    }
    return QMainWindow::event(e);
}

bool PluginUI::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Hide:
        if (presetPreviewPopup && presetPreviewPopup->isVisible() && ui.comboPresets->view() &&
            (o == ui.comboPresets->view() || o == ui.comboPresets->view()->window()))
            presetPreviewPopup->hide();
        break;
    case QEvent::Shortcut:
        if (QApplication::mouseButtons() != Qt::NoButton)
            return true;
        break;
    case QEvent::Enter:
    case QEvent::MouseMove:
        // The tab under the pointer shows the hint of its page: the tab bar
        // has no hint of its own, and the tab widget's would stay. (The tab
        // bar follows the pointer without hover events.)
        if (o == ui.tabWidget->tabBar()) {
            QPoint const at = e->type() == QEvent::Enter ? static_cast<QEnterEvent*>(e)->pos()
                                                          : static_cast<QMouseEvent*>(e)->pos();
            int const tab = ui.tabWidget->tabBar()->tabAt(at);
            QWidget* page = tab >= 0 ? ui.tabWidget->widget(tab) : nullptr;
            if (page && !page->statusTip().isEmpty() && page != hintedTab) {
                hintedTab = page;
                QStatusTipEvent tip(page->statusTip());
                QCoreApplication::sendEvent(ui.tabWidget->tabBar(), &tip);
            }
        }
        break;
    case QEvent::Leave:
        if (o == ui.tabWidget->tabBar())
            hintedTab = nullptr;
        break;
    case QEvent::MouseButtonPress:
        if (ui.mainView->Tool() == &eyeDropTool && eyeDropperActive) {
            auto* mouse = static_cast<QMouseEvent*>(e);
            QWidget* under = QApplication::widgetAt(mouse->globalPos());
            if (!under || !(under == ui.mainView || ui.mainView->isAncestorOf(under)))
                unsetTempEyeDropper();
        }
        break;
    case QEvent::StatusTip: {
        QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        if (!tip.isEmpty()) {
            tip.replace(QStringLiteral("<FONT COLOR=\"#18115A\">"), QStringLiteral("<FONT COLOR=\"white\">"),
                        Qt::CaseInsensitive); // the catalogues spell the tag in either case
            ui.PLtextInfo->setHtml(tip);
            ui.PLtextInfo2->setHtml(tip);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (hostImageLoaded()) {
            if (o == ui.btnHandTool) {
                QTimer::singleShot(0, this, &PluginUI::zoomFitToView);
                return true;
            }
            if (o == ui.btnZoomTool) {
                QTimer::singleShot(0, this, &PluginUI::zoomScaleToOne);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return false;
}
