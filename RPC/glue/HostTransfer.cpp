#include "RPC/glue/HostTransfer.h"

#include "RPC/glue/HostDocument.h"
#include "RPC/glue/Glue.h"
#include "RPC/glue/HostServices.h"
#include "RPC/RpcMsgPad.h"

#include "datastorage/FloatToInt.h"
#include "datastorage/InterleavedTiles.h"
#include "datastorage/resample/RescaleBytes.h"
#include "datastorage/resample/OpacityBounds.h"
#include "base/ThreadPool.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Host {

using namespace DataStorage;

namespace {

constexpr int Side = DataChannel::TileSide;

FilterRecord& fr() { return *filterRecord; }

float clamp01n(float v) { return v >= 0.f ? (v <= 1.f ? v : 1.f) : 0.f; }  // NaN -> 0

template <class D, class S, class F>
void each(void* dst, const void* src, int count, F f) {
  D* d = static_cast<D*>(dst);
  const S* s = static_cast<const S*>(src);
  for (int i = 0; i < count; ++i) d[i] = f(s[i]);
}

bool isCMYK(Channel id) { return id >= chCyan && id <= chBlack; }

Rect toRect(const IRect& r) {
  return Rect{static_cast<std::int16_t>(r.top), static_cast<std::int16_t>(r.left),
              static_cast<std::int16_t>(r.bottom), static_cast<std::int16_t>(r.right)};
}

// Clips a request to the document: left and top at least 0, right and
// bottom at most wholeSize.
IRect clipToDocument(const IRect& r) {
  if (r.isEmpty()) return r;
  return IRect(std::max(r.left, 0), std::max(r.top, 0), std::min<int>(r.right, fr().wholeSize.h),
               std::min<int>(r.bottom, fr().wholeSize.v));
}

unsigned g_requestBytes = RPC::RpcMsgPad::MaxDataSize;

// Channels a band can hold together (CMYK and a transparency plane).
constexpr int kMaxTogether = 8;
// Pieces a band of the photo's tiles is moved in (2 and 12 MP photos came
// in fastest with four).
constexpr int kMovePieces = 4;

// The requests of a transfer: rectangles of whole 64 x 64 tiles of the
// channel's grid, a band of tile rows across the whole width when one band
// row of tiles fits the byte budget, else as many tile columns as fit (at
// least one tile). `area` is in channel coordinates; the pieces are cut at
// its edges.
struct Requests {
  int bandRows;  // rows of one request (a multiple of Side)
  int bandCols;  // columns of one request (a multiple of Side, or the width)
};
Requests requestsFor(const IRect& area, int bytesPerSample) {
  const long long budget = std::max<long long>(g_requestBytes, static_cast<long long>(Side) * Side * bytesPerSample);
  // Tile columns the area touches on the grid, from its first tile column.
  const int firstCol = area.left / Side * Side;
  const long long width = area.right - firstCol;
  const long long tileRowBytes = width * Side * bytesPerSample;
  if (tileRowBytes <= budget) {
    const long long rows = budget / tileRowBytes * Side;
    return Requests{static_cast<int>(std::min<long long>(rows, (area.bottom / Side + 1) * Side)),
                    static_cast<int>((width + Side - 1) / Side * Side)};
  }
  const long long cols = std::max<long long>(1, budget / (static_cast<long long>(Side) * Side * bytesPerSample));
  return Requests{Side, static_cast<int>(cols * Side)};
}

// `count` samples of `bytes` bytes, `stride` bytes apart from `src`, one
// after the other into `dst`.
void gather(unsigned char* dst, const unsigned char* src, int stride, int bytes, int count) {
  for (int x = 0; x < count; ++x) std::memcpy(dst + x * bytes, src + static_cast<ptrdiff_t>(x) * stride, bytes);
}

bool knownNuvelType(int type) {
  return type == ChannelType_u8 || type == ChannelType_u16 || type == ChannelType_float;
}

bool unknownHost(int bits) {
  qCritical("Unknown host channel type: %d\n", bits);
  return false;
}

bool unknownNuvel(int type) {
  qCritical("Unknown nuvel channel type: %d\n", type);
  return false;
}

}  // namespace

bool convertMemoryNuvel2Host(void* dst, const void* src, int hostType, int nuvelType, int count) {
  if (count < 1) return true;
  if (nuvelType != ChannelType_u8 && nuvelType != ChannelType_u16 && nuvelType != ChannelType_float) {
    qCritical("Unknown nuvel channel type: %d\n", nuvelType);
    return false;
  }
  switch (hostType) {
    case ChannelType_u8:
      if (nuvelType == ChannelType_u8) std::memcpy(dst, src, static_cast<size_t>(count));
      else if (nuvelType == ChannelType_u16)
        each<std::uint8_t, std::uint16_t>(dst, src, count, [](std::uint16_t x) { return std::uint8_t((x + 127u) / 257u); });
      else
        each<std::uint8_t, float>(dst, src, count, [](float x) { return std::uint8_t(roundToInt32(clamp01n(x) * 255.f)); });
      return true;
    case ChannelType_u16:
      if (nuvelType == ChannelType_u8)
        each<std::uint16_t, std::uint8_t>(dst, src, count, [](std::uint8_t x) { return std::uint16_t(x * 32768u / 255u); });
      else if (nuvelType == ChannelType_u16)
        each<std::uint16_t, std::uint16_t>(dst, src, count, [](std::uint16_t x) { return std::uint16_t(x * 32768u / 65535u); });
      else
        each<std::uint16_t, float>(dst, src, count, [](float x) { return std::uint16_t(truncToInt32(clamp01n(x) * 32768.f)); });
      return true;
    case ChannelType_float:
      if (nuvelType == ChannelType_u8)
        each<float, std::uint8_t>(dst, src, count, [](std::uint8_t x) { return x / 255.f; });
      else if (nuvelType == ChannelType_u16)
        each<float, std::uint16_t>(dst, src, count, [](std::uint16_t x) { return x / 65535.f; });
      else
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
      return true;
    default:
      return unknownHost(bitsPerChannel());
  }
}

