/*
 * Checks how TagsFileStruct turns TIFF directories into a tree of nodes, on small files put
 * together byte by byte with Builder. The first tests read one entry with GetTiffTag(); later ones
 * run ReadMetaData() from the header and look for the chain under "/TMP", with EXIF and GPS beside
 * it. Builder returns the offset of what it appends, so directories are mostly built from the
 * innermost or last one back to the first, which setFirst() then enters in the header. Many cases
 * are damaged on purpose and check what is kept, what is marked on the directory and what
 * RefuseNoValues() then refuses.
 */
#include "TiffBuilder.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel::Document::FileFormat;
using TestTiff::Builder;
using TestTiff::Entry;

namespace {

// Keeps the data, its device and the engine together. The engine takes the address of the buffer,
// so the buffer is declared before it, and the buffer in turn works on the array held here.
struct Reader {
    explicit Reader(const QByteArray& data) : bytes(data), engine(&buffer)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
    }
    // Starts from the header, which also gives the byte order; tests that call GetTiffTag()
    // directly skip this step.
    bool read() { return engine.ReadMetaData(root); }
    PContainerNode ifd0() const { return root.FindContainer("/TMP/IFD0"); }

    QByteArray bytes;
    QBuffer buffer;
    TagsFileStruct engine;
    PContainerNode root;
};

// Reads one entry placed at position 8 of the data.
PDataNode readEntry(Builder& b, const Entry& e, bool expectThrow = false)
{
    // A directory starts with a two-byte entry count, so its first entry lies at the offset + 2.
    const std::uint32_t at = b.ifd({e});
    Reader r(b.bytes());
    // The header is not read on this path, so the order is taken from the mark in the data.
    // Without it the big-endian cases would be read the wrong way round.
    r.engine.byteOrder = b.bytes().startsWith("II") ? 0x4949 : 0x4D4D;
    r.engine.Seek(at + 2);
    PDataNode node;
    if (expectThrow) {
        EXPECT_THROW(r.engine.GetTiffTag(node, 0), FileFormatError);
    } else {
        r.engine.GetTiffTag(node, 0);
        // An entry is 12 bytes, and the stream has to stand right behind it even when the values
        // were fetched from elsewhere; the next entry is read from there.
        EXPECT_EQ(r.engine.Position(), at + 2 + 12u);
    }
    return node;
}

} // namespace

TEST(TagEntry, CountZeroIsHeldAsOne)
{
    // A count of 0 does not lose the value: the 6 in the value field is kept and Length becomes 1.
    Builder b;
    const PDataNode n = readEntry(b, b.entry(274, 3, 0, 6));
    EXPECT_EQ(n.GetAttribute("Length").toUInt(), 1u);
    EXPECT_EQ(n.GetAttribute("Id").toInt(), 274);
    EXPECT_EQ(n.GetAttribute("Type").toInt(), 3);
    ASSERT_EQ(n.ValueCount(), 1);
    EXPECT_EQ(n.GetIntValue(0), 6);
}

TEST(TagEntry, ShortInlineValuesInBothOrders)
{
    for (bool little : {true, false}) {
        Builder b(little);
        // Only the first short belongs to the entry; with a count of 1 the 99 is filling and must
        // not become a value.
        const PDataNode one = readEntry(b, Entry{274, 3, 1, b.shorts(8, 99)});
        ASSERT_EQ(one.ValueCount(), 1);
        EXPECT_EQ(one.GetIntValue(0), 8);
        Builder b2(little);
        // Two shorts of two bytes fill the four-byte value field exactly, the most that is held in
        // the entry without an offset.
        const PDataNode two = readEntry(b2, Entry{0x8214, 8, 2, b2.shorts(0xFFFF, 3)});
        ASSERT_EQ(two.ValueCount(), 2);
        EXPECT_EQ(two.GetIntValue(0), -1); // SSHORT sign-extended
        EXPECT_EQ(two.GetIntValue(1), 3);
    }
}

TEST(TagEntry, SmallByteValuesKeepTheWholeField)
{
    Builder b;
    // The count is 2, yet the node holds all four bytes of the field; Length, not the size of the
    // array, tells how many belong to the value.
    const PDataNode ascii = readEntry(b, Entry{271, 2, 2, QByteArray("A\0", 2)});
    EXPECT_EQ(ascii.GetByteArrayValue(0), QByteArray("A\0\0\0", 4));
    // An Offset is set for values stored outside the entry, so its absence tells that these came
    // from the field itself.
    EXPECT_FALSE(ascii.HasAttribute("Offset"));
    Builder b2;
    // A signed byte value is cut to its count, two bytes here, unlike the ASCII one above.
    const PDataNode sbyte = readEntry(b2, Entry{0x9999, 6, 2, QByteArray("\x80\x01", 2)});
    EXPECT_EQ(sbyte.GetByteArrayValue(0), QByteArray("\x80\x01", 2));
}

