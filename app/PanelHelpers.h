#pragma once
// Small pieces shared by the parameter panels of the editor window: one
// integer row of a panel's table and the hook to the application's
// language switch. GUI thread only.

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>

namespace Nuvel {
namespace Panels {

// One integer control of a panel: its option code, the range its widget
// shows and the value a preset that lacks the code stands for.
struct IntRow
{
    unsigned long code;
    int minimum;
    int maximum;
    int presetDefault;
};

// Connects the running application object's languageChanged(QString) to
// `slot` of `panel` (a SLOT() string) when the application has that signal
// (the editor's application object); with a plain QApplication nothing is
// connected.
inline void connectLanguageChanged(QObject* panel, char const* slot)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
        QObject::connect(app, SIGNAL(languageChanged(QString)), panel, slot);
}

} // namespace Panels
} // namespace Nuvel
