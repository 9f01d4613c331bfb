#pragma once
// Where the desktop module comes from. The standalone program carries it and
// runs it from a file in memory (carried_desktop_module.cpp); the
// distribution build installs it as a file of its own and finds it from
// where the program lies (installed_desktop_module.cpp). The build links one.
#include <string>

namespace platform {

// The module opened with dlopen, or nullptr with the reason.
void* OpenDesktopModuleFile(std::string& reason);

}
