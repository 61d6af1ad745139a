/*
 * Builds the two group boxes that CombinerUI fills and listens to. setupUi creates the widgets
 * through make, places them in one grid per group and stacks the groups in a vertical layout, then
 * sets the texts and connects slots by name. It sets no slider ranges, combo box items or check
 * states; the panel's constructor and start do that afterwards through the public pointers.
 */
#pragma once
// The form of the blend property panel: "General" (blend mode, opacity,
// blend channels) and "Blend If" (the two ranges), texts in the context
// "CombinerUIClass".

#include "gui/Param.h"
#include "gui/RangeGradientSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Declared outside any namespace, which the forward declaration in CombinerUI.h relies on. The
// panel allocates it and deletes it, while the widgets belong to the Qt parent tree.
class Ui_CombinerUIClass {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox_General = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QComboBox* cbBlendMode = nullptr;
    QLabel* label = nullptr;
    Nuvel::GUI::Param* slOpacity = nullptr;
    QFrame* line = nullptr;
    QLabel* label_3 = nullptr;
    // Four generic boxes, not tied to fixed channels: CombinerUI::start assigns them in the order
    // of the document's channel set.
    QCheckBox* checkBoxCh1 = nullptr;
    QCheckBox* checkBoxCh2 = nullptr;
    QCheckBox* checkBoxCh3 = nullptr;
    QCheckBox* checkBoxCh4 = nullptr;
    QGroupBox* groupBoxBlendIf = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* vThisLayerMin = nullptr;
    Nuvel::GUI::RangeGradientSlider* slThisLayer = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* vUnderLayerMax = nullptr;
    Nuvel::GUI::RangeGradientSlider* slUnderLayer = nullptr;
    QLabel* vThisLayerMax = nullptr;
    QLabel* vUnderLayerMin = nullptr;

