// What `corvanta-host --convert` says of TIFF files made by outside tools
// (ImageMagick, tiffcp, tiffset, exiftool, Pillow's libtiff encoder) with
// one field or some bytes edited: fax pictures whole, with damaged data and
// cut short; tags whose values lie past the end of the file; resolutions the
// format rules out; float pictures in SGILog; tags libtiff does not take. The exit status, the words on
// the command line and the pixels written, beside the outside reader's
// reading of the same file.
#include "host/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

// A named namespace: the CI build compiles test files in batches.
namespace HostTiffWordsTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kMagick = QStringLiteral("/usr/bin/convert");  // imagemagick (scripts/install-deps.sh)
const QString kTiffcp = QStringLiteral("/usr/bin/tiffcp");   // libtiff-tools
const QString kTiffset = QStringLiteral("/usr/bin/tiffset"); // libtiff-tools
const QString kPython = QStringLiteral("/usr/bin/python3");  // python3-pil, python3-opencv, python3-tifffile

using HostTestTools::ToolRun;
using HostTestTools::run;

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
  // tiffcp's -c value; else Pillow's libtiff encoder with `pillow`; else the
  // file `fixture` of host/tests/data
  const char* tiffcp;
  const char* pillow;
  const char* fixture = nullptr;
};

// Every fax coding libtiff writes, and CCITT RLE and RLEW made from
// libtiff's Group 3 codes by data/make-fax-rle.py (libtiff 4.5's RLEW
// encoder misplaces rows). The fixtures are kFaxPicture as drawn when they
// were made; their reference is libtiff's reading of the RLE one, whose rows
// hold the same codes.
const FaxCoding kFaxCodings[] = {
    {"Group 3", "g3", nullptr},        {"Group 3 with fill", "g3:fill", nullptr},
    {"Group 3 2-D", "g3:2d", nullptr}, {"Group 3 2-D with fill", "g3:2d:fill", nullptr},
    {"Group 4", "g4", nullptr},        {"CCITT RLE", nullptr, "tiff_ccitt"},
    {"CCITT RLE of make-fax-rle.py", nullptr, nullptr, "fax-rle.tif"},
    {"CCITT RLEW of make-fax-rle.py", nullptr, nullptr, "fax-rlew.tif"},
};

const QString kHostData = QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/");

// libtiff's reading of the TIFF `path` (tiffcp -c none, then ImageMagick
// to PNG), grey.
QImage libtiffReading(const QString& path, const QString& scratch) {
  const QString plain = scratch + "/libtiff-plain.tif", png = scratch + "/libtiff-plain.png";
  if (!tool(kTiffcp, {"-c", "none", path, plain}) || !tool(kMagick, {plain, png})) return QImage();
  const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
  QFile::remove(plain);
  QFile::remove(png);
  return image;
}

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
  const QImage drawn = QImage(plainPng).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(drawn.isNull());
  const QImage fixtureWant = libtiffReading(kHostData + "fax-rle.tif", dir.path());
  ASSERT_FALSE(fixtureWant.isNull());
  for (const FaxCoding& coding : kFaxCodings) {
    const QString written = dir.filePath("written.tif");
    const QImage& want = coding.fixture ? fixtureWant : drawn;
    QFile::remove(written);
    if (coding.fixture) {
      ASSERT_TRUE(QFile::copy(kHostData + coding.fixture, written));
    } else if (coding.tiffcp) {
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

// The strips of a TIFF's first directory with every byte's bits reversed
// and FillOrder 2 (a byte's lowest bit first).
void reverseFillOrder(Tiff& t) {
  const int offsets = t.entry(273), counts = t.entry(279), fill = t.entry(266);
  ASSERT_GT(offsets, 0);
  ASSERT_GT(counts, 0);
  ASSERT_GT(fill, 0);
  ASSERT_EQ(t.get(offsets + 2, 2), 4u) << "LONG strip offsets";
  ASSERT_EQ(t.get(counts + 2, 2), 4u) << "LONG strip byte counts";
  const int n = int(t.get(offsets + 4, 4));
  auto value = [&](int entry, int i) {
    return int(n == 1 ? t.get(entry + 8, 4) : t.get(int(t.get(entry + 8, 4)) + 4 * i, 4));
  };
  for (int i = 0; i < n; ++i) {
    const int at = value(offsets, i), bytes = value(counts, i);
    for (int b = at; b < at + bytes; ++b) {
      unsigned v = static_cast<unsigned char>(t.bytes[b]), r = 0;
      for (int k = 0; k < 8; ++k) r |= ((v >> k) & 1u) << (7 - k);
      t.bytes[b] = char(r);
    }
  }
  t.put(fill + 8, 2, 2);
}

// Whole CCITT RLE and RLEW files made outside (data/make-fax-rle.py from
// libtiff's Group 3 codes): the fax page and every run length of both
// colours up to 2700 in 8 strips, as stored and with FillOrder 2, converted
// to libtiff's reading of the RLE file of the same codes (libtiff 4.5 reads
// the RLE files to the pictures they were made from, and misreads the RLEW
// ones: "Line length mismatch", "Bad code word").
TEST(HostTiffWords, WholeRleAndRlewFilesReadAsLibtiffReadsTheirCodes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct RlewFile {
    const char* file;
    const char* twin;  // the RLE file of the same codes
  };
  const RlewFile files[] = {{"fax-rle.tif", "fax-rle.tif"},
                            {"fax-rlew.tif", "fax-rle.tif"},
                            {"runs-rle.tif", "runs-rle.tif"},
                            {"runs-rlew.tif", "runs-rle.tif"}};
  for (const RlewFile& file : files) {
    for (const bool lsbFirst : {false, true}) {
      SCOPED_TRACE(std::string(file.file) + (lsbFirst ? ", FillOrder 2" : ""));
      Tiff t(readAll(kHostData + file.file)), twin(readAll(kHostData + file.twin));
      ASSERT_GT(t.bytes.size(), 0);
      ASSERT_GT(twin.bytes.size(), 0);
      if (lsbFirst) {
        reverseFillOrder(t);
        reverseFillOrder(twin);
      }
      const QString in = dir.filePath("in.tif"), twinFile = dir.filePath("twin.tif"), out = dir.filePath("out.png");
      ASSERT_TRUE(writeAll(in, t.bytes));
      ASSERT_TRUE(writeAll(twinFile, twin.bytes));
      const QImage want = libtiffReading(twinFile, dir.path());
      ASSERT_FALSE(want.isNull());
      for (const QStringList& options : {QStringList(), QStringList{"--accept-partial"}}) {
        QFile::remove(out);
        const ToolRun r = convert(in, out, options);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // (--accept-partial: only its word that a TIFF is read whole or not at all)
        if (options.isEmpty()) {
          EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
        }
        EXPECT_FALSE(r.err.contains(QLatin1String("corrupt"))) << r.err.toStdString();
        const QImage got = QImage(out).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);
      }
      QFile::remove(out);
      QFile::remove(in);
      QFile::remove(twinFile);
    }
  }
}

// A fax picture whose one strip is larger than the strips the reader
// decodes whole (32 MB, read row by row): 57 columns of 8 bytes a row over
// 4,200,000 rows (33.6 MB), white with a black band of 1,000 rows at a
// third, written plain here and coded by tiffcp in one strip. Damaged in
// the middle of its strip (eight bytes of 0), it gets the words of a small
// one and keeps its rows as far as decoded (the band, before the damage,
// whole); cut one byte short, the words of a file cut short.
const int kBigFaxWidth = 57, kBigFaxRows = 4200000, kBigFaxBand = 1400000;

QByteArray bigFaxPicture() {
  const int rowBytes = (kBigFaxWidth + 7) / 8;
  const std::uint32_t pixels = std::uint32_t(rowBytes) * kBigFaxRows;
  // (min-is-white: 0 bits are white)
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t value;
  };
  const Entry entries[] = {{256, 4, kBigFaxWidth}, {257, 4, kBigFaxRows}, {258, 3, 1}, {259, 3, 1},
                           {262, 3, 0},           {273, 4, 0},           {277, 3, 1}, {278, 4, kBigFaxRows},
                           {279, 4, pixels}};
  const int count = int(sizeof entries / sizeof entries[0]);
  const std::uint32_t dataAt = 8 + 2 + 12 * count + 4;
  Tiff t(QByteArray("II*\0", 4) + QByteArray(int(dataAt - 4) + int(pixels), '\0'));
  t.put(4, 4, 8);
  t.put(8, 2, std::uint32_t(count));
  for (int i = 0; i < count; ++i) {
    const int e = 10 + 12 * i;
    t.put(e, 2, entries[i].tag);
    t.put(e + 2, 2, entries[i].type);
    t.put(e + 4, 4, 1);
    t.put(e + 8, entries[i].type == 3 ? 2 : 4, entries[i].tag == 273 ? dataAt : entries[i].value);
  }
  t.bytes.replace(int(dataAt) + kBigFaxBand * rowBytes, 1000 * rowBytes, QByteArray(1000 * rowBytes, char(0xFF)));
  return t.bytes;
}

