// The private blocks of an ARW file: Sony's maker note and the Minolta
// maker-note IFD it leads to, the DNG private data with the enciphered SR2
// sub-IFD and the MRW information block. Each reader catches its own
// failures, keeps the nodes it added and puts back the file position and
// byte order.

#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/arw/ArwTags.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ReaderLimits.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The sub-container `name` of `parent`, named and attached when absent.
PContainerNode blockAttach(PContainerNode parent, const QByteArray& name)
{
    PContainerNode c = parent.GetSubContainer(name);
    if (c.IsEmpty()) {
        c.SetName(name);
        parent.AddNode(c);
    }
    return c;
}

QByteArray arwUnknownName(unsigned tag)
{
    return "Unknown (" + QByteArray::number(tag) + ")";
}

struct ArwTagName {
    unsigned tag;
    const char* name;
};

const ArwTagName kSonyMakerNoteTags[] = {
    {0x0010, "CameraInfo"},
    {0x0020, "FocusInfo"},
    {0x0102, "Quality"},
    {0x0104, "FlashExposureComp"},
    {0x0105, "Teleconverter"},
    {0x0112, "WhiteBalanceFineTune"},
    {0x0114, "CameraSettings"},
    {0x0115, "WhiteBalance"},
    {0x0E00, "PrintIM"},
    {0x1000, "MultiBurstMode"},
    {0x1001, "MultiBurstImageWidth"},
    {0x1002, "MultiBurstImageHeight"},
    {0x1003, "Panorama"},
    {0x2001, "PreviewImage"},
    {0x2004, "Contrast"},
    {0x2005, "Saturation"},
    {0x200A, "HDR"},
    {0x3000, "ShotInfo"},
    {0xB000, "FileFormat"},
    {0xB001, "SonyModelID"},
    {0xB020, "ColorReproduction"},
    {0xB021, "ColorTemperature"},
    {0xB022, "ColorCompensationFilter"},
    {0xB023, "SceneMode"},
    {0xB024, "ZoneMatching"},
    {0xB025, "DynamicRangeOptimizer"},
    {0xB026, "ImageStabilization"},
    {0xB027, "LensType"},
    {0xB028, "MinoltaMakerNote"},
    {0xB029, "ColorMode"},
    {0xB02B, "FullImageSize"},
    {0xB02C, "PreviewImageSize"},
    {0xB040, "Macro"},
    {0xB041, "ExposureMode"},
    {0xB042, "FocusMode"},
    {0xB043, "AFMode"},
    {0xB044, "AFIlluminator"},
    {0xB047, "Quality"},
    {0xB048, "FlashLevel"},
    {0xB049, "ReleaseMode"},
    {0xB04A, "SequenceNumber"},
    {0xB04B, "Anti-Blur"},
    {0xB04E, "LongExposureNoiseReduction"},
    {0xB04F, "DynamicRangeOptimizer"},
    {0xB052, "IntelligentAuto"},
    {0xB054, "WhiteBalance"},
};

const ArwTagName kSonyPrivateTags[] = {
    {0x7200, "SR2SubIFDOffset"}, {0x7201, "SR2SubIFDLength"}, {0x7221, "SR2SubIFDKey"},
    {0x7240, "IDC_IFD"},         {0x7241, "IDC2_IFD"},        {0x7250, "MRWInfo"},
};

template <std::size_t N>
QByteArray arwTagLookup(const ArwTagName (&table)[N], unsigned tag)
{
    for (const ArwTagName& t : table)
        if (t.tag == tag)
            return QByteArray(t.name);
    return arwUnknownName(tag);
}

// Puts back the position and byte order of a structure when a reader ends,
// whichever way it ends.
class ArwRestorePosition {
public:
    explicit ArwRestorePosition(BaseReadWrite& s) : m_s(s), m_position(s.Position()), m_order(s.byteOrder) {}
    ~ArwRestorePosition()
    {
        m_s.byteOrder = m_order;
        m_s.Seek(m_position);
    }
    ArwRestorePosition(const ArwRestorePosition&) = delete;
    ArwRestorePosition& operator=(const ArwRestorePosition&) = delete;

private:
    BaseReadWrite& m_s;
    unsigned long long m_position;
    unsigned short m_order;
};

void arwSeekOrThrow(BaseReadWrite& s, unsigned long long position)
{
    if (!s.Seek(position))
        throw FileFormatError::seekError();
}

