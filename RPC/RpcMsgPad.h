#pragma once
// The 40-byte header at the start of the shared channel file, followed by the
// payload of the current message.
//
//   off  field           meaning
//    0   master_sem_id   System V id of the semaphore the master waits on
//    4   slave_sem_id    System V id of the semaphore the child waits on
//    8   version         layout version, RpcDataVersion (4)
//   12   max_data_size   payload capacity, 0x400000
//   16   master_pid      process id of the master
//   20   bo_mark_        byte-order mark, 1234 as written by the master
//   24   msg_id          id of the current message (2 after init)
//   28   data_size       payload bytes of the current message
//   32   msg_block       number of the current data-stream block
//   36   master_error    0, or -1 once the master declared a fatal error
//   40   payload
//
// RpcMsgPad is a view of the mapped bytes (no storage of its own). The
// changing fields are written with atomic exchanges (full barrier); the turn
// order of the two semaphores decides who may write.

#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace RPC {

constexpr unsigned RpcDataVersion = 4;

struct RpcMsgPad {
  static constexpr unsigned MaxDataSize = 0x400000;            // one message / block
  static constexpr unsigned MaxDataStreamSize = 0x40000000;    // one data stream (1 GiB)
  static constexpr unsigned HeaderSize = 40;
  static constexpr unsigned MappedSize = HeaderSize + MaxDataSize;  // 0x400028
  static constexpr unsigned ByteOrderMark = 1234;

  std::int32_t master_sem_id;
  std::int32_t slave_sem_id;
  std::uint32_t version;
  std::uint32_t max_data_size;
  std::uint32_t master_pid;
  std::uint32_t bo_mark_;
  std::int32_t msg_id;
  std::int32_t data_size;
  std::uint32_t msg_block;
  std::int32_t master_error_;

  void init(unsigned master_pid);
  // Throws std::runtime_error "Incompatible RpcDataVersion %d [expected:%d]".
  void check_version() const;

  void set_msg_id(int id) { __atomic_exchange_n(&msg_id, id, __ATOMIC_SEQ_CST); }
  void set_data_size(int size) { __atomic_exchange_n(&data_size, size, __ATOMIC_SEQ_CST); }
  void set_msg_block(unsigned block) { __atomic_exchange_n(&msg_block, block, __ATOMIC_SEQ_CST); }
  int get_msg_id() const { return __atomic_load_n(&msg_id, __ATOMIC_ACQUIRE); }
  int get_data_size() const { return __atomic_load_n(&data_size, __ATOMIC_ACQUIRE); }
  unsigned get_msg_block() const { return __atomic_load_n(&msg_block, __ATOMIC_ACQUIRE); }
  unsigned get_max_data_size() const { return __atomic_load_n(&max_data_size, __ATOMIC_ACQUIRE); }
  unsigned get_master_pid() const { return __atomic_load_n(&master_pid, __ATOMIC_ACQUIRE); }

  void set_master_error_flag() { __atomic_exchange_n(&master_error_, -1, __ATOMIC_SEQ_CST); }
  bool master_error() const { return __atomic_load_n(&master_error_, __ATOMIC_ACQUIRE) != 0; }
  bool stream_swap_needed() const { return bo_mark_ != ByteOrderMark; }

  unsigned char* payload() { return reinterpret_cast<unsigned char*>(this) + HeaderSize; }
  const unsigned char* payload() const {
    return reinterpret_cast<const unsigned char*>(this) + HeaderSize;
  }
};

static_assert(sizeof(RpcMsgPad) == 40, "the channel header is 40 bytes");
static_assert(offsetof(RpcMsgPad, version) == 8, "wire layout");
static_assert(offsetof(RpcMsgPad, bo_mark_) == 20, "wire layout");
static_assert(offsetof(RpcMsgPad, msg_id) == 24, "wire layout");
static_assert(offsetof(RpcMsgPad, master_error_) == 36, "wire layout");

inline std::uint32_t swapped32(std::uint32_t v) { return __builtin_bswap32(v); }

}  // namespace RPC
}  // namespace Nuvel
