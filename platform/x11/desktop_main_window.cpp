/*
 * Builds the main window from a DesktopWindow, places it and maps it, then hands ownership to the
 * caller. Size, captions, class and close handler are fixed in the constructor; position and size
 * limits are set before the window is shown, and the frame hint after, since it needs the X
 * window.
 */
#include "platform/x11/desktop_main_window.h"

#include "platform/x11/window_manager_hints.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace platform {

namespace {

class MainWindow final : public Fl_Window {
public:
    MainWindow(DesktopWindow const& settings, std::string const& application_title)
        : Fl_Window(settings.client_width, settings.client_height)
        , on_close_(settings.on_close)
        , context_(settings.context)
        , caption_(settings.caption ? settings.caption : "")
        , icon_caption_(settings.skip_taskbar ? application_title : caption_)
    {
        // The Fl_Window constructor makes itself the current group; without this, widgets created
        // later would become its children.
        end();
        // What a taskbar shows for the minimised window is its icon name.
        label(caption_.c_str(), icon_caption_.c_str());
        if (settings.window_class && *settings.window_class)
            xclass(settings.window_class);
        // Replaces the default callback, which would hide the window; closing is left to on_close.
        callback(Closed, this);
    }

private:
    // The window's callback also runs for Escape, which must not close it.
    static void Closed(Fl_Widget*, void* window)
    {
        auto* self = static_cast<MainWindow*>(window);
        if (Fl::event() == FL_CLOSE && self->on_close_)
            self->on_close_(self->context_);
    }

    void (*on_close_)(void*);
    void* context_;
    // The toolkit keeps only pointers to both captions, so they live here; icon_caption_ is
    // initialised from caption_ and must stay declared after it.
    std::string caption_;
    std::string icon_caption_;
};

}

std::unique_ptr<Fl_Window> ShowDesktopMainWindow(DesktopWindow const& settings, std::string const& application_title)
{
    auto window = std::make_unique<MainWindow>(settings, application_title);
    if (settings.dialog_frame)
        window->size_range(window->w(), window->h(), window->w(), window->h());
    if (settings.centered) {
        // Also where the window comes back to when it is restored.
        int sx, sy, sw, sh;
        // A 400 wide window on a 1920 wide screen at 0 gets x = 760.
        Fl::screen_xywh(sx, sy, sw, sh);
        window->position(sx + (sw - window->w()) / 2, sy + (sh - window->h()) / 2);
    }

    WithServerGrabbed(fl_display, [&] {
        if (settings.minimized)
            window->iconize();
        else
            window->show();
        // Valid only now: the X window exists once shown or iconized.
        Window const xid = fl_xid(window.get());
        if (settings.dialog_frame)
            SetFixedDialogFrame(fl_display, xid);
    });
    if (settings.busy_cursor)
        window->default_cursor(FL_CURSOR_WAIT);
    return window;
}

}
