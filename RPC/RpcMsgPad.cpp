/*
 * Stamps a freshly mapped channel header with the layout constants and the master's pid, and lets
 * a reader reject a header whose layout version differs.
 */
#include "RPC/RpcMsgPad.h"

#include "RPC/RpcLog.h"

#include <cstdio>
#include <stdexcept>

namespace Nuvel {
namespace RPC {

// Leaves the semaphore ids, data_size, msg_block and master_error_ as they were in the mapping.
void RpcMsgPad::init(unsigned pid) {
  __atomic_store_n(&version, RpcDataVersion, __ATOMIC_SEQ_CST);
  __atomic_store_n(&max_data_size, MaxDataSize, __ATOMIC_SEQ_CST);
  set_msg_id(2);
  __atomic_store_n(&bo_mark_, ByteOrderMark, __ATOMIC_SEQ_CST);
  __atomic_store_n(&master_pid, pid, __ATOMIC_SEQ_CST);
  writeDebugLog("RpcMsgPad::init() version = %d max_data_size = %d master_pid = %d bo_mark_ = %d\n",
                static_cast<int>(version), static_cast<int>(max_data_size),
                static_cast<int>(master_pid), static_cast<int>(bo_mark_));
}

void RpcMsgPad::check_version() const {
  unsigned v = __atomic_load_n(&version, __ATOMIC_ACQUIRE);
  if (v != RpcDataVersion) {
    char text[96];
    std::snprintf(text, sizeof text, "Incompatible RpcDataVersion %d [expected:%d]",
                  static_cast<int>(v), static_cast<int>(RpcDataVersion));
    // The exception keeps its own copy of the text, so the local buffer may go.
    throw std::runtime_error(text);
  }
}

}  // namespace RPC
}  // namespace Nuvel
