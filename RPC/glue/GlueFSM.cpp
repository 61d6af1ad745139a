/*
 * Runs the plug-in side of a host/plug-in channel: it shakes hands with the master process, then
 * takes one message after another, calls the plug-in's entry point and sends back the result.
 * work_as_slave drives it; for each request it posts an event that moves the state machine out of
 * idle, does the work in a glueProcess function, and posts Ev_Return. The connection lives as long
 * as State_Active, whose constructor opens it and whose destructor closes it. init_machine must
 * come before any handle function, and the machine pointer, the state name and the selected entry
 * point are shared globals. Exceptions from the loop end in slave_exception_handler, which reports
 * them and ends the process.
 */
#include "RPC/glue/GlueFSM.h"

#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/RpcProcess.h"
#include "RPC/SignalCleanup.h"
#include "RPC/glue/Glue.h"
#include "RPC/glue/GlueParameters.h"
#include "datastorage/SwapFile.h"

#include <QFile>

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
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Nuvel {
namespace Glue {

namespace sc = boost::statechart;
namespace mpl = boost::mpl;
using namespace RPC;

// The entry callEntry uses for filter selectors. It follows g_entrypointNumber and stays null
// until setFilterEntry or setEntrypointNumber gives it a value.
PluginEntryProc active_entrypoint = nullptr;

namespace {

const char* g_path = nullptr;  // only while init_machine runs
int g_entrypointNumber = 0;
// Points to a string literal set by the constructor of the state last entered. Nothing resets it
// at termination, which is why currentStateName asks machine_terminated() first.
const char* g_state = "";

// Ends this process (with its clean-up) when the host goes, even while the
// filter works and sends nothing: the host's pid no longer exists, or this
// process, started by the host, has been handed to another parent. Polls
// every 200 ms on its own thread until destroyed.
class HostWatch {
public:
  HostWatch() : parent_(::getppid()), thread_([this] { run(); }) {}
  // stop_ is set under the mutex so that the change cannot fall between the thread's test of it
  // and its wait, which would lose the wake-up. The join means no poll can run after the
  // destructor returns.
  ~HostWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for gives the lock back while it waits, so the destructor can take it. It returns false
    // on a timeout, which leads to one poll, and true once stop_ is set, which ends the loop at
    // once.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop_; })) {
      // A change of parent says something about the host only if the host was the direct parent
      // when the watch was made. Otherwise hostIsRunning() alone decides.
      const bool hostIsParent = processToNumberSlave(host_id) == static_cast<std::uint64_t>(parent_);
      if (processIsEmpty(host_id)) continue;
      if (!hostIsRunning() || (hostIsParent && ::getppid() != parent_)) {
        writeDebugLog("HostWatch: the host is gone, ending\n");
        exitAfterCleanup(1);
      }
    }
  }

  const pid_t parent_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  // Must stay the last member: members are built in order of declaration, and the thread starts at
  // once in run(), which uses the mutex, the condition variable and stop_.
  std::thread thread_;
};

// Filler for entry point number 1. std::abort ends the process without unwinding, so the catch
// block in work_as_slave does not see this case.
void slave_ENTRYPOINT2(std::int16_t, void*, std::intptr_t*, std::int16_t*) {
  writeDebugLog("Error at this point: %s, %d", "../RPC/GlueEntryPoint2", 14);
  std::abort();
}
std::int32_t slave_AUTOMATION_ENTRY(const char*, const char*, void*) { return 0; }

// Indexed by the number the master sends in M2S_Init. Slot 0 stays null until setFilterEntry fills
// it.
PluginEntryProc slave_entrypoints[2] = {nullptr, slave_ENTRYPOINT2};

}  // namespace

