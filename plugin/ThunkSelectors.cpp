/*
 * Runs the host's side of one call to the child process: it posts the selector's event to the
 * state machine, sends the call's message and then serves the child's requests until the child
 * answers. processSelector is the loop in the middle; it reads the current message's code and
 * passes it to a serve function, whose reply goes out and leaves the child's next message as the
 * current one. Requests are met from the host's filter record or, in automation, from suites the
 * child acquired earlier, which are kept in a table shared by the serve functions. The event must
 * be posted before the message is sent, since entering the state is what creates the channel and
 * the child. A lost child mostly shows up as a failed send, after which the loop meets
 * S2M_ChildGone and throws.
 */
#include "plugin/ThunkSelectors.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/ScriptParams.h"
#include "RPC/SelectorMessages.h"
#include "platform/HostSuites.h"
#include "plugin/ThunkMachine.h"
#include "plugin/ThunkState.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Thunk {

using namespace RPC;
using Broker = RpcMasterBroker;

namespace {

// Holds a length byte and up to 255 characters. It has static storage because reportToHost may
// leave its address in the host's record, where it must stay valid after the call has returned.
unsigned char g_errorString[256] = {};
// The host's record is an about record while About runs.
bool g_aboutCall = false;

// One suite as the host gave it, with the number of acquires the child has not released yet.
// Several acquires share one host acquire.
struct SuiteEntry {
  const void* suite = nullptr;
  std::int32_t count = 0;
};
// Keyed by name and version, so two versions of one suite are separate entries. GetSuite reads it,
// and only serveAcquireOrRelease adds to it.
std::map<std::pair<std::string, std::int64_t>, SuiteEntry> g_acquiredSuites;

// A failure's text and the place of the caller that reports it.
struct Failure {
  // The builtins stand as default arguments, so they take the place where a string literal is
  // converted, which is the call of fail, and not this line. The constructor must stay implicit
  // for that to work.
  Failure(const char* text, const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : text(text), file(file), line(line) {}
  const char* text;
  const char* file;
  int line;
};

// Shows the text and ends the exchange; the exception names the caller.
// A child that a signal or its own failing exit ended is what failed: the
// handler says that alone.
template <class... A>
[[noreturn]] void fail(Failure format, A... args) {
  // The text is skipped when the child itself failed, but the exception below is thrown either
  // way, so code after a call of fail can rely on its check.
  if (!childFailedOnItsOwn()) showErrorToUser(format.text, args...);
  throw silent_exception(format.file, format.line);
}
// Overload resolution prefers this one to the template when there are no further arguments. The
// text goes through "%s", so a percent sign in it is printed and not taken as a format.
[[noreturn]] void fail(Failure text) {
  if (!childFailedOnItsOwn()) showErrorToUser("%s", text.text);
  throw silent_exception(text.file, text.line);
}

// A reply whose loss means the child has gone: the loop meets 316 next.
void reply(int id, const void* data = nullptr, unsigned size = 0) {
  // A failed send does not throw here. The serve function returns normally and processSelector
  // decides what happens next.
  if (!Broker::send_message(id, data, size)) {
    writeDebugLog("reply %d: the child is gone\n", id);
    Broker::stopMaster();
  }
}
// Takes the size from the record's type, so the number of bytes sent cannot differ from the layout
// that was filled in.
template <unsigned N>
void reply(int id, const MsgRecord<N>& r) {
  reply(id, r.bytes(), N);
}

// Host codes are 16 bits wide. Only the low half is kept and its sign extended, so a code that
// arrives as 65486 (0xFFCE) becomes -50 and stays equal to the same code returned as a negative
// number.
std::int32_t widen(std::int32_t hostCode) { return static_cast<std::int16_t>(hostCode); }

void replyInt32(int id, std::int32_t v) {
  MsgRecord<8> r;
  r.set<std::int32_t, 4>(v);
  reply(id, r);
}
void replyHandle(std::uint64_t h) {
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(h);
  reply(M2S_Handle, r);
}
// Common answer of calls that give back an object and a result code: the object at 8, the code at
// 16. The object slot also carries plain numbers, such as the flag of HasKey or a type id.
void replyObject(int id, std::uint64_t object, std::int32_t result) {
  MsgRecord<24> r;
  r.set<std::uint64_t, 8>(object);
  r.set<std::int32_t, 16>(result);
  reply(id, r);
}

// Pointers cross the channel as 64-bit numbers. Going through uintptr_t fills the upper half with
// zeros where pointers are narrower, and null becomes 0.
template <class T>
std::uint64_t pv(T* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}
// The inverse of pv: the number the child was given earlier turns back into the host's own pointer
// or handle.
template <class T>
T fromValue(std::uint64_t v) {
  return reinterpret_cast<T>(static_cast<std::uintptr_t>(v));
}

// Copies the current message into a local record; N must be the size that belongs to the message
// id. Read the request before sending anything, because a send makes the child's next message the
// current one.
template <unsigned N>
MsgRecord<N> request() {
  MsgRecord<N> r;
  Broker::load_message(r);
  return r;
}

// The host's filter record; none while About runs (the host gave an about record).
FilterRecord* hostRecord() { return g_aboutCall ? nullptr : filterRecord; }

// For requests that make no sense without a filter record. During About the host's pointer leads
// to a record of another layout, so the request fails here before any field is read through it.
FilterRecord& record() {
  FilterRecord* fr = hostRecord();
  if (!fr) fail("Nuvel::Thunk::processSelector(): no filter record for this request");
  return *fr;
}

// ------------------------------------------------------------- handles

PSHandleSuite2* handleSuite() {
  // GetSuite throws for a suite that was not acquired, so the result is not null and callers test
  // only the single slots.
  return static_cast<PSHandleSuite2*>(const_cast<void*>(GetSuite(kHandleSuite, 2)));
}
HandleProcs* handleProcs() { return record().handleProcs; }

// Automation calls have no handle procs and use the handle suite instead; filter calls use the
// procs in the record. With no way to ask, the size is 0, which the two memory transfers refuse.
std::int32_t handleSize(Handle h) {
  if (automationMode) {
    PSHandleSuite2* s = handleSuite();
    writeDebugLog("isAutomationPlugin:%d suite:%p handle:%d\n", 1, static_cast<void*>(s),
                  static_cast<int>(reinterpret_cast<std::uintptr_t>(h)));
    return s->GetSize ? s->GetSize(h) : 0;
  }
  HandleProcs* hp = handleProcs();
  return hp && hp->getSizeProc ? hp->getSizeProc(h) : 0;
}
// Gives the address of the handle's bytes, or null when the host offers no lock. The address holds
// until unlockHandle, so a caller must pair the two on every way out, exceptions included.
char* lockHandle(Handle h) {
  if (automationMode) {
    PSHandleSuite2* s = handleSuite();
    Ptr p = nullptr;
    Boolean old = 0;
    if (s->SetLock) s->SetLock(h, 1, &p, &old);
    return p;
  }
  HandleProcs* hp = handleProcs();
  return hp && hp->lockProc ? hp->lockProc(h, 0) : nullptr;
}
void unlockHandle(Handle h) {
  if (automationMode) {
    PSHandleSuite2* s = handleSuite();
    if (s->SetLock) s->SetLock(h, 0, nullptr, nullptr);
    return;
  }
  HandleProcs* hp = handleProcs();
  if (hp && hp->unlockProc) hp->unlockProc(h);
}

// Serves the handle requests for both kinds of call. Where a host function is missing, the child
// still gets an answer (a null handle, size 0, paramErr or a plain acknowledgement), because it
// waits for one.
void serveHandleRequest(int id) {
  switch (id) {
    case S2M_NewPIHandle: {
      const std::int32_t size = request<8>().get<std::int32_t, 4>();
      Handle h = nullptr;
      // A negative size is not passed to the host; h stays null and the child receives 0 as its
      // handle.
      if (size >= 0) {
        if (automationMode) {
          PSHandleSuite2* s = handleSuite();
          if (s->New) h = s->New(size);
        } else if (handleProcs() && handleProcs()->newProc) {
          h = handleProcs()->newProc(size);
        }
      }
      writeDebugLog("newPIHandle( %d ) -> %p\n", size, static_cast<void*>(h));
      replyHandle(pv(h));
      return;
    }
    case S2M_DisposePIHandle:
    case S2M_DisposeRegularHandlePIHandle: {
      Handle h = fromValue<Handle>(request<16>().get<std::uint64_t, 8>());
      // Two requests share this code, and exactly one of the two disposal functions is tried. The
      // wrong one is not used as a substitute when the right one is missing.
      const bool regular = id == S2M_DisposeRegularHandlePIHandle;
      writeDebugLog(regular ? "disposeRegularPIHandle( %p )\n" : "disposePIHandle( %p )\n",
                    static_cast<void*>(h));
      if (automationMode) {
        PSHandleSuite2* s = handleSuite();
        if (regular && s->DisposeRegularHandle) s->DisposeRegularHandle(h);
        if (!regular && s->Dispose) s->Dispose(h);
      } else if (HandleProcs* hp = handleProcs()) {
        if (regular && hp->disposeRegularHandleProc) hp->disposeRegularHandleProc(h);
        if (!regular && hp->disposeProc) hp->disposeProc(h);
      }
      reply(M2S_Void);
      return;
    }
    case S2M_GetPIHandleSize: {
      Handle h = fromValue<Handle>(request<16>().get<std::uint64_t, 8>());
      const std::int32_t size = handleSize(h);
      writeDebugLog("getPIHandleSize( %p ) -> %d\n", static_cast<void*>(h), size);
      replyInt32(M2S_Int32, size);
      return;
    }
    case S2M_SetPIHandleSize: {
      MsgRecord<24> r = request<24>();
      Handle h = fromValue<Handle>(r.get<std::uint64_t, 8>());
      const std::int32_t size = r.get<std::int32_t, 16>();
      // This stands as the answer when the size is negative or the host has no function for the
      // change.
      std::int32_t result = paramErr;
      if (size >= 0) {
        if (automationMode) {
          PSHandleSuite2* s = handleSuite();
          if (s->SetSize) result = s->SetSize(h, size);
        } else if (handleProcs() && handleProcs()->setSizeProc) {
          result = handleProcs()->setSizeProc(h, size);
        }
      }
      writeDebugLog("setPIHandleSize( %p, %d ) -> %d\n", static_cast<void*>(h), size, result);
      replyInt32(M2S_Int32, widen(result));
      return;
    }
    case S2M_LoadHandleMemory: {
      Handle h = fromValue<Handle>(request<16>().get<std::uint64_t, 8>());
      const std::int32_t size = handleSize(h);
      // The test for zero or less comes first, so the cast to unsigned sees only positive sizes.
      // An empty handle is refused as well, since there would be no bytes to stream.
      if (size <= 0 || static_cast<std::uint32_t>(size) > RpcMsgPad::MaxDataStreamSize)
        fail("Nuvel::Thunk::processSelector(): handle %p of size %d cannot be sent\n",
             static_cast<void*>(h), size);
      char* p = lockHandle(h);
      if (!p) fail("Nuvel::Thunk::processSelector(): handle %p cannot be locked\n", static_cast<void*>(h));
      writeDebugLog("send handle %p [%d]\n", static_cast<void*>(h), size);
      bool ok = false;
      // The handle must not stay locked in the host when the transfer throws, so it is unlocked
      // and the exception passed on.
      try {
        ok = Broker::send_data_block(p, static_cast<size_t>(size));
      } catch (...) {
        unlockHandle(h);
        throw;
      }
      unlockHandle(h);
      // On success nothing more is sent: the data block itself is the answer to this request.
      if (!ok) Broker::stopMaster();
      return;
    }
    case S2M_StoreHandleMemory: {
      Handle h = fromValue<Handle>(request<16>().get<std::uint64_t, 8>());
      // The length comes from the host's handle and not from the message. The child has to give
      // the handle its final size before it stores into it, and must send exactly that many bytes.
      const std::int32_t size = handleSize(h);
      if (size <= 0 || static_cast<std::uint32_t>(size) > RpcMsgPad::MaxDataStreamSize)
        fail("Nuvel::Thunk::processSelector(): handle %p of size %d cannot be received\n",
             static_cast<void*>(h), size);
      char* p = lockHandle(h);
      if (!p) fail("Nuvel::Thunk::processSelector(): handle %p cannot be locked\n", static_cast<void*>(h));
      bool ok = false;
      try {
        // The child streams only after this go-ahead, and by then the handle is locked, so the
        // bytes go straight into the host's memory.
        if (Broker::send_message(M2S_ClearToSend, nullptr, 0)) {
          writeDebugLog("receive handle %p [%d]\n", static_cast<void*>(h), size);
          ok = Broker::receive_data_block(p, static_cast<size_t>(size));
        }
      } catch (...) {
        unlockHandle(h);
        throw;
      }
      // Unlocked before the acknowledgement, so the child can use the handle as soon as it hears
      // that the bytes were stored.
      unlockHandle(h);
      if (!ok) {
        Broker::stopMaster();
        return;
      }
      reply(M2S_Void);
      return;
    }
    default:
      break;
  }
}

// ------------------------------------------------------- other services

void serveColorServices() {
  // The request's record is also used for the reply. Fields not overwritten below go back as they
  // came.
  MsgRecord<296> r = request<296>();
  FilterRecord& fr = record();
  ColorServicesInfo info;
  // Clears the members that no request field fills, among them the result flags, so the host does
  // not see stack contents.
  std::memset(&info, 0, sizeof info);
  info.infoSize = sizeof info;
  info.selector = r.get<std::int16_t, 10>();
  info.sourceSpace = r.get<std::int16_t, 12>();
  info.resultSpace = r.get<std::int16_t, 14>();
  std::memcpy(info.colorComponents, r.field<18, 8>(), 8);
  // Both are declared outside the switch because the info record keeps only their addresses, which
  // must last until the host's colour service has run.
  Str255 prompt;
  Point point{r.get<std::int16_t, 36>(), r.get<std::int16_t, 32>()};
  switch (info.selector) {
    case plugIncolorServicesChooseColor:
      std::memcpy(prompt, r.field<40, 256>(), 256);
      info.selectorParameter.pickerPrompt = &prompt;
      break;
    case plugIncolorServicesSamplePoint:
      info.selectorParameter.globalSamplePoint = &point;
      break;
    case plugIncolorServicesGetSpecialColor:
      info.selectorParameter.specialColorID = r.get<std::int32_t, 28>();
      break;
    default:
      break;
  }
  std::int32_t result = paramErr;
  // Without a colour service the code stays paramErr. The two flags are then cleared by hand,
  // since r still holds the request's bytes at those places.
  if (fr.colorServices) {
    result = fr.colorServices(&info);
    r.set<std::int16_t, 14>(info.resultSpace);
    std::memcpy(r.field<18, 8>(), info.colorComponents, 8);
    r.set<std::uint8_t, 16>(info.resultGamutInfoValid);
    r.set<std::uint8_t, 17>(info.resultInGamut);
  } else {
    r.set<std::uint8_t, 16>(0);
    r.set<std::uint8_t, 17>(0);
  }
  r.set<std::int16_t, 8>(static_cast<std::int16_t>(result));
  reply(M2S_ColorServicesReply, r);
}

// The host's resource procs may be missing as a whole or one by one. Counting then gives 0,
// getting gives a null handle, adding gives paramErr, and deleting is acknowledged without effect.
void serveResource(int id) {
  ResourceProcs* rp = record().resourceProcs;
  switch (id) {
    case S2M_CountPIResources: {
      const ResType type = request<8>().get<std::uint32_t, 4>();
      std::int32_t n = rp && rp->countProc ? rp->countProc(type) : 0;
      replyInt32(M2S_Int32, n);
      return;
    }
    case S2M_GetPIResource: {
      MsgRecord<12> r = request<12>();
      Handle h = rp && rp->getProc ? rp->getProc(r.get<std::uint32_t, 4>(), r.get<std::int16_t, 8>())
                                   : nullptr;
      replyHandle(pv(h));
      return;
    }
    case S2M_DeletePIResource: {
      MsgRecord<12> r = request<12>();
      if (rp && rp->deleteProc) rp->deleteProc(r.get<std::uint32_t, 4>(), r.get<std::int16_t, 8>());
      reply(M2S_Void);
      return;
    }
    case S2M_AddPIResource: {
      // This layout differs from the get and delete requests: the handle is at 8 and the type
      // follows at 16, while those two have the type at 4 and the index at 8.
      MsgRecord<24> r = request<24>();
      std::int32_t result = paramErr;
      if (rp && rp->addProc)
        result = rp->addProc(r.get<std::uint32_t, 16>(), fromValue<Handle>(r.get<std::uint64_t, 8>()));
      replyInt32(M2S_Int32, widen(result));
      return;
    }
    default:
      return;
  }
}

// Both directions use one 40-byte layout: signature at 8, key at 12, index at 16, the simple value
// at 20 and the handle at 24. The answer to a get fills the last two and adds the code at 32.
void serveProperty(int id) {
  FilterRecord& fr = record();
  MsgRecord<40> r = request<40>();
  const PIType signature = r.get<std::uint32_t, 8>(), key = r.get<std::uint32_t, 12>();
  const std::int32_t index = r.get<std::int32_t, 16>();
  if (id == S2M_GetProperty) {
    std::intptr_t simple = 0;
    Handle complex = nullptr;
    std::int32_t result = paramErr;
    // The property procs are preferred, and the record's older single callback is the fallback.
    // Only reading has that fallback; a set without the procs answers paramErr.
    if (fr.propertyProcs && fr.propertyProcs->getPropertyProc)
      result = fr.propertyProcs->getPropertyProc(signature, key, index, &simple, &complex);
    else if (fr.getPropertyObsolete)
      result = fr.getPropertyObsolete(signature, key, index, &simple, &complex);
    MsgRecord<40> a;
    a.set<std::int32_t, 20>(static_cast<std::int32_t>(simple));
    a.set<std::uint64_t, 24>(pv(complex));
    a.set<std::int16_t, 32>(static_cast<std::int16_t>(result));
    reply(M2S_PropertyReply, a);
    return;
  }
  std::int32_t result = paramErr;
  if (fr.propertyProcs && fr.propertyProcs->setPropertyProc)
    result = fr.propertyProcs->setPropertyProc(signature, key, index, r.get<std::int32_t, 20>(),
                                               fromValue<Handle>(r.get<std::uint64_t, 24>()));
  replyInt32(M2S_Int32, widen(result));
}

// ------------------------------------------------------------ parameters

void serveReadParameters() {
  // Sends the recorded parameters in two steps: first the length, then, after the child's
  // S2M_ClearToSend, the text. The child can thus make room before the bytes arrive.
  std::string text = read_params_as_string(record());
  if (text.size() >= RpcMsgPad::MaxDataStreamSize)
    fail("Nuvel::Thunk::processSelector(): the recorded parameters are too large\n");
  MsgRecord<8> sizeReply;
  // The true length is announced, so for an empty text the child hears 0 although one byte
  // follows.
  sizeReply.set<std::int32_t, 4>(static_cast<std::int32_t>(text.size()));
  if (!Broker::send_message(M2S_Int32, sizeReply)) {
    Broker::stopMaster();
    return;
  }
  // The send returned with the child's next message in place, so its code can be tested here. For
  // a lost child this returns quietly and processSelector throws when it meets the same code.
  if (Broker::message_code() != S2M_ClearToSend) {
    if (Broker::message_code() == S2M_ChildGone) return;
    fail("Nuvel::Thunk::processSelector(): S2M_ReadParameters expects S2M_ClearToSend, got %d\n",
         Broker::message_code());
  }
  // An empty text travels as one zero byte.
  if (text.empty()) text.assign(1, '\0');
  if (!Broker::send_data_block(text.data(), text.size())) Broker::stopMaster();
}

void serveWriteParameters() {
  // The mirror of serveReadParameters: the child has announced the length, and the text is
  // received after a go-ahead.
  const std::uint32_t size = request<8>().get<std::uint32_t, 4>();
  if (size >= RpcMsgPad::MaxDataStreamSize)
    fail("Nuvel::Thunk::processSelector(): S2M_WriteParameters of %u bytes refused\n", size);
  // An empty text travels as one zero byte. For size 0 the buffer is 1 byte long, that byte is
  // received, and the resize below brings the text back to length 0.
  std::string text(size ? size : 1, '\0');
  if (!Broker::send_message(M2S_ClearToSend, nullptr, 0) ||
      !Broker::receive_data_block(&text[0], text.size())) {
    Broker::stopMaster();
    return;
  }
  text.resize(size);
  FilterRecord& fr = record();
  // Parameters that cannot be stored are logged and do not end the call. The child still gets its
  // answer.
  if (!write_params_from_string(fr, text))
    writeError("write_params_from_string: the parameters were not stored\n");
  // Storing can change the record's descriptor, so the child is told the handle the record holds
  // now, or 0 when the record has no descriptor parameters.
  PIDescriptorHandle h = fr.descriptorParameters ? fr.descriptorParameters->descriptor : nullptr;
  replyHandle(pv(h));
}

}  // namespace

// ------------------------------------------------------------ rectangles

int bytesPerChannel(int depth, int imageMode) {
  // The depth decides when it fills at least one byte: 8 gives 1, 16 gives 2, 32 gives 4. A depth
  // below 8, such as 0 or 1, gives 0 here and the image mode decides instead.
  const int b = depth / 8;
  if (b != 0) return b;
  switch (imageMode) {
    case plugInModeGrayScale:
    case plugInModeRGBColor:
    case plugInModeCMYKColor:
    case plugInModeLabColor:
      return 1;
    case plugInModeGray16:
    case plugInModeRGB48:
    case plugInModeLab48:
    case plugInModeCMYK64:
      return 2;
    case plugInModeRGB96:
    case plugInModeGray32:
      return 4;
    default:
      writeDebugLog("*** Unknown bytes_per_channel: imageMode = %d ***\n", imageMode);
      return 1;
  }
}

// Colour planes only, without transparency or alpha. An unknown mode gives 0, so channelFor then
// finds no colour channel for it.
int colorPlaneCount(int imageMode) {
  switch (imageMode) {
    case plugInModeRGBColor:
    case plugInModeLabColor:
    case plugInModeRGB48:
    case plugInModeLab48:
    case plugInModeRGB96:
      return 3;
    case plugInModeGrayScale:
    case plugInModeGray16:
    case plugInModeGray32:
      return 1;
    case plugInModeCMYKColor:
    case plugInModeCMYK64:
      return 4;
    default:
      return 0;
  }
}

namespace {

// One request for pixels. The first seven members come from the message; the others keep their
// defaults until checkRect works them out. Planes lo to hi are inclusive, and which is 0 for the
// input, 1 for the output and 2 for the mask.
struct RectRequest {
  int left, top, bottom, right;
  int lo, hi, which;
  int b = 1;               // bytes per sample
  int n = 0;               // planes
  unsigned w = 0, h = 0;   // columns, rows
  size_t rowSize = 0;      // n * b * w
};

RectRequest readRectRequest() {
  MsgRecord<32> m = request<32>();
  RectRequest q;
  // The message has bottom before right, unlike the usual order of a rectangle. Planes and
  // rectangle number are single bytes, so they cannot be negative.
  q.left = m.get<std::int32_t, 8>();
  q.top = m.get<std::int32_t, 12>();
  q.bottom = m.get<std::int32_t, 16>();
  q.right = m.get<std::int32_t, 20>();
  q.lo = m.get<std::uint8_t, 24>();
  q.hi = m.get<std::uint8_t, 25>();
  q.which = m.get<std::uint8_t, 26>();
  return q;
}

// Checks the request against the host's image: rectangle inside the
// document, planes inside the host's planes, the rows within a stream.
void checkRect(RectRequest& q, bool get) {
  FilterRecord& fr = record();
  const char* what = get ? "S2M_GetRectData" : "S2M_SetRectData";
  // Reversed edges are refused first, because the width and height below are unsigned and a
  // negative difference would turn into a huge size.
  if (q.bottom < q.top || q.right < q.left) {
    showErrorToUser("Bad rectangle request\n%s [rNum=%d] [%d,%d,%d,%d] [%d:%d]\n", what, q.which,
                    q.left, q.top, q.right, q.bottom, q.lo, q.hi);
    throw silent_exception(__FILE__, __LINE__);
  }
  // Mask samples count as one byte whatever the image's depth. This must be settled before the row
  // size is worked out.
  q.b = q.which == 2 ? 1 : bytesPerChannel(fr.depth, fr.imageMode);
  q.n = q.hi - q.lo + 1;
  // Subtracted in 64 bits, because edges at both ends of the int range would overflow an int. Even
  // then the largest difference, 4294967295, still fits the unsigned result.
  q.w = static_cast<unsigned>(static_cast<long long>(q.right) - q.left);
  q.h = static_cast<unsigned>(static_cast<long long>(q.bottom) - q.top);
  // The document: wholeSize when the host describes a document, else the image.
  const bool doc = fr.documentInfo != nullptr;
  // Requests are in document coordinates, while the record's rectangles count from the floating
  // layer's corner. The offset is subtracted when the rectangle is handed to the host.
  const int fh = doc ? fr.floatCoord.h : 0, fv = doc ? fr.floatCoord.v : 0;
  const int docW = doc ? fr.wholeSize.h : fr.imageSize.h, docH = doc ? fr.wholeSize.v : fr.imageSize.v;
  const int planeLimit = q.which == 2 ? 1 : fr.planes;
  // Besides lying inside the document, the shifted edges must fit the 16-bit members of Rect. With
  // a float offset of 40000, a rectangle from 40000 to 40100 becomes 0 to 100 and passes; without
  // the offset it is refused.
  const bool rectOk = q.w > 0 && q.h > 0 && q.left >= 0 && q.top >= 0 && q.right <= docW &&
                      q.bottom <= docH && q.left - fh >= SHRT_MIN && q.right - fh <= SHRT_MAX &&
                      q.top - fv >= SHRT_MIN && q.bottom - fv <= SHRT_MAX;
  const bool planesOk = q.lo <= q.hi && q.hi < planeLimit;
  // Worked out in 64 bits: 3 planes of 2 bytes over 1000 columns make rows of 6000 bytes.
  const unsigned long long row = static_cast<unsigned long long>(q.n) * q.b * q.w;
  // The row is limited first, so row times rows cannot overflow 64 bits. It also has to fit an
  // unsigned, the type in which the row length is handed to the stream functions.
  const bool sizeOk = row > 0 && row <= UINT_MAX && row * q.h <= RpcMsgPad::MaxDataStreamSize;
  if (!rectOk || !planesOk || !sizeOk) {
    showErrorToUser("Nuvel::Thunk::processSelector() : %s refused (rNum: %d, [%d,%d,%d,%d] [%d:%d])\n",
                    what, q.which, q.left, q.top, q.right, q.bottom, q.lo, q.hi);
    throw silent_exception(__FILE__, __LINE__);
  }
  q.rowSize = static_cast<size_t>(row);
}

// The channel of absolute plane `a` of rectangle `which` (null when none).
ReadChannelDesc* channelFor(const FilterRecord& fr, int which, int a, bool output) {
  // Finds the host's channel for a plane number counted over the whole image. In an RGB image,
  // planes 0 to 2 are the first three channels of the composite list, and 3 is the transparency if
  // the record has a mask for it. Planes beyond that give null, which callers treat as a failure.
  ReadImageDocumentDesc* doc = fr.documentInfo;
  if (!doc) return nullptr;
  if (which == 2) return a == 0 ? doc->selection : nullptr;
  if (which > 2) return nullptr;
  const int colours = colorPlaneCount(fr.imageMode);
  if (a < colours) {
    ReadChannelDesc* c = doc->targetCompositeChannels;
    // Stops early when the host's list is shorter than the mode suggests, and then returns null.
    for (int i = 0; i < a && c; ++i) c = c->next;
    return c;
  }
  // Input and output have separate transparency masks, so the direction of the transfer decides
  // which one counts.
  const bool transparency = output ? fr.outTransparencyMask != 0 : fr.inTransparencyMask != 0;
  if (a == colours && transparency) return doc->targetTransparency;
  return nullptr;
}

// The channel must cover the rectangle at the request's depth.
bool channelCovers(const ReadChannelDesc* c, const RectRequest& q) {
  // Compares bits with bits: 2 bytes per sample need a channel of depth 16. A channel of another
  // depth is refused, not converted.
  return c->depth == 8 * q.b && c->bounds.left <= q.left && c->bounds.top <= q.top &&
         c->bounds.right >= q.right && c->bounds.bottom >= q.bottom;
}

// Describes plane p inside a buffer where the samples of a pixel lie side by side. With 3 planes
// of 2 bytes and 1000 columns, plane 1 starts at byte 2, the next sample is 48 bits on and the
// next row 48000 bits on.
PixelMemoryDesc memoryFor(std::vector<unsigned char>& buf, const RectRequest& q, int p) {
  PixelMemoryDesc d;
  d.data = buf.data() + static_cast<size_t>(p) * q.b;
  d.rowBits = static_cast<std::int32_t>(8 * q.rowSize);
  d.colBits = 8 * q.b * q.n;
  d.bitOffset = 0;
  d.depth = 8 * q.b;
  return d;
}

// The casts to 16 bits lose nothing only because checkRect has tested the shifted edges; call it
// after that check.
void setRect(Rect& r, const RectRequest& q, int fh, int fv) {
  r.left = static_cast<std::int16_t>(q.left - fh);
  r.right = static_cast<std::int16_t>(q.right - fh);
  r.top = static_cast<std::int16_t>(q.top - fv);
  r.bottom = static_cast<std::int16_t>(q.bottom - fv);
}

// The host looks at the three rectangles together when it advances. Emptying them first makes it
// act only on the one that is set afterwards.
void clearRecordRects(FilterRecord& fr) {
  fr.inRect = Rect{0, 0, 0, 0};
  fr.outRect = Rect{0, 0, 0, 0};
  fr.maskRect = Rect{0, 0, 0, 0};
}

// Sends a rectangle of host pixels to the child, by one of two ways: through the channel ports
// when channelMode is 2, else through the record's advanceState. On both ways the block of pixels
// is itself the answer, so no reply follows.
void serveGetRect() {
  RectRequest q = readRectRequest();
  FilterRecord& fr = record();
  writeDebugLog("S2M_GetRectData [rNum=%d] [%d,%d,%d,%d] [%d:%d] : (%d,%d) [%d,%d] [%d,%d]\n", q.which,
                q.left, q.top, q.right, q.bottom, q.lo, q.hi, fr.floatCoord.h, fr.floatCoord.v,
                fr.wholeSize.h, fr.wholeSize.v, fr.imageSize.h, fr.imageSize.v);
  if (q.which > 2 && channelMode != 2) fail("Nuvel::Thunk::processSelector(): Unexpected rect number %d", q.which);
  checkRect(q, true);
  bool sent = false;
  if (channelMode == 2) {
    // Holds the complete rectangle with the planes interleaved. It is filled plane by plane and
    // sent only when the last plane has been read, so a failing read has not yet sent a partial
    // block.
    std::vector<unsigned char> buf(q.rowSize * q.h);
    VRect rect{q.top, q.left, q.bottom, q.right};
    for (int p = 0; p < q.n; ++p) {
      ReadChannelDesc* c = channelFor(fr, q.which, q.lo + p, false);
      if (!c || !channelCovers(c, q) || !fr.channelPortProcs || !fr.channelPortProcs->readPixelsProc)
        fail("Nuvel::Thunk::processSelector() : S2M_GetRectData failed (rNum: %d, plane: %d)\n", q.which, p);
      // Source and destination are the same rectangle, so the host reads without scaling.
      PSScaling scaling{rect, rect};
      PixelMemoryDesc d = memoryFor(buf, q, p);
      VRect wrote{0, 0, 0, 0};
      const OSErr err = fr.channelPortProcs->readPixelsProc(c->port, &scaling, &rect, &d, &wrote);
      if (err != 0) fail("Nuvel::Thunk::processSelector() : S2M_GetRectData failed (readPixelProc return %d)\n", err);
    }
    sent = Broker::send_data_block(buf.data(), buf.size());
  } else {
    if (!fr.advanceState) fail("Nuvel::Thunk::processSelector() : no data to send");
    const int fh = fr.documentInfo ? fr.floatCoord.h : 0, fv = fr.documentInfo ? fr.floatCoord.v : 0;
    clearRecordRects(fr);
    if (q.which == 0) {
      setRect(fr.inRect, q, fh, fv);
      fr.inLoPlane = static_cast<std::int16_t>(q.lo);
      fr.inHiPlane = static_cast<std::int16_t>(q.hi);
    } else if (q.which == 1) {
      setRect(fr.outRect, q, fh, fv);
      fr.outLoPlane = static_cast<std::int16_t>(q.lo);
      fr.outHiPlane = static_cast<std::int16_t>(q.hi);
    } else {
      setRect(fr.maskRect, q, fh, fv);
    }
    const OSErr err = fr.advanceState();
    // Cleared again before the result is looked at, so that the record does not keep this request
    // after a failure either.
    clearRecordRects(fr);
    if (err != 0) fail("Nuvel::Thunk::processSelector() : S2M_GetRectData failed (advanceState return %d)\n", err);
    // Read only after advanceState, since that call is what makes the host fill in the data
    // pointer and row length for the rectangle.
    void* data = q.which == 0 ? fr.inData : q.which == 1 ? fr.outData : fr.maskData;
    const std::int32_t stride = q.which == 0 ? fr.inRowBytes : q.which == 1 ? fr.outRowBytes : fr.maskRowBytes;
    if (!data) fail("Nuvel::Thunk::processSelector() : no data to send");
    // The host may pad its rows but not shorten them. For rows of 6000 bytes a stride of 6016 is
    // fine; 5000 would mean reading into the next row, and past the buffer on the last one.
    if (stride < 0 || static_cast<size_t>(stride) < q.rowSize)
      fail("Nuvel::Thunk::processSelector() : the host's rows are shorter than the request (%d < %d)\n",
           stride, static_cast<int>(q.rowSize));
    // Sends rowSize bytes from each of the h rows and steps by the stride, so the host's padding
    // does not travel.
    sent = Broker::send_data_block(data, static_cast<unsigned>(q.rowSize), q.h, static_cast<size_t>(stride));
  }
  // A lost child is left to processSelector, which throws child_gone at its next turn. Anything
  // else is reported here.
  if (!sent) {
    if (Broker::message_code() == S2M_ChildGone) return;
    fail("Nuvel::Thunk::processSelector(): Error sending data block");
  }
}

// Takes a rectangle of pixels from the child into the host's output. As in serveGetRect,
// channelMode selects the channel ports or advanceState; here the child waits for M2S_ClearToSend
// before it streams and for M2S_Void after.
void serveSetRect() {
  RectRequest q = readRectRequest();
  FilterRecord& fr = record();
  writeDebugLog("S2M_SetRectData [rNum=%d] [%d,%d,%d,%d] [%d:%d]\n", q.which, q.left, q.top, q.right,
                q.bottom, q.lo, q.hi);
  if (q.which != 1) fail("S2M_SetRectData: unexpected rect # %d", q.which);
  checkRect(q, false);
  if (channelMode == 2) {
    // Every plane's port is checked before a byte is received.
    std::vector<ReadChannelDesc*> channels;
    for (int p = 0; p < q.n; ++p) {
      ReadChannelDesc* c = channelFor(fr, q.which, q.lo + p, true);
      if (!c || !c->writePort || !channelCovers(c, q) || !fr.channelPortProcs ||
          !fr.channelPortProcs->writeBasePixelsProc)
        fail("Nuvel::Thunk::processSelector() : S2M_SetRectData failed (rNum: %d, plane: %d)\n", q.which, p);
      channels.push_back(c);
    }
    std::vector<unsigned char> buf(q.rowSize * q.h);
    // The complete block arrives in a buffer of our own before the first plane is written, so a
    // child that dies while sending leaves the host's pixels as they were.
    if (!Broker::send_message(M2S_ClearToSend, nullptr, 0) || !Broker::receive_data_block(buf.data(), buf.size())) {
      if (Broker::message_code() == S2M_ChildGone) return;
      fail("Nuvel::Thunk::processSelector() : S2M_SetRectData/receive_data_block failed\n");
    }
    VRect rect{q.top, q.left, q.bottom, q.right};
    for (int p = 0; p < q.n; ++p) {
      // The same interleaved layout as for reading; plane p of the buffer goes to the port found
      // for it above.
      PixelMemoryDesc d = memoryFor(buf, q, p);
      const OSErr err = fr.channelPortProcs->writeBasePixelsProc(channels[p]->writePort, &rect, &d);
      if (err != 0) fail("Nuvel::Thunk::processSelector() : S2M_SetRectData failed (writeBasePixelsProc return %d)\n", err);
    }
    reply(M2S_Void);
    return;
  }
  if (!fr.advanceState) fail("Nuvel::Thunk::processSelector() : S2M_SetRectData failed (no advanceState)\n");
  const int fh = fr.documentInfo ? fr.floatCoord.h : 0, fv = fr.documentInfo ? fr.floatCoord.v : 0;
  fr.inRect = Rect{0, 0, 0, 0};
  fr.maskRect = Rect{0, 0, 0, 0};
  // Only the output rectangle is set, so the host prepares just its output buffer in the call
  // below.
  setRect(fr.outRect, q, fh, fv);
  fr.outLoPlane = static_cast<std::int16_t>(q.lo);
  fr.outHiPlane = static_cast<std::int16_t>(q.hi);
  // Must run before the child is told to send: this call makes the host provide outData, into
  // which the bytes are then received directly.
  const OSErr err = fr.advanceState();
  fr.outRect = Rect{0, 0, 0, 0};
  if (err != 0) fail("Nuvel::Thunk::processSelector() : S2M_SetRectData failed (advanceState return %d)\n", err);
  // Room is checked before the go-ahead, since the stream writes rowSize bytes at every step of
  // outRowBytes.
  if (!fr.outData || fr.outRowBytes < 0 || static_cast<size_t>(fr.outRowBytes) < q.rowSize)
    fail("Nuvel::Thunk::processSelector() : S2M_SetRectData failed (the host gave no room for the rows)\n");
  if (!Broker::send_message(M2S_ClearToSend, nullptr, 0) ||
      !Broker::receive_data_block(fr.outData, static_cast<unsigned>(q.rowSize), q.h,
                                  static_cast<size_t>(fr.outRowBytes))) {
    if (Broker::message_code() == S2M_ChildGone) return;
    fail("Nuvel::Thunk::processSelector() : S2M_SetRectData/receive_data_block failed\n");
  }
  reply(M2S_Void);
}

// --------------------------------------------------------------- suites

char g_codeText[5];
// Writes a code as four characters for the log, highest byte first, with a dot for what cannot be
// printed: 0x41424301 gives "ABC.". The text lives in one shared buffer and lasts only until the
// next call.
const char* codeText(std::int32_t code) {
  const std::uint32_t c = static_cast<std::uint32_t>(code);
  for (int i = 0; i < 4; ++i) {
    char ch = static_cast<char>((c >> (24 - 8 * i)) & 0xFF);
    g_codeText[i] = ch >= 32 && ch < 127 ? ch : '.';
  }
  g_codeText[4] = 0;
  return g_codeText;
}

// Null when there is nobody to ask for suites: automation without a message, a filter call without
// a record, or a running About. The caller checks for that.
SPBasicSuite* basicSuite() {
  if (automationMode) return automationMessage ? automationMessage->basic : nullptr;
  FilterRecord* fr = hostRecord();
  return fr ? fr->sSPBasic : nullptr;
}

void serveAcquireOrRelease() {
  MsgRecord<268> r = request<268>();
  const bool acquire = r.get<std::uint8_t, 4>() != 0;
  char name[257];
  std::memcpy(name, r.field<5, 256>(), 256);
  // The field can be filled to its last byte, so the copy has one extra byte for the ending zero.
  name[256] = 0;
  const std::int32_t version = r.get<std::int32_t, 264>();
  const auto key = std::make_pair(std::string(name), static_cast<std::int64_t>(version));
  // Creates an empty entry when the key is new. Both branches below erase it again if it ends with
  // no acquires, so failed requests leave nothing in the table.
  SuiteEntry& e = g_acquiredSuites[key];
  SPBasicSuite* basic = basicSuite();
  std::int32_t result = 0;
  if (acquire) {
    // Only the first acquire reaches the host and only the last release gives the suite back. Two
    // acquires and two releases take the count through 1, 2, 1, 0 with one call of AcquireSuite
    // and one of ReleaseSuite.
    if (e.count == 0) {
      result = basic && basic->AcquireSuite ? basic->AcquireSuite(name, version, &e.suite)
                                            : static_cast<std::int32_t>(kSPSuiteNotFoundError);
      if (result != 0) {
        writeDebugLog("S2M_AcquireOrReleaseSuite: Acquire result = %s\n", codeText(result));
        // GetSuite and the erase below treat this entry as not acquired, whatever the failed call
        // may have written into the pointer.
        e.suite = nullptr;
      } else {
        e.count = 1;
      }
    } else {
      ++e.count;
    }
    if (e.count == 0) g_acquiredSuites.erase(key);
  } else {
    // A release of a suite that is not in the table takes the fresh entry to -1. The host is not
    // called, the entry is erased and the child gets 0.
    --e.count;
    if (e.count == 0 && basic && basic->ReleaseSuite) {
      result = basic->ReleaseSuite(name, version);
      if (result != 0) writeDebugLog("S2M_AcquireOrReleaseSuite: Acquire result = %s\n", codeText(result));
    }
    if (e.count <= 0) g_acquiredSuites.erase(key);
  }
  replyInt32(M2S_AcquireOrReleaseSuiteReply, result);
}

PSActionDescriptorProcs* descriptorSuite() {
  return static_cast<PSActionDescriptorProcs*>(const_cast<void*>(GetSuite(kActionDescriptorSuite, 2)));
}
PSActionControlProcs* controlSuite() {
  return static_cast<PSActionControlProcs*>(const_cast<void*>(GetSuite(kActionControlSuite, 2)));
}
PSActionReferenceProcs* referenceSuite() {
  return static_cast<PSActionReferenceProcs*>(const_cast<void*>(GetSuite(kActionReferenceSuite, 2)));
}

// A suite slot the host left empty answers paramErr.
template <class F, class... A>
std::int32_t callSlot(F f, A... args) {
  // Out parameters keep the caller's starting values when the slot is empty, so the replies then
  // carry null or 0 beside paramErr.
  return f ? widen(f(args...)) : paramErr;
}

// The function handed to the host's SuspendHistory. It tells the child to do its work now and
// serves the child's requests in a nested processSelector until the child reports the callback's
// end; the child's code then becomes the host's result.
std::int32_t Dummy_SuspendHistory(void* data) {
  writeDebugLog("Dummy_SuspendHistory. Parameter: %p\n", data);
  if (!Broker::send_message(M2S_ActionControlProcs_SuspendHistoryCallback, nullptr, 0)) {
    Broker::stopMaster();
    return paramErr;
  }
  processSelector();
  // The nested loop also returns on other final messages, such as S2M_Return. Those do not belong
  // inside a callback and end the exchange.
  if (Broker::message_code() != S2M_ActionControlProcs_SuspendHistoryCallbackReturn)
    fail("Nuvel::Thunk::Dummy_SuspendHistory(): unexpected message %d\n", Broker::message_code());
  return request<8>().get<std::int32_t, 4>();
}

// Longest text the string requests accept (the stream limit).
constexpr std::uint32_t kMaxText = RpcMsgPad::MaxDataStreamSize - 1;

// Carries out a suite call for the child. Most cases go the same way: fetch the suite, which
// throws if the child has not acquired it, read the request, call the slot and send the reply with
// the matching id. Objects are at offset 8, and the larger record has fixed places for the
// numbers, which differ from message to message.
void serveSuiteRequest(int id) {
  switch (id) {
    case S2M_AcquireOrReleaseSuite:
      serveAcquireOrRelease();
      return;
    case S2M_ActionDescriptorProcs_Make: {
      PSActionDescriptorProcs* s = descriptorSuite();
      PIActionDescriptor d = nullptr;
      std::int32_t res = callSlot(s->Make, &d);
      replyObject(M2S_ActionDescriptorProcs_MakeReply, pv(d), res);
      return;
    }
    case S2M_ActionDescriptorProcs_Free: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<16>();
      replyInt32(M2S_ActionDescriptorProcs_FreeReply,
                 callSlot(s->Free, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>())));
      return;
    }
    case S2M_ActionDescriptorProcs_HasKey: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<24>();
      Boolean has = 0;
      std::int32_t res = callSlot(s->HasKey, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                                  r.get<std::uint32_t, 16>(), &has);
      // The flag travels in the slot that otherwise holds an object, as 1 or 0.
      replyObject(M2S_ActionDescriptorProcs_HasKeyReply, has ? 1 : 0, res);
      return;
    }
    case S2M_ActionDescriptorProcs_PutInteger: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<48>();
      const std::uint32_t key = r.get<std::uint32_t, 16>();
      const std::int32_t value = r.get<std::int32_t, 20>();
      writeDebugLog("PutInteger key:%d (%X) value:%d (%X)\n", key, key, value, value);
      replyInt32(M2S_ActionDescriptorProcs_PutIntegerReply,
                 callSlot(s->PutInteger, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()), key, value));
      return;
    }
    case S2M_ActionDescriptorProcs_PutDouble: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<48>();
      replyInt32(M2S_ActionDescriptorProcs_PutDoubleReply,
                 callSlot(s->PutFloat, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                          r.get<std::uint32_t, 16>(), r.get<double, 24>()));
      return;
    }
    case S2M_ActionDescriptorProcs_PutUnitDouble: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<48>();
      // Key at 16, unit at 32 and value at 24. The order of the arguments is the suite's and not
      // that of the message.
      replyInt32(M2S_ActionDescriptorProcs_PutUnitDoubleReply,
                 callSlot(s->PutUnitFloat, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                          r.get<std::uint32_t, 16>(), r.get<std::uint32_t, 32>(), r.get<double, 24>()));
      return;
    }
    case S2M_ActionDescriptorProcs_PutEnumerated: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<48>();
      // Here the key is at 32, the type at 40 and the value at 36. The answer to GetEnumerated
      // places value and type elsewhere, so the two layouts cannot be exchanged.
      replyInt32(M2S_ActionDescriptorProcs_PutEnumeratedReply,
                 callSlot(s->PutEnumerated, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                          r.get<std::uint32_t, 32>(), r.get<std::uint32_t, 40>(), r.get<std::uint32_t, 36>()));
      return;
    }
    case S2M_ActionDescriptorProcs_GetInteger: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<24>();
      std::int32_t v = 0;
      std::int32_t res = callSlot(s->GetInteger, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                                  r.get<std::uint32_t, 16>(), &v);
      // The get requests answer in this larger record, with the value in the place for its type
      // and the result code at 40.
      MsgRecord<48> a;
      a.set<std::int32_t, 20>(v);
      a.set<std::int32_t, 40>(res);
      reply(M2S_ActionDescriptorProcs_GetIntegerReply, a);
      return;
    }
    case S2M_ActionDescriptorProcs_GetDouble: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<24>();
      double v = 0;
      std::int32_t res = callSlot(s->GetFloat, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                                  r.get<std::uint32_t, 16>(), &v);
      MsgRecord<48> a;
      a.set<double, 24>(v);
      a.set<std::int32_t, 40>(res);
      reply(M2S_ActionDescriptorProcs_GetDoubleReply, a);
      return;
    }
    case S2M_ActionDescriptorProcs_PutGetStringLength: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<24>();
      std::uint32_t len = 0;
      std::int32_t res = callSlot(s->GetStringLength, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                                  r.get<std::uint32_t, 16>(), &len);
      MsgRecord<48> a;
      a.set<std::uint32_t, 20>(len);
      a.set<std::int32_t, 40>(res);
      reply(M2S_ActionDescriptorProcs_GetStringLengthReply, a);
      return;
    }
    case S2M_ActionDescriptorProcs_GetString: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<48>();
      const std::uint32_t maximum = r.get<std::uint32_t, 20>();
      // The child chooses this number, so it is limited before memory is taken. The limit leaves
      // room for the ending zero within one stream.
      if (maximum > kMaxText) fail("S2M_ActionDescriptorProcs_GetString: buffer of %u bytes refused\n", maximum);
      std::vector<char> text(static_cast<size_t>(maximum) + 1, '\0');
      std::int32_t res = callSlot(s->GetString, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                                  r.get<std::uint32_t, 16>(), text.data(), maximum);
      // Ends the text even if the host has filled the buffer to the maximum, so that strlen stops
      // inside it.
      text[maximum] = 0;
      // Counts the ending zero: "abc" gives 4. After an error it is 0 and no text is streamed.
      const std::uint32_t length = res == 0 ? static_cast<std::uint32_t>(std::strlen(text.data()) + 1) : 0;
      MsgRecord<24> a;
      a.set<std::int64_t, 8>(res);
      a.set<std::uint32_t, 16>(length);
      if (!Broker::send_message(M2S_ActionDescriptorProcs_GetStringReply, a.bytes(), 24)) {
        Broker::stopMaster();
        return;
      }
      if (Broker::message_code() == S2M_ChildGone) return;
      // The child asks a second time with the same id once it knows the length. That message is
      // the go-ahead for the text, so it must be taken here and not by the main loop.
      if (Broker::message_code() != S2M_ActionDescriptorProcs_GetString)
        fail("S2M_ActionDescriptorProcs_GetString: expected the follow-up message, got %d\n", Broker::message_code());
      if (res == 0) {
        if (!Broker::send_data_block(text.data(), length)) Broker::stopMaster();
      } else {
        // Nothing to stream: an empty acknowledgement lets the child return its error.
        reply(M2S_Void);
      }
      return;
    }
    case S2M_ActionDescriptorProcs_GetEnumerated: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<24>();
      DescriptorEnumTypeID type = 0;
      DescriptorEnumID value = 0;
      std::int32_t res = callSlot(s->GetEnumerated, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                                  r.get<std::uint32_t, 16>(), &type, &value);
      MsgRecord<48> a;
      a.set<std::uint32_t, 20>(value);
      a.set<std::uint32_t, 36>(type);
      a.set<std::int32_t, 40>(res);
      reply(M2S_ActionDescriptorProcs_GetEnumeratedReply, a);
      return;
    }
    case S2M_ActionDescriptorProcs_GetZString: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<24>();
      ASZString z = nullptr;
      std::int32_t res = callSlot(s->GetZString, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                                  r.get<std::uint32_t, 16>(), &z);
      // Only the host's string reference is passed on, not its text. The child can hand it back
      // later through S2M_ASZStringSuite_Release.
      replyObject(M2S_ActionDescriptorProcs_GetZStringReply, pv(z), res);
      return;
    }
    case S2M_ActionDescriptorProcs_PutString: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<48>();
      const std::int32_t length = r.get<std::int32_t, 36>();
      if (length < 0 || static_cast<std::uint32_t>(length) > kMaxText)
        fail("S2M_ActionDescriptorProcs_PutString: length %d refused\n", length);
      std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
      // An empty text is not streamed and no go-ahead is sent. The buffer's single zero byte
      // already makes it an empty string.
      if (length > 0) {
        if (!Broker::send_message(M2S_ClearToSend, nullptr, 0) ||
            !Broker::receive_data_block(text.data(), static_cast<size_t>(length))) {
          Broker::stopMaster();
          return;
        }
      }
      text[static_cast<size_t>(length)] = 0;
      writeDebugLog("received string: %s (length: %d)\n", text.data(), length);
      replyInt32(M2S_ActionDescriptorProcs_PutStringReply,
                 callSlot(s->PutString, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()),
                          r.get<std::uint32_t, 32>(), text.data()));
      return;
    }
    case S2M_ActionDescriptorProcs_PutBoolean: {
      PSActionDescriptorProcs* s = descriptorSuite();
      auto r = request<48>();
      const std::uint32_t key = r.get<std::uint32_t, 16>();
      // Only the low byte of the 32-bit field counts, so 1 stays 1 while 256 becomes 0.
      const Boolean value = static_cast<Boolean>(r.get<std::uint32_t, 20>() & 0xFF);
      writeDebugLog("PutBoolean key:%d (%X) value:%d\n", key, key, value);
      replyInt32(M2S_ActionDescriptorProcs_PutBooleanReply,
                 callSlot(s->PutBoolean, fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()), key, value));
      return;
    }
    case S2M_UIHooksSuite_GetPluginName: {
      auto* s = static_cast<PSUIHooksSuite*>(const_cast<void*>(GetSuite(kUIHooksSuite, 1)));
      auto r = request<16>();
      ASZString name = nullptr;
      SPPluginRef ref = fromValue<SPPluginRef>(r.get<std::uint64_t, 8>());
      std::int32_t res = callSlot(s->GetPluginName, ref, &name);
      if (res != 0)
        writeDebugLog("S2M_UIHooksSuite_GetPluginName: [in] pluginRef: %p [out] pluginName: %s (%p) Error: %d\n",
                      static_cast<void*>(ref), "", static_cast<void*>(name), res);
      replyObject(M2S_UIHooksSuite_GetPluginNameReply, pv(name), res);
      return;
    }
    case S2M_ASZStringSuite_Release: {
      auto* s = static_cast<ASZStringSuite*>(const_cast<void*>(GetSuite(kZStringSuite, 1)));
      auto r = request<16>();
      replyInt32(M2S_ASZStringSuite_ReleaseReply, callSlot(s->Release, fromValue<ASZString>(r.get<std::uint64_t, 8>())));
      return;
    }
    case S2M_ActionReferenceProcs_Make: {
      PSActionReferenceProcs* s = referenceSuite();
      PIActionReference ref = nullptr;
      std::int32_t res = callSlot(s->Make, &ref);
      replyObject(M2S_ActionReferenceProcs_MakeReply, pv(ref), res);
      return;
    }
    case S2M_ActionReferenceProcs_Free: {
      PSActionReferenceProcs* s = referenceSuite();
      auto r = request<16>();
      replyInt32(M2S_ActionReferenceProcs_FreeReply,
                 callSlot(s->Free, fromValue<PIActionReference>(r.get<std::uint64_t, 8>())));
      return;
    }
    case S2M_ActionReferenceProcs_PutIndex: {
      PSActionReferenceProcs* s = referenceSuite();
      auto r = request<48>();
      replyInt32(M2S_ActionReferenceProcs_PutIndexReply,
                 callSlot(s->PutIndex, fromValue<PIActionReference>(r.get<std::uint64_t, 8>()),
                          r.get<std::uint32_t, 16>(), r.get<std::uint32_t, 20>()));
      return;
    }
    case S2M_ActionReferenceProcs_PutProperty: {
      PSActionReferenceProcs* s = referenceSuite();
      auto r = request<48>();
      replyInt32(M2S_ActionReferenceProcs_PutPropertyReply,
                 callSlot(s->PutProperty, fromValue<PIActionReference>(r.get<std::uint64_t, 8>()),
                          r.get<std::uint32_t, 16>(), r.get<std::uint32_t, 20>()));
      return;
    }
    case S2M_ActionReferenceProcs_PutEnumerated: {
      PSActionReferenceProcs* s = referenceSuite();
      auto r = request<48>();
      PIActionReference ref = fromValue<PIActionReference>(r.get<std::uint64_t, 8>());
      // The message has the value at 20 and the type at 36, while the slot wants the type before
      // the value.
      const std::uint32_t cls = r.get<std::uint32_t, 16>(), value = r.get<std::uint32_t, 20>(),
                          type = r.get<std::uint32_t, 36>();
      std::int32_t res = callSlot(s->PutEnumerated, ref, cls, type, value);
      if (res != 0)
        writeDebugLog("S2M_ActionReferenceProcs_PutEnumerated: [in] ref:%p desiredClass:%lu type:%lu value:%lu [out] err:%lu\n",
                      static_cast<void*>(ref), static_cast<unsigned long>(cls), static_cast<unsigned long>(type),
                      static_cast<unsigned long>(value), static_cast<unsigned long>(res));
      replyInt32(M2S_ActionReferenceProcs_PutEnumeratedReply, res);
      return;
    }
    case S2M_ActionControlProcs_Play: {
      PSActionControlProcs* s = controlSuite();
      auto r = request<48>();
      PIActionDescriptor result = nullptr;
      std::int32_t res = callSlot(s->Play, &result, r.get<std::uint32_t, 32>(),
                                  fromValue<PIActionDescriptor>(r.get<std::uint64_t, 8>()), r.get<std::int32_t, 36>());
      // Only for the log, and only if the child has the descriptor suite: descriptorSuite would
      // throw otherwise, and a failed Play would then end the whole exchange instead of returning
      // its code.
      if (res != 0 && result && g_acquiredSuites.count({kActionDescriptorSuite, 2})) {
        PSActionDescriptorProcs* d = descriptorSuite();
        std::uint32_t len = 0;
        if (d->GetStringLength && d->GetString && d->GetStringLength(result, 0x4D736765, &len) == 0 &&
            len < kMaxText) {
          std::vector<char> text(static_cast<size_t>(len) + 1, '\0');
          d->GetString(result, 0x4D736765, text.data(), len + 1);
          text[len] = 0;
          writeDebugLog("S2M_ActionControlProcs_Play - Error: %s\n", text.data());
        }
      }
      // The result descriptor goes to the child even when the code reports an error.
      replyObject(M2S_ActionControlProcs_PlayReply, pv(result), res);
      return;
    }
    case S2M_ActionControlProcs_Get: {
      PSActionControlProcs* s = controlSuite();
      auto r = request<16>();
      PIActionDescriptor result = nullptr;
      std::int32_t res = callSlot(s->Get, &result, fromValue<PIActionReference>(r.get<std::uint64_t, 8>()));
      replyObject(M2S_ActionControlProcs_GetReply, pv(result), res);
      return;
    }
    case S2M_ActionControlProcs_StringIDToTypeID: {
      PSActionControlProcs* s = controlSuite();
      const std::int32_t length = request<8>().get<std::int32_t, 4>();
      // Unlike PutString, an empty text is refused here, because a stream always follows.
      if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxText)
        fail("S2M_ActionControlProcs_StringIDToTypeID: length %d refused\n", length);
      std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
      // The go-ahead for this text is M2S_Void and not M2S_ClearToSend; the child waits for
      // exactly one of them, so they must not be unified on this side alone.
      if (!Broker::send_message(M2S_Void, nullptr, 0) ||
          !Broker::receive_data_block(text.data(), static_cast<size_t>(length))) {
        Broker::stopMaster();
        return;
      }
      text[static_cast<size_t>(length)] = 0;
      DescriptorTypeID type = 0;
      std::int32_t res = callSlot(s->StringIDToTypeID, text.data(), &type);
      replyObject(M2S_ActionControlProcs_StringIDToTypeIDReply, type, res);
      return;
    }
    case S2M_ActionControlProcs_SuspendHistory: {
      PSActionControlProcs* s = controlSuite();
      auto r = request<24>();
      std::int32_t res = paramErr;
      // The host can run Dummy_SuspendHistory before this returns, and many other messages may
      // pass in between. The reply below must therefore come after the call.
      if (s->SuspendHistory)
        res = s->SuspendHistory(fromValue<PIActionReference>(r.get<std::uint64_t, 8>()), Dummy_SuspendHistory,
                                nullptr, fromValue<ASZString>(r.get<std::uint64_t, 16>()));
      if (res != 0)
        writeDebugLog("S2M_ActionControlProcs_SuspendHistory: result = %d (%s)\n", res, codeText(res));
      replyInt32(M2S_ActionControlProcs_SuspendHistoryReply, widen(res));
      return;
    }
    default:
      // Reached by an id inside the range processSelector sends here that has no case of its own.
      fail("Nuvel::Thunk::processSelector(): Unexpected message ID = %d", id);
  }
}

