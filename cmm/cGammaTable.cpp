#include "cmm/cGammaTable.h"
#include "cmm/CIE.h"
#include "cmm/Round.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace Nuvel {
namespace CMM {

namespace {

const float kInv65535 = 0.000015259022f;

// Sample position i of n in 0..65535, rounded half away from zero.
inline uint16_t NodeValue(int i, int n)
{
    if (n <= 1)
        return 0;
    return RoundToWord(float(i) * 65535.f / float(n - 1));
}

float Formula(int type, const float* P, float R)
{
    const float g = P[0], a = P[1], b = P[2], c = P[3], d = P[4], e = P[5], f = P[6];
    // powf, except that a negative base (no real power) gives 0; a zero base
    // keeps powf's results: 0^0 = 1, 0^g = infinity for g < 0.
    auto pw = [](float base, float ex) { return base >= 0 ? std::pow(base, ex) : 0.f; };
    switch (type) {
    case 1:
        return pw(R, g);
    case 2: {
        float t = a * R + b;
        return (R >= -b / a && t > 0) ? std::pow(t, g) : 0.f;
    }
    case 3:
        if (R < -b / a)
            return c;
        return pw(a * R + b, g) + c;
    case 4: {
        if (R < d)
            return c * R;
        const float t = a * R + b;
        return t > 0 ? std::pow(t, g) : 0.f;
    }
    case 5:
        if (R < d)
            return c * R + f;
        return pw(a * R + b, g) + e;
    case -1:
        return pw(R, 1.f / g);
    case -2: {
        float v = (pw(R, 1.f / g) - b) / a;
        return v < 0 ? 0.f : v;
    }
    case -3: {
        float v = R < c ? -b / a : (pw(R - c, 1.f / g) - b) / a;
        return v < 0 ? 0.f : v;
    }
    case -4:
        if (R < pw(a * d + b, g))
            return R / c;
        return (pw(R, 1.f / g) - b) / a;
    case -5:
        if (R < pw(a * d + b, g) + e)
            return (R - f) / c;
        return (pw(R - e, 1.f / g) - b) / a;
    }
    return 0.f;
}

// The polynomial 0x04C11DB7 shifted in most significant bit first, the
// message bits entering at the bottom of the register. A byte at a time:
// the bits shifted in cannot reach the top within eight steps, so which
// steps subtract the polynomial follows from the register's top byte alone,
// and their sum is tabulated per top byte.
struct Crc32 {
    uint32_t reg = 0xFFFFFFFFu;
    static const uint32_t* Table()
    {
        static const struct T {
            uint32_t v[256];
            T()
            {
                for (uint32_t t = 0; t < 256; ++t) {
                    uint32_t r = t << 24;
                    for (int bit = 0; bit < 8; ++bit)
                        r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
                    v[t] = r;
                }
            }
        } table;
        return table.v;
    }
    void Byte(uint8_t byte) { reg = ((reg << 8) | byte) ^ Table()[reg >> 24]; }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            Byte(uint8_t(v >> (8 * i)));
    }
};

} // namespace

int cGammaTable::ParamCount(int type)
{
    static const int counts[6] = { 0, 1, 3, 4, 5, 7 };
    int t = type < 0 ? -type : type;
    return t <= 5 ? counts[t] : 0;
}

cGammaTable& cGammaTable::operator=(const cGammaTable& o)
{
    if (this == &o)
        return *this;
    m_crc = o.m_crc;
    m_type = o.m_type;
    if (o.m_type != 0)
        std::memcpy(m_params, o.m_params, sizeof m_params);
    m_table = o.m_table;
    return *this;
}

cGammaTable& cGammaTable::Build(unsigned long n, int type, const float* params)
{
    if (type == 0 || type < -5 || type > 5)
        qFatal("Unsupported parametric curve type=%d\n", (type < 0 ? -type : type) - 1);
    if (n > 65530)
        n = 65530;
    m_type = type;
    int k = ParamCount(type);
    for (int i = 0; i < 10; ++i)
        m_params[i] = i < k ? params[i] : 0.f;
    m_crc = 0;
    m_table.assign(n, 0);
    for (unsigned long i = 0; i < n; ++i) {
        float R = n > 1 ? float(i) / float(n - 1) : 0.f;
        float val = Formula(type, m_params, R);
        m_table[i] = RoundToWord(val * 65535.f);
    }
    m_crc = CalcCrc32();
    return *this;
}

