// Damaged PNG files on disk, made here byte by byte with zlib as any other
// program writes them, converted by corvanta-host as a user runs it: a
// row filter the format does not know and a wrong zlib check value are
// refused in one line (status 3, nothing written); damage the reader reads
// past (impossible chromaticities, a damaged IEND, a stream cut before its
// check value, a second palette, the CRC of a chunk left unused) is
// converted as read and said. Beside each: pngcheck's verdict, and
// ImageMagick's (libpng's) pixels where it reads the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <zlib.h>

#include <vector>

// A named namespace: the CI build compiles test files in batches.
namespace HostPngDamageTests {

const QString kPngDamageBin = QStringLiteral(CORVANTA_BIN_DIR);

QByteArray pngDamageBe32(quint32 v)
{
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

QByteArray pngDamageChunk(const char* type, const QByteArray& body)
{
    const QByteArray typed = QByteArray(type, 4) + body;
    return pngDamageBe32(quint32(body.size())) + typed +
           pngDamageBe32(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

QByteArray pngDamageZlib(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    out.truncate(int(size));
    return out;
}

QByteArray pngDamageHeader(int colourType)
{
    // 2 x 1 pixels, 8 bits, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           pngDamageChunk("IHDR", pngDamageBe32(2) + pngDamageBe32(1) + QByteArray(1, '\x08') +
                                      QByteArray(1, char(colourType)) + QByteArray(3, '\0'));
}

QByteArray pngDamageFlipLast(QByteArray bytes)
{
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
    return bytes;
}

struct PngDamageRun {
  int status = -1;
  QString err;
};

class HostPngDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(path("run"));
    ::chmod(path("run").toLocal8Bit().constData(), 0700);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  PngDamageRun host(const QStringList& options, const QString& input, const QString& output) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("HOME", dir_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CORVANTA_CHILD_EXECUTABLE", kPngDamageBin + "/corvanta-test-child");
    env.insert("CORVANTA_TEST_CHILD_AMOUNT", "0");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kPngDamageBin + "/corvanta-host",
            // --convert runs no plug-in: the filter run's options are refused there.
            (options.contains("--convert")
                 ? QStringList()
                 : QStringList{"--plugin", kPngDamageBin + "/CorvantaPlugin.so", "--state", path("state")})
                << options << input << output);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(180000));
    PngDamageRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  QTemporaryDir dir_;
};

TEST_F(HostPngDamage, ConvertedFilesSayOrRefuseTheirDamage) {
  ASSERT_TRUE(QFile::exists("/usr/bin/pngcheck")) << "pngcheck is missing: run scripts/install-deps.sh";
  ASSERT_TRUE(QFile::exists("/usr/bin/convert")) << "ImageMagick is missing: run scripts/install-deps.sh";
  // two pixels, (200, 100, 50) and (10, 20, 30)
  const QByteArray pixels("\xc8\x64\x32\x0a\x14\x1e", 6);
  const QByteArray rows = QByteArray(1, '\0') + pixels;
  // Paeth on the first row predicts from the left: each byte less the one
  // a pixel before it
  QByteArray paeth = QByteArray(1, '\4') + pixels;
  for (int i = 4; i < 7; ++i) paeth[i] = char(pixels[i - 1] - pixels[i - 4]);
  const QByteArray rgb = pngDamageHeader(2);
  const QByteArray idat = pngDamageChunk("IDAT", pngDamageZlib(rows));
  const QByteArray iend = pngDamageChunk("IEND", {});
  const QByteArray stream = pngDamageZlib(rows);
  QByteArray impossible;  // red x + y of 1.00001
  for (quint32 v : {31270u, 32900u, 64000u, 36001u, 21000u, 71000u, 15000u, 6000u}) impossible += pngDamageBe32(v);
  const QByteArray palette = pngDamageChunk("PLTE", pixels);
  const QByteArray indices = pngDamageChunk("IDAT", pngDamageZlib(QByteArray("\0\0\1", 3)));
  const QString damaged = QStringLiteral("The file is damaged (%1)");
  // an iCCP chunk of the Adobe RGB (1998) profile (colord-data) under a name
  QFile adobe("/usr/share/color/icc/colord/AdobeRGB1998.icc");
  ASSERT_TRUE(adobe.open(QIODevice::ReadOnly)) << "colord-data is missing: run scripts/install-deps.sh";
  const QByteArray icc = pngDamageZlib(adobe.readAll());
  auto iccp = [&](const QByteArray& name) { return pngDamageChunk("iCCP", name + QByteArray(2, '\0') + icc); };
  // a truecolour picture's suggested palette of `length` bytes
  auto suggested = [](int length) {
    QByteArray body;
    for (int i = 0; i < length; ++i) body += char(i);
    return pngDamageChunk("PLTE", body);
  };
  const struct {
    const char* name;
    QByteArray bytes;
    int status;        // corvanta-host's
    QString said;      // the damage said, or the reason refused
    int pngcheck;      // pngcheck -q's exit code
    bool magickReads;  // ImageMagick gives the picture
  } cases[] = {
      {"sound", rgb + idat + iend, 0, {}, 0, true},
      {"filter 4", rgb + pngDamageChunk("IDAT", pngDamageZlib(paeth)) + iend, 0, {}, 0, true},
      {"filter 5", rgb + pngDamageChunk("IDAT", pngDamageZlib(QByteArray(1, '\5') + pixels)) + iend, 3,
       "Corrupt PNG file: a row of the image data has the unknown filter type 5", 2, false},
      {"check value wrong", rgb + pngDamageChunk("IDAT", pngDamageFlipLast(stream)) + iend, 3,
       "incorrect data check", 2, false},
      // (pngcheck passes this one; libpng refuses it)
      {"check value cut", rgb + pngDamageChunk("IDAT", stream.left(stream.size() - 4)) + iend, 0,
       damaged.arg("the compressed image data ends before its check value"), 0, false},
      {"impossible chromaticities", rgb + pngDamageChunk("cHRM", impossible) + idat + iend, 0,
       damaged.arg("the 'cHRM' chunk holds an invalid value: the colour space was not used"), 2, true},
      {"IEND CRC", rgb + idat + pngDamageFlipLast(iend), 0,
       damaged.arg("the 'IEND' chunk that ends the file is damaged: nothing of the picture depends on it"), 2, false},
      {"gAMA CRC beside sRGB",
       rgb + pngDamageChunk("sRGB", QByteArray(1, '\0')) + pngDamageFlipLast(pngDamageChunk("gAMA", pngDamageBe32(45455))) +
           idat + iend,
       0, damaged.arg("the 'gAMA' chunk fails its CRC check: the gamma was not used"), 2, true},
      {"PLTE twice", pngDamageHeader(3) + palette + pngDamageChunk("PLTE", QByteArray(6, '\7')) + indices + iend, 0,
       damaged.arg("the 'PLTE' chunk appears 2 times: only the first was used"), 2, false},
      // the profile's name: 1 and 79 bytes, none, 80 bytes (pngcheck and
      // libpng refuse the last two names; libpng leaves the profile out)
      {"iCCP name of 1 byte", rgb + iccp("A") + idat + iend, 0, {}, 0, true},
      {"iCCP name of 79 bytes", rgb + iccp(QByteArray(79, 'A')) + idat + iend, 0, {}, 0, true},
      {"iCCP name empty", rgb + iccp(QByteArray()) + idat + iend, 0,
       damaged.arg("the 'iCCP' chunk holds an invalid value: the colour profile was not used"), 2, true},
      {"iCCP name of 80 bytes", rgb + iccp(QByteArray(80, 'A')) + idat + iend, 0,
       damaged.arg("the 'iCCP' chunk holds an invalid value: the colour profile was not used"), 2, true},
      // a truecolour picture's suggested palette: whole entries up to 256
      // are kept; another length is left out, said (libpng warns and reads
      // every pixel; it refuses a palette of no entries)
      {"suggested PLTE of 3 bytes", rgb + suggested(3) + idat + iend, 0, {}, 0, true},
      {"suggested PLTE of 768 bytes", rgb + suggested(768) + idat + iend, 0, {}, 0, true},
      {"suggested PLTE of 4 bytes", rgb + suggested(4) + idat + iend, 0,
       damaged.arg("the 'PLTE' chunk has a wrong length (4 bytes): the suggested palette was not used"), 2, true},
      {"suggested PLTE of 769 bytes", rgb + suggested(769) + idat + iend, 0,
       damaged.arg("the 'PLTE' chunk has a wrong length (769 bytes): the suggested palette was not used"), 2, true},
      {"suggested PLTE of 771 bytes", rgb + suggested(771) + idat + iend, 0,
       damaged.arg("the 'PLTE' chunk has a wrong length (771 bytes): the suggested palette was not used"), 2, true},
      {"suggested PLTE of 0 bytes", rgb + suggested(0) + idat + iend, 0,
       damaged.arg("the 'PLTE' chunk has a wrong length (0 bytes): the suggested palette was not used"), 2, false},
      {"bKGD CRC of a palette picture",
       pngDamageHeader(3) + palette + pngDamageFlipLast(pngDamageChunk("bKGD", QByteArray(1, '\1'))) + indices + iend, 0,
       damaged.arg("the 'bKGD' chunk fails its CRC check: the background colour was not used"), 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString photo = path("photo.png"), converted = path("converted.png");
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    QProcess check;
    check.start("/usr/bin/pngcheck", {"-q", photo});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), c.pngcheck) << check.readAllStandardOutput().toStdString();
    const QString reference = path("reference.png");
    QFile::remove(reference);
    QProcess magick;
    magick.start("/usr/bin/convert", {photo, "PNG24:" + reference});
    ASSERT_TRUE(magick.waitForFinished(30000));
    EXPECT_EQ(QFile::exists(reference), c.magickReads) << magick.readAllStandardError().toStdString();

    QFile::remove(converted);
    const PngDamageRun r = host({"--convert"}, photo, converted);
    ASSERT_EQ(r.status, c.status) << r.err.toStdString();
    if (c.status != 0) {
      EXPECT_TRUE(r.err.startsWith("corvanta-host: ") && r.err.contains(photo) && r.err.contains(c.said))
          << r.err.toStdString();
      EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
      EXPECT_FALSE(QFile::exists(converted));
      continue;
    }
    EXPECT_EQ(r.err, c.said.isEmpty() ? QString()
                                      : QStringLiteral("corvanta-host: the image %1 is damaged: %2; converting it as read\n")
                                            .arg(photo, c.said));
    // the stored pixels (the first palette's), as ImageMagick reads them
    const QImage out = QImage(converted).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(out.size(), QSize(2, 1));
    EXPECT_EQ(out.pixel(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(out.pixel(1, 0), qRgb(10, 20, 30));
    if (c.magickReads) {
      const QImage theirs = QImage(reference).convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(theirs.pixel(0, 0), out.pixel(0, 0));
      EXPECT_EQ(theirs.pixel(1, 0), out.pixel(1, 0));
    }
  }
}

}  // namespace HostPngDamageTests
