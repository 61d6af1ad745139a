#pragma once
// The translated texts of the application's menu bar: menu titles and item
// texts (contexts "MacMenuBar", "MacMenu" and "OptionsUIClass"), joined with
// the maker's and the application's names where a text names them. The
// editor's action set and the generic one (NuvelActionSet.h) take their
// texts from here.

#include <QString>

namespace Nuvel {

class MacMenuStrings
{
public:
    static QString File(); // "File"
    static QString Presets(); // "Presets"
    static QString Presets_Load(); // "Load Preset..."
    static QString Presets_Save(); // "Save Preset..."
    static QString NewImg(); // "&New..."
    static QString Open(); // "&Open..."
    static QString Save(); // "&Save..."
    static QString Print(); // "&Print..."
    static QString Apply(); // "Apply"
    static QString Run(); // "&Run"
    static QString Cancel(); // "Cancel"
    static QString BatchProcessing(); // "Batch Processing..."
    static QString ClearRecent(); // "Clear Recent"
    static QString OpenRecent(); // "Recent Files"
    static QString Preferences(); // "Preferences..."
    static QString Help_menu(); // "&Help"
    static QString Help_item(); // "NUVEL Corvanta &Help..."
    static QString Site(); // "NUVEL web-site"
    static QString ProductWebPage(); // "Go To NUVEL Corvanta Home Page"
    static QString About(); // "About NUVEL Corvanta..."
    static QString Quit(); // "Quit NUVEL Corvanta"
};

} // namespace Nuvel
