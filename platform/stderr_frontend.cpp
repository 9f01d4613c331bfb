#include "platform/frontend.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {

class StderrFrontend final : public Frontend {
public:
    bool ShowsWindows() const override { return false; }
    void ShowMainWindow(FormSettings const&) override { }

    // "Caption: text", each carriage return of the text a line feed, one final line feed.
    DialogResult ShowDialog(DialogKind, std::string const& caption, std::string const& text) override
    {
        std::string lines = text;
        for (char& c : lines) {
            if (c == '\r')
                c = '\n';
        }
        std::string const out = caption + ": " + lines + "\n";
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        return DialogResult::Ok;
    }

    void WaitForEvents(double seconds) override
    {
        if (seconds <= 0)
            return;
        timespec ts;
        ts.tv_sec = time_t(seconds);
        ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1e9);
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) { }
    }
};

}

std::unique_ptr<Frontend> MakeStderrFrontend()
{
    return std::make_unique<StderrFrontend>();
}

}
