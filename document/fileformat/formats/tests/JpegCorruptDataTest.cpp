// JPEG files whose entropy-coded data is corrupt: libjpeg warns and goes
// on, and so does the reader, which says so in "/TMP/FileHints"
// "CorruptData" with libjpeg's first warning and their count. Each case is
// compared with djpeg's verdict (it exits with 2 after any warning) and its
// pixels: the file is decoded as djpeg decodes it.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "Tools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstring>
#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

inline const char* const kCjpeg = "/usr/bin/cjpeg"; // libjpeg-turbo-progs

const std::vector<Channel> kColour = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

// What djpeg says of a file, its warnings printed one a line (-v -v -v
// prints every warning, not only the first).
struct DjpegVerdict {
    int exitCode = -1;
    QStringList warnings;
    Pnm pixels;
};

DjpegVerdict djpegVerdict(const QString& path)
{
    DjpegVerdict v;
    QProcess p;
    p.start(QString::fromLatin1(kDjpeg), {QStringLiteral("-v"), QStringLiteral("-v"), QStringLiteral("-v"),
                                          QStringLiteral("-pnm"), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "djpeg " << path.toStdString();
        return v;
    }
    v.exitCode = p.exitCode();
    v.pixels = parsePnm(p.readAllStandardOutput());
    // libjpeg's warnings of a decode, as its message table words them
    const QRegularExpression warning(QStringLiteral(
        "^(Corrupt JPEG data|Premature end of JPEG file|Inconsistent progression|Invalid SOS parameters|"
        "Warning: unknown Adobe)"));
    for (const QString& line : QString::fromLatin1(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (warning.match(line).hasMatch())
            v.warnings << line;
    return v;
}

struct Loaded {
    bool ok = false;
    QString error, damaged, corrupt;
    PixelPlane plane;
};

Loaded load(const QByteArray& bytes)
{
    Loaded r;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatJpeg format;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    r.ok = format.LoadPlane(&buffer, r.plane, profile, metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    if (r.ok && metadata->IsExistSection("/TMP/FileHints")) {
        r.damaged = metadata->GetSection("/TMP/FileHints")->GetValue(kDamaged).toString();
        r.corrupt = metadata->GetSection("/TMP/FileHints")->GetValue(kCorruptData).toString();
    }
    EXPECT_EQ(PictureDamage(metadata), r.damaged.isEmpty() ? r.corrupt : r.damaged);
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QString fixture(const char* name)
{
    return QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/") + QLatin1String(name);
}

// A changed copy of a JPEG: `count` bytes at `offset` set to `value`.
QByteArray overwritten(QByteArray bytes, int offset, int count, char value)
{
    for (int i = 0; i < count && offset + i < bytes.size(); ++i)
        bytes[offset + i] = value;
    return bytes;
}

struct CorruptCase {
    const char* name;
    QByteArray bytes;
    bool corrupt;        // the reader's "CorruptData": libjpeg warned of corrupt data
    bool damaged = false; // the reader's "Damaged": the data ends inside the image
    // djpeg warns (exits with 2): of corrupt data, of a cut, and of a
    // missing end marker, which costs no pixel and is not marked
    bool djpegWarns = corrupt || damaged;
};

// The fixtures (the photo at 384 x 256 from tests/data of the host) and
// damaged copies of the sound photo, baseline and progressive.
std::vector<CorruptCase> corruptCases()
{
    const QByteArray stray = readAll(fixture("stray-byte.jpg"));
    // The sound photo: the fixture without its five stray bytes.
    QByteArray sound = stray.left(stray.size() - 7) + QByteArray("\xFF\xD9", 2);
    // The same photo progressive: djpeg's pixels of it through cjpeg.
    QByteArray progressive;
    {
        std::unique_ptr<QTemporaryDir> dir(workDir());
        const QString soundPath = dir->filePath(QStringLiteral("sound.jpg"));
        const QString pixels = dir->filePath(QStringLiteral("sound.ppm"));
        QFile f(soundPath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sound);
        f.close();
        bool ok = false;
        QFile ppm(pixels);
        EXPECT_TRUE(ppm.open(QIODevice::WriteOnly));
        ppm.write(runTool(QString::fromLatin1(kDjpeg), {QStringLiteral("-pnm"), soundPath}, &ok));
        ppm.close();
        EXPECT_TRUE(ok);
        progressive = runTool(QString::fromLatin1(kCjpeg),
                              {QStringLiteral("-progressive"), QStringLiteral("-quality"), QStringLiteral("90"), pixels},
                              &ok);
        EXPECT_TRUE(ok);
    }
    return {
        {"sound", sound, false},
        {"corrupt-data.jpg", readAll(fixture("corrupt-data.jpg")), true},
        {"stray-byte.jpg", stray, true},
        // damage the decoder cannot see (the bytes decode as other
        // coefficients): nothing to say, for djpeg either
        {"ones at 5000", overwritten(sound, 5000, 16, '\x55'), false},
        {"zeros at 30000", overwritten(sound, 30000, 24, 0), true},
        // a run of 0xFF reads as fill before a marker inside the data: the
        // scan ends there and libjpeg fills its rest
        {"0xFF at 25000", overwritten(sound, 25000, 24, '\xFF'), true},
        {"a restart marker inside the data", overwritten(sound, 9000, 2, 0).replace(9000, 2, "\xFF\xD3", 2), true},
        {"no end marker", sound.left(sound.size() - 2), false, false, true},
        // cut short, but ending with an end marker: the cut is said (as
        // "Damaged"), not corrupt data besides
        {"cut, then an end marker", sound.left(sound.size() / 2) + QByteArray("\xFF\xD9", 2), false, true},
        {"progressive", progressive, false},
        {"progressive, zeros at 6000", overwritten(progressive, 6000, 24, 0), true},
        {"progressive, 0x7F at 1500", overwritten(progressive, 1500, 24, '\x7F'), true},
        {"progressive, zeros at 15000", overwritten(progressive, 15000, 24, 0), true},
    };
}

TEST(JpegCorruptData, IsMarkedWithLibjpegsWarningsAndDecodedAsDjpegDoes)
{
    ASSERT_TRUE(toolsPresent({kDjpeg, kCjpeg}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const CorruptCase& c : corruptCases()) {
        SCOPED_TRACE(c.name);
        const QString path = dir->filePath(QStringLiteral("case.jpg"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        const DjpegVerdict reference = djpegVerdict(path);
        ASSERT_GT(reference.pixels.width, 0);
        EXPECT_EQ(reference.exitCode, c.djpegWarns ? 2 : 0);

        const Loaded r = load(c.bytes);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(!r.damaged.isEmpty(), c.damaged) << r.damaged.toStdString();
        EXPECT_EQ(!r.corrupt.isEmpty(), c.corrupt) << r.corrupt.toStdString();
        if (c.corrupt) {
            ASSERT_FALSE(reference.warnings.isEmpty());
            // libjpeg's words (the first warning, as djpeg prints it) and
            // how many there were
            EXPECT_TRUE(r.corrupt.contains(QLatin1Char('"') + reference.warnings.first() + QLatin1Char('"')))
                << r.corrupt.toStdString() << " / " << reference.warnings.first().toStdString();
            const QString count = QStringLiteral("; warnings: %1)").arg(reference.warnings.size());
            EXPECT_TRUE(r.corrupt.endsWith(count)) << r.corrupt.toStdString() << " / " << count.toStdString();
        }
        // decoded on past the damage, as libjpeg does
        ASSERT_EQ(r.plane.width(), reference.pixels.width);
        ASSERT_EQ(r.plane.height(), reference.pixels.height);
        const std::vector<std::uint8_t> got = samples(r.plane, kColour, 1);
        ASSERT_EQ(got.size(), std::size_t(reference.pixels.data.size()));
        EXPECT_EQ(std::memcmp(got.data(), reference.pixels.data.constData(), got.size()), 0);
    }
}

// The stray byte costs no pixel; the zeroed bytes make most pixels wrong,
// which the reader cannot tell from the data: both are marked alike.
TEST(JpegCorruptData, TheFixturesAreWhatTheySayTheyAre)
{
    const QByteArray stray = readAll(fixture("stray-byte.jpg"));
    const QByteArray sound = stray.left(stray.size() - 7) + QByteArray("\xFF\xD9", 2);
    const Loaded reference = load(sound);
    ASSERT_TRUE(reference.ok);
    EXPECT_TRUE(reference.corrupt.isEmpty());
    const std::vector<std::uint8_t> right = samples(reference.plane, kColour, 1);
    auto wrongShare = [&](const Loaded& r) {
        const std::vector<std::uint8_t> got = samples(r.plane, kColour, 1);
        EXPECT_EQ(got.size(), right.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i + 2 < got.size() && i + 2 < right.size(); i += 3) {
            int most = 0;
            for (int k = 0; k < 3; ++k)
                most = std::max(most, std::abs(int(got[i + k]) - int(right[i + k])));
            wrong += most > 25 ? 1 : 0;
        }
        return double(wrong) / double(right.size() / 3);
    };
    const Loaded strayLoaded = load(stray);
    EXPECT_EQ(wrongShare(strayLoaded), 0.0);
    EXPECT_EQ(strayLoaded.corrupt,
              QStringLiteral("The image data is corrupt (libjpeg: \"Corrupt JPEG data: 1 extraneous bytes before "
                             "marker 0xd9\"; warnings: 1)"));
    const Loaded corrupt = load(readAll(fixture("corrupt-data.jpg")));
    EXPECT_GT(wrongShare(corrupt), 0.5);
    EXPECT_EQ(corrupt.corrupt,
              QStringLiteral("The image data is corrupt (libjpeg: \"Corrupt JPEG data: 47 extraneous bytes before "
                             "marker 0xd9\"; warnings: 1)"));
}

} // namespace
