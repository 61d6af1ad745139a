#pragma once
// The fast colour path of RGB and gray profiles described by tone curves and
// a 3x3 matrix: device to XYZ, XYZ to device, or device to device with both
// matrices joined, all in integer arithmetic. The stage combination is
// resolved once into one of sixteen specialised evaluators, so no stage test
// happens per pixel. Const and thread-safe once built.
//
// Domains: device values 0..65535; the matrix works on s15Fixed16 (1.0 =
// 65536); XYZ is the 16-bit encoding with 1.0 = 32768.

#include "cmm/Matrix.h"
#include "cmm/cGammaTable.h"

#include <QFlags>

#include <cstdint>
#include <vector>

namespace Nuvel {

// A type carrying an integer constant, to select template instances.
template <int N>
struct Int2Type {
    enum { value = N };
};

namespace CMM {

class cProfile;

enum eMtxShaper_Flags : uint32_t {
    MtxShaper_HasMatrix = 1,
    MtxShaper_HasShaper = 2,
    MtxShaper_HasInputShaper = 4,
    MtxShaper_ToPCS = 8,
    MtxShaper_FromPCS = 16,
};
Q_DECLARE_FLAGS(MtxShaperFlags, eMtxShaper_Flags)
Q_DECLARE_OPERATORS_FOR_FLAGS(MtxShaperFlags)

class cMatrixShaper {
public:
    typedef void (cMatrixShaper::*eval_t)(const uint16_t* in, uint16_t* out) const;

    cMatrixShaper() = default;
    cMatrixShaper(const mat33real_t& matrix, const cGammaTable* inputShaper, const cGammaTable* shaper,
        MtxShaperFlags flags);
    cMatrixShaper(const mat33real_t& matrix, const cGammaTable* shaper, MtxShaperFlags flags);
    cMatrixShaper(const cMatrixShaper&) = default;
    cMatrixShaper& operator=(const cMatrixShaper& o);
    void swap(cMatrixShaper& o);

    void CalcEvaluator();
    bool IsValid() const { return m_eval != nullptr; }
    eval_t Evaluator() const { return m_eval; }
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_eval)(in, out); }
    MtxShaperFlags Flags() const { return m_flags; }

    template <int K>
    void Eval_NonePCS(const uint16_t* in, uint16_t* out) const;
    template <int K>
    void Eval_ToPCS(const uint16_t* in, uint16_t* out) const;
    template <int K>
    void Eval_FromPCS(const uint16_t* in, uint16_t* out) const;

    static cMatrixShaper& BuildToPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildFromPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildGrayToPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildGrayFromPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildNonePCS(const cProfile& in, const cProfile& out, cMatrixShaper& result);

private:
    friend class cShaperRun;
    static bool TakeSet(const cGammaTable* curves, std::vector<uint16_t> tables[3], cLinearIpol1D& ip);

    MtxShaperFlags m_flags;
    mat33fixed_t m_matrix;
    cLinearIpol1D m_shaperIpol;
    std::vector<uint16_t> m_shaper[3];
    cLinearIpol1D m_inputIpol;
    std::vector<uint16_t> m_inputShaper[3];
    eval_t m_eval = nullptr;
};

} // namespace CMM
} // namespace Nuvel
