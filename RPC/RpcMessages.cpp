/*
 * Fills a fixed-size record from received bytes, but only after the record's own size word, which
 * must already be set, matches the size word at the front of the buffer.
 */
#include "RPC/RpcMessages.h"

#include "RPC/RpcLog.h"

#include <stdexcept>

namespace Nuvel {
namespace RPC {

void SimpleMsgBase::load(const void* buff, unsigned total) {
  const unsigned expected = size();
  if (total < 4 || buff == nullptr) {
    writeDebugLog("SimpleMsgBase::load()  : expected %08X, size in buffer %08X, total %d\n",
                  expected, 0u, static_cast<int>(total));
    throw std::runtime_error("SimpleMsgBase::load failed -- small buffer");
  }
  std::uint32_t inBuffer;
  std::memcpy(&inBuffer, buff, 4);
  if (inBuffer != total || expected != inBuffer)
    writeDebugLog("SimpleMsgBase::load()  : expected %08X, size in buffer %08X, total %d\n",
                  expected, inBuffer, static_cast<int>(total));
  // With a 16-byte record, a word of 16 in 12 received bytes stops here; in 20 bytes it passes and
  // the 4 extra are ignored.
  if (inBuffer > total) throw std::runtime_error("SimpleMsgBase::load failed -- small buffer");
  if (expected != inBuffer) throw std::runtime_error("SimpleMsgBase::load failed -- invalid size");
  std::memcpy(storage_, buff, expected);
}

}  // namespace RPC
}  // namespace Nuvel
