#pragma once
// The save dialog of the image file framework: a file name and a format for
// one image (or a layered document with its image plane), the chosen
// format's save-options panel (shown and hidden by the dialog's options
// button), the warning of what the format loses, and ready save options.
//
// The filters are the formats that can save an image of this size. In the
// program's own dialog a change of filter makes the options of that format
// anew; the chosen name's suffix then picks the format that finalises them
// (GetCodec for the suffix, not strict). With the system dialog the options
// are made after the name is chosen and their panel is shown in a dialog of
// its own. Cancel, or a name no format can save, writes the reason into the
// manager's error text. Made with new, run once with exec(), deleted by the
// caller; the plane, metadata and snapshots must outlive it.

#include "document/fileformat/FileFormatBase.h"

#include <QObject>

class QWidget;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;
class NuvelFileDialog;

class SaveFileDialog : public QObject {
    Q_OBJECT
public:
    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                   const QString& directory, const QString& fileName, const PixelPlane& plane,
                   const shared_ptr<MetaData>& metadata);
    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                   const QString& directory, const QString& fileName, const snapshots_t& snapshots,
                   const PixelPlane& plane);
    ~SaveFileDialog() override;

    void Init(const QString& directory, const QString& fileName, unsigned int maxSide);
    // Runs the dialog modally: true with `options` bound to the chosen
    // absolute path (no device).
    bool exec();

    SaveOptionsPtr options;

    const FileFormatBase* Codec() const { return codec; }
    bool OptionsShown() const { return optionsShown; }
    const QString& Path() const { return path; }
    const QString& FilterText() const { return filterText; }
    bool UsesSystemDialog() const { return useSystemDialog; }

    void OnCodecChanged();
    void ShowOptionsPanel();
    void HideOptionPanel();

private slots:
    void OnFilterSelected(const QString& filter);
    void OnFinished(int result);
    void OnButtonOptionsToggled(bool checked);

private:
    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                   const PixelPlane& plane, const shared_ptr<MetaData>& metadata, const snapshots_t* snapshots);
    void collectFeatures(const FileFormatBase* format, BaseCapsFlags& caps, LostFeaturesFlags& lost) const;
    SaveOptionsPtr createOptions(const FileFormatBase* format) const;
    unsigned int maxSide() const;

    NuvelFileDialog* dialog = nullptr;
    bool useSystemDialog = false;
    QWidget* parentWidget = nullptr;
    const FileFormatManager* manager = nullptr;
    const FileFormatBase* codec = nullptr;
    const snapshots_t* snapshots = nullptr;
    const PixelPlane* plane = nullptr;
    shared_ptr<MetaData> metadata;
    bool optionsShown = false;
    QString path;
    QString filterText;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
