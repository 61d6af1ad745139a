#include "RPC/SelectorMessages.h"

#include "RPC/RpcLog.h"
#include "RPC/TextUtil.h"

#include <cstring>

namespace Nuvel {
namespace RPC {
namespace {

template <unsigned Off, unsigned N>
void putRect(MsgRecord<N>& m, const Rect& r) {
  m.template set<std::int32_t, Off>(r.top);
  m.template set<std::int32_t, Off + 4>(r.left);
  m.template set<std::int32_t, Off + 8>(r.bottom);
  m.template set<std::int32_t, Off + 12>(r.right);
}

// The low halves of the record's 32-bit values.
template <unsigned Off, unsigned N>
Rect getRect(const MsgRecord<N>& m) {
  Rect r;
  r.top = static_cast<std::int16_t>(m.template get<std::int32_t, Off>());
  r.left = static_cast<std::int16_t>(m.template get<std::int32_t, Off + 4>());
  r.bottom = static_cast<std::int16_t>(m.template get<std::int32_t, Off + 8>());
  r.right = static_cast<std::int16_t>(m.template get<std::int32_t, Off + 12>());
  return r;
}

template <class T>
std::uint64_t handleValue(T* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}
template <class T>
T* handleFrom(std::uint64_t v) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(v));
}

}  // namespace

void fillFilterRecordMessage(const FilterRecord& h, std::int64_t data, std::int16_t result,
                             Msg_FilterRecord& m) {
  m = Msg_FilterRecord();
  m.set<std::int64_t, 8>(data);
  m.set<std::int16_t, 16>(result);
  m.set<std::uint8_t, 18>(h.resourceProcs != nullptr);
  m.set<std::uint8_t, 19>(h.handleProcs != nullptr);
  m.set<std::uint8_t, 20>(h.advanceState != nullptr);
  m.set<std::uint8_t, 21>(h.colorServices != nullptr);
  m.set<std::uint8_t, 22>(h.imageServicesProcs != nullptr);
  m.set<std::uint8_t, 23>(h.propertyProcs != nullptr);
  m.set<std::uint8_t, 24>(h.channelPortProcs != nullptr);
  m.set<std::uint8_t, 25>(h.sSPBasic != nullptr);
  m.set<std::uint8_t, 26>(h.descriptorParameters != nullptr);
  m.set<std::uint64_t, 32>(handleValue(h.parameters));
  m.set<std::int32_t, 40>(h.imageSize.h);
  m.set<std::int32_t, 44>(h.imageSize.v);
  m.set<std::int32_t, 48>(h.planes);
  putRect<52>(m, h.filterRect);
  m.set<std::uint16_t, 68>(h.background.red);
  m.set<std::uint16_t, 70>(h.background.green);
  m.set<std::uint16_t, 72>(h.background.blue);
  m.set<std::uint16_t, 74>(h.foreground.red);
  m.set<std::uint16_t, 76>(h.foreground.green);
  m.set<std::uint16_t, 78>(h.foreground.blue);
  putRect<80>(m, h.inRect);
  m.set<std::int16_t, 96>(h.inLoPlane);
  m.set<std::int16_t, 98>(h.inHiPlane);
  putRect<100>(m, h.outRect);
  m.set<std::int16_t, 116>(h.outLoPlane);
  m.set<std::int16_t, 118>(h.outHiPlane);
  m.set<std::uint8_t, 120>(h.isFloating);
  m.set<std::uint8_t, 121>(h.haveMask);
  m.set<std::uint8_t, 122>(h.autoMask);
  putRect<124>(m, h.maskRect);
  std::memcpy(m.field<140, 4>(), h.backColor, 4);
  std::memcpy(m.field<144, 4>(), h.foreColor, 4);
  m.set<std::uint32_t, 148>(h.hostSig);
  m.set<std::uint16_t, 152>(static_cast<std::uint16_t>(h.imageMode));
  m.set<std::int32_t, 156>(h.imageHRes);
  m.set<std::int32_t, 160>(h.imageVRes);
  if (h.documentInfo) {
    m.set<std::int32_t, 164>(h.floatCoord.h);
    m.set<std::int32_t, 168>(h.floatCoord.v);
    m.set<std::int32_t, 172>(h.wholeSize.h);
    m.set<std::int32_t, 176>(h.wholeSize.v);
  } else {
    m.set<std::int32_t, 172>(h.imageSize.h);
    m.set<std::int32_t, 176>(h.imageSize.v);
  }
  const Fixed monitor[10] = {h.monitor.gamma, h.monitor.redX,   h.monitor.redY,
                             h.monitor.greenX, h.monitor.greenY, h.monitor.blueX,
                             h.monitor.blueY,  h.monitor.whiteX, h.monitor.whiteY,
                             h.monitor.ambient};
  std::memcpy(m.field<180, 40>(), monitor, 40);
  m.set<std::uint8_t, 220>(h.supportsDummyChannels);
  m.set<std::uint8_t, 221>(h.supportsAlternateLayouts);
  m.set<std::int16_t, 222>(h.wantLayout);
  m.set<std::int16_t, 224>(h.filterCase);
  m.set<std::int16_t, 226>(h.dummyPlaneValue);
  m.set<std::uint8_t, 228>(h.supportsAbsolute);
  m.set<std::uint8_t, 229>(h.wantsAbsolute);
  m.set<std::uint8_t, 230>(h.supportsPadding);
  m.set<std::int16_t, 232>(h.inputPadding);
  m.set<std::int16_t, 234>(h.outputPadding);
  m.set<std::int16_t, 236>(h.maskPadding);
  m.set<std::uint8_t, 238>(static_cast<std::uint8_t>(h.samplingSupport));
  m.set<std::int32_t, 240>(h.inputRate);
  m.set<std::int32_t, 244>(h.maskRate);
  const std::int16_t planes[19] = {
      h.inLayerPlanes,     h.inTransparencyMask,    h.inLayerMasks,      h.inInvertedLayerMasks,
      h.inNonLayerPlanes,  h.outLayerPlanes,        h.outTransparencyMask, h.outLayerMasks,
      h.outInvertedLayerMasks, h.outNonLayerPlanes, h.absLayerPlanes,    h.absTransparencyMask,
      h.absLayerMasks,     h.absInvertedLayerMasks, h.absNonLayerPlanes, h.inPreDummyPlanes,
      h.inPostDummyPlanes, h.outPreDummyPlanes,     h.outPostDummyPlanes};
  std::memcpy(m.field<248, 38>(), planes, 38);
  if (const PIDescriptorParameters* dp = h.descriptorParameters) {
    m.set<std::int16_t, 288>(dp->descriptorParametersVersion);
    m.set<std::int16_t, 290>(dp->playInfo);
    m.set<std::int16_t, 292>(dp->recordInfo);
    m.set<std::uint64_t, 296>(handleValue(dp->descriptor));
    writeDebugLog("thunk descriptorParameters descriptor = %p playInfo = %d recordInfo = %d\n",
                  static_cast<void*>(dp->descriptor), dp->playInfo, dp->recordInfo);
  }
  m.set<std::uint64_t, 560>(handleValue(h.plugInRef));
  m.set<std::int32_t, 568>(h.depth);
  m.set<std::uint64_t, 576>(handleValue(h.iCCprofileData));
  m.set<std::int32_t, 584>(h.iCCprofileSize);
  m.set<std::uint8_t, 588>(static_cast<std::uint8_t>(h.canUseICCProfiles & 0xFF));
  logFilterRecordMessage(m);
}

