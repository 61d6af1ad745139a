// ICCLab TIFFs (PhotometricInterpretation 9, ICC's Lab encoding: L* 0..255
// or 0..65280 for 0..100, a* and b* unsigned with an offset of 128 or 32768)
// made by tifffile from known Lab values, each with its CIELab twin
// (photometric 8, the same Lab values, a* and b* signed; at 16 bits the
// ICCLab L* codes are multiples of 256, so that the twin holds them exactly), with and without an embedded Lab profile (ITULab.icc):
// `corvanta-host --convert --to-srgb` and plain `--convert` give the twin's
// pixels exactly, and the sRGB is transicc's float result of the same Lab
// values within the row's levels over the colours sRGB holds (tificc, which
// cannot read the ICCLab file, is printed on the twin for comparison). ITU-T T.42's Lab (photometric 10) is refused by name.
#include "host/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace HostIccLabTests {

const QString kIccLabBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kIccLabItuProfile = QStringLiteral("/usr/share/color/icc/ITULab.icc");

// argv: bits, profile or "", ICCLab file, CIELab twin. Prints the Lab values
// as "L a b" lines for transicc. The a* and b* codes: every bound of the
// unsigned encoding, one beside it, and a grid between.
const char* kIccLabMake =
    "import sys, numpy as n, tifffile as t\n"
    "w = sys.argv[1] == '16'\n"
    "top = 65535 if w else 255\n"
    "half = 32768 if w else 128\n"
    "ab = sorted(set([0, 1, half - 1, half, half + 1, top - 1, top] + list(range(0, top + 1, top // 12))))\n"
    "ls = sorted(set([0, 1, top // 2, top - 1, top] + list(range(0, top + 1, top // 10))))\n"
    "ls = sorted(set([l * 256 for l in range(0, 256, 8)] + [256, 32768, 65024, 65280])) if w else ls\n"
    "px = [(l, a, b) for l in ls for a in ab for b in ab]\n"
    "u = n.array([px], dtype=n.uint16 if w else n.uint8)\n"
    "s = u.copy(); s[..., 1:] ^= half\n"
    "if w: s[..., 0] = u[..., 0] // 256 * 257\n"
    "icc = open(sys.argv[2], 'rb').read() if sys.argv[2] else b''\n"
    "tags = [(34675, 7, len(icc), icc, True)] if icc else []\n"
    "t.imwrite(sys.argv[3], u, photometric=9, planarconfig='contig', extratags=tags)\n"
    "t.imwrite(sys.argv[4], s, photometric=8, planarconfig='contig', extratags=tags)\n"
    "for l, a, b in px:\n"
    "    print('%.6f %.6f %.6f' % (l * 100.0 / (65280 if w else 255), (a - half) / (256.0 if w else 1.0), "
    "(b - half) / (256.0 if w else 1.0)))\n";

// The samples of a TIFF as tifffile reads them, one number a line.
const char* kIccLabSamples =
    "import sys, tifffile as t\n"
    "for v in t.imread(sys.argv[1]).reshape(-1).tolist(): print(v)\n";

std::vector<double> iccLabSamples(const QString& file) {
  const HostTestTools::ToolBytes o = HostTestTools::runBytes("/usr/bin/python3", {"-c", kIccLabSamples, file});
  EXPECT_EQ(o.status, 0) << o.err.toStdString();
  std::vector<double> v;
  for (const QByteArray& line : o.out.split('\n'))
    if (!line.isEmpty())
      v.push_back(line.toDouble());
  return v;
}

struct IccLabRow {
  const char* name;
  bool sixteen;
  bool profile;
  double levels; // of 8 bits from transicc, over the colours sRGB holds
};

class IccLabTiff : public ::testing::TestWithParam<IccLabRow> {};

