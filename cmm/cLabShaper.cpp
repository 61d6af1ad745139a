/*
 * Turns Lab pixels into RGB device values with a colorant matrix and three tone curves that are
 * searched backwards. Build has to succeed first: it copies the curve tables, stores the inverted
 * matrix and sets m_valid only as its last step. Eval then takes one pixel through LabFInverse,
 * that matrix and Reverse; it does not test m_valid itself, so IsValid() must hold before it is
 * called.
 */
#include "cmm/cLabShaper.h"

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace CMM {

namespace {

// The inverse of the CIE's f(t) of Lab.
double LabFInverse(double t)
{
    // The two branches meet at t = 6/29, where both give about 0.008856, so there is no step.
    // Below 4/29 the result is negative; Eval clamps only after the matrix.
    const double d = 6.0 / 29.0;
    return t > d ? t * t * t : 3.0 * d * d * (t - 4.0 / 29.0);
}

bool Invert(const double m[3][3], double inv[3][3])
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The negated comparison refuses a NaN determinant as well as a tiny one. inv is still
    // untouched at this point.
    if (!(std::fabs(det) > 1e-12))
        return false;
    inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return true;
}

} // namespace

bool cLabShaper::Build(const cProfile& output)
{
    m_valid = false;
    if (output.ColorSpace() != icSigRgbData)
        return false;
    sCIEXYZTriple c;
    if (!output.TakeColorants(c))
        return false;
    const icTagSignature trc[3] = { icSigRedTRCTag, icSigGreenTRCTag, icSigBlueTRCTag };
    for (int i = 0; i < 3; ++i) {
        const cGammaTable* t = output.Tag<cGammaTable>(trc[i]);
        // Reverse divides by the entry count less one, so a table needs at least two entries.
        if (!t || t->Size() < 2)
            return false;
        m_curve[i] = t->Table();
        // Only a non-decreasing curve has the inverse searched below.
        if (!std::is_sorted(m_curve[i].begin(), m_curve[i].end()) || m_curve[i].front() == m_curve[i].back())
            return false;
    }
    // Each colorant fills one column, which makes m the way from linear RGB to XYZ; Eval needs its
    // inverse.
    const sCIEXYZ* cols[3] = { &c.Red, &c.Green, &c.Blue };
    double m[3][3];
    for (int j = 0; j < 3; ++j) {
        m[0][j] = cols[j]->X;
        m[1][j] = cols[j]->Y;
        m[2][j] = cols[j]->Z;
    }
    if (!Invert(m, m_matrix))
        return false;
    m_valid = true;
    return true;
}

double cLabShaper::Reverse(int c, double y) const
{
    const std::vector<uint16_t>& t = m_curve[c];
    const double v = y * 65535.0;
    // These two exits leave v strictly between the end entries, so the search below finds k from 1
    // to size - 1 and t[k - 1] exists.
    if (v <= t.front())
        return 0.0;
    if (v >= t.back())
        return 1.0;
    // The first entry at or above v: the one before it is below v.
    const size_t k = size_t(
        std::lower_bound(t.begin(), t.end(), v, [](uint16_t e, double x) { return double(e) < x; }) - t.begin());
    // With the table {0, 16384, 65535} and y = 0.5, v is 32767.5 and k is 2; f is about 0.333, so
    // the result is 1.333 / 2 = 0.667.
    const double y0 = t[k - 1], y1 = t[k];
    const double f = y1 > y0 ? (v - y0) / (y1 - y0) : 0.0;
    return (double(k - 1) + f) / double(t.size() - 1);
}

void cLabShaper::Eval(const uint16_t* in, uint16_t* out) const
{
    const double L = in[0] * (100.0 / 65280.0);
    const double a = in[1] / 256.0 - 128.0, b = in[2] / 256.0 - 128.0;
    const double fy = (L + 16.0) / 116.0;
    const sCIEXYZ w = D50XYZ();
    const double xyz[3] = { w.X * LabFInverse(fy + a / 500.0), w.Y * LabFInverse(fy), w.Z * LabFInverse(fy - b / 200.0) };
    for (int i = 0; i < 3; ++i) {
        double lin = m_matrix[i][0] * xyz[0] + m_matrix[i][1] * xyz[1] + m_matrix[i][2] * xyz[2];
        // The clamp keeps Reverse's argument in 0..1, the range its tables cover.
        lin = lin < 0.0 ? 0.0 : (lin > 1.0 ? 1.0 : lin);
        out[i] = uint16_t(std::lround(Reverse(i, lin) * 65535.0));
    }
}

} // namespace CMM
} // namespace Nuvel
