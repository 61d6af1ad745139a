/*
 * Checks the wire layout of the filter record messages and what they carry in each direction. A
 * made-up host record is written to a message, which is read at fixed byte offsets or copied into
 * a zeroed mirror; for the way back, a mirror's changes are written to a second message and
 * applied to a host record. Offsets and sizes stand here as plain numbers, so a moved field fails
 * even when writer and reader still agree.
 */
#include "RPC/SelectorMessages.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Nuvel::RPC;

namespace {

// Starts from zero bytes, so documentInfo, handleProcs, descriptorParameters and errorString are
// null unless a test attaches its own. imageSize and wholeSize differ, which lets a test tell
// which of the two was sent.
FilterRecord hostRecord() {
  FilterRecord h;
  std::memset(&h, 0, sizeof h);
  h.imageSize = {300, 400};  // v, h
  h.planes = 4;
  h.filterRect = {0, 0, 300, 400};
  h.inRect = {-5, 10, 64, 128};
  h.inLoPlane = 0;
  h.inHiPlane = 2;
  h.outRect = {1, 2, 3, 4};
  h.outHiPlane = 3;
  h.maskRect = {5, 6, 7, 8};
  h.background = {1, 2, 65535};
  h.foreColor[3] = 9;
  h.hostSig = 0x3842494D;
  h.imageMode = plugInModeRGB48;
  h.imageHRes = 72 << 16;
  h.floatCoord = {7, 8};
  h.wholeSize = {500, 600};
  h.monitor.ambient = 77;
  h.supportsPadding = 1;
  h.supportsAbsolute = 1;
  h.supportsDummyChannels = 1;
  h.samplingSupport = 2;
  h.wantsAbsolute = 1;
  h.filterCase = filterCaseEditableTransparencyWithSelection;
  h.inTransparencyMask = 1;
  h.outPostDummyPlanes = -1;
  h.depth = 16;
  h.canUseICCProfiles = 256;
  h.iCCprofileSize = 1234;
  // Compared as a number here, not followed as a pointer. The value needs more than 32 bits, so a
  // field that dropped the upper half would fail.
  h.parameters = reinterpret_cast<Handle>(std::uintptr_t(0x1234567890ull));
  return h;
}

}  // namespace

// The lengths matter beyond storage: applyFilterRecordChanges tells an answer's kind by its
// length, as the last test shows.
TEST(SelectorMessages, RecordSizes) {
  EXPECT_EQ(592u, Msg_FilterRecord().size());
  EXPECT_EQ(392u, Msg_FilterRecordChanges().size());
  EXPECT_EQ(40u, Msg_About().size());
  EXPECT_EQ(176u, Msg_Automation().size());
  EXPECT_EQ(48u, Msg_AutomationFinish().size());
}

TEST(SelectorMessages, SnapshotWireFields) {
  FilterRecord h = hostRecord();
  ReadImageDocumentDesc doc{};
  h.documentInfo = &doc;
  HandleProcs handles{};
  h.handleProcs = &handles;
  Msg_FilterRecord m;
  fillFilterRecordMessage(h, -7, 3, m);
  EXPECT_EQ(592u, (m.get<std::uint32_t, 0>()));
  EXPECT_EQ(-7, (m.get<std::int64_t, 8>()));
  EXPECT_EQ(3, (m.get<std::int16_t, 16>()));
  EXPECT_EQ(1, (m.get<std::uint8_t, 19>()));  // handle procs
  EXPECT_EQ(0, (m.get<std::uint8_t, 20>()));  // no advanceState
  EXPECT_EQ(0, (m.get<std::uint8_t, 26>()));
  // The point is stored with h first: imageSize {v 300, h 400} gives 400 at 40 and 300 at 44.
  EXPECT_EQ(400, (m.get<std::int32_t, 40>()));
  EXPECT_EQ(300, (m.get<std::int32_t, 44>()));
  // A Rect's four 16-bit sides become 32-bit values from offset 80 on: top -5 at 80 and right 128
  // at 92.
  EXPECT_EQ(-5, (m.get<std::int32_t, 80>()));  // sign-extended
  EXPECT_EQ(128, (m.get<std::int32_t, 92>()));
  EXPECT_EQ(11, (m.get<std::uint16_t, 152>()));
  EXPECT_EQ(8, (m.get<std::int32_t, 164>()));  // floatCoord.h
  EXPECT_EQ(600, (m.get<std::int32_t, 172>()));
  EXPECT_EQ(77, (m.get<std::int32_t, 216>()));  // monitor ambient
  EXPECT_EQ(1, (m.get<std::int16_t, 250>()));   // inTransparencyMask
  EXPECT_EQ(-1, (m.get<std::int16_t, 284>()));  // outPostDummyPlanes
  EXPECT_EQ(0, (m.get<std::uint8_t, 588>()));   // 256: low byte only
  EXPECT_EQ(0x1234567890ull, (m.get<std::uint64_t, 32>()));
}

