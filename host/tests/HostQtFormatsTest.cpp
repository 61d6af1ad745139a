// The photos and paintings that go through Qt's readers and writers (the
// formats the project's own format manager does not take: ICO, PBM, PGM,
// PPM, XBM, XPM), run through corvanta-host as a real process on files
// ImageMagick makes:
//
//  - a painting written in one of them keeps what the format holds and
//    says what it does not (transparency, partial transparency, colours,
//    8-bit samples, the colour profile, the icon's largest size), in the
//    lines a painting through the format manager says them;
//  - an OUTPUT no writer here takes (.gif: Qt reads GIF only; .cur, which
//    Qt's icon writer writes as an icon; a name without a suffix) is
//    refused before anything is read or painted (status 2, as --convert);
//  - a photo Qt's reader takes for another format (a TGA for a cursor),
//    or one cut short or damaged, is refused in the plain words of the
//    window's picture boxes, one line, not the reader's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

// A named namespace: the CI build compiles test files in batches.
namespace HostQtFormatsTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const char* const kConvert = "/usr/bin/convert";                                     // imagemagick
const char* const kProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";  // icc-profiles-free

struct HostRun {
  int status = -1;
  QString err;
};

class HostQtFormats : public ::testing::Test {
 public:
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
                                          ? QStringList{"--quiet"}
                                          : QStringList{"--plugin", kBin + "/CorvantaPlugin.so", "--state",
                                                        path("state"), "--quiet"})
                                         << options << input << output);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(180000));
    HostRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  // ImageMagick's convert; its standard output.
  QByteArray magick(const QStringList& args) {
    QProcess p;
    p.start(QString::fromLatin1(kConvert), args);
    EXPECT_TRUE(p.waitForStarted()) << "ImageMagick is missing: run scripts/install-deps.sh";
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
  }
  // The 8-bit RGBA samples ImageMagick reads from `file`.
  QByteArray rgba(const QString& file) { return magick({file, "-depth", "8", "rgba:-"}); }

  QTemporaryDir dir_;
};

int at(const QByteArray& samples, int width, int x, int y, int c) {
  return static_cast<unsigned char>(samples[(y * width + x) * 4 + c]);
}

// A photo of 12 x 10 pixels: columns 0..5 opaque red-brown, 6..8 blue at
// half transparency, 9..11 wholly transparent.
void makeTransparentPhoto(HostQtFormats& t, const QString& file) {
  t.magick({"-size", "12x10", "xc:none", "-fill", "rgba(200,40,10,1)", "-draw", "rectangle 0,0 5,9", "-fill",
            "rgba(10,40,200,0.5)", "-draw", "rectangle 6,0 8,9", "-depth", "8", "PNG32:" + file});
}

// Into each format Qt writes here, a painting with transparency: where the
// format holds transparency it is kept (ICO: every level; XPM: full
// transparency only, its partly transparent pixels flattened onto white,
// said with their count), elsewhere flattened onto white and said, and
// grey-only and black-and-white formats say so. The pixels are
// ImageMagick's reading of the written file, the flattened colour the
// photo's own over white.
TEST_F(HostQtFormats, PaintingKeepsOrFlattensTransparencyAndSaysIt) {
  const QString photo = path("photo.png");
  makeTransparentPhoto(*this, photo);
  const QByteArray source = rgba(photo);
  ASSERT_EQ(source.size(), 12 * 10 * 4);
  const int alpha = at(source, 12, 7, 0, 3);
  ASSERT_GT(alpha, 0);
  ASSERT_LT(alpha, 255);
  auto over = [&](int c) { return (at(source, 12, 7, 0, c) * alpha + 255 * (255 - alpha) + 127) / 255; };
  const QString flattened = "corvanta-host: %1 stores no transparency: the painting is flattened onto white\n";
  const QString grey = "corvanta-host: %1 stores grey samples only: the painting's colours are turned into grey\n";
  const QString dithered =
      "corvanta-host: %1 stores black and white pixels only: the painting is dithered to them\n";
  const QString partial =
      "corvanta-host: %1 stores no partial transparency: its 30 partly transparent pixels are flattened onto white\n";
  enum Kept { EveryLevel, FullOnly, None };
  const struct {
    const char* out;
    QString said;
    Kept kept;
    bool colour;
  } cases[] = {
      {"painting.ico", "", EveryLevel, true},
      {"painting.xpm", partial, FullOnly, true},
      {"painting.ppm", flattened, None, true},
      {"painting.pgm", flattened + grey, None, false},
      {"painting.pbm", flattened + dithered, None, false},
      {"painting.xbm", flattened + dithered, None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const HostRun r = host({}, photo, path(c.out));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString(c.said).replace("%1", path(c.out)));
    const QByteArray written = rgba(path(c.out));
    ASSERT_EQ(written.size(), 12 * 10 * 4);
    // the opaque part: kept (black and white: dark)
    if (c.colour) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(at(written, 12, 2, 5, k), at(source, 12, 2, 5, k)) << k;
    }
    // the wholly transparent part
    if (c.kept == None) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(at(written, 12, 10, 5, k), 255) << k;
    } else {
      EXPECT_EQ(at(written, 12, 10, 5, 3), 0);
    }
    // the half transparent part
    if (c.kept == EveryLevel) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(at(written, 12, 7, 5, k), at(source, 12, 7, 5, k)) << k;
    } else if (c.colour) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(written, 12, 7, 5, k), over(k), 1) << k;
      EXPECT_EQ(at(written, 12, 7, 5, 3), 255);
    }
  }
}

