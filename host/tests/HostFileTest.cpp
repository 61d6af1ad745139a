// The photo's way through corvanta-host's file reader and writer, end to
// end: corvanta-host loads the real plug-in, which starts the test child
// (identity at amount 0, inversion of every plane at 100) or the real
// Corvanta; the written painting is checked with exiftool, ImageMagick and
// QImage. The photos are in tests/data (made by make-fixtures.sh there).
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/UnreadRawFormat.h"
#include "host/HostDocument.h"
#include "host/HostFile.h"

#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "datastorage/PixelPlane.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

const QString kFileBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kData = QStringLiteral(CORVANTA_TEST_DATA);

QString data(const QString& name) { return kData + "/" + name; }

struct HostResult {
  int status = -1;
  QString err;
};

// An outside program's standard output; the test fails when it cannot run.
QString tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "cannot run " << program.toStdString() << " (exiftool and ImageMagick are test tools)";
    return QString();
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A tag as exiftool reads it (numbers as numbers), empty when absent.
QString exif(const QString& file, const char* tag) {
  return tool("exiftool", {"-s3", "-n", QStringLiteral("-") + tag, file});
}

// Largest difference of any sample (alpha included) between two pictures
// of the same size, in 16-bit units; INT_MAX when the sizes differ.
int worstDifference(const QImage& a, const QImage& b) {
  if (a.isNull() || a.size() != b.size()) return INT_MAX;
  const QImage x = a.convertToFormat(QImage::Format_RGBA64), y = b.convertToFormat(QImage::Format_RGBA64);
  int worst = 0;
  for (int row = 0; row < x.height(); ++row) {
    const quint16* p = reinterpret_cast<const quint16*>(x.constScanLine(row));
    const quint16* q = reinterpret_cast<const quint16*>(y.constScanLine(row));
    for (int i = 0; i < 4 * x.width(); ++i) worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
  }
  return worst;
}

// Mean absolute difference of the colour samples, in 8-bit units.
double meanDifference(const QImage& a, const QImage& b) {
  if (a.isNull() || a.size() != b.size()) return 1e9;
  const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int i = 0; i < 3 * x.width(); ++i) sum += std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i]));
  return sum / (3.0 * x.width() * x.height());
}

class HostFile : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(path("run"));
    ::chmod(path("run").toLocal8Bit().constData(), 0700);
  }

  QString path(const QString& name) const { return dir_.filePath(name); }

  // Runs corvanta-host with the test child at `amount` (0: the image comes
  // back as it went), or with the real Corvanta when `amount` is negative
  // (then `options` should name a preset).
  HostResult host(const QStringList& options, const QString& input, const QString& output, int amount = 0,
                  const QMap<QString, QString>& locale = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The messages follow the locale: the plain C one with UTF-8 unless the
    // test gives its own.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    for (auto it = locale.cbegin(); it != locale.cend(); ++it) env.insert(it.key(), it.value());
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("HOME", dir_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("CORVANTA_TEST_CHILD");
    if (amount >= 0) {
      env.insert("CORVANTA_CHILD_EXECUTABLE", kFileBin + "/corvanta-test-child");
      env.insert("CORVANTA_TEST_CHILD_AMOUNT", QString::number(amount));
    } else {
      env.insert("CORVANTA_CHILD_EXECUTABLE", kFileBin + "/Corvanta");
    }
    QProcess p;
    p.setProcessEnvironment(env);
    // --convert runs no plug-in: the filter run's options are refused there.
    const QStringList args = (options.contains("--convert")
                                  ? QStringList()
                                  : QStringList{"--plugin", kFileBin + "/CorvantaPlugin.so", "--state", path("state")})
                             << options << input << output;
    startHost(p, args);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(180000));
    HostResult r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  // corvanta-host with `args`, under a file size limit of fileSizeLimit
  // bytes when that is set (a write beyond it fails with "File too large",
  // its signal ignored).
  void startHost(QProcess& p, const QStringList& args) const {
    if (fileSizeLimit <= 0) {
      p.start(kFileBin + "/corvanta-host", args);
      return;
    }
    p.start("/bin/sh", QStringList{"-c", "trap '' XFSZ; exec /usr/bin/prlimit --fsize=\"$0\" -- \"$@\"",
                                   QString::number(fileSizeLimit), kFileBin + "/corvanta-host"}
                           << args);
  }

  // corvanta-host --convert IN OUT.
  HostResult convert(const QString& in, const QString& out) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.remove("LANGUAGE");
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    p.setProcessEnvironment(env);
    startHost(p, {"--convert", in, out});
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(180000));
    HostResult r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  // A photo of noise, which no format writes much smaller than its samples.
  QString noisePhoto(const QString& name, int side) const {
    QImage noise(side, side, QImage::Format_RGB888);
    std::uint32_t seed = 12345;
    for (int y = 0; y < side; ++y) {
      uchar* row = noise.scanLine(y);
      for (int x = 0; x < side * 3; ++x) {
        seed = seed * 1103515245u + 12345u;
        row[x] = static_cast<uchar>(seed >> 23);
      }
    }
    const QString file = path(name);
    EXPECT_TRUE(noise.save(file, "PNG", 0));
    return file;
  }

  QStringList entries(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  qint64 fileSizeLimit = 0;
  QTemporaryDir dir_;
};

// ------------------------------------------------------------ orientation

class Orientation : public HostFile, public ::testing::WithParamInterface<int> {};

