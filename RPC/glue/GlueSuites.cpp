// The scripting suites a filter may acquire through the basic suite: action
// descriptors, action control, action references, UI hooks and ZStrings.
// Working slots relay one request each; the others end the child.
#include "RPC/glue/Glue.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Nuvel {
namespace Glue {

using namespace RPC;

namespace {

typedef std::int32_t SPErr;
typedef void* Object;  // descriptors, references, ZStrings: the host's opaque values
using AnySlot = void (*)();

// Opaque values cross as 64 bits whatever the pointer size here. Passing through the unsigned
// uintptr_t widens with zeros, so a 32-bit 0x80000000 is sent as 0x0000000080000000 and no sign
// bits spread into the upper half.
std::uint64_t ov(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }
// Inverse of ov. The result is a token to pass back in later requests; nothing in these suites
// dereferences it.
Object obj(std::uint64_t v) { return reinterpret_cast<Object>(static_cast<std::uintptr_t>(v)); }

// Sends one request and checks the reply code, leaving the payload for answer() to read. cond is
// the text handed to the check, spelt out by the caller because the expression here would show
// only the parameter name reply. A null rec sends the id without payload; N must then be given
// explicitly, since nullptr cannot deduce it.
template <unsigned N>
void ask(int id, const MsgRecord<N>* rec, int reply, const char* cond) {
  if (rec)
    RpcSlaveBroker::send_message(id, *rec);
  else
    RpcSlaveBroker::send_message(id, nullptr, 0);
  RPC_CHECK_MSG(RpcSlaveBroker::message_code() == reply, cond);
}
// Copies the broker's current message into a record of N bytes. Call it after the reply code has
// been checked and before the next send, because the current message changes with each exchange.
template <unsigned N>
MsgRecord<N> answer() {
  MsgRecord<N> r;
  RpcSlaveBroker::load_message(r);
  return r;
}
// Result-only replies: i32 result at 4.
SPErr resultOnly(int id, const SimpleMsgBase& rec, int reply, const char* cond) {
  // Taking the record by its base lets 16-byte free requests and 48-byte put requests share this
  // helper. The code is checked before the payload is read, since byte 4 is a result only in the
  // expected reply.
  RpcSlaveBroker::send_message(id, rec);
  RPC_CHECK_MSG(RpcSlaveBroker::message_code() == reply, cond);
  return answer<8>().get<std::int32_t, 4>();
}
// Object replies: u64 object at 8, i32 result at 16.
SPErr objectReply(int reply, const char* cond, Object* out) {
  // Unlike resultOnly this sends nothing: the caller must have sent its request just before, or
  // the code examined here belongs to an earlier exchange.
  RPC_CHECK_MSG(RpcSlaveBroker::message_code() == reply, cond);
  MsgRecord<24> a = answer<24>();
  // The object is stored whatever the result says, so callers must test the result before using
  // it. A null out merely drops the value.
  if (out) *out = obj(a.get<std::uint64_t, 8>());
  return a.get<std::int32_t, 16>();
}

// Ends a slot that has no relay. __LINE__ is the same for each stub that lands here, so name is
// what tells them apart in the log.
[[noreturn]] void stub(const char* name) {
  writeDebugLog("%s,%d: %s - NOT IMPLEMENTED!!!\n", "../RPC/GlueSuites", __LINE__, name);
  assertionFailed(__FILE__, __LINE__, name, "false");
}
// Same ending as stub, with the log wording used for the action control slots.
[[noreturn]] void controlStub(const char* name) {
  writeDebugLog("> %s, %d -- NOT IMPLEMENTED!! \n", name, __LINE__);
  assertionFailed(__FILE__, __LINE__, name, "false");
}

// ------------------------------------------------- action descriptor suite

SPErr glueMake(Object* d) {
  // There is no input, so the request is an id alone. What comes back in d is the 64-bit value
  // that later calls send at offset 8.
  RpcSlaveBroker::send_message(S2M_ActionDescriptorProcs_Make, nullptr, 0);
  return objectReply(M2S_ActionDescriptorProcs_MakeReply, "message_code() == M2S_ActionDescriptorProcs_MakeReply", d);
}
SPErr glueFree(Object d) {
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(ov(d));
  return resultOnly(S2M_ActionDescriptorProcs_Free, r, M2S_ActionDescriptorProcs_FreeReply,
                    "message_code() == M2S_ActionDescriptorProcs_FreeReply");
}
SPErr glueHasKey(Object d, DescriptorKeyID key, Boolean* has) {
  MsgRecord<24> r;
  r.set<std::uint64_t, 8>(ov(d));
  // Template arguments are the field's type and its byte offset. The key ends at byte 20, and the
  // record is 24 bytes so that its size stays a multiple of eight.
  r.set<std::uint32_t, 16>(key);
  ask(S2M_ActionDescriptorProcs_HasKey, &r, M2S_ActionDescriptorProcs_HasKeyReply,
      "message_code() == M2S_ActionDescriptorProcs_HasKeyReply");
  MsgRecord<24> a = answer<24>();
  // Only the low byte of the 64-bit field counts as the flag: 0x101 yields 1 and 0x100 yields 0.
  if (has) *has = static_cast<Boolean>(a.get<std::uint64_t, 8>() & 0xFF);
  return a.get<std::int32_t, 16>();
}
SPErr gluePutInteger(Object d, DescriptorKeyID key, std::int32_t value) {
  // The put requests share a 48-byte record but not one layout: a 32-bit value sits at 20 beside
  // the key, while a double sits at 24, the next multiple of eight. Offsets must match what the
  // receiving side reads, so change both ends together.
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(d));
  r.set<std::uint32_t, 16>(key);
  r.set<std::int32_t, 20>(value);
  return resultOnly(S2M_ActionDescriptorProcs_PutInteger, r, M2S_ActionDescriptorProcs_PutIntegerReply,
                    "message_code() == M2S_ActionDescriptorProcs_PutIntegerReply");
}
SPErr gluePutFloat(Object d, DescriptorKeyID key, double value) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(d));
  r.set<std::uint32_t, 16>(key);
  r.set<double, 24>(value);
  return resultOnly(S2M_ActionDescriptorProcs_PutDouble, r, M2S_ActionDescriptorProcs_PutDoubleReply,
                    "message_code() == M2S_ActionDescriptorProcs_PutDoubleReply");
}
SPErr gluePutUnitFloat(Object d, DescriptorKeyID key, DescriptorUnitID unit, double value) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(d));
  r.set<std::uint32_t, 16>(key);
  r.set<double, 24>(value);
  // The unit follows the double, which occupies bytes 24 to 31; key and value stay where
  // gluePutFloat has them.
  r.set<std::uint32_t, 32>(unit);
  return resultOnly(S2M_ActionDescriptorProcs_PutUnitDouble, r, M2S_ActionDescriptorProcs_PutUnitDoubleReply,
                    "message_code() == M2S_ActionDescriptorProcs_PutUnitDoubleReply");
}
SPErr gluePutString(Object d, DescriptorKeyID key, const char* text) {
  // The length excludes the terminating zero: "abc" gives 3. Null text is treated like an empty
  // string and gives 0.
  const size_t length = text ? std::strlen(text) : 0;
  // The text goes out as one data block, so its length must stay below the stream limit; it is not
  // split.
  RPC_ASSERT(length < RpcMsgPad::MaxDataStreamSize);
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(d));
  // Here the key is at 32 and not at 16 as in the numeric puts, with the length right behind it at
  // 36.
  r.set<std::uint32_t, 32>(key);
  r.set<std::int32_t, 36>(static_cast<std::int32_t>(length));
  RpcSlaveBroker::send_message(S2M_ActionDescriptorProcs_PutString, r);
  // With text to send, the other side first answers the header with a clear-to-send, and only then
  // may the block go out. With length 0 there is no such step and the first reply is already the
  // final one, so waiting for clear-to-send would fail the check.
  if (length > 0) {
    RPC_CHECK(RpcSlaveBroker::message_code() == M2S_ClearToSend);
    RpcSlaveBroker::send_data_block(text, static_cast<unsigned>(length));
  }
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_ActionDescriptorProcs_PutStringReply);
  return answer<8>().get<std::int32_t, 4>();
}
SPErr gluePutBoolean(Object d, DescriptorKeyID key, Boolean value) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(d));
  r.set<std::uint32_t, 16>(key);
  // The one-byte Boolean is widened so that the whole 32-bit field has a defined value.
  r.set<std::uint32_t, 20>(value);
  return resultOnly(S2M_ActionDescriptorProcs_PutBoolean, r, M2S_ActionDescriptorProcs_PutBooleanReply,
                    "message_code() == M2S_ActionDescriptorProcs_PutBooleanReply");
}
SPErr gluePutEnumerated(Object d, DescriptorKeyID key, DescriptorTypeID type, DescriptorEnumID value) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(d));
  // Key, value and type are at 32, 36 and 40, in that order, although the parameters list type
  // before value. Both ids are 32 bits wide, so a swap would compile without complaint.
  r.set<std::uint32_t, 32>(key);
  r.set<std::uint32_t, 36>(value);
  r.set<std::uint32_t, 40>(type);
  return resultOnly(S2M_ActionDescriptorProcs_PutEnumerated, r, M2S_ActionDescriptorProcs_PutEnumeratedReply,
                    "message_code() == M2S_ActionDescriptorProcs_PutEnumeratedReply");
}
// Request shared by the getters that need nothing but descriptor and key. glueGetString builds its
// own, larger record because it also sends the buffer size.
MsgRecord<24> keyRecord(Object d, DescriptorKeyID key) {
  MsgRecord<24> r;
  r.set<std::uint64_t, 8>(ov(d));
  r.set<std::uint32_t, 16>(key);
  return r;
}
SPErr glueGetInteger(Object d, DescriptorKeyID key, std::int32_t* value) {
  MsgRecord<24> r = keyRecord(d, key);
  ask(S2M_ActionDescriptorProcs_GetInteger, &r, M2S_ActionDescriptorProcs_GetIntegerReply,
      "message_code() == M2S_ActionDescriptorProcs_GetIntegerReply");
  // Replies of the scalar getters are 48 bytes with the result at 40; the value is at 20 when it
  // has 32 bits and at 24 when it is a double. The value is stored even if the result reports an
  // error.
  MsgRecord<48> a = answer<48>();
  if (value) *value = a.get<std::int32_t, 20>();
  return a.get<std::int32_t, 40>();
}
SPErr glueGetFloat(Object d, DescriptorKeyID key, double* value) {
  MsgRecord<24> r = keyRecord(d, key);
  ask(S2M_ActionDescriptorProcs_GetDouble, &r, M2S_ActionDescriptorProcs_GetDoubleReply,
      "message_code() == M2S_ActionDescriptorProcs_GetDoubleReply");
  MsgRecord<48> a = answer<48>();
  if (value) *value = a.get<double, 24>();
  return a.get<std::int32_t, 40>();
}
SPErr glueGetStringLength(Object d, DescriptorKeyID key, std::uint32_t* length) {
  MsgRecord<24> r = keyRecord(d, key);
  ask(S2M_ActionDescriptorProcs_PutGetStringLength, &r, M2S_ActionDescriptorProcs_GetStringLengthReply,
      "message_code() == M2S_ActionDescriptorProcs_GetStringLengthReply");
  MsgRecord<48> a = answer<48>();
  // The number is passed on exactly as received, with no adjustment for a terminating zero.
  if (length) *length = a.get<std::uint32_t, 20>();
  return a.get<std::int32_t, 40>();
}
SPErr glueGetString(Object d, DescriptorKeyID key, char* buffer, std::uint32_t size) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(d));
  r.set<std::uint32_t, 16>(key);
  // The caller's capacity goes along with the request, yet the reply's length is still checked
  // against it below before anything is copied.
  r.set<std::uint32_t, 20>(size);
  ask(S2M_ActionDescriptorProcs_GetString, &r, M2S_ActionDescriptorProcs_GetStringReply,
      "message_code() == M2S_ActionDescriptorProcs_GetStringReply");
  MsgRecord<24> a = answer<24>();
  // In this reply the result comes first, as 64 bits at offset 8, and is narrowed to SPErr; the
  // length follows at 16. The other getters keep their result at 40.
  const SPErr result = static_cast<SPErr>(a.get<std::int64_t, 8>());
  const std::uint32_t length = a.get<std::uint32_t, 16>();  // with its terminating zero
  // The second message asks for the text; after an error the master only acknowledges it.
  RpcSlaveBroker::send_message(S2M_ActionDescriptorProcs_GetString, nullptr, 0);
  // Both sends have been made by now, so the exchange is complete and returning early is allowed.
  // The caller's buffer is left untouched on this path.
  if (result != 0 || length == 0) return result;
  // This length came from the other process and sizes the allocation below, so it is bounded
  // before use.
  RPC_CHECK_MSG(length <= RpcMsgPad::MaxDataStreamSize, "length <= RpcMsgPad::MaxDataStreamSize");
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_DataStream);
  // The whole block is received into a local buffer first, because the stream must be drained in
  // full even when the caller's buffer is smaller.
  std::vector<char> text(length);
  bool ok = RpcSlaveBroker::receive_data_block(text.data(), length);
  RPC_CHECK(ok);
  if (buffer && size > 0) {
    // Never more than the caller's buffer; always terminated.
    const std::uint32_t n = std::min(length, size);
    // Text "abc" arrives with length 4. With size 10, n is 4 and the zero lands on the existing
    // terminator; with size 3, n is 3 and the last copied character is overwritten, leaving "ab".
    // The result does not tell the caller that text was cut.
    std::memcpy(buffer, text.data(), n);
    buffer[n - 1] = 0;
  }
  return result;
}
SPErr glueGetEnumerated(Object d, DescriptorKeyID key, DescriptorTypeID* type, DescriptorEnumID* value) {
  MsgRecord<24> r = keyRecord(d, key);
  ask(S2M_ActionDescriptorProcs_GetEnumerated, &r, M2S_ActionDescriptorProcs_GetEnumeratedReply,
      "message_code() == M2S_ActionDescriptorProcs_GetEnumeratedReply");
  MsgRecord<48> a = answer<48>();
  // Value is at 20 and type at 36, unlike the put request, which carries them at 36 and 40. Either
  // pointer may be null to skip that part.
  if (value) *value = a.get<std::uint32_t, 20>();
  if (type) *type = a.get<std::uint32_t, 36>();
  return a.get<std::int32_t, 40>();
}
SPErr glueGetZString(Object d, DescriptorKeyID key, Object* z) {
  MsgRecord<24> r = keyRecord(d, key);
  // objectReply checks the code itself, so this uses the plain send and not ask.
  RpcSlaveBroker::send_message(S2M_ActionDescriptorProcs_GetZString, r);
  return objectReply(M2S_ActionDescriptorProcs_GetZStringReply,
                     "message_code() == M2S_ActionDescriptorProcs_GetZStringReply", z);
}

