// Camera files whose directories follow the sensor data (PEF, ARW, and SRW
// files laid out so), cut short: every cut is said as a file that ends or
// by the directory or tag that lies past the end, through the program (a
// file on disk, named as its format's), never "not a picture this program
// reads"; dcraw says "Unexpected end of file" of a cut before the first
// directory. --accept-partial gives the note that it does not apply.
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tests/ArwWriter.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/tests/SonyEncoders.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace CameraCutDirectoriesTests {

using namespace FormatTests;

struct CutFile {
    const char* extension;
    QByteArray bytes;
};

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// A file whose IFD0 follows the sensor data: the writer's, with IFD0 copied
// to the end (its values stay where they are) and the header pointing there.
QByteArray directoriesLast(const QByteArray& file)
{
    const bool little = file[0] == 'I';
    auto u = [&](int at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(std::uint8_t(file[at + i])) << (little ? 8 * i : 8 * (n - 1 - i));
        return v;
    };
    const int ifd0 = int(u(4, 4));
    const int n = int(u(ifd0, 2));
    QByteArray out = file;
    if (out.size() % 2)
        out += char(0);
    const std::uint32_t at = std::uint32_t(out.size());
    out += file.mid(ifd0, 2 + 12 * n + 4);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char((at >> (little ? 8 * i : 8 * (3 - i))) & 0xFF);
    return out;
}

std::vector<CutFile> cutFiles()
{
    std::vector<CutFile> r;
    {
        PefTesting::PefOptions o;
        const std::vector<unsigned short> s = CameraRawTests::TestMosaic(o.width, o.height, 12, 4);
        r.push_back({"pef", directoriesLast(bytesOf(PefTesting::PefWriter::write(
                                std::vector<std::uint16_t>(s.begin(), s.end()), o)))});
    }
    {
        ArwTesting::ArwOptions o;
        o.model = "NEX-7";
        o.width = 64;
        o.height = 32;
        o.bits = 8;
        o.compression = 32767;
        o.sonyCurve = {8000, 10400, 12900, 14100};
        std::vector<std::uint16_t> unused;
        RawTesting::EncodeSony8(64, 32, 13, o.rawData, unused);
        r.push_back({"arw", directoriesLast(bytesOf(ArwTesting::ArwWriter::write(o)))});
    }
    {
        CameraRawTesting::SrwOptions o;
        r.push_back({"srw", directoriesLast(bytesOf(CameraRawTesting::WriteSrw(
                                CameraRawTests::TestMosaic(o.width, o.height, o.bits, 5), o)))});
    }
    return r;
}

std::uint32_t firstDirectory(const QByteArray& f)
{
    const bool little = f[0] == 'I';
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(f[4 + i])) << (little ? 8 * i : 8 * (3 - i));
    return v;
}

TEST(CameraCutDirectories, EveryCutIsSaidAsAFileThatEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const CutFile& c : cutFiles()) {
        SCOPED_TRACE(c.extension);
        const QString sound = dir.filePath(QStringLiteral("sound.%1").arg(QLatin1String(c.extension)));
        {
            QFile out(sound);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        const HostConvert whole = hostConvert(sound, dir.filePath("whole.png"));
        ASSERT_EQ(whole.status, 0) << whole.said.toStdString();
        const int ifd0 = int(firstDirectory(c.bytes));
        // (Cuts through the sensor data, at the first directory, inside it,
        // and inside its last entry.)
        std::vector<int> cuts{ifd0 - 1, ifd0, ifd0 + 1, ifd0 + 2 + 12, c.bytes.size() - 5};
        for (int k = 1; k < 8; ++k)
            cuts.push_back(int(std::int64_t(ifd0) * k / 8));
        for (const int cut : cuts) {
            SCOPED_TRACE(cut);
            const QString path = dir.filePath(QStringLiteral("cut.%1").arg(QLatin1String(c.extension)));
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes.left(cut));
            out.close();
            const HostConvert got = hostConvert(path, dir.filePath("cut.png"));
            EXPECT_EQ(got.status, 3) << got.said.toStdString();
            EXPECT_TRUE(got.written.isNull());
            EXPECT_FALSE(got.said.contains(QStringLiteral("not a picture"))) << got.said.toStdString();
            const bool said = got.said.contains(QStringLiteral("the file ends before the image is complete")) ||
                              got.said.contains(QStringLiteral("runs past the end of the file")) ||
                              got.said.contains(QStringLiteral("lie past the end of the file"));
            EXPECT_TRUE(said) << got.said.toStdString();
            if (cut == ifd0 - 1) {
                EXPECT_TRUE(got.said.contains(QStringLiteral("the file ends before the image is complete")))
                    << got.said.toStdString();
                const HostConvert partial = hostConvert(path, dir.filePath("cut.png"), {"--accept-partial"});
                EXPECT_EQ(partial.status, 3);
                EXPECT_TRUE(partial.said.contains(QStringLiteral("--accept-partial does not apply")))
                    << partial.said.toStdString();
                QProcess dcraw;
                dcraw.setProcessChannelMode(QProcess::MergedChannels);
                dcraw.start(QStringLiteral("/usr/bin/dcraw"), {"-D", "-c", path});
                ASSERT_TRUE(dcraw.waitForFinished(60000));
                EXPECT_TRUE(dcraw.readAll().contains("Unexpected end of file"));
            }
        }
    }
}

// A file of another name (no camera format's) with the same bytes is left
// to the formats that know it by its content: none, as before.
TEST(CameraCutDirectories, AFileNamedOtherwiseIsNotTakenForACameraFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CutFile c = cutFiles().front();
    const QString path = dir.filePath("cut.bin");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(c.bytes.left(int(firstDirectory(c.bytes)) - 1));
    out.close();
    const HostConvert got = hostConvert(path, dir.filePath("cut.png"));
    EXPECT_EQ(got.status, 3);
    EXPECT_TRUE(got.said.contains(QStringLiteral("not a picture this program reads"))) << got.said.toStdString();
}

} // namespace CameraCutDirectoriesTests
