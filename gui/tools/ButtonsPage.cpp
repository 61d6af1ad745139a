// Gallery page: tab buttons, a flat tool button, a combo box, colour buttons
// and swatches in their states, the evaluation strip and a message box.
#include "WidgetGallery.h"

#include "datastorage/ProgressData.h"
#include "gui/ColorButton.h"
#include "gui/ColorWidget.h"
#include "gui/EvalProgressBar.h"
#include "gui/NuvelComboBox.h"
#include "gui/NuvelStyledPushBTab.h"
#include "gui/NuvelToolButtonStyle.h"
#include "gui/WarningDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A panel that owns the styles its buttons use.
class ButtonsPanel : public QWidget
{
public:
    // The progress data starts at 4 of an estimated 10, which is where the 40 % of the evaluation
    // strip comes from. The two flags give one tab style for the plain row and one for the grey
    // row.
    ButtonsPanel()
        : m_tabs(false)
        , m_greyTabs(true)
    {
        m_progress.setEstimate(10);
        m_progress.addStep(4);
    }
    // The buttons go before the styles and the progress data they use.
    ~ButtonsPanel() override { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }
    // QWidget::setStyle does not take ownership, so the panel holds the styles as members that
    // outlive the buttons. Members die before ~QWidget deletes the children; without the explicit
    // deletion in the destructor the buttons would still point at destroyed styles.
    NuvelStyledPushBTab m_tabs;
    NuvelStyledPushBTab m_greyTabs;
    NuvelToolButtonStyle m_tool;
    Nuvel::DataStorage::ProgressData m_progress;
};

// Draws a disc, whatever the name says: a 14 by 14 ellipse from (1, 1) in a 16 by 16 pixmap, which
// leaves a clear pixel at each edge.
QIcon squareIcon(QColor colour)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before the disc is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(1, 1, 14, 14));
    return QIcon(pixmap);
}

