// Installing and the Debian package: the files `make install` and `make package`
// lay down, the package's control fields, the man page, and the installed
// program drawing a map.
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::string const Source = SOURCE_DIR;
std::string const Build = BUILD_DIR;

// Runs a command (args[0] its path) that must succeed; returns its standard output.
std::string MustRun(std::vector<std::string> const& args, RunOptions const& options = {})
{
    RunResult const r = RunProgram(args[0], args, options);
    EXPECT_EQ(r.exit_code, 0) << args[0] << ":\n" << r.out << r.err;
    return r.out;
}

// Every file below root, relative to it, sorted.
std::vector<std::string> FilesBelow(std::string const& root)
{
    std::vector<std::string> files;
    for (auto const& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// What an installed tree must hold, below its prefix, and that its program
// draws the small example exactly as the program of this build does.
void ExpectInstalled(std::string const& prefix, TempDir const& scratch)
{
    std::vector<std::string> const expected = { "bin/tilescribe", "bin/tilescribe-render", "share/doc/tilescribe/README.md",
        "share/doc/tilescribe/map-format.md", "share/man/man1/tilescribe-render.1", "share/man/man1/tilescribe.1" };
    ASSERT_EQ(FilesBelow(prefix), expected);
    for (std::string page : { "tilescribe.1", "tilescribe-render.1" }) {
        EXPECT_TRUE(ReadFile(prefix + "/share/man/man1/" + page) == ReadFile(Source + "/docs/" + page)) << page;
    }
    EXPECT_TRUE(ReadFile(prefix + "/share/doc/tilescribe/README.md") == ReadFile(Source + "/README.md"));
    EXPECT_TRUE(ReadFile(prefix + "/share/doc/tilescribe/map-format.md") == ReadFile(Source + "/docs/map-format.md"));

    struct stat st {};
    ASSERT_EQ(::stat((prefix + "/bin/tilescribe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    std::string const installed = scratch / "installed.bmp", built = scratch / "built.bmp";
    std::string const map = Source + "/examples/small.map";
    RunResult const run = RunProgram(prefix + "/bin/tilescribe", { "tilescribe", "Y", map, installed, "0", "0", "-1", "-1" });
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    RunTilescribe({ "Y", map, built, "0", "0", "-1", "-1" });
    EXPECT_EQ(MustRun({ "/usr/bin/identify", "-format", "%m %z", installed }), "BMP3 8");
    EXPECT_TRUE(ReadFile(installed) == ReadFile(built)) << "the installed program draws another picture";

    std::string const png = scratch / "installed.png";
    RunResult const render = RunProgram(prefix + "/bin/tilescribe-render", { "tilescribe-render", map, "-o", png });
    EXPECT_EQ(render.exit_code, 0) << render.err;
    EXPECT_EQ(MustRun({ "/usr/bin/compare", "-metric", "AE", png, built, "null:" }), "");
}

}

TEST(Installing, HonoursPrefixAndDestdir)
{
    TempDir dir;
    // The prefix lies inside the scratch folder too, so that an install that
    // ignored DESTDIR would still write nowhere else.
    std::string const prefix = dir / "usr", destdir = dir / "stage";
    RunOptions options;
    options.set_env = { "DESTDIR=" + destdir };
    MustRun({ CMAKE_BINARY, "--install", Build, "--prefix", prefix }, options);
    EXPECT_FALSE(Exists(prefix));
    ExpectInstalled(destdir + prefix, dir);
}

TEST(Package, HoldsTheInstalledFilesUnderUsrWithDependenciesFromTheBinaries)
{
    TempDir dir;
    MustRun({ CPACK_BINARY, "--config", Build + "/CPackConfig.cmake", "-B", dir / "out" });
    std::string const deb = dir / "out/tilescribe_" PROJECT_VERSION "_amd64.deb";
    ASSERT_TRUE(Exists(deb)) << "no " << deb;

    EXPECT_EQ(MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Package", "Version", "Architecture" }),
        "Package: tilescribe\nVersion: " PROJECT_VERSION "\nArchitecture: amd64\n");
    // dpkg-shlibdeps names the packages of the libraries the binary loads,
    // and of those its desktop module loads, which are recommended: the
    // program runs without them, with no dialogs.
    std::string const depends = MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Depends" });
    for (char const* library : { "libc6", "libpng16-16", "libwebp7" }) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from " << depends;
    }
    std::string const recommends = MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Recommends" });
    for (char const* library : { "libfltk1.3", "libx11-6" }) {
        EXPECT_NE(recommends.find(library), std::string::npos) << library << " missing from " << recommends;
        EXPECT_EQ(depends.find(library), std::string::npos) << library << " in " << depends;
    }

    MustRun({ "/usr/bin/dpkg-deb", "-x", deb, dir / "root" });
    ExpectInstalled(dir / "root/usr", dir);
}

TEST(ManPage, RendersWithoutAWarning)
{
    struct Page {
        std::string file;
        std::vector<std::string> sections;
    };
    Page const pages[] = {
        { "tilescribe.1", { "NAME", "SYNOPSIS", "ARGUMENTS", "NUMBERS", "EXIT STATUS", "MESSAGES", "ENVIRONMENT", "EXAMPLES", "SEE ALSO" } },
        { "tilescribe-render.1", { "NAME", "SYNOPSIS", "OPTIONS", "NUMBERS", "THUMBNAILS", "EXIT STATUS", "MESSAGES", "EXAMPLES", "SEE ALSO" } },
    };
    RunOptions options;
    options.set_env = { "MANWIDTH=80" };
    for (auto const& page : pages) {
        RunResult const r = RunProgram("/usr/bin/man", { "man", "--warnings", "-l", Source + "/docs/" + page.file }, options);
        EXPECT_EQ(r.exit_code, 0) << page.file;
        EXPECT_EQ(r.err, "") << page.file;
        for (auto const& section : page.sections)
            EXPECT_NE(r.out.find("\n" + section + "\n"), std::string::npos) << page.file << ": " << section;
    }
}
