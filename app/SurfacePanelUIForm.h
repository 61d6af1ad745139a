/*
 * Builds a fixed widget tree in code and keeps a plain pointer to each named widget and layout,
 * through which the panel reads and fills its controls. setupUi comes first: it creates the tree
 * and ends by calling retranslateUi, which puts the texts on the finished widgets. After that only
 * retranslateUi is meant to be repeated, for instance after a change of language. No signals are
 * connected and no value ranges are set here, so both are left to the code that uses the form.
 */
#pragma once
// The form of the canvas panel: the "Use Canvas" switch, the texture group
// (image well, scale, repetition mode) and the application group (light
// direction, brightness, embossing, distortion). setupUi builds the widgets
// on the panel; retranslateUi sets texts and status tips in the context
// "SurfacePanelUIClass" (status tips are keys of hint texts).

#include "app/NuvelImage.h"
#include "app/NuvelLight.h"
#include "gui/NuvelParam.h"
#include "gui/PowerParam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Owns none of what it points to. The widgets are children of the panel or of a group box inside
// it, and Qt deletes them with the panel. Deleting this object therefore removes no widget, and
// its pointers must not be used once the panel is gone.
class Ui_SurfacePanelUIClass
{
public:
    // Every pointer is null until setupUi has run, so neither retranslateUi nor any access to a
    // control may come before it.
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* faceIsApply = nullptr;
    QGroupBox* TextureBox = nullptr;
    QHBoxLayout* _74 = nullptr;
    Nuvel::GUI::NuvelImage* faceTexture = nullptr;
    QVBoxLayout* _76 = nullptr;
    PowerParam* faceTScale = nullptr;
    QRadioButton* faceTSimple = nullptr;
    QRadioButton* faceTMirror = nullptr;
    QRadioButton* faceTGenerate = nullptr;
    QGroupBox* UnderlayerBox = nullptr;
    QHBoxLayout* _77 = nullptr;
    Nuvel::GUI::NuvelLight* facePointS = nullptr;
    QVBoxLayout* _78 = nullptr;
    NuvelParam* faceBase = nullptr;
    NuvelParam* faceDiff = nullptr;
    NuvelParam* faceDistort = nullptr;

    // Call it once for a panel. A second call would build a second set of widgets and redirect the
    // pointers to them, while Qt refuses to install a second layout on a panel that already has
    // one.
    void setupUi(QFrame* panel)
    {
        panel->setObjectName(QStringLiteral("SurfacePanelUIClass"));
        panel->resize(230, 272);
        // The resize gives only a starting size, which a surrounding layout may change; the
        // minimum width is what keeps the panel from being squeezed below 230 pixels.
        panel->setMinimumWidth(230);

        verticalLayout = new QVBoxLayout(panel);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        faceIsApply = new QCheckBox(panel);
        faceIsApply->setObjectName(QStringLiteral("faceIsApply"));
        faceIsApply->setChecked(false);
        verticalLayout->addWidget(faceIsApply);

        TextureBox = new QGroupBox(panel);
        TextureBox->setObjectName(QStringLiteral("TextureBox"));
        _74 = new QHBoxLayout(TextureBox);
        _74->setObjectName(QStringLiteral("_74"));
        _74->setSpacing(6);
        // The order is left, top, right, bottom. At the minimum panel width the column beside the
        // image well gets at most 230 - 3 - 2 - 106 - 6 = 113 pixels, less whatever the group box
        // frame takes, so a larger well or wider margins come straight out of the scale and radio
        // button texts.
        _74->setContentsMargins(3, 2, 2, 3);
        faceTexture = new Nuvel::GUI::NuvelImage(TextureBox);
        faceTexture->setObjectName(QStringLiteral("faceTexture"));
        faceTexture->setMinimumSize(106, 106);
        faceTexture->setFrameShape(QFrame::Box);
        faceTexture->setFrameShadow(QFrame::Plain);
        _74->addWidget(faceTexture);
        // Created without a parent, as it is nested in the row below by addLayout, which takes it
        // over. Its widgets are given TextureBox as parent directly because the layout belongs to
        // no widget yet.
        _76 = new QVBoxLayout();
        _76->setObjectName(QStringLiteral("_76"));
        _76->setSpacing(3);
        faceTScale = new PowerParam(TextureBox);
        faceTScale->setObjectName(QStringLiteral("faceTScale"));
        _76->addWidget(faceTScale);
        // The three radio buttons exclude one another because they share the parent TextureBox and
        // radio buttons are auto-exclusive among siblings. Moving one to another parent would let
        // two modes be checked at once.
        faceTSimple = new QRadioButton(TextureBox);
        faceTSimple->setObjectName(QStringLiteral("faceTSimple"));
        // Gives the group a checked button from the start; without it all three modes would be off
        // until something sets one.
        faceTSimple->setChecked(true);
        _76->addWidget(faceTSimple);
        faceTMirror = new QRadioButton(TextureBox);
        faceTMirror->setObjectName(QStringLiteral("faceTMirror"));
        _76->addWidget(faceTMirror);
        faceTGenerate = new QRadioButton(TextureBox);
        faceTGenerate->setObjectName(QStringLiteral("faceTGenerate"));
        _76->addWidget(faceTGenerate);
        // Takes up the spare height, so the controls stay together at the top of the column when
        // the box grows. The layout owns the item.
        _76->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        _74->addLayout(_76);
        verticalLayout->addWidget(TextureBox);

        UnderlayerBox = new QGroupBox(panel);
        UnderlayerBox->setObjectName(QStringLiteral("UnderlayerBox"));
        _77 = new QHBoxLayout(UnderlayerBox);
        _77->setObjectName(QStringLiteral("_77"));
        _77->setSpacing(6);
        _77->setContentsMargins(3, 2, 2, 3);
        facePointS = new Nuvel::GUI::NuvelLight(UnderlayerBox);
        facePointS->setObjectName(QStringLiteral("facePointS"));
        // Six pixels narrower than the image well, which leaves the three parameter rows up to 119
        // pixels at the minimum panel width, before the group box frame.
        facePointS->setMinimumSize(100, 100);
        _77->addWidget(facePointS);
        _78 = new QVBoxLayout();
        _78->setObjectName(QStringLiteral("_78"));
        _78->setSpacing(2);
        faceBase = new NuvelParam(UnderlayerBox);
        faceBase->setObjectName(QStringLiteral("faceBase"));
        _78->addWidget(faceBase);
        faceDiff = new NuvelParam(UnderlayerBox);
        faceDiff->setObjectName(QStringLiteral("faceDiff"));
        _78->addWidget(faceDiff);
        faceDistort = new NuvelParam(UnderlayerBox);
        faceDistort->setObjectName(QStringLiteral("faceDistort"));
        _78->addWidget(faceDistort);
        _78->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        _77->addLayout(_78);
        verticalLayout->addWidget(UnderlayerBox);

        // Has to stay last, since it dereferences the widgets created above.
        retranslateUi(panel);
    }

