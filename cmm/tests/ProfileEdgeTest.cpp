// Hand-built profile streams: directory faults, repeated and shared tags,
// header repairs, tag-type layouts and the limits of the readers.

#include "cmm/Adaptation.h"
#include "cmm/cGammaTable.h"
#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <QBuffer>
#include <QDataStream>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Nuvel::CMM;

namespace {

// Collects the critical messages of one test.
QStringList g_edgeMessages;
// Everything below critical level is dropped here, so a test comparing the whole list is not
// disturbed by debug output or warnings. Qt calls the handler for the whole process, and the list
// is shared by all tests, so messages are only attributed correctly while one MessageScope at a
// time is alive.
void collectEdge(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtCriticalMsg)
        g_edgeMessages << msg;
}
// Keeps the collecting handler installed for the lifetime of the object. It has to be constructed
// before the call whose messages are checked, and the checks have to come before the next scope,
// because the constructor empties the shared list. The destructor leaves the list alone and only
// puts the previous handler back.
struct MessageScope {
    QtMessageHandler old;
    MessageScope()
    {
        g_edgeMessages.clear();
        // qInstallMessageHandler returns the handler it replaces. It is kept so that the
        // destructor can restore it, also when a failed ASSERT leaves the test early.
        old = qInstallMessageHandler(collectEdge);
    }
    ~MessageScope() { qInstallMessageHandler(old); }
};

// Profile numbers are big-endian whatever the host is, so the bytes are taken by shifting: i = 0
// takes the top 8 bits, i = 3 the lowest. 0x02100000 becomes 02 10 00 00.
QByteArray BE32(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}
QByteArray BE16(uint16_t v)
{
    QByteArray b(2, '\0');
    b[0] = char(v >> 8);
    b[1] = char(v);
    return b;
}

// One directory entry. With the default offset the data is appended and the directory points at
// it. With an explicit offset the data is not written at all, yet its length still serves as the
// size when size is 0. An explicit size of 0 can therefore not be expressed, except through empty
// data.
struct Entry {
    uint32_t sig;
    QByteArray data;    // tag data (appended)
    // 64 bits wide so that -1 can mean "append" while 0xFFFFFFFF, the largest offset a directory
    // can hold, remains a usable value.
    int64_t offset = -1; // explicit offset instead of the appended data
    uint32_t size = 0;   // explicit size
};

// A profile stream: header, directory, tag data in order (4-byte aligned).
QByteArray MakeProfile(const std::vector<Entry>& entries, uint32_t version = 0x02100000,
    uint32_t cs = icSigRgbData, uint32_t pcs = icSigXYZData)
{
    QByteArray h(128, '\0');
    // Overwrites four bytes in place, so the header stays 128 bytes long and every later offset
    // remains valid.
    auto put = [&h](int at, uint32_t v) { h.replace(at, 4, BE32(v)); };
    put(8, version);
    put(12, icSigDisplayClass);
    put(16, cs);
    put(20, pcs);
    put(36, icMagicNumber);
    // The illuminant as s15Fixed16 numbers: 0xF6D6 / 65536 = 0.9642, then 0x10000 = 1.0, and
    // 0xD32D / 65536 = 0.8249, which is D50.
    put(68, 0xF6D6);
    put(72, 0x10000);
    put(76, 0xD32D);
    QByteArray dir = BE32(uint32_t(entries.size()));
    QByteArray data;
    // Tag data begins after the header, the 4-byte count and 12 bytes per entry: 144 for one
    // entry, 156 for two, 168 for three. Tests that give explicit offsets repeat this sum, so they
    // depend on this layout.
    uint32_t base = 128 + 4 + 12 * uint32_t(entries.size());
    for (const Entry& e : entries) {
        uint32_t off = e.offset >= 0 ? uint32_t(e.offset) : base + uint32_t(data.size());
        // An explicit size changes only the directory. The data written stays complete, which lets
        // a test claim more or fewer bytes than there are without moving the tags that follow.
        uint32_t size = e.size ? e.size : uint32_t(e.data.size());
        dir += BE32(e.sig) + BE32(off) + BE32(size);
        if (e.offset < 0) {
            data += e.data;
            // The padding follows the tag and is not counted in its directory size: a 14-byte
            // curve is listed as 14 and occupies 16, so the next tag starts on a multiple of 4.
            while (data.size() % 4)
                data += '\0';
        }
    }
    QByteArray all = h + dir + data;
    // The header's size field can only be filled in once the whole stream is known. A test that
    // wants a wrong size must replace these four bytes afterwards.
    all.replace(0, 4, BE32(uint32_t(all.size())));
    return all;
}

// Builds a 20-byte tag: type, four reserved bytes and three s15Fixed16 values. The cast to
// unsigned keeps the bit pattern of a negative number.
QByteArray XYZTag(int32_t x, int32_t y, int32_t z)
{
    return BE32(icSigXYZType) + BE32(0) + BE32(uint32_t(x)) + BE32(uint32_t(y)) + BE32(uint32_t(z));
}

QByteArray TextTag(const QByteArray& s) { return BE32(icSigTextType) + BE32(0) + s + QByteArray(1, '\0'); }

// Loads from memory, which is why the expected messages speak of a 'MemoryBlock' where a file load
// would have a path.
bool LoadBytes(cProfile& p, const QByteArray& b)
{
    return p.Load(reinterpret_cast<const unsigned char*>(b.constData()), b.size());
}

// The buffer is handed over unopened, so Save must open the device itself. A failed save marks the
// test as failed but does not stop it, and the caller then gets whatever was written so far. Tests
// that expect a failing save call p.Save directly.
QByteArray Save(const cProfile& p)
{
    QBuffer buf;
    EXPECT_TRUE(p.Save(buf));
    return buf.data();
}

// The writer's bytes for a profile that was read: an unedited profile is
// written back as read, so the writer is reached through a copy without them.
QByteArray SaveFromTags(const cProfile& p)
{
    // The copy gives up its source bytes while p keeps them, so a test can compare both ways of
    // writing on the same profile.
    cProfile c(p);
    c.DropSourceBytes();
    return Save(c);
}

// Offset of a tag's data in a saved stream.
int TagOffset(const QByteArray& b, uint32_t sig, uint32_t* size = nullptr)
{
    // The uchar casts are needed because char may be signed: a byte such as 0xF6 would otherwise
    // extend its sign over the higher bytes of the result.
    auto be = [&b](int at) {
        return (uint32_t(uchar(b[at])) << 24) | (uint32_t(uchar(b[at + 1])) << 16) | (uint32_t(uchar(b[at + 2])) << 8)
            | uchar(b[at + 3]);
    };
    uint32_t n = be(128);
    // Walks the directory from 132 in steps of 12 bytes, with the signature at +0, the offset at
    // +4 and the size at +8. The first match wins. When no entry matches, the result is -1 and
    // *size keeps its old value.
    for (uint32_t i = 0; i < n; ++i)
        if (be(132 + 12 * int(i)) == sig) {
            if (size)
                *size = be(140 + 12 * int(i));
            return int(be(136 + 12 * int(i)));
        }
    return -1;
}

// The D50 white point, 20 bytes long. The offsets computed in the tests, such as firstData + 20
// for the second tag, rely on that length.
const QByteArray kWhite = XYZTag(0xF6D6, 0x10000, 0xD32D);

} // namespace

