// Every row of the written tag tables through the directory writer: the
// field type and count of each written entry, read from the bytes, and the
// bounds where a value moves out of the entry into the data area.

#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

// One directory entry as decoded from the written bytes. The count is in elements of the type, not
// in bytes: two shorts have count 2 and take 4 bytes.
struct Entry {
    unsigned type = 0;
    unsigned count = 0;
    QByteArray field; // the four bytes of the value field
    QByteArray value; // the bytes of the value, wherever they lie
};

// The casts to uchar keep a byte of 0x80 or more from being sign-extended where char is signed,
// which would set all the higher bits of the result. The caller has to make sure that both bytes
// exist.
unsigned le16(const QByteArray& b, int at)
{
    return uchar(b[at]) | (uchar(b[at + 1]) << 8);
}
// The top byte becomes unsigned before its shift, since 0x80 or more shifted by 24 does not fit an
// int. Example: C8 2C 01 00 gives 0x00012CC8, which is 77000.
unsigned rowsLe32(const QByteArray& b, int at)
{
    return uchar(b[at]) | (uchar(b[at + 1]) << 8) | (uchar(b[at + 2]) << 16)
        | (unsigned(uchar(b[at + 3])) << 24);
}

// Bytes per element for the TIFF field types: shorts take 2, longs, floats and directory offsets
// 4, rationals and doubles 8. The default covers the one-byte types, among them text (2) and
// undefined bytes (7), so a type not listed here also counts as 1.
unsigned typeSize(unsigned type)
{
    switch (type) {
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 1;
    }
}

// The entries of the first directory of a little-endian TIFF, by tag.
std::map<unsigned, Entry> entriesOf(const QByteArray& tiff)
{
    std::map<unsigned, Entry> entries;
    // Bytes 4 to 7 of a TIFF header hold the offset of the first directory.
    const int ifd = int(rowsLe32(tiff, 4));
    const int n = int(le16(tiff, ifd));
    for (int i = 0; i < n; ++i) {
        // A directory is a 2-byte entry count followed by entries of 12 bytes: tag at 0, type at
        // 2, count at 4, value field at 8. With the directory at 8, the first entry starts at 10
        // and the second at 22.
        const int at = ifd + 2 + 12 * i;
        Entry e;
        e.type = le16(tiff, at + 2);
        e.count = rowsLe32(tiff, at + 4);
        e.field = tiff.mid(at + 8, 4);
        const unsigned size = e.count * typeSize(e.type);
        // Up to 4 bytes the value lies in the field itself and its padding is cut off; beyond that
        // the field is an offset from the start of the file. Two shorts (4 bytes) are taken from
        // the field, three (6 bytes) from the offset.
        e.value = size <= 4 ? e.field.left(int(size)) : tiff.mid(int(rowsLe32(tiff, at + 8)), int(size));
        // A tag that occurs twice keeps only its last entry, so the size of the map is the number
        // of distinct tags.
        entries[le16(tiff, at)] = e;
    }
    return entries;
}

// Writes a whole small TIFF into memory: the header first, then the one directory made from the
// container. The result is what entriesOf() reads back.
QByteArray writeDirectory(const PContainerNode& container)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TagsFileStruct out(&buffer, 0x4949);
    // The header is 2 + 2 + 4 = 8 bytes: the mark "II" for little-endian, the TIFF number 42, and
    // the offset of the first directory. That offset is 8 because the directory follows at once;
    // anything written in between would make it wrong.
    out.WriteWord(0x4949);
    out.WriteWord(42);
    out.WriteLong(8);
    std::vector<unsigned int> offsets;
    out.SaveTiffIfd(container, out, offsets, 0);
    return buffer.data();
}

