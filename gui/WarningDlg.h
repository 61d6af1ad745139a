#pragma once
// The application's question and warning box: a word-wrapped, centred
// message over a centred row of standard buttons, in a dialog whose title
// bar has no close or system-menu button. MsgBox asks with the first button
// set (Yes and No by default), MsgBoxAsk with the second (Yes, No and
// Cancel); both return the clicked button's QDialogButtonBox value (Yes
// 16384, No 65536, Cancel 4194304, ...), or 0 when the dialog is closed
// otherwise (Escape). GUI thread only; the static functions run a modal
// event loop.

#include <QDialog>
#include <QDialogButtonBox>

class QAbstractButton;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;

class Ui_WarningDlgClass
{
public:
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* msgLabel = nullptr;
    QFrame* line = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class WarningDlg : public QDialog
{
    Q_OBJECT
public:
    explicit WarningDlg(QWidget* parent = nullptr);
    ~WarningDlg() override;

    void setMessage(const QString& message);
    // The form's button box (the buttons, their centring).
    QDialogButtonBox* buttonBox() const;
    QString message() const;

    // which 1: the buttons of MsgBox; 2: those of MsgBoxAsk; any other
    // number changes nothing.
    static void setButtons(int which, QDialogButtonBox::StandardButtons buttons);

    // The buttons of MsgBox (Yes and No at start) and of MsgBoxAsk (Yes, No
    // and Cancel at start).
    static QDialogButtonBox::StandardButtons buttonSet1;
    static QDialogButtonBox::StandardButtons buttonSet2;
    // A title bar without close or system-menu buttons.
    static const Qt::WindowFlags dialogFlags;

    static int MsgBox(QWidget* parent, const QString& message, const QString& title);
    static int MsgBoxAsk(QWidget* parent, const QString& message, const QString& title);

private slots:
    // Ends the dialog with the button's standard-button value.
    void clickedButton(QAbstractButton* button);

private:
    static int run(QWidget* parent, const QString& message, const QString& title,
                   QDialogButtonBox::StandardButtons buttons);

    Ui_WarningDlgClass* m_form;
};
