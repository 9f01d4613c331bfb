#include "platform/x11/display_probe.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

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

    void Answer(Display* opened)
    {
        std::lock_guard<std::mutex> hold(lock);
        display = opened;
        done = true;
        answered.notify_one();
    }
};

// The attempt the thread that opens the display works on.
thread_local Attempt* opening = nullptr;

// The connection broke while it was being opened. Xlib ends the process once
// this returns, so the thread that opens it answers that there is no display
// and stays here until the process ends.
int BrokenWhileOpening(Display*)
{
    if (opening)
        opening->Answer(nullptr);
    for (;;)
        ::pause();
}

// While it is alive, what is written to standard error goes into a pipe
// instead: the X libraries print a server's refusal ("Invalid
// MIT-MAGIC-COOKIE-1 key") themselves, and a run that goes on without the
// display must stay quiet. What they said becomes the reason.
class CapturedStandardError {
public:
    CapturedStandardError()
    {
        if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ < 0 || ::dup2(pipe_[1], STDERR_FILENO) < 0)
            Restore();
    }

    ~CapturedStandardError()
    {
        Restore();
        for (int fd : pipe_) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    CapturedStandardError(CapturedStandardError const&) = delete;
    CapturedStandardError& operator=(CapturedStandardError const&) = delete;

    // Puts standard error back and returns what was written meanwhile.
    std::string Release()
    {
        Restore();
        std::string text;
        char buffer[256];
        ssize_t n;
        while (pipe_[0] >= 0 && ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))) {
            if (n > 0)
                text.append(buffer, size_t(n));
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    int pipe_[2] = { -1, -1 };
    int saved_ = -1;
};

}

Display* OpenDisplayPromptly(std::string& reason)
{
    char const* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        reason = "no display is named";
        return nullptr;
    }

    // The library waits for the server's greeting without a time limit, so
    // the opening runs on a thread of its own. One that never returns is
    // left behind, blocked, until the process ends; the display it might
    // still bring is never used.
    auto attempt = std::make_shared<Attempt>();
    CapturedStandardError quiet;
    XSetIOErrorHandler(BrokenWhileOpening);
    try {
        std::thread([attempt] {
            opening = attempt.get();
            attempt->Answer(XOpenDisplay(nullptr));
        }).detach();
    } catch (std::system_error const& e) {
        reason = std::string("no thread to open the display: ") + e.what();
        return nullptr;
    }

    std::unique_lock<std::mutex> hold(attempt->lock);
    bool const answered = attempt->answered.wait_for(hold, Patience, [&] { return attempt->done; });
    std::string const said = quiet.Release();
    if (!answered) {
        reason = std::string("the display ") + name + " did not answer";
        return nullptr;
    }
    if (!attempt->display)
        reason = std::string("the display ") + name + " cannot be opened" + (said.empty() ? "" : ": " + said);
    return attempt->display;
}

}
