#pragma once
// DNG opcode lists (the tags OpcodeList1, 2 and 3): big-endian blocks of
// processing steps applied to the raw samples, to the linearized samples
// and after demosaicing. MapPolynomial (id 8) is applied; every other
// opcode, and any opcode that needs a DNG version above 1.4.0.0, is passed
// over. A cut or malformed block ends the list where it breaks.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct MapPolynomial {
    std::int64_t top = 0, left = 0, bottom = 0, right = 0; // the area, bottom and right exclusive
    unsigned plane = 0, planes = 0;
    unsigned rowPitch = 1, colPitch = 1;
    std::vector<double> coefficients; // c0 first, at most 9

    double map(double x) const
    {
        double y = coefficients[0], p = x;
        for (std::size_t k = 1; k < coefficients.size(); ++k, p *= x)
            y += coefficients[k] * p;
        return y;
    }
};

using OpcodeList = std::vector<MapPolynomial>;

OpcodeList ParseOpcodeList(const QByteArray& block);

// On interleaved 16-bit samples (w x h pixels of `samples` each): s maps to
// trunc(map(s / white) x white), held within 0..65535. Rows and columns
// from the area's top left in steps of the pitches.
void ApplyOpcodes(const OpcodeList& list, unsigned short* data, unsigned w, unsigned h, unsigned samples,
                  unsigned short white);
// On float samples: map(s), held at 1.0 from above.
void ApplyOpcodes(const OpcodeList& list, float* data, unsigned w, unsigned h, unsigned samples);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
