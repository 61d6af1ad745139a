#include "gui/MouseReleaseHook.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>

namespace Nuvel {
namespace GUI {

namespace {

// XInput 2's device event of a button release (XI_ButtonRelease), as xcb
// hands a generic event over: only the fields read here, at their offsets
// in the wire layout.
constexpr std::uint16_t kXIButtonRelease = 5;
struct XIDeviceEventHead {
    std::uint8_t response_type; // XCB_GE_GENERIC
    std::uint8_t extension;     // the XInput extension's major opcode
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t event_type; // XI_ButtonRelease
    std::uint16_t deviceid;
    std::uint32_t time;
    std::uint32_t detail; // the button
};
static_assert(sizeof(XIDeviceEventHead) == 20, "the wire layout of an XI2 device event's head");

class MouseReleaseHook : public QAbstractNativeEventFilter
{
public:
    // State of the hook: armed flag, callback and its context.
    int catchMouseRelease = 0;
    void (*callback)(void*) = nullptr;
    void* userData = nullptr;
    // The XInput extension's major opcode (-1: unknown or none).
    int xinputOpcode = -1;
    bool opcodeAsked = false;

    void disarm()
    {
        catchMouseRelease = 0;
        callback = nullptr;
        userData = nullptr;
    }

    bool nativeEventFilter(QByteArray const& eventType, void* message, long*) override
    {
        if (!catchMouseRelease || eventType != "xcb_generic_event_t" || !message)
            return false;
        if (!isLeftRelease(static_cast<xcb_generic_event_t const*>(message)))
            return false;
        // One-shot: disarmed before the callback, which may arm it again.
        void (*const call)(void*) = callback;
        void* const context = userData;
        disarm();
        if (call)
            call(context);
        return true;
    }

    bool isLeftRelease(xcb_generic_event_t const* event) const
    {
        std::uint8_t const type = event->response_type & 0x7f;
        if (type == XCB_BUTTON_RELEASE)
            return reinterpret_cast<xcb_button_release_event_t const*>(event)->detail == 1;
        if (type == XCB_GE_GENERIC && xinputOpcode >= 0) {
            XIDeviceEventHead head;
            std::memcpy(&head, event, sizeof head);
            return head.extension == xinputOpcode && head.event_type == kXIButtonRelease && head.detail == 1;
        }
        return false;
    }

    // Asks the X server once which opcode the XInput extension has (Qt
    // takes mouse events through XInput 2 where the server offers it).
    void askOpcode()
    {
        if (opcodeAsked || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        opcodeAsked = true;
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (c && !xcb_connection_has_error(c)) {
            char const name[] = "XInputExtension";
            xcb_query_extension_reply_t* reply =
                xcb_query_extension_reply(c, xcb_query_extension(c, std::uint16_t(std::strlen(name)), name), nullptr);
            if (reply && reply->present)
                xinputOpcode = reply->major_opcode;
            std::free(reply);
        }
        if (c)
            xcb_disconnect(c);
    }
};

MouseReleaseHook* hook = nullptr;

// Runs from the constructor of every application object: the new one
// starts disarmed and with the hook among its native event filters.
void attachToApplication()
{
    if (!hook || !QCoreApplication::instance())
        return;
    hook->disarm();
    QCoreApplication::instance()->installNativeEventFilter(hook);
}

} // namespace

void install_mouse_grabber()
{
    if (hook)
        return;
    hook = new MouseReleaseHook; // lives as long as the process
    // Called at once when an application object exists, and from the
    // constructor of each one made later.
    qAddPreRoutine(attachToApplication);
}

void catch_mouse_release(void (*callback)(void*), void* context)
{
    if (!hook)
        return;
    hook->askOpcode();
    hook->catchMouseRelease = 1;
    hook->callback = callback;
    hook->userData = context;
}

bool mouse_release_armed()
{
    return hook && hook->catchMouseRelease;
}

} // namespace GUI
} // namespace Nuvel