// An entry a private walk takes itself, judged by its declaration (its
// type, count and place as stored): unfit, it is said and not taken.
bool arwSaidUnfit(CameraSensor& sensor, const CameraTags::Declaration& d, const PDataNode& e, std::uint64_t dirAt,
                  std::uint64_t entries)
{
    const QString why = CameraTags::UnfitReason(d, e, dirAt, entries);
    if (!why.isEmpty())
        sensor.NoteUnusableInput(QLatin1String(d.name), why);
    return !why.isEmpty();
}

} // namespace

// ---------------------------------------------------------------- maker note

void ArwFileStruct::SetMakerNoteDescription(PDataNode entry)
{
    entry.SetName(arwTagLookup(kSonyMakerNoteTags, entry.GetAttribute("Id").toUInt()));
}

void ArwFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int)
{
    ArwRestorePosition restore(*this);
    try {
        unsigned char header[12] = {};
        unsigned long long at = offset;
        // A block too short for the header has none.
        const bool sony = ReadBuffer(header, 12, at) == 12 && header[0] == 'S' && header[1] == 'O' &&
                          header[2] == 'N' && header[3] == 'Y';
        const std::uint64_t noteAt = sony ? std::uint64_t(offset) + 12 : std::uint64_t(offset);
        arwSeekOrThrow(*this, noteAt);
        const unsigned n = ReadWord();
        if (n == 0)
            return;
        PContainerNode note = blockAttach(blockAttach(root, "TMP"), "MakerNote");
        note.SetAttribute("IFD", QVariant::fromValue<qulonglong>(noteAt));
        note.SetAttribute("Entries", n);
        if (!EntriesFit(sony ? std::uint64_t(offset) + 12 : std::uint64_t(offset), n))
            note.SetAttribute(kCut, true);
        for (unsigned i = 0; i < n; ++i) {
            PDataNode e;
            GetTiffTag(e, 0);
            SetMakerNoteDescription(e);
            if (SetAsidePastEnd(note, e))
                continue;
            if (e.GetAttribute("Id").toUInt() == ArwTags::MinoltaMakerNote.number) {
                // (A pointer of another type or count leads nowhere the
                // note means: the Minolta directory is left unread, said.)
                if (arwSaidUnfit(*this, ArwTags::MinoltaMakerNote, e, noteAt, n))
                    continue;
                const unsigned long long next = Position();
                ReadMinoltaTags(note, e.GetUIntValue(0));
                arwSeekOrThrow(*this, next);
            } else {
                note.AddNode(e);
            }
        }
    } catch (...) {
        // a damaged maker note: what was read stays
    }
}

void ArwFileStruct::ReadMinoltaTags(PContainerNode parent, unsigned int offset)
{
    ArwRestorePosition restore(*this);
    try {
        arwSeekOrThrow(*this, offset);
        const unsigned n = ReadWord();
        if (n == 0)
            return;
        PContainerNode minolta = blockAttach(parent, "MinoltaTags");
        minolta.SetAttribute("IFD", QVariant::fromValue<qulonglong>(offset));
        minolta.SetAttribute("Entries", n);
        if (!EntriesFit(offset, n))
            minolta.SetAttribute(kCut, true);
        for (unsigned i = 0; i < n; ++i) {
            PDataNode e;
            GetTiffTag(e, 0);
            const unsigned id = e.GetAttribute("Id").toUInt();
            if (id == ArwTags::WBInfoA100.number && e.GetAttribute(kPastEnd).toBool()) {
                MarkPastEnd(minolta, ArwTags::WBInfoA100.name);
                continue;
            }
            // An entry of a type the parser does not know: skipped, and
            // the white balance record so stored named for the refusal.
            if (e.GetAttribute(kUnknownType).toBool()) {
                if (id == ArwTags::WBInfoA100.number)
                    e.SetName(ArwTags::WBInfoA100.name);
                SetAsidePastEnd(minolta, e);
                continue;
            }
            if (id == 0) {
                e.SetName("MakerNoteVersion");
                minolta.AddNode(e);
            } else if (id == ArwTags::WBInfoA100.number && e.HasAttribute("Offset")) {
                // Three big-endian levels 150 bytes into the record, in any
                // file; kept with the record's type, count and place as
                // stored, which its declaration judges.
                if (e.GetAttribute("Offset").toULongLong() + 150 + 6 > Size()) {
                    MarkPastEnd(minolta, ArwTags::WBInfoA100.name);
                    continue;
                }
                const unsigned long long next = Position();
                const unsigned short order = byteOrder;
                byteOrder = 0x4D4D;
                arwSeekOrThrow(*this, e.GetAttribute("Offset").toULongLong() + 150);
                PDataNode wb(ArwTags::WBInfoA100.name);
                for (const char* kept : {"Id", "Type", "Length", "ValuesAt", "NoValues"})
                    if (e.HasAttribute(kept))
                        wb.SetAttribute(kept, e.GetAttribute(kept));
                for (int k = 0; k < 3; ++k)
                    wb.AddValue(int(ReadWord()));
                minolta.AddNode(wb);
                byteOrder = order;
                arwSeekOrThrow(*this, next);
            } else if (id == ArwTags::WBInfoA100.number) {
                // (Values in the entry itself: no record, judged by its
                // count.)
                e.SetName(ArwTags::WBInfoA100.name);
                minolta.AddNode(e);
            }
        }
    } catch (...) {
        // a damaged IFD: what was read stays
    }
}

