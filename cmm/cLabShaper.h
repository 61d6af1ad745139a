#pragma once
// Lab straight into an RGB matrix-shaper profile, in double precision: the
// evaluation of a transform from a Lab identity profile (the storage's Lab
// images) into an RGB profile made of a colorant matrix and tone curves,
// with no proof, no black point compensation and not absolute.
//
// A precalculated grid cannot follow that path: the cube of Lab to XYZ and
// the steep start of the output curves bend it inside the grid's cells (a
// 33-point grid is up to 20 levels of 8 bits off for dark saturated
// colours), and the 16-bit stages of the general path lose one or two
// levels where the output curve is steep. Here each pixel goes Lab -> XYZ
// (the CIE formulas, D50) -> the inverse colorant matrix -> the inverse of
// each output curve, found on the curve's own table; one rounding, at the
// end. Colours outside the output's gamut are clipped to its ends.
//
// In: version 2 16-bit Lab (L* 100 at 0xFF00, a* and b* 0 at 0x8000); out:
// 16-bit device values. Const and thread-safe once built.

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace CMM {

class cProfile;

class cLabShaper {
public:
    // Built from the output profile's colorants and curves; false (and not
    // valid) when the profile lacks them or its matrix is singular.
    bool Build(const cProfile& output);
    bool IsValid() const { return m_valid; }
    void Eval(const uint16_t* in, uint16_t* out) const;

private:
    // The input at which curve c's table reaches y (0..1), linearly
    // between its entries; the table is non-decreasing.
    double Reverse(int c, double y) const;

    bool m_valid = false;
    double m_matrix[3][3] = {}; // XYZ (D50) -> linear device values
    std::vector<uint16_t> m_curve[3];
};

} // namespace CMM
} // namespace Nuvel
