#pragma once
// The application object: its title, the message loop that runs timers, the
// termination request and the central handling of unexpected errors.
#include "platform/frontend.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TTimer;

class TApplication {
public:
    // Takes the title from the executable's name and opens the presentation:
    // real windows when a display can be opened, standard error otherwise.
    void Initialize(char const* argv0);
    // Uses the given presentation instead (tests).
    void Initialize(char const* argv0, std::unique_ptr<Frontend> frontend);

    // The executable's file name without its folder and its last extension.
    std::string const& Title() const { return title_; }

    // Shows the main window and handles events and timers until termination
    // has been requested.
    void Run(FormSettings const& main_window);

    // Asks the loop to end once the event being handled is done.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // What the loop does with an error that escapes an event handler.
    void HandleException(std::exception_ptr error);

    Frontend& Presentation() { return *frontend_; }

    void AddTimer(TTimer* timer);
    void RemoveTimer(TTimer* timer);

private:
    void FireDueTimers();
    double SecondsToNextTimer() const;

    std::string title_;
    std::unique_ptr<Frontend> frontend_;
    std::vector<TTimer*> timers_;
    bool terminated_ = false;
    bool handling_error_ = false;
};

extern TApplication Application;

// The title for an executable path: "/x/a.b.exe" gives "a.b".
std::string TitleFromExecutable(std::string const& path);

// The unexpected-error dialog's text for an error message.
std::string UnexpectedErrorText(std::string const& message);

}
