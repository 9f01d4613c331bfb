// Faults met by the real program, each run in a scratch folder of its own:
// the message names the file and the cause, the exit code is 0, no file but
// the output changes, and neither a temporary file nor an old picture that a
// caller could take for this run's is left behind.
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/temporary_files.h"
#include "render/map_data.h"
#include "tests/support/bind_mount.h"
#include "tests/support/case_folding_mount.h"
#include "tests/support/case_name.h"
#include "tests/support/map_file.h"
#include "tests/support/overlay_mount.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::string const SmallMap = MapBytes(6, 6);
std::string const OldPicture = "an old picture";
// The 5 x 5 cells that Draw asks for.
std::string const DrawnSize = "200 x 200";

// The unexpected-error dialog as standard error shows it.
std::string Dialog(std::string const& message)
{
    return "tilescribe: " + message + ".\n";
}

// With the system's cause where there is one.
std::string CannotCreate(std::string const& name, std::string const& cause = "")
{
    return Dialog("Unable to create file \"" + name + "\"" + (cause.empty() ? "" : ": " + cause));
}

std::string CannotOpen(std::string const& name, std::string const& cause)
{
    return Dialog("Unable to open file \"" + name + "\": " + cause);
}

std::string IsTheMap(std::string const& output)
{
    return "Error: Error: Output bitmap file " + output + " is the input map file. ";
}

std::string MapMissing(std::string const& name)
{
    return "Error: Error: Map file " + name + " does not exist. ";
}

// The 5 x 5 cells at the top left of the map, into the output.
std::vector<std::string> Draw(std::string const& output, std::string const& map = "map.map")
{
    return { "Y", map, output, "0", "0", "4", "4" };
}

// One run of the program in the scratch folder, which holds map.map (6 x 6
// cells) and is the run's working folder.
struct Scenario {
    std::vector<std::string> args;
    std::string message;        // part of standard error; "" when nothing may be printed
    std::set<std::string> left; // what the folder holds afterwards
    RunOptions options = {};
    std::function<void(std::string const& folder)> check = {};
    std::shared_ptr<void> keep = {}; // what must last while the program runs
    std::string skip = {};           // why the case cannot run here
};

struct Fault {
    char const* name;
    std::function<Scenario(std::string const& folder)> setup;
};

void PrintTo(Fault const& fault, std::ostream* out)
{
    *out << fault.name;
}

