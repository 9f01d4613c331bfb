#pragma once
// Hints to the window manager for our top-level windows, set right after a
// window has been created so that the manager reads them when it maps it.
#include <X11/Xlib.h>

namespace platform {

// Looks up the atoms the functions below use. Call once after opening the
// display: the others then make no round trip to the server, so they can run
// while the server is grabbed around creating a window.
void InternWindowManagerAtoms(Display* display);

// A fixed dialog frame: title bar with system menu and close box only,
// no minimise or maximise button, not resizable.
void SetFixedDialogFrame(Display* display, Window window);

// No taskbar (or pager) entry of its own.
void SetSkipTaskbar(Display* display, Window window);

// Keeps the window above ordinary windows, the program's own among them,
// without tying it to one of them: a window tied to an iconified owner may
// stay hidden with it.
void SetKeepAbove(Display* display, Window window);

// Marks the window as a dialog, which managers decorate and place as one.
void SetDialogWindowType(Display* display, Window window);

// Asks the manager to raise the window and give it the keyboard focus.
void ActivateWindow(Display* display, Window window);

// Runs `create`, which creates and maps a window and sets its hints, with
// the server grabbed, so that the manager sees the hints when it maps it.
template<typename F>
void WithServerGrabbed(Display* display, F&& create)
{
    XGrabServer(display);
    create();
    XUngrabServer(display);
    XFlush(display);
}

}
