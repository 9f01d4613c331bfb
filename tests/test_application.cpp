// The application object: its title, the text of the unexpected-error
// dialog, how standard error presents a dialog, and what the message loop
// does with an error that escapes a timer handler.
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/frontend.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string const Instructions = "Press Ok to ignore and risk data corruption.\rPress Cancel to kill the program.";

}

TEST(Application, TitleIsExecutableNameWithoutFolderAndLastExtension)
{
    struct Case {
        std::string path;
        std::string title;
    };
    Case const cases[] = {
        { "/x/a.b.exe", "a.b" },
        { "Tilescribe.exe", "Tilescribe" },
        { "/usr/local/bin/tilescribe", "tilescribe" },
        { "./build/tilescribe", "tilescribe" },
        { "/opt/v1.2/tilescribe", "tilescribe" },
        { "name.", "name" },
        { "", "" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(platform::TitleFromExecutable(c.path), c.title) << c.path;
}

TEST(Application, UnexpectedErrorTextAddsOneFullStop)
{
    struct Case {
        std::string message;
        std::string text;
    };
    Case const cases[] = {
        { "\"abc\" is an invalid integer", "\"abc\" is an invalid integer.\r\r" + Instructions },
        { "Unable to create file \"o.bmp\"", "Unable to create file \"o.bmp\".\r\r" + Instructions },
        { "Ends in a full stop.", "Ends in a full stop.\r\r" + Instructions },
        { "Dots...", "Dots...\r\r" + Instructions },
        { "", "\r\r" + Instructions },
        { "Two\rlines", "Two\rlines.\r\r" + Instructions },
    };
    for (Case const& c : cases)
        EXPECT_EQ(platform::UnexpectedErrorText(c.message), c.text) << c.message;
}

// Standard error shows "caption: text" with each carriage return of the text
// as a line feed, and a final line feed; the caption is written as it is.
TEST(Application, StandardErrorPresentsDialogs)
{
    platform::Application.Initialize("/x/My\rTool.exe", platform::MakeStderrFrontend());
    testing::internal::CaptureStderr();
    platform::ShowErrorMessage("one\rtwo");
    platform::ShowPlainMessage("");
    auto const result = platform::Application.Presentation().ShowDialog(platform::DialogKind::UnexpectedError, "C", "a\r\rb\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: one\ntwo\nMy\rTool: \nC: a\n\nb\n\n");
    EXPECT_EQ(result, platform::DialogResult::Ok);
}

// An error escaping the timer handler shows the unexpected-error dialog,
// unless termination was requested before; either way the loop then ends
// by itself.
TEST(Application, MessageLoopEndsAfterAnUnexpectedError)
{
    struct Case {
        bool terminate_first;
        std::string message;
        std::string err;
    };
    Case const cases[] = {
        { false, "boom", "a.b: boom.\n\nPress Ok to ignore and risk data corruption.\nPress Cancel to kill the program.\n" },
        { true, "boom", "" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.terminate_first);
        platform::Application.Initialize("/x/a.b.exe", platform::MakeStderrFrontend());
        int fired = 0;
        platform::TTimer timer;
        timer.SetInterval(1);
        timer.OnTimer = [&](platform::TTimer*) {
            ++fired;
            if (c.terminate_first)
                platform::Application.Terminate();
            throw std::runtime_error(c.message);
        };
        testing::internal::CaptureStderr();
        platform::Application.Run(platform::FormSettings {});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(fired, 1);
        EXPECT_TRUE(platform::Application.Terminated());
    }
}

namespace {

// A presentation that answers Cancel, as a user at a desktop may; the
// standard-error presentation always answers OK. `nested` raises a second
// error while the dialog is open.
class CancellingFrontend final : public platform::Frontend {
public:
    explicit CancellingFrontend(bool nested)
        : nested_(nested)
    {
    }
    bool ShowsWindows() const override { return false; }
    void ShowMainWindow(platform::FormSettings const&) override { }
    platform::DialogResult ShowDialog(platform::DialogKind, std::string const&, std::string const&) override
    {
        if (nested_)
            platform::Application.HandleException(std::make_exception_ptr(std::runtime_error("second")));
        return platform::DialogResult::Cancel;
    }
    void WaitForEvents(double) override { }

private:
    bool nested_;
};

void RunUntilAnError(bool nested)
{
    platform::Application.Initialize("/x/a.b.exe", std::make_unique<CancellingFrontend>(nested));
    platform::TTimer timer;
    timer.SetInterval(1);
    timer.OnTimer = [](platform::TTimer*) { throw std::runtime_error("boom"); };
    platform::Application.Run(platform::FormSettings {});
    std::fputs("loop ended normally", stderr);
    std::exit(1);
}

}

// Cancel, and an error raised while the dialog is open, end the program at
// once with exit code 0.
TEST(Application, CancelEndsAtOnce)
{
    EXPECT_EXIT(RunUntilAnError(false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RunUntilAnError(true), testing::ExitedWithCode(0), "");
}