TEST(TagEntry, OutOfLineValues)
{
    Builder b;
    const std::uint32_t text = b.append("Camera maker\0");
    // Three pairs of numerator and denominator: 0/0 is read as 0, 5/0 as infinity and 3/4 as 0.75.
    // A zero denominator neither throws nor costs the entry its other values.
    const std::uint32_t rationals = b.append(b.u32(0) + b.u32(0) + b.u32(5) + b.u32(0) + b.u32(3) + b.u32(4));
    // The numerator is signed for type 10: -5/2 gives -2.5, where an unsigned reading would give a
    // huge positive number.
    const std::uint32_t srational = b.append(b.u32(std::uint32_t(-5)) + b.u32(2));
    // The bit patterns of the doubles 1.5 and -2.0.
    const std::uint32_t doubles = b.append(b.u64(0x3FF8000000000000ull) + b.u64(0xC000000000000000ull));
    const std::uint32_t at = b.ifd({b.entry(271, 2, 13, text), b.entry(282, 5, 3, rationals),
                                    b.entry(0x9204, 10, 1, srational), b.entry(0xABCD, 12, 2, doubles),
                                    b.entry(274, 3, 1, 1)});
    b.setFirst(at);
    Reader r(b.bytes());
    ASSERT_TRUE(r.read());
    const PContainerNode ifd = r.ifd0();
    const PDataNode make = ifd.GetDataNode("Make");
    EXPECT_EQ(make.GetByteArrayValue(0), QByteArray("Camera maker\0", 13));
    EXPECT_EQ(make.GetAttribute("Offset").toULongLong(), text);
    const PDataNode xres = ifd.GetDataNode("XResolution");
    ASSERT_EQ(xres.ValueCount(), 3);
    EXPECT_EQ(xres.GetDoubleValue(0), 0.0); // 0/0
    EXPECT_TRUE(std::isinf(xres.GetDoubleValue(1)));
    EXPECT_DOUBLE_EQ(xres.GetDoubleValue(2), 0.75);
    EXPECT_DOUBLE_EQ(ifd.GetDataNode("ExposureBiasValue").GetDoubleValue(0), -2.5);
    // 43981 is 0xABCD: a tag without a name is kept, under its number in decimal.
    const PDataNode d = ifd.GetDataNode("Unknown (43981)");
    ASSERT_EQ(d.ValueCount(), 2);
    EXPECT_EQ(d.GetDoubleValue(0), 1.5);
    EXPECT_EQ(d.GetDoubleValue(1), -2.0);
    EXPECT_EQ(ifd.GetDataNode("Orientation").GetIntValue(0), 1); // read after the doubles
}

TEST(TagEntry, SpecialTagsReadAsOffsetsOrBytes)
{
    Builder b;
    const std::uint32_t iptc = b.append(QByteArray(40, 'x'));
    // The first entry has 10 LONGs, but its block is wanted as raw bytes, 10 x 4 = 40. The second
    // claims 5000 bytes that the stream does not hold.
    const std::uint32_t at = b.ifd({b.entry(33723, 4, 10, iptc), b.entry(37500, 7, 5000, 0x1234)});
    Reader r(b.bytes());
    r.engine.Seek(at + 2);
    PDataNode iptcNode, maker;
    r.engine.GetTiffTag(iptcNode, 0);
    EXPECT_EQ(iptcNode.GetByteArrayValue(0).size(), 40);
    EXPECT_EQ(iptcNode.GetAttribute("Type").toInt(), 4);
    // The second argument is added to the stored offset for the Offset attribute, 0x1234 + 100,
    // while the value stays 0x1234. The block itself is not read here, so its length past the end
    // does no harm.
    r.engine.GetTiffTag(maker, 100);
    EXPECT_EQ(maker.GetUIntValue(0), 0x1234u);
    EXPECT_EQ(maker.GetAttribute("Offset").toUInt(), 0x1234u + 100);
    EXPECT_EQ(maker.GetAttribute("Length").toUInt(), 5000u);
}

struct BadEntryCase {
    const char* name;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
    // The kind a thrown error must have. Where pastEnd is set a throw is itself a failure,
    // whatever its kind.
    ErrorKind kind;
    bool pastEnd; // values the stream does not hold: marked, not thrown
    bool unknownType = false; // a field type not TIFF's: marked, not thrown
};

class TagEntryErrors : public ::testing::TestWithParam<BadEntryCase> {};

// Entries that cannot be read fail, and values past the end of the stream
// (however many there would be) mark the entry, with no values and the
// stream after it: nothing is allocated for either.
TEST_P(TagEntryErrors, FailWithoutHugeAllocation)
{
    const BadEntryCase& c = GetParam();
    Builder b;
    // The entry is the only one in the file, so the stream ends 18 bytes after the directory
    // starts: 2 for the count, 12 for the entry and 4 for the link.
    const std::uint32_t at = b.ifd({b.entry(270, c.type, c.count, c.value)});
    Reader r(b.bytes());
    r.engine.Seek(at + 2);
    PDataNode node;
    try {
        r.engine.GetTiffTag(node, 0);
        // Coming back without a throw is right only for a marked entry or a case whose kind is
        // Generic.
        EXPECT_TRUE(c.pastEnd || c.unknownType || c.kind == ErrorKind::Generic) << c.name;
        EXPECT_EQ(node.GetAttribute(TagsFileStruct::kPastEnd).toBool(), c.pastEnd) << c.name;
        EXPECT_EQ(node.GetAttribute(TagsFileStruct::kUnknownType).toBool(), c.unknownType) << c.name;
        // A marked entry has no values whatever its count says; the one readable case has to give
        // all 9.
        EXPECT_EQ(node.ValueCount(), c.pastEnd || c.unknownType ? 0 : int(c.count)) << c.name;
        EXPECT_EQ(node.GetAttribute("Id").toInt(), 270) << c.name;
        EXPECT_EQ(r.engine.Position(), at + 2 + 12u) << c.name;
    } catch (const FileFormatError& e) {
        EXPECT_FALSE(c.pastEnd) << c.name;
        EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
    }
}

