#pragma once
// The program's save dialog: Qt's own file dialog with one filter per format
// that can save, the chosen format's options panel below the file list, and
// a warning that lists what a save in that format would lose.
//
// The dialog makes save options for the plane (with its metadata) or for the
// snapshots and plane, through the format as the manager would, and shows
// their panel; the panel edits the options and reports lost features, which
// the warning follows. Choosing another file type, or accepting a file name
// whose suffix belongs to another format, looks the format up again
// (FileFormatManager::GetCodec for the suffix, save, the larger side of the
// image, not strict) and replaces options and panel; after such a switch by
// file name the dialog stays open so that the new options can be seen.
//
// exec() returns true when accepted; Options() then holds the options bound
// to the chosen absolute path (no device). The caller deletes the dialog.
// The plane, metadata and snapshots given must outlive the dialog.

#include "document/fileformat/FileFormatBase.h"

#include <QFileDialog>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;

class PlainSaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PlainSaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                   const QString& folder, const QString& fileName, const PixelPlane& plane,
                   const shared_ptr<MetaData>& metadata);
    PlainSaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                   const QString& folder, const QString& fileName, const snapshots_t& snapshots,
                   const PixelPlane& plane);
    ~PlainSaveFileDialog() override;

    // The accepted options (null until the dialog was accepted).
    SaveOptionsPtr Options() const { return m_accepted; }
    // The format whose options and panel are shown.
    const FileFormatBase* Format() const { return m_format; }
    // The options being edited (null when no format can save).
    SaveOptionsPtr CurrentOptions() const { return m_options; }
    // The texts that the warning lists for the lost-feature flags.
    static QStringList LostFeatureTexts(LostFeaturesFlags lost);

    void accept() override;
    void done(int result) override;

private slots:
    void OnAttention(int lost);
    void OnFilterSelected(const QString& filter);

private:
    PlainSaveFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& folder,
                   const QString& fileName, const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
                   const snapshots_t* snapshots);
    // Makes options and panel for `format` (null: none) and selects its filter.
    void SetFormat(const FileFormatBase* format);
    unsigned int LargerSide() const;

    const FileFormatManager* m_manager;
    const PixelPlane& m_plane;
    shared_ptr<MetaData> m_metadata;
    const snapshots_t* m_snapshots;
    struct FilterEntry {
        QString filter;
        const FileFormatBase* format;
    };
    std::vector<FilterEntry> m_filters;
    const FileFormatBase* m_format = nullptr;
    SaveOptionsPtr m_options;
    SaveOptionsPtr m_accepted;
    QWidget* m_panel = nullptr; // adopted from the options, deleted by us
    QVBoxLayout* m_panelLayout = nullptr;
    QLabel* m_warning = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