bool convertMemoryHost2Nuvel(void* dst, const void* src, int nuvelType, int hostType, int count) {
  if (count < 1) return true;
  if (hostType != ChannelType_u8 && hostType != ChannelType_u16 && hostType != ChannelType_float)
    return unknownHost(bitsPerChannel());
  switch (nuvelType) {
    case ChannelType_u8:
      if (hostType == ChannelType_u8) std::memcpy(dst, src, static_cast<size_t>(count));
      else if (hostType == ChannelType_u16)
        each<std::uint8_t, std::uint16_t>(dst, src, count, [](std::uint16_t x) {
          return std::uint8_t(x > 32768u ? 255u : x * 255u / 32768u);
        });
      else
        each<std::uint8_t, float>(dst, src, count, [](float x) { return std::uint8_t(roundToInt32(clamp01n(x) * 255.f)); });
      return true;
    case ChannelType_u16:
      if (hostType == ChannelType_u8)
        each<std::uint16_t, std::uint8_t>(dst, src, count, [](std::uint8_t x) { return std::uint16_t(x * 257u); });
      else if (hostType == ChannelType_u16)
        each<std::uint16_t, std::uint16_t>(dst, src, count, [](std::uint16_t x) {
          return std::uint16_t(x > 32768u ? 65535u : x * 65535u / 32768u);
        });
      else
        each<std::uint16_t, float>(dst, src, count, [](float x) { return std::uint16_t(roundToInt32(clamp01n(x) * 65535.f)); });
      return true;
    case ChannelType_float:
      if (hostType == ChannelType_u8)
        each<float, std::uint8_t>(dst, src, count, [](std::uint8_t x) { return x / 255.f; });
      else if (hostType == ChannelType_u16)
        each<float, std::uint16_t>(dst, src, count, [](std::uint16_t x) { return x > 32768u ? 1.f : x / 32768.f; });
      else
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
      return true;
    default:
      qCritical("Unknown nuvel channel type: %d\n", nuvelType);
      return false;
  }
}

namespace {
bool invert(void* data, int type, int count, std::uint16_t top16) {
  switch (type) {
    case ChannelType_u8: {
      auto* p = static_cast<std::uint8_t*>(data);
      for (int i = 0; i < count; ++i) p[i] = std::uint8_t(255 - p[i]);
      return true;
    }
    case ChannelType_u16: {
      auto* p = static_cast<std::uint16_t*>(data);
      for (int i = 0; i < count; ++i) p[i] = std::uint16_t(top16 - std::min(p[i], top16));
      return true;
    }
    case ChannelType_float: {
      auto* p = static_cast<float*>(data);
      for (int i = 0; i < count; ++i) p[i] = 1.f - p[i];
      return true;
    }
    default:
      qCritical("Unknown nuvel channel type: %d\n", type);
      return false;
  }
}
}  // namespace

bool invertHostMemory(void* data, int type, int count) { return invert(data, type, count, 32768); }
bool invertNuvelMemory(void* data, int type, int count) { return invert(data, type, count, 65535); }

void setTransferRequestBytes(unsigned bytes) {
  g_requestBytes = bytes ? std::min(bytes, RPC::RpcMsgPad::MaxDataSize) : RPC::RpcMsgPad::MaxDataSize;
}

int hostChannelType() {
  switch (bitsPerChannel()) {
    case 8: return ChannelType_u8;
    case 16: return ChannelType_u16;
    case 32: return ChannelType_float;
    default: return 0;
  }
}

int hostPlane(Channel id) {
  switch (id) {
    case chGray: case chRed: case chCyan: case chL: return 0;
    case chGreen: case chMagenta: case chA: return 1;
    case chBlue: case chYellow: case chB: return 2;
    case chBlack: return 3;
    case chAlpha: case chMask: {
      const int planes = planeCount();
      return planes > 0 ? planes : 65535;
    }
    default:
      qFatal("Unsupported channel: %d for host plane\n", static_cast<int>(id));
  }
}

