// The marker segments of JPEG files, read and written: hand-made segments
// (EXIF, ICC chunks, Photoshop resources, XMP) in small files, what our
// writer puts at the start of its files, the source's positions over a
// device and inside another file, and the log lines of failed entries.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/BaseReadWrite.h"
#include "Tools.h"

#include "document/fileformat/FileProfile.h"
#include "cmm/cProfile.h"

#include <QBuffer>
#include <QFile>

#include <QImage>

#include <memory>
#include <new>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// Fills the plane with a repeatable pattern in which the channels differ. Sample c of pixel (x, y)
// is (7x + 3y + 50c) modulo 256: x 2, y 1, c 1 gives 14 + 3 + 50 = 67, and the last sample of a 24
// x 8 RGB plane, 161 + 21 + 100 = 282, wraps to 26.
PixelPlane patternPlane(ColorSpace cs, int w, int h)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(cs, false), DataStorage::ChannelType_u8, ISize(w, h),
                     ProfilePtr());
    const std::vector<Channel> order =
        cs == DataStorage::csGray   ? std::vector<Channel>{DataStorage::chGray}
        : cs == DataStorage::csCMYK ? std::vector<Channel>{DataStorage::chCyan, DataStorage::chMagenta,
                                                           DataStorage::chYellow, DataStorage::chBlack}
                                    : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    PlaneRowWriter writer(plane, order, 1);
    for (int y = 0; y < h; ++y) {
        // The row pointer is fetched anew for each line and filled pixel by pixel, one byte per
        // channel in the sequence of the order list. The commit after the loop hands the line
        // over, so it has to come once per row.
        std::uint8_t* r = writer.row();
        for (int x = 0; x < w; ++x)
            for (std::size_t c = 0; c < order.size(); ++c)
                r[x * order.size() + c] = std::uint8_t((x * 7 + y * 3 + int(c) * 50) & 0xFF);
        writer.commit();
    }
    return plane;
}

// Our writer's file of a plane, with the metadata given (none when null).
QByteArray written(const PixelPlane& plane, ColorSpace cs, const shared_ptr<MetaData>& metadata = nullptr,
                   bool* ok = nullptr, QString* error = nullptr)
{
    FileFormatJpeg format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(cs, DataStorage::ChannelType_u8, Detail::SizeT<int>(1, 1),
                                                            BaseCapsFlags(), LostFeaturesFlags());
    options->plane = plane;
    options->metadata = metadata;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    const bool saved = format.Save(options, nullptr);
    // A caller that passes ok judges the result itself. Without it a failed save fails the running
    // test at once, so callers can use the returned bytes without a check of their own.
    if (ok)
        *ok = saved;
    else
        EXPECT_TRUE(saved) << format.ErrorText().toStdString();
    if (error)
        *error = format.ErrorText();
    return bytes;
}

// A 24 x 8 RGB file of ours without metadata and without its ICC profile:
// the base the segments go into.
QByteArray baseJpeg()
{
    // Gets the file from written() and then walks its segments, cutting out each APP2 one. The ICC
    // tests need this: otherwise the writer's own profile chunks would mix with the hand-made
    // ones.
    QByteArray file = written(patternPlane(DataStorage::csRGB, 24, 8), DataStorage::csRGB);
    int pos = 2;
    // The walk starts behind the two bytes of the start-of-image marker and ends at start of scan
    // (0xDA), since the compressed data behind it is not built of segments with lengths.
    while (pos + 4 <= file.size() && static_cast<unsigned char>(file[pos]) == 0xFF &&
           static_cast<unsigned char>(file[pos + 1]) != 0xDA) {
        // The length field counts its own two bytes but not the two of the marker, hence the 2 +
        // length below: a field of 00 10 means 16, and the next segment starts 18 bytes on.
        const int length = (static_cast<unsigned char>(file[pos + 2]) << 8) | static_cast<unsigned char>(file[pos + 3]);
        // After a removal pos stays as it is, because the following segment has moved up to that
        // place. Advancing as well would step over it.
        if (static_cast<unsigned char>(file[pos + 1]) == 0xE2)
            file.remove(pos, 2 + length);
        else
            pos += 2 + length;
    }
    EXPECT_EQ(file.indexOf("ICC_PROFILE"), -1);
    return file;
}

QByteArray be16(unsigned v)
{
    // High byte first: 0x0112 becomes 01 12. Bits above the sixteenth are dropped, so callers must
    // pass values below 65536.
    QByteArray b(2, 0);
    b[0] = char(v >> 8);
    b[1] = char(v);
    return b;
}

