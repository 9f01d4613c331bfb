#include "platform/win32/main_window.h"

#include "platform/win32/wide_text.h"

namespace platform {

namespace {

wchar_t const OwnerClass[] = L"TilescribeOwner";

HINSTANCE Instance()
{
    return ::GetModuleHandleW(nullptr);
}

// The application's window: restoring its taskbar button restores the
// main window it owns.
LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_SYSCOMMAND && (w & 0xFFF0) == SC_RESTORE) {
        LRESULT const result = ::DefWindowProcW(window, message, w, l);
        auto const main = reinterpret_cast<HWND>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (main && ::IsIconic(main))
            ::ShowWindow(main, SW_RESTORE);
        return result;
    }
    return ::DefWindowProcW(window, message, w, l);
}

}

HWND CreateHiddenOwner(std::string const& application_title)
{
    WNDCLASSEXW c {};
    c.cbSize = sizeof c;
    c.lpfnWndProc = OwnerProcedure;
    c.hInstance = Instance();
    c.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    c.lpszClassName = OwnerClass;
    ::RegisterClassExW(&c);
    // A caption and a minimise box: what a taskbar button needs to show the
    // title and to be minimised and restored.
    return ::CreateWindowExW(0, OwnerClass, Widen(application_title).c_str(),
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr, nullptr, Instance(), nullptr);
}

MainWindow::MainWindow(HWND owner, FormSettings const& settings)
    : settings_(settings)
{
    std::wstring const class_name = Widen(settings.window_class);
    WNDCLASSEXW c {};
    c.cbSize = sizeof c;
    c.lpfnWndProc = Procedure;
    c.hInstance = Instance();
    c.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    c.hCursor = ::LoadCursorW(nullptr, settings.busy_cursor ? IDC_WAIT : IDC_ARROW);
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = class_name.c_str();
    ::RegisterClassExW(&c);

    // A dialog frame has a close box and no minimise, maximise or sizing.
    DWORD const style = settings.dialog_frame ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW;
    DWORD const ex_style = (settings.dialog_frame ? WS_EX_DLGMODALFRAME : 0) | (settings.skip_taskbar ? 0 : WS_EX_APPWINDOW);
    RECT frame { 0, 0, settings.client_width, settings.client_height };
    ::AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    int const width = frame.right - frame.left;
    int const height = frame.bottom - frame.top;

    window_ = ::CreateWindowExW(ex_style, class_name.c_str(), Widen(settings.caption).c_str(), style, CW_USEDEFAULT,
        CW_USEDEFAULT, width, height, settings.skip_taskbar ? owner : nullptr, nullptr, Instance(), nullptr);
    if (!window_)
        return;
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    // Shown with the place it takes when restored, minimised without taking
    // the focus from whatever the user works in.
    WINDOWPLACEMENT placement {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(window_, &placement);
    RECT& place = placement.rcNormalPosition;
    RECT work;
    if (settings.centered && ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        // Counted from the work area's corner, as the placement is.
        place.left = (work.right - work.left - width) / 2;
        place.top = (work.bottom - work.top - height) / 2;
    }
    place.right = place.left + width;
    place.bottom = place.top + height;
    placement.showCmd = settings.minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL;
    if (settings.skip_taskbar) {
        // The application's button comes with the window, in its state.
        ::SetWindowLongPtrW(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window_));
        ::ShowWindow(owner, settings.minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
    }
    ::SetWindowPlacement(window_, &placement);
}

MainWindow::~MainWindow()
{
    if (window_) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // The close box asks the program to end; the window itself stays until then.
    if (message == WM_CLOSE && self) {
        if (self->settings_.on_close)
            self->settings_.on_close();
        return 0;
    }
    return ::DefWindowProcW(window, message, w, l);
}

}