void logFilterRecordMessage(const Msg_FilterRecord& m) {
  writeDebugLog(
      "Nuvel::Glue::initFilterRecord():\n  descriptor parameters : %d\n  advance state         : "
      "%d\n  channel port procs    : %d\n  color services        : %d\n  handle procs          : "
      "%d\n  image services        : %d\n  property procs        : %d\n  resource procs        : "
      "%d\n  SPBasic suite         : %d\n\n  parameters : %p\n  image size : %d x %d\n  planes     "
      ": %d\n",
      m.get<std::uint8_t, 26>(), m.get<std::uint8_t, 20>(), m.get<std::uint8_t, 24>(),
      m.get<std::uint8_t, 21>(), m.get<std::uint8_t, 19>(), m.get<std::uint8_t, 22>(),
      m.get<std::uint8_t, 23>(), m.get<std::uint8_t, 18>(), m.get<std::uint8_t, 25>(),
      handleFrom<void>(m.get<std::uint64_t, 32>()), m.get<std::int32_t, 40>(),
      m.get<std::int32_t, 44>(), m.get<std::int32_t, 48>());
}

void readFilterRecordValues(const Msg_FilterRecord& m, FilterRecord& r) {
  auto s16 = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
  r.parameters = handleFrom<PIOpaqueHandle>(m.get<std::uint64_t, 32>());
  r.imageSize.h = s16(m.get<std::int32_t, 40>());
  r.imageSize.v = s16(m.get<std::int32_t, 44>());
  r.planes = s16(m.get<std::int32_t, 48>());
  r.filterRect = getRect<52>(m);
  r.background = {m.get<std::uint16_t, 68>(), m.get<std::uint16_t, 70>(), m.get<std::uint16_t, 72>()};
  r.foreground = {m.get<std::uint16_t, 74>(), m.get<std::uint16_t, 76>(), m.get<std::uint16_t, 78>()};
  r.inRect = getRect<80>(m);
  r.inLoPlane = m.get<std::int16_t, 96>();
  r.inHiPlane = m.get<std::int16_t, 98>();
  r.outRect = getRect<100>(m);
  r.outLoPlane = m.get<std::int16_t, 116>();
  r.outHiPlane = m.get<std::int16_t, 118>();
  r.isFloating = m.get<std::uint8_t, 120>();
  r.haveMask = m.get<std::uint8_t, 121>();
  r.autoMask = m.get<std::uint8_t, 122>();
  r.maskRect = getRect<124>(m);
  std::memcpy(r.backColor, m.field<140, 4>(), 4);
  std::memcpy(r.foreColor, m.field<144, 4>(), 4);
  r.hostSig = m.get<std::uint32_t, 148>();
  r.imageMode = static_cast<std::int16_t>(m.get<std::uint16_t, 152>());
  r.imageHRes = m.get<std::int32_t, 156>();
  r.imageVRes = m.get<std::int32_t, 160>();
  r.floatCoord.h = s16(m.get<std::int32_t, 164>());
  r.floatCoord.v = s16(m.get<std::int32_t, 168>());
  r.wholeSize.h = s16(m.get<std::int32_t, 172>());
  r.wholeSize.v = s16(m.get<std::int32_t, 176>());
  Fixed monitor[10];
  std::memcpy(monitor, m.field<180, 40>(), 40);
  r.monitor = {monitor[0], monitor[1], monitor[2], monitor[3], monitor[4],
               monitor[5], monitor[6], monitor[7], monitor[8], monitor[9]};
  // The child offers none of these host capabilities.
  r.supportsDummyChannels = 0;
  r.supportsAlternateLayouts = 0;
  r.supportsAbsolute = 0;
  r.supportsPadding = 0;
  r.samplingSupport = 0;
  r.wantLayout = m.get<std::int16_t, 222>();
  r.filterCase = m.get<std::int16_t, 224>();
  r.dummyPlaneValue = m.get<std::int16_t, 226>();
  r.wantsAbsolute = m.get<std::uint8_t, 229>();
  r.inputPadding = m.get<std::int16_t, 232>();
  r.outputPadding = m.get<std::int16_t, 234>();
  r.maskPadding = m.get<std::int16_t, 236>();
  r.inputRate = m.get<std::int32_t, 240>();
  r.maskRate = m.get<std::int32_t, 244>();
  std::int16_t planes[19];
  std::memcpy(planes, m.field<248, 38>(), 38);
  std::int16_t* dst[19] = {
      &r.inLayerPlanes,     &r.inTransparencyMask,    &r.inLayerMasks,
      &r.inInvertedLayerMasks, &r.inNonLayerPlanes,   &r.outLayerPlanes,
      &r.outTransparencyMask, &r.outLayerMasks,       &r.outInvertedLayerMasks,
      &r.outNonLayerPlanes, &r.absLayerPlanes,        &r.absTransparencyMask,
      &r.absLayerMasks,     &r.absInvertedLayerMasks, &r.absNonLayerPlanes,
      &r.inPreDummyPlanes,  &r.inPostDummyPlanes,     &r.outPreDummyPlanes,
      &r.outPostDummyPlanes};
  for (int i = 0; i < 19; ++i) *dst[i] = planes[i];
  r.plugInRef = handleFrom<void>(m.get<std::uint64_t, 560>());
  r.depth = m.get<std::int32_t, 568>();
  r.iCCprofileData = handleFrom<PIOpaqueHandle>(m.get<std::uint64_t, 576>());
  r.iCCprofileSize = m.get<std::int32_t, 584>();
  r.canUseICCProfiles = static_cast<std::int8_t>(m.get<std::uint8_t, 588>());
}