QByteArray be32(std::uint32_t v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// One segment: 0xFF, the code, the length and the payload.
QByteArray segment(int code, const QByteArray& payload)
{
    // The length written is the payload plus the two bytes of the length field itself: 18 bytes of
    // payload give 20. A payload may therefore hold 65533 bytes at most.
    return QByteArray(1, char(0xFF)) + QByteArray(1, char(code)) + be16(unsigned(payload.size() + 2)) + payload;
}

// The file with the segments placed right after its start-of-image marker.
QByteArray withSegments(QByteArray jpeg, const QByteArray& segments)
{
    // Offset 2 is just behind FF D8, so the inserted segments stand ahead of the file's own JFIF
    // marker. The array is taken by value and the caller's file stays unchanged.
    return jpeg.insert(2, segments);
}

// One directory entry with a count of 1. Type 3 (SHORT) uses the numerator alone; any other type
// is written by exifPayload() as a numerator and denominator pair, which is what type 5 (RATIONAL)
// needs.
struct Entry {
    unsigned tag, type;
    std::uint32_t numerator, denominator; // SHORT: the value in numerator
};

// "Exif", two pad bytes and a big-endian TIFF block with one directory.
QByteArray exifPayload(std::vector<Entry> entries)
{
    // The header is the byte order mark, the TIFF number 42 (the asterisk) and the offset 8 of the
    // directory, which follows directly. The explicit length 4 keeps the zero byte inside the
    // literal.
    QByteArray tiff = QByteArray("MM\0*", 4) + be32(8);
    // Where the rationals start: 8 bytes of header, 2 for the entry count, 12 per entry and 4 for
    // the link to the next directory. Three entries give 8 + 2 + 36 + 4 = 50.
    const std::uint32_t valuesAt = 8 + 2 + 12 * std::uint32_t(entries.size()) + 4;
    QByteArray values;
    tiff += be16(unsigned(entries.size()));
    for (const Entry& e : entries) {
        tiff += be16(e.tag) + be16(e.type) + be32(1);
        if (e.type == 3) {
            // A SHORT sits in the first two bytes of the four-byte value field in a big-endian
            // file; the other two are filler.
            tiff += be16(e.numerator) + be16(0);
        } else {
            // A rational takes eight bytes and does not fit the value field, so the field holds
            // its offset. With three entries the first rational is at 50 and the second at 58.
            tiff += be32(valuesAt + std::uint32_t(values.size()));
            values += be32(e.numerator) + be32(e.denominator);
        }
    }
    // A zero link ends the chain of directories. The values must follow it immediately, since
    // valuesAt was worked out for that place.
    tiff += be32(0) + values;
    // The offsets inside the block count from its byte order mark, not from the six identifier
    // bytes put in front here.
    return QByteArray("Exif\0\0", 6) + tiff;
}

// A Photoshop APP13 payload of resource blocks, each 8BIM, id, empty name,
// size and data (padded to even).
QByteArray photoshopPayload(const std::vector<std::pair<unsigned, QByteArray>>& resources)
{
    QByteArray p("Photoshop 3.0\0", 14);
    for (const auto& r : resources) {
        // The two zero bytes are the empty name, a length byte of 0 padded to even. The size field
        // holds the data length without the pad byte, so a block of 37 bytes says 37 and takes up
        // 38.
        p += QByteArray("8BIM") + be16(r.first) + QByteArray(2, 0) + be32(std::uint32_t(r.second.size())) + r.second;
        if (r.second.size() % 2)
            p += QByteArray(1, 0);
    }
    return p;
}

// An IPTC-IIM block of 37 bytes: the record version and an object name.
QByteArray oddIptcBlock()
{
    // The 14 characters are filled with dots to 25 so that the block comes out odd: 7 bytes for
    // the version record, 3 + 2 for the head of the name and 25 for its text make 37. An even
    // block would need no pad byte and the Photoshop cases would lose their point.
    const QByteArray name = QByteArray("Bridge at dawn").leftJustified(25, '.');
    QByteArray block = QByteArray("\x1C\x02\x00\x00\x02\x00\x04", 7) + QByteArray("\x1C\x02\x05", 3) +
                       be16(unsigned(name.size())) + name;
    EXPECT_EQ(block.size(), 37);
    return block;
}

QByteArray srgbProfileBytes()
{
    // Goes through the profile's own Save(), so the bytes are a complete profile that can be cut
    // into chunks. If there is no default profile the expectation fails and the result is empty.
    ProfilePtr p = DefaultProfile(DataStorage::csRGB);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(p && p->Save(buffer));
    return buffer.data();
}

// An ICC chunk: "ICC_PROFILE", 0, number, count, bytes.
QByteArray iccChunk(int number, int count, const QByteArray& bytes)
{
    // The number and the count are one byte each and are written as given, so a test can also
    // build chunks whose number lies outside the count.
    return segment(0xE2, QByteArray("ICC_PROFILE\0", 12) + QByteArray(1, char(number)) + QByteArray(1, char(count)) +
                             bytes);
}

// What a header read with the markers collected makes of a file.
struct Read {
    // Stays false when the header read fails; the other fields then keep their defaults. It is set
    // last, so true also means that the decode ran to its end without an exception.
    bool ok = false;
    unsigned short orientation = 0;
    double xResolution = 0, yResolution = 0;
    unsigned unit = 0;
    QByteArray iptc, xmp, joinedIcc;
    PContainerNode tree;
    long warnings = -1; // after a whole decode
};

// Reads the header with the markers, copies out what the reader collected from them and finally
// decodes the image. The copies outlive the reader and the buffer, which both end with this
// function.
Read readMarkers(const QByteArray& file)
{
    Read r;
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Jpeg::JpegReader reader(&buffer);
    if (reader.readHeader(true, true) != JPEG_HEADER_OK)
        return r;
    reader.getResolution();
    reader.readMetaData(r.tree);
    r.orientation = reader.orientation;
    r.xResolution = reader.xResolution;
    r.yResolution = reader.yResolution;
    r.unit = reader.resolutionUnit;
    r.iptc = reader.iptc;
    r.xmp = reader.xmp;
    // The chunks are joined only when there are some; an empty joinedIcc therefore also stands for
    // a file without ICC segments.
    if (!reader.iccSegments.empty())
        r.joinedIcc = reader.iccProfile(nullptr, nullptr);
    // The decode is there for the warning count alone. libjpeg raises num_warnings when it meets
    // damaged data, so 0 shows that handling the markers left the stream at the right place.
    PixelPlane plane;
    reader.readScaledImage(plane, 1, false, 1, nullptr);
    r.warnings = reader.m_cinfo.err->num_warnings;
    r.ok = true;
    return r;
}

// The file is closed when f goes out of scope, before the path reaches a caller, so an outside
// tool started with it finds all the bytes. The directory object must live as long as the path is
// used.
QString writeTemp(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(JpegMarkersRead, AFileWithoutMetadataGivesNone)
{
    QByteArray bytes = baseJpeg();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Jpeg::JpegReader reader(&buffer);
    ASSERT_EQ(reader.readHeader(true, true), JPEG_HEADER_OK);
    PContainerNode tree;
    // Finding nothing is reported by the return value and by an untouched tree, not by an
    // exception.
    EXPECT_FALSE(reader.readMetaData(tree));
    EXPECT_TRUE(tree.IsEmpty());
}

TEST(JpegMarkersRead, TwoExifSegmentsTheSecondWins)
{
    // Both segments carry only the orientation tag 0x0112, with 3 in the first and 6 in the
    // second, so the value read tells which segment was taken.
    const QByteArray first = segment(0xE1, exifPayload({{0x0112, 3, 3, 0}}));
    const QByteArray second = segment(0xE1, exifPayload({{0x0112, 3, 6, 0}}));
    const Read r = readMarkers(withSegments(baseJpeg(), first + second));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.orientation, 6);
    EXPECT_EQ(r.tree.FindContainer("/TMP/IFD0").GetDataNode("Orientation").GetUIntValue(0), 6u);

    // the whole load turns the 24 x 8 picture by the second one's 6
    QByteArray bytes = withSegments(baseJpeg(), first + second);
    // The buffer is passed without being opened, unlike in readMarkers(), where the reader gets an
    // open device.
    QBuffer buffer(&bytes);
    FileFormatJpeg format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    // Orientation 6 is a quarter turn, which swaps the sides: 24 x 8 becomes 8 x 24. The first
    // segment's 3 is a half turn and would have left the size alone.
    EXPECT_EQ(plane.width(), 8);
    EXPECT_EQ(plane.height(), 24);
}

TEST(JpegMarkersRead, IccChunksAreJoinedByTheirNumbers)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    const QByteArray profile = srgbProfileBytes();
    ASSERT_GT(profile.size(), 300);
    // The last chunk takes the remainder of the division: 500 bytes would be cut into 166, 166 and
    // 168. Joined in order, the three give the profile back byte for byte.
    const int third = profile.size() / 3;
    const QByteArray c1 = profile.left(third), c2 = profile.mid(third, third), c3 = profile.mid(2 * third);
    struct Case {
        const char* name;
        QByteArray segments;
        QByteArray joined;
        bool profileLoads;
        bool exiftoolAgrees; // exiftool gives up on chunks of an odd number or count
    };
    // In the gap case chunk 2 is absent and the bytes of 1 and 3 are joined without a hole, so
    // about a third of the profile is lacking and loading it is expected to fail. The other two
    // cases must yield the whole profile, although their chunks are not in order.
    const Case cases[] = {
        {"order_2_1_3", iccChunk(2, 3, c2) + iccChunk(1, 3, c1) + iccChunk(3, 3, c3), profile, true, true},
        {"gap_1_3", iccChunk(1, 3, c1) + iccChunk(3, 3, c3), c1 + c3, false, false},
        // the count of the first segment sizes the table: 0 and 4 are
        // outside it, whatever their own count says
        {"numbers_0_and_past_the_count",
         iccChunk(2, 3, c2) + iccChunk(0, 3, "zero") + iccChunk(4, 5, "four") + iccChunk(1, 3, c1) +
             iccChunk(3, 3, c3),
         profile, true, false},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = withSegments(baseJpeg(), c.segments);
        const Read r = readMarkers(file);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.joinedIcc, c.joined);
        if (c.exiftoolAgrees) {
            // exiftool puts the chunks together the same way
            const QString path = writeTemp(*dir, QString::fromLatin1(c.name) + ".jpg", file);
            // The comparison is with the whole profile, which for the case marked as agreeing is
            // the same as c.joined.
            EXPECT_EQ(runTool(kExiftool, {QStringLiteral("-b"), QStringLiteral("-ICC_Profile"), path}), profile);
        }
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        FileFormatJpeg format;
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        ASSERT_EQ(info.iccProfiles.size(), 1u);
        // The image info hands on the joined bytes as they are, even those of the gap case that do
        // not load as a profile. Whoever uses them has to check the result of Load().
        EXPECT_EQ(info.iccProfiles.front(), c.joined);
        ProfilePtr loaded(new CMM::cProfile);
        EXPECT_EQ(loaded->Load(reinterpret_cast<const unsigned char*>(c.joined.constData()),
                               unsigned(c.joined.size())),
                  c.profileLoads);
    }
}

