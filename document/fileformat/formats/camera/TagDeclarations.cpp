/*
 * Judges the directory entries a camera reader asks for and hands out the values of those that
 * pass. A lookup in DeclaredTags goes through fit(), which takes the entry from raw(), gets a
 * reason from UnfitReason and keeps the verdict in m_judged, so later lookups of that declaration
 * reuse it. An empty reason means fit or absent; other text becomes a thrown FileFormatError or a
 * note to the sensor, as the declaration rules. A plain value lookup can therefore throw.
 * PointerUnfit stands apart from this path: it reads its entry from the stream again and leaves
 * the refusal to its caller.
 */
#include "document/fileformat/formats/camera/TagDeclarations.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/TagTables.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <QCoreApplication>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraTags {

namespace {

// Gives "5 (RATIONAL)" for a named type. Where FieldTypeName answers with the bare number, that
// number is returned alone, so a message does not say it twice.
QString typeWithName(unsigned type)
{
    const QString name = FieldTypeName(int(type));
    return name == QString::number(type) ? name : QStringLiteral("%1 (%2)").arg(type).arg(name);
}

// The size of one value of a field type (0 for an unknown type).
unsigned valueSize(unsigned type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}

} // namespace

// The tests run from the entry's form to its values: type, count, place, then the numbers
// themselves. The first that fails gives the reason, so the later ones can rely on a declared type
// and count.
QString UnfitReason(const Declaration& d, const PDataNode& entry, std::uint64_t directoryAt, std::uint64_t entries)
{
    const unsigned type = entry.GetAttribute("Type").toUInt();
    // The test against 32 comes first because Type() shifts a 32-bit one by the type, and a shift
    // of 32 or more is undefined in C++.
    const bool asStored = type < 32 && (d.types & Type(int(type))) != 0;
    const bool byValue = type < 32 && (d.byValue & Type(int(type))) != 0;
    if (!asStored && !byValue)
        return QCoreApplication::translate("FileFormat",
                                           "it is stored with the field type %1, which it does not have (it is %2)")
            .arg(typeWithName(type), FieldTypeNames(d.types | d.byValue));
    const std::uint64_t count = entry.GetAttribute("NoValues").toBool() ? 0 : entry.GetAttribute("Length").toULongLong();
    if (count < d.minCount || count > d.maxCount) {
        // CountUnfit takes a single limit, so it gets the one that was broken. With a minimum of 1
        // and no upper limit, a count of 0 is reported against 1, and kAnyCount does not show up
        // in the text as a number.
        if (d.minCount == d.maxCount || d.maxCount == kAnyCount)
            return CameraSensor::CountUnfit(count, count < d.minCount ? d.minCount : d.maxCount);
        return QCoreApplication::translate("FileFormat", "it holds %1 values where %2 to %3 are needed")
            .arg(qulonglong(count))
            .arg(d.minCount)
            .arg(d.maxCount);
    }
    // Values out of line placed in the header or in the directory itself
    // are the bytes of something else.
    const QVariant at = entry.GetAttribute("ValuesAt");
    // A TIFF entry holds up to 4 bytes of values in itself, and only larger ones have a place to
    // check. Two SHORTs (4 bytes) are skipped here, three (6 bytes) are tested.
    if (at.isValid() && count * valueSize(type) > 4) {
        const std::uint64_t where = at.toULongLong();
        if (where < 8)
            return CameraSensor::PointerUnusable(QCoreApplication::translate("FileFormat", "at %1, inside the file's header")
                                                     .arg(qulonglong(where)));
        // A directory takes 2 bytes for its count, 12 for each entry and 4 for the link to the
        // next. One at 100 with 10 entries covers 100 to 225, so values at 225 are unfit and
        // values at 226 pass. With entries 0 the size is unknown and the test is left out.
        if (entries > 0 && where >= directoryAt && where < directoryAt + 2 + 12 * entries + 4)
            return CameraSensor::PointerUnusable(
                QCoreApplication::translate("FileFormat", "at %1, inside its own directory").arg(qulonglong(where)));
    }
    // A rational of denominator 0 is no number (the walk reads x/0 as 0 or
    // as infinite; its stored terms are kept, TagsFileStruct::kTerms).
    if (type == 5 || type == 10) {
        // The terms come in pairs, numerator then denominator. For 1, 100, 5, 0 the loop stops at
        // i = 2 and names value 2 as 5/0. A signed rational's numerator is turned back to int so
        // that its minus sign shows.
        const QVariantList terms = entry.GetAttribute(TagsFileStruct::kTerms).toList();
        for (int i = 0; i + 1 < terms.size(); i += 2)
            if (terms[i + 1].toUInt() == 0)
                return QCoreApplication::translate("FileFormat",
                                                   "its value %1 is stored as %2/0, which is no number")
                    .arg(i / 2 + 1)
                    .arg(type == 10 ? QString::number(int(terms[i].toUInt())) : QString::number(terms[i].toUInt()));
    }
    if (asStored && (type == 11 || type == 12))
        for (int i = 0; i < entry.ValueCount(); ++i) {
            const double v = entry.GetDoubleValue(i);
            // A FLOAT is classified as float, not as the double it was widened to: 1e-40 is
            // subnormal as a float but normal as a double, and would pass unnoticed. Zero is
            // accepted for both types.
            const int kind = type == 11 ? std::fpclassify(float(v)) : std::fpclassify(v);
            if (kind != FP_NORMAL && kind != FP_ZERO)
                return QCoreApplication::translate("FileFormat",
                                                   "it is stored with the field type %1 and holds %2, which is no "
                                                   "number the tag takes")
                    .arg(typeWithName(type))
                    .arg(v, 0, 'g', 12);
        }
    // A value outside the tag's range (a 16-bit tag's, say) is not its own.
    if (asStored && d.high > d.low)
        for (int i = 0; i < entry.ValueCount(); ++i) {
            const double v = entry.GetDoubleValue(i);
            // Written as "not inside" so that a NaN, which fails every comparison, is refused too.
            // With a range of 0 to 65535, a LONG of 65936 (400 with a 1 in its high half) is
            // outside.
            if (!(v >= d.low && v <= d.high))
                return QCoreApplication::translate("FileFormat", "it holds %1, outside %2 to %3")
                    .arg(v, 0, 'g', 12)
                    .arg(d.low, 0, 'g', 12)
                    .arg(d.high, 0, 'g', 12);
        }
    // Here the range applies even when low equals high, so a row with byValue types needs a real
    // range: with 0 and 0 only the value 0 would pass. 2.5 fails because its floor is 2, and
    // infinity fails on the upper limit.
    if (byValue && !asStored)
        for (int i = 0; i < entry.ValueCount(); ++i) {
            const double v = entry.GetDoubleValue(i);
            if (!(v == std::floor(v) && v >= d.low && v <= d.high))
                return QCoreApplication::translate("FileFormat",
                                                   "it is stored with the field type %1 and holds %2, not a whole "
                                                   "number from %3 to %4")
                    .arg(typeWithName(type))
                    .arg(v, 0, 'g', 12)
                    .arg(d.low, 0, 'g', 12)
                    .arg(d.high, 0, 'g', 12);
        }
    return QString();
}

