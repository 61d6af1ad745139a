/*
 * Builds a fixed widget tree once and leaves the panel to drive it. setupUi creates each widget
 * under its parent, fills the row layouts and hangs them into the column of the frame, then has
 * retranslateUi write the texts, which therefore needs the finished tree. Three private helpers
 * hold the settings that layouts, colour buttons and font style buttons share. What the code keeps
 * is the set of public pointers; starting states and ranges set here hold until the panel changes
 * them.
 */
#pragma once
// The form of the signature panel: the text box (text, colours, outline
// glow, font), the picture box (image well, scale, grey), the opacity and
// the nine location buttons, with their object names, layouts, ranges,
// skin icons and texts (translation context "ArtsignPanelUIClass").
// setupUi builds them on the panel frame and connects nothing of its own;
// the panel connects the controls to its slots.

#include "app/NuvelImage.h"
#include "gui/ColorButton.h"
#include "gui/NuvelComboBox.h"
#include "gui/NuvelParam.h"
#include "gui/PowerParam.h"
#include "style/NuvelStyle.h"
#include "style/StyleIcons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// Neither a widget nor a QObject, just a holder of pointers, so it can receive no signals itself.
// The panel header declares it forward and keeps a pointer to it, which spares users of that
// header the widget includes above.
class Ui_ArtsignPanelUIClass
{
public:
    // This pointer and those below are null until setupUi has run. Qt's parent and layout
    // ownership deletes what they point to along with the frame; this class deletes nothing, so
    // the pointers must not be used after the frame is gone.
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* signBoxText = nullptr;
    // The column inside signBoxText, filled from the top with the row _4, the row _5 and
    // signFontBox.
    QVBoxLayout* _3 = nullptr;
    QHBoxLayout* _4 = nullptr;
    QLineEdit* signTextEdit = nullptr;
    colorButton* signForeground = nullptr;
    QHBoxLayout* _5 = nullptr;
    QFrame* signGlowFrame = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QLabel* signGlowText = nullptr;
    QSpinBox* signGlowBox = nullptr;
    QSlider* signGlowSize = nullptr;
    colorButton* signBackground = nullptr;
    QFrame* signFontBox = nullptr;
    QVBoxLayout* _2 = nullptr;
    QHBoxLayout* _6 = nullptr;
    QLabel* labelFont = nullptr;
    // Says that the text does not lie whole on the picture (hidden while
    // it does).
    QLabel* signFitNote = nullptr;
    // Counterpart of signFitNote for the picture signature, placed under signImgScale. It starts
    // hidden as well.
    QLabel* signImageFitNote = nullptr;
    NuvelComboBox* signFontFamily = nullptr;
    QToolButton* signFontItalic = nullptr;
    QToolButton* signFontBold = nullptr;
    QToolButton* signFontUnderline = nullptr;
    PowerParam* signFontSize = nullptr;
    NuvelParam* signFontStretch = nullptr;
    // Spacer items belong to the layout they are added to. They are no QObjects, so they carry no
    // object name and cannot be found with findChild.
    QSpacerItem* verticalSpacer = nullptr;
    QGroupBox* signBoxImage = nullptr;
    QHBoxLayout* horizontalLayout_10 = nullptr;
    Nuvel::GUI::NuvelImage* signImage = nullptr;
    QVBoxLayout* verticalLayout_18 = nullptr;
    PowerParam* signImgScale = nullptr;
    QCheckBox* signImgGray = nullptr;
    // Why the last picture chosen was refused (hidden while there is none).
    QSpacerItem* verticalSpacer_3 = nullptr;
    QSpacerItem* verticalSpacer_2 = nullptr;
    QHBoxLayout* horizontalLayout_9 = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    NuvelParam* signOpacity = nullptr;
    QSpacerItem* verticalSpacer_4 = nullptr;
    QFrame* signLocalBox = nullptr;
    QGridLayout* _7 = nullptr;
    QFrame* line_7 = nullptr;
    QToolButton* btnMove_1 = nullptr;
    QToolButton* btnMove_2 = nullptr;
    QToolButton* btnMove_3 = nullptr;
    QToolButton* btnMove_4 = nullptr;
    QToolButton* btnMove_5 = nullptr;
    QToolButton* btnMove_6 = nullptr;
    QToolButton* btnMove_7 = nullptr;
    QToolButton* btnMove_8 = nullptr;
    QToolButton* btnMove_9 = nullptr;