    // Works for any widget type whose constructor takes just a parent. Naming at creation means no
    // widget made here reaches connectSlotsByName without a name.
    template <class T>
    static T* make(QWidget* parent, const char* name)
    {
        T* w = new T(parent);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("CombinerUIClass"));
        form->resize(277, 190);
        form->setMinimumSize(230, 190);
        // With the Maximum policy the size hint is the upper limit for the height, so spare room
        // in the host does not stretch the panel.
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(4);
        verticalLayout->setContentsMargins(4, 4, 4, 4);
        groupBox_General = make<QGroupBox>(form, "groupBox_General");
        gridLayout_2 = new QGridLayout(groupBox_General);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setSpacing(4);
        gridLayout_2->setContentsMargins(4, 4, 4, 4);
        cbBlendMode = make<QComboBox>(groupBox_General, "cbBlendMode");
        cbBlendMode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Items show as text without room kept for an icon.
        cbBlendMode->setIconSize(QSize(0, 0));
        // This grid has seven columns: the caption takes column 0 and the combo box columns 1 to
        // 6. The opacity row and the line span all seven.
        gridLayout_2->addWidget(cbBlendMode, 0, 1, 1, 6);
        label = make<QLabel>(groupBox_General, "label");
        gridLayout_2->addWidget(label, 0, 0);
        slOpacity = make<Nuvel::GUI::Param>(groupBox_General, "slOpacity");
        gridLayout_2->addWidget(slOpacity, 1, 0, 1, 7);
        line = make<QFrame>(groupBox_General, "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        gridLayout_2->addWidget(line, 2, 0, 1, 7);
        // Row 3 holds no widget; the channel caption and its boxes share row 4, in columns 0 to 4.
        label_3 = make<QLabel>(groupBox_General, "label_3");
        gridLayout_2->addWidget(label_3, 4, 0);
        checkBoxCh1 = make<QCheckBox>(groupBox_General, "checkBoxCh1");
        gridLayout_2->addWidget(checkBoxCh1, 4, 1);
        checkBoxCh2 = make<QCheckBox>(groupBox_General, "checkBoxCh2");
        gridLayout_2->addWidget(checkBoxCh2, 4, 2);
        checkBoxCh3 = make<QCheckBox>(groupBox_General, "checkBoxCh3");
        gridLayout_2->addWidget(checkBoxCh3, 4, 3);
        checkBoxCh4 = make<QCheckBox>(groupBox_General, "checkBoxCh4");
        gridLayout_2->addWidget(checkBoxCh4, 4, 4);
        verticalLayout->addWidget(groupBox_General);

        groupBoxBlendIf = make<QGroupBox>(form, "groupBoxBlendIf");
        gridLayout = new QGridLayout(groupBoxBlendIf);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(4);
        gridLayout->setContentsMargins(4, 4, 4, 4);
        // Each range takes two rows of a three-column grid: caption, lower value and upper value
        // on top, and the slider across all three columns below. Rows 0 and 1 are for this layer,
        // 2 and 3 for the underlying one.
        label_4 = make<QLabel>(groupBoxBlendIf, "label_4");
        gridLayout->addWidget(label_4, 0, 0);
        vThisLayerMin = make<QLabel>(groupBoxBlendIf, "vThisLayerMin");
        gridLayout->addWidget(vThisLayerMin, 0, 1);
        slThisLayer = make<Nuvel::GUI::RangeGradientSlider>(groupBoxBlendIf, "slThisLayer");
        // Only the height has a lower limit; the width follows the grid.
        slThisLayer->setMinimumSize(0, 13);
        gridLayout->addWidget(slThisLayer, 1, 0, 1, 3);
        label_5 = make<QLabel>(groupBoxBlendIf, "label_5");
        gridLayout->addWidget(label_5, 2, 0);
        // Created before its "Min" partner, but the cell given to addWidget decides the place, so
        // the upper value still stands in column 2.
        vUnderLayerMax = make<QLabel>(groupBoxBlendIf, "vUnderLayerMax");
        gridLayout->addWidget(vUnderLayerMax, 2, 2);
        slUnderLayer = make<Nuvel::GUI::RangeGradientSlider>(groupBoxBlendIf, "slUnderLayer");
        slUnderLayer->setMinimumSize(0, 13);
        gridLayout->addWidget(slUnderLayer, 3, 0, 1, 3);
        vThisLayerMax = make<QLabel>(groupBoxBlendIf, "vThisLayerMax");
        gridLayout->addWidget(vThisLayerMax, 0, 2);
        vUnderLayerMin = make<QLabel>(groupBoxBlendIf, "vUnderLayerMin");
        gridLayout->addWidget(vUnderLayerMin, 2, 1);
        verticalLayout->addWidget(groupBoxBlendIf);
        retranslateUi(form);
        // Finds only slots with the on_ prefix; the slots of CombinerUI are named differently and
        // are connected by hand in its constructor and in start.
        QMetaObject::connectSlotsByName(form);
    }

    // A later call puts these texts back over what the panel has written, so the channel names and
    // the range labels then have to be set again.
    void retranslateUi(QWidget*)
    {
        groupBox_General->setTitle(QCoreApplication::translate("CombinerUIClass", "General"));
        label->setText(QCoreApplication::translate("CombinerUIClass", "Blend Mode"));
        slOpacity->setText(QCoreApplication::translate("CombinerUIClass", "Opacity"));
        label_3->setText(QCoreApplication::translate("CombinerUIClass", "Channels"));
        // The channel captions are placeholders: start overwrites those of the boxes it uses and
        // hides the others.
        checkBoxCh1->setText(QCoreApplication::translate("CombinerUIClass", "C"));
        checkBoxCh2->setText(QCoreApplication::translate("CombinerUIClass", "M"));
        checkBoxCh3->setText(QCoreApplication::translate("CombinerUIClass", "I"));
        checkBoxCh4->setText(QCoreApplication::translate("CombinerUIClass", "K"));
        groupBoxBlendIf->setTitle(QCoreApplication::translate("CombinerUIClass", "Blend If"));
        label_4->setText(QCoreApplication::translate("CombinerUIClass", "This Layer"));
        // The range values are placeholders too, replaced when the CombinerUI constructor calls
        // OutputCombinerFilterValues.
        vThisLayerMin->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
        label_5->setText(QCoreApplication::translate("CombinerUIClass", "Underlying Layer"));
        vUnderLayerMax->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
        vThisLayerMax->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
        vUnderLayerMin->setText(QCoreApplication::translate("CombinerUIClass", "255 / 255"));
    }
};
