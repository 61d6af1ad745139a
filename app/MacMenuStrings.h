#pragma once
// The translated texts of the application's menus and their commands
// (context "MacMenu"), joined with the maker's and the application's names
// where a text names them.

#include <QString>

namespace Nuvel {

class MacMenuStrings
{
public:
    static QString Apply();          // "Apply"
    static QString Run();            // "&Run"
    static QString Cancel();         // "Cancel"
    static QString Preferences();    // "Preferences..."
    static QString Help_menu();      // "&Help"
    static QString Help_item();      // "NUVEL Corvanta &Help..."
    static QString Site();           // "NUVEL web-site"
    static QString ProductWebPage(); // "Go To NUVEL Corvanta Home Page"
    static QString About();          // "About NUVEL Corvanta..."
    static QString Quit();           // "Quit NUVEL Corvanta"
};

} // namespace Nuvel
