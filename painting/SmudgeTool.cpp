/*
 * Smears an image by mixing a square of carried pixels into the canvas along the stroke.
 * TransactionBegin fixes the strength, DrawOne loads the square at the press, and each DrawPair
 * walks an integer line, running ProcessShape at every step on a buffer copied from work_ and
 * written back at the end. The carried colours last from one segment to the next, so segments must
 * arrive in stroke order. The remaining methods run the options panel.
 */
#include "painting/SmudgeTool.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"
#include "gui/Param.h"
#include "gui/PowerParam.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace Nuvel {

SmudgeTool::SmudgeTool(QObject* parent) : BrushTool(parent)
{
    minSize_ = 1;
    maxSize_ = 300;
}

SmudgeTool::~SmudgeTool()
{
    // Must happen before pickup_ and the other stroke buffers are destroyed, which is earlier than
    // the base destructor.
    StopJobContext();
}

void SmudgeTool::setStrength(int percent)
{
    // The floor of 1 matters: at 0 the carried colour would become the canvas colour at each step
    // and the canvas would not change.
    strength_ = std::clamp(percent, 1, 100) / 100.0f;
}

bool SmudgeTool::floatSamples() const
{
    return work_.colorChannelType() == DataStorage::ChannelType_float
        || work_.colorChannelType() == DataStorage::ChannelType_double;
}

DataStorage::PixelFormat SmudgeTool::workingFormat() const
{
    // Both the carried cells and the segment buffer use this format, since ProcessShape mixes them
    // sample by sample.
    return DataStorage::PixelFormat(work_.channelSet(DataStorage::cfAll),
        floatSamples() ? DataStorage::ChannelType_float : DataStorage::ChannelType_u16);
}

void SmudgeTool::TransactionBegin()
{
    BrushTool::TransactionBegin();
    // A copy for the whole stroke, so moving the strength control meanwhile does not change the
    // stroke under way.
    strokeStrength_ = strength_;
}

void SmudgeTool::OnDisconnectImageWindow()
{
    BrushTool::OnDisconnectImageWindow();
    // Swapping with an empty vector releases the memory, which clear() need not do. An empty
    // covered_ also makes DrawPair refuse segments until the next press.
    std::vector<uint8_t>().swap(pickup_);
    std::vector<uint8_t>().swap(covered_);
    std::vector<uint8_t>().swap(boxBuffer_);
}

// T must be the sample type that pickup_ was filled with, because its bytes are reinterpreted
// here. Pixels of the dab outside boxRect are left out and their cells keep what they carry.
template <class T>
void SmudgeTool::ProcessShape(T* box, int nch, const IRect& boxRect, const IPoint& p)
{
    const int D = stroke.size, h = D / 2;
    // The square is D pixels wide for odd and even sizes alike: D = 5 covers p - 2 to p + 2, D = 4
    // covers p - 2 to p + 1.
    const IRect square = IRect(p.x - h, p.y - h, p.x - h + D, p.y - h + D).intersected(boxRect);
    if (square.isEmpty())
        return;
    const int64_t s = std::lround(double(strokeStrength_) * 65535.0);
    // Placed at the tip's own centre and not at p, so a cell keeps the same mask weight at every
    // step.
    mask_.placeMask(D * 0.5f, D * 0.5f);
    T* pickup = reinterpret_cast<T*>(pickup_.data());
    const int bw = boxRect.width();
    for (int qy = square.top; qy < square.bottom; ++qy) {
        for (int qx = square.left; qx < square.right; ++qx) {
            const int u = qx - p.x + h, v = qy - p.y + h;
            const int m = mask_.at(u - mask_.originX + mask_.width / 2, v - mask_.originY + mask_.height / 2);
            if (m == 0)
                continue;
            const size_t cell = size_t(v) * size_t(D) + size_t(u);
            T* canvas = box + (size_t(qy - boxRect.top) * size_t(bw) + size_t(qx - boxRect.left)) * size_t(nch);
            T* carried = pickup + cell * size_t(nch);
            // A cell without colour yet takes the canvas pixel and leaves the canvas alone for
            // this step; it starts to paint at the next one.
            if (!covered_[cell]) {
                covered_[cell] = 1;
                std::copy(canvas, canvas + nch, carried);
                continue;
            }
            for (int c = 0; c < nch; ++c) {
                if constexpr (std::is_floating_point<T>::value) {
                    // Float samples are not clamped, so values beyond 0..1 survive.
                    const float cv = canvas[c], kv = carried[c];
                    const float d = (kv - cv) * float(s) / 65535.0f;
                    carried[c] = cv + d;
                    canvas[c] = cv + d * float(m) / 65535.0f;
                } else {
                    // Signed 64-bit, because the difference can be negative and its product with s
                    // can exceed 32 bits. With canvas 1000, carried 3000, s = 32768 and m = 32768,
                    // d is 1000: the cell then carries 2000 and the canvas becomes 1500. Both
                    // results lie between the two old values, so the cast back to T fits.
                    const int64_t cv = canvas[c], kv = carried[c];
                    const int64_t d = (kv - cv) * s / 65535;
                    carried[c] = T(cv + d);
                    canvas[c] = T(cv + d * m / 65535);
                }
            }
        }
    }
}

