#pragma once
// The layout of one interleaved pixel: which channel lies at which byte
// offset with which sample type.
//
// Channels are stored apart, but images enter and leave the storage as
// interleaved pixels (host rows, Qt images, colour engine buffers, file
// rows); a PixelFormat describes them. Samples are packed without
// alignment. Skip entries (channel 0) are bytes that transfers leave alone.
//
// A fixed-size value of at most 16 descriptors, without allocation; lookups
// of a channel's position are constant time. No operation reports errors:
// lists are cut at 16 descriptors, absent ids and positions out of range
// change nothing.

#include "datastorage/Channel.h"
#include "datastorage/ChannelSet.h"

#include <cstdint>

namespace Nuvel {
namespace DataStorage {

struct ChannelDescriptor {
    int32_t channel = chEnd; // Channel id; -1 ends a list
    int32_t type = 0;        // ChannelType of the sample

    constexpr ChannelDescriptor() noexcept = default;
    constexpr ChannelDescriptor(int32_t c, int32_t t) noexcept : channel(c), type(t) {}

    // Whether an interleaved pixel may carry this pair: colour channels
    // 1..11, Alpha and Mask as u8, u16 or float; skips (0) and user channels
    // with any non-zero type; the list end. Indexed, Selection, Extra and
    // unknown ids never.
    bool valid() const noexcept;

    constexpr bool operator==(const ChannelDescriptor& o) const noexcept
    {
        return channel == o.channel && type == o.type;
    }
    constexpr bool operator!=(const ChannelDescriptor& o) const noexcept { return !(*this == o); }
};

class PixelFormat {
public:
    static constexpr int kMaxChannels = 16;

    PixelFormat() noexcept { clear(); }
    // One descriptor (id, type) per id of a list ended by -1, in list order;
    // ids are neither tested nor merged. Null: empty.
    PixelFormat(const Channel* list, ChannelType type) noexcept;
    // One descriptor per member, in ascending id order (0 included).
    PixelFormat(const ChannelSet& set, ChannelType type) noexcept;

    // Appends one descriptor; the id's index moves to it. Refused silently
    // when the format is full.
    void addChannel(Channel c, ChannelType type) noexcept;
    // Appends descriptors up to the list end or until the format is full.
    void addChannels(const ChannelDescriptor* list) noexcept;
    void buildTables() noexcept;
    void removeChannel(int position) noexcept;
    void removeChannel(Channel id) noexcept;
    void removeChannels(const ChannelSet& set) noexcept;
    // Copies whose descriptors in (or not in) the set become skip entries of
    // the same type and width.
    PixelFormat skipped(const ChannelSet& set) const noexcept;
    PixelFormat skippedAllExcept(const ChannelSet& set) const noexcept;
    // A copy without skip entries; offsets close up.
    PixelFormat withoutSkips() const noexcept;
    // A 32-bit Qt ARGB pixel as it lies in memory: Blue, Green, Red, Alpha,
    // unsigned 8-bit each.
    static PixelFormat qrgbaFormat() noexcept;
    // The descriptors' channels; 0 is a member when there are skips.
    ChannelSet channels() const noexcept;
    // Equal counts, pixel sizes and descriptors position by position.
    bool operator==(const PixelFormat& o) const noexcept;
    bool operator!=(const PixelFormat& o) const noexcept { return !(*this == o); }
    void clear() noexcept;

    int count() const noexcept { return count_; }
    bool isEmpty() const noexcept { return count_ == 0; }
    uint32_t pixelSize() const noexcept { return pixelSize_; }
    // The type shared by all descriptors; 0 when they differ or when empty.
    ChannelType commonType() const noexcept { return commonType_; }
    const ChannelDescriptor& descriptor(int position) const noexcept { return descriptors_[position]; }
    const ChannelDescriptor& operator[](int position) const noexcept { return descriptors_[position]; }
    uint32_t offset(int position) const noexcept { return offsets_[position]; }
    // Position of the first descriptor of an id; -1 when absent or out of
    // range. For 0, the first skip entry.
    int indexOf(int id) const noexcept { return id >= 0 && id < kChannelCount ? index_[id] : -1; }
    bool hasChannel(int id) const noexcept { return indexOf(id) >= 0; }

private:
    ChannelDescriptor descriptors_[kMaxChannels];
    uint32_t offsets_[kMaxChannels];
    int32_t index_[kChannelCount];
    int32_t count_;
    uint32_t pixelSize_;
    ChannelType commonType_;
};

} // namespace DataStorage
} // namespace Nuvel