uint32_t cGammaTable::CalcCrc32() const
{
    Crc32 c;
    c.U32(uint32_t(m_type));
    for (float p : m_params) {
        uint32_t bits;
        std::memcpy(&bits, &p, 4);
        c.U32(bits);
    }
    c.U32(uint32_t(int32_t(m_table.size())));
    const uint32_t* t = Crc32::Table();
    uint32_t reg = c.reg;
    for (uint16_t v : m_table) {
        reg = ((reg << 8) | uint8_t(v)) ^ t[reg >> 24];
        reg = ((reg << 8) | uint8_t(v >> 8)) ^ t[reg >> 24];
    }
    return ~reg;
}

bool cGammaTable::HasProperEndpoints() const
{
    return !m_table.empty() && m_table.front() == 0 && m_table.back() == 0xFFFF;
}

bool cGammaTable::IsMonotonic() const
{
    for (size_t i = 1; i < m_table.size(); ++i)
        if (m_table[i - 1] > m_table[i])
            return false;
    return true;
}

void cGammaTable::SlopeLimiting()
{
    size_t n = m_table.size();
    if (n < 50)
        return;
    size_t at = n / 50;
    float slope = float(m_table[at]) / float(at);
    for (size_t i = 0; i < at; ++i)
        m_table[i] = RoundToWord(float(i) * slope);
}

bool WhittakerSmooth(const float* w, const float* y, float* z, float lambda, int m)
{
    if (m < 4 || m > 4096)
        return false;
    // 1-based working arrays as in the published recurrence.
    std::vector<float> c(size_t(m) + 1), d(size_t(m) + 1), e(size_t(m) + 1);
    const float* W = w - 1;
    const float* Y = y - 1;
    float* Z = z - 1;
    d[1] = W[1] + lambda;
    c[1] = -2 * lambda / d[1];
    e[1] = lambda / d[1];
    Z[1] = W[1] * Y[1];
    d[2] = W[2] + 5 * lambda - d[1] * c[1] * c[1];
    c[2] = (-4 * lambda - d[1] * c[1] * e[1]) / d[2];
    e[2] = lambda / d[2];
    Z[2] = W[2] * Y[2] - c[1] * Z[1];
    for (int i = 3; i < m - 1; ++i) {
        int i1 = i - 1, i2 = i - 2;
        d[i] = W[i] + 6 * lambda - c[i1] * c[i1] * d[i1] - e[i2] * e[i2] * d[i2];
        c[i] = (-4 * lambda - d[i1] * c[i1] * e[i1]) / d[i];
        e[i] = lambda / d[i];
        Z[i] = W[i] * Y[i] - c[i1] * Z[i1] - e[i2] * Z[i2];
    }
    int i1 = m - 2, i2 = m - 3;
    d[m - 1] = W[m - 1] + 5 * lambda - c[i1] * c[i1] * d[i1] - e[i2] * e[i2] * d[i2];
    c[m - 1] = (-2 * lambda - d[i1] * c[i1] * e[i1]) / d[m - 1];
    Z[m - 1] = W[m - 1] * Y[m - 1] - c[i1] * Z[i1] - e[i2] * Z[i2];
    i1 = m - 1;
    i2 = m - 2;
    d[m] = W[m] + lambda - c[i1] * c[i1] * d[i1] - e[i2] * e[i2] * d[i2];
    Z[m] = (W[m] * Y[m] - c[i1] * Z[i1] - e[i2] * Z[i2]) / d[m];
    Z[m - 1] = Z[m - 1] / d[m - 1] - c[m - 1] * Z[m];
    for (int i = m - 2; i >= 1; --i)
        Z[i] = Z[i] / d[i] - c[i] * Z[i + 1] - e[i] * Z[i + 2];
    return true;
}

bool cGammaTable::Smooth(float lambda)
{
    int n = int(m_table.size());
    bool nearlyLinear = true;
    for (int i = 0; i < n && nearlyLinear; ++i)
        if (std::abs(int(m_table[size_t(i)]) - int(NodeValue(i, n))) > 3)
            nearlyLinear = false;
    if (nearlyLinear)
        return false;
    if (n > 4096) {
        qCritical("Smooth: too many points.\n");
        return false;
    }
    std::vector<float> w((size_t)n, 1.f), y((size_t)n), z((size_t)n);
    for (int i = 0; i < n; ++i)
        y[size_t(i)] = float(m_table[size_t(i)]);
    if (!WhittakerSmooth(w.data(), y.data(), z.data(), lambda, n))
        return false;
    int zeros = 0, poles = 0;
    for (int i = n - 1; i >= 1; --i) {
        if (z[size_t(i)] < z[size_t(i - 1)])
            return false;
        if (z[size_t(i)] == 0)
            ++zeros;
        if (z[size_t(i)] >= 65535.f)
            ++poles;
    }
    if (zeros > n / 3 || poles > n / 3)
        return false;
    for (int i = 0; i < n; ++i)
        m_table[size_t(i)] = RoundToWord(z[size_t(i)]);
    return true;
}

