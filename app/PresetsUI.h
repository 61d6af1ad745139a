#pragma once
// The presets dialog: exports ticked presets to a ".corvanta" preset file
// and reads one for import, where the user ticks the presets to take over
// and chooses what happens on a name clash. The caller fills presets()
// before showing an export dialog, or calls loadPresets for an import, and
// reads the items' check states, "chkDeleteAll" and "btnRename" /
// "btnReplace" after exec() returned accepted; merging is the caller's work
// (makeUniquePresetName names a clashing preset). Every file failure shows
// one critical message box naming the file and the cause and returns false,
// leaving the dialog open and its list unchanged. GUI thread only.

#include "app/PresetsUIForm.h"
#include "effect/BasePreset.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

class QListWidgetItem;
class QShowEvent;

class PresetsUI : public QDialog, public Ui_PresetsUIClass
{
    Q_OBJECT
public:
    PresetsUI(bool importMode, QWidget* parent = nullptr);
    ~PresetsUI() override;

    bool isImportMode() const { return m_importMode; }
    // Row i of the list shows preset i.
    QList<Nuvel::Effect::BasePreset>& presets() { return m_presets; }
    QList<Nuvel::Effect::BasePreset> const& presets() const { return m_presets; }

    // Reads a preset file into the list (which keeps its content on
    // failure). An empty path fails without a message. Files that are not
    // regular files or exceed maxPresetFileBytes are refused.
    bool loadPresets(QString const& path);
    // Writes the ticked presets, in list order, to the file; an empty path
    // fails without a message. The file is replaced only when the whole
    // list was written.
    bool savePresets(QString const& path);

    // The folder or file the file dialogs start in: the setting
    // "presetsFilePath", else the user's documents folder (the home folder
    // without one).
    static QString presetsFilePath();
    // Asks for a file to import; its path, or an empty text.
    static QString openPresetsFile(QWidget* parent);
    // Asks for a file to export to; its path as normalizeExportPath makes
    // it, or an empty text. The dialog asks before replacing that file
    // (photo.png chosen: photo.png.corvanta), never about the name typed.
    static QString savePresetsFile(QWidget* parent);
    // An export path as typed: trimmed, trailing full stops removed,
    // ".corvanta" appended unless it ends so (any letter case), backslashes
    // made slashes.
    static QString normalizeExportPath(QString path);

    // Largest preset file that loadPresets reads.
    static qint64 const maxPresetFileBytes = 64 * 1024 * 1024;

public slots:
    void on_btnOk_clicked();
    void on_ckGlobal_clicked();
    void on_presetList_itemChanged(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void fillPresetList();
    void syncCheckBox();

private:
    void critical(QString const& text);

    bool m_importMode;
    bool m_shown = false;
    QList<Nuvel::Effect::BasePreset> m_presets;
};

// "name (n)" for the first n in 1..1000 that no preset in the list is named
// exactly; an empty text when all are taken. Never the name itself.
QString makeUniquePresetName(QList<Nuvel::Effect::BasePreset> const& presets, QString const& name);

// Why the presets file at `path` was refused after `reader` stopped, in
// plain words with the line where it stopped: not a presets file at all
// (empty, or not XML from its first character), one of another kind (the
// reader's own words), or damaged (cut short, or broken at a line).
QString presetFileProblem(QString const& path, QXmlStreamReader const& reader);
