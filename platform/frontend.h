#pragma once
// How the program meets its user: the main window, the three message dialogs
// and waiting for events. There are two presentations: real windows on a
// desktop, and standard error where no display can be opened.
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class DialogKind {
    ErrorMessage,    // caption "Error", error icon, OK; Escape as OK
    PlainMessage,    // caption the application title, information icon, OK; Escape closes
    UnexpectedError, // caption the application title, error icon, OK and Cancel; Escape as Cancel
};

enum class DialogResult {
    Ok,
    Cancel
};

struct FormSettings {
    std::string caption;
    std::string window_class; // the window's class name, for window managers
    int client_width = 0;
    int client_height = 0;
    bool centered = true;           // placed in the centre of the screen when restored
    bool dialog_frame = true;       // fixed frame, close box only
    bool skip_taskbar = true;       // no taskbar entry of its own: the application's, captioned with its title, stands for it
    bool minimized = true;          // shown minimised
    bool busy_cursor = true;        // hourglass over the window
    std::function<void()> on_close; // the user closed the window
};

class Frontend {
public:
    virtual ~Frontend() = default;
    // False where nothing is ever shown on a screen.
    virtual bool ShowsWindows() const = 0;
    virtual void ShowMainWindow(FormSettings const& settings) = 0;
    // Modal: returns when the dialog has been closed. Texts use a carriage
    // return to start a new line.
    virtual DialogResult ShowDialog(DialogKind kind, std::string const& caption, std::string const& text) = 0;
    // Handles what arrives within at most `seconds`, returning early once
    // something was handled.
    virtual void WaitForEvents(double seconds) = 0;
};

// Writes each dialog to standard error and answers with its default button.
std::unique_ptr<Frontend> MakeStderrFrontend();

// Real windows, or nullptr where no desktop can be opened (no display named,
// or one that cannot be reached). Where a display was named and the desktop
// itself cannot be shown, standard error, whose first message is preceded by
// a line saying so; a run without a message prints nothing.
std::unique_ptr<Frontend> OpenDesktopFrontend(std::string const& application_title);

}
