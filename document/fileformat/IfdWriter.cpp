// Writing TIFF image file directories from metadata.

#include "document/fileformat/TagsFileStruct.h"

#include "document/fileformat/FileFormatError.h"

#include <QBuffer>
#include <QDateTime>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

const char* const kDateTimePattern = "yyyy:MM:dd HH:mm:ss";

bool isList(const QVariant& v) { return qstrcmp(v.typeName(), "QVariantList") == 0; }

// Sets "Type", "Length" and the values of `target` for the written type `wt`,
// from the values of a node (several) or of a metadata entry (one value or a
// variant list).
void fillTarget(PDataNode& target, int wt, const QVariantList& values, unsigned int rowCount)
{
    const QVariant first = values.isEmpty() ? QVariant() : values.first();
    switch (wt) {
    case TIFF_DATETIME: {
        target.SetAttribute("Type", int(TIFF_ASCII));
        target.SetAttribute("Length", 20u);
        target.SetValue(first.toDateTime().toString(QString::fromLatin1(kDateTimePattern)).toLocal8Bit());
        return;
    }
    case TIFF_ASCII: {
        const QByteArray text = first.toString().toLocal8Bit();
        target.SetAttribute("Type", int(TIFF_ASCII));
        target.SetAttribute("Length", unsigned(text.size()));
        target.SetValue(text);
        return;
    }
    case TIFF_BYTE:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED: {
        const QByteArray bytes = first.toByteArray();
        target.SetAttribute("Type", wt);
        target.SetAttribute("Length", unsigned(bytes.size()));
        target.SetValue(bytes);
        return;
    }
    default:
        break;
    }
    target.SetAttribute("Type", wt);
    if (values.isEmpty()) {
        target.SetAttribute("Length", rowCount);
        return;
    }
    target.SetAttribute("Length", unsigned(values.size()));
    target.ClearValues();
    for (const QVariant& v : values) {
        switch (wt) {
        case TIFF_SHORT:
            // a value below 0 (stored signed) keeps its sign: WriteTag
            // writes it in a signed type that holds it
            if (v.toLongLong() < 0)
                target.AddValue(v.toInt());
            else
                target.AddValue(v.toUInt());
            break;
        case TIFF_LONG:
        case TIFF_IFD:
            target.AddValue(v.toUInt());
            break;
        case TIFF_SSHORT:
        case TIFF_SLONG:
            target.AddValue(v.toInt());
            break;
        default:
            target.AddValue(v.toDouble());
            break;
        }
    }
}

bool valueToTag(const QByteArray& name, const QVariantList& values, PDataNode& target, const TAG* table,
                unsigned int rows)
{
    const TAG* row = FindTag(table, rows, name);
    if (!row)
        return false;
    const int wt = WrittenType(row->types);
    if (!wt)
        return false;
    target.SetAttribute("Id", int(row->tag));
    target.SetName(row->name);
    target.SetAttribute("Length", row->count);
    target.SetAttribute("Type", row->types);
    fillTarget(target, wt, values, row->count);
    return true;
}

void appendAtEnd(BaseReadWrite& s)
{
    if (!s.Seek(s.Size()))
        throw FileFormatError::seekError();
}

// Adds `delta` to the 32-bit value at `pos` of the stream.
void patch(BaseReadWrite& s, unsigned long long pos, unsigned int delta)
{
    unsigned long long at = pos;
    const unsigned int v = s.ReadLong(at);
    if (!s.Seek(pos))
        throw FileFormatError::seekError();
    s.WriteLong(v + delta);
}

// A work buffer with a stream over it, in the byte order of `like`.
struct WorkBuffer {
    explicit WorkBuffer(const BaseReadWrite& like) : stream(&buffer, like.byteOrder)
    {
        buffer.open(QIODevice::ReadWrite);
    }
    QBuffer buffer;
    TagsFileStruct stream;
};

} // namespace

bool TagsFileStruct::ValueToTag(const PDataNode& source, PDataNode target, const TAG* table, unsigned int rows)
{
    return valueToTag(source.GetName(), source.Values(), target, table, rows);
}

