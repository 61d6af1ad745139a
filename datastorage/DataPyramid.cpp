// Levels, lazy derivation, invalidation, notification and construction of
// data pyramids.

#include "datastorage/DataPyramid.h"

#include "cmm/ICCTypes.h"
#include "datastorage/ScaleData.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Nuvel {
namespace DataStorage {

namespace {

constexpr int kSide = DataChannel::TileSide;

std::atomic<uint32_t> g_serial{0};

// r widened to whole tiles.
IRect tileAligned(const IRect& r)
{
    return IRect(r.left & ~(kSide - 1), r.top & ~(kSide - 1), (r.right + kSide - 1) & ~(kSide - 1),
        (r.bottom + kSide - 1) & ~(kSide - 1));
}

ISize halved(const ISize& s) { return ISize(std::max(1, (s.width + 1) / 2), std::max(1, (s.height + 1) / 2)); }

} // namespace

int CalcPyramidLevels(const ISize& size)
{
    int t = std::max((size.width + kSide - 1) / kSide, (size.height + kSide - 1) / kSide);
    if (t < 1)
        return 0;
    int count = 1;
    while (t > 1) {
        ++count;
        t = (t + 1) / 2;
    }
    return count;
}

// ---- PyramidLevel -------------------------------------------------------

PyramidLevel::PyramidLevel(const PyramidLevel& other)
    : owner(other.owner), size(other.size), tilesAcross(other.tilesAcross), tilesDown(other.tilesDown),
      level(other.level), invalidRegion(other.invalidRegion), validMasks(other.validMasks)
{
    for (int i = 0; i < MaxChannels; ++i)
        if (other.channels[i])
            channels[i] = DataChannel::ptr_t(new DataChannel(*other.channels[i]));
}

PyramidLevel& PyramidLevel::operator=(const PyramidLevel& other)
{
    if (this != &other) {
        PyramidLevel copy(other);
        swap(copy);
    }
    return *this;
}

PyramidLevel::~PyramidLevel()
{
    for (int i = MaxChannels - 1; i >= 0; --i)
        channels[i] = DataChannel::ptr_t();
}

void PyramidLevel::swap(PyramidLevel& other) noexcept
{
    std::swap(owner, other.owner);
    std::swap(size, other.size);
    std::swap(tilesAcross, other.tilesAcross);
    std::swap(tilesDown, other.tilesDown);
    std::swap(level, other.level);
    for (int i = 0; i < MaxChannels; ++i)
        std::swap(channels[i], other.channels[i]);
    invalidRegion.swap(other.invalidRegion);
    validMasks.swap(other.validMasks);
}

void PyramidLevel::Init(DataPyramid* o, int index, const ISize& s, const PixelFormat& format, bool leaveEmpty)
{
    owner = o;
    level = index;
    size = s;
    tilesAcross = (s.width + kSide - 1) / kSide;
    tilesDown = (s.height + kSide - 1) / kSide;
    if (!leaveEmpty)
        for (int i = 0; i < format.count(); ++i) {
            const ChannelDescriptor& d = format[i];
            if (d.channel > 0 && d.channel < MaxChannels)
                channels[d.channel] = DataChannel::ptr_t(new DataChannel(s, d.type));
        }
    invalidRegion.Include(rect());
    if (owner && level == owner->baseLevel)
        validMasks.clear();
    else
        validMasks.assign(size_t(tilesAcross) * size_t(tilesDown), 0u);
    if (owner && level == 0)
        owner->changeRegion = invalidRegion;
}

const DataPalette::shared_ptr_t& PyramidLevel::palette() const { return owner->palette(); }
const CMM::cProfile::ptr_t& PyramidLevel::profile() const { return owner->profile(); }
int PyramidLevel::isSmooth() const { return owner->isSmooth(); }

ChannelType PyramidLevel::colorChannelType() const
{
    ChannelType t = 0;
    for (int i = 1; i <= 12; ++i)
        if (channels[i]) {
            if (t == 0)
                t = channels[i]->type();
            else if (t != channels[i]->type())
                return 0;
        }
    return t;
}

ChannelType PyramidLevel::channelType(Channel id) const
{
    if (id == chNone) {
        for (int i = 0; i < MaxChannels; ++i)
            if (channels[i])
                return channels[i]->type();
        return 0;
    }
    if (unsigned(id) >= unsigned(MaxChannels) || !channels[id])
        return 0;
    return channels[id]->type();
}

int PyramidLevel::channelCount() const
{
    int n = 0;
    for (int i = 0; i < MaxChannels; ++i)
        n += channels[i] ? 1 : 0;
    return n;
}

ChannelSet PyramidLevel::channelSet(ChannelFilter filter) const
{
    ChannelSet set;
    for (int i = 1; i < MaxChannels; ++i)
        if (channels[i] && (channelGroup(i) & filter))
            set.add(Channel(i));
    return set;
}

PixelFormat PyramidLevel::pixelFormat(ChannelFilter filter) const
{
    PixelFormat format;
    format.clear();
    std::vector<ChannelDescriptor> list;
    for (Channel c : channelSet(filter))
        list.emplace_back(c, channels[c]->type());
    list.emplace_back(chEnd, 0);
    format.addChannels(list.data());
    return format;
}

DataChannel* PyramidLevel::makePrivate(Channel c)
{
    if (unsigned(c) >= unsigned(MaxChannels) || !channels[c])
        return nullptr;
    if (channels[c]->refCount() > 1)
        channels[c] = DataChannel::ptr_t(new DataChannel(*channels[c]));
    return channels[c].get();
}

const DataChannel* PyramidLevel::channelReadOnly(const IRect& r, Channel c) const
{
    const IRect clipped = r & rect();
    if (!clipped.isEmpty())
        ValidateData(clipped, c);
    return unsigned(c) < unsigned(MaxChannels) ? channels[c].get() : nullptr;
}

DataChannel* PyramidLevel::channelReadWrite(const IRect& r, Channel c)
{
    const IRect clipped = r & rect();
    if (!clipped.isEmpty()) {
        ValidateData(clipped, c);
        InvalidateData(clipped, c);
    }
    return makePrivate(c);
}

DataChannel* PyramidLevel::channelWriteOnly(const IRect& r, Channel c)
{
    InvalidateData(r, c);
    return makePrivate(c);
}

void PyramidLevel::InvalidateData(const IRect& r, Channel c)
{
    if (r.isEmpty() || !owner)
        return;
    const IRect a = tileAligned(r) & rect();
    if (a.isEmpty())
        return;
    const bool changed = invalidRegion.Include(a);
    const bool isBase = level == owner->baseLevel;
    if (isBase)
        owner->changeRegion.Include(
            IRect(a.left << level, a.top << level, a.right << level, a.bottom << level));
    if (!changed)
        return;
    if (!isBase) {
        bool anyDerived = false;
        for (int ty = a.top / kSide; ty < (a.bottom + kSide - 1) / kSide; ++ty)
            for (int tx = a.left / kSide; tx < (a.right + kSide - 1) / kSide; ++tx) {
                uint32_t& word = validMasks[size_t(tx + tilesAcross * ty)];
                anyDerived |= word != 0;
                word = 0;
            }
        if (!anyDerived)
            return;
    }
    std::vector<PyramidLevel>& all = owner->levels;
    if (level + 1 < int(all.size()))
        all[size_t(level + 1)].InvalidateData(IRect(a.left / 2, a.top / 2, (a.right + 1) / 2, (a.bottom + 1) / 2), c);
    if (level >= 1 && level <= owner->baseLevel)
        all[size_t(level - 1)].InvalidateData(IRect(2 * a.left, 2 * a.top, 2 * a.right, 2 * a.bottom), c);
}

void PyramidLevel::ValidateData(const IRect& r, Channel c) const
{
    if (!owner || r.isEmpty())
        return;
    PyramidLevel& me = self();
    me.invalidRegion.Exclude(tileAligned(r));
    if (level == owner->baseLevel)
        return;
    // Absent channels have nothing to derive; ids above 16 cannot be held.
    if (unsigned(c) >= unsigned(MaxChannels) || !channels[c])
        return;
    const uint32_t bit = 1u << unsigned(c);
    const bool coarser = level > owner->baseLevel;
    PyramidLevel& src = owner->levels[size_t(coarser ? level - 1 : level + 1)];
    const ScalingMethod reduce =
        (owner->palette().get() || owner->isSmooth() == 0) ? HalfPick : HalfAverage;
    for (int ty = std::max(0, r.top / kSide); ty < std::min(tilesDown, (r.bottom + kSide - 1) / kSide); ++ty)
        for (int tx = std::max(0, r.left / kSide); tx < std::min(tilesAcross, (r.right + kSide - 1) / kSide); ++tx) {
            uint32_t& word = me.validMasks[size_t(tx + tilesAcross * ty)];
            if (word & bit)
                continue;
            const int x0 = tx * kSide, y0 = ty * kSide;
            const IRect t(x0, y0, std::min(x0 + kSide, size.width), std::min(y0 + kSide, size.height));
            const IRect s = (coarser ? IRect(2 * x0, 2 * y0, 2 * t.right, 2 * t.bottom)
                                     : IRect(x0 / 2, y0 / 2, (t.right + 1) / 2, (t.bottom + 1) / 2)) &
                src.rect();
            src.ValidateData(s, c);
            word |= bit;
            DataChannel* dst = me.makePrivate(c);
            const DataChannel* from = src.channels[c].get();
            if (!dst || !from)
                continue;
            if (coarser)
                reduce == HalfPick ? scaleData<HalfPick>(dst, from, t, s) : scaleData<HalfAverage>(dst, from, t, s);
            else
                scaleData<Nearest>(dst, from, t, s);
        }
}

// ---- DataPyramid ------------------------------------------------------------

uint32_t DataPyramid::nextSerial()
{
    uint32_t old = g_serial.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = old + 1 == 0 ? 1 : old + 1;
    } while (!g_serial.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return next;
}

void DataPyramid::setSerialCounter(uint32_t value) { g_serial.store(value); }

DataPyramid::DataPyramid() : QObject(nullptr) {}

DataPyramid::DataPyramid(const PixelFormat& format, const ISize& size, const ProfilePtr& profile) : QObject(nullptr)
{
    Init(size, format, PalettePtr(), profile, false);
}

DataPyramid::DataPyramid(const ChannelSet& channels, ChannelType type, const ISize& size, const ProfilePtr& profile)
    : QObject(nullptr)
{
    Init(size, PixelFormat(channels, type), PalettePtr(), profile, false);
}

DataPyramid::DataPyramid(ChannelType type, const ISize& size) : QObject(nullptr)
{
    PixelFormat format;
    format.addChannel(chAlpha, type);
    Init(size, format, PalettePtr(), ProfilePtr(), false);
}

DataPyramid::DataPyramid(const PalettePtr& palette, const ISize& size, const ProfilePtr& profile) : QObject(nullptr)
{
    smoothing_ = 0;
    PixelFormat format;
    format.addChannel(chIndexed, ChannelType_u8);
    Init(size, format, palette, profile, false);
}

DataPyramid::DataPyramid(const DataPyramid& other)
    : QObject(nullptr), baseLevel(other.baseLevel), levels(other.levels), palette_(other.palette_),
      profile_(other.profile_), smoothing_(other.smoothing_)
{
    if (!levels.empty())
        changeRegion = Detail::tRegion<int>(levels[0].rect());
    takeOwnership();
}

DataPyramid::~DataPyramid()
{
    profile_ = ProfilePtr();
    palette_ = PalettePtr();
    levels.clear();
    changeRegion.clear();
}

void DataPyramid::takeOwnership()
{
    for (PyramidLevel& l : levels)
        l.owner = this;
}

void DataPyramid::Init(ISize size, const PixelFormat& format, const PalettePtr& palette, const ProfilePtr& profile,
    bool keepLevel0Empty)
{
    bool first = true;
    int firstType = 0;
    for (int i = 0; i < format.count(); ++i) {
        const ChannelDescriptor& d = format[i];
        if (d.channel == 0)
            continue;
        if (d.channel < 1 || d.channel > 16)
            qFatal("Unsupported ChannelId: %d\n", d.channel);
        if (palette.get() && d.channel != chIndexed)
            qFatal("Unsupported ChannelId: %d with palette\n", d.channel);
        if (d.channel == chIndexed && !palette.get())
            qFatal("For indexed mode, palette must be defined\n");
        if (d.type >= 0)
            qFatal("Unsupported ChannelType: %d\n", d.type);
        if (first) {
            if (palette.get() && d.type != ChannelType_u8)
                qFatal("Palette supported only 8bit channel type\n");
            firstType = d.type;
            first = false;
        } else if (d.type != firstType) {
            qFatal("Expected ChannelType: %d\n", firstType);
        }
    }
    palette_ = palette;
    profile_ = profile;
    const int t = std::max((size.width + kSide - 1) / kSide, (size.height + kSide - 1) / kSide);
    int count = 1;
    if (t < 1 || size.width <= 0 || size.height <= 0)
        size = ISize(kSide, kSide);
    else if (t > 1)
        count = CalcPyramidLevels(size);
    levels.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        levels[size_t(i)].Init(this, i, size, format, keepLevel0Empty && i == 0);
        size = halved(size);
    }
}