// Events (no data). They have linkage: clang refuses boost.statechart's
// reaction to an event of a type without it (its no_context function could
// be defined in no translation unit).
namespace GlueEvents {
struct Ev_About : sc::event<Ev_About> {};
struct Ev_Parameters : sc::event<Ev_Parameters> {};
struct Ev_Prepare : sc::event<Ev_Prepare> {};
struct Ev_Start : sc::event<Ev_Start> {};
struct Ev_Continue : sc::event<Ev_Continue> {};
struct Ev_Finish : sc::event<Ev_Finish> {};
struct Ev_AlienCall : sc::event<Ev_AlienCall> {};
struct Ev_Return : sc::event<Ev_Return> {};
struct Ev_Callback : sc::event<Ev_Callback> {};
struct Ev_API : sc::event<Ev_API> {};
struct Ev_FatalError : sc::event<Ev_FatalError> {};
}  // namespace GlueEvents
using namespace GlueEvents;

namespace {

// Declared ahead because the states name each other as transition targets before they are defined.
struct State_Active;
struct State_Idle;
struct State_Entrypoint;
struct State_Parameters;
struct State_Prepare;
struct State_Start;
struct State_Continue;
struct State_About;
struct State_Finish;
struct State_AlienCall;
struct State_CallbackAPI;

struct GlueMachine : sc::state_machine<GlueMachine, State_Active> {
  // Boost.Statechart drops an event that no active state reacts to; here it throws instead, so a
  // handler called out of order shows up. Posting Ev_Return while in State_Idle is one such case.
  void unconsumed_event(const sc::event_base&) { throw std::runtime_error("Unconsumed event"); }
};

struct State_Active : sc::state<State_Active, GlueMachine, State_Idle> {
  // An event that the inner states don't handle is offered to the outer one, so Ev_FatalError ends
  // the machine from whichever state is active.
  typedef sc::termination<Ev_FatalError> reactions;

