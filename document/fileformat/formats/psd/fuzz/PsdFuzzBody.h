// What the PSD fuzz target runs on one input: the readers' shared body
// (merged image with and without a preview, information, thumbnails), then
// the layer and mask information with every channel decoded, the layered
// document built from it, and the same bytes read as an action descriptor
// and as text engine data.
#pragma once

#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdEngineData.h"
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

    QBuffer raw(&bytes);
    raw.open(QIODevice::ReadOnly);
    try {
        PsdFileStruct psd(&raw, 1);
        psd.ReadDescriptor(PContainerNode("Descriptor"));
    } catch (const FileFormatError&) {
    }
    raw.seek(0);
    try {
        BaseReadWrite stream(&raw, 0x4D4D);
        EPSParser parser(&stream, unsigned(size));
        parser.GetTree("EngineData", PContainerNode("Root"));
    } catch (const FileFormatError&) {
    }
}

} // namespace PsdFuzz
