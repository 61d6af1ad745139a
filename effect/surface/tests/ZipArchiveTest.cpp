/*
 * Tests the reading of zip archives: finding the directory, listing folders, extracting members
 * and decoding them as images. Most archives are assembled in memory by a small writer that can
 * plant a wrong checksum, size, flag or method, then saved to a temporary folder through the
 * fixture. A test then calls open, readDir and extract or loadImage in that order, and the damaged
 * cases pin down which of these steps has to fail. Two tests use the real texture library instead,
 * one comparing each listed member with the output of the unzip program.
 */
#include "effect/surface/ZipArchive.h"

#include "datastorage/PixelPlane.h"

#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "effect/signature/tests/SignPictureFixtures.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Nuvel::Surface;

namespace {

// A small zip writer for crafted archives.
struct Member {
    std::string name;
    QByteArray data;
    // The number goes into both headers as it stands, but only 8 makes the writer compress. Under
    // any other number the data is stored raw.
    int method = 8;      // 0 stored, 8 deflated
    bool folder = false;
    int flags = 0;
    bool badCrc = false;
    // The overrides replace the recorded sizes only, while the bytes written stay the real ones. A
    // negative value means the true size, so 0 can be faked as well.
    qint64 packedOverride = -1;
    qint64 sizeOverride = -1;
};

// Writes the low 16 bits with the low byte first, as zip and TIFF "II" files expect: 300 becomes
// 0x2C, 0x01.
void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Negative window bits make zlib write a bare deflate stream without its own header and trailer,
// which is the form a zip member holds. The buffer is sized by deflateBound, so a single call with
// Z_FINISH can complete the stream, and it is then cut to the bytes produced.
QByteArray deflateRaw(const QByteArray& in)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&zs, uLong(in.size()))), 0);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Builds the members and the central directory side by side, then joins prefix, members, directory
// and end record. A member's faked values go into both of its headers, so the two agree with each
// other and only the data contradicts them.
QByteArray makeZip(const std::vector<Member>& members, const QByteArray& prefix = {}, const QByteArray& comment = {})
{
    QByteArray body, dir;
    for (const Member& m : members) {
        const QByteArray packed = m.folder ? QByteArray() : (m.method == 8 ? deflateRaw(m.data) : m.data);
        // The checksum covers the unpacked data, as the zip format asks. Flipping one bit is
        // enough to make it wrong.
        quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(m.data.constData()), uInt(m.data.size())));
        if (m.badCrc)
            crc ^= 1;
        const quint32 psize = m.packedOverride >= 0 ? quint32(m.packedOverride) : quint32(packed.size());
        const quint32 usize = m.sizeOverride >= 0 ? quint32(m.sizeOverride) : quint32(m.data.size());
        // The offset is taken before the local header is appended and doesn't count the prefix.
        // With a prefix of 1000 bytes each recorded offset is therefore 1000 too small, which the
        // reader has to make up for.
        const quint32 offset = quint32(body.size());
        put32(body, 0x04034B50);
        put16(body, 20);
        put16(body, m.flags);
        put16(body, m.folder ? 0 : m.method);
        put32(body, 0);
        put32(body, crc);
        put32(body, psize);
        put32(body, usize);
        put16(body, int(m.name.size()));
        put16(body, 0);
        body.append(m.name.data(), int(m.name.size()));
        body.append(packed);

        put32(dir, 0x02014B50);
        put16(dir, 20);
        put16(dir, 20);
        put16(dir, m.flags);
        put16(dir, m.folder ? 0 : m.method);
        put32(dir, 0);
        put32(dir, crc);
        put32(dir, psize);
        put32(dir, usize);
        put16(dir, int(m.name.size()));
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        // 0x10 is the MS-DOS directory attribute; the name's trailing slash marks a folder too.
        put32(dir, m.folder ? 0x10 : 0);
        put32(dir, offset);
        dir.append(m.name.data(), int(m.name.size()));
    }
    QByteArray out = prefix + body;
    const quint32 dirOffset = quint32(body.size());
    out += dir;
    // The end record takes 22 bytes when there is no comment. Tests that patch it count back from
    // the end of the file and rely on that: the total entry count is at byte 10 and the directory
    // size at byte 12.
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, int(members.size()));
    put16(out, int(members.size()));
    put32(out, quint32(dir.size()));
    put32(out, dirOffset);
    put16(out, comment.size());
    out += comment;
    return out;
}