    // Location button 1..9 (keypad order).
    QToolButton* moveButton(int n) const
    {
        // The array is filled anew on each call, so before setupUi it yields null pointers. Its
        // order must stay that of the array in setupUi, or a number would name another button here
        // than in the grid.
        QToolButton* const b[9] = {btnMove_1, btnMove_2, btnMove_3, btnMove_4, btnMove_5,
                                   btnMove_6, btnMove_7, btnMove_8, btnMove_9};
        // n indexes the array directly and must be 1 to 9: 1 gives b[0], 9 gives b[8]. There is no
        // check for other numbers.
        return b[n - 1];
    }

    // To be called once for a frame that has no layout yet, before any pointer is used. The order
    // in which widgets are added is the order on the screen, from top to bottom and left to right.
    void setupUi(QFrame* ArtsignPanelUIClass)
    {
        // A name the owner has already given the frame is kept.
        if (ArtsignPanelUIClass->objectName().isEmpty())
            ArtsignPanelUIClass->setObjectName(QStringLiteral("ArtsignPanelUIClass"));
        ArtsignPanelUIClass->resize(230, 334);
        ArtsignPanelUIClass->setMinimumWidth(230);
        // The first rule makes the group titles bold; the second sets everything inside a group
        // box back to normal weight, which would otherwise be bold too.
        ArtsignPanelUIClass->setStyleSheet(
            QStringLiteral("QGroupBox { font-weight: bold; }QGroupBox * { font-weight: normal; }"));
        verticalLayout = box<QVBoxLayout>(ArtsignPanelUIClass, "verticalLayout", 0, 0, 4, 0, 0);

        // The text signature.
        signBoxText = new QGroupBox(ArtsignPanelUIClass);
        signBoxText->setObjectName(QStringLiteral("signBoxText"));
        // Fixed in height, as are signBoxImage and the two spacers between the rows. Spare height
        // of the panel therefore goes to the bottom row, whose verticalSpacer_4 can expand, and
        // the boxes do not stretch.
        signBoxText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        signBoxText->setCheckable(true);
        // The form starts with the text box checked and signBoxImage unchecked, which keeps the
        // rule that at most one of the two is on. Nothing in this class enforces that rule
        // afterwards.
        signBoxText->setChecked(true);
        _3 = box<QVBoxLayout>(signBoxText, "_3", 2, 4, 0, 4, 2);
        // A layout made without an owner has to be handed to another with addLayout, as happens
        // below once the row is filled. The -1 leaves the top and bottom margins unset, which in a
        // nested layout amounts to 0.
        _4 = box<QHBoxLayout>(nullptr, "_4", 3, 0, -1, 0, -1);
        signTextEdit = new QLineEdit(signBoxText);
        signTextEdit->setObjectName(QStringLiteral("signTextEdit"));
        // QLineEdit applies the limit to text set by code as well as to typed text: a longer text
        // is cut to its first 200 characters.
        signTextEdit->setMaxLength(200);
        _4->addWidget(signTextEdit);
        signForeground = colour(signBoxText, "signForeground", false);
        _4->addWidget(signForeground);
        _3->addLayout(_4);

        _5 = box<QHBoxLayout>(nullptr, "_5", 3, 0, 0, 0, 0);
        signGlowFrame = new QFrame(signBoxText);
        signGlowFrame->setObjectName(QStringLiteral("signGlowFrame"));
        signGlowFrame->setMinimumSize(20, 20);
        horizontalLayout_8 = box<QHBoxLayout>(signGlowFrame, "horizontalLayout_8", 3, 0, 0, 0, 0);
        signGlowText = new QLabel(signGlowFrame);
        signGlowText->setObjectName(QStringLiteral("signGlowText"));
        horizontalLayout_8->addWidget(signGlowText);
        signGlowBox = new QSpinBox(signGlowFrame);
        signGlowBox->setObjectName(QStringLiteral("signGlowBox"));
        signGlowBox->setRange(0, 10);
        horizontalLayout_8->addWidget(signGlowBox);
        signGlowSize = new QSlider(Qt::Horizontal, signGlowFrame);
        signGlowSize->setObjectName(QStringLiteral("signGlowSize"));
        // The same range as signGlowBox, so that a value taken from one always fits the other.
        // Change both together; the form itself does not link the two.
        signGlowSize->setRange(0, 10);
        horizontalLayout_8->addWidget(signGlowSize);
        _5->addWidget(signGlowFrame);
        // The outline's button gets true for emptyAllowed, while the text colour's button above
        // gets false.
        signBackground = colour(signBoxText, "signBackground", true);
        _5->addWidget(signBackground);
        _3->addLayout(_5);

        signFontBox = new QFrame(signBoxText);
        signFontBox->setObjectName(QStringLiteral("signFontBox"));
        _2 = box<QVBoxLayout>(signFontBox, "_2", 2, 0, 0, 0, 0);
        _6 = box<QHBoxLayout>(nullptr, "_6", 2, 0, 0, 0, 0);
        labelFont = new QLabel(signFontBox);
        labelFont->setObjectName(QStringLiteral("labelFont"));
        labelFont->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        _6->addWidget(labelFont);
        signFontFamily = new NuvelComboBox(signFontBox);
        signFontFamily->setObjectName(QStringLiteral("signFontFamily"));
        signFontFamily->setEditable(true);
        // The family can be typed, but what is typed does not become an entry of the list.
        signFontFamily->setInsertPolicy(QComboBox::NoInsert);
        signFontFamily->setMaxVisibleItems(50);
        // The width does not follow the longest entry, so a long family name cannot widen the
        // panel. This policy also reserves room for an icon, which the zero icon size below
        // reduces.
        signFontFamily->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        signFontFamily->setIconSize(QSize(0, 0));
        _6->addWidget(signFontFamily);
        signFontItalic = styleButton(signFontBox, "signFontItalic", "texttab/italic");
        _6->addWidget(signFontItalic);
        signFontBold = styleButton(signFontBox, "signFontBold", "texttab/bold");
        _6->addWidget(signFontBold);
        signFontUnderline = styleButton(signFontBox, "signFontUnderline", "texttab/underline");
        // A widget hidden explicitly stays hidden when its parent is shown, and the layout gives
        // it no room. The pointer is valid all the same.
        signFontUnderline->setVisible(false);
        _6->addWidget(signFontUnderline);
        _2->addLayout(_6);
        signFontSize = new PowerParam(signFontBox);
        signFontSize->setObjectName(QStringLiteral("signFontSize"));
        // The range starts at 4, so the option's size 0, which leaves the size to the picture, has
        // no place in this control. The panel remembers that case in sizeFromPicture and shows the
        // chosen size here.
        signFontSize->setRange(4, 400, 100);
        _2->addWidget(signFontSize);
        signFitNote = new QLabel(signFontBox);
        signFitNote->setObjectName(QStringLiteral("signFitNote"));
        // Wrapping lets a long note grow in height instead of widening the panel. With PlainText
        // the label shows its text literally, where the default would interpret text that looks
        // like HTML.
        signFitNote->setWordWrap(true);
        signFitNote->setTextFormat(Qt::PlainText);
        signFitNote->setVisible(false);
        _2->addWidget(signFitNote);
        signFontStretch = new NuvelParam(signFontBox);
        signFontStretch->setObjectName(QStringLiteral("signFontStretch"));
        signFontStretch->setIntRange(50, 200);
        _2->addWidget(signFontStretch);
        _3->addWidget(signFontBox);
        verticalLayout->addWidget(signBoxText);

        verticalSpacer = new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
        verticalLayout->addItem(verticalSpacer);

        // The picture signature.
        signBoxImage = new QGroupBox(ArtsignPanelUIClass);
        signBoxImage->setObjectName(QStringLiteral("signBoxImage"));
        signBoxImage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        signBoxImage->setCheckable(true);
        signBoxImage->setChecked(false);
        horizontalLayout_10 = box<QHBoxLayout>(signBoxImage, "horizontalLayout_10", 4, 4, 0, 4, 2);
        signImage = new Nuvel::GUI::NuvelImage(signBoxImage);
        signImage->setObjectName(QStringLiteral("signImage"));
        signImage->setMinimumSize(96, 96);
        // The well does not grow with the panel; width beyond what it needs goes to the column
        // with scale, note and grey flag.
        signImage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        signImage->setFrameShape(QFrame::Box);
        signImage->setFrameShadow(QFrame::Plain);
        horizontalLayout_10->addWidget(signImage);
        verticalLayout_18 = box<QVBoxLayout>(nullptr, "verticalLayout_18", 2, 0, 0, 0, 0);
        signImgScale = new PowerParam(signBoxImage);
        signImgScale->setObjectName(QStringLiteral("signImgScale"));
        signImgScale->setRange(10, 400, 100);
        // The suffix is set on the inner spin box of the control, unlike signOpacity, which takes
        // it directly.
        signImgScale->spinBox()->setSuffix(QStringLiteral("%"));
        verticalLayout_18->addWidget(signImgScale);
        signImageFitNote = new QLabel(signBoxImage);
        signImageFitNote->setObjectName(QStringLiteral("signImageFitNote"));
        signImageFitNote->setWordWrap(true);
        signImageFitNote->setTextFormat(Qt::PlainText);
        signImageFitNote->setVisible(false);
        verticalLayout_18->addWidget(signImageFitNote);
        signImgGray = new QCheckBox(signBoxImage);
        signImgGray->setObjectName(QStringLiteral("signImgGray"));
        verticalLayout_18->addWidget(signImgGray);
        // Takes up the height the well has beyond the controls beside it, so these stay together
        // at the top.
        verticalSpacer_3 = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_18->addItem(verticalSpacer_3);
        horizontalLayout_10->addLayout(verticalLayout_18);
        verticalLayout->addWidget(signBoxImage);

        verticalSpacer_2 = new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Fixed);
        verticalLayout->addItem(verticalSpacer_2);

