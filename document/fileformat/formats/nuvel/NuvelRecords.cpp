// Colour, font and metadata records of the layered document file: the
// readers (BlockFileStruct). The writers are in NuvelFileStruct.cpp.

#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelMetaTypes.h"

#include "colorstorage/ColorExchange.h"
#include "document/MetaData.h"

#include <QGuiApplication>
#include <QColor>
#include <QDateTime>
#include <QFontInfo>

#include <cmath>
#include <limits>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace Detail {
// Bytes of a colour record of a colour space without its opacity.
int colourRecordFields(int space)
{
    // Each count includes the record's own length byte and its colour space byte. A lone channel
    // takes 2 + 1 id byte + 4 value bytes = 7, one float 2 + 4 = 6, three floats 14 and four
    // floats 18. Zero marks an unknown space, which ReadColor rejects.
    switch (space) {
    case 0: return 7;
    case 1: return 6;
    case 2:
    case 4: return 14;
    case 3: return 18;
    default: return 0;
    }
}
} // namespace Detail

bool BlockFileStruct::ReadColor(ColorExchange& colour)
{
    // Taken before the length byte is read, because the stored length counts that byte too.
    const unsigned long long start = Position();
    const unsigned length = GetChar();
    if (start + length > Size())
        throw NuvelReadBeyond();
    const int space = GetChar();
    const int fields = FileFormat::Detail::colourRecordFields(space);
    if (fields == 0)
        throw NuvelDamagedFile();
    // The record holds exactly the fields of its colour space, with the
    // opacity as a fifth float or without it (never for a lone channel):
    // any other length would have the fields read across its end.
    if (int(length) != fields && (space == 0 || int(length) != fields + 4))
        throw NuvelDamagedFile();
    // A lone channel is stored as its channel id and one float. It returns here because the float
    // loop and the opacity below do not apply to it.
    if (space == 0) {
        const int id = GetChar();
        // The id comes straight from the file, so it is held to the known channel range before a
        // one-channel set is built from it.
        if (id < chAlpha || id > chExtra)
            throw NuvelDamagedFile();
        const float value = ReadFloat();
        if (!std::isfinite(value))
            throw NuvelDamagedFile();
        colour = ColorExchange(PixelFormat(ChannelSet(1u, id), ChannelType_float), CMM::cProfile::ptr_t(), &value);
        return true;
    }
    // The number of floats must agree with colourRecordFields: space 3 gives 4 floats, and 2 + 4 *
    // 4 = 18. Channels that a space does not use stay 0 in the array.
    const int n = space == 1 ? 1 : (space == 3 ? 4 : 3);
    double channels[4] = {};
    for (int i = 0; i < n; ++i) {
        const float v = ReadFloat();
        if (!std::isfinite(v))
            throw NuvelDamagedFile();
        channels[i] = v;
    }
    // A record without the extra float is fully opaque. For space 3, length 18 leaves this 1.0,
    // while length 22 reads the opacity from the last four bytes.
    double opacity = 1.0;
    if (int(length) == fields + 4) {
        const float v = ReadFloat();
        if (!std::isfinite(v))
            throw NuvelDamagedFile();
        opacity = v;
    }
    colour = DataStorage::Detail::FromStored(space, channels, opacity);
    return true;
}

QFont BlockFileStruct::ReadFont()
{
    // The fields are read in stored order and all of them before the size is judged: text, float,
    // 32-bit weight, then two single bytes.
    const QString family = ReadText();
    const float size = ReadFloat();
    const unsigned weight = ReadLong();
    const unsigned capitalization = GetChar();
    const unsigned bits = GetChar();
    // NaN and infinity are damage; this test comes first because the clamp below would quietly
    // turn infinity into 2000.
    if (!std::isfinite(size))
        throw NuvelDamagedFile();
    // Values are held to what Qt takes: sizes 1 to 2000 points, weights 0
    // to 99 (a heavier one is the heaviest), the five capitalisation modes
    // (another byte is mixed case); style bits 4 to 7 name nothing and are
    // ignored.
    const int points = int(std::min(2000.f, std::max(1.f, size)));
    // The size has lost its fraction by now, so 12.7 becomes 12, while 0.5 was raised to 1. A
    // stored weight of 400 becomes 99. Bit 0 of the style bits is italic.
    QFont font(family, points, int(std::min(99u, weight)), (bits & 1) != 0);
    // When no usable family can be resolved, the application's font replaces the whole font,
    // including its size, weight and italic. The settings that follow are applied to whichever
    // font was chosen, so they must come after this.
    if (QFontInfo(font).family().isEmpty())
        font = QGuiApplication::font();
    font.setCapitalization(QFont::Capitalization(capitalization <= 4 ? capitalization : 0));
    font.setUnderline((bits & 2) != 0);
    font.setStrikeOut((bits & 4) != 0);
    if (bits & 8)
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias));
    return font;
}