  explicit State_Active(my_context ctx) : my_base(ctx) {
    g_state = "State_Active";
    writeDebugLog("Slave: State_Active - 1\n");
    // The broker has to be opened on g_path before connectToMaster can wait on it. If either step
    // throws, ~State_Active does not run, since the object was never completed; closing the broker
    // is then left to slave_exception_handler.
    if (!RpcSlaveBroker::initBroker(g_path)) throw std::runtime_error("Error initializing broker");
    if (!connectToMaster()) throw std::runtime_error("Error connecting to master");
    writeDebugLog("Slave: State_Active - 2\n");
  }
  ~State_Active() {
    writeDebugLog("Slave: ~State_Active - 1\n");
    // Destructors are noexcept by default, so an exception leaving here would call std::terminate.
    // Catching it also lets doneBroker() run in every case.
    try {
      disconnectFromMaster();
    } catch (...) {
      // The master may have removed the channel already.
    }
    writeDebugLog("Slave: ~State_Active - 2\n");
    RpcSlaveBroker::doneBroker();
    bringProcessToFrontByNumber(static_cast<unsigned>(processToNumberSlave(host_id)));
  }
  // Empty, but still needed as a reaction: it consumes Ev_API, which would otherwise reach
  // unconsumed_event and throw.
  void processApiCall(const Ev_API&) {}
};

// Waits between requests. It lies outside State_Entrypoint, so coming back here leaves that state
// as well.
struct State_Idle : sc::simple_state<State_Idle, State_Active> {
  typedef mpl::list<sc::transition<Ev_About, State_About>, sc::transition<Ev_Parameters, State_Parameters>,
                    sc::transition<Ev_Prepare, State_Prepare>, sc::transition<Ev_Start, State_Start>,
                    sc::transition<Ev_Continue, State_Continue>, sc::transition<Ev_Finish, State_Finish>,
                    sc::transition<Ev_AlienCall, State_AlienCall>>
      reactions;
  State_Idle() { g_state = "State_Idle"; }
};

struct State_Entrypoint
    : sc::simple_state<State_Entrypoint, State_Active, State_Start, sc::has_deep_history> {};

// Selector states that return to idle.
template <class Derived>
struct ReturningState : sc::simple_state<Derived, State_Entrypoint> {
  // Ev_Return leads to idle, so the process can take a further request after this one.
  typedef mpl::list<sc::transition<Ev_Return, State_Idle>, sc::transition<Ev_Callback, State_CallbackAPI>,
                    sc::in_state_reaction<Ev_API, State_Active, &State_Active::processApiCall>>
      reactions;
};
// Selector states that end the machine.
template <class Derived>
struct FinalState : sc::simple_state<Derived, State_Entrypoint> {
  // Ev_Return ends the innermost state, and with no other state active the outer ones end too, up
  // to the machine. That runs ~State_Active, which wakes the master and closes the broker.
  typedef mpl::list<sc::termination<Ev_Return>, sc::transition<Ev_Callback, State_CallbackAPI>,
                    sc::in_state_reaction<Ev_API, State_Active, &State_Active::processApiCall>>
      reactions;
};

struct State_Parameters : ReturningState<State_Parameters> {
  State_Parameters() { g_state = "State_Parameters"; }
};
struct State_Prepare : ReturningState<State_Prepare> {
  State_Prepare() { g_state = "State_Prepare"; }
};
struct State_Start : ReturningState<State_Start> {
  State_Start() { g_state = "State_Start"; }
};
struct State_Continue : ReturningState<State_Continue> {
  State_Continue() { g_state = "State_Continue"; }
};
struct State_About : FinalState<State_About> {
  State_About() { g_state = "State_About"; }
};
struct State_Finish : FinalState<State_Finish> {
  State_Finish() { g_state = "State_Finish"; }
};
struct State_AlienCall : FinalState<State_AlienCall> {
  State_AlienCall() { g_state = "State_AlienCall"; }
};

struct State_CallbackAPI : sc::simple_state<State_CallbackAPI, State_Active> {
  // Ev_Return has another meaning here: it goes back to the interrupted selector state, not to
  // idle. For example, State_Prepare, Ev_Callback, State_CallbackAPI, Ev_Return gives
  // State_Prepare again, and only the next Ev_Return gives State_Idle. State_Start is the target
  // if no history is stored. Re-entry constructs the state anew, which also restores g_state.
  typedef mpl::list<sc::in_state_reaction<Ev_API, State_Active, &State_Active::processApiCall>,
                    sc::transition<Ev_Return, sc::deep_history<State_Start>>>
      reactions;
  State_CallbackAPI() { g_state = "State_CallbackAPI"; }
};

// Owned here: made by init_machine, deleted by kill_machine. Null counts as terminated.
GlueMachine* fsm = nullptr;

GlueMachine& machine() {
  RPC_ASSERT_MSG(fsm, "fsm");
  return *fsm;
}

template <class E>
void post(const char* line) {
  // The text goes in as an argument, not as the format. process_event runs the reaction before it
  // returns, so the new state is in place for the caller, and an exception from the reaction
  // reaches the caller.
  writeDebugLog("%s", line);
  machine().process_event(E());
}

}  // namespace

AutomationEntryProc automation_entry = slave_AUTOMATION_ENTRY;

// Works before or after the handshake. Since the number starts at 0, an early call already makes
// the entry active; if the master chose 1, only the table changes.
void setFilterEntry(PluginEntryProc entry) {
  slave_entrypoints[0] = entry;
  if (g_entrypointNumber == 0) active_entrypoint = entry;
}

const char* currentStateName() { return machine_terminated() ? "terminated" : g_state; }

