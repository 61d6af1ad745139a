// The CIFF record heap of CRW files: walked into the node tree, one
// container per heap, one data node per record, a few records decoded
// into named values.

#include "document/fileformat/formats/crw/CrwFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/crw/CrwTables.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Heaps nested deeper than this, or more records than this in one file,
// end the walk of the heap that would exceed them.
constexpr std::size_t kMaxHeapDepth = 8;
constexpr unsigned kMaxRecords = 10000;
// Limit for the table of a single heap: one that counts 101 records is given up before its first
// entry is read.
constexpr unsigned kMaxRecordsPerHeap = 100;

PContainerNode subContainer(PContainerNode& container, const char* name)
{
    return container.TakeContainer(QByteArray(name));
}

void put(PContainerNode& container, const char* name, const QVariant& value)
{
    container.AddNode(PDataNode(QByteArray(name), value));
}

// "ImageInfo (0x1810)", or "0x0002" for a record of no name.
QString recordWords(const PDataNode& node, unsigned tag)
{
    // A record of no name is said by its id alone.
    const QString id = QStringLiteral("0x%1").arg(tag & 0xFFFF, 4, 16, QLatin1Char('0'));
    const QString name = QString::fromLatin1(node.GetName());
    // The test is on the start of the name, so the table's names for unnamed records must keep the
    // prefix "Unknown"; ReadIFD tests for the same prefix.
    return name.startsWith(QLatin1String("Unknown")) ? id : QStringLiteral("%1 (%2)").arg(name, id);
}

FileFormatError damagedRecord(const QString& reason)
{
    return FileFormatError(ErrorKind::ReadError,
                           QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + reason);
}

// "Damaged file! The record ImageInfo (0x1810) lies outside its heap." (or
// "past the end of the file.").
FileFormatError recordOutside(const PDataNode& node, unsigned tag, bool pastEnd)
{
    const QString record = recordWords(node, tag);
    return damagedRecord(
        pastEnd ? QCoreApplication::translate("FileFormat", "The record %1 lies past the end of the file.").arg(record)
                : QCoreApplication::translate("FileFormat", "The record %1 lies outside its heap.").arg(record));
}

} // namespace

// Needs the Id and Length attributes set beforehand, Length still in bytes for a record stored in
// the heap, because the name is looked up by both. The node is passed by value, but callers rely
// on seeing the changes in their own node.
void CrwFileStruct::SetDescription(PDataNode node)
{
    const unsigned tag = node.GetAttribute("Id").toUInt();
    node.SetAttribute("Type", Crw::RecordType(tag));
    node.SetName(Crw::RecordName(tag, node.GetAttribute("Length").toUInt()));
}

