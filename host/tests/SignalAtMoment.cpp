// A test-only library preloaded into corvanta-host (LD_PRELOAD) that sends
// the process a real signal at one chosen moment of the painting's write,
// so that a test can end the host there every time instead of hoping to
// catch it: CORVANTA_SIGNAL_AT=MOMENT:SIGNAL, MOMENT one of
//   before-create  just before the temporary file (".corvanta-*.tmp") is made
//   after-create   just after it was made
//   after-fsync    just after its data were synced
//   before-rename  just before it is renamed over the target
//   after-rename   just after the rename
// and SIGNAL a number. The signal goes to the whole process (kill, as a
// user's Ctrl-C or a kill would), and the thread that met the moment then
// waits for the end, so that nothing of the write happens after it.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isTemporary(const char* path) {
  const char* base = path ? std::strrchr(path, '/') : nullptr;
  base = base ? base + 1 : path;
  const size_t n = base ? std::strlen(base) : 0;
  return n > 14 && std::strncmp(base, ".corvanta-", 10) == 0 && std::strcmp(base + n - 4, ".tmp") == 0;
}

int g_temporaryFd = -1;

// At MOMENT when CORVANTA_SIGNAL_AT names it: the signal, then no return.
void at(const char* moment) {
  const char* spec = std::getenv("CORVANTA_SIGNAL_AT");
  if (!spec) return;
  const char* colon = std::strchr(spec, ':');
  if (!colon || size_t(colon - spec) != std::strlen(moment) || std::strncmp(spec, moment, colon - spec) != 0) return;
  ::kill(::getpid(), std::atoi(colon + 1));
  for (;;) ::pause();
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The open call NAME, with a folder descriptor first when `withDir`.
int openWith(const char* name, bool withDir, int dir, const char* path, int flags, mode_t mode) {
  const bool temporary = (flags & O_CREAT) && isTemporary(path);
  if (temporary) at("before-create");
  int fd;
  if (withDir) fd = next<int (*)(int, const char*, int, ...)>(name)(dir, path, flags, mode);
  else fd = next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
  if (temporary && fd >= 0) {
    g_temporaryFd = fd;
    at("after-create");
  }
  return fd;
}

mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0; }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list a;
  va_start(a, flags);
  const mode_t mode = modeOf(flags, a);
  va_end(a);
  return openWith("open", false, 0, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list a;
  va_start(a, flags);
  const mode_t mode = modeOf(flags, a);
  va_end(a);
  return openWith("open64", false, 0, path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  va_list a;
  va_start(a, flags);
  const mode_t mode = modeOf(flags, a);
  va_end(a);
  return openWith("openat", true, dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
  va_list a;
  va_start(a, flags);
  const mode_t mode = modeOf(flags, a);
  va_end(a);
  return openWith("openat64", true, dir, path, flags, mode);
}
int fsync(int fd) {
  const int r = next<int (*)(int)>("fsync")(fd);
  if (fd >= 0 && fd == g_temporaryFd) at("after-fsync");
  return r;
}
int rename(const char* from, const char* to) {
  const bool temporary = isTemporary(from);
  if (temporary) at("before-rename");
  const int r = next<int (*)(const char*, const char*)>("rename")(from, to);
  if (temporary && r == 0) at("after-rename");
  return r;
}

}  // extern "C"
