#pragma once
// An image as a resolution pyramid of channels.
//
// Level 0 is full size; level i + 1 is level i halved, rounded up, down to a
// level that fits one 64 x 64 tile. One level, the base level, holds what
// writers put in; every other level is derived from its neighbour lazily,
// per tile and per channel, when somebody reads it (coarser levels by a
// two-to-one reduction, finer ones by nearest-sample enlargement), and is
// marked out of date when the data under it changes.
//
// Bookkeeping per level: invalidRegion (areas invalidated and not validated
// since) and validMasks, one word per tile whose bit c says channel c of the
// tile is derived from current data (empty for the base level). Writes into
// the base level collect in changeRegion (level-0 coordinates) until one of
// the four signals is emitted; each signal carries a process-wide serial
// number that is never 0 and empties the change region after the emission,
// so receivers read it inside their slot.
//
// Threads: no lock. One thread at a time uses a pyramid, reads included
// (reading derives tiles). The serial counter is atomic. Formats that cannot
// be held end the program with a fatal message (see Init).

#include "cmm/cProfile.h"
#include "datastorage/Channel.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPalette.h"
#include "datastorage/PixelFormat.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/Size.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {

class DataPyramid;
class PixelPlane;
class PyramidPP;
class PyramidScaledPP;

// Number of levels for an image of that size: 0 for no tiles, else
// 1 + ceil(log2(tiles of the longer side)).
int CalcPyramidLevels(const ISize& size);

class PyramidLevel {
public:
    static constexpr int MaxChannels = 17; // ids 0..16

    PyramidLevel() = default;
    // Copies every field; each present channel becomes a new object sharing
    // the source's tiles.
    PyramidLevel(const PyramidLevel& other);
    PyramidLevel& operator=(const PyramidLevel& other);
    ~PyramidLevel();
    void swap(PyramidLevel& other) noexcept;

    void Init(DataPyramid* owner, int level, const ISize& size, const PixelFormat& format, bool leaveEmpty);

    int width() const { return size.width; }
    int height() const { return size.height; }
    IRect rect() const { return IRect(size); }

    const DataPalette::shared_ptr_t& palette() const;
    const CMM::cProfile::ptr_t& profile() const;
    int isSmooth() const;
    ChannelType colorChannelType() const;
    ChannelType channelType(Channel id) const;
    bool hasChannel(Channel id) const { return unsigned(id) < unsigned(MaxChannels) && channels[id]; }
    int channelCount() const;
    ChannelSet channelSet(ChannelFilter filter) const;
    PixelFormat pixelFormat(ChannelFilter filter) const;

    // Read access derives the tiles r touches (r clipped to the level); may
    // return null for an absent channel.
    const DataChannel* channelReadOnly(const IRect& r, Channel c) const;
    // Derives, then marks r written; the channel is made private.
    DataChannel* channelReadWrite(const IRect& r, Channel c);
    // Marks r written without deriving; the channel is made private.
    DataChannel* channelWriteOnly(const IRect& r, Channel c);

    // Marks r out of date here and in every level that depends on it.
    void InvalidateData(const IRect& r, Channel c);
    // Brings channel c of every tile r touches up to date; r within the level.
    void ValidateData(const IRect& r, Channel c) const;

    // A cover of the tiles where the two levels may differ (tile identity,
    // not samples); the whole level for other indices or profiles.
    void fastDifferent(const PyramidLevel& other, ::Nuvel::Detail::tRegion<int>& difference) const;
    // True when the two levels share all their data.
    bool fastIsClone(const PyramidLevel& other) const;

    DataPyramid* owner = nullptr;
    ISize size;
    int tilesAcross = 0;
    int tilesDown = 0;
    int level = -1;
    DataChannel::ptr_t channels[MaxChannels];
    ::Nuvel::Detail::tRegion<int> invalidRegion;
    std::vector<uint32_t> validMasks;

private:
    friend class DataPyramid;
    DataChannel* makePrivate(Channel c);
    PyramidLevel& self() const { return const_cast<PyramidLevel&>(*this); }
};

class DataPyramid : public QObject {
    Q_OBJECT
public:
    typedef CMM::cProfile::ptr_t ProfilePtr;
    typedef DataPalette::shared_ptr_t PalettePtr;

    DataPyramid();
    DataPyramid(const PixelFormat& format, const ISize& size, const ProfilePtr& profile);
    DataPyramid(const ChannelSet& channels, ChannelType type, const ISize& size, const ProfilePtr& profile);
    // One Alpha channel of that type, no profile.
    DataPyramid(ChannelType type, const ISize& size);
    // Indexed: one 8-bit channel 12 with the palette; smoothing 0.
    DataPyramid(const PalettePtr& palette, const ISize& size, const ProfilePtr& profile);
    // Shares the tiles; change region = the whole image; emits nothing.
    DataPyramid(const DataPyramid& other);
    // Level 0 shares the source's channel objects (colour, alpha and extra
    // channels); from a level, its data is brought up to date first.
    explicit DataPyramid(const PixelPlane& plane);
    explicit DataPyramid(const PyramidLevel& level);
    // From the plane of a plane pyramid's level 0 (a scaled pyramid's level
    // 0 brought up to date first).
    explicit DataPyramid(const PyramidPP& pyramid);
    explicit DataPyramid(const PyramidScaledPP& pyramid);
    // Indexed: the channel as id 12 with the palette and profile.
    DataPyramid(const DataChannel& channel, const PalettePtr& palette, const ProfilePtr& profile);
    // The channel as the one channel id.
    DataPyramid(const DataChannel& channel, Channel id);
    ~DataPyramid() override;