int DataPyramid::GetLevelForSize(int size) const
{
    for (int i = int(levels.size()) - 1; i >= 1; --i)
        if (std::max(levels[size_t(i)].width(), levels[size_t(i)].height()) >= size)
            return i;
    return 0;
}

int DataPyramid::GetLevelForScale(double& zoom) const
{
    const double eps = double(1e-6f);
    const int n = int(levels.size());
    auto s = [](int i) { return i < 1 ? 1.0 : 1.0 / std::ldexp(1.0, i); };
    int i = 0;
    while (i < n && !(zoom + eps >= s(i)))
        ++i;
    if (i == 0)
        return 0;
    if (i == n)
        i = n - 1;
    else if (std::fabs(zoom - s(i)) > eps)
        i = i - 1;
    zoom = zoom / s(i);
    return i;
}

const DataChannel* DataPyramid::channelReadOnly(Channel c) const
{
    return levels.empty() ? nullptr : levels[size_t(baseLevel)].channelReadOnly(levels[size_t(baseLevel)].rect(), c);
}
const DataChannel* DataPyramid::channelReadOnly(const IRect& r, Channel c) const
{
    return levels.empty() ? nullptr : levels[size_t(baseLevel)].channelReadOnly(r, c);
}
DataChannel* DataPyramid::channelReadWrite(Channel c)
{
    return levels.empty() ? nullptr : levels[size_t(baseLevel)].channelReadWrite(levels[size_t(baseLevel)].rect(), c);
}
DataChannel* DataPyramid::channelReadWrite(const IRect& r, Channel c)
{
    return levels.empty() ? nullptr : levels[size_t(baseLevel)].channelReadWrite(r, c);
}
DataChannel* DataPyramid::channelWriteOnly(Channel c)
{
    return levels.empty() ? nullptr : levels[size_t(baseLevel)].channelWriteOnly(levels[size_t(baseLevel)].rect(), c);
}
DataChannel* DataPyramid::channelWriteOnly(const IRect& r, Channel c)
{
    return levels.empty() ? nullptr : levels[size_t(baseLevel)].channelWriteOnly(r, c);
}

