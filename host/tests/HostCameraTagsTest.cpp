// corvanta-host --convert, run as a real process, on camera files with one
// field edited (data/camera-tags, made by make_camera_tag_files.py): an
// entry of a field type TIFF does not define is skipped and the file
// converts as the unedited one does, a tag the development takes so stored
// is refused by name; RAF directory offsets past the end and records past
// their directory, black levels wider than 16 bits and depths are refused
// quoting the file's own value. dcraw and LibRaw's raw-identify beside.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <tiffio.h>

#include <vector>

// A named namespace: the CI build compiles test files in batches.
namespace HostCameraTagsTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kData = QStringLiteral(CORVANTA_TEST_DATA "/camera-tags");
const char* const kDcraw = "/usr/bin/dcraw";              // dcraw
const char* const kRawIdentify = "/usr/bin/raw-identify"; // libraw-bin

struct ToolRun {
  int status = -1;
  QString err;
  QByteArray out;
};

ToolRun run(const QString& program, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
  env.insert("LANG", "C.UTF-8");
  p.setProcessEnvironment(env);
  p.start(program, args);
  EXPECT_TRUE(p.waitForStarted()) << program.toStdString();
  EXPECT_TRUE(p.waitForFinished(120000));
  ToolRun r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  r.out = p.readAllStandardOutput();
  return r;
}

// The rows of a TIFF file's first directory, as stored, with its size.
std::vector<unsigned char> tiffPixels(const QString& file, uint32_t* width = nullptr) {
  std::vector<unsigned char> all;
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "r");
  if (!tif) {
    ADD_FAILURE() << "cannot open " << file.toStdString();
    return all;
  }
  uint32_t w = 0, h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  const tmsize_t line = TIFFScanlineSize(tif);
  std::vector<unsigned char> row(static_cast<size_t>(line));
  for (uint32_t y = 0; y < h; ++y) {
    if (TIFFReadScanline(tif, row.data(), y) < 0) {
      ADD_FAILURE() << "cannot read row " << y << " of " << file.toStdString();
      break;
    }
    all.insert(all.end(), row.begin(), row.end());
  }
  TIFFClose(tif);
  if (width) *width = w;
  return all;
}

class HostCameraTags : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // corvanta-host --convert on a file of the data folder into OUT.tif.
  ToolRun convert(const QString& name) {
    return run(kBin + "/corvanta-host", {"--convert", kData + "/" + name, path(name + ".tif")});
  }
  QTemporaryDir dir_;
};

bool toolsThere() {
  bool all = true;
  for (const char* tool : {kDcraw, kRawIdentify}) {
    if (!QFileInfo(QString::fromLatin1(tool)).isExecutable()) {
      ADD_FAILURE() << tool << " is missing: run scripts/install-deps.sh";
      all = false;
    }
  }
  return all;
}

// Entries of types 99 and 16 (BigTIFF's LONG8) on a tag only reported:
// skipped, the entries after them read (the levels of the DNG, the maker
// note after the ORF's EXIF entry, the TIFF's pixels), the picture as the
// unedited file's. dcraw's sensor data of each equal the unedited file's.
TEST_F(HostCameraTags, AnEntryOfAnUnknownTypeIsSkipped) {
  ASSERT_TRUE(toolsThere());
  const struct {
    const char* file;
    const char* sound;
    bool camera;
  } cases[] = {{"dng-software-type-99.dng", "sound.dng", true},
               {"dng-software-type-16.dng", "sound.dng", true},
               {"orf-exposure-type-99.orf", "sound.orf", true},
               {"tif-description-type-99.tif", "sound.tif", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ToolRun sound = convert(c.sound);
    ASSERT_EQ(sound.status, 0) << sound.err.toStdString();
    const ToolRun edited = convert(c.file);
    EXPECT_EQ(edited.status, 0) << edited.err.toStdString();
    EXPECT_EQ(edited.err, QString());
    const std::vector<unsigned char> want = tiffPixels(path(QString::fromLatin1(c.sound) + ".tif"));
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(tiffPixels(path(QString::fromLatin1(c.file) + ".tif")) == want);
    if (!c.camera) continue;
    for (const char* name : {c.file, c.sound}) {
      const ToolRun d = run(kDcraw, {"-D", "-4", "-t", "0", "-T", "-c", kData + "/" + name});
      ASSERT_EQ(d.status, 0) << d.err.toStdString();
      QFile out(path(QString::fromLatin1(name) + ".dcraw.tif"));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(d.out);
    }
    const std::vector<unsigned char> dcrawSound = tiffPixels(path(QString::fromLatin1(c.sound) + ".dcraw.tif"));
    ASSERT_FALSE(dcrawSound.empty());
    EXPECT_TRUE(tiffPixels(path(QString::fromLatin1(c.file) + ".dcraw.tif")) == dcrawSound);
  }
}

// Refused with the reason in the file's own words and values: nothing is
// written. `dcraw` says whether dcraw also refuses the file (1) or reads
// it (0); `libraw` is a line raw-identify -v prints for it (empty: none
// checked).
TEST_F(HostCameraTags, DamagedFieldsAreRefusedQuotingTheFile) {
  ASSERT_TRUE(toolsThere());
  const struct {
    const char* file;
    const char* words;
    int dcraw;
    const char* libraw;
  } cases[] = {
      {"dng-blacklevel-type-16.dng", "is damaged: The tag BlackLevel is stored with the unknown field type 16.", 0, ""},
      {"dng-depth-17.dng", "cannot be read: Unsupported bit depth: 17", 1, ""},
      {"raf-directory-past-end.raf", "is damaged: The directory MakerNote runs past the end of the file.", 1, ""},
      {"raf-fujiifd-past-end.raf", "is damaged: The values of the tag FujiIFD lie past the end of the file.", 1, ""},
      {"raf-record-past-directory.raf", "is damaged: The record WB_GRGBLevels runs past the end of its directory.", 0,
       ""},
      // LibRaw reads the black level as stored, as the refusal quotes it.
      {"raf-black-70000.raf", "is damaged: The white level 16383 is not above the black level 70000.", 0,
       "black: 70000"},
      {"orf-black-65792.orf", "is damaged: The white level 4095 is not above the black level 65792.", 0, ""},
      {"pef-black-65792.pef", "is damaged: The white level 4095 is not above the black level 65792.", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ToolRun r = convert(c.file);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err.trimmed(),
              QStringLiteral("corvanta-host: %1/%2 %3").arg(kData, QLatin1String(c.file), QString::fromUtf8(c.words)));
    EXPECT_FALSE(QFileInfo::exists(path(QString::fromLatin1(c.file) + ".tif")));
    const ToolRun d = run(kDcraw, {"-D", "-4", "-t", "0", "-T", "-c", kData + "/" + c.file});
    EXPECT_EQ(d.status, c.dcraw) << d.err.toStdString();
    if (*c.libraw) {
      const ToolRun l = run(kRawIdentify, {"-v", kData + "/" + c.file});
      EXPECT_TRUE(l.out.contains(c.libraw)) << l.out.toStdString();
    }
  }
  // The unedited files convert.
  for (const char* sound : {"sound.dng", "sound.raf", "sound.orf", "sound.pef"}) {
    SCOPED_TRACE(sound);
    const ToolRun r = convert(sound);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(tiffPixels(path(QString::fromLatin1(sound) + ".tif")).empty());
  }
}

}  // namespace HostCameraTagsTests