// Defines one function per slot so that the log and the assertion carry the slot's own name. A
// stub takes no parameters; it reads none and does not return.
#define STUB(name) \
  void name() { stub(#name); }
// Descriptor and reference slots are stubbed in one list. Where both suites have an operation of
// the same name, the reference one carries a Ref prefix, as in glueGetEnumerated and
// glueRefGetEnumerated.
STUB(glueGetType) STUB(glueGetKey) STUB(glueGetCount) STUB(glueIsEqual) STUB(glueErase) STUB(glueClear)
STUB(gluePutList) STUB(gluePutObject) STUB(gluePutGlobalObject) STUB(gluePutReference) STUB(gluePutClass)
STUB(gluePutGlobalClass) STUB(gluePutAlias) STUB(glueGetUnitFloat) STUB(glueGetBoolean) STUB(glueGetList)
STUB(glueGetObject) STUB(glueGetGlobalObject) STUB(glueGetReference) STUB(glueGetClass)
STUB(glueGetGlobalClass) STUB(glueGetAlias) STUB(glueHasKeys) STUB(gluePutIntegers) STUB(glueGetIntegers)
STUB(glueAsHandle) STUB(glueHandleToDescriptor) STUB(gluePutZString) STUB(gluePutData)
STUB(glueGetDataLength) STUB(glueGetData) STUB(gluePutInteger64) STUB(glueGetInteger64)
STUB(glueGetForm) STUB(glueGetDesiredClass) STUB(gluePutName) STUB(gluePutIdentifier) STUB(gluePutOffset)
STUB(glueRefPutClass) STUB(glueGetNameLength) STUB(glueGetName) STUB(glueGetIndex) STUB(glueGetIdentifier)
STUB(glueGetOffset) STUB(glueRefGetEnumerated) STUB(glueGetProperty) STUB(glueGetContainer)
STUB(gluePutNameZString) STUB(glueGetNameZString)
#undef STUB
#define CONTROL_STUB(name) \
  void name() { controlStub(#name); }
CONTROL_STUB(glueTypeIDToStringID) CONTROL_STUB(glueAddNotify) CONTROL_STUB(glueRemoveNotify)
CONTROL_STUB(glueMakeStringAlias)
#undef CONTROL_STUB

template <class F>
AnySlot slot(F f) {
  // Erases the signature so that different functions fit one table. The compiler can no longer
  // check a slot against its caller, so each function's parameters and return type must be exactly
  // those the caller expects at that index.
  return reinterpret_cast<AnySlot>(f);
}

// In the host's slot order.
const AnySlot g_descriptor[48] = {
    slot(glueMake),          slot(glueFree),          slot(glueGetType),         slot(glueGetKey),
    slot(glueHasKey),        slot(glueGetCount),      slot(glueIsEqual),         slot(glueErase),
    slot(glueClear),         slot(gluePutInteger),    slot(gluePutFloat),        slot(gluePutUnitFloat),
    slot(gluePutString),     slot(gluePutBoolean),    slot(gluePutList),         slot(gluePutObject),
    slot(gluePutGlobalObject), slot(gluePutEnumerated), slot(gluePutReference),  slot(gluePutClass),
    slot(gluePutGlobalClass), slot(gluePutAlias),     slot(glueGetInteger),      slot(glueGetFloat),
    slot(glueGetUnitFloat),  slot(glueGetStringLength), slot(glueGetString),     slot(glueGetBoolean),
    slot(glueGetList),       slot(glueGetObject),     slot(glueGetGlobalObject), slot(glueGetEnumerated),
    slot(glueGetReference),  slot(glueGetClass),      slot(glueGetGlobalClass),  slot(glueGetAlias),
    slot(glueHasKeys),       slot(gluePutIntegers),   slot(glueGetIntegers),     slot(glueAsHandle),
    slot(glueHandleToDescriptor), slot(gluePutZString), slot(glueGetZString),    slot(gluePutData),
    slot(glueGetDataLength), slot(glueGetData),       slot(gluePutInteger64),    slot(glueGetInteger64)};

// ---------------------------------------------------- action control suite

SPErr gluePlay(Object* result, DescriptorTypeID event, Object descriptor, std::int32_t options) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(descriptor));
  // Descriptor, event and options use offsets 8, 32 and 36; bytes 16 to 31 are not set for this
  // request.
  r.set<std::uint32_t, 32>(event);
  r.set<std::int32_t, 36>(options);
  RpcSlaveBroker::send_message(S2M_ActionControlProcs_Play, r);
  return objectReply(M2S_ActionControlProcs_PlayReply, "message_code() == M2S_ActionControlProcs_PlayReply", result);
}
SPErr glueGet(Object* result, Object reference) {
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(ov(reference));
  RpcSlaveBroker::send_message(S2M_ActionControlProcs_Get, r);
  return objectReply(M2S_ActionControlProcs_GetReply, "message_code() == M2S_ActionControlProcs_GetReply", result);
}
SPErr glueStringIDToTypeID(const char* stringID, DescriptorTypeID* typeID) {
  // Unlike gluePutString this counts the terminating zero: "abc" gives 4, and null gives 1. The
  // length is therefore at least one, which is why the block below is sent without a test for
  // empty text.
  const size_t length = (stringID ? std::strlen(stringID) : 0) + 1;
  // The length travels as a signed 32-bit field, so a larger value could not be represented.
  RPC_ASSERT(length <= static_cast<size_t>(std::numeric_limits<int>::max()));
  MsgRecord<8> r;
  r.set<std::int32_t, 4>(static_cast<std::int32_t>(length));
  RpcSlaveBroker::send_message(S2M_ActionControlProcs_StringIDToTypeID, r);
  // M2S_Void is the go-ahead here; the block must not be sent before it arrives.
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_Void);
  const char empty = 0;
  // For null the single byte sent is the local zero, matching the length of 1 announced above.
  RpcSlaveBroker::send_data_block(stringID ? stringID : &empty, static_cast<unsigned>(length));
  Object id = nullptr;
  SPErr result = objectReply(M2S_ActionControlProcs_StringIDToTypeIDReply,
                             "message_code() == M2S_ActionControlProcs_StringIDToTypeIDReply", &id);
  // The id returns through the 64-bit object field, so only its low 32 bits are kept. It is stored
  // even when result is an error.
  if (typeID) *typeID = static_cast<DescriptorTypeID>(ov(id) & 0xFFFFFFFFu);
  return result;
}
// Runs a callback of the filter in the middle of a request: send the request, wait for the
// callback message, run proc here, return its result, then wait for the final reply. Pointers to
// proc and procData are not sent, since they have meaning only in this process.
SPErr glueSuspendHistory(Object reference, Object name, SPErr (*proc)(void*), void* procData) {
  writeDebugLog(" *** glueSuspendHistory called: reference:%p proc:%p procData:%p operationName:%p \n",
                reference, reinterpret_cast<void*>(proc), procData, name);
  MsgRecord<24> r;
  r.set<std::uint64_t, 8>(ov(reference));
  r.set<std::uint64_t, 16>(ov(name));
  RpcSlaveBroker::send_message(S2M_ActionControlProcs_SuspendHistory, r);
  // Logged before the check, so an unexpected code is on record even if the check then stops the
  // process.
  writeDebugLog("glueSuspendHistory: step (1) message: %d\n", RpcSlaveBroker::message_code());
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_ActionControlProcs_SuspendHistoryCallback);
  MsgRecord<8> back;
  // proc finishes before the return message goes out, so requests it makes through other slots
  // fall between the two steps. A null proc counts as one that returned 0.
  back.set<std::int32_t, 4>(proc ? proc(procData) : 0);
  RpcSlaveBroker::send_message(S2M_ActionControlProcs_SuspendHistoryCallbackReturn, back);
  writeDebugLog("glueSuspendHistory: step (2) message: %d\n", RpcSlaveBroker::message_code());
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_ActionControlProcs_SuspendHistoryReply);
  // This is the result of the whole operation from the final reply, not the value proc returned.
  return answer<8>().get<std::int32_t, 4>();
}