// Draws a grey gradient, so that neighbouring pixels differ, and encodes it as PNG in memory.
QByteArray tinyPng(int w, int h)
{
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = uchar((x * 7 + y * 13) & 0xFF);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

class ZipFixture : public ::testing::Test {
protected:
    // Saves the bytes under a new name on each call, so a test can write several archives without
    // overwriting one that is still open. The QFile closes and flushes when it goes out of scope,
    // before the path is used.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("t%1.zip").arg(n++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    int n = 0;
};

} // namespace

TEST_F(ZipFixture, MembersEqualUnzipOutput)
{
    cArchive a;
    const QString lib = QStringLiteral(CORVANTA_TEXTURE_LIBRARY);
    ASSERT_TRUE(a.open(lib));
    ASSERT_TRUE(a.readDir());
    const int folder = a.getTreeIndexByPath(QStringLiteral("3-Surface"));
    ASSERT_GT(folder, 0);
    const QStringList names = a.memberNames(folder);
    ASSERT_GE(names.size(), 12);
    for (const QString& name : names) {
        QByteArray ours;
        ASSERT_TRUE(a.extract(name, ours)) << name.toStdString();
        QProcess unzip;
        // With -p, unzip writes nothing but the member's bytes to standard output, so they can be
        // compared directly. The test needs unzip on the path: if it can't start, waitForFinished
        // returns false.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), lib, name});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        EXPECT_EQ(ours, unzip.readAllStandardOutput()) << name.toStdString();
        QImage img;
        ASSERT_TRUE(a.loadImage(name, img));
        EXPECT_EQ(img.width(), 256);
    }
    // Members are looked up by their full path in the archive; the bare file name finds nothing.
    EXPECT_EQ(a.getTreeIndexByName(QStringLiteral("3-Surface/001.jpg")), folder);
    EXPECT_EQ(a.getTreeIndexByName(QStringLiteral("001.jpg")), -1);
    QImage img;
    EXPECT_FALSE(a.loadImage(QStringLiteral("001.jpg"), img));
}

// The texture library the program finds: the one the build made beside it
// (bin/Resources), and, installed (PREFIX/lib/corvanta/PROGRAM), the one
// `cmake --install` puts in PREFIX/share/corvanta; a library beside the
// program goes first.
TEST_F(ZipFixture, DefaultLibraryPathFindsTheBuiltAndTheInstalledArchive)
{
    const QString name = QStringLiteral("CorvantaTextureLibrary.zip");
    const QString built = QStringLiteral(CORVANTA_TEXTURE_LIBRARY); // bin/Resources/
    // This must hold before the paths are compared, since canonicalFilePath is empty for a missing
    // file and two missing files would look equal.
    ASSERT_TRUE(QFileInfo::exists(built)) << built.toStdString();
    const QString bin = QFileInfo(built).dir().filePath(QStringLiteral(".."));
    EXPECT_EQ(QFileInfo(defaultLibraryPath(bin)).canonicalFilePath(), QFileInfo(built).canonicalFilePath());

    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    // QFile::copy doesn't create folders, so both are made first. The Resources folder comes only
    // later, because the steps in between need it to be absent.
    ASSERT_TRUE(root.mkpath(QStringLiteral("lib/corvanta")) && root.mkpath(QStringLiteral("share/corvanta")));
    const QString program = root.filePath(QStringLiteral("lib/corvanta"));
    const QString installed = root.filePath(QStringLiteral("share/corvanta/") + name);
    const QString beside = program + QStringLiteral("/Resources/") + name;
    // Nothing installed: the place beside the program, where a build puts it.
    EXPECT_EQ(defaultLibraryPath(program).toStdString(), beside.toStdString());
    ASSERT_TRUE(QFile::copy(built, installed));
    EXPECT_EQ(defaultLibraryPath(program).toStdString(), installed.toStdString());
    cArchive a;
    EXPECT_TRUE(a.open(defaultLibraryPath(program)) && a.readDir());
    ASSERT_TRUE(root.mkpath(QStringLiteral("lib/corvanta/Resources")) && QFile::copy(built, beside));
    EXPECT_EQ(defaultLibraryPath(program).toStdString(), beside.toStdString());
}

