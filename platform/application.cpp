/*
 * Runs the program's main loop: Run shows the main window, then alternates between firing due
 * timers and waiting in the frontend until termination is requested. Whatever a timer's handler
 * throws ends up in HandleException, which shows it in a dialog and then ends the run. Initialize
 * must come first, because Run and the error dialog use frontend_ unchecked.
 */
#include "platform/application.h"

#include "platform/errors.h"
#include "platform/escaped_controls.h"
#include "platform/timer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <utility>

namespace platform {

TApplication Application;

std::string TitleFromExecutable(std::string const& path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string UnexpectedErrorText(std::string const& message)
{
    std::string text = message;
    // The period closes the message before the fixed text: "Out of memory" becomes "Out of
    // memory."; an empty message gets none.
    if (!text.empty() && text.back() != '.')
        text += '.';
    text += "\r\rPress Ok to ignore and risk data corruption.\rPress Cancel to kill the program.";
    return text;
}

void TApplication::Initialize(char const* argv0)
{
    std::string title = TitleFromExecutable(argv0 ? argv0 : "");
    auto frontend = OpenDesktopFrontend(title);
    if (!frontend)
        frontend = MakeStderrFrontend();
    Initialize(argv0, std::move(frontend));
}

void TApplication::Initialize(char const* argv0, std::unique_ptr<Frontend> frontend)
{
    title_ = TitleFromExecutable(argv0 ? argv0 : "");
    frontend_ = std::move(frontend);
    terminated_ = false;
}

void TApplication::AddTimer(TTimer* timer)
{
    timers_.push_back(timer);
}

void TApplication::RemoveTimer(TTimer* timer)
{
    std::erase(timers_, timer);
}

void TApplication::Run(FormSettings const& main_window)
{
    frontend_->ShowMainWindow(main_window);
    while (!terminated_) {
        FireDueTimers();
        // A handler may just have asked to terminate; without this test the loop would still wait
        // once more.
        if (terminated_)
            break;
        frontend_->WaitForEvents(SecondsToNextTimer());
    }
}

void TApplication::FireDueTimers()
{
    auto const now = std::chrono::steady_clock::now();
    // A handler may change the list (a dialog's own loop, a new timer): walk a copy.
    auto const timers = timers_;
    for (TTimer* timer : timers) {
        // An earlier handler in this pass may have removed this timer, so its pointer is only
        // compared, not followed, until it is found in the live list.
        if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end())
            continue;
        if (!timer->Enabled() || timer->Due() > now)
            continue;
        try {
            timer->Fire();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
}

double TApplication::SecondsToNextTimer() const
{
    // Waits at most one second, even with no timer enabled. A timer due in 0.25 s gives 0.25; one
    // overdue by 0.1 s gives -0.1, raised to 0 below.
    double wait = 1.0;
    auto const now = std::chrono::steady_clock::now();
    for (TTimer const* timer : timers_) {
        if (timer->Enabled())
            wait = std::min(wait, std::chrono::duration<double>(timer->Due() - now).count());
    }
    return std::max(wait, 0.0);
}

// The message may name a file, whose control characters are shown escaped;
// the note that follows keeps its own line breaks.
static std::string MessageOf(std::exception_ptr error)
{
    // Rethrowing lets the catch clauses sort the error by type. Exception must stand before its
    // base std::exception, or its note would be lost.
    try {
        std::rethrow_exception(std::move(error));
    } catch (std::bad_alloc const&) {
        return "Out of memory";
    } catch (Exception const& e) {
        return EscapeControlCharacters(e.what()) + e.note;
    } catch (std::exception const& e) {
        return EscapeControlCharacters(e.what());
    } catch (...) {
        return "Unknown error";
    }
}

void TApplication::HandleException(std::exception_ptr error)
{
    // An error while the dialog for another is open ends the program at once.
    if (handling_error_)
        std::_Exit(0);
    if (terminated_)
        return;
    // Set before the dialog opens, since a timer error raised while it is showing comes back into
    // this function.
    handling_error_ = true;
    std::string const message = MessageOf(std::move(error));
    DialogResult result = frontend_->ShowDialog(DialogKind::UnexpectedError, title_, UnexpectedErrorText(message));
    handling_error_ = false;
    if (result == DialogResult::Cancel)
        std::_Exit(0);
    // After OK the run is over and nothing else would happen: end by ourselves.
    Terminate();
}

}