// Builds the page from top to bottom, one row layout at a time. The widgets are created without a
// parent and become direct children of the panel when their row joins its layout, which is what
// lets the panel's destructor find and delete them.
QWidget* makeButtonsPage()
{
    auto* panel = new ButtonsPanel;
    auto* layout = new QVBoxLayout(panel);

    // A row of tab buttons, the second checked; below, with grey outlines.
    for (NuvelStyledPushBTab* style : {&panel->m_tabs, &panel->m_greyTabs}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        int i = 0;
        for (const char* text : {"Oil", "Canvas", "Signature"}) {
            auto* tab = new QPushButton(QLatin1String(text));
            tab->setCheckable(true);
            tab->setFlat(true);
            // The counter is compared before it grows: Oil is 0, Canvas is 1 and checked,
            // Signature is 2.
            tab->setChecked(i++ == 1);
            tab->setFixedSize(80, 24);
            tab->setStyle(style);
            row->addWidget(tab);
        }
        auto* disabled = new QPushButton(QStringLiteral("Off"));
        disabled->setCheckable(true);
        disabled->setFixedSize(60, 24);
        disabled->setEnabled(false);
        disabled->setStyle(style);
        row->addWidget(disabled);
        row->addStretch();
        // Adding the row hands its buttons to the panel as children; until then they have no
        // parent.
        layout->addLayout(row);
    }

    // Flat tool buttons: icon, icon and text, disabled, with a menu arrow.
    auto* tools = new QHBoxLayout;
    // The lambda captures by reference, which is fine because it is called only while this
    // function runs. An empty text selects the icon-only form.
    auto addTool = [&](const QString& text, bool enabled, bool withMenu) {
        auto* tool = new QToolButton;
        tool->setIcon(squareIcon(QColor(40, 120, 200)));
        tool->setText(text);
        tool->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        tool->setAutoRaise(true);
        tool->setEnabled(enabled);
        if (withMenu) {
            tool->setPopupMode(QToolButton::MenuButtonPopup);
            // QToolButton::setMenu does not take ownership, so the menu gets the button as its
            // parent and is deleted with it.
            tool->setMenu(new QMenu(tool));
        }
        tool->setFixedSize(48, 40);
        tool->setStyle(&panel->m_tool);
        tools->addWidget(tool);
    };
    addTool(QString(), true, false);
    addTool(QStringLiteral("Run"), true, false);
    addTool(QStringLiteral("Off"), false, false);
    addTool(QString(), true, true);
    auto* combo = new NuvelComboBox;
    combo->addItems({QStringLiteral("Intense Oil"), QStringLiteral("Soft Oil")});
    tools->addWidget(combo);
    auto* editable = new NuvelComboBox;
    editable->addItem(QStringLiteral("Typed"));
    editable->setEditable(true);
    tools->addWidget(editable);
    tools->addStretch();
    layout->addLayout(tools);

    // Colour buttons: a colour, the default, empty, disabled, selected.
    auto* colours = new QHBoxLayout;
    auto addColour = [&](QColor colour, bool emptyAllowed, bool enabled, bool selected) {
        auto* button = new colorButton;
        button->setEmptyAllowed(emptyAllowed);
        // QColor() is invalid and leaves the button at its default colour. QColor(0, 0, 0, 0) is
        // valid though fully transparent, so it is set like a real colour; the second and third
        // calls below differ in this.
        if (colour.isValid())
            button->SetButtonColor(colour);
        button->setEnabled(enabled);
        button->setSelected(selected);
        button->setFixedSize(40, 24);
        colours->addWidget(button);
    };
    addColour(QColor(200, 40, 30), false, true, false);
    addColour(QColor(), false, true, false);
    addColour(QColor(0, 0, 0, 0), true, true, false);
    addColour(QColor(30, 90, 200), false, false, false);
    addColour(QColor(240, 200, 20), false, true, true);
    colours->addStretch();
    layout->addLayout(colours);

    // Swatches: empty, plain, bevelled, rounded, rounded bevelled, no
    // border, disabled.
    using Nuvel::GUI::ColorWidget;
    auto* swatches = new QHBoxLayout;
    // Fills a whole border definition for each swatch. An invalid colour skips setColor, so that
    // the first swatch stays as it was constructed.
    auto addSwatch = [&](QColor colour, int width, int radius, bool bevelled, bool innerFrame, bool enabled) {
        auto* swatch = new ColorWidget;
        ColorWidget::sBorderDef border;
        border.width = width;
        border.radius = radius;
        border.bevelled = bevelled;
        border.innerFrame = innerFrame;
        swatch->setStyleOption(border);
        if (colour.isValid())
            swatch->setColor(Nuvel::DataStorage::ColorExchange(colour));
        swatch->setEnabled(enabled);
        swatch->setFixedSize(32, 24);
        swatches->addWidget(swatch);
    };
    // The numbers are border width and radius; the flags are bevelled, inner frame and enabled, in
    // that order.
    addSwatch(QColor(), 1, 0, false, true, true);
    addSwatch(QColor(200, 40, 30), 1, 0, false, true, true);
    addSwatch(QColor(30, 160, 60), 1, 0, true, true, true);
    addSwatch(QColor(30, 90, 200), 2, 4, false, false, true);
    addSwatch(QColor(240, 200, 20), 1, 4, true, true, true);
    addSwatch(QColor(120, 40, 160), 0, 0, false, false, true);
    addSwatch(QColor(200, 40, 30), 1, 0, false, true, false);
    swatches->addStretch();
    layout->addLayout(swatches);

    // The evaluation strip at 40 %, with its Commit button.
    auto* strip = new Nuvel::Document::EvalProgressBar(&panel->m_progress);
    strip->showCommitBtn(true);
    strip->setVisible(true);
    layout->addWidget(strip);

    // The message box's contents, embedded instead of a window of its own.
    auto* message = new WarningDlg(panel);
    // A dialog is a window of its own even with a parent. Plain widget flags make it an ordinary
    // child that the layout can place.
    message->setWindowFlags(Qt::Widget);
    message->buttonBox()->setStandardButtons(WarningDlg::buttonSet2);
    message->buttonBox()->setCenterButtons(true);
    message->setMessage(QStringLiteral("The painting has unapplied changes. Apply them to the image?"));
    layout->addWidget(message);
    return panel;
}

} // namespace

// Expands to a static integer whose initialiser calls addPage, so the page is registered before
// main starts.
CORVANTA_GALLERY_PAGE("buttons", makeButtonsPage);
