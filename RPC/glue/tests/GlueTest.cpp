// The child's glue driven by a scripted master in the test process.
#include "ScriptedMaster.h"

#include "RPC/RpcLog.h"
#include "RPC/glue/Glue.h"
#include "RPC/glue/GlueFSM.h"
#include "RPC/glue/HostServices.h"
#include "RPC/glue/HostTransfer.h"
#include "datastorage/PixelPlane.h"
#include "params/ParamTree.h"
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

using namespace Nuvel;
using namespace Nuvel::RPC;
using Nuvel::test::ScriptedMaster;

namespace {

// Builds the message that master_.selector sends from a host record. `data` travels inside the
// message, which is how a test hands countingEntry the running count.
Msg_FilterRecord snapshot(const FilterRecord& host, std::int64_t data = 0) {
  Msg_FilterRecord m;
  fillFilterRecordMessage(host, data, 0, m);
  return m;
}

// `size` is kept beside the two values because the length of the answer depends on the selector:
// the tests see 392 bytes after a filter record call and 24 after About.
struct Answer {
  std::int64_t data;
  std::int16_t result;
  unsigned size;
};
// Reads whatever message the broker holds at the moment, so call it right after selector() returns
// and before anything else is sent.
Answer answer() {
  unsigned size = 0;
  const unsigned char* p = RpcMasterBroker::message_data(&size);
  Answer a{0, 0, size};
  // The data word lies at offset 8 and the 16-bit result at 16. A message too short for both
  // leaves them zero, and `size` tells the caller why. memcpy avoids assuming that the buffer is
  // aligned.
  if (size >= 24) {
    std::memcpy(&a.data, p + 8, 8);
    std::memcpy(&a.result, p + 16, 2);
  }
  return a;
}

// Result = selector * 10 + the state the machine is in (1 when in the
// selector's own state); data counts the calls.
void countingEntry(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result) {
  // The selector is the index into `names`, so it must be 0 to 5. Start, selector 3, gives 3 * 10
  // + 1 = 31 in State_Start and 30 in any other state.
  const char* state = Glue::currentStateName();
  static const char* names[] = {"State_About", "State_Parameters", "State_Prepare",
                                "State_Start", "State_Continue",   "State_Finish"};
  *result = static_cast<std::int16_t>(selector * 10 + (std::strcmp(state, names[selector]) == 0));
  *data += 1;
  // About is the one selector whose record is not a FilterRecord, so the cast depends on it. 0x77
  // is the value the About test stores at offset 24 of its message. Any mismatch replaces the
  // result with -1, which fails the callers' checks.
  if (selector == filterSelectorAbout) {
    auto* about = static_cast<AboutRecord*>(record);
    if (about->plugInRef != reinterpret_cast<void*>(0x77) || !about->sSPBasic) *result = -1;
  } else if (static_cast<FilterRecord*>(record) != Glue::filterRecord) {
    *result = -1;
  }
}

// Each test gets its own fixture and with it its own master and child. A test calls start() first,
// then master_.selector() any number of times, then master_.stop(), and reads exitStatus() last.
class GlueChild : public ::testing::Test {
protected:
  void SetUp() override { setDebugLogEnabled(false); }
  void start(PluginEntryProc entry) {
    // A static can be named in the lambda below without a capture. It has to be assigned before
    // startChild, because the lambda reads it when it runs.
    static PluginEntryProc s_entry;
    s_entry = entry;
    master_.startChild([] { Glue::setFilterEntry(s_entry); });
    // gtest's ASSERT macros need a function that returns void, hence the signature. A failure
    // leaves start() only and is recorded for the test.
    ASSERT_TRUE(master_.connect());
  }
  ScriptedMaster master_;
};

}  // namespace