bool TagsFileStruct::ValueToTag(const MetaDataSection::Entry& source, PDataNode target, const TAG* table,
                                unsigned int rows)
{
    QVariantList values;
    if (isList(source.value))
        values = source.value.toList();
    else
        values.append(source.value);
    return valueToTag(source.name, values, target, table, rows);
}

unsigned int TagsFileStruct::WriteTag(PDataNode entry, BaseReadWrite& entries, BaseReadWrite& data)
{
    appendAtEnd(entries);
    int type = entry.GetAttribute("Type").toInt();
    const unsigned int n = entry.GetAttribute("Length").toUInt();
    // A 16-bit field's value that does not fit 16 bits (an ISO of 70000,
    // stored as a LONG) is written in the 32-bit type of its sign, as it was
    // stored, never as its low 16 bits: readers take either width.
    if (type == TIFF_SHORT || type == TIFF_SSHORT) {
        const bool isSigned = type == TIFF_SSHORT;
        bool wide = false, negative = false;
        for (int i = 0; i < entry.ValueCount(); ++i) {
            const qlonglong v = entry.GetValue(i).toLongLong();
            negative |= v < 0;
            wide |= isSigned ? (v < -32768 || v > 32767) : (v < 0 || v > 65535);
        }
        if (wide)
            type = isSigned || negative ? TIFF_SLONG : TIFF_LONG;
    }
    entries.WriteWord(static_cast<unsigned short>(entry.GetAttribute("Id").toUInt()));
    entries.WriteWord(static_cast<unsigned short>(type));
    entries.WriteLong(n);
    const unsigned int field = static_cast<unsigned int>(entries.Position());

    // The value field holds the data area's size (where the value goes).
    auto outOfLine = [&]() {
        entries.WriteLong(static_cast<unsigned int>(data.Size()));
        appendAtEnd(data);
    };

    switch (type) {
    case TIFF_BYTE:
    case TIFF_ASCII:
    case TIFF_UNDEFINED:
    case TIFF_SBYTE: {
        QByteArray bytes;
        const QVariant first = entry.GetValue(0);
        if (type == TIFF_SBYTE || first.userType() == QMetaType::QByteArray) {
            bytes = first.toByteArray();
        } else {
            for (int i = 0; i < entry.ValueCount(); ++i)
                bytes.append(char(entry.GetUIntValue(i) & 0xff));
        }
        if (bytes.size() > int(n))
            bytes.truncate(int(n));
        const QByteArray padded = bytes + QByteArray(int(n) - bytes.size(), '\0');
        if (n <= 4) {
            const QByteArray field4 = padded + QByteArray(4 - int(n), '\0');
            entries.WriteBuffer(reinterpret_cast<const unsigned char*>(field4.constData()), 4);
            return 0;
        }
        outOfLine();
        data.WriteBuffer(reinterpret_cast<const unsigned char*>(padded.constData()), padded.size());
        // Every value begins at an even offset: an odd length is followed
        // by a pad byte, not counted.
        if (padded.size() % 2)
            data.PutChar(0);
        return field;
    }
    case TIFF_SHORT:
    case TIFF_SSHORT:
        if (n <= 2) {
            entries.WriteWord(static_cast<unsigned short>(entry.GetIntValue(0)));
            entries.WriteWord(n == 2 ? static_cast<unsigned short>(entry.GetIntValue(1)) : 0);
            return 0;
        }
        outOfLine();
        for (unsigned int i = 0; i < n; ++i)
            data.WriteWord(static_cast<unsigned short>(entry.GetIntValue(int(i))));
        return field;
    case TIFF_LONG:
    case TIFF_IFD:
    case TIFF_SLONG:
        if (n <= 1) {
            entries.WriteLong(type == TIFF_SLONG ? unsigned(entry.GetIntValue(0)) : entry.GetUIntValue(0));
            return 0;
        }
        outOfLine();
        for (unsigned int i = 0; i < n; ++i)
            data.WriteLong(type == TIFF_SLONG ? unsigned(entry.GetIntValue(int(i))) : entry.GetUIntValue(int(i)));
        return field;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
        outOfLine();
        for (unsigned int i = 0; i < n; ++i) {
            double v = entry.GetDoubleValue(int(i));
            // A rational of denominator 0 is kept as one: n/0 is read as an
            // infinity of its sign (5/0 and 1/0 alike, as exiftool shows
            // them, "inf"), written 1/0 or -1/0; what is no number, 0/0.
            if (std::isinf(v) || std::isnan(v)) {
                data.WriteLong(std::isnan(v) ? 0u : (v < 0 && type == TIFF_SRATIONAL) ? unsigned(-1) : 1u);
                data.WriteLong(0);
                continue;
            }
            if (type == TIFF_RATIONAL && !(v > 0))
                v = 0; // negative values and NaN
            if (type == TIFF_RATIONAL) {
                // the whole unsigned field: 4294967295 / 1 as it is
                const URational r = FloatToURational(v);
                data.WriteLong(r.numerator);
                data.WriteLong(r.denominator);
                continue;
            }
            const Rational r = FloatToRational<double>(v);
            data.WriteLong(unsigned(r.numerator));
            data.WriteLong(unsigned(r.denominator));
        }
        return field;
    case TIFF_FLOAT:
        if (n <= 1) {
            entries.WriteFloat(float(entry.GetDoubleValue(0)));
            return 0;
        }
        outOfLine();
        for (unsigned int i = 0; i < n; ++i)
            data.WriteFloat(float(entry.GetDoubleValue(int(i))));
        return field;
    case TIFF_DOUBLE:
        outOfLine();
        for (unsigned int i = 0; i < n; ++i)
            data.WriteDouble(entry.GetDoubleValue(int(i)));
        return field;
    default:
        entries.WriteLong(0);
        return 0;
    }
}

