// The editor window's presets: the list (default entry, shipped presets, a
// separator, the user's presets), the combo box that shows it and its
// states (chosen, changed from a shipped preset, changed from a user
// preset), saving under a name, deleting, Reset, import and export through
// the presets dialog, and the list and state kept in the settings group
// "Oilstr".
#include "app/PluginUI.h"

#include "app/NuvelApplication.h"
#include "app/PresetsUI.h"
#include "gui/WarningDlg.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>

using Nuvel::Effect::BasePreset;
using Nuvel::Effect::OilstrOption;

// Count of the leading entries of presets that the user does not own: the default entry, the
// shipped presets and the nameless separator. With 10 shipped presets it is 1 + 10 + 1 = 12, so
// index 11 is the separator and index 12 the first user preset. Code here tells the two kinds
// apart by comparing an index with this number.
int PluginUI::builtInPresetCount = 0;
// Source of preset ids, incremented before each use, so real presets get ids from 1 upwards and 0
// is left to the separator. A preset gets a new id when its contents are replaced as well, which
// is how updateComboList finds rows that are out of date.
int PluginUI::presetIdCounter = 0;

namespace {

QString const kPresetGroup = QStringLiteral("Oilstr");
QString const kShippedPresets = QStringLiteral(":/Resources/presets.corvanta");
// Item data roles of the combo box: the first holds the preview picture of a row, the second the
// id of the preset whose name the row shows.
int const kPreviewRole = Qt::UserRole + 1;
int const kIdRole = Qt::UserRole + 2;

// Gives the text form of a preset that savePresets stores and loadPresets reads back with
// loadFrom.
QString presetText(BasePreset const& preset)
{
    QString text;
    preset.saveTo(text);
    return text;
}

} // namespace

// Rebuilds the whole list in a fixed order that gives the indexes their meaning. The default and
// shipped part is built for every mask; the user's presets and the saved state are read for mask 0
// or a mask with bit 0 set.
void PluginUI::loadPresets(int mask)
{
    presets.clear();
    presets.append(BasePreset(QStringLiteral("NUVEL Default"), ++presetIdCounter));
    {
        // The presets dialog serves as a file reader here and is not shown; the block ends its
        // life once its presets are copied.
        PresetsUI reader(true, this);
        if (!reader.loadPresets(kShippedPresets))
            return;
        for (BasePreset preset : reader.presets()) {
            preset.setId(++presetIdCounter);
            presets.append(preset);
        }
    }
    // The empty name marks the separator. It takes an index in presets just as it takes a row in
    // the combo box, so an index in one is valid in the other.
    presets.append(BasePreset(QString(), 0));
    builtInPresetCount = presets.size();

    if (mask == 0 || (mask & 1)) {
        QSettings& s = settings();
        s.beginGroup(kPresetGroup);
        int const count = s.value(QStringLiteral("UserPresetCount"), 0).toInt();
        // The stored keys count from 1. The first entry that cannot be read ends the loop, so the
        // entries after it are not loaded either.
        for (int i = 1; i <= count; ++i) {
            BasePreset preset;
            if (!preset.loadFrom(s.value(QStringLiteral("Preset%1").arg(i)).toString()))
                break;
            preset.setId(++presetIdCounter);
            presets.append(preset);
        }
        currentPreset = s.value(QStringLiteral("UserCurrentPreset"), 0).toInt();
        lastDefPreset = s.value(QStringLiteral("UserLastdefPreset"), 0).toInt();
        presetChanged = s.value(QStringLiteral("UserChangedPreset"), false).toBool();
        BasePreset screen;
        // The stored screen values are read into a temporary, so a missing or unreadable entry
        // leaves screenPreset as it was.
        if (screen.loadFrom(s.value(QStringLiteral("UserScreenPreset")).toString()))
            screenPreset = screen;
        s.endGroup();
        // A stored index may fall on the separator, which is no preset, so it moves on to the
        // first user preset. With 12 built-in entries 11 becomes 12; if there are no user presets,
        // 12 equals the list size and the next check turns it into 0. The -1 left by a deletion
        // passes both checks unchanged.
        if (currentPreset == builtInPresetCount - 1)
            currentPreset = builtInPresetCount;
        if (currentPreset >= presets.size())
            currentPreset = 0;
    }
    // The previews come first because makeComboList attaches them to the rows, and both need the
    // final builtInPresetCount.
    loadPresetPreviews();
    makeComboList();
}

