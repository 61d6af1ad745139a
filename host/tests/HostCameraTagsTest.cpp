// corvanta-host --convert, run as a real process, on camera files with one
// field edited (data/camera-tags, made by make_camera_tag_files.py): an
// entry of a field type TIFF does not define is skipped and the file
// converts as the unedited one does, a tag the development takes so stored
// is refused by name; RAF directory offsets past the end and records past
// their directory, black levels wider than 16 bits, depths and compressions
// no decoder takes are refused quoting the file's own value, and a camera
// file whose Make, Model or EXIF directory lies past the end is named so.
// dcraw and LibRaw's raw-identify beside.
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
// (The ORF reader takes ExposureTime, declared: the one entry is said, as
// every declared tag it cannot use; exiftool -validate warns of it too.)
TEST_F(HostCameraTags, AnEntryOfAnUnknownTypeIsSkipped) {
  ASSERT_TRUE(toolsThere());
  const struct {
    const char* file;
    const char* sound;
    bool camera;
    const char* said;  // the one warning, empty: none
  } cases[] = {{"dng-software-type-99.dng", "sound.dng", true, ""},
               {"dng-software-type-16.dng", "sound.dng", true, ""},
               {"orf-exposure-type-99.orf", "sound.orf", true,
                "The tag ExposureTime cannot be used (it is stored with the unknown field type 99): the picture is "
                "developed without it."},
               {"tif-description-type-99.tif", "sound.tif", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ToolRun sound = convert(c.sound);
    ASSERT_EQ(sound.status, 0) << sound.err.toStdString();
    const ToolRun edited = convert(c.file);
    EXPECT_EQ(edited.status, 0) << edited.err.toStdString();
    if (*c.said) {
      EXPECT_EQ(edited.err, QStringLiteral("corvanta-host: warning for the image %1: %2\n")
                                .arg(kData + "/" + QString::fromLatin1(c.file), QString::fromUtf8(c.said)));
    } else {
      EXPECT_EQ(edited.err, QString());
    }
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
// it (0); `libraw` is words raw-identify -v prints for it (empty: none
// checked; "Cannot decode ..." and the like are its refusals).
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
      {"raf-directory-past-end.raf",
       "is damaged: The header field DirectoryOffset points at 10528, past the end of the file of 10464 bytes.", 1, ""},
      {"raf-fujiifd-past-end.raf", "is damaged: The values of the tag FujiIFD lie past the end of the file.", 1, ""},
      {"raf-record-past-directory.raf",
       "is damaged: The record WB_GRGBLevels runs past the end of its directory of 39 bytes (the header field "
       "DirectoryLength).",
       0,
       ""},
      // LibRaw reads the black level as stored, as the refusal quotes it.
      {"raf-black-70000.raf", "is damaged: The white level 16383 is not above the black level 70000 (tag BlackLevel).", 0,
       "black: 70000"},
      {"orf-black-65792.orf",
       "is damaged: The white level 4095 is not above the black level 65792 (tag BlackLevel2).", 0, ""},
      {"pef-black-65792.pef", "is damaged: The white level 4095 is not above the black level 65792 (tag BlackLevel).", 0, ""},
      // A compression no decoder of ours takes, a depth outside what the
      // layout holds: quoted. dcraw refuses 2 and 70000 and the wide depth
      // ("Cannot decode file"); it decodes 7 as lossless JPEG, and warns on
      // the ARW depth of 7 ("Corrupt data") and reads the 11 of two-byte
      // samples.
      {"arw-compression-2.arw", "cannot be read: Unsupported compression: 2", 1, "Cannot decode"},
      // (A 16-bit tag whose LONG value is over 16 bits: refused by name.)
      {"arw-compression-70000.arw",
       "is damaged: The tag Compression cannot be used (it holds 70000, outside 0 to 65535).", 1,
       "Cannot decode"},
      {"arw-depth-70000.arw",
       "is damaged: The tag BitsPerSample cannot be used (it holds 70000, outside 0 to 65535).", 1,
       "Cannot decode"},
      {"arw-depth-7.arw", "cannot be read: Unsupported bit depth: 7", 0, ""},
      {"arw-uncompressed-depth-11.arw", "cannot be read: Unsupported bit depth: 11", 0, ""},
      // No byte count for Sony's compressed layouts (dcraw decodes 12-bit
      // pairs and warns "Corrupt data").
      {"arw-no-byte-count.arw", "is damaged: The tag StripByteCounts is missing.", 0, ""},
      {"pef-compression-2.pef", "cannot be read: Unsupported compression: 2", 1, "Cannot decode"},
      {"pef-compression-7.pef", "cannot be read: Unsupported compression: 7", 0, ""},
      // (dcraw and LibRaw develop the lossless JPEG whatever the tag says.)
      {"cr2-compression-7.cr2", "cannot be read: Unsupported compression: 7", 0, ""},
      // (dcraw and LibRaw develop the Huffman rows whatever the depth.)
      {"pef-depth-0.pef", "cannot be read: Unsupported bit depth: 0", 0, ""},
      // A small raw's precision in a frame of two components (dcraw decodes
      // it as a small raw of two).
      {"cr2-precision-15.cr2",
       "is damaged: The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame "
       "has 2.",
       0, ""},
      // The values of the tag the format is known by, or the EXIF
      // directory, past the end of the file: the file is the camera's
      // (its maker note's header, its Make), its fault named. dcraw and
      // LibRaw refuse the ARW's Make and every EXIF pointer; they read the
      // PEF without its Model.
      {"arw-make-past-end.arw", "is damaged: The values of the tag Make lie past the end of the file.", 1,
       "Cannot decode"},
      {"arw-exif-past-end.arw", "is damaged: The values of the tag Exif IFD Pointer lie past the end of the file.", 1,
       "Input/output error"},
      {"pef-model-past-end.pef", "is damaged: The values of the tag Model lie past the end of the file.", 0, ""},
      {"pef-exif-past-end.pef", "is damaged: The values of the tag Exif IFD Pointer lie past the end of the file.", 1,
       "Input/output error"},
      {"srw-exif-past-end.srw", "is damaged: The values of the tag Exif IFD Pointer lie past the end of the file.", 1,
       "Input/output error"},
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
      EXPECT_TRUE(l.out.contains(c.libraw) || l.err.contains(QLatin1String(c.libraw)))
          << l.out.toStdString() << l.err.toStdString();
    }
  }
  // The unedited files convert.
  for (const char* sound :
       {"sound.dng", "sound.raf", "sound.orf", "sound.pef", "sound.arw", "sound-unpacked.arw", "sound.cr2", "sound.srw"}) {
    SCOPED_TRACE(sound);
    const ToolRun r = convert(sound);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(tiffPixels(path(QString::fromLatin1(sound) + ".tif")).empty());
  }
}

}  // namespace HostCameraTagsTests