// A Unix socket: an existing file that no one can open.
void PutSocket(std::string const& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// An X display that takes connections and never says a word: a listener on
// the display's TCP port whose connections the kernel accepts and nobody
// reads.
struct SilentDisplay {
    int fd = -1;
    int number = -1;

    SilentDisplay()
    {
        for (int n = 40; n < 100 && number < 0; ++n) {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(uint16_t(6000 + n));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0) {
                number = n;
            } else {
                ::close(fd);
                fd = -1;
            }
        }
    }
    ~SilentDisplay()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string NeedsRoot(char const* what)
{
    return ::geteuid() == 0 ? "" : std::string(what) + " needs root";
}

// A temporary that a run of this system, killed, left in the writing folder.
std::string KilledRunsTemporary()
{
    return std::string(platform::WritingFolder) + "/" + platform::TemporaryName(platform::ThisSystemToken(), 999999999, 0);
}

// Setups shared by several cases.
Scenario OldPictureThenArguments(std::string const& f, std::vector<std::string> const& args, std::string const& message)
{
    WriteFile(f + "/out.bmp", OldPicture);
    return { args, message, { "map.map" } };
}

Scenario LinkToSomethingElse(std::string const& f, std::function<void(std::string const&)> const& make_target,
    std::set<std::string> left)
{
    make_target(f);
    fs::create_symlink("target", f + "/link");
    left.insert({ "map.map", "link" });
    return { Draw("link"), CannotCreate("link"), left, {}, [](std::string const& t) {
                EXPECT_TRUE(fs::is_symlink(t + "/link"));
            } };
}

Scenario InPlaceAsNobody(std::string const& f, mode_t folder_mode, std::vector<std::string> const& args, std::string const& message)
{
    fs::create_directory(f + "/shared");
    WriteFile(f + "/shared/out.bmp", OldPicture);
    ::chmod((f + "/shared").c_str(), folder_mode);
    ::chmod((f + "/shared/out.bmp").c_str(), 0666);
    Scenario run { args, message, { "map.map", "shared/", "shared/out.bmp" } };
    run.options.as_nobody = true;
    run.skip = NeedsRoot("an old output of another user");
    if (run.skip.empty())
        run.skip = CannotRunAsNobody();
    return run;
}

// One file under two names that the system tells apart: the map is given
// under one and the output under the other.
Scenario MapUnderTwoNames(std::string const& map, std::string const& output, std::set<std::string> left,
    std::shared_ptr<void> mount, std::string const& skip)
{
    Scenario run { Draw(output, map), IsTheMap(output), std::move(left) };
    run.keep = std::move(mount);
    run.skip = skip;
    run.check = [map](std::string const& t) { EXPECT_EQ(ReadFile(t + "/" + map), SmallMap) << "the map must survive"; };
    return run;
}

// upper/m.map, shown at merged/m.map.
Scenario OverlayMap(std::string const& f, std::string const& map, std::string const& output)
{
    std::string const skip = OverlayMount::Unavailable();
    std::shared_ptr<void> mount;
    if (skip.empty()) {
        fs::create_directory(f + "/upper");
        WriteFile(f + "/upper/m.map", SmallMap);
        mount = std::make_shared<OverlayMount>(f);
    }
    return MapUnderTwoNames(map, output,
        { "map.map", "lower/", "upper/", "upper/m.map", "work/", "work/work/", "merged/", "merged/m.map" }, mount, skip);
}

// store/m.map, shown at fuse/m.map.
Scenario FuseMap(std::string const& f, std::string const& map, std::string const& output)
{
    std::shared_ptr<void> mount = MountFuse(f);
    if (mount)
        WriteFile(f + "/store/m.map", SmallMap);
    return MapUnderTwoNames(map, output, { "map.map", "store/", "store/m.map", "fuse/", "fuse/m.map" }, mount,
        BindfsUnavailable());
}

// store/m.map, shown at ci/M.MAP and ci/m.map alike.
Scenario CaseFoldingMap(std::string const& f, std::string const& map, std::string const& output)
{
    std::string const skip = CaseFoldingMount::Unavailable();
    std::shared_ptr<void> mount;
    if (skip.empty()) {
        fs::create_directory(f + "/store");
        fs::create_directory(f + "/ci");
        WriteFile(f + "/store/m.map", SmallMap);
        mount = std::make_shared<CaseFoldingMount>(f + "/store", f + "/ci");
    }
    return MapUnderTwoNames(map, output, { "map.map", "store/", "store/m.map", "ci/", "ci/m.map" }, mount, skip);
}

// A sticky folder that everyone may write, shared/, holding a link that
// nobody owns to victim.bmp, a file of ours beside it.
Scenario PlantedLink(std::string const& f, std::vector<std::string> const& args, std::string const& message)
{
    fs::create_directory(f + "/shared");
    ::chmod((f + "/shared").c_str(), 01777);
    WriteFile(f + "/victim.bmp", OldPicture);
    fs::create_symlink("../victim.bmp", f + "/shared/link.bmp");
    Scenario run { args, message, { "map.map", "shared/", "shared/link.bmp", "victim.bmp" }, {},
        [](std::string const& t) {
            EXPECT_EQ(ReadFile(t + "/victim.bmp"), OldPicture);
            EXPECT_TRUE(fs::is_symlink(t + "/shared/link.bmp"));
        } };
    run.skip = NeedsRoot("a link of another user");
    if (run.skip.empty() && ::lchown((f + "/shared/link.bmp").c_str(), 65534, 65534) != 0)
        run.skip = "the link cannot be given to nobody";
    return run;
}

// A writer that feeds the map into the named pipe once the program opens it.
std::shared_ptr<void> FeedPipe(std::string const& pipe, std::string const& bytes)
{
    auto writer = std::make_shared<std::thread>([pipe, bytes] {
        int const fd = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
            ::close(fd);
        }
    });
    // Should the program never open the pipe, a reader of our own lets the
    // writer finish.
    return std::shared_ptr<void>(nullptr, [writer, pipe](void*) {
        int const fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer->join();
        if (fd >= 0)
            ::close(fd);
    });
}

