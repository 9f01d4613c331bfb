#include "platform/x11/server_watch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long a server that has answered before may take to answer again: long
// enough for a busy machine, short enough that a run does not seem to hang.
constexpr auto Patience = std::chrono::seconds(10);

std::atomic<bool> gone { false };

// The watcher's state. It is never freed: the watcher still waits on it
// while the process ends.
struct Watch {
    std::mutex lock;
    std::condition_variable changed;
    int connection = -1;
    bool busy = false;
    Clock::time_point deadline;
};

Watch* watch = nullptr;

// Cuts the connection of a call that overruns its deadline. Shutting the
// socket down wakes Xlib wherever it waits on it, and Xlib reports the
// connection as broken.
void Watcher(Watch* w)
{
    std::unique_lock<std::mutex> hold(w->lock);
    for (;;) {
        if (!w->busy) {
            w->changed.wait(hold);
            continue;
        }
        Clock::time_point const deadline = w->deadline;
        if (w->changed.wait_until(hold, deadline) == std::cv_status::timeout && w->busy && w->deadline == deadline) {
            ::shutdown(w->connection, SHUT_RDWR);
            w->busy = false;
        }
    }
}

// Protocol errors are not the run's business: our requests ask for nothing
// the run depends on.
int IgnoreProtocolError(Display*, XErrorEvent*)
{
    return 0;
}

int NoteBroken(Display*)
{
    gone = true;
    return 0;
}

// Called where Xlib would end the process; returning lets the call that
// found the connection broken come back.
void KeepRunning(Display*, void*)
{
    gone = true;
}

}

bool WatchServer(Display* display, std::string& reason)
{
    XSetErrorHandler(IgnoreProtocolError);
    XSetIOErrorHandler(NoteBroken);
    XSetIOErrorExitHandler(display, KeepRunning, nullptr);
    auto* w = new Watch;
    w->connection = ConnectionNumber(display);
    try {
        std::thread(Watcher, w).detach();
    } catch (std::system_error const& e) {
        reason = std::string("no thread to watch the display: ") + e.what();
        delete w;
        return false;
    }
    watch = w;
    return true;
}

bool ServerGone()
{
    return gone;
}

ServerCall::ServerCall(double seconds)
{
    if (!watch)
        return;
    auto const allowed = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)) + Patience;
    std::lock_guard<std::mutex> hold(watch->lock);
    watch->busy = true;
    watch->deadline = Clock::now() + allowed;
    watch->changed.notify_one();
}

ServerCall::~ServerCall()
{
    if (!watch)
        return;
    std::lock_guard<std::mutex> hold(watch->lock);
    watch->busy = false;
    watch->changed.notify_one();
}

}
