// The share dialog's encoding of the picture: thumbnail, reduction to the
// publisher's size limit, and the save thread.

#include "colorstorage/QImageBridge.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/resample/PlaneRescale.h"
#include "publish/PublishDialog.h"
#include "publish/SaveThread.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace Nuvel {
namespace Publish {

using namespace DataStorage;

namespace {

// The plan's level is a halved copy already close to the target, so the bicubic step shrinks
// little. For 6000 by 4000 and a limit of 2048 by 2048, PlanReduction gives level 1 and a target
// of 2048 by 1365. A pyramid with fewer levels than planned falls back to its last one.
PixelPlane reducedPlane(const DataPyramid& image, const UploadReduction& plan)
{
    const PyramidLevel& base = image.levels.front();
    const int level = std::min<int>(plan.sourceLevel, int(image.levels.size()) - 1);
    const PixelPlane source(image.levels[size_t(level)]);
    const ChannelType type = base.colorChannelType();
    PixelPlane target(base.channelSet(cfAll), type, ISize(plan.target.width(), plan.target.height()), nullptr);
    // The template's sample type has to match the target, which takes its type from the base
    // level.
    switch (type) {
    case ChannelType_u16:
        rescaleBicubic<unsigned short, PixelPlane, PixelPlane>(&source, &target, nullptr, false);
        break;
    case ChannelType_float:
        rescaleBicubic<float, PixelPlane, PixelPlane>(&source, &target, nullptr, false);
        break;
    default:
        rescaleBicubic<unsigned char, PixelPlane, PixelPlane>(&source, &target, nullptr, false);
        break;
    }
    return target;
}

} // namespace

void PublishDialog::StartSaving()
{
    if (saveThread || !image)
        return;
    // Same 0 to 10000 scale as the save thread's progress, so WaitSaving can pass its value on
    // unchanged.
    m_form.progressBar->setRange(0, 10000);
    m_form.progressBar->setValue(0);

    PixelPlane plane;
    if (!image->levels.empty()) {
        const PyramidLevel& base = image->levels.front();
        const int maxSide = std::max(base.width(), base.height());
        // A longest side of 6000 halves to 750 at level 3, clamped to the levels present; the
        // smooth scaling to 200 then works on few pixels.
        const int thumbLevel = std::min<int>(ThumbnailLevel(maxSide), int(image->levels.size()) - 1);
        QImage thumb;
        if (DataStorage2QImage(thumb, image->levels[size_t(thumbLevel)], true) && !thumb.isNull())
            m_form.pixmapLabel->setPixmap(
                QPixmap::fromImage(thumb.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation)));

        const UploadReduction plan = PlanReduction(QSize(base.width(), base.height()), sizeLimit);
        plane = plan.reduce ? reducedPlane(*image, plan) : PixelPlane(base);
    }

    imageBytes.clear();
    imageBuffer->open(QIODevice::WriteOnly);
    // Has to be built on the GUI thread, as its constructor makes the save options and their
    // widget. The buffer is opened first because run() reports success only if the device position
    // has moved past 0.
    saveThread = new SaveThread(imageBuffer, fileExtension, plane, metadata);
    saveThread->start(QThread::InheritPriority);
}

bool PublishDialog::WaitSaving()
{
    if (saveThread) {
        // Polls every 100 ms and handles events in between, so the dialog's slots can run before
        // this function returns.
        while (saveThread->isRunning()) {
            QThread::msleep(100);
            m_form.progressBar->setValue(saveThread->progressValue());
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    // Closed only after the loop, since the running thread still writes to the buffer.
    imageBuffer->close();
    return saveThread && saveThread->isFinished() && saveThread->succeeded() && !imageBytes.isEmpty();
}

} // namespace Publish
} // namespace Nuvel
