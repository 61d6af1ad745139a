/*
 * Builds one form per layer effect from a shared frame, so the forms differ mainly in their
 * sliders, sizes and texts. Each setupUi calls setupBase first, then places the blend mode row and
 * the form's own controls through slider, color and spacer, and ends with retranslateUi. The
 * single-colour forms get their first rows from setupHead and add their own from row 4 on. Nothing
 * here sets slider ranges, fills combo boxes or connects signals, so a panel has to do that
 * through the public pointers. The Qt parent tree owns the widgets.
 */
#pragma once
// The forms of the layer effect option panels: widgets, object names,
// layouts and texts, built in code. Each form's texts are translated in the
// context named after the form ("EmbossUIClass", "DropShadowUIClass", ...).

#include "gui/ColorWidget.h"
#include "gui/Param.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace Nuvel {
namespace Document {
namespace PanelDetail {

// The parts every effect form shares: outer layout, group box, its grid and
// the blend mode row.
struct EffectFormBase {
    // Held as the base type because setupBase creates either a grid or a vertical box.
    QLayout* outerLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* label = nullptr;
    // Created by setupBase but not placed there, since its column span differs between the forms.
    QComboBox* cbBlendMode = nullptr;
    // Keeps the pointer and not a copy, so the name passed to setupBase must outlive the form; the
    // forms here pass string literals.
    const char* context = "";

    // Has to run before slider, color and spacer, which use groupBox and gridLayout_2 without a
    // check. It sets no visible text except the window title; the group title and the captions
    // come from the form's retranslateUi.
    void setupBase(QWidget* form, const char* formName, const char* className, const QSize& size, const char* groupName,
                   int groupMinWidth, bool outerGrid)
    {
        context = formName;
        // As in the other forms, a name given by the host wins over the default.
        if (form->objectName().isEmpty())
            form->setObjectName(QString::fromLatin1(formName));
        form->resize(size);
        // The title is the class name as passed, not a translated text.
        form->setWindowTitle(QString::fromLatin1(className));
        groupBox = new QGroupBox(form);
        groupBox->setObjectName(QString::fromLatin1(groupName));
        // Zero leaves the group's minimum width to its layout.
        if (groupMinWidth > 0)
            groupBox->setMinimumWidth(groupMinWidth);
        // Either branch puts the group alone into the form with the same margins and spacing. The
        // layouts differ in type and in object name, "gridLayout" or "verticalLayout", which
        // matters to code that looks them up.
        if (outerGrid) {
            auto* grid = new QGridLayout(form);
            grid->setObjectName(QStringLiteral("gridLayout"));
            grid->setSpacing(4);
            grid->setContentsMargins(4, 4, 4, 4);
            grid->addWidget(groupBox, 0, 0);
            outerLayout = grid;
        } else {
            auto* box = new QVBoxLayout(form);
            box->setObjectName(QStringLiteral("verticalLayout"));
            box->setSpacing(4);
            box->setContentsMargins(4, 4, 4, 4);
            box->addWidget(groupBox);
            outerLayout = box;
        }
        // The grid all rows of the form go into. Its cells are given by number, and the forms use
        // three columns, 0 to 2.
        gridLayout_2 = new QGridLayout(groupBox);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setSpacing(4);
        gridLayout_2->setContentsMargins(4, 4, 4, 4);
        label = new QLabel(groupBox);
        label->setObjectName(QStringLiteral("label"));
        gridLayout_2->addWidget(label, 0, 0);
        // Parented to the group but in no layout yet; the form must add it to row 0, or it would
        // stay unplaced over the other widgets.
        cbBlendMode = new QComboBox(groupBox);
        cbBlendMode->setObjectName(QStringLiteral("cbBlendMode"));
        cbBlendMode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cbBlendMode->setIconSize(QSize(0, 0));
    }


    // Adds a slider one row high. By default it covers columns 0 to 2; a span of 2 leaves column 2
    // free for a colour field, as in the emboss form. The row must be free, since QGridLayout
    // accepts two widgets in one cell and draws them over each other.
    GUI::Param* slider(const char* name, int row, int column = 0, int span = 3)
    {
        auto* p = new GUI::Param(groupBox);
        p->setObjectName(QString::fromLatin1(name));
        gridLayout_2->addWidget(p, row, column, 1, span);
        return p;
    }