// The first row of the PNG `path` that is not the picture's, or the number
// of rows when every one is; -1 when it is not a picture of the picture's
// size. (Read by Pillow: Qt's libpng refuses more than 1,000,000 rows.)
int firstRowNotTheBigFax(const QString& path) {
  const ToolRun r = run(kPython, {"-c", QStringLiteral("import sys\n"
                                                       "from PIL import Image\n"
                                                       "Image.MAX_IMAGE_PIXELS = None\n"
                                                       "im = Image.open(sys.argv[1])\n"
                                                       "if im.size != (%2, %1): print(-1); sys.exit()\n"
                                                       "got = im.convert('L').tobytes()\n"
                                                       "w, band = %2, %3\n"
                                                       "want = b'\\xff' * (w * band) + b'\\0' * (w * 1000)\n"
                                                       "want += b'\\xff' * (w * %1 - len(want))\n"
                                                       "if got == want: print(%1); sys.exit()\n"
                                                       "lo, hi = 0, %1\n"
                                                       "while hi - lo > 1:\n"
                                                       "    mid = (lo + hi) // 2\n"
                                                       "    if got[:w * mid] == want[:w * mid]: lo = mid\n"
                                                       "    else: hi = mid\n"
                                                       "print(lo)\n")
                                          .arg(kBigFaxRows)
                                          .arg(kBigFaxWidth)
                                          .arg(kBigFaxBand),
                                      path});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  return r.out.trimmed().toInt();
}

