#include "document/fileformat/TagsFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/TagTables.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QVariant>

#include <climits>
#include <cstring>
#include <cmath>
#include <limits>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// What one value of a node costs in memory, for the metadata budget.
constexpr std::uint64_t kValueCost = 24;

} // namespace

TagsFileStruct::TagsFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4949) {}

TagsFileStruct::TagsFileStruct(QIODevice* device, unsigned short byteOrder) : BaseReadWrite(device, byteOrder) {}

TagsFileStruct::~TagsFileStruct()
{
    readOffsets.clear();
}

// ---------------------------------------------------------------- limits

void TagsFileStruct::resetBudget()
{
    m_directories = 0;
    m_metadataBytes = 0;
    m_entries = 0;
    m_readBytes = 0;
    m_offsets = 0;
    m_budgetSpent = false;
    m_spentIn = -1;
    m_spentWhat = nullptr;
    m_spentValue = 0;
    m_spentLimit = 0;
    m_budgetSize = 0;
    m_emptyDirectories.clear();
}

std::uint64_t TagsFileStruct::EntryBudget()
{
    // Every 12 bytes of the stream can be one entry: twice that, and a
    // floor for the smallest files, leaves room for directories that share
    // bytes (a maker note read as a block and as a directory).
    if (m_budgetSize == 0)
        m_budgetSize = Size() + 1;
    return 2 * ((m_budgetSize - 1) / 12) + kEntryFloor;
}

std::uint64_t TagsFileStruct::ByteBudget()
{
    if (m_budgetSize == 0)
        m_budgetSize = Size() + 1;
    return 8 * (m_budgetSize - 1) + kByteFloor;
}

std::uint64_t TagsFileStruct::OffsetBudget()
{
    // Every 4 bytes of the stream can be one offset (a value of SubIFDs):
    // twice that, with the entries' floor.
    if (m_budgetSize == 0)
        m_budgetSize = Size() + 1;
    return 2 * ((m_budgetSize - 1) / 4) + kEntryFloor;
}

void TagsFileStruct::spend(const char* what, std::uint64_t value, std::uint64_t limit)
{
    m_budgetSpent = true;
    m_spentIn = m_walkingIn;
    m_spentWhat = what;
    m_spentValue = value;
    m_spentLimit = limit;
    throw FileFormatError::limitExceeded(what, value, limit);
}

void TagsFileStruct::checkBudget() const
{
    if (m_budgetSpent)
        throw FileFormatError::limitExceeded(m_spentWhat, m_spentValue, m_spentLimit);
}

void TagsFileStruct::countEntry()
{
    checkBudget();
    if (++m_entries > EntryBudget())
        spend("TIFF directory entries read", m_entries, EntryBudget());
}

void TagsFileStruct::chargeRead(std::uint64_t bytes)
{
    checkBudget();
    const std::uint64_t total = m_readBytes + bytes;
    if (total < m_readBytes || total > ByteBudget())
        spend("TIFF value bytes read", total < m_readBytes ? UINT64_MAX : total, ByteBudget());
    m_readBytes = total;
}

void TagsFileStruct::countOffset()
{
    checkBudget();
    if (++m_offsets > OffsetBudget())
        spend("TIFF directory offsets followed", m_offsets, OffsetBudget());
}

void TagsFileStruct::chargeMetadata(std::uint64_t bytes)
{
    const ReaderLimits& limits = ReaderLimits::current();
    const std::uint64_t total = m_metadataBytes + bytes;
    if (total < m_metadataBytes || total > limits.maxMetadataBytes)
        throw FileFormatError::limitExceeded("metadata bytes", total, limits.maxMetadataBytes);
    m_metadataBytes = total;
}

void TagsFileStruct::countDirectory()
{
    const ReaderLimits& limits = ReaderLimits::current();
    if (++m_directories > limits.maxDirectoryCount)
        throw FileFormatError::limitExceeded("directory count", m_directories, limits.maxDirectoryCount);
}

TagsFileStruct::DepthScope::DepthScope(TagsFileStruct& t) : owner(t)
{
    ++owner.m_depth;
}

// ---------------------------------------------------------------- entries

template <typename T> std::vector<T> TagsFileStruct::readArray(std::uint64_t pos, std::uint64_t n)
{
    const std::uint64_t bytes = mulSaturated(n, sizeof(T));
    const std::uint64_t size = Size();
    if (pos > size || bytes > size - pos)
        throw ValuesPastEnd();
    ReaderLimits::current().checkAllocation(bytes, "TIFF entry size");
    chargeRead(bytes);
    chargeMetadata(mulSaturated(n, kValueCost));
    std::vector<T> values(static_cast<size_t>(n));
    unsigned long long at = pos;
    if (ReadBuffer(reinterpret_cast<unsigned char*>(values.data()), static_cast<long long>(bytes), at) !=
        static_cast<long long>(bytes))
        throw FileFormatError::readError();
    toHostOrder(values.data(), static_cast<long long>(n));
    return values;
}

