#pragma once
// One run of the tag engine over arbitrary bytes: what the fuzz target and
// the regression test both do. Reading must end without a crash, a hang or
// an allocation beyond the reader limits; writing back what was read must
// work too.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace TagEngineFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel::Document;
    using namespace Nuvel::Document::FileFormat;

    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct engine(&buffer);
    PContainerNode root;
    try {
        engine.ReadMetaData(root);
    } catch (const FileFormatError&) {
        // the walks' budget spent: the structure is refused, as a reader refuses it
        return;
    }
    engine.GetImageDataList(root);

    auto metadata = shared_ptr<MetaData>(new MetaData);
    NodeContainerToMetaData(metadata, root);

    QBuffer out;
    out.open(QIODevice::ReadWrite);
    TagsFileStruct writer(&out, engine.byteOrder);
    std::vector<unsigned int> offsets;
    try {
        writer.SaveTiffIfd(root.FindContainer("/TMP/IFD0"), writer, offsets, 0);
        writer.SaveTiffIfd(metadata->GetSection("/EXIF"), writer, offsets, 0);
        writer.WriteIPTC(metadata);
    } catch (const FileFormatError&) {
    }
    try {
        PContainerNode iptc;
        TagsFileStruct::ParseIPTC(iptc, bytes);
    } catch (const FileFormatError&) {
    }
}

} // namespace TagEngineFuzz
