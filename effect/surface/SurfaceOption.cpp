/*
 * Converts the canvas settings between an option set and coded integer records, and decides when
 * two option sets count as equal. Both readers start from the defaults, pass the values through
 * the same surfaceReader and return a clamped copy, so their result is in range whatever the input
 * held. toRecords applies the inverse conversions and does not clamp. Float fields compare by
 * optionFloatKey, the two light doubles by a small tolerance.
 */
#include "effect/surface/SurfaceOption.h"

#include "effect/EffectParams.h"
#include "effect/FourCC.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <string>

namespace Nuvel {
namespace Surface {

using Effect::fourCC;

// For example 0.66f gives 6600 and 0.66001f gives 6600 too, so the two compare equal.
long long optionFloatKey(float v)
{
    float const product = v * 10000.0f;
    double const k = std::floor(double(product) + 0.5);
    if (std::isnan(k))
        return 0;
    // Casting a double outside the range of long long is undefined, so large and infinite products
    // stop at 9e18, just inside the limit of about 9.22e18.
    if (k >= 9.0e18)
        return 9000000000000000000LL;
    if (k <= -9.0e18)
        return -9000000000000000000LL;
    return static_cast<long long>(k);
}

// The result differs from a fresh TextureOption, which has a file name, scale 1 and mode 1.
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
    return library == o.library && fileName == o.fileName &&
           optionFloatKey(scale) == optionFloatKey(o.scale) && mode == o.mode;
}

bool SurfaceOption::operator==(SurfaceOption const& o) const
{
    if (canvas != o.canvas)
        return false;
    // Two sets with the canvas off are equal whatever else they hold.
    if (!canvas)
        return true;
    return texture == o.texture && std::fabs(lightX - o.lightX) <= 1e-12 &&
           std::fabs(lightY - o.lightY) <= 1e-12 &&
           optionFloatKey(brightness) == optionFloatKey(o.brightness) &&
           optionFloatKey(embossment) == optionFloatKey(o.embossment) &&
           optionFloatKey(distortion) == optionFloatKey(o.distortion);
}

namespace {

constexpr std::uint32_t kFap = fourCC("kFap");
constexpr std::uint32_t kFzp = fourCC("kFzp");
constexpr std::uint32_t kFfn = fourCC("kFfn");
constexpr std::uint32_t kFsc = fourCC("kFsc");
constexpr std::uint32_t kFgn = fourCC("kFgn");
constexpr std::uint32_t kFpx = fourCC("kFpx");
constexpr std::uint32_t kFpy = fourCC("kFpy");
constexpr std::uint32_t kFba = fourCC("kFba");
constexpr std::uint32_t kFdf = fourCC("kFdf");
constexpr std::uint32_t kFds = fourCC("kFds");

template <typename T>
T held(T v, T lo, T hi, T otherwise)
{
    // NaN fails the comparisons inside std::max and std::min and would pass through them
    // unchanged, so it is caught first.
    if (std::isnan(double(v)))
        return otherwise;
    return std::min(std::max(v, lo), hi);
}

// The records' integers in the option's units.
Effect::ParamReader surfaceReader(SurfaceOption& o)
{
    // The reader keeps a reference to o, so o must outlive it. Integers are scaled on the way in:
    // kFba 51 gives 1 - 51 / 150 = 0.66, and kFds 25 gives 25 x 40 / 50 = 20. Other codes are
    // ignored.
    return [&o](std::uint32_t code, Effect::ParamValue const& v) {
        switch (code) {
        case kFap: o.canvas = v.boolean(); break;
        case kFzp: o.texture.library = v.boolean(); break;
        case kFfn: o.texture.fileName = QString::fromStdString(v.text()); break;
        case kFsc: o.texture.scale = float(v.integer()) / 100.0f; break;
        case kFgn: o.texture.mode = v.integer(); break;
        case kFpx: o.lightX = v.integer() / 100.0; break;
        case kFpy: o.lightY = v.integer() / 100.0; break;
        case kFba: o.brightness = 1.0f - float(v.integer()) / 150.0f; break;
        case kFdf: o.embossment = float(v.integer()) / 100.0f; break;
        case kFds: o.distortion = float(v.integer()) * 40.0f / 50.0f; break;
        default: break;
        }
    };
}

} // namespace

SurfaceOption SurfaceOption::clamped() const
{
    SurfaceOption const d;
    SurfaceOption r = *this;
    r.texture.scale = held(texture.scale, 0.1f, 4.0f, d.texture.scale);
    r.texture.mode = std::min(std::max(texture.mode, 0), 2);
    r.lightX = held(lightX, -1.0, 1.0, d.lightX);
    r.lightY = held(lightY, -1.0, 1.0, d.lightY);
    r.brightness = held(brightness, 0.0f, 1.0f, d.brightness);
    r.embossment = held(embossment, 0.0f, 1.0f, d.embossment);
    r.distortion = held(distortion, 0.0f, 40.0f, d.distortion);
    return r;
}

SurfaceOption SurfaceOption::fromRecords(boost::property_tree::ptree const& tree)
{
    SurfaceOption o;
    Effect::readRecords(tree, surfaceReader(o));
    return o.clamped();
}

SurfaceOption SurfaceOption::fromPreset(Effect::BasePreset const& preset)
{
    SurfaceOption o;
    Effect::readPreset(preset, surfaceReader(o));
    return o.clamped();
}

void SurfaceOption::toRecords(boost::property_tree::ptree& tree) const
{
    Effect::addBooleanRecord(tree, kFap, canvas);
    // Reading such records back gives the defaults for everything but the switch.
    if (!canvas)
        return;
    Effect::addBooleanRecord(tree, kFzp, texture.library);
    QByteArray const name = texture.fileName.toUtf8();
    Effect::addTextRecord(tree, kFfn, std::string(name.constData(), std::size_t(name.size())));
    // Rounding instead of truncating absorbs the float error of the conversions, so an integer
    // that was read is written back the same: kFba 51 became 0.66, and (1 - 0.66) x 150 lands next
    // to 51.
    Effect::addIntegerRecord(tree, kFsc, qRound(double(texture.scale * 100.0f)));
    Effect::addIntegerRecord(tree, kFgn, texture.mode);
    Effect::addIntegerRecord(tree, kFpx, qRound(lightX * 100.0));
    Effect::addIntegerRecord(tree, kFpy, qRound(lightY * 100.0));
    Effect::addIntegerRecord(tree, kFba, qRound(double((1.0f - brightness) * 150.0f)));
    Effect::addIntegerRecord(tree, kFdf, qRound(double(embossment * 100.0f)));
    Effect::addIntegerRecord(tree, kFds, qRound(double(distortion * 50.0f / 40.0f)));
}

} // namespace Surface
} // namespace Nuvel