void DataPyramid::internalValidateLevel(int level)
{
    if (levels.empty() || level < 0 || level >= int(levels.size()))
        return;
    for (Channel c : levels[0].channelSet(cfColor | cfAlpha))
        levels[size_t(level)].ValidateData(levels[size_t(level)].rect(), c);
}

void DataPyramid::SetBaseLevel(int newBase, bool keepData)
{
    if (newBase == baseLevel || newBase < 0 || newBase >= int(levels.size()))
        return;
    uint32_t mask = 0;
    if (keepData)
        for (Channel c : levels[0].channelSet(cfColor | cfAlpha)) {
            levels[size_t(newBase)].ValidateData(levels[size_t(newBase)].rect(), c);
            mask |= 1u << unsigned(c);
        }
    PyramidLevel& old = levels[size_t(baseLevel)];
    old.validMasks.assign(size_t(old.tilesAcross) * size_t(old.tilesDown), 0u);
    baseLevel = newBase;
    levels[size_t(newBase)].validMasks.clear();
    if (keepData) {
        std::fill(old.validMasks.begin(), old.validMasks.end(), mask);
    } else {
        for (PyramidLevel& l : levels) {
            l.invalidRegion.Include(l.rect());
            std::fill(l.validMasks.begin(), l.validMasks.end(), 0u);
        }
    }
    changeRegion = Detail::tRegion<int>(levels[0].rect());
}

