#include "platform/FilterInterface.h"

#include <gtest/gtest.h>

#include <cstring>

// The layout offsets are checked at compile time in the header; these tests
// pin what stored records and the wire format depend on at run time.
TEST(FilterInterface, MirrorCoreHoldsEveryFieldTheGlueTouches) {
  EXPECT_LE(offsetof(FilterRecord, canUseICCProfiles) + sizeof(std::int32_t),
            kFilterRecordCoreSize);
  EXPECT_LE(offsetof(FilterRecord, newerHostData) + sizeof(void*), kFilterRecordCoreSize);
}

TEST(FilterInterface, ColorServicesSelectorParameterSharesOneSlot) {
  ColorServicesInfo info;
  std::memset(&info, 0, sizeof info);
  info.selectorParameter.specialColorID = 7;
  EXPECT_EQ(48u, offsetof(ColorServicesInfo, selectorParameter));
  EXPECT_EQ(32u, offsetof(ColorServicesInfo, colorComponents));
}

TEST(FilterInterface, SuiteNotFoundIsTheFourCharacterCode) {
  EXPECT_EQ(0x53214664, kSPSuiteNotFoundError);
  EXPECT_EQ(static_cast<unsigned>('S') << 24 | '!' << 16 | 'F' << 8 | 'd',
            static_cast<unsigned>(kSPSuiteNotFoundError));
}
