/*
 * Builds the widgets of a parameter frame in code and keeps pointers to them as public members.
 * setupUi makes the outer layout, has group() and param() add the boxes and rows to it, then sets
 * the texts through retranslateUi. The pointers are null until setupUi has run, so row() and
 * retranslateUi are of use only after it. Each widget gets a Qt parent under the frame, which
 * destroys it; this class deletes nothing and must not be read once the frame's children are gone.
 */
#pragma once
// The form of the stroke-variation parameter panel: three flat group boxes
// (stroke variation, prior image correction, prior image deformation) of
// three parameter rows each; object names, captions and status tips
// (translation context "VaryingUIClass"). Ranges and connections are the
// panel's.

#include "gui/NuvelParam.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QVBoxLayout>

class Ui_VaryingUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* grpCorrectStroke = nullptr;
    // The numbers in the layout names do not follow the order on screen: _82 is the first box, _80
    // the second and _81 the third.
    QVBoxLayout* _82 = nullptr;
    NuvelParam* corrStrokeHue = nullptr;
    NuvelParam* corrStrokeSat = nullptr;
    NuvelParam* corrStrokeLum = nullptr;
    QGroupBox* grpCorrectImage = nullptr;
    QVBoxLayout* _80 = nullptr;
    NuvelParam* corrImageHue = nullptr;
    NuvelParam* corrImageSat = nullptr;
    NuvelParam* corrImageLum = nullptr;
    QGroupBox* grpCorrectImage_2 = nullptr;
    QVBoxLayout* _81 = nullptr;
    NuvelParam* corrFormAmount = nullptr;
    NuvelParam* corrFormDetail = nullptr;
    NuvelParam* corrFormRandom = nullptr;

    // The nine rows in the order of the variation values of the option set.
    NuvelParam* row(int i) const
    {
        // The table is built anew from the members at each call. The index is not checked and must
        // be 0 to 8; row(4) gives corrImageSat and row(6) gives corrFormAmount. A changed order
        // here would pair a caller's values with other rows.
        NuvelParam* const rows[9] = {corrStrokeHue, corrStrokeSat,  corrStrokeLum,  corrImageHue,  corrImageSat,
                                     corrImageLum,  corrFormAmount, corrFormDetail, corrFormRandom};
        return rows[i];
    }

    void setupUi(QFrame* VaryingUIClass)
    {
        // A name the creator already gave the frame is kept.
        if (VaryingUIClass->objectName().isEmpty())
            VaryingUIClass->setObjectName(QStringLiteral("VaryingUIClass"));
        VaryingUIClass->resize(200, 198);
        VaryingUIClass->setMinimumSize(200, 0);
        // This layout has to exist before the first group() call, because group() appends its box
        // to it.
        verticalLayout = new QVBoxLayout(VaryingUIClass);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        // group() also fills _82 through its reference parameter, so it must run before the
        // param() calls that take the layout. The order of the calls is the order from top to
        // bottom.
        grpCorrectStroke = group(VaryingUIClass, "grpCorrectStroke", _82, "_82");
        corrStrokeHue = param(grpCorrectStroke, _82, "corrStrokeHue");
        corrStrokeSat = param(grpCorrectStroke, _82, "corrStrokeSat");
        corrStrokeLum = param(grpCorrectStroke, _82, "corrStrokeLum");
        grpCorrectImage = group(VaryingUIClass, "grpCorrectImage", _80, "_80");
        corrImageHue = param(grpCorrectImage, _80, "corrImageHue");
        corrImageSat = param(grpCorrectImage, _80, "corrImageSat");
        corrImageLum = param(grpCorrectImage, _80, "corrImageLum");
        grpCorrectImage_2 = group(VaryingUIClass, "grpCorrectImage_2", _81, "_81");
        corrFormAmount = param(grpCorrectImage_2, _81, "corrFormAmount");
        corrFormDetail = param(grpCorrectImage_2, _81, "corrFormDetail");
        corrFormRandom = param(grpCorrectImage_2, _81, "corrFormRandom");

        // The texts come last because retranslateUi dereferences the boxes and rows made above.
        retranslateUi(VaryingUIClass);
        // Qt finds the children for this by object name, so the names must be set by now.
        QMetaObject::connectSlotsByName(VaryingUIClass);
    }

    // Writes captions and tips only, so it can run again after a language change without touching
    // the values in the rows. A text without a translation appears as its source string, for
    // instance HINT_varyingStroke.
    void retranslateUi(QFrame* VaryingUIClass)
    {
        VaryingUIClass->setWindowTitle(QCoreApplication::translate("VaryingUIClass", "VaryingUI"));
        grpCorrectStroke->setTitle(QCoreApplication::translate("VaryingUIClass", "Online Stroke Variation"));
        grpCorrectStroke->setStatusTip(QCoreApplication::translate("VaryingUIClass", "HINT_varyingStroke"));
        corrStrokeHue->setText(QCoreApplication::translate("VaryingUIClass", "Hue"));
        corrStrokeSat->setText(QCoreApplication::translate("VaryingUIClass", "Saturation"));
        corrStrokeLum->setText(QCoreApplication::translate("VaryingUIClass", "Luminance"));
        grpCorrectImage->setTitle(QCoreApplication::translate("VaryingUIClass", "Prior Image Correction"));
        grpCorrectImage->setStatusTip(QCoreApplication::translate("VaryingUIClass", "HINT_correctImage"));
        corrImageHue->setText(QCoreApplication::translate("VaryingUIClass", "Hue"));
        corrImageSat->setText(QCoreApplication::translate("VaryingUIClass", "Saturation"));
        corrImageLum->setText(QCoreApplication::translate("VaryingUIClass", "Luminance"));
        grpCorrectImage_2->setTitle(QCoreApplication::translate("VaryingUIClass", "Prior Image Deformation"));
        grpCorrectImage_2->setStatusTip(QCoreApplication::translate("VaryingUIClass", "HINT_deformImage"));
        // The three deformation rows carry status tips of their own besides the one of their box.
        corrFormAmount->setText(QCoreApplication::translate("VaryingUIClass", "Amount"));
        corrFormAmount->setStatusTip(QCoreApplication::translate("VaryingUIClass", "HINT_deformAmount"));
        corrFormDetail->setText(QCoreApplication::translate("VaryingUIClass", "Detail"));
        corrFormDetail->setStatusTip(QCoreApplication::translate("VaryingUIClass", "HINT_deformDetail"));
        corrFormRandom->setText(QCoreApplication::translate("VaryingUIClass", "Random Number"));
        corrFormRandom->setStatusTip(QCoreApplication::translate("VaryingUIClass", "HINT_deformRandom"));
    }

private:
    // Adds a flat box to the end of the outer layout and returns it; `inner` receives the box's
    // own layout, to which param() then adds rows.
    QGroupBox* group(QFrame* frame, char const* name, QVBoxLayout*& inner, char const* innerName)
    {
        auto* box = new QGroupBox(frame);
        box->setObjectName(QLatin1String(name));
        box->setFlat(true);
        box->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        inner = new QVBoxLayout(box);
        inner->setObjectName(QLatin1String(innerName));
        inner->setSpacing(0);
        inner->setContentsMargins(0, 0, 0, 0);
        verticalLayout->addWidget(box);
        return box;
    }
    // Appends a row to the box; the box becomes its parent and so its owner.
    static NuvelParam* param(QGroupBox* box, QVBoxLayout* inner, char const* name)
    {
        auto* p = new NuvelParam(box);
        p->setObjectName(QLatin1String(name));
        inner->addWidget(p);
        return p;
    }
};
