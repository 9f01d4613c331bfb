#pragma once
// The main window of the desktop presentation, shown as its settings say.
#include "platform/frontend.h"

#include <memory>

class Fl_Window;

namespace platform {

// Creates and shows the window; it stays until the returned object goes.
std::unique_ptr<Fl_Window> ShowDesktopMainWindow(FormSettings const& settings);

}