// What else a Qt-written format does not hold is said too: 16-bit samples
// (every one of them 8-bit levels but one, which is enough), the photo's
// own colour profile (the colours converted into sRGB: Little CMS's
// colour of the photo's within 1) and, for an icon, more than 256 pixels
// a side (Qt's writer scales it down, as ImageMagick then finds).
TEST_F(HostQtFormats, PaintingSaysPrecisionProfileAndSizeTheFormatLoses) {
  magick({"-size", "4x4", "xc:rgb(200,100,50)", "-depth", "16", "-fill", "#03E807D00BB9", "-draw", "point 0,0",
          path("deep.png")});
  magick({"-size", "4x4", "xc:rgb(200,100,50)", "-depth", "8", "-profile", kProfile, path("adobe.png")});
  magick({"-size", "300x200", "gradient:red-blue", "-depth", "8", path("wide.png")});
  magick({"-size", "256x100", "gradient:red-blue", "-depth", "8", path("edge.png")});
  magick({"-size", "257x100", "gradient:red-blue", "-depth", "8", path("past.png")});
  const struct {
    const char* in;
    const char* out;
    QString said;
    const char* size;  // ImageMagick's width x height of the written file
  } cases[] = {
      {"deep.png", "deep.ppm", "%1 stores 8-bit samples: the painting's 16-bit samples are rounded to them", "4x4"},
      {"adobe.png", "adobe.ppm",
       "%1 cannot store the painting's colour profile \"Compatible with Adobe RGB (1998)\": its colours are "
       "converted into \"sRGB IEC61966-2.1\"",
       "4x4"},
      {"wide.png", "wide.ico", "%1 stores at most 256 x 256 pixels: the painting of 300 x 200 is scaled down to 256 x 170",
       "256x170"},
      {"edge.png", "edge.ico", "", "256x100"},
      // (Qt's writer rounds the other side down: 100 x 256 / 257)
      {"past.png", "past.ico", "%1 stores at most 256 x 256 pixels: the painting of 257 x 100 is scaled down to 256 x 99",
       "256x99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const HostRun r = host({}, path(c.in), path(c.out));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, c.said.isEmpty() ? QString() : "corvanta-host: " + QString(c.said).arg(path(c.out)) + "\n");
    EXPECT_EQ(QString::fromLatin1(magick({path(c.out), "-format", "%wx%h", "info:"})), QLatin1String(c.size));
  }
  // the profile's colours, converted as Little CMS converts them
  QProcess p;
  p.start("/usr/bin/transicc", {"-i", QString::fromLatin1(kProfile), "-o", "*sRGB"});  // liblcms2-utils
  ASSERT_TRUE(p.waitForStarted()) << "transicc is missing: run scripts/install-deps.sh";
  p.write("200 100 50\n");
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString out = QString::fromLatin1(p.readAllStandardOutput());
  const QStringList parts = out.mid(out.indexOf("R=")).simplified().split(' ');
  ASSERT_GE(parts.size(), 3) << out.toStdString();
  const QByteArray written = rgba(path("adobe.ppm"));
  ASSERT_EQ(written.size(), 4 * 4 * 4);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(at(written, 4, 2, 2, k), std::lround(parts[k].mid(2).toDouble()), 1) << k;
  // with --to-srgb the conversion is asked for: nothing is said
  const HostRun asked = host({"--to-srgb"}, path("adobe.png"), path("asked.ppm"));
  ASSERT_EQ(asked.status, 0) << asked.err.toStdString();
  EXPECT_EQ(asked.err, QString());
  EXPECT_EQ(rgba(path("asked.ppm")), written);
}

// An OUTPUT no writer here takes is refused before anything is read: the
// photo named does not even exist, and that is not what is said; nothing
// is written. --convert refuses the same suffixes in the same words.
TEST_F(HostQtFormats, AnOutputNoWriterTakesIsRefusedBeforeAnything) {
  const struct {
    const char* out;
    const char* said;
  } cases[] = {
      {"painting.gif", "no format for .gif"},
      {"painting.cur", "no format for .cur"},
      {"painting", "its name has no suffix to name its format (.png, .jpg, .tif ...)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    for (const QStringList& options : {QStringList(), QStringList{"--convert"}}) {
      const HostRun r = host(options, path("nosuch.png"), path(c.out));
      EXPECT_EQ(r.status, 2) << r.err.toStdString();
      EXPECT_EQ(r.err, "corvanta-host: Cannot write the image " + path(c.out) + ": " + c.said + "\n");
      EXPECT_FALSE(QFile::exists(path(c.out)));
    }
  }
}

// Qt's icon reader takes a sound uncompressed TGA (ImageMagick's, which
// ImageMagick reads) for a cursor and fails on it: it is refused as what
// it is to this program, not a picture it reads, cut short or not. Cut
// PPM (binary and ASCII), XPM and ICO files are said as cut short, one
// line, also when cut inside the header, before the size; a text that
// begins as a PBM header would is not a picture; the sound ones are
// painted.
TEST_F(HostQtFormats, QtReadersRefusalsAreSaidInPlainWords) {
  magick({"-size", "12x10", "gradient:red-blue", "-depth", "8", "-compress", "none", path("sound.tga")});
  magick({"-size", "12x10", "gradient:red-blue", "-depth", "8", path("sound.ppm")});
  magick({"-size", "12x10", "gradient:red-blue", "-depth", "8", "-compress", "none", path("ascii.ppm")});
  magick({"-size", "12x10", "gradient:red-blue", "-depth", "8", path("sound.xpm")});
  magick({"-size", "12x10", "gradient:red-blue", "-depth", "8", path("sound.ico")});
  // ImageMagick reads the TGA it made
  EXPECT_EQ(QString::fromLatin1(magick({path("sound.tga"), "-format", "%wx%h", "info:"})), QLatin1String("12x10"));
  // `from` less its last `drop` bytes, or (drop 0) cut to 60 percent
  auto cut = [&](const char* from, const char* to, int drop) {
    QFile in(path(from));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile out(path(to));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(drop > 0 ? bytes.size() - drop : bytes.size() * 6 / 10));
  };
  cut("sound.tga", "cut.tga", 0);
  cut("sound.ppm", "cut.ppm", 0);
  cut("sound.ppm", "last-byte-cut.ppm", 1);
  cut("ascii.ppm", "cut-ascii.ppm", 0);
  cut("sound.xpm", "cut.xpm", 0);
  cut("sound.ico", "cut.ico", 0);
  // cut inside the header, before the size
  auto head = [&](const char* from, const char* to, int keep) {
    QFile in(path(from));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(path(to));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(in.read(keep));
  };
  head("sound.ppm", "header-cut.ppm", 5);
  head("sound.xpm", "header-cut.xpm", 20);
  head("sound.ico", "header-cut.ico", 10);
  {
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("P1 is the plan\n");
  }
  const QString notOurs = "corvanta-host: %1 is not a picture this program reads\n";
  const QString ends = "corvanta-host: %1 is damaged: the file ends before the image is complete\n";
  const struct {
    const char* in;
    int status;
    QString said;
  } cases[] = {
      {"sound.tga", 3, notOurs}, {"cut.tga", 3, notOurs},         {"cut.ppm", 3, ends},
      {"last-byte-cut.ppm", 3, ends}, {"cut-ascii.ppm", 3, ends}, {"cut.xpm", 3, ends},
      {"cut.ico", 3, ends},      {"header-cut.ppm", 3, ends},     {"header-cut.xpm", 3, ends},
      {"header-cut.ico", 3, ends}, {"notes.txt", 3, notOurs},     {"sound.ppm", 0, ""},
      {"ascii.ppm", 0, ""},
      {"sound.xpm", 0, ""},      {"sound.ico", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    QFile::remove(path("out.png"));
    const HostRun r = host({}, path(c.in), path("out.png"));
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(r.err, QString(c.said).replace("%1", path(c.in)));
    EXPECT_EQ(QFile::exists(path("out.png")), c.status == 0);
  }
}

}  // namespace HostQtFormatsTests
