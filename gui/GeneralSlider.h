#pragma once
// The gradient slider of the parameter rows: a QSlider whose value jumps to
// the pointer (one slider step per pixel of the track), whose track can
// show a colour gradient, and which reports the end of a drag as
// finalizedValue(int). Keyboard, wheel and programmatic changes count as
// finished edits at once. GUI thread only.
//
// The gradient colours are shown as they look on the slider's screen: each
// is converted from the default RGB profile to the profile of the screen
// (displayColor). The skin style paints the gradient inside the groove
// through the version-2 slider option (GradientSliderOption).

#include "style/ExtendedSliderOption.h"

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QSlider>

#include <vector>

namespace Nuvel {
namespace GUI {

// The slider option that carries the track's brush to the skin style.
using GradientSliderOption = Nuvel::Style::ExtendedSliderOption;

// `colour` (RGB in the default RGB profile, "*sRGB") as it must be painted on
// the screen that shows `widget` (the primary screen's when it is not
// shown): widgetDisplayColor (DisplayColor.h), opaque. A colour that needs
// no conversion is returned as it is, alpha included.
QColor sliderDisplayColor(QColor const& colour, QWidget const* widget);

class GeneralSlider : public QSlider {
    Q_OBJECT
public:
    // Indent: half the style's slider length; mouse tracking on, slider
    // tracking off.
    explicit GeneralSlider(QWidget* parent = nullptr);
    ~GeneralSlider() override;

    // The pixels the handle travels over: the widget's size less the indent
    // at both ends. The parameter rows use it as their number of positions.
    int WorkingWidth() const;
    int WorkingHeight() const;
    // The indent becomes min(indent, width / 4); returns it.
    int SetIndent(int indent);
    int indent() const { return m_indent; }

    // Replace the gradient stops (a count below 1 leaves none), convert them
    // for display, rebuild the brush and repaint.
    void setColors(QColor const* colours, int count);
    void set3Colors(QColor const& c0, QColor const& c1, QColor const& c2);
    void set2Colors(QColor const& c0, QColor const& c1);
    void setColor(QColor const& colour);
    void ClearColors();
    // Converts the listed colours in place for display.
    void ConvertColors();

    // The gradient stops as displayed, and the track's brush.
    std::vector<QColor> const& colors() const { return m_colors; }
    QBrush const& backgroundBrush() const { return m_background; }
    // The left button went down on the slider and is still down.
    bool isCaptured() const { return m_captured; }
    bool isHandleHovered() const { return m_hovered; }

    // Rebuilds the background brush from the colours along the track.
    virtual void SetBackgroundBrush();

signals:
    void finalizedValue(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void setIndentDirect(int indent) { m_indent = indent; }

private slots:
    void OnValueChanged(int value);

private:
    // The value under the pointer along the slider, set with setValue.
    void setValueFromPointer(QPoint pos);

    bool m_captured = false;
    bool m_hovered = false;
    std::vector<QColor> m_colors;
    int m_indent = 0;
    QBrush m_background{Qt::transparent, Qt::SolidPattern};
};

// A variant that paints a thin track and a thumb image itself (indent 4).
// The thumb is ":/png/ColorSliderThumb.png"; without that resource no thumb
// is drawn.
class ColorSliderNew : public GeneralSlider {
    Q_OBJECT
public:
    explicit ColorSliderNew(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_thumb;
};

} // namespace GUI
} // namespace Nuvel
