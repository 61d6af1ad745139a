// What corvanta-host says, run as a real process, when the file it writes
// holds less than the image (--convert and the painting: transparency
// flattened onto white, samples rounded to fewer levels), and when the
// photo's embedded colour profile cannot be read and the default one is
// used in its place. Nothing is said when nothing is lost. The pictures are
// made here: TIFFs with libtiff, PNGs with QImage and by hand.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <tiffio.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// A named namespace: the CI build compiles test files in batches.
namespace HostLossNotesTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const char* const kProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";  // icc-profiles-free

struct HostRun {
  int status = -1;
  QString err;
};

class HostLossNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(path("run"));
    ::chmod(path("run").toLocal8Bit().constData(), 0700);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  // corvanta-host with the test child (identity) and `options`.
  HostRun host(const QStringList& options, const QString& input, const QString& output) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("HOME", dir_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CORVANTA_CHILD_EXECUTABLE", kBin + "/corvanta-test-child");
    env.insert("CORVANTA_TEST_CHILD_AMOUNT", "0");
    QProcess p;
    p.setProcessEnvironment(env);
    // --convert runs no plug-in: the filter run's options are refused there.
    p.start(kBin + "/corvanta-host", (options.contains("--convert")
                                          ? QStringList()
                                          : QStringList{"--plugin", kBin + "/CorvantaPlugin.so", "--state", path("state")})
                                         << options << input << output);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(180000));
    HostRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  QTemporaryDir dir_;
};

// A 2 x 2 RGB TIFF of 32-bit samples, floating point or unsigned integer.
void writeTiff32(const QString& file, bool floating) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 32);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, floating ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
  for (quint32 y = 0; y < 2; ++y) {
    if (floating) {
      float row[6] = {0.25f, 0.5f, 0.75f, 0.1f, 0.2f, 0.3f};
      TIFFWriteScanline(tif, row, y, 0);
    } else {
      quint32 row[6] = {1000000000u, 2000000000u, 3000000000u, 5u, 6u, 7u};
      TIFFWriteScanline(tif, row, y, 0);
    }
  }
  TIFFClose(tif);
}

// A 2 x 2 RGB TIFF of 16-bit floating-point samples (half precision:
// 0.25, 0.5, 0.75 and 0.125 ...).
void writeTiffHalf(const QString& file) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
  quint16 row[6] = {0x3400, 0x3800, 0x3A00, 0x3000, 0x3200, 0x3300};
  for (quint32 y = 0; y < 2; ++y) TIFFWriteScanline(tif, row, y, 0);
  TIFFClose(tif);
}

// A 2 x 2 RGBA TIFF of `bits` samples (8, 16, or 32 floating point),
// colours of 8-bit levels and every alpha opaque but the last pixel's,
// which is `last` (in the samples' own scale).
void writeRgbaTiff(const QString& file, int bits, double last) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
  const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
  const double colour[4] = {200, 100, 50, 255};
  for (quint32 y = 0; y < 2; ++y) {
    unsigned char row[2 * 4 * 4];
    for (int x = 0; x < 2; ++x)
      for (int i = 0; i < 4; ++i) {
        const int at = (x * 4 + i);
        const bool alpha = i == 3, lastPixel = y == 1 && x == 1;
        if (bits == 8) {
          row[at] = static_cast<unsigned char>(alpha && lastPixel ? last : colour[i]);
        } else if (bits == 16) {
          const quint16 v = static_cast<quint16>(alpha && lastPixel ? last : colour[i] * 257);
          std::memcpy(row + 2 * at, &v, 2);
        } else {
          const float v = static_cast<float>(alpha && lastPixel ? last : colour[i] / 255.0);
          std::memcpy(row + 4 * at, &v, 4);
        }
      }
    TIFFWriteScanline(tif, row, y, 0);
  }
  TIFFClose(tif);
}