QByteArray TagsFileStruct::readBytesAt(std::uint64_t pos, std::uint64_t n)
{
    const std::uint64_t size = Size();
    if (pos > size || n > size - pos)
        throw ValuesPastEnd();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) || n > ReaderLimits::current().maxAllocation)
        throw FileFormatError::badTiffTag();
    chargeRead(n);
    chargeMetadata(n);
    QByteArray bytes(static_cast<int>(n), Qt::Uninitialized);
    unsigned long long at = pos;
    if (ReadBuffer(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<long long>(n), at) !=
        static_cast<long long>(n))
        throw FileFormatError::badTiffTag();
    return bytes;
}

namespace {

FileFormatError damagedTag(const QString& reason)
{
    return FileFormatError(ErrorKind::ReadError,
                           QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + reason);
}

// A tag set aside for its field type (`stored`: the type and the tag number
// the walk named on the directory).
FileFormatError wrongFieldType(const char* name, const QVariant& stored)
{
    const QVariantList typeAndTag = stored.toList();
    const int type = typeAndTag.value(0).toInt();
    const AllowedFieldTypes* row = FindAllowedFieldTypes(typeAndTag.value(1).toUInt(), QByteArray(name));
    return damagedTag(QCoreApplication::translate("FileFormat", "The tag %1 is stored with the field type %2 (%3), "
                                                                "which it does not have (it is %4).")
                          .arg(QLatin1String(name))
                          .arg(type)
                          .arg(FieldTypeName(type))
                          .arg(FieldTypeNames(row ? row->types : 0u)));
}

} // namespace

void TagsFileStruct::RefuseNoValues(const PContainerNode& dir, std::initializer_list<const char*> names)
{
    if (dir.IsEmpty())
        return;
    // The entries of a directory that runs past the end of the file are
    // lost from the first that is not there: any of the tags could be. (And
    // what its count takes for entries is no longer its own: an entry read
    // there that names a tag says nothing of it, so the directory is named
    // first.)
    if (dir.GetAttribute(kCut).toBool())
        throw damagedTag(QCoreApplication::translate("FileFormat", "The directory %1 runs past the end of the file.")
                             .arg(QString::fromLatin1(dir.GetName())));
    const QStringList pastEnd = dir.GetAttribute(kPastEnd).toStringList();
    const QVariantMap unknown = dir.GetAttribute(kUnknownType).toMap();
    const QVariantMap notText = dir.GetAttribute(kNotText).toMap();
    const QVariantMap wrongType = dir.GetAttribute(kWrongType).toMap();
    const QVariantMap emptyDirectory = dir.GetAttribute(kEmptyDirectory).toMap();
    const QVariantMap offsetPastEnd = dir.GetAttribute(kOffsetPastEnd).toMap();
    for (const char* name : names) {
        if (offsetPastEnd.contains(QLatin1String(name))) {
            const QVariantList v = offsetPastEnd.value(QLatin1String(name)).toList();
            throw damagedTag(QCoreApplication::translate("FileFormat", "The tag %1, of %2 values, points with its "
                                                                       "value %3 at %4, past the end of the file of "
                                                                       "%5 bytes.")
                                 .arg(QLatin1String(name))
                                 .arg(v.value(2).toUInt())
                                 .arg(v.value(1).toUInt() + 1)
                                 .arg(v.value(0).toUInt())
                                 .arg(v.value(3).toULongLong()));
        }
        if (dir.GetDataNode(QByteArray(name)).GetAttribute("NoValues").toBool())
            throw damagedTag(QCoreApplication::translate("FileFormat", "The tag %1 has no values.")
                                 .arg(QLatin1String(name)));
        if (pastEnd.contains(QLatin1String(name)))
            throw damagedTag(QCoreApplication::translate("FileFormat", "The values of the tag %1 lie past the end of "
                                                                       "the file.")
                                 .arg(QLatin1String(name)));
        if (emptyDirectory.contains(QLatin1String(name)))
            throw damagedTag(QCoreApplication::translate("FileFormat", "The tag %1 points at %2 to a directory of no "
                                                                       "entries.")
                                 .arg(QLatin1String(name))
                                 .arg(emptyDirectory.value(QLatin1String(name)).toUInt()));
        if (unknown.contains(QLatin1String(name)))
            throw damagedTag(QCoreApplication::translate("FileFormat", "The tag %1 is stored with the unknown field "
                                                                       "type %2.")
                                 .arg(QLatin1String(name))
                                 .arg(unknown.value(QLatin1String(name)).toInt()));
        if (wrongType.contains(QLatin1String(name)))
            throw wrongFieldType(name, wrongType.value(QLatin1String(name)));
        if (notText.contains(QLatin1String(name)))
            throw damagedTag(QCoreApplication::translate("FileFormat", "The tag %1 is stored with the field type %2, "
                                                                       "which does not hold text.")
                                 .arg(QLatin1String(name))
                                 .arg(notText.value(QLatin1String(name)).toInt()));
    }
}

