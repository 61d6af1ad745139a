// Where a file keeps its profile, edited: the JPEG's ICC_PROFILE segments
// renumbered or split (ImageMagick reads their bytes in stored order, as
// they lie), a version 5 BMP's profile offset and size, both written by
// ImageMagick with the Adobe RGB (1998) profile; and PSD's profile resource
// beyond the readers' limit. Through `corvanta-host --convert` on the file
// on disk: a whole profile in an order its numbers do not contradict is
// used and written on; any other is said, and the picture is taken as sRGB.

#include "HostConvert.h"
#include "PsdBytes.h"
#include "Tools.h"
#include "document/fileformat/FileFormatManager.h"
#include "cmm/cProfile.h"
#include "document/fileformat/ReaderLimits.h"

#include <QSignalSpy>

#include <functional>

using namespace FormatTests;

namespace {

const char* const kProfilePlacesAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc"; // colord-data

QByteArray profilePlacesRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool profilePlacesWrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The profile ImageMagick reads from a file: the length identify gives, -1
// when it refuses the file, 0 when it reads none.
int profilePlacesMagickLength(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/identify"), {QStringLiteral("-verbose"), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "identify did not run (scripts/install-deps.sh installs imagemagick)";
        return -1;
    }
    if (p.exitCode() != 0)
        return -1;
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const int at = out.indexOf(QLatin1String("Profile-icc: "));
    return at < 0 ? 0 : out.mid(at + 13).section(QLatin1Char(' '), 0, 0).toInt();
}

QString profilePlacesWarning(const QString& file, const QString& reason)
{
    return QStringLiteral("warning for the image %1: The embedded colour profile cannot be read (%2): it was not "
                          "used, and the colours may be wrong.")
        .arg(file, reason);
}

// The JPEG's one ICC_PROFILE segment (ImageMagick writes the profile in
// one) replaced by `layout`: the profile in as many parts, part k in a
// segment numbered (number, count); `cut` bytes taken off the last part.
struct ProfilePlacesSegment {
    int part;
    int number, count;
};

QByteArray profilePlacesResegment(const QByteArray& jpeg, const std::vector<ProfilePlacesSegment>& layout, int parts,
                                  int cut)
{
    const int at = jpeg.indexOf(QByteArray("ICC_PROFILE\0", 12)) - 4;
    EXPECT_GT(at, 0);
    const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
    QByteArray profile = jpeg.mid(at + 18, length - 16);
    QByteArray segments;
    for (const ProfilePlacesSegment& s : layout) {
        const int from = profile.size() * s.part / parts, to = profile.size() * (s.part + 1) / parts;
        QByteArray chunk = profile.mid(from, to - from);
        if (s.part == parts - 1)
            chunk.chop(cut);
        const int n = 2 + 14 + chunk.size();
        segments += QByteArray("\xFF\xE2", 2) + char(n >> 8) + char(n & 0xFF) + QByteArray("ICC_PROFILE\0", 12)
            + char(s.number) + char(s.count) + chunk;
    }
    return jpeg.left(at) + segments + jpeg.mid(at + 2 + length);
}

struct ProfilePlacesJpegRow {
    const char* name;
    int parts;
    std::vector<ProfilePlacesSegment> layout;
    int cut;
    const char* reason; // empty: the profile is used
};

class ProfilePlacesJpeg : public ::testing::TestWithParam<ProfilePlacesJpegRow>
{
};