// A 2 x 2 TIFF of `spp` samples a pixel of `bits` bits (integers, or
// floating point when `floating`), the last of them unassociated alpha when
// `alpha`: every pixel `pixel` but the last, which is `last` (samples in
// their own scale).
void writeSampleTiff(const QString& file, uint16_t photometric, int spp, int bits, bool floating, bool alpha,
                     const std::vector<double>& pixel, const std::vector<double>& last) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, floating ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
  if (alpha) {
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
  for (quint32 y = 0; y < 2; ++y) {
    std::vector<unsigned char> row(std::size_t(2 * spp * bits / 8));
    for (int x = 0; x < 2; ++x)
      for (int i = 0; i < spp; ++i) {
        const double v = (y == 1 && x == 1 ? last : pixel)[std::size_t(i)];
        unsigned char* at = row.data() + (x * spp + i) * bits / 8;
        if (floating && bits == 64) {
          std::memcpy(at, &v, 8);
        } else if (floating) {
          const float f = static_cast<float>(v);
          std::memcpy(at, &f, 4);
        } else if (bits == 16) {
          const quint16 u = static_cast<quint16>(v);
          std::memcpy(at, &u, 2);
        } else {
          *at = static_cast<unsigned char>(v);
        }
      }
    TIFFWriteScanline(tif, row.data(), y, 0);
  }
  TIFFClose(tif);
}

// A 2 x 2 picture of one colour, with `last` as the last pixel; 16-bit
// formats keep every sample.
void writePicture(const QString& file, QImage::Format format, QRgba64 colour, QRgba64 last) {
  QImage image(2, 2, format);
  image.fill(QColor(colour));
  image.setPixelColor(1, 1, QColor(last));
  ASSERT_TRUE(image.save(file)) << file.toStdString();
}

QRgba64 rgba16(int r, int g, int b, int a) { return QRgba64::fromRgba64(quint16(r), quint16(g), quint16(b), quint16(a)); }

