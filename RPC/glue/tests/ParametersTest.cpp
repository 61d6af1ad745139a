// Scripting parameters: the INFO text, the child's descriptor procedures and
// the master's conversions against an in-memory host descriptor.
#include "RPC/RpcLog.h"
#include "RPC/ScriptParams.h"
#include "RPC/glue/Glue.h"
#include "RPC/glue/GlueParameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

using namespace Nuvel;

namespace {

// ----- a host with handles and descriptors in memory
struct FakeHandle {
  std::vector<char> bytes;
};
// The returned Handle is the FakeHandle's own address under another type, so its bytes are reached
// through fh or lockHandle. resize fills them with zeros, and the caller owns the handle until
// disposeHandle.
Handle newHandle(std::int32_t size) {
  auto* h = new FakeHandle;
  h->bytes.resize(static_cast<size_t>(size));
  return reinterpret_cast<Handle>(h);
}
FakeHandle* fh(Handle h) { return reinterpret_cast<FakeHandle*>(h); }
// Counts disposeHandle calls for text and descriptor handles alike. It carries over from test to
// test, so a test that checks it sets it to 0 first.
int g_disposed = 0;
struct Descriptor;
std::set<void*> g_descriptors;  // descriptor handles are disposed as descriptors
void deleteDescriptor(void* d);
// Text handles and descriptors arrive under one Handle type but are different C++ objects. Erasing
// the address from g_descriptors tells which one it is, and also keeps ~FakeParameterHost from
// deleting the same descriptor again.
void disposeHandle(Handle h) {
  ++g_disposed;
  if (g_descriptors.erase(h))
    deleteDescriptor(h);
  else
    delete fh(h);
}
std::int32_t handleSize(Handle h) { return static_cast<std::int32_t>(fh(h)->bytes.size()); }
Ptr lockHandle(Handle h, Boolean) { return fh(h)->bytes.data(); }
void unlockHandle(Handle) {}

// One recorded value, held in the member that fits `type`: i for integers, booleans and enumerated
// values, d for floats, text for texts. viaString tells whether putString or putText wrote a text,
// which the stored text alone cannot show.
struct Item {
  DescriptorKeyID key;
  DescType type;
  std::int32_t flags;
  std::int32_t i;
  double d;
  std::string text;
  DescriptorTypeID enumType;
  bool viaString;
};
struct Descriptor {
  std::vector<Item> items;
  // Number of records getKey has handed out, so the current record is at pos - 1. After a read it
  // also shows how far the reader went.
  size_t pos = 0;
};
Descriptor* desc(void* d) { return static_cast<Descriptor*>(d); }
void deleteDescriptor(void* d) { delete desc(d); }
// Registers the descriptor so that disposeHandle can tell it from a text handle and
// ~FakeParameterHost can free it if nobody disposed it.
Descriptor* newDescriptor() {
  auto* d = new Descriptor;
  g_descriptors.insert(d);
  return d;
}

// There is no separate read state: the token is the descriptor itself, rewound. Two reads open on
// one descriptor would therefore share pos. The list of wanted keys is ignored.
PIReadDescriptor openRead(PIDescriptorHandle h, DescriptorKeyIDArray) {
  desc(h)->pos = 0;
  return reinterpret_cast<PIReadDescriptor>(h);
}
OSErr closeRead(PIReadDescriptor) { return noErr; }
Boolean getKey(PIReadDescriptor d, DescriptorKeyID* key, DescType* type, std::int32_t* flags) {
  Descriptor* s = desc(d);
  // At the end pos stays where it is: with two records, a third call returns 0 and leaves pos at
  // 2.
  if (s->pos >= s->items.size()) return 0;
  const Item& it = s->items[s->pos++];
  *key = it.key;
  *type = it.type;
  *flags = it.flags;
  return 1;
}
// Valid only after getKey has returned 1. Before that pos is 0, and pos - 1 wraps to a huge index.
const Item& cur(PIReadDescriptor d) { return desc(d)->items[desc(d)->pos - 1]; }
OSErr getInteger(PIReadDescriptor d, std::int32_t* v) { *v = cur(d).i; return noErr; }
OSErr getFloat(PIReadDescriptor d, double* v) { *v = cur(d).d; return noErr; }
OSErr getBoolean(PIReadDescriptor d, Boolean* v) { *v = static_cast<Boolean>(cur(d).i); return noErr; }
OSErr getEnumerated(PIReadDescriptor d, DescriptorEnumID* v) { *v = static_cast<DescriptorEnumID>(cur(d).i); return noErr; }
// The terminating zero is part of the handle's size, so "hello" gives a handle of 6 bytes. Each
// call makes a new handle that the reader has to dispose.
OSErr getText(PIReadDescriptor d, Handle* h) {
  *h = newHandle(static_cast<std::int32_t>(cur(d).text.size() + 1));
  std::memcpy(fh(*h)->bytes.data(), cur(d).text.c_str(), cur(d).text.size() + 1);
  return noErr;
}

PIWriteDescriptor openWrite() { return reinterpret_cast<PIWriteDescriptor>(newDescriptor()); }
// Nothing is copied: the write token and the finished handle are the same descriptor, which stays
// registered in g_descriptors.
OSErr closeWrite(PIWriteDescriptor d, PIDescriptorHandle* h) {
  *h = reinterpret_cast<PIDescriptorHandle>(d);
  return noErr;
}
void put(PIWriteDescriptor d, Item it) { desc(d)->items.push_back(it); }
OSErr putInteger(PIWriteDescriptor d, DescriptorKeyID k, std::int32_t v) {
  put(d, {k, typeInteger, 0, v, 0, "", 0, false});
  return noErr;
}
OSErr putFloat(PIWriteDescriptor d, DescriptorKeyID k, const double* v) {
  put(d, {k, typeFloat, 0, 0, *v, "", 0, false});
  return noErr;
}
OSErr putBoolean(PIWriteDescriptor d, DescriptorKeyID k, Boolean v) {
  put(d, {k, typeBoolean, 0, v, 0, "", 0, false});
  return noErr;
}
OSErr putEnumerated(PIWriteDescriptor d, DescriptorKeyID k, DescriptorTypeID t, DescriptorEnumID v) {
  put(d, {k, typeEnumerated, 0, static_cast<std::int32_t>(v), 0, "", t, false});
  return noErr;
}
// A length-prefixed string: s[0] is the count and the text starts at s + 1, so {3, 'a', 'b', 'c'}
// is stored as "abc".
OSErr putString(PIWriteDescriptor d, DescriptorKeyID k, ConstStr255Param s) {
  put(d, {k, typeText, 0, 0, 0, std::string(reinterpret_cast<const char*>(s + 1), s[0]), 0, true});
  return noErr;
}
// Takes the text up to the first zero byte and does not look at the handle's size, so the writer
// must have put a terminator into the handle.
OSErr putText(PIWriteDescriptor d, DescriptorKeyID k, Handle h) {
  put(d, {k, typeText, 0, 0, 0, std::string(fh(h)->bytes.data()), 0, false});
  return noErr;
}

// A FilterRecord wired to the procedures above. record and dp point at members of this same
// object, so it must not be copied or moved. Only one may live at a time, because its destructor
// frees every registered descriptor, whoever made it.
struct FakeParameterHost {
  HandleProcs handles{1, 8, newHandle, disposeHandle, handleSize, nullptr, lockHandle, unlockHandle,
                      nullptr, nullptr};
  ReadDescriptorProcs read{};
  WriteDescriptorProcs write{};
  PIDescriptorParameters dp{};
  FilterRecord record;
  Descriptor* recorded = newDescriptor();