// fromHex takes digits of either case. The tests turn the result back with toHex(), so both sides
// of a comparison are in lower case and a failure prints readable bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// One expectation: the node's name and value go in; tag, type, count and bytes must come out. The
// name is what the writer gets to find the tag by, so it has to be spelled as in the writer's
// tables, spaces included ("Exif IFD Pointer").
struct Row {
    const char* name;
    unsigned short tag;
    QVariant value;
    unsigned type; // the TIFF field type written
    unsigned count; // the count written
    const char* bytes; // the value's bytes, little-endian
};

// The month 02 shows that single digits are padded with a zero. The text has 19 characters and its
// closing zero byte is counted, hence the count of 20 in the date rows.
const QDateTime kWhen(QDate(2024, 2, 29), QTime(23, 59, 58));
const char* const kWhenBytes = "323032343a30323a32392032333a35393a353800"; // "2024:02:29 23:59:58\0"

std::vector<Row> rows()
{
    // Unlike the dates, plain text is written without a closing zero byte: "ab" has count 2.
    const QVariant text = QString("ab");
    const char* textBytes = "6162";
    // A rational is two 32-bit numbers, numerator first: 03000000 02000000 is 3/2.
    const QVariant one5 = 1.5; // 3/2
    const char* one5Bytes = "0300000002000000";
    // The sign sits in the numerator: FDFFFFFF is -3 in two's complement. Used for the fields of
    // the signed type 10.
    const QVariant minus1p5 = -1.5; // -3/2
    const char* minus1p5Bytes = "FDFFFFFF02000000";
    const QVariant seven = 7;
    const char* sevenShort = "0700";
    // Fractions are expected in lowest terms: 0.008 is 1/125 (7D), 2.8 is 14/5 and 2.25 is 9/4.
    // The pixel dimensions lie above 65535 to show that they are longs. Each tag may appear only
    // once in this list, since AllRowsTogether compares the number of rows with the number of
    // distinct tags.
    return {
        // The image directory.
        { "Thresholding", 0x0107, seven, 3, 1, sevenShort },
        { "CellWidth", 0x0108, seven, 3, 1, sevenShort },
        { "CellLength", 0x0109, seven, 3, 1, sevenShort },
        { "FillOrder", 0x010A, seven, 3, 1, sevenShort },
        { "DocumentName", 0x010D, text, 2, 2, textBytes },
        { "ImageDescription", 0x010E, text, 2, 2, textBytes },
        { "Make", 0x010F, text, 2, 2, textBytes },
        { "Model", 0x0110, text, 2, 2, textBytes },
        { "Orientation", 0x0112, seven, 3, 1, sevenShort },
        { "MinSampleValue", 0x0118, seven, 3, 1, sevenShort },
        { "MaxSampleValue", 0x0119, seven, 3, 1, sevenShort },
        { "XResolution", 0x011A, one5, 5, 1, one5Bytes },
        { "YResolution", 0x011B, 2.25, 5, 1, "0900000004000000" },
        { "PageName", 0x011D, text, 2, 2, textBytes },
        { "XPosition", 0x011E, one5, 5, 1, one5Bytes },
        { "YPosition", 0x011F, 2.25, 5, 1, "0900000004000000" },
        { "GrayResponseUnit", 0x0122, seven, 3, 1, sevenShort },
        { "ResolutionUnit", 0x0128, seven, 3, 1, sevenShort },
        { "Software", 0x0131, text, 2, 2, textBytes },
        { "DateTime", 0x0132, kWhen, 2, 20, kWhenBytes },
        { "Artist", 0x013B, text, 2, 2, textBytes },
        { "HostComputer", 0x013C, text, 2, 2, textBytes },
        { "WhitePoint", 0x013E, QVariantList { 0.5, 0.25 }, 5, 2, "01000000020000000100000004000000" },
        { "PrimaryChromaticities", 0x013F, QVariantList { 0.5, 0.25, 0.5, 0.25, 0.5, 0.25 }, 5, 6,
            "01000000020000000100000004000000010000000200000001000000040000000100000002000000010000000400000"
            "0" },
        { "HalftoneHints", 0x0141, QVariantList { 3, 700 }, 3, 2, "0300BC02" },
        { "InkSet", 0x014C, seven, 3, 1, sevenShort },
        { "InkNames", 0x014D, text, 2, 2, textBytes },
        { "NumberOfInks", 0x014E, seven, 3, 1, sevenShort },
        { "DotRange", 0x0150, QVariantList { 0, 255 }, 3, 2, "0000FF00" },
        { "TargetPrinter", 0x0151, text, 2, 2, textBytes },
        { "Copyright", 0x8298, text, 2, 2, textBytes },
        { "Exif IFD Pointer", 0x8769, 77000u, 4, 1, "C82C0100" },
        { "GPSIFD", 0x8825, 77000u, 4, 1, "C82C0100" },
        // The Exif directory.
        { "ExposureTime", 0x829A, 0.008, 5, 1, "010000007D000000" },
        { "FNumber", 0x829D, 2.8, 5, 1, "0E00000005000000" },
        { "ExposureProgram", 0x8822, seven, 3, 1, sevenShort },
        { "SpectralSensitivity", 0x8824, text, 2, 2, textBytes },
        { "ISOSpeedRatings", 0x8827, 65535, 3, 1, "FFFF" },
        { "OECF", 0x8828, QByteArray("xyz"), 7, 3, "78797A" },
        { "ExifVersion", 0x9000, QByteArray("0232"), 7, 4, "30323332" },
        { "DateTimeOriginal", 0x9003, kWhen, 2, 20, kWhenBytes },
        { "DateTimeDigitized", 0x9004, kWhen, 2, 20, kWhenBytes },
        { "ShutterSpeedValue", 0x9201, minus1p5, 10, 1, minus1p5Bytes },
        { "ApertureValue", 0x9202, one5, 5, 1, one5Bytes },
        { "BrightnessValue", 0x9203, minus1p5, 10, 1, minus1p5Bytes },
        { "ExposureBiasValue", 0x9204, minus1p5, 10, 1, minus1p5Bytes },
        { "MaxApertureValue", 0x9205, one5, 5, 1, one5Bytes },
        { "SubjectDistance", 0x9206, one5, 5, 1, one5Bytes },
        { "MeteringMode", 0x9207, seven, 3, 1, sevenShort },
        { "LightSource", 0x9208, seven, 3, 1, sevenShort },
        { "Flash", 0x9209, seven, 3, 1, sevenShort },
        { "FocalLength", 0x920A, one5, 5, 1, one5Bytes },
        { "SubjectArea", 0x9214, QVariantList { 1, 2, 3 }, 3, 3, "010002000300" },
        { "UserComment", 0x9286, QByteArray("ASCII\0\0\0hi", 10), 7, 10,
            "4153434949000000"
            "6869" },
        { "SubSecTime", 0x9290, text, 2, 2, textBytes },
        { "SubSecTimeOriginal", 0x9291, text, 2, 2, textBytes },
        { "SubSecTimeDigitized", 0x9292, text, 2, 2, textBytes },
        { "FlashpixVersion", 0xA000, QByteArray("0100"), 7, 4, "30313030" },
        { "ColorSpace", 0xA001, 65535, 3, 1, "FFFF" },
        { "PixelXDimension", 0xA002, 70000u, 4, 1, "70110100" },
        { "PixelYDimension", 0xA003, 65536u, 4, 1, "00000100" },
        { "RelatedSoundFile", 0xA004, QString("DSC00001.WAV"), 2, 12, "44534330303030312E574156" },
        { "InteroperabilityIFD", 0xA005, 1234u, 13, 1, "D2040000" },
        { "FlashEnergy", 0xA20B, one5, 5, 1, one5Bytes },
        { "SpatialFrequencyResponse", 0xA20C, QByteArray("ab"), 7, 2, "6162" },
        { "FocalPlaneXResolution", 0xA20E, one5, 5, 1, one5Bytes },
        { "FocalPlaneYResolution", 0xA20F, 2.25, 5, 1, "0900000004000000" },
        { "FocalPlaneResolutionUnit", 0xA210, seven, 3, 1, sevenShort },
        { "SubjectLocation", 0xA214, QVariantList { 640, 480 }, 3, 2, "8002E001" },
        { "ExposureIndex", 0xA215, one5, 5, 1, one5Bytes },
        { "ExposureMode", 0xA402, seven, 3, 1, sevenShort },
        { "WhiteBalance", 0xA403, seven, 3, 1, sevenShort },
        { "DigitalZoomRatio", 0xA404, one5, 5, 1, one5Bytes },
        { "FocalLengthIn35mmFilm", 0xA405, seven, 3, 1, sevenShort },
        { "SceneCaptureType", 0xA406, seven, 3, 1, sevenShort },
        { "GainControl", 0xA407, seven, 3, 1, sevenShort },
        { "Contrast", 0xA408, seven, 3, 1, sevenShort },
        { "Saturation", 0xA409, seven, 3, 1, sevenShort },
        { "Sharpness", 0xA40A, seven, 3, 1, sevenShort },
        { "DeviceSettingDescription", 0xA40B, QByteArray("ab"), 7, 2, "6162" },
        { "SubjectDistanceRange", 0xA40C, seven, 3, 1, sevenShort },
        { "ImageUniqueID", 0xA420, QString("0123456789abcdef0123456789abcdef"), 2, 32,
            "3031323334353637383961626364656630313233343536373839616263646566" },
        // The interoperability directory.
        { "InteroperabilityIndex", 0x0001, QString("R98"), 2, 3, "523938" },
        { "InteroperabilityVersion", 0x0002, QByteArray("0100"), 7, 4, "30313030" },
    };
}

