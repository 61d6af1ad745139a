// The block container: signature, directories with CRC, windows, and the
// primitive encodings.

#include "NuvelTestSupport.h"

#include "datastorage/ChannelSet.h"

#include <cstring>

using namespace NuvelTest;
using namespace Nuvel::DataStorage;

namespace {

// Spaced hex makes a failed comparison print as separate bytes.
QByteArray HexOfContainer(const QByteArray& b) { return b.toHex(' '); }

} // namespace

TEST(NuvelContainer, SignatureIsWrittenAndRecognised)
{
    Writer w;
    EXPECT_EQ(w.file->WriteSignature(), 8);
    const QByteArray bytes = w.take();
    // The length is given because the signature ends in a zero byte, which belongs to the eight.
    EXPECT_EQ(bytes, QByteArray("Nuvel\r\n\0", 8));
    Reader r(bytes);
    EXPECT_TRUE(r.file->ReadSignature());
    QByteArray other = bytes;
    // Only the last byte differs, so a comparison that stopped at the zero as at a string's end
    // would wrongly accept it.
    other[7] = 1;
    Reader bad(other);
    EXPECT_FALSE(bad.file->ReadSignature());
    // A file shorter than the signature answers false; it does not throw.
    Reader shortFile(QByteArray("Nuvel"));
    EXPECT_FALSE(shortFile.file->ReadSignature());
}

TEST(NuvelContainer, DirectoriesHaveTheirExactBytes)
{
    struct Case {
        const char* name;
        Entries entries;
        QByteArray expected;
    };
    // A directory is its entries, a CRC and a u32 length that counts entries and CRC but not
    // itself. A short entry is a u32 tag and a u32 length: one gives 8 + 4 = 12 (0c), two give 20
    // (14). A length beyond 32 bits sets the tag's top bit and takes 8 bytes, so 12 + 4 = 16 (10).
    // With no entries the CRC is 0 and the length 4.
    const Case cases[] = {
        { "empty", {}, QByteArray::fromHex("0000000004000000") },
        { "one short entry", { { 25, 10 } }, QByteArray::fromHex("190000000a0000000d156b690c000000") },
        { "largest short length", { { 25, 10 }, { 0x800005, 0xFFFFFFFFll } },
            QByteArray::fromHex("190000000a00000005008000ffffffff2ba93bb514000000") },
        { "long form", { { 25, 0x100000000ll } }, QByteArray::fromHex("19000080000000000100000028768d3410000000") },
    };
    for (const Case& c : cases) {
        Writer w;
        const long long n = w.file->WriteTagsTable(c.entries);
        const QByteArray bytes = w.take();
        EXPECT_EQ(HexOfContainer(bytes), HexOfContainer(c.expected)) << c.name;
        // The returned count includes the trailing length field: 8, 16, 24 and 20 bytes for the
        // four cases. Callers can add it to a block's size.
        EXPECT_EQ(n, bytes.size()) << c.name;
    }
}

TEST(NuvelContainer, DirectoryReadsBackWithOffsetsAndPlainIds)
{
    Writer w;
    w.file->WriteWord(7); // a header
    QByteArray payload(300, 'x');
    w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(payload.constData()), 100);
    w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(payload.constData()), 200);
    // The directory follows the data it describes and stores lengths only, so the entries have to
    // be listed in the order the blocks were written.
    w.file->WriteTagsTable({ { 25, 100 }, { TAG_META_SECTION, 200 } });
    Reader r(w.take());
    auto window = r.whole();
    const auto table = window->ReadTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].tag, 25u);
    // Offsets are the running sum of the lengths and begin at 0 for the first child, although two
    // header bytes lie before it in the file.
    EXPECT_EQ(table[0].offset, 0u);
    EXPECT_EQ(table[0].length, 100u);
    EXPECT_EQ(table[1].tag, unsigned(TAG_META_SECTION));
    EXPECT_EQ(table[1].offset, 100u);
    // Reading the table moved the position. The header is read again from the start, so that the
    // position ends where the children begin, which is the base OpenChild is given.
    window->Seek(0);
    EXPECT_EQ(window->ReadWord(), 7);
    auto child = window->OpenChild(table[1], window->Position());
    EXPECT_EQ(child->Size(), 200u);
    // 2 header bytes plus the offset 100.
    EXPECT_EQ(child->Start(), 102u);
}

TEST(NuvelContainer, LongEntryBeyondItsBlockIsRefusedOnceItsCrcPasses)
{
    Writer w;
    // The directory is written properly for 4 GiB of data that is not there. Its CRC therefore
    // matches, and only the check of the extent can refuse it.
    w.file->WriteTagsTable({ { 25, 0x100000000ll } });
    Reader r(w.take());
    auto window = r.whole();
    EXPECT_EQ(ErrorOf([&] { window->ReadTable(); }), "Damaged file!");
}