    GUI::ColorWidget* color(const char* name, int row, int column)
    {
        auto* c = new GUI::ColorWidget(groupBox);
        c->setObjectName(QString::fromLatin1(name));
        // With the fixed policy the field does not stretch with its column, so the spare width
        // goes to the neighbouring control.
        c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        c->setMinimumSize(40, 20);
        c->setCursor(Qt::PointingHandCursor);
        gridLayout_2->addWidget(c, row, column);
        return c;
    }

    // Adds an expanding item that takes the spare height and keeps the rows above it together at
    // the top. Its row must lie below the last control, and gridLayout_2 owns the item.
    void spacer(int row)
    {
        gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0);
    }
};

// Blend mode, colour and opacity: the head of the single-colour forms.
struct SingleColorFormBase : EffectFormBase {
    // The form's single colour field. Derived forms copy the pointer into a member with their own
    // name, so both lead to the same widget.
    GUI::ColorWidget* colorWidget = nullptr;
    GUI::Param* slOpacity = nullptr;

    // Fills row 0 with mode and colour and row 3 with the opacity; rows 1 and 2 stay empty. The
    // caller passes the object name, so that each form can name its colour field differently.
    // Needs setupBase to have run.
    void setupHead(const char* colorName)
    {
        gridLayout_2->addWidget(cbBlendMode, 0, 1);
        colorWidget = color(colorName, 0, 2);
        slOpacity = slider("slOpacity", 3);
    }
    // The texts come translated in the form's own context (each form makes
    // the calls, so that lupdate sees them).
    void retranslateHead(const QString& title, const QString& blendMode, const QString& colorHint,
                         const QString& opacity)
    {
        groupBox->setTitle(title);
        label->setText(blendMode);
        // The forms pass the translation of HINT_ComponentCurrentColor; without a matching
        // translation Qt returns that key itself as the text.
        colorWidget->setStatusTip(colorHint);
        slOpacity->setText(opacity);
    }
};

} // namespace PanelDetail
} // namespace Document
} // namespace Nuvel

// Derives from EffectFormBase directly, because it has two colours, each with its own opacity,
// which the head of the single-colour forms does not provide.
class Ui_EmbossUIClass : public Nuvel::Document::PanelDetail::EffectFormBase {
public:
    Nuvel::GUI::Param* slShadowOpacity = nullptr;
    Nuvel::GUI::ColorWidget* shadowColor = nullptr;
    Nuvel::GUI::Param* slHighlightOpacity = nullptr;
    Nuvel::GUI::ColorWidget* highlightColor = nullptr;
    Nuvel::GUI::Param* slSmooth = nullptr;
    Nuvel::GUI::Param* slSize = nullptr;
    Nuvel::GUI::Param* slAngle = nullptr;
    Nuvel::GUI::Param* slAltitude = nullptr;
    Nuvel::GUI::Param* slDepth = nullptr;
    Nuvel::GUI::Param* slBorder = nullptr;
    QLabel* label_2 = nullptr;
    // Created empty; the panel has to add the items.
    QComboBox* cbPosition = nullptr;

