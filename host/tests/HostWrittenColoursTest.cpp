// The colours a written file stands for, for every format the image library
// writes (walked from the format registry) and every colour mode of photo:
// grey without a profile (the default grey) and with Gray.icc
// (icc-profiles-free), RGB in Adobe RGB (colord-data), CMYK without a profile
// (the default CMYK) and CIELab, made by tifffile; each converted by
// `corvanta-host --convert`, with and without --to-srgb, and read back. The
// colours a reader of the file sees in sRGB (through the profile the file
// stands for by its format's row of written colours: the one it embeds, or
// sRGB, sRGB greys, where its readers assume them) are those Little CMS's
// transicc makes of the photo (relative colorimetric), within a level of 8
// bits for every colour sRGB holds (JPEG: within three, at quality 100).
// And the list itself: every writing format has a row for each colour space
// it stores, and no row names a format or colour that is not written.
#include "cmm/PixelFormat.h"
#include "cmm/cProfile.h"
#include "colorstorage/CMMPixelFormat.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/FormatRegistry.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostWrittenColoursTests {

namespace FF = Nuvel::Document::FileFormat;
namespace DS = Nuvel::DataStorage;
namespace CMM = Nuvel::CMM;

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const DS::ColorSpace kSpaces[] = {DS::csGray, DS::csRGB, DS::csCMYK, DS::csLab};
constexpr int kColours = 256; // blocks of 8 x 8 pixels, 16 by 16 of them
constexpr int kBlock = 8;

struct Outcome {
  int status = -1;
  QByteArray out;
  QString err;
};

Outcome run(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("LANG", "C.UTF-8");
  env.remove("LANGUAGE");
  env.remove("LC_ALL");
  p.setProcessEnvironment(env);
  p.start(program, args);
  Outcome r;
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << "cannot run " << program.toStdString()
                  << " (transicc and python3's tifffile are test tools: scripts/install-deps.sh)";
    return r;
  }
  p.write(input);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

struct Photo {
  const char* name;
  DS::ColorSpace space;
  const char* icc;  // the profile tifffile embeds; empty: none
};

const Photo kPhotos[] = {
    {"grey", DS::csGray, ""},
    {"grey-icc", DS::csGray, "/usr/share/color/icc/Gray.icc"},
    {"rgb-icc", DS::csRGB, "/usr/share/color/icc/colord/AdobeRGB1998.icc"},
    {"cmyk", DS::csCMYK, ""},
    {"lab", DS::csLab, ""},
};

// Writes <name>.tif for every photo into the folder: 256 colours in blocks
// of 8 x 8, and prints each photo's colours as transicc reads them (grey and
// RGB 0..255, CMYK per cent of ink, L* a* b*), one line each, photo by photo.
const char* kMakePhotos =
    "import sys, os, numpy as n, tifffile as t\n"
    "d = sys.argv[1]; r = n.random.default_rng(11)\n"
    "def blocks(v): return n.kron(v.reshape(16, 16, -1), n.ones((8, 8, 1), n.uint8)).astype(n.uint8)\n"
    "for name, icc in zip(sys.argv[2::2], sys.argv[3::2]):\n"
    "    b = open(icc, 'rb').read() if icc != '-' else b''\n"
    "    kw = {'extratags': [(34675, 'B', len(b), b, True)]} if b else {}\n"
    "    if name.startswith('grey'):\n"
    "        v = n.arange(256, dtype=n.uint8).reshape(256, 1); ph = 'minisblack'\n"
    "        t.imwrite(os.path.join(d, name + '.tif'), blocks(v)[:, :, 0], photometric=ph, **kw)\n"
    "        for p in v: print(int(p[0]))\n"
    "        continue\n"
    "    if name.startswith('rgb'):\n"
    "        v = r.integers(0, 256, (256, 3)).astype(n.uint8); ph = 'rgb'; text = ['%d %d %d' % tuple(p) for p in v]\n"
    "    elif name.startswith('cmyk'):\n"
    "        v = r.integers(0, 256, (256, 4)).astype(n.uint8); ph = 'separated'\n"
    "        text = [' '.join('%.6f' % (c * 100 / 255) for c in p) for p in v]\n"
    "    else:\n"
    "        L = r.integers(0, 256, 256); A = r.integers(-60, 60, 256); B = r.integers(-60, 60, 256)\n"
    "        v = n.stack([L, A.astype(n.int8).view(n.uint8), B.astype(n.int8).view(n.uint8)], -1).astype(n.uint8)\n"
    "        ph = 'cielab'; text = ['%.6f %d %d' % (l * 100 / 255, a, b) for l, a, b in zip(L, A, B)]\n"
    "    t.imwrite(os.path.join(d, name + '.tif'), blocks(v), photometric=ph, **kw)\n"
    "    for line in text: print(line)\n";

