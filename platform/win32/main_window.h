#pragma once
// The main window on Windows, shown as its settings say.
#include "platform/frontend.h"

#include <memory>
#include <windows.h>

namespace platform {

// An invisible window that owns the main window: an owned window gets no
// taskbar button of its own. Null when no window can be made.
HWND CreateHiddenOwner();

class MainWindow {
public:
    MainWindow(HWND owner, FormSettings const& settings);
    ~MainWindow();
    MainWindow(MainWindow const&) = delete;
    MainWindow& operator=(MainWindow const&) = delete;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);

    FormSettings settings_;
    HWND window_ = nullptr;
};

}
