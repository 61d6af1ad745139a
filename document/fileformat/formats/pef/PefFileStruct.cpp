#include "document/fileformat/formats/pef/PefFileStruct.h"

#include "document/fileformat/formats/pef/PefTags.h"

#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include "datastorage/ChannelSet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileFormatError cannotCreate()
{
    return FileFormatError(ErrorKind::Generic,
                           QCoreApplication::translate("FileFormat", "Can not create PefFileStruct!"));
}

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

FileFormatError readError()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Read error!"));
}

QIODevice* requireDevice(QIODevice* device)
{
    if (!device)
        throw cannotCreate();
    return device;
}

// An ASCII value up to its terminating zero, white space removed.
QString text(const PDataNode& node)
{
    QByteArray bytes = node.GetByteArrayValue(0);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes).trimmed();
}

} // namespace

PefFileStruct::PefFileStruct(QIODevice* device) : TagsFileStruct(requireDevice(device), 0x4949)
{
    const unsigned short order = ReadFormat();
    if (order != 0x4949 && order != 0x4D4D)
        throw cannotCreate();
    Seek(0);
}

PefFileStruct::~PefFileStruct() = default;

bool PefFileStruct::ReadMetaData(PContainerNode root)
{
    m_noteRead = false;
    // (A metadata directory that spends the walks' budget is set aside
    // and said, as for every TIFF file.)
    {
        QStringList leftOut;
        if (!ReadMetaDataSettingAside(root, &leftOut))
            return false;
        NoteLeftOut(leftOut);
    }
    // (The directories follow the sensor data: a file cut before its first
    // one ends before its image.)
    TagsFileStruct::RefuseDirectoriesPastEnd(root.GetSubContainer("TMP"), {"IFD0"});
    ColorPlanes = 3;
    Orientation = 1;
    BitsPerSample = 12;
    unsigned blacks[4] = {0, 0, 0, 0}; // red, green, green, blue
    bool blacksGiven = false;
    StripIndex = 0;
    MosaicType = 5;
    CFARepeatRows = 2;
    CFARepeatCols = 2;

    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;
    namespace T0 = PefTags::Ifd0;
    const CameraTags::DeclaredTags t0(ifd0, this);
    // The raw image's tags stored with no values are refused.
    TagsFileStruct::RefuseNoValues(ifd0, {T0::Orientation.name, T0::ImageWidth.name, T0::ImageLength.name,
                                          T0::BitsPerSample.name, T0::Compression.name, T0::StripOffsets.name,
                                          T0::StripByteCounts.name, T0::RowsPerStrip.name, T0::ExifIFD.name,
                                          T0::Model.name});
    // The EXIF directory's pointer as IFD0 stores it (the tag engine
    // follows it and keeps no entry): one the declaration cannot use
    // refuses the file.
    CameraTags::DeclaredTags(entryAgain(ifd0, T0::ExifIFD), this).has(T0::ExifIFD);
    // (Its place too: at 0 or in the header it is no directory, and the
    // values the development takes from it, the Huffman table among them,
    // are not there.)
    {
        const QString why = CameraTags::PointerUnfit(*this, T0::ExifIFD, ifd0);
        if (!why.isEmpty())
            throw FileFormatError(ErrorKind::ReadError, CameraTags::RefusalText(T0::ExifIFD.name, why));
    }
    if (t0.has(T0::Orientation))
        Orientation = static_cast<unsigned short>(t0.u(T0::Orientation));
    if (t0.has(T0::Make))
        Make = text(t0.node(T0::Make));
    if (t0.has(T0::Model)) {
        Model = text(t0.node(T0::Model));
        ModelId = ModelKey(Model);
    }
    // (Without its sizes the sensor's defaults would be taken.)
    for (const CameraTags::Declaration* size : {&T0::ImageWidth, &T0::ImageLength})
        if (!t0.has(*size))
            throw t0.missing(*size);
    Width = t0.u(T0::ImageWidth);
    Height = t0.u(T0::ImageLength);
    if (t0.has(T0::BitsPerSample))
        BitsPerSample = t0.u(T0::BitsPerSample);
    RowsPerStrip = t0.has(T0::RowsPerStrip) ? t0.u(T0::RowsPerStrip) : Height;
    if (t0.has(T0::StripOffsets)) {
        const PDataNode n = t0.node(T0::StripOffsets);
        StripOffsets.assign(std::size_t(n.ValueCount()), 0u);
        for (int i = 0; i < n.ValueCount(); ++i)
            StripOffsets[std::size_t(i)] = n.GetUIntValue(i);
    }
    if (t0.has(T0::StripByteCounts)) {
        const PDataNode n = t0.node(T0::StripByteCounts);
        StripByteCounts.assign(std::size_t(n.ValueCount()), 0u);
        for (int i = 0; i < n.ValueCount(); ++i)
            StripByteCounts[std::size_t(i)] = n.GetUIntValue(i);
    }
    if (t0.has(T0::Compression))
        Compression = t0.u(T0::Compression);
    if (!t0.has(T0::StripOffsets))
        throw t0.missing(T0::StripOffsets);
    // Without the compression the strips must hold the uncompressed rows
    // (TIFF's default); fewer bytes are of a compression not named.
    if (!t0.has(T0::Compression)) {
        std::uint64_t bytes = 0;
        for (unsigned c : StripByteCounts)
            bytes += c;
        if (!StripByteCounts.empty() && bytes < std::uint64_t(Width) * Height * std::max(1u, unsigned(BitsPerSample)) / 8)
            throw t0.missing(T0::Compression);
    }
    // Uncompressed (no tag: TIFF's default), packed or Pentax's Huffman
    // rows; any other compression is refused quoting it.
    if (Compression != 0 && Compression != 1 && Compression != 32773 && Compression != 65535)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported compression: %1").arg(Compression));
    if (t0.has(T0::ResolutionUnit))
        ResolutionUnit = t0.u(T0::ResolutionUnit);
    if (t0.has(T0::XResolution))
        XResolution = t0.d(T0::XResolution);
    if (t0.has(T0::YResolution))
        YResolution = t0.d(T0::YResolution);

    const PContainerNode exif = root.GetSubContainer(QByteArray("EXIF"));
    // The pattern and the maker note (levels, white balance, the Huffman
    // table) are taken from the EXIF directory.
    namespace TE = PefTags::Exif;
    TagsFileStruct::RefuseNoValues(exif, {TE::CFAPattern.name, TE::MakerNote.name});
    if (!exif.IsEmpty()) {
        const CameraTags::DeclaredTags te(exif, this);
        // The maker note's entry as the EXIF directory stores it (the tag
        // engine follows it and keeps no entry): one the declaration
        // cannot use, or one where neither of the note's headers begins
        // (it holds none of the values the development takes), refuses
        // the file.
        const PContainerNode pointer = entryAgain(exif, TE::MakerNote);
        const CameraTags::DeclaredTags tp(pointer, this);
        if (tp.has(TE::MakerNote) && !m_noteRead) {
            const unsigned at = tp.u(TE::MakerNote);
            const QString where =
                at < 8 ? QCoreApplication::translate("FileFormat", "at %1, inside the file's header").arg(at)
                       : QCoreApplication::translate("FileFormat", "at %1, where no Pentax maker note begins").arg(at);
            throw FileFormatError(ErrorKind::ReadError,
                                  CameraTags::RefusalText(TE::MakerNote.name, PointerUnusable(where)));
        }
        CameraTags::ReadExposure(te, CORVANTA_EXPOSURE_ROWS(TE), *this);
        // (Two 16-bit repeat sizes and the colours of 2 x 2 sites, as
        // bytes: a pattern of another type or count is not used, and
        // said.)
        if (te.has(TE::CFAPattern)) {
            const QByteArray value = te.bytes(TE::CFAPattern);
            CFAPattern.resize(16);
            for (int k = 0; k < 16; ++k)
                CFAPattern[k] = char(CfaRgb(static_cast<unsigned char>(value[4 + (k % 4)])));
        }
    }

    const PContainerNode note = root.FindContainer("TMP/MakerNote");
    namespace TM = PefTags::MakerNote;
    TagsFileStruct::RefuseNoValues(note, {TM::WhitePoint.name, TM::BlackLevel.name, TM::ModelID.name,
                                          TM::HuffmanTable.name});
    const CameraTags::DeclaredTags tm(note, this);
    if (!note.IsEmpty()) {
        if (tm.has(TM::WhitePoint)) {
            // Four levels: red, green, green, blue. A level of 0 (an
            // infinite factor or neutral): not used, and said.
            const unsigned r = tm.u(TM::WhitePoint, 0), g1 = tm.u(TM::WhitePoint, 1), g2 = tm.u(TM::WhitePoint, 2),
                           b = tm.u(TM::WhitePoint, 3);
            if (r && g1 && g2 && b) {
                WhiteBalance[0] = float(r) / float(g1);
                WhiteBalance[2] = float(b) / float(g2);
            } else {
                NoteUnusableInput(QLatin1String(TM::WhitePoint.name),
                                  ValueUnusable(QCoreApplication::translate("FileFormat", "a level of 0")));
            }
        }
        // Red, the green of the red rows, the green of the blue rows, blue
        // (three values: red, green, blue; fewer: the first stands for
        // every site).
        if (tm.has(TM::BlackLevel)) {
            static const int order[3][4] = {{0, 0, 0, 0}, {0, 1, 1, 2}, {0, 1, 2, 3}};
            const unsigned count = unsigned(tm.count(TM::BlackLevel));
            const int* at = order[count >= 4 ? 2 : count == 3 ? 1 : 0];
            for (unsigned i = 0; i < 4; ++i)
                blacks[i] = tm.u(TM::BlackLevel, at[i]);
            blacksGiven = true;
        }
        if (tm.has(TM::ModelID))
            ModelId = tm.u(TM::ModelID);
        if (tm.has(TM::LensType)) {
            const QByteArray lens = tm.bytes(TM::LensType);
            LensInfo = GetLensType(unsigned(static_cast<unsigned char>(lens[0])) * 256u +
                                   static_cast<unsigned char>(lens[1]));
        }
    }
    // The Huffman table (kept apart from the tree's entries): the rows of
    // compression 65535 cannot be decoded without it, and refuse the file
    // naming it (ReadImage); other rows do not use it.
    HuffmanBits.clear();
    HuffmanValues.clear();
    m_tableUnusable.clear();
    if (tm.has(TM::HuffmanTable)) {
        const QString why = huffmanTableUnfit(tm.bytes(TM::HuffmanTable));
        if (!why.isEmpty())
            m_tableUnusable = CameraTags::RefusalText(TM::HuffmanTable.name, why);
    } else if (root.GetSubContainer(QByteArray("EXIF")).IsEmpty() && !MetadataLeftOut &&
               entryAgain(root.FindContainer("/TMP/IFD0"), PefTags::Ifd0::ExifIFD).DataNodeCount() == 0) {
        // (No EXIF directory, whose maker note holds the table: its
        // pointer is missing.)
        m_tableUnusable = CameraRaw::TagMissing(PefTags::Ifd0::ExifIFD.name).message();
    } else {
        m_tableUnusable = tm.missing(TM::HuffmanTable).message();
    }
    if (!note.IsEmpty())
        PContainerNode(note).RemoveDataNode(QByteArray(TM::HuffmanTable.name));

    // Every codec of the format holds 16 bits (SetCodec takes 12-bit
    // packing for a depth of 12 only); rows whose bytes are exactly those
    // of 12-bit packing hold 12 bits, whatever depth the file gives them.
    std::uint64_t stored = 0;
    for (unsigned count : StripByteCounts)
        stored += count;
    const bool twelveBitRows = Compression != 65535 && Width > 0 && Height > 0 &&
                               stored == std::uint64_t(Height) * ((std::uint64_t(Width) * 12 + 7) / 8);
    // A depth of no bits holds no sample: refused quoting it.
    if (BitsPerSample == 0)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1").arg(BitsPerSample));
    WhiteLevel = WhiteOfDepth(BitsPerSample, twelveBitRows ? 12 : 16);

    // The black levels are judged as stored, before they are held to 16 bits.
    // (Named by their tag: levels read otherwise than stored, SHORTs taken
    // as a LONG, say, are met here.)
    if (blacksGiven)
        for (unsigned b : blacks)
            if (b >= WhiteLevel && WhiteLevel > 0)
                throw FileFormatError(
                    ErrorKind::ReadError,
                    QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                        QCoreApplication::translate("FileFormat",
                                                    "The white level %1 is not above the black level %2 (tag %3).")
                            .arg(WhiteLevel)
                            .arg(b)
                            .arg(QLatin1String(PefTags::MakerNote::BlackLevel.name)));
    if (blacksGiven)
        RefuseLevels(WhiteLevel, {blacks[0], blacks[1], blacks[2], blacks[3]});
    applyModelMargins();
    // Without a usable pattern the sites are read as red, green / green,
    // blue, as the Olympus reader and dcraw do.
    if (CFAPattern.size() < 16) {
        const char rggb[4] = {0, 1, 1, 2};
        CFAPattern = QByteArray(16, '\0');
        for (int i = 0; i < 16; ++i)
            CFAPattern[i] = rggb[i & 3];
    }
    if (CFAPattern.size() >= 16) {
        if (blacksGiven)
            SetColourBlacks(blacks);
        MovingMosaic();
    } else if (blacksGiven) {
        BlackLevel.assign(ColorPlanes, static_cast<unsigned short>(std::min(blacks[0], 65535u)));
    }
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AsShotNeutral.assign(ColorPlanes, 1.0);
    for (unsigned i = 0; i < ColorPlanes; ++i)
        AsShotNeutral[i] = 1.0 / double(WhiteBalance[i]);
    // Margins that leave nothing of the raw size give an empty active area
    // (refused by the readers) rather than a wrapped-around size.
    ActiveHeight = std::uint64_t(TopMargin) + BottomMargin < Height ? Height - TopMargin - BottomMargin : 0;
    ActiveWidth = std::uint64_t(LeftMargin) + RightMargin < Width ? Width - LeftMargin - RightMargin : 0;
    StripRow = RowsPerStrip;
    return true;
}