TEST(HostTiffWords, AFaxStripLargerThanTheWholeStripBufferIsReadByTheSameRule) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plain = dir.filePath("plain.tif");
  ASSERT_TRUE(writeAll(plain, bigFaxPicture()));
  // (ImageMagick's policy refuses 4,200,000 rows: the picture itself is
  // the reference)
  for (const FaxCoding& coding : kFaxCodings) {
    if (!coding.tiffcp) continue;  // (Pillow writes CCITT RLE in strips of 8,192 rows: 64 KB here)
    SCOPED_TRACE(coding.name);
    const QString written = dir.filePath("written.tif");
    ASSERT_TRUE(tool(kTiffcp, {"-c", coding.tiffcp, "-r", QString::number(kBigFaxRows), plain, written}));
    const bool first = &coding == &kFaxCodings[0];
    for (const FaxDamageRow& row : kFaxDamages) {
      // every damaged coding; the whole file and the cut one for the first
      if (row.damage != FaxDamage::Data && !(first && (row.damage == FaxDamage::None ||
                                                        row.damage == FaxDamage::StripOneShort)))
        continue;
      SCOPED_TRACE(row.name);
      Tiff t(readAll(written));
      ASSERT_EQ(t.get(t.entry(273) + 4, 4), 1u) << "one strip";
      if (row.damage == FaxDamage::StripOneShort) moveStripToEnd(t, -1);
      if (row.damage == FaxDamage::Data) {
        // (eight bytes of 0: in this picture's Group 4 rows 0xFF is a run
        // of codes "as the row above", no damage)
        const int at = int(t.get(t.entry(273) + 8, 4)), n = int(t.get(t.entry(279) + 8, 4));
        for (int i = 0; i < 8; ++i) t.bytes[at + n / 2 + i] = '\0';
      }
      const QString in = dir.filePath("in.tif"), out = dir.filePath("out.png");
      QFile::remove(out);
      ASSERT_TRUE(writeAll(in, t.bytes));
      const ToolRun r = convert(in, out);
      EXPECT_EQ(r.status, row.status) << r.err.toStdString();
      if (*row.words) {
        EXPECT_TRUE(r.err.contains(QLatin1String(row.words))) << r.err.toStdString();
      } else {
        EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
      }
      if (row.damage == FaxDamage::Data) {
        EXPECT_TRUE(r.err.contains(QLatin1String("converting it as read"))) << r.err.toStdString();
      }
      EXPECT_EQ(QFile::exists(out), row.written);
      if (row.written) {
        const int good = firstRowNotTheBigFax(out);
        // (damaged: the rows through the band whole; a Group 3 1-D row
        // after the damage may be whole too, its codec finding the next
        // row's start)
        EXPECT_GE(good, row.whole ? kBigFaxRows : kBigFaxBand + 1000);
      }
      QFile::remove(out);
      QFile::remove(in);
    }
    QFile::remove(written);
  }
}

// ---------------------------------------------------------------- values past the end

