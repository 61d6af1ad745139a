#pragma once
// The scripting suites that the request server calls through the host's
// basic suite. Only the slots we call are typed; the others keep their place
// in the table as opaque entries, in the host's slot order.

#include "platform/FilterInterface.h"

#include <cstdint>

extern "C" {

typedef struct PIOpaqueActionDescriptor* PIActionDescriptor;
typedef struct PIOpaqueActionReference* PIActionReference;
typedef struct PIOpaqueZString* ASZString;
typedef std::uint32_t DescriptorEventID;
typedef std::int32_t PIDialogPlayOptions;
typedef std::int32_t SPErr;
typedef std::uint32_t DescriptorEnumTypeID;
typedef void (*OpaqueSlot)(void);

struct PSActionDescriptorProcs {
  SPErr (*Make)(PIActionDescriptor* descriptor);
  SPErr (*Free)(PIActionDescriptor descriptor);
  OpaqueSlot GetType, GetKey;
  SPErr (*HasKey)(PIActionDescriptor descriptor, DescriptorKeyID key, Boolean* hasKey);
  OpaqueSlot GetCount, IsEqual, Erase, Clear;
  SPErr (*PutInteger)(PIActionDescriptor descriptor, DescriptorKeyID key, std::int32_t value);
  SPErr (*PutFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, double value);
  SPErr (*PutUnitFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorUnitID unit,
                        double value);
  SPErr (*PutString)(PIActionDescriptor descriptor, DescriptorKeyID key, char* text);
  SPErr (*PutBoolean)(PIActionDescriptor descriptor, DescriptorKeyID key, Boolean value);
  OpaqueSlot PutList, PutObject, PutGlobalObject;
  SPErr (*PutEnumerated)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorEnumTypeID type,
                         DescriptorEnumID value);
  OpaqueSlot PutReference, PutClass, PutGlobalClass, PutAlias;
  SPErr (*GetInteger)(PIActionDescriptor descriptor, DescriptorKeyID key, std::int32_t* value);
  SPErr (*GetFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, double* value);
  OpaqueSlot GetUnitFloat;
  SPErr (*GetStringLength)(PIActionDescriptor descriptor, DescriptorKeyID key, std::uint32_t* length);
  SPErr (*GetString)(PIActionDescriptor descriptor, DescriptorKeyID key, char* text,
                     std::uint32_t maxLength);
  OpaqueSlot GetBoolean, GetList, GetObject, GetGlobalObject;
  SPErr (*GetEnumerated)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorEnumTypeID* type,
                         DescriptorEnumID* value);
  OpaqueSlot GetReference, GetClass, GetGlobalClass, GetAlias, HasKeys, PutIntegers, GetIntegers,
      AsHandle, HandleToDescriptor, PutZString;
  SPErr (*GetZString)(PIActionDescriptor descriptor, DescriptorKeyID key, ASZString* text);
};

typedef SPErr (*SuspendHistoryProc)(void* data);

struct PSActionControlProcs {
  SPErr (*Play)(PIActionDescriptor* result, DescriptorEventID event, PIActionDescriptor descriptor,
                PIDialogPlayOptions options);
  SPErr (*Get)(PIActionDescriptor* result, PIActionReference reference);
  OpaqueSlot Put;
  SPErr (*StringIDToTypeID)(char* text, DescriptorTypeID* typeID);
  OpaqueSlot TypeIDToStringID;
  SPErr (*SuspendHistory)(PIActionReference reference, SuspendHistoryProc proc, void* data,
                          ASZString operationName);
};

struct PSActionReferenceProcs {
  SPErr (*Make)(PIActionReference* reference);
  SPErr (*Free)(PIActionReference reference);
  OpaqueSlot GetForm, GetDesiredClass, PutName;
  SPErr (*PutIndex)(PIActionReference reference, DescriptorClassID desiredClass, std::uint32_t index);
  OpaqueSlot PutIdentifier, PutOffset;
  SPErr (*PutEnumerated)(PIActionReference reference, DescriptorClassID desiredClass,
                         DescriptorEnumTypeID type, DescriptorEnumID value);
  SPErr (*PutProperty)(PIActionReference reference, DescriptorClassID desiredClass,
                       DescriptorKeyID key);
};

struct PSUIHooksSuite {
  OpaqueSlot ProcessEvent, DisplayPixels, ProgressBar, MainAppWindow, SetCursor, TickCount;
  SPErr (*GetPluginName)(SPPluginRef plugin, ASZString* name);
};

struct ASZStringSuite {
  OpaqueSlot MakeFromUnicode, MakeFromCString, MakeFromPascalString, MakeRomanizationOfInteger,
      MakeRomanizationOfFixed, MakeRomanizationOfDouble, GetEmpty, Copy, Replace, TrimEllipsis,
      TrimSpaces, RemoveAccelerators, AddRef;
  SPErr (*Release)(ASZString text);
};

struct PSHandleSuite2 {
  Handle (*New)(std::int32_t size);
  void (*Dispose)(Handle h);
  void (*DisposeRegularHandle)(Handle h);
  void (*SetLock)(Handle h, Boolean lock, Ptr* address, Boolean* oldLock);
  std::int32_t (*GetSize)(Handle h);
  OSErr (*SetSize)(Handle h, std::int32_t size);
  void (*RecoverSpace)(std::int32_t size);
};

}  // extern "C"

namespace Nuvel {
namespace Thunk {
// Names and versions under which the suites are acquired.
constexpr const char* kActionDescriptorSuite = "df135115-c769-11d0-8079-00c04fd7ec47";
constexpr const char* kActionControlSuite = "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee";
constexpr const char* kUIHooksSuite = "Photoshop UIHooks Suite for Plug-ins";
constexpr const char* kZStringSuite = "AS ZString Suite";
constexpr const char* kActionReferenceSuite = "df135117-c769-11d0-8079-00c04fd7ec47";
constexpr const char* kHandleSuite = "Photoshop Handle Suite for Plug-ins";
}  // namespace Thunk
}  // namespace Nuvel
