#include "document/fileformat/formats/cr2/Cr2FileStruct.h"

#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/formats/canon/CanonTables.h"
#include "document/fileformat/formats/cr2/Cr2Tags.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The raw directory's StripOffsets inside the file at bytes that do not
// begin a JPEG stream: refused quoting it.
FileFormatError noStreamAt(std::uint64_t offset) { return CameraRaw::NoStreamAt(Cr2Tags::Raw::StripOffsets.name, offset); }

// Restores the stream's byte order when the header parser returns.
struct OrderScope {
    OrderScope(unsigned short& order, unsigned short temporary) : ref(order), saved(order) { ref = temporary; }
    ~OrderScope() { ref = saved; }
    unsigned short& ref;
    unsigned short saved;
};

} // namespace

Cr2FileStruct::Cr2FileStruct(QIODevice* device) : TiffFileStruct(device)
{
    const unsigned short order = ReadFormat();
    if (order != 0x4949 && order != 0x4D4D)
        throw FileFormatError(ErrorKind::BadFileFormat,
                              QCoreApplication::translate("FileFormat", "Can not create Cr2FileStruct!"));
    Seek(0);
    Orientation = 1;
}

Cr2FileStruct::~Cr2FileStruct() = default;

QList<float> Cr2FileStruct::GetLensType(unsigned int lensId) { return CanonLensType(lensId); }

bool Cr2FileStruct::StreamStartsAt(std::uint64_t offset)
{
    // (A stream cut in its first two bytes is a file that ends early.)
    if (offset + 2 > Size())
        return true;
    unsigned char soi[2];
    unsigned long long at = offset;
    return ReadBuffer(soi, 2, at) == 2 && soi[0] == 0xFF && soi[1] == 0xD8;
}

FileFormatError Cr2FileStruct::shortRow()
{
    const std::uint64_t size = Size();
    if (m_codec && m_codec->EndedEarly() && RawDataBytes > 0 && RawDataOffset < size &&
        RawDataBytes <= size - RawDataOffset)
        return FileFormatError(ErrorKind::ReadError,
                               QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                   QCoreApplication::translate("FileFormat",
                                                               "The image data is corrupt: the stream ends before "
                                                               "its last row, inside the %1 bytes of its strip.")
                                       .arg(RawDataBytes));
    return CameraRaw::RowError(m_codec.get());
}

bool Cr2FileStruct::ReadHeader()
{
    OrderScope order(byteOrder, 0x4D4D);
    if (ReadWord() != 0xFFD8)
        return false;
    for (int segment = 0; segment < 256; ++segment) {
        const unsigned marker = ReadWord();
        if ((marker >> 8) != 0xFF)
            return false;
        const unsigned length = ReadWord();
        if (length < 2)
            return false;
        const unsigned n = length - 2;
        const unsigned long long pos = Position(), size = Size();
        if (pos > size || n > size - pos)
            return false;
        switch (marker) {
        case 0xFFDA: {
            const QByteArray p = Read(n);
            if (p.size() < 1)
                return false;
            const unsigned ns = static_cast<unsigned char>(p[0]);
            if (ns < 1 || ns > 4 || unsigned(p.size()) < 2 * ns + 4)
                return false;
            JpegPredictor = static_cast<unsigned char>(p[int(2 * ns + 1)]);
            JpegPrecision -= static_cast<unsigned char>(p[int(2 * ns + 3)]) & 15;
            ScanDataOffset = Position();
            return true;
        }
        case 0xFFC4: {
            const QByteArray p = Read(n);
            HuffmanTables.assign(p.constData(), p.constData() + p.size());
            break;
        }
        case 0xFFC3: {
            if (n < 8)
                return false;
            JpegPrecision = GetChar();
            JpegHeight = ReadWord();
            JpegWidth = ReadWord();
            if (JpegPrecision == 15)
                JpegWidth >>= 1;
            JpegComponents = GetChar();
            GetChar(); // the first component's id
            const unsigned sampling = GetChar();
            JpegExtraLuma = ((sampling >> 4) * (sampling & 15) + 3) & 3;
            JpegComponents += JpegExtraLuma;
            if (!Skip((long long)n - 8))
                return false;
            break;
        }
        default:
            if (!Skip((long long)n))
                return false;
            break;
        }
    }
    return false;
}