// A list is spread out with AddValue, so that each element becomes a value of the node and adds
// one to the written count: { 640, 480 } gives count 2. Byte arrays and texts stay one value,
// although their count is their length.
PDataNode nodeOf(const Row& r)
{
    if (r.value.userType() == QMetaType::QVariantList) {
        PDataNode node { QByteArray(r.name) };
        for (const QVariant& v : r.value.toList())
            node.AddValue(v);
        return node;
    }
    return PDataNode(QByteArray(r.name), r.value);
}

} // namespace

// Each row alone in a directory: its tag, type, count and value bytes.
TEST(IfdWriterRows, EveryRowOfTheTablesIsWrittenWithItsType)
{
    for (const Row& r : rows()) {
        PContainerNode root;
        root.AddNode(nodeOf(r));
        const std::map<unsigned, Entry> entries = entriesOf(writeDirectory(root));
        // Exactly one entry also means that the writer adds none of its own. ASSERT leaves the
        // whole test, so the rows after a failing one are not checked; the EXPECTs below let the
        // loop go on.
        ASSERT_EQ(entries.size(), 1u) << r.name;
        const auto it = entries.find(r.tag);
        ASSERT_NE(it, entries.end()) << r.name;
        EXPECT_EQ(it->second.type, r.type) << r.name;
        EXPECT_EQ(it->second.count, r.count) << r.name;
        EXPECT_EQ(it->second.value.toHex(), hex(r.bytes).toHex()) << r.name;
    }
}

