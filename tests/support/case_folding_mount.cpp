/*
 * Mounts a folder through a Python FUSE script and ties the unmount to the object's lifetime.
 * Unavailable tests for the Python module, then for the FUSE tool and device, then makes a real
 * trial mount, and keeps its first answer for the whole process.
 */
#include "tests/support/case_folding_mount.h"

#include "tests/support/bind_mount.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <stdexcept>

namespace testing_support {

namespace {

// Debian's own interpreter, where python3-fusepy is installed.
char const Python[] = "/usr/bin/python3";
char const Mirror[] = SOURCE_DIR "/tests/support/case_folding_mirror.py";

RunResult Mount(std::string const& store, std::string const& mount)
{
    return RunProgram(Python, { Python, Mirror, store, mount });
}

}

std::string const& CaseFoldingMount::Unavailable()
{
    // Plain texts are wrapped in std::string because a lambda with no stated return type must
    // return the same type everywhere.
    static std::string const reason = [] {
        if (RunProgram(Python, { Python, "-c", "import fusepy" }).exit_code != 0)
            return std::string("python3-fusepy is not installed (scripts/install-deps.sh installs it)");
        if (Fusermount().empty() || !Exists("/dev/fuse"))
            return std::string("this system has no FUSE");
        TempDir dir;
        std::filesystem::create_directory(dir / "store");
        std::filesystem::create_directory(dir / "mount");
        RunResult const r = Mount(dir / "store", dir / "mount");
        if (r.exit_code != 0)
            return "no FUSE file system can be mounted here: " + r.err;
        // The trial never becomes a CaseFoldingMount, so nothing else would unmount it.
        RunProgram(Fusermount(), { "fusermount", "-u", dir / "mount" });
        return std::string();
    }();
    return reason;
}

CaseFoldingMount::CaseFoldingMount(std::string const& store, std::string const& mount)
    : mount_(mount)
{
    RunResult const r = Mount(store, mount);
    if (r.exit_code != 0)
        throw std::runtime_error("the case-folding mirror failed: " + r.err);
}

CaseFoldingMount::~CaseFoldingMount()
{
    RunProgram(Fusermount(), { "fusermount", "-u", mount_ });
}

}