// ---------------------------------------------------------------- metadata

bool BlockFileStruct::ReadMetaData(TilesDump& dump, shared_ptr<MetaData>& metadata)
{
    // The directory is read first, then the position returns to the block's start, where the name
    // is stored. The position after the name is the base from which the children are opened, so it
    // must be taken before any child is read.
    const Table table = ReadTable();
    Seek(0);
    PContainerNode root(ReadByteArray());
    const unsigned long long base = Position();
    bool any = false;
    for (const TableElement& entry : table) {
        if (entry.length == 0)
            continue;
        if (entry.tag == TAG_META_VALUE) {
            std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
            // The call stands left of the || so that it runs even when an earlier child has
            // already set the flag; swapping the operands would skip every value after the first
            // success.
            any = child->ReadMetaDataValue(dump, root) || any;
        } else if (entry.tag == TAG_META_SECTION) {
            std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
            any = child->ReadMetaDataSection(dump, root, 1) || any;
        }
    }
    // Without a single value read, the caller's metadata pointer is left as it was, even when it
    // is null.
    if (!any)
        return false;
    // An object the caller already has is kept and receives the values; a new one is made only for
    // a null pointer.
    if (!metadata)
        metadata = shared_ptr<MetaData>(new MetaData());
    NodeContainerToMetaData(metadata, root);
    return true;
}

bool BlockFileStruct::ReadMetaDataSection(TilesDump& dump, PContainerNode parent, int depth)
{
    // Sections nest by recursion, so the depth is checked before anything is read; this bounds the
    // stack a file can use. Top-level sections arrive with depth 1.
    if (depth > MaxSectionDepth)
        throw NuvelDamagedFile();
    const Table table = ReadTable();
    Seek(0);
    const QByteArray name = ReadByteArray();
    // A container that comes back empty is treated as new and gets its name here. One that already
    // has content is filled further, so its values join those read earlier.
    PContainerNode container = parent.GetSubContainer(name);
    const bool fresh = container.IsEmpty();
    if (fresh)
        container.SetName(name);
    const unsigned long long base = Position();
    bool any = false;
    for (const TableElement& entry : table) {
        std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
        if (entry.tag == TAG_META_VALUE)
            any = child->ReadMetaDataValue(dump, container) || any;
        else if (entry.tag == TAG_META_SECTION)
            any = child->ReadMetaDataSection(dump, container, depth + 1) || any;
    }
    // A new container is attached only after its children are read and only if it holds something,
    // so an empty section leaves no node. One that was not new is not attached a second time.
    if (fresh && (container.DataNodeCount() > 0 || container.SubContainerCount() > 0))
        parent.AddNode(container);
    return any;
}

namespace {

// The fewest bytes one value of a type code takes (0: unknown code).
unsigned minimumValueBytes(int code)
{
    // These minimums let a stored count be checked against the bytes left before any value is
    // read. A zero-terminated text needs at least its 0 unit, 2 bytes; a date-time takes 1 + 8 + 4
    // + 1 + 4 = 18. A new code needs an entry here as well as a case in ReadMetaDataElement, or it
    // counts as unknown.
    switch (code) {
    case kMetaBool: case kMetaCharLowByte: case kMetaUInt8AsInt: case kMetaBytesToZero:
    case kMetaInt8: case kMetaUInt8: return 1;
    case kMetaInt16AsInt: case kMetaUInt16AsInt: case kMetaTextToZero:
    case kMetaInt16: case kMetaUInt16: case kMetaCharacter: return 2;
    case kMetaInt32: case kMetaUInt32: case kMetaFloat:
    case kMetaBytes: case kMetaText: case kMetaMixedList: return 4;
    case kMetaInt64: case kMetaUInt64: case kMetaDouble: case kMetaDate: return 8;
    case kMetaTime: return 4;
    case kMetaChannelOld: return 10;
    case kMetaColour: return 6;
    case kMetaChannel: return 11;
    case kMetaDateTime: return 18;
    default: return 0;
    }
}

} // namespace