// All rows of the three tables together in one directory, sorted by tag:
// none is lost or taken for another.
TEST(IfdWriterRows, AllRowsTogether)
{
    PContainerNode root;
    const std::vector<Row> all = rows();
    for (const Row& r : all)
        root.AddNode(nodeOf(r));
    const std::map<unsigned, Entry> entries = entriesOf(writeDirectory(root));
    // A lost row, or two rows written under one tag, makes the map smaller than the list.
    EXPECT_EQ(entries.size(), all.size());
    for (const Row& r : all) {
        const auto it = entries.find(r.tag);
        ASSERT_NE(it, entries.end()) << r.name;
        EXPECT_EQ(it->second.type, r.type) << r.name;
        // Here many values share the data area, so matching bytes also show that no offset points
        // into a neighbour's value.
        EXPECT_EQ(it->second.value.toHex(), hex(r.bytes).toHex()) << r.name;
    }
}

// Where a value leaves the entry: bytes up to 4, shorts up to 2 and one long
// stay in the value field (left-aligned, zero-padded); one more goes to the
// data area, whose offset the field then holds.
TEST(IfdWriterRows, InlineUpToFourBytesThenOutOfLine)
{
    // One value on either side of the 4-byte limit, with the field and the value expected for it.
    struct Bound {
        const char* name;
        unsigned short tag;
        QVariant value;
        const char* field; // the value field when inline, "" when out of line
        const char* bytes;
    };
    // Each group steps over the limit: 4 and 5 bytes or characters, 2 and 3 shorts, 1 and 2 longs.
    // A single short of 100 shows the padding: the field is 64 00 00 00, the value only 64 00.
    const Bound bounds[] = {
        { "UserComment", 0x9286, QByteArray("abc"), "61626300", "616263" },
        { "UserComment", 0x9286, QByteArray("abcd"), "61626364", "61626364" },
        { "UserComment", 0x9286, QByteArray("abcde"), "", "6162636465" },
        { "Make", 0x010F, QString("abcd"), "61626364", "61626364" },
        { "Make", 0x010F, QString("abcde"), "", "6162636465" },
        { "ISOSpeedRatings", 0x8827, QVariantList { 100 }, "64000000", "6400" },
        { "ISOSpeedRatings", 0x8827, QVariantList { 100, 200 }, "6400C800", "6400C800" },
        { "ISOSpeedRatings", 0x8827, QVariantList { 100, 200, 400 }, "", "6400C8009001" },
        { "PixelXDimension", 0xA002, QVariantList { 5 }, "05000000", "05000000" },
        { "PixelXDimension", 0xA002, QVariantList { 5, 6 }, "", "0500000006000000" },
    };
    for (const Bound& b : bounds) {
        PContainerNode root;
        // Type, count and bytes are left blank because nodeOf() reads only the name and the value.
        Row r { b.name, b.tag, b.value, 0, 0, "" };
        root.AddNode(nodeOf(r));
        const QByteArray tiff = writeDirectory(root);
        const std::map<unsigned, Entry> entries = entriesOf(tiff);
        // Checked first because at() throws for a tag that is not there.
        ASSERT_EQ(entries.count(b.tag), 1u) << b.name;
        const Entry& e = entries.at(b.tag);
        EXPECT_EQ(e.value.toHex(), hex(b.bytes).toHex()) << b.name << " " << b.bytes;
        if (*b.field) {
            // The whole field is compared, padding included, which the value above no longer
            // contains.
            EXPECT_EQ(e.field.toHex(), hex(b.field).toHex()) << b.name << " " << b.bytes;
        } else {
            const unsigned offset = rowsLe32(e.field, 0);
            // Header 8, entry count 2, one entry 12 and the offset of the next directory 4: the
            // data area can start at 26 at the earliest.
            EXPECT_GE(offset, 8u + 2 + 12 + 4) << b.name << " " << b.bytes; // behind the directory
            // TIFF wants values to begin on an even offset.
            EXPECT_EQ(offset % 2, 0u) << b.name << " " << b.bytes;
        }
    }
}

