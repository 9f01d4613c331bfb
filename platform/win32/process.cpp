#include "platform/process.h"

#include <windows.h>

namespace platform {

void PrepareProcess()
{
    // A drive without a disk or a failing device would otherwise ask the
    // user in a window of the system's; a program run by scripts must get
    // the error instead.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}