// --convert says what the target format loses of each image, and nothing
// where it loses nothing: transparency is lost when some alpha sample lies
// below opaque (254 and 65534 say it, 255 and 65535 do not); precision when
// the format stores fewer levels than the image holds (16-bit samples that
// are all 8-bit levels, multiples of 257, lose nothing: 257 x 100 does not
// say it, 257 x 100 + 1 does; floating-point samples written as integers
// always say it).
TEST_F(HostLossNotes, ConvertSaysLostTransparencyAndPrecision) {
  writeTiff32(path("float.tif"), true);
  writeTiff32(path("int32.tif"), false);
  writeTiffHalf(path("half.tif"));
  const QRgba64 levels = rgba16(257 * 100, 257 * 20, 257 * 200, 65535);
  writePicture(path("rgb16-levels.png"), QImage::Format_RGBX64, levels, levels);
  writePicture(path("rgb16-fine.png"), QImage::Format_RGBX64, levels, rgba16(257 * 100 + 1, 257 * 20, 257 * 200, 65535));
  writePicture(path("rgba16-opaque.png"), QImage::Format_RGBA64, levels, levels);
  writePicture(path("rgba16-65534.png"), QImage::Format_RGBA64, levels, rgba16(257 * 100, 257 * 20, 257 * 200, 65534));
  const QRgba64 opaque8 = QRgba64::fromRgba(200, 100, 50, 255);
  writePicture(path("rgb8.png"), QImage::Format_RGB888, opaque8, opaque8);
  writePicture(path("rgba8-opaque.png"), QImage::Format_ARGB32, opaque8, opaque8);
  writePicture(path("rgba8-254.png"), QImage::Format_ARGB32, opaque8, QRgba64::fromRgba(200, 100, 50, 254));

  // TIFF's reader leaves the tiles of an opaque alpha unmarked: they are read.
  writeRgbaTiff(path("rgba8-255.tif"), 8, 255);
  writeRgbaTiff(path("rgba8-254.tif"), 8, 254);
  writeRgbaTiff(path("rgba16-65535.tif"), 16, 65535);
  writeRgbaTiff(path("rgba16-65534.tif"), 16, 65534);
  writeRgbaTiff(path("rgbaf-1.tif"), 32, 1.0);
  writeRgbaTiff(path("rgbaf-below-1.tif"), 32, 0.99999994);
  writeRgbaTiff(path("rgbaf-above-1.tif"), 32, 1.5);
  // grey with alpha (BMP keeps alpha with RGB only), 64-bit floating point
  writeSampleTiff(path("greya8-128.tif"), PHOTOMETRIC_MINISBLACK, 2, 8, false, true, {90, 255}, {90, 128});
  writeSampleTiff(path("greya8-255.tif"), PHOTOMETRIC_MINISBLACK, 2, 8, false, true, {90, 255}, {90, 255});
  writeSampleTiff(path("greya16-65534.tif"), PHOTOMETRIC_MINISBLACK, 2, 16, false, true, {257 * 90, 65535},
                  {257 * 90, 65534});
  writeSampleTiff(path("double.tif"), PHOTOMETRIC_RGB, 3, 64, true, false, {0.25, 0.5, 0.75},
                  {0.1, 0.2, 0.30000000000000004});
  writeSampleTiff(path("greyf.tif"), PHOTOMETRIC_MINISBLACK, 1, 32, true, false, {0.25}, {0.5});
  const QString flattened = "corvanta-host: %1 stores no transparency: the image is flattened onto white\n";
  const QString rounded = "corvanta-host: %1 stores 8-bit samples: the image's %2 samples are rounded to them\n";
  const QString toFloat =
      "corvanta-host: %1 stores 32-bit floating-point samples: the image's %2 samples are rounded to them\n";
  struct Case {
    const char* in;
    const char* out;
    QString said;  // %1: the output
  } cases[] = {
      {"float.tif", "out.png", rounded.arg("%1", "32-bit floating-point")},
      // the file's 32-bit integers are read as floating point: said as stored
      {"int32.tif", "out.png", rounded.arg("%1", "32-bit integer")},
      {"int32.tif", "out.jpg", rounded.arg("%1", "32-bit integer")},
      {"float.tif", "out.jpg", rounded.arg("%1", "32-bit floating-point")},
      {"half.tif", "out.png", rounded.arg("%1", "16-bit floating-point")},
      {"float.tif", "out.tif", ""},
      {"rgb16-fine.png", "out.jpg", rounded.arg("%1", "16-bit")},
      {"rgb16-fine.png", "out.bmp", rounded.arg("%1", "16-bit")},
      {"rgb16-levels.png", "out.jpg", ""},
      {"rgb16-fine.png", "out.png", ""},
      {"rgb16-fine.png", "out.tif", ""},
      {"rgb8.png", "out.png", ""},
      {"rgb8.png", "out.jpg", ""},
      {"rgba8-254.png", "out.jpg", flattened},
      {"rgba8-254.png", "out.png", ""},
      {"rgba8-opaque.png", "out.jpg", ""},
      {"rgba16-opaque.png", "out.jpg", ""},
      {"rgba16-65534.png", "out.jpg", flattened + rounded.arg("%1", "16-bit")},
      {"rgba8-255.tif", "out.jpg", ""},
      {"rgba8-254.tif", "out.jpg", flattened},
      {"rgba16-65535.tif", "out.jpg", ""},
      {"rgba16-65534.tif", "out.jpg", flattened + rounded.arg("%1", "16-bit")},
      {"rgba16-65534.tif", "out.tif", ""},
      {"rgbaf-1.tif", "out.jpg", rounded.arg("%1", "32-bit floating-point")},
      {"rgbaf-below-1.tif", "out.jpg", flattened + rounded.arg("%1", "32-bit floating-point")},
      {"rgbaf-above-1.tif", "out.jpg", rounded.arg("%1", "32-bit floating-point")},
      {"rgba8-254.tif", "out.bmp", ""},
      {"greya8-128.tif", "out.bmp", flattened},
      {"greya8-255.tif", "out.bmp", ""},
      {"greya16-65534.tif", "out.bmp", flattened + rounded.arg("%1", "16-bit")},
      {"greya8-128.tif", "out.png", ""},
      {"greya8-128.tif", "out.tif", ""},
      {"greya8-128.tif", "out.jpg", flattened},
      // 64-bit floating point is read as 32-bit floating point, which a
      // TIFF then stores; 32-bit integers hold more levels than that too
      {"double.tif", "out.tif", toFloat.arg("%1", "64-bit floating-point")},
      {"double.tif", "out.png", rounded.arg("%1", "64-bit floating-point")},
      {"int32.tif", "out.tif", toFloat.arg("%1", "32-bit integer")},
      {"greyf.tif", "out.tif", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
    QFile::remove(path(c.out));
    const HostRun r = host({"--convert"}, path(c.in), path(c.out));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString(c.said).replace("%1", path(c.out)));
    EXPECT_TRUE(QFile::exists(path(c.out)));
    // grey with alpha into a BMP: in the sRGB greys its readers take (the
    // grey 90 of the default grey profile, gamma 2.0, is sRGB's 99, as
    // transicc has it), flattened onto white as said (at alpha 128 the last
    // pixel's becomes 176)
    if (QByteArray(c.in) == "greya8-128.tif" && QByteArray(c.out) == "out.bmp") {
      const QImage written(path(c.out));
      ASSERT_FALSE(written.isNull());
      EXPECT_EQ(qGray(written.pixel(0, 0)), 99);
      EXPECT_NEAR(qGray(written.pixel(1, 1)), 176, 1);
      EXPECT_EQ(qAlpha(written.pixel(1, 1)), 255);
    }
  }
}

