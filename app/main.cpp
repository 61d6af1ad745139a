// Corvanta: the editor application. It runs only as the child process of the
// host plug-in, started as
//     Corvanta CHANNEL THUNKLOG APPLOG
// (the channel file, the shared RPC log and the application log), and serves
// the host's filter selectors until the plug-in lets it go. Started any
// other way it tells the user where it belongs and exits with -1.
//
// For scripts it also answers (nothing is logged):
//     Corvanta --presets               the names of the built-in presets
//     Corvanta --preset-values NAME    a preset's oil codes and values,
//                                      one "0xCODE VALUE" line each
//     Corvanta --preset-descriptor NAME
//                                      a preset as a recorded action in
//                                      corvanta-host's text form: one
//                                      "CODE TYPE VALUE" line per record
//     Corvanta --check-texture LIBRARY NAME
//                                      exit 0 when the canvas texture NAME
//                                      (LIBRARY 1: in the texture library,
//                                      0: an image file) can be loaded
//     Corvanta --check-signature-image FILE
//                                      exit 0 when FILE loads as the
//                                      signature's picture
//     Corvanta --version
//     Corvanta --help                  how the program is used
// (each declared once, in kScriptOptions, which --help lists).
#include "RPC/RpcLog.h"
#include "RPC/glue/GlueFSM.h"
#include "RPC/glue/HostServices.h"
#include "app/AppVars.h"
#include "app/FilterEntry.h"
#include "app/HostWidgets.h"
#include "app/NuvelApplication.h"
#include "app/NuvelLogger.h"
#include "app/Presets.h"
#include "app/StartUp.h"
#include "base/SettingsGuard.h"
#include "datastorage/SwapFile.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "effect/signature/ArtSign.h"
#include "gpu/GLCaps.h"
#include "gui/MouseReleaseHook.h"
#include "RPC/CrashReporter.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#if defined(CORVANTA_SANITIZE)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Nuvel;
using namespace Nuvel::Effect;
using namespace Nuvel::Signature;
using namespace Nuvel::Surface;

namespace {

// A four-character code as its characters when they are printable, else
// in the "0x%08X" form.
std::string codeText(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char const c = static_cast<char>((code >> shift) & 0xFF);
        if (c <= ' ' || c > '~')
            return codeAsString(code);
        text += c;
    }
    return text;
}

// Records as "CODE TYPE VALUE" lines; in texts a backslash is written "\\"
// and a line break "\n".
std::string descriptorText(ParamTree const& records)
{
    std::string out;
    for (auto const& record : records) {
        out += codeText(codeFromString(record.second.get<std::string>("n")));
        out += ' ';
        out += codeText(codeFromString(record.second.get<std::string>("t")));
        out += ' ';
        for (char c : record.second.get<std::string>("v")) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else
                out += c;
        }
        out += '\n';
    }
    return out;
}

int presets(char**)
{
    for (QString const& n : builtInPresetNames())
        std::printf("%s\n", n.toUtf8().constData());
    return 0;
}

int presetValues(char** argv)
{
    OilstrOption o;
    if (!builtInPreset(QString::fromLocal8Bit(argv[2]), &o)) {
        std::fprintf(stderr, "Corvanta: unknown preset \"%s\"\n", argv[2]);
        return 3;
    }
    for (int i = 0; i < 17; ++i)
        std::printf("0x%08lX %d\n", s_oilValues[i].code, o.value(i));
    return 0;
}

int presetDescriptor(char** argv)
{
    ParamTree records;
    if (!builtInPresetRecords(QString::fromLocal8Bit(argv[2]), &records)) {
        std::fprintf(stderr, "Corvanta: unknown preset \"%s\"\n", argv[2]);
        return 3;
    }
    std::fputs(descriptorText(records).c_str(), stdout);
    return 0;
}

int checkTexture(char** argv)
{
    // The texture library lies beside the program.
    int argc = 4;
    QCoreApplication app(argc, argv);
    SurfaceOption option;
    option.texture.library = std::strcmp(argv[2], "0") != 0;
    option.texture.fileName = QString::fromLocal8Bit(argv[3]);
    // The reason in the plain form the window's picture boxes give.
    QString why, plain;
    if (!loadCanvasTexture(option, &why, &plain)) {
        std::fprintf(stderr, "Corvanta: %s\n", (plain.isEmpty() ? why : plain).toLocal8Bit().constData());
        return 3;
    }
    return 0;
}

