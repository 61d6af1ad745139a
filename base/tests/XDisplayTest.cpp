// The bounded X connection: a server that takes the connection and never
// answers is a display that does not open (and is not waited for twice), a
// server that refuses is one that answered, a running server (Xvfb, which
// scripts/install-deps.sh installs) gives a connection and its screen.
#include "base/XDisplay.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

// A socket at a free /tmp/.X11-unix/X<n>; with `refuse`, a thread takes
// one connection, reads its setup request and answers "Failed" as a
// server that refuses a client does; without, nothing is ever read or
// answered. Removed at the end.
class FakeXServerSocket {
public:
    explicit FakeXServerSocket(bool refuse)
    {
        if (::mkdir("/tmp/.X11-unix", 01777) == 0) {
            m_madeFolder = true;
            ::chmod("/tmp/.X11-unix", 01777);
        }
        // Never a number an earlier socket of this program had: a display
        // that did not answer is remembered by its name for the process.
        static int s_next = 700;
        for (int n = s_next; n < 2000 && m_fd < 0; ++n) {
            s_next = n + 1;
            std::string const where = "/tmp/.X11-unix/X" + std::to_string(n);
            struct stat st;
            if (::lstat(where.c_str(), &st) == 0)
                continue;
            int const fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, where.c_str(), where.size() + 1);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0 &&
                ::listen(fd, 8) == 0) {
                m_fd = fd;
                m_path = where;
                m_display = ":" + std::to_string(n);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
        if (refuse && m_fd >= 0)
            m_refuser = std::thread([fd = m_fd] {
                int const client = ::accept(fd, nullptr, nullptr);
                if (client < 0)
                    return;
                unsigned char request[12];
                std::size_t got = 0;
                while (got < sizeof request) {
                    ssize_t const n = ::read(client, request + got, sizeof request - got);
                    if (n <= 0)
                        break;
                    got += std::size_t(n);
                }
                // Failed, a reason of 4 bytes, protocol 11.0, 1 unit of 4 bytes more.
                unsigned char const reply[12] = {0, 4, 11, 0, 0, 0, 1, 0, 'n', 'o', 'p', 'e'};
                (void)!::write(client, reply, sizeof reply);
                ::close(client);
            });
    }
    ~FakeXServerSocket()
    {
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
            ::unlink(m_path.c_str());
        }
        if (m_refuser.joinable())
            m_refuser.join();
        if (m_madeFolder)
            ::rmdir("/tmp/.X11-unix");
    }
    FakeXServerSocket(FakeXServerSocket const&) = delete;
    FakeXServerSocket& operator=(FakeXServerSocket const&) = delete;
    std::string const& display() const { return m_display; }
    bool listening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_path;
    std::string m_display;
    bool m_madeFolder = false;
    std::thread m_refuser;
};

// What connectXDisplay gave for `name`, or nothing when it did not return
// within 120 s (a limit that only catches a hang: the call is then left
// running).
struct XConnectOutcome {
    bool returned = false;
    bool connected = false;
    bool answered = true;
    int screen = -1;
};

XConnectOutcome connectXDisplayWithin120s(std::string const& name)
{
    auto outcome = std::make_shared<std::promise<XConnectOutcome>>();
    std::future<XConnectOutcome> result = outcome->get_future();
    std::thread([outcome, name] {
        XConnectOutcome o;
        o.returned = true;
        xcb_connection_t* c = Nuvel::connectXDisplay(name.c_str(), &o.screen, &o.answered);
        o.connected = c != nullptr;
        if (c)
            xcb_disconnect(c);
        outcome->set_value(o);
    }).detach();
    if (result.wait_for(std::chrono::seconds(120)) != std::future_status::ready)
        return XConnectOutcome{};
    return result.get();
}

TEST(XDisplay, AServerThatNeverAnswersDoesNotOpenAndIsWaitedForOnce)
{
    FakeXServerSocket server(false);
    ASSERT_TRUE(server.listening());
    // The second attempt is remembered, not tried again; another name of
    // the same server is another display to the rule.
    for (std::string const& name : {server.display(), server.display(), server.display() + ".0"}) {
        SCOPED_TRACE(name);
        XConnectOutcome const o = connectXDisplayWithin120s(name);
        ASSERT_TRUE(o.returned) << "the connection waits on a server that never answers";
        EXPECT_FALSE(o.connected);
        EXPECT_FALSE(o.answered);
        EXPECT_EQ(o.screen, -1);
    }
}

TEST(XDisplay, AServerThatRefusesOrNoServerAnswers)
{
    FakeXServerSocket refusing(true);
    ASSERT_TRUE(refusing.listening());
    bool answered = false;
    EXPECT_EQ(Nuvel::connectXDisplay(refusing.display().c_str(), nullptr, &answered), nullptr);
    EXPECT_TRUE(answered);
    // No socket at all: refused at once.
    std::string gone;
    {
        FakeXServerSocket nobody(false);
        ASSERT_TRUE(nobody.listening());
        gone = nobody.display();
    }
    answered = false;
    EXPECT_EQ(Nuvel::connectXDisplay(gone.c_str(), nullptr, &answered), nullptr);
    EXPECT_TRUE(answered);
}

TEST(XDisplay, NoDisplayNamedIsNoConnection)
{
    char const* old = std::getenv("DISPLAY");
    std::string const kept = old ? old : "";
    for (char const* value : {static_cast<char const*>(nullptr), "", " \t"}) {
        if (value)
            ::setenv("DISPLAY", value, 1);
        else
            ::unsetenv("DISPLAY");
        bool answered = false;
        EXPECT_EQ(Nuvel::connectXDisplay(nullptr, nullptr, &answered), nullptr) << (value ? value : "unset");
        EXPECT_TRUE(answered);
    }
    if (old)
        ::setenv("DISPLAY", kept.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

TEST(XDisplay, ARunningServerGivesItsConnectionAndScreen)
{
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("64x48x24")});
    ASSERT_TRUE(xvfb.waitForStarted(30000)) << "Xvfb (scripts/install-deps.sh installs it)";
    QByteArray number;
    while (!number.contains('\n') && xvfb.waitForReadyRead(60000))
        number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";
    std::string const display = ":" + number.trimmed().toStdString();
    for (std::string const& name : {display, display + ".0"}) {
        SCOPED_TRACE(name);
        bool answered = false;
        int screen = -1;
        xcb_connection_t* c = Nuvel::connectXDisplay(name.c_str(), &screen, &answered);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(answered);
        EXPECT_EQ(screen, 0);
        EXPECT_EQ(xcb_connection_has_error(c), 0);
        EXPECT_NE(xcb_get_setup(c), nullptr);
        xcb_disconnect(c);
    }
    xvfb.terminate();
    xvfb.waitForFinished(30000);
}

} // namespace
