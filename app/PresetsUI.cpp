#include "app/PresetsUI.h"

#include "app/AppVars.h"
#include "app/NuvelApplication.h"
#include "effect/XPresetReader.h"
#include "effect/XPresetWriter.h"
#include "filedialog/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>

using Nuvel::Effect::BasePreset;

namespace {
// Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint |
// Qt::CustomizeWindowHint.
Qt::WindowFlags const kPresetsDialogFlags = Qt::WindowFlags(0x02001803);

QString const kSettingKey = QStringLiteral("presetsFilePath");

QSettings* appSettings()
{
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    return app ? &app->appSettings() : nullptr;
}

void storePath(QString const& path)
{
    if (QSettings* settings = appSettings())
        settings->setValue(kSettingKey, path);
}

QString fileFilter()
{
    return QCoreApplication::translate("Corvanta", "Corvanta preset") + QStringLiteral(" (*.corvanta)");
}
} // namespace

PresetsUI::PresetsUI(bool importMode, QWidget* parent) : QDialog(parent, kPresetsDialogFlags), m_importMode(importMode)
{
    setupUi(this);
    // Wide enough for the texts of the chosen language (German and Russian
    // need more than the form's 300 pixels).
    if (QLayout* l = layout())
        resize(size().expandedTo(l->sizeHint()));

    if (parent) {
        QRect const frame = frameGeometry();
        QPoint const target = parent->frameGeometry().center();
        move(pos() + (target - frame.center()));
    }

    presetList->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette palette = presetList->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, QColor(112, 112, 112));
    presetList->setPalette(palette);

    chkDeleteAll->setVisible(m_importMode);
    grpAction->setVisible(m_importMode);
    line_2->setVisible(m_importMode);

    setWindowTitle(QCoreApplication::translate("PluginUIClass", "User presets"));
    btnOk->setText(m_importMode ? QCoreApplication::translate("PresetsUIClass", "Import")
                                : QCoreApplication::translate("PresetsUIClass", "Export"));
    btnOk->setEnabled(false);
}

PresetsUI::~PresetsUI() = default;

void PresetsUI::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (!m_importMode)
        QTimer::singleShot(0, this, &PresetsUI::fillPresetList);
}

void PresetsUI::fillPresetList()
{
    presetList->clear();
    for (BasePreset const& preset : m_presets) {
        auto* item = new QListWidgetItem(preset.name(), presetList);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Checked);
    }
    syncCheckBox();
}

void PresetsUI::syncCheckBox()
{
    int const count = presetList->count();
    int ticked = 0;
    for (int i = 0; i < count; ++i)
        if (presetList->item(i)->checkState() == Qt::Checked)
            ++ticked;
    if (ticked == 0) {
        ckGlobal->setTristate(false);
        ckGlobal->setCheckState(Qt::Unchecked);
    } else if (ticked == count) {
        ckGlobal->setTristate(false);
        ckGlobal->setCheckState(Qt::Checked);
    } else {
        ckGlobal->setCheckState(Qt::PartiallyChecked);
    }
    btnOk->setEnabled(ticked > 0);
}

void PresetsUI::on_presetList_itemChanged(QListWidgetItem*)
{
    syncCheckBox();
}

void PresetsUI::on_ckGlobal_clicked()
{
    Qt::CheckState state = ckGlobal->checkState();
    btnOk->setEnabled(state != Qt::Unchecked);
    if (state == Qt::PartiallyChecked) {
        state = Qt::Checked;
        ckGlobal->setTristate(false);
        ckGlobal->setCheckState(Qt::Checked);
    }
    bool const wasBlocked = presetList->blockSignals(true);
    for (int i = 0; i < presetList->count(); ++i)
        presetList->item(i)->setCheckState(state);
    presetList->blockSignals(wasBlocked);
}

void PresetsUI::on_btnOk_clicked()
{
    if (m_importMode) {
        accept();
        return;
    }
    if (savePresets(savePresetsFile(this)))
        accept();
}

void PresetsUI::critical(QString const& text)
{
    QMessageBox::critical(this, QStringLiteral("Corvanta"), text, QMessageBox::Ok);
}

bool PresetsUI::savePresets(QString const& path)
{
    if (path.isEmpty())
        return false;
    // Written beside the target and renamed over it on success, so that a
    // failed write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        critical(QStringLiteral("Error opening %1:\n%2").arg(path, file.errorString()));
        return false;
    }
    QList<BasePreset> ticked;
    for (int i = 0; i < m_presets.size() && i < presetList->count(); ++i)
        if (presetList->item(i)->checkState() == Qt::Checked)
            ticked.append(m_presets[i]);
    Nuvel::Effect::XPresetWriter writer;
    bool const written = writer.writeFile(&file, ticked, 0) && !writer.hasError();
    if (!written || !file.commit()) {
        // The system's reason ("No space left on device"), before the
        // cancel clears it.
        QString const why = file.errorString();
        file.cancelWriting();
        critical(QStringLiteral("Error writing %1:\n%2").arg(path, why));
        return false;
    }
    return true;
}

