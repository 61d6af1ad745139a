/*
 * Runs the preferences dialog between the form's widgets and the settings store. The constructor
 * fills the widgets from the settings, Default changes widgets only, and OK is the one path that
 * writes back. The button handlers are connected by their names inside setupUi, so there are no
 * connect calls here. When the application object is not a NuvelApplication, the dialog works on a
 * private store and skips the language switch.
 */
#include "app/OptionsUI.h"

#include "app/NuvelApplication.h"
#include "app/OptionsUIForm.h"
#include "app/SkinSetting.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QStyle>

namespace {

// The settings are stored under these keys; a renamed key no longer finds the value a user saved,
// and the default shows instead.
QString const kPreviewRectSize = QStringLiteral("PreviewRectSize");
QString const kMaxMegaPixels = QStringLiteral("MaxMegaPixels");
QString const kLivePreview = QStringLiteral("LivePreview");
QString const kInitZoom = QStringLiteral("InitZoom");
QString const kHintsMode = QStringLiteral("HintsMode");
QString const kLockPanel = QStringLiteral("Topbar/LockPanel");

// Used both for a setting that is absent and by Default, so the two cannot drift apart.
int const kPreviewDefault = 300;
int const kWorkingDefault = 2;

// Null when there is no application object or it is of another class; callers test for that.
NuvelApplication* nuvelApp() { return qobject_cast<NuvelApplication*>(QCoreApplication::instance()); }

} // namespace

OptionsUI::OptionsUI(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      ui(new Ui_OptionsUIClass)
{
    ui->setupUi(this);

    // A plain frame line is drawn in the WindowText colour, which the palette holds separately for
    // each group.
    QPalette linePalette = ui->line->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        linePalette.setColor(group, QPalette::WindowText, QColor(160, 160, 160));
    ui->line->setPalette(linePalette);

    if (NuvelApplication* app = nuvelApp()) {
        app->fillLangList(ui->langCombo);
    } else {
        // No interface languages without the editor's application object:
        // the list as it would be offered, English chosen.
        ui->langCombo->clear();
        for (auto const& language : NuvelApplication::knownLanguages())
            ui->langCombo->addItem(language.second, language.first);
        // findData gives -1 when English is not listed; max turns that into the first entry.
        ui->langCombo->setCurrentIndex(std::max(0, ui->langCombo->findData(QStringLiteral("en"))));
    }

    ui->themeCombo->clear();
    styleAtOpen = QApplication::style() ? QApplication::style()->objectName() : QString();
    // The translated name is shown and the untranslated one kept as item data, so lookups and the
    // stored choice do not depend on the interface language.
    for (QString const& name : Nuvel::Style::StyleManager::styleNames())
        ui->themeCombo->addItem(QCoreApplication::translate("StyleName", name.toUtf8().constData()), name);
    if (ui->themeCombo->count() > 0) {
        int const index = ui->themeCombo->findData(styleAtOpen, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ui->themeCombo->setCurrentIndex(index >= 0 ? index : 0);
    }

    QSettings& s = settings();
    ui->previewSize->setRange(200, 700, 0.0, 0.0);
    ui->previewSize->setSteps(50);
    ui->previewSize->setIntValue(s.value(kPreviewRectSize, kPreviewDefault).toInt());
    ui->workingSize->setRange(1, 12, 0.0, 0.0);
    ui->workingSize->setIntValue(s.value(kMaxMegaPixels, kWorkingDefault).toInt());

    ui->chkLivePreview->setChecked(s.value(kLivePreview, true).toBool());
    // Stored as a flag: true is 100%, false is fit to view. Checking one radio button unchecks the
    // other of its group.
    if (s.value(kInitZoom, false).toBool())
        ui->btnZoom100->setChecked(true);
    else
        ui->btnZoomFit->setChecked(true);
    switch (s.value(kHintsMode, 0).toInt()) {
    case 0:
        ui->btnHintsOnRight->setChecked(true);
        break;
    case 1:
        ui->btnHintsOnLeft->setChecked(true);
        break;
    // OK stores 2 for hidden; any other unknown number also ends here.
    default:
        ui->btnHintsNone->setChecked(true);
        break;
    }

    ui->widgetRecent->hide();
    ui->chkSystemDlg->hide();

    ui->chkLockTopPanel->setChecked(s.value(kLockPanel, true).toBool());
}

// Defined here, where the form's type is complete, because unique_ptr needs that to delete it.
OptionsUI::~OptionsUI() = default;

QSettings& OptionsUI::settings()
{
    if (NuvelApplication* app = nuvelApp())
        return app->appSettings();
    // Created on first use and then kept, so what OK writes can be read back while the dialog
    // lives.
    if (!ownSettings) {
        // An INI store without a file name keeps its values in memory.
        ownSettings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    }
    return *ownSettings;
}

void OptionsUI::on_btnReset_clicked()
{
    // Selects the entry with this data, or none (index -1) when the list lacks it.
    auto exactItem = [](QComboBox* box, QString const& data) {
        box->setCurrentIndex(box->findData(data, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    NuvelApplication* const app = nuvelApp();
    QString codes;
    for (auto const& language : NuvelApplication::knownLanguages())
        codes += language.first + QLatin1Char(' ');
    // The application picks the locale's language itself; without it the choice is made from the
    // space-separated list of known codes.
    exactItem(ui->langCombo, app ? app->localeLanguage() : NuvelApplication::localeLanguage(codes));
    if (ui->langCombo->currentIndex() < 0)
        exactItem(ui->langCombo, QStringLiteral("en"));
    languageDefault = true;
    exactItem(ui->themeCombo, QStringLiteral("NuvelStyle"));
    ui->previewSize->setIntValue(kPreviewDefault);
    ui->workingSize->setIntValue(kWorkingDefault);
    ui->chkLivePreview->setChecked(true);
    ui->btnZoomFit->setChecked(true);
    ui->btnHintsOnRight->setChecked(true);
    ui->chkLockTopPanel->setChecked(true);
}

void OptionsUI::on_btnOk_clicked()
{
    QString const language = ui->langCombo->currentData().toString();
    if (NuvelApplication* app = nuvelApp()) {
        // The flag alone is not enough, as the user may pick another language after Default: with
        // a German locale, Default and then French reaches switchLanguage.
        if (languageDefault && language == app->localeLanguage())
            app->followLocaleLanguage();
        else if (!language.isEmpty())
            app->switchLanguage(language);
    }

    QSettings& s = settings();
    // With no theme selected the stored style choice is left alone.
    if (ui->themeCombo->currentIndex() >= 0)
        Nuvel::storeStyleChoice(s, ui->themeCombo->currentData().toString(), styleAtOpen);

    s.setValue(kPreviewRectSize, ui->previewSize->intValue());
    s.setValue(kMaxMegaPixels, ui->workingSize->intValue());
    s.setValue(kLivePreview, ui->chkLivePreview->isChecked());
    s.setValue(kInitZoom, ui->btnZoom100->isChecked());
    int const hints = ui->btnHintsNone->isChecked() ? 2 : ui->btnHintsOnLeft->isChecked() ? 1 : 0;
    s.setValue(kHintsMode, hints);
    s.setValue(kLockPanel, ui->chkLockTopPanel->isChecked());
    // Comes last, so the settings are already written when exec() returns to the caller.
    accept();
}

void OptionsUI::on_btnCancel_clicked() { reject(); }
