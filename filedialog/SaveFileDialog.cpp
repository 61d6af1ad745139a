/*
 * Asks the user for a file name and an image format and turns the answer into finished save
 * options. Construction picks either the program's own shared dialog or the system one, and from
 * then on a null dialog pointer stands for the system one. In the program's dialog a change of
 * filter swaps the format and its options while the panel is detached. exec() then takes the
 * chosen name, looks up the format for its suffix and finalises the options. The panel, the
 * button's text and optionsShown are kept in step by ShowOptionsPanel and HideOptionPanel, so the
 * panel must not be moved by other means.
 */
#include "filedialog/SaveFileDialog.h"

#include "document/fileformat/FileFormatManager.h"
#include "filedialog/FileDialogs.h"
#include "filedialog/NuvelFileDialog.h"
#include "gui/GuiUtils.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

QString trSaveText(const char* text) { return QCoreApplication::translate("FileFormat", text); }

// The height of the screen's work area that shows the widget.
int availableHeight(QWidget* widget)
{
    // A widget whose window has no native handle yet has no screen of its own, so the primary
    // screen stands in. With no screen at all the result is 0.
    QScreen* screen = nullptr;
    if (QWidget* window = widget->window())
        if (QWindow* handle = window->windowHandle())
            screen = handle->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 0;
}

} // namespace

// Both public constructors delegate here first, because Init needs the dialog, the plane and the
// format to be set. The parent is not passed to QObject, so it does not own this object; it is
// kept for the system dialog.
SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                               const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
                               const snapshots_t* snapshots)
    : QObject(nullptr), parentWidget(parent), manager(manager), codec(format), snapshots(snapshots),
      plane(&plane), metadata(metadata)
{
    useSystemDialog = UseSystemFileDialog();
    if (!useSystemDialog)
        dialog = GetFileDialog(parent);
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                               const QString& directory, const QString& fileName, const PixelPlane& plane,
                               const shared_ptr<MetaData>& metadata)
    : SaveFileDialog(parent, manager, format, plane, metadata, nullptr)
{
    Init(directory, fileName, maxSide());
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                               const QString& directory, const QString& fileName, const snapshots_t& snapshots,
                               const PixelPlane& plane)
    : SaveFileDialog(parent, manager, format, plane, shared_ptr<MetaData>(), &snapshots)
{
    Init(directory, fileName, maxSide());
}

SaveFileDialog::~SaveFileDialog()
{
    // The shared dialog stays; the panel leaves it with the options.
    HideOptionPanel();
}

unsigned int SaveFileDialog::maxSide() const
{
    // The clamp to 0 comes before the cast, since a negative size would turn into a huge unsigned
    // number and rule out formats. A plane of 4000 x 3000 gives 4000.
    return unsigned(std::max(std::max(plane->width(), plane->height()), 0));
}

void SaveFileDialog::Init(const QString& directory, const QString& fileName, unsigned int side)
{
    const FileDialogSettings& settings = InstalledFileDialogSettings();
    // An empty callback counts as a wish to be asked before overwriting.
    const bool confirm = settings.confirmOverwrite ? settings.confirmOverwrite() : true;

    QStringList filters;
    if (manager)
        for (const FileFormatBase* format : manager->Formats())
            if (format->BaseCaps().testFlag(bcCanSave) && format->MaxImageDimension() >= side)
                filters << QString::fromLatin1(format->SupportedExtensions());
    filterText = filters.join(QStringLiteral(";;"));

    QString proposed;
    if (!fileName.isEmpty()) {
        // Only the last suffix is replaced: "photo.final.png" with a format whose extension is
        // "jpg" proposes "photo.final.jpg". An empty file name leaves both the proposal and the
        // path empty.
        proposed = QFileInfo(fileName).completeBaseName() + QLatin1Char('.') +
                   (codec ? QString::fromLatin1(codec->Extension()) : QString());
        path = QDir(directory).absoluteFilePath(proposed);
    }

    // The system dialog needs no more than the path and filter text stored above; exec() hands
    // them over.
    if (!dialog)
        return;
    GUI::fixWindowIcon(dialog);
    dialog->setCaption(QString());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (QToolButton* button = dialog->buttonOptions())
        button->show();
    dialog->setConfirmOverwrite(confirm);
    dialog->setNameFilters(filters);
    dialog->setDirectory(directory);
    // The dialog is shared, so a name left from an earlier use has to be cleared when there is
    // none to propose.
    if (proposed.isEmpty())
        dialog->clearFileName();
    else
        dialog->selectFile(proposed);
    // Makes the first options and warning for the initial format, as setting the dialog up does
    // not go through OnFilterSelected.
    OnCodecChanged();
    // Queued, so the options are rebuilt and the panel is taken out after the dialog has finished
    // its own handling of the signal. With this object as receiver, the connections end with it
    // although the dialog lives on.
    connect(dialog, &NuvelFileDialog::filterSelected, this, &SaveFileDialog::OnFilterSelected, Qt::QueuedConnection);
    connect(dialog, &QDialog::finished, this, &SaveFileDialog::OnFinished);
    if (QToolButton* button = dialog->buttonOptions())
        connect(button, &QToolButton::clicked, this, &SaveFileDialog::OnButtonOptionsToggled, Qt::QueuedConnection);
}