// The template body is visible only in this source file, so callers elsewhere can link only to the
// types instantiated here.
template void SmudgeTool::ProcessShape<uint16_t>(uint16_t*, int, const IRect&, const IPoint&);
template void SmudgeTool::ProcessShape<float>(float*, int, const IRect&, const IPoint&);
template void SmudgeTool::ProcessShape<uint8_t>(uint8_t*, int, const IRect&, const IPoint&);

void SmudgeTool::DrawOne(const NodeInfo& node)
{
    if (node.kind != NodeInfo::Press)
        return;
    const int D = stroke.size, h = D / 2;
    const float r = D / 2.0f;
    const DataStorage::PixelFormat format = workingFormat();
    const size_t px = format.pixelSize();
    // Reset before the exits below, so a press outside the image still leaves buffers of the right
    // size, with cells that fill when the stroke reaches the image.
    covered_.assign(size_t(D) * size_t(D), 0);
    pickup_.assign(size_t(D) * size_t(D) * px, 0);
    const float x = float(node.pos.x), y = float(node.pos.y);
    const IRect image = snapshot_.rect();
    const IRect box = IRect(int(x - r), int(y - r), int(x + r + 1), int(y + r + 1)).intersected(image);
    if (box.isEmpty())
        return;
    hasStart_ = true;
    start_ = IPoint(int(node.pos.x), int(node.pos.y));
    const IRect square(start_.x - h, start_.y - h, start_.x - h + D, start_.y - h + D);
    if (square.intersected(box).isEmpty())
        return;
    // Read the part of the dab square inside the image into its cells.
    const IRect inside = square.intersected(image);
    if (inside.isEmpty())
        return;
    // Address of the first cell that lies inside the image. Reading with the full row length of D
    // cells puts each image row in its own cell row, even when the square is cut at the left or
    // top.
    uint8_t* first = pickup_.data() + (size_t(inside.top - square.top) * size_t(D) + size_t(inside.left - square.left)) * px;
    DataStorage::getData(work_, inside, first, unsigned(size_t(D) * px), format);
    for (int qy = inside.top; qy < inside.bottom; ++qy)
        std::memset(&covered_[size_t(qy - square.top) * size_t(D) + size_t(inside.left - square.left)], 1,
            size_t(inside.width()));
}