QVariant BlockFileStruct::ReadMetaDataElement(TilesDump& dump, int code, int depth)
{
    switch (code) {
    case kMetaBool: return QVariant(GetChar() != 0);
    // The byte is sign-extended: 0xFF is read as -1, not 255.
    case kMetaCharLowByte: return QVariant(int(static_cast<signed char>(GetChar())));
    case kMetaUInt8AsInt: return QVariant(int(GetChar()));
    case kMetaInt16AsInt: return QVariant(int(static_cast<short>(ReadWord())));
    case kMetaUInt16AsInt: return QVariant(int(ReadWord()));
    case kMetaInt32: return QVariant(int(ReadLong()));
    case kMetaUInt32: return QVariant(ReadLong());
    case kMetaInt64: return QVariant(static_cast<qlonglong>(ReadLongLong()));
    case kMetaUInt64: return QVariant(static_cast<qulonglong>(ReadLongLong()));
    case kMetaFloat: return QVariant(ReadFloat());
    case kMetaDouble: return QVariant(ReadDouble());
    case kMetaChannelOld:
    case kMetaChannel: {
        DataChannel::shared_ptr_t channel(new DataChannel());
        DataChannel read;
        // The body is read into a local channel and swapped into the shared one afterwards, so a
        // read that throws leaves no half-filled channel in a value. The last argument selects the
        // old encoding.
        readChannelBody(dump, read, nullptr, code == kMetaChannelOld);
        channel.data()->swap(read);
        return QVariant::fromValue(channel);
    }
    // This form ends at its first 0. It serves list elements, where the next value follows
    // directly; ReadMetaDataValue handles a single value itself.
    case kMetaBytesToZero: return QVariant(ReadByteArray());
    case kMetaTextToZero: return QVariant(ReadText());
    case kMetaColour: {
        ColorExchange colour;
        ReadColor(colour);
        return QVariant(colour.GetQColor(CMM::cProfile::ptr_t()));
    }
    case kMetaBytes: {
        const unsigned n = ReadLong();
        // The length is checked before the buffer is allocated, so a damaged length cannot ask for
        // more memory than the block has bytes. The second limit is the int size that QByteArray
        // takes.
        if (n > remaining() || n > unsigned(std::numeric_limits<int>::max()))
            throw NuvelDamagedFile();
        QByteArray bytes(int(n), Qt::Uninitialized);
        if (n > 0 && ReadBuffer(reinterpret_cast<unsigned char*>(bytes.data()), n) != (long long)n)
            throw NuvelDamagedFile();
        return QVariant(bytes);
    }
    case kMetaText: {
        // The count is in 16-bit units. Dividing the remaining bytes by 2, rather than doubling
        // the count, keeps the comparison free of overflow.
        const unsigned n = ReadLong();
        if (n > remaining() / 2)
            throw NuvelDamagedFile();
        QString text(int(n), QChar(0));
        for (unsigned i = 0; i < n; ++i)
            text[int(i)] = QChar(ReadWord());
        return QVariant(text);
    }
    case kMetaDateTime: {
        // All five fields are read before the valid flag is acted on. An invalid date-time must
        // still consume its 18 bytes, or the next list element would start in the wrong place and
        // the end check in ReadMetaDataValue would fail.
        const bool valid = GetChar() != 0;
        const qint64 day = static_cast<qint64>(ReadLongLong());
        const unsigned ms = ReadLong();
        const unsigned kind = GetChar();
        const int offset = int(ReadLong());
        if (!valid)
            return QVariant(QDateTime());
        const QDate date = QDate::fromJulianDay(day);
        // (A day or time no date-time holds, a kind of time or an offset beyond a
        // day's, is damage.)
        if (!date.isValid() || ms >= 86400000u || kind > 2 || offset <= -86400 || offset >= 86400)
            throw NuvelDamagedFile();
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
        // The offset is used only for kind 2, although its range is checked for every kind.
        if (kind == 1)
            return QVariant(QDateTime(date, time, Qt::UTC));
        if (kind == 2)
            return QVariant(QDateTime(date, time, Qt::OffsetFromUTC, offset));
        return QVariant(QDateTime(date, time, Qt::LocalTime));
    }
    case kMetaDate: {
        const qint64 day = static_cast<qint64>(ReadLongLong());
        // The marker for an invalid date is tested before the day is converted, since the validity
        // check below would otherwise report it as damage.
        if (day == std::numeric_limits<qint64>::min())
            return QVariant(QDate());
        const QDate date = QDate::fromJulianDay(day);
        if (!date.isValid())
            throw NuvelDamagedFile();
        return QVariant(date);
    }
    case kMetaTime: {
        const unsigned ms = ReadLong();
        // The marker lies above the 86400000 limit, so it has to be recognised before the range
        // check.
        if (ms == 0xFFFFFFFFu)
            return QVariant(QTime());
        if (ms >= 86400000u)
            throw NuvelDamagedFile();
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(ms)));
    }
    // These codes keep the small integer's own type in the QVariant, where codes 2 to 5 widen it
    // to int.
    case kMetaInt8: return QVariant::fromValue(static_cast<signed char>(GetChar()));
    case kMetaUInt8: return QVariant::fromValue(static_cast<unsigned char>(GetChar()));
    case kMetaInt16: return QVariant::fromValue(static_cast<short>(ReadWord()));
    case kMetaUInt16: return QVariant::fromValue(static_cast<unsigned short>(ReadWord()));
    case kMetaCharacter: return QVariant(QChar(ReadWord()));
    case kMetaMixedList: {
        // Depth starts at 0 for a value block and grows by one with each nested list, which bounds
        // the recursion.
        if (depth >= NuvelFileStruct::MaxListDepth)
            throw NuvelDamagedFile();
        // With 30 bytes left, for example, at most 10 elements are accepted.
        const unsigned n = ReadLong();
        // (Each element takes its code's two bytes and one at least.)
        if (n > remaining() / 3)
            throw NuvelDamagedFile();
        QVariantList items;
        for (unsigned i = 0; i < n; ++i) {
            const int c = ReadWord();
            // An unknown code is damage here, because its length is unknown and the next element
            // could not be found. The code's bit 15 is not masked off, so a word such as 0x8006 is
            // rejected too; lists nest only through the mixed list code.
            if (minimumValueBytes(c) == 0)
                throw NuvelDamagedFile();
            items.append(ReadMetaDataElement(dump, c, depth + 1));
        }
        return QVariant(items);
    }
    default: throw NuvelDamagedFile();
    }
}

