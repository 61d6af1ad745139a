/*
 * Drives a blur stroke from its start to its end, and the panel that holds its settings.
 * TransactionBegin copies the before-image and builds the kernels; DrawOne and DrawPair then raise
 * coverage in maskTrack_ and note the touched area in applyRegion_. Apply hands that area to
 * mixDataOnMask, which compares the track with maskApplied_, blurs the pixels that differ from
 * snapshot_ into blurred_, and copies the result to work_. The sample buffers are shared by these
 * steps and hold nothing from one call to the next.
 */
#include "painting/BlurTool.h"

#include "datastorage/resample/FastBlur.h"
#include "gui/Param.h"
#include "gui/PowerParam.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Nuvel {

using DataStorage::PixelPlane;

namespace {

// Blurs the flagged pixels of I (result, row stride I.width) from source
// over E with the kernel of each pixel's mask level; the kernel is cut at
// the edges of E and renormalised.
template <class T>
void maskBluring(const IRect& E, const T* source, T* result, const IRect& I, const uint16_t* mask,
    const uint8_t* flags, const std::vector<std::vector<float>>& kernels)
{
    // source is laid out over E and result, mask and flags over I, so the two need different row
    // strides.
    const int ew = E.width(), iw = I.width();
    for (int y = I.top; y < I.bottom; ++y) {
        for (int x = I.left; x < I.right; ++x) {
            const size_t i = size_t(y - I.top) * size_t(iw) + size_t(x - I.left);
            if (!flags[i])
                continue;
            // Integer division rounds down: 65535 gives level 255, 32768 gives 127, and a mask of
            // 256 or less gives 0 and leaves the pixel as it is.
            const int k = int(mask[i]) * 255 / 65535;
            if (k == 0)
                continue;
            const std::vector<float>& K = kernels[size_t(k)];
            // Kernels need an odd length, since the loops read indices 0 to 2h: 15 taps give h =
            // 7.
            const int h = int(K.size()) / 2;
            double sum = 0, weights = 0;
            for (int j = -h; j <= h; ++j) {
                const int yy = y + j;
                if (yy < E.top || yy >= E.bottom)
                    continue;
                const T* row = source + size_t(yy - E.top) * size_t(ew);
                for (int ii = -h; ii <= h; ++ii) {
                    const int xx = x + ii;
                    if (xx < E.left || xx >= E.right)
                        continue;
                    // The two-dimensional weight is the product of two taps of the same kernel, so
                    // a kernel of 15 taps visits up to 225 source pixels.
                    const double w = double(K[size_t(ii + h)]) * K[size_t(j + h)];
                    sum += row[xx - E.left] * w;
                    // Sums the weights that were really used. Dividing by them keeps a flat area
                    // flat at the border: with samples of 100 the result is 100 however many taps
                    // fall outside.
                    weights += w;
                }
            }
            // If no weight was gathered the old value stays, which avoids a division by zero.
            const double v = weights > 0 ? sum / weights : double(result[i]);
            if constexpr (std::is_floating_point<T>::value)
                result[i] = T(v);
            else
                result[i] = T(std::floor(v + 0.5));
        }
    }
}

// Runs the blur on one channel with sample type T. The byte buffers belong to the caller and are
// resized here, so their memory is reused from channel to channel.
template <class T>
void blurChannel(const DataStorage::DataChannel& src, DataStorage::DataChannel& blurred, const IRect& E, const IRect& I,
    const uint16_t* mask, const uint8_t* flags, const std::vector<std::vector<float>>& kernels,
    std::vector<uint8_t>& sourceBuffer, std::vector<uint8_t>& resultBuffer)
{
    sourceBuffer.resize(size_t(E.width()) * size_t(E.height()) * sizeof(T));
    resultBuffer.resize(size_t(I.width()) * size_t(I.height()) * sizeof(T));
    T* s = reinterpret_cast<T*>(sourceBuffer.data());
    T* r = reinterpret_cast<T*>(resultBuffer.data());
    DataStorage::getData(src, E, s, unsigned(E.width() * int(sizeof(T))));
    // The present result is loaded first because maskBluring skips unflagged pixels; without this
    // the write below would store leftovers from the buffer for them.
    DataStorage::getData(blurred, I, r, unsigned(I.width() * int(sizeof(T))));
    maskBluring<T>(E, s, r, I, mask, flags, kernels);
    DataStorage::setData(blurred, I, r, unsigned(I.width() * int(sizeof(T))));
}

} // namespace

// One kernel slot for each mask level 0 to 255. Slot 0 stays empty, as level 0 is skipped before a
// kernel is looked up.
BlurTool::BlurTool(QObject* parent) : BrushTool(parent)
{
    minSize_ = 1;
    maxSize_ = 200;
    kernels_.resize(256);
}

BlurTool::~BlurTool()
{
    // Stops the job here, while the members it draws with still exist; by the time the base
    // destructor runs they are gone.
    StopJobContext();
}

