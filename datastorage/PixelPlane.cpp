/*
 * Holds the channel table of one image and hands out channels for reading or writing, copying a
 * channel object only when a writer finds it shared. Constructors set the geometry first and then
 * fill the table, because blank channels take their size from the plane. Larger changes such as
 * assignment and resize build a second plane and swap it in, so the old contents are released with
 * that temporary after the locks are free. The table, count_ and commonType_ must change together
 * under lock_; helpers whose names end in Locked expect the caller to hold it.
 */
#include "datastorage/PixelPlane.h"

#include "datastorage/DataPyramid.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace Nuvel {
namespace DataStorage {

namespace {

// Holds one lock for a scope, so the many early returns below cannot leave it taken.
class Locked {
public:
    explicit Locked(const SpinLock& l) : l_(l) { l_.lock(); }
    ~Locked() { l_.unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    const SpinLock& l_;
};

// The locks of two planes. Taken in address order, so that two threads
// working on the same pair in opposite roles cannot block each other.
class LockedPair {
public:
    // std::less gives a total order even for unrelated addresses, which the built-in < does not
    // promise. If one thread calls a.swap(b) and another b.swap(a), both take the lower address
    // first. second_ is worked out from first_, so first_ must stay declared before it. When both
    // arguments are the same lock, second_ is null and the lock is taken once.
    LockedPair(const SpinLock& a, const SpinLock& b)
        : first_(std::less<const SpinLock*>()(&a, &b) ? a : b)
        , second_(&a == &b ? nullptr : (&first_ == &a ? &b : &a))
    {
        first_.lock();
        if (second_)
            second_->lock();
    }
    ~LockedPair()
    {
        if (second_)
            second_->unlock();
        first_.unlock();
    }
    LockedPair(const LockedPair&) = delete;
    LockedPair& operator=(const LockedPair&) = delete;

private:
    const SpinLock& first_;
    const SpinLock* second_;
};

} // namespace

PixelPlane::PixelPlane() = default;

PixelPlane::PixelPlane(const PixelFormat& format, const ISize& size, const ProfilePtr& profile)
    : profile_(profile)
{
    setGeometry(size.width, size.height);
    Locked guard(lock_);
    // A repeated id does not add a second channel: addChannelLocked keeps the existing one, or
    // converts it when the later descriptor has another type.
    for (int i = 0; i < format.count(); ++i) {
        const ChannelDescriptor& d = format[i];
        if (d.channel != chNone)
            addChannelLocked(Channel(d.channel), d.type);
    }
}

// commonType_ is set up front, so a plane made from an empty set still reports the requested type.
PixelPlane::PixelPlane(const ChannelSet& channels, int type, const ISize& size, const ProfilePtr& profile)
    : commonType_(type)
    , profile_(profile)
{
    setGeometry(size.width, size.height);
    Locked guard(lock_);
    for (Channel id : channels)
        addChannelLocked(id, type);
}

PixelPlane::PixelPlane(const PalettePtr& palette, const ISize& size, const ProfilePtr& profile)
    : palette_(palette)
    , profile_(profile)
{
    setGeometry(size.width, size.height);
    Locked guard(lock_);
    addChannelLocked(chIndexed, ChannelType_u8);
}

PixelPlane::PixelPlane(const DataChannel& channel, const PalettePtr& palette, const ProfilePtr& profile)
    : commonType_(channel.type())
    , palette_(palette)
    , profile_(profile)
{
    setGeometry(channel.width(), channel.height());
    Locked guard(lock_);
    addChannelLocked(chIndexed, channel);
}

PixelPlane::PixelPlane(const DataChannel& channel, Channel id) : commonType_(channel.type())
{
    setGeometry(channel.width(), channel.height());
    Locked guard(lock_);
    addChannelLocked(id, channel);
}

// The new plane starts with its own unlocked lock_; only the source's table needs guarding, since
// nobody else can see this object yet. Copying the handles raises the reference counts, and that
// is what later makes channelReadWrite copy before a write.
PixelPlane::PixelPlane(const PixelPlane& other)
    : RefCounted<>(other)
    , width_(other.width_)
    , height_(other.height_)
    , tilesAcross_(other.tilesAcross_)
    , tilesDown_(other.tilesDown_)
    , count_(other.count_)
    , commonType_(other.commonType_)
    , palette_(other.palette_)
    , profile_(other.profile_)
{
    Locked guard(other.lock_);
    for (int id = 0; id < kChannelCount; ++id)
        channels_[id] = other.channels_[id];
}

PixelPlane::PixelPlane(const PyramidLevel& level)
{
    setGeometry(level.width(), level.height());
    count_ = level.channelCount();
    commonType_ = level.channelType(chNone);
    // A level without an owner leaves both palette and profile null.
    if (level.owner) {
        palette_ = level.palette();
        profile_ = level.profile();
    }
    // Derive first (that can take long), then share under the lock.
    for (int id = 0; id < PyramidLevel::MaxChannels; ++id)
        if (level.hasChannel(Channel(id)))
            level.channelReadOnly(level.rect(), Channel(id));
    Locked guard(lock_);
    for (int id = 0; id < PyramidLevel::MaxChannels; ++id)
        channels_[id] = level.channels[id];
}

PixelPlane::PixelPlane(const DataPyramid& pyramid)
{
    if (pyramid.levels.empty())
        return;
    PixelPlane made(pyramid.levels[0]);
    // Set before the swap, so they replace whatever the level's constructor found.
    made.palette_ = pyramid.palette();
    made.profile_ = pyramid.profile();
    swap(made);
}

PixelPlane& PixelPlane::operator=(const PyramidLevel& level)
{
    PixelPlane made(level);
    swap(made);
    return *this;
}

PixelPlane& PixelPlane::operator=(const DataPyramid& pyramid)
{
    PixelPlane made(pyramid);
    swap(made);
    return *this;
}

PixelPlane& PixelPlane::operator=(const PixelPlane& other)
{
    if (this != &other) {
        PixelPlane copy(other);
        swap(copy);
    }
    return *this;
}

// Members go in reverse order: the channels from 24 down to 0, then the
// profile, then the palette.
PixelPlane::~PixelPlane() = default;

// Tile counts round up: a width of 64 gives 1 tile, 65 gives 2 and 0 gives none. Negative sizes
// become 0. The channels themselves are not resized here.
void PixelPlane::setGeometry(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    tilesAcross_ = (width_ + 63) / 64;
    tilesDown_ = (height_ + 63) / 64;
}

// Rounds each side up to a multiple of 64, so a 100 by 64 plane gives 128 by 64. Differences are
// reported in whole tiles, and this is their largest extent.
IRect PixelPlane::wholeTileGrid() const
{
    return IRect(0, 0, (width_ + 63) & ~63, (height_ + 63) & ~63);
}

// Channel access.

bool PixelPlane::hasChannel(Channel id) const
{
    if (!validId(id))
        return false;
    Locked guard(lock_);
    return bool(channels_[id]);
}

ChannelType PixelPlane::channelType(Channel id) const
{
    if (id == chNone)
        return commonType_;
    if (!validId(id))
        return 0;
    Locked guard(lock_);
    return channels_[id] ? channels_[id]->type() : 0;
}

// Can give a type where commonType_ is 0: if the channels from chGray to chIndexed are all u8 and
// one outside that range is u16, the result is u8. Two types within the range, or no channel
// there, give 0.
ChannelType PixelPlane::colorChannelType() const
{
    if (commonType_ != 0)
        return commonType_;
    Locked guard(lock_);
    ChannelType type = 0;
    for (int id = chGray; id <= chIndexed; ++id) {
        if (!channels_[id])
            continue;
        if (type == 0)
            type = channels_[id]->type();
        else if (type != channels_[id]->type())
            return 0;
    }
    return type;
}

// The lock covers the lookup only, not the use of the returned pointer, and no reference is handed
// out with it.
const DataChannel* PixelPlane::channelReadOnly(Channel id) const
{
    if (!validId(id))
        return nullptr;
    Locked guard(lock_);
    return channels_[id].get();
}

DataChannel* PixelPlane::channelReadWrite(Channel id)
{
    if (!validId(id))
        return nullptr;
    // Declared before the guard so that it is destroyed after the unlock. If the other holders let
    // go meanwhile, this is the last reference, and the channel is then freed outside the spin
    // lock.
    SmartPtr<DataChannel> old;
    Locked guard(lock_);
    SmartPtr<DataChannel>& entry = channels_[id];
    // A count of 1 means this plane is the sole holder and may write in place; from 2 on, another
    // holder would see the change.
    if (entry && entry->refCount() >= 2) {
        old = entry;
        entry = SmartPtr<DataChannel>(new DataChannel(*old));
    }
    return entry.get();
}

// Skips the copy that channelReadWrite makes: a shared channel is replaced by a blank one of the
// same size and type, so its old samples are gone from this plane. A channel held here alone is
// returned with its contents.
DataChannel* PixelPlane::channelWriteOnly(Channel id)
{
    if (!validId(id))
        return nullptr;
    Locked guard(lock_);
    SmartPtr<DataChannel>& entry = channels_[id];
    if (entry && entry->refCount() >= 2)
        entry = SmartPtr<DataChannel>(new DataChannel(entry->size(), entry->type()));
    return entry.get();
}

DataChannel* PixelPlane::channelWriteOnly(const IRect& rect, Channel id)
{
    // Samples outside a partial rectangle must survive, so only the exact plane rectangle may take
    // the discarding path.
    return rect == IRect(0, 0, width_, height_) ? channelWriteOnly(id) : channelReadWrite(id);
}

// Channel management.

void PixelPlane::addChannelLocked(Channel id, int type)
{
    if (!validId(id))
        return;
    SmartPtr<DataChannel>& entry = channels_[id];
    if (entry) {
        if (entry->type() == type)
            return;
        // An existing channel is converted with its samples kept, and count_ stays the same
        // because the id was already present.
        entry = SmartPtr<DataChannel>(new DataChannel(*entry, type));
    } else {
        entry = SmartPtr<DataChannel>(new DataChannel(ISize(width_, height_), type));
        ++count_;
    }
    // With a single channel its type is the common type, also after a conversion. With more, one
    // differing type is enough to make it 0.
    if (count_ == 1)
        commonType_ = type;
    else if (commonType_ != type)
        commonType_ = 0;
}

void PixelPlane::addChannelLocked(Channel id, const DataChannel& channel)
{
    if (!validId(id))
        return;
    // Wraps the channel in a new object for this plane, so the caller's own object never enters
    // the table.
    SmartPtr<DataChannel> fresh(new DataChannel(channel));
    if (!channels_[id])
        ++count_;
    channels_[id].swap(fresh);
    // A channel that is alone in the plane dictates its size, even when it replaced an earlier one
    // under the same id. Beside other channels the geometry is left alone, so the caller must pass
    // a channel of matching size.
    if (count_ == 1) {
        commonType_ = channel.type();
        setGeometry(channel.width(), channel.height());
    } else if (commonType_ != channel.type()) {
        commonType_ = 0;
    }
}

void PixelPlane::addChannel(Channel id, int type)
{
    Locked guard(lock_);
    addChannelLocked(id, type);
}

void PixelPlane::addChannel(Channel id, const DataChannel& channel)
{
    Locked guard(lock_);
    addChannelLocked(id, channel);
}

void PixelPlane::dropChannel(Channel id)
{
    if (!validId(id))
        return;
    // Outlives the guard declared after it, so the channel is released once the lock is free.
    SmartPtr<DataChannel> dropped;
    Locked guard(lock_);
    if (!channels_[id])
        return;
    dropped.swap(channels_[id]);
    --count_;
    if (count_ == 0) {
        // Removing a channel can only make the types more alike, so a non-zero common type stays
        // right and only 0 needs another look. With u8, u16 and u8, dropping the u16 channel
        // brings the common type back to u8.
        commonType_ = 0;
    } else if (commonType_ == 0) {
        ChannelType type = 0;
        bool same = true;
        for (int i = 1; i < kChannelCount && same; ++i) {
            if (!channels_[i])
                continue;
            if (type == 0)
                type = channels_[i]->type();
            else
                same = type == channels_[i]->type();
        }
        if (same)
            commonType_ = type;
    }
}

// Since count_ is not adjusted, swapping a null handle with a present channel, or the reverse,
// makes check() fail until the caller restores the balance.
void PixelPlane::swapChannel(Channel id, SmartPtr<DataChannel>& channel)
{
    if (!validId(id))
        return;
    Locked guard(lock_);
    channels_[id].swap(channel);
}

bool PixelPlane::setDataType(int type, bool convert)
{
    Locked guard(lock_);
    bool allOfType = true;
    for (int id = 0; id < kChannelCount; ++id) {
        SmartPtr<DataChannel>& entry = channels_[id];
        if (!entry || entry->type() == type)
            continue;
        // Conversion needs standard types on both sides; any other channel keeps its type and
        // samples.
        if (isTypedChannelType(type) && isTypedChannelType(entry->type())) {
            if (convert)
                entry = SmartPtr<DataChannel>(new DataChannel(*entry, type));
            else
                entry = SmartPtr<DataChannel>(new DataChannel(ISize(width_, height_), type));
        } else {
            allOfType = false;
        }
    }
    // Also reached when the plane has no channels, which then takes type as its common type. If a
    // channel was passed over, the old value stands: a converted channel and a skipped one
    // differed before and still do.
    if (allOfType)
        commonType_ = type;
    return allOfType || !convert;
}

void PixelPlane::resize(const ISize& size, bool keep)
{
    PixelPlane fresh;
    fresh.setGeometry(size.width, size.height);
    // The table of fresh is filled directly below, past addChannelLocked, so the count and common
    // type must be carried over by hand.
    fresh.count_ = count_;
    fresh.commonType_ = commonType_;
    fresh.palette_ = palette_;
    fresh.profile_ = profile_;
    {
        Locked guard(lock_);
        for (int id = 0; id < kChannelCount; ++id) {
            if (!channels_[id])
                continue;
            if (keep) {
                fresh.channels_[id] = channels_[id];
                // Both planes hold the channel at this point, so channelReadWrite sees at least
                // two references and gives fresh its own copy. Without that step the resize would
                // change this plane's channel too. Taking the lock of fresh while holding lock_
                // cannot block, as fresh is local.
                fresh.channelReadWrite(Channel(id))->resize(fresh.size(), true);
            } else {
                fresh.channels_[id] = SmartPtr<DataChannel>(new DataChannel(fresh.size(), channels_[id]->type()));
            }
        }
    }
    // Must stay outside the block above, because swap takes lock_ itself.
    swap(fresh);
}

// Exchanges handles only, so no channel is copied and channel pointers obtained earlier now belong
// to the other plane. The reference counts of the two planes stay with their objects.
void PixelPlane::swap(PixelPlane& other)
{
    if (this == &other)
        return;
    LockedPair guard(lock_, other.lock_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(tilesAcross_, other.tilesAcross_);
    std::swap(tilesDown_, other.tilesDown_);
    std::swap(count_, other.count_);
    std::swap(commonType_, other.commonType_);
    std::swap(palette_, other.palette_);
    profile_.swap(other.profile_);
    for (int id = 0; id < kChannelCount; ++id)
        channels_[id].swap(other.channels_[id]);
}

// Queries and settings.

ChannelSet PixelPlane::channelSet(ChannelFilter filter) const
{
    ChannelSet set;
    Locked guard(lock_);
    // Starts at 1: an entry under id 0 is not reported, here or in pixelFormat.
    for (int id = 1; id < kChannelCount; ++id)
        if (channels_[id] && (channelGroup(id) & filter))
            set.add(Channel(id));
    return set;
}

// Entries follow ascending ids, each with its channel's own type. A PixelFormat holds 16 entries,
// so with more matching channels the highest ids are left out.
PixelFormat PixelPlane::pixelFormat(ChannelFilter filter) const
{
    PixelFormat format;
    Locked guard(lock_);
    for (int id = 1; id < kChannelCount; ++id)
        if (channels_[id] && (channelGroup(id) & filter))
            format.addChannel(Channel(id), channels_[id]->type());
    return format;
}

void PixelPlane::setProfile(const ProfilePtr& profile)
{
    if (profile_ != profile)
        profile_ = profile;
}

void PixelPlane::setPalette(const PalettePtr& palette)
{
    if (palette_ == palette)
        return;
    // Different objects with equal content count as the same palette, whereas setProfile compares
    // the pointers alone.
    if (palette_ && palette && *palette_.get() == *palette.get())
        return;
    palette_ = palette;
}

bool PixelPlane::check() const
{
    int present = 0;
    for (int id = 0; id < kChannelCount; ++id) {
        const DataChannel* c = channels_[id].get();
        if (!c)
            continue;
        ++present;
        // Compares tile counts and not pixel sizes: a channel 60 wide passes in a plane 64 wide,
        // since both need one tile.
        if (c->tilesAcross() != tilesAcross_ || c->tilesDown() != tilesDown_)
            return false;
    }
    return present == count_;
}

bool PixelPlane::fastIsClone(const PixelPlane& other) const
{
    // Comes first because profiles are compared by identity: two equal profiles in separate
    // objects already give false. The palettes play no part in the result.
    if (profile_ != other.profile_)
        return false;
    if (&other == this)
        return true;
    LockedPair guard(lock_, other.lock_);
    for (int id = 0; id < kChannelCount; ++id) {
        const DataChannel* a = channels_[id].get();
        const DataChannel* b = other.channels_[id].get();
        if (!a && !b)
            continue;
        if (!a || !b || !a->fastIsClone(*b))
            return false;
    }
    return true;
}

void PixelPlane::fastDifferent(const PixelPlane& other, Detail::tRegion<int>& region) const
{
    if (profile_ != other.profile_) {
        region = wholeTileGrid();
        return;
    }
    // The caller's region is replaced, not added to, so comparing a plane with itself gives an
    // empty region.
    region = Detail::tRegion<int>();
    if (&other == this)
        return;
    LockedPair guard(lock_, other.lock_);
    for (int id = 0; id < kChannelCount; ++id) {
        const DataChannel* a = channels_[id].get();
        const DataChannel* b = other.channels_[id].get();
        if (!a && !b)
            continue;
        // A channel present on one side only has no tiles to compare with, so the whole grid is
        // reported. The loop can stop there, as further channels could add nothing within the
        // plane.
        if (!a || !b) {
            region = wholeTileGrid();
            return;
        }
        a->fastAddDifferences(*b, region);
    }
}

bool isCompatible(const PixelPlane& plane, const PixelPlane::ProfilePtr& profile)
{
    // Only a plane with both sides 0 counts as empty here; one of 0 by 5 still has its channels
    // tested.
    if ((plane.width() == 0 && plane.height() == 0) || !profile)
        return true;
    using namespace Nuvel::CMM;
    const icColorSpaceSignature space = profile->ColorSpace();
    switch (plane.channelSet(cfAll).colorSpace()) {
    case csGray:
        return space == icSigGrayData;
    case csRGB:
    // Indexed samples stand for palette colours, so such a plane is matched with an RGB profile.
    case csIndexed:
        return space == icSigRgbData;
    case csCMYK:
        return space == icSigCmykData;
    case csLab:
        return space == icSigLabData;
    default:
        return false;
    }
}

} // namespace DataStorage
} // namespace Nuvel
