#include "document/fileformat/formats/srw/SrwFileStruct.h"

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/camera/JpegPreview.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"
#include "document/fileformat/formats/srw/SrwTags.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileFormatError cannotCreate()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Can not create SrwFileStruct!"));
}

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// The values of one directory's declared tags (SrwTags.h).
using Tags = CameraTags::DeclaredTags;
using CameraTags::Declaration;

struct MakerNoteName {
    unsigned id;
    const char* name;
};

const MakerNoteName kMakerNoteNames[] = {
    {0x0001, "MakerNoteVersion"},
    {0x0043, "CameraTemperature"},
    {0xA001, "FirmwareName"},
    {0xA003, "LensType"},
    {0xA004, "LensFirmware"},
    {0xA010, "SensorAreas"},
    {0xA011, "ColorSpace"},
    {0xA012, "SmartRange"},
    {0xA013, "ExposureCompensation"},
    {0xA014, "ISO"},
    {0xA018, "ExposureTime"},
    {0xA019, "FNumber"},
    {0xA01A, "FocalLengthIn35mmFormat"},
    {0xA020, "EncryptionKey"},
    {0xA021, "WB_RGGBLevelsUncorrected"},
    {0xA022, "WB_RGGBLevelsAuto"},
    {0xA023, "WB_RGGBLevelsIlluminator1"},
    {0xA024, "WB_RGGBLevelsIlluminator2"},
    {0xA028, "WB_RGGBLevelsBlack"},
    {0xA030, "ColorMatrix"},
    {0xA031, "ColorMatrixSRGB"},
    {0xA032, "ColorMatrixAdobeRGB"},
    {0xA040, "ToneCurve1"},
    {0xA041, "ToneCurve2"},
    {0xA042, "ToneCurve3"},
    {0xA043, "ToneCurve4"},
};

// Per-model geometry before the top-margin rounding; -1 leaves the value.
struct Geometry {
    unsigned key;
    int top, left, right, bottom;
    unsigned compression; // 0: as read
    unsigned whiteLevel;  // 0: from the depth
};

const Geometry kGeometry[] = {
    {0x867964A6, -1, -1, 10, 18, 0, 0},      // EK-GN120
    {0x9DEEB8CF, 4, -1, 107, 18, 0, 0},      // EX2F
    {0xAFA38892, 4, 8, 8, -1, 0, 0},         // NX11
    {0xB399FA35, 36, 92, 28, 20, 0, 0},      // NX3000
    {0xD8A4B804, 4, 8, 8, -1, 0, 0},         // NX10
    {0xE8333098, 2, 46, 58, 56, 32771, 0},   // NX210
    {0xEA92DA86, -1, -1, 10, 18, 0, 0},      // NX30
    {0xF0EA6BEE, -1, -1, 10, 18, 0, 0},      // NX300
    {0xF12801D9, 2, 46, 58, 56, 32769, 4095}, // NX200
    {0xF36EBF80, 4, 8, 8, -1, 0, 0},         // NX100
    {0xF389EBC7, 2, 46, 58, 56, 32771, 0},   // NX20
    {0x199032BE, 2, 46, 58, 24, 32771, 0},   // NX1000
    {0x05AC4120, 14, -1, 56, 24, 0, 4095},   // WB2000
    {0x0B259D50, -1, -1, -1, 18, 0, 0},      // NX2000
};

constexpr unsigned kEx1 = 0xAAAC415F; // EX1: its geometry depends on the stored width

} // namespace

SrwFileStruct::SrwFileStruct(QIODevice* device) : TagsFileStruct(device, 0)
{
    if (!device)
        throw cannotCreate();
    if (!Seek(0))
        throw cannotCreate();
    const unsigned short order = ReadFormat();
    if (order != 0x4949 && order != 0x4D4D)
        throw cannotCreate();
    Seek(0);
}

SrwFileStruct::~SrwFileStruct() = default;

void SrwFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    for (const MakerNoteName& entry : kMakerNoteNames) {
        if (entry.id == id) {
            node.SetName(entry.name);
            return;
        }
    }
    node.SetName("Unknown (" + QByteArray::number(id) + ")");
}

void SrwFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int)
{
    const unsigned long long back = Position();
    try {
        if (Seek(offset)) {
            const unsigned count = ReadWord();
            // Each entry takes 12 bytes of the file: a directory that runs
            // past the end is marked, and read as far as it goes.
            if (count != 0) {
                PContainerNode tmp = root.GetSubContainer("TMP");
                if (tmp.IsEmpty()) {
                    tmp.SetName("TMP");
                    root.AddNode(tmp);
                }
                PContainerNode note = tmp.GetSubContainer("MakerNote");
                if (note.IsEmpty()) {
                    note.SetName("MakerNote");
                    tmp.AddNode(note);
                }
                if (!EntriesFit(offset, count))
                    note.SetAttribute(kCut, true);
                // Where the note lies, for the values placed inside it.
                note.SetAttribute("IFD", offset);
                note.SetAttribute("Entries", count);
                for (unsigned i = 0; i < count; ++i) {
                    PDataNode entry;
                    const unsigned long long next = Position() + 12;
                    GetTiffTag(entry, int(offset));
                    SetMakerNoteDescription(entry);
                    // Value offsets count from the note's first byte: kept
                    // as positions in the file. One whose sum with the
                    // note's place passes 2^32 lies past the end of any
                    // such file (taken modulo 2^32, it would name bytes
                    // before the note).
                    const QVariant at = entry.GetAttribute("ValuesAt");
                    if (at.isValid()) {
                        const std::uint64_t where = at.toULongLong() + offset;
                        entry.SetAttribute("ValuesAt", QVariant::fromValue<qulonglong>(where));
                        if (where > 0xFFFFFFFFull) {
                            entry.ClearValues();
                            entry.SetAttribute(kPastEnd, true);
                        }
                    }
                    if (!SetAsidePastEnd(note, entry))
                        note.AddNode(entry);
                    Seek(next);
                }
            }
        }
    } catch (...) {
        // a damaged maker note ends here; the entries read so far stay
    }
    Seek(back);
}

