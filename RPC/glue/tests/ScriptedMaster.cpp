/*
 * Ties the broker's channel to the lifetime of one object and turns its failures into return
 * values a test can check. The constructor opens the channel, startChild registers the forked
 * process with the broker, and selector sends a message and leaves the answers to serve. A
 * std::runtime_error on the way becomes false or -1. The broker is reached through static calls,
 * so instances must not overlap.
 */
#include "ScriptedMaster.h"

#include "RPC/RpcLog.h"
#include "RPC/glue/GlueFSM.h"

#include "../../tests/TestPeer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvel {
namespace test {

using namespace RPC;

ScriptedMaster::ScriptedMaster() {
  path_ = makeChannelPath();
  RpcMasterBroker::initBroker(path_);
  // Kept because the broker reports -1 for both ids once doneBroker has run, and the destructor
  // checks these sets afterwards.
  masterSem_ = RpcMasterBroker::master_semaphore_id();
  slaveSem_ = RpcMasterBroker::slave_semaphore_id();
}

ScriptedMaster::~ScriptedMaster() {
  // Detach the child before killing it, and close the channel only when it has ended.
  RpcMasterBroker::set_child(emptyProcessId);
  if (task_ != emptyProcessId) {
    killProcessMaster(task_);
    waitProcessMaster(task_, 5000);
    freeProcessIdMaster(task_);
  }
  RpcMasterBroker::doneBroker();
  EXPECT_FALSE(RPC::test::fileExists(path_));
  EXPECT_FALSE(RPC::test::semaphoreExists(masterSem_));
  EXPECT_FALSE(RPC::test::semaphoreExists(slaveSem_));
}

void ScriptedMaster::startChild(const std::function<void()>& setup) {
  const std::string path = path_;
  int pid = RPC::test::forkPeer([setup, path] {
    Glue::host_id = emptyProcessId;
    setup();
    return Glue::work_as_slave(path.c_str());
  });
  task_ = adoptProcessMaster(pid);
  RpcMasterBroker::set_child(task_);
}

bool ScriptedMaster::connect(int entrypoint) {
  try {
    return RpcMasterBroker::connectToChild(entrypoint);
  } catch (const std::runtime_error&) {
    return false;
  }
}

int ScriptedMaster::serve(const Server& server) {
  for (;;) {
    const int code = RpcMasterBroker::message_code();
    if (code == S2M_Return || code == S2M_AutomationFinish || code == S2M_ChildGone) return code;
    bool handled = false;
    try {
      handled = server && server(code);
    } catch (const std::runtime_error&) {
      return -1;
    }
    // The server may have returned normally although the child died meanwhile; without this check
    // the loop would go on with a stale message.
    if (!processIsRunningMaster(task_)) return -1;
    if (!handled) return code;
  }
}

int ScriptedMaster::selector(int id, const SimpleMsgBase& record, const Server& server) {
  try {
    if (!RpcMasterBroker::send_message(id, record)) return -1;
  } catch (const std::runtime_error&) {
    return -1;  // the child woke us on its way out
  }
  return serve(server);
}

void ScriptedMaster::stop() { RpcMasterBroker::disconnectFromChild(); }

int ScriptedMaster::exitStatus(unsigned ms) { return waitProcessMaster(task_, ms); }

FilterRecord makeHostRecord(int width, int height, int imageMode) {
  FilterRecord h;
  std::memset(&h, 0, sizeof h);
  h.imageSize.h = static_cast<std::int16_t>(width);
  h.imageSize.v = static_cast<std::int16_t>(height);
  // The order is top, left, bottom, right, so 640 by 480 gives {0, 0, 480, 640}.
  h.filterRect = {0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
  h.planes = 3;
  h.imageMode = static_cast<std::int16_t>(imageMode);
  h.hostSig = 0x3842494D;  // '8BIM'
  return h;
}

}  // namespace test
}  // namespace Nuvel
