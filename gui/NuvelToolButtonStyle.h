#pragma once
// A style for single tool buttons that draws only the icon (in the state
// that fits the button), the menu arrow and the text, with no panel or
// frame. Every other complex control goes to the application's style. The
// caller sets it with QWidget::setStyle and keeps it alive longer than the
// buttons (Nuvel::GUI::initButton shares one process-wide instance). GUI
// thread only.

#include <QCommonStyle>

class NuvelToolButtonStyle : public QCommonStyle
{
public:
    NuvelToolButtonStyle();
    ~NuvelToolButtonStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
