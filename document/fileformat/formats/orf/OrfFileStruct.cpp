#include "document/fileformat/formats/orf/OrfFileStruct.h"

#include "document/fileformat/formats/orf/OrfTags.h"

#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelExchange.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileFormatError cannotCreate()
{
    return FileFormatError(ErrorKind::BadFileFormat,
                           QCoreApplication::translate("FileFormat", "Can not create OrfFileStruct!"));
}

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// An ASCII value up to its first zero byte, without surrounding white space.
QString text(const PDataNode& node)
{
    QByteArray bytes = node.GetByteArrayValue(0);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes).trimmed();
}

// The maker note's black levels: red, the green of the red rows, the green
// of the blue rows, blue (three values: red, green, blue; fewer than three
// repeat the last).
// As the file stores them: they are judged against the white level before
// they are taken.
std::vector<unsigned> blackLevels(const PDataNode& node)
{
    std::vector<unsigned> v;
    for (int i = 0; i < node.ValueCount(); ++i)
        v.push_back(node.GetUIntValue(i));
    if (v.empty())
        return v;
    if (v.size() >= 4)
        return {v[0], v[1], v[2], v[3]};
    while (v.size() < 3)
        v.push_back(v.back());
    return {v[0], v[1], v[1], v[2]};
}

bool validBits(unsigned bits) { return bits >= 1 && bits <= 16; }

// Whether an entry's values out of line lie where its offset from a base
// past 0 wraps (2^32 and more: past the end of any file).
bool wrapsPastBase(const PDataNode& entry, int base)
{
    const QVariant at = entry.GetAttribute("ValuesAt");
    return base != 0 && at.isValid() && std::uint64_t(at.toUInt()) + unsigned(base) > 0xFFFFFFFFu;
}

// The maker note's sub-directory pointer an entry is (null for another
// entry).
const CameraTags::Declaration* subDirectoryPointer(unsigned id)
{
    namespace TM = OrfTags::MakerNote;
    for (const CameraTags::Declaration* d : {&TM::EquipmentIFD, &TM::CameraSettingsIFD, &TM::RawDevelopmentIFD,
                                             &TM::RawDevelopment2IFD, &TM::ImageProcessingIFD, &TM::FocusInfoIFD,
                                             &TM::RawInfoIFD})
        if (d->number == id)
            return d;
    return nullptr;
}

} // namespace

OrfFileStruct::OrfFileStruct(QIODevice* device) : TagsFileStruct(device)
{
    if (!device)
        throw cannotCreate();
    const unsigned short order = ReadFormat();
    if (order != 0x4949 && order != 0x4D4D)
        throw cannotCreate();
    Seek(0);
}

OrfFileStruct::~OrfFileStruct() = default;

// ---------------------------------------------------------------- metadata