bool SrwFileStruct::ReadMetaData(PContainerNode root)
{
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
    MosaicType = 5;
    CFARepeatRows = 2;
    CFARepeatCols = 2;
    PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;
    PContainerNode raw = ifd0.GetSubContainer("SubIFD1");
    // The raw image's tags stored with no values are refused.
    // (The model chooses the margins and colour tables.)
    namespace T = SrwTags;
    CameraTags::RefuseNoValues(ifd0, {&T::Orientation, &T::SubIFDs, &T::ExifIFD, &T::Model});
    CameraTags::RefuseNoValues(root.GetSubContainer("EXIF"), {&T::MakerNote});
    CameraTags::RefuseNoValues(root.FindContainer("/TMP/MakerNote"),
                               {&T::WB_RGGBLevelsUncorrected, &T::WB_RGGBLevelsBlack});
    CameraTags::RefuseNoValues(raw, {&T::ImageWidth, &T::ImageLength, &T::BitsPerSample, &T::StripOffsets,
                                     &T::RowsPerStrip, &T::CFAPattern, &T::Compression, &T::StripByteCounts,
                                     // the row table, which chooses the codec
                                     &T::RowTable, &T::RowTableLength});
    // The pointers the tag engine follows, as the file stores them: the
    // SubIFDs (the raw image's directory) and the maker note (which makes
    // the file Samsung's) are refused where their rows cannot take them.
    // (A maker note placed in the header or inside the EXIF directory is
    // no Samsung one: refused, as a file without it is not an SRW file.)
    for (const auto& pointer : {std::make_pair(&T::SubIFDs, ifd0),
                                std::make_pair(&T::MakerNote, root.GetSubContainer("EXIF"))}) {
        const QString why = CameraTags::PointerUnfit(*this, *pointer.first, pointer.second);
        if (!why.isEmpty())
            throw FileFormatError(ErrorKind::ReadError, CameraTags::RefusalText(pointer.first->name, why));
    }
    // (Without the second SubIFD there is no raw image.)
    if (raw.IsEmpty())
        throw CameraRaw::TagMissing(T::SubIFDs.name);
    // (The strips' sizes are not taken, their row is: one it refuses.)
    Tags(raw, this).has(T::StripByteCounts);

    const Tags t0(ifd0, this);
    if (t0.has(SrwTags::Orientation))
        Orientation = static_cast<unsigned short>(t0.u(SrwTags::Orientation));
    if (t0.has(SrwTags::Make))
        Make = t0.text(SrwTags::Make);
    if (t0.has(SrwTags::Model)) {
        Model = t0.text(SrwTags::Model);
        ModelId = ModelKey(Model);
    }
    if (t0.has(SrwTags::ResolutionUnit))
        ResolutionUnit = t0.u(SrwTags::ResolutionUnit);
    if (t0.has(SrwTags::XResolution))
        XResolution = t0.d(SrwTags::XResolution);
    if (t0.has(SrwTags::YResolution))
        YResolution = t0.d(SrwTags::YResolution);

    if (!raw.IsEmpty()) {
        const Tags tr(raw, this);
        // (Without its sizes the sensor's defaults would be taken.)
        for (const Declaration* size : {&SrwTags::ImageWidth, &SrwTags::ImageLength})
            if (!tr.has(*size))
                throw tr.missing(*size);
        CameraSensor::Width = tr.u(SrwTags::ImageWidth);
        CameraSensor::Height = tr.u(SrwTags::ImageLength);
        if (tr.has(SrwTags::BitsPerSample))
            BitsPerSample = tr.u(SrwTags::BitsPerSample);
        // (The strips and the codec are needed: without them another
        // codec, or none, would read other bytes.)
        for (const Declaration* needed : {&SrwTags::StripOffsets, &SrwTags::Compression})
            if (!tr.has(*needed))
                throw tr.missing(*needed);
        if (tr.has(SrwTags::StripOffsets)) {
            StripOffsets.resize(std::size_t(tr.count(SrwTags::StripOffsets)));
            for (int i = 0; i < tr.count(SrwTags::StripOffsets); ++i)
                StripOffsets[std::size_t(i)] = tr.u(SrwTags::StripOffsets, i);
        }
        RowsPerStrip = CameraSensor::Height;
        if (tr.has(SrwTags::RowsPerStrip))
            RowsPerStrip = tr.u(SrwTags::RowsPerStrip);
        if (tr.has(SrwTags::CFAPattern)) {
            const QByteArray bytes = tr.bytes(SrwTags::CFAPattern);
            const QString colours = CameraTags::PatternColoursUnfit(bytes);
            if (!colours.isEmpty())
                throw FileFormatError(ErrorKind::ReadError,
                                      CameraTags::RefusalText(SrwTags::CFAPattern.name, colours));
            if (!bytes.isEmpty()) { // an empty pattern counts as none
                CFAPattern = QByteArray(std::max(16, bytes.size()), '\0');
                for (int start = 0; start + bytes.size() <= CFAPattern.size(); start += bytes.size())
                    for (int i = 0; i < bytes.size(); ++i)
                        CFAPattern[start + i] = char(CfaRgb(static_cast<unsigned char>(bytes[i])));
            }
        }
        if (tr.has(SrwTags::Compression))
            Compression = tr.u(SrwTags::Compression);
        if (tr.has(SrwTags::RowTable)) {
            CFAPattern.clear();
            const unsigned t = tr.u(SrwTags::RowTable);
            // (A length the table cannot use is refused by name: without
            // it another codec would be chosen.)
            if (t != 0 && !tr.has(SrwTags::RowTableLength) && !tr.whySetAside(SrwTags::RowTableLength).isEmpty())
                throw tr.missing(SrwTags::RowTableLength);
            const unsigned rows = tr.has(SrwTags::RowTableLength) ? tr.u(SrwTags::RowTableLength) / 4 : 0;
            if (t != 0 && rows != 0) {
                // One offset per stored row, all inside the file, from the
                // first strip's start.
                if (StripOffsets.empty() || rows > CameraSensor::Height ||
                    std::uint64_t(t) + 4ull * rows > Size())
                    throw damaged();
                const unsigned base = StripOffsets.front();
                std::vector<unsigned char> bytes(std::size_t(rows) * 4);
                unsigned long long pos = t;
                if (ReadBuffer(bytes.data(), (long long)bytes.size(), pos) != (long long)bytes.size())
                    throw FileFormatError::readError();
                StripOffsets.resize(rows);
                for (unsigned i = 0; i < rows; ++i) {
                    const unsigned char* b = bytes.data() + 4 * i;
                    const unsigned v = unsigned(b[0]) | unsigned(b[1]) << 8 | unsigned(b[2]) << 16 |
                                       unsigned(b[3]) << 24;
                    StripOffsets[i] = v + base;
                }
                RowsPerStrip = 1;
                Compression = 32768;
            }
        } else if (!tr.whySetAside(SrwTags::RowTable).isEmpty()) {
            throw tr.missing(SrwTags::RowTable);
        }
    }

    // The EXIF directory's pointer as IFD0 stores it (the tag engine
    // follows it and keeps no entry): one the declaration cannot use leads
    // to no EXIF directory and no maker note, and is said.
    bool exifUsable = true;
    {
        PContainerNode pointers("IFD0");
        pointers.SetAttribute("IFD", ifd0.GetAttribute("IFD"));
        pointers.SetAttribute("Entries", ifd0.GetAttribute("Entries"));
        const std::uint64_t at = ifd0.GetAttribute("IFD").toULongLong();
        const unsigned entries = ifd0.GetAttribute("Entries").toUInt();
        const unsigned long long back = Position();
        for (unsigned i = 0; i < entries && EntriesFit(at, i + 1); ++i) {
            if (!Seek(at + 2 + 12ull * i) || ReadWord() != SrwTags::ExifIFD.number)
                continue;
            Seek(at + 2 + 12ull * i);
            PDataNode entry;
            GetTiffTag(entry, 0);
            SetDescription(entry);
            pointers.AddNode(entry);
            exifUsable = Tags(pointers, this).has(SrwTags::ExifIFD);
            // Where the EXIF directory lies, for the values placed inside it.
            PContainerNode exif = root.GetSubContainer("EXIF");
            const unsigned exifAt = exifUsable ? Tags(pointers, this).u(SrwTags::ExifIFD) : 0;
            if (!exif.IsEmpty() && exifAt >= 8 && std::uint64_t(exifAt) + 2 <= Size() && Seek(exifAt)) {
                exif.SetAttribute("IFD", exifAt);
                exif.SetAttribute("Entries", unsigned(ReadWord()));
            }
            break;
        }
        Seek(back);
    }

    PContainerNode exif = exifUsable ? root.GetSubContainer("EXIF") : PContainerNode();
    if (!exif.IsEmpty()) {
        const Tags te(exif, this);
        CameraTags::ReadExposure(te, CORVANTA_EXPOSURE_ROWS(SrwTags), *this);
    }

    // An EXIF or maker-note pointer that leads nowhere usable: said.
    CheckInputPointers(
        [this](std::uint64_t at, unsigned n, unsigned char* out) {
            unsigned long long pos = at;
            return ReadBuffer(out, (long long)n, pos) == (long long)n;
        },
        isLittleEndian(), SrwTags::ExifIFD, SrwTags::MakerNote);
    PContainerNode note = exifUsable ? root.FindContainer("/TMP/MakerNote") : PContainerNode();
    if (!note.IsEmpty()) {
        const Tags tn(note, this);
        if (tn.has(SrwTags::WB_RGGBLevelsUncorrected)) {
            // As stored, 32 bits each: a level at or below its black is
            // no gain, and the balance is not taken (said).
            long long l[4];
            for (int i = 0; i < 4; ++i)
                l[i] = tn.u(SrwTags::WB_RGGBLevelsUncorrected, i);
            if (tn.has(SrwTags::WB_RGGBLevelsBlack))
                for (int i = 0; i < 4; ++i)
                    l[i] -= tn.u(SrwTags::WB_RGGBLevelsBlack, i);
            if (l[0] > 0 && l[1] > 0 && l[2] > 0 && l[3] > 0) {
                WhiteBalance[0] = float(double(l[0]) / double(l[1]));
                WhiteBalance[2] = float(double(l[3]) / double(l[2]));
            } else {
                NoteUnusableInput(
                    QLatin1String(SrwTags::WB_RGGBLevelsUncorrected.name),
                    ValueUnusable(QStringLiteral("%1 %2 %3 %4").arg(l[0]).arg(l[1]).arg(l[2]).arg(l[3])));
            }
        }
        if (tn.has(SrwTags::LensType))
            LensInfo = GetLensType(tn.u(SrwTags::LensType));
    }

    const long long rawW = CameraSensor::Width, rawH = CameraSensor::Height;
    CameraRaw::CheckImageSize(std::uint64_t(rawW), std::uint64_t(rawH));
    if (ModelId == kEx1) {
        if (rawW < 3689) {
            TopMargin = 2;
            RightMargin = 8;
            BottomMargin = 20;
        } else {
            if (rawH < 2750)
                throw damaged();
            TopMargin = 10;
            RightMargin = unsigned(rawW - 3668);
            BottomMargin = unsigned(rawH - 2750);
        }
    }
    for (const Geometry& g : kGeometry) {
        if (g.key != ModelId)
            continue;
        if (g.top >= 0)
            TopMargin = unsigned(g.top);
        if (g.left >= 0)
            LeftMargin = unsigned(g.left);
        if (g.right >= 0)
            RightMargin = unsigned(g.right);
        if (g.bottom >= 0)
            BottomMargin = unsigned(g.bottom);
        if (g.compression)
            Compression = g.compression;
        break;
    }
    // The depth each codec (the model's) holds: 12 bits for the packed
    // rows, 16 for the 16-bit words and the block codecs; a model's own
    // white level stands for the depth's.
    WhiteLevel = WhiteOfDepth(BitsPerSample, Compression == 32770 || Compression == 32771 ? 12 : 16);
    for (const Geometry& g : kGeometry)
        if (g.key == ModelId && g.whiteLevel)
            WhiteLevel = static_cast<unsigned short>(g.whiteLevel);
    TopMargin = (TopMargin + 2) & ~1u;
    // Margins that do not fit the stored size would wrap the active size.
    if (std::uint64_t(LeftMargin) + RightMargin > std::uint64_t(rawW) ||
        std::uint64_t(TopMargin) + BottomMargin > std::uint64_t(rawH))
        throw damaged();
    if (CFAPattern.isEmpty()) {
        CFAPattern.resize(16);
        for (int i = 0; i < 16; ++i)
            CFAPattern[i] = char((0x61616161u >> (2 * i)) & 3);
    }
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AsShotNeutral.assign(ColorPlanes, 1.0);
    for (unsigned i = 0; i < ColorPlanes; ++i)
        AsShotNeutral[i] = 1.0 / double(WhiteBalance[i]);
    Height = CameraSensor::Height - TopMargin - BottomMargin;
    Width = CameraSensor::Width - LeftMargin - RightMargin;
    MovingMosaic();
    StripIndex = 0;
    StripRow = RowsPerStrip;
    return true;
}