TEST(NuvelContainer, DirectoryDamageIsFoundByTheCrcButDataDamageIsNot)
{
    Writer w;
    QByteArray payload(40, 'a');
    w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(payload.constData()), 40);
    w.file->WriteTagsTable({ { 25, 30 }, { 26, 10 } });
    const QByteArray good = w.take();
    // The entries take bytes 40 to 55, the CRC starts at 56 (dir + 16) and the directory length at
    // 60.
    const int dir = 40;
    struct Case {
        const char* name;
        int at;
        const char* expected;
    };
    // The flipped bit turns the length 30 into 31, one byte more than the block holds. The CRC
    // error expected there shows that the CRC is tested before the extents. The flip inside the
    // data goes unnoticed, as the CRC covers the directory alone.
    const Case cases[] = {
        { "tag id", dir + 0, "CRC error!" },
        { "length", dir + 4, "CRC error!" },
        { "second tag id", dir + 8, "CRC error!" },
        { "crc itself", dir + 16, "CRC error!" },
        { "block data", 5, "" },
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        bad[c.at] = char(bad[c.at] ^ 0x01);
        Reader r(bad);
        auto window = r.whole();
        EXPECT_EQ(ErrorOf([&] { window->ReadTable(); }), QString(c.expected)) << c.name;
    }
}

TEST(NuvelContainer, HostileDirectoriesAreRefused)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected;
    };
    QByteArray tooLong = QByteArray::fromHex("0000000004000000");
    tooLong[4] = char(0x40); // directory length beyond the block
    // Three bytes cannot even hold the u32 length at the end.
    QByteArray tiny("\x01\x02\x03", 3);
    // The length 10 leaves 6 bytes beside the CRC, less than one short entry of 8.
    QByteArray partial = QByteArray::fromHex("1900000000000000000000000a000000"); // 6 bytes of entries
    // A long entry that leaves no room for the CRC.
    QByteArray shortLong = QByteArray::fromHex("1900008000000000000000000c000000");
    QByteArray beyond;
    {
        // with its right CRC, so that only the extent is wrong
        Writer w;
        w.file->WriteTagsTable({ { 25, 1000 } });
        beyond = w.take();
    }
    // Directories with an impossible layout report damage rather than a CRC error, so the layout
    // is judged before the checksum.
    const Case cases[] = {
        { "directory length too long", tooLong, "Damaged file!" },
        { "block too short for a directory", tiny, "Damaged file!" },
        { "entries not a whole number", partial, "Damaged file!" },
        { "long entry cut short", shortLong, "Damaged file!" },
        { "child beyond the block", beyond, "Damaged file!" },
    };
    for (const Case& c : cases) {
        Reader r(c.bytes);
        auto window = r.whole();
        EXPECT_EQ(ErrorOf([&] { window->ReadTable(); }), QString(c.expected)) << c.name;
    }
}

TEST(NuvelContainer, WindowsAreBoundedAndClamped)
{
    Reader r(QByteArray(32, '\x11'));
    // The window covers bytes 10 to 17 of the 32; its positions count from its own start.
    BlockFileStruct window(r.file.get(), 10, 8);
    EXPECT_EQ(window.Size(), 8u);
    EXPECT_EQ(window.Position(), 0u);
    // A position equal to the size is already outside: 7 is the last one Seek accepts.
    EXPECT_FALSE(window.Seek(8));
    EXPECT_TRUE(window.Seek(7));
    // A u32 at 5 would need bytes 5 to 8, one past the window, and throws although the file goes
    // on. At 4 it ends exactly with the window.
    window.Seek(5);
    EXPECT_EQ(ErrorOf([&] { window.ReadLong(); }), "Read beyond of file!");
    window.Seek(4);
    EXPECT_EQ(window.ReadLong(), 0x11111111u);
    unsigned char buf[16];
    window.Seek(2);
    // A buffer read is cut to what is left, 8 - 2 = 6 bytes, and reports that count, unlike
    // ReadLong, which throws.
    EXPECT_EQ(window.ReadBuffer(buf, 16), 6);

    EXPECT_EQ(ErrorOf([&] { BlockFileStruct empty(r.file.get(), 3, 0); }), "Invalid block size!");
    // A start beyond the file is pulled back to its last byte, 31, which leaves a size of 1. The
    // window after it keeps its start, 30, and has its size cut from 50 to 2.
    BlockFileStruct past(r.file.get(), 100, 5);
    EXPECT_EQ(past.Start(), 31u);
    EXPECT_EQ(past.Size(), 1u);
    BlockFileStruct cut(r.file.get(), 30, 50);
    EXPECT_EQ(cut.Size(), 2u);
    BlockFileStruct nested(&window, 2, 100);
    EXPECT_EQ(nested.Size(), 6u);
    // Parent and nested window share one position in the file: seeking the child to its 0 puts the
    // parent at 2, where the child begins. Code that uses both has to seek again before reading.
    nested.Seek(0);
    EXPECT_EQ(window.Position(), 2u);

    // An empty file has no last byte to clamp to, so a window on it is refused whatever its size.
    Reader none((QByteArray()));
    EXPECT_EQ(ErrorOf([&] { BlockFileStruct w(none.file.get(), 0, 4); }), "Invalid block size!");
}