// Runs four selectors through one child and feeds the data word of each answer into the next
// message, so the count goes 0, 1, 2, 3, 4. A child that kept or lost the word between calls would
// break the chain.
TEST_F(GlueChild, SelectorsRunInTheirStatesAndFinishEndsTheChild) {
  start(countingEntry);
  FilterRecord host = test::makeHostRecord(100, 80);
  std::int64_t data = 0;
  const int ids[] = {M2S_Parameters, M2S_Prepare, M2S_Start, M2S_Finish};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(S2M_Return, master_.selector(ids[i], snapshot(host, data)));
    Answer a = answer();
    EXPECT_EQ(392u, a.size);
    // Takes countingEntry's result apart: for Start, 31 / 10 is 3, the distance of its message id
    // from M2S_About, and 31 % 10 is 1, the state check. An entry result of -1 fails the second
    // line, as -1 % 10 is -1.
    EXPECT_EQ(ids[i] - M2S_About, a.result / 10);
    EXPECT_EQ(1, a.result % 10) << "selector ran in its own state";
    EXPECT_EQ(data + 1, a.data);
    data = a.data;
  }
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// No Finish is sent here. The child has answered Parameters and is waiting for the next message
// when the master stops, and this must count as a normal end with status 0.
TEST_F(GlueChild, StopWhileIdleEndsTheChild) {
  start(countingEntry);
  FilterRecord host = test::makeHostRecord(10, 10);
  ASSERT_EQ(S2M_Return, master_.selector(M2S_Parameters, snapshot(host)));
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

TEST_F(GlueChild, AboutGetsTheAboutRecordAndA24ByteAnswer) {
  start(countingEntry);
  Msg_About about;
  // Offset 8 is the data word and 24 the plug-in reference that countingEntry compares with 0x77.
  about.set<std::int64_t, 8>(5);
  about.set<std::uint64_t, 24>(0x77);
  ASSERT_EQ(S2M_Return, master_.selector(M2S_About, about));
  Answer a = answer();
  EXPECT_EQ(24u, a.size);
  EXPECT_EQ(1, a.result);  // selector 0 in State_About
  // 5 went out and the entry added one, so the data word makes the round trip for About as well.
  EXPECT_EQ(6, a.data);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// Joins the fixture with gtest's parameter interface, so that TEST_P bodies can use start() and
// master_ and still read GetParam().
class UnexpectedId : public GlueChild, public ::testing::WithParamInterface<int> {};

TEST_P(UnexpectedId, EndsTheChildWithStatus15) {
  start(countingEntry);
  // selector() gives -1 when the child ends instead of answering. The body is only a bare 8-byte
  // record, since the id alone must be enough to make the child give up.
  EXPECT_EQ(-1, master_.selector(GetParam(), MsgRecord<8>()));
  EXPECT_EQ(15, master_.exitStatus());
}

// Every id becomes a test of its own with a new child, which it needs because the child does not
// survive the message.
INSTANTIATE_TEST_SUITE_P(Ids, UnexpectedId, ::testing::Values(3, 11, 21, 23, 127, 129));

// connect() is left out on purpose, so M2S_Void is the first thing the child hears. The send
// reports failure because the child exits with 15 rather than replying.
TEST(GlueConnect, FirstMessageMustBeInit) {
  setDebugLogEnabled(false);
  ScriptedMaster master;
  master.startChild([] {});
  EXPECT_FALSE(RpcMasterBroker::send_message(M2S_Void, nullptr, 0));
  EXPECT_EQ(15, master.exitStatus());
}

TEST(GlueConnect, EntryNumberOutsideTheTableIsRefused) {
  setDebugLogEnabled(false);
  ScriptedMaster master;
  master.startChild([] {});
  // The child's start function does nothing here: the number is refused during the connection
  // itself, before any selector could need an entry.
  EXPECT_FALSE(master.connect(7));
  EXPECT_EQ(15, master.exitStatus());
}

// ----------------------------------------------------------- requests

namespace {

// Makes handle values out of plain numbers. They stand for handles of the host and are compared or
// passed along by these tests, never dereferenced.
Handle H(std::uintptr_t v) { return reinterpret_cast<Handle>(v); }

// Uses the host services of the mirror; the result counts what came back right.
void servicesEntry(std::int16_t, void* record, std::intptr_t* data, std::int16_t* result) {
  // Adds one for each of nine checks, so a result of 9 means that all passed. The order of the
  // calls matters too: HostServicesBecomeRequests compares the exact sequence of requests they
  // cause.
  auto* fr = static_cast<FilterRecord*>(record);
  int ok = 0;
  // progressProc returns nothing to count. Its two numbers are checked on the master's side
  // instead.
  fr->progressProc(3, 7);
  ok += fr->abortProc() == 1;
  Handle h = fr->handleProcs->newProc(5);
  ok += h == H(0x1000);
  // The first lock fetches the handle's contents with two requests, the size and then the bytes,
  // and returns memory in the child. Later changes through `p` therefore reach the host only when
  // they are stored.
  char* p = fr->handleProcs->lockProc(h, 0);
  ok += std::memcmp(p, "hello", 5) == 0;
  ok += fr->handleProcs->lockProc(h, 0) == p;  // nested: no request
  p[0] = 'J';
  fr->handleProcs->unlockProc(h);  // still locked once: no request
  fr->handleProcs->unlockProc(h);  // stores "Jello"
  std::intptr_t simple = 0;
  Handle complex = nullptr;
  // The reply carries both a simple value and a handle, and both must arrive through their out
  // pointers. The negative value shows that the sign survives the widening from 32 bits to
  // intptr_t.
  ok += fr->propertyProcs->getPropertyProc(0x3842494D, 0x7469746C, 0, &simple, &complex) == 0 &&
        simple == -2 && complex == H(0x2000);
  ColorServicesInfo info{};
  info.infoSize = sizeof info;
  info.selector = 4;
  // paramErr comes from the child itself: the master has no case for a colour request and would
  // refuse it, and the expected list of requests holds none.
  ok += fr->colorServices(&info) == paramErr;  // no request
  ok += fr->resourceProcs->countProc(0x61626364) == 2;
  // The glue's own tokens never reach the host.
  fr->handleProcs->disposeProc(H(Glue::SPD_ReadedList));
  // 33554432 is 32 MiB. It is answered in the child, without a request.
  ok += fr->bufferProcs->spaceProc() == 33554432;
  const void* suite = nullptr;
  // An unknown suite name is turned down in the child as well. Nothing about it shows up in the
  // master's list.
  ok += fr->sSPBasic->AcquireSuite("AS ZString Suite", 2, &suite) == kSPSuiteNotFoundError;
  *result = static_cast<std::int16_t>(ok);
  *data = 0;
}

}  // namespace

namespace {

// The suites the mirror hands the plug-in, as a plug-in checks them before
// it calls: each its version and its number of routines, every routine
// there; and the basic suite's comparison of tokens, both ways round.
void suiteTablesEntry(std::int16_t, void* record, std::intptr_t* data, std::int16_t* result) {
  // Counts one for each complete table, six in all, and one for each of four comparisons, so 10 is
  // the full score. A missing table costs its point without a crash, because every condition tests
  // the pointer first.
  auto* fr = static_cast<FilterRecord*>(record);
  int ok = 0;
  const BufferProcs* b = fr->bufferProcs;
  ok += b && b->bufferProcsVersion == 2 && b->numBufferProcs == 5 && b->allocateProc && b->lockProc &&
        b->unlockProc && b->freeProc && b->spaceProc;
  const HandleProcs* h = fr->handleProcs;
  ok += h && h->handleProcsVersion == 1 && h->numHandleProcs == 8 && h->newProc && h->disposeProc &&
        h->getSizeProc && h->setSizeProc && h->lockProc && h->unlockProc && h->recoverSpaceProc &&
        h->disposeRegularHandleProc;
  const ResourceProcs* r = fr->resourceProcs;
  ok += r && r->resourceProcsVersion == 3 && r->numResourceProcs == 4 && r->countProc && r->getProc &&
        r->deleteProc && r->addProc;
  const PropertyProcs* p = fr->propertyProcs;
  ok += p && p->propertyProcsVersion == 1 && p->numPropertyProcs == 2 && p->getPropertyProc && p->setPropertyProc;
  const ImageServicesProcs* i = fr->imageServicesProcs;
  ok += i && i->imageServicesProcsVersion == 1 && i->numImageServicesProcs == 6 && i->interpolate1DProc &&
        i->interpolate2DProc && i->interpolate1DMultiProc && i->interpolate2DMultiProc &&
        i->interpolate1DMulti32Proc && i->interpolate2DMulti32Proc;
  const ChannelPortProcs* c = fr->channelPortProcs;
  ok += c && c->channelPortProcsVersion == 1 && c->numChannelPortProcs == 3 && c->readPixelsProc &&
        c->writeBasePixelsProc && c->readPortForWritePortProc;
  const SPBasicSuite* basic = fr->sSPBasic;
  ok += basic && basic->IsEqual("Suite", "Suite") == 1;
  // Both orders are tried because a plain strcmp gives opposite signs for them. Each must come out
  // as exactly 0, and equal strings as exactly 1.
  ok += basic && basic->IsEqual("b", "a") == 0;
  ok += basic && basic->IsEqual("a", "b") == 0;
  ok += basic && basic->IsEqual("", "") == 1;
  *result = static_cast<std::int16_t>(ok);
  *data = 0;
}

}  // namespace

TEST_F(GlueChild, SuitesTellTheirVersionsAndRoutines) {
  start(suiteTablesEntry);
  FilterRecord host = test::makeHostRecord(10, 10);
  // The host's suite records are zeroed: no version, no count, no routine. Whatever
  // suiteTablesEntry finds filled in must therefore come from the child's own tables.
  HandleProcs hp{};
  ResourceProcs rp{};
  PropertyProcs pp{};
  ImageServicesProcs ip{};
  ChannelPortProcs cp{};
  SPBasicSuite basic{};
  host.handleProcs = &hp;
  host.resourceProcs = &rp;
  host.propertyProcs = &pp;
  host.imageServicesProcs = &ip;
  host.channelPortProcs = &cp;
  host.sSPBasic = &basic;
  std::vector<int> seen;
  // Any request would be noted in `seen` and then refused, so a table that had to ask the host
  // would show up here.
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    seen.push_back(id);
    return false;
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(10, answer().result);
  EXPECT_TRUE(seen.empty()) << "reading the suites asks the host nothing";
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

TEST_F(GlueChild, HostServicesBecomeRequests) {
  start(servicesEntry);
  FilterRecord host = test::makeHostRecord(10, 10);
  HandleProcs hp{};
  ResourceProcs rp{};
  PropertyProcs pp{};
  SPBasicSuite basic{};
  host.handleProcs = &hp;
  host.resourceProcs = &rp;
  host.propertyProcs = &pp;
  host.sSPBasic = &basic;
  // A made-up value that is not null, so the host appears to have colour services. It is no
  // function and must never be called.
  host.colorServices = reinterpret_cast<ColorServicesProc>(1);
  std::vector<int> seen;
  std::string stored;
  // Plays the host for servicesEntry. It runs once per request while the child waits in the middle
  // of its call, and returns whether a reply went out. An id without a case returns false.
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    seen.push_back(id);
    unsigned size = 0;
    const unsigned char* p = RpcMasterBroker::message_data(&size);
    switch (id) {
      case S2M_Progress: {
        // The request is copied into a record of the expected length before its fields are read.
        // The two numbers given to progressProc lie at offsets 8 and 12.
        MsgRecord<16> r;
        r.load(p, size);
        EXPECT_EQ(3, (r.get<std::int32_t, 8>()));
        EXPECT_EQ(7, (r.get<std::int32_t, 12>()));
        return RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
      }
      case S2M_TestAbort: {
        MsgRecord<8> r;
        r.set<std::int32_t, 4>(1);
        return RpcMasterBroker::send_message(M2S_Boolean, r);
      }
      case S2M_NewPIHandle: {
        MsgRecord<16> r;
        // Replies that carry a handle keep it at offset 8 of 16 bytes, while 32-bit replies keep
        // their value at offset 4 of 8. The entry expects this same 0x1000 back from newProc.
        r.set<std::uint64_t, 8>(0x1000);
        return RpcMasterBroker::send_message(M2S_Handle, r);
      }
      case S2M_GetPIHandleSize: {
        MsgRecord<8> r;
        r.set<std::int32_t, 4>(5);
        return RpcMasterBroker::send_message(M2S_Int32, r);
      }
      // The child has learned the length from the size request just before, so the block goes out
      // without a header. It is 5 bytes, without the string's terminator.
      case S2M_LoadHandleMemory: return RpcMasterBroker::send_data_block("hello", size_t(5));
      case S2M_StoreHandleMemory: {
        // Storing takes three steps: clear the child to send, receive the block, then confirm with
        // Void. The block cannot come first, since the child sends it in answer to ClearToSend.
        if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
        char buf[5];
        if (!RpcMasterBroker::receive_data_block(buf, size_t(5))) return false;
        stored.assign(buf, 5);
        return RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
      }
      case S2M_GetProperty: {
        // Fields that are not set stay zero, and so the entry sees a return code of 0 along with
        // -2 and 0x2000.
        MsgRecord<40> r;
        r.set<std::int32_t, 20>(-2);
        r.set<std::uint64_t, 24>(0x2000);
        return RpcMasterBroker::send_message(M2S_PropertyReply, r);
      }
      case S2M_CountPIResources: {
        MsgRecord<8> r;
        r.set<std::int32_t, 4>(2);
        return RpcMasterBroker::send_message(M2S_Int32, r);
      }
      default: return false;
    }
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(9, answer().result);
  // The capital J was written through the locked pointer, so this proves that the edited copy and
  // not the loaded one went back.
  EXPECT_EQ("Jello", stored);
  // The exact list matters as much as the values: two locks and two unlocks of one handle cost one
  // size request, one load and one store. Disposing of the glue's token, the refused colour call,
  // the free space and the unknown suite cost nothing.
  EXPECT_EQ((std::vector<int>{S2M_Progress, S2M_TestAbort, S2M_NewPIHandle, S2M_GetPIHandleSize,
                              S2M_LoadHandleMemory, S2M_StoreHandleMemory, S2M_GetProperty,
                              S2M_CountPIResources}),
            seen);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

TEST_F(GlueChild, WrongReplyIdIsAnErrorOfTheChild) {
  start(servicesEntry);
  FilterRecord host = test::makeHostRecord(10, 10);
  int code = master_.selector(M2S_Start, snapshot(host), [](int id) {
    // progressProc waits for M2S_Void, and here M2S_Int32 arrives. The child must not carry on
    // with a reply it did not ask for, so it exits with 15 and selector() reports -1.
    if (id == S2M_Progress) return RpcMasterBroker::send_message(M2S_Int32, nullptr, 0);
    return false;
  });
  EXPECT_EQ(-1, code);
  EXPECT_EQ(15, master_.exitStatus());
}

// --------------------------------------------------------------- rectangles

namespace {

// The sample changes with column, row and plane, so a shifted or swapped pixel is noticed. The sum
// wraps at 256: (99, 79) in plane 2 gives 99 + 237 + 100 = 436, stored as 180.
unsigned char hostSample(int x, int y, int p) { return static_cast<unsigned char>(x + 3 * y + 50 * p); }

// Reads a 3 x 2 rectangle through advanceState, writes its inverse.
void rectsEntry(std::int16_t, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  // The record's Rect is ordered top, left, bottom, right, whereas Glue::HostRect in the tests
  // further down is left, top, right, bottom. Bottom and right are exclusive, but the plane range
  // includes both ends.
  fr->inRect = {4, 5, 6, 8};  // top, left, bottom, right
  fr->inLoPlane = 0;
  fr->inHiPlane = 2;
  fr->outRect = fr->inRect;
  fr->outLoPlane = 0;
  fr->outHiPlane = 2;
  // `bad` counts failures, so 0 is the good result. A failed advanceState adds one, and so does
  // each sample that differs from the host's.
  int bad = fr->advanceState() != 0;
  for (int y = 4; y < 6; ++y)
    for (int x = 5; x < 8; ++x)
      for (int p = 0; p < 3; ++p) {
        // The data pointers refer to the corner of the requested rectangle, hence the subtraction
        // of 4 and 5. Steps must use the record's row and column bytes, because the buffer behind
        // is wider than the three columns asked for.
        const auto* in = static_cast<unsigned char*>(fr->inData) + (y - 4) * fr->inRowBytes +
                         (x - 5) * fr->inColumnBytes + p;
        auto* out = static_cast<unsigned char*>(fr->outData) + (y - 4) * fr->outRowBytes +
                    (x - 5) * fr->outColumnBytes + p;
        bad += *in != hostSample(x, y, p);
        *out = static_cast<unsigned char>(255 - *in);
      }
  // A second advanceState for the same rectangles needs no transfer.
  bad += fr->advanceState() != 0;
  *result = static_cast<std::int16_t>(bad);
}

struct RectRequest {
  int left, top, right, bottom, lo, hi, which;
};
// Decodes the rectangle message the broker holds. Bottom lies at offset 16 and right at 20, so the
// two are read in swapped order to fit the struct. `which` is 0 for the in rectangle and 1 for the
// out rectangle.
RectRequest rectRequest() {
  unsigned size = 0;
  const unsigned char* p = RpcMasterBroker::message_data(&size);
  MsgRecord<32> r;
  r.load(p, size);
  return {r.get<std::int32_t, 8>(), r.get<std::int32_t, 12>(), r.get<std::int32_t, 20>(),
          r.get<std::int32_t, 16>(), r.get<std::uint8_t, 24>(), r.get<std::uint8_t, 25>(),
          r.get<std::uint8_t, 26>()};
}

}  // namespace

TEST_F(GlueChild, RectanglesAreWidenedLoadedAndSavedBack) {
  start(rectsEntry);
  FilterRecord host = test::makeHostRecord(100, 80);
  std::vector<RectRequest> loads;
  std::vector<unsigned char> saved;
  RectRequest save{};
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    RectRequest r = rectRequest();
    // Right and bottom are exclusive but `hi` is the last plane itself, hence the + 1 for planes
    // only.
    const int w = r.right - r.left, h = r.bottom - r.top, n = r.hi - r.lo + 1;
    if (id == S2M_GetRectData) {
      loads.push_back(r);
      // The block is interleaved: all planes of a pixel, then the next pixel, row after row
      // without padding. It covers the widened rectangle from the message, not the 3 x 2 pixels
      // the filter asked for.
      std::vector<unsigned char> px(static_cast<size_t>(w * h * n));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int p = 0; p < n; ++p) px[(y * w + x) * n + p] = hostSample(r.left + x, r.top + y, r.lo + p);
      return RpcMasterBroker::send_data_block(px.data(), px.size());
    }
    if (id == S2M_SetRectData) {
      save = r;
      saved.resize(static_cast<size_t>(w * h * n));
      if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
      if (!RpcMasterBroker::receive_data_block(saved.data(), saved.size())) return false;
      return RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
    }
    return false;
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(0, answer().result);
  // Out first, then in; both widened to the whole 100 x 80 image.
  ASSERT_EQ(2u, loads.size());
  // Exactly two loads also show that the second advanceState, with unchanged rectangles, was
  // served from what the child already held.
  EXPECT_EQ(1, loads[0].which);
  EXPECT_EQ(0, loads[1].which);
  for (const RectRequest& r : loads) {
    // The corner the filter asked for stays at (5, 4); only right and bottom grow. The result is
    // 95 x 76 pixels of 3 bytes, 21660 bytes, far below the 4 MiB limit, so the image's edges stop
    // it first.
    EXPECT_EQ(5, r.left);
    EXPECT_EQ(4, r.top);
    EXPECT_EQ(100, r.right);
    EXPECT_EQ(80, r.bottom);
  }
  // The held out rectangle goes back whole, with the filter's pixels in it.
  EXPECT_EQ(1, save.which);
  EXPECT_EQ(100, save.right);
  const int w = save.right - save.left;
  // The saved block starts at (5, 4) and is 95 pixels wide, so the filter's pixels are found by
  // subtracting that corner and stepping by `w`.
  for (int y = 4; y < 6; ++y)
    for (int x = 5; x < 8; ++x)
      for (int p = 0; p < 3; ++p)
        EXPECT_EQ(255 - hostSample(x, y, p), saved[((y - 4) * w + (x - 5)) * 3 + p]);
  // (9, 4) lies outside the filter's rectangle but inside the one sent back. Its value 9 + 12 + 50
  // = 71 can only be there because the out rectangle was loaded first; otherwise the save would
  // overwrite the host's pixel.
  EXPECT_EQ(hostSample(9, 4, 1), saved[(0 * w + 4) * 3 + 1]);  // untouched pixel kept
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// Writes a 3 x 2 out rectangle whole under OutRectsWrittenWhole; the next
// advanceState sends it back.
void wholeOutEntry(std::int16_t, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  // The promise holds for as long as this object lives, so it is declared before the first
  // advanceState and covers the whole function.
  Glue::OutRectsWrittenWhole whole;
  // An empty in rectangle asks for no pixels, which leaves the out rectangle as the only possible
  // cause of a transfer.
  fr->inRect = {0, 0, 0, 0};
  fr->outRect = {4, 5, 6, 8};  // top, left, bottom, right
  fr->outLoPlane = 0;
  fr->outHiPlane = 2;
  int bad = fr->advanceState() != 0 || !fr->outData;
  // All 18 bytes must be written, since nothing was fetched that could fill a gap. The values stay
  // small, at most 10 * 7 + 5 + 2 = 77, so none of them wraps.
  for (int y = 4; y < 6 && !bad; ++y)
    for (int x = 5; x < 8; ++x)
      for (int p = 0; p < 3; ++p)
        *(static_cast<unsigned char*>(fr->outData) + (y - 4) * fr->outRowBytes + (x - 5) * fr->outColumnBytes + p) =
            static_cast<unsigned char>(10 * x + y + p);
  // Emptying the rectangle makes the child let go of the one it holds, so the next advanceState
  // sends it to the host.
  fr->outRect = {0, 0, 0, 0};
  bad += fr->advanceState() != 0;
  *result = static_cast<std::int16_t>(bad);
}

TEST_F(GlueChild, OutRectangleWrittenWholeIsNeitherWidenedNorFetched) {
  start(wholeOutEntry);
  FilterRecord host = test::makeHostRecord(100, 80);
  int loads = 0;
  std::vector<RectRequest> saves;
  std::vector<unsigned char> saved;
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    RectRequest r = rectRequest();
    if (id == S2M_GetRectData) {
      // A load is counted and then refused, so a child that still fetched would fail both the
      // return code and the count.
      ++loads;
      return false;
    }
    if (id == S2M_SetRectData) {
      saves.push_back(r);
      saved.resize(static_cast<size_t>((r.right - r.left) * (r.bottom - r.top) * (r.hi - r.lo + 1)));
      if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
      if (!RpcMasterBroker::receive_data_block(saved.data(), saved.size())) return false;
      return RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
    }
    return false;
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(0, answer().result);
  EXPECT_EQ(0, loads);
  ASSERT_EQ(1u, saves.size());
  EXPECT_EQ(5, saves[0].left);
  EXPECT_EQ(4, saves[0].top);
  EXPECT_EQ(8, saves[0].right);
  EXPECT_EQ(6, saves[0].bottom);
  // 3 x 2 pixels of 3 planes are 18 bytes: exactly the rectangle the filter named, where the
  // widened one of the test before had 21660.
  ASSERT_EQ(18u, saved.size());
  for (int y = 4; y < 6; ++y)
    for (int x = 5; x < 8; ++x)
      for (int p = 0; p < 3; ++p) EXPECT_EQ(10 * x + y + p, saved[((y - 4) * 3 + (x - 5)) * 3 + p]);
  EXPECT_FALSE(Glue::outrect_written_whole);  // the scope ended with the call
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// Reads the whole 100 x 80 image, writes a uniform painting back through the
// plane transfer, then asks for the image again: the way back takes the in
// rectangle's buffer for its first band, so the second read goes to the host
// and returns the host's pixels, never the painting held in that buffer.
void wayBackEntry(std::int16_t, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  // The transfer functions work on Host::filterRecord instead of taking a record as a parameter.
  // It must be set before DataStorage2Host is called.
  Host::filterRecord = fr;
  // Returns the number of samples that differ from `expect`, or 1000 if the read itself fails. The
  // parameter is a plain function, so only lambdas without captures can be passed.
  auto readWhole = [fr](int expect(int, int, int)) {
    fr->inRect = {0, 0, 80, 100};  // top, left, bottom, right
    fr->inLoPlane = 0;
    fr->inHiPlane = 2;
    fr->outRect = {0, 0, 0, 0};
    if (fr->advanceState() != 0 || !fr->inData) return 1000;
    int bad = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        for (int p = 0; p < 3; ++p)
          bad += *(static_cast<const unsigned char*>(fr->inData) + y * fr->inRowBytes + x * fr->inColumnBytes + p) !=
                 expect(x, y, p);
    return bad;
  };
  int bad = readWhole([](int x, int y, int p) { return int(hostSample(x, y, p)); });
  DataStorage::PixelPlane painting(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                                   DataStorage::ChannelType_u8, ISize(100, 80), DataStorage::PixelPlane::ProfilePtr());
  const DataStorage::Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
  // Each plane gets one flat value, 200, 201 or 202, so pixels of the painting that turn up in the
  // second read would differ from the varying photo.
  for (int p = 0; p < 3; ++p) {
    const std::uint8_t value = static_cast<std::uint8_t>(200 + p);
    painting.channelWriteOnly(ids[p])->fillRect(painting.rect(), &value);
  }
  bad += Host::DataStorage2Host(painting, IRect(0, 0, 100, 80)) ? 0 : 100;
  // The painting is held until the call ends: the host still has the photo.
  bad += readWhole([](int x, int y, int p) { return int(hostSample(x, y, p)); });
  // The pointer must not outlive this call's record. The result after it is capped because two
  // reads can count up to 48000 wrong samples, more than a 16-bit result can hold.
  Host::filterRecord = nullptr;
  *result = static_cast<std::int16_t>(std::min(bad, 30000));
}

TEST_F(GlueChild, WayBackTakesTheInBufferAndTheNextReadGoesToTheHost) {
  start(wayBackEntry);
  FilterRecord host = test::makeHostRecord(100, 80);
  // The host's image as the master keeps it. Saves write into it and loads read from it, so the
  // order of the child's requests decides whether a load returns the photo or the painting.
  std::vector<unsigned char> image(100 * 80 * 3);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x)
      for (int p = 0; p < 3; ++p) image[(y * 100 + x) * 3 + p] = hostSample(x, y, p);
  int inLoads = 0, saves = 0;
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    RectRequest r = rectRequest();
    const int w = r.right - r.left, h = r.bottom - r.top, n = r.hi - r.lo + 1;
    std::vector<unsigned char> px(static_cast<size_t>(w * h * n));
    if (id == S2M_GetRectData) {
      // Only loads of the in rectangle are counted; a load for the out rectangle would be served
      // but would not change the number.
      inLoads += r.which == 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int p = 0; p < n; ++p) px[(y * w + x) * n + p] = image[((r.top + y) * 100 + r.left + x) * 3 + r.lo + p];
      return RpcMasterBroker::send_data_block(px.data(), px.size());
    }
    if (id == S2M_SetRectData) {
      ++saves;
      if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
      if (!RpcMasterBroker::receive_data_block(px.data(), px.size())) return false;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int p = 0; p < n; ++p) image[((r.top + y) * 100 + r.left + x) * 3 + r.lo + p] = px[(y * w + x) * n + p];
      return RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
    }
    return false;
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(0, answer().result);
  // One load per readWhole. A single load would mean that the second read was answered from the
  // buffer the painting had taken over.
  EXPECT_EQ(2, inLoads);
  EXPECT_EQ(1, saves);
  // The last pixel's second plane holds the painting's 200 + 1. The photo had 99 + 237 + 50 = 386
  // there, stored as 130, so the save really reached the far corner.
  EXPECT_EQ(201, image[(79 * 100 + 99) * 3 + 1]);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// One request for checkLoadRectData with the rectangle it should become. `lo` and `hi` are both
// included. The default budget of 4194304 bytes is the 4 MiB data block; smaller ones put a case
// exactly on a limit.
struct WidenCase {
  int mode, width, height, lo, hi;
  Glue::HostRect request, expected;
  int budget = 4194304;
};

class Widening : public ::testing::TestWithParam<WidenCase> {};

TEST_P(Widening, ToTheGridAndOneBlock) {
  const WidenCase& c = GetParam();
  FilterRecord fr = test::makeHostRecord(c.width, c.height, c.mode);
  // checkLoadRectData takes the image's size and mode from this global, so it is set before the
  // call. It is cleared again before the checks, as `fr` is a local.
  Glue::filterRecord = &fr;
  Glue::HostRect got = Glue::checkLoadRectData(c.request, c.lo, c.hi, c.budget);
  Glue::filterRecord = nullptr;
  EXPECT_EQ(c.expected.left, got.left);
  EXPECT_EQ(c.expected.top, got.top);
  EXPECT_EQ(c.expected.right, got.right);
  EXPECT_EQ(c.expected.bottom, got.bottom);
}

// The second case shows the limit at work: a 4000 pixel row of four 16-bit planes takes 32000
// bytes, so 128 rows need 4096000 and fit in 4194304, but 192 rows would not. In the RGB96 case
// the request alone is 1000 * 400 * 12 = 4800000 bytes and is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Widening,
    ::testing::Values(
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {100, 100, 110, 110}, {100, 100, 1000, 1000}},
        WidenCase{plugInModeCMYK64, 4000, 4000, 0, 3, {0, 0, 64, 64}, {0, 0, 4000, 128}},
        // Outside the image: loaded as asked.
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {-10, 0, 20, 20}, {-10, 0, 20, 20}},
        // One block or more on the grid already: not widened.
        WidenCase{plugInModeRGB96, 4000, 4000, 0, 2, {0, 0, 1000, 400}, {0, 0, 1000, 400}},
        // At the image's right and bottom edges: inside, widened; one beyond: as asked.
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {990, 0, 1000, 10}, {990, 0, 1000, 1000}},
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {990, 0, 1001, 10}, {990, 0, 1001, 10}},
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {0, 990, 10, 1000}, {0, 990, 1000, 1000}},
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {0, 990, 10, 1001}, {0, 990, 10, 1001}},
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {0, -1, 10, 10}, {0, -1, 10, 10}},
        // The grid cell 64 x 64 x 3 bytes exactly the budget: as asked; one
        // byte more: the cell.
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {0, 0, 10, 10}, {0, 0, 10, 10}, 12288},
        WidenCase{plugInModeRGBColor, 1000, 1000, 0, 2, {0, 0, 10, 10}, {0, 0, 64, 64}, 12289},
        // One plane: a third of the bytes.
        WidenCase{plugInModeRGBColor, 1000, 1000, 1, 1, {0, 0, 10, 10}, {0, 0, 64, 64}, 4097},
        WidenCase{plugInModeRGBColor, 1000, 1000, 1, 1, {0, 0, 10, 10}, {0, 0, 10, 10}, 4096}));