// The index is the contract: glueSuspendHistory must stay at 6, for example. The explicit size
// makes a surplus entry a compile error, but a missing one would only leave a null at the end.
const AnySlot g_control[8] = {slot(gluePlay),           slot(glueGet),          slot(glueStringIDToTypeID),
                              slot(glueTypeIDToStringID), slot(glueAddNotify),   slot(glueRemoveNotify),
                              slot(glueSuspendHistory),  slot(glueMakeStringAlias)};

// -------------------------------------------------- action reference suite

SPErr glueRefMake(Object* ref) {
  RpcSlaveBroker::send_message(S2M_ActionReferenceProcs_Make, nullptr, 0);
  return objectReply(M2S_ActionReferenceProcs_MakeReply, "message_code() == M2S_ActionReferenceProcs_MakeReply", ref);
}
// ref must be a value from this suite; descriptors are released by glueFree, which uses a
// different message id.
SPErr glueRefFree(Object ref) {
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(ov(ref));
  return resultOnly(S2M_ActionReferenceProcs_Free, r, M2S_ActionReferenceProcs_FreeReply,
                    "message_code() == M2S_ActionReferenceProcs_FreeReply");
}
SPErr gluePutIndex(Object ref, DescriptorClassID desiredClass, std::uint32_t index) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(ref));
  r.set<std::uint32_t, 16>(desiredClass);
  // The index is forwarded as given, with no change of base and no range check.
  r.set<std::uint32_t, 20>(index);
  return resultOnly(S2M_ActionReferenceProcs_PutIndex, r, M2S_ActionReferenceProcs_PutIndexReply,
                    "message_code() == M2S_ActionReferenceProcs_PutIndexReply");
}
SPErr gluePutProperty(Object ref, DescriptorClassID desiredClass, DescriptorKeyID key) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(ref));
  r.set<std::uint32_t, 16>(desiredClass);
  // Same layout as gluePutIndex with the key in place of the index; only the message ids tell the
  // two requests apart.
  r.set<std::uint32_t, 20>(key);
  return resultOnly(S2M_ActionReferenceProcs_PutProperty, r, M2S_ActionReferenceProcs_PutPropertyReply,
                    "message_code() == M2S_ActionReferenceProcs_PutPropertyReply");
}
SPErr glueRefPutEnumerated(Object ref, DescriptorClassID desiredClass, DescriptorTypeID type,
                           DescriptorEnumID value) {
  MsgRecord<48> r;
  r.set<std::uint64_t, 8>(ov(ref));
  r.set<std::uint32_t, 16>(desiredClass);
  // Value is at 20 and type at 36, the reverse of the parameter order and different from
  // gluePutEnumerated, whose offsets cannot be reused here.
  r.set<std::uint32_t, 20>(value);
  r.set<std::uint32_t, 36>(type);
  return resultOnly(S2M_ActionReferenceProcs_PutEnumerated, r, M2S_ActionReferenceProcs_PutEnumeratedReply,
                    "message_code() == M2S_ActionReferenceProcs_PutEnumeratedReply");
}