// ---------------------------------------------------------------- DNG private data

void ArwFileStruct::SetDNGDescription(PDataNode entry)
{
    entry.SetName(arwTagLookup(kSonyPrivateTags, entry.GetAttribute("Id").toUInt()));
}

void ArwFileStruct::ReadDNGPrivateData(PContainerNode ifd, unsigned int offset)
{
    ArwRestorePosition restore(*this);
    try {
        // The pointer as its declaration takes it (one LONG), and not into
        // the file's header or into the directory that holds it: else the
        // block (its white balance and layout) is left unread, said.
        const CameraTags::Declaration& pointer = ArwTags::DNGPrivateData;
        const std::uint64_t ifdAt = ifd.GetAttribute("IFD").toULongLong();
        const std::uint64_t entries = ifd.GetAttribute("Entries").toULongLong();
        QString why;
        for (std::uint64_t i = 0; i < entries && why.isEmpty(); ++i) {
            arwSeekOrThrow(*this, ifdAt + 2 + 12 * i);
            if (ReadWord() != pointer.number)
                continue;
            arwSeekOrThrow(*this, ifdAt + 2 + 12 * i);
            PDataNode e;
            GetTiffTag(e, 0);
            why = CameraTags::UnfitReason(pointer, e, ifdAt, entries);
            break;
        }
        if (why.isEmpty() && offset < 8)
            why = QCoreApplication::translate("FileFormat", "at %1, inside the file's header").arg(offset);
        else if (why.isEmpty() && offset >= ifdAt && offset < ifdAt + 2 + 12 * entries + 4)
            why = QCoreApplication::translate("FileFormat", "at %1, inside its own directory").arg(offset);
        if (!why.isEmpty()) {
            NoteUnusableInput(QLatin1String(pointer.name), why);
            return;
        }
        arwSeekOrThrow(*this, offset);
        const unsigned n = ReadWord();
        if (n == 0)
            return;
        PContainerNode priv = blockAttach(ifd, "DNGPrivateData");
        if (!EntriesFit(offset, n))
            priv.SetAttribute(kCut, true);
        int sr2Offset = 0;
        unsigned sr2Length = 0, sr2Key = 0;
        bool sr2Unusable = false, sr2OffsetRead = false;
        // The block's place and length: one unsigned number (SHORT, LONG
        // or IFD). Another type or count leaves the block (and its white
        // balance) unread, said by the tag's name.
        auto sr2Word = [&](const PDataNode& e, const CameraTags::Declaration& d, unsigned& out) {
            if (arwSaidUnfit(*this, d, e, offset, n))
                sr2Unusable = true;
            else
                out = e.GetUIntValue(0);
        };
        for (unsigned i = 0; i < n; ++i) {
            PDataNode e;
            GetTiffTag(e, 0);
            SetDNGDescription(e);
            if (e.GetAttribute("Id").toUInt() == ArwTags::SR2SubIFDKey.number && e.GetAttribute(kUnknownType).toBool()) {
                m_unfitKey = QCoreApplication::translate("FileFormat", "it is stored with the unknown field type %1")
                                 .arg(e.GetAttribute("Type").toUInt());
                sr2Unusable = true;
            }
            if (SetAsidePastEnd(priv, e))
                continue;
            switch (e.GetAttribute("Id").toUInt()) {
            case ArwTags::SR2SubIFDOffset.number: {
                unsigned at = 0;
                sr2Word(e, ArwTags::SR2SubIFDOffset, at);
                sr2Offset = at > 0x7FFFFFFFu ? -1 : int(at);
                sr2OffsetRead = !sr2Unusable;
                break;
            }
            case ArwTags::SR2SubIFDLength.number:
                sr2Word(e, ArwTags::SR2SubIFDLength, sr2Length);
                break;
            case ArwTags::SR2SubIFDKey.number: {
                // (The key of another type or count is no key: the block
                // is left unread and the file refused naming it, as the
                // block deciphered without its key is no directory.)
                const QString why = CameraTags::UnfitReason(ArwTags::SR2SubIFDKey, e, offset, n);
                if (!why.isEmpty()) {
                    m_unfitKey = why;
                    sr2Unusable = true;
                } else {
                    sr2Key = e.GetUIntValue(0);
                }
                break;
            }
            case ArwTags::MRWInfo.number: {
                if (arwSaidUnfit(*this, ArwTags::MRWInfo, e, offset, n))
                    break;
                const unsigned long long next = Position();
                ReadMRWInfo(priv, e.GetUIntValue(0));
                arwSeekOrThrow(*this, next);
                break;
            }
            default:
                priv.AddNode(e);
                break;
            }
        }
        // The block placed at 0, in the file's header or inside this
        // directory holds no white balance of the camera's: said, as dcraw
        // says it ("Cannot use camera white balance").
        if (sr2OffsetRead && !sr2Unusable && sr2Offset >= 0) {
            const unsigned at = unsigned(sr2Offset);
            QString where;
            if (at < 8)
                where = QCoreApplication::translate("FileFormat", "at %1, inside the file's header").arg(at);
            else if (at >= offset && std::uint64_t(at) < std::uint64_t(offset) + 2 + 12ull * n + 4)
                where = QCoreApplication::translate("FileFormat", "at %1, inside its own directory").arg(at);
            if (!where.isEmpty()) {
                NoteWhiteBalanceLost(QLatin1String(ArwTags::SR2SubIFDOffset.name), PointerUnusable(where));
                sr2Unusable = true;
            }
        }
        if (sr2Offset != 0 && sr2Length != 0 && !sr2Unusable)
            ReadSR2SubIFD(priv, sr2Offset, sr2Length, sr2Key);
    } catch (...) {
        // a damaged private IFD: what was read stays
    }
}