TEST(RectHolder, BufferLayoutAndTokens) {
  FilterRecord fr = test::makeHostRecord(10, 10, plugInModeRGB48);
  Glue::filterRecord = &fr;
  Glue::RectHolder h;
  // Left 2, top 3, right 6, bottom 5: four columns by two rows, holding planes 1 and 2. The holder
  // takes the sample size from Glue::filterRecord, which must be set by then.
  h.setRect(Glue::HostRect{2, 3, 6, 5}, 1, 2, 0);
  EXPECT_EQ(2, h.bytesPerChannel());
  EXPECT_EQ(4u * 2 * 2 * 2, h.buffer().size());
  // Two planes of 2 bytes make a column step of 4, and four columns a row step of 16.
  EXPECT_EQ(4, h.colBytes());
  EXPECT_EQ(16, h.rowBytes());
  // The point (3, 4) in plane 2 is one row, one column and one plane from the start: 16 + 4 + 2 =
  // 22 bytes, the same as 2 * (2 * 5 + 1).
  EXPECT_EQ(h.buffer().data() + 2 * (2 * (4 * 1 + 1) + 1), h.dataPtr(3, 4, 2));
  EXPECT_TRUE(h.haveData(Glue::HostRect{3, 3, 6, 5}, 1, 1));
  EXPECT_FALSE(h.haveData(Glue::HostRect{3, 3, 6, 5}, 0, 1));
  // An empty rectangle needs no samples, so it counts as held whatever planes are named, even 0 to
  // 9 here.
  EXPECT_TRUE(h.haveData(Glue::HostRect{}, 0, 9));
  Glue::RectHolder mask;
  // With 1 as the last argument the holder uses one byte per sample although the record is in a
  // 16-bit mode, so 4 x 4 takes 16 bytes.
  mask.setRect(Glue::HostRect{0, 0, 4, 4}, 0, 0, 1);
  EXPECT_EQ(1, mask.bytesPerChannel());
  EXPECT_EQ(16u, mask.buffer().size());
  Glue::filterRecord = nullptr;
  EXPECT_TRUE(Glue::isToken(Glue::tokenHandle(Glue::SPD_TextHandle)));
  // SPD_Token itself is outside the range of tokens, while SPD_TextHandle is inside it.
  EXPECT_FALSE(Glue::isToken(Glue::tokenHandle(Glue::SPD_Token)));
}

