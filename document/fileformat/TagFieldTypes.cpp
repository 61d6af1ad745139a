// The field types a tag read from a file may have (TagTables.h), and their
// names as the readers say them.
#include "document/fileformat/TagTables.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstring>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

constexpr unsigned int bit(int type) { return 1u << type; }

// The offsets and byte counts of strips and tiles are whole numbers of 16
// or 32 bits (an IFD, 13, is a 32-bit value as a LONG). A value of another
// type read as it is would be another position in the file.
constexpr unsigned int kOffsets = bit(TIFF_SHORT) | bit(TIFF_LONG) | bit(TIFF_IFD);
// A position or a directory that only a 32-bit value holds.
constexpr unsigned int kPositions = bit(TIFF_LONG) | bit(TIFF_IFD);

const AllowedFieldTypes kAllowed[] = {
    {273, "StripOffsets", kOffsets},
    {279, "StripByteCounts", kOffsets},
    {324, "TileOffsets", kOffsets},
    {325, "TileByteCounts", kOffsets},
    // The Fuji raw block's directory and its sensor data's position.
    {0xF000, "FujiIFD", kPositions},
    {0xF007, "ImageOffset", kPositions},
    // The Canon maker note's sensor geometry: 16-bit words (the borders
    // read as signed); wider values are other words at other places.
    {0x00E0, "SensorInfo", bit(TIFF_SHORT) | bit(TIFF_SSHORT)},
};

} // namespace

const AllowedFieldTypes* FindAllowedFieldTypes(unsigned int tag, const QByteArray& name)
{
    for (const AllowedFieldTypes& row : kAllowed)
        if (row.tag == tag && name == row.name)
            return &row;
    return nullptr;
}

bool FieldTypeAllowed(unsigned int tag, const QByteArray& name, int type)
{
    const AllowedFieldTypes* row = FindAllowedFieldTypes(tag, name);
    return !row || (type >= 0 && type < 32 && (row->types & bit(type)) != 0);
}

QString FieldTypeName(int type)
{
    static const char* const names[] = {nullptr, "BYTE",   "ASCII",     "SHORT", "LONG",   "RATIONAL", "SBYTE",
                                        "UNDEFINED", "SSHORT", "SLONG", "SRATIONAL", "FLOAT", "DOUBLE", "IFD"};
    if (type >= 1 && type < int(std::size(names)))
        return QString::fromLatin1(names[type]);
    return QString::number(type);
}

QString FieldTypeNames(unsigned int types)
{
    QStringList names;
    for (int t = 1; t <= TIFF_IFD; ++t)
        if (types & bit(t))
            names << FieldTypeName(t);
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + QCoreApplication::translate("FileFormat", "or") +
           QLatin1Char(' ') + last;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
