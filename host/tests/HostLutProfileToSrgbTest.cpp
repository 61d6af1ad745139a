// An RGB TIFF carrying a version 4 LUT profile (lutAtoB/lutBtoA, written by
// Little CMS; the TIFF written by ImageMagick with the profile assigned),
// converted by `corvanta-host --convert --to-srgb`, against Little CMS on
// the same file: transicc's float result is the exact value and tificc's
// conversion of the same depth the bound. A version 4 profile in a
// perceptual transform has its black point compensated (our rule; Little
// CMS does it when asked: both are run with -b), so dark colours below the
// profile's black point fall below 0 in XYZ: ours must stay at least as
// close to the exact value as tificc, at 8 and at 16 bits.
#include "colorstorage/tests/LittleCmsLutProfile.h"
#include "host/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace HostLutProfileToSrgbTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);

using Outcome = HostTestTools::ToolBytes;

// An outside program (or corvanta-host); the test fails when it cannot run.
Outcome run(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
  return HostTestTools::runBytes(program, args, input);
}

typedef std::array<int, 3> Pixel;

// The neutral axis, the dark cube (every colour of 0..15 per channel), a
// coarse grid over the whole range; at 16 bits also the first 2048 greys
// and a dark cube of 16-bit steps.
std::vector<Pixel> Samples(bool sixteen) {
  const int s = sixteen ? 257 : 1;
  std::vector<Pixel> px;
  for (int v = 0; v < 256; ++v)
    px.push_back({v * s, v * s, v * s});
  for (int r = 0; r < 16; ++r)
    for (int g = 0; g < 16; ++g)
      for (int b = 0; b < 16; ++b)
        px.push_back({r * s, g * s, b * s});
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17)
        px.push_back({r * s, g * s, b * s});
  if (sixteen) {
    for (int v = 1; v < 2048; ++v)
      px.push_back({v, v, v});
    for (int r = 0; r < 16; ++r)
      for (int g = 0; g < 16; ++g)
        for (int b = 0; b < 16; ++b)
          px.push_back({r * 64, g * 64, b * 64});
  }
  return px;
}

std::vector<Pixel> Read(const QString& file, bool sixteen) {
  return HostTestTools::imageMagickRgbSamples(file, sixteen);
}

struct Worst {
  double by = 0;
  Pixel at = {0, 0, 0};
};

Worst Farthest(const std::vector<Pixel>& in, const std::vector<Pixel>& got, const std::vector<std::array<double, 3>>& exact) {
  Worst w;
  for (size_t i = 0; i < in.size() && i < got.size() && i < exact.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      const double d = std::fabs(got[i][size_t(c)] - exact[i][size_t(c)]);
      if (d > w.by) {
        w.by = d;
        w.at = in[i];
      }
    }
  return w;
}

std::string Name(const Pixel& p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

class LutProfileToSrgb : public ::testing::TestWithParam<bool> {};

TEST_P(LutProfileToSrgb, AtLeastAsCloseToTransiccAsTificcWithBlackPointCompensation) {
  const bool sixteen = GetParam();
  const int top = sixteen ? 65535 : 255;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString lut = dir.filePath("lut4.icc"), ppm = dir.filePath("in.ppm"), tif = dir.filePath("in.tif");
  const QString ours = dir.filePath("ours.tif"), lcms = dir.filePath("lcms.tif"), outIcc = dir.filePath("out.icc");
  {
    QFile f(lut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Nuvel::TestProfiles::LittleCmsLutProfile(4.3));
  }
  const std::vector<Pixel> px = Samples(sixteen);
  {
    QByteArray b = QByteArray("P6\n") + QByteArray::number(int(px.size())) + " 1\n" + QByteArray::number(top) + "\n";
    for (const Pixel& p : px)
      for (int v : p) {
        if (sixteen)
          b.append(char(v >> 8));
        b.append(char(v & 255));
      }
    QFile f(ppm);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  }
  // ImageMagick assigns the profile (the picture has none) and writes the TIFF
  Outcome o = run("convert", {ppm, "-depth", sixteen ? "16" : "8", "-profile", lut, tif});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  o = run(kBin + "/corvanta-host", {"--convert", tif, ours, "--to-srgb"});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  // the sRGB profile ours stored is the output of both Little CMS runs
  o = run("exiftool", {"-b", "-icc_profile", ours});
  ASSERT_EQ(o.status, 0);
  ASSERT_FALSE(o.out.isEmpty()) << "no profile stored";
  {
    QFile f(outIcc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(o.out);
  }
  o = run("tificc", {"-t0", "-b", "-i" + lut, "-o" + outIcc, sixteen ? "-w16" : "-w8", tif, lcms});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  QByteArray values;
  for (const Pixel& p : px) {
    char line[96];
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", p[0] * 255.0 / top, p[1] * 255.0 / top, p[2] * 255.0 / top);
    values += line;
  }
  o = run("transicc", {"-t0", "-b", "-i" + lut, "-o" + outIcc}, values);
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  std::vector<std::array<double, 3>> exact;
  for (const QByteArray& line : o.out.split('\n')) {
    double r, g, b;
    if (std::sscanf(line.constData(), " R=%lf G=%lf B=%lf", &r, &g, &b) == 3)
      exact.push_back({r * top / 255.0, g * top / 255.0, b * top / 255.0});
  }
  ASSERT_EQ(exact.size(), px.size());
  const std::vector<Pixel> a = Read(ours, sixteen), b = Read(lcms, sixteen);
  ASSERT_EQ(a.size(), px.size());
  ASSERT_EQ(b.size(), px.size());
  const Worst w = Farthest(px, a, exact), l = Farthest(px, b, exact);
  std::printf("%d bits: ours %.2f at (%s), tificc -b %.2f at (%s) from transicc -b\n", sixteen ? 16 : 8, w.by,
              Name(w.at).c_str(), l.by, Name(l.at).c_str());
  EXPECT_LE(w.by, l.by) << "ours " << w.by << " at (" << Name(w.at) << "), tificc -b " << l.by << " at (" << Name(l.at)
                        << ")";
}

INSTANTIATE_TEST_SUITE_P(Depths, LutProfileToSrgb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sixteen" : "Eight"; });

}  // namespace HostLutProfileToSrgbTests
