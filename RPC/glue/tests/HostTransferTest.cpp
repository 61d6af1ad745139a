// Pixel transfer and document queries against an in-process host: a record
// whose advanceState serves packed planes of an image held in memory.
#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "RPC/glue/HostTransfer.h"
#include "datastorage/resample/RescaleBytes.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

// The host: an interleaved image of `planes` planes of `bpc` bytes.
struct FakeHost {
  int width, height, planes, bpc;
  std::vector<unsigned char> image;
  std::vector<unsigned char> inBuf, outBuf, maskBuf, mask;
  Rect pendingOut{};
  int pendingLo = 0, pendingHi = -1;
  int advanceCalls = 0;
  std::vector<Rect> inRequests, outRequests;  // every non-empty rectangle asked for
  std::vector<std::pair<int, int>> outPlanes;  // the planes of each out rectangle
  std::vector<std::pair<int, int>> inPlanes;   // the planes of each in rectangle
  // In rectangles served with every plane, as an application's cache of a
  // wider rectangle holds them: inData points at the first plane asked for
  // and inColumnBytes spans all the planes.
  bool allPlanes = false;
  FilterRecord record;

  FakeHost(int w, int h, int mode) : width(w), height(h) {
    planes = (mode == 1 || mode == 10 || mode == 17) ? 1 : (mode == 4 || mode == 13 ? 4 : 3);
    bpc = mode >= 16 ? 4 : (mode >= 10 ? 2 : 1);
    planes += 1;  // room for an alpha plane
    image.assign(static_cast<size_t>(w) * h * planes * bpc, 0);
    mask.assign(static_cast<size_t>(w) * h, 0);
    std::memset(&record, 0, sizeof record);
    record.imageMode = static_cast<std::int16_t>(mode);
    record.imageSize = {static_cast<std::int16_t>(h), static_cast<std::int16_t>(w)};
    record.wholeSize = record.imageSize;
    record.advanceState = &FakeHost::advance;
    current() = this;
  }
  static FakeHost*& current() {
    static FakeHost* h = nullptr;
    return h;
  }
  // Every sample different from its neighbours (16-bit samples within
  // 0..32768, as a host keeps them).
  void fillPattern() {
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 37 % 251);
    if (bpc == 2)
      for (size_t i = 0; i + 1 < image.size(); i += 2) image[i + 1] &= 0x7F;
  }
  unsigned char* at(int x, int y, int p) {
    return image.data() + ((static_cast<size_t>(y) * width + x) * planes + p) * bpc;
  }
  // Packs planes lo..hi of r into buf; returns its row bytes.
  int pack(const Rect& r, int lo, int hi, std::vector<unsigned char>& buf) {
    const int w = r.right - r.left, h = r.bottom - r.top, n = hi - lo + 1;
    buf.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * n * bpc, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int p = 0; p < n; ++p)
          std::memcpy(&buf[((static_cast<size_t>(y) * w + x) * n + p) * bpc], at(r.left + x, r.top + y, lo + p), bpc);
    return w * n * bpc;
  }
  void commit() {
    const Rect& r = pendingOut;
    const int w = r.right - r.left, h = r.bottom - r.top, n = pendingHi - pendingLo + 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int p = 0; p < n; ++p)
          std::memcpy(at(r.left + x, r.top + y, pendingLo + p), &outBuf[((static_cast<size_t>(y) * w + x) * n + p) * bpc], bpc);
    pendingOut = Rect{};
  }
  static OSErr advance() {
    FakeHost& h = *current();
    ++h.advanceCalls;
    FilterRecord& r = h.record;
    h.commit();
    auto inside = [&](const Rect& q) {
      return q.left >= 0 && q.top >= 0 && q.right <= h.width && q.bottom <= h.height;
    };
    if (!inside(r.inRect) || !inside(r.outRect) || !inside(r.maskRect)) return paramErr;
    auto empty = [](const Rect& q) { return q.right <= q.left || q.bottom <= q.top; };
    if (!empty(r.inRect)) {
      h.inRequests.push_back(r.inRect);
      h.inPlanes.emplace_back(r.inLoPlane, r.inHiPlane);
    }
    if (!empty(r.outRect)) {
      h.outRequests.push_back(r.outRect);
      h.outPlanes.emplace_back(r.outLoPlane, r.outHiPlane);
    }
    if (h.allPlanes) {
      r.inRowBytes = h.pack(r.inRect, 0, h.planes - 1, h.inBuf);
      r.inData = h.inBuf.data() + r.inLoPlane * h.bpc;
      r.inColumnBytes = h.planes * h.bpc;
    } else {
      r.inRowBytes = h.pack(r.inRect, r.inLoPlane, r.inHiPlane, h.inBuf);
      r.inData = h.inBuf.data();
      r.inColumnBytes = (r.inHiPlane - r.inLoPlane + 1) * h.bpc;
    }
    r.inPlaneBytes = h.bpc;
    r.outRowBytes = h.pack(r.outRect, r.outLoPlane, r.outHiPlane, h.outBuf);
    r.outData = h.outBuf.data();
    r.outColumnBytes = (r.outHiPlane - r.outLoPlane + 1) * h.bpc;
    r.outPlaneBytes = h.bpc;
    h.pendingOut = r.outRect;
    h.pendingLo = r.outLoPlane;
    h.pendingHi = r.outHiPlane;
    const int mw = r.maskRect.right - r.maskRect.left, mh = r.maskRect.bottom - r.maskRect.top;
    h.maskBuf.assign(static_cast<size_t>(std::max(mw, 0)) * std::max(mh, 0), 0);
    for (int y = 0; y < mh; ++y)
      for (int x = 0; x < mw; ++x)
        h.maskBuf[static_cast<size_t>(y) * mw + x] = h.mask[static_cast<size_t>(r.maskRect.top + y) * h.width + r.maskRect.left + x];
    r.maskData = mw > 0 ? h.maskBuf.data() : nullptr;
    r.maskRowBytes = mw;
    return noErr;
  }
};