bool TagsFileStruct::SetAsidePastEnd(PContainerNode dir, const PDataNode& entry)
{
    if (entry.GetAttribute(kUnknownType).toBool()) {
        // Named on the directory with its type, for the refusal. (The map is
        // taken out of the directory before it grows, so that it is not
        // copied for each entry: a directory of many such entries is read
        // in time proportional to their number.)
        QVariantMap unknown = dir.GetAttribute(kUnknownType).toMap();
        dir.SetAttribute(kUnknownType, QVariant());
        unknown.insert(QString::fromLatin1(entry.GetName()), entry.GetAttribute("Type"));
        dir.SetAttribute(kUnknownType, unknown);
        return true;
    }
    if (!entry.GetAttribute(kPastEnd).toBool()) {
        // A tag stored with a field type it does not have (the one table of
        // every reader, TagTables.h): named with its type, as above, and
        // neither taken nor followed.
        const int type = entry.GetAttribute("Type").toInt();
        if (FieldTypeAllowed(entry.GetAttribute("Id").toUInt(), entry.GetName(), type))
            return false;
        QVariantMap wrong = dir.GetAttribute(kWrongType).toMap();
        dir.SetAttribute(kWrongType, QVariant());
        wrong.insert(QString::fromLatin1(entry.GetName()), QVariantList{type, entry.GetAttribute("Id")});
        dir.SetAttribute(kWrongType, wrong);
        return true;
    }
    MarkPastEnd(dir, entry.GetName());
    return true;
}

bool TagsFileStruct::SetAsideNotText(PContainerNode dir, const PDataNode& entry)
{
    const int id = entry.GetAttribute("Id").toInt();
    if (id != 271 && id != 272 && id != 50708)
        return false;
    const int type = entry.GetAttribute("Type").toInt();
    if (type == TIFF_BYTE || type == TIFF_ASCII || type == TIFF_SBYTE || type == TIFF_UNDEFINED)
        return false;
    QVariantMap notText = dir.GetAttribute(kNotText).toMap();
    dir.SetAttribute(kNotText, QVariant());
    notText.insert(QString::fromLatin1(entry.GetName()), type);
    dir.SetAttribute(kNotText, notText);
    return true;
}

void TagsFileStruct::NameApart(PContainerNode dir, PDataNode entry)
{
    const int id = entry.GetAttribute("Id").toInt();
    // (The map is taken out of the directory before it grows, as below.)
    QVariantMap numbers = dir.GetAttribute(kNumbers).toMap();
    dir.SetAttribute(kNumbers, QVariant());
    const QString name = QString::fromLatin1(entry.GetName());
    const auto known = numbers.constFind(name);
    if (known == numbers.constEnd()) {
        numbers.insert(name, id);
    } else if (known->toInt() != id) {
        const QByteArray apart = entry.GetName() + '#' + QByteArray::number(id);
        entry.SetName(apart);
        numbers.insert(QString::fromLatin1(apart), id);
    }
    dir.SetAttribute(kNumbers, numbers);
}

void TagsFileStruct::MarkPastEnd(PContainerNode dir, const QByteArray& name)
{
    // (A directory of no entries yet is marked too: the mark is what it
    // holds then. The list is taken out before it grows, as above.)
    QStringList names = dir.GetAttribute(kPastEnd).toStringList();
    dir.SetAttribute(kPastEnd, QVariant());
    names.append(QString::fromLatin1(name));
    dir.SetAttribute(kPastEnd, names);
}

bool TagsFileStruct::EntriesFit(std::uint64_t at, unsigned int entries)
{
    return at + 2 + 12ull * entries <= Size();
}

bool TagsFileStruct::PastTheEnd(std::uint64_t at)
{
    return at >= Size();
}

unsigned short TagsFileStruct::ReadFormat()
{
    if (!Seek(0))
        throw FileFormatError::seekError();
    byteOrder = ReadWord();
    return byteOrder;
}

void TagsFileStruct::GetTiffTag(PDataNode entry, int base)
{
    countEntry();
    const unsigned short tag = ReadWord();
    const unsigned short type = ReadWord();
    const unsigned int count = ReadLong();
    const unsigned int length = count ? count : 1;
    entry.SetAttribute("Id", int(tag));
    entry.SetAttribute("Type", int(type));
    entry.SetAttribute("Length", length);
    // A field type this engine does not know (0, 14 and above: among them
    // BigTIFF's 8-byte LONG8, SLONG8 and IFD8, which a classic TIFF does
    // not hold) gives no size to its values: the entry is skipped, its
    // value field read, and marked, so that the walk goes on with the next
    // entry and a reader that takes the tag refuses it by name.
    if (type == 0 || type > TIFF_IFD) {
        ReadLong();
        entry.SetAttribute(kUnknownType, true);
        return;
    }
    // An entry of no values is read as one of a value (the field's), as
    // readers do; marked, for a reader that must not take it so.
    if (!count)
        entry.SetAttribute("NoValues", true);
    chargeMetadata(kValueCost * 4);

    std::uint64_t n = length;
    int t = type;
    if (tag == 33723 && type == TIFF_LONG) {
        t = TIFF_UNDEFINED;
        n = 4 * n;
    } else if (tag == 50740 || tag == 29217 || tag == 29264) {
        t = TIFF_LONG;
        n = 1;
    } else if (tag == 37500) {
        t = TIFF_IFD;
        n = 1;
    }
    try {
        readValues(entry, t, n, base);
    } catch (const ValuesPastEnd&) {
        // Values the file does not hold: the entry keeps none and is marked,
        // so that the directory goes on with the next entry (the entry's
        // own 12 bytes are read) and a reader that takes the tag refuses it
        // (RefuseNoValues).
        entry.ClearValues();
        entry.SetAttribute(kPastEnd, true);
    }
}

