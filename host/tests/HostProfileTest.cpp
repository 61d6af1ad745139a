// The colours a picture's file describes, as corvanta-host meets them on
// files made by outside tools: an embedded profile against the ICC rules
// (ImageMagick's and exiftool's files, beside Little CMS's verdict) is not
// used and is said, and the written file does not carry it; a grey PNG with
// an sRGB chunk (written by Python's zlib) is converted and painted into
// files that libpng (ImageMagick), pngcheck and exiftool read as grey with a
// grey profile, and that our reader opens again without a word; PNG colour
// chunks of a wrong length are said as other damaged chunks are, beside
// pngcheck.
#include "cmm/cProfile.h"
#include "datastorage/PixelPlane.h"
#include "document/fileformat/FileFormatManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace HostProfileTests {

namespace DS = Nuvel::DataStorage;
namespace FF = Nuvel::Document::FileFormat;

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
// icc-profiles-free's matrix profile (zlib licence; see cmm/tests/data/README.md)
const QString kProfile = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc");

struct Outcome {
  int status = -1;
  QString out, err;
  QByteArray bytes;  // the standard output as it came
};

// An outside program (or corvanta-host) with `args` and `input` on its
// standard input; the test fails when it cannot run.
Outcome run(const QString& program, const QStringList& args, const QByteArray& input = QByteArray(),
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  Outcome r;
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << "cannot run " << program.toStdString()
                  << " (ImageMagick, exiftool, pngcheck, transicc and python3 are test tools: "
                     "scripts/install-deps.sh)";
    return r;
  }
  p.write(input);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(180000));
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.bytes = p.readAllStandardOutput();
  r.out = QString::fromUtf8(r.bytes);
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

void put32(QByteArray& b, int at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

int tagCount(const QByteArray& icc) {
  return (uchar(icc[128]) << 24) | (uchar(icc[129]) << 16) | (uchar(icc[130]) << 8) | uchar(icc[131]);
}

int entryOf(const QByteArray& icc, const char* tag) {
  for (int i = 0; i < tagCount(icc); ++i)
    if (icc.mid(132 + 12 * i, 4) == QByteArray(tag)) return i;
  ADD_FAILURE() << tag << " is not in the profile";
  return 0;
}

// The profile without the table entry of `tag`, of the same size (the
// table one entry shorter, the data where it was).
QByteArray withoutTag(QByteArray icc, const char* tag) {
  const int at = entryOf(icc, tag), n = tagCount(icc);
  icc.remove(132 + 12 * at, 12);
  icc.insert(132 + 12 * (n - 1), QByteArray(12, '\0'));
  put32(icc, 128, quint32(n - 1));
  return icc;
}

class HostProfile : public ::testing::Test {
public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(path("run"));
    ::chmod(path("run").toLocal8Bit().constData(), 0700);
  }

  QString path(const QString& name) const { return dir_.filePath(name); }

  QProcessEnvironment hostEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("HOME", dir_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("CORVANTA_TEST_CHILD");
    env.insert("CORVANTA_CHILD_EXECUTABLE", kBin + "/corvanta-test-child");
    env.insert("CORVANTA_TEST_CHILD_AMOUNT", "0");
    return env;
  }

  // corvanta-host --convert IN OUT.
  Outcome convert(const QString& in, const QString& out) {
    return run(kBin + "/corvanta-host", {"--convert", in, out}, QByteArray(), hostEnvironment());
  }

  // The painting of IN into OUT, through the plug-in and the test child
  // (which gives the picture back as it went).
  Outcome paint(const QString& in, const QString& out) {
    return run(kBin + "/corvanta-host",
               {"--plugin", kBin + "/CorvantaPlugin.so", "--state", path("state"), in, out}, QByteArray(),
               hostEnvironment());
  }

  // The description of the ICC profile a file embeds, as exiftool reads it.
  QString embeddedDescription(const QString& file) {
    return run("exiftool", {"-s3", "-ICC_Profile:ProfileDescription", file}).out.trimmed();
  }

  QTemporaryDir dir_;
};

// ------------------------------------------------------------ profiles against the rules

struct Breach {
  const char* what;
  std::function<QByteArray(const QByteArray&)> apply;
  const char* reason;  // empty: the sound profile
};