// ---------------------------------------------------------------- SR2 sub-IFD

void ArwFileStruct::SonyDecipher(unsigned char* data, std::size_t n, unsigned int key)
{
    std::uint32_t pad[128];
    std::uint32_t k = key;
    for (int p = 0; p < 4; ++p) {
        k = k * 48828125u + 1u;
        pad[p] = k;
    }
    pad[3] = pad[3] << 1 | (pad[0] ^ pad[2]) >> 31;
    for (int p = 4; p < 127; ++p)
        pad[p] = (pad[p - 4] ^ pad[p - 2]) << 1 | (pad[p - 3] ^ pad[p - 1]) >> 31;
    const std::size_t words = n / 4;
    for (std::size_t i = 0; i < words; ++i) {
        const std::uint32_t t = pad[i & 127] ^ pad[(i + 64) & 127];
        pad[(i + 127) & 127] = t;
        unsigned char* w = data + 4 * i;
        const std::uint32_t v =
            (std::uint32_t(w[0]) << 24 | std::uint32_t(w[1]) << 16 | std::uint32_t(w[2]) << 8 | w[3]) ^ t;
        w[0] = static_cast<unsigned char>(v >> 24);
        w[1] = static_cast<unsigned char>(v >> 16);
        w[2] = static_cast<unsigned char>(v >> 8);
        w[3] = static_cast<unsigned char>(v);
    }
}

