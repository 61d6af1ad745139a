// A test child for the plug-in: it speaks the application's side of the
// channel (the glue library) and its filter inverts the image. The
// environment variable CORVANTA_TEST_CHILD chooses what else it does:
//   (unset)      invert
//   crash        end itself with SIGKILL in the middle of Start
//   exit:N       end itself with exit status N in the middle of Start
//   hang         write its pid to CORVANTA_TEST_CHILD_PIDFILE and wait in Start
//   linger       invert, then stay after the stop message until the file
//                CORVANTA_TEST_CHILD_RELEASE exists, and end with status 7
//   slow         write its pid there when Start begins, then invert taking
//                CORVANTA_TEST_CHILD_DELAY_MS (default 100) per 64-row strip
//   requests     exercise every host service, reporting "CHECK name ok|FAILED"
//                on stderr, then invert
//   suites       the same for the scripting suites (raw requests)
//   minimal      the requests against an editor without progress, abort,
//                colour services and resources (corvanta-host --minimal-host)
//   badrect:K    send a rectangle request the plug-in must refuse (K below)
//   badid        send a message id the plug-in does not know
//   rect         send the rectangle request CORVANTA_TEST_CHILD_RECT names
//                ("id,left,top,bottom,right,lo,hi,which"); the rows of an
//                accepted get go to the file CORVANTA_TEST_CHILD_OUT, an
//                accepted set gets byte i of the packed rows = i * 7 + 3
// CORVANTA_TEST_CHILD_AMOUNT (the "dialog" of Parameters): 0..100, default 100.
#include "RPC/RpcBroker.h"
#include "RPC/RpcLog.h"
#include "RPC/glue/Glue.h"
#include "RPC/glue/GlueFSM.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace Nuvel;