// Writes the user's presets, the state of the box and the values now in the panels. The default
// and shipped presets are not written, as loadPresets builds them anew.
void PluginUI::savePresets(int mask)
{
    if (!(mask == 0 || (mask & 1)))
        return;
    QSettings& s = settings();
    s.beginGroup(kPresetGroup);
    // Removing the empty key clears the whole group. Without it a list shortened from 5 to 3
    // presets would leave Preset4 and Preset5 behind.
    s.remove(QString());
    int const userCount = std::max(0, presets.size() - builtInPresetCount);
    s.setValue(QStringLiteral("UserPresetCount"), userCount);
    for (int i = 0; i < userCount; ++i)
        s.setValue(QStringLiteral("Preset%1").arg(i + 1), presetText(presets[builtInPresetCount + i]));
    s.setValue(QStringLiteral("UserCurrentPreset"), currentPreset);
    s.setValue(QStringLiteral("UserLastdefPreset"), lastDefPreset);
    s.setValue(QStringLiteral("UserChangedPreset"), presetChanged);
    // The panel values are kept apart from the list, so changes not saved under any name survive
    // as well. A name typed into the editable box goes with them.
    fromScreenTo(screenPreset);
    if (ui.comboPresets->isEditable() && !ui.comboPresets->currentText().isEmpty())
        screenPreset.setName(ui.comboPresets->currentText());
    s.setValue(QStringLiteral("UserScreenPreset"), presetText(screenPreset));
    s.endGroup();
}

void PluginUI::loadPresetPreviews()
{
    // One less than the built-in count, because the separator has no picture.
    int const pictures = std::max(0, builtInPresetCount - 1);
    presetPreviews.assign(std::size_t(pictures), QImage());
    // The file name is made of the fixed number 00 and the index in two digits, so entry 3 loads
    // 00_03.png. A picture that fails to load stays a null image; makeComboList skips it and the
    // popup then shows the preset's name.
    for (int i = 0; i < pictures; ++i)
        presetPreviews[std::size_t(i)].load(QStringLiteral(":/presets/Resources/preview/%1_%2.png")
                                                .arg(0, 2, 10, QLatin1Char('0'))
                                                .arg(i, 2, 10, QLatin1Char('0')));
}

// Fills the box from scratch with one row for each entry of presets, the separator included. No
// ids are stored on the rows, so the first updateComboList afterwards writes every named row
// again.
void PluginUI::makeComboList()
{
    NuvelComboBox* combo = ui.comboPresets;
    combo->setCurrentIndex(-1);
    combo->clear();
    for (BasePreset const& preset : presets) {
        if (preset.name().isEmpty())
            combo->insertSeparator(combo->count());
        else
            combo->addItem(preset.name());
    }
    for (int i = 0; i < builtInPresetCount - 1 && i < combo->count(); ++i)
        if (std::size_t(i) < presetPreviews.size() && !presetPreviews[std::size_t(i)].isNull())
            combo->setItemData(i, presetPreviews[std::size_t(i)], kPreviewRole);
}

// Brings the rows in line with presets without clearing the box, so the pictures on the built-in
// rows stay. A row is rewritten when its stored id differs from that of the preset now at its
// index: if the presets with ids 20, 21, 22 lose the middle one, the second row holds 21, finds 22
// and takes its name, and the third row is removed.
void PluginUI::updateComboList()
{
    NuvelComboBox* combo = ui.comboPresets;
    combo->setCurrentIndex(-1);
    int const n = presets.size();
    for (int i = 0; i < std::max(n, combo->count());) {
        if (i < n) {
            BasePreset const& preset = presets[i];
            if (!preset.name().isEmpty()) {
                if (i < combo->count()) {
                    QVariant const id = combo->itemData(i, kIdRole);
                    if (!id.isValid() || id.toInt() != preset.id()) {
                        combo->setItemText(i, preset.name());
                        combo->setItemData(i, preset.id(), kIdRole);
                    }
                } else {
                    combo->addItem(preset.name());
                    combo->setItemData(combo->count() - 1, preset.id(), kIdRole);
                }
            }
            ++i;
        } else {
            // The index stays put, since the next surplus row moves up into this place; the loop
            // ends as combo->count() shrinks to n.
            combo->removeItem(i);
        }
    }
}