bool OrfFileStruct::ReadMetaData(PContainerNode root)
{
    unsigned short magic = 0;
    bool read = false;
    PContainerNode tmp;
    // (A metadata directory that spends the walks' budget is set aside and
    // said, as for every TIFF file: the walk is read again without it.)
    QStringList leftOut;
    ReadMetaDataSettingAside(root, &leftOut, [&] {
        ReadFormat();
        magic = ReadWord();
        tmp = root.TakeContainer("TMP");
        readOffsets.clear();
        resetBudget();
        const unsigned first = ReadLong();
        read = ReadIFD(root, tmp, first, "IFD", 0);
        return read;
    });
    NoteLeftOut(leftOut);
    // (A file its magic names whose first directory lies past its end is
    // cut short.)
    TagsFileStruct::RefuseDirectoriesPastEnd(tmp, {"IFD0"});
    // (A later directory that cannot be read, a thumbnail's, leaves the
    // first one's picture.)
    if (!read && root.FindContainer("TMP/IFD0").IsEmpty())
        return false;

    ROSignature = magic == 0x4F52;
    ColorPlanes = 3;
    Orientation = 1;
    BitsPerSample = 12;
    MosaicType = 5;
    CFARepeatRows = 2;
    CFARepeatCols = 2;

    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;

    // ---- the first directory
    namespace T0 = OrfTags::Ifd0;
    const CameraTags::DeclaredTags t0(ifd0, this);
    // The raw image's tags stored with no values are refused.
    CameraTags::RefuseNoValues(ifd0, {&T0::PhotometricInterpretation, &T0::Orientation, &T0::ImageWidth,
                                      &T0::ImageLength, &T0::RowsPerStrip, &T0::BitsPerSample, &T0::StripOffsets,
                                      &T0::StripByteCounts, &T0::ExifIFD, &T0::Model, &T0::Compression});
    // The sensor rows are stored uncompressed (1) in every layout, the
    // Huffman rows too (the maker note marks them): another compression is
    // refused quoting it, as the other camera readers do.
    if (t0.has(T0::Compression) && t0.u(T0::Compression) != 1)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported compression: %1")
                                  .arg(t0.u(T0::Compression)));
    unsigned valid = 12;
    bool validGiven = false;
    bool twelveBitRows = false; // one strip of exactly the bytes of 12-bit samples
    std::vector<unsigned> blacks; // red, green, green, blue
    const char* blackTag = nullptr; // the tag they come from
    if (t0.has(T0::PhotometricInterpretation))
        PhotometricInterpretation = t0.u(T0::PhotometricInterpretation);
    if (t0.has(T0::Orientation))
        Orientation = static_cast<unsigned short>(t0.u(T0::Orientation) & 0xFFFF);
    if (t0.has(T0::Make))
        Make = text(t0.node(T0::Make));
    if (t0.has(T0::Model)) {
        Model = text(t0.node(T0::Model));
        ModelId = ModelKey(Model);
    }
    // (The sizes are the raw directory's own: without them the sensor's
    // defaults would be taken, a picture of the wrong width.)
    for (const CameraTags::Declaration* size : {&T0::ImageWidth, &T0::ImageLength})
        if (!t0.has(*size))
            throw t0.missing(*size);
    Width = t0.u(T0::ImageWidth);
    Height = ((StoredHeight = t0.u(T0::ImageLength)) + 1u) & ~1u;
    RowsPerStrip = Height;
    if (t0.has(T0::RowsPerStrip))
        RowsPerStrip = t0.u(T0::RowsPerStrip);
    if (t0.has(T0::BitsPerSample)) {
        BitsPerSample = t0.u(T0::BitsPerSample);
        valid = BitsPerSample;
    }
    if (t0.has(T0::StripOffsets)) {
        const PDataNode offsets = t0.node(T0::StripOffsets);
        StripOffsets.resize(std::size_t(offsets.ValueCount()));
        for (int i = 0; i < offsets.ValueCount(); ++i)
            StripOffsets[std::size_t(i)] = offsets.GetUIntValue(i);
        if (t0.has(T0::StripByteCounts)) {
            const PDataNode counts = t0.node(T0::StripByteCounts);
            if (StripOffsets.size() == 1) {
                StripBytes = counts.GetUIntValue(0);
                Packed = std::uint64_t(counts.GetUIntValue(0)) * 5 == std::uint64_t(Width) * Height * 8;
                twelveBitRows = std::uint64_t(counts.GetUIntValue(0)) * 2 == std::uint64_t(Width) * Height * 3;
            } else if (RowsPerStrip > 0) {
                // (A first strip shorter than a row per row gives no gap.)
                const unsigned bytesPerRow = counts.GetUIntValue(0) / RowsPerStrip;
                if (bytesPerRow > 0)
                    for (int i = 0; i < counts.ValueCount(); ++i) {
                        const unsigned rows = counts.GetUIntValue(i) / bytesPerRow;
                        if (rows < RowsPerStrip) {
                            FieldGap = RowsPerStrip - rows;
                            break;
                        }
                    }
            }
        }
    }
    if (t0.has(T0::ResolutionUnit))
        ResolutionUnit = t0.u(T0::ResolutionUnit);
    if (t0.has(T0::XResolution))
        XResolution = t0.d(T0::XResolution);
    if (t0.has(T0::YResolution))
        YResolution = t0.d(T0::YResolution);

    // ---- EXIF
    // (Its pointer and the maker note's, as the file stores them: one of a
    // type or count their rows do not take leaves what it points to
    // unread, said; their places are said below.)
    const QString exifUnfit = CameraTags::PointerUnfit(*this, T0::ExifIFD, ifd0, false);
    if (!exifUnfit.isEmpty())
        NoteUnusableInput(QLatin1String(T0::ExifIFD.name), exifUnfit);
    const PContainerNode exif = exifUnfit.isEmpty() ? root.GetSubContainer("EXIF") : PContainerNode();
    const QString noteUnfit = CameraTags::PointerUnfit(*this, OrfTags::Exif::MakerNote, exif, false);
    if (!noteUnfit.isEmpty())
        NoteUnusableInput(QLatin1String(OrfTags::Exif::MakerNote.name), noteUnfit);
    if (!exif.IsEmpty()) {
        namespace TE = OrfTags::Exif;
        const CameraTags::DeclaredTags te(exif, this);
        // (Two 16-bit repeat sizes and the colours of 2 x 2 sites, as
        // bytes: a pattern of another type or count is not used, and
        // said.)
        if (te.has(TE::CFAPattern)) {
            const QByteArray cfa = te.bytes(TE::CFAPattern);
            QByteArray pattern(16, '\0');
            for (int i = 0; i < 16; ++i)
                pattern[i] = char(CfaRgb(static_cast<unsigned char>(cfa[4 + (i & 3)])));
            CFAPattern = pattern;
        }
        CameraTags::ReadExposure(te, CORVANTA_EXPOSURE_ROWS(TE), *this);
    }

    // ---- the maker note
    // An EXIF or maker-note pointer that leads nowhere usable: said.
    CheckInputPointers(
        [this](std::uint64_t at, unsigned n, unsigned char* out) {
            unsigned long long pos = at;
            return ReadBuffer(out, (long long)n, pos) == (long long)n;
        },
        isLittleEndian(), T0::ExifIFD, OrfTags::Exif::MakerNote);
    const PContainerNode makerNote =
        exif.IsEmpty() || !noteUnfit.isEmpty() ? PContainerNode() : root.FindContainer("TMP/MakerNote");
    CameraTags::RefuseNoValues(exif, {&OrfTags::Exif::MakerNote, &OrfTags::Exif::CFAPattern});
    {
        namespace TM = OrfTags::MakerNote;
        CameraTags::RefuseNoValues(makerNote, {&TM::ValidBits, &TM::BlackLevel, &TM::RedBalance, &TM::BlueBalance,
                                               &TM::ImageProcessingIFD, &TM::RawInfoIFD});
        // (The sub-directories past the end of the file, or of no entries,
        // are named by their directories.)
        TagsFileStruct::RefuseNoValues(makerNote, {"ImageProcessingTags", "RawInfoTags"});
    }
    if (!makerNote.IsEmpty()) {
        namespace TM = OrfTags::MakerNote;
        const CameraTags::DeclaredTags tm(makerNote, this);
        unsigned red = 0, blue = 0;
        // (A pointer kept is one not followed: judged here, and said.)
        for (const CameraTags::Declaration* d : TM::kAll)
            if (subDirectoryPointer(d->number) && tm.has(*d))
                NoteUnusableInput(QLatin1String(d->name),
                                  CountUnfit(std::uint64_t(tm.count(*d)), 6));
        if (tm.has(TM::ValidBits)) {
            valid = tm.u(TM::ValidBits);
            validGiven = true;
        }
        const PContainerNode processing = makerNote.GetSubContainer("ImageProcessingTags");
        const PContainerNode rawInfo = makerNote.GetSubContainer("RawInfoTags");
        namespace TP = OrfTags::ImageProcessing;
        namespace TR = OrfTags::RawInfo;
        CameraTags::RefuseNoValues(processing, {&TP::WB_RBLevels, &TP::ValidBits, &TP::BlackLevel2});
        CameraTags::RefuseNoValues(rawInfo, {&TR::WB_RBLevelsUsed, &TR::ValidPixelDepth, &TR::BlackLevel2});
        auto fromSubDirectory = [&](const PContainerNode& c, const CameraTags::Declaration& levels,
                                    const CameraTags::Declaration& bits, const CameraTags::Declaration& black) {
            const CameraTags::DeclaredTags t(c, this);
            if (t.has(levels)) {
                // (A level of 0 is no balance: the maker note's own, or
                // none, in its place.)
                if (t.u(levels, 0) == 0 || t.u(levels, 1) == 0)
                    NoteUnusableInput(QLatin1String(levels.name),
                                      ValueUnusable(QStringLiteral("%1 %2").arg(t.u(levels, 0)).arg(t.u(levels, 1))));
                else {
                    red = t.u(levels, 0);
                    blue = t.u(levels, 1);
                }
            }
            if (t.has(bits)) {
                valid = t.u(bits);
                validGiven = true;
            }
            if (t.has(black)) {
                blacks = blackLevels(t.node(black));
                blackTag = black.name;
            }
        };
        if (!processing.IsEmpty())
            fromSubDirectory(processing, OrfTags::ImageProcessing::WB_RBLevels, OrfTags::ImageProcessing::ValidBits,
                             OrfTags::ImageProcessing::BlackLevel2);
        else if (!rawInfo.IsEmpty())
            fromSubDirectory(rawInfo, OrfTags::RawInfo::WB_RBLevelsUsed, OrfTags::RawInfo::ValidPixelDepth,
                             OrfTags::RawInfo::BlackLevel2);
        if (blacks.empty() && tm.has(TM::BlackLevel)) {
            blacks = blackLevels(tm.node(TM::BlackLevel));
            blackTag = TM::BlackLevel.name;
        }
        if (red == 0 || blue == 0) {
            if (tm.has(TM::RedBalance))
                red = tm.u(TM::RedBalance);
            if (tm.has(TM::BlueBalance))
                blue = tm.u(TM::BlueBalance);
        }
        if (red != 0 && blue != 0) {
            WhiteBalance[0] = float(red) / 256.0f;
            WhiteBalance[2] = float(blue) / 256.0f;
        }
        const PContainerNode equipment = makerNote.GetSubContainer("EquipmentTags");
        const CameraTags::DeclaredTags tq(equipment, this);
        if (!equipment.IsEmpty() && tq.has(OrfTags::Equipment::LensType)) {
            const QByteArray lens = tq.bytes(OrfTags::Equipment::LensType);
            LensInfo = GetLensType(static_cast<unsigned char>(lens[0]), static_cast<unsigned char>(lens[2]),
                                   static_cast<unsigned char>(lens[3]));
        }
    }

    // ---- derived values
    // One strip of exactly the bytes of 12-bit samples under a larger depth
    // (16 would take them for Huffman rows or 16-bit words, 13 to 15 give a
    // white level above their samples): the depth and the strip disagree,
    // refused naming the depth. (A smaller one does not fit the strip's
    // byte count, refused by it.)
    if (twelveBitRows && BitsPerSample > 12)
        throw FileFormatError(ErrorKind::ReadError,
                              CameraTags::RefusalText(OrfTags::Ifd0::BitsPerSample.name,
                                                      QCoreApplication::translate("FileFormat",
                                                                                  "it gives %1 bits where the one strip "
                                                                                  "of %2 bytes holds %3 x %4 samples of "
                                                                                  "12 bits")
                                                          .arg(BitsPerSample)
                                                          .arg(qulonglong(StripBytes))
                                                          .arg(Width)
                                                          .arg(Height)));
    if (BitsPerSample != 16)
        MakerNoteHeader = false;
    // The depth each codec holds: 12 bits for the 12-bit packings and the
    // Huffman rows, whose depth the maker note gives (12 without it), else
    // 16 for the 16-bit words, whose depth is BitsPerSample.
    // Rows of exactly the bytes of 12-bit samples hold 12 bits, whatever
    // depth the file gives them.
    const bool twelve = (BitsPerSample == 16 && MakerNoteHeader) || Packed || BitsPerSample == 12;
    WhiteLevel = WhiteOfDepth(twelve ? (validGiven ? valid : 12u) : BitsPerSample,
                              twelve || twelveBitRows ? 12 : 16);
    switch (ModelId) {
    case 0x8BC91868u:
    case 0xB8709EE2u:
    case 0x7CDC4805u:
        RightMargin = 24;
        break;
    case 0x65C77944u:
        RightMargin = 4;
        break;
    default:
        break;
    }
    // A file without a usable pattern is read as red, green / green, blue.
    if (CFAPattern.size() < 16) {
        const char rggb[4] = {0, 1, 1, 2};
        CFAPattern = QByteArray(16, '\0');
        for (int i = 0; i < 16; ++i)
            CFAPattern[i] = rggb[i & 3];
    }
    if (blacks.size() == 4) {
        // (A depth of 0 gives no white level: refused as a depth.)
        if (validBits(BitsPerSample)) {
            // (Named by their tag: levels read otherwise than stored, a
            // SHORT taken as LONG, say, are met here.)
            for (unsigned b : blacks)
                if (b >= WhiteLevel && WhiteLevel > 0)
                    throw FileFormatError(ErrorKind::ReadError,
                                          QCoreApplication::translate("FileFormat", "Damaged file!") +
                                              QLatin1Char(' ') +
                                              QCoreApplication::translate(
                                                  "FileFormat", "The white level %1 is not above the black level %2 (tag %3).")
                                                  .arg(WhiteLevel)
                                                  .arg(b)
                                                  .arg(QLatin1String(blackTag)));
            RefuseLevels(WhiteLevel, std::vector<std::uint64_t>(blacks.begin(), blacks.end()));
        }
        const unsigned rggb[4] = {blacks[0], blacks[1], blacks[2], blacks[3]};
        SetColourBlacks(rggb);
    }
    MovingMosaic();
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AsShotNeutral.assign(ColorPlanes, 1.0);
    for (unsigned i = 0; i < ColorPlanes; ++i)
        AsShotNeutral[i] = 1.0 / double(WhiteBalance[i]);
    if (Packed)
        RightMargin = 20;
    if (RowsPerStrip == 0)
        RowsPerStrip = Height;
    StripIndex = 0;
    RowInStrip = RowsPerStrip;
    // (Margins wider than the image leave no active area; the readers
    // refuse such a file.)
    ActiveHeight = Height > TopMargin + BottomMargin ? Height - TopMargin - BottomMargin : 0;
    ActiveWidth = Width > LeftMargin + RightMargin ? Width - LeftMargin - RightMargin : 0;
    return true;
}

void OrfFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int)
{
    const unsigned long long position = Position();
    const unsigned short order = byteOrder;
    try {
        unsigned char header[8];
        unsigned long long at = offset;
        if (ReadBuffer(header, 8, at) != 8 || std::memcmp(header, "OLYMP", 5) != 0)
            return;
        if (!Seek(std::uint64_t(offset) + 8))
            throw FileFormatError::seekError();
        unsigned base = 0;
        if (std::memcmp(header, "OLYMPUS", 7) == 0) {
            byteOrder = ReadWord();
            ReadWord();
            base = offset;
            MakerNoteHeader = true;
        }
        const unsigned long long countAt = Position();
        const unsigned entries = ReadWord();
        if (entries != 0) {
            PContainerNode makerNote = root.TakeContainer("TMP").TakeContainer("MakerNote");
            if (!EntriesFit(countAt, entries))
                makerNote.SetAttribute(kCut, true);
            for (unsigned i = 0; i < entries; ++i) {
                PDataNode node;
                GetTiffTag(node, int(base));
                SetMakerNoteDescription(node);
                if (SetAsidePastEnd(makerNote, node))
                    continue;
                if (wrapsPastBase(node, int(base))) {
                    MarkPastEnd(makerNote, node.GetName());
                    continue;
                }
                const unsigned id = node.GetAttribute("Id").toUInt();
                // A sub-directory pointer of a type or count it does not
                // have (or an UNDEFINED one too short to be out of line)
                // is not followed: kept, and said where it is looked up.
                const CameraTags::Declaration* pointer = subDirectoryPointer(id);
                if (pointer && (!CameraTags::UnfitReason(*pointer, node, 0, 0).isEmpty() ||
                                !node.GetAttribute("Offset").isValid())) {
                    makerNote.AddNode(node);
                    continue;
                }
                const unsigned at2 = node.GetAttribute("Offset").toUInt();
                namespace TM = OrfTags::MakerNote;
                // A sub-directory placed in the file's header or inside
                // the maker note's own directory is not one: not followed,
                // and said (the image-processing one holds the camera's
                // white balance, as dcraw says).
                if (pointer && (at2 < 8 || (at2 >= countAt && std::uint64_t(at2) < countAt + 2 + 12ull * entries + 4))) {
                    const QString where =
                        CameraSensor::PointerUnusable(at2 < 8 ? QCoreApplication::translate("FileFormat", "at %1, inside the file's header").arg(at2)
                                                              : QCoreApplication::translate("FileFormat", "at %1, inside its own directory").arg(at2));
                    if (id == TM::ImageProcessingIFD.number)
                        NoteWhiteBalanceLost(QLatin1String(pointer->name), where);
                    else
                        NoteUnusableInput(QLatin1String(pointer->name), where);
                    continue;
                }
                if (id == TM::EquipmentIFD.number)
                    ReadEquipmentTags(makerNote, at2, int(base));
                else if (id == TM::CameraSettingsIFD.number)
                    ReadCameraSettingsTags(makerNote, at2, int(base));
                else if (id == TM::RawDevelopmentIFD.number)
                    ReadRawDevelopmentTags(makerNote, at2, int(base));
                else if (id == TM::RawDevelopment2IFD.number)
                    ReadRawDevelopment2Tags(makerNote, at2, int(base));
                else if (id == TM::ImageProcessingIFD.number)
                    ReadImageProcessingTags(makerNote, at2, int(base));
                else if (id == TM::FocusInfoIFD.number)
                    ReadFocusInfoTags(makerNote, at2, int(base));
                else if (id == TM::RawInfoIFD.number)
                    ReadRawInfoTags(makerNote, at2, int(base));
                else
                    makerNote.AddNode(node);
            }
        }
    } catch (...) {
        // A damaged maker note ends here; what was read stays.
    }
    byteOrder = order;
    Seek(position);
}