// An unsigned rational takes no value below 0: 0/1; the signed form keeps
// the sign; the smallest positive values keep theirs. What a denominator
// of 0 gave when read stays one: an infinity 1/0 (or -1/0, signed; an
// unsigned field has no sign to keep: 1/0), NaN (0/0) 0/0.
TEST(IfdWriterRows, RationalsAroundZero)
{
    struct Case {
        const char* name;
        unsigned short tag;
        double value;
        const char* bytes;
    };
    // XResolution stands for the unsigned fields, ExposureBiasValue for the signed ones. Zero is
    // 0/1 and NaN 0/0, so a reader can still tell them apart. For -0.5 the signed field holds -1
    // over 2, the unsigned one 0/1.
    for (const Case& c : { Case { "XResolution", 0x011A, -0.5, "0000000001000000" },
             Case { "XResolution", 0x011A, 0.0, "0000000001000000" },
             Case { "XResolution", 0x011A, 0.5, "0100000002000000" },
             Case { "XResolution", 0x011A, std::nan(""), "0000000000000000" },
             Case { "XResolution", 0x011A, HUGE_VAL, "0100000000000000" },
             Case { "XResolution", 0x011A, -HUGE_VAL, "0100000000000000" },
             Case { "ExposureBiasValue", 0x9204, std::nan(""), "0000000000000000" },
             Case { "ExposureBiasValue", 0x9204, HUGE_VAL, "0100000000000000" },
             Case { "ExposureBiasValue", 0x9204, -HUGE_VAL, "FFFFFFFF00000000" },
             Case { "ExposureBiasValue", 0x9204, -2147483648.0, "0000008001000000" },
             Case { "ExposureBiasValue", 0x9204, -0.5, "FFFFFFFF02000000" },
             Case { "ExposureBiasValue", 0x9204, 0.0, "0000000001000000" },
             Case { "ExposureBiasValue", 0x9204, 0.5, "0100000002000000" } }) {
        PContainerNode root;
        root.AddNode(PDataNode(c.name, c.value));
        const std::map<unsigned, Entry> entries = entriesOf(writeDirectory(root));
        ASSERT_EQ(entries.count(c.tag), 1u);
        EXPECT_EQ(entries.at(c.tag).value.toHex(), hex(c.bytes).toHex()) << c.name << " " << c.value;
    }
}