PContainerNode PefFileStruct::entryAgain(const PContainerNode& dir, const CameraTags::Declaration& d)
{
    PContainerNode pointer(dir.GetName());
    const QVariant at = dir.GetAttribute("IFD");
    const unsigned entries = dir.GetAttribute("Entries").toUInt();
    if (!at.isValid())
        return pointer;
    pointer.SetAttribute("IFD", at);
    pointer.SetAttribute("Entries", entries);
    for (const char* kept : {kPastEnd, kUnknownType})
        if (dir.GetAttribute(kept).isValid())
            pointer.SetAttribute(kept, dir.GetAttribute(kept));
    const unsigned long long back = Position();
    const std::uint64_t first = at.toULongLong() + 2;
    for (unsigned i = 0; i < entries && EntriesFit(at.toULongLong(), i + 1); ++i) {
        if (!Seek(first + 12ull * i) || ReadWord() != d.number)
            continue;
        Seek(first + 12ull * i);
        PDataNode entry;
        GetTiffTag(entry, 0);
        SetDescription(entry);
        if (!SetAsidePastEnd(pointer, entry) &&
            !pointer.GetAttribute(kPastEnd).toStringList().contains(QLatin1String(d.name)))
            pointer.AddNode(entry);
        break;
    }
    Seek(back);
    return pointer;
}

void PefFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int)
{
    const unsigned long long position = Position();
    const unsigned short order = byteOrder;
    try {
        unsigned char head[8] = {};
        unsigned long long at = offset;
        unsigned base = 0;
        unsigned long long orderAt = 0;
        if (ReadBuffer(head, 4, at) == 4 && std::memcmp(head, "AOC", 3) == 0) {
            base = 0;
            orderAt = std::uint64_t(offset) + 4;
        } else if (ReadBuffer(head + 4, 4, at) == 4 && std::memcmp(head, "PENTAX", 6) == 0) {
            base = offset;
            orderAt = std::uint64_t(offset) + 8;
        } else {
            byteOrder = order;
            Seek(position);
            return;
        }
        if (!Seek(orderAt))
            throw readError();
        m_noteRead = true;
        byteOrder = ReadWord();
        const unsigned count = ReadWord();
        if (count != 0) {
            PContainerNode tmp = root.TakeContainer("TMP");
            PContainerNode note = tmp.TakeContainer("MakerNote");
            // (Where it is, as its offsets count, and its size: values
            // placed inside it are its own entries.)
            note.SetAttribute("IFD", qulonglong(orderAt + 2 - base));
            note.SetAttribute("Entries", count);
            m_noteOrder = byteOrder;
            if (!EntriesFit(orderAt + 2, count))
                note.SetAttribute(kCut, true);
            for (unsigned i = 0; i < count; ++i) {
                PDataNode node;
                GetTiffTag(node, int(base));
                SetMakerNoteDescription(node);
                if (SetAsidePastEnd(note, node))
                    continue;
                // (Values whose offset from the note wraps past 2^32 lie
                // past the end of any file.)
                const QVariant valuesAt = node.GetAttribute("ValuesAt");
                if (base != 0 && valuesAt.isValid() && std::uint64_t(valuesAt.toUInt()) + base > 0xFFFFFFFFu) {
                    MarkPastEnd(note, node.GetName());
                    continue;
                }
                note.AddNode(node);
            }
        }
    } catch (...) {
        // A damaged maker note ends here; what was read stays.
    }
    byteOrder = order;
    try {
        Seek(position);
    } catch (...) {
    }
}