TEST(JpegMarkersRead, PhotoshopSegments)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    const QByteArray iptc = oddIptcBlock();
    struct Case {
        const char* name;
        QByteArray segments;
        int iptcBytes; // what is kept
        const char* objectName;
    };
    // the 37-byte block with its pad byte is kept as 38 bytes
    QByteArray cut = segment(0xED, photoshopPayload({{1028, iptc}}));
    cut.chop(1); // the pad byte left out of the segment (length fixed below)
    // The length must shrink with the segment, or the reader would take the first byte of the next
    // marker as payload. The payload was 14 + 12 + 37 + 1 = 64 bytes; without the pad the segment
    // is 67 bytes long and its length field becomes 65.
    cut[2] = char((cut.size() - 2) >> 8);
    cut[3] = char(cut.size() - 2);
    const Case cases[] = {
        {"odd_block_with_pad", segment(0xED, photoshopPayload({{1028, iptc}})), 38, "Bridge at dawn"},
        {"odd_block_without_pad", cut, 37, "Bridge at dawn"},
        // only the first resource block is looked at
        {"resolution_info_first", segment(0xED, photoshopPayload({{1005, QByteArray(16, 1)}, {1028, iptc}})), 0,
         nullptr},
        // a segment of total length 20 is skipped whole
        {"length_20", segment(0xED, QByteArray("Photoshop 3.0\0""8BIM", 18)), 0, nullptr},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = withSegments(baseJpeg(), c.segments);
        const Read r = readMarkers(file);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.iptc.size(), c.iptcBytes);
        // A reader that consumed one byte too many or too few of a segment would lose its place
        // and reach the image data out of step. The two odd-sized cases and the short one are the
        // likely places for that.
        EXPECT_EQ(r.warnings, 0) << "the image data reads as without the segment";
        const PDataNode name = r.tree.FindContainer("/IPTC").GetDataNode("ObjectName");
        // A null objectName marks the cases in which no IPTC data may be found; the tree must then
        // have no such node value either.
        if (c.objectName) {
            ASSERT_GT(name.ValueCount(), 0);
            // Only the start is compared because the stored name ends in the dots that filled it
            // up. The full text is checked against exiftool's output below.
            EXPECT_TRUE(name.GetStringValue(0).startsWith(QLatin1String(c.objectName)));
            const QString path = writeTemp(*dir, QString::fromLatin1(c.name) + ".jpg", file);
            const QString tool = QString::fromUtf8(
                runTool(kExiftool, {QStringLiteral("-s3"), QStringLiteral("-IPTC:ObjectName"), path}));
            EXPECT_EQ(tool.trimmed(), name.GetStringValue(0));
        } else {
            EXPECT_EQ(name.ValueCount(), 0);
        }
    }
}

