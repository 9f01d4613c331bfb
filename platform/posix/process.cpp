#include "platform/process.h"

#include <csignal>

namespace platform {

void PrepareProcess()
{
    // A file size limit must show as a write error, not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

}
