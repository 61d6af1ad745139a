// Writing TIFF image file directories from metadata.

#include "document/fileformat/TagsFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagTables.h"

#include <QBuffer>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

const char* const kDateTimePattern = "yyyy:MM:dd HH:mm:ss";

bool isList(const QVariant& v) { return qstrcmp(v.typeName(), "QVariantList") == 0; }

struct DirectoryTable {
    const TAG* table;
    unsigned int rows;
};

// The tables whose rows a directory of that name writes, in the order they
// are tried: the GPS and Interoperability directories number their tags on
// their own (1 is GPSLatitudeRef in one, InteroperabilityIndex in the
// other), every other directory takes the image, Exif and Interoperability
// rows as before.
std::array<DirectoryTable, 3> directoryTables(const QByteArray& directory)
{
    if (directory == "GPS")
        return {{{GPStags, GPStagsCount}, {nullptr, 0}, {nullptr, 0}}};
    if (directory == "Interoperability")
        return {{{InteroperabilityIFDtags, InteroperabilityIFDtagsCount}, {nullptr, 0}, {nullptr, 0}}};
    return {{{IFDtags, IFDtagsCount}, {EXIFtags, EXIFtagsCount},
             {InteroperabilityIFDtags, InteroperabilityIFDtagsCount}}};
}

bool integerType(MetaValueType t)
{
    switch (t) {
    case MetaValueType::Bool:
    case MetaValueType::Int8:
    case MetaValueType::UInt8:
    case MetaValueType::Int16:
    case MetaValueType::UInt16:
    case MetaValueType::Int32:
    case MetaValueType::UInt32:
    case MetaValueType::Int64:
    case MetaValueType::UInt64: return true;
    default: return false;
    }
}

