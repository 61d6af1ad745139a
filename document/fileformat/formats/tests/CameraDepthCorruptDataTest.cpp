// Samples that come out of a camera file's sensor data beyond the depth the
// file gives them: counted after each row's decode by every camera reader
// (CameraSensor::CountBeyondDepth) and said by the load as Sony's and DNG's
// are ("The image data is corrupt (samples beyond their N bits: M)"), the
// picture developed as read; dcraw says "Corrupt data near" on such files
// where it decodes them. Each case is a sound fixture of the fuzz corpora
// with bytes edited where they stand: the top bits of RAF 16-bit words, and
// the depth (BitsPerSample) of SRW, RW2 and PEF files lowered below their
// samples.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace CameraDepthCorruptDataTests {

using namespace FormatTests;
using namespace CameraRawTests;
using Nuvel::DataStorage::PixelPlane;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;
using Nuvel::Document::FileFormat::FileFormatBase;

namespace {

QByteArray corpusFile(const char* format, const char* name)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/") + QString::fromLatin1(format) +
            QStringLiteral("/fuzz/corpus/") + QString::fromLatin1(name));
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

// The file's SHORT entries of `tag` holding one value set to `value`, in
// the byte order of its header, wherever they stand; answers how many.
int setShortEntries(QByteArray& f, unsigned tag, unsigned value)
{
    const bool big = f.startsWith("MM");
    auto get = [&](int at, int n) {
        unsigned v = 0;
        for (int i = 0; i < n; ++i)
            v |= unsigned(uchar(f[at + i])) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    int changed = 0;
    for (int at = 0; at + 12 <= f.size(); ++at) {
        if (get(at, 2) != tag || get(at + 2, 2) != 3 || get(at + 4, 4) != 1)
            continue;
        f[at + (big ? 8 : 9)] = char(value >> 8);
        f[at + (big ? 9 : 8)] = char(value & 0xFF);
        ++changed;
    }
    return changed;
}

template <class F> std::unique_ptr<FileFormatBase> make() { return std::unique_ptr<FileFormatBase>(new F); }

// The count ours says, or -1 for none.
long long saidCount(const Verdict& v, int bits)
{
    const QRegularExpression said(
        QStringLiteral("^The image data is corrupt \\(samples beyond their %1 bits: (\\d+)\\)$").arg(bits));
    const QRegularExpressionMatch m = said.match(v.said);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace

// Each fixture loads as it stands and says nothing, as dcraw does where it
// decodes it.
TEST(CameraDepthCorruptData, SoundFixturesSayNothing)
{
    const struct {
        const char* format;
        const char* name;
        std::function<std::unique_ptr<FileFormatBase>()> make;
    } sound[] = {
        {"raf", "seed-bayer16.raf", make<Nuvel::Document::FileFormat::FileFormatRaf>},
        {"srw", "rows.srw", make<Nuvel::Document::FileFormat::FileFormatSRW>},
        {"srw", "packed.srw", make<Nuvel::Document::FileFormat::FileFormatSRW>},
        {"srw", "huffman.srw", make<Nuvel::Document::FileFormat::FileFormatSRW>},
        {"srw", "codec5.srw", make<Nuvel::Document::FileFormat::FileFormatSRW>},
        {"rw2", "blocks-2008.rw2", make<Nuvel::Document::FileFormat::FileFormatRw2>},
        {"rw2", "blocks-nosplit.rw2", make<Nuvel::Document::FileFormat::FileFormatRw2>},
        {"rw2", "lx100.rw2", make<Nuvel::Document::FileFormat::FileFormatRw2>},
        {"pef", "seed-huffman.pef", make<Nuvel::Document::FileFormat::FileFormatPef>},
        {"pef", "seed-huffman-strips-k7.pef", make<Nuvel::Document::FileFormat::FileFormatPef>},
        {"pef", "seed-16bit-strips.pef", make<Nuvel::Document::FileFormat::FileFormatPef>},
    };
    for (const auto& s : sound) {
        SCOPED_TRACE(s.name);
        const Verdict v = loadForDamage(corpusFile(s.format, s.name), s.make);
        ASSERT_TRUE(v.loaded) << v.said.toStdString();
        EXPECT_EQ(v.said, QString());
    }
}

// RAF 16-bit words of a 14-bit depth (64 x 48 little-endian words, the
// file's last 6144 bytes): the top bits of one word of the picture set, at
// 40 sites, one file each: each said as one sample beyond 14 bits, and
// dcraw says "Corrupt data near" on every one; the low bit changed at the
// same sites (within the depth): neither says a word. All 40 at once: 40.
TEST(CameraDepthCorruptData, RafWordsBeyondTheirDepthAreSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray sound = corpusFile("raf", "seed-bayer16.raf");
    const int data = sound.size() - 64 * 48 * 2;
    ASSERT_GT(data, 0);
    std::vector<int> sites; // word indices inside the picture's area
    for (int k = 0; k < 40; ++k)
        sites.push_back((10 + (k * 7) % 28) * 64 + 10 + (k * 13) % 40);
    QByteArray all = sound;
    int theirs = 0;
    for (const int site : sites) {
        SCOPED_TRACE(site);
        for (const bool beyond : {true, false}) {
            QByteArray file = sound;
            const int at = data + 2 * site + (beyond ? 1 : 0);
            file[at] = char(uchar(file[at]) ^ (beyond ? 0xC0 : 0x01));
            if (beyond)
                all[at] = file[at];
            const QString path = dir.filePath(QStringLiteral("word-%1-%2.raf").arg(site).arg(beyond));
            writeBytes(path, file);
            const bool dcrawSays = dcrawSensorWords(path).contains("Corrupt data near");
            const Verdict ours = loadForDamage(file, make<Nuvel::Document::FileFormat::FileFormatRaf>);
            ASSERT_TRUE(ours.loaded) << ours.said.toStdString();
            EXPECT_EQ(dcrawSays, beyond);
            EXPECT_EQ(saidCount(ours, 14), beyond ? 1 : -1) << ours.said.toStdString();
            if (!beyond) {
                EXPECT_EQ(ours.said, QString());
            }
            theirs += dcrawSays;
            QFile::remove(path);
        }
    }
    EXPECT_EQ(theirs, 40);
    EXPECT_EQ(saidCount(loadForDamage(all, make<Nuvel::Document::FileFormat::FileFormatRaf>), 14), 40);
}

// The depth of a sound file lowered below its samples (the SHORT
// BitsPerSample entries; RW2's own 0x000A): said with the lowered depth
// and a count of the picture's samples beyond it; where dcraw decodes the
// edited file and says "Corrupt data near", ours says it too. A depth
// raised (the samples within it) says nothing.
TEST(CameraDepthCorruptData, DepthsLoweredBelowTheSamplesAreSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* format;
        const char* name;
        unsigned tag, depth;
        std::function<std::unique_ptr<FileFormatBase>()> make;
        long long least; // ours says at least this many (0: nothing said)
        int dcraw;       // 1: dcraw says "Corrupt data near", 0: silent, -1: it does not decode the file
    } cases[] = {
        {"srw", "rows.srw", 258, 10, make<Nuvel::Document::FileFormat::FileFormatSRW>, 10, 0},
        {"srw", "packed.srw", 258, 10, make<Nuvel::Document::FileFormat::FileFormatSRW>, 10, -1},
        {"srw", "packed-be.srw", 258, 10, make<Nuvel::Document::FileFormat::FileFormatSRW>, 10, -1},
        {"srw", "huffman.srw", 258, 10, make<Nuvel::Document::FileFormat::FileFormatSRW>, 10, 1},
        {"srw", "codec5.srw", 258, 12, make<Nuvel::Document::FileFormat::FileFormatSRW>, 10, 0},
        {"srw", "codec5.srw", 258, 16, make<Nuvel::Document::FileFormat::FileFormatSRW>, 0, 0},
        {"rw2", "blocks-2008.rw2", 0x000A, 10, make<Nuvel::Document::FileFormat::FileFormatRw2>, 1000, 0},
        {"rw2", "blocks-nosplit.rw2", 0x000A, 10, make<Nuvel::Document::FileFormat::FileFormatRw2>, 1000, 1},
        {"rw2", "blocks-nosplit.rw2", 0x000A, 11, make<Nuvel::Document::FileFormat::FileFormatRw2>, 100, 1},
        {"pef", "seed-huffman.pef", 258, 10, make<Nuvel::Document::FileFormat::FileFormatPef>, 10, -1},
        {"pef", "seed-huffman-strips-k7.pef", 258, 10, make<Nuvel::Document::FileFormat::FileFormatPef>, 10, -1},
        {"pef", "seed-huffman.pef", 258, 16, make<Nuvel::Document::FileFormat::FileFormatPef>, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.depth) + " bits");
        QByteArray file = corpusFile(c.format, c.name);
        ASSERT_EQ(setShortEntries(file, c.tag, c.depth), 1);
        const QString path = dir.filePath(QStringLiteral("depth-%1-").arg(c.depth) + QString::fromLatin1(c.name));
        writeBytes(path, file);
        const QString words = dcrawSensorWords(path);
        const int dcraw = words.contains("Cannot decode") ? -1 : words.contains("Corrupt data near") ? 1 : 0;
        EXPECT_EQ(dcraw, c.dcraw) << words.toStdString();
        const Verdict ours = loadForDamage(file, c.make);
        ASSERT_TRUE(ours.loaded) << ours.said.toStdString();
        if (c.least == 0) {
            EXPECT_EQ(ours.said, QString());
        } else {
            EXPECT_GE(saidCount(ours, int(c.depth)), c.least) << ours.said.toStdString();
        }
        if (dcraw == 1) {
            EXPECT_NE(saidCount(ours, int(c.depth)), -1);
        }
        std::printf("%s at %u bits: ours \"%s\", dcraw \"%s\"\n", c.name, c.depth, qPrintable(ours.said),
                    qPrintable(words.trimmed()));
    }
}

