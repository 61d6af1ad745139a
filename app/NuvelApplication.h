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