TEST(JpegMarkersRead, ExtendedXmpIsSkippedAndThePacketKept)
{
    const QByteArray packet("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    // The 29 bytes are the XMP identifier with its closing zero; the length is given so that the
    // zero is kept. The packet starts right behind it.
    const QByteArray main = segment(0xE1, QByteArray(Jpeg::kXmpId, 29) + packet);
    // An extended segment has its own 35-byte identifier, a 32-character digest, the full length,
    // the offset of this piece and then the piece. It is an APP1 segment like the main packet, so
    // only the identifier tells them apart.
    const QByteArray extended = segment(
        0xE1, QByteArray("http://ns.adobe.com/xmp/extension/\0", 35) + QByteArray(32, 'A') + be32(10) + be32(0) +
                  QByteArray("<x:extend/>"));
    const Read both = readMarkers(withSegments(baseJpeg(), main + extended));
    ASSERT_TRUE(both.ok);
    EXPECT_EQ(both.xmp, packet);
    // Without a main packet the extension must not take its place: neither the raw XMP nor the
    // tree may receive anything from it.
    const Read alone = readMarkers(withSegments(baseJpeg(), extended));
    ASSERT_TRUE(alone.ok);
    EXPECT_TRUE(alone.xmp.isEmpty());
    EXPECT_TRUE(alone.tree.GetSubContainer("XMP").IsEmpty());
}

TEST(JpegMarkersRead, ExifResolutionOverridesTheJfifDensityOnlyInInchesOrCentimetres)
{
    // The tags are 0x011A and 0x011B for the two resolutions and 0x0128 for the unit, where 2 is
    // inch and 3 centimetre. The EXIF values count only together: a zero in x alone also discards
    // the valid 300 in y, and a lacking unit discards both. A fraction is kept exactly, 601/2 as
    // 300.5.
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        double x, y;
        unsigned unit;
    };
    // our base file says 72 x 72 dots per inch in its JFIF marker
    const Case cases[] = {
        {"unit_1", {{0x011A, 5, 300, 1}, {0x011B, 5, 300, 1}, {0x0128, 3, 1, 0}}, 72, 72, 2},
        {"unit_3", {{0x011A, 5, 40, 1}, {0x011B, 5, 40, 1}, {0x0128, 3, 3, 0}}, 40, 40, 3},
        {"unit_2_fraction", {{0x011A, 5, 601, 2}, {0x011B, 5, 150, 1}, {0x0128, 3, 2, 0}}, 300.5, 150, 2},
        {"no_unit", {{0x011A, 5, 300, 1}, {0x011B, 5, 300, 1}}, 72, 72, 2},
        {"zero_resolution", {{0x011A, 5, 0, 1}, {0x011B, 5, 300, 1}, {0x0128, 3, 2, 0}}, 72, 72, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = withSegments(baseJpeg(), segment(0xE1, exifPayload(c.entries)));
        const Read r = readMarkers(bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.xResolution, c.x);
        EXPECT_DOUBLE_EQ(r.yResolution, c.y);
        // The unit is reported in EXIF numbering even when it comes from the JFIF marker, whose
        // own code for inches is 1. That is why the cases that fall back to 72 x 72 expect 2.
        EXPECT_EQ(r.unit, c.unit);
        // and what the load hands on in "/STD"
        QBuffer buffer(&bytes);
        FileFormatJpeg format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        EXPECT_DOUBLE_EQ(metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), c.x);
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("ResolutionUnit").toUInt(), c.unit);
    }
}

