// What the PEF fuzz targets run on one input: the readers' shared body over
// the input as a whole file, and the maker-note walker over the input as
// the maker note (and the sensor data) of a fixed small PEF file.
#pragma once

#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

#include <QBuffer>
#include <QByteArray>

namespace PefFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatPef>(data, size);
}

// A big-endian PEF file of 96 x 16 sites (Huffman compression) whose EXIF
// maker note and sensor strip are both the given bytes.
inline QByteArray WrapMakerNote(const std::uint8_t* data, std::size_t size)
{
    QByteArray f;
    auto u16 = [&](unsigned v) {
        f.append(char(v >> 8));
        f.append(char(v));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    };
    auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value, bool shortValue) {
        u16(tag);
        u16(type);
        u32(count);
        if (shortValue) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    const std::uint32_t ifd0 = 8, entries0 = 8;
    const std::uint32_t model = ifd0 + 2 + entries0 * 12 + 4;  // "PENTAX K10D\0"
    const std::uint32_t exif = model + 12;
    const std::uint32_t entriesExif = 2;
    const std::uint32_t cfa = exif + 2 + entriesExif * 12 + 4; // 2 x 2, then the codes
    const std::uint32_t note = cfa + 8;
    f.append("MM", 2);
    u16(42);
    u32(ifd0);
    u16(entries0);
    entry(256, 4, 1, 96, false);
    entry(257, 4, 1, 16, false);
    entry(258, 3, 1, 12, true);
    entry(259, 3, 1, 65535, true);
    entry(272, 2, 12, model, false);
    entry(273, 4, 1, note, false);
    entry(279, 4, 1, std::uint32_t(size), false);
    entry(34665, 4, 1, exif, false);
    u32(0);
    f.append("PENTAX K10D", 12);
    u16(entriesExif);
    entry(37500, 7, std::uint32_t(size), note, false);
    entry(41730, 7, 8, cfa, false);
    u32(0);
    u32(0x00020002);
    f.append("\x00\x01\x01\x02", 4);
    f.append(reinterpret_cast<const char*>(data), int(size));
    return f;
}

inline void runMakerNote(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel::Document::FileFormat;
    const QByteArray file = WrapMakerNote(data, size);
    FormatFuzz::runOnce<FileFormatPef>(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                       std::size_t(file.size()));
}

} // namespace PefFuzz
