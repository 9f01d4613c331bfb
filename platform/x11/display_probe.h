#pragma once
// Opening the X display without hanging on a server that never answers.
#include <X11/Xlib.h>

namespace platform {

// The display named by DISPLAY, or nullptr when there is none, it refuses
// us, or it has not answered within a few seconds.
Display* OpenDisplayPromptly();

}
