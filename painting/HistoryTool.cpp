/*
 * Collects brush nodes into a 16-bit coverage track and blends the chosen source into work_
 * through it. TransactionBegin fixes strength and source for the stroke, DrawOne and DrawPair then
 * lay dabs and enlarge pendingRegion_, and Apply uses that region up through mixDataOnMask. Each
 * blend starts from snapshot_ and not from work_, so pixels can be recomputed as coverage grows
 * without the effect building up. The settings panel writes the live fields at once, but a running
 * stroke keeps its own strength and source choice.
 */
#include "painting/HistoryTool.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"
#include "gui/Param.h"
#include "gui/PowerParam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

HistoryTool::HistoryTool(QObject* parent) : BrushTool(parent)
{
    minSize_ = 1;
    maxSize_ = 1000;
}

HistoryTool::~HistoryTool()
{
    // The worker has to be stopped here and not in the base destructor: by then the track and the
    // source copy it reads are destroyed and this class's overrides can no longer be reached.
    StopJobContext();
}

void HistoryTool::setStrength(int v)
{
    // Values from 2 to 100 become hundredths, so 37 gives 0.37. Everything below 2, negatives
    // included, gives 0.01, and 150 is cut to 1.0.
    const int c = std::min(v, 100);
    strength_ = c < 2 ? 0.01f : c / 100.0f;
}

void HistoryTool::setAspect(int v)
{
    const int c = std::min(v, 100);
    SetAspectY(c < 2 ? 0.01f : c / 100.0f);
}

void HistoryTool::setSourceOne(bool on)
{
    sourceOne_ = on;
}

// Tests the owner's pointer for the source fixed by the stroke, so the answer has meaning only
// after TransactionBegin has copied sourceOne_.
bool HistoryTool::sourceMissing() const
{
    return strokeSourceOne_ ? sourceOriginal == nullptr : sourceResult == nullptr;
}

// Returns null when the chosen source lacks the channel, and mixDataOnMask then skips it. The
// result plane is read directly from the owner, so it has to stay alive while a stroke runs. The
// rectangle is not used.
const DataChannel* HistoryTool::sourceChannel(DataStorage::Channel c, const IRect& r) const
{
    static_cast<void>(r);
    if (strokeSourceOne_)
        return strokeOriginal_.hasChannel(c) ? strokeOriginal_.channelReadOnly(c) : nullptr;
    return sourceResult && sourceResult->hasChannel(c) ? sourceResult->channelReadOnly(c) : nullptr;
}

void HistoryTool::TransactionBegin()
{
    BrushTool::TransactionBegin();
    strokeStrength_ = strength_;
    strokeSourceOne_ = sourceOne_;
    if (maskTrack_.size() == snapshot_.size() && maskTrack_.type() == DataStorage::ChannelType_u16)
        maskTrack_.fillRect(maskTrack_.rect(), nullptr);
    else
        maskTrack_ = DataChannel(snapshot_.size(), DataStorage::ChannelType_u16);
    pendingRegion_.clear();
    sourceHasAlpha_ = false;
    // The old copy is dropped first, so an original without levels leaves an empty plane:
    // sourceChannel then finds no channel and the stroke changes nothing.
    strokeOriginal_ = PixelPlane();
    if (strokeSourceOne_ && sourceOriginal && !sourceOriginal->levels.empty()) {
        const DataStorage::PyramidLevel& base = sourceOriginal->levels[size_t(sourceOriginal->baseLevel)];
        for (DataStorage::Channel c : base.channelSet(DataStorage::cfAll))
            if (const DataChannel* channel = base.channelReadOnly(base.rect(), c))
                strokeOriginal_.addChannel(c, *channel);
    }
    if (sourceMissing())
        return;
    const DataChannel* alpha = nullptr;
    if (strokeSourceOne_) {
        if (sourceOriginal->levels.empty())
            return;
        const DataStorage::PyramidLevel& base = sourceOriginal->levels[size_t(sourceOriginal->baseLevel)];
        if (!base.hasChannel(DataStorage::chAlpha))
            return;
        alpha = base.channelReadOnly(base.rect(), DataStorage::chAlpha);
    } else {
        alpha = sourceResult->channelReadOnly(DataStorage::chAlpha);
    }
    if (!alpha)
        return;
    // An alpha channel counts as transparent unless it is uniform at its type's full value: 255,
    // 65535 or 1.0. A uniform 254 in 8 bits keeps the flag set, and so do varying values. A fully
    // opaque source can thus take the plain blend.
    sourceHasAlpha_ = true;
    unsigned char value[8] = {};
    if (alpha->isMonotone(value)) {
        switch (alpha->type()) {
        case DataStorage::ChannelType_u8:
            sourceHasAlpha_ = value[0] < 255;
            break;
        case DataStorage::ChannelType_u16: {
            uint16_t v;
            std::memcpy(&v, value, 2);
            sourceHasAlpha_ = v < 65535;
            break;
        }
        case DataStorage::ChannelType_float: {
            float v;
            std::memcpy(&v, value, 4);
            sourceHasAlpha_ = !(v == 1.0f);
            break;
        }
        default:
            break;
        }
    }
}