void cGammaTable::Resample(unsigned long n)
{
    if (m_table.size() == n)
        return;
    *this = cGammaTable(cSampledCurve(*this, int(n)), 65535.f);
    m_type = 0;
    m_crc = 0;
}

double cGammaTable::Estimate(float threshold) const
{
    int n = int(m_table.size());
    double sum = 0, sum2 = 0;
    int k = 0;
    for (int i = 1; i < n - 1; ++i) {
        double x = double(i) / double(n - 1);
        double y = double(m_table[size_t(i)]) / 65535.0;
        if (y > 0 && y < 1 && x > 0.07) {
            double g = std::log(y) / std::log(x);
            sum += g;
            sum2 += g * g;
            ++k;
        }
    }
    if (k == 0)
        return -1.0;
    if (k == 1)
        return sum;
    double var = (k * sum2 - sum * sum) / (double(k) * (k - 1));
    double sd = std::sqrt(var > 0 ? var : 0.0);
    if (sd > threshold)
        return -1.0;
    return sum / k;
}

void cGammaTable::Reverse(cGammaTable& result, int n) const
{
    if (n <= 0)
        n = int(m_table.size());
    if (IsParametricIntact()) {
        result.Build((unsigned long)n, -m_type, m_params);
        return;
    }
    std::vector<uint16_t> t((size_t)n);
    cLinearIpol1D ip(int(m_table.size()));
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = m_table.empty() ? NodeValue(i, n) : ip.EvalReverse016(NodeValue(i, n), m_table.data());
    // 0 goes to the last of the table's leading zeros, as Little CMS
    // reverses a table. A run of zeros at the start (a Cineon log curve's
    // codes below its black) has no inverse of its own: its last entry keeps
    // the reversed curve continuous with the values just above 0 (the search
    // gives the run's start there, and the values between 0 and the next
    // entry came out up to the whole run low). A single 0 goes to 0 (the
    // search lands a few values above).
    size_t zeros = 0;
    while (zeros + 1 < m_table.size() && m_table[zeros] == 0)
        ++zeros;
    if (zeros > 0 && n > 0)
        t[0] = uint16_t(std::lround(double(zeros - 1) * 65535.0 / double(m_table.size() - 1)));
    result.SetTable(std::move(t));
}

cGammaTable cGammaTable::Reverse(int n) const
{
    cGammaTable r;
    Reverse(r, n);
    return r;
}

void cGammaTable::Join(const cGammaTable& first, const cGammaTable& second)
{
    std::vector<uint16_t> t(256);
    cLinearIpol1D i2(int(second.Size()));
    for (int i = 0; i < 256; ++i) {
        uint16_t v = first.Eval(uint16_t(i * 257));
        t[size_t(i)] = second.Size() ? i2.EvalReverse016(v, second.Data()) : v;
    }
    SetTable(std::move(t));
}

void cGammaTable::Join(const cGammaTable& first, const cGammaTable& second, int n)
{
    cSampledCurve x(second, n), y(first, n), r;
    r.Join(x, y, n);
    cSampledCurve smoothed = r;
    if (!smoothed.Smooth(0.001f))
        smoothed = r;
    *this = cGammaTable(smoothed, 65535.f);
    m_type = 0;
    m_crc = 0;
}

void cGammaTable::FromLstarToXYZ(cGammaTable xyz[3]) const
{
    std::vector<uint16_t> t[3];
    for (auto& v : t)
        v.resize(4096);
    for (int i = 0; i < 4096; ++i) {
        float L = float(Eval(NodeValue(i, 4096))) * 100.f / 65535.f;
        sCIEXYZ c;
        c.Set(sCIELab(L, 0, 0));
        t[0][size_t(i)] = RoundToWord(c.X * 65535.f / 0.9642f);
        t[1][size_t(i)] = RoundToWord(c.Y * 65535.f);
        t[2][size_t(i)] = RoundToWord(c.Z * 65535.f / 0.8249f);
    }
    for (int k = 0; k < 3; ++k)
        xyz[k].SetTable(std::move(t[k]));
}

void cGammaTable::CreateLabPrelinearization(cGammaTable tables[3])
{
    std::vector<uint16_t> t(257);
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uint16_t(i * 257);
    t[256] = 0xFFFF;
    tables[0].SetTable(std::move(t));
    const float one = 1.0f;
    tables[1].Build(257, 1, &one);
    tables[2] = tables[1];
}

cGammaTable::cGammaTable(const cSampledCurve& s, float max)
{
    const std::vector<float>& v = s.Values();
    m_table.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (!(v[i] > 0))
            m_table[i] = 0;
        else if (v[i] >= max)
            m_table[i] = 65535;
        else
            m_table[i] = RoundToWord(v[i] * 65535.f / max);
    }
}

