#pragma once

// An outside tool or one of our programs run as a real process, for the
// host's tests: in the C locale's words (UTF-8) and without a display, its
// status (-1 when it did not end normally) and both outputs as text. A
// tool that cannot be started fails the test, naming the install script.

#include <gtest/gtest.h>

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

}  // namespace HostTestTools
