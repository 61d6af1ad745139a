// Damaged compressed data in Canon files (CRW blocks, CR2 lossless JPEG)
// that still decodes: samples that come out beyond their depth are said
// ("The image data is corrupt (samples beyond their 10 bits: N)"), the
// picture painted as read, where dcraw says "Corrupt data near" and
// develops it too. One byte of the compressed data changed at many places
// of a real CRW and of a CR2, against dcraw's verdict on each, and through
// corvanta-host on files on disk.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace CanonCorruptDataTests {

using namespace FormatTests;
using namespace CameraRawTests;
using Nuvel::DataStorage::PixelPlane;

namespace {

QString g2()
{
    return QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW");
}

using Verdict = CorruptVerdict;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One byte of `sound` changed at each of `places`: where dcraw says
// "Corrupt data near" ours says corrupt data too (or refuses, never a
// silent picture); where ours says corrupt data, dcraw does. Answers how
// many ours said.
int againstDcraw(const QByteArray& sound, const std::vector<int>& places,
                 const std::function<std::unique_ptr<FileFormatBase>()>& make, const QString& dir,
                 const char* suffix)
{
    int said = 0;
    for (const int at : places) {
        SCOPED_TRACE(at);
        QByteArray file = sound;
        file[at] = char(file[at] ^ 0x5A);
        const QString path = dir + QStringLiteral("/flip-%1.").arg(at) + suffix;
        writeFile(path, file);
        const bool theirs = dcrawSensorWords(path).contains("Corrupt data near");
        const Verdict ours = loadForDamage(file, make);
        const bool corrupt = ours.loaded && ours.said.startsWith("The image data is corrupt (samples beyond their ");
        if (theirs) {
            EXPECT_TRUE(corrupt || !ours.loaded) << ours.said.toStdString();
        }
        if (corrupt) {
            EXPECT_TRUE(theirs);
        }
        if (ours.loaded && !corrupt) {
            EXPECT_TRUE(ours.said.isEmpty()) << ours.said.toStdString();
        }
        said += corrupt;
        QFile::remove(path);
    }
    return said;
}

} // namespace

// The real PowerShot G2 file: bytes of its compressed blocks changed at 24
// places spread over them.
TEST(CanonCorruptData, CrwBlocksBeyondTheirDepthAreSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(g2());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sound = f.readAll();
    const auto make = [] { return std::unique_ptr<FileFormatBase>(new FileFormatCRW); };
    ASSERT_TRUE(loadForDamage(sound, make).loaded);
    EXPECT_EQ(loadForDamage(sound, make).said, QString());
    std::vector<int> places;
    // The blocks lie from the heap's start (26) to near its end.
    for (int k = 1; k <= 24; ++k)
        places.push_back(26 + int(std::int64_t(sound.size() - 200000) * k / 25));
    const int said = againstDcraw(sound, places, make, dir.path(), "crw");
    EXPECT_GE(said, 3);
    std::printf("CRW: %d of %zu changed bytes said as corrupt data\n", said, places.size());
}

// A CR2 of the test writer (dcraw decodes its stream exactly): bytes of its
// lossless-JPEG scan changed at 40 places.
TEST(CanonCorruptData, Cr2SamplesBeyondTheirPrecisionAreSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Cr2Testing::Cr2Options o;
    o.components = 4;
    o.slices = {1, 128, 128};
    const QByteArray sound = Cr2Testing::bytes(Cr2Testing::Cr2Writer::write(Cr2Testing::testSensor(o, 5), o));
    const auto make = [] { return std::unique_ptr<FileFormatBase>(new FileFormatCr2); };
    ASSERT_TRUE(loadForDamage(sound, make).loaded);
    EXPECT_EQ(loadForDamage(sound, make).said, QString());
    // The raw stream: its lossless frame (SOF3), then its scan after SOS.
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
    const int said = againstDcraw(sound, places, make, dir.path(), "cr2");
    EXPECT_GE(said, 3);
    std::printf("CR2: %d of %zu changed bytes said as corrupt data\n", said, places.size());
}

// Through the program: the real CRW with one byte changed converts, status
// 0, with the words of its damage; the sound file says nothing.
TEST(CanonCorruptData, ThroughTheProgramCorruptDataIsSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(g2());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray file = f.readAll();
    const int at = 700000;
    file[at] = char(file[at] ^ 0x5A);
    const QString path = dir.filePath("corrupt.crw");
    writeFile(path, file);
    EXPECT_TRUE(dcrawSensorWords(path).contains("Corrupt data near"));
    const HostConvert r = hostConvert(path, dir.filePath("out.png"));
    EXPECT_EQ(r.status, 0) << r.said.toStdString();
    EXPECT_TRUE(r.said.startsWith(QStringLiteral("corvanta-host: the image %1 is damaged: The image data is corrupt "
                                                 "(samples beyond their 10 bits: ")
                                      .arg(path)))
        << r.said.toStdString();
    EXPECT_TRUE(r.said.endsWith("); converting it as read\n")) << r.said.toStdString();
    EXPECT_EQ(r.said.count('\n'), 1);
    EXPECT_FALSE(r.written.isNull());
    const HostConvert sound = hostConvert(g2(), dir.filePath("sound.png"));
    EXPECT_EQ(sound.status, 0);
    EXPECT_EQ(sound.said, QString());
}

} // namespace CanonCorruptDataTests