void handleAbout() { post<Ev_About>("Slave: Ev_About\n"); }
void handleParameters() { post<Ev_Parameters>("Slave: Ev_Parameters\n"); }
void handlePrepare() { post<Ev_Prepare>("Slave: Ev_Prepare\n"); }
void handleStart() { post<Ev_Start>("Slave: Ev_Start\n"); }
void handleContinue() { post<Ev_Continue>("Slave: Ev_Continue\n"); }
void handleFinish() { post<Ev_Finish>("Slave: Ev_Finish\n"); }
void handleAlienCall() { post<Ev_AlienCall>("Slave: Ev_AlienCall\n"); }
// Posted once the work for a message is done. The state active at that moment decides whether the
// machine goes idle or ends.
void handleReturn() { post<Ev_Return>("Slave: Ev_Return\n"); }
void handleFatalError() { post<Ev_FatalError>("Slave: Ev_FatalError\n"); }

// initiate() enters State_Active and then State_Idle, so the whole handshake takes place inside
// this call. A failed handshake arrives as an exception, not as false. The path pointer is dropped
// on both ways out and need only stay valid during the call.
bool init_machine(const char* path) {
  g_path = path;
  fsm = new GlueMachine;
  try {
    fsm->initiate();
  } catch (...) {
    g_path = nullptr;
    throw;
  }
  g_path = nullptr;
  return !fsm->terminated();
}

// terminate() leaves the active states first, so a machine still connected disconnects through
// ~State_Active before it is deleted. A second call does nothing, which work_as_slave relies on
// after M2S_Stop.
void kill_machine() {
  if (!fsm) return;
  fsm->terminate();
  delete fsm;
  fsm = nullptr;
}

bool machine_terminated() { return !fsm || fsm->terminated(); }

int getEntrypointNumber() { return g_entrypointNumber; }

// The number must be 0 or 1, as it indexes slave_entrypoints directly; connectToMaster tests the
// range before it calls this.
void setEntrypointNumber(int number) {
  g_entrypointNumber = number;
  active_entrypoint = slave_entrypoints[number];
}

// The slave's half of the handshake: wait for M2S_Init, select the entry point it names, answer
// S2M_Inited with this process's number. Each failure returns false, which State_Active turns into
// an exception.
bool connectToMaster() {
  writeDebugLog("connectToMaster()...\n");
  if (!RpcSlaveBroker::slave_wait(5000)) return false;
  writeDebugLog("slave_wait() passed\n");
  const int code = RpcSlaveBroker::message_code();
  if (code != M2S_Init) {
    writeDebugLog("message_code() == %d, expected %d [M2S_Init]\n", code, static_cast<int>(M2S_Init));
    return false;
  }
  writeDebugLog("received M2S_Init [%d], %d bytes\n", code, RpcSlaveBroker::message_size());
  Msg_Init init;
  RpcSlaveBroker::load_message(init);
  const std::int32_t number = init.get<std::int32_t, 4>();
  // The number indexes a table of two entries: anything else is refused.
  if (number < 0 || number > 1) {
    writeDebugLog("entry point number %d out of range\n", number);
    return false;
  }
  setEntrypointNumber(number);
  writeDebugLog("selected EP # %d\n", number);
  Msg_Inited inited;
  inited.set<std::uint32_t, 16>(static_cast<std::uint32_t>(currentProcessNumber()));
  if (RpcSlaveBroker::send_message(S2M_Inited, inited, false)) {
    writeDebugLog("'S2M_Inited' message sent\n");
    writeDebugLog("connectToMaster() : OK\n");
    return true;
  }
  writeDebugLog("error sending S2M_Inited\n");
  return false;
}

void disconnectFromMaster() {
  writeDebugLog("Glue: disconnectFromMaster()\n");
  RpcSlaveBroker::master_awake();
}

namespace {
// A null entry, as when number 0 is selected and setFilterEntry was never called, becomes an
// exception that work_as_slave can report instead of a jump through a null pointer.
void callEntry(short selector, void* record, std::intptr_t* data, std::int16_t* result) {
  if (!active_entrypoint) throw std::runtime_error("No filter entry");
  active_entrypoint(selector, record, data, result);
}
}  // namespace

