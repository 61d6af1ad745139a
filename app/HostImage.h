#pragma once
// The host's document in and out of the application: the whole document
// rectangle read into a pixel plane (the host's channels, sample type and
// profile, with a transparency channel) and a finished plane written back.
// The pixels move through the glue's host transfer (advanceState rects).

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "base/Size.h"

#include <QVariant>

#include <cstdint>
#include <functional>
#include <thread>

namespace Nuvel {

namespace Effect {
class DataUtils;
}
namespace Signature {
class ArtSign;
}

// The working size limit in megapixels (of 2^20 pixels): the environment
// variable CORVANTA_MAX_MEGAPIXELS when it holds a positive number (how
// scripts/paint.sh chooses the working size for one painting), else the
// setting "MaxMegaPixels", else 2. A setting that is not a positive number
// counts as absent.
double maxMegaPixels();
// The same rule on given values: `environment` (null when unset) and the
// setting's value (invalid when absent).
double maxMegaPixels(const char* environment, const QVariant& setting);
// The size the effect works at: the document's, or scaled down to `limit`
// megapixels keeping the aspect.
ISize processingSize(int width, int height, double limit);

// The weights of the load's stages, summing to 1: reading 0.4, scaling 0.3
// (0 when the document is not scaled) and converting 0.3, each divided by
// their sum.
struct LoadWeights {
    double read;
    double scale;
    double convert;
};
LoadWeights loadWeights(bool scaled);

// The load with its progress stages, on any source of the document: `read`
// fills a plane with the whole document of `documentSize`; the plane is then
// scaled down to `limit` megapixels (B-spline) and converted to the working
// format. With a progress object the stages run in a nested scope (opened
// and closed here) within its current stage: reading counts one step,
// scaling the resampler's steps, converting one step. Returns false when
// the size is empty, the read or the scaling fails, or the progress object
// is cancelled (noticed after a stage: `plane` then holds the image as far
// as it got).
bool loadDocument(ISize const& documentSize, std::function<bool(DataStorage::PixelPlane&)> const& read, double limit,
                  DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

// A progress object that also tells the host: after each counted step the
// done fraction, mapped to the bar (setBar; 0..100 unless set), goes to
// `report` (the host's progress callback) as (value, total) whenever the
// value changed. Only the thread that made the object calls the host; steps
// counted by other threads are reported with the next step of that thread or
// reportNow(). A null `report` makes it a plain progress object.
class HostProgress : public DataStorage::ProgressData {
public:
    using Report = void (*)(std::int32_t done, std::int32_t total);
    HostProgress(Report report, std::int32_t total);

    void incStep() override;
    void addStep(int n) override;
    // Reports the current value now (when it changed); on the owning thread.
    void reportNow();

private:
    Report report_;
    std::int32_t total_;
    std::int32_t last_ = -1;
    std::thread::id owner_;
};

// Replaces `plane` with the host's document (loadDocument with the host's
// document rectangle and maxMegaPixels()); false when the host's mode is
// not served, the read fails or the progress object was cancelled.
bool loadFromHost(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
// The same into the effect document's source pyramid; the document is left
// alone on failure.
bool loadFromHost(Effect::DataUtils& document, DataStorage::ProgressData* progress);
// Writes `result` into the host's document: scaled back to its size with
// Lanczos weights, then converted to the host's pixel format and profile.
// Shows "Error saving image data back to host application" and returns
// false when the host refuses the pixels.
bool saveToHost(DataStorage::PixelPlane const& result);
// The effect document's result pyramid into the host's document, with the
// signature drawn into it first (at processing size) when one is given.
bool saveToHost(Effect::DataUtils& document, Signature::ArtSign const* signature);

// The working format of the stages: 8-bit red, green, blue and alpha with
// the default RGB profile. An 8-bit RGB plane without a profile or with
// that very profile is left as it stands; anything else is converted
// (colours through the colour engine, a missing alpha made opaque).
void toWorkingFormat(DataStorage::PixelPlane& plane);
// Whether toWorkingFormat would convert the plane.
bool needsWorkingConversion(DataStorage::PixelPlane const& plane);
// `result` converted into a plane of `format`, its size and `profile`.
DataStorage::PixelPlane toHostFormat(DataStorage::PixelPlane const& result, DataStorage::PixelFormat const& format,
                                     DataStorage::PixelPlane::ProfilePtr const& profile);

} // namespace Nuvel
