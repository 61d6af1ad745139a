// The scripting suites corvanta-host offers through its basic suite: action
// descriptors, references and control, the UI hooks' plug-in name and
// ZStrings. Objects are kept in sets; anything not made here is refused.
#include "host/HostSuites.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace CorvantaHost {

namespace {

// Several calls also return this for a null out pointer, text or callback.
constexpr SPErr kBadObject = -1715;  // an object this host did not make
// Also the answer when the key is present but holds a value of another type; see get.
constexpr SPErr kNoKey = -1714;      // the key is not in the descriptor

// `type` tells which fields count: `i` holds 'long' and 'bool', `d` holds 'doub' and, together
// with `unit`, 'UntF'. The fields a type does not use stay zero or empty.
struct Value {
  std::uint32_t type = 0;  // 'long', 'doub', 'UntF', 'TEXT', 'bool', 'enum'
  std::int32_t i = 0;
  double d = 0;
  std::uint32_t unit = 0, enumType = 0, enumValue = 0;
  std::string text;
};
struct Descriptor {
  std::map<std::uint32_t, Value> values;
};
// What `a` and `b` hold depends on `form`: an index for 'indx', a type and a value for 'Enmr', a
// key for 'prop'. There is room for one form only, so each put replaces the one before.
struct Reference {
  std::uint32_t desiredClass = 0, form = 0, a = 0, b = 0;
};
struct ZString {
  std::string text;
};

// These sets own the objects, and a handle is simply the object's address. Whatever makes an
// object must insert it here, or its handle is refused and the object is never freed.
std::set<Descriptor*> g_descriptors;
std::set<Reference*> g_references;
std::set<ZString*> g_strings;

// The handle is only compared as an address until it is found in the set, so a null or foreign one
// is refused without being read.
Descriptor* desc(PIActionDescriptor d) {
  auto* p = reinterpret_cast<Descriptor*>(d);
  return g_descriptors.count(p) ? p : nullptr;
}
Reference* ref(PIActionReference r) {
  auto* p = reinterpret_cast<Reference*>(r);
  return g_references.count(p) ? p : nullptr;
}
PIActionDescriptor makeDescriptor() {
  auto* d = new Descriptor;
  g_descriptors.insert(d);
  return reinterpret_cast<PIActionDescriptor>(d);
}
// The string gets its own copy of the text, so it outlives the descriptor it was read from.
ASZString makeString(const std::string& text) {
  auto* z = new ZString{text};
  g_strings.insert(z);
  return reinterpret_cast<ASZString>(z);
}

// The first character goes into the top byte, whatever the machine's byte order: "long" becomes
// 0x6C6F6E67. The parameter type admits only arrays of four characters and a terminator, so a
// literal of another length does not compile.
constexpr std::uint32_t code(const char (&c)[5]) {
  return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
         (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

// Starts from a fresh Value, so nothing of an earlier value under the same key survives, even when
// the type changes.
template <class F>
SPErr put(PIActionDescriptor d, DescriptorKeyID key, F fill) {
  Descriptor* p = desc(d);
  if (!p) return kBadObject;
  Value v;
  fill(v);
  p->values[key] = v;
  return 0;
}
// Sets *err on every path. Types must match exactly and nothing is converted: a value stored by
// dPutInteger gives kNoKey to dGetFloat. The pointer returned leads into the descriptor's map, so
// use it before the descriptor is changed or freed.
const Value* get(PIActionDescriptor d, DescriptorKeyID key, std::uint32_t type, SPErr* err) {
  Descriptor* p = desc(d);
  if (!p) {
    *err = kBadObject;
    return nullptr;
  }
  auto it = p->values.find(key);
  if (it == p->values.end() || it->second.type != type) {
    *err = kNoKey;
    return nullptr;
  }
  *err = 0;
  return &it->second;
}

// ------------------------------------------------------------ descriptor

SPErr dMake(PIActionDescriptor* d) {
  if (!d) return kBadObject;
  *d = makeDescriptor();
  return 0;
}
SPErr dFree(PIActionDescriptor d) {
  Descriptor* p = desc(d);
  if (!p) return kBadObject;
  // Leaving the set first is what makes a second free of the same handle fail with kBadObject.
  g_descriptors.erase(p);
  delete p;
  return 0;
}
// Looks at the key alone, so a yes does not promise that a getter for a particular type will
// succeed.
SPErr dHasKey(PIActionDescriptor d, DescriptorKeyID key, Boolean* has) {
  Descriptor* p = desc(d);
  if (!p || !has) return kBadObject;
  *has = p->values.count(key) ? 1 : 0;
  return 0;
}
SPErr dPutInteger(PIActionDescriptor d, DescriptorKeyID key, std::int32_t value) {
  return put(d, key, [&](Value& v) { v.type = code("long"), v.i = value; });
}
SPErr dPutFloat(PIActionDescriptor d, DescriptorKeyID key, double value) {
  return put(d, key, [&](Value& v) { v.type = code("doub"), v.d = value; });
}
SPErr dPutUnitFloat(PIActionDescriptor d, DescriptorKeyID key, DescriptorUnitID unit, double value) {
  return put(d, key, [&](Value& v) { v.type = code("UntF"), v.d = value, v.unit = unit; });
}
SPErr dPutString(PIActionDescriptor d, DescriptorKeyID key, char* text) {
  if (!text) return kBadObject;
  return put(d, key, [&](Value& v) { v.type = code("TEXT"), v.text = text; });
}
SPErr dPutBoolean(PIActionDescriptor d, DescriptorKeyID key, Boolean value) {
  return put(d, key, [&](Value& v) { v.type = code("bool"), v.i = value ? 1 : 0; });
}
SPErr dPutEnumerated(PIActionDescriptor d, DescriptorKeyID key, DescriptorEnumTypeID type, DescriptorEnumID value) {
  return put(d, key, [&](Value& v) { v.type = code("enum"), v.enumType = type, v.enumValue = value; });
}
// A null `out` merely tests for the value, and on failure *out keeps what it had; the other
// getters that end in `return err` follow the same pattern.
SPErr dGetInteger(PIActionDescriptor d, DescriptorKeyID key, std::int32_t* out) {
  SPErr err;
  const Value* v = get(d, key, code("long"), &err);
  if (v && out) *out = v->i;
  return err;
}
SPErr dGetFloat(PIActionDescriptor d, DescriptorKeyID key, double* out) {
  SPErr err;
  const Value* v = get(d, key, code("doub"), &err);
  if (v && out) *out = v->d;
  return err;
}
// The length leaves out the terminator: for "Corvanta" it is 8, and dGetString needs a maxLength
// of 9 to give it whole.
SPErr dGetStringLength(PIActionDescriptor d, DescriptorKeyID key, std::uint32_t* out) {
  SPErr err;
  const Value* v = get(d, key, code("TEXT"), &err);
  if (v && out) *out = static_cast<std::uint32_t>(v->text.size());
  return err;
}
SPErr dGetString(PIActionDescriptor d, DescriptorKeyID key, char* out, std::uint32_t maxLength) {
  SPErr err;
  const Value* v = get(d, key, code("TEXT"), &err);
  if (!v) return err;
  if (!out || maxLength == 0) return kBadObject;
  // maxLength counts the terminator, so "Corvanta" with 5 gives "Corv" and still reports success.
  // The test for 0 above keeps the subtraction from wrapping round.
  const size_t n = std::min<size_t>(v->text.size(), maxLength - 1);
  std::memcpy(out, v->text.data(), n);
  out[n] = 0;
  return 0;
}
SPErr dGetEnumerated(PIActionDescriptor d, DescriptorKeyID key, DescriptorEnumTypeID* type, DescriptorEnumID* value) {
  SPErr err;
  const Value* v = get(d, key, code("enum"), &err);
  if (v) {
    if (type) *type = v->enumType;
    if (value) *value = v->enumValue;
  }
  return err;
}
// Each call makes a new string, which lives until zRelease or releaseScriptingObjects.
SPErr dGetZString(PIActionDescriptor d, DescriptorKeyID key, ASZString* out) {
  SPErr err;
  const Value* v = get(d, key, code("TEXT"), &err);
  if (v && out) *out = makeString(v->text);
  return err;
}

PSActionDescriptorProcs g_descriptorSuite = [] {
  PSActionDescriptorProcs s{};
  s.Make = dMake;
  s.Free = dFree;
  s.HasKey = dHasKey;
  s.PutInteger = dPutInteger;
  s.PutFloat = dPutFloat;
  s.PutUnitFloat = dPutUnitFloat;
  s.PutString = dPutString;
  s.PutBoolean = dPutBoolean;
  s.PutEnumerated = dPutEnumerated;
  s.GetInteger = dGetInteger;
  s.GetFloat = dGetFloat;
  s.GetStringLength = dGetStringLength;
  s.GetString = dGetString;
  s.GetEnumerated = dGetEnumerated;
  s.GetZString = dGetZString;
  return s;
}();

// ------------------------------------------------------------- reference

SPErr rMake(PIActionReference* r) {
  if (!r) return kBadObject;
  auto* p = new Reference;
  g_references.insert(p);
  *r = reinterpret_cast<PIActionReference>(p);
  return 0;
}
SPErr rFree(PIActionReference r) {
  Reference* p = ref(r);
  if (!p) return kBadObject;
  g_references.erase(p);
  delete p;
  return 0;
}
SPErr rPutIndex(PIActionReference r, DescriptorClassID cls, std::uint32_t index) {
  Reference* p = ref(r);
  if (!p) return kBadObject;
  *p = Reference{cls, code("indx"), index, 0};
  return 0;
}
SPErr rPutEnumerated(PIActionReference r, DescriptorClassID cls, DescriptorEnumTypeID type, DescriptorEnumID value) {
  Reference* p = ref(r);
  if (!p) return kBadObject;
  *p = Reference{cls, code("Enmr"), type, value};
  return 0;
}
SPErr rPutProperty(PIActionReference r, DescriptorClassID cls, DescriptorKeyID key) {
  Reference* p = ref(r);
  if (!p) return kBadObject;
  *p = Reference{cls, code("prop"), key, 0};
  return 0;
}
PSActionReferenceProcs g_referenceSuite = [] {
  PSActionReferenceProcs s{};
  s.Make = rMake;
  s.Free = rFree;
  s.PutIndex = rPutIndex;
  s.PutEnumerated = rPutEnumerated;
  s.PutProperty = rPutProperty;
  return s;
}();

// --------------------------------------------------------------- control

// Plays the event 'Tst ' (answers the descriptor's integer 'Amnt' doubled);
// any other event fails with the message under 'Msge'.
SPErr cPlay(PIActionDescriptor* result, DescriptorEventID event, PIActionDescriptor descriptor, PIDialogPlayOptions) {
  if (!result) return kBadObject;
  *result = makeDescriptor();
  Descriptor* out = desc(*result);
  // The result exists before the event is looked at, so a failed play also hands back a
  // descriptor, which holds the message and has to be freed like any other.
  if (event != code("Tst ")) {
    Value m;
    m.type = code("TEXT");
    m.text = "unknown event";
    out->values[code("Msge")] = m;
    return -25920;
  }
  // The getter's error is ignored on purpose of this default: a missing 'Amnt', or one of another
  // type, is answered with 0, while 21 is answered with 42.
  std::int32_t amount = 0;
  dGetInteger(descriptor, code("Amnt"), &amount);
  dPutInteger(*result, code("Amnt"), amount * 2);
  return 0;
}
// The document's properties: 'Ttl ' holds the title.
SPErr cGet(PIActionDescriptor* result, PIActionReference r) {
  // The reference only has to be alive; its class and form are not read, so each one gets the same
  // title.
  if (!result || !ref(r)) return kBadObject;
  *result = makeDescriptor();
  char title[] = "corvanta-host document";
  dPutString(*result, code("Ttl "), title);
  return 0;
}
SPErr cStringIDToTypeID(char* text, DescriptorTypeID* id) {
  if (!text || !id) return kBadObject;
  // Four-character ids stand for themselves; longer ids get a stable number.
  if (std::strlen(text) == 4) {
    *id = code(*reinterpret_cast<const char(*)[5]>(text));
    return 0;
  }
  // 32-bit FNV-1a, so a text gets the same number in each run. The top bit set below keeps these
  // numbers apart from four-character ASCII ids, whose first byte is under 0x80.
  std::uint32_t h = 2166136261u;
  for (const char* p = text; *p; ++p) h = (h ^ std::uint8_t(*p)) * 16777619u;
  *id = h | 0x80000000u;
  return 0;
}
// Runs the callback at once and passes its result on; the history name is ignored.
SPErr cSuspendHistory(PIActionReference r, SuspendHistoryProc proc, void* data, ASZString) {
  if (!ref(r) || !proc) return kBadObject;
  return proc(data);
}
PSActionControlProcs g_controlSuite = [] {
  PSActionControlProcs s{};
  s.Play = cPlay;
  s.Get = cGet;
  s.StringIDToTypeID = cStringIDToTypeID;
  s.SuspendHistory = cSuspendHistory;
  return s;
}();

// ------------------------------------------------ UI hooks and ZStrings

SPErr uiPluginName(SPPluginRef, ASZString* name) {
  if (!name) return kBadObject;
  *name = makeString("Corvanta");
  return 0;
}
PSUIHooksSuite g_uiHooks = [] {
  PSUIHooksSuite s{};
  s.GetPluginName = uiPluginName;
  return s;
}();

SPErr zRelease(ASZString z) {
  auto* p = reinterpret_cast<ZString*>(z);
  // erase reports how many it removed, so lookup and removal are one step, and an unknown or
  // already released string is never deleted.
  if (!g_strings.erase(p)) return kBadObject;
  delete p;
  return 0;
}
ASZStringSuite g_zstrings = [] {
  ASZStringSuite s{};
  s.Release = zRelease;
  return s;
}();

// A suite is found only when both name and version match exactly; another version counts as not
// found.
struct Offer {
  const char* name;
  std::int32_t version;
  const void* suite;
};
const Offer kOffers[] = {
    {Nuvel::Thunk::kActionDescriptorSuite, 2, &g_descriptorSuite},
    {Nuvel::Thunk::kActionControlSuite, 2, &g_controlSuite},
    {Nuvel::Thunk::kActionReferenceSuite, 2, &g_referenceSuite},
    {Nuvel::Thunk::kUIHooksSuite, 1, &g_uiHooks},
    {Nuvel::Thunk::kZStringSuite, 1, &g_zstrings},
};

// One count for all suites together, so it cannot tell which of them is still held.
int g_acquired = 0;

}  // namespace

std::int32_t acquireSuite(const char* name, std::int32_t version, const void** suite) {
  // Cleared first, so a failed request leaves null behind and not an old pointer. A null `suite`
  // is accepted, and a match still counts as acquired.
  if (suite) *suite = nullptr;
  if (!name) return kSPSuiteNotFoundError;
  for (const Offer& o : kOffers)
    if (std::strcmp(o.name, name) == 0 && o.version == version) {
      if (suite) *suite = o.suite;
      ++g_acquired;
      return 0;
    }
  return kSPSuiteNotFoundError;
}

std::int32_t releaseSuite(const char* name, std::int32_t version) {
  for (const Offer& o : kOffers)
    if (name && std::strcmp(o.name, name) == 0 && o.version == version) {
      --g_acquired;
      return 0;
    }
  return kSPSuiteNotFoundError;
}

int acquiredSuites() { return g_acquired; }

// Clearing the sets makes handles still held by a filter unknown, so later calls refuse them. The
// count of acquired suites is left as it is.
void releaseScriptingObjects() {
  for (Descriptor* d : g_descriptors) delete d;
  for (Reference* r : g_references) delete r;
  for (ZString* z : g_strings) delete z;
  g_descriptors.clear();
  g_references.clear();
  g_strings.clear();
}
size_t liveScriptingObjects() { return g_descriptors.size() + g_references.size() + g_strings.size(); }

}  // namespace CorvantaHost