void DataPyramid::NotifyChanges()
{
    if (changeRegion.isEmpty())
        return;
    emit Updated(int(nextSerial()));
    changeRegion.clear();
}

void DataPyramid::NotifyProfileChanged()
{
    emit ProfileChanged(int(nextSerial()));
    changeRegion.clear();
}

void DataPyramid::NotifyPaletteChanged()
{
    emit PaletteChanged(int(nextSerial()));
    changeRegion.clear();
}

void DataPyramid::setProfile(const ProfilePtr& profile)
{
    if (profile.get() == profile_.get())
        return;
    profile_ = profile;
    NotifyProfileChanged();
}

void DataPyramid::setPalette(const PalettePtr& palette)
{
    if (palette.get() == palette_.get())
        return;
    if (palette.get() && palette_.get() && *palette.get() == *palette_.get())
        return;
    smoothing_ = palette.get() ? int(palette->flag) : 0;
    palette_ = palette;
    NotifyPaletteChanged();
}

void DataPyramid::swap(DataPyramid& other)
{
    if (&other == this)
        return;
    std::swap(baseLevel, other.baseLevel);
    levels.swap(other.levels);
    std::swap(palette_, other.palette_);
    std::swap(profile_, other.profile_);
    std::swap(smoothing_, other.smoothing_);
    takeOwnership();
    other.takeOwnership();
    const int serial = int(nextSerial());
    changeRegion = levels.empty() ? Detail::tRegion<int>() : Detail::tRegion<int>(levels[0].rect());
    emit Recreated(serial);
    changeRegion.clear();
    other.changeRegion =
        other.levels.empty() ? Detail::tRegion<int>() : Detail::tRegion<int>(other.levels[0].rect());
    emit other.Recreated(serial);
    other.changeRegion.clear();
}

