/*
 * Runs a function in a forked child and turns the child's end into one number by polling waitpid;
 * the rest are small probes for leftover semaphores and files.
 */
#include "TestPeer.h"

#include "RPC/RpcProcess.h"

#include <signal.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace Nuvel {
namespace RPC {
namespace test {

int forkPeer(const std::function<int()>& body) {
  // Output still buffered here would be copied into the child and printed twice.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "peer: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "peer: unknown exception\n");
    }
    // _exit skips the stdio flush, and with it the exit handlers and static destructors inherited
    // from the test program.
    std::fflush(nullptr);
    ::_exit(code);
  }
  return pid;
}

int waitPeer(int pid, unsigned ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -2;
    }
    if (r < 0) return -3;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string testChannelPath() { return makeChannelPath(); }

bool semaphoreExists(int id) {
  struct semid_ds ds;
  return ::semctl(id, 0, IPC_STAT, &ds) == 0;
}

bool fileExists(const std::string& path) {
  // lstat looks at the name itself, so a dangling symbolic link counts as existing.
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace test
}  // namespace RPC
}  // namespace Nuvel