TEST(NuvelContainer, PackedIntegersRoundTripWithTheirLengths)
{
    struct Case {
        unsigned long long value;
        long long bytes;
        QByteArray encoded;
    };
    // A byte carries 7 bits, the lowest group first, with its top bit set while more follow: 128
    // becomes 80 01. 32 bits need five bytes, the last holding only 4 of them (0f). Bit 63 sits
    // alone in a tenth byte behind nine groups.
    const Case cases[] = {
        { 0, 1, QByteArray::fromHex("00") },
        { 127, 1, QByteArray::fromHex("7f") },
        { 128, 2, QByteArray::fromHex("8001") },
        { 0xFFFFFFFFull, 5, QByteArray::fromHex("ffffffff0f") },
        { 1ull << 63, 10, QByteArray::fromHex("80808080808080808001") },
    };
    for (const Case& c : cases) {
        Writer w;
        // Values that fit 32 bits go through the narrow writer. The wide reader below takes them
        // as well, so both widths share one encoding.
        const long long n = c.value <= 0xFFFFFFFFull ? w.file->WritePackedLong(unsigned(c.value))
                                                     : w.file->WritePackedLongLong(c.value);
        const QByteArray bytes = w.take();
        EXPECT_EQ(n, c.bytes) << c.value;
        EXPECT_EQ(bytes.toHex(), c.encoded.toHex()) << c.value;
        Reader r(bytes);
        auto window = r.whole();
        EXPECT_EQ(window->ReadPackedLongLong(), c.value);
        if (c.value <= 0xFFFFFFFFull) {
            window->Seek(0);
            EXPECT_EQ(window->ReadPackedLong(), unsigned(c.value));
        }
    }
}

TEST(NuvelContainer, OverlongPackedIntegersAreRefused)
{
    // Twelve bytes that each announce another one, then an end: too long for either width,
    // although the value would be 0.
    Reader r(QByteArray(12, char(0x80)) + QByteArray(1, 0));
    auto window = r.whole();
    EXPECT_EQ(ErrorOf([&] { window->ReadPackedLong(); }), "Damaged file!");
    window->Seek(0);
    EXPECT_EQ(ErrorOf([&] { window->ReadPackedLongLong(); }), "Damaged file!");
    // One byte beyond the longest form: 6 bytes for 32 bits, 11 for 64;
    // a fifth byte beyond 32 bits.
    const struct {
        QByteArray bytes;
        bool wide;
        const char* error;
    } rows[] = {
        { QByteArray::fromHex("ffffffff0f"), false, "" },
        { QByteArray::fromHex("ffffffff10"), false, "Damaged file!" },
        { QByteArray::fromHex("808080808000"), false, "Damaged file!" },
        { QByteArray::fromHex("8080808080808080800100"), true, "" },
        { QByteArray::fromHex("8080808080808080808000"), true, "Damaged file!" },
    };
    // In ffffffff10 the fifth byte would set bit 32, so the value does not fit. The wide row that
    // loads ends at its tenth byte, 01, and the 00 behind it is not part of the number.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes.toHex().toStdString());
        Reader rd(row.bytes);
        auto w = rd.whole();
        EXPECT_EQ(ErrorOf([&] {
            if (row.wide)
                w->ReadPackedLongLong();
            else
                w->ReadPackedLong();
        }).toStdString(), row.error);
    }
}

