#pragma once

// An outside tool or one of our programs run as a real process, for the
// host's tests: in the C locale's words (UTF-8) and without a display, its
// status (-1 when it did not end normally) and both outputs as text. A
// tool that cannot be started fails the test, naming the install script.

#include <gtest/gtest.h>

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

}  // namespace HostTestTools
