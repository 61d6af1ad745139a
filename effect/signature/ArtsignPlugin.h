#pragma once
// The signature part of the filter's parameter block (1504 bytes, native
// byte order), its records in the host's scripting descriptor, and the text
// forms of colours and sides that presets and scripts use.

#include "effect/signature/ArtsignOption.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace Signature {

// "RGB(r/g/b)" for an opaque colour, else "RGB(r/g/b/a)".
QString ColorToStr(QColor const& color);
// "RGB(r/g/b[/a])" (prefix in any case) or "Lab(L/a/b)"; anything else,
// and a Lab colour that cannot be converted, gives transparent black.
QColor StrToColor(QString const& text);
// "Top side" 10, "Bottom side" 20, "Left side" 30, "Right side" 40,
// "Inner side" 50 (exact); any other text 20.
int alongCode(QString const& text);
QString alongText(int code);
QString alignText(int code);
int alignCode(QString const& text);

// Cleared state of an option set (every field false, 0, empty or transparent).
void clearOption(ArtsignOption& option);

struct ArtsignPlugin
{
    std::uint8_t enabled;
    std::int32_t opacity;
    char family[400];
    std::uint8_t bold;
    std::uint8_t italic;
    std::uint8_t underline;
    std::int32_t size;
    std::int32_t stretch;
    std::int32_t along;
    std::int32_t align;
    std::uint8_t color[16];        // a colour value: kind (1 RGB, 0 invalid), then 16-bit alpha, red, green, blue, pad
    std::uint8_t outlineColor[16];
    char body[512];
    std::uint8_t glow;
    std::int32_t glowSize;
    std::uint8_t useImage;
    std::int32_t scale;
    std::uint8_t grayscale;
    char fileName[512];

    void loadFrom(ArtsignOption const& option);
    // A never-written block (opacity 0 or no font family) only disables.
    void unloadTo(ArtsignOption& option) const;
    // kSap, then the rest only when enabled (underlining is not recorded;
    // a size or colour left to the picture is not recorded either).
    void unloadTo(boost::property_tree::ptree& tree) const;
    // Defaults first, then every signature record in order, held in range.
    // The text colour, the outline colour and the font size that no record
    // sets are left to the picture: colour invalid, size 0 (ReadableSign.h).
    void loadFrom(boost::property_tree::ptree const& tree);
};

static_assert(sizeof(ArtsignPlugin) == 1504, "signature block layout");
static_assert(offsetof(ArtsignPlugin, opacity) == 4, "signature block layout");
static_assert(offsetof(ArtsignPlugin, bold) == 408, "signature block layout");
static_assert(offsetof(ArtsignPlugin, size) == 412, "signature block layout");
static_assert(offsetof(ArtsignPlugin, color) == 428, "signature block layout");
static_assert(offsetof(ArtsignPlugin, outlineColor) == 444, "signature block layout");
static_assert(offsetof(ArtsignPlugin, body) == 460, "signature block layout");
static_assert(offsetof(ArtsignPlugin, glowSize) == 976, "signature block layout");
static_assert(offsetof(ArtsignPlugin, useImage) == 980, "signature block layout");
static_assert(offsetof(ArtsignPlugin, scale) == 984, "signature block layout");
static_assert(offsetof(ArtsignPlugin, grayscale) == 988, "signature block layout");
static_assert(offsetof(ArtsignPlugin, fileName) == 989, "signature block layout");

} // namespace Signature
} // namespace Nuvel
