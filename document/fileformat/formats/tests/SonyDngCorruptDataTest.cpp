// Damaged sensor data in Sony ARW and DNG files that still decodes: samples
// that come out beyond their depth are said ("The image data is corrupt
// (samples beyond their N bits: M)"), the picture painted as read, where
// dcraw says "Corrupt data near" and develops it too. Sony's Huffman-coded
// rows (the A100's), Sony's two-byte samples of a 14-bit depth, and the
// lossless JPEG of a DNG: bytes changed at many places against dcraw's
// verdict on each, and through corvanta-host on a file on disk.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace SonyDngCorruptDataTests {

using namespace FormatTests;
using namespace CameraRawTests;
using Nuvel::DataStorage::PixelPlane;

namespace {

QByteArray corpusFile(const char* name)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/arw/fuzz/corpus/") +
            QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

using Verdict = CorruptVerdict;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Tally {
    int theirs = 0; // dcraw said "Corrupt data near"
    int said = 0;   // ours said corrupt data
};

// `change` applied to `sound` at each of `places`: where dcraw says
// "Corrupt data near" ours says corrupt data too (or refuses, never a silent
// picture); where ours says corrupt data, dcraw does; where ours loads
// without that, it says nothing.
Tally againstDcraw(const QByteArray& sound, const std::vector<int>& places, unsigned char change,
                   const std::function<std::unique_ptr<FileFormatBase>()>& make, const QString& dir,
                   const char* suffix)
{
    Tally t;
    for (const int at : places) {
        SCOPED_TRACE(at);
        QByteArray file = sound;
        file[at] = char(file[at] ^ change);
        const QString path = dir + QStringLiteral("/change-%1.").arg(at) + suffix;
        writeBytes(path, file);
        const bool theirs = dcrawSensorWords(path).contains("Corrupt data near");
        const Verdict ours = loadForDamage(file, make);
        const bool corrupt = ours.loaded && ours.said.startsWith("The image data is corrupt (samples beyond their ");
        if (theirs) {
            EXPECT_TRUE(corrupt || !ours.loaded) << ours.said.toStdString();
        }
        if (corrupt) {
            EXPECT_TRUE(theirs) << ours.said.toStdString();
        }
        if (ours.loaded && !corrupt) {
            EXPECT_TRUE(ours.said.isEmpty()) << ours.said.toStdString();
        }
        t.theirs += theirs;
        t.said += corrupt;
        QFile::remove(path);
    }
    return t;
}

std::unique_ptr<FileFormatBase> makeArw() { return std::unique_ptr<FileFormatBase>(new FileFormatArw); }
std::unique_ptr<FileFormatBase> makeDng() { return std::unique_ptr<FileFormatBase>(new FileFormatDng); }

} // namespace

// The A100's Huffman-coded rows (12 bits, 1198 bytes from byte 8): every
// fifth byte of them changed by one bit (the high one, then the low one).
TEST(SonyDngCorruptData, SonyHuffmanSumsBeyondTwelveBitsAreSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray sound = corpusFile("a100-mrw-le-nokey");
    ASSERT_TRUE(loadForDamage(sound, makeArw).loaded);
    EXPECT_EQ(loadForDamage(sound, makeArw).said, QString());
    std::vector<int> places;
    for (int at = 8; at < 8 + 1198; at += 5)
        places.push_back(at);
    Tally high = againstDcraw(sound, places, 0x80, makeArw, dir.path(), "arw");
    Tally low = againstDcraw(sound, places, 0x01, makeArw, dir.path(), "arw");
    EXPECT_GE(high.said + low.said, 100);
    std::printf("ARW Huffman: dcraw %d, ours %d of %zu changed bytes said as corrupt data\n",
                high.theirs + low.theirs, high.said + low.said, 2 * places.size());
}