bool getChannel(DataChannel* channel, Channel id, const IRect& rect) {
  const int hostType = hostChannelType();
  if (!hostType) return unknownHost(-1);
  FilterRecord& r = fr();
  r.outRect = Rect{};
  r.maskRect = Rect{};
  r.inLoPlane = r.inHiPlane = static_cast<std::int16_t>(hostPlane(id));
  const IRect clip = clipToDocument(rect);
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  if (w < 1 || h < 1) return false;
  DataChannel fresh(ISize(w, h), channel->type());
  if ((id == chAlpha || id == chMask) && r.inTransparencyMask == 0) {
    // No transparency on the host: fully opaque.
    const std::uint8_t o8 = 255;
    const std::uint16_t o16 = 65535;
    const float of = 1.f;
    const int t = channel->type();
    fresh.fillRect(fresh.rect(), t == ChannelType_u8 ? static_cast<const void*>(&o8)
                                 : t == ChannelType_u16 ? static_cast<const void*>(&o16)
                                                        : static_cast<const void*>(&of));
    channel->swap(fresh);
    return true;
  }
  if (!knownNuvelType(fresh.type())) return unknownNuvel(fresh.type());
  const int bps = fresh.elementSize();
  const int hostBytes = hostType == ChannelType_u8 ? 1 : hostType == ChannelType_u16 ? 2 : 4;
  // One request per band of tiles; each tile of the band is filled from it.
  const Requests q = requestsFor(IRect(0, 0, w, h), hostBytes);
  for (int y0 = 0; y0 < h; y0 += q.bandRows)
    for (int x0 = 0; x0 < w; x0 += q.bandCols) {
      const int bw = std::min(q.bandCols, w - x0), bh = std::min(q.bandRows, h - y0);
      r.inRect = toRect(IRect(clip.left + x0, clip.top + y0, clip.left + x0 + bw, clip.top + y0 + bh));
      if (myAdvanceState() != 0 || !r.inData) return false;
      // Bytes from one pixel to the next: the rectangle held may carry more
      // planes than the one asked for.
      const int stride = r.inColumnBytes > hostBytes ? r.inColumnBytes : hostBytes;
      unsigned char gathered[Side * 4];
      for (int ty = y0 / Side; ty * Side < y0 + bh; ++ty)
        for (int tx = x0 / Side; tx * Side < x0 + bw; ++tx) {
          const int pw = std::min(Side, w - tx * Side), ph = std::min(Side, h - ty * Side);
          // Every sample of the tile inside the channel is written below.
          DataChannel::TileReadWrite tile(&fresh, fresh.tileIndex(tx, ty), DataChannel::TileReadWrite::Probe,
                                          DataChannel::TileReadWrite::Overwrite);
          auto* dst = static_cast<unsigned char*>(tile.data());
          const auto* band = static_cast<const unsigned char*>(r.inData) +
                             static_cast<ptrdiff_t>(tx * Side - x0) * stride;
          for (int y = 0; y < ph; ++y) {
            void* row = dst + static_cast<size_t>(y) * Side * bps;
            const unsigned char* src = band + static_cast<ptrdiff_t>(ty * Side - y0 + y) * r.inRowBytes;
            if (stride != hostBytes) {
              // The held rectangle has more planes than this one.
              gather(gathered, src, stride, hostBytes, pw);
              src = gathered;
            }
            if (!convertMemoryHost2Nuvel(row, src, fresh.type(), hostType, pw)) return false;
            if (isCMYK(id)) invertNuvelMemory(row, fresh.type(), pw);
          }
        }
    }
  channel->swap(fresh);
  return true;
}

bool loadPlane(DataChannel* channel, int plane, const IRect& rect) {
  static const Channel ids[] = {chRed, chGreen, chBlue, chAlpha};
  return getChannel(channel, plane >= 0 && plane < 4 ? ids[plane] : chMask, rect);
}