void TagsFileStruct::readValues(PDataNode entry, int t, std::uint64_t n, int base)
{
    // Positions are 32-bit: stored offset plus base, modulo 2^32. Where
    // values lie out of line, their position is kept ("ValuesAt", as
    // stored, base not added), for the readers that judge it.
    auto at = [base, &entry](unsigned int offset) -> std::uint64_t {
        entry.SetAttribute("ValuesAt", offset);
        return static_cast<std::uint32_t>(offset + static_cast<unsigned int>(base));
    };
    switch (t) {
    case TIFF_BYTE:
    case TIFF_ASCII:
    case TIFF_UNDEFINED:
        if (n < 5) {
            unsigned char field[4];
            const long long got = ReadBuffer(field, 4);
            entry.AddValue(QByteArray(reinterpret_cast<const char*>(field), got > 0 ? int(got) : 0));
        } else {
            const unsigned int offset = ReadLong();
            entry.SetAttribute("Offset", QVariant::fromValue<qulonglong>(at(offset)));
            entry.AddValue(readBytesAt(at(offset), n));
        }
        break;
    case TIFF_SBYTE:
        if (n < 5) {
            unsigned char field[4];
            if (ReadBuffer(field, 4) != 4)
                throw FileFormatError::badTiffTag();
            entry.AddValue(QByteArray(reinterpret_cast<const char*>(field), int(n)));
        } else {
            entry.AddValue(readBytesAt(at(ReadLong()), n));
        }
        break;
    case TIFF_SHORT:
    case TIFF_SSHORT:
        if (n < 3) {
            const unsigned short w0 = ReadWord();
            const unsigned short w1 = ReadWord();
            if (t == TIFF_SHORT) {
                entry.AddValue(int(w0));
                if (n == 2)
                    entry.AddValue(int(w1));
            } else {
                entry.AddValue(int(short(w0)));
                if (n == 2)
                    entry.AddValue(int(short(w1)));
            }
        } else {
            const std::vector<unsigned short> v = readArray<unsigned short>(at(ReadLong()), n);
            for (unsigned short w : v)
                entry.AddValue(t == TIFF_SHORT ? int(w) : int(short(w)));
        }
        break;
    case TIFF_LONG:
    case TIFF_IFD:
        if (n == 1) {
            const unsigned int v = ReadLong();
            entry.AddValue(v);
            entry.SetAttribute("Offset", static_cast<unsigned int>(v + static_cast<unsigned int>(base)));
        } else {
            for (unsigned int v : readArray<unsigned int>(at(ReadLong()), n))
                entry.AddValue(v);
        }
        break;
    case TIFF_SLONG:
        if (n == 1) {
            entry.AddValue(int(ReadLong()));
        } else {
            for (unsigned int v : readArray<unsigned int>(at(ReadLong()), n))
                entry.AddValue(int(v));
        }
        break;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL: {
        const std::vector<unsigned int> v = readArray<unsigned int>(at(ReadLong()), mulSaturated(n, 2));
        QVariantList undefined;
        bool zeroTerm = false;
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            zeroTerm |= v[i] == 0 || v[i + 1] == 0;
            if (t == TIFF_SRATIONAL)
                zeroTerm |= int(v[i]) < 0 || int(v[i + 1]) < 0;
            double q = (t == TIFF_RATIONAL) ? double(v[i]) / double(v[i + 1])
                                            : double(int(v[i])) / double(int(v[i + 1]));
            // 0/0 is 0 to every reader of the tree; the places of such
            // values are kept (kUndefined) for the document's metadata,
            // which holds them as no number, so that a save writes 0/0.
            if (std::isnan(q)) {
                q = 0.0;
                undefined.append(int(i / 2));
            }
            entry.AddValue(q);
        }
        if (!undefined.isEmpty())
            entry.SetAttribute(kUndefined, undefined);
        if (zeroTerm) {
            QVariantList terms;
            for (unsigned int w : v)
                terms.append(w);
            entry.SetAttribute(kTerms, terms);
        }
        break;
    }
    case TIFF_FLOAT:
        if (n == 1) {
            entry.AddValue(ReadFloat());
        } else {
            for (float f : readArray<float>(at(ReadLong()), n))
                entry.AddValue(f);
        }
        break;
    case TIFF_DOUBLE:
        for (double d : readArray<double>(at(ReadLong()), n))
            entry.AddValue(d);
        break;
    default: // type 0: no TIFF type
        entry.AddValue(ReadLong());
        break;
    }
}

// ---------------------------------------------------------------- hooks

void TagsFileStruct::ReadMakerNote(PContainerNode, unsigned int, unsigned int) {}

bool TagsFileStruct::PointsToDirectory(unsigned int) const
{
    return false;
}

bool TagsFileStruct::isInteger32(const PDataNode& e)
{
    const int type = e.GetAttribute("Type").toInt();
    return type == TIFF_LONG || type == TIFF_IFD;
}

