#pragma once
// The application's skin: NuvelStyle paints from the built-in light skin
// (":/style/") and colours widgets from its standard palette and its
// extended palette of named colours. DarkStyle (":/ExtraStyles/Styles/
// DarkStyle/") replaces both palettes from its skin files.
//
// The skin draws every control it knows from its images (push buttons,
// check and radio marks, combo and spin boxes, sliders, scroll bars in
// three sizes, progress bars, tabs, menus, tool buttons, tool bars, dock
// and window titles, frames); what it leaves alone is drawn by the Windows
// style underneath, which calls back into the skin for primitives and
// metrics.
//
// The creator hands a style to the application (QApplication::setStyle),
// which owns it from then on. GUI thread only; a QApplication must exist.

#include "style/ExtendedPalette.h"
#include "style/NuvelOldStyle.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPalette>
#include <QPointer>

class QProgressBar;
class QStyleOptionTab;

namespace Nuvel {
namespace Style {

// Process-wide state of the skins, written only on the GUI thread.
extern bool builtInResourcesLoaded;  // the built-in skin resources are registered
extern bool noPixmapCache;           // QT_STYLE_NO_PIXMAPCACHE is present: draw uncached
// Measured from the built-in light skin by every NuvelStyle constructor;
// 0 stands for a missing image.
extern int scrollBarCapWidth;      // width of "skin/scrollbars-h-slidingbar-left-clicked.png"
extern int scrollBarCapHeight;     // height of "skin/scrollbars-v-slidingbar-up-clicked.png"
extern int progressBarHeight;      // height of "skin/palette-progressbar-no-bar.png"
extern int progressBarLeftWidth;   // width of "skin/palette-progressbar-left.png"
extern int progressBarRightWidth;  // width of "skin/palette-progressbar-right.png"
extern int toolIconSize;           // 27: icons of the tool-button shapes
extern int menuIconSize;           // 20: icons of the "IconMenu" shape

// Widget properties by which a widget asks for a particular look.
extern char const* const nuvelShapeProperty;    // "nuvelShape"
extern char const* const nuvelIconProperty;     // "nuvelIcon"
extern char const* const nuvelShapeNone;        // "None"
extern char const* const nuvelShapeTool;        // "ToolType"
extern char const* const nuvelShapeToolBtn;     // "ToolButton"
extern char const* const nuvelShapeLeft;        // "PushLeft"
extern char const* const nuvelShapeRight;       // "PushRight"
extern char const* const nuvelShapeTopBar;      // "TopBar"
extern char const* const nuvelShapeToolBar;     // "ToolBar"
extern char const* const nuvelShapeScrollOver;  // "ScrollOver"
extern char const* const nuvelShapeBorderOver;  // "BorderOver"
extern char const* const nuvelShapeScrollMini;  // "ScrollMini"
extern char const* const nuvelShapeSmall;       // "ScrollMini"
extern char const* const nuvelShapeScrollMidi;  // "ScrollMidi"
extern char const* const nuvelShapeMiddle;      // "ScrollMidi"
extern char const* const nuvelIconMenu;         // "IconMenu"

// Each of red, green, blue and alpha is (a + b) / 2, truncated.
QColor AverageColor(QColor a, QColor b);

class NuvelStyle : public NuvelOldStyle
{
    Q_OBJECT
public:
    NuvelStyle();
    ~NuvelStyle() override;

    // The base style's polish, then in every group AlternateBase := Base
    // darker by 110 and Shadow := black.
    void polish(QPalette& palette) override;
    using NuvelOldStyle::polish;
    // The light standard palette, built anew from the application's
    // current palette on every call.
    QPalette standardPalette() const override;

    bool getPixmap(char const* name, QPixmap& out) const override;