// A CMYK image is converted into a format that holds CMYK (TIFF, JPEG), and
// into another one (PNG, BMP) only as RGB with --to-srgb, as its painting
// is: without it the conversion is refused (status 7), and nothing written.
TEST_F(HostLossNotes, ConvertWritesCmykAsCmykOrAsAskedRgb) {
  writeSampleTiff(path("cmyk.tif"), PHOTOMETRIC_SEPARATED, 4, 8, false, false, {10, 80, 200, 30}, {0, 0, 0, 0});
  writeSampleTiff(path("cmyk16.tif"), PHOTOMETRIC_SEPARATED, 4, 16, false, false, {2570, 20560, 51400, 7710},
                  {0, 0, 0, 0});
  struct Case {
    const char* in;
    const char* out;
    bool toSrgb;
    int status;
  } cases[] = {
      {"cmyk.tif", "out.png", false, 7},   {"cmyk.tif", "out.bmp", false, 7},  {"cmyk16.tif", "out.png", false, 7},
      {"cmyk.tif", "out.tif", false, 0},   {"cmyk.tif", "out.jpg", false, 0},  {"cmyk.tif", "out.png", true, 0},
      {"cmyk.tif", "out.bmp", true, 0},    {"cmyk16.tif", "out.tif", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " -> " + c.out + (c.toSrgb ? " --to-srgb" : ""));
    QFile::remove(path(c.out));
    QStringList options{"--convert"};
    if (c.toSrgb) options << "--to-srgb";
    const HostRun r = host(options, path(c.in), path(c.out));
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(QFile::exists(path(c.out)), c.status == 0);
    if (c.status != 0)
      EXPECT_EQ(r.err, "corvanta-host: Cannot write the CMYK image into " + path(c.out) +
                           ", which stores no CMYK colours (--to-srgb writes it as RGB in any format)\n");
    else
      EXPECT_EQ(r.err, QString());
  }
}

