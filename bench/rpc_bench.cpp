// Data-stream throughput and message round trips between two real processes
// over the shared channel, against a plain memcpy of the same bytes.
//   build/bin/bench_rpc --benchmark_min_time=2
#include "RPC/RpcBroker.h"
#include "RPC/RpcLog.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace Nuvel::RPC;

namespace {

// Both processes use this one constant as the block length, so sender and receiver agree on the
// size without negotiating it.
constexpr size_t kStreamBytes = 200u * 1000u * 1000u;  // 200 MB

// The child: answers every stream and every empty message until stopped.
int childLoop(const std::string& path) {
  Nuvel::Glue::host_id = emptyProcessId;
  RpcSlaveBroker::initBroker(path.c_str());
  // The first message has to be M2S_Init and is answered with S2M_Inited before the loop starts.
  // The return values 1, 2 and 3 become the child's exit status through _exit.
  if (!RpcSlaveBroker::slave_wait(5000) || RpcSlaveBroker::message_code() != M2S_Init) return 1;
  MsgRecord<24> inited;
  RpcSlaveBroker::send_message(S2M_Inited, inited);
  // Allocated once and zero-filled before the loop, so no stream pays for the allocation; both
  // directions reuse it.
  std::vector<unsigned char> buffer(kStreamBytes);
  for (;;) {
    int code = RpcSlaveBroker::message_code();
    if (code == M2S_Stop) return 0;
    if (code == M2S_DataStream) {
      unsigned size = 0;
      RpcSlaveBroker::message_data(&size);
      if (!RpcSlaveBroker::receive_data_block(buffer.data(), kStreamBytes)) return 2;
    } else if (code == M2S_Start) {
      // Here the stream itself is the answer, so continue skips the S2M_Return below. The master
      // then sends M2S_Void, which matches no branch and does get that reply.
      if (!RpcSlaveBroker::send_data_block(buffer.data(), kStreamBytes)) return 3;
      continue;
    }
    RpcSlaveBroker::send_message(S2M_Return, nullptr, 0);
  }
}

struct Channel {
  pid_t pid = -1;
  ProcessHandle task = emptyProcessId;
  Channel() {
    std::string path = makeChannelPath();
    RpcMasterBroker::initBroker(path);
    pid = ::fork();
    // _exit ends the child without running the static destructors and exit handlers copied from
    // the parent, which would otherwise act on the parent's benchmark state.
    if (pid == 0) ::_exit(childLoop(path));
    task = adoptProcessMaster(pid);
    RpcMasterBroker::set_child(task);
    RpcMasterBroker::connectToChild(0);
  }
  ~Channel() {
    // Teardown mirrors the setup: disconnect, wait for the child, clear it from the broker, and
    // only then free the handle that the wait needed.
    RpcMasterBroker::disconnectFromChild();
    waitProcessMaster(task, 5000);
    RpcMasterBroker::set_child(emptyProcessId);
    freeProcessIdMaster(task);
    RpcMasterBroker::doneBroker();
  }
};

Channel& channel() {
  // The child is forked on the first call and shared by the benchmarks that ask for it; a run
  // filtered to the memcpy case starts none.
  static Channel c;
  return c;
}

void BM_StreamMasterToChild(benchmark::State& state) {
  channel();
  std::vector<unsigned char> data(kStreamBytes, 0x5A);
  for (auto _ : state) {
    if (!RpcMasterBroker::send_data_block(data.data(), data.size())) state.SkipWithError("send");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kStreamBytes);
}
// Real time is used because the child's share of the work is missing from this process's CPU time.
BENCHMARK(BM_StreamMasterToChild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StreamChildToMaster(benchmark::State& state) {
  channel();
  std::vector<unsigned char> data(kStreamBytes);
  for (auto _ : state) {
    // The order matches childLoop: Start makes the child stream, the master drains the block, then
    // Void collects the S2M_Return. That closing round trip is part of the measured time.
    if (!RpcMasterBroker::send_message(M2S_Start, nullptr, 0) ||
        !RpcMasterBroker::receive_data_block(data.data(), data.size()) ||
        !RpcMasterBroker::send_message(M2S_Void, nullptr, 0))
      state.SkipWithError("receive");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kStreamBytes);
}
BENCHMARK(BM_StreamChildToMaster)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<unsigned char> a(kStreamBytes, 0x5A), b(kStreamBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kStreamBytes);
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyMessageRoundTrip(benchmark::State& state) {
  channel();
  for (auto _ : state) {
    if (!RpcMasterBroker::send_message(M2S_Void, nullptr, 0)) state.SkipWithError("send");
  }
  // Items are round trips: 20 microseconds per iteration would show as 50,000 items per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EmptyMessageRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark can fork the child.
  setDebugLogEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
