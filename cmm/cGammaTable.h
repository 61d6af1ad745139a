#pragma once
// Tone curves of the colour engine.
//
// cGammaTable is a table of unsigned 16-bit samples over 0..0xFFFF (entry i
// stands for i x 65535 / (n - 1)); when built from a parametric formula it
// remembers the formula, and its CRC tells whether the table is still the
// sampling of that formula. cSampledCurve is a float working copy used for
// joining and smoothing; cLinearIpol1D the 16-bit linear interpolator shared
// by curves, LUT stages and matrix-shaper stages. Values, no shared state.

#include "cmm/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QDataStream;

namespace Nuvel {
namespace CMM {

class cSampledCurve;
struct sTagIO;

// 16-bit linear interpolation over a table of n samples.
class cLinearIpol1D {
public:
    cLinearIpol1D() = default;
    explicit cLinearIpol1D(int n) { Set(n); }
    void Set(int n)
    {
        m_n = n;
        m_domain = n > 0 ? n - 1 : 0;
    }
    int Count() const { return m_n; }
    int Domain() const { return m_domain; }

    // The table holds at least one entry.
    uint16_t Eval016(uint16_t v, const uint16_t* table) const
    {
        if (v == 0xFFFF || m_domain == 0)
            return table[m_domain];
        uint32_t p = uint32_t(m_domain) * v;
        uint32_t P = p + (p + 0x7FFF) / 0xFFFF;
        uint32_t k = P >> 16;
        int64_t r = int64_t(P & 0xFFFF);
        int64_t y0 = table[k], y1 = table[k + 1];
        return uint16_t(y0 + ((r * (y1 - y0) + 0x8000) >> 16));
    }
    // The same value as a plain integer held in 16.16 storage, unrounded.
    fixed15_16_t Eval016To1516(uint16_t v, const uint16_t* table) const
    {
        if (v == 0xFFFF || m_domain == 0)
            return fixed15_16_t(table[m_domain]);
        uint32_t p = uint32_t(m_domain) * v;
        uint32_t P = p + (p + 0x7FFF) / 0xFFFF;
        uint32_t k = P >> 16;
        int64_t r = P & 0xFFFF;
        int64_t y0 = table[k], y1 = table[k + 1];
        return fixed15_16_t(int32_t(y0 + ((r * (y1 - y0) + 0x8000) >> 16)));
    }
    // The input at which a non-decreasing table reaches v.
    uint16_t EvalReverse016(uint16_t v, const uint16_t* table) const;

private:
    int m_n = 0;
    int m_domain = 0;
};

class cGammaTable {
public:
    cGammaTable() = default;
    cGammaTable(const cGammaTable&) = default;
    // A plain table from sampled values in 0..max.
    cGammaTable(const cSampledCurve& sampled, float max);
    // Copies the CRC, the type, the parameters (when the source has a type)
    // and the table.
    cGammaTable& operator=(const cGammaTable& o);

    // n samples of parametric type `type` (+-1..5). n is capped at 65530.
    cGammaTable& Build(unsigned long n, int type, const float* params);

    uint32_t CalcCrc32() const;
    bool HasProperEndpoints() const;
    bool IsMonotonic() const;
    void SlopeLimiting();
    bool Smooth(float lambda);
    void Resample(unsigned long n);
    double Estimate(float threshold) const;

    void Reverse(cGammaTable& result, int n = 0) const;
    cGammaTable Reverse(int n = 0) const;
    void Join(const cGammaTable& first, const cGammaTable& second);
    void Join(const cGammaTable& first, const cGammaTable& second, int n);
    void FromLstarToXYZ(cGammaTable xyz[3]) const;
    static void CreateLabPrelinearization(cGammaTable tables[3]);

    // Curve tags ("curv", "para"), also inside "mAB " and "mBA ".
    bool Load(sTagIO& io);
    bool Save(sTagIO& io) const;
    // n 16-bit entries, or n bytes times 257; the CRC is recomputed.
    bool LoadTable16_16(QDataStream& s, int n);
    bool LoadTable8_16(QDataStream& s, int n);

    // Evaluates the curve at a 16-bit input.
    // An empty curve passes the value unchanged.
    uint16_t Eval(uint16_t v) const
    {
        return m_table.empty() ? v : cLinearIpol1D(int(m_table.size())).Eval016(v, m_table.data());
    }
    bool IsParametricIntact() const { return m_type >= 1 && m_type <= 5 && m_crc == CalcCrc32(); }

    uint32_t Crc() const { return m_crc; }
    void SetCrc(uint32_t c) { m_crc = c; }
    void UpdateCrc() { m_crc = CalcCrc32(); }
    int Type() const { return m_type; }
    const float* Params() const { return m_params; }
    static int ParamCount(int type);
    const std::vector<uint16_t>& Table() const { return m_table; }
    std::vector<uint16_t>& Table() { return m_table; }
    size_t Size() const { return m_table.size(); }
    const uint16_t* Data() const { return m_table.data(); }
    // A plain table (type 0, CRC 0) of the given samples.
    void SetTable(std::vector<uint16_t> t)
    {
        m_table = std::move(t);
        m_type = 0;
        m_crc = 0;
        for (float& p : m_params)
            p = 0.f;
    }

private:
    uint32_t m_crc = 0;
    int m_type = 0;
    float m_params[10] = {};
    std::vector<uint16_t> m_table;
};

class cSampledCurve {
public:
    cSampledCurve() = default;
    explicit cSampledCurve(int n) : m_v(size_t(n > 0 ? n : 0), 0.f) {}
    cSampledCurve(const cGammaTable& table, int n);

    void Endpoints(float& min, float& max) const;
    void Rescale(float min, float max, int n);
    void Clamp(float lo, float hi);
    void Join(const cSampledCurve& x, const cSampledCurve& y, int n);
    bool Smooth(float lambda);

    std::vector<float>& Values() { return m_v; }
    const std::vector<float>& Values() const { return m_v; }
    size_t Size() const { return m_v.size(); }

private:
    std::vector<float> m_v;
};

// The Whittaker smoother with second-order differences on 4..4096 values.
bool WhittakerSmooth(const float* w, const float* y, float* z, float lambda, int m);

} // namespace CMM
} // namespace Nuvel