// Each damaged stream must fail with exactly the listed messages in that order. An additional or
// reworded critical message fails the test as well.
TEST(ProfileLoad, DirectoryFaultsAreRefused)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList messages;
    };
    QByteArray badMagic = MakeProfile({ { icSigMediaWhitePointTag, kWhite } });
    badMagic[36] = 'x';
    QByteArray hugeCount = MakeProfile({ { icSigMediaWhitePointTag, kWhite } });
    // 0x10000000 entries would need more than 3 GB of directory, while this stream has 128 + 4 +
    // 12 + 20 = 164 bytes.
    hugeCount.replace(128, 4, BE32(0x10000000));
    QByteArray negative = MakeProfile({ { icSigMediaWhitePointTag, kWhite } });
    // As a signed number this count is -1. In 32-bit arithmetic 12 * 0xFFFFFFFF wraps to -12, so
    // the directory's end would come out as 132 - 12 = 120, inside the stream. The count has to be
    // refused before such a sum is relied on.
    negative.replace(128, 4, BE32(0xFFFFFFFF));
    // The offset 100 lies inside the 128-byte header. The truncated stream has 60 of the 132 bytes
    // of an empty profile, so the signature at 36 is present and yet the header is incomplete. The
    // number in the message is the tag signature in hexadecimal: 77 74 70 74 spells "wtpt".
    const Case cases[] = {
        { "empty directory", MakeProfile({}), { "Corrupted 'MemoryBlock' profile structure\n" } },
        { "offset inside header", MakeProfile({ { icSigMediaWhitePointTag, kWhite, 100, 20 } }),
            { "Invalid icTags1[77747074], offset: 100, size: 20\n", "Corrupted 'MemoryBlock' profile structure\n" } },
        { "wrong file signature", badMagic, { "Corrupted profile header\n", "Invalid 'MemoryBlock' profile header\n" } },
        { "count beyond size", hugeCount, { "Corrupted 'MemoryBlock' profile structure\n" } },
        { "negative count", negative, { "Corrupted 'MemoryBlock' profile structure\n" } },
        { "truncated header", MakeProfile({}).left(60), { "Corrupted profile header\n", "Invalid 'MemoryBlock' profile header\n" } },
    };
    for (const Case& c : cases) {
        MessageScope scope;
        cProfile::ptr_t p(new cProfile);
        EXPECT_FALSE(LoadBytes(*p, c.bytes)) << c.what;
        EXPECT_EQ(g_edgeMessages, c.messages) << c.what;
    }
}

// A tag that starts at or beyond the profile's end is named and refused as
// one that runs past it, wherever it stands in the directory: a profile
// without it may load and then fail to serve a transform.
TEST(ProfileLoad, TagBeyondTheEndIsRefused)
{
    const QByteArray two
        = MakeProfile({ { icSigMediaWhitePointTag, kWhite }, { icSigRedColorantTag, XYZTag(1, 2, 3) } });
    const int end = two.size(); // 196
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        // Position in the directory counted from 1, as the message prints it.
        int entry;
        int64_t offset;
    };
    // Offsets are written relative to the two-tag profile. The third entry adds 12 bytes of
    // directory and no data, so the stream ends at 196 + 12 = 208: end + 12 is the first offset
    // outside it and end + 13 the next. At 0xFFFFFFFF, offset plus size wraps in 32 bits to 19,
    // which would look like a tag inside the profile.
    const Case cases[] = {
        { "far beyond, last", { { icSigMediaWhitePointTag, kWhite }, { icSigRedColorantTag, XYZTag(1, 2, 3) },
                                  { icSigBlueColorantTag, kWhite, 100000, 20 } },
            3, 100000 },
        { "at the end, first", { { icSigBlueColorantTag, kWhite, end + 12, 20 }, { icSigMediaWhitePointTag, kWhite },
                                   { icSigRedColorantTag, XYZTag(1, 2, 3) } },
            1, end + 12 },
        { "one past the end", { { icSigMediaWhitePointTag, kWhite }, { icSigBlueColorantTag, kWhite, end + 13, 20 },
                                  { icSigRedColorantTag, XYZTag(1, 2, 3) } },
            2, end + 13 },
        { "at the largest offset", { { icSigMediaWhitePointTag, kWhite }, { icSigRedColorantTag, XYZTag(1, 2, 3) },
                                       { icSigBlueColorantTag, kWhite, 0xFFFFFFFFu, 20 } },
            3, 0xFFFFFFFFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray b = MakeProfile(c.entries);
        // The cases' offsets are only meaningful for this length, so a different layout stops the
        // test here instead of testing another boundary.
        ASSERT_EQ(b.size(), end + 12); // one entry more
        MessageScope scope;
        cProfile::ptr_t p(new cProfile);
        EXPECT_FALSE(LoadBytes(*p, b));
        // The failure record names the kind and the tag, so a caller can react to the cause
        // without parsing the message text.
        EXPECT_EQ(p->LastLoadFailure().kind, sLoadFailure::TagPastEnd);
        EXPECT_EQ(p->LastLoadFailure().tag, icTagSignature(icSigBlueColorantTag));
        EXPECT_EQ(g_edgeMessages,
            QStringList({ QString::asprintf("Tag 6258595A (entry %d) at offset %u lies beyond the end of the profile "
                                            "data (%d bytes): refused\n",
                              c.entry, unsigned(c.offset), end + 12),
                QStringLiteral("Corrupted 'MemoryBlock' profile structure\n") }));
    }
    // The same tag inside the data loads with the others.
    cProfile::ptr_t whole(new cProfile);
    // 128 + 4 + 36 = 168 is where the first tag's data starts with three entries, so the blue
    // colorant shares the white point's 20 bytes. This shows that the explicit offset as such is
    // accepted.
    ASSERT_TRUE(LoadBytes(*whole,
        MakeProfile({ { icSigMediaWhitePointTag, kWhite }, { icSigRedColorantTag, XYZTag(1, 2, 3) },
            { icSigBlueColorantTag, kWhite, 128 + 4 + 36, 20 } })));
    EXPECT_EQ(whole->Tags().size(), 3u);
}

