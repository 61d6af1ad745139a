#pragma once
// A gallery of every control the skin draws, rendered offscreen: widgets
// in their plain states laid out in a panel, and a strip of states that
// widgets only reach under the mouse (hover, pressed, disabled), drawn
// straight through the style. The test program compares it with goldens;
// the style_gallery program writes it out (see style/README.md).

#include <QImage>
#include <QString>

class QStyle;
class QWidget;

namespace GalleryTest {

// Installs the skin `name` ("NuvelStyle", "DarkStyle", ...) with the
// style manager and renders the gallery with it. Deterministic for one Qt
// build and font set: the busy bar's frame is fixed, no timers run.
QImage renderGallery(QString const& name);

// The rounded tabs in every shape and position the skin draws them in:
// tab widgets with their tabs north, south, west and east, the first,
// a middle or the last tab selected, a left corner widget, right to left,
// a single tab and a disabled tab, and a strip of tab shapes under the
// mouse and disabled drawn straight through the style. Installs the skin
// `name` like renderGallery.
QImage renderTabTable(QString const& name);

// A panel with one of each control, parented to nothing; the caller owns
// it. Used by the gallery and the benchmark.
QWidget* buildPanel();

} // namespace GalleryTest