// The segments of a file up to its first scan: code and payload.
std::vector<std::pair<int, QByteArray>> segmentsOf(const QByteArray& file)
{
    // Walks the markers as baseJpeg() does but collects them. The payload leaves out the marker
    // and the length field, so offsets into it are four less than those into the segment.
    std::vector<std::pair<int, QByteArray>> out;
    int pos = 2;
    while (pos + 4 <= file.size() && static_cast<unsigned char>(file[pos]) == 0xFF) {
        const int code = static_cast<unsigned char>(file[pos + 1]);
        const int length = (static_cast<unsigned char>(file[pos + 2]) << 8) | static_cast<unsigned char>(file[pos + 3]);
        out.emplace_back(code, file.mid(pos + 4, length - 2));
        // The scan header is stored before the loop ends, so the last pair is normally the 0xDA
        // one. The data behind it cannot be walked by lengths.
        if (code == 0xDA)
            break;
        pos += 2 + length;
    }
    return out;
}

struct WrittenCase {
    const char* name;
    ColorSpace cs;
    // "/STD" resolution values; a negative value leaves that one out, all
    // negative: no metadata at all
    double x, y;
    // In the numbering of "/STD", 2 for inch and 3 for centimetre. The JFIF field beside it has
    // codes one lower, so a 3 here is expected as densityUnit 2.
    int unit;
    // the JFIF marker (absent for CMYK): unit 1 inch, 2 centimetre
    bool jfif;
    int densityUnit, xDensity, yDensity;
    int components;
};

class JpegWritten : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(JpegWritten, StartsWithTheMarkersAndDensityOfItsColourSpace)
{
    ASSERT_TRUE(toolsPresent({kExiftool, kDjpeg}));
    const WrittenCase& c = GetParam();
    shared_ptr<MetaData> metadata;
    // The pointer stays null when all three values are negative, which is how the cases without
    // metadata reach the writer. One value of 0 or more is enough to create the section.
    if (c.x >= 0 || c.y >= 0 || c.unit >= 0) {
        metadata.reset(new MetaData);
        auto std = metadata->rwGetSection("/STD");
        if (c.x >= 0)
            std->SetValue("XResolution", c.x);
        if (c.y >= 0)
            std->SetValue("YResolution", c.y);
        if (c.unit >= 0)
            std->SetValue("ResolutionUnit", unsigned(c.unit));
    }
    const QByteArray file = written(patternPlane(c.cs, 20, 12), c.cs, metadata);
    const auto segments = segmentsOf(file);
    ASSERT_GE(segments.size(), 3u);
    // JFIF first (grey and RGB), then Adobe, for every colour space
    std::size_t i = 0;
    if (c.jfif) {
        ASSERT_EQ(segments[i].first, 0xE0);
        EXPECT_TRUE(segments[i].second.startsWith(QByteArray("JFIF\0", 5)));
        ++i;
    }
    ASSERT_EQ(segments[i].first, 0xEE) << "no Adobe marker after the start";
    EXPECT_TRUE(segments[i].second.startsWith("Adobe"));
    // In the payload the transform byte follows the five letters, a two-byte version and two
    // two-byte flag fields: 5 + 2 + 2 + 2 = 11.
    const int transform = static_cast<unsigned char>(segments[i].second[11]);
    EXPECT_EQ(transform, c.components == 3 ? 1 : 0); // YCbCr for RGB, none for grey and CMYK
    int app0 = 0, app1 = 0, app13 = 0, app2 = 0;
    for (const auto& s : segments) {
        app0 += s.first == 0xE0;
        app1 += s.first == 0xE1;
        app13 += s.first == 0xED;
        app2 += s.first == 0xE2;
        // 0xC0 and 0xC1 are the sequential frame headers, 0xC2 is the progressive one. It is let
        // in here only so that the next check can reject it by name.
        if (s.first == 0xC2 || s.first == 0xC0 || s.first == 0xC1) {
            // sequential, every component sampled 1 x 1
            EXPECT_NE(s.first, 0xC2);
            // A frame payload holds one byte of precision, two each of height and width, and the
            // component count at 5. Three bytes per component follow: id, sampling, table. The
            // sampling byte of component 2 is thus at 6 + 6 + 1 = 13, and 0x11 means one by one,
            // so no colour is stored at a lower resolution.
            ASSERT_EQ(static_cast<unsigned char>(s.second[5]), c.components);
            for (int k = 0; k < c.components; ++k)
                EXPECT_EQ(static_cast<unsigned char>(s.second[6 + 3 * k + 1]), 0x11) << "component " << k;
        }
    }
    EXPECT_EQ(app0, c.jfif ? 1 : 0);
    EXPECT_GE(app2, 1) << "an ICC profile in every file";
    // The writer must not add EXIF, XMP or Photoshop segments of its own accord. With metadata
    // given their number is left open here.
    if (!metadata) {
        EXPECT_EQ(app1, 0);
        EXPECT_EQ(app13, 0);
    }
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = writeTemp(*dir, QStringLiteral("w.jpg"), file);
    if (c.jfif) {
        const QString tags = QString::fromUtf8(runTool(
            kExiftool, {QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("-JFIF:ResolutionUnit"),
                        QStringLiteral("-JFIF:XResolution"), QStringLiteral("-JFIF:YResolution"), path}));
        // The expected text includes the padding with which exiftool lines up its columns, and the
        // -n option makes it print the unit as a number instead of a word.
        EXPECT_TRUE(tags.contains(QStringLiteral("ResolutionUnit                  : %1").arg(c.densityUnit)))
            << tags.toStdString();
        EXPECT_TRUE(tags.contains(QStringLiteral("XResolution                     : %1").arg(c.xDensity)))
            << tags.toStdString();
        EXPECT_TRUE(tags.contains(QStringLiteral("YResolution                     : %1").arg(c.yDensity)))
            << tags.toStdString();
        const Pnm decoded = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path}));
        EXPECT_EQ(decoded.width, 20);
        EXPECT_EQ(decoded.channels, c.components);
    }
    const QString adobe = QString::fromUtf8(
        runTool(kExiftool, {QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("-Adobe:ColorTransform"), path}));
    EXPECT_TRUE(adobe.contains(QStringLiteral("ColorTransform                  : %1").arg(transform)))
        << adobe.toStdString();
}

