// A test child for the plug-in: it speaks the application's side of the
// channel (the glue library) and its filter inverts the image. The
// environment variable CORVANTA_TEST_CHILD chooses what else it does:
//   (unset)      invert
//   crash        end itself with SIGKILL in the middle of Start
//   hang         write its pid to CORVANTA_TEST_CHILD_PIDFILE and wait in Start
//   requests     exercise every host service, reporting "CHECK name ok|FAILED"
//                on stderr, then invert
//   badrect:K    send a rectangle request the plug-in must refuse (K below)
//   badid        send a message id the plug-in does not know
// CORVANTA_TEST_CHILD_AMOUNT (the "dialog" of Parameters): 0..100, default 100.
#include "RPC/RpcBroker.h"
#include "RPC/RpcLog.h"
#include "RPC/glue/Glue.h"
#include "RPC/glue/GlueFSM.h"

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
constexpr std::uint32_t kMagic = 0x43565431;      // 'CVT1'

std::string mode() {
  const char* m = std::getenv("CORVANTA_TEST_CHILD");
  return m ? m : "";
}

bool g_failed = false;
void check(const char* name, bool ok) {
  std::fprintf(stderr, "CHECK %s %s\n", name, ok ? "ok" : "FAILED");
  if (!ok) g_failed = true;
}

int dialogAmount() {
  const char* a = std::getenv("CORVANTA_TEST_CHILD_AMOUNT");
  return a ? std::atoi(a) : 100;
}

// The amount from the recorded descriptor (-1 when none).
int descriptorAmount(FilterRecord* fr) {
  PIDescriptorParameters* dp = fr->descriptorParameters;
  if (!dp || !dp->descriptor || !dp->readDescriptorProcs) return -1;
  DescriptorKeyID keys[] = {kAmountKey, 0};
  PIReadDescriptor d = dp->readDescriptorProcs->openReadDescriptorProc(dp->descriptor, keys);
  if (!d) return -1;
  int amount = -1;
  DescriptorKeyID key;
  DescType type;
  std::int32_t flags;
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
  PIDescriptorHandle h = nullptr;
  dp->writeDescriptorProcs->closeWriteDescriptorProc(d, &h);
  dp->descriptor = h;
  dp->recordInfo = plugInDialogDontDisplay;
}

void writeParameters(FilterRecord* fr, int amount) {
  if (!fr->parameters) fr->parameters = fr->handleProcs->newProc(8);
  std::int32_t* p = reinterpret_cast<std::int32_t*>(fr->handleProcs->lockProc(fr->parameters, 0));
  p[0] = static_cast<std::int32_t>(kMagic);
  p[1] = amount;
  fr->handleProcs->unlockProc(fr->parameters);
}

int parameterAmount(FilterRecord* fr) {
  if (!fr->parameters || fr->handleProcs->getSizeProc(fr->parameters) != 8) return -1;
  const std::int32_t* p = reinterpret_cast<const std::int32_t*>(fr->handleProcs->lockProc(fr->parameters, 0));
  const int amount = p[0] == static_cast<std::int32_t>(kMagic) ? p[1] : -1;
  fr->handleProcs->unlockProc(fr->parameters);
  return amount;
}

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
    RPC::RpcSlaveBroker::load_message(a);
    check("handlesize", a.get<std::int32_t, 4>() == paramErr);
    return;
  } else if (kind == "writeparams") {
    RPC::MsgRecord<8> r;
    r.set<std::uint32_t, 4>(0x7FFFFFFF);
    RPC::RpcSlaveBroker::send_message(RPC::S2M_WriteParameters, r);
  } else if (kind == "suite") {
    RPC::RpcSlaveBroker::send_message(RPC::S2M_ActionDescriptorProcs_Make, nullptr, 0);
  }
  // Should the plug-in answer anyway, the test sees a normal end and fails.
}

