/*
 * Tells the window manager how to treat a window, by writing properties on the window or, for
 * activation, by sending a message to the root window. Everything shares one set of atoms, which
 * InternWindowManagerAtoms fills; until it has run they are all zero, so it must come first. The
 * property setters only queue requests in Xlib's buffer, while ActivateWindow also flushes it.
 */
#include "platform/x11/window_manager_hints.h"

#include <X11/Xatom.h>

#include <initializer_list>
#include <vector>

namespace platform {

namespace {

struct Atoms {
    Atom motif_wm_hints;
    Atom net_wm_state;
    Atom skip_taskbar;
    Atom skip_pager;
    Atom above;
    Atom window_type;
    Atom window_type_dialog;
    Atom active_window;
};

Atoms atoms;

// The request comes from an application (not a pager).
constexpr long SourceApplication = 1;

// Adds to the states the manager reads when it maps the window.
void AddStates(Display* display, Window window, std::initializer_list<Atom> states)
{
    // Xlib reads format 32 data as an array of long, even where long has 64 bits, hence the copy.
    // Appending lets SetSkipTaskbar and SetKeepAbove both apply to one window, in either order.
    std::vector<long> values(states.begin(), states.end());
    XChangeProperty(display, window, atoms.net_wm_state, XA_ATOM, 32, PropModeAppend,
        reinterpret_cast<unsigned char*>(values.data()), int(values.size()));
}

}

void InternWindowManagerAtoms(Display* display)
{
    // The order must match the fields of Atoms, which are filled by position below.
    char* names[] = {
        const_cast<char*>("_MOTIF_WM_HINTS"),
        const_cast<char*>("_NET_WM_STATE"),
        const_cast<char*>("_NET_WM_STATE_SKIP_TASKBAR"),
        const_cast<char*>("_NET_WM_STATE_SKIP_PAGER"),
        const_cast<char*>("_NET_WM_STATE_ABOVE"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE_DIALOG"),
        const_cast<char*>("_NET_ACTIVE_WINDOW"),
    };
    Atom found[8];
    // False creates the atoms the server does not know yet, rather than returning None for them.
    XInternAtoms(display, names, 8, False, found);
    atoms = { found[0], found[1], found[2], found[3], found[4], found[5], found[6], found[7] };
}

void SetFixedDialogFrame(Display* display, Window window)
{
    // The five fields of _MOTIF_WM_HINTS: flags, functions, decorations,
    // input mode, status.
    constexpr long HasFunctions = 1, HasDecorations = 2;
    constexpr long FuncMove = 4, FuncClose = 32;
    constexpr long DecorBorder = 2, DecorTitle = 8, DecorMenu = 16;
    // Comes to { 3, 36, 26, 0, 0 }. Only the fields named in the flags count, so the two zeros are
    // ignored.
    long hints[5] = { HasFunctions | HasDecorations, FuncMove | FuncClose, DecorBorder | DecorTitle | DecorMenu, 0, 0 };
    XChangeProperty(display, window, atoms.motif_wm_hints, atoms.motif_wm_hints, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(hints), 5);
}

void SetSkipTaskbar(Display* display, Window window)
{
    AddStates(display, window, { atoms.skip_taskbar, atoms.skip_pager });
}

void SetKeepAbove(Display* display, Window window)
{
    AddStates(display, window, { atoms.above });
}

void SetDialogWindowType(Display* display, Window window)
{
    long type = long(atoms.window_type_dialog);
    XChangeProperty(display, window, atoms.window_type, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&type), 1);
}

void ActivateWindow(Display* display, Window window)
{
    XMapRaised(display, window);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = SourceApplication;
    event.xclient.data.l[1] = CurrentTime;
    // The event goes to the root window with these masks because the manager listens for
    // substructure requests there.
    XSendEvent(display, DefaultRootWindow(display), False,
        SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

}
