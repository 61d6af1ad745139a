// Every option of corvanta-host against every kind of picture and every
// format it writes, through the program: each option is applied (read back
// from the written file with an outside tool) or refused with the reason;
// none is taken and ignored.
//
// The pictures are made at test time by outside tools: ImageMagick (RGB
// with the Adobe RGB compatible profile of icc-profiles-free, 8 and 16-bit,
// with transparency; grey with the linear Gray.icc;
// CMYK), tifffile (CIELab TIFF of known values; RGB 32-bit floating point
// with the Adobe RGB profile), and the camera file
// tests/data/extreme-exposure.dng. The references are ImageMagick's
// conversion into icc-profiles-free's sRGB.icc (Little CMS) and transicc's
// for Lab; a picture whose profile is our built-in one (CMYK, the grey
// default) is converted by ImageMagick with the profile our writer stored.
// Exiftool reads the stored profile's description.
#include "host/HostDocument.h"
#include "host/HostFile.h"
#include "host/RunInputs.h"
#include "effect/OptionDef.h"
#include "params/ParamTree.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace HostOptionMatrixTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kAdobe = QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
const QString kSrgb = QStringLiteral("/usr/share/color/icc/sRGB.icc");
const QString kLinearGrey = QStringLiteral("/usr/share/color/icc/Gray.icc");
const QString kSrgbName = QStringLiteral("sRGB IEC61966-2.1");
const QString kGreyName = QStringLiteral("Gray D50 virtual profile");

struct Outcome {
  int status = -1;
  QString out, err;
};

Outcome runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  Outcome r;
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << "cannot run " << program.toStdString()
                  << " (ImageMagick, exiftool, transicc and python3's tifffile are test tools: "
                     "scripts/install-deps.sh)";
    return r;
  }
  EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// The pictures and the folder, made once for the suite.
class Matrix : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    ASSERT_TRUE(dir_->isValid());
    QDir().mkpath(path("run"));
    ::chmod(path("run").toLocal8Bit().constData(), 0700);
    const auto magick = [](const QStringList& args) {
      const Outcome r = runProgram("convert", args, QProcessEnvironment::systemEnvironment());
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
    };
    // Flat colours (a JPEG keeps them but for rounding), 16 x 16.
    magick({"-size", "16x16", "xc:rgb(200,40,30)", "-profile", kAdobe, path("rgb8.png")});
    magick({"-size", "16x16", "xc:rgb(200,40,30)", "-depth", "16", "-profile", kAdobe, path("rgb16.png")});
    magick({"-size", "16x16", "xc:rgba(200,40,30,0.5)", "-profile", kAdobe, path("rgba.png")});
    magick({"-size", "16x16", "xc:rgb(30,160,90)", path("plain.png")});
    magick({"-size", "16x16", "xc:gray(40%)", "-profile", kLinearGrey, path("grey.png")});
    magick({"-size", "16x16", "xc:gray(40%)", "-depth", "16", "-profile", kLinearGrey, path("grey16.png")});
    magick({"-size", "16x16", "xc:cmyk(10%,80%,60%,5%)", "-colorspace", "cmyk", path("cmyk-plain.tif")});
    // CIELab of known values: L 128 (50.2), a 40, b -30.
    const Outcome lab = runProgram("/usr/bin/python3",
                               {"-c",
                                "import sys, numpy as n, tifffile as t\n"
                                "a = n.zeros((16, 16, 3), n.uint8); a[..., 0] = 128; a[..., 1] = 40; "
                                "a[..., 2] = n.int8(-30).view(n.uint8)\n"
                                "t.imwrite(sys.argv[1], a, photometric='cielab')\n"
                                // 32-bit floating point RGB with the Adobe RGB profile (ImageMagick's
                                // writer fails on the predictor tag here)
                                "f = n.zeros((16, 16, 3), n.float32); f[...] = (200 / 255, 40 / 255, 30 / 255)\n"
                                "icc = open(sys.argv[3], 'rb').read()\n"
                                "t.imwrite(sys.argv[2], f, photometric='rgb', extratags=[(34675, 7, len(icc), icc, "
                                "True)])\n",
                                path("lab.tif"), path("float.tif"), kAdobe},
                               QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(lab.status, 0) << lab.err.toStdString();
    QFile::copy(QStringLiteral(CORVANTA_TEST_DATA "/extreme-exposure.dng"), path("camera.dng"));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static QString path(const QString& name) { return dir_->filePath(name); }

  static QProcessEnvironment environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("HOME", dir_->path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The test child gives the picture back as it went (amount 0).
    env.insert("CORVANTA_CHILD_EXECUTABLE", kBin + "/corvanta-test-child");
    env.insert("CORVANTA_TEST_CHILD_AMOUNT", "0");
    env.remove("CORVANTA_TEST_CHILD");
    return env;
  }

  // corvanta-host --convert with `options`.
  static Outcome convert(const QStringList& options, const QString& in, const QString& out) {
    return runProgram(kBin + "/corvanta-host", QStringList{"--convert"} << options << in << out, environment());
  }
  // A painting through the plug-in and the test child, with `options`.
  static Outcome paint(const QStringList& options, const QString& in, const QString& out) {
    return runProgram(kBin + "/corvanta-host",
                      QStringList{"--plugin", kBin + "/CorvantaPlugin.so", "--state", path("state")} << options << in
                                                                                                     << out,
                      environment());
  }

  // exiftool's ProfileDescription of each file ("-" for none), in one run.
  static QMap<QString, QString> descriptions(const QStringList& files) {
    const Outcome r = runProgram("exiftool", QStringList{"-T", "-Directory", "-FileName", "-ProfileDescription"} << files,
                             QProcessEnvironment::systemEnvironment());
    QMap<QString, QString> out;
    for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts)) {
      const QStringList f = line.split('\t');
      if (f.size() == 3) out[f[0] + "/" + f[1]] = f[2];
    }
    return out;
  }

  // The first image of each file as ImageMagick reads it, at pixel (5, 5):
  // its colour space, and red, green, blue (grey: its level three times)
  // and alpha in 8-bit levels; one run for each file (in one run for many,
  // ImageMagick's alpha of a palette BMP depends on the pictures read
  // before it).
  struct Pixel {
    QString space;
    int c[4] = {-1, -1, -1, -1};
  };
  static QMap<QString, Pixel> pixels(const QStringList& files) {
    QMap<QString, Pixel> out;
    for (const QString& file : files) {
      const Outcome r = runProgram("convert",
                                   {file + "[0]", "-format",
                                    "%d/%f|%[colorspace]|%[fx:int(255*p{5,5}.r+0.5)]|%[fx:int(255*p{5,5}.g+0.5)]|"
                                    "%[fx:int(255*p{5,5}.b+0.5)]|%[fx:int(255*p{5,5}.a+0.5)]|%A\\n",
                                    "info:"},
                                   QProcessEnvironment::systemEnvironment());
      for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('|');
        if (f.size() != 7) continue;
        Pixel p;
        p.space = f[1];
        for (int i = 0; i < 4; ++i) p.c[i] = f[2 + i].toInt();
        // A picture without transparency is opaque: ImageMagick 6 reads the
        // transparency of a palette BMP from memory it never set (valgrind
        // names it), so its value there is not the file's.
        if (f[6] == QLatin1String("False") || f[6] == QLatin1String("Undefined")) p.c[3] = 255;
        out[f[0]] = p;
      }
    }
    return out;
  }

  // ImageMagick's conversion of `in` into sRGB.icc (or into `profile`).
  static QString reference(const QString& in, const QString& name, const QString& profile = kSrgb) {
    const QString out = path(name);
    const Outcome r = runProgram("convert", {in + "[0]", "-profile", profile, out}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    return out;
  }

  // The profile stored in `file` into `icc`.
  static QString storedProfile(const QString& file, const QString& icc) {
    const Outcome r = runProgram("/bin/sh", {"-c", "exiftool -b -ICC_Profile \"$0\" >\"$1\"", file, path(icc)},
                             QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_GT(QFileInfo(path(icc)).size(), 128) << file.toStdString();
    return path(icc);
  }

  static QTemporaryDir* dir_;
};

QTemporaryDir* Matrix::dir_ = nullptr;

// --to-srgb over every kind of picture into every format, converted and
// painted: the colours are converted into sRGB (grey into the default grey
// profile, as a grey picture stays grey, or into sRGB greys where the format
// stores no profile for grey: BMP) and that profile is stored, as
// Little CMS converts the picture (within 2 levels of 255 for a lossless
// file: the two engines interpolate and round otherwise; 4 for JPEG, which
// rounds the flat colour in its own transform). A BMP stores sRGB as its
// plain header (no colour space: sRGB by the format's rule). A 32-bit
// floating-point picture is converted, and refused by the painting with the
// reason (the filter takes 8 and 16-bit samples). The camera file is
// developed into sRGB already: --to-srgb gives the same samples.
TEST_F(Matrix, ToSrgbIsAppliedToEveryKindInEveryFormat) {
  // A CMYK TIFF and JPEG with our default CMYK profile stored (the one a
  // CMYK picture without a profile is taken in), so that ImageMagick
  // converts them with it.
  ASSERT_EQ(convert({}, path("cmyk-plain.tif"), path("cmyk.tif")).status, 0);
  ASSERT_EQ(
      runProgram("convert", {path("cmyk.tif") + "[0]", path("cmyk.jpg")}, QProcessEnvironment::systemEnvironment()).status,
      0);
  const QString cmykIcc = storedProfile(path("cmyk.tif"), "cmyk.icc");
  // The default grey profile, from a grey picture our writer stored it in.
  ASSERT_EQ(convert({"--to-srgb"}, path("grey.png"), path("grey-default.png")).status, 0);
  const QString greyIcc = storedProfile(path("grey-default.png"), "grey.icc");
  // The camera file developed without the option.
  ASSERT_EQ(convert({}, path("camera.dng"), path("camera-plain.png")).status, 0);
  // transicc's sRGB of the CIELab TIFF's L 50.196, a 40, b -30.
  const Outcome lab = runProgram("/bin/sh", {"-c", "echo '50.196 40 -30' | transicc -i '*Lab' -o \"$0\" -n", kSrgb},
                             QProcessEnvironment::systemEnvironment());
  const QStringList labWords = lab.out.trimmed().split('\n').last().split(' ', Qt::SkipEmptyParts);
  ASSERT_GE(labWords.size(), 3) << lab.out.toStdString();

  struct Kind {
    const char* file;
    QString reference;  // the file holding the expected colours
    bool grey;
    bool paints;        // the painting takes it (else it is refused, with `refusal`)
    const char* refusal;
  };
  const Kind kinds[] = {
      {"rgb8.png", reference(path("rgb8.png"), "ref-rgb8.png"), false, true, ""},
      {"rgb16.png", reference(path("rgb16.png"), "ref-rgb16.png"), false, true, ""},
      {"rgba.png", reference(path("rgba.png"), "ref-rgba.png"), false, true, ""},
      {"plain.png", path("plain.png"), false, true, ""},
      {"float.tif", reference(path("float.tif"), "ref-float.png"), false, false,
       "only 8 and 16-bit samples are painted"},
      {"grey.png", reference(path("grey.png"), "ref-grey.png", greyIcc), true, true, ""},
      {"grey16.png", reference(path("grey16.png"), "ref-grey16.png", greyIcc), true, true, ""},
      {"cmyk.tif", reference(path("cmyk.tif"), "ref-cmyk.png"), false, true, ""},
      {"cmyk.jpg", reference(path("cmyk.jpg"), "ref-cmyk-jpg.png"), false, true, ""},
      {"lab.tif", QString(), false, true, ""},
      {"camera.dng", path("camera-plain.png"), false, true, ""},
  };
  struct Cell {
    const Kind* kind;
    QString out;
    bool painted;
  };
  std::vector<Cell> cells;
  int refused = 0;
  for (const Kind& k : kinds) {
    for (const char* ext : {"png", "jpg", "tif", "bmp"}) {
      const QString base = QFileInfo(k.file).completeBaseName() + "-" + QFileInfo(k.file).suffix();
      const QString out = path(base + "-converted." + ext);
      const Outcome c = convert({"--to-srgb"}, path(k.file), out);
      ASSERT_EQ(c.status, 0) << k.file << " -> " << ext << ": " << c.err.toStdString();
      cells.push_back({&k, out, false});
      // The painting is written as PNG, JPEG or TIFF (BMP too, here).
      const QString painting = path(base + "-painted." + ext);
      const Outcome p = paint({"--quiet", "--to-srgb"}, path(k.file), painting);
      if (!k.paints) {
        EXPECT_EQ(p.status, 3) << k.file << ": " << p.err.toStdString();
        EXPECT_TRUE(p.err.contains(k.refusal)) << p.err.toStdString();
        EXPECT_FALSE(QFile::exists(painting));
        ++refused;
        continue;
      }
      ASSERT_EQ(p.status, 0) << k.file << " -> " << ext << ": " << p.err.toStdString();
      cells.push_back({&k, painting, true});
    }
  }
  QStringList files;
  for (const Cell& c : cells) files << c.out;
  for (const Kind& k : kinds)
    if (!k.reference.isEmpty()) files << k.reference;
  // A BMP holds a grey picture in the sRGB greys its readers take: the grey
  // pictures as Little CMS converts them into sRGB.
  QMap<QString, QString> srgbGrey;
  for (const Kind& k : kinds)
    if (k.grey)
      files << (srgbGrey[QString::fromLatin1(k.file)] =
                    reference(path(k.file), QStringLiteral("ref-srgb-%1").arg(QString::fromLatin1(k.file))));
  const QMap<QString, QString> named = descriptions(files);
  const QMap<QString, Pixel> seen = pixels(files);
  for (const Cell& c : cells) {
    SCOPED_TRACE((c.painted ? "painted " : "converted ") + c.out.toStdString());
    const bool bmp = c.out.endsWith(".bmp"), jpeg = c.out.endsWith(".jpg");
    if (bmp) {
      // sRGB: the plain header, no colour space (a grey picture as RGB).
      QFile f(c.out);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray head = f.read(18);
      EXPECT_EQ(uchar(head[14]) | uchar(head[15]) << 8, 40);
    } else {
      EXPECT_EQ(named.value(c.out), c.kind->grey ? kGreyName : kSrgbName);
    }
    const Pixel got = seen.value(c.out);
    EXPECT_EQ(got.space, c.kind->grey && !bmp ? QString("Gray") : QString("sRGB"));
    int want[4] = {-1, -1, -1, 255};
    if (c.kind->reference.isEmpty()) {
      for (int i = 0; i < 3; ++i) want[i] = int(labWords[i].toDouble() + 0.5);
    } else {
      const Pixel ref =
          seen.value(bmp && c.kind->grey ? srgbGrey.value(QString::fromLatin1(c.kind->file)) : c.kind->reference);
      std::copy(ref.c, ref.c + 4, want);
    }
    // Transparency is kept where the format holds it (PNG, TIFF, BMP),
    // else flattened onto white (said): 50 percent over white.
    const bool keepsAlpha = !jpeg;
    if (want[3] < 255 && !keepsAlpha) {
      for (int i = 0; i < 3; ++i) want[i] = (want[i] * want[3] + 255 * (255 - want[3]) + 127) / 255;
      want[3] = 255;
    }
    const int tolerance = jpeg ? 4 : 2;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.c[i], want[i], tolerance) << "channel " << i;
    EXPECT_NEAR(got.c[3], want[3], 1);
  }
  // Cells: 11 kinds x 4 formats, converted and painted.
  EXPECT_EQ(int(cells.size()) + refused, 88);
  EXPECT_EQ(refused, 4);
}

