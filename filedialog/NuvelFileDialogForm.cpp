// The form of the file dialog, built in code.

#include "filedialog/FileDialogViews.h"
#include "filedialog/FileSideBar.h"
#include "filedialog/HeaderWidget.h"
#include "filedialog/NuvelFileDialog.h"
#include "filedialog/ThumbView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The button gets a parent but no layout, so placing it is left to the caller. It is named at
// creation because connectSlotsByName, which ends setupUi, finds children by object name.
QToolButton* MakeToolButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Makes one page of the stack with a vertical layout and hands that layout back through the last
// argument, so the caller can put its view in it. Spacing and margins are zero so the view fills
// the page to its edges.
QWidget* MakePage(QStackedWidget* stack, const char* name, const char* layoutName, QVBoxLayout** layout)
{
    auto* page = new QWidget();
    page->setObjectName(QString::fromLatin1(name));
    *layout = new QVBoxLayout(page);
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setObjectName(QString::fromLatin1(layoutName));
    // The page was made without a parent; the stack takes ownership here. Pages are appended, so
    // the order of the MakePage calls fixes their indexes.
    stack->addWidget(page);
    return page;
}

} // namespace

// Builds the form from top to bottom in a grid of four columns: row 0 look-in, row 1 places and
// views, row 2 file name, row 3 file type, row 5 options button, warning and buttons. Row 4 gets
// no widget here. The member pointers have no initial values, so nothing may use them before this
// has run, and it should run once per dialog, since a widget holds only one top-level layout.
void Ui_NuvelFileDialogClass::setupUi(QDialog* dialog)
{
    // A name the dialog already has is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("NuvelFileDialogClass"));
    dialog->resize(778, 466);
    dialog->setSizeGripEnabled(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setVerticalSpacing(6);

    lookInLabel = new QLabel(dialog);
    lookInLabel->setObjectName(QStringLiteral("lookInLabel"));
    gridLayout->addWidget(lookInLabel, 0, 0, 1, 1);

    // Made without a parent; it becomes part of the form when addLayout puts it in the grid below.
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    lookInCombo = new FileDialogComboBox(dialog);
    lookInCombo->setObjectName(QStringLiteral("lookInCombo"));
    // With the Ignored policy the box's size hint does not count, so a long entry cannot widen the
    // dialog. The stretch of 1 gives it the width the buttons leave, and the minimum of 50 keeps
    // it from shrinking to nothing.
    QSizePolicy comboPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    comboPolicy.setHorizontalStretch(1);
    lookInCombo->setSizePolicy(comboPolicy);
    lookInCombo->setMinimumSize(QSize(50, 0));
    hboxLayout->addWidget(lookInCombo);
    backButton = MakeToolButton(dialog, "backButton");
    forwardButton = MakeToolButton(dialog, "forwardButton");
    toParentButton = MakeToolButton(dialog, "toParentButton");
    newFolderButton = MakeToolButton(dialog, "newFolderButton");
    for (QToolButton* b : {backButton, forwardButton, toParentButton, newFolderButton})
        hboxLayout->addWidget(b);
    // Row 0, column 2, one row high and two columns wide, so it covers columns 2 and 3.
    gridLayout->addLayout(hboxLayout, 0, 2, 1, 2);

    splitter = new QSplitter(dialog);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    splitter->setOrientation(Qt::Horizontal);
    sidebar = new FileSideBar(splitter);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    splitter->addWidget(sidebar);

    frame = new QFrame(splitter);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    vboxLayout = new QVBoxLayout(frame);
    vboxLayout->setSpacing(1);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

    frame2 = new QFrame(frame);
    frame2->setObjectName(QStringLiteral("frame2"));
    frame2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    frame2->setMinimumSize(QSize(0, 24));
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setFrameShadow(QFrame::Plain);
    horizontalLayout_3 = new QHBoxLayout(frame2);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(4, 0, 2, 0);
    listModeButton = MakeToolButton(frame2, "listModeButton");
    detailModeButton = MakeToolButton(frame2, "detailModeButton");
    thumbModeButton = MakeToolButton(frame2, "thumbModeButton");
    toolButtonSort = MakeToolButton(frame2, "toolButtonSort");
    // A press opens the button's menu at once. No menu is attached here.
    toolButtonSort->setPopupMode(QToolButton::InstantPopup);
    toolButtonSort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolButtonSort->setAutoRaise(true);
    toolButtonSort->setArrowType(Qt::NoArrow);
    for (QToolButton* b : {listModeButton, detailModeButton, thumbModeButton, toolButtonSort})
        horizontalLayout_3->addWidget(b);
    // Takes up the spare width, which keeps the buttons at the left of the strip and the header
    // widget at its right end.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer);
    m_Header = new HeaderWidget(frame2);
    m_Header->setObjectName(QStringLiteral("m_Header"));
    horizontalLayout_3->addWidget(m_Header);
    vboxLayout->addWidget(frame2);

    stackedWidget = new QStackedWidget(frame);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The stack holds the list at index 0, the tree at 1 and the thumbnails at 2.
    // NuvelFileDialog::ViewMode counts differently (Detail 0, List 1), so a view mode must be
    // mapped before it is used as a page index.
    page = MakePage(stackedWidget, "page", "vboxLayout1", &vboxLayout1);
    listView = new FileDialogListView(page);
    listView->setObjectName(QStringLiteral("listView"));
    vboxLayout1->addWidget(listView);
    page_2 = MakePage(stackedWidget, "page_2", "vboxLayout2", &vboxLayout2);
    treeView = new FileDialogTreeView(page_2);
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->header()->setProperty("showSortIndicator", QVariant(true));
    treeView->header()->setStretchLastSection(false);
    vboxLayout2->addWidget(treeView);
    page_3 = MakePage(stackedWidget, "page_3", "verticalLayout", &verticalLayout);
    thumbView = new FileDialogThumbView(page_3);
    thumbView->setObjectName(QStringLiteral("thumbView"));
    thumbView->setFrameShape(QFrame::StyledPanel);
    thumbView->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(thumbView);
    vboxLayout->addWidget(stackedWidget);
    splitter->addWidget(frame);
    // The first argument is an index in the splitter: the places were added first and are 0, the
    // frame is 1. Another widget added ahead of the frame would shift this.
    splitter->setStretchFactor(1, 7);
    gridLayout->addWidget(splitter, 1, 0, 1, 4);

    fileNameLabel = new QLabel(dialog);
    fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    fileNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(fileNameLabel, 2, 0, 1, 1);
    fileNameEdit = new FileDialogLineEdit(dialog);
    fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    QSizePolicy editPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    editPolicy.setHorizontalStretch(1);
    fileNameEdit->setSizePolicy(editPolicy);
    gridLayout->addWidget(fileNameEdit, 2, 2, 1, 1);

    fileTypeLabel = new QLabel(dialog);
    fileTypeLabel->setObjectName(QStringLiteral("fileTypeLabel"));
    fileTypeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(fileTypeLabel, 3, 0, 1, 1);
    fileTypeCombo = new QComboBox(dialog);
    fileTypeCombo->setObjectName(QStringLiteral("fileTypeCombo"));
    gridLayout->addWidget(fileTypeCombo, 3, 2, 1, 1);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // A margin of -1 leaves that side at the layout's default; only the left one is forced to 0.
    horizontalLayout->setContentsMargins(0, -1, -1, -1);
    labelIcon = new QLabel(dialog);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setMinimumSize(QSize(14, 12));
    labelIcon->setMaximumSize(QSize(14, 14));
    labelIcon->setPixmap(QPixmap(QStringLiteral(":/png/Warning.png")));
    // Scales the picture to the label, which is 14 wide and 12 to 14 high; otherwise a larger
    // picture would be cut off.
    labelIcon->setScaledContents(true);
    horizontalLayout->addWidget(labelIcon);
    labelAttention = new QLabel(dialog);
    labelAttention->setObjectName(QStringLiteral("labelAttention"));
    // The font is changed in a copy and set back, since font() gives read-only access. On Qt 5's
    // weight scale 75 is QFont::Bold.
    QFont bold = labelAttention->font();
    bold.setWeight(75);
    labelAttention->setFont(bold);
    labelAttention->setText(QStringLiteral("Attention!"));
    horizontalLayout->addWidget(labelAttention);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    horizontalLayout->addWidget(buttonBox);
    gridLayout->addLayout(horizontalLayout, 5, 2, 1, 2);

    btShowSaveOptions = new QToolButton(dialog);
    btShowSaveOptions->setObjectName(QStringLiteral("btShowSaveOptions"));
    btShowSaveOptions->setMinimumSize(QSize(100, 0));
    btShowSaveOptions->setText(QStringLiteral("Show options"));
    btShowSaveOptions->setPopupMode(QToolButton::DelayedPopup);
    btShowSaveOptions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btShowSaveOptions->setAutoRaise(true);
    // The arrow is drawn in the icon's place, so the style with text beside the icon is what shows
    // both arrow and caption.
    btShowSaveOptions->setArrowType(Qt::DownArrow);
    gridLayout->addWidget(btShowSaveOptions, 5, 0, 1, 1);

    // One factor per grid row, so the loop bound must match the array. Row 1, the views, has 10000
    // of 10005 parts, so nearly all extra height goes to it.
    const int stretches[] = {1, 10000, 1, 1, 1, 1};
    for (int row = 0; row < 6; ++row)
        gridLayout->setRowStretch(row, stretches[row]);

    // Each call puts the second widget right after the first, so the pairs must run in chain
    // order. To insert a widget, split a pair in two.
    QWidget::setTabOrder(lookInCombo, backButton);
    QWidget::setTabOrder(backButton, forwardButton);
    QWidget::setTabOrder(forwardButton, toParentButton);
    QWidget::setTabOrder(toParentButton, newFolderButton);
    QWidget::setTabOrder(newFolderButton, sidebar);
    QWidget::setTabOrder(sidebar, listView);
    QWidget::setTabOrder(listView, fileNameEdit);
    QWidget::setTabOrder(fileNameEdit, fileTypeCombo);
    QWidget::setTabOrder(fileTypeCombo, treeView);

    // Has to follow the creation of the widgets, because it writes through their pointers.
    retranslateUi(dialog);
    // The thumbnail page is in front until another one is chosen.
    stackedWidget->setCurrentIndex(2);
    // Looks among the dialog's children for names that fit slots of the form on_name_signal, so it
    // comes after all of them exist and are named.
    QMetaObject::connectSlotsByName(dialog);
}

// Sets texts only and creates nothing, so it can be called again after a language change, provided
// setupUi has run. Texts that setupUi sets itself, such as that of the options button, are not
// renewed here.
void Ui_NuvelFileDialogClass::retranslateUi(QDialog*)
{
    // The translation context: entries are looked up under this exact name, and a text without an
    // entry comes back unchanged.
    const char* c = "NuvelFileDialogClass";
    lookInLabel->setText(QStringLiteral("Look in:"));
    backButton->setToolTip(QApplication::translate(c, "Back"));
    forwardButton->setToolTip(QApplication::translate(c, "Forward"));
    toParentButton->setToolTip(QApplication::translate(c, "Parent Directory"));
    newFolderButton->setToolTip(QApplication::translate(c, "Create New Folder"));
    listModeButton->setToolTip(QApplication::translate(c, "List View"));
    detailModeButton->setToolTip(QApplication::translate(c, "Detail View"));
    thumbModeButton->setToolTip(QApplication::translate(c, "Thumbnails View"));
    toolButtonSort->setText(QStringLiteral("sort"));
    fileTypeLabel->setText(QStringLiteral("Files of type:"));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