// The name of a message the child may send here, or null for an id the
// loop does not serve.
const char* requestName(int id) {
  // Serves only the log. An id added to the dispatch but not here is still served, and is logged
  // by its number.
  switch (id) {
    case S2M_Return: return "S2M_Return";
    case S2M_Progress: return "S2M_Progress";
    case S2M_TestAbort: return "S2M_TestAbort";
    case S2M_NewPIHandle: return "S2M_NewPIHandle";
    case S2M_DisposePIHandle: return "S2M_DisposePIHandle";
    case S2M_DisposeRegularHandlePIHandle: return "S2M_DisposeRegularHandlePIHandle";
    case S2M_GetPIHandleSize: return "S2M_GetPIHandleSize";
    case S2M_SetPIHandleSize: return "S2M_SetPIHandleSize";
    case S2M_LoadHandleMemory: return "S2M_LoadHandleMemory";
    case S2M_StoreHandleMemory: return "S2M_StoreHandleMemory";
    case S2M_ColorServicesReq: return "S2M_ColorServicesReq";
    case S2M_CountPIResources: return "S2M_CountPIResources";
    case S2M_GetPIResource: return "S2M_GetPIResource";
    case S2M_DeletePIResource: return "S2M_DeletePIResource";
    case S2M_AddPIResource: return "S2M_AddPIResource";
    case S2M_GetProperty: return "S2M_GetProperty";
    case S2M_SetProperty: return "S2M_SetProperty";
    case S2M_GetRectData: return "S2M_GetRectData";
    case S2M_SetRectData: return "S2M_SetRectData";
    case S2M_AutomationFinish: return "S2M_AutomationFinish";
    case S2M_AcquireOrReleaseSuite: return "S2M_AcquireOrReleaseSuite";
    case S2M_ActionDescriptorProcs_Make: return "S2M_ActionDescriptorProcs_Make";
    case S2M_ActionDescriptorProcs_Free: return "S2M_ActionDescriptorProcs_Free";
    case S2M_ActionDescriptorProcs_HasKey: return "S2M_ActionDescriptorProcs_HasKey";
    case S2M_ActionDescriptorProcs_PutInteger: return "S2M_ActionDescriptorProcs_PutInteger";
    case S2M_ActionDescriptorProcs_PutDouble: return "S2M_ActionDescriptorProcs_PutDouble";
    case S2M_ActionDescriptorProcs_PutUnitDouble: return "S2M_ActionDescriptorProcs_PutUnitDouble";
    case S2M_ActionDescriptorProcs_PutEnumerated: return "S2M_ActionDescriptorProcs_PutEnumerated";
    case S2M_ActionDescriptorProcs_GetInteger: return "S2M_ActionDescriptorProcs_GetInteger";
    case S2M_ActionDescriptorProcs_GetDouble: return "S2M_ActionDescriptorProcs_GetDouble";
    case S2M_ActionDescriptorProcs_PutGetStringLength: return "S2M_ActionDescriptorProcs_PutGetStringLength";
    case S2M_ActionDescriptorProcs_GetString: return "S2M_ActionDescriptorProcs_GetString";
    case S2M_ActionDescriptorProcs_GetEnumerated: return "S2M_ActionDescriptorProcs_GetEnumerated";
    case S2M_ActionDescriptorProcs_GetZString: return "S2M_ActionDescriptorProcs_GetZString";
    case S2M_ActionDescriptorProcs_PutString: return "S2M_ActionDescriptorProcs_PutString";
    case S2M_UIHooksSuite_GetPluginName: return "S2M_UIHooksSuite_GetPluginName";
    case S2M_ASZStringSuite_Release: return "S2M_ASZStringSuite_Release";
    case S2M_ActionReferenceProcs_Make: return "S2M_ActionReferenceProcs_Make";
    case S2M_ActionReferenceProcs_Free: return "S2M_ActionReferenceProcs_Free";
    case S2M_ActionReferenceProcs_PutIndex: return "S2M_ActionReferenceProcs_PutIndex";
    case S2M_ActionReferenceProcs_PutProperty: return "S2M_ActionReferenceProcs_PutProperty";
    case S2M_ActionReferenceProcs_PutEnumerated: return "S2M_ActionReferenceProcs_PutEnumerated";
    case S2M_ActionControlProcs_Play: return "S2M_ActionControlProcs_Play";
    case S2M_ActionControlProcs_Get: return "S2M_ActionControlProcs_Get";
    case S2M_ActionControlProcs_StringIDToTypeID: return "S2M_ActionControlProcs_StringIDToTypeID";
    case S2M_ActionControlProcs_SuspendHistory: return "S2M_ActionControlProcs_SuspendHistory";
    case S2M_ActionControlProcs_SuspendHistoryCallbackReturn: return "S2M_ActionControlProcs_SuspendHistoryCallbackReturn";
    case S2M_ChildGone: return "S2M_ChildGone";
    case S2M_ReadParameters: return "S2M_ReadParameters";
    case S2M_WriteParameters: return "S2M_WriteParameters";
    case S2M_ActionDescriptorProcs_PutBoolean: return "S2M_ActionDescriptorProcs_PutBoolean";
    default: return nullptr;
  }
}
}  // namespace