QString PointerUnfit(TagsFileStruct& file, const Declaration& d, const PContainerNode& dir, bool place)
{
    if (dir.IsEmpty() || !dir.GetAttribute("IFD").isValid())
        return QString();
    // The position is put back after the catch block, so the caller finds its stream where it was
    // even when a read throws halfway.
    const unsigned long long back = file.Position();
    const std::uint64_t at = dir.GetAttribute("IFD").toULongLong();
    const std::uint64_t entries = dir.GetAttribute("Entries").toULongLong();
    QString why;
    try {
        for (std::uint64_t i = 0; i < entries; ++i) {
            if (!file.Seek(at + 2 + 12 * i) || file.ReadWord() != d.number)
                continue;
            // ReadWord has moved the stream past the tag number, and GetTiffTag needs the start of
            // the entry.
            if (!file.Seek(at + 2 + 12 * i))
                break;
            PDataNode e;
            file.GetTiffTag(e, 0);
            if (e.GetAttribute(TagsFileStruct::kUnknownType).toBool())
                break;
            why = UnfitReason(d, e, at, entries);
            // The value field is at byte 8 of the 12-byte entry. It is read only when type and
            // count are fit and the caller wants the place judged; an earlier reason is kept as it
            // is.
            if (!why.isEmpty() || !place || !file.Seek(at + 2 + 12 * i + 8))
                break;
            const std::uint64_t offset = file.ReadLong();
            if (offset < 8)
                why = CameraSensor::PointerUnusable(
                    QCoreApplication::translate("FileFormat", "at %1, inside the file's header").arg(offset));
            else if (offset >= at && offset < at + 2 + 12 * entries + 4)
                why = CameraSensor::PointerUnusable(
                    QCoreApplication::translate("FileFormat", "at %1, inside its own directory").arg(offset));
            // Only the first entry with the declared number is judged.
            break;
        }
    } catch (const FileFormatError&) {
        // (a directory cut short: refused by its own name)
    }
    file.Seek(back);
    return why;
}

