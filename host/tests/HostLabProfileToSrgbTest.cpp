// CIELab TIFFs carrying a Lab profile (ITULab.icc of Debian's free ICC
// profiles: its tables read the file's Lab as ITU-encoded values) and
// CIELab TIFFs without one, made by Little CMS's tificc (8 bits) and by
// ImageMagick (16 bits; exiftool embeds the profile), converted by
// `corvanta-host --convert --to-srgb`: against transicc's float result on the
// file's own Lab values (read by tifffile), ours at least as close as
// tificc's conversion of the same file at the same depth, over the file and
// colour by colour (within half a level of tificc's own distance).
#include "host/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace HostLabProfileToSrgbTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kItuLab = QStringLiteral("/usr/share/color/icc/ITULab.icc");

using Outcome = HostTestTools::ToolBytes;

Outcome run(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
  return HostTestTools::runBytes(program, args, input);
}

typedef std::array<int, 3> LabSrgbPixel;

// The RGB colours the Lab files are made from: the neutral axis, the dark
// cube and a grid over the whole cube (every fifth level at 8 bits).
std::vector<LabSrgbPixel> LabSrgbSources() {
  std::vector<LabSrgbPixel> px;
  for (int v = 0; v < 256; ++v)
    px.push_back({v, v, v});
  for (int r = 0; r < 16; ++r)
    for (int g = 0; g < 16; ++g)
      for (int b = 0; b < 16; ++b)
        px.push_back({r, g, b});
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15)
        px.push_back({r, g, b});
  return px;
}

// The file's Lab values as "L a b" lines for transicc: CIELab's L* over the
// full range, a* and b* signed (16 bits: in 256ths).
const char* kLabValues =
    "import sys, numpy as n, tifffile as t\n"
    "a = t.imread(sys.argv[1]).reshape(-1, 3)\n"
    "w = a.dtype == n.uint16\n"
    "s = a.view(n.int16 if w else n.int8).reshape(-1, 3)\n"
    "for p, q in zip(a, s):\n"
    "    print('%.6f %.6f %.6f' % (p[0] * 100.0 / (65535 if w else 255), q[1] / (256.0 if w else 1.0), "
    "q[2] / (256.0 if w else 1.0)))\n";

std::vector<LabSrgbPixel> LabSrgbRead(const QString& file, bool sixteen) {
  return HostTestTools::imageMagickRgbSamples(file, sixteen);
}

struct LabSrgbRow {
  const char* name;
  bool sixteen;
  bool profile;  // ITULab.icc embedded; else the file's Lab is CIELab (D50)
  bool byTificc; // made by tificc from the RGB TIFF; else by ImageMagick
};

class LabProfileToSrgb : public ::testing::TestWithParam<LabSrgbRow> {};

