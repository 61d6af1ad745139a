#pragma once
// The application object of one filter call: the settings store, the three
// translators and the interface language, the clipboard object, a modal
// message-box slot that other threads reach through signals, quit with its
// announcement, and the forwarding of file-open events. The glue's host layer creates one when a
// selector needs the interface and deletes it when the call is over.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

class QComboBox;
class TMacPasteboard;
class QDialog;

class NuvelApplication : public QApplication
{
    Q_OBJECT
    Q_PROPERTY(QString currentLanguage READ language)
public:
    NuvelApplication();
    NuvelApplication(int& argc, char** argv);
    ~NuvelApplication() override;

    QSettings& appSettings() { return settings; }
    QString language() const { return currentLanguage; }
    QString enabled() const { return enabledLanguages; }
    QStringList const& commandArguments() const { return arguments; }

    bool event(QEvent* e) override;
    void postEventsOpenFileFromParams(QObject* receiver);
    void setShowIconsInMenus(bool show);
    void emitStyleChanged() { emit styleChanged(); }
    // The clipboard object, made on first use as a child of this object.
    TMacPasteboard* Clipboard() const;

    void initEnabledLanguages();
    void fillLangList(QComboBox* box) const;

    // The language of the user's locale: the first enabled language among
    // LANGUAGE (a colon-separated list, not read when the locale is C or
    // POSIX), else LC_ALL, LC_MESSAGES or LANG, the first one set ("de_DE.UTF-8"
    // gives "de", "ja_JP" "jp"); "en" when none is enabled.
    QString localeLanguage() const;
    static QString localeLanguage(QString const& enabled);
    // The window's language: the one the user chose ("LangNo") or, with no
    // choice stored, the locale's.
    QString windowLanguage() const;
    // Texts for the terminal (what the host prints for a failed call) are
    // in the locale's language, those of the windows in the window's. Both
    // switch the translators as switchLanguage does, without storing a
    // choice.
    void useTerminalLanguage();
    void useWindowLanguage();
    // Forgets the language the user chose: the window speaks the locale's
    // again, now and in later windows.
    void followLocaleLanguage();
    static bool loadTranslator(QTranslator& translator, QString& language, QString const& prefix);
    static QIcon multiResIcon(QString const& prefix);

    // The table of known languages: codes and names, in the order shown.
    static QList<QPair<QString, QString>> knownLanguages();

public slots:
    void switchLanguage(QString const& language);
    void quit();
    // A modal message box; returns when it is closed, storing the button
    // pressed in `result` when given. Under the offscreen platform nothing
    // is shown: the text goes to stderr and the answer is Escape's.
    void show_dialog(QString const& title, QString const& text,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                     QMessageBox::Icon icon = QMessageBox::NoIcon, int* result = nullptr);

signals:
    void languageChanged(QString language);
    void styleChanged();
    void quitting();

private:
    void init(int argc, char** argv);
    // The enabled code a requested language stands for: old digits, "sp",
    // any letter case; "en" for one that is not enabled.
    QString languageCode(QString const& requested) const;
    // Loads the three layers of `code` (an enabled code), makes it the
    // active language and announces it; stores it under "LangNo" when
    // `remember`.
    void applyLanguage(QString const& code, bool remember);

    QString enabledLanguages = QStringLiteral("en de fr es ru it pt jp");
    QTranslator productTranslator;
    QTranslator libraryTranslator;
    QTranslator qtTranslator;
    QSettings settings;
    QString currentLanguage;
    QStringList arguments;
    QPointer<QObject> openFileReceiver;
    mutable TMacPasteboard* clipboard = nullptr;
};

namespace Nuvel {
// Runs `dialog` as the application's main loop; returns its result code.
int RunPluginDialog(QApplication* app, QDialog* dialog);
} // namespace Nuvel
