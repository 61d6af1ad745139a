// The eyedropper's colour ring: its colours from the image around the
// pointer, the ring image, and picking a colour from it.

#include "painting/EyeDropTool.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {

using namespace DataStorage;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Angles are in radians, 0 to the right and growing anticlockwise; the ring leaves out everything
// from -pi to -pi/2.
constexpr double kFullCircle = 6.2831854820251465;
constexpr double kSector = -0.2617993877991494; // -pi/12

// Ids of the decoration's items. DrawCursor replaces the ring image by kRingImage, so it has to be
// the id that CreateCursor gave it.
constexpr int kRingImage = 1;
constexpr int kFrameImage = 2;
constexpr int kDot = 3;
constexpr int kCircle = 4;
constexpr int kTicks = 5;

// Half sizes of the six averaged squares (3, 5, 11, 31, 51, 101 pixels).
constexpr int kHalfSizes[6] = {1, 2, 5, 15, 25, 50};
// Offsets of the six neighbours, image axes (y downwards).
constexpr int kNeighbours[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};

// Sector 0 to 5 of an angle between -pi/2 and 0, counted clockwise from the right-hand axis. For
// example -0.6 / -0.2618 is 2.29, so sector 2. The clamp keeps rounding at the ends inside the
// six-entry tables.
int ringSector(double a)
{
    return std::min(5, std::max(0, int(a / kSector)));
}

int roundHalfAway(double v)
{
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

// Brings a sample to the 0 to 1 scale of the colour values. Integer types are divided by their
// maximum; float and double pass unscaled and may lie outside that range. The general template has
// no body, so a new sample type needs its own specialization.
template <class T>
inline float ringSample(T v);
template <>
inline float ringSample<unsigned char>(unsigned char v)
{
    return v / 255.0f;
}
template <>
inline float ringSample<unsigned short>(unsigned short v)
{
    return v / 65535.0f;
}
template <>
inline float ringSample<float>(float v)
{
    return v;
}
template <>
inline float ringSample<double>(double v)
{
    return float(v);
}

// Float images can average outside 0 to 1. With the arguments in this order a NaN comes out as 0.
float ringClamp(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// The value as an RGB colour of the default profile; a lone extra channel
// takes its opacity from its second float.
QColor ringQColor(const ColorExchange& c)
{
    QColor q = c.GetQColor(CMM::cProfile::ptr_t());
    if (c.colorSpace() == csNone)
        q.setAlphaF(std::min(1.0, std::max(0.0, double(c.values()[1]))));
    return q;
}

// The place is looked up in the value's own format, which may order its channels differently from
// the image.
int ringOpacityIndex(const ColorExchange& c)
{
    return c.colorSpace() == csNone ? 1 : c.PF().indexOf(chAlpha);
}

// Drawn where a colour has zero alpha, because ring pixels themselves are painted fully opaque.
const QColor kGrey(136, 136, 136);

} // namespace

// Builds the decoration once with all its items. The ring starts as an empty image that DrawCursor
// fills later, and the whole stays hidden until UpdateCursor shows it.
void EyeDropTool::CreateCursor()
{
    // The transform holds the pointer position, so it is carried over the rebuild.
    const DAffineTransform kept = ringDecoration.Transform();
    ringDecoration.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, GPU::Decoration::PriorityCursor);
    ringDecoration.DrawImage(PixelPlane(), IRect(), GPU::Decoration::Point(0, 0), true, kRingImage);
    QImage frame(QStringLiteral(":/cursors/EyeDrop_frame.png"));
    PixelPlane framePlane;
    IRect frameRect;
    // Without the frame picture the plane and its rectangle stay empty and the anchor below
    // becomes (0, 0).
    if (!frame.isNull()) {
        // The scan lines are copied raw, so the picture is first brought to the one layout that
        // the format below describes.
        frame = frame.convertToFormat(QImage::Format_ARGB32);
        const ISize size(frame.width(), frame.height());
        const PixelFormat format = PixelFormat::qrgbaFormat();
        framePlane = PixelPlane(format, size, CMM::cProfile::ptr_t());
        frameRect = IRect(size);
        setData(framePlane, frameRect, frame.constBits(), unsigned(frame.bytesPerLine()), format);
    }
    ringDecoration.DrawImage(framePlane, frameRect,
                             GPU::Decoration::Point(frame.width() / 2.0, frame.height() / 2.0), true, kFrameImage);
    ringDecoration.SetDrawEffect(DataView::DrawEffectContrast);
    const GPU::Decoration::Point dot(0, 0);
    ringDecoration.DrawDots(&dot, 1, true, kDot);
    ringDecoration.DrawPie(GPU::Decoration::Point(0, 0), 5.5 * 0.96, 1.0, 0, kFullCircle, false, true, kCircle);
    // Point pairs: four strokes, each running from 8.5 to 5.5 units off the centre or back.
    const GPU::Decoration::Point ticks[8] = {{-8.5, 0}, {-5.5, 0}, {5.5, 0}, {8.5, 0},
                                             {0, -8.5}, {0, -5.5}, {0, 5.5}, {0, 8.5}};
    ringDecoration.DrawLines(ticks, 8, true, kTicks);
    ringDecoration.EndConstruct();
    ringDecoration.SetTransform(kept);
    ringDecoration.SetVisible(false);
}

