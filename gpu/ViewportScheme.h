#pragma once
// The appearance of an image viewport that belongs to the view rather than
// to the image: background colour, transparency chessboard, protection
// pattern, marching-ants stripes, mask colour, and the title (the Before and
// After labels of a split view) drawn with a soft black shadow as an overlay
// decoration at a chosen edge or corner.
//
// ViewportSchemes keeps these settings with their defaults, tells the
// viewport when a pattern must be built again and when to repaint, emits
// EffectSchemeChanged(code) for every change (0 background, 1 transparency,
// 2 protection, 3 mask colour, 4 marching ants), and builds and places the
// title decoration, which it owns. The viewport widget supplies its side
// through ViewportSchemeHost (visibility, repaint, size, connecting the
// title as an overlay); without a host the settings and the title image
// still work and nothing is repainted or connected.
//
// GUI thread; building the title needs a QGuiApplication (fonts).
#include "gpu/Decoration.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace Nuvel {
namespace DataView {

// Two colours and a cell size in pixels: a chessboard or diagonal stripes.
struct SpecialScheme {
    QColor first;
    QColor second;
    int size = 0;
    SpecialScheme() = default;
    SpecialScheme(const QColor& a, const QColor& b, int cell) : first(a), second(b), size(cell) {}
    bool operator==(const SpecialScheme& o) const { return first == o.first && second == o.second && size == o.size; }
    bool operator!=(const SpecialScheme& o) const { return !(*this == o); }
};

// Look and place of the viewport title.
struct TitleScheme {
    // Qt alignment flags: 0x1 left, 0x2 right, neither centred; 0x20 top,
    // 0x40 bottom, neither centred.
    int alignment = 0x24;
    int xOffset = 10; // from the left or right edge, pixels
    int yOffset = 2;  // from the top or bottom edge, pixels
    QColor colour;    // its alpha is the opacity of the whole title
    QFont font;
    bool operator==(const TitleScheme& o) const
    {
        return alignment == o.alignment && xOffset == o.xOffset && yOffset == o.yOffset && colour == o.colour
            && font == o.font;
    }
    bool operator!=(const TitleScheme& o) const { return !(*this == o); }
};

} // namespace DataView

namespace GPU {

// The viewport widget's side of the schemes.
class ViewportSchemeHost {
public:
    virtual ~ViewportSchemeHost() = default;
    virtual bool IsWidgetVisible() const = 0;
    // The next frame redraws everything.
    virtual void SetFullRepaint() = 0;
    virtual void Repaint(int ms) = 0;
    // The drawable's size in pixels.
    virtual QSize DrawableSize() const = 0;
    virtual bool IsConnected(const Decoration* decoration) const = 0;
    // Connects the decoration as an overlay after its priority group.
    virtual void ConnectOverlay(Decoration* decoration) = 0;
};

class ViewportSchemes : public QObject {
    Q_OBJECT
public:
    // Codes of EffectSchemeChanged.
    enum { CodeBackground = 0, CodeTransparent = 1, CodeProtect = 2, CodeMaskColor = 3, CodeAnts = 4 };
    // The palette element name of the skin colour of the title.
    static const char* const TitleColorName;
    static const int TitleColorId = 31;

    // The defaults: background (136, 136, 136), transparency (214, 214, 214)
    // and white cells of 8, protection (240, 240, 200) and (15, 15, 15) of
    // 4, ants white and black stripes of 4, mask (255, 0, 0, 128), the title
    // scheme of DefaultTitleScheme(). Builds the hidden title decoration.
    explicit ViewportSchemes(ViewportSchemeHost* host = nullptr);
    ~ViewportSchemes() override;

    // Alignment top and centred (0x24), offsets 10 and 2, the skin's colour
    // "ViewportTilteScheme" or (255, 255, 255, 160), "Verdana" bold at 30
    // pixels, antialiased, quality rendering.
    static DataView::TitleScheme DefaultTitleScheme();

    void SetBgrColor(const QColor& colour);
    QColor BgrColor() const { return m_background; }
    void SetSchemeTransparent(const DataView::SpecialScheme& scheme);
    void GetSchemeTransparent(DataView::SpecialScheme& scheme) const { scheme = m_transparent; }
    void SetSchemeProtect(const DataView::SpecialScheme& scheme);
    void GetSchemeProtect(DataView::SpecialScheme& scheme) const { scheme = m_protect; }
    void SetSchemeMaskColor(const QColor& colour);
    QColor SchemeMaskColor() const { return m_mask; }
    void SetSchemeAnts(const DataView::SpecialScheme& scheme);
    void GetSchemeAnts(DataView::SpecialScheme& scheme) const { scheme = m_ants; }

    // A pattern (code 1, 2 or 4) must be built again before it is drawn;
    // the viewport clears the mark when it has built it.
    bool IsPatternUnbuilt(int code) const;
    void MarkPatternBuilt(int code);

    void SetTitle(const QString& text);
    QString Title() const { return m_title; }
    void SetTitleScheme(const DataView::TitleScheme& scheme);
    void GetTitleScheme(DataView::TitleScheme& scheme) const { scheme = m_titleScheme; }
    // Rebuilds the title image (text, shadow, opacity), connects and shows
    // the decoration; hides it with no title or an empty text.
    void UpdateTitleDecoration();
    // Places the visible title in the drawable by the scheme's alignment and
    // offsets.
    void AlignTitleDecoration();
    Decoration* TitleDecoration() const { return m_titleDecoration.get(); }

signals:
    void EffectSchemeChanged(int code);

private:
    void SchemeChanged(int code, bool pattern);

    ViewportSchemeHost* m_host;
    QColor m_background;
    DataView::SpecialScheme m_transparent;
    DataView::SpecialScheme m_protect;
    DataView::SpecialScheme m_ants;
    QColor m_mask;
    uint32_t m_unbuilt = 0; // bit per pattern code
    QString m_title;
    bool m_titleEverSet = false;
    DataView::TitleScheme m_titleScheme;
    std::unique_ptr<Decoration> m_titleDecoration;
};

// The title's shadow: for every pixel whose blurred alpha s is not 0, the
// text (alpha a, colour c) over black: alpha a + s - a s, colour a c / (a + s
// - a s); 16-bit fixed point (8-bit values times 257, products rounded),
// narrowed to 8 bits with rounding. image: ARGB32 (not premultiplied);
// blurred: one byte per pixel, width bytes a row. Pixels with s = 0 keep
// their values.
void ComposeTitleShadow(QImage& image, const uint8_t* blurred);

} // namespace GPU
} // namespace Nuvel
