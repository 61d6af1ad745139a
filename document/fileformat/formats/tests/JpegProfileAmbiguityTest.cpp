// A JPEG whose ICC_PROFILE segments hold a piece of the profile more than
// once with different data (a number given twice, two whole sets, two
// segments "1 of 1"): the first segment of each number is used, whatever the
// order, and the load says the profile is ambiguous and which was taken. The
// files are ImageMagick's with the segments put in byte by byte; the written
// profile is read back with exiftool, which warns for the same inputs
// ("Duplicate ICC_Profile chunk number(s)", "Invalid or extraneous
// ICC_Profile chunk(s)"). Through `corvanta-host --convert`
// (the plane load) and the format's document and plane loads alike.

#include "HostConvert.h"
#include "Tools.h"
#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace FormatTests;

namespace {

const char* const kAmbiguityAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc"; // colord-data
const char* const kAmbiguityLstar = "/usr/share/color/icc/LStar-RGB.icc";           // icc-profiles-free

QByteArray ambiguityRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One ICC_PROFILE segment: part `part` of `parts` of profile `which` (0 the
// Adobe RGB one, 1 the L* RGB one), numbered `number` of `count`.
struct AmbiguitySegment {
    int which, part, parts;
    int number, count;
};

// The segments put in behind the JPEG's first segment (APP0).
QByteArray withSegments(const QByteArray& jpeg, const std::vector<AmbiguitySegment>& layout,
                        const QByteArray profiles[2])
{
    const int app0End = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    QByteArray segments;
    for (const AmbiguitySegment& s : layout) {
        const QByteArray& p = profiles[s.which];
        const int from = p.size() * s.part / s.parts, to = p.size() * (s.part + 1) / s.parts;
        const QByteArray chunk = p.mid(from, to - from);
        const int n = 2 + 14 + chunk.size();
        segments += QByteArray("\xFF\xE2", 2) + char(n >> 8) + char(n & 0xFF) + QByteArray("ICC_PROFILE\0", 12) +
                    char(s.number) + char(s.count) + chunk;
    }
    return jpeg.left(app0End) + segments + jpeg.mid(app0End);
}

struct AmbiguityRow {
    const char* name;
    std::vector<AmbiguitySegment> layout;
    int used;              // the profile written on: 0 Adobe RGB, 1 L* RGB
    const char* ambiguity; // empty: no word
};

class JpegProfileAmbiguity : public ::testing::TestWithParam<AmbiguityRow>
{
};

TEST_P(JpegProfileAmbiguity, FirstOfEachNumberUsedAndSaid)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    const AmbiguityRow& r = GetParam();
    const QByteArray profiles[2] = {ambiguityRead(QString::fromLatin1(kAmbiguityAdobe)),
                                    ambiguityRead(QString::fromLatin1(kAmbiguityLstar))};
    ASSERT_EQ(profiles[0].size(), 18604) << "colord-data's AdobeRGB1998.icc (scripts/install-deps.sh)";
    ASSERT_GT(profiles[1].size(), 128) << "icc-profiles-free's LStar-RGB.icc (scripts/install-deps.sh)";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString sound = dir->filePath("sound.jpg"), in = dir->filePath("in.jpg"), out = dir->filePath("out.png");
    bool ok = false;
    runTool(QString::fromLatin1(kConvert), {"-size", "8x8", "xc:rgb(200,100,50)", sound}, &ok);
    ASSERT_TRUE(ok);
    const QByteArray bytes = withSegments(ambiguityRead(sound), r.layout, profiles);
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // exiftool's verdict on the same file
    const QByteArray verdict = runTool(QString::fromLatin1(kExiftool), {"-warning", "-a", in});
    // ("Duplicate ICC_Profile chunk number(s)", or for a piece after the
    // profile is whole "Invalid or extraneous ICC_Profile chunk(s)")
    const bool warned = verdict.contains("Duplicate ICC_Profile chunk number") ||
                        verdict.contains("Invalid or extraneous ICC_Profile chunk");
    EXPECT_EQ(warned, *r.ambiguity != 0) << verdict.toStdString();

    const QString warning =
        *r.ambiguity ? QStringLiteral("The embedded colour profile is ambiguous (%1): the colours may be wrong.")
                           .arg(QLatin1String(r.ambiguity))
                     : QString();
    const HostConvert got = hostConvert(in, out);
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    if (*r.ambiguity) {
        EXPECT_EQ(got.said.trimmed(), QStringLiteral("corvanta-host: warning for the image %1: %2").arg(in, warning));
    } else {
        EXPECT_TRUE(got.said.isEmpty()) << got.said.toStdString();
    }
    EXPECT_EQ(runTool(QString::fromLatin1(kExiftool), {"-b", "-icc_profile", out}), profiles[r.used]);

    // the format's own loads, of the document and of the plane, say it alike
    const QStringList expected = *r.ambiguity ? QStringList{warning} : QStringList();
    {
        Nuvel::Document::FileFormat::FileFormatJpeg format;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        snapshots_t snapshots;
        ASSERT_TRUE(format.LoadData(&buffer, snapshots, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(format.LoadWarnings(), expected);
    }
    {
        Nuvel::Document::FileFormat::FileFormatJpeg format;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(format.LoadWarnings(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, JpegProfileAmbiguity,
    ::testing::Values(
        AmbiguityRow{"three_parts", {{0, 0, 3, 1, 3}, {0, 1, 3, 2, 3}, {0, 2, 3, 3, 3}}, 0, ""},
        // "2 of 3" twice, the second with another profile's bytes
        AmbiguityRow{"two_of_three_twice",
                     {{0, 0, 3, 1, 3}, {0, 1, 3, 2, 3}, {1, 1, 3, 2, 3}, {0, 2, 3, 3, 3}},
                     0,
                     "its JPEG segments hold segment 2 of 3 more than once, with different data; the first of each "
                     "in the file was used"},
        AmbiguityRow{"two_of_three_twice_after_the_last",
                     {{0, 0, 3, 1, 3}, {0, 1, 3, 2, 3}, {0, 2, 3, 3, 3}, {1, 1, 3, 2, 3}},
                     0,
                     "its JPEG segments hold segment 2 of 3 more than once, with different data; the first of each "
                     "in the file was used"},
        // two whole sets: the first in the file, in either order
        AmbiguityRow{"two_sets_adobe_first",
                     {{0, 0, 2, 1, 2}, {0, 1, 2, 2, 2}, {1, 0, 2, 1, 2}, {1, 1, 2, 2, 2}},
                     0,
                     "its JPEG segments hold segment 1, 2 of 2 more than once, with different data; the first of "
                     "each in the file was used"},
        AmbiguityRow{"two_sets_lstar_first",
                     {{1, 0, 2, 1, 2}, {1, 1, 2, 2, 2}, {0, 0, 2, 1, 2}, {0, 1, 2, 2, 2}},
                     1,
                     "its JPEG segments hold segment 1, 2 of 2 more than once, with different data; the first of "
                     "each in the file was used"},
        AmbiguityRow{"two_sets_interleaved",
                     {{1, 0, 2, 1, 2}, {0, 0, 2, 1, 2}, {1, 1, 2, 2, 2}, {0, 1, 2, 2, 2}},
                     1,
                     "its JPEG segments hold segment 1, 2 of 2 more than once, with different data; the first of "
                     "each in the file was used"},
        AmbiguityRow{"one_of_one_twice_adobe_first", {{0, 0, 1, 1, 1}, {1, 0, 1, 1, 1}}, 0,
                     "its JPEG segments hold segment 1 of 1 more than once, with different data; the first of each "
                     "in the file was used"},
        AmbiguityRow{"one_of_one_twice_lstar_first", {{1, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}, 1,
                     "its JPEG segments hold segment 1 of 1 more than once, with different data; the first of each "
                     "in the file was used"}),
    [](const ::testing::TestParamInfo<AmbiguityRow>& info) { return std::string(info.param.name); });

// The same segment twice, byte for byte: nothing is ambiguous, nothing said
// (exiftool still notes the repeated number).
TEST(JpegProfileAmbiguity, TheSameSegmentTwiceIsNoAmbiguity)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const QByteArray profiles[2] = {ambiguityRead(QString::fromLatin1(kAmbiguityAdobe)),
                                    ambiguityRead(QString::fromLatin1(kAmbiguityLstar))};
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString sound = dir->filePath("sound.jpg"), in = dir->filePath("in.jpg"), out = dir->filePath("out.png");
    bool ok = false;
    runTool(QString::fromLatin1(kConvert), {"-size", "8x8", "xc:rgb(200,100,50)", sound}, &ok);
    ASSERT_TRUE(ok);
    for (const auto& layout : {std::vector<AmbiguitySegment>{{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}},
                               std::vector<AmbiguitySegment>{{0, 0, 2, 1, 2}, {0, 0, 2, 1, 2}, {0, 1, 2, 2, 2}}}) {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(withSegments(ambiguityRead(sound), layout, profiles));
        f.close();
        const HostConvert got = hostConvert(in, out);
        EXPECT_EQ(got.status, 0);
        EXPECT_TRUE(got.said.isEmpty()) << got.said.toStdString();
        EXPECT_EQ(runTool(QString::fromLatin1(kExiftool), {"-b", "-icc_profile", out}), profiles[0]);
    }
}

TEST(JpegProfileAmbiguity, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue(
        {QStringLiteral("The embedded colour profile is ambiguous (%1): the colours may be wrong."),
         QStringLiteral("its JPEG segments hold segment %1 of %2 more than once, with different data; the first of "
                        "each in the file was used")});
}

} // namespace
