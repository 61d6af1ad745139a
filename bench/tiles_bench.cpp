// Tile storage: cursors against memcpy, copy on write of a large plane,
// whole-tile writes with and without clearing, and eviction to the swap
// file.
//
//   build-rel/bin/bench_tiles --benchmark_min_time=1
//
// The cursor benchmark reports "memcpy_fraction": the time memcpy needs to
// move the same bytes (measured in the same process, best of several runs)
// divided by the time of one iteration; 1.0 would be memcpy speed.

#include "datastorage/DataChannel.h"
#include "datastorage/MonotoneCache.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/TileDataAllocator.h"
#include "base/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

constexpr int Side = 4096;
const Channel RGBA[] = { chRed, chGreen, chBlue, chAlpha };

// Seconds memcpy needs to write and then read back bytes bytes (two copies
// of the same amount between warm buffers), averaged over runs like the
// benchmark loop itself so that a loaded machine affects both alike.
double memcpySeconds(size_t bytes, int runs)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2), c(bytes, 3);
    std::memcpy(b.data(), a.data(), bytes);
    const auto t0 = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        std::memcpy(b.data(), a.data(), bytes);
        std::memcpy(c.data(), b.data(), bytes);
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
}

// Source and destination rows of one channel of the plane, planar.
struct Buffers {
    std::vector<uint8_t> in[4];
    std::vector<uint8_t> out[4];
    Buffers()
    {
        for (int c = 0; c < 4; ++c) {
            in[c].resize(size_t(Side) * Side);
            out[c].resize(size_t(Side) * Side);
            for (size_t i = 0; i < in[c].size(); ++i)
                in[c][i] = uint8_t(i * 31 + size_t(c));
        }
    }
};

// Tile-major caller buffers: each tile's 4096 samples are one block, so
// the loop measures the storage (cursor positioning, locking, copy on write)
// and not a change of layout.
void writeThenReadTileMajor(PixelPlane& plane, Buffers& buffers)
{
    for (int c = 0; c < 4; ++c) {
        DataChannel* channel = plane.channelReadWrite(RGBA[c]);
        DataChannel::TileReadWrite w(channel, -1);
        const uint8_t* in = buffers.in[c].data();
        for (int i = 0; i < channel->tileCount(); ++i) {
            w.switchTo(i);
            std::memcpy(w.data(), in + size_t(i) * 4096, 4096);
        }
    }
    for (int c = 0; c < 4; ++c) {
        const DataChannel* channel = plane.channelReadOnly(RGBA[c]);
        DataChannel::TileReadOnly r(channel, -1);
        uint8_t* out = buffers.out[c].data();
        for (int i = 0; i < channel->tileCount(); ++i) {
            r.switchTo(i);
            std::memcpy(out + size_t(i) * 4096, r.data(), 4096);
        }
    }
}

// Planar rows (an image's usual layout): 64 bytes per tile and row.
void writeThenReadRows(PixelPlane& plane, Buffers& buffers)
{
    for (int c = 0; c < 4; ++c) {
        DataChannel* channel = plane.channelReadWrite(RGBA[c]);
        DataChannel::TileReadWrite w(channel, -1);
        const uint8_t* in = buffers.in[c].data();
        for (int ty = 0; ty < channel->tilesDown(); ++ty)
            for (int tx = 0; tx < channel->tilesAcross(); ++tx) {
                w.switchTo(channel->tileIndex(tx, ty));
                uint8_t* tile = w.samples<uint8_t>();
                const uint8_t* src = in + size_t(ty) * 64 * Side + size_t(tx) * 64;
                for (int y = 0; y < 64; ++y)
                    std::memcpy(tile + y * 64, src + size_t(y) * Side, 64);
            }
    }
    for (int c = 0; c < 4; ++c) {
        const DataChannel* channel = plane.channelReadOnly(RGBA[c]);
        DataChannel::TileReadOnly r(channel, -1);
        uint8_t* out = buffers.out[c].data();
        for (int ty = 0; ty < channel->tilesDown(); ++ty)
            for (int tx = 0; tx < channel->tilesAcross(); ++tx) {
                r.switchTo(channel->tileIndex(tx, ty));
                const uint8_t* tile = r.samples<uint8_t>();
                uint8_t* dst = out + size_t(ty) * 64 * Side + size_t(tx) * 64;
                for (int y = 0; y < 64; ++y)
                    std::memcpy(dst + size_t(y) * Side, tile + y * 64, 64);
            }
    }
}

void writeThenRead(PixelPlane& plane, Buffers& buffers, bool rows)
{
    if (rows)
        writeThenReadRows(plane, buffers);
    else
        writeThenReadTileMajor(plane, buffers);
}

