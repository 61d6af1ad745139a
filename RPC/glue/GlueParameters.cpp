/*
 * Gives the filter a descriptor suite whose handles are fixed tokens, while the real data sits in
 * two trees, one read and one written. Opening for reading fills r_parameters from the host if it
 * is empty; glueGetKey steps through the entries and the value getters read the entry it stopped
 * at. Opening for writing starts a new w_parameters, to which the put functions append.
 * read_parameters_from_host and write_parameters_to_host carry a tree over the channel as text,
 * size first. Trees, read position and current text are shared globals, so there is one reader and
 * one writer at a time.
 */
#include "RPC/glue/GlueParameters.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/TextUtil.h"
#include "RPC/glue/Glue.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Nuvel {
namespace Glue {

using namespace RPC;

ParamTree* r_parameters = nullptr;
ParamTree* w_parameters = nullptr;

namespace {
// Null means opened but not yet stepped; that differs from begin(), which means the first entry is
// current.
std::unique_ptr<ParamTree::iterator> r_parameters_iterator;

PIReadDescriptor readToken() { return reinterpret_cast<PIReadDescriptor>(SPD_Token); }
PIWriteDescriptor writeToken() { return reinterpret_cast<PIWriteDescriptor>(SPD_Token); }

#define CHECK_READ(d)                                                                    \
  RPC_ASSERT_MSG(d == readToken(), "d == PIReadDescriptor( SPD_Token )")
// A value getter needs an entry under the iterator: it fails the assertion before the first
// glueGetKey and again once glueGetKey has returned 0.
#define CHECK_READ_VALUE(d)                                                              \
  CHECK_READ(d);                                                                         \
  RPC_ASSERT(r_parameters);                                                              \
  RPC_ASSERT(r_parameters_iterator);                                                     \
  RPC_ASSERT(*r_parameters_iterator != r_parameters->end())
#define CHECK_WRITE(d)                                                                   \
  RPC_ASSERT_MSG(d == writeToken(), "d == PIWriteDescriptor( SPD_Token )");              \
  RPC_ASSERT(w_parameters)

const ParamTree& current() { return (*r_parameters_iterator)->second; }

// A tree that already holds entries is reused, so a second open costs no round trip; an empty one,
// also after a failed parse, is asked for again. Dropping the iterator makes reading start over at
// the first entry.
PIReadDescriptor glueOpenReadDescriptor(PIDescriptorHandle h, DescriptorKeyIDArray) {
  RPC_ASSERT_MSG(reinterpret_cast<std::uintptr_t>(h) == SPD_ReadedList,
                 "d == PIDescriptorHandle( SPD_ReadedList )");
  if (!r_parameters) r_parameters = new ParamTree;
  if (r_parameters->empty()) read_parameters_from_host(*r_parameters);
  r_parameters_iterator.reset();
  return readToken();
}

OSErr glueCloseReadDescriptor(PIReadDescriptor d) {
  CHECK_READ(d);
  r_parameters_iterator.reset();
  return noErr;
}

// The first call after an open places the iterator on the first entry and later calls advance it.
// At the end it stays put, since stepping past end() is undefined: with two entries, four calls
// return 1, 1, 0, 0.
Boolean glueGetKey(PIReadDescriptor d, DescriptorKeyID* key, DescType* type, std::int32_t* flags) {
  CHECK_READ(d);
  RPC_ASSERT(r_parameters);
  if (!r_parameters_iterator)
    r_parameters_iterator.reset(new ParamTree::iterator(r_parameters->begin()));
  else if (*r_parameters_iterator != r_parameters->end())
    ++*r_parameters_iterator;
  if (*r_parameters_iterator == r_parameters->end()) return 0;
  const ParamTree& z = current();
  if (key) *key = codeFromString(z.get<std::string>("n", ""));
  if (type) *type = codeFromString(z.get<std::string>("t", ""));
  if (flags) *flags = z.get<std::int32_t>("f", 0);
  writeDebugLog("glueGetKey( %p ) -> %s, %s, %d\n", static_cast<void*>(d),
                z.get<std::string>("n", "").c_str(), z.get<std::string>("t", "").c_str(),
                z.get<std::int32_t>("f", 0));
  return 1;
}

OSErr glueGetInteger(PIReadDescriptor d, std::int32_t* v) {
  CHECK_READ_VALUE(d);
  // Without a default, get throws when the entry has no "v" or its text does not convert; the
  // other value getters share this.
  if (v) *v = current().get<std::int32_t>("v");
  return noErr;
}
OSErr glueGetFloat(PIReadDescriptor d, double* v) {
  CHECK_READ_VALUE(d);
  if (v) *v = current().get<double>("v");
  return noErr;
}
OSErr glueGetBoolean(PIReadDescriptor d, Boolean* v) {
  CHECK_READ_VALUE(d);
  if (v) *v = static_cast<Boolean>(current().get<std::int32_t>("v"));
  return noErr;
}
// The handle is the same token on each call and the text lives in curText(), so the next
// glueGetText replaces what an earlier handle stood for. The text is replaced even when h is null.
OSErr glueGetText(PIReadDescriptor d, Handle* h) {
  CHECK_READ_VALUE(d);
  if (h) *h = tokenHandle(SPD_TextHandle);
  if (!curText()) curText() = new std::string;
  *curText() = current().get<std::string>("v");
  return noErr;
}
OSErr glueGetEnumerated(PIReadDescriptor d, DescriptorEnumID* v) {
  CHECK_READ_VALUE(d);
  if (v) *v = static_cast<DescriptorEnumID>(current().get<std::int32_t>("v"));
  return noErr;
}
OSErr glueGetString(PIReadDescriptor d, Str255* v) {
  CHECK_READ_VALUE(d);
  if (v) {
    std::string text = current().get<std::string>("v");
    // A Str255 holds its length in byte 0 and has no terminator, so 255 is the most it can carry:
    // a text of 300 bytes gives length 255 and loses the last 45.
    size_t n = std::min<size_t>(text.size(), 255);
    (*v)[0] = static_cast<unsigned char>(n);
    std::memcpy(*v + 1, text.data(), n);
  }
  return noErr;
}
// Clamping is silent: a stored 12 with limits 0 and 10 yields 10 and still noErr. The stored value
// stays as it was.
OSErr glueGetPinnedInteger(PIReadDescriptor d, std::int32_t min, std::int32_t max, std::int32_t* v) {
  CHECK_READ_VALUE(d);
  std::int32_t raw = current().get<std::int32_t>("v");
  std::int32_t pinned = raw < min ? min : (raw > max ? max : raw);
  writeDebugLog("glueGetPinnedInteger( %p, %d, %d ) -> [%d] %d\n", static_cast<void*>(d), min, max,
                raw, pinned);
  if (v) *v = pinned;
  return noErr;
}
OSErr glueGetPinnedFloat(PIReadDescriptor d, const double* min, const double* max, double* v) {
  CHECK_READ_VALUE(d);
  double raw = current().get<double>("v");
  double pinned = raw;
  // A null limit leaves that side open; with min null and *max 1.0, a stored 1.5 gives 1.0 and
  // -3.0 passes unchanged.
  if (min && pinned < *min) pinned = *min;
  if (max && pinned > *max) pinned = *max;
  writeDebugLog("glueGetPinnedFloat( %p, %f, %f ) -> [%d] %f\n", static_cast<void*>(d),
                min ? *min : 0.0, max ? *max : 0.0, pinned != raw ? 1 : 0, pinned);
  if (v) *v = pinned;
  return noErr;
}

// Stands behind the table slots for value kinds the trees do not carry. Calling one ends in a
// failed assertion under the given name, so the filter does not go on with an unset result.
[[noreturn]] void descriptorStub(const char* name) {
  assertionFailed(__FILE__, __LINE__, name, "false");
}
OSErr glueGetUnitFloat(PIReadDescriptor, DescriptorUnitID*, double*) { descriptorStub("glueGetUnitFloat"); }
OSErr glueGetAlias(PIReadDescriptor, Handle*) { descriptorStub("glueGetAlias"); }
OSErr glueGetClass(PIReadDescriptor, DescriptorClassID*) { descriptorStub("glueGetClass"); }
OSErr glueGetSimpleReference(PIReadDescriptor, PIDescriptorSimpleReference*) {
  descriptorStub("glueGetSimpleReference");
}
OSErr glueGetObject(PIReadDescriptor, DescriptorClassID*, PIDescriptorHandle*) {
  descriptorStub("glueGetObject");
}
OSErr glueGetCount(PIReadDescriptor, std::uint32_t*) { descriptorStub("glueGetCount"); }
OSErr glueGetPinnedUnitFloat(PIReadDescriptor, const double*, const double*, DescriptorUnitID*, double*) {
  descriptorStub("glueGetUnitFloat");
}

// Write side: every put appends one "z" node.
void glue_add_prm(DescriptorKeyID key, DescType type, const ParamTree& node) {
  glue_add_param(*w_parameters, key, type, node);
}

PIWriteDescriptor glueOpenWriteDescriptor() {
  // Whatever an earlier open collected is dropped, so only the puts since the latest open can
  // reach the host.
  delete w_parameters;
  w_parameters = new ParamTree;
  return writeToken();
}
OSErr glueCloseWriteDescriptor(PIWriteDescriptor d, PIDescriptorHandle* h) {
  CHECK_WRITE(d);
  if (h) *h = tokenHandle(SPD_WrittenList);
  return noErr;
}
OSErr gluePutInteger(PIWriteDescriptor d, DescriptorKeyID key, std::int32_t value) {
  CHECK_WRITE(d);
  ParamTree v;
  v.put("v", value);
  glue_add_prm(key, typeInteger, v);
  return noErr;
}
OSErr gluePutFloat(PIWriteDescriptor d, DescriptorKeyID key, const double* value) {
  CHECK_WRITE(d);
  ParamTree v;
  char text[64];
  // Seventeen significant digits are enough for a double to survive the trip through text: 0.1 is
  // written as 0.10000000000000001 and reads back as the same double. A null pointer is stored as
  // 0.
  std::snprintf(text, sizeof text, "%.17g", value ? *value : 0.0);
  v.put("v", std::string(text));
  glue_add_prm(key, typeFloat, v);
  return noErr;
}
OSErr gluePutBoolean(PIWriteDescriptor d, DescriptorKeyID key, Boolean value) {
  CHECK_WRITE(d);
  ParamTree v;
  v.put("v", static_cast<int>(value));
  glue_add_prm(key, typeBoolean, v);
  return noErr;
}
OSErr gluePutText(PIWriteDescriptor d, DescriptorKeyID key, Handle h) {
  CHECK_WRITE(d);
  std::int32_t size = glueGetPIHandleSize(h);
  const char* p = glueLockPIHandle(h, 0);
  // Copied with an explicit length while the handle is locked, so zero bytes inside the text are
  // kept; a negative size counts as empty.
  std::string text(p, static_cast<size_t>(std::max(size, 0)));
  glueUnlockPIHandle(h);
  ParamTree v;
  v.put("v", text);
  glue_add_prm(key, typeText, v);
  return noErr;
}
OSErr gluePutEnumerated(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID type,
                        DescriptorEnumID value) {
  CHECK_WRITE(d);
  ParamTree v;
  v.put("v", static_cast<std::int32_t>(value));
  v.put("e", static_cast<std::int32_t>(type));
  glue_add_prm(key, typeEnumerated, v);
  return noErr;
}
OSErr gluePutString(PIWriteDescriptor d, DescriptorKeyID key, ConstStr255Param s) {
  CHECK_WRITE(d);
  ParamTree v;
  // Byte 0 is the length and the characters start at s + 1, so 4, 'B', 'l', 'u', 'r' becomes
  // "Blur". The entry is typed as text, like those of gluePutText.
  v.put("v", s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string());
  glue_add_prm(key, typeText, v);
  return noErr;
}
OSErr gluePutUnitFloat(PIWriteDescriptor, DescriptorKeyID, DescriptorUnitID, const double*) {
  descriptorStub("gluePutUnitFloat");
}
OSErr gluePutAlias(PIWriteDescriptor, DescriptorKeyID, Handle) { descriptorStub("gluePutAlias"); }
OSErr gluePutClass(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID) { descriptorStub("gluePutClass"); }
OSErr gluePutSimpleReference(PIWriteDescriptor, DescriptorKeyID, const PIDescriptorSimpleReference*) {
  descriptorStub("gluePutSimpleReference");
}
OSErr gluePutObject(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID, PIDescriptorHandle) {
  descriptorStub("gluePutObject");
}
OSErr gluePutCount(PIWriteDescriptor, DescriptorKeyID, std::uint32_t) { descriptorStub("gluePutCount"); }
OSErr gluePutScopedClass(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID) {
  descriptorStub("gluePutScopedClass");
}
OSErr gluePutScopedObject(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID, PIDescriptorHandle*) {
  descriptorStub("gluePutScopedObject");
}

// Initialised by position, so the order must match the struct; 18 is the number of function slots,
// stubs included.
ReadDescriptorProcs g_read = {0,
                              18,
                              glueOpenReadDescriptor,
                              glueCloseReadDescriptor,
                              glueGetKey,
                              glueGetInteger,
                              glueGetFloat,
                              glueGetUnitFloat,
                              glueGetBoolean,
                              glueGetText,
                              glueGetAlias,
                              glueGetEnumerated,
                              glueGetClass,
                              glueGetSimpleReference,
                              glueGetObject,
                              glueGetCount,
                              glueGetString,
                              glueGetPinnedInteger,
                              glueGetPinnedFloat,
                              glueGetPinnedUnitFloat};

WriteDescriptorProcs g_write = {0,
                                16,
                                glueOpenWriteDescriptor,
                                glueCloseWriteDescriptor,
                                gluePutInteger,
                                gluePutFloat,
                                gluePutUnitFloat,
                                gluePutBoolean,
                                gluePutText,
                                gluePutAlias,
                                gluePutEnumerated,
                                gluePutClass,
                                gluePutSimpleReference,
                                gluePutObject,
                                gluePutCount,
                                gluePutString,
                                gluePutScopedClass,
                                gluePutScopedObject};

}  // namespace

ReadDescriptorProcs* glueReadDescriptorProcs() { return &g_read; }
WriteDescriptorProcs* glueWriteDescriptorProcs() { return &g_write; }

// The exchange is strict: request, size, clear-to-send, then the bytes. A reply with another code
// fails RPC_CHECK, because what follows could no longer be matched to a step.
bool read_parameters_from_host(ParamTree& tree) {
  RpcSlaveBroker::send_message(S2M_ReadParameters, nullptr, 0);
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_Int32);
  MsgRecord<8> r;
  RpcSlaveBroker::load_message(r);
  const std::int32_t size = r.get<std::int32_t, 4>();
  RPC_CHECK_MSG(size >= 0 && static_cast<unsigned>(size) < RpcMsgPad::MaxDataStreamSize,
                "0 <= size < RpcMsgPad::MaxDataStreamSize");
  RpcSlaveBroker::send_message(S2M_ClearToSend, nullptr, 0);
  // An empty text travels as one zero byte.
  std::string text(static_cast<size_t>(std::max(size, 1)), '\0');
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_DataStream);
  bool ok = RpcSlaveBroker::receive_data_block(&text[0], static_cast<unsigned>(text.size()));
  RPC_CHECK(ok);
  // Cuts off the filler byte: for size 0 one byte is received, then the text shrinks to nothing
  // and parsing is skipped.
  text.resize(static_cast<size_t>(size));
  // Cleared first so that a parse failure leaves no old entries behind; glueOpenReadDescriptor
  // then shows the filter an empty list.
  tree.clear();
  try {
    if (!text.empty()) tree = parseParams(text);
  } catch (const boost::property_tree::ptree_error& e) {
    writeDebugLog("read_parameters_from_host : ptree_error caught, %s\n", e.what());
    return false;
  }
  writeDebugLog("read_parameters_from_host : serialized as %d bytes, %d parameters parsed\n", size,
                static_cast<int>(tree.size()));
  return true;
}

