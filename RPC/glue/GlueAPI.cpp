// Host services of the mirrored filter record: each becomes one request to
// the plug-in (the reply ids are checked; a wrong one is a protocol error).
#include "RPC/glue/Glue.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/TextUtil.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <vector>

namespace Nuvel {
namespace Glue {

using RPC::MsgRecord;
using RPC::RpcSlaveBroker;
using namespace RPC;

namespace {

// Widens a pointer to the 64-bit form in which handles cross the channel, whatever the pointer
// size of this process.
template <class T>
std::uint64_t hv(T* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}
// Reverse of hv. The result names a handle of the host; the filter reaches its bytes through the
// copy that glueLockPIHandle makes, not by following the pointer.
Handle handleFrom(std::uint64_t v) { return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(v)); }

// Sends a request and checks the reply's id.
void request(int id, const void* buff, unsigned len, int reply, const char* cond,
             bool ignoreTimeout = false) {
  // The answer is the current message once send_message returns, so its id can be compared at
  // once. Callers must load the answer with reply<N>() before they send anything else.
  RpcSlaveBroker::send_message(id, buff, len, ignoreTimeout);
  RPC_CHECK_MSG(RpcSlaveBroker::message_code() == reply, cond);
}
// N is the size of the whole record, and the offsets given to set, get and field count from its
// start. The 64-bit values sit at multiples of 8, which explains gaps such as bytes 4 to 7 before
// a handle. Size and offsets are a layout shared with the receiving side and cannot change here
// alone.
template <unsigned N>
void request(int id, const MsgRecord<N>& rec, int reply, const char* cond, bool ignoreTimeout = false) {
  request(id, rec.bytes(), N, reply, cond, ignoreTimeout);
}

// Loads the current reply into a record of N bytes.
template <unsigned N>
MsgRecord<N> reply() {
  MsgRecord<N> r;
  RpcSlaveBroker::load_message(r);
  return r;
}

// For requests answered by a single number: it lies at offset 4 of an 8-byte record. Callers that
// want an OSErr or a 16-bit count narrow it themselves.
std::int32_t int32Reply(int id, const void* buff, unsigned len) {
  request(id, buff, len, M2S_Int32, "message_code() == M2S_Int32");
  return reply<8>().get<std::int32_t, 4>();
}

// The local copy of one host handle's bytes. The filter holds the address of copy's storage while
// lockCount is above 0, so copy must not be resized or reassigned during that time.
struct LockedHandle {
  std::uint64_t handle;
  std::vector<unsigned char> copy;
  std::int32_t lockCount;
};
// glueLockPIHandle adds an entry and glueUnlockPIHandle erases it when the count reaches 0, so
// being in the list is what isLockedHandle reports. A list leaves the other entries in place when
// one is added or erased.
std::list<LockedHandle> lockedList;  // newest first

std::list<LockedHandle>::iterator findLocked(Handle h) {
  for (auto it = lockedList.begin(); it != lockedList.end(); ++it)
    if (it->handle == hv(h)) return it;
  return lockedList.end();
}

// The string belongs to whoever sets the pointer: nothing here allocates or frees it. curText
// returns the pointer by reference so that it can be redirected or cleared.
std::string* g_curText = nullptr;

}  // namespace

std::string*& curText() { return g_curText; }

// Does not return, which is why the procedures below that end in this call have no return
// statement although they declare a result.
void glueNotImplemented(const char* name) {
  showErrorToUser("Not implemented: %s", name);
  throw not_implemented(name);
}

void glueProgress(std::int32_t done, std::int32_t total) {
  MsgRecord<16> r;
  r.set<std::int32_t, 8>(done);
  r.set<std::int32_t, 12>(total);
  // Void carries no data, but waiting for it completes the exchange before the next request
  // starts.
  request(S2M_Progress, r, M2S_Void, "message_code() == M2S_Void");
}

Boolean glueTestAbort() {
  request(S2M_TestAbort, nullptr, 0, M2S_Boolean, "message_code() == M2S_Boolean");
  // Compared with 0 instead of narrowed: where Boolean is one byte, an answer of 256 would
  // otherwise turn into false.
  return reply<8>().get<std::int32_t, 4>() != 0;
}

Handle glueNewPIHandle(std::int32_t size) {
  MsgRecord<8> r;
  r.set<std::int32_t, 4>(size);
  request(S2M_NewPIHandle, r, M2S_Handle, "message_code() == M2S_Handle");
  Handle h = handleFrom(reply<16>().get<std::uint64_t, 8>());
  writeDebugLog("glueNewPIHandle( %d ) -> %p\n", size, static_cast<void*>(h));
  return h;
}

void glueDisposePIHandle(Handle h) {
  // A token was never made by the host, so a request to dispose of it would name a handle the host
  // does not know.
  if (isToken(h)) {
    writeDebugLog("glueDisposePIHandle : skip %p\n", static_cast<void*>(h));
    return;
  }
  writeDebugLog("glueDisposePIHandle( %p )\n", static_cast<void*>(h));
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(hv(h));
  request(S2M_DisposePIHandle, r, M2S_Void, "message_code() == M2S_Void");
}

void glueDisposeRegularHandlePIHandle(Handle h) {
  writeDebugLog("glueDisposeRegularPIHandle( %p )\n", static_cast<void*>(h));
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(hv(h));
  request(S2M_DisposeRegularHandlePIHandle, r, M2S_Void, "message_code() == M2S_Void");
}

std::int32_t glueGetPIHandleSize(Handle h) {
  // The text token is answered from the current string without a request. A null string here is a
  // broken precondition, not an empty text, and the assertion reports it as such.
  if (reinterpret_cast<std::uintptr_t>(h) == SPD_TextHandle) {
    RPC_ASSERT_MSG(g_curText, "cur_text");
    return static_cast<std::int32_t>(g_curText->size());
  }
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(hv(h));
  std::int32_t size = int32Reply(S2M_GetPIHandleSize, r.bytes(), 16);
  writeDebugLog("glueGetPIHandleSize( %p ) -> %d\n", static_cast<void*>(h), size);
  return size;
}

OSErr glueSetPIHandleSize(Handle h, std::int32_t size) {
  if (reinterpret_cast<std::uintptr_t>(h) == SPD_TextHandle) {
    RPC_ASSERT_MSG(g_curText, "cur_text");
    // Without this test -1 would become the largest size_t and the resize would throw. Growing the
    // string appends zero bytes and may move its storage, so an address obtained from an earlier
    // lock must be fetched again.
    if (size < 0) return paramErr;
    g_curText->resize(static_cast<size_t>(size));
    return noErr;
  }
  MsgRecord<24> r;
  r.set<std::uint64_t, 8>(hv(h));
  r.set<std::int32_t, 16>(size);
  OSErr err = static_cast<OSErr>(int32Reply(S2M_SetPIHandleSize, r.bytes(), 24));
  writeDebugLog("glueSetPIHandleSize( %p, %d ) -> %d\n", static_cast<void*>(h), size, err);
  return err;
}

// The first lock copies the handle's bytes from the host; a nested lock raises the count and
// returns the same address. Lock, lock, unlock, unlock therefore costs one load and one store. The
// text token returns the string's own storage and is not counted. The unnamed second argument has
// no effect.
Ptr glueLockPIHandle(Handle h, Boolean) {
  if (reinterpret_cast<std::uintptr_t>(h) == SPD_TextHandle) {
    RPC_ASSERT_MSG(g_curText, "cur_text");
    return &(*g_curText)[0];
  }
  auto it = findLocked(h);
  if (it != lockedList.end()) {
    ++it->lockCount;
    return reinterpret_cast<Ptr>(it->copy.data());
  }
  const std::int32_t size = glueGetPIHandleSize(h);
  // The host's answer is outside input: a size the channel cannot carry is refused.
  RPC_CHECK_MSG(size >= 0 && static_cast<unsigned>(size) <= RpcMsgPad::MaxDataStreamSize,
                "0 <= size <= RpcMsgPad::MaxDataStreamSize");
  // One byte too many is allocated and then dropped. Shrinking a vector keeps its capacity, so a
  // handle of size 0 still gets a real address in practice, where a filter might take null for a
  // failed lock.
  lockedList.push_front(LockedHandle{hv(h), std::vector<unsigned char>(static_cast<size_t>(size) + 1), 0});
  LockedHandle& e = lockedList.front();
  e.copy.resize(static_cast<size_t>(size));
  writeDebugLog("addToLockedList( %p, %d ) -> %p\n", static_cast<void*>(h), size,
                static_cast<void*>(e.copy.data()));
  if (size > 0) {
    // An empty handle needs no transfer (the channel carries no empty stream).
    MsgRecord<16> r;
    r.set<std::uint64_t, 8>(hv(h));
    // The answer to this request announces the stream; the bytes themselves follow through
    // receive_data_block, which is given exactly the size the host reported above.
    RpcSlaveBroker::send_message(S2M_LoadHandleMemory, r);
    RPC_CHECK_MSG(RpcSlaveBroker::message_code() == M2S_DataStream,
                  "message_code() == M2S_DataStream");
    bool ok = RpcSlaveBroker::receive_data_block(e.copy.data(), static_cast<unsigned>(size));
    RPC_CHECK(ok);
    writeDebugLog("glueLockPIHandle -- LoadHandleMemory done\n");
  }
  e.lockCount = 1;
  return reinterpret_cast<Ptr>(e.copy.data());
}

// Writes the bytes back on the last unlock, so the host sees none of the filter's changes before
// then. The text token needs nothing, because its lock handed out the string itself. Unlocking a
// handle that is not in the list fails the assertion.
void glueUnlockPIHandle(Handle h) {
  if (reinterpret_cast<std::uintptr_t>(h) == SPD_TextHandle) return;
  auto lh = findLocked(h);
  RPC_ASSERT_MSG(lh != lockedList.end(), "lh");
  if (--lh->lockCount > 0) return;
  if (!lh->copy.empty()) {
    MsgRecord<16> r;
    r.set<std::uint64_t, 8>(hv(h));
    // Storing takes two steps: the host first answers that it is ready, then the block is sent,
    // and Void confirms its arrival. The host learns the target handle from the first step. An
    // empty copy skips both, as the channel carries no empty stream.
    request(S2M_StoreHandleMemory, r, M2S_ClearToSend, "message_code() == M2S_ClearToSend");
    RpcSlaveBroker::send_data_block(lh->copy.data(), static_cast<unsigned>(lh->copy.size()));
    RPC_CHECK(RpcSlaveBroker::message_code() == M2S_Void);
    writeDebugLog("glueUnlockPIHandle -- StoreHandleMemory done\n");
  }
  writeDebugLog("dropFromLockedList( %p ) handle = %p size = %d\n", static_cast<void*>(h),
                static_cast<void*>(lh->copy.data()), static_cast<int>(lh->copy.size()));
  RPC_ASSERT_MSG(!lockedList.empty(), "lockedList");
  RPC_ASSERT(lh->lockCount == 0);
  // Frees the copy: the address that the lock returned is invalid from here on, and the next lock
  // loads the bytes afresh.
  lockedList.erase(lh);
}

bool isLockedHandle(Handle h) { return findLocked(h) != lockedList.end(); }

void glueLockPIHandle2(Handle h, Boolean lock, Ptr* address, Boolean* oldLock) {
  writeDebugLog("> glueLockPiHandle2 h:%p\n", static_cast<void*>(h));
  // Must be read before the lock or unlock below, since either one can change whether the handle
  // is in the list.
  if (oldLock) *oldLock = isLockedHandle(h) ? 1 : 0;
  if (lock) {
    Ptr p = glueLockPIHandle(h, 0);
    if (address) *address = p;
  } else {
    glueUnlockPIHandle(h);
  }
}

// Packs the caller's structure into a flat record, lets the host do the work and copies the
// results back. A null structure or a selector outside 0 to 3 is refused without a request.
OSErr glueColorServices(ColorServicesInfo* info) {
  if (!info || info->selector > 3 || info->selector < 0) return paramErr;
  // Fields are read from and written to the whole structure, so a caller that declares a smaller
  // one would have memory beyond it touched.
  RPC_ASSERT_MSG(info->infoSize >= static_cast<int>(sizeof(ColorServicesInfo)),
                 "info->infoSize >= (int)sizeof( ColorServicesInfo )");
  // One layout serves both directions. The prompt takes bytes 40 to 295 and so sets the size: 40 +
  // 256 = 296.
  MsgRecord<296> r;
  r.set<std::int16_t, 10>(info->selector);
  r.set<std::int16_t, 12>(info->sourceSpace);
  r.set<std::int16_t, 14>(info->resultSpace);
  std::memcpy(r.field<18, 8>(), info->colorComponents, 8);
  // The selector decides which member of selectorParameter has a meaning, so just that one is
  // read. The remaining selector sends no parameter.
  switch (info->selector) {
    case plugIncolorServicesChooseColor:
      if (info->selectorParameter.pickerPrompt)
        copyStr255(r.field<40, 256>(), *info->selectorParameter.pickerPrompt);
      break;
    case plugIncolorServicesSamplePoint:
      if (info->selectorParameter.globalSamplePoint) {
        r.set<std::int16_t, 32>(info->selectorParameter.globalSamplePoint->h);
        r.set<std::int16_t, 36>(info->selectorParameter.globalSamplePoint->v);
      }
      break;
    case plugIncolorServicesGetSpecialColor:
      r.set<std::int32_t, 28>(info->selectorParameter.specialColorID);
      break;
    default:
      break;
  }
  // The host's colour picker waits for the user: no time limit then.
  request(S2M_ColorServicesReq, r, M2S_ColorServicesReply, "message_code() == M2S_ColorServicesReply",
          info->selector == plugIncolorServicesChooseColor);
  // The results are copied back whatever error code the host returns, so the caller has to look at
  // the returned code before using them.
  MsgRecord<296> a = reply<296>();
  info->resultSpace = a.get<std::int16_t, 14>();
  std::memcpy(info->colorComponents, a.field<18, 8>(), 8);
  info->resultGamutInfoValid = a.get<std::uint8_t, 16>();
  info->resultInGamut = a.get<std::uint8_t, 17>();
  return a.get<std::int16_t, 8>();
}

namespace {
std::int16_t glueCountPIResources(ResType type) {
  MsgRecord<8> r;
  r.set<std::uint32_t, 4>(type);
  return static_cast<std::int16_t>(int32Reply(S2M_CountPIResources, r.bytes(), 8));
}
Handle glueGetPIResource(ResType type, std::int16_t index) {
  MsgRecord<12> r;
  r.set<std::uint32_t, 4>(type);
  r.set<std::int16_t, 8>(index);
  request(S2M_GetPIResource, r, M2S_Handle, "message_code() == M2S_Handle");
  return handleFrom(reply<16>().get<std::uint64_t, 8>());
}
void glueDeletePIResource(ResType type, std::int16_t index) {
  MsgRecord<12> r;
  r.set<std::uint32_t, 4>(type);
  r.set<std::int16_t, 8>(index);
  request(S2M_DeletePIResource, r, M2S_Void, "message_code() == M2S_Void");
}
// The handle goes before the type, unlike the argument order, so that the 64-bit value lands on
// offset 8 and the type follows at 16.
OSErr glueAddPIResource(ResType type, Handle h) {
  MsgRecord<24> r;
  r.set<std::uint64_t, 8>(hv(h));
  r.set<std::uint32_t, 16>(type);
  return static_cast<OSErr>(int32Reply(S2M_AddPIResource, r.bytes(), 24));
}
}  // namespace

// Either output may be null when the caller wants just the other. Both are filled even if the
// returned code is an error.
OSErr glueGetProperty(PIType signature, PIType key, std::int32_t index, std::intptr_t* simple,
                      Handle* complex) {
  MsgRecord<40> r;
  r.set<std::uint32_t, 8>(signature);
  r.set<std::uint32_t, 12>(key);
  r.set<std::int32_t, 16>(index);
  request(S2M_GetProperty, r, M2S_PropertyReply, "message_code() == M2S_PropertyReply");
  MsgRecord<40> a = reply<40>();
  // The channel carries a simple value as a signed 32-bit number, and widening keeps its sign:
  // 0xFFFFFFFF arrives as -1.
  if (simple) *simple = static_cast<std::intptr_t>(a.get<std::int32_t, 20>());
  if (complex) *complex = handleFrom(a.get<std::uint64_t, 24>());
  return a.get<std::int16_t, 32>();
}

OSErr glueSetProperty(PIType signature, PIType key, std::int32_t index, std::intptr_t simple,
                      Handle complex) {
  MsgRecord<40> r;
  r.set<std::uint32_t, 8>(signature);
  r.set<std::uint32_t, 12>(key);
  r.set<std::int32_t, 16>(index);
  // A simple value has to fit in 32 bits, the width of its field in the record.
  r.set<std::int32_t, 20>(static_cast<std::int32_t>(simple));
  r.set<std::uint64_t, 24>(hv(complex));
  return static_cast<OSErr>(int32Reply(S2M_SetProperty, r.bytes(), 40));
}

// Saves before it loads, because a load may put new pixels into the holders from which the save
// still has to read. If the save fails, no load is attempted. Either failure reaches the filter as
// paramErr.
OSErr glueAdvanceState() {
  if (!syncRectsSave(false)) {
    writeDebugLog("glueAdvanceState() : syncRectsSave error\n");
    return paramErr;
  }
  if (!syncRectsLoad()) {
    writeDebugLog("glueAdvanceState() : syncRectsLoad error\n");
    return paramErr;
  }
  return noErr;
}

// ------------------------------------------------------------------ tables

namespace {

// Buffers live in this process and need no request. The id is the address itself, which is why
// bufLock merely casts it and bufUnlock has nothing to do. Size 0 allocates one byte, since
// malloc(0) may return null and would look like a lack of memory. A negative size gives
// memFullErr, and id is left untouched on failure.
OSErr bufAllocate(std::int32_t size, BufferID* id) {
  void* p = size >= 0 ? std::malloc(static_cast<size_t>(size) ? static_cast<size_t>(size) : 1) : nullptr;
  if (!p) return memFullErr;
  *id = static_cast<BufferID>(p);
  return noErr;
}
Ptr bufLock(BufferID id, Boolean) { return reinterpret_cast<Ptr>(id); }
void bufUnlock(BufferID) {}
void bufFree(BufferID id) { std::free(id); }
// A constant, not a measurement: 0x2000000 is 32 * 1024 * 1024. bufAllocate does not count against
// it.
std::int32_t bufSpace() { return 0x2000000; }

// Here and in the tables below, the second number equals the count of procedures that follow it.
// The initialisers go by position, so a procedure in the wrong place would be called for another
// service.
BufferProcs g_bufferProcs = {2, 5, bufAllocate, bufLock, bufUnlock, bufFree, bufSpace};

void recoverSpace(std::int32_t) {}
HandleProcs g_handleProcs = {1,
                             8,
                             glueNewPIHandle,
                             glueDisposePIHandle,
                             glueGetPIHandleSize,
                             glueSetPIHandleSize,
                             glueLockPIHandle,
                             glueUnlockPIHandle,
                             recoverSpace,
                             glueDisposeRegularHandlePIHandle};

ResourceProcs g_resourceProcs = {3, 4, glueCountPIResources, glueGetPIResource,
                                 glueDeletePIResource, glueAddPIResource};
PropertyProcs g_propertyProcs = {1, 2, glueGetProperty, glueSetProperty};

// Each generated procedure passes its own name as text, so the error tells which one was called.
// The slots stay filled: a filter that calls one gets the not_implemented exception instead of a
// jump through a null pointer.
#define GLUE_NOT_IMPLEMENTED_RESAMPLE(name)                                \
  OSErr name(void*, void*, void*, void*, std::int16_t) { glueNotImplemented(#name); }
GLUE_NOT_IMPLEMENTED_RESAMPLE(glueInterpolate1D)
GLUE_NOT_IMPLEMENTED_RESAMPLE(glueInterpolate2D)
GLUE_NOT_IMPLEMENTED_RESAMPLE(glueInterpolate1DMulti)
GLUE_NOT_IMPLEMENTED_RESAMPLE(glueInterpolate2DMulti)
GLUE_NOT_IMPLEMENTED_RESAMPLE(glueInterpolate1DMulti32)
GLUE_NOT_IMPLEMENTED_RESAMPLE(glueInterpolate2DMulti32)
#undef GLUE_NOT_IMPLEMENTED_RESAMPLE
ImageServicesProcs g_imageServices = {1,
                                      6,
                                      glueInterpolate1D,
                                      glueInterpolate2D,
                                      glueInterpolate1DMulti,
                                      glueInterpolate2DMulti,
                                      glueInterpolate1DMulti32,
                                      glueInterpolate2DMulti32};

OSErr glueReadPixels(PIChannelPort, const PSScaling*, const VRect*, const PixelMemoryDesc*, VRect*) {
  glueNotImplemented("glueReadPixels");
}
OSErr glueWriteBasePixels(PIChannelPort, const VRect*, const PixelMemoryDesc*) {
  glueNotImplemented("glueWriteBasePixels");
}
OSErr glueReadPortForWritePort(PIChannelPort*, PIChannelPort) {
  glueNotImplemented("glueReadPortForWritePort");
}
ChannelPortProcs g_channelPorts = {1, 3, glueReadPixels, glueWriteBasePixels,
                                   glueReadPortForWritePort};

// The basic suite and the suites it hands out.
struct KnownSuite {
  const char* name;
  std::int32_t version;
};
// The position of an entry is the index that suiteTable switches on, and the loop in
// glueSPAcquireSuite runs over exactly six entries. Adding or moving a suite means changing all
// three together.
const KnownSuite kSuites[] = {
    {"df135115-c769-11d0-8079-00c04fd7ec47", 2},  // action descriptor
    {"bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee", 2},  // action control
    {"df135117-c769-11d0-8079-00c04fd7ec47", 2},  // action reference
    {"Photoshop Handle Suite for Plug-ins", 2},
    {"Photoshop UIHooks Suite for Plug-ins", 1},
    {"AS ZString Suite", 1},
};

// Unlike recoverSpace in the handle procedures, which quietly does nothing, this slot reports a
// failed assertion when it is called.
void glueRecoverSpace2(std::int32_t) {
  writeDebugLog(" *** [PSHandleSuite2] %s - NOT IMPLEMENTED YET ***\n", "glueRecoverSpace2");
  assertionFailed(__FILE__, __LINE__, "glueRecoverSpace2", "false");
}

// The filter calls through these slots by position, so their order is fixed. SetLock covers both
// locking and unlocking, which g_handleProcs offers as two procedures.
struct HandleSuite2 {
  Handle (*New)(std::int32_t);
  void (*Dispose)(Handle);
  void (*DisposeRegularHandle)(Handle);
  void (*SetLock)(Handle, Boolean, Ptr*, Boolean*);
  std::int32_t (*GetSize)(Handle);
  OSErr (*SetSize)(Handle, std::int32_t);
  void (*RecoverSpace)(std::int32_t);
};
HandleSuite2 g_handleSuite = {glueNewPIHandle,   glueDisposePIHandle, glueDisposeRegularHandlePIHandle,
                              glueLockPIHandle2, glueGetPIHandleSize, glueSetPIHandleSize,
                              glueRecoverSpace2};

const void* suiteTable(int index) {
  switch (index) {
    case 0: return actionDescriptorSuite();
    case 1: return actionControlSuite();
    case 2: return actionReferenceSuite();
    case 3: return &g_handleSuite;
    case 4: return uiHooksSuite();
    default: return zstringSuite();
  }
}

// Tells the host about both acquiring and releasing; the byte at offset 4 says which. The name
// takes bytes 5 to 260, and the version goes to the next multiple of 4, 264, which makes 268 in
// all. strncpy fills the rest of a shorter name with zeros.
std::int32_t acquireOrRelease(bool acquire, const char* name, std::int32_t version) {
  MsgRecord<268> r;
  r.set<std::uint8_t, 4>(acquire ? 1 : 0);
  std::strncpy(reinterpret_cast<char*>(r.field<5, 256>()), name, 256);
  r.set<std::int32_t, 264>(version);
  request(S2M_AcquireOrReleaseSuite, r, M2S_AcquireOrReleaseSuiteReply,
          "message_code() == M2S_AcquireOrReleaseSuiteReply");
  return reply<8>().get<std::int32_t, 4>();
}

// The table comes from this process, yet the host is asked as well, and its answer is the result.
// The pointer is stored before that answer is known, so callers must check the result first. Name
// and version must both match; otherwise, or for a null name, no request is sent.
std::int32_t glueSPAcquireSuite(const char* name, std::int32_t version, const void** suite) {
  writeDebugLog("glueSPAcquireSuite. name:%s version:%ld\n", name ? name : "",
                static_cast<long>(version));
  for (int i = 0; name && i < 6; ++i) {
    if (std::strcmp(kSuites[i].name, name) == 0 && kSuites[i].version == version) {
      if (suite) *suite = suiteTable(i);
      return acquireOrRelease(true, name, version);
    }
  }
  return kSPSuiteNotFoundError;
}

std::int32_t glueSPReleaseSuite(const char* name, std::int32_t version) {
  writeDebugLog("glueSPAcquireRelease. name:%s version:%ld\n", name ? name : "",
                static_cast<long>(version));
  // The name is not looked up in kSuites: the host decides what a release of an unknown suite
  // returns. A null name is sent as an empty one.
  return acquireOrRelease(false, name ? name : "", version);
}

Boolean glueSPIsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }
std::int32_t glueSPAllocateBlock(std::size_t size, void** block) {
  void* p = std::malloc(size ? size : 1);
  if (!p) return kSPOutOfMemoryError;
  *block = p;
  return 0;
}
std::int32_t glueSPFreeBlock(void* block) {
  std::free(block);
  return 0;
}
// On failure the old block stays valid and out is not written, so the caller still owns what it
// had. A null block acts as a new allocation. The size is kept at 1 or more because realloc with 0
// may free the block.
std::int32_t glueSPReallocateBlock(void* block, std::size_t size, void** out) {
  void* p = std::realloc(block, size ? size : 1);
  if (!p) return kSPOutOfMemoryError;
  *out = p;
  return 0;
}
std::int32_t glueSPUndefined() { glueNotImplemented("glueSPUndefined"); }

SPBasicSuite g_basicSuite = {glueSPAcquireSuite,  glueSPReleaseSuite,    glueSPIsEqual,
                             glueSPAllocateBlock, glueSPFreeBlock,       glueSPReallocateBlock,
                             glueSPUndefined};

}  // namespace

// This and the getters below return tables with static lifetime: callers share the same instance
// and must not free it.
SPBasicSuite* GetBasicSuitePtr() { return &g_basicSuite; }
BufferProcs* glueBufferProcs() { return &g_bufferProcs; }
HandleProcs* glueHandleProcs() { return &g_handleProcs; }
ResourceProcs* glueResourceProcs() { return &g_resourceProcs; }
PropertyProcs* gluePropertyProcs() { return &g_propertyProcs; }
ImageServicesProcs* glueImageServicesProcs() { return &g_imageServices; }
ChannelPortProcs* glueChannelPortProcs() { return &g_channelPorts; }

}  // namespace Glue
}  // namespace Nuvel