// Reads one 10-byte table entry at the current position: a 16-bit tag, then eight bytes that hold
// either the value itself or a 32-bit size and a 32-bit offset. start is a file position, while
// table and the record's offset count from start. ReadIFD takes the position on return as that of
// the next entry, so each path must consume exactly ten bytes of the table.
void CrwFileStruct::GetCiffTag(PDataNode node, std::uint32_t start, std::uint32_t length, std::uint32_t table,
                               CrwTags::Record* placed)
{
    const unsigned tag = ReadWord();
    node.SetAttribute("Id", int(tag));
    // The size of 8 stands for a value held in the entry; a record stored in the heap replaces it
    // with its own size and offset below.
    if (placed) {
        placed->tag = tag;
        placed->inEntry = (tag & 0x4000) != 0;
        placed->size = 8;
        placed->node = node;
    }
    // Bit 0x4000 says that the value sits in the entry, and bits 0x3800 give its kind. Tag 0x5029,
    // for example, has the bit set and kind 0x1000, so it holds one 16-bit word.
    if (tag & 0x4000) {
        node.SetAttribute("Length", 1u);
        SetDescription(node);
        // Each case reads all eight bytes, used or not (1 + 1 + 2 + 4 for the byte, 2 + 2 + 4 for
        // the word), to leave the stream at the next entry. Other kinds get a node without a
        // value.
        switch (tag & 0x3800) {
        case 0x0000: {
            const unsigned char b = GetChar();
            GetChar();
            ReadWord();
            ReadLong();
            node.AddValue(int(b));
            break;
        }
        case 0x1000: {
            const unsigned short w = ReadWord();
            ReadWord();
            ReadLong();
            node.AddValue(int(w));
            break;
        }
        case 0x1800: {
            const unsigned v = ReadLong();
            ReadLong();
            node.AddValue(v);
            break;
        }
        default:
            ReadLong();
            ReadLong();
            break;
        }
        return;
    }
    const std::uint32_t size = ReadLong();
    node.SetAttribute("Length", size);
    SetDescription(node);
    const std::uint32_t offset = ReadLong();
    if (placed) {
        placed->size = size;
        placed->offset = offset;
    }
    // Every record lies inside its heap, so that the 32-bit sum of the heap's
    // start and the record's offset cannot wrap back before the heap (into
    // the header, say). One outside is refused by its name, whatever heap
    // holds it: its data would be another record's, or none.
    if (std::uint64_t(offset) + size > length)
        throw HeapRefusal{recordOutside(node, tag, std::uint64_t(start) + offset + size > Size())};
    // Nor over its heap's own record table (which runs from `table` to the
    // heap's end): its data would be the table's entries, a white balance
    // or a sub-heap of them. Refused by its name too.
    if (size > 0 && std::uint64_t(offset) + size > table)
        throw HeapRefusal{damagedRecord(
            QCoreApplication::translate("FileFormat", "The record %1 overlaps its heap's record table.")
                .arg(recordWords(node, tag)))};
    // Example for the two checks above: in a heap of 1000 bytes with its table at 900, a record of
    // 20 bytes at 880 ends at 900 and passes, while one of 21 bytes there is refused. An empty
    // record is exempt from the table check only.
    const std::uint32_t pos = start + offset;
    const int type = node.GetAttribute("Type").toInt();
    // The data of these types is not loaded and does not count against the byte budget. Only its
    // file position is kept, in the Offset attribute that ReadIFD and ReadImageInfo later read
    // from.
    if (type == 13 || type == 15) {
        node.SetAttribute("Offset", qulonglong(pos));
        return;
    }
    // Data that is read must lie within the budget of metadata bytes,
    // before anything is allocated for it.
    m_valueBytes += size;
    // The total runs over the records one after another, so many modest records can reach the
    // limit together, not just one large record.
    const ReaderLimits& limits = ReaderLimits::current();
    if (m_valueBytes > limits.maxMetadataBytes)
        throw FileFormatError::limitExceeded("CRW record bytes", m_valueBytes, limits.maxMetadataBytes);
    QByteArray data(int(size), Qt::Uninitialized);
    unsigned long long at = pos;
    // A short read ends up in ReadIFD's catch-all, as the limit error does, and makes that heap
    // unreadable; only a HeapRefusal travels on through the enclosing heaps.
    if (ReadBuffer(reinterpret_cast<unsigned char*>(data.data()), size, at) != (long long)size)
        throw FileFormatError::badTiffTag();
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data.constData());
    const bool little = isLittleEndian();
    auto word = [&](std::size_t i) -> unsigned {
        return little ? unsigned(d[i] | d[i + 1] << 8) : unsigned(d[i] << 8 | d[i + 1]);
    };
    // Each byte is widened to 32 bits unsigned before the shift: a byte of 0x80 or more moved up
    // by 24 as a plain int would run into the sign bit. In word() the largest shifted value is
    // 0xFF00, which an int holds.
    auto dword = [&](std::size_t i) -> std::uint32_t {
        return little ? std::uint32_t(d[i]) | std::uint32_t(d[i + 1]) << 8 | std::uint32_t(d[i + 2]) << 16 |
                            std::uint32_t(d[i + 3]) << 24
                      : std::uint32_t(d[i]) << 24 | std::uint32_t(d[i + 1]) << 16 | std::uint32_t(d[i + 2]) << 8 |
                            std::uint32_t(d[i + 3]);
    };
    switch (type) {
    case 1:
    case 7:
        node.AddValue(data);
        break;
    case 2: {
        // Splits at the zero bytes: "AB\0CD\0" gives the two values "AB" and "CD". Text after the
        // last zero byte is dropped, and two zero bytes in a row give an empty value, which keeps
        // the later strings at their index.
        int from = 0;
        for (int i = 0; i < data.size(); ++i)
            if (data[i] == '\0') {
                node.AddValue(QString::fromLocal8Bit(data.constData() + from, i - from));
                from = i + 1;
            }
        break;
    }
    case 3: {
        // The division drops an odd last byte, so 9 bytes give 4 words and the reads stay inside
        // the data.
        const std::size_t count = size / 2;
        for (std::size_t i = 0; i < count; ++i)
            node.AddValue(int(word(2 * i)));
        // From here on Length counts values, no longer bytes. The name was chosen earlier from the
        // byte length, so this must come after SetDescription. The 32-bit and float cases do the
        // same, whereas byte and string records keep the byte count.
        node.SetAttribute("Length", unsigned(count));
        break;
    }
    case 4: {
        const std::size_t count = size / 4;
        for (std::size_t i = 0; i < count; ++i)
            node.AddValue(unsigned(dword(4 * i)));
        node.SetAttribute("Length", unsigned(count));
        break;
    }
    case 11: {
        const std::size_t count = size / 4;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t bits = dword(4 * i);
            float f;
            // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0.
            std::memcpy(&f, &bits, sizeof f);
            node.AddValue(f);
        }
        node.SetAttribute("Length", unsigned(count));
        break;
    }
    default:
        break;
    }
}

