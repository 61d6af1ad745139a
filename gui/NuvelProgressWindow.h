#pragma once
// A small modal tool window with the application icon, a status text and a
// progress bar, shown while the application works. Its bar is drawn by the
// application's style; NVLProgressBarStyle (skin images) takes over only
// when the application's own style is not in force.

#include "gui/NVLProgressBarStyle.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QHBoxLayout;
class QVBoxLayout;

class Ui_NuvelProgressWindowClass
{
public:
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* appIcon = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* statusText = nullptr;
    QProgressBar* progressBar = nullptr;

    void setupUi(QDialog* dialog);
};

class NuvelProgressWindow : public QDialog
{
    Q_OBJECT
public:
    explicit NuvelProgressWindow(QWidget* parent = nullptr);
    NuvelProgressWindow(QString const& text, QString const& title, int minimum, int maximum,
                        QWidget* parent = nullptr);
    ~NuvelProgressWindow() override;

    QProgressBar* bar() const;
    QString text() const;
    // The value polled by updateProgress() (null: none).
    void setProgressSource(int const* source) { m_source = source; }

public slots:
    void start();
    void stop();
    void setMinimum(int v);
    void setMaximum(int v);
    void setRange(int minimum, int maximum);
    void setValue(int v);
    void updateProgress();
    void setText(QString const& text);
    void SetStatus(QString const& text) { setText(text); }

private:
    void finishConstruction(int minimum, int maximum);

    Ui_NuvelProgressWindowClass* m_form;
    NVLProgressBarStyle m_barStyle;
    int m_minimum = 0;
    int m_maximum = 0;
    int const* m_source = nullptr;
    int m_shown = -1;
};
