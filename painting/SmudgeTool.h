#pragma once
// The finger-smudge brush: picks up the colours under the tip when the
// button goes down and drags them along the stroke, mixing them with the
// colours it passes. Every one-pixel step of the integer path moves the
// carried colour of each tip cell toward the canvas under it by
// (1 - strength), and the canvas takes the carried colour in proportion to
// the tip mask. Cells that started outside the image pick up the first
// colour they meet.
//
// Samples are processed as 16-bit integers for 8- and 16-bit images and as
// floats for float images. Size 1..300 (default 100), hardness 0..100,
// strength 1..100 % (default 50).
#include "painting/BrushTool.h"

#include <QPointer>
#include "gui/Param.h"
#include "gui/PowerParam.h"

#include <vector>


namespace Nuvel {

class SmudgeTool : public BrushTool {
    Q_OBJECT
public:
    explicit SmudgeTool(QObject* parent = nullptr);
    ~SmudgeTool() override;

    void OnDisconnectImageWindow() override;
    QWidget* MakeContextUI() override;
    void TransactionBegin() override;
    void DrawOne(const NodeInfo& node) override;
    void DrawPair(const NodeInfo& previous, const NodeInfo& current) override;

    // One dab at integer pixel p on a box buffer of nch samples per pixel.
    template <class T>
    void ProcessShape(T* box, int nch, const IRect& boxRect, const IPoint& p);

    float strength() const { return strength_; }
    PowerParam* sizeControl() const { return sizeControl_; }
    GUI::Param* hardnessControl() const { return hardnessControl_; }
    GUI::Param* strengthControl() const { return strengthControl_; }

public slots:
    // strength = percent clamped to 1..100, divided by 100.
    void setStrength(int percent);
    void Retranslate() override;
    void AcceptContextUI(bool accepted);

private:
    bool floatSamples() const;
    DataStorage::PixelFormat workingFormat() const;

    float strength_ = 0.5f;
    int savedSize_ = 100, savedHardness_ = 50;
    float savedStrength_ = 0.5f;
    // Per stroke (worker): the carried colours, one cell per tip pixel.
    std::vector<uint8_t> pickup_;
    std::vector<uint8_t> covered_;
    std::vector<uint8_t> boxBuffer_;
    bool hasStart_ = false;
    IPoint start_{0, 0};
    float strokeStrength_ = 0.5f;
    QPointer<PowerParam> sizeControl_;
    QPointer<GUI::Param> hardnessControl_;
    QPointer<GUI::Param> strengthControl_;
};

} // namespace Nuvel
