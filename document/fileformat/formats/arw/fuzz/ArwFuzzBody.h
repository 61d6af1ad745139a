// What the ARW fuzz targets run on one input: the reader's shared body
// (whole development with and without preview, image information,
// thumbnails), and the private-block walkers one by one.
#pragma once

#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

#include <QBuffer>

namespace ArwFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatArw>(data, size);
    // The metadata entry, which the shared body leaves out.
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    Nuvel::Document::FileFormat::FileFormatArw format;
    using namespace Nuvel::Document;
    shared_ptr<MetaData> metadata(new MetaData);
    format.LoadMetaInfo(&buffer, metadata);
}

// The walkers over a file of the input's bytes after a 13-byte header: the
// walker (byte 0), the block's offset (bytes 1-4, little-endian), its
// length (5-8; the SR2 block's is held to 16 bits) and the SR2 key (9-12).
inline void runBlocks(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel::Document::FileFormat;
    if (size < 17)
        return;
    auto u32 = [data](int at) {
        return unsigned(data[at]) | unsigned(data[at + 1]) << 8 | unsigned(data[at + 2]) << 16 |
               unsigned(data[at + 3]) << 24;
    };
    const unsigned which = data[0] % 5;
    const unsigned offset = u32(1);
    const unsigned extra = u32(5);
    const unsigned key = u32(9);
    QByteArray bytes(reinterpret_cast<const char*>(data + 13), int(size - 13));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        ArwFileStruct arw(&buffer);
        PContainerNode root;
        PContainerNode parent("Parent");
        switch (which) {
        case 0: arw.ReadSR2SubIFD(parent, int(offset), extra & 0xFFFF, key); break;
        case 1: arw.ReadMRWInfo(parent, offset); break;
        case 2: arw.ReadMakerNote(root, offset, extra); break;
        case 3: arw.ReadDNGPrivateData(parent, offset); break;
        default: arw.ReadMinoltaTags(parent, offset); break;
        }
    } catch (const FileFormatError&) {
        // no byte-order mark: not a structure
    }
}

} // namespace ArwFuzz
