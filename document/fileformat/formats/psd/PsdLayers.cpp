// PsdFileStruct: the layer and mask information section read into layer
// records with their decoded channels, the channel-id mapping and the
// blend-mode key table.

#include "document/fileformat/formats/psd/PsdFileStruct.h"

#include "document/Layer.h"
#include "document/fileformat/ReaderLimits.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::Channel;
using DataStorage::DataChannel;

namespace {

FileFormatError damagedLayers()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// Global blocks whose length is a 64-bit value in PSB files.
bool longLengthKey(std::uint32_t key)
{
    static const std::uint32_t keys[] = {fourCC("Alph"), fourCC("FEid"), fourCC("FMsk"), fourCC("FXid"),
                                         fourCC("LMsk"), fourCC("Layr"), fourCC("Lr16"), fourCC("Lr32"),
                                         fourCC("Mt16"), fourCC("Mt32"), fourCC("Mtrn"), fourCC("PxSD"),
                                         fourCC("lnk2")};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

bool adjustmentKey(std::uint32_t key)
{
    static const std::uint32_t keys[] = {fourCC("levl"), fourCC("curv"), fourCC("brit"), fourCC("hue "),
                                         fourCC("hue2"), fourCC("mixr"), fourCC("selc"), fourCC("phfl"),
                                         fourCC("expA"), fourCC("vibA"), fourCC("blnc"), fourCC("blwh"),
                                         fourCC("post"), fourCC("grdm"), fourCC("thrs"), fourCC("nvrt"),
                                         fourCC("clrL"), fourCC("CgEd"), fourCC("SoCo"), fourCC("GdFl"),
                                         fourCC("PtFl")};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// A background is a record of colour channels without transparency, as the
// bottom layer of an opaque canvas is stored. A record of no colour channel
// (an adjustment layer that stores its mask alone) holds no pixels and is
// no background: it has the locks its flags and "lspf" block give.
bool backgroundChannels(const std::vector<ChannelStruct>& channels)
{
    return std::any_of(channels.begin(), channels.end(), [](const ChannelStruct& e) { return e.id >= 0; }) &&
           std::none_of(channels.begin(), channels.end(),
                        [](const ChannelStruct& e) { return e.channel == DataStorage::chAlpha; });
}

// A range made non-decreasing from the top down.
void normalise(std::array<std::uint8_t, 4>& r)
{
    r[2] = std::min(r[2], r[3]);
    r[1] = std::min(r[1], r[2]);
    r[0] = std::min(r[0], r[1]);
}

int checkedCoordinate(std::uint32_t stored)
{
    const int v = static_cast<int>(stored);
    if (v < -PsdLimits::maxCoordinate || v > PsdLimits::maxCoordinate)
        throw damagedLayers();
    return v;
}

// Side of a rectangle, 0 when empty.
std::uint64_t side(int low, int high)
{
    return high > low ? std::uint64_t(std::int64_t(high) - low) : 0;
}

} // namespace

PSDLayerStruct::PSDLayerStruct() : channelRanges(4), descriptor(PContainerNode()) {}

Channel PsdFileStruct::GetChannelId(short id) const
{
    if (id == -2)
        return DataStorage::chMask;
    if (id == -1)
        return DataStorage::chAlpha;
    static const Channel gray[] = {DataStorage::chGray};
    static const Channel rgb[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    static const Channel cmyk[] = {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow,
                                   DataStorage::chBlack};
    static const Channel lab[] = {DataStorage::chL, DataStorage::chA, DataStorage::chB};
    if (id < 0)
        return DataStorage::chNone;
    switch (colorSpace) {
    case DataStorage::csGray:
        return id < 1 ? gray[id] : DataStorage::chNone;
    case DataStorage::csRGB:
        return id < 3 ? rgb[id] : DataStorage::chNone;
    case DataStorage::csCMYK:
        return id < 4 ? cmyk[id] : DataStorage::chNone;
    case DataStorage::csLab:
        return id < 3 ? lab[id] : DataStorage::chNone;
    default:
        return DataStorage::chNone;
    }
}

namespace {

// Every blend key the format defines, with the mode it is drawn in and
// whether that mode is the key's own. Linear burn is drawn as colour burn;
// vivid, linear and pin light, hard mix, darker and lighter colour, hue,
// saturation, colour and luminosity as normal.
struct PsdBlendKey {
    std::uint32_t key;
    LayerCombiner::eMode mode;
    bool own;
};

const PsdBlendKey* findBlendKey(std::uint32_t key)
{
    static const PsdBlendKey table[] = {
        {fourCC("pass"), LayerCombiner::PassThrough, true}, {fourCC("norm"), LayerCombiner::Normal, true},
        {fourCC("diss"), LayerCombiner::Dissolve, true},    {fourCC("dark"), LayerCombiner::Darken, true},
        {fourCC("mul "), LayerCombiner::Multiply, true},    {fourCC("idiv"), LayerCombiner::ColorBurn, true},
        {fourCC("lbrn"), LayerCombiner::ColorBurn, false},  {fourCC("dkCl"), LayerCombiner::Normal, false},
        {fourCC("lite"), LayerCombiner::Lighten, true},     {fourCC("scrn"), LayerCombiner::Screen, true},
        {fourCC("div "), LayerCombiner::ColorDodge, true},  {fourCC("lddg"), LayerCombiner::LinearDodge, true},
        {fourCC("lgCl"), LayerCombiner::Normal, false},     {fourCC("over"), LayerCombiner::Overlay, true},
        {fourCC("sLit"), LayerCombiner::SoftLight, true},   {fourCC("hLit"), LayerCombiner::HardLight, true},
        {fourCC("vLit"), LayerCombiner::Normal, false},     {fourCC("lLit"), LayerCombiner::Normal, false},
        {fourCC("pLit"), LayerCombiner::Normal, false},     {fourCC("hMix"), LayerCombiner::Normal, false},
        {fourCC("diff"), LayerCombiner::Difference, true},  {fourCC("smud"), LayerCombiner::Exclusion, true},
        {fourCC("fsub"), LayerCombiner::Subtract, true},    {fourCC("fdiv"), LayerCombiner::Divide, true},
        {fourCC("hue "), LayerCombiner::Normal, false},     {fourCC("sat "), LayerCombiner::Normal, false},
        {fourCC("colr"), LayerCombiner::Normal, false},     {fourCC("lum "), LayerCombiner::Normal, false},
    };
    for (const auto& entry : table)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

} // namespace

LayerCombiner::eMode PsdFileStruct::GetBlendMode(std::uint32_t key)
{
    const PsdBlendKey* entry = findBlendKey(key);
    return entry ? entry->mode : LayerCombiner::Normal;
}

bool PsdFileStruct::BlendModeBuilt(std::uint32_t key)
{
    const PsdBlendKey* entry = findBlendKey(key);
    return entry && entry->own;
}

bool PsdFileStruct::BlendModeKnown(std::uint32_t key)
{
    return findBlendKey(key) != nullptr;
}

unsigned long long PsdFileStruct::SectionEnd(unsigned long long position, unsigned long long length)
{
    const unsigned long long size = Size();
    const unsigned long long declared = position + lengthWidth() + length;
    if (length == 0 || declared > size)
        return declared;
    const unsigned long long back = Position();
    // Whether the merged image can begin at `at`: its compression word (0
    // raw, 1 RLE, 2 and 3 ZIP) lies there; and whether it then ends at the
    // end of the file (1), does not (0) or cannot be told (-1, ZIP).
    auto mergedAt = [&](unsigned long long at) {
        if (at + 2 > size || !Seek(at))
            return false;
        return ReadWord() <= 3;
    };
    auto mergedFits = [&](unsigned long long at) -> int {
        if (!mergedAt(at) || !Seek(at))
            return 0;
        const unsigned compression = ReadWord();
        const unsigned long long rows = std::uint64_t(height) * channelCount;
        if (compression == 0) {
            const unsigned long long row =
                depth == 1 ? (std::uint64_t(width) + 7) / 8 : std::uint64_t(width) * std::max(1u, depth / 8u);
            return at + 2 + row * rows == size ? 1 : 0;
        }
        if (compression != 1)
            return -1;
        const unsigned countBytes = version == 2 ? 4 : 2;
        if (rows > (size - at - 2) / countBytes)
            return 0;
        unsigned long long total = at + 2 + rows * countBytes;
        for (unsigned long long i = 0; i < rows && total <= size; ++i)
            total += version == 2 ? ReadLong() : ReadWord();
        return total == size ? 1 : 0;
    };
    // The contents by their own lengths: each part whose length field
    // begins before the given end.
    unsigned long long at = position + lengthWidth();
    bool known = false;
    try {
        if (Seek(at) && at + lengthWidth() <= size) {
            at += lengthWidth() + readLength();
            known = at <= size;
            // (a global mask length that runs past the given end, where the
            // merged image fits right after the layer info: the contents end
            // there, what follows is the image's data)
            const bool imageNext = at + 4 > declared && mergedFits(at) == 1;
            if (known && at < declared && at + 4 <= size && !imageNext && Seek(at)) {
                at += 4 + ReadLong();
                known = at <= size;
                while (known && at < declared && at + 12 <= size && Seek(at)) {
                    const std::uint32_t signature = ReadLong();
                    if (signature != fourCC("8BIM") && signature != fourCC("8B64"))
                        break;
                    const std::uint32_t key = ReadLong();
                    const bool wide = version == 2 && longLengthKey(key);
                    if (at + 8 + (wide ? 8 : 4) > size)
                        break;
                    const unsigned long long blockLength = wide ? ReadLongLong() : ReadLong();
                    const unsigned long long start = Position();
                    if (blockLength > size - start) {
                        known = false;
                        break;
                    }
                    // padded to 4, but the last block may stop short of it
                    const unsigned long long exact = start + blockLength;
                    const unsigned long long rounded = start + ((blockLength + 3) & ~3ull);
                    at = (exact == declared || rounded > size || (rounded > declared && mergedFits(exact) == 1))
                             ? exact
                             : rounded;
                }
            }
        }
    } catch (const FileFormatError& e) {
        if (e.kind() == ErrorKind::Canceled)
            throw;
        known = false;
    }
    // Read by the contents where the merged image fits after them (past up
    // to 3 zero bytes of padding) and not at the given end.
    unsigned long long end = declared;
    const int given = mergedFits(declared);
    if (known && given != 1) {
        unsigned long long found = 0;
        int fit = 0;
        for (unsigned long long c = at; c <= at + 3 && c + 2 <= size; ++c) {
            if (c > at) {
                // the byte before c is padding only when 0
                if (!Seek(c - 1) || GetChar() != 0)
                    break;
            }
            const int f = mergedFits(c);
            if (f == 1 || (f == -1 && fit == 0)) {
                found = c;
                fit = f;
                if (f == 1)
                    break;
            }
        }
        // (contents that end elsewhere than the given end, as psd-tools
        // finds them, are the section's also where the merged image does
        // not end the file, some writers putting more after it: when it
        // does not fit from the given end either)
        if (fit == 0 && at != declared && given == 0 && mergedAt(at))
            found = at, fit = -1;
        const bool byContents = fit != 0 && found != declared &&
                                (given == 0 || fit == 1 || found > declared || !mergedAt(declared));
        if (byContents) {
            end = found;
            sectionLengthWarning =
                QCoreApplication::translate("FileFormat", "The layer and mask section gives its length as %1 bytes "
                                                          "where its contents take %2: it was read by its contents")
                    .arg(length)
                    .arg(found - position - lengthWidth());
        }
    }
    Seek(back);
    return end;
}

bool PsdFileStruct::SkipLayerAndMaskInfo(unsigned long long position)
{
    seekOrFail(position);
    const unsigned long long length = readLength();
    if (length > Size())
        throw FileFormatError::readError();
    layerMaskInfoEnd = SectionEnd(position, length);
    // The layer count's sign says whether the merged image has its
    // transparency (an unreadable count leaves it opaque).
    if (length >= 2ull * lengthWidth() + 2 && Position() + lengthWidth() + 2 <= Size()) {
        const unsigned long long info = readLength();
        if (info >= 2 && static_cast<short>(ReadWord()) < 0)
            mergedAlpha = true;
    }
    return true;
}

bool PsdFileStruct::ReadLayerAndMaskInfo(unsigned long long offset)
{
    bool read = false;
    try {
        seekOrFail(offset);
        const unsigned long long length = readLength();
        if (length > Size() - std::min(Size(), Position()))
            throw damagedLayers();
        layerMaskInfoEnd = SectionEnd(offset, length);
        if (length == 0)
            return false;
        const unsigned long long end = layerMaskInfoEnd;
        readLayerInfo(end);
        const unsigned long long globalAt = Position();
        if (globalAt + 4 <= end) {
            const unsigned int global = ReadLong();
            if (global > end - Position()) {
                sayLengthPastSectionEnd(globalAt, end);
                throw damagedLayers();
            }
            skipOrFail(global, end);
            readAdditionalLayerInfo(end);
        } else {
            // (ImageMagick leaves three zero bytes after the layer info,
            // where the global mask's length would begin)
            sayBytesLeftInSection(globalAt, end);
        }
        read = true;
    } catch (const FileFormatError& e) {
        if (e.kind() == ErrorKind::Canceled)
            throw;
        // Damage in a layer block was handled there. Damage in the section
        // around the blocks (global mask, other global blocks) costs what
        // comes after it: said when no layer was read (the records of a
        // 16- or 32-bit file come last).
        if (layers.empty())
            droppedRecords = true;
    }
    if (droppedRecords)
        warnings.prepend(layers.empty() ? QCoreApplication::translate(
                                              "FileFormat", "The layer records are damaged; the merged image was "
                                                            "loaded as one layer.")
                                        : QCoreApplication::translate(
                                              "FileFormat", "Some layer records are damaged and were left out."));
    return read && !droppedRecords && !damagedChannels;
}

unsigned long long PsdFileStruct::readLayerInfo(unsigned long long end)
{
    const unsigned long long length = readLength();
    if (length == 0)
        return lengthWidth();
    const unsigned long long start = Position();
    if (length > end - std::min(end, start))
        throw damagedLayers();
    // A count takes 2 bytes: a shorter layer info holds none.
    if (length < 2)
        throw damagedLayers();
    const unsigned long long infoEnd = start + length;
    const bool dropped = droppedRecords;
    readLayerBlock(infoEnd);
    // Writers pad the layer info to a length of a multiple of 2 (Photoshop,
    // ImageMagick: 1 zero byte at most) or of 4 (psd-tools and ours: up to
    // 3), or write it exact (GIMP, odd lengths too). Bytes after the
    // channel data that no such padding leaves say the length is off, and
    // what follows it is read from another place.
    const unsigned long long contentsEnd = Position();
    const unsigned long long slack = infoEnd - std::min(infoEnd, contentsEnd);
    const bool padded = slack == 0 || (slack == 1 && length % 2 == 0) || (slack <= 3 && length % 4 == 0);
    if (droppedRecords == dropped && !padded)
        warnings << QCoreApplication::translate("FileFormat",
                                                "The layer info gives its length as %1 bytes where its records "
                                                "and channel data take %2, which no padding explains: what "
                                                "follows it was read from where that length ends.")
                        .arg(length)
                        .arg(contentsEnd - start);
    seekOrFail(infoEnd);
    return length + lengthWidth();
}

// Bytes from `at` to the section's `end` that no block holds: zeros are
// padding some writers leave, any others are said.
void PsdFileStruct::sayBytesLeftInSection(unsigned long long at, unsigned long long end)
{
    if (at >= end)
        return;
    seekOrFail(at);
    bool zeros = true;
    for (unsigned long long left = end - at; zeros && left > 0;) {
        const long long piece = static_cast<long long>(std::min<unsigned long long>(left, 1u << 16));
        const QByteArray bytes = Read(piece);
        if (bytes.size() != piece)
            throw FileFormatError::readError();
        zeros = bytes.count('\0') == bytes.size();
        left -= static_cast<unsigned long long>(piece);
    }
    if (!zeros)
        warnings << QCoreApplication::translate("FileFormat",
                                                "The layer and mask section holds a block without a signature at "
                                                "byte %1: what follows it was left out.")
                        .arg(at);
    seekOrFail(end);
}

// A length at `at` that runs past the section's `end`, which costs what
// follows: said where records read before it are kept (where none are, the
// section's records are said to be damaged).
void PsdFileStruct::sayLengthPastSectionEnd(unsigned long long at, unsigned long long end)
{
    if (layers.empty())
        return;
    warnings << QCoreApplication::translate("FileFormat",
                                            "The layer and mask section holds a length at byte %1 that runs past "
                                            "its end at byte %2: what follows it was left out.")
                    .arg(at)
                    .arg(end);
}

// The records and channel data of one block ending at `end`. Records that
// do not read (their channel data cannot be found then) are all left out,
// with a warning; the block's end is known, so the section reads on.
void PsdFileStruct::readLayerBlock(unsigned long long end)
{
    const std::size_t first = layers.size();
    const int said = warnings.size();
    try {
        readLayerRecords(end);
        readLayerData(first, end);
    } catch (const FileFormatError& e) {
        if (e.kind() == ErrorKind::Canceled)
            throw;
        layers.resize(first);
        while (warnings.size() > said)
            warnings.removeLast();
        droppedRecords = true;
    }
}

std::size_t PsdFileStruct::readLayerRecords(unsigned long long end)
{
    const std::size_t first = layers.size();
    const short stored = static_cast<short>(ReadWord());
    // A negative count: the first extra channel of the merged image is its
    // transparency.
    if (stored < 0)
        mergedAlpha = true;
    const int count = std::abs(int(stored));
    // The smallest record takes 34 bytes.
    if (std::uint64_t(count) * 34 > end - std::min(end, Position()))
        throw damagedLayers();
    for (int i = 0; i < count; ++i) {
        PSDLayerStruct record;
        record.id = int(layers.size());
        readRecord(record, end);
        layers.push_back(record);
    }
    return first;
}

void PsdFileStruct::readRecord(PSDLayerStruct& record, unsigned long long end)
{
    const int top = checkedCoordinate(ReadLong());
    const int left = checkedCoordinate(ReadLong());
    const int bottom = checkedCoordinate(ReadLong());
    const int right = checkedCoordinate(ReadLong());
    record.rect = IRect(left, top, right, bottom);
    record.offset = IPoint(left, top);
    const unsigned channels = ReadWord();
    if (channels > PsdLimits::maxChannels)
        throw damagedLayers();
    if (std::uint64_t(channels) * (version == 2 ? 10 : 6) > end - std::min(end, Position()))
        throw damagedLayers();
    bool realMask = false;
    record.channels.reserve(channels);
    for (unsigned c = 0; c < channels; ++c) {
        ChannelStruct entry;
        entry.id = static_cast<std::int16_t>(ReadWord());
        entry.channel = GetChannelId(entry.id);
        entry.length = version == 2 ? ReadLongLong() : ReadLong();
        realMask = realMask || entry.id == -3;
        record.channels.push_back(entry);
    }
    // A record of colour channels without transparency is a background; a
    // record without any colour channel (a group's folder or divider record,
    // an adjustment's mask alone) keeps its name and gains no lock.
    const bool background = backgroundChannels(record.channels);
    if (background) {
        record.locks = llPosition | llTransparency;
        record.name = QCoreApplication::translate("Document", "Background");
    }
    // Without the signature the record's length, and so where the channel
    // data starts, is unknown.
    if (ReadLong() != fourCC("8BIM"))
        throw damagedLayers();
    const std::uint32_t blendKey = ReadLong();
    record.blendMode = GetBlendMode(blendKey);
    record.blendModeLeftOut = !BlendModeBuilt(blendKey);
    record.opacity = GetChar() / 255.0f;
    record.clipping = GetChar();
    record.flags = GetChar();
    GetChar(); // filler
    if (record.flags & 0x01)
        record.locks |= llTransparency;
    if (!(record.flags & 0x02))
        record.state |= lsVisible;
    if ((record.flags & 0x18) != 0x18)
        record.nameSource = fourCC("layr");

    const unsigned int extra = ReadLong();
    const unsigned long long extraStart = Position();
    if (extra > end - std::min(end, extraStart))
        throw damagedLayers();
    const unsigned long long extraEnd = extraStart + extra;
    // The extra data hold at least the mask and blending ranges lengths.
    if (extra < 8)
        throw damagedLayers();

    const unsigned int maskLength = ReadLong();
    if (maskLength > 0) {
        if (maskLength < 18 || maskLength > extraEnd - std::min(extraEnd, Position()))
            throw damagedLayers();
        const unsigned long long maskStart = Position();
        const int mt = checkedCoordinate(ReadLong());
        const int ml = checkedCoordinate(ReadLong());
        const int mb = checkedCoordinate(ReadLong());
        const int mr = checkedCoordinate(ReadLong());
        record.maskRect = IRect(ml, mt, mr, mb);
        record.maskData = true;
        record.maskColor = GetChar();
        record.maskFlags = GetChar();
        if (!(record.maskFlags & 0x01))
            record.state |= lsMaskLinked;
        // A record with a real user mask channel (-3) has that mask's flags,
        // default colour and rectangle next.
        if (realMask && maskLength >= 36) {
            GetChar(); // real flags
            GetChar(); // real default colour
            const int rt = checkedCoordinate(ReadLong());
            const int rl = checkedCoordinate(ReadLong());
            const int rb = checkedCoordinate(ReadLong());
            const int rr = checkedCoordinate(ReadLong());
            record.realMaskRect = IRect(rl, rt, rr, rb);
        }
        // Flags bit 4: the masks' parameters follow, after the real mask's
        // data when the block holds it (where psd-tools reads them): the
        // user mask's density and feather, the vector mask's (lost with it).
        const unsigned long long maskEnd = maskStart + maskLength;
        const unsigned long long parameters = maskStart + (maskLength >= 36 ? 36 : 18);
        if ((record.maskFlags & 0x10) && parameters < maskEnd) {
            seekOrFail(parameters);
            const unsigned which = GetChar();
            const unsigned long long need = ((which & 1) ? 1 : 0) + ((which & 2) ? 8 : 0);
            if (need > maskEnd - Position())
                throw damagedLayers();
            if (which & 1)
                record.maskDensity = GetChar();
            if (which & 2)
                record.maskFeather = ReadDouble();
        }
        seekOrFail(maskEnd);
    }

    const unsigned int rangesLength = ReadLong();
    if (rangesLength > extraEnd - std::min(extraEnd, Position()))
        throw damagedLayers();
    readBlendingRanges(record, rangesLength);

    if (Position() < extraEnd) {
        const unsigned n = GetChar();
        const unsigned padded = (n + 1 + 3) & ~3u;
        const unsigned long long nameStart = Position();
        if (padded - 1 > extraEnd - std::min(extraEnd, nameStart))
            throw damagedLayers();
        const QByteArray bytes = Read(padded - 1);
        if (!background)
            record.name = QString::fromLocal8Bit(bytes.left(int(n)));
        seekOrFail(nameStart + padded - 1);
    }
    const GroupBlockRead group = readRecordBlocks(record, extraEnd);
    seekOrFail(extraEnd);

    // Said once the record's name is known (a "luni" block may give it).
    // A clipping byte the format does not define is taken as clipped, as
    // any byte other than 0 is; a blend key it does not define is drawn
    // as normal.
    if (record.clipping > 1)
        warnings << QCoreApplication::translate("FileFormat",
                                                "Layer \"%1\": its clipping byte is %2, which the format does not "
                                                "define: it was taken as clipped.")
                        .arg(record.name)
                        .arg(unsigned(record.clipping));
    // Blending ranges come in 8-byte pairs: another length is no layout a
    // writer makes (the fields after them are then out of place). The
    // ranges are read as before: the composite one where 8 bytes hold it,
    // the rest skipped.
    if (rangesLength % 8 != 0)
        warnings << QCoreApplication::translate("FileFormat",
                                                "Layer \"%1\": its blending ranges take %2 bytes, no whole number of "
                                                "ranges: %3 bytes of them were left unread.")
                        .arg(record.name)
                        .arg(rangesLength)
                        .arg(rangesLength < 8 ? rangesLength : rangesLength - 8);
    // The record's key, and a group's own key in its section block, which
    // the group is drawn by (said once where the two are one).
    sayUnknownBlendKey(record, blendKey);
    if (group.blendKey && *group.blendKey != blendKey)
        sayUnknownBlendKey(record, *group.blendKey);
    // The section block's kind: 0 a layer, 1 and 2 an open and a closed
    // group, 3 a group's end; any other is taken as a group, as before.
    // Without the signature before its key the record's own key draws it.
    if (group.given && record.sectionType > 3)
        warnings << QCoreApplication::translate("FileFormat",
                                                "Layer \"%1\": its section kind is %2, which the format does not "
                                                "define: it was taken as a group.")
                        .arg(record.name)
                        .arg(record.sectionType);
    if (group.given && !group.signed_)
        warnings << QCoreApplication::translate("FileFormat",
                                                "Layer \"%1\": its section block holds no signature before its "
                                                "blend key: the key was left out.")
                        .arg(record.name);
}

void PsdFileStruct::sayUnknownBlendKey(const PSDLayerStruct& record, std::uint32_t blendKey)
{
    // ImageMagick writes the keys of its layered files with their bytes the
    // other way round: its "mron" is drawn as normal, rightly, and is not
    // said.
    const std::uint32_t reversed = ((blendKey & 0xFF) << 24) | ((blendKey & 0xFF00) << 8) |
                                   ((blendKey >> 8) & 0xFF00) | (blendKey >> 24);
    if (BlendModeKnown(blendKey) || reversed == fourCC("norm"))
        return;
    // The key by its four characters where they are printable, else by its
    // number.
    QString keyText = QStringLiteral("\"");
    for (int shift = 24; shift >= 0 && !keyText.isEmpty(); shift -= 8) {
        const unsigned c = (blendKey >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E)
            keyText.clear();
        else
            keyText += QLatin1Char(char(c));
    }
    keyText = keyText.isEmpty() ? QStringLiteral("0x%1").arg(blendKey, 8, 16, QLatin1Char('0'))
                                : keyText + QLatin1Char('"');
    warnings << QCoreApplication::translate("FileFormat",
                                            "Layer \"%1\": its blend mode key %2 is none the format defines: "
                                            "it was drawn as normal.")
                    .arg(record.name, keyText);
}

void PsdFileStruct::readBlendingRanges(PSDLayerStruct& record, unsigned long long length)
{
    const unsigned long long start = Position();
    if (length >= 8) {
        // The composite ranges are the layer's Blend If, which holds any
        // eight values: kept as stored. The per-channel ranges, which no
        // layer holds, are made non-decreasing.
        auto readRange = [this](std::array<std::uint8_t, 4>& r, bool asStored) {
            for (auto& v : r)
                v = GetChar();
            if (!asStored)
                normalise(r);
        };
        readRange(record.compositeRanges.source, true);
        readRange(record.compositeRanges.destination, true);
        if (length % 8 == 0) {
            const unsigned long long n = length / 8 - 1;
            if (n > PsdLimits::maxChannels)
                throw damagedLayers();
            if (n > record.channelRanges.size())
                record.channelRanges.resize(std::size_t(n));
            for (unsigned long long i = 0; i < n; ++i) {
                readRange(record.channelRanges[std::size_t(i)].source, false);
                readRange(record.channelRanges[std::size_t(i)].destination, false);
            }
        }
    }
    seekOrFail(start + length);
}

PsdFileStruct::GroupBlockRead PsdFileStruct::readRecordBlocks(PSDLayerStruct& record, unsigned long long extraEnd)
{
    GroupBlockRead group;
    // The effects blocks of a style, by the rank of their key: "lfx2" tells
    // before "lmfx", and "lmfx" before "lfxs", wherever each lies (as
    // psd-tools reads them); of one key the last block tells.
    int styled = 0;
    bool oldEffects = false;
    while (Position() < extraEnd) {
        const unsigned long long at = Position();
        if (extraEnd - at < 12 || ReadLong() != fourCC("8BIM")) {
            // The blocks end at the first that has no signature, or where no
            // block's head fits. Zero bytes to the end of the record are
            // padding some writers leave; any other bytes are left unread,
            // which is said.
            seekOrFail(at);
            const QByteArray rest = Read(static_cast<long long>(extraEnd - at));
            if (rest.count('\0') != rest.size())
                warnings << QCoreApplication::translate(
                                "FileFormat",
                                "Layer \"%1\": its extra data hold a block without a signature at byte %2: what "
                                "follows it was left out.")
                                .arg(record.name)
                                .arg(at);
            break;
        }
        const std::uint32_t key = ReadLong();
        const unsigned int size = ReadLong();
        const unsigned long long start = Position();
        if (size > extraEnd - start)
            throw damagedLayers();
        if (key == fourCC("luni")) {
            if (size >= 4) {
                const unsigned int units = ReadLong();
                if (units > 0 && 4 + 2ull * units <= size) {
                    std::vector<ushort> text(units);
                    if (ReadBuffer(text.data(), units) != units)
                        throw FileFormatError::readError();
                    while (!text.empty() && text.back() == 0)
                        text.pop_back();
                    record.name = QString::fromUtf16(text.data(), int(text.size()));
                }
            }
        } else if (key == fourCC("lyid")) {
            if (size >= 4) {
                const unsigned int id = ReadLong();
                if (!activeLayerIds.empty())
                    record.id = static_cast<std::int32_t>(id);
            }
        } else if (key == fourCC("lsct")) {
            if (size >= 4) {
                record.sectionType = ReadLong();
                group.given = true;
                // 12 bytes, or 16 with the sub type that follows the key.
                if (size >= 12) {
                    group.signed_ = ReadLong() == fourCC("8BIM");
                    if (group.signed_) {
                        const std::uint32_t blendKey = ReadLong();
                        record.blendMode = GetBlendMode(blendKey);
                        record.blendModeLeftOut = !BlendModeBuilt(blendKey);
                        group.blendKey = blendKey;
                    }
                }
            }
        } else if (key == fourCC("lspf")) {
            if (size >= 4) {
                const unsigned int v = ReadLong();
                // The block holds the record's locks, none included: a
                // record whose flags say "transparency protected" and whose
                // block says 0 is unlocked. Only a background (a record of
                // colour channels without transparency) keeps its locks then.
                const bool background = backgroundChannels(record.channels);
                if (v & 0x80000000u)
                    record.locks = llAll;
                else if (v != 0 || !background)
                    record.locks = ((v & 1) ? std::uint32_t(llTransparency) : 0u) |
                                   ((v & 2) ? std::uint32_t(llPixels) : 0u) | ((v & 4) ? std::uint32_t(llPosition) : 0u);
            }
        } else if (key == fourCC("lnsr")) {
            if (size >= 4)
                record.nameSource = ReadLong();
        } else if (key == fourCC("brst")) {
            for (unsigned i = 0; i < size / 4; ++i)
                record.blendRestrictions.insert(ReadLong());
        } else if (key == fourCC("SoLd") || key == fourCC("SoLE") || key == fourCC("PlLd")) {
            record.smartObject = true;
        } else if (key == fourCC("TySh")) {
            record.typeTool = true;
            // Type-tool data that does not read costs the record its text,
            // not the file: the layer loads from its pixels and the blocks
            // after this one still read.
            try {
                ReadLayerTextData(record, size);
            } catch (const FileFormatError& e) {
                if (e.kind() == ErrorKind::Canceled)
                    throw;
                record.descriptor = PContainerNode();
            }
        } else if (adjustmentKey(key)) {
            record.adjustmentKey = key;
        } else if (key == fourCC("vogk") || key == fourCC("vmsk") || key == fourCC("vsms") || key == fourCC("vstk") ||
                   key == fourCC("vscg")) {
            record.vectorData = true;
            if (key == fourCC("vmsk") || key == fourCC("vsms"))
                record.vectorMask = true;
        } else if (key == fourCC("artb") || key == fourCC("artd") || key == fourCC("abdd")) {
            record.artboard = true;
        } else if (key == fourCC("iOpa")) {
            if (size >= 1)
                record.fillOpacity = GetChar();
        } else if (key == fourCC("knko")) {
            if (size >= 1)
                record.knockout = GetChar() != 0;
        } else if (key == fourCC("lfx2") || key == fourCC("lmfx") || key == fourCC("lfxs")) {
            const int rank = key == fourCC("lfx2") ? 3 : (key == fourCC("lmfx") ? 2 : 1);
            if (rank >= styled) {
                record.effects = effectsShown(key, size);
                styled = rank;
            }
        } else if (key == fourCC("lrFX")) {
            oldEffects = effectsShown(key, size);
        }
        seekOrFail(start + size);
    }
    // The old effects block counts where no newer one tells.
    if (styled == 0)
        record.effects = oldEffects;
    return group;
}

// Whether an effects block (the device at its data, `size` bytes) shows an
// effect: "lfx2", "lmfx" and "lfxs" when their master switch is on and an effect
// in them is enabled; "lrFX" (the old block) when its common state is
// visible and an effect in it is enabled. A block that does not read shows
// its effects: they are lost as well.
bool PsdFileStruct::effectsShown(std::uint32_t key, unsigned int size)
{
    const unsigned long long end = Position() + size;
    try {
        if (key == fourCC("lrFX")) {
            needBytes(4, end);
            GetChar();
            GetChar(); // version
            const unsigned count = (unsigned(GetChar()) << 8) | GetChar();
            bool visible = true, any = false;
            for (unsigned i = 0; i < count; ++i) {
                needBytes(12, end);
                if (ReadLong() != fourCC("8BIM"))
                    return true;
                const std::uint32_t kind = ReadLong();
                const unsigned int length = ReadLong();
                const unsigned long long at = Position();
                needBytes(length, end);
                // Where each kind keeps its "enabled" byte: after the
                // version, the sizes, a colour (10 bytes) and the blend mode.
                unsigned flag = 0;
                if (kind == fourCC("dsdw") || kind == fourCC("isdw"))
                    flag = 38;
                else if (kind == fourCC("oglw") || kind == fourCC("iglw"))
                    flag = 30;
                else if (kind == fourCC("bevl"))
                    flag = 55;
                else if (kind == fourCC("sofi"))
                    flag = 23;
                if (kind == fourCC("cmnS")) {
                    if (length >= 5) {
                        ReadLong(); // version
                        visible = GetChar() != 0;
                    }
                } else if (flag != 0 && length > flag) {
                    seekOrFail(at + flag);
                    any = any || GetChar() != 0;
                }
                seekOrFail(at + length);
            }
            return visible && any;
        }
        needBytes(8, end);
        ReadLong(); // object effects version
        ReadLong(); // descriptor version
        PContainerNode style("style");
        ReadDescriptor(style, end);
        const PContainerNode top = style.GetSubContainer(0);
        // Without the switch (which Photoshop writes) none is shown, as
        // psd-tools reads it.
        if (!top.HasDataNode("masterFXSwitch") || top.GetDataNode("masterFXSwitch").GetIntValue(0) == 0)
            return false;
        // An enabled effect, at any depth below the switch (one effect, or
        // one of a list of effects of a kind).
        std::function<bool(const PContainerNode&)> enabled = [&](const PContainerNode& node) {
            if (node.HasDataNode("enab") && node.GetDataNode("enab").GetIntValue(0) != 0)
                return true;
            for (int i = 0; i < node.SubContainerCount(); ++i)
                if (enabled(node.GetSubContainer(i)))
                    return true;
            return false;
        };
        for (int i = 0; i < top.SubContainerCount(); ++i)
            if (enabled(top.GetSubContainer(i)))
                return true;
        return false;
    } catch (const FileFormatError& e) {
        if (e.kind() == ErrorKind::Canceled)
            throw;
        return true;
    }
}

// The channel data of the records from `first` on, one channel after the
// other. A channel whose declared length cannot hold its rows, or that
// does not decode, is left out (its rows read so far kept) and the next
// one reads at its own place; a length beyond the block leaves out the
// channels from there on. All decoded layer samples together stay within
// the reader limits. Channels that stand for nothing in the document (the
// real user mask, extra channels) are checked but not decoded.
void PsdFileStruct::readLayerData(std::size_t first, unsigned long long end)
{
    const unsigned long long start = Position();
    const unsigned long long available = end - std::min(end, start);
    const ReaderLimits& limits = ReaderLimits::current();
    const std::uint64_t sampleBytes = std::uint64_t(DataStorage::sampleSize(channelType));
    const std::uint64_t budget = limits.maxPixels * 4;
    const unsigned maxSide = version == 2 ? PsdLimits::maxPsbSide : PsdLimits::maxPsdSide;
    std::uint64_t decoded = 0;
    unsigned long long at = 0;
    for (std::size_t r = first; r < layers.size(); ++r) {
        PSDLayerStruct& record = layers[r];
        bool lost = false;
        // The mode's colour channels. (A bitmap, indexed or duotone file's
        // layers hold one channel of bits, indexes or ink.)
        const bool oneChannel = colorMode == 0 || colorMode == 2 || colorMode == 8;
        const int colours = oneChannel                          ? 1
                            : colorSpace == DataStorage::csGray ? 1
                            : colorSpace == DataStorage::csCMYK ? 4
                            : colorSpace == DataStorage::csNone ? 0
                                                                : 3;
        // A channel ID the format does not have (below -3, or past its
        // channels), one past the mode's colours (a layer's channels are
        // its colours, its transparency and its masks: the file's extra
        // channels belong to the merged image alone), or one the record
        // gave before: that channel's data say nothing one can place. They
        // are skipped by their length, and the layer is said.
        std::vector<std::int16_t> ids;
        for (ChannelStruct& entry : record.channels) {
            const bool unknown = entry.id < -3 || entry.id >= std::int16_t(PsdLimits::maxChannels) ||
                                 (colours > 0 && entry.id >= colours);
            const bool twice = std::find(ids.begin(), ids.end(), entry.id) != ids.end();
            ids.push_back(entry.id);
            if (unknown || twice) {
                entry.channel = DataStorage::chNone;
                entry.damaged = true;
                lost = true;
            }
        }
        // Some of the mode's colour channels without the others: a colour
        // channel's ID was changed into another one.
        int given = 0;
        for (int c = 0; c < colours; ++c)
            given += std::find(ids.begin(), ids.end(), std::int16_t(c)) != ids.end() ? 1 : 0;
        if (given > 0 && given < colours)
            lost = true;
        // A layer's transparency without any of its colours: a colour
        // channel's ID was changed into the transparency's. (Group records
        // carry no pixels; records of a mask alone hold no transparency.)
        const bool transparency = std::find(ids.begin(), ids.end(), std::int16_t(-1)) != ids.end();
        if (given == 0 && colours > 0 && transparency && record.sectionType == 0)
            lost = true;
        for (ChannelStruct& entry : record.channels) {
            const bool used = entry.channel != DataStorage::chNone;
            if (entry.length > available - std::min(available, at)) {
                at = available;
                entry.damaged = true;
                lost = lost || used;
                continue;
            }
            at += entry.length;
            IRect area = record.rect;
            if (entry.channel == DataStorage::chMask) {
                const bool empty = record.maskRect.right <= record.maskRect.left ||
                                   record.maskRect.bottom <= record.maskRect.top;
                if (!empty || entry.length <= 2)
                    area = record.maskRect;
            } else if (entry.id == -3) {
                area = record.realMaskRect;
            }
            const std::uint64_t w = side(area.left, area.right), h = side(area.top, area.bottom);
            // A layer rectangle turned inside out holds no rows for the data
            // its channels carry.
            const bool inverted = area.right < area.left || area.bottom < area.top;
            if (inverted && used && entry.length > 2) {
                entry.damaged = true;
                lost = true;
                continue;
            }
            if (w == 0 || h == 0)
                continue;
            // Rows with no room for the compression word.
            if (entry.length < 2) {
                entry.damaged = true;
                lost = lost || used;
                continue;
            }
            if (w > maxSide || h > maxSide) {
                entry.damaged = true;
                lost = lost || used;
                continue;
            }
            // What the channel's length must at least hold for its rows.
            seekOrFail(start + at - entry.length);
            const unsigned compression = ReadWord();
            const std::uint64_t rowBytes = w * sampleBytes;
            const std::uint64_t data = entry.length - 2;
            std::uint64_t least = 0;
            if (compression == psdRLE)
                least = h * (version == 2 ? 4 : 2) + h * 2 * ((rowBytes + 127) / 128);
            else if (compression == psdZip || compression == psdZipPredict)
                least = h * rowBytes / 1032;
            else
                least = h * rowBytes;
            if (least > data) {
                entry.damaged = true;
                lost = lost || used;
                continue;
            }
            if (!used)
                continue;
            limits.checkPixels(w, h, "PSD layer channel");
            decoded += w * h * sampleBytes;
            if (decoded > budget)
                throw FileFormatError::limitExceeded("PSD layer samples", decoded, budget);
            seekOrFail(start + at - entry.length);
            SharedPtr<DataChannel> channel(new DataChannel(ISize(int(w), int(h)), channelType));
            if (!ReadChannel(*channel.data(), entry.channel, entry.length - 2)) {
                entry.damaged = true;
                lost = true;
            }
            entry.data = channel;
        }
        damagedChannels = damagedChannels || lost;
        if (lost)
            warnings << QCoreApplication::translate("FileFormat", "Layer \"%1\": a damaged channel was left out.")
                            .arg(record.name);
    }
    seekOrFail(start + std::min<unsigned long long>(at, available));
}

void PsdFileStruct::readAdditionalLayerInfo(unsigned long long end)
{
    while (Position() + 12 <= end) {
        const unsigned long long at = Position();
        const std::uint32_t signature = ReadLong();
        if (signature != fourCC("8BIM") && signature != fourCC("8B64")) {
            sayBytesLeftInSection(at, end);
            return;
        }
        const std::uint32_t key = ReadLong();
        const unsigned long long lengthAt = Position();
        unsigned long long length = version == 2 && longLengthKey(key) ? ReadLongLong() : ReadLong();
        const unsigned long long start = Position();
        const bool layerBlock = key == fourCC("Lr16") || key == fourCC("Lr32");
        if (length > end - std::min(end, start)) {
            droppedRecords = droppedRecords || layerBlock;
            if (!layerBlock)
                sayLengthPastSectionEnd(lengthAt, end);
            throw damagedLayers();
        }
        length = std::min<unsigned long long>((length + 3) & ~3ull, end - start);
        if (layerBlock)
            readLayerBlock(start + length);
        seekOrFail(start + length);
    }
    // (bytes too few for a block's head)
    sayBytesLeftInSection(Position(), end);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