void PefFileStruct::ParseHuffmanTable(const QByteArray& value, unsigned short order)
{
    const auto* d = reinterpret_cast<const unsigned char*>(value.constData());
    const std::size_t size = std::size_t(value.size());
    auto word = [&](std::size_t at) -> unsigned {
        return order == 0x4949 ? unsigned(d[at]) | unsigned(d[at + 1]) << 8 : unsigned(d[at]) << 8 | unsigned(d[at + 1]);
    };
    if (size < 2)
        throw readError();
    const unsigned depth = (word(0) + 12) & 15;
    if (14 + 3 * std::size_t(depth) > size)
        throw readError();
    std::vector<std::pair<unsigned, unsigned>> codes;
    for (unsigned i = 0; i < depth; ++i)
        codes.emplace_back(word(14 + 2 * std::size_t(i)), i);
    std::stable_sort(codes.begin(), codes.end(),
                     [](const std::pair<unsigned, unsigned>& a, const std::pair<unsigned, unsigned>& b) {
                         return a.first < b.first;
                     });
    HuffmanValues.clear();
    for (const auto& c : codes)
        HuffmanValues.push_back(static_cast<unsigned char>(c.second));
    HuffmanBits.assign(16, 0);
    for (unsigned i = 0; i < depth; ++i) {
        const unsigned length = d[14 + 2 * std::size_t(depth) + i];
        if (length == 0 || length > 16) {
            // A half-read table would decode wrong rows: none is kept.
            HuffmanBits.clear();
            HuffmanValues.clear();
            throw readError();
        }
        ++HuffmanBits[length - 1];
    }
}

