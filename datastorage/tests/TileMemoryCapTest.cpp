// The tile-memory cap a process starts with: the environment variable, the
// default of 1536 MiB and the bounds.

#include "datastorage/TileDataAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace Nuvel {
namespace DataStorage {
namespace {

struct ParseCase {
    const char* text;
    bool ok;
    unsigned chunks;
};

TEST(TileMemoryCap, ParsesWholeMebibytes)
{
    const ParseCase cases[] = {
        { "64", true, 64 },
        { " 512 ", true, 512 },
        { "1", true, 1 },
        { "1536", true, 1536 },
        { "16384", true, TileDataAllocator::MaxChunks },
        { "99999999999999999999", true, TileDataAllocator::MaxChunks },
        { "0", false, 0 },
        { "", false, 0 },
        { "  ", false, 0 },
        { "-5", false, 0 },
        { "+5", false, 0 },
        { "1.5", false, 0 },
        { "64MB", false, 0 },
        { "0x40", false, 0 },
    };
    for (const ParseCase& c : cases) {
        unsigned chunks = 7;
        EXPECT_EQ(TileDataAllocator::parseLimit(c.text, &chunks), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(chunks, c.ok ? c.chunks : 7u) << '"' << c.text << '"';
    }
    unsigned chunks = 7;
    EXPECT_FALSE(TileDataAllocator::parseLimit(nullptr, &chunks));
}

TEST(TileMemoryCap, TheHighestCapIs1536MiB)
{
    EXPECT_EQ(TileDataAllocator::MaxChunks, 1536u);
    EXPECT_EQ(TileDataAllocator::DefaultLimit, 1536u);
}

TEST(TileMemoryCap, TheEnvironmentVariableWinsWhenItHoldsASize)
{
    const char* saved = std::getenv("CORVANTA_TILE_MEMORY_MB");
    const std::string keep = saved ? saved : "";
    const unsigned machine = TileDataAllocator::DefaultLimit;
    const struct {
        const char* value; // null: unset
        unsigned chunks;
    } cases[] = {
        { nullptr, machine },
        { "48", 48 },
        { "4", TileDataAllocator::MinLimit }, // never below the lowest cap
        { "99999", TileDataAllocator::MaxChunks },
        { "lots", machine },
    };
    for (const auto& c : cases) {
        if (c.value)
            ::setenv("CORVANTA_TILE_MEMORY_MB", c.value, 1);
        else
            ::unsetenv("CORVANTA_TILE_MEMORY_MB");
        EXPECT_EQ(TileDataAllocator::initialLimit(), c.chunks) << (c.value ? c.value : "(unset)");
    }
    if (saved)
        ::setenv("CORVANTA_TILE_MEMORY_MB", keep.c_str(), 1);
    else
        ::unsetenv("CORVANTA_TILE_MEMORY_MB");
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
