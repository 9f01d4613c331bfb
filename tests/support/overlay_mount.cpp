/*
 * Mounts an overlay under a given folder and detaches it when the object goes. The probe and the
 * constructor share one mounting step, so the probe meets the same obstacles a test would.
 */
#include "tests/support/overlay_mount.h"

#include "tests/support/temp_dir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

namespace {

int Mount(std::string const& folder)
{
    for (char const* part : { "/lower", "/upper", "/work", "/merged" })
        std::filesystem::create_directory(folder + part);
    // The folder's path goes in unescaped, so it must hold no comma or colon, which separate
    // overlay options.
    std::string const options = "lowerdir=" + folder + "/lower,upperdir=" + folder + "/upper,workdir=" + folder + "/work";
    return ::mount("overlay", (folder + "/merged").c_str(), "overlay", 0, options.c_str());
}

}

std::string OverlayMount::Unavailable()
{
    // Tried once per process; later calls return the stored answer.
    static std::string const reason = [] {
        if (::geteuid() != 0)
            return std::string("mounting an overlay needs root");
        TempDir dir;
        if (Mount(dir.path()) != 0)
            return "no overlay can be mounted here: " + std::string(strerror(errno));
        ::umount2((dir / "merged").c_str(), MNT_DETACH);
        // The unmount comes before dir's destructor, which could not remove a busy mount point.
        return std::string();
    }();
    return reason;
}

OverlayMount::OverlayMount(std::string const& folder)
    : merged_(folder + "/merged")
{
    if (Mount(folder) != 0)
        throw std::runtime_error("mounting an overlay failed: " + std::string(strerror(errno)));
}

OverlayMount::~OverlayMount()
{
    ::umount2(merged_.c_str(), MNT_DETACH);
}

}