void writeFilterRecordChanges(const FilterRecord& r, std::uint64_t descriptorHandle,
                              Msg_FilterRecordChanges& m) {
  m.set<std::uint64_t, 24>(handleValue(r.parameters));
  putRect<32>(m, r.inRect);
  m.set<std::int16_t, 48>(r.inLoPlane);
  m.set<std::int16_t, 50>(r.inHiPlane);
  putRect<52>(m, r.outRect);
  m.set<std::int16_t, 68>(r.outLoPlane);
  m.set<std::int16_t, 70>(r.outHiPlane);
  m.set<std::uint8_t, 72>(r.autoMask);
  putRect<76>(m, r.maskRect);
  m.set<std::int16_t, 92>(r.wantLayout);
  m.set<std::int16_t, 94>(r.dummyPlaneValue);
  m.set<std::uint8_t, 96>(r.wantsAbsolute);
  m.set<std::int16_t, 98>(r.inputPadding);
  m.set<std::int16_t, 100>(r.outputPadding);
  m.set<std::int16_t, 102>(r.maskPadding);
  m.set<std::int32_t, 104>(r.inputRate);
  m.set<std::int32_t, 108>(r.maskRate);
  m.set<std::int16_t, 112>(r.inPreDummyPlanes);
  m.set<std::int16_t, 114>(r.inPostDummyPlanes);
  m.set<std::int16_t, 116>(r.outPreDummyPlanes);
  m.set<std::int16_t, 118>(r.outPostDummyPlanes);
  if (const PIDescriptorParameters* dp = r.descriptorParameters) {
    m.set<std::int16_t, 120>(dp->descriptorParametersVersion);
    m.set<std::int16_t, 122>(dp->playInfo);
    m.set<std::int16_t, 124>(dp->recordInfo);
    m.set<std::uint64_t, 128>(descriptorHandle);
    writeDebugLog("glue FR changes descriptor = %p playInfo = %d recordInfo = %d\n",
                  static_cast<void*>(dp->descriptor), dp->playInfo, dp->recordInfo);
  }
  if (r.errorString)
    copyStr255(m.field<136, 256>(), *r.errorString);
  else
    std::memset(m.field<136, 256>(), 0, 256);
}