// Puts the box and buttons into the state of an unchanged, chosen preset. currentPreset must be
// set before the call, because Delete is enabled from it. The call also forgets deletedPresetName,
// so that name must be read earlier if it is needed.
void PluginUI::showPresetState()
{
    deletedPresetName.clear();
    ui.comboPresets->setEditable(false);
    ui.savePreset->setEnabled(false);
    ui.deletePreset->setEnabled(currentPreset >= builtInPresetCount);
    ui.resetParam->setEnabled(false);
}

// Tells whether the panels show exactly the values of a preset. Both sides are turned into option
// sets and compared there, with image loading switched off for the preset's side. The separator
// and indexes outside the list, such as -1 after a deletion, give false.
bool PluginUI::panelsHoldPreset(int index) const
{
    if (index < 0 || index >= presets.size() || presets[index].name().isEmpty())
        return false;
    Nuvel::sPluginOption shown;
    getOptions(shown);
    Nuvel::sPluginOption fromPreset;
    FilterParamsFromPreset(presets[index], fromPreset.oilstr, fromPreset.surface, fromPreset.artsign, false);
    return fromPreset.oilstr == shown.oilstr && fromPreset.surface == shown.surface &&
           fromPreset.artsign == shown.artsign;
}

void PluginUI::setCurrentPreset(int index, bool apply)
{
    if (index < 0 || index >= presets.size())
        return;
    currentPreset = index;
    presetChangedFrom = -1;
    showPresetState();
    presetChanged = false;
    toScreenFrom(presets[index]);
    // Asked after the panels are filled, because the answer depends on the settings they now hold.
    resultReady = paintingOfCurrentSettings();
    // The panels have their new values in any case; without a host image, or while the run action
    // is checked, nothing is redrawn. When apply is false, just the signature image is remade.
    if (hostImageLoaded() && !actionSet->runAction()->isChecked()) {
        if (apply) {
            if (!ui.btnBefore->isChecked())
                setBefore(true);
            if (!ui.btnMoveTool->isChecked())
                setToolMode(1, true);
            else
                QTimer::singleShot(0, this, &PluginUI::recalcPreview);
        }
        ui.artsignPanel->signRemakeImage();
    }
}

void PluginUI::my_comboPresets_changed(int index)
{
    setCurrentPreset(index, true);
}

void PluginUI::my_resetParam_clicked()
{
    int index = ui.comboPresets->currentIndex();
    // After a deletion the box has no current row, so Reset goes back to the preset remembered in
    // lastDefPreset.
    if (index < 0) {
        index = lastDefPreset;
        ui.comboPresets->setCurrentIndex(index);
    }
    setCurrentPreset(index, true);
}

