/*
 * Casts the layer's alpha as a slanted shadow, always over the whole level. Apply picks the sample
 * type and doPerspectiveShadow does the work in order: find the opaque rows, project into a float
 * buffer, blur, fade, then write alpha and colour. The lowest opaque row, bottom, and the signed
 * shadow length, L, steer all the later steps, so projection, blur and fade agree on where foot
 * and tip lie. Bluring_fast_anisotropic runs yvvLine along rows and then columns, with weights
 * from YvvCoefficients. Afterwards Apply measures the drawn alpha to extend the bounds.
 */
#include "document/effects/PerspectiveShadow.h"

#include "document/effects/EffectSupport.h"

#include "datastorage/PixelFormat.h"
#include "datastorage/resample/OpacityBounds.h"

#include <QColor>

#include <cmath>
#include <limits>
#include <vector>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

PerspectiveShadow::EffectParams::EffectParams() : combiner(new LayerCombiner) {}

PerspectiveShadow::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), color(o.color), damp(o.damp), angle(o.angle),
      altitude(o.altitude), spread(o.spread), smooth(o.smooth)
{
}

PerspectiveShadow::EffectParams& PerspectiveShadow::EffectParams::operator=(const EffectParams& o)
{
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void PerspectiveShadow::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
    std::swap(damp, o.damp);
    std::swap(angle, o.angle);
    std::swap(altitude, o.altitude);
    std::swap(spread, o.spread);
    std::swap(smooth, o.smooth);
}

PerspectiveShadow::PerspectiveShadow() = default;

PerspectiveShadow::PerspectiveShadow(const PerspectiveShadow& other) : LayerEffect(other), params(other.params) {}

void PerspectiveShadow::swap(PerspectiveShadow& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* PerspectiveShadow::Clone() const { return new PerspectiveShadow(*this); }

void PerspectiveShadow::RescaleParameters(float scale, EffectParams& p)
{
    // Smooth is the only pixel length; the angles and the damp percentage hold at each level.
    p.smooth = ScaleParameter(p.smooth, scale, 0, 100);
}

bool PerspectiveShadow::IsEqualParameters(const LayerEffect* other) const
{
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const PerspectiveShadow*>(other)->params;
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false) && params.damp == o.damp && params.angle == o.angle &&
           params.altitude == o.altitude && params.spread == o.spread && params.smooth == o.smooth;
}

void PerspectiveShadow::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    // One changed pixel can move the foot line and with it the whole shadow, so the complete clip
    // becomes dirty, whatever was dirty before.
    if (!clip.isEmpty())
        dirty.Include(channels, clip);
}

void PerspectiveShadow::ExpandSourceBounds(const Rect& levelRect, const Rect&, float, Rect& needed) const
{
    // The foot line can only be found from all rows, hence the whole level is needed even for a
    // small request.
    if (!levelRect.isEmpty())
        needed = needed.isEmpty() ? levelRect : (needed | levelRect);
}

YvvCoefficients::YvvCoefficients(float sigma)
{
    // Written as a negated comparison so that NaN also ends up as 0. Then q, c1, c2 and c3 are 0
    // and B is 1, and the filter passes samples through unchanged.
    if (!(sigma > 0.0f))
        sigma = 0.0f;
    // The square root below is used only under 2.5, where its argument stays above 0.32; it would
    // turn negative from about 3.72 on.
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f)
        q = float(3.97156 - 4.14554 * std::sqrt(1.0 - double(0.26891f * sigma)));
    else
        q = 0.229541f * sigma;
    b0 = 1.57825f + 2.44413f * q + 1.4281f * q * q + 0.422205f * q * q * q;
    c1 = (2.44413f * q + 2.85619f * q * q + 1.26661f * q * q * q) / b0;
    c2 = -(1.4281f * q * q + 1.26661f * q * q * q) / b0;
    c3 = 0.422205f * q * q * q / b0;
    S = c1 + c2 + c3;
    // S and B add up to 1, so a constant line keeps its value, for instance 5 stays 5.
    B = 1.0f - S;
}

