#pragma once
// The colour table of an indexed image: up to 256 colours in the form of Qt
// colour-table entries (0xAARRGGBB), a count of colours in use and a flag
// byte (a data pyramid copies it into its smoothing flag).
//
// Shared through SharedPtr<DataPalette, CloneViaCopyConstructor>; a palette
// is written only through a handle made exclusive first.

#include "base/RefCounted.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Nuvel {
namespace DataStorage {

class DataPalette : public RefCounted<> {
public:
    typedef SharedPtr<DataPalette, CloneViaCopyConstructor> shared_ptr_t;
    static constexpr int MaxColors = 256;

    DataPalette() = default;
    DataPalette(const DataPalette& other) = default;
    DataPalette& operator=(const DataPalette& other) = default;
    ~DataPalette() override = default;

    // Same count, same flag and the same colours in use. A count beyond 256
    // compares the 256 colours.
    bool operator==(const DataPalette& o) const
    {
        if (count != o.count || flag != o.flag)
            return false;
        const std::size_t n = std::size_t(std::min<uint64_t>(count, MaxColors));
        return std::memcmp(colors, o.colors, n * sizeof(uint32_t)) == 0;
    }
    bool operator!=(const DataPalette& o) const { return !(*this == o); }

    uint64_t count = 0;
    uint8_t flag = 0;
    uint32_t colors[MaxColors] = {};
};

} // namespace DataStorage
} // namespace Nuvel