void Cr2FileStruct::SetMakerNoteDescription(PDataNode entry)
{
    entry.SetName(CanonMakerNoteTagName(entry.GetAttribute("Id").toUInt()));
}

namespace {

// Where the camera-information block of a model holds its orientation byte
// (-1: nowhere known); the 7D's place depends on its firmware (the
// FirmwareVersion text, "" when there is none).
int orientationByteAt(unsigned modelId, bool haveFirmware, QByteArray firmware)
{
    switch (modelId) {
    case 0x80000169: case 0x80000176: case 0x80000190: case 0x80000254: return 0x30;
    case 0x80000213: return 0x27;
    case 0x80000218: case 0x80000252: case 0x80000261: return 0x31;
    case 0x80000270: case 0x80000281: return 0x35;
    case 0x80000287: return 0x36;
    case 0x80000286: case 0x80000288: return 0x38;
    case 0x80000302: return 0x83;
    case 0x80000250: {
        if (!haveFirmware)
            return -1;
        const int zero = firmware.indexOf('\0');
        if (zero >= 0)
            firmware.truncate(zero);
        firmware.replace(".", "");
        const int space = firmware.lastIndexOf(' ');
        if (space >= 0)
            firmware = firmware.mid(space + 1);
        bool ok = false;
        const unsigned number = firmware.toUInt(&ok);
        return ok && number > 374 ? 0x31 : 0x35;
    }
    default: return -1;
    }
}

// The camera orientation byte as Canon stores it (0 level, 1 turned right,
// 2 turned left) as a TIFF orientation; 0 for another value.
unsigned short orientationOfByte(unsigned byte)
{
    return byte == 0 ? 1 : byte == 1 ? 6 : byte == 2 ? 8 : 0;
}

} // namespace

QByteArray Cr2FileStruct::bytesOf(const PDataNode& node, int wordSize) const
{
    // The first value as bytes: a block as it is, numbers one element to a
    // word of `wordSize` bytes in the file's order.
    if (node.ValueCount() == 1 && node.GetValue(0).type() == QVariant::ByteArray) {
        QByteArray b = node.GetByteArrayValue(0);
        const QVariant length = node.GetAttribute("Length");
        if (length.isValid() && length.toUInt() < unsigned(b.size()))
            b.truncate(int(length.toUInt()));
        return b;
    }
    QByteArray b;
    for (int i = 0; i < node.ValueCount(); ++i) {
        const unsigned v = node.GetUIntValue(i);
        for (int k = 0; k < wordSize; ++k) {
            const int shift = isLittleEndian() ? 8 * k : 8 * (wordSize - 1 - k);
            b.append(char((v >> shift) & 0xFF));
        }
    }
    return b;
}

std::vector<unsigned> Cr2FileStruct::wordsOf(const QByteArray& b, int wordSize) const
{
    std::vector<unsigned> w(std::size_t(b.size() / wordSize));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.constData());
    for (std::size_t i = 0; i < w.size(); ++i) {
        unsigned v = 0;
        for (int k = 0; k < wordSize; ++k) {
            const unsigned byte = p[i * std::size_t(wordSize) + std::size_t(k)];
            v |= isLittleEndian() ? byte << (8 * k) : byte << (8 * (wordSize - 1 - k));
        }
        w[i] = v;
    }
    return w;
}

