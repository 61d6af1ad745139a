/*
 * Brings the host's document into a pixel plane at a limited working size and sends a finished
 * plane back. Loading has a fixed order: read the whole document, scale it down when it exceeds
 * the megapixel limit, then convert it to the working format. Saving goes the other way: draw an
 * optional signature, scale to the document's size, convert to the host's format, then transfer.
 * loadDocument takes its reader as a callback, and loadFromHost supplies the one that talks to the
 * host, together with the bounds and the limit.
 */
#include "app/HostImage.h"

#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "RPC/glue/HostTransfer.h"
#include "app/AppVars.h"
#include "app/HostWidgets.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/ColorTransfer.h"
#include "datastorage/resample/PlaneRescale.h"
#include "effect/signature/ArtSign.h"
#include "effect/DataUtils.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Nuvel {

using DataStorage::PixelPlane;

namespace {

// The stages' weights before they are brought to a sum of 1.
constexpr double kReadWeight = 0.4;
constexpr double kScaleWeight = 0.3;
constexpr double kConvertWeight = 0.3;

// Rounds half away from zero and truncates, as the size rule asks.
int roundHalfAway(float v) { return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f); }

// Turns the runtime sample type into a compile-time one: the callback gets a zero sample whose
// type alone matters, and picks its template argument with decltype. For a type not listed here
// the callback does not run and the result is false.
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

double maxMegaPixels(const char* environment, const QVariant& setting)
{
    // A value that is not a positive number would give no image at all.
    auto positive = [](const QVariant& value, double* out) {
        bool ok = false;
        double const v = value.toDouble(&ok);
        // Written as !(v > 0) so that NaN is rejected along with zero and negatives; infinity
        // needs the separate test.
        if (!ok || !(v > 0) || !std::isfinite(v))
            return false;
        *out = v;
        return true;
    };
    double v = 0;
    // Text that fails the test, such as "abc" or "0", does not end the search: the setting is
    // tried next, then the default of 2.
    if (environment && positive(QVariant(QString::fromLocal8Bit(environment).trimmed()), &v))
        return v;
    if (setting.isValid() && positive(setting, &v))
        return v;
    return 2.0;
}