void SaveFileDialog::collectFeatures(const FileFormatBase* format, BaseCapsFlags& caps, LostFeaturesFlags& lost) const
{
    // Both results are cleared first, so nothing from the caller's variables mixes with what the
    // format reports.
    caps = BaseCapsFlags();
    lost = LostFeaturesFlags();
    if (snapshots)
        format->CollectFeatures(*snapshots, *plane, caps, lost);
    else
        format->CollectFeatures(*plane, plane->profile(), metadata, caps, lost);
}

SaveOptionsPtr SaveFileDialog::createOptions(const FileFormatBase* format) const
{
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    collectFeatures(format, caps, lost);
    // The colour space is asked of the colour and alpha channels only, not of the plane's full
    // channel set.
    const ColorSpace space = plane->channelSet(DataStorage::ChannelFilter(DataStorage::cfColor | DataStorage::cfAlpha))
                                 .colorSpace();
    return format->CreateSaveOptions(space, plane->colorChannelType(), plane->size(), caps, lost);
}

void SaveFileDialog::OnFilterSelected(const QString& filter)
{
    if (!manager)
        return;
    const FileFormatBase* match = nullptr;
    for (const FileFormatBase* format : manager->Formats())
        if (QString::fromLatin1(format->SupportedExtensions()) == filter) {
            // If two formats share the same extension text, the first in the manager's order is
            // taken.
            match = format;
            break;
        }
    // Choosing the current format again keeps its options, with whatever the user has set in the
    // panel.
    if (!match || match == codec)
        return;
    codec = match;
    OnCodecChanged();
}

void SaveFileDialog::OnCodecChanged()
{
    // Has to run before the options are replaced: HideOptionPanel reaches the panel through them
    // and would otherwise leave the old panel in the dialog's grid.
    HideOptionPanel();
    if (!dialog)
        return;
    dialog->setDefaultSuffix(codec ? QString::fromLatin1(codec->Extension()) : QString());
    options = codec ? createOptions(codec) : SaveOptionsPtr();
    if (!options) {
        // Zero means no lost features, which clears a warning left by the previous format.
        dialog->OnAttention(0);
        return;
    }
    // Comes before the next read of lostFeatures, so that the warning reflects the options as they
    // are now.
    options->OptionsToLostFeatures();
    dialog->OnAttention(int(options->lostFeatures));
}

void SaveFileDialog::OnButtonOptionsToggled(bool)
{
    if (optionsShown)
        HideOptionPanel();
    else
        ShowOptionsPanel();
}

void SaveFileDialog::ShowOptionsPanel()
{
    if (optionsShown || !dialog)
        return;
    // Set even when the format has no panel, so the button's text still toggles and the next click
    // takes the hiding branch.
    optionsShown = true;
    if (QToolButton* button = dialog->buttonOptions()) {
        button->setText(QCoreApplication::translate("FileFormat", "Hide Options"));
        button->setArrowType(Qt::UpArrow);
    }
    QWidget* panel = options ? options->panel.data() : nullptr;
    QGridLayout* grid = dialog->gridLayout();
    if (!panel || !grid)
        return;
    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    const int W = dialog->width(), H = dialog->height(), F = dialog->frameGeometry().height();
    grid->addWidget(panel, 4, 0, 1, grid->columnCount());
    grid->setRowStretch(4, 1);
    panel->show();
    panel->adjustSize();
    // Lets the layout settle so that the panel's height read below is the real one. User input is
    // held back, so no click can toggle the panel halfway through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const int P = panel->height(), S = grid->verticalSpacing(), A = availableHeight(panel);
    // Grows the dialog by the panel and one spacing, but keeps the framed window 4 pixels below
    // the work area's height. With H 500, F 530, P 200 and S 6, a work area of 1040 gives min(706,
    // 1006) = 706; one of 700 gives 666, which is 696 with the frame.
    dialog->resize(W, std::min(H + P + S, A + H - F - 4));
    // The string form is needed because the panel is known here only as a QWidget, which has no
    // Attention signal.
    connect(panel, SIGNAL(Attention(int)), dialog, SLOT(OnAttention(int)));
    dialog->update();
}