void Cr2FileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int)
{
    namespace TM = Cr2Tags::MakerNote;
    const unsigned long long remembered = Position();
    try {
        // A maker note that starts past the end is not there: its entry
        // count is never read from wherever the stream was.
        if (!Seek(offset))
            throw FileFormatError::seekError();
        const unsigned n = ReadWord();
        if (n != 0) {
            // The entries are read one by one: a table cut short keeps the
            // entries before the cut (the read of the first missing one
            // ends the note). Each entry is kept as stored (where the
            // reader judges it by its declaration) and its records in the
            // tree below.
            PContainerNode tmp = root.TakeContainer("TMP");
            PContainerNode makerNote = tmp.TakeContainer("MakerNote");
            PContainerNode stored = tmp.TakeContainer(Cr2Tags::kMakerNoteEntries);
            stored.SetAttribute("IFD", offset);
            stored.SetAttribute("Entries", n);
            PDataNode firmware, cameraInfo;
            bool haveFirmware = false, haveCameraInfo = false;
            unsigned modelId = 0;
            auto value = [](const PDataNode& node, int i) { return node.GetUIntValue(i); };
            auto store = [](PContainerNode c, const char* name, unsigned v) { c.AddNode(PDataNode(name, v)); };
            if (!EntriesFit(offset, n)) {
                makerNote.SetAttribute(kCut, true);
                stored.SetAttribute(kCut, true);
            }
            for (unsigned i = 0; i < n; ++i) {
                PDataNode entry;
                GetTiffTag(entry, 0);
                SetMakerNoteDescription(entry);
                if (SetAsidePastEnd(stored, entry))
                    continue;
                stored.AddNode(entry);
                const unsigned id = entry.GetAttribute("Id").toUInt();
                switch (id) {
                case TM::CameraSettings.number: {
                    PContainerNode settings = makerNote.TakeContainer("CameraSettings");
                    store(settings, "LensType", value(entry, 22));
                    break;
                }
                case TM::ShotInfo.number: {
                    PContainerNode shot = makerNote.TakeContainer("ShotInfo");
                    store(shot, "WhiteBalance", value(entry, 7));
                    store(shot, "AutoRotate", value(entry, 27));
                    break;
                }
                case TM::FirmwareVersion.number:
                    firmware = entry;
                    haveFirmware = true;
                    makerNote.AddNode(entry);
                    break;
                case TM::CameraInfo.number:
                    cameraInfo = entry;
                    haveCameraInfo = true;
                    break;
                case TM::ModelID.number:
                    modelId = value(entry, 0);
                    makerNote.AddNode(entry);
                    break;
                case TM::CameraWhiteBalance.number: {
                    const std::vector<unsigned> w = wordsOf(bytesOf(entry, 4), 4);
                    PDataNode list("CameraWhiteBalance");
                    list.SetAttribute("Id", TM::CameraWhiteBalance.number);
                    list.SetAttribute("Type", 4);
                    list.SetAttribute("Length", unsigned(w.size()));
                    for (unsigned v : w)
                        list.AddValue(v);
                    makerNote.AddNode(list);
                    break;
                }
                case TM::SensorInfo.number: {
                    PContainerNode sensor = makerNote.TakeContainer("SensorInfo");
                    static const char* const names[10] = {
                        "SensorWidth",         "SensorHeight",         "SensorLeftBorder",   "SensorTopBorder",
                        "SensorRightBorder",   "SensorBottomBorder",   "BlackMaskLeftBorder", "BlackMaskTopBorder",
                        "BlackMaskRightBorder", "BlackMaskBottomBorder"};
                    static const int index[10] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12};
                    for (int k = 0; k < 10; ++k)
                        store(sensor, names[k], value(entry, index[k]));
                    break;
                }
                case TM::ColorBalance.number:
                    if (entry.ValueCount() == 1) {
                        const std::vector<unsigned> w = wordsOf(bytesOf(entry, 2), 2);
                        PDataNode list("ColorBalance");
                        list.SetAttribute("Id", TM::ColorBalance.number);
                        list.SetAttribute("Type", 3);
                        list.SetAttribute("Length", unsigned(w.size()));
                        for (unsigned v : w)
                            list.AddValue(v);
                        makerNote.AddNode(list);
                    } else {
                        makerNote.AddNode(entry);
                    }
                    break;
                default:
                    makerNote.AddNode(entry);
                    break;
                }
            }
            if (modelId != 0 && haveCameraInfo) {
                const QByteArray block = bytesOf(cameraInfo, 1);
                PContainerNode info = makerNote.TakeContainer("CameraInfo");
                const int at = orientationByteAt(modelId, haveFirmware, haveFirmware ? bytesOf(firmware, 1) : QByteArray());
                if (at >= 0) {
                    const unsigned byte =
                        block.size() > at ? unsigned(int(static_cast<signed char>(block[at]))) : 0u;
                    store(info, "CameraOrientation", byte);
                }
            }
        }
    } catch (...) {
        // A damaged maker note ends here; what was read stays in the tree.
    }
    Seek(remembered);
}

