// Values a file stores wider than the field the program reads them into,
// run through corvanta-host --convert as a real process on files made by
// outside tools (ImageMagick, exiftool, libtiff) with one entry edited: a
// value beyond its field is taken as the file's own value, never as its
// low bits.
#include "host/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcessEnvironment>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>

// A named namespace: the CI build compiles test files in batches.
namespace HostFileValuesTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);

using HostTestTools::ToolRun;
using HostTestTools::run;

// In the TIFF structure that starts at `base` of `bytes` (a TIFF file, or a
// JPEG's EXIF block), the IFD0 entry of `tag` made a LONG holding `value`.
// False when there is no such entry.
bool makeLong(QByteArray& bytes, int base, int tag, std::uint32_t value) {
  const bool big = bytes.mid(base, 2) == "MM";
  auto get = [&](int at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint32_t b = static_cast<unsigned char>(bytes[at + i]);
      v |= big ? b << (8 * (n - 1 - i)) : b << (8 * i);
    }
    return v;
  };
  auto put = [&](int at, int n, std::uint32_t v) {
    for (int i = 0; i < n; ++i) bytes[at + i] = char(big ? v >> (8 * (n - 1 - i)) : v >> (8 * i));
  };
  const int ifd = base + int(get(base + 4, 4));
  const int count = int(get(ifd, 2));
  for (int i = 0; i < count; ++i) {
    const int entry = ifd + 2 + 12 * i;
    if (int(get(entry, 2)) != tag) continue;
    put(entry + 2, 2, 4);  // LONG
    put(entry + 4, 4, 1);
    put(entry + 8, 4, value);
    return true;
  }
  return false;
}

// An 8 x 4 RGB TIFF of libtiff's, orientation 6 (SHORT).
void writeTiff(const QString& file) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_RIGHTTOP);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
  unsigned char row[24];
  for (int x = 0; x < 24; ++x) row[x] = static_cast<unsigned char>(10 * x);
  for (quint32 y = 0; y < 4; ++y) TIFFWriteScanline(tif, row, y, 0);
  TIFFClose(tif);
}

// An EXIF orientation (tag 274, a SHORT) stored as a LONG is taken at its
// value: 6 turns the picture as the SHORT 6 does, 65542 is no orientation
// (as 9 is none) and leaves it as stored, where its low 16 bits would have
// turned it; exiftool reads the same values from the files. JPEG (made by
// ImageMagick, tagged by exiftool) and TIFF (libtiff) alike.
TEST(HostFileValues, AnOrientationIsTakenAtItsWholeValue) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString jpeg = dir.filePath("photo.jpg"), tiff = dir.filePath("photo.tif");
  ASSERT_EQ(run("/usr/bin/convert", {"-size", "8x4", "gradient:red-blue", jpeg}).status, 0);  // imagemagick
  ASSERT_EQ(run("/usr/bin/exiftool", {"-overwrite_original", "-Orientation#=6", jpeg}).status, 0);
  writeTiff(tiff);
  QFile j(jpeg), t(tiff);
  ASSERT_TRUE(j.open(QIODevice::ReadOnly));
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QByteArray jpegBytes = j.readAll(), tiffBytes = t.readAll();
  const int exif = jpegBytes.indexOf(QByteArray("Exif\0\0", 6));
  ASSERT_GT(exif, 0);
  const struct {
    const char* name;
    bool isJpeg;
    long long stored;  // -1: the SHORT as written
    const char* exiftool;
    QSize size;
  } cases[] = {
      {"jpeg-short-6.jpg", true, -1, "6", QSize(4, 8)},
      {"jpeg-long-6.jpg", true, 6, "6", QSize(4, 8)},
      {"jpeg-long-65542.jpg", true, 65542, "65542", QSize(8, 4)},
      {"jpeg-long-65536.jpg", true, 65536, "65536", QSize(8, 4)},
      {"jpeg-long-65535.jpg", true, 65535, "65535", QSize(8, 4)},
      {"tiff-short-6.tif", false, -1, "6", QSize(4, 8)},
      {"tiff-long-65542.tif", false, 65542, "65542", QSize(8, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = c.isJpeg ? jpegBytes : tiffBytes;
    if (c.stored >= 0) {
      ASSERT_TRUE(makeLong(bytes, c.isJpeg ? exif + 6 : 0, 274, std::uint32_t(c.stored)));
    }
    const QString file = dir.filePath(c.name);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const ToolRun tool = run("/usr/bin/exiftool", {"-n", "-s3", "-IFD0:Orientation", file});
    EXPECT_EQ(tool.out.trimmed(), QLatin1String(c.exiftool)) << tool.err.toStdString();
    const QString out = dir.filePath(QStringLiteral("%1.png").arg(c.name));
    const ToolRun host = run(kBin + "/corvanta-host", {"--convert", file, out});
    ASSERT_EQ(host.status, 0) << host.err.toStdString();
    EXPECT_EQ(QImage(out).size(), c.size);
  }
}

// The filter record holds the photo's resolution in 16.16 fixed point, at
// most 32767.99998 pixels per inch: a TIFF of libtiff's at 32767.5 is
// painted, one at 32768 or 40000 is refused naming its own value (not
// painted at its low bits), before the filter starts; --convert, which
// makes no record, keeps the file's 40000 (as exiftool reads it).
TEST(HostFileValues, AResolutionBeyondTheRecordIsRefusedNotWrapped) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir().mkpath(dir.filePath("run"));
  auto tiffAt = [&](const QString& file, float ppi) {
    TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, ppi);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
    unsigned char row[24] = {};
    for (quint32 y = 0; y < 4; ++y) TIFFWriteScanline(tif, row, y, 0);
    TIFFClose(tif);
  };
  const struct {
    float ppi;
    int status;
  } cases[] = {{32767.5f, 0}, {32768.0f, 3}, {40000.0f, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ppi);
    const QString photo = dir.filePath("photo.tif"), painting = dir.filePath("painting.png");
    tiffAt(photo, c.ppi);
    QFile::remove(painting);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    env.insert("HOME", dir.path());
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CORVANTA_CHILD_EXECUTABLE", kBin + "/corvanta-test-child");
    env.insert("CORVANTA_TEST_CHILD_AMOUNT", "0");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kBin + "/corvanta-host", {"--plugin", kBin + "/CorvantaPlugin.so", "--state", dir.filePath("state"),
                                      "--quiet", photo, painting});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), c.status);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(err, c.status == 0 ? QString()
                                 : QStringLiteral("corvanta-host: Cannot read the image %1: its resolution of %2 "
                                                  "pixels per inch is beyond the 32767.99 a filter's record holds\n")
                                       .arg(photo)
                                       .arg(double(c.ppi), 0, 'g', 10));
    EXPECT_EQ(QFile::exists(painting), c.status == 0);
  }
  const QString converted = dir.filePath("converted.tif");
  const ToolRun convert = run(kBin + "/corvanta-host", {"--convert", dir.filePath("photo.tif"), converted});
  ASSERT_EQ(convert.status, 0) << convert.err.toStdString();
  EXPECT_EQ(run("/usr/bin/exiftool", {"-n", "-s3", "-IFD0:XResolution", converted}).out.trimmed(),
            QLatin1String("40000"));
}

