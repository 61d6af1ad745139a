#pragma once
// The history brush paints an earlier state of the picture back through
// the brush tip: with "Restore to Original" (the default) the host image as
// loaded (the Before pyramid), otherwise the effect's result before any
// brush edits. Every stroke accumulates a coverage track of tip dabs
// (coverages unite like screens, so passing over a place again within one
// stroke never exceeds full coverage); Apply recomputes
//   work = snapshot + (source - snapshot) * coverage * strength
// from the stroke's snapshot, so the result depends only on the final
// coverage. A source with transparent parts is mixed with alpha weighting
// and its alpha mixed too; otherwise the alpha of the result is untouched.
//
// The source pointers are set by the owner and not owned; the source must
// have the target's size. Size 1..1000 (default 100), strength 1..100 %.
#include "painting/BrushTool.h"

#include <QPointer>
#include "gui/Param.h"
#include "gui/PowerParam.h"
#include <QCheckBox>

#include <vector>


namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}

class HistoryTool : public BrushTool {
    Q_OBJECT
public:
    explicit HistoryTool(QObject* parent = nullptr);
    ~HistoryTool() override;

    void OnDisconnectImageWindow() override;
    QWidget* MakeContextUI() override;
    void TransactionBegin() override;
    void DrawOne(const NodeInfo& node) override;
    void DrawPair(const NodeInfo& previous, const NodeInfo& current) override;
    void Apply() override;

    // Owner-set, not owned.
    DataStorage::DataPyramid* sourceOriginal = nullptr;
    DataStorage::PixelPlane* sourceResult = nullptr;

    float strength() const { return strength_; }
    bool sourceOne() const { return sourceOne_; }
    bool sourceHasAlpha() const { return sourceHasAlpha_; }
    const DataStorage::DataChannel& maskTrack() const { return maskTrack_; }
    PowerParam* sizeControl() const { return sizeParam_; }
    GUI::Param* hardnessControl() const { return hardnessParam_; }
    GUI::Param* strengthControl() const { return strengthParam_; }
    GUI::Param* aspectControl() const { return aspectParam_; }
    GUI::Param* angleControl() const { return angleParam_; }
    QCheckBox* sourceControl() const { return sourceBox_; }

public slots:
    // v' = min(v, 100); strength v'/100, or 0.01 below 2.
    void setStrength(int v);
    // The tip's aspect in percent, likewise.
    void setAspect(int v);
    void setSourceOne(bool on);
    void Retranslate() override;
    void AcceptContextUI(bool accepted);

private:
    void mixDataOnMask(const IRect& rect, const DataStorage::DataChannel& mask, const DataStorage::PixelPlane& a,
        DataStorage::PixelPlane& dst);
    const DataStorage::DataChannel* sourceChannel(DataStorage::Channel c, const IRect& r) const;
    bool sourceMissing() const;

    float strength_ = 1.0f;
    bool sourceOne_ = true;
    struct Saved {
        int size = 100, inner = 50;
        float strength = 1.0f;
        int aspect = 100, rotate = 0;
        bool sourceOne = true;
    } saved_;
    float trackCarry_ = 0;
    std::vector<uint16_t> trackScratch_;
    DataStorage::DataChannel maskTrack_;
    Region pendingRegion_;
    bool sourceHasAlpha_ = false;
    // The stroke's copies of strength and source choice.
    float strokeStrength_ = 1.0f;
    bool strokeSourceOne_ = true;
    // The original's base level for the stroke, taken in TransactionBegin
    // (GUI thread, worker parked): the worker reads this plane, never the
    // pyramid, which serves one thread at a time and which the window's
    // views read meanwhile.
    DataStorage::PixelPlane strokeOriginal_;
    QPointer<PowerParam> sizeParam_;
    QPointer<GUI::Param> hardnessParam_;
    QPointer<GUI::Param> strengthParam_;
    QPointer<GUI::Param> aspectParam_;
    QPointer<GUI::Param> angleParam_;
    QPointer<QCheckBox> sourceBox_;
};

} // namespace Nuvel