void OrfFileStruct::readSubDirectory(PContainerNode parent, unsigned int offset, int base, const char* name,
                                     void (*describe)(PDataNode))
{
    const unsigned long long position = Position();
    try {
        // A sub-directory past the end of the file is named on its parent.
        if (std::uint64_t(offset) + 2 > Size() || !Seek(offset)) {
            MarkPastEnd(parent, QByteArray(name));
            return;
        }
        const unsigned entries = ReadWord();
        // A directory of no entries is not what the pointer should lead
        // to (a pointer a few bytes before the end reads a count of 0 there):
        // named on the parent, as one that runs past the end is.
        if (entries == 0) {
            QVariantMap empty = parent.GetAttribute(kEmptyDirectory).toMap();
            empty.insert(QString::fromLatin1(name), qulonglong(offset));
            parent.SetAttribute(kEmptyDirectory, empty);
            Seek(position);
            return;
        }
        PContainerNode c = parent.TakeContainer(name);
        // (Where it is and its size: values placed inside it are its own
        // entries.)
        // (As the values' offsets are stored: from the base.)
        c.SetAttribute("IFD", qulonglong(offset - unsigned(base)));
        c.SetAttribute("Entries", entries);
        if (!EntriesFit(offset, entries))
            c.SetAttribute(kCut, true);
        for (unsigned i = 0; i < entries; ++i) {
            PDataNode node;
            GetTiffTag(node, base);
            describe(node);
            if (SetAsidePastEnd(c, node))
                continue;
            if (wrapsPastBase(node, base))
                MarkPastEnd(c, node.GetName());
            else
                c.AddNode(node);
        }
    } catch (...) {
        // The sub-directory ends at its first unreadable entry.
    }
    Seek(position);
}