bool write_parameters_to_host(const ParamTree& tree) {
  std::string text;
  try {
    // Serialized before the first message, so a failure here leaves no exchange half done.
    text = serializeParams(tree);
  } catch (const boost::property_tree::ptree_error& e) {
    writeDebugLog("write_parameters_to_host : ptree_error caught, %s\n", e.what());
    return false;
  }
  writeDebugLog("write_parameters_to_host : %d parameters serialized into %d bytes\n",
                static_cast<int>(tree.size()), static_cast<int>(text.size()));
  MsgRecord<8> r;
  // Announces the true size, 0 for an empty text, although one byte is then sent;
  // read_parameters_from_host follows the same convention.
  r.set<std::uint32_t, 4>(static_cast<std::uint32_t>(text.size()));
  RpcSlaveBroker::send_message(S2M_WriteParameters, r);
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_ClearToSend);
  const char zero = 0;
  if (text.empty())
    RpcSlaveBroker::send_data_block(&zero, 1);
  else
    RpcSlaveBroker::send_data_block(text.data(), static_cast<unsigned>(text.size()));
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_Handle);
  MsgRecord<16> h;
  RpcSlaveBroker::load_message(h);
  // The host's handle for the new list replaces the one saved by initFilterRecord and is passed on
  // by initFilterRecordChanges. Without descriptorParameters in the mirror there is nowhere to
  // show the list, so the handle is ignored.
  if (filterRecord && filterRecord->descriptorParameters) {
    descriptor_parameters_handle = h.get<std::uint64_t, 8>();
    filterRecord->descriptorParameters->descriptor = tokenHandle(SPD_WrittenList);
  }
  return true;
}

