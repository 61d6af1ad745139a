/*
 * Copies the canvas settings between the fixed-layout parameter block and an option set, with the
 * option set as the step between the block and its records. Values leaving a block are not
 * clamped; records coming in are, through SurfaceOption::fromRecords.
 */
#include "effect/surface/SurfacePlugin.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <string>

namespace Nuvel {
namespace Surface {

namespace {

void copyName(char (&field)[1024], char const* text, std::size_t length)
{
    // One byte stays free for the terminator, and the rest of the field is zeroed so that nothing
    // of an earlier, longer name remains.
    std::size_t const n = std::min<std::size_t>(length, sizeof field - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, sizeof field - n);
}

// Every field as it is, also of a never-written block.
SurfaceOption fieldsOf(SurfacePlugin const& b)
{
    SurfaceOption o;
    o.canvas = b.enabled != 0;
    o.texture.library = b.useLibrary != 0;
    o.texture.fileName = QString::fromUtf8(b.fileName, int(strnlen(b.fileName, sizeof b.fileName)));
    o.texture.scale = b.scale;
    o.texture.mode = b.mode;
    o.lightX = b.lightX;
    o.lightY = b.lightY;
    o.brightness = b.brightness;
    o.embossment = b.embossment;
    o.distortion = b.distortion;
    return o;
}

} // namespace

void SurfacePlugin::loadFrom(SurfaceOption const& o)
{
    enabled = o.canvas ? 1 : 0;
    useLibrary = o.texture.library ? 1 : 0;
    QByteArray const name = o.texture.fileName.toUtf8();
    copyName(fileName, name.constData(), std::size_t(name.size()));
    scale = o.texture.scale;
    mode = o.texture.mode;
    lightX = o.lightX;
    lightY = o.lightY;
    brightness = o.brightness;
    embossment = o.embossment;
    distortion = o.distortion;
}

void SurfacePlugin::unloadTo(SurfaceOption& o) const
{
    // A block filled from records never has scale 0, since clamped() gives at least 0.1.
    if (scale == 0.0f) {
        o.canvas = false;
        return;
    }
    // fieldsOf returns a null image, so the loaded one is carried across the assignment.
    QImage const image = o.texture.image;
    o = fieldsOf(*this);
    o.texture.image = image;
}

void SurfacePlugin::unloadTo(boost::property_tree::ptree& tree) const
{
    fieldsOf(*this).toRecords(tree);
}

void SurfacePlugin::loadFrom(boost::property_tree::ptree const& tree)
{
    loadFrom(SurfaceOption::fromRecords(tree));
}

} // namespace Surface
} // namespace Nuvel
