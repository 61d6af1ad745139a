/*
 * Builds a pop-up of service buttons for a tool button and turns a click on one into a signal
 * carrying the service's name. MakeMenu creates the buttons from kServices and connects them; a
 * click on the tool button runs publishMenuExec, and a click inside the pop-up runs
 * OnPublishClicked, which reads the name back from the button's property. Both slots find their
 * button through sender(), so they work only when invoked by a signal.
 */
#include "gui/PublishMenu.h"

#include "style/StyleIcons.h"

#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidgetAction>

namespace Nuvel {
namespace GUI {

namespace {
// The name serves as property value, button text and tooltip argument, so it is also what
// receivers of ServiceClicked compare with.
struct Service {
    const char* name;
    const char* iconPrefix;
};
// Every service the share feature has a publisher for is offered.
const Service kServices[PublishMenu::ServiceCount] = {
    {"Facebook", ":/style/topbar/facebook"}, {"Twitter", ":/style/topbar/twitter"},
    {"Flickr", ":/style/topbar/flickr"},     {"Tumblr", ":/style/topbar/tumblr"},
    {"Google+", ":/style/topbar/google"},    {"Dropbox", ":/style/topbar/dropbox"},
};
// Written by addButton and read by OnPublishClicked; both must use the same key.
const char* const kServiceProperty = "Service";
} // namespace

PublishMenu::PublishMenu(QObject* parent)
    : QObject(parent)
{
}

PublishMenu::~PublishMenu() = default;

QToolButton* PublishMenu::serviceButton(int index) const
{
    return index >= 0 && index < ServiceCount ? m_buttons[index] : nullptr;
}

QToolButton* PublishMenu::addButton(QWidget* container, QLayout* layout, const char* iconPrefix,
                                    const QString& service)
{
    auto* button = new QToolButton(container);
    button->setProperty(kServiceProperty, service);
    // The name shows only where the skin has no image for the service.
    button->setText(service);
    Nuvel::Style::setStyleIcon(button, iconPrefix, "None");
    connect(button, &QToolButton::clicked, this, &PublishMenu::OnPublishClicked);
    // Without a layout the caller has to place the button, which is still a child of the
    // container.
    if (layout)
        layout->addWidget(button);
    return button;
}

void PublishMenu::MakeMenu(QToolButton* button)
{
    // An existing menu makes a second call do nothing, even for another button.
    if (!button || m_menu)
        return;
    m_menu = new QMenu(button);
    Nuvel::Style::setNuvelShape(m_menu, "ToolType");

    auto* container = new QWidget(m_menu);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (int i = 0; i < ServiceCount; ++i)
        m_buttons[i] = addButton(container, layout, kServices[i].iconPrefix, QLatin1String(kServices[i].name));
    auto* action = new QWidgetAction(button);
    // The action takes ownership of the container, and with it the service buttons.
    action->setDefaultWidget(container);
    m_menu->addAction(action);
    button->setMenu(m_menu);

    connect(button, &QToolButton::clicked, this, &PublishMenu::publishMenuExec);
    Retranslate();
    // The application object of the program announces language changes;
    // another application object (a test's, a tool's) has no such signal.
    QCoreApplication* app = QCoreApplication::instance();
    // The signal is looked up by name at run time because QCoreApplication does not declare it;
    // the string-based connect is needed for the same reason.
    if (app && app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
        connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

void PublishMenu::Retranslate()
{
    for (int i = 0; i < ServiceCount; ++i)
        if (m_buttons[i])
            m_buttons[i]->setToolTip(QCoreApplication::translate("Nuvel::Publish", "Share on %1")
                                         .arg(QLatin1String(kServices[i].name)));
}

void PublishMenu::publishMenuExec()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button || !m_menu)
        return;
    // The offsets add up to one pixel below the button: at height 20 the menu starts at local y
    // 21.
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() - 1));
    m_menu->setVisible(true);
    m_menu->exec(at + QPoint(0, 2));
}

void PublishMenu::OnPublishClicked()
{
    QObject* button = sender();
    if (!button)
        return;
    const QString service = button->property(kServiceProperty).toString();
    // Clicking a widget inside a QWidgetAction does not close the menu by itself. Hiding it also
    // ends the event loop of exec in publishMenuExec.
    if (m_menu)
        m_menu->hide();
    emit ServiceClicked(service);
}

void PublishMenu::OnServiceClicked()
{
}

} // namespace GUI
} // namespace Nuvel