void PluginUI::my_comboPresets_highlighted(int index)
{
    NuvelComboBox* combo = ui.comboPresets;
    if (!combo->isEnabled() || !combo->view() || !combo->view()->isVisible() || presetPreviewSize.width() < 0 ||
        presetPreviewSize.height() < 0)
        return;
    // The extra 10 pixels are the layout margins of 5 on each side: a 200 x 150 picture needs a
    // 210 x 160 popup.
    QSize const popupSize = presetPreviewSize + QSize(10, 10);
    // Built at the first highlight and reused afterwards; the window owns it as its parent. The
    // tool tip flag and the missing focus policy keep it from taking the keyboard from the open
    // list.
    if (!presetPreviewPopup) {
        presetPreviewPopup = new QWidget(this, Qt::ToolTip | Qt::FramelessWindowHint);
        presetPreviewPopup->setObjectName(QStringLiteral("presetPreviewPopup"));
        presetPreviewPopup->setFocusPolicy(Qt::NoFocus);
        presetPreviewPopup->resize(popupSize);
        auto* layout = new QGridLayout(presetPreviewPopup);
        layout->setSpacing(0);
        layout->setContentsMargins(5, 5, 5, 5);
        presetPreviewLabel = new QLabel(presetPreviewPopup);
        layout->addWidget(presetPreviewLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    // User presets have no preview, so moving onto one hides the popup.
    if (index >= builtInPresetCount) {
        presetPreviewPopup->hide();
        return;
    }
    QVariant const picture = combo->itemData(index, kPreviewRole);
    if (picture.canConvert<QImage>() && picture.type() == QVariant::Image)
        presetPreviewLabel->setPixmap(QPixmap::fromImage(picture.value<QImage>()));
    else if (picture.type() == QVariant::Pixmap)
        presetPreviewLabel->setPixmap(picture.value<QPixmap>());
    else
        presetPreviewLabel->setText(combo->itemText(index));
    QWidget* corner = ui.mainView->findChild<QWidget*>(QStringLiteral("ScrollBarsJoint"));
    // Placed just when it comes up, so it stays still while the highlight moves and its content
    // changes. Its lower right corner lies 10 pixels left of and above the top left corner of the
    // scroll bar joint. Without that widget the popup is not shown.
    if (corner && presetPreviewPopup->isHidden()) {
        QPoint const c = corner->mapToGlobal(QPoint(0, 0));
        presetPreviewPopup->move(c.x() - 10 - popupSize.width(), c.y() - 10 - popupSize.height());
        presetPreviewPopup->show();
        if (presetPreviewPopup->size() != popupSize)
            presetPreviewPopup->resize(popupSize);
    }
}

void PluginUI::my_comboPresets_popupHided()
{
    if (presetPreviewPopup && presetPreviewPopup->isVisible())
        presetPreviewPopup->hide();
}

// Returns the trimmed name, or an empty string when the dialog is cancelled; since OK is disabled
// for blank text, an empty result means no name was given.
QString PluginUI::askPresetName(QString const& offered)
{
    QDialog dialog(this, WarningDlg::dialogFlags);
    dialog.setObjectName(QStringLiteral("PresetNameDialog"));
    dialog.setWindowTitle(tr("Save preset"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(tr("Save the settings as the preset named:"), &dialog);
    label->setObjectName(QStringLiteral("presetNameLabel"));
    layout->addWidget(label);
    auto* edit = new QLineEdit(offered, &dialog);
    edit->setObjectName(QStringLiteral("presetName"));
    edit->setMinimumWidth(260);
    edit->selectAll();
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // A name of blanks names nothing.
    auto named = [edit, ok] { ok->setEnabled(!edit->text().trimmed().isEmpty()); };
    connect(edit, &QLineEdit::textChanged, &dialog, named);
    // The text given to the constructor came before the connection, so the OK button needs this
    // first call to match it.
    named();
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    edit->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return edit->text().trimmed();
}

void PluginUI::my_savePreset_clicked()
{
    NuvelComboBox* combo = ui.comboPresets;
    // Saving applies while the box is editable, which is the case after a deletion;
    // showPresetState ends that state.
    if (!combo->isEditable())
        return;
    // The name is asked for. The box's text is offered while no preset has
    // it (a name the user typed there); else a free name made from it or
    // from the shipped preset the values came from.
    QString offered = combo->currentText().trimmed();
    if (offered.isEmpty())
        offered = deletedPresetName;
    if (offered.isEmpty())
        offered = presets.value(lastDefPreset).name();
    bool taken = false;
    for (BasePreset const& preset : presets)
        taken = taken || preset.name() == offered;
    if (taken || offered.isEmpty())
        offered = makeUniquePresetName(presets, offered.isEmpty() ? presets.value(0).name() : offered);
    QString name = askPresetName(offered);
    if (name.isEmpty())
        return;

    // target becomes the index to write to. The row shown is tried first, so among presets of the
    // same name the one on screen wins; then the first match in the list; presets.size() stands
    // for a new name.
    int target = -1;
    int const shown = combo->currentIndex();
    if (shown >= 0 && shown < presets.size() && presets[shown].name() == name)
        target = shown;
    if (target < 0) {
        target = presets.size();
        for (int i = 0; i < presets.size(); ++i)
            if (presets[i].name() == name) {
                target = i;
                break;
            }
    }

    bool add = false;
    // With 12 built-in entries and 14 in all, a name found at 3 belongs to a shipped preset and is
    // saved as a new one under a unique name, 14 means a new name, and 12 or 13 asks before
    // overwriting.
    if (target < builtInPresetCount) {
        name = makeUniquePresetName(presets, name);
        if (name.isEmpty())
            return; // no free number left for this name
        add = true;
    } else if (target == presets.size()) {
        add = true;
    } else if (WarningDlg::MsgBox(nullptr, tr("Overwrite the preset \"%1\"?").arg(name), tr("Warning")) !=
               QDialogButtonBox::Yes) {
        // After a refusal nothing has been stored; the name is put into the box, selected, so it
        // can be changed at once.
        combo->setEditText(name);
        if (QLineEdit* edit = combo->lineEdit())
            edit->selectAll();
        combo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (add) {
        // The list and the box both grow at their end, which keeps row and index equal.
        presets.append(BasePreset(name, ++presetIdCounter));
        combo->addItem(name);
        target = presets.size() - 1;
    }

    BasePreset& entry = presets[target];
    fromScreenTo(entry);
    // An overwritten preset gets a new id too, so the id on its row no longer matches and
    // updateComboList will refresh it.
    entry.setId(++presetIdCounter);
    currentPreset = target;
    presetChanged = false;
    presetChangedFrom = -1;
    if (combo->currentIndex() != target)
        combo->setCurrentIndex(target);
    showPresetState();
    // Comes last because it writes currentPreset and presetChanged along with the list.
    savePresets(1);
}

void PluginUI::my_deletePreset_clicked()
{
    NuvelComboBox* combo = ui.comboPresets;
    int const i = combo->currentIndex();
    // This also covers -1, when no row is chosen.
    if (i < builtInPresetCount)
        return;
    QString const name = i < presets.size() ? presets[i].name() : combo->itemText(i);
    // Only an explicit Yes deletes: Escape or closing the box keeps it.
    if (WarningDlg::MsgBox(this, tr("Delete the preset \"%1\"?").arg(name), tr("Warning")) !=
        QDialogButtonBox::Yes)
        return;
    // Deleting changes no setting: the panels keep the values they show
    // (also those changed since the preset was chosen), which now come from
    // no preset of the list. The box shows that, no name; Save offers the
    // deleted name for keeping them again.
    if (i < presets.size())
        presets.removeAt(i);
    {
        // Removing the current row makes the box choose another and signal it. With signals
        // blocked no handler can load that neighbour's values over those in the panels.
        QSignalBlocker const quiet(combo);
        combo->setCurrentIndex(-1);
        combo->removeItem(i);
        combo->setCurrentIndex(-1);
        combo->setEditable(true);
        combo->setEditText(QString());
        if (QLineEdit* edit = combo->lineEdit())
            edit->setPlaceholderText(tr("No preset: \"%1\" is deleted").arg(name));
    }
    // Set directly, as are the buttons below, because showPresetState would clear the name and
    // make the box read-only again.
    deletedPresetName = name;
    ui.savePreset->setEnabled(true);
    ui.deletePreset->setEnabled(false);
    ui.resetParam->setEnabled(true);
    currentPreset = -1;
    presetChanged = true;
    presetChangedFrom = -1;
}

void PluginUI::my_btnSavePresets_clicked()
{
    // Only the user's own presets are exported: without any the dialog
    // would offer an empty list.
    if (presets.size() <= builtInPresetCount) {
        WarningDlg box(this);
        box.setWindowTitle(QCoreApplication::translate("PluginUIClass", "Export presets", "TOOLTIP"));
        box.setMessage(tr("There are no presets of your own to export. Save the settings as a preset first "
                          "(Save under the list of presets)."));
        box.buttonBox()->setStandardButtons(QDialogButtonBox::Ok);
        box.buttonBox()->setCenterButtons(true);
        box.setMinimumWidth(420);
        box.adjustSize();
        box.exec();
        return;
    }
    PresetsUI dialog(false, this);
    for (int i = builtInPresetCount; i < presets.size(); ++i)
        dialog.presets().append(presets[i]);
    dialog.exec();
}

void PluginUI::my_btnLoadPresets_clicked()
{
    PresetsUI dialog(true, this);
    QString const path = PresetsUI::openPresetsFile(this);
    // The file is read before the dialog opens. A cancelled choice, a failed read or a cancelled
    // dialog leaves the list untouched.
    if (path.isEmpty() || !dialog.loadPresets(path))
        return;
    if (dialog.exec() != QDialog::Accepted)
        return;

    if (dialog.chkDeleteAll->isChecked() && presets.size() > builtInPresetCount)
        presets.erase(presets.begin() + builtInPresetCount, presets.end());
    int n = presets.size();
    bool const rename = dialog.btnRename->isChecked();
    int imported = 0;
    QList<BasePreset> const& offered = dialog.presets();
    for (int row = 0; row < offered.size(); ++row) {
        // The rows of the dialog's list are matched to its presets by index; unchecked rows are
        // left out.
        QListWidgetItem* item = dialog.presetList->item(row);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        BasePreset preset = offered[row];
        int found = -1;
        for (int i = 0; i < n && i < presets.size(); ++i)
            if (presets[i].name() == preset.name()) {
                found = i;
                break;
            }
        // A user preset of the same name is replaced: the old one is removed and the imported one
        // goes to the end of the list. With renaming chosen, or when the name belongs to a
        // built-in entry, the old one stays and the imported preset gets a unique name.
        if (found >= builtInPresetCount && !rename) {
            presets.removeAt(found);
        } else if (found >= 0) {
            QString const unique = makeUniquePresetName(presets, preset.name());
            if (unique.isEmpty())
                continue; // no free number left for this name
            preset.setName(unique);
        }
        preset.setId(++presetIdCounter);
        presets.append(preset);
        ++imported;
    }

    updateComboList();
    int const last = presets.size() - 1;
    ui.comboPresets->setCurrentIndex(last);
    setCurrentPreset(last, true);
    if (imported > 0)
        savePresets(1);
}

void PluginUI::fromScreenTo(BasePreset& preset) const
{
    ui.oilstrPanel->fromScreenTo(preset);
    ui.varyingPanel->fromScreenTo(preset);
    ui.surfacePanel->fromScreenTo(preset);
    ui.artsignPanel->fromScreenTo(preset);
}

void PluginUI::toScreenFrom(BasePreset const& preset)
{
    // The flag covers all four panels, marking the changes as the program's own until the last
    // panel is filled.
    updating = true;
    ui.oilstrPanel->toScreenFrom(preset);
    ui.varyingPanel->toScreenFrom(preset);
    ui.surfacePanel->toScreenFrom(preset);
    ui.artsignPanel->toScreenFrom(preset);
    updating = false;
}

void PluginUI::FilterParamsFromPreset(BasePreset const& preset, OilstrOption& oil,
                                      Nuvel::Surface::SurfaceOption& canvas, Nuvel::Signature::ArtsignOption& sign,
                                      bool loadImage) const
{
    // The stroke and varying parts need no panel object, while the surface and signature parts go
    // through their panels, which also receive loadImage. The varying values are written into
    // oil.varying, so oil is complete only after both calls.
    OilstrUI::fromPresetTo(preset, oil);
    VaryingUI::fromPresetTo(preset, oil.varying);
    ui.surfacePanel->fromPresetTo(preset, canvas, loadImage);
    ui.artsignPanel->fromPresetTo(preset, sign, loadImage);
}
