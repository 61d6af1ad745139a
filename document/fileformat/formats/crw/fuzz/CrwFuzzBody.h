// What the CRW fuzz targets run on one input: the format's entries
// (whole development with and without preview, image information,
// thumbnail sizes, thumbnails) and, for the heap walker alone, the
// structure's description of the bytes as a heap file.
#pragma once

#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

#include <QBuffer>

namespace CrwFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatCRW>(data, size);
}

// The heap walk: the bytes as a heap file (behind the 26-byte header when
// they do not begin with a byte-order mark), described and their embedded
// image sizes listed.
inline void runCiffOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel::Document::FileFormat;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (!bytes.startsWith("II") && !bytes.startsWith("MM"))
        bytes.prepend(QByteArray("II\x1a\0\0\0HEAPCCDR\x02\0\x01\0\0\0\0\0\0\0\0\0", 26));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        CrwFileStruct crw(&buffer);
        PContainerNode root;
        if (crw.ReadMetaData(root)) {
            crw.GetSizesOfImages(root);
            crw.SetMatrix();
        }
    } catch (const FileFormatError&) {
        // refused cleanly
    }
}

} // namespace CrwFuzz
