#pragma once
// Test helper: moves the calling process (and the processes it starts from
// now on) into a new, empty System V IPC namespace, where the first
// semaphore set made gets id 0. Tries unshare(CLONE_NEWIPC) (root), then a
// user namespace that maps this user to itself (possible only while the
// process has one thread). Returns false with the reason when the system
// refuses both; callers then run in the shared namespace and say so.
#include <fcntl.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace CorvantaTest {

inline bool writeProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

inline bool enterFreshIpcNamespace(std::string* why) {
  if (::unshare(CLONE_NEWIPC) == 0) return true;
  const int first = errno;
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWIPC) == 0) {
    writeProcFile("/proc/self/setgroups", "deny");
    if (writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") &&
        writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
      return true;
  }
  if (why)
    *why = std::string("unshare(CLONE_NEWIPC): ") + std::strerror(first) +
           "; with a user namespace: " + std::strerror(errno);
  return false;
}

// The number of semaphore sets in this process's IPC namespace (-1: unknown).
inline int semaphoreSetCount() {
  struct seminfo info;
  std::memset(&info, 0, sizeof info);
  if (::semctl(0, 0, SEM_INFO, reinterpret_cast<struct semid_ds*>(&info)) < 0) return -1;
  return info.semusz;
}

}  // namespace CorvantaTest