unsigned int TagsFileStruct::WriteIfdTag(const QByteArray& name, BaseReadWrite& subIfd,
                                         const std::vector<unsigned int>& subOffsets, BaseReadWrite& entries,
                                         BaseReadWrite& data, std::vector<unsigned int>& dataOffsets)
{
    unsigned short tag;
    if (name == "EXIF")
        tag = 0x8769;
    else if (name == "GPS")
        tag = 0x8825;
    else if (name.startsWith("SubIFD"))
        tag = 0x014A;
    else
        return 0;
    const unsigned int start = static_cast<unsigned int>(data.Size());
    appendAtEnd(entries);
    entries.WriteWord(tag);
    entries.WriteWord(TIFF_LONG);
    entries.WriteLong(1);
    const unsigned int field = static_cast<unsigned int>(entries.Position());
    entries.WriteLong(start);
    for (unsigned int p : subOffsets) {
        patch(subIfd, p, start);
        dataOffsets.push_back(p + start);
    }
    if (!subIfd.Seek(0))
        throw FileFormatError::seekError();
    const QByteArray bytes = subIfd.ReadAll();
    appendAtEnd(data);
    data.WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    return field;
}

// The walk shared by both forms; `Source` is a node container or a section.
namespace {

struct ContainerSource {
    const PContainerNode& c;
    int entryCount() const { return c.DataNodeCount(); }
    bool toTag(int i, PDataNode& t) const
    {
        const PDataNode n = c.GetDataNode(i);
        return TagsFileStruct::ValueToTag(n, t, IFDtags, IFDtagsCount) ||
               TagsFileStruct::ValueToTag(n, t, EXIFtags, EXIFtagsCount) ||
               TagsFileStruct::ValueToTag(n, t, InteroperabilityIFDtags, InteroperabilityIFDtagsCount);
    }
    bool thumbnail(int i, QByteArray& bytes) const
    {
        const PDataNode n = c.GetDataNode(i);
        if (n.GetName() != "JPEGInterchangeFormatArray")
            return false;
        bytes = n.GetByteArrayValue(0);
        return true;
    }
    int subCount() const { return c.SubContainerCount(); }
    QByteArray subName(int i) const { return c.GetSubContainer(i).GetName(); }
};

struct SectionSource {
    const shared_ptr<MetaDataSection>& s;
    int entryCount() const { return s ? int(s->Entries().size()) : 0; }
    bool toTag(int i, PDataNode& t) const
    {
        const MetaDataSection::Entry& e = s->Entries()[size_t(i)];
        return TagsFileStruct::ValueToTag(e, t, IFDtags, IFDtagsCount) ||
               TagsFileStruct::ValueToTag(e, t, EXIFtags, EXIFtagsCount) ||
               TagsFileStruct::ValueToTag(e, t, InteroperabilityIFDtags, InteroperabilityIFDtagsCount);
    }
    bool thumbnail(int, QByteArray&) const { return false; }
    int subCount() const { return s ? int(s->Subsections().size()) : 0; }
    QByteArray subName(int i) const { return s->Subsections()[size_t(i)]->Name(); }
};

} // namespace