TEST(NuvelContainer, TextsByteArraysAndChannelSets)
{
    Writer w;
    // Seven characters and a terminator, two bytes each.
    EXPECT_EQ(w.file->WriteText(QStringLiteral("Ebene \u00e9")), 2 * 8);
    // The writer stores the five units with the zero among them, plus a terminator, but a reader
    // stops at the first zero. This one text therefore has to be read as two, and skipping the
    // second would shift the reads that follow. The byte array below behaves the same way.
    EXPECT_EQ(w.file->WriteText(QString::fromUtf16(u"ab\0cd", 5)), 12);
    EXPECT_EQ(w.file->WriteByteArray(QByteArray("x\0y", 3)), 4);
    EXPECT_EQ(w.file->WriteByteArray(QByteArray()), 1);
    ChannelSet set;
    set.add(chRed);
    set.add(chAlpha);
    EXPECT_EQ(w.file->WriteChannelSet(set), 4);
    w.file->WriteLong(0xFE000006u); // bits above 24 set
    const QString block = QString(3000, QChar('q')) + QStringLiteral("\u4e2d");
    const long long n = w.file->WriteTextBlock(block);
    const QByteArray bytes = w.take();
    Reader r(bytes);
    auto window = r.whole();
    EXPECT_EQ(window->ReadText(), QStringLiteral("Ebene \u00e9"));
    EXPECT_EQ(window->ReadText(), QStringLiteral("ab"));
    window->ReadText(); // "cd"
    EXPECT_EQ(window->ReadByteArray(), QByteArray("x"));
    EXPECT_EQ(window->ReadByteArray(), QByteArray("y"));
    EXPECT_EQ(window->ReadByteArray(), QByteArray());
    ChannelSet read;
    window->ReadChannelSet(read);
    EXPECT_TRUE(read == set);
    // The set still holds red and alpha from the read before. A count of 2 with gray and red shows
    // that reading replaces the contents and ignores the seven bits beyond the ids.
    window->ReadChannelSet(read);
    EXPECT_EQ(read.count(), 2);
    EXPECT_TRUE(read.has(chGray) && read.has(chRed));
    // The text block is measured by the distance read, which has to equal the length the writer
    // returned; otherwise whatever follows a block would be misread.
    const unsigned long long at = window->Position();
    EXPECT_EQ(window->ReadTextBlock(), block);
    EXPECT_EQ(window->Position() - at, static_cast<unsigned long long>(n));
    // The block is compressed: far fewer bytes than its units.
    EXPECT_LT(n, 200);
}

TEST(NuvelContainer, DamagedTextBlocksAreRefusedOrNull)
{
    {
        // Announces 64 MiB + 2 bytes.
        QByteArray b;
        PutU32(b, (64u << 20) + 2);
        b.append(QByteArray(16, 0));
        Reader r(b);
        auto window = r.whole();
        EXPECT_EQ(ErrorOf([&] { window->ReadTextBlock(); }), "Damaged file!");
    }
    {
        // Exactly 64 MiB reads whole.
        Writer w;
        // 32 Mi characters of two bytes are exactly the 64 MiB that is still allowed.
        const QString big(32 << 20, QChar('a'));
        w.file->WriteTextBlock(big);
        Reader r(w.take());
        auto window = r.whole();
        const QString read = window->ReadTextBlock();
        EXPECT_EQ(read.size(), big.size());
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of this size.
        EXPECT_TRUE(read == big);
    }
    {
        // No stream inflates more than 1032 times: a count of exactly 1032
        // times the bytes left passes the check (the stream then does not
        // decode: null), two bytes more are damage.
        Writer hello;
        hello.file->WriteTextBlock(QStringLiteral("hello"));
        // Drops the u32 byte count and keeps the bare zlib stream, to be put behind a count made
        // up here.
        const QByteArray stream = hello.take().mid(4);
        ASSERT_LT(stream.size(), 100);
        for (const unsigned extra : { 0u, 2u }) {
            QByteArray b;
            // The zeros appended below fill the stream up to exactly 100 bytes, so 103200 is the
            // largest count that passes and 103202 the first even one that does not.
            PutU32(b, 1032u * 100u + extra);
            b.append(stream);
            b.append(QByteArray(100 - stream.size(), 0));
            Reader r(b);
            auto window = r.whole();
            // A text that is not null beforehand, so that the null found later has to come from
            // the read.
            QString read = QStringLiteral("before");
            const QString error = ErrorOf([&] { read = window->ReadTextBlock(); });
            EXPECT_EQ(error, extra ? QStringLiteral("Damaged file!") : QString()) << extra;
            if (!extra) {
                EXPECT_TRUE(read.isNull());
            }
        }
    }
    {
        // A count of 0 is the empty text, not a null one; an odd count is
        // half a unit.
        QByteArray b;
        PutU32(b, 0);
        Reader r(b);
        auto window = r.whole();
        const QString read = window->ReadTextBlock();
        EXPECT_FALSE(read.isNull());
        EXPECT_TRUE(read.isEmpty());
        QByteArray odd;
        PutU32(odd, 1);
        odd.append(QByteArray(8, 0));
        Reader o(odd);
        auto oddWindow = o.whole();
        EXPECT_EQ(ErrorOf([&] { oddWindow->ReadTextBlock(); }), "Damaged file!");
    }
    {
        // Announces more units than its stream holds.
        Writer w;
        w.file->WriteTextBlock(QStringLiteral("hello"));
        QByteArray b = w.take();
        // The count's low byte goes from 10, the size of the five units, to 20. That is even and
        // within the ratio, so only the inflated length betrays it, and the result is a null text
        // rather than an error.
        b[0] = char(20);
        Reader r(b);
        auto window = r.whole();
        EXPECT_TRUE(window->ReadTextBlock().isNull());
    }
}