namespace {

// Turns the walk's map of name to number around. Should two names share a number, emplace keeps
// the first, which is the lower in the map's key order.
std::map<unsigned, QByteArray> namesByNumber(const PContainerNode& dir)
{
    std::map<unsigned, QByteArray> names;
    if (dir.IsEmpty())
        return names;
    const QVariantMap numbers = dir.GetAttribute(TagsFileStruct::kNumbers).toMap();
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        names.emplace(it.value().toUInt(), it.key().toLatin1());
    return names;
}

} // namespace

QByteArray EntryName(const PContainerNode& dir, const Declaration& d)
{
    const std::map<unsigned, QByteArray> names = namesByNumber(dir);
    const auto found = names.find(d.number);
    return found == names.end() ? QByteArray(d.name) : found->second;
}

void RefuseNoValues(const PContainerNode& dir, std::initializer_list<const Declaration*> tags)
{
    // The empty list checks the directory itself, before any tag, so a directory cut short is
    // reported as that and not as the fault of one tag.
    TagsFileStruct::RefuseNoValues(dir, {});
    const std::map<unsigned, QByteArray> names = namesByNumber(dir);
    for (const Declaration* d : tags) {
        const auto found = names.find(d->number);
        const QByteArray name = found == names.end() ? QByteArray(d->name) : found->second;
        try {
            // The tags are passed one at a time so that the handler knows which walk name to
            // replace in the message.
            TagsFileStruct::RefuseNoValues(dir, {name.constData()});
        } catch (const FileFormatError& e) {
            // (Said with the declaration's name, not the one kept apart.)
            if (name == d->name)
                throw;
            QString text = e.message();
            text.replace(QString::fromLatin1(name), QLatin1String(d->name));
            throw FileFormatError(e.kind(), text);
        }
    }
}

QString PatternColoursUnfit(const QByteArray& pattern)
{
    // The cast matters where char is signed: the byte 255 would otherwise be -1 and pass as a
    // colour. An empty pattern gives no reason; its length is left to the declaration's count.
    for (int i = 0; i < pattern.size(); ++i)
        if (static_cast<unsigned char>(pattern[i]) > 2)
            return QCoreApplication::translate("FileFormat",
                                               "its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)")
                .arg(i + 1)
                .arg(static_cast<unsigned char>(pattern[i]));
    return QString();
}

QString RefusalText(const char* name, const QString& why)
{
    // Both texts go into one arg call, which fills the places in a single pass. With chained
    // calls, a "%2" inside the first text would be taken for a place to fill.
    return QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
           QCoreApplication::translate("FileFormat", "The tag %1 cannot be used (%2).").arg(QLatin1String(name), why);
}

DeclaredTags::DeclaredTags(const PContainerNode& dir, CameraSensor* sensor)
    : m_dir(dir), m_names(namesByNumber(dir)), m_sensor(sensor)
{
    if (!m_dir.IsEmpty()) {
        m_at = m_dir.GetAttribute("IFD").toULongLong();
        m_entries = m_dir.GetAttribute("Entries").toULongLong();
    }
}