    void setupUi(QWidget* form)
    {
        setupBase(form, "EmbossUIClass", "EmbossUI", QSize(249, 254), "groupBox", 220, false);
        // No colour field shares this row, so the combo box takes columns 1 and 2.
        gridLayout_2->addWidget(cbBlendMode, 0, 1, 1, 2);
        // Shadow and highlight each pair a two-column slider with a colour field in column 2. Row
        // 2 between them is left unused.
        slShadowOpacity = slider("slShadowOpacity", 1, 0, 2);
        shadowColor = color("shadowColor", 1, 2);
        slHighlightOpacity = slider("slHighlightOpacity", 3, 0, 2);
        highlightColor = color("highlightColor", 3, 2);
        // From here to row 9 the sliders use the default span and fill all three columns.
        slSmooth = slider("slSmooth", 4);
        slSize = slider("slSize", 5);
        slAngle = slider("slAngle", 6);
        slAltitude = slider("slAltitude", 7);
        slDepth = slider("slDepth", 8);
        slBorder = slider("slBorder", 9);
        label_2 = new QLabel(groupBox);
        label_2->setObjectName(QStringLiteral("label_2"));
        gridLayout_2->addWidget(label_2, 10, 0);
        cbPosition = new QComboBox(groupBox);
        cbPosition->setObjectName(QStringLiteral("cbPosition"));
        gridLayout_2->addWidget(cbPosition, 10, 1, 1, 2);
        // Rows 11 and 12 hold nothing, so a control could be added there without moving the
        // spacer.
        spacer(13);
        // Comes last because it dereferences every captioned control created above.
        retranslateUi(form);
    }
    void retranslateUi(QWidget*)
    {
        groupBox->setTitle(QCoreApplication::translate("EmbossUIClass", "Emboss"));
        label->setText(QCoreApplication::translate("EmbossUIClass", "Blend Mode"));
        slShadowOpacity->setText(QCoreApplication::translate("EmbossUIClass", "Shadow Opacity"));
        shadowColor->setStatusTip(QCoreApplication::translate("EmbossUIClass", "HINT_ComponentCurrentColor"));
        slHighlightOpacity->setText(QCoreApplication::translate("EmbossUIClass", "Highlight Opacity"));
        highlightColor->setStatusTip(QCoreApplication::translate("EmbossUIClass", "HINT_ComponentCurrentColor"));
        slSmooth->setText(QCoreApplication::translate("EmbossUIClass", "Smooth"));
        slSize->setText(QCoreApplication::translate("EmbossUIClass", "Size"));
        slAngle->setText(QCoreApplication::translate("EmbossUIClass", "Angle"));
        slAltitude->setText(QCoreApplication::translate("EmbossUIClass", "Altitude"));
        slDepth->setText(QCoreApplication::translate("EmbossUIClass", "Depth"));
        slBorder->setText(QCoreApplication::translate("EmbossUIClass", "Border"));
        label_2->setText(QCoreApplication::translate("EmbossUIClass", "Position"));
    }
};

