#include "plugin/ThunkMachine.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcLog.h"
#include "RPC/SelectorMessages.h"
#include "RPC/SignalCleanup.h"
#include "plugin/ThunkState.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/custom_reaction.hpp>
#include <boost/statechart/deep_history.hpp>
#include <boost/statechart/event.hpp>
#include <boost/statechart/in_state_reaction.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>
#include <boost/statechart/termination.hpp>
#include <boost/statechart/transition.hpp>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace Nuvel {
namespace Thunk {

namespace sc = boost::statechart;
namespace mpl = boost::mpl;
using namespace RPC;

namespace {

RPC::ProcessHandle g_child = RPC::emptyProcessId;
std::atomic<int> g_childPid{0};
// A signal that ends the host during a call ends the child too.
RPC::CleanupRegistration g_childCleanup;
std::string g_sharedName;
const char* g_state = "";

// How long a child may take to end after the stop message and SIGTERM.
constexpr unsigned kGraceMs = 1500;

// True while the machine ends on the child's answer to its last selector:
// the child has handed everything over and is told to stop.
bool g_childAnswered = false;
// The end of such a child: waiting for its process to go (the kernel takes
// tens of milliseconds to free a large child's memory), reaping it and
// removing the channel run on this thread, so that the host has the
// filter's result meanwhile. Whatever makes a channel or a child again, and
// the library's end, first waits for it.
std::thread g_ending;

void waitForEnding() {
  if (g_ending.joinable()) g_ending.join();
}

// The stop message asks it to end; give it a moment before insisting (in
// the sanitizer build the child checks for leaks as it ends, which takes
// longer). Reaps the child and writes its status to the log.
#if defined(CORVANTA_SANITIZE)
constexpr unsigned kChildEndMs = 20000;
#else
constexpr unsigned kChildEndMs = 200;
#endif
// The signal that ended the last child on its own (before endChild had to
// end it), for the report of a call that fails after the child is gone.
std::atomic<int> g_endedBySignal{0};
// Its exit status when it exited on its own, else -1.
std::atomic<int> g_endedWithStatus{-1};

void endChild(ProcessHandle& task) {
  const int pid = processToNumberMaster(task);
  if (!processIsRunningMaster(task)) {
    g_endedBySignal.store(processEndSignalMaster(task));
    g_endedWithStatus.store(processExitStatusMaster(task));
  }
  if (processIsRunningMaster(task)) {
    if (waitProcessMaster(task, kChildEndMs) < 0) {
      writeDebugLog("### doneChild: kill child process\n");
      killProcessMaster(task);
      if (waitProcessMaster(task, kGraceMs) < 0) {
        ::kill(pid, SIGKILL);
        waitProcessMaster(task, kGraceMs);
      }
    }
  }
  const int status = waitProcessMaster(task, 0);
  if (status == 0)
    writeDebugLog("Child process %d ended with status 0\n", pid);
  else
    writeError("Child process %d ended with status %d\n", pid, status);
  freeProcessIdMaster(task);
}

// Ends the child and the channel on g_ending; false when no thread could be
// had (the caller then ends them itself).
bool endInBackground() {
  if (g_child == emptyProcessId) return false;
  static const bool atExit = std::atexit(waitForEnding) == 0;
  if (!atExit) return false;
  waitForEnding();
  ProcessHandle task = g_child;
  try {
    g_ending = std::thread([task]() mutable {
      endChild(task);
      RpcMasterBroker::doneBroker();
    });
  } catch (const std::system_error&) {
    return false;
  }
  g_child = emptyProcessId;
  g_childPid.store(0);
  g_childCleanup.reset();
  RpcMasterBroker::set_child(emptyProcessId);
  return true;
}

}  // namespace

// The events have linkage: clang refuses boost.statechart's reaction to an
// event of a type without it (its no_context function could be defined in
// no translation unit).
namespace ThunkEvents {
struct Ev_About : sc::event<Ev_About> {};
struct Ev_Parameters : sc::event<Ev_Parameters> {};
struct Ev_Prepare : sc::event<Ev_Prepare> {};
struct Ev_Start : sc::event<Ev_Start> {};
struct Ev_Continue : sc::event<Ev_Continue> {};
struct Ev_Finish : sc::event<Ev_Finish> {};
struct Ev_Return : sc::event<Ev_Return> {};
struct Ev_Callback : sc::event<Ev_Callback> {};
struct Ev_API : sc::event<Ev_API> {};
struct Ev_Auto_Reload : sc::event<Ev_Auto_Reload> {};
struct Ev_Auto_Unload : sc::event<Ev_Auto_Unload> {};
}  // namespace ThunkEvents
using namespace ThunkEvents;

namespace {

struct State_Active;
struct State_Idle;
struct State_Entrypoint;
struct State_About;
struct State_Parameters;
struct State_Prepare;
struct State_Start;
struct State_Continue;
struct State_Finish;
struct State_Auto_Loaded;
struct State_CallbackAPI;

struct ThunkMachine : sc::state_machine<ThunkMachine, State_Active> {
  void unconsumed_event(const sc::event_base&) { throw std::runtime_error("Master: Unconsumed event"); }
};

ThunkMachine* g_machine = nullptr;

struct State_Active : sc::state<State_Active, ThunkMachine, State_Idle> {
  explicit State_Active(my_context ctx) : my_base(ctx) {
    g_state = "State_Active";
    writeDebugLog("Master: State_Active : enter\n");
    waitForEnding();
    bool ok = false;
    // Why the channel could not be made (a runtime folder refused for
    // safety, say) goes to the user with the failure.
    std::string why;
    try {
      ok = RpcMasterBroker::initBroker(sharedName());
    } catch (const std::exception& e) {
      writeError("initBroker: %s\n", e.what());
      why = e.what();
    }
    if (!ok) throw std::runtime_error(why.empty() ? "Error initializing broker" : "Error initializing broker: " + why);
    try {
      if (!initChild())
        throw std::runtime_error("Error launching child process: " + childExecutablePath());
      RpcMasterBroker::prefaultChannel();
      if (!RpcMasterBroker::connectToChild(entrypointNumber))
        throw std::runtime_error("Error connecting to child");
    } catch (...) {
      // The exit action does not run for a state whose entry failed.
      shutdown();
      throw;
    }
  }
  ~State_Active() {
    writeDebugLog("Master: ~State_Active...\n");
    shutdown();
    writeDebugLog("Master: ~State_Active : exit\n");
    g_state = "";
  }
  static void shutdown() {
    try {
      RpcMasterBroker::disconnectFromChild();
    } catch (...) {
    }
    // A child that has answered its last selector ends beside the host's
    // own work; any other is ended here.
    if (g_childAnswered && endInBackground()) return;
    doneChild();
    RpcMasterBroker::doneBroker();
  }
};

// States that only write their enter and exit lines.
#define THUNK_TRACE(Name)                                                   \
  Name() {                                                                  \
    g_state = #Name;                                                        \
    writeDebugLog("Master: " #Name " : enter\n");                           \
  }                                                                         \
  ~Name() { writeDebugLog("Master: " #Name " : exit\n"); }

struct State_Idle : sc::simple_state<State_Idle, State_Active> {
  typedef mpl::list<sc::transition<Ev_About, State_About>, sc::transition<Ev_Parameters, State_Parameters>,
                    sc::transition<Ev_Prepare, State_Prepare>, sc::transition<Ev_Start, State_Start>,
                    sc::transition<Ev_Continue, State_Continue>, sc::transition<Ev_Finish, State_Finish>,
                    sc::transition<Ev_Auto_Reload, State_Auto_Loaded>>
      reactions;
  THUNK_TRACE(State_Idle)
};

struct State_Entrypoint
    : sc::simple_state<State_Entrypoint, State_Active, State_Start, sc::has_deep_history> {
  THUNK_TRACE(State_Entrypoint)
};

struct State_CallbackAPI : sc::simple_state<State_CallbackAPI, State_Active> {
  typedef mpl::list<sc::in_state_reaction<Ev_API>,
                    sc::transition<Ev_Return, sc::deep_history<State_Start>>>
      reactions;
  THUNK_TRACE(State_CallbackAPI)
};

template <class Derived>
struct ReturningState : sc::simple_state<Derived, State_Entrypoint> {
  typedef mpl::list<sc::transition<Ev_Return, State_Idle>, sc::transition<Ev_Callback, State_CallbackAPI>,
                    sc::in_state_reaction<Ev_API>>
      reactions;
};
template <class Derived>
struct EndingState : sc::simple_state<Derived, State_Entrypoint> {
  typedef mpl::list<sc::termination<Ev_Return>, sc::transition<Ev_Callback, State_CallbackAPI>,
                    sc::in_state_reaction<Ev_API>>
      reactions;
};

struct State_Parameters : ReturningState<State_Parameters> { THUNK_TRACE(State_Parameters) };
struct State_Prepare : ReturningState<State_Prepare> { THUNK_TRACE(State_Prepare) };
struct State_Start : ReturningState<State_Start> { THUNK_TRACE(State_Start) };
struct State_Continue : ReturningState<State_Continue> { THUNK_TRACE(State_Continue) };
struct State_Finish : EndingState<State_Finish> { THUNK_TRACE(State_Finish) };

struct State_About : EndingState<State_About> {
  State_About() {
    g_state = "State_About";
    writeDebugLog("Master: State_About : enter\n");
  }
  // Reads the About answer before the child is stopped. An exit action must
  // not throw: a wrong answer is reported by selectorAbout instead.
  ~State_About() {
    writeDebugLog("Master: State_About : exit\n");
    try {
      if (RpcMasterBroker::pad() && RpcMasterBroker::message_code() == S2M_Return) {
        Msg_AboutReturn r;
        RpcMasterBroker::load_message(r);
        filterData = r.get<std::int64_t, 8>();
        filterResult = r.get<std::int16_t, 16>();
      }
    } catch (const std::exception& e) {
      writeError("State_About: %s\n", e.what());
    }
  }
};

struct State_Auto_Loaded : sc::simple_state<State_Auto_Loaded, State_Entrypoint> {
  typedef sc::termination<Ev_Auto_Unload> reactions;
  THUNK_TRACE(State_Auto_Loaded)
};

#undef THUNK_TRACE

ThunkMachine& machine() {
  if (!g_machine) {
    g_machine = new ThunkMachine;
    writeDebugLog("Thunk machine initialization ...\n");
    g_machine->initiate();
    writeDebugLog("Thunk machine initialized\n");
  }
  return *g_machine;
}

template <class E>
void post() {
  machine().process_event(E());
}

}  // namespace

void handleAbout() { post<Ev_About>(); }
void handleParameters() { post<Ev_Parameters>(); }
void handlePrepare() { post<Ev_Prepare>(); }
void handleStart() { post<Ev_Start>(); }
void handleContinue() { post<Ev_Continue>(); }
void handleFinish() { post<Ev_Finish>(); }
void handleAutoReload() { post<Ev_Auto_Reload>(); }
void handleAutoUnload() { post<Ev_Auto_Unload>(); }
void handleCallback() { post<Ev_Callback>(); }
void handleApi() { post<Ev_API>(); }

void handleReturn() {
  struct Answered {
    Answered() { g_childAnswered = true; }
    ~Answered() { g_childAnswered = false; }
  } answered;
  machine().process_event(Ev_Return());
  if (g_machine && g_machine->terminated()) kill_machine();
}

void waitForChildEnd() { waitForEnding(); }

bool machine_terminated() { return !g_machine || g_machine->terminated(); }

void kill_machine() {
  if (!g_machine) return;
  writeDebugLog("killing Thunk machine\n");
  ThunkMachine* m = g_machine;
  g_machine = nullptr;
  m->terminate();
  delete m;
}

const char* currentStateName() { return g_machine && !g_machine->terminated() ? g_state : ""; }

std::string sharedName() {
  writeDebugLog("%s, %d start\n", "std::string Nuvel::Thunk::sharedName()", 47);
  // A fresh private path (mode 0600 file in the user's runtime folder),
  // made once per load of the library.
  if (g_sharedName.empty()) g_sharedName = RpcMasterBroker::channel_path();
  writeDebugLog("Shared name: '%s'\n", g_sharedName.c_str());
  return g_sharedName;
}

void clearSharedName() { g_sharedName.clear(); }

std::string processIdText() {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(::getpid()));
  return text;
}

bool childIsRunning() { return processIsRunningMaster(g_child); }

int getChildPID() { return g_childPid.load(); }

int childEndSignal() { return g_child == emptyProcessId ? g_endedBySignal.load() : processEndSignalMaster(g_child); }
int childExitStatus() {
  return g_child == emptyProcessId ? g_endedWithStatus.load() : processExitStatusMaster(g_child);
}
bool childFailedOnItsOwn() { return childEndSignal() != 0 || childExitStatus() > 0; }

bool initChild() {
  if (g_child != emptyProcessId) {
    if (childIsRunning()) return true;
    // A child that has ended is forgotten; a fresh one is started.
    writeDebugLog("initChild: the previous child has ended\n");
    doneChild();
  }
  // What ended an earlier child is not this one's: a child that cannot be
  // started is said as such.
  g_endedBySignal.store(0);
  g_endedWithStatus.store(-1);
  const std::string path = childExecutablePath();
  const std::string shared = sharedName();
  writeDebugLog("Init child:%s shared file:%s\n", path.c_str(), shared.c_str());
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0)
    throw std::runtime_error("Main module '" + path + "' not found!");
  // A load that began with Prepare or Start has made no log pair yet: make
  // one, so that the child always gets its three arguments.
  if (!GetThunkLogPath() || !GetSlaveLogPath()) SetupLogFiles();
  const char* thunkLog = GetThunkLogPath();
  const char* appLog = GetSlaveLogPath();
  const char* args[] = {shared.c_str(), thunkLog ? thunkLog : "", appLog ? appLog : ""};
  g_child = startProcessMaster(path.c_str(), 3, args);
  g_childPid.store(processToNumberMaster(g_child));
  g_childCleanup.reset(addCleanupProcess(g_childPid.load()));
  RpcMasterBroker::set_child(g_child);
  return childIsRunning();
}

void doneChild() {
  waitForEnding();
  if (g_child == emptyProcessId) return;
  g_childPid.store(0);
  g_childCleanup.reset();
  RpcMasterBroker::set_child(emptyProcessId);
  endChild(g_child);
  g_child = emptyProcessId;
}

}  // namespace Thunk
}  // namespace Nuvel