// A type whose fixed fields need more bytes than its tag counts would take
// them from what follows the tag (here a white point): refused, named.
TEST(ProfileLoad, TypesReadingPastTheirTagAreRefused)
{
    struct Case {
        const char* what;
        uint32_t sig;
        QByteArray data;
        uint32_t size;
        QString message;
    };
    const QString small = QStringLiteral("Tag %1 (entry 1) with size %2 is too small for its type: refused\n");
    // 12 bytes of type, reserved field and function number, then seven 4-byte parameters: 40 bytes
    // in all, which is the step used in the curve offsets and sizes below.
    const QByteArray para4 = BE32(icSigParametricCurveType) + BE32(0) + BE16(4) + BE16(0) + QByteArray(28, '\1');
    // "mAB " of one curve set at offset 32 (a type 4 curve, 40 bytes).
    const QByteArray mab = BE32(icSigLutAtoBType) + BE32(0) + QByteArray("\x03\x03\x00\x00", 4) + BE32(32) + BE32(0)
        + BE32(0) + BE32(0) + BE32(0) + para4 + para4 + para4;
    // The same with A curves at 32 and the B curves after them: the B
    // curves, read first, cross the tag's end, the A curves end inside it.
    const QByteArray mabAB = BE32(icSigLutAtoBType) + BE32(0) + QByteArray("\x03\x03\x00\x00", 4) + BE32(152)
        + BE32(0) + BE32(0) + BE32(0) + BE32(32) + para4 + para4 + para4 + para4 + para4 + para4;
    // The sizes sit just below what the type needs: 19 of 20 bytes for XYZ, 13 of 14 for the gamma
    // curve, 39 of 40 for the formula. The "mAB " header alone takes 32 bytes. 32 + 3 * 40 - 1 =
    // 151 cuts the last byte of the third curve, and 271 does the same with six curves.
    const Case cases[] = {
        { "XYZ in 12 bytes", icSigRedColorantTag, XYZTag(1, 2, 3), 12, small.arg("7258595A").arg(12) },
        { "XYZ in 19 bytes", icSigRedColorantTag, XYZTag(1, 2, 3), 19, small.arg("7258595A").arg(19) },
        { "gamma curve in 13 bytes", icSigRedTRCTag, BE32(icSigCurveType) + BE32(0) + BE32(1) + BE16(0x233), 13,
            small.arg("72545243").arg(13) },
        { "type 4 formula in 39 bytes", icSigRedTRCTag, para4, 39, small.arg("72545243").arg(39) },
        { "mAB header in 24 bytes", icSigAToB0Tag, mab, 24, "Invalid LUT structure\n" },
        { "mAB curve past its tag", icSigAToB0Tag, mab, 32 + 3 * 40 - 1, "Invalid LUT structure\n" },
        { "mAB curve past its tag, read before others", icSigAToB0Tag, mabAB, 32 + 6 * 40 - 1,
            "Invalid LUT structure\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same data is loaded once with the short size and once with its real size. The second
        // pass proves that the data is valid, so that the refusal in the first can only come from
        // the size.
        for (const bool damaged : { true, false }) {
            SCOPED_TRACE(damaged ? "damaged" : "whole");
            MessageScope scope;
            cProfile p;
            // The tag under test stands first and the white point follows, so its bytes lie well
            // inside the profile even when read too far. The directory checks pass and only the
            // check against the tag's own size can refuse it.
            const bool loaded = LoadBytes(p,
                MakeProfile({ { c.sig, c.data, -1, damaged ? c.size : uint32_t(c.data.size()) },
                    { icSigMediaWhitePointTag, kWhite } }));
            EXPECT_EQ(loaded, !damaged);
            if (damaged) {
                // front() must not be called on an empty list, hence an assertion that stops the
                // test.
                ASSERT_FALSE(g_edgeMessages.isEmpty());
                EXPECT_EQ(g_edgeMessages.front(), c.message);
                EXPECT_EQ(p.LastLoadFailure().kind, sLoadFailure::TagData);
                EXPECT_EQ(p.LastLoadFailure().tag, icTagSignature(c.sig));
            }
        }
    }
}

// A multi-localized text never reads past its tag (a white point follows
// it here): a string that runs past the tag is cut at the tag's end, one
// beyond it or at offset 0 gives no text, records beyond the tag do not
// exist, and records of another size give no text; the profile loads, as
// Little CMS uses such a profile (an unusable text is no error).
TEST(ProfileLoad, LocalizedTextStaysWithinItsTag)
{
    // A record: language, country, byte length, offset from the tag's start.
    const auto record = [](const char* lc, uint32_t length, uint32_t offset) {
        return QByteArray(lc, 4) + BE32(length) + BE32(offset);
    };
    const auto mluc = [](uint32_t count, uint32_t recordSize, const QByteArray& rest) {
        // The head takes 16 bytes and a record 12, so the text starts at 28 after one record and
        // at 40 after two. The offsets in the cases count from the start of the tag.
        return BE32(icSigMultiLocalizedUnicodeType) + BE32(0) + BE32(count) + BE32(recordSize) + rest;
    };
    // Four UTF-16 units, 8 bytes. With one record the tag is therefore 28 + 8 = 36 bytes long.
    const QByteArray text = BE16('O') + BE16('i') + BE16('l') + BE16('s');
    struct Case {
        const char* what;
        QByteArray tag;
        QString description;
    };
    // Worked through: 6 bytes at 30 skip the "O" and end exactly at 36, giving "ils". 40 bytes at
    // 28 are cut to the 8 that remain. Offset 36 is the first byte after the tag and gives
    // nothing. With a count of 3 the second record would span 28 to 40 and cross the end, so only
    // the first counts. Of two records, the enUS one is preferred to the deDE one before it.
    const Case cases[] = {
        { "one record", mluc(1, 12, record("enUS", 8, 28) + text), "Oils" },
        { "empty string", mluc(1, 12, record("enUS", 0, 0)), "" },
        { "second record taken", mluc(2, 12, record("deDE", 2, 40) + record("enUS", 6, 42) + text), "ils" },
        { "string to the tag's end", mluc(1, 12, record("enUS", 6, 30) + text), "ils" },
        { "string past the tag's end", mluc(1, 12, record("enUS", 40, 28) + text), "Oils" },
        { "string beyond the tag", mluc(1, 12, record("enUS", 2, 36) + text), "" },
        { "string at offset 0", mluc(1, 12, record("enUS", 8, 0) + text), "" },
        { "records past the tag", mluc(3, 12, record("enUS", 8, 28) + text), "Oils" },
        { "records of 16 bytes", mluc(1, 16, record("enUS", 8, 32) + BE32(0) + text), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cProfile p;
        ASSERT_TRUE(LoadBytes(p,
            MakeProfile({ { icSigProfileDescriptionTag, c.tag }, { icSigMediaWhitePointTag, kWhite } }, 0x04200000)));
        const QString* d = p.Tag<QString>(icSigProfileDescriptionTag);
        // An unusable text still leaves a string object in the profile, an empty one, so the
        // pointer is valid in every case.
        ASSERT_TRUE(d);
        EXPECT_EQ(*d, c.description);
    }
}

TEST(ProfileLoad, TagRunningPastTheEndIsRefused)
{
    const int firstData = 128 + 4 + 24; // two entries
    struct Case {
        const char* what;
        QByteArray bytes;
        bool loads;
        QStringList messages;
    };
    // The red colorant (20 bytes, the last tag) claims 4 bytes more than the data holds.
    QByteArray shortData = MakeProfile(
        { { icSigMediaWhitePointTag, kWhite }, { icSigRedColorantTag, XYZTag(1, 2, 3), -1, 24 } });
    // A size that wraps around in 32 bits when added to the offset.
    QByteArray wrap = MakeProfile(
        { { icSigRedColorantTag, XYZTag(1, 2, 3), -1, 0xFFFFFFF0u }, { icSigMediaWhitePointTag, kWhite } });
    // The data holds the tag, but the header's size ends before it.
    QByteArray headerShort
        = MakeProfile({ { icSigMediaWhitePointTag, kWhite }, { icSigRedColorantTag, XYZTag(1, 2, 3) } });
    // The stream has 196 bytes and now claims 188. The second tag covers 176 to 196, so the limit
    // is the header's size, although the bytes behind it are present.
    headerShort.replace(0, 4, BE32(uint32_t(headerShort.size() - 8)));
    // One entry puts the data at 144, and 144 + 21 = 165 is a single byte beyond the 164 of the
    // stream.
    const QByteArray only = MakeProfile({ { icSigMediaWhitePointTag, kWhite, -1, 21 } });
    const QString corrupted = QStringLiteral("Corrupted 'MemoryBlock' profile structure\n");
    // With two entries the tags start at 156 and 176. The first case ends at 176 + 24 = 200 of 196
    // bytes. In the wrapping case 156 + 0xFFFFFFF0 comes to 140 in 32 bits, a harmless-looking end
    // below the stream's size, so the check has to avoid that sum. The message still prints the
    // claimed size, 4294967280.
    const Case cases[] = {
        { "past the data", shortData, false,
            { QString::asprintf(
                "Tag 7258595A (entry 2) at offset %d with size 24 runs past the end of the profile data "
                "(%d bytes): refused\n",
                firstData + 20, firstData + 40),
                corrupted } },
        { "size wraps", wrap, false,
            { QString::asprintf(
                "Tag 7258595A (entry 1) at offset %d with size 4294967280 runs past the end of the "
                "profile data (%d bytes): refused\n",
                firstData, firstData + 40),
                corrupted } },
        { "past the header's size", headerShort, false,
            { QString::asprintf(
                "Tag 7258595A (entry 2) at offset %d with size 20 runs past the end of the profile data "
                "(%d bytes): refused\n",
                firstData + 20, firstData + 32),
                corrupted } },
        { "only tag", only, false,
            { "Tag 77747074 (entry 1) at offset 144 with size 21 runs past the end of the profile data "
              "(164 bytes): refused\n",
                corrupted } },
    };
    for (const Case& c : cases) {
        MessageScope scope;
        cProfile::ptr_t p(new cProfile);
        EXPECT_EQ(LoadBytes(*p, c.bytes), c.loads) << c.what;
        EXPECT_EQ(g_edgeMessages, c.messages) << c.what;
        // A refused tag must not stay behind in the profile object, not even when its data could
        // have been read.
        EXPECT_FALSE(p->HasTag(icSigRedColorantTag)) << c.what;
    }
}

// The hand-made fixture: Gray.icc whose tone curve claims 65536 bytes.
TEST(ProfileLoad, TruncatedToneCurveFixture)
{
    MessageScope scope;
    cProfile::ptr_t p(new cProfile);
    EXPECT_FALSE(p->Load(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/bad-tag-past-end.icc")));
    ASSERT_FALSE(g_edgeMessages.isEmpty());
    // Only the first message is compared: it names the tag, in hexadecimal "kTRC". 404 + 65536 is
    // far beyond 420, of which just 16 bytes belong to the curve.
    EXPECT_EQ(g_edgeMessages.front(),
        "Tag 6B545243 (entry 5) at offset 404 with size 65536 runs past the end of the profile data "
        "(420 bytes): refused\n");
    EXPECT_FALSE(p->HasTag(icSigGrayTRCTag));
}

TEST(ProfileLoad, SharedAndRepeatedTags)
{
    // Two signatures sharing one tag's data become two objects, written twice.
    const int shared = 128 + 4 + 24;
    // The black point has no data of its own. Its entry points at 156, where the white point's 20
    // bytes were appended.
    QByteArray b = MakeProfile({ { icSigMediaWhitePointTag, kWhite }, { icSigMediaBlackPointTag, QByteArray(), shared, 20 } });
    cProfile::ptr_t p(new cProfile);
    ASSERT_TRUE(LoadBytes(*p, b));
    // Compares the addresses of the objects, not their values. With one object for both
    // signatures, editing one tag would change the other.
    ASSERT_NE(p->Tag<sCIEXYZ>(icSigMediaWhitePointTag), p->Tag<sCIEXYZ>(icSigMediaBlackPointTag));
    // Unedited, the profile is written back as read, the shared data too.
    EXPECT_EQ(Save(*p), b);
    // Without the source bytes the writer works from the two objects and gives each its own data,
    // so the offsets differ from here on.
    QByteArray saved = SaveFromTags(*p);
    EXPECT_NE(TagOffset(saved, icSigMediaWhitePointTag), TagOffset(saved, icSigMediaBlackPointTag));

    // A repeated signature keeps the later object.
    QByteArray rep = MakeProfile({ { icSigRedColorantTag, XYZTag(0x10000, 0, 0) }, { icSigRedColorantTag, XYZTag(0x8000, 0, 0) } });
    cProfile::ptr_t q(new cProfile);
    ASSERT_TRUE(LoadBytes(*q, rep));
    // The first entry would give 1.0; 0x8000 / 65536 = 0.5 comes from the second.
    EXPECT_FLOAT_EQ(q->Tag<sCIEXYZ>(icSigRedColorantTag)->X, 0.5f);
}

TEST(ProfileLoad, HeaderRepairsAndIdentifier)
{
    QByteArray b = MakeProfile({ { icSigMediaWhitePointTag, kWhite } });
    // Illuminant stored a hundred times too large.
    b.replace(68, 12, BE32(uint32_t(96.42 * 65536)) + BE32(uint32_t(100 * 65536)) + BE32(uint32_t(82.49 * 65536)));
    // Fills only the first four of the identifier's 16 bytes. The check on ProfileID shows that
    // reading keeps them, even in a version 2 profile.
    b.replace(84, 4, BE32(0xDEADBEEF));
    cProfile::ptr_t p(new cProfile);
    ASSERT_TRUE(LoadBytes(*p, b));
    // All three values are brought back by the same factor: 100 becomes 1 and 96.42 becomes
    // 0.9642.
    EXPECT_NEAR(p->Illuminant().Y, 1.0f, 1e-4f);
    EXPECT_NEAR(p->Illuminant().X, 0.9642f, 1e-3f);
    EXPECT_EQ(p->ProfileID()[0], 0xDE);
    // Version 2: the writer writes the identifier as zeros.
    QByteArray saved = SaveFromTags(*p);
    // SaveFromTags is essential here: a plain save of this unedited profile would return the bytes
    // as read, with the identifier still in them.
    EXPECT_EQ(saved.mid(84, 16), QByteArray(16, '\0'));
}

TEST(ProfileSave, EmptyProfileSavesButDoesNotLoad)
{
    cProfile::ptr_t p(new cProfile);
    QByteArray b = Save(*p);
    // 128 bytes of header and a tag count of zero. The loader refuses an empty directory, so this
    // stream can be written but not read back.
    EXPECT_EQ(b.size(), 132);
    cProfile::ptr_t q(new cProfile);
    MessageScope scope;
    EXPECT_FALSE(LoadBytes(*q, b));
}

TEST(ProfileSave, ErrorsOfFileSave)
{
    MessageScope scope;
    cProfile::ptr_t p(new cProfile);
    EXPECT_FALSE(p->Save(QString()));
    EXPECT_EQ(g_edgeMessages, QStringList{ "File name not defined\n" });
    EXPECT_FALSE(p->Load(QStringLiteral("/nonexistent/x.icc")));
    // Both calls run under one scope, so the list grows: entry 0 comes from the save without a
    // name, entry 1 from the load. The size is asserted before index 1 is used.
    ASSERT_EQ(g_edgeMessages.size(), 2);
    // Only the fixed part is compared, since the reason after the colon is not the same on every
    // system.
    EXPECT_TRUE(g_edgeMessages[1].startsWith("Failed to open file /nonexistent/x.icc: "));
}

TEST(ProfileQueries, ProductName)
{
    // A null pointer means that the tag is not set at all. The rows fix the rules: the model goes
    // before the maker, but the maker before a description. The maker is left out when the other
    // text already begins with it, in any letter case and without a word boundary, as the last row
    // shows. A maker holding a web address is ignored, and a model is preferred to the
    // description.
    struct Case {
        const char *desc, *mfg, *model, *expected;
    } cases[] = {
        { nullptr, "Nuvel Devices", "Monitor 3000", "Monitor 3000 - Nuvel Devices" },
        { "Office screen", "Acme", nullptr, "Acme - Office screen" },
        { "Acme office screen", "acme", nullptr, "Acme office screen" },
        { "Office screen", "see HTTP://acme", nullptr, "Office screen" },
        { "Copyright 2001", "Acme", "Acme Model", "Acme Model" },
        { nullptr, "Nuvel Devices", "Nuvel DevicesX", "Nuvel DevicesX" },
    };
    for (const Case& c : cases) {
        cProfile p;
        if (c.desc)
            p.SetTag(icSigProfileDescriptionTag, QString(c.desc));
        if (c.mfg)
            p.SetTag(icSigDeviceMfgDescTag, QString(c.mfg));
        if (c.model)
            p.SetTag(icSigDeviceModelDescTag, QString(c.model));
        EXPECT_EQ(p.TakeProductName(), c.expected);
    }
}

TEST(ProfileQueries, WrongClassIsRefused)
{
    MessageScope scope;
    cProfile p;
    // The tag's class is fixed by its signature. A colorant is an XYZ value, so setting a string
    // fails and stores nothing, rather than leaving an object of the wrong class for a later
    // reader.
    EXPECT_FALSE(p.SetTag(icSigRedColorantTag, QString("x")));
    EXPECT_FALSE(p.HasTag(icSigRedColorantTag));
    EXPECT_EQ(p.Tag<QString>(icSigRedColorantTag), nullptr);
}

TEST(ProfileMembers, Version4PointsAreUnadapted)
{
    cProfile p;
    p.SetFormatVersion(0x04200000);
    p.SetDeviceClass(icSigDisplayClass);
    sCIEXYZ d65(0.9505f, 1.f, 1.089f);
    mat33real_t chad;
    ASSERT_TRUE(AdaptationMatrix(chad, d65, D50XYZ()));
    // The matrix leads from D65 to D50, the direction in which a version 4 profile adapts its
    // colours. The white point stored next to it is therefore plain D50, and MediaWhitePoint must
    // apply the inverse to return the D65 values, X 0.9505 and Z 1.089.
    p.SetTag(icSigChromaticAdaptationTag, chad);
    p.SetTag(icSigMediaWhitePointTag, D50XYZ());
    EXPECT_NEAR(p.MediaWhitePoint().X, 0.9505f, 1e-3f);
    EXPECT_NEAR(p.MediaWhitePoint().Z, 1.089f, 1e-3f);
}

// ---- tag types ------------------------------------------------------------------------

TEST(TagTypes, TextForms)
{
    QByteArray mlucHead = BE32(icSigMultiLocalizedUnicodeType) + BE32(0);
    // Lays out all records first and the strings after them. Each record's offset is the start of
    // the string area plus the length of the strings gathered so far. recSize only changes the
    // number in the head: the records stay 12 bytes long, so a value of 16 makes the head disagree
    // with them.
    auto mluc = [&](std::vector<std::pair<QByteArray, QString>> recs, uint32_t recSize = 12) {
        QByteArray b = mlucHead + BE32(uint32_t(recs.size())) + BE32(recSize);
        QByteArray strings;
        uint32_t off = 16 + 12 * uint32_t(recs.size());
        for (auto& r : recs) {
            QByteArray s;
            for (QChar c : r.second)
                s += BE16(c.unicode());
            b += r.first + BE32(uint32_t(s.size())) + BE32(off + uint32_t(strings.size()));
            strings += s;
        }
        return b + strings;
    };
    // The first tag ends right after its 8-byte head and reads as empty text. In the "desc" tag
    // the count 4 includes the terminating zero. Among several languages enUS wins, even as the
    // last record and against enGB; when there is no English text, the first record is taken.
    struct Case {
        QByteArray tag;
        QString expected;
    } cases[] = {
        { BE32(icSigTextType) + BE32(0), "" },
        { TextTag("Hello"), "Hello" },
        { BE32(icSigTextDescriptionType) + BE32(0) + BE32(0), "" },
        { BE32(icSigTextDescriptionType) + BE32(0) + BE32(4) + QByteArray("Abc\0", 4) + QByteArray(78, '\0'), "Abc" },
        { mluc({ { "deDE", "Hallo" }, { "enGB", "Colour" }, { "enUS", "Color" } }), "Color" },
        { mluc({ { "frFR", "Couleur" }, { "deDE", "Farbe" } }), "Couleur" },
        { mluc({ { "frFR", "Couleur" } }, 16), "" },
    };
    for (const Case& c : cases) {
        QByteArray b = MakeProfile({ { icSigProfileDescriptionTag, c.tag } });
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, b)) << c.expected.toStdString();
        ASSERT_NE(p.Tag<QString>(icSigProfileDescriptionTag), nullptr);
        EXPECT_EQ(*p.Tag<QString>(icSigProfileDescriptionTag), c.expected);
    }
}

TEST(TagTypes, TextWriteTypesByVersion)
{
    cProfile p;
    p.SetTag(icSigCopyrightTag, QString("Hello"));
    p.SetTag(icSigProfileDescriptionTag, QString("Desc"));
    p.SetTag(icSigCharTargetTag, QString("T"));
    // A new profile is saved as version 2 unless told otherwise, which the "text" and "desc" types
    // below depend on.
    QByteArray v2 = Save(p);
    uint32_t size = 0;
    int cprt = TagOffset(v2, icSigCopyrightTag, &size);
    EXPECT_EQ(v2.mid(cprt, 4), "text");
    // 8 bytes of head, 5 letters and the terminating zero make 14. The two bytes after it are
    // padding up to 16 and must be zero.
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(v2.mid(cprt + 14, 2), QByteArray(2, '\0'));
    EXPECT_EQ(v2.mid(TagOffset(v2, icSigProfileDescriptionTag), 4), "desc");
    p.SetFormatVersion(0x04000000);
    QByteArray v4 = Save(p);
    EXPECT_EQ(v4.mid(TagOffset(v4, icSigCopyrightTag), 4), "mluc");
    EXPECT_EQ(v4.mid(TagOffset(v4, icSigProfileDescriptionTag), 4), "mluc");
    EXPECT_EQ(v4.mid(TagOffset(v4, icSigCharTargetTag), 4), "text");
    // Non-ASCII Latin-1 text survives the round trip.
    cProfile q;
    q.SetTag(icSigCopyrightTag, QString::fromUtf8("Caf\xc3\xa9"));
    cProfile r;
    // Loading nothing fails, and the same object then loads a valid stream below: a failed load
    // must leave it in a state from which it can be used again.
    ASSERT_FALSE(LoadBytes(r, QByteArray()));
    QByteArray s = Save(q);
    ASSERT_TRUE(LoadBytes(r, s));
    EXPECT_EQ(*r.Tag<QString>(icSigCopyrightTag), QString::fromUtf8("Caf\xc3\xa9"));
}

TEST(TagTypes, MalformedTagsAreRefusedWithTheirMessage)
{
    // Numbers behind some rows: 48 bytes of chad data are 12 values where a 3x3 matrix has 9.
    // 60000 curve entries need 120000 bytes and the tag has 8. A 33-point grid of 3 inputs and 3
    // outputs needs 33^3 * 3 * 2 = 215622 bytes after a head of 52. A grid's own head is 16 point
    // counts and 4 more bytes, of which the shortened one holds 12. The unequal grid really has 2
    // * 3 * 2 * 3 = 36 values, while 2 points everywhere would give 24.
    struct Case {
        const char* what;
        uint32_t sig;
        QByteArray tag;
        QString message;
    } cases[] = {
        { "chad of 56 bytes", icSigChromaticAdaptationTag, BE32(icSigS15Fixed16ArrayType) + BE32(0) + QByteArray(48, '\0'),
            "Bad array size of 4 entries.\n" },
        { "para type 5", icSigRedTRCTag, BE32(icSigParametricCurveType) + BE32(0) + BE16(5) + BE16(0) + QByteArray(28, '\0'),
            "Unknown parametric curve type '5' found.\n" },
        { "curve of 70000 entries", icSigRedTRCTag, BE32(icSigCurveType) + BE32(0) + BE32(70000),
            "Too large curve table: 70000 items.\n" },
        { "curve longer than its tag", icSigRedTRCTag, BE32(icSigCurveType) + BE32(0) + BE32(60000) + QByteArray(8, '\0'),
            "Too large curve table: 60000 items.\n" },
        { "zero type", icSigRedColorantTag, QByteArray(20, '\0'), "Bad icTagBase\n" },
        { "XYZ as text", icSigRedColorantTag, TextTag("oops"), "Bad tag signature 74657874 found\n" },
        { "chrm of 2 channels", icSigChromaticityTag, BE32(icSigChromaticityType) + BE32(0) + BE16(2) + BE16(0) + QByteArray(24, '\0'),
            "Bad channels count 2.\n" },
        { "desc count past tag", icSigProfileDescriptionTag, BE32(icSigTextDescriptionType) + BE32(0) + BE32(1000) + QByteArray(8, 'a'),
            "Invalid TextDescriptionType structure\n" },
        { "mft2 with 17 inputs", icSigAToB0Tag,
            BE32(icSigLut16Type) + BE32(0) + QByteArray("\x11\x03\x02\x00", 4) + QByteArray(36, '\0') + BE16(2) + BE16(2),
            "Invalid LUT structure\n" },
        { "mft2 grid too large", icSigAToB0Tag,
            BE32(icSigLut16Type) + BE32(0) + QByteArray("\x08\x03\xff\x00", 4) + QByteArray(36, '\0') + BE16(2) + BE16(2),
            "Invalid LUT structure\n" },
        { "mft2 one-entry tables", icSigAToB0Tag,
            BE32(icSigLut16Type) + BE32(0) + QByteArray("\x03\x03\x02\x00", 4) + QByteArray(36, '\0') + BE16(1) + BE16(2),
            "Invalid LUT structure\n" },
        { "mft2 two-input grid", icSigAToB0Tag,
            BE32(icSigLut16Type) + BE32(0) + QByteArray("\x02\x03\x02\x00", 4) + QByteArray(36, '\0') + BE16(2) + BE16(2),
            "Invalid LUT structure\n" },
        { "mft2 data past tag", icSigAToB0Tag,
            BE32(icSigLut16Type) + BE32(0) + QByteArray("\x03\x03\x21\x00", 4) + QByteArray(36, '\0') + BE16(2) + BE16(2),
            "Invalid LUT structure\n" },
        // "mAB " whose only element is a grid at offset 32.
        { "mAB grid of precision 3", icSigAToB0Tag,
            BE32(icSigLutAtoBType) + BE32(0) + QByteArray("\x03\x03\x00\x00", 4) + BE32(0) + BE32(0) + BE32(0) + BE32(32)
                + BE32(0) + QByteArray("\x02\x02\x02", 3) + QByteArray(13, '\0') + QByteArray("\x03\x00\x00\x00", 4)
                + QByteArray(48, '\0'),
            "Unknow CLUT precission of '3'\n" },
        { "mAB grid header cut short", icSigAToB0Tag,
            BE32(icSigLutAtoBType) + BE32(0) + QByteArray("\x03\x03\x00\x00", 4) + BE32(0) + BE32(0) + BE32(0) + BE32(32)
                + BE32(0) + QByteArray("\x02\x02\x02", 3) + QByteArray(9, '\0'),
            "Invalid CLUT structure\n" },
        // One point count serves every dimension: a grid of different
        // counts would be read with the wrong number of values.
        { "mAB grid of unequal dimensions", icSigAToB0Tag,
            BE32(icSigLutAtoBType) + BE32(0) + QByteArray("\x03\x03\x00\x00", 4) + BE32(0) + BE32(0) + BE32(0) + BE32(32)
                + BE32(0) + QByteArray("\x02\x03\x02", 3) + QByteArray(13, '\0') + QByteArray("\x02\x00\x00\x00", 4)
                + QByteArray(2 * 36, '\0'),
            "Invalid CLUT structure\n" },
    };
    for (const Case& c : cases) {
        MessageScope scope;
        cProfile p;
        // The faulty tag is the only one in the profile and its directory entry is correct, so the
        // refusal comes from reading the tag itself. Its message has to be the first; later ones
        // about the profile as a whole are not compared.
        EXPECT_FALSE(LoadBytes(p, MakeProfile({ { c.sig, c.tag } }))) << c.what;
        ASSERT_FALSE(g_edgeMessages.isEmpty()) << c.what;
        EXPECT_EQ(g_edgeMessages.front(), c.message) << c.what;
    }
}

TEST(TagTypes, CurveForms)
{
    // A one-entry "curv" is a gamma, written back unchanged.
    QByteArray g = BE32(icSigCurveType) + BE32(0) + BE32(1) + BE16(0x0233);
    cProfile p;
    ASSERT_TRUE(LoadBytes(p, MakeProfile({ { icSigGrayTRCTag, g } })));
    const cGammaTable* c = p.Tag<cGammaTable>(icSigGrayTRCTag);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Type(), 1);
    // The single entry is a u8Fixed8 number: 0x0233 / 256 = 563 / 256 = 2.19921875, which a float
    // holds exactly.
    EXPECT_FLOAT_EQ(c->Params()[0], 2.19921875f);
    QByteArray saved = Save(p);
    int off = TagOffset(saved, icSigGrayTRCTag);
    EXPECT_EQ(saved.mid(off, 14), g);
    // A gamma stays a one-entry "curv" in version 4 too.
    cProfile g4;
    // The loaded profile is unedited and saves the bytes it was read from. This one was built from
    // the curve alone, so here the writer itself has to produce the 14 bytes.
    g4.SetTag(icSigGrayTRCTag, *c);
    g4.SetFormatVersion(0x04000000);
    QByteArray v4g = Save(g4);
    off = TagOffset(v4g, icSigGrayTRCTag);
    EXPECT_EQ(v4g.mid(off, 14), g);

    // An sRGB-type curve: "para" in version 4, a sampled "curv" in version 2.
    const float srgb[5] = { 2.4f, 1.f / 1.055f, 0.055f / 1.055f, 1.f / 12.92f, 0.04045f };
    cGammaTable t;
    // The engine's curve type 4 is function number 3 in a "para" tag, as checked below. 1024 is
    // the table length, which decides the size of the sampled version 2 form: 12 + 2 * 1024 = 2060
    // bytes. The formula needs 12 + 5 * 4 = 32.
    t.Build(1024, 4, srgb);
    cProfile q;
    q.SetTag(icSigRedTRCTag, t);
    QByteArray v2 = Save(q);
    uint32_t size = 0;
    off = TagOffset(v2, icSigRedTRCTag, &size);
    EXPECT_EQ(v2.mid(off, 4), "curv");
    EXPECT_EQ(size, 12u + 2 * 1024);
    q.SetFormatVersion(0x04000000);
    QByteArray v4 = Save(q);
    off = TagOffset(v4, icSigRedTRCTag, &size);
    EXPECT_EQ(v4.mid(off, 4), "para");
    EXPECT_EQ(v4.mid(off + 8, 2), BE16(3));
    EXPECT_EQ(size, 12u + 5 * 4);
}

TEST(TagTypes, LUTForms)
{
    // mft2 whose input tables are identity ramps within 3 loses its curves.
    QByteArray mft2 = BE32(icSigLut16Type) + BE32(0) + QByteArray("\x03\x03\x02\x00", 4);
    // Every fourth of the nine values is 1.0, at 0, 4 and 8: the diagonal of an identity matrix,
    // which must not appear as HasMatrix.
    for (int i = 0; i < 9; ++i)
        mft2 += BE32(i % 4 == 0 ? 0x10000 : 0);
    mft2 += BE16(3) + BE16(2);
    // An exact three-entry ramp would be 0, 32767.5, 65535. These entries deviate by at most 2, so
    // the reader treats the table as an identity and drops it. A larger deviation would have to be
    // kept as a real curve.
    for (int ch = 0; ch < 3; ++ch)
        mft2 += BE16(2) + BE16(32767) + BE16(65533);
    // Identity grid with the first channel varying slowest: node n = 4, binary 100, has output 0
    // at full scale and the other two at zero.
    for (int n = 0; n < 8; ++n)
        for (int o = 0; o < 3; ++o)
            mft2 += BE16(((n >> (2 - o)) & 1) ? 0xFFFF : 0);
    for (int ch = 0; ch < 3; ++ch)
        mft2 += BE16(0) + BE16(0xFFFF);
    cProfile p;
    ASSERT_TRUE(LoadBytes(p, MakeProfile({ { icSigAToB0Tag, mft2 } })));
    const cLUT* lut = p.Tag<cLUT>(icSigAToB0Tag);
    ASSERT_NE(lut, nullptr);
    EXPECT_FALSE(lut->Flags() & HasInputCurves);
    EXPECT_FALSE(lut->Flags() & HasMatrix);
    ASSERT_TRUE(lut->IsUsable());
    QByteArray saved = SaveFromTags(p);
    int off = TagOffset(saved, icSigAToB0Tag);
    // The writer cannot leave the tables out of an "mft2", so a LUT without curves gets two-entry
    // ramps. The input count therefore changes from the 3 that was read to 2.
    EXPECT_EQ(saved.mid(off + 48, 4), BE16(2) + BE16(2));
    EXPECT_EQ(saved.mid(off + 52, 4), BE16(0) + BE16(0xFFFF));

    // mft1 in a CMYK profile with Lab PCS: grid low bytes cleared.
    QByteArray mft1 = BE32(icSigLut8Type) + BE32(0) + QByteArray("\x04\x03\x02\x00", 4);
    for (int i = 0; i < 9; ++i)
        mft1 += BE32(i % 4 == 0 ? 0x10000 : 0);
    for (int ch = 0; ch < 4; ++ch)
        for (int k = 0; k < 256; ++k)
            mft1 += char(k);
    // Four inputs with 2 points each make 16 nodes of three outputs.
    for (int n = 0; n < 16 * 3; ++n)
        mft1 += char(0x80);
    for (int ch = 0; ch < 3; ++ch)
        for (int k = 0; k < 256; ++k)
            mft1 += char(k);
    cProfile q;
    ASSERT_TRUE(LoadBytes(q, MakeProfile({ { icSigAToB0Tag, mft1 } }, 0x02100000, icSigCmykData, icSigLabData)));
    const cLUT* l1 = q.Tag<cLUT>(icSigAToB0Tag);
    ASSERT_NE(l1, nullptr);
    // Widening a byte by repeating it would give 0x8080. With a Lab PCS the low byte has to be
    // zero instead, so the middle value 0x80 is exactly 0x8000.
    EXPECT_EQ(l1->GridTable()[0], 0x8000);
}

// Every tag the engine knows, through the profile: written in the type of
// its class and read back as that class; text tags by version.
TEST(TagTypes, EveryKnownTagIsWrittenAndReadInItsClass)
{
    // Selects how the value is set and how it is read back. Both switches below need a case for
    // each kind: without one in the second, read stays false and the check fails.
    enum Kind { Text, XYZ, Matrix, Curve, LUT, Chromaticity, DateTime };
    struct Case {
        icTagSignature sig;
        Kind kind;
        const char* v2;
        const char* v4;
    } const cases[] = {
        { icSigProfileDescriptionTag, Text, "desc", "mluc" },
        { icSigDeviceMfgDescTag, Text, "desc", "mluc" },
        { icSigDeviceModelDescTag, Text, "desc", "mluc" },
        { icSigViewingCondDescTag, Text, "desc", "mluc" },
        { icSigCopyrightTag, Text, "text", "mluc" },
        { icSigCharTargetTag, Text, "text", "text" },
        { icSigMediaWhitePointTag, XYZ, "XYZ ", "XYZ " },
        { icSigMediaBlackPointTag, XYZ, "XYZ ", "XYZ " },
        { icSigRedColorantTag, XYZ, "XYZ ", "XYZ " },
        { icSigGreenColorantTag, XYZ, "XYZ ", "XYZ " },
        { icSigBlueColorantTag, XYZ, "XYZ ", "XYZ " },
        { icSigChromaticAdaptationTag, Matrix, "sf32", "sf32" },
        { icSigRedTRCTag, Curve, "curv", "curv" },
        { icSigGreenTRCTag, Curve, "curv", "curv" },
        { icSigBlueTRCTag, Curve, "curv", "curv" },
        { icSigGrayTRCTag, Curve, "curv", "curv" },
        { icSigAToB0Tag, LUT, "mft2", "mft2" },
        { icSigAToB1Tag, LUT, "mft2", "mft2" },
        { icSigAToB2Tag, LUT, "mft2", "mft2" },
        { icSigBToA0Tag, LUT, "mft2", "mft2" },
        { icSigBToA1Tag, LUT, "mft2", "mft2" },
        { icSigBToA2Tag, LUT, "mft2", "mft2" },
        { icSigPreview0Tag, LUT, "mft2", "mft2" },
        { icSigPreview1Tag, LUT, "mft2", "mft2" },
        { icSigPreview2Tag, LUT, "mft2", "mft2" },
        { icSigGamutTag, LUT, "mft2", "mft2" },
        { icSigChromaticityTag, Chromaticity, "chrm", "chrm" },
        { icSigCalibrationDateTimeTag, DateTime, "dtim", "dtim" },
    };
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    for (const Case& c : cases) {
        // Either version gets a new profile, so nothing saved or cached for the first can
        // influence the type chosen for the second.
        for (unsigned version : { 0x02100000u, 0x04200000u }) {
            cProfile p;
            p.SetFormatVersion(version);
            switch (c.kind) {
            case Text: p.SetTag(c.sig, QString("Words")); break;
            // The numbers are sums of powers of two that s15Fixed16 and float both hold exactly
            // (0.125 is 0x2000), which is why the value read back can be compared with ==.
            case XYZ: p.SetTag(c.sig, sCIEXYZ(0.5f, 0.25f, 0.125f)); break;
            case Matrix: p.SetTag(c.sig, mat33real_t::Diagonal(0.5f, 0.25f, 2.f)); break;
            case Curve: {
                cGammaTable curve;
                // Three entries, and a middle one off the straight line, so that the curve is
                // neither a one-entry gamma nor a ramp. It stays a table and is written as "curv"
                // in both versions.
                curve.SetTable({ 0, 10000, 65535 });
                p.SetTag(c.sig, curve);
                break;
            }
            case LUT: {
                // 2 points and 3 inputs give 8 nodes of 3 outputs, 24 values. The largest, 23 *
                // 2000 = 46000, still fits in 16 bits. No tag type is set, so the LUT is written
                // as "mft2" in version 4 as well.
                cLUT lut(2, 3, 3);
                for (size_t i = 0; i < lut.GridTable().size(); ++i)
                    lut.GridTable()[i] = uint16_t(i * 2000);
                p.SetTag(c.sig, lut);
                break;
            }
            case Chromaticity: {
                sCIExyYTriple xy;
                xy.Red.x = 0.625f;
                xy.Green.y = 0.5f;
                xy.Blue.x = 0.125f;
                p.SetTag(c.sig, xy);
                break;
            }
            case DateTime: p.SetTag(c.sig, when); break;
            }
            const QByteArray saved = Save(p);
            const int at = TagOffset(saved, c.sig);
            ASSERT_GE(at, 0) << std::hex << c.sig;
            EXPECT_EQ(saved.mid(at, 4), QByteArray(version < 0x04000000u ? c.v2 : c.v4))
                << std::hex << c.sig << " version " << version;
            cProfile q;
            ASSERT_TRUE(LoadBytes(q, saved)) << std::hex << c.sig;
            bool read = false;
            switch (c.kind) {
            // The pointer is tested first: a tag read in another class gives null and must count
            // as a failure instead of being dereferenced. Then one distinctive value shows that
            // the contents arrived too.
            case Text: read = q.Tag<QString>(c.sig) && *q.Tag<QString>(c.sig) == QLatin1String("Words"); break;
            case XYZ: read = q.Tag<sCIEXYZ>(c.sig) && q.Tag<sCIEXYZ>(c.sig)->Z == 0.125f; break;
            case Matrix: read = q.Tag<mat33real_t>(c.sig) && (*q.Tag<mat33real_t>(c.sig))[2][2] == 2.f; break;
            case Curve: read = q.Tag<cGammaTable>(c.sig) && q.Tag<cGammaTable>(c.sig)->Table()[1] == 10000; break;
            case LUT: read = q.Tag<cLUT>(c.sig) && q.Tag<cLUT>(c.sig)->GridTable()[1] == 2000; break;
            case Chromaticity:
                read = q.Tag<sCIExyYTriple>(c.sig) && std::fabs(q.Tag<sCIExyYTriple>(c.sig)->Blue.x - 0.125f) < 1e-4f;
                break;
            case DateTime: read = q.Tag<QDateTime>(c.sig) && *q.Tag<QDateTime>(c.sig) == when; break;
            }
            EXPECT_TRUE(read) << std::hex << c.sig << " version " << version;
        }
    }
}

TEST(TagTypes, V4LUTsRoundTrip)
{
    // "mAB " with B curves and a matrix only.
    cLUT ab;
    // Zero grid points leave the LUT without a grid while still fixing its 3 inputs and 3 outputs.
    // The flag check after loading expects the same.
    ab.Set3DGrid(0, 3, 3);
    cGammaTable curves[3];
    const float g[1] = { 2.2f };
    for (auto& c : curves)
        c.Build(256, 1, g);
    ab.SetLinearTable(2, curves);
    mat33real_t m = mat33real_t::Diagonal(0.5f, 0.25f, 1.f);
    ab.SetMatrix(HasPostMatrix, m, vec3real_t(0.1f, 0, 0));
    ab.SetTagType(icSigLutAtoBType);
    cLUT ba(17, 3, 3);
    // 17^3 * 3 = 14739 values. From i = 9363 on, the product exceeds 65535 and the cast wraps it,
    // which gives varied data without any special cases.
    for (size_t i = 0; i < ba.GridTable().size(); ++i)
        ba.GridTable()[i] = uint16_t(i * 7);
    // One byte per grid value instead of two. The tables in memory stay 16 bits wide, so the loss
    // only appears after saving and reading back.
    ba.SetGridPrecision(1);
    ba.SetTagType(icSigLutBtoAType);
    cProfile p;
    p.SetFormatVersion(0x04200000);
    p.SetTag(icSigAToB0Tag, ab);
    p.SetTag(icSigBToA0Tag, ba);
    QByteArray saved = Save(p);
    int off = TagOffset(saved, icSigBToA0Tag);
    // CLUT offset is the fourth of the five.
    uint32_t clut = (uchar(saved[off + 24]) << 24) | (uchar(saved[off + 25]) << 16) | (uchar(saved[off + 26]) << 8) | uchar(saved[off + 27]);
    // The grid's head holds 16 point counts, of which three are used (0x11 is 17) and the rest are
    // zero, followed by the precision byte. The offset is counted from the start of the tag, hence
    // off + clut.
    EXPECT_EQ(saved.mid(off + int(clut), 17), QByteArray("\x11\x11\x11", 3) + QByteArray(13, '\0') + QByteArray(1, '\x01'));

    cProfile q;
    ASSERT_TRUE(LoadBytes(q, saved));
    const cLUT* ab2 = q.Tag<cLUT>(icSigAToB0Tag);
    ASSERT_NE(ab2, nullptr);
    EXPECT_TRUE(ab2->Flags() & HasOutputCurves);
    EXPECT_TRUE(ab2->Flags() & HasPostMatrix);
    EXPECT_FALSE(ab2->Flags() & HasGrid);
    EXPECT_EQ(ab2->PostMatrix(), ab.PostMatrix());
    // 4099 gives 16 samples over the range, and the three inputs run at different speeds and
    // directions, so exchanged channels would show in the result.
    for (int v = 0; v < 65536; v += 4099) {
        uint16_t in[3] = { uint16_t(v), uint16_t(v / 2), uint16_t(65535 - v) }, o1[3], o2[3];
        ab.Eval(in, o1);
        ab2->Eval(in, o2);
        // The gamma curve is stored as its u8Fixed8 exponent (2.19921875).
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(o1[k], o2[k], 16);
    }
    const cLUT* ba2 = q.Tag<cLUT>(icSigBToA0Tag);
    ASSERT_NE(ba2, nullptr);
    EXPECT_EQ(ba2->GridPrecision(), 1u);
    // Rounds 16 bits to 8 and widens again by 257: 7 becomes (7 + 127) / 257 = 0, so the value
    // read back is 0. The next step, 257, is reached from 130 on.
    EXPECT_EQ(ba2->GridTable()[1], uint16_t((7 + 127) / 257 * 257));
}

TEST(TagTypes, RawTagRoundTrip)
{
    // A signature and type without a class of its own in the engine. 8 + 92 = 100 bytes with
    // changing contents, so a shifted or shortened copy would be noticed.
    QByteArray meas = BE32(icMakeSig('m', 'e', 'a', 's')) + BE32(0);
    for (int i = 0; i < 92; ++i)
        meas += char(i * 3);
    cProfile p;
    ASSERT_TRUE(LoadBytes(p, MakeProfile({ { icMakeSig('m', 'e', 'a', 's'), meas } })));
    QByteArray saved = Save(p);
    uint32_t size = 0;
    int off = TagOffset(saved, icMakeSig('m', 'e', 'a', 's'), &size);
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(saved.mid(off, 100), meas);
}

// "mft1" holds 256-entry curves only: a LUT with other curves cannot be
// written in it, and the save says why.
TEST(TagTypes, Lut8RefusesCurvesOfAnotherLength)
{
    struct Case {
        int side; // 1 input curves, 2 output curves
        const char* message;
    } cases[] = {
        { 1, "LUT8 needs 256 entries on prelinearization\n" },
        { 2, "LUT8 needs 256 entries on postlinearization\n" },
    };
    for (const Case& c : cases) {
        // The LUT itself is valid and SetTag takes it. The limit belongs to the "mft1" type and is
        // only found when the save tries to write it.
        cLUT lut(2, 3, 3);
        cGammaTable curves[3];
        const float g[1] = { 1.8f };
        for (auto& k : curves)
            k.Build(1024, 1, g);
        lut.SetLinearTable(c.side, curves);
        lut.SetTagType(icSigLut8Type);
        cProfile p;
        p.SetTag(icSigAToB0Tag, lut);
        MessageScope scope;
        QBuffer buf;
        // Calls Save on the profile directly, because the helper of that name expects success. The
        // message is searched for anywhere in the list, so others may stand around it.
        EXPECT_FALSE(p.Save(buf)) << c.message;
        EXPECT_TRUE(g_edgeMessages.contains(QString(c.message))) << g_edgeMessages.join(QString()).toStdString();
    }
}

// XYZ numbers that are all above 2.0 (profiles that store them times 10 or
// 100) are divided by 10 until one is not: divided, not multiplied by the
// inexact 0.1, so that 2.00006 becomes exactly the float 2.00006 / 10.
TEST(TagTypes, XYZRepairDividesByTen)
{
    // In the second case Y is 1.0, so nothing is divided. In the third, 96.42, 100, 82.49 become
    // 9.642, 10, 8.249, all still above 2.0, and after a second division Y is 1.0 and the loop
    // ends. The expected values divide by 10 twice rather than by 100 once, since the two can
    // round differently and the comparison is exact.
    struct Case {
        int32_t raw[3];
        float expected[3];
    } cases[] = {
        { { 0x20004, 0x20004, 0x20004 }, { float(0x20004) / 65536.f / 10.f, float(0x20004) / 65536.f / 10.f,
                                             float(0x20004) / 65536.f / 10.f } },
        { { 0x20004, 0x10000, 0x20004 }, { float(0x20004) / 65536.f, 1.f, float(0x20004) / 65536.f } },
        { { int32_t(96.42 * 65536), 100 * 65536, int32_t(82.49 * 65536) },
            { float(int32_t(96.42 * 65536)) / 65536.f / 10.f / 10.f, 1.f,
                float(int32_t(82.49 * 65536)) / 65536.f / 10.f / 10.f } },
    };
    for (const Case& c : cases) {
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, MakeProfile({ { icSigMediaWhitePointTag, kWhite }, { icSigRedColorantTag,
            XYZTag(c.raw[0], c.raw[1], c.raw[2]) } })));
        const sCIEXYZ* v = p.Tag<sCIEXYZ>(icSigRedColorantTag);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->X, c.expected[0]) << std::hex << c.raw[0];
        EXPECT_EQ(v->Y, c.expected[1]) << std::hex << c.raw[1];
        EXPECT_EQ(v->Z, c.expected[2]) << std::hex << c.raw[2];
    }
}

