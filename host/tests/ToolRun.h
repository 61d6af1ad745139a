#pragma once

// An outside tool or one of our programs run as a real process, for the
// host's tests: in the C locale's words (UTF-8) and without a display, its
// status (-1 when it did not end normally) and both outputs as text. A
// tool that cannot be started fails the test, naming the install script.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace HostTestTools {

struct ToolRun {
  int status = -1;
  QString out, err;
};

inline ToolRun run(const QString& program, const QStringList& args) {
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

// The same with bytes given on standard input and its standard output as
// bytes (pixels, profiles, Little CMS's numbers).
struct ToolBytes {
  int status = -1;
  QByteArray out;
  QString err;
};

inline ToolBytes runBytes(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
  env.insert("LANG", "C.UTF-8");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // ImageMagick's answer must not depend on the core count.
  env.insert("MAGICK_THREAD_LIMIT", "1");
  p.setProcessEnvironment(env);
  p.start(program, args);
  ToolBytes r;
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << program.toStdString() << " is missing: run scripts/install-deps.sh";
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

// The RGB samples of a picture ImageMagick reads (its first image), in row
// order, at 8 or 16 bits.
inline std::vector<std::array<int, 3>> imageMagickRgbSamples(const QString& file, bool sixteen) {
  const ToolBytes o = runBytes(QStringLiteral("convert"), {file + QStringLiteral("[0]"), QStringLiteral("-depth"),
                                                           sixteen ? QStringLiteral("16") : QStringLiteral("8"),
                                                           QStringLiteral("-endian"), QStringLiteral("MSB"),
                                                           QStringLiteral("rgb:-")});
  EXPECT_EQ(o.status, 0) << o.err.toStdString();
  std::vector<std::array<int, 3>> px;
  const int step = sixteen ? 2 : 1;
  const auto* d = reinterpret_cast<const unsigned char*>(o.out.constData());
  for (int i = 0; i + 3 * step <= o.out.size(); i += 3 * step) {
    std::array<int, 3> p{};
    for (int c = 0; c < 3; ++c)
      p[size_t(c)] = sixteen ? (d[i + 2 * c] << 8 | d[i + 2 * c + 1]) : d[i + c];
    px.push_back(p);
  }
  return px;
}

}  // namespace HostTestTools
