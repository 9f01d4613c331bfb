#pragma once
// The main window of the desktop presentation, shown as its settings say.
#include "platform/desktop_module.h"

#include <memory>
#include <string>

class Fl_Window;

namespace platform {

// Creates and shows the window; it stays until the returned object goes.
// A window without a taskbar entry of its own still has one on X11, where
// there is no entry for the application as a whole: it stands for the
// application and carries its title.
std::unique_ptr<Fl_Window> ShowDesktopMainWindow(DesktopWindow const& settings, std::string const& application_title);

}