// A device node made in the scratch folder.
Scenario DeviceAsMap(std::string const& f, unsigned major, unsigned minor)
{
    bool const made = ::mknod((f + "/device").c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
    Scenario run { Draw("out.bmp", "device"), CannotOpen("device", "it is a device, not a file"), { "map.map", "device" } };
    // Read as a terminal, it would wait for a line.
    run.options.deadline_seconds = 60;
    if (!made)
        run.skip = "no device node can be made here";
    return run;
}

Fault const Faults[] = {
    // Output that cannot be written.
    { "output folder missing", [](std::string const&) {
         return Scenario { Draw("missing/out.bmp"), CannotCreate("missing/out.bmp", "No such file or directory"), { "map.map" } };
     } },
    { "output is a folder", [](std::string const& f) {
         fs::create_directory(f + "/pictures");
         return Scenario { Draw("pictures"), CannotCreate("pictures"), { "map.map", "pictures/" } };
     } },
    { "output is a named pipe", [](std::string const& f) {
         ::mkfifo((f + "/pipe").c_str(), 0644);
         return Scenario { Draw("pipe"), CannotCreate("pipe"), { "map.map", "pipe" }, {},
             [](std::string const& t) { EXPECT_TRUE(fs::is_fifo(t + "/pipe")); } };
     } },
    { "output folder not writable", [](std::string const& f) {
         fs::create_directory(f + "/locked");
         ::chmod((f + "/locked").c_str(), 0755);
         Scenario run { Draw("locked/out.bmp"), CannotCreate("locked/out.bmp", "Permission denied"), { "map.map", "locked/" } };
         run.options.as_nobody = true;
         run.skip = CannotRunAsNobody();
         return run;
     } },
    { "file size limit reached mid-write", [](std::string const& f) {
         // 25 cells make 120054 bytes; the limit is 100 blocks of 512 bytes.
         WriteFile(f + "/out.bmp", OldPicture);
         Scenario run { Draw("out.bmp"), Dialog("Unable to write file \"out.bmp\": File too large"), { "map.map" } };
         run.options.rlimit_shell = "ulimit -f 100";
         return run;
     } },
    { "input map given as output", [](std::string const&) {
         return Scenario { Draw("map.map"), "Output bitmap file map.map is the input map file", { "map.map" } };
     } },
    // One file under two names that the system tells apart: the map is
    // neither deleted nor replaced, in both directions.
    { "the map given by its upper name, its overlay name as output", [](std::string const& f) {
         return OverlayMap(f, "upper/m.map", "merged/m.map");
     } },
    { "the map given by its overlay name, its upper name as output", [](std::string const& f) {
         return OverlayMap(f, "merged/m.map", "upper/m.map");
     } },
    { "the map given by its own name, its FUSE mirror as output", [](std::string const& f) {
         return FuseMap(f, "store/m.map", "fuse/m.map");
     } },
    { "the map given through a FUSE mirror, its own name as output", [](std::string const& f) {
         return FuseMap(f, "fuse/m.map", "store/m.map");
     } },
    { "the map given by its own name, another case of it through a case-insensitive FUSE folder as output", [](std::string const& f) { return CaseFoldingMap(f, "store/m.map", "ci/M.MAP"); } },
    { "the map given through a case-insensitive FUSE folder in another case, its own name as output", [](std::string const& f) { return CaseFoldingMap(f, "ci/M.MAP", "store/m.map"); } },
    { "a copy of the map as output", [](std::string const& f) {
         // Nothing tells a copy from a second name that the system does not
         // recognise: it is kept as the map would be.
         WriteFile(f + "/copy.bmp", SmallMap);
         Scenario run { Draw("copy.bmp"), IsTheMap("copy.bmp"), { "map.map", "copy.bmp" } };
         run.check = [](std::string const& t) { EXPECT_EQ(ReadFile(t + "/copy.bmp"), SmallMap); };
         return run;
     } },
    { "output a second name of the input map", [](std::string const& f) {
         fs::create_hard_link(f + "/map.map", f + "/same.bmp");
         return Scenario { Draw("same.bmp"), "Output bitmap file same.bmp is the input map file", { "map.map", "same.bmp" } };
     } },

    // Maps that cannot be read.
    { "map file unreadable", [](std::string const& f) {
         WriteFile(f + "/secret.map", SmallMap);
         ::chmod((f + "/secret.map").c_str(), 0);
         Scenario run { Draw("out.bmp", "secret.map"), CannotOpen("secret.map", "Permission denied"), { "map.map", "secret.map" } };
         run.options.as_nobody = true;
         run.skip = CannotRunAsNobody();
         return run;
     } },
    { "map file present at the check but not to be opened", [](std::string const& f) {
         // What a map that vanishes after the check meets: the open fails,
         // and the system's text for the failure is shown.
         PutSocket(f + "/map.sock");
         return Scenario { Draw("out.bmp", "map.sock"), CannotOpen("map.sock", "No such device or address"), { "map.map", "map.sock" } };
     } },

    { "map file a device", [](std::string const& f) {
         return DeviceAsMap(f, 1, 3); // the null device
     } },
    { "map file a terminal", [](std::string const& f) {
         return DeviceAsMap(f, 5, 0); // the process's terminal
     } },
    { "map file a named pipe is read as a stream", [](std::string const& f) {
         ::mkfifo((f + "/pipe.map").c_str(), 0644);
         Scenario run { Draw("out.bmp", "pipe.map"), "", { "map.map", "pipe.map", "out.bmp" }, {},
             [](std::string const& t) { EXPECT_EQ(PictureSize(t + "/out.bmp"), DrawnSize); } };
         run.keep = FeedPipe(f + "/pipe.map", SmallMap);
         run.options.deadline_seconds = 60;
         return run;
     } },
    { "map path longer than the system allows", [](std::string const&) {
         std::string name;
         while (name.size() < 4200)
             name += "./";
         name += "map.map";
         return Scenario { Draw("out.bmp", name), CannotOpen(name, "File name too long"), { "map.map" } };
     } },

    // Links at the output's name are judged by what they lead to.
    { "link to a folder", [](std::string const& f) {
         return LinkToSomethingElse(f, [](std::string const& t) { fs::create_directory(t + "/target"); }, { "target/" });
     } },
    { "link to a named pipe", [](std::string const& f) {
         return LinkToSomethingElse(f, [](std::string const& t) { ::mkfifo((t + "/target").c_str(), 0644); }, { "target" });
     } },
    { "link to a socket", [](std::string const& f) {
         return LinkToSomethingElse(f, [](std::string const& t) { PutSocket(t + "/target"); }, { "target" });
     } },
    { "link to a device", [](std::string const& f) {
         // The null device, made in the scratch folder.
         bool const made = ::mknod((f + "/device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         fs::create_symlink("device", f + "/target");
         Scenario run = LinkToSomethingElse(f, [](std::string const&) {}, { "device", "target" });
         run.check = [](std::string const& t) {
             EXPECT_TRUE(fs::is_symlink(t + "/link"));
             EXPECT_TRUE(fs::is_character_file(t + "/device"));
         };
         if (!made)
             run.skip = "no device node can be made here";
         return run;
     } },
    { "links that go round in a circle", [](std::string const& f) {
         fs::create_symlink("link", f + "/target");
         Scenario run = LinkToSomethingElse(f, [](std::string const&) {}, { "target" });
         run.message = CannotCreate("link", "Too many levels of symbolic links");
         return run;
     } },
    { "link to a file is written through", [](std::string const& f) {
         fs::create_directory(f + "/pictures");
         WriteFile(f + "/pictures/out.bmp", OldPicture);
         fs::create_symlink("pictures/out.bmp", f + "/link.bmp");
         return Scenario { Draw("link.bmp"), "", { "map.map", "link.bmp", "pictures/", "pictures/out.bmp" }, {},
             [](std::string const& t) {
                 EXPECT_TRUE(fs::is_symlink(t + "/link.bmp"));
                 EXPECT_EQ(PictureSize(t + "/pictures/out.bmp"), DrawnSize);
             } };
     } },
    { "dangling link into a folder is written through", [](std::string const& f) {
         fs::create_directory(f + "/pictures");
         fs::create_symlink(f + "/pictures/new.bmp", f + "/link.bmp");
         return Scenario { Draw("link.bmp"), "", { "map.map", "link.bmp", "pictures/", "pictures/new.bmp" }, {},
             [](std::string const& t) {
                 EXPECT_TRUE(fs::is_symlink(t + "/link.bmp"));
                 EXPECT_EQ(PictureSize(t + "/pictures/new.bmp"), DrawnSize);
             } };
     } },
    { "dangling link into a missing folder", [](std::string const& f) {
         fs::create_symlink("missing/new.bmp", f + "/link.bmp");
         return Scenario { Draw("link.bmp"), CannotCreate("link.bmp", "No such file or directory"), { "map.map", "link.bmp" } };
     } },
    { "the folder link the map is read through, as output", [](std::string const& f) {
         fs::create_directory(f + "/maps");
         WriteFile(f + "/maps/m.map", SmallMap);
         fs::create_symlink("maps", f + "/x");
         return Scenario { Draw("x", "x/m.map"), CannotCreate("x"), { "map.map", "maps/", "maps/m.map", "x" }, {},
             [](std::string const& t) {
                 EXPECT_TRUE(fs::is_symlink(t + "/x"));
                 EXPECT_EQ(ReadFile(t + "/maps/m.map"), SmallMap);
             } };
     } },

    // A link that another user planted in a sticky folder is not followed,
    // as the kernel refuses it with fs.protected_symlinks.
    { "another user's link in a sticky folder", [](std::string const& f) {
         return PlantedLink(f, Draw("shared/link.bmp"), CannotCreate("shared/link.bmp", "Permission denied"));
     } },
    { "another user's link in a sticky folder, the run failing", [](std::string const& f) {
         return PlantedLink(f, Draw("shared/link.bmp", "none.map"), MapMissing("none.map"));
     } },

    // Once the output's name is known, no old picture survives a failure.
    { "old picture, three arguments", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp" }, Dialog("\"\" is an invalid integer"));
     } },
    { "old picture, numbers missing", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp", "0", "0" }, Dialog("\"\" is an invalid integer"));
     } },
    { "old picture, a number that is not one", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp", "abc", "0", "4", "4" },
             Dialog("\"abc\" is an invalid integer"));
     } },
    { "old picture, a number beyond 32 bits", [](std::string const& f) {
         return OldPictureThenArguments(f, { "Y", "map.map", "out.bmp", "0", "4294967296", "4", "4" },
             Dialog("\"4294967296\" is an invalid integer"));
     } },

    // An old output that may be written but not replaced.
    { "another user's file in a sticky folder is written in place", [](std::string const& f) {
         Scenario run = InPlaceAsNobody(f, 01777, Draw("shared/out.bmp"), "");
         run.check = [](std::string const& t) {
             EXPECT_EQ(PictureSize(t + "/shared/out.bmp"), DrawnSize);
             struct stat st;
             ASSERT_EQ(::stat((t + "/shared/out.bmp").c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, 0u) << "the file was replaced, not written in place";
         };
         return run;
     } },
    { "another user's file in a sticky folder is cut when the run fails", [](std::string const& f) {
         Scenario run = InPlaceAsNobody(f, 01777, Draw("shared/out.bmp", "none.map"), MapMissing("none.map"));
         run.check = [](std::string const& t) { EXPECT_EQ(fs::file_size(t + "/shared/out.bmp"), 0u); };
         return run;
     } },
    { "a writable file in a folder that may not be written is written in place", [](std::string const& f) {
         Scenario run = InPlaceAsNobody(f, 0755, Draw("shared/out.bmp"), "");
         run.check = [](std::string const& t) { EXPECT_EQ(PictureSize(t + "/shared/out.bmp"), DrawnSize); };
         return run;
     } },

    // A folder without unnamed temporary files: the hidden temporary goes too.
    { "written on a folder without unnamed temporary files", [](std::string const& f) {
         Scenario run { Draw("fuse/out.bmp"), "", { "map.map", "store/", "store/out.bmp", "fuse/", "fuse/out.bmp" } };
         run.keep = MountFuse(f);
         run.skip = BindfsUnavailable();
         return run;
     } },
    { "file size limit on a folder without unnamed temporary files", [](std::string const& f) {
         Scenario run { Draw("fuse/out.bmp"), Dialog("Unable to write file \"fuse/out.bmp\": File too large"),
             { "map.map", "store/", "fuse/" } };
         run.keep = MountFuse(f);
         run.skip = BindfsUnavailable();
         if (run.skip.empty())
             WriteFile(f + "/store/out.bmp", OldPicture);
         run.options.rlimit_shell = "ulimit -f 100";
         return run;
     } },

    // What a run stopped by SIGKILL or a power cut left, the next run into the
    // folder removes, whatever the file system; never a file it reads.
    { "a killed run's temporary", [](std::string const& f) {
         fs::create_directory(f + "/.tilescribe-writing");
         WriteFile(f + "/" + KilledRunsTemporary(), "half a picture");
         WriteFile(f + "/.tilescribe-writing/x-0", "another program's");
         return Scenario { Draw("out.bmp"), "", { "map.map", "out.bmp", ".tilescribe-writing/", ".tilescribe-writing/x-0" } };
     } },
    { "a map named like a temporary, on a folder without unnamed temporary files", [](std::string const& f) {
         Scenario run { Draw("fuse/out.bmp", "fuse/" + KilledRunsTemporary()), "",
             { "map.map", "store/", "store/out.bmp", "store/.tilescribe-writing/", "store/" + KilledRunsTemporary(),
                 "fuse/", "fuse/out.bmp", "fuse/.tilescribe-writing/", "fuse/" + KilledRunsTemporary() } };
         run.keep = MountFuse(f);
         run.skip = BindfsUnavailable();
         if (run.skip.empty()) {
             fs::create_directory(f + "/store/.tilescribe-writing");
             WriteFile(f + "/store/" + KilledRunsTemporary(), SmallMap);
         }
         return run;
     } },

    // The hidden name fits wherever the output's own name fits.
    { "a path of 4,094 bytes", [](std::string const& f) {
         std::string folder = f;
         std::set<std::string> left = { "map.map" };
         std::string relative;
         while (folder.size() + 1 + 250 + 6 < 4094) {
             folder += "/" + std::string(250, 'd');
             relative += std::string(250, 'd') + "/";
             left.insert(relative);
         }
         std::string const last(4094 - folder.size() - 1 - 6, 'e');
         folder += "/" + last;
         relative += last + "/";
         left.insert(relative);
         left.insert(relative + "x.bmp");
         fs::create_directories(folder);
         std::string const out = folder + "/x.bmp";
         EXPECT_EQ(out.size(), 4094u);
         return Scenario { Draw(out), "", left };
     } },

    // The process itself.
    { "a display that never answers", [](std::string const& f) {
         WriteFile(f + "/out.bmp", OldPicture);
         auto display = std::make_shared<SilentDisplay>();
         Scenario run { Draw("out.bmp", "none.map"), MapMissing("none.map"), { "map.map" } };
         run.options.set_env = { "DISPLAY=127.0.0.1:" + std::to_string(display->number) };
         // The thread left waiting on the silent server cannot be stopped by
         // LeakSanitizer's check at exit, which then fails the run; leaks
         // are not what this case is about.
         if (AddressSanitizer)
             run.options.set_env.push_back("ASAN_OPTIONS=detect_leaks=0");
         run.options.deadline_seconds = 60;
         run.keep = display;
         if (display->number < 0)
             run.skip = "no display port from 6040 to 6099 is free";
         return run;
     } },
    { "standard error a pipe nobody reads", [](std::string const& f) {
         WriteFile(f + "/out.bmp", OldPicture);
         Scenario run { Draw("out.bmp", "none.map"), "", { "map.map" } };
         run.options.stderr_unread = true;
         return run;
     } },
    { "no file descriptor left for the output", [](std::string const&) {
         Scenario run { Draw("out.bmp"), CannotCreate("out.bmp", "Too many open files"), { "map.map" } };
         run.options.rlimit_shell = "ulimit -n 4";
         if (AddressSanitizer)
             run.skip = "the sanitizers' checks need descriptors of their own";
         return run;
     } },
    { "a stack of 24 KiB", [](std::string const&) {
         Scenario run { Draw("out.bmp"), "", { "map.map", "out.bmp" }, {},
             [](std::string const& t) { EXPECT_EQ(PictureSize(t + "/out.bmp"), DrawnSize); } };
         run.options.rlimit_shell = "ulimit -s 24";
         if (AddressSanitizer)
             run.skip = "AddressSanitizer's frames and the loader's lazy binding do not fit in 24 KiB";
         return run;
     } },
};

}