// Samples the image around p and fills the ring's colours; it draws nothing, so DrawCursor has to
// follow. The pixels are read once in the level's sample type and makeColors does the averaging.
void EyeDropTool::MakeCursor(const IPt& p)
{
    if (!pyramid || pyramid->levels.empty())
        return;
    // The mouse handlers compare against this point to skip sampling the same pixel again.
    cursorImagePoint = p;
    const PyramidLevel& level = pyramid->levels[0];
    const IRect image(0, 0, level.width(), level.height());
    IRect squares[6];
    for (int k = 0; k < 6; ++k) {
        // Right and bottom are exclusive: for p.x = 10 and h = 1 the columns are 9 to 11. At p.x =
        // 0 the clipping leaves columns 0 and 1. All squares share a centre, so each lies within
        // the last one.
        const int h = kHalfSizes[k];
        squares[k] = IRect(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1) & image;
    }
    const IRect& big = squares[5];
    // Here the pointer is more than 50 pixels away from the image. The colours are cleared on the
    // first such call and ringEmpty spares the repeats.
    if (big.isEmpty()) {
        if (ringEmpty)
            return;
        ringEmpty = true;
        makeColors<unsigned char>(nullptr, PixelFormat(), squares, p);
        return;
    }
    ringEmpty = false;
    const ChannelType type = level.channelType(chNone);
    // One sample type for every channel: the one of the level's first channel.
    const PixelFormat f(level.pixelFormat(cfColor | cfAlpha).channels(), type);
    // Sets the channels and profile that makeColors takes over for all the other colours, so it
    // has to come first.
    currentColor = ColorExchange(f, pyramid->profile(), nullptr);
    if (f.isEmpty() || !isTypedChannelType(type)) {
        makeColors<unsigned char>(nullptr, PixelFormat(), squares, p);
        return;
    }
    // Rows are packed without padding, as the indexing in makeColors expects. DrawCursor reuses
    // this buffer, so the samples last only until then.
    pixelBuffer.assign(size_t(big.width()) * size_t(big.height()) * f.pixelSize(), 0);
    getData(*pyramid, big, pixelBuffer.data(), unsigned(big.width()) * f.pixelSize(), f);
    switch (type) {
    case ChannelType_u8:
        makeColors(reinterpret_cast<const unsigned char*>(pixelBuffer.data()), f, squares, p);
        break;
    case ChannelType_u16:
        makeColors(reinterpret_cast<const unsigned short*>(pixelBuffer.data()), f, squares, p);
        break;
    case ChannelType_float:
        makeColors(reinterpret_cast<const float*>(pixelBuffer.data()), f, squares, p);
        break;
    case ChannelType_double:
        makeColors(reinterpret_cast<const double*>(pixelBuffer.data()), f, squares, p);
        break;
    default:
        break;
    }
}

