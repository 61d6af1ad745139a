#pragma once
// The widget side of the application's door to the host: the alert, the
// colour chooser and the application object's life around a filter call.
// The forwarding procedures they use are the glue's (RPC/glue/HostServices.h),
// which stays free of Qt Widgets.
//
// GUI thread, except systemShowMessage (any thread; it waits for the alert
// on the main thread).

#include <functional>

class QApplication;
class QColor;
class QString;
class QWidget;

namespace Nuvel {
namespace Host {

// A modal alert titled "RPC Error" with one "OK" button, run on the main
// thread; the caller waits until it is closed. Without a widget application,
// or on a platform nobody can see (offscreen, minimal), the text goes to
// stderr.
void systemShowMessage(const char* text);
// Tests replace the alert (null restores it).
void setSystemMessageHandler(void (*handler)(const char* text));

// A critical alert titled with the application's name ("Corvanta"), no
// parent, one "OK" button; the same threads and fallback to stderr
// ("Corvanta: text") as systemShowMessage. The application's own failures
// (the image could not be written back) are shown with it.
void showApplicationMessage(const QString& text);
// Tests replace the alert (an empty function restores it).
void setApplicationMessageHandler(std::function<void(const QString& title, const QString& text)> handler);

// Lets the user pick a colour: the host's picker through the filter record's
// colour services when Host::dontUseHostColorPicker is false and the host
// offers them, else the toolkit's dialog. False when the user cancelled or
// the host's picker failed; the colour is changed only on success.
bool getColor(QColor& color, QWidget* parent);

// Creates the application object for a filter call; failures are shown,
// never thrown. The factory makes it (default: a QApplication).
void makeQAppValid();
void destroyQApp();
void setApplicationFactory(std::function<QApplication*()> factory);

}  // namespace Host
}  // namespace Nuvel
