#pragma once
// Opening the X display without hanging on a server that never answers and
// without the libraries' own complaints reaching standard error.
#include <X11/Xlib.h>

#include <string>

namespace platform {

// The display named by DISPLAY, or nullptr with the reason when there is
// none, it refuses us, it has not answered within a few seconds, or no
// thread can be made to wait for it.
Display* OpenDisplayPromptly(std::string& reason);

}
