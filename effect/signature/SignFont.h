#pragma once
// The font family a text signature is drawn in, the same with the editor
// window and without it.
//
// A family of the option set is drawn in only when it is installed (the font
// database lists it with at least one style) and draws the text: every
// character that is not white space lies in the font's own character map
// (fallback fonts do not count), and every letter's writing system is one
// the family supports. The second test catches the math fonts, whose
// character maps put symbols where the Latin letters are: they support no
// Latin writing system. Otherwise the first of these that draws the text is
// used: the family the system substitutes for it (fontconfig's choice for
// "Arial" where Arial is not installed), the substitute of the option set's
// default family, the application's font, the bundled font. When none of them
// draws every character, the family itself when installed, else its
// substitute.
//
// The bundled font (DejaVu Sans, registered by file) is installed by the
// first call, so that tests and scripts can name a family that draws the
// same whatever else the machine has.
//
// Needs a QGuiApplication; GUI thread.

#include <QString>

namespace Nuvel {
namespace Signature {

// Whether `family` is installed and draws every character of `text`.
bool familyDraws(QString const& family, QString const& text);

// The family `text` is drawn in for the option set's `family` (as the font
// database names it).
QString drawingFamily(QString const& family, QString const& text);

} // namespace Signature
} // namespace Nuvel
