#pragma once
// The modal preferences dialog: interface language, skin, preview
// rectangle size, processing size limit, animated processing, initial
// zoom, where the hints panel sits and whether the top control panel is
// locked. Built from the application object's settings; OK writes them
// back, switches the language and installs a newly chosen skin at once;
// the caller applies the other changes after exec() returns Accepted.
// Default puts the defaults into the controls and writes nothing (the
// default language is the locale's: OK with it forgets the language the
// user chose); Cancel writes nothing. GUI thread only.

#include <QDialog>
#include <QSettings>

#include <memory>

class Ui_OptionsUIClass;

class OptionsUI : public QDialog
{
    Q_OBJECT
public:
    explicit OptionsUI(QWidget* parent = nullptr);
    ~OptionsUI() override;

    Ui_OptionsUIClass* form() const { return ui.get(); }
    // The object name of the application's style when the dialog was built.
    QString const& styleAtOpenName() const { return styleAtOpen; }

public slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnReset_clicked();

private:
    // The application object's settings; without the editor's application
    // object (the widget gallery) a store that is never written to a file.
    QSettings& settings();

    std::unique_ptr<Ui_OptionsUIClass> ui;
    QString styleAtOpen;
    // Default was pressed: OK with the locale's language shown forgets the
    // stored choice instead of storing that language.
    bool languageDefault = false;
    std::unique_ptr<QSettings> ownSettings;
};
