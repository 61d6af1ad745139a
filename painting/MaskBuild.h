#pragma once
// Coverage mask of a brush tip: a square grid of 16-bit samples, 65535
// where the tip covers a pixel fully, falling off smoothly (2t^3 - 3t^2 + 1)
// across a soft edge whose width follows the brush's hardness. The tip is an
// ellipse or a rectangle with an aspect ratio (height over width) and a
// rotation in radians. Radii are in image pixels. placeMask computes where a
// dab centred at a sub-pixel position samples the grid, with bilinear
// weights in 1/10000; sample() reads the placed mask at an image pixel.
//
// Built in one thread while no other reads it; then read-only.
#include <cstdint>
#include <functional>
#include <vector>

namespace Nuvel {
namespace Document {
namespace Tool {

class MaskBuild {
public:
    enum Type : uint32_t { None = 0, Pen = 1, Brush = 2, Spray = 3 };

    explicit MaskBuild(void* owner = nullptr) : owner(owner) {}

    // Soft tip between an inner radius (full coverage) and an outer one.
    void buildMaskForBrush(float innerRadius, float outerRadius);
    // Hard tip of one radius.
    void buildMaskForPen(float radius);
    // An empty frame for a spray generator (old samples kept).
    void buildMaskForSpray(float radius);
    // The placement of the grid for a dab centred at (x, y).
    void placeMask(float x, float y);
    // The placed mask's interpolated value at image pixel (px, py), 0 where
    // the interpolation would read outside the grid.
    int sample(int px, int py) const;
    // The raw grid sample at (i, j), 0 outside.
    int at(int i, int j) const
    {
        return i < 0 || j < 0 || i >= width || j >= height ? 0 : data[size_t(j) * size_t(width) + size_t(i)];
    }

    void* owner;
    uint32_t type = None;
    bool ellipse = true;
    float aspect = 1.0f;
    float angle = 0.0f;
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    int32_t count = 0;
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> data;
    uint32_t seed = 0;

    float centerX = 0.0f;
    float centerY = 0.0f;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t stepX = 0;
    int32_t stepY = 0;
    int32_t w00 = 10000;
    int32_t w01 = 0;
    int32_t w10 = 0;
    int32_t w11 = 0;

    // Fills a spray mask for a placement; called by placeMask for a spray tip.
    std::function<void(MaskBuild&, float fx, float fy)> generator;

private:
    void build(float r1, float r2, bool pen);
};

} // namespace Tool
} // namespace Document
} // namespace Nuvel
