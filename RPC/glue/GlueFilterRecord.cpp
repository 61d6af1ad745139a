// The mirrored filter record of the current selector.
#include "RPC/glue/Glue.h"

#include "RPC/RpcLog.h"

#include <cstring>

namespace Nuvel {
namespace Glue {
using RPC::writeDebugLog;

// Null until initFilterRecord first runs; from then on it points at g_mirror.
FilterRecord* filterRecord = nullptr;
std::int64_t filterData = 0;
std::int16_t filterResult = 0;
// The host's own descriptor handle, kept as a number; the mirror shows the filter a token in its
// place.
std::uint64_t descriptor_parameters_handle = 0;

namespace {
FilterRecord g_mirror;
PlatformData g_platformData = {0};
PIDescriptorParameters g_descriptorParameters;

void hostProcNothing(std::int16_t, std::intptr_t*) {}
void glueProcessEvent(void*) { glueNotImplemented("glueProcessEvent"); }
OSErr glueDisplayPixels(const void*, const VRect*, std::int32_t, std::int32_t, void*) {
  glueNotImplemented("glueDisplayPixels");
}
}  // namespace

void initFilterRecord(const RPC::Msg_FilterRecord& m) {
  filterData = m.get<std::int64_t, 8>();
  filterResult = m.get<std::int16_t, 16>();
  // Cleared for each selector, so a suite whose flag is zero stays null and the pixel pointers of
  // the previous selector are gone.
  std::memset(&g_mirror, 0, sizeof g_mirror);
  filterRecord = &g_mirror;
  RPC::logFilterRecordMessage(m);

  FilterRecord& r = g_mirror;
  r.abortProc = glueTestAbort;
  r.progressProc = glueProgress;
  r.hostProc = hostProcNothing;
  r.platformData = &g_platformData;
  r.bufferProcs = glueBufferProcs();
  r.processEvent = glueProcessEvent;
  r.displayPixels = glueDisplayPixels;
  r.advanceState = glueAdvanceState;  // whatever the host offers
  r.getPropertyObsolete = glueGetProperty;
  // From here a flag byte in the message decides whether a suite is offered: with byte 18 zero,
  // resourceProcs keeps the null from the memset and the filter finds no such suite.
  if (m.get<std::uint8_t, 18>()) r.resourceProcs = glueResourceProcs();
  if (m.get<std::uint8_t, 19>()) r.handleProcs = glueHandleProcs();
  if (m.get<std::uint8_t, 21>()) r.colorServices = glueColorServices;
  if (m.get<std::uint8_t, 22>()) r.imageServicesProcs = glueImageServicesProcs();
  if (m.get<std::uint8_t, 23>()) r.propertyProcs = gluePropertyProcs();
  if (m.get<std::uint8_t, 24>()) r.channelPortProcs = glueChannelPortProcs();
  if (m.get<std::uint8_t, 25>()) r.sSPBasic = GetBasicSuitePtr();

  // Must follow the memset, which would otherwise wipe the values taken from the message.
  RPC::readFilterRecordValues(m, r);

  if (m.get<std::uint8_t, 26>()) {
    PIDescriptorParameters& dp = g_descriptorParameters;
    std::memset(&dp, 0, sizeof dp);
    dp.descriptorParametersVersion = m.get<std::int16_t, 288>();
    dp.playInfo = m.get<std::int16_t, 290>();
    dp.recordInfo = m.get<std::int16_t, 292>();
    descriptor_parameters_handle = m.get<std::uint64_t, 296>();
    // A non-zero handle becomes the token SPD_ReadedList, the one value glueOpenReadDescriptor
    // accepts; a zero handle gives null, so the filter sees no recorded descriptor.
    dp.descriptor = descriptor_parameters_handle ? tokenHandle(SPD_ReadedList) : nullptr;
    dp.writeDescriptorProcs = glueWriteDescriptorProcs();
    dp.readDescriptorProcs = glueReadDescriptorProcs();
    r.descriptorParameters = &dp;
    writeDebugLog("glue descriptorParameters descriptor = %p playInfo = %d recordInfo = %d\n",
                  static_cast<void*>(dp.descriptor), dp.playInfo, dp.recordInfo);
  } else {
    r.descriptorParameters = nullptr;
  }
}

// Takes the handle separately because the mirror's descriptor field holds a token.
void initFilterRecordChanges(RPC::Msg_FilterRecordChanges& m) {
  RPC::writeFilterRecordChanges(g_mirror, descriptor_parameters_handle, m);
}

void initAboutRecord(AboutRecord& a) {
  std::memset(&a, 0, sizeof a);
  a.platformData = &g_platformData;
  a.sSPBasic = GetBasicSuitePtr();
}

}  // namespace Glue
}  // namespace Nuvel