// Handles one filter selector from message to reply. The record must be filled from the message
// before pixel data is synced or the entry called, and changed data and parameters are written
// before S2M_Return is sent.
void glueProcessSelector(short selector) {
  writeDebugLog("glueProcessSelector( %d )\n", selector);
  Msg_FilterRecord msg;
  RpcSlaveBroker::load_message(msg);
  initFilterRecord(msg);
  if (selector == filterSelectorContinue) {
    writeDebugLog("... sync (load) data\n");
    syncRectsLoad();
  }
  writeDebugLog("calling active_entrypoint ...\n");
  // The entry takes a pointer to std::intptr_t, while the messages carry 64 bits. The local
  // bridges the two, and what the plug-in stored is copied back to filterData for the reply.
  std::intptr_t data = static_cast<std::intptr_t>(filterData);
  callEntry(selector, filterRecord, &data, &filterResult);
  filterData = data;
  writeDebugLog("... return from active_entrypoint\n");
  if (selector == filterSelectorStart || selector == filterSelectorContinue) {
    writeDebugLog("... sync (save) data\n");
    // A failed save is shown to the user but does not stop the reply, so the master still gets its
    // S2M_Return.
    if (!syncRectsSave(true)) showErrorToUser("syncRectSave failed");
  }
  if (selector == filterSelectorStart) {
    // Done before the reply goes out. doneParameters() runs even when there were no parameters to
    // write.
    if (w_parameters) write_parameters_to_host(*w_parameters);
    doneParameters();
  }
  Msg_FilterRecordChanges reply;
  initFilterRecordChanges(reply);
  reply.set<std::int64_t, 8>(filterData);
  reply.set<std::int16_t, 16>(filterResult);
  writeDebugLog("glueProcessSelector(%d), reply.result = %d reply.data = %d\n", selector, filterResult,
                static_cast<int>(filterData));
  if (!RpcSlaveBroker::send_message(S2M_Return, reply, false))
    throw std::runtime_error("Error sending S2M_Return");
}

// Uses its own AboutRecord and local data and result, both taken from the message, so
// filterRecord, filterData and filterResult are left alone.
void glueProcessAbout() {
  AboutRecord about;
  initAboutRecord(about);
  Msg_About msg;
  RpcSlaveBroker::load_message(msg);
  std::intptr_t data = static_cast<std::intptr_t>(msg.get<std::int64_t, 8>());
  std::int16_t result = msg.get<std::int16_t, 16>();
  about.plugInRef = reinterpret_cast<void*>(static_cast<std::uintptr_t>(msg.get<std::uint64_t, 24>()));
  callEntry(filterSelectorAbout, &about, &data, &result);
  Msg_AboutReturn reply;
  reply.set<std::int64_t, 8>(data);
  reply.set<std::int16_t, 16>(result);
  if (!RpcSlaveBroker::send_message(S2M_Return, reply, false))
    throw std::runtime_error("Error sending S2M_Return");
}