namespace {

constexpr std::uint32_t kAmountKey = 0x416D6E74;  // 'Amnt'
// First word of the 8-byte parameters block; parameterAmount takes the second word as an amount
// only when this one matches.
constexpr std::uint32_t kMagic = 0x43565431;      // 'CVT1'

std::string mode() {
  const char* m = std::getenv("CORVANTA_TEST_CHILD");
  return m ? m : "";
}

// Stays set once a check has failed, and turns the result of a completed inversion into -1. The
// modes that leave startInvert early do not look at it, so there the stderr line alone tells of a
// failure.
bool g_failed = false;
void check(const char* name, bool ok) {
  std::fprintf(stderr, "CHECK %s %s\n", name, ok ? "ok" : "FAILED");
  if (!ok) g_failed = true;
}

// Read with atoi and passed on as it is: a text that is no number counts as 0, and the range is
// not enforced here.
int dialogAmount() {
  const char* a = std::getenv("CORVANTA_TEST_CHILD_AMOUNT");
  return a ? std::atoi(a) : 100;
}

// The amount from the recorded descriptor (-1 when none).
int descriptorAmount(FilterRecord* fr) {
  PIDescriptorParameters* dp = fr->descriptorParameters;
  if (!dp || !dp->descriptor || !dp->readDescriptorProcs) return -1;
  // The 0 ends the list of expected keys.
  DescriptorKeyID keys[] = {kAmountKey, 0};
  PIReadDescriptor d = dp->readDescriptorProcs->openReadDescriptorProc(dp->descriptor, keys);
  if (!d) return -1;
  int amount = -1;
  DescriptorKeyID key;
  DescType type;
  std::int32_t flags;
  // Other keys are passed over, and a failed read leaves the amount as it was. The loop has no
  // early return, so the reader opened above is always closed below.
  while (dp->readDescriptorProcs->getKeyProc(d, &key, &type, &flags)) {
    std::int32_t v = 0;
    if (key == kAmountKey && dp->readDescriptorProcs->getIntegerProc(d, &v) == noErr) amount = v;
  }
  dp->readDescriptorProcs->closeReadDescriptorProc(d);
  return amount;
}

void writeDescriptor(FilterRecord* fr, int amount) {
  PIDescriptorParameters* dp = fr->descriptorParameters;
  if (!dp || !dp->writeDescriptorProcs) return;
  PIWriteDescriptor d = dp->writeDescriptorProcs->openWriteDescriptorProc();
  dp->writeDescriptorProcs->putIntegerProc(d, kAmountKey, amount);
  // The handle comes into being when the writer is closed; until then there is nothing to put into
  // the record.
  PIDescriptorHandle h = nullptr;
  dp->writeDescriptorProcs->closeWriteDescriptorProc(d, &h);
  dp->descriptor = h;
  dp->recordInfo = plugInDialogDontDisplay;
}

void writeParameters(FilterRecord* fr, int amount) {
  // A handle that is there already is written in place. The block is two 32-bit words: for amount
  // 40 they hold kMagic and 40.
  if (!fr->parameters) fr->parameters = fr->handleProcs->newProc(8);
  std::int32_t* p = reinterpret_cast<std::int32_t*>(fr->handleProcs->lockProc(fr->parameters, 0));
  p[0] = static_cast<std::int32_t>(kMagic);
  p[1] = amount;
  fr->handleProcs->unlockProc(fr->parameters);
}

int parameterAmount(FilterRecord* fr) {
  // The size must be exactly 8 before the block is locked, so both words read below lie inside it.
  // A null handle, another size or a foreign first word all give -1, which startInvert takes as
  // "no amount here".
  if (!fr->parameters || fr->handleProcs->getSizeProc(fr->parameters) != 8) return -1;
  const std::int32_t* p = reinterpret_cast<const std::int32_t*>(fr->handleProcs->lockProc(fr->parameters, 0));
  // Copied out before the unlock, since the pointer holds only while the handle is locked.
  const int amount = p[0] == static_cast<std::int32_t>(kMagic) ? p[1] : -1;
  fr->handleProcs->unlockProc(fr->parameters);
  return amount;
}

// Sends the rectangle past the glue's advanceState, so the plug-in receives the values as given
// here. The order on the channel is left, top, bottom, right, unlike Rect, which begins with top
// and left. The planes and the rectangle number travel as single bytes: 256 would arrive as 0.
void sendRawRect(int id, int left, int top, int bottom, int right, int lo, int hi, int which) {
  RPC::MsgRecord<32> m;
  m.set<std::int32_t, 8>(left);
  m.set<std::int32_t, 12>(top);
  m.set<std::int32_t, 16>(bottom);
  m.set<std::int32_t, 20>(right);
  m.set<std::uint8_t, 24>(static_cast<std::uint8_t>(lo));
  m.set<std::uint8_t, 25>(static_cast<std::uint8_t>(hi));
  m.set<std::uint8_t, 26>(static_cast<std::uint8_t>(which));
  RPC::RpcSlaveBroker::send_message(id, m);
}

// Requests the plug-in must refuse; each ends the call with an error.
void sendBadRequest(FilterRecord* fr, const std::string& kind) {
  // Here top is the last plane's index, not a row: with 3 planes it is 2, and "planes" asks for 0
  // to 3, one more than exist. "setoutside" is one column too wide. "huge" strains the size
  // arithmetic: 2147483647 squared is about 4.6e18, and three planes of that no longer fit a
  // signed 64-bit count.
  const int w = fr->imageSize.h, h = fr->imageSize.v, top = fr->planes - 1;
  if (kind == "reversed") sendRawRect(RPC::S2M_GetRectData, 10, 10, 5, 20, 0, top, 0);
  else if (kind == "outside") sendRawRect(RPC::S2M_GetRectData, 0, 0, h + 64, w, 0, top, 0);
  else if (kind == "negative") sendRawRect(RPC::S2M_GetRectData, -8, 0, 8, 8, 0, top, 0);
  else if (kind == "planes") sendRawRect(RPC::S2M_GetRectData, 0, 0, 8, 8, 0, top + 1, 0);
  else if (kind == "empty") sendRawRect(RPC::S2M_GetRectData, 0, 0, 0, 8, 0, top, 0);
  else if (kind == "rectnumber") sendRawRect(RPC::S2M_GetRectData, 0, 0, 8, 8, 0, top, 7);
  else if (kind == "setinput") sendRawRect(RPC::S2M_SetRectData, 0, 0, 8, 8, 0, top, 0);
  else if (kind == "setoutside") sendRawRect(RPC::S2M_SetRectData, 0, 0, h, w + 1, 0, top, 1);
  else if (kind == "huge") sendRawRect(RPC::S2M_GetRectData, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, top, 0);
  else if (kind == "handlesize") {
    RPC::MsgRecord<24> r;
    r.set<std::uint64_t, 8>(0x1234);
    r.set<std::int32_t, 16>(-5);
    RPC::RpcSlaveBroker::send_message(RPC::S2M_SetPIHandleSize, r);
    // The host refuses the size with paramErr and the call goes on.
    RPC::MsgRecord<8> a;
    // This kind waits for its answer, unlike the others here, because the call continues and the
    // reply must be off the channel before the next request.
    RPC::RpcSlaveBroker::load_message(a);
    check("handlesize", a.get<std::int32_t, 4>() == paramErr);
    return;
  } else if (kind == "writeparams") {
    RPC::MsgRecord<8> r;
    r.set<std::uint32_t, 4>(0x7FFFFFFF);
    RPC::RpcSlaveBroker::send_message(RPC::S2M_WriteParameters, r);
  } else if (kind == "suite") {
    // The badrect modes do not run exerciseSuites, so this child has acquired no suite when it
    // asks for a descriptor.
    RPC::RpcSlaveBroker::send_message(RPC::S2M_ActionDescriptorProcs_Make, nullptr, 0);
  }
  // Should the plug-in answer anyway, the test sees a normal end and fails.
}

// An editor without handle procedures: the record offers none, and the
// requests sent all the same (through the glue's own procedures, as an
// older application's code would) are answered empty by the plug-in.
void exerciseRequestsWithoutHandles(FilterRecord* fr) {
  check("nohandleprocs", fr->handleProcs == nullptr);
  HandleProcs* hp = Glue::glueHandleProcs();
  // The result is expected to be null, so every call below passes a null handle and must still
  // come back with an answer.
  Handle h = hp->newProc(10);
  check("new-empty", h == nullptr);
  check("size-empty", hp->getSizeProc(h) == 0);
  check("setsize-refused", hp->setSizeProc(h, 20) != noErr);
  hp->disposeProc(h);
  check("disposed-empty", hp->getSizeProc(h) == 0);
}

void exerciseRequests(FilterRecord* fr) {
  fr->progressProc(1, 2);
  // The procedure returns nothing to compare; the line shows merely that the call came back.
  check("progress", true);
  check("abort", fr->abortProc() == 0);

  if (!fr->handleProcs) {
    exerciseRequestsWithoutHandles(fr);
    return;
  }
  HandleProcs* hp = fr->handleProcs;
  Handle h = hp->newProc(10);
  check("new", h != nullptr);
  char* p = hp->lockProc(h, 0);
  // Nine characters and the terminating zero: exactly the 10 bytes asked for.
  std::memcpy(p, "corvanta!", 10);
  hp->unlockProc(h);
  check("size", hp->getSizeProc(h) == 10);
  check("setsize", hp->setSizeProc(h, 20) == noErr && hp->getSizeProc(h) == 20);
  // Locked anew because resizing may move the block. The first 10 bytes must have survived the
  // growth to 20.
  p = hp->lockProc(h, 0);
  check("content", std::memcmp(p, "corvanta!", 10) == 0);
  hp->unlockProc(h);
  hp->disposeProc(h);
  // The handle is used after its disposal on purpose: the answer must be size 0, not a failure of
  // the call.
  check("disposed", hp->getSizeProc(h) == 0);
  Handle h2 = hp->newProc(4);
  hp->disposeRegularHandleProc(h2);
  check("disposeregular", hp->getSizeProc(h2) == 0);

  // Zeroed first, so the gamut flags found set after the call must come from the reply. Source and
  // result space are the same, so component 12 has to come back as 12.
  ColorServicesInfo info{};
  info.infoSize = sizeof info;
  info.selector = plugIncolorServicesConvertColor;
  info.sourceSpace = info.resultSpace = plugIncolorServicesRGBSpace;
  info.colorComponents[0] = 12;
  check("colorconvert", fr->colorServices(&info) == noErr && info.resultGamutInfoValid == 1 &&
                            info.resultInGamut == 1 && info.colorComponents[0] == 12);
  // The same record with another result space: the test host is expected to refuse this conversion
  // with paramErr.
  info.resultSpace = plugIncolorServicesLabSpace;
  check("colorrefused", fr->colorServices(&info) == paramErr);

  ResourceProcs* rp = fr->resourceProcs;
  const ResType type = 0x74657374;  // 'test'
  // Counts the type before, during and after one resource's life, so it must start at 0. Indexes
  // begin at 1: with one resource, 1 finds it and 2 gives null.
  check("rescount0", rp->countProc(type) == 0);
  Handle data = hp->newProc(3);
  check("resadd", rp->addProc(type, data) == noErr);
  check("rescount1", rp->countProc(type) == 1);
  Handle got = rp->getProc(type, 1);
  check("resget", got != nullptr && hp->getSizeProc(got) == 3);
  check("resgetmissing", rp->getProc(type, 2) == nullptr);
  rp->deleteProc(type, 1);
  check("resdelete", rp->countProc(type) == 0);
  hp->disposeProc(data);

  std::intptr_t simple = 0;
  Handle title = nullptr;
  check("property", fr->propertyProcs->getPropertyProc(0x3842494D, 0x7469746C, 0, &simple, &title) == noErr &&
                        title != nullptr && hp->getSizeProc(title) > 0);
  // The title's handle is the caller's to dispose of.
  if (title) hp->disposeProc(title);
  // The mask cuts the five-byte constant down to the 32-bit key 0x78787878, for which the host is
  // expected to have no property.
  check("propertyrefused", fr->propertyProcs->getPropertyProc(0x3842494D, 0x7878787878 & 0xFFFFFFFF, 0, &simple,
                                                              &title) == paramErr);
  check("setproperty", fr->propertyProcs->setPropertyProc(0x3842494D, 0x7469746C, 0, 1, nullptr) == paramErr);

  const void* suite = nullptr;
  check("suiteunknown", fr->sSPBasic->AcquireSuite("No Such Suite", 1, &suite) == kSPSuiteNotFoundError);
}

// ---------------------------------------------------------------- suites
// The glue's suites are not served by this child, so the requests are sent
// as the application's scripting code would send them, record by record.

using RPC::RpcSlaveBroker;

// One request and its reply. The order is fixed: send, read the reply's id, then load its body,
// and the body is loaded only under the expected id. After a wrong id the record stays as
// constructed, so checks on its fields say nothing further; the failed check under `name` is the
// one to look at. Records of 4 bytes or fewer have no body to load.
template <unsigned N>
RPC::MsgRecord<N> ask(int id, const RPC::SimpleMsgBase* request, unsigned size, int replyId, const char* name) {
  RpcSlaveBroker::send_message(id, request ? request->bytes() : nullptr, request ? size : 0);
  RPC::MsgRecord<N> reply;
  const bool idOk = RpcSlaveBroker::message_code() == replyId;
  check(name, idOk);
  if (idOk && N > 4) RpcSlaveBroker::load_message(reply);
  return reply;
}
// Takes the size from the record's type, so the length sent cannot differ from the record.
template <unsigned N, unsigned M>
RPC::MsgRecord<N> ask(int id, const RPC::MsgRecord<M>& request, int replyId, const char* name) {
  return ask<N>(id, &request, M, replyId, name);
}

// The record holds the yes/no byte at 4, the name in bytes 5 to 260 and the version at 264.
// strncpy fills the rest of the name field with zeros; a name of 256 characters or more would
// arrive without its end. Returns the host's error code, 0 for success.
std::int32_t acquire(bool yes, const char* name, std::int32_t version) {
  RPC::MsgRecord<268> r;
  r.set<std::uint8_t, 4>(yes ? 1 : 0);
  std::strncpy(reinterpret_cast<char*>(r.field<5, 256>()), name, 256);
  r.set<std::int32_t, 264>(version);
  return ask<8>(RPC::S2M_AcquireOrReleaseSuite, r, RPC::M2S_AcquireOrReleaseSuiteReply, "acquire-reply")
      .get<std::int32_t, 4>();
}

void exerciseSuites() {
  using namespace RPC;
  const char* kDesc = "df135115-c769-11d0-8079-00c04fd7ec47";
  const char* kControl = "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee";
  const char* kRef = "df135117-c769-11d0-8079-00c04fd7ec47";
  // Acquired twice here and released twice at the end; each of the four calls must succeed.
  check("acquire-descriptor", acquire(true, kDesc, 2) == 0);
  check("acquire-descriptor-again", acquire(true, kDesc, 2) == 0);
  check("acquire-unknown", acquire(true, "No Such Suite", 1) == kSPSuiteNotFoundError);
  check("acquire-control", acquire(true, kControl, 2) == 0);
  check("acquire-reference", acquire(true, kRef, 2) == 0);
  check("acquire-uihooks", acquire(true, "Photoshop UIHooks Suite for Plug-ins", 1) == 0);
  check("acquire-zstring", acquire(true, "AS ZString Suite", 1) == 0);

  auto made = ask<24>(S2M_ActionDescriptorProcs_Make, nullptr, 0, M2S_ActionDescriptorProcs_MakeReply, "make");
  // The descriptor's 64-bit token. This child never follows it as a pointer but hands it back in
  // each request; 0 means none was made.
  const std::uint64_t d = made.get<std::uint64_t, 8>();
  check("make-result", made.get<std::int32_t, 16>() == 0 && d != 0);

  // Layout for an integer: descriptor at 8, key at 16, value at 20. The Get reply carries the
  // value at 20 as well, with its error code at 40, while the Put reply is just an error code at
  // 4.
  MsgRecord<48> pi;
  pi.set<std::uint64_t, 8>(d);
  pi.set<std::uint32_t, 16>(kAmountKey);
  pi.set<std::int32_t, 20>(42);
  check("putinteger", ask<8>(S2M_ActionDescriptorProcs_PutInteger, pi, M2S_ActionDescriptorProcs_PutIntegerReply,
                             "putinteger-reply").get<std::int32_t, 4>() == 0);
  // This record serves the Get and HasKey requests below too; the descriptor stays and only the
  // key at 16 changes, so set the key anew before adding a request.
  MsgRecord<24> key;
  key.set<std::uint64_t, 8>(d);
  key.set<std::uint32_t, 16>(kAmountKey);
  auto gi = ask<48>(S2M_ActionDescriptorProcs_GetInteger, key, M2S_ActionDescriptorProcs_GetIntegerReply, "getinteger-reply");
  check("getinteger", gi.get<std::int32_t, 40>() == 0 && gi.get<std::int32_t, 20>() == 42);

  // A double lies at 24, not at 20 as an integer does, both on the way out and in the reply.
  MsgRecord<48> pd;
  pd.set<std::uint64_t, 8>(d);
  pd.set<std::uint32_t, 16>(0x44626C20);  // 'Dbl '
  pd.set<double, 24>(2.5);
  check("putdouble", ask<8>(S2M_ActionDescriptorProcs_PutDouble, pd, M2S_ActionDescriptorProcs_PutDoubleReply,
                            "putdouble-reply").get<std::int32_t, 4>() == 0);
  key.set<std::uint32_t, 16>(0x44626C20);
  auto gd = ask<48>(S2M_ActionDescriptorProcs_GetDouble, key, M2S_ActionDescriptorProcs_GetDoubleReply, "getdouble-reply");
  check("getdouble", gd.get<std::int32_t, 40>() == 0 && gd.get<double, 24>() == 2.5);

  // As for a plain double, with the unit added at 32.
  MsgRecord<48> pu;
  pu.set<std::uint64_t, 8>(d);
  pu.set<std::uint32_t, 16>(0x556E7420);  // 'Unt '
  pu.set<double, 24>(3.0);
  pu.set<std::uint32_t, 32>(0x23507863);  // '#Pxl'
  check("putunitdouble", ask<8>(S2M_ActionDescriptorProcs_PutUnitDouble, pu,
                                M2S_ActionDescriptorProcs_PutUnitDoubleReply, "putunit-reply").get<std::int32_t, 4>() == 0);

  // The Put keeps key, value and type at 32, 36 and 40, but the Get below takes its key at 16 and
  // answers with the value at 20 and the type at 36. The 7 sent at 36 therefore comes back at 20.
  MsgRecord<48> pe;
  pe.set<std::uint64_t, 8>(d);
  pe.set<std::uint32_t, 32>(0x456E6D20);  // 'Enm ' key
  pe.set<std::uint32_t, 36>(7);           // value
  pe.set<std::uint32_t, 40>(0x54797065);  // 'Type'
  check("putenumerated", ask<8>(S2M_ActionDescriptorProcs_PutEnumerated, pe,
                                M2S_ActionDescriptorProcs_PutEnumeratedReply, "putenum-reply").get<std::int32_t, 4>() == 0);
  key.set<std::uint32_t, 16>(0x456E6D20);
  auto ge = ask<48>(S2M_ActionDescriptorProcs_GetEnumerated, key, M2S_ActionDescriptorProcs_GetEnumeratedReply, "getenum-reply");
  check("getenumerated", ge.get<std::int32_t, 40>() == 0 && ge.get<std::uint32_t, 20>() == 7 &&
                             ge.get<std::uint32_t, 36>() == 0x54797065);

  MsgRecord<48> pb;
  pb.set<std::uint64_t, 8>(d);
  pb.set<std::uint32_t, 16>(0x426F6F6C);  // 'Bool'
  pb.set<std::uint32_t, 20>(0x101);       // only the low byte counts
  check("putboolean", ask<8>(S2M_ActionDescriptorProcs_PutBoolean, pb, M2S_ActionDescriptorProcs_PutBooleanReply,
                             "putbool-reply").get<std::int32_t, 4>() == 0);
  key.set<std::uint32_t, 16>(0x426F6F6C);
  // The answer is two things: whether the key is there, as a 64-bit 0 or 1 at 8, and the error
  // code at 16.
  auto hk = ask<24>(S2M_ActionDescriptorProcs_HasKey, key, M2S_ActionDescriptorProcs_HasKeyReply, "haskey-reply");
  check("haskey", hk.get<std::uint64_t, 8>() == 1 && hk.get<std::int32_t, 16>() == 0);
  key.set<std::uint32_t, 16>(0x6E6F6E65);  // 'none'
  hk = ask<24>(S2M_ActionDescriptorProcs_HasKey, key, M2S_ActionDescriptorProcs_HasKeyReply, "haskey-reply");
  check("haskey-missing", hk.get<std::uint64_t, 8>() == 0);

  // A text: its length, then the characters streamed.
  const std::string text = "oil on canvas";
  // The announced length is 13, without a terminating zero. The characters may follow only after
  // the clear-to-send answer, and the reply with the result comes after the stream.
  MsgRecord<48> ps;
  ps.set<std::uint64_t, 8>(d);
  ps.set<std::uint32_t, 32>(0x54787420);  // 'Txt '
  ps.set<std::int32_t, 36>(static_cast<std::int32_t>(text.size()));
  RpcSlaveBroker::send_message(S2M_ActionDescriptorProcs_PutString, ps);
  check("putstring-cts", RpcSlaveBroker::message_code() == M2S_ClearToSend);
  RpcSlaveBroker::send_data_block(text.data(), static_cast<unsigned>(text.size()));
  check("putstring-reply", RpcSlaveBroker::message_code() == M2S_ActionDescriptorProcs_PutStringReply);
  key.set<std::uint32_t, 16>(0x54787420);
  auto gl = ask<48>(S2M_ActionDescriptorProcs_PutGetStringLength, key, M2S_ActionDescriptorProcs_GetStringLengthReply,
                    "getlength-reply");
  check("getstringlength", gl.get<std::int32_t, 40>() == 0 && gl.get<std::uint32_t, 20>() == text.size());
  // Asks with room for 64 characters. The length in the reply counts the terminating zero: 14 for
  // the 13 characters of the text.
  MsgRecord<48> gs;
  gs.set<std::uint64_t, 8>(d);
  gs.set<std::uint32_t, 16>(0x54787420);
  gs.set<std::uint32_t, 20>(64);
  auto gsr = ask<24>(S2M_ActionDescriptorProcs_GetString, gs, M2S_ActionDescriptorProcs_GetStringReply, "getstring-reply");
  const std::uint32_t length = gsr.get<std::uint32_t, 16>();
  check("getstring-length", gsr.get<std::int64_t, 8>() == 0 && length == text.size() + 1);
  // The same id without a body is the second half of the exchange: it fetches the characters whose
  // length the reply has just given.
  RpcSlaveBroker::send_message(S2M_ActionDescriptorProcs_GetString, nullptr, 0);
  // Holds 14 characters with the zero, so the comparison goes through c_str(), which stops at the
  // zero; comparing the string itself with the text would fail.
  std::string got(length, '\0');
  check("getstring-stream", RpcSlaveBroker::message_code() == M2S_DataStream &&
                                RpcSlaveBroker::receive_data_block(&got[0], length) && got.c_str() == text);
  // A missing key: the error, and an empty answer to the follow-up.
  gs.set<std::uint32_t, 16>(0x6E6F6E65);
  gsr = ask<24>(S2M_ActionDescriptorProcs_GetString, gs, M2S_ActionDescriptorProcs_GetStringReply, "getstring-reply");
  check("getstring-missing", gsr.get<std::int64_t, 8>() != 0 && gsr.get<std::uint32_t, 16>() == 0);
  // The follow-up is due after an error too; without it the two sides would disagree about the
  // next message.
  RpcSlaveBroker::send_message(S2M_ActionDescriptorProcs_GetString, nullptr, 0);
  check("getstring-missing-ack", RpcSlaveBroker::message_code() == M2S_Void);

  key.set<std::uint32_t, 16>(0x54787420);
  auto z = ask<24>(S2M_ActionDescriptorProcs_GetZString, key, M2S_ActionDescriptorProcs_GetZStringReply, "getzstring-reply");
  check("getzstring", z.get<std::int32_t, 16>() == 0 && z.get<std::uint64_t, 8>() != 0);
  // The string token must be given back with a Release. The record is used again below for the
  // plug-in's name.
  MsgRecord<16> zr;
  zr.set<std::uint64_t, 8>(z.get<std::uint64_t, 8>());
  check("zstring-release", ask<8>(S2M_ASZStringSuite_Release, zr, M2S_ASZStringSuite_ReleaseReply, "release-reply")
                               .get<std::int32_t, 4>() == 0);
  // A missing key: the error and no string, the host unharmed.
  key.set<std::uint32_t, 16>(0x6E6F6E65);  // 'none'
  z = ask<24>(S2M_ActionDescriptorProcs_GetZString, key, M2S_ActionDescriptorProcs_GetZStringReply,
              "getzstring-reply");
  check("getzstring-missing", z.get<std::int32_t, 16>() != 0 && z.get<std::uint64_t, 8>() == 0);

  // References.
  auto rm = ask<24>(S2M_ActionReferenceProcs_Make, nullptr, 0, M2S_ActionReferenceProcs_MakeReply, "refmake-reply");
  const std::uint64_t ref = rm.get<std::uint64_t, 8>();
  check("refmake", rm.get<std::int32_t, 16>() == 0 && ref != 0);
  // Reused for three requests: reference and class stay, while the field at 20 is in turn the
  // index, the property and the enumeration's type.
  MsgRecord<48> rr;
  rr.set<std::uint64_t, 8>(ref);
  rr.set<std::uint32_t, 16>(0x446F6320);  // 'Doc '
  rr.set<std::uint32_t, 20>(1);
  check("putindex", ask<8>(S2M_ActionReferenceProcs_PutIndex, rr, M2S_ActionReferenceProcs_PutIndexReply,
                           "putindex-reply").get<std::int32_t, 4>() == 0);
  rr.set<std::uint32_t, 20>(0x54746C20);  // 'Ttl '
  check("putproperty", ask<8>(S2M_ActionReferenceProcs_PutProperty, rr, M2S_ActionReferenceProcs_PutPropertyReply,
                              "putproperty-reply").get<std::int32_t, 4>() == 0);
  rr.set<std::uint32_t, 20>(0x54726774);  // 'Trgt'
  rr.set<std::uint32_t, 36>(0x4F726446);  // 'OrdF'
  check("refenumerated", ask<8>(S2M_ActionReferenceProcs_PutEnumerated, rr,
                                M2S_ActionReferenceProcs_PutEnumeratedReply, "refenum-reply").get<std::int32_t, 4>() == 0);

  // Control: get, play, string ids, suspended history.
  MsgRecord<16> rg;
  rg.set<std::uint64_t, 8>(ref);
  auto g = ask<24>(S2M_ActionControlProcs_Get, rg, M2S_ActionControlProcs_GetReply, "get-reply");
  check("get", g.get<std::int32_t, 16>() == 0 && g.get<std::uint64_t, 8>() != 0);
  // Plays event 'Tst ' with descriptor d, which still holds the amount 42. The test host answers
  // with a new descriptor whose amount is doubled, hence the 84 checked below.
  MsgRecord<48> play;
  play.set<std::uint64_t, 8>(d);
  play.set<std::uint32_t, 32>(0x54737420);  // 'Tst '
  auto pr = ask<24>(S2M_ActionControlProcs_Play, play, M2S_ActionControlProcs_PlayReply, "play-reply");
  check("play", pr.get<std::int32_t, 16>() == 0 && pr.get<std::uint64_t, 8>() != 0);
  MsgRecord<24> res;
  res.set<std::uint64_t, 8>(pr.get<std::uint64_t, 8>());
  res.set<std::uint32_t, 16>(kAmountKey);
  auto doubled = ask<48>(S2M_ActionDescriptorProcs_GetInteger, res, M2S_ActionDescriptorProcs_GetIntegerReply, "getinteger-reply");
  check("play-result", doubled.get<std::int32_t, 20>() == 84);
  // Kept before the failing play overwrites `pr`; otherwise the first result could not be freed at
  // the end.
  const std::uint64_t played = pr.get<std::uint64_t, 8>();
  play.set<std::uint32_t, 32>(0x4E6F7065);  // 'Nope'
  pr = ask<24>(S2M_ActionControlProcs_Play, play, M2S_ActionControlProcs_PlayReply, "play-reply");
  check("play-error", pr.get<std::int32_t, 16>() != 0);

  const char id[] = "corvantaStroke";
  MsgRecord<8> sl;
  // The length is 15: the 14 letters and, unlike in PutString, the terminating zero. The go-ahead
  // here is M2S_Void, not M2S_ClearToSend.
  sl.set<std::int32_t, 4>(static_cast<std::int32_t>(sizeof id));
  RpcSlaveBroker::send_message(S2M_ActionControlProcs_StringIDToTypeID, sl);
  check("stringid-void", RpcSlaveBroker::message_code() == M2S_Void);
  RpcSlaveBroker::send_data_block(id, sizeof id);
  check("stringid-reply", RpcSlaveBroker::message_code() == M2S_ActionControlProcs_StringIDToTypeIDReply);
  MsgRecord<24> sid;
  RpcSlaveBroker::load_message(sid);
  check("stringid", sid.get<std::int32_t, 16>() == 0 && sid.get<std::uint64_t, 8>() != 0);

  // The answer to this request is not its reply but a callback message, and the host serves
  // requests until the callback's return is sent. Only then does the reply to SuspendHistory come,
  // so the exchange has to be closed in this order.
  MsgRecord<24> sh;
  sh.set<std::uint64_t, 8>(ref);
  RpcSlaveBroker::send_message(S2M_ActionControlProcs_SuspendHistory, sh);
  check("suspend-callback", RpcSlaveBroker::message_code() == M2S_ActionControlProcs_SuspendHistoryCallback);
  // Inside the callback the host still serves requests.
  auto inner = ask<24>(S2M_ActionDescriptorProcs_HasKey, key, M2S_ActionDescriptorProcs_HasKeyReply, "haskey-reply");
  check("suspend-nested", inner.get<std::int32_t, 16>() == 0);
  MsgRecord<8> cb;
  // The callback's result must travel through the host and return as the result of SuspendHistory,
  // so 7 has to come back as 7.
  cb.set<std::int32_t, 4>(7);
  auto sr = ask<8>(S2M_ActionControlProcs_SuspendHistoryCallbackReturn, cb, M2S_ActionControlProcs_SuspendHistoryReply,
                   "suspend-reply");
  check("suspend", sr.get<std::int32_t, 4>() == 7);

  MsgRecord<16> pn;
  pn.set<std::uint64_t, 8>(0x1234);
  auto name = ask<24>(S2M_UIHooksSuite_GetPluginName, pn, M2S_UIHooksSuite_GetPluginNameReply, "name-reply");
  check("pluginname", name.get<std::int32_t, 16>() == 0 && name.get<std::uint64_t, 8>() != 0);
  // The name is a string token of its own and needs its own Release.
  zr.set<std::uint64_t, 8>(name.get<std::uint64_t, 8>());
  ask<8>(S2M_ASZStringSuite_Release, zr, M2S_ASZStringSuite_ReleaseReply, "release-reply");

  // A request record for the Free calls, not the filter record that has this name elsewhere.
  MsgRecord<16> fr;
  fr.set<std::uint64_t, 8>(ref);
  check("reffree", ask<8>(S2M_ActionReferenceProcs_Free, fr, M2S_ActionReferenceProcs_FreeReply, "reffree-reply")
                       .get<std::int32_t, 4>() == 0);
  // Everything made above and not yet freed. The failed play may have left 0 in `pr`, which is
  // skipped.
  for (std::uint64_t obj : {d, played, pr.get<std::uint64_t, 8>(), g.get<std::uint64_t, 8>()}) {
    if (!obj) continue;
    fr.set<std::uint64_t, 8>(obj);
    ask<8>(S2M_ActionDescriptorProcs_Free, fr, M2S_ActionDescriptorProcs_FreeReply, "free-reply");
  }
  // The loop has just freed d: a second Free must be answered with an error and not reach a dead
  // object.
  fr.set<std::uint64_t, 8>(d);
  check("free-twice", ask<8>(S2M_ActionDescriptorProcs_Free, fr, M2S_ActionDescriptorProcs_FreeReply, "free-reply")
                          .get<std::int32_t, 4>() != 0);
  check("release-descriptor", acquire(false, kDesc, 2) == 0 && acquire(false, kDesc, 2) == 0);
  check("release-control", acquire(false, kControl, 2) == 0);
}

// The editor has few services; the glue leaves out what the snapshot says
// is missing, so the requests are sent as records.
void exerciseMinimalHost(FilterRecord* fr) {
  using namespace RPC;
  fr->progressProc(1, 2);
  check("progress-none", true);
  check("abort-none", fr->abortProc() == 0);
  check("glue-leaves-out", fr->colorServices == nullptr && fr->resourceProcs == nullptr);

  // The components are 16-bit values from 18 on, so 24 is the fourth. Both gamut flags at 16 and
  // 17 go out as 1 and must return as 0, while 12 and 99 must come back unchanged: a refusal
  // clears the flags and leaves the colour alone.
  MsgRecord<296> color;
  color.set<std::int16_t, 10>(plugIncolorServicesConvertColor);
  color.set<std::int16_t, 12>(plugIncolorServicesRGBSpace);
  color.set<std::int16_t, 14>(plugIncolorServicesRGBSpace);
  color.set<std::int16_t, 18>(12);
  color.set<std::int16_t, 24>(99);
  color.set<std::uint8_t, 16>(1);
  color.set<std::uint8_t, 17>(1);
  auto c = ask<296>(S2M_ColorServicesReq, color, M2S_ColorServicesReply, "color-reply");
  check("color-none", c.get<std::int16_t, 8>() == paramErr && c.get<std::uint8_t, 16>() == 0 &&
                          c.get<std::uint8_t, 17>() == 0 && c.get<std::int16_t, 18>() == 12 &&
                          c.get<std::int16_t, 24>() == 99);

  MsgRecord<8> count;
  count.set<std::uint32_t, 4>(0x74657374);
  check("resources-none", ask<8>(S2M_CountPIResources, count, M2S_Int32, "count-reply").get<std::int32_t, 4>() == 0);
  MsgRecord<24> add;
  add.set<std::uint32_t, 16>(0x74657374);
  // A count has no error code, so the service's absence reads as 0 above; adding has one and
  // reports paramErr.
  check("resadd-none", ask<8>(S2M_AddPIResource, add, M2S_Int32, "add-reply").get<std::int32_t, 4>() == paramErr);

  MsgRecord<40> prop;
  prop.set<std::uint32_t, 8>(0x3842494D);   // '8BIM'
  prop.set<std::uint32_t, 12>(0x7469746C);  // 'titl'
  auto pr = ask<40>(S2M_GetProperty, prop, M2S_PropertyReply, "property-reply");
  // The title is still answered for this editor, with the handle at 24 and the error code at 32.
  check("property-obsolete", pr.get<std::int16_t, 32>() == noErr && pr.get<std::uint64_t, 24>() != 0);
  // The handle comes as a 64-bit number and is this side's to dispose of.
  if (pr.get<std::uint64_t, 24>())
    fr->handleProcs->disposeProc(reinterpret_cast<Handle>(static_cast<std::uintptr_t>(pr.get<std::uint64_t, 24>())));
  check("setproperty-none", ask<8>(S2M_SetProperty, prop, M2S_Int32, "setproperty-reply").get<std::int32_t, 4>() == paramErr);
}

// One raw rectangle request; what the plug-in answers decides the rest.
void sendNamedRect(FilterRecord* fr) {
  const char* spec = std::getenv("CORVANTA_TEST_CHILD_RECT");
  int id = 0, l = 0, t = 0, b = 0, r = 0, lo = 0, hi = 0, which = 0;
  // All eight numbers must be read; with fewer, nothing is sent and the check fails.
  if (!spec || std::sscanf(spec, "%d,%d,%d,%d,%d,%d,%d,%d", &id, &l, &t, &b, &r, &lo, &hi, &which) != 8) {
    check("rect-spec", false);
    return;
  }
  // Rectangle number 2 has one byte a sample at every depth. Otherwise depth 16 gives 2 bytes, and
  // a depth below 8, which divides to 0, counts as 1.
  const int bytes = which == 2 ? 1 : (fr->depth / 8 > 0 ? fr->depth / 8 : 1);
  // Planes 0 to 2 at 2 bytes over 10 columns and 4 rows make 240 bytes. The first factor is
  // widened so that the whole product is computed in 64 bits. An empty rectangle gives 0, and
  // neither branch below moves any data.
  const long long n = static_cast<long long>(hi - lo + 1) * bytes * (r - l) * (b - t);
  sendRawRect(id, l, t, b, r, lo, hi, which);
  const int answer = RPC::RpcSlaveBroker::message_code();
  if (answer == RPC::M2S_DataStream && n > 0) {
    std::string rows(static_cast<size_t>(n), '\0');
    const bool ok = RPC::RpcSlaveBroker::receive_data_block(&rows[0], static_cast<unsigned>(n));
    check("rect-received", ok);
    if (const char* out = std::getenv("CORVANTA_TEST_CHILD_OUT")) std::ofstream(out, std::ios::binary) << rows;
  } else if (answer == RPC::M2S_ClearToSend && n > 0) {
    std::string rows(static_cast<size_t>(n), '\0');
    // Cut to a byte: byte 0 is 3, byte 1 is 10, byte 36 is 255 and byte 37, from 262, is 6.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(i * 7 + 3);
    const bool ok = RPC::RpcSlaveBroker::send_data_block(rows.data(), static_cast<unsigned>(n));
    // The plug-in confirms the rows with M2S_Void, which is waited for only when the sending
    // succeeded.
    check("rect-sent", ok && RPC::RpcSlaveBroker::message_code() == RPC::M2S_Void);
  }
}

void writePidFile() {
  if (const char* file = std::getenv("CORVANTA_TEST_CHILD_PIDFILE")) {
    // Written under another name and then renamed, so a test that polls for the file never reads
    // it half written. The temporary stream closes at the end of this statement, before the
    // rename.
    std::ofstream(std::string(file) + ".tmp") << ::getpid() << "\n";
    std::rename((std::string(file) + ".tmp").c_str(), file);
  }
}

// Runs the whole filter within Start: finds the amount, records it, does what the mode asks for
// and then inverts the image strip by strip. The recorded descriptor goes before the stored
// parameters, and 100 serves when neither holds an amount. An error or a cancel ends the work
// between strips.
OSErr startInvert(FilterRecord* fr, const std::string& m) {
  if (m == "slow") writePidFile();
  int amount = descriptorAmount(fr);
  if (amount < 0) amount = parameterAmount(fr);
  if (amount < 0) amount = 100;
  writeDescriptor(fr, amount);

  if (m == "requests") exerciseRequests(fr);
  if (m == "suites") exerciseSuites();
  if (m == "minimal") exerciseMinimalHost(fr);
  // The prefix is 8 characters long; what follows names the kind. "handlesize" is merely refused,
  // so that mode goes on to invert the image, while the other kinds end here.
  if (m.compare(0, 8, "badrect:") == 0) {
    sendBadRequest(fr, m.substr(8));
    if (m.substr(8) != "handlesize") return noErr;
  }
  if (m == "badid") {
    RPC::RpcSlaveBroker::send_message(280, nullptr, 0);
    return noErr;
  }
  if (m == "rect") {
    sendNamedRect(fr);
    return noErr;
  }

  // 16-bit samples run from 0 to 32768 in this interface, not to 65535.
  const int maxValue = fr->depth == 16 ? 32768 : 255;
  const int b = fr->depth == 16 ? 2 : 1;
  const Rect all = fr->filterRect;
  // Strips of 64 rows, the last one shorter: 150 rows give 0 to 64, 64 to 128 and 128 to 150.
  for (int top = all.top; top < all.bottom; top += 64) {
    const int bottom = std::min<int>(top + 64, all.bottom);
    fr->inRect = Rect{static_cast<std::int16_t>(top), all.left, static_cast<std::int16_t>(bottom), all.right};
    fr->outRect = fr->inRect;
    fr->inLoPlane = fr->outLoPlane = 0;
    // The high plane is inclusive, hence planes - 1.
    fr->inHiPlane = fr->outHiPlane = static_cast<std::int16_t>(fr->planes - 1);
    // Must come before the buffers are used: it brings the input for the rectangles just set, and
    // the data pointers and row widths are read afresh after it.
    if (OSErr e = fr->advanceState()) return e;
    if (fr->abortProc()) return userCanceledErr;
    fr->progressProc(top - all.top, all.bottom - all.top);
    const int w = all.right - all.left, n = fr->planes;
    for (int y = 0; y < bottom - top; ++y) {
      // Input and output rows are stepped by their own row widths, which may differ and may
      // include padding.
      const unsigned char* in = static_cast<unsigned char*>(fr->inData) + static_cast<size_t>(y) * fr->inRowBytes;
      unsigned char* out = static_cast<unsigned char*>(fr->outData) + static_cast<size_t>(y) * fr->outRowBytes;
      // The planes lie interleaved, so a row is one run of w * n samples.
      for (int i = 0; i < w * n; ++i) {
        int v;
        if (b == 1) v = in[i];
        else { std::uint16_t s; std::memcpy(&s, in + 2 * i, 2); v = s; }
        // Moves v towards its inverse by `amount` percent. For v = 200 at 8 bits, 100 gives 200 -
        // 145 = 55, 50 gives 200 - 72 = 128 (the division drops the fraction), and 0 leaves 200.
        const int r = v + (maxValue - 2 * v) * amount / 100;
        if (b == 1) out[i] = static_cast<unsigned char>(r);
        else { std::uint16_t s = static_cast<std::uint16_t>(r); std::memcpy(out + 2 * i, &s, 2); }
      }
    }
    // From the second strip on, when one strip is already through the exchange. An image of 64
    // rows or fewer has no second strip, so neither this mode nor "exit" ends the child there.
    if (m == "crash" && top > all.top) ::raise(SIGKILL);
    // _exit runs no destructors or exit handlers, so the child leaves without ending the exchange
    // in an orderly way.
    if (m.compare(0, 5, "exit:") == 0 && top > all.top) ::_exit(std::atoi(m.c_str() + 5));
    if (m == "hang") {
      // Written after advanceState has returned, so a test that finds the file knows that Start is
      // under way.
      writePidFile();
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (m == "slow") {
      const char* delay = std::getenv("CORVANTA_TEST_CHILD_DELAY_MS");
      std::this_thread::sleep_for(std::chrono::milliseconds(delay ? std::atoi(delay) : 100));
    }
  }
  // Empty rectangles are the interface's sign that the filter wants no further area.
  fr->inRect = fr->outRect = fr->maskRect = Rect{0, 0, 0, 0};
  return g_failed ? static_cast<OSErr>(-1) : static_cast<OSErr>(noErr);
}

void entry(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result) {
  const std::string m = mode();
  // About comes with another kind of record, so it must return before the cast to FilterRecord
  // below.
  if (selector == filterSelectorAbout) {
    *data = 4242;
    *result = noErr;
    return;
  }
  auto* fr = static_cast<FilterRecord*>(record);
  switch (selector) {
    case filterSelectorParameters:
      // Stands in for the dialog: the amount goes into the parameters handle, where a later Start
      // finds it if no descriptor holds one.
      writeParameters(fr, dialogAmount());
      *result = noErr;
      break;
    case filterSelectorPrepare:
      *result = noErr;
      break;
    case filterSelectorStart:
      *result = startInvert(fr, m);
      break;
    // Other selectors have no work here and leave the result as the caller set it.
    default:
      break;
  }
}

// The automation entry: answers 17 to "Reload" and 0 otherwise, and records
// that it ran in the action parameters it was given.
std::int32_t automation(const char*, const char* selector, void* message) {
  struct ActionParameters {
    std::int32_t playInfo;
    std::int32_t recordInfo;
    std::uint64_t descriptor;
  };
  // Has to match the message's layout as it arrives, field for field; the host's pointers are
  // plain 64-bit numbers, since they mean nothing in this process.
  struct MessageData {
    std::uint32_t checkWord;
    std::uint64_t self;
    std::uint64_t globals;
    SPBasicSuite* basic;
    ActionParameters* parameters;
  };
  auto* data = static_cast<MessageData*>(message);
  if (data && data->parameters) data->parameters->recordInfo = 1;
  return std::strcmp(selector, "Reload") == 0 ? 17 : 0;
}

}  // namespace

namespace {

// A fault that ends this child is written down for the test that started
// it (plugin/tests/ChildDeathWatch.h): "PID SIGNAL" appended to the file
// CORVANTA_TEST_CHILD_DEATHS names; then the signal takes its course (the
// handler found before, a sanitizer's, or the default end).
char g_deathsFile[4096];
// The handlers in force before watchFaults, by signal number; recordDeath puts the matching one
// back.
struct sigaction g_before[NSIG];

// Runs inside a signal handler, so it keeps to calls permitted there (open, write, close,
// sigaction, raise) and to a path copied beforehand. O_APPEND keeps the lines of several children
// from overwriting each other. The signal is blocked while its handler runs, so the raise at the
// end takes effect on return, when the earlier handler is back in place.
void recordDeath(int signal) {
  const int fd = ::open(g_deathsFile, O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (fd >= 0) {
    // "PID SIGNAL\n" by hand: snprintf is not safe in a signal handler.
    char line[32];
    int n = 0;
    // Digits come out last first and are copied in reverse: 4711 is gathered as 1, 1, 7, 4. The do
    // loop makes 0 one digit. A pid of at most 10 digits, a space, the signal and the line end
    // stay well within the 32 bytes.
    const auto put = [&](long v) {
      char digits[24];
      int k = 0;
      do digits[k++] = static_cast<char>('0' + v % 10); while ((v /= 10) > 0);
      while (k > 0) line[n++] = digits[--k];
    };
    put(::getpid());
    line[n++] = ' ';
    put(signal);
    line[n++] = '\n';
    (void)!::write(fd, line, static_cast<size_t>(n));
    ::close(fd);
  }
  ::sigaction(signal, &g_before[signal], nullptr);
  ::raise(signal);
}

void watchFaults() {
  const char* file = std::getenv("CORVANTA_TEST_CHILD_DEATHS");
  // Without a usable name nothing is watched. The length must leave room for the terminating zero,
  // so 4095 characters is the longest path, and the strcpy below cannot overrun.
  if (!file || !*file || std::strlen(file) >= sizeof g_deathsFile) return;
  std::strcpy(g_deathsFile, file);
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) {
    struct sigaction action {};
    action.sa_handler = recordDeath;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &g_before[signal]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // First, so that a fault during start-up is recorded too.
  watchFaults();
  if (argc < 4) {
    std::fprintf(stderr, "usage: corvanta-test-child CHANNEL THUNKLOG APPLOG\n");
    return 2;
  }
  RPC::SetupLogFiles(argv[2], argv[3]);
  // Both entries must be set before work_as_slave, which runs the exchange and calls them.
  Glue::setFilterEntry(entry);
  Glue::automation_entry = automation;
  const int status = Glue::work_as_slave(argv[1]);
  if (mode() == "linger") {
    // Stays after the stop message until the file CORVANTA_TEST_CHILD_RELEASE
    // exists (the test makes it when it has looked), then ends with status 7.
    // The plug-in's SIGTERM is ignored meanwhile: only its SIGKILL, 1.7 s
    // after the stop message, ends the child otherwise.
    ::signal(SIGTERM, SIG_IGN);
    const char* release = std::getenv("CORVANTA_TEST_CHILD_RELEASE");
    // At most 60000 waits of a millisecond, so about a minute or a little more; then the child
    // ends even if the file never appears. Without the variable it does not wait at all.
    for (int i = 0; release && i < 60000 && ::access(release, F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 7;
  }
  return status;
}