namespace {
// One channel of an out rectangle and the host plane it fills.
struct OutChannel {
  const DataChannel* channel;
  Channel id;
};


// True when the channels' samples go unchanged into the host's: 8-bit
// channels into 8-bit planes, none of them inverted (CMYK).
bool interleaveBytes(const OutChannel* channels, int count, int hostType) {
  if (hostType != ChannelType_u8 || channels[0].channel->type() != ChannelType_u8) return false;
  for (int c = 0; c < count; ++c)
    if (isCMYK(channels[c].id)) return false;
  return true;
}

// Pixels of N 8-bit samples from N rows, each starting at `at`.
template <int N>
void interleave(unsigned char* d, const unsigned char* const* src, size_t at, int count) {
  for (int x = 0; x < count; ++x)
    for (int c = 0; c < N; ++c) d[static_cast<ptrdiff_t>(x) * N + c] = src[c][at + x];
}

// Writes the channels' area that starts at `origin` (channel coordinates)
// to the host rectangle `target` (already clipped), tile by tile of the
// channels' grid. The channels are of one size and type and fill the host
// planes hostPlane(first id) up, one after the other: a band of them goes
// to the host in one out rectangle, its planes interleaved as the host
// keeps them.
bool putArea(const OutChannel* channels, int count, const IRect& target, const IPoint& origin) {
  const int hostType = hostChannelType();
  if (!hostType) return unknownHost(-1);
  FilterRecord& r = fr();
  const DataChannel* first = channels[0].channel;
  const int lo = hostPlane(channels[0].id);
  r.inRect = Rect{};
  r.maskRect = Rect{};
  r.outLoPlane = static_cast<std::int16_t>(lo);
  r.outHiPlane = static_cast<std::int16_t>(lo + count - 1);
  // The channel area, limited to the channel.
  IRect area(origin.x, origin.y, origin.x + target.right - target.left,
             origin.y + target.bottom - target.top);
  area = area & first->rect();
  if (area.isEmpty()) return false;
  if (!knownNuvelType(first->type())) return unknownNuvel(first->type());
  const int bps = first->elementSize();
  const int hostBytes = hostType == ChannelType_u8 ? 1 : hostType == ChannelType_u16 ? 2 : 4;
  const int pixelBytes = hostBytes * count;
  const int dx = target.left - origin.x, dy = target.top - origin.y;  // channel -> host
  // One out rectangle per band of the channels' tiles, written whole: the
  // host's pixels there are not fetched first.
  Glue::OutRectsWrittenWhole writtenWhole;
  const Requests q = requestsFor(area, pixelBytes);
  const int gridLeft = area.left / Side * Side, gridTop = area.top / Side * Side;
  std::vector<IRect> bands;
  for (int by = gridTop; by < area.bottom; by += q.bandRows)
    for (int bx = gridLeft; bx < area.right; bx += q.bandCols) {
      const IRect band = IRect(bx, by, bx + q.bandCols, by + q.bandRows) & area;
      if (!band.isEmpty()) bands.push_back(band);
    }
  std::atomic<bool> failed{false};
  // The tiles of a band, one a call on the pool's workers, each into its
  // own part of rows that start at outData, outRowBytes apart.
  struct Into {
    IRect band;
    unsigned char* outData;
    std::ptrdiff_t outRowBytes;
    int tx0, ty0, across, down;
  };
  auto into = [](const IRect& band, unsigned char* outData, std::ptrdiff_t outRowBytes) {
    const int tx0 = band.left / Side, ty0 = band.top / Side;
    return Into{band, outData, outRowBytes, tx0, ty0, (band.right - 1) / Side - tx0 + 1,
                (band.bottom - 1) / Side - ty0 + 1};
  };
  Into conv{};
  auto tileOf = [&](int i) {
    const IRect& band = conv.band;
    unsigned char* const outData = conv.outData;
    const std::ptrdiff_t outRowBytes = conv.outRowBytes;
    const int tx0 = conv.tx0, ty0 = conv.ty0, across = conv.across;
    const int tx = tx0 + i % across, ty = ty0 + i / across;
    const IRect part = IRect(tx * Side, ty * Side, tx * Side + Side, ty * Side + Side) & band;
    if (part.isEmpty()) return;
    const int pw = part.right - part.left;
    if (count > 1 && interleaveBytes(channels, count, hostType)) {
      // 8-bit samples into 8-bit planes: every channel's row goes
      // straight into its place among the pixel's samples.
      DataChannel::TileReadOnly tiles[kMaxTogether];
      const unsigned char* src[kMaxTogether];
      for (int c = 0; c < count; ++c) {
        tiles[c] = DataChannel::TileReadOnly(channels[c].channel, channels[c].channel->tileIndex(tx, ty));
        src[c] = static_cast<const unsigned char*>(tiles[c].data());
      }
      for (int y = part.top; y < part.bottom; ++y) {
        const size_t at = static_cast<size_t>(y - ty * Side) * Side + (part.left - tx * Side);
        unsigned char* d = outData + static_cast<ptrdiff_t>(y - band.top) * outRowBytes +
                           static_cast<ptrdiff_t>(part.left - band.left) * pixelBytes;
        if (count == 3) {
          interleave<3>(d, src, at, pw);
        } else if (count == 4) {
          interleave<4>(d, src, at, pw);
        } else {
          for (int c = 0; c < count; ++c)
            for (int x = 0; x < pw; ++x) d[static_cast<ptrdiff_t>(x) * count + c] = src[c][at + x];
        }
      }
      return;
    }
    // One converted tile row of one channel, spread into its plane's
    // samples.
    unsigned char row[Side * 4];
    for (int c = 0; c < count; ++c) {
      DataChannel::TileReadOnly tile(channels[c].channel, channels[c].channel->tileIndex(tx, ty));
      const auto* src = static_cast<const unsigned char*>(tile.data());
      const bool cmyk = isCMYK(channels[c].id);
      for (int y = part.top; y < part.bottom; ++y) {
        const void* s = src + (static_cast<size_t>(y - ty * Side) * Side + (part.left - tx * Side)) * bps;
        unsigned char* d = outData + static_cast<ptrdiff_t>(y - band.top) * outRowBytes +
                           static_cast<ptrdiff_t>(part.left - band.left) * pixelBytes;
        if (count == 1) {
          if (!convertMemoryNuvel2Host(d, s, hostType, first->type(), pw)) {
            failed = true;
            return;
          }
          if (cmyk) invertHostMemory(d, hostType, pw);
          continue;
        }
        if (!convertMemoryNuvel2Host(row, s, hostType, first->type(), pw)) {
          failed = true;
          return;
        }
        if (cmyk) invertHostMemory(row, hostType, pw);
        d += static_cast<ptrdiff_t>(c) * hostBytes;
        if (hostBytes == 1) {
          for (int x = 0; x < pw; ++x) d[static_cast<ptrdiff_t>(x) * count] = row[x];
        } else {
          for (int x = 0; x < pw; ++x)
            std::memcpy(d + static_cast<ptrdiff_t>(x) * pixelBytes, row + x * hostBytes, hostBytes);
        }
      }
    }
  };
  auto toHost = [&](const IRect& band) {
    return toRect(IRect(band.left + dx, band.top + dy, band.right + dx, band.bottom + dy));
  };
  // Each band is converted on the pool while the band before it goes to the
  // host (the host's copies and the child's sending, on this thread), into
  // a buffer of its own that then becomes the out rectangle's.
  Glue::RectBuffer ahead;
  // The first band's out rectangle takes over the in rectangle's buffer when
  // that is large enough: its pages were touched by the way in, where fresh
  // ones would take a page fault each while the first band is converted.
  // The in rectangle is fetched again if it is asked for later.
  {
    const size_t firstBytes = static_cast<size_t>(bands[0].right - bands[0].left) *
                              static_cast<size_t>(bands[0].bottom - bands[0].top) * static_cast<size_t>(pixelBytes);
    Glue::RectHolder& in = Glue::rectData(Glue::RPC_InRect);
    Glue::RectHolder& out = Glue::rectData(Glue::RPC_OutRect);
    if (out.rect().empty() && out.buffer().capacity() < firstBytes && in.buffer().capacity() >= firstBytes) {
      in.setRect(Glue::HostRect{0, 0, 0, 0}, 0, 0, 0);
      out.buffer().swap(in.buffer());
    }
  }
  for (size_t k = 0; k < bands.size(); ++k) {
    if (k == 0) {
      r.outRect = toHost(bands[0]);
      if (myAdvanceState() != 0 || !r.outData) return false;
      conv = into(bands[0], static_cast<unsigned char*>(r.outData), r.outRowBytes);
      parallelFor(conv.across * conv.down, tileOf);
      if (failed) return false;
    }
    if (k + 1 == bands.size()) break;
    const IRect& next = bands[k + 1];
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(next.right - next.left) * pixelBytes;
    ahead.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(next.bottom - next.top));
    conv = into(next, ahead.data(), rowBytes);
    // The buffer's pages are fresh: a row of tiles a task, so that each
    // task writes whole rows of its own and faults in pages no other task
    // writes (a page of rows spans some twenty tiles).
    auto tileRow = [&](int j) {
      for (int i = 0; i < conv.across; ++i) tileOf(j * conv.across + i);
    };
    bool sent = false;
    {
      PostedJob job = ThreadPool::instance().post(conv.down, tileRow);
      r.outRect = toHost(next);
      sent = myAdvanceState() == 0 && r.outData;
      job.wait();
    }
    if (!sent || failed) return false;
    Glue::RectBuffer& held = Glue::rectData(Glue::RPC_OutRect).buffer();
    if (r.outData == held.data() && r.outRowBytes == rowBytes && held.size() == ahead.size()) {
      held.swap(ahead);
      r.outData = held.data();
    } else {
      for (int y = next.top; y < next.bottom; ++y)
        std::memcpy(static_cast<unsigned char*>(r.outData) + static_cast<std::ptrdiff_t>(y - next.top) * r.outRowBytes,
                    ahead.data() + static_cast<std::ptrdiff_t>(y - next.top) * rowBytes, static_cast<size_t>(rowBytes));
    }
  }
  return true;
}