bool SrwFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    info.width = int(Width);
    info.height = int(Height);
    if (Orientation > 4)
        std::swap(info.width, info.height);
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    info.channelType = DataStorage::ChannelType_u16;
    return Width != 0 && Height != 0;
}

void SrwFileStruct::ReportedSize(unsigned& w, unsigned& h) const
{
    if (Orientation > 4)
        std::swap(w, h);
}

// ---------------------------------------------------------------- sensor data

void SrwFileStruct::SetCodec()
{
    m_rowOffsets = false;
    switch (Compression) {
    case 32768:
        m_codec.reset(new Codecs::SamsungCodec(false));
        m_rowOffsets = true;
        break;
    case 32769:
        m_codec.reset(new Codecs::PackedCodec(16, false));
        break;
    case 32770:
        m_codec.reset(new Codecs::StreamPackedCodec(Codecs::StreamPackedCodec::Raw12Bit, false));
        break;
    case 32771:
        m_codec.reset(new Codecs::StreamPackedCodec(Codecs::StreamPackedCodec::Raw12BitR, false));
        break;
    case 32772:
        m_codec.reset(new Codecs::SamsungHuffmanCodec());
        break;
    case 32773:
        m_codec.reset(new Codecs::SamsungCodec5(false));
        break;
    default:
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported compression: %1").arg(Compression));
    }
    loadSensorBytes();
}