// The stream is 26 bytes long. The huge counts also try the arithmetic: 8 + 0xFFFFFFFF is 7 in 32
// bits, and 0x7FFFFFFF shorts from offset 8 end at 6, so a sum kept in 32 bits would seem to lie
// inside. Nine shorts from offset 8 end at 8 + 18 = 26, the last size that fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagEntryErrors,
    ::testing::Values(BadEntryCase{"type14", 14, 1, 0, ErrorKind::Generic, false, true},
                      BadEntryCase{"type65535", 65535, 1, 0, ErrorKind::Generic, false, true},
                      BadEntryCase{"type16_huge_count", 16, 0xFFFFFFFFu, 8, ErrorKind::Generic, false, true},
                      BadEntryCase{"bytes_past_end", 2, 100, 8, ErrorKind::BadTag, true},
                      BadEntryCase{"bytes_offset_past_end", 7, 5, 0xFFFFFFF0u, ErrorKind::BadTag, true},
                      BadEntryCase{"huge_ascii", 2, 0xFFFFFFFFu, 8, ErrorKind::BadTag, true},
                      BadEntryCase{"huge_short_array", 3, 0x7FFFFFFFu, 8, ErrorKind::LimitExceeded, true},
                      BadEntryCase{"short_array_past_end", 3, 1000, 8, ErrorKind::ReadError, true},
                      BadEntryCase{"huge_rational", 5, 0xFFFFFFFFu, 8, ErrorKind::LimitExceeded, true},
                      BadEntryCase{"double_past_end", 12, 4, 20, ErrorKind::ReadError, true},
                      // Values ending exactly at the end of the stream are
                      // read (the directory's 18 bytes from offset 8).
                      BadEntryCase{"shorts_to_the_end", 3, 9, 8, ErrorKind::Generic, false}),
    [](const ::testing::TestParamInfo<BadEntryCase>& i) { return std::string(i.param.name); });

TEST(TagNames, NamesAndDates)
{
    // Naming works on the node alone, so the engine needs no device.
    TagsFileStruct engine(nullptr);
    // Names are not unique: 37387 and 41483 are both FlashEnergy, so a name does not lead back to
    // one id.
    struct {
        unsigned id;
        const char* name;
    } cases[] = {{274, "Orientation"}, {0, "Unknown (0)"}, {29217, "Unknown (29217)"}, {37387, "FlashEnergy"},
                 {41483, "FlashEnergy"}, {34665, "Exif IFD Pointer"}, {51071, "NuvelPrivateDirectory"},
                 {65535, "DCSHueShiftValues"}, {1, "InteroperabilityIndex"}};
    for (const auto& c : cases) {
        PDataNode n;
        n.SetAttribute("Id", c.id);
        engine.SetDescription(n);
        EXPECT_EQ(n.GetName(), QByteArray(c.name)) << c.id;
    }
    // The 20 characters of an ASCII date are replaced by one QDateTime, so Type and Length change
    // with the value. Type 14 is this program's own mark for a date; in a file the same number is
    // an unknown field type, as in the cases above.
    PDataNode dt("x", QByteArray("2009:07:14 16:30:05\0", 20));
    dt.SetAttribute("Id", 306);
    dt.SetAttribute("Type", 2);
    dt.SetAttribute("Length", 20);
    engine.SetDescription(dt);
    EXPECT_EQ(dt.GetName(), "DateTime");
    EXPECT_EQ(dt.GetAttribute("Type").toInt(), 14);
    EXPECT_EQ(dt.GetAttribute("Length").toInt(), 1);
    ASSERT_EQ(dt.ValueCount(), 1);
    EXPECT_EQ(dt.GetValue(0).toDateTime(), QDateTime(QDate(2009, 7, 14), QTime(16, 30, 5)));

    // A date left blank is still turned into type 14, with an invalid QDateTime. A caller has to
    // test isValid(), not the type.
    PDataNode blank("x", QByteArray("    :  :     :  :  \0", 20));
    blank.SetAttribute("Id", 36867);
    engine.SetDescription(blank);
    EXPECT_EQ(blank.GetName(), "DateTimeOriginal");
    EXPECT_EQ(blank.GetAttribute("Type").toInt(), 14);
    EXPECT_FALSE(blank.GetValue(0).toDateTime().isValid());

    // Id 1 is InteroperabilityIndex in the general table, but the maker-note and DNG calls do not
    // fall back on that table and give the numbered name.
    PDataNode one;
    one.SetAttribute("Id", 1);
    engine.SetMakerNoteDescription(one);
    EXPECT_EQ(one.GetName(), "Unknown (1)");
    engine.SetDNGDescription(one);
    EXPECT_EQ(one.GetName(), "Unknown (1)");

    // 31 is the last GPS id with a name, so 32 tries the edge. The node is used twice: a new
    // description replaces the old name.
    PDataNode gps;
    gps.SetAttribute("Id", 32);
    TagsFileStruct::SetGPSDescription(gps);
    EXPECT_EQ(gps.GetName(), "Unknown (32)");
    gps.SetAttribute("Id", 31);
    TagsFileStruct::SetGPSDescription(gps);
    EXPECT_EQ(gps.GetName(), "GPSHPositioningError");
}

TEST(DirectoryChain, LoopsEndAndEveryDirectoryIsReadOnce)
{
    Builder b;
    const std::uint32_t a = b.ifd({b.entry(256, 3, 1, 10)});
    const std::uint32_t c = b.ifd({b.entry(256, 3, 1, 20)}, a); // links back to the first
    // Closes the ring a, c, a. The link lies behind the entries, so setNext() is told how many
    // there are, 1 here.
    b.setNext(a, 1, c);
    b.setFirst(a);
    Reader r(b.bytes());
    EXPECT_TRUE(r.read());
    const PContainerNode tmp = r.root.GetSubContainer("TMP");
    EXPECT_EQ(tmp.SubContainerCount(), 2);
    EXPECT_EQ(tmp.GetSubContainer("IFD0").GetAttribute("IFD").toUInt(), a);
    EXPECT_EQ(tmp.GetSubContainer("IFD1").GetAttribute("IFD").toUInt(), c);
    // The offsets already read are remembered, and that ends the loop: the link back to the first
    // directory finds it there.
    EXPECT_EQ(r.engine.ReadOffsets().size(), 2u);
}

