#pragma once
// The skin the user chose, kept in the settings key "Style" (a skin name
// as the style manager lists it: "NuvelStyle", "DarkStyle" or an
// installed folder or zip skin). GUI thread only; both functions need a
// QApplication.

#include <QString>

class QSettings;

namespace Nuvel {

// Installs the skin named by "Style" when the name is not empty and
// differs from the object name of the application's current style: the
// style manager builds it (a name no skin has, or a damaged skin, gives
// the default skin) and installs it with its palette. An empty or absent
// name, or the skin already in force, leaves the current style alone.
// Returns true when a style was installed. The editor window does this
// before it builds its form.
bool applyStyleSetting(QSettings const& settings);

// applyStyleSetting with the application object's settings (the user's
// "Corvanta.conf"): what the filter entry does before the editor window
// is built. Nothing without a QApplication.
bool applyUserStyle();

// The user confirmed the skin `name` (the preferences' choice): stores it
// in "Style", and when it differs from `styleAtOpen` (the object name of
// the style in force when the choice was offered) builds and installs it
// through the style manager. Choosing the skin already in use writes the
// setting but builds nothing. Returns true when a style was installed.
bool storeStyleChoice(QSettings& settings, QString const& name, QString const& styleAtOpen);

// Gives the image viewports the skin's colours: their skinColor hook
// (gpu/ViewportHooks.h) looks a palette element name ("ViewportTilteScheme"
// for the title) up in the current style's extended palette, with the
// caller's fallback for a name no skin colour has, a colour the skin does
// not set, or a style that is not a skin. The application object does this
// when it is made; other hooks are kept.
void installViewportSkinColour();

} // namespace Nuvel