class Transfer : public ::testing::Test {
protected:
  void TearDown() override {
    Host::filterRecord = nullptr;
    Host::setTransferRequestBytes(0);
  }
};

template <class T>
T sampleAt(const DataChannel& c, int x, int y) {
  DataChannel::TileReadOnly tile(&c, c.tileIndex(x / 64, y / 64));
  return tile.samples<T>()[(y % 64) * 64 + x % 64];
}

}  // namespace

// Slow references of the conversion tables, compared over every input.
TEST(Conversion, HostToApplicationEveryValue) {
  std::vector<std::uint16_t> host(65536), app16(65536);
  std::vector<std::uint8_t> app8(65536);
  std::vector<float> appF(65536);
  for (int i = 0; i < 65536; ++i) host[i] = static_cast<std::uint16_t>(i);
  ASSERT_TRUE(Host::convertMemoryHost2Nuvel(app16.data(), host.data(), -2, -2, 65536));
  ASSERT_TRUE(Host::convertMemoryHost2Nuvel(app8.data(), host.data(), -1, -2, 65536));
  ASSERT_TRUE(Host::convertMemoryHost2Nuvel(appF.data(), host.data(), -3, -2, 65536));
  for (long x = 0; x < 65536; ++x) {
    ASSERT_EQ(x > 32768 ? 65535 : x * 65535 / 32768, app16[x]) << x;
    ASSERT_EQ(x > 32768 ? 255 : x * 255 / 32768, app8[x]) << x;
    ASSERT_EQ(x > 32768 ? 1.f : x / 32768.f, appF[x]) << x;
  }
  EXPECT_EQ(65535, app16[32768]);
  std::vector<std::uint8_t> h8(256);
  for (int i = 0; i < 256; ++i) h8[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(Host::convertMemoryHost2Nuvel(app16.data(), h8.data(), -2, -1, 256));
  for (int x = 0; x < 256; ++x) ASSERT_EQ(x * 257, app16[x]);
}

TEST(Conversion, ApplicationToHostEveryValue) {
  std::vector<std::uint16_t> app(65536), host16(65536);
  std::vector<std::uint8_t> host8(65536);
  for (int i = 0; i < 65536; ++i) app[i] = static_cast<std::uint16_t>(i);
  ASSERT_TRUE(Host::convertMemoryNuvel2Host(host16.data(), app.data(), -2, -2, 65536));
  ASSERT_TRUE(Host::convertMemoryNuvel2Host(host8.data(), app.data(), -1, -2, 65536));
  for (long x = 0; x < 65536; ++x) {
    ASSERT_EQ(x * 32768 / 65535, host16[x]) << x;
    ASSERT_EQ((x + 127) / 257, host8[x]) << x;
  }
  std::vector<std::uint8_t> a8(256);
  for (int i = 0; i < 256; ++i) a8[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(Host::convertMemoryNuvel2Host(host16.data(), a8.data(), -2, -1, 256));
  for (int x = 0; x < 256; ++x) ASSERT_EQ(x * 32768 / 255, host16[x]);
}

struct FloatCase {
  float in;
  int host8, app8, app16, host16;
};
class FloatSamples : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatSamples, AreClampedBeforeTheyBecomeIntegers) {
  const FloatCase& c = GetParam();
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  ASSERT_TRUE(Host::convertMemoryNuvel2Host(&u8, &c.in, -1, -3, 1));
  EXPECT_EQ(c.host8, u8);
  ASSERT_TRUE(Host::convertMemoryNuvel2Host(&u16, &c.in, -2, -3, 1));
  EXPECT_EQ(c.host16, u16);
  ASSERT_TRUE(Host::convertMemoryHost2Nuvel(&u8, &c.in, -1, -3, 1));
  EXPECT_EQ(c.app8, u8);
  ASSERT_TRUE(Host::convertMemoryHost2Nuvel(&u16, &c.in, -2, -3, 1));
  EXPECT_EQ(c.app16, u16);
}

INSTANTIATE_TEST_SUITE_P(Values, FloatSamples,
                         ::testing::Values(FloatCase{0.5f, 128, 128, 32768, 16384},
                                           FloatCase{1.0f, 255, 255, 65535, 32768},
                                           FloatCase{1.5f, 255, 255, 65535, 32768},
                                           FloatCase{-0.25f, 0, 0, 0, 0},
                                           FloatCase{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0}));

TEST(Conversion, InversionAndUnknownTypes) {
  std::uint16_t v[3] = {0, 1000, 32768};
  ASSERT_TRUE(Host::invertHostMemory(v, -2, 3));
  EXPECT_EQ(32768, v[0]);
  EXPECT_EQ(31768, v[1]);
  EXPECT_EQ(0, v[2]);
  std::uint16_t a = 1;
  ASSERT_TRUE(Host::invertNuvelMemory(&a, -2, 1));
  EXPECT_EQ(65534, a);
  EXPECT_FALSE(Host::invertNuvelMemory(&a, -4, 1));
  EXPECT_FALSE(Host::convertMemoryHost2Nuvel(&a, &a, -4, -2, 1));
  EXPECT_TRUE(Host::convertMemoryHost2Nuvel(&a, &a, -4, -2, 0));  // nothing to do
}

TEST_F(Transfer, RgbRoundTripWithOpaqueAlpha) {
  FakeHost host(130, 70, plugInModeRGBColor);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 130; ++x)
      for (int p = 0; p < 3; ++p) *host.at(x, y, p) = static_cast<unsigned char>(x + 2 * y + 60 * p);
  Host::filterRecord = &host.record;
  Host::resetDocumentProfile();
  PixelPlane plane;
  ASSERT_TRUE(Host::Host2DataStorage(plane, IRect(0, 0, 130, 70), true));
  EXPECT_EQ(130, plane.width());
  ASSERT_TRUE(plane.hasChannel(chAlpha));
  EXPECT_EQ(255, sampleAt<std::uint8_t>(*plane.channelReadOnly(chAlpha), 129, 69));
  EXPECT_EQ(static_cast<std::uint8_t>(100 + 2 * 65 + 60), sampleAt<std::uint8_t>(*plane.channelReadOnly(chGreen), 100, 65));
  // One band for the three colour planes together (the whole 130 x 70 fits
  // one request); alpha needs no request.
  EXPECT_EQ(1, host.advanceCalls);
  // Write back the inverse of red.
  DataChannel* red = plane.channelReadWrite(chRed);
  for (int ty = 0; ty < red->tilesDown(); ++ty)
    for (int tx = 0; tx < red->tilesAcross(); ++tx) {
      DataChannel::TileReadWrite t(red, red->tileIndex(tx, ty));
      auto* s = static_cast<std::uint8_t*>(t.data());
      for (int i = 0; i < 64 * 64; ++i) s[i] = static_cast<std::uint8_t>(255 - s[i]);
    }
  host.record.outTransparencyMask = 0;  // alpha is read-only: not written
  ASSERT_TRUE(Host::DataStorage2Host(plane, IRect(0, 0, 130, 70)));
  host.commit();
  EXPECT_EQ(static_cast<unsigned char>(255 - (7 + 2 * 9)), *host.at(7, 9, 0));
  EXPECT_EQ(static_cast<unsigned char>(7 + 2 * 9 + 60), *host.at(7, 9, 1));
  EXPECT_EQ(0, *host.at(7, 9, 3));  // nothing went to the alpha plane
}