void SrwFileStruct::loadSensorBytes()
{
    m_bytes.clear();
    m_base = 0;
    const std::uint64_t size = Size();
    std::uint64_t first = size, last = 0;
    CameraRaw::RequireFirstStripInFile("StripOffsets", StripOffsets, size);
    for (unsigned offset : StripOffsets) {
        if (offset >= size)
            continue;
        first = std::min<std::uint64_t>(first, offset);
        last = std::max<std::uint64_t>(last, offset);
    }
    const std::uint64_t samples = (std::uint64_t(TopMargin) + Height) * CameraSensor::Width;
    if (first >= size) {
        CameraRaw::CheckSensorData(0, samples, 1.0);
        return;
    }
    // Two bytes a sample at most, and slack for the codecs' headers.
    const std::uint64_t rows = RowsPerStrip ? std::min<std::uint64_t>(RowsPerStrip, CameraSensor::Height) : 1;
    const std::uint64_t end = std::min(size, last + rows * CameraSensor::Width * 2 + 0x10000);
    ReaderLimits::current().checkAllocation(end - first, "SRW sensor data");
    m_bytes.resize(std::size_t(end - first));
    unsigned long long pos = first;
    const long long got = ReadBuffer(m_bytes.data(), (long long)m_bytes.size(), pos);
    m_bytes.resize(got > 0 ? std::size_t(got) : 0);
    m_base = first;
    // The densest coding of each codec: 16 and 12 bits, Huffman codes of
    // at least 2 bits, the block codecs' groups of 16 in 9 and 4 bits.
    const double bits = Compression == 32769                          ? 16.0
                        : Compression == 32770 || Compression == 32771 ? 12.0
                        : Compression == 32772                         ? 2.0
                        : Compression == 32768                         ? 9.0 / 16
                                                                       : 4.0 / 16;
    CameraRaw::CheckSensorData(m_bytes.size(), samples, bits);
    if (m_rowOffsets)
        m_codec->Reset(m_bytes.data(), m_bytes.size());
}

