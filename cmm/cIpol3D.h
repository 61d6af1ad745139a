#pragma once
// Geometry and interpolation routines of an N-dimensional grid of 16-bit
// values (1 to 8 inputs but 2, up to 16 outputs). The first input varies
// slowest in the table; output channels are innermost. Integer arithmetic on
// 16.16 fractions; const and thread-safe.

#include <cstdint>

namespace Nuvel {
namespace CMM {

class cIpol3D {
public:
    typedef void (cIpol3D::*eval_t)(const uint16_t* in, uint16_t* out, const uint16_t* table) const;

    cIpol3D() = default;
    cIpol3D(int n, int inputs, int outputs, bool tetrahedral) { Set(n, inputs, outputs, tetrahedral); }
    void swap(cIpol3D& o);
    void Set(int n, int inputs, int outputs, bool tetrahedral);

    // The routine for the input count; null for 0, 2 or more than 8 inputs.
    eval_t CalcEvaluator() const;

    void Eval1Input(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval3Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void EvalTetrahedral16(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    template <int N>
    void EvalNInputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval4Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval5Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval6Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval7Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;
    void Eval8Inputs(const uint16_t* in, uint16_t* out, const uint16_t* table) const;

    // Table index of the grid node at `at`, or -1 when `at` is not a node.
    int PatchLUTIndex(const uint16_t* at, int inputs) const;

    int Points() const { return m_n; }
    int Inputs() const { return m_inputs; }
    int Outputs() const { return m_outputs; }
    int Domain() const { return m_domain; }
    int Stride(int i) const { return m_stride[i]; }
    bool Tetrahedral() const { return m_tetrahedral; }
    void SetTetrahedral(bool t) { m_tetrahedral = t; }

private:
    int m_n = 0;
    int m_inputs = 0;
    int m_outputs = 0;
    int m_domain = 0;
    int m_stride[8] = {};
    bool m_tetrahedral = false;
};

} // namespace CMM
} // namespace Nuvel