ReturnKind applyFilterRecordChanges(FilterRecord& h, const unsigned char* payload, unsigned size,
                                    std::int64_t* data, std::int16_t* result,
                                    unsigned char* errorBuffer) {
  if (size == Msg_FilterRecordChanges::Size) {
    writeDebugLog("return from selector with filterRecordChanges\n");
    Msg_FilterRecordChanges m;
    m.load(payload, size);
    *data = m.get<std::int64_t, 8>();
    *result = m.get<std::int16_t, 16>();
    h.parameters = handleFrom<PIOpaqueHandle>(m.get<std::uint64_t, 24>());
    h.inRect = getRect<32>(m);
    h.inLoPlane = m.get<std::int16_t, 48>();
    h.inHiPlane = m.get<std::int16_t, 50>();
    h.outRect = getRect<52>(m);
    h.outLoPlane = m.get<std::int16_t, 68>();
    h.outHiPlane = m.get<std::int16_t, 70>();
    h.autoMask = m.get<std::uint8_t, 72>();
    h.maskRect = getRect<76>(m);
    h.wantLayout = m.get<std::int16_t, 92>();
    h.dummyPlaneValue = m.get<std::int16_t, 94>();
    h.wantsAbsolute = m.get<std::uint8_t, 96>();
    h.inputPadding = m.get<std::int16_t, 98>();
    h.outputPadding = m.get<std::int16_t, 100>();
    h.maskPadding = m.get<std::int16_t, 102>();
    h.inputRate = m.get<std::int32_t, 104>();
    h.maskRate = m.get<std::int32_t, 108>();
    h.inPreDummyPlanes = m.get<std::int16_t, 112>();
    h.inPostDummyPlanes = m.get<std::int16_t, 114>();
    h.outPreDummyPlanes = m.get<std::int16_t, 116>();
    h.outPostDummyPlanes = m.get<std::int16_t, 118>();
    if (PIDescriptorParameters* dp = h.descriptorParameters) {
      dp->playInfo = m.get<std::int16_t, 122>();
      dp->recordInfo = m.get<std::int16_t, 124>();
      writeDebugLog("thunk apply FR changes descriptor = %p playInfo = %d recordInfo = %d\n",
                    static_cast<void*>(dp->descriptor), dp->playInfo, dp->recordInfo);
    } else {
      writeDebugLog("thunk apply FR changes descriptor parameters = NULL\n");
    }
    copyStr255(errorBuffer, m.field<136, 256>());
    h.errorString = reinterpret_cast<Str255*>(errorBuffer);
    writeDebugLog("result = %d data = %d\n", *result, static_cast<int>(*data));
    return ReturnKind::Changes;
  }
  if (size == Msg_AboutReturn::Size) {
    writeDebugLog("return from about selector\n");
    Msg_AboutReturn m;
    m.load(payload, size);
    *data = m.get<std::int64_t, 8>();
    *result = m.get<std::int16_t, 16>();
    return ReturnKind::About;
  }
  return ReturnKind::Other;
}

}  // namespace RPC
}  // namespace Nuvel
