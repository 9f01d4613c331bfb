#include "platform/x11/desktop_main_window.h"

#include "platform/x11/window_manager_hints.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace platform {

namespace {

class MainWindow final : public Fl_Window {
public:
    explicit MainWindow(FormSettings const& settings)
        : Fl_Window(settings.client_width, settings.client_height)
        , on_close_(settings.on_close)
    {
        end();
        copy_label(settings.caption.c_str());
        if (!settings.window_class.empty())
            xclass(settings.window_class.c_str());
        callback(Closed, this);
    }

private:
    // The window's callback also runs for Escape, which must not close it.
    static void Closed(Fl_Widget*, void* window)
    {
        auto* self = static_cast<MainWindow*>(window);
        if (Fl::event() == FL_CLOSE && self->on_close_)
            self->on_close_();
    }

    std::function<void()> on_close_;
};

}

std::unique_ptr<Fl_Window> ShowDesktopMainWindow(FormSettings const& settings)
{
    auto window = std::make_unique<MainWindow>(settings);
    if (settings.dialog_frame)
        window->size_range(window->w(), window->h(), window->w(), window->h());
    if (settings.centered) {
        // Also where the window comes back to when it is restored.
        int sx, sy, sw, sh;
        Fl::screen_xywh(sx, sy, sw, sh);
        window->position(sx + (sw - window->w()) / 2, sy + (sh - window->h()) / 2);
    }

    WithServerGrabbed(fl_display, [&] {
        if (settings.minimized)
            window->iconize();
        else
            window->show();
        Window const xid = fl_xid(window.get());
        if (settings.dialog_frame)
            SetFixedDialogFrame(fl_display, xid);
        if (settings.skip_taskbar)
            SetSkipTaskbar(fl_display, xid);
    });
    if (settings.busy_cursor)
        window->default_cursor(FL_CURSOR_WAIT);
    return window;
}

}