bool SrwFileStruct::ReadScanline(unsigned short* row, unsigned count)
{
    if (!m_codec)
        return false;
    if (StripRow == RowsPerStrip) {
        StripRow = 0;
        if (StripIndex >= StripOffsets.size())
            return false;
        const unsigned long long offset = StripOffsets[StripIndex++];
        if (offset < m_base || offset - m_base >= m_bytes.size())
            return false;
        const std::size_t at = std::size_t(offset - m_base);
        if (m_rowOffsets) {
            if (!static_cast<Codecs::SamsungCodec*>(m_codec.get())->SetRowOffset(at))
                return false;
        } else if (!m_codec->Reset(m_bytes.data() + at, m_bytes.size() - at)) {
            return false;
        }
    }
    const int got = m_codec->DecodeRow(row, int(count));
    ++StripRow;
    return got == int(count);
}

void SrwFileStruct::estimateLevels()
{
    if (BlackLevel.empty()) {
        const unsigned n = Width * Height;
        BlackLevel = {static_cast<unsigned short>(GetMinimum(Histograms[0], n / 4)),
                      static_cast<unsigned short>(GetMinimum(Histograms[1], n / 2)),
                      static_cast<unsigned short>(GetMinimum(Histograms[2], n / 4))};
    }
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
}

template <class Rows>
void SrwFileStruct::readRows(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, Rows&& rows)
{
    CameraRaw::MosaicWriter out(plane, Width, Height, CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, int(Height));
    const unsigned rawWidth = CameraSensor::Width;
    // One spare sample: a pair layout of odd width reads one past the row.
    std::vector<unsigned short> a(rawWidth + 1, 0);
    for (unsigned y = 0; y < TopMargin; ++y) {
        if (!ReadScanline(a.data(), rawWidth))
            throw CameraRaw::RowError(m_codec.get());
        CountBeyondDepth(a.data(), rawWidth, BitsPerSample);
    }
    // `rows` answers how many sensor rows it decoded.
    const unsigned read = TopMargin + rows(out, helper, a);
    CountRowsBelow(CameraSensor::Height > read ? CameraSensor::Height - read : 0, rawWidth, BitsPerSample,
                   [this, rawWidth](unsigned short* row) { return ReadScanline(row, rawWidth); });
    out.finish();
    estimateLevels();
    // The codec reads from the bytes: a new read starts with SetCodec.
    m_codec.reset();
    std::vector<unsigned char>().swap(m_bytes);
}

