#include "effect/signature/ArtSign.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/resample/BufferRescale.h"
#include "datastorage/resample/FastBlur.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

namespace Nuvel {

using namespace DataStorage;
using Detail::RectT;

namespace {

const Channel kRgba[4] = {chRed, chGreen, chBlue, chAlpha};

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

bool ArtSign::signLoadImage(ArtsignOption& option)
{
    if (option.image.fileName.isEmpty())
        return false;
    QImageReader reader(option.image.fileName);
    QImage img;
    if (!reader.read(&img) || img.isNull())
        return false;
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
    QFont font(o.font.family);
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
    if (relocate)
        place();
    if (sourceRect_ != before || refresh)
        opacity_ = o.opacity;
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
    const double ang = rot * 0.01745329238474369;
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

void ArtSign::signApplyTo(PixelPlane& target) const
{
    if (area.isEmpty() || targetRect_.isEmpty() || decor_.width() < 1 || decor_.height() < 1)
        return;
    const int w = decor_.width(), h = decor_.height();
    // The decor as 4 byte planes, turned by the rotation.
    std::vector<std::uint8_t> d[4];
    for (int c = 0; c < 4; ++c) {
        d[c].resize(size_t(w) * h);
        getData(*decor_.channelReadOnly(kRgba[c]), IRect(0, 0, w, h), d[c].data(), unsigned(w));
    }
    int dw = w, dh = h, cx = sourceRect_.left, cy = sourceRect_.top;
    if (rotation_ != 0) {
        dw = h;
        dh = w;
        for (int c = 0; c < 4; ++c) {
            std::vector<std::uint8_t> r(d[c].size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Clockwise: (x, y) -> (h - 1 - y, x); counter-clockwise: (y, w - 1 - x).
                    const int nx = rotation_ == 90 ? h - 1 - y : y;
                    const int ny = rotation_ == 90 ? x : w - 1 - x;
                    r[size_t(ny) * dw + nx] = d[c][size_t(y) * w + x];
                }
            d[c].swap(r);
        }
        if (rotation_ == 90) {
            cx = h - sourceRect_.bottom;
            cy = sourceRect_.left;
        } else {
            cx = sourceRect_.top;
            cy = w - sourceRect_.right;
        }
    }
    const RectT<int> tr = targetRect_ & target.rect();
    if (tr.isEmpty())
        return;
    const int tw = tr.width(), th = tr.height();
    const float k = (opacity_ >= 1 && opacity_ <= 99) ? float(opacity_) / 100.0f : 1.0f;

    // Target channels as bytes (8-bit targets; others are converted).
    std::vector<std::uint8_t> t[4];
    const bool hasAlphaChannel = target.hasChannel(chAlpha);
    bool useAlpha = false;
    for (int c = 0; c < 4; ++c) {
        if (c == 3 && !hasAlphaChannel)
            break;
        const DataChannel* ch = target.channelReadOnly(kRgba[c]);
        if (!ch)
            return; // not an RGB target
        t[c].resize(size_t(tw) * th);
        if (ch->type() == ChannelType_u8) {
            getData(*ch, tr, t[c].data(), unsigned(tw));
        } else {
            const DataChannel conv(*ch, ChannelType_u8);
            getData(conv, tr, t[c].data(), unsigned(tw));
        }
    }
    if (hasAlphaChannel) {
        std::uint8_t v = 0;
        useAlpha = !(target.channelReadOnly(chAlpha)->isMonotone(&v) && v == 255);
    }
    auto px = [&](int c, int x, int y) -> float {
        const int sx = x + tr.left - targetRect_.left + cx, sy = y + tr.top - targetRect_.top + cy;
        if (sx < 0 || sy < 0 || sx >= dw || sy >= dh)
            return c == 3 ? 0.0f : 0.0f;
        return d[c][size_t(sy) * dw + sx] / 255.0f;
    };
    auto toByte = [](float v) { return std::uint8_t(std::clamp(int(std::floor(v * 255.0f + 0.5f)), 0, 255)); };
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const size_t o = size_t(y) * tw + x;
            const float a2 = px(3, x, y);
            if (!useAlpha) {
                for (int c = 0; c < 3; ++c) {
                    const float x1 = t[c][o] / 255.0f, x2 = px(c, x, y);
                    t[c][o] = toByte(x1 + (x2 - x1) * a2 * k);
                }
                continue;
            }
            const float a1 = t[3][o] / 255.0f;
            const float as = a2 * k;
            const float ao = a1 + as - a1 * as;
            for (int c = 0; c < 3; ++c) {
                const float x1 = t[c][o] / 255.0f, x2 = px(c, x, y);
                if (ao > 0.0f)
                    t[c][o] = toByte((x1 * a1 * (1.0f - as) + x2 * as) / ao);
            }
            t[3][o] = toByte(ao);
        }
    for (int c = 0; c < (useAlpha ? 4 : 3); ++c) {
        DataChannel* ch = target.channelReadWrite(kRgba[c]);
        if (ch->type() == ChannelType_u8) {
            setData(*ch, tr, t[c].data(), unsigned(tw));
        } else {
            DataChannel tmp(*ch, ChannelType_u8);
            setData(tmp, tr, t[c].data(), unsigned(tw));
            *ch = DataChannel(tmp, ch->type());
        }
    }
}

} // namespace Nuvel
