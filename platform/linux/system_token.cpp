#include "platform/temporary_files.h"

#include <fstream>
#include <sys/stat.h>

namespace platform {

std::string const& ThisSystemToken()
{
    // A process number means something only within one boot of one machine
    // and one PID namespace: a container has its own, where the entry point
    // is always process 1.
    static std::string const token = [] {
        std::string boot;
        std::ifstream("/proc/sys/kernel/random/boot_id") >> boot;
        struct stat ns;
        if (boot.empty() || ::stat("/proc/self/ns/pid", &ns) != 0)
            return SystemToken("");
        return SystemToken(boot + "/" + std::to_string(ns.st_dev) + ":" + std::to_string(ns.st_ino));
    }();
    return token;
}

}