// With documentInfo null, the record's floatCoord {7, 8} and wholeSize {500, 600} must not get
// through; the mirror sees zero and the image size instead.
TEST(SelectorMessages, WithoutDocumentInfoWholeSizeIsImageSize) {
  FilterRecord h = hostRecord();
  Msg_FilterRecord m;
  fillFilterRecordMessage(h, 0, 0, m);
  FilterRecord mirror;
  std::memset(&mirror, 0, sizeof mirror);
  readFilterRecordValues(m, mirror);
  EXPECT_EQ(0, mirror.floatCoord.h);
  EXPECT_EQ(0, mirror.floatCoord.v);
  EXPECT_EQ(400, mirror.wholeSize.h);
  EXPECT_EQ(300, mirror.wholeSize.v);
}

TEST(SelectorMessages, MirrorGetsValuesButNoHostCapabilities) {
  FilterRecord h = hostRecord();
  Msg_FilterRecord m;
  fillFilterRecordMessage(h, 0, 0, m);
  FilterRecord r;
  // Zeroed first, so a capability that reads 0 below was not carried over, though hostRecord sets
  // supportsPadding to 1 and samplingSupport to 2.
  std::memset(&r, 0, sizeof r);
  readFilterRecordValues(m, r);
  EXPECT_EQ(0, std::memcmp(&h.inRect, &r.inRect, sizeof(Rect)));
  EXPECT_EQ(0, std::memcmp(&h.filterRect, &r.filterRect, sizeof(Rect)));
  EXPECT_EQ(0, std::memcmp(&h.monitor, &r.monitor, sizeof(PlugInMonitor)));
  EXPECT_EQ(h.hostSig, r.hostSig);
  EXPECT_EQ(h.imageMode, r.imageMode);
  EXPECT_EQ(h.parameters, r.parameters);
  EXPECT_EQ(h.outPostDummyPlanes, r.outPostDummyPlanes);
  EXPECT_EQ(9, r.foreColor[3]);
  EXPECT_EQ(65535, r.background.blue);
  EXPECT_EQ(0, r.canUseICCProfiles);
  EXPECT_EQ(0, r.supportsPadding);
  EXPECT_EQ(0, r.supportsAbsolute);
  EXPECT_EQ(0, r.supportsDummyChannels);
  EXPECT_EQ(0, r.samplingSupport);
  EXPECT_EQ(1, r.wantsAbsolute);  // the filter's choice still travels
}

TEST(SelectorMessages, DescriptorParametersWithNullDescriptor) {
  FilterRecord h = hostRecord();
  PIDescriptorParameters dp{};
  dp.descriptorParametersVersion = 1;
  dp.playInfo = plugInDialogSilent;
  dp.recordInfo = 1;
  h.descriptorParameters = &dp;
  Msg_FilterRecord m;
  fillFilterRecordMessage(h, 0, 0, m);
  // The byte at 26 tells that a parameter block is attached, even with a null descriptor;
  // SnapshotWireFields, which attaches none, reads 0 there.
  EXPECT_EQ(1, (m.get<std::uint8_t, 26>()));
  EXPECT_EQ(2, (m.get<std::int16_t, 290>()));
  EXPECT_EQ(0u, (m.get<std::uint64_t, 296>()));
}

