// The stand-in host's advanceState against a 16-bit document: a rectangle
// or plane range outside the filter's area is refused, and what the filter
// writes is kept within the host's 16-bit range (0..32768).
#include "host/HostDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using CorvantaHost::HostDocument;

TEST(HostAdvance, RefusesRequestsOutsideTheImageAndKeepsTheRange) {
  HostDocument document;
  const int w = 10, h = 8, planes = 3;
  document.setImage(w, h, planes, 16, plugInModeRGB48,
                    std::vector<std::uint16_t>(static_cast<size_t>(w) * h * planes, 1000));
  document.prepareRecord(HostDocument::Mode::Advance);
  FilterRecord* r = document.record();
  // Rect is top, left, bottom, right.
  const struct {
    const char* what;
    Rect rect;
    int lo, hi;
  } refused[] = {
      {"one column past the right", Rect{0, 0, 8, 11}, 0, 2}, {"one row past the bottom", Rect{0, 0, 9, 10}, 0, 2},
      {"above the top", Rect{-1, 0, 8, 10}, 0, 2},           {"left of the image", Rect{0, -1, 8, 10}, 0, 2},
      {"a plane past the last", Rect{0, 0, 8, 10}, 0, 3},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    r->inRect = c.rect;
    r->inLoPlane = static_cast<std::int16_t>(c.lo);
    r->inHiPlane = static_cast<std::int16_t>(c.hi);
    r->outRect = Rect{};
    EXPECT_EQ(paramErr, r->advanceState());
  }
  r->inRect = Rect{0, 0, 8, 10};
  r->inLoPlane = 0;
  r->inHiPlane = 2;
  ASSERT_EQ(noErr, r->advanceState()) << "the whole image is served";

  // Samples above 32768 written by the filter are stored as 32768.
  r->inRect = Rect{};
  r->outRect = Rect{0, 0, 1, 2};
  r->outLoPlane = 0;
  r->outHiPlane = 2;
  ASSERT_EQ(noErr, r->advanceState());
  ASSERT_NE(r->outData, nullptr);
  const std::uint16_t written[6] = {40000, 65535, 32768, 32769, 0, 12345};
  std::memcpy(r->outData, written, sizeof written);
  r->outRect = Rect{};
  ASSERT_EQ(noErr, r->advanceState());
  const std::uint16_t stored[6] = {32768, 32768, 32768, 32768, 0, 12345};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stored[i], document.sample(i / 3, 0, i % 3)) << "sample " << i;
}

}  // namespace