// Each case of the table is a test of its own, named for it.
class FaultCase : public testing::TestWithParam<Fault> { };

TEST_P(FaultCase, GivesItsMessageAndLeavesNoFile)
{
    Fault const& fault = GetParam();
    TempDir dir;
    // Runs as nobody must reach the folder and read the map.
    ::chmod(dir.path().c_str(), 0755);
    WriteFile(dir / "map.map", SmallMap);
    Scenario run = fault.setup(dir.path());
    if (!run.skip.empty())
        GTEST_SKIP() << fault.name << ": " << run.skip;
    run.options.cwd = dir.path();

    RunResult const r = RunTilescribe(run.args, run.options);

    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "");
    if (run.message.empty())
        EXPECT_EQ(r.err, "");
    else
        EXPECT_NE(r.err.find(run.message), std::string::npos) << r.err;
    EXPECT_EQ(Listing(dir.path()), run.left);
    EXPECT_EQ(ReadFile(dir / "map.map"), SmallMap) << "the map must survive";
    if (run.check)
        run.check(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultCase, testing::ValuesIn(Faults),
    [](testing::TestParamInfo<Fault> const& info) { return CaseName(info.param.name); });

// The run's stats of a map, as strace -P names them, up to its opening.
size_t StatsBeforeOpening(std::string const& map, std::vector<std::string> const& args, RunOptions const& options)
{
    TempDir trace;
    std::vector<std::string> argv = { "strace", "-f", "-qq", "-P", map, "-e", "trace=newfstatat,openat", "-o", trace / "calls" };
    argv.insert(argv.end(), args.begin(), args.end());
    RunProgram("/usr/bin/strace", argv, options);
    std::string const calls = ReadFile(trace / "calls");
    size_t const opened = calls.find("openat(");
    size_t stats = 0;
    for (size_t at = calls.find("newfstatat("); at < opened; at = calls.find("newfstatat(", at + 1))
        ++stats;
    return stats;
}