// Leaves a failure's text for the host to show. The result code is set even when there is no
// record to carry the text.
void reportToHost(const char* text) {
  filterResult = errReportString;
  if (!filterRecord) return;
  // A buffer supplied by the host is used in place; otherwise the record is pointed at our own
  // static one at the end.
  unsigned char* to = filterRecord->errorString ? *filterRecord->errorString : g_errorString;
  // The first byte holds the length, so at most 255 characters fit and no ending zero is written:
  // "Bad depth" is stored as 9 followed by its nine letters.
  const std::size_t n = std::min<std::size_t>(std::strlen(text), 255);
  to[0] = static_cast<unsigned char>(n);
  std::memcpy(to + 1, text, n);
  if (!filterRecord->errorString) filterRecord->errorString = reinterpret_cast<Str255*>(g_errorString);
}

// Does not return null: a suite the child has not acquired is logged and ends the exchange. The
// pointer is valid as long as the child keeps the suite acquired.
const void* GetSuite(const std::string& name, std::int64_t version) {
  auto it = g_acquiredSuites.find(std::make_pair(name, version));
  if (it == g_acquiredSuites.end() || !it->second.suite) {
    writeError("***Fatal error*** GetSuite: '%s' version:%ld - not acquired\n", name.c_str(),
               static_cast<long>(version));
    throw silent_exception(__FILE__, __LINE__);
  }
  return it->second.suite;
}

