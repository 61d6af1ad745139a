// What the ORF fuzz targets run on one input: the readers' shared body
// (development with and without preview, image information, thumbnails),
// then the development that keeps the linear image, the raw-data load and
// the metadata load (the maker note and its sub-directories); and the same
// over the input as the maker note of a fixed small ORF file.
#pragma once

#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

#include <QByteArray>

namespace OrfFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel;
    using namespace Nuvel::Document;
    using namespace Nuvel::Document::FileFormat;
    FormatFuzz::runOnce<FileFormatOrf>(data, size);
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatOrf format;
    format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        format.LoadRawData(&buffer, plane, profile, metadata, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        format.LoadMetaInfo(&buffer, metadata);
    }
}

// A little-endian "IIRO" file of 16 x 12 sites (12-bit words, E-510) whose
// EXIF maker note is the given bytes, from its header on ("OLYMPUS" with
// offsets from the note, or "OLYMP" with offsets from the file; the note
// starts at byte 512).
inline QByteArray WrapMakerNote(const std::uint8_t* data, std::size_t size)
{
    QByteArray f;
    auto u16 = [&](unsigned v) {
        f.append(char(v & 0xFF));
        f.append(char(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    const std::uint32_t ifd0 = 8, entries0 = 10;
    const std::uint32_t make = ifd0 + 2 + entries0 * 12 + 4; // "OLYMPUS IMAGING CORP.\0" (22)
    const std::uint32_t model = make + 22;                   // "E-510\0\0\0"
    const std::uint32_t exif = model + 8;
    const std::uint32_t entriesExif = 1;
    const std::uint32_t sensor = exif + 2 + entriesExif * 12 + 4;
    const std::uint32_t sensorBytes = 16 * 12 * 3 / 2;
    const std::uint32_t note = 512;
    f.append("IIRO", 4);
    u32(ifd0);
    u16(entries0);
    entry(256, 4, 1, 16);
    entry(257, 4, 1, 12);
    entry(258, 3, 1, 12);
    entry(259, 3, 1, 1);
    entry(271, 2, 22, make);
    entry(272, 2, 8, model);
    entry(273, 4, 1, sensor);
    entry(278, 4, 1, 12);
    entry(279, 4, 1, sensorBytes);
    entry(34665, 4, 1, exif);
    u32(0);
    f.append("OLYMPUS IMAGING CORP.", 22);
    f.append("E-510\0\0", 8);
    u16(entriesExif);
    entry(37500, 7, std::uint32_t(size), note);
    u32(0);
    for (std::uint32_t i = 0; i < sensorBytes; ++i)
        f.append(char((i * 37) & 0xFF));
    f.append(QByteArray(int(note) - f.size(), '\0'));
    f.append(reinterpret_cast<const char*>(data), int(size));
    return f;
}

inline void runMakerNote(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = WrapMakerNote(data, size);
    runOnce(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()));
}

} // namespace OrfFuzz