// Through the program: a RAF with one word's top bits set converts,
// status 0, with the words of its damage (dcraw: "Corrupt data near").
TEST(CameraDepthCorruptData, ThroughTheProgramCorruptDataIsSaid)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray file = corpusFile("raf", "seed-bayer16.raf");
    const int at = file.size() - 64 * 48 * 2 + 2 * (20 * 64 + 30) + 1;
    file[at] = char(uchar(file[at]) | 0xC0);
    const QString path = dir.filePath("corrupt.raf");
    writeBytes(path, file);
    EXPECT_TRUE(dcrawSensorWords(path).contains("Corrupt data near"));
    const HostConvert r = hostConvert(path, dir.filePath("out.png"));
    EXPECT_EQ(r.status, 0) << r.said.toStdString();
    EXPECT_EQ(r.said, QStringLiteral("corvanta-host: the image %1 is damaged: The image data is corrupt "
                                     "(samples beyond their 14 bits: 1); converting it as read\n")
                          .arg(path));
    EXPECT_FALSE(r.written.isNull());
}

namespace {

// The samples of dcraw's whole decoded sensor area (`-E`: margins kept)
// that lie beyond `depth` bits, or -1 where it writes no picture.
long long dcrawSamplesBeyond(const QString& path, int depth)
{
    QProcess p;
    p.start(QString::fromLatin1(kDcraw), {"-E", "-D", "-4", "-t", "0", "-c", path});
    EXPECT_TRUE(p.waitForFinished(120000));
    const QByteArray pgm = p.readAllStandardOutput();
    // P5\nW H\n65535\n then big-endian 16-bit samples.
    const QList<QByteArray> head = pgm.left(64).split('\n');
    if (head.size() < 4 || head[0] != "P5")
        return -1;
    const QList<QByteArray> size = head[1].split(' ');
    if (size.size() != 2)
        return -1;
    const long long n = size[0].toLongLong() * size[1].toLongLong();
    const int at = head[0].size() + head[1].size() + head[2].size() + 3;
    if (pgm.size() < at + 2 * n)
        return -1;
    long long beyond = 0;
    for (long long i = 0; i < n; ++i) {
        const unsigned v = unsigned(uchar(pgm[int(at + 2 * i)])) << 8 | uchar(pgm[int(at + 2 * i + 1)]);
        beyond += (v >> depth) != 0;
    }
    return beyond;
}

} // namespace