// A map that vanishes between the run's check and the reader's own look at
// it: the reader raises, and the run shows the plain message it always has,
// then, the map being empty, the rectangle out of range; nothing is written.
// The reader's look, the last stat but one before the map is opened, is made
// to find nothing by strace.
TEST(Faults, MapGoneAtTheReadersLookGivesThePlainMessageThenOutOfRange)
{
    if (!fs::exists("/usr/bin/strace"))
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh test)";
    TempDir dir;
    std::string const map = dir / "map.map";
    WriteFile(map, SmallMap);
    std::vector<std::string> const run = { TILESCRIBE_BINARY, "Y", map, dir / "out.bmp", "0", "0", "4", "4" };
    RunOptions options;
    if (AddressSanitizer)
        options.set_env.push_back("ASAN_OPTIONS=detect_leaks=0"); // LeakSanitizer cannot check a traced process

    size_t const stats = StatsBeforeOpening(map, run, options);
    ASSERT_GE(stats, 2u);
    std::vector<std::string> argv = { "strace", "-f", "-qq", "-P", map, "-e", "trace=newfstatat",
        "-e", "inject=newfstatat:error=ENOENT:when=" + std::to_string(stats - 1), "-o", dir / "calls" };
    argv.insert(argv.end(), run.begin(), run.end());
    RunResult const r = RunProgram("/usr/bin/strace", argv, options);

    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err,
        "tilescribe: Can't load map file: \"" + map + "\" : File does not exist!\n"
                                                      "Error: Error: X Y paramiters are out of range. Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> "
                                                      "<Input Map File> <Output bitmap file> <Start X> <Start Y> <End X> <End Y>\n");
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
    EXPECT_EQ(ReadFile(map), SmallMap) << "the map must survive";
}
