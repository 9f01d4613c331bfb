// Reports, from the Windows side, the windows another program shows: its
// status window (found by its class, TfrmTilescribe), the application's
// window that owns it, and the message box of a caption with, on a line of
// its own, where it lies; and the screen's size. One line each,
// "name=value" pairs, or "none" when there is no such window. (Where a window goes when restored, and its icons and cursor,
// Wine answers only to the program that owns them; the test sees those on
// the X side.)
//   window_probe <caption of the message box>
#include "platform/command_line.h"
#include "platform/win32/wide_text.h"

#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::string Text(HWND window)
{
    wchar_t text[512];
    int const n = ::GetWindowTextW(window, text, 512);
    return platform::Narrow(std::wstring_view(text, size_t(n > 0 ? n : 0)));
}

std::string Flag(bool b)
{
    return b ? "1" : "0";
}

void ReportStatusWindow()
{
    HWND const w = ::FindWindowW(L"TfrmTilescribe", nullptr);
    if (!w) {
        std::puts("status none");
        return;
    }
    LONG const style = ::GetWindowLongW(w, GWL_STYLE);
    LONG const ex_style = ::GetWindowLongW(w, GWL_EXSTYLE);
    // An owned window without WS_EX_APPWINDOW gets no taskbar button.
    bool const taskbar = !::GetWindow(w, GW_OWNER) || (ex_style & WS_EX_APPWINDOW);
    bool const fixed_frame = (style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU)
        && !(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    std::printf("status caption=%s visible=%s iconic=%s taskbar=%s fixed_frame=%s enabled=%s\n", Text(w).c_str(),
        Flag(::IsWindowVisible(w)).c_str(), Flag(::IsIconic(w)).c_str(), Flag(taskbar).c_str(),
        Flag(fixed_frame).c_str(), Flag(::IsWindowEnabled(w)).c_str());
    HWND const owner = ::GetWindow(w, GW_OWNER);
    if (!owner) {
        std::puts("application none");
        return;
    }
    // A visible window without an owner has a taskbar button.
    bool const button = ::IsWindowVisible(owner) && !::GetWindow(owner, GW_OWNER)
        && !(::GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    std::printf("application caption=%s taskbar=%s iconic=%s\n", Text(owner).c_str(), Flag(button).c_str(),
        Flag(::IsIconic(owner)).c_str());
}

void ReportMessageBox(std::wstring const& caption)
{
    HWND const box = ::FindWindowW(L"#32770", caption.c_str());
    if (!box) {
        std::puts("box none");
        return;
    }
    std::string buttons;
    for (int id : { IDOK, IDCANCEL, IDYES, IDNO }) {
        if (HWND button = ::GetDlgItem(box, id); button && ::IsWindowVisible(button))
            buttons += (buttons.empty() ? "" : ",") + Text(button);
    }
    HWND const focus_owner = ::GetForegroundWindow();
    bool const topmost = ::GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST;
    std::printf("box visible=%s owner=%s foreground=%s topmost=%s buttons=%s\n", Flag(::IsWindowVisible(box)).c_str(),
        ::GetWindow(box, GW_OWNER) ? "some" : "none", Flag(focus_owner == box).c_str(), Flag(topmost).c_str(),
        buttons.c_str());
    RECT frame {};
    ::GetWindowRect(box, &frame);
    std::printf("box_frame left=%ld top=%ld right=%ld bottom=%ld\n", frame.left, frame.top, frame.right, frame.bottom);
}

void ReportScreen()
{
    std::printf("screen width=%d height=%d\n", ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

}

int main(int argc, char** argv)
{
    platform::CommandLine const line = platform::ReadCommandLine(argc, argv);
    if (line.arguments.size() != 1)
        return 2;
    ReportStatusWindow();
    ReportMessageBox(platform::Widen(line.arguments[0]));
    ReportScreen();
    return 0;
}
