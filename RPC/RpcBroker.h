#pragma once
// The two ends of the channel: RpcMasterBroker in the plug-in (it creates the
// channel) and RpcSlaveBroker in the application (it attaches to it).
//
// The exchange strictly alternates: a side writes one message (id, payload
// of at most 4 MiB) into the shared pad, posts the peer's semaphore and
// blocks on its own until the peer's answer is in the pad. Larger payloads
// travel as data streams of numbered blocks of at most 4 MiB with a
// clear-to-send answer between blocks (at most 1 GiB per stream).
//
// Each end is a set of static operations over one process-wide state; there
// is no lock: only one exchange may be under way per process at a time.
//
// Errors: channel failures are std::runtime_error with fixed texts. Anything
// the other process wrote (ids, sizes, block numbers) is checked before it
// is used; a violation throws protocol_error (never an out-of-bounds access).
// The child's own programming errors (a send id out of its range) end the
// child with the RPC assertion; the master never ends its (host) process.

#include "RPC/RpcMessages.h"
#include "RPC/RpcMsgPad.h"
#include "RPC/RpcProcess.h"

#include <cstddef>
#include <string>

namespace Nuvel {
namespace RPC {

class RpcSlaveBroker {
public:
  // Attaches to the channel file `name` and to the semaphores named in its
  // header; sets Glue::host_id from the header when it is still empty.
  static bool initBroker(const char* name);
  static void doneBroker();

  // Sends a message and waits for the master's answer. While waiting it
  // checks every 100 ms that the host lives (if not: shows the error and
  // ends the process with status 1) and whether the master declared a fatal
  // error (throws). Gives up after timeout_seconds() unless ignore_timeout.
  // A channel the master removed meanwhile (a host that a signal ends
  // removes it first), or a host gone with its channel removed, ends the
  // process at once and quietly, with its clean-up (status 1). slave_wait
  // likewise.
  static bool send_message(int id, const void* buff, unsigned buff_len, bool ignore_timeout = false);
  static bool send_message(int id, const SimpleMsgBase& msg, bool ignore_timeout = false);

  static int message_code();
  static int message_size();
  static void set_message_code(int id);
  // Loads the current payload into `msg` (SimpleMsgBase::load rules).
  static void load_message(SimpleMsgBase& msg);
  // The current payload when its size is valid (throws protocol_error else).
  static const unsigned char* message_data(unsigned* size);
  static int max_block_size();
  static bool pixel_data_swap_needed();
  static void master_awake();
  static bool slave_wait(unsigned ms);

  static bool send_data_block(const void* buff, unsigned size);
  static bool send_data_block(const void* buff, unsigned rowsize, unsigned rows, size_t rowbytes);
  static bool receive_data_block(void* buff, unsigned size);
  static bool receive_data_block(void* buff, unsigned rowsize, unsigned rows, size_t rowbytes);

  static bool attached();
  // Seconds an answer may take (121). Tests shorten it.
  static unsigned timeout_seconds();
  static void set_timeout_seconds(unsigned seconds);
};

class RpcMasterBroker {
public:
  // Creates the channel file (at `path`, or at channel_path()) and both
  // semaphores. True when the channel exists afterwards.
  static bool initBroker();
  static bool initBroker(const std::string& path);
  // The path made once per process for the channel file.
  static const std::string& channel_path();
  // The path of the channel file now open ("" when none).
  static std::string current_path();

  // The launched child, watched while waiting (empty: not watched).
  static void set_child(ProcessHandle task);
  // Makes the channel's pages present while the child starts: the first
  // transfers then copy without a page fault for each page.
  static void prefaultChannel();

  static bool connectToChild(int entrypoint = 0);
  static void disconnectFromChild();
  static void stopMaster();
  static void notify_master_error();

  static bool send_message(int id, const void* buff, unsigned buff_len);
  static bool send_message(int id, const SimpleMsgBase& msg);
  static int message_code();
  static int message_size();
  static void load_message(SimpleMsgBase& msg);
  static const unsigned char* message_data(unsigned* size);

  static bool send_data_block(const void* buff, size_t size);
  static bool send_data_block(const void* buff, unsigned rowsize, unsigned rows, size_t rowbytes);
  static bool receive_data_block(void* buff, size_t size);
  static bool receive_data_block(void* buff, unsigned rowsize, unsigned rows, size_t rowbytes);

  static void doneBroker();
  static RpcMsgPad* pad();
  static int master_semaphore_id();
  static int slave_semaphore_id();
};

}  // namespace RPC
}  // namespace Nuvel