// Reports the byte rate and the memcpy fraction of a loop that took seconds.
void reportFraction(benchmark::State& state, size_t bytesEachWay, double seconds)
{
    const double memcpyTime = memcpySeconds(bytesEachWay, std::max(5, int(state.iterations())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * bytesEachWay));
    state.counters["memcpy_fraction"] = memcpyTime / (seconds / double(state.iterations()));
}

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Write then read a 4096 x 4096 RGBA 8-bit plane whose tiles are already
// private (steady state: no copy on write). Argument: 0 tile-major caller
// buffers, 1 planar rows.
void BM_PlaneCursorsWriteRead(benchmark::State& state)
{
    Buffers buffers;
    const bool rows = state.range(0) != 0;
    PixelPlane plane(PixelFormat::qrgbaFormat(), ISize(Side, Side), PixelPlane::ProfilePtr());
    writeThenRead(plane, buffers, rows);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        writeThenRead(plane, buffers, rows);
    reportFraction(state, size_t(4) * Side * Side, since(t0));
}
BENCHMARK(BM_PlaneCursorsWriteRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on a new plane each time: every first write copies the shared
// zero tile (copy on write) and binds a new tile.
void BM_PlaneCursorsWriteReadFresh(benchmark::State& state)
{
    Buffers buffers;
    const bool rows = state.range(0) != 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        PixelPlane plane(PixelFormat::qrgbaFormat(), ISize(Side, Side), PixelPlane::ProfilePtr());
        writeThenRead(plane, buffers, rows);
    }
    reportFraction(state, size_t(4) * Side * Side, since(t0));
}
BENCHMARK(BM_PlaneCursorsWriteReadFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100-megapixel RGBA plane whose tiles all hold their own samples.
PixelPlane& bigPlane()
{
    static PixelPlane* plane = [] {
        auto* p = new PixelPlane(PixelFormat::qrgbaFormat(), ISize(10000, 10000), PixelPlane::ProfilePtr());
        for (Channel id : RGBA) {
            DataChannel* c = p->channelReadWrite(id);
            DataChannel::TileReadWrite w(c, -1);
            for (int i = 0; i < c->tileCount(); ++i) {
                w.switchTo(i);
                w.samples<uint8_t>()[0] = uint8_t(i);
                w.samples<uint8_t>()[4095] = uint8_t(i + 1);
            }
        }
        return p;
    }();
    return *plane;
}

// Copy of the plane, then write access to all four channels: the copy
// shares every tile (one counted handle per tile), no sample is copied.
void BM_CopyOnWrite100MPPlane(benchmark::State& state)
{
    PixelPlane& plane = bigPlane();
    const int tiles = 4 * plane.channelReadOnly(chRed)->tileCount();
    for (auto _ : state) {
        PixelPlane copy(plane);
        for (Channel id : RGBA)
            benchmark::DoNotOptimize(copy.channelReadWrite(id));
    }
    state.counters["tiles"] = tiles;
    state.counters["time_per_tile"]
        = benchmark::Counter(double(state.iterations()) * tiles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopyOnWrite100MPPlane)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plane copy alone (25 counted handles).
void BM_Copy100MPPlaneHandles(benchmark::State& state)
{
    PixelPlane& plane = bigPlane();
    for (auto _ : state) {
        PixelPlane copy(plane);
        benchmark::DoNotOptimize(copy.count());
    }
}
BENCHMARK(BM_Copy100MPPlaneHandles);

// The first write into each tile of a copied 4096 x 4096 channel: a private
// copy of the shared tile per write.
void BM_FirstWritePerTileAfterCopy(benchmark::State& state)
{
    DataChannel base(ISize(Side, Side), ChannelType_u8);
    {
        DataChannel::TileReadWrite w(&base, -1);
        for (int i = 0; i < base.tileCount(); ++i) {
            w.switchTo(i);
            std::memset(w.data(), i, 4096);
            w.samples<uint8_t>()[7] = 1;
        }
    }
    for (auto _ : state) {
        DataChannel copy(base);
        DataChannel::TileReadWrite w(&copy, -1);
        for (int i = 0; i < copy.tileCount(); ++i) {
            w.switchTo(i);
            w.samples<uint8_t>()[0] = 9;
        }
    }
    state.counters["time_per_tile"] = benchmark::Counter(
        double(state.iterations()) * base.tileCount(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstWritePerTileAfterCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Eviction and restore through the swap file: a 128 MiB channel under a
// 32 MiB cap, written (changed tiles are saved when evicted) and read back
// (evicted tiles are restored) in every iteration.
void BM_SwapEvictRestore(benchmark::State& state)
{
    TileDataAllocator::setLimit(TileDataAllocator::MinLimit);
    DataChannel c(ISize(16384, 8192), ChannelType_u8);
    const auto before = TileDataAllocator::statistics();
    unsigned seed = 0;
    for (auto _ : state) {
        ++seed;
        DataChannel::TileReadWrite w(&c, -1);
        for (int i = 0; i < c.tileCount(); ++i) {
            w.switchTo(i);
            std::memset(w.data(), int(seed + unsigned(i)), 4096);
            w.samples<uint8_t>()[0] = uint8_t(seed);
        }
        w.done();
        DataChannel::TileReadOnly r(&c, -1);
        uint64_t sum = 0;
        for (int i = 0; i < c.tileCount(); ++i) {
            r.switchTo(i);
            sum += r.samples<uint8_t>()[100];
        }
        benchmark::DoNotOptimize(sum);
    }
    const auto after = TileDataAllocator::statistics();
    const uint64_t moved = (after.tilesSaved - before.tilesSaved) + (after.tilesRestored - before.tilesRestored);
    state.SetBytesProcessed(int64_t(moved * 4096));
    state.counters["tiles_saved"] = double(after.tilesSaved - before.tilesSaved) / double(state.iterations());
    state.counters["tiles_restored"] = double(after.tilesRestored - before.tilesRestored) / double(state.iterations());
    TileDataAllocator::setLimit(TileDataAllocator::MaxChunks);
}
BENCHMARK(BM_SwapEvictRestore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Writes every sample of tiles [first, last) of an 8-bit channel, opening
// each with `access`.
void fillTiles(DataChannel* ch, int first, int last, DataChannel::TileReadWrite::Access access)
{
    DataChannel::TileReadWrite cursor(ch, -1, DataChannel::TileReadWrite::Probe, access);
    for (int t = first; t < last; ++t) {
        cursor.switchTo(t);
        uint8_t* p = cursor.samples<uint8_t>();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                p[y * 64 + x] = uint8_t(x + y + t);
    }
}

// Filling a new 12-megapixel RGBA plane (4000 x 3000, 8 bits) tile by
// tile, every sample written, as the host transfer does: Arg 0 opens each
// tile with Keep (the shared zero tile is copied into the fresh tile
// first), Arg 1 with Overwrite (no copy). A new plane per iteration, so the
// tiles always start shared.
void BM_Fill12MPPlaneWholeTiles(benchmark::State& state)
{
    const auto access = state.range(0) ? DataChannel::TileReadWrite::Overwrite : DataChannel::TileReadWrite::Keep;
    const int w = 4000, h = 3000;
    for (auto _ : state) {
        PixelPlane plane(ChannelSet(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha)), ChannelType_u8,
                         ISize(w, h), PixelPlane::ProfilePtr());
        for (Channel c : RGBA) {
            DataChannel* ch = plane.channelReadWrite(c);
            fillTiles(ch, 0, ch->tileCount(), access);
        }
        benchmark::DoNotOptimize(plane.channelReadOnly(chRed));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
BENCHMARK(BM_Fill12MPPlaneWholeTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same fill on the pool's workers, a piece of whole tile rows each and
// the four channels in turn, as the host's plane write and the child's way
// in fill a new plane: every worker opens fresh tiles of one channel at the
// same time. Arg 0 Keep, Arg 1 Overwrite, as above.
void BM_Fill12MPPlaneWholeTilesOnThePool(benchmark::State& state)
{
    const auto access = state.range(0) ? DataChannel::TileReadWrite::Overwrite : DataChannel::TileReadWrite::Keep;
    const int w = 4000, h = 3000;
    for (auto _ : state) {
        PixelPlane plane(ChannelSet(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha)), ChannelType_u8,
                         ISize(w, h), PixelPlane::ProfilePtr());
        DataChannel* channels[4];
        for (int c = 0; c < 4; ++c)
            channels[c] = plane.channelReadWrite(RGBA[c]);
        const int across = channels[0]->tilesAcross(), rows = channels[0]->tilesDown();
        const int pieces = std::min(rows, ThreadPool::instance().workerCount());
        parallelForPieces(rows, pieces, [&](int first, int last) {
            for (DataChannel* ch : channels)
                fillTiles(ch, first * across, last * across, access);
        });
        benchmark::DoNotOptimize(plane.channelReadOnly(chRed));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
BENCHMARK(BM_Fill12MPPlaneWholeTilesOnThePool)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
