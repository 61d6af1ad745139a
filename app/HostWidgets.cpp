/*
 * Shows alerts, lets the user pick a colour and creates or deletes the Qt application object
 * around a filter call. Both alerts take the same path: a replacement handler if one is set,
 * stderr when no window could be seen, else a message box on the application's thread. The colour
 * choice goes to the host's picker when the filter record offers it, and to Qt's dialog otherwise.
 * makeQAppValid must come before any dialog, and destroyQApp ends what it began.
 */
#include "app/HostWidgets.h"

#include "RPC/glue/HostServices.h"
#include "app/AppVars.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <stdexcept>

namespace Nuvel {
namespace Host {

namespace {
// These hooks are read without a lock, so set them before another thread can raise an alert.
void (*g_messageHandler)(const char*) = nullptr;
std::function<QApplication*()> g_factory;
std::function<void(const QString&, const QString&)> g_appMessageHandler;
}  // namespace

void setSystemMessageHandler(void (*handler)(const char*)) { g_messageHandler = handler; }

void systemShowMessage(const char* text) {
  if (g_messageHandler) {
    g_messageHandler(text);
    return;
  }
  QCoreApplication* app = QCoreApplication::instance();
  // Without a widget application, or on a platform nobody can see (offscreen,
  // minimal), a modal box would wait forever: the alert goes to stderr.
  const QString platform = QGuiApplication::platformName();
  // The cast also fails for a null pointer, so past this test the application object exists and
  // its thread can be asked for.
  if (!qobject_cast<QApplication*>(app) || platform == QLatin1String("offscreen") ||
      platform == QLatin1String("minimal")) {
    std::fprintf(stderr, "RPC Error: %s\n", text);
    return;
  }
  const QString message = QString::fromUtf8(text);
  auto show = [message] {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("RPC Error"), QString(), QMessageBox::Ok);
    box.setInformativeText(message);
    box.exec();
  };
  // A blocking queued call to one's own thread would deadlock, so the application's thread shows
  // the box directly. Another thread waits until that thread's event loop has run it.
  if (QThread::currentThread() == app->thread())
    show();
  else
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

void setApplicationMessageHandler(std::function<void(const QString& title, const QString& text)> handler) {
  g_appMessageHandler = std::move(handler);
}

void showApplicationMessage(const QString& text) {
  const QString title = AppVars::applicationName();
  // A handler gets the title as well and replaces the box on every platform, because it is tested
  // before the platform.
  if (g_appMessageHandler) {
    g_appMessageHandler(title, text);
    return;
  }
  QCoreApplication* app = QCoreApplication::instance();
  const QString platform = QGuiApplication::platformName();
  if (!qobject_cast<QApplication*>(app) || platform == QLatin1String("offscreen") ||
      platform == QLatin1String("minimal")) {
    std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    return;
  }
  auto show = [title, text] {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
  };
  // Same rule as in systemShowMessage: direct on the application's thread, blocking from any
  // other.
  if (QThread::currentThread() == app->thread())
    show();
  else
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

bool getColor(QColor& color, QWidget* parent) {
  if (filterRecord && filterRecord->colorServices && !dontUseHostColorPicker) {
    // Zeroed first, so components not set below, such as the fourth one for an RGB colour, are 0.
    ColorServicesInfo info{};
    info.infoSize = sizeof(ColorServicesInfo);
    info.selector = plugIncolorServicesChooseColor;
    info.resultSpace = plugIncolorServicesRGBSpace;
    if (color.spec() == QColor::Rgb) {
      info.sourceSpace = plugIncolorServicesRGBSpace;
      info.colorComponents[0] = static_cast<std::int16_t>(color.red());
      info.colorComponents[1] = static_cast<std::int16_t>(color.green());
      info.colorComponents[2] = static_cast<std::int16_t>(color.blue());
    } else if (color.spec() == QColor::Cmyk) {
      info.sourceSpace = plugIncolorServicesCMYKSpace;
      info.colorComponents[0] = static_cast<std::int16_t>(color.cyan());
      info.colorComponents[1] = static_cast<std::int16_t>(color.magenta());
      info.colorComponents[2] = static_cast<std::int16_t>(color.yellow());
      info.colorComponents[3] = static_cast<std::int16_t>(color.black());
    } else {
      info.sourceSpace = plugIncolorServicesRGBSpace;
    }
    // Any non-zero result, cancel or failure, leaves before the caller's colour is touched.
    if (myColorServicesProc(&info) != 0) return false;
    // The components are read as red, green and blue even for a CMYK start colour, because
    // resultSpace asked for RGB.
    color = QColor(info.colorComponents[0], info.colorComponents[1], info.colorComponents[2]);
    return true;
  }
  QColor chosen = QColorDialog::getColor(color, parent,
                                         QCoreApplication::translate("ColorDialog", "Select Color"));
  // Qt's dialog returns an invalid colour when the user cancels.
  if (!chosen.isValid()) return false;
  color = chosen;
  return true;
}

void setApplicationFactory(std::function<QApplication*()> factory) { g_factory = std::move(factory); }

namespace {
// QApplication keeps references to argc and argv for its whole life, so they are static and
// outlive this call.
QApplication* defaultApplication() {
  static int argc = 1;
  static char name[] = "Corvanta";
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}
}  // namespace

// Does not look for an existing application object. Qt allows one at a time, so a previous one
// must be gone before the default factory runs.
void makeQAppValid() {
  try {
    QApplication* app = g_factory ? g_factory() : defaultApplication();
    (void)app;
    // Success is judged by Qt's own instance pointer, not by the factory's return value. The throw
    // ends in the handler below, so this case shows both messages.
    if (!QCoreApplication::instance()) {
      systemShowMessage("Application constructor failed");
      throw std::runtime_error("Application constructor failed");
    }
    // Qt would otherwise quit the application when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
  } catch (...) {
    qCritical("Exception during Application initialization\n");
    systemShowMessage("Exception during Application initialization");
  }
}

void destroyQApp() {
  try {
    // Deletes the current instance, whichever code created it; with none, deleting null does
    // nothing.
    delete QCoreApplication::instance();
  } catch (...) {
    qCritical("Exception during Application cleanup\n");
    systemShowMessage("Exception during Application cleanup");
  }
}

}  // namespace Host
}  // namespace Nuvel