// The format options: --png-level applies to a PNG (read back as the zlib
// header's level field, which zlib sets from the level: 0 for 0 and 1, 3
// for 7 to 9), --jpeg-quality to a JPEG (read back as ImageMagick's
// estimate of the quality tables); each is refused, by name and with the
// output named, for any other format, converted or painted.
TEST_F(Matrix, FormatOptionsApplyToTheirFormatAndAreRefusedForAnother) {
  const QString in = path("rgb8.png");
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "painted" : "converted");
    const auto host = [&](const QStringList& options, const QString& out) {
      return painted ? paint(QStringList{"--quiet"} << options, in, out) : convert(options, in, out);
    };
    for (const char* level : {"0", "9"}) {
      const QString out = path(QString("level-%1-%2.png").arg(level).arg(painted));
      ASSERT_EQ(host({"--png-level", level}, out).status, 0);
      const Outcome r = runProgram("/usr/bin/python3",
                               {"-c",
                                "import sys, struct\n"
                                "d = open(sys.argv[1], 'rb').read(); p = 8\n"
                                "while d[p + 4:p + 8] != b'IDAT': p += 12 + struct.unpack('>I', d[p:p + 4])[0]\n"
                                "print(d[p + 9] >> 6)\n",
                                out},
                               QProcessEnvironment::systemEnvironment());
      EXPECT_EQ(r.out.trimmed(), QString(level) == "0" ? "0" : "3") << r.err.toStdString();
    }
    for (const char* quality : {"20", "95"}) {
      const QString out = path(QString("quality-%1-%2.jpg").arg(quality).arg(painted));
      ASSERT_EQ(host({"--jpeg-quality", quality}, out).status, 0);
      const Outcome r = runProgram("identify", {"-format", "%Q", out}, QProcessEnvironment::systemEnvironment());
      EXPECT_EQ(r.out.trimmed(), quality);
    }
    for (const char* ext : {"jpg", "tif", "bmp"}) {
      const QString out = path(QString("refused-level.%1").arg(ext));
      const Outcome r = host({"--png-level", "5"}, out);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "corvanta-host: --png-level applies to a PNG image only, and " + out + " is none\n");
      EXPECT_FALSE(QFile::exists(out));
    }
    for (const char* ext : {"png", "tif", "bmp"}) {
      const QString out = path(QString("refused-quality.%1").arg(ext));
      const Outcome r = host({"--jpeg-quality", "50"}, out);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "corvanta-host: --jpeg-quality applies to a JPEG image only, and " + out + " is none\n");
      EXPECT_FALSE(QFile::exists(out));
    }
  }
  // Qt's writers (a painting into PPM) take neither.
  const Outcome ppm = paint({"--quiet", "--png-level", "3"}, in, path("qt.ppm"));
  EXPECT_EQ(ppm.status, 2);
  EXPECT_TRUE(ppm.err.contains("--png-level applies to a PNG image only")) << ppm.err.toStdString();
}