namespace {

// One line, forward into fw and backward into out (stride between samples).
void yvvLine(const YvvCoefficients& k, const float* x, size_t xStride, int n, float* fw, float* out)
{
    // Needs n of at least 3, which the callers check. Samples before the line count as x[0], so S
    // stands in for three equal predecessors at index 1, and c2 + c3 for two at index 2.
    fw[0] = x[0];
    fw[1] = k.S * x[0] + k.B * x[xStride];
    fw[2] = k.B * x[2 * xStride] + k.c1 * fw[1] + (k.c2 + k.c3) * x[0];
    for (int i = 3; i < n; ++i)
        fw[i] = k.B * x[size_t(i) * xStride] + k.c1 * fw[i - 1] + k.c2 * fw[i - 2] + k.c3 * fw[i - 3];
    // The backward pass treats samples past the end as equal to the last forward value, in the
    // same way.
    out[n - 1] = fw[n - 1];
    out[n - 2] = k.S * fw[n - 1] + k.B * fw[n - 2];
    out[n - 3] = k.B * fw[n - 3] + k.c1 * out[n - 2] + (k.c2 + k.c3) * fw[n - 1];
    for (int i = n - 4; i >= 0; --i)
        out[i] = k.B * fw[i] + k.c1 * out[i + 1] + k.c2 * out[i + 2] + k.c3 * out[i + 3];
}

template <class T>
T storeSample(float v)
{
    if (std::is_floating_point<T>::value)
        return T(std::isnan(v) ? 0.0f : std::min(std::max(v, 0.0f), 1.0f));
    const float top = float(std::numeric_limits<T>::max());
    // Limits are applied before the conversion, since converting NaN or an out-of-range float to
    // an integer is undefined. For 8 bits, 254.9 becomes 254, 300 becomes 255, and -3 and NaN
    // become 0.
    const float t = std::trunc(v);
    return T(!(t > 0.0f) ? 0.0f : (t >= top ? top : t));
}

template <class T>
void doPerspectiveShadow(const DataChannel& alpha, PixelPlane& out, const PerspectiveShadow::EffectParams& p,
                         const LayerEffect::Cancel& cancel, LayerEffect::BufferMgr& buffers)
{
    const int W = alpha.width(), H = alpha.height();
    const Rect full(0, 0, W, H);
    const size_t count = size_t(W) * size_t(H);
    DataChannel* outAlpha = out.hasChannel(chAlpha) ? out.channelReadWrite(chAlpha) : nullptr;
    auto colour = [&] {
        if (!Cancelled(cancel))
            FillColour(out, Region(full), p.color);
    };
    auto noShadow = [&] {
        if (outAlpha)
            outAlpha->fillRect(full, nullptr);
        colour();
    };
    // Tested on the integer angle, because the cosine of the rounded float angle need not be
    // exactly 0.
    if (p.angle == 90 || p.angle == 270 || W < 1 || H < 1) {
        noShadow();
        return;
    }
    T* data = buffers.Get<T>(QStringLiteral("Data_buf"), count);
    getData(alpha, full, data, unsigned(W * sizeof(T)));
    const float pi = 3.1415927f;
    const float theta = float(p.angle) * pi / 180.0f, phi = float(p.altitude) * pi / 180.0f;
    // The defaults, angle 135 and altitude 45, give P = 0.5, Q = -0.5 and cphi = 0.707.
    const float P = std::sin(phi) * std::sin(theta), Q = std::sin(phi) * std::cos(theta), cphi = std::cos(phi);

    float* buf = buffers.Get<float>(QStringLiteral("Float_buf"), count);
    // Start values that any opaque pixel replaces. Without one, bottom stays -1, which has to be
    // tested on its own because L is then not 0.
    int top = H, bottom = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (Cancelled(cancel))
                return;
            const size_t i = size_t(y) * W + x;
            buf[i] = 0.0f;
            if (data[i] != T(0)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    // Signed length in rows: positive puts the tip above the foot line, negative below it. With
    // the defaults, content from row 0 to row 100 gives 70.7.
    const float L = float(bottom - top) * (-Q) / cphi;
    // Nothing to cast, a flat or single-row shape, or a projection that is
    // vertical or infinite: no shadow.
    if (bottom < 0 || !(std::fabs(L) > 0.0f) || !std::isfinite(L) || H < 2 || Q == 0.0f || !(cphi > 0.0f)) {
        noShadow();
        return;
    }
    // Projection from the foot line.
    for (int i = 0; i < H; ++i) {
        // Inverse mapping, from shadow row i to source row s, leaves no holes. In the same example
        // row 50 reads source row 29.3, and row 100, the foot, reads itself.
        const float s = float(i - bottom) * (-cphi) / Q + float(bottom);
        // Rows whose source lies outside take no samples (the test keeps the
        // conversion to int defined for every value).
        if (!(s > -1.0f && s < float(H - 1))) {
            if (Cancelled(cancel))
                return;
            continue;
        }
        const int iy = int(s);
        // For s = 29.3 the rows 29 and 30 are mixed with weights 0.7 and 0.3.
        const float fy = s - float(iy);
        if (iy + 1 >= H)
            continue;
        // The shear grows with height above the foot. Source row 0 gives h = -70.7, so the tip
        // lands 70.7 columns to the right of its source.
        const float h = (s - float(bottom)) * P / cphi;
        for (int x = 0; x < W; ++x) {
            if (Cancelled(cancel))
                return;
            const float sx = float(x) + h;
            if (!(sx > -1.0f && sx < float(W - 1)))
                continue;
            const int ix = int(sx);
            if (ix < 0 || ix + 1 >= W)
                continue;
            const float fx = sx - float(ix);
            const T* r0 = data + size_t(iy) * W;
            const T* r1 = r0 + W;
            buf[size_t(i) * W + x] = float(r0[ix]) * (1 - fx) * (1 - fy) + float(r0[ix + 1]) * fx * (1 - fy) +
                                     float(r1[ix]) * (1 - fx) * fy + float(r1[ix + 1]) * fx * fy;
        }
    }
    // Blur growing from the foot line toward the tip.
    const float xs = float(p.smooth) * 0.1f;
    float* work1 = buffers.Get<float>(QStringLiteral("Float_buf2"), count);
    float* work2 = buffers.Get<float>(QStringLiteral("Float_buf3"), size_t(std::max(W, H)));
    // The two end values place a straight line through 0.5 * xs at the foot and 25 * xs at the
    // tip, so smooth 10 gives deviations of 0.5 and 25. Rows on the far side of the foot may come
    // out negative, which means no blur along the row. Clamping stays off because integer samples
    // keep their own range here, such as 0 to 255.
    Bluring_fast_anisotropic(W, H, buf, buf, 2.5f * xs, 0.5f * xs + 24.5f * xs * float(bottom) / L,
                             0.5f * xs - 24.5f * xs * float(H - 1 - bottom) / L, work1, work2, false);
    if (Cancelled(cancel))
        return;
    // Fade toward the tip.
    const float k = float(p.damp) * 0.01f / L;
    for (int r = 0; r < H; ++r) {
        // The factor is 1 at the foot and 1 - damp at the tip: with damp 50, 0.75 halfway and 0.5
        // at the end. On the other side of the foot it exceeds 1, and storeSample limits the
        // product. The source samples are no longer needed, so data is reused for the result.
        const float f = 1.0f - float(bottom - r) * k;
        for (int x = 0; x < W; ++x)
            data[size_t(r) * W + x] = storeSample<T>(buf[size_t(r) * W + x] * f);
    }
    if (Cancelled(cancel))
        return;
    if (outAlpha)
        setData(*outAlpha, full, data, unsigned(W * sizeof(T)));
    colour();
}

} // namespace

void Bluring_fast_anisotropic(int w, int h, const float* src, float* dst, float sigmaV, float sigmaTop,
                              float sigmaBottom, float* work1, float* work2, bool clamp)
{
    if (w <= 0 || h <= 0)
        return;
    // Holds the forward pass of one line, row or column, hence the larger of both sizes.
    std::vector<float> line(size_t(std::max(w, h)));
    for (int y = 0; y < h; ++y) {
        const float* row = src + size_t(y) * w;
        float* target = work1 + size_t(y) * w;
        if (w < 3) {
            std::copy(row, row + w, target);
            continue;
        }
        // A single row has no span to interpolate over and would divide by 0, so it takes
        // sigmaTop.
        const float sigma = h > 1 ? (float(h - 1 - y) * sigmaTop + float(y) * sigmaBottom) / float(h - 1) : sigmaTop;
        yvvLine(YvvCoefficients(sigma), row, 1, w, line.data(), work2);
        std::copy(work2, work2 + w, target);
    }
    // The row pass has been stored completely in work1 by now, so writing dst cannot disturb src
    // when both are the same buffer. One deviation serves all columns.
    const YvvCoefficients kv(sigmaV);
    for (int x = 0; x < w; ++x) {
        if (h < 3) {
            for (int y = 0; y < h; ++y)
                work2[y] = work1[size_t(y) * w + x];
        } else {
            yvvLine(kv, work1 + x, size_t(w), h, line.data(), work2);
        }
        for (int y = 0; y < h; ++y) {
            float v = work2[y];
            if (clamp)
                v = std::min(std::max(v, 0.0f), 1.0f);
            dst[size_t(y) * w + x] = v;
        }
    }
}

void PerspectiveShadow::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
                              Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const
{
    if (dirty.channels().count() == 0 || !SupportedAlpha(alpha))
        return;
    EffectParams p(params);
    RescaleParameters(scale, p);
    switch (alpha.type()) {
    case ChannelType_u8:
        doPerspectiveShadow<unsigned char>(alpha, out, p, cancel, buffers);
        break;
    case ChannelType_u16:
        doPerspectiveShadow<unsigned short>(alpha, out, p, cancel, buffers);
        break;
    default:
        doPerspectiveShadow<float>(alpha, out, p, cancel, buffers);
        break;
    }
    if (!out.hasChannel(chAlpha))
        return;
    // The shadow's extent is read from the finished alpha and joined to the bounds, which
    // therefore never shrink here.
    const Rect shadow = opacityBounds(*out.channelReadOnly(chAlpha), out.rect());
    if (!shadow.isEmpty())
        bounds = bounds.isEmpty() ? shadow : (bounds | shadow);
}

} // namespace Document
} // namespace Nuvel