// ImageMagick's convert (imagemagick); its standard output.
QByteArray magick(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/convert"), args);
  EXPECT_TRUE(p.waitForStarted()) << "ImageMagick is missing: run scripts/install-deps.sh";
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// --convert keeps an image's colours or says how they change, on pictures
// ImageMagick makes: a Lab image goes into a format that holds Lab (TIFF),
// into another one (PNG, JPEG, BMP) only as RGB with --to-srgb (which clips
// what sRGB does not hold), else it is refused (status 7) as a CMYK image
// is; an RGB image's own profile goes into a BMP as into PNG, JPEG and
// TIFF (ImageMagick finds the profile and the same samples); a grey
// image's own profile, which a BMP cannot hold, is said with both
// profiles' names: its colours go into the sRGB greys BMP's readers take. The painting keeps an RGB profile in a BMP as well.
TEST_F(HostLossNotes, ConvertKeepsColoursOrRefusesOrSaysTheirChange) {
  magick({"-size", "8x6", "gradient:red-blue", "-colorspace", "Lab", "-depth", "8", path("lab.tif")});
  magick({"-size", "16x24", "gradient:lime-red", "-depth", "8", "-profile", kProfile, path("adobe.png")});
  magick({"-size", "16x8", "gradient:", "-colorspace", "gray", "-depth", "8", "-profile",
          "/usr/share/color/icc/Gray-CIE_L.icc", path("greyl.png")});  // icc-profiles-free
  const QString lab = "corvanta-host: Cannot write the Lab image into %1, which stores no Lab colours (--to-srgb "
                      "writes it as RGB in any format)\n";
  const QString grey = "corvanta-host: %1 cannot store the image's colour profile \"Gray CIE*L\": its colours are "
                       "converted into \"sRGB grey\"\n";
  const struct {
    const char* in;
    const char* out;
    bool toSrgb;
    int status;
    QString said;
    const char* magickProfile;  // ImageMagick's %[icc:description] of the output, "-" not looked at
  } cases[] = {
      {"lab.tif", "out.png", false, 7, lab, "-"},
      {"lab.tif", "out.jpg", false, 7, lab, "-"},
      {"lab.tif", "out.bmp", false, 7, lab, "-"},
      {"lab.tif", "out.tif", false, 0, "", "-"},
      {"lab.tif", "out.png", true, 0, "", "-"},
      {"lab.tif", "out.bmp", true, 0, "", "-"},
      {"adobe.png", "out.bmp", false, 0, "", "Compatible with Adobe RGB (1998)"},
      {"adobe.png", "out.png", false, 0, "", "Compatible with Adobe RGB (1998)"},
      {"adobe.png", "out.jpg", false, 0, "", "Compatible with Adobe RGB (1998)"},
      {"greyl.png", "out.bmp", false, 0, grey, ""},
      {"greyl.png", "out.png", false, 0, "", "Gray CIE*L"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " -> " + c.out + (c.toSrgb ? " --to-srgb" : ""));
    QFile::remove(path(c.out));
    QStringList options{"--convert"};
    if (c.toSrgb) options << "--to-srgb";
    const HostRun r = host(options, path(c.in), path(c.out));
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(r.err, QString(c.said).replace("%1", path(c.out)));
    EXPECT_EQ(QFile::exists(path(c.out)), c.status == 0);
    if (c.status != 0) continue;
    if (QByteArray(c.magickProfile) != "-") {
      const QByteArray name = magick({path(c.out), "-format", "%[icc:description]", "info:"});
      EXPECT_EQ(QString::fromUtf8(name).trimmed(), QString::fromUtf8(c.magickProfile));
    }
    if (QByteArray(c.in) == "lab.tif" && !c.toSrgb) {
      EXPECT_EQ(QString::fromLatin1(magick({path(c.out) + "[0]", "-format", "%[colorspace]", "info:"})),
                QLatin1String("CIELab"));
    }
  }
  // the samples of the BMP are the PNG's (the colours were not converted)
  host({"--convert"}, path("adobe.png"), path("kept.bmp"));
  const QByteArray samples = magick({path("adobe.png"), "-depth", "8", "rgb:-"});
  EXPECT_EQ(magick({path("kept.bmp"), "-depth", "8", "rgb:-"}), samples);
  // and the painting's BMP keeps them as well
  const HostRun painted = host({}, path("adobe.png"), path("painting.bmp"));
  ASSERT_EQ(painted.status, 0) << painted.err.toStdString();
  EXPECT_EQ(painted.err, QString());
  EXPECT_EQ(QString::fromUtf8(magick({path("painting.bmp"), "-format", "%[icc:description]", "info:"})).trimmed(),
            QLatin1String("Compatible with Adobe RGB (1998)"));
  EXPECT_EQ(magick({path("painting.bmp"), "-depth", "8", "rgb:-"}), samples);
}

// A photo of colours the filter does not take (Lab, a CMYK JPEG: a CMYK
// TIFF is painted in CMYK) is painted in sRGB, and said; ImageMagick finds
// an sRGB painting. An RGB photo says nothing.
TEST_F(HostLossNotes, PaintingSaysColoursItTurnsIntoSrgb) {
  magick({"-size", "8x6", "gradient:red-blue", "-colorspace", "Lab", "-depth", "8", path("lab.tif")});
  magick({"-size", "8x6", "gradient:red-blue", "-colorspace", "CMYK", path("cmyk.jpg")});
  magick({"-size", "8x6", "gradient:red-blue", "-depth", "8", path("rgb.png")});
  const QString said = "corvanta-host: the image %1 holds %2 colours, which the filter does not take: it is painted "
                       "in sRGB, the colours sRGB does not hold clipped\n";
  const struct {
    const char* in;
    const char* out;
    QString said;
  } cases[] = {
      {"lab.tif", "painting.tif", said.arg(path("lab.tif"), "Lab")},
      {"cmyk.jpg", "painting.jpg", said.arg(path("cmyk.jpg"), "CMYK")},
      {"rgb.png", "painting.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const HostRun r = host({}, path(c.in), path(c.out));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, c.said);
    EXPECT_EQ(QString::fromLatin1(magick({path(c.out) + "[0]", "-format", "%[colorspace]", "info:"})),
              QLatin1String("sRGB"));
  }
}

// The painting says the same of its own samples: a 16-bit photo painted as
// a JPEG; as a 16-bit PNG it loses nothing.
TEST_F(HostLossNotes, PaintingSaysLostPrecision) {
  writePicture(path("rgb16.png"), QImage::Format_RGBX64, rgba16(25701, 5141, 51401, 65535),
               rgba16(1000, 2000, 3000, 65535));
  const HostRun jpeg = host({}, path("rgb16.png"), path("painting.jpg"));
  ASSERT_EQ(jpeg.status, 0) << jpeg.err.toStdString();
  EXPECT_EQ(jpeg.err, "corvanta-host: " + path("painting.jpg") +
                          " stores 8-bit samples: the painting's 16-bit samples are rounded to them\n");
  const HostRun png = host({}, path("rgb16.png"), path("painting.png"));
  ASSERT_EQ(png.status, 0) << png.err.toStdString();
  EXPECT_EQ(png.err, QString());
}

// A grey photo with transparency painted as BMP (which keeps alpha with
// RGB only) says it is flattened, as the conversion does; as PNG it loses
// nothing.
TEST_F(HostLossNotes, PaintingSaysLostTransparencyOfGrey) {
  writeSampleTiff(path("greya.tif"), PHOTOMETRIC_MINISBLACK, 2, 8, false, true, {90, 255}, {90, 128});
  const HostRun bmp = host({}, path("greya.tif"), path("painting.bmp"));
  ASSERT_EQ(bmp.status, 0) << bmp.err.toStdString();
  EXPECT_EQ(bmp.err, "corvanta-host: " + path("painting.bmp") +
                         " stores no transparency: the painting is flattened onto white\n");
  const HostRun png = host({}, path("greya.tif"), path("painting.png"));
  ASSERT_EQ(png.status, 0) << png.err.toStdString();
  EXPECT_EQ(png.err, QString());
}

// ------------------------------------------------------------ profiles

QByteArray profileBytes() {
  QFile f(QString::fromLatin1(kProfile));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << kProfile << " is missing: run scripts/install-deps.sh";
  return f.readAll();
}

void put32(QByteArray& b, int at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

quint32 crc(const QByteArray& bytes) {
  quint32 c = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    c ^= quint8(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// `png` with an iCCP chunk of `icc` after its IHDR.
QByteArray withIccp(const QByteArray& png, const QByteArray& icc) {
  QByteArray body = QByteArray("iCCP") + QByteArray("P\0\0", 3) + qCompress(icc).mid(4);
  QByteArray chunk(4, '\0');
  put32(chunk, 0, quint32(body.size() - 4));
  chunk += body;
  QByteArray c(4, '\0');
  put32(c, 0, crc(body));
  chunk += c;
  return png.left(33) + chunk + png.mid(33);
}

// `jpeg` with an APP2 ICC_PROFILE marker of `icc` after its SOI.
QByteArray withApp2(const QByteArray& jpeg, const QByteArray& icc) {
  const int length = 2 + 14 + icc.size();
  QByteArray app2("\xFF\xE2", 2);
  app2.append(char(length >> 8)).append(char(length & 0xFF));
  app2 += QByteArray("ICC_PROFILE\0\x01\x01", 14) + icc;
  return jpeg.left(2) + app2 + jpeg.mid(2);
}

void writeRgbTiff(const QString& file, const QByteArray& icc) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 8u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8u);
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, quint32(icc.size()), icc.constData());
  unsigned char row[24];
  for (int x = 0; x < 8; ++x) row[3 * x] = 200, row[3 * x + 1] = 100, row[3 * x + 2] = 50;
  for (quint32 y = 0; y < 8; ++y) TIFFWriteScanline(tif, row, y, 0);
  TIFFClose(tif);
}

QByteArray encoded(const QImage& image, const char* format) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return buffer.data();
}

// Little CMS's sRGB colour of 8-bit (200, 100, 50) in the profile.
QColor lcmsSrgb() {
  QProcess p;
  p.start("/usr/bin/transicc", {"-i", QString::fromLatin1(kProfile), "-o", "*sRGB"});  // liblcms2-utils
  EXPECT_TRUE(p.waitForStarted()) << "transicc is missing: run scripts/install-deps.sh";
  p.write("200 100 50\n");
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(30000));
  const QString out = QString::fromLatin1(p.readAllStandardOutput());
  const int at = out.indexOf("R=");
  EXPECT_GE(at, 0) << out.toStdString();
  const QStringList parts = out.mid(at).simplified().split(' ');
  if (parts.size() < 3) return QColor();
  return QColor(int(std::lround(parts[0].mid(2).toDouble())), int(std::lround(parts[1].mid(2).toDouble())),
                int(std::lround(parts[2].mid(2).toDouble())));
}

