#pragma once
// The test process as the plug-in: it creates the channel, forks a child
// that runs the glue's work_as_slave, and drives it message by message.

#include "RPC/RpcBroker.h"
#include "RPC/SelectorMessages.h"

#include <functional>
#include <string>

namespace Nuvel {
namespace test {

class ScriptedMaster {
public:
  // Serves one request of the child (the current message) and sends the
  // answer; returns false when it does not know the request.
  using Server = std::function<bool(int id)>;

  ScriptedMaster();
  ~ScriptedMaster();

  // Forks the child: `setup` runs first (installs the filter entry), then
  // work_as_slave; the child's exit status is work_as_slave's result.
  void startChild(const std::function<void()>& setup);
  bool connect(int entrypoint = 0);
  // Sends a selector message and serves requests until the child answers
  // with S2M_Return (or anything the server does not know). Returns the id
  // of the answer, or -1 when the child went.
  int selector(int id, const RPC::SimpleMsgBase& record, const Server& server = Server());
  int serve(const Server& server);
  void stop();  // M2S_Stop, no answer awaited
  int exitStatus(unsigned ms = 10000);
  const std::string& path() const { return path_; }

private:
  std::string path_;
  RPC::ProcessHandle task_ = RPC::emptyProcessId;
  int masterSem_ = -1, slaveSem_ = -1;
};

// A host record for selector messages: 8-bit RGB of the given size.
FilterRecord makeHostRecord(int width, int height, int imageMode = plugInModeRGBColor);

}  // namespace test
}  // namespace Nuvel