// A change takes effect with the next stroke, because the running one works from the copy in
// strokeRadius_.
void BlurTool::setRadius(double radius)
{
    radius_ = radius;
}

void BlurTool::TransactionBegin()
{
    // The base goes first: the lines below work from snapshot_.
    BrushTool::TransactionBegin();
    strokeRadius_ = radius_;
    // Starts as the unblurred picture, so whole tiles can be copied to the destination with their
    // unpainted pixels still right.
    blurred_ = snapshot_;
    // A track of the right size and type is cleared and used again rather than allocated anew for
    // each stroke.
    if (maskTrack_.size() == snapshot_.size() && maskTrack_.type() == DataStorage::ChannelType_u16)
        maskTrack_.fillRect(maskTrack_.rect(), nullptr);
    else
        maskTrack_ = DataStorage::DataChannel(snapshot_.size(), DataStorage::ChannelType_u16);
    // Equal to the track at the start, so the first Apply finds a difference only where the stroke
    // has painted.
    maskApplied_ = maskTrack_;
    applyRegion_.clear();
    // The deviation rises linearly with the level: at radius 2, level 255 uses 2.0 and level 51
    // uses 0.4. The kernels depend on the radius and are rebuilt for each stroke.
    for (int k = 1; k < 256; ++k)
        DataStorage::ns_FastBlur::BuildGaussKernel1D(kernels_[size_t(k)], float(k * strokeRadius_ / 255.0), 15);
}

void BlurTool::TransactionCommit()
{
    if (!inTransaction_)
        return;
    // The base commits before the blurred copy is dropped. The two tracks are kept, so the next
    // stroke can reuse them.
    BrushTool::TransactionCommit();
    blurred_ = PixelPlane();
}

void BlurTool::TransactionRollback()
{
    if (!inTransaction_)
        return;
    BrushTool::TransactionRollback();
    blurred_ = PixelPlane();
}

void BlurTool::OnDisconnectImageWindow()
{
    BrushTool::OnDisconnectImageWindow();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint16_t>().swap(maskBuffer_);
    std::vector<uint8_t>().swap(sourceBuffer_);
    std::vector<uint8_t>().swap(resultBuffer_);
    std::vector<uint8_t>().swap(changedFlags_);
    blurred_ = PixelPlane();
    maskTrack_ = DataStorage::DataChannel();
    maskApplied_ = DataStorage::DataChannel();
}

// Paints a dab for a press alone. It also resets carry_, so the first segment of a stroke does not
// inherit the spacing left from the one before.
void BlurTool::DrawOne(const NodeInfo& node)
{
    if (node.kind != NodeInfo::Press)
        return;
    carry_ = 0;
    trackDab(maskTrack_, maskBuffer_, node.pos, TrackMax, applyRegion_);
}

void BlurTool::DrawPair(const NodeInfo& previous, const NodeInfo& current)
{
    trackSegment(maskTrack_, maskBuffer_, carry_, previous.pos, current.pos, TrackMax, applyRegion_);
}

void BlurTool::Apply()
{
    if (applyRegion_.isEmpty())
        return;
    // The box may take in much that the stroke did not touch, but the change flags keep those
    // pixels from being blurred.
    const IRect r = alignedTo64(applyRegion_.BoundsBox(), blurred_.size());
    // The source is snapshot_ and not work_, so a pixel that is blurred again does not build on
    // its earlier blur.
    mixDataOnMask(r, maskTrack_, snapshot_, blurred_, work_);
    applyRegion_.clear();
}