// ---- cLinearIpol1D ---------------------------------------------------------

uint16_t cLinearIpol1D::EvalReverse016(uint16_t v, const uint16_t* table) const
{
    const int D = m_domain;
    if (D <= 0)
        return 0;
    int z = 0, p = 0;
    while (z < D && table[z] == 0)
        ++z;
    while (p < D && table[D - p] == 0xFFFF)
        ++p;
    if (z == 0 && v == 0)
        return 0;
    int l = 1, r = 0x10000;
    if (z > 1 || p > 1) {
        if (v == 0)
            return 0;
        if (z > 1)
            l = (z - 1) * 65535 / D - 1;
        // a run of full values at the top: the values below it lie on the
        // segment that ends at the run's first entry (D - p + 1), which the
        // search must reach; bounded at the last entry below the run it
        // extrapolated the segment before (a Cineon log curve's codes just
        // below its white up to a level off, a short table's tens of levels)
        if (p > 1)
            r = (D - p + 1) * 65535 / D + 1;
    }
    int x = l;
    while (r > l) {
        x = (l + r) / 2;
        uint16_t y = Eval016(uint16_t(x - 1), table);
        if (y == v)
            return uint16_t(x - 1);
        if (y < v)
            l = x + 1;
        else
            r = x - 1;
    }
    int xp = x < 1 ? 1 : x;
    float s = float(xp - 1) * kInv65535 * float(D);
    float c0 = std::floor(s), c1 = std::ceil(s);
    uint16_t xr = uint16_t(xp > 0xFFFF ? 0xFFFF : xp);
    if (c0 == c1)
        return xr;
    int i0 = int(c0), i1 = int(c1);
    if (i1 > D)
        return xr;
    float x0 = c0 * 65535.f / float(D), x1 = c1 * 65535.f / float(D);
    float a = (float(table[i1]) - float(table[i0])) / (x1 - x0);
    if (std::fabs(a) < 0.01f)
        return xr;
    float f = (float(v) - (float(table[i0]) - x0 * a)) / a;
    return RoundToWord(f);
}

// ---- cSampledCurve ---------------------------------------------------------

cSampledCurve::cSampledCurve(const cGammaTable& table, int n) : m_v(size_t(n > 0 ? n : 0))
{
    for (int i = 0; i < n; ++i)
        m_v[size_t(i)] = float(table.Eval(NodeValue(i, n)));
}

void cSampledCurve::Endpoints(float& min, float& max) const
{
    min = 65536.f;
    max = 0.f;
    for (float v : m_v) {
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
    if (min < 0)
        min = 0;
    if (max > 65535.f)
        max = 65535.f;
}

void cSampledCurve::Rescale(float min, float max, int n)
{
    for (float& v : m_v) {
        if (v <= min)
            v = 0;
        else if (v >= max)
            v = float(n - 1);
        else
            v = (v - min) * float(n - 1) / (max - min);
    }
}

void cSampledCurve::Clamp(float lo, float hi)
{
    for (float& v : m_v)
        v = v < lo ? lo : (v > hi ? hi : v);
}

void cSampledCurve::Join(const cSampledCurve& X, const cSampledCurve& Y, int n)
{
    float minX, maxX, minY, maxY;
    X.Endpoints(minX, maxX);
    Y.Endpoints(minY, maxY);
    m_v.assign(size_t(n > 0 ? n : 0), 0.f);
    if (n <= 0)
        return;
    m_v[0] = minY;
    const std::vector<float>& x = X.Values();
    const std::vector<float>& y = Y.Values();
    size_t last = std::min(x.size(), y.size());
    for (int i = 1; i < n && last >= 2; ++i) {
        float t = float(i) * (maxX - minX) / float(n - 1) + minX;
        size_t j = 1;
        while (j < last - 1 && x[j] < t)
            ++j;
        float dx = x[j] - x[j - 1];
        m_v[size_t(i)] = dx == 0 ? y[j] : y[j - 1] + (y[j] - y[j - 1]) * (t - x[j - 1]) / dx;
    }
    Clamp(minY, maxY);
}

bool cSampledCurve::Smooth(float lambda)
{
    int n = int(m_v.size());
    if (n > 4096) {
        qCritical("Smooth: too many points.\n");
        return false;
    }
    if (n < 4)
        return false;
    std::vector<float> w((size_t)n), z((size_t)n);
    for (int i = 0; i < n; ++i)
        w[size_t(i)] = m_v[size_t(i)] >= 0 ? 1.f : 0.f;
    if (!WhittakerSmooth(w.data(), m_v.data(), z.data(), lambda, n))
        return false;
    m_v = std::move(z);
    return true;
}

} // namespace CMM
} // namespace Nuvel