TEST(DirectoryChain, EmptyDirectoryTakesNoIndex)
{
    Builder b;
    const std::uint32_t third = b.ifd({b.entry(256, 3, 1, 3)});
    const std::uint32_t second = b.ifd({}, third);
    const std::uint32_t first = b.ifd({b.entry(256, 3, 1, 1)}, second);
    b.setFirst(first);
    Reader r(b.bytes());
    EXPECT_TRUE(r.read());
    const PContainerNode tmp = r.root.GetSubContainer("TMP");
    ASSERT_EQ(tmp.SubContainerCount(), 2);
    // The chain is first, empty, third. The empty one is passed over without using up a number, so
    // IFD1 is the third directory; IFD numbers are not positions in the chain.
    EXPECT_EQ(tmp.GetSubContainer("IFD1").GetDataNode("ImageWidth").GetIntValue(0), 3);
    EXPECT_EQ(tmp.GetSubContainer("IFD1").GetAttribute("IFD").toUInt(), third);
}

TEST(DirectoryChain, SubIfdsAreNumberedInsideTheirDirectory)
{
    Builder b;
    const std::uint32_t s0 = b.ifd({b.entry(256, 3, 1, 100)});
    const std::uint32_t s1 = b.ifd({b.entry(256, 3, 1, 101)});
    const std::uint32_t s2 = b.ifd({b.entry(256, 3, 1, 102)});
    const std::uint32_t s3 = b.ifd({b.entry(256, 3, 1, 103)});
    // Three offsets need 12 bytes, more than the value field holds, so they are stored as a list
    // and the entry points to it.
    const std::uint32_t list = b.append(b.u32(s0) + b.u32(s1) + b.u32(s2));
    // (A second SubIFDs entry stored with the type IFD, 13, goes on with
    // the numbers; an entry of type 13 of a tag that points to no
    // directory is a 32-bit value, as a LONG.)
    const std::uint32_t main = b.ifd({b.entry(330, 4, 3, list), b.entry(0xC000, 13, 1, s3), b.entry(257, 3, 1, 5),
                                      b.entry(330, 13, 1, s3)});
    b.setFirst(main);
    Reader r(b.bytes());
    EXPECT_TRUE(r.read());
    const PContainerNode ifd = r.ifd0();
    ASSERT_EQ(ifd.SubContainerCount(), 4);
    // The widths 100 to 103 show both the order and that numbering runs on from the first SubIFDs
    // entry, 0 to 2, to the second, 3.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ifd.GetSubContainer("SubIFD" + QByteArray::number(i)).GetDataNode("ImageWidth").GetIntValue(0),
                  100 + i);
    EXPECT_FALSE(ifd.HasDataNode("SubIFDs"));
    EXPECT_EQ(ifd.GetDataNode("ImageLength").GetIntValue(0), 5); // read after the nested directories
    // An entry that led to directories leaves no data node, so the first node is the second entry
    // written, 0xC000.
    const PDataNode value = ifd.GetDataNode(0);
    ASSERT_EQ(value.GetAttribute("Id").toInt(), 0xC000);
    EXPECT_EQ(value.GetAttribute("Type").toInt(), 13);
    ASSERT_EQ(value.ValueCount(), 1);
    EXPECT_EQ(value.GetUIntValue(0), s3);
}

// An entry of a type TIFF does not define is skipped: the entries after it
// and the next directory of the chain are read, and the entry is named on
// its directory with its type (for a reader that takes it to refuse it).
TEST(DirectoryChain, EntryOfAnUnknownTypeIsSkippedAndTheChainGoesOn)
{
    Builder b;
    const std::uint32_t next = b.ifd({b.entry(256, 3, 1, 9)});
    const std::uint32_t first =
        b.ifd({b.entry(256, 3, 1, 1), b.entry(257, 3, 1, 2), b.entry(258, 15, 1, 0), b.entry(259, 3, 1, 1)}, next);
    b.setFirst(first);
    Reader r(b.bytes());
    EXPECT_TRUE(r.read());
    const PContainerNode tmp = r.root.GetSubContainer("TMP");
    EXPECT_EQ(tmp.SubContainerCount(), 2);
    EXPECT_EQ(r.ifd0().DataNodeCount(), 3);
    EXPECT_TRUE(r.ifd0().HasDataNode("Compression"));
    // On the directory this attribute is a map from tag name to field type; on a single entry, in
    // the tests above, the same key is a flag.
    const QVariantMap unknown = r.ifd0().GetAttribute(TagsFileStruct::kUnknownType).toMap();
    EXPECT_EQ(unknown.value(QStringLiteral("BitsPerSample")).toInt(), 15);
    try {
        // Only the tags asked for are looked at: the call throws for BitsPerSample, and the one at
        // the end passes although the same entry is still marked.
        TagsFileStruct::RefuseNoValues(r.ifd0(), {"ImageWidth", "BitsPerSample"});
        ADD_FAILURE() << "not refused";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Damaged file! The tag BitsPerSample is stored with the unknown field "
                                              "type 15."));
    }
    TagsFileStruct::RefuseNoValues(r.ifd0(), {"ImageWidth", "Compression"});
}