// An 8 x 6 RGB picture of ImageMagick's at 300 pixels per inch with an
// ICC profile, and exiftool's Artist, ImageDescription, XMP, IPTC, EXIF and
// GPS.
bool writeTaggedTiff(const QString& path) {
  return tool(kMagick, {"-size", "8x6", "gradient:red-blue", "-density", "300", "-units", "PixelsPerInch",
                        "-profile", QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/sRGB.icc"), path}) &&
         tool(QStringLiteral("/usr/bin/exiftool"),
              {"-q", "-overwrite_original", "-Artist=Ann Painter", "-ImageDescription=A gradient",
               "-XMP:Title=Title", "-IPTC:Keywords=kw", "-EXIF:DateTimeOriginal=2020:01:02 03:04:05",
               "-GPSLatitude=10", "-GPSLatitudeRef=N", path});
}

int typeSize(std::uint32_t type) {
  static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  return type < sizeof sizes / sizeof sizes[0] ? sizes[type] : 0;
}

enum class Place {
  AtTheEnd,    // the value moved to the end of the file, its last byte the file's
  OneBytePast, // the same, its last byte cut off
  AtTheSize,   // its offset the file's size
  FarPast,     // its offset 100000 bytes past the end
};

// The value of `tag` (out of line, or the directory a pointer tag points
// to) moved or pointed as `place` says.
void placeValue(Tiff& t, int tag, bool pointer, Place place) {
  const int e = t.entry(tag);
  ASSERT_GT(e, 0) << "tag " << tag;
  const std::uint32_t at = t.get(e + 8, 4);
  int bytes = int(t.get(e + 4, 4)) * typeSize(t.get(e + 2, 2));
  if (pointer) bytes = 2 + 12 * int(t.get(int(at), 2)) + 4;
  ASSERT_GT(bytes, 4) << "a value out of line";
  QByteArray value = t.bytes.mid(int(at), bytes);
  switch (place) {
  case Place::AtTheEnd:
  case Place::OneBytePast:
    // (a directory's last entry one byte short: its link to a next
    // directory, which EXIF and GPS directories do not use, is not there)
    if (place == Place::OneBytePast) value.chop(pointer ? 5 : 1);
    if (t.bytes.size() % 2) t.bytes += '\0';  // word boundary
    t.put(e + 8, 4, std::uint32_t(t.bytes.size()));
    t.bytes += value;
    break;
  case Place::AtTheSize: t.put(e + 8, 4, std::uint32_t(t.bytes.size())); break;
  case Place::FarPast: t.put(e + 8, 4, std::uint32_t(t.bytes.size() + 100000)); break;
  }
}

struct PastEndTag {
  int tag;
  const char* name;       // as our words name it
  const char* directory;  // the directory it points to, or null
  bool profile;           // the ICC profile
};

const PastEndTag kPastEndTags[] = {
    {270, "ImageDescription", nullptr, false}, {315, "Artist", nullptr, false},
    {700, "XMLPacket", nullptr, false},        {33723, "IPTCNAA", nullptr, false},
    {34665, "Exif IFD Pointer", "EXIF", false}, {34853, "GPSIFD", "GPS", false},
    {34675, "ICCProfile", nullptr, true},
};

struct PlaceRow {
  const char* name;
  Place place;
  bool said;  // the tag is named as left out (the profile as not used)
};

const PlaceRow kPlaces[] = {
    {"ending at the end", Place::AtTheEnd, false},
    {"one byte past the end", Place::OneBytePast, true},
    {"at the file's size", Place::AtTheSize, true},
    {"far past the end", Place::FarPast, true},
};

TEST(HostTiffWords, ValuesPastTheEndAreNamedAndThePixelsKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString tagged = dir.filePath("tagged.tif"), wantPng = dir.filePath("want.png");
  ASSERT_TRUE(writeTaggedTiff(tagged));
  {
    const ToolRun r = convert(tagged, wantPng);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
  }
  const QImage want(wantPng);
  const QByteArray bytes = readAll(tagged);
  for (const PastEndTag& tag : kPastEndTags) {
    for (const PlaceRow& place : kPlaces) {
      SCOPED_TRACE(std::string(tag.name) + ", " + place.name);
      Tiff t(bytes);
      placeValue(t, tag.tag, tag.directory != nullptr, place.place);
      const QString in = dir.filePath("in.tif"), out = dir.filePath("out.png");
      ASSERT_TRUE(writeAll(in, t.bytes));
      QFile::remove(out);
      const ToolRun r = convert(in, out);
      EXPECT_EQ(r.status, 0) << r.err.toStdString();
      EXPECT_FALSE(r.err.contains(QLatin1String("corrupt"))) << r.err.toStdString();
      // (a directory cut inside its entries is named itself)
      const QString named =
          tag.profile ? QStringLiteral("The embedded colour profile cannot be read (the value of its tag ICCProfile")
          : tag.directory && place.place == Place::OneBytePast
              ? QStringLiteral("The directory %1 runs past the end of the file.").arg(QLatin1String(tag.directory))
              : QStringLiteral("The value of the tag %1 (directory IFD0) lies past the end of the file")
                    .arg(QLatin1String(tag.name));
      EXPECT_EQ(r.err.contains(named), place.said) << r.err.toStdString();
      if (!place.said) { EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString(); }
      // exiftool's word on the same file: a value of the tag past the end
      const ToolRun theirs = run(QStringLiteral("/usr/bin/exiftool"), {"-warning", "-error", in});
      if (place.said) { EXPECT_FALSE(theirs.out.trimmed().isEmpty()) << "exiftool says nothing"; }
      // the pixels whole (the profile's colours aside)
      const QImage got(out);
      ASSERT_EQ(got.size(), want.size());
      if (!tag.profile) { EXPECT_TRUE(got == want); }
    }
  }
}

// ---------------------------------------------------------------- resolutions

struct ResolutionRow {
  const char* name;
  int tag;             // 296 ResolutionUnit (SHORT), 282 XResolution (as SRATIONAL)
  std::int32_t value;  // the unit, or the numerator
  std::int32_t denominator;
  double dpi;          // the resolution the painting carries, pixels per inch
  const char* words;   // our word (a part of it); empty: none
  bool libtiffBad;     // libtiff's tiffinfo says "Bad value"
};

const ResolutionRow kResolutionRows[] = {
    {"unit 0", 296, 0, 0, 72, "ResolutionUnit 0 is not a unit of resolution", true},
    {"unit 1 (none)", 296, 1, 0, 72, "", false},
    {"unit 2 (inch)", 296, 2, 0, 300, "", false},
    {"unit 3 (centimetre)", 296, 3, 0, 300 * 2.54, "", false},
    {"unit 4", 296, 4, 0, 72, "ResolutionUnit 4 is not a unit of resolution", true},
    {"unit 65535", 296, 65535, 0, 72, "ResolutionUnit 65535 is not a unit of resolution", true},
    {"signed -300/1", 282, -300, 1, 72, "XResolution -300/1 is not a resolution (a value below 0)", true},
    {"signed 300/-1", 282, 300, -1, 72, "XResolution 300/-1 is not a resolution (a value below 0)", false},
    {"signed -1/1", 282, -1, 1, 72, "XResolution -1/1 is not a resolution (a value below 0)", true},
    {"signed 0/1", 282, 0, 1, 72, "XResolution 0/1 and YResolution 300/1 are not resolutions", false},
    {"signed 1/1", 282, 1, 1, 1, "", false},
    {"signed 300/1", 282, 300, 1, 300, "", false},
};

TEST(HostTiffWords, ResolutionsTheFormatRulesOutAreSaid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plain = dir.filePath("plain.tif");
  ASSERT_TRUE(tool(kMagick, {"-size", "8x6", "gradient:red-blue", "-density", "300", "-units", "PixelsPerInch",
                             plain}));
  const QByteArray bytes = readAll(plain);
  for (const ResolutionRow& row : kResolutionRows) {
    SCOPED_TRACE(row.name);
    Tiff t(bytes);
    const int e = t.entry(row.tag);
    ASSERT_GT(e, 0);
    if (row.tag == 296) {
      t.put(e + 8, 2, std::uint32_t(row.value));
    } else {
      t.put(e + 2, 2, 10);  // SRATIONAL
      const int at = int(t.get(e + 8, 4));
      t.put(at, 4, std::uint32_t(row.value));
      t.put(at + 4, 4, std::uint32_t(row.denominator));
    }
    const QString in = dir.filePath("in.tif"), out = dir.filePath("out.png");
    ASSERT_TRUE(writeAll(in, t.bytes));
    QFile::remove(out);
    const ToolRun r = convert(in, out);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    if (*row.words) {
      EXPECT_TRUE(r.err.contains(QLatin1String(row.words))) << r.err.toStdString();
    } else {
      EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
    }
    const QImage got(out);
    ASSERT_FALSE(got.isNull());
    EXPECT_NEAR(got.dotsPerMeterX() * 0.0254, row.dpi, 0.02 * row.dpi);
    const ToolRun theirs = run(QStringLiteral("/usr/bin/tiffinfo"), {in});
    EXPECT_EQ((theirs.out + theirs.err).contains(QLatin1String("Bad value")), row.libtiffBad)
        << (theirs.out + theirs.err).toStdString();
  }
}

// The EXIF block of a JPEG: where the TIFF structure inside its APP1
// segment begins, and its length; -1 when there is none.
void exifBlockOf(const QByteArray& bytes, int& block, int& length) {
  block = -1;
  length = 0;
  int at = 2;
  while (at + 4 < bytes.size()) {
    const int n = (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    if (static_cast<unsigned char>(bytes[at + 1]) == 0xE1 && bytes.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
      block = at + 10;
      length = n - 8;
      return;
    }
    at += 2 + n;
  }
}

// The resolution of a TIFF by its ResolutionUnit, as outside tools make the
// files: ImageMagick's 300 pixels per inch; the unit taken out (tiffset -u,
// on ImageMagick's and on tiffcp's copy), which the format's default makes
// inches; no absolute unit (1), which leaves the screen resolution; 300 per
// centimetre; no resolution at all. Through the PNG and the TIFF our
// converter writes, beside ImageMagick's and libtiff's reading of the file.
TEST(HostTiffWords, AResolutionWithoutItsUnitIsPerInch) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plain = dir.filePath("plain.tif"), copied = dir.filePath("copied.tif"),
                bare = dir.filePath("bare.tif");
  ASSERT_TRUE(tool(kMagick, {"-size", "8x6", "gradient:red-blue", "-density", "300", "-units", "PixelsPerInch",
                             plain}));
  ASSERT_TRUE(tool(kTiffcp, {"-c", "lzw", plain, copied}));
  ASSERT_TRUE(tool(kMagick, {"-size", "8x6", "gradient:red-blue", "-units", "Undefined", bare}));
  struct Row {
    const char* name;
    QString from;
    QStringList tiffset;  // the edit, none: as written
    double dpi;           // what our reading carries, pixels per inch
    const char* magick;   // ImageMagick's %x %U
  };
  const Row rows[] = {
      {"unit 2, ImageMagick's", plain, {}, 300, "300 PixelsPerInch"},
      {"no unit, ImageMagick's", plain, {"-u", "296"}, 300, "300 PixelsPerInch"},
      {"no unit, tiffcp's", copied, {"-u", "296"}, 300, "300 PixelsPerInch"},
      {"unit 1 (no absolute unit)", plain, {"-s", "296", "1"}, 72, "300 Undefined"},
      {"unit 3 (centimetre)", plain, {"-s", "296", "3"}, 300 * 2.54, "300 PixelsPerCentimeter"},
      {"no resolution at all", bare, {}, 72, "72 PixelsPerInch"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString in = dir.filePath("in.tif");
    QFile::remove(in);
    ASSERT_TRUE(QFile::copy(row.from, in));
    if (!row.tiffset.isEmpty()) { ASSERT_TRUE(tool(kTiffset, QStringList(row.tiffset) << in)); }
    const ToolRun magick = run(kMagick.left(kMagick.lastIndexOf('/')) + "/identify", {"-format", "%x %U", in});
    EXPECT_EQ(magick.out.trimmed().toStdString(), row.magick);
    const ToolRun info = run(QStringLiteral("/usr/bin/tiffinfo"), {in});
    EXPECT_FALSE((info.out + info.err).contains(QLatin1String("Bad value")));
    for (const char* format : {"png", "tif"}) {
      SCOPED_TRACE(format);
      const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(format));
      QFile::remove(out);
      const ToolRun r = convert(in, out);
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
      EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
      if (QLatin1String(format) == QLatin1String("png")) {
        const QImage got(out);
        ASSERT_FALSE(got.isNull());
        EXPECT_NEAR(got.dotsPerMeterX() * 0.0254, row.dpi, 0.01 * row.dpi);
        EXPECT_NEAR(got.dotsPerMeterY() * 0.0254, row.dpi, 0.01 * row.dpi);
      } else {
        // our TIFF, read by libtiff: the resolution with its unit
        const ToolRun ours = run(QStringLiteral("/usr/bin/tiffinfo"), {out});
        const QString want = row.dpi == 300 * 2.54 ? QStringLiteral("Resolution: 300, 300 pixels/cm")
                                                   : QStringLiteral("Resolution: %1, %1 pixels/inch").arg(row.dpi);
        EXPECT_TRUE(ours.out.contains(want)) << ours.out.toStdString();
      }
    }
  }
}

// A JPEG's EXIF XResolution whose value lies past the end of its EXIF block
// (exiftool: "Bad offset for IFD0 XResolution"): said, the JFIF density
// (150, the EXIF one being 600) taken. The value's last place inside the block, one byte past, at the
// block's end and far past.
TEST(HostTiffWords, AJpegResolutionPastItsExifBlockIsSaid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plain = dir.filePath("plain.jpg");
  ASSERT_TRUE(tool(kMagick, {"-size", "8x6", "gradient:red-blue", "-density", "150", "-units", "PixelsPerInch",
                             plain}));
  ASSERT_TRUE(tool(QStringLiteral("/usr/bin/exiftool"),
                   {"-q", "-overwrite_original", "-EXIF:XResolution=600", "-EXIF:YResolution=600",
                    "-EXIF:ResolutionUnit=inches", plain}));
  const QByteArray bytes = readAll(plain);
  int block = -1, length = 0;
  exifBlockOf(bytes, block, length);
  ASSERT_GT(block, 0);
  struct Row {
    const char* name;
    int offset;  // of the value, in the block
    bool said;
  };
  const Row rows[] = {
      {"its last place inside the block", length - 8, false},
      {"one byte past", length - 7, true},
      {"at the block's end", length, true},
      {"far past", length + 100000, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Tiff exif(bytes.mid(block, length));
    const int e = exif.entry(282);
    ASSERT_GT(e, 0);
    exif.put(e + 8, 4, std::uint32_t(row.offset));
    QByteArray edited = bytes;
    edited.replace(block, length, exif.bytes);
    const QString in = dir.filePath("in.jpg"), out = dir.filePath("out.png");
    ASSERT_TRUE(writeAll(in, edited));
    QFile::remove(out);
    const ToolRun r = convert(in, out);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.contains(QLatin1String("The value of XResolution lies past the end of the EXIF block: 150 "
                                           "pixels per inch were taken")),
              row.said)
        << r.err.toStdString();
    const ToolRun theirs = run(QStringLiteral("/usr/bin/exiftool"), {"-warning", in});
    EXPECT_EQ(theirs.out.contains(QLatin1String("Bad offset for IFD0 XResolution")), row.said)
        << theirs.out.toStdString();
    if (row.said) {
      const QImage got(out);
      EXPECT_NEAR(got.dotsPerMeterX() * 0.0254, 150, 1);
    }
  }
}

// A JPEG's EXIF XResolution stored as a signed rational, as exiftool wrote
// it with the field type changed to SRATIONAL: below 0 it is said with the
// TIFF reader's text and the JFIF density (150) taken, 0 is said as a term
// of 0, 1 and above are taken (the EXIF resolution replaces the JFIF one).
TEST(HostTiffWords, ANegativeSignedJpegResolutionIsSaid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plain = dir.filePath("plain.jpg");
  ASSERT_TRUE(tool(kMagick, {"-size", "8x6", "gradient:red-blue", "-density", "150", "-units", "PixelsPerInch",
                             plain}));
  ASSERT_TRUE(tool(QStringLiteral("/usr/bin/exiftool"),
                   {"-q", "-overwrite_original", "-EXIF:XResolution=600", "-EXIF:YResolution=600",
                    "-EXIF:ResolutionUnit=inches", plain}));
  const QByteArray bytes = readAll(plain);
  int block = -1, length = 0;
  exifBlockOf(bytes, block, length);
  ASSERT_GT(block, 0);
  struct Row {
    const char* name;
    int tag;
    std::int32_t numerator, denominator;
    double dpi;         // along the edited axis
    const char* words;  // empty: nothing said
  };
  const Row rows[] = {
      {"XResolution -1/1", 282, -1, 1, 150, "XResolution -1/1 is not a resolution (a value below 0): 150 pixels "
                                            "per inch were taken"},
      {"XResolution 0/1", 282, 0, 1, 150, "XResolution 0/1 and YResolution 600/1 are not resolutions"},
      {"XResolution 1/1", 282, 1, 1, 1, ""},
      {"XResolution 300/-1", 282, 300, -1, 150, "XResolution 300/-1 is not a resolution (a value below 0)"},
      {"XResolution -300/1", 282, -300, 1, 150, "XResolution -300/1 is not a resolution (a value below 0)"},
      {"XResolution 300/1", 282, 300, 1, 300, ""},
      {"YResolution -1/1", 283, -1, 1, 150, "YResolution -1/1 is not a resolution (a value below 0): 150 pixels "
                                            "per inch were taken"},
      {"YResolution 1/1", 283, 1, 1, 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Tiff exif(bytes.mid(block, length));
    const int e = exif.entry(row.tag);
    ASSERT_GT(e, 0);
    exif.put(e + 2, 2, 10);  // SRATIONAL
    const int at = int(exif.get(e + 8, 4));
    exif.put(at, 4, std::uint32_t(row.numerator));
    exif.put(at + 4, 4, std::uint32_t(row.denominator));
    QByteArray edited = bytes;
    edited.replace(block, length, exif.bytes);
    const QString in = dir.filePath("in.jpg"), out = dir.filePath("out.png");
    ASSERT_TRUE(writeAll(in, edited));
    QFile::remove(out);
    const ToolRun r = convert(in, out);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    if (*row.words) {
      EXPECT_TRUE(r.err.contains(QLatin1String(row.words))) << r.err.toStdString();
    } else {
      EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
    }
    const QImage got(out);
    ASSERT_FALSE(got.isNull());
    const double dpm = row.tag == 282 ? got.dotsPerMeterX() : got.dotsPerMeterY();
    EXPECT_NEAR(dpm * 0.0254, row.dpi, 0.02 * row.dpi);
    // exiftool reads the value as stored
    const ToolRun theirs =
        run(QStringLiteral("/usr/bin/exiftool"), {"-s3", row.tag == 282 ? "-EXIF:XResolution" : "-EXIF:YResolution", in});
    EXPECT_EQ(theirs.out.trimmed().toDouble(), double(row.numerator) / row.denominator) << theirs.out.toStdString();
  }
}

// ---------------------------------------------------------------- SGILog

// Float pictures in SGILog: LogLuv (the float TIFF OpenCV writes, CIE XYZ
// that libtiff decodes into floats) read as sRGB, to OpenCV's own reading
// of its file within a level; LogL (a luminance alone) read as grey on the
// default grey's curve, to the reading of the floats it was made from
// within a level; never a bare "Unsupported color space!". ImageMagick
// reads every one.
TEST(HostTiffWords, SgiLogPicturesAreReadOrNamed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString rgb = dir.filePath("float-rgb.tif"), grey = dir.filePath("float-grey.tif");
  // (tifffile's float TIFFs: ImageMagick's float writer fails on its own
  // Predictor tag)
  ASSERT_TRUE(tool(kPython, {"-c", "import sys, numpy as np, tifffile\n"
                                   "a = np.zeros((6, 8, 3), np.float32)\n"
                                   "a[:, :, 0] = np.linspace(0, 1, 8)\na[:, :, 2] = 0.5\n"
                                   "tifffile.imwrite(sys.argv[1], a, photometric='rgb')\n"
                                   "tifffile.imwrite(sys.argv[2], a[:, :, 0], photometric='minisblack')\n",
                             rgb, grey}));
  const QString opencv = dir.filePath("opencv.tif"), opencvRead = dir.filePath("opencv-read.png"),
                logluv = dir.filePath("logluv.tif"), logl = dir.filePath("logl.tif");
  // OpenCV's file of a ramp of red over a green of 0.25 and blue rising by
  // rows, and OpenCV's own reading of it (linear floats) on the sRGB curve
  ASSERT_TRUE(tool(kPython, {"-c", "import sys, cv2, numpy as np\n"
                                   "a = np.zeros((6, 8, 3), np.float32)\n"
                                   "a[:, :, 2] = np.linspace(0, 1, 8)\na[:, :, 1] = 0.25\n"
                                   "a[:, :, 0] = np.linspace(0, 0.8, 6)[:, None]\n"
                                   "assert cv2.imwrite(sys.argv[1], a)\n"
                                   "b = np.clip(cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED), 0, 1)\n"
                                   "s = np.where(b <= 0.0031308, 12.92 * b, 1.055 * b ** (1 / 2.4) - 0.055)\n"
                                   "assert cv2.imwrite(sys.argv[2], np.round(s * 255).astype(np.uint8))\n",
                             opencv, opencvRead}));
  ASSERT_TRUE(tool(kTiffcp, {"-c", "sgilog", rgb, logluv}));
  // A luminance ramp over 256 columns, dark values densest (the curve is
  // steepest there), with a row above white; tiffcp makes it LogL. Its
  // reading: tifffile's reading of the float file, and ImageMagick's (its
  // 16-bit reading of the same floats), each on the default grey's curve
  // (gamma 2.0). (ImageMagick reads the LogL file itself as its 16-bit
  // logarithm codes, 127 for black; tifffile does not decode SGILog.)
  const QString luminance = dir.filePath("luminance.tif"), lumRead = dir.filePath("luminance-read.png"),
                lumMagick = dir.filePath("luminance-magick.pgm"), lumMagickRead = dir.filePath("luminance-magick.png");
  ASSERT_TRUE(tool(kPython, {"-c", "import sys, numpy as np, tifffile\n"
                                   "a = np.zeros((4, 256), np.float32)\n"
                                   "a[:, :] = (np.arange(256) / 255.0) ** 3\n"
                                   "a[3, :] = 2.0\na[2, 0:8] = [1e-6, 1e-5, 1e-4, 1e-3, 0.01, 0.1, 0.5, 1]\n"
                                   "tifffile.imwrite(sys.argv[1], a, photometric='minisblack')\n"
                                   "b = np.clip(tifffile.imread(sys.argv[1]), 0, 1)\n"
                                   "from PIL import Image\n"
                                   "Image.fromarray(np.round(np.sqrt(b) * 255).astype(np.uint8)).save(sys.argv[2])\n",
                             luminance, lumRead}));
  ASSERT_TRUE(tool(kMagick, {luminance, "-depth", "16", lumMagick}));
  ASSERT_TRUE(tool(kPython, {"-c", "import sys, numpy as np\n"
                                   "from PIL import Image\n"
                                   "b = np.array(Image.open(sys.argv[1])).astype(np.float64) / 65535\n"
                                   "Image.fromarray(np.round(np.sqrt(b) * 255).astype(np.uint8)).save(sys.argv[2])\n",
                             lumMagick, lumMagickRead}));
  ASSERT_TRUE(tool(kTiffcp, {"-c", "sgilog", grey, logl}));
  const QString lumLogL = dir.filePath("luminance-logl.tif");
  ASSERT_TRUE(tool(kTiffcp, {"-c", "sgilog", luminance, lumLogL}));
  // LogL named over uncompressed floats: no decoder gives it luminance
  const QString plainLogL = dir.filePath("plain-logl.tif");
  ASSERT_TRUE(QFile::copy(grey, plainLogL));
  ASSERT_TRUE(tool(kTiffset, {"-s", "262", "32844", plainLogL}));
  struct Row {
    const char* name;
    QString file;
    int status;
    const char* words;  // a part of what is said; empty: no refusal
    QString theirs;     // the outside reading the picture is equal to, within a level
  };
  const Row rows[] = {
      {"float RGB", rgb, 0, "", QString()},
      {"float grey", grey, 0, "", QString()},
      {"OpenCV's float RGB (LogLuv)", opencv, 0, "", opencvRead},
      {"tiffcp's SGILog RGB (LogLuv)", logluv, 0, "", QString()},
      {"tiffcp's SGILog grey (LogL)", logl, 0, "", QString()},
      {"tiffcp's SGILog luminance ramp (LogL), as tifffile reads its floats", lumLogL, 0, "", lumRead},
      {"tiffcp's SGILog luminance ramp (LogL), as ImageMagick reads its floats", lumLogL, 0, "", lumMagickRead},
      {"LogL without SGILog", plainLogL, 3, "LogL (photometric 32844, compression 1)", QString()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString out = dir.filePath("out.png");
    QFile::remove(out);
    const ToolRun r = convert(row.file, out);
    EXPECT_EQ(r.status, row.status) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("Unsupported color space!"))) << r.err.toStdString();
    if (*row.words) { EXPECT_TRUE(r.err.contains(QLatin1String(row.words))) << r.err.toStdString(); }
    EXPECT_EQ(QFile::exists(out), row.status == 0);
    if (!row.theirs.isEmpty()) {
      const QImage got = QImage(out).convertToFormat(QImage::Format_RGB32);
      const QImage want = QImage(row.theirs).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(got.size(), want.size());
      int worst = 0;
      for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
          const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
          const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
          if (d > 1 && worst <= 1)
            ADD_FAILURE() << "at " << x << "," << y << ": " << qRed(a) << " " << qGreen(a) << " " << qBlue(a)
                          << " where the outside reading is " << qRed(b) << " " << qGreen(b) << " " << qBlue(b);
          worst = std::max(worst, d);
        }
      EXPECT_LE(worst, 1);
    }
    EXPECT_TRUE(tool(kMagick, {row.file, dir.filePath("magick.png")}));
  }
}


// ---------------------------------------------------------------- guessed tags

// A directory without PhotometricInterpretation (its tag number changed, as
// a flipped bit does) and a Compression changed to none in a file that keeps
// its Predictor: read as libtiff reads them (samples by their count; the
// strips as stored), and said, naming the tag and what was taken. The
// outside column: ImageMagick's refusal of a file without the tag, and
// libtiff's word for a Predictor its codec does not take (tiffinfo -D).
TEST(HostTiffWords, TagsLibtiffDoesNotTakeAreSaidWithWhatWasTaken) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString palette = dir.filePath("palette.tif"), grey = dir.filePath("grey.tif"), rgb = dir.filePath("rgb.tif"),
                plain = dir.filePath("plain.tif"), zip = dir.filePath("zip.tif"), lzw = dir.filePath("lzw.tif"),
                zipFlat = dir.filePath("zip-flat.tif");
  ASSERT_TRUE(tool(kMagick, {"-size", "16x8", "gradient:red-blue", "-type", "palette", "-depth", "8", palette}));
  ASSERT_TRUE(tool(kMagick, {"-size", "16x8", "gradient:white-black", "-type", "grayscale", "-depth", "8", grey}));
  // (noise, so that the compressed strips hold at least the rows' bytes: a
  // strip that holds fewer is refused as such)
  ASSERT_TRUE(tool(kMagick, {"-size", "32x16", "xc:gray", "-seed", "7", "+noise", "Random", "-depth", "8",
                             "-compress", "none", plain}));
  ASSERT_TRUE(tool(kMagick, {"-size", "32x16", "gradient:red-blue", "-depth", "8", rgb}));
  ASSERT_TRUE(tool(kTiffcp, {"-c", "zip:2", plain, zip}));
  ASSERT_TRUE(tool(kTiffcp, {"-c", "lzw:2", plain, lzw}));
  ASSERT_TRUE(tool(kTiffcp, {"-c", "zip:1", plain, zipFlat}));
  struct GuessedTagRow {
    const char* name;
    QString file;
    int tag;            // the entry edited; 0: the file as written
    bool number;        // its tag number changed (else its value set to `value`)
    std::uint32_t value;
    const char* words;  // what corvanta-host says (a part); empty: nothing
    bool magickRefuses; // ImageMagick refuses the file
    const char* libtiff;// a part of tiffinfo -D's words; empty: none of Predictor
  };
  const GuessedTagRow rows[] = {
      {"palette as written", palette, 0, false, 0, "", false, ""},
      {"palette without Photometric", palette, 262, true, 0,
       "The tag PhotometricInterpretation is missing: its samples (1 a pixel) were read as BlackIsZero "
       "(PhotometricInterpretation 1)",
       true, ""},
      {"grey without Photometric", grey, 262, true, 0,
       "The tag PhotometricInterpretation is missing: its samples (1 a pixel) were read as BlackIsZero", true, ""},
      {"RGB without Photometric", rgb, 262, true, 0,
       "The tag PhotometricInterpretation is missing: its samples (3 a pixel) were read as RGB "
       "(PhotometricInterpretation 2)",
       true, ""},
      {"RGB as written", rgb, 0, false, 0, "", false, ""},
      {"Deflate with Predictor 2 as written", zip, 0, false, 0, "", false, ""},
      {"LZW with Predictor 2 as written", lzw, 0, false, 0, "", false, ""},
      {"Deflate with Predictor 2 made none", zip, 259, false, 1,
       "The tag Predictor 2 does not belong to the Compression 1: the samples were read as stored", false,
       "Unknown field with tag 317"},
      {"LZW with Predictor 2 made none", lzw, 259, false, 1,
       "The tag Predictor 2 does not belong to the Compression 1", false, "Unknown field with tag 317"},
      {"LZW with Predictor 2 made PackBits", lzw, 259, false, 32773, "The tag Predictor 2 does not belong to the "
       "Compression 32773", false, "Unknown field with tag 317"},
      // Predictor 1 is no prediction: nothing of it is left undone (the
      // strips read as stored, a Compression no check tells from a real one)
      {"Deflate with Predictor 1 made none", zipFlat, 259, false, 1, "", false, "Unknown field with tag 317"},
  };
  for (const GuessedTagRow& row : rows) {
    SCOPED_TRACE(row.name);
    Tiff t(readAll(row.file));
    if (row.tag) {
      const int e = t.entry(row.tag);
      ASSERT_GT(e, 0);
      if (row.number)
        t.put(e, 2, std::uint32_t(row.tag) | 0x8000u);
      else
        t.put(e + 8, 2, row.value);
    }
    const QString in = dir.filePath("in.tif"), out = dir.filePath("out.png");
    ASSERT_TRUE(writeAll(in, t.bytes));
    QFile::remove(out);
    const ToolRun r = convert(in, out);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QImage(out).isNull());
    if (*row.words) {
      EXPECT_TRUE(r.err.contains(QLatin1String(row.words))) << r.err.toStdString();
    } else {
      EXPECT_FALSE(r.err.contains(QLatin1String("PhotometricInterpretation")) ||
                   r.err.contains(QLatin1String("Predictor")))
          << r.err.toStdString();
    }
    const QString magickOut = dir.filePath("magick.png");
    EXPECT_EQ(run(kMagick, {in, magickOut}).status != 0, row.magickRefuses);
    QFile::remove(magickOut);
    const ToolRun theirs = run(QStringLiteral("/usr/bin/tiffinfo"), {"-D", in});
    if (*row.libtiff) {
      EXPECT_TRUE(theirs.err.contains(QLatin1String(row.libtiff))) << theirs.err.toStdString();
    } else {
      EXPECT_FALSE(theirs.err.contains(QLatin1String("tag 317"))) << theirs.err.toStdString();
    }
  }
  QFile::remove(dir.filePath("in.tif"));
  QFile::remove(dir.filePath("out.png"));
}

} // namespace HostTiffWordsTests