double maxMegaPixels()
{
    QSettings settings(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
    return maxMegaPixels(std::getenv("CORVANTA_MAX_MEGAPIXELS"), settings.value(QStringLiteral("MaxMegaPixels")));
}

ISize processingSize(int width, int height, double limit)
{
    // The product in 64 bits: a document past 2^31 pixels is still scaled.
    double const megaPixels = static_cast<double>(static_cast<std::int64_t>(width) * height) * 9.5367431640625e-7;
    // A document exactly at the limit keeps its size; this function never enlarges.
    if (!(megaPixels > limit))
        return ISize(width, height);
    double const s = std::sqrt(limit / megaPixels);
    int const w = roundHalfAway(static_cast<float>(static_cast<double>(static_cast<float>(width)) * s));
    int const h = roundHalfAway(static_cast<float>(static_cast<double>(static_cast<float>(height)) * s));
    // A very thin document could round to zero: 1 x 10000000 with a limit of 2 has a factor of
    // about 0.46, so its width becomes 0 and is raised to 1.
    return ISize(std::max(w, 1), std::max(h, 1));
}

// Without scaling the sum is 0.7, so reading gets about 0.57 and converting about 0.43, and the
// bar has no gap for the skipped stage.
LoadWeights loadWeights(bool scaled)
{
    double const total = kReadWeight + (scaled ? kScaleWeight : 0.0) + kConvertWeight;
    return LoadWeights{kReadWeight / total, scaled ? kScaleWeight / total : 0.0, kConvertWeight / total};
}

bool loadDocument(ISize const& documentSize, std::function<bool(PixelPlane&)> const& read, double limit,
                  PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (documentSize.width < 1 || documentSize.height < 1)
        return false;
    ISize const size = processingSize(documentSize.width, documentSize.height, limit);
    // Comparing the sizes, not the limit, also skips the resampler when a document just over the
    // limit rounds back to its own size.
    bool const scaled = size.width != documentSize.width || size.height != documentSize.height;
    LoadWeights const weights = loadWeights(scaled);

    // The stages run in a scope of their own within the caller's current
    // stage; the scope is closed on every way out.
    struct Scope {
        explicit Scope(DataStorage::ProgressData* p) : p(p)
        {
            if (p)
                p->startIsolation();
        }
        ~Scope()
        {
            if (p)
                p->endIsolation();
        }
        DataStorage::ProgressData* p;
    } scope(progress);

    // Reading: one step.
    if (progress) {
        progress->setComplexity(weights.read);
        progress->setEstimate(1);
    }
    if (!read(plane))
        return false;
    if (progress) {
        // Cancellation is tested before the step is counted, so a cancelled read is not shown as
        // done.
        if (progress->canceled())
            return false;
        progress->incStep();
    }

    // Scaling: the resampler counts its own steps.
    if (scaled) {
        // Channels, sample type and profile come from the plane just read, so scaling works on the
        // host's own samples and the later conversion has fewer pixels to handle.
        PixelPlane smaller(plane.channelSet(DataStorage::cfAll), plane.commonType(), size, plane.profile());
        if (progress)
            progress->setComplexity(weights.scale);
        if (!rescaleByType(plane.commonType(), [&](auto t) {
                DataStorage::rescaleBSpline<decltype(t), PixelPlane, PixelPlane>(&plane, &smaller, progress, false);
            }))
            return false;
        // This must come before the assignment: a cancelled resampler may leave the smaller plane
        // partly filled, and the caller's plane then keeps the full-size image.
        if (progress && progress->canceled())
            return false;
        plane = smaller;
    }

    // Converting to the working format: one step.
    if (!needsWorkingConversion(plane))
        return true;
    if (progress) {
        progress->setComplexity(weights.convert);
        progress->setEstimate(1);
    }
    // The conversion works on a second plane, so a cancel noticed afterwards leaves the caller
    // with the unconverted image.
    PixelPlane working = plane;
    toWorkingFormat(working);
    if (progress) {
        if (progress->canceled())
            return false;
        progress->incStep();
    }
    plane = working;
    return true;
}

// The constructing thread becomes the owner, so build the object on the thread that may call the
// host.
HostProgress::HostProgress(Report report, std::int32_t total)
    : report_(report)
    , total_(total)
    , owner_(std::this_thread::get_id())
{
}

void HostProgress::incStep()
{
    // The base class counts first; reportNow reads the done value and would otherwise lag one step
    // behind.
    ProgressData::incStep();
    reportNow();
}

void HostProgress::addStep(int n)
{
    ProgressData::addStep(n);
    reportNow();
}

void HostProgress::reportNow()
{
    // The thread test also guards last_: it is read and written only past this point, by the
    // owner, and so needs no lock.
    if (!report_ || std::this_thread::get_id() != owner_)
        return;
    // Clamped to 0..total_, so the host does not see a value past its total. As last_ starts at
    // -1, a first value of 0 is still reported.
    std::int32_t const value = std::min<std::int32_t>(std::max(progressBarDone(), 0), total_);
    if (value == last_)
        return;
    // Stored before the call, so a callback that leads back here with the same value does not
    // report it twice.
    last_ = value;
    report_(value, total_);
}

bool loadFromHost(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    // The bounds are taken once, so the size used for scaling and the rectangle that is read
    // agree.
    IRect const bounds = Host::documentBounds();
    return loadDocument(ISize(bounds.width(), bounds.height()),
                        [&](PixelPlane& p) { return Host::Host2DataStorage(p, bounds, true); }, maxMegaPixels(), plane,
                        progress);
}

// A missing alpha channel alone does not ask for a conversion. Without a registry there is no
// default profile to match, so a plane that carries a profile is converted.
bool needsWorkingConversion(PixelPlane const& plane)
{
    DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    PixelPlane::ProfilePtr const rgb = registry ? registry->GetDefault(DataStorage::csRGB) : PixelPlane::ProfilePtr();
    bool const rgbColours = plane.channelSet(DataStorage::cfColor).colorSpace() == DataStorage::csRGB;
    return !(plane.commonType() == DataStorage::ChannelType_u8 && rgbColours &&
             (!plane.profile() || plane.profile() == rgb));
}

void toWorkingFormat(PixelPlane& plane)
{
    if (!needsWorkingConversion(plane))
        return;
    DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    PixelPlane::ProfilePtr const rgb = registry ? registry->GetDefault(DataStorage::csRGB) : PixelPlane::ProfilePtr();
    PixelPlane working(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8,
                       plane.size(), PixelPlane::ProfilePtr());
    working.setProfile(rgb);
    // A source without alpha has nothing to supply for this channel, so it is filled with 255
    // before the colours are copied.
    if (!plane.hasChannel(DataStorage::chAlpha)) {
        std::uint8_t const opaque = 255;
        working.channelWriteOnly(DataStorage::chAlpha)->fillRect(working.rect(), &opaque);
    }
    DataStorage::copyColorMatched(working, plane, plane.rect(), IPoint(0, 0));
    // Replaced only at the end, because the plane is the source of the copy above.
    plane = working;
}

PixelPlane toHostFormat(PixelPlane const& result, DataStorage::PixelFormat const& format,
                        PixelPlane::ProfilePtr const& profile)
{
    // The target profile is attached before the copy, since the colour matching goes from the
    // source's profile to this one.
    PixelPlane out(format, result.size(), profile);
    DataStorage::copyColorMatched(out, result, result.rect(), IPoint(0, 0));
    return out;
}

bool loadFromHost(Effect::DataUtils& document, DataStorage::ProgressData* progress)
{
    // The local plane keeps the document's pyramid untouched when the load fails or is cancelled.
    PixelPlane plane;
    if (!loadFromHost(plane, progress))
        return false;
    document.sourcePyramid() = plane;
    return true;
}

bool saveToHost(Effect::DataUtils& document, Signature::ArtSign const* signature)
{
    PixelPlane result = Effect::DataUtils::fullPlane(document.resultPyramid());
    if (signature) {
        // The result's tiles may be shared with the source and the effect
        // plane: drawing into this plane copies only the tiles it touches.
        signature->signApplyTo(result);
        // The signed plane also becomes the document's result, so the document and the host hold
        // the same picture.
        document.resultPyramid() = result;
    }
    return saveToHost(result);
}

bool saveToHost(PixelPlane const& result)
{
    IRect const bounds = Host::documentBounds();
    bool ok = result.width() > 0 && result.height() > 0;
    DataStorage::PixelFormat const format = Host::getPixelFormat(true);
    // Undoes the reduction made on loading: a result of 2048 x 1024 for a document of 4096 x 2048
    // is enlarged first. Equal sizes skip the resampler and keep the pixels as they are.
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
    // Reached both for an empty result, which was never sent, and for a transfer that failed.
    if (!ok) {
        Host::showApplicationMessage(
            QCoreApplication::translate("QApplication", "Error saving image data back to host application"));
    }
    return ok;
}

} // namespace Nuvel
