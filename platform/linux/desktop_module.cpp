#include "platform/desktop_module.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// The module's bytes, defined in desktop_module.S.
extern "C" uint8_t const ts_desktop_module_begin[];
extern "C" uint8_t const ts_desktop_module_end[];

namespace platform {

namespace {

// Kernels that can refuse to run code from a memory file want it asked for.
constexpr unsigned ExecutableMemoryFile = 0x0010U; // MFD_EXEC

// A file in memory holding the module, or -1.
int ModuleInMemory()
{
    int fd = ::memfd_create("tilescribe-desktop", MFD_CLOEXEC | ExecutableMemoryFile);
    if (fd < 0 && errno == EINVAL)
        fd = ::memfd_create("tilescribe-desktop", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    uint8_t const* p = ts_desktop_module_begin;
    while (p < ts_desktop_module_end) {
        ssize_t n = ::write(fd, p, size_t(ts_desktop_module_end - p));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        p += n;
    }
    return fd;
}

}

std::unique_ptr<Frontend> LoadDesktopFrontend(std::string const& application_title)
{
    // Without a display named there is nothing to open, and the desktop
    // libraries are not worth loading.
    char const* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;

    int fd = ModuleInMemory();
    if (fd < 0)
        return nullptr;
    // The module stays loaded until the process ends: the frontend's code is in it.
    void* module = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (!module)
        return nullptr;
    auto open = reinterpret_cast<OpenDesktopModuleFrontend>(::dlsym(module, DesktopModuleEntry));
    if (!open)
        return nullptr;
    return std::unique_ptr<Frontend>(open(application_title.c_str()));
}

}
