#include "platform/x11/display_probe.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// Long enough for a slow remote display, short enough that a caller without
// one does not wait for long.
constexpr auto Patience = std::chrono::seconds(5);

struct Attempt {
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    Display* display = nullptr;
};

}

Display* OpenDisplayPromptly()
{
    char const* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;

    // The library waits for the server's greeting without a time limit, so
    // the opening runs on a thread of its own. One that never returns is
    // left behind, blocked, until the process ends; the display it might
    // still bring is never used.
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt] {
        Display* display = XOpenDisplay(nullptr);
        std::lock_guard<std::mutex> hold(attempt->lock);
        attempt->display = display;
        attempt->done = true;
        attempt->answered.notify_one();
    }).detach();

    std::unique_lock<std::mutex> hold(attempt->lock);
    if (!attempt->answered.wait_for(hold, Patience, [&] { return attempt->done; }))
        return nullptr;
    return attempt->display;
}

}
