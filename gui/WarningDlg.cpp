#include "gui/WarningDlg.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

QDialogButtonBox::StandardButtons WarningDlg::buttonSet1 = QDialogButtonBox::Yes | QDialogButtonBox::No;
QDialogButtonBox::StandardButtons WarningDlg::buttonSet2 =
    QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel;
const Qt::WindowFlags WarningDlg::dialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

void Ui_WarningDlgClass::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("WarningDlgClass"));
    dialog->resize(200, 100);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
    dialog->setSizePolicy(policy);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    msgLabel = new QLabel(dialog);
    msgLabel->setObjectName(QStringLiteral("msgLabel"));
    QSizePolicy labelPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    labelPolicy.setHeightForWidth(msgLabel->sizePolicy().hasHeightForWidth());
    msgLabel->setSizePolicy(labelPolicy);
    msgLabel->setAlignment(Qt::AlignCenter);
    msgLabel->setWordWrap(true);
    horizontalLayout->addWidget(msgLabel);
    horizontalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 0, 0);

    line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line, 1, 0);

    gridLayout->addItem(new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    buttonBox->setMinimumSize(QSize(0, 24));
    gridLayout->addWidget(buttonBox, 3, 0);

    gridLayout->addItem(new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 0);

    retranslateUi(dialog);
}

void Ui_WarningDlgClass::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("WarningDlgClass", "WarningDlg"));
    msgLabel->setText(QCoreApplication::translate("WarningDlgClass", "Question, Warning or Message"));
}

WarningDlg::WarningDlg(QWidget* parent)
    : QDialog(parent, dialogFlags)
    , m_form(new Ui_WarningDlgClass)
{
    m_form->setupUi(this);
    m_form->buttonBox->setContentsMargins(6, 0, 6, 0);
    connect(m_form->buttonBox, &QDialogButtonBox::clicked, this, &WarningDlg::clickedButton);
    adjustSize();
    QSize size = sizeHint();
    if (size.width() < 300)
        size.setWidth(300);
    resize(size);
}

WarningDlg::~WarningDlg()
{
    delete m_form;
}

void WarningDlg::setMessage(const QString& message)
{
    m_form->msgLabel->setText(message);
}

QString WarningDlg::message() const
{
    return m_form->msgLabel->text();
}

QDialogButtonBox* WarningDlg::buttonBox() const
{
    return m_form->buttonBox;
}

void WarningDlg::setButtons(int which, QDialogButtonBox::StandardButtons buttons)
{
    if (which == 1)
        buttonSet1 = buttons;
    else if (which == 2)
        buttonSet2 = buttons;
}

void WarningDlg::clickedButton(QAbstractButton* button)
{
    done(int(m_form->buttonBox->standardButton(button)));
}

int WarningDlg::run(QWidget* parent, const QString& message, const QString& title,
                    QDialogButtonBox::StandardButtons buttons)
{
    WarningDlg dialog(parent);
    dialog.m_form->buttonBox->setStandardButtons(buttons);
    dialog.m_form->buttonBox->setCenterButtons(true);
    dialog.setWindowTitle(title);
    dialog.setMessage(message);
    return dialog.exec();
}

int WarningDlg::MsgBox(QWidget* parent, const QString& message, const QString& title)
{
    return run(parent, message, title, buttonSet1);
}

int WarningDlg::MsgBoxAsk(QWidget* parent, const QString& message, const QString& title)
{
    return run(parent, message, title, buttonSet2);
}