void Cr2FileStruct::readSensorInfo(const CameraTags::DeclaredTags& tm)
{
    namespace TM = Cr2Tags::MakerNote;
    // (Refused by its declaration where it cannot be used.)
    if (!tm.has(TM::SensorInfo))
        throw tm.missing(TM::SensorInfo);
    // Words of 16 bits; left and top are signed.
    auto word = [&tm](int i) { return tm.u(TM::SensorInfo, i) & 0xFFFFu; };
    Width = word(1);
    const long long r = (long long)Width - word(7) - 1;
    RightMargin = CanonBorders::Right(ModelId, r < 0 ? 0 : int(std::min<long long>(r, 1 << 30)));
    Height = word(2);
    const long long b = (long long)Height - word(8) - 1;
    BottomMargin = CanonBorders::Bottom(ModelId, b < 0 ? 0 : int(std::min<long long>(b, 1 << 30)));
    StoredBorders = {int(short(word(5))), int(short(word(6))), int(word(7)), int(word(8))};
    LeftMargin = CanonBorders::Left(ModelId, int(short(word(5))));
    TopMargin = CanonBorders::Top(ModelId, int(short(word(6))));
    BlackMaskLeft = int(short(word(9)));
    BlackMaskTop = int(short(word(10)));
    BlackMaskRight = int(short(word(11)));
    BlackMaskBottom = int(short(word(12)));
    if ((BlackMaskLeft == 0 || BlackMaskTop == 0 || BlackMaskRight == 0 || BlackMaskBottom == 0) &&
        ModelId != 0x80000281) {
        BlackMaskTop = int(std::min<unsigned>(TopMargin, 1u << 30));
        BlackMaskBottom = int(std::max<long long>(0, (long long)Height - BottomMargin));
        BlackMaskLeft = int(std::min<unsigned>(LeftMargin / 2, 1u << 30));
        BlackMaskRight = BlackMaskLeft + 3;
    }
}

void Cr2FileStruct::computeActive()
{
    const long long w = (long long)Width - LeftMargin - RightMargin;
    const long long h = (long long)Height - TopMargin - BottomMargin;
    ActiveWidth = w > 0 && w < (1ll << 30) ? int(w) : 0;
    ActiveHeight = h > 0 && h < (1ll << 30) ? int(h) : 0;
}

void Cr2FileStruct::readWhiteBalance(const CameraTags::DeclaredTags& tm)
{
    namespace TM = Cr2Tags::MakerNote;
    // A ratio counts only when both terms are positive (a zero would give
    // an infinite or zero neutral).
    auto ratio = [](unsigned a, unsigned b, double& out) {
        if (a != 0 && b != 0)
            out = double(float(a) / float(b));
    };
    if (tm.has(TM::ColorBalance)) {
        // Words of 16 bits (SHORT, or one UNDEFINED block of them read as
        // words): a table too short for the as-shot levels, or levels of
        // 0, are not used, and said; the camera white balance is taken as
        // where there is no colour data.
        std::vector<unsigned> balance;
        if (tm.type(TM::ColorBalance) == 3)
            for (double v : tm.all(TM::ColorBalance))
                balance.push_back(unsigned(v));
        else
            balance = wordsOf(tm.bytes(TM::ColorBalance), 2);
        const std::size_t n = balance.size();
        // (Reported only: a temperature beyond 16 bits is not taken.)
        if (n == 582 && balance[29] <= 65535)
            ColorTempAsShot = static_cast<unsigned short>(balance[29]);
        int k = -1;
        if (n < 132) {
            NoteUnusableInput(QLatin1String(TM::ColorBalance.name), CountUnfit(n, 132));
        } else {
            k = n == 582 ? 25 : n == 653 ? 34 : n == 2560 ? 71 : 63;
            if (balance[std::size_t(k)] == 0 || balance[std::size_t(k) + 3] == 0) {
                NoteUnusableInput(QLatin1String(TM::ColorBalance.name),
                                  ValueUnusable(QCoreApplication::translate("FileFormat", "a level of 0")));
                k = -1;
            }
        }
        if (k >= 0) {
            const std::size_t at = std::size_t(k);
            AsShotNeutral[0] = double(float(balance[at + 1]) / float(balance[at]));
            AsShotNeutral[2] = double(float(balance[at + 2]) / float(balance[at + 3]));
            return;
        }
    }
    if (!tm.has(TM::CameraWhiteBalance))
        return;
    const std::vector<unsigned> cwb = tm.type(TM::CameraWhiteBalance) == 4 || tm.type(TM::CameraWhiteBalance) == 13
                                          ? wordsOf(bytesOf(tm.node(TM::CameraWhiteBalance), 4), 4)
                                          : wordsOf(tm.bytes(TM::CameraWhiteBalance), 4);
    int k = 10;
    if (tm.has(TM::ShotInfo)) {
        const unsigned w = tm.u(TM::ShotInfo, 7);
        static const char digits[] = "012347800000005896";
        k = w < 18 ? 2 + 8 * (digits[w] - '0') : 2;
    }
    // The four levels of the shot's setting: a table that ends before
    // them, or a level of 0, is said and not used.
    const std::size_t at = std::size_t(k);
    if (cwb.size() < at + 4) {
        const bool words = tm.type(TM::CameraWhiteBalance) == 4 || tm.type(TM::CameraWhiteBalance) == 13;
        NoteUnusableInput(QLatin1String(TM::CameraWhiteBalance.name),
                          CountUnfit(words ? std::uint64_t(tm.count(TM::CameraWhiteBalance))
                                           : std::uint64_t(tm.bytes(TM::CameraWhiteBalance).size()),
                                     words ? at + 4 : 4 * (at + 4)));
        return;
    }
    if (cwb[at] == 0 || cwb[at + 1] == 0 || cwb[at + 2] == 0 || cwb[at + 3] == 0) {
        NoteUnusableInput(QLatin1String(TM::CameraWhiteBalance.name),
                          ValueUnusable(QCoreApplication::translate("FileFormat", "a level of 0")));
        return;
    }
    ratio(cwb[at], cwb[at + 1], AsShotNeutral[0]);
    ratio(cwb[at + 3], cwb[at + 2], AsShotNeutral[2]);
}

