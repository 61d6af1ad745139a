// Data pyramids taking over other images by sharing channel objects: fast
// updates, assignments, construction from images, comparisons and the
// sharing shortcuts of the region transfers.

#include "datastorage/DataPyramid.h"

#include "datastorage/PixelPlane.h"
#include "datastorage/PyramidPP.h"
#include "datastorage/PyramidScaledPP.h"

namespace Nuvel {
namespace DataStorage {

namespace {

using Area = Detail::tRegion<int>;

// A handle on a channel object another image holds: both share it, and
// either side makes it private before writing.
DataChannel::ptr_t shared(const DataChannel* ch) { return DataChannel::ptr_t(const_cast<DataChannel*>(ch)); }

// A size with either side 0 or less counts as 64 x 64, so assigning a 0 x 50 image can reuse a
// pyramid whose level 0 is 64 x 64 instead of rebuilding it.
ISize effective(const ISize& s) { return (s.width > 0 && s.height > 0) ? s : ISize(64, 64); }

// Identity is tried first, then content. Two nulls are the same, and a null never equals a
// palette.
bool samePalettes(const DataPalette* a, const DataPalette* b) { return a == b || (a && b && *a == *b); }

// The plane that stands for a plane pyramid: level 0's (an empty plane
// without levels).
const PixelPlane& planeOf(const PyramidPP& p)
{
    static const PixelPlane none;
    return p.levels.empty() ? none : p.levels[0].plane;
}

// Type of the present channel with the lowest id, or 0 for a plane with no channels. The
// assignment from a plane compares it with the type of the pyramid's own level 0.
ChannelType planeFirstType(const PixelPlane& p)
{
    for (int i = 0; i < PyramidLevel::MaxChannels; ++i)
        if (p.hasChannel(Channel(i)))
            return p.channelType(Channel(i));
    return 0;
}

} // namespace

// ---- comparisons ---------------------------------------------------------

void PyramidLevel::fastDifferent(const PyramidLevel& other, Area& difference) const
{
    // Profiles are compared by address: two profile objects with equal content still make the
    // whole level count as different. The owners are tested before they are dereferenced.
    if (level != other.level || !owner || !other.owner || owner->profile().get() != other.owner->profile().get()) {
        difference = Area(rect());
        return;
    }
    // The caller's region is replaced, not extended; from here on the differences of all channels
    // add up in it.
    difference.clear();
    for (int i = 0; i < MaxChannels; ++i) {
        const bool here = bool(channels[i]), there = bool(other.channels[i]);
        if (!here && !there)
            continue;
        // A channel that only one side has differs everywhere, so the remaining channels need no
        // look.
        if (here != there) {
            difference = Area(rect());
            return;
        }
        // Levels other than the base are derived lazily, so their tiles may be out of date. Both
        // sides are brought up to date first, or the comparison would judge old tiles. The second
        // rectangle is clipped because ValidateData takes only areas within its level.
        if (level != owner->baseLevel) {
            ValidateData(rect(), Channel(i));
            other.ValidateData(rect() & other.rect(), Channel(i));
        }
        channels[i]->fastAddDifferences(*other.channels[i], difference);
    }
}

// Unlike fastDifferent this stops at the first mismatch. A level without an owner is a clone of
// nothing, not even of itself, because that test comes before the one for equal owners.
bool PyramidLevel::fastIsClone(const PyramidLevel& other) const
{
    if (level != other.level)
        return false;
    if (!owner || !other.owner || owner->profile().get() != other.owner->profile().get())
        return false;
    // One owner and one level index are taken to mean the same level, so no channel is looked at.
    if (owner == other.owner)
        return true;
    for (int i = 0; i < MaxChannels; ++i) {
        const bool here = bool(channels[i]), there = bool(other.channels[i]);
        if (here != there)
            return false;
        if (!here)
            continue;
        // As in fastDifferent, derived tiles are made current before their identity says anything
        // about the image.
        if (level != owner->baseLevel) {
            ValidateData(rect(), Channel(i));
            other.ValidateData(rect() & other.rect(), Channel(i));
        }
        if (!channels[i]->fastIsClone(*other.channels[i]))
            return false;
    }
    return true;
}

void DataPyramid::fastDifferent(const DataPyramid& other, Area& difference, bool level0) const
{
    // Without levels here there is nothing to differ, so the region is empty. If only the other
    // side has none, all of level 0 is reported, even when the caller asked for the base level.
    if (levels.empty() || other.levels.empty()) {
        difference = levels.empty() ? Area() : Area(levels[0].rect());
        return;
    }
    // The region is in level-0 coordinates if level0 is set, else in those of this pyramid's base
    // level. Base levels with different indices go to the level comparison, which then reports the
    // whole level.
    if (level0)
        levels[0].fastDifferent(other.levels[0], difference);
    else if (size_t(baseLevel) < other.levels.size())
        levels[size_t(baseLevel)].fastDifferent(other.levels[size_t(other.baseLevel)], difference);
    else
        difference = Area(levels[size_t(baseLevel)].rect());
}

bool DataPyramid::fastIsClone(const DataPyramid& other, bool level0) const
{
    // Two pyramids without levels are clones; one with and one without are not.
    if (levels.empty() || other.levels.empty())
        return levels.empty() && other.levels.empty();
    // With level0 false, pyramids with different base indices are never clones, since the level
    // comparison turns down unequal indices.
    return level0 ? levels[0].fastIsClone(other.levels[0])
                  : levels[size_t(baseLevel)].fastIsClone(other.levels[size_t(other.baseLevel)]);
}

// ---- fast updates --------------------------------------------------------------

template <class Get>
void DataPyramid::shareChannels(Get&& get, const Area& region, const ProfilePtr& profile, const PalettePtr& palette,
    const PyramidLevel* validate)
{
    // Common path of the fast updates from planes and levels: bring the source up to date, take
    // its channel object, mark the region out of date, and only then emit. The signal comes last
    // because receivers read the pyramid inside their slot.
    if (!levels.empty()) {
        PyramidLevel& base = levels[size_t(baseLevel)];
        bool first = true;
        for (Channel c : levels[0].channelSet(cfColor | cfAlpha)) {
            // The region is in base-level coordinates of this pyramid, so it is clipped to the
            // source level before ValidateData. Only the region is derived, which is why it has to
            // cover every difference.
            if (validate)
                for (const IRect& r : region)
                    validate->ValidateData(r & validate->rect(), c);
            // When get gives null, the base keeps the channel object it already has.
            if (const DataChannel* ch = get(c))
                base.channels[c] = shared(ch);
            // The region is marked once per update, with the first channel of the set as argument,
            // and not again for the others.
            if (first)
                for (const IRect& r : region)
                    base.InvalidateData(r, c);
            first = false;
        }
    }
    finishUpdate(profile, palette);
}

// Picks one signal in a fixed order. A new profile brings the palette along, so a palette change
// at the same time has no signal of its own.
void DataPyramid::finishUpdate(const ProfilePtr& profile, const PalettePtr& palette)
{
    if (profile.get() != profile_.get()) {
        profile_ = profile;
        palette_ = palette;
        NotifyProfileChanged();
        return;
    }
    // A palette of equal content at another address is not taken: the old object stays and the
    // update counts as a plain change. A pyramid without a palette does not gain one here; that
    // happens only together with a new profile.
    if (palette_.get() && palette.get() != palette_.get() && !samePalettes(palette.get(), palette_.get())) {
        palette_ = palette;
        NotifyPaletteChanged();
        return;
    }
    NotifyChanges();
}

DataPyramid& DataPyramid::FastUpdate(const PixelPlane& source, const Area& region)
{
    shareChannels([&](Channel c) { return source.channelReadOnly(c); }, region, source.profile(), source.palette(),
        nullptr);
    return *this;
}

DataPyramid& DataPyramid::FastUpdate(const PyramidLevel& source, const Area& region)
{
    // A level without an owner counts as having neither profile nor palette. If this pyramid has a
    // profile, such an update drops it and ends in the profile branch of finishUpdate. The statics
    // give both arms of the conditional an object to refer to.
    static const ProfilePtr noProfile;
    static const PalettePtr noPalette;
    // The unsigned comparison turns away negative ids as well as those above 16. The source level
    // is passed on for validation because it may be a derived one.
    shareChannels([&](Channel c) { return unsigned(c) < 17u ? source.channels[c].get() : nullptr; }, region,
        source.owner ? source.profile() : noProfile, source.owner ? source.palette() : noPalette, &source);
    return *this;
}

DataPyramid& DataPyramid::FastUpdate(const PyramidPP& source, const Area& region)
{
    return FastUpdate(planeOf(source), region);
}

DataPyramid& DataPyramid::FastUpdate(const PyramidScaledPP& source, const Area& region)
{
    return FastUpdate(source.validatedBase(), region);
}

DataPyramid& DataPyramid::FastUpdate(const DataPyramid& source, const Area& region)
{
    // Nothing is taken over when the source is this pyramid or has no level at this base index;
    // changes collected so far are still announced.
    if (&source == this || size_t(baseLevel) >= source.levels.size()) {
        NotifyChanges();
        return *this;
    }
    // The level is chosen by this pyramid's base index, whatever the source's own base is. If it
    // is a derived level there, the validation in shareChannels fills the region first.
    return FastUpdate(source.levels[size_t(baseLevel)], region);
}

DataPyramid& DataPyramid::FastUpdate(Channel c, const DataChannel& channel, const Area& region)
{
    if (!levels.empty() && unsigned(c) < unsigned(PyramidLevel::MaxChannels)) {
        PyramidLevel& base = levels[size_t(baseLevel)];
        // The caller's channel comes as a plain reference with a lifetime unknown here, so the
        // base gets a channel object of its own rather than a handle on that one.
        base.channels[c] = DataChannel::ptr_t(new DataChannel(channel));
        for (const IRect& r : region)
            base.InvalidateData(r, c);
    }
    NotifyChanges();
    return *this;
}

// ---- construction from images ----------------------------------------------

DataPyramid::DataPyramid(const PixelPlane& plane) : QObject(nullptr)
{
    // Init is told to leave level 0 empty because its channels are put in right afterwards as
    // handles on the plane's objects.
    const PixelFormat format = plane.pixelFormat(cfColor | cfAlpha);
    Init(plane.size(), format, plane.palette(), plane.profile(), true);
    for (int i = 0; i < format.count(); ++i)
        if (format[i].channel > 0)
            levels[0].channels[format[i].channel] = shared(plane.channelReadOnly(Channel(format[i].channel)));
}

DataPyramid::DataPyramid(const PyramidLevel& level) : QObject(nullptr)
{
    const PixelFormat format = level.pixelFormat(cfColor | cfAlpha);
    Init(level.size, format, level.owner ? level.palette() : PalettePtr(), level.owner ? level.profile() : ProfilePtr(),
        true);
    for (int i = 0; i < format.count(); ++i) {
        const Channel c = Channel(format[i].channel);
        if (c <= 0)
            continue;
        // The source is derived over the full area before its object is taken: here it becomes
        // base data, and this pyramid has no link back through which a stale tile could be derived
        // later.
        level.ValidateData(levels[0].rect() & level.rect(), c);
        levels[0].channels[c] = level.channels[c];
    }
}

DataPyramid::DataPyramid(const PyramidPP& pyramid) : DataPyramid(planeOf(pyramid)) {}

DataPyramid::DataPyramid(const PyramidScaledPP& pyramid) : DataPyramid(pyramid.validatedBase()) {}

DataPyramid::DataPyramid(const DataChannel& channel, const PalettePtr& palette, const ProfilePtr& profile)
    : QObject(nullptr)
{
    // Palette indices are labels, not amounts: a mean of entries 2 and 10 would name the unrelated
    // entry 6. Smoothing is off before Init builds the levels.
    smoothing_ = 0;
    PixelFormat format;
    format.addChannel(chIndexed, ChannelType_u8);
    Init(channel.size(), format, palette, profile, true);
    levels[0].channels[chIndexed] = DataChannel::ptr_t(new DataChannel(channel));
}

DataPyramid::DataPyramid(const DataChannel& channel, Channel id) : QObject(nullptr)
{
    PixelFormat format;
    format.addChannel(id, channel.type());
    // The id goes through the format test in Init, which is fatal outside 1 to 16, before it is
    // used as an array index below.
    Init(channel.size(), format, PalettePtr(), ProfilePtr(), true);
    levels[0].channels[id] = DataChannel::ptr_t(new DataChannel(channel));
}

// ---- assignment --------------------------------------------------------------

// The reuse paths move the base level like SetBaseLevel without keeping
// data: every level is derived again from the new base.
void DataPyramid::moveBaseForReuse(int level)
{
    if (level != baseLevel)
        SetBaseLevel(level, false);
}

DataPyramid& DataPyramid::operator=(const PixelPlane& plane)
{
    // The plane's whole channel set is compared with the colour and alpha channels here, so a
    // plane with a channel outside those two groups leads to a rebuild.
    const bool reuse = !levels.empty() && levels[0].size == effective(plane.size()) &&
        levels[0].channelType(chNone) == planeFirstType(plane) &&
        plane.channelSet(cfAll) == levels[0].channelSet(cfColor | cfAlpha) &&
        bool(palette_.get()) == bool(plane.palette().get());
    if (!reuse) {
        // The new image is complete before the exchange; the old one leaves with the temporary at
        // the end of the block.
        DataPyramid fresh(plane);
        swap(fresh);
        return *this;
    }
    Area d;
    if (plane.profile().get() != profile_.get()) {
        d = Area(levels[0].rect());
    } else {
        // Areas already out of date are counted as different from the start: their tiles no longer
        // stand for the current image, so equal tiles there would not prove that readers see no
        // change.
        d = levels[0].invalidRegion;
        for (Channel c : levels[0].channelSet(cfColor | cfAlpha))
            if (levels[0].channels[c] && plane.channelReadOnly(c))
                levels[0].channels[c]->fastAddDifferences(*plane.channelReadOnly(c), d);
    }
    // The comparison has to come before this move, which does not keep the data of level 0. The
    // change region is extended before FastUpdate, whose signal lets receivers read it and then
    // empties it.
    moveBaseForReuse(0);
    changeRegion.Include(d);
    return FastUpdate(plane, d);
}

DataPyramid& DataPyramid::operator=(const PyramidLevel& level)
{
    // The owner is tested before the palette is asked for, and the code after the reuse test
    // relies on it too. A level without an owner is therefore always handled by a rebuild.
    const bool reuse = !levels.empty() && levels[0].size == effective(level.size) &&
        levels[0].channelType(chNone) == level.channelType(chNone) &&
        level.channelSet(cfColor | cfAlpha) == levels[0].channelSet(cfColor | cfAlpha) && level.owner &&
        bool(palette_.get()) == bool(level.palette().get());
    if (!reuse) {
        DataPyramid fresh(level);
        swap(fresh);
        return *this;
    }
    Area d;
    // Smoothing counts like the profile: equal level-0 tiles would still give different coarser
    // levels, so a change of it reports the whole image.
    if (level.profile().get() == profile_.get() && level.isSmooth() == smoothing_) {
        d = levels[0].invalidRegion;
        for (Channel c : levels[0].channelSet(cfColor | cfAlpha)) {
            level.ValidateData(level.rect(), c);
            levels[0].channels[c]->fastAddDifferences(*level.channels[c], d);
        }
    } else {
        d = Area(levels[0].rect());
    }
    moveBaseForReuse(0);
    changeRegion.Include(d);
    // Set before the update emits, so that tiles derived inside a receiver's slot already use the
    // new setting.
    smoothing_ = level.isSmooth();
    return FastUpdate(level, d);
}

DataPyramid& DataPyramid::operator=(const PyramidPP& pyramid) { return *this = planeOf(pyramid); }

DataPyramid& DataPyramid::operator=(const PyramidScaledPP& pyramid) { return *this = pyramid.validatedBase(); }

DataPyramid& DataPyramid::operator=(const DataPyramid& other)
{
    if (&other == this)
        return *this;
    const ISize size = other.levels.empty() ? ISize(0, 0) : other.levels[0].size;
    // The level counts must agree as well, because the other pyramid's base index is used on this
    // one's levels below.
    const bool reuse = !levels.empty() && !other.levels.empty() && levels[0].size == effective(size) &&
        levels[0].channelType(chNone) == other.levels[0].channelType(chNone) &&
        other.levels[0].channelSet(cfColor | cfAlpha) == levels[0].channelSet(cfColor | cfAlpha) &&
        bool(palette_.get()) == bool(other.palette_.get()) && other.levels.size() == levels.size();
    if (!reuse) {
        DataPyramid fresh(other);
        swap(fresh);
        return *this;
    }
    const int B = other.baseLevel;
    // Here the move comes before the comparison: d is built from level B as it stands once it is
    // the base, and FastUpdate fills whichever level is the base, so the two must be the same.
    moveBaseForReuse(B);
    Area d;
    if (other.profile_.get() == profile_.get() && other.smoothing_ == smoothing_) {
        d = levels[size_t(B)].invalidRegion;
        for (Channel c : levels[0].channelSet(cfColor | cfAlpha))
            if (levels[size_t(B)].channels[c] && other.levels[size_t(B)].channels[c])
                levels[size_t(B)].channels[c]->fastAddDifferences(*other.levels[size_t(B)].channels[c], d);
    } else {
        d = Area(levels[size_t(B)].rect());
    }
    // The region is in coordinates of level B, the change region in those of level 0. They agree
    // only for B = 0; at B = 2 one 64 x 64 tile covers 256 x 256 pixels of level 0.
    if (B == 0)
        changeRegion.Include(d);
    smoothing_ = other.smoothing_;
    return FastUpdate(other, d);
}

DataPyramid& DataPyramid::operator=(const DataChannel& channel)
{
    const ChannelSet set = levels.empty() ? ChannelSet() : levels[0].channelSet(cfColor | cfAlpha);
    // With no channel or several there is no single id to keep, so the result is a new pyramid
    // with just an Alpha channel.
    if (set.count() != 1) {
        DataPyramid fresh(channel, chAlpha);
        swap(fresh);
        return *this;
    }
    const Channel m = set.front();
    // With equal size and type the channel is replaced in place, and the id, palette and profile
    // stay.
    if (levels[0].size == effective(channel.size()) && levels[0].channelType(chNone) == channel.type()) {
        Area d = levels[0].invalidRegion;
        levels[0].channels[m]->fastAddDifferences(channel, d);
        moveBaseForReuse(0);
        changeRegion.Include(d);
        return FastUpdate(m, channel, d);
    }
    // A rebuild keeps the channel id. An indexed image also needs its palette to mean anything, so
    // palette and profile go along; for other ids the new pyramid has neither.
    if (m == chIndexed) {
        DataPyramid fresh(channel, palette_, profile_);
        swap(fresh);
    } else {
        DataPyramid fresh(channel, m);
        swap(fresh);
    }
    return *this;
}

// ---- sharing shortcuts -------------------------------------------------------------

namespace {

// Asks for exactly one rectangle. An area that covers everything but is held as two rectangles
// gives false, which only means that the shortcut is not taken.
bool wholeArea(const Area& area, const IRect& whole, const IPoint& offset)
{
    return area.count() == 1 && area.rects()[0] == whole && offset.x == 0 && offset.y == 0;
}

// The size is that of the base level, not of level 0: a 1000 x 600 pyramid with base level 1
// matches a 500 x 300 source. Type 0 never matches.
bool baseMatches(const DataPyramid& p, const ISize& size, ChannelType type)
{
    return !p.levels.empty() && p.levels[size_t(p.baseLevel)].size == size && type != 0 &&
        type == p.levels[0].channelType(chNone);
}

} // namespace

bool shareWholeSource(DataPyramid& pyramid, const DataChannel& channel, Channel c, const Area& area, const IPoint& offset)
{
    if (!wholeArea(area, channel.rect(), offset) || !baseMatches(pyramid, channel.size(), channel.type()))
        return false;
    // The unsigned test must come first, as levels[0] is asked only about valid ids; -1 turns into
    // a huge number and is refused.
    if (unsigned(c) > 16u || !pyramid.levels[0].hasChannel(c))
        return false;
    pyramid.FastUpdate(c, channel, area);
    return true;
}

bool shareWholeSource(DataPyramid& pyramid, const PixelPlane& source, const ChannelSet& channels, const Area& area,
    const IPoint& offset)
{
    if (!wholeArea(area, source.rect(), offset) || !baseMatches(pyramid, source.size(), source.commonType()))
        return false;
    // Since the profile objects are equal, the update cannot end as a profile change. Palettes
    // only have to be present on both sides or on neither; one of other content is taken over and
    // announced.
    if (source.profile().get() != pyramid.profile().get() ||
        bool(source.palette().get()) != bool(pyramid.palette().get()))
        return false;
    // FastUpdate replaces every colour and alpha channel, so the request must name the full set of
    // both images. A request for Alpha alone on a colour image must not touch the colour channels.
    if (channels != source.channelSet(cfAll) || channels != pyramid.levels[0].channelSet(cfColor | cfAlpha))
        return false;
    pyramid.FastUpdate(source, area);
    return true;
}

bool shareWholeSource(DataPyramid& pyramid, const PyramidLevel& source, const ChannelSet& channels, const Area& area,
    const IPoint& offset)
{
    // The owner is tested first, before the level is asked for its profile and palette.
    if (!source.owner || !wholeArea(area, source.rect(), offset) ||
        !baseMatches(pyramid, source.size, source.channelType(chNone)))
        return false;
    if (source.profile().get() != pyramid.profile().get() ||
        bool(source.palette().get()) != bool(pyramid.palette().get()))
        return false;
    if (channels != source.channelSet(cfColor | cfAlpha) ||
        channels != pyramid.levels[0].channelSet(cfColor | cfAlpha))
        return false;
    pyramid.FastUpdate(source, area);
    return true;
}

bool shareWholeSource(DataPyramid& pyramid, const DataPyramid& source, const ChannelSet& channels, const Area& area,
    const IPoint& offset)
{
    // The update takes the source's level at this pyramid's base index: the
    // two must be the same level.
    if (&source == &pyramid || source.levels.empty() || source.baseLevel != pyramid.baseLevel)
        return false;
    // Area and size are judged on the base level, the one whose channels are handed over, while
    // type and channel set are read from level 0.
    const PyramidLevel& base = source.levels[size_t(source.baseLevel)];
    if (!wholeArea(area, base.rect(), offset) || !baseMatches(pyramid, base.size, source.levels[0].channelType(chNone)))
        return false;
    if (source.profile().get() != pyramid.profile().get() ||
        bool(source.palette().get()) != bool(pyramid.palette().get()))
        return false;
    if (channels != source.levels[0].channelSet(cfColor | cfAlpha) ||
        channels != pyramid.levels[0].channelSet(cfColor | cfAlpha))
        return false;
    pyramid.FastUpdate(source, area);
    return true;
}

} // namespace DataStorage
} // namespace Nuvel
