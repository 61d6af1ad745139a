// The tile-memory cap a process starts with: the environment variable, the
// share of the machine's memory and their bounds.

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
        { "16384", true, 16384 },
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

TEST(TileMemoryCap, DefaultIsAQuarterOfTheMachineWithinBounds)
{
    constexpr uint64_t GiB = uint64_t(1) << 30;
    const struct {
        uint64_t memory;
        unsigned chunks;
    } cases[] = {
        { 0, 1536 },                   // unknown
        { 512 << 20, 256 },            // small machines get the lowest default
        { 1 * GiB, 256 },
        { 6 * GiB, 1536 },
        { 16 * GiB, 4096 },
        { 16 * GiB + (3 << 20), 4096 }, // whole MiB, rounded down
        { 256 * GiB, 16384 },          // big machines stop at the highest
    };
    for (const auto& c : cases)
        EXPECT_EQ(TileDataAllocator::defaultLimit(c.memory), c.chunks) << c.memory;
    EXPECT_GT(TileDataAllocator::physicalMemory(), 0u);
}

TEST(TileMemoryCap, TheEnvironmentVariableWinsWhenItHoldsASize)
{
    const char* saved = std::getenv("CORVANTA_TILE_MEMORY_MB");
    const std::string keep = saved ? saved : "";
    const unsigned machine = TileDataAllocator::defaultLimit(TileDataAllocator::physicalMemory());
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