void Cr2FileStruct::refuseUnreadTags(const PContainerNode& root)
{
    namespace T0 = Cr2Tags::Ifd0;
    namespace TM = Cr2Tags::MakerNote;
    namespace TR = Cr2Tags::Raw;
    // The tags the development takes, stored with no values or with values
    // past the end of the file, are refused: of the raw image, and the
    // maker note's sensor and model (the maker note's other records are
    // said and developed without, by their declarations). The file
    // its header names as CR2 whose directories up to the raw one's lie past
    // its end is cut short.
    TagsFileStruct::RefuseDirectoriesPastEnd(root.GetSubContainer("TMP"), {"IFD0", "IFD1", "IFD2", "IFD3"});
    CameraTags::RefuseNoValues(root.FindContainer("/TMP/IFD0"), {&T0::Orientation, &T0::ExifIFD});
    CameraTags::RefuseNoValues(root.GetSubContainer("EXIF"), {&Cr2Tags::Exif::MakerNote});
    // (A note cut short is named as the maker note.)
    TagsFileStruct::RefuseNoValues(root.FindContainer("/TMP/MakerNote"), {});
    TagsFileStruct::RefuseNoValues(root.GetSubContainer("TMP").GetSubContainer(Cr2Tags::kMakerNoteEntries),
                                   {TM::ModelID.name, TM::SensorInfo.name});
    TagsFileStruct::RefuseNoValues(root.FindContainer("/TMP/IFD3"),
                                   {TR::Compression.name, TR::StripOffsets.name, TR::RawImageSegmentation.name});
}

namespace {

// Judges every declared tag a directory holds: one the reader cannot use is
// refused or said by its declaration, taken or not.
template <class List> void judgeEvery(const CameraTags::DeclaredTags& tags, const List& all)
{
    for (const CameraTags::Declaration* d : all)
        tags.has(*d);
}

} // namespace