// --accept-partial: a JPEG cut short is converted and painted as far as it
// goes (said), and refused without it; a camera file is developed whole or
// not at all, and a PNG read so, so the option is said not to apply to
// them, and a cut one is refused all the same. --force replaces a symbolic link at OUT, which is
// refused without it (converted too, as a painting). --quiet: no progress
// on the standard output.
TEST_F(Matrix, AcceptPartialForceAndQuietAreAppliedOrSaid) {
  // A JPEG of noise cut to its first 60 percent, on disk.
  ASSERT_EQ(runProgram("convert", {"-size", "64x64", "xc:", "+noise", "Random", "-depth", "8", path("noise.jpg")},
                       QProcessEnvironment::systemEnvironment())
                .status,
            0);
  ASSERT_EQ(runProgram("convert", {path("noise.jpg"), path("noise.png")}, QProcessEnvironment::systemEnvironment()).status,
            0);
  for (const auto& [whole, cut] : {std::pair<QString, QString>{path("noise.jpg"), path("cut.jpg")},
                                   std::pair<QString, QString>{path("noise.png"), path("cut.png")},
                                   std::pair<QString, QString>{path("camera.dng"), path("cut.dng")}}) {
    QFile in(whole), out(cut);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    out.write(in.read(in.size() * 6 / 10));
  }
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "painted" : "converted");
    const auto host = [&](const QStringList& options, const QString& in, const QString& out) {
      return painted ? paint(QStringList{"--quiet"} << options, in, out) : convert(options, in, out);
    };
    const Outcome refused = host({}, path("cut.jpg"), path("partial.png"));
    EXPECT_EQ(refused.status, 3);
    EXPECT_TRUE(refused.err.contains("--accept-partial")) << refused.err.toStdString();
    const Outcome taken = host({"--accept-partial"}, path("cut.jpg"), path("partial.png"));
    EXPECT_EQ(taken.status, 0) << taken.err.toStdString();
    EXPECT_TRUE(taken.err.contains("is damaged")) << taken.err.toStdString();
    EXPECT_TRUE(taken.err.contains("(--accept-partial)")) << taken.err.toStdString();
    const QString note = "corvanta-host: --accept-partial does not apply to the camera file " + path("cut.dng") +
                         ": a camera file is developed whole or not at all, and one cut short is refused\n";
    const Outcome camera = host({"--accept-partial"}, path("cut.dng"), path("camera-partial.png"));
    EXPECT_EQ(camera.status, 3) << camera.err.toStdString();
    EXPECT_TRUE(camera.err.startsWith(note)) << camera.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("camera-partial.png")));
    const Outcome sound = host({"--accept-partial"}, path("camera.dng"), path("camera-whole.png"));
    EXPECT_EQ(sound.status, 0) << sound.err.toStdString();
    EXPECT_TRUE(sound.err.contains("does not apply to the camera file")) << sound.err.toStdString();
    // So is a PNG, whose reader takes a file whole or not at all.
    const Outcome png = host({"--accept-partial"}, path("cut.png"), path("png-partial.png"));
    EXPECT_EQ(png.status, 3);
    EXPECT_TRUE(png.err.startsWith("corvanta-host: --accept-partial does not apply to the PNG file " + path("cut.png") +
                                   ": a PNG file is read whole or not at all, and one cut short is refused\n"))
        << png.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("png-partial.png")));

    const QString link = path(QString("link-%1.png").arg(painted));
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(path("plain.png"), link));
    const Outcome kept = host({}, path("rgb8.png"), link);
    EXPECT_EQ(kept.status, 7);
    EXPECT_TRUE(kept.err.contains("is a symbolic link to " + path("plain.png") + " (--force replaces it)"))
        << kept.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const Outcome forced = host({"--force"}, path("rgb8.png"), link);
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    // Said as scripts/paint.sh says it, once it has happened.
    EXPECT_TRUE(forced.err.endsWith("corvanta-host: replacing the symbolic link " + link + " with the " +
                                    (painted ? "painting" : "copy") + " (--force)\n"))
        << forced.err.toStdString();
    // The file linked to is left as it was.
    EXPECT_EQ(descriptions({path("plain.png")}).value(path("plain.png")), "-");
  }
  // --quiet: the painting's progress goes, nothing else.
  const Outcome loud = paint({}, path("rgb8.png"), path("loud.png"));
  const Outcome quiet = paint({"--quiet"}, path("rgb8.png"), path("quiet.png"));
  EXPECT_EQ(loud.status, 0);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_FALSE(loud.out.isEmpty());
  EXPECT_TRUE(quiet.out.isEmpty()) << quiet.out.toStdString();
  EXPECT_TRUE(convert({"--quiet"}, path("rgb8.png"), path("quiet-converted.png")).out.isEmpty());
}

// What --accept-partial does is said by one rule for every reader: where
// the reader takes a file whole (PNG, TIFF, a CMYK TIFF too, Qt's PPM),
// that the option does not apply, before anything is read; where a reader
// that reads on past some cuts (BMP inside its last row, JPEG in its image
// data) refuses the file all the same (a BMP cut before its last row, a
// run-length BMP cut anywhere, a JPEG cut in its header), that the option
// did not apply to it, just before the refusal. A file the option reads on
// in gets no such note. The files are ImageMagick's, cut with head -c.
TEST_F(Matrix, AcceptPartialIsSaidByOneRuleForEveryReader) {
  const auto magick = [](const QStringList& args) {
    ASSERT_EQ(runProgram("convert", args, QProcessEnvironment::systemEnvironment()).status, 0);
  };
  magick({"-size", "16x8", "gradient:red-blue", "BMP3:" + path("p-whole.bmp")});
  magick({"-size", "16x8", "xc:red", "-fill", "blue", "-draw", "rectangle 0,0 7,3", "-type", "palette", "-compress",
          "RLE", "BMP3:" + path("p-rle.bmp")});
  magick({"-size", "16x8", "gradient:", path("p-whole.png")});
  magick({"-size", "16x8", "gradient:", path("p-whole.ppm")});
  magick({"-size", "16x8", "gradient:", "-colorspace", "cmyk", path("p-cmyk.tif")});
  magick({"-size", "16x8", "gradient:", path("p-whole.jpg")});
  const auto cut = [](const QString& from, const QString& to, qint64 keep) {
    QFile in(from), out(to);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    out.write(in.read(keep < 0 ? in.size() + keep : keep));
  };
  // A 16 x 8 24-bit BMP: a header of 54 bytes and rows of 48, the top row
  // last in the file.
  cut(path("p-whole.bmp"), path("p-cut-early.bmp"), 54 + 48 * 4);
  cut(path("p-whole.bmp"), path("p-cut-last-row.bmp"), -10);
  cut(path("p-rle.bmp"), path("p-cut-rle.bmp"), -40);
  cut(path("p-whole.png"), path("p-cut.png"), 150);
  cut(path("p-whole.ppm"), path("p-cut.ppm"), -100);
  cut(path("p-cmyk.tif"), path("p-cut-cmyk.tif"), -300);
  cut(path("p-whole.jpg"), path("p-cut-header.jpg"), 30);
  const auto whole = [](const char* kind, const QString& file) {
    return QString("corvanta-host: --accept-partial does not apply to the %1 file %2: a %1 file is read whole or not "
                   "at all, and one cut short is refused\n")
        .arg(kind, file);
  };
  const auto refused = [](const char* kind, const QString& file) {
    return QString("corvanta-host: --accept-partial does not apply to the %1 file %2 as it is: its reader reads on "
                   "past some cuts only, and this file is refused all the same\n")
        .arg(kind, file);
  };
  struct Row {
    QString file;
    int status;
    QString first;  // the first line of stderr; empty: no note at all
  };
  const Row rows[] = {
      {path("p-cut-early.bmp"), 3, refused("BMP", path("p-cut-early.bmp"))},
      {path("p-cut-rle.bmp"), 3, refused("BMP", path("p-cut-rle.bmp"))},
      {path("p-cut-header.jpg"), 3, refused("JPEG", path("p-cut-header.jpg"))},
      {path("p-cut.png"), 3, whole("PNG", path("p-cut.png"))},
      {path("p-cut-cmyk.tif"), 3, whole("TIFF", path("p-cut-cmyk.tif"))},
      {path("p-cut-last-row.bmp"), 0, ""},
      {path("p-whole.bmp"), 0, ""},
  };
  for (const bool painted : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE((painted ? "painted " : "converted ") + r.file.toStdString());
      const QString out = path("p-out.png");
      QFile::remove(out);
      const Outcome o = painted ? paint({"--quiet", "--accept-partial", "--stroke-length", "5"}, r.file, out)
                                : convert({"--accept-partial"}, r.file, out);
      EXPECT_EQ(o.status, r.status) << o.err.toStdString();
      if (r.first.isEmpty()) {
        EXPECT_FALSE(o.err.contains("does not apply")) << o.err.toStdString();
      } else {
        EXPECT_TRUE(o.err.startsWith(r.first)) << o.err.toStdString();
        // Then the refusal, in one line of its own.
        EXPECT_EQ(o.err.count('\n'), 2) << o.err.toStdString();
      }
      EXPECT_EQ(QFile::exists(out), r.status == 0);
    }
  }
  // Qt's PPM reader takes a file whole: said for a painting. --convert does
  // not open what only Qt's readers take, and says so.
  const Outcome ppm = paint({"--quiet", "--accept-partial", "--stroke-length", "5"}, path("p-cut.ppm"), path("p-out.png"));
  EXPECT_EQ(ppm.status, 3);
  EXPECT_TRUE(ppm.err.startsWith(whole("PPM", path("p-cut.ppm")))) << ppm.err.toStdString();
  const Outcome ppmConverted = convert({"--accept-partial"}, path("p-cut.ppm"), path("p-out.png"));
  EXPECT_EQ(ppmConverted.status, 3);
  EXPECT_EQ(ppmConverted.err, "corvanta-host: " + path("p-cut.ppm") +
                                  " is a PPM picture, which --convert does not open: it converts what the image "
                                  "library reads (PNG, JPEG, BMP, TIFF and camera RAW files); a painting reads it "
                                  "through Qt's readers\n");
}

