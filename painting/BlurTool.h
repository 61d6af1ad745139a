#pragma once
// A brush that softens the image where it is painted. The stroke paints a
// coverage track (the maximum of all dabs); each pixel under it is replaced
// by a Gaussian blur of the stroke's before-image whose deviation grows
// with the coverage (level k = coverage * 255 / 65535 uses sigma
// k * radius / 255, at most 15 taps). Painting twice over a place does not
// blur it twice: the blur always starts from the before-image, and only a
// higher coverage makes it blurrier. The blur runs once per job, on the
// pixels whose coverage changed since the last Apply.
//
// Works on 8-bit, 16-bit and float samples (rounded to the nearest integer
// for integer samples). Size 1..200 (default 100), radius 0.1..10.
#include "painting/BrushTool.h"

#include <QPointer>
#include "gui/Param.h"
#include "gui/PowerParam.h"

#include <vector>


namespace Nuvel {

class BlurTool : public BrushTool {
    Q_OBJECT
public:
    explicit BlurTool(QObject* parent = nullptr);
    ~BlurTool() override;

    void OnDisconnectImageWindow() override;
    QWidget* MakeContextUI() override;
    void TransactionBegin() override;
    void TransactionCommit() override;
    void TransactionRollback() override;
    void DrawOne(const NodeInfo& node) override;
    void DrawPair(const NodeInfo& previous, const NodeInfo& current) override;
    void Apply() override;
    // Recomputes the blur of the pixels of rect whose coverage changed since
    // the last call, from source into blurred, and copies the touched tiles
    // of blurred into destination.
    virtual void mixDataOnMask(const IRect& rect, const DataStorage::DataChannel& mask,
        const DataStorage::PixelPlane& source, DataStorage::PixelPlane& blurred, DataStorage::PixelPlane& destination);

    double radius() const { return radius_; }
    const std::vector<float>& kernel(int level) const { return kernels_[size_t(level)]; }
    const DataStorage::DataChannel& maskTrack() const { return maskTrack_; }
    PowerParam* sizeControl() const { return sizeControl_; }
    GUI::Param* hardnessControl() const { return hardnessControl_; }
    GUI::ParamDbl* radiusControl() const { return radiusControl_; }

public slots:
    void setRadius(double radius);
    void Retranslate() override;
    void AcceptContextUI(bool accepted);

private:
    double radius_ = 1.0;
    int savedSize_ = 100, savedHardness_ = 50;
    double savedRadius_ = 1.0;
    float carry_ = 0;
    std::vector<uint16_t> maskBuffer_;
    DataStorage::DataChannel maskTrack_;
    DataStorage::PixelPlane blurred_;
    DataStorage::DataChannel maskApplied_;
    std::vector<uint8_t> sourceBuffer_, resultBuffer_, changedFlags_;
    std::vector<std::vector<float>> kernels_;
    Region applyRegion_;
    double strokeRadius_ = 1.0;
    QPointer<PowerParam> sizeControl_;
    QPointer<GUI::Param> hardnessControl_;
    QPointer<GUI::ParamDbl> radiusControl_;
};

} // namespace Nuvel
