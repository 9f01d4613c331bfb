/*
 * A frontend without windows: a dialog becomes text on standard error and is answered Ok at once,
 * and waiting for events is a plain sleep.
 */
#include "platform/frontend.h"

#include "platform/console.h"

#include <chrono>
#include <thread>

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
            // A line feed already in the text stays, so a carriage return and line feed pair gives
            // two.
            if (c == '\r')
                c = '\n';
        }
        WriteStandardError(caption + ": " + lines + "\n");
        return DialogResult::Ok;
    }

    void WaitForEvents(double seconds) override
    {
        // Zero or a negative time returns at once.
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

}

std::unique_ptr<Frontend> MakeStderrFrontend()
{
    return std::make_unique<StderrFrontend>();
}

}
