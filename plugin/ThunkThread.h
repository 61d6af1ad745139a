#pragma once
// The host thread and the selector worker.
//
// RunThread runs one host selector on a fresh worker thread and keeps the
// host's calling thread in a loop that watches the child until the worker has
// ended: when the child process disappears the loop wakes the waiting worker
// with the "child gone" message, so that the call ends with an error at once
// instead of waiting for an answer that never comes. There is no event queue
// of the host to drain here: the loop only waits and watches.
//
// selectorSwitch never lets an exception out: thunkExceptionHandler reports
// it, raises the fatal flag and ends the master machine (which stops the
// child and removes the channel).

namespace Nuvel {
namespace Thunk {

void RunThread(int selector);
void selectorSwitch(unsigned selector);
// Called inside a catch block only. A child that a signal ended (a kill,
// the out-of-memory killer) or that exited with a status other than 0 on
// its own is what failed, whatever the exchange met then: with `toRecord`
// (a filter record, not About's) the host is told that as the filter's
// message ("The filter's program ended by signal 9 (Killed); nothing was
// written", "... ended with exit status 3; ...") and nothing else is shown.
void thunkExceptionHandler(bool toRecord = false);

// Whether the process `pid` still runs (a zombie counts as ended; the
// process is not reaped). pid 0 never runs.
bool processAlive(int pid);

}  // namespace Thunk
}  // namespace Nuvel