// Fills boxColors, neighbourColors and currentColor from the samples of the largest square.
// Opacity 0 stands for "nothing sampled here"; with null data the call only clears.
template <class T>
void EyeDropTool::makeColors(const T* data, const PixelFormat& f, const IRect* squares, const IPt& p)
{
    const PixelFormat vf = currentColor.PF();
    const bool lone = currentColor.colorSpace() == csNone;
    const int va = ringOpacityIndex(currentColor);
    currentColor.setValue(va, 0.0f);
    for (int k = 0; k < 6; ++k) {
        boxColors[k] = currentColor;
        neighbourColors[k] = currentColor;
    }
    const IRect& big = squares[5];
    if (big.isEmpty() || !data || f.isEmpty())
        return;

    // The averaged channels (their places in a pixel and among the values)
    // and the place of the alpha sample; an image without one counts every
    // pixel.
    const int stride = f.count();
    // If a pixel is stored as B, G, R, A and the values are R, G, B, A, positions becomes 0, 1, 2
    // and targets 2, 1, 0.
    int positions[16], targets[16];
    int channels = 0;
    int alphaPos;
    const bool hasSpace = f.channels().colorSpace() != csNone;
    for (int o = 0; o < stride; ++o) {
        const Channel id = Channel(f[o].channel);
        if (hasSpace && !isColorChannel(id))
            continue;
        const int v = vf.indexOf(id);
        if (v < 0)
            continue;
        positions[channels] = o;
        targets[channels] = v;
        ++channels;
    }
    alphaPos = hasSpace ? f.indexOf(chAlpha) : (stride > 1 ? 1 : -1);
    const int bw = big.width();
    // x and y are image coordinates and must lie in big. With big at (5, 3), 101 pixels wide and a
    // stride of 4, pixel (7, 4) starts at sample (1 * 101 + 2) * 4 = 412.
    auto pixel = [&](int x, int y) { return data + (size_t(y - big.top) * size_t(bw) + size_t(x - big.left)) * stride; };
    // Alpha only decides whether a pixel counts; it is not a weight, unlike in getDataColor.
    auto counts = [&](const T* px) { return alphaPos < 0 || px[alphaPos] != T(0); };
    auto contains = [](const IRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    // A value in the current colour's space from floats of its own layout.
    auto makeValue = [&](const float* values) {
        float pixelValues[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < vf.count() && i < 5; ++i)
            pixelValues[i] = values[i];
        ColorExchange c(vf, currentColor.profile(), pixelValues);
        // A value made here is opaque, which sets it apart from the cleared ones.
        c.setValue(va, 1.0f);
        if (lone)
            c.setValue(0, values[0]);
        return c;
    };

    // The six squares in one pass over the largest one.
    float sums[6][5] = {};
    int count[6] = {};
    for (int y = big.top; y < big.bottom; ++y)
        for (int x = big.left; x < big.right; ++x) {
            const T* px = pixel(x, y);
            if (!counts(px))
                continue;
            // The pointer's pixel falls into all six squares, one 20 columns away only into those
            // of 51 and 101 pixels.
            for (int k = 0; k < 6; ++k) {
                if (!contains(squares[k], x, y))
                    continue;
                ++count[k];
                for (int c = 0; c < channels; ++c)
                    sums[k][targets[c]] += ringSample<T>(px[positions[c]]);
            }
        }
    for (int k = 0; k < 6; ++k) {
        // A square with no counted pixel keeps opacity 0, which also avoids a division by zero.
        if (count[k] <= 0)
            continue;
        float values[5] = {0, 0, 0, 0, 0};
        for (int c = 0; c < channels; ++c)
            values[targets[c]] = ringClamp(sums[k][targets[c]] / float(count[k]));
        boxColors[k] = makeValue(values);
    }

    // The current colour needs the pointer itself on the image, although the squares may still
    // touch it from outside. The largest size in the menu, 51, fits into the 101-pixel square
    // already read.
    if (contains(big, p.x, p.y)) {
        const int n = sampleSize, h = (n - 1) / 2;
        const IRect sample = IRect(p.x - h, p.y - h, p.x - h + n, p.y - h + n) & big;
        float s[5] = {0, 0, 0, 0, 0};
        int m = 0;
        for (int y = sample.top; y < sample.bottom; ++y)
            for (int x = sample.left; x < sample.right; ++x) {
                const T* px = pixel(x, y);
                if (!counts(px))
                    continue;
                ++m;
                for (int c = 0; c < channels; ++c)
                    s[targets[c]] += ringSample<T>(px[positions[c]]);
            }
        if (m > 0) {
            float values[5] = {0, 0, 0, 0, 0};
            for (int c = 0; c < channels; ++c)
                values[targets[c]] = ringClamp(s[targets[c]] / float(m));
            currentColor = makeValue(values);
        }
    }

    // Neighbours are single pixels, neither averaged nor clamped. Those off the image or with zero
    // alpha stay cleared.
    for (int k = 0; k < 6; ++k) {
        const int x = p.x + kNeighbours[k][0], y = p.y + kNeighbours[k][1];
        if (!contains(big, x, y))
            continue;
        const T* px = pixel(x, y);
        if (!counts(px))
            continue;
        float values[5] = {0, 0, 0, 0, 0};
        for (int c = 0; c < channels; ++c)
            values[targets[c]] = ringSample<T>(px[positions[c]]);
        neighbourColors[k] = makeValue(values);
    }
}

// Paints the colours of the last MakeCursor into a square RGBA image and hands it to the
// decoration. Pixels off the ring keep the zero fill and stay transparent.
void EyeDropTool::DrawCursor()
{
    const int side = RingSize;
    pixelBuffer.assign(size_t(side) * size_t(side) * 4, 0);
    auto orGrey = [](const QColor& q) { return q.alpha() == 0 ? kGrey : q; };
    QColor current = ringQColor(currentColor);
    if (current.alpha() == 0)
        current = kGrey;
    QColor picked = ringQColor(pickedColor);
    // With no visible picked colour both upper quarters of the inner band look alike.
    if (picked.alpha() == 0)
        picked = current;
    QColor boxes[6], neighbours[6];
    for (int k = 0; k < 6; ++k) {
        boxes[k] = orGrey(ringQColor(boxColors[k]));
        neighbours[k] = orGrey(ringQColor(neighbourColors[k]));
    }
    qreal h, s, l;
    current.getHslF(&h, &s, &l);
    // The outer arc spans 0.3 of lightness either way: 0.5 gives 0.2 to 0.8, and 0.9 gives 0.6 to
    // 1.0.
    const float lHi = std::min(1.0f, float(l) + 0.3f);
    const float lLo = std::max(0.0f, float(l) - 0.3f);

    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            // Pixel (62, 62) is the centre, and y is turned upwards to suit atan2.
            const int x = j - 62, y = 62 - i;
            const int d2 = x * x + y * y;
            if (d2 < RingInner || d2 > RingOuter)
                continue;
            const double a = std::atan2(double(y), double(x));
            // Leaves the lower left quarter open. Points straight left have y = 0 and the angle
            // +pi, so they still belong to the ring.
            if (a <= -kPi / 2)
                continue;
            QColor c;
            // Inner band: picked colour upper left, current colour upper right, neighbours lower
            // right. SelectColorByPos repeats this layout, so both must change together.
            if (d2 <= RingMiddle) {
                if (a >= kPi / 2)
                    c = picked;
                else if (a >= 0)
                    c = current;
                else
                    c = neighbours[ringSector(a)];
            } else if (a >= 0) {
                // Lightest at the right, darkest at the left; straight up t is 0.5, which gives
                // the colour's own lightness if neither limit was clamped.
                const double t = a / kPi;
                c = QColor::fromHslF(h, s, lLo * t + lHi * (1 - t), 1.0);
            } else {
                c = boxes[ringSector(a)];
            }
            uint8_t* px = pixelBuffer.data() + (size_t(i) * size_t(side) + size_t(j)) * 4;
            px[0] = uint8_t(c.red());
            px[1] = uint8_t(c.green());
            px[2] = uint8_t(c.blue());
            px[3] = 255;
        }

    // The channel order has to match the bytes written above.
    PixelFormat format;
    format.addChannel(chRed, ChannelType_u8);
    format.addChannel(chGreen, ChannelType_u8);
    format.addChannel(chBlue, ChannelType_u8);
    format.addChannel(chAlpha, ChannelType_u8);
    format.buildTables();
    const ISize size(side, side);
    PixelPlane plane(format, size, CMM::cProfile::ptr_t());
    setData(plane, IRect(size), pixelBuffer.data(), unsigned(side) * 4, format);
    ringDecoration.BeginUpdate();
    // The anchor is the middle of pixel 62, the zero point of the drawing loop.
    ringDecoration.UpdateImage(kRingImage, plane, IRect(size), GPU::Decoration::Point(62.5, 62.5));
    ringDecoration.EndUpdate();
}

