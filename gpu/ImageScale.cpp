/*
 * Moves a zoom factor along a fixed ladder of steps, converts it to and from a slider position
 * between 0 and 1, and fits one rectangle into another. Position 0.5 stands for 100 %, and between
 * neighbouring steps both conversions interpolate linearly, so they undo each other within the
 * ladder up to rounding.
 */
#include "gpu/ImageScale.h"

#include <algorithm>

namespace Nuvel {

// Has to stay ascending, with 1.0 at index kUnityStep: the searches and interpolations rely on
// both.
const double ImageScale::kSteps[ImageScale::kStepCount] = {0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5,
                                                           0.66, 1.0, 1.25, 1.5, 1.75, 2.0, 3.0,
                                                           4.0,  5.0, 6.0,  8.0, 10.0, 12.0, 16.0};

namespace {
// Slider share of one ladder step below and above 100 %.
constexpr double kLowStepPos = 1.0 / 16.0;
// The 8 steps below 1.0 and the 12 above it fill half the slider each: 8/16 and 12/24. Adding a
// step means changing these shares.
constexpr double kHighStepPos = 1.0 / 24.0;
} // namespace

ImageScale ImageScale::ZoomIn() const noexcept
{
    // The tolerance keeps a zoom lying a rounding error below a step from moving merely onto that
    // step.
    for (int i = 0; i < kStepCount; ++i)
        if (kSteps[i] > m_zoom + kStepTolerance)
            return ImageScale(kSteps[i]);
    return MaxZoomIn();
}

ImageScale ImageScale::ZoomOut() const noexcept
{
    // Stops before step 0; when no higher step qualifies, MaxZoomOut() answers.
    for (int i = kStepCount - 1; i >= 1; --i)
        if (kSteps[i] < m_zoom - kStepTolerance)
            return ImageScale(kSteps[i]);
    return MaxZoomOut();
}

// Zooms beyond the ladder give 0 or 1. For 2.5, m stops at 13 (step 3.0): 0.5 + 4/24 + 0.5/24 =
// 0.6875.
double ImageScale::AsPos() const noexcept
{
    const double z = m_zoom;
    if (z <= kSteps[0])
        return 0.0;
    if (z >= kSteps[kStepCount - 1])
        return 1.0;
    if (z == 1.0)
        return 0.5;
    if (z < 1.0) {
        int k = kUnityStep - 1;
        while (k > 0 && kSteps[k] > z)
            --k;
        return 0.5 - (kUnityStep - k) * kLowStepPos + (z - kSteps[k]) / (kSteps[k + 1] - kSteps[k]) * kLowStepPos;
    }
    int m = kUnityStep + 1;
    while (m < kStepCount - 1 && z > kSteps[m])
        ++m;
    return 0.5 + (m - kUnityStep - 1) * kHighStepPos +
           (z - kSteps[m - 1]) / (kSteps[m] - kSteps[m - 1]) * kHighStepPos;
}

void ImageScale::SetByPos(double pos) noexcept
{
    if (pos >= 1.0) {
        m_zoom = kSteps[kStepCount - 1];
        return;
    }
    if (pos == 0.5) {
        m_zoom = 1.0;
        return;
    }
    if (pos <= 0.0) {
        m_zoom = kSteps[0];
        return;
    }
    // Stays 0 when pos is not a number, as every comparison fails; the last test then keeps the
    // old zoom.
    double zoom = 0.0;
    if (pos > 0.5 && pos < 1.0) {
        // Whole steps above 100 % up to the first one at or past pos.
        int n = 1;
        while (0.5 + n * kHighStepPos < pos)
            ++n;
        // For pos 0.6875 n ends at 5 and m at 13, giving 2.0 + 0.5 * (3.0 - 2.0) = 2.5.
        const int m = kUnityStep + n;
        if (m >= kStepCount)
            zoom = kSteps[kStepCount - 1];
        else
            zoom = kSteps[m - 1] + (pos - (0.5 + (n - 1) * kHighStepPos)) / kHighStepPos * (kSteps[m] - kSteps[m - 1]);
    } else if (pos > 0.0 && pos < 0.5) {
        // Whole steps below 100 % down to the first one at or below pos.
        int n = 1;
        while (0.5 - n * kLowStepPos > pos)
            ++n;
        // For pos 0.34375 n is 3 and k is 5: 0.33 + 0.5 * 0.17 = 0.415.
        const int k = kUnityStep - n;
        if (k < 0)
            zoom = kSteps[0];
        else
            zoom = kSteps[k] + (pos - (0.5 - n * kLowStepPos)) / kLowStepPos * (kSteps[k + 1] - kSteps[k]);
    }
    if (zoom > 0.0)
        m_zoom = zoom;
}

void ImageScale::Fit(const Detail::RectT<int>& target, const Detail::RectT<int>& source) noexcept
{
    // Converted before subtracting, so extreme coordinates cannot overflow an int.
    const double wt = double(target.right) - double(target.left);
    const double ht = double(target.bottom) - double(target.top);
    const double ws = double(source.right) - double(source.left);
    const double hs = double(source.bottom) - double(source.top);
    // The smaller ratio lets both sides fit: 1600x900 into 800x600 gives min(0.5, 0.667) = 0.5.
    // The result is not snapped to a step.
    if (ws > 0 && hs > 0)
        m_zoom = std::min(wt / ws, ht / hs);
    else if (ws > 0)
        m_zoom = wt / ws;
    else if (hs > 0)
        m_zoom = ht / hs;
    else
        m_zoom = 1.0;
}

} // namespace Nuvel
