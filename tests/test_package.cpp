// Installing and the Debian packages: the files `make install` lays down and
// the packages of `make package` hold, the links of the installed documents,
// the packages' control fields and what lintian says of them, their
// reproducibility, the man pages, and the installed programs, library and
// module at work.
#include "tests/support/build_kind.h"
#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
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
    EXPECT_EQ(r.exit_code, 0) << args[0] << ":\n"
                              << r.out << r.err;
    return r.out;
}

// Every file below root, relative to it, sorted.
std::vector<std::string> FilesBelow(std::string const& root)
{
    std::vector<std::string> files;
    for (auto const& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.push_back(entry.path().lexically_relative(root).string()); // a link by its own name
    std::sort(files.begin(), files.end());
    return files;
}

// The documents of docs/ that are installed beside the README, by name:
// the texts and the pictures they show, but not the developers' own
// documents (a comma-separated list from the build).
std::vector<std::string> InstalledDocuments()
{
    std::string const developers = std::string(",") + DEVELOPER_DOCUMENTS + ",";
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(Source + "/docs")) {
        std::string const name = entry.path().filename().string();
        if ((entry.path().extension() == ".md" || entry.path().extension() == ".png")
            && developers.find("," + name + ",") == std::string::npos)
            names.push_back(name);
    }
    return names;
}

std::string Gunzip(std::string const& path)
{
    return MustRun({ "/usr/bin/gzip", "-dc", path });
}

// A gzip member stamped with no name and no time (gzip -n), so that the same
// text always gives the same bytes: byte 3 holds the flags, of which 0x08 says
// a file name follows, and bytes 4 to 7 the modification time.
void ExpectReproducibleGzip(std::string const& path)
{
    std::string const bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 10u) << path;
    EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << path;
    EXPECT_EQ(bytes[3] & 0x08, 0) << path << " names its file";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << " carries a time";
}

// The licence's text as the copyright file's last paragraph holds it: each
// line indented by one blank, an empty line written as " .".
std::string LicenceOfCopyrightFile(std::string const& copyright)
{
    std::string const field = "\nLicense: Expat\n";
    std::size_t const at = copyright.rfind(field);
    if (at == std::string::npos)
        return "";
    std::string text, line;
    std::istringstream lines(copyright.substr(at + field.size()));
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != ' ')
            break;
        text += (line == " ." ? "" : line.substr(1)) + "\n";
    }
    return text;
}

// Every relative link of every Markdown document below the doc folder leads
// to a file that lies below the prefix.
void ExpectLinksResolve(std::string const& prefix)
{
    std::string const root = fs::canonical(prefix).string() + "/";
    std::regex const link(R"(\]\(([^)\s]+)\))");
    int links = 0;
    for (auto const& entry : fs::recursive_directory_iterator(prefix + "/share/doc/tilescribe")) {
        if (entry.path().extension() != ".md")
            continue;
        std::string const text = ReadFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            std::string target = (*it)[1];
            if (target.find("://") != std::string::npos || target.starts_with("mailto:") || target.starts_with("#"))
                continue;
            target = target.substr(0, target.find('#'));
            fs::path const file = fs::weakly_canonical(entry.path().parent_path() / target);
            EXPECT_TRUE(fs::is_regular_file(file) && file.string().starts_with(root))
                << entry.path().filename() << " links to " << target << ", which is not installed";
            ++links;
        }
    }
    EXPECT_GT(links, 0) << "no links were found to check";
}