// Five rows of four entries plus one make 21. Stubs keep their places so that the working slots
// after them do not shift: gluePutIndex is at 5 and gluePutProperty at 9.
const AnySlot g_reference[21] = {
    slot(glueRefMake),        slot(glueRefFree),      slot(glueGetForm),        slot(glueGetDesiredClass),
    slot(gluePutName),        slot(gluePutIndex),     slot(gluePutIdentifier),  slot(gluePutOffset),
    slot(glueRefPutEnumerated), slot(gluePutProperty), slot(glueRefPutClass),   slot(glueGetNameLength),
    slot(glueGetName),        slot(glueGetIndex),     slot(glueGetIdentifier),  slot(glueGetOffset),
    slot(glueRefGetEnumerated), slot(glueGetProperty), slot(glueGetContainer),  slot(gluePutNameZString),
    slot(glueGetNameZString)};

// ------------------------------------------------ UI hooks and ZStrings

SPErr glueGetPluginName(Object pluginRef, Object* name) {
  // Gives the output a defined value before the exchange starts; objectReply then overwrites it.
  if (name) *name = nullptr;
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(ov(pluginRef));
  RpcSlaveBroker::send_message(S2M_UIHooksSuite_GetPluginName, r);
  SPErr result = objectReply(M2S_UIHooksSuite_GetPluginNameReply,
                             "message_code() == M2S_UIHooksSuite_GetPluginNameReply", name);
  writeDebugLog(" *** gluePluginName: result: %d, pluginName:%p\n", result, name ? *name : nullptr);
  return result;
}
// Drops the string z through its own suite; glueGetZString and glueGetPluginName are the calls
// here that hand such objects out.
SPErr glueRelease(Object z) {
  MsgRecord<16> r;
  r.set<std::uint64_t, 8>(ov(z));
  return resultOnly(S2M_ASZStringSuite_Release, r, M2S_ASZStringSuite_ReleaseReply,
                    "message_code() == M2S_ASZStringSuite_ReleaseReply");
}

// Not const like the tables above: the accessors below fill in one entry, and the rest stay null.
AnySlot g_uiHooks[16] = {};
AnySlot g_zstring[32] = {};

}  // namespace

// The tables have static storage, so the returned pointers stay valid while the module is loaded
// and must not be freed.
const void* actionDescriptorSuite() { return g_descriptor; }
const void* actionControlSuite() { return g_control; }
const void* actionReferenceSuite() { return g_reference; }
const void* uiHooksSuite() {
  // Written on each call with the same value, so repeated requests for the suite return an
  // identical table.
  g_uiHooks[7] = slot(glueGetPluginName);  // the eighth slot
  return g_uiHooks;
}
const void* zstringSuite() {
  g_zstring[13] = slot(glueRelease);  // the fourteenth slot
  return g_zstring;
}

}  // namespace Glue
}  // namespace Nuvel
