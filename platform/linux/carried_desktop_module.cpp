// The desktop module the program carries, run from a file in memory, so that
// the program stays one file that runs wherever it is copied.
#include "platform/linux/desktop_module_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

// The module's bytes, defined in desktop_module.S.
extern "C" uint8_t const ts_desktop_module_begin[];
extern "C" uint8_t const ts_desktop_module_end[];

namespace platform {

namespace {

// Kernels that can refuse to run code from a memory file want it asked for.
constexpr unsigned ExecutableMemoryFile = 0x0010U; // MFD_EXEC

std::string SystemError(char const* call)
{
    return std::string(call) + ": " + std::strerror(errno);
}

// A file in memory holding the module, or -1 with the reason.
int ModuleInMemory(std::string& reason)
{
    int fd = ::memfd_create("tilescribe-desktop", MFD_CLOEXEC | ExecutableMemoryFile);
    if (fd < 0 && errno == EINVAL)
        fd = ::memfd_create("tilescribe-desktop", MFD_CLOEXEC);
    if (fd < 0) {
        reason = SystemError("memfd_create");
        return -1;
    }
    uint8_t const* p = ts_desktop_module_begin;
    while (p < ts_desktop_module_end) {
        ssize_t n = ::write(fd, p, size_t(ts_desktop_module_end - p));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            reason = n < 0 ? SystemError("writing the module") : "writing the module: nothing written";
            ::close(fd);
            return -1;
        }
        p += n;
    }
    return fd;
}

}

void* OpenDesktopModuleFile(std::string& reason)
{
    int fd = ModuleInMemory(reason);
    if (fd < 0)
        return nullptr;
    void* module = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (!module) {
        char const* error = ::dlerror();
        reason = error ? error : "dlopen failed";
    }
    return module;
}

}
