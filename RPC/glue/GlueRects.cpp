// Host rectangles: the in, out and mask pixels of the mirrored record, held
// in the child and moved with S2M_GetRectData / S2M_SetRectData.
#include "RPC/glue/Glue.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "base/ThreadPool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Nuvel {
namespace Glue {

using namespace RPC;

// When set, loadRectData fetches just the rectangle asked for instead of widening it.
bool disable_data_prefetch = false;
// When set, the host's out pixels are not fetched; the filter starts from cleared bytes or from
// what the buffer already held.
bool disable_outrect_loading = false;
// States that the filter writes every out sample, so the out rectangle is neither widened, cleared
// nor fetched. A sample left unwritten would reach the host as whatever the buffer held.
bool outrect_written_whole = false;

namespace {
// Indexed by RPC_InRect, RPC_OutRect and RPC_MaskRect; the pixels stay between calls, so a later
// request inside a held rectangle needs no traffic.
RectHolder g_rects[3];

HostRect fromRect(const Rect& r) { return HostRect{r.left, r.top, r.right, r.bottom}; }

// Zeros the bytes a rectangle's buffer grew by. Fresh pages are faulted in
// as they are cleared: a buffer of megabytes (the photo's first band) is
// cleared in pieces on the pool, so that its page faults run side by side
// instead of one after the other on this thread.
void clearGrown(unsigned char* p, size_t n) {
  static constexpr size_t kPiece = size_t(512) << 10;
  if (n < 2 * kPiece) {
    std::memset(p, 0, n);
    return;
  }
  // Rounded up so the tail gets a piece: 1.25 MiB makes three, the last of 256 KiB, which the min
  // below bounds.
  const int pieces = static_cast<int>((n + kPiece - 1) / kPiece);
  ThreadPool::instance().run(pieces, [p, n](int i) {
    const size_t at = static_cast<size_t>(i) * kPiece;
    std::memset(p + at, 0, std::min(kPiece, n - at));
  });
}

// 32-byte wire record of 286 and 287 (bottom before right).
MsgRecord<32> rectRecord(const HostRect& r, int lo, int hi, int which) {
  MsgRecord<32> m;
  m.set<std::int32_t, 8>(r.left);
  m.set<std::int32_t, 12>(r.top);
  m.set<std::int32_t, 16>(r.bottom);
  m.set<std::int32_t, 20>(r.right);
  m.set<std::uint8_t, 24>(static_cast<std::uint8_t>(lo));
  m.set<std::uint8_t, 25>(static_cast<std::uint8_t>(hi));
  m.set<std::uint8_t, 26>(static_cast<std::uint8_t>(which));
  return m;
}

// Puts the samples into (or out of) the master's byte order.
void fixBuffer(RectHolder& h) {
  if (!RpcSlaveBroker::pixel_data_swap_needed()) return;
  RectBuffer& b = h.buffer();
  switch (h.bytesPerChannel()) {
    case 1: break;
    case 2:
      for (size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
      break;
    case 4:
      for (size_t i = 0; i + 3 < b.size(); i += 4) {
        std::swap(b[i], b[i + 3]);
        std::swap(b[i + 1], b[i + 2]);
      }
      break;
    default: throw std::runtime_error("fixBuffer() : unexpected bytesPerChannel");
  }
}

// 65 gives 128 and 64 stays 64; for negatives the division already truncates towards zero, so -70
// gives -64.
int roundUp64(int v) { return v % 64 == 0 ? v : (v >= 0 ? (v / 64 + 1) * 64 : (v / 64) * 64); }
// Rounds towards minus infinity: 130 gives 128 and -1 gives -64.
int roundDown64(int v) { return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64 * 64); }

}  // namespace

int bytesPerChannelOfMode(int mode) {
  switch (mode) {
    case 1: case 3: case 4: case 9: return 1;
    case 10: case 11: case 12: case 13: return 2;
    case 16: case 17: return 4;
    // 0 marks a mode without a known sample size; checkLoadRectData then returns the request
    // unchanged.
    default: return 0;
  }
}

bool RectHolder::haveData(const HostRect& r, int lo, int hi) const {
  // An empty rectangle needs no samples, so it counts as held even by an empty holder.
  if (r.empty()) return true;
  return lo >= lo_ && hi <= hi_ && r.left >= rect_.left && r.top >= rect_.top &&
         r.right <= rect_.right && r.bottom <= rect_.bottom;
}

int RectHolder::bytesPerChannel() const {
  // A fixed size wins over the image mode: the mask has one byte per sample in a 16-bit image too.
  if (fixed_) return fixed_;
  RPC_ASSERT(filterRecord);
  return bytesPerChannelOfMode(filterRecord->imageMode);
}

unsigned char* RectHolder::dataPtr(int x, int y, int plane) {
  const size_t b = static_cast<size_t>(bytesPerChannel());
  const size_t n = static_cast<size_t>(planeCount());
  const size_t w = static_cast<size_t>(rect_.right - rect_.left);
  // Samples are interleaved by plane without row padding. With 2-byte samples, planes 0:2 and a
  // width of 100, the point one row down and two columns in, plane 1, lies at 2 * (3 * (100 + 2) +
  // 1) = 614.
  return buf_.data() + b * (n * (w * static_cast<size_t>(y - rect_.top) +
                                 static_cast<size_t>(x - rect_.left)) +
                            static_cast<size_t>(plane - lo_));
}

void RectHolder::setRect(const HostRect& r, int lo, int hi, int bpc, bool writtenWhole) {
  rect_ = r;
  lo_ = lo;
  hi_ = hi;
  // Set before the size is computed, because bytesPerChannel() reads it.
  fixed_ = bpc;
  unsigned long long size = 0;
  if (!r.empty() && hi >= lo)
    size = static_cast<unsigned long long>(r.right - r.left) * static_cast<unsigned>(r.bottom - r.top) *
           static_cast<unsigned>(hi - lo + 1) * static_cast<unsigned>(bytesPerChannel());
  RPC_ASSERT_MSG(size <= std::numeric_limits<unsigned>::max(),
                 "buf_.size() <= std::numeric_limits<unsigned>::max()");
  const size_t before = buf_.size();
  buf_.resize(static_cast<size_t>(size));
  // Only the growth is cleared; the bytes before it keep old samples until a fetch or the filter
  // overwrites them.
  if (!writtenWhole && buf_.size() > before) clearGrown(buf_.data() + before, buf_.size() - before);
  writeDebugLog("RectHolder::setRect() done\n    rect_ = (%d,%d,%d,%d) %d:%d [%d]\n", r.left, r.top,
                r.right, r.bottom, lo, hi, static_cast<int>(size));
}

RectHolder& rectData(int which) { return g_rects[which]; }

// Drops held out pixels without sending them; run syncRectsSave(true) first if the host is to get
// them.
void resetRects() {
  for (auto& r : g_rects) r = RectHolder();
}

// Widens a request to the right and downwards, up to about M bytes, so that neighbouring requests
// can be served from the buffer. Take bounds of 1000 x 800, 3 bytes per pixel, M = 1000000 and a
// request of [0,0,100,100]. The corner rounds to 128,128; 1000000 / (128 * 3) = 2604 columns
// exceed the bounds, so w = 1000. Then 1000000 / 3000 = 333 rows round down to 320, giving
// [0,0,1000,320], 960000 bytes.
HostRect checkLoadRectData(const HostRect& req, int lo, int hi, int M) {
  const FilterRecord* fr = filterRecord;
  RPC_ASSERT(fr);
  HostRect bounds;
  if (fr->wholeSize.v != 0 || fr->wholeSize.h != 0)
    bounds = HostRect{0, 0, fr->wholeSize.h, fr->wholeSize.v};
  else if (fr->imageSize.v != 0 || fr->imageSize.h != 0)
    bounds = HostRect{0, 0, fr->imageSize.h, fr->imageSize.v};
  else
    bounds = fromRect(fr->filterRect);
  if (req.left < bounds.left || req.top < bounds.top || req.right > bounds.right ||
      req.bottom > bounds.bottom)
    return req;

  const long long bpp = static_cast<long long>(bytesPerChannelOfMode(fr->imageMode)) * (hi - lo + 1);
  if (bpp <= 0 || M <= 0) return req;
  const int left = req.left, top = req.top;
  int right = std::min(roundUp64(req.right), bounds.right);
  int bottom = std::min(roundUp64(req.bottom), bounds.bottom);
  long long w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return req;
  // Passing this test means c below is at least w, so the width can't shrink under the request.
  if (w * h * bpp >= M) return req;

  const long long c = M / (h * bpp);
  if (left + c >= bounds.right) {
    w = bounds.right - left;
  } else {
    const long long grid = roundDown64(static_cast<int>(left + c));
    w = grid < req.right ? c : grid - left;
  }
  if (w > 0) {
    const long long r = M / (w * bpp);
    if (r > h) {
      if (top + r > bounds.bottom) {
        h = bounds.bottom - top;
      } else {
        const long long grid = roundDown64(static_cast<int>(top + r));
        if (grid >= req.bottom) h = grid - top;
      }
    }
  }
  HostRect wide{left, top, static_cast<int>(left + w), static_cast<int>(top + h)};
  if (wide.left <= req.left && wide.top <= req.top && wide.right >= req.right &&
      wide.bottom >= req.bottom) {
    writeDebugLog("checkLoadRectData: expand rect from [%d,%d:%d,%d] to [%d,%d:%d,%d]\n", req.left,
                  req.top, req.right, req.bottom, wide.left, wide.top, wide.right, wide.bottom);
    return wide;
  }
  writeDebugLog(" checkLoadRectData : logic error\n");
  return req;
}

bool loadRectData(int rectNum, const HostRect& rect, int lo, int hi) {
  RPC_ASSERT_MSG(unsigned(rectNum) < 3U, "unsigned( rectNum ) < 3U");
  if (rect.empty()) return true;
  RectHolder& holder = g_rects[rectNum];
  if (holder.haveData(rect, lo, hi)) return true;
  // Plane ranges come from the filter: they must fit the wire's bytes.
  if (lo < 0 || hi < lo || hi > 255) return false;
  // An out rectangle written whole is held exactly as asked: a widened one
  // would send unwritten samples back to the host.
  const bool writtenWhole = rectNum == RPC_OutRect && outrect_written_whole;
  HostRect load = rect;
  if (!disable_data_prefetch && !writtenWhole)
    load = checkLoadRectData(rect, lo, hi, RpcSlaveBroker::max_block_size());
  // Replaces what the holder had, so changed out pixels must have gone out through syncRectsSave
  // before this.
  holder.setRect(load, lo, hi, rectNum == RPC_MaskRect ? 1 : 0, writtenWhole);
  if (rectNum == RPC_OutRect && (disable_outrect_loading || writtenWhole)) return true;
  writeDebugLog("Nuvel::Glue::loadRectData( %d ) : [%d,%d,%d,%d] [%d:%d]\n", rectNum, load.left,
                load.top, load.right, load.bottom, lo, hi);
  MsgRecord<32> m = rectRecord(load, lo, hi, rectNum);
  if (!RpcSlaveBroker::send_message(S2M_GetRectData, m)) {
    writeDebugLog("Nuvel::Glue::loadRectData() : S2M_GetRectData failed\n");
    return false;
  }
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_DataStream);
  RectBuffer& buf = holder.buffer();
  if (buf.size() > RpcMsgPad::MaxDataStreamSize) return false;
  if (!RpcSlaveBroker::receive_data_block(buf.data(), static_cast<unsigned>(buf.size()))) return false;
  fixBuffer(holder);
  return true;
}