// A photo whose embedded profile is damaged (each of four ways, in a PNG,
// a JPEG and a TIFF) is converted and painted with the default profile,
// status 0, and one line says that the profile was not used and why; the
// sound profile says nothing. Painted with --to-srgb the PNG shows which
// profile was used: the damaged one's colours stay as stored, the sound
// one's are Little CMS's sRGB colours within 1.
TEST_F(HostLossNotes, AnUnreadableProfileIsSaidWhenConvertedAndPainted) {
  const QByteArray sound = profileBytes();
  ASSERT_EQ(sound.size(), 580);
  const QColor expected = lcmsSrgb();
  QImage picture(8, 8, QImage::Format_RGB888);
  picture.fill(QColor(200, 100, 50));
  const QByteArray png = encoded(picture, "PNG");
  const QByteArray jpeg = encoded(picture, "JPG");
  struct Damage {
    const char* what;
    std::function<void(QByteArray&)> apply;
    const char* reason;
  } damages[] = {
      {"sound", [](QByteArray&) {}, ""},
      {"tag count", [](QByteArray& b) { put32(b, 128, 0xFFFFFFFFu); }, "its tag table is damaged"},
      {"magic", [](QByteArray& b) { b.replace(36, 4, "xxxx"); }, "it is not an ICC profile"},
      {"curve count", [](QByteArray& b) { put32(b, 540, 100); }, "its tag 'rTRC' is damaged"},
      {"cut in half", [](QByteArray& b) { b.truncate(290); }, "it is cut short: 290 of its 580 bytes are there"},
      // a version later than ICC's last release, 5.0 (Little CMS refuses
      // it too), and one that is none but below it
      {"version 6.1.0", [](QByteArray& b) { put32(b, 8, 0x06100000u); },
       "its version 6.1.0 is later than the last ICC release (5.0), whose tags it may not hold"},
      {"version 2.1.0 with the major's high bit flipped", [](QByteArray& b) { put32(b, 8, 0x82100000u); },
       "its version 130.1.0 is later than the last ICC release (5.0), whose tags it may not hold"},
      {"version 3.1.0", [](QByteArray& b) { put32(b, 8, 0x03100000u); }, ""},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    QByteArray icc = sound;
    d.apply(icc);
    for (const char* suffix : {"png", "jpg", "tif"}) {
      SCOPED_TRACE(suffix);
      const QString photo = path(QStringLiteral("photo.") + suffix);
      if (QLatin1String(suffix) == QLatin1String("tif")) {
        writeRgbTiff(photo, icc);
      } else {
        QFile f(photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QLatin1String(suffix) == QLatin1String("png") ? withIccp(png, icc) : withApp2(jpeg, icc));
      }
      const QString said =
          *d.reason ? QStringLiteral("corvanta-host: warning for the image %1: The embedded colour profile cannot be "
                                     "read (%2): it was not used, and the colours may be wrong.\n")
                          .arg(photo, QLatin1String(d.reason))
                    : QString();
      for (const QStringList& options : {QStringList{"--convert"}, QStringList(), QStringList{"--to-srgb"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        QFile::remove(path("out.png"));
        const HostRun r = host(options, photo, path("out.png"));
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, said);
        const QImage out(path("out.png"));
        ASSERT_FALSE(out.isNull());
        if (options == QStringList{"--to-srgb"} && QLatin1String(suffix) != QLatin1String("jpg")) {
          const QColor c = out.pixelColor(3, 3);
          const QColor want = *d.reason ? QColor(200, 100, 50) : expected;
          EXPECT_LE(std::abs(c.red() - want.red()), 1) << c.red() << " " << want.red();
          EXPECT_LE(std::abs(c.green() - want.green()), 1) << c.green() << " " << want.green();
          EXPECT_LE(std::abs(c.blue() - want.blue()), 1) << c.blue() << " " << want.blue();
        }
      }
    }
  }
}

// A readable profile made for other colours (icc-profiles-free's grey
// profile in an RGB PNG) is said as not used when converted; the RGB
// profile says nothing.
TEST_F(HostLossNotes, AProfileForAnotherColourSpaceIsSaidWhenConverted) {
  QFile grey(QStringLiteral("/usr/share/color/icc/Gray.icc"));  // icc-profiles-free
  ASSERT_TRUE(grey.open(QIODevice::ReadOnly)) << "Gray.icc is missing: run scripts/install-deps.sh";
  QImage picture(8, 8, QImage::Format_RGB888);
  picture.fill(QColor(200, 100, 50));
  const QByteArray png = encoded(picture, "PNG");
  struct Case {
    const char* what;
    QByteArray icc;
    QString said;
  } cases[] = {
      {"grey", grey.readAll(),
       "The embedded colour profile cannot be read (it describes grey colours, not RGB): it was not used, and the "
       "colours may be wrong."},
      {"rgb", profileBytes(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString photo = path("photo.png");
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(withIccp(png, c.icc));
    f.close();
    QFile::remove(path("out.png"));
    const HostRun r = host({"--convert"}, photo, path("out.png"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, c.said.isEmpty() ? QString() : "corvanta-host: warning for the image " + photo + ": " + c.said + "\n");
    EXPECT_TRUE(QFile::exists(path("out.png")));
  }
}

// A CMYK TIFF, read by the host's own CMYK way, says its unreadable
// profile too, and is painted (as CMYK TIFF) all the same.
TEST_F(HostLossNotes, AnUnreadableProfileOfACmykTiffIsSaid) {
  QByteArray icc = profileBytes();
  ASSERT_GE(icc.size(), 128);
  icc.replace(36, 4, "xxxx");
  const QString photo = path("cmyk.tif");
  TIFF* tif = TIFFOpen(QFile::encodeName(photo).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
  TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, quint32(icc.size()), icc.constData());
  unsigned char row[16];
  for (int i = 0; i < 16; ++i) row[i] = static_cast<unsigned char>(40 * (i % 4));
  for (quint32 y = 0; y < 4; ++y) TIFFWriteScanline(tif, row, y, 0);
  TIFFClose(tif);
  const HostRun r = host({}, photo, path("painting.tif"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "corvanta-host: warning for the image " + photo +
                       ": The embedded colour profile cannot be read (it is not an ICC profile): it was not used, "
                       "and the colours may be wrong.\n");
  EXPECT_TRUE(QFile::exists(path("painting.tif")));
}

}  // namespace HostLossNotesTests