  FakeParameterHost() {
    read.openReadDescriptorProc = openRead;
    read.closeReadDescriptorProc = closeRead;
    read.getKeyProc = getKey;
    read.getIntegerProc = getInteger;
    read.getFloatProc = getFloat;
    read.getBooleanProc = getBoolean;
    read.getEnumeratedProc = getEnumerated;
    read.getTextProc = getText;
    write.openWriteDescriptorProc = openWrite;
    write.closeWriteDescriptorProc = closeWrite;
    write.putIntegerProc = putInteger;
    write.putFloatProc = putFloat;
    write.putBooleanProc = putBoolean;
    write.putEnumeratedProc = putEnumerated;
    write.putStringProc = putString;
    write.putTextProc = putText;
    // Has to come before the assignments below, since it would wipe the pointers they store.
    std::memset(&record, 0, sizeof record);
    record.handleProcs = &handles;
    dp.readDescriptorProcs = &read;
    dp.writeDescriptorProcs = &write;
    // Starts at 1 as a marker: a successful write is expected to leave 0, a refused one to leave
    // it alone.
    dp.recordInfo = 1;
    dp.descriptor = reinterpret_cast<PIDescriptorHandle>(recorded);
    record.descriptorParameters = &dp;
  }
  ~FakeParameterHost() {
    // deleteDescriptor does not touch the set, so the loop's iterator stays valid; clear then
    // drops the dangling addresses before the next host registers its own.
    for (void* d : g_descriptors) deleteDescriptor(d);
    g_descriptors.clear();
  }
  Descriptor* current() { return desc(dp.descriptor); }
};

constexpr DescriptorKeyID kKey = 0x6B657931;  // 'key1'

// Appends one record of `type` holding `value`.
template <typename T>
void addRecord(ParamTree& tree, std::uint32_t key, std::uint32_t type, const T& value) {
  ParamTree node;
  node.put("v", value);
  glue_add_param(tree, key, type, node);
}

}  // namespace

