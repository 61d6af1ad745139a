/*
 * Sends Qt messages through one handler that opens, appends to and closes the file for each
 * message, under a mutex; install sets the path the handler reads.
 */
#include "app/AppLog.h"

#include "RPC/RpcLog.h"
#include "app/AppVars.h"

#include <QByteArray>
#include <QMutex>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace Nuvel {
namespace AppLog {

namespace {
QByteArray g_path;
QMutex g_mutex;

char const* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

void handler(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    QByteArray text = message.toUtf8();
    // Trailing newlines go, since the line gets its own; newlines inside the text stay.
    while (text.endsWith('\n'))
        text.chop(1);
    QByteArray const line = QByteArray("[") + Thunk::CurrentTime().c_str() + "] " + levelName(type) + ": " + text + "\n";
    {
        QMutexLocker lock(&g_mutex);
        // O_NOFOLLOW makes the open fail when the path is a symbolic link; the line then misses
        // the file, but critical and fatal ones still go to standard error.
        int const fd = ::open(g_path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ssize_t const n = ::write(fd, line.constData(), static_cast<size_t>(line.size()));
            (void)n;
            ::close(fd);
        }
    }
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    if (type == QtFatalMsg)
        std::abort();
}
}  // namespace

void install(QString const& file)
{
    // Set before the handler goes in, because the handler reads it without a check.
    g_path = (file.isEmpty() ? AppVars::logsFolder() + QStringLiteral("/Corvanta.log") : file).toLocal8Bit();
    qInstallMessageHandler(handler);
}

QString path() { return QString::fromLocal8Bit(g_path); }

}  // namespace AppLog
}  // namespace Nuvel
