#pragma once
// The slider option with a groove fill: Qt's slider option at version 2,
// followed by the brush the skin paints inside the groove (inset by 2 px).
// Sliders of the widget set pass it to drawComplexControl(CC_Slider).
// Read it only after checking option->version >= 2 (fromOption does).

#include <QBrush>
#include <QStyleOptionSlider>

namespace Nuvel {
namespace Style {

struct ExtendedSliderOption : QStyleOptionSlider {
    enum { Version = 2 };
    QBrush grooveBrush;

    ExtendedSliderOption() { version = Version; }
    explicit ExtendedSliderOption(QStyleOptionSlider const& other) : QStyleOptionSlider(other) { version = Version; }

    // The extended option behind `option`, or null when it is none.
    static ExtendedSliderOption const* fromOption(QStyleOption const* option)
    {
        if (!option || option->type != SO_Slider || option->version < Version)
            return nullptr;
        return static_cast<ExtendedSliderOption const*>(option);
    }
};

} // namespace Style
} // namespace Nuvel