TEST(ParamText, CodesWithUnprintableBytes) {
  // 42 is the bytes 00 00 00 2A, which are not all printable, so the code is written in hex.
  // Malformed codes read as 0 without an error, while malformed parameter text throws.
  EXPECT_EQ("0x0000002A", codeAsString(42));
  EXPECT_EQ(42u, codeFromString("0x0000002A"));
  EXPECT_EQ(0u, codeFromString("abc"));
  EXPECT_EQ(0u, codeFromString("0xq"));
  EXPECT_THROW(parseParams("z {\n n"), boost::property_tree::ptree_error);
  EXPECT_TRUE(parseParams("").empty());
}

TEST(MasterParams, HostDescriptorBecomesText) {
  RPC::setDebugLogEnabled(false);
  FakeParameterHost host;
  // The values follow Item's member order. The record behind key 0 is well formed, so its absence
  // from the result shows that the read ended there and did not just skip one entry.
  host.recorded->items = {{kKey, typeText, 3, 0, 0, "hello", 0, false},
                          {0x6C6E6731, typeInteger, 0, -7, 0, "", 0, false},
                          {0x64626C31, typeFloat, 0, 0, 2.5, "", 0, false},
                          {0x626F6F31, typeBoolean, 0, 1, 0, "", 0, false},
                          {0x656E6D31, typeEnumerated, 0, 0x41424344, 0, "", 0, false},
                          {0x616C6931, 0x616C6973 /* alis */, 0, 0, 0, "", 0, false},
                          {0, typeInteger, 0, 9, 0, "", 0, false},
                          {0x61667472, typeInteger, 0, 9, 0, "", 0, false}};
  g_disposed = 0;
  ParamTree tree = parseParams(Thunk::read_params_as_string(host.record));
  ASSERT_EQ(5u, tree.size());  // unknown type dropped; key 0 ends the read
  auto it = tree.begin();
  EXPECT_EQ("hello", it->second.get<std::string>("v"));  // trailing zero dropped
  EXPECT_EQ(3, it->second.get<int>("f"));
  EXPECT_EQ(1, g_disposed);  // the text handle
  // Each check advances the iterator itself, so removing or reordering one shifts all that follow.
  EXPECT_EQ(-7, (++it)->second.get<int>("v"));
  EXPECT_EQ(2.5, (++it)->second.get<double>("v"));
  EXPECT_EQ(1, (++it)->second.get<int>("v"));
  EXPECT_EQ(0x41424344, (++it)->second.get<int>("v"));
}