TEST_F(ZipFixture, OpenRefusesShortAndForeignFiles)
{
    cArchive a;
    // 22 bytes are just enough for an end record without a comment, so this file has the length
    // but not the signature.
    EXPECT_FALSE(a.open(write(QByteArray(22, 'x'))));
    EXPECT_FALSE(a.open(write(QByteArray(40000, 'x'))));
    EXPECT_FALSE(a.open(dir.filePath(QStringLiteral("missing.zip"))));
}

TEST_F(ZipFixture, CommentAndPrefixAreTolerated)
{
    const QByteArray png = tinyPng(5, 4);
    std::vector<Member> m = {{"T/", {}, 0, true}, {"T/a.png", png}};
    cArchive a;
    // The comment moves the end record to 122 bytes before the end of the file, so the reader has
    // to search for it. The bias is the length of the prefix, which the recorded offsets leave
    // out.
    ASSERT_TRUE(a.open(write(makeZip(m, QByteArray(1000, 'p'), QByteArray(100, 'c')))));
    EXPECT_EQ(a.bias(), 1000);
    ASSERT_TRUE(a.readDir());
    QByteArray out;
    ASSERT_TRUE(a.extract(QStringLiteral("T/a.png"), out));
    EXPECT_EQ(out, png);
}

TEST_F(ZipFixture, FoldersTypesAndStrayEntries)
{
    const QByteArray png = tinyPng(3, 3);
    std::vector<Member> m = {
        {"root.png", png},                 // before any folder, at the root
        {"Textures/", {}, 0, true},
        {"Textures/a.JPG", png, 0},
        {"Textures/readme.txt", "hello"},
        {"Textures/Sub/", {}, 0, true},
        {"Textures/Sub/b.tiff", png},
        {"Later/c.png", png},              // folder entry comes after
        {"Later/", {}, 0, true},
        {"/", {}, 0, true},                // no component at all
    };
    cArchive a;
    ASSERT_TRUE(a.open(write(makeZip(m))));
    ASSERT_TRUE(a.readDir());
    const int tex = a.getTreeIndexByPath(QStringLiteral("Textures"));
    const int sub = a.getTreeIndexByPath(QStringLiteral("Textures/Sub"));
    const int later = a.getTreeIndexByPath(QStringLiteral("Later"));
    ASSERT_GT(tex, 0);
    ASSERT_GT(sub, 0);
    ASSERT_GT(later, 0);
    const auto& items = a.items();
    const auto& folders = a.folders();
    // Of the entries under Textures only the .JPG is listed: the text file is dropped and the
    // subfolder keeps its own list. The type follows the suffix, whatever its case, as the data in
    // both images is PNG.
    ASSERT_EQ(items[folders[size_t(tex)].list].size(), 1);
    EXPECT_EQ(items[folders[size_t(tex)].list][0].type, 3);
    ASSERT_EQ(items[folders[size_t(sub)].list].size(), 1);
    EXPECT_EQ(items[folders[size_t(sub)].list][0].type, 4);
    // The image came before its folder's entry, so it isn't attached when the folder appears
    // afterwards.
    EXPECT_EQ(items[folders[size_t(later)].list].size(), 0);
    QByteArray out;
    EXPECT_FALSE(a.extract(QStringLiteral("root.png"), out));
    EXPECT_TRUE(a.extract(QStringLiteral("Textures/Sub/b.tiff"), out));
}

// One damaged member and the words that name its case. The test sets the member's name, and its
// data too when that is empty, as it is for each case listed here.
struct BadMember {
    const char* what;
    Member member;
};

class ZipBadMember : public ZipFixture, public ::testing::WithParamInterface<BadMember> {};

