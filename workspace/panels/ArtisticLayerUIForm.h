/*
 * Builds the widget tree of the form that a hosting widget passes to setupUi. That method creates
 * each control under its Qt parent, gives it an object name, places it in a layout and finally
 * calls retranslateUi for the texts. The members are plain pointers, null until setupUi has run,
 * and they own nothing, since the Qt parent tree deletes the objects together with the form.
 */
#pragma once
// The form of the artistic layer property panel: the checkable
// "Background" group with its opacity row and, below it, colour 1, the
// transition row and colour 2. Texts in the context "ArtisticLayerUIClass".

#include "gui/ColorButton.h"
#include "gui/NuvelParam.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

class Ui_ArtisticLayerUIClass {
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QGroupBox* grpBackground = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    NuvelParam* colorOpacity = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    colorButton* btnColor1 = nullptr;
    NuvelParam* colorTrans = nullptr;
    colorButton* btnColor2 = nullptr;
    QSpacerItem* verticalSpacer = nullptr;

    // Meant to run once per form, because a second QVBoxLayout on the same widget would not be
    // installed by Qt.
    void setupUi(QWidget* form)
    {
        // A name the host has already set is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("ArtisticLayerUIClass"));
        form->resize(230, 100);
        form->setMinimumSize(230, 100);
        verticalLayout_2 = new QVBoxLayout(form);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(4, 4, 4, 4);
        grpBackground = new QGroupBox(form);
        grpBackground->setObjectName(QStringLiteral("grpBackground"));
        grpBackground->setCheckable(true);
        // Qt disables the children of an unchecked checkable group, so the opacity and colour
        // controls start greyed out.
        grpBackground->setChecked(false);
        verticalLayout_3 = new QVBoxLayout(grpBackground);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(6);
        verticalLayout_3->setContentsMargins(4, 0, 4, 4);
        colorOpacity = new NuvelParam(grpBackground);
        colorOpacity->setObjectName(QStringLiteral("colorOpacity"));
        verticalLayout_3->addWidget(colorOpacity);
        // Created without a parent; the addLayout call below hands it to the group's layout.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(6);
        btnColor1 = new colorButton(grpBackground);
        btnColor1->setObjectName(QStringLiteral("btnColor1"));
        btnColor1->setMinimumHeight(32);
        horizontalLayout_2->addWidget(btnColor1);
        colorTrans = new NuvelParam(grpBackground);
        colorTrans->setObjectName(QStringLiteral("colorTrans"));
        horizontalLayout_2->addWidget(colorTrans);
        btnColor2 = new colorButton(grpBackground);
        btnColor2->setObjectName(QStringLiteral("btnColor2"));
        btnColor2->setMinimumHeight(32);
        horizontalLayout_2->addWidget(btnColor2);
        verticalLayout_3->addLayout(horizontalLayout_2);
        verticalLayout_2->addWidget(grpBackground);
        // Takes the spare height below the group, so the group stays at the top when the panel
        // grows.
        verticalSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_2->addItem(verticalSpacer);
        retranslateUi(form);
        // Matches slots named on_<object>_<signal> to child widgets by object name, so it has to
        // come after the names are set.
        QMetaObject::connectSlotsByName(form);
    }

    // Can be called again after a language change, but only once setupUi has created the widgets.
    void retranslateUi(QWidget*)
    {
        grpBackground->setTitle(QCoreApplication::translate("ArtisticLayerUIClass", "Background"));
        colorOpacity->setText(QCoreApplication::translate("ArtisticLayerUIClass", "Opacity"));
        colorTrans->setText(QCoreApplication::translate("ArtisticLayerUIClass", "Transition"));
    }
};
