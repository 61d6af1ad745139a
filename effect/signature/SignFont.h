#pragma once
// The font family a text signature is drawn in, the same with the editor
// window and without it.
//
// A family of the option set is drawn in when it is installed (the font
// database lists it with at least one style) and draws the letters it holds
// as letters: every letter of the text that lies in the font's own character
// map has a writing system the family supports. That test catches the math
// fonts, whose character maps put symbols where the Latin letters are: they
// support no Latin writing system. Characters the family lacks (a Japanese
// word in a Latin font) are drawn by the fallback fonts, the rest of the
// text in the family. Otherwise the text is drawn in the option set's
// default family when it is installed and draws the text so, else in the
// bundled font. The program chooses: never the family the system would
// substitute, which follows the locale's font preferences, so that the same
// options draw the same signature in every locale.
//
// The bundled font (DejaVu Sans, registered by file) is installed by the
// first call, so that tests and scripts can name a family that draws the
// same whatever else the machine has.
//
// Needs a QGuiApplication; GUI thread.

#include <QString>

namespace Nuvel {
namespace Signature {

// Whether `family` is installed and draws every character of `text` itself
// (none left to the fallback fonts).
bool familyDraws(QString const& family, QString const& text);

// The family `text` is drawn in for the option set's `family` (as the font
// database names it).
QString drawingFamily(QString const& family, QString const& text);

} // namespace Signature
} // namespace Nuvel