// The ends of the rational fields, as every metadata writer (TIFF's EXIF
// directory, JPEG's and PSD's EXIF) writes them: the smallest fraction of
// each field (never 0 for a value that is not 0), a value closer to 0
// raised to it, the most negative numerator -2^31 and the largest ones.
TEST(IfdWriterRows, RationalsAtTheEndsOfTheirFields)
{
    struct Case {
        const char* name;
        unsigned short tag;
        double value;
        const char* bytes;
    };
    // The largest denominator is 4294967295 (FFFFFFFF) in an unsigned field and 2147483647
    // (FFFFFF7F) in a signed one. 1e-12 lies below 1/4294967295, about 2.3e-10, and is therefore
    // written as that fraction. The neighbours 1/4294967295 and 1/4294967294 must stay distinct,
    // which needs the full precision of a double.
    for (const Case& c : { Case { "XResolution", 0x011A, 1.0 / 4294967295.0, "01000000FFFFFFFF" },
             Case { "XResolution", 0x011A, 1e-12, "01000000FFFFFFFF" },
             Case { "XResolution", 0x011A, 4294967295.0, "FFFFFFFF01000000" },
             Case { "XResolution", 0x011A, 1.0 / 3.0, "0100000003000000" },
             Case { "ExposureTime", 0x829A, 1.0 / 4294967295.0, "01000000FFFFFFFF" },
             Case { "ExposureTime", 0x829A, 1.0 / 4294967294.0, "01000000FEFFFFFF" },
             Case { "ExposureBiasValue", 0x9204, -2147483648.0, "0000008001000000" },
             Case { "ExposureBiasValue", 0x9204, -2147483647.0, "0100008001000000" },
             Case { "ExposureBiasValue", 0x9204, 2147483647.0, "FFFFFF7F01000000" },
             Case { "ExposureBiasValue", 0x9204, 1.0 / 2147483647.0, "01000000FFFFFF7F" },
             Case { "ExposureBiasValue", 0x9204, -1.0 / 2147483647.0, "FFFFFFFFFFFFFF7F" },
             Case { "ExposureBiasValue", 0x9204, -1e-12, "FFFFFFFFFFFFFF7F" } }) {
        PContainerNode root;
        root.AddNode(PDataNode(c.name, c.value));
        const std::map<unsigned, Entry> entries = entriesOf(writeDirectory(root));
        ASSERT_EQ(entries.count(c.tag), 1u);
        EXPECT_EQ(entries.at(c.tag).value.toHex(), hex(c.bytes).toHex()) << c.name << " " << c.value;
    }
}