// Through the program, one damaged stream of each format whose decoded
// samples come out beyond the file's depth, in the picture or only in the
// sensor's margins and the rows below the picture (which the stream holds
// and dcraw decodes too): the sound file converts without a word; the
// damaged one converts, status 0, saying how many samples lie beyond the
// depth, where dcraw says "Corrupt data near". Where dcraw decodes the
// whole sensor area, the count is the number of its own decoded samples
// beyond the depth.
TEST(CameraDepthCorruptData, EachFormatSaysItsStreamsSamplesBeyondTheDepthThroughTheProgram)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = QStringLiteral(CORVANTA_SOURCE_DIR "/");
    const struct {
        const char* file; // under the source folder
        int at;           // the byte changed (-1: the top bits of one RAF word)
        int mask;         // the bits flipped there
        int depth;
        long long count; // ours says this many (-1: as many as dcraw decodes, at least 1)
        const char* where;
    } cases[] = {
        // Pentax Huffman (a K10D), 96 x 64 sites, picture 56 x 56.
        {"host/tests/data/camera-tags/sound.pef", 6185, 0x10, 12, -1, "rows below the picture"},
        {"host/tests/data/camera-tags/sound.pef", 6400, 0x80, 12, -1, "rows below the picture"},
        {"host/tests/data/camera-tags/sound.pef", 2004, 0x10, 12, -1, "one sample of the right margin"},
        {"host/tests/data/camera-tags/sound.pef", 1500, 0x10, 12, -1, "the picture and below"},
        // Samsung Huffman (an NX200), 32 x 24 sites, picture 4 x 22.
        {"document/fileformat/formats/srw/fuzz/corpus/huffman.srw", 1085, 0x10, 12, -1, "the margin"},
        {"document/fileformat/formats/srw/fuzz/corpus/huffman.srw", 1905, 0x01, 12, -1, "the last row only"},
        {"document/fileformat/formats/srw/fuzz/corpus/huffman.srw", 1097, 0x04, 12, -1, "the margin"},
        // Panasonic 12-bit blocks, 224 x 64 sites (dcraw's own rule there:
        // a sample above 4098).
        {"document/fileformat/formats/rw2/fuzz/corpus/blocks-2008.rw2", 1598, 0x08, 12, -1, "the picture"},
        // Fuji 16-bit words of 14 bits: one word's top bits set.
        {"document/fileformat/formats/raf/fuzz/corpus/seed-bayer16.raf", -1, 0xC0, 14, 1, "the picture"},
        // Fuji diagonal (an S9000), 64 x 48 words, picture 56 x 40: one
        // word of row 46 (dcraw's output turned: its count not comparable).
        {"document/fileformat/formats/raf/fuzz/corpus/seed-diagonal-single.raf", 10261, 0x40, 14, 1,
         "a row below the picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.at) + ": " + c.where);
        QFile in(src + QString::fromLatin1(c.file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray sound = in.readAll();
        QByteArray file = sound;
        const int at = c.at >= 0 ? c.at : file.size() - 64 * 48 * 2 + 2 * (20 * 64 + 30) + 1;
        file[at] = char(uchar(file[at]) ^ c.mask);
        const QString ext = QFileInfo(QString::fromLatin1(c.file)).suffix();
        const QString soundPath = dir.filePath("sound." + ext), path = dir.filePath("damaged." + ext);
        writeBytes(soundPath, sound);
        writeBytes(path, file);

        // The sound file: neither says a word.
        EXPECT_EQ(dcrawSensorWords(soundPath), QString());
        const HostConvert fine = hostConvert(soundPath, dir.filePath("sound.png"));
        EXPECT_EQ(fine.status, 0);
        EXPECT_EQ(fine.said, QString());

        EXPECT_TRUE(dcrawSensorWords(path).contains("Corrupt data near")) << dcrawSensorWords(path).toStdString();
        const long long theirs = dcrawSamplesBeyond(path, c.depth);
        const HostConvert r = hostConvert(path, dir.filePath("damaged.png"));
        EXPECT_EQ(r.status, 0) << r.said.toStdString();
        const QRegularExpression said(QStringLiteral("^corvanta-host: the image %1 is damaged: The image data is "
                                                     "corrupt \\(samples beyond their %2 bits: (\\d+)\\); "
                                                     "converting it as read\n$")
                                          .arg(QRegularExpression::escape(path))
                                          .arg(c.depth));
        const QRegularExpressionMatch m = said.match(r.said);
        EXPECT_TRUE(m.hasMatch()) << r.said.toStdString();
        const long long ours = m.hasMatch() ? m.captured(1).toLongLong() : -1;
        if (c.count > 0) {
            EXPECT_EQ(ours, c.count);
        } else if (theirs >= 0) {
            EXPECT_EQ(ours, theirs);
        } else {
            EXPECT_GE(ours, 1);
        }
        EXPECT_FALSE(r.written.isNull());
        std::printf("%s at %d (%s): ours %lld, dcraw's samples beyond %lld\n", c.file, c.at, c.where, ours, theirs);
        for (const char* name : {"sound.png", "damaged.png"})
            QFile::remove(dir.filePath(name));
        QFile::remove(soundPath);
        QFile::remove(path);
    }
}

} // namespace CameraDepthCorruptDataTests
