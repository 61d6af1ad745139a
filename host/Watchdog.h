#pragma once
// corvanta-host's watchdog for runs without a window: a filter that stays
// alive but shows no sign of progress for a set time is ended.
//
// The heartbeat is the filter record's progress and abort callbacks (beat(),
// called on whatever thread serves them) and the start of every selector
// call (arm()). While armed, a background thread checks every 100 ms; after
// `seconds` without a beat it ends this process's child processes (the
// filter's program: SIGTERM, then SIGKILL after one second) and records that
// it fired; the plug-in then sees its child gone and fails the call, and
// the host reports the time-out with its own exit status. 0 seconds switches
// the watchdog off. The plug-in itself keeps no time-out: with a window the
// user may take hours, so the host arms the watchdog only without one.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace CorvantaHost {

class Watchdog {
public:
  static constexpr unsigned kDefaultSeconds = 600;

  explicit Watchdog(unsigned seconds);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Starts watching (a beat at once); disarm() stops until the next arm().
  void arm();
  void disarm();
  bool fired() const { return fired_.load(); }
  unsigned seconds() const { return seconds_; }

  // A sign of progress from the filter (any thread; cheap).
  static void beat();

private:
  void run();
  void endChildren();

  const unsigned seconds_;
  std::atomic<bool> fired_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool armed_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace CorvantaHost