TEST_P(ProfilePlacesJpeg, ThroughTheProgram)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    const ProfilePlacesJpegRow& r = GetParam();
    const QByteArray adobe = profilePlacesRead(QString::fromLatin1(kProfilePlacesAdobe));
    ASSERT_EQ(adobe.size(), 18604) << "colord-data's AdobeRGB1998.icc (scripts/install-deps.sh)";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString sound = dir->filePath("sound.jpg"), in = dir->filePath("in.jpg"), out = dir->filePath("out.png");
    bool ok = false;
    runTool(QString::fromLatin1(kConvert),
            {"-size", "8x8", "xc:rgb(200,100,50)", "-profile", QString::fromLatin1(kProfilePlacesAdobe), sound}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(profilePlacesWrite(in, profilePlacesResegment(profilePlacesRead(sound), r.layout, r.parts, r.cut)));
    // ImageMagick takes every segment's bytes in stored order
    EXPECT_EQ(profilePlacesMagickLength(in), adobe.size() - r.cut) << r.name;

    const HostConvert got = hostConvert(in, out);
    EXPECT_EQ(got.status, 0) << r.name << ": " << got.said.toStdString();
    const QByteArray written = runTool(QString::fromLatin1(kExiftool), {"-b", "-icc_profile", out});
    if (*r.reason) {
        EXPECT_EQ(got.said.trimmed().toStdString(),
                  (QStringLiteral("corvanta-host: ") + profilePlacesWarning(in, QLatin1String(r.reason))).toStdString())
            << r.name;
        EXPECT_NE(written, adobe) << r.name;
        EXPECT_FALSE(written.isEmpty()) << r.name;
    } else {
        EXPECT_TRUE(got.said.isEmpty()) << r.name << ": " << got.said.toStdString();
        EXPECT_EQ(written, adobe) << r.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, ProfilePlacesJpeg,
    ::testing::Values(
        ProfilePlacesJpegRow{"sound", 1, {{0, 1, 1}}, 0, ""},
        // one segment holding the whole profile, numbered against the rules
        ProfilePlacesJpegRow{"count_0", 1, {{0, 1, 0}}, 0, ""},
        ProfilePlacesJpegRow{"number_0", 1, {{0, 0, 1}}, 0, ""},
        ProfilePlacesJpegRow{"number_above_count", 1, {{0, 2, 1}}, 0, ""},
        ProfilePlacesJpegRow{"number_and_count_0", 1, {{0, 0, 0}}, 0, ""},
        // two segments: by the format, with their numbers swapped in the
        // file, and numbered against the rules in the order they lie
        ProfilePlacesJpegRow{"two_segments", 2, {{0, 1, 2}, {1, 2, 2}}, 0, ""},
        ProfilePlacesJpegRow{"two_stored_in_reverse_by_number", 2, {{1, 2, 2}, {0, 1, 2}}, 0, ""},
        ProfilePlacesJpegRow{"two_of_count_0", 2, {{0, 1, 0}, {1, 2, 0}}, 0, ""},
        ProfilePlacesJpegRow{"two_numbered_0", 2, {{0, 0, 2}, {1, 0, 2}}, 0, ""},
        ProfilePlacesJpegRow{"second_above_count", 2, {{0, 1, 1}, {1, 2, 1}}, 0, ""},
        ProfilePlacesJpegRow{"second_numbered_3_of_2", 2, {{0, 1, 2}, {1, 3, 2}}, 0, ""},
        // numbers that contradict the stored order, or a profile cut short
        ProfilePlacesJpegRow{"numbers_against_stored_order", 2, {{0, 2, 0}, {1, 1, 0}}, 0,
                             "its JPEG segments are numbered against the rules, segment 2 of 0, and out of their "
                             "stored order"},
        ProfilePlacesJpegRow{"second_numbered_0_after_1", 2, {{0, 1, 2}, {1, 0, 2}}, 0,
                             "its JPEG segments are numbered against the rules, segment 0 of 2, and out of their "
                             "stored order"},
        ProfilePlacesJpegRow{"count_0_cut_short", 1, {{0, 1, 0}}, 100,
                             "its JPEG segments are numbered against the rules, segment 1 of 0, and hold 18504 "
                             "bytes, not the 18604 its header gives"},
        ProfilePlacesJpegRow{"sound_numbers_cut_short", 1, {{0, 1, 1}}, 100,
                             "it is cut short: 18504 of its 18604 bytes are there"}),
    [](const ::testing::TestParamInfo<ProfilePlacesJpegRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- BMP

void profilePlacesLe32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

struct ProfilePlacesBmpRow {
    const char* name;
    std::function<void(QByteArray&)> edit; // ImageMagick's 8 x 8 BMP: profile at 14 + 316, 18604 bytes
    const char* reason;                    // empty: the profile is used
    int magick;                            // ImageMagick's profile length, -1: it refuses the file
};

class ProfilePlacesBmp : public ::testing::TestWithParam<ProfilePlacesBmpRow>
{
};

TEST_P(ProfilePlacesBmp, ThroughTheProgram)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    const ProfilePlacesBmpRow& r = GetParam();
    const QByteArray adobe = profilePlacesRead(QString::fromLatin1(kProfilePlacesAdobe));
    ASSERT_EQ(adobe.size(), 18604);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString in = dir->filePath("in.bmp"), out = dir->filePath("out.png");
    bool ok = false;
    runTool(QString::fromLatin1(kConvert),
            {"-size", "8x8", "xc:rgb(200,100,50)", "-profile", QString::fromLatin1(kProfilePlacesAdobe), "BMP:" + in},
            &ok);
    ASSERT_TRUE(ok);
    QByteArray bytes = profilePlacesRead(in);
    ASSERT_EQ(bytes.size(), 14 + 316 + 18604);
    ASSERT_EQ(bytes.mid(14 + 316), adobe);
    r.edit(bytes);
    ASSERT_TRUE(profilePlacesWrite(in, bytes));
    EXPECT_EQ(profilePlacesMagickLength(in), r.magick) << r.name;

    const HostConvert got = hostConvert(in, out);
    EXPECT_EQ(got.status, 0) << r.name << ": " << got.said.toStdString();
    const QByteArray written = runTool(QString::fromLatin1(kExiftool), {"-b", "-icc_profile", out});
    if (*r.reason) {
        EXPECT_EQ(got.said.trimmed().toStdString(),
                  (QStringLiteral("corvanta-host: ") + profilePlacesWarning(in, QLatin1String(r.reason))).toStdString())
            << r.name;
        EXPECT_NE(written, adobe) << r.name;
    } else {
        EXPECT_TRUE(got.said.isEmpty()) << r.name << ": " << got.said.toStdString();
        EXPECT_EQ(written, adobe) << r.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Header, ProfilePlacesBmp,
    ::testing::Values(
        ProfilePlacesBmpRow{"sound", [](QByteArray&) {}, "", 18604},
        // the offset (from the info header) at the file's last byte, at its
        // end, one past it and far past it
        ProfilePlacesBmpRow{"offset_at_last_byte", [](QByteArray& b) { profilePlacesLe32(b, 126, 18919); },
                            "it is not an ICC profile", -1},
        ProfilePlacesBmpRow{"offset_at_end", [](QByteArray& b) { profilePlacesLe32(b, 126, 18920); },
                            "it starts at byte 18934, past the 18934 bytes of the file", -1},
        ProfilePlacesBmpRow{"offset_past_end", [](QByteArray& b) { profilePlacesLe32(b, 126, 18921); },
                            "it starts at byte 18935, past the 18934 bytes of the file", -1},
        ProfilePlacesBmpRow{"offset_far_past_end", [](QByteArray& b) { profilePlacesLe32(b, 126, 0xFFFFFFF0u); },
                            "it starts at byte 4294967294, past the 18934 bytes of the file", -1},
        // the size: one short, one past the end, far past it (the profile
        // itself whole in the file), 0
        ProfilePlacesBmpRow{"size_one_short", [](QByteArray& b) { profilePlacesLe32(b, 130, 18603); },
                            "it is cut short: 18603 of its 18604 bytes are there", 18603},
        ProfilePlacesBmpRow{"size_one_past_end", [](QByteArray& b) { profilePlacesLe32(b, 130, 18605); }, "", -1},
        ProfilePlacesBmpRow{"size_far_past_end", [](QByteArray& b) { profilePlacesLe32(b, 130, 0xFFFFFFFFu); }, "", -1},
        ProfilePlacesBmpRow{"size_0", [](QByteArray& b) { profilePlacesLe32(b, 130, 0); }, "it holds no data", 0},
        // the file cut inside the profile: the bytes there are short
        ProfilePlacesBmpRow{"file_cut_in_profile", [](QByteArray& b) { b.chop(100); },
                            "it is cut short: 18504 of its 18604 bytes are there", -1}),
    [](const ::testing::TestParamInfo<ProfilePlacesBmpRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- TIFF

// ImageMagick's TIFF with the profile's entry (34675) edited: counting no
// bytes (libtiff drops it with "Null count") the profile is said as not
// there; its offset past the end is libtiff's "IO error", said as corrupt
// data; the sound file says nothing.
TEST(ProfilePlaces, ATiffProfileEntryOfNoBytesIsSaid)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString in = dir->filePath("in.tif"), out = dir->filePath("out.png");
    const struct {
        const char* name;
        int field; // 4: the count, 8: the offset
        quint32 value;
        const char* words;
    } cases[] = {
        {"sound", 0, 0, ""},
        {"count_0", 4, 0,
         "warning for the image %1: The embedded colour profile cannot be read (it holds no data): it was not used, "
         "and the colours may be wrong."},
        {"offset_past_end", 8, 0x7FFFFFF0u,
         "warning for the image %1: The embedded colour profile cannot be read (the value of its tag ICCProfile lies "
         "past the end of the file): it was not used, and the colours may be wrong."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(in);
        bool ok = false;
        runTool(QString::fromLatin1(kConvert),
                {"-size", "4x4", "xc:rgb(200,100,50)", "-profile", QString::fromLatin1(kProfilePlacesAdobe), in}, &ok);
        ASSERT_TRUE(ok);
        QByteArray b = profilePlacesRead(in);
        ASSERT_EQ(b.left(4), QByteArray("II*\0", 4));
        const int ifd = int(uchar(b[4]) | (uchar(b[5]) << 8) | (uchar(b[6]) << 16) | (uchar(b[7]) << 24));
        const int n = uchar(b[ifd]) | (uchar(b[ifd + 1]) << 8);
        int entry = -1;
        for (int i = 0; i < n; ++i)
            if ((uchar(b[ifd + 2 + 12 * i]) | (uchar(b[ifd + 3 + 12 * i]) << 8)) == 34675)
                entry = ifd + 2 + 12 * i;
        ASSERT_GT(entry, 0);
        if (c.field)
            profilePlacesLe32(b, entry + c.field, c.value);
        ASSERT_TRUE(profilePlacesWrite(in, b));
        const HostConvert got = hostConvert(in, out);
        EXPECT_EQ(got.status, 0) << got.said.toStdString();
        if (*c.words)
            EXPECT_TRUE(got.said.contains(QString::fromLatin1(c.words).arg(in))) << got.said.toStdString();
        else
            EXPECT_TRUE(got.said.isEmpty()) << got.said.toStdString();
    }
}

// ---------------------------------------------------------------- PSD

// A profile resource of no bytes, or larger than the readers take, is said,
// not dropped in silence (corvanta-host opens no PSD: through the library).
TEST(ProfilePlaces, APsdProfileBeyondTheLimitIsSaid)
{
    const QByteArray adobe = profilePlacesRead(QString::fromLatin1(kProfilePlacesAdobe));
    ASSERT_EQ(adobe.size(), 18604);
    const std::uint64_t limit = ReaderLimits::current().maxProfileBytes;
    const QByteArray planes(3 * 4, '\x40');
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const std::uint64_t size : {std::uint64_t(0), std::uint64_t(adobe.size()), limit, limit + 1}) {
        SCOPED_TRACE(size);
        const QByteArray icc
            = size == 0 ? QByteArray() : adobe + QByteArray(int(size - std::uint64_t(adobe.size())), '\0');
        const QString path = dir->filePath(QStringLiteral("big.psd"));
        ASSERT_TRUE(profilePlacesWrite(path, PsdBytes::file(PsdBytes::header(1, 3, 2, 2, 8, 3), QByteArray(),
                                                            PsdBytes::resource(1039, icc), QByteArray(),
                                                            PsdBytes::rawMerged(planes))));
        FileFormatManager manager(false, true, false, true, false);
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        if (size == 0) {
            EXPECT_EQ(manager.LastWarnings(),
                      QStringList{QStringLiteral("The embedded colour profile cannot be read (it holds no data): it "
                                                 "was not used, and the colours may be wrong.")});
        } else if (size > limit) {
            EXPECT_EQ(manager.LastWarnings(),
                      QStringList{QStringLiteral("The embedded colour profile cannot be read (it is larger than the "
                                                 "%1 bytes the readers take): it was not used, and the colours may "
                                                 "be wrong.")
                                      .arg(limit)});
        } else {
            EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
            const QString* d = plane.profile() ? plane.profile()->Tag<QString>(CMM::icSigProfileDescriptionTag) : nullptr;
            ASSERT_TRUE(d);
            EXPECT_EQ(*d, QStringLiteral("Compatible with Adobe RGB (1998)"));
        }
    }
}

TEST(ProfilePlaces, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue(
        {QStringLiteral("its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored "
                        "order"),
         QStringLiteral("its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not "
                        "the %4 its header gives"),
         QStringLiteral("it starts at byte %1, past the %2 bytes of the file")});
}

} // namespace