void ArwFileStruct::ReadSR2SubIFD(PContainerNode parent, int offset, unsigned int length, unsigned int key)
{
    ArwRestorePosition restore(*this);
    try {
        // The block must lie inside the file before anything is reserved.
        const unsigned long long size = Size();
        if (offset < 0 || std::uint64_t(offset) > size || length > size - std::uint64_t(offset)) {
            MarkPastEnd(parent, "SR2SubIFD");
            return;
        }
        ReaderLimits::current().checkAllocation(length, "SR2 sub-IFD");
        QByteArray block(int(length), '\0');
        unsigned long long at = std::uint64_t(offset);
        if (ReadBuffer(reinterpret_cast<unsigned char*>(block.data()), length, at) != (long long)length)
            return;
        SonyDecipher(reinterpret_cast<unsigned char*>(block.data()), length, key);
        QBuffer buffer(&block);
        buffer.open(QIODevice::ReadOnly);
        TagsFileStruct inner(&buffer, 0x4949);
        const unsigned n = inner.ReadWord();
        if (n == 0)
            return;
        PContainerNode sr2 = blockAttach(parent, "SR2SubIFD");
        // (Where it lies in the file, for the values placed inside it.)
        sr2.SetAttribute("IFD", offset);
        sr2.SetAttribute("Entries", n);
        if (!inner.EntriesFit(0, n))
            sr2.SetAttribute(kCut, true);
        for (unsigned i = 0; i < n; ++i) {
            PDataNode e;
            inner.GetTiffTag(e, -offset);
            if (e.GetAttribute("Id").toUInt() == ArwTags::WB_RGGBLevels.number) {
                e.SetName(ArwTags::WB_RGGBLevels.name);
                if (!SetAsidePastEnd(sr2, e))
                    sr2.AddNode(e);
            }
        }
    } catch (...) {
        // a damaged block: what was read stays
    }
}

// ---------------------------------------------------------------- MRW information block

void ArwFileStruct::ReadMRWInfo(PContainerNode parent, unsigned int offset)
{
    ArwRestorePosition restore(*this);
    try {
        // A block list past the end of the file is named on its parent.
        if (std::uint64_t(offset) + 8 > Size()) {
            MarkPastEnd(parent, ArwTags::MRWInfo.name);
            return;
        }
        arwSeekOrThrow(*this, offset);
        const QByteArray magic = Read(3);
        if (magic.size() != 3 || magic[0] != '\0' || magic[1] != 'M' || magic[2] != 'R')
            return;
        const unsigned char order = GetChar();
        byteOrder = order == 'I' ? 0x4949 : 0x4D4D;
        const unsigned total = ReadLong();
        if (total == 0 || total > 256)
            return;
        PContainerNode mrw = blockAttach(parent, "MRWInfo");
        auto put = [&mrw](const char* name, const QVariant& value) { mrw.AddNode(PDataNode(QByteArray(name), value)); };
        std::uint32_t rest = total;
        for (;;) {
            // A block that runs past the end of the file loses it and the
            // blocks after it: the list is marked cut.
            if (Position() + 8 > Size()) {
                mrw.SetAttribute(kCut, true);
                break;
            }
            std::uint32_t tag = 0;
            for (int i = 0; i < 4; ++i)
                tag = tag << 8 | GetChar();
            const unsigned size = ReadLong();
            // A block beyond the declared list ends the walk as well.
            if (size > 248 || std::uint64_t(size) + 8 > rest)
                break;
            if (Position() + size > Size()) {
                mrw.SetAttribute(kCut, true);
                break;
            }
            if (tag == 0x00505244 && size > 20) { // PRD
                put("FirmwareID", Read(8));
                put(ArwTags::SensorHeight.name, int(ReadWord()));
                put(ArwTags::SensorWidth.name, int(ReadWord()));
                put("ImageHeight", int(ReadWord()));
                put("ImageWidth", int(ReadWord()));
                put("RawDepth", int(GetChar()));
                put(ArwTags::BitDepth.name, int(GetChar()));
                put(ArwTags::StorageMethod.name, int(GetChar()));
                GetChar();
                put(ArwTags::BayerPattern.name, int(GetChar()));
                if (!Skip(size - 21))
                    throw FileFormatError::seekError();
            } else if (tag == 0x00574247 && size > 11) { // WBG
                PDataNode scale("WBScale");
                scale.SetValue(int(GetChar()));
                for (int i = 0; i < 3; ++i)
                    scale.AddValue(int(GetChar()));
                PDataNode levels(ArwTags::WB_GBRGLevels.name);
                levels.SetValue(int(ReadWord()));
                for (int i = 0; i < 3; ++i)
                    levels.AddValue(int(ReadWord()));
                mrw.AddNode(scale);
                mrw.AddNode(levels);
                if (!Skip(size - 12))
                    throw FileFormatError::seekError();
            } else if (!Skip(size)) {
                throw FileFormatError::seekError();
            }
            rest -= 8 + size;
            if (rest == 0)
                break;
        }
    } catch (...) {
        // a damaged block list: what was read stays
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