bool syncRectsLoad() {
  FilterRecord* fr = filterRecord;
  RPC_ASSERT(fr);
  const HostRect inR = fromRect(fr->inRect), outR = fromRect(fr->outRect),
                 maskR = fromRect(fr->maskRect);
  // All three loads come before any pointer is taken, since setRect may move a buffer when it
  // resizes it.
  if (!loadRectData(RPC_MaskRect, maskR, 0, 0)) return false;
  if (!loadRectData(RPC_OutRect, outR, fr->outLoPlane, fr->outHiPlane)) return false;
  if (!loadRectData(RPC_InRect, inR, fr->inLoPlane, fr->inHiPlane)) return false;

  // fixPointers: mask, in, out.
  if (maskR.empty()) {
    fr->maskData = nullptr;
    fr->maskRowBytes = 0;
  } else {
    RectHolder& h = g_rects[RPC_MaskRect];
    RPC_ASSERT_MSG(h.haveData(maskR, 0, 0), "rectData[ RPC_MaskRect ].haveData( maskR, 0, 0 )");
    // One plane of one byte, so the row step equals the held width.
    fr->maskRowBytes = h.rect().right - h.rect().left;
    fr->maskData = h.dataPtr(maskR.left, maskR.top, 0);
  }
  if (inR.empty()) {
    fr->inData = nullptr;
    fr->inRowBytes = fr->inColumnBytes = fr->inPlaneBytes = 0;
  } else {
    RectHolder& h = g_rects[RPC_InRect];
    RPC_ASSERT_MSG(h.haveData(inR, fr->inLoPlane, fr->inHiPlane),
                   "rectData[ RPC_InRect ].haveData( inR, filterRecord->inLoPlane, filterRecord->inHiPlane )");
    fr->inPlaneBytes = bytesPerChannelOfMode(fr->imageMode);
    fr->inColumnBytes = h.colBytes();
    // The step of the held rectangle, which may be wider than inRect: a request 100 wide held as
    // 1000 steps 1000 pixels per row.
    fr->inRowBytes = h.rowBytes();
    fr->inData = h.dataPtr(inR.left, inR.top, fr->inLoPlane);
  }
  if (outR.empty()) {
    fr->outData = nullptr;
    fr->outRowBytes = fr->outColumnBytes = fr->outPlaneBytes = 0;
  } else {
    RectHolder& h = g_rects[RPC_OutRect];
    RPC_ASSERT_MSG(h.haveData(outR, fr->outLoPlane, fr->outHiPlane),
                   "rectData[ RPC_OutRect ].haveData( outR, filterRecord->outLoPlane, filterRecord->outHiPlane )");
    fr->outPlaneBytes = bytesPerChannelOfMode(fr->imageMode);
    fr->outColumnBytes = h.colBytes();
    fr->outRowBytes = h.rowBytes();
    fr->outData = h.dataPtr(outR.left, outR.top, fr->outLoPlane);
  }
  return true;
}