QByteArray DeclaredTags::nameOf(const Declaration& d) const
{
    const auto found = m_names.find(d.number);
    return found == m_names.end() ? QByteArray(d.name) : found->second;
}

PDataNode DeclaredTags::raw(const Declaration& d) const
{
    if (m_dir.IsEmpty())
        return PDataNode();
    // By its number in this directory: an entry of that name that is
    // another tag's is not this one.
    const PDataNode n = m_dir.GetDataNode(nameOf(d));
    // A node without an "Id" means that the name is not in the directory, and it is returned as it
    // is; fit() relies on that to tell an absent entry from a stored one. The search by number is
    // for a name that belongs to another tag.
    if (!n.GetAttribute("Id").isValid() || n.GetAttribute("Id").toUInt() == d.number)
        return n;
    return m_dir.GetDataNode(QByteArray("Id"), QVariant(int(d.number)));
}

bool DeclaredTags::fit(const Declaration& d) const
{
    // Verdicts are kept by the declaration's address, so a declaration must outlive this object,
    // and a copy of one would be judged, and noted, a second time.
    const auto judged = m_judged.find(&d);
    if (judged != m_judged.end())
        return judged->second.isEmpty();
    const PDataNode n = raw(d);
    QString setAside;
    // An entry the tag engine set aside (values past the end of the file,
    // a field type it does not know) is judged by the same rule.
    QString aside;
    // If none of the walk's lists has the name, `aside` stays empty and the tag is plainly absent,
    // which is no reason for a refusal or a note.
    if (!n.GetAttribute("Id").isValid() && !m_dir.IsEmpty()) {
        const QString name = QString::fromLatin1(nameOf(d));
        const QVariantMap unknown = m_dir.GetAttribute(TagsFileStruct::kUnknownType).toMap();
        if (m_dir.GetAttribute(TagsFileStruct::kPastEnd).toStringList().contains(name))
            aside = QCoreApplication::translate("FileFormat", "its values lie past the end of the file");
        else if (unknown.contains(name))
            aside = QCoreApplication::translate("FileFormat", "it is stored with the unknown field type %1")
                        .arg(unknown.value(name).toInt());
        else if (m_dir.GetAttribute(TagsFileStruct::kNotText).toMap().contains(name))
            aside = QCoreApplication::translate("FileFormat", "it is stored with the field type %1, which does not hold text")
                        .arg(typeWithName(m_dir.GetAttribute(TagsFileStruct::kNotText).toMap().value(name).toUInt()));
        else if (m_dir.GetAttribute(TagsFileStruct::kWrongType).toMap().contains(name))
            aside = QCoreApplication::translate("FileFormat",
                                                "it is stored with the field type %1, which it does not have (it is %2)")
                        .arg(typeWithName(m_dir.GetAttribute(TagsFileStruct::kWrongType)
                                              .toMap()
                                              .value(name)
                                              .toList()
                                              .value(0)
                                              .toUInt()),
                             FieldTypeNames(d.types | d.byValue));
    }
    if (!aside.isEmpty()) {
        // The throw comes before the verdict is stored, so each later lookup of a refused tag
        // judges it again and throws again.
        if (d.unfit == Unfit::Refuse)
            throw FileFormatError(ErrorKind::ReadError, RefusalText(d.name, aside));
        if (m_sensor)
            m_sensor->NoteUnusableInput(QLatin1String(d.name), aside);
        setAside = aside;
    } else if (n.GetAttribute("Id").isValid()) {
        const QString why = UnfitReason(d, n, m_at, m_entries);
        if (!why.isEmpty()) {
            if (d.unfit == Unfit::Refuse) {
                // (Fewer values than the tag holds: said as every reader
                // says a tag short of its values.)
                const std::uint64_t count =
                    n.GetAttribute("NoValues").toBool() ? 0 : n.GetAttribute("Length").toULongLong();
                // With 4 values needed and 2 stored, the message says 2 where 4 are needed. A
                // count of 0 or a type taken only by value gets the general text below.
                if (count > 0 && count < d.minCount && (d.types & Type(int(n.GetAttribute("Type").toUInt()))))
                    throw FileFormatError(ErrorKind::ReadError,
                                          QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                              QCoreApplication::translate("FileFormat",
                                                                          "The tag %1 has %2 values where %3 are needed.")
                                                  .arg(QLatin1String(d.name))
                                                  .arg(count)
                                                  .arg(d.minCount));
                throw FileFormatError(ErrorKind::ReadError, RefusalText(d.name, why));
            }
            if (m_sensor)
                m_sensor->NoteUnusableInput(QLatin1String(d.name), why);
            setAside = why;
        } else {
            const unsigned type = n.GetAttribute("Type").toUInt();
            // The entry passed only because its values are whole numbers in range, so the sensor
            // is told. The stored verdict keeps this to one note for each declaration.
            if (type < 32 && (d.byValue & Type(int(type))) && !(d.types & Type(int(type))) && m_sensor)
                m_sensor->NoteValuesTaken(QLatin1String(d.name), typeWithName(type));
        }
    }
    // An absent tag is stored as an empty string and counts as fit. Callers see its absence from
    // the empty node that raw() gives, not from this answer.
    m_judged.emplace(&d, setAside);
    return setAside.isEmpty();
}

