#pragma once
// The background encoding of the picture for upload, and the pure rules
// around it (thumbnail level, size reduction, upload format).
//
// SaveThread writes one plane with its metadata as JPEG (quality 90) or PNG
// (compression 6) into a device. The upload values are given to the save
// options directly and the user's own values are put back before the
// options are released, so the user's save settings are never changed, not
// even for the dialog's lifetime. The save options hold their panel, a
// widget: they are made when the thread is made and released when it is
// destroyed, both on the GUI thread; the thread only encodes. Destroying a
// running thread cancels the encoding and waits for it.

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatBase.h"

#include <QSize>
#include <QString>
#include <QThread>

#include <memory>

class QIODevice;

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace Document {
namespace FileFormat {
class FileFormatManager;
}
}
namespace Publish {

// "png" when the base level has an alpha channel that is not uniformly at
// the maximum of its sample type (8-, 16-bit or float), else "jpeg".
QString ChooseUploadFormat(const DataStorage::DataPyramid& image);

// The pyramid level whose larger side is at most 801 pixels, for a base
// level whose larger side is `maxSide`.
int ThumbnailLevel(int maxSide);

// How a picture of `size` is brought within `limit` (0 or less in either:
// no limit): the level to resample from (halving while the level is more
// than twice the limit) and the target size; reduce false when it already
// fits.
struct UploadReduction {
    bool reduce = false;
    int sourceLevel = 0;
    double scale = 1.0;
    QSize target;
};
UploadReduction PlanReduction(QSize size, QSize limit);

class SaveThread : public QThread {
public:
    // Made on the GUI thread (it makes the save options).
    SaveThread(QIODevice* device, const QString& format, const DataStorage::PixelPlane& plane,
               const Document::shared_ptr<Document::MetaData>& metadata);
    ~SaveThread() override;

    // On the GUI thread, while or after the thread runs.
    int progressValue() const;   // 0 to 10,000
    bool succeeded() const { return m_succeeded; }
    const QString& errorText() const { return m_error; }
    DataStorage::ProgressData& progress() { return m_progress; }

    // The quality or compression the encoding uses.
    static unsigned UploadValue(const QString& format) { return format == QLatin1String("png") ? 6 : 90; }

protected:
    void run() override;

private:
    DataStorage::ProgressData m_progress;
    QIODevice* m_device;
    QString m_format;
    DataStorage::PixelPlane m_plane;
    Document::shared_ptr<Document::MetaData> m_metadata;
    std::unique_ptr<Document::FileFormat::FileFormatManager> m_manager;
    Document::FileFormat::SaveOptionsPtr m_options;
    unsigned m_userValue = 0;   // the options' value before the upload's
    bool m_succeeded = false;
    QString m_error;
};

} // namespace Publish
} // namespace Nuvel