// Every EXIF orientation comes out as a viewer shows the photo (ImageMagick's
// -auto-orient is the reference) and carries no turn of its own.
TEST_P(Orientation, PaintingIsUprightAndUntagged) {
  const int n = GetParam();
  const QString photo = data(QString("orient-%1.jpg").arg(n));
  ASSERT_EQ(exif(photo, "Orientation"), QString::number(n));
  tool("convert", {photo, "-auto-orient", path("reference.png")});
  const QImage reference(path("reference.png"));
  ASSERT_EQ(reference.size(), QSize(48, 32));
  // The bounds below tell a turned or mirrored photo from a re-encoded one.
  const double png = 0.5, jpeg = 6.0;
  ASSERT_GT(meanDifference(reference.mirrored(true, false), reference), 3 * jpeg);
  ASSERT_GT(meanDifference(reference.mirrored(false, true), reference), 3 * jpeg);

  for (const QString& name : {QString("out.png"), QString("out.jpg")}) {
    const HostResult r = host({}, photo, path(name));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage painting(path(name));
    ASSERT_EQ(painting.size(), QSize(48, 32)) << name.toStdString();
    const QString tag = exif(path(name), "Orientation");
    EXPECT_TRUE(tag.isEmpty() || tag == "1") << name.toStdString() << " orientation " << tag.toStdString();
    EXPECT_LT(meanDifference(painting, reference), name.endsWith(".png") ? png : jpeg) << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(AllEight, Orientation, ::testing::Range(1, 9));

// ------------------------------------------------------------ profiles

struct ProfileCase {
  const char* photo;
  const char* painting;
  const char* description;  // of the photo's profile
  double mean;              // largest mean difference from the photo (8-bit)
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.photo << " -> " << c.painting; }

class Profile : public HostFile, public ::testing::WithParamInterface<ProfileCase> {};

// The painting carries the photo's profile and its values: a wide-gamut
// photo is not left untagged.
TEST_P(Profile, PaintingKeepsThePhotosProfile) {
  const ProfileCase c = GetParam();
  const QString photo = data(c.photo);
  ASSERT_EQ(exif(photo, "ProfileDescription"), c.description);
  const HostResult r = host({}, photo, path(c.painting));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(exif(path(c.painting), "ProfileDescription"), c.description);
  EXPECT_LT(meanDifference(QImage(path(c.painting)), QImage(photo)), c.mean);
}

INSTANTIATE_TEST_SUITE_P(
    WideGamut, Profile,
    ::testing::Values(ProfileCase{"prophoto.png", "out.png", "ProPhoto RGB", 0.01},
                      ProfileCase{"prophoto.png", "out.jpg", "ProPhoto RGB", 6.0},
                      ProfileCase{"adobergb.jpg", "out.jpg", "Compatible with Adobe RGB (1998)", 6.0},
                      ProfileCase{"adobergb.jpg", "out.png", "Compatible with Adobe RGB (1998)", 0.5}));

// --to-srgb converts the painting into sRGB, as ImageMagick converts the photo.
TEST_F(HostFile, ToSrgbConvertsThePainting) {
  const HostResult r = host({"--to-srgb"}, data("prophoto.png"), path("out.png"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QString description = exif(path("out.png"), "ProfileDescription");
  EXPECT_TRUE(description.isEmpty() || description.startsWith("sRGB")) << description.toStdString();
  tool("convert", {data("prophoto.png"), "-profile", "/usr/share/color/icc/colord/sRGB.icc", path("reference.png")});
  const QImage painting(path("out.png")), reference(path("reference.png")), photo(data("prophoto.png"));
  EXPECT_LT(meanDifference(painting, reference), 1.5);
  // The conversion did something: wide values are not sRGB values.
  EXPECT_GT(meanDifference(photo, reference), 5.0);
}

// A photo whose profile is the linear-light one of Photoshop's 32-bit
// documents, named "sRGB IEC61966-2.1 (Linear RGB Profile)", keeps it:
// --convert writes it with the file, and --to-srgb shows stored 64/128/192
// as the sRGB encoding of those linear values, 137/188/225, as ImageMagick
// (Little CMS) converts the photo. (The name took it for the built-in sRGB,
// and the photo came out as 64/128/192.)
TEST_F(HostFile, LinearProfileNamedSrgbKeepsItsColours) {
  using namespace Nuvel;
  CMM::sCIExyY white;
  white.SetWhitePointFromTemp(6504);
  const CMM::sCIExyYTriple primaries = {CMM::sCIExyY(0.64f, 0.33f, 1.f), CMM::sCIExyY(0.30f, 0.60f, 1.f),
                                        CMM::sCIExyY(0.15f, 0.06f, 1.f)};
  const float one = 1.0f;
  CMM::cGammaTable curves[3];
  curves[0].Build(1024, 1, &one);
  curves[1] = curves[2] = curves[0];
  const CMM::cProfile::ptr_t linear = CMM::cProfile::CreateRGB(&white, &primaries, curves);
  const QString name = QStringLiteral("sRGB IEC61966-2.1 (Linear RGB Profile)");
  linear->SetTag(CMM::icSigProfileDescriptionTag, name);
  DataStorage::PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                                DataStorage::ChannelType_u8, ISize(8, 6), linear);
  const unsigned char values[3] = {64, 128, 192};
  const DataStorage::Channel channels[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
  for (int c = 0; c < 3; ++c) plane.channelWriteOnly(channels[c])->fillRect(plane.rect(), &values[c]);
  Document::FileFormat::RegisterImageFormats();
  Document::FileFormat::FileFormatManager manager;
  manager.SetSilentMode(true);
  Document::FileFormat::SaveOptionsPtr options = manager.GetNativeSaveOptions(
      path("linear.png"), plane, Document::shared_ptr<Document::MetaData>(new Document::MetaData));
  ASSERT_TRUE(options);
  options->SetUsedProfile(true);
  ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
  ASSERT_EQ(exif(path("linear.png"), "ProfileDescription"), name);

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", path("run"));
  p.setProcessEnvironment(env);
  p.start(kFileBin + "/corvanta-host", {"--convert", path("linear.png"), path("converted.png")});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
  EXPECT_EQ(exif(path("converted.png"), "ProfileDescription"), name);

  const HostResult r = host({"--to-srgb"}, path("linear.png"), path("shown.png"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  tool("convert", {path("linear.png"), "-profile", "/usr/share/color/icc/colord/sRGB.icc", path("reference.png")});
  const QImage shown(path("shown.png")), reference(path("reference.png"));
  EXPECT_LT(meanDifference(shown, reference), 1.0);
  const QColor pixel = shown.pixelColor(3, 3);
  EXPECT_NEAR(pixel.red(), 137, 1);
  EXPECT_NEAR(pixel.green(), 188, 1);
  EXPECT_NEAR(pixel.blue(), 225, 1);
}

// The zlib level class of a PNG's image data (FLEVEL of the first IDAT's
// stream header: 0 for levels 0 and 1, 1 for 2..5, 2 for 6, 3 for 7..9),
// -1 when the file has no IDAT.
int pngLevelClass(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  const int at = bytes.indexOf("IDAT");
  if (at < 0 || at + 6 > bytes.size()) return -1;
  return static_cast<unsigned char>(bytes[at + 5]) >> 6;
}

// --png-level sets the painting's zlib level (1 without it) and
// --jpeg-quality the JPEG's quality; the pixels of a PNG are the same at
// every level.
TEST_F(HostFile, WritingLevelAndQualityOptions) {
  struct Case {
    QStringList options;
    const char* output;
    int levelClass;  // PNG only
  };
  const Case cases[] = {
      {{}, "default.png", 0},
      {{"--png-level", "0"}, "stored.png", 0},
      {{"--png-level", "4"}, "four.png", 1},
      {{"--png-level", "6"}, "six.png", 2},
      {{"--png-level", "9"}, "nine.png", 3},
      {{"--jpeg-quality", "20"}, "low.jpg", -1},
      {{"--jpeg-quality", "98"}, "high.jpg", -1},
  };
  const QImage photo = QImage(data("prophoto.png")).convertToFormat(QImage::Format_RGB888);
  for (const Case& c : cases) {
    const HostResult r = host(c.options, data("prophoto.png"), path(c.output));
    ASSERT_EQ(r.status, 0) << c.output << ": " << r.err.toStdString();
    if (c.levelClass >= 0) {
      EXPECT_EQ(c.levelClass, pngLevelClass(path(c.output))) << c.output;
      EXPECT_EQ(0.0, meanDifference(QImage(path(c.output)), photo)) << c.output;
    }
  }
  EXPECT_GT(QFileInfo(path("stored.png")).size(), QFileInfo(path("default.png")).size());
  EXPECT_LT(QFileInfo(path("low.jpg")).size(), QFileInfo(path("high.jpg")).size());
  EXPECT_LT(meanDifference(QImage(path("high.jpg")), photo), meanDifference(QImage(path("low.jpg")), photo));
  // Out of range: refused before anything is read or written.
  const HostResult bad = host({"--png-level", "12"}, data("prophoto.png"), path("bad.png"));
  EXPECT_EQ(2, bad.status);
  EXPECT_TRUE(bad.err.contains("--png-level takes a whole number from 0 to 9")) << bad.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("bad.png")));
}

// The photo's resolution and its texts travel to the painting.
TEST_F(HostFile, ResolutionAndMetadataAreKept) {
  ASSERT_EQ(exif(data("adobergb.jpg"), "XResolution"), "300");
  ASSERT_EQ(exif(data("adobergb.jpg"), "Artist"), "Corvanta tests");
  HostResult r = host({}, data("adobergb.jpg"), path("out.jpg"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(exif(path("out.jpg"), "XResolution"), "300");
  EXPECT_EQ(exif(path("out.jpg"), "YResolution"), "300");
  EXPECT_EQ(exif(path("out.jpg"), "Artist"), "Corvanta tests");
  EXPECT_EQ(exif(path("out.jpg"), "Copyright"), "CC0");
  r = host({}, data("adobergb.jpg"), path("out.png"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // PNG keeps pixels per metre: 300 per inch is 11811 per metre.
  EXPECT_NEAR(exif(path("out.png"), "PixelsPerUnitX").toDouble(), 300 / 0.0254, 2.0);
  EXPECT_NEAR(exif(path("out.png"), "PixelsPerUnitY").toDouble(), 300 / 0.0254, 2.0);
}

// The record offers what the photo carried, as an editor fills it: the
// profile's bytes in a handle, the resolution in 16.16 pixels per inch, the
// transparency as an editable plane after the colours.
TEST(HostRecord, OffersProfileResolutionAndTransparency) {
  struct Case {
    const char* photo;
    bool profile;
    double ppi;
    bool transparency;
  };
  for (const Case& c : {Case{"adobergb.jpg", true, 300, false}, Case{"prophoto.png", true, 72, false},
                        Case{"alpha.png", false, 72, true}}) {
    SCOPED_TRACE(c.photo);
    CorvantaHost::HostDocument document;
    QString error;
    ASSERT_TRUE(document.load(data(c.photo), &error)) << error.toStdString();
    for (auto mode : {CorvantaHost::HostDocument::Mode::Advance, CorvantaHost::HostDocument::Mode::ChannelPorts}) {
      document.prepareRecord(mode);
      const FilterRecord* r = document.record();
      if (c.profile) {
        ASSERT_NE(r->iCCprofileData, nullptr);
        const std::string icc = document.handleBytes(r->iCCprofileData);
        EXPECT_EQ(r->iCCprofileSize, static_cast<std::int32_t>(icc.size()));
        EXPECT_EQ(icc.substr(36, 4), "acsp");
      }
      EXPECT_EQ(r->imageHRes, static_cast<Fixed>(c.ppi * 65536));
      EXPECT_EQ(r->imageVRes, static_cast<Fixed>(c.ppi * 65536));
      EXPECT_EQ(r->planes, c.transparency ? 4 : 3);
      EXPECT_EQ(r->inTransparencyMask, c.transparency ? 1 : 0);
      EXPECT_EQ(r->outTransparencyMask, c.transparency ? 1 : 0);
      if (mode == CorvantaHost::HostDocument::Mode::ChannelPorts) {
        EXPECT_EQ(r->documentInfo->hResolution, r->imageHRes);
        EXPECT_EQ(r->documentInfo->targetTransparency != nullptr, c.transparency);
        int composite = 0;
        for (const ReadChannelDesc* ch = r->documentInfo->targetCompositeChannels; ch; ch = ch->next) ++composite;
        EXPECT_EQ(composite, 3);
      }
    }
  }
}

// An in rectangle of every plane of an 8-bit document, in a call that
// writes nothing, is the document's own rows; with an out rectangle in the
// same call, or some of the planes, it is a copy. Either way the filter
// reads the document's samples.
TEST(HostRecord, InRectangleOfEveryPlaneReadsTheDocumentsRows) {
  for (const char* photo : {"adobergb.jpg", "alpha.png"}) {
    SCOPED_TRACE(photo);
    CorvantaHost::HostDocument document;
    QString error;
    ASSERT_TRUE(document.load(data(photo), &error)) << error.toStdString();
    ASSERT_TRUE(document.awaitPixels(&error)) << error.toStdString();
    document.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
    FilterRecord* r = document.record();
    const int planes = document.planes();
    const int w = std::min(document.width(), 40), h = std::min(document.height(), 30);
    struct Case {
      int lo, hi;
      bool out;
      bool own;
    };
    for (const Case& c : {Case{0, planes - 1, false, true}, Case{0, planes - 1, true, false},
                          Case{0, planes - 2, false, false}, Case{1, planes - 1, false, false}}) {
      SCOPED_TRACE(testing::Message() << "planes " << c.lo << ".." << c.hi << (c.out ? " with out" : ""));
      r->inRect = Rect{2, 3, static_cast<std::int16_t>(2 + h), static_cast<std::int16_t>(3 + w)};
      r->inLoPlane = static_cast<std::int16_t>(c.lo);
      r->inHiPlane = static_cast<std::int16_t>(c.hi);
      r->outRect = c.out ? Rect{0, 0, 4, 4} : Rect{};
      r->outLoPlane = 0;
      r->outHiPlane = static_cast<std::int16_t>(planes - 1);
      ASSERT_EQ(noErr, r->advanceState());
      ASSERT_NE(r->inData, nullptr);
      const auto* in = static_cast<const std::uint8_t*>(r->inData);
      const std::uint8_t* own = document.row8(2) + static_cast<size_t>(3) * planes;
      EXPECT_EQ(c.own, in == own);
      const int n = c.hi - c.lo + 1;
      EXPECT_GE(r->inRowBytes, w * n);
      if (c.own) {
        EXPECT_EQ(document.width() * planes, r->inRowBytes);
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int p = 0; p < n; ++p)
            ASSERT_EQ(document.row8(2 + y)[static_cast<size_t>(3 + x) * planes + c.lo + p],
                      in[static_cast<size_t>(y) * r->inRowBytes + static_cast<size_t>(x) * n + p])
                << x << "," << y << " plane " << c.lo + p;
    }
    r->inRect = r->outRect = Rect{};
    ASSERT_EQ(noErr, r->advanceState());
  }
}

// A JPEG is decoded on another thread while the filter starts: the record
// made from its header before the decode has ended, and the samples taken
// afterwards, are those of a read that waits for the whole photo.
// A copy of tests/data/truncated.jpg that ends with an end-of-image marker
// all the same: damage only the decode finds.
QString damagedInside(const QTemporaryDir& dir) {
  QFile in(data("truncated.jpg"));
  if (!in.open(QIODevice::ReadOnly)) return QString();
  const QString path = dir.filePath("damaged-inside.jpg");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return QString();
  out.write(in.readAll() + QByteArray("\xFF\xD9", 2));
  return path;
}

TEST(HostRecord, JpegReadBesideTheFilterEqualsTheWholeRead) {
  QTemporaryDir dir;
  // Grey and CMYK (painted as RGB in the default profile), several tile rows.
  const QString grey = dir.filePath("grey.jpg"), cmyk = dir.filePath("cmyk.jpg");
  tool("convert", {"-size", "90x150", "plasma:fractal", "-colorspace", "Gray", grey});
  tool("convert", {"-size", "90x150", "plasma:fractal", "-colorspace", "CMYK", cmyk});
  struct Case {
    QString photo;
    bool acceptPartial;
  };
  for (const Case& c : {Case{data("adobergb.jpg"), false}, Case{data("orient-1.jpg"), false},
                        Case{data("orient-6.jpg"), false}, Case{data("orient-7.jpg"), false},
                        Case{damagedInside(dir), true}, Case{grey, false}, Case{cmyk, false}}) {
    SCOPED_TRACE(c.photo.toStdString());
    CorvantaHost::FileOptions options;
    options.acceptPartial = c.acceptPartial;
    CorvantaHost::PhotoData header;
    ASSERT_EQ(CorvantaHost::readPhotoHeader(c.photo, &header), CorvantaHost::PhotoRead::Read);
    CorvantaHost::HostDocument whole;
    CorvantaHost::PhotoData photo;
    QString error;
    ASSERT_EQ(CorvantaHost::readPhotoData(c.photo, options, &photo, &error), CorvantaHost::PhotoRead::Read)
        << error.toStdString();
    whole.setPhoto(std::move(photo));
    whole.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);

    CorvantaHost::HostDocument early;
    early.setFileOptions(options);
    ASSERT_TRUE(early.load(c.photo, &error)) << error.toStdString();
    early.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
    const FilterRecord* a = whole.record();
    const FilterRecord* b = early.record();
    EXPECT_EQ(b->imageSize.h, a->imageSize.h);
    EXPECT_EQ(b->imageSize.v, a->imageSize.v);
    EXPECT_EQ(b->planes, a->planes);
    EXPECT_EQ(b->imageMode, a->imageMode);
    EXPECT_EQ(b->depth, a->depth);
    EXPECT_EQ(b->imageHRes, a->imageHRes);
    EXPECT_EQ(b->imageVRes, a->imageVRes);
    EXPECT_EQ(b->inTransparencyMask, a->inTransparencyMask);
    EXPECT_EQ(early.iccProfile(), whole.iccProfile());
    ASSERT_TRUE(early.awaitPixels(&error)) << error.toStdString();
    ASSERT_EQ(early.width(), whole.width());
    ASSERT_EQ(early.height(), whole.height());
    ASSERT_NE(early.row8(0), nullptr);
    const size_t row = static_cast<size_t>(whole.width()) * whole.planes();
    for (int y = 0; y < whole.height(); ++y)
      ASSERT_EQ(0, std::memcmp(early.row8(y), whole.row8(y), row)) << "row " << y;
    EXPECT_FALSE(early.abortRequested());
  }
}

// The plane's rows reach the document in pieces of tile rows on several
// threads: every row lands in its place, at 8 and 16 bits, over several
// pieces with a partial last tile row.
TEST(HostRecord, PhotoRowsArriveInPlace) {
  QTemporaryDir dir;
  for (bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "16-bit" : "8-bit");
    QImage image(77, 333, deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 811 + y), quint16(y * 197), quint16((x ^ y) * 259)));
    const QString path = dir.filePath(deep ? "deep.png" : "plain.png");
    ASSERT_TRUE(image.save(path));
    CorvantaHost::PhotoData photo;
    QString error;
    ASSERT_EQ(CorvantaHost::readPhotoData(path, CorvantaHost::FileOptions(), &photo, &error),
              CorvantaHost::PhotoRead::Read)
        << error.toStdString();
    ASSERT_EQ(photo.width, image.width());
    ASSERT_EQ(photo.height, image.height());
    ASSERT_EQ(photo.planes, 3);
    ASSERT_EQ(photo.bits, deep ? 16 : 8);
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGBX64);
    int wrong = 0;
    for (int y = 0; y < photo.height; ++y)
      for (int x = 0; x < photo.width; ++x) {
        const quint16* p = reinterpret_cast<const quint16*>(back.constScanLine(y)) + 4 * x;
        for (int c = 0; c < 3; ++c) {
          const size_t i = (static_cast<size_t>(y) * photo.width + x) * 3 + c;
          const unsigned expect = deep ? (p[c] * 32768u + 32767u) / 65535u : p[c] / 257u;
          wrong += (deep ? photo.samples[i] : photo.bytes[i]) != expect;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

// An alpha channel becomes transparency only with a sample below opaque,
// also when that sample is the very last one and when the rest is uniform.
TEST(HostRecord, TransparencyNeedsASampleBelowOpaque) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    bool deep;
    int lastAlpha;  // of 255 (8-bit) or 65535 (16-bit)
    bool transparency;
    int fillAlpha = 255;
  };
  for (const Case& c : {Case{"opaque8", false, 255, false}, Case{"last8", false, 254, true},
                        Case{"opaque16", true, 65535, false}, Case{"last16", true, 65534, true},
                        Case{"uniform8", false, 128, true, 128}}) {
    SCOPED_TRACE(c.name);
    QImage image(130, 140, c.deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    image.fill(QColor(10, 200, 30, c.fillAlpha));
    QColor last(10, 200, 30);
    if (c.deep) last.setAlphaF(c.lastAlpha / 65535.0);
    else last.setAlpha(c.lastAlpha);
    image.setPixelColor(129, 139, last);
    const QString path = dir.filePath(QString::fromLatin1(c.name) + ".png");
    ASSERT_TRUE(image.save(path));
    CorvantaHost::PhotoData photo;
    QString error;
    ASSERT_EQ(CorvantaHost::readPhotoData(path, CorvantaHost::FileOptions(), &photo, &error),
              CorvantaHost::PhotoRead::Read)
        << error.toStdString();
    EXPECT_EQ(photo.transparency, c.transparency);
    EXPECT_EQ(photo.planes, c.transparency ? 4 : 3);
  }
}

// Which photos are read beside the filter: JPEG files that end with their
// end-of-image marker; a JPEG cut short and other formats are read whole
// first.
TEST(HostRecord, OnlyWholeLookingJpegFilesAreReadBesideTheFilter) {
  CorvantaHost::PhotoData header;
  EXPECT_EQ(CorvantaHost::readPhotoHeader(data("orient-1.jpg"), &header), CorvantaHost::PhotoRead::Read);
  for (const char* photo : {"truncated.jpg", "upright.png", "not-an-image.png", "no-such-file.jpg"}) {
    SCOPED_TRACE(photo);
    EXPECT_EQ(CorvantaHost::readPhotoHeader(data(photo), &header), CorvantaHost::PhotoRead::NotOurs);
  }
}

// A JPEG whose damage only its decode finds: load takes the header, the
// wait gives the whole read's message, and the document then serves blank
// samples to a filter already started, asks it to stop and writes nothing.
TEST(HostRecord, DamageFoundByTheDecodeIsReportedAtTheWait) {
  QTemporaryDir dir;
  const QString photoPath = damagedInside(dir);
  CorvantaHost::PhotoData header;
  ASSERT_EQ(CorvantaHost::readPhotoHeader(photoPath, &header), CorvantaHost::PhotoRead::Read);
  CorvantaHost::PhotoData photo;
  QString wholeError;
  ASSERT_EQ(CorvantaHost::readPhotoData(photoPath, CorvantaHost::FileOptions(), &photo, &wholeError),
            CorvantaHost::PhotoRead::Failed);
  CorvantaHost::HostDocument document;
  QString error;
  ASSERT_TRUE(document.load(photoPath, &error)) << error.toStdString();
  EXPECT_FALSE(document.awaitPixels(&error));
  EXPECT_EQ(error, wholeError);
  EXPECT_TRUE(error.contains("is damaged")) << error.toStdString();
  EXPECT_TRUE(document.photoFailed());
  EXPECT_TRUE(document.abortRequested());
  ASSERT_NE(document.row8(document.height() - 1), nullptr);
  EXPECT_EQ(document.sample(document.width() - 1, document.height() - 1, 2), 0);
  QString saveError;
  EXPECT_FALSE(document.save(dir.filePath("out.png"), &saveError));
  EXPECT_EQ(saveError, wholeError);
  EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
  // Asking again gives the same answer.
  EXPECT_FALSE(document.awaitPixels(&error));
  EXPECT_EQ(error, wholeError);
}

// ------------------------------------------------------------ depth and mode

struct DepthCase {
  const char* photo;
  QImage::Format format;
  int amount;
  int tolerance;  // 16-bit units
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.photo << " amount " << c.amount; }

class Depth : public HostFile, public ::testing::WithParamInterface<DepthCase> {};

// 16-bit and grey photos come back at their depth and mode with their
// values (or inverted ones), through the format readers and writers.
TEST_P(Depth, PaintingKeepsDepthAndMode) {
  const DepthCase c = GetParam();
  const HostResult r = host({}, data(c.photo), path("out.png"), c.amount);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QImage painting(path("out.png"));
  EXPECT_EQ(painting.format(), c.format);
  QImage expected(data(c.photo));
  if (c.amount == 100) expected.invertPixels();
  // The host's 16-bit range is 0..32768: two steps of 65535 at most.
  EXPECT_LE(worstDifference(painting, expected), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Depth,
    ::testing::Values(DepthCase{"deep.png", QImage::Format_RGBX64, 0, 2},
                      DepthCase{"deep.png", QImage::Format_RGBX64, 100, 2},
                      DepthCase{"grey.png", QImage::Format_Grayscale8, 0, 0},
                      DepthCase{"grey.png", QImage::Format_Grayscale8, 100, 0},
                      DepthCase{"grey16.png", QImage::Format_Grayscale16, 0, 2},
                      DepthCase{"grey16.png", QImage::Format_Grayscale16, 100, 2}));

// ------------------------------------------------------------ transparency

struct AlphaCase {
  const char* name;
  QStringList options;
  int amount;
};

void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

class Transparency : public HostFile, public ::testing::WithParamInterface<AlphaCase> {};

// The transparency plane goes to the filter and back like the colours
// (the test child inverts it too) and is written.
TEST_P(Transparency, TravelsThroughTheFilter) {
  const AlphaCase c = GetParam();
  const HostResult r = host(c.options, data("alpha.png"), path("out.png"), c.amount);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QImage painting = QImage(path("out.png"));
  EXPECT_TRUE(painting.hasAlphaChannel());
  QImage expected = QImage(data("alpha.png")).convertToFormat(QImage::Format_RGBA8888);
  if (c.amount == 100) expected.invertPixels(QImage::InvertRgba);
  EXPECT_EQ(worstDifference(painting.convertToFormat(QImage::Format_RGBA8888), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Transfers, Transparency,
                         ::testing::Values(AlphaCase{"advance state, identity", {}, 0},
                                           AlphaCase{"advance state, inverted", {}, 100},
                                           AlphaCase{"channel ports, inverted", {"--channel-ports"}, 100}));

// A format without transparency gets the painting flattened, and says so.
TEST_F(HostFile, TransparencyFlattenedIntoJpegIsAnnounced) {
  const HostResult r = host({}, data("alpha.png"), path("out.jpg"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("flattened")) << r.err.toStdString();
  const QImage painting(path("out.jpg"));
  ASSERT_EQ(painting.size(), QSize(48, 32));
  // The transparent left edge lies on white.
  EXPECT_GT(qGray(painting.pixel(0, 16)), 240);
}

// ------------------------------------------------------------ protected outputs

// What is at OUTPUT decides whether a painting may replace it: a symbolic
// link (also one to nowhere) or a read-only file only with --force, which
// then replaces the link itself, never what it points to. The same answer
// serves the window's question at Apply (outputProblem).
TEST_F(HostFile, LinksAndReadOnlyFilesAreReplacedOnlyWithForce) {
  auto write = [](const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  auto bytesOf = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QString target = path("target.png");
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
    const char* why;  // what outputProblem says without --force ("" nothing)
  };
  const Case cases[] = {
      {"new", [](const QString&) {}, ""},
      {"writable", [&](const QString& out) { write(out, "old"); }, ""},
      {"read-only",
       [&](const QString& out) {
         write(out, "old");
         ::chmod(QFile::encodeName(out).constData(), 0444);
       },
       " is read-only"},
      {"link", [&](const QString& out) { ASSERT_TRUE(QFile::link(target, out)); }, " is a symbolic link to "},
      {"dangling link", [&](const QString& out) { ASSERT_TRUE(QFile::link(path("nowhere.png"), out)); },
       " is a symbolic link to "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(target, "target");
    const QString out = path(QStringLiteral("out-%1.png").arg(QString::fromLatin1(c.name).replace(' ', '-')));
    c.make(out);
    const QString why = CorvantaHost::outputProblem(out, false);
    EXPECT_EQ(CorvantaHost::protectedOutput(out), why);
    if (*c.why)
      EXPECT_TRUE(why.startsWith(out + QLatin1String(c.why))) << why.toStdString();
    else
      EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(CorvantaHost::outputProblem(out, true).isEmpty());

    // Through the host: refused before anything is painted, the file and
    // the link's target left as they were; with --force replaced.
    const QByteArray before = bytesOf(out);
    const HostResult refused = host({}, data("tiny-photo.png"), out);
    if (*c.why) {
      EXPECT_EQ(refused.status, 7);
      EXPECT_TRUE(refused.err.contains(out + QLatin1String(c.why))) << refused.err.toStdString();
      EXPECT_TRUE(refused.err.contains("--force")) << refused.err.toStdString();
      EXPECT_EQ(bytesOf(out), before);
    } else {
      EXPECT_EQ(refused.status, 0) << refused.err.toStdString();
    }
    const HostResult forced = host({"--force"}, data("tiny-photo.png"), out);
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    EXPECT_FALSE(QFileInfo(out).isSymLink());
    EXPECT_FALSE(QImage(out).isNull());
    EXPECT_EQ(bytesOf(target), QByteArray("target"));
  }
}

// The window's question at Apply is answered by the same rule: OUTPUT that
// is the photo (by another name or a hard link) cannot be written without
// --force; another file, or the photo's name with no photo behind it, can.
TEST_F(HostFile, TheWindowIsToldThatOutputIsThePhoto) {
  const QString photo = path("window-photo.png");
  QFile::remove(photo);
  ASSERT_TRUE(QFile::copy(data("tiny-photo.png"), photo));
  const QString hard = path("window-hard.png");
  QFile::remove(hard);
  ASSERT_EQ(::link(QFile::encodeName(photo).constData(), QFile::encodeName(hard).constData()), 0);
  const QString dotted = QFileInfo(photo).absolutePath() + "/./window-photo.png";
  EXPECT_EQ(CorvantaHost::outputProblem(photo, false, photo), photo + " is the photo itself");
  EXPECT_EQ(CorvantaHost::outputProblem(dotted, false, photo), dotted + " is the photo " + photo + " itself");
  EXPECT_EQ(CorvantaHost::outputProblem(hard, false, photo), hard + " is the photo " + photo + " itself");
  EXPECT_TRUE(CorvantaHost::outputProblem(photo, true, photo).isEmpty());
  EXPECT_TRUE(CorvantaHost::outputProblem(photo, false).isEmpty());
  EXPECT_TRUE(CorvantaHost::outputProblem(path("window-other.png"), false, photo).isEmpty());
  EXPECT_TRUE(CorvantaHost::outputProblem(photo, false, path("window-missing.png")).isEmpty());
}

// ------------------------------------------------------------ what is read

// --help lists the photos the host reads, and each kind it lists paints:
// the identity filter gives back the photo as ImageMagick reads it (a CMYK
// or Lab photo, which the host converts to RGB through the default
// profiles and ImageMagick by its formulas, within a mean of ten levels),
// and a kind the library does not read is said to be so.
TEST_F(HostFile, HelpListsWhatItReadsAndEachPaints) {
  QProcess help;
  help.start(kFileBin + "/corvanta-host", {"--help"});
  ASSERT_TRUE(help.waitForFinished(30000));
  ASSERT_EQ(help.exitCode(), 0);
  const QString text = QString::fromLocal8Bit(help.readAllStandardOutput()).simplified();
  EXPECT_TRUE(text.contains("Photos read: PNG, JPEG, BMP and TIFF, 8 or 16 bits, RGB or grey, with transparency"))
      << text.toStdString();
  for (const char* named : {"DNG, Canon CR2 and CRW, Sony ARW, Olympus ORF, Pentax PEF, Fujifilm RAF, Panasonic RW2",
                            "GIF, ICO, PBM, PGM, PPM, XBM and XPM", "a CMYK TIFF is painted in CMYK",
                            "Kodak KDC, Mamiya MOS and Nikon NEF (and NRW) files are not read"})
    EXPECT_TRUE(text.contains(QLatin1String(named))) << named;
  struct Case {
    const char* file;
    QStringList convertArgs;  // after the upright photo
    bool exact;
  };
  const Case cases[] = {
      {"rgb.tif", {}, true},
      {"rgb16.tif", {"-depth", "16"}, true},
      {"grey.tif", {"-colorspace", "Gray"}, true},
      {"alpha.tif", {"-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel"}, true},
      {"lab.tif", {"-colorspace", "Lab"}, false},
      {"cmyk.jpg", {"-colorspace", "CMYK"}, false},
      {"photo.bmp", {}, true},
      {"photo.gif", {}, true},
      {"photo.ico", {}, true},
      {"photo.pbm", {}, true},
      {"photo.pgm", {}, true},
      {"photo.ppm", {}, true},
      {"photo.xbm", {}, true},
      {"photo.xpm", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    tool("/usr/bin/convert", QStringList{data("upright.png")} << c.convertArgs << path(c.file));
    tool("/usr/bin/convert", {path(c.file), "-colorspace", "sRGB", path("reference.png")});
    const HostResult r = host({}, path(c.file), path("painting.png"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage painting(path("painting.png")), reference(path("reference.png"));
    ASSERT_EQ(painting.size(), QSize(48, 32));
    if (c.exact) {
      EXPECT_LE(worstDifference(painting, reference), 257);
    } else {
      EXPECT_LT(meanDifference(painting, reference), 10.0);
    }
  }
}

// ------------------------------------------------------------ damaged files

// A damaged photo is refused with one clear line and nothing written.
TEST_F(HostFile, DamagedPhotoIsRefusedInOneLine) {
  for (const char* photo : {"truncated.jpg", "truncated.png"}) {
    SCOPED_TRACE(photo);
    const HostResult r = host({}, data(photo), path("out.png"));
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.startsWith("corvanta-host: ") && r.err.contains(photo)) << r.err.toStdString();
    EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
  }
}

// Photos of the formats only Qt's readers take here (GIF and XBM: their
// readers hand back what a damaged file holds without a word) are taken as
// the project's readers take theirs: one cut short is refused unless
// --accept-partial, one whose data end early inside a whole file is painted
// as read, and either is said; a sound one says nothing. ImageMagick
// refuses exactly the damaged ones.
TEST_F(HostFile, PhotosThroughQtsReadersSayTheirDamage) {
  const QString cut = QStringLiteral(
      "corvanta-host: %1 is damaged: the file ends before the image is complete (--accept-partial paints what it "
      "holds)\n");
  const QString corrupt =
      QStringLiteral("corvanta-host: the image %1 is damaged: The image data is corrupt (%2); painting it as read\n");
  const struct {
    const char* file;
    int status;
    QString said;  // with the file's path for %1
  } cases[] = {
      {"photo.gif", 0, QString()},
      {"two-frames.gif", 0, QString()},
      {"photo.xbm", 0, QString()},
      {"gif-cut.gif", 3, cut},
      {"gif-interlaced-cut.gif", 3, cut},
      {"xbm-cut.xbm", 3, cut},
      {"gif-data-ends-early.gif", 0, corrupt.arg("%1", "GIF: its compressed data end after 811 of its 9500 pixels")},
      {"gif-second-frame-cut.gif", 0,
       corrupt.arg("%1", "GIF: the file ends inside a later image (the first, which is painted, is whole)")},
      {"xbm-bits-short.xbm", 0, corrupt.arg("%1", "XBM: its bits end after 564 of their 1235 bytes")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const HostResult r = host({}, data(c.file), path("out.png"));
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(r.err, c.said.isEmpty() ? QString() : c.said.arg(data(c.file)));
    EXPECT_EQ(QFile::exists(path("out.png")), c.status == 0);
    QFile::remove(path("out.png"));
    // The outside reader's verdict: a refusal or a warning for each damaged one.
    QProcess magick;
    magick.start("/usr/bin/convert", {data(c.file), "null:"});  // ImageMagick
    ASSERT_TRUE(magick.waitForFinished(30000));
    const bool warned = magick.exitCode() != 0 || !magick.readAllStandardError().isEmpty();
    EXPECT_EQ(warned, !c.said.isEmpty());
  }
  // --accept-partial paints what a cut one holds, and says so.
  const HostResult accepted = host({"--accept-partial"}, data("gif-cut.gif"), path("out.png"));
  ASSERT_EQ(accepted.status, 0) << accepted.err.toStdString();
  EXPECT_EQ(accepted.err, QStringLiteral("corvanta-host: the image %1 is damaged: the file ends before the image is "
                                         "complete; painting what it holds (--accept-partial)\n")
                              .arg(data("gif-cut.gif")));
  EXPECT_EQ(QImage(path("out.png")).size(), QSize(100, 95));
}

// --accept-partial paints what a truncated JPEG holds and says so.
TEST_F(HostFile, TruncatedJpegIsPaintedWhenAccepted) {
  const HostResult refused = host({}, data("truncated.jpg"), path("out.png"));
  EXPECT_TRUE(refused.err.contains("damaged")) << refused.err.toStdString();
  const HostResult accepted = host({"--accept-partial"}, data("truncated.jpg"), path("out.png"));
  ASSERT_EQ(accepted.status, 0) << accepted.err.toStdString();
  EXPECT_TRUE(accepted.err.contains("damaged")) << accepted.err.toStdString();
  EXPECT_EQ(QImage(path("out.png")).size(), QSize(96, 64));
}

// djpeg's verdict on a photo: its exit status (2 after a warning), the
// first line it prints and its decoding, as a PNG in `decoded`.
struct DjpegVerdict {
  int status = -1;
  QString said;
};
DjpegVerdict djpegVerdict(const QString& photo, const QString& decoded) {
  DjpegVerdict v;
  QProcess p;
  p.setStandardOutputFile(decoded + ".ppm");
  p.start("/usr/bin/djpeg", {"-pnm", photo});  // libjpeg-turbo-progs
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "cannot run djpeg";
    return v;
  }
  v.status = p.exitCode();
  v.said = QString::fromLocal8Bit(p.readAllStandardError()).section('\n', 0, 0);
  EXPECT_TRUE(QImage(decoded + ".ppm").save(decoded));
  return v;
}

// A JPEG whose entropy-coded data libjpeg finds corrupt and reads on past
// (most pixels wrong, or a stray byte before the end: the reader cannot
// tell) is painted and converted as libjpeg reads it, never in silence: one
// line with libjpeg's words and count, those djpeg prints. A sound photo
// says nothing.
TEST_F(HostFile, CorruptJpegDataIsPaintedAndConvertedAsReadAndSaid) {
  QFile stray(data("stray-byte.jpg"));
  ASSERT_TRUE(stray.open(QIODevice::ReadOnly));
  const QByteArray strayBytes = stray.readAll();
  QFile sound(path("sound.jpg"));
  ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
  sound.write(strayBytes.left(strayBytes.size() - 7) + QByteArray("\xFF\xD9", 2));
  sound.close();
  for (const QString& photo : {data("corrupt-data.jpg"), data("stray-byte.jpg"), path("sound.jpg")}) {
    SCOPED_TRACE(photo.toStdString());
    const DjpegVerdict djpeg = djpegVerdict(photo, path("djpeg.png"));
    const bool corrupt = photo != path("sound.jpg");
    EXPECT_EQ(djpeg.status, corrupt ? 2 : 0) << djpeg.said.toStdString();
    const QString said = QStringLiteral("corvanta-host: the image %1 is damaged: The image data is corrupt (libjpeg: "
                                        "\"%2\"; warnings: 1); ")
                             .arg(photo, djpeg.said);
    struct Way {
      QStringList options;
      const char* output;
      const char* how;
    };
    for (const Way& way : {Way{{}, "painting.png", "painting it as read"},
                           Way{{"--convert"}, "converted.png", "converting it as read"}}) {
      SCOPED_TRACE(way.how);
      const HostResult r = host(way.options, photo, path(way.output));
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
      EXPECT_EQ(r.err, corrupt ? said + way.how + "\n" : QString());
      // painted (by the identity filter) and converted as libjpeg decodes it
      EXPECT_EQ(worstDifference(QImage(path(way.output)), QImage(path("djpeg.png"))), 0);
    }
  }
}

// TIFF and PNG pixel data that the decoders read on past (corrupt JPEG data
// in a TIFF strip, a PackBits run beyond its strip, palette indices beyond
// a PNG's palette) is painted and converted as libtiff and ImageMagick read
// it, with one line naming the damage, as corrupt JPEG data is; the sound
// twins say nothing.
TEST_F(HostFile, CorruptTiffAndPngDataIsPaintedAndConvertedAsReadAndSaid) {
  const QString formats = QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/tests/data/");
  const struct {
    QString photo;
    const char* damage;  // empty: sound
  } cases[] = {
      {data("tiff-jpeg-corrupt.tif"),
       "The image data is corrupt (libjpeg: \"Corrupt JPEG data: 183 extraneous bytes before marker 0xd9\"; "
       "warnings: 1)"},
      {formats + "tiff-jpeg-sound.tif", ""},
      {data("tiff-packbits-overrun.tif"),
       "The image data is corrupt (libtiff: \"Discarding 38 bytes to avoid buffer overrun\"; warnings: 1)"},
      {formats + "tiff-packbits-sound.tif", ""},
      {data("png-palette-beyond.png"),
       "The image data is corrupt (colour indices beyond the 4 entries of the palette, up to 200; pixels: 5)"},
      {formats + "png-palette-sound.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photo.toStdString());
    // the reference: libtiff's decoding (tiffcp's uncompressed copy), or
    // ImageMagick's, as a PNG
    QString decoded = c.photo;
    if (c.photo.endsWith(".tif")) {
      decoded = path("decoded.tif");
      QFile::remove(decoded);
      QProcess tiffcp;
      tiffcp.start("/usr/bin/tiffcp", {"-c", "none", c.photo, decoded});  // libtiff-tools
      ASSERT_TRUE(tiffcp.waitForFinished(60000));
      ASSERT_EQ(tiffcp.exitCode(), 0);
    }
    QFile::remove(path("reference.png"));
    QProcess magick;
    magick.start("/usr/bin/convert", {decoded, path("reference.png")});  // imagemagick
    ASSERT_TRUE(magick.waitForFinished(60000));
    // (it exits with 1 after "invalid colormap index", having written the
    // picture as it reads it)
    ASSERT_TRUE(QFile::exists(path("reference.png")));
    struct Way {
      QStringList options;
      const char* output;
      const char* how;
    };
    for (const Way& way : {Way{{}, "painting.png", "painting it as read"},
                           Way{{"--convert"}, "converted.png", "converting it as read"}}) {
      SCOPED_TRACE(way.how);
      const HostResult r = host(way.options, c.photo, path(way.output));
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
      const QString said = QStringLiteral("corvanta-host: the image %1 is damaged: %2; %3\n")
                               .arg(c.photo, QLatin1String(c.damage), QLatin1String(way.how));
      EXPECT_EQ(r.err, *c.damage ? said : QString());
      EXPECT_EQ(worstDifference(QImage(path(way.output)).convertToFormat(QImage::Format_RGB32),
                                QImage(path("reference.png")).convertToFormat(QImage::Format_RGB32)),
                0);
    }
  }
}

// What the reader says of a photo it read in full reaches the user as a
// damaged photo's notes do: a DNG whose BaselineExposure of 6 EV is legal
// but extreme is developed, painted and converted (status 0), with the
// reader's warning on stderr; the same photo at 0 EV says nothing.
TEST_F(HostFile, LoadWarningsOfAPhotoAreSaidWhenPaintedAndConverted) {
  const QString photo = data("extreme-exposure.dng");
  const QString said = QStringLiteral("corvanta-host: warning for the image %1: The baseline exposure of 6 EV is "
                                      "extreme: the picture may come out nearly white or black.\n")
                           .arg(photo);
  for (const QStringList& options : {QStringList(), QStringList{"--convert"}}) {
    SCOPED_TRACE(options.join(' ').toStdString());
    const HostResult r = host(options, photo, path("extreme.png"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, said);
    EXPECT_EQ(QImage(path("extreme.png")).size(), QSize(64, 48));
  }
}

// A camera file whose levels are legal but extreme (13 levels between its
// black and white level) is painted and converted, and the reader's
// warning is said in one line both ways; the sound file it was made from
// says nothing.
TEST_F(HostFile, ExtremeRawLevelsArePaintedAndConvertedAndSaid) {
  const QString sound = QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/dng/fuzz/corpus/seed-uncompressed.dng");
  for (const QString& photo : {data("sliver-levels.dng"), sound}) {
    SCOPED_TRACE(photo.toStdString());
    const bool extreme = photo != sound;
    for (const QStringList& options : {QStringList(), QStringList{"--convert"}}) {
      SCOPED_TRACE(options.join(' ').toStdString());
      const HostResult r = host(options, photo, path("out.png"));
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
      EXPECT_EQ(r.err, extreme ? QStringLiteral("corvanta-host: warning for the image %1: Only 13 of the 65535 sample levels lie "
                                                "between the black and the white level: the picture may come out "
                                                "nearly white or black.\n")
                                     .arg(photo)
                               : QString());
      EXPECT_FALSE(QImage(path("out.png")).isNull());
    }
  }
}

// A photo the reader refuses for a value its format rules out is refused
// with that reason, painted or converted; only a file whose data ended is
// said to be cut short (a half PNG, in libpng's words "Missing 'IEND'
// chunk!" underneath).
TEST_F(HostFile, ARefusedPhotoSaysTheReadersReason) {
  const struct {
    const char* file;
    const char* said;
  } cases[] = {
      {"white-beyond-samples.dng", " is damaged: The white level 910180 (tag WhiteLevel) lies above the largest sample of 16 bits.\n"},
      {"truncated.png", " is damaged: the file ends before the image is complete\n"},
      // a structure the format rules out, whole to its last byte: the
      // reader's refusal names the tag it lacks, never a file cut short
      {"no-subfile-type.dng", " is damaged: The tag NewSubfileType is missing.\n"},
  };
  // The DNG above with its first entry, NewSubfileType (254), renumbered
  // SubfileType (255): the file then names no full-size raw image.
  QFile sound(data("white-beyond-samples.dng"));
  ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
  QByteArray bytes = sound.readAll();
  ASSERT_EQ(bytes.mid(8, 4), QByteArray("\x18\x00\xfe\x00", 4)); // 24 entries, the first 254
  bytes[10] = '\xff';
  QFile patched(path("no-subfile-type.dng"));
  ASSERT_TRUE(patched.open(QIODevice::WriteOnly));
  ASSERT_EQ(patched.write(bytes), bytes.size());
  patched.close();
  for (const auto& c : cases) {
    for (const QStringList& options : {QStringList(), QStringList{"--convert"}}) {
      SCOPED_TRACE(std::string(c.file) + " " + options.join(' ').toStdString());
      const QString photo = QFile::exists(data(c.file)) ? data(c.file) : path(c.file);
      const HostResult r = host(options, photo, path("refused.png"));
      EXPECT_EQ(r.status, 3) << r.err.toStdString();
      EXPECT_EQ(r.err.toStdString(), ("corvanta-host: " + photo + c.said).toStdString());
      EXPECT_FALSE(QFile::exists(path("refused.png")));
    }
  }
}

// --convert looks at the reader's mark of a photo cut short as the painting
// does: refused (status 3) in one line, nothing written, unless
// --accept-partial, which converts what it holds and says so; also when
// the cut file ends with an end-of-image marker all the same.
TEST_F(HostFile, ConvertRefusesACutJpegUnlessAccepted) {
  QTemporaryDir dir;
  for (const QString& photo : {data("truncated.jpg"), damagedInside(dir)}) {
    SCOPED_TRACE(photo.toStdString());
    const HostResult painted = host({}, photo, path("painting.png"));
    EXPECT_EQ(painted.status, 3) << painted.err.toStdString();
    const HostResult refused = host({"--convert"}, photo, path("converted.png"));
    EXPECT_EQ(refused.status, 3) << refused.err.toStdString();
    EXPECT_EQ(refused.err, "corvanta-host: " + photo +
                               " is damaged: the file ends before the image is complete (--accept-partial converts "
                               "what it holds)\n")
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.endsWith(" (--accept-partial converts what it holds)\n")) << refused.err.toStdString();
    EXPECT_EQ(refused.err.count('\n'), 1) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("converted.png")));
    const HostResult accepted = host({"--accept-partial", "--convert"}, photo, path("converted.png"));
    ASSERT_EQ(accepted.status, 0) << accepted.err.toStdString();
    EXPECT_TRUE(accepted.err.contains("is damaged: The file ends before the image is complete") &&
                accepted.err.endsWith("; converting what it holds (--accept-partial)\n"))
        << accepted.err.toStdString();
    EXPECT_EQ(QImage(path("converted.png")).size(), QSize(96, 64));
    QFile::remove(path("converted.png"));
  }
}

TEST_F(HostFile, FileThatIsNoImageIsRefused) {
  const HostResult r = host({}, data("not-an-image.png"), path("out.png"));
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(r.err.contains("not-an-image.png")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("out.png")));
}

// A camera RAW file of a format the library names but does not read (a
// real Kodak KDC) is refused in one line that says so, by --convert and by
// painting, and nothing is written; the same bytes named .nef are refused
// alike, as Nikon's.
TEST_F(HostFile, KodakRawFileIsRefusedCleanly) {
  const QString kdc = data("Kodak_DC120_DC120IMG_P003914.KDC");
  ASSERT_TRUE(QFile::copy(kdc, path("photo.nef")));
  for (const QString& photo : {kdc, path("photo.nef")}) {
    const QString why = photo == kdc ? "Kodak KDC camera RAW files are not supported"
                                     : "Nikon NEF camera RAW files are not supported";
    SCOPED_TRACE(photo.toStdString());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", path("run"));
    p.setProcessEnvironment(env);
    p.start(kFileBin + "/corvanta-host", {"--convert", photo, path("out.png")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    EXPECT_EQ(p.exitCode(), 3) << err.toStdString();
    EXPECT_EQ(err, "corvanta-host: " + photo + " cannot be read: " + why);
    EXPECT_FALSE(QFile::exists(path("out.png")));

    const HostResult r = host({}, photo, path("painted.png"));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err.trimmed(), "corvanta-host: " + photo + " cannot be read: " + why);
    EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("painted.png")));
  }
  // A PNG named .nef: the NEF format refuses it and the PNG format reads it.
  ASSERT_TRUE(QFile::copy(data("tiny-photo.png"), path("png.nef")));
  QProcess p;
  p.start(kFileBin + "/corvanta-host", {"--convert", path("png.nef"), path("out.png")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(QImage(path("out.png")).size(), QSize(64, 48));
}

// --help names every camera RAW format the program's registry holds: those
// it reads among the files it opens, the ones known by name only among
// those it does not read; each by every extension of its filter.
TEST(HostHelp, NamesEveryCameraRawFormat) {
  QProcess p;
  p.start(kFileBin + "/corvanta-host", {"--help"});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0);
  const QString help = QString::fromLocal8Bit(p.readAllStandardOutput()).simplified();
  const int opened = help.indexOf("camera RAW files, developed to 16-bit RGB:");
  ASSERT_GE(opened, 0) << help.toStdString();
  const int end = help.indexOf(';', opened);
  const int notRead = help.indexOf("files are not read", end);
  ASSERT_GT(notRead, end) << help.toStdString();
  const QString reads = help.mid(opened, end - opened), refuses = help.mid(end, notRead - end);
  namespace FF = Nuvel::Document::FileFormat;
  FF::FileFormatManager withRaw(false, false, true, true, false), withoutRaw(false, false, false, true, false);
  int named = 0;
  for (FF::FileFormatBase* format : withRaw.Formats()) {
    bool plain = false;
    for (FF::FileFormatBase* other : withoutRaw.Formats()) plain = plain || other->FileFormatType() == format->FileFormatType();
    if (plain) continue;
    const bool unread = dynamic_cast<FF::UnreadRawFormat*>(format) != nullptr;
    const QString filter = QString::fromLatin1(format->SupportedExtensions());
    for (int at = filter.indexOf("*."); at >= 0; at = filter.indexOf("*.", at + 2)) {
      QString extension = filter.mid(at + 2);
      extension.truncate(extension.indexOf(QRegularExpression("[ )]")));
      const QRegularExpression word("\\b" + extension.toUpper() + "\\b");
      EXPECT_TRUE((unread ? refuses : reads).contains(word)) << extension.toStdString() << ": " << help.toStdString();
      ++named;
    }
  }
  EXPECT_GE(named, 12);
}

// ------------------------------------------------------------ the real child

// Through the real Corvanta: the child works in its own RGB space and gives
// the painting back in the photo's profile, so the ProPhoto painting shows
// what the painting of the same photo in sRGB shows (the strokes differ a
// little); its values read as sRGB, untagged, would look dull and differ
// several times more.
TEST_F(HostFile, RealChildPaintsInThePhotosProfile) {
  tool("convert", {data("prophoto.png"), "-profile", "/usr/share/color/icc/colord/sRGB.icc", path("srgb.png")});
  const QStringList preset{"--preset", "Intense Oil+Canvas"};
  HostResult r = host(preset, data("prophoto.png"), path("wide.png"), -1);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(exif(path("wide.png"), "ProfileDescription"), "ProPhoto RGB");
  r = host(preset, path("srgb.png"), path("narrow.png"), -1);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  tool("convert", {path("wide.png"), "-profile", "/usr/share/color/icc/colord/sRGB.icc", path("wide-srgb.png")});
  const QImage wide(path("wide-srgb.png")), narrow(path("narrow.png")), untagged(path("wide.png"));
  EXPECT_LT(meanDifference(wide, narrow), 10.0);
  EXPECT_GT(meanDifference(untagged, narrow), 20.0);
}

// The terminal is the user's: through the real chain a painting prints
// nothing on the standard error (no log paths, no log notes, no records of
// the child's log), and a refused run prints what the user is told and no
// log record. A recorded action's value outside its option's range is
// refused with the range, as the headline options are, whatever its form;
// the ends of a range are taken.
// A text signature too large for the photo is drawn reduced to fit, and the
// user is told so: the painting is the one of the reduced size, which fits
// and is drawn without a word.
TEST_F(HostFile, RealChainReducesASignatureThatCannotFitAndSaysSo) {
  QFile action(path("sign.txt"));
  ASSERT_TRUE(action.open(QIODevice::WriteOnly));
  action.write("kSap bool 1\nkSUI bool 0\nkSTB TEXT Ann\n");
  action.close();
  const HostResult asked = host({"--descriptor", path("sign.txt"), "--signature-size", "32"}, data("tiny-photo.png"),
                                path("asked.png"), -1);
  ASSERT_EQ(asked.status, 0) << asked.err.toStdString();
  const QRegularExpression note(
      "^Corvanta: The signature at size 32 does not fit on the picture: it is drawn at size (\\d+)\n$");
  const QRegularExpressionMatch told = note.match(asked.err);
  ASSERT_TRUE(told.hasMatch()) << asked.err.toStdString();
  const int drawn = told.captured(1).toInt();
  EXPECT_GE(drawn, 4);
  EXPECT_LT(drawn, 32);
  const HostResult fitting = host({"--descriptor", path("sign.txt"), "--signature-size", QString::number(drawn)},
                                  data("tiny-photo.png"), path("fitting.png"), -1);
  ASSERT_EQ(fitting.status, 0) << fitting.err.toStdString();
  EXPECT_EQ(fitting.err, QString());
  EXPECT_EQ(QImage(path("asked.png")), QImage(path("fitting.png")));
}

// A text signature that does not lie whole on the photo even at the
// smallest size is drawn at that size, and the note says that it is cut
// at the edge, with the size left to the picture, a size asked for and the
// smallest size asked for; the same text on a photo wide enough fits and is
// drawn without a word.
TEST_F(HostFile, RealChainSaysASignatureCutAtTheEdge) {
  QFile action(path("long-sign.txt"));
  ASSERT_TRUE(action.open(QIODevice::WriteOnly));
  action.write("kSap bool 1\nkSUI bool 0\nkSTB TEXT Anna Smith, Berlin Studio 2026\n");
  action.close();
  const QImage photo = QImage(data("tiny-photo.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(photo.scaled(120, 81, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path("small.png")));
  ASSERT_TRUE(photo.scaled(900, 81, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path("wide.png")));
  const QString cut =
      "Corvanta: The signature at size 7 does not fit on the picture, not even at size 4: it is drawn at size 4, "
      "cut at the picture's edge\n";
  struct Case {
    const char* what;
    QStringList options;
    const char* photo;
    bool cut;
  };
  const Case cases[] = {
      {"size from the picture", {"--descriptor", path("long-sign.txt")}, "small.png", true},
      {"size 30 asked", {"--descriptor", path("long-sign.txt"), "--signature-size", "30"}, "small.png", true},
      {"the smallest size asked", {"--descriptor", path("long-sign.txt"), "--signature-size", "4"}, "small.png", true},
      {"wide photo", {"--descriptor", path("long-sign.txt")}, "wide.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HostResult r = host(c.options, path(c.photo), path("signed.png"), -1);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QString const told = QString(c.what) == QLatin1String("size 30 asked") ? QString(cut).replace("size 7", "size 30")
                         : QString(c.what) == QLatin1String("the smallest size asked")
                             ? QStringLiteral("Corvanta: The signature at size 4 does not fit on the picture: it is drawn "
                                              "cut at the picture's edge\n")
                             : cut;
    EXPECT_EQ(r.err, c.cut ? told : QString()) << r.err.toStdString();
  }
}

TEST_F(HostFile, RealChainTellsTheUserAndKeepsItsLogsInTheLogs) {
  HostResult r = host({"--preset", "Classic"}, data("tiny-photo.png"), path("out.png"), -1);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, QString());

  struct Case {
    const char* action;
    int status;
    const char* told;
  };
  const Case cases[] = {
      {"kOLn long 500\n", 5, "The recorded action's Max Stroke Length (kOLn) is 500: it must be within 1..100"},
      {"kOLn long 0\n", 5, "Max Stroke Length (kOLn) is 0: it must be within 1..100"},
      {"kVIh long -181\n", 5, "(kVIh) is -181: it must be within -180..180"},
      {"kFap bool 1\nkFsc long 401\n", 5, "Canvas Texture scale (kFsc) is 401: it must be within 10..400"},
      {"kSap bool 1\nkSOp long 101\n", 5, "Text Opacity (kSOp) is 101: it must be within 1..100"},
      {"kSap bool 1\nkSIs long 9\n", 5, "Sign Image Scale (kSIs) is 9: it must be within 10..200"},
      {"kOLn long 100\nkOTh long 1\nkVIh long -180\n", 0, ""},
      {"kSap bool 1\nkSTB TEXT A\nkSpS long 0\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    QFile action(path("action.txt"));
    ASSERT_TRUE(action.open(QIODevice::WriteOnly | QIODevice::Truncate));
    action.write(c.action);
    action.close();
    QFile::remove(path("ranged.png"));
    r = host({"--descriptor", path("action.txt")}, data("tiny-photo.png"), path("ranged.png"), -1);
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(QFile::exists(path("ranged.png")), c.status == 0);
    if (c.status != 0) {
      EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << r.err.toStdString();
      // one line: the filter's message, not the call's result code first
      EXPECT_TRUE(r.err.startsWith("corvanta-host: The filter failed: ")) << r.err.toStdString();
      EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    } else {
      EXPECT_EQ(r.err, QString());
    }
    for (const char* noise : {"Log file for thunk", "Thunk log", "AppLog", "APPLICATION:", "PUI:", " C: ", "returned"}) {
      EXPECT_FALSE(r.err.contains(QLatin1String(noise))) << noise << ": " << r.err.toStdString();
    }
  }
}

// What the host prints for a refused run follows the terminal's locale, not
// the language chosen in the window (stored as Japanese here), and with no
// language chosen the same. The plug-in's child reads the locale from the
// environment the host hands it.
TEST_F(HostFile, RealChainTellsTheTerminalInItsOwnLanguage) {
  QFile action(path("action.txt"));
  ASSERT_TRUE(action.open(QIODevice::WriteOnly | QIODevice::Truncate));
  action.write("kOLn long 500\n");
  action.close();
  struct Case {
    const char* chosen;  // "LangNo", null: none
    const char* language;
    const char* told;
  };
  const Case cases[] = {
      {"jp", nullptr, "The recorded action's Max Stroke Length (kOLn) is 500: it must be within 1..100"},
      {"jp", "de", "Der Wert Max Stroke Length (kOLn) der aufgezeichneten Aktion ist 500: er muss im Bereich 1..100"},
      {nullptr, "fr", "La valeur Max Stroke Length (kOLn) de l'action enregistrée vaut 500"},
      {nullptr, nullptr, "The recorded action's Max Stroke Length (kOLn) is 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chosen ? c.chosen : "-") + " " + (c.language ? c.language : "-"));
    {
      QSettings s(path("config/NUVEL/Corvanta.conf"), QSettings::IniFormat);
      if (c.chosen)
        s.setValue("LangNo", QLatin1String(c.chosen));
      else
        s.remove("LangNo");
    }
    QMap<QString, QString> locale;
    if (c.language) locale.insert("LANGUAGE", QLatin1String(c.language));
    const HostResult r = host({"--descriptor", path("action.txt")}, data("tiny-photo.png"), path("told.png"), -1, locale);
    EXPECT_EQ(r.status, 5) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << r.err.toStdString();
    for (const char* japanese : {"記録", "範囲"}) EXPECT_FALSE(r.err.contains(QString::fromUtf8(japanese)));
    // The window's choice stays as it was.
    QSettings s(path("config/NUVEL/Corvanta.conf"), QSettings::IniFormat);
    EXPECT_EQ(s.value("LangNo").toString(), QLatin1String(c.chosen ? c.chosen : ""));
  }
}

// Through the real Corvanta the transparency of the photo is kept.
TEST_F(HostFile, RealChildKeepsTransparency) {
  const HostResult r = host({"--preset", "Intense Oil+Canvas"}, data("alpha.png"), path("out.png"), -1);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QImage painting(path("out.png"));
  ASSERT_TRUE(painting.hasAlphaChannel());
  EXPECT_LT(qAlpha(painting.pixel(0, 16)), 16);
  EXPECT_GT(qAlpha(painting.pixel(47, 16)), 239);
}

// ------------------------------------------------------------ signature picture

struct PictureCase {
  const char* file;
  int status;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

class SignaturePicture : public ::testing::TestWithParam<PictureCase> {};

// The check the scripts run before painting: only a picture the signature
// stage can read passes.
TEST_P(SignaturePicture, IsCheckedBeforePainting) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(kFileBin + "/Corvanta", {"--check-signature-image", data(GetParam().file)});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), GetParam().status);
  if (GetParam().status != 0) {
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // in the window's plain form, naming the file
    EXPECT_TRUE(err.contains("Corvanta: " + QFileInfo(data(GetParam().file)).fileName() + " ")) << err.toStdString();
    // a damaged file is named as such, with its reason
    if (QString(GetParam().file).contains(QRegularExpression("truncated|corrupt|stray|overrun|beyond"))) {
      EXPECT_TRUE(err.contains(QRegularExpression("is damaged: (the file ends|The image data is corrupt)")))
          << err.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SignaturePicture,
                         ::testing::Values(PictureCase{"alpha.png", 0}, PictureCase{"orient-6.jpg", 0},
                                           PictureCase{"not-an-image.png", 3}, PictureCase{"missing.png", 3},
                                           PictureCase{"truncated.jpg", 3}, PictureCase{"corrupt-data.jpg", 3},
                                           PictureCase{"stray-byte.jpg", 3}, PictureCase{"tiff-jpeg-corrupt.tif", 3},
                                           PictureCase{"tiff-packbits-overrun.tif", 3},
                                           PictureCase{"png-palette-beyond.png", 3},
                                           // the program's own readers only: no Qt reader takes a damaged GIF
                                           PictureCase{"gif-cut.gif", 3}, PictureCase{"photo.gif", 3}));

// The same for a canvas texture from a file: the check the run makes
// before painting. A picture whose data libjpeg found corrupt is refused
// with libjpeg's words, as a cut one is with its missing rows.
TEST(CanvasTexture, DamagedPicturesAreRefusedWithTheirReason) {
  struct Case {
    const char* file;
    int status;
    const char* reason;
  };
  const Case cases[] = {
      {"orient-6.jpg", 0, ""},
      {"truncated.jpg", 3, "is damaged: the file ends before the image is complete\n"},
      {"corrupt-data.jpg", 3,
       "is damaged: The image data is corrupt (libjpeg: \"Corrupt JPEG data: 47 extraneous bytes before marker "
       "0xd9\"; warnings: 1)\n"},
      {"stray-byte.jpg", 3,
       "is damaged: The image data is corrupt (libjpeg: \"Corrupt JPEG data: 1 extraneous bytes before marker "
       "0xd9\"; warnings: 1)\n"},
      {"tiff-jpeg-corrupt.tif", 3,
       "is damaged: The image data is corrupt (libjpeg: \"Corrupt JPEG data: 183 extraneous bytes before marker "
       "0xd9\"; warnings: 1)\n"},
      {"tiff-packbits-overrun.tif", 3,
       "is damaged: The image data is corrupt (libtiff: \"Discarding 38 bytes to avoid buffer overrun\"; "
       "warnings: 1)\n"},
      {"png-palette-beyond.png", 3,
       "is damaged: The image data is corrupt (colour indices beyond the 4 entries of the palette, up to 200; "
       "pixels: 5)\n"},
      // the program's own readers only: no Qt reader takes a damaged GIF
      {"gif-cut.gif", 3, "is not a picture this program reads\n"},
      {"photo.xbm", 3, "is not a picture this program reads\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(kFileBin + "/Corvanta", {"--check-texture", "0", data(c.file)});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), c.status);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    if (c.status != 0) {
      // in the window's plain form, naming the file
      EXPECT_TRUE(err.contains("Corvanta: " + QString(c.file) + " " + c.reason)) << err.toStdString();
    }
  }
}

}  // namespace

// The filter reads the document's title as an image editor gives it: the
// photo's absolute path (the window's dialogs start in the photo's folder).
TEST(HostRecord, TheTitleIsThePhotosPath) {
  CorvantaHost::HostDocument document;
  QString error;
  const QString photo = data("alpha.png");
  ASSERT_TRUE(document.load(photo, &error)) << error.toStdString();
  document.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  const FilterRecord* r = document.record();
  ASSERT_NE(r->propertyProcs, nullptr);
  auto key = [](const char* c) {
    return PIType((std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
                  (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3])));
  };
  Handle title = nullptr;
  std::intptr_t simple = 0;
  ASSERT_EQ(r->propertyProcs->getPropertyProc(key("8BIM"), key("titl"), 0, &simple, &title), 0);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(QString::fromStdString(document.handleBytes(title)), QFileInfo(photo).absoluteFilePath());
}

// ------------------------------------------------------------ failed writes

// A write the system refuses is said in its words, in one form for every
// format, by --convert and by the painting alike, and leaves nothing in the
// folder: a file size limit ("File too large") stands for a full disk, which
// is said the same way ("No space left on device").
TEST_F(HostFile, AFailedWriteSaysTheSystemsReasonInEveryFormat) {
  const QString small = noisePhoto("small.png", 200);
  // Above the channel's file (4 MiB), below the painting of 1800 x 1800
  // samples of noise in each format.
  const QString big = noisePhoto("big.png", 1800);
  const QString out = path("out");
  ASSERT_TRUE(QDir().mkpath(out));
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  // Every format the host writes: through the image library (which
  // --convert writes too), and through Qt's writers (PPM).
  struct Case {
    const char* ext;
    bool converts;
  };
  for (const Case& c : {Case{"png", true}, Case{"jpg", true}, Case{"tif", true}, Case{"bmp", true},
                        Case{"ppm", false}}) {
    const char* ext = c.ext;
    SCOPED_TRACE(ext);
    const QString target = out + "/painting." + ext;
    fileSizeLimit = 4096;
    if (c.converts) {
      const HostResult converted = convert(small, target);
      EXPECT_EQ(converted.status, 7) << converted.err.toStdString();
      EXPECT_EQ(converted.err, "corvanta-host: Cannot write the image " + target + ": " + tooLarge + "\n");
      EXPECT_TRUE(entries(out).isEmpty()) << entries(out).join(' ').toStdString();
    }
    fileSizeLimit = 5000000;
    // (--jpeg-quality applies to a JPEG painting alone, and is refused for another)
    QStringList options{"--quiet", "--stroke-length", "10"};
    if (QByteArray(ext) == "jpg") options << "--jpeg-quality" << "100";
    const HostResult painted = host(options, big, target);
    EXPECT_EQ(painted.status, 7) << painted.err.toStdString();
    EXPECT_TRUE(painted.err.endsWith("corvanta-host: Cannot write the image " + target + ": " + tooLarge + "\n"))
        << painted.err.toStdString();
    EXPECT_TRUE(entries(out).isEmpty()) << entries(out).join(' ').toStdString();
    // Without the limit it is written.
    fileSizeLimit = 0;
    const HostResult free = c.converts ? convert(small, target) : host({"--quiet"}, small, target);
    EXPECT_EQ(free.status, 0) << free.err.toStdString();
    EXPECT_EQ(entries(out), QStringList{QString("painting.") + ext});
    QFile::remove(target);
  }
}

// Every name the output's file system takes is written (the temporary file
// beside it has a short name of its own); one byte more is refused, before
// anything is painted, saying why.
TEST_F(HostFile, EveryNameTheFileSystemTakesIsWritten) {
  const QString out = path("names");
  ASSERT_TRUE(QDir().mkpath(out));
  const long most = ::pathconf(QFile::encodeName(out).constData(), _PC_NAME_MAX);
  ASSERT_EQ(most, 255) << "the usual longest name";
  const QString photo = noisePhoto("photo.png", 16);
  for (const long length : {most - 1, most, most + 1}) {
    SCOPED_TRACE(length);
    const QString name = QString(int(length) - 4, QLatin1Char('n')) + ".png";
    const QString target = out + "/" + name;
    const HostResult painted = host({"--stroke-length", "10"}, photo, target);
    const HostResult converted = convert(photo, target + "-converted.png");
    if (length <= most) {
      EXPECT_EQ(painted.status, 0) << painted.err.toStdString();
      EXPECT_EQ(entries(out), QStringList{name});
      QFile::remove(target);
    } else {
      EXPECT_EQ(painted.status, 7);
      EXPECT_EQ(painted.err, "corvanta-host: Cannot write the image " + target + ": its name is 256 bytes long, and "
                             "the file system of the folder " + out + " takes names of at most 255 (" +
                             QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)) + ")\n");
      EXPECT_TRUE(entries(out).isEmpty()) << entries(out).join(' ').toStdString();
    }
    EXPECT_EQ(converted.status, 7) << "a name of " << length + 14 << " is always too long";
  }
}