// A profile as an ICC file in the folder, for transicc.
QString iccFile(const QTemporaryDir& dir, const CMM::cProfile::ptr_t& profile, const QString& name) {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  EXPECT_TRUE(profile && profile->Save(buffer)) << name.toStdString();
  const QString path = dir.filePath(name + ".icc");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(buffer.data());
  return path;
}

// transicc's sRGB of the lines of colours (relative colorimetric), three
// numbers per colour, 0..255 unclipped.
std::vector<double> transiccSrgb(const QString& profile, const QByteArray& lines) {
  const Outcome lcms = run("/usr/bin/transicc", {"-i", profile, "-o", "*sRGB", "-t", "1", "-n"}, lines);
  EXPECT_EQ(lcms.status, 0) << lcms.err.toStdString();
  std::vector<double> v;
  for (const QByteArray& line : lcms.out.split('\n'))
    for (const QByteArray& word : line.simplified().split(' '))
      if (!word.isEmpty()) v.push_back(word.toDouble());
  EXPECT_EQ(v.size(), size_t(3 * kColours)) << profile.toStdString();
  return v;
}

std::vector<double> numbers(const QByteArray& text) {
  std::vector<double> v;
  for (const QByteArray& line : text.split('\n'))
    for (const QByteArray& word : line.simplified().split(' '))
      if (!word.isEmpty()) v.push_back(word.toDouble());
  return v;
}

// transicc's values of the lines of colours from one profile into another
// (the system's default intent, perceptual), unclipped.
std::vector<double> transicc(const QString& from, const QString& into, const QByteArray& lines) {
  const Outcome lcms = run("/usr/bin/transicc", {"-i", from, "-o", into, "-t", "0", "-n"}, lines);
  EXPECT_EQ(lcms.status, 0) << lcms.err.toStdString();
  return numbers(lcms.out);
}

CMM_PF sixteenBits(DS::ColorSpace space) {
  switch (space) {
    case DS::csGray: return CMM::Gray_16;
    case DS::csCMYK: return CMM::CMYK_16;
    case DS::csLab: return CMM::Lab_16;
    default: return CMM::RGB_16;
  }
}

// The centre pixel of each block as transicc reads colours of the space.
QByteArray blockColours(const DS::PixelPlane& plane, DS::ColorSpace space) {
  const CMM_PF code = sixteenBits(space);
  const int n = space == DS::csGray ? 1 : space == DS::csCMYK ? 4 : 3;
  QByteArray lines;
  for (int i = 0; i < kColours; ++i) {
    std::uint16_t px[4] = {0, 0, 0, 0};
    const int x = (i % 16) * kBlock + kBlock / 2, y = (i / 16) * kBlock + kBlock / 2;
    DS::getData(plane, Nuvel::IRect(x, y, x + 1, y + 1), px, 8, DS::CMM_PF2PixelFormat(code));
    QStringList words;
    for (int c = 0; c < n; ++c) {
      double v = px[c] / 257.0;                                   // 0..255
      if (space == DS::csCMYK) v = px[c] / 655.35;                // per cent of ink
      if (space == DS::csLab) v = c == 0 ? px[c] / 655.35 : px[c] / 257.0 - 128.0;  // L*, a*, b*
      words << QString::number(v, 'f', 6);
    }
    lines += words.join(' ').toLatin1() + '\n';
  }
  return lines;
}