bool PresetsUI::loadPresets(QString const& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    QFileInfo const info(path);
    // Devices, pipes and folders would never end or never open as a preset
    // file; a file larger than any preset list is refused before reading.
    if (info.exists() && !info.isFile()) {
        critical(QStringLiteral("Cannot read file %1:\n%2.").arg(path, QStringLiteral("Not a regular file")));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        critical(QStringLiteral("Cannot read file %1:\n%2.").arg(path, file.errorString()));
        return false;
    }
    if (file.size() > maxPresetFileBytes) {
        critical(QStringLiteral("Cannot read file %1:\n%2.")
                     .arg(path, QStringLiteral("The file is larger than %1 MiB")
                                    .arg(QString::number(maxPresetFileBytes >> 20))));
        return false;
    }
    Nuvel::Effect::XPresetReader reader;
    QList<BasePreset> list;
    if (!reader.readFile(&file, list)) {
        critical(presetFileProblem(path, reader));
        return false;
    }
    m_presets = list;
    fillPresetList();
    return true;
}

QString presetFileProblem(QString const& path, QXmlStreamReader const& reader)
{
    QString const line = QString::number(reader.lineNumber());
    switch (reader.error()) {
    case QXmlStreamReader::CustomError:
        // The reader's own words: the file is XML, of another kind.
        return QCoreApplication::translate("Corvanta", "%1 is not a presets file of this program: %2")
            .arg(path, reader.errorString());
    case QXmlStreamReader::PrematureEndOfDocumentError:
        if (reader.lineNumber() <= 1 && reader.columnNumber() <= 1)
            return QCoreApplication::translate("Corvanta", "%1 is not a presets file: it is empty").arg(path);
        return QCoreApplication::translate(
            "Corvanta", "%1 is damaged: the file ends before its presets are complete (line %2)")
            .arg(path, line);
    default:
        if (reader.lineNumber() <= 1 && reader.columnNumber() <= 1)
            return QCoreApplication::translate("Corvanta", "%1 is not a presets file").arg(path);
        return QCoreApplication::translate("Corvanta", "%1 is damaged: it cannot be read past line %2")
            .arg(path, line);
    }
}

QString PresetsUI::presetsFilePath()
{
    QString path;
    if (QSettings* settings = appSettings())
        path = settings->value(kSettingKey).toString();
    // With nothing remembered: the user's documents folder (the home
    // folder without one), a folder the user knows.
    if (path.isEmpty())
        path = Nuvel::Document::FileFormat::DocumentsFolder();
    return path;
}

QString PresetsUI::normalizeExportPath(QString path)
{
    path = path.trimmed();
    while (path.endsWith(QLatin1Char('.')))
        path.chop(1);
    if (!path.toLower().endsWith(QLatin1String(".corvanta")))
        path += QStringLiteral(".corvanta");
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString PresetsUI::savePresetsFile(QWidget* parent)
{
    // The dialog asks about the file written (photo.png becomes
    // photo.png.corvanta), not about the name typed.
    QString path = Nuvel::Document::FileFormat::GetSaveFileName(
        parent, QCoreApplication::translate("Corvanta", "Export presets"), presetsFilePath(), {fileFilter()},
        QStringLiteral("corvanta"), [](QString const& chosen) { return normalizeExportPath(chosen); });
    if (path.isEmpty())
        return path;
    path = normalizeExportPath(path);
    storePath(path);
    return path;
}

QString PresetsUI::openPresetsFile(QWidget* parent)
{
    QString path = Nuvel::Document::FileFormat::GetOpenFileName(
        parent, QCoreApplication::translate("Corvanta", "Import presets"), presetsFilePath(), {fileFilter()});
    if (!path.isEmpty()) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        storePath(path);
    }
    return path;
}

QString makeUniquePresetName(QList<BasePreset> const& presets, QString const& name)
{
    for (int n = 1; n <= 1000; ++n) {
        QString const candidate = QStringLiteral("%1 (%2)").arg(name, QString::number(n));
        bool taken = false;
        for (BasePreset const& preset : presets)
            if (preset.name() == candidate) {
                taken = true;
                break;
            }
        if (!taken)
            return candidate;
    }
    return QString();
}
