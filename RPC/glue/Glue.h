#pragma once
// The child's glue: the mirrored filter record that the application's filter
// entry sees, the procedure tables behind its callbacks (each host service
// becomes one request over the channel), the host rectangles and the
// scripting descriptor procedures.
//
// Everything here runs on the one thread that serves the channel (the
// application's main thread, or its loading thread while the main thread
// waits); nothing is locked. Failures of the channel are exceptions of the
// RPC library; a host answer of the wrong kind is a protocol_error.

#include "base/UninitializedAllocator.h"
#include "RPC/RpcProcess.h"
#include "RPC/SelectorMessages.h"
#include "platform/FilterInterface.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Glue {

// Handle tokens given to the filter instead of host handles.
constexpr std::uintptr_t SPD_Token = 0x44444488;        // read and write descriptor
constexpr std::uintptr_t SPD_ReadedList = 0x44448888;   // descriptor of recorded parameters
constexpr std::uintptr_t SPD_WrittenList = 0x44888888;  // descriptor after a write
constexpr std::uintptr_t SPD_TextHandle = 0x44000000;   // text of the last descriptor text

inline Handle tokenHandle(std::uintptr_t token) { return reinterpret_cast<Handle>(token); }
inline bool isToken(Handle h) {
  auto v = reinterpret_cast<std::uintptr_t>(h);
  return v == SPD_TextHandle || v == SPD_ReadedList || v == SPD_WrittenList;
}

// The mirror and the entry's words for the current selector.
extern FilterRecord* filterRecord;
extern std::int64_t filterData;
extern std::int16_t filterResult;
// The host's descriptor handle as the child last learned it.
extern std::uint64_t descriptor_parameters_handle;

// Rebuilds the mirror from a received snapshot and installs the glue's
// procedures (by the snapshot's presence flags).
void initFilterRecord(const RPC::Msg_FilterRecord& msg);
// Fills the changes of the mirror (all but size, data and result).
void initFilterRecordChanges(RPC::Msg_FilterRecordChanges& msg);
// Zeroes an about record and gives it the platform data and basic suite.
void initAboutRecord(AboutRecord& record);

// Procedure tables.
SPBasicSuite* GetBasicSuitePtr();
BufferProcs* glueBufferProcs();
HandleProcs* glueHandleProcs();
ResourceProcs* glueResourceProcs();
PropertyProcs* gluePropertyProcs();
ImageServicesProcs* glueImageServicesProcs();
ChannelPortProcs* glueChannelPortProcs();
ReadDescriptorProcs* glueReadDescriptorProcs();
WriteDescriptorProcs* glueWriteDescriptorProcs();
inline std::uint64_t FixHandle_New(std::uint64_t h) { return h; }
inline std::uint64_t FixHandle_Map(std::uint64_t h) { return h; }
inline void setPlatformDataHwnd(std::intptr_t) {}
inline std::intptr_t getPlatformDataHwnd() { return 0; }

// Single procedures of the mirror (relays of the request catalogue).
Boolean glueTestAbort();
void glueProgress(std::int32_t done, std::int32_t total);
OSErr glueColorServices(ColorServicesInfo* info);
OSErr glueGetProperty(PIType signature, PIType key, std::int32_t index, std::intptr_t* simple,
                      Handle* complex);
OSErr glueSetProperty(PIType signature, PIType key, std::int32_t index, std::intptr_t simple,
                      Handle complex);
OSErr glueAdvanceState();

// Handle procedures; tokens are served locally.
Handle glueNewPIHandle(std::int32_t size);
void glueDisposePIHandle(Handle h);
void glueDisposeRegularHandlePIHandle(Handle h);
std::int32_t glueGetPIHandleSize(Handle h);
OSErr glueSetPIHandleSize(Handle h, std::int32_t size);
Ptr glueLockPIHandle(Handle h, Boolean moveHigh);
void glueUnlockPIHandle(Handle h);
// Handle suite SetLock.
void glueLockPIHandle2(Handle h, Boolean lock, Ptr* address, Boolean* oldLock);
// Whether `h` is locked through the glue now.
bool isLockedHandle(Handle h);

// The scripting suites the basic suite hands out (tables of slots in the
// host's order; working slots relay requests 289-319).
const void* actionDescriptorSuite();
const void* actionControlSuite();
const void* actionReferenceSuite();
const void* uiHooksSuite();
const void* zstringSuite();

// Shows "Not implemented: <name>" and throws RPC::not_implemented.
[[noreturn]] void glueNotImplemented(const char* name);

// The text behind SPD_TextHandle (null when none).
std::string*& curText();

// ------------------------------------------------------ host rectangles

enum { RPC_InRect = 0, RPC_OutRect = 1, RPC_MaskRect = 2 };

struct HostRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// One held rectangle of host pixels: rows top..bottom-1, each pixel the
// planes lo..hi interleaved, no row padding.
// Bytes that a resize leaves as they are: a buffer that is written whole
// is not cleared first.
using RectBuffer = UninitializedBytes;

class RectHolder {
public:
  int planeCount() const { return hi_ - lo_ + 1; }
  bool haveData(const HostRect& r, int lo, int hi) const;
  int bytesPerChannel() const;
  int colBytes() const { return bytesPerChannel() * planeCount(); }
  int rowBytes() const { return (rect_.right - rect_.left) * colBytes(); }
  unsigned char* dataPtr(int x, int y, int plane);
  // Bytes beyond the buffer's former size are zero unless `writtenWhole`
  // (the caller writes every byte before the buffer is read).
  void setRect(const HostRect& r, int lo, int hi, int bytesPerChannel, bool writtenWhole = false);
  const HostRect& rect() const { return rect_; }
  int low() const { return lo_; }
  int high() const { return hi_; }
  RectBuffer& buffer() { return buf_; }
  int fixedBytesPerChannel() const { return fixed_; }

private:
  HostRect rect_;
  int lo_ = -1, hi_ = -1;
  RectBuffer buf_;
  int fixed_ = 0;
};

// Bytes per channel of an image mode (0 for modes we do not serve).
int bytesPerChannelOfMode(int imageMode);

RectHolder& rectData(int which);
extern bool disable_data_prefetch;
extern bool disable_outrect_loading;
// While set, every out rectangle the filter asks for is one it writes whole
// before the next advanceState: it is taken exactly as asked (not widened)
// and not loaded from the host, whose pixels there would only be
// overwritten. Set by OutRectsWrittenWhole.
extern bool outrect_written_whole;
class OutRectsWrittenWhole {
public:
  OutRectsWrittenWhole() : previous_(outrect_written_whole) { outrect_written_whole = true; }
  ~OutRectsWrittenWhole() { outrect_written_whole = previous_; }
  OutRectsWrittenWhole(const OutRectsWrittenWhole&) = delete;
  OutRectsWrittenWhole& operator=(const OutRectsWrittenWhole&) = delete;

private:
  bool previous_;
};

bool loadRectData(int rectNum, const HostRect& rect, int lo, int hi);
// The rectangle that loadRectData would fetch for `rect` (widening).
HostRect checkLoadRectData(const HostRect& rect, int lo, int hi, int maxBlock);
bool syncRectsLoad();
bool syncRectsSave(bool force);
// Empties the three holders (tests and a new child life).
void resetRects();

}  // namespace Glue
}  // namespace Nuvel
