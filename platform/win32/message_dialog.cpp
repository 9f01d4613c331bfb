#include "platform/win32/message_dialog.h"

#include "platform/win32/message_layout.h"
#include "platform/win32/wide_text.h"

#include <cstring>
#include <windows.h>

namespace platform {

namespace {

UINT StyleOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::ErrorMessage:
        return MB_OK | MB_ICONERROR;
    case DialogKind::PlainMessage:
        return MB_OK | MB_ICONINFORMATION;
    case DialogKind::UnexpectedError:
        return MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON1;
    }
    return MB_OK;
}

void CopyToClipboard(HWND owner, std::wstring const& text)
{
    if (!::OpenClipboard(owner))
        return;
    ::EmptyClipboard();
    size_t const bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
        ::GlobalUnlock(memory);
        if (!::SetClipboardData(CF_UNICODETEXT, memory))
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
}

// The box on screen while it is open; the program shows one at a time.
struct OpenBox {
    std::wstring text;
    HHOOK activation = nullptr;
    HHOOK keys = nullptr;
};
OpenBox* open_box = nullptr;

// When the box first shows: OK gets its accelerator, O, and the box stays
// above other windows (MB_TOPMOST alone is not honoured everywhere).
LRESULT CALLBACK OnActivation(int code, WPARAM w, LPARAM l)
{
    if (code == HCBT_ACTIVATE && open_box) {
        HWND const box = reinterpret_cast<HWND>(w);
        if (HWND const ok = ::GetDlgItem(box, IDOK))
            ::SetWindowTextW(ok, L"&OK");
        ::SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return ::CallNextHookEx(open_box ? open_box->activation : nullptr, code, w, l);
}

// Ctrl+C copies the message, as every dialog on the desktop does. The
// box's own copy (where there is one) would add its caption and buttons.
LRESULT CALLBACK OnDialogKey(int code, WPARAM w, LPARAM l)
{
    auto const* msg = reinterpret_cast<MSG const*>(l);
    if (code == MSGF_DIALOGBOX && open_box && msg->message == WM_KEYDOWN && msg->wParam == 'C'
        && ::GetKeyState(VK_CONTROL) < 0) {
        CopyToClipboard(msg->hwnd, open_box->text);
        return TRUE;
    }
    return ::CallNextHookEx(open_box ? open_box->keys : nullptr, code, w, l);
}

}

DialogResult RunMessageDialog(DialogKind kind, std::string const& caption, std::string const& text)
{
    OpenBox box;
    box.text = WithWindowsLineEnds(text);
    DWORD const thread = ::GetCurrentThreadId();
    box.activation = ::SetWindowsHookExW(WH_CBT, OnActivation, nullptr, thread);
    box.keys = ::SetWindowsHookExW(WH_MSGFILTER, OnDialogKey, nullptr, thread);
    open_box = &box;

    // The box has no owner: the status window is minimised, and a minimised
    // window hides the windows it owns. Task-modal still disables the status
    // window while the box is open. The box comes to the front, stays above
    // other windows (the status window too, should the user restore it) and
    // has a taskbar button of its own, so it cannot get lost. Escape and the
    // close box answer Cancel where there is one, OK otherwise.
    int const answer = ::MessageBoxW(nullptr, MessageBoxLayout(text).c_str(), Widen(caption).c_str(),
        StyleOf(kind) | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST);

    open_box = nullptr;
    ::UnhookWindowsHookEx(box.keys);
    ::UnhookWindowsHookEx(box.activation);
    return answer == IDOK ? DialogResult::Ok : DialogResult::Cancel;
}

}