// A 16-bit field's value that does not fit 16 bits (an ISO of 70000 stored
// as a LONG) is written in the 32-bit type of its sign, never as its low 16
// bits; the unsigned rationals take the whole unsigned field.
TEST(IfdWriterRows, ValuesWiderThanTheirFieldKeepThemselves)
{
    // Type and count are part of the expectation here, because the type depends on the value and
    // not on the tag alone.
    struct Case {
        const char* name;
        unsigned short tag;
        QVariant value;
        unsigned type;
        unsigned count;
        const char* bytes;
    };
    // 65535 still fits a short (3); 65536 needs a long (4), and -5 a signed long (9). An entry has
    // one type for all its elements, so 70000 widens the 100 beside it to 64000000. Orientation
    // 65542 is 65536 + 6: its low 16 bits alone would read as a plausible 6. 300.25 is 1201/4, and
    // 4294967296, one beyond the field, is held at 4294967295.
    const Case cases[] = {
        { "ISOSpeedRatings", 0x8827, QVariant(65535u), 3, 1, "FFFF" },
        { "ISOSpeedRatings", 0x8827, QVariant(65536u), 4, 1, "00000100" },
        { "ISOSpeedRatings", 0x8827, QVariant(70000u), 4, 1, "70110100" },
        { "ISOSpeedRatings", 0x8827, QVariant(4294967295u), 4, 1, "FFFFFFFF" },
        { "ISOSpeedRatings", 0x8827, QVariant(QVariantList { 100u, 70000u }), 4, 2, "6400000070110100" },
        { "ISOSpeedRatings", 0x8827, QVariant(QVariantList { 100u, 200u }), 3, 2, "6400C800" },
        { "ISOSpeedRatings", 0x8827, QVariant(-5), 9, 1, "FBFFFFFF" },
        { "Orientation", 0x0112, QVariant(65542u), 4, 1, "06000100" },
        { "XResolution", 0x011A, QVariant(300.25), 5, 1, "B104000004000000" },
        { "XResolution", 0x011A, QVariant(2147483647.0), 5, 1, "FFFFFF7F01000000" },
        { "XResolution", 0x011A, QVariant(2147483648.0), 5, 1, "0000008001000000" },
        { "XResolution", 0x011A, QVariant(4294967294.0), 5, 1, "FEFFFFFF01000000" },
        { "XResolution", 0x011A, QVariant(4294967295.0), 5, 1, "FFFFFFFF01000000" },
        { "XResolution", 0x011A, QVariant(4294967296.0), 5, 1, "FFFFFFFF01000000" },
        { "ExposureTime", 0x829A, QVariant(1.0 / 3.0), 5, 1, "0100000003000000" },
    };
    for (const Case& c : cases) {
        // A list has no text form, so its trace shows the name alone.
        SCOPED_TRACE(std::string(c.name) + " " + c.value.toString().toStdString());
        PContainerNode root;
        // The list is spread over the node's values as in nodeOf(); each element counts as one.
        if (c.value.type() == QVariant::List) {
            PDataNode node(c.name);
            for (const QVariant& v : c.value.toList())
                node.AddValue(v);
            root.AddNode(node);
        } else {
            root.AddNode(PDataNode(c.name, c.value));
        }
        const std::map<unsigned, Entry> entries = entriesOf(writeDirectory(root));
        ASSERT_EQ(entries.count(c.tag), 1u);
        EXPECT_EQ(entries.at(c.tag).type, c.type);
        EXPECT_EQ(entries.at(c.tag).count, c.count);
        EXPECT_EQ(entries.at(c.tag).value.toHex().toUpper(), hex(c.bytes).toHex().toUpper());
    }
}