// The samples a Radiance file holds (ImageMagick's decoding of its RGBE
// pixels, taken as they stand), at the centre pixel of each block, 0..255.
// Our reader tone-corrects every picture it decodes into 0..1 (black and
// white points, and the average of the rest at 0.5), so its values are not
// those of the file.
std::vector<double> radianceSamples(const QString& path) {
  const Outcome r = run("/usr/bin/convert", {path, "-set", "colorspace", "sRGB", "-depth", "32", "-define",
                                             "quantum:format=floating-point", "-endian", "LSB", "rgb:-"});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  constexpr int side = 16 * kBlock;
  std::vector<double> v;
  if (r.out.size() != side * side * 3 * 4) {
    ADD_FAILURE() << "ImageMagick gave " << r.out.size() << " bytes of " << path.toStdString();
    return v;
  }
  for (int i = 0; i < kColours; ++i) {
    const int x = (i % 16) * kBlock + kBlock / 2, y = (i / 16) * kBlock + kBlock / 2;
    for (int c = 0; c < 3; ++c) {
      float f = 0;
      std::memcpy(&f, r.out.constData() + (size_t(y) * side + size_t(x)) * 12 + size_t(c) * 4, 4);
      v.push_back(double(f) * 255.0);
    }
  }
  return v;
}

class WrittenColours : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    FF::RegisterImageFormats();
    dir_ = new QTemporaryDir;
    ASSERT_TRUE(dir_->isValid());
    QStringList args{"-c", kMakePhotos, dir_->path()};
    for (const Photo& p : kPhotos) args << p.name << (*p.icc ? QString::fromLatin1(p.icc) : QStringLiteral("-"));
    const Outcome made = run("/usr/bin/python3", args);
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QList<QByteArray> lines = made.out.split('\n');
    ASSERT_GE(lines.size(), int(std::size(kPhotos)) * kColours);
    for (size_t k = 0; k < std::size(kPhotos); ++k) {
      const Photo& p = kPhotos[k];
      QByteArray colours;
      for (int i = 0; i < kColours; ++i) colours += lines[int(k) * kColours + i] + '\n';
      photoColours_.push_back(colours);
      // the photo's colours: its profile, or the default of its colours
      photoProfiles_.push_back(*p.icc               ? QString::fromLatin1(p.icc)
                               : p.space == DS::csLab ? QStringLiteral("*Lab")
                                                      : iccFile(*dir_, FF::DefaultProfile(p.space), p.name));
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    photoColours_.clear();
    photoProfiles_.clear();
  }

protected:
  static void checkWriters(bool floats, int& cells);
  static QTemporaryDir* dir_;
  static QList<QByteArray> photoColours_;  // as transicc reads them
  static QStringList photoProfiles_;       // ICC files (or transicc's "*Lab")
};

QTemporaryDir* WrittenColours::dir_ = nullptr;
QList<QByteArray> WrittenColours::photoColours_;
QStringList WrittenColours::photoProfiles_;

// The list holds a row for each colour space every writing format stores,
// and only those: a format added to the registry fails here until its rows
// say what its files stand for.
TEST_F(WrittenColours, EveryWritingFormatHasItsRows) {
  int writers = 0;
  for (int t = 0; t < 64; ++t) {
    const std::unique_ptr<FF::FileFormatBase> format(FF::CreateFormat(FF::eFileType(t)));
    const bool writes = format && format->BaseCaps().testFlag(FF::bcCanSave);
    writers += writes ? 1 : 0;
    std::vector<DS::ColorSpace> stored;
    if (writes)
      for (const DS::ColorSpace space : kSpaces) stored.push_back(format->TrueColorSpace(space));
    for (const DS::ColorSpace space : kSpaces) {
      const bool needed = std::find(stored.begin(), stored.end(), space) != stored.end();
      const FF::WrittenColours* row = FF::FindWrittenColours(FF::eFileType(t), space);
      EXPECT_EQ(row != nullptr, needed) << "format " << t << ", colour space " << int(space);
      if (row && format) {
        EXPECT_TRUE(!row->ownProfile || format->BaseCaps().testFlag(FF::bcProfile)) << "format " << t;
      }
    }
  }
  EXPECT_EQ(writers, 8);  // PNG, JPEG, BMP, Radiance, TIFF, ours, PSD, PSB
  for (const FF::WrittenColours& row : FF::WrittenColoursTable())
    EXPECT_EQ(std::count_if(FF::WrittenColoursTable().begin(), FF::WrittenColoursTable().end(),
                            [&](const FF::WrittenColours& o) { return o.format == row.format && o.space == row.space; }),
              1)
        << "format " << int(row.format);
}

