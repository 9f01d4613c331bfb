#pragma once
// The desktop presentation built as a module of its own, which the program
// loads only when a display is named, so that a run without one never loads
// the desktop libraries.
//
// The program carries its own C++ runtime (linked in, for start-up time);
// the module uses the system's shared one, which its toolkit needs. Two
// runtimes must not share C++ objects: neither a string, a function object,
// an exception nor memory allocated by one and freed by the other crosses.
// What crosses is this table of C functions, C strings the caller keeps
// alive for the call, numbers, and one callback with its context pointer.
// No function of the table lets an exception out.
#include <cstddef>

namespace platform {

extern "C" {

// What the module's functions answer.
enum DesktopAnswer : int {
    DesktopOk = 0,     // done; for a dialog: OK
    DesktopCancel = 1, // a dialog's Cancel
    DesktopGone = -1,  // the display has been given up: nothing is shown any more
};

// The main window's settings (the fields of FormSettings, in C).
struct DesktopWindow {
    char const* caption;
    char const* window_class;
    int client_width;
    int client_height;
    int centered;
    int dialog_frame;
    int skip_taskbar;
    int minimized;
    int busy_cursor;
    void (*on_close)(void* context); // the user closed the window; may be null
    void* context;
};

struct DesktopModule {
    // Opens the display named by DISPLAY. DesktopOk, or DesktopGone with the
    // reason written into `reason` (always terminated).
    int (*open)(char const* application_title, char* reason, size_t reason_size);
    int (*show_main_window)(DesktopWindow const* window);
    // `kind` is a DialogKind; the answer DesktopOk or DesktopCancel.
    int (*show_dialog)(int kind, char const* caption, char const* text);
    int (*wait_for_events)(double seconds);
};

// The one function the module exports, under the name below.
using DesktopModuleEntryFunction = DesktopModule const* (*)();
}

inline constexpr char DesktopModuleEntry[] = "tilescribe_desktop_module";

}
