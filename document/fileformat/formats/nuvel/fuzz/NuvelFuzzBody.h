#pragma once
// What the block reader fuzz target runs on one input: the file is opened
// as a layered document (signature, document body with its directory and
// tile dump) and every block this reader knows is read: pixel planes,
// channels, selections, metadata, colour-bearing values, fonts and text
// blocks, layer trees, artistic and text layers and layer effects, also inside snapshot blocks. Only FileFormatError may come out of
// the readers; anything else is a finding. The replay test runs the
// committed corpus through the same code.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"

#include "colorstorage/ColorExchange.h"
#include "datastorage/PixelPlane.h"
#include "document/DocumentData.h"
#include "document/LayerEffect.h"
#include "document/MetaData.h"
#include "document/Selection.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace NuvelFuzz {

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

inline void readBlocks(BlockFileStruct& container, TilesDump& dump, int depth)
{
    const BlockFileStruct::Table table = container.ReadTable();
    container.Seek(0);
    // Document bodies and snapshots start with a header: the body's u16;
    // a snapshot's header is not read here, so its children are found
    // from the end of the directory backwards.
    unsigned long long base = 0;
    if (depth == 0) {
        container.ReadWord();
        base = container.Position();
    } else {
        unsigned long long total = 0;
        for (const auto& e : table)
            total += e.length;
        base = total <= container.DataEnd() ? container.DataEnd() - total : 0;
    }
    for (const auto& e : table) {
        if (e.length == 0)
            continue;
        try {
            std::unique_ptr<BlockFileStruct> child = container.OpenChild(e, base);
            switch (e.tag) {
            case TAG_COMPOSITE:
            case TAG_RASTER_PLANE:
            case TAG_ARTISTIC_PLANE: {
                DataStorage::PixelPlane plane;
                child->ReadPixelPlane(dump, plane, nullptr);
                break;
            }
            case TAG_CHANNEL:
            case TAG_MASK:
            case TAG_ARTISTIC_CHANNEL1:
            case TAG_ARTISTIC_CHANNEL2:
            case TAG_ARTISTIC_CHANNEL3: {
                DataStorage::DataChannel channel;
                child->ReadDataChannel(dump, channel, nullptr);
                break;
            }
            case TAG_CHANNEL_OLD:
            case TAG_MASK_OLD:
            case TAG_ARTISTIC_CHANNEL1_OLD:
            case TAG_ARTISTIC_CHANNEL2_OLD:
            case TAG_ARTISTIC_CHANNEL3_OLD: {
                DataStorage::DataChannel channel;
                child->ReadDataChannelOld(dump, channel, nullptr);
                break;
            }
            case TAG_SELECTION: {
                Selection selection;
                child->ReadSelection(dump, selection);
                break;
            }
            case TAG_META_INFO:
            case TAG_SNAPSHOT_METADATA: {
                shared_ptr<MetaData> metadata(new MetaData());
                child->ReadMetaData(dump, metadata);
                break;
            }
            case TAG_FONT: child->ReadFont(); break;
            case TAG_TEXT: child->ReadTextBlock(); break;
            case TAG_EFFECT_COLOR_OVERLAY: {
                DataStorage::ColorExchange colour;
                child->ReadColor(colour);
                break;
            }
            case TAG_LAYER_GROUP: {
                shared_ptr<DocumentData> document(new DocumentData());
                document->SetSize(ISize(256, 256));
                ActiveLayers active;
                child->ReadLayerGroup(dump, *document, active, 0, nullptr);
                break;
            }
            case TAG_ARTISTIC_LAYER:
            case TAG_TEXT_LAYER: {
                shared_ptr<DocumentData> document(new DocumentData());
                document->SetSize(ISize(256, 256));
                ActiveLayers active;
                if (e.tag == TAG_ARTISTIC_LAYER)
                    child->ReadArtisticLayer(dump, *document, active, 0, nullptr);
                else
                    child->ReadTextLayer(dump, *document, active, 0, nullptr);
                break;
            }
            case TAG_LAYER_EFFECTS: {
                std::vector<shared_ptr<LayerEffect>> effects;
                child->ReadLayerEffects(effects);
                break;
            }
            case TAG_SNAPSHOT:
                if (depth < 2)
                    readBlocks(*child, dump, depth + 1);
                break;
            default: break;
            }
        } catch (const FileFormatError&) {
            // A damaged block; the others are still tried.
        }
    }
}

// Reads the document in `bytes`; false when it was refused somewhere.
inline bool runOnce(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    NuvelFileStruct file(&buffer);
    if (!file.ReadSignature())
        return false;
    try {
        BlockFileStruct body(&file, 8, bytes.size() > 8 ? bytes.size() - 8 : 0);
        const BlockFileStruct::Table table = body.ReadTable();
        body.Seek(0);
        body.ReadWord();
        const unsigned long long base = body.Position();
        std::unique_ptr<TilesDump> dump(new TilesDump());
        for (unsigned tag : { unsigned(TAG_TILES), unsigned(TAG_TILES_OLD) }) {
            bool found = false;
            for (const auto& e : table)
                if (e.tag == tag && e.length != 0) {
                    dump.reset(new TilesDump(body.OpenChild(e, base).release(), tag == TAG_TILES));
                    found = true;
                    break;
                }
            if (found)
                break;
        }
        readBlocks(body, *dump, 0);
    } catch (const FileFormatError&) {
        return false;
    }
    return true;
}

// The whole-file loads of the format object over the bytes: the layered
// load, the flat load, the metadata alone, the image information and both
// thumbnail paths. The
// format object turns every error into a false result; true when the
// layered load succeeded.
inline bool runWholeFile(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatNuvel format;
    bool loaded = false;
    {
        QBuffer buffer(&bytes);
        snapshots_t snapshots;
        loaded = format.LoadData(&buffer, snapshots, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        DataStorage::PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        QImage thumbnail;
        format.LoadPlane(&buffer, plane, profile, metadata, &thumbnail, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        format.LoadMetaInfo(&buffer, metadata);
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        format.GetImageInfo(&buffer, info);
        format.GetThumbnailSizes(&buffer);
        QImage small, large;
        format.LoadThumbnail(&buffer, small, 128, nullptr);
        format.LoadThumbnail(&buffer, large, 300, nullptr);
    }
    return loaded;
}

} // namespace NuvelFuzz
