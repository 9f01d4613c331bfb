#pragma once
// The main window on Windows, shown as its settings say.
#include "platform/frontend.h"

#include <memory>
#include <string>
#include <windows.h>

namespace platform {

// The application's window, which owns the main window: an owned window
// gets no taskbar button of its own, and this one's button, captioned with
// the application title, stands for the application. It has no size, so it
// shows nothing but that button. Null when no window can be made.
HWND CreateHiddenOwner(std::string const& application_title);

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
