#include "app/StartUp.h"

#include "RPC/RpcLog.h"
#include "base/Environment.h"
#include "datastorage/TileDataAllocator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QSettings>
#include <QThread>

#include <xcb/xcb.h>

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Nuvel {
namespace StartUp {

void keepLargeBlocksInTheHeap()
{
#ifdef M_MMAP_THRESHOLD
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

namespace {
std::string g_unopenedDisplay;
}

void chooseOffscreenWithoutDisplay()
{
    // An empty value is none (environmentValue): `DISPLAY= program` has no
    // display, and an empty QT_QPA_PLATFORM leaves Qt its default choice.
    char const* platform = environmentValue("QT_QPA_PLATFORM");
    char const* display = environmentValue("DISPLAY");
    if (!platform && !displayNamed()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return;
    }
    // An X display that cannot be opened would end the program inside Qt's
    // platform start: the program renders unseen instead, and the editor
    // window's call says which display it could not open.
    if (display && (!platform || std::strncmp(platform, "xcb", 3) == 0)) {
        xcb_connection_t* connection = xcb_connect(display, nullptr);
        bool const opened = connection && xcb_connection_has_error(connection) == 0;
        if (connection)
            xcb_disconnect(connection);
        if (!opened) {
            g_unopenedDisplay = display;
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
    }
}

std::string unopenedDisplay()
{
    return g_unopenedDisplay;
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
    char const* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0);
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