void glueProcessAutomation() {
  writeDebugLog("glueProcessAutmation\n");
  Msg_Automation msg;
  RpcSlaveBroker::load_message(msg);
  if (RpcSlaveBroker::message_code() != M2S_Automation)
    showErrorToUser("***glueProcessAutomation: wrong message(%d)***\n", RpcSlaveBroker::message_code());
  // Texts of 64 characters may come without a terminator.
  char caller[65] = {}, selector[65] = {};
  // The numbers fit byte offsets: the caller text starts at 8 and takes 64 bytes, so the selector
  // starts at 72 and ends at 136, where the self handle is read.
  std::memcpy(caller, msg.field<8, 64>(), 64);
  std::memcpy(selector, msg.field<72, 64>(), 64);
  const bool withParameters = msg.get<std::uint8_t, 168>() != 0;

  // This struct and MessageData reach the entry through a void pointer, so the compiler cannot
  // check them against what the plug-in expects. Field order and types must be kept.
  struct ActionParameters {
    std::int32_t playInfo;
    std::int32_t recordInfo;
    std::uint64_t descriptor;
  } action{msg.get<std::int32_t, 152>(), msg.get<std::int32_t, 156>(),
           FixHandle_New(msg.get<std::uint64_t, 160>())};
  struct MessageData {
    std::uint32_t checkWord;
    std::uint64_t self;
    std::uint64_t globals;
    SPBasicSuite* basic;
    ActionParameters* parameters;
  } data{0x5350436B /* 'SPCk' */, FixHandle_New(msg.get<std::uint64_t, 136>()),
         FixHandle_New(msg.get<std::uint64_t, 144>()), GetBasicSuitePtr(),
         withParameters ? &action : nullptr};
  writeDebugLog("glueProcessAutomation:\n\t self:    %p (0x%lX)\n\t gloabls: %p (0x%lX)\n",
                reinterpret_cast<void*>(data.self), static_cast<unsigned long>(msg.get<std::uint64_t, 136>()),
                reinterpret_cast<void*>(data.globals),
                static_cast<unsigned long>(msg.get<std::uint64_t, 144>()));
  const std::int32_t result = automation_entry(caller, selector, &data);
  Msg_AutomationFinish reply;
  // The descriptor is read from action after the call, so a handle the plug-in put there is the
  // one sent back. FixHandle_Map is applied on the way out as FixHandle_New was on the way in.
  reply.set<std::uint64_t, 8>(FixHandle_Map(action.descriptor));
  // Tells the master whether parameters were handed to the plug-in. The other fields are set in
  // either case, since action exists even when the plug-in got a null pointer for it.
  reply.set<std::uint32_t, 16>(withParameters ? 1u : 0u);
  reply.set<std::int32_t, 20>(action.recordInfo);
  reply.set<std::int32_t, 40>(result);
  if (!RpcSlaveBroker::send_message(S2M_AutomationFinish, reply, false))
    throw std::runtime_error("Error sending S2M_Return");
}

void glueAlienCall() {}

