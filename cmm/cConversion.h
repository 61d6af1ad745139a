#pragma once
// The PCS stage of a colour transform: changes the PCS between Lab and XYZ,
// performs the absolute-colorimetric step between two media whites and
// black-point compensation. Set up once, then evaluated per colour with
// integer arithmetic; evaluation is const and thread-safe.
//
// PCS words: XYZ in the 1.15 encoding, Lab in the version 2 encoding.

#include "cmm/CIE.h"
#include "cmm/Matrix.h"

#include <cstdint>

namespace Nuvel {
namespace CMM {

class cConversion {
public:
    enum eMode { XYZ = 0, Lab = 1 };
    typedef void (cConversion::*evaluator_t)(const uint16_t* in, uint16_t* out) const;

    cConversion() = default;
    cConversion(const cConversion&) = default;
    cConversion& operator=(const cConversion&) = default;
    void swap(cConversion& o);

    // "in" delivers PCS values (input profile), "out" receives them.
    void CalcEvaluator(bool absolute, eMode inMode, const sCIEXYZ& inBlack, const sCIEXYZ& inWhite,
        const sCIEXYZ& inIlluminant, const mat33real_t& inAdaptation, eMode outMode, const sCIEXYZ& outBlack,
        const sCIEXYZ& outWhite, const sCIEXYZ& outIlluminant, const mat33real_t& outAdaptation,
        bool blackPointCompensation, float adaptationState);

    void FromXYZRelLUT(bool absolute, const sCIEXYZ& inBlack, const sCIEXYZ& inWhite,
        const sCIEXYZ& inIlluminant, const mat33real_t& inAdaptation, eMode outMode, const sCIEXYZ& outBlack,
        const sCIEXYZ& outWhite, const sCIEXYZ& outIlluminant, const mat33real_t& outAdaptation,
        bool blackPointCompensation, float adaptationState, mat33real_t& M, vec3real_t& O);
    void FromLabRelLUT(bool absolute, const sCIEXYZ& inBlack, const sCIEXYZ& inWhite,
        const sCIEXYZ& inIlluminant, const mat33real_t& inAdaptation, eMode outMode, const sCIEXYZ& outBlack,
        const sCIEXYZ& outWhite, const sCIEXYZ& outIlluminant, const mat33real_t& outAdaptation,
        bool blackPointCompensation, float adaptationState, mat33real_t& M, vec3real_t& O);

    void Lab2XYZ(const uint16_t* in, uint16_t* out) const;
    void XYZ2XYZ(const uint16_t* in, uint16_t* out) const;
    void Lab2XYZ2Lab(const uint16_t* in, uint16_t* out) const;
    void XYZ2Lab(const uint16_t* in, uint16_t* out) const;

    evaluator_t Evaluator() const { return m_eval; }
    bool HasEvaluator() const { return m_eval != nullptr; }
    // Runs the evaluator, or copies the three words when there is none.
    void Eval(const uint16_t* in, uint16_t* out) const
    {
        if (m_eval)
            (this->*m_eval)(in, out);
        else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    const mat33fixed_t& Matrix() const { return m_matrix; }
    const vec3fixed_t& Offset() const { return m_offset; }
    // The same step unrounded, in XYZ units (XYZ' = M XYZ + O): what the
    // 16-bit words approximate, for a sampler that keeps XYZ in double
    // precision (cmm/cShaperChain.h). The identity without an evaluator.
    const mat33real_t& RealMatrix() const { return m_realMatrix; }
    const vec3real_t& RealOffset() const { return m_realOffset; }

private:
    void Scale(const uint16_t* in, uint16_t* out) const;

    evaluator_t m_eval = nullptr;
    mat33fixed_t m_matrix;
    vec3fixed_t m_offset;
    mat33real_t m_realMatrix;
    vec3real_t m_realOffset;
};

} // namespace CMM
} // namespace Nuvel