bool putArea(const DataChannel* channel, Channel id, const IRect& target, const IPoint& origin) {
  if ((id == chAlpha || id == chMask) && fr().outTransparencyMask == 0) {
    if (!hostChannelType()) return unknownHost(-1);
    return true;
  }
  const OutChannel one{channel, id};
  return putArea(&one, 1, target, origin);
}
}  // namespace

bool putChannel(const DataChannel* channel, Channel id, const IRect& rect) {
  IRect clip = clipToDocument(rect);
  clip.right = std::min(clip.right, clip.left + channel->width());
  clip.bottom = std::min(clip.bottom, clip.top + channel->height());
  if (clip.right - clip.left < 1 || clip.bottom - clip.top < 1) return false;
  return putArea(channel, id, clip, IPoint(0, 0));
}

bool putChannel(const DataChannel* channel, Channel id, const IRect& rect, const IPoint& offset) {
  if (hostChannelType() == ChannelType_float) return unknownHost(32);
  const IRect clip = clipToDocument(rect);
  if (clip.right - clip.left < 1 || clip.bottom - clip.top < 1) return false;
  // Channel pixel (offset + host - rect.topLeft) goes to host pixel.
  const IPoint origin(offset.x + clip.left - rect.left, offset.y + clip.top - rect.top);
  // A part left of or above the channel is not written.
  IRect target = clip;
  IPoint from = origin;
  if (from.x < 0) { target.left -= from.x; from.x = 0; }
  if (from.y < 0) { target.top -= from.y; from.y = 0; }
  if (target.isEmpty()) return false;
  return putArea(channel, id, target, from);
}

bool putPlane(const DataChannel* channel, int plane, const IRect& rect) {
  static const Channel ids[] = {chRed, chGreen, chBlue, chAlpha};
  return putChannel(channel, plane >= 0 && plane < 4 ? ids[plane] : chMask, rect);
}