void TagsFileStruct::ReadDNGPrivateData(PContainerNode, unsigned int) {}

// ---------------------------------------------------------------- directory walk

template <typename Visit>
bool TagsFileStruct::walkDirectories(unsigned int offset, unsigned int base, bool chain, Visit visit, bool* pastEnd)
{
    // Every offset a walk is given is charged (and every link of a chain
    // that leads on, 8 or more), one read before too; such a one ends the
    // walk before the stream is touched: a SubIFDs entry of many copies of
    // one offset costs a count and a look-up for each.
    countOffset();
    if (offset < 8 || readOffsets.count(offset))
        return true;
    const unsigned long long start = Position();
    try {
        unsigned int o = offset;
        for (bool first = true;; first = false) {
            if (!first && o >= 8)
                countOffset();
            if (o < 8 || readOffsets.count(o))
                break;
            if (std::uint64_t(static_cast<std::uint32_t>(o + base)) + 2 > Size()) {
                if (pastEnd)
                    *pastEnd = true;
                Seek(start);
                return false;
            }
            readOffsets.insert(o);
            countDirectory();
            if (!Seek(static_cast<std::uint32_t>(o + base)))
                throw FileFormatError::seekError();
            const unsigned int entries = ReadWord();
            if (entries != 0)
                visit(o, entries);
            else
                m_emptyDirectories.insert(static_cast<std::uint32_t>(o + base));
            if (!chain)
                break;
            o = ReadLong();
        }
    } catch (const std::exception&) {
        Seek(start);
        // What the file's size allows is read: the walks that called this
        // one end too (the reader refuses the file), rather than each going
        // on to its next entry.
        if (m_budgetSpent)
            throw;
        return false;
    }
    Seek(start);
    return true;
}

bool TagsFileStruct::enterDirectory()
{
    return m_depth <= ReaderLimits::current().maxDirectoryDepth;
}

// ---------------------------------------------------------------- whole structure

bool TagsFileStruct::ReadMetaData(PContainerNode root)
{
    try {
        if (!Seek(0))
            return false;
        byteOrder = ReadWord();
        ReadWord(); // version 42, not checked
        PContainerNode tmp = root.TakeContainer("TMP");
        readOffsets.clear();
        resetBudget();
        const unsigned int first = ReadLong();
        ReadIFD(root, tmp, first, "IFD", 0);
        return true;
    } catch (const FileFormatError& e) {
        // The walks' budget spent: the file holds more than its size
        // allows a walk to read, and every reader refuses it so (as those
        // that walk their chains themselves do), rather than taking what
        // was read before the budget ran out.
        if (m_budgetSpent && e.kind() == ErrorKind::LimitExceeded)
            throw;
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// A copy of `from`'s containers (attributes included) down to its data
// nodes, which a walk does not change once added (it adds others).
PContainerNode cloneContainers(const PContainerNode& from)
{
    PContainerNode copy(from.GetName());
    for (auto it = from.Attributes().cbegin(); it != from.Attributes().cend(); ++it)
        copy.SetAttribute(it.key(), it.value());
    for (int i = 0; i < from.DataNodeCount(); ++i)
        copy.AddNode(from.GetDataNode(i));
    for (int i = 0; i < from.SubContainerCount(); ++i)
        copy.AddNode(cloneContainers(from.GetSubContainer(i)));
    return copy;
}

// `root` made to hold what `saved` holds again.
void restoreContainers(PContainerNode root, const PContainerNode& saved)
{
    while (root.SubContainerCount() > 0)
        root.RemoveContainer(root.GetSubContainer(0).GetName());
    while (root.DataNodeCount() > 0)
        root.RemoveDataNode(root.GetDataNode(0).GetName());
    const QList<QByteArray> keys = root.Attributes().keys();
    for (const QByteArray& key : keys)
        if (!saved.Attributes().contains(key))
            root.SetAttribute(key, QVariant());
    for (auto it = saved.Attributes().cbegin(); it != saved.Attributes().cend(); ++it)
        root.SetAttribute(it.key(), it.value());
    for (int i = 0; i < saved.DataNodeCount(); ++i)
        root.AddNode(saved.GetDataNode(i));
    for (int i = 0; i < saved.SubContainerCount(); ++i)
        root.AddNode(saved.GetSubContainer(i));
}

} // namespace

bool TagsFileStruct::ReadEmbeddedBlock(const QByteArray& block, PContainerNode root, QString* leftOut,
                                       unsigned short order)
{
    QByteArray bytes = block;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, order);
    // Read into `root` as a file's structure is (its directories join
    // those already there); a block that spends the budget leaves `root`
    // as it was before.
    const PContainerNode saved = cloneContainers(root);
    try {
        return tags.ReadMetaData(root);
    } catch (const FileFormatError& e) {
        if (e.kind() != ErrorKind::LimitExceeded || !tags.BudgetSpent())
            throw;
        restoreContainers(root, saved);
        if (leftOut)
            *leftOut = QCoreApplication::translate("FileFormat", "The EXIF metadata was left out: %1")
                           .arg(e.message());
        return false;
    }
}