TEST(MasterParams, RecordCountIsBounded) {
  // Up to the limit every record is read; one more and the whole action is
  // refused before it costs a tree node per record (a recorded action of a
  // million records took gigabytes).
  RPC::setDebugLogEnabled(false);
  for (std::size_t count : {kMaxParameterRecords, kMaxParameterRecords + 1, 20 * kMaxParameterRecords}) {
    FakeParameterHost host;
    host.recorded->items.assign(count, Item{0x6C6E6731, typeInteger, 0, 5, 0, "", 0, false});
    const std::string text = Thunk::read_params_as_string(host.record);
    if (count <= kMaxParameterRecords)
      EXPECT_EQ(count, parseParams(text).size());
    else
      EXPECT_EQ("", text) << count;
    // A refused read stops at the first record past the limit.
    EXPECT_EQ(std::min(count, kMaxParameterRecords + 1), host.recorded->pos) << count;
  }
}

// Two different pointers may be null, the descriptor or the whole parameter block, and both must
// give the same empty text.
TEST(MasterParams, NoDescriptorGivesEmptyText) {
  FakeParameterHost host;
  host.dp.descriptor = nullptr;
  EXPECT_EQ("", Thunk::read_params_as_string(host.record));
  host.record.descriptorParameters = nullptr;
  EXPECT_EQ("", Thunk::read_params_as_string(host.record));
}

TEST(MasterParams, TextWritesANewHostDescriptor) {
  FakeParameterHost host;
  ParamTree tree;
  // The two lengths sit on either side of the switch from putString to putText. A length byte
  // could still count 255, yet the handle is expected from 255 on.
  addRecord(tree, kKey, typeText, std::string(254, 's'));
  addRecord(tree, kKey, typeText, std::string(255, 't'));
  addRecord(tree, kKey, typeInteger, 4);
  // Built by hand because addRecord fills only "v", while an enumerated record also carries its
  // type under "e".
  ParamTree e;
  e.put("v", 0x41424344);
  e.put("e", 0x45454545);
  glue_add_param(tree, 0x656E6D31, typeEnumerated, e);
  g_disposed = 0;
  // Kept for its address alone; the write may have disposed the descriptor, so it must not be read
  // through afterwards.
  Descriptor* old = host.recorded;
  ASSERT_TRUE(Thunk::write_params_from_string(host.record, serializeParams(tree)));
  ASSERT_NE(old, host.current());
  EXPECT_EQ(0, host.dp.recordInfo);
  const auto& items = host.current()->items;
  ASSERT_EQ(4u, items.size());
  EXPECT_TRUE(items[0].viaString);   // 254 bytes: a length-prefixed string
  EXPECT_EQ(254u, items[0].text.size());
  EXPECT_FALSE(items[1].viaString);  // 255 bytes: a text handle
  EXPECT_EQ(std::string(255, 't'), items[1].text);
  EXPECT_EQ(kKey, items[2].key);     // the same key twice stays twice, in order
  EXPECT_EQ(4, items[2].i);
  EXPECT_EQ(0x45454545u, items[3].enumType);
  EXPECT_EQ(0x41424344, items[3].i);
}

struct BadText {
  const char* name;
  const char* text;
};
class MasterParamsRefuses : public ::testing::TestWithParam<BadText> {};

// A refusal must leave no trace: the host still holds the descriptor it came with, and recordInfo
// keeps the 1 set by FakeParameterHost.
TEST_P(MasterParamsRefuses, AndKeepsTheHostDescriptor) {
  FakeParameterHost host;
  Descriptor* old = host.recorded;
  g_disposed = 0;
  EXPECT_FALSE(Thunk::write_params_from_string(host.record, GetParam().text)) << GetParam().name;
  EXPECT_EQ(old, host.current());
  EXPECT_EQ(1, host.dp.recordInfo);
}

// Each text fails at a different stage: an unclosed brace, a node named y where records are z, a
// record without "v", and a "v" that is no number although the type is long.
INSTANTIATE_TEST_SUITE_P(
    Texts, MasterParamsRefuses,
    ::testing::Values(BadText{"syntax", "z {\n n"}, BadText{"other node", "y\n{\n n key1\n}\n"},
                      BadText{"no value", "z\n{\n n key1\n t long\n f 0\n}\n"},
                      BadText{"not a number", "z\n{\n n key1\n t long\n f 0\n v x\n}\n"}));