QString PefFileStruct::huffmanTableUnfit(const QByteArray& value)
{
    const auto* d = reinterpret_cast<const unsigned char*>(value.constData());
    const std::size_t size = std::size_t(value.size());
    if (size < 2)
        return CountUnfit(size, 2);
    const unsigned first = m_noteOrder == 0x4949 ? unsigned(d[0]) | unsigned(d[1]) << 8 : unsigned(d[0]) << 8 | d[1];
    const unsigned depth = (first + 12) & 15;
    if (14 + 3 * std::size_t(depth) > size)
        return CountUnfit(size, 14 + 3 * std::size_t(depth));
    try {
        ParseHuffmanTable(value, m_noteOrder);
        if (Codecs::PentaxHuffmanCodec(HuffmanBits, HuffmanValues).Reset(nullptr, 0))
            return QString();
    } catch (const FileFormatError&) {
    }
    HuffmanBits.clear();
    HuffmanValues.clear();
    QStringList lengths;
    for (unsigned i = 0; i < depth; ++i)
        lengths << QString::number(d[14 + 2 * std::size_t(depth) + i]);
    return ValueUnusable(QCoreApplication::translate("FileFormat", "the code lengths %1, which make no prefix code")
                             .arg(lengths.join(QStringLiteral(", "))));
}

void PefFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const unsigned tag = node.GetAttribute("Id").toUInt();
    if (const char* name = MakerNoteTagName(tag))
        node.SetName(QByteArray(name));
    else
        node.SetName("Unknown (" + node.GetAttribute("Id").toString().toLatin1() + ")");
}

// ---------------------------------------------------------------- sensor rows

void PefFileStruct::SetCodec()
{
    if (Compression == 65535) {
        m_codec = std::make_unique<Codecs::PentaxHuffmanCodec>(HuffmanBits, HuffmanValues);
        return;
    }
    // Uncompressed (no tag: TIFF's default) and packed rows follow the
    // depth: TIFF's 12-bit packing (high bits first), or 14 and 16 bits in
    // two-byte samples; any other layout is refused.
    // (ReadMetaData refuses the other compressions.)
    if (Compression != 0 && Compression != 1 && Compression != 32773)
        throw damaged();
    // Another depth than these is refused quoting it.
    if (BitsPerSample == 12)
        m_codec = std::make_unique<Codecs::StreamPackedCodec>(Codecs::StreamPackedCodec::Raw12Bit, !isLittleEndian());
    else if (BitsPerSample == 14 || BitsPerSample == 16)
        m_codec = std::make_unique<Codecs::PackedCodec>(16, !isLittleEndian());
    else
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1").arg(BitsPerSample));
}

std::pair<std::uint64_t, std::uint64_t> PefFileStruct::stripSpan(unsigned index)
{
    const std::uint64_t size = Size();
    const std::uint64_t start = StripOffsets[index];
    if (index == 0)
        CameraRaw::RequireFirstStripInFile(PefTags::Ifd0::StripOffsets.name, StripOffsets, size);
    if (start >= size)
        return {size, size};
    std::uint64_t end = size;
    if (index < StripByteCounts.size() && StripByteCounts[index] > 0)
        end = std::min(end, start + StripByteCounts[index]);
    // No more than the strip's rows can use (a Huffman sample takes at most
    // 32 bits), so that strips of a hostile file cannot make the reader go
    // over the same bytes again and again.
    const std::uint64_t rows = std::max(1u, std::min(RowsPerStrip, Height));
    end = std::min(end, start + rows * std::uint64_t(Width) * 4 + 16);
    return {start, end};
}

bool PefFileStruct::loadStrip(unsigned index)
{
    const std::pair<std::uint64_t, std::uint64_t> span = stripSpan(index);
    if (span.first >= span.second)
        return false;
    ReaderLimits::current().checkAllocation(span.second - span.first, "PEF strip");
    m_strip.resize(std::size_t(span.second - span.first));
    unsigned long long at = span.first;
    const long long got = ReadBuffer(m_strip.data(), (long long)m_strip.size(), at);
    m_strip.resize(got > 0 ? std::size_t(got) : 0);
    return !m_strip.empty();
}

bool PefFileStruct::ReadScanline(unsigned short* row, unsigned int n)
{
    if (!m_codec)
        SetCodec();
    if (StripRow >= RowsPerStrip) {
        if (StripIndex >= StripOffsets.size())
            return false;
        StripRow = 0;
        if (!loadStrip(StripIndex++))
            return false;
        if (!m_codec->Reset(m_strip.data(), m_strip.size()))
            return false;
    }
    const int got = m_codec->DecodeRow(row, int(n));
    ++StripRow;
    return got == int(n);
}