void doneParameters() {
  delete r_parameters;
  r_parameters = nullptr;
  delete w_parameters;
  w_parameters = nullptr;
  r_parameters_iterator.reset();
  delete curText();
  curText() = nullptr;
}

}  // namespace Glue

namespace Host {
using namespace Glue;

OSErr myGetTextBufProc(PIReadDescriptor desc, char* buffer, std::int32_t* size) {
  RPC_ASSERT_MSG(desc == reinterpret_cast<PIReadDescriptor>(SPD_Token),
                 "desc == PIReadDescriptor( Nuvel::Glue::SPD_Token )");
  RPC_ASSERT_MSG(r_parameters, "Nuvel::Glue::r_parameters");
  RPC_ASSERT_MSG(r_parameters_iterator, "Nuvel::Glue::r_parameters_iterator");
  std::string v = current().get<std::string>("v");
  // *size is the buffer's capacity on entry and the copied count on return: 100 with a text of 5
  // bytes becomes 5, while 3 stays 3 and cuts the text. No terminator is added.
  if (*size > static_cast<std::int32_t>(v.size())) *size = static_cast<std::int32_t>(v.size());
  if (*size > 0) std::memcpy(buffer, v.data(), static_cast<size_t>(*size));
  return noErr;
}

OSErr myPutTextBufProc(PIWriteDescriptor desc, DescriptorKeyID key, const char* bytes,
                       std::int32_t length) {
  RPC_ASSERT_MSG(desc == reinterpret_cast<PIWriteDescriptor>(SPD_Token),
                 "desc == PIWriteDescriptor( Nuvel::Glue::SPD_Token )");
  RPC_ASSERT_MSG(w_parameters, "Nuvel::Glue::w_parameters");
  ParamTree v;
  v.put("v", std::string(bytes, static_cast<size_t>(std::max(length, 0))));
  glue_add_param(*w_parameters, key, typeText, v);
  return noErr;
}
}  // namespace Host

void glue_strcpy(char* field, const QString& text, int size) {
  if (size <= 0) return;
  if (text.isEmpty()) {
    field[0] = 0;
    return;
  }
  QByteArray utf8 = text.toUtf8();
  // strncpy adds no terminator when the text fills the field, hence the forced zero after it. With
  // size 8 and ten ASCII characters, seven remain.
  std::strncpy(field, utf8.constData(), static_cast<size_t>(size));
  field[size - 1] = 0;
}

QString glue_strcpy(const char* field) { return QString::fromUtf8(field); }

}  // namespace Nuvel