const Breach kBreaches[] = {
    {"sound", [](const QByteArray& b) { return b; }, ""},
    {"no rTRC", [](const QByteArray& b) { return withoutTag(b, "rTRC"); },
     "it has no tag 'rTRC', which a profile of class 'display' needs for RGB colours"},
    {"rTRC listed twice",
     [](const QByteArray& b) {
       QByteArray t = b;
       t.replace(132 + 12 * entryOf(b, "bTRC"), 4, "rTRC");
       return t;
     },
     "its tag 'rTRC' is listed 2 times"},
    {"device link",
     [](const QByteArray& b) {
       QByteArray t = b;
       t.replace(12, 4, "link");
       return t;
     },
     "it is a profile of class 'device link', which describes no image's colours"},
};

// Each profile in each container: ImageMagick writes the picture with the
// sound profile, then exiftool puts the other profile in its place (in the
// BMP, which exiftool does not write, the profile's bytes are replaced where
// they lie). Little CMS refuses each such profile; corvanta-host converts
// the picture as sRGB, says why the profile was not used, and writes a file
// that embeds the default profile, not the refused one; the sound profile is
// used and carried over in silence.
TEST_F(HostProfile, AProfileAgainstTheRulesIsNotUsedNorWritten) {
  const QByteArray sound = readAll(kProfile);
  ASSERT_EQ(sound.size(), 580);
  writeAll(path("sound.icc"), sound);
  // What corvanta-host embeds for a picture without a profile.
  ASSERT_EQ(run("convert", {"-size", "4x4", "xc:rgb(200,100,50)", path("plain.png")}).status, 0);
  ASSERT_EQ(convert(path("plain.png"), path("plain-out.png")).status, 0);
  const QString standard = embeddedDescription(path("plain-out.png"));
  ASSERT_FALSE(standard.isEmpty());
  ASSERT_NE(standard, QStringLiteral("Compatible with Adobe RGB (1998)"));

  for (const Breach& breach : kBreaches) {
    SCOPED_TRACE(breach.what);
    const QByteArray icc = breach.apply(sound);
    ASSERT_EQ(icc.size(), sound.size());
    const bool refused = *breach.reason != '\0';
    writeAll(path("profile.icc"), icc);
    // Little CMS's verdict: an error line, or a colour.
    const Outcome lcms = run("transicc", {"-i", path("profile.icc"), "-o", "*sRGB"}, "200 100 50\n");
    EXPECT_EQ((lcms.out + lcms.err).contains(QLatin1String("[transicc")), refused) << lcms.err.toStdString();

    // (PSD, which corvanta-host does not open, is the library's test's.)
    for (const char* suffix : {"png", "jpg", "tif", "bmp"}) {
      SCOPED_TRACE(suffix);
      const QString in = path(QStringLiteral("in.") + QLatin1String(suffix));
      QFile::remove(in);
      ASSERT_EQ(run("convert", {"-size", "4x4", "xc:rgb(200,100,50)", "-profile", path("sound.icc"), in}).status, 0);
      if (QLatin1String(suffix) == QLatin1String("bmp")) {
        QByteArray bytes = readAll(in);
        const int at = bytes.indexOf(sound);
        ASSERT_GT(at, 0);
        bytes.replace(at, sound.size(), icc);
        writeAll(in, bytes);
      } else {
        ASSERT_EQ(run("exiftool", {"-q", "-overwrite_original", "-icc_profile<=" + path("profile.icc"), in}).status,
                  0);
      }
      // exiftool reads back the profile the picture now carries
      ASSERT_EQ(run("exiftool", {"-b", "-icc_profile", in}).bytes, icc);

      const QString out = path(QStringLiteral("out-%1.png").arg(QLatin1String(suffix)));
      QFile::remove(out);
      const Outcome host = convert(in, out);
      EXPECT_EQ(host.status, 0) << host.err.toStdString();
      const QString warning = QStringLiteral(
                                  "warning for the image %1: The embedded colour profile cannot be read (%2): it "
                                  "was not used, and the colours may be wrong.")
                                  .arg(in, QLatin1String(breach.reason));
      EXPECT_EQ(host.err.contains(warning), refused) << host.err.toStdString();
      EXPECT_EQ(host.err.contains(QLatin1String("colour profile")), refused) << host.err.toStdString();
      const QByteArray written = run("exiftool", {"-b", "-icc_profile", out}).bytes;
      EXPECT_FALSE(written.isEmpty());
      if (refused) {
        EXPECT_NE(written, icc);
        EXPECT_EQ(embeddedDescription(out), standard);
      } else {
        EXPECT_EQ(embeddedDescription(out), QStringLiteral("Compatible with Adobe RGB (1998)"));
      }
      // The colours as the file holds them: taken as sRGB and written in it,
      // or in the file's own profile.
      const QImage image(out);
      ASSERT_FALSE(image.isNull());
      const QRgb pixel = image.pixel(0, 0);
      const int slack = QLatin1String(suffix) == QLatin1String("jpg") ? 4 : 1;
      EXPECT_NEAR(qRed(pixel), 200, slack);
      EXPECT_NEAR(qGreen(pixel), 100, slack);
      EXPECT_NEAR(qBlue(pixel), 50, slack);
    }
  }
}