// Channels move in bands of whole tiles, each request within the budget,
// every sample exact both ways, at odd sizes: one-pixel rows and columns,
// edges that cut tiles, bands narrower than the image (a budget below one
// band row) and a budget of exactly one tile.
struct BandCase {
  int width, height, mode;
  unsigned budget;   // bytes per request; 0: one data block
  int requests;      // advanceState calls of one channel, each way
};

class Bands : public Transfer, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, RoundTripEverySampleWithinTheBudget) {
  const BandCase& c = GetParam();
  FakeHost host(c.width, c.height, c.mode);
  const bool wide = host.bpc == 2;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      if (wide) {
        const std::uint16_t v = static_cast<std::uint16_t>((x * 131 + y * 977) % 32769);
        std::memcpy(host.at(x, y, 1), &v, 2);
      } else {
        *host.at(x, y, 1) = static_cast<unsigned char>(x * 7 + y * 13);
      }
    }
  Host::filterRecord = &host.record;
  Host::setTransferRequestBytes(c.budget);
  const int type = wide ? ChannelType_u16 : ChannelType_u8;
  DataChannel green(ISize(1, 1), type);
  ASSERT_TRUE(Host::getChannel(&green, chGreen, IRect(0, 0, c.width, c.height)));
  ASSERT_EQ(c.width, green.width());
  ASSERT_EQ(c.height, green.height());
  EXPECT_EQ(c.requests, host.advanceCalls);
  const unsigned budget = c.budget ? c.budget : 0x400000u;
  for (const Rect& r : host.inRequests) {
    const unsigned bytes = static_cast<unsigned>(r.right - r.left) * (r.bottom - r.top) * host.bpc;
    EXPECT_TRUE(bytes <= budget || bytes <= 64u * 64u * host.bpc) << bytes;
    EXPECT_EQ(0, r.top % 64);
    EXPECT_EQ(0, r.left % 64);
  }
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      if (wide) {
        std::uint16_t v;
        std::memcpy(&v, host.at(x, y, 1), 2);
        const unsigned want = v > 32768u ? 65535u : v * 65535u / 32768u;
        ASSERT_EQ(want, sampleAt<std::uint16_t>(green, x, y)) << x << "," << y;
      } else {
        ASSERT_EQ(*host.at(x, y, 1), sampleAt<std::uint8_t>(green, x, y)) << x << "," << y;
      }
    }

  // Back into the blue plane, inverted: every sample lands, nothing else.
  for (int ty = 0; ty < green.tilesDown(); ++ty)
    for (int tx = 0; tx < green.tilesAcross(); ++tx) {
      DataChannel::TileReadWrite t(&green, green.tileIndex(tx, ty));
      if (wide) {
        auto* p = static_cast<std::uint16_t*>(t.data());
        for (int i = 0; i < 64 * 64; ++i) p[i] = static_cast<std::uint16_t>(65535 - p[i]);
      } else {
        auto* p = static_cast<std::uint8_t*>(t.data());
        for (int i = 0; i < 64 * 64; ++i) p[i] = static_cast<std::uint8_t>(255 - p[i]);
      }
    }
  host.advanceCalls = 0;
  ASSERT_TRUE(Host::putChannel(&green, chBlue, IRect(0, 0, c.width, c.height)));
  host.commit();
  EXPECT_EQ(c.requests, host.advanceCalls);
  for (const Rect& r : host.outRequests) {
    const unsigned bytes = static_cast<unsigned>(r.right - r.left) * (r.bottom - r.top) * host.bpc;
    EXPECT_TRUE(bytes <= budget || bytes <= 64u * 64u * host.bpc) << bytes;
  }
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      if (wide) {
        std::uint16_t in, out;
        std::memcpy(&in, host.at(x, y, 1), 2);
        std::memcpy(&out, host.at(x, y, 2), 2);
        const unsigned app = 65535u - (in > 32768u ? 65535u : in * 65535u / 32768u);
        ASSERT_EQ(app * 32768u / 65535u, out) << x << "," << y;
      } else {
        ASSERT_EQ(static_cast<unsigned char>(255 - *host.at(x, y, 1)), *host.at(x, y, 2)) << x << "," << y;
      }
      ASSERT_EQ(0, *host.at(x, y, 0));  // red untouched
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Bands,
    ::testing::Values(
        BandCase{1, 1, plugInModeRGBColor, 0, 1},
        BandCase{1, 300, plugInModeRGBColor, 0, 1},          // one-pixel column
        BandCase{300, 1, plugInModeRGBColor, 0, 1},          // one-pixel row
        BandCase{130, 70, plugInModeRGBColor, 0, 1},
        BandCase{130, 70, plugInModeRGBColor, 64 * 64, 6},   // one tile per request
        BandCase{130, 70, plugInModeRGBColor, 192 * 64, 2},  // one band row of tiles
        BandCase{130, 200, plugInModeRGBColor, 192 * 128, 2}, // two tile rows, then the rest
        BandCase{300, 1, plugInModeRGBColor, 64 * 64, 5},    // bands cut into tile columns
        BandCase{1, 300, plugInModeRGBColor, 64 * 64, 1},    // a narrow band holds many tile rows
        BandCase{65, 129, plugInModeRGB48, 0, 1},
        BandCase{65, 129, plugInModeRGB48, 2 * 128 * 64, 3},
        BandCase{200, 65, plugInModeRGB48, 100 * 64, 8}));   // budget below one tile: a tile each