void PefFileStruct::ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    CameraRaw::CheckImageSize(Width, Height);
    refuseNoActiveArea();
    const ReaderLimits& limits = ReaderLimits::current();
    limits.checkPixels(ActiveWidth, ActiveHeight, "PEF image size");
    limits.checkAllocation(std::uint64_t(Width) * 2, "PEF raw row");
    if (!m_codec)
        SetCodec();
    // A Huffman table that is missing or no prefix code cannot decode a
    // single row: the file is damaged, not short (refused naming it).
    if (Compression == 65535 && !m_tableUnusable.isEmpty())
        throw FileFormatError(ErrorKind::ReadError, m_tableUnusable);
    if (Compression == 65535 && !m_codec->Reset(nullptr, 0))
        throw damaged();
    // The file must hold at least one bit for each stored sample (the
    // densest coding there is): a few bytes that declare a huge image are
    // refused before its planes are made.
    std::uint64_t available = 0;
    for (unsigned i = 0; i < StripOffsets.size() && available < Size(); ++i) {
        const std::pair<std::uint64_t, std::uint64_t> span = stripSpan(i);
        available += span.second - span.first;
    }
    available = std::min<std::uint64_t>(available, Size());
    if (available * 8 < std::uint64_t(Width) * (std::uint64_t(TopMargin) + ActiveHeight))
        throw FileFormatError::readError(); // (the rest lies past the end of the file)

    const DataStorage::Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                        DataStorage::chAlpha, DataStorage::chEnd};
    DataStorage::PixelPlane result(DataStorage::ChannelSet(ids), DataStorage::ChannelType_u16,
                                   ISize(int(ActiveWidth), int(ActiveHeight)), DataStorage::PixelPlane::ProfilePtr());
    DataStorage::DataChannel* channels[3] = {result.channelWriteOnly(DataStorage::chRed),
                                             result.channelWriteOnly(DataStorage::chGreen),
                                             result.channelWriteOnly(DataStorage::chBlue)};
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, int(ActiveHeight));
    std::vector<unsigned short> stored(Width);

    // Rows go into the plane a band of 64 (one row of tiles) at a time.
    const unsigned band = 64;
    std::vector<unsigned short> rows[3];
    for (auto& r : rows)
        r.assign(std::size_t(ActiveWidth) * band, 0);
    unsigned bandStart = 0, inBand = 0;
    auto flush = [&]() {
        if (inBand == 0)
            return;
        for (int k = 0; k < 3; ++k)
            DataStorage::setData(*channels[k], IRect(0, int(bandStart), int(ActiveWidth), int(bandStart + inBand)),
                                 rows[k].data(), unsigned(ActiveWidth * sizeof(unsigned short)));
        bandStart += inBand;
        inBand = 0;
        for (auto& r : rows)
            std::fill(r.begin(), r.end(), 0);
    };

    // Sensor data that ends before the last row is a damaged file, not a
    // picture whose foot is black.
    for (unsigned t = 0; t < TopMargin; ++t) {
        if (!ReadScanline(stored.data(), Width))
            throw CameraRaw::RowError(m_codec.get());
        CountBeyondDepth(stored.data(), Width, BitsPerSample);
    }
    {
        std::vector<unsigned>* hist[3] = {&Histograms[0], &Histograms[1], &Histograms[2]};
        for (unsigned y = 0; y < ActiveHeight; ++y) {
            if (!ReadScanline(stored.data(), Width))
                throw CameraRaw::RowError(m_codec.get());
            const std::size_t base = std::size_t(inBand) * ActiveWidth;
            const unsigned short* in = stored.data() + LeftMargin;
            CountBeyondDepth(stored.data(), Width, BitsPerSample);
            for (unsigned x = 0; x < ActiveWidth; ++x) {
                const unsigned c = std::min<unsigned>(colour(x, y), 2u);
                const unsigned short v = in[x];
                ++(*hist[c])[v];
                rows[c][base + x] = v;
            }
            if (++inBand == band)
                flush();
            helper.NextStep();
        }
        flush();
        const unsigned read = TopMargin + ActiveHeight;
        CountRowsBelow(Height > read ? Height - read : 0, Width, BitsPerSample,
                       [this](unsigned short* row) { return ReadScanline(row, Width); });
        if (BlackLevel.empty()) {
            const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(ActiveWidth) * ActiveHeight, 0xFFFFFFFFu);
            BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[0], unsigned(n / 4))));
            BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[1], unsigned(n / 2))));
            BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[2], unsigned(n / 4))));
        }
        AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
    }
    plane.swap(result);
}