// Only forgets the entries and does not call the host's ReleaseSuite. The next acquire of a suite
// asks the host again.
void clearAcquiredSuites() { g_acquiredSuites.clear(); }

// Serves the child until a message that ends the exchange. It returns on S2M_Return, on
// S2M_AutomationFinish and on the end of a history callback, and throws when the child is gone. It
// can run nested inside itself through Dummy_SuspendHistory, so it keeps no state between turns
// but the broker's current message.
void processSelector() {
  for (;;) {
    if (machine_terminated()) fail("### Nuvel::Thunk::processSelector(): machine_terminated() ###\n");
    const int id = Broker::message_code();
    if (const char* name = requestName(id))
      writeDebugLog("processSelector() : %s\n", name);
    else
      writeDebugLog("processSelector() : message %d\n", id);
    switch (id) {
      case S2M_Return: {
        unsigned size = 0;
        const unsigned char* data = Broker::message_data(&size);
        if (g_aboutCall) {
          // The about record has no filter fields to change.
          if (size != Msg_AboutReturn::Size) throw std::runtime_error("Selector:return error");
          handleReturn();
          return;
        }
        // Without a host record the changes go into an empty one and are dropped, while filterData
        // and filterResult are still taken from the answer.
        FilterRecord dummy;
        std::memset(&dummy, 0, sizeof dummy);
        // Must come before handleReturn. After Finish that call ends the machine and with it the
        // channel from which data was obtained.
        applyFilterRecordChanges(filterRecord ? *filterRecord : dummy, data, size, &filterData,
                                 &filterResult, g_errorString);
        handleReturn();
        return;
      }
      case S2M_AutomationFinish: {
        Msg_AutomationFinish r;
        Broker::load_message(r);
        automationResult = r.get<std::int32_t, 40>();
        // The descriptor is passed to the host only if the child has marked it as present;
        // otherwise the host's action parameters stay untouched. No Ev_Return is posted, as the
        // automation state ends on unloading instead.
        if (r.get<std::uint32_t, 16>() != 0 && automationMessage && automationMessage->actionParameters) {
          automationMessage->actionParameters->recordInfo = static_cast<std::int32_t>(r.get<std::uint32_t, 20>());
          automationMessage->actionParameters->descriptor = fromValue<PIDescriptorHandle>(r.get<std::uint64_t, 8>());
        }
        writeDebugLog("Return automation. msg.value = %d\n", automationResult);
        return;
      }
      case S2M_ActionControlProcs_SuspendHistoryCallbackReturn:
        // No reply is sent. The message stays current, so Dummy_SuspendHistory can read the result
        // from it.
        return;
      case S2M_ChildGone:
        throw child_gone();
      case S2M_Progress: {
        auto r = request<16>();
        if (FilterRecord* fr = hostRecord())
          if (fr->progressProc) fr->progressProc(r.get<std::int32_t, 8>(), r.get<std::int32_t, 12>());
        // Sent even when the host has no progress function, because the child waits for it before
        // it goes on working.
        reply(M2S_Void);
        break;
      }
      case S2M_TestAbort: {
        FilterRecord* fr = hostRecord();
        // A host without an abort function, or a running About, counts as not aborted.
        const bool abort = fr && fr->abortProc && fr->abortProc();
        replyInt32(M2S_Boolean, abort ? 1 : 0);
        break;
      }
      case S2M_NewPIHandle:
      case S2M_DisposePIHandle:
      case S2M_DisposeRegularHandlePIHandle:
      case S2M_GetPIHandleSize:
      case S2M_SetPIHandleSize:
      case S2M_LoadHandleMemory:
      case S2M_StoreHandleMemory:
        serveHandleRequest(id);
        break;
      case S2M_ColorServicesReq:
        serveColorServices();
        break;
      case S2M_CountPIResources:
      case S2M_GetPIResource:
      case S2M_DeletePIResource:
      case S2M_AddPIResource:
        serveResource(id);
        break;
      case S2M_GetProperty:
      case S2M_SetProperty:
        serveProperty(id);
        break;
      case S2M_GetRectData:
        serveGetRect();
        break;
      case S2M_SetRectData:
        serveSetRect();
        break;
      case S2M_ReadParameters:
        serveReadParameters();
        break;
      case S2M_WriteParameters:
        serveWriteParameters();
        break;
      default:
        // The suite ids are taken as a range, not listed one by one. The four ids excluded here
        // have cases of their own above.
        if (id >= S2M_AcquireOrReleaseSuite && id <= S2M_ActionDescriptorProcs_PutBoolean &&
            id != S2M_ActionControlProcs_SuspendHistoryCallbackReturn && id != S2M_ChildGone &&
            id != S2M_ReadParameters && id != S2M_WriteParameters) {
          serveSuiteRequest(id);
          break;
        }
        // Shown only while the child is alive; when it has ended, the odd number is a consequence
        // and not worth a message to the user.
        if (childIsRunning()) showErrorToUser("Nuvel::Thunk::processSelector(): Unexpected message ID = %d", id);
        throw silent_exception(__FILE__, __LINE__);
    }
  }
}