bool getMask(DataChannel* mask, const IRect& rect, IRect& bounds, bool crop) {
  FilterRecord& r = fr();
  if (!r.haveMask) {
    bounds = IRect(0, 0, 0, 0);
    qCritical("Mask data not exist\n");
    return false;
  }
  const IRect clip = clipToDocument(rect);
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  if (w < 1 || h < 1) return false;
  DataChannel fresh(ISize(w, h), mask->type());
  r.inRect = Rect{};
  r.outRect = Rect{};
  const int bps = fresh.elementSize();
  for (int ty = 0; ty < fresh.tilesDown(); ++ty)
    for (int tx = 0; tx < fresh.tilesAcross(); ++tx) {
      const int pw = std::min(Side, w - tx * Side), ph = std::min(Side, h - ty * Side);
      r.maskRect = toRect(IRect(clip.left + tx * Side, clip.top + ty * Side, clip.left + tx * Side + pw,
                                clip.top + ty * Side + ph));
      if (myAdvanceState() != 0 || !r.maskData) return false;
      DataChannel::TileReadWrite tile(&fresh, fresh.tileIndex(tx, ty), DataChannel::TileReadWrite::Probe);
      auto* dst = static_cast<unsigned char*>(tile.data());
      for (int y = 0; y < ph; ++y)
        if (!convertMemoryHost2Nuvel(dst + static_cast<size_t>(y) * Side * bps,
                                     static_cast<const unsigned char*>(r.maskData) + static_cast<size_t>(y) * r.maskRowBytes,
                                     fresh.type(), ChannelType_u8, pw))
          return false;
    }
  IRect b = opacityBounds(fresh, fresh.rect());
  if (b.isEmpty()) {
    bounds = clip;
  } else {
    if (crop && !(b == fresh.rect())) {
      DataChannel cut(ISize(b.right - b.left, b.bottom - b.top), fresh.type());
      cut.copy(fresh, b, IPoint(0, 0));
      fresh.swap(cut);
    }
    bounds = IRect(b.left + clip.left, b.top + clip.top, b.right + clip.left, b.bottom + clip.top);
  }
  mask->swap(fresh);
  return true;
}

bool loadMask(DataChannel* mask, const IRect& rect) {
  IRect bounds;
  return getMask(mask, rect, bounds, false);
}

namespace {
// Reads the channels' host planes, consecutive from hostPlane(ids[0]), of
// the document rectangle `clip` (already clipped) into fresh channels of one
// size and type: a band of them comes in one in rectangle, its planes
// interleaved as the host keeps them, and the band's tiles are filled on the
// pool's workers. The channels are replaced only when every band came.
bool getArea(DataChannel* const* channels, const Channel* ids, int count, const IRect& clip) {
  const int hostType = hostChannelType();
  if (!hostType) return unknownHost(-1);
  FilterRecord& r = fr();
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  if (w < 1 || h < 1) return false;
  const int type = channels[0]->type();
  if (!knownNuvelType(type)) return unknownNuvel(type);
  const int lo = hostPlane(ids[0]);
  r.outRect = Rect{};
  r.maskRect = Rect{};
  r.inLoPlane = static_cast<std::int16_t>(lo);
  r.inHiPlane = static_cast<std::int16_t>(lo + count - 1);
  std::vector<DataChannel> fresh;
  fresh.reserve(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) fresh.emplace_back(ISize(w, h), type);
  const int bps = fresh[0].elementSize();
  const int hostBytes = hostType == ChannelType_u8 ? 1 : hostType == ChannelType_u16 ? 2 : 4;
  const int pixelBytes = hostBytes * count;
  const bool bytes = hostType == ChannelType_u8 && type == ChannelType_u8;
  // 8-bit samples of channels all inverted (CMYK) or none: moved as they
  // are, 255 - s being s xor 0xFF.
  bool uniformFlip = true;
  for (int c = 1; c < count; ++c) uniformFlip = uniformFlip && isCMYK(ids[c]) == isCMYK(ids[0]);
  const std::uint8_t flip = isCMYK(ids[0]) ? 0xFF : 0;
  const Requests q = requestsFor(IRect(0, 0, w, h), pixelBytes);
  for (int y0 = 0; y0 < h; y0 += q.bandRows)
    for (int x0 = 0; x0 < w; x0 += q.bandCols) {
      const int bw = std::min(q.bandCols, w - x0), bh = std::min(q.bandRows, h - y0);
      r.inRect = toRect(IRect(clip.left + x0, clip.top + y0, clip.left + x0 + bw, clip.top + y0 + bh));
      if (myAdvanceState() != 0 || !r.inData) return false;
      const auto* data = static_cast<const unsigned char*>(r.inData);
      const std::int32_t rowBytes = r.inRowBytes;
      // Bytes from one pixel to the next: the rectangle held may carry more
      // planes than the ones asked for.
      const int stride = r.inColumnBytes > pixelBytes ? r.inColumnBytes : pixelBytes;
      const int tx0 = x0 / Side, ty0 = y0 / Side;
      const int across = (x0 + bw - 1) / Side - tx0 + 1, down = (y0 + bh - 1) / Side - ty0 + 1;
      std::atomic<bool> failed{false};
      auto moveTile = [&](int i) {
        const int tx = tx0 + i % across, ty = ty0 + i / across;
        const int pw = std::min(Side, w - tx * Side), ph = std::min(Side, h - ty * Side);
        const unsigned char* band = data + static_cast<ptrdiff_t>(tx * Side - x0) * stride;
        // Every sample of the tiles inside the channels is written below.
        DataChannel::TileReadWrite tiles[kMaxTogether];
        unsigned char* dst[kMaxTogether];
        for (int c = 0; c < count; ++c) {
          DataChannel& channel = fresh[static_cast<size_t>(c)];
          tiles[c] = DataChannel::TileReadWrite(&channel, channel.tileIndex(tx, ty), DataChannel::TileReadWrite::Probe,
                                                DataChannel::TileReadWrite::Overwrite);
          dst[c] = static_cast<unsigned char*>(tiles[c].data());
        }
        const unsigned char* first = band + static_cast<ptrdiff_t>(ty * Side - y0) * rowBytes;
        if (bytes && stride == pixelBytes && uniformFlip) {
          moveToTiles(first, static_cast<size_t>(rowBytes), pw, ph, count, flip, dst);
          return;
        }
        // One host row of one channel, gathered out of its pixels.
        unsigned char gathered[Side * 4];
        for (int c = 0; c < count; ++c) {
          const bool cmyk = isCMYK(ids[c]);
          for (int y = 0; y < ph; ++y) {
            unsigned char* row = dst[c] + static_cast<size_t>(y) * Side * bps;
            const unsigned char* src = first + static_cast<ptrdiff_t>(y) * rowBytes + static_cast<ptrdiff_t>(c) * hostBytes;
            if (bytes) {
              for (int x = 0; x < pw; ++x) row[x] = src[static_cast<ptrdiff_t>(x) * stride];
            } else {
              gather(gathered, src, stride, hostBytes, pw);
              if (!convertMemoryHost2Nuvel(row, gathered, type, hostType, pw)) {
                failed = true;
                return;
              }
            }
            if (cmyk) invertNuvelMemory(row, type, pw);
          }
        }
      };
      // The band's tiles in a few runs of consecutive tiles: every fresh
      // tile takes a slot of the tile memory (and its first pages), and more
      // workers than this contend for those locks and move no faster.
      parallelForPieces(across * down, kMovePieces, [&](int first, int last) {
        for (int i = first; i < last; ++i) moveTile(i);
      });
      if (failed) return false;
    }
  for (int c = 0; c < count; ++c) channels[c]->swap(fresh[static_cast<size_t>(c)]);
  return true;
}
}  // namespace