// The density is cut, not rounded: 299.99 becomes 299 and 118.7 becomes 118. A value beyond 16
// bits is held at 65535, so 1000000 and 70000.9 give the same. If one of x, y and unit is absent
// the other two are ignored, which is why 300 with unit 3 but no y still yields 72 per inch.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegWritten,
    ::testing::Values(WrittenCase{"grey_no_metadata", DataStorage::csGray, -1, -1, -1, true, 1, 72, 72, 1},
                      WrittenCase{"rgb_no_metadata", DataStorage::csRGB, -1, -1, -1, true, 1, 72, 72, 3},
                      WrittenCase{"cmyk_no_metadata", DataStorage::csCMYK, -1, -1, -1, false, 0, 0, 0, 4},
                      // truncated, not rounded
                      WrittenCase{"centimetres_truncated", DataStorage::csRGB, 118.7, 118.7, 3, true, 2, 118, 118, 3},
                      WrittenCase{"inches_truncated", DataStorage::csGray, 299.99, 150.5, 2, true, 1, 299, 150, 1},
                      // without the unit none of the three is taken: the
                      // screen resolution (72 outside the program) per inch
                      WrittenCase{"no_unit", DataStorage::csRGB, 300, 300, -1, true, 1, 72, 72, 3},
                      WrittenCase{"no_y", DataStorage::csRGB, 300, -1, 3, true, 1, 72, 72, 3},
                      // past the 16-bit field
                      WrittenCase{"huge", DataStorage::csRGB, 1e6, 70000.9, 2, true, 1, 65535, 65535, 3}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return std::string(info.param.name); });

TEST(JpegWritten, CmykWhiteIsStoredInverted)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csCMYK, false),
                     DataStorage::ChannelType_u8, ISize(8, 8), ProfilePtr());
    // Zero in all four channels means no ink, that is white. In the file the samples must be the
    // complement, 255 - 0 = 255.
    const std::uint8_t zero = 0;
    for (Channel ch : {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow, DataStorage::chBlack})
        plane.channelReadWrite(ch)->fillRect(plane.rect(), &zero);
    QByteArray bytes = written(plane, DataStorage::csCMYK);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // libjpeg's own samples, as stored (no inversion by the reader)
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_decompress(), which already reports
    // through it.
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    // Both flags are set while the header is read. A CMYK file is expected with the Adobe marker
    // and without JFIF, as in the cmyk_no_metadata case.
    EXPECT_TRUE(d.saw_Adobe_marker);
    EXPECT_FALSE(d.saw_JFIF_marker);
    jpeg_start_decompress(&d);
    // One row of 8 pixels with 4 samples each. The plane is uniform, so a single row is enough to
    // show the inversion.
    std::vector<unsigned char> row(8 * 4);
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    for (unsigned char v : row)
        EXPECT_EQ(v, 255);
    // Seven of the eight rows are still unread, and jpeg_finish_decompress() treats that as an
    // error. Aborting first ends the decode cleanly before the object is destroyed.
    jpeg_abort_decompress(&d);
    jpeg_destroy_decompress(&d);
}

