/*
 * Shows one folder at a second place by running bindfs, and unmounts it with whichever fusermount
 * is found. A trial mount decides once per process whether this works. MountFuse consults that
 * answer before it creates its folders, then hands out a BindMount whose destructor unmounts.
 */
#include "tests/support/bind_mount.h"

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <stdexcept>

namespace testing_support {

namespace {

char const Bindfs[] = "/usr/bin/bindfs";

}

std::string Fusermount()
{
    for (char const* tool : { "/usr/bin/fusermount", "/usr/bin/fusermount3", "/bin/fusermount", "/bin/fusermount3" }) {
        if (Exists(tool))
            return tool;
    }
    return "";
}

std::string BindMount::Unavailable()
{
    if (!Exists(Bindfs) || Fusermount().empty())
        return "bindfs is not installed (scripts/install-deps.sh installs it)";
    if (!Exists("/dev/fuse"))
        return "this system has no FUSE device";
    // FUSE may be there and still refused (a container without the right to mount).
    TempDir dir;
    std::filesystem::create_directory(dir / "store");
    std::filesystem::create_directory(dir / "mount");
    RunResult const r = RunProgram(Bindfs, { "bindfs", dir / "store", dir / "mount" });
    if (r.exit_code != 0)
        return "bindfs cannot mount here: " + r.err;
    // No BindMount owns the trial mount, so it is taken down by hand here, before dir goes out of
    // scope.
    RunProgram(Fusermount(), { "fusermount", "-u", dir / "mount" });
    return "";
}

BindMount::BindMount(std::string const& store, std::string const& mount)
    : mount_(mount)
{
    RunResult const r = RunProgram(Bindfs, { "bindfs", store, mount });
    // Throwing from the constructor means the destructor never runs, so no unmount is tried for a
    // mount that failed.
    if (r.exit_code != 0)
        throw std::runtime_error("bindfs failed: " + r.err);
}

BindMount::~BindMount()
{
    RunProgram(Fusermount(), { "fusermount", "-u", mount_ });
}

std::string const& BindfsUnavailable()
{
    static std::string const reason = BindMount::Unavailable();
    return reason;
}

std::shared_ptr<BindMount> MountFuse(std::string const& folder)
{
    if (!BindfsUnavailable().empty())
        return nullptr;
    std::filesystem::create_directory(folder + "/store");
    std::filesystem::create_directory(folder + "/fuse");
    // The folder stays mounted until the last copy of this pointer is gone.
    return std::make_shared<BindMount>(folder + "/store", folder + "/fuse");
}

}
