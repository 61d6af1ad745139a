// Why a profile's bytes are refused (cProfile::LastLoadFailure), on a real
// matrix-shaper profile of icc-profiles-free damaged one way at a time, with
// the cut and the header's byte count on each side of the bytes a tag needs.
// Little CMS refuses the same five damages (the file-format tests run
// transicc on them).

#include "cmm/cProfile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace Nuvel::CMM;

// A named namespace: the CI build compiles test files in batches.
namespace ProfileLoadFailureTests {

// 580 bytes, ten tags; the last, bTRC, at 564 with 14 bytes (ends at 578),
// rTRC at 532 (a curve of count 1 at 540).
const char* const kProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"; // icc-profiles-free

QByteArray profileBytes()
{
    QFile f(QString::fromLatin1(kProfile));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << kProfile << " is missing: run scripts/install-deps.sh";
    return f.readAll();
}

void put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
    sLoadFailure::eKind kind;
    icTagSignature tag; // TagPastEnd, TagData
    uint64_t have, declared; // CutShort
};

icTagSignature sig(const char* s)
{
    return icTagSignature((uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16)
        | (uint32_t(uint8_t(s[2])) << 8) | uint8_t(s[3]));
}

TEST(ProfileLoadFailure, EachDamageGivesItsReason)
{
    const QByteArray sound = profileBytes();
    ASSERT_EQ(sound.size(), 580);
    const Case cases[] = {
        { "sound", [](QByteArray&) {}, sLoadFailure::None, 0, 0, 0 },
        { "tag count 0xFFFFFFFF", [](QByteArray& b) { put32(b, 128, 0xFFFFFFFFu); }, sLoadFailure::TagTable,
            0, 0, 0 },
        { "tag table past the header's count", [](QByteArray& b) { put32(b, 128, 38); },
            sLoadFailure::TagTable, 0, 0, 0 },
        { "wrong magic", [](QByteArray& b) { b.replace(36, 4, "xxxx"); }, sLoadFailure::NotAProfile, 0, 0,
            0 },
        { "curve count past the data", [](QByteArray& b) { put32(b, 540, 100); }, sLoadFailure::TagData,
            sig("rTRC"), 0, 0 },
        { "cut in half", [](QByteArray& b) { b.truncate(290); }, sLoadFailure::CutShort, 0, 290, 580 },
        // The cut on each side of the last tag's end and start.
        { "cut one byte into bTRC", [](QByteArray& b) { b.truncate(577); }, sLoadFailure::CutShort, 0, 577,
            580 },
        { "cut after bTRC", [](QByteArray& b) { b.truncate(578); }, sLoadFailure::None, 0, 0, 0 },
        { "cut at bTRC's start", [](QByteArray& b) { b.truncate(564); }, sLoadFailure::CutShort, 0, 564,
            580 },
        { "cut one byte past bTRC's start", [](QByteArray& b) { b.truncate(565); }, sLoadFailure::CutShort, 0,
            565, 580 },
        // The whole data, but a header that counts fewer bytes than bTRC needs.
        { "header counts 577", [](QByteArray& b) { put32(b, 0, 577); }, sLoadFailure::TagPastEnd, sig("bTRC"),
            0, 0 },
        { "header counts 578", [](QByteArray& b) { put32(b, 0, 578); }, sLoadFailure::None, 0, 0, 0 },
        { "header counts 127", [](QByteArray& b) { put32(b, 0, 127); }, sLoadFailure::BadHeader, 0, 0, 0 },
        { "cut inside the header", [](QByteArray& b) { b.truncate(127); }, sLoadFailure::CutShort, 0, 127,
            580 },
        { "cut before the magic", [](QByteArray& b) { b.truncate(39); }, sLoadFailure::NotAProfile, 0, 0, 0 },
        { "no tags", [](QByteArray& b) { put32(b, 128, 0); }, sLoadFailure::NoTags, 0, 0, 0 },
        { "a tag at offset 0", [](QByteArray& b) { put32(b, 136, 0); }, sLoadFailure::TagTable, 0, 0, 0 },
        // A tag that starts at or beyond the end (bTRC's offset at 244, rTRC's
        // at 220), the last one or one amid the others.
        { "bTRC at the end", [](QByteArray& b) { put32(b, 244, 580); }, sLoadFailure::TagPastEnd, sig("bTRC"),
            0, 0 },
        { "bTRC one past the end", [](QByteArray& b) { put32(b, 244, 581); }, sLoadFailure::TagPastEnd,
            sig("bTRC"), 0, 0 },
        { "rTRC beyond the end", [](QByteArray& b) { put32(b, 220, 0x7FFFFFF0u); }, sLoadFailure::TagPastEnd,
            sig("rTRC"), 0, 0 },
        { "bTRC at the header's end", [](QByteArray& b) { put32(b, 0, 564); }, sLoadFailure::TagPastEnd,
            sig("bTRC"), 0, 0 },
        { "header counts 565", [](QByteArray& b) { put32(b, 0, 565); }, sLoadFailure::TagPastEnd, sig("bTRC"),
            0, 0 },
        { "bTRC of size 0", [](QByteArray& b) { put32(b, 248, 0); }, sLoadFailure::TagTable, 0, 0, 0 },
        // wtpt (entry 3) counting 12 of its XYZ type's 20 bytes.
        { "wtpt in 12 bytes", [](QByteArray& b) { put32(b, 164, 12); }, sLoadFailure::TagData, sig("wtpt"), 0,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = sound;
        c.damage(bytes);
        cProfile profile;
        const bool loaded = profile.Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<unsigned long>(bytes.size()));
        EXPECT_EQ(loaded, c.kind == sLoadFailure::None);
        EXPECT_EQ(profile.LastLoadFailure().kind, c.kind);
        EXPECT_EQ(profile.LastLoadFailure().tag, c.tag);
        if (c.kind == sLoadFailure::CutShort) {
            EXPECT_EQ(profile.LastLoadFailure().have, c.have);
            EXPECT_EQ(profile.LastLoadFailure().declared, c.declared);
        }
        if (loaded) {
            EXPECT_TRUE(profile.HasTag(sig("bTRC")));
        }
    }
}

