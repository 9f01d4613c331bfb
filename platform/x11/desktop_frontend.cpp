#include "platform/desktop_module.h"

#include "platform/x11/desktop_dialog.h"
#include "platform/x11/desktop_main_window.h"
#include "platform/x11/display_probe.h"
#include "platform/x11/window_manager_hints.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdlib>
#include <type_traits>

namespace platform {

namespace {

class DesktopFrontend final : public Frontend {
public:
    bool ShowsWindows() const override { return true; }

    void ShowMainWindow(FormSettings const& settings) override
    {
        main_window_ = ShowDesktopMainWindow(settings);
    }

    DialogResult ShowDialog(DialogKind kind, std::string const& caption, std::string const& text) override
    {
        return RunDesktopDialog(kind, caption, text);
    }

    void WaitForEvents(double seconds) override { Fl::wait(seconds); }

private:
    std::unique_ptr<Fl_Window> main_window_;
};

// The program writes nothing to standard error on a desktop.
void Quiet(char const*, ...) { }

// The toolkit's fatal errors (the display going away) end the program with
// the exit code every other path has.
void EndQuietly(char const*, ...)
{
    std::_Exit(0);
}

}

std::unique_ptr<Frontend> OpenDesktopFrontend(std::string const& application_title)
{
    // Opened here rather than by the toolkit, which ends the process when
    // there is no display to connect to.
    Display* display = OpenDisplayPromptly();
    if (!display)
        return nullptr;

    Fl::warning = Quiet;
    Fl::error = Quiet;
    Fl::fatal = EndQuietly;
    fl_open_display(display);
    InternWindowManagerAtoms(display);

    Fl::scheme("gtk+");
    Fl::background(240, 240, 240);
    // The dialogs' window class: the application as a whole.
    if (!application_title.empty())
        Fl_Window::default_xclass(application_title.c_str());
    return std::make_unique<DesktopFrontend>();
}

}

// The module's entry, which the program looks up by name when it loads it.
extern "C" __attribute__((visibility("default"))) platform::Frontend* tilescribe_open_desktop_frontend(char const* application_title)
{
    static_assert(std::is_same_v<decltype(&tilescribe_open_desktop_frontend), platform::OpenDesktopModuleFrontend>);
    return platform::OpenDesktopFrontend(application_title).release();
}
