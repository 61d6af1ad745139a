#pragma once
// Helpers for tests that run a second, real process: fork a peer that runs
// a function and exits with its result, wait for it with a time limit.

#include <functional>
#include <string>

namespace Nuvel {
namespace RPC {
namespace test {

// Forks; the new process runs `body` and exits with its return value (99
// when it threw, with the exception's text on stderr). Returns the pid.
int forkPeer(const std::function<int()>& body);
// Waits up to `ms` for the peer; its exit status, 128 + signal, or -1 on
// time-out (the peer is then killed and reaped).
int waitPeer(int pid, unsigned ms);
// A fresh channel path in a private folder of the test.
std::string testChannelPath();
// Whether a System V semaphore set with that id exists.
bool semaphoreExists(int id);
bool fileExists(const std::string& path);

}  // namespace test
}  // namespace RPC
}  // namespace Nuvel