const std::vector<TagsFileStruct::SetAsideDirectory>& TagsFileStruct::SetAsideDirectories()
{
    //: %1 is why, as "File too large: TIFF value bytes read is N, the limit is M".
    static const std::vector<SetAsideDirectory> list = {
        {"EXIF", QT_TRANSLATE_NOOP("FileFormat", "The EXIF metadata was left out: %1")},
        {"GPS", QT_TRANSLATE_NOOP("FileFormat", "The GPS metadata was left out: %1")},
        {"Interoperability",
         QT_TRANSLATE_NOOP("FileFormat", "The EXIF Interoperability metadata was left out: %1")},
    };
    return list;
}

TagsFileStruct::SetAsideScope::SetAsideScope(TagsFileStruct& t, const char* name) : owner(t), outer(t.m_walkingIn)
{
    const std::vector<SetAsideDirectory>& list = SetAsideDirectories();
    for (size_t i = 0; i < list.size(); ++i)
        if (std::strcmp(list[i].name, name) == 0) {
            skipped = (t.m_skipped >> i) & 1u;
            t.m_walkingIn = int(i);
            return;
        }
}

bool TagsFileStruct::ReadMetaDataSettingAside(PContainerNode root, QStringList* leftOut)
{
    return ReadMetaDataSettingAside(root, leftOut, [this, root] { return TagsFileStruct::ReadMetaData(root); });
}

bool TagsFileStruct::ReadMetaDataSettingAside(PContainerNode root, QStringList* leftOut,
                                              const std::function<bool()>& walk)
{
    const PContainerNode saved = cloneContainers(root);
    const std::vector<SetAsideDirectory>& list = SetAsideDirectories();
    QStringList said;
    m_skipped = 0;
    for (;;) {
        try {
            const bool read = walk();
            m_skipped = 0;
            if (leftOut)
                *leftOut += said;
            return read;
        } catch (const FileFormatError& e) {
            const int in = m_spentIn;
            if (e.kind() != ErrorKind::LimitExceeded || !m_budgetSpent || in < 0 || ((m_skipped >> in) & 1u)) {
                m_skipped = 0;
                throw;
            }
            // Read again without it, from the tree as it was.
            m_skipped |= 1u << in;
            said << QCoreApplication::translate("FileFormat", list[size_t(in)].warning).arg(e.message());
            restoreContainers(root, saved);
        }
    }
}

