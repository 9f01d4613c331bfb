#include "platform/frontend.h"

#include "platform/win32/main_window.h"
#include "platform/win32/message_dialog.h"

#include <cmath>
#include <windows.h>

namespace platform {

namespace {

// A process without an interactive desktop (a service, a task that runs
// whether or not a user is logged on) lives in a window station nobody
// sees: a message box there would wait for ever.
bool InteractiveWindowStation()
{
    USEROBJECTFLAGS flags {};
    HWINSTA const station = ::GetProcessWindowStation();
    if (!station || !::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr))
        return true;
    return flags.dwFlags & WSF_VISIBLE;
}

void DispatchWaiting()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

class DesktopFrontend final : public Frontend {
public:
    explicit DesktopFrontend(HWND owner)
        : owner_(owner)
    {
    }

    bool ShowsWindows() const override { return true; }

    void ShowMainWindow(FormSettings const& settings) override { main_window_ = std::make_unique<MainWindow>(owner_, settings); }

    DialogResult ShowDialog(DialogKind kind, std::string const& caption, std::string const& text) override
    {
        return RunMessageDialog(kind, caption, text);
    }

    // Sleeps in the message loop until a message arrives or a thread timer
    // of the wanted length fires.
    void WaitForEvents(double seconds) override
    {
        MSG msg;
        if (seconds > 0 && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            UINT const ms = UINT(std::ceil(seconds * 1000));
            UINT_PTR const timer = ::SetTimer(nullptr, 0, ms, nullptr);
            if (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            ::KillTimer(nullptr, timer);
        }
        DispatchWaiting();
    }

private:
    HWND owner_;
    std::unique_ptr<MainWindow> main_window_;
};

}

std::unique_ptr<Frontend> OpenDesktopFrontend(std::string const& application_title)
{
    if (!InteractiveWindowStation())
        return nullptr;
    // Where no window can be made (no display behind the window station),
    // the standard-error presentation takes over.
    HWND const owner = CreateHiddenOwner(application_title);
    if (!owner)
        return nullptr;
    return std::make_unique<DesktopFrontend>(owner);
}

}