        // Opacity and location.
        horizontalLayout_9 = box<QHBoxLayout>(nullptr, "horizontalLayout_9", 4, 2, 0, 2, 0);
        verticalLayout_4 = box<QVBoxLayout>(nullptr, "verticalLayout_4", 2, 0, 0, 0, 0);
        signOpacity = new NuvelParam(ArtsignPanelUIClass);
        signOpacity->setObjectName(QStringLiteral("signOpacity"));
        // The lowest opacity is 1, not 0: this control cannot switch the signature off, which is
        // left to the two group boxes.
        signOpacity->setIntRange(1, 100);
        signOpacity->setSuffix(QStringLiteral("%"));
        verticalLayout_4->addWidget(signOpacity);
        verticalSpacer_4 = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_4->addItem(verticalSpacer_4);
        horizontalLayout_9->addLayout(verticalLayout_4);
        signLocalBox = new QFrame(ArtsignPanelUIClass);
        signLocalBox->setObjectName(QStringLiteral("signLocalBox"));
        signLocalBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        _7 = new QGridLayout(signLocalBox);
        _7->setObjectName(QStringLiteral("_7"));
        _7->setSpacing(0);
        _7->setContentsMargins(0, 0, 0, 0);
        line_7 = new QFrame(signLocalBox);
        line_7->setObjectName(QStringLiteral("line_7"));
        line_7->setFrameShape(QFrame::VLine);
        line_7->setFrameShadow(QFrame::Sunken);
        // The line fills column 0 over all three rows, which is why the buttons below start at
        // column 1.
        _7->addWidget(line_7, 0, 0, 3, 1);
        // Addresses of the members, so that the loop can store each new button in its own pointer.
        // Entry n - 1 belongs to button n, as in moveButton.
        QToolButton** const buttons[9] = {&btnMove_1, &btnMove_2, &btnMove_3, &btnMove_4, &btnMove_5,
                                          &btnMove_6, &btnMove_7, &btnMove_8, &btnMove_9};
        for (int n = 1; n <= 9; ++n) {
            auto* b = new QToolButton(signLocalBox);
            b->setObjectName(QStringLiteral("btnMove_%1").arg(n));
            b->setCheckable(true);
            b->setAutoRaise(true);
            b->setMinimumSize(26, 26);
            // A click here does not take the keyboard focus, so an edit under way in a text or
            // number box is not ended by it.
            b->setFocusPolicy(Qt::NoFocus);
            // Button 6 gets the icon png/arrow_6. The bytes of the composed name live only until
            // the end of this statement, unlike the literals that styleButton is given.
            Nuvel::Style::setStyleIcon(b, QStringLiteral("png/arrow_%1").arg(n).toLatin1().constData(), Nuvel::Style::nuvelShapeNone);
            // Two buttons are down at the start, so a location can be shown by a pair. The buttons
            // must therefore not be made exclusive, by autoExclusive or an exclusive button group:
            // only one of the two would stay down.
            b->setChecked(n == 8 || n == 9);
            // Three buttons to a row, 1 at the top left: n = 6 gives row 5 / 3 = 1 and column 5 %
            // 3 + 1 = 3, n = 8 gives row 2 and column 2.
            _7->addWidget(b, (n - 1) / 3, (n - 1) % 3 + 1);
            *buttons[n - 1] = b;
        }
        horizontalLayout_9->addWidget(signLocalBox);
        verticalLayout->addLayout(horizontalLayout_9);

