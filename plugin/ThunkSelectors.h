#pragma once
// Selector senders and the request server.
//
// Each sender posts its selector's event to the master machine (which starts
// the child when needed), sends the selector's record and then stays in
// processSelector, serving the child's requests by calling the host, until
// the child returns the selector.
//
// The request server checks everything the child sends against what the
// host gave (rectangles against the image and the planes, sizes against the
// host's buffers and the stream limit) before it touches host memory. A
// failure is shown to the user and thrown as silent_exception; it never ends
// the host process.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Nuvel {
namespace Thunk {

// The child ended while the exchange waited for its next request (the
// host's watch loop saw it gone). Nothing has been shown yet: the handler
// says what happened.
class child_gone : public std::runtime_error {
public:
  child_gone() : std::runtime_error("Internal error. Plugin is not running anymore") {}
};

// Ends the call with `text` as the filter's own message to the host: the
// record's error string (the host's buffer, else ours) and the result
// errReportString. Only for a filter record (not About's record).
void reportToHost(const char* text);

void selectorAbout();
void selectorParameters();
void selectorPrepare();
void selectorStart();
void selectorContinue();
void selectorFinish();
// Automation "Reload", "Unload" or another selector text.
void sendAutomation(const char* caller, const char* selector);

// Serves requests until S2M_Return, S2M_AutomationFinish or the end of a
// nested suspend-history callback.
void processSelector();

// Bytes per sample and colour planes of the host record's image.
int bytesPerChannel(int depth, int imageMode);
int colorPlaneCount(int imageMode);

// The suite acquired under (name, version); throws silent_exception when it
// was not acquired.
const void* GetSuite(const std::string& name, std::int64_t version);
// Forgets the acquired suites (the end of an automation life, tests).
void clearAcquiredSuites();

}  // namespace Thunk
}  // namespace Nuvel