namespace {
// The channel this process serves and the process that started it, for the
// exception handler: a channel removed by a host that is ending is no
// failure to report.
std::string g_channelPath;
pid_t g_startedBy = 0;

// Whether the master has removed the channel (its file is gone) while its
// host ends: the host's signal clean-up removes the channel and then ends
// this process. Waits up to a second for the host to be gone.
bool channelRemovedByEndingHost() {
  // An error other than ENOENT, such as a denied directory, does not count as removal. An empty
  // path, which work_as_slave stores for null, gives false too.
  if (g_channelPath.empty() || ::access(g_channelPath.c_str(), F_OK) == 0 || errno != ENOENT) return false;
  // The master that made the channel started this process: it is gone
  // when this process has another parent (also from the start).
  const long master = channelCreatorPid(g_channelPath);
  for (int i = 0; i < 100; ++i) {
    if (::getppid() != g_startedBy || (master > 0 && g_startedBy != master)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
}  // namespace

// Returns 0 when the loop ends normally. The catch block returns no value, so
// slave_exception_handler must not return.
int work_as_slave(const char* path) {
  g_channelPath = path ? path : "";
  // Taken before anything can block, as the value channelRemovedByEndingHost later compares with
  // the current parent.
  g_startedBy = ::getppid();
  // SIGINT, SIGTERM and SIGHUP, and an end through _exit, remove the swap file.
  SignalCleanupScope signalCleanup;
  // A write to the standard error the host held must not end this process
  // before it has cleaned up (the host may be gone): it fails instead.
  ::signal(SIGPIPE, SIG_IGN);
  // Declared outside the try block, so the swap file is still registered for removal while the
  // exception handler runs.
  CleanupRegistration swap;
  const DataStorage::SwapFile* swapFile = DataStorage::SwapFile::instance();
  if (swapFile && swapFile->isOpen())
    swap.reset(addCleanupFile(QFile::encodeName(swapFile->fileName()).constData()));
  try {
    writeDebugLog("work_as_slave, parent pid = %d\n", static_cast<int>(processToNumberSlave(host_id)));
    if (!init_machine(path)) throw std::runtime_error("Error initializing FSM");
    // Inside the try block, so on an exception the watch thread is stopped and joined before
    // slave_exception_handler starts.
    HostWatch watch;
    // machine_terminated() is tested first and again after each message, so message_code() is not
    // asked once the broker has been closed.
    while (!machine_terminated() && processIsRunningSlave(host_id)) {
      const int code = RpcSlaveBroker::message_code();
      writeDebugLog("message_code() = %d\n", code);
      switch (code) {
        // The break leaves only the switch; the loop ends because kill_machine has set fsm to
        // null.
        case M2S_Stop: kill_machine(); break;
        case M2S_About: handleAbout(); glueProcessAbout(); handleReturn(); break;
        // The selector number is passed as a literal here and below. glueProcessSelector compares
        // it with filterSelectorStart and filterSelectorContinue to decide what to sync, so the
        // numbers must agree with those constants.
        case M2S_Parameters: handleParameters(); glueProcessSelector(1); handleReturn(); break;
        case M2S_Prepare: handlePrepare(); glueProcessSelector(2); handleReturn(); break;
        case M2S_Start: handleStart(); glueProcessSelector(3); handleReturn(); break;
        case M2S_Continue: handleContinue(); glueProcessSelector(4); handleReturn(); break;
        // Finish is the last request: handleReturn ends the machine, ~State_Active disconnects,
        // the loop condition fails and 0 is returned.
        case M2S_Finish: handleFinish(); glueProcessSelector(5); handleReturn(); break;
        // Automation has no state of its own and borrows State_Start, so the process goes back to
        // idle afterwards and can serve more messages.
        case M2S_Automation: handleStart(); glueProcessAutomation(); handleReturn(); break;
        case M2S_AlienCall: handleAlienCall(); glueAlienCall(); handleReturn(); break;
        default: {
          char text[64];
          // The longest text, with -2147483648, is 35 characters plus the terminator, so 64 bytes
          // suffice. runtime_error keeps its own copy of it.
          std::snprintf(text, sizeof text, "Unexpected message id = %d", code);
          throw std::runtime_error(text);
        }
      }
    }
    if (!processIsRunningSlave(host_id)) writeDebugLog("work_as_slave: host is not running (dead?)\n");
    if (machine_terminated()) writeDebugLog("work_as_slave: machine terminated\n");
    kill_machine();
    return 0;
  } catch (...) {
    slave_exception_handler();
  }
}

// Call only from within a catch block: the bare throw below raises the current exception again to
// find its type, and without one it would call std::terminate.
void slave_exception_handler() {
  // The host removed the channel as it ended: nothing failed here.
  if (channelRemovedByEndingHost()) {
    writeDebugLog("slave_exception_handler: the host removed the channel and is gone\n");
    exitAfterCleanup(1);
  }
  try {
    throw;
  } catch (const std::exception& e) {
    showErrorToUser("std::exception %s: %s\n", typeid(e).name(), e.what());
  } catch (const char* text) {
    showErrorToUser("exception: %s", text);
  } catch (...) {
    showErrorToUser("Unknown Exception raised");
  }
  writeDebugLog("[HostEmu] slave_exception_handler\n");
  writeDebugLog("Glue: disconnectFromMaster()\n");
  try {
    // The machine is not terminated on this path, so the two closing steps of ~State_Active are
    // done here. An exception from waking the master is swallowed so that the broker is still
    // closed and the process ends with its clean-up.
    RpcSlaveBroker::master_awake();
  } catch (...) {
  }
  RpcSlaveBroker::doneBroker();
  exitAfterCleanup(15);
}

}  // namespace Glue
}  // namespace Nuvel
