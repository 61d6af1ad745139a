#include "effect/signature/ArtSign.h"
#include "effect/signature/SignFont.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/resample/BufferRescale.h"
#include "datastorage/resample/FastBlur.h"
#include "datastorage/resample/FlipRotate.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"
#include "colorstorage/QImageExchange.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "document/MetaData.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

namespace Nuvel {
namespace Signature {

using namespace DataStorage;
using Detail::RectT;

namespace {

const Channel kRgba[4] = {chRed, chGreen, chBlue, chAlpha};

// Degrees to radians: the single-precision value of pi / 180.
constexpr double kDegree = 0.01745329238474369;

int roundAway(double v) { return v < 0 ? -int(std::floor(-v + 0.5)) : int(std::floor(v + 0.5)); }

inline unsigned mul16(unsigned x, unsigned y) { return (x * y + 32767u) / 65535u; }

} // namespace

ArtSign::ArtSign()
{
    ChannelSet cs;
    for (Channel c : kRgba)
        cs.add(c);
    decor_ = PixelPlane(cs, ChannelType_u8, ISize(0, 0), PixelPlane::ProfilePtr());
}

bool ArtSign::signLoadImage(ArtsignOption& option, QString* error, QString* refusal)
{
    auto fail = [error, refusal](QString const& text, QString const& plain) {
        if (error)
            *error = text;
        if (refusal)
            *refusal = plain;
        return false;
    };
    QString const& name = option.image.fileName;
    if (name.isEmpty()) {
        QString const none = QCoreApplication::translate("ArtSign", "No signature picture is named");
        return fail(none, none);
    }
    // Named from the root, without "./" or "../".
    QString const shown = QFileInfo(name).absoluteFilePath();
    // Through the file framework, as every outside image: its readers and
    // their size gate.
    Document::FileFormat::FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    Document::shared_ptr<Document::MetaData> metadata(new Document::MetaData);
    bool loaded = false;
    try {
        loaded = manager.LoadPlane(name, plane, metadata, nullptr, nullptr);
    } catch (...) {
        loaded = false;
    }
    if (!loaded)
        return fail(QCoreApplication::translate("ArtSign", "The signature picture %1 cannot be read: %2")
                        .arg(shown, manager.LastErrorText()),
                    Document::FileFormat::UnreadPictureText(name, manager));
    // A damaged file (a JPEG cut short, or one whose data libjpeg found
    // corrupt) holds part of a picture and a fill for the rest, or wrong
    // pixels: refused, as a damaged canvas texture is.
    QString const damage = Document::FileFormat::PictureDamage(metadata);
    if (!damage.isEmpty())
        return fail(QCoreApplication::translate("ArtSign", "The signature picture %1 is damaged: %2").arg(shown, damage),
                    Document::FileFormat::DamagedPictureText(name, metadata));
    QImage img;
    if (!DataStorage2QImage(img, plane, false) || img.isNull())
        return fail(QCoreApplication::translate("ArtSign", "The signature picture %1 cannot be read: %2")
                        .arg(shown, QCoreApplication::translate("ArtSign", "it holds no picture")),
                    Document::FileFormat::NoPictureText(name));
    option.image.image = img;
    return true;
}

int ArtSign::drawPixelSize(int P)
{
    if (P < 17 || P > 63)
        return 0;
    const float f = std::max(1.5f, 64.0f / float(P));
    return int(std::floor(float(P) * f + 0.5f));
}

int ArtSign::glowPasses(int glowSize) { return (glowSize - 1) / 3 + 1; }

void ArtSign::setDecor(const QImage& src)
{
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    ChannelSet cs;
    for (Channel c : kRgba)
        cs.add(c);
    decor_ = PixelPlane(cs, ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    if (w < 1 || h < 1)
        return;
    std::vector<std::uint8_t> ch(size_t(w) * h);
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb p = row[x];
                ch[size_t(y) * w + x] =
                    std::uint8_t(c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p));
            }
        }
        setData(*decor_.channelWriteOnly(kRgba[c]), IRect(0, 0, w, h), ch.data(), unsigned(w));
    }
}