// A whole plane goes back with its channels together, one out rectangle per
// band holding all the planes the host takes, and lands exactly as when it
// goes one channel at a time: 8 and 16 bits, CMYK (inverted), with and
// without the transparency plane, bands cut by the budget and odd edges.
struct TogetherCase {
  int width, height, mode;
  bool transparency;  // outTransparencyMask
  unsigned budget;    // bytes per request; 0: one data block
  int requests;       // out rectangles of the whole plane
};

class PlaneBack : public Transfer, public ::testing::WithParamInterface<TogetherCase> {};

TEST_P(PlaneBack, ChannelsTogetherEqualOneAtATime) {
  const TogetherCase& c = GetParam();
  FakeHost host(c.width, c.height, c.mode);
  host.record.inTransparencyMask = host.record.outTransparencyMask = c.transparency ? 1 : 0;
  const int colour = host.planes - 1;
  const int written = colour + (c.transparency ? 1 : 0);
  host.fillPattern();
  Host::filterRecord = &host.record;
  Host::resetDocumentProfile();
  Host::setTransferRequestBytes(c.budget);
  PixelPlane plane;
  ASSERT_TRUE(Host::Host2DataStorage(plane, IRect(0, 0, c.width, c.height), true));
  // The painting: every channel changed, so a sample of the wrong channel
  // or pixel shows.
  for (Channel id : plane.channelSet(cfAll)) {
    DataChannel* ch = plane.channelReadWrite(id);
    for (int ty = 0; ty < ch->tilesDown(); ++ty)
      for (int tx = 0; tx < ch->tilesAcross(); ++tx) {
        DataChannel::TileReadWrite t(ch, ch->tileIndex(tx, ty));
        auto* b = static_cast<unsigned char*>(t.data());
        for (int i = 0; i < 64 * 64 * ch->elementSize(); ++i)
          b[i] = static_cast<unsigned char>(b[i] * 3 + static_cast<int>(id) * 29 + i);
      }
  }
  const std::vector<unsigned char> before = host.image;

  // One channel at a time, the reference.
  for (Channel id : plane.channelSet(cfAll))
    ASSERT_TRUE(Host::putChannel(plane.channelReadOnly(id), id, IRect(0, 0, c.width, c.height)));
  host.commit();
  const std::vector<unsigned char> reference = host.image;

  host.image = before;
  host.outRequests.clear();
  host.outPlanes.clear();
  ASSERT_TRUE(Host::DataStorage2Host(plane, IRect(0, 0, c.width, c.height)));
  host.commit();
  EXPECT_EQ(c.requests, static_cast<int>(host.outRequests.size()));
  const unsigned budget = c.budget ? c.budget : 0x400000u;
  for (size_t i = 0; i < host.outRequests.size(); ++i) {
    const Rect& r = host.outRequests[i];
    EXPECT_EQ(0, host.outPlanes[i].first);
    EXPECT_EQ(written - 1, host.outPlanes[i].second);
    const unsigned bytes = static_cast<unsigned>(r.right - r.left) * (r.bottom - r.top) * written * host.bpc;
    EXPECT_TRUE(bytes <= budget || bytes <= 64u * 64u * written * host.bpc) << bytes;
  }
  ASSERT_EQ(reference.size(), host.image.size());
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      for (int p = 0; p < host.planes; ++p)
        ASSERT_EQ(0, std::memcmp(&reference[((static_cast<size_t>(y) * c.width + x) * host.planes + p) * host.bpc],
                                 host.at(x, y, p), host.bpc))
            << x << "," << y << " plane " << p;
  // The painting reached every written plane; an untaken alpha kept its
  // samples.
  EXPECT_NE(before, host.image);
  if (!c.transparency) {
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(0, std::memcmp(&before[((static_cast<size_t>(y) * c.width + x) * host.planes + colour) * host.bpc],
                                 host.at(x, y, colour), host.bpc));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PlaneBack,
    ::testing::Values(
        TogetherCase{130, 70, plugInModeRGBColor, false, 0, 1},
        TogetherCase{130, 70, plugInModeRGBColor, true, 0, 1},
        TogetherCase{1, 300, plugInModeRGBColor, true, 0, 1},
        TogetherCase{300, 1, plugInModeRGBColor, false, 64 * 64 * 3, 5},    // a tile each
        TogetherCase{130, 200, plugInModeRGBColor, true, 192 * 128 * 4, 2},  // two tile rows, then the rest
        TogetherCase{65, 129, plugInModeRGB48, true, 0, 1},
        TogetherCase{65, 129, plugInModeRGB48, false, 2 * 128 * 64 * 3, 3},
        TogetherCase{67, 65, plugInModeGrayScale, true, 0, 1},              // two planes
        TogetherCase{70, 66, plugInModeCMYK64, false, 0, 1},
        TogetherCase{70, 66, plugInModeCMYKColor, true, 128 * 64 * 5, 2}));

// A whole plane comes from the host with its channels together, one in
// rectangle per band holding all the planes the host serves, and every
// channel equals the one read alone: 8 and 16 bits, grey, CMYK (inverted),
// with and without the transparency plane (without it alpha is opaque and
// not asked for), bands cut by the budget, odd edges, and a host that holds
// more planes than asked (each pixel's planes then lie further apart).
struct InCase {
  int width, height, mode;
  bool transparency;  // inTransparencyMask
  unsigned budget;    // bytes per request; 0: one data block
  int requests;       // in rectangles of the whole plane
  bool allPlanes;     // the host serves every plane whatever is asked
};

class PlaneIn : public Transfer, public ::testing::WithParamInterface<InCase> {};

TEST_P(PlaneIn, ChannelsTogetherEqualOneAtATime) {
  const InCase& c = GetParam();
  FakeHost host(c.width, c.height, c.mode);
  host.record.inTransparencyMask = c.transparency ? 1 : 0;
  host.allPlanes = c.allPlanes;
  const int colour = host.planes - 1;
  const int served = colour + (c.transparency ? 1 : 0);
  host.fillPattern();
  Host::filterRecord = &host.record;
  Host::resetDocumentProfile();
  Host::setTransferRequestBytes(c.budget);
  PixelPlane plane;
  ASSERT_TRUE(Host::Host2DataStorage(plane, IRect(0, 0, c.width, c.height), true));
  ASSERT_EQ(c.requests, static_cast<int>(host.inRequests.size()));
  const unsigned budget = c.budget ? c.budget : 0x400000u;
  for (size_t i = 0; i < host.inRequests.size(); ++i) {
    const Rect& r = host.inRequests[i];
    EXPECT_EQ(0, host.inPlanes[i].first);
    EXPECT_EQ(served - 1, host.inPlanes[i].second);
    const unsigned bytes = static_cast<unsigned>(r.right - r.left) * (r.bottom - r.top) * served * host.bpc;
    EXPECT_TRUE(bytes <= budget || bytes <= 64u * 64u * served * host.bpc) << bytes;
  }
  ASSERT_TRUE(plane.hasChannel(chAlpha));
  for (Channel id : plane.channelSet(cfAll)) {
    const DataChannel& got = *plane.channelReadOnly(id);
    DataChannel alone(ISize(1, 1), got.type());
    ASSERT_TRUE(Host::getChannel(&alone, id, IRect(0, 0, c.width, c.height)));
    ASSERT_EQ(got.size(), alone.size());
    for (int ty = 0; ty < got.tilesDown(); ++ty)
      for (int tx = 0; tx < got.tilesAcross(); ++tx) {
        DataChannel::TileReadOnly a(&got, got.tileIndex(tx, ty)), b(&alone, alone.tileIndex(tx, ty));
        const int pw = std::min(64, c.width - tx * 64), ph = std::min(64, c.height - ty * 64);
        const int bytes = got.elementSize();
        for (int y = 0; y < ph; ++y)
          ASSERT_EQ(0, std::memcmp(static_cast<const unsigned char*>(a.data()) + y * 64 * bytes,
                                   static_cast<const unsigned char*>(b.data()) + y * 64 * bytes,
                                   static_cast<size_t>(pw) * bytes))
              << "channel " << static_cast<int>(id) << " tile " << tx << "," << ty << " row " << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PlaneIn,
    ::testing::Values(
        InCase{130, 70, plugInModeRGBColor, false, 0, 1, false},
        InCase{130, 70, plugInModeRGBColor, true, 0, 1, false},
        InCase{1, 300, plugInModeRGBColor, true, 0, 1, false},
        InCase{300, 1, plugInModeRGBColor, false, 64 * 64 * 3, 5, false},    // a tile each
        InCase{130, 200, plugInModeRGBColor, true, 192 * 128 * 4, 2, false},  // two tile rows, then the rest
        InCase{130, 200, plugInModeRGBColor, false, 192 * 64 * 3, 4, true},   // planes further apart
        InCase{65, 129, plugInModeRGB48, true, 0, 1, false},
        InCase{65, 129, plugInModeRGB48, false, 2 * 128 * 64 * 3, 3, true},
        InCase{67, 65, plugInModeGrayScale, true, 0, 1, false},               // two planes
        InCase{70, 66, plugInModeCMYK64, false, 0, 1, false},
        InCase{70, 66, plugInModeCMYKColor, false, 0, 1, false},              // four planes, all inverted
        InCase{70, 66, plugInModeCMYKColor, true, 128 * 64 * 5, 2, true}));

// A channel read alone from a host that holds more planes than asked takes
// its own plane's samples, not its neighbours'.
TEST_F(Transfer, OneChannelFromWiderPixelsTakesItsOwnPlane) {
  FakeHost host(130, 70, plugInModeRGBColor);
  host.allPlanes = true;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 130; ++x)
      for (int p = 0; p < 4; ++p) *host.at(x, y, p) = static_cast<unsigned char>(x + 3 * y + 50 * p);
  Host::filterRecord = &host.record;
  DataChannel blue(ISize(1, 1), ChannelType_u8);
  ASSERT_TRUE(Host::getChannel(&blue, chBlue, IRect(0, 0, 130, 70)));
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 130; ++x) ASSERT_EQ(*host.at(x, y, 2), sampleAt<std::uint8_t>(blue, x, y)) << x << "," << y;
}

TEST_F(Transfer, CmykIsInvertedBothWays) {
  FakeHost host(10, 10, plugInModeCMYK64);
  std::uint16_t h = 1000;
  std::memcpy(host.at(3, 4, 0), &h, 2);
  Host::filterRecord = &host.record;
  DataChannel cyan(ISize(10, 10), ChannelType_u16);
  ASSERT_TRUE(Host::getChannel(&cyan, chCyan, IRect(0, 0, 10, 10)));
  EXPECT_EQ(65535 - 1000 * 65535 / 32768, sampleAt<std::uint16_t>(cyan, 3, 4));
  DataChannel ink(ISize(10, 10), ChannelType_u16);
  const std::uint16_t v = 40000;
  ink.fillRect(ink.rect(), &v);
  ASSERT_TRUE(Host::putChannel(&ink, chBlack, IRect(0, 0, 10, 10)));
  host.commit();
  std::uint16_t stored;
  std::memcpy(&stored, host.at(9, 9, 3), 2);
  EXPECT_EQ(32768 - 40000 * 32768 / 65535, stored);
}

TEST_F(Transfer, RectanglesAreCutAtTheDocument) {
  FakeHost host(50, 40, plugInModeGrayScale);
  Host::filterRecord = &host.record;
  DataChannel gray(ISize(1, 1), ChannelType_u8);
  ASSERT_TRUE(Host::getChannel(&gray, chGray, IRect(-10, 30, 70, 60)));
  EXPECT_EQ(50, gray.width());
  EXPECT_EQ(10, gray.height());
  EXPECT_FALSE(Host::getChannel(&gray, chGray, IRect(60, 0, 70, 10)));
  EXPECT_EQ(50, gray.width());  // unchanged after a failure
  host.record.imageMode = 7;    // multichannel: not served
  EXPECT_FALSE(Host::getChannel(&gray, chGray, IRect(0, 0, 10, 10)));
}

TEST_F(Transfer, WritingAlphaWithoutTransparencyWritesNothing) {
  FakeHost host(20, 20, plugInModeRGBColor);
  Host::filterRecord = &host.record;
  DataChannel alpha(ISize(20, 20), ChannelType_u8);
  EXPECT_TRUE(Host::putChannel(&alpha, chAlpha, IRect(0, 0, 20, 20)));
  EXPECT_EQ(0, host.advanceCalls);
}

TEST_F(Transfer, MaskIsCroppedToItsOpaquePart) {
  FakeHost host(200, 200, plugInModeRGBColor);
  host.record.haveMask = 1;
  for (int y = 110; y < 120; ++y)
    for (int x = 110; x < 130; ++x) host.mask[static_cast<size_t>(y) * 200 + x] = 200;
  Host::filterRecord = &host.record;
  DataChannel mask(ISize(1, 1), ChannelType_u8);
  IRect bounds;
  ASSERT_TRUE(Host::getMask(&mask, IRect(100, 100, 164, 164), bounds, true));
  EXPECT_EQ(IRect(110, 110, 130, 120), bounds);
  EXPECT_EQ(20, mask.width());
  EXPECT_EQ(10, mask.height());
  EXPECT_EQ(200, sampleAt<std::uint8_t>(mask, 0, 0));
  host.record.haveMask = 0;
  EXPECT_FALSE(Host::getMask(&mask, IRect(100, 100, 164, 164), bounds, true));
  EXPECT_TRUE(bounds.isEmpty());
}

TEST_F(Transfer, GrayBuffersBothWays) {
  FakeHost host(100, 80, plugInModeGray16);
  host.record.inTransparencyMask = 1;
  host.record.outTransparencyMask = 1;
  Host::filterRecord = &host.record;
  std::vector<unsigned char> buffer(70 * 70 * 4);
  for (size_t i = 0; i < buffer.size(); i += 4) {
    buffer[i] = 30;
    buffer[i + 1] = 60;
    buffer[i + 2] = 90;
    buffer[i + 3] = 255;
  }
  ASSERT_TRUE(Host::Buffer2Host(buffer.data(), ISize(70, 70), IRect(10, 5, 100, 80)));
  host.commit();
  std::uint16_t g, a;
  std::memcpy(&g, host.at(10 + 69, 5 + 69, 0), 2);
  std::memcpy(&a, host.at(10, 5, 1), 2);
  EXPECT_EQ(60 * 32768 / 255, g);
  EXPECT_EQ(32768, a);
  std::vector<unsigned char> back(70 * 70 * 4, 1);
  ASSERT_TRUE(Host::Host2Buffer(back.data(), ISize(70, 70), IRect(10, 5, 100, 80)));
  EXPECT_EQ(59, back[0]);  // 60 -> 7710 -> 59 (integer steps both ways)
  EXPECT_EQ(back[0], back[2]);
  EXPECT_EQ(255, back[3]);
}

TEST_F(Transfer, ScaledBuffersMeetTheRectangle) {
  FakeHost host(40, 40, plugInModeRGBColor);
  Host::filterRecord = &host.record;
  std::vector<unsigned char> small(10 * 10 * 4, 0);
  for (size_t i = 0; i < small.size(); i += 4) small[i] = 200;  // red everywhere
  ASSERT_TRUE(Host::Buffer2HostScaling(small.data(), ISize(10, 10), IRect(0, 0, 40, 40)));
  host.commit();
  EXPECT_EQ(200, *host.at(39, 39, 0));
  EXPECT_EQ(0, *host.at(39, 39, 1));
  std::vector<unsigned char> back(5 * 5 * 4, 1);
  ASSERT_TRUE(Host::Host2BufferScaling(back.data(), ISize(5, 5), IRect(0, 0, 40, 40)));
  EXPECT_EQ(200, back[(2 * 5 + 2) * 4]);
  EXPECT_EQ(255, back[3]);
}

// ---------------------------------------------------------- document

TEST_F(Transfer, DocumentQueries) {
  FakeHost host(10, 10, plugInModeRGBColor);
  host.record.imageHRes = 4718592;
  host.record.imageVRes = 300 << 16;
  host.record.inTransparencyMask = 1;
  Host::filterRecord = &host.record;
  EXPECT_EQ(72.0, Host::dpiResolution().first);
  EXPECT_EQ(300.0, Host::dpiResolution().second);
  EXPECT_EQ(8, Host::bitsPerChannel());
  EXPECT_EQ(3, Host::planeCount());
  EXPECT_TRUE(Host::hasAlphaChannel());
  EXPECT_TRUE(Host::readonlyAlphaChannel());
  PixelFormat f = Host::getPixelFormat(false);
  ChannelSet set = f.channels();
  EXPECT_EQ(4, set.count());
  EXPECT_TRUE(set.has(chAlpha));
  for (int c : {2, 3, 5, 7}) {
    host.record.filterCase = static_cast<std::int16_t>(c);
    EXPECT_TRUE(Host::hasSelection()) << c;
  }
  for (int c : {1, 4, 6}) {
    host.record.filterCase = static_cast<std::int16_t>(c);
    EXPECT_FALSE(Host::hasSelection()) << c;
  }
  host.record.imageMode = 7;
  EXPECT_TRUE(Host::getPixelFormat(true).isEmpty());
  EXPECT_EQ(-1, Host::bitsPerChannel());
}

namespace {
// A host whose profile handle holds ICC bytes.
struct ProfileHost : FakeHost {
  QByteArray icc;
  HandleProcs procs{};
  ProfileHost(int mode, const CMM::cProfile::ptr_t& profile, int claimedExtra = 0) : FakeHost(4, 4, mode) {
    if (profile) {
      QBuffer buffer(&icc);
      buffer.open(QIODevice::WriteOnly);
      profile->Save(buffer);
      record.iCCprofileData = reinterpret_cast<Handle>(this);
      record.iCCprofileSize = icc.size() + claimedExtra;
    }
    procs.lockProc = [](Handle h, Boolean) -> Ptr { return reinterpret_cast<ProfileHost*>(h)->icc.data(); };
    procs.unlockProc = [](Handle) {};
    procs.getSizeProc = [](Handle h) { return static_cast<std::int32_t>(reinterpret_cast<ProfileHost*>(h)->icc.size()); };
    record.handleProcs = &procs;
  }
};

CMM::cProfile::ptr_t named(CMM::cProfile::ptr_t p, const char* desc) {
  p->SetTag(CMM::icSigProfileDescriptionTag, QString::fromLatin1(desc));
  return p;
}
}  // namespace

struct ProfileCase {
  const char* name;
  int mode;
  int hostProfile;  // 0 none, 1 RGB "sRGB ...", 2 RGB "Camera", 3 gray
  int expect;       // 0 none, 1 the default of the mode, 2 the host's own (description "Camera")
};

class DocumentProfileRules : public Transfer, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(DocumentProfileRules, PickTheProfile) {
  const ProfileCase& c = GetParam();
  CMM::cProfile::ptr_t hostProfile;
  if (c.hostProfile == 1) hostProfile = named(CMM::cProfile::Create_sRGB(), "sRGB from the host");
  if (c.hostProfile == 2) hostProfile = named(CMM::cProfile::Create_sRGB(), "Camera");
  if (c.hostProfile == 3) hostProfile = named(CMM::cProfile::CreateGray(nullptr, nullptr), "Dot gain");
  ProfileHost host(c.mode, hostProfile);
  Host::filterRecord = &host.record;
  Host::resetDocumentProfile();
  CMM::cProfile::ptr_t got = Host::DocumentProfile();
  switch (c.expect) {
    case 0: EXPECT_FALSE(got) << c.name; break;
    case 1:
      ASSERT_TRUE(Host::defaultProfile(Host::colorSpaceOfMode(c.mode))) << c.name;
      EXPECT_EQ(Host::defaultProfile(Host::colorSpaceOfMode(c.mode)).get(), got.get()) << c.name;
      break;
    case 2:
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(QString("Camera"), *got->Tag<QString>(CMM::icSigProfileDescriptionTag)) << c.name;
      break;
  }
  // Decided once: a second call gives the same object.
  if (got) {
    EXPECT_EQ(got.get(), Host::DocumentProfile().get());
  }
  Host::resetDocumentProfile();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DocumentProfileRules,
    ::testing::Values(ProfileCase{"rgb without host profile", plugInModeRGBColor, 0, 0},
                      ProfileCase{"lab16 without host profile", plugInModeLab48, 0, 1},
                      ProfileCase{"rgb host sRGB is replaced", plugInModeRGBColor, 1, 1},
                      ProfileCase{"rgb host other is kept", plugInModeRGBColor, 2, 2},
                      ProfileCase{"gray document with rgb profile", plugInModeGrayScale, 2, 1},
                      ProfileCase{"lab with gray profile", plugInModeLabColor, 3, 1}));

TEST_F(Transfer, ProfileSizeBeyondTheHandleIsNotRead) {
  ProfileHost host(plugInModeRGBColor, named(CMM::cProfile::Create_sRGB(), "Camera"), 100000);
  Host::filterRecord = &host.record;
  Host::resetDocumentProfile();
  CMM::cProfile::ptr_t got = Host::DocumentProfile();
  ASSERT_TRUE(got);
  EXPECT_EQ(QString("Camera"), *got->Tag<QString>(CMM::icSigProfileDescriptionTag));
  Host::resetDocumentProfile();
}

// ------------------------------------------------- offsets and scaling

// putChannel with an offset: channel pixel (offset + host - rect's corner)
// goes to host pixel (x, y), within the rectangle cut at the document and
// within the channel; nothing left of or above the channel is written.
// Small requests, so that the bands meet the channel's tile grid.
TEST_F(Transfer, PutChannelWithOffsetPlacesEveryPixel) {
  const struct {
    const char* what;
    IRect rect;
    IPoint offset;
  } cases[] = {
      {"inside", IRect(10, 20, 90, 70), IPoint(5, 3)},
      {"past the document", IRect(60, 50, 140, 120), IPoint(70, 0)},
      {"past the channel", IRect(0, 0, 100, 80), IPoint(100, 40)},
      {"before the channel", IRect(20, 10, 60, 50), IPoint(-5, -3)},
      {"rectangle before the document", IRect(-10, -4, 30, 30), IPoint(0, 0)},
  };
  const int cw = 130, ch = 100;
  auto value = [](int cx, int cy) { return static_cast<unsigned char>(1 + (cx * 7 + cy * 13) % 250); };
  std::vector<unsigned char> pixels(static_cast<size_t>(cw) * ch);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) pixels[static_cast<size_t>(y) * cw + x] = value(x, y);
  DataChannel channel(ISize(cw, ch), ChannelType_u8);
  DataStorage::setData(channel, channel.rect(), pixels.data(), cw);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host(100, 80, plugInModeGrayScale);
    Host::filterRecord = &host.record;
    Host::setTransferRequestBytes(64 * 64);
    ASSERT_TRUE(Host::putChannel(&channel, chGray, c.rect, c.offset));
    host.commit();
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inRect = x >= std::max(c.rect.left, 0) && x < c.rect.right && y >= std::max(c.rect.top, 0) &&
                            y < c.rect.bottom;
        const int cx = c.offset.x + x - c.rect.left, cy = c.offset.y + y - c.rect.top;
        const bool inChannel = cx >= 0 && cy >= 0 && cx < cw && cy < ch;
        const unsigned char expected = inRect && inChannel ? value(cx, cy) : 0;
        ASSERT_EQ(expected, *host.at(x, y, 0)) << "host " << x << "," << y;
      }
  }
  FakeHost floatHost(10, 10, plugInModeGray32);
  Host::filterRecord = &floatHost.record;
  EXPECT_FALSE(Host::putChannel(&channel, chGray, IRect(0, 0, 10, 10), IPoint(0, 0))) << "float hosts are refused";
}

