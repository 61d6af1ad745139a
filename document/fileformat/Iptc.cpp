// IPTC-IIM datasets: reader, names and writer.

#include "document/fileformat/TagsFileStruct.h"

#include "document/fileformat/FileFormatError.h"

#include <QBuffer>
#include <QDate>
#include <QTime>

#include <zlib.h>

#include <algorithm>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

struct IptcName {
    unsigned char record;
    unsigned char dataset;
    const char* name;
};

const IptcName kIptcNames[] = {
    {1, 0, "ModelVersion"},
    {1, 5, "Destination"},
    {1, 20, "FileFormat"},
    {1, 22, "FileFormatVersion"},
    {1, 30, "ServiceIdentifier"},
    {1, 40, "EnvelopeNumber"},
    {1, 50, "ProductID"},
    {1, 60, "EnvelopePriority"},
    {1, 70, "DateSent"},
    {1, 80, "TimeSent"},
    {1, 90, "CodeCharacterSet"},
    {1, 100, "UNO"},
    {1, 120, "ARMIdentifier"},
    {1, 122, "ARMVersion"},
    {2, 0, "RecordVersion"},
    {2, 3, "ObjectTypeReference"},
    {2, 4, "ObjectAttributeReference"},
    {2, 5, "ObjectName"},
    {2, 7, "EditStatus"},
    {2, 8, "EditorialUpdate"},
    {2, 10, "Urgency"},
    {2, 12, "SubjectReference"},
    {2, 15, "Category"},
    {2, 20, "SupplementalCategory"},
    {2, 22, "FixtureIdentifier"},
    {2, 25, "Keywords"},
    {2, 26, "ContentLocationCode"},
    {2, 27, "ContentLocationName"},
    {2, 30, "ReleaseDate"},
    {2, 35, "ReleaseTime"},
    {2, 37, "ExpirationDate"},
    {2, 38, "ExpirationTime"},
    {2, 40, "SpecialInstructions"},
    {2, 42, "ActionAdvised"},
    {2, 55, "DateCreated"},
    {2, 60, "TimeCreated"},
    {2, 62, "DigitalCreationDate"},
    {2, 63, "DigitalCreationTime"},
    {2, 65, "OriginatingProgram"},
    {2, 70, "ProgramVersion"},
    {2, 75, "ObjectCycle"},
    {2, 80, "Creator"},
    {2, 85, "Creator's jobtitle"},
    {2, 90, "City"},
    {2, 92, "SubLocation"},
    {2, 100, "Country code"},
    {2, 101, "Country"},
    {2, 103, "OriginalTransmissionReference"},
    {2, 105, "Headline"},
    {2, 110, "Credit"},
    {2, 115, "Source"},
    {2, 116, "CopyrightNotice"},
    {2, 118, "Contact"},
    {2, 120, "Caption"},
    {2, 122, "Writer"},
    {2, 125, "RasterizedCaption"},
    {2, 130, "ImageType"},
    {2, 131, "ImageOrientation"},
    {2, 135, "LanguageIdentifier"},
    {2, 150, "AudioType"},
    {2, 151, "AudioSamplingRate"},
    {2, 152, "AudioSamplingResolution"},
    {2, 153, "AudioDuration"},
    {2, 154, "AudioOutcue"},
    {2, 200, "ObjDataPreviewFileFormat"},
    {2, 201, "ObjDataPreviewFileFormatVer"},
    {2, 202, "ObjDataPreviewData"},
};

const QByteArray kUtf8Designation("\x1b%G", 3);

// Real blocks hold a few hundred datasets; a block of millions of tiny
// datasets would cost far more memory than its bytes, so reading stops here.
constexpr int kMaxDatasets = 65536;

// The longest dataset the 16-bit length word can describe; longer values
// are cut so that no length word gets its top (extended) bit.
constexpr int kMaxDataset = 32767;

