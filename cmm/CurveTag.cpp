/*
 * Reads and writes tone curves as profile tags, holding each as a 16-bit table plus, where there
 * is one, the formula behind it. Load turns a gamma or parametric tag into a 4096-entry table
 * through Build, and copies a sampled curve as it stands. Save prefers the short formula while
 * IsParametricIntact holds and otherwise writes the table. m_type links the two: 0 marks a plain
 * table.
 */
#include "cmm/Round.h"
#include "cmm/TagTypes.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"

#include <QDataStream>
#include <QIODevice>

namespace Nuvel {
namespace CMM {

using namespace TagIO;

bool cGammaTable::LoadTable16_16(QDataStream& s, int n)
{
    // A negative n counts as 0. The old table is gone even when the read fails, and m_type must be
    // set before the call because it decides the checksum.
    m_table.assign(size_t(n > 0 ? n : 0), 0);
    ReadWords(s, m_table.data(), m_table.size());
    // The checksum guards a formula's table; a plain table has none.
    m_crc = m_type != 0 ? CalcCrc32() : 0;
    return s.status() == QDataStream::Ok;
}

bool cGammaTable::LoadTable8_16(QDataStream& s, int n)
{
    m_table.assign(size_t(n > 0 ? n : 0), 0);
    ReadBytesAs16(s, m_table.data(), m_table.size());
    // The checksum guards a formula's table; a plain table has none.
    m_crc = m_type != 0 ? CalcCrc32() : 0;
    return s.status() == QDataStream::Ok;
}

bool cGammaTable::Load(sTagIO& io)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = ReadBase(s);
    if (!type)
        return false;
    if (type == icSigParametricCurveType) {
        quint16 fn = 0, reserved = 0;
        s >> fn >> reserved;
        if (s.status() != QDataStream::Ok)
            return false;
        static const int counts[5] = { 1, 3, 4, 5, 7 };
        if (fn > 4) {
            Corrupt(s, "Unknown parametric curve type '%d' found.\n", int(fn));
            return false;
        }
        float p[7] = {};
        for (int i = 0; i < counts[fn]; ++i) {
            qint32 v = 0;
            s >> v;
            // Signed 16.16 fixed point: 0x00018000 is 1.5.
            p[i] = float(v) / 65536.f;
        }
        if (s.status() != QDataStream::Ok)
            return false;
        // Types are held one above the tag's function number, since 0 means no formula; Save
        // subtracts the 1 again.
        Build(4096, fn + 1, p);
        return true;
    }
    if (type == icSigCurveType || type == 0x9478EE00u) {
        quint32 count = 0;
        s >> count;
        if (s.status() != QDataStream::Ok)
            return false;
        if (count >= 65536) {
            Corrupt(s, "Too large curve table: %d items.\n", int(count));
            return false;
        }
        if (count == 1) {
            quint16 g = 0;
            s >> g;
            if (s.status() != QDataStream::Ok)
                return false;
            // A single entry is a gamma in 8.8 fixed point, not a sample: 0x0233 is 563 / 256,
            // about 2.2.
            const float gamma = float(g) / 256.f;
            Build(4096, 1, &gamma);
            return true;
        }
        if (count == 0) {
            // No entries means the identity, held as a two-point ramp.
            SetTable({ 0, 0xFFFF });
            m_crc = CalcCrc32();
            return true;
        }
        // Tested before the table is allocated, so a false count cannot claim more than the tag
        // holds.
        if (uint64_t(count) * 2 > Remaining(io)) {
            Corrupt(s, "Too large curve table: %d items.\n", int(count));
            return false;
        }
        // Must precede LoadTable16_16, which reads m_type; otherwise a formula from an earlier
        // load would stay attached to the new samples.
        m_type = 0;
        for (float& v : m_params)
            v = 0.f;
        return LoadTable16_16(s, int(count));
    }
    Corrupt(s, "Bad tag signature %x found\n", type);
    return false;
}

bool cGammaTable::Save(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    if (IsParametricIntact()) {
        if (m_type == 1) {
            if (!WriteBase(s, icSigCurveType))
                return false;
            // Rounding to 1/256 changes the gamma slightly: 2.2 becomes 563 and loads as 2.1992.
            s << quint32(1) << quint16(RoundToWord(double(m_params[0]) * 256.0));
            return s.status() == QDataStream::Ok;
        }
        // Profiles below version 4 skip this branch, and their formula curves are written as
        // sampled tables.
        if (io.profile->FormatVersion() >= 0x04000000u) {
            if (!WriteBase(s, icSigParametricCurveType))
                return false;
            s << quint16(m_type - 1) << quint16(0);
            for (int i = 0; i < ParamCount(m_type); ++i)
                s << qint32(ToS15Fixed16(m_params[i]));
            return s.status() == QDataStream::Ok;
        }
    }
    if (!WriteBase(s, icSigCurveType))
        return false;
    s << quint32(m_table.size());
    return WriteWords(s, m_table.data(), m_table.size());
}

} // namespace CMM
} // namespace Nuvel
