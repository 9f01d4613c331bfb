// The desktop module installed as a file of its own, found from where the
// program lies: DESKTOP_MODULE_FROM_PROGRAM is the path from the programs'
// folder to the module's (bin to lib/<arch>/tilescribe), fixed when the
// program is built, so that any prefix, a DESTDIR and an unpacked package
// all find it. A build tree keeps the module beside the program instead.
#include "platform/linux/desktop_module_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char ModuleName[] = "tilescribe_desktop.so";

// The folder of the running program, or "" with the reason.
std::string ProgramFolder(std::string& reason)
{
    char path[PATH_MAX];
    ssize_t const n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        reason = std::string("/proc/self/exe: ") + std::strerror(errno);
        return {};
    }
    std::string program(path, size_t(n));
    return program.substr(0, program.rfind('/') + 1);
}

}

void* OpenDesktopModuleFile(std::string& reason)
{
    std::string const folder = ProgramFolder(reason);
    if (folder.empty())
        return nullptr;
    std::string path = folder + DESKTOP_MODULE_FROM_PROGRAM + "/" + ModuleName;
    if (::access(path.c_str(), F_OK) != 0 && ::access((folder + ModuleName).c_str(), F_OK) == 0)
        path = folder + ModuleName;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        char const* error = ::dlerror();
        reason = error ? error : "dlopen failed";
    }
    return module;
}

}