// The header's version against ICC's releases (2.0 to 2.4, 4.0 to 4.4,
// 5.0): later than 5.0 is refused with the version kept for the words;
// up to it every value loads (as Little CMS takes them: the file-format
// tests run transicc on each, ProfileDamageTest.cpp). Each bound at 5.0,
// one below and one above in the minor and the bug-fix nibble and the
// major byte.
TEST(ProfileLoadFailure, VersionsLaterThanTheLastReleaseAreRefused)
{
    const QByteArray sound = profileBytes();
    struct VersionRow {
        uint32_t version;
        bool refused;
    };
    const VersionRow rows[] = {
        { 0x00000000u, false }, { 0x02100000u, false }, { 0x02400000u, false }, { 0x03100000u, false },
        { 0x04400000u, false }, { 0x04F00000u, false }, { 0x04FFFFFFu, false }, { 0x05000000u, false },
        { 0x0500FFFFu, false }, { 0x05010000u, true }, { 0x05100000u, true }, { 0x06000000u, true },
        { 0x82100000u, true }, { 0xFF000000u, true },
    };
    for (const VersionRow& row : rows) {
        SCOPED_TRACE(row.version);
        QByteArray bytes = sound;
        put32(bytes, 8, row.version);
        cProfile profile;
        const bool loaded = profile.Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<unsigned long>(bytes.size()));
        EXPECT_EQ(loaded, !row.refused);
        EXPECT_EQ(IsLaterThanLastIccRelease(row.version), row.refused);
        if (row.refused) {
            EXPECT_EQ(profile.LastLoadFailure().kind, sLoadFailure::LaterVersion);
            EXPECT_EQ(profile.LastLoadFailure().version, row.version);
        } else {
            EXPECT_EQ(profile.FormatVersion(), row.version);
        }
    }
}

// A failed load followed by a sound one leaves no reason behind; a file
// that cannot be opened has no data.
TEST(ProfileLoadFailure, TheReasonIsTheLastLoads)
{
    QByteArray bytes = profileBytes();
    cProfile profile;
    EXPECT_FALSE(profile.Load(QStringLiteral("/nonexistent/profile.icc")));
    EXPECT_EQ(profile.LastLoadFailure().kind, sLoadFailure::NoData);
    cProfile second;
    QByteArray cut = bytes.left(290);
    EXPECT_FALSE(second.Load(reinterpret_cast<const unsigned char*>(cut.constData()), 290));
    EXPECT_EQ(second.LastLoadFailure().kind, sLoadFailure::CutShort);
    cProfile third;
    EXPECT_TRUE(third.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), 580));
    EXPECT_EQ(third.LastLoadFailure().kind, sLoadFailure::None);
}

} // namespace ProfileLoadFailureTests