// The smallest of the forms: the shared head and nothing else.
class Ui_ColorOverlayUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    Nuvel::GUI::ColorWidget* overlayColor = nullptr;
    void setupUi(QWidget* form)
    {
        // Limits the height to the size hint, so a taller host does not stretch the form; the drop
        // shadow form does the same.
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        form->setMinimumSize(220, 100);
        // The minimum of 220 is set on the form itself here, so the group gets 0, meaning none of
        // its own.
        setupBase(form, "ColorOverlayUIClass", "ColorOverlayUI", QSize(250, 100), "groupBox_ColorOpacity", 0, false);
        setupHead("overlayColor");
        // Must follow setupHead, which creates the widget; earlier the pointer would still be
        // null.
        overlayColor = colorWidget;
        // The head ends with the opacity in row 3, so the spacer takes the next one.
        spacer(4);
        retranslateUi(form);
    }
    void retranslateUi(QWidget*) { retranslateHead(QCoreApplication::translate("ColorOverlayUIClass", "Color Overlay"),
                        QCoreApplication::translate("ColorOverlayUIClass", "Blend Mode"),
                        QCoreApplication::translate("ColorOverlayUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("ColorOverlayUIClass", "Opacity")); }
};

// Adds distance, angle, spread and size below the shared head.
class Ui_DropShadowUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    Nuvel::GUI::ColorWidget* shadowColor = nullptr;
    Nuvel::GUI::Param* slDistance = nullptr;
    Nuvel::GUI::Param* slAngle = nullptr;
    Nuvel::GUI::Param* slSpread = nullptr;
    Nuvel::GUI::Param* slSize = nullptr;
    void setupUi(QWidget* form)
    {
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        // Here the group carries the minimum width and the form has none of its own, so the limit
        // reaches the form through the layout.
        setupBase(form, "DropShadowUIClass", "DropShadowUI", QSize(250, 154), "groupBox_DropShadow", 220, false);
        setupHead("shadowColor");
        shadowColor = colorWidget;
        // Rows 4 to 7 follow the opacity in row 3, and the spacer in row 10 leaves 8 and 9 free.
        slDistance = slider("slDistance", 4);
        slAngle = slider("slAngle", 5);
        slSpread = slider("slSpread", 6);
        slSize = slider("slSize", 7);
        spacer(10);
        retranslateUi(form);
    }
    void retranslateUi(QWidget*)
    {
        // Sets the four texts of the head; the sliders that belong to this form follow one by one.
        retranslateHead(QCoreApplication::translate("DropShadowUIClass", "Drop Shadow"),
                        QCoreApplication::translate("DropShadowUIClass", "Blend Mode"),
                        QCoreApplication::translate("DropShadowUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("DropShadowUIClass", "Opacity"));
        slDistance->setText(QCoreApplication::translate("DropShadowUIClass", "Distance"));
        slAngle->setText(QCoreApplication::translate("DropShadowUIClass", "Angle"));
        slSpread->setText(QCoreApplication::translate("DropShadowUIClass", "Spread"));
        slSize->setText(QCoreApplication::translate("DropShadowUIClass", "Size"));
    }
};

// The single-colour form with a check box as well as sliders.
class Ui_SatinUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    Nuvel::GUI::ColorWidget* satinColor = nullptr;
    Nuvel::GUI::Param* slDistance = nullptr;
    Nuvel::GUI::Param* slAngle = nullptr;
    Nuvel::GUI::Param* slSize = nullptr;
    QCheckBox* checkBoxInvert = nullptr;
    void setupUi(QWidget* form)
    {
        // A minimum height of 0 sets no limit, so only the width is bounded.
        form->setMinimumSize(220, 0);
        // The group's object name "groupBox_DropShadow" is also used by the drop shadow, outer
        // glow, inner shadow and inner glow forms. A lookup or style rule by that name must be
        // limited to one form.
        setupBase(form, "SatinUIClass", "SatinUI", QSize(250, 154), "groupBox_DropShadow", 0, false);
        setupHead("satinColor");
        satinColor = colorWidget;
        slDistance = slider("slDistance", 4);
        slAngle = slider("slAngle", 5);
        slSize = slider("slSize", 6);
        // Made by hand because slider and color cover only their own widget types. It has to be
        // named and added to the grid here, and its caption is set in retranslateUi.
        checkBoxInvert = new QCheckBox(groupBox);
        checkBoxInvert->setObjectName(QStringLiteral("checkBoxInvert"));
        gridLayout_2->addWidget(checkBoxInvert, 7, 0);
        // Row 8 is left free between the check box and the spacer.
        spacer(9);
        retranslateUi(form);
    }
    void retranslateUi(QWidget*)
    {
        retranslateHead(QCoreApplication::translate("SatinUIClass", "Satin"),
                        QCoreApplication::translate("SatinUIClass", "Blend Mode"),
                        QCoreApplication::translate("SatinUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("SatinUIClass", "Opacity"));
        slDistance->setText(QCoreApplication::translate("SatinUIClass", "Distance"));
        slAngle->setText(QCoreApplication::translate("SatinUIClass", "Angle"));
        slSize->setText(QCoreApplication::translate("SatinUIClass", "Size"));
        checkBoxInvert->setText(QCoreApplication::translate("SatinUIClass", "Invert"));
    }
};

// Has a range slider where the shadow forms have distance and angle, so its own controls end at
// row 6.
class Ui_OuterGlowUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    Nuvel::GUI::ColorWidget* glowColor = nullptr;
    Nuvel::GUI::Param* slRange = nullptr;
    Nuvel::GUI::Param* slSpread = nullptr;
    Nuvel::GUI::Param* slSize = nullptr;
    void setupUi(QWidget* form)
    {
        form->setMinimumSize(220, 0);
        // The 220 is given twice, to the form above and to the group here. With the margins of 4
        // on each side, the layout needs at least 228 for the group.
        setupBase(form, "OuterGlowUIClass", "OuterGlowUI", QSize(243, 140), "groupBox_DropShadow", 220, false);
        setupHead("glowColor");
        glowColor = colorWidget;
        slRange = slider("slRange", 4);
        slSpread = slider("slSpread", 5);
        slSize = slider("slSize", 6);
        spacer(9);
        retranslateUi(form);
    }
    void retranslateUi(QWidget*)
    {
        retranslateHead(QCoreApplication::translate("OuterGlowUIClass", "Outer Glow"),
                        QCoreApplication::translate("OuterGlowUIClass", "Blend Mode"),
                        QCoreApplication::translate("OuterGlowUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("OuterGlowUIClass", "Opacity"));
        slRange->setText(QCoreApplication::translate("OuterGlowUIClass", "Range"));
        slSpread->setText(QCoreApplication::translate("OuterGlowUIClass", "Spread"));
        slSize->setText(QCoreApplication::translate("OuterGlowUIClass", "Size"));
    }
};

// Uses the same rows as the drop shadow form, with choke in row 6 in place of spread.
class Ui_InnerShadowUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    Nuvel::GUI::ColorWidget* shadowColor = nullptr;
    Nuvel::GUI::Param* slDistance = nullptr;
    Nuvel::GUI::Param* slAngle = nullptr;
    Nuvel::GUI::Param* slChoke = nullptr;
    Nuvel::GUI::Param* slSize = nullptr;
    void setupUi(QWidget* form)
    {
        // The only form that passes true for outerGrid, so its outer layout is a QGridLayout named
        // "gridLayout" and a cast of outerLayout to QVBoxLayout would fail.
        setupBase(form, "InnerShadowUIClass", "InnerShadowUI", QSize(248, 152), "groupBox_DropShadow", 220, true);
        setupHead("shadowColor");
        shadowColor = colorWidget;
        slDistance = slider("slDistance", 4);
        slAngle = slider("slAngle", 5);
        slChoke = slider("slChoke", 6);
        slSize = slider("slSize", 7);
        spacer(10);
        retranslateUi(form);
    }
    void retranslateUi(QWidget*)
    {
        retranslateHead(QCoreApplication::translate("InnerShadowUIClass", "Inner Shadow"),
                        QCoreApplication::translate("InnerShadowUIClass", "Blend Mode"),
                        QCoreApplication::translate("InnerShadowUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("InnerShadowUIClass", "Opacity"));
        slDistance->setText(QCoreApplication::translate("InnerShadowUIClass", "Distance"));
        slAngle->setText(QCoreApplication::translate("InnerShadowUIClass", "Angle"));
        slChoke->setText(QCoreApplication::translate("InnerShadowUIClass", "Choke"));
        slSize->setText(QCoreApplication::translate("InnerShadowUIClass", "Size"));
    }
};

// Matches the outer glow form row by row, except that row 5 holds choke instead of spread.
class Ui_InnerGlowUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    Nuvel::GUI::ColorWidget* glowColor = nullptr;
    Nuvel::GUI::Param* slRange = nullptr;
    Nuvel::GUI::Param* slChoke = nullptr;
    Nuvel::GUI::Param* slSize = nullptr;
    void setupUi(QWidget* form)
    {
        // Sets no minimum on the form itself, unlike the outer glow form; the 220 applies to the
        // group alone.
        setupBase(form, "InnerGlowUIClass", "InnerGlowUI", QSize(274, 152), "groupBox_DropShadow", 220, false);
        setupHead("glowColor");
        glowColor = colorWidget;
        slRange = slider("slRange", 4);
        slChoke = slider("slChoke", 5);
        slSize = slider("slSize", 6);
        spacer(9);
        retranslateUi(form);
    }
    void retranslateUi(QWidget*)
    {
        retranslateHead(QCoreApplication::translate("InnerGlowUIClass", "Inner Glow"),
                        QCoreApplication::translate("InnerGlowUIClass", "Blend Mode"),
                        QCoreApplication::translate("InnerGlowUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("InnerGlowUIClass", "Opacity"));
        slRange->setText(QCoreApplication::translate("InnerGlowUIClass", "Range"));
        slChoke->setText(QCoreApplication::translate("InnerGlowUIClass", "Choke"));
        slSize->setText(QCoreApplication::translate("InnerGlowUIClass", "Size"));
    }
};

// Combines the single-colour head with a position row like the one in the emboss form.
class Ui_ColorStrokeUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    // Holds the colour of the stroke. Member and object name are the same as in the satin form, so
    // code that finds the widget by name has to use "satinColor" here too.
    Nuvel::GUI::ColorWidget* satinColor = nullptr;
    Nuvel::GUI::Param* slSize = nullptr;
    Nuvel::GUI::Param* slSmooth = nullptr;
    Nuvel::GUI::Param* slBorder = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cbPosition = nullptr;
    void setupUi(QWidget* form)
    {
        // With 0 for the group and no minimum on the form, the width is bounded only by what the
        // controls need.
        setupBase(form, "ColorStrokeUIClass", "ColorStrokeUI", QSize(252, 165), "groupBox_ColorStroke", 0, false);
        setupHead("satinColor");
        satinColor = colorWidget;
        slSize = slider("slSize", 4);
        slSmooth = slider("slSmooth", 5);
        slBorder = slider("slBorder", 6);
        label_2 = new QLabel(groupBox);
        label_2->setObjectName(QStringLiteral("label_2"));
        gridLayout_2->addWidget(label_2, 7, 0);
        cbPosition = new QComboBox(groupBox);
        cbPosition->setObjectName(QStringLiteral("cbPosition"));
        // Takes column 1 only, whereas the emboss form spans two, so the area below the colour
        // field stays empty in this row.
        gridLayout_2->addWidget(cbPosition, 7, 1);
        // Directly below the position row; a new control at the end means moving this spacer down.
        spacer(8);
        retranslateUi(form);
    }
    void retranslateUi(QWidget*)
    {
        retranslateHead(QCoreApplication::translate("ColorStrokeUIClass", "Color Stroke"),
                        QCoreApplication::translate("ColorStrokeUIClass", "Blend Mode"),
                        QCoreApplication::translate("ColorStrokeUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("ColorStrokeUIClass", "Opacity"));
        slSize->setText(QCoreApplication::translate("ColorStrokeUIClass", "Size"));
        slSmooth->setText(QCoreApplication::translate("ColorStrokeUIClass", "Smooth"));
        slBorder->setText(QCoreApplication::translate("ColorStrokeUIClass", "Border"));
        label_2->setText(QCoreApplication::translate("ColorStrokeUIClass", "Position"));
    }
};

// Has the most sliders of the single-colour forms: five of its own in rows 4 to 8, besides the
// opacity.
class Ui_PerspectiveShadowUIClass : public Nuvel::Document::PanelDetail::SingleColorFormBase {
public:
    Nuvel::GUI::ColorWidget* shadowColor = nullptr;
    Nuvel::GUI::Param* slDamp = nullptr;
    Nuvel::GUI::Param* slAngle = nullptr;
    Nuvel::GUI::Param* slAltitude = nullptr;
    Nuvel::GUI::Param* slSpread = nullptr;
    Nuvel::GUI::Param* slSmooth = nullptr;
    void setupUi(QWidget* form)
    {
        setupBase(form, "PerspectiveShadowUIClass", "PerspectiveShadowUI", QSize(247, 196),
                  "groupBox_PerspectiveShadow", 220, false);
        setupHead("shadowColor");
        shadowColor = colorWidget;
        slDamp = slider("slDamp", 4);
        slAngle = slider("slAngle", 5);
        slAltitude = slider("slAltitude", 6);
        slSpread = slider("slSpread", 7);
        slSmooth = slider("slSmooth", 8);
        // Rows 9 and 10 stay empty above the spacer.
        spacer(11);
        retranslateUi(form);
    }
    // Like the other forms' versions it ignores its argument and works on the members, so setupUi
    // must have run. Calling it again replaces just the texts and leaves values and layout alone.
    void retranslateUi(QWidget*)
    {
        retranslateHead(QCoreApplication::translate("PerspectiveShadowUIClass", "Perspective Shadow"),
                        QCoreApplication::translate("PerspectiveShadowUIClass", "Blend Mode"),
                        QCoreApplication::translate("PerspectiveShadowUIClass", "HINT_ComponentCurrentColor"),
                        QCoreApplication::translate("PerspectiveShadowUIClass", "Opacity"));
        slDamp->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Damp"));
        slAngle->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Angle"));
        slAltitude->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Altitude"));
        slSpread->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Spread"));
        slSmooth->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Smooth"));
    }
};
