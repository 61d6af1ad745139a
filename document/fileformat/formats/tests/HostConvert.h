#pragma once
// The program a user runs, on a file on disk: corvanta-host --convert IN
// OUT (with options before), its exit status, what it says and what it
// wrote. The messages are the English ones.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace FormatTests {

struct HostConvert {
    int status = -1; // -1: it did not finish normally
    QString said;    // its standard error
    QImage written;  // OUT as read back (null when nothing was written)
};

inline HostConvert hostConvert(const QString& in, const QString& out, const QStringList& options = {})
{
    QFile::remove(out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("LANGUAGE");
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    p.setProcessEnvironment(env);
    p.start(QDir(QStringLiteral(CORVANTA_BIN_DIR)).filePath("corvanta-host"),
            QStringList(options) << "--convert" << in << out);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(180000));
    HostConvert r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.said = QString::fromLocal8Bit(p.readAllStandardError());
    if (QFile::exists(out))
        r.written = QImage(out);
    return r;
}

} // namespace FormatTests
