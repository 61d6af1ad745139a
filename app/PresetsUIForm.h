#pragma once
// The form of the presets dialog: its widgets, their object names, layouts
// and texts. setupUi builds them on the dialog and connects the slots named
// on_<object>_<signal> of the dialog.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

class Ui_PresetsUIClass
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* boxAlgorithm = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QListWidget* presetList = nullptr;
    QCheckBox* ckGlobal = nullptr;
    QFrame* line_2 = nullptr;
    QCheckBox* chkDeleteAll = nullptr;
    QGroupBox* grpAction = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QRadioButton* btnRename = nullptr;
    QRadioButton* btnReplace = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("PresetsUIClass"));
        dialog->resize(300, 337);
        dialog->setMinimumSize(300, 180);

        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(1);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(9, 9, 9, 4);

        boxAlgorithm = new QWidget(dialog);
        boxAlgorithm->setObjectName(QStringLiteral("boxAlgorithm"));
        horizontalLayout_4 = new QHBoxLayout(boxAlgorithm);
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        horizontalLayout_4->setSpacing(4);
        horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
        verticalLayout->addWidget(boxAlgorithm);

        presetList = new QListWidget(dialog);
        presetList->setObjectName(QStringLiteral("presetList"));
        verticalLayout->addWidget(presetList);

        ckGlobal = new QCheckBox(dialog);
        ckGlobal->setObjectName(QStringLiteral("ckGlobal"));
        verticalLayout->addWidget(ckGlobal);

        line_2 = new QFrame(dialog);
        line_2->setObjectName(QStringLiteral("line_2"));
        line_2->setFrameShape(QFrame::HLine);
        line_2->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(line_2);

        chkDeleteAll = new QCheckBox(dialog);
        chkDeleteAll->setObjectName(QStringLiteral("chkDeleteAll"));
        verticalLayout->addWidget(chkDeleteAll);

        grpAction = new QGroupBox(dialog);
        grpAction->setObjectName(QStringLiteral("grpAction"));
        horizontalLayout_2 = new QHBoxLayout(grpAction);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(2);
        horizontalLayout_2->setContentsMargins(2, 2, 2, 2);
        btnRename = new QRadioButton(grpAction);
        btnRename->setObjectName(QStringLiteral("btnRename"));
        btnRename->setChecked(true);
        horizontalLayout_2->addWidget(btnRename);
        btnReplace = new QRadioButton(grpAction);
        btnReplace->setObjectName(QStringLiteral("btnReplace"));
        horizontalLayout_2->addWidget(btnReplace);
        verticalLayout->addWidget(grpAction);

        verticalLayout_2->addLayout(verticalLayout);

        line = new QFrame(dialog);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_2->addWidget(line);

        hboxLayout = new QHBoxLayout();
        hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
        hboxLayout->setSpacing(4);
        hboxLayout->setContentsMargins(9, 6, 9, 9);
        hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnOk = new QPushButton(dialog);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        hboxLayout->addWidget(btnOk);
        btnCancel = new QPushButton(dialog);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setDefault(true);
        hboxLayout->addWidget(btnCancel);
        verticalLayout_2->addLayout(hboxLayout);

        retranslateUi(dialog);
        QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
        QObject::connect(chkDeleteAll, &QCheckBox::toggled, grpAction, &QWidget::setDisabled);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("PresetsUIClass", "Presets"));
        ckGlobal->setText(QCoreApplication::translate("PresetsUIClass", "Select all"));
        chkDeleteAll->setText(QCoreApplication::translate("PresetsUIClass", "Delete all before import"));
        grpAction->setTitle(
            QCoreApplication::translate("PresetsUIClass", "If preset name already used, then"));
        btnRename->setText(QCoreApplication::translate("PresetsUIClass", "Rename And Add"));
        btnReplace->setText(QCoreApplication::translate("PresetsUIClass", "Replace"));
        btnOk->setText(QStringLiteral("Ok"));
        btnCancel->setText(QCoreApplication::translate("PresetsUIClass", "Cancel"));
    }
};