void OrfFileStruct::ReadEquipmentTags(PContainerNode parent, unsigned int offset, int base)
{
    readSubDirectory(parent, offset, base, "EquipmentTags", &SetEquipmentDescription);
}

void OrfFileStruct::ReadCameraSettingsTags(PContainerNode parent, unsigned int offset, int base)
{
    readSubDirectory(parent, offset, base, "CameraSettingsTags", &SetCameraSettingsDescription);
}

void OrfFileStruct::ReadRawDevelopmentTags(PContainerNode parent, unsigned int offset, int base)
{
    readSubDirectory(parent, offset, base, "RawDevelopmentTags", &SetRawDevelopmentDescription);
}

void OrfFileStruct::ReadRawDevelopment2Tags(PContainerNode parent, unsigned int offset, int base)
{
    readSubDirectory(parent, offset, base, "RawDevelopment2Tags", &SetRawDevelopment2Description);
}

void OrfFileStruct::ReadImageProcessingTags(PContainerNode parent, unsigned int offset, int base)
{
    readSubDirectory(parent, offset, base, "ImageProcessingTags", &SetImageProcessingDescription);
}

void OrfFileStruct::ReadFocusInfoTags(PContainerNode parent, unsigned int offset, int base)
{
    readSubDirectory(parent, offset, base, "FocusInfoTags", &SetFocusInfoDescription);
}

void OrfFileStruct::ReadRawInfoTags(PContainerNode parent, unsigned int offset, int base)
{
    readSubDirectory(parent, offset, base, "RawInfoTags", &SetRawInfoDescription);
}

// ---------------------------------------------------------------- rows

