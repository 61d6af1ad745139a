// Reading and writing of the ICC LUT tag types "mft1", "mft2", "mAB " and
// "mBA ". Every channel count, grid size, table length and element offset is
// checked against the limits of cLUT and the bytes of the tag before any
// allocation.

#include "cmm/Round.h"
#include "cmm/TagTypes.h"
#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

namespace Nuvel {
namespace CMM {

using namespace TagIO;

struct sLUTTagCodec {
    static bool Load_8(sTagIO& io, cLUT& lut);
    static bool Load_16(sTagIO& io, cLUT& lut);
    static bool Load_AtoB_V4(sTagIO& io, cLUT& lut, bool atob);
    static bool Save_8(sTagIO& io, const cLUT& lut);
    static bool Save_16(sTagIO& io, const cLUT& lut);
    static bool Save_V4(sTagIO& io, const cLUT& lut, bool atob);
    static bool ReadCurveSet_V4(sTagIO& io, cLUT& lut, uint32_t offset, int count, int which);
    static bool ReadMatrix_V4(sTagIO& io, cLUT& lut, uint32_t offset, eLUT_Flags which);
    static bool ReadCLUT_V4(sTagIO& io, cLUT& lut, uint32_t offset);
    static bool WriteCLUT_V4(sTagIO& io, const cLUT& lut);
    static void CorrectLab8(sTagIO& io, cLUT& lut);
};

namespace {

const char* kBadLUT = "Invalid LUT structure\n";

bool IsLinearRamp(const cGammaTable& c)
{
    const size_t n = c.Size();
    if (n < 2)
        return false;
    for (size_t i = 0; i < n; ++i) {
        int ideal = RoundHalfAway(double(i) * 65535.0 / double(n - 1));
        if (std::abs(int(c.Table()[i]) - ideal) > 3)
            return false;
    }
    return true;
}

bool IsPCSInputSig(icTagSignature sig)
{
    return sig == icSigBToA0Tag || sig == icSigBToA1Tag || sig == icSigBToA2Tag || sig == icSigGamutTag
        || sig == icSigPreview0Tag || sig == icSigPreview1Tag || sig == icSigPreview2Tag;
}

bool IsAToBSig(icTagSignature sig)
{
    return sig == icSigAToB0Tag || sig == icSigAToB1Tag || sig == icSigAToB2Tag || sig == icSigGamutTag
        || sig == icSigPreview0Tag || sig == icSigPreview1Tag || sig == icSigPreview2Tag;
}

// Checks a grid's shape: no grid, or 2 or more points on 1 or 3..8 inputs,
// within the size limit.
bool GridShapeOK(int points, int inputs, int outputs, uint64_t& values)
{
    values = 0;
    if (points == 0)
        return true;
    if (points < 2 || inputs == 2 || inputs > 8)
        return false;
    return cLUT::GridSize(points, inputs, outputs, values);
}


// The 8-bit Lab correction of "mft1" tables (sLUTTagCodec::CorrectLab8):
// the matrix scaled by 257/256 (an identity matrix in the file becomes the
// scaled diagonal), the grid's values cut to their high byte.
enum : uint8_t { Lut8MatrixScaled = 1, Lut8LowBytesCleared = 2 };
constexpr double kLab8Scale = 1.00390625;

// The values of a table in the stream's bytes, `W` bytes each: big-endian
// words, or bytes widened to v * 257.
template <int W>
struct TableIterator {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = uint16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const uint16_t*;
    using reference = uint16_t;
    const uint8_t* p;
    uint16_t operator*() const { return W == 2 ? uint16_t((uint32_t(p[0]) << 8) | p[1]) : uint16_t(p[0] * 257u); }
    TableIterator& operator++()
    {
        p += W;
        return *this;
    }
    TableIterator operator++(int)
    {
        TableIterator t = *this;
        p += W;
        return t;
    }
    TableIterator& operator--()
    {
        p -= W;
        return *this;
    }
    TableIterator& operator+=(difference_type k)
    {
        p += k * W;
        return *this;
    }
    TableIterator operator+(difference_type k) const { return TableIterator { p + k * W }; }
    difference_type operator-(const TableIterator& o) const { return (p - o.p) / W; }
    bool operator==(const TableIterator& o) const { return p == o.p; }
    bool operator!=(const TableIterator& o) const { return p != o.p; }
};

// Reads a grid of `values` entries of `width` bytes (1 or 2) into `table`.
// Where the stream's bytes are in memory the table is made from them
// directly (no fill of zeros first: the grid is most of a profile's bytes).
bool ReadGridTable(QDataStream& s, std::vector<uint16_t>& table, uint64_t values, int width)
{
    const size_t n = size_t(values);
    if (const uint8_t* p = BufferView(s, n * size_t(width))) {
        if (width == 2)
            table.assign(TableIterator<2> { p }, TableIterator<2> { p + 2 * n });
        else
            table.assign(TableIterator<1> { p }, TableIterator<1> { p + n });
        return true;
    }
    table.assign(n, 0);
    return width == 2 ? ReadWords(s, table.data(), n) : ReadBytesAs16(s, table.data(), n);
}

void WriteMatrixFixed(QDataStream& s, const mat33fixed_t& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s << qint32(m.m[i][j].v);
}

} // namespace

// ---- mft2 ---------------------------------------------------------------------------

bool sLUTTagCodec::Load_16(sTagIO& io, cLUT& lut)
{
    QDataStream& s = *io.stream;
    quint8 in = 0, out = 0, pts = 0, pad = 0;
    s >> in >> out >> pts >> pad;
    qint32 m[9];
    for (qint32& v : m)
        s >> v;
    quint16 inEntries = 0, outEntries = 0;
    s >> inEntries >> outEntries;
    if (s.status() != QDataStream::Ok)
        return false;
    uint64_t gridValues = 0;
    if (in < 1 || in > 16 || out < 1 || out > 16 || !GridShapeOK(pts, in, out, gridValues) || inEntries == 1
        || inEntries > 4096 || outEntries == 1 || outEntries > 4096) {
        Corrupt(s, "%s", kBadLUT);
        return false;
    }
    uint64_t need = 2 * (uint64_t(in) * inEntries + gridValues + uint64_t(out) * outEntries);
    if (need > Remaining(io)) {
        Corrupt(s, "%s", kBadLUT);
        return false;
    }
    // The channel counts first (no grid yet), the grid once read.
    lut.Set3DGrid(0, in, out);
    cGammaTable curves[16];
    if (inEntries) {
        bool linear = true;
        for (int i = 0; i < in; ++i) {
            curves[i].LoadTable16_16(s, inEntries);
            linear = linear && IsLinearRamp(curves[i]);
        }
        if (!linear)
            lut.SetLinearTable(1, curves);
    }
    ReadGridTable(s, lut.m_gridTable, gridValues, 2);
    lut.Set3DGrid(pts, in, out);
    if (outEntries) {
        bool linear = true;
        for (int i = 0; i < out; ++i) {
            curves[i].LoadTable16_16(s, outEntries);
            linear = linear && IsLinearRamp(curves[i]);
        }
        if (!linear)
            lut.SetLinearTable(2, curves);
    }
    if (in == 3) {
        mat33fixed_t mf, id;
        for (int i = 0; i < 9; ++i)
            mf.m[i / 3][i % 3].v = m[i];
        if (!mf.IsEqual(id, 0.0001f))
            lut.SetMatrix(HasMatrix, mf, vec3fixed_t());
    }
    lut.CalcEvaluators();
    return s.status() == QDataStream::Ok;
}

// ---- mft1 ---------------------------------------------------------------------------

void sLUTTagCodec::CorrectLab8(sTagIO& io, cLUT& lut)
{
    auto correctMatrix = [&lut]() {
        if (lut.m_flags & HasMatrix) {
            for (auto& row : lut.m_matrix.m)
                for (auto& v : row)
                    v.v = RoundHalfAway(double(v.v) * kLab8Scale);
        } else {
            lut.m_matrix.SetIdentity();
            for (int i = 0; i < 3; ++i)
                lut.m_matrix.m[i][i].v = RoundHalfAway(65536.0 * kLab8Scale);
            lut.m_flags |= HasMatrix;
        }
        lut.m_lut8Correction |= Lut8MatrixScaled;
    };
    auto clearLowBytes = [&lut]() {
        for (uint16_t& v : lut.m_gridTable)
            v &= 0xFF00;
        lut.m_lut8Correction |= Lut8LowBytesCleared;
    };
    if (io.profile->ColorSpace() == icSigLabData) {
        correctMatrix();
        clearLowBytes();
    } else if (IsPCSInputSig(io.sig)) {
        correctMatrix();
    } else {
        clearLowBytes();
    }
    // The table is read in the ICC's 8-bit Lab encoding (a* and b* 0 at
    // byte 128, 0x8080 after the scaling), as Little CMS reads it: no Lab
    // offset mode. Choosing the offset by which mode brings the Lab white
    // closer to the device's white cannot tell the two readings apart: the
    // white lies a sixteenth of a node past the grid's middle node in this
    // reading and on it in the other, so the other always looks closer
    // (a Little CMS "mft1" of the press profile's own colours got the
    // offset, and came out half a unit of a* and b* off, up to 12 levels).
    lut.m_labOffsetMode = false;
    lut.CalcEvaluators();
}

bool sLUTTagCodec::Load_8(sTagIO& io, cLUT& lut)
{
    QDataStream& s = *io.stream;
    quint8 in = 0, out = 0, pts = 0, pad = 0;
    s >> in >> out >> pts >> pad;
    qint32 m[9];
    for (qint32& v : m)
        s >> v;
    if (s.status() != QDataStream::Ok)
        return false;
    if (pts > 100)
        pts = 100;
    if (in > 16)
        in = 16;
    if (out > 16)
        out = 16;
    uint64_t gridValues = 0;
    if (in < 1 || out < 1 || !GridShapeOK(pts, in, out, gridValues)) {
        Corrupt(s, "%s", kBadLUT);
        return false;
    }
    uint64_t need = 256 * uint64_t(in) + gridValues + 256 * uint64_t(out);
    if (need > Remaining(io)) {
        Corrupt(s, "%s", kBadLUT);
        return false;
    }
    // The channel counts first (no grid yet), the grid once read.
    lut.Set3DGrid(0, in, out);
    cGammaTable curves[16];
    bool linear = true;
    for (int i = 0; i < in; ++i) {
        curves[i].LoadTable8_16(s, 256);
        linear = linear && IsLinearRamp(curves[i]);
    }
    if (!linear)
        lut.SetLinearTable(1, curves);
    ReadGridTable(s, lut.m_gridTable, gridValues, 1);
    lut.Set3DGrid(pts, in, out);
    linear = true;
    for (int i = 0; i < out; ++i) {
        curves[i].LoadTable8_16(s, 256);
        linear = linear && IsLinearRamp(curves[i]);
    }
    if (!linear)
        lut.SetLinearTable(2, curves);
    if (in == 3) {
        mat33fixed_t mf, id;
        for (int i = 0; i < 9; ++i)
            mf.m[i / 3][i % 3].v = m[i];
        if (!mf.IsEqual(id, 0.0001f))
            lut.SetMatrix(HasMatrix, mf, vec3fixed_t());
    }
    if (s.status() != QDataStream::Ok)
        return false;
    if (io.profile->PCS() == icSigLabData)
        CorrectLab8(io, lut);
    lut.CalcEvaluators();
    return s.status() == QDataStream::Ok;
}

// ---- mAB / mBA ------------------------------------------------------------------------

bool sLUTTagCodec::ReadCurveSet_V4(sTagIO& io, cLUT& lut, uint32_t offset, int count, int which)
{
    QDataStream& s = *io.stream;
    uint64_t pos = uint64_t(io.offset) + offset;
    if (pos >= io.limit || !s.device()->seek(qint64(pos))) {
        Corrupt(s, "%s", kBadLUT);
        return false;
    }
    cGammaTable curves[16];
    size_t longest = 0;
    for (int i = 0; i < count; ++i) {
        if (!curves[i].Load(io))
            return false;
        // A curve whose fields run past the tag read what follows it.
        if (uint64_t(s.device()->pos()) > io.limit) {
            Corrupt(s, "%s", kBadLUT);
            return false;
        }
        longest = std::max(longest, curves[i].Size());
        qint64 p = s.device()->pos();
        qint64 aligned = (p + 3) & ~qint64(3);
        if (aligned != p && uint64_t(aligned) <= io.limit)
            s.device()->seek(aligned);
    }
    for (int i = 0; i < count; ++i)
        if (curves[i].Size() != longest) {
            // Resampling keeps a parametric curve's description when the
            // table already has the length.
            curves[i].Resample(longest);
        }
    lut.SetLinearTable(which, curves);
    return true;
}

bool sLUTTagCodec::ReadMatrix_V4(sTagIO& io, cLUT& lut, uint32_t offset, eLUT_Flags which)
{
    QDataStream& s = *io.stream;
    uint64_t pos = uint64_t(io.offset) + offset;
    if (pos + 48 > io.limit || !s.device()->seek(qint64(pos))) {
        Corrupt(s, "%s", kBadLUT);
        return false;
    }
    mat33fixed_t m;
    vec3fixed_t o;
    for (int i = 0; i < 9; ++i) {
        qint32 v = 0;
        s >> v;
        m.m[i / 3][i % 3].v = v;
    }
    for (int i = 0; i < 3; ++i) {
        qint32 v = 0;
        s >> v;
        o.v[i].v = v;
    }
    if (s.status() != QDataStream::Ok)
        return false;
    lut.SetMatrix(which, m, o);
    return true;
}

bool sLUTTagCodec::ReadCLUT_V4(sTagIO& io, cLUT& lut, uint32_t offset)
{
    QDataStream& s = *io.stream;
    uint64_t pos = uint64_t(io.offset) + offset;
    if (pos >= io.limit || !s.device()->seek(qint64(pos))) {
        Corrupt(s, "Invalid CLUT structure\n");
        return false;
    }
    char head[20];
    if (Remaining(io) < 20 || s.readRawData(head, 20) != 20) {
        Corrupt(s, "Invalid CLUT structure\n");
        return false;
    }
    const int in = lut.m_inputs, out = lut.m_outputs;
    const int pts = uint8_t(head[0]);
    // Every dimension must have the same number of points: the grid holds
    // one count.
    for (int i = 1; i < in; ++i)
        if (uint8_t(head[i]) != pts) {
            Corrupt(s, "Invalid CLUT structure\n");
            return false;
        }
    const int precision = uint8_t(head[16]);
    if (precision != 1 && precision != 2) {
        Corrupt(s, "Unknow CLUT precission of '%d'\n", precision);
        return false;
    }
    uint64_t values = 0;
    if (pts == 0 || !GridShapeOK(pts, in, out, values) || values * uint64_t(precision) > Remaining(io)) {
        Corrupt(s, "Invalid CLUT structure\n");
        return false;
    }
    ReadGridTable(s, lut.m_gridTable, values, precision);
    lut.Set3DGrid(pts, in, out);
    lut.m_gridPrecision = unsigned(precision);
    lut.CalcEvaluators();
    return s.status() == QDataStream::Ok;
}

bool sLUTTagCodec::Load_AtoB_V4(sTagIO& io, cLUT& lut, bool atob)
{
    QDataStream& s = *io.stream;
    quint8 in = 0, out = 0;
    quint16 pad = 0;
    quint32 offB = 0, offMat = 0, offM = 0, offCLUT = 0, offA = 0;
    s >> in >> out >> pad >> offB >> offMat >> offM >> offCLUT >> offA;
    if (s.status() != QDataStream::Ok)
        return false;
    const uint64_t tagSize = io.limit - io.offset;
    const int matrixSide = atob ? out : in;
    // The header itself within the tag, every offset inside it.
    if (uint64_t(s.device()->pos()) > io.limit || in < 1 || in > 16 || out < 1 || out > 16 || offB >= tagSize
        || offMat >= tagSize || offM >= tagSize || offCLUT >= tagSize || offA >= tagSize
        || (offMat && matrixSide != 3)) {
        Corrupt(s, "%s", kBadLUT);
        return false;
    }
    lut.Set3DGrid(0, in, out);
    if (atob) {
        if (offB && !ReadCurveSet_V4(io, lut, offB, out, 2))
            return false;
        if (offMat && !ReadMatrix_V4(io, lut, offMat, HasPostMatrix))
            return false;
        if (offM && !ReadCurveSet_V4(io, lut, offM, out, 4))
            return false;
        if (offCLUT && !ReadCLUT_V4(io, lut, offCLUT))
            return false;
        if (offA && !ReadCurveSet_V4(io, lut, offA, in, 1))
            return false;
    } else {
        if (offB && !ReadCurveSet_V4(io, lut, offB, in, 1))
            return false;
        if (offMat && !ReadMatrix_V4(io, lut, offMat, HasMidMatrix))
            return false;
        if (offM && !ReadCurveSet_V4(io, lut, offM, in, 3))
            return false;
        if (offCLUT && !ReadCLUT_V4(io, lut, offCLUT))
            return false;
        if (offA && !ReadCurveSet_V4(io, lut, offA, out, 2))
            return false;
    }
    // Without a grid the channel counts must agree to pass values through.
    // These types hold Lab in the version 4 encoding, the engine's 16-bit
    // Lab is version 2: each side of the table that is Lab is converted.
    // Which colour space a side holds follows from the tag: "A2Bn" goes from
    // the profile's colour space (a device link's input) to its PCS field (a
    // device link's output); "B2An" from the PCS to the colour space;
    // "pre0".."pre2" from PCS to PCS; "gamt" from the PCS to a gamut value.
    if (io.profile->FormatVersion() >= 0x04000000u) {
        const bool fromPCS = IsPCSInputSig(io.sig);
        if (fromPCS || IsAToBSig(io.sig)) {
            const icColorSpaceSignature inSpace = fromPCS ? io.profile->PCS() : io.profile->ColorSpace();
            icColorSpaceSignature outSpace = io.profile->PCS();
            if (io.sig == icSigGamutTag)
                outSpace = icColorSpaceSignature(0);
            else if (io.sig == icSigBToA0Tag || io.sig == icSigBToA1Tag || io.sig == icSigBToA2Tag)
                outSpace = io.profile->ColorSpace();
            if (inSpace == icSigLabData)
                lut.m_flags |= InputV2ToV4;
            if (outSpace == icSigLabData)
                lut.m_flags |= OutputV4ToV2;
        }
    }
    lut.CalcEvaluators();
    return s.status() == QDataStream::Ok;
}

// ---- writers ----------------------------------------------------------------------------

bool sLUTTagCodec::Save_16(sTagIO& io, const cLUT& lut)
{
    QDataStream& s = *io.stream;
    const int in = lut.m_inputs, out = lut.m_outputs;
    const bool hasGrid = lut.m_flags & HasGrid;
    s << quint8(in) << quint8(out) << quint8(hasGrid ? lut.m_grid.Points() : 0) << quint8(0);
    mat33fixed_t id;
    WriteMatrixFixed(s, (lut.m_flags & HasMatrix) ? lut.m_matrix : id);
    const bool inC = lut.m_flags & HasInputCurves, outC = lut.m_flags & HasOutputCurves;
    s << quint16(inC ? lut.m_inIpol.Count() : 2) << quint16(outC ? lut.m_outIpol.Count() : 2);
    static const uint16_t identity[2] = { 0, 0xFFFF };
    for (int i = 0; i < in; ++i) {
        if (inC)
            WriteWords(s, lut.m_inCurves[i].Table().data(), lut.m_inCurves[i].Table().size());
        else
            WriteWords(s, identity, 2);
    }
    if (hasGrid)
        WriteWords(s, lut.m_gridTable.data(), lut.m_gridTable.size());
    for (int i = 0; i < out; ++i) {
        if (outC)
            WriteWords(s, lut.m_outCurves[i].Table().data(), lut.m_outCurves[i].Table().size());
        else
            WriteWords(s, identity, 2);
    }
    return s.status() == QDataStream::Ok;
}

bool sLUTTagCodec::Save_8(sTagIO& io, const cLUT& lut)
{
    QDataStream& s = *io.stream;
    const bool inC = lut.m_flags & HasInputCurves, outC = lut.m_flags & HasOutputCurves;
    if (inC && lut.m_inIpol.Count() != 256) {
        qCritical("LUT8 needs 256 entries on prelinearization\n");
        return false;
    }
    if (outC && lut.m_outIpol.Count() != 256) {
        qCritical("LUT8 needs 256 entries on postlinearization\n");
        return false;
    }
    const int in = lut.m_inputs, out = lut.m_outputs;
    const bool hasGrid = lut.m_flags & HasGrid;
    s << quint8(in) << quint8(out) << quint8(hasGrid ? lut.m_grid.Points() : 0) << quint8(0);
    // A table corrected on loading is written as it was read: the matrix
    // scaled back (exact: the scaling moved each value by less than half a
    // step of the inverse), the grid's high bytes. Loading it again gives
    // the same table, so opening and saving never drifts.
    mat33fixed_t m;
    if (lut.m_flags & HasMatrix)
        m = lut.m_matrix;
    if (lut.m_lut8Correction & Lut8MatrixScaled)
        for (auto& row : m.m)
            for (auto& v : row)
                v.v = RoundHalfAway(double(v.v) / kLab8Scale);
    WriteMatrixFixed(s, m);
    uint8_t ramp[256];
    for (int k = 0; k < 256; ++k)
        ramp[k] = uint8_t(k);
    for (int i = 0; i < in; ++i) {
        if (inC)
            Write16AsBytes(s, lut.m_inCurves[i].Table().data(), 256);
        else
            s.writeRawData(reinterpret_cast<const char*>(ramp), 256);
    }
    if (hasGrid) {
        if (lut.m_lut8Correction & Lut8LowBytesCleared) {
            std::vector<uint8_t> high(lut.m_gridTable.size());
            for (size_t i = 0; i < high.size(); ++i)
                high[i] = uint8_t(std::min<uint32_t>(255, (uint32_t(lut.m_gridTable[i]) + 128) >> 8));
            s.writeRawData(reinterpret_cast<const char*>(high.data()), int(high.size()));
        } else {
            Write16AsBytes(s, lut.m_gridTable.data(), lut.m_gridTable.size());
        }
    }
    for (int i = 0; i < out; ++i) {
        if (outC)
            Write16AsBytes(s, lut.m_outCurves[i].Table().data(), 256);
        else
            s.writeRawData(reinterpret_cast<const char*>(ramp), 256);
    }
    return s.status() == QDataStream::Ok;
}

bool sLUTTagCodec::WriteCLUT_V4(sTagIO& io, const cLUT& lut)
{
    QDataStream& s = *io.stream;
    for (int i = 0; i < 16; ++i)
        s << quint8(i < lut.m_inputs ? lut.m_grid.Points() : 0);
    const unsigned precision = lut.m_gridPrecision == 1 ? 1 : 2;
    s << quint8(precision) << quint8(0) << quint8(0) << quint8(0);
    if (precision == 2)
        return WriteWords(s, lut.m_gridTable.data(), lut.m_gridTable.size());
    return Write16AsBytes(s, lut.m_gridTable.data(), lut.m_gridTable.size());
}

bool sLUTTagCodec::Save_V4(sTagIO& io, const cLUT& lut, bool atob)
{
    QDataStream& s = *io.stream;
    QIODevice* d = s.device();
    s << quint8(lut.m_inputs) << quint8(lut.m_outputs) << quint16(0);
    const qint64 placeholder = d->pos();
    for (int i = 0; i < 5; ++i)
        s << quint32(0);
    uint32_t offs[5] = {};
    auto here = [&]() { return uint32_t(d->pos() - io.offset); };
    auto curves = [&](const cGammaTable* set, int count) {
        for (int i = 0; i < count; ++i) {
            if (!set[i].Save(io) || !WriteAlignment(s))
                return false;
        }
        return true;
    };
    auto matrix = [&](const mat33fixed_t& m, const vec3fixed_t& o) {
        WriteMatrixFixed(s, m);
        for (int i = 0; i < 3; ++i)
            s << qint32(o.v[i].v);
        return s.status() == QDataStream::Ok;
    };
    const uint32_t f = uint32_t(lut.m_flags);
    if (atob) {
        if (f & HasOutputCurves) {
            offs[0] = here();
            if (!curves(lut.m_outCurves, lut.m_outputs))
                return false;
        }
        if (f & HasPostMatrix) {
            offs[1] = here();
            if (!matrix(lut.m_postMatrix, lut.m_postOffset))
                return false;
        }
        if (f & HasPostCurves) {
            offs[2] = here();
            if (!curves(lut.m_postCurves, lut.m_outputs))
                return false;
        }
    } else {
        if (f & HasInputCurves) {
            offs[0] = here();
            if (!curves(lut.m_inCurves, lut.m_inputs))
                return false;
        }
        if (f & HasMidMatrix) {
            offs[1] = here();
            if (!matrix(lut.m_midMatrix, lut.m_midOffset))
                return false;
        }
        if (f & HasMidCurves) {
            offs[2] = here();
            if (!curves(lut.m_midCurves, lut.m_inputs))
                return false;
        }
    }
    if (f & HasGrid) {
        offs[3] = here();
        if (!WriteCLUT_V4(io, lut) || !WriteAlignment(s))
            return false;
    }
    if (atob ? (f & HasInputCurves) : (f & HasOutputCurves)) {
        offs[4] = here();
        if (!curves(atob ? lut.m_inCurves : lut.m_outCurves, atob ? lut.m_inputs : lut.m_outputs))
            return false;
    }
    const qint64 end = d->pos();
    if (!d->seek(placeholder))
        return false;
    for (uint32_t o : offs)
        s << quint32(o);
    if (!d->seek(end))
        return false;
    return s.status() == QDataStream::Ok;
}

// ---- cLUT entry points --------------------------------------------------------------------

bool cLUT::Load(sTagIO& io)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = ReadBase(s);
    if (!type)
        return false;
    m_tagType = type;
    bool ok;
    switch (type) {
    case icSigLutAtoBType: ok = sLUTTagCodec::Load_AtoB_V4(io, *this, true); break;
    case icSigLutBtoAType: ok = sLUTTagCodec::Load_AtoB_V4(io, *this, false); break;
    case icSigLut8Type: ok = sLUTTagCodec::Load_8(io, *this); break;
    case icSigLut16Type: ok = sLUTTagCodec::Load_16(io, *this); break;
    default:
        Corrupt(s, "Bad tag signature %x found\n", type);
        return false;
    }
    if (ok)
        CalcEvaluators();
    return ok;
}

bool cLUT::Save(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    if (!WriteBase(s, m_tagType))
        return false;
    switch (m_tagType) {
    case icSigLutAtoBType: return sLUTTagCodec::Save_V4(io, *this, true);
    case icSigLutBtoAType: return sLUTTagCodec::Save_V4(io, *this, false);
    case icSigLut8Type: return sLUTTagCodec::Save_8(io, *this);
    case icSigLut16Type: return sLUTTagCodec::Save_16(io, *this);
    default:
        qCritical("Bad tag signature %x found\n", m_tagType);
        return false;
    }
}

} // namespace CMM
} // namespace Nuvel
