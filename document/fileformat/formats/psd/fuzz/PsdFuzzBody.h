// What the PSD fuzz target runs on one input: the readers' shared body
// (merged image with and without a preview, information, thumbnails), then
// the layer and mask information with every channel decoded, and the
// layered document built from it.
#pragma once

#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

#include <QBuffer>

namespace PsdFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel::Document::FileFormat;
    FormatFuzz::runOnce<FileFormatPSD>(data, size);
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        PsdFileStruct psd(&buffer, 1);
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.colorModeDataEnd, Nuvel::Document::FileFormat::PContainerNode());
        psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
    } catch (const FileFormatError&) {
    }
    QBuffer again(&bytes);
    FileFormatPSD format;
    Nuvel::Document::snapshots_t snapshots;
    format.LoadData(&again, snapshots, nullptr);
}

} // namespace PsdFuzz