        retranslateUi(ArtsignPanelUIClass);
        // Qt connects only slots named on_, object name, signal name. The panel's slots declared
        // with my_ do not match that pattern, so they need explicit connections.
        QMetaObject::connectSlotsByName(ArtsignPanelUIClass);
    }

    // Sets texts only and leaves values, checked states and the entries of the font list alone, so
    // it can be run again after a change of language. The two fit notes get no text here.
    void retranslateUi(QFrame* ArtsignPanelUIClass)
    {
        ArtsignPanelUIClass->setWindowTitle(QCoreApplication::translate("ArtsignPanelUIClass", "Artsign"));
        signBoxText->setTitle(QCoreApplication::translate("ArtsignPanelUIClass", "Text"));
        // The HINT_ strings are keys rather than readable text. translate returns its source when
        // it finds no entry, so a language without one shows the key itself in the status bar.
        signBoxText->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signColorBox"));
        signTextEdit->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signTextBody"));
        signForeground->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signColorText"));
        signGlowText->setText(QCoreApplication::translate("ArtsignPanelUIClass", "Outline"));
        signGlowText->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signColorOutline"));
        signBackground->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signColorOutline"));
        // The outline's width, in its spin box and its slider alike.
        signGlowBox->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signGlowSize"));
        signGlowSize->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signGlowSize"));
        signFontBox->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signFontBox"));
        labelFont->setText(QCoreApplication::translate("ArtsignPanelUIClass", "Font"));
        signFontFamily->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signFontName"));
        signFontItalic->setToolTip(QCoreApplication::translate("ArtsignPanelUIClass", "Italic Style"));
        signFontItalic->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signFontItalic"));
        signFontBold->setToolTip(QCoreApplication::translate("ArtsignPanelUIClass", "Bold Style"));
        signFontBold->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signFontBold"));
        signFontUnderline->setToolTip(QCoreApplication::translate("ArtsignPanelUIClass", "Underline"));
        signFontUnderline->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signFontUnderline"));
        // The third argument is a disambiguation for the translators, which keeps this "Size"
        // apart from the same word used elsewhere in the context. It is part of the lookup, so it
        // has to agree with the translation files.
        signFontSize->setText(QCoreApplication::translate("ArtsignPanelUIClass", "Size", "Font"));
        signFontSize->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signFontSize"));
        signFontStretch->setText(QCoreApplication::translate("ArtsignPanelUIClass", "Stretch, %"));
        signFontStretch->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signFontStretch"));
        signBoxImage->setTitle(QCoreApplication::translate("ArtsignPanelUIClass", "Image"));
        signBoxImage->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signImageBox"));
        signImage->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signImageBox"));
        signImgScale->setText(QCoreApplication::translate("ArtsignPanelUIClass", "Image Scale", "Font"));
        signImgScale->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signImgScale"));
        signImgGray->setText(QCoreApplication::translate("ArtsignPanelUIClass", "Grayscale"));
        signImgGray->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signImgGrayscale"));
        signOpacity->setText(QCoreApplication::translate("ArtsignPanelUIClass", "Opacity"));
        signOpacity->setStatusTip(QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signOpacity"));
        // Has to be set before the loop below, which copies it from the box to the arrows.
        signLocalBox->setStatusTip(
            QCoreApplication::translate("ArtsignPanelUIClass", "HINT_signLocationBox"));
        // Each arrow shows the box's hint, also when the pointer comes from
        // the next arrow.
        for (QToolButton* arrow : {btnMove_1, btnMove_2, btnMove_3, btnMove_4, btnMove_5, btnMove_6, btnMove_7,
                                   btnMove_8, btnMove_9})
            arrow->setStatusTip(signLocalBox->statusTip());
    }

private:
    // With an owner the layout is installed on that widget at once; with null it stays free until
    // addLayout takes it. The four numbers after the spacing are the left, top, right and bottom
    // margins, so 4, 4, 0, 4, 2 means spacing 4 and no top margin.
    template <class Layout>
    static Layout* box(QWidget* owner, char const* name, int spacing, int l, int t, int r, int b)
    {
        auto* layout = owner ? new Layout(owner) : new Layout();
        layout->setObjectName(QLatin1String(name));
        layout->setSpacing(spacing);
        layout->setContentsMargins(l, t, r, b);
        return layout;
    }
    // Shared by the text and the outline colour, so both buttons keep the same least size and
    // neither takes the focus when clicked.
    static colorButton* colour(QWidget* parent, char const* name, bool emptyAllowed)
    {
        auto* button = new colorButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setMinimumSize(45, 20);
        button->setFocusPolicy(Qt::NoFocus);
        button->setEmptyAllowed(emptyAllowed);
        return button;
    }
    // For the font style toggles, which stay down when clicked. They are capped at 24 by 24 to
    // leave the row's width to the font list.
    static QToolButton* styleButton(QWidget* parent, char const* name, char const* icon)
    {
        auto* button = new QToolButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setMaximumSize(24, 24);
        button->setFocusPolicy(Qt::NoFocus);
        Nuvel::Style::setStyleIcon(button, icon, Nuvel::Style::nuvelShapeNone);
        return button;
    }
};
