/*
 * Moves colours and matrices from one white point to another, derives an RGB-to-XYZ matrix from
 * chromaticities, and finds a name or temperature for a white. The adaptations all go through
 * AdaptationMatrix, and callers write their output only once it has succeeded. Naming searches a
 * list of known whites first and falls back to a computed temperature. The Bradford matrix is
 * built once and then only read, while the list of whites is built anew for each call.
 */
#include "cmm/Adaptation.h"
#include "cmm/Round.h"

#include <QDataStream>

#include <cmath>
#include <vector>

namespace Nuvel {
namespace CMM {

const mat33real_t& BradfordMatrix()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const mat33real_t b = [] {
        mat33real_t m;
        const float v[3][3] = { { 0.8951f, 0.2664f, -0.1614f }, { -0.7502f, 1.7135f, 0.0367f },
            { 0.0389f, -0.0685f, 1.0296f } };
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m.m[i][j] = v[i][j];
        return m;
    }();
    return b;
}

bool AdaptationMatrix(mat33real_t& result, const sCIEXYZ& from, const sCIEXYZ& to, const mat33real_t* cone)
{
    const mat33real_t& C = cone ? *cone : BradfordMatrix();
    mat33real_t Ci;
    if (!C.InverseTo(Ci))
        return false;
    vec3real_t s = C * vec3real_t(from.X, from.Y, from.Z);
    vec3real_t d = C * vec3real_t(to.X, to.Y, to.Z);
    // The scale per cone channel is destination over source, so no cone response of `from` may be
    // zero. The product below works right to left: into cone space, scale, back to XYZ. Applied to
    // `from` itself it gives C x from = s, then d, then exactly `to`.
    mat33real_t D = mat33real_t::Diagonal(d[0] / s[0], d[1] / s[1], d[2] / s[2]);
    result = Ci * (D * C);
    return true;
}

bool AdaptToIlluminant(sCIEXYZ& result, const sCIEXYZ& sourceWhite, const sCIEXYZ& destWhite, const sCIEXYZ& value)
{
    mat33real_t M;
    if (!AdaptationMatrix(M, sourceWhite, destWhite))
        return false;
    vec3real_t r = M * vec3real_t(value.X, value.Y, value.Z);
    result = sCIEXYZ(r[0], r[1], r[2]);
    return true;
}

bool AdaptMatrixFromD50(mat33real_t& m, const sCIExyY& white)
{
    sCIEXYZ w;
    w.Set(white);
    mat33real_t A;
    if (!AdaptationMatrix(A, D50XYZ(), w))
        return false;
    // A goes on the left because the XYZ values that m produces are what gets adapted, not its
    // inputs. When the adaptation fails, m keeps its old value.
    m = A * m;
    return true;
}

bool AdaptMatrixToD50(mat33real_t& m, const sCIExyY& white)
{
    sCIEXYZ w;
    w.Set(white);
    mat33real_t A;
    if (!AdaptationMatrix(A, w, D50XYZ()))
        return false;
    m = A * m;
    return true;
}

bool BuildRGB2XYZ_TransferMatrix(mat33real_t& result, const sCIExyY& white, const sCIExyYTriple& p)
{
    const sCIExyY* prim[3] = { &p.Red, &p.Green, &p.Blue };
    // Each column holds the x, y, z of one primary, with z = 1 - x - y; the Y of the primaries is
    // not read. Primaries on one line make P singular, and the function returns false.
    mat33real_t P;
    for (int j = 0; j < 3; ++j) {
        P.m[0][j] = prim[j]->x;
        P.m[1][j] = prim[j]->y;
        P.m[2][j] = 1.f - prim[j]->x - prim[j]->y;
    }
    mat33real_t Pi;
    if (!P.InverseTo(Pi))
        return false;
    // The white as XYZ with Y = 1, whatever white.Y holds; white.y must not be zero. For x 0.3127,
    // y 0.3290 this is about (0.9505, 1, 1.0891). S then weights the primaries so that RGB (1, 1,
    // 1) gives exactly this white.
    vec3real_t w(white.x / white.y, 1.f, (1.f - white.x - white.y) / white.y);
    vec3real_t S = Pi * w;
    for (int j = 0; j < 3; ++j) {
        result.m[0][j] = P.m[0][j] * S[j];
        result.m[1][j] = P.m[1][j] * S[j];
        // z is worked out again in double instead of taken from P, so the last digits can differ
        // from P.m[2][j] * S[j].
        result.m[2][j] = float((1.0 - double(prim[j]->x) - double(prim[j]->y)) * double(S[j]));
    }
    return true;
}

namespace {

struct sNamedWhite {
    QString name;
    float x, y;
};

// The order matters because MatchNamed takes the first hit: the fixed whites come before the
// series, so a white near D65 is called "D65 (daylight)" and not plain "D65".
std::vector<sNamedWhite> NamedWhites()
{
    std::vector<sNamedWhite> v;
    v.reserve(113);
    v.push_back({ QStringLiteral("CIE illuminant A"), 0.4476f, 0.4074f });
    v.push_back({ QStringLiteral("CIE illuminant C"), 0.3101f, 0.3162f });
    v.push_back({ QStringLiteral("D65 (daylight)"), 0.3127f, 0.3291f });
    // D40 to D149, that is 4000 K to 14900 K in steps of 100 K: 110 entries, which with the three
    // above make the 113 reserved.
    for (int n = 40; n <= 149; ++n) {
        sCIExyY w;
        w.SetWhitePointFromTemp(n * 100);
        v.push_back({ QStringLiteral("D%1").arg(n), w.x, w.y });
    }
    return v;
}

// Robertson's isotemperature lines: reciprocal megakelvin, u, v, slope.
const float kIsoTemp[31][4] = {
    { 0, 0.18006f, 0.26352f, -0.24341f }, { 10, 0.18066f, 0.26589f, -0.25479f },
    { 20, 0.18133f, 0.26846f, -0.26876f }, { 30, 0.18208f, 0.27119f, -0.28539f },
    { 40, 0.18293f, 0.27407f, -0.30470f }, { 50, 0.18388f, 0.27709f, -0.32675f },
    { 60, 0.18494f, 0.28021f, -0.35156f }, { 70, 0.18611f, 0.28342f, -0.37915f },
    { 80, 0.18740f, 0.28668f, -0.40955f }, { 90, 0.18880f, 0.28997f, -0.44278f },
    { 100, 0.19032f, 0.29326f, -0.47888f }, { 125, 0.19462f, 0.30141f, -0.58204f },
    { 150, 0.19962f, 0.30921f, -0.70471f }, { 175, 0.20525f, 0.31647f, -0.84901f },
    { 200, 0.21142f, 0.32312f, -1.0182f }, { 225, 0.21807f, 0.32909f, -1.2168f },
    { 250, 0.22511f, 0.33439f, -1.4512f }, { 275, 0.23247f, 0.33904f, -1.7298f },
    { 300, 0.24010f, 0.34308f, -2.0637f }, { 325, 0.24792f, 0.34655f, -2.4681f },
    { 350, 0.25591f, 0.34951f, -2.9641f }, { 375, 0.26400f, 0.35200f, -3.5814f },
    { 400, 0.27218f, 0.35407f, -4.3633f }, { 425, 0.28039f, 0.35577f, -5.3762f },
    { 450, 0.28863f, 0.35714f, -6.7262f }, { 475, 0.29685f, 0.35823f, -8.5955f },
    { 500, 0.30505f, 0.35907f, -11.324f }, { 525, 0.31320f, 0.35968f, -15.628f },
    { 550, 0.32129f, 0.36011f, -23.325f }, { 575, 0.32931f, 0.36038f, -40.770f },
    { 600, 0.33724f, 0.36051f, -116.45f },
};

// Correlated colour temperature by Robertson's method; 0 when no line changes sign.
float Robertson(float x, float y)
{
    // Converts x, y to the CIE 1960 u, v coordinates in which the table is given.
    float den = 6.f * y - x + 1.5f;
    float u = 2.f * x / den, v = 3.f * y / den;
    float dPrev = 0.f;
    for (int j = 0; j < 31; ++j) {
        float uj = kIsoTemp[j][1], vj = kIsoTemp[j][2], tj = kIsoTemp[j][3];
        // Signed distance from the point to isotemperature line j; its sign tells on which side
        // the point lies.
        float d = ((v - vj) - tj * (u - uj)) / std::sqrt(1.f + tj * tj);
        // A change of sign puts the point between lines j - 1 and j. The first line has no
        // predecessor, hence the test on j.
        if (j > 0 && dPrev / d < 0) {
            float mPrev = kIsoTemp[j - 1][0], m = kIsoTemp[j][0];
            return 1000000.f / (mPrev + dPrev / (dPrev - d) * (m - mPrev));
        }
        dPrev = d;
    }
    return 0.f;
}

// Index of the first named white within tolerance, or -1.
int MatchNamed(const std::vector<sNamedWhite>& list, const sCIExyY& w)
{
    for (size_t i = 0; i < list.size(); ++i) {
        float dx = w.x - list[i].x, dy = w.y - list[i].y;
        // Compares squared distances, so the radius is about 0.0022 in x, y. Where several entries
        // are in reach the earliest wins, not the nearest.
        if (dx * dx + dy * dy <= 5e-6f)
            return int(i);
    }
    return -1;
}

} // namespace

QString ShortIdentifyWhitePoint(const sCIExyY& white)
{
    std::vector<sNamedWhite> list = NamedWhites();
    int i = MatchNamed(list, white);
    if (i >= 0)
        return list[size_t(i)].name;
    float T = Robertson(white.x, white.y);
    if (T > 0)
        return QStringLiteral("%1K").arg(RoundHalfAway(T));
    // WhiteName in cmm/BuiltinProfiles.cpp relies on the empty string to leave the white out of a
    // description.
    return QString();
}

QString IdentifyWhitePoint(const sCIExyY& white)
{
    std::vector<sNamedWhite> list = NamedWhites();
    int i = MatchNamed(list, white);
    if (i >= 0)
        return QStringLiteral("WhitePoint : ") + list[size_t(i)].name;
    float T = Robertson(white.x, white.y);
    if (T > 0)
        return QStringLiteral("White point near %1K").arg(RoundHalfAway(T));
    // The numbers are cut to two significant digits: 0.3127 shows as 0.31.
    return QStringLiteral("Unknown white point (x:%1, y:%2, Y:%3)")
        .arg(double(white.x), 0, 'g', 2)
        .arg(double(white.y), 0, 'g', 2)
        .arg(double(white.Y), 0, 'g', 2);
}

QDataStream& operator<<(QDataStream& s, const vec3fixed_t& v)
{
    // The cast fixes the width in the stream; the three numbers are written in index order with no
    // count before them.
    for (int i = 0; i < 3; ++i)
        s << qint32(v.v[i].v);
    return s;
}

} // namespace CMM
} // namespace Nuvel