bool Host2DataStorage(PixelPlane& plane, const IRect& rect, bool alpha) {
  const PixelFormat format = getPixelFormat(alpha);
  if (format.isEmpty()) return false;
  IRect clip = rect;
  if (!clip.isEmpty()) clip = clip & documentBounds();
  plane = PixelPlane(format, ISize(clip.right - clip.left, clip.bottom - clip.top), DocumentProfile());
  // The channels the host serves, in the order of its planes (an alpha
  // without host transparency is made opaque here, not asked for). When
  // they fill consecutive planes, each band of them comes in one in
  // rectangle; otherwise one channel after the other.
  std::vector<Channel> served;
  for (Channel id : format.channels())
    if (fr().inTransparencyMask != 0 || (id != chAlpha && id != chMask)) served.push_back(id);
  std::sort(served.begin(), served.end(), [](Channel a, Channel b) { return hostPlane(a) < hostPlane(b); });
  bool together = served.size() > 1 && served.size() <= static_cast<size_t>(kMaxTogether);
  for (size_t i = 0; together && i < served.size(); ++i)
    together = plane.channelReadOnly(served[i])->type() == plane.channelReadOnly(served[0])->type() &&
               hostPlane(served[i]) == hostPlane(served[0]) + static_cast<int>(i);
  for (Channel id : format.channels()) {
    if (together && std::find(served.begin(), served.end(), id) != served.end()) continue;
    if (!getChannel(plane.channelReadWrite(id), id, clip)) return false;
  }
  if (!together) return true;
  std::vector<DataChannel*> channels;
  for (Channel id : served) channels.push_back(plane.channelReadWrite(id));
  return getArea(channels.data(), served.data(), static_cast<int>(served.size()), clip);
}

bool DataStorage2Host(const PixelPlane& plane, const IRect& rect) {
  // The channels the host takes, in the order of its planes. When they fill
  // consecutive planes and are of one type and size, each band of them goes
  // in one out rectangle; otherwise one channel after the other.
  std::vector<OutChannel> out;
  const bool transparency = fr().outTransparencyMask != 0;
  for (Channel id : plane.channelSet(cfAll))
    if (transparency || (id != chAlpha && id != chMask)) out.push_back(OutChannel{plane.channelReadOnly(id), id});
  std::sort(out.begin(), out.end(),
            [](const OutChannel& a, const OutChannel& b) { return hostPlane(a.id) < hostPlane(b.id); });
  bool together = out.size() > 1 && out.size() <= static_cast<size_t>(kMaxTogether);
  for (size_t i = 0; together && i < out.size(); ++i)
    together = out[i].channel->type() == out[0].channel->type() && out[i].channel->width() == out[0].channel->width() &&
               out[i].channel->height() == out[0].channel->height() &&
               hostPlane(out[i].id) == hostPlane(out[0].id) + static_cast<int>(i);
  if (!together) {
    for (Channel id : plane.channelSet(cfAll))
      if (!putChannel(plane.channelReadOnly(id), id, rect)) return false;
    return true;
  }
  const DataChannel* channel = out[0].channel;
  IRect clip = clipToDocument(rect);
  clip.right = std::min(clip.right, clip.left + channel->width());
  clip.bottom = std::min(clip.bottom, clip.top + channel->height());
  if (clip.right - clip.left < 1 || clip.bottom - clip.top < 1) return false;
  return putArea(out.data(), static_cast<int>(out.size()), clip, IPoint(0, 0));
}

