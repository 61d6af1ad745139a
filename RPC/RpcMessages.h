#pragma once
// Message ids of the channel and the fixed-size record base.
//
// Master-to-child ids lie strictly between M2S_First and M2S_Last, child-to-
// master ids strictly between S2M_First and S2M_Last. A record is a block of
// bytes whose first 32-bit word is its own byte size; it travels as exactly
// that many bytes. Fields are read and written at fixed offsets, checked at
// compile time against the record's size.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Nuvel {
namespace RPC {

enum MessageId : int {
  M2S_First = 1,
  M2S_Init = 3,
  M2S_Stop = 4,
  M2S_About = 5,
  M2S_Parameters = 6,
  M2S_Prepare = 7,
  M2S_Start = 8,
  M2S_Continue = 9,
  M2S_Finish = 10,
  M2S_Void = 11,
  M2S_Boolean = 12,
  M2S_Int32 = 13,
  M2S_Handle = 14,
  M2S_ColorServicesReply = 15,
  M2S_DataStream = 16,
  M2S_ClearToSend = 17,
  M2S_PropertyReply = 19,
  M2S_Automation = 22,
  M2S_AcquireOrReleaseSuiteReply = 23,
  M2S_ActionDescriptorProcs_MakeReply = 24,
  M2S_ActionDescriptorProcs_FreeReply = 25,
  M2S_ActionDescriptorProcs_HasKeyReply = 26,
  M2S_ActionDescriptorProcs_PutIntegerReply = 27,
  M2S_ActionDescriptorProcs_PutDoubleReply = 28,
  M2S_ActionDescriptorProcs_PutUnitDoubleReply = 29,
  M2S_ActionDescriptorProcs_PutEnumeratedReply = 30,
  M2S_ActionDescriptorProcs_GetIntegerReply = 31,
  M2S_ActionDescriptorProcs_GetDoubleReply = 32,
  M2S_ActionDescriptorProcs_GetStringLengthReply = 33,
  M2S_ActionDescriptorProcs_GetStringReply = 34,
  M2S_ActionDescriptorProcs_GetEnumeratedReply = 35,
  M2S_ActionDescriptorProcs_GetZStringReply = 36,
  M2S_UIHooksSuite_GetPluginNameReply = 37,
  M2S_ASZStringSuite_ReleaseReply = 38,
  M2S_ActionReferenceProcs_MakeReply = 39,
  M2S_ActionReferenceProcs_FreeReply = 40,
  M2S_ActionReferenceProcs_PutIndexReply = 41,
  M2S_ActionReferenceProcs_PutPropertyReply = 42,
  M2S_ActionReferenceProcs_PutEnumeratedReply = 43,
  M2S_ActionControlProcs_PlayReply = 44,
  M2S_ActionControlProcs_GetReply = 45,
  M2S_ActionControlProcs_StringIDToTypeIDReply = 46,
  M2S_ActionControlProcs_SuspendHistoryReply = 47,
  M2S_ActionControlProcs_SuspendHistoryCallback = 48,
  M2S_ActionDescriptorProcs_PutStringReply = 49,
  M2S_ActionDescriptorProcs_PutBooleanReply = 52,
  M2S_AlienCall = 128,
  M2S_Last = 130,

