#include "app/StartUp.h"

#include "RPC/RpcLog.h"
#include "base/Environment.h"
#include "base/XDisplay.h"
#include "platform/Places.h"
#include "datastorage/TileDataAllocator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMessageBox>
#include <QMetaObject>
#include <QPluginLoader>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <xcb/xcb.h>

#include <malloc.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvel {
namespace StartUp {

void keepLargeBlocksInTheHeap()
{
#ifdef M_MMAP_THRESHOLD
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

namespace {

WindowRefusal g_refusal;
std::vector<Places::Place> g_placeNotes;
bool g_placeNotesSaid = false;

// The platform Qt 5 takes when QT_QPA_PLATFORM names none (this build's
// QT_QPA_DEFAULT_PLATFORM_NAME; Debian's Qt does not follow
// XDG_SESSION_TYPE).
char const* const kQtDefaultPlatform = "xcb";

// The keys of the platform plugins Qt would find (lower case): the
// "platforms" folder of each library path and QT_QPA_PLATFORM_PLUGIN_PATH,
// each plugin's keys read from its metadata without loading it.
QStringList availablePlatforms()
{
    QStringList folders;
    for (QString const& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    if (char const* extra = environmentValue("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << QString::fromLocal8Bit(extra);
    QStringList keys;
    for (QString const& folder : folders) {
        QDir const dir(folder);
        for (QString const& name : dir.entryList(QDir::Files)) {
            QPluginLoader const loader(dir.filePath(name));
            QJsonObject const meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
            for (QJsonValue const key : meta.value(QStringLiteral("Keys")).toArray())
                keys << key.toString().toLower();
        }
    }
    return keys;
}

// A QT_QPA_PLATFORM entry ("name" or "name:arguments") as Qt takes it: the
// name lower case (Qt lowers it itself), here also without the blanks
// around it, which Qt keeps and then finds no plugin of that name for.
struct PlatformEntry {
    std::string name;       // "" for an entry of blanks
    std::string arguments;  // after the first ':', as given; "" for none
    bool hasArguments = false;
    // The entry Qt is given: its plugin's name, then its arguments.
    std::string forQt() const { return hasArguments ? name + ":" + arguments : name; }
};

PlatformEntry platformEntry(std::string const& entry)
{
    PlatformEntry e;
    std::size_t const colon = entry.find(':');
    std::string name = entry.substr(0, colon);
    std::size_t const first = name.find_first_not_of(" \t\n\r\v\f");
    std::size_t const last = name.find_last_not_of(" \t\n\r\v\f");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    e.name = name;
    e.hasArguments = colon != std::string::npos;
    if (e.hasArguments)
        e.arguments = entry.substr(colon + 1);
    return e;
}

// Whether the X display takes a connection and answers it in time
// (base/XDisplay.h: a server that never answers is one that does not open).
bool xDisplayOpens(char const* display, bool* answered = nullptr)
{
    xcb_connection_t* connection = connectXDisplay(display, nullptr, answered);
    if (connection)
        xcb_disconnect(connection);
    return connection != nullptr;
}

// Qt's offscreen platform opens the X display DISPLAY names (Xlib's
// XOpenDisplay, which waits on the server without a bound) for its OpenGL
// contexts: when that display does not open, or does not answer in time,
// DISPLAY is unset for the process, so that Qt tries none.
void keepOffscreenOffAnUnopenedDisplay()
{
    char const* display = environmentValue("DISPLAY");
    if (display && !xDisplayOpens(display))
        ::unsetenv("DISPLAY");
}

} // namespace

bool waylandAnswers(std::string* where)
{
    if (environmentValue("WAYLAND_SOCKET"))
        return true;  // a connection handed over by the compositor itself
    char const* named = environmentValue("WAYLAND_DISPLAY");
    std::string const name = named ? named : "wayland-0";
    *where = name;
    std::string path = name;
    if (name[0] != '/') {
        std::string const runtime = Places::placePath(Places::PlaceVariable::RuntimeDir);
        if (runtime.empty())
            return false;
        path = runtime + "/" + name;
    }
    *where = path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int const fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool const answered = ::connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

bool settlePlaces()
{
    g_placeNotes = Places::settlePlaceVariables();
    for (Places::Place const& p : g_placeNotes)
        if (p.variable == Places::PlaceVariable::Home && p.value.empty())
            return false;
    return true;
}

QStringList placeNotes()
{
    QStringList lines;
    for (Places::Place const& p : g_placeNotes) {
        QString const name = QString::fromLatin1(Places::definition(p.variable).name);
        QString const given = QString::fromLocal8Bit(p.given.c_str());
        QString const used = QString::fromLocal8Bit(p.value.c_str());
        if (p.variable == Places::PlaceVariable::Home && p.value.empty())
            lines << QCoreApplication::translate("QObject", "HOME names no folder, and the user's account has no home "
                                                            "folder either: set HOME to an absolute folder");
        else if (p.value.empty())
            lines << QCoreApplication::translate("QObject", "%1=\"%2\" is not an absolute folder: it is not used").arg(name, given);
        else if (p.verdict == Places::PlaceVerdict::Relative)
            lines << QCoreApplication::translate("QObject", "%1=\"%2\" is not an absolute path: %3 is used instead")
                         .arg(name, given, used);
        else if (p.verdict == Places::PlaceVerdict::Dropped)
            lines << QCoreApplication::translate("QObject",
                                                 "%1=\"%2\" holds entries that are not absolute paths: %3 is used instead")
                         .arg(name, given, used);
        else
            lines << QCoreApplication::translate("QObject", "%1=\"%2\" names no folder: %3 is used instead")
                         .arg(name, given, used);
    }
    return lines;
}

QStringList placeNotesOnce()
{
    if (g_placeNotesSaid)
        return QStringList();
    g_placeNotesSaid = true;
    return placeNotes();
}

void chooseOffscreenWithoutDisplay()
{
    // Empty or blank is unset, for Qt too: a platform " " is none chosen, a
    // display " " none named.
    for (char const* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (std::getenv(name) && !environmentValue(name))
            ::unsetenv(name);
    char const* chosen = environmentValue("QT_QPA_PLATFORM");
    std::string const list = chosen ? chosen : kQtDefaultPlatform;
    QStringList const available = availablePlatforms();
    // Qt takes the first of the list that starts: so does the probe, and
    // the platform that passes is named alone, so that Qt starts with it.
    // The first one's reason is the one said.
    WindowRefusal first;
    bool firstSet = false;
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t end = list.find(';', at);
        if (end == std::string::npos)
            end = list.size();
        PlatformEntry const entry = platformEntry(list.substr(at, end - at));
        at = end + 1;
        QString const key = QString::fromLocal8Bit(entry.name.c_str());
        if (key.isEmpty())
            continue;
        WindowRefusal why;
        std::string where;
        if (!available.contains(key)) {
            why = {WindowRefusal::NoSuchPlatform, "QT_QPA_PLATFORM", key.toStdString()};
        } else if (key == QLatin1String("xcb")) {
            char const* display = environmentValue("DISPLAY");
            if (!display)
                why = {WindowRefusal::NoDisplay, "DISPLAY", ""};
            else if (bool answered = true; !xDisplayOpens(display, &answered))
                why = {answered ? WindowRefusal::XDisplayUnopened : WindowRefusal::XDisplayUnanswered, "DISPLAY",
                       display};
        } else if (key.startsWith(QLatin1String("wayland"))) {
            if (!waylandAnswers(&where))
                why = {WindowRefusal::WaylandUnanswered, "WAYLAND_DISPLAY", where};
        } else if (key == QLatin1String("offscreen") || key == QLatin1String("minimal")) {
            why = {WindowRefusal::Unseen, "QT_QPA_PLATFORM", key.toStdString()};
        }
        if (why.kind == WindowRefusal::None || why.kind == WindowRefusal::Unseen) {
            // Qt gets the name it knows the plugin by: " offscreen" or
            // "xcb " passed the probe, and Qt, which keeps the blanks,
            // found no such plugin and ended the program.
            if (chosen)
                ::setenv("QT_QPA_PLATFORM", entry.forQt().c_str(), 1);
            if (key == QLatin1String("offscreen"))
                keepOffscreenOffAnUnopenedDisplay();
            // An unseen platform after one that did not start: the window
            // is refused for the first one's reason.
            g_refusal = why.kind == WindowRefusal::Unseen && firstSet ? first : why;
            return;
        }
        if (!firstSet)
            first = why;
        firstSet = true;
    }
    // No platform of the list starts: the program renders unseen, and the
    // editor window's call says why.
    g_refusal = firstSet ? first : WindowRefusal{WindowRefusal::NoSuchPlatform, "QT_QPA_PLATFORM", list};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    keepOffscreenOffAnUnopenedDisplay();
}

WindowRefusal windowRefusal()
{
    return g_refusal;
}

QString windowRefusalText()
{
    WindowRefusal const r = g_refusal;
    QString const value = QString::fromLocal8Bit(r.value.c_str());
    switch (r.kind) {
    case WindowRefusal::XDisplayUnopened:
        return QCoreApplication::translate("QObject", "The editor window cannot open the X display %1: start an X "
                                                      "server there, or set DISPLAY to a display that runs")
            .arg(value);
    case WindowRefusal::XDisplayUnanswered:
        return QCoreApplication::translate("QObject", "The editor window cannot open the X display %1: it takes the "
                                                      "connection but does not answer within %2 seconds. Restart the "
                                                      "X server there (or the ssh connection that forwards it), or "
                                                      "set DISPLAY to a display that runs")
            .arg(value)
            .arg(kXDisplayAnswerMs / 1000);
    case WindowRefusal::WaylandUnanswered:
        return QCoreApplication::translate("QObject", "The editor window cannot reach the Wayland display %1 "
                                                      "(WAYLAND_DISPLAY): start a Wayland compositor there, or set "
                                                      "WAYLAND_DISPLAY to a display that runs")
            .arg(value);
    case WindowRefusal::NoSuchPlatform:
        return QCoreApplication::translate("QObject", "The editor window needs a display, and QT_QPA_PLATFORM names "
                                                      "%1, a platform this program does not have: leave "
                                                      "QT_QPA_PLATFORM unset, or set it to xcb")
            .arg(value);
    case WindowRefusal::Unseen:
        return QCoreApplication::translate("QObject", "The editor window needs a display, and QT_QPA_PLATFORM names "
                                                      "%1, which draws unseen: leave QT_QPA_PLATFORM unset, or set "
                                                      "it to xcb")
            .arg(value);
    case WindowRefusal::NoDisplay:
    case WindowRefusal::None:
        break;
    }
    return QCoreApplication::translate("QObject",
                                       "The editor window needs a display: set DISPLAY to an X display and try again");
}

unsigned applyTileMemorySetting(QSettings const& settings)
{
    using DataStorage::TileDataAllocator;
    unsigned chunks = 0;
    if (TileDataAllocator::parseLimit(std::getenv("CORVANTA_TILE_MEMORY_MB"), &chunks))
        return TileDataAllocator::limit();
    QVariant const value = settings.value(QStringLiteral("TileMemoryMB"));
    if (!value.isValid())
        return TileDataAllocator::limit();
    QByteArray const text = value.toString().toLatin1();
    if (!TileDataAllocator::parseLimit(text.constData(), &chunks)) {
        qWarning("The setting TileMemoryMB=\"%s\" is not a size in MiB: ignored", text.constData());
        return TileDataAllocator::limit();
    }
    TileDataAllocator::setLimit(chunks);
    return TileDataAllocator::limit();
}

bool unseen()
{
    // The platform's name, without its arguments ("offscreen:...").
    char const* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform)
        return false;
    // The first entry's name, as Qt takes it (any case, blanks around it,
    // arguments after it): "Offscreen" left the child started by hand
    // waiting on a box nobody could close.
    std::string const list(platform);
    std::string const name = platformEntry(list.substr(0, list.find(';'))).name;
    return name == "offscreen" || name == "minimal";
}

std::string systemInfo()
{
    utsname u{};
    std::string line = ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("Linux");
    line += " (x86_64)";
    long const processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    long const pages = ::sysconf(_SC_PHYS_PAGES);
    long const pageSize = ::sysconf(_SC_PAGESIZE);
    if (processors > 0 && pages > 0 && pageSize > 0) {
        unsigned long long const mib = (static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)) >> 20;
        line += "  Processors:" + std::to_string(processors) + " RAM:" + std::to_string(mib) + "Mb";
    }
    return line;
}

std::string ownBundle(char const* argv0)
{
    QFileInfo exe(QString::fromLocal8Bit(argv0));
    QDir dir = exe.absoluteDir();
    if (dir.dirName() == QLatin1String("MacOS") || dir.dirName() == QLatin1String("Linux")) {
        QDir up = dir;
        if (up.cdUp() && up.dirName() == QLatin1String("Contents") && up.cdUp())
            return up.absolutePath().toStdString();
    }
    return dir.absolutePath().toStdString();
}

} // namespace StartUp

namespace Thunk {
void NotifyUser(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString const title = QCoreApplication::translate("PluginErrorMessage", "Installation");
    QString const text = QCoreApplication::translate(
        "PluginErrorMessage", "Please drag this file into the Plugins folder of Photoshop or Photoshop Elements.");
    if (StartUp::unseen()) {
        // Nobody could close a box: the message goes to the terminal.
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, nullptr);
    box.setDefaultButton(static_cast<QPushButton*>(nullptr));
    box.exec();
}
} // namespace Thunk
} // namespace Nuvel

void show_string_to_user(char const* text)
{
    Nuvel::RPC::writeDebugLog("__Show string to user__\n");
    QString const message = QString::fromUtf8(text ? text : "");
    std::fprintf(stderr, "RPC Error: %s\n", message.toLocal8Bit().constData());
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || Nuvel::StartUp::unseen())
        return;
    // Shown when the main thread's loop next turns; the caller goes on.
    QMetaObject::invokeMethod(app, [message] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("RPC Error"), QStringLiteral("RPC Error"),
                                    QMessageBox::Ok, nullptr);
        box->setInformativeText(message);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }, Qt::QueuedConnection);
}