void DataPyramid::resize(const ISize& size, bool)
{
    if (levels.empty()) {
        DataPyramid fresh(ChannelType_u8, size);
        fresh.setProfile(profile_);
        swap(fresh);
        return;
    }
    if (levels[0].size == size)
        return;
    if (palette_.get()) {
        DataPyramid fresh(palette_, size, profile_);
        swap(fresh);
    } else {
        DataPyramid fresh(levels[0].channelSet(cfColor | cfAlpha), levels[0].channelType(chNone), size, profile_);
        swap(fresh);
    }
}

bool isCompatible(const PyramidLevel& level, const CMM::cProfile::ptr_t& profile)
{
    if ((level.width() == 0 && level.height() == 0) || !profile.get())
        return true;
    const uint32_t space = uint32_t(profile->ColorSpace());
    switch (level.channelSet(cfColor | cfAlpha).colorSpace()) {
    case csGray: return space == uint32_t(CMM::icSigGrayData);
    case csRGB:
    case csIndexed: return space == uint32_t(CMM::icSigRgbData);
    case csCMYK: return space == uint32_t(CMM::icSigCmykData);
    case csLab: return space == uint32_t(CMM::icSigLabData);
    default: return false;
    }
}

bool isCompatible(const DataPyramid& pyramid, const CMM::cProfile::ptr_t& profile)
{
    return pyramid.levels.empty() || isCompatible(pyramid.levels[0], profile);
}

} // namespace DataStorage
} // namespace Nuvel