TEST_P(ZipBadMember, FailsOnlyThatMember)
{
    Member bad = GetParam().member;
    bad.name = "F/bad.png";
    if (bad.data.isEmpty())
        bad.data = tinyPng(4, 4);
    // The good member follows the bad one. That it still extracts shows that the fault stays with
    // one member and that the directory is read past it.
    std::vector<Member> m = {{"F/", {}, 0, true}, bad, {"F/good.png", tinyPng(2, 2)}};
    cArchive a;
    ASSERT_TRUE(a.open(write(makeZip(m))));
    ASSERT_TRUE(a.readDir());
    QByteArray out;
    EXPECT_FALSE(a.extract(QStringLiteral("F/bad.png"), out));
    EXPECT_TRUE(a.extract(QStringLiteral("F/good.png"), out));
}

namespace {
// Arguments of -1 for packed and size keep the true sizes.
Member mem(int method, int flags, bool badCrc, qint64 packed, qint64 size)
{
    Member m;
    m.method = method;
    m.flags = flags;
    m.badCrc = badCrc;
    m.packedOverride = packed;
    m.sizeOverride = size;
    return m;
}
} // namespace

// Each case spoils one property. In the first, a stored member claims 5 bytes unpacked while its
// packed size stays that of the whole PNG. Flag bit 0 marks encryption, and 0xFFFFFFF0 claims
// almost 4 GiB, far more than the file holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZipBadMember,
    ::testing::Values(BadMember{"stored sizes differ", mem(0, 0, false, -1, 5)},
                      BadMember{"wrong crc", mem(8, 0, true, -1, -1)},
                      BadMember{"encrypted", mem(8, 1, false, -1, -1)},
                      BadMember{"method 12", mem(12, 0, false, -1, -1)},
                      BadMember{"packed beyond file", mem(8, 0, false, 0xFFFFFFF0ll, -1)},
                      BadMember{"huge uncompressed", mem(8, 0, false, -1, 0xFFFFFFF0ll)},
                      BadMember{"short uncompressed", mem(8, 0, false, -1, 3)}),
    [](const ::testing::TestParamInfo<BadMember>& i) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "wrong crc"
        // becomes "wrong_crc". The texts must stay distinct after this change. The cast matters
        // because isalnum is undefined for negative values.
        std::string s = i.param.what;
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

// A library member Qt decodes passes the size gate of every outside image:
// a decompression bomb (a 1-bit PNG of 400 megapixels in about 50 KB) is
// refused from its header, the good member beside it loads.
TEST_F(ZipFixture, AMemberBeyondTheReaderLimitsIsNotDecoded)
{
    std::vector<Member> m = {{"F/", {}, 0, true},
                             {"F/bomb.png", signfixtures::bombPng(20000)},
                             {"F/good.png", tinyPng(2, 2)}};
    cArchive a;
    ASSERT_TRUE(a.open(write(makeZip(m))));
    ASSERT_TRUE(a.readDir());
    QImage img;
    EXPECT_FALSE(a.loadImage(QStringLiteral("F/bomb.png"), img));
    EXPECT_TRUE(img.isNull());
    ASSERT_TRUE(a.loadImage(QStringLiteral("F/good.png"), img));
    EXPECT_EQ(img.size(), QSize(2, 2));
}

TEST_F(ZipFixture, DamagedDirectoryFailsToRead)
{
    std::vector<Member> m = {{"F/", {}, 0, true}, {"F/a.png", tinyPng(2, 2)}};
    QByteArray z = makeZip(m);
    // Claim more entries than the directory holds.
    const int end = z.size() - 22;
    // Only the low byte of the total count changes, from 2 to 50. Opening still succeeds, and the
    // shortage shows once the entries are walked.
    z[end + 10] = char(50);
    cArchive a;
    ASSERT_TRUE(a.open(write(z)));
    EXPECT_FALSE(a.readDir());
    // A directory size beyond the file.
    QByteArray y = makeZip(m);
    // The three low bytes of the directory size become 0xFF, which makes it at least 16,777,215.
    // This has to be caught on opening already.
    y[y.size() - 22 + 12] = char(0xFF);
    y[y.size() - 22 + 13] = char(0xFF);
    y[y.size() - 22 + 14] = char(0xFF);
    EXPECT_FALSE(a.open(write(y)));
}

