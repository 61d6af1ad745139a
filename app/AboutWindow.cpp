/*
 * Builds a modal dialog in two steps: the constructor makes the labels and layouts without their
 * texts, then retranslate fills the texts in, once at the end of construction and again at each
 * language change. showAboutWindow runs the dialog on the stack in its own event loop.
 */
#include "app/AboutWindow.h"

#include "app/AppVars.h"
#include "app/StartUp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Nuvel {

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    icon = new QLabel(this);
    QIcon const appIcon = QApplication::windowIcon();
    if (!appIcon.isNull())
        icon->setPixmap(appIcon.pixmap(96, 96));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    title = new QLabel(this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    build = new QLabel(this);
    description = new QLabel(this);
    description->setWordWrap(true);
    link = new QLabel(this);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Off, because QLabel emits linkActivated only when it does not open links itself; the click
    // then goes through openUrl and its handler.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [](QString const& url) { openUrl(QUrl(url)); });
    notice = new QLabel(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    for (QLabel* label : {title, build, description, link, notice})
        texts->addWidget(label);
    texts->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The dialog takes its size from the layout, so it fits again after a language change makes a
    // text longer; the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    retranslate();
}

void AboutWindow::retranslate()
{
    setWindowTitle(tr("About %1").arg(AppVars::applicationName()));
    title->setText(AppVars::productTitle());
    build->setText(tr("Build %1").arg(AppVars::applicationBuildRev()));
    description->setText(
        tr("Turns your photographs into oil paintings, with canvas texture and signature."));
    QString const url = AppVars::productUrl();
    // Address and label go into rich text, so both are escaped; a bare & or quote could be read as
    // markup.
    link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), tr("%1 home page").arg(AppVars::applicationName()).toHtmlEscaped()));
    notice->setText(tr("Copyright %1 %2. All rights reserved.").arg(QChar(0x00A9)).arg(AppVars::companyName()));
}

void AboutWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

int showAboutWindow(QWidget* parent)
{
    AboutWindow window(parent);
    // The timer fires once exec runs its event loop. A direct accept here would be undone, since
    // exec shows the dialog anew.
    if (StartUp::unseen())
        QTimer::singleShot(0, &window, &QDialog::accept);
    return window.exec();
}

} // namespace Nuvel
