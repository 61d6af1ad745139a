#pragma once
// One image: a size, one separately stored DataChannel per channel id
// present (ids 0 to 24), an optional palette, an optional colour profile and
// the sample type common to its channels (0 when they differ).
//
// Planes are cheap to copy: a copy shares every channel object (25 counted
// pointer copies). A channel is copied only when a plane asks for write
// access while another holder still has it (channelReadWrite), and that copy
// shares all tiles; tiles are copied one by one as they are written.
//
// Accessors return plain pointers, valid while the plane holds that channel
// (until it drops, replaces or resizes it, or until a later write access
// replaces a channel shared at that moment).
//
// Threads: a spin lock guards the channel table, the count and the common
// type; operations on two planes take this plane's lock first. Profiles are
// compared by identity, never by content. No operation reports errors;
// channel ids outside 0..24 are ignored (null, 0 or no change).

#include "datastorage/Channel.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPalette.h"
#include "datastorage/PixelFormat.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/RefCounted.h"
#include "base/Size.h"
#include "base/SpinLock.h"

#include "cmm/cProfile.h"

namespace Nuvel {
namespace DataStorage {

class DataPyramid;
class PyramidLevel;

class PixelPlane : public RefCounted<> {
public:
    typedef SmartPtr<PixelPlane> ptr_t;
    typedef SharedPtr<PixelPlane, CloneViaCopyConstructor> shared_ptr_t;
    typedef SmartPtr<CMM::cProfile> ProfilePtr;
    typedef SharedPtr<DataPalette, CloneViaCopyConstructor> PalettePtr;

    PixelPlane();
    // Blank channels of the format's descriptors, in order (skips excepted).
    PixelPlane(const PixelFormat& format, const ISize& size, const ProfilePtr& profile);
    // Blank channels of type for the members of the set, ascending.
    PixelPlane(const ChannelSet& channels, int type, const ISize& size, const ProfilePtr& profile);
    // An indexed plane: a blank u8 channel Indexed and the palette.
    PixelPlane(const PalettePtr& palette, const ISize& size, const ProfilePtr& profile);
    // An indexed plane around a channel (shared).
    PixelPlane(const DataChannel& channel, const PalettePtr& palette, const ProfilePtr& profile);
    // A one-channel plane around a channel (shared).
    PixelPlane(const DataChannel& channel, Channel id);
    // A plane sharing the level's channel objects (ids 0..16), each first
    // brought up to date over the whole level; the palette and profile are
    // the level's owner's.
    explicit PixelPlane(const PyramidLevel& level);
    // The pyramid's level 0 as above, with the pyramid's palette and
    // profile; an empty plane for a pyramid without levels.
    explicit PixelPlane(const DataPyramid& pyramid);
    PixelPlane(const PixelPlane& other);
    PixelPlane& operator=(const PixelPlane& other);
    // A plane made from the level or pyramid, swapped in.
    PixelPlane& operator=(const PyramidLevel& level);
    PixelPlane& operator=(const DataPyramid& pyramid);
    ~PixelPlane() override;

    int width() const { return width_; }
    int height() const { return height_; }
    ISize size() const { return ISize(width_, height_); }
    IRect rect() const { return IRect(0, 0, width_, height_); }
    int tilesAcross() const { return tilesAcross_; }
    int tilesDown() const { return tilesDown_; }
    int count() const { return count_; }
    ChannelType commonType() const { return commonType_; }
    const PalettePtr& palette() const { return palette_; }
    const ProfilePtr& profile() const { return profile_; }

    // Channel access.
    bool hasChannel(Channel id) const;
    // The channel's type, 0 when absent; id 0 gives the common type.
    ChannelType channelType(Channel id) const;
    // The common type, else the type shared by the colour channels present.
    ChannelType colorChannelType() const;
    const DataChannel* channelReadOnly(Channel id) const;
    const DataChannel* channelReadOnly(const IRect&, Channel id) const { return channelReadOnly(id); }
    // The channel made private to this plane (it still shares its tiles).
    DataChannel* channelReadWrite(Channel id);
    DataChannel* channelReadWrite(const IRect&, Channel id) { return channelReadWrite(id); }
    // The channel, replaced by a blank one when shared: the caller
    // overwrites every sample.
    DataChannel* channelWriteOnly(Channel id);
    // channelWriteOnly for the whole plane, channelReadWrite for a part.
    DataChannel* channelWriteOnly(const IRect& rect, Channel id);

    // Channel management.
    void addChannel(Channel id, int type);
    void addChannel(Channel id, const DataChannel& channel);
    void dropChannel(Channel id);
    // Exchanges the entry with the handle; count, type and size untouched.
    void swapChannel(Channel id, SmartPtr<DataChannel>& channel);
    // Converts (or blanks) the channels of standard types to type; true
    // when every channel has it afterwards or convert is false.
    bool setDataType(int type, bool convert);
    void resize(const ISize& size, bool keep);
    void swap(PixelPlane& other);

    // Queries and settings.
    ChannelSet channelSet(ChannelFilter filter) const;
    PixelFormat pixelFormat(ChannelFilter filter) const;
    void setProfile(const ProfilePtr& profile);
    // Keeps the current palette when the new one has the same content.
    void setPalette(const PalettePtr& palette);
    bool check() const;
    bool fastIsClone(const PixelPlane& other) const;
    // The tiles where the planes may differ (a conservative estimate).
    void fastDifferent(const PixelPlane& other, Nuvel::Detail::tRegion<int>& region) const;

private:
    static bool validId(int id) { return id >= 0 && id < kChannelCount; }
    void setGeometry(int width, int height);
    // Lock held.
    void addChannelLocked(Channel id, int type);
    void addChannelLocked(Channel id, const DataChannel& channel);
    IRect wholeTileGrid() const;

    int width_ = 0;
    int height_ = 0;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    int count_ = 0;
    ChannelType commonType_ = 0;
    PalettePtr palette_;
    ProfilePtr profile_;
    SmartPtr<DataChannel> channels_[kChannelCount];
    SpinLock lock_;
};

// Whether the plane's colour channels fit the profile's colour space (an
// empty plane or a null profile always do).
bool isCompatible(const PixelPlane& plane, const PixelPlane::ProfilePtr& profile);

} // namespace DataStorage
} // namespace Nuvel