  S2M_First = 256,
  S2M_Inited = 257,
  S2M_Return = 259,
  S2M_Progress = 261,
  S2M_TestAbort = 262,
  S2M_NewPIHandle = 263,
  S2M_DisposePIHandle = 264,
  S2M_DisposeRegularHandlePIHandle = 265,
  S2M_GetPIHandleSize = 266,
  S2M_SetPIHandleSize = 267,
  S2M_LoadHandleMemory = 268,
  S2M_ClearToSend = 269,
  S2M_StoreHandleMemory = 270,
  S2M_DataStream = 271,
  S2M_ColorServicesReq = 272,
  S2M_CountPIResources = 273,
  S2M_GetPIResource = 274,
  S2M_DeletePIResource = 275,
  S2M_AddPIResource = 276,
  S2M_GetProperty = 277,
  S2M_SetProperty = 278,
  S2M_GetRectData = 286,
  S2M_SetRectData = 287,
  S2M_AutomationFinish = 288,
  S2M_AcquireOrReleaseSuite = 289,
  S2M_ActionDescriptorProcs_Make = 290,
  S2M_ActionDescriptorProcs_Free = 291,
  S2M_ActionDescriptorProcs_HasKey = 292,
  S2M_ActionDescriptorProcs_PutInteger = 293,
  S2M_ActionDescriptorProcs_PutDouble = 294,
  S2M_ActionDescriptorProcs_PutUnitDouble = 295,
  S2M_ActionDescriptorProcs_PutEnumerated = 296,
  S2M_ActionDescriptorProcs_GetInteger = 297,
  S2M_ActionDescriptorProcs_GetDouble = 298,
  S2M_ActionDescriptorProcs_PutGetStringLength = 299,
  S2M_ActionDescriptorProcs_GetString = 300,
  S2M_ActionDescriptorProcs_GetEnumerated = 301,
  S2M_ActionDescriptorProcs_GetZString = 302,
  S2M_ActionDescriptorProcs_PutString = 303,
  S2M_UIHooksSuite_GetPluginName = 304,
  S2M_ASZStringSuite_Release = 305,
  S2M_ActionReferenceProcs_Make = 306,
  S2M_ActionReferenceProcs_Free = 307,
  S2M_ActionReferenceProcs_PutIndex = 308,
  S2M_ActionReferenceProcs_PutProperty = 309,
  S2M_ActionReferenceProcs_PutEnumerated = 310,
  S2M_ActionControlProcs_Play = 311,
  S2M_ActionControlProcs_Get = 312,
  S2M_ActionControlProcs_StringIDToTypeID = 313,
  S2M_ActionControlProcs_SuspendHistory = 314,
  S2M_ActionControlProcs_SuspendHistoryCallbackReturn = 315,
  S2M_ChildGone = 316,
  S2M_ReadParameters = 317,
  S2M_WriteParameters = 318,
  S2M_ActionDescriptorProcs_PutBoolean = 319,
  S2M_Last = 320,
};

inline bool isMasterMessage(int id) { return M2S_First < id && id < M2S_Last; }
inline bool isSlaveMessage(int id) { return S2M_First < id && id < S2M_Last; }

// Base of every fixed-size record: a view of storage whose first u32 is the
// record's byte size. load() fills the record from a received payload.
class SimpleMsgBase {
public:
  // The record's own size (its first word).
  unsigned size() const {
    std::uint32_t s;
    std::memcpy(&s, storage_, 4);
    return s;
  }
  const unsigned char* bytes() const { return storage_; }
  unsigned char* bytes() { return storage_; }

  // Fills the record from `total` received bytes at `buff`. Throws
  // std::runtime_error "SimpleMsgBase::load failed -- small buffer" when the
  // size word in the buffer exceeds `total` (or the buffer cannot hold one),
  // "... -- invalid size" when it differs from this record's size.
  void load(const void* buff, unsigned total);

protected:
  // `storage` may not be initialised yet: the derived record writes the
  // size word with initSize() once its bytes exist.
  explicit SimpleMsgBase(unsigned char* storage) : storage_(storage) {}
  void initSize(std::uint32_t size) { std::memcpy(storage_, &size, 4); }
  SimpleMsgBase(const SimpleMsgBase&) = delete;
  SimpleMsgBase& operator=(const SimpleMsgBase&) = delete;

private:
  unsigned char* storage_;
};

// A record of N bytes, zero-filled, with typed access at fixed offsets.
template <unsigned N>
class MsgRecord : public SimpleMsgBase {
  static_assert(N >= 4, "a record holds at least its size word");

public:
  MsgRecord() : SimpleMsgBase(data_) { initSize(N); }
  MsgRecord(const MsgRecord& other) : SimpleMsgBase(data_) {
    std::memcpy(data_, other.data_, N);
  }
  MsgRecord& operator=(const MsgRecord& other) {
    std::memcpy(data_, other.data_, N);
    return *this;
  }
  static constexpr unsigned Size = N;

  template <class T, unsigned Off>
  T get() const {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    static_assert(Off + sizeof(T) <= N, "field inside the record");
    T v;
    std::memcpy(&v, data_ + Off, sizeof(T));
    return v;
  }
  template <class T, unsigned Off>
  void set(T v) {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    static_assert(Off + sizeof(T) <= N, "field inside the record");
    std::memcpy(data_ + Off, &v, sizeof(T));
  }
  template <unsigned Off, unsigned Len>
  unsigned char* field() {
    static_assert(Off + Len <= N, "field inside the record");
    return data_ + Off;
  }
  template <unsigned Off, unsigned Len>
  const unsigned char* field() const {
    static_assert(Off + Len <= N, "field inside the record");
    return data_ + Off;
  }

private:
  alignas(8) unsigned char data_[N] = {};
};

}  // namespace RPC
}  // namespace Nuvel
