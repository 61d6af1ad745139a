#include "app/HostImage.h"

#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "RPC/glue/HostTransfer.h"
#include "app/AppVars.h"
#include "cmm/ProfileRegistry.h"
#include "datastorage/ColorTransfer.h"
#include "datastorage/resample/PlaneRescale.h"
#include "effect/signature/ArtSign.h"
#include "effect/DataUtils.h"

#include <QCoreApplication>
#include <QSettings>

#include <cmath>
#include <cstdint>

namespace Nuvel {

using DataStorage::PixelPlane;

namespace {

// Rounds half away from zero and truncates, as the size rule asks.
int roundHalfAway(float v) { return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f); }

template <class Rescale>
bool rescaleByType(int type, Rescale&& rescale)
{
    switch (type) {
    case DataStorage::ChannelType_u8: rescale(std::uint8_t()); return true;
    case DataStorage::ChannelType_u16: rescale(std::uint16_t()); return true;
    case DataStorage::ChannelType_float: rescale(float()); return true;
    default: return false;
    }
}

} // namespace

double maxMegaPixels()
{
    QSettings settings(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
    bool ok = false;
    double const v = settings.value(QStringLiteral("MaxMegaPixels"), 2.0).toDouble(&ok);
    // A value that is not a positive number would give no image at all.
    return ok && v > 0 && std::isfinite(v) ? v : 2.0;
}

ISize processingSize(int width, int height, double limit)
{
    // The product in 64 bits: a document past 2^31 pixels is still scaled.
    double const megaPixels = static_cast<double>(static_cast<std::int64_t>(width) * height) * 9.5367431640625e-7;
    if (!(megaPixels > limit))
        return ISize(width, height);
    double const s = std::sqrt(limit / megaPixels);
    int const w = roundHalfAway(static_cast<float>(static_cast<double>(static_cast<float>(width)) * s));
    int const h = roundHalfAway(static_cast<float>(static_cast<double>(static_cast<float>(height)) * s));
    return ISize(std::max(w, 1), std::max(h, 1));
}

bool loadFromHost(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    IRect const bounds = Host::documentBounds();
    if (bounds.width() < 1 || bounds.height() < 1)
        return false;
    if (!Host::Host2DataStorage(plane, bounds, true))
        return false;
    if (progress && progress->canceled())
        return false;
    ISize const size = processingSize(bounds.width(), bounds.height(), maxMegaPixels());
    if (size.width != bounds.width() || size.height != bounds.height()) {
        PixelPlane scaled(plane.channelSet(DataStorage::cfAll), plane.commonType(), size, plane.profile());
        if (!rescaleByType(plane.commonType(), [&](auto t) {
                DataStorage::rescaleBSpline<decltype(t), PixelPlane, PixelPlane>(&plane, &scaled, progress, false);
            }))
            return false;
        if (progress && progress->canceled())
            return false;
        plane = scaled;
    }
    toWorkingFormat(plane);
    return !(progress && progress->canceled());
}

void toWorkingFormat(PixelPlane& plane)
{
    DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    PixelPlane::ProfilePtr const rgb = registry ? registry->GetDefault(DataStorage::csRGB) : PixelPlane::ProfilePtr();
    bool const rgbColours = plane.channelSet(DataStorage::cfColor).colorSpace() == DataStorage::csRGB;
    if (plane.commonType() == DataStorage::ChannelType_u8 && rgbColours && (!plane.profile() || plane.profile() == rgb))
        return;
    PixelPlane working(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8,
                       plane.size(), PixelPlane::ProfilePtr());
    working.setProfile(rgb);
    if (!plane.hasChannel(DataStorage::chAlpha)) {
        std::uint8_t const opaque = 255;
        working.channelWriteOnly(DataStorage::chAlpha)->fillRect(working.rect(), &opaque);
    }
    DataStorage::copyColorMatched(working, plane, plane.rect(), IPoint(0, 0));
    plane = working;
}

PixelPlane toHostFormat(PixelPlane const& result, DataStorage::PixelFormat const& format,
                        PixelPlane::ProfilePtr const& profile)
{
    PixelPlane out(format, result.size(), profile);
    DataStorage::copyColorMatched(out, result, result.rect(), IPoint(0, 0));
    return out;
}

bool loadFromHost(DataUtils& document, DataStorage::ProgressData* progress)
{
    PixelPlane plane;
    if (!loadFromHost(plane, progress))
        return false;
    document.sourcePyramid() = plane;
    return true;
}

bool saveToHost(DataUtils& document, ArtSign const* signature)
{
    PixelPlane result = DataUtils::fullPlane(document.resultPyramid());
    if (signature) {
        // The result's tiles may be shared with the source and the effect
        // plane: drawing into this plane copies only the tiles it touches.
        signature->signApplyTo(result);
        document.resultPyramid() = result;
    }
    return saveToHost(result);
}

bool saveToHost(PixelPlane const& result)
{
    IRect const bounds = Host::documentBounds();
    bool ok = result.width() > 0 && result.height() > 0;
    DataStorage::PixelFormat const format = Host::getPixelFormat(true);
    if (ok && (result.width() != bounds.width() || result.height() != bounds.height())) {
        PixelPlane full(result.channelSet(DataStorage::cfAll), result.commonType(),
                        ISize(bounds.width(), bounds.height()), result.profile());
        if (!rescaleByType(result.commonType(), [&](auto t) {
                DataStorage::rescaleLanczos<decltype(t), PixelPlane, PixelPlane>(&result, &full, nullptr, false);
            }))
            return false;
        ok = Host::DataStorage2Host(toHostFormat(full, format, Host::DocumentProfile()), bounds);
    } else if (ok) {
        ok = Host::DataStorage2Host(toHostFormat(result, format, Host::DocumentProfile()), bounds);
    }
    if (!ok) {
        QByteArray const text =
            QCoreApplication::translate("QApplication", "Error saving image data back to host application").toUtf8();
        Host::systemShowMessage(text.constData());
    }
    return ok;
}

} // namespace Nuvel
