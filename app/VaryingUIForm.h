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
        NuvelParam* const rows[9] = {corrStrokeHue, corrStrokeSat,  corrStrokeLum,  corrImageHue,  corrImageSat,
                                     corrImageLum,  corrFormAmount, corrFormDetail, corrFormRandom};
        return rows[i];
    }

    void setupUi(QFrame* VaryingUIClass)
    {
        if (VaryingUIClass->objectName().isEmpty())
            VaryingUIClass->setObjectName(QStringLiteral("VaryingUIClass"));
        VaryingUIClass->resize(200, 198);
        VaryingUIClass->setMinimumSize(200, 0);
        verticalLayout = new QVBoxLayout(VaryingUIClass);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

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

        retranslateUi(VaryingUIClass);
        QMetaObject::connectSlotsByName(VaryingUIClass);
    }

    void retranslateUi(QFrame* VaryingUIClass)
    {
        auto tr = [](char const* text) { return QCoreApplication::translate("VaryingUIClass", text); };
        VaryingUIClass->setWindowTitle(tr("VaryingUI"));
        grpCorrectStroke->setTitle(tr("Online Stroke Variation"));
        grpCorrectStroke->setStatusTip(tr("HINT_varyingStroke"));
        corrStrokeHue->setText(tr("Hue"));
        corrStrokeSat->setText(tr("Saturation"));
        corrStrokeLum->setText(tr("Luminance"));
        grpCorrectImage->setTitle(tr("Prior Image Correction"));
        grpCorrectImage->setStatusTip(tr("HINT_correctImage"));
        corrImageHue->setText(tr("Hue"));
        corrImageSat->setText(tr("Saturation"));
        corrImageLum->setText(tr("Luminance"));
        grpCorrectImage_2->setTitle(tr("Prior Image Deformation"));
        grpCorrectImage_2->setStatusTip(tr("HINT_deformImage"));
        corrFormAmount->setText(tr("Amount"));
        corrFormAmount->setStatusTip(tr("HINT_deformAmount"));
        corrFormDetail->setText(tr("Detail"));
        corrFormDetail->setStatusTip(tr("HINT_deformDetail"));
        corrFormRandom->setText(tr("Random Number"));
        corrFormRandom->setStatusTip(tr("HINT_deformRandom"));
    }

private:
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
    static NuvelParam* param(QGroupBox* box, QVBoxLayout* inner, char const* name)
    {
        auto* p = new NuvelParam(box);
        p->setObjectName(QLatin1String(name));
        inner->addWidget(p);
        return p;
    }
};