namespace {

// An 8-bit grey TIFF of w x h pixels, value x * 10 + y, in one strip.
QByteArray tinyTiff(int w, int h)
{
    // The length is given because the signature ends in a zero byte that a plain string conversion
    // would drop.
    QByteArray b("II*\0", 4);
    const int entries = 9;
    // The pixels follow the 8-byte header, the entry count, nine entries of 12 bytes and the link
    // to a next directory: 8 + 2 + 108 + 4 = 122. Adding an entry below means raising the count
    // above.
    const quint32 dataAt = 8 + 2 + 12 * entries + 4;
    put32(b, 8);
    put16(b, entries);
    auto entry = [&](int tag, int type, quint32 value) {
        put16(b, tag);
        put16(b, type);
        put32(b, 1);
        // Type 3 is a 16-bit value, which sits in the first half of the 4-byte field with the rest
        // padded by zeros.
        if (type == 3) {
            put16(b, int(value));
            put16(b, 0);
        } else {
            put32(b, value);
        }
    };
    // TIFF requires the entries in ascending order of tag.
    entry(256, 4, quint32(w));
    entry(257, 4, quint32(h));
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, dataAt);
    entry(277, 3, 1);
    entry(278, 4, quint32(h));
    entry(279, 4, quint32(w * h));
    put32(b, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.append(char(x * 10 + y));
    return b;
}

} // namespace

TEST_F(ZipFixture, TiffMembersAreReadByTheProgramsReader)
{
    std::vector<Member> m = {{"T/", {}, 0, true}, {"T/a.tif", tinyTiff(6, 5)}};
    cArchive a;
    ASSERT_TRUE(a.open(write(makeZip(m))));
    ASSERT_TRUE(a.readDir());
    QImage img;
    ASSERT_TRUE(a.loadImage(QStringLiteral("T/a.tif"), img));
    ASSERT_EQ(img.size(), QSize(6, 5));
    // The pixel at column 3, row 2 was written as 3 * 10 + 2 = 32, so the check catches swapped
    // axes as well as altered grey levels.
    EXPECT_EQ(qGray(img.pixel(3, 2)), 32);
    EXPECT_EQ(qGray(img.pixel(5, 4)), 54);
    Nuvel::DataStorage::PixelPlane plane;
    ASSERT_TRUE(a.loadImage(QStringLiteral("T/a.tif"), plane));
    EXPECT_EQ(plane.width(), 6);
}

// Two-byte fields past 255: an archive of 300 members, one of them with a
// 300-character name, lists and extracts them all.
TEST_F(ZipFixture, CountsAndNameLengthsPast255AreRead)
{
    std::vector<Member> m = {{"Many/", {}, 0, true}};
    for (int i = 0; i < 299; ++i)
        m.push_back({"Many/" + std::to_string(i) + ".png", QByteArray(1, char(i)), 0});
    // 5 + 291 + 4 = 300 characters. With the folder entry the directory counts 301 entries, and a
    // reader that took only the low byte would see 45.
    const std::string longName = "Many/" + std::string(291, 'n') + ".png";
    m.push_back({longName, QByteArray("long"), 8});
    cArchive a;
    ASSERT_TRUE(a.open(write(makeZip(m))));
    ASSERT_TRUE(a.readDir());
    const int folder = a.getTreeIndexByPath(QStringLiteral("Many"));
    ASSERT_GT(folder, 0);
    EXPECT_EQ(a.memberNames(folder).size(), 300);
    QByteArray out;
    ASSERT_TRUE(a.extract(QString::fromStdString(longName), out));
    EXPECT_EQ(out, QByteArray("long"));
    ASSERT_TRUE(a.extract(QStringLiteral("Many/298.png"), out));
    // The cast keeps the low byte of 298, which is 42, just as it did when the member was written.
    EXPECT_EQ(out, QByteArray(1, char(298)));
}