bool isDate(unsigned int id) { return id == 0x2001E || id == 0x20025 || id == 0x20037 || id == 0x2003E; }
bool isTime(unsigned int id) { return id == 0x20023 || id == 0x20026 || id == 0x2003C || id == 0x2003F; }

unsigned int idOfRow(const IptcName& row) { return unsigned(row.record) * 65536u + row.dataset; }

struct CrcRow {
    unsigned long crc;
    const IptcName* row;
};

const std::vector<CrcRow>& crcTable()
{
    static const std::vector<CrcRow> table = [] {
        std::vector<CrcRow> t;
        for (const IptcName& row : kIptcNames) {
            if (row.record == 1 && row.dataset == 90)
                continue; // the writer handles the character set itself
            const unsigned long crc =
                crc32(0L, reinterpret_cast<const Bytef*>(row.name), uInt(qstrlen(row.name)));
            t.push_back(CrcRow{crc, &row});
        }
        return t;
    }();
    return table;
}

} // namespace

bool GetIPTCId(const MetaDataSection::Entry& entry, unsigned int& id)
{
    const unsigned long crc =
        crc32(0L, reinterpret_cast<const Bytef*>(entry.name.constData()), uInt(entry.name.size()));
    for (const CrcRow& r : crcTable())
        if (r.crc == crc && entry.name == r.row->name) {
            id = idOfRow(*r.row);
            return true;
        }
    return false;
}

void TagsFileStruct::SetIPTCDescription(PDataNode node)
{
    const unsigned int id = node.GetAttribute("Id").toUInt();
    const IptcName* row = std::find_if(std::begin(kIptcNames), std::end(kIptcNames),
                                       [id](const IptcName& r) { return idOfRow(r) == id; });
    if (row != std::end(kIptcNames))
        node.SetName(row->name);
    else
        node.SetName("Unknown (" + QByteArray::number(id) + ")");
    if (isDate(id)) {
        node.SetAttribute("Type", 16);
        node.SetAttribute("Length", 1);
        node.SetValue(QDate::fromString(node.GetStringValue(0), QStringLiteral("yyyyMMdd")));
    } else if (isTime(id)) {
        node.SetAttribute("Type", 17);
        node.SetAttribute("Length", 1);
        node.SetValue(QTime::fromString(node.GetStringValue(0).left(6), QStringLiteral("HHmmss")));
    }
}

bool TagsFileStruct::ParseIPTC(PContainerNode root, const QByteArray& block)
{
    PContainerNode iptc = root.TakeContainer("IPTC");
    QByteArray bytes = block;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite s(&buffer, 0x4D4D);

    long long remaining = bytes.size();
    bool utf8 = false;
    int datasets = 0;
    while (remaining > 4 && datasets++ < kMaxDatasets) {
        const unsigned short marker = s.ReadWord();
        const unsigned int dataset = s.GetChar();
        const unsigned short word = s.ReadWord();
        long long header = 5;
        long long length = word;
        if (word & 0x8000) {
            // Extended dataset: the low 15 bits give the size of the length
            // field. Only 1 to 4 bytes make sense; anything else ends the block.
            const int fieldSize = word & 0x7fff;
            if (fieldSize < 1 || fieldSize > 4)
                break;
            length = 0;
            for (int i = 0; i < fieldSize; ++i)
                length = (length << 8) | s.GetChar();
            header += fieldSize;
        }
        const long long take = std::max(0LL, std::min(length, remaining - header));
        const int record = marker == 0x1C01 ? 1 : marker == 0x1C02 ? 2 : 0;
        if (record) {
            const unsigned int id = unsigned(record) * 65536u + dataset;
            PDataNode node = iptc.GetDataNode("Id", QVariant(id));
            if (!node.HasAttribute("Id")) {
                node.SetAttribute("Id", id);
                iptc.AddNode(node);
            }
            const QByteArray data = s.Read(take);
            if (data.size() != take)
                throw FileFormatError::readError();
            if (dataset == 0) {
                // Model and record version: a 16-bit number.
                if (take < 2)
                    throw FileFormatError::readError();
                node.AddValue(int((uchar(data[0]) << 8) | uchar(data[1])));
            } else if (record == 1 && dataset == 90) {
                node.AddValue(data);
                if (data == kUtf8Designation)
                    utf8 = true;
            } else if (record == 2) {
                QByteArray text = data;
                const int zero = text.indexOf('\0');
                if (zero >= 0)
                    text.truncate(zero);
                node.AddValue(utf8 ? QString::fromUtf8(text) : QString::fromLocal8Bit(text));
            }
            SetIPTCDescription(node);
        } else if (take > 0 && !s.Skip(take)) {
            throw FileFormatError::readError();
        }
        remaining -= header + take;
    }
    return true;
}

int TagsFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return 0;
    const shared_ptr<MetaDataSection> section = metadata->GetSection("IPTC");
    if (!section)
        return 0;

    struct OrderScope {
        explicit OrderScope(BaseReadWrite& s) : stream(s), saved(s.byteOrder) { s.byteOrder = 0x4D4D; }
        ~OrderScope() { stream.byteOrder = saved; }
        BaseReadWrite& stream;
        unsigned short saved;
    } order(*this);

    int total = 0;
    auto writeDataset = [&](unsigned int record, unsigned int dataset, QByteArray data) {
        if (data.size() > kMaxDataset) {
            // (cut between characters: a UTF-8 character is not split)
            int cut = kMaxDataset;
            while (cut > 0 && (uchar(data[cut]) & 0xC0) == 0x80)
                --cut;
            data.truncate(cut);
        }
        PutChar(0x1C);
        PutChar(static_cast<unsigned char>(record));
        PutChar(static_cast<unsigned char>(dataset));
        total += 3;
        total += int(WriteWord(static_cast<unsigned short>(data.size())));
        total += int(WriteBuffer(reinterpret_cast<const unsigned char*>(data.constData()), data.size()));
    };

    // Texts are written in UTF-8, said by the character set 1:90 = ESC % G
    // first (as exiftool writes with -charset iptc=UTF8): without it other
    // readers take the bytes as Latin-1 ("CafÃ© lens"). The values are
    // texts already, whatever character set the block they were read from
    // had. A section with nothing this writer writes gets no block.
    bool any = section->IsExistValue("CodeCharacterSet");
    for (const MetaDataSection::Entry& entry : section->Entries()) {
        unsigned int id = 0;
        any = any || GetIPTCId(entry, id);
    }
    if (!any)
        return 0;
    writeDataset(1, 90, kUtf8Designation);
    auto encode = [](const QVariant& v) { return v.toString().toUtf8(); };

    for (int i = 0; i < int(section->Entries().size()); ++i) {
        const MetaDataSection::Entry& entry = section->Entries()[size_t(i)];
        unsigned int id = 0;
        if (!GetIPTCId(entry, id))
            continue;
        const unsigned int record = id / 65536;
        const unsigned int dataset = id & 0xff;
        const QVariant& v = entry.value;
        if (qstrcmp(v.typeName(), "QVariantList") == 0) {
            for (const QVariant& element : v.toList())
                writeDataset(record, dataset, encode(element));
        } else if (qstrcmp(v.typeName(), "int") == 0) {
            const unsigned int number = static_cast<unsigned short>(v.toInt());
            QByteArray word;
            word.append(char(number >> 8));
            word.append(char(number & 0xff));
            writeDataset(record, dataset, word);
        } else if (v.userType() == QMetaType::QDate) {
            writeDataset(record, dataset, v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1());
        } else if (v.userType() == QMetaType::QTime) {
            writeDataset(record, dataset, (v.toTime().toString(QStringLiteral("HHmmss")) + "+0000").toLatin1());
        } else {
            writeDataset(record, dataset, encode(v));
        }
    }
    return total;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
