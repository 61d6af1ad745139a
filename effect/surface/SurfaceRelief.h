#pragma once
// The canvas stage: a texture sample laid over the image as a height map,
// relief vectors from the heights, and every pixel lit (and, with
// distortion, smeared) along that relief.
//
// Texture maps: SurfaceLoadImage fills the option's sample image from the
// library or a file; SurfaceMakeTexture makes the height channel and the
// normal plane (float user channels 17, 18, 19) for a whole image.
// Relief: SurfaceMakeResult does everything for one rectangle held in a
// plane; SurfaceUpdateResult lights one rectangle from a normal plane made
// beforehand. Over any partition of the image, in any order and on any
// threads, SurfaceUpdateResult gives the pixels SurfaceMakeResult gives for
// the whole image.
//
// A prepared sample never has a width or height of 0: a sample that scales
// below one pixel is widened to one pixel.

#include "base/Rect.h"
#include "base/Size.h"
#include "effect/surface/SurfaceOption.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace DataStorage
namespace Surface {

bool SurfaceLoadImage(SurfaceOption& option, QString const& libraryPath);

bool SurfaceMakeTexture(SurfaceOption const& option, Detail::SizeT<int> size, DataStorage::DataChannel& height,
                        DataStorage::PixelPlane& normals, DataStorage::ProgressData* progress);

// `heights`: the canvas's heights made beforehand by SurfaceHeights for the
// same option, rectangle and image size (used when it holds one value per
// pixel of the plane), else made here. Runs on the worker pool; false (no
// canvas or texture, cancelled) leaves the plane's pixels as they were.
bool SurfaceMakeResult(SurfaceOption const& option, Detail::RectT<int> rect, Detail::SizeT<int> imageSize,
                       DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                       std::vector<std::uint8_t> const* heights = nullptr);

// The heights SurfaceMakeResult lays over the rectangle `rect` (the plane's
// place and size) of an image of `imageSize`: they depend on the option
// alone, so a caller may make them while the painting is made. False when
// the option has no canvas or texture, or on cancellation.
bool SurfaceHeights(SurfaceOption const& option, Detail::RectT<int> rect, Detail::SizeT<int> imageSize,
                    std::vector<std::uint8_t>& heights, DataStorage::ProgressData* progress);

bool SurfaceUpdateResult(SurfaceOption const& option, Detail::RectT<int> rect, DataStorage::PixelPlane const& normals,
                         DataStorage::PixelPlane const& source, DataStorage::PixelPlane& result,
                         DataStorage::ProgressData* progress);

// The grey sample as the image needs it.
struct Sample {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

// Gray of an 8-bit pixel, laid over white when not opaque.
inline int grayOverWhite(int r, int g, int b, int a)
{
    int v = (11 * r + 16 * g + 5 * b) / 32;
    if (a < 255)
        v = ((255 - a) * 255 + v * a) / 255;
    return v;
}

// Crops, greys and scales the option's image for an image of imageSize.
// False when there is no image or the scaling was cancelled.
bool prepareSample(SurfaceOption::TextureOption const& texture, Detail::SizeT<int> imageSize, Sample& out,
                   DataStorage::ProgressData* progress);

// Block size, overlap and levels of the generated texture for a sample.
struct SynthesisParams {
    int block, overlap, levels;
};
SynthesisParams synthesisParams(int sw, int sh);

// Heights of the W x H area at (x0, y0) in mode 0 or 1 (row stride W).
void fillRepeat(Sample const& s, int mode, int x0, int y0, int W, int H, std::uint8_t* out);

// Relief vectors of a W x H height map (edges repeated) for rows
// [y0, y1): three planes of W floats per row, row stride W.
void reliefVectors(std::uint8_t const* h, int W, int H, int y0, int y1, float* nx, float* ny, float* nz);

// Constants of one relief call.
struct Lighting {
    float d, b, e, lx, ly, lz;
    explicit Lighting(SurfaceOption const& o);
};

// Source pixels of an area, one byte plane per channel, row stride w.
struct Area {
    int x0, y0, w, h;
    std::uint8_t const *r, *g, *b, *a;
};

// One row of n pixels starting at image position (x, y): vectors in,
// colours and alpha out (colour bytes are written only where alpha > 0).
void reliefRow(Lighting const& L, Area const& area, int x, int y, int n, float const* nx, float const* ny,
               float const* nz, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b, std::uint8_t* a);

} // namespace Surface
} // namespace Nuvel