// OUTPUT that names the photo itself (the same name, another path to it, a
// hard link, a photo named through a link to OUTPUT) is refused in every
// mode, painted and converted, before anything is painted: the photo keeps
// its bytes. --force replaces it, and says so; a link at OUTPUT is replaced
// itself with --force, never the photo it points to.
TEST_F(Matrix, ThePhotoItselfIsReplacedOnlyWithForce) {
  QFile action(path("self-action.txt"));
  ASSERT_TRUE(action.open(QIODevice::WriteOnly));
  action.write("kOLn long 20\n");
  action.close();
  // A kept action for --replay.
  ASSERT_EQ(paint({"--quiet", "--descriptor", path("self-action.txt")}, path("rgb8.png"), path("kept.png")).status, 0);
  const QString folder = path("self");
  QDir().mkpath(folder + "/sub");
  const auto bytesOf = [](const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray original = bytesOf(path("rgb8.png"));
  ASSERT_FALSE(original.isEmpty());
  struct Name {
    const char* what;
    QString in, out;  // the photo and OUTPUT as given
    QString said;     // what OUTPUT is said to be
  };
  const QString photo = folder + "/photo.png";
  const Name names[] = {
      {"the same name", photo, photo, photo + " is the photo itself"},
      {"another path", photo, folder + "/sub/../photo.png", folder + "/sub/../photo.png is the photo " + photo + " itself"},
      {"a hard link", photo, folder + "/hard.png", folder + "/hard.png is the photo " + photo + " itself"},
      {"the photo named through a link", folder + "/link-in.png", photo,
       photo + " is the photo " + folder + "/link-in.png itself"},
  };
  const QList<QStringList> modes = {
      {"--descriptor", path("self-action.txt")}, {"--replay"}, {"--stroke-length", "5"}, {"--dialog"}, {}};
  int cells = 0;
  for (const Name& n : names) {
    for (int m = -1; m < int(modes.size()); ++m) {
      SCOPED_TRACE(std::string(n.what) + " | " + (m < 0 ? "--convert" : modes[m].join(' ').toStdString()));
      for (const QString& f : {photo, folder + "/hard.png", folder + "/link-in.png"}) QFile::remove(f);
      ASSERT_TRUE(QFile::copy(path("rgb8.png"), photo));
      ASSERT_EQ(::link(QFile::encodeName(photo).constData(), QFile::encodeName(folder + "/hard.png").constData()), 0);
      ASSERT_TRUE(QFile::link(photo, folder + "/link-in.png"));
      const Outcome r = m < 0 ? convert({}, n.in, n.out) : paint(QStringList{"--quiet"} << modes[m], n.in, n.out);
      EXPECT_EQ(r.status, 7) << r.err.toStdString();
      EXPECT_EQ(r.err, "corvanta-host: Cannot write the image " + n.out + ": " + n.said + " (--force replaces it)\n");
      EXPECT_EQ(bytesOf(photo), original);
      ++cells;
    }
  }
  EXPECT_EQ(cells, 4 * 6);
  // --force: replaced, and said.
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "painted" : "converted");
    QFile::remove(photo);
    QFile::remove(folder + "/hard.png");
    ASSERT_TRUE(QFile::copy(path("rgb8.png"), photo));
    ASSERT_EQ(::link(QFile::encodeName(photo).constData(), QFile::encodeName(folder + "/hard.png").constData()), 0);
    const Outcome r = painted ? paint({"--quiet", "--force", "--descriptor", path("self-action.txt")}, photo, photo)
                              : convert({"--force", "--png-level", "9"}, photo, photo);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, painted ? "corvanta-host: replacing the photo " + photo + " with its painting (--force)\n"
                             : "corvanta-host: replacing the image " + photo + " with its copy (--force)\n");
    EXPECT_NE(bytesOf(photo), original);
    // The other name of the old file keeps it: the new one is written beside
    // and renamed over OUTPUT's name.
    EXPECT_EQ(bytesOf(folder + "/hard.png"), original);
  }
  // --force onto a hard link of the photo: only that name gets the painting
  // (or the copy), the photo keeps its bytes, and that is what is said.
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "hard link, painted" : "hard link, converted");
    QFile::remove(photo);
    QFile::remove(folder + "/hard.png");
    ASSERT_TRUE(QFile::copy(path("rgb8.png"), photo));
    ASSERT_EQ(::link(QFile::encodeName(photo).constData(), QFile::encodeName(folder + "/hard.png").constData()), 0);
    const QString hard = folder + "/hard.png";
    const Outcome r = painted ? paint({"--quiet", "--force", "--descriptor", path("self-action.txt")}, photo, hard)
                              : convert({"--force", "--png-level", "9"}, photo, hard);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, painted ? "corvanta-host: writing the painting to " + hard + ", a hard link of the photo " + photo +
                                   " (--force): only the name " + hard + " gets the painting, " + photo +
                                   " keeps its bytes\n"
                             : "corvanta-host: writing the copy to " + hard + ", a hard link of the image " + photo +
                                   " (--force): only the name " + hard + " gets the copy, " + photo +
                                   " keeps its bytes\n");
    EXPECT_EQ(bytesOf(photo), original);
    EXPECT_NE(bytesOf(hard), original);
  }
  // A link at OUTPUT to the photo: refused as a link, and with --force the
  // link is replaced, the photo left as it was.
  QFile::remove(photo);
  ASSERT_TRUE(QFile::copy(path("rgb8.png"), photo));
  QFile::remove(folder + "/link-out.png");
  ASSERT_TRUE(QFile::link(photo, folder + "/link-out.png"));
  const Outcome link = paint({"--quiet", "--descriptor", path("self-action.txt")}, photo, folder + "/link-out.png");
  EXPECT_EQ(link.status, 7);
  EXPECT_TRUE(link.err.contains("is a symbolic link to " + photo)) << link.err.toStdString();
  const Outcome linkForced =
      paint({"--quiet", "--force", "--descriptor", path("self-action.txt")}, photo, folder + "/link-out.png");
  EXPECT_EQ(linkForced.status, 0) << linkForced.err.toStdString();
  EXPECT_EQ(linkForced.err,
            "corvanta-host: replacing the symbolic link " + folder + "/link-out.png with the painting (--force)\n");
  EXPECT_FALSE(QFileInfo(folder + "/link-out.png").isSymLink());
  EXPECT_EQ(bytesOf(photo), original);
  // What --force replaces is said once it has happened: a run that ends
  // without a painting (cancelled) replaces nothing and says nothing of it.
  QFile::remove(folder + "/link-out.png");
  ASSERT_TRUE(QFile::link(photo, folder + "/link-out.png"));
  for (const QString& out : {photo, folder + "/link-out.png"}) {
    const Outcome cancelled =
        paint({"--quiet", "--force", "--cancel", "--descriptor", path("self-action.txt")}, photo, out);
    EXPECT_EQ(cancelled.status, 6) << cancelled.err.toStdString();
    EXPECT_FALSE(cancelled.err.contains("replacing")) << cancelled.err.toStdString();
    EXPECT_EQ(bytesOf(photo), original);
  }
  EXPECT_TRUE(QFileInfo(folder + "/link-out.png").isSymLink());
}