bool TagsFileStruct::ReadIFD(PContainerNode root, PContainerNode parent, unsigned int offset, const QByteArray& name,
                             unsigned int base)
{
    DepthScope depth(*this);
    if (!enterDirectory())
        return false;
    const ReaderLimits& limits = ReaderLimits::current();
    int k = parent.SubContainerCount(); // sub-IFD counter
    int index = 0;                        // IFD index of a main chain
    bool pastEnd = false;
    const bool read = walkDirectories(offset, base, true, [&](unsigned int o, unsigned int entries) {
        QByteArray nm = name;
        PContainerNode c = parent.GetSubContainer(nm);
        if (c.IsEmpty() && nm == "IFD") {
            nm += QByteArray::number(index++);
            c = parent.GetSubContainer(nm);
        }
        if (c.IsEmpty()) {
            c.SetName(nm);
            c.SetAttribute("IFD", o);
            c.SetAttribute("Entries", entries);
            parent.AddNode(c);
        }
        // (The stream's size, taken once for the directory: a device asked
        // for it may ask the system each time.)
        const std::uint64_t streamSize = Size();
        // (The link to the next directory follows the entries: 4 bytes more.)
        if (std::uint64_t(static_cast<std::uint32_t>(o + base)) + 2 + 12ull * entries + 4 > streamSize)
            c.SetAttribute(kCut, true);
        unsigned int thumbPos = 0;
        unsigned int thumbLength = 0;
        // A directory an entry points to that lies past the end of the file
        // (its count word not whole in it) is named on this one, as values
        // past the end are.
        // One that points to a directory of no entries is named with the
        // offset (kEmptyDirectory).
        auto pointsPastEnd = [&](const PDataNode& e, unsigned int at) {
            const std::uint64_t where = static_cast<std::uint32_t>(at + base);
            if (where + 2 > streamSize) {
                MarkPastEnd(c, e.GetName());
                return;
            }
            if (at < 8)
                return;
            // (A directory read before is known without reading it again.)
            bool empty = m_emptyDirectories.count(where) != 0;
            if (!empty && !readOffsets.count(at)) {
                const unsigned long long back = Position();
                empty = Seek(where) && ReadWord() == 0;
                Seek(back);
            }
            if (empty) {
                QVariantMap named = c.GetAttribute(kEmptyDirectory).toMap();
                c.SetAttribute(kEmptyDirectory, QVariant());
                named.insert(QString::fromLatin1(e.GetName()), at);
                c.SetAttribute(kEmptyDirectory, named);
            }
        };
        for (unsigned int i = 0; i < entries; ++i) {
            PDataNode e;
            GetTiffTag(e, int(base));
            SetDescription(e);
            NameApart(c, e);
            if (SetAsidePastEnd(c, e))
                continue;
            const unsigned int id = e.GetAttribute("Id").toUInt();
            if (SetAsideNotText(c, e))
                continue;
            const unsigned int v = e.GetUIntValue(0);
            switch (id) {
            case 330: {
                const int values = e.ValueCount();
                for (int j = 0; j < values; ++j) {
                    // (The first of many offsets past the end is named
                    // with its place among them.)
                    const unsigned int at = e.GetUIntValue(j);
                    if (values > 1 && std::uint64_t(static_cast<std::uint32_t>(at + base)) + 2 > streamSize &&
                        !c.GetAttribute(kOffsetPastEnd).toMap().contains(QString::fromLatin1(e.GetName()))) {
                        QVariantMap named = c.GetAttribute(kOffsetPastEnd).toMap();
                        c.SetAttribute(kOffsetPastEnd, QVariant());
                        named.insert(QString::fromLatin1(e.GetName()),
                                     QVariantList{at, j, values, QVariant::fromValue<qulonglong>(streamSize)});
                        c.SetAttribute(kOffsetPastEnd, named);
                    }
                    pointsPastEnd(e, at);
                    ReadIFD(root, c, e.GetUIntValue(j), "SubIFD" + QByteArray::number(k + j), base);
                }
                k += values;
                break;
            }
            case 513:
                thumbPos = v + base;
                e.SetAttribute("Offset", thumbPos);
                c.AddNode(e);
                break;
            case 514:
                thumbLength = v;
                c.AddNode(e);
                break;
            case 33424:
                pointsPastEnd(e, v);
                ReadIFD(root, c, v, "KodakDCRPrivateIFD", base);
                break;
            case 65024:
                pointsPastEnd(e, v);
                ReadIFD(root, c, v, "KodakKDCPrivateIFD", base);
                break;
            case 33723:
                ParseIPTC(root, e.GetByteArrayValue(0));
                break;
            case 700:
                // The first directory's XMP packet (XMLPacket) is the
                // picture's XMP: kept also where the JPEG and PSD readers
                // keep theirs, so that every writer that keeps XMP writes it
                // (and one that does not says so). It stays an entry of its
                // directory, as one in another directory (a preview's) does.
                if (nm == "IFD0" && parent.GetName() == "TMP")
                    ParseXMP(root, e.GetByteArrayValue(0).constData(), unsigned(e.GetByteArrayValue(0).size()));
                c.AddNode(e);
                break;
            case 34310:
                ReadMakerNote(root, e.GetAttribute("Offset").toUInt(), e.GetAttribute("Length").toUInt());
                checkBudget();
                break;
            case 34665: {
                const SetAsideScope exif(*this, "EXIF");
                if (exif.skipped)
                    break;
                pointsPastEnd(e, v);
                ReadEXIF(root, v);
                break;
            }
            case 34853: {
                const SetAsideScope gps(*this, "GPS");
                if (gps.skipped)
                    break;
                pointsPastEnd(e, v);
                ReadGPS(root, v);
                break;
            }
            case 50740:
                pointsPastEnd(e, v);
                ReadDNGPrivateData(c, v);
                break;
            case 51071:
                ReadNuvelIFD(c, v);
                break;
            default:
                // An entry of field type 13 (IFD) is a 32-bit value, as a
                // LONG; only the tags that point to directories (above, and
                // those of the structure, PointsToDirectory) are followed.
                if (PointsToDirectory(id) && isInteger32(e)) {
                    pointsPastEnd(e, v);
                    ReadIFD(root, c, v, "SubIFD" + QByteArray::number(k), base);
                    ++k;
                } else {
                    c.AddNode(e);
                }
                break;
            }
        }
        const unsigned long long size = Size();
        if (thumbPos > base && thumbLength != 0 && size != 0 && thumbPos < size &&
            thumbLength <= size - thumbPos && thumbLength <= limits.maxAllocation &&
            m_metadataBytes + thumbLength <= limits.maxMetadataBytes) {
            chargeRead(thumbLength);
            m_metadataBytes += thumbLength;
            QByteArray bytes(int(thumbLength), Qt::Uninitialized);
            unsigned long long at = thumbPos;
            if (ReadBuffer(reinterpret_cast<unsigned char*>(bytes.data()), thumbLength, at) ==
                static_cast<long long>(thumbLength)) {
                PDataNode thumb("JPEGInterchangeFormatArray", bytes);
                thumb.SetAttribute("Type", 0);
                c.AddNode(thumb);
            }
        }
    }, &pastEnd);
    // A directory of a main chain past the end of the stream is named on
    // the parent ("IFD1" for the second); a sub-directory is named by the
    // entry that points to it.
    if (pastEnd && name == "IFD")
        MarkPastEnd(parent, name + QByteArray::number(index));
    return read;
}

void TagsFileStruct::RefuseDirectoriesPastEnd(const PContainerNode& parent, std::initializer_list<const char*> names)
{
    const QStringList pastEnd = parent.GetAttribute(kPastEnd).toStringList();
    for (const char* name : names)
        if (pastEnd.contains(QLatin1String(name)))
            throw FileFormatError::readError();
}

// ---------------------------------------------------------------- EXIF and GPS

