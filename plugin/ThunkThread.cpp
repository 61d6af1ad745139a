#include "plugin/ThunkThread.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/SignalCleanup.h"
#include "plugin/DumpImage.h"
#include "plugin/ThunkMachine.h"
#include "plugin/ThunkSelectors.h"
#include "plugin/ThunkState.h"

#include <sys/types.h>
#include <sys/wait.h>

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <typeinfo>

namespace Nuvel {
namespace Thunk {

using namespace RPC;

namespace {

// The completion latch: the worker sets it as its very last act.
struct Latch {
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
};

void ThreadFunction(unsigned selector, Latch* latch) {
  writeDebugLog("New thread started...\n");
  try {
    selectorSwitch(selector);
  } catch (...) {
    setFatalErrorFlag();
    filterResult = kFatalErrorResult;
  }
  writeDebugLog("New thread is going to finish...\n");
  std::lock_guard<std::mutex> lock(latch->mutex);
  latch->done = true;
  latch->done_cv.notify_all();
}

void clearRects(FilterRecord* r) {
  if (!r) return;
  r->inRect = Rect{0, 0, 0, 0};
  r->outRect = Rect{0, 0, 0, 0};
  r->maskRect = Rect{0, 0, 0, 0};
}

}  // namespace

bool processAlive(int pid) {
  if (pid <= 0) return false;
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  // WNOWAIT: look without reaping; the master machine reaps its own child.
  int r;
  do {
    r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return info.si_pid == 0;
  // ECHILD: reaped already (gone), or a host that ignores SIGCHLD and so
  // has no children to wait for: then only the process table can tell.
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  if (FILE* f = std::fopen(path, "r")) {
    char state = 0;
    const int n = std::fscanf(f, "%*d (%*[^)]) %c", &state);
    std::fclose(f);
    return !(n == 1 && (state == 'Z' || state == 'X'));
  }
  return true;
}

void RunThread(int selector) {
  Latch latch;
  std::thread worker;
  try {
    worker = std::thread(ThreadFunction, static_cast<unsigned>(static_cast<std::uint16_t>(selector)),
                         &latch);
  } catch (const std::system_error&) {
    // Without a worker the selector cannot run; the host is told, not ended.
    writeError("ASSERTION FAILED: %s:%d, %s: %s\n", "../RPC/NewThread", 126, "RunThread", "status == 0");
    setFatalErrorFlag();
    filterResult = kFatalErrorResult;
    return;
  }

  // The child is looked up in every pass: the worker may start it during
  // this call.
  std::unique_lock<std::mutex> lock(latch.mutex);
  while (!latch.done) {
    const int pid = getChildPID();
    if (pid != 0 && !processAlive(pid) && getChildPID() == pid) {
      writeDebugLog("Going to stop master...\n");
      RpcMasterBroker::stopMaster();
      break;
    }
    latch.done_cv.wait_for(lock, std::chrono::milliseconds(200));
  }
  lock.unlock();
  worker.join();
  writeDebugLog("Going to release pool...\n");
  writeDebugLog("RunThread...finished\n");
}

void selectorSwitch(unsigned selector) {
  try {
    writeDebugLog("selectorSwitch(%d)\n", selector);
    switch (selector) {
      case filterSelectorAbout:
        selectorAbout();
        break;
      case filterSelectorParameters:
        selectorParameters();
        break;
      case filterSelectorPrepare:
        selectorPrepare();
        break;
      case filterSelectorStart: {
        const bool dump = dumpImageEnabled();
        if (dump) dumpInputImage(filterRecord);
        selectorStart();
        const std::int16_t startResult = filterResult;
        // A failed Start's own message (the record's error string) must
        // outlive the Finish, whose answer carries an empty one.
        unsigned char startError[256] = {};
        if (filterRecord && filterRecord->errorString)
          std::memcpy(startError, *filterRecord->errorString, sizeof startError);
        clearRects(filterRecord);
        selectorFinish();
        // The Finish that closes the child's work must not hide a failed Start.
        if (startResult != 0) {
          filterResult = startResult;
          if (filterRecord && filterRecord->errorString)
            std::memcpy(*filterRecord->errorString, startError, sizeof startError);
        }
        if (filterResult == 0 && dump) dumpOutputImage(filterRecord);
        break;
      }
      case filterSelectorContinue:
        clearRects(filterRecord);
        break;
      case filterSelectorFinish:
        break;
      default:
        throw std::runtime_error("Unknown selector");
    }
    writeDebugLog("return from selector\n");
  } catch (...) {
    thunkExceptionHandler(selector != filterSelectorAbout);
  }
}

void thunkExceptionHandler(bool toRecord) {
  writeDebugLog("thunkExceptionHandler()...started\n");
  const int signal = childEndSignal();
  const int exitStatus = signal == 0 ? childExitStatus() : -1;
  const bool ended = signal != 0 || exitStatus > 0;
  try {
    throw;
  } catch (const silent_exception& e) {
    writeDebugLog("!!! silent_exception: %s\n", e.what());
  } catch (const child_gone& e) {
    if (!ended) showErrorToUser("%s", e.what());
    else writeDebugLog("!!! %s\n", e.what());
  } catch (const std::exception& e) {
    if (!ended) showErrorToUser("std::exception %s: %s\n", typeid(e).name(), e.what());
    else writeDebugLog("!!! std::exception %s: %s\n", typeid(e).name(), e.what());
  } catch (const char* text) {
    showErrorToUser("exception: %s\n", text ? text : "");
  } catch (...) {
    showErrorToUser("Unknown exception raised");
  }
  setFatalErrorFlag();
  // The call failed: the host must not take it for a success.
  filterResult = kFatalErrorResult;
  if (ended) {
    // A child that ended while a signal ends this process ended by the
    // signal's work (the group's Ctrl-C, the clean-up that removed its
    // channel): the signal's end says it, as for any failure met then.
    if (endingBySignal()) awaitSignalEnd();
    char text[160];
    if (signal != 0) {
      const char* name = ::strsignal(signal);
      std::snprintf(text, sizeof text, "The filter's program ended by signal %d (%s); nothing was written", signal,
                    name ? name : "unknown signal");
    } else {
      std::snprintf(text, sizeof text, "The filter's program ended with exit status %d; nothing was written",
                    exitStatus);
    }
    writeError("%s\n", text);
    if (toRecord) reportToHost(text);
  }
  // The channel of a child that is still ending belongs to its thread.
  waitForChildEnd();
  try {
    RpcMasterBroker::notify_master_error();
  } catch (...) {
  }
  writeDebugLog("killing Thunk machine\n");
  try {
    kill_machine();
  } catch (...) {
    writeError("thunkExceptionHandler: the machine could not be ended cleanly\n");
  }
  // The channel and the child go even when the machine was never made.
  try {
    doneChild();
    RpcMasterBroker::doneBroker();
  } catch (...) {
  }
  writeDebugLog("thunkExceptionHandler()...finished\n");
}

}  // namespace Thunk
}  // namespace Nuvel
