/*
 * Builds a small dialog and forwards a range, a value and a text to its widgets. Both constructors
 * run setupUi before anything else uses the form, then share finishConstruction, which picks the
 * bar's style. A caller either sets values directly or registers an int that updateProgress polls;
 * m_shown, written by setValue, links the two ways.
 */
#include "gui/NuvelProgressWindow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui_NuvelProgressWindowClass::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("NuvelProgressWindowClass"));
    dialog->resize(350, 55);
    dialog->setMinimumSize(350, 50);
    dialog->setWindowTitle(QStringLiteral("NUVEL Plugin"));
    dialog->setModal(true);
    hboxLayout = new QHBoxLayout(dialog);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(12);
    hboxLayout->setContentsMargins(7, 7, 7, 7);
    appIcon = new QLabel(dialog);
    appIcon->setObjectName(QStringLiteral("appIcon"));
    appIcon->setMinimumSize(32, 32);
    hboxLayout->addWidget(appIcon);
    vboxLayout = new QVBoxLayout();
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    statusText = new QLabel(dialog);
    statusText->setObjectName(QStringLiteral("statusText"));
    statusText->setText(QStringLiteral("TextLabel"));
    statusText->setAlignment(Qt::AlignCenter);
    vboxLayout->addWidget(statusText);
    vboxLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    progressBar = new QProgressBar(dialog);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setTextVisible(false);
    progressBar->setOrientation(Qt::Horizontal);
    vboxLayout->addWidget(progressBar);
    hboxLayout->addLayout(vboxLayout);
}

NuvelProgressWindow::NuvelProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_form(new Ui_NuvelProgressWindowClass)
{
    m_form->setupUi(this);
    setWindowTitle(QString());
    finishConstruction(0, 100);
}

NuvelProgressWindow::NuvelProgressWindow(QString const& text, QString const& title, int minimum, int maximum,
                                         QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_form(new Ui_NuvelProgressWindowClass)
{
    m_form->setupUi(this);
    m_form->statusText->setText(text);
    setWindowTitle(title);
    finishConstruction(minimum, maximum);
}

void NuvelProgressWindow::finishConstruction(int minimum, int maximum)
{
    m_form->appIcon->setText(QString());
    m_form->appIcon->setPixmap(QPixmap(QStringLiteral(":/images/Resources/nuvel_icon_32x32.png")));
    // The range goes first, because QProgressBar refuses a value outside it; with a minimum of 10
    // the 0 below is refused and the bar stays empty.
    m_form->progressBar->setRange(minimum, maximum);
    m_form->progressBar->setValue(0);
    if (!NVLProgressBarStyle::usingNuvelStyle)
        m_form->progressBar->setStyle(&m_barStyle);
}

// Members are destroyed before the QDialog base deletes its child widgets, and setStyle takes no
// ownership, so a bar still using m_barStyle would be left with a dead style.
NuvelProgressWindow::~NuvelProgressWindow()
{
    // The bar must not outlive its style's use: take the style off first.
    if (m_form->progressBar->style() == &m_barStyle)
        m_form->progressBar->setStyle(nullptr);
    // Frees only the struct of pointers; the widgets are children of the dialog.
    delete m_form;
}

QProgressBar* NuvelProgressWindow::bar() const { return m_form->progressBar; }
QString NuvelProgressWindow::text() const { return m_form->statusText->text(); }

void NuvelProgressWindow::start() { m_form->progressBar->setRange(0, 0); }
void NuvelProgressWindow::stop() { m_form->progressBar->setRange(m_minimum, m_maximum); }

// Keeps the remembered pair in order, as QProgressBar does with its own: after setRange(0, 100),
// setMinimum(150) gives 150..150.
void NuvelProgressWindow::setMinimum(int v)
{
    m_minimum = v;
    if (m_maximum < v)
        m_maximum = v;
    m_form->progressBar->setMinimum(v);
}

void NuvelProgressWindow::setMaximum(int v)
{
    m_maximum = v;
    if (m_minimum > v)
        m_minimum = v;
    m_form->progressBar->setMaximum(v);
}

void NuvelProgressWindow::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_form->progressBar->setRange(minimum, maximum);
}

void NuvelProgressWindow::setValue(int v)
{
    m_form->progressBar->setValue(v);
    // Kept even when the bar refuses v as out of range, so updateProgress does not offer the same
    // number again.
    m_shown = v;
}

// Reads through the pointer on each call, so the int must stay alive while it is registered.
void NuvelProgressWindow::updateProgress()
{
    if (m_source && *m_source != m_shown)
        setValue(*m_source);
}

void NuvelProgressWindow::setText(QString const& text)
{
    m_form->statusText->setText(text);
    // Lets the new text be painted while the caller is still working. Timers and slots can run
    // inside this call, so callers must be ready for that; user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