// The options of a filter run are refused with --convert (which runs no
// filter) and with --about (which runs the About selector alone), by name,
// before anything is read or written; --watchdog where the window opens,
// which is not watched; a headline option the action has no use for.
TEST_F(Matrix, OptionsARunHasNoUseForAreRefusedByName) {
  QFile action(path("action.txt"));
  ASSERT_TRUE(action.open(QIODevice::WriteOnly));
  action.write("kOLn long 20\n");
  action.close();
  const QList<QStringList> filterOptions = {
      {"--preset", "Classic"}, {"--descriptor", path("action.txt")}, {"--replay"}, {"--repeat"}, {"--dialog"},
      {"--stroke-length", "5"}, {"--stroke-width", "5"}, {"--canvas-strength", "5"}, {"--signature-size", "20"},
      {"--signature-color", "#102030"}, {"--plugin", kBin + "/CorvantaPlugin.so"}, {"--state", path("state")},
      {"--watchdog", "5"}, {"--channel-ports"}, {"--selector", "7"}, {"--cancel"}, {"--minimal-host"}};
  int cells = 0;
  for (const QStringList& option : filterOptions) {
    SCOPED_TRACE(option.join(' ').toStdString());
    const QString out = path("never.png");
    const Outcome r = convert(option, path("rgb8.png"), out);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "corvanta-host: " + option[0] + " does not apply to --convert, which runs no filter\n");
    EXPECT_FALSE(QFile::exists(out));
    ++cells;
  }
  const Outcome both = convert({"--about"}, path("rgb8.png"), path("never.png"));
  EXPECT_EQ(both.err, "corvanta-host: Choose one of --convert and --about\n");
  const QList<QStringList> notAbout = {
      {"--to-srgb"}, {"--accept-partial"}, {"--force"}, {"--png-level", "3"}, {"--jpeg-quality", "3"},
      {"--preset", "Classic"}, {"--stroke-length", "5"}, {"--watchdog", "5"}, {"--dialog"}, {"--cancel"},
      {"--minimal-host"}, {"--selector", "7"}, {"--channel-ports"}, {"--replay"}, {"--repeat"}};
  for (const QStringList& option : notAbout) {
    SCOPED_TRACE(option.join(' ').toStdString());
    const Outcome r = runProgram(kBin + "/corvanta-host", QStringList{"--about"} << option, environment());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "corvanta-host: " + option[0] + " does not apply to --about, which runs the plug-in's About "
                     "alone\n");
    ++cells;
  }
  const Outcome files = runProgram(kBin + "/corvanta-host", {"--about", path("rgb8.png"), path("never.png")}, environment());
  EXPECT_EQ(files.status, 2);
  EXPECT_EQ(files.err, "corvanta-host: --about takes no INPUT or OUTPUT\n");
  // The window is not watched.
  const QString watchdog = "corvanta-host: --watchdog does not apply to a run with the filter's window (--dialog, or "
                           "no action to replay): the window is not watched\n";
  for (const QStringList& options :
       {QStringList{"--watchdog", "5"}, QStringList{"--watchdog", "5", "--dialog", "--descriptor", path("action.txt")}}) {
    const Outcome r = paint(options, path("rgb8.png"), path("never.png"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, watchdog);
    ++cells;
  }
  // With an action to replay it watches: the painting is made.
  const Outcome watched = paint({"--quiet", "--watchdog", "60", "--descriptor", path("action.txt")}, path("rgb8.png"),
                            path("watched.png"));
  EXPECT_EQ(watched.status, 0) << watched.err.toStdString();
  // Headline options over an action that has no use for them.
  struct Unused {
    const char* records;
    QStringList options;
    const char* said;  // empty: painted
  };
  const Unused unused[] = {
      {"kSap bool 0\n", {"--signature-size", "20"},
       "--signature-size applies to a text signature, and the action signs with none (its kSap record is off)"},
      {"kSap bool 0\n", {"--signature-color", "1/2/3"},
       "--signature-color applies to a text signature, and the action signs with none (its kSap record is off)"},
      {"kSap bool 1\nkSUI bool 1\n", {"--signature-size", "20"},
       "--signature-size applies to a text signature, and the action signs with a picture (its kSUI record is on)"},
      {"kFap bool 0\n", {"--canvas-strength", "40"},
       "--canvas-strength applies to a canvas, and the action has none (its kFap record is off)"},
      {"kSap bool 1\nkSUI bool 0\nkSTB TEXT Corvanta\nkFap bool 1\n", {"--signature-size", "20", "--canvas-strength", "40"},
       ""},
      // The last record of a code counts.
      {"kSap bool 0\nkSap bool 1\nkSTB TEXT C\n", {"--signature-color", "1/2/3"}, ""},
      // A switch the action leaves out has the filter's default: no canvas,
      // no signature, and a text signature where one is on.
      {"kOLn long 20\n", {"--canvas-strength", "0"},
       "--canvas-strength applies to a canvas, and the action has none (it has no kFap record, and the filter's "
       "default is no canvas)"},
      {"kOLn long 20\n", {"--signature-size", "200"},
       "--signature-size applies to a text signature, and the action signs with none (it has no kSap record, and "
       "the filter's default is no signature)"},
      {"kSUI bool 0\nkFap bool 1\n", {"--signature-color", "250/250/0"},
       "--signature-color applies to a text signature, and the action signs with none (it has no kSap record, and "
       "the filter's default is no signature)"},
      {"kSap bool 1\nkSTB TEXT C\n", {"--signature-size", "4", "--signature-color", "1/2/3"}, ""},
      // A text signature that draws nothing: its text missing (the
      // filter's default is none), empty or blank as the filter takes it
      // (blanks, tabs and line breaks); one visible character draws.
      {"kSap bool 1\nkSUI bool 0\n", {"--signature-size", "20"},
       "--signature-size applies to a text signature, and the action's draws nothing (it has no kSTB record, and "
       "the filter's default is no text)"},
      {"kSap bool 1\nkSUI bool 0\nkSTB TEXT \n", {"--signature-color", "1/2/3"},
       "--signature-color applies to a text signature, and the action's draws nothing (its kSTB record is empty)"},
      {"kSap bool 1\nkSTB TEXT    \n", {"--signature-size", "200"},
       "--signature-size applies to a text signature, and the action's draws nothing (its kSTB record holds only "
       "blanks)"},
      {"kSap bool 1\nkSTB TEXT \\n\t \n", {"--signature-size", "4"},
       "--signature-size applies to a text signature, and the action's draws nothing (its kSTB record holds only "
       "blanks)"},
      {"kSap bool 1\nkSTB TEXT Corvanta\nkSTB TEXT  \n", {"--signature-color", "#102030"},
       "--signature-color applies to a text signature, and the action's draws nothing (its kSTB record holds only "
       "blanks)"},
      {"kSap bool 1\nkSTB TEXT  \nkSTB TEXT x\n", {"--signature-size", "4"}, ""},
      {"kSap bool 1\nkSTB TEXT \\n x \n", {"--signature-color", "1/2/3"}, ""},
      // The strokes have no switch: their options always apply.
      {"kOLn long 20\n", {"--stroke-length", "1", "--stroke-width", "20"}, ""},
  };
  for (const Unused& u : unused) {
    SCOPED_TRACE(u.records);
    QFile f(path("over.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(u.records);
    f.close();
    QFile::remove(path("over.png"));
    const Outcome r = paint(QStringList{"--quiet", "--descriptor", path("over.txt")} << u.options, path("rgb8.png"),
                        path("over.png"));
    if (*u.said) {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "corvanta-host: " + QString(u.said) + "\n");
      EXPECT_FALSE(QFile::exists(path("over.png")));
      ++cells;
    } else {
      EXPECT_EQ(r.status, 0) << r.err.toStdString();
    }
  }
  EXPECT_EQ(cells, 17 + 15 + 2 + 4 + 3 + 5);
}

// Every record is read as the filter reads it (effect/OptionDef.h): the
// input list, the headline check and the filter take a record only when its
// type is its option's, and the host refuses one of another type by name,
// before anything is painted. Generated from the option declarations: every
// option with a record of every type, in the host's reading and through the
// program with descriptors written by hand in the text form
// (host/README.md).
TEST_F(Matrix, EveryRecordIsReadAsItsOptionsTypeOrRefusedByName) {
  using CorvantaHost::DescriptorEntry;
  using CorvantaHost::RecordFault;
  const std::uint32_t types[] = {Nuvel::typeBoolean, Nuvel::typeInteger, Nuvel::typeText, Nuvel::typeFloat,
                                 Nuvel::typeEnumerated};
  // A value of each type's own size: one byte, four, a text, eight, eight.
  const auto valueOf = [](std::uint32_t type) {
    return type == Nuvel::typeBoolean ? std::string(1, '\1')
           : type == Nuvel::typeInteger ? std::string("\1\0\0\0", 4)
           : type == Nuvel::typeText ? std::string("1")
                                     : std::string(8, '\1');
  };
  int cells = 0;
  for (const Nuvel::Effect::OptionDef& option : Nuvel::Effect::s_optionDef) {
    for (std::uint32_t type : types) {
      SCOPED_TRACE(std::string(option.name) + " as " + Nuvel::codeAsString(type));
      const std::uint32_t code = std::uint32_t(option.code);
      const DescriptorEntry own{code, option.record, valueOf(option.record)};
      const DescriptorEntry typed{code, type, valueOf(type)};
      const bool fits = type == option.record;
      EXPECT_EQ(CorvantaHost::recordFault(typed), fits ? RecordFault::None : RecordFault::OtherType);
      // The last record the filter reads: a record of another type after
      // the option's own is passed by, the own one stands.
      const std::vector<DescriptorEntry> both = {own, typed};
      EXPECT_EQ(CorvantaHost::lastRecord(both, code), fits ? &both[1] : &both[0]);
      const std::vector<DescriptorEntry> alone = {typed};
      EXPECT_EQ(CorvantaHost::lastRecord(alone, code), fits ? &alone[0] : nullptr);
      const QString refused = CorvantaHost::refusedRecord(alone, "a.txt", false, true, nullptr, nullptr);
      EXPECT_EQ(refused, fits ? QString()
                              : QString("The recorded action a.txt holds the record %1 of type %2: its option \"%3\" "
                                        "takes %4 records")
                                    .arg(QString::fromStdString(Nuvel::codeAsString(option.code)),
                                         QString::fromStdString(Nuvel::codeAsString(type)), option.name,
                                         QString::fromStdString(Nuvel::codeAsString(option.record))));
      ++cells;
    }
    // A value of another size than its type's is damage (the plug-in hands
    // the filter 0 for it): one byte less and one more.
    if (option.record != Nuvel::typeText) {
      const size_t size = option.record == Nuvel::typeBoolean ? 1 : 4;
      for (size_t n : {size - 1, size + 1}) {
        const DescriptorEntry odd{std::uint32_t(option.code), option.record, std::string(n, '\1')};
        EXPECT_EQ(CorvantaHost::recordFault(odd), RecordFault::BadValue) << option.name << " " << n;
        bool usage = true;
        EXPECT_EQ(CorvantaHost::refusedRecord({odd}, "a.bin", false, true, nullptr, &usage),
                  QString("The recorded action a.bin is damaged: its record %1 of type %2 holds %3 bytes, not %4")
                      .arg(QString::fromStdString(Nuvel::codeAsString(option.code)),
                           QString::fromStdString(Nuvel::codeAsString(option.record)))
                      .arg(n)
                      .arg(size));
        EXPECT_FALSE(usage);
        ++cells;
      }
    }
  }
  // A text holding a 0 byte (the filter reads the name up to it).
  for (const Nuvel::Effect::OptionDef& option : Nuvel::Effect::s_optionDef) {
    if (option.record != Nuvel::typeText) continue;
    const DescriptorEntry nul{std::uint32_t(option.code), option.record, std::string("sig.png\0.x", 10)};
    EXPECT_EQ(CorvantaHost::recordFault(nul), RecordFault::BadValue) << option.name;
    EXPECT_EQ(CorvantaHost::refusedRecord({nul}, "a.bin", false, true, nullptr, nullptr),
              QString("The recorded action a.bin is damaged: its record %1 of type TEXT holds a 0 byte")
                  .arg(QString::fromStdString(Nuvel::codeAsString(option.code))));
    ++cells;
  }
  const auto numbers = std::count_if(Nuvel::Effect::s_optionDef.begin(), Nuvel::Effect::s_optionDef.end(),
                                     [](const Nuvel::Effect::OptionDef& o) { return o.record != Nuvel::typeText; });
  EXPECT_EQ(cells, int(Nuvel::Effect::s_optionDef.size() * (std::size(types) + 1) + numbers));

  // Through the program: every option with a record of each type the text
  // form writes. A record of its option's type is painted; one of another
  // type is refused by name and line (status 2), nothing written.
  const auto write = [](const QString& name, const QByteArray& text) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  const char* const textTypes[] = {"bool", "long", "TEXT"};
  int runs = 0;
  for (const Nuvel::Effect::OptionDef& option : Nuvel::Effect::s_optionDef) {
    const std::string code = Nuvel::codeAsString(option.code);
    for (const char* type : textTypes) {
      SCOPED_TRACE(code + " " + type);
      write(path("typed.txt"), QByteArray("kOLn long 20\n") + code.c_str() + " " + type + " 1\n");
      QFile::remove(path("typed.png"));
      const Outcome r = paint({"--quiet", "--descriptor", path("typed.txt")}, path("plain.png"), path("typed.png"));
      if (Nuvel::codeAsString(option.record) == type) {
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
      } else {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, QString("corvanta-host: The recorded action %1 holds the record %2 of type %3 (line 2): its "
                                 "option \"%4\" takes %5 records\n")
                             .arg(path("typed.txt"), code.c_str(), type, option.name,
                                  QString::fromStdString(Nuvel::codeAsString(option.record))));
        EXPECT_FALSE(QFile::exists(path("typed.png")));
      }
      ++runs;
    }
  }
  EXPECT_EQ(runs, int(Nuvel::Effect::s_optionDef.size() * std::size(textTypes)));

  // The actions: the signature picture or the canvas texture named
  // by a switch of another type, OUTPUT that very file. Refused by name,
  // the file keeps its bytes; with --descriptor (status 2), with --replay
  // of the kept action (status 8), and with a headline option over either.
  const QString sig = path("sig.png");
  ASSERT_TRUE(QFile::exists(path("rgb8.png")));
  QFile::remove(sig);
  ASSERT_TRUE(QFile::copy(path("rgb8.png"), sig));
  const auto bytes = [](const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray sigBytes = bytes(sig);
  struct Case {
    const char* records;  // %1: the picture's name
    int line;
    const char* record;  // "kSUI of type long"
    const char* option;
    const char* takes;
  };
  const Case cases[] = {
      {"kSap bool 1\nkSUI long 1\nkSIF TEXT %1\n", 2, "kSUI of type long", "Use Image As Sign", "bool"},
      {"kSap long 1\nkSUI bool 1\nkSIF TEXT %1\n", 1, "kSap of type long", "Use Text", "bool"},
      {"kSap bool 1\nkSUI TEXT 1\nkSIF TEXT %1\n", 2, "kSUI of type TEXT", "Use Image As Sign", "bool"},
      {"kFap long 1\nkFzp bool 0\nkFfn TEXT %1\n", 1, "kFap of type long", "Use Canvas", "bool"},
      {"kFap bool 1\nkFzp long 0\nkFfn TEXT %1\n", 2, "kFzp of type long", "Use ZIP-library", "bool"},
      {"kFap bool 1\nkFzp TEXT 0\nkFfn TEXT %1\n", 2, "kFzp of type TEXT", "Use ZIP-library", "bool"},
      {"kSap bool 1\nkSUI bool 1\nkSIF long 7\n", 3, "kSIF of type long", "Sign Image File Name", "TEXT"},
  };
  const QString state = path("typed-state");
  for (const Case& c : cases) {
    const QString records = QString(c.records).replace("%1", sig);
    SCOPED_TRACE(records.toStdString());
    write(path("d.txt"), records.toUtf8());
    const Outcome r = paint({"--quiet", "--descriptor", path("d.txt")}, path("plain.png"), sig);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, QString("corvanta-host: The recorded action %1 holds the record %2 (line %3): its option \"%4\" "
                             "takes %5 records\n")
                         .arg(path("d.txt"), c.record)
                         .arg(c.line)
                         .arg(c.option, c.takes));
    EXPECT_EQ(bytes(sig), sigBytes);
    // The same records kept (as a replay finds them): refused by name.
    std::vector<DescriptorEntry> entries;
    std::string why;
    ASSERT_TRUE(CorvantaHost::parseDescriptorText(records.toStdString(), &entries, &why)) << why;
    QDir().mkpath(state);
    const std::string kept = CorvantaHost::serializeDescriptor(entries);
    write(state + "/descriptor.bin", QByteArray(kept.data(), int(kept.size())));
    for (const QStringList& options : {QStringList{"--replay"}, QStringList{"--replay", "--stroke-length", "5"}}) {
      const Outcome again = runProgram(kBin + "/corvanta-host",
                                       QStringList{"--plugin", kBin + "/CorvantaPlugin.so", "--state", state, "--quiet"}
                                           << options << path("plain.png") << sig,
                                       environment());
      EXPECT_EQ(again.status, 8) << options.join(' ').toStdString();
      EXPECT_EQ(again.err, QString("corvanta-host: The recorded action %1 holds the record %2: its option \"%3\" "
                                   "takes %4 records\n")
                               .arg(state + "/descriptor.bin", c.record, c.option, c.takes));
      EXPECT_EQ(bytes(sig), sigBytes);
    }
  }
  // The headline check over switches of another type: refused by the
  // record, not by an untrue reason, nor taken and ignored.
  struct Headline {
    const char* records;
    QStringList options;
    int line;
    const char* record;
    const char* option;
  };
  const Headline headlines[] = {
      {"kSap long 1\nkSTB TEXT C\n", {"--signature-size", "20"}, 1, "kSap of type long", "Use Text"},
      {"kSap TEXT 1\nkSTB TEXT C\n", {"--signature-color", "1/2/3"}, 1, "kSap of type TEXT", "Use Text"},
      {"kSap bool 1\nkSUI long 1\nkSTB TEXT C\n", {"--signature-size", "20"}, 2, "kSUI of type long",
       "Use Image As Sign"},
      {"kSap bool 1\nkSUI TEXT 0\nkSTB TEXT C\n", {"--signature-color", "1/2/3"}, 2, "kSUI of type TEXT",
       "Use Image As Sign"},
      {"kSap bool 1\nkSTB long 5\n", {"--signature-size", "20"}, 2, "kSTB of type long", "Text:"},
      {"kFap long 1\n", {"--canvas-strength", "40"}, 1, "kFap of type long", "Use Canvas"},
      {"kFap TEXT 1\n", {"--canvas-strength", "40"}, 1, "kFap of type TEXT", "Use Canvas"},
      {"kFap bool 1\nkFdf TEXT 40\n", {"--canvas-strength", "40"}, 2, "kFdf of type TEXT", "Canvas Embossment"},
  };
  for (const Headline& h : headlines) {
    SCOPED_TRACE(h.records);
    write(path("h.txt"), h.records);
    QFile::remove(path("h.png"));
    const Outcome r =
        paint(QStringList{"--quiet", "--descriptor", path("h.txt")} << h.options, path("plain.png"), path("h.png"));
    EXPECT_EQ(r.status, 2);
    const char* takes = std::string(h.option) == "Text:" ? "TEXT" : std::string(h.option) == "Canvas Embossment" ? "long" : "bool";
    EXPECT_EQ(r.err, QString("corvanta-host: The recorded action %1 holds the record %2 (line %3): its option \"%4\" "
                             "takes %5 records\n")
                         .arg(path("h.txt"), h.record)
                         .arg(h.line)
                         .arg(h.option, takes));
    EXPECT_FALSE(QFile::exists(path("h.png")));
  }
  QFile::remove(sig);
}

