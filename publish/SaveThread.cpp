#include "publish/SaveThread.h"

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/jpeg/JpegSaveOptions.h"
#include "document/fileformat/formats/png/PngSaveOptions.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Publish {

using namespace DataStorage;
using Document::FileFormat::FileFormatManager;

QString ChooseUploadFormat(const DataPyramid& image)
{
    if (image.levels.empty())
        return QStringLiteral("jpeg");
    const PyramidLevel& base = image.levels.front();
    if (!base.hasChannel(chAlpha))
        return QStringLiteral("jpeg");
    const DataChannel* alpha = image.channelReadOnly(chAlpha);
    if (!alpha)
        return QStringLiteral("jpeg");
    alignas(8) unsigned char value[8] = {};
    if (!alpha->isMonotone(value))
        return QStringLiteral("png");
    switch (base.channelType(chAlpha)) {
    case ChannelType_u8:
        return value[0] == 255 ? QStringLiteral("jpeg") : QStringLiteral("png");
    case ChannelType_u16: {
        uint16_t v;
        std::memcpy(&v, value, sizeof v);
        return v == 65535 ? QStringLiteral("jpeg") : QStringLiteral("png");
    }
    case ChannelType_float: {
        float v;
        std::memcpy(&v, value, sizeof v);
        return v == 1.0f ? QStringLiteral("jpeg") : QStringLiteral("png");
    }
    default:
        // A uniform alpha of another sample type counts as opaque.
        return QStringLiteral("jpeg");
    }
}

int ThumbnailLevel(int maxSide)
{
    int level = 0;
    while (maxSide > 801) {
        maxSide /= 2;
        ++level;
    }
    return level;
}

UploadReduction PlanReduction(QSize size, QSize limit)
{
    UploadReduction plan;
    const int w0 = size.width(), h0 = size.height();
    const int wmax = limit.width(), hmax = limit.height();
    if (wmax <= 0 || hmax <= 0 || (w0 <= wmax && h0 <= hmax)) {
        plan.target = size;
        return plan;
    }
    plan.reduce = true;
    int w = w0, h = h0;
    while (w > 2 * wmax || h > 2 * hmax) {
        w /= 2;
        h /= 2;
        ++plan.sourceLevel;
    }
    plan.scale = std::max(double(h0) / hmax, double(w0) / wmax);
    plan.target = QSize(int(w0 / plan.scale), int(h0 / plan.scale));
    return plan;
}

// ---- the thread

namespace {

// The save options with the upload's quality or compression; returns the
// value they held before (the user's), to be put back before release.
unsigned applyUploadValue(Document::FileFormat::FileSaveOptionsBase* options, unsigned value)
{
    using namespace Document::FileFormat;
    if (auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(options)) {
        const unsigned user = jpeg->quality;
        jpeg->quality = value;
        return user;
    }
    if (auto* png = dynamic_cast<FileSaveOptionsPNG*>(options)) {
        const unsigned user = png->compressionLevel;
        png->compressionLevel = value;
        return user;
    }
    return value;
}

} // namespace

SaveThread::SaveThread(QIODevice* device, const QString& format, const PixelPlane& plane,
                       const Document::shared_ptr<Document::MetaData>& metadata)
    : m_device(device), m_format(format), m_plane(plane), m_metadata(metadata)
{
    m_progress.setBar(0, 10000);
    // The save options make their panel, a widget: here, on the GUI thread,
    // never on the encoding thread.
    Document::FileFormat::RegisterImageFormats();
    m_manager = std::make_unique<FileFormatManager>();
    m_manager->SetSilentMode(true);
    m_options = m_manager->GetSaveOptions(m_device, m_format, m_plane, m_metadata);
    if (!m_options)
        m_error = m_manager->LastErrorText();
    else
        m_userValue = applyUploadValue(m_options.get(), UploadValue(m_format));
}

SaveThread::~SaveThread()
{
    if (isRunning()) {
        m_progress.setCanceled(true);
        quit();
        wait();
    }
    // The options write their values back when released: put the user's own
    // value back first, so the upload leaves the user's settings as they
    // were. Released here, on the GUI thread, with their panel.
    if (m_options) {
        applyUploadValue(m_options.get(), m_userValue);
        m_options = Document::FileFormat::SaveOptionsPtr();
    }
}

int SaveThread::progressValue() const
{
    return m_progress.progressBarDone();
}

void SaveThread::run()
{
    if (!m_options)
        return;
    m_succeeded = m_manager->Save(m_options, &m_progress) && m_device->pos() > 0;
    if (!m_succeeded)
        m_error = m_manager->LastErrorText();
}

} // namespace Publish
} // namespace Nuvel
