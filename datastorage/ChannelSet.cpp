/*
 * Keeps a set of channel ids as one flag per id, with a count and the first and last member kept
 * up to date on each change. Additions go through add() and removals of single ids through
 * removeAt(), so the set operators need no bookkeeping of their own. The colour space queries
 * reduce ids 1 to 12 to a bit mask and compare it with a table of groups.
 */
#include "datastorage/ChannelSet.h"

#include <cstdarg>
#include <initializer_list>

namespace Nuvel {
namespace DataStorage {

ChannelSet::ChannelSet(unsigned n, ...) noexcept
{
    clear();
    va_list args;
    va_start(args, n);
    // n must not exceed the number of ids passed; enumerators arrive as int by default promotion.
    for (unsigned i = 0; i < n; ++i)
        add(Channel(va_arg(args, int)));
    va_end(args);
}

void ChannelSet::clear() noexcept
{
    for (uint8_t& f : flags_)
        f = 0;
    count_ = 0;
    first_ = 0;
    last_ = 0;
}

void ChannelSet::setChannels(const Channel* list) noexcept
{
    clear();
    addChannels(list);
}

void ChannelSet::addChannels(const Channel* list) noexcept
{
    if (!list)
        return;
    for (; *list != chEnd; ++list)
        add(*list);
}

void ChannelSet::add(Channel c) noexcept
{
    // A repeated id returns here, so count_ rises once per member.
    if (c < 0 || c >= kChannelCount || flags_[c])
        return;
    flags_[c] = 1;
    ++count_;
    // 0 counts as unset: after adding 0 and then 2, first_ is 2, although 0 is still a member.
    if (first_ == 0 || first_ > c)
        first_ = int8_t(c);
    if (last_ == 0 || last_ < c)
        last_ = int8_t(c);
}

void ChannelSet::remove(Channel c) noexcept
{
    if (has(c))
        removeAt(c);
}

// The id must be a member, since count_ is unsigned and would wrap below 0. A scan follows only
// when an end was removed: taking 2 from {2, 3, 4} moves first_ to 3 and leaves last_ at 4.
void ChannelSet::removeAt(int id) noexcept
{
    flags_[id] = 0;
    --count_;
    if (first_ == id)
        set_front();
    if (last_ == id)
        set_back();
}

void ChannelSet::set_front() noexcept
{
    first_ = 0;
    for (int i = 0; i < kChannelCount; ++i) {
        if (flags_[i]) {
            first_ = int8_t(i);
            return;
        }
    }
}

void ChannelSet::set_back() noexcept
{
    last_ = 0;
    for (int i = kChannelCount - 1; i >= 0; --i) {
        if (flags_[i]) {
            last_ = int8_t(i);
            return;
        }
    }
}

bool ChannelSet::operator==(const ChannelSet& o) const noexcept
{
    if (count_ != o.count_)
        return false;
    for (int i = 0; i < kChannelCount; ++i) {
        if (flags_[i] != o.flags_[i])
            return false;
    }
    return true;
}

bool ChannelSet::hasChannels(const ChannelSet& other) const noexcept
{
    // The intersection equals other exactly when nothing of other is lacking, so an empty other
    // yields true.
    return (*this & other) == other;
}

ChannelSet& ChannelSet::operator|=(const ChannelSet& other) noexcept
{
    for (int i = 0; i < kChannelCount; ++i) {
        if (other.flags_[i])
            add(Channel(i));
    }
    return *this;
}

ChannelSet& ChannelSet::operator&=(const ChannelSet& other) noexcept
{
    for (int i = 0; i < kChannelCount; ++i) {
        if (flags_[i] && !other.flags_[i])
            removeAt(i);
    }
    return *this;
}

ChannelSet& ChannelSet::operator-=(const ChannelSet& other) noexcept
{
    for (int i = 0; i < kChannelCount; ++i) {
        // Each flag is read before its own removal, so subtracting a set from itself empties it.
        if (flags_[i] && other.flags_[i])
            removeAt(i);
    }
    return *this;
}

ChannelSet ChannelSet::filter(ChannelFilter f) const noexcept
{
    ChannelSet r;
    for (int i = 1; i < kChannelCount; ++i) {
        if (flags_[i] && (uint32_t(channelGroup(i)) & uint32_t(f)))
            r.add(Channel(i));
    }
    return r;
}

namespace {

// Colour channel membership as a bit mask: bit i for id i, ids 1..12.
constexpr uint32_t bits(std::initializer_list<int> ids)
{
    uint32_t m = 0;
    for (int i : ids)
        m |= 1u << i;
    return m;
}

constexpr uint32_t kColorBits = bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});

struct SpaceGroup {
    ColorSpace space;
    uint32_t members;
};

// In the order the tests are made.
constexpr SpaceGroup kGroups[] = {
    {csRGB, bits({2, 3, 4})},
    {csCMYK, bits({5, 6, 7, 8})},
    {csLab, bits({9, 10, 11})},
    {csGray, bits({1})},
    {csIndexed, bits({12})},
};

} // namespace

static uint32_t colorMask(const uint8_t* flags) noexcept
{
    uint32_t m = 0;
    for (int i = 1; i <= 12; ++i) {
        if (flags[i])
            m |= 1u << i;
    }
    return m;
}

ColorSpace ChannelSet::colorSpace() const noexcept
{
    const uint32_t m = colorMask(flags_);
    for (const SpaceGroup& g : kGroups) {
        // Ids 2, 3, 4 and 13 give mask 28, the RGB group, since alpha is outside the mask. Ids 2
        // and 3 give 12, which lacks bit 4, so no group matches. The groups are disjoint, so at
        // most one can match.
        if ((m & g.members) == g.members && (m & (kColorBits & ~g.members)) == 0)
            return g.space;
    }
    return csNone;
}

ColorSpace ChannelSet::incompleteColorSpace() const noexcept
{
    const uint32_t m = colorMask(flags_);
    for (const SpaceGroup& g : kGroups) {
        // The non-zero test keeps an empty mask from matching the first group; mask 12 is enough
        // for csRGB here.
        if ((m & g.members) != 0 && (m & (kColorBits & ~g.members)) == 0)
            return g.space;
    }
    return csNone;
}

ChannelSet ChannelSet::standardChannels(ColorSpace cs, bool withAlpha) noexcept
{
    ChannelSet r;
    switch (cs) {
    case csGray:
        r.add(chGray);
        break;
    case csRGB:
        r.add(chRed);
        r.add(chGreen);
        r.add(chBlue);
        break;
    case csCMYK:
        r.add(chCyan);
        r.add(chMagenta);
        r.add(chYellow);
        r.add(chBlack);
        break;
    case csLab:
        r.add(chL);
        r.add(chA);
        r.add(chB);
        break;
    case csIndexed:
        r.add(chIndexed);
        return r; // indexed images get no alpha from this table
    default:
        return r;
    }
    if (withAlpha)
        r.add(chAlpha);
    return r;
}

} // namespace DataStorage
} // namespace Nuvel