// ------------------------------------------------------------- senders

namespace {

// The send comes back with the child's first request or its answer in place, and the loop starts
// from there.
void sendSelectorMessage(int id, const void* data, unsigned size) {
  writeDebugLog("processSelector %d [%d]\n", id, static_cast<int>(size));
  if (!Broker::send_message(id, data, size)) throw std::runtime_error("Selector: call error");
  processSelector();
}

// Common part of the five filter selectors. Their event must have been posted before, since the
// message can be sent only when the machine has created the channel and the child.
void processWorkSelector(int id) {
  writeDebugLog("processWorkSelector( %d )\n", id);
  if (!filterRecord) throw std::runtime_error("Selector: no filter record");
  Msg_FilterRecord msg;
  fillFilterRecordMessage(*filterRecord, filterData, filterResult, msg);
  logFilterRecordMessage(msg);
  sendSelectorMessage(id, msg.bytes(), msg.size());
}

}  // namespace

void selectorAbout() {
  handleAbout();
  Msg_About msg;
  msg.set<std::int64_t, 8>(filterData);
  msg.set<std::int16_t, 16>(filterResult);
  // The host's about record carries the plug-in reference at 16.
  const AboutRecord* about = reinterpret_cast<const AboutRecord*>(filterRecord);
  msg.set<std::uint64_t, 24>(about ? pv(about->plugInRef) : 0);
  writeDebugLog("processSelector %d [%d]\n", static_cast<int>(M2S_About), static_cast<int>(msg.size()));
  if (!Broker::send_message(M2S_About, msg)) throw std::runtime_error("Selector: call error");
  // Marks the host's record as an about record for the time of the loop. The destructor takes the
  // mark back also when the loop throws, so a later filter call finds its record again.
  struct AboutScope {
    AboutScope() { g_aboutCall = true; }
    ~AboutScope() { g_aboutCall = false; }
  } scope;
  processSelector();
}