void ArtSign::signRemakeImage(ArtsignOption const& o)
{
    useImage_ = o.useImage;
    opacity_ = o.opacity;
    if (o.useImage && !o.image.image.isNull()) {
        QImage copy = o.image.image;
        if (copy.format() != QImage::Format_RGB32 && copy.format() != QImage::Format_ARGB32)
            copy = copy.convertToFormat(QImage::Format_ARGB32);
        if (o.image.scale != 100 && o.image.scale > 0) {
            const float f = float(o.image.scale) / 100.0f;
            const int nw = std::max(1, int(std::floor(double(copy.width()) * f + 0.5)));
            const int nh = std::max(1, int(std::floor(double(copy.height()) * f + 0.5)));
            if (o.image.scale < 100) {
                copy = o.image.image.scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
            } else {
                QImage big(nw, nh, copy.format());
                std::vector<std::uint8_t> srcBuf(size_t(copy.width()) * copy.height() * 4);
                for (int y = 0; y < copy.height(); ++y)
                    std::memcpy(&srcBuf[size_t(y) * copy.width() * 4], copy.constScanLine(y), size_t(copy.width()) * 4);
                std::vector<std::uint8_t> dst(size_t(nw) * nh * 4);
                rescaleBSpline<unsigned char, 4>(dst.data(), nw, nh, srcBuf.data(), copy.width(), copy.height(),
                                                 nullptr, false);
                for (int y = 0; y < nh; ++y)
                    std::memcpy(big.scanLine(y), &dst[size_t(y) * nw * 4], size_t(nw) * 4);
                copy = big;
            }
        }
        if (o.image.grayscale && !copy.allGray()) {
            for (int y = 0; y < copy.height(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
                for (int x = 0; x < copy.width(); ++x) {
                    const int g = (11 * qRed(row[x]) + 16 * qGreen(row[x]) + 5 * qBlue(row[x])) / 32;
                    row[x] = qRgba(g, g, g, qAlpha(row[x]));
                }
            }
        }
        setDecor(copy);
        return;
    }

    // Text.
    const QString str = QStringLiteral(" %1 ").arg(o.text.text.simplified());
    const int P = 2 * o.font.size;
    const float R = o.text.glow ? (float(o.text.glowSize) / 10.0f) * (float(P) / 10.0f) : 0.0f;
    // A family that is not installed, or that cannot draw the text, gives
    // way to one that can (SignFont.h).
    QFont font(drawingFamily(o.font.family, str));
    font.setWeight(o.font.bold ? 75 : 50);
    font.setItalic(o.font.italic);
    font.setUnderline(o.font.underline);
    font.setStretch(std::clamp(o.font.stretch, 1, 4000));
    font.setPixelSize(std::max(1, P));
    const QFontMetrics fm(font);
    const int w = std::max(1, fm.horizontalAdvance(str)), h = std::max(1, fm.height());
    QImage text(w, h, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    const int P2 = drawPixelSize(P);
    if (P2 > 0) {
        QFont big(font);
        big.setPixelSize(P2);
        const QFontMetrics bm(big);
        QImage large(std::max(1, bm.horizontalAdvance(str)), std::max(1, bm.height()), QImage::Format_ARGB32);
        large.fill(Qt::transparent);
        {
            QPainter p(&large);
            p.setFont(big);
            p.setPen(o.text.color);
            p.drawText(0, bm.ascent(), str);
        }
        text = large.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        QPainter p(&text);
        p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
        p.setFont(font);
        p.setPen(o.text.color);
        p.drawText(0, fm.ascent(), str);
    }
    text = text.convertToFormat(QImage::Format_ARGB32);
    const int tw = text.width(), th = text.height();

    if (R > 0.0f) {
        const int N = glowPasses(o.text.glowSize);
        std::vector<std::uint8_t> mask(size_t(tw) * th, 0);
        std::vector<float> work(size_t(tw) * th);
        const bool blurAll[1] = {true};
        for (int pass = 0; pass < N; ++pass) {
            for (int y = 0; y < th; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(text.constScanLine(y));
                for (int x = 0; x < tw; ++x)
                    mask[size_t(y) * tw + x] = std::max<std::uint8_t>(mask[size_t(y) * tw + x], qAlpha(row[x]));
            }
            Bluring_fast<unsigned char, unsigned char, 1>(tw, th, mask.data(), tw, mask.data(), tw, blurAll,
                                                          work.data(), R / float(N), nullptr, false);
        }
        const QColor oc = o.text.outlineColor, tc = o.text.color;
        const unsigned o16[3] = {unsigned(oc.red()) * 257, unsigned(oc.green()) * 257, unsigned(oc.blue()) * 257};
        const unsigned t16[3] = {unsigned(tc.red()) * 257, unsigned(tc.green()) * 257, unsigned(tc.blue()) * 257};
        for (int y = 0; y < th; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(text.scanLine(y));
            for (int x = 0; x < tw; ++x) {
                const unsigned m = mask[size_t(y) * tw + x];
                if (!m)
                    continue;
                const unsigned m16 = m * 257, a16 = unsigned(qAlpha(row[x])) * 257;
                const unsigned ao = m16 + a16 - mul16(m16, a16);
                unsigned c[3];
                for (int k = 0; k < 3; ++k) {
                    const unsigned long long v =
                        (unsigned long long)(mul16(65535 - a16, mul16(m16, o16[k])) + mul16(a16, t16[k])) * 65535ull /
                        ao;
                    c[k] = unsigned((v + 127) / 257);
                }
                row[x] = qRgba(int(c[0]), int(c[1]), int(c[2]), int((ao + 127) / 257));
            }
        }
    }
    setDecor(text);
}

void ArtSign::signUpdateDecor(ArtsignOption const& o, bool relocate, bool refresh)
{
    useImage_ = o.useImage;
    location_ = o.side + o.alignment;
    const RectT<int> before = sourceRect_;
    if (relocate) {
        place();
        if (view)
            view->signPlaced(*this);
    }
    if (sourceRect_ != before || refresh) {
        opacity_ = o.opacity;
        if (view)
            view->signPartChanged(*this);
    }
}

void ArtSign::signUpdateAlpha(int opacity)
{
    opacity_ = opacity;
    if (view)
        view->signOpacityChanged(*this);
}

tAffineTransform<double> ArtSign::decorToImage() const
{
    using Transform = tAffineTransform<double>;
    if (!rotation_)
        return Transform::translation(posX_, posY_);
    const double ang = rotation_ * kDegree;
    const double c = std::cos(ang), s = std::sin(ang);
    const double w = decor_.width(), h = decor_.height();
    // (x + c du - s dv, y + s du + c dv) with du = u - w/2, dv = v - h/2.
    return Transform(c, s, -s, c, posX_ - c * w / 2 + s * h / 2, posY_ - s * w / 2 - c * h / 2);
}

void ArtSign::place()
{
    const double W = area.width(), H = area.height();
    const double w = decor_.width(), h = decor_.height();
    double x = 0, y = 0;
    int rot = 0;
    const bool text = !useImage_;
    switch (location_) {
    case 11: x = 0; y = 0; break;
    case 12: x = W - w; y = 0; break;
    case 13: x = W / 2 - w / 2; y = 0; break;
    case 21: x = 0; y = H - h; break;
    case 22: x = W - w; y = H - h; break;
    case 23: x = W / 2 - w / 2; y = H - h; break;
    case 31: if (text) { x = h / 2; y = w / 2; rot = 90; } else { x = 0; y = 0; } break;
    case 32: if (text) { x = h / 2; y = H - w / 2; rot = 90; } else { x = 0; y = H - h; } break;
    case 33: if (text) { x = h / 2; y = H / 2; rot = 90; } else { x = 0; y = H / 2 - h / 2; } break;
    case 41: if (text) { x = W - h / 2; y = H - w / 2; rot = -90; } else { x = W - w; y = H - h; } break;
    case 42: if (text) { x = W - h / 2; y = w / 2; rot = -90; } else { x = W - w; y = 0; } break;
    case 43: if (text) { x = W - h / 2; y = H / 2; rot = -90; } else { x = W - w; y = H / 2 - h / 2; } break;
    case 53: x = W / 2 - w / 2; y = H / 2 - h / 2; break;
    default: x = 0; y = 0; break;
    }
    rotation_ = rot;
    posX_ = x;
    posY_ = y;
    const double ang = rot * kDegree;
    const double c = rot ? std::cos(ang) : 1.0, s = rot ? std::sin(ang) : 0.0;
    auto map = [&](double u, double v, double& ox, double& oy) {
        if (!rot) {
            ox = u + x;
            oy = v + y;
            return;
        }
        const double du = u - w / 2, dv = v - h / 2;
        ox = x + c * du - s * dv;
        oy = y + s * du + c * dv;
    };
    auto unmap = [&](double px, double py, double& u, double& v) {
        if (!rot) {
            u = px - x;
            v = py - y;
            return;
        }
        const double dx = px - x, dy = py - y;
        u = c * dx + s * dy + w / 2;
        v = -s * dx + c * dy + h / 2;
    };
    auto toRect = [](double l, double t, double r, double b) {
        const int L = roundAway(l), T = roundAway(t), Wd = roundAway(r - l), Hd = roundAway(b - t);
        return RectT<int>(L, T, L + Wd, T + Hd);
    };
    double x0, y0, x1, y1;
    map(0, 0, x0, y0);
    map(w, h, x1, y1);
    double l = std::min(x0, x1), t = std::min(y0, y1), r = std::max(x0, x1), b = std::max(y0, y1);
    if (r > l && b > t) {
        l = std::max(l, double(area.left));
        t = std::max(t, double(area.top));
        r = std::min(r, double(area.right));
        b = std::min(b, double(area.bottom));
    }
    targetRect_ = toRect(l, t, r, b);
    double u0, v0, u1, v1;
    unmap(area.left, area.top, u0, v0);
    unmap(area.right, area.bottom, u1, v1);
    l = std::min(u0, u1);
    t = std::min(v0, v1);
    r = std::max(u0, u1);
    b = std::max(v0, v1);
    if (r > l && b > t) {
        l = std::max(l, 0.0);
        t = std::max(t, 0.0);
        r = std::min(r, w);
        b = std::min(b, h);
    }
    sourceRect_ = toRect(l, t, r, b);
}

namespace {

// Uniform access to the two kinds of targets: a plane, or a pyramid's base
// level written through the pyramid.
struct PlaneTarget {
    PixelPlane& t;
    bool valid() const { return true; }
    RectT<int> rect() const { return t.rect(); }
    bool has(Channel c) const { return t.hasChannel(c); }
    ChannelSet colours() const { return t.channelSet(cfColor); }
    const DataChannel* read(Channel c) const { return t.channelReadOnly(c); }
    DataChannel* write(Channel c, const RectT<int>&) { return t.channelReadWrite(c); }
};

struct PyramidTarget {
    DataPyramid& t;
    const PyramidLevel& base() const { return t.levels[size_t(t.baseLevel)]; }
    bool valid() const { return !t.levels.empty(); }
    RectT<int> rect() const { return base().rect(); }
    bool has(Channel c) const { return base().hasChannel(c); }
    ChannelSet colours() const { return base().channelSet(cfColor); }
    const DataChannel* read(Channel c) const { return t.channelReadOnly(c); }
    DataChannel* write(Channel c, const RectT<int>& r) { return t.channelReadWrite(r, c); }
};

PlaneTarget targetOf(PixelPlane& p) { return PlaneTarget{p}; }
PyramidTarget targetOf(DataPyramid& p) { return PyramidTarget{p}; }

// Whether a uniform channel holds the opaque value of its type; false for a
// channel that varies. unknown is set for a uniform channel of another type.
bool uniformOpaque(const DataChannel& ch, bool& unknown)
{
    unknown = false;
    alignas(8) unsigned char v[8] = {};
    if (!ch.isMonotone(v))
        return false;
    switch (ch.type()) {
    case ChannelType_u8: return v[0] == 255;
    case ChannelType_u16: {
        std::uint16_t x;
        std::memcpy(&x, v, sizeof x);
        return x == 65535;
    }
    case ChannelType_float: {
        float x;
        std::memcpy(&x, v, sizeof x);
        return x == 1.0f;
    }
    default: unknown = true; return false;
    }
}

} // namespace

template <class Target>
void ArtSign::signApplyTo(Target& target) const
{
    auto t = targetOf(target);
    if (area.isEmpty() || !t.valid() || targetRect_.isEmpty() || decor_.width() < 1 || decor_.height() < 1)
        return;
    const int w = decor_.width(), h = decor_.height();

    // A copy of the decor (shared until it is turned) and its source corner.
    PixelPlane d = decor_;
    int cx = sourceRect_.left, cy = sourceRect_.top;
    if (rotation_ == 90) {
        rotateStorage90(false, d, nullptr);
        cx = h - sourceRect_.bottom;
        cy = sourceRect_.left;
    } else if (rotation_ == -90) {
        rotateStorage90(true, d, nullptr);
        cx = sourceRect_.top;
        cy = w - sourceRect_.right;
    }
    const RectT<int> rect = targetRect_ & t.rect();
    if (rect.isEmpty())
        return;
    // Decor pixel (sx, sy) lands on (sx + targetRect.left - cx, sy + targetRect.top - cy).
    const IPoint at(targetRect_.left - cx, targetRect_.top - cy);
    const DataChannel* decorAlpha = d.channelReadOnly(chAlpha);
    if (!decorAlpha)
        return;
    const bool scaled = opacity_ >= 1 && opacity_ <= 99;
    const float k = float(opacity_) / 100.0f;

    bool hasAlpha = false;
    if (t.has(chAlpha)) {
        bool unknown = false;
        hasAlpha = !uniformOpaque(*t.read(chAlpha), unknown);
        if (unknown)
            return;
    }
    const ChannelSet colours = t.colours();
    for (ChannelSet::const_iterator it = colours.begin(); it != colours.end(); ++it) {
        const Channel c = *it;
        const DataChannel* decorColour = d.channelReadOnly(c);
        if (!decorColour)
            continue;
        DataProcessingResult res;
        res.region = Detail::tRegion<int>(rect);
        if (!hasAlpha) {
            const int tt = t.read(c)->type();
            SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(tt, tt, decorColour->type(), decorAlpha->type());
            if (!op)
                continue;
            if (scaled)
                op->SetMasterCoeff(k);
            res.channel = t.write(c, rect);
            DataProcessing(*op, res, DataProcessingArgument{res.channel, IPoint(0, 0)},
                           DataProcessingArgument{decorColour, at}, DataProcessingArgument{decorAlpha, at}, nullptr);
        } else {
            const DataChannel* alpha = t.read(chAlpha);
            const int at1 = alpha->type();
            if (t.read(c)->type() != at1)
                continue; // colour and alpha of one type only
            SmartPtr<BaseDataProcessing> op =
                GetDataProcessing_blend(at1, at1, at1, decorColour->type(), decorAlpha->type());
            if (!op)
                continue;
            if (scaled)
                op->SetMasterCoeff(k);
            res.channel = t.write(c, rect);
            DataProcessing(*op, res, DataProcessingArgument{res.channel, IPoint(0, 0)},
                           DataProcessingArgument{t.read(chAlpha), IPoint(0, 0)},
                           DataProcessingArgument{decorColour, at}, DataProcessingArgument{decorAlpha, at}, nullptr);
        }
    }
    if (hasAlpha) {
        // The union of the alphas, after the colours were composed with the old one.
        const int at1 = t.read(chAlpha)->type();
        SmartPtr<BaseDataProcessing> op = GetDataProcessing_alpha_blend(at1, at1, decorAlpha->type());
        if (!op)
            return;
        if (scaled)
            op->SetMasterCoeff(k);
        DataProcessingResult res;
        res.region = Detail::tRegion<int>(rect);
        res.channel = t.write(chAlpha, rect);
        DataProcessing(*op, res, DataProcessingArgument{res.channel, IPoint(0, 0)},
                       DataProcessingArgument{decorAlpha, at}, nullptr);
    }
}

template void ArtSign::signApplyTo<PixelPlane>(PixelPlane&) const;
template void ArtSign::signApplyTo<DataPyramid>(DataPyramid&) const;

} // namespace Signature
} // namespace Nuvel