    // Metrics, hints and layout spacing; content sizes and sub-element
    // rectangles; sub-control geometry and hit testing.
    int pixelMetric(PixelMetric metric, QStyleOption const* option = nullptr,
                    QWidget const* widget = nullptr) const override;
    int styleHint(StyleHint hint, QStyleOption const* option = nullptr, QWidget const* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, QStyleOption const* option = nullptr,
                      QWidget const* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, QStyleOption const* option, QSize const& contents,
                           QWidget const* widget = nullptr) const override;
    QRect subElementRect(SubElement element, QStyleOption const* option,
                         QWidget const* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, QStyleOptionComplex const* option, SubControl sub,
                         QWidget const* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPoint const& point,
                                     QWidget const* widget = nullptr) const override;
    // Places a tab's text and icon; `icon` is written only when the tab
    // has an icon.
    void tabLayout(QStyleOptionTab const* option, QWidget const* widget, QRect* text, QRect* icon) const;

    // Drawing.
    void drawPrimitive(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                       QWidget const* widget = nullptr) const override;
    void drawControl(ControlElement element, QStyleOption const* option, QPainter* painter,
                     QWidget const* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPainter* painter,
                            QWidget const* widget = nullptr) const override;

    // Widget preparation: top-bar plates, skin icons, hover tracking, the
    // 11-pixel font, busy-bar watching. unpolish undoes hover tracking,
    // background roles and the watching only.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    // Watches progress bars (Show, Hide, Destroy); never consumes an event.
    bool eventFilter(QObject* object, QEvent* event) override;
    // Skin icons for the file-dialog buttons; the base style's otherwise.
    QIcon standardIcon(StandardPixmap icon, QStyleOption const* option = nullptr,
                       QWidget const* widget = nullptr) const override;

    // The busy-bar animation: the frame number (elapsed ms / 40), the
    // timer that advances it (0 while none runs) and the bars watched.
    int animationFrame() const { return m_animationFrame; }
    int animationTimerId() const { return m_animationTimerId; }
    int animatedBarCount() const { return m_animatedBars.size(); }
    void setAnimationFrame(int frame) { m_animationFrame = frame; }

    ExtendedPalette const& extendedPalette() const { return m_extended; }
    // Replaces the extended palette whole; nothing is repainted.
    void setExtendedPalette(ExtendedPalette const& palette);

    // The light skin's colour of `id` (1..56), RGBA; invalid for other ids.
    static QColor defaultColor(Skin::ColorId id);

protected:
    // The style's own timers (the busy-bar tick) reach timerEvent here;
    // QProxyStyle would hand every event to the base style instead.
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The painters of the control groups, each in its own file.
    void drawProgressBarPart(ControlElement element, QStyleOption const* option, QPainter* painter) const;
    void drawScrollBarPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                           QWidget const* widget) const;
    void drawMenuPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                      QWidget const* widget) const;
    void drawTabPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                     QWidget const* widget) const;
    void drawToolBarPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                         QWidget const* widget) const;
    void drawIndicator(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                       QWidget const* widget) const;
    void drawToolButton(QStyleOptionComplex const* option, QPainter* painter, QWidget const* widget) const;
    void drawTitleBar(QStyleOptionComplex const* option, QPainter* painter, QWidget const* widget) const;
    // The image `name` drawn into `target` (scaled) or nothing when missing.
    void drawImage(QPainter* painter, QRect const& target, char const* name) const;
    // The image's size, 0x0 when the skin lacks it.
    QSize imageSize(char const* name) const;

    ExtendedPalette m_extended;
    QList<QPointer<QObject>> m_animatedBars;  // progress bars shown, in show order
    int m_animationTimerId = 0;
    QElapsedTimer m_animationClock;
    int m_animationFrame = 0;
};

class DarkStyle : public NuvelStyle
{
    Q_OBJECT
public:
    DarkStyle();
    ~DarkStyle() override;

    QPalette standardPalette() const override { return m_palette; }

    // prefix() + "Standard.palette" read over the current palette. False,
    // palette unchanged, when the file does not open or is no palette.
    bool loadStdPalette();
    // prefix() + "Extended.palette" read over the current extended colours.
    // False when the file does not open; a document that is no palette
    // throws std::runtime_error.
    bool loadExtPalette();

private:
    QPalette m_palette;
};

} // namespace Style
} // namespace Nuvel
