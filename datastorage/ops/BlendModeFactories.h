#pragma once
// Public entries that make separable blend operations (SeparableBlendOps.h)
// from ChannelType codes: result r, backdrop colour x1, backdrop alpha a1,
// source colour x2, source alpha a2.
//
// Each call returns a new object held by the SmartPtr (count 1) with
// opacity 1.0 (nativeCoeff at full scale) and invertFlag off, or null:
// - x1 and a1 of different types end the program
//   ("Assert x1 channelType same as a1 channelType\n"), before any other test;
// - a code of r, x1, x2 or a2 that is not -1, -2 or -3 logs
//   "( %d, %d, %d ) unsupported parameters type\n" with r, x1 and x2 and
//   gives null; nothing is allocated.
// Nothing is cached: two calls give two objects.
//
// Usage: configure with SetMasterCoeff (and invertFlag) before the first
// driver run, then run the four-input driver once per colour channel with
// the backdrop colour channel as result and x1.

#include "datastorage/ops/BaseDataProcessing.h"

namespace Nuvel {
namespace DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_difference(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_exclusion(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_subtract(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_divide(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_overlay(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_hard_light(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_soft_light(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_darken(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_multiply(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_color_burn(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_lighten(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_screen(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_color_dodge(int r, int x1, int a1, int x2, int a2);
SmartPtr<BaseDataProcessing> GetDataProcessing_plus(int r, int x1, int a1, int x2, int a2);
// Nothing in the program uses it; it stands beside plus with the same interface.
SmartPtr<BaseDataProcessing> GetDataProcessing_plus_noclip(int r, int x1, int a1, int x2, int a2);

// The separable modes as one list, for callers that choose a mode at run
// time (the layer combiner) and for tests and benchmarks that walk them all.
enum class SeparableBlendMode {
    Difference,
    Exclusion,
    Subtract,
    Divide,
    Overlay,
    HardLight,
    SoftLight,
    Darken,
    Multiply,
    ColorBurn,
    Lighten,
    Screen,
    ColorDodge,
    Plus,
    PlusNoclip,
};
constexpr int kSeparableBlendModeCount = 15;

using SeparableBlendFactory = SmartPtr<BaseDataProcessing> (*)(int r, int x1, int a1, int x2, int a2);

// The factory of a mode (null for a value outside the list).
SeparableBlendFactory separableBlendFactory(SeparableBlendMode mode);
// A short English name of the mode for logs and test names ("color_burn").
const char* separableBlendModeName(SeparableBlendMode mode);

} // namespace DataStorage
} // namespace Nuvel