// Whether one value is written in the field type `wt` so that it reads
// back as the same value (a number as the same number, a text as the same
// text up to its 0, bytes as the same bytes).
bool valueHeld(int wt, const QVariant& v)
{
    const MetaValueType t = MetaValueTypeOf(v);
    switch (wt) {
    case TIFF_DATETIME: return t == MetaValueType::DateTime;
    case TIFF_ASCII: {
        if (t != MetaValueType::Bytes && t != MetaValueType::Text)
            return false;
        QByteArray text = t == MetaValueType::Bytes ? v.toByteArray() : v.toString().toLocal8Bit();
        while (text.endsWith('\0'))
            text.chop(1);
        // (TIFF's ASCII holds several texts, each ending at its 0: one
        // holding a 0 comes back whole.)
        QString given = v.toString();
        while (given.endsWith(QChar(0)))
            given.chop(1);
        return t == MetaValueType::Bytes || QString::fromLocal8Bit(text.constData(), text.size()) == given;
    }
    case TIFF_BYTE:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED: return t == MetaValueType::Bytes;
    case TIFF_SHORT:
        // (A SHORT field's value beyond 16 bits goes as a LONG, one below 0
        // as an SLONG: WriteTag.)
        return integerType(t) && t != MetaValueType::UInt64 ? v.toLongLong() >= std::numeric_limits<int>::min() &&
                                                                  v.toLongLong() <= 0xFFFFFFFFll
                                                            : integerType(t) && v.toULongLong() <= 0xFFFFFFFFull;
    case TIFF_LONG:
    case TIFF_IFD:
        return integerType(t) && v.toLongLong() >= 0 && v.toULongLong() <= 0xFFFFFFFFull;
    case TIFF_SSHORT:
    case TIFF_SLONG:
        return integerType(t) && v.toLongLong() >= std::numeric_limits<int>::min() &&
               v.toLongLong() <= std::numeric_limits<int>::max() && t != MetaValueType::UInt64;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL: {
        if (!integerType(t) && t != MetaValueType::Float && t != MetaValueType::Double)
            return false;
        const double d = v.toDouble();
        if (std::isnan(d) || std::isinf(d))
            return wt == TIFF_SRATIONAL || !(d < 0); // 0/0, 1/0 and (signed) -1/0
        if (wt == TIFF_RATIONAL)
            return d >= 0 && d <= 4294967295.0;
        return d >= -2147483648.0 && d <= 2147483647.0;
    }
    case TIFF_FLOAT:
    case TIFF_DOUBLE: return integerType(t) || t == MetaValueType::Float || t == MetaValueType::Double;
    default: return false;
    }
}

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
        // A byte array as it is (a reader's text keeps its 0, and its bytes
        // in whatever encoding the file had), a string in the local one.
        QByteArray text = first.userType() == QMetaType::QByteArray ? first.toByteArray()
                                                                      : first.toString().toLocal8Bit();
        // A short value read from its 4-byte field ("N" and its 0 of
        // GPSLatitudeRef, count 2) keeps the count of its row: the rest is
        // the field's zeros.
        if (rowCount > 0 && unsigned(text.size()) > rowCount &&
            text.mid(int(rowCount)).count('\0') == text.size() - int(rowCount))
            text.truncate(int(rowCount));
        target.SetAttribute("Type", int(TIFF_ASCII));
        target.SetAttribute("Length", unsigned(text.size()));
        target.SetValue(text);
        return;
    }
    case TIFF_BYTE:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED: {
        QByteArray bytes = first.toByteArray();
        // A short value read from its 4-byte field (GPSAltitudeRef, one
        // byte) keeps the count of its row: the rest is the field's zeros.
        if (rowCount > 0 && unsigned(bytes.size()) > rowCount && bytes.mid(int(rowCount)).count('\0') == bytes.size() - int(rowCount))
            bytes.truncate(int(rowCount));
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

// Puts the `count` entries of a directory's entry area (the count word, then
// 12 bytes an entry) in ascending tag order, as TIFF requires (a sub-
// directory's pointer is written after the values: the Interoperability
// pointer 0xA005 stood after LensSpecification 0xA432, and every entry of a
// PSD's EXIF block in the order of the document's metadata), moving the
// places to patch with their entries. Entries of one tag keep their order.
void sortEntriesByTag(QBuffer& area, bool littleEndian, unsigned int count, std::vector<unsigned int>& patches)
{
    QByteArray& bytes = area.buffer();
    if (static_cast<unsigned long long>(bytes.size()) < 2 + 12ull * count)
        throw FileFormatError::seekError();
    auto tagAt = [&](unsigned int i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2 + 12 * i;
        return littleEndian ? unsigned(b[0] | b[1] << 8) : unsigned(b[0] << 8 | b[1]);
    };
    std::vector<unsigned int> order(count);
    for (unsigned int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return tagAt(a) < tagAt(b); });
    std::vector<unsigned int> placeOf(count);
    QByteArray sorted = bytes;
    for (unsigned int to = 0; to < count; ++to) {
        placeOf[order[to]] = to;
        std::memcpy(sorted.data() + 2 + 12 * to, bytes.constData() + 2 + 12 * order[to], 12);
    }
    for (unsigned int& p : patches) {
        if (p < 2 || p >= 2 + 12 * count)
            continue;
        const unsigned int entry = (p - 2) / 12;
        p = 2 + 12 * placeOf[entry] + (p - 2) % 12;
    }
    bytes = sorted;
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

bool TagsFileStruct::IfdWriterHolds(const QByteArray& directory, const QByteArray& name, const QVariant& value)
{
    for (const DirectoryTable& table : directoryTables(directory)) {
        if (!table.rows)
            continue;
        const TAG* row = FindTag(table.table, table.rows, name);
        if (!row)
            continue;
        const int wt = WrittenType(row->types);
        if (!wt)
            return false;
        // A list is its values (a byte, text or date type takes one).
        QVariantList values;
        if (isList(value))
            values = value.toList();
        else
            values.append(value);
        if (values.isEmpty())
            return false;
        const bool single = wt == TIFF_DATETIME || wt == TIFF_ASCII || wt == TIFF_BYTE || wt == TIFF_SBYTE ||
                            wt == TIFF_UNDEFINED;
        if (single && values.size() != 1)
            return false;
        for (const QVariant& v : values)
            if (!valueHeld(wt, v))
                return false;
        return true;
    }
    return false;
}

unsigned TagsFileStruct::ExifColorSpaceToWrite(const shared_ptr<MetaData>& metadata, bool untagged, unsigned derived)
{
    if (!untagged || !metadata)
        return derived;
    const shared_ptr<MetaDataSection> exif = metadata->GetSection("/EXIF");
    if (!exif || !exif->IsExistValue("ColorSpace"))
        return derived;
    bool ok = false;
    const unsigned stored = exif->GetValue("ColorSpace").toUInt(&ok);
    return ok && (stored == 1 || stored == 65535) ? stored : derived;
}

QStringList TagsFileStruct::ExifWriterLeftOut(const shared_ptr<MetaData>& metadata, bool withXmp,
                                              const QList<QByteArray>& rewritten)
{
    QStringList out;
    if (!metadata)
        return out;
    auto place = [](const QByteArray& path, const QByteArray& name) {
        return QString::fromLatin1(path + "/" + name);
    };
    // Every value of a section the IFD writer writes as the directory of
    // that name; a sub-section other than those it writes is left out.
    auto directory = [&](const char* path, const QByteArray& name, const QList<QByteArray>& subs) {
        const shared_ptr<MetaDataSection>& section = metadata->GetSection(path);
        if (!section)
            return;
        for (const MetaDataSection::Entry& e : section->Entries())
            if (!rewritten.contains(e.name) && !IfdWriterHolds(name, e.name, e.value))
                out << place(path, e.name);
        for (const auto& sub : section->Subsections())
            if (sub && !subs.contains(sub->Name()))
                out << place(path, sub->Name());
    };
    for (const MetaSectionPlace& p : MetaSectionPlaces()) {
        switch (p.section) {
        case MetaSection::Exif: directory(p.path, "EXIF", {"Interoperability"}); break;
        case MetaSection::Gps: directory(p.path, "GPS", {}); break;
        case MetaSection::Interoperability: directory(p.path, "Interoperability", {}); break;
        case MetaSection::MakerNote: break; // a value of the EXIF section, its row of EXIFtags
        case MetaSection::Xmp:
            if (const shared_ptr<MetaDataSection>& xmp = metadata->GetSection(p.path)) {
                for (const MetaDataSection::Entry& e : xmp->Entries())
                    if (!withXmp || e.name != p.value || MetaValueTypeOf(e.value) != MetaValueType::Bytes)
                        out << place(p.path, e.name);
                for (const auto& sub : xmp->Subsections())
                    if (sub)
                        out << place(p.path, sub->Name());
            }
            break;
        case MetaSection::Iptc:
            if (const shared_ptr<MetaDataSection>& iptc = metadata->GetSection(p.path)) {
                // Datasets of the IPTC writer's names, as text (the reader
                // gives every text dataset back as a string).
                for (const MetaDataSection::Entry& e : iptc->Entries()) {
                    unsigned int id = 0;
                    // (A dataset's text ends at a 0.)
                    auto isText = [](const QVariant& v) {
                        return MetaValueTypeOf(v) == MetaValueType::Text && !v.toString().contains(QChar(0));
                    };
                    bool text = isText(e.value);
                    if (MetaValueTypeOf(e.value) == MetaValueType::List) {
                        text = !e.value.toList().isEmpty();
                        for (const QVariant& v : e.value.toList())
                            text = text && isText(v);
                    }
                    if (!rewritten.contains(e.name) && (!GetIPTCId(e, id) || !text))
                        out << place(p.path, e.name);
                }
                for (const auto& sub : iptc->Subsections())
                    if (sub)
                        out << place(p.path, sub->Name());
            }
            break;
        case MetaSection::Icc: break; // the picture's profile: lfProfile
        }
    }
    return out;
}

unsigned int TagsFileStruct::WrittenTagOf(const QByteArray& directory, const QByteArray& name)
{
    for (const DirectoryTable& table : directoryTables(directory))
        if (table.rows)
            if (const TAG* row = FindTag(table.table, table.rows, name))
                return row->tag;
    return 0x10000u;
}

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
    else if (name == "Interoperability")
        tag = 0xA005;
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
        for (const DirectoryTable& table : directoryTables(c.GetName()))
            if (table.rows && TagsFileStruct::ValueToTag(n, t, table.table, table.rows))
                return true;
        return false;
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
        for (const DirectoryTable& table : directoryTables(s->Name()))
            if (table.rows && TagsFileStruct::ValueToTag(e, t, table.table, table.rows))
                return true;
        return false;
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
    sortEntriesByTag(entryArea.buffer, entries.isLittleEndian(), count, entryPatches);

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
