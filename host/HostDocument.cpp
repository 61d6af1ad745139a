/*
 * Plays the image editor for a filter plug-in: it holds one picture, describes it in a filter
 * record and answers the filter's callbacks. A run goes from load through prepareRecord to the
 * filter, which asks for pixels with advanceState or the channel ports, and ends in save. The
 * callbacks carry no context argument, so they find the document through one global pointer.
 * Handles and descriptors that come back from the filter are looked up in sets of live objects
 * before they are used. A photo may still be decoding on a thread when load returns; awaitPixels
 * joins it before samples are touched.
 */
#include "host/HostDocument.h"
#include "host/Watchdog.h"

#include "host/HostFile.h"
#include "host/QtPictureCheck.h"
#include "host/HostSuites.h"

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "document/fileformat/ReaderLimits.h"
#include "params/ParamTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <cstring>

namespace CorvantaHost {

namespace {

// The document that the callbacks serve: the one constructed last. Its destructor sets this to
// null and does not bring back an earlier document, so documents are meant to live one after
// another.
HostDocument* g_current = nullptr;

// The largest block a handle may hold.
constexpr std::int32_t kMaxHandleSize = 256 << 20;

// Packs four characters into a number, the first in the top byte: "TEXT" gives 0x54455854. The
// array length of 5 counts the closing zero, so a literal of another length does not compile. The
// step through uint8_t keeps a negative char from spreading its sign over the other bytes.
constexpr std::uint32_t code(const char (&c)[5]) {
  return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
         (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}
constexpr std::uint32_t kTypeText = code("TEXT"), kTypeLong = code("long"), kTypeDouble = code("doub"),
                        kTypeBool = code("bool"), kTypeEnum = code("enum");

HostDocument* doc() { return g_current; }

// A plain cast with no check. A handle from the filter goes through known() first.
HostHandle* body(Handle h) { return reinterpret_cast<HostHandle*>(h); }

// Tests a handle by its address alone, without reading through it, so null, foreign and already
// disposed handles can be passed here. With no document the answer is false.
bool known(Handle h) { return doc() && h && doc()->handleSet().count(h); }

// ----------------------------------------------------------- handle procs

Handle hNew(std::int32_t size) {
  // The limit is 256 << 20 = 268435456 bytes, which still fits the signed 32-bit sizes of this
  // interface. The new block is filled with zeros.
  if (!doc() || size < 0 || size > kMaxHandleSize) return nullptr;
  return doc()->newHandle(std::string(static_cast<size_t>(size), '\0'));
}
// A handle that is not known is ignored, so disposing of the same one twice does nothing the
// second time.
void hDispose(Handle h) {
  if (known(h)) doc()->disposeHandle(h);
}
std::int32_t hGetSize(Handle h) { return known(h) ? static_cast<std::int32_t>(body(h)->bytes.size()) : 0; }
OSErr hSetSize(Handle h, std::int32_t size) {
  // A locked handle keeps its size: resizing could move the bytes while the filter still holds the
  // pointer from hLock.
  if (!known(h) || size < 0 || size > kMaxHandleSize || body(h)->locks > 0) return paramErr;
  body(h)->bytes.resize(static_cast<size_t>(size));
  return noErr;
}
Ptr hLock(Handle h, Boolean) {
  if (!known(h)) return nullptr;
  // Locks are counted, so nested locks need as many unlocks before hSetSize works again.
  ++body(h)->locks;
  // An empty handle still has an address.
  if (body(h)->bytes.empty()) body(h)->bytes.reserve(1);
  return body(h)->bytes.data();
}
// The count stops at zero; a surplus unlock must not make a later lock look like none.
void hUnlock(Handle h) {
  if (known(h) && body(h)->locks > 0) --body(h)->locks;
}
void hRecover(std::int32_t) {}

// In these tables the second number equals the count of function slots that follow. hDispose fills
// two slots here, so both ways of disposing act alike.
HandleProcs g_handleProcs = {1, 8, hNew, hDispose, hGetSize, hSetSize, hLock, hUnlock, hRecover, hDispose};

// ---------------------------------------------------------- buffer procs

OSErr bAllocate(std::int32_t size, BufferID* id) {
  // Buffers are bare heap blocks, not handles: the document does not record them and the filter
  // has to free them. The nothrow form turns a failed allocation into null and so into an error
  // code, since an exception must not run through the plug-in.
  if (size < 0 || size > kMaxHandleSize || !id) return memFullErr;
  *id = reinterpret_cast<BufferID>(new (std::nothrow) char[size ? size : 1]);
  return *id ? noErr : memFullErr;
}
// The identifier is the block's address itself. Blocks do not move, so locking just returns it and
// unlocking has nothing to do.
Ptr bLock(BufferID id, Boolean) { return reinterpret_cast<Ptr>(id); }
void bUnlock(BufferID) {}
void bFree(BufferID id) { delete[] reinterpret_cast<char*>(id); }
// A fixed figure, the same 64 << 20 that prepareRecord puts in bufferSpace. It does not shrink as
// buffers are allocated.
std::int32_t bSpace() { return 64 << 20; }
BufferProcs g_bufferProcs = {2, 5, bAllocate, bLock, bUnlock, bFree, bSpace};

// -------------------------------------------------------- resource procs

std::int16_t rCount(ResType type) {
  if (!doc()) return 0;
  // Looked up with find, because operator[] would add an empty list for a type that was merely
  // asked about.
  auto it = doc()->resources().find(type);
  return it == doc()->resources().end() ? 0 : static_cast<std::int16_t>(it->second.size());
}
// Indices count from 1.
Handle rGet(ResType type, std::int16_t index) {
  if (!doc()) return nullptr;
  auto it = doc()->resources().find(type);
  if (it == doc()->resources().end() || index < 1 || index > static_cast<int>(it->second.size())) return nullptr;
  // Index 1 is element 0. The filter gets the document's own handle, not a copy, so changes to its
  // bytes change the resource.
  return it->second[static_cast<size_t>(index - 1)];
}
// Later resources of the type move down by one: after index 1 of three is deleted, the old second
// answers to index 1. The entry leaves the list before its handle is disposed of, so the list does
// not hold a dead handle.
void rDelete(ResType type, std::int16_t index) {
  if (!doc()) return;
  auto it = doc()->resources().find(type);
  if (it == doc()->resources().end() || index < 1 || index > static_cast<int>(it->second.size())) return;
  Handle h = it->second[static_cast<size_t>(index - 1)];
  it->second.erase(it->second.begin() + (index - 1));
  doc()->disposeHandle(h);
}
// The new resource goes to the end of its type's list, so its index is the new count.
OSErr rAdd(ResType type, Handle data) {
  if (!known(data)) return paramErr;
  // The resource keeps a copy; the filter still owns its handle.
  Handle copy = doc()->newHandle(doc()->handleBytes(data));
  doc()->resources()[type].push_back(copy);
  return noErr;
}
ResourceProcs g_resourceProcs = {3, 4, rCount, rGet, rDelete, rAdd};

// -------------------------------------------------------- property procs

OSErr pGet(PIType signature, PIType key, std::int32_t index, std::intptr_t* simple, Handle* complex) {
  // Answers a few keys under one signature; everything else is paramErr. Text comes back as a new
  // handle, which the document's destructor frees if the filter does not. Either result pointer
  // may be null, and then the value is simply not delivered.
  if (!doc() || signature != code("8BIM")) return paramErr;
  if (key == code("titl")) {
    // The photo's absolute path, as an image editor names a document it
    // opened from a file; a document made in memory has a plain title.
    if (complex) {
      const QByteArray path = doc()->sourcePath().toUtf8();
      *complex = doc()->newHandle(path.isEmpty() ? std::string("corvanta-host document")
                                                 : std::string(path.constData(), size_t(path.size())));
    }
    return noErr;
  }
  // Applies only when an output path is set. Without one the key matches nothing further down and
  // ends in paramErr, which is different from the empty text that means the painting can be
  // written.
  if (key == propResultCannotBeSaved && !doc()->outputPath().isEmpty()) {
    // Why the painting cannot be written where it goes, empty when it can.
    if (complex) {
      const QByteArray why =
          outputProblem(doc()->outputPath(), doc()->fileOptions().replaceProtected, doc()->runInputs()).toUtf8();
      *complex = doc()->newHandle(std::string(why.constData(), size_t(why.size())));
    }
    return noErr;
  }
  if (key == code("nuid") || key == code("Ttle")) {  // a simple property: the document id
    if (simple) *simple = 1;
    return noErr;
  }
  (void)index;
  return paramErr;
}
// Properties are read-only: each attempt to set one is refused.
OSErr pSet(PIType, PIType, std::int32_t, std::intptr_t, Handle) { return paramErr; }
PropertyProcs g_propertyProcs = {1, 2, pGet, pSet};

// --------------------------------------------------------- other procs

Boolean cbAbort() {
  // The beat comes first, so that a call counts as a sign of life even when there is no document.
  Watchdog::beat();
  return doc() && doc()->abortRequested() ? 1 : 0;
}
void cbProgress(std::int32_t done, std::int32_t total) {
  Watchdog::beat();
  if (doc()) doc()->progress(done, total);
}
// The cast gives both branches the type OSErr.
OSErr cbAdvance() { return doc() ? doc()->advanceState() : static_cast<OSErr>(paramErr); }

// Colour services: conversion within the same space only; no picker.
OSErr cbColorServices(ColorServicesInfo* info) {
  // The caller states how large its structure is. A smaller one is refused before the fields
  // behind infoSize are read or written.
  if (!info || info->infoSize < static_cast<std::int32_t>(sizeof(ColorServicesInfo))) return paramErr;
  if (info->selector == plugIncolorServicesConvertColor) {
    // Within one space the components are already the result, so they stay as they are and are
    // reported as valid and in gamut.
    if (info->sourceSpace != info->resultSpace) return paramErr;
    info->resultGamutInfoValid = 1;
    info->resultInGamut = 1;
    return noErr;
  }
  if (info->selector == plugIncolorServicesGetSpecialColor && info->selectorParameter.specialColorID == 0) {
    // The foreground colour, as RGB.
    info->resultSpace = plugIncolorServicesRGBSpace;
    // Black, in agreement with the foreground colour that prepareRecord puts in the record.
    for (int i = 0; i < 3; ++i) info->colorComponents[i] = 0;
    return noErr;
  }
  return paramErr;
}

// The scaling argument has no name because it is not used: pixels are delivered one to one.
OSErr cbReadPixels(PIChannelPort port, const PSScaling*, const VRect* rect, const PixelMemoryDesc* dest,
                   VRect* wrote) {
  return doc() ? doc()->readPixels(port, rect, dest, wrote) : static_cast<OSErr>(paramErr);
}
OSErr cbWritePixels(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* source) {
  return doc() ? doc()->writePixels(port, rect, source) : static_cast<OSErr>(paramErr);
}
// Read and write ports of a plane share their low byte, so masking converts one into the other:
// write port 0x103 gives read port 0x03. The numbering is set in prepareRecord and checked in
// planeOf.
OSErr cbReadPortForWritePort(PIChannelPort* read, PIChannelPort write) {
  if (!read) return paramErr;
  *read = reinterpret_cast<PIChannelPort>(reinterpret_cast<std::uintptr_t>(write) & 0xFF);
  return noErr;
}
ChannelPortProcs g_channelPortProcs = {1, 3, cbReadPixels, cbWritePixels, cbReadPortForWritePort};

// The basic suite hands out the scripting suites of HostSuites.cpp.
std::int32_t spAcquire(const char* name, std::int32_t version, const void** suite) {
  return acquireSuite(name, version, suite);
}
std::int32_t spRelease(const char* name, std::int32_t version) { return releaseSuite(name, version); }
Boolean spIsEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
// A request for 0 bytes still allocates one, so that null can mean nothing but failure.
std::int32_t spAllocate(std::size_t size, void** block) {
  *block = std::malloc(size ? size : 1);
  return *block ? 0 : kSPOutOfMemoryError;
}
std::int32_t spFree(void* block) {
  std::free(block);
  return 0;
}
std::int32_t spRealloc(void* block, std::size_t size, void** out) {
  // Size 0 becomes 1, because realloc with 0 may free the block. If it fails, the old block stays
  // valid and *out is not touched.
  void* p = std::realloc(block, size ? size : 1);
  if (!p) return kSPOutOfMemoryError;
  *out = p;
  return 0;
}
std::int32_t spUndefined() { return kSPSuiteNotFoundError; }
SPBasicSuite g_basic = {spAcquire, spRelease, spIsEqual, spAllocate, spFree, spRealloc, spUndefined};

// --------------------------------------------------------- descriptors

struct Reader {
  // The reader has its own copy of the parsed entries. The vector does not change after opening,
  // which keeps the pointer in current valid until the reader is closed.
  std::vector<DescriptorEntry> entries;
  size_t next = 0;
  // The entry that the value getters read: null until dGetKey has moved to the first one.
  const DescriptorEntry* current = nullptr;
};
struct Writer {
  std::vector<DescriptorEntry> entries;
};
// The live readers and writers. A descriptor pointer from the filter is looked up here before it
// is dereferenced, so one that was closed is answered with an error.
std::set<Reader*> g_readers;
std::set<Writer*> g_writers;

// Also requires a current entry, so asking for a value before the first dGetKey gives paramErr.
// The lookup has to stand first: the second test reads through the pointer.
Reader* reader(PIReadDescriptor d) {
  Reader* r = reinterpret_cast<Reader*>(d);
  return g_readers.count(r) && r->current ? r : nullptr;
}
Writer* writer(PIWriteDescriptor d) {
  Writer* w = reinterpret_cast<Writer*>(d);
  return g_writers.count(w) ? w : nullptr;
}

// Parses a copy of the bytes, so the filter may dispose of the handle while it is still reading.
// The list of wanted keys is ignored; the filter meets the entries in stored order.
PIReadDescriptor dOpenRead(PIDescriptorHandle h, DescriptorKeyIDArray) {
  if (!known(h)) return nullptr;
  auto* r = new Reader;
  if (!parseDescriptor(doc()->handleBytes(h), &r->entries)) {
    delete r;
    return nullptr;
  }
  g_readers.insert(r);
  return reinterpret_cast<PIReadDescriptor>(r);
}
OSErr dCloseRead(PIReadDescriptor d) {
  Reader* r = reinterpret_cast<Reader*>(d);
  // erase both checks the pointer and removes it, so a second close returns paramErr instead of
  // deleting twice.
  if (!g_readers.erase(r)) return paramErr;
  delete r;
  return noErr;
}
Boolean dGetKey(PIReadDescriptor d, DescriptorKeyID* key, DescType* type, std::int32_t* flags) {
  Reader* r = reinterpret_cast<Reader*>(d);
  // Tests the set directly instead of calling reader(), which would refuse the first call because
  // current is still null. At the end 0 is returned and current stays on the last entry.
  if (!g_readers.count(r) || r->next >= r->entries.size()) return 0;
  r->current = &r->entries[r->next++];
  if (key) *key = r->current->key;
  if (type) *type = r->current->type;
  if (flags) *flags = 0;
  return 1;
}
// Copies a fixed-size value out of the current entry. Type and length must both match, so an
// integer is not converted to a double. The bytes in a string need not be aligned for T, hence
// memcpy.
template <class T>
OSErr readValue(PIReadDescriptor d, std::uint32_t type, T* out) {
  Reader* r = reader(d);
  if (!r || !out || r->current->type != type || r->current->value.size() != sizeof(T)) return paramErr;
  std::memcpy(out, r->current->value.data(), sizeof(T));
  return noErr;
}
OSErr dGetInteger(PIReadDescriptor d, std::int32_t* v) { return readValue(d, kTypeLong, v); }
OSErr dGetFloat(PIReadDescriptor d, double* v) { return readValue(d, kTypeDouble, v); }
OSErr dGetBoolean(PIReadDescriptor d, Boolean* v) { return readValue(d, kTypeBool, v); }
OSErr dGetEnumerated(PIReadDescriptor d, DescriptorEnumID* v) {
  Reader* r = reader(d);
  if (!r || !v || r->current->type != kTypeEnum || r->current->value.size() != 8) return paramErr;
  // An enumeration is stored as eight bytes, the type and then the value, as dPutEnumerated writes
  // them. Just the second half is returned.
  std::memcpy(v, r->current->value.data() + 4, 4);
  return noErr;
}
OSErr dGetText(PIReadDescriptor d, Handle* v) {
  Reader* r = reader(d);
  if (!r || !v || r->current->type != kTypeText) return paramErr;
  *v = doc()->newHandle(r->current->value);
  return noErr;
}
OSErr dGetString(PIReadDescriptor d, Str255* v) {
  Reader* r = reader(d);
  if (!r || !v || r->current->type != kTypeText) return paramErr;
  // A Pascal string keeps its length in byte 0 and so holds 255 characters at most: a text of 300
  // bytes is cut to its first 255.
  const size_t n = std::min<size_t>(r->current->value.size(), 255);
  (*v)[0] = static_cast<unsigned char>(n);
  std::memcpy(*v + 1, r->current->value.data(), n);
  return noErr;
}

// The writer stays in the set until dCloseWrite; the filter has to close each one it opens.
PIWriteDescriptor dOpenWrite() {
  auto* w = new Writer;
  g_writers.insert(w);
  return reinterpret_cast<PIWriteDescriptor>(w);
}
// Turns the collected entries into a new handle and ends the writer. If out is null the entries
// are dropped, but the writer is closed all the same.
OSErr dCloseWrite(PIWriteDescriptor d, PIDescriptorHandle* out) {
  Writer* w = writer(d);
  if (!w) return paramErr;
  if (out && doc()) *out = doc()->newHandle(serializeDescriptor(w->entries));
  g_writers.erase(w);
  delete w;
  return noErr;
}
// Stores the value's raw bytes in the machine's own order, which readValue copies back the same
// way. Entries are appended without a search, so a key put twice is there twice.
template <class T>
OSErr putValue(PIWriteDescriptor d, DescriptorKeyID key, std::uint32_t type, const T& v) {
  Writer* w = writer(d);
  if (!w) return paramErr;
  w->entries.push_back({key, type, std::string(reinterpret_cast<const char*>(&v), sizeof(T))});
  return noErr;
}
OSErr dPutInteger(PIWriteDescriptor d, DescriptorKeyID key, std::int32_t v) { return putValue(d, key, kTypeLong, v); }
OSErr dPutFloat(PIWriteDescriptor d, DescriptorKeyID key, const double* v) {
  return v ? putValue(d, key, kTypeDouble, *v) : static_cast<OSErr>(paramErr);
}
OSErr dPutBoolean(PIWriteDescriptor d, DescriptorKeyID key, Boolean v) { return putValue(d, key, kTypeBool, v); }
OSErr dPutEnumerated(PIWriteDescriptor d, DescriptorKeyID key, DescriptorTypeID type, DescriptorEnumID value) {
  // T is deduced as an array of two numbers, so sizeof(T) is 8 and both go into one entry.
  std::uint32_t both[2] = {type, value};
  return putValue(d, key, kTypeEnum, both);
}
OSErr dPutString(PIWriteDescriptor d, DescriptorKeyID key, ConstStr255Param s) {
  Writer* w = writer(d);
  if (!w || !s) return paramErr;
  // Byte 0 is the length and the characters begin at byte 1; no closing zero is looked for.
  w->entries.push_back({key, kTypeText, std::string(reinterpret_cast<const char*>(s + 1), s[0])});
  return noErr;
}
OSErr dPutText(PIWriteDescriptor d, DescriptorKeyID key, Handle h) {
  Writer* w = writer(d);
  if (!w || !known(h)) return paramErr;
  std::string text = doc()->handleBytes(h);
  // One closing zero byte is dropped, so "abc" with its terminator is stored as three bytes. On
  // the error returns above the handle stays with the caller.
  if (!text.empty() && text.back() == 0) text.pop_back();
  w->entries.push_back({key, kTypeText, text});
  // The descriptor takes over the text handle.
  doc()->disposeHandle(h);
  return noErr;
}

// A null slot is a call this host does not offer. The order of the slots is the interface itself,
// so a function has to stay in its place.
ReadDescriptorProcs g_readProcs = {1,       18,      dOpenRead,      dCloseRead,  dGetKey,    dGetInteger,
                                   dGetFloat, nullptr, dGetBoolean, dGetText,   nullptr,    dGetEnumerated,
                                   nullptr, nullptr, nullptr,        nullptr,     dGetString, nullptr,
                                   nullptr, nullptr};
WriteDescriptorProcs g_writeProcs = {1,       16,        dOpenWrite, dCloseWrite, dPutInteger,
                                     dPutFloat, nullptr, dPutBoolean, dPutText,   nullptr,
                                     dPutEnumerated, nullptr, nullptr, nullptr,   nullptr,
                                     dPutString, nullptr, nullptr};

void putU32(std::string& s, std::uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
// Reads what putU32 wrote, in the same byte order. The caller keeps pos within the string; beyond
// it the unsigned subtraction would wrap and let the read through. On failure pos does not move.
bool getU32(const std::string& s, size_t& pos, std::uint32_t* v) {
  if (s.size() - pos < 4) return false;
  std::memcpy(v, s.data() + pos, 4);
  pos += 4;
  return true;
}

}  // namespace

// The layout is a four-byte mark, then for each entry the key, the type, the length and the value
// bytes. One 32-bit integer takes 4 + 12 + 4 = 20 bytes. An empty list gives the mark alone, which
// parseDescriptor accepts as no entries.
std::string serializeDescriptor(const std::vector<DescriptorEntry>& entries) {
  std::string s = "CVDS";
  for (const auto& e : entries) {
    putU32(s, e.key);
    putU32(s, e.type);
    putU32(s, static_cast<std::uint32_t>(e.value.size()));
    s += e.value;
  }
  return s;
}

// The reverse of serializeDescriptor. Callers must go by the result: when a record is cut off, the
// list can still hold the entries read before it.
bool parseDescriptor(const std::string& bytes, std::vector<DescriptorEntry>* entries) {
  entries->clear();
  if (bytes.size() < 4 || bytes.compare(0, 4, "CVDS") != 0) return false;
  size_t pos = 4;
  while (pos < bytes.size()) {
    // Tested before the next record is read, so a list of exactly the maximum length is accepted
    // and one more is refused.
    if (entries->size() >= Nuvel::kMaxParameterRecords) {
      entries->clear();
      return false;
    }
    DescriptorEntry e;
    std::uint32_t len = 0;
    if (!getU32(bytes, pos, &e.key) || !getU32(bytes, pos, &e.type) || !getU32(bytes, pos, &len)) return false;
    // Compared with the bytes that are left instead of adding len to pos, so a huge length cannot
    // overflow the sum.
    if (len > bytes.size() - pos) return false;
    e.value.assign(bytes, pos, len);
    pos += len;
    entries->push_back(std::move(e));
  }
  return true;
}

namespace {

// "kORg" or "0x6B4F5267"; false for anything else.
bool parseCode(const std::string& text, std::uint32_t* out) {
  // Length decides first: four characters are taken as they stand, even if they look like the
  // start of a hex number. Both forms end in the same value: "kORg" is 0x6B4F5267.
  if (text.size() == 4) {
    *out = (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
    return true;
  }
  if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  std::uint32_t v = 0;
  for (size_t i = 2; i < 10; ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    // Each digit shifts in four bits, and the eight digits fill the 32 bits exactly.
    v = v << 4 | std::uint32_t(d);
  }
  *out = v;
  return true;
}

// Accepts an optional sign and decimal digits, nothing else. The limit of 11 characters is the
// length of -2147483648; it also keeps the sum far inside a long long, so the range can be tested
// at the end. 2147483648 passes the length test and fails that one.
bool parseInt32(const std::string& text, std::int32_t* out) {
  if (text.empty() || text.size() > 11) return false;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

// Reads one record per line, such as "kORg long 35", into the form that the descriptor readers
// expect. It is all or nothing: after an error both lists are empty and the message names the
// line. When lines is given, its element i is the line number of entry i; skipped lines count in
// the numbering.
bool parseDescriptorText(const std::string& text, std::vector<DescriptorEntry>* entries, std::string* error,
                         std::vector<int>* lines) {
  entries->clear();
  if (lines) lines->clear();
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // After a last line without a newline this goes one past the end, which ends the loop.
    pos = end + 1;
    ++lineNumber;
    // Takes off the carriage return of files with CR LF line ends, which would otherwise become
    // part of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines (spaces and tabs alone) and comments hold no record.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    auto fail = [&](const char* why) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
      entries->clear();
      if (lines) lines->clear();
      return false;
    };
    // Splits at the first two spaces; later ones belong to the value. A code that contains a space
    // therefore has to be given in hex. A text may be empty, but the space after the type must be
    // there.
    const size_t a = line.find(' ');
    const size_t b = a == std::string::npos ? std::string::npos : line.find(' ', a + 1);
    if (b == std::string::npos) return fail("expected CODE TYPE VALUE");
    if (entries->size() >= Nuvel::kMaxParameterRecords)
      return fail(("more than " + std::to_string(Nuvel::kMaxParameterRecords) + " records").c_str());
    DescriptorEntry e;
    if (!parseCode(line.substr(0, a), &e.key) || e.key == 0) return fail("the code is not four characters or 0x and eight hex digits");
    if (!parseCode(line.substr(a + 1, b - a - 1), &e.type)) return fail("unknown type");
    const std::string value = line.substr(b + 1);
    if (e.type == kTypeLong) {
      std::int32_t v = 0;
      if (!parseInt32(value, &v)) return fail("the value is not a 32-bit integer");
      // The same raw bytes that putValue stores, so dGetInteger finds the size it checks for.
      e.value.assign(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (e.type == kTypeBool) {
      if (value != "0" && value != "1") return fail("a boolean is 0 or 1");
      const Boolean v = value == "1" ? 1 : 0;
      e.value.assign(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (e.type == kTypeText) {
      // Undoes the escapes: backslash n becomes a newline and a doubled backslash a single one.
      // The inner ++i steps onto the escaped character, which the loop then passes over, so a\nb
      // gives three bytes.
      for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
          e.value += value[i];
          continue;
        }
        if (++i == value.size()) return fail("a backslash ends the text");
        if (value[i] == 'n') e.value += '\n';
        else if (value[i] == '\\') e.value += '\\';
        else return fail("unknown escape in the text");
      }
    } else {
      return fail("the type is not long, bool or TEXT");
    }
    entries->push_back(std::move(e));
    // Added together with the entry, which keeps the two lists the same length.
    if (lines) lines->push_back(lineNumber);
  }
  return true;
}

// ------------------------------------------------------------ document

HostDocument::HostDocument() { g_current = this; }

// The thread is joined first: it writes into this object's members, and destroying a joinable
// std::thread would end the program. The handles are deleted directly, because disposeHandle would
// erase from the set while the loop walks it.
HostDocument::~HostDocument() {
  if (decoder_.joinable()) decoder_.join();
  releaseScriptingObjects();
  for (Handle h : handles_) delete body(h);
  if (g_current == this) g_current = nullptr;
}

HostDocument* HostDocument::current() { return g_current; }

// Copies the bytes into a new block and records it in handles_. The document owns it until
// disposeHandle or the destructor.
Handle HostDocument::newHandle(const std::string& bytes) {
  auto* h = new HostHandle;
  h->bytes.assign(bytes.begin(), bytes.end());
  Handle handle = reinterpret_cast<Handle>(h);
  handles_.insert(handle);
  return handle;
}
bool HostDocument::isHandle(Handle h) const { return handles_.count(h) != 0; }
// Returns a copy; a handle that is not in the set gives an empty string, the same as an empty
// handle.
std::string HostDocument::handleBytes(Handle h) const {
  if (!isHandle(h)) return std::string();
  return std::string(body(h)->bytes.begin(), body(h)->bytes.end());
}
void HostDocument::disposeHandle(Handle h) {
  // Erasing is also the test, so unknown handles end here. The record and the descriptor
  // parameters are cleared if they name this handle: a filter may dispose of either, and
  // parameterBytes and recordedDescriptor must then report none.
  if (!handles_.erase(h)) return;
  if (record_.parameters == h) record_.parameters = nullptr;
  if (descriptorParameters_.descriptor == h) descriptorParameters_.descriptor = nullptr;
  delete body(h);
}

void HostDocument::setDescriptor(const std::string& bytes, std::int16_t playInfo) {
  descriptorParameters_.descriptor = newHandle(bytes);
  descriptorParameters_.playInfo = playInfo;
}
// Returns the descriptor that is in place now: the one given to setDescriptor or one the filter
// has put there since.
bool HostDocument::recordedDescriptor(std::string* bytes) const {
  if (!descriptorParameters_.descriptor) return false;
  *bytes = handleBytes(descriptorParameters_.descriptor);
  return true;
}
void HostDocument::setParameters(const std::string& bytes) { record_.parameters = newHandle(bytes); }
bool HostDocument::parameterBytes(std::string* bytes) const {
  // The field lies in the record, which the filter can write, so the handle is checked again
  // before its bytes are copied.
  if (!record_.parameters || !isHandle(record_.parameters)) return false;
  *bytes = handleBytes(record_.parameters);
  return true;
}

void HostDocument::progress(std::int32_t done, std::int32_t total) {
  ++progressCalls_;
  if (progressListener_) progressListener_(done, total);
  // A rectangle counts as set when one of its edges is not zero. The counter goes up once per
  // call, however many of the three rectangles are still set.
  auto set = [](const Rect& r) { return r.top || r.left || r.bottom || r.right; };
  if (set(record_.inRect) || set(record_.outRect) || set(record_.maskRect)) ++staleRects_;
}

std::uint16_t HostDocument::sample(int x, int y, int plane) const {
  // Samples are interleaved by pixel. In a picture 100 wide with 3 planes, plane 1 of pixel (2, 1)
  // is at (1 * 100 + 2) * 3 + 1 = 307. The cast makes the product 64-bit on 64-bit systems, where
  // an int could overflow.
  return at((static_cast<size_t>(y) * width_ + x) * planes_ + plane);
}

// Puts the samples in the 16-bit store and empties the 8-bit one. Just one of the two may be
// filled, because other methods test bytes_.empty() to see where the picture is; shrink_to_fit
// asks for the memory back.
void HostDocument::setImage(int width, int height, int planes, int bits, std::int16_t imageMode,
                            std::vector<std::uint16_t> samples, bool transparency) {
  width_ = width;
  height_ = height;
  planes_ = planes;
  bits_ = bits;
  imageMode_ = imageMode;
  samples_ = std::move(samples);
  bytes_.clear();
  bytes_.shrink_to_fit();
  transparency_ = transparency;
}

// The counterpart for 8-bit pictures: one byte per sample in bytes_, with samples_ emptied.
void HostDocument::setImage8(int width, int height, int planes, std::int16_t imageMode,
                             std::vector<std::uint8_t> samples, bool transparency) {
  width_ = width;
  height_ = height;
  planes_ = planes;
  bits_ = 8;
  imageMode_ = imageMode;
  bytes_ = std::move(samples);
  samples_.clear();
  samples_.shrink_to_fit();
  transparency_ = transparency;
}

void HostDocument::setResolution(double horizontal, double vertical) {
  // The record's Fixed holds at most 32767; nonsense falls back to 72.
  auto sane = [](double v) { return v >= 1 && v <= 32767 ? v : 72.0; };
  // Each axis is judged alone: 300 by 0 becomes 300 by 72. A NaN fails both comparisons and also
  // gives 72.
  hRes_ = sane(horizontal);
  vRes_ = sane(vertical);
}

namespace {

// Judged by the suffix alone; the file is not opened.
bool isTiff(const QString& path) {
  return path.endsWith(".tif", Qt::CaseInsensitive) || path.endsWith(".tiff", Qt::CaseInsensitive);
}

}  // namespace

// Tries the readers in turn, each passing on a file that is not its own: CMYK TIFF, a photo whose
// header can be read at once, other photos, and last Qt. In the second case true means the header
// was good, not that the pixels were; a decoding error shows up in awaitPixels.
bool HostDocument::load(const QString& path, QString* error) {
  sourcePath_ = QFileInfo(path).absoluteFilePath();
  if (isTiff(path)) {
    PhotoData photo;
    const PhotoRead read = readCmykTiff(path, &photo, error);
    if (read == PhotoRead::Read) {
      sayNotes(photo);
      setPhoto(std::move(photo));
    }
    // A reader that knows the format but fails ends the search, so its own message is kept.
    // NotOurs alone goes on to the next reader.
    if (read != PhotoRead::NotOurs) return read == PhotoRead::Read;
  }
  PhotoData header;
  if (readPhotoHeader(path, &header) == PhotoRead::Read) {
    startDecode(path, std::move(header));
    return true;
  }
  const PhotoRead read = readPhoto(path, fileOptions_, *this, error);
  if (read != PhotoRead::NotOurs) return read == PhotoRead::Read;
  return loadThroughQImage(path, error);
}

// Takes over a whole photo, moving its samples into the store that fits its depth. Called twice
// for a photo decoded on the thread: with the bare header, then with the samples.
void HostDocument::setPhoto(PhotoData photo) {
  if (photo.bits == 8)
    setImage8(photo.width, photo.height, photo.planes, photo.mode, std::move(photo.bytes), photo.transparency);
  else
    setImage(photo.width, photo.height, photo.planes, photo.bits, photo.mode, std::move(photo.samples),
             photo.transparency);
  setIccProfile(std::move(photo.icc));
  setResolution(photo.hRes, photo.vRes);
  setPhotoFile(std::move(photo.file));
}

// The document takes the header's size, mode, profile and resolution now
// (the filter record is made from them) and its samples when the decode has
// ended; until then it holds none.
void HostDocument::startDecode(const QString& path, PhotoData header) {
  // A copy is kept before the header is moved from, because awaitPixels compares the decoded photo
  // with it.
  header_ = std::make_unique<PhotoData>(header);
  PhotoData shape = std::move(header);
  shape.bytes.clear();
  shape.samples.clear();
  setPhoto(std::move(shape));
  decodeOk_ = true;
  decodeError_.clear();
  decodePath_ = path;
  // The thread gets its own copy of the options, so a later change to fileOptions_ does not reach
  // it.
  const FileOptions options = fileOptions_;
  decoded_ = std::make_unique<PhotoData>();
  // The thread writes through these pointers into the document. Until the join, nobody else may
  // use their targets, and the document has to stay where it is.
  PhotoData* out = decoded_.get();
  bool* ok = &decodeOk_;
  QString* why = &decodeError_;
  decoder_ = std::thread([path, options, out, ok, why] {
    *ok = readPhotoData(path, options, out, why) == PhotoRead::Read;
  });
}

// Waits for the decode and puts its samples in place. Joining makes the thread not joinable, so
// the block runs once per decode; later calls just repeat the stored outcome. Everything that
// touches samples for the filter calls this first.
bool HostDocument::awaitPixels(QString* error) {
  if (decoder_.joinable()) {
    decoder_.join();
    const PhotoData& h = *header_;
    PhotoData& d = *decoded_;
    // The header promised what the record offers: the decoded photo must
    // be that photo (a file replaced meanwhile is not).
    if (decodeOk_ && (d.width != h.width || d.height != h.height || d.planes != h.planes || d.bits != h.bits ||
                      d.mode != h.mode || d.transparency || d.icc != h.icc || d.hRes != h.hRes || d.vRes != h.vRes)) {
      decodeOk_ = false;
      decodeError_ =
          QCoreApplication::translate("corvanta-host", "Cannot read the image %1: it changed while it was read")
              .arg(decodePath_);
    }
    if (decodeOk_) {
      sayNotes(d);
      setPhoto(std::move(d));
    } else {
      // The filter is running on the header's promise: it is served blank
      // samples (a request never fails, which would end it with the
      // plug-in's error report) and its abort test says yes, so that it
      // stops at its next test. Nothing of it is written.
      bytes_.assign(static_cast<size_t>(width_) * height_ * planes_, 0);
      samples_.clear();
      cancel_ = true;
    }
    decoded_.reset();
  }
  // The error text is optional, since the filter's callbacks call this without one.
  if (!decodeOk_ && error) *error = decodeError_;
  return decodeOk_;
}

// The last reader in the chain. It checks the size from the header, decodes, looks for damage that
// Qt does not report, and copies the picture into 16-bit samples. Each refusal sets the error and
// returns false before the document's samples are replaced.
bool HostDocument::loadThroughQImage(const QString& path, QString* error) {
  QImageReader reader(path);
  // The editor's document size limit: the record's coordinates are 16-bit.
  // Qt's readers log what they find wrong in the header too (libjpeg's
  // "JPEG datastream contains no image"): the refusal says it in one line.
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const QSize size = reader.size();
  qInstallMessageHandler(before);
  // The size gate of every outside image (ReaderLimits.h): a size that
  // cannot be read from the header, or beyond the limits, is refused before
  // anything is decoded.
  if (!size.isValid() || size.width() < 1 || size.height() < 1) {
    // Said as the window says it: a file missing or not opened, one no
    // reader takes, or one whose header gives no size.
    namespace FF = Nuvel::Document::FileFormat;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      *error = FF::UnopenedPictureText(path, file.errorString(), path);
      return false;
    }
    // A file cut inside its header (a PBM, PGM, PPM, XPM or ICO whose first
    // bytes say so) is said as cut short, one no reader takes as not a
    // picture, one whose header gives no size as damaged.
    const QByteArray bytes = file.read(4096);
    const QtUnread why = qtUnreadKind(bytes, reader.format());
    // True when a Qt reader has recognised the format. It separates a damaged picture from a file
    // that is no picture at all.
    const bool known = !reader.format().isEmpty() && reader.error() != QImageReader::UnsupportedFormatError;
    if (why.kind == QtUnread::CutShort && (known || qtHeaderBegins(bytes)))
      *error = FF::DamagedPictureText(path, path);
    else if (!known)
      *error = FF::NotAPictureText(path, path);
    else
      *error = FF::MalformedPictureText(path, path);
    return false;
  }
  // The product saturates instead of wrapping, so an enormous size cannot come out as a small
  // number and pass.
  if (Nuvel::Document::FileFormat::mulSaturated(std::uint64_t(size.width()), std::uint64_t(size.height())) >
      Nuvel::Document::FileFormat::ReaderLimits::current().maxPixels) {
    *error = QCoreApplication::translate("corvanta-host", "The image is too large: %1").arg(path);
    return false;
  }
  // The limit for one side, below the 32767 of a signed 16-bit coordinate: prepareRecord casts
  // width and height to that type.
  if (size.width() > 30000 || size.height() > 30000) {
    *error = QCoreApplication::translate("corvanta-host", "The image is too large: %1").arg(path);
    return false;
  }
  // Asked before the read, because a reader whose image has been read may return an empty format.
  // The checks below need it.
  const QByteArray format = reader.format();
  // Qt's readers log what they find wrong ("XPM pixels missing on image
  // line 1"): the refusal below says it in one line.
  const QtMessageHandler logged = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QImage image = reader.read();
  qInstallMessageHandler(logged);
  if (image.isNull()) {
    // Said in the plain form of the window's picture boxes: not a picture
    // at all (a file the icon reader took for a cursor), cut short, or data
    // that do not follow the format.
    namespace FF = Nuvel::Document::FileFormat;
    QFile file(path);
    const QtUnread why = file.open(QIODevice::ReadOnly) ? qtUnreadKind(file.readAll(), format) : QtUnread();
    *error = why.kind == QtUnread::NotThisFormat ? FF::NotAPictureText(path, path)
             : why.kind == QtUnread::CutShort    ? FF::DamagedPictureText(path, path)
                                                 : FF::MalformedPictureText(path, path);
    return false;
  }
  // Qt's GIF and XBM readers hand back what a cut or damaged file holds
  // without a word: taken as the project's readers take such a file (cut
  // short: refused unless --accept-partial; corrupt: painted as read), and
  // said.
  {
    QFile file(path);
    const QtPictureDamage damage = file.open(QIODevice::ReadOnly)
                                       ? qtPictureDamage(file.readAll(), format, image.width(), image.height())
                                       : QtPictureDamage();
    // Serves just to carry the notes to sayNotes; its other fields are not used.
    PhotoData said;
    if (damage.kind == QtPictureDamage::CutShort) {
      namespace FF = Nuvel::Document::FileFormat;
      if (!fileOptions_.acceptPartial) {
        *error = QCoreApplication::translate("corvanta-host", "%1 (--accept-partial paints what it holds)")
                     .arg(FF::DamagedPictureText(path, path));
        return false;
      }
      said.notes << QCoreApplication::translate("corvanta-host",
                                                "the image %1 is damaged: %2; painting what it holds (--accept-partial)")
                        .arg(path, damage.what);
    } else if (damage.kind == QtPictureDamage::Corrupt) {
      said.notes << QCoreApplication::translate("corvanta-host", "the image %1 is damaged: %2; painting it as read")
                        .arg(path, QCoreApplication::translate("corvanta-host", "The image data is corrupt (%1: %2)")
                                       .arg(QString::fromLatin1(format.toUpper()), damage.what));
    }
    sayNotes(said);
  }
  // Tested again on the decoded image, whose size need not be the one the header gave.
  if (image.width() > 30000 || image.height() > 30000) {
    *error = QCoreApplication::translate("corvanta-host", "The image is too large: %1").arg(path);
    return false;
  }
  const QImage::Format f = image.format();
  // The formats with 16 bits per channel; all others are treated as 8-bit.
  const bool deep = f == QImage::Format_Grayscale16 || f == QImage::Format_RGBA64 ||
                    f == QImage::Format_RGBX64 || f == QImage::Format_RGBA64_Premultiplied;
  const bool grey = f == QImage::Format_Grayscale8 || f == QImage::Format_Grayscale16;
  width_ = image.width();
  height_ = image.height();
  // Grey images have one plane, all others three. Transparency is not kept on this route.
  planes_ = grey ? 1 : 3;
  bits_ = deep ? 16 : 8;
  imageMode_ = grey ? (deep ? plugInModeGray16 : plugInModeGrayScale) : (deep ? plugInModeRGB48 : plugInModeRGBColor);
  bytes_.clear();
  // Even an 8-bit picture is held in the 16-bit store here, with bytes_ empty. serveRect and
  // commitOutput therefore have a branch for 8-bit requests on 16-bit storage.
  samples_.assign(static_cast<size_t>(width_) * height_ * planes_, 0);
  if (grey) {
    image = image.convertToFormat(deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
  } else {
    // Brings palettes and the other layouts to one of two known forms, which the loops below can
    // read by plain index.
    image = image.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
  }
  for (int y = 0; y < height_; ++y) {
    // Qt may pad its lines, so the start of each is asked for instead of being worked out from the
    // width.
    const uchar* line = image.constScanLine(y);
    std::uint16_t* out = &samples_[static_cast<size_t>(y) * width_ * planes_];
    for (int x = 0; x < width_; ++x) {
      if (grey && deep) {
        const std::uint16_t v = reinterpret_cast<const std::uint16_t*>(line)[x];
        // Scales 0..65535 to the 0..32768 of 16-bit samples, rounded to nearest: 65535 becomes
        // 32768 and 32768 becomes 16384. The largest sum, 2147483647, still fits 32 bits.
        out[x] = static_cast<std::uint16_t>((v * 32768u + 32767u) / 65535u);
      } else if (grey) {
        out[x] = line[x];
      } else if (deep) {
        // RGBX64 has four 16-bit values per pixel, hence the step of 4; the fourth is skipped.
        const std::uint16_t* p = reinterpret_cast<const std::uint16_t*>(line) + 4 * x;
        for (int c = 0; c < 3; ++c) out[3 * x + c] = static_cast<std::uint16_t>((p[c] * 32768u + 32767u) / 65535u);
      } else {
        for (int c = 0; c < 3; ++c) out[3 * x + c] = line[3 * x + c];
      }
    }
  }
  return true;
}

// Offers the painting to the project's writers first and to Qt for the formats they leave. A
// decode that was not awaited blocks saving even if its thread has finished, since its samples are
// not in the document yet.
bool HostDocument::save(const QString& path, QString* error) const {
  if (decoder_.joinable() || !decodeOk_) {
    // Nothing of a photo that is still being read, or could not be.
    *error = decodeOk_ ? QCoreApplication::translate("corvanta-host", "Cannot write the image %1").arg(path)
                       : decodeError_;
    return false;
  }
  const PhotoWrite wrote = writePainting(path, fileOptions_, *this, error);
  if (wrote != PhotoWrite::NotOurs) return wrote == PhotoWrite::Written;
  return saveThroughQImage(path, error);
}

bool HostDocument::saveThroughQImage(const QString& path, QString* error) const {
  // The painting as Qt's writer of the suffix takes it, what that format
  // does not hold said.
  QImage image;
  if (!qtPaintingImage(path, fileOptions_, *this, &image, error)) return false;
  // As the format manager writes: a temporary file beside the target,
  // renamed over it once complete, so that the old file stays until then.
  const QFileInfo target(path);
  using Nuvel::Document::FileFormat::FileFormatManager;
  // Being in the target's own folder keeps the rename within one file system, where it replaces
  // the old file in a single step.
  QTemporaryFile temporary(target.absoluteDir().filePath(QLatin1String(FileFormatManager::TemporaryFileTemplate)));
  // The reason of a failure in the system's words where it gives one.
  QString why;
  bool ok = temporary.open();
  if (!ok) why = temporary.errorString();
  // The listener gets the name here and an empty one after the close, whether the write worked or
  // not.
  if (ok && temporaryListener_) temporaryListener_(temporary.fileName());
  if (ok) {
    const bool written = image.save(&temporary, target.suffix().toLatin1().constData());
    // flush stands first so that it runs even when the image writer failed; its error may give the
    // better reason.
    ok = temporary.flush() && written && temporary.error() == QFileDevice::NoError;
    if (!ok && temporary.error() != QFileDevice::NoError) why = temporary.errorString();
  }
  // flush hands the data to the system, fsync waits for the disk. It comes before the rename, so
  // that the target's name does not move to contents that are not stored yet.
  if (ok && ::fsync(temporary.handle()) != 0) {
    ok = false;
    why = QString::fromLocal8Bit(std::strerror(errno));
  }
  if (ok) {
    // umask can be read only by setting it, so it is set to 0 and put back at once. QTemporaryFile
    // makes its file private to the owner; this gives the usual rights instead, for example 0666 &
    // ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temporary.handle(), 0666 & ~mask);
    ok = ::rename(QFile::encodeName(temporary.fileName()).constData(),
                  QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    // After the rename there is no temporary left to delete. On failure auto-remove stays on and
    // cleans it up.
    if (ok) temporary.setAutoRemove(false);
    else why = QString::fromLocal8Bit(std::strerror(errno));
  }
  temporary.close();
  if (temporaryListener_) temporaryListener_(QString());
  if (!ok) {
    *error = why.isEmpty()
                 ? QCoreApplication::translate("corvanta-host", "Cannot write the image %1").arg(path)
                 : QCoreApplication::translate("corvanta-host", "Cannot write the image %1: %2").arg(path, why);
    return false;
  }
  return true;
}

// Fills the filter record from the loaded picture, so it has to run after load; the samples
// themselves may still be decoding. With Mode::ChannelPorts it adds the channel descriptions to
// the same record.
void HostDocument::prepareRecord(Mode mode) {
  Handle parameters = record_.parameters;
  std::memset(&record_, 0, sizeof record_);
  // The parameter handle is the one field carried over the clearing, so parameters set earlier, or
  // left by a previous run, reach the filter.
  record_.parameters = parameters;
  record_.abortProc = cbAbort;
  record_.progressProc = cbProgress;
  // Height goes before width in Point, and top and left before bottom and right in Rect.
  record_.imageSize = Point{static_cast<std::int16_t>(height_), static_cast<std::int16_t>(width_)};
  record_.planes = static_cast<std::int16_t>(planes_);
  record_.filterRect = Rect{0, 0, static_cast<std::int16_t>(height_), static_cast<std::int16_t>(width_)};
  record_.background = RGBColor{65535, 65535, 65535};
  record_.foreground = RGBColor{0, 0, 0};
  record_.maxSpace = 256 << 20;
  record_.bufferSpace = 64 << 20;
  record_.hostSig = code("8BIM");
  record_.imageMode = imageMode_;
  // Fixed is a 16.16 number: 72 becomes 4718592. The cast cuts off, so 0.5 is added to round.
  // setResolution keeps the value at 32767 or less, which still fits.
  record_.imageHRes = static_cast<Fixed>(hRes_ * 65536.0 + 0.5);
  record_.imageVRes = static_cast<Fixed>(vRes_ * 65536.0 + 0.5);
  record_.wholeSize = record_.imageSize;
  record_.bufferProcs = &g_bufferProcs;
  record_.resourceProcs = &g_resourceProcs;
  record_.handleProcs = &g_handleProcs;
  record_.filterCase = filterCaseFlatImageNoSelection;
  record_.advanceState = cbAdvance;
  record_.colorServices = cbColorServices;
  record_.propertyProcs = &g_propertyProcs;
  // The transparency plane is the last one: of 4 planes with transparency, 3 are colour and plane
  // 3 is the transparency.
  const int colour = transparency_ ? planes_ - 1 : planes_;
  if (transparency_) {
    // A layer with transparency: its colour planes, then the transparency
    // plane, which the filter may change.
    record_.filterCase = filterCaseEditableTransparencyNoSelection;
    record_.inLayerPlanes = record_.outLayerPlanes = static_cast<std::int16_t>(colour);
    record_.inTransparencyMask = record_.outTransparencyMask = 1;
  } else {
    record_.inNonLayerPlanes = record_.outNonLayerPlanes = static_cast<std::int16_t>(planes_);
  }
  // The document's profile, as an editor offers it.
  record_.canUseICCProfiles = 1;
  if (!icc_.empty() && icc_.size() < static_cast<size_t>(kMaxHandleSize)) {
    // The handle is reused from one call to the next, and made anew if the filter has disposed of
    // it.
    if (!iccHandle_ || !isHandle(iccHandle_)) iccHandle_ = newHandle(icc_);
    record_.iCCprofileData = iccHandle_;
    record_.iCCprofileSize = static_cast<std::int32_t>(icc_.size());
  }
  // This structure is not part of the record cleared above, so the descriptor and play info from
  // setDescriptor are still in it.
  descriptorParameters_.descriptorParametersVersion = 1;
  descriptorParameters_.readDescriptorProcs = &g_readProcs;
  descriptorParameters_.writeDescriptorProcs = &g_writeProcs;
  record_.descriptorParameters = &descriptorParameters_;
  record_.errorString = &errorString_;
  record_.sSPBasic = &g_basic;
  record_.depth = bits_;
  about_ = AboutRecord{};
  about_.sSPBasic = &g_basic;

  if (mode == Mode::ChannelPorts) {
    // One channel per plane; port n + 1 reads plane n, 0x100 | (n + 1) writes it.
    // The colour planes make the composite list; the transparency plane is
    // the target's transparency.
    channels_.assign(static_cast<size_t>(planes_), ReadChannelDesc{});
    for (int p = 0; p < planes_; ++p) {
      ReadChannelDesc& c = channels_[static_cast<size_t>(p)];
      c.minVersion = c.maxVersion = 1;
      // Links the colour planes and stops there: with 3 colour planes and transparency, 0 leads to
      // 1, 1 to 2, and both 2 and 3 end in null.
      c.next = p + 1 < colour ? &channels_[static_cast<size_t>(p + 1)] : nullptr;
      c.port = reinterpret_cast<PIChannelPort>(static_cast<std::uintptr_t>(p + 1));
      c.writePort = reinterpret_cast<PIChannelPort>(static_cast<std::uintptr_t>(0x100 | (p + 1)));
      c.bounds = VRect{0, 0, height_, width_};
      c.depth = bits_;
      c.target = c.shown = 1;
    }
    doc_ = ReadImageDocumentDesc{};
    doc_.minVersion = doc_.maxVersion = 1;
    doc_.imageMode = imageMode_;
    doc_.depth = bits_;
    doc_.bounds = VRect{0, 0, height_, width_};
    doc_.hResolution = record_.imageHRes;
    doc_.vResolution = record_.imageVRes;
    doc_.targetCompositeChannels = channels_.empty() ? nullptr : &channels_[0];
    if (transparency_) doc_.targetTransparency = doc_.mergedTransparency = &channels_[static_cast<size_t>(colour)];
    record_.channelPortProcs = &g_channelPortProcs;
    record_.documentInfo = &doc_;
    record_.newerHostData = &newer_;
  }
}

// Takes the optional services out of a record that is already prepared, so it has to follow
// prepareRecord, which would put them back. Properties stay within reach through the older field.
void HostDocument::makeMinimal() {
  record_.progressProc = nullptr;
  record_.abortProc = nullptr;
  record_.colorServices = nullptr;
  record_.resourceProcs = nullptr;
  record_.getPropertyObsolete = g_propertyProcs.getPropertyProc;
  record_.propertyProcs = nullptr;
}

// Checks a request and copies the planes lo..hi of a rectangle into buf, setting data and rowBytes
// to match. With data null it stops after the check. The pointer is good until buf is used for the
// next request.
bool HostDocument::serveRect(const Rect& r, int lo, int hi, int b, std::vector<unsigned char>& buf, void** data,
                             std::int32_t* rowBytes, bool mask) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const Rect& f = record_.filterRect;
  // An empty rectangle is refused too; advanceState leaves those out before it calls. The planes
  // of a mask are not looked at.
  if (w <= 0 || h <= 0 || r.left < f.left || r.top < f.top || r.right > f.right || r.bottom > f.bottom ||
      (!mask && (lo < 0 || hi < lo || hi >= planes_))) {
    refuse("rectangle or planes outside the image");
    return false;
  }
  // Only checked: the caller serves the document's own rows.
  if (!data) return true;
  const int n = mask ? 1 : hi - lo + 1;
  // Rows carry 16 bytes of padding, as an editor's tiles might. Every byte
  // of a row is written below (the padding with zeros), so the buffer is
  // only resized, not cleared first.
  const size_t samples = static_cast<size_t>(w) * n;
  // For 100 pixels, 3 planes and 1 byte per sample this is 316. commitOutput works out the same
  // length again, so the padding must be changed in both.
  const size_t row = samples * b + 16;
  buf.resize(row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    unsigned char* out = buf.data() + static_cast<size_t>(y) * row;
    std::memset(out + samples * b, 0, 16);
    // The index of the row's first sample, at plane lo of the leftmost pixel.
    const size_t first = (static_cast<size_t>(r.top + y) * width_ + r.left) * planes_ + lo;
    // The mask is 255 throughout: there is no selection, so every pixel counts in full.
    if (mask) {
      if (b == 1) {
        std::memset(out, 255, samples);
      } else {
        const std::uint16_t v = 255;
        for (size_t i = 0; i < samples; ++i) std::memcpy(out + i * 2, &v, 2);
      }
    } else if (!bytes_.empty() && b == 1) {
      // 8-bit documents: the planes lo..hi of each pixel.
      const std::uint8_t* in = &bytes_[first];
      // Three copies with one result, from the cheapest on: whole rows, a single plane by stride,
      // and a run of planes pixel by pixel.
      if (n == planes_) {
        std::memcpy(out, in, samples);
      } else if (n == 1) {
        for (int x = 0; x < w; ++x) out[x] = in[static_cast<size_t>(x) * planes_];
      } else {
        for (int x = 0; x < w; ++x)
          for (int p = 0; p < n; ++p) out[static_cast<size_t>(x) * n + p] = in[static_cast<size_t>(x) * planes_ + p];
      }
    } else if (bytes_.empty() && b == 2) {
      // 16-bit documents: the samples as they are held.
      const std::uint16_t* in = &samples_[first];
      if (n == planes_) {
        std::memcpy(out, in, samples * 2);
      } else {
        for (int x = 0; x < w; ++x)
          for (int p = 0; p < n; ++p)
            std::memcpy(out + (static_cast<size_t>(x) * n + p) * 2, &in[static_cast<size_t>(x) * planes_ + p], 2);
      }
    } else {
      // The remaining case, such as an 8-bit picture kept in 16-bit samples by the Qt reader: each
      // sample is fetched by itself and narrowed when the filter wants bytes.
      for (int x = 0; x < w; ++x)
        for (int p = 0; p < n; ++p) {
          const std::uint16_t v = at(first + static_cast<size_t>(x) * planes_ + p);
          if (b == 1) {
            out[(static_cast<size_t>(x) * n + p)] = static_cast<unsigned char>(v);
          } else {
            std::memcpy(out + (static_cast<size_t>(x) * n + p) * 2, &v, 2);
          }
        }
    }
  }
  *data = buf.data();
  *rowBytes = static_cast<std::int32_t>(row);
  return true;
}

// Copies what the filter wrote in outBuf_ back into the document. This happens when the next
// request comes, not when the filter writes, so the last rectangle needs one more call after the
// filter has finished with it.
void HostDocument::commitOutput() {
  if (!outPending_) return;
  // Cleared before the copy, so one rectangle is not written back twice.
  outPending_ = false;
  // The stored request is used, because by now the filter has put its next rectangle in the
  // record.
  const Rect r = pendingOut_;
  const int w = r.right - r.left, h = r.bottom - r.top, n = pendingHi_ - pendingLo_ + 1, b = bytesPerSample();
  const size_t row = static_cast<size_t>(w) * n * b + 16;
  if (outBuf_.size() < row * static_cast<size_t>(h)) return;
  for (int y = 0; y < h; ++y) {
    const unsigned char* in = outBuf_.data() + static_cast<size_t>(y) * row;
    const size_t first = (static_cast<size_t>(r.top + y) * width_ + r.left) * planes_ + pendingLo_;
    if (!bytes_.empty() && b == 1) {
      std::uint8_t* out = &bytes_[first];
      // The reverse of the copies in serveRect: planes outside the requested range keep their
      // samples.
      if (n == planes_) {
        std::memcpy(out, in, static_cast<size_t>(w) * n);
      } else if (n == 1) {
        for (int x = 0; x < w; ++x) out[static_cast<size_t>(x) * planes_] = in[x];
      } else {
        for (int x = 0; x < w; ++x)
          for (int p = 0; p < n; ++p) out[static_cast<size_t>(x) * planes_ + p] = in[static_cast<size_t>(x) * n + p];
      }
      continue;
    }
    for (int x = 0; x < w; ++x)
      for (int p = 0; p < n; ++p) {
        std::uint16_t v;
        if (b == 1) {
          v = in[static_cast<size_t>(x) * n + p];
        } else {
          std::memcpy(&v, in + (static_cast<size_t>(x) * n + p) * 2, 2);
          // 32768 is the top of the 16-bit range, so a value of 40000 from the filter is stored as
          // 32768.
          v = std::min<std::uint16_t>(v, 32768);
        }
        store(first + static_cast<size_t>(x) * planes_ + p, v);
      }
  }
}

// Serves the filter's next request. The order matters: the pixels have to be there, then the
// previous output is written back, and after that new rectangles are served, so that input
// overlapping the last output shows the painted samples.
OSErr HostDocument::advanceState() {
  ++advanceCalls_;
  awaitPixels();
  commitOutput();
  FilterRecord& fr = record_;
  // A rectangle without area means that nothing is asked for, not an error.
  auto empty = [](const Rect& r) { return r.right <= r.left || r.bottom <= r.top; };
  // Cleared first, so the pointers of an earlier request do not remain for a part that is not
  // asked for now.
  fr.inData = fr.outData = fr.maskData = nullptr;
  fr.inRowBytes = fr.outRowBytes = fr.maskRowBytes = 0;
  const int b = bytesPerSample();
  // Whether a rectangle of planes lo..hi can be the document's own rows (an
  // 8-bit document, every plane), and those rows.
  auto wholePixels = [&](int lo, int hi) { return !bytes_.empty() && b == 1 && lo == 0 && hi == planes_ - 1; };
  auto ownRows = [&](const Rect& r, void** data, std::int32_t* rowBytes) {
    *data = &bytes_[(static_cast<size_t>(r.top) * width_ + r.left) * planes_];
    *rowBytes = static_cast<std::int32_t>(static_cast<size_t>(width_) * planes_);
  };
  // Depends on the output rectangle being empty. When both are asked for, the input is copied,
  // because the output may be the document's own rows and would change under the filter as it
  // reads.
  if (!empty(fr.inRect) && empty(fr.outRect) && wholePixels(fr.inLoPlane, fr.inHiPlane)) {
    // Every plane of an 8-bit document read in a call that writes nothing:
    // the filter reads the document's own rows, with nothing copied first.
    if (!serveRect(fr.inRect, fr.inLoPlane, fr.inHiPlane, b, inBuf_, nullptr, nullptr, false)) return paramErr;
    // The step from row to row is the document's full width without padding, whatever the width of
    // the rectangle.
    ownRows(fr.inRect, &fr.inData, &fr.inRowBytes);
  } else if (!empty(fr.inRect) &&
             !serveRect(fr.inRect, fr.inLoPlane, fr.inHiPlane, b, inBuf_, &fr.inData, &fr.inRowBytes, false)) {
    return paramErr;
  }
  if (!empty(fr.outRect) && wholePixels(fr.outLoPlane, fr.outHiPlane)) {
    // An 8-bit document whose every plane is asked for gives the filter its
    // own rows: what the filter writes is the document's at once, with
    // nothing to copy out before or back after.
    if (!serveRect(fr.outRect, fr.outLoPlane, fr.outHiPlane, b, outBuf_, nullptr, nullptr, false)) return paramErr;
    ownRows(fr.outRect, &fr.outData, &fr.outRowBytes);
  } else if (!empty(fr.outRect)) {
    if (!serveRect(fr.outRect, fr.outLoPlane, fr.outHiPlane, b, outBuf_, &fr.outData, &fr.outRowBytes, false))
      return paramErr;
    // Remembered for commitOutput. Rows lent directly need no such note, since there is nothing to
    // copy back.
    pendingOut_ = fr.outRect;
    pendingLo_ = fr.outLoPlane;
    pendingHi_ = fr.outHiPlane;
    outPending_ = true;
  }
  // The mask has one byte per pixel even in a 16-bit document.
  if (!empty(fr.maskRect) && !serveRect(fr.maskRect, 0, 0, 1, maskBuf_, &fr.maskData, &fr.maskRowBytes, true))
    return paramErr;
  return noErr;
}

namespace {
// The plane behind a port: read ports 1..planes, write ports 0x100 | (1..planes).
int planeOf(PIChannelPort port, bool write, int planes) {
  // Gives the plane counted from 0, or -1 for a port of the wrong kind. Port 0x102 is plane 1 for
  // writing and refused for reading; port 0 would be plane -1 and is refused as well. Bits above
  // 0x1FF are not part of a port.
  const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(port);
  if (write != ((v & 0x100) != 0)) return -1;
  const int p = static_cast<int>(v & 0xFF) - 1;
  return p >= 0 && p < planes && (v & ~std::uintptr_t(0x1FF)) == 0 ? p : -1;
}
}  // namespace

// Copies one channel's rectangle into memory laid out by the filter, with nothing scaled. Null
// arguments and wrong ports return paramErr at once; a bad rectangle or layout also goes through
// refuse.
OSErr HostDocument::readPixels(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* dest, VRect* wrote) {
  awaitPixels();
  const int p = planeOf(port, false, planes_);
  if (p < 0 || !rect || !dest || !dest->data) return paramErr;
  const VRect r = *rect;
  if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_ || r.right <= r.left || r.bottom <= r.top ||
      dest->depth != bits_ || dest->bitOffset != 0 || dest->colBits < bits_ || dest->colBits % 8 ||
      dest->rowBits % 8 || dest->rowBits < (r.right - r.left) * dest->colBits) {
    refuse("readPixels outside the channel");
    return paramErr;
  }
  unsigned char* base = static_cast<unsigned char*>(dest->data);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      // Steps are given in bits and turned into bytes here, which works because multiples of 8
      // were required above. With colBits 24 and depth 8, each third byte is written, so a channel
      // can go into interleaved memory.
      unsigned char* at = base + static_cast<size_t>(y - r.top) * (dest->rowBits / 8) +
                          static_cast<size_t>(x - r.left) * (dest->colBits / 8);
      const std::uint16_t v = sample(x, y, p);
      if (bits_ == 8)
        *at = static_cast<unsigned char>(v);
      else
        std::memcpy(at, &v, 2);
    }
  // A request is served whole or not at all, so the rectangle reported is the one asked for.
  if (wrote) *wrote = r;
  return noErr;
}

// The mirror of readPixels, with write ports. Samples go straight into the document, so nothing
// waits for commitOutput and a read that follows sees them.
OSErr HostDocument::writePixels(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* source) {
  awaitPixels();
  const int p = planeOf(port, true, planes_);
  if (p < 0 || !rect || !source || !source->data) return paramErr;
  const VRect r = *rect;
  if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_ || r.right <= r.left ||
      r.bottom <= r.top || source->depth != bits_ || source->bitOffset != 0 || source->colBits < bits_ ||
      source->colBits % 8 || source->rowBits % 8 || source->rowBits < (r.right - r.left) * source->colBits) {
    refuse("writeBasePixels outside the channel");
    return paramErr;
  }
  const unsigned char* base = static_cast<const unsigned char*>(source->data);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const unsigned char* at = base + static_cast<size_t>(y - r.top) * (source->rowBits / 8) +
                                static_cast<size_t>(x - r.left) * (source->colBits / 8);
      std::uint16_t v;
      if (bits_ == 8) {
        v = *at;
      } else {
        // The filter's memory need not be aligned for 16-bit values, so the sample is copied
        // bytewise and then limited to 32768, as in commitOutput.
        std::memcpy(&v, at, 2);
        v = std::min<std::uint16_t>(v, 32768);
      }
      store((static_cast<size_t>(y) * width_ + x) * planes_ + p, v);
    }
  return noErr;
}

}  // namespace CorvantaHost