// The C library's files and the Python module's, which make install lays
// down beside the programs and the program's package leaves out.
#define LIBDIR INSTALLED_LIBDIR "/"
#define PYTHON_DIR "lib/python3/dist-packages/tilescribe/"
std::string const Lib = LIBDIR;
std::string const Py = PYTHON_DIR;
std::vector<std::string> const LibraryFiles = { "include/tilescribe/tilescribe.h", Lib + "cmake/Tilescribe/TilescribeConfig.cmake",
    Lib + "cmake/Tilescribe/TilescribeConfigVersion.cmake", Lib + "cmake/Tilescribe/TilescribeTargets-" + BUILD_CONFIG + ".cmake",
    Lib + "cmake/Tilescribe/TilescribeTargets.cmake", Lib + "libtilescribe.so", Lib + "libtilescribe.so.0",
    Lib + "libtilescribe.so." + PROJECT_VERSION, Lib + "pkgconfig/tilescribe.pc", Py + "__init__.py", Py + "__init__.pyi",
    Py + "_errors.py", Py + "py.typed", Py + PYTHON_MODULE_FILE,
    // Outside /usr, Debian's python3 reads its versioned folder, where a path file names the module's.
    std::string(PYTHON_SITE) + "/tilescribe.pth" };

// The installed Python module, run by Debian's python3 with the installed
// library, draws what tilescribe-render draws.
void ExpectModuleDraws(std::string const& prefix, TempDir const& scratch)
{
    std::string const png = scratch / "module.png", expected = scratch / "expected.png";
    std::string const map = Source + "/examples/small.map";
    RunOptions options;
    options.set_env = { "PYTHONPATH=" + prefix + "/lib/python3/dist-packages", "LD_LIBRARY_PATH=" + prefix + "/" LIBDIR,
        "PYTHONDONTWRITEBYTECODE=1" };
    char const* const script = "import sys, tilescribe; from PIL import Image; picture = tilescribe.open(sys.argv[1]).render(fit=120); "
                               "Image.fromarray(picture).save(sys.argv[2]); print(tilescribe.__file__)";
    RunResult const run = RunProgram("/usr/bin/python3", { "python3", "-c", script, map, png }, options);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out, prefix + "/" PYTHON_DIR "__init__.py\n");
    MustRun({ Build + "/tilescribe-render", map, "--fit", "120", "-o", expected });
    EXPECT_EQ(MustRun({ "/usr/bin/compare", "-metric", "AE", png, expected, "null:" }), "");
}