bool Cr2FileStruct::ReadMetaData(PContainerNode root)
{
    namespace T0 = Cr2Tags::Ifd0;
    namespace TE = Cr2Tags::Exif;
    namespace TM = Cr2Tags::MakerNote;
    namespace TR = Cr2Tags::Raw;
    // (A metadata directory that spends the walks' budget is set aside
    // and said, as for every TIFF file.)
    {
        QStringList leftOut;
        if (!ReadMetaDataSettingAside(root, &leftOut))
            return false;
        NoteLeftOut(leftOut);
    }
    ColorPlanes = 3;
    MosaicType = 5;
    AsShotNeutral.assign(3, 1.0);
    CFARepeatRows = CFARepeatCols = 2;
    Orientation = 1;

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    {
        // A maker note read where no maker note can be (the file's header,
        // IFD0, the EXIF directory that points to it) holds other entries:
        // refused naming the pointer, not the records it lacks.
        const PContainerNode exif = root.GetSubContainer("EXIF");
        const PContainerNode stored = root.GetSubContainer("TMP").GetSubContainer(Cr2Tags::kMakerNoteEntries);
        const std::uint64_t noteAt = stored.GetAttribute("IFD").toULongLong();
        const std::uint64_t exifAt = exif.GetAttribute("IFD").toULongLong();
        const std::uint64_t exifEnd = exifAt + 2 + 12 * exif.GetAttribute("Entries").toULongLong() + 4;
        QString where;
        if (!stored.IsEmpty() && noteAt < 8)
            where = QCoreApplication::translate("FileFormat", "to 0");
        else if (!stored.IsEmpty() && noteAt == ifd0.GetAttribute("IFD").toULongLong())
            where = QCoreApplication::translate("FileFormat", "to IFD0");
        else if (!stored.IsEmpty() && !exif.IsEmpty() && noteAt >= exifAt && noteAt < exifEnd)
            where = QCoreApplication::translate("FileFormat", "back into the directory that holds it");
        if (!where.isEmpty())
            throw FileFormatError(ErrorKind::ReadError,
                                  CameraTags::RefusalText(TE::MakerNote.name, PointerUnusable(where)));
        // The pointers the tag engine follows, as the file stores them: one
        // their rows cannot take is refused by name.
        for (const auto& pointer : {std::make_pair(&T0::ExifIFD, ifd0), std::make_pair(&TE::MakerNote, exif)}) {
            const QString why = CameraTags::PointerUnfit(*this, *pointer.first, pointer.second);
            if (!why.isEmpty())
                throw FileFormatError(ErrorKind::ReadError, CameraTags::RefusalText(pointer.first->name, why));
        }
    }
    refuseUnreadTags(root);
    const CameraTags::DeclaredTags t0(ifd0, this);
    judgeEvery(t0, T0::kAll);
    if (t0.has(T0::Orientation))
        Orientation = static_cast<unsigned short>(t0.u(T0::Orientation));
    if (t0.has(T0::Make))
        Make = t0.text(T0::Make);
    if (t0.has(T0::Model))
        Model = t0.text(T0::Model);
    if (t0.has(T0::ResolutionUnit))
        resolutionUnit = static_cast<unsigned short>(t0.u(T0::ResolutionUnit));
    if (t0.has(T0::XResolution))
        xResolution = t0.d(T0::XResolution);
    if (t0.has(T0::YResolution))
        yResolution = t0.d(T0::YResolution);
    const CameraTags::DeclaredTags te(root.GetSubContainer("EXIF"), this);
    judgeEvery(te, TE::kAll);
    CameraTags::ReadExposure(te, CORVANTA_EXPOSURE_ROWS(TE), *this);

    // ---- the maker note
    const PContainerNode stored = root.GetSubContainer("TMP").GetSubContainer(Cr2Tags::kMakerNoteEntries);
    // (No EXIF directory: its pointer is missing, not the note in it.)
    if (stored.IsEmpty() && root.GetSubContainer("EXIF").IsEmpty() && !MetadataLeftOut)
        throw CameraRaw::TagMissing(Cr2Tags::Ifd0::ExifIFD.name);
    if (stored.IsEmpty())
        throw CameraRaw::TagMissing(TE::MakerNote.name);
    const CameraTags::DeclaredTags tm(stored, this);
    judgeEvery(tm, TM::kAll);
    ModelId = tm.has(TM::ModelID) ? tm.u(TM::ModelID) : 0u;
    if (ModelId != 0 && tm.has(TM::CameraInfo)) {
        const int at = orientationByteAt(ModelId, tm.has(TM::FirmwareVersion), tm.bytes(TM::FirmwareVersion));
        // (A block of 32-bit words: their bytes in the file's order.)
        const bool words = tm.type(TM::CameraInfo) == 4 || tm.type(TM::CameraInfo) == 13;
        const QByteArray block = words ? bytesOf(tm.node(TM::CameraInfo), 4) : tm.bytes(TM::CameraInfo);
        if (at >= 0 && block.size() <= at) {
            // (A block that ends before the model's byte: said, developed
            // without it.)
            NoteUnusableInput(QLatin1String(TM::CameraInfo.name),
                              CountUnfit(words ? std::uint64_t(tm.count(TM::CameraInfo)) : std::uint64_t(block.size()),
                                         words ? std::uint64_t(at) / 4 + 1 : std::uint64_t(at) + 1));
        } else if (at >= 0) {
            const unsigned byte = unsigned(int(static_cast<signed char>(block[at])));
            if (orientationOfByte(byte) != 0)
                Orientation = orientationOfByte(byte);
        }
    }
    readSensorInfo(tm);
    readWhiteBalance(tm);
    if (tm.has(TM::CameraSettings))
        LensInfo = GetLensType(tm.u(TM::CameraSettings, 22));

    // ---- the raw directory
    const PContainerNode raw = root.FindContainer("/TMP/IFD3");
    if (raw.IsEmpty())
        return false;
    const CameraTags::DeclaredTags tr(raw, this);
    judgeEvery(tr, TR::kAll);
    // The sensor data are lossless JPEG (6); another compression is
    // refused quoting it, and none named the tag (TIFF's default, 1, is
    // not the raw image's).
    if (!tr.has(TR::Compression))
        throw tr.missing(TR::Compression);
    const unsigned c = tr.u(TR::Compression);
    if (c != 6)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported compression: %1").arg(c));
    if (!tr.has(TR::StripOffsets))
        throw tr.missing(TR::StripOffsets);
    if (tr.has(TR::StripByteCounts))
        RawDataBytes = tr.u(TR::StripByteCounts);
    RawDataOffset = tr.u(TR::StripOffsets);
    if (RawDataOffset >= Size())
        throw CameraRaw::TagPastEnd(TR::StripOffsets.name, RawDataOffset, Size());
    if (!StreamStartsAt(RawDataOffset))
        throw noStreamAt(RawDataOffset);
    if (Seek(RawDataOffset) && ReadHeader())
        BitsPerSample = unsigned(std::max(0, JpegPrecision));
    checkPrecision();
    readSlices(tr);

    // Lossless JPEG holds samples of up to 16 bits.
    WhiteLevel = WhiteOfDepth(BitsPerSample, 16);
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AnalogBalance.MakeUnit(int(ColorPlanes), int(ColorPlanes));
    if (BitsPerSample == 15) {
        for (unsigned i = 0; i < ColorPlanes; ++i)
            if (AsShotNeutral[i] > 0.0)
                AnalogBalance(int(i), int(i)) = 1.0 / AsShotNeutral[i];
        AsShotNeutral[0] = AsShotNeutral[2] = 1.0;
        BottomMargin = 0;
        MosaicType = 0;
    }

    CFAPattern = CanonBorders::PatternCodes(CanonBorders::PatternWord(ModelId));
    MovingMosaic();
    computeActive();
    fitSmallRaw();
    return true;
}

