// PsdFileStruct: the layer and mask information section written from the
// layer records: records, channel image data, the global layer mask
// information and, for 16 and 32-bit documents, the "Lr16"/"Lr32" block.
// Lengths are written as placeholders and patched once known.

#include "document/fileformat/formats/psd/PsdFileStruct.h"

#include "document/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Throws when the seek fails, because a length patched at the wrong position would overwrite other
// data.
void seekTo(PsdFileStruct& psd, unsigned long long position)
{
    if (!psd.Seek(position))
        throw FileFormatError::seekError();
}

} // namespace

std::uint8_t PsdFileStruct::OpacityByte(float opacity)
{
    // To the nearest of the 256 steps, halves up (0.5 is 128, 0.98 is 250),
    // so that the step read back is the nearest to the layer's opacity; a
    // value outside 0..1 (or no number) is held to the range.
    if (!(opacity > 0.0f))
        return 0;
    if (opacity >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(std::floor(double(opacity) * 255.0 + 0.5));
}

// Returns the four-character key and stores nothing. Keys are always four characters, so the
// shorter ones end in a space. A mode without a case becomes normal.
std::uint32_t PsdFileStruct::SetBlendMode(LayerCombiner::eMode mode)
{
    switch (mode) {
    case LayerCombiner::PassThrough: return fourCC("pass");
    case LayerCombiner::Dissolve: return fourCC("diss");
    case LayerCombiner::Darken: return fourCC("dark");
    case LayerCombiner::Multiply: return fourCC("mul ");
    case LayerCombiner::ColorBurn: return fourCC("idiv");
    case LayerCombiner::Lighten: return fourCC("lite");
    case LayerCombiner::Screen: return fourCC("scrn");
    case LayerCombiner::ColorDodge: return fourCC("div ");
    case LayerCombiner::LinearDodge: return fourCC("lddg");
    case LayerCombiner::Overlay: return fourCC("over");
    case LayerCombiner::SoftLight: return fourCC("sLit");
    case LayerCombiner::HardLight: return fourCC("hLit");
    case LayerCombiner::Difference: return fourCC("diff");
    case LayerCombiner::Exclusion: return fourCC("smud");
    case LayerCombiner::Subtract: return fourCC("fsub");
    case LayerCombiner::Divide: return fourCC("fdiv");
    default: return fourCC("norm");
    }
}

// Writes the section behind a zero length, then goes back to fill it in. The length leaves out its
// own field, while the returned size includes it: a PSD without layers has 4 bytes of layer info
// and 4 of global mask info, so 8 is written and 12 returned.
unsigned long long PsdFileStruct::WriteLayerAndMaskInfo()
{
    const unsigned long long start = Position();
    version == 2 ? WriteLongLong(0) : WriteLong(0);
    const unsigned long long length = WriteLayerInfo() + WriteGlobalLayerMaskInfo() + WriteAdditionalLayerInfo();
    seekTo(*this, start);
    version == 2 ? WriteLongLong(length) : WriteLong(static_cast<unsigned int>(length));
    // Patching leaves the position just after the length field, so it is moved to the end of the
    // section for whatever is written next.
    seekTo(*this, start + lengthWidth() + length);
    return length + lengthWidth();
}

unsigned int PsdFileStruct::WriteGlobalLayerMaskInfo()
{
    WriteLong(0);
    return 4;
}

unsigned long long PsdFileStruct::WriteLayerInfo()
{
    version == 2 ? WriteLongLong(0) : WriteLong(0);
    // Without 8-bit layers the zero length just written stands as it is. Layers of deeper
    // documents go into the block from WriteAdditionalLayerInfo.
    if (depth != 8 || layers.empty())
        return lengthWidth();
    return lengthWidth() + writeRecordsAndData(psdRLE);
}

unsigned long long PsdFileStruct::WriteAdditionalLayerInfo()
{
    if (depth < 9 || layers.empty())
        return 0;
    WriteLong(fourCC("8BIM"));
    WriteLong(depth == 32 ? fourCC("Lr32") : fourCC("Lr16"));
    version == 2 ? WriteLongLong(0) : WriteLong(0);
    // The 8 bytes are the signature and the key. The length field between them and the records is
    // the placeholder that writeRecordsAndData patches, so nothing may be written in between.
    return 8 + lengthWidth() + writeRecordsAndData(psdZipPredict);
}

// Records, channel data and padding after a length placeholder just
// written; the records are written twice, the second time with the channel
// lengths the data pass found. Returns the patched length.
unsigned long long PsdFileStruct::writeRecordsAndData(ePSDCompression compression)
{
    const unsigned long long start = Position();
    // This first pass reserves the space, as the channel lengths are not final until
    // WriteLayerData has run. The second pass must take exactly as many bytes, or it would run
    // into the channel data; it does because the lengths have a fixed width and nothing else in
    // the records changes between the passes.
    WriteLayerStruct();
    WriteLayerData(compression);
    unsigned long long length = Position() - start;
    // Pads to a multiple of 4 and counts the padding in the length: 1001 bytes become 1004.
    while (length % 4) {
        PutChar(0);
        ++length;
    }
    seekTo(*this, start - lengthWidth());
    version == 2 ? WriteLongLong(length) : WriteLong(static_cast<unsigned int>(length));
    // Writing the patched length has brought the position back to start, so the records land on
    // top of the first pass without another seek.
    WriteLayerStruct();
    seekTo(*this, start + length);
    return length;
}

unsigned long long PsdFileStruct::WriteLayerStruct()
{
    const unsigned long long start = Position();
    const int count = int(layers.size());
    // A negative count tells readers that the first alpha channel of the merged image holds its
    // transparency. Three layers are then written as -3, which is 65533 as a word.
    WriteWord(static_cast<unsigned short>(mergedAlpha ? -count : count));
    for (const PSDLayerStruct& record : layers) {
        // Coordinates may be negative for layers reaching past the top or left edge. The cast
        // keeps their two's complement bits, so -5 is written as 0xFFFFFFFB.
        WriteLong(static_cast<unsigned int>(record.rect.top));
        WriteLong(static_cast<unsigned int>(record.rect.left));
        WriteLong(static_cast<unsigned int>(record.rect.bottom));
        WriteLong(static_cast<unsigned int>(record.rect.right));
        WriteWord(static_cast<unsigned short>(record.channels.size()));
        for (const ChannelStruct& entry : record.channels) {
            // The same cast writes the transparency id -1 as 0xFFFF and the mask id -2 as 0xFFFE.
            WriteWord(static_cast<unsigned short>(entry.id));
            version == 2 ? WriteLongLong(entry.length) : WriteLong(static_cast<unsigned int>(entry.length));
        }
        WriteLong(fourCC("8BIM"));
        const std::uint32_t key = SetBlendMode(LayerCombiner::eMode(record.blendMode));
        // Pass-through applies to groups and is stored in their "lsct" block, so the record itself
        // says normal.
        WriteLong(key == fourCC("pass") ? fourCC("norm") : key);
        PutChar(OpacityByte(record.opacity));
        PutChar(record.clipping);
        PutChar(record.flags);
        PutChar(0);
        WriteExtraData(record);
    }
    return Position() - start;
}

// Runs through layers and channels in the order WriteLayerStruct lists them, because the data
// carries no ids and is matched to the entries by order and length. It also stores each length
// found in the entry, which the second pass over the records relies on.
unsigned long long PsdFileStruct::WriteLayerData(ePSDCompression compression)
{
    unsigned long long total = 0;
    for (PSDLayerStruct& record : layers)
        for (ChannelStruct& entry : record.channels) {
            if (!entry.data) {
                WriteWord(psdRaw);
                // The compression word is the whole of an entry without data.
                entry.length = 2;
            } else {
                const int type = entry.data->type();
                if (type != DataStorage::ChannelType_u8 && type != DataStorage::ChannelType_u16 &&
                    type != DataStorage::ChannelType_float)
                    continue;
                entry.length = WriteChannel(*entry.data, entry.channel, compression);
            }
            total += entry.length;
        }
    return total;
}

// The length field does not count itself, but the returned size does. The final seek matters
// because WriteLayerStruct goes on with the next record from there.
unsigned int PsdFileStruct::WriteExtraData(const PSDLayerStruct& record)
{
    const unsigned long long start = Position();
    WriteLong(0);
    const unsigned int length = WriteLayerMaskData(record) + WriteLayerBlendingRanges(record) +
                                WriteLayerName(record.name) + WriteLayerTags(record);
    seekTo(*this, start);
    WriteLong(length);
    seekTo(*this, start + 4 + length);
    return length + 4;
}

unsigned int PsdFileStruct::WriteLayerMaskData(const PSDLayerStruct& record)
{
    const IRect& r = record.maskRect;
    // A record without a mask has an empty rectangle and gets a zero length. This is why
    // VisitLayer gives a mask that hides everything a rectangle of one sample.
    if (r.right <= r.left || r.bottom <= r.top) {
        WriteLong(0);
        return 4;
    }
    // The 20 bytes are four coordinates of 4 bytes, the colour, the flags and two bytes of
    // padding. The returned 24 adds the length field.
    WriteLong(20);
    WriteLong(static_cast<unsigned int>(r.top));
    WriteLong(static_cast<unsigned int>(r.left));
    WriteLong(static_cast<unsigned int>(r.bottom));
    WriteLong(static_cast<unsigned int>(r.right));
    PutChar(record.maskColor);
    PutChar(record.maskFlags);
    PutChar(0);
    PutChar(0);
    return 24;
}

unsigned int PsdFileStruct::WriteLayerBlendingRanges(const PSDLayerStruct& record)
{
    // Five pairs of 8 bytes each: the composite ranges and four channels. Channels the record has
    // no ranges for are written with default ones, so the size never varies.
    WriteLong(40);
    auto put = [this](const BlendingRanges& r) {
        for (std::uint8_t v : r.source)
            PutChar(v);
        for (std::uint8_t v : r.destination)
            PutChar(v);
    };
    put(record.compositeRanges);
    for (std::size_t i = 0; i < 4; ++i)
        put(i < record.channelRanges.size() ? record.channelRanges[i] : BlendingRanges());
    return 44;
}

unsigned int PsdFileStruct::WriteLayerName(const QString& name)
{
    // The length has to fit into one byte, so the encoded name is cut to 255 bytes, counted in
    // bytes and not in characters. The full name goes into the "luni" block.
    const QByteArray bytes = name.toLocal8Bit().left(255);
    PutChar(static_cast<unsigned char>(bytes.size()));
    WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    unsigned int length = 1 + unsigned(bytes.size());
    // The length byte counts towards the padding: a name of 7 bytes takes 8 and needs none, one of
    // 8 bytes takes 9 and is padded to 12.
    while (length % 4) {
        PutChar(0);
        ++length;
    }
    return length;
}

unsigned int PsdFileStruct::WriteLayerTags(const PSDLayerStruct& record)
{
    unsigned int total = 0;
    // Adds the header and the announced payload to the total at once, so the caller must then
    // write exactly that many bytes.
    auto head = [&](const char (&key)[5], unsigned int length) {
        WriteLong(fourCC("8BIM"));
        WriteLong(fourCC(key));
        WriteLong(length);
        total += 12 + length;
    };
    const unsigned units = unsigned(record.name.size());
    // Four bytes of count and two for each UTF-16 unit, rounded up to a multiple of 4. A name of 7
    // units needs 18 bytes and gets 20, the last two being zeros.
    const unsigned luni = (4 + 2 * units + 3) & ~3u;
    head("luni", luni);
    WriteLong(units);
    for (QChar c : record.name)
        WriteWord(c.unicode());
    for (unsigned i = 4 + 2 * units; i < luni; ++i)
        PutChar(0);
    if (record.adjustmentKey == fourCC("nvrt"))
        head("nvrt", 0);
    head("lnsr", 4);
    WriteLong(record.nameSource);
    head("lyid", 4);
    WriteLong(static_cast<unsigned int>(record.id));
    // The divider below a group carries its type alone. The folder record adds its blend mode, the
    // one place where pass-through survives.
    if (record.sectionType == 3) {
        head("lsct", 4);
        WriteLong(record.sectionType);
    } else if (record.sectionType != 0) {
        head("lsct", 12);
        WriteLong(record.sectionType);
        WriteLong(fourCC("8BIM"));
        WriteLong(SetBlendMode(LayerCombiner::eMode(record.blendMode)));
    }
    // Written for every record, also with no locks at all, when the value is 0.
    head("lspf", 4);
    std::uint32_t protection = 0;
    // A full lock is one bit that stands alone. Otherwise the locks add up: position and
    // transparency give 4 + 1 = 5.
    if (record.locks & llAll)
        protection = 0x80000000u;
    else
        protection = ((record.locks & llPosition) ? 4u : 0u) | ((record.locks & llPixels) ? 2u : 0u) |
                     ((record.locks & llTransparency) ? 1u : 0u);
    WriteLong(protection);
    if (!record.blendRestrictions.empty()) {
        head("brst", unsigned(4 * record.blendRestrictions.size()));
        for (std::uint32_t id : record.blendRestrictions)
            WriteLong(id);
    }
    if (!record.descriptor.IsEmpty()) {
        const unsigned long long start = Position();
        head("TySh", 0);
        // The text's size is not known yet, so the 12 header bytes that head counted are taken
        // back and added again with the real length below.
        total -= 12;
        const unsigned int length = WriteLayerTextData(record);
        // The length field lies 8 bytes into the block, after signature and key.
        seekTo(*this, start + 8);
        WriteLong(length);
        seekTo(*this, start + 12 + length);
        total += 12 + length;
    }
    return total;
}

// Returns the number of bytes written, which WriteLayerTags patches in as the block's length.
// Every write therefore has to be added to n, or the seek past the block would end inside it.
unsigned int PsdFileStruct::WriteLayerTextData(const PSDLayerStruct& record)
{
    const PContainerNode& root = record.descriptor;
    if (root.IsEmpty())
        return 0;
    unsigned int n = unsigned(WriteWord(1));
    const PDataNode transform = root.GetDataNode(QByteArray("Transform"));
    for (int i = 0; i < transform.ValueCount(); ++i)
        n += unsigned(WriteDouble(transform.GetDoubleValue(i)));
    n += unsigned(WriteWord(50));
    n += unsigned(WriteLong(16));
    const PContainerNode text = root.GetSubContainer(QByteArray("TxLr"));
    if (!text.IsEmpty())
        n += WriteDescriptor(text);
    n += unsigned(WriteWord(1));
    n += unsigned(WriteLong(16));
    const PContainerNode warp = root.GetSubContainer(QByteArray("warp"));
    if (!warp.IsEmpty())
        n += WriteDescriptor(warp);
    const PDataNode rectangle = root.GetDataNode(QByteArray("Rectangle"));
    for (int i = 0; i < rectangle.ValueCount(); ++i)
        n += unsigned(WriteFloat(float(rectangle.GetDoubleValue(i))));
    // An odd size gets one zero byte, which is counted as part of the block.
    if (n % 2) {
        PutChar(0);
        ++n;
    }
    return n;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