bool BlockFileStruct::ReadMetaDataValue(TilesDump& dump, PContainerNode parent)
{
    Seek(0);
    PDataNode node(ReadByteArray());
    const unsigned word = ReadWord();
    // A word of 0x8006 followed by 3 means three values of code 6, which need at least 12 more
    // bytes. Without bit 15 there is no count word and exactly one value follows.
    const int code = int(word & 0x7FFF);
    const unsigned count = (word & 0x8000) ? ReadWord() : 1u;
    const unsigned minimum = minimumValueBytes(code);
    // An unknown code skips only this block: nothing is added to the parent, and the caller goes
    // on with the next entry.
    if (minimum == 0)
        return false;
    if (static_cast<unsigned long long>(count) * minimum > remaining())
        throw NuvelDamagedFile();
    if ((code == kMetaBytesToZero || code == kMetaTextToZero) && count == 1) {
        // One byte array or text of the first writer, which wrote a value
        // holding a 0 whole and then its 0: the value is the rest of the
        // block up to its last 0, whatever it holds.
        const unsigned long long unit = code == kMetaTextToZero ? 2 : 1;
        // The rest is in bytes; an odd number cannot be whole UTF-16 units.
        const unsigned long long rest = remaining();
        if (rest % unit)
            throw NuvelDamagedFile();
        if (code == kMetaBytesToZero) {
            // For the bytes 'a', 0, 'b', 0 the value is 'a', 0, 'b'; ReadByteArray would have
            // stopped after 'a'. The last byte must be 0 and is then cut off.
            QByteArray bytes(int(rest), Qt::Uninitialized);
            if (ReadBuffer(reinterpret_cast<unsigned char*>(bytes.data()), (long long)rest) != (long long)rest ||
                bytes.isEmpty() || bytes.back() != '\0')
                throw NuvelDamagedFile();
            bytes.chop(1);
            node.AddValue(bytes);
        } else {
            QString text;
            for (unsigned long long i = 0; i < rest / 2; ++i)
                text.append(QChar(ReadWord()));
            if (text.isEmpty() || text.back() != QChar(0))
                throw NuvelDamagedFile();
            text.chop(1);
            node.AddValue(text);
        }
    } else {
        // A count of 0 adds no values, yet the named node is still added to the parent below.
        for (unsigned i = 0; i < count; ++i)
            node.AddValue(ReadMetaDataElement(dump, code, 0));
    }
    // A value block holds its name, its code, its count and the values:
    // a count below the values that follow would drop them.
    if (Position() != Size())
        throw NuvelDamagedFile();
    // The node joins the parent only after every check has passed, so a damaged block adds nothing
    // before it throws.
    parent.AddNode(node);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
