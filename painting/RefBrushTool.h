#pragma once
// The relief brush ("3D brush"): raises brush-stroke relief on the painting
// without bringing new colour. Its bristles start every stroke empty, pick
// up the colours they pass (rate 0.8 - 0.1|p| per step), lay them down at
// the Smearing strength and press their heights into a lit relief. The
// engine is BristleBrush.h.
//
// Size 2..300 (default 50); Smearing 0..100 % (default 50); Relief 0..100
// (default 20). Only a size change rebuilds the bristles.
#include "painting/BristleBrush.h"

#include <QPointer>
#include "gui/Param.h"
#include "gui/PowerParam.h"
#include <QCheckBox>


namespace Nuvel {

class RefBrushTool : public BristleBrush {
    Q_OBJECT
public:
    explicit RefBrushTool(QObject* parent = nullptr);
    ~RefBrushTool() override;

    QWidget* MakeContextUI() override;

    float strength() const { return strength_; }

    PowerParam* sizeControl() const { return sizeParam_; }
    GUI::Param* strengthControl() const { return strengthParam_; }
    GUI::Param* reliefControl() const { return reliefParam_; }
    QCheckBox* flatEndControl() const { return flatEndBox_; }

public slots:
    void setBrushSize(int v) override;
    // strength = v clamped to 0..100, divided by 100.
    void setStrength(int v);
    void setRelief(int v);
    void setFlatEnd(bool on);
    void Retranslate() override;
    void AcceptContextUI(bool accepted);

private:
    void saveSettings();

    struct Saved {
        int size = 50;
        float strength = 0.5f;
        int relief = 20;
        bool flatEnd = false;
    } saved_;
    QPointer<PowerParam> sizeParam_;
    QPointer<GUI::Param> strengthParam_;
    QPointer<GUI::Param> reliefParam_;
    QPointer<QCheckBox> flatEndBox_;
};

} // namespace Nuvel