void BlurTool::mixDataOnMask(const IRect& rect, const DataStorage::DataChannel& mask, const PixelPlane& source,
    PixelPlane& blurred, PixelPlane& destination)
{
    // The margin m gives the kernel samples beyond the rectangle. Radius 0.1 gives n = 1 and m =
    // 1, radius 1 gives n = 6 and m = 3, radius 10 gives n = 60 and m = 30.
    const long n = std::lround(6.0 * strokeRadius_);
    const int m = n + 1 < 4 ? 1 : std::min(int((n + 1) / 2), 64);
    const IRect image = source.rect();
    const IRect E = rect.adjusted(-m, -m, m, m).intersected(image);
    const IRect I = rect.intersected(image);
    if (I.isEmpty())
        return;
    const IRect T = alignedTo64(I, image.size());
    // Pixels whose coverage changed since the last Apply.
    const size_t count = size_t(I.width()) * size_t(I.height());
    std::vector<uint16_t> applied(count);
    // Overwrites what the drawing methods left in this shared buffer.
    maskBuffer_.resize(count);
    DataStorage::getData(mask, I, maskBuffer_.data(), unsigned(I.width() * 2));
    DataStorage::getData(maskApplied_, I, applied.data(), unsigned(I.width() * 2));
    changedFlags_.resize(count);
    for (size_t i = 0; i < count; ++i)
        changedFlags_[i] = maskBuffer_[i] != applied[i] ? 1 : 0;
    // Alpha is blurred like the colour channels when the source has it. A channel missing from one
    // of the three planes is passed over.
    for (DataStorage::Channel c : source.channelSet(DataStorage::cfAll)) {
        const DataStorage::DataChannel* src = source.channelReadOnly(c);
        DataStorage::DataChannel* out = blurred.channelReadWrite(c);
        DataStorage::DataChannel* dst = destination.channelReadWrite(c);
        if (!src || !out || !dst)
            continue;
        switch (src->type()) {
        case DataStorage::ChannelType_u8:
            blurChannel<uint8_t>(*src, *out, E, I, maskBuffer_.data(), changedFlags_.data(), kernels_, sourceBuffer_,
                resultBuffer_);
            break;
        case DataStorage::ChannelType_u16:
            blurChannel<uint16_t>(*src, *out, E, I, maskBuffer_.data(), changedFlags_.data(), kernels_, sourceBuffer_,
                resultBuffer_);
            break;
        case DataStorage::ChannelType_float:
            blurChannel<float>(*src, *out, E, I, maskBuffer_.data(), changedFlags_.data(), kernels_, sourceBuffer_,
                resultBuffer_);
            break;
        default:
            // A sample type not handled above skips the copy below as well, so the destination
            // keeps its content for that channel.
            continue;
        }
        dst->copy(*out, T, T.topLeft());
    }
    // Marks the coverage as done after the channels are through, since they all work from the same
    // flags. The whole of T counts as applied, so rect should come aligned to tiles, as Apply
    // passes it.
    maskApplied_.copy(mask, T, T.topLeft());
}

// Builds the panel on first use and afterwards just refreshes it. The current settings are
// remembered at the end so that AcceptContextUI(false) can bring them back.
QWidget* BlurTool::MakeContextUI()
{
    QWidget* panel = contextPanel_;
    if (!panel) {
        panel = createContextPanel();
        if (!panel)
            return nullptr;
        QVBoxLayout* layout = contextLayout();
        // The panel is the parent and deletes the control; the QPointer then turns null, which
        // Retranslate checks for.
        sizeControl_ = new PowerParam(panel);
        sizeControl_->setRange(minSize_, maxSize_, 100);
        sizeControl_->setRepeatTime(200);
        // The size follows the control while it changes; hardness and radius are connected to the
        // finalized value instead.
        connect(sizeControl_.data(), SIGNAL(valueChanged(int)), this, SLOT(setBrushSize(int)));
        layout->addWidget(sizeControl_);
        hardnessControl_ = new GUI::Param(panel);
        hardnessControl_->setRange(0, 100);
        connect(hardnessControl_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setInnerSize(int)));
        layout->addWidget(hardnessControl_);
        radiusControl_ = new GUI::ParamDbl(panel);
        radiusControl_->setPrecision(1);
        radiusControl_->setRange(0.1, 10.0);
        connect(radiusControl_.data(), SIGNAL(finalizedValue(double)), this, SLOT(setRadius(double)));
        layout->addWidget(radiusControl_);
    }
    installContextEvent();
    Retranslate();
    // Blocked while the values are loaded, so that filling the controls does not call the setters
    // of the tool.
    sizeControl_->blockSignals(true);
    hardnessControl_->blockSignals(true);
    radiusControl_->blockSignals(true);
    sizeControl_->setValue(brushSize_);
    hardnessControl_->setValue(innerSize_);
    radiusControl_->setValue(radius_);
    sizeControl_->blockSignals(false);
    hardnessControl_->blockSignals(false);
    radiusControl_->blockSignals(false);
    savedSize_ = brushSize_;
    savedHardness_ = innerSize_;
    savedRadius_ = radius_;
    return panel;
}

// The controls write straight into the tool, so accepting has nothing left to do and cancelling
// restores the saved values.
void BlurTool::AcceptContextUI(bool accepted)
{
    if (!accepted) {
        brushSize_ = savedSize_;
        innerSize_ = savedHardness_;
        radius_ = savedRadius_;
        // The cursor is rebuilt because size and hardness may just have changed back.
        MakeCursor();
    }
    closeContextPanel();
}

void BlurTool::Retranslate()
{
    // May be called before the panel exists; MakeContextUI calls it again once the controls are
    // there.
    if (!contextPanel_)
        return;
    if (sizeControl_) {
        sizeControl_->setText(QCoreApplication::translate("Brushes", "Brush size, px"));
        sizeControl_->setStatusTip(statusTip("Brushes", "BRUSH_SIZE_PARAM_HINT"));
    }
    if (hardnessControl_) {
        hardnessControl_->setText(QCoreApplication::translate("Brushes", "Hardness, %"));
        hardnessControl_->setStatusTip(statusTip("Brushes", "HARDNESS_PARAM_HINT"));
    }
    if (radiusControl_) {
        radiusControl_->setText(QCoreApplication::translate("Brushes", "Radius"));
        radiusControl_->setStatusTip(statusTip("Brushes", "RADIUS_PARAM_HINT"));
    }
}

} // namespace Nuvel
