// What `corvanta-host --convert` says of TIFF files made by outside tools
// (ImageMagick, tiffcp, tiffset, exiftool, Pillow's libtiff encoder) with
// one field or some bytes edited: fax pictures whole, with damaged data and
// cut short; tags whose values lie past the end of the file; resolutions the
// format rules out; float pictures in SGILog. The exit status, the words on
// the command line and the pixels written, beside the outside reader's
// reading of the same file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <vector>

// A named namespace: the CI build compiles test files in batches.
namespace HostTiffWordsTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kMagick = QStringLiteral("/usr/bin/convert");  // imagemagick (scripts/install-deps.sh)
const QString kTiffcp = QStringLiteral("/usr/bin/tiffcp");   // libtiff-tools
const QString kTiffset = QStringLiteral("/usr/bin/tiffset"); // libtiff-tools
const QString kPython = QStringLiteral("/usr/bin/python3");  // python3-pil, python3-opencv

struct ToolRun {
  int status = -1;
  QString out, err;
};

ToolRun run(const QString& program, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
  env.insert("LANG", "C.UTF-8");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(program, args);
  EXPECT_TRUE(p.waitForStarted()) << program.toStdString() << " is missing: run scripts/install-deps.sh";
  EXPECT_TRUE(p.waitForFinished(120000));
  ToolRun r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

bool tool(const QString& program, const QStringList& args) {
  const ToolRun r = run(program, args);
  if (r.status != 0)
    ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": " << r.err.toStdString();
  return r.status == 0;
}

ToolRun convert(const QString& in, const QString& out, const QStringList& options = {}) {
  return run(kBin + "/corvanta-host", QStringList{"--convert"} << options << in << out);
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The entries of the first directory of a classic TIFF (either byte order).
struct Tiff {
  QByteArray bytes;
  bool big = false;
  std::uint32_t get(int at, int n) const {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint32_t b = static_cast<unsigned char>(bytes[at + i]);
      v |= big ? b << (8 * (n - 1 - i)) : b << (8 * i);
    }
    return v;
  }
  void put(int at, int n, std::uint32_t v) {
    for (int i = 0; i < n; ++i) bytes[at + i] = char(big ? v >> (8 * (n - 1 - i)) : v >> (8 * i));
  }
  explicit Tiff(QByteArray b) : bytes(std::move(b)) { big = bytes.startsWith("MM"); }
  // The position of the entry of `tag` in IFD0, or -1.
  int entry(int tag) const {
    const int ifd = int(get(4, 4));
    const int count = int(get(ifd, 2));
    for (int i = 0; i < count; ++i)
      if (int(get(ifd + 2 + 12 * i, 2)) == tag) return ifd + 2 + 12 * i;
    return -1;
  }
};

// ---------------------------------------------------------------- fax

// A 1-bit picture with text and shapes, as ImageMagick writes it.
const QStringList kFaxPicture{"-size", "1728x300", "xc:white", "-fill", "black", "-draw", "circle 800,150 900,200",
                              "-draw", "rectangle 40,20 600,60", "-draw", "text 700,40 'fax page'", "-monochrome",
                              "-depth", "1"};

struct FaxCoding {
  const char* name;
  // tiffcp's -c value; empty: Pillow's libtiff encoder with `pillow`
  const char* tiffcp;
  const char* pillow;
};

// Every fax coding libtiff writes (RLEW's encoder of libtiff 4.5 writes rows
// its own decoder reads as too long, so no outside file of it is sound).
const FaxCoding kFaxCodings[] = {
    {"Group 3", "g3", nullptr},        {"Group 3 with fill", "g3:fill", nullptr},
    {"Group 3 2-D", "g3:2d", nullptr}, {"Group 3 2-D with fill", "g3:2d:fill", nullptr},
    {"Group 4", "g4", nullptr},        {"CCITT RLE", nullptr, "tiff_ccitt"},
};

enum class FaxDamage {
  None,           // as written
  Data,           // eight bytes of 0xFF in the middle of the strip
  StripAtEnd,     // the strip moved to the end of the file, its last byte the file's
  ByteAfterStrip, // the same and one byte more after it
  StripOneShort,  // the same with the strip's last byte cut off
};

struct FaxDamageRow {
  const char* name;
  FaxDamage damage;
  int status;        // corvanta-host's exit status
  const char* words; // what it says (a part of it); empty: nothing
  bool written;      // the picture is written
  bool whole;        // ... equal to the file as written
};

const FaxDamageRow kFaxDamages[] = {
    {"whole", FaxDamage::None, 0, "", true, true},
    {"strip at the end", FaxDamage::StripAtEnd, 0, "", true, true},
    {"a byte after the strip", FaxDamage::ByteAfterStrip, 0, "", true, true},
    {"strip one byte short", FaxDamage::StripOneShort, 3, "the file ends before the image is complete", false,
     false},
    {"damaged data", FaxDamage::Data, 0, "The image data is corrupt", true, false},
};

// The strip of a one-strip file moved to the end of the file, with `extra`
// bytes after it (below 0: that many of its own cut off).
void moveStripToEnd(Tiff& t, int extra) {
  const int offsets = t.entry(273), counts = t.entry(279);
  ASSERT_GT(offsets, 0);
  ASSERT_GT(counts, 0);
  ASSERT_EQ(t.get(offsets + 4, 4), 1u) << "one strip";
  const int at = int(t.get(offsets + 8, 4)), n = int(t.get(counts + 8, 4));
  QByteArray strip = t.bytes.mid(at, n);
  t.put(offsets + 8, 4, std::uint32_t(t.bytes.size()));
  if (extra < 0) strip.chop(-extra);
  t.bytes += strip;
  if (extra > 0) t.bytes += QByteArray(extra, '\0');
}

TEST(HostTiffWords, FaxPicturesWholeDamagedAndCut) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plain = dir.filePath("plain.tif"), plainPng = dir.filePath("plain.png");
  ASSERT_TRUE(tool(kMagick, QStringList(kFaxPicture) << "-compress" << "none" << plain));
  ASSERT_TRUE(tool(kMagick, {plain, plainPng}));
  const QImage want = QImage(plainPng).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(want.isNull());
  for (const FaxCoding& coding : kFaxCodings) {
    const QString written = dir.filePath("written.tif");
    if (coding.tiffcp) {
      ASSERT_TRUE(tool(kTiffcp, {"-c", coding.tiffcp, "-r", "300", plain, written}));
    } else {
      ASSERT_TRUE(tool(kPython, {"-c", QStringLiteral("import sys; from PIL import Image; "
                                                      "Image.open(sys.argv[1]).convert('1').save(sys.argv[2], "
                                                      "compression='%1')")
                                           .arg(coding.pillow),
                                 plain, written}));
    }
    for (const FaxDamageRow& row : kFaxDamages) {
      SCOPED_TRACE(std::string(coding.name) + ", " + row.name);
      Tiff t(readAll(written));
      ASSERT_GT(t.bytes.size(), 0);
      switch (row.damage) {
      case FaxDamage::None: break;
      case FaxDamage::StripAtEnd: moveStripToEnd(t, 0); break;
      case FaxDamage::ByteAfterStrip: moveStripToEnd(t, 1); break;
      case FaxDamage::StripOneShort: moveStripToEnd(t, -1); break;
      case FaxDamage::Data: {
        const int at = int(t.get(t.entry(273) + 8, 4)), n = int(t.get(t.entry(279) + 8, 4));
        for (int i = 0; i < 8; ++i) t.bytes[at + n / 2 + i] = char(0xFF);
        break;
      }
      }
      const QString in = dir.filePath("in.tif"), out = dir.filePath("out.png");
      QFile::remove(out);
      ASSERT_TRUE(writeAll(in, t.bytes));
      for (const QStringList& options : {QStringList(), QStringList{"--accept-partial"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const ToolRun r = convert(in, out, options);
        EXPECT_EQ(r.status, row.status) << r.err.toStdString();
        if (*row.words) {
          EXPECT_TRUE(r.err.contains(QLatin1String(row.words))) << r.err.toStdString();
        } else if (options.isEmpty()) {
          EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
        }
        if (row.damage == FaxDamage::Data) {
          EXPECT_TRUE(r.err.contains(QLatin1String("converting it as read"))) << r.err.toStdString();
        }
        EXPECT_EQ(QFile::exists(out), row.written);
        if (row.written) {
          const QImage got = QImage(out).convertToFormat(QImage::Format_Grayscale8);
          ASSERT_EQ(got.size(), want.size());
          EXPECT_EQ(got == want, row.whole);
        }
        QFile::remove(out);
      }
    }
  }
}

} // namespace HostTiffWordsTests