namespace {
// The mean of each f x f box of a four-byte buffer, rounded to nearest.
std::vector<unsigned char> boxMeans(const std::vector<unsigned char>& src, int w, int h, int f) {
  std::vector<unsigned char> out(static_cast<size_t>(w / f) * (h / f) * 4);
  for (int y = 0; y < h / f; ++y)
    for (int x = 0; x < w / f; ++x)
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int j = 0; j < f; ++j)
          for (int i = 0; i < f; ++i) sum += src[(static_cast<size_t>(y * f + j) * w + (x * f + i)) * 4 + c];
        out[(static_cast<size_t>(y) * (w / f) + x) * 4 + c] = static_cast<unsigned char>((sum + f * f / 2) / (f * f));
      }
  return out;
}
}  // namespace

// The scaling transfers resample with the 8-bit buffer resampler
// (rescaleBytes2, tested against OpenCV in the storage's tests), both ways:
// the host's pixels taken whole and then resampled to the buffer's size, the
// buffer resampled to the rectangle's size and then given to the host. A
// reduction by a whole factor is the mean of the boxes.
TEST_F(Transfer, ScaledBuffersGoThroughTheBufferResampler) {
  auto noise = [](int w, int h, std::uint32_t seed) {
    std::vector<unsigned char> b(static_cast<size_t>(w) * h * 4);
    for (auto& v : b) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<unsigned char>(seed >> 24);
    }
    return b;
  };
  const struct {
    int hostW, hostH, bufW, bufH;
  } cases[] = {{40, 40, 10, 10}, {40, 40, 13, 9}, {50, 30, 20, 17}, {10, 10, 37, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hostW << "x" << c.hostH << " <-> " << c.bufW << "x" << c.bufH);
    // Host -> buffer.
    FakeHost host(c.hostW, c.hostH, plugInModeRGBColor);
    Host::filterRecord = &host.record;
    std::vector<unsigned char> whole = noise(c.hostW, c.hostH, 5);
    for (int y = 0; y < c.hostH; ++y)
      for (int x = 0; x < c.hostW; ++x) {
        unsigned char* px = &whole[(static_cast<size_t>(y) * c.hostW + x) * 4];
        for (int p = 0; p < 3; ++p) *host.at(x, y, p) = px[p];
        px[3] = 255;  // no transparency: alpha reads 255
      }
    std::vector<unsigned char> expected(static_cast<size_t>(c.bufW) * c.bufH * 4);
    rescaleBytes2(expected.data(), c.bufW, c.bufH, 4, whole.data(), c.hostW, c.hostH, 4);
    std::vector<unsigned char> got(expected.size(), 1);
    ASSERT_TRUE(Host::Host2BufferScaling(got.data(), ISize(c.bufW, c.bufH), IRect(0, 0, c.hostW, c.hostH)));
    EXPECT_EQ(expected, got);
    if (c.hostW == 4 * c.bufW && c.hostH == 4 * c.bufH) {
      EXPECT_EQ(boxMeans(whole, c.hostW, c.hostH, 4), got);
    }
    // Buffer -> host.
    const std::vector<unsigned char> buffer = noise(c.bufW, c.bufH, 9);
    std::vector<unsigned char> sent(static_cast<size_t>(c.hostW) * c.hostH * 4);
    rescaleBytes2(sent.data(), c.hostW, c.hostH, 4, buffer.data(), c.bufW, c.bufH, 4);
    ASSERT_TRUE(Host::Buffer2HostScaling(buffer.data(), ISize(c.bufW, c.bufH), IRect(0, 0, c.hostW, c.hostH)));
    host.commit();
    for (int y = 0; y < c.hostH; ++y)
      for (int x = 0; x < c.hostW; ++x)
        for (int p = 0; p < 3; ++p)
          ASSERT_EQ(sent[(static_cast<size_t>(y) * c.hostW + x) * 4 + p], *host.at(x, y, p)) << x << "," << y;
  }
}
