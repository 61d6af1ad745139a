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

// The values a host and stored actions share with every filter plug-in of
// this interface: image modes (served 1, 3, 4, 9 at 8 bits, 10 to 13 at 16,
// 16 and 17 at 32), the filter cases (2, 3, 5 and 7 hold a selection) and
// the result codes (-128 for a cancelled call).
TEST(FilterInterface, ModesCasesAndResultsHaveTheInterfaceValues) {
  const struct {
    const char* name;
    long value, expected;
  } values[] = {
      {"plugInModeGrayScale", plugInModeGrayScale, 1},
      {"plugInModeRGBColor", plugInModeRGBColor, 3},
      {"plugInModeCMYKColor", plugInModeCMYKColor, 4},
      {"plugInModeLabColor", plugInModeLabColor, 9},
      {"plugInModeGray16", plugInModeGray16, 10},
      {"plugInModeRGB48", plugInModeRGB48, 11},
      {"plugInModeLab48", plugInModeLab48, 12},
      {"plugInModeCMYK64", plugInModeCMYK64, 13},
      {"plugInModeRGB96", plugInModeRGB96, 16},
      {"plugInModeGray32", plugInModeGray32, 17},
      {"filterCaseFlatImageNoSelection", filterCaseFlatImageNoSelection, 1},
      {"filterCaseFlatImageWithSelection", filterCaseFlatImageWithSelection, 2},
      {"filterCaseFloatingSelection", filterCaseFloatingSelection, 3},
      {"filterCaseEditableTransparencyNoSelection", filterCaseEditableTransparencyNoSelection, 4},
      {"filterCaseEditableTransparencyWithSelection", filterCaseEditableTransparencyWithSelection, 5},
      {"filterCaseProtectedTransparencyNoSelection", filterCaseProtectedTransparencyNoSelection, 6},
      {"filterCaseProtectedTransparencyWithSelection", filterCaseProtectedTransparencyWithSelection, 7},
      {"filterSelectorAbout", filterSelectorAbout, 0},
      {"filterSelectorStart", filterSelectorStart, 3},
      {"filterSelectorFinish", filterSelectorFinish, 5},
      {"noErr", noErr, 0},
      {"paramErr", paramErr, -50},
      {"memFullErr", memFullErr, -108},
      {"userCanceledErr", userCanceledErr, -128},
  };
  for (const auto& v : values) EXPECT_EQ(v.expected, v.value) << v.name;
}
