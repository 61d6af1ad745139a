#pragma once
// The translated tooltips and status-bar hints of the application's common
// tool-bar buttons, from one table (translation context "CommonText"; the
// home-page button's name from "MacMenu"). The status hints are translation
// keys ("HINT_LoadImage", ...) whose catalogue texts are rich text: the
// button's name in bold, two line breaks and a sentence on what it does.
// GUI thread only.

class QAbstractButton;

namespace Nuvel {
namespace GUI {

enum CommonButton {
    CB_None = 0,
    CB_LoadImage,
    CB_SaveImage,
    CB_Print,
    CB_Help,
    CB_About,
    CB_Apply,
    CB_Preferences,
    CB_Run,
    CB_Undo,
    CB_Redo,
    CB_HomePage,
    CB_Batch,
    CB_Share,
};

// Clears the button's text and sets its tooltip and status tip from the
// table; an id outside CB_None..CB_Share clears all three. A null button is
// ignored.
void setCommonText(QAbstractButton* button, CommonButton id);

} // namespace GUI
} // namespace Nuvel
