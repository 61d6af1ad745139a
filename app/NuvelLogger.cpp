/*
 * Filters Qt messages, turns those that remain into text records and writes them to a log file or
 * the standard error. Both handler forms end in writeRecord, which decides in order: type, header,
 * file, terminal, abort. Path, mask and header flag are shared by the whole process and may be
 * used from several threads, hence the lock and the atomics.
 */
#include "app/NuvelLogger.h"

#include "app/AppVars.h"

#include "RPC/RpcLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {
// Guards g_path, which a thread may replace while another is logging.
std::mutex g_pathLock;
std::string g_path;
// 7 is 1 + 2 + 4, so all three options are on at the start.
std::atomic<int> g_mask{7};
std::atomic<bool> g_headerWritten{false};

} // namespace

void NuvelLogger::SetLogFileName(char const* path)
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    // Null or an empty text means no log file; records then go to the standard error.
    g_path = path ? path : "";
}

NuvelLogger::Options NuvelLogger::getMask() { return Options(g_mask.load()); }
void NuvelLogger::setMask(Options mask) { g_mask.store(int(mask)); }

namespace {
void writeRecord(QtMsgType type, QString const& text)
{
    // Done before the switch, which would drop such a message if it came as a warning.
    QtMsgType const effective = text.startsWith(QLatin1String("Object::connect")) ? QtFatalMsg : type;
    QString tagged;
    switch (effective) {
    case QtDebugMsg:
    case QtWarningMsg:
    case QtInfoMsg:
        return;
    case QtCriticalMsg:
        if (!(g_mask.load() & NuvelLogger::LogCritical))
            return;
        tagged = QStringLiteral(" C: ") + text;
        break;
    case QtFatalMsg:
        tagged = QStringLiteral(" F: ") + text;
        break;
    default:
        tagged = QStringLiteral("U[%1] :").arg(int(effective)) + text;
        break;
    }
    QString record;
    // exchange sets the flag and returns its old value in one step, so of several threads only one
    // writes the header. Messages dropped above don't use it up.
    if (!g_headerWritten.exchange(true)) {
        record = QStringLiteral("\n\n\nAPPLICATION: ") + Nuvel::AppVars::applicationName() +
                 QStringLiteral("\nREVISION:    ") + Nuvel::AppVars::applicationBuildRev() +
                 QStringLiteral("\nDATE:        ") + QDateTime::currentDateTime().toString(Qt::ISODate) +
                 QStringLiteral("\n\n");
    }
    record += tagged;
    if (!tagged.endsWith(QLatin1Char('\n')))
        record += QLatin1Char('\n');

    std::string path;
    {
        // The path is copied under the lock and the file written after it is released, so slow
        // output doesn't hold up a thread that sets a new path.
        std::lock_guard<std::mutex> lock(g_pathLock);
        path = g_path;
    }
    bool logged = false;
    if (!path.empty()) {
        // Opened and closed for each record, so a changed path takes effect with the next one.
        int const fd = Nuvel::RPC::openLogForAppend(path.c_str());
        if (fd >= 0) {
            QByteArray const bytes = record.toUtf8();
            Nuvel::RPC::writeWhole(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
            ::close(fd);
            logged = true;
        }
    }
    // The standard error is the user's terminal (the host's): a record
    // goes there only when no log took it, or when it ends the process.
    if (!logged || effective == QtFatalMsg) {
        // The log gets UTF-8, the terminal the encoding of the user's locale.
        QByteArray const local = record.toLocal8Bit();
        std::fwrite(local.constData(), 1, static_cast<std::size_t>(local.size()), stderr);
    }
    // Comes last, so the record is written before the process ends.
    if (effective == QtFatalMsg)
        std::abort();
}

} // namespace

void NuvelLogger::nuvelMessageOutput(QtMsgType type, char const* message)
{
    // Latin-1 maps each byte to one character, so no input fails to convert; null is logged as an
    // empty text.
    writeRecord(type, QString::fromLatin1(message ? message : ""));
}

void NuvelLogger::messageHandler(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    writeRecord(type, message);
}

void NuvelLogger::install() { qInstallMessageHandler(&NuvelLogger::messageHandler); }

void NuvelLogger::resetHeader() { g_headerWritten.store(false); }