int checkSignatureImage(char** argv)
{
    // The same reading as the signature stage's.
    int argc = 3;
    QCoreApplication app(argc, argv);
    ArtsignOption option;
    option.image.fileName = QString::fromLocal8Bit(argv[2]);
    QString why, plain;
    if (!ArtSign::signLoadImage(option, &why, &plain)) {
        std::fprintf(stderr, "Corvanta: %s\n", (plain.isEmpty() ? why : plain).toLocal8Bit().constData());
        return 3;
    }
    return 0;
}

int version(char**)
{
    std::printf("%s\n", AppVars::productTitle().toUtf8().constData());
    return 0;
}

int help(char**);

// The program's own options for scripts, each once: `Corvanta --help` and
// the dispatch both come from this list, so an option is never answered
// without being listed, nor listed without being answered.
struct ScriptOption {
    char const* name;
    int values;         // the words after the name
    char const* usage;  // the values as the usage line names them
    char const* help;   // one or more lines, each with its line break
    int (*run)(char** argv);
};
ScriptOption const kScriptOptions[] = {
    {"--presets", 0, "", "the names of the built-in presets\n", presets},
    {"--preset-values", 1, "NAME", "a preset's oil codes and values, one\n\"0xCODE VALUE\" line each\n", presetValues},
    {"--preset-descriptor", 1, "NAME",
     "a preset as a recorded action in\ncorvanta-host's text form (\"CODE TYPE VALUE\"\nlines, for corvanta-host "
     "--descriptor FILE)\n",
     presetDescriptor},
    {"--check-texture", 2, "LIBRARY NAME",
     "exit 0 when the canvas texture NAME can be\nloaded (LIBRARY 1: from the texture library\nbeside the program, 0: "
     "an image file)\n",
     checkTexture},
    {"--check-signature-image", 1, "FILE",
     "exit 0 when FILE loads as the signature's\npicture (else its reason on stderr,\nstatus 3)\n",
     checkSignatureImage},
    {"--version", 0, "", "the product's name and version\n", version},
    {"--help", 0, "", "this text\n", help},
};

// How the program is used on this system, for `Corvanta --help`: the text
// around the list of options above.
char const* const kHelpIntro =
    "Corvanta is the editor application of the Corvanta oil-painting filter. It is\n"
    "not started by hand: an image editor loads the filter plug-in\n"
    "CorvantaPlugin.so, and the plug-in starts Corvanta as its child process,\n"
    "   Corvanta CHANNEL THUNKLOG APPLOG\n"
    "(the channel file in the runtime folder, the shared RPC log and the\n"
    "application log), and relays the editor's filter calls to it over shared\n"
    "memory.\n"
    "\n"
    "On Linux no image editor with this plug-in interface exists; corvanta-host\n"
    "stands in for one:\n"
    "   scripts/paint.sh photo.jpg painting.png       (builds on first use)\n"
    "   corvanta-host --preset \"Intense Oil+Canvas\" photo.jpg painting.png\n"
    "Both take --help. CORVANTA_CHILD_EXECUTABLE tells the plug-in which\n"
    "Corvanta to start (default: Corvanta beside the plug-in).\n"
    "\n"
    "Its own options answer scripts and log nothing:\n";

