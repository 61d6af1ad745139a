#pragma once
// The display data cache: pixels of an image pyramid turned into texels of
// the viewport's textures.
//
// One sCacheEntry stands for one pyramid, one set of shown channels and one
// screen profile. It decides the texture format, the texel layout (which
// pyramid channel goes to which byte) and whether colours are converted for
// the screen, and then writes the texels of any level rectangle on request
// (GetData). Three ways to produce texels (the mode):
//   0 direct: samples read from the pyramid, converted to 8 bits; single
//     channels as grey, CMYK inks inverted (0 ink is white), colour channels
//     that are switched off written as 0, missing alpha as 255, indexed
//     images through their palette;
//   1 converted copy: a pyramid of planes in the texel layout, converted
//     from the source tile by tile through the colour engine's transform to
//     the screen profile, and brought up to date only where the source
//     changed;
//   2 converted palette: indexed images convert their 256 palette colours
//     instead of their pixels.
//
// Entries are shared process-wide by every DisplayCacheHolder (one per
// texture grid) that shows the same pyramid with exactly the same channels
// on a screen with the same profile; an entry is dropped from the shared
// list when the last holder lets go of it.
//
// Units: level rectangles are in texels of the pyramid level (half-open);
// buffers belong to the caller, rows `pitch` bytes apart, each texel the
// format's bytes (1, 2 or 4, see TextureFormat.h).
//
// Threads: the GUI thread, like the pyramids it reads (reading derives
// tiles). The shared list alone is locked. Failures: channels that no
// texture format can show log "Unsupported channel set format\n"
// (critical) and the entry reports TEX_NONE; a sample type without an
// 8-bit conversion logs "can't convert memory for src type: %d, dst type:
// %d\n" and leaves those texel bytes as they were.
#include "base/Rect.h"
#include "base/RefCounted.h"
#include "cmm/PixelFormat.h"
#include "cmm/cProcessing.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataPalette.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PyramidPP.h"
#include "gpu/TextureFormat.h"

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {

struct sCacheEntry : public RefCounted<MultiThreadedLocks> {
    typedef SmartPtr<sCacheEntry> ptr_t;
    enum eMode { ModeDirect = 0, ModeConvertedCopy = 1, ModePalette = 2 };

    // A new entry, set up for the channels and screen with stamp 0. The
    // pyramid is not owned and must outlive the entry's holders.
    sCacheEntry(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
        const CMM::cProfile::ptr_t& screen);
    ~sCacheEntry() override;

    // (Re)decides texture format, layout and conversion for the channels.
    void InitData(int stamp, const DataStorage::ChannelSet& channels, const CMM::cProfile::ptr_t& screen);
    // Writes the texels of a rectangle of a level into the buffer, texel
    // (x, y) of the rectangle at buffer + (y - top) * pitch + (x - left) *
    // texel bytes. Parts of the rectangle outside the level are not
    // written. False (nothing written) when the entry has no texture format
    // or the level does not exist.
    bool GetData(int level, const Detail::RectT<int>& rect, void* buffer, unsigned pitch);
    // Takes over the pyramid's current change region (read inside the
    // pyramid's Updated signal): in mode 1 those areas of the converted
    // copy are converted again when next read.
    void SourcePartialDirty(int stamp);

    const DataStorage::DataPyramid* pyramid;
    DataStorage::ChannelSet channels;
    eTexFormat texFormat = TEX_NONE;
    DataStorage::PixelFormat displayFormat;
    CMM_PF sourceCode = 0;
    CMM_PF targetCode = 0;
    CMM::cXForm::ptr_t transform;
    CMM::cProcessing::ptr_t processing;
    DataStorage::PixelFormat sourceFormat;
    DataStorage::PixelFormat targetFormat;
    int mode = ModeDirect;
    int stamp = 0;
    DataStorage::PyramidPP convertedCopy;
    DataStorage::DataPalette paletteCopy;
    bool palettePending = false;
    bool channelsHidden = false;
    // The screen profile the entry was set up for (part of the sharing key).
    CMM::cProfile::ptr_t screen;

private:
    bool ReadConverted(int level, const Detail::RectT<int>& rect, void* buffer, unsigned pitch);
    void UpdateConverted(int level, const Detail::RectT<int>& rect);
    void ReadPerChannel(int level, const Detail::RectT<int>& rect, void* buffer, unsigned pitch, bool hiddenAsZero);
    void MakePaletteCopy();

    // One source pixel in the source format: hidden colour channels as 0, or
    // for Lab as neutral grey; the gather buffer starts from it.
    uint8_t blankPixel_[DataStorage::PixelFormat::kMaxChannels * 8] = {};
};

// The texture conversion kernel for a transform: a compiled kernel from the
// standard layout of the transform's input colour space and sample size
// (with one extra sample or none) to 8-bit B, G, R (A); null for input
// spaces other than Lab, Gray, RGB and CMYK. Inputs in another byte order
// (an indexed palette's B, G, R, A words) get the engine's converter for
// the transform's own codes, so no channels are swapped.
CMM::cProcessing::ptr_t GetXFormForTextures(const CMM::cXForm* transform);

// The shared entry of a pyramid, exact channel set and screen profile, or
// null. Entries of other channel sets are never shared, single channels
// included: each view reads its own channel.
sCacheEntry::ptr_t FindCacheEntry(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
    const CMM::cProfile::ptr_t& screen);
// The number of entries in the shared list.
int CacheEntryCount();

// A texture grid's hold on its shared entry and the marks that decide when
// it is set up again.
class DisplayCacheHolder {
public:
    DisplayCacheHolder() = default;
    ~DisplayCacheHolder();
    DisplayCacheHolder(const DisplayCacheHolder&) = delete;
    DisplayCacheHolder& operator=(const DisplayCacheHolder&) = delete;

    // Only while the cache is marked invalid: finds, shares or makes the
    // entry for the shown channels (the colour channels of `channels`, or
    // the pyramid's own colour channels when those make another colour
    // space). Reports IsValidCache().
    bool InitCache(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
        const CMM::cProfile::ptr_t& screen);
    // All data changed: the entry is looked up again at the next InitCache.
    void MarkInvalid(int stamp);
    // Part of the data changed. False when the holder cannot take a partial
    // change (no entry, a pyramid without levels, no texture format): the
    // caller marks everything dirty instead (MarkInvalid).
    bool MarkPartialDirty(int stamp);
    // Lets go of the entry; it leaves the shared list when no other holder
    // has it.
    void ResetCacheEntry();

    // An entry exists, its pyramid has levels and a texture format.
    bool IsValidCache() const;
    // Valid, and no colours are converted.
    bool DirectCopy() const;
    eTexFormat TextureFmt() const;
    bool GetData(int level, const Detail::RectT<int>& rect, void* buffer, unsigned pitch);

    const sCacheEntry::ptr_t& Entry() const { return entry_; }
    bool IsMarkedInvalid() const { return invalid_; }
    int Stamp() const { return stamp_; }

private:
    sCacheEntry::ptr_t entry_;
    bool invalid_ = true;
    int stamp_ = 0;
};

} // namespace GPU
} // namespace Nuvel
