#pragma once
// The oil brush: retouches the painting with strokes of thick oil paint.
// Bristles carry the brush colour and a paint reserve that runs out along
// the stroke (Paint Reserve), pick up wet paint they pass (Color Mixing:
// the picture itself is wet paint, which also refills the reserve), are
// reloaded with the brush colour at every press (Cleaning) and press a
// relief that is lit (Relief). The engine is BristleBrush.h.
//
// Size 2..300 (default 50); the cursor is a flat ellipse (aspect 0.25)
// across the stroke direction, without a hardness outline.
#include "painting/BristleBrush.h"

#include <QPointer>
#include "gui/Param.h"
#include "gui/PowerParam.h"
#include <QCheckBox>


namespace Nuvel {

class OilBrushTool : public BristleBrush {
    Q_OBJECT
public:
    explicit OilBrushTool(QObject* parent = nullptr);
    ~OilBrushTool() override;

    QWidget* MakeContextUI() override;

    int reserve() const { return reserve_; }
    bool damping() const { return damping_; }
    bool washing() const { return washing_; }
    QColor brushColor() const { return brushColor_; }

    // The panel's controls while it exists (null otherwise).
    PowerParam* sizeControl() const { return sizeParam_; }
    GUI::Param* reliefControl() const { return reliefParam_; }
    GUI::Param* reserveControl() const { return reserveParam_; }
    QCheckBox* dampingControl() const { return dampingBox_; }
    QCheckBox* washingControl() const { return washingBox_; }
    QCheckBox* flatEndControl() const { return flatEndBox_; }

public slots:
    void setBrushSize(int v) override;
    void setRelief(int v);
    void setReserve(int v);
    void setDamping(bool on);
    void setWashing(bool on);
    void setFlatEnd(bool on);
    // Opaque colour 0xRRGGBB.
    void setBrushColor(int rgb);
    void Retranslate() override;
    void AcceptContextUI(bool accepted);

private:
    void saveSettings();

    struct Saved {
        int size = 50, relief = 20, reserve = 10;
        bool damping = true, washing = true, flatEnd = false;
    } saved_;
    QPointer<PowerParam> sizeParam_;
    QPointer<GUI::Param> reliefParam_;
    QPointer<GUI::Param> reserveParam_;
    QPointer<QCheckBox> dampingBox_;
    QPointer<QCheckBox> washingBox_;
    QPointer<QCheckBox> flatEndBox_;
};

} // namespace Nuvel