// An empty or blank name (an unset variable in a script) names nothing: the
// host refuses it as such, not as a file that does not exist, and never
// takes a default for it.
TEST_F(Matrix, EmptyAndBlankNamesAreRefusedAsSuch) {
  struct Row {
    bool converting;
    QStringList args;
    const char* said;
  };
  const QString in = path("rgb8.png"), out = path("named.png");
  const Row rows[] = {
      {true, {"", out}, "The input image's name is empty"},
      {true, {"  ", out}, "The input image's name is empty (only blanks)"},
      {true, {in, ""}, "The output image's name is empty"},
      {true, {in, "\t"}, "The output image's name is empty (only blanks)"},
      {false, {"", out}, "The photo's name is empty"},
      {false, {" ", out}, "The photo's name is empty (only blanks)"},
      {false, {in, ""}, "The painting's name is empty"},
      {false, {in, "  "}, "The painting's name is empty (only blanks)"},
      {false, {"--state", " ", in, out}, "--state needs a folder's name, not an empty one (only blanks)"},
      {false, {"--plugin", "  ", in, out}, "--plugin needs a file's name, not an empty one (only blanks)"},
      {false, {"--descriptor", " ", in, out}, "--descriptor needs a file's name, not an empty one (only blanks)"},
      {false, {"--preset", " ", in, out}, "--preset needs a preset's name, not an empty one (only blanks)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args.join('|').toStdString());
    const Outcome run = runProgram(kBin + "/corvanta-host", (r.converting ? QStringList{"--convert"} : QStringList()) << r.args,
                               environment());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "corvanta-host: " + QString(r.said) + "\n");
    EXPECT_FALSE(QFile::exists(out));
  }
}