void OrfFileStruct::checkDevelopable()
{
    // (On the stored size: a single stored row is not made two.)
    CameraRaw::CheckImageSize(Width, StoredHeight);
    // (A depth of 0 bits, quoted; one above 16 gives its reason where the
    // white level is made.)
    if (BitsPerSample == 0)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1").arg(BitsPerSample));
    if (!validBits(BitsPerSample) || WhiteLevel == 0 || Width == 0 || Height == 0 || ActiveWidth < 2 ||
        ActiveHeight < 2 || LeftMargin + ActiveWidth > Width || TopMargin + ActiveHeight > Height)
        throw damaged();
    ReaderLimits::current().checkPixels(Width, Height, "ORF raw size");
    // The data must be able to hold every stored row, at the fewest bits a
    // site its codec needs (6 for Huffman rows, 12 for packed ones, else
    // 16): rows the file cannot hold lie past its end (the data lie last
    // in a camera's file, so a file cut short loses them first): the file
    // ends before the image is complete, said before the work of the
    // whole picture is spent on a few bytes.
    if (StripOffsets.empty())
        throw CameraRaw::TagMissing(OrfTags::Ifd0::StripOffsets.name);
    CameraRaw::RequireFirstStripInFile("StripOffsets", StripOffsets, Size());
    const std::uint64_t first = *std::min_element(StripOffsets.begin(), StripOffsets.end());
    const std::uint64_t bits = BitsPerSample == 12 || Packed ? 12 : (MakerNoteHeader ? 6 : 16);
    const std::uint64_t rows = std::uint64_t(Height) + (PhotometricInterpretation == 2 ? FieldGap : 0);
    // A whole strip (its bytes inside the file) shorter than the rows of
    // its depth's layout is not a file cut short: its byte count and depth
    // disagree (a depth of 10 on 12-bit rows read as 16-bit words).
    if (StripOffsets.size() == 1 && StripBytes > 0 && first < Size() && StripBytes <= Size() - first &&
        StripBytes * 8 < rows * Width * bits)
        throw CameraRaw::ByteCountUnfit(StripBytes, Width, rows, BitsPerSample, (rows * Width * bits + 7) / 8,
                                        unsigned(bits));
    if (first >= Size() || (Size() - first) * 8 < rows * Width * bits)
        throw FileFormatError::readError();
    if (PhotometricInterpretation == 2) {
        // The odd field starts where the even field and the gap end: that
        // stored row must lie in a strip inside the file.
        if (FieldGap > Height)
            throw damaged();
        const std::uint64_t start = std::uint64_t(TopMargin) + (ActiveHeight + 1) / 2 + FieldGap;
        const std::uint64_t strip = start / RowsPerStrip;
        if (strip >= StripOffsets.size())
            throw damaged();
        if (StripOffsets[std::size_t(strip)] >= Size())
            throw FileFormatError::readError();
    }
}

void OrfFileStruct::SetCodec()
{
    checkDevelopable();
    const bool bigEndian = !isLittleEndian();
    using Codecs::StreamPackedCodec;
    if (BitsPerSample == 12 && ROSignature)
        m_codec.reset(new StreamPackedCodec(StreamPackedCodec::Packed12BitR, bigEndian));
    else if (BitsPerSample == 12)
        m_codec.reset(new StreamPackedCodec(StreamPackedCodec::Raw12Bit, bigEndian));
    else if (Packed)
        m_codec.reset(new StreamPackedCodec(StreamPackedCodec::PackedRaw, bigEndian));
    else if (MakerNoteHeader)
        m_codec.reset(new Codecs::OlympusHuffmanCodec(int(std::min<unsigned>(Width, 1u << 30))));
    else if (!m_codec)
        m_codec.reset(new Codecs::PackedCodec(16, bigEndian));
    m_stripLive = false;
    m_codecStarted = false;
}

bool OrfFileStruct::enterStrip()
{
    RowInStrip = 0;
    m_stripLive = false;
    if (StripIndex >= StripOffsets.size())
        return false;
    std::uint64_t offset = StripOffsets[StripIndex++];
    if (MakerNoteHeader && !Packed)
        offset += 7;
    if (!m_dataRead) {
        // Every strip's bytes up to the end of the file, read once (the
        // codec may run on across strips).
        m_dataRead = true;
        m_dataStart = *std::min_element(StripOffsets.begin(), StripOffsets.end());
        const unsigned long long size = Size();
        if (m_dataStart < size) {
            ReaderLimits::current().checkAllocation(size - m_dataStart, "ORF sensor data");
            if (Seek(m_dataStart))
                m_data = Read((long long)(size - m_dataStart));
        }
    }
    if (offset < m_dataStart || offset >= m_dataStart + std::uint64_t(m_data.size()))
        return false;
    const std::size_t at = std::size_t(offset - m_dataStart);
    // The codec is not started again at a new strip: the rows run on (the
    // Huffman rows are predicted from the rows above, across strips).
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_data.constData()) + at;
    const std::size_t size = std::size_t(m_data.size()) - at;
    m_stripLive = m_codecStarted ? m_codec->Continue(bytes, size) : m_codec->Reset(bytes, size);
    m_codecStarted = true;
    return m_stripLive;
}

