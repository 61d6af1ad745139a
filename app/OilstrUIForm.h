/*
 * Builds the column of parameter rows on the frame given to setupUi and hands the widgets out by
 * name or by index. One loop creates, names and stacks the rows and stores each pointer in its
 * field; the captions follow, and the slot lookup comes last. Until setupUi has run the pointers
 * are null, so row() yields null and retranslateUi must not be called.
 */
#pragma once
// The form of the oil-stroke parameter panel: eight parameter rows in one
// column, their object names, captions and status tips (translation
// context "OilstrUIClass"). setupUi builds them on the panel frame; ranges
// and connections are the panel's.

#include "gui/NuvelParam.h"

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

// The rows are children of the panel frame, which deletes them; this object only points at them
// and frees nothing.
class Ui_OilstrUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    NuvelParam* oilRegion = nullptr;
    NuvelParam* oilSaturation = nullptr;
    NuvelParam* oilMaxLengthStroke = nullptr;
    NuvelParam* oilThicknessStroke = nullptr;
    NuvelParam* oilIntensityStroke = nullptr;
    NuvelParam* oilCurvatureStroke = nullptr;
    NuvelParam* oilRasmerMul = nullptr;
    NuvelParam* oilSelectCnt = nullptr;

    // The eight rows in the order of the oil values of the option set.
    NuvelParam* row(int i) const
    {
        // The table is rebuilt from the fields at each call. The index is used unchecked and must
        // be 0..7; row(2), for example, is oilMaxLengthStroke.
        NuvelParam* const rows[8] = {oilRegion, oilSaturation, oilMaxLengthStroke, oilThicknessStroke,
                                     oilIntensityStroke, oilCurvatureStroke, oilRasmerMul, oilSelectCnt};
        return rows[i];
    }

    void setupUi(QFrame* OilstrUIClass)
    {
        // A name the frame already has is kept; the translation context is a fixed string and does
        // not depend on it.
        if (OilstrUIClass->objectName().isEmpty())
            OilstrUIClass->setObjectName(QStringLiteral("OilstrUIClass"));
        OilstrUIClass->resize(200, 133);
        OilstrUIClass->setMinimumSize(200, 0);
        verticalLayout = new QVBoxLayout(OilstrUIClass);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        // The two tables run in parallel and in the order of row(): with i = 3 the loop creates a
        // row, names it oilThicknessStroke and stores it in the field of that name. A further row
        // needs an entry at the same place here and in row(), and each count of 8 raised.
        char const* const names[8] = {"oilRegion",          "oilSaturation",      "oilMaxLengthStroke",
                                      "oilThicknessStroke", "oilIntensityStroke", "oilCurvatureStroke",
                                      "oilRasmerMul",       "oilSelectCnt"};
        NuvelParam** const fields[8] = {&oilRegion,          &oilSaturation,      &oilMaxLengthStroke,
                                        &oilThicknessStroke, &oilIntensityStroke, &oilCurvatureStroke,
                                        &oilRasmerMul,       &oilSelectCnt};
        for (int i = 0; i < 8; ++i) {
            auto* param = new NuvelParam(OilstrUIClass);
            param->setObjectName(QLatin1String(names[i]));
            verticalLayout->addWidget(param);
            *fields[i] = param;
        }

        // Must follow the loop, because retranslateUi uses each field without a null check.
        retranslateUi(OilstrUIClass);
        QMetaObject::connectSlotsByName(OilstrUIClass);
    }

    // Replaces texts and creates nothing, so it can run again after a change of the interface
    // language.
    void retranslateUi(QFrame* OilstrUIClass)
    {
        OilstrUIClass->setWindowTitle(QCoreApplication::translate("OilstrUIClass", "OilstrUI"));
        oilRegion->setText(QCoreApplication::translate("OilstrUIClass", "Simplicity"));
        oilRegion->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilSimplicity TEXT"));
        oilSaturation->setText(QCoreApplication::translate("OilstrUIClass", "Saturation"));
        oilSaturation->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilSaturation TEXT"));
        oilMaxLengthStroke->setText(QCoreApplication::translate("OilstrUIClass", "Max Stroke Length"));
        oilMaxLengthStroke->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilStrokeLengthMax TEXT"));
        oilThicknessStroke->setText(QCoreApplication::translate("OilstrUIClass", "Stroke Thickness"));
        oilThicknessStroke->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilStrokeThickness TEXT"));
        oilIntensityStroke->setText(QCoreApplication::translate("OilstrUIClass", "Stroke Intensity"));
        oilIntensityStroke->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilStrokeIntensity TEXT"));
        oilCurvatureStroke->setText(QCoreApplication::translate("OilstrUIClass", "Stroke Curvature"));
        oilCurvatureStroke->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilStrokeCurvature TEXT"));
        oilRasmerMul->setText(QCoreApplication::translate("OilstrUIClass", "Stroke Width Multiplier"));
        oilRasmerMul->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilStrokeWidthMult TEXT"));
        oilSelectCnt->setText(QCoreApplication::translate("OilstrUIClass", "Limiting of Randomize"));
        oilSelectCnt->setStatusTip(QCoreApplication::translate("OilstrUIClass", "oilLimitingRandom TEXT"));
    }
};
