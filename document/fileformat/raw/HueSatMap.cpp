// Hue, saturation and value maps: per colour, the cell of the grid around
// its hue, saturation and value, the entries blended along hue, value and
// saturation, and the colour rebuilt from the turned hue and the scaled
// saturation and value. All arithmetic in 32-bit float.

#include "document/fileformat/raw/HueSatMap.h"
#include "document/fileformat/raw/RowBands.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace RawDetail;
using DataStorage::PixelPlane;

namespace {

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// The cell of a grid coordinate: its integer part within 0..last (0 for
// NaN and below, `last` for everything beyond, infinity included).
int cellIndex(float v, int last)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= float(last))
        return std::max(last, 0);
    return int(v);
}

} // namespace

// Hue is measured in sixths of the circle, so HueFactor turns 0 to 6 into hue cells: 90 divisions
// give 15 cells per sixth. MaxSatIndex and MaxValIndex stop two short of the division count
// because a blend also reads the entry above; hue may use its last index, since it wraps. The
// tables are copied, but Entries points into the caller's vector, which must not be resized while
// this object is used.
ProcessingHueSatMap::ProcessingHueSatMap(PixelPlane& plane, std::uint32_t hueDivisions, std::uint32_t satDivisions,
                                         std::uint32_t valDivisions, const std::vector<HSBModify>& grid,
                                         const std::vector<float>& encodeTable,
                                         const std::vector<float>& decodeTable)
    : Plane(plane),
      HueDivisions(hueDivisions),
      SatDivisions(satDivisions),
      ValDivisions(valDivisions),
      HueFactor(hueDivisions > 1 ? float(hueDivisions) * (1.0f / 6.0f) : 0.0f),
      SatFactor(float(satDivisions) - 1.0f),
      ValFactor(float(valDivisions) - 1.0f),
      MaxHueIndex(int(hueDivisions) - 1),
      MaxSatIndex(int(satDivisions) - 2),
      MaxValIndex(int(valDivisions) - 2),
      EncodeTable(encodeTable),
      DecodeTable(decodeTable),
      Entries(grid.data()),
      HueStep(int(satDivisions)),
      ValStep(int(hueDivisions * satDivisions))
{
    // The initialisers only store the grid's pointer, so no entry is read before the sizes are
    // known to match.
    if (!validGrid(hueDivisions, satDivisions, valDivisions, grid.size()))
        throw damaged();
}

bool ProcessingHueSatMap::validGrid(std::uint32_t hueDivisions, std::uint32_t satDivisions, std::uint32_t valDivisions,
                                    std::size_t entries)
{
    // Saturation needs two divisions because the blend reads s0 + 1 in every case; single hue and
    // value divisions have paths of their own in mapColour.
    if (hueDivisions < 1 || satDivisions < 2 || valDivisions < 1)
        return false;
    // (Divisions whose product passes 64 bits fit no grid.)
    std::uint64_t n = 0;
    if (__builtin_mul_overflow(std::uint64_t(hueDivisions), std::uint64_t(satDivisions), &n) ||
        __builtin_mul_overflow(n, std::uint64_t(valDivisions), &n))
        return false;
    return n == entries;
}