TEST(DirectoryChain, ThumbnailReadOnlyWhenInsideTheStream)
{
    // With 0 the thumbnail ends exactly with the stream and is read; with 1 its stated length runs
    // one byte past the end and it is left out.
    for (int extra : {0, 1}) {
        Builder b;
        const std::uint32_t at = b.ifd({});
        // An empty directory is 2 bytes of count and 4 of link, so cutting 6 puts the data back to
        // the bare header.
        b.bytes().chop(6); // placeholder for the real directory below
        (void)at;
        const QByteArray thumb("\xFF\xD8 thumbnail bytes \xFF\xD9");
        // The entries have to name an offset behind their own directory, so its size is worked out
        // first: 2 + 24 + 4 = 30 bytes.
        const int dirSize = 2 + 12 * 2 + 4;
        const std::uint32_t dirAt = std::uint32_t(b.bytes().size());
        const std::uint32_t thumbAt = dirAt + dirSize;
        b.ifd({b.entry(513, 4, 1, thumbAt), b.entry(514, 4, 1, std::uint32_t(thumb.size() + extra))});
        b.append(thumb);
        b.setFirst(dirAt);
        Reader r(b.bytes());
        EXPECT_TRUE(r.read());
        const PContainerNode ifd = r.ifd0();
        EXPECT_EQ(ifd.HasDataNode("JPEGInterchangeFormatArray"), extra == 0);
        if (extra == 0) {
            EXPECT_EQ(ifd.GetDataNode("JPEGInterchangeFormatArray").GetByteArrayValue(0), thumb);
            // Type 0 tells that this node was made by the reader from the two entries and was not
            // an entry of the file. Those two stay in either case.
            EXPECT_EQ(ifd.GetDataNode("JPEGInterchangeFormatArray").GetAttribute("Type").toInt(), 0);
        }
        EXPECT_TRUE(ifd.HasDataNode("JPEGInterchangeFormat"));
        EXPECT_TRUE(ifd.HasDataNode("JPEGInterchangeFormatLength"));
    }
}

TEST(DirectoryChain, NestingDeeperThanTheLimitStopsQuietly)
{
    // A chain of 40 directories, each the only sub-IFD of the one before.
    Builder b;
    // Built from the inside out: the innermost directory has width 40 and the outermost 1, each
    // pointing to the one made before it.
    std::uint32_t inner = b.ifd({b.entry(256, 3, 1, 40)});
    for (int i = 39; i > 0; --i)
        inner = b.ifd({b.entry(256, 3, 1, std::uint32_t(i)), b.entry(330, 13, 1, inner)});
    b.setFirst(inner);
    Reader r(b.bytes());
    EXPECT_TRUE(r.read());
    int depth = 0;
    // Asking for a child that is not there gives an empty container, which ends the count. The
    // bounds leave the exact limit open: some nesting must be read, but far less than 40 levels.
    for (PContainerNode c = r.ifd0(); !c.IsEmpty(); c = c.GetSubContainer("SubIFD0"))
        ++depth;
    EXPECT_GE(depth, 2);
    EXPECT_LE(depth, 8);
}

TEST(DirectoryChain, HeaderTooShortFails)
{
    for (const char* data : {"", "II", "II*\0", "MM\0*\0\0"}) {
        // qstrlen() stops at the first zero byte, so the zero behind "II*" is added back: 4 bytes,
        // the mark and the number 42 but no offset of a first directory.
        Reader r(QByteArray(data, int(qstrlen(data) + (qstrlen(data) > 2 ? 1 : 0))));
        EXPECT_FALSE(r.read()) << data;
    }
}