// The text handle without a text read is a broken invariant of the child:
// each operation on it ends the process with the assertion naming cur_text.
TEST(TextHandleDeathTest, WithoutATextReadEndsTheChildNamingTheText) {
  // Forked, so that the dying process writes to this test's log.
  ::testing::FLAGS_gtest_death_test_style = "fast";
  // A plain function pointer is enough, as the lambdas capture nothing. `name` goes into the trace
  // and tells which operation failed.
  struct Case {
    const char* name;
    void (*use)();
  };
  const Case cases[] = {
      {"size", [] { Glue::glueGetPIHandleSize(Glue::tokenHandle(Glue::SPD_TextHandle)); }},
      {"resize", [] { Glue::glueSetPIHandleSize(Glue::tokenHandle(Glue::SPD_TextHandle), 3); }},
      {"lock", [] { Glue::glueLockPIHandle(Glue::tokenHandle(Glue::SPD_TextHandle), 0); }},
  };
  // mkdtemp writes the final name into the string it is given, so the template must be a writable
  // copy that lives until the folder is removed.
  std::string folder = CorvantaTest::tempTemplate("glue-text");
  ASSERT_NE(nullptr, ::mkdtemp(&folder[0]));
  const std::string log = std::string(folder) + "/thunk.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has to find its own assertion. A log left by the case before would let this one
    // pass without having written anything.
    std::remove(log.c_str());
    // The block runs in the dying process only, so the log setup and the cleared text pointer do
    // not touch this one. The message goes to the log file, which is why it is read back below.
    EXPECT_DEATH(
        {
          SetupLogFiles(log.c_str(), nullptr);
          Glue::curText() = nullptr;
          c.use();
        },
        "");
    std::FILE* f = std::fopen(log.c_str(), "r");
    ASSERT_NE(nullptr, f);
    // The zeroed buffer is one byte larger than the most that is read. 511 bytes are enough, as
    // the log is new and the assertion stands near its start.
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    const std::string text(line, n);
    EXPECT_NE(std::string::npos, text.find("ASSERTION FAILED: ")) << text;
    // The line break in the search text makes sure that the message ends with the expression
    // cur_text, not with a longer one that begins the same way.
    EXPECT_NE(std::string::npos, text.find(": cur_text\n")) << text;
  }
  // rmdir removes only an empty folder, so the log has to go first.
  std::remove(log.c_str());
  ::rmdir(folder.c_str());
}

