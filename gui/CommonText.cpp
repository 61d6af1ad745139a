/*
 * Sets a button's tooltip and status tip by using its id as an index into a constant table. The
 * table holds only source texts and keys, marked for the translation tools; the catalogue is asked
 * on each call. After a change of language the texts therefore stay as they were until
 * setCommonText is called again.
 */
#include "gui/CommonText.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace Nuvel {
namespace GUI {

namespace {
struct Entry {
    const char* name;   // source text of the tooltip
    const char* hint;   // translation key of the status tip; null: none
};

// Indexed by CommonButton. The home page's name is in context "MacMenu".
const Entry kEntries[] = {
    {"", ""},
    {QT_TRANSLATE_NOOP("CommonText", "Load image from file"), QT_TRANSLATE_NOOP("CommonText", "HINT_LoadImage")},
    {QT_TRANSLATE_NOOP("CommonText", "Save result image into file"), QT_TRANSLATE_NOOP("CommonText", "HINT_SaveImage")},
    {QT_TRANSLATE_NOOP("CommonText", "Print result image on printer"), QT_TRANSLATE_NOOP("CommonText", "HINT_Print")},
    {QT_TRANSLATE_NOOP("CommonText", "Help"), QT_TRANSLATE_NOOP("CommonText", "HINT_Help")},
    {QT_TRANSLATE_NOOP("CommonText", "About the program"), QT_TRANSLATE_NOOP("CommonText", "HINT_Info")},
    {QT_TRANSLATE_NOOP("CommonText", "Apply the result to the image"), QT_TRANSLATE_NOOP("CommonText", "HINT_Apply")},
    {QT_TRANSLATE_NOOP("CommonText", "Preferences"), QT_TRANSLATE_NOOP("CommonText", "BTN_OPTION_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Run"), QT_TRANSLATE_NOOP("CommonText", "HINT_Run")},
    {QT_TRANSLATE_NOOP("CommonText", "Undo"), QT_TRANSLATE_NOOP("CommonText", "BTN_UNDO_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Redo"), QT_TRANSLATE_NOOP("CommonText", "BTN_REDO_HINT")},
    {QT_TRANSLATE_NOOP("MacMenu", "%1 home page..."), nullptr},
    {QT_TRANSLATE_NOOP("CommonText", "Batch processing"), QT_TRANSLATE_NOOP("CommonText", "BTN_BATCH_HINT")},
    {QT_TRANSLATE_NOOP("CommonText", "Share"), QT_TRANSLATE_NOOP("CommonText", "BTN_SHARE_HINT")},
};
// Checks the number of rows, not their order: CB_Share is 13, so 14 rows are needed. Swapped rows
// would still compile, so a new button needs its row at the enum's position.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == CB_Share + 1, "one entry per button");

QString commonText(const char* source)
{
    // The empty text of CB_None gives a null string without a catalogue lookup. The source must
    // not be null, so the caller tests an optional hint first.
    return *source ? QCoreApplication::translate("CommonText", source) : QString();
}
} // namespace

void setCommonText(QAbstractButton* button, CommonButton id)
{
    if (!button)
        return;
    button->setText(QString());
    // An enum parameter can carry any cast integer, so this keeps the table index in range.
    if (id < CB_None || id > CB_Share) {
        button->setToolTip(QString());
        button->setStatusTip(QString());
        return;
    }
    const Entry& entry = kEntries[id];
    // The name is inserted after translation, so a catalogue can place %1 anywhere in its
    // sentence.
    if (id == CB_HomePage)
        button->setToolTip(
            QCoreApplication::translate("MacMenu", entry.name).arg(QCoreApplication::applicationName()));
    else
        button->setToolTip(commonText(entry.name));
    // A missing hint still sets an empty status tip, which removes one left from an earlier id.
    button->setStatusTip(entry.hint ? commonText(entry.hint) : QString());
}

} // namespace GUI
} // namespace Nuvel