// ------------------------------------------------------------ grey pictures

// A 3 x 2 grey PNG of 8 bits written by Python's zlib, with `chunks` (a
// Python expression of bytes) before its pixels.
void pythonGreyPng(const QString& file, const QString& chunks) {
  const QString script = QStringLiteral(
                             "import struct, sys, zlib\n"
                             "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', "
                             "zlib.crc32(t + d) & 0xffffffff)\n"
                             "rows = b'\\0\\x10\\x80\\xf0' + b'\\0\\x40\\x60\\x20'\n"
                             "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 3, 2, 8, 0, 0, "
                             "0, 0))\n"
                             "png += %1 + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')\n"
                             "open(sys.argv[1], 'wb').write(png)\n")
                             .arg(chunks);
  const Outcome made = run("python3", {"-c", script, file});
  ASSERT_EQ(made.status, 0) << made.err.toStdString();
}

// A grey PNG with an sRGB chunk, converted into PNG, TIFF and JPEG and
// painted into PNG: each output is grey with a grey profile (exiftool),
// libpng reads the PNG without "RGB color space not permitted on grayscale
// PNG" (ImageMagick says nothing), pngcheck passes it, and our reader opens
// every output again without a word, grey with a grey profile and the
// picture's samples.
TEST_F(HostProfile, AGreyPictureWithAnSrgbChunkKeepsAGreyProfile) {
  const QString in = path("grey-srgb.png");
  pythonGreyPng(in, QStringLiteral("chunk(b'sRGB', b'\\0')"));
  ASSERT_EQ(run("pngcheck", {"-q", in}).status, 0);
  struct Way {
    const char* name;
    std::function<Outcome(HostProfile&, const QString&, const QString&)> run;
    const char* out;
  } ways[] = {
      {"converted", [](HostProfile& t, const QString& i, const QString& o) { return t.convert(i, o); }, "c.png"},
      {"converted", [](HostProfile& t, const QString& i, const QString& o) { return t.convert(i, o); }, "c.tif"},
      {"converted", [](HostProfile& t, const QString& i, const QString& o) { return t.convert(i, o); }, "c.jpg"},
      {"painted", [](HostProfile& t, const QString& i, const QString& o) { return t.paint(i, o); }, "p.png"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(std::string(way.name) + " into " + way.out);
    const QString out = path(QLatin1String(way.out));
    const Outcome host = way.run(*this, in, out);
    ASSERT_EQ(host.status, 0) << host.err.toStdString();
    EXPECT_FALSE(host.err.contains(QLatin1String("warning"))) << host.err.toStdString();
    EXPECT_EQ(run("exiftool", {"-s3", "-ICC_Profile:ColorSpaceData", out}).out.trimmed(), QStringLiteral("GRAY"));
    if (QString(way.out).endsWith(QLatin1String(".png"))) {
      const Outcome libpng = run("convert", {out, "null:"});
      EXPECT_EQ(libpng.status, 0);
      EXPECT_TRUE(libpng.err.isEmpty()) << libpng.err.toStdString();
      EXPECT_EQ(run("pngcheck", {"-q", out}).status, 0);
    }
    FF::FileFormatManager manager;
    manager.SetSilentMode(true);
    DS::PixelPlane plane;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
    ASSERT_TRUE(manager.LoadPlane(out, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
    EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
    EXPECT_EQ(plane.channelSet(DS::cfColor).colorSpace(), DS::csGray);
    ASSERT_TRUE(plane.profile());
    EXPECT_EQ(plane.profile()->ColorSpace(), Nuvel::CMM::icSigGrayData);
    // The samples as ImageMagick reads them (the first page of the TIFF).
    const QByteArray samples = run("convert", {out + "[0]", "-depth", "8", "gray:-"}).bytes;
    ASSERT_EQ(samples.size(), 6);
    const int slack = QString(way.out).endsWith(QLatin1String(".jpg")) ? 12 : 0; // 3 x 2 of strong edges
    EXPECT_NEAR(uchar(samples[1]), 0x80, slack);
    EXPECT_NEAR(uchar(samples[5]), 0x20, slack);
  }
}

// A grey PNG with cHRM (Adobe RGB's white point and primaries, other than
// sRGB's) and gAMA: the picture's profile is a grey one of that white and curve, and
// the converted PNG carries a grey profile libpng takes.
TEST_F(HostProfile, AGreyPictureWithChromaticitiesGetsAGreyProfile) {
  const QString in = path("grey-chrm.png");
  pythonGreyPng(in, QStringLiteral("chunk(b'cHRM', struct.pack('>8I', 31270, 32900, 64000, 33000, 21000, 71000, "
                                   "15000, 6000)) + chunk(b'gAMA', struct.pack('>I', 55556))"));
  ASSERT_EQ(run("pngcheck", {"-q", in}).status, 0);
  const QString out = path("grey-chrm-out.png");
  const Outcome host = convert(in, out);
  ASSERT_EQ(host.status, 0) << host.err.toStdString();
  EXPECT_EQ(run("exiftool", {"-s3", "-ICC_Profile:ColorSpaceData", out}).out.trimmed(), QStringLiteral("GRAY"));
  const Outcome libpng = run("convert", {out, "null:"});
  EXPECT_TRUE(libpng.err.isEmpty()) << libpng.err.toStdString();
}

// ------------------------------------------------------------ PNG colour chunks

// Python-written grey PNGs with a colour chunk of a wrong length, or a
// chunk their colour type has no place for: pngcheck refuses each;
// corvanta-host converts the picture as read and says the chunk as it says
// other damaged chunks; the pixels are the file's.
TEST_F(HostProfile, PngColourChunksOfAWrongLengthAreSaid) {
  struct Case {
    const char* what;
    const char* chunks;
    const char* pngcheck;
    const char* said;
  } cases[] = {
      {"cHRM of 31 bytes", "chunk(b'cHRM', bytes(31))", "invalid cHRM length",
       "the 'cHRM' chunk has a wrong length (31 bytes): the colour space was not used"},
      {"gAMA of 5 bytes", "chunk(b'gAMA', bytes(5))", "invalid gAMA length",
       "the 'gAMA' chunk has a wrong length (5 bytes): the gamma was not used"},
      {"sRGB of 2 bytes", "chunk(b'sRGB', bytes(2))", "invalid sRGB length",
       "the 'sRGB' chunk has a wrong length (2 bytes): the colour space was not used"},
      {"iCCP of 2 bytes", "chunk(b'iCCP', b'P\\0')", "invalid iCCP length",
       "the 'iCCP' chunk has a wrong length (2 bytes): the colour profile was not used"},
      {"PLTE in a grey picture", "chunk(b'PLTE', bytes(6))", "PLTE not allowed in grayscale image",
       "the 'PLTE' chunk has no place in a grey picture: it was not used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString in = path("chunk.png");
    pythonGreyPng(in, QLatin1String(c.chunks));
    const Outcome check = run("pngcheck", {in});
    EXPECT_NE(check.status, 0);
    EXPECT_TRUE(check.out.contains(QLatin1String(c.pngcheck))) << check.out.toStdString();
    const QString out = path("chunk-out.png");
    QFile::remove(out);
    const Outcome host = convert(in, out);
    EXPECT_EQ(host.status, 0) << host.err.toStdString();
    EXPECT_TRUE(host.err.contains(QStringLiteral("the image %1 is damaged: The file is damaged (%2); converting it "
                                                 "as read")
                                      .arg(in, QLatin1String(c.said))))
        << host.err.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(qGray(image.pixel(1, 0)), 0x80);
    EXPECT_EQ(run("exiftool", {"-s3", "-ICC_Profile:ColorSpaceData", out}).out.trimmed(), QStringLiteral("GRAY"));
  }
}

}  // namespace HostProfileTests
