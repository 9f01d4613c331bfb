#include "platform/frontend.h"

namespace platform {

// The desktop presentation is not built yet: every run uses standard error.
std::unique_ptr<Frontend> OpenDesktopFrontend(std::string const&)
{
    return nullptr;
}

}
