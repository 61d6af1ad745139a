/*
 * Holds a viewport's colour and pattern settings and renders its title into an overlay image. A
 * setter that sees a real change stores the value first and then goes through one common path,
 * which marks a pattern for rebuilding, asks a visible host to repaint and emits the change
 * signal. The title takes a separate path: text or scheme changes redraw a bitmap with a soft
 * shadow, hand it to a decoration owned here, and then position that decoration. Rendering has to
 * come before placement, because placement uses the decoration's visibility and bounds.
 */
#include "gpu/ViewportScheme.h"

#include "colorstorage/QImageExchange.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/FastBlur.h"
#include "gpu/ViewportHooks.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace Nuvel {
namespace GPU {

using DataView::SpecialScheme;
using DataView::TitleScheme;

const char* const ViewportSchemes::TitleColorName = "ViewportTilteScheme";

namespace {

// 16-bit fixed point: 8-bit values widened by 257.
inline uint32_t widen(uint32_t v) { return v * 257u; }
// a x b / 65535, rounded.
inline uint32_t mul16(uint32_t a, uint32_t b) { return (a * b + 32767u) / 65535u; }
// a x 65535 / b, rounded (b > 0).
inline uint32_t div16(uint32_t a, uint32_t b) { return uint32_t((uint64_t(a) * 65535u + b / 2) / b); }
// Back to 8 bits, rounded.
inline uint32_t narrow(uint32_t v) { return (v + 128u) / 257u; }

} // namespace

// Puts a black shadow under the image in place, using non-premultiplied alpha. blurred must hold
// width x height bytes with no row padding. Example: a white pixel of alpha 128 over shadow 128
// becomes grey 170 with alpha 192, while a fully opaque pixel keeps its colour.
void ComposeTitleShadow(QImage& image, const uint8_t* blurred)
{
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint8_t* s8 = blurred + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // Besides saving work, this keeps the divisions below valid: the combined alpha is
            // never less than the shadow's, so it is above zero from here on.
            if (s8[x] == 0)
                continue;
            const QRgb p = row[x];
            const uint32_t a = widen(uint32_t(qAlpha(p))), s = widen(s8[x]);
            const uint32_t alpha = a + s - mul16(a, s);
            // The shadow is black: only the text's share of colour remains.
            const uint32_t r = narrow(div16(mul16(a, widen(uint32_t(qRed(p)))), alpha));
            const uint32_t g = narrow(div16(mul16(a, widen(uint32_t(qGreen(p)))), alpha));
            const uint32_t b = narrow(div16(mul16(a, widen(uint32_t(qBlue(p)))), alpha));
            row[x] = qRgba(int(std::min(r, 255u)), int(std::min(g, 255u)), int(std::min(b, 255u)), int(narrow(alpha)));
        }
    }
}

// The skin hook is asked at the time of the call, so a scheme made before the hook is installed
// keeps the fallback colour.
TitleScheme ViewportSchemes::DefaultTitleScheme()
{
    TitleScheme t;
    // 0x20 places the title at the top; 0x4 matches neither horizontal bit tested in
    // AlignTitleDecoration, so the title is centred across.
    t.alignment = 0x24;
    t.xOffset = 10;
    t.yOffset = 2;
    const QColor fallback(255, 255, 255, 160);
    t.colour = viewportHooks().skinColor ? viewportHooks().skinColor(TitleColorName, fallback) : fallback;
    t.font = QFont(QStringLiteral("Verdana"));
    t.font.setBold(true);
    t.font.setPixelSize(30);
    t.font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    return t;
}

ViewportSchemes::ViewportSchemes(ViewportSchemeHost* host)
    : m_host(host)
    , m_background(136, 136, 136, 255)
    , m_transparent(QColor(214, 214, 214, 255), QColor(255, 255, 255, 255), 8)
    , m_protect(QColor(240, 240, 200, 255), QColor(15, 15, 15, 255), 4)
    , m_ants(QColor(255, 255, 255, 255), QColor(0, 0, 0, 255), 4)
    , m_mask(255, 0, 0, 128)
    , m_unbuilt((1u << CodeTransparent) | (1u << CodeProtect) | (1u << CodeAnts))
    , m_titleScheme(DefaultTitleScheme())
    , m_titleDecoration(new Decoration)
{
    // Overlay, opacity 1, hidden, title priority, one empty image shape.
    m_titleDecoration->BeginConstruct(DataView::DrawEffectOverlay, 1.f, false, Decoration::PriorityTitle);
    m_titleDecoration->DrawImage(DataStorage::PixelPlane(), Detail::RectT<int>(), Decoration::Point(0, 0), true, 1);
    m_titleDecoration->EndConstruct();
}

ViewportSchemes::~ViewportSchemes() = default;

// Callers store the new value first, so slots run by the signal already see it. With pattern set,
// code is a shift count and must be in 0..31.
void ViewportSchemes::SchemeChanged(int code, bool pattern)
{
    if (pattern)
        m_unbuilt |= 1u << code;
    // A hidden widget gets no repaint request, but the unbuilt bit and the signal do not depend on
    // visibility.
    if (m_host && m_host->IsWidgetVisible()) {
        m_host->SetFullRepaint();
        m_host->Repaint(1);
    }
    emit EffectSchemeChanged(code);
}

void ViewportSchemes::SetBgrColor(const QColor& colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    SchemeChanged(CodeBackground, false);
}

void ViewportSchemes::SetSchemeTransparent(const SpecialScheme& scheme)
{
    if (scheme == m_transparent)
        return;
    m_transparent = scheme;
    SchemeChanged(CodeTransparent, true);
}