// Two-byte samples of a 14-bit depth (ILCE-7RM2 layout): the top bits of
// sample bytes set, and low bits changed (within the depth: no word).
TEST(SonyDngCorruptData, SonyTwoByteSamplesBeyondTheirDepthAreSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray sound = corpusFile("unpacked14");
    ASSERT_TRUE(loadForDamage(sound, makeArw).loaded);
    EXPECT_EQ(loadForDamage(sound, makeArw).said, QString());
    // StripOffsets 8, 4096 bytes of 64 x 32 little-endian samples: the odd
    // bytes are the high ones.
    std::vector<int> highBytes, lowBytes;
    for (int at = 8 + 1; at < 8 + 4096; at += 2 * 37)
        highBytes.push_back(at);
    for (int at = 8; at < 8 + 4096; at += 2 * 41)
        lowBytes.push_back(at);
    const Tally beyond = againstDcraw(sound, highBytes, 0xC0, makeArw, dir.path(), "arw");
    const Tally within = againstDcraw(sound, lowBytes, 0x01, makeArw, dir.path(), "arw");
    EXPECT_EQ(beyond.said, int(highBytes.size()));
    EXPECT_EQ(beyond.theirs, int(highBytes.size()));
    EXPECT_EQ(within.said, 0);
    EXPECT_EQ(within.theirs, 0);
}

// A DNG of 12-bit lossless JPEG (the test writer's; dcraw decodes it):
// bytes of its scan changed at 40 places.
TEST(SonyDngCorruptData, DngLosslessSamplesBeyondTheirPrecisionAreSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DngTesting::DngOptions o;
    o.bits = 12;
    o.compression = 7;
    o.width = 96;
    o.height = 64;
    std::vector<std::uint16_t> samples(std::size_t(o.width) * o.height);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            samples[std::size_t(y) * o.width + x] = std::uint16_t(200 + (x * 37 + y * 23) % 3500);
    const std::vector<unsigned char> bytes = DngTesting::DngWriter::write(samples, o);
    const QByteArray sound(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    {
        const QString path = dir.filePath("sound.dng");
        writeBytes(path, sound);
        EXPECT_EQ(dcrawSensorWords(path), QString());
    }
    ASSERT_TRUE(loadForDamage(sound, makeDng).loaded);
    EXPECT_EQ(loadForDamage(sound, makeDng).said, QString());
    const int sof3 = sound.indexOf(QByteArray("\xFF\xC3", 2));
    ASSERT_GT(sof3, 0);
    const int sos = sound.indexOf(QByteArray("\xFF\xDA", 2), sof3);
    ASSERT_GT(sos, 0);
    const int scan = sos + 2 + ((uchar(sound[sos + 2]) << 8) | uchar(sound[sos + 3]));
    int end = sound.indexOf(QByteArray("\xFF\xD9", 2), scan);
    if (end < 0)
        end = sound.size();
    ASSERT_GT(end - scan, 1000);
    std::vector<int> places;
    for (int k = 1; k <= 40; ++k)
        places.push_back(scan + int(std::int64_t(end - scan - 64) * k / 41));
    const Tally t = againstDcraw(sound, places, 0x5A, makeDng, dir.path(), "dng");
    EXPECT_GE(t.said, 3);
    std::printf("DNG: dcraw %d, ours %d of %zu changed bytes said as corrupt data\n", t.theirs, t.said,
                places.size());
}

// Through the program: the 14-bit ARW with one sample's top bits set
// converts, status 0, with the words of its damage; dcraw says "Corrupt
// data near"; the sound file says nothing.
TEST(SonyDngCorruptData, ThroughTheProgramCorruptDataIsSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray sound = corpusFile("unpacked14");
    QByteArray file = sound;
    file[8 + 2 * 700 + 1] = char(file[8 + 2 * 700 + 1] | 0xC0);
    const QString path = dir.filePath("corrupt.arw");
    writeBytes(path, file);
    EXPECT_TRUE(dcrawSensorWords(path).contains("Corrupt data near"));
    const HostConvert r = hostConvert(path, dir.filePath("out.png"));
    EXPECT_EQ(r.status, 0) << r.said.toStdString();
    EXPECT_EQ(r.said, QStringLiteral("corvanta-host: the image %1 is damaged: The image data is corrupt "
                                     "(samples beyond their 14 bits: 1); converting it as read\n")
                          .arg(path));
    EXPECT_FALSE(r.written.isNull());
    const QString soundPath = dir.filePath("sound.arw");
    writeBytes(soundPath, sound);
    const HostConvert s = hostConvert(soundPath, dir.filePath("sound.png"));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.said, QString());
}

} // namespace SonyDngCorruptDataTests