TEST_P(IccLabTiff, ReadsAsItsCieLabTwinAndAsTransiccHasTheSameLab) {
  const IccLabRow row = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString icc = dir.filePath("icclab.tif"), cie = dir.filePath("cielab.tif");
  HostTestTools::ToolBytes o = HostTestTools::runBytes(
      "/usr/bin/python3",
      {"-c", kIccLabMake, row.sixteen ? "16" : "8", row.profile ? kIccLabItuProfile : QString(), icc, cie});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  const QByteArray labs = o.out;
  o = HostTestTools::runBytes("tiffinfo", {icc});
  ASSERT_TRUE(o.out.contains("ICC L*a*b*")) << o.out.toStdString();
  for (const bool toSrgb : {false, true}) {
    const QString a = dir.filePath(toSrgb ? "a-srgb.tif" : "a.tif"), b = dir.filePath(toSrgb ? "b-srgb.tif" : "b.tif");
    QStringList args{"--convert", icc, a};
    if (toSrgb)
      args << "--to-srgb";
    o = HostTestTools::runBytes(kIccLabBin + "/corvanta-host", args);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    args[1] = cie;
    args[2] = b;
    o = HostTestTools::runBytes(kIccLabBin + "/corvanta-host", args);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const std::vector<double> x = iccLabSamples(a), y = iccLabSamples(b);
    ASSERT_FALSE(x.empty());
    ASSERT_EQ(x.size(), y.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i] != y[i] && differ++ == 0)
        first = i;
    EXPECT_EQ(differ, 0u) << (toSrgb ? "--to-srgb" : "--convert") << ": first at sample " << first << ": "
                          << x[first] << " for the twin's " << y[first];
    if (!toSrgb)
      continue;
    // against transicc's float result of the file's own Lab values, into
    // the profile our output carries
    o = HostTestTools::runBytes("exiftool", {"-b", "-icc_profile", a});
    ASSERT_EQ(o.status, 0);
    ASSERT_FALSE(o.out.isEmpty()) << "no profile stored";
    const QString outIcc = dir.filePath("out.icc");
    {
      QFile f(outIcc);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(o.out);
    }
    o = HostTestTools::runBytes(
        "transicc", {"-t0", "-i" + (row.profile ? kIccLabItuProfile : QStringLiteral("*Lab")), "-o" + outIcc}, labs);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    std::vector<double> exact;
    std::vector<bool> inside; // no channel clipped: a colour sRGB holds
    for (const QByteArray& line : o.out.split('\n')) {
      double r, g, bl;
      if (std::sscanf(line.constData(), " R=%lf G=%lf B=%lf", &r, &g, &bl) == 3) {
        const bool in = std::min({r, g, bl}) > 0.001 && std::max({r, g, bl}) < 254.999;
        for (double v : {r, g, bl}) {
          exact.push_back(std::min(255.0, std::max(0.0, v)) * (row.sixteen ? 257.0 : 1.0));
          inside.push_back(in);
        }
      }
    }
    ASSERT_EQ(exact.size(), x.size());
    // tificc's conversion of the CIELab twin into the same profile
    const QString lcms = dir.filePath("lcms.tif");
    QStringList tificc{"-t0", "-o" + outIcc, row.sixteen ? "-w16" : "-w8", cie, lcms};
    if (!row.profile)
      tificc.prepend("-i*Lab");
    o = HostTestTools::runBytes("tificc", tificc);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const std::vector<double> z = iccLabSamples(lcms);
    ASSERT_EQ(z.size(), x.size());
    double worst = 0, lcmsWorst = 0;
    size_t at = 0, count = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      if (!inside[i])
        continue;
      ++count;
      lcmsWorst = std::max(lcmsWorst, std::fabs(z[i] - exact[i]));
      if (std::fabs(x[i] - exact[i]) > worst) {
        worst = std::fabs(x[i] - exact[i]);
        at = i;
      }
    }
    const double level = row.sixteen ? 257.0 : 1.0;
    ASSERT_GT(count, 3 * 200u);
    std::printf("%s: over %zu samples inside sRGB, ours %.3f levels (of 8 bits) from transicc at Lab %s, tificc %.3f\n",
                row.name, count, worst / level, labs.split('\n').value(int(at / 3)).constData(), lcmsWorst / level);
    EXPECT_LE(worst, row.levels * level) << "at Lab " << labs.split('\n').value(int(at / 3)).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, IccLabTiff,
                         ::testing::Values(IccLabRow{"Eight", false, false, 1.0}, IccLabRow{"Sixteen", true, false, 0.1},
                                           IccLabRow{"EightItuLabProfile", false, true, 1.0},
                                           // the CIELab twin's own distance (6.3, at a*
                                           // 127.996) through the profile's 16-bit tables
                                           IccLabRow{"SixteenItuLabProfile", true, true, 6.5}),
                         [](const ::testing::TestParamInfo<IccLabRow>& i) { return std::string(i.param.name); });

// ITU-T T.42's Lab, at both depths and with its Decode tag or without, is
// refused naming it, not as a colour space without a name.
TEST(IccLabTiff, ItuLabIsRefusedByName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* bits : {"8", "16"})
    for (const char* decode : {"", "decode"}) {
      const QString file = dir.filePath(QStringLiteral("itulab%1%2.tif").arg(bits, decode));
      HostTestTools::ToolBytes o = HostTestTools::runBytes(
          "/usr/bin/python3",
          {"-c",
           "import sys, numpy as n, tifffile as t\n"
           "w = sys.argv[1] == '16'\n"
           "tags = [(433, 5, 6, (0, 1, 100, 1, 0, 1, 255, 1, 0, 1, 255, 1) if not w else "
           "(0, 1, 100, 1, 0, 1, 65535, 1, 0, 1, 65535, 1), True)] if sys.argv[2] else []\n"
           "t.imwrite(sys.argv[3], n.zeros((2, 2, 3), n.uint16 if w else n.uint8), photometric=10, "
           "planarconfig='contig', extratags=tags)\n",
           bits, decode, file});
      ASSERT_EQ(o.status, 0) << o.err.toStdString();
      o = HostTestTools::runBytes(kIccLabBin + "/corvanta-host", {"--convert", file, dir.filePath("out.tif")});
      EXPECT_NE(o.status, 0) << bits << decode;
      EXPECT_TRUE(o.err.contains(": Unsupported color space: ITULab (photometric 10), pictures this program does not read"))
          << bits << decode << ": " << o.err.toStdString();
    }
}

}  // namespace HostIccLabTests