void SaveFileDialog::HideOptionPanel()
{
    if (!optionsShown)
        return;
    optionsShown = false;
    if (!dialog)
        return;
    if (QToolButton* button = dialog->buttonOptions()) {
        button->setText(QCoreApplication::translate("FileFormat", "Show Options"));
        button->setArrowType(Qt::DownArrow);
    }
    QWidget* panel = options ? options->panel.data() : nullptr;
    QGridLayout* grid = dialog->gridLayout();
    if (!panel || !grid)
        return;
    // The heights are read while the panel is still laid out; the resize below takes back what
    // showing it added, 706 - 200 - 6 = 500.
    const int W = dialog->width(), H = dialog->height(), P = panel->height(), S = grid->verticalSpacing();
    disconnect(panel, nullptr, dialog, nullptr);
    grid->removeWidget(panel);
    // Without a parent the panel no longer belongs to the shared dialog and is hidden by Qt.
    panel->setParent(nullptr);
    dialog->resize(W, H - P - S);
    dialog->update();
}

void SaveFileDialog::OnFinished(int)
{
    if (!dialog)
        return;
    // Ends the job context that exec() switched on. This slot runs before the dialog's exec()
    // returns, so the panel is already detached when the options are dropped on cancel.
    dialog->IconProvider().SetEnableJobContext(false);
    HideOptionPanel();
}

bool SaveFileDialog::exec()
{
    auto cancel = [this](const char* text) {
        if (manager)
            manager->SetErrorText(trSaveText(text));
        options = SaveOptionsPtr();
        return false;
    };
    QString name;
    if (dialog) {
        dialog->IconProvider().SetEnableJobContext(true);
        if (dialog->exec() != QDialog::Accepted)
            return cancel("Canceled by user");
        // An empty selection gives an empty name, which is treated as a cancel below.
        name = dialog->selectedFiles().value(0);
    } else {
        name = QFileDialog::getSaveFileName(
            parentWidget, QCoreApplication::translate("FileFormat", "Save as"), path, filterText);
    }
    if (name.isEmpty())
        return cancel("Canceled by user");

    const QString absolute = QFileInfo(name).absoluteFilePath();
    // The suffix decides, not the filter: a typed name may lead to another format than the one
    // shown in the dialog.
    codec = manager ? manager->GetCodec(QFileInfo(absolute).suffix(), FileFormatManager::actionSave, maxSide(), false)
                    : nullptr;
    if (!codec)
        return cancel("Bad File Format");

    // Reached with the system dialog, or with the program's dialog when the format selected there
    // gave no options. The separate panel window is for the system dialog alone.
    if (!options) {
        options = createOptions(codec);
        if (!options)
            return false;
        if (!dialog && options->panel) {
            QDialog panelDialog;
            auto* grid = new QGridLayout(&panelDialog);
            QWidget* panel = options->panel.data();
            panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
            grid->addWidget(panel, 0, 0);
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
            grid->addWidget(buttons, 1, 0);
            connect(buttons, &QDialogButtonBox::accepted, &panelDialog, &QDialog::accept);
            connect(buttons, &QDialogButtonBox::rejected, &panelDialog, &QDialog::reject);
            panel->adjustSize();
            if (panelDialog.exec() != QDialog::Accepted)
                return false;
        }
    }

    // The same choice as in collectFeatures: a layered document is finalised from its snapshots, a
    // single image from its profile and metadata.
    if (snapshots)
        codec->FinalizeSaveOptions(options, *snapshots, *plane);
    else
        codec->FinalizeSaveOptions(options, *plane, plane->profile(), metadata);
    options->fileName = absolute;
    options->device = nullptr;
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