// Every file a run reads, from the host's declaration of them
// (CorvantaHost::runInputKinds) in every mode that reads it: OUTPUT that is
// that file is refused before anything is painted, naming which input it
// is, and the file keeps its bytes; with --force the painting replaces it
// and that is said, once. A kind added to the declaration has no row below
// and fails this test until it is given one.
TEST_F(Matrix, EveryFileARunReadsIsRefusedAsOutputByWhatItIs) {
  using CorvantaHost::InputKind;
  const QString folder = path("inputs");
  const QString target = folder + "/target.png";
  const QString photo = folder + "/photo.png", action = folder + "/action.bin", state = folder + "/state";
  const auto bytesOf = [](const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const auto put = [](const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  const auto fourCC = [](const char* c) {
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
           std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
  };
  // An action in the host's binary form: the strokes, and the signature
  // picture or the canvas texture at `file` when asked.
  const auto actionBytes = [&](InputKind names, const QString& file) {
    std::vector<CorvantaHost::DescriptorEntry> e = {{fourCC("kOLn"), fourCC("long"), std::string("\x14\0\0\0", 4)}};
    const std::string name = file.toStdString();
    if (names == InputKind::SignaturePicture) {
      e.push_back({fourCC("kSap"), fourCC("bool"), std::string(1, '\1')});
      e.push_back({fourCC("kSUI"), fourCC("bool"), std::string(1, '\1')});
      e.push_back({fourCC("kSIF"), fourCC("TEXT"), name});
    } else if (names == InputKind::CanvasTexture) {
      e.push_back({fourCC("kFap"), fourCC("bool"), std::string(1, '\1')});
      e.push_back({fourCC("kFzp"), fourCC("bool"), std::string(1, '\0')});
      e.push_back({fourCC("kFfn"), fourCC("TEXT"), name});
    }
    const std::string b = CorvantaHost::serializeDescriptor(e);
    return QByteArray(b.data(), int(b.size()));
  };
  enum Mode { Descriptor, Replay, Repeat, ReplayHeadline, DialogDescriptor, Window, Convert };
  const char* const modeNames[] = {"--descriptor", "--replay", "--repeat", "--replay --stroke-length 5",
                                   "--dialog --descriptor", "the window", "--convert"};
  const QList<Mode> painted = {Descriptor, Replay, Repeat, ReplayHeadline, DialogDescriptor, Window};
  struct Row {
    InputKind kind;
    QList<Mode> modes;  // where the run reads it
    // The input's own name (target itself, or a name of its own that the
    // run takes, which target is a hard link of: a kept file's name is the
    // host's, and no writer takes its suffix).
    QString named;
  };
  const QString keptAction = state + "/descriptor.bin", keptParameters = state + "/parameters.bin";
  const QList<Row> rows = {
      {InputKind::Photo, painted + QList<Mode>{Convert}, target},
      {InputKind::Plugin, painted, target},
      {InputKind::FilterProgram, painted, target},
      {InputKind::RecordedAction, {Descriptor, DialogDescriptor}, target},
      {InputKind::KeptAction, {Replay, Repeat, ReplayHeadline}, keptAction},
      {InputKind::KeptParameters, {Repeat}, keptParameters},
      {InputKind::SignaturePicture, {Descriptor, Replay, ReplayHeadline, DialogDescriptor}, target},
      {InputKind::CanvasTexture, {Descriptor, Replay, ReplayHeadline, DialogDescriptor}, target},
  };
  // The declaration and the rows: one each.
  for (const CorvantaHost::InputKindInfo& info : CorvantaHost::runInputKinds())
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.kind == info.kind; }), 1)
        << "no row (or more than one) for the input \"" << info.noun << "\"";
  // The kept files a replay and a repeat read, from a run of their own (the
  // test child's dialog keeps the parameters).
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  put(folder + "/first.txt", "kOLn long 20\n");
  ASSERT_TRUE(QFile::copy(path("plain.png"), photo));
  const Outcome first = runProgram(kBin + "/corvanta-host",
                                   {"--plugin", kBin + "/CorvantaPlugin.so", "--state", state, "--quiet",
                                    "--dialog", "--descriptor", folder + "/first.txt", photo, folder + "/first.png"},
                                   environment());
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  const QByteArray parameters = bytesOf(keptParameters);
  ASSERT_FALSE(parameters.isEmpty());
  int cells = 0;
  for (const Row& row : rows) {
    const QString noun = QString::fromLatin1(CorvantaHost::inputKindInfo(row.kind).noun);
    for (const Mode mode : row.modes) {
      for (const bool force : {false, true}) {
        SCOPED_TRACE(noun.toStdString() + " | " + modeNames[mode] + (force ? " | --force" : ""));
        // The file the run reads as this input, at OUTPUT's name (or a
        // hard link of it there).
        QFile::remove(target);
        QByteArray original;
        if (row.kind == InputKind::Plugin) {
          ASSERT_TRUE(QFile::copy(kBin + "/CorvantaPlugin.so", target));
        } else if (row.kind == InputKind::FilterProgram) {
          ASSERT_TRUE(QFile::copy(kBin + "/corvanta-test-child", target));
          QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeUser);
        } else if (row.kind == InputKind::RecordedAction) {
          put(target, actionBytes(InputKind::Photo, QString()));
        } else {
          ASSERT_TRUE(QFile::copy(path("plain.png"), target));
        }
        // The action played and the kept ones, naming the pictures asked.
        const InputKind pictures =
            row.kind == InputKind::SignaturePicture || row.kind == InputKind::CanvasTexture ? row.kind : InputKind::Photo;
        if (row.kind != InputKind::RecordedAction) put(action, actionBytes(pictures, target));
        put(keptAction, actionBytes(pictures, target));
        put(keptParameters, parameters);
        if (row.named != target) {
          QFile::remove(target);
          ASSERT_EQ(::link(QFile::encodeName(row.named).constData(), QFile::encodeName(target).constData()), 0);
        }
        original = bytesOf(target);
        const QString played = row.kind == InputKind::RecordedAction ? target : action;
        const QString in = row.kind == InputKind::Photo ? target : photo;
        QStringList args;
        if (mode == Convert) {
          args << "--convert";
        } else {
          args << "--plugin" << (row.kind == InputKind::Plugin ? target : kBin + "/CorvantaPlugin.so") << "--state"
               << state << "--quiet";
          if (mode == Descriptor) args << "--descriptor" << played;
          if (mode == Replay) args << "--replay";
          if (mode == Repeat) args << "--repeat";
          if (mode == ReplayHeadline) args << "--replay" << "--stroke-length" << "5";
          if (mode == DialogDescriptor) args << "--dialog" << "--descriptor" << played;
        }
        if (force) args << "--force";
        QProcessEnvironment env = environment();
        if (row.kind == InputKind::FilterProgram) env.insert("CORVANTA_CHILD_EXECUTABLE", target);
        const Outcome r = runProgram(kBin + "/corvanta-host", args << in << target, env);
        const QString said = row.named == target ? target + " is " + noun + " itself"
                                                 : target + " is " + noun + " " + row.named + " itself";
        if (!force) {
          EXPECT_EQ(r.status, 7) << r.err.toStdString();
          EXPECT_EQ(r.err, "corvanta-host: Cannot write the image " + target + ": " + said + " (--force replaces it)\n");
          EXPECT_EQ(bytesOf(target), original);
        } else if (mode == DialogDescriptor || mode == Window) {
          // The window opens (the test child's applies at once): what
          // --force replaced is said once, when it has happened.
          EXPECT_EQ(r.err.count(" (--force)"), 1) << r.err.toStdString();
          if (r.status != 0) {
            EXPECT_EQ(bytesOf(target), original);
          }
        } else {
          EXPECT_EQ(r.status, 0) << r.err.toStdString();
          const QString line =
              mode == Convert ? "replacing the image " + target + " with its copy (--force)"
              : row.named != target
                  ? "writing the painting to " + target + ", a hard link of " + noun + " " + row.named +
                        " (--force): only the name " + target + " gets the painting, " + row.named + " keeps its bytes"
              : row.kind == InputKind::Photo ? "replacing the photo " + target + " with its painting (--force)"
                                             : "replacing " + noun + " " + target + " with the painting (--force)";
          EXPECT_EQ(r.err, "corvanta-host: " + line + "\n");
          EXPECT_NE(bytesOf(target), original);
          // A hard link's other name does not get the painting: it keeps the
          // input's bytes, or (a kept file) what the run keeps there anew.
          if (row.named != target) {
            EXPECT_NE(bytesOf(row.named), bytesOf(target));
          }
        }
        ++cells;
      }
    }
  }
  EXPECT_EQ(cells, 2 * (7 + 6 + 6 + 2 + 3 + 1 + 4 + 4));
  // The window's question before Apply (outputProblem) holds the same list.
  for (const CorvantaHost::InputKindInfo& info : CorvantaHost::runInputKinds()) {
    const CorvantaHost::RunInputs inputs = {{CorvantaHost::InputKind::Photo, photo}, {info.kind, target}};
    ASSERT_TRUE(QFile::exists(target));
    const QString why = CorvantaHost::outputProblem(target, false, inputs);
    EXPECT_EQ(why, info.kind == InputKind::Photo ? target + " is the photo itself"
                                                 : target + " is " + QString::fromLatin1(info.noun) + " itself");
    EXPECT_EQ(CorvantaHost::outputProblem(target, true, inputs), QString());
  }
}

}  // namespace HostOptionMatrixTests

