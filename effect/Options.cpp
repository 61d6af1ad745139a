/*
 * Defines when two surface or signature settings count as the same, along with their starting
 * values. Each comparison looks at the on/off switch first and ignores the remaining fields when
 * both sides are off. Most surface numbers are compared through optionFloatKey, which rounds to
 * four decimals so that tiny float differences do not count as a change.
 */
#include "effect/ArtsignOption.h"
#include "effect/SurfaceOption.h"

#include <cmath>

namespace Nuvel {

long long optionFloatKey(float v)
{
    float const product = v * 10000.0f;
    // Rounds to the nearest ten-thousandth: 1.00001 and 1.0 both give 10000, while 1.0001 gives
    // 10001. NaN and huge values are caught below because converting them to long long would be
    // undefined.
    double const k = std::floor(double(product) + 0.5);
    if (std::isnan(k))
        return 0;
    if (k >= 9.0e18)
        return 9000000000000000000LL;
    if (k <= -9.0e18)
        return -9000000000000000000LL;
    return static_cast<long long>(k);
}

} // namespace Nuvel

void SurfaceOption::TextureOption::clear()
{
    library = true;
    fileName = QString();
    scale = 0.0f;
    mode = 0;
    image = QImage();
}

bool SurfaceOption::TextureOption::operator==(TextureOption const& o) const
{
    // The loaded image is not compared; the file name and settings stand for it.
    return library == o.library && fileName == o.fileName &&
           Nuvel::optionFloatKey(scale) == Nuvel::optionFloatKey(o.scale) && mode == o.mode;
}

bool SurfaceOption::operator==(SurfaceOption const& o) const
{
    using Nuvel::optionFloatKey;
    if (canvas != o.canvas)
        return false;
    if (!canvas)
        return true;
    // Light coordinates use an absolute tolerance instead of the rounded key, so they are compared
    // far more finely.
    return texture == o.texture && std::fabs(lightX - o.lightX) <= 1e-12 &&
           std::fabs(lightY - o.lightY) <= 1e-12 &&
           optionFloatKey(brightness) == optionFloatKey(o.brightness) &&
           optionFloatKey(embossment) == optionFloatKey(o.embossment) &&
           optionFloatKey(distortion) == optionFloatKey(o.distortion);
}

ArtsignOption::ImageOption::ImageOption() : scale(100), grayscale(false) {}

ArtsignOption::ImageOption::~ImageOption() {}

ArtsignOption::ArtsignOption()
    : enabled(false), opacity(100), useImage(false), side(BottomSide), alignment(AlignRight)
{
}

bool ArtsignOption::operator==(ArtsignOption const& o) const
{
    if (enabled != o.enabled)
        return false;
    if (!enabled)
        return true;
    if (opacity != o.opacity || useImage != o.useImage)
        return false;
    // In image mode the font, text, side and alignment are not compared; in text mode the image
    // fields are not.
    if (useImage)
        return image.scale == o.image.scale && image.grayscale == o.image.grayscale &&
               image.fileName == o.image.fileName;
    return font.family == o.font.family && font.bold == o.font.bold &&
           font.italic == o.font.italic && font.underline == o.font.underline &&
           font.size == o.font.size && font.stretch == o.font.stretch && side == o.side &&
           alignment == o.alignment && text.color == o.text.color &&
           text.outlineColor == o.text.outlineColor && text.text == o.text.text &&
           text.glow == o.text.glow && text.glowSize == o.text.glowSize;
}