// A rectangle not written whole is read back as zeros where nothing was
// written, also in a buffer that held a written-whole rectangle before:
// small ones, and ones of megabytes (cleared in pieces on the workers, the
// last piece short).
TEST(RectHolder, GrownBufferIsZeroUnlessWrittenWhole) {
  struct Size {
    int width, height;
  };
  // At 3 bytes a pixel these are 192, 1843200 and 4800000 bytes, so both the plain way and the one
  // in pieces are covered.
  for (const Size size : {Size{8, 8}, Size{1024, 600}, Size{1600, 1000}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    FilterRecord fr = test::makeHostRecord(2048, 2048, plugInModeRGBColor);
    Glue::filterRecord = &fr;
    Glue::RectHolder h;
    // The first rectangle is twice as wide and marked as written whole. Its buffer therefore has
    // room for the second one, which can then reuse memory that is full of 0x5A.
    h.setRect(Glue::HostRect{0, 0, size.width * 2, size.height}, 0, 2, 0, true);
    std::memset(h.buffer().data(), 0x5A, h.buffer().size());
    // The empty rectangle in between drops the first one, so the next call has to set up its
    // buffer afresh. That call leaves out the last argument and must get zeros.
    h.setRect(Glue::HostRect{0, 0, 0, 0}, 0, 0, 0);
    h.setRect(Glue::HostRect{0, 0, size.width, size.height}, 0, 2, 0);
    ASSERT_EQ(static_cast<size_t>(size.width) * size.height * 3, h.buffer().size());
    const auto nonZero = std::find_if(h.buffer().begin(), h.buffer().end(), [](unsigned char v) { return v != 0; });
    // Comparing distances instead of iterators makes a failure print the position of the first
    // byte that is not zero, which shows where clearing stopped.
    EXPECT_EQ(h.buffer().end() - h.buffer().begin(), nonZero - h.buffer().begin());
    Glue::filterRecord = nullptr;
  }
}

// ------------------------------------------------ scripting over the channel

namespace {

// Reads the recorded parameters, then records new ones.
void scriptingEntry(std::int16_t, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  PIDescriptorParameters* dp = fr->descriptorParameters;
  int got = 0;
  // The list of expected keys ends with a zero, so this is a list without entries.
  DescriptorKeyID keys[] = {0};
  PIReadDescriptor d = dp->readDescriptorProcs->openReadDescriptorProc(dp->descriptor, keys);
  DescriptorKeyID key;
  DescType type;
  std::int32_t flags;
  // Packs the integers in reading order, two decimal digits each: 12 and then 34 give 12 * 100 +
  // 34 = 1234, so a changed order shows in the number. A value of another type counts as 0, and
  // with no keys the sum stays 0.
  while (dp->readDescriptorProcs->getKeyProc(d, &key, &type, &flags)) {
    std::int32_t v = 0;
    if (type == typeInteger) dp->readDescriptorProcs->getIntegerProc(d, &v);
    got = got * 100 + v;
  }
  dp->readDescriptorProcs->closeReadDescriptorProc(d);
  PIWriteDescriptor w = dp->writeDescriptorProcs->openWriteDescriptorProc();
  dp->writeDescriptorProcs->putIntegerProc(w, 0x6E657731, got + 1);
  // Closing the writer gives the plug-in a token of the glue, not a handle of the host. The host's
  // own handle appears later, in the answer to the selector.
  PIDescriptorHandle h = nullptr;
  dp->writeDescriptorProcs->closeWriteDescriptorProc(w, &h);
  *result = h == Glue::tokenHandle(Glue::SPD_WrittenList) ? 0 : -1;
}

}  // namespace

TEST_F(GlueChild, StartReadsAndWritesScriptingParameters) {
  start(scriptingEntry);
  FilterRecord host = test::makeHostRecord(10, 10);
  PIDescriptorParameters dp{};
  // Only a marker for a handle the host would own. It must not be null, so that there are recorded
  // parameters to ask for.
  dp.descriptor = reinterpret_cast<Handle>(std::uintptr_t(0x9000));
  host.descriptorParameters = &dp;
  ParamTree recorded;
  for (const auto& [key, value] : {std::pair<std::uint32_t, int>{0x61616161, 12}, {0x62626262, 34}}) {
    ParamTree node;
    node.put("v", value);
    glue_add_param(recorded, key, typeInteger, node);
  }
  const std::string text = serializeParams(recorded);
  std::string written;
  std::vector<int> seen;
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    seen.push_back(id);
    if (id == S2M_ReadParameters) {
      MsgRecord<8> size;
      // The length goes first, as a 32-bit reply. The child answers with ClearToSend, and that is
      // when the text may follow as a block.
      size.set<std::int32_t, 4>(static_cast<std::int32_t>(text.size()));
      if (!RpcMasterBroker::send_message(M2S_Int32, size)) return false;
      EXPECT_EQ(S2M_ClearToSend, RpcMasterBroker::message_code());
      return RpcMasterBroker::send_data_block(text.data(), text.size());
    }
    if (id == S2M_WriteParameters) {
      unsigned n = 0;
      const unsigned char* p = RpcMasterBroker::message_data(&n);
      // Here the length comes with the request itself, at offset 4, and the buffer must have that
      // size before the block is received. The reply then names the handle that now holds the
      // list.
      MsgRecord<8> r;
      r.load(p, n);
      written.resize(r.get<std::uint32_t, 4>());
      if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
      if (!RpcMasterBroker::receive_data_block(&written[0], written.size())) return false;
      MsgRecord<16> h;
      h.set<std::uint64_t, 8>(0xA000);
      return RpcMasterBroker::send_message(M2S_Handle, h);
    }
    return false;
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ((std::vector<int>{S2M_ReadParameters, S2M_WriteParameters}), seen);
  EXPECT_EQ(0, answer().result);
  ParamTree back = parseParams(written);
  ASSERT_EQ(1u, back.size());
  // 1234 + 1 shows that both values were read in order before the new list was written. The size
  // of 1 shows that the old keys were not carried over.
  EXPECT_EQ(1235, back.begin()->second.get<int>("v"));
  // The answer names the host's new descriptor handle.
  unsigned size = 0;
  // The answer is still in the broker, as nothing has been sent since. The 8 bytes at offset 128
  // hold the descriptor handle, now 0xA000 from the write reply in place of the 0x9000 the record
  // began with.
  const unsigned char* p = RpcMasterBroker::message_data(&size);
  std::uint64_t handle = 0;
  std::memcpy(&handle, p + 128, 8);
  EXPECT_EQ(0xA000u, handle);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

TEST_F(GlueChild, EmptyRecordingTravelsAsOneZeroByte) {
  start(scriptingEntry);
  FilterRecord host = test::makeHostRecord(10, 10);
  PIDescriptorParameters dp{};
  dp.descriptor = reinterpret_cast<Handle>(std::uintptr_t(0x9000));
  host.descriptorParameters = &dp;
  std::string written;
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    if (id == S2M_ReadParameters) {
      MsgRecord<8> size;  // 0 bytes of text
      if (!RpcMasterBroker::send_message(M2S_Int32, size)) return false;
      // One byte is sent although the length was announced as 0. The block must still be there,
      // because the child waits for it.
      return RpcMasterBroker::send_data_block("", size_t(1));
    }
    if (id == S2M_WriteParameters) {
      written.resize(RpcMasterBroker::message_size() == 8 ? 64 : 0);
      unsigned n = 0;
      const unsigned char* p = RpcMasterBroker::message_data(&n);
      std::uint32_t len = 0;
      std::memcpy(&len, p + 4, 4);
      written.resize(len);
      if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
      if (!RpcMasterBroker::receive_data_block(&written[0], written.size())) return false;
      // The reply's handle is zero, and the child must still finish the selector normally.
      return RpcMasterBroker::send_message(M2S_Handle, MsgRecord<16>());
    }
    return false;
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(1u, parseParams(written).size());
  EXPECT_EQ(1, parseParams(written).begin()->second.get<int>("v"));  // nothing read: 0 + 1
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// ------------------------------------------------------ scripting suites

namespace {

using AnySlot = void (*)();
using SPErr = std::int32_t;
// Set and read in the child, where the entry runs. The copy in the test process stays 0, so the
// check belongs in suitesEntry and not in the test.
int g_callbackRan = 0;
SPErr historyCallback(void* data) {
  g_callbackRan = *static_cast<int*>(data);
  return 5;
}

// Each check sets a bit of its own, 0 to 6, so a wrong result tells which one failed. All seven
// give 0x7F.
void suitesEntry(std::int16_t, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  int ok = 0;
  const void* suite = nullptr;
  ok |= (fr->sSPBasic->AcquireSuite("df135115-c769-11d0-8079-00c04fd7ec47", 2, &suite) == 0) << 0;
  // The suite is used as a bare array of routines, picked by index and cast to their signature.
  // Both the index and the parameter list must match the suite's layout, or the call goes wrong
  // without an error.
  const AnySlot* d = static_cast<const AnySlot*>(suite);
  void* desc = nullptr;
  ok |= (reinterpret_cast<SPErr (*)(void**)>(d[0])(&desc) == 0 && desc == reinterpret_cast<void*>(0x500)) << 1;
  ok |= (reinterpret_cast<SPErr (*)(void*, std::uint32_t, std::int32_t)>(d[9])(desc, 0x61626364, 42) == 0) << 2;
  char buf[8];
  // The host's text needs 12 bytes with its terminator, but the buffer has 8. The child must cut
  // it to seven characters and still terminate it, giving "hello w".
  ok |= (reinterpret_cast<SPErr (*)(void*, std::uint32_t, char*, std::uint32_t)>(d[26])(desc, 1, buf, 8) == 0 &&
        std::strcmp(buf, "hello w") == 0) << 3;
  // 7 is an error code made up by the master. It must reach the plug-in unchanged.
  ok |= (reinterpret_cast<SPErr (*)(void*, std::uint32_t, const char*)>(d[12])(desc, 2, "abc") == 7) << 4;
  const void* control = nullptr;
  fr->sSPBasic->AcquireSuite("bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee", 2, &control);
  const AnySlot* c = static_cast<const AnySlot*>(control);
  std::uint32_t type = 0;
  ok |= (reinterpret_cast<SPErr (*)(const char*, std::uint32_t*)>(c[2])("layerID", &type) == 0 && type == 0x1234) << 5;
  int data = 77;
  // The host calls back during this call: the child runs historyCallback, which returns 5, the
  // master adds 4, and 9 comes back as the result. The 77 proves that the data pointer was passed
  // on.
  ok |= (reinterpret_cast<SPErr (*)(void*, void*, SPErr (*)(void*), void*)>(c[6])(nullptr, nullptr, historyCallback,
                                                                               &data) == 9 &&
        g_callbackRan == 77) << 6;
  *result = static_cast<std::int16_t>(ok);
}

}  // namespace

TEST_F(GlueChild, ScriptingSuitesRelayToTheHost) {
  start(suitesEntry);
  FilterRecord host = test::makeHostRecord(10, 10);
  SPBasicSuite basic{};
  host.sSPBasic = &basic;
  std::string streamed;
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    unsigned size = 0;
    const unsigned char* p = RpcMasterBroker::message_data(&size);
    // Two reply shapes cover most suite routines: a bare result at offset 4, or an object at
    // offset 8 whose result field stays zero for success.
    auto resultOnly = [](int reply, std::int32_t value) {
      MsgRecord<8> r;
      r.set<std::int32_t, 4>(value);
      return RpcMasterBroker::send_message(reply, r);
    };
    auto object = [](int reply, std::uint64_t value) {
      MsgRecord<24> r;
      r.set<std::uint64_t, 8>(value);
      return RpcMasterBroker::send_message(reply, r);
    };
    switch (id) {
      case S2M_AcquireOrReleaseSuite: return resultOnly(M2S_AcquireOrReleaseSuiteReply, 0);
      case S2M_ActionDescriptorProcs_Make: return object(M2S_ActionDescriptorProcs_MakeReply, 0x500);
      case S2M_ActionDescriptorProcs_PutInteger: {
        std::int32_t v;
        std::memcpy(&v, p + 20, 4);
        return resultOnly(M2S_ActionDescriptorProcs_PutIntegerReply, v == 42 ? 0 : -1);
      }
      case S2M_ActionDescriptorProcs_GetString:
        // Getting a string takes two requests with the same id, told apart by their length. The
        // one of 48 bytes asks how long the text is, and the next one fetches it.
        if (size == 48) {
          MsgRecord<24> r;
          r.set<std::uint32_t, 16>(12);
          return RpcMasterBroker::send_message(M2S_ActionDescriptorProcs_GetStringReply, r);
        }
        return RpcMasterBroker::send_data_block("hello world", size_t(12));
      case S2M_ActionDescriptorProcs_PutString: {
        std::int32_t len;
        // The length at offset 36 leaves out the terminator: the test expects exactly "abc", three
        // bytes.
        std::memcpy(&len, p + 36, 4);
        if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
        streamed.resize(static_cast<size_t>(len));
        if (!RpcMasterBroker::receive_data_block(&streamed[0], streamed.size())) return false;
        return resultOnly(M2S_ActionDescriptorProcs_PutStringReply, 7);
      }
      case S2M_ActionControlProcs_StringIDToTypeID: {
        std::int32_t len;
        std::memcpy(&len, p + 4, 4);
        // This routine waits for Void, not ClearToSend, before it streams its text. The text
        // includes the terminator, so "layerID" arrives as 8 bytes.
        if (!RpcMasterBroker::send_message(M2S_Void, nullptr, 0)) return false;
        std::string text(static_cast<size_t>(len), '\0');
        if (!RpcMasterBroker::receive_data_block(&text[0], text.size())) return false;
        return object(M2S_ActionControlProcs_StringIDToTypeIDReply, text == std::string("layerID", 8) ? 0x1234 : 0);
      }
      case S2M_ActionControlProcs_SuspendHistory:
        // Instead of the final reply the master sends the callback message. The child runs the
        // callback and reports its value in the request of the next case, which then ends the
        // call.
        return RpcMasterBroker::send_message(M2S_ActionControlProcs_SuspendHistoryCallback, nullptr, 0);
      case S2M_ActionControlProcs_SuspendHistoryCallbackReturn: {
        std::int32_t r;
        std::memcpy(&r, p + 4, 4);
        return resultOnly(M2S_ActionControlProcs_SuspendHistoryReply, r + 4);
      }
      default: return false;
    }
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(0x7F, answer().result);  // every check of the entry passed
  EXPECT_EQ("abc", streamed);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// ------------------------------------------- selector-specific rectangles

namespace {
// Checks the pixels the glue loaded before the call and changes the out rectangle.
void continueEntry(std::int16_t selector, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  // Rectangles are loaded in advance for Continue alone. For any other selector the pointer must
  // be null even though the host's record names an in rectangle.
  if (selector != filterSelectorContinue) {
    *result = fr->inData == nullptr ? 0 : -1;  // nothing loaded for other selectors
    return;
  }
  const auto* in = static_cast<const unsigned char*>(fr->inData);
  *result = in && in[0] == hostSample(1, 1, 0) ? 0 : -1;
  // Changes one sample so that the save can be recognised. The out rectangle is emptied just
  // after, and the child must still send back the pixels it held during the call.
  if (fr->outData) static_cast<unsigned char*>(fr->outData)[0] = 0xAB;
  fr->outRect = Rect{};  // done: the filter asks for nothing more
}
}  // namespace

TEST_F(GlueChild, ContinueLoadsBeforeAndSavesAfterOtherSelectorsDoNeither) {
  start(continueEntry);
  FilterRecord host = test::makeHostRecord(8, 8, plugInModeGrayScale);
  // The rectangles are set in the host's record before the call, as if the filter had asked for
  // them earlier. The entry itself never calls advanceState.
  host.inRect = {1, 1, 3, 3};
  host.outRect = {1, 1, 3, 3};
  std::vector<int> seen;
  unsigned char savedFirst = 0;
  // One handler and one list serve both calls. The list is still empty after Prepare, so what it
  // holds at the end belongs to Continue.
  auto server = [&](int id) {
    seen.push_back(id);
    RectRequest r = rectRequest();
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (id == S2M_GetRectData) {
      std::vector<unsigned char> px(static_cast<size_t>(w * h));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = hostSample(r.left + x, r.top + y, 0);
      return RpcMasterBroker::send_data_block(px.data(), px.size());
    }
    if (id == S2M_SetRectData) {
      std::vector<unsigned char> px(static_cast<size_t>(w * h));
      if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
      if (!RpcMasterBroker::receive_data_block(px.data(), px.size())) return false;
      savedFirst = px[0];
      return RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
    }
    return false;
  };
  ASSERT_EQ(S2M_Return, master_.selector(M2S_Prepare, snapshot(host), server));
  EXPECT_EQ(0, answer().result);
  EXPECT_TRUE(seen.empty());
  ASSERT_EQ(S2M_Return, master_.selector(M2S_Continue, snapshot(host), server));
  EXPECT_EQ(0, answer().result);
  // Two loads, one for each rectangle, come before the entry runs, and the single save comes after
  // it.
  EXPECT_EQ((std::vector<int>{S2M_GetRectData, S2M_GetRectData, S2M_SetRectData}), seen);
  EXPECT_EQ(0xAB, savedFirst);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// ----------------------------------------------------------- automation

namespace {
std::int32_t automationEntry(const char* caller, const char* selector, void* message) {
  // Declares the message as the entry receives it. The order and widths of the fields must match
  // what the glue builds, as the pointer is simply cast.
  struct MessageData {
    std::uint32_t checkWord;
    std::uint64_t self;
    std::uint64_t globals;
    SPBasicSuite* basic;
    void* parameters;
  };
  auto* m = static_cast<MessageData*>(message);
  // Checks the two strings, the 0x10 that the test stores at offset 136, and that the basic suite
  // and the parameters are there. Success returns 9, which must come back in the finish message.
  bool ok = std::strcmp(caller, "PS Photoshop") == 0 && std::strcmp(selector, "Do It") == 0 &&
            m->checkWord == 0x5350436B && m->self == 0x10 && m->basic && m->parameters;
  return ok ? 9 : -1;
}
}  // namespace

TEST_F(GlueChild, AutomationCallAnswersWithItsRecord) {
  // start() sets only the filter entry, so this test starts its child by hand to set the
  // automation entry too.
  master_.startChild([] {
    Glue::setFilterEntry(countingEntry);
    Glue::automation_entry = automationEntry;
  });
  ASSERT_TRUE(master_.connect());
  Msg_Automation call;
  // Both counts include the terminator: 12 characters and one, then 5 and one. Each text has a
  // field of 64 bytes.
  std::memcpy(call.field<8, 64>(), "PS Photoshop", 13);
  std::memcpy(call.field<72, 64>(), "Do It", 6);
  call.set<std::uint64_t, 136>(0x10);
  call.set<std::int32_t, 152>(2);
  call.set<std::int32_t, 156>(3);
  call.set<std::uint64_t, 160>(0x77);
  call.set<std::uint8_t, 168>(1);
  // An automation call is answered with a message of its own, S2M_AutomationFinish, where the
  // filter selectors end in S2M_Return.
  ASSERT_EQ(S2M_AutomationFinish, master_.selector(M2S_Automation, call));
  unsigned size = 0;
  const unsigned char* p = RpcMasterBroker::message_data(&size);
  MsgRecord<48> finish;
  finish.load(p, size);
  // The 0x77 sent at offset 160 and the 3 sent at 156 come back at 8 and 20, and the entry's
  // return value is at 40.
  EXPECT_EQ(0x77u, (finish.get<std::uint64_t, 8>()));
  EXPECT_EQ(1u, (finish.get<std::uint32_t, 16>()));
  EXPECT_EQ(3, (finish.get<std::int32_t, 20>()));
  EXPECT_EQ(9, (finish.get<std::int32_t, 40>()));
  // The child is idle again and serves the next selector.
  FilterRecord host = test::makeHostRecord(4, 4);
  ASSERT_EQ(S2M_Return, master_.selector(M2S_Parameters, snapshot(host)));
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// ------------------------------------------------------- colour services

namespace {
void colourEntry(std::int16_t, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  ColorServicesInfo info{};
  info.infoSize = sizeof info;
  info.selector = plugIncolorServicesConvertColor;
  info.sourceSpace = plugIncolorServicesRGBSpace;
  info.resultSpace = plugIncolorServicesCMYKSpace;
  // Only the first component is set. 255 is what the master looks for at offset 18.
  info.colorComponents[0] = 255;
  const OSErr err = fr->colorServices(&info);
  *result = static_cast<std::int16_t>(err == 0 && info.colorComponents[1] == 99 && info.resultInGamut == 1 &&
                                      info.resultGamutInfoValid == 1 && info.resultSpace == 2);
}
}  // namespace

TEST_F(GlueChild, ColourServicesRoundTrip) {
  start(colourEntry);
  FilterRecord host = test::makeHostRecord(4, 4);
  host.colorServices = reinterpret_cast<ColorServicesProc>(1);
  int code = master_.selector(M2S_Start, snapshot(host), [](int id) {
    if (id != S2M_ColorServicesReq) return false;
    unsigned size = 0;
    const unsigned char* p = RpcMasterBroker::message_data(&size);
    // The request is loaded and then edited into the reply, so fields that are not touched, such
    // as the result space, travel back as they came. The components are 16 bits each from offset
    // 18, which puts the second, 99, at 20.
    MsgRecord<296> r;
    r.load(p, size);
    EXPECT_EQ(1, (r.get<std::int16_t, 10>()));
    EXPECT_EQ(255, (r.get<std::int16_t, 18>()));
    r.set<std::int16_t, 8>(0);
    r.set<std::int16_t, 20>(99);
    r.set<std::uint8_t, 16>(1);
    r.set<std::uint8_t, 17>(1);
    return RpcMasterBroker::send_message(M2S_ColorServicesReply, r);
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(1, answer().result);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// ------------------------------------------------------------ handle suite

namespace {
// Each of four checks has its own bit, so the full result is 0xF. The handle is locked twice and
// unlocked twice, and only the outer pair may reach the host.
void handleSuiteEntry(std::int16_t, void* record, std::intptr_t*, std::int16_t* result) {
  auto* fr = static_cast<FilterRecord*>(record);
  const void* suite = nullptr;
  int ok = 0;
  ok |= (fr->sSPBasic->AcquireSuite("Photoshop Handle Suite for Plug-ins", 2, &suite) == 0) << 0;
  const AnySlot* s = static_cast<const AnySlot*>(suite);
  auto setLock = reinterpret_cast<void (*)(Handle, Boolean, Ptr*, Boolean*)>(s[3]);
  Handle h = H(0x3000);
  Ptr p = nullptr;
  // Starts with a value that is neither 0 nor 1, so the check for 0 passes only if setLock really
  // wrote the previous state.
  Boolean old = 9;
  setLock(h, 1, &p, &old);
  ok |= (old == 0 && p && p[0] == 'x') << 1;
  setLock(h, 1, &p, &old);  // nested: no request
  ok |= (old == 1) << 2;
  // When unlocking, no address is needed and null is passed for it. After this call the handle is
  // still locked once, so the next one reports 1 as the previous state and then releases it.
  setLock(h, 0, nullptr, &old);
  setLock(h, 0, nullptr, &old);  // the last unlock stores
  ok |= (old == 1 && !Glue::isLockedHandle(h)) << 3;
  *result = static_cast<std::int16_t>(ok);
}
}  // namespace

TEST_F(GlueChild, HandleSuiteSetLockReportsThePreviousState) {
  start(handleSuiteEntry);
  FilterRecord host = test::makeHostRecord(4, 4);
  SPBasicSuite basic{};
  host.sSPBasic = &basic;
  std::vector<int> seen;
  int code = master_.selector(M2S_Start, snapshot(host), [&](int id) {
    seen.push_back(id);
    switch (id) {
      case S2M_AcquireOrReleaseSuite:
        // A zeroed record means success, as the result field is 0.
        return RpcMasterBroker::send_message(M2S_AcquireOrReleaseSuiteReply, MsgRecord<8>());
      case S2M_GetPIHandleSize: {
        MsgRecord<8> r;
        r.set<std::int32_t, 4>(1);
        return RpcMasterBroker::send_message(M2S_Int32, r);
      }
      case S2M_LoadHandleMemory: return RpcMasterBroker::send_data_block("x", size_t(1));
      case S2M_StoreHandleMemory: {
        char c;
        if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
        if (!RpcMasterBroker::receive_data_block(&c, size_t(1))) return false;
        return RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
      }
      default: return false;
    }
  });
  ASSERT_EQ(S2M_Return, code);
  EXPECT_EQ(0xF, answer().result);
  // One size request, one load and one store for four setLock calls: the nested lock and the first
  // unlock stay within the child.
  EXPECT_EQ((std::vector<int>{S2M_AcquireOrReleaseSuite, S2M_GetPIHandleSize, S2M_LoadHandleMemory,
                              S2M_StoreHandleMemory}),
            seen);
  master_.stop();
  EXPECT_EQ(0, master_.exitStatus());
}

// A holder answers for its own rectangle and planes only: a request one
// column or row past any edge, or one plane beyond its range, must go to the
// host (a wrong yes would serve samples the holder never got).
TEST(RectHolder, HeldDataEndsAtEveryEdge) {
  FilterRecord fr = test::makeHostRecord(10, 10, plugInModeRGBColor);
  Glue::filterRecord = &fr;
  Glue::RectHolder h;
  h.setRect(Glue::HostRect{2, 3, 6, 5}, 1, 2, 0);
  // The first two cases are the held rectangle itself and a smaller one inside it. The other six
  // each move a single bound by one: left, top, right, bottom, first plane and last plane.
  const struct {
    Glue::HostRect rect;
    int lo, hi;
    bool held;
  } cases[] = {
      {{2, 3, 6, 5}, 1, 2, true},   {{3, 4, 5, 5}, 2, 2, true},  {{1, 3, 6, 5}, 1, 2, false},
      {{2, 2, 6, 5}, 1, 2, false},  {{2, 3, 7, 5}, 1, 2, false}, {{2, 3, 6, 6}, 1, 2, false},
      {{2, 3, 6, 5}, 0, 2, false},  {{2, 3, 6, 5}, 1, 3, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.held, h.haveData(c.rect, c.lo, c.hi))
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom << " planes " << c.lo
        << ".." << c.hi;
  // Later tests share this global, so it must not keep pointing at the local record.
  Glue::filterRecord = nullptr;
}