void SrwFileStruct::ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readRows(plane, progress, [this](CameraRaw::MosaicWriter& out, ProgressHelper& helper,
                                     std::vector<unsigned short>& a) {
        const unsigned rawWidth = CameraSensor::Width;
        for (unsigned y = 0; y < Height; ++y) {
            if (!ReadScanline(a.data(), rawWidth))
                throw CameraRaw::RowError(m_codec.get());
            CountBeyondDepth(a.data(), rawWidth, BitsPerSample);
            out.putRow(y, a.data() + LeftMargin, Histograms);
            helper.NextStep();
        }
        return Height;
    });
}

void SrwFileStruct::ReadImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readRows(plane, progress, [this](CameraRaw::MosaicWriter& out, ProgressHelper& helper,
                                     std::vector<unsigned short>& a) {
        const unsigned rawWidth = CameraSensor::Width;
        std::vector<unsigned short> b(rawWidth + 1, 0), upper(Width), lower(Width);
        for (unsigned y = 0; y < Height; y += 2) {
            if (!ReadScanline(a.data(), rawWidth) || !ReadScanline(b.data(), rawWidth))
                throw CameraRaw::RowError(m_codec.get());
            for (unsigned x = 0; x < Width; ++x) {
                const unsigned j = LeftMargin + x;
                upper[x] = (j & 1) ? b[j - 1] : a[j];
                lower[x] = (j & 1) ? b[j] : a[j + 1];
            }
            CountBeyondDepth(a.data(), rawWidth, BitsPerSample);
            CountBeyondDepth(b.data(), rawWidth, BitsPerSample);
            out.putRow(y, upper.data(), Histograms);
            helper.NextStep();
            out.putRow(y + 1, lower.data(), Histograms);
            if (y + 1 < Height)
                helper.NextStep();
        }
        return Height + (Height & 1);
    });
}

void SrwFileStruct::DemosaicPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                                  const CameraRaw::Weigh& weigh)
{
    weigh(0.47);
    DeMosaic(plane, CFAPattern, progress);
}

// ---------------------------------------------------------------- previews

namespace {

QByteArray previewBytes(PContainerNode& root, const char* path)
{
    const PContainerNode dir = root.FindContainer(path);
    const CameraTags::DeclaredTags t(dir, nullptr);
    if (dir.IsEmpty() || !t.has(SrwTags::JPEGInterchangeFormatArray))
        return QByteArray();
    return t.node(SrwTags::JPEGInterchangeFormatArray).GetByteArrayValue(0);
}

} // namespace

std::list<Detail::SizeT<int>> SrwFileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<Detail::SizeT<int>> sizes;
    for (const char* path : {"/TMP/IFD0/SubIFD0", "/TMP/IFD1/SubIFD2"}) {
        unsigned w = 0, h = 0;
        if (CameraRaw::JpegPreviewSize(previewBytes(root, path), w, h))
            sizes.push_back(Detail::SizeT<int>(int(w), int(h)));
    }
    return sizes;
}

bool SrwFileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    const QByteArray second = previewBytes(root, "/TMP/IFD1/SubIFD2");
    unsigned w = 0, h = 0;
    if (!second.isEmpty() && CameraRaw::JpegPreviewSize(second, w, h) && std::max(w, h) >= size) {
        CameraRaw::DecodeJpegPreview(second, plane, size, Orientation, progress);
        return true;
    }
    const QByteArray first = previewBytes(root, "/TMP/IFD0/SubIFD0");
    if (first.isEmpty())
        return false;
    CameraRaw::DecodeJpegPreview(first, plane, size, Orientation, progress);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
