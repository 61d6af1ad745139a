#pragma once
// The Share button's pop-up menu: one icon button per web service,
// reporting the chosen service by name. The services, in menu order:
// "Facebook", "Twitter", "Flickr", "Tumblr", "Google+" and
// "Dropbox"; the publishing itself is the receiver's. GUI thread only.

#include <QObject>
#include <QString>

class QLayout;
class QMenu;
class QToolButton;
class QWidget;

namespace Nuvel {
namespace GUI {

class PublishMenu : public QObject
{
    Q_OBJECT
public:
    enum { ServiceCount = 6 };

    explicit PublishMenu(QObject* parent = nullptr);
    ~PublishMenu() override;

    // Builds the menu for the button (once; the menu is a child of the
    // button): a click on the button pops it up under the button. The
    // tooltips follow the application's languageChanged(QString) signal
    // when the application object has one.
    void MakeMenu(QToolButton* button);
    // One service button in the container: the "Service" property, the
    // skin icon of the prefix with the plain shape (the service's name as
    // its text, shown only without an icon), and its click reported.
    QToolButton* addButton(QWidget* container, QLayout* layout, const char* iconPrefix, const QString& service);

    QMenu* menu() const { return m_menu; }
    // The button of a service in menu order (0..5); null before MakeMenu.
    QToolButton* serviceButton(int index) const;

signals:
    void ServiceClicked(const QString& service);

protected slots:
    void publishMenuExec();
    void OnPublishClicked();
    void OnServiceClicked();
    // "Share on %1" for each service button.
    void Retranslate();

private:
    QToolButton* m_buttons[ServiceCount] = {};
    QMenu* m_menu = nullptr;
};

} // namespace GUI
} // namespace Nuvel