namespace {
// Colour planes of the served buffer modes, 0 for the others.
int bufferPlanes(int mode) { return mode == 1 || mode == 10 ? 1 : (mode == 3 || mode == 11 ? 3 : 0); }

bool bufferTransfer(unsigned char* buffer, const ISize& size, const IRect& rect, bool toHost) {
  FilterRecord& r = fr();
  const IRect clip = clipToDocument(rect);
  const int w = std::min(clip.right - clip.left, size.width);
  const int h = std::min(clip.bottom - clip.top, size.height);
  if (w < 1 || h < 1) return false;
  const int mode = r.imageMode;
  const int colour = bufferPlanes(mode);
  const bool alpha = toHost ? (r.inTransparencyMask && r.outTransparencyMask) : r.inTransparencyMask != 0;
  const int planes = std::max(colour, 1) + (alpha ? 1 : 0);
  const int bpc = mode == 10 || mode == 11 ? 2 : 1;
  if (toHost) {
    r.inRect = Rect{};
    r.maskRect = Rect{};
    r.autoMask = 0;
    r.outLoPlane = 0;
    r.outHiPlane = static_cast<std::int16_t>(planes - 1);
  } else {
    r.outRect = Rect{};
    r.maskRect = Rect{};
    r.inLoPlane = 0;
    r.inHiPlane = static_cast<std::int16_t>(planes - 1);
  }
  for (int ty = 0; ty * Side < h; ++ty)
    for (int tx = 0; tx * Side < w; ++tx) {
      const int x0 = tx * Side, y0 = ty * Side;
      const int pw = std::min(Side, w - x0), ph = std::min(Side, h - y0);
      const Rect tile = toRect(IRect(clip.left + x0, clip.top + y0, clip.left + x0 + pw, clip.top + y0 + ph));
      (toHost ? r.outRect : r.inRect) = tile;
      if (myAdvanceState() != 0) return false;
      if (!colour) return false;  // modes other than 1, 3, 10, 11
      std::int32_t& colBytes = toHost ? r.outColumnBytes : r.inColumnBytes;
      std::int32_t& planeBytes = toHost ? r.outPlaneBytes : r.inPlaneBytes;
      if (!colBytes || !planeBytes) {
        planeBytes = bpc;
        colBytes = bpc * planes;
      }
      unsigned char* data = static_cast<unsigned char*>(toHost ? r.outData : r.inData);
      const std::int32_t rowBytes = toHost ? r.outRowBytes : r.inRowBytes;
      for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
          unsigned char* px = buffer + (static_cast<size_t>(y0 + y) * size.width + (x0 + x)) * 4;
          unsigned char* hp = data + static_cast<ptrdiff_t>(y) * rowBytes + static_cast<ptrdiff_t>(x) * colBytes;
          auto sample = [&](int plane) { return hp + static_cast<ptrdiff_t>(plane) * planeBytes; };
          auto put = [&](int plane, unsigned v8) {
            if (bpc == 1)
              *sample(plane) = static_cast<unsigned char>(v8);
            else {
              std::uint16_t v = static_cast<std::uint16_t>(v8 * 32768u / 255u);
              std::memcpy(sample(plane), &v, 2);
            }
          };
          auto get = [&](int plane) -> unsigned {
            if (bpc == 1) return *sample(plane);
            std::uint16_t v;
            std::memcpy(&v, sample(plane), 2);
            return v > 32768u ? 255u : v * 255u / 32768u;
          };
          if (toHost) {
            if (colour == 1)
              put(0, (px[0] + px[1] + px[2]) / 3u);
            else
              for (int c = 0; c < 3; ++c) put(c, px[c]);
            if (alpha) put(colour, px[3]);
          } else {
            if (colour == 1)
              px[0] = px[1] = px[2] = static_cast<unsigned char>(get(0));
            else
              for (int c = 0; c < 3; ++c) px[c] = static_cast<unsigned char>(get(c));
            px[3] = alpha ? static_cast<unsigned char>(get(colour)) : 255;
          }
        }
    }
  return true;
}
}  // namespace

bool Buffer2Host(const void* buffer, const ISize& size, const IRect& rect) {
  return bufferTransfer(static_cast<unsigned char*>(const_cast<void*>(buffer)), size, rect, true);
}

bool Host2Buffer(void* buffer, const ISize& size, const IRect& rect) {
  return bufferTransfer(static_cast<unsigned char*>(buffer), size, rect, false);
}

bool Buffer2HostScaling(const void* buffer, const ISize& size, const IRect& rect) {
  const ISize target(rect.right - rect.left, rect.bottom - rect.top);
  if (target == size) return Buffer2Host(buffer, size, rect);
  if (target.isEmpty() || size.isEmpty()) return false;
  std::vector<unsigned char> temp(static_cast<size_t>(target.width) * target.height * 4);
  rescaleBytes2(temp.data(), target.width, target.height, 4, static_cast<const unsigned char*>(buffer), size.width,
                size.height, 4);
  return Buffer2Host(temp.data(), target, rect);
}

bool Host2BufferScaling(void* buffer, const ISize& size, const IRect& rect) {
  const ISize source(rect.right - rect.left, rect.bottom - rect.top);
  if (source == size) return Host2Buffer(buffer, size, rect);
  if (source.isEmpty() || size.isEmpty()) return false;
  std::vector<unsigned char> temp(static_cast<size_t>(source.width) * source.height * 4);
  if (!Host2Buffer(temp.data(), source, rect)) return false;
  rescaleBytes2(static_cast<unsigned char*>(buffer), size.width, size.height, 4, temp.data(), source.width,
                source.height, 4);
  return true;
}

}  // namespace Host
}  // namespace Nuvel