TEST(SelectorMessages, ChangesTravelBackToTheHost) {
  FilterRecord mirror = hostRecord();
  mirror.inRect = {-3, 0, 10, 20};
  mirror.wantsAbsolute = 1;
  mirror.outPreDummyPlanes = 2;
  PIDescriptorParameters mdp{};
  mdp.playInfo = 1;
  mdp.recordInfo = 2;
  mirror.descriptorParameters = &mdp;
  Str255 err;
  err[0] = 4;
  std::memcpy(err + 1, "oops", 4);
  mirror.errorString = &err;
  Msg_FilterRecordChanges c;
  // writeFilterRecordChanges must leave these two alone, for 99 and -128 are expected on the
  // host's side.
  c.set<std::int64_t, 8>(99);
  c.set<std::int16_t, 16>(-128);
  writeFilterRecordChanges(mirror, 0xABCD, c);
  EXPECT_EQ(0xABCDu, (c.get<std::uint64_t, 128>()));

  FilterRecord host;
  std::memset(&host, 0, sizeof host);
  PIDescriptorParameters hdp{};
  hdp.descriptor = reinterpret_cast<Handle>(std::uintptr_t(0x55));
  host.descriptorParameters = &hdp;
  // Room for a length byte and 255 characters. host.errorString is made to point here, so the
  // buffer has to outlive its use.
  unsigned char buffer[256];
  std::int64_t data = 0;
  std::int16_t result = 0;
  EXPECT_EQ(ReturnKind::Changes,
            applyFilterRecordChanges(host, c.bytes(), c.size(), &data, &result, buffer));
  EXPECT_EQ(99, data);
  EXPECT_EQ(-128, result);
  EXPECT_EQ(-3, host.inRect.top);
  EXPECT_EQ(20, host.inRect.right);
  EXPECT_EQ(1, host.wantsAbsolute);
  EXPECT_EQ(2, host.outPreDummyPlanes);
  EXPECT_EQ(1, hdp.playInfo);
  EXPECT_EQ(2, hdp.recordInfo);
  EXPECT_EQ(reinterpret_cast<Handle>(std::uintptr_t(0x55)), hdp.descriptor);  // not replaced
  ASSERT_EQ(reinterpret_cast<Str255*>(buffer), host.errorString);
  // Five bytes are the length 4 and the four letters; the zero expected behind them also ends the
  // text as a C string.
  EXPECT_EQ(0, std::memcmp(buffer, err, 5));
  EXPECT_EQ(0, buffer[5]);
}

TEST(SelectorMessages, AboutAnswerAndOtherSizes) {
  FilterRecord host;
  std::memset(&host, 0, sizeof host);
  unsigned char buffer[256];
  std::int64_t data = 1;
  std::int16_t result = 1;
  Msg_AboutReturn about;
  about.set<std::int64_t, 8>(42);
  about.set<std::int16_t, 16>(7);
  EXPECT_EQ(ReturnKind::About,
            applyFilterRecordChanges(host, about.bytes(), 24, &data, &result, buffer));
  EXPECT_EQ(42, data);
  EXPECT_EQ(7, result);
  // The size word agrees with the length of 100, yet no known answer has that length: the call
  // returns Other and leaves data at 42.
  unsigned char junk[100] = {100};
  EXPECT_EQ(ReturnKind::Other, applyFilterRecordChanges(host, junk, 100, &data, &result, buffer));
  EXPECT_EQ(42, data);
  // A 392-byte answer whose size word lies fails its load.
  Msg_FilterRecordChanges c;
  c.set<std::uint32_t, 0>(391);
  EXPECT_THROW(applyFilterRecordChanges(host, c.bytes(), 392, &data, &result, buffer),
               std::runtime_error);
  EXPECT_EQ(nullptr, host.errorString);
}