// The record's seven 4-byte fields lie one after another, and pos moves along with each read, so
// the order of the reads is the layout in the file. Needs the Offset attribute that GetCiffTag
// sets for records it does not load.
void CrwFileStruct::ReadImageInfo(PContainerNode container, PDataNode record)
{
    PContainerNode info = subContainer(container, "ImageInfo");
    unsigned long long pos = record.GetAttribute("Offset").toUInt();
    const unsigned width = ReadLong(pos);
    const unsigned height = ReadLong(pos);
    const float aspect = ReadFloat(pos);
    // Taken as signed, so that a stored 0xFFFFFFA6 comes out as -90.
    const int rotation = int(ReadLong(pos));
    const unsigned componentDepth = ReadLong(pos);
    const unsigned colorDepth = ReadLong(pos);
    const unsigned colorBW = ReadLong(pos);
    put(info, "ImageWidth", width);
    put(info, "ImageHeight", height);
    put(info, "PixelAspectRatio", aspect);
    put(info, "Rotation", rotation);
    put(info, "ComponentBitDepth", componentDepth);
    put(info, "ColorBitDepth", colorDepth);
    put(info, "ColorBW", colorBW);
}

// Walks one heap and, by recursion, the heaps inside it. The last four bytes of a heap give the
// place of its record table, counted from the heap's start; the table is a 16-bit count followed
// by entries of ten bytes. Returns false with the reason in m_heapWhy when the heap cannot be
// walked, and lets only HeapRefusal out. The stream position on entry is restored at each exit.
bool CrwFileStruct::ReadIFD(PContainerNode parent, const QByteArray& name, std::uint32_t start, std::uint32_t length)
{
    const unsigned long long back = Position();
    // A heap that is one being read (a sub-heap leading back to itself or
    // to an enclosing heap), or one nested too deep, is not walked.
    const std::pair<std::uint32_t, std::uint32_t> heap(start, length);
    // Compares with the enclosing heaps only. Two sibling records that name the same heap are both
    // walked, and its records count twice towards kMaxRecords.
    if (m_heapPath.size() >= kMaxHeapDepth || std::find(m_heapPath.begin(), m_heapPath.end(), heap) != m_heapPath.end()) {
        m_heapWhy = QCoreApplication::translate("FileFormat", "it leads back to a heap being read or lies deeper than %1 "
                                                              "heaps")
                        .arg(kMaxHeapDepth);
        return false;
    }
    bool ok = false;
    m_heapPath.push_back(heap);
    m_heapNames.push_back(name);
    QByteArray path;
    for (const QByteArray& n : m_heapNames)
        path += (path.isEmpty() ? QByteArray() : QByteArrayLiteral("/")) + n;
    // (This heap's place in the list of walked heaps: a heap that cannot
    // be walked leaves none of its records there.)
    const std::size_t walked = m_heaps.size();
    std::uint32_t pointer = 0;
    const QString noTable = QCoreApplication::translate("FileFormat", "its heap of %1 bytes holds no record table the "
                                                                      "reader can use (its last four bytes say %2)");
    try {
        const std::uint64_t end = std::uint64_t(start) + length;
        // Six bytes are the least a heap can have: the 2-byte count of an empty table and the
        // 4-byte pointer to it. This also keeps the subtractions of 4 below from wrapping.
        if (length < 6 || end > Size()) {
            m_heapWhy = QCoreApplication::translate("FileFormat", "it is %1 bytes long, too short for a heap of records")
                            .arg(length);
            throw FileFormatError::readError();
        }
        // The reason is set before each step that may throw, as the catch-all below knows nothing
        // of the cause. It is set again once the pointer has been read, to show the real value
        // instead of 0.
        m_heapWhy = noTable.arg(length).arg(pointer);
        if (!Seek(end - 4))
            throw FileFormatError::seekError();
        const std::uint32_t table = ReadLong();
        pointer = table;
        m_heapWhy = noTable.arg(length).arg(pointer);
        if (std::uint64_t(table) + 2 > std::uint64_t(length) - 4)
            throw FileFormatError::readError();
        if (!Seek(std::uint64_t(start) + table))
            throw FileFormatError::seekError();
        const unsigned count = ReadWord();
        // The whole table must end before the pointer. With a length of 100 and the table at 50,
        // four entries end at 92 and fit below 96; five would end at 102. The count is added to
        // m_records only after these checks.
        if (count > kMaxRecordsPerHeap || std::uint64_t(table) + 2 + 10ull * count > std::uint64_t(length) - 4 ||
            m_records + count > kMaxRecords)
            throw FileFormatError::readError();
        m_records += count;
        {
            CrwTags::Heap h;
            h.path = path;
            h.start = start;
            h.length = length;
            h.table = table;
            // Entered before the records are read, so that a heap stands ahead of its sub-heaps in
            // the list and its index stays equal to walked.
            m_heaps.push_back(h);
        }
        const std::vector<const CameraTags::Declaration*> declared = CrwTags::OfHeap(path);
        if (count > 0) {
            // Heaps of the same name under one parent share a container. A heap without records
            // adds no container, yet still counts as walked.
            PContainerNode container = parent.GetSubContainer(name);
            if (container.IsEmpty()) {
                container.SetName(name);
                container.SetAttribute("IFD", unsigned(start + table));
                parent.AddNode(container);
            }
            for (unsigned i = 0; i < count; ++i) {
                PDataNode node;
                CrwTags::Record placed;
                GetCiffTag(node, start, length, table, &placed);
                // Drops the storage bits, so that a record has the same id whether its value sits
                // in the entry or in the heap: 0x5029 and 0x1029 both give 0x1029.
                const unsigned id = node.GetAttribute("Id").toUInt() & 0x3FFF;
                const unsigned long long next = Position();
                // A record of a heap kind that no name knows, of the index
                // of one this heap declares, is that record with its type
                // word changed (said by its declaration): its bytes are
                // not walked as a heap.
                const bool retyped =
                    node.GetAttribute("Type").toInt() == 13 && node.GetName().startsWith("Unknown") &&
                    std::any_of(declared.begin(), declared.end(), [&](const CameraTags::Declaration* d) {
                        // The low 11 bits are the index and the bits above them the type, so
                        // 0x2810 and 0x1810 share the index 0x010.
                        return (d->number & 0x07FF) == (id & 0x07FF);
                    });
                // A sub-heap that cannot be walked does not fail this one: the reason is noted on
                // its record and the loop goes on. m_heapWhy is copied at once because a later
                // heap overwrites it.
                if (node.GetAttribute("Type").toInt() == 13 && !retyped &&
                    !ReadIFD(container, node.GetName(), node.GetAttribute("Offset").toUInt(),
                             node.GetAttribute("Length").toUInt()))
                    placed.unreadable = m_heapWhy;
                Seek(next);
                // Reached by index, not through a reference kept from above, since the sub-heap's
                // own push_back may have moved the vector's elements.
                m_heaps[walked].records.push_back(placed);
                namespace CE = CrwTags::Exif;
                // A record with a case of its own goes into the tree only as the values decoded
                // from it; its raw node is not added.
                switch (id) {
                case CE::ColorInfo1.number: {
                    // This record arrives as one block of bytes and is turned into 16-bit words in
                    // the file's byte order. An odd last byte is left out of both Length and the
                    // values: 7 bytes give 3 words.
                    const QByteArray bytes =
                        node.GetValue(0).type() == QVariant::ByteArray ? node.GetByteArrayValue(0) : QByteArray();
                    PDataNode info(QByteArrayLiteral("ColorInfo1"));
                    info.SetAttribute("Id", int(CE::ColorInfo1.number));
                    info.SetAttribute("Type", 3);
                    info.SetAttribute("Length", int(node.GetAttribute("Length").toUInt() / 2));
                    const unsigned char* d = reinterpret_cast<const unsigned char*>(bytes.constData());
                    for (int k = 0; k + 1 < bytes.size(); k += 2)
                        info.AddValue(int(isLittleEndian() ? d[k] | d[k + 1] << 8 : d[k] << 8 | d[k + 1]));
                    container.AddNode(info);
                    break;
                }
                case CrwTags::CameraObject::RawMakeModel.number:
                    put(container, "Make", node.GetStringValue(0));
                    put(container, "Model", node.GetStringValue(1));
                    break;
                case CE::ShotInfo.number: {
                    PContainerNode shot = subContainer(container, "ShotInfo");
                    put(shot, "WhiteBalance", node.GetUIntValue(7));
                    put(shot, "AutoRotate", node.GetUIntValue(27));
                    break;
                }
                case CE::CameraSettings.number: {
                    PContainerNode settings = subContainer(container, "CameraSettings");
                    put(settings, "LensType", node.GetUIntValue(22));
                    break;
                }
                case CE::SensorInfo.number: {
                    PContainerNode sensor = subContainer(container, "SensorInfo");
                    static const char* const names[] = {
                        "SensorWidth",          "SensorHeight",        "SensorLeftBorder",
                        "SensorTopBorder",      "SensorRightBorder",   "SensorBottomBorder",
                        "BlackMaskLeftBorder",  "BlackMaskTopBorder",  "BlackMaskRightBorder",
                        "BlackMaskBottomBorder"};
                    // Word positions, matched to the names by index: SensorLeftBorder, the third
                    // name, takes word 5. Words 0, 3 and 4 are passed over. Both lists must keep
                    // ten entries in the same order.
                    static const int values[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12};
                    for (int k = 0; k < 10; ++k)
                        put(sensor, names[k], node.GetUIntValue(values[k]));
                    break;
                }
                case CrwTags::ImageProps::ImageInfo.number:
                    ReadImageInfo(container, node);
                    break;
                case CE::FlashInfo.number: {
                    PContainerNode flash = subContainer(container, "FlashInfo");
                    put(flash, "FlashGuideNumber", node.GetDoubleValue(0));
                    put(flash, "FlashThreshold", node.GetDoubleValue(1));
                    break;
                }
                case CE::ExposureInfo.number: {
                    PContainerNode exposure = subContainer(container, "ExposureInfo");
                    put(exposure, "ExposureCompensation", node.GetDoubleValue(0));
                    put(exposure, "ShutterSpeedValue", node.GetDoubleValue(1));
                    put(exposure, "ApertureValue", node.GetDoubleValue(2));
                    break;
                }
                default:
                    // A walked sub-heap is already present as a container, so its record is not
                    // added again. A retyped one was not walked and is kept as an ordinary node.
                    if (node.GetAttribute("Type").toInt() != 13 || retyped)
                        container.AddNode(node);
                    break;
                }
            }
        }
        ok = true;
    } catch (const HeapRefusal&) {
        // Said by its name, from whatever depth.
        m_heapPath.pop_back();
        // The same cleanup as at the normal end, done here because the rethrow skips it. Each
        // enclosing heap does its own in turn.
        m_heapNames.pop_back();
        Seek(back);
        throw;
    } catch (...) {
        ok = false;
    }
    // Removes this heap and the sub-heaps listed after it, while entries of enclosing heaps come
    // earlier and stay. Nodes already added to the tree are not taken back.
    if (!ok)
        m_heaps.resize(std::min(m_heaps.size(), walked));
    m_heapPath.pop_back();
    m_heapNames.pop_back();
    Seek(back);
    return ok;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