// Turns a press in view pixels into the ring colour under it, left in currentColor. The caller
// recognises a miss by its zero opacity.
void EyeDropTool::SelectColorByPos(const IPt& viewPoint)
{
    // Done first so that each early return below reports a miss.
    currentColor.setValue(ringOpacityIndex(currentColor), 0.0f);
    // The translation is the position that SetCursorPos stored, hence the ring's centre in the
    // view.
    const DAffineTransform& t = ringDecoration.Transform();
    const int cx = roundHalfAway(t.m[6]), cy = roundHalfAway(t.m[7]);
    const int dx = viewPoint.x - cx, dy = viewPoint.y - cy;
    const int d2 = dx * dx + dy * dy;
    const double a = std::atan2(double(-dy), double(dx));
    if (d2 < RingInner || d2 > RingOuter || a <= -kPi / 2)
        return;
    if (d2 <= RingMiddle) {
        if (a >= kPi / 2)
            currentColor = pickedColor;
        else if (a >= 0)
            currentColor = frozenColor;
        else
            currentColor = neighbourColors[ringSector(a)];
        return;
    }
    if (a < 0) {
        currentColor = boxColors[ringSector(a)];
        return;
    }
    const QColor q = ringQColor(frozenColor);
    if (q.alpha() == 0)
        return;
    qreal h, s, l;
    q.getHslF(&h, &s, &l);
    const double tt = a / kPi;
    // Same scale as in DrawCursor: lightness 0.5 at the angle pi/4 gives tt = 0.25 and 0.8 * 0.75
    // + 0.2 * 0.25 = 0.65.
    const float L = float(std::min(1.0f, float(l) + 0.3f) * (1 - tt) + std::max(0.0f, float(l) - 0.3f) * tt);
    // A lone channel has no hue, so the lightness itself becomes its value.
    if (currentColor.colorSpace() == csNone) {
        currentColor.setValue(0, L);
        currentColor.setValue(1, 1.0f);
        return;
    }
    // The shade is RGB, so it is converted into currentColor and not assigned over it.
    const ColorExchange shade(QColor::fromHslF(h, s, L, 1.0));
    shade.ConvertTo(currentColor);
}

} // namespace Nuvel
