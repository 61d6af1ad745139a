#pragma once
// The zoom model shared by every view: one zoom factor (viewport pixels per
// image pixel, 1.0 is 100 %) with the fixed ladder of zoom steps, the zoom
// limits and the mapping between a zoom and a zoom slider's position.
//
// The ladder has 21 steps from 0.05 to 16 with 1.0 at index 8; the thirds
// steps are 0.33 and 0.66 exactly. Comparisons with a step allow 0.001.
// The slider lays the ladder evenly: each step below 100 % takes 1/16 of the
// slider, each above 1/24, so 0.05 sits at 0, 1.0 at 0.5 and 16 at 1, linear
// in the zoom between two steps.
//
// Plain value, copied freely; no Qt, any thread.

#include "base/Rect.h"

namespace Nuvel {

class ImageScale {
public:
    static constexpr int kStepCount = 21;
    static constexpr int kUnityStep = 8;     // index of 1.0 on the ladder
    static constexpr double kStepTolerance = 0.001;
    static const double kSteps[kStepCount];  // increasing, 0.05 .. 16

    constexpr ImageScale() noexcept = default;
    // Not explicit: callers build one from a view's current zoom.
    constexpr ImageScale(double zoom) noexcept : m_zoom(zoom) {}

    constexpr double zoom() const noexcept { return m_zoom; }
    constexpr operator double() const noexcept { return m_zoom; }

    // 0.05 and 16: the smallest and the largest zoom.
    static constexpr ImageScale MaxZoomOut() noexcept { return ImageScale(0.05); }
    static constexpr ImageScale MaxZoomIn() noexcept { return ImageScale(16.0); }

    // The next ladder step above (below) the zoom by more than the tolerance;
    // 16 (0.05) when there is none, so zooms beyond the ladder come back to
    // its ends.
    ImageScale ZoomIn() const noexcept;
    ImageScale ZoomOut() const noexcept;

    // The slider position of the zoom in 0..1 (0 below the ladder, 1 above).
    double AsPos() const noexcept;
    // Sets the zoom from a slider position, the inverse of AsPos; positions
    // beyond 0..1 give the ladder's ends. A position that yields no positive
    // zoom (NaN) leaves the zoom unchanged.
    void SetByPos(double pos) noexcept;

    // Sets the zoom at which source fits into target: the smaller of the
    // width and height ratios, not clamped and not snapped to the ladder.
    // Only source extents above 0 constrain the fit; with none (two empty
    // rectangles among them) the zoom becomes 1.0.
    void Fit(const Detail::RectT<int>& target, const Detail::RectT<int>& source) noexcept;

private:
    double m_zoom = 1.0;
};

} // namespace Nuvel