// ------------------------------------------------- child descriptor procs

namespace {
class ChildDescriptor : public ::testing::Test {
protected:
  // The trees are static members of Glue and outlive a test, so doneParameters runs before the
  // setup as well as after the test. The three records, in this order, are what the tests below
  // step through.
  void SetUp() override {
    Glue::doneParameters();
    Glue::r_parameters = new ParamTree;
    addRecord(*Glue::r_parameters, kKey, typeInteger, 20);
    addRecord(*Glue::r_parameters, 0x74787431, typeText, std::string(300, 'x'));
    addRecord(*Glue::r_parameters, 0x64626C31, typeFloat, -3.5);
  }
  void TearDown() override { Glue::doneParameters(); }
  // Bound when the fixture is constructed, so before SetUp runs.
  ReadDescriptorProcs& r = *Glue::glueReadDescriptorProcs();
  WriteDescriptorProcs& w = *Glue::glueWriteDescriptorProcs();
};
}  // namespace

TEST_F(ChildDescriptor, ReadsKeysAndPinsValues) {
  DescriptorKeyIDArray* none = nullptr;
  (void)none;
  // The list names no key, yet the records are still delivered.
  DescriptorKeyID keys[] = {0};
  PIReadDescriptor d = r.openReadDescriptorProc(Glue::tokenHandle(Glue::SPD_ReadedList), keys);
  EXPECT_EQ(reinterpret_cast<PIReadDescriptor>(Glue::SPD_Token), d);
  DescriptorKeyID key;
  DescType type;
  std::int32_t flags;
  ASSERT_TRUE(r.getKeyProc(d, &key, &type, &flags));
  EXPECT_EQ(kKey, key);
  EXPECT_EQ(typeInteger, type);
  std::int32_t v = 0;
  // The stored 20 lies above the range 1 to 10, so the upper bound comes back, still with noErr.
  EXPECT_EQ(noErr, r.getPinnedIntegerProc(d, 1, 10, &v));
  EXPECT_EQ(10, v);
  ASSERT_TRUE(r.getKeyProc(d, &key, &type, &flags));
  Str255 s;
  r.getStringProc(d, &s);
  // A Str255 has one length byte, so the 300 characters are cut to 255. The handle read next from
  // the same record still gives all 300.
  EXPECT_EQ(255, s[0]);
  Handle text = nullptr;
  r.getTextProc(d, &text);
  EXPECT_EQ(Glue::tokenHandle(Glue::SPD_TextHandle), text);
  EXPECT_EQ(300, Glue::glueGetPIHandleSize(text));
  EXPECT_EQ('x', Glue::glueLockPIHandle(text, 0)[299]);
  char buf[10];
  // size goes in as the room in buf and comes back as the number of bytes written.
  std::int32_t size = 10;
  Host::myGetTextBufProc(d, buf, &size);
  EXPECT_EQ(10, size);
  ASSERT_TRUE(r.getKeyProc(d, &key, &type, &flags));
  double lo = -1, hi = 1, f = 0;
  // The float bounds are passed by address; -3.5 is below -1, so the lower bound is returned.
  r.getPinnedFloatProc(d, &lo, &hi, &f);
  EXPECT_EQ(-1, f);
  EXPECT_FALSE(r.getKeyProc(d, &key, &type, &flags));
  EXPECT_EQ(noErr, r.closeReadDescriptorProc(d));
}

