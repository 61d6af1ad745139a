// The judging of the CRW reader's declared records (CrwTags.h).

#include "document/fileformat/formats/crw/CrwTags.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CrwTags {

namespace {

template <std::size_t N> void append(std::vector<const Declaration*>& to, const Declaration* const (&list)[N])
{
    to.insert(to.end(), std::begin(list), std::end(list));
}

// The bytes of one value of a record's kind (words, 32-bit values, else
// bytes).
unsigned unit(unsigned identity)
{
    switch (identity & 0x3800) {
    case 0x1000: return 2;
    case 0x1800: return 4;
    default: return 1;
    }
}

QString kindWords(unsigned identity)
{
    return QStringLiteral("0x%1").arg(identity & 0x3800, 4, 16, QLatin1Char('0'));
}

bool declaredIn(const std::vector<const Declaration*>& list, unsigned identity)
{
    return std::any_of(list.begin(), list.end(), [&](const Declaration* d) { return d->number == identity; });
}

} // namespace

std::vector<const Declaration*> Judged()
{
    std::vector<const Declaration*> all;
    append(all, Root::kAll);
    append(all, ImageProps::kAll);
    append(all, CameraObject::kAll);
    append(all, CameraSpecification::kAll);
    append(all, Exif::kAll);
    return all;
}

std::vector<const Declaration*> OfHeap(const QByteArray& where)
{
    std::vector<const Declaration*> of;
    for (const Declaration* d : Judged())
        if (where == d->where)
            of.push_back(d);
    return of;
}

QString RecordWords(const QByteArray& name, unsigned tag)
{
    const QString id = QStringLiteral("0x%1").arg(tag & 0x3FFF, 4, 16, QLatin1Char('0'));
    return name.isEmpty() || name.startsWith("Unknown") ? id : QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name), id);
}

DeclaredRecords::DeclaredRecords(const std::vector<Heap>& heaps, bool littleEndian, CameraSensor* sensor)
    : m_heaps(heaps), m_little(littleEndian), m_sensor(sensor)
{
}

const Heap* DeclaredRecords::heapOf(const Declaration& d) const
{
    for (const Heap& h : m_heaps)
        if (h.path == d.where)
            return &h;
    return nullptr;
}

QString DeclaredRecords::judge(const Declaration& d, const Heap* heap, const Record*& found) const
{
    found = nullptr;
    if (!heap)
        return QString();
    for (const Record& r : heap->records)
        if ((r.tag & 0x3FFF) == d.number) {
            found = &r;
            break;
        }
    if (!found) {
        // Its type word changed: a record of its index with another data
        // kind, which no row of this heap declares.
        const std::vector<const Declaration*> own = OfHeap(heap->path);
        for (const Record& r : heap->records)
            if ((r.tag & 0x07FF) == (d.number & 0x07FF) && (r.tag & 0x3800) != (d.number & 0x3800) &&
                !declaredIn(own, r.tag & 0x3FFF))
                return QCoreApplication::translate("FileFormat",
                                                   "it is stored with the field type %1, which it does not have (it is "
                                                   "%2)")
                    .arg(kindWords(r.tag), kindWords(d.number));
        return QString();
    }
    const Record& r = *found;
    if (!r.unreadable.isEmpty())
        return r.unreadable;
    std::uint64_t count;
    if (r.inEntry || (d.number & 0x3800) == 0x0800) {
        count = std::uint64_t(r.node.ValueCount());
    } else {
        const unsigned bytes = unit(d.number);
        if (r.size % bytes != 0)
            return QCoreApplication::translate("FileFormat", "its %1 bytes are no whole number of values of %2 bytes")
                .arg(qulonglong(r.size))
                .arg(bytes);
        count = r.size / bytes;
    }
    if (count < d.minCount || count > d.maxCount) {
        if (d.maxCount == kAnyCount || d.minCount == d.maxCount)
            return CameraSensor::CountUnfit(count, count < d.minCount ? d.minCount : d.maxCount);
        return QCoreApplication::translate("FileFormat", "it holds %1 values where %2 to %3 are needed")
            .arg(qulonglong(count))
            .arg(d.minCount)
            .arg(d.maxCount);
    }
    return QString();
}

