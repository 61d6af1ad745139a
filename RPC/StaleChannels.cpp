// The sweep of channel files and semaphore sets left by dead masters.
#include "RPC/RpcLog.h"
#include "RPC/RpcMsgPad.h"
#include "RPC/RpcProcess.h"
#include "RPC/RpcSemaphore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace Nuvel {
namespace RPC {
namespace {

// The creator pid and IPC namespace of a channel file name; false when the
// name is not one makeChannelPath makes.
bool parseChannelName(const char* name, long* pid, unsigned long* ns) {
  static const char prefix[] = "nuvel-rpc-";
  if (std::strncmp(name, prefix, sizeof prefix - 1) != 0) return false;
  const char* p = name + sizeof prefix - 1;
  if (*p < '1' || *p > '9') return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(p, &end, 10);
  if (errno == ERANGE || value <= 0 || value > INT_MAX || *end != '-') return false;
  p = end + 1;
  if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
  errno = 0;
  const unsigned long space = std::strtoul(p, &end, 16);
  if (errno == ERANGE || *end != '-') return false;
  *pid = value;
  *ns = space;
  return true;
}

bool processGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

long channelCreatorPid(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  long pid = 0;
  unsigned long ns = 0;
  return parseChannelName(path.c_str() + (slash == std::string::npos ? 0 : slash + 1), &pid, &ns) ? pid : 0;
}

namespace {

// Whether the channel file is ours (regular, this user's, closed to
// others); its header is read when the file is long enough to hold one
// (else the header stays zero).
bool readOwnFile(int dirFd, const char* name, RpcMsgPad* header) {
  std::memset(header, 0, sizeof *header);
  const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                    (st.st_mode & 077) == 0;
  if (ours && st.st_size >= static_cast<off_t>(RpcMsgPad::HeaderSize) &&
      ::pread(fd, header, sizeof *header, 0) != static_cast<ssize_t>(sizeof *header))
    std::memset(header, 0, sizeof *header);
  ::close(fd);
  return ours;
}

// Removes the set when it is one of ours as the master makes them.
void removeOurSet(int id) {
  if (id < 0) return;
  struct semid_ds ds {};
  if (!semaphoreSetStatus(id, &ds)) return;
  const uid_t me = ::geteuid();
  if (ds.sem_perm.uid != me || ds.sem_perm.cuid != me || (ds.sem_perm.mode & 0777) != 0600 ||
      ds.sem_nsems != 1)
    return;
  if (::semctl(id, 0, IPC_RMID) == 0) writeDebugLog("removeStaleChannels: semaphore set %d removed\n", id);
}

// Removes the semaphore sets whose channel key names a creator that is
// gone, whether or not a channel file still names them: a set is made
// before its file and outlives it when the master dies in between, or
// when the file was removed by hand. Only this user's sets (owner and
// creator), mode 0600, one semaphore, with a channel key.
int removeOrphanSets(const std::set<int>& liveSets) {
  struct seminfo info {};
  const int highest = ::semctl(0, 0, SEM_INFO, reinterpret_cast<struct semid_ds*>(&info));
  if (highest < 0) return 0;
  const uid_t me = ::geteuid();
  int removed = 0;
  for (int index = 0; index <= highest; ++index) {
    struct semid_ds ds {};
    const int id = ::semctl(index, 0, SEM_STAT, &ds);
    if (id < 0 || liveSets.count(id)) continue;
    long pid = 0;
    if (!channelSemaphorePid(static_cast<int>(ds.sem_perm.__key), &pid) || !processGone(pid)) continue;
    if (ds.sem_perm.uid != me || ds.sem_perm.cuid != me || (ds.sem_perm.mode & 0777) != 0600 || ds.sem_nsems != 1)
      continue;
    if (::semctl(id, 0, IPC_RMID) == 0) {
      writeDebugLog("removeStaleChannels: semaphore set %d of the ended process %ld removed\n", id, pid);
      ++removed;
    }
  }
  return removed;
}

struct Candidate {
  std::string name;
  int sets[2];
};

}  // namespace

int removeStaleChannels(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const int dirFd = ::dirfd(dir);
  const unsigned long ns = ipcNamespaceId();
  std::vector<Candidate> stale;
  std::set<int> liveSets;  // named by a channel whose master still runs
  while (dirent* e = ::readdir(dir)) {
    long pid;
    unsigned long fileNs;
    if (!parseChannelName(e->d_name, &pid, &fileNs) || fileNs != ns) continue;
    RpcMsgPad header;
    if (!readOwnFile(dirFd, e->d_name, &header)) continue;
    const bool ownHeader = header.version == RpcDataVersion && header.master_pid == static_cast<std::uint32_t>(pid);
    if (!processGone(pid)) {
      if (ownHeader) {
        liveSets.insert(header.master_sem_id);
        liveSets.insert(header.slave_sem_id);
      }
      continue;
    }
    // A file cut short before its header was written names no sets.
    Candidate c{e->d_name, {-1, -1}};
    if (ownHeader) {
      c.sets[0] = header.master_sem_id;
      c.sets[1] = header.slave_sem_id;
    }
    stale.push_back(c);
  }
  int removed = 0;
  for (const Candidate& c : stale) {
    for (int id : c.sets)
      if (!liveSets.count(id)) removeOurSet(id);
    if (::unlinkat(dirFd, c.name.c_str(), 0) == 0) {
      writeDebugLog("removeStaleChannels: %s removed\n", c.name.c_str());
      ++removed;
    }
  }
  ::closedir(dir);
  removeOrphanSets(liveSets);
  return removed;
}

}  // namespace RPC
}  // namespace Nuvel