TEST(ExifGps, ExifDirectoryAndItsNeighbours)
{
    Builder b;
    const std::uint32_t interop = b.ifd({Entry{1, 2, 4, "R98"}, Entry{2, 7, 4, "0100"}});
    const std::uint32_t sub0 = b.ifd({b.entry(256, 3, 1, 1)});
    const std::uint32_t sub1 = b.ifd({b.entry(256, 3, 1, 2)});
    const std::uint32_t sub2 = b.ifd({b.entry(256, 3, 1, 3)});
    const std::uint32_t further = b.ifd({b.entry(0x829A, 3, 1, 77)});
    const std::uint32_t subList = b.append(b.u32(sub0) + b.u32(sub1));
    // Holds one of each kind the EXIF reader treats differently: a plain value, the pointer to the
    // interoperability directory, a maker note, two SubIFDs entries and unknown tags. The maker
    // note simply points at ten bytes already in the file, as only their number is checked.
    const std::uint32_t exif = b.ifd({b.entry(0x8827, 3, 1, 200), b.entry(40965, 4, 1, interop),
                                      b.entry(37500, 7, 10, 8), b.entry(330, 4, 2, subList),
                                      b.entry(0xC000, 13, 1, sub2), b.entry(0x9999, 3, 1, 1), b.entry(330, 13, 1, sub2)},
                                     further);
    const std::uint32_t gps2 = b.ifd({b.entry(6, 3, 1, 5), b.entry(32, 3, 1, 1)});
    const std::uint32_t gps1 = b.ifd({Entry{1, 2, 2, "N"}}, gps2);
    const std::uint32_t ifd0 = b.ifd({b.entry(34665, 4, 1, exif), b.entry(34853, 4, 1, gps1)});
    // gps1 leads to gps2 and back, so the GPS chain must also end at a directory already read.
    b.setNext(gps2, 2, gps1); // the second GPS directory links back
    b.setFirst(ifd0);
    Reader r(b.bytes());
    EXPECT_TRUE(r.read());

    const PContainerNode e = r.root.GetSubContainer("EXIF");
    EXPECT_EQ(e.GetDataNode("ISOSpeedRatings").GetIntValue(0), 200);
    EXPECT_EQ(e.GetDataNode("Unknown (39321)").GetIntValue(0), 1);
    // (The maker note's bytes are kept in the EXIF, for a save to write.)
    EXPECT_TRUE(e.HasDataNode("MakerNote"));
    EXPECT_EQ(e.GetDataNode("MakerNote").GetByteArrayValue(0).size(), 10);
    EXPECT_FALSE(e.HasDataNode("SubIFDs"));
    EXPECT_FALSE(e.HasDataNode("ExposureTime")); // the linked directory is not read
    EXPECT_EQ(e.GetSubContainer("Interoperability").GetDataNode("InteroperabilityIndex").GetByteArrayValue(0),
              QByteArray("R98\0", 4));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e.GetSubContainer("SubIFD" + QByteArray::number(i)).GetDataNode("ImageWidth").GetIntValue(0), i + 1);
    // The entry of type 13 of a tag that points to no directory is its value
    // (the third SubIFD comes from the second SubIFDs entry, of type 13).
    EXPECT_EQ(e.SubContainerCount(), 4); // the SubIFDs and Interoperability
    ASSERT_TRUE(e.HasDataNode("Unknown (49152)"));
    EXPECT_EQ(e.GetDataNode("Unknown (49152)").GetUIntValue(0), sub2);
    // A pointer that was followed is not kept as an entry.
    EXPECT_FALSE(r.ifd0().HasDataNode("Exif IFD Pointer"));

    const PContainerNode g = r.root.GetSubContainer("GPS");
    EXPECT_EQ(g.GetDataNode("GPSLatitudeRef").GetByteArrayValue(0), QByteArray("N\0\0\0", 4));
    // Altitude comes from the second GPS directory and the latitude reference from the first: the
    // chain is gathered in one "GPS" container, not numbered like the IFDs.
    EXPECT_EQ(g.GetDataNode("GPSAltitude").GetIntValue(0), 5);
    EXPECT_TRUE(g.HasDataNode("Unknown (32)"));

    // The same EXIF offset again through the same engine adds nothing.
    const int before = e.DataNodeCount();
    // An offset already read still counts as success, so a file that names its EXIF twice neither
    // fails nor doubles its entries.
    EXPECT_TRUE(r.engine.ReadEXIF(r.root, exif));
    EXPECT_EQ(e.DataNodeCount(), before);

    // The interoperability directory becomes a section inside "EXIF".
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
    NodeContainerToMetaData(metadata, r.root);
    ASSERT_TRUE(metadata->GetSection("/EXIF/Interoperability"));
    EXPECT_TRUE(metadata->GetSection("/EXIF/Interoperability")->IsExistValue("InteroperabilityIndex"));
}

TEST(ExifGps, EmptyExifMakesNoContainerAndTruncatedGpsKeepsEntries)
{
    Builder b;
    const std::uint32_t exif = b.ifd({});
    Reader r(b.bytes());
    // An odd position, only there to show that ReadEXIF() puts the stream back where it was.
    r.engine.Seek(3);
    EXPECT_TRUE(r.engine.ReadEXIF(r.root, exif));
    // An empty directory is a success, but it makes no container, so the presence of "EXIF" means
    // that there is something in it.
    EXPECT_TRUE(r.root.GetSubContainer("EXIF").IsEmpty());
    EXPECT_EQ(r.engine.Position(), 3u);

    Builder g;
    const std::uint32_t gps = g.ifd({g.entry(5, 1, 1, 0), g.entry(6, 3, 1, 1), g.entry(7, 3, 1, 2)});
    // Keeps the count, two whole entries and 5 of the 12 bytes of the third.
    g.bytes().truncate(int(gps) + 2 + 12 * 2 + 5); // ends inside the third entry
    Reader t(g.bytes());
    t.engine.Seek(1);
    // A cut directory gives false, yet the two whole entries are kept and the position is restored
    // as after a success.
    EXPECT_FALSE(t.engine.ReadGPS(t.root, gps));
    EXPECT_EQ(t.root.GetSubContainer("GPS").DataNodeCount(), 2);
    EXPECT_EQ(t.engine.Position(), 1u);
}

TEST(PrivateDirectory, ChainOfPrivateDirectories)
{
    Builder b;
    // The private chain is first, empty, third; as in the main chain the empty one takes no
    // number, so this becomes SubIFD1.
    const std::uint32_t third = b.ifd({b.entry(0xF010, 3, 1, 1), b.entry(256, 3, 1, 64)});
    const std::uint32_t second = b.ifd({}, third);
    // A rational of 1/2, read as the layer opacity 0.5.
    const std::uint32_t opacity = b.append(b.u32(1) + b.u32(2));
    const std::uint32_t first = b.ifd({b.entry(0xF003, 4, 1, 7), b.entry(0xF00A, 5, 1, opacity)}, second);
    const std::uint32_t ifd0 = b.ifd({b.entry(51071, 13, 1, first), b.entry(256, 3, 1, 5)});
    b.setFirst(ifd0);
    Reader r(b.bytes());
    EXPECT_TRUE(r.read());
    const PContainerNode nuvel = r.ifd0().GetSubContainer("NUVEL");
    ASSERT_EQ(nuvel.SubContainerCount(), 2);
    EXPECT_EQ(nuvel.GetSubContainer("SubIFD0").GetDataNode("LayerID").GetUIntValue(0), 7u);
    EXPECT_DOUBLE_EQ(nuvel.GetSubContainer("SubIFD0").GetDataNode("LayerOpacity").GetDoubleValue(0), 0.5);
    // 0xF010 is 61456 and has no private name, while ImageWidth shows that ordinary tags keep
    // their names in a private directory.
    EXPECT_TRUE(nuvel.GetSubContainer("SubIFD1").HasDataNode("Unknown (61456)"));
    EXPECT_TRUE(nuvel.GetSubContainer("SubIFD1").HasDataNode("ImageWidth"));
    EXPECT_FALSE(r.ifd0().HasDataNode("NuvelPrivateDirectory"));

    PContainerNode ifd;
    // Offset 0 means no directory: the call succeeds and adds a "NUVEL" container with nothing in
    // it, so a caller must test IsEmpty() and not only whether it exists.
    EXPECT_TRUE(r.engine.ReadNuvelIFD(ifd, 0));
    EXPECT_EQ(ifd.SubContainerCount(), 1);
    EXPECT_TRUE(ifd.GetSubContainer("NUVEL").IsEmpty());
}