void ViewportSchemes::SetSchemeProtect(const SpecialScheme& scheme)
{
    if (scheme == m_protect)
        return;
    m_protect = scheme;
    SchemeChanged(CodeProtect, true);
}

void ViewportSchemes::SetSchemeMaskColor(const QColor& colour)
{
    if (colour == m_mask)
        return;
    m_mask = colour;
    SchemeChanged(CodeMaskColor, false);
}

void ViewportSchemes::SetSchemeAnts(const SpecialScheme& scheme)
{
    if (scheme == m_ants)
        return;
    m_ants = scheme;
    SchemeChanged(CodeAnts, true);
}

bool ViewportSchemes::IsPatternUnbuilt(int code) const { return code >= 0 && code < 32 && (m_unbuilt >> code) & 1u; }

void ViewportSchemes::MarkPatternBuilt(int code)
{
    if (code >= 0 && code < 32)
        m_unbuilt &= ~(1u << code);
}

// Text equal to the current title returns before m_titleEverSet is set, so it does not count as a
// first title.
void ViewportSchemes::SetTitle(const QString& text)
{
    if (text == m_title)
        return;
    m_title = text;
    m_titleEverSet = true;
    UpdateTitleDecoration();
    AlignTitleDecoration();
}

void ViewportSchemes::SetTitleScheme(const TitleScheme& scheme)
{
    if (scheme == m_titleScheme)
        return;
    // The old scheme with the new alignment put in: if that equals the new scheme, nothing else
    // differs and the rendered bitmap can be kept and merely moved.
    TitleScheme placeOnly = m_titleScheme;
    placeOnly.alignment = scheme.alignment;
    const bool onlyAlignment = placeOnly == scheme;
    m_titleScheme = scheme;
    // Before the first title the scheme is only stored; SetTitle renders with it later.
    if (!m_titleEverSet)
        return;
    if (!onlyAlignment)
        UpdateTitleDecoration();
    AlignTitleDecoration();
}

void ViewportSchemes::UpdateTitleDecoration()
{
    Decoration* d = m_titleDecoration.get();
    if (!m_titleEverSet) {
        d->SetVisible(false);
        return;
    }
    const QFontMetrics metrics(m_titleScheme.font);
    const QSize text = metrics.size(0, m_title);
    if (text.isEmpty() || m_title.isEmpty()) {
        d->SetVisible(false);
        return;
    }
    // Two pixels of margin on each side give the shadow room: text of 100 x 36 makes an image of
    // 104 x 40. The format is non-premultiplied, as ComposeTitleShadow expects.
    QImage image(text.width() + 4, text.height() + 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
        // Text is drawn opaque and the scheme's alpha is applied later as the shape's opacity, so
        // text and shadow fade together; alpha 160 gives about 0.63.
        QColor opaque = m_titleScheme.colour;
        opaque.setAlpha(255);
        p.setPen(opaque);
        p.setFont(m_titleScheme.font);
        p.drawText(QPoint(2, metrics.ascent() + 2), m_title);
    }
    // The shadow: the text's alpha spread by a Gaussian of 1.5.
    const int w = image.width(), h = image.height();
    // Rows are packed at exactly w bytes, the layout ComposeTitleShadow indexes.
    std::vector<uint8_t> shadow(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            shadow[size_t(y) * size_t(w) + size_t(x)] = uint8_t(qAlpha(row[x]));
    }
    std::vector<float> work(size_t(w) * size_t(h));
    const bool blurAll = true;
    DataStorage::Bluring_fast<unsigned char, unsigned char, 1>(w, h, shadow.data(), w, shadow.data(), w, &blurAll,
        work.data(), 1.5f, nullptr, true);
    ComposeTitleShadow(image, shadow.data());

    DataStorage::PixelPlane plane;
    DataStorage::QImage2DataStorage(plane, image, false, true);
    d->BeginUpdate();
    d->UpdateOpacity(1, float(m_titleScheme.colour.alpha()) / 255.f);
    d->UpdateImage(1, plane, plane.rect(), Decoration::Point(0, 0));
    d->EndUpdate();
    // The decoration is connected when a title is first rendered with a host present; the check
    // keeps later updates from connecting it again.
    if (m_host && !m_host->IsConnected(d))
        m_host->ConnectOverlay(d);
    d->SetVisible(true);
}

// The position follows from the drawable size read now, so a new size needs another call. A hidden
// title is left where it is.
void ViewportSchemes::AlignTitleDecoration()
{
    Decoration* d = m_titleDecoration.get();
    if (!d->IsVisible())
        return;
    const QSize size = m_host ? m_host->DrawableSize() : QSize();
    const int W = size.width(), H = size.height();
    d->CalcLocalBounds();
    const Decoration::DRect bounds = d->LocalBounds();
    const int bw = int(bounds.width()), bh = int(bounds.height());
    const int a = m_titleScheme.alignment;
    // The first matching bit wins, and no match means centred. With W 800, bw 104 and xOffset 10,
    // x is 10 at the left, 686 at the right and 348 centred, where the offset plays no part.
    const int x = (a & 0x1) ? m_titleScheme.xOffset : (a & 0x2) ? W - m_titleScheme.xOffset - bw : W / 2 - bw / 2;
    const int y = (a & 0x20) ? m_titleScheme.yOffset : (a & 0x40) ? H - m_titleScheme.yOffset - bh : H / 2 - bh / 2;
    d->SetTransform(DAffineTransform::translation(x, y));
}

} // namespace GPU
} // namespace Nuvel
