/*
 * Builds the canvas settings for a golden case, loads their texture, then runs the surface stage
 * on a copy of the painting held in a pixel plane. The texture must be loaded between the other
 * two steps.
 */
#include "effect/tests/golden/GoldenCanvas.h"

#include "effect/surface/SurfacePlugin.h"
#include "effect/surface/SurfaceRelief.h"

using namespace Nuvel;
using namespace Nuvel::Surface;

namespace Golden {

SurfaceOption canvasOptions(Case const& c)
{
    // The preset's records, read as the application reads them.
    SurfacePlugin block;
    block.loadFrom(presetRecords(c.preset));
    SurfaceOption option;
    block.unloadTo(option);
    if (option.canvas)
        return option;
    // Drops everything read from the preset, so fields not set below keep the SurfaceOption
    // defaults.
    option = SurfaceOption();
    option.canvas = true;
    option.texture.fileName = QStringLiteral("3-Surface/001.jpg");
    if (c.slug == QLatin1String("impasto")) {
        option.texture.fileName = QStringLiteral("3-Surface/002.jpg");
        option.texture.scale = 1.0f;
        option.distortion = 8.0f;
        option.embossment = 0.35f;
    }
    return option;
}

bool loadCanvasTexture(SurfaceOption& option)
{
    return SurfaceLoadImage(option, QStringLiteral(CORVANTA_TEXTURE_LIBRARY)) && !option.texture.image.isNull();
}

QImage paintCanvas(QImage const& painting, SurfaceOption const& option)
{
    DataStorage::PixelPlane plane = toPlane(painting);
    ISize const size = plane.size();
    // The stage works in place over the full rectangle; toImage then reads the result from the
    // same plane.
    if (!SurfaceMakeResult(option, IRect(0, 0, size.width, size.height), size, plane, nullptr))
        return QImage();
    return toImage(plane);
}

} // namespace Golden