bool OrfFileStruct::ReadScanline(unsigned short* buffer, unsigned int count)
{
    if (!m_codec)
        SetCodec();
    if (RowInStrip >= RowsPerStrip && !enterStrip())
        return false;
    if (!m_stripLive)
        return false;
    const int got = m_codec->DecodeRow(buffer, int(count));
    ++RowInStrip;
    return got == int(count);
}

void OrfFileStruct::Rewind()
{
    StripIndex = 0;
    RowInStrip = RowsPerStrip;
    m_stripLive = false;
    m_codecStarted = false;
}

bool OrfFileStruct::skipRows(unsigned rows, std::vector<unsigned short>& buffer)
{
    for (unsigned i = 0; i < rows; ++i)
        if (!ReadScanline(buffer.data(), Width))
            return false;
    return true;
}

void OrfFileStruct::finishStatistics(std::uint64_t sites)
{
    if (BlackLevel.empty()) {
        const unsigned quarter = unsigned(std::min<std::uint64_t>(sites / 4, 0xFFFFFFFFu));
        const unsigned half = unsigned(std::min<std::uint64_t>(sites / 2, 0xFFFFFFFFu));
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[0], quarter)));
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[1], half)));
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[2], quarter)));
    }
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
}

namespace {

// The colour planes of a 16-bit plane, written in bands of rows from one
// buffer per plane.
void writePlanes(DataStorage::PixelPlane& plane, const std::vector<unsigned short>* planes, unsigned width,
                 unsigned from, unsigned rows, unsigned y0)
{
    // Buffer rows from `from` on go to plane rows from `y0` on.
    static const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    for (int c = 0; c < 3; ++c)
        DataStorage::setData(*plane.channelReadWrite(ids[c]), IRect(0, int(y0), int(width), int(y0 + rows)),
                             planes[c].data() + std::size_t(from) * width, unsigned(width * sizeof(unsigned short)));
}

} // namespace

template <bool Fields>
void OrfFileStruct::readFull(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (!m_codec)
        SetCodec();
    checkDevelopable();
    const unsigned w = ActiveWidth, h = ActiveHeight;
    {
        DataStorage::PixelPlane fresh(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                                      DataStorage::ChannelType_u16, ISize(int(w), int(h)), ProfilePtr());
        plane.swap(fresh);
    }
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, int(h));
    std::vector<unsigned short> row(Width);
    // Rows in order go to the plane a band of 64 rows at a time, the rows
    // of two fields one by one.
    const unsigned bandRows = Fields ? 1 : std::min(64u, h);
    std::vector<unsigned short> planes[3];
    for (auto& p : planes)
        p.assign(std::size_t(w) * bandRows, 0);
    if (!skipRows(TopMargin, row))
        return;
    unsigned* histogram[3] = {Histograms[0].data(), Histograms[1].data(), Histograms[2].data()};
    auto readRow = [&](unsigned y) {
        if (!ReadScanline(row.data(), Width))
            return false;
        const unsigned short* in = row.data() + LeftMargin;
        const std::size_t base = std::size_t(y % bandRows) * w;
        const unsigned c[2] = {std::min<unsigned>(colour(0, y), 2), std::min<unsigned>(colour(1, y), 2)};
        unsigned short* out[2] = {planes[c[0]].data() + base, planes[c[1]].data() + base};
        unsigned* count[2] = {histogram[c[0]], histogram[c[1]]};
        for (unsigned x = 0; x < w; ++x) {
            const unsigned short v = in[x];
            ++count[x & 1][v];
            out[x & 1][x] = v;
        }
        helper.NextStep();
        return true;
    };
    if (!Fields) {
        unsigned y = 0;
        for (unsigned y0 = 0; y0 < h; y0 += bandRows) {
            const unsigned rows = std::min(bandRows, h - y0);
            for (auto& p : planes)
                std::fill(p.begin(), p.end(), 0);
            bool whole = true;
            for (y = y0; y < y0 + rows; ++y)
                if (!(whole = readRow(y)))
                    break;
            writePlanes(plane, planes, w, 0, rows, y0);
            if (!whole)
                break;
        }
    } else {
        // One row at a time: the rows of a field are not neighbours.
        auto fieldRow = [&](unsigned y) {
            for (auto& p : planes)
                std::fill(p.begin(), p.end(), 0);
            if (!readRow(y))
                return false;
            writePlanes(plane, planes, w, 0, 1, y);
            return true;
        };
        bool whole = true;
        for (unsigned y = 0; y < h; y += 2)
            if (!(whole = fieldRow(y)))
                break;
        // The odd field lies behind the gap; data that ends inside the gap
        // leaves the file without its odd rows.
        if (whole && !skipRows(FieldGap, row))
            throw CameraRaw::RowError(m_codec.get());
        for (unsigned y = 1; y < h; y += 2)
            if (!fieldRow(y))
                break;
    }
    finishStatistics(std::uint64_t(w) * h);
}