TEST(Xmp, SecondPacketReplacesTheFirst)
{
    PContainerNode root;
    TagsFileStruct::ParseXMP(root, "<a/>", 4);
    // The length decides what is kept, so the closing zero stays part of the packet.
    TagsFileStruct::ParseXMP(root, "<b/>\0", 5);
    // This node is a handle on the tree, not a copy: the later ParseXMP() call on root is seen
    // through it.
    const PContainerNode xmp = root.GetSubContainer("XMP");
    ASSERT_EQ(xmp.DataNodeCount(), 1);
    EXPECT_EQ(xmp.GetDataNode("XMP").GetByteArrayValue(0), QByteArray("<b/>\0", 5));
    TagsFileStruct::ParseXMP(root, nullptr, 0);
    EXPECT_EQ(xmp.GetDataNode("XMP").GetByteArrayValue(0), QByteArray());
}

namespace {
// Records what the Leaf entry hands to the maker-note hook.
class MakerNoteProbe : public TagsFileStruct {
public:
    using TagsFileStruct::TagsFileStruct;
    // Only notes the call and reads nothing, so the test sees exactly what the engine passes and
    // in what order.
    void ReadMakerNote(PContainerNode, unsigned int offset, unsigned int length) override
    {
        calls.push_back({offset, length});
    }
    std::vector<std::pair<unsigned, unsigned>> calls;
};
} // namespace

// Kodak's private directories (33424 in DCR, 65024 in KDC files) are read
// as sub-directories of the directory that points to them; Leaf's 34310
// goes to the maker-note hook with its offset and length. None of the
// three stays an entry, and a damaged Kodak directory costs only itself.
TEST(DirectoryChain, KodakDirectoriesAndTheLeafBlock)
{
    for (bool little : {true, false}) {
        Builder b(little);
        // entry() writes its value as 32 bits, but a single short is read from the first two bytes
        // of the field. In big-endian order those are the upper half, so the value is shifted by
        // 16; the LONG entries need no shift.
        const std::uint32_t dcr = b.ifd({b.entry(0xFA00, 3, 1, 0x0102u << (little ? 0 : 16))});
        const std::uint32_t kdc = b.ifd({b.entry(0xFA01, 4, 1, 77)});
        // 4 + 4 + 9 = 17 bytes, the length given in the entry for 34310 and expected back from the
        // hook.
        const std::uint32_t leaf = b.append(QByteArray("PKTS\0\0\0\1leaf-data", 17));
        const std::uint32_t main = b.ifd({b.entry(256, 3, 1, little ? 5 : 5u << 16), b.entry(33424, 4, 1, dcr),
                                          b.entry(65024, 4, 1, kdc), b.entry(34310, 7, 17, leaf),
                                          b.entry(33424, 4, 1, 0x7FFFFF00u), b.entry(257, 4, 1, 9)});
        b.setFirst(main);
        QByteArray bytes = b.bytes();
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // ReadMetaData() reaches the override through the engine, so the device is set up by hand
        // here; Reader holds a plain TagsFileStruct.
        MakerNoteProbe engine(&buffer);
        PContainerNode root;
        ASSERT_TRUE(engine.ReadMetaData(root));
        const PContainerNode ifd = root.FindContainer("/TMP/IFD0");
        const PContainerNode d = ifd.GetSubContainer("KodakDCRPrivateIFD");
        const PContainerNode k = ifd.GetSubContainer("KodakKDCPrivateIFD");
        ASSERT_FALSE(d.IsEmpty()) << little;
        ASSERT_FALSE(k.IsEmpty()) << little;
        EXPECT_EQ(d.GetAttribute("IFD").toUInt(), dcr);
        EXPECT_EQ(k.GetAttribute("IFD").toUInt(), kdc);
        EXPECT_EQ(d.DataNodeCount(), 1);
        EXPECT_EQ(k.DataNodeCount(), 1);
        // Three Kodak pointers were written, two of them with the same tag; the one to 0x7FFFFF00
        // is dropped without disturbing the good one of its name.
        EXPECT_EQ(ifd.SubContainerCount(), 2) << "the damaged Kodak pointer makes no container";
        for (const char* name : {"KodakDCRPrivateIFD", "KodakKDCPrivateIFD", "LeafPKTS"})
            EXPECT_FALSE(ifd.HasDataNode(name)) << name;
        ASSERT_EQ(engine.calls.size(), 1u);
        EXPECT_EQ(engine.calls[0], std::make_pair(unsigned(leaf), 17u));
        // Reading went on after the hook and the damaged directory.
        EXPECT_EQ(ifd.GetDataNode("ImageWidth").GetIntValue(0), 5);
        EXPECT_EQ(ifd.GetDataNode("ImageLength").GetIntValue(0), 9);
    }
}

