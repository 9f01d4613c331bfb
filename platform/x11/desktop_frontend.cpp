// The desktop module's table: the program's windows and dialogs on X11,
// drawn with FLTK. Only C types cross into it (see desktop_module.h), and
// every entry keeps its errors to itself.
#include "platform/desktop_module.h"

#include "platform/frontend.h"
#include "platform/x11/desktop_dialog.h"
#include "platform/x11/desktop_main_window.h"
#include "platform/x11/display_probe.h"
#include "platform/x11/server_watch.h"
#include "platform/x11/window_manager_hints.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

namespace platform {

namespace {

// The application title, which the dialogs' class and the taskbar entry carry.
std::string application_title;

// The main window. It is never destroyed: the process ends with it, and a
// window taken down at the end would talk to a server that may be gone.
Fl_Window* main_window = nullptr;

// The program writes nothing to standard error on a desktop.
void Quiet(char const*, ...) { }

// The toolkit's own fatal errors (a display it cannot work with) end the
// program with the exit code every other path has. A display that goes away
// is not one of them: the server watch turns that into DesktopGone.
void EndQuietly(char const*, ...)
{
    std::_Exit(0);
}

void CopyReason(std::string const& text, char* reason, size_t size)
{
    if (!reason || size == 0)
        return;
    size_t const n = std::min(text.size(), size - 1);
    std::memcpy(reason, text.data(), n);
    reason[n] = '\0';
}

// Runs `work`, which answers DesktopOk or DesktopCancel, and turns a display
// that went away meanwhile, or an error, into DesktopGone.
template<typename F>
int Guarded(F&& work) noexcept
{
    if (ServerGone())
        return DesktopGone;
    try {
        int const answer = work();
        return ServerGone() ? DesktopGone : answer;
    } catch (...) {
        return DesktopGone;
    }
}

int Open(char const* title, char* reason, size_t reason_size) noexcept
{
    try {
        std::string why;
        Display* display = OpenDisplayPromptly(why);
        // A display that cannot be watched is left unused (and open: closing
        // it would wait on the server).
        if (!display || !WatchServer(display, why)) {
            CopyReason(why, reason, reason_size);
            return DesktopGone;
        }
        application_title = title ? title : "";

        ServerCall call;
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
        if (ServerGone()) {
            CopyReason("the display stopped answering", reason, reason_size);
            return DesktopGone;
        }
        return DesktopOk;
    } catch (std::exception const& e) {
        CopyReason(e.what(), reason, reason_size);
    } catch (...) {
        CopyReason("unknown error", reason, reason_size);
    }
    return DesktopGone;
}

int ShowMainWindow(DesktopWindow const* window) noexcept
{
    return Guarded([&] {
        ServerCall call;
        main_window = ShowDesktopMainWindow(*window, application_title).release();
        return DesktopOk;
    });
}

int ShowDialog(int kind, char const* caption, char const* text) noexcept
{
    return Guarded([&] {
        DialogResult const result = RunDesktopDialog(DialogKind(kind), caption, text);
        return result == DialogResult::Cancel ? DesktopCancel : DesktopOk;
    });
}

int WaitForEvents(double seconds) noexcept
{
    return Guarded([&] {
        ServerCall call(seconds);
        Fl::wait(seconds);
        return DesktopOk;
    });
}

DesktopModule const table = { Open, ShowMainWindow, ShowDialog, WaitForEvents };

}

}

// The module's entry, which the program looks up by name when it loads it.
extern "C" __attribute__((visibility("default"))) platform::DesktopModule const* tilescribe_desktop_module()
{
    static_assert(std::is_same_v<decltype(&tilescribe_desktop_module), platform::DesktopModuleEntryFunction>);
    return &platform::table;
}