// After the child's answer the machine goes back to State_Idle and the child stays, so Prepare,
// Start and Continue can follow in the same process.
void selectorParameters() {
  handleParameters();
  processWorkSelector(M2S_Parameters);
}
void selectorPrepare() {
  handlePrepare();
  processWorkSelector(M2S_Prepare);
}
void selectorStart() {
  handleStart();
  processWorkSelector(M2S_Start);
}
void selectorContinue() {
  handleContinue();
  processWorkSelector(M2S_Continue);
}
// State_Finish ends the machine on the child's answer. The next selector then creates a new
// machine, channel and child.
void selectorFinish() {
  handleFinish();
  processWorkSelector(M2S_Finish);
}

// Sends one automation call with the caller's and the selector's name. The child is kept between
// calls: "Reload" starts it, "Unload" ends it, and other selectors use the one that is running.
void sendAutomation(const char* caller, const char* selector) {
  const bool reload = std::strcmp(selector, "Reload") == 0;
  if (reload) handleAutoReload();
  Msg_Automation msg;
  // strncpy cuts a longer name at 64 bytes and fills a shorter one up with zeros, so the two
  // fields stay within 8 to 71 and 72 to 135, ahead of the numbers at 136.
  std::strncpy(reinterpret_cast<char*>(msg.field<8, 64>()), caller, 64);
  std::strncpy(reinterpret_cast<char*>(msg.field<72, 64>()), selector, 64);
  if (automationMessage) {
    msg.set<std::uint64_t, 136>(pv(automationMessage->self));
    msg.set<std::uint64_t, 144>(pv(automationMessage->globals));
    if (ActionParameters* ap = automationMessage->actionParameters) {
      msg.set<std::int32_t, 152>(ap->playInfo);
      msg.set<std::int32_t, 156>(ap->recordInfo);
      msg.set<std::uint64_t, 160>(pv(ap->descriptor));
      // Tells the child that the fields from 152 on were filled in; it is set only when the host
      // gave action parameters.
      msg.set<std::uint8_t, 168>(1);
    }
  }
  writeDebugLog("processSelector %d [%d]\n", static_cast<int>(M2S_Automation), static_cast<int>(msg.size()));
  if (!Broker::send_message(M2S_Automation, msg)) throw std::runtime_error("Selector: call error");
  processSelector();
  // Done only after the child has answered. The event terminates the machine, whose outermost
  // state ends the child and the channel on this thread, and kill_machine then frees the machine
  // object so that a later call can make a new one.
  if (std::strcmp(selector, "Unload") == 0) {
    handleAutoUnload();
    kill_machine();
  }
}

}  // namespace Thunk
}  // namespace Nuvel
