// Corvanta: the editor application. It runs as the child process of the
// host plug-in, started as
//     Corvanta CHANNEL THUNKLOG APPLOG
// (the channel file, the shared RPC log and the application log), and serves
// the host's filter selectors until the plug-in lets it go.
//
// For scripts it also answers:
//     Corvanta --presets               the names of the built-in presets
//     Corvanta --preset-values NAME    a preset's oil codes and values,
//                                      one "0xCODE VALUE" line each
//     Corvanta --version
#include "RPC/RpcLog.h"
#include "RPC/glue/GlueFSM.h"
#include "app/AppLog.h"
#include "app/AppVars.h"
#include "app/FilterEntry.h"
#include "app/Presets.h"
#include "plugin/CrashReporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Nuvel;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: Corvanta CHANNEL THUNKLOG APPLOG | --presets | --preset-values NAME | --version\n");
    return 2;
}

// The bundle that holds this executable (Contents/MacOS/Corvanta), or the
// executable's folder when it does not live in a bundle.
std::string ownBundle(char const* argv0)
{
    QFileInfo exe(QString::fromLocal8Bit(argv0));
    QDir dir = exe.absoluteDir();
    if (dir.dirName() == QLatin1String("MacOS") || dir.dirName() == QLatin1String("Linux")) {
        dir.cdUp();
        if (dir.dirName() == QLatin1String("Contents"))
            dir.cdUp();
    }
    return dir.absolutePath().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", AppVars::productTitle().toUtf8().constData());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--presets") == 0) {
        for (QString const& n : builtInPresetNames())
            std::printf("%s\n", n.toUtf8().constData());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--preset-values") == 0) {
        OilstrOption o;
        if (!builtInPreset(QString::fromLocal8Bit(argv[2]), &o)) {
            std::fprintf(stderr, "Corvanta: unknown preset \"%s\"\n", argv[2]);
            return 3;
        }
        for (int i = 0; i < 17; ++i)
            std::printf("0x%08lX %d\n", s_oilValues[i].code, o.value(i));
        return 0;
    }
    if (argc != 4 || argv[1][0] == '-')
        return usage();

    // A child started without any display renders unseen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    RPC::SetupLogFiles(argv[2], argv[3]);
    AppVars::applyIdentity();
    AppLog::install(QString::fromLocal8Bit(argv[3]));

    CrashReporter reporter(ownBundle(argv[0]));
    Glue::setFilterEntry(slave_ENTRYPOINT);
    return Glue::work_as_slave(argv[1]);
}
