// Colour, font and metadata records of the layered document file: the
// readers (BlockFileStruct). The writers are in NuvelFileStruct.cpp.

#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelMetaTypes.h"

#include "colorstorage/ColorExchange.h"
#include "document/MetaData.h"

#include <QGuiApplication>
#include <QColor>
#include <QFontInfo>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace Detail {
// Bytes of a colour record of a colour space without its opacity.
int colourRecordFields(int space)
{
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
    if (space == 0) {
        const int id = GetChar();
        if (id < chAlpha || id > chExtra)
            throw NuvelDamagedFile();
        const float value = ReadFloat();
        if (!std::isfinite(value))
            throw NuvelDamagedFile();
        colour = ColorExchange(PixelFormat(ChannelSet(1u, id), ChannelType_float), CMM::cProfile::ptr_t(), &value);
        return true;
    }
    const int n = space == 1 ? 1 : (space == 3 ? 4 : 3);
    double channels[4] = {};
    for (int i = 0; i < n; ++i) {
        const float v = ReadFloat();
        if (!std::isfinite(v))
            throw NuvelDamagedFile();
        channels[i] = v;
    }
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
    const QString family = ReadText();
    const float size = ReadFloat();
    const unsigned weight = ReadLong();
    const unsigned capitalization = GetChar();
    const unsigned bits = GetChar();
    if (!std::isfinite(size))
        throw NuvelDamagedFile();
    // Values are held to what Qt takes: sizes 1 to 2000 points, weights 0
    // to 99 (a heavier one is the heaviest), the five capitalisation modes
    // (another byte is mixed case); style bits 4 to 7 name nothing and are
    // ignored.
    const int points = int(std::min(2000.f, std::max(1.f, size)));
    QFont font(family, points, int(std::min(99u, weight)), (bits & 1) != 0);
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
            any = child->ReadMetaDataValue(dump, root) || any;
        } else if (entry.tag == TAG_META_SECTION) {
            std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
            any = child->ReadMetaDataSection(dump, root, 1) || any;
        }
    }
    if (!any)
        return false;
    if (!metadata)
        metadata = shared_ptr<MetaData>(new MetaData());
    NodeContainerToMetaData(metadata, root);
    return true;
}

bool BlockFileStruct::ReadMetaDataSection(TilesDump& dump, PContainerNode parent, int depth)
{
    if (depth > MaxSectionDepth)
        throw NuvelDamagedFile();
    const Table table = ReadTable();
    Seek(0);
    const QByteArray name = ReadByteArray();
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
    if (fresh && (container.DataNodeCount() > 0 || container.SubContainerCount() > 0))
        parent.AddNode(container);
    return any;
}

namespace {

// The fewest bytes one value of a type code takes (0: unknown code).
unsigned minimumValueBytes(int code)
{
    switch (code) {
    case 1: case 2: case 3: case 13: return 1;
    case 4: case 5: case 14: return 2;
    case 6: case 7: case 10: return 4;
    case 8: case 9: case 11: return 8;
    case 12: return 10;
    case 15: return 6;
    case 16: return 11;
    default: return 0;
    }
}

} // namespace

bool BlockFileStruct::ReadMetaDataValue(TilesDump& dump, PContainerNode parent)
{
    Seek(0);
    PDataNode node(ReadByteArray());
    const unsigned word = ReadWord();
    const int code = int(word & 0x7FFF);
    const unsigned count = (word & 0x8000) ? ReadWord() : 1u;
    const unsigned minimum = minimumValueBytes(code);
    if (minimum == 0)
        return false;
    if (static_cast<unsigned long long>(count) * minimum > remaining())
        throw NuvelDamagedFile();
    for (unsigned i = 0; i < count; ++i) {
        QVariant value;
        switch (code) {
        case 1: value = QVariant(GetChar() != 0); break;
        case 2: value = QVariant(int(static_cast<signed char>(GetChar()))); break;
        case 3: value = QVariant(int(GetChar())); break;
        case 4: value = QVariant(int(static_cast<short>(ReadWord()))); break;
        case 5: value = QVariant(int(ReadWord())); break;
        case 6: value = QVariant(int(ReadLong())); break;
        case 7: value = QVariant(ReadLong()); break;
        case 8: value = QVariant(static_cast<qlonglong>(ReadLongLong())); break;
        case 9: value = QVariant(static_cast<qulonglong>(ReadLongLong())); break;
        case 10: value = QVariant(ReadFloat()); break;
        case 11: value = QVariant(ReadDouble()); break;
        case 12:
        case 16: {
            DataChannel::shared_ptr_t channel(new DataChannel());
            DataChannel read;
            readChannelBody(dump, read, nullptr, code == 12);
            channel.data()->swap(read);
            value = QVariant::fromValue(channel);
            break;
        }
        case 13: value = QVariant(ReadByteArray()); break;
        case 14: value = QVariant(ReadText()); break;
        case 15: {
            ColorExchange colour;
            ReadColor(colour);
            value = QVariant(colour.GetQColor(CMM::cProfile::ptr_t()));
            break;
        }
        default: return false;
        }
        node.AddValue(value);
    }
    // A value block holds its name, its code, its count and the values:
    // a count below the values that follow would drop them.
    if (Position() != Size())
        throw NuvelDamagedFile();
    parent.AddNode(node);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
