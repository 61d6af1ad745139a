#include "document/fileformat/dialogs/PlainSaveFileDialog.h"

#include "document/fileformat/FileFormatManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The first extension of a filter text: "jpg" of "JPEG (*.jpg *.jpeg)".
QString firstExtension(const QString& filter)
{
    const int at = filter.indexOf(QLatin1String("*."));
    if (at < 0)
        return QString();
    int end = at + 2;
    while (end < filter.size() && filter.at(end) != QLatin1Char(' ') && filter.at(end) != QLatin1Char(')'))
        ++end;
    return filter.mid(at + 2, end - at - 2);
}

} // namespace

QStringList PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags lost)
{
    QStringList texts;
    for (const LostFeatureText& row : kLostFeatureTexts)
        if (lost.testFlag(row.bit))
            texts << QCoreApplication::translate(kLostFeaturesContext, row.words);
    return texts;
}

PlainSaveFileDialog::PlainSaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                               const QString& folder, const QString& fileName, const PixelPlane& plane,
                               const shared_ptr<MetaData>& metadata)
    : PlainSaveFileDialog(parent, manager, folder, fileName, plane, metadata, nullptr)
{
    SetFormat(format);
}

PlainSaveFileDialog::PlainSaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                               const QString& folder, const QString& fileName, const snapshots_t& snapshots,
                               const PixelPlane& plane)
    : PlainSaveFileDialog(parent, manager, folder, fileName, plane, nullptr, &snapshots)
{
    SetFormat(format);
}

PlainSaveFileDialog::PlainSaveFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& folder,
                               const QString& fileName, const PixelPlane& plane,
                               const shared_ptr<MetaData>& metadata, const snapshots_t* snapshots)
    : QFileDialog(parent), m_manager(manager), m_plane(plane), m_metadata(metadata), m_snapshots(snapshots)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(tr("Save file"));

    // One filter per format that can save, in the manager's order now.
    QStringList filters;
    if (m_manager)
        for (const FileFormatBase* f : m_manager->Formats())
            if (f->BaseCaps().testFlag(bcCanSave)) {
                const QString filter = QString::fromLatin1(f->SupportedExtensions());
                m_filters.push_back(FilterEntry{filter, f});
                filters << filter;
            }
    setNameFilters(filters);
    setDirectory(folder);
    if (!fileName.isEmpty())
        selectFile(fileName);

    // Below the file list: the options panel, then the warning.
    QWidget* extension = new QWidget(this);
    extension->setObjectName(QStringLiteral("saveOptionsArea"));
    auto* column = new QVBoxLayout(extension);
    column->setContentsMargins(0, 0, 0, 0);
    m_panelLayout = new QVBoxLayout();
    column->addLayout(m_panelLayout);
    m_warning = new QLabel(extension);
    m_warning->setObjectName(QStringLiteral("lostFeaturesWarning"));
    m_warning->setWordWrap(true);
    m_warning->setVisible(false);
    column->addWidget(m_warning);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(extension, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout())
        layout()->addWidget(extension);

    connect(this, &QFileDialog::filterSelected, this, &PlainSaveFileDialog::OnFilterSelected);
}

PlainSaveFileDialog::~PlainSaveFileDialog()
{
    // The panel edits the options: it goes first.
    delete m_panel;
    m_panel = nullptr;
}

unsigned int PlainSaveFileDialog::LargerSide() const
{
    return unsigned(std::max(std::max(m_plane.width(), m_plane.height()), 0));
}

void PlainSaveFileDialog::SetFormat(const FileFormatBase* format)
{
    // The old panel edits the old options: both go.
    delete m_panel;
    m_panel = nullptr;
    m_options = SaveOptionsPtr();
    m_format = format;
    if (!format) {
        OnAttention(0);
        return;
    }

    BaseCapsFlags features;
    LostFeaturesFlags lost;
    if (m_snapshots)
        format->CollectFeatures(*m_snapshots, m_plane, features, lost);
    else
        format->CollectFeatures(m_plane, m_plane.profile(), m_metadata, features, lost);
    const ColorSpace space = m_plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha).colorSpace();
    m_options = format->CreateSaveOptions(space, m_plane.colorChannelType(), m_plane.size(), features, lost);
    if (m_options) {
        if (m_snapshots)
            format->FinalizeSaveOptions(m_options, *m_snapshots, m_plane);
        else
            format->FinalizeSaveOptions(m_options, m_plane, m_plane.profile(), m_metadata);
    }

    if (m_options && m_options->panel) {
        // Adopted: from now on the dialog deletes the panel.
        m_panel = m_options->panel.data();
        m_panel->setParent(this);
        m_panelLayout->addWidget(m_panel);
        m_panel->show();
        connect(m_panel, SIGNAL(Attention(int)), this, SLOT(OnAttention(int)));
    }
    OnAttention(m_options ? int(m_options->lostFeatures) : 0);

    setDefaultSuffix(QString::fromLatin1(format->Extension()));
    for (const FilterEntry& entry : m_filters)
        if (entry.format == format && selectedNameFilter() != entry.filter) {
            // Selecting a filter rewrites the suffix of the typed name; keep
            // what was typed.
            const QStringList typed = selectedFiles();
            selectNameFilter(entry.filter);
            if (!typed.isEmpty())
                selectFile(QFileInfo(typed.first()).fileName());
            break;
        }
}

void PlainSaveFileDialog::OnAttention(int lost)
{
    const QStringList texts = LostFeatureTexts(LostFeaturesFlags(lost));
    m_warning->setVisible(!texts.isEmpty());
    if (texts.isEmpty()) {
        m_warning->clear();
        return;
    }
    m_warning->setText(tr("Saving in this format loses: %1").arg(texts.join(QStringLiteral(", "))));
}

void PlainSaveFileDialog::OnFilterSelected(const QString& filter)
{
    if (!m_manager)
        return;
    const FileFormatBase* format =
        m_manager->GetCodec(firstExtension(filter), FileFormatManager::actionSave, LargerSide(), false);
    if (format != m_format)
        SetFormat(format);
}

void PlainSaveFileDialog::accept()
{
    // A typed suffix of another format switches to that format first.
    const QStringList files = selectedFiles();
    if (m_manager && !files.isEmpty()) {
        const QString suffix = QFileInfo(files.first()).suffix();
        if (!suffix.isEmpty() && m_manager->IsSupportedExtension(suffix, FileFormatManager::actionSave)) {
            const FileFormatBase* format =
                m_manager->GetCodec(suffix, FileFormatManager::actionSave, LargerSide(), false);
            if (format && format != m_format) {
                SetFormat(format);
                return;
            }
        }
    }
    QFileDialog::accept();
}

void PlainSaveFileDialog::done(int result)
{
    if (result == QDialog::Accepted && m_options) {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            m_options->fileName = QFileInfo(files.first()).absoluteFilePath();
            m_options->device = nullptr;
            m_accepted = m_options;
        }
    }
    QFileDialog::done(result);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