void HistoryTool::OnDisconnectImageWindow()
{
    BrushTool::OnDisconnectImageWindow();
    std::vector<uint16_t>().swap(trackScratch_);
    maskTrack_ = DataChannel();
}

void HistoryTool::DrawOne(const NodeInfo& node)
{
    if (node.kind != NodeInfo::Press)
        return;
    // The carry starts at zero for each press, before the first trackSegment call of the stroke
    // receives it.
    trackCarry_ = 0;
    trackDab(maskTrack_, trackScratch_, node.pos, TrackUnite, pendingRegion_);
}

void HistoryTool::DrawPair(const NodeInfo& previous, const NodeInfo& current)
{
    trackSegment(maskTrack_, trackScratch_, trackCarry_, previous.pos, current.pos, TrackUnite, pendingRegion_);
}

void HistoryTool::Apply()
{
    if (pendingRegion_.isEmpty())
        return;
    // The region is emptied on this path too, or dabs made without a source would stay queued for
    // the next Apply.
    if (sourceMissing()) {
        pendingRegion_.clear();
        return;
    }
    // The aligned bounding box can cover pixels that no new dab touched. They are recomputed from
    // the snapshot with the coverage they already had, so they come out as before, or equal to the
    // snapshot where coverage is zero.
    const IRect rect = alignedTo64(pendingRegion_.BoundsBox(), snapshot_.size());
    mixDataOnMask(rect, maskTrack_, snapshot_, work_);
    pendingRegion_.clear();
}

// With a snapshot value of 100, a source value of 200, coverage 0.5 and strength 0.8, the plain
// blend gives 100 + 100 * 0.5 * 0.8 = 140. Inputs come from the snapshot and the source, never
// from dst.
void HistoryTool::mixDataOnMask(const IRect& rect, const DataChannel& mask, const PixelPlane& a, PixelPlane& dst)
{
    using namespace DataStorage;
    const float k = strokeStrength_;
    DataProcessingArgument maskArg;
    maskArg.channel = &mask;
    const DataChannel* aAlpha = a.channelReadOnly(chAlpha);
    const DataChannel* bAlpha = sourceHasAlpha_ ? sourceChannel(chAlpha, rect) : nullptr;
    // Weighting needs alpha on both sides. If the target has none, a transparent source is mixed
    // like an opaque one and no alpha is written.
    const bool weighted = sourceHasAlpha_ && aAlpha && bAlpha;
    for (Channel c : a.channelSet(cfColor)) {
        const DataChannel* ca = a.channelReadOnly(c);
        const DataChannel* cb = sourceChannel(c, rect);
        DataChannel* out = dst.channelReadWrite(c);
        if (!ca || !cb || !out)
            continue;
        DataProcessingResult result;
        result.channel = out;
        result.region = Region(rect);
        DataProcessingArgument xa, xb;
        xa.channel = ca;
        xb.channel = cb;
        if (weighted) {
            // The operation is picked by the types of all four channels. Where none exists for the
            // combination, the channel keeps what dst already holds.
            SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol5(out->type(), ca->type(), cb->type(), mask.type());
            if (!op)
                continue;
            op->SetMasterCoeff(k);
            DataProcessingArgument xaa, xba;
            xaa.channel = aAlpha;
            xba.channel = bAlpha;
            DataProcessing(*op, result, xa, xaa, xb, xba, maskArg, nullptr);
        } else {
            SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(out->type(), ca->type(), cb->type(), mask.type());
            if (!op)
                continue;
            op->SetMasterCoeff(k);
            DataProcessing(*op, result, xa, xb, maskArg, nullptr);
        }
    }
    if (weighted) {
        DataChannel* out = dst.channelReadWrite(chAlpha);
        SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(out->type(), aAlpha->type(), bAlpha->type(), mask.type());
        if (op) {
            op->SetMasterCoeff(k);
            DataProcessingResult result;
            result.channel = out;
            result.region = Region(rect);
            DataProcessingArgument xa, xb;
            xa.channel = aAlpha;
            xb.channel = bAlpha;
            DataProcessing(*op, result, xa, xb, maskArg, nullptr);
        }
    }
}

