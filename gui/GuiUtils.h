#pragma once
// The question asked when the editor is closed with unapplied changes, and
// small helpers that load button images from the application resources,
// make a tool button flat and adjust window flags. GUI thread only; the
// questions run a modal event loop.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QToolButton;
class QWidget;

namespace Nuvel {
namespace GUI {

// "Do you want to apply the changes to <name>?" (without the name when it
// is empty) with the buttons Don't apply, Cancel and Apply (the default).
// Returns QMessageBox::Save (2048) for Apply, Discard (8388608) for Don't
// apply and Cancel (4194304) for Cancel or Escape.
int askSaveChanges(QWidget* parent, const QString& name);

// With fewer than two documents, the one-document question with the name of
// the last one. Otherwise "Do you want to save the changes?" over a list of
// the documents sorted by name, each with a check box (all checked), and
// the buttons Don't save, Cancel and Save. When the answer is Save the
// vector is replaced by the documents still checked, in the list's order;
// any other answer leaves it unchanged. Same results as above. The second
// member of each pair is the caller's handle, carried along untouched.
int askSaveChanges(QWidget* parent, std::vector<std::pair<QString, const void*>>& documents);

// The resource ":/png/Resources/<name>", else ":/png/<name>", else a null
// pixmap.
QPixmap loadPixmapForButton(const QString& name);

// An icon of the images prefix + "-normal.png" (Normal, Off),
// "-pressed.png" (Normal and Active, On), "-hot.png" (Active, Off),
// "-disabled.png" (Disabled, Off) and "-pressed-disabled.png" (Disabled,
// On), each loaded with loadPixmapForButton and added only when it exists:
// a null icon when none does.
QIcon iconByPrefix(const QString& prefix);

// The button's icon from iconByPrefix(prefix), drawn by the process-wide
// NuvelToolButtonStyle (made on first use, destroyed at program exit).
void initButton(QToolButton* button, const char* prefix);

// Minimise and maximise buttons, no close button, no window-type bits.
void fixWindowFlags(QWidget* widget);
// Nothing on this platform.
void fixWindowIcon(QWidget* widget);
// Empty on this platform.
QStringList printerNames();
// Nothing on this platform.
void dumpResourcesNames();

} // namespace GUI
} // namespace Nuvel