int help(char**)
{
    std::string usage = "Usage: Corvanta";
    std::string line = usage;
    for (ScriptOption const& o : kScriptOptions) {
        std::string const word = std::string(&o == kScriptOptions ? " " : " | ") + o.name + (*o.usage ? " " : "") + o.usage;
        if (line.size() + word.size() > 78) {
            usage += "\n";
            line = "               ";
            usage += line;
        }
        usage += word;
        line += word;
    }
    std::printf("%s\n\n%s", usage.c_str(), kHelpIntro);
    for (ScriptOption const& o : kScriptOptions) {
        std::string const head = std::string("  ") + o.name + (*o.usage ? " " : "") + o.usage;
        std::string text = o.help;
        bool first = true;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t const end = text.find('\n', at);
            std::string const part = text.substr(at, end - at);
            if (first && head.size() < 32)
                std::printf("%-32s%s\n", head.c_str(), part.c_str());
            else if (first)
                std::printf("%s\n%-32s%s\n", head.c_str(), "", part.c_str());
            else
                std::printf("%-32s%s\n", "", part.c_str());
            first = false;
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    return 0;
}

int scriptHelper(int argc, char** argv, bool* handled)
{
    *handled = false;
    if (argc < 2)
        return 0;
    // -h is --help's short name.
    if (std::strcmp(argv[1], "-h") == 0 || (argc >= 2 && std::strcmp(argv[1], "--help") == 0)) {
        *handled = true;
        return help(argv);
    }
    for (ScriptOption const& o : kScriptOptions) {
        if (std::strcmp(argv[1], o.name) == 0 && argc == 2 + o.values) {
            *handled = true;
            return o.run(argv);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything reads a place (the settings, the swap file, the
    // logs): the variables that name them by their one rule.
    if (!StartUp::settlePlaces()) {
        for (QString const& note : StartUp::placeNotes())
            std::fprintf(stderr, "Corvanta: %s\n", note.toLocal8Bit().constData());
        return 3;
    }
    // First of all: the catcher of the next left mouse release goes onto
    // every application object this process makes.
    GUI::install_mouse_grabber();
    StartUp::keepLargeBlocksInTheHeap();
    // Canvas texture files are read through the format manager.
    Document::FileFormat::RegisterImageFormats();

    // Before any settings object reads the user's settings files.
    guardUserSettings({AppVars::companyName(), QStringLiteral("NuvelShared")});

    bool handled = false;
    int const helper = scriptHelper(argc, argv, &handled);
    if (handled)
        return helper;

    // A child started without any display renders unseen.
    StartUp::chooseOffscreenWithoutDisplay();
    // QtWebEngine (the sign-in browser's module, loaded later) needs GL
    // contexts shared from the application object's start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    if (argc < 4) {
        std::fputs("Corvanta: this program is started by the filter plug-in; on Linux paint through "
                   "corvanta-host or scripts/paint.sh (Corvanta --help says more)\n",
                   stderr);
        Thunk::NotifyUser(argc, argv);
        return -1;
    }
    std::string const sharedFilePath = argv[1];
    std::string const thunkLogPath = argv[2];
    std::string const appLogPath = argv[3];

    RPC::SetupLogFiles(thunkLogPath.c_str(), appLogPath.c_str());
    NuvelLogger::SetLogFileName(appLogPath.c_str());
    NuvelLogger::install();
    RPC::setShowStringHandler(show_string_to_user);
    GPU::OGL::SetDefaultSurfaceFormat(); // before the application object
    Host::setApplicationFactory([] { return static_cast<QApplication*>(new NuvelApplication); });

    {
        QSettings const settings(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
        unsigned const cap = StartUp::applyTileMemorySetting(settings);
        RPC::writeDebugLog("Tile memory cap: %u MiB\n", cap);
    }
    RPC::writeDebugLog("System info:\n\t%s\n", StartUp::systemInfo().c_str());
    RPC::writeDebugLog("[GlueMain] Start\n");

    int result = 0;
    {
        CrashReporter reporter(nullptr); // the main bundle
        Glue::setFilterEntry(slave_ENTRYPOINT);
        result = Glue::work_as_slave(sharedFilePath.c_str());
        RPC::writeDebugLog("[GlueMain] Finish\n");
    }
    // The painting is with the host and the channel is closed, and the
    // plug-in waits for this process to end before the host goes on. What
    // an ordinary return would still do (join the worker pool, run the
    // static destructors, hand the tile memory back chunk by chunk while the
    // workers live) the kernel does at once: the process ends here with the
    // same status, after its swap file is gone. The logs are written
    // unbuffered; an application object still alive writes its settings as
    // it goes (the calls end theirs).
    Host::destroyQApp();
    DataStorage::SwapFile::instance()->remove();
    removeGuardedSettingsFolder();
    std::fflush(nullptr);
#if defined(CORVANTA_SANITIZE)
    // _exit skips the leak check of the sanitizer build: it runs here.
    __lsan_do_leak_check();
#endif
    ::_exit(result);
}