// The critical log lines of one scope.
class LogCapture {
public:
    // Clearing first drops the lines of an earlier capture. The list is shared by all objects of
    // the class, so only one capture may be active at a time.
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(record); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time when it is destroyed, perhaps while
    // another capture is running.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    static QStringList lines() { return s_lines; }

private:
    // Static because Qt takes a plain function pointer as handler, and for the same reason the
    // list it fills is static. Messages below or above the critical level are swallowed while a
    // capture is active.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtCriticalMsg)
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

TEST(JpegWritten, UnsupportedColourSpaceCodeIsRefusedBeforeAnyByte)
{
    for (int code : {0, 3, 5, 12}) {
        SCOPED_TRACE(code);
        FileFormatJpeg format;
        SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                Detail::SizeT<int>(1, 1), BaseCapsFlags(),
                                                                LostFeaturesFlags());
        // The generic options have no such field. The cast is unchecked and relies on the options
        // coming from this format's own CreateNativeSaveOptions().
        static_cast<FileSaveOptionsJpeg*>(options.get())->jpegColorSpace = code;
        options->plane = patternPlane(DataStorage::csRGB, 8, 8);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        options->device = &buffer;
        // Placed after the set-up, so that the list holds only what Save() logs.
        LogCapture log;
        EXPECT_FALSE(format.Save(options, nullptr));
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Unsupported color space!"));
        // The colour space must be checked before the first marker goes out; otherwise the device
        // would be left with the beginning of a file.
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_EQ(LogCapture::lines(), QStringList{QStringLiteral("FileFormatJpeg::Save() : Unsupported color space\n")});
    }
}

TEST(JpegEntries, FailuresAreLoggedOnceUnderTheClassAndEntryName)
{
    // a save without a device
    {
        FileFormatJpeg format;
        SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                Detail::SizeT<int>(1, 1), BaseCapsFlags(),
                                                                LostFeaturesFlags());
        options->plane = patternPlane(DataStorage::csRGB, 8, 8);
        LogCapture log;
        EXPECT_FALSE(format.Save(options, nullptr));
        // This has to be an assertion that ends the test, because front() on an empty list is
        // undefined. It also shows that the failure is not logged a second time on a deeper level.
        ASSERT_EQ(LogCapture::lines().size(), 1);
        EXPECT_EQ(LogCapture::lines().front(),
                  QStringLiteral("FileFormatJpeg::Save() : exception caught %1\n").arg(format.ErrorText()));
    }
    // a load whose scans cannot fit in its bytes: a progressive file whose
    // frame claims 4000 x 3000 pixels
    {
        ASSERT_TRUE(toolsPresent({kConvert}));
        std::unique_ptr<QTemporaryDir> dir(workDir());
        const QString path = dir->filePath(QStringLiteral("p.jpg"));
        runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:blue"),
                           QStringLiteral("-interlace"), QStringLiteral("Plane"), path});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // Looks for the progressive frame header, marker FF C2. It is found only because the file
        // was made interlaced.
        const int sof = bytes.indexOf(QByteArray("\xFF\xC2", 2));
        ASSERT_GT(sof, 0);
        // Behind the marker come two bytes of length and one of precision, so the size starts at
        // offset 5, height before width. The bytes of a 16 x 16 picture then have to serve for 12
        // million pixels, which the load must refuse.
        bytes.replace(sof + 5, 4, be16(3000) + be16(4000));
        QBuffer buffer(&bytes);
        FileFormatJpeg format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        LogCapture log;
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        ASSERT_EQ(LogCapture::lines().size(), 1);
        EXPECT_EQ(LogCapture::lines().front(),
                  QStringLiteral("FileFormatJpeg::LoadPlane() : exception caught %1\n").arg(format.ErrorText()));
    }
}

TEST(JpegSource, ReadsFromTheStartWhateverTheDevicePosition)
{
    QByteArray bytes = baseJpeg();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // An arbitrary place away from the start. The reader must go back to byte 0 by itself, or it
    // would not meet the start-of-image marker.
    buffer.seek(100);
    Jpeg::JpegReader reader(&buffer);
    EXPECT_EQ(reader.Position(), 0u);
    ASSERT_EQ(reader.readHeader(true, false), JPEG_HEADER_OK);
    EXPECT_EQ(reader.m_cinfo.image_width, 24u);
}

TEST(JpegSource, FinishedDecodeLeavesTheStreamBehindTheEndMarker)
{
    const QByteArray jpeg = baseJpeg();
    // The positions checked below take jpeg.size() as the place right behind the end marker, which
    // holds only if nothing follows that marker in our own file.
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    const QByteArray after(5000, 'x'); // more than fits in the rest of one buffer
    struct Case {
        const char* name;
        unsigned offset;
    };
    for (const Case& c : {Case{"device", 0}, Case{"stream_at_0", 0}, Case{"stream_at_1000", 1000}}) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = QByteArray(int(c.offset), 'p') + jpeg + after;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4D4D);
        std::unique_ptr<Jpeg::JpegReader> reader;
        // The same bytes are read through both constructors: directly from the device, which knows
        // no offset, or through a stream with the JPEG starting at the offset.
        if (std::string(c.name) == "device")
            reader.reset(new Jpeg::JpegReader(&buffer));
        else
            reader.reset(new Jpeg::JpegReader(&stream, c.offset));
        EXPECT_EQ(reader->Position(), 0u);
        EXPECT_EQ(buffer.pos(), qint64(c.offset));
        // The second round begins behind the image, where the first one stopped and read one more
        // byte. It passes only if the header read returns to the start of the JPEG and not to the
        // start of the device.
        for (int round = 0; round < 2; ++round) {
            // a second header read after the decode starts at the first byte again
            SCOPED_TRACE(round);
            ASSERT_EQ(reader->readHeader(true, false), JPEG_HEADER_OK);
            PixelPlane plane;
            reader->readScaledImage(plane, 1, false, 1, nullptr);
            EXPECT_EQ(plane.width(), 24);
            // libjpeg is fed by the buffer and may have received bytes beyond the end marker. The
            // reader has to move the device back over them, so that a caller can go on with what
            // follows the image.
            EXPECT_EQ(buffer.pos(), qint64(c.offset) + jpeg.size());
            // The device position includes the offset, Position() does not: with an offset of 1000
            // the two differ by exactly 1000.
            EXPECT_EQ(reader->Position(), unsigned(jpeg.size()));
            EXPECT_EQ(reader->GetChar(), 'x');
        }
    }
}