namespace HostOptionMatrixTests {

// The library's formats this editor leaves out, from their declaration
// (CorvantaHost::leftOutFormats): the list holds every format the library
// registers that the editor's manager lacks, and a photo or --convert IN of
// each, made by ImageMagick where it writes the kind, is refused by its
// kind in both modes (status 3), not as no picture at all. A format left
// out later fails here until it has its name and its row.
TEST_F(Matrix, FormatsTheEditorLeavesOutAreNamedByTheirKind) {
  namespace FF = Nuvel::Document::FileFormat;
  FF::FileFormatManager every(true, true, true, true, true);
  FF::FileFormatManager ours(FF::enabledNuvel(), FF::enabledPSD(), true, FF::enabledImages(), FF::enabledHDR());
  std::vector<int> leftOut;
  for (const FF::FileFormatBase* format : every.Formats()) {
    const bool offered = std::any_of(ours.Formats().begin(), ours.Formats().end(), [&](const FF::FileFormatBase* o) {
      return o->FileFormatType() == format->FileFormatType();
    });
    if (!offered) leftOut.push_back(format->FileFormatType());
  }
  const auto& declared = CorvantaHost::leftOutFormats();
  for (const int type : leftOut)
    EXPECT_EQ(std::count_if(declared.begin(), declared.end(), [&](const CorvantaHost::LeftOutFormat& f) { return f.type == type; }), 1)
        << "the format of type " << type << " is left out and not named";
  EXPECT_EQ(declared.size(), leftOut.size());
  // A file of each kind: made outside our writers where a tool writes it.
  struct Row {
    int type;
    QString file;
    QStringList magick;  // ImageMagick's arguments after the picture; empty: `source` is copied
    QString source;
  };
  const QString nuvelSeed =
      QStringLiteral(CORVANTA_TEST_DATA "/../../../document/fileformat/formats/nuvel/fuzz/corpus/seed-codec0.nuvel");
  const QList<Row> rows = {
      {FF::ftPSD, path("kind.psd"), {path("kind.psd")}, {}},
      {FF::ftPSB, path("kind.psb"), {"PSB:" + path("kind.psb")}, {}},
      {FF::ftHDR, path("kind.hdr"), {path("kind.hdr")}, {}},
      {FF::ftNuvel, path("kind.nuvel"), {}, nuvelSeed},
  };
  int cells = 0;
  for (const CorvantaHost::LeftOutFormat& format : declared) {
    SCOPED_TRACE(format.kind);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.type == format.type; });
    ASSERT_NE(row, rows.end()) << "no file of the kind " << format.kind;
    QFile::remove(row->file);
    if (row->magick.isEmpty()) {
      ASSERT_TRUE(QFile::copy(row->source, row->file));
    } else {
      const Outcome made = runProgram("/usr/bin/convert", QStringList{path("plain.png")} << row->magick,
                                      QProcessEnvironment::systemEnvironment());
      ASSERT_EQ(made.status, 0) << made.err.toStdString();
    }
    const QString said = "corvanta-host: " + row->file + " is a " + format.kind +
                         " picture, which this program does not open: it reads PNG, JPEG, BMP, TIFF and camera RAW "
                         "files, and for a painting what Qt's readers take (GIF, ICO, PBM, PGM, PPM, XBM, XPM)\n";
    for (const bool painted : {false, true}) {
      SCOPED_TRACE(painted ? "painted" : "converted");
      QFile::remove(path("kind-out.png"));
      const Outcome r = painted ? paint({"--quiet", "--stroke-length", "5"}, row->file, path("kind-out.png"))
                                : convert({}, row->file, path("kind-out.png"));
      EXPECT_EQ(r.status, 3);
      EXPECT_EQ(r.err, said);
      EXPECT_FALSE(QFile::exists(path("kind-out.png")));
      ++cells;
    }
  }
  EXPECT_EQ(cells, 2 * 4);
  // A photo of a kind the editor reads is not said as one left out.
  EXPECT_EQ(CorvantaHost::leftOutKind(path("plain.png")), QString());
}

}  // namespace HostOptionMatrixTests
