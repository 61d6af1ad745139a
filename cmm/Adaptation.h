#pragma once
// White-point arithmetic: Bradford chromatic adaptation, adaptation of values
// and matrices to and from D50, the RGB-to-XYZ matrix of a set of primaries,
// and readable names of white points. Reentrant free functions.

#include "cmm/CIE.h"
#include "cmm/Matrix.h"

#include <QString>

class QDataStream;

namespace Nuvel {
namespace CMM {

// The Bradford cone-response matrix.
const mat33real_t& BradfordMatrix();

// The matrix carrying colours seen under `from` to `to`; a null cone matrix
// selects Bradford. False (result untouched) when the cone matrix is singular.
bool AdaptationMatrix(mat33real_t& result, const sCIEXYZ& from, const sCIEXYZ& to,
    const mat33real_t* cone = nullptr);
// `value` adapted with Bradford from `sourceWhite` to `destWhite`.
bool AdaptToIlluminant(sCIEXYZ& result, const sCIEXYZ& sourceWhite, const sCIEXYZ& destWhite,
    const sCIEXYZ& value);
// m = A x m with A the adaptation from D50 to `white` (or from `white` to D50).
bool AdaptMatrixFromD50(mat33real_t& m, const sCIExyY& white);
bool AdaptMatrixToD50(mat33real_t& m, const sCIExyY& white);
// Linear RGB to XYZ for the white and the red, green, blue primaries.
bool BuildRGB2XYZ_TransferMatrix(mat33real_t& result, const sCIExyY& white, const sCIExyYTriple& primaries);

// "D65 (daylight)", "D50", "5003K", or "" when no temperature is found.
QString ShortIdentifyWhitePoint(const sCIExyY& white);
// "WhitePoint : ...", "White point near ...K" or "Unknown white point (...)".
QString IdentifyWhitePoint(const sCIExyY& white);

// Writes the three 16.16 components as signed 32-bit integers.
QDataStream& operator<<(QDataStream& s, const vec3fixed_t& v);

} // namespace CMM
} // namespace Nuvel