TEST(JpegSource, ByteStreamFaceCountsFromTheStartOfTheJpeg)
{
    const QByteArray jpeg = baseJpeg();
    QByteArray bytes = QByteArray(1000, 'p') + jpeg;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    Jpeg::JpegReader reader(&stream, 1000);
    EXPECT_EQ(reader.Position(), 0u);
    EXPECT_EQ(buffer.pos(), 1000);
    EXPECT_EQ(reader.GetChar(), 0xFF);
    EXPECT_EQ(reader.GetChar(), 0xD8);
    // The argument counts from the start of the JPEG, so 10 becomes 1010 on the device.
    EXPECT_TRUE(reader.Seek(10));
    EXPECT_EQ(buffer.pos(), 1010);
    EXPECT_EQ(reader.Position(), 10u);
    EXPECT_EQ(reader.GetChar(), static_cast<unsigned char>(jpeg[10]));
    // Going exactly to the end is allowed; only the read that follows it fails, and it does so by
    // an exception, not by a special return value.
    EXPECT_TRUE(reader.Seek(unsigned(jpeg.size())));
    try {
        reader.GetChar();
        ADD_FAILURE() << "no error at the end of the data";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Read error!"));
    }
    // the whole JPEG decodes from there
    ASSERT_EQ(reader.readHeader(true, false), JPEG_HEADER_OK);
    // The header read just above succeeded although the reader stood at the end of its data after
    // a failed read. An error in the byte functions therefore does not spoil the reader for a
    // later decode.
    PixelPlane plane;
    reader.readScaledImage(plane, 1, false, 1, nullptr);
    EXPECT_EQ(plane.height(), 8);
}

TEST(JpegSource, NullDeviceOrStreamIsRefused)
{
    for (int kind = 0; kind < 2; ++kind) {
        try {
            // The cast chooses the constructor, since a bare nullptr would fit both pointer types.
            // The object exists only for this statement: reaching the line behind it means that
            // nothing was thrown.
            if (kind == 0)
                Jpeg::JpegReader reader(static_cast<QIODevice*>(nullptr));
            else
                Jpeg::JpegReader reader(static_cast<BaseReadWrite*>(nullptr), 0);
            ADD_FAILURE() << "accepted";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Can not create JpegFileStruct!"));
        }
    }
}

// A progress whose first step fails as an allocation would: the embedded
// thumbnail's decode is the first to count a step.
class FirstStepFails : public DataStorage::ProgressData {
public:
    void incStep() override
    {
        // Only the first call throws; the counter then lets later ones through to the base class,
        // so the decode of the main image can finish with the same progress object. The exception
        // is not a FileFormatError, which shows that the fallback does not depend on the kind of
        // error.
        if (m_failed++ == 0)
            throw std::bad_alloc();
        DataStorage::ProgressData::incStep();
    }

private:
    int m_failed = 0;
};

TEST(JpegThumbnailFallback, AnyFailureOfTheThumbnailDecodeFallsBackToTheMainImage)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("t.jpg"));
    const QString thumb = dir->filePath(QStringLiteral("thumb.jpg"));
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("600x400"), QStringLiteral("xc:red"), path});
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("300x200"), QStringLiteral("xc:blue"), thumb});
    // The two pictures differ in colour, so a pixel tells which one was decoded: red for the main
    // image, blue for the thumbnail. The thumbnail's longer side of 300 covers the 256 asked for.
    runTool(kExiftool, {QStringLiteral("-overwrite_original"), QStringLiteral("-ThumbnailImage<=") + thumb, path});
    {
        // the thumbnail qualifies and is used
        FileFormatJpeg format;
        QFile file(path);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&file, image, 256, nullptr)) << format.ErrorText().toStdString();
        // A limit instead of an exact 255, because JPEG compression may shift the values slightly.
        EXPECT_GT(qBlue(image.pixel(10, 10)), 200);
    }
    {
        FileFormatJpeg format;
        QFile file(path);
        QImage image;
        FirstStepFails progress;
        ASSERT_TRUE(format.LoadThumbnail(&file, image, 256, &progress)) << format.ErrorText().toStdString();
        // The 600 x 400 image is brought down to the requested size on its longer side, so the
        // fallback has to give the same bound as an ordinary thumbnail.
        EXPECT_EQ(std::max(image.width(), image.height()), 256);
        EXPECT_GT(qRed(image.pixel(10, 10)), 200) << "the main image, decoded at a reduced scale";
        EXPECT_LT(qBlue(image.pixel(10, 10)), 50);
    }
}

} // namespace
