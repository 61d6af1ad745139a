/*
 * Keeps the settings of a bristle brush and the options panel that edits them; the stroke engine
 * is in the base class. The panel's controls call the setters, so a change takes effect while the
 * panel is still open. Each opening snapshots the current values, and closing without acceptance
 * copies them back.
 */
#include "painting/RefBrushTool.h"

#include "gui/Param.h"
#include "gui/PowerParam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Nuvel {

RefBrushTool::RefBrushTool(QObject* parent) : BristleBrush(Relief, parent)
{
    strength_ = 0.5f;
    relief_ = 20;
    flatEnd_ = false;
}

RefBrushTool::~RefBrushTool()
{
    // Called in this body because the members declared in this class are destroyed before a base
    // destructor runs.
    StopJobContext();
}

void RefBrushTool::setBrushSize(int v)
{
    BrushTool::setBrushSize(v);
    // The bristle arrays depend on the size, so they are marked for rebuilding.
    arraysReady_ = false;
}

void RefBrushTool::setStrength(int v)
{
    strength_ = std::clamp(v, 0, 100) / 100.0f;
}

void RefBrushTool::setRelief(int v)
{
    relief_ = v;
}

void RefBrushTool::setFlatEnd(bool on)
{
    flatEnd_ = on;
}

void RefBrushTool::saveSettings()
{
    saved_.size = brushSize_;
    saved_.strength = strength_;
    saved_.relief = relief_;
    saved_.flatEnd = flatEnd_;
}

QWidget* RefBrushTool::MakeContextUI()
{
    // A panel that already exists is handed back with a fresh snapshot, so a later cancel returns
    // to the values at this call.
    if (contextPanel_) {
        saveSettings();
        return contextPanel_;
    }
    QWidget* panel = createContextPanel();
    if (!panel)
        return nullptr;
    QVBoxLayout* layout = contextLayout();
    sizeParam_ = new PowerParam(panel);
    sizeParam_->setRange(minSize_, maxSize_, 100);
    sizeParam_->setRepeatTime(300);
    // As with the other controls, the value is set before connecting, so filling the panel does
    // not call the setter.
    sizeParam_->setValue(brushSize_);
    connect(sizeParam_.data(), SIGNAL(valueChanged(int)), this, SLOT(setBrushSize(int)));
    layout->addWidget(sizeParam_);
    strengthParam_ = new GUI::Param(panel);
    strengthParam_->setRange(0, 100);
    strengthParam_->setValue(int(std::lround(strength_ * 100.0f)));
    connect(strengthParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setStrength(int)));
    layout->addWidget(strengthParam_);
    reliefParam_ = new GUI::Param(panel);
    reliefParam_->setRange(0, 100);
    reliefParam_->setValue(relief_);
    connect(reliefParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setRelief(int)));
    layout->addWidget(reliefParam_);
    flatEndBox_ = new QCheckBox(QStringLiteral("Flat Brush"), panel);
    flatEndBox_->setChecked(flatEnd_);
    connect(flatEndBox_.data(), SIGNAL(toggled(bool)), this, SLOT(setFlatEnd(bool)));
    layout->addWidget(flatEndBox_);
    installContextEvent();
    // Comes after the controls are created: Retranslate passes over null pointers and gives no
    // label to a missing control.
    Retranslate();
    saveSettings();
    return panel;
}

void RefBrushTool::AcceptContextUI(bool accepted)
{
    if (!accepted) {
        // This qualified call bypasses the override above, so the array reset it would have made
        // is repeated on the next line.
        BrushTool::setBrushSize(saved_.size);
        arraysReady_ = false;
        strength_ = saved_.strength;
        relief_ = saved_.relief;
        flatEnd_ = saved_.flatEnd;
    }
    closeContextPanel();
}

void RefBrushTool::Retranslate()
{
    if (!contextPanel_)
        return;
    if (sizeParam_) {
        sizeParam_->setText(QCoreApplication::translate("Brushes", "Brush size, px"));
        sizeParam_->setStatusTip(statusTip("Brushes", "BRUSH_SIZE_PARAM_HINT"));
    }
    if (strengthParam_) {
        strengthParam_->setText(QCoreApplication::translate("Brushes", "Strength, %", "3DBrush"));
        strengthParam_->setStatusTip(statusTip("Brushes", "3DBrush_HINT_Strength"));
    }
    if (reliefParam_) {
        reliefParam_->setText(QCoreApplication::translate("BrushesArtistic", "Relief, %", "Common"));
        reliefParam_->setStatusTip(statusTip("BrushesArtistic", "All_HINT_Relief", "Common"));
    }
    if (flatEndBox_) {
        flatEndBox_->setText(QCoreApplication::translate("BrushesArtistic", "Flat Brush"));
        flatEndBox_->setStatusTip(statusTip("BrushesArtistic", "All_HINT_FlatBrush"));
    }
}

} // namespace Nuvel
