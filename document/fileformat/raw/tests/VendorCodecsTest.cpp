// The vendor row codecs against test-only encoders, known bit patterns and
// (for the real Canon file) the outside decoders dcraw and LibRaw.

#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

using namespace Nuvel::Document::FileFormat::Codecs;

namespace {

QByteArray ReadWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A 16-bit binary PGM written by a reference tool to stdout.
bool RunPgm(const QString& program, const QStringList& args, const QString& workDir, const QString& outFile,
            int& width, int& height, std::vector<unsigned short>& samples)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return false;
    p.waitForFinished(120000);
    const QByteArray pgm = outFile.isEmpty() ? p.readAllStandardOutput() : ReadWhole(outFile);
    // P5\n<w> <h>\n<max>\n
    int fields[3] = {};
    int pos = 2, k = 0;
    if (!pgm.startsWith("P5"))
        return false;
    while (k < 3 && pos < pgm.size()) {
        while (pos < pgm.size() && std::isspace(static_cast<unsigned char>(pgm[pos])))
            ++pos;
        int v = 0;
        while (pos < pgm.size() && std::isdigit(static_cast<unsigned char>(pgm[pos])))
            v = v * 10 + (pgm[pos++] - '0');
        fields[k++] = v;
    }
    ++pos;
    width = fields[0];
    height = fields[1];
    if (pgm.size() - pos < qint64(width) * height * 2)
        return false;
    samples.resize(std::size_t(width) * std::size_t(height));
    const unsigned char* d = reinterpret_cast<const unsigned char*>(pgm.constData()) + pos;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<unsigned short>(d[2 * i] << 8 | d[2 * i + 1]);
    return true;
}

} // namespace

// The real CRW file: the raw stream of a PowerShot S40 (CIFF heap from byte
// 26, the coded samples from byte 540, no low bits, table set 1) against LibRaw's whole
// raw area and dcraw's image area.
TEST(RawCanon, RealCrwFileAgainstDcrawAndLibRaw)
{
    const QString name = QStringLiteral("Canon_PowerShot_S40_CRW_0113.CRW");
    const QByteArray file = ReadWhole(QStringLiteral(CORVANTA_RAW_DATA "/") + name);
    ASSERT_GT(file.size(), 540);
    const int width = 2376, height = 1728;
    std::vector<unsigned short> ours(std::size_t(width) * height);
    // The camera's decoder-table record names set 1.
    CrwHuffmanCodec codec(width, 1);
    ASSERT_TRUE(codec.Reset(reinterpret_cast<const unsigned char*>(file.constData()) + 540,
                            std::size_t(file.size()) - 540));
    for (int y = 0; y < height; ++y)
        ASSERT_EQ(codec.DecodeRow(ours.data() + std::size_t(y) * width, width), width) << y;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANTA_RAW_DATA "/") + name, dir.filePath(QStringLiteral("s40.crw"))));
    int w = 0, h = 0;
    std::vector<unsigned short> libraw;
    ASSERT_TRUE(RunPgm(QStringLiteral("unprocessed_raw"), {QStringLiteral("s40.crw")}, dir.path(),
                       dir.filePath(QStringLiteral("s40.crw.pgm")), w, h, libraw))
        << "unprocessed_raw (libraw-bin) is needed";
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    EXPECT_TRUE(libraw == ours);
    std::vector<unsigned short> dcraw;
    ASSERT_TRUE(RunPgm(QStringLiteral("dcraw"), {"-D", "-4", "-t", "0", "-c", "s40.crw"}, dir.path(), QString(), w, h,
                       dcraw))
        << "dcraw is needed";
    ASSERT_EQ(w, 2312);
    ASSERT_EQ(h, 1720);
    std::size_t differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differ += dcraw[std::size_t(y) * w + x] != ours[std::size_t(y + 6) * width + x + 12];
    EXPECT_EQ(differ, 0u);
}