// Values past the end of the stream (beyond it, or begun in it) end
// neither the entry's directory nor the chain: the entry is set aside by
// name on its directory, the entries after it and the next directory are
// read, and a camera reader that takes the tag refuses it by name.
TEST(DirectoryChain, ValuesPastTheEndAreNamedAndTheWalkGoesOn)
{
    for (const bool straddle : {false, true}) {
        SCOPED_TRACE(straddle);
        Builder b;
        const std::uint32_t next = b.ifd({b.entry(256, 3, 1, 9)});
        // Three shorts take 6 bytes and the text 20, so both need an offset; the entries before
        // and after them hold their values in place and must survive.
        const std::uint32_t first = b.ifd(
            {b.entry(256, 3, 1, 40), b.entry(258, 3, 3, 0), b.entry(271, 2, 20, 0), b.entry(274, 3, 1, 6)}, next);
        b.setFirst(first);
        QByteArray bytes = b.bytes();
        // Point the two out-of-line entries past the end of the stream.
        const std::uint32_t end = std::uint32_t(bytes.size());
        for (int i : {1, 2}) {
            // Two ways to lose values: starting 100 bytes beyond the end, or starting 2 bytes
            // before it so that only the first 2 are there. A check of the start alone would let
            // the second pass.
            const std::uint32_t at = straddle ? end - 2 : end + 100;
            // Start of the directory, 2 bytes of count, 12 for each entry before, then 8 for tag,
            // type and count: that is where the offset lies. It is patched afterwards because the
            // size of the stream is known only once everything is written, lowest byte first as
            // the file is little-endian.
            const int field = int(first) + 2 + 12 * i + 8;
            for (int k = 0; k < 4; ++k)
                bytes[field + k] = char((at >> (8 * k)) & 0xFF);
        }
        Reader r(bytes);
        ASSERT_TRUE(r.read());
        const PContainerNode ifd = r.ifd0();
        EXPECT_EQ(ifd.GetDataNode("ImageWidth").GetIntValue(0), 40);
        EXPECT_FALSE(ifd.HasDataNode("BitsPerSample"));
        EXPECT_FALSE(ifd.HasDataNode("Make"));
        EXPECT_EQ(ifd.GetDataNode("Orientation").GetIntValue(0), 6); // after them
        // The directory lists the names in the order of its entries, with no values and no nodes
        // for them.
        EXPECT_EQ(ifd.GetAttribute(TagsFileStruct::kPastEnd).toStringList(),
                  QStringList({"BitsPerSample", "Make"}));
        EXPECT_EQ(r.root.GetSubContainer("TMP").SubContainerCount(), 2); // the chain goes on
        EXPECT_NO_THROW(TagsFileStruct::RefuseNoValues(ifd, {"ImageWidth", "Orientation"}));
        try {
            TagsFileStruct::RefuseNoValues(ifd, {"ImageWidth", "BitsPerSample"});
            ADD_FAILURE() << "not refused";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QString("Damaged file! The values of the tag BitsPerSample lie past the end of "
                                           "the file."));
            EXPECT_EQ(e.kind(), ErrorKind::ReadError);
        }
    }
}

// A directory whose entries run past the end keeps the entries that are
// there and is marked cut: a reader that takes tags from it refuses it.
// Sub-directories pointed to past the end are named on their parent.
TEST(DirectoryChain, CutDirectoriesAndPointersPastTheEndAreMarked)
{
    Builder b;
    const std::uint32_t first =
        b.ifd({b.entry(256, 3, 1, 40), b.entry(330, 4, 1, 0x7FFFFF00), b.entry(34665, 4, 1, 0x7FFFFF00)});
    b.setFirst(first);
    Reader whole(b.bytes());
    ASSERT_TRUE(whole.read());
    // A lost sub-directory does not make its parent cut: the parent's own entries are all there,
    // so tags taken from it are accepted below.
    EXPECT_FALSE(whole.ifd0().GetAttribute(TagsFileStruct::kCut).toBool());
    EXPECT_EQ(whole.ifd0().GetAttribute(TagsFileStruct::kPastEnd).toStringList(),
              QStringList({"SubIFDs", "Exif IFD Pointer"}));
    EXPECT_NO_THROW(TagsFileStruct::RefuseNoValues(whole.ifd0(), {"ImageWidth"}));

    QByteArray cut = b.bytes();
    // Leaves the count, the first entry and 5 bytes of the second, so the count promises more
    // entries than the stream holds.
    cut.truncate(int(first) + 2 + 12 + 5); // inside the second entry
    Reader r(cut);
    // The read as a whole still succeeds, where ReadGPS() gives false for a cut directory; here
    // the mark on the directory is what tells a caller.
    EXPECT_TRUE(r.read());
    ASSERT_FALSE(r.ifd0().IsEmpty());
    EXPECT_EQ(r.ifd0().GetDataNode("ImageWidth").GetIntValue(0), 40);
    EXPECT_TRUE(r.ifd0().GetAttribute(TagsFileStruct::kCut).toBool());
    try {
        // ImageWidth was read and has its value, yet it is refused: a cut mark counts for the
        // whole directory, while the marks for values past the end or unknown types count only for
        // the tags they name.
        TagsFileStruct::RefuseNoValues(r.ifd0(), {"ImageWidth"});
        ADD_FAILURE() << "not refused";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QString("Damaged file! The directory IFD0 runs past the end of the file."));
    }
}
