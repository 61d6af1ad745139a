/*
 * Shows how far a computation has got and reports the user's wish to stop or commit it through
 * signals. The constructor builds the child widgets through Ui_EvalProgressBar and maps the
 * progress data onto the bar's range. Showing the strip starts a timer, each tick copies the done
 * value into the bar, and hiding the strip stops the timer. The strip itself cancels nothing:
 * whoever is connected to Canceled or Commited has to act.
 */
#include "gui/EvalProgressBar.h"

#include "datastorage/ProgressData.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>
#include <QToolButton>

void Ui_EvalProgressBar::setupUi(QWidget* strip)
{
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("EvalProgressBar"));
    strip->resize(362, 27);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(strip->sizePolicy().hasHeightForWidth());
    strip->setSizePolicy(policy);

    horizontalLayout = new QHBoxLayout(strip);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(2, 0, 2, 0);

    progressBar = new QProgressBar(strip);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // The constructor reads this range back for setBar, so bar and progress data share one scale:
    // offset 0, length 1000 - 0 = 1000.
    progressBar->setRange(0, 1000);
    progressBar->setTextVisible(false);
    horizontalLayout->addWidget(progressBar);

    buttonCommit = new QPushButton(strip);
    buttonCommit->setObjectName(QStringLiteral("buttonCommit"));
    buttonCommit->setText(QStringLiteral("Commit"));
    horizontalLayout->addWidget(buttonCommit);

    buttonCancel = new QPushButton(strip);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setText(QStringLiteral("Cancel"));
    horizontalLayout->addWidget(buttonCancel);
}

namespace Nuvel {
namespace Document {

EvalProgressBar::EvalProgressBar(Nuvel::DataStorage::ProgressData* progress, QWidget* parent)
    : QWidget(parent)
    , m_progress(progress)
    , m_form(new Ui_EvalProgressBar)
{
    m_form->setupUi(this);
    m_form->buttonCommit->hide();
    retranslateUi();
    // An explicit hide keeps the strip hidden when its parent is shown; only a show call on the
    // strip itself brings it up.
    hide();

    // Without a cursor of its own the strip would inherit its parent's, such as a wait cursor,
    // over buttons that can be clicked.
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setBrush(QPalette::Window, QApplication::style()->standardPalette().brush(QPalette::Window));
    setPalette(p);

    QProgressBar* bar = m_form->progressBar;
    bar->setValue(0);
    if (m_progress) {
        if (!m_progress->frozen())
            m_progress->setBar(bar->minimum(), bar->maximum() - bar->minimum());
    } else {
        bar->setRange(0, 0);
    }
    connect(m_form->buttonCancel, &QPushButton::clicked, this, &EvalProgressBar::Canceled);
    connect(m_form->buttonCommit, &QPushButton::clicked, this, &EvalProgressBar::Commited);
}

EvalProgressBar::~EvalProgressBar()
{
    // Frees only the struct of pointers; the widgets it points to are children of the strip and go
    // with it.
    delete m_form;
}

QProgressBar* EvalProgressBar::progressBar() const
{
    return m_form->progressBar;
}

QPushButton* EvalProgressBar::commitButton() const
{
    return m_form->buttonCommit;
}

QPushButton* EvalProgressBar::actionButton() const
{
    return m_form->buttonCancel;
}

void EvalProgressBar::setButtonRole(ButtonRole role)
{
    if (role == m_role)
        return;
    m_role = role;
    // With NoButton the button is hidden, so the placeholder text that retranslateUi then gives it
    // is not seen.
    m_form->buttonCancel->setVisible(role != NoButton);
    retranslateUi();
}

void EvalProgressBar::showCommitBtn(bool show)
{
    m_form->buttonCommit->setVisible(show);
}

QToolButton* EvalProgressBar::insertToolButton(const QString& name, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(icon);
    // Index 0 is the progress bar, so a later insertion pushes the earlier ones to the right.
    m_form->horizontalLayout->insertWidget(1, button);
    return button;
}

QPushButton* EvalProgressBar::insertExtraButton(const QString& name, const QString& text, const QIcon& icon)
{
    auto* button = new QPushButton(icon, text, this);
    button->setObjectName(name);
    m_form->horizontalLayout->insertWidget(1, button);
    return button;
}

bool EvalProgressBar::removeExtraButton(const QString& name)
{
    // The search covers all descendants, the built-in ones too, so an extra button needs a name
    // other than progressBar, buttonCommit or buttonCancel.
    QWidget* child = findChild<QWidget*>(name);
    if (!child)
        return false;
    child->hide();
    // Deferred deletion lets a button be removed from within its own click handler.
    child->deleteLater();
    return true;
}

void EvalProgressBar::retranslateUi()
{
    if (m_role == CancelButton)
        m_form->buttonCancel->setText(QCoreApplication::translate("EvalProgressBar", "Cancel", "progress bar button"));
    else if (m_role == StopButton)
        m_form->buttonCancel->setText(QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"));
    else
        m_form->buttonCancel->setText(QStringLiteral("???"));
    m_form->buttonCommit->setText(QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"));
}

// For callers that want to trigger the action from code; a click on the button reaches Canceled
// directly through the connection made in the constructor.
void EvalProgressBar::buttonClick()
{
    if (m_role != NoButton)
        emit Canceled();
}

void EvalProgressBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer && m_progress) {
        m_form->progressBar->setValue(m_progress->progressBarDone());
        return;
    }
    QWidget::timerEvent(event);
}

void EvalProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The -1 check keeps a repeated show event from starting a second timer. Reading the value
    // here avoids showing a stale one until the first tick.
    if (m_timer == -1 && m_progress) {
        m_form->progressBar->setValue(m_progress->progressBarDone());
        m_timer = startTimer(50);
    }
}

void EvalProgressBar::hideEvent(QHideEvent* event)
{
    if (m_timer != -1)
        killTimer(m_timer);
    // Resetting the id makes isPolling() false and lets the next show event start a new timer.
    m_timer = -1;
    QWidget::hideEvent(event);
}

} // namespace Document
} // namespace Nuvel