// sRGB greys are the sRGB curve's: a grey of the default grey profile
// (gamma 2.0) moves, one of sRGB stays.
TEST_F(WrittenColours, SrgbGreysFollowTheSrgbCurve) {
  const CMM::cProfile::ptr_t grey = FF::SrgbAssumedProfile(DS::csGray);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey.get(), FF::SrgbAssumedProfile(DS::csGray).get());
  const std::vector<double> srgb = transiccSrgb(iccFile(*dir_, grey, "srgb-grey"), [] {
    QByteArray lines;
    for (int v = 0; v < kColours; ++v) lines += QByteArray::number(v) + '\n';
    return lines;
  }());
  for (int v = 0; v < kColours && size_t(3 * v) < srgb.size(); ++v)
    EXPECT_NEAR(srgb[size_t(3 * v)], v, 0.5) << v;
  EXPECT_EQ(FF::SrgbAssumedProfile(DS::csRGB).get(), FF::DefaultProfile(DS::csRGB).get());
}

// Every writing format x photo x with and without --to-srgb, through the
// program a user runs; `floats` takes the formats of float samples only,
// else the others.
void WrittenColours::checkWriters(bool floats, int& cells) {
  cells = 0;
  for (int t = 0; t < 64; ++t) {
    const std::unique_ptr<FF::FileFormatBase> format(FF::CreateFormat(FF::eFileType(t)));
    if (!format || !format->BaseCaps().testFlag(FF::bcCanSave)) continue;
    if ((format->TrueChannelType(DS::ChannelType_u8) == DS::ChannelType_float) != floats) continue;
    const QString extension = QString::fromLatin1(format->Extension());
    for (size_t k = 0; k < std::size(kPhotos); ++k) {
      const Photo& photo = kPhotos[k];
      for (const bool toSrgb : {false, true}) {
        const std::string cell = extension.toStdString() + " from " + photo.name + (toSrgb ? " --to-srgb" : "");
        SCOPED_TRACE(cell);
        const QString out = dir_->filePath(QStringLiteral("out-%1-%2-%3.%4")
                                               .arg(photo.name)
                                               .arg(toSrgb ? 1 : 0)
                                               .arg(t)
                                               .arg(extension));
        QStringList options;
        if (toSrgb) options << "--to-srgb";
        if (format->FileFormatType() == FF::ftJPEG) options << "--jpeg-quality" << "100";
        const Outcome r = run(kBin + "/corvanta-host", QStringList(options) << "--convert"
                                                           << dir_->filePath(QString::fromLatin1(photo.name) + ".tif")
                                                           << out);
        const bool refused = !toSrgb && format->FileFormatType() != FF::ftNuvel && format->FileFormatType() != FF::ftPSD &&
                             format->FileFormatType() != FF::ftPSB && (photo.space == DS::csCMYK || photo.space == DS::csLab) &&
                             format->TrueColorSpace(photo.space) != photo.space;
        if (refused) {
          // CMYK and Lab go into a format of other colours only with --to-srgb
          EXPECT_NE(r.status, 0) << r.err.toStdString();
          EXPECT_FALSE(QFile::exists(out));
          continue;
        }
        FF::FileFormatManager manager(true, true, true, true, true);
        manager.SetSilentMode(true);
        if (r.status == 2 && r.err.contains("no format for")) {
          // A format the stand-in host does not write (ours, PSD, PSB): the
          // library's save of the photo as read, as the editor saves it.
          if (toSrgb) continue;
          DS::PixelPlane read;
          Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> about(new Nuvel::Document::MetaData);
          ASSERT_TRUE(manager.LoadPlane(dir_->filePath(QString::fromLatin1(photo.name) + ".tif"), read, about, nullptr,
                                        nullptr));
          FF::SaveOptionsPtr saveOptions = manager.GetNativeSaveOptions(out, read, about);
          ASSERT_TRUE(saveOptions) << manager.LastErrorText().toStdString();
          ASSERT_TRUE(manager.Save(saveOptions, nullptr)) << manager.LastErrorText().toStdString();
        } else {
          ASSERT_EQ(r.status, 0) << r.err.toStdString();
        }
        ++cells;

        DS::PixelPlane plane;
        Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
        ASSERT_TRUE(manager.LoadPlane(out, plane, metadata, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        const DS::ColorSpace stored = plane.channelSet(DS::cfColor).colorSpace();
        // The file's samples against Little CMS's values of the photo in
        // the profile the file stands for: the one it holds, or sRGB (sRGB
        // greys) where its readers assume it. CMYK and Lab kept as they are
        // are the photo's own samples.
        // The profile is the one ImageMagick finds in the file (ours, which
        // it does not read, by our reader); a file without one stands for
        // sRGB, greys for sRGB greys, as every reader takes it.
        const int n = stored == DS::csGray ? 1 : stored == DS::csCMYK ? 4 : 3;
        std::vector<double> want;
        if (stored == photo.space && (stored == DS::csCMYK || stored == DS::csLab)) {
          want = numbers(photoColours_[k]);
        } else {
          QString target = dir_->filePath(QStringLiteral("held-%1.icc").arg(cells));
          if (format->FileFormatType() == FF::ftNuvel)
            target = iccFile(*dir_, plane.profile() ? plane.profile() : FF::DefaultProfile(stored),
                             QStringLiteral("held-%1").arg(cells));
          else if (run("/usr/bin/convert", {out + "[0]", target}).status != 0 || !QFile::exists(target))
            target = stored == DS::csGray ? iccFile(*dir_, FF::SrgbAssumedProfile(DS::csGray), "srgb-grey")
                                          : QStringLiteral("*sRGB");
          want = transicc(photoProfiles_[k], target, photoColours_[k]);
        }
        const bool hdr = format->FileFormatType() == FF::ftHDR;
        const std::vector<double> have = hdr ? radianceSamples(out) : numbers(blockColours(plane, stored));
        ASSERT_EQ(want.size(), size_t(n * kColours));
        ASSERT_EQ(have.size(), want.size());
        // JPEG at quality 100 moves a block's colour by up to three levels;
        // Radiance's shared exponent keeps 8 bits of the largest component
        // (ImageMagick decodes a mantissa m as m, not m + 0.5: within it).
        // A CMYK profile's tables are evaluated on the engine's grid (up to
        // 7.2 levels from transicc near black, measured); 8-bit samples in
        // the steep dark part of Gray.icc's curve round to 1.3 levels.
        const double tolerance = photo.space == DS::csCMYK && stored != DS::csCMYK ? 8.0
                                 : format->FileFormatType() == FF::ftJPEG            ? 3.0
                                                                                     : 1.5;
        const bool bounded = stored == DS::csGray || stored == DS::csRGB;
        int held = 0, off = 0;
        double worst = 0;
        std::string firsts;
        for (int i = 0; i < kColours; ++i) {
          const double* w = &want[size_t(n * i)];
          if (bounded && (*std::min_element(w, w + n) < -0.5 || *std::max_element(w, w + n) > 255.5)) continue;
          ++held;
          const double bound = tolerance + (hdr ? *std::max_element(w, w + n) / 128.0 : 0.0);
          double d = 0;
          for (int c = 0; c < n; ++c) d = std::max(d, std::fabs(have[size_t(n * i + c)] - w[c]));
          worst = std::max(worst, d);
          if (d > bound && off++ < 3)
            firsts += " colour " + std::to_string(i) + ": file " + std::to_string(have[size_t(n * i)]) +
                      ", transicc " + std::to_string(w[0]) + ";";
        }
        EXPECT_GT(held, kColours / 2);
        EXPECT_EQ(off, 0) << off << " of " << held << " colours off (worst " << worst << "):" << firsts;
      }
    }
  }
}

TEST_F(WrittenColours, EveryWriterStandsForThePhotosColours) {
  // PNG, JPEG, BMP, TIFF with and without --to-srgb (CMYK and Lab into PNG
  // and BMP refused without it), ours, PSD and PSB from the library
  int cells = 0;
  checkWriters(false, cells);
  EXPECT_EQ(cells, 4 * 5 * 2 - 5 + 3 * 5);
}

// Radiance files hold the colours Little CMS makes of the photo, as the file
// stores them (in sRGB, which the file stands for), within the precision of
// the format's shared exponent. The stand-in host writes no Radiance file:
// these are the library's saves of the grey, Gray.icc and Adobe RGB photos
// (CMYK and Lab are refused without --to-srgb, which the library's save does
// not take).
TEST_F(WrittenColours, RadianceFloatsStandForThePhotosColours) {
  int cells = 0;
  checkWriters(true, cells);
  EXPECT_EQ(cells, 3);
}

// The painting's writers Qt brings (PGM here) hold a grey painting in the
// sRGB greys their readers take, as the BMP writer does: the same samples
// for the same painting, and those of the PNG (which embeds the default grey
// profile) as transicc takes them into sRGB.
TEST_F(WrittenColours, PaintingIntoQtsWritersIsInSrgbGreys) {
  const QString photo = dir_->filePath("grey.tif");
  QByteArray samples[3];
  const char* const outs[] = {"painted.bmp", "painted.pgm", "painted.png"};
  for (int i = 0; i < 3; ++i) {
    const QString out = dir_->filePath(QString::fromLatin1(outs[i]));
    const Outcome r = run(kBin + "/corvanta-host", {"--preset", "Classic", photo, out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // the file's samples as they stand, without colour management
    const Outcome raw = run("/usr/bin/convert", {out, "-depth", "8", "gray:-"});
    ASSERT_EQ(raw.status, 0) << raw.err.toStdString();
    samples[i] = raw.out;
    ASSERT_EQ(samples[i].size(), 128 * 128) << outs[i];
  }
  EXPECT_TRUE(samples[0] == samples[1]) << "the BMP and the PGM hold other greys";
  FF::FileFormatManager manager(true, true, true, true, true);
  manager.SetSilentMode(true);
  DS::PixelPlane png;
  Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> about(new Nuvel::Document::MetaData);
  ASSERT_TRUE(manager.LoadPlane(dir_->filePath("painted.png"), png, about, nullptr, nullptr));
  QByteArray lines;
  for (int i = 0; i < 128 * 128; i += 61) lines += QByteArray::number(uchar(samples[2][i])) + '\n';
  const std::vector<double> srgb =
      transicc(iccFile(*dir_, png.profile() ? png.profile() : FF::DefaultProfile(DS::csGray), "painted"),
               iccFile(*dir_, FF::SrgbAssumedProfile(DS::csGray), "srgb-grey"), lines);
  int off = 0, checked = 0;
  for (int i = 0, k = 0; i < 128 * 128 && size_t(k) < srgb.size(); i += 61, ++k, ++checked)
    if (std::fabs(srgb[size_t(k)] - uchar(samples[0][i])) > 1.5 && off++ < 3)
      ADD_FAILURE() << "pixel " << i << ": BMP " << int(uchar(samples[0][i])) << ", the PNG's in sRGB " << srgb[size_t(k)];
  EXPECT_EQ(off, 0) << off << " of " << checked;
  EXPECT_GT(checked, 200);
}

}  // namespace HostWrittenColoursTests
