// CIELab TIFFs made by tifffile (8- and 16-bit, 32 x 24 pseudo-random colours
// over L* 0-100, a* -72..66, b* -80..75) converted by `corvanta-host
// --convert --to-srgb` into TIFF, PNG and BMP, read back by ImageMagick and
// compared with Little CMS's transicc on the same Lab values (double
// precision, no table): every colour sRGB holds within one level of 8 bits.
// And a 16-bit CIELab TIFF converted into TIFF again comes back word for word
// (tifffile compares).
#include "host/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace HostLabToSrgbTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);

using Outcome = HostTestTools::ToolBytes;

// An outside program (or corvanta-host); the test fails when it cannot run.
Outcome run(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
  return HostTestTools::runBytes(program, args, input);
}

// Writes lab8.tif and lab16.tif into the folder and prints the Lab values
// each holds, pixel by pixel, as "L a b" lines: the 8-bit file's first.
const char* kMakeFiles =
    "import sys, os, numpy as n, tifffile as t\n"
    "d = sys.argv[1]\n"
    "r = n.random.default_rng(7)\n"
    "L = r.uniform(0, 100, (24, 32)); A = r.uniform(-72, 66, (24, 32)); B = r.uniform(-80, 75, (24, 32))\n"
    "e = n.stack([n.round(L * 255 / 100), n.round(A).astype(n.int8).view(n.uint8),\n"
    "             n.round(B).astype(n.int8).view(n.uint8)], -1).astype(n.uint8)\n"
    "t.imwrite(os.path.join(d, 'lab8.tif'), e, photometric='cielab')\n"
    "w = n.stack([n.round(L * 65535 / 100).astype(n.uint16), n.round(A * 256).astype(n.int16).view(n.uint16),\n"
    "             n.round(B * 256).astype(n.int16).view(n.uint16)], -1)\n"
    "t.imwrite(os.path.join(d, 'lab16.tif'), w, photometric='cielab')\n"
    "for p in e.reshape(-1, 3):\n"
    "    print('%.6f %.6f %.6f' % (p[0] * 100 / 255, p[1].astype(n.uint8).view(n.int8), "
    "p[2].astype(n.uint8).view(n.int8)))\n"
    "for p in w.reshape(-1, 3):\n"
    "    print('%.6f %.6f %.6f' % (p[0] * 100 / 65535, p[1].view(n.int16) / 256, p[2].view(n.int16) / 256))\n";

class LabToSrgb : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    ASSERT_TRUE(dir_->isValid());
    const Outcome made = run("/usr/bin/python3", {"-c", kMakeFiles, dir_->path()});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    // transicc on every value: sRGB 0..255, unclipped.
    const Outcome lcms = run("transicc", {"-i", "*Lab", "-o", "*sRGB", "-t", "1", "-n"}, made.out);
    ASSERT_EQ(lcms.status, 0) << lcms.err.toStdString();
    reference_ = new std::vector<double>;
    for (const QByteArray& line : lcms.out.split('\n'))
      for (const QByteArray& word : line.simplified().split(' '))
        if (!word.isEmpty()) reference_->push_back(word.toDouble());
    ASSERT_EQ(reference_->size(), size_t(2 * 3 * kPixels));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    delete reference_;
    reference_ = nullptr;
  }
  static QString path(const QString& name) { return dir_->filePath(name); }

  static constexpr int kPixels = 32 * 24;
  static QTemporaryDir* dir_;
  static std::vector<double>* reference_;
};

QTemporaryDir* LabToSrgb::dir_ = nullptr;
std::vector<double>* LabToSrgb::reference_ = nullptr;

struct Case {
  const char* in;
  const char* out;
  int firstValue;  // the reference values' offset: the 8-bit file's, or the 16-bit one's
};

TEST_F(LabToSrgb, EveryFormatWithinOneLevelOfTransiccInGamut) {
  const Case cases[] = {
      {"lab8.tif", "from8.tif", 0},  {"lab8.tif", "from8.png", 0},  {"lab8.tif", "from8.bmp", 0},
      {"lab16.tif", "from16.tif", 1}, {"lab16.tif", "from16.png", 1}, {"lab16.tif", "from16.bmp", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
    const Outcome converted = run(kBin + "/corvanta-host", {"--convert", "--to-srgb", path(c.in), path(c.out)});
    ASSERT_EQ(converted.status, 0) << converted.err.toStdString();
    // ImageMagick's samples on a 16-bit scale, whatever the file's depth
    // (of the first image: a TIFF also holds its preview).
    const Outcome read = run("convert", {path(c.out) + "[0]", "-depth", "16", "-endian", "MSB", "rgb:-"});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    ASSERT_EQ(read.out.size(), kPixels * 6);
    const auto* words = reinterpret_cast<const unsigned char*>(read.out.constData());
    int inGamut = 0, off = 0;
    double worst = 0;
    std::string firsts;
    for (int i = 0; i < kPixels; ++i) {
      const double* want = reference_->data() + (c.firstValue * kPixels + i) * 3;
      if (*std::min_element(want, want + 3) < 0.5 || *std::max_element(want, want + 3) > 254.5) continue;
      ++inGamut;
      double d = 0;
      double got[3];
      for (int k = 0; k < 3; ++k) {
        got[k] = ((words[(i * 3 + k) * 2] << 8) | words[(i * 3 + k) * 2 + 1]) / 257.0;
        d = std::max(d, std::fabs(got[k] - want[k]));
      }
      worst = std::max(worst, d);
      if (d > 1.0 && off++ < 4)
        firsts += " pixel " + std::to_string(i) + ": ours " + std::to_string(got[0]) + "/" + std::to_string(got[1]) +
                  "/" + std::to_string(got[2]) + ", transicc " + std::to_string(want[0]) + "/" +
                  std::to_string(want[1]) + "/" + std::to_string(want[2]) + ";";
    }
    EXPECT_GT(inGamut, 250);
    EXPECT_EQ(off, 0) << off << " of " << inGamut << " in-gamut colours more than a level off (worst " << worst
                      << "):" << firsts;
  }
}

TEST_F(LabToSrgb, SixteenBitLabTiffComesBackWordForWord) {
  const Outcome converted = run(kBin + "/corvanta-host", {"--convert", path("lab16.tif"), path("again16.tif")});
  ASSERT_EQ(converted.status, 0) << converted.err.toStdString();
  const Outcome same = run("/usr/bin/python3",
                           {"-c",
                            "import sys, numpy as n, tifffile as t\n"
                            "a = t.TiffFile(sys.argv[1]); b = t.TiffFile(sys.argv[2])\n"
                            "print(a.pages[0].photometric == b.pages[0].photometric, "
                            "n.array_equal(a.asarray(), b.asarray()))\n",
                            path("lab16.tif"), path("again16.tif")});
  ASSERT_EQ(same.status, 0) << same.err.toStdString();
  EXPECT_EQ(same.out.trimmed(), QByteArray("True True"));
}

}  // namespace HostLabToSrgbTests
