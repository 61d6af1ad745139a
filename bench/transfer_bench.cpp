// The application's side of the pixel transfer alone: a 12-megapixel RGBA
// document read from and written to a host record held in this process
// (Host2DataStorage / DataStorage2Host), with the requests in bands of tiles
// (the default, one data block each) or one 64 x 64 tile per request, and a
// plain memcpy of the same bytes. The channel between the processes is timed
// by bench_rpc; here the requests and the conversions are.
//
//   build/bin/bench_transfer --benchmark_min_time=1
#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "RPC/glue/HostTransfer.h"
#include "datastorage/PixelPlane.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kPlanes = 4;

// An 8-bit RGB document with transparency, interleaved, served through
// advanceState the way an editor serves it (packed planes lo..hi).
struct EditorHost {
  std::vector<unsigned char> image, in, out;
  Rect pending{};
  int pendingLo = 0, pendingHi = -1;
  long long requests = 0;
  FilterRecord record;

  EditorHost() : image(static_cast<size_t>(kWidth) * kHeight * kPlanes) {
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7 + (i >> 12));
    std::memset(&record, 0, sizeof record);
    record.imageMode = plugInModeRGBColor;
    record.imageSize = {static_cast<std::int16_t>(kHeight), static_cast<std::int16_t>(kWidth)};
    record.wholeSize = record.imageSize;
    record.planes = kPlanes;
    record.inTransparencyMask = record.outTransparencyMask = 1;
    record.advanceState = &EditorHost::advance;
    current() = this;
  }
  static EditorHost*& current() {
    static EditorHost* h = nullptr;
    return h;
  }
  int pack(const Rect& r, int lo, int hi, std::vector<unsigned char>& buf) {
    const int w = r.right - r.left, h = r.bottom - r.top, n = hi - lo + 1;
    if (w <= 0 || h <= 0) return 0;
    buf.resize(static_cast<size_t>(w) * h * n);
    for (int y = 0; y < h; ++y) {
      const unsigned char* s = &image[((static_cast<size_t>(r.top + y) * kWidth + r.left) * kPlanes) + lo];
      unsigned char* d = &buf[static_cast<size_t>(y) * w * n];
      for (int x = 0; x < w; ++x)
        for (int p = 0; p < n; ++p) d[x * n + p] = s[x * kPlanes + p];
    }
    return w * n;
  }
  void commit() {
    const Rect& r = pending;
    const int w = r.right - r.left, h = r.bottom - r.top, n = pendingHi - pendingLo + 1;
    for (int y = 0; y < h; ++y) {
      unsigned char* d = &image[((static_cast<size_t>(r.top + y) * kWidth + r.left) * kPlanes) + pendingLo];
      const unsigned char* s = &out[static_cast<size_t>(y) * w * n];
      for (int x = 0; x < w; ++x)
        for (int p = 0; p < n; ++p) d[x * kPlanes + p] = s[x * n + p];
    }
    pending = Rect{};
  }
  static OSErr advance() {
    EditorHost& h = *current();
    ++h.requests;
    FilterRecord& r = h.record;
    h.commit();
    r.inRowBytes = h.pack(r.inRect, r.inLoPlane, r.inHiPlane, h.in);
    r.inData = r.inRowBytes ? h.in.data() : nullptr;
    r.outRowBytes = h.pack(r.outRect, r.outLoPlane, r.outHiPlane, h.out);
    r.outData = r.outRowBytes ? h.out.data() : nullptr;
    h.pending = r.outRect;
    h.pendingLo = r.outLoPlane;
    h.pendingHi = r.outHiPlane;
    return noErr;
  }
};

void run(benchmark::State& state, bool write) {
  EditorHost host;
  Host::filterRecord = &host.record;
  Host::setTransferRequestBytes(static_cast<unsigned>(state.range(0)));
  const IRect whole(0, 0, kWidth, kHeight);
  PixelPlane plane;
  if (!Host::Host2DataStorage(plane, whole, true)) state.SkipWithError("read");
  host.requests = 0;
  for (auto _ : state) {
    const bool ok = write ? Host::DataStorage2Host(plane, whole) : Host::Host2DataStorage(plane, whole, true);
    if (!ok) state.SkipWithError("transfer");
    host.commit();
  }
  state.counters["requests"] = benchmark::Counter(static_cast<double>(host.requests) / state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * kPlanes);
  Host::setTransferRequestBytes(0);
  Host::filterRecord = nullptr;
}

// Argument: bytes per request (0: one data block; 4096: one 8-bit tile).
void BM_Read(benchmark::State& state) { run(state, false); }
void BM_Write(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_Read)->Arg(0)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Write)->Arg(0)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<unsigned char> a(static_cast<size_t>(kWidth) * kHeight * kPlanes, 0x5A), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
