#pragma once
// The members of a channel set as a list in ascending order.

#include "datastorage/ChannelSet.h"

#include <cstdint>

namespace Nuvel {
namespace DataStorage {

struct ChannelList {
    int32_t count = 0;
    int32_t ids[kChannelCount] = {};

    ChannelList() noexcept = default;
    explicit ChannelList(const ChannelSet& set) noexcept
    {
        for (Channel c : set)
            ids[count++] = c;
    }
    // A set of the listed ids (a count of 0 or less: an empty set).
    ChannelSet channelSet() const noexcept
    {
        ChannelSet s;
        for (int i = 0; i < count && i < kChannelCount; ++i)
            s.add(Channel(ids[i]));
        return s;
    }
    Channel operator[](int i) const noexcept { return Channel(ids[i]); }
};

} // namespace DataStorage
} // namespace Nuvel