quint32 pngCrc(const QByteArray& bytes) {
  quint32 c = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    c ^= quint8(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A PNG background level (bKGD) beyond the 8-bit samples is no colour of
// the picture: ImageMagick's grey PNG with a transparent key, its bKGD
// edited from 10 to 256 (CRC made anew), converts with the key pixels
// transparent, as ImageMagick reads them (libpng warns and leaves the
// chunk out), and the chunk's fault said; with 255 or the sound 10 the
// key pixels take the background, opaque (the reader's rule), in silence.
TEST(HostFileValues, APngBackgroundBeyondTheSamplesIsNotClipped) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString sound = dir.filePath("key.png");
  ASSERT_EQ(run("/usr/bin/convert", {"-size", "4x1", "xc:gray(5)", "-fill", "white", "-draw", "point 0,0",
                                     "-transparent", "gray(5)", "-background", "gray(10)", "-define",
                                     "png:color-type=0", "-define", "png:bit-depth=8", "-define",
                                     "png:include-chunk=tRNS,bKGD", sound})
                .status,
            0);
  QFile f(sound);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const int at = bytes.indexOf("bKGD");
  ASSERT_GT(at, 0);
  ASSERT_EQ(bytes.mid(at + 4, 2), QByteArray("\0\x0a", 2)) << "ImageMagick's background grey 10";
  const struct {
    int level;
    bool used;
  } cases[] = {{10, true}, {255, true}, {256, false}, {65535, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    QByteArray edited = bytes;
    edited[at + 4] = char(c.level >> 8);
    edited[at + 5] = char(c.level & 0xFF);
    const quint32 crc = pngCrc(edited.mid(at, 6));
    for (int i = 0; i < 4; ++i) edited[at + 6 + i] = char(crc >> (24 - 8 * i));
    const QString in = dir.filePath("edited.png"), out = dir.filePath("out.png");
    QFile e(in);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.write(edited);
    e.close();
    const ToolRun magick = run("/usr/bin/convert", {in, "-format", "%[fx:p{1,0}.a]", "info:"});
    EXPECT_EQ(!magick.err.isEmpty(), !c.used) << magick.err.toStdString();
    const ToolRun host = run(kBin + "/corvanta-host", {"--convert", in, out});
    ASSERT_EQ(host.status, 0) << host.err.toStdString();
    EXPECT_EQ(host.err.contains("the 'bKGD' chunk holds an invalid value: the background colour was not used"),
              !c.used)
        << host.err.toStdString();
    EXPECT_EQ(host.err.isEmpty(), c.used) << host.err.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.width(), 4);
    // the key pixel: the background, opaque, or transparent as ImageMagick reads it
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), c.used ? 255 : 0);
    if (c.used) {
      EXPECT_EQ(qGray(image.pixel(1, 0)), std::min(c.level, 255));
    } else {
      EXPECT_EQ(magick.out.trimmed(), QLatin1String("0"));
    }
  }
}

}  // namespace HostFileValuesTests
