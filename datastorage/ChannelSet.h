#pragma once
// A set of channel ids with its count, first and last member.
//
// A 28-byte value: one flag per id (0..24), the member count, and the first
// and last member. 0 doubles as "unset" for first and last, so a set holding
// id 0 together with other ids may report either as first, depending on the
// order of insertion; set_front() recomputes it from the flags. Iteration
// visits the members in ascending order, id 0 included. No allocation, no
// locking; every operation is a pass over 25 bytes.

#include "datastorage/Channel.h"

#include <cstdint>

namespace Nuvel {
namespace DataStorage {

class ChannelSet {
public:
    class const_iterator {
    public:
        const_iterator(const ChannelSet* set, int id) noexcept : set_(set), id_(id) { skip(); }
        Channel operator*() const noexcept { return Channel(id_); }
        const_iterator& operator++() noexcept
        {
            ++id_;
            skip();
            return *this;
        }
        bool operator==(const const_iterator& o) const noexcept { return id_ == o.id_ && set_ == o.set_; }
        bool operator!=(const const_iterator& o) const noexcept { return !(*this == o); }

    private:
        // Moves forward to the first member at or after the current id.
        void skip() noexcept
        {
            while (id_ < kChannelCount && !set_->flags_[id_])
                ++id_;
        }
        const ChannelSet* set_;
        int id_;
    };

    ChannelSet() noexcept { clear(); }
    // The ids of a list ended by -1 (null: an empty set); repeats count once.
    explicit ChannelSet(const Channel* list) noexcept { setChannels(list); }
    // n ids passed as further int arguments.
    ChannelSet(unsigned n, ...) noexcept;

    void clear() noexcept;
    void setChannels(const Channel* list) noexcept;
    // Adds the ids of a list ended by -1 without clearing (null: nothing).
    void addChannels(const Channel* list) noexcept;
    // Adds or removes one id; ids outside 0..24 are ignored.
    void add(Channel c) noexcept;
    void remove(Channel c) noexcept;

    bool has(int id) const noexcept { return id >= 0 && id < kChannelCount && flags_[id] != 0; }
    bool operator[](int id) const noexcept { return has(id); }
    int count() const noexcept { return count_; }
    bool isEmpty() const noexcept { return count_ == 0; }
    // First and last member (0 when empty; see the class comment for id 0).
    Channel front() const noexcept { return Channel(first_); }
    Channel back() const noexcept { return Channel(last_); }
    void set_front() noexcept;
    void set_back() noexcept;

    // Equal counts and equal membership (first and last are not compared).
    bool operator==(const ChannelSet& o) const noexcept;
    bool operator!=(const ChannelSet& o) const noexcept { return !(*this == o); }
    // True when every member of other is a member of this set.
    bool hasChannels(const ChannelSet& other) const noexcept;

    ChannelSet& operator|=(const ChannelSet& other) noexcept;
    ChannelSet& operator&=(const ChannelSet& other) noexcept;
    ChannelSet& operator-=(const ChannelSet& other) noexcept;
    ChannelSet operator|(const ChannelSet& o) const noexcept { ChannelSet r(*this); return r |= o; }
    ChannelSet operator&(const ChannelSet& o) const noexcept { ChannelSet r(*this); return r &= o; }
    ChannelSet operator-(const ChannelSet& o) const noexcept { ChannelSet r(*this); return r -= o; }

    // The members whose group bit is set in f (id 0 never).
    ChannelSet filter(ChannelFilter f) const noexcept;
    // The colour space the colour channels (1..12) make: all channels of one
    // space and no other colour channel; csNone otherwise.
    ColorSpace colorSpace() const noexcept;
    // The same, but one channel of a space is enough.
    ColorSpace incompleteColorSpace() const noexcept;
    // Gray {1}, RGB {2,3,4}, CMYK {5..8}, Lab {9,10,11}, Indexed {12}, plus
    // Alpha (13) when asked for, except for Indexed. Other values: empty.
    static ChannelSet standardChannels(ColorSpace cs, bool withAlpha) noexcept;

    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    const_iterator end() const noexcept { return const_iterator(this, kChannelCount); }

private:
    void removeAt(int id) noexcept;

    uint8_t flags_[kChannelCount];
    uint8_t count_;
    int8_t first_;
    int8_t last_;
};

static_assert(sizeof(ChannelSet) == 28, "ChannelSet is a 28-byte value");

} // namespace DataStorage
} // namespace Nuvel