template <typename Source>
unsigned int TagsFileStruct::saveIfd(const Source& source, BaseReadWrite& out, std::vector<unsigned int>& offsets,
                                     unsigned int nextIfd)
{
    WorkBuffer entryArea(out);
    WorkBuffer dataArea(out);
    BaseReadWrite& entries = entryArea.stream;
    BaseReadWrite& data = dataArea.stream;
    std::vector<unsigned int> entryPatches;
    std::vector<unsigned int> dataPatches;
    entries.WriteWord(0);
    unsigned int count = 0;

    for (int i = 0; i < source.entryCount(); ++i) {
        PDataNode target;
        QByteArray thumb;
        if (source.toTag(i, target)) {
            if (const unsigned int p = WriteTag(target, entries, data))
                entryPatches.push_back(p);
            ++count;
        } else if (source.thumbnail(i, thumb)) {
            appendAtEnd(entries);
            entryPatches.push_back(static_cast<unsigned int>(entries.Size()) + 8);
            entries.WriteWord(0x0201);
            entries.WriteWord(TIFF_LONG);
            entries.WriteLong(1);
            entries.WriteLong(static_cast<unsigned int>(data.Size()));
            entries.WriteWord(0x0202);
            entries.WriteWord(TIFF_LONG);
            entries.WriteLong(1);
            entries.WriteLong(static_cast<unsigned int>(thumb.size()));
            appendAtEnd(data);
            data.WriteBuffer(reinterpret_cast<const unsigned char*>(thumb.constData()), thumb.size());
            if (thumb.size() % 2)
                data.PutChar(0); // (the next value at an even offset)
            count += 2;
        }
    }

    for (int i = 0; i < source.subCount(); ++i) {
        WorkBuffer subArea(out);
        std::vector<unsigned int> subOffsets;
        unsigned int written;
        if constexpr (std::is_same<Source, ContainerSource>::value)
            written = SaveTiffIfd(source.c.GetSubContainer(i), subArea.stream, subOffsets, 0);
        else
            written = SaveTiffIfd(source.s->Subsections()[size_t(i)], subArea.stream,
                                  subOffsets, 0);
        if (written == 0)
            continue;
        if (const unsigned int p =
                WriteIfdTag(source.subName(i), subArea.stream, subOffsets, entries, data, dataPatches)) {
            entryPatches.push_back(p);
            ++count;
        }
    }

    if (count == 0)
        return 0;

    const unsigned int base = static_cast<unsigned int>(out.Size());
    if (!entries.Seek(0))
        throw FileFormatError::seekError();
    entries.WriteWord(static_cast<unsigned short>(count));
    appendAtEnd(entries);
    entries.WriteLong(nextIfd);
    const unsigned int areaSize = static_cast<unsigned int>(entries.Size());

    for (unsigned int p : entryPatches) {
        patch(entries, p, areaSize + base);
        offsets.push_back(p + base);
    }
    for (unsigned int p : dataPatches) {
        patch(data, p, areaSize + base);
        offsets.push_back(p + areaSize + base);
    }
    const QByteArray block = entryArea.buffer.data() + dataArea.buffer.data();
    out.WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    return count;
}

unsigned int TagsFileStruct::SaveTiffIfd(const PContainerNode& container, BaseReadWrite& out,
                                         std::vector<unsigned int>& offsets, unsigned int nextIfd)
{
    return saveIfd(ContainerSource{container}, out, offsets, nextIfd);
}

unsigned int TagsFileStruct::SaveTiffIfd(const shared_ptr<MetaDataSection>& section, BaseReadWrite& out,
                                         std::vector<unsigned int>& offsets, unsigned int nextIfd)
{
    return saveIfd(SectionSource{section}, out, offsets, nextIfd);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