// Version 4 "mAB " and "mBA " tables hold Lab in the version 4 encoding:
// a side of the table is converted exactly when it holds Lab, which follows
// from the tag (A2Bn: colour space to PCS; B2An: PCS to colour space; preview:
// PCS to PCS; gamut: PCS to a gamut value).
TEST(TagTypes, V4LabSidesAreConvertedWhereTheyHoldLab)
{
    // The smallest valid table: a 32-byte head, B curves at offset 32 and none of the other
    // elements. The B curves stand on the PCS side, so their number is the output count for "mAB "
    // and the input count for "mBA ". A "curv" with zero entries is an identity and takes 12
    // bytes, which needs no padding between curves.
    auto table = [](uint32_t type, int in, int out) {
        QByteArray b = BE32(type) + BE32(0) + QByteArray(1, char(in)) + QByteArray(1, char(out)) + BE16(0) + BE32(32)
            + BE32(0) + BE32(0) + BE32(0) + BE32(0);
        const int curves = type == icSigLutAtoBType ? out : in;
        for (int i = 0; i < curves; ++i)
            b += BE32(icSigCurveType) + BE32(0) + BE32(0);
        return b;
    };
    const uint32_t v4 = 0x04200000, v2 = 0x02100000;
    // The rows separate the conditions: with an RGB space only the PCS side changes, with Lab on
    // both sides both change, and a gamut table converts its input but not its single output. An
    // XYZ PCS or a version 2 profile converts neither side.
    struct Case {
        const char* what;
        uint32_t version, space, pcs, sig, type;
        int in, out;
        bool inputConverted, outputConverted;
    } cases[] = {
        { "RGB A2B0", v4, icSigRgbData, icSigLabData, icSigAToB0Tag, icSigLutAtoBType, 3, 3, false, true },
        { "RGB B2A0", v4, icSigRgbData, icSigLabData, icSigBToA0Tag, icSigLutBtoAType, 3, 3, true, false },
        { "RGB gamt", v4, icSigRgbData, icSigLabData, icSigGamutTag, icSigLutBtoAType, 3, 1, true, false },
        { "RGB pre0", v4, icSigRgbData, icSigLabData, icSigPreview0Tag, icSigLutBtoAType, 3, 3, true, true },
        { "Lab A2B0", v4, icSigLabData, icSigLabData, icSigAToB0Tag, icSigLutAtoBType, 3, 3, true, true },
        { "Lab B2A1", v4, icSigLabData, icSigLabData, icSigBToA1Tag, icSigLutBtoAType, 3, 3, true, true },
        { "RGB A2B0, XYZ PCS", v4, icSigRgbData, icSigXYZData, icSigAToB0Tag, icSigLutAtoBType, 3, 3, false, false },
        { "RGB A2B0, version 2", v2, icSigRgbData, icSigLabData, icSigAToB0Tag, icSigLutAtoBType, 3, 3, false, false },
    };
    for (const Case& c : cases) {
        cProfile p;
        ASSERT_TRUE(LoadBytes(p, MakeProfile({ { c.sig, table(c.type, c.in, c.out) } }, c.version, c.space, c.pcs)))
            << c.what;
        const cLUT* lut = p.Tag<cLUT>(c.sig);
        ASSERT_NE(lut, nullptr) << c.what;
        // Both flags are checked in every row, so a conversion applied to the wrong side fails
        // just like one that was left out.
        EXPECT_EQ(bool(lut->Flags() & InputV2ToV4), c.inputConverted) << c.what;
        EXPECT_EQ(bool(lut->Flags() & OutputV4ToV2), c.outputConverted) << c.what;
    }
}
