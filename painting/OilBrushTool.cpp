/*
 * Holds the oil brush's settings and the popup panel that edits them. The controls call the
 * setters directly, so a change reaches the tool while the panel is still open; the setters for
 * size, relief, reserve, damping, washing and colour also clear arraysReady_ to mark derived data
 * as stale. MakeContextUI takes a snapshot of the settings, and AcceptContextUI writes it back
 * when the panel is cancelled.
 */
#include "painting/OilBrushTool.h"

#include "gui/Param.h"
#include "gui/PowerParam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace Nuvel {

OilBrushTool::OilBrushTool(QObject* parent) : BristleBrush(Oil, parent) {}

OilBrushTool::~OilBrushTool()
{
    // Called here because the members of this class are destroyed before the base class
    // destructors run.
    StopJobContext();
}

void OilBrushTool::setBrushSize(int v)
{
    BrushTool::setBrushSize(v);
    arraysReady_ = false;
}

void OilBrushTool::setRelief(int v)
{
    relief_ = v;
    arraysReady_ = false;
}

void OilBrushTool::setReserve(int v)
{
    reserve_ = v;
    arraysReady_ = false;
}

void OilBrushTool::setDamping(bool on)
{
    damping_ = on;
    arraysReady_ = false;
}

void OilBrushTool::setWashing(bool on)
{
    washing_ = on;
    arraysReady_ = false;
}

void OilBrushTool::setFlatEnd(bool on)
{
    // Leaves arraysReady_ as it is, unlike the other setters here.
    flatEnd_ = on;
}

void OilBrushTool::setBrushColor(int rgb)
{
    // Takes the colour as 0xRRGGBB and ignores any higher byte: 0xFF8000 gives 255, 128, 0.
    brushColor_ = QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    arraysReady_ = false;
}

// The brush colour is not part of the snapshot, so cancelling the panel does not bring back an
// earlier one.
void OilBrushTool::saveSettings()
{
    saved_.size = brushSize_;
    saved_.relief = relief_;
    saved_.reserve = reserve_;
    saved_.damping = damping_;
    saved_.washing = washing_;
    saved_.flatEnd = flatEnd_;
}

QWidget* OilBrushTool::MakeContextUI()
{
    if (contextPanel_) {
        // A reused panel needs a fresh snapshot, or cancelling would go back to the settings of an
        // earlier opening.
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
    // Here and below the value is set before the signal is connected, so filling a control does
    // not call its setter and clear arraysReady_.
    sizeParam_->setValue(brushSize_);
    // String-based connections are resolved at run time: renaming a slot still compiles, but the
    // control then stops working with only a warning.
    connect(sizeParam_.data(), SIGNAL(valueChanged(int)), this, SLOT(setBrushSize(int)));
    layout->addWidget(sizeParam_);
    reliefParam_ = new GUI::Param(panel);
    reliefParam_->setRange(0, 100);
    reliefParam_->setValue(relief_);
    connect(reliefParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setRelief(int)));
    layout->addWidget(reliefParam_);
    reserveParam_ = new GUI::Param(panel);
    reserveParam_->setRange(0, 100);
    reserveParam_->setValue(reserve_);
    connect(reserveParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setReserve(int)));
    layout->addWidget(reserveParam_);
    dampingBox_ = new QCheckBox(QStringLiteral("Color Mixing"), panel);
    dampingBox_->setChecked(damping_);
    connect(dampingBox_.data(), SIGNAL(toggled(bool)), this, SLOT(setDamping(bool)));
    layout->addWidget(dampingBox_);
    washingBox_ = new QCheckBox(QStringLiteral("Washing"), panel);
    washingBox_->setChecked(washing_);
    connect(washingBox_.data(), SIGNAL(toggled(bool)), this, SLOT(setWashing(bool)));
    layout->addWidget(washingBox_);
    // Sets the starting state by hand, since the toggled connections below act only on later
    // changes. With damping on, the reserve control is disabled and the washing box enabled; with
    // it off, the reverse.
    reserveParam_->setDisabled(damping_);
    washingBox_->setEnabled(damping_);
    connect(dampingBox_.data(), SIGNAL(toggled(bool)), reserveParam_.data(), SLOT(setDisabled(bool)));
    connect(dampingBox_.data(), SIGNAL(toggled(bool)), washingBox_.data(), SLOT(setEnabled(bool)));
    flatEndBox_ = new QCheckBox(QStringLiteral("Flat Brush"), panel);
    flatEndBox_->setChecked(flatEnd_);
    connect(flatEndBox_.data(), SIGNAL(toggled(bool)), this, SLOT(setFlatEnd(bool)));
    layout->addWidget(flatEndBox_);
    installContextEvent();
    // Must follow the creation of the controls, because it gives texts only to those that exist.
    Retranslate();
    saveSettings();
    return panel;
}

// Accepting has nothing to store, as the setters have already applied each change. Cancelling
// writes the fields directly, so arraysReady_ is cleared here once for all of them.
void OilBrushTool::AcceptContextUI(bool accepted)
{
    if (!accepted) {
        BrushTool::setBrushSize(saved_.size);
        arraysReady_ = false;
        relief_ = saved_.relief;
        reserve_ = saved_.reserve;
        damping_ = saved_.damping;
        washing_ = saved_.washing;
        flatEnd_ = saved_.flatEnd;
    }
    closeContextPanel();
}

// Looks the texts up again on each call, so it can be repeated after a language change; without a
// panel it does nothing.
void OilBrushTool::Retranslate()
{
    if (!contextPanel_)
        return;
    if (sizeParam_) {
        sizeParam_->setText(QCoreApplication::translate("Brushes", "Brush size, px"));
        sizeParam_->setStatusTip(statusTip("Brushes", "BRUSH_SIZE_PARAM_HINT"));
    }
    if (reliefParam_) {
        // "Common" is Qt's disambiguation argument and takes part in the lookup, so it has to
        // match the translation entry; the flat brush texts are looked up without one.
        reliefParam_->setText(QCoreApplication::translate("BrushesArtistic", "Relief, %", "Common"));
        reliefParam_->setStatusTip(statusTip("BrushesArtistic", "All_HINT_Relief", "Common"));
    }
    if (reserveParam_) {
        reserveParam_->setText(QCoreApplication::translate("BrushesArtistic", "Paint Reserve, %", "Common"));
        reserveParam_->setStatusTip(statusTip("BrushesArtistic", "All_HINT_PaintReserve", "Common"));
    }
    if (dampingBox_) {
        dampingBox_->setText(QCoreApplication::translate("BrushesArtistic", "Color Mixing", "Common"));
        dampingBox_->setStatusTip(statusTip("BrushesArtistic", "All_HINT_ColorMixing", "Common"));
    }
    if (washingBox_) {
        washingBox_->setText(QCoreApplication::translate("BrushesArtistic", "Washing", "Common"));
        washingBox_->setStatusTip(statusTip("BrushesArtistic", "All_HINT_Washing", "Common"));
    }
    if (flatEndBox_) {
        flatEndBox_->setText(QCoreApplication::translate("BrushesArtistic", "Flat Brush"));
        flatEndBox_->setStatusTip(statusTip("BrushesArtistic", "All_HINT_FlatBrush"));
    }
}

} // namespace Nuvel