    // Tests the format (fatal on ids outside 1..16, palette mismatches and
    // mixed or opaque sample types), then builds the levels.
    void Init(ISize size, const PixelFormat& format, const PalettePtr& palette, const ProfilePtr& profile,
        bool keepLevel0Empty);

    int GetLevelForSize(int size) const;
    int GetLevelForScale(double& zoom) const;

    const DataChannel* channelReadOnly(Channel c) const;
    const DataChannel* channelReadOnly(const IRect& r, Channel c) const;
    DataChannel* channelReadWrite(Channel c);
    DataChannel* channelReadWrite(const IRect& r, Channel c);
    DataChannel* channelWriteOnly(Channel c);
    DataChannel* channelWriteOnly(const IRect& r, Channel c);

    void internalValidateLevel(int level);
    void SetBaseLevel(int level, bool keepData);

    void NotifyChanges();
    void NotifyProfileChanged();
    void NotifyPaletteChanged();
    void setProfile(const ProfilePtr& profile);
    void setPalette(const PalettePtr& palette);
    void setSmooth(int smooth) { smoothing_ = smooth; }

    const PalettePtr& palette() const { return palette_; }
    const ProfilePtr& profile() const { return profile_; }
    int isSmooth() const { return smoothing_; }

    // Takes over the source's channel objects into the base level and marks
    // region (base-level coordinates) out of date; then one signal at most:
    // ProfileChanged (the source's profile and palette are taken), else
    // PaletteChanged (a palette of other content), else Updated. The caller
    // guarantees size, channel set and type match and that region covers
    // every difference.
    DataPyramid& FastUpdate(const PixelPlane& source, const ::Nuvel::Detail::tRegion<int>& region);
    DataPyramid& FastUpdate(const PyramidLevel& source, const ::Nuvel::Detail::tRegion<int>& region);
    // The plane of level 0 stands for a plane pyramid.
    DataPyramid& FastUpdate(const PyramidPP& source, const ::Nuvel::Detail::tRegion<int>& region);
    DataPyramid& FastUpdate(const PyramidScaledPP& source, const ::Nuvel::Detail::tRegion<int>& region);
    DataPyramid& FastUpdate(const DataPyramid& source, const ::Nuvel::Detail::tRegion<int>& region);
    DataPyramid& FastUpdate(Channel c, const DataChannel& channel, const ::Nuvel::Detail::tRegion<int>& region);

    // Take over another image: updated in place where size, type, channels
    // and palette presence allow (only the tiles that differ are reported),
    // rebuilt (Recreated) otherwise.
    DataPyramid& operator=(const PixelPlane& plane);
    DataPyramid& operator=(const PyramidLevel& level);
    DataPyramid& operator=(const PyramidPP& pyramid);
    DataPyramid& operator=(const PyramidScaledPP& pyramid);
    DataPyramid& operator=(const DataPyramid& other);
    DataPyramid& operator=(const DataChannel& channel);

    void fastDifferent(const DataPyramid& other, ::Nuvel::Detail::tRegion<int>& difference, bool level0) const;
    bool fastIsClone(const DataPyramid& other, bool level0) const;

    // Exchanges the images; both pyramids emit Recreated with one serial.
    void swap(DataPyramid& other);
    // A blank pyramid of the new size and the same format (data not kept).
    void resize(const ISize& size, bool keep);

    // The next serial number (never 0), process-wide.
    static uint32_t nextSerial();
    // Sets the counter, so tests can reach the wrap-around.
    static void setSerialCounter(uint32_t value);

    ::Nuvel::Detail::tRegion<int> changeRegion;
    int baseLevel = 0;
    std::vector<PyramidLevel> levels;

signals:
    void Recreated(int serial);
    void Updated(int serial);
    void PaletteChanged(int serial);
    void ProfileChanged(int serial);

protected:
    PalettePtr palette_;
    ProfilePtr profile_;
    int smoothing_ = 1;

private:
    void takeOwnership();
    // Shares the channel objects that get(id) gives into the base level.
    template <class Get>
    void shareChannels(Get&& get, const ::Nuvel::Detail::tRegion<int>& region, const ProfilePtr& profile,
        const PalettePtr& palette, const PyramidLevel* validate);
    void finishUpdate(const ProfilePtr& profile, const PalettePtr& palette);
    void moveBaseForReuse(int level);
};

// Sharing shortcuts of the region transfers: when the area is the source's
// whole area at offset (0, 0) and the pyramid's base level, sample type,
// profile, palette presence and channel set match the source, the pyramid
// takes the source's channels by FastUpdate and the result is true;
// otherwise nothing changes and the result is false. A pyramid source must
// have the same base level index.
bool shareWholeSource(DataPyramid& pyramid, const DataChannel& channel, Channel c, const ::Nuvel::Detail::tRegion<int>& area,
    const IPoint& offset);
bool shareWholeSource(DataPyramid& pyramid, const PixelPlane& source, const ChannelSet& channels,
    const ::Nuvel::Detail::tRegion<int>& area, const IPoint& offset);
bool shareWholeSource(DataPyramid& pyramid, const PyramidLevel& source, const ChannelSet& channels,
    const ::Nuvel::Detail::tRegion<int>& area, const IPoint& offset);
bool shareWholeSource(DataPyramid& pyramid, const DataPyramid& source, const ChannelSet& channels,
    const ::Nuvel::Detail::tRegion<int>& area, const IPoint& offset);

bool isCompatible(const PyramidLevel& level, const CMM::cProfile::ptr_t& profile);
bool isCompatible(const DataPyramid& pyramid, const CMM::cProfile::ptr_t& profile);

} // namespace DataStorage
} // namespace Nuvel