void PefFileStruct::refuseNoActiveArea() const
{
    // (The margins of the model: the stored size must leave 2 x 2 sites.)
    namespace T0 = PefTags::Ifd0;
    if (ActiveWidth < 2)
        throw CameraRaw::TagOutside(T0::ImageWidth.name, Width, std::uint64_t(LeftMargin) + RightMargin + 2,
                                    0xFFFFFFFFu);
    if (ActiveHeight < 2)
        throw CameraRaw::TagOutside(T0::ImageLength.name, Height, std::uint64_t(TopMargin) + BottomMargin + 2,
                                    0xFFFFFFFFu);
}

// ---------------------------------------------------------------- previews

namespace {

QByteArray previewBytes(const PContainerNode& root, const char* directory)
{
    const PContainerNode ifd = root.FindContainer(QByteArray("TMP/") + directory);
    if (ifd.IsEmpty())
        return QByteArray();
    return ifd.GetDataNode(QByteArray("JPEGInterchangeFormatArray")).GetByteArrayValue(0);
}

// Decodes a preview at the largest 1/8, 1/4 or 1/2 scale that still reaches
// `size` on one side (full size when none does); with `needSize` a preview
// whose longer side is below `size` is not taken.
bool decodePreview(const QByteArray& bytes, unsigned size, bool needSize, unsigned short orientation,
                   DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (bytes.isEmpty())
        return false;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Jpeg::JpegReader reader(&buffer);
    reader.readHeader(true, false);
    const unsigned w = reader.m_cinfo.image_width, h = reader.m_cinfo.image_height;
    ReaderLimits::current().checkPixels(w, h, "PEF preview");
    if (needSize && std::max(w, h) < size)
        return false;
    unsigned denominator = 1;
    for (unsigned d : {8u, 4u, 2u})
        if (w / d >= size || h / d >= size) {
            denominator = d;
            break;
        }
    reader.readScaledImage(plane, denominator, false, orientation, progress);
    return true;
}

} // namespace

std::list<Detail::SizeT<int>> PefFileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<Detail::SizeT<int>> sizes;
    for (const char* directory : {"IFD2", "IFD1"}) {
        try {
            QByteArray bytes = previewBytes(root, directory);
            if (bytes.isEmpty())
                continue;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            Jpeg::JpegReader reader(&buffer);
            if (reader.readHeader(false, false) != 1)
                continue;
            sizes.push_back(Detail::SizeT<int>(int(reader.m_cinfo.image_width), int(reader.m_cinfo.image_height)));
        } catch (...) {
            // this preview is left out
        }
    }
    return sizes;
}

bool PefFileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    try {
        if (decodePreview(previewBytes(root, "IFD1"), size, true, Orientation, plane, progress))
            return true;
    } catch (...) {
        // on to the second preview
    }
    try {
        return decodePreview(previewBytes(root, "IFD2"), size, false, Orientation, plane, progress);
    } catch (...) {
        return false;
    }
}

bool PefFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    refuseNoActiveArea();
    const bool turned = Orientation >= 5;
    info.width = int(turned ? ActiveHeight : ActiveWidth);
    info.height = int(turned ? ActiveWidth : ActiveHeight);
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    info.channelType = DataStorage::ChannelType_u16;
    return ActiveWidth != 0 && ActiveHeight != 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