    // Only sets texts and creates nothing, so it can run any number of times and leaves the values
    // of the controls alone.
    void retranslateUi(QFrame* panel)
    {
        panel->setWindowTitle(QCoreApplication::translate("SurfacePanelUIClass", "Canvas"));
        faceIsApply->setText(QCoreApplication::translate("SurfacePanelUIClass", "Use Canvas"));
        // Translations are found by the exact context and source string. If there is none,
        // translate returns the source itself and the key would show as the status tip, so a key
        // may only be changed together with its translations.
        faceIsApply->setStatusTip(QCoreApplication::translate("SurfacePanelUIClass", "page_Face Use Canvas"));
        TextureBox->setTitle(QCoreApplication::translate("SurfacePanelUIClass", "Texture Properties"));
        faceTexture->setStatusTip(
            QCoreApplication::translate("SurfacePanelUIClass", "page_Face Texture Hint"));
        faceTScale->setText(QCoreApplication::translate("SurfacePanelUIClass", "Scale"));
        faceTScale->setStatusTip(QCoreApplication::translate("SurfacePanelUIClass", "page_Face Scale Hint"));
        faceTSimple->setText(QCoreApplication::translate("SurfacePanelUIClass", "Repetition"));
        faceTSimple->setStatusTip(QCoreApplication::translate("SurfacePanelUIClass", "page_Face Repetition"));
        faceTMirror->setText(QCoreApplication::translate("SurfacePanelUIClass", "Reflection"));
        faceTMirror->setStatusTip(QCoreApplication::translate("SurfacePanelUIClass", "page_Face Reflection"));
        faceTGenerate->setText(QCoreApplication::translate("SurfacePanelUIClass", "Alignment"));
        faceTGenerate->setStatusTip(
            QCoreApplication::translate("SurfacePanelUIClass", "page_Face Alignment"));
        UnderlayerBox->setTitle(
            QCoreApplication::translate("SurfacePanelUIClass", "Texture Application Parameters"));
        facePointS->setStatusTip(
            QCoreApplication::translate("SurfacePanelUIClass", "page_Face facePointS hint"));
        faceBase->setText(QCoreApplication::translate("SurfacePanelUIClass", "Brightness"));
        faceBase->setStatusTip(
            QCoreApplication::translate("SurfacePanelUIClass", "page_Face Brightness Hint"));
        faceDiff->setText(QCoreApplication::translate("SurfacePanelUIClass", "Embossment"));
        faceDiff->setStatusTip(
            QCoreApplication::translate("SurfacePanelUIClass", "page_Face Embossment Hint"));
        faceDistort->setText(QCoreApplication::translate("SurfacePanelUIClass", "Distortion"));
        faceDistort->setStatusTip(
            QCoreApplication::translate("SurfacePanelUIClass", "pageFace Distortion HINT"));
    }
};
