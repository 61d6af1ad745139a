#include "gui/GuiUtils.h"

#include "gui/NuvelToolButtonStyle.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace Nuvel {
namespace GUI {

namespace {

// The document list of the several-documents question: its size hint is
// the size the question gives it at first, so that the dialog's fixed-size
// layout keeps it.
class DocumentList : public QListWidget
{
public:
    using QListWidget::QListWidget;
    QSize sizeHint() const override { return m_hint.isValid() ? m_hint : QListWidget::sizeHint(); }
    // A layout lifts the size hint to the minimum size hint, which the
    // skin's scroll bars make about 64 pixels high: a list of two or three
    // documents would start taller than its three and a half rows.
    QSize minimumSizeHint() const override
    {
        QSize s = QListWidget::minimumSizeHint();
        if (m_hint.isValid())
            s.setHeight(std::min(s.height(), m_hint.height()));
        return s;
    }
    void setHint(QSize hint) { m_hint = hint; }

private:
    QSize m_hint;
};

QString quitText(const char* source)
{
    return QCoreApplication::translate("QuitDialog", source);
}

// The buttons of both questions: the discard button, 20 pixels, a stretch,
// the cancel button and the accept button, which has the focus and is the
// default; each button ends the dialog with its answer.
void addAnswerRow(QDialog& dialog, QBoxLayout* into, const QString& discardText, const QString& acceptText)
{
    auto* discard = new QPushButton(discardText, &dialog);
    auto* accept = new QPushButton(acceptText, &dialog);
    auto* cancel = new QPushButton(quitText("Cancel"), &dialog);
    discard->setObjectName(QStringLiteral("discardButton"));
    accept->setObjectName(QStringLiteral("acceptButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(discard);
    row->addSpacing(20);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(accept);
    into->addLayout(row);
    accept->setFocus(Qt::OtherFocusReason);
    accept->setDefault(true);
    QDialog* d = &dialog;
    QObject::connect(discard, &QPushButton::clicked, d, [d] { d->done(QMessageBox::Discard); });
    QObject::connect(accept, &QPushButton::clicked, d, [d] { d->done(QMessageBox::Save); });
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(QMessageBox::Cancel); });
}

int answerOf(int result)
{
    return result == 0 ? int(QMessageBox::Cancel) : result;
}

} // namespace

int askSaveChanges(QWidget* parent, const QString& name)
{
    QDialog dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    dialog.setWindowTitle(quitText("Attention"));
    const QString message = name.isEmpty() ? quitText("Do you want to apply the changes?")
                                           : quitText("Do you want to apply the changes to %1?").arg(name);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSpacing(9);
    // The name is the document's (a file name, say): shown as it is, never
    // read as rich text.
    auto* label = new QLabel(message, &dialog);
    label->setObjectName(QStringLiteral("messageLabel"));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    addAnswerRow(dialog, layout, quitText("&Don't apply"), quitText("&Apply"));
    return answerOf(dialog.exec());
}

int askSaveChanges(QWidget* parent, std::vector<std::pair<QString, const void*>>& documents)
{
    if (documents.size() < 2)
        return askSaveChanges(parent, documents.empty() ? QString() : documents.back().first);

    QDialog dialog(parent);
    dialog.setWindowTitle(quitText("Attention"));
    auto* label = new QLabel(quitText("Do you want to save the changes?"), &dialog);
    label->setObjectName(QStringLiteral("messageLabel"));
    auto* list = new DocumentList(&dialog);
    list->setObjectName(QStringLiteral("documentList"));
    list->setSortingEnabled(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    for (size_t i = 0; i < documents.size(); ++i) {
        auto* item = new QListWidgetItem(documents[i].first);
        item->setData(Qt::UserRole, int(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        list->addItem(item);
    }
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->addWidget(label);
    layout->addWidget(list);
    addAnswerRow(dialog, layout, quitText("&Don't save"), quitText("&Save"));

    // At first as many rows as there are documents (3 to 10) and half a
    // row; afterwards at least three and a half rows.
    const int h = list->sizeHintForRow(0);
    const int c = list->sizeHintForColumn(0);
    const int n = int(documents.size());
    const int height = std::min(std::max(n, 3), 10) * h + h / 2;
    list->setMinimumSize(std::min(c + 20, 600), height);
    list->setMaximumSize(c + 20, height);
    list->setHint(QSize(std::min(c + 20, 600), height));
    dialog.adjustSize();
    list->setMinimumSize(0, 3 * h + h / 2);
    list->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const int answer = answerOf(dialog.exec());
    if (answer == QMessageBox::Save) {
        std::vector<std::pair<QString, const void*>> kept;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            if (item->checkState() != Qt::Checked)
                continue;
            const int index = item->data(Qt::UserRole).toInt();
            if (index >= 0 && index < n)
                kept.push_back(documents[size_t(index)]);
        }
        documents.swap(kept);
    }
    return answer;
}

QPixmap loadPixmapForButton(const QString& name)
{
    QPixmap pixmap(QStringLiteral(":/png/Resources/") + name);
    if (pixmap.isNull())
        pixmap = QPixmap(QStringLiteral(":/png/") + name);
    return pixmap;
}

QIcon iconByPrefix(const QString& prefix)
{
    QIcon icon;
    struct Image {
        const char* suffix;
        QIcon::Mode mode;
        QIcon::State state;
        bool alsoActiveOn;
    };
    static const Image images[] = {
        {"-normal.png", QIcon::Normal, QIcon::Off, false},
        {"-pressed.png", QIcon::Normal, QIcon::On, true},
        {"-hot.png", QIcon::Active, QIcon::Off, false},
        {"-disabled.png", QIcon::Disabled, QIcon::Off, false},
        {"-pressed-disabled.png", QIcon::Disabled, QIcon::On, false},
    };
    for (const Image& image : images) {
        const QPixmap pixmap = loadPixmapForButton(prefix + QLatin1String(image.suffix));
        if (pixmap.isNull())
            continue;
        icon.addPixmap(pixmap, image.mode, image.state);
        if (image.alsoActiveOn)
            icon.addPixmap(pixmap, QIcon::Active, QIcon::On);
    }
    return icon;
}

namespace {
// Destroyed at program exit, after the buttons that use it.
NuvelToolButtonStyle* sharedToolButtonStyle()
{
    static std::unique_ptr<NuvelToolButtonStyle> style(new NuvelToolButtonStyle);
    return style.get();
}
} // namespace

void initButton(QToolButton* button, const char* prefix)
{
    if (!button)
        return;
    button->setIcon(iconByPrefix(QString::fromUtf8(prefix)));
    button->setStyle(sharedToolButtonStyle());
}

void fixWindowFlags(QWidget* widget)
{
    if (widget)
        widget->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowMaximizeButtonHint);
}

void fixWindowIcon(QWidget*)
{
}

QStringList printerNames()
{
    return QStringList();
}

void dumpResourcesNames()
{
}

} // namespace GUI
} // namespace Nuvel