// What an installed tree must hold, below its prefix, and that its program
// draws the small example exactly as the program of this build does.
void ExpectInstalled(std::string const& prefix, TempDir const& scratch, std::vector<std::string> const& library = {})
{
    std::string const doc = "share/doc/tilescribe/";
    std::vector<std::string> expected = { "bin/tilescribe", "bin/tilescribe-render", doc + "README.md", doc + "changelog.gz",
        doc + "copyright", "share/man/man1/tilescribe.1.gz", "share/man/man1/tilescribe-render.1.gz",
        "share/bash-completion/completions/tilescribe-render" };
    for (std::string const& name : InstalledDocuments())
        expected.push_back(doc + "docs/" + name);
    expected.insert(expected.end(), library.begin(), library.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(FilesBelow(prefix), expected);

    for (std::string page : { "tilescribe.1", "tilescribe-render.1" }) {
        std::string const man = prefix + "/share/man/man1/" + page + ".gz";
        EXPECT_TRUE(Gunzip(man) == ReadFile(Source + "/docs/" + page)) << page;
        ExpectReproducibleGzip(man);
    }
    EXPECT_TRUE(ReadFile(prefix + "/" + doc + "README.md") == ReadFile(Source + "/README.md"));
    EXPECT_TRUE(ReadFile(prefix + "/share/bash-completion/completions/tilescribe-render") == ReadFile(Source + "/completion/tilescribe-render"));
    for (std::string const& name : InstalledDocuments())
        EXPECT_TRUE(ReadFile(prefix + "/" + doc + "docs/" + name) == ReadFile(Source + "/docs/" + name)) << name;
    ExpectLinksResolve(prefix);
    // The documents tilescribe(1) sends its reader to are where it says,
    // under the prefix in place of /usr, and it names its sibling's page.
    std::string const see_also = ReadFile(Source + "/docs/tilescribe.1").substr(ReadFile(Source + "/docs/tilescribe.1").find(".SH SEE ALSO"));
    EXPECT_NE(see_also.find(".BR tilescribe\\-render (1)"), std::string::npos) << see_also;
    for (std::string named : { "/usr/share/doc/tilescribe/README.md", "/usr/share/doc/tilescribe/docs/map\\-format.md" }) {
        EXPECT_NE(see_also.find(named), std::string::npos) << named;
        std::string path = named.substr(std::string("/usr/").size());
        path.erase(std::remove(path.begin(), path.end(), '\\'), path.end());
        EXPECT_TRUE(Exists(prefix + "/" + path)) << path;
    }

    std::string const copyright = ReadFile(prefix + "/" + doc + "copyright");
    EXPECT_TRUE(copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The Tilescribe developers\nLicense: Expat\n"), std::string::npos)
        << copyright;
    EXPECT_EQ(LicenceOfCopyrightFile(copyright), ReadFile(Source + "/LICENSE"));

    std::string const changelog = prefix + "/" + doc + "changelog.gz";
    EXPECT_TRUE(Gunzip(changelog).starts_with("tilescribe (" PROJECT_VERSION ") unstable; urgency=medium\n"));
    ExpectReproducibleGzip(changelog);

    struct stat st { };
    ASSERT_EQ(::stat((prefix + "/bin/tilescribe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    std::string const installed = scratch / "installed.bmp", built = scratch / "built.bmp";
    std::string const map = Source + "/examples/small.map";
    // The distribution build's programs load libtilescribe: the installed one
    // where it is installed too, else this build's.
    RunOptions with_library;
    with_library.set_env = { "LD_LIBRARY_PATH=" + prefix + "/" LIBDIR ":" + Build };
    RunResult const run
        = RunProgram(prefix + "/bin/tilescribe", { "tilescribe", "Y", map, installed, "0", "0", "-1", "-1" }, with_library);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    RunTilescribe({ "Y", map, built, "0", "0", "-1", "-1" });
    EXPECT_EQ(MustRun({ "/usr/bin/identify", "-format", "%m %z", installed }), "BMP3 8");
    EXPECT_TRUE(ReadFile(installed) == ReadFile(built)) << "the installed program draws another picture";

    std::string const png = scratch / "installed.png";
    RunResult const render = RunProgram(prefix + "/bin/tilescribe-render", { "tilescribe-render", map, "-o", png }, with_library);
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
    std::vector<std::string> files = LibraryFiles;
    // The distribution build installs the desktop module beside the library.
    if (!testing_support::StandaloneBuild)
        files.push_back(Lib + "tilescribe/tilescribe_desktop.so");
    ExpectInstalled(destdir + prefix, dir, files);
    if (AddressSanitizer)
        GTEST_SKIP() << "the installed Python module is instrumented, and python3 cannot load it without the sanitizer's runtime first";
    ExpectModuleDraws(destdir + prefix, dir);
}

namespace {

// The Debian packages, built by the fixture debian_packages
// (scripts/make-package.sh) into the build folder: what each holds and says
// of itself, the unpacked files at work, lintian's verdict, and the same bytes
// from a second build elsewhere.
std::string const Packages = Build + "/debian-packages";
std::string const Changes = Packages + "/tilescribe_" PROJECT_VERSION "_amd64.changes";
std::vector<std::string> const BinaryPackages = { "tilescribe", "tilescribe-render", "libtilescribe0", "libtilescribe-dev",
    "python3-tilescribe" };
// The packages debhelper makes of the detached debugging symbols.
std::vector<std::string> const DebugPackages = { "tilescribe-dbgsym", "tilescribe-render-dbgsym", "libtilescribe0-dbgsym",
    "python3-tilescribe-dbgsym" };

std::string DebOf(std::string const& folder, std::string const& package)
{
    return folder + "/" + package + "_" PROJECT_VERSION "_amd64.deb";
}

std::string Field(std::string const& package, std::string const& field)
{
    return MustRun({ "/usr/bin/dpkg-deb", "--field", DebOf(Packages, package), field });
}

// Every binary package (not the debugging symbols) unpacked into one root,
// as installing them together lays them down.
void UnpackAll(std::string const& root)
{
    for (auto const& package : BinaryPackages)
        MustRun({ "/usr/bin/dpkg-deb", "-x", DebOf(Packages, package), root });
}

// The files of the other packages, below /usr, beside the programs' own.
std::vector<std::string> PackagedLibraryFiles()
{
    std::vector<std::string> files = { "include/tilescribe/tilescribe.h", Lib + "cmake/Tilescribe/TilescribeConfig.cmake",
        Lib + "cmake/Tilescribe/TilescribeConfigVersion.cmake", Lib + "cmake/Tilescribe/TilescribeTargets-none.cmake",
        Lib + "cmake/Tilescribe/TilescribeTargets.cmake", Lib + "libtilescribe.so", Lib + "libtilescribe.so.0",
        Lib + "libtilescribe.so." + PROJECT_VERSION, Lib + "pkgconfig/tilescribe.pc", Py + "__init__.py", Py + "__init__.pyi",
        Py + "_errors.py", Py + "py.typed", Py + PYTHON_MODULE_FILE, "share/doc/libtilescribe-dev/examples/draw_map.c",
        "share/doc/python3-tilescribe/examples/draw_world.py", "share/doc/tilescribe-render/changelog.gz",
        "share/doc/tilescribe-render/copyright", Lib + "tilescribe/tilescribe_desktop.so" };
    for (std::string const package : { "libtilescribe0", "libtilescribe-dev", "python3-tilescribe" }) {
        files.push_back("share/doc/" + package + "/changelog.gz");
        files.push_back("share/doc/" + package + "/copyright");
    }
    return files;
}

struct PackageCase {
    std::string name;
    std::string section;
    std::vector<std::string> depends;     // each found in Depends
    std::vector<std::string> not_depends; // none found in Depends
    std::vector<std::string> synopsis;    // each found in the Description's first line
    std::vector<std::string> files;       // each below the unpacked package's root
};

// A failure names the package, not the bytes of its case.
void PrintTo(PackageCase const& c, std::ostream* os)
{
    *os << c.name;
}

std::string const Usr = "usr/";
std::string const SameVersion = "libtilescribe0 (= " PROJECT_VERSION ")";

}

class DebianPackage : public testing::TestWithParam<PackageCase> { };

// Each package's control fields say what it holds and what it needs, the
// libraries read from its binaries by dpkg-shlibdeps; and it holds its files
// and the copyright and changelog in its own doc folder.
TEST_P(DebianPackage, SaysWhatItHoldsAndHoldsIt)
{
    PackageCase const& c = GetParam();
    std::string const deb = DebOf(Packages, c.name);
    ASSERT_TRUE(Exists(deb)) << "no " << deb;
    EXPECT_EQ(MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Package", "Version", "Architecture", "Section" }),
        "Package: " + c.name + "\nVersion: " PROJECT_VERSION "\nArchitecture: amd64\nSection: " + c.section + "\n");
    std::string const depends = Field(c.name, "Depends");
    for (auto const& wanted : c.depends)
        EXPECT_NE(depends.find(wanted), std::string::npos) << wanted << " missing from " << depends;
    for (auto const& unwanted : c.not_depends)
        EXPECT_EQ(depends.find(unwanted), std::string::npos) << unwanted << " in " << depends;
    std::string const description = Field(c.name, "Description");
    for (auto const& word : c.synopsis)
        EXPECT_NE(description.substr(0, description.find('\n')).find(word), std::string::npos) << description;
    TempDir dir;
    MustRun({ "/usr/bin/dpkg-deb", "-x", deb, dir.path() });
    for (auto const& file : c.files)
        EXPECT_TRUE(Exists(dir / file)) << file;
    for (std::string const file : { "copyright", "changelog.gz" })
        EXPECT_TRUE(Exists(dir / ("usr/share/doc/" + c.name + "/" + file))) << file;
    std::string const copyright = ReadFile(dir / ("usr/share/doc/" + c.name + "/copyright"));
    EXPECT_EQ(LicenceOfCopyrightFile(copyright), ReadFile(Source + "/LICENSE"));
    ExpectReproducibleGzip(dir / ("usr/share/doc/" + c.name + "/changelog.gz"));
}

INSTANTIATE_TEST_SUITE_P(Packages, DebianPackage,
    testing::Values(PackageCase { "tilescribe", "graphics", { SameVersion, "libc6", "libstdc++6", "libfltk1.3", "libx11-6" },
                        // the picture formats are tilescribe-render's and the library's
                        { "libpng16-16", "libwebp7", "libjpeg62-turbo" }, { "BMP" },
                        { Usr + "bin/tilescribe", Usr + "share/man/man1/tilescribe.1.gz", Usr + "share/doc/tilescribe/README.md",
                            Usr + "share/doc/tilescribe/docs/map-format.md" } },
        PackageCase { "tilescribe-render", "graphics",
            { SameVersion, "libc6", "libpng16-16", "libwebp7", "libjpeg62-turbo", "libisal2", "zlib1g" }, {},
            { "PNG", "WebP", "JPEG", "BMP" }, { Usr + "bin/tilescribe-render", Usr + "share/man/man1/tilescribe-render.1.gz", Usr + "share/bash-completion/completions/tilescribe-render" } },
        PackageCase { "libtilescribe0", "libs", { "libc6", "libpng16-16", "libwebp7" }, {}, { "shared library" },
            { Usr + LIBDIR "libtilescribe.so.0", Usr + LIBDIR "libtilescribe.so." PROJECT_VERSION } },
        PackageCase { "libtilescribe-dev", "libdevel", { SameVersion }, {}, { "development files" },
            { Usr + "include/tilescribe/tilescribe.h", Usr + LIBDIR "libtilescribe.so", Usr + LIBDIR "pkgconfig/tilescribe.pc",
                Usr + LIBDIR "cmake/Tilescribe/TilescribeConfig.cmake" } },
        PackageCase { "python3-tilescribe", "python", { SameVersion, "python3-numpy", "python3 (>= 3." }, {}, { "Python" },
            { Usr + PYTHON_DIR "__init__.py", Usr + PYTHON_DIR PYTHON_MODULE_FILE } }),
    [](testing::TestParamInfo<PackageCase> const& info) { return CaseName(info.param.name); });

// Whatever links the library finds its package through the shlibs and
// symbols files; the loader's cache is brought up to date by a trigger, not
// by maintainer scripts.
TEST(DebianPackages, LibraryNamesItselfToWhatLinksItAndTriggersLdconfig)
{
    std::string const deb = DebOf(Packages, "libtilescribe0");
    EXPECT_EQ(MustRun({ "/usr/bin/dpkg-deb", "--info", deb, "shlibs" }), "libtilescribe 0 libtilescribe0 (>= " PROJECT_VERSION ")\n");
    std::string const symbols = MustRun({ "/usr/bin/dpkg-deb", "--info", deb, "symbols" });
    EXPECT_TRUE(symbols.starts_with("libtilescribe.so.0 libtilescribe0 #MINVER#\n")) << symbols;
    EXPECT_NE(symbols.find(" tilescribe_render_to_file@"), std::string::npos) << symbols;
    EXPECT_NE(MustRun({ "/usr/bin/dpkg-deb", "--info", deb, "triggers" }).find("activate-noawait ldconfig\n"), std::string::npos);
    std::string const info = MustRun({ "/usr/bin/dpkg-deb", "--info", deb });
    EXPECT_EQ(info.find(" postinst"), std::string::npos) << info;
}

// The programs carry no other ELF object inside once the desktop module is
// a file of its own; until then they carry it (and the library none).
TEST(DebianPackages, ProgramsLoadTheModuleTheRuntimeAndTheArtworkAsFilesOfTheirOwn)
{
    TempDir dir;
    UnpackAll(dir.path());
    std::string const module = dir / ("usr/" LIBDIR "tilescribe/tilescribe_desktop.so");
    ASSERT_TRUE(Exists(module));
    EXPECT_TRUE(ReadFile(module).starts_with("\177ELF"));
    for (std::string const program : { "usr/bin/tilescribe", "usr/bin/tilescribe-render" }) {
        std::string const bytes = ReadFile(dir / program);
        EXPECT_EQ(bytes.find("\177ELF", 1), std::string::npos) << program << " carries an ELF object";
        std::string const needed = MustRun({ "/usr/bin/readelf", "-d", dir / program });
        for (std::string const library : { "[libstdc++.so.6]", "[libtilescribe.so.0]" })
            EXPECT_NE(needed.find(library), std::string::npos) << program << " does not load " << library;
    }
}

// Installed together, the packages hold what make install lays down under
// /usr, split between them; the programs draw as this build's do, the
// README's links lead to files, and the man pages and changelog are
// compressed without names or times.
TEST(DebianPackages, UnpackedTogetherHoldTheInstalledFilesAndDrawAsTheBuildTreeDoes)
{
    TempDir dir;
    UnpackAll(dir / "root");
    ExpectInstalled(dir / "root/usr", dir, PackagedLibraryFiles());
    // The maintainer signs the changelog's entry.
    std::string const maintainer = Field("tilescribe", "Maintainer");
    EXPECT_TRUE(std::regex_match(maintainer, std::regex("[^<>\n]+ <[^<>@\\s]+@[^<>@\\s]+>\n"))) << maintainer;
    std::string const signature = " -- " + maintainer.substr(0, maintainer.size() - 1) + "  ";
    EXPECT_NE(Gunzip(dir / "root/usr/share/doc/tilescribe/changelog.gz").find(signature), std::string::npos);
    // The README names each package the programs' Depends fields hold.
    std::string const readme = ReadFile(Source + "/README.md");
    for (std::string const program : { "tilescribe", "tilescribe-render" }) {
        std::size_t const at = readme.find("`" + program + "`'s `Depends` (");
        ASSERT_NE(at, std::string::npos) << "the README says nothing of " << program << "'s Depends";
        std::string const sentence = readme.substr(at, readme.find(')', at) - at);
        std::istringstream names(Field(program, "Depends"));
        for (std::string name; std::getline(names, name, ',');) {
            name = name.substr(name.find_first_not_of(' '));
            name = name.substr(0, name.find_first_of(" \n"));
            EXPECT_NE(sentence.find("`" + name + "`"), std::string::npos) << name << " not in the README's sentence: " << sentence;
        }
    }
}

// The C example builds against the unpacked development package through
// pkg-config and through CMake's find_package, and runs with the unpacked
// library; the unpacked Python module draws.
TEST(DebianPackages, UnpackedLibraryAndModuleServeTheirCallers)
{
    TempDir dir;
    std::string const root = dir / "root";
    UnpackAll(root);
    RunOptions with_library;
    with_library.set_env = { "LD_LIBRARY_PATH=" + root + "/usr/" LIBDIR };
    std::string const map = Source + "/examples/small.map";

    std::string const by_pkg_config = dir / "draw_map";
    RunOptions pkg_config;
    pkg_config.unset_env = { "PKG_CONFIG_PATH" };
    pkg_config.set_env = { "PKG_CONFIG_LIBDIR=" + root + "/usr/" LIBDIR "pkgconfig", "PKG_CONFIG_SYSROOT_DIR=" + root };
    MustRun({ "/bin/sh", "-c",
                "cc -std=c99 -Wall -Werror " + Source + "/examples/c/draw_map.c -o '" + by_pkg_config + "' $(pkg-config --cflags --libs tilescribe)" },
        pkg_config);
    EXPECT_NE(MustRun({ by_pkg_config, map, dir / "pkg-config.png", "120" }, with_library).find("pkg-config.png: written"), std::string::npos);

    WriteFile(dir / "CMakeLists.txt",
        "cmake_minimum_required(VERSION 3.25)\nproject(caller C)\nfind_package(Tilescribe 1 REQUIRED)\n"
        "add_executable(draw_map_cmake " SOURCE_DIR "/examples/c/draw_map.c)\n"
        "target_link_libraries(draw_map_cmake PRIVATE Tilescribe::tilescribe)\n");
    RunOptions quiet;
    quiet.unset_env = { "DISPLAY", "CMAKE_C_COMPILER_LAUNCHER", "CMAKE_CXX_COMPILER_LAUNCHER" };
    // The imported target names the header's folder below the unpacked root.
    MustRun({ CMAKE_BINARY, "-S", dir.path(), "-B", dir / "caller", "-DCMAKE_PREFIX_PATH=" + root + "/usr" }, quiet);
    MustRun({ CMAKE_BINARY, "--build", dir / "caller" }, quiet);
    EXPECT_NE(MustRun({ dir / "caller/draw_map_cmake", map, dir / "cmake.png", "120" }, with_library).find("cmake.png: written"),
        std::string::npos);
    EXPECT_TRUE(ReadFile(dir / "cmake.png") == ReadFile(dir / "pkg-config.png"));

    ExpectModuleDraws(root + "/usr", dir);
}

// Debian's package checker finds no error and no warning in the source
// package, the binary packages or their debugging symbols.
TEST(DebianPackages, LintianFindsNoErrorOrWarning)
{
    RunResult const lint = RunProgram("/usr/bin/lintian", { "lintian", "--fail-on", "error,warning", Changes });
    EXPECT_EQ(lint.exit_code, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out, "");
    for (auto const& package : DebugPackages)
        EXPECT_NE(ReadFile(Changes).find(package + "_" PROJECT_VERSION "_amd64.deb"), std::string::npos) << package;
}

// The source package built again, in another folder, later, with another
// umask and time zone, gives the very same .deb files, debugging symbols
// included. On a difference the test names the files that differ.
TEST(DebianPackages, RebuiltElsewhereGiveTheSameBytes)
{
    // A scratch folder of its own inside the build folder, as
    // dpkg-buildpackage writes beside the source tree.
    std::string const again = Build + "/debian-packages-again";
    fs::remove_all(again);
    std::string const tree = again + "/elsewhere/tilescribe";
    fs::create_directories(again + "/elsewhere");
    MustRun({ "/usr/bin/dpkg-source", "-x", Packages + "/tilescribe_" PROJECT_VERSION ".dsc", tree });
    RunOptions options;
    options.cwd = tree;
    options.set_env = { "TZ=Pacific/Kiritimati", "DEB_BUILD_OPTIONS=parallel=" + std::to_string(std::max(1u, std::thread::hardware_concurrency())) };
    options.rlimit_shell = "umask 077";
    MustRun({ "/usr/bin/dpkg-buildpackage", "-us", "-uc", "-b" }, options);
    std::vector<std::string> all = BinaryPackages;
    all.insert(all.end(), DebugPackages.begin(), DebugPackages.end());
    for (auto const& package : all) {
        std::string const first = DebOf(Packages, package), second = DebOf(again + "/elsewhere", package);
        ASSERT_TRUE(Exists(second)) << "no " << second;
        if (ReadFile(first) == ReadFile(second))
            continue;
        // The listings' differences, then each unpacked file that differs.
        std::string const hints = "cd '" + again + "' && dpkg-deb -c '" + first + "' > " + package + ".first && dpkg-deb -c '" + second
            + "' > " + package + ".second; diff " + package + ".first " + package + ".second; mkdir -p first second; dpkg-deb -R '" + first + "' first/" + package
            + " && dpkg-deb -R '" + second + "' second/" + package + " && cd first && find " + package
            + " -type f -exec cmp {} ../second/{} ';'";
        RunResult const r = RunProgram("/bin/sh", { "sh", "-c", hints });
        ADD_FAILURE() << package << " differs:\n"
                      << r.out << r.err;
    }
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