void exerciseRequests(FilterRecord* fr) {
  fr->progressProc(1, 2);
  check("progress", true);
  check("abort", fr->abortProc() == 0);

  HandleProcs* hp = fr->handleProcs;
  Handle h = hp->newProc(10);
  check("new", h != nullptr);
  char* p = hp->lockProc(h, 0);
  std::memcpy(p, "corvanta!", 10);
  hp->unlockProc(h);
  check("size", hp->getSizeProc(h) == 10);
  check("setsize", hp->setSizeProc(h, 20) == noErr && hp->getSizeProc(h) == 20);
  p = hp->lockProc(h, 0);
  check("content", std::memcmp(p, "corvanta!", 10) == 0);
  hp->unlockProc(h);
  hp->disposeProc(h);
  check("disposed", hp->getSizeProc(h) == 0);
  Handle h2 = hp->newProc(4);
  hp->disposeRegularHandleProc(h2);
  check("disposeregular", hp->getSizeProc(h2) == 0);

  ColorServicesInfo info{};
  info.infoSize = sizeof info;
  info.selector = plugIncolorServicesConvertColor;
  info.sourceSpace = info.resultSpace = plugIncolorServicesRGBSpace;
  info.colorComponents[0] = 12;
  check("colorconvert", fr->colorServices(&info) == noErr && info.resultGamutInfoValid == 1 &&
                            info.resultInGamut == 1 && info.colorComponents[0] == 12);
  info.resultSpace = plugIncolorServicesLabSpace;
  check("colorrefused", fr->colorServices(&info) == paramErr);

  ResourceProcs* rp = fr->resourceProcs;
  const ResType type = 0x74657374;  // 'test'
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
  if (title) hp->disposeProc(title);
  check("propertyrefused", fr->propertyProcs->getPropertyProc(0x3842494D, 0x7878787878 & 0xFFFFFFFF, 0, &simple,
                                                              &title) == paramErr);
  check("setproperty", fr->propertyProcs->setPropertyProc(0x3842494D, 0x7469746C, 0, 1, nullptr) == paramErr);

  const void* suite = nullptr;
  check("suite", fr->sSPBasic->AcquireSuite("df135115-c769-11d0-8079-00c04fd7ec47", 2, &suite) ==
                     kSPSuiteNotFoundError);
}

OSErr startInvert(FilterRecord* fr, const std::string& m) {
  int amount = descriptorAmount(fr);
  if (amount < 0) amount = parameterAmount(fr);
  if (amount < 0) amount = 100;
  writeDescriptor(fr, amount);

  if (m == "requests") exerciseRequests(fr);
  if (m.compare(0, 8, "badrect:") == 0) {
    sendBadRequest(fr, m.substr(8));
    if (m.substr(8) != "handlesize") return noErr;
  }
  if (m == "badid") {
    RPC::RpcSlaveBroker::send_message(280, nullptr, 0);
    return noErr;
  }

  const int maxValue = fr->depth == 16 ? 32768 : 255;
  const int b = fr->depth == 16 ? 2 : 1;
  const Rect all = fr->filterRect;
  for (int top = all.top; top < all.bottom; top += 64) {
    const int bottom = std::min<int>(top + 64, all.bottom);
    fr->inRect = Rect{static_cast<std::int16_t>(top), all.left, static_cast<std::int16_t>(bottom), all.right};
    fr->outRect = fr->inRect;
    fr->inLoPlane = fr->outLoPlane = 0;
    fr->inHiPlane = fr->outHiPlane = static_cast<std::int16_t>(fr->planes - 1);
    if (OSErr e = fr->advanceState()) return e;
    if (fr->abortProc()) return userCanceledErr;
    fr->progressProc(top - all.top, all.bottom - all.top);
    const int w = all.right - all.left, n = fr->planes;
    for (int y = 0; y < bottom - top; ++y) {
      const unsigned char* in = static_cast<unsigned char*>(fr->inData) + static_cast<size_t>(y) * fr->inRowBytes;
      unsigned char* out = static_cast<unsigned char*>(fr->outData) + static_cast<size_t>(y) * fr->outRowBytes;
      for (int i = 0; i < w * n; ++i) {
        int v;
        if (b == 1) v = in[i];
        else { std::uint16_t s; std::memcpy(&s, in + 2 * i, 2); v = s; }
        const int r = v + (maxValue - 2 * v) * amount / 100;
        if (b == 1) out[i] = static_cast<unsigned char>(r);
        else { std::uint16_t s = static_cast<std::uint16_t>(r); std::memcpy(out + 2 * i, &s, 2); }
      }
    }
    if (m == "crash" && top > all.top) ::raise(SIGKILL);
    if (m == "hang") {
      if (const char* file = std::getenv("CORVANTA_TEST_CHILD_PIDFILE")) {
        std::ofstream(std::string(file) + ".tmp") << ::getpid() << "\n";
        std::rename((std::string(file) + ".tmp").c_str(), file);
      }
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
  fr->inRect = fr->outRect = fr->maskRect = Rect{0, 0, 0, 0};
  return g_failed ? static_cast<OSErr>(-1) : static_cast<OSErr>(noErr);
}

void entry(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result) {
  const std::string m = mode();
  if (selector == filterSelectorAbout) {
    *data = 4242;
    *result = noErr;
    return;
  }
  auto* fr = static_cast<FilterRecord*>(record);
  switch (selector) {
    case filterSelectorParameters:
      writeParameters(fr, dialogAmount());
      *result = noErr;
      break;
    case filterSelectorPrepare:
      *result = noErr;
      break;
    case filterSelectorStart:
      *result = startInvert(fr, m);
      break;
    default:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: corvanta-test-child CHANNEL THUNKLOG APPLOG\n");
    return 2;
  }
  RPC::SetupLogFiles(argv[2], argv[3]);
  Glue::setFilterEntry(entry);
  return Glue::work_as_slave(argv[1]);
}