QString DeclaredTags::whySetAside(const Declaration& d) const
{
    // fit() must run first: on a declaration not yet judged, operator[] would insert an empty
    // reason, which later lookups would read as fit.
    fit(d);
    return m_judged[&d];
}

FileFormatError DeclaredTags::missing(const Declaration& d) const
{
    // For a Refuse row that is unfit, this call already throws. The refusal returned below is thus
    // for Without rows, whose loss the reader cannot accept after all.
    const QString why = whySetAside(d);
    if (!why.isEmpty())
        return FileFormatError(ErrorKind::ReadError, RefusalText(d.name, why));
    return CameraRaw::TagMissing(d.name);
}

PDataNode DeclaredTags::node(const Declaration& d) const
{
    return fit(d) ? raw(d) : PDataNode();
}

bool DeclaredTags::noValues(const Declaration& d) const
{
    // Called for its judgement, which may throw; the answer is not needed. The raw entry is read
    // because a tag set aside for its count of 0 would be an empty node through node().
    fit(d);
    return raw(d).GetAttribute("NoValues").toBool();
}

int DeclaredTags::count(const Declaration& d) const
{
    // Asked before the node, so that an entry stored with no values counts 0 even where its
    // declaration allows that and the node is fit.
    if (noValues(d))
        return 0;
    return node(d).ValueCount();
}

unsigned DeclaredTags::type(const Declaration& d) const
{
    return node(d).GetAttribute("Type").toUInt();
}

double DeclaredTags::d(const Declaration& decl, int i) const
{
    return node(decl).GetDoubleValue(i);
}

unsigned DeclaredTags::u(const Declaration& d, int i) const
{
    return node(d).GetUIntValue(i);
}

int DeclaredTags::i(const Declaration& d, int index) const
{
    // Goes through QVariant's toInt rather than GetUIntValue, so a negative value keeps its sign.
    return node(d).GetValue(index).toInt();
}

QByteArray DeclaredTags::bytes(const Declaration& d) const
{
    if (!has(d))
        return QByteArray();
    const PDataNode n = node(d);
    QByteArray b = n.GetByteArrayValue(0);
    const QVariant length = n.GetAttribute("Length");
    // Only ever shortens: a Length of 2 in a 4-byte field leaves the first 2 bytes, and a value
    // shorter than its Length is not padded.
    if (length.isValid() && length.toUInt() < unsigned(b.size()))
        b.truncate(int(length.toUInt()));
    return b;
}

QString DeclaredTags::text(const Declaration& d) const
{
    // White space at both ends is dropped, so text made of blanks alone comes back empty although
    // has() may be true.
    return node(d).GetStringValue(0).trimmed();
}

std::vector<double> DeclaredTags::all(const Declaration& d) const
{
    std::vector<double> v;
    // The loop runs to count(), not to the node's own ValueCount, so a tag stored without values
    // gives an empty vector.
    const int c = count(d);
    const PDataNode n = node(d);
    for (int k = 0; k < c; ++k)
        v.push_back(n.GetDoubleValue(k));
    return v;
}

} // namespace CameraTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