bool TagsFileStruct::ReadEXIF(PContainerNode root, unsigned int offset)
{
    DepthScope depth(*this);
    if (!enterDirectory())
        return false;
    // One directory: the link at its end is not followed.
    return walkDirectories(offset, 0, false, [&](unsigned int o, unsigned int entries) {
        PContainerNode exif = root.TakeContainer("EXIF");
        // (Where it is and its size, as for the chain's directories: values
        // placed inside it are its own entries.)
        exif.SetAttribute("IFD", o);
        exif.SetAttribute("Entries", entries);
        if (!EntriesFit(o, entries))
            exif.SetAttribute(kCut, true);
        int n = 0;
        for (unsigned int i = 0; i < entries; ++i) {
            PDataNode e;
            GetTiffTag(e, 0);
            SetDescription(e);
            NameApart(exif, e);
            if (SetAsidePastEnd(exif, e))
                continue;
            const unsigned int id = e.GetAttribute("Id").toUInt();
            if (id == 40965) {
                const SetAsideScope interoperability(*this, "Interoperability");
                if (!interoperability.skipped)
                    ReadIFD(root, exif, e.GetUIntValue(0), "Interoperability", 0);
            } else if (id == 37500) {
                // The maker note's bytes (its count) must lie in the file.
                const std::uint64_t at = e.GetAttribute("Offset").toUInt();
                if (at + e.GetAttribute("Length").toUInt() > Size())
                    MarkPastEnd(exif, e.GetName());
                ReadMakerNote(root, e.GetAttribute("Offset").toUInt(), e.GetAttribute("Length").toUInt());
                checkBudget();
                // The maker note's bytes stay in the EXIF as they are (the
                // camera's own structure, which a save writes back whole;
                // offsets inside it that count from this file's header
                // are not moved with it). Of a byte type only: 4 bytes or
                // fewer stand in the value field.
                const int type = e.GetAttribute("Type").toInt();
                const std::uint64_t length = e.GetAttribute("Length").toUInt();
                if (type == TIFF_UNDEFINED || type == TIFF_BYTE || type == TIFF_SBYTE || type == TIFF_ASCII) {
                    QByteArray bytes;
                    if (length <= 4) {
                        const unsigned v = e.GetUIntValue(0);
                        for (int k = 0; k < 4; ++k)
                            bytes.append(char(byteOrder == 0x4949 ? (v >> (8 * k)) & 0xFF : (v >> (24 - 8 * k)) & 0xFF));
                        bytes.truncate(int(length));
                    } else {
                        try {
                            bytes = readBytesAt(at, length);
                        } catch (const ValuesPastEnd&) {
                            bytes.clear();
                        }
                    }
                    if (length == 0 || !bytes.isEmpty()) {
                        PDataNode note(e.GetName(), bytes);
                        note.SetAttribute("Id", e.GetAttribute("Id"));
                        note.SetAttribute("Type", type);
                        note.SetAttribute("Length", e.GetAttribute("Length"));
                        exif.AddNode(note);
                    }
                }
            } else if (id == 330) {
                const int values = e.ValueCount();
                for (int j = 0; j < values; ++j)
                    ReadIFD(root, exif, e.GetUIntValue(j), "SubIFD" + QByteArray::number(n + j), 0);
                n += values;
            } else {
                // (An entry of type 13 is a value here too.)
                exif.AddNode(e);
            }
        }
    });
}

bool TagsFileStruct::ReadGPS(PContainerNode root, unsigned int offset)
{
    return walkDirectories(offset, 0, true, [&](unsigned int o, unsigned int entries) {
        PContainerNode gps = root.TakeContainer("GPS");
        if (!EntriesFit(o, entries))
            gps.SetAttribute(kCut, true);
        for (unsigned int i = 0; i < entries; ++i) {
            PDataNode e;
            GetTiffTag(e, 0);
            SetGPSDescription(e);
            if (!SetAsidePastEnd(gps, e))
                gps.AddNode(e);
        }
    });
}

// ---------------------------------------------------------------- private directory and XMP

bool TagsFileStruct::ReadNuvelIFD(PContainerNode ifd, unsigned int offset)
{
    PContainerNode nuvel = ifd.TakeContainer("NUVEL");
    int k = 0;
    return walkDirectories(offset, 0, true, [&](unsigned int o, unsigned int entries) {
        PContainerNode dir = nuvel.TakeContainer("SubIFD" + QByteArray::number(k++));
        if (!EntriesFit(o, entries))
            dir.SetAttribute(kCut, true);
        for (unsigned int i = 0; i < entries; ++i) {
            PDataNode e;
            GetTiffTag(e, 0);
            SetNuvelDescription(e);
            if (!SetAsidePastEnd(dir, e))
                dir.AddNode(e);
        }
    });
}

bool TagsFileStruct::ParseXMP(PContainerNode root, const char* data, unsigned int length)
{
    PContainerNode xmp = root.TakeContainer("XMP");
    const QByteArray packet = (data && length) ? QByteArray(data, int(std::min<unsigned int>(length, INT_MAX)))
                                               : QByteArray("");
    xmp.AddNode(PDataNode("XMP", packet));
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