TEST_P(LabProfileToSrgb, AtLeastAsCloseToTransiccAsTificcOfTheSameDepth) {
  const LabSrgbRow row = GetParam();
  const int top = row.sixteen ? 65535 : 255;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ppm = dir.filePath("in.ppm"), rgb = dir.filePath("rgb.tif"), lab = dir.filePath("lab.tif");
  const QString ours = dir.filePath("ours.tif"), lcms = dir.filePath("lcms.tif"), outIcc = dir.filePath("out.icc");
  const std::vector<LabSrgbPixel> px = LabSrgbSources();
  {
    QByteArray b = QByteArray("P6\n") + QByteArray::number(int(px.size())) + " 1\n255\n";
    for (const LabSrgbPixel& p : px)
      for (int v : p)
        b.append(char(v));
    QFile f(ppm);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  }
  const QString input = row.profile ? kItuLab : QStringLiteral("*Lab");
  Outcome o;
  if (row.byTificc) {
    o = run("convert", {ppm, "-depth", "8", rgb});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    // into the Lab profile's encoding (embedded), or into CIELab (none)
    o = run("tificc", row.profile ? QStringList{"-o" + kItuLab, "-e", rgb, lab} : QStringList{"-o*Lab", rgb, lab});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
  } else {
    o = run("convert", {ppm, "-colorspace", "Lab", "-depth", row.sixteen ? "16" : "8", lab});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    // ImageMagick's white point and primaries (D65, of the sRGB source) make
    // tificc build an RGB profile of them: the file's Lab is D50 CIELab
    for (const char* tag : {"318", "319"}) {
      o = run("tiffset", {"-u", tag, lab});
      ASSERT_EQ(o.status, 0) << o.err.toStdString();
    }
    if (row.profile) {
      o = run("exiftool", {"-q", "-overwrite_original", "-icc_profile<=" + kItuLab, lab});
      ASSERT_EQ(o.status, 0) << o.err.toStdString();
    }
  }
  o = run(kBin + "/corvanta-host", {"--convert", lab, ours, "--to-srgb"});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  o = run("exiftool", {"-b", "-icc_profile", ours});
  ASSERT_EQ(o.status, 0);
  ASSERT_FALSE(o.out.isEmpty()) << "no profile stored";
  {
    QFile f(outIcc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(o.out);
  }
  QStringList tificc{"-t0", "-o" + outIcc, row.sixteen ? "-w16" : "-w8", lab, lcms};
  if (!row.profile)
    tificc.prepend("-i*Lab");
  o = run("tificc", tificc);
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  const Outcome values = run("/usr/bin/python3", {"-c", kLabValues, lab});
  ASSERT_EQ(values.status, 0) << values.err.toStdString();
  o = run("transicc", {"-t0", "-i" + input, "-o" + outIcc}, values.out);
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  std::vector<std::array<double, 3>> exact;
  std::vector<std::string> labs;
  for (const QByteArray& line : values.out.split('\n'))
    if (!line.isEmpty())
      labs.push_back(line.toStdString());
  for (const QByteArray& line : o.out.split('\n')) {
    double r, g, b;
    if (std::sscanf(line.constData(), " R=%lf G=%lf B=%lf", &r, &g, &b) == 3)
      exact.push_back({r * top / 255.0, g * top / 255.0, b * top / 255.0});
  }
  ASSERT_EQ(exact.size(), px.size());
  ASSERT_EQ(labs.size(), px.size());
  const std::vector<LabSrgbPixel> a = LabSrgbRead(ours, row.sixteen), b = LabSrgbRead(lcms, row.sixteen);
  ASSERT_EQ(a.size(), px.size());
  ASSERT_EQ(b.size(), px.size());
  double oursBy = 0, lcmsBy = 0, beyond = 0;
  size_t oursAt = 0, lcmsAt = 0, beyondAt = 0;
  for (size_t i = 0; i < px.size(); ++i)
    for (size_t c = 0; c < 3; ++c) {
      const double d = std::fabs(a[i][c] - exact[i][c]), e = std::fabs(b[i][c] - exact[i][c]);
      if (d - e > beyond) {
        beyond = d - e;
        beyondAt = i;
      }
      if (d > oursBy) {
        oursBy = d;
        oursAt = i;
      }
      if (e > lcmsBy) {
        lcmsBy = e;
        lcmsAt = i;
      }
    }
  const double level = top / 255.0;
  std::printf("%s: ours %.2f levels (of 8 bits) at Lab %s, tificc %.2f at Lab %s\n", row.name, oursBy / level,
              labs[oursAt].c_str(), lcmsBy / level, labs[lcmsAt].c_str());
  EXPECT_LE(oursBy, lcmsBy) << "ours " << oursBy / level << " at Lab " << labs[oursAt] << ", tificc "
                            << lcmsBy / level << " at Lab " << labs[lcmsAt];
  // and colour by colour never more than half a level farther than tificc
  // (where tificc is right, ours is too)
  std::printf("%s: ours at most %.2f levels farther than tificc, at Lab %s\n", row.name, beyond / level,
              labs[beyondAt].c_str());
  EXPECT_LE(beyond, 0.5 * level) << "ours " << beyond / level << " levels farther than tificc at Lab "
                                 << labs[beyondAt];
}

INSTANTIATE_TEST_SUITE_P(Files, LabProfileToSrgb,
                         ::testing::Values(LabSrgbRow{"TificcItuLabEight", false, true, true},
                                           LabSrgbRow{"TificcCieLabEight", false, false, true},
                                           LabSrgbRow{"MagickItuLabEight", false, true, false},
                                           LabSrgbRow{"MagickItuLabSixteen", true, true, false},
                                           LabSrgbRow{"MagickCieLabSixteen", true, false, false}),
                         [](const ::testing::TestParamInfo<LabSrgbRow>& i) { return std::string(i.param.name); });

}  // namespace HostLabProfileToSrgbTests