const Record* DeclaredRecords::record(const Declaration& d) const
{
    const auto judged = m_judged.find(&d);
    if (judged != m_judged.end())
        return judged->second.why.isEmpty() ? judged->second.record : nullptr;
    const Heap* heap = heapOf(d);
    const Record* found = nullptr;
    const QString why = judge(d, heap, found);
    if (why.isEmpty() && found && !found->inEntry && found->size > 0) {
        // Data over another record's: which of the two is out of place
        // cannot be told, so neither is taken.
        for (const Record& other : heap->records) {
            if (&other == found || other.inEntry || other.size == 0)
                continue;
            const std::uint64_t a = found->offset, b = a + found->size;
            const std::uint64_t c = other.offset, e = c + other.size;
            if (a < e && c < b)
                throw RecordRefusal{FileFormatError(
                    ErrorKind::ReadError,
                    RefusalText(d.name, CameraSensor::PointerUnusable(
                                            QCoreApplication::translate("FileFormat", "at %1, over the data of the record %2")
                                                .arg(qulonglong(found->offset))
                                                .arg(RecordWords(other.node.GetName(), other.tag)))))};
        }
    }
    if (!why.isEmpty()) {
        if (d.unfit == Unfit::Refuse)
            throw RecordRefusal{FileFormatError(ErrorKind::ReadError, RefusalText(d.name, why))};
        if (m_sensor)
            m_sensor->NoteUnusableInput(QLatin1String(d.name), why);
    }
    m_judged.emplace(&d, Verdict{found, why});
    return why.isEmpty() ? found : nullptr;
}

bool DeclaredRecords::stored(const Declaration& d) const
{
    const Heap* heap = heapOf(d);
    return heap && std::any_of(heap->records.begin(), heap->records.end(),
                               [&](const Record& r) { return (r.tag & 0x3FFF) == d.number; });
}

int DeclaredRecords::count(const Declaration& d) const
{
    const Record* r = record(d);
    if (!r)
        return 0;
    if (r->inEntry || (d.number & 0x3800) == 0x0800)
        return r->node.ValueCount();
    return int(r->size / unit(d.number));
}

unsigned DeclaredRecords::u(const Declaration& d, int i) const
{
    const Record* r = record(d);
    if (!r || i < 0)
        return 0;
    if ((d.number & 0x3800) == 0x0000 && !r->inEntry) {
        // (A record of bytes holding 16-bit words: ColorInfo1.)
        const QByteArray b = r->node.GetByteArrayValue(0);
        if (2 * i + 1 >= b.size())
            return 0;
        const unsigned lo = std::uint8_t(b[2 * i]), hi = std::uint8_t(b[2 * i + 1]);
        return m_little ? lo | hi << 8 : lo << 8 | hi;
    }
    if (i >= r->node.ValueCount())
        return 0;
    return r->node.GetUIntValue(i);
}

float DeclaredRecords::f(const Declaration& d, int i) const
{
    const Record* r = record(d);
    if (!r || i < 0 || i >= r->node.ValueCount())
        return 0.0f;
    return float(r->node.GetDoubleValue(i));
}

QString DeclaredRecords::text(const Declaration& d, int i) const
{
    const Record* r = record(d);
    if (!r || i < 0 || i >= r->node.ValueCount())
        return QString();
    return r->node.GetStringValue(i);
}

std::uint64_t DeclaredRecords::at(const Declaration& d) const
{
    const Record* r = record(d);
    const Heap* heap = heapOf(d);
    return r && heap ? std::uint64_t(heap->start) + r->offset : 0;
}

std::uint32_t DeclaredRecords::size(const Declaration& d) const
{
    const Record* r = record(d);
    return r ? r->size : 0;
}

FileFormatError DeclaredRecords::missing(const Declaration& d) const
{
    record(d);
    const QString why = m_judged[&d].why;
    if (!why.isEmpty())
        return FileFormatError(ErrorKind::ReadError, RefusalText(d.name, why));
    return CameraRaw::TagMissing(d.name);
}

} // namespace CrwTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