void SmudgeTool::DrawPair(const NodeInfo& previous, const NodeInfo& current)
{
    // Cells are indexed by stroke.size, so buffers of another size, or none, would be read out of
    // bounds.
    if (previous.pos == current.pos || covered_.size() != size_t(stroke.size) * size_t(stroke.size)) {
        hasStart_ = false;
        return;
    }
    const float r = stroke.size / 2.0f;
    const float px0 = float(previous.pos.x), py0 = float(previous.pos.y);
    const float px1 = float(current.pos.x), py1 = float(current.pos.y);
    const IRect box = IRect(int(std::min(px0, px1) - r), int(std::min(py0, py1) - r), int(std::max(px0, px1) + r + 1),
        int(std::max(py0, py1) + r + 1))
                          .intersected(snapshot_.rect());
    if (box.isEmpty()) {
        hasStart_ = false;
        return;
    }
    const IPoint S = hasStart_ ? start_ : IPoint(int(previous.pos.x), int(previous.pos.y));
    const IPoint E(int(current.pos.x), int(current.pos.y));
    // Movement within one pixel makes no dab: x from 10.2 to 10.8 gives 10 at both ends. The start
    // is kept for the next segment.
    if (S == E) {
        hasStart_ = true;
        start_ = S;
        return;
    }
    const DataStorage::PixelFormat format = workingFormat();
    const int nch = format.count();
    const unsigned stride = unsigned(size_t(box.width()) * format.pixelSize());
    boxBuffer_.resize(size_t(stride) * size_t(box.height()));
    // All dabs of the segment work on this one copy, so each sees the canvas as the dabs before it
    // left it.
    DataStorage::getData(work_, box, boxBuffer_.data(), stride, format);
    const bool isFloat = floatSamples();
    auto dab = [&](const IPoint& p) {
        if (isFloat)
            ProcessShape(reinterpret_cast<float*>(boxBuffer_.data()), nch, box, p);
        else
            ProcessShape(reinterpret_cast<uint16_t*>(boxBuffer_.data()), nch, box, p);
    };
    // Bresenham from S (excluded) to E (included).
    const int dx = E.x - S.x, dy = E.y - S.y;
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    IPoint p = S;
    // Steps along the longer axis, one pixel and one dab at a time, so the number of dabs is the
    // larger of ax and ay. Leaving S out avoids a second dab where two segments meet.
    if (2 * ax <= 2 * ay) {
        int err = 2 * ax - ay;
        for (int i = 0; i < ay; ++i) {
            if (err >= 0) {
                p.x += sx;
                err -= 2 * ay;
            }
            p.y += sy;
            err += 2 * ax;
            dab(p);
        }
    } else {
        // For dx = 4, dy = 2 the error starts at 0 and the dabs fall on (1,1), (2,1), (3,2) and
        // (4,2) relative to S.
        int err = 2 * ay - ax;
        for (int i = 0; i < ax; ++i) {
            if (err >= 0) {
                p.y += sy;
                err -= 2 * ax;
            }
            p.x += sx;
            err += 2 * ay;
            dab(p);
        }
    }
    DataStorage::setData(work_, box, boxBuffer_.data(), stride, format);
    strokeRegion_.Include(alignedTo64(box, work_.size()));
    // The next segment then starts from its own truncated previous position, which is this E when
    // segments follow on.
    hasStart_ = false;
}

QWidget* SmudgeTool::MakeContextUI()
{
    QWidget* panel = contextPanel_;
    if (!panel) {
        panel = createContextPanel();
        if (!panel)
            return nullptr;
        QVBoxLayout* layout = contextLayout();
        sizeControl_ = new PowerParam(panel);
        sizeControl_->setRange(minSize_, maxSize_, 100);
        sizeControl_->setRepeatTime(200);
        connect(sizeControl_.data(), SIGNAL(valueChanged(int)), this, SLOT(setBrushSize(int)));
        layout->addWidget(sizeControl_);
        hardnessControl_ = new GUI::Param(panel);
        hardnessControl_->setRange(0, 100);
        connect(hardnessControl_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setInnerSize(int)));
        layout->addWidget(hardnessControl_);
        strengthControl_ = new GUI::Param(panel);
        strengthControl_->setRange(1, 100);
        connect(strengthControl_.data(), SIGNAL(finalizedValue(int)), this, SLOT(setStrength(int)));
        layout->addWidget(strengthControl_);
    }
    installContextEvent();
    Retranslate();
    // Silently: the controls show the tool's values.
    for (QObject* o : {static_cast<QObject*>(sizeControl_.data()), static_cast<QObject*>(hardnessControl_.data()),
             static_cast<QObject*>(strengthControl_.data())})
        if (o)
            o->blockSignals(true);
    // The controls are already connected, so with signals on, these calls could reach the setters
    // and replace strength_ by its rounded percentage.
    sizeControl_->setValue(brushSize_);
    hardnessControl_->setValue(innerSize_);
    strengthControl_->setValue(int(std::lround(strength_ * 100.0f)));
    for (QObject* o : {static_cast<QObject*>(sizeControl_.data()), static_cast<QObject*>(hardnessControl_.data()),
             static_cast<QObject*>(strengthControl_.data())})
        if (o)
            o->blockSignals(false);
    // Taken on every call, also for a panel that already exists, so cancel returns to the latest
    // opening.
    savedSize_ = brushSize_;
    savedHardness_ = innerSize_;
    savedStrength_ = strength_;
    return panel;
}

void SmudgeTool::AcceptContextUI(bool accepted)
{
    // The members are written directly, not through the setters, so the cursor is remade by hand.
    if (!accepted) {
        brushSize_ = savedSize_;
        innerSize_ = savedHardness_;
        strength_ = savedStrength_;
        MakeCursor();
    }
    closeContextPanel();
}

void SmudgeTool::Retranslate()
{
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
    if (strengthControl_) {
        strengthControl_->setText(QCoreApplication::translate("Brushes", "Strength, %"));
        strengthControl_->setStatusTip(statusTip("Brushes", "STRENGTH_PARAM_HINT"));
    }
}

} // namespace Nuvel