bool syncRectsSave(bool force) {
  RectHolder& h = g_rects[RPC_OutRect];
  if (h.rect().empty()) return true;
  if (!force) {
    FilterRecord* fr = filterRecord;
    RPC_ASSERT(fr);
    const HostRect outR = fromRect(fr->outRect);
    // The pixels stay here while the record still asks for a part of what is held; an empty
    // outRect also keeps them until a forced call.
    if (outR.empty() || h.haveData(outR, fr->outLoPlane, fr->outHiPlane)) return true;
  }
  const HostRect& r = h.rect();
  writeDebugLog("Nuvel::Glue::saveOutRectData() : [%d,%d,%d,%d] [%d:%d]\n", r.left, r.top, r.right,
                r.bottom, h.low(), h.high());
  MsgRecord<32> m = rectRecord(r, h.low(), h.high(), RPC_OutRect);
  if (!RpcSlaveBroker::send_message(S2M_SetRectData, m)) {
    showErrorToUser("Nuvel::Glue::saveOutRectData() : S2M_SetRectData failed\n");
    return false;
  }
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_ClearToSend);
  // Swaps the held samples themselves, so nothing may read them as pixels after this.
  fixBuffer(h);
  if (!RpcSlaveBroker::send_data_block(h.buffer().data(), static_cast<unsigned>(h.buffer().size()))) {
    showErrorToUser("Nuvel::Glue::saveOutRectData() : send_data_block() failed\n");
    return false;
  }
  RPC_CHECK(RpcSlaveBroker::message_code() == M2S_Void);
  // Emptied after the host's reply, so the same pixels aren't sent twice and the swapped bytes are
  // not taken for valid samples.
  h.setRect(HostRect{0, 0, 0, 0}, 0, 0, 0);
  return true;
}

}  // namespace Glue
}  // namespace Nuvel
