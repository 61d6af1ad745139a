// Damaged pictures through `corvanta-host --convert`, as a user meets them:
// files written by an outside program (ImageMagick) with one field edited,
// on disk; the exit status, the words on the command line and the pixels
// written, beside the outside reader's verdict on the same file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace {

const QString kPictureDamageBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kPictureDamageConvert = QStringLiteral("/usr/bin/convert"); // imagemagick (scripts/install-deps.sh)

struct PictureDamageRun {
  int status = -1;
  QString err;
};

PictureDamageRun pictureDamageConvert(const QString& in, const QString& out, const QStringList& options = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
  env.insert("LANG", "C.UTF-8");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(kPictureDamageBin + "/corvanta-host", QStringList{"--convert"} << options << in << out);
  EXPECT_TRUE(p.waitForFinished(120000));
  PictureDamageRun r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// ImageMagick's verdict: 0 when it converts the file without a word, 1 when
// it warns, 2 when it refuses.
int pictureDamageMagickVerdict(const QString& in, const QString& out) {
  QProcess p;
  p.start(kPictureDamageConvert, {in, out});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "cannot run " << kPictureDamageConvert.toStdString() << " (run scripts/install-deps.sh)";
    return -1;
  }
  if (p.exitCode() != 0 || !QFile::exists(out)) return 2;
  return p.readAllStandardError().trimmed().isEmpty() ? 0 : 1;
}

bool pictureDamageMagickWrites(const QStringList& args) {
  QProcess p;
  p.start(kPictureDamageConvert, args);
  const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!ok) ADD_FAILURE() << "ImageMagick could not write the test picture: " << p.readAllStandardError().toStdString();
  return ok;
}

bool pictureDamageEdit(const QString& path, const std::function<void(QByteArray&)>& edit) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = f.readAll();
  edit(bytes);
  f.resize(0);
  f.seek(0);
  return f.write(bytes) == bytes.size();
}

void pictureDamagePutLe32(QByteArray& b, int at, quint32 v) { std::memcpy(b.data() + at, &v, 4); }

struct PictureDamageBmpCase {
  const char* name;
  QStringList magick;
  std::function<void(QByteArray&)> edit;
  int status;             // corvanta-host's exit status
  const char* words;      // what it says (a part of it)
  int magick_verdict;     // ImageMagick's on the same file
  bool partial_converts;  // with --accept-partial the picture is written
};

const QStringList kPictureDamageTrueColour{"-size", "5x3", "gradient:red-blue", "-type", "truecolor"};
const QStringList kPictureDamageTwoColours{"-size", "5x3", "xc:white", "-fill", "black", "-draw", "point 1,1",
                              "-draw", "point 3,0", "-type", "bilevel"};

class HostBmpDamage : public ::testing::TestWithParam<PictureDamageBmpCase> {};

TEST_P(HostBmpDamage, ThroughTheProgram) {
  const PictureDamageBmpCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString in = dir.filePath("picture.bmp"), out = dir.filePath("out.png");
  ASSERT_TRUE(pictureDamageMagickWrites(QStringList(c.magick) << ("BMP3:" + in)));
  ASSERT_TRUE(pictureDamageEdit(in, c.edit));

  EXPECT_EQ(pictureDamageMagickVerdict(in, dir.filePath("magick.png")), c.magick_verdict) << c.name;
  const PictureDamageRun r = pictureDamageConvert(in, out);
  EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QLatin1String(c.words))) << c.name << ": " << r.err.toStdString();
  EXPECT_EQ(QFile::exists(out), c.status == 0) << c.name;
  if (c.status == 0) {
    const QImage written(out);
    EXPECT_EQ(written.size(), QSize(5, 3)) << c.name;
  }
  if (c.partial_converts) {
    const PictureDamageRun partial = pictureDamageConvert(in, out, {"--accept-partial"});
    EXPECT_EQ(partial.status, 0) << c.name << ": " << partial.err.toStdString();
    const QImage written(out);
    ASSERT_EQ(written.size(), QSize(5, 3)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostBmpDamage,
    ::testing::Values(
        PictureDamageBmpCase{"pixels_inside_the_header", kPictureDamageTrueColour, [](QByteArray& b) { pictureDamagePutLe32(b, 10, 20); }, 3,
                "picture.bmp is damaged: its pixel data start at byte 20, inside its headers, which end at byte 54",
                2, false},
        PictureDamageBmpCase{"last_row_cut", kPictureDamageTrueColour, [](QByteArray& b) { b.chop(3); }, 3,
                "picture.bmp is damaged: the file ends before the image is complete", 2, true},
        PictureDamageBmpCase{"padding_cut", kPictureDamageTrueColour, [](QByteArray& b) { b.chop(1); }, 0, "", 2, false},
        PictureDamageBmpCase{"indices_beyond_the_palette", kPictureDamageTwoColours, [](QByteArray& b) { pictureDamagePutLe32(b, 46, 1); }, 0,
                "colour indices beyond the 1 entries of the palette, up to 1; pixels: 13", 1, false},
        PictureDamageBmpCase{"sound", kPictureDamageTwoColours, [](QByteArray&) {}, 0, "", 0, false}),
    [](const ::testing::TestParamInfo<PictureDamageBmpCase>& info) { return std::string(info.param.name); });

}  // namespace
