/*
 * Creates the dialog's widgets from top to bottom, and the order of the add calls is the order on
 * screen. Each widget gets its object name as it is made, since the closing slot lookup matches
 * slots by these names. Texts are kept apart in retranslateUi, which setupUi calls once everything
 * exists. Combo entries, parameter ranges and stored values are not set here; the dialog adds them
 * after setupUi.
 */
#pragma once
// The form of the options dialog: its widgets, their object names, layouts
// and texts (context "OptionsUIClass"). setupUi builds them on the dialog
// and connects the slots named on_<object>_<signal> of the dialog.

#include "gui/NuvelParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

// The dialog owns the widgets through Qt's parent chain. This object holds plain pointers, null
// until setupUi has run, and deletes nothing.
class Ui_OptionsUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* langLayout = nullptr;
    QLabel* langLabel = nullptr;
    QComboBox* langCombo = nullptr;
    QHBoxLayout* themeLayout = nullptr;
    QLabel* themeLabel = nullptr;
    QComboBox* themeCombo = nullptr;
    NuvelParam* previewSize = nullptr;
    NuvelParam* workingSize = nullptr;
    QCheckBox* chkLivePreview = nullptr;
    // Parent of the two zoom buttons. Radio buttons exclude one another among siblings, so this
    // container keeps the zoom choice apart from other radio buttons.
    QWidget* widget_2 = nullptr;
    QHBoxLayout* zoomLayout = nullptr;
    QLabel* labelZoom = nullptr;
    QRadioButton* btnZoomFit = nullptr;
    QRadioButton* btnZoom100 = nullptr;
    // Parent of the three hints buttons, which makes them an exclusive group of their own.
    QGroupBox* gbHints = nullptr;
    QVBoxLayout* hintsLayout = nullptr;
    QRadioButton* btnHintsOnRight = nullptr;
    QRadioButton* btnHintsOnLeft = nullptr;
    QRadioButton* btnHintsNone = nullptr;
    // Holds the label and the number box together, so that one hide() call removes the whole row.
    QWidget* widgetRecent = nullptr;
    QHBoxLayout* recentLayout = nullptr;
    QLabel* labelRecent = nullptr;
    QSpinBox* sboxRecent = nullptr;
    QCheckBox* chkSystemDlg = nullptr;
    QCheckBox* chkLockTopPanel = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnReset = nullptr;

    // Call once, on a dialog that has no layout yet: the vertical layout installs itself as the
    // dialog's layout.
    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("OptionsUIClass"));
        dialog->resize(380, 360);
        dialog->setMinimumSize(380, 360);

        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(6);
        verticalLayout->setContentsMargins(12, 12, 12, 10);

        // Builds one row of caption and combo box. The pointers come in by reference, so the new
        // objects land directly in this form's fields; the caller then adds the finished row to
        // the vertical layout.
        auto comboRow = [dialog](QHBoxLayout*& layout, QLabel*& label, QComboBox*& combo, char const* layoutName,
                                 char const* labelName, char const* comboName) {
            // Created without a parent; addLayout on the vertical layout takes ownership later.
            // The label and the combo box get the dialog as parent at once.
            layout = new QHBoxLayout();
            layout->setObjectName(QLatin1String(layoutName));
            layout->setSpacing(8);
            label = new QLabel(dialog);
            label->setObjectName(QLatin1String(labelName));
            // The same minimum width as labelZoom, so the controls of these rows start at the same
            // place as long as no caption is wider.
            label->setMinimumWidth(120);
            combo = new QComboBox(dialog);
            combo->setObjectName(QLatin1String(comboName));
            // The combo box takes the width the label leaves and keeps its own height.
            combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // A shortcut letter in the caption, marked with an ampersand in the text or its
            // translation, moves the focus to the combo box.
            label->setBuddy(combo);
            layout->addWidget(label);
            layout->addWidget(combo);
        };
        comboRow(langLayout, langLabel, langCombo, "langLayout", "langLabel", "langCombo");
        verticalLayout->addLayout(langLayout);
        comboRow(themeLayout, themeLabel, themeCombo, "themeLayout", "themeLabel", "themeCombo");
        verticalLayout->addLayout(themeLayout);
        verticalLayout->addSpacing(4);

        // The row shows its own caption through setText, so it needs no separate label.
        previewSize = new NuvelParam(dialog);
        previewSize->setObjectName(QStringLiteral("previewSize"));
        verticalLayout->addWidget(previewSize);
        workingSize = new NuvelParam(dialog);
        workingSize->setObjectName(QStringLiteral("workingSize"));
        verticalLayout->addWidget(workingSize);

        chkLivePreview = new QCheckBox(dialog);
        chkLivePreview->setObjectName(QStringLiteral("chkLivePreview"));
        verticalLayout->addWidget(chkLivePreview);

        widget_2 = new QWidget(dialog);
        widget_2->setObjectName(QStringLiteral("widget_2"));
        zoomLayout = new QHBoxLayout(widget_2);
        zoomLayout->setObjectName(QStringLiteral("zoomLayout"));
        zoomLayout->setSpacing(8);
        // Without this the container's own margins would indent the row against the others.
        zoomLayout->setContentsMargins(0, 0, 0, 0);
        labelZoom = new QLabel(widget_2);
        labelZoom->setObjectName(QStringLiteral("labelZoom"));
        labelZoom->setMinimumWidth(120);
        btnZoomFit = new QRadioButton(widget_2);
        btnZoomFit->setObjectName(QStringLiteral("btnZoomFit"));
        // One button of the group starts checked, so the choice is defined even before the dialog
        // applies the stored value.
        btnZoomFit->setChecked(true);
        btnZoom100 = new QRadioButton(widget_2);
        btnZoom100->setObjectName(QStringLiteral("btnZoom100"));
        zoomLayout->addWidget(labelZoom);
        zoomLayout->addWidget(btnZoomFit);
        zoomLayout->addWidget(btnZoom100);
        // Takes the spare width, which keeps the buttons next to their label.
        zoomLayout->addStretch(1);
        verticalLayout->addWidget(widget_2);

        gbHints = new QGroupBox(dialog);
        gbHints->setObjectName(QStringLiteral("gbHints"));
        // The first rule makes the title bold, and the second sets the widgets inside back to
        // normal weight so that they do not take on the bold font.
        gbHints->setStyleSheet(
            QStringLiteral("QGroupBox { font-weight: bold; }\nQGroupBox * { font-weight: normal; }"));
        hintsLayout = new QVBoxLayout(gbHints);
        hintsLayout->setObjectName(QStringLiteral("hintsLayout"));
        hintsLayout->setSpacing(2);
        btnHintsOnRight = new QRadioButton(gbHints);
        btnHintsOnRight->setObjectName(QStringLiteral("btnHintsOnRight"));
        // Matches the dialog's default for the hints position, stored as 0.
        btnHintsOnRight->setChecked(true);
        btnHintsOnLeft = new QRadioButton(gbHints);
        btnHintsOnLeft->setObjectName(QStringLiteral("btnHintsOnLeft"));
        btnHintsNone = new QRadioButton(gbHints);
        btnHintsNone->setObjectName(QStringLiteral("btnHintsNone"));
        hintsLayout->addWidget(btnHintsOnRight);
        hintsLayout->addWidget(btnHintsOnLeft);
        hintsLayout->addWidget(btnHintsNone);
        verticalLayout->addWidget(gbHints);

        widgetRecent = new QWidget(dialog);
        widgetRecent->setObjectName(QStringLiteral("widgetRecent"));
        recentLayout = new QHBoxLayout(widgetRecent);
        recentLayout->setObjectName(QStringLiteral("recentLayout"));
        recentLayout->setContentsMargins(0, 0, 0, 0);
        labelRecent = new QLabel(widgetRecent);
        labelRecent->setObjectName(QStringLiteral("labelRecent"));
        sboxRecent = new QSpinBox(widgetRecent);
        sboxRecent->setObjectName(QStringLiteral("sboxRecent"));
        // The arrows move by 5, for example from 10 to 15, and stop at 5 and 30. The step does not
        // limit typing: 12 is accepted.
        sboxRecent->setRange(5, 30);
        sboxRecent->setSingleStep(5);
        sboxRecent->setValue(10);
        recentLayout->addWidget(labelRecent);
        recentLayout->addWidget(sboxRecent);
        recentLayout->addStretch(1);
        verticalLayout->addWidget(widgetRecent);

        chkSystemDlg = new QCheckBox(dialog);
        chkSystemDlg->setObjectName(QStringLiteral("chkSystemDlg"));
        verticalLayout->addWidget(chkSystemDlg);

        chkLockTopPanel = new QCheckBox(dialog);
        chkLockTopPanel->setObjectName(QStringLiteral("chkLockTopPanel"));
        verticalLayout->addWidget(chkLockTopPanel);

        // Takes the spare height, including that of hidden rows, so the line and the buttons stay
        // at the bottom edge.
        verticalLayout->addStretch(1);
        line = new QFrame(dialog);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        // Plain draws the line in a single palette colour, which lets the dialog set its grey
        // through WindowText; a sunken or raised line would be shaded from other colours.
        line->setFrameShadow(QFrame::Plain);
        verticalLayout->addWidget(line);

        buttonLayout = new QHBoxLayout();
        buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
        buttonLayout->setSpacing(6);
        btnOk = new QPushButton(dialog);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        // Enter presses OK unless another button that reacts to it has the focus.
        btnOk->setDefault(true);
        btnCancel = new QPushButton(dialog);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnReset = new QPushButton(dialog);
        btnReset->setObjectName(QStringLiteral("btnReset"));
        buttonLayout->addWidget(btnOk);
        buttonLayout->addWidget(btnCancel);
        // Separates OK and Cancel on the left from Default at the right edge.
        buttonLayout->addStretch(1);
        buttonLayout->addWidget(btnReset);
        verticalLayout->addLayout(buttonLayout);

        // Needs the widgets above to exist, as it uses their pointers without a check.
        retranslateUi(dialog);
        // Must come after the object names are set: a click on btnOk reaches on_btnOk_clicked only
        // because both names match. Renaming a button or its slot alone breaks the connection
        // without a compile error.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Sets captions only and can run again after a language change. The combo entries are not
    // touched, because the dialog fills them, and neither are the checked states.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("OptionsUIClass", "Options"));
        langLabel->setText(QCoreApplication::translate("OptionsUIClass", "Language"));
        themeLabel->setText(QCoreApplication::translate("OptionsUIClass", "Interface Theme"));
        previewSize->setText(QCoreApplication::translate("OptionsUIClass", "Preview window size (pixels)"));
        workingSize->setText(
            QCoreApplication::translate("OptionsUIClass", "Processing size limit (megapixels)"));
        chkLivePreview->setText(QCoreApplication::translate("OptionsUIClass", "Animated Processing"));
        labelZoom->setText(QCoreApplication::translate("OptionsUIClass", "Initial Scale"));
        btnZoomFit->setText(QCoreApplication::translate("OptionsUIClass", "Fit to view"));
        btnZoom100->setText(QCoreApplication::translate("OptionsUIClass", "100%"));
        gbHints->setTitle(QCoreApplication::translate("OptionsUIClass", "Hints Panel"));
        btnHintsOnRight->setText(QCoreApplication::translate("OptionsUIClass", "Under Settings Panel"));
        btnHintsOnLeft->setText(QCoreApplication::translate("OptionsUIClass", "Under Image Window"));
        btnHintsNone->setText(QCoreApplication::translate("OptionsUIClass", "Hide"));
        labelRecent->setText(QCoreApplication::translate("OptionsUIClass", "Recent Files"));
        chkSystemDlg->setText(QCoreApplication::translate("OptionsUIClass", "Use OS File Dialog"));
        chkLockTopPanel->setText(QCoreApplication::translate("OptionsUIClass", "Lock the Control Panel"));
        btnOk->setText(QCoreApplication::translate("OptionsUIClass", "OK"));
        btnCancel->setText(QCoreApplication::translate("OptionsUIClass", "Cancel"));
        btnReset->setText(QCoreApplication::translate("OptionsUIClass", "Default"));
    }
};
