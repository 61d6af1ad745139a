#pragma once
// The 1025-point default tone curve of scene-referred camera data.

namespace Nuvel {
namespace Document {
namespace FileFormat {

constexpr int kDefaultToneCurveSize = 1025;
extern const float kDefaultToneCurve[kDefaultToneCurveSize];

// Linear interpolation of the table at y in 0..1 (f = 1024 y; the index is
// held within 0..1023, so values outside 0..1 extend the end segments).
float DefaultToneCurve(float y);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
