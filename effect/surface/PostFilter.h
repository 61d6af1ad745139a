#pragma once
// Post-filters: the last step of a finishing stage as the editor shows it.
// Connected to the painted image (a source plane) and the After image (a
// result pyramid), neither owned, a post-filter recomputes the result for a
// region whenever the source, its parameters or the region change.
//
// BasePostFilter copies the source into the result (the signature stage
// keeps this). SurfacePostFilter lays the canvas relief over the source:
// it makes the texture maps at image size when the texture option or the
// image size changed, then lights the region's bounding box (grown by the
// distortion margin) in strips along the 64-pixel tile grid on the global
// thread pool, and copies the region into the result.

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "effect/surface/SurfaceOption.h"

#include <vector>

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace Surface {

class BasePostFilter {
public:
    BasePostFilter() = default;
    virtual ~BasePostFilter() = default;
    BasePostFilter(const BasePostFilter&) = delete;
    BasePostFilter& operator=(const BasePostFilter&) = delete;

    virtual void ConnectData(DataStorage::PixelPlane const& source, DataStorage::DataPyramid& result);
    virtual void DisconnectData();
    virtual void PrepareData(Detail::RectT<int>) {}
    virtual void SourceChanged();
    virtual void SourceChanged(Detail::RectT<int> r);
    virtual void SourceChanged(Detail::tRegion<int> const& g);
    virtual void ParamsChanged();
    virtual bool InProcessing() const { return false; }
    virtual void WaitProcessEnd(bool) {}
    virtual bool MakeData(Detail::RectT<int> r);
    virtual bool MakeData(Detail::tRegion<int> const& g);

    bool connected = false;
    DataStorage::PixelPlane const* source = nullptr;
    DataStorage::DataPyramid* result = nullptr;

protected:
    // Size of the result's full-resolution level (0 x 0 without levels).
    Detail::SizeT<int> resultSize() const;
};

// Strips of a work rectangle along the 64-pixel tile grid, at most one per
// thread: vertical when there are at least as many tile columns as rows.
std::vector<Detail::RectT<int>> splitStrips(Detail::RectT<int> work, int threads);

class SurfacePostFilter : public BasePostFilter {
public:
    SurfacePostFilter() = default;
    ~SurfacePostFilter() override = default;

    void DisconnectData() override;
    bool MakeData(Detail::RectT<int> r) override;
    bool MakeData(Detail::tRegion<int> const& region) override;

    SurfaceOption applied_option;
    SurfaceOption option;
    DataStorage::DataChannel height_channel;
    DataStorage::PixelPlane normal_plane;
    DataStorage::PixelPlane work_plane;

    // Strips the region is lit in; 0: one per core (workerCount). For tests.
    int threadsOverride = 0;
};

} // namespace Surface
} // namespace Nuvel