void Cr2FileStruct::readSlices(const CameraTags::DeclaredTags& tr)
{
    namespace TR = Cr2Tags::Raw;
    SliceWidths.assign(1, Width);
    SliceTag.clear();
    for (int i = 0; i < tr.count(TR::RawImageSegmentation); ++i)
        SliceTag.push_back(tr.u(TR::RawImageSegmentation, i));
    if (tr.has(TR::RawImageSegmentation) && tr.u(TR::RawImageSegmentation, 0) != 0) {
        const unsigned n = tr.u(TR::RawImageSegmentation, 0);
        SliceWidths.clear();
        // More slices than a sensor row has samples cannot fit; the layout
        // check refuses them before anything is allocated for them.
        if (n <= 4096) {
            SliceWidths.assign(n, tr.u(TR::RawImageSegmentation, 1));
            SliceWidths.push_back(tr.u(TR::RawImageSegmentation, 2));
        }
    }
}

void Cr2FileStruct::fitSmallRaw()
{
    if (BitsPerSample != 15 || JpegComponents < 4 || JpegComponents > 6)
        return;
    // The small raw is smaller than the sensor the maker note describes:
    // the picture is what its units give, no blank columns or rows beyond
    // them.
    long long width = 0;
    for (std::size_t i = 0; i < SliceWidths.size(); ++i)
        width += 2ll * SliceWidths[i] / JpegComponents - (i == 0 ? (long long)LeftMargin : 0);
    const long long rows = ((long long)JpegHeight - TopMargin) * (JpegComponents / 2 - 1);
    ActiveWidth = int(std::max(0ll, std::min<long long>(ActiveWidth, width)));
    ActiveHeight = int(std::max(0ll, std::min<long long>(ActiveHeight, rows)));
}