TEST_F(ChildDescriptor, WritesOneNodePerPut) {
  PIWriteDescriptor d = w.openWriteDescriptorProc();
  w.putIntegerProc(d, kKey, 1);
  w.putIntegerProc(d, kKey, 2);
  w.putBooleanProc(d, 0x626F6F31, 1);
  // The type comes before the value, and the type is what must turn up under "e".
  w.putEnumeratedProc(d, 0x656E6D31, 0x54595045, 0x56414C55);
  unsigned char s[] = {3, 'a', 'b', 'c'};
  w.putStringProc(d, 0x73747231, s);
  Host::myPutTextBufProc(d, 0x74787431, "raw", 3);
  PIDescriptorHandle h = nullptr;
  w.closeWriteDescriptorProc(d, &h);
  EXPECT_EQ(Glue::tokenHandle(Glue::SPD_WrittenList), h);
  // Six puts make six nodes: the second put to kKey adds a node instead of replacing the first.
  ASSERT_EQ(6u, Glue::w_parameters->size());
  auto it = Glue::w_parameters->begin();
  EXPECT_EQ(1, it->second.get<int>("v"));
  EXPECT_EQ(2, (++it)->second.get<int>("v"));
  EXPECT_EQ("bool", (++it)->second.get<std::string>("t"));
  ++it;
  EXPECT_EQ(0x54595045, it->second.get<int>("e"));
  EXPECT_EQ("abc", (++it)->second.get<std::string>("v"));
  EXPECT_EQ("raw", (++it)->second.get<std::string>("v"));
}

TEST(GlueStrcpy, BoundedAndTerminated) {
  char field[8];
  // Filled with a nonzero byte so that the zeros found later must come from glue_strcpy.
  std::memset(field, 'z', sizeof field);
  glue_strcpy(field, QString::fromUtf8("h\xC3\xA9llo world"), 8);
  EXPECT_EQ(0, field[7]);
  // The accented letter takes two bytes in UTF-8, so "héllo " is 7 bytes and the eighth holds the
  // terminator; "world" no longer fits.
  EXPECT_EQ(QString::fromUtf8("h\xC3\xA9llo "), glue_strcpy(field));
  glue_strcpy(field, QString(), 8);
  EXPECT_EQ(0, field[0]);
}

// The text of a handle is written whole, like the text of a buffer; read
// into a buffer, a text fills what the buffer holds, down to one byte.
TEST_F(ChildDescriptor, TextsByHandleAndIntoBuffersOfEverySize) {
  DescriptorKeyID keys[] = {0};
  PIReadDescriptor d = r.openReadDescriptorProc(Glue::tokenHandle(Glue::SPD_ReadedList), keys);
  DescriptorKeyID key;
  DescType type;
  std::int32_t flags;
  ASSERT_TRUE(r.getKeyProc(d, &key, &type, &flags));
  // The second call moves past the integer to the text record, which then stays current for every
  // read in the loop.
  ASSERT_TRUE(r.getKeyProc(d, &key, &type, &flags));
  ASSERT_EQ(typeText, type);
  for (std::int32_t room : {1, 2, 299, 300, 301}) {
    // One byte more than the largest room, so the byte just behind the copied text can be checked
    // each time.
    char buf[302];
    std::memset(buf, '-', sizeof buf);
    std::int32_t size = room;
    Host::myGetTextBufProc(d, buf, &size);
    EXPECT_EQ(std::min(room, 300), size) << room;
    EXPECT_EQ(std::string(size_t(std::min(room, 300)), 'x'), std::string(buf, size_t(std::min(room, 300)))) << room;
    // No terminator is added, even when there is room: with 301 bytes offered, size becomes 300
    // and buf[300] is untouched.
    EXPECT_EQ('-', buf[std::min(room, 300)]) << room;
  }
  Handle text = nullptr;
  r.getTextProc(d, &text);
  PIWriteDescriptor wd = w.openWriteDescriptorProc();
  // The token from the read side goes straight into a write while the read is still open, so both
  // lists are in use at once.
  w.putTextProc(wd, 0x74787432, text);
  PIDescriptorHandle h = nullptr;
  w.closeWriteDescriptorProc(wd, &h);
  ASSERT_EQ(1u, Glue::w_parameters->size());
  EXPECT_EQ(std::string(300, 'x'), Glue::w_parameters->begin()->second.get<std::string>("v"));
  EXPECT_EQ(noErr, r.closeReadDescriptorProc(d));
}

// The descriptor suites tell a plug-in their version and number of routines.
TEST_F(ChildDescriptor, SuitesTellTheirVersionsAndRoutines) {
  EXPECT_EQ(0, r.readDescriptorProcsVersion);
  EXPECT_EQ(18, r.numReadDescriptorProcs);
  EXPECT_EQ(0, w.writeDescriptorProcsVersion);
  EXPECT_EQ(16, w.numWriteDescriptorProcs);
}