void ProcessingHueSatMap::mapColour(float& r, float& g, float& b) const
{
    // A colour with a NaN or an infinity stays as it is, since no hue or saturation can be formed
    // from it.
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b))
        return;
    const float mx = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    const float d = mx - mn;
    const float v = mx;
    float h = 0.0f, s = 0.0f;
    // Greys keep hue and saturation 0, which also avoids dividing by zero. For (0.2, 0.6, 0.4), d
    // is 0.4, h is 0.2 / 0.4 + 2 = 2.5 and s is 0.667.
    if (d > 0.0f) {
        if (mx == r) {
            h = (g - b) / d;
            if (h < 0.0f)
                h += 6.0f;
        } else if (mx == g) {
            h = (b - r) / d + 2.0f;
        } else {
            h = (r - g) / d + 4.0f;
        }
        s = d / mx;
    }
    const float hs = HueFactor * h;
    const float ss = SatFactor * s;
    // Cells are kept inside the grid: colours below zero (no settled
    // meaning) take the nearest cell, and so do values past every cell
    // (held before they become integers).
    const int s0 = cellIndex(ss, MaxSatIndex);
    const float sf = ss - float(s0);
    int h0 = cellIndex(hs, std::max(MaxHueIndex, 0));
    int h1;
    // The last hue cell blends back into index 0. With 90 divisions, h = 5.95 gives hs = 89.25, so
    // entries 89 and 0 mix with weights 0.75 and 0.25. A single division gives h0 = h1 = 0 and hf
    // = 0.
    if (h0 >= MaxHueIndex) {
        h0 = MaxHueIndex;
        h1 = 0;
    } else {
        h1 = h0 + 1;
    }
    const float hf = hs - float(h0);
    float hueShift, satScale, valScale;
    const HSBModify* e00 = Entries + h0 * HueStep + s0;
    const HSBModify* e10 = Entries + h1 * HueStep + s0;
    // With one value plane the lookup ignores v and blends four entries instead of eight.
    if (ValDivisions <= 1) {
        const HSBModify* e01 = e00 + 1;
        const HSBModify* e11 = e10 + 1;
        auto blend = [&](float HSBModify::*f) {
            const float a = (1.0f - hf) * (e00->*f) + hf * (e10->*f);
            const float c = (1.0f - hf) * (e01->*f) + hf * (e11->*f);
            return (1.0f - sf) * a + sf * c;
        };
        hueShift = blend(&HSBModify::HueShift);
        satScale = blend(&HSBModify::SatScale);
        valScale = blend(&HSBModify::ValScale);
    } else {
        const float vs = ValFactor * v;
        // vi stops at MaxValIndex so that adding ValStep still lands inside the grid; v = 1 uses
        // the last cell with vf = 1.
        const int vi = cellIndex(vs, MaxValIndex);
        const float vf = vs - float(vi);
        const HSBModify* a00 = e00 + vi * ValStep; // value vi, saturation s0
        const HSBModify* a10 = e10 + vi * ValStep;
        const HSBModify* b00 = a00 + ValStep; // value vi + 1
        const HSBModify* b10 = a10 + ValStep;
        auto blend = [&](float HSBModify::*f) {
            // Along hue, then value, at saturation s0 and s0 + 1.
            const float lowV0 = (1.0f - hf) * (a00->*f) + hf * (a10->*f);
            const float highV0 = (1.0f - hf) * (b00->*f) + hf * (b10->*f);
            const float lowV1 = (1.0f - hf) * ((a00 + 1)->*f) + hf * ((a10 + 1)->*f);
            const float highV1 = (1.0f - hf) * ((b00 + 1)->*f) + hf * ((b10 + 1)->*f);
            const float s0v = (1.0f - vf) * lowV0 + vf * highV0;
            const float s1v = (1.0f - vf) * lowV1 + vf * highV1;
            return (1.0f - sf) * s0v + sf * s1v;
        };
        hueShift = blend(&HSBModify::HueShift);
        satScale = blend(&HSBModify::SatScale);
        valScale = blend(&HSBModify::ValScale);
    }
    const float v2 = std::min(std::max(v * valScale, 0.0f), 1.0f);
    // Only the upper end is held here; zero, negative and NaN saturation all fall into the grey
    // case that follows.
    const float s2 = std::min(s * satScale, 1.0f);
    if (!(s2 > 0.0f)) {
        r = g = b = v2;
        return;
    }
    // Sixty degrees make one hue unit: h = 5.5 turned by 45 gives 6.25, which wraps to 0.25. The
    // order of the two wraps matters, as a tiny negative hue plus 6 can round to exactly 6 and
    // must then still come down to 0.
    float h2 = h + hueShift / 60.0f;
    if (h2 < 0.0f)
        h2 += 6.0f;
    if (h2 >= 6.0f)
        h2 -= 6.0f;
    // One wrap each way covers turns of up to a full circle. A hue still outside, or NaN, leaves
    // the colour untouched, as r, g and b have not been written yet.
    if (!(h2 >= 0.0f && h2 < 6.0f))
        return;
    // The sector picks which channel holds the maximum v2, the minimum p and the falling q or
    // rising t. With h2 = 2.5, s2 = 0.667 and v2 = 0.6, sector 2 gives p = 0.2 and t = 0.4, hence
    // (0.2, 0.6, 0.4).
    const int i = int(h2);
    const float f = h2 - float(i);
    const float p = (1.0f - s2) * v2;
    const float q = (1.0f - f * s2) * v2;
    const float t = (1.0f - (1.0f - f) * s2) * v2;
    switch (i) {
    case 0: r = v2; g = t; b = p; break;
    case 1: r = q; g = v2; b = p; break;
    case 2: r = p; g = v2; b = t; break;
    case 3: r = p; g = q; b = v2; break;
    case 4: r = t; g = p; b = v2; break;
    case 5: r = v2; g = p; b = q; break;
    default: break;
    }
}

void ProcessingHueSatMap::processRect(const IRect& rect, DataStorage::ProgressData* progress)
{
    const IRect area = rect & IRect(0, 0, Plane.width(), Plane.height());
    if (area.isEmpty())
        return;
    DataStorage::DataChannel* ch[3] = {Plane.channelReadWrite(DataStorage::chRed),
                                       Plane.channelReadWrite(DataStorage::chGreen),
                                       Plane.channelReadWrite(DataStorage::chBlue)};
    // All three channels are checked before the first band runs, so a refusal changes no sample.
    for (DataStorage::DataChannel* c : ch)
        if (!c || c->type() != DataStorage::ChannelType_float)
            throw damaged();
    // Bands of whole tile rows: none shares a tile with another.
    const int w = area.width();
    // Rounded down to a multiple of kBand, so first can lie above the rectangle; the bands trim
    // their rows back to area.top.
    const int first = area.top / kBand * kBand;
    forBands(area.bottom - first, progress, [&](int b0, int b1) {
        const IRect rows(area.left, std::max(area.top, first + b0), area.right, first + b1);
        if (rows.isEmpty())
            return;
        const std::size_t count = std::size_t(w) * std::size_t(rows.height());
        // Three planes of count samples lie one after the other in the buffer: red, green, blue.
        std::vector<float> buf(count * 3);
        for (int k = 0; k < 3; ++k)
            DataStorage::getData(*ch[k], rows, buf.data() + count * std::size_t(k), unsigned(w * sizeof(float)));
        float* r = buf.data();
        float* g = r + count;
        float* b = g + count;
        for (std::size_t i = 0; i < count; ++i)
            mapColour(r[i], g[i], b[i]);
        for (int k = 0; k < 3; ++k)
            DataStorage::setData(*ch[k], rows, buf.data() + count * std::size_t(k), unsigned(w * sizeof(float)));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