bool Cr2FileStruct::GetImageInfo(ImageInfoStruct& info)
{
    // The size as the development reads it, without decoding.
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    // (Refused with its reason, as before decoding.)
    checkLayout();
    info.width = Orientation > 4 ? ActiveHeight : ActiveWidth;
    info.height = Orientation > 4 ? ActiveWidth : ActiveHeight;
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    return ActiveWidth != 0 && ActiveHeight != 0 && BitsPerSample != 0;
}

namespace {

// The embedded images a preview may come from: the JPEG previews and
// reduced images, not the raw directory nor the uncompressed strip of IFD2.
bool previewCandidate(const TagsFileStruct::ImageData_t& image)
{
    if (image.path == "/TMP/IFD2" || image.path == "/TMP/IFD3")
        return false;
    if (image.subfileType & 3)
        return true;
    return image.compression == 6 && image.offset != 0 && image.width > 0 && image.height > 0;
}

} // namespace

std::list<Detail::SizeT<int>> Cr2FileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<Detail::SizeT<int>> sizes;
    for (const ImageData_t& image : GetImageDataList(root))
        if (previewCandidate(image))
            sizes.emplace_back(int(image.width), int(image.height));
    return sizes;
}

bool Cr2FileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned minSize,
                                  DataStorage::ProgressData* progress)
{
    const std::list<ImageData_t> list = GetImageDataList(root);
    const ImageData_t* chosen = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!previewCandidate(*it))
            continue;
        if (std::max(it->width, it->height) >= minSize) {
            chosen = &*it;
            break;
        }
    }
    if (!chosen)
        return true;
    if (!chosen->path.isEmpty() && chosen->compression != 6)
        return TiffFileStruct::LoadThumbnail(root, plane, 3, minSize, progress);
    if (chosen->compression != 6 || chosen->offset == 0)
        return true;
    // The JPEG stream: to the end of its strip when the directory says
    // where that is, else to the end of the file.
    const unsigned long long size = Size();
    if (chosen->offset >= size)
        return true;
    unsigned long long length = size - chosen->offset;
    namespace TP = Cr2Tags::Preview;
    const CameraTags::DeclaredTags dir(root.FindContainer(chosen->path), nullptr);
    if (dir.has(TP::StripByteCounts) && dir.u(TP::StripByteCounts) > 0)
        length = std::min<unsigned long long>(length, dir.u(TP::StripByteCounts));
    else if (dir.has(TP::JPEGInterchangeFormatLength) && dir.u(TP::JPEGInterchangeFormatLength) > 0)
        length = std::min<unsigned long long>(length, dir.u(TP::JPEGInterchangeFormatLength));
    ReaderLimits::current().checkAllocation(length, "CR2 preview");
    if (!Seek(chosen->offset))
        throw FileFormatError::seekError();
    QByteArray jpeg = Read((long long)length);
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    Jpeg::JpegReader reader(&buffer);
    reader.readHeader(true, false);
    ReaderLimits::current().checkPixels(reader.m_cinfo.image_width, reader.m_cinfo.image_height, "CR2 preview");
    reader.readScaledImage(plane, 1, false, Orientation, progress);
    return true;
}

bool Cr2FileStruct::LoadPreview(PContainerNode root, DataStorage::PixelPlane& plane)
{
    // A damaged embedded JPEG costs the preview, not the picture.
    try {
        return LoadThumbnail(root, plane, RawThumbnailSize, nullptr) && plane.width() > 0;
    } catch (const FileFormatError&) {
        plane = DataStorage::PixelPlane();
        return false;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
