#include "base/XDisplay.h"

#include "base/Environment.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

namespace Nuvel {

namespace {

// One attempt: the thread that runs xcb_connect and the caller that waits
// for it share it. When the caller gives up, the thread, still waiting on
// the server, ends whatever connection it gets at last.
struct XConnectAttempt {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr;
    int screen = 0;
};

std::mutex g_unansweredLock;
std::set<std::string>& unansweredDisplays()
{
    static std::set<std::string>* displays = new std::set<std::string>;  // never destroyed: a waiting thread may outlive exit's destructors
    return *displays;
}

} // namespace

xcb_connection_t* connectXDisplay(char const* display, int* screen, bool* answered)
{
    if (answered)
        *answered = true;
    char const* named = display ? display : environmentValue("DISPLAY");
    if (!named)
        return nullptr;
    std::string const name = named;
    {
        std::lock_guard<std::mutex> guard(g_unansweredLock);
        if (unansweredDisplays().count(name)) {
            if (answered)
                *answered = false;
            return nullptr;
        }
    }
    auto attempt = std::make_shared<XConnectAttempt>();
    try {
        std::thread([attempt, name] {
            int number = 0;
            xcb_connection_t* c = xcb_connect(name.c_str(), &number);
            std::lock_guard<std::mutex> guard(attempt->lock);
            if (attempt->abandoned) {
                if (c)
                    xcb_disconnect(c);
                return;
            }
            attempt->connection = c;
            attempt->screen = number;
            attempt->done = true;
            attempt->finished.notify_all();
        }).detach();
    } catch (std::system_error const&) {
        return nullptr;  // no thread to be had: no connection either
    }
    std::unique_lock<std::mutex> wait(attempt->lock);
    if (!attempt->finished.wait_for(wait, std::chrono::milliseconds(kXDisplayAnswerMs),
                                    [&attempt] { return attempt->done; })) {
        attempt->abandoned = true;
        wait.unlock();
        std::lock_guard<std::mutex> guard(g_unansweredLock);
        unansweredDisplays().insert(name);
        if (answered)
            *answered = false;
        return nullptr;
    }
    xcb_connection_t* c = attempt->connection;
    if (c && xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    if (screen)
        *screen = attempt->screen;
    return c;
}

} // namespace Nuvel