QWidget* HistoryTool::MakeContextUI()
{
    QWidget* panel = contextPanel_;
    if (!panel) {
        panel = createContextPanel();
        if (!panel)
            return nullptr;
        QVBoxLayout* layout = contextLayout();
        sizeParam_ = new PowerParam(panel);
        sizeParam_->setRange(minSize_, maxSize_, 100);
        sizeParam_->setRepeatTime(200);
        // Here and for the controls below, the value is set before the signal is connected, so
        // filling the panel does not call the setters.
        sizeParam_->setValue(brushSize_);
        connect(sizeParam_.data(), SIGNAL(valueChanged(int)), this, SLOT(setBrushSize(int)));
        layout->addWidget(sizeParam_);
        hardnessParam_ = new GUI::Param(panel);
        hardnessParam_->setRange(0, 100);
        hardnessParam_->setValue(innerSize_);
        connect(hardnessParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setInnerSize(int)));
        layout->addWidget(hardnessParam_);
        strengthParam_ = new GUI::Param(panel);
        strengthParam_->setRange(1, 100);
        strengthParam_->setValue(int(std::lround(strength_ * 100.0f)));
        connect(strengthParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setStrength(int)));
        layout->addWidget(strengthParam_);
        aspectParam_ = new GUI::Param(panel);
        aspectParam_->setRange(1, 100);
        aspectParam_->setValue(int(std::lround(aspectY_ * 100.0f)));
        connect(aspectParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setAspect(int)));
        layout->addWidget(aspectParam_);
        angleParam_ = new GUI::Param(panel);
        angleParam_->setRange(0, 180);
        angleParam_->setValue(rotate_);
        connect(angleParam_.data(), SIGNAL(finalizedValue(int)), this, SLOT(SetRotate(int)));
        layout->addWidget(angleParam_);
        sourceBox_ = new QCheckBox(panel);
        sourceBox_->setChecked(sourceOne_);
        connect(sourceBox_.data(), SIGNAL(toggled(bool)), this, SLOT(setSourceOne(bool)));
        layout->addWidget(sourceBox_);
        installContextEvent();
        Retranslate();
    }
    // The values for a cancel are recorded on each successful call, also when the panel already
    // exists, because the controls change the live fields directly.
    saved_.size = brushSize_;
    saved_.inner = innerSize_;
    saved_.strength = strength_;
    saved_.aspect = int(std::lround(aspectY_ * 100.0f));
    saved_.rotate = rotate_;
    saved_.sourceOne = sourceOne_;
    return panel;
}

void HistoryTool::AcceptContextUI(bool accepted)
{
    // Accepting only closes the panel, as the values are already in force. On cancel, size and
    // hardness are written straight to their fields, so MakeCursor has to follow.
    if (!accepted) {
        brushSize_ = saved_.size;
        innerSize_ = saved_.inner;
        strength_ = saved_.strength;
        SetAspectY(std::clamp(saved_.aspect, 1, 100) / 100.0f);
        SetRotate(saved_.rotate);
        sourceOne_ = saved_.sourceOne;
        MakeCursor();
    }
    closeContextPanel();
}

void HistoryTool::Retranslate()
{
    // The controls are QPointers, which turn null when the widgets are deleted, so each one is
    // tested before use.
    if (!contextPanel_)
        return;
    if (sizeParam_) {
        sizeParam_->setText(QCoreApplication::translate("Brushes", "Diameter, pixels", "HistoryBrush"));
        sizeParam_->setStatusTip(statusTip("Brushes", "All_HINT_Diameter", "HistoryBrush"));
    }
    if (hardnessParam_) {
        hardnessParam_->setText(QCoreApplication::translate("Brushes", "Hardness, %", "HistoryBrush"));
        hardnessParam_->setStatusTip(statusTip("Brushes", "All_HINT_Hardness", "HistoryBrush"));
    }
    if (strengthParam_) {
        strengthParam_->setText(QCoreApplication::translate("Brushes", "Strength, %", "Common"));
        strengthParam_->setStatusTip(statusTip("Brushes", "HistoryBrush_HINT_Strength"));
    }
    if (aspectParam_) {
        aspectParam_->setText(QCoreApplication::translate("Brushes", "Aspect, %", "Common"));
        aspectParam_->setStatusTip(statusTip("Brushes", "All_HINT_Aspect", "Common"));
    }
    if (angleParam_) {
        angleParam_->setText(QCoreApplication::translate("Brushes", "Angle, degree", "Common"));
        angleParam_->setStatusTip(statusTip("Brushes", "All_HINT_Angle", "Common"));
    }
    if (sourceBox_) {
        sourceBox_->setText(QCoreApplication::translate("Brushes", "Restore Original"));
        sourceBox_->setStatusTip(statusTip("Brushes", "RESTORE_PARAM_HINT"));
    }
}

} // namespace Nuvel
