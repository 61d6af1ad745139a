// A photo carrying a Cineon log profile (icc-profiles-free; the TIFF written
// by ImageMagick with the profile assigned), painted by `corvanta-host
// --preset Classic`: the painting is made in 8-bit sRGB and written back in
// the photo's profile, through the joined matrix-shaper from sRGB into the
// log profile, whose output curve has a run of zeros below its black code.
// Flat dark patches painted stay flat (the canvas's strokes aside): each
// patch's mean comes back where Little CMS's own 8-bit round trip of the
// photo into sRGB and back (tificc twice) puts it, within a level and a
// half (two 8-bit roundings and the strokes). The reversed output curve
// took 0 to the run's start and interpolated a 256-entry reversal from
// there: the patches came back up to 9 levels dark.
#include "host/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace HostCineonPaintingTests {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kCineon = QStringLiteral("/usr/share/color/icc/CineonLog_M.icc");
const int kPatch = 96;

using Outcome = HostTestTools::ToolBytes;

Outcome run(const QString& program, const QStringList& args) { return HostTestTools::runBytes(program, args, QByteArray()); }

// The mean of each channel over the middle half of patch i (of a row of
// patches), the picture read by ImageMagick (its first image).
std::array<double, 3> PatchMean(const QString& file, int i) {
  const QString crop = QStringLiteral("%1x%1+%2+%3").arg(kPatch / 2).arg(i * kPatch + kPatch / 4).arg(kPatch / 4);
  const Outcome o = run("convert", {file + "[0]", "-crop", crop, "+repage", "-depth", "8", "rgb:-"});
  EXPECT_EQ(o.status, 0) << o.err.toStdString();
  std::array<double, 3> sum = {0, 0, 0};
  const auto* d = reinterpret_cast<const unsigned char*>(o.out.constData());
  const int n = o.out.size() / 3;
  for (int p = 0; p < n; ++p)
    for (int c = 0; c < 3; ++c) sum[size_t(c)] += d[3 * p + c];
  for (double& s : sum) s /= n > 0 ? n : 1;
  return sum;
}

TEST(CineonPainting, DarkPatchesComeBackAsLittleCmsRoundTripsThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photo = dir.filePath("photo.tif"), ours = dir.filePath("ours.tif");
  const QString srgb = dir.filePath("srgb.tif"), back = dir.filePath("back.tif");
  // just above the log curve's black code (23 of 255), and a dark colour
  const std::vector<std::array<int, 3>> patches = {{26, 26, 26}, {30, 30, 30}, {40, 36, 32}, {60, 50, 45}};
  QStringList args;
  for (const auto& p : patches) {
    args << "-size" << QStringLiteral("%1x%1").arg(kPatch)
         << QStringLiteral("xc:rgb(%1,%2,%3)").arg(p[0]).arg(p[1]).arg(p[2]);
  }
  args << "+append" << "-profile" << kCineon << "-depth" << "8" << photo;
  Outcome o = run("convert", args);
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  o = run(kBin + "/corvanta-host", {"--preset", "Classic", photo, ours});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  o = run("tificc", {"-t0", "-i" + kCineon, "-o*sRGB", photo, srgb});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  o = run("tificc", {"-t0", "-i*sRGB", "-o" + kCineon, srgb, back});
  ASSERT_EQ(o.status, 0) << o.err.toStdString();
  for (size_t i = 0; i < patches.size(); ++i) {
    const std::array<double, 3> a = PatchMean(ours, int(i)), b = PatchMean(back, int(i));
    std::printf("patch %d,%d,%d: ours %.2f %.2f %.2f, Little CMS's round trip %.2f %.2f %.2f\n", patches[i][0],
                patches[i][1], patches[i][2], a[0], a[1], a[2], b[0], b[1], b[2]);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(a[size_t(c)], b[size_t(c)], 1.5) << "patch " << i << " channel " << c;
  }
}

}  // namespace HostCineonPaintingTests
