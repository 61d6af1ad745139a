#pragma once
// Hand-made PNG pieces for the readers' tests: a chunk with its length and
// CRC, and an IHDR chunk.
#include <QByteArray>

#include <zlib.h>

namespace FormatTests {

inline QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    const quint32 n = quint32(data.size());
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    out.append(type, 4).append(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    out.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return out;
}

inline QByteArray ihdr(quint32 w, quint32 h, int depth, int colorType, int interlace = 0)
{
    QByteArray d;
    for (quint32 v : {w, h})
        d.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    d.append(char(depth)).append(char(colorType)).append('\0').append('\0').append(char(interlace));
    return chunk("IHDR", d);
}

} // namespace FormatTests