template <bool Fields>
void OrfFileStruct::readReduced(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (!m_codec)
        SetCodec();
    checkDevelopable();
    const unsigned w = ActiveWidth / 2, h = ActiveHeight / 2;
    {
        DataStorage::PixelPlane fresh(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                                      DataStorage::ChannelType_u16, ISize(int(w), int(h)), ProfilePtr());
        plane.swap(fresh);
    }
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, int(Fields ? 2 * h : h));
    std::vector<unsigned short> row(Width);
    // One output row at a time (the odd field reads its rows back from the
    // plane).
    std::vector<unsigned short> planes[3];
    for (auto& p : planes)
        p.assign(w, 0);
    static const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    // One stored row into the output row: its two sites of each block.
    auto place = [&](unsigned y, bool clear) {
        if (!ReadScanline(row.data(), Width))
            return false;
        const unsigned c0 = std::min<unsigned>(colour(0, y), 2), c1 = std::min<unsigned>(colour(1, y), 2);
        const unsigned short* in = row.data() + LeftMargin;
        if (clear)
            for (auto& p : planes)
                std::fill(p.begin(), p.end(), 0);
        for (unsigned i = 0; i < w; ++i) {
            const unsigned short a = in[2 * i], b = in[2 * i + 1];
            planes[c0][i] = a;
            planes[c1][i] = b;
            ++Histograms[c0][a];
            ++Histograms[c1][b];
        }
        return true;
    };
    if (!Fields) {
        for (unsigned r = 0; r < h; ++r) {
            if (!place(2 * r, true) || !place(2 * r + 1, false))
                break;
            writePlanes(plane, planes, w, 0, 1, r);
            helper.NextStep();
        }
    } else {
        bool whole = true;
        for (unsigned r = 0; r < h; ++r) {
            if (!(whole = place(2 * r, true)))
                break;
            writePlanes(plane, planes, w, 0, 1, r);
            helper.NextStep();
        }
        // An odd active height leaves one more even row before the gap.
        if (whole && (ActiveHeight & 1) && !skipRows(1, row))
            whole = false;
        if (whole && !skipRows(FieldGap, row))
            throw CameraRaw::RowError(m_codec.get());
        for (unsigned r = 0; r < h; ++r) {
            for (int c = 0; c < 3; ++c)
                DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, int(r), int(w), int(r + 1)),
                                     planes[c].data(), unsigned(w * sizeof(unsigned short)));
            if (!place(2 * r + 1, false))
                break;
            writePlanes(plane, planes, w, 0, 1, r);
            helper.NextStep();
        }
    }
    finishStatistics(std::uint64_t(ActiveWidth) * ActiveHeight);
}

void OrfFileStruct::ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readFull<false>(plane, progress);
}

void OrfFileStruct::ReadImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readFull<true>(plane, progress);
}

void OrfFileStruct::ReadReducedImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readReduced<false>(plane, progress);
}

void OrfFileStruct::ReadReducedImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    readReduced<true>(plane, progress);
}

// ---------------------------------------------------------------- previews

namespace {

QByteArray previewBytes(const PContainerNode& root)
{
    const PContainerNode makerNote = root.FindContainer("TMP/MakerNote");
    if (makerNote.IsEmpty())
        return QByteArray();
    return CameraTags::DeclaredTags(makerNote, nullptr).bytes(OrfTags::MakerNote::ThumbnailImage);
}

} // namespace

std::list<Detail::SizeT<int>> OrfFileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<Detail::SizeT<int>> sizes;
    if (Orientation > 4)
        sizes.push_back(Detail::SizeT<int>(int(ActiveHeight / 2), int(ActiveWidth / 2)));
    else
        sizes.push_back(Detail::SizeT<int>(int(ActiveWidth / 2), int(ActiveHeight / 2)));
    QByteArray jpeg = previewBytes(root);
    if (!jpeg.isEmpty()) {
        try {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::ReadOnly);
            Jpeg::JpegReader reader(&buffer);
            if (reader.readHeader(false, false) == 1)
                sizes.push_back(Detail::SizeT<int>(int(reader.m_cinfo.image_width), int(reader.m_cinfo.image_height)));
        } catch (...) {
            // not a readable preview
        }
    }
    return sizes;
}

bool OrfFileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    QByteArray jpeg = previewBytes(root);
    if (!jpeg.isEmpty()) {
        try {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::ReadOnly);
            Jpeg::JpegReader reader(&buffer);
            reader.readHeader(true, false);
            const unsigned w = reader.m_cinfo.image_width, h = reader.m_cinfo.image_height;
            if (std::max(w, h) >= size) {
                ReaderLimits::current().checkPixels(w, h, "ORF preview");
                reader.readScaledImage(plane, 1, false, Orientation, progress);
                return true;
            }
        } catch (...) {
            // the sensor data instead
        }
    }
    try {
        SetCodec();
        // (A full read before may have used up the rows.)
        Rewind();
        if (PhotometricInterpretation == 2)
            ReadReducedImage2(plane, progress);
        else
            ReadReducedImage(plane, progress);
        BuildLinearizationTable();
        Linearize(plane, progress);
        SetMatrix();
        PreTransform();
        SetWhiteBalance(plane, WhiteBalance, progress);
        Rotate(plane, Orientation);
        Transform(plane, CameraToPCS);
        const float one = 1.0f;
        plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &one);
        SetToneCurve(plane, ToneCurve, progress);
        return true;
    } catch (...) {
        return false;
    }
}

bool OrfFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    int w = int(ActiveWidth), h = int(ActiveHeight);
    if (Orientation >= 5)
        std::swap(w, h);
    info.width = w;
    info.height = h;
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    return ActiveWidth != 0 && ActiveHeight != 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
