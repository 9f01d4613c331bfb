#pragma once
// The desktop frontend is built as a module of its own, carried inside the
// executable and loaded only when a display is named, so that a run without
// one never loads the desktop libraries. This is the one function the module
// exports.
#include "platform/frontend.h"

namespace platform {

// The module's entry: OpenDesktopFrontend, with a frontend the caller owns.
using OpenDesktopModuleFrontend = Frontend* (*)(char const* application_title);

// The name the module exports it under.
inline constexpr char DesktopModuleEntry[] = "tilescribe_open_desktop_frontend";

// Loads the module and opens the desktop through it; nullptr when no display
// is named, the module cannot be loaded (the desktop libraries are missing),
// or the display cannot be opened. Where the desktop is part of the system
// (Windows) there is no module, and this opens the desktop directly.
std::unique_ptr<Frontend> LoadDesktopFrontend(std::string const& application_title);

}
