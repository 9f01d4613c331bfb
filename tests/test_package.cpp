// Installing and the Debian package: the files `make install` and `make package`
// lay down, the links of the installed documents, the package's control fields
// and what lintian says of it, the man page, and the installed program drawing
// a map.
#include "tests/support/build_kind.h"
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
        doc + "copyright", "share/man/man1/tilescribe.1.gz", "share/man/man1/tilescribe-render.1.gz" };
    for (std::string const& name : InstalledDocuments())
        expected.push_back(doc + "docs/" + name);
    expected.insert(expected.end(), library.begin(), library.end());
    // The distribution build installs the desktop module beside the library.
    if (!testing_support::StandaloneBuild)
        expected.push_back(Lib + "tilescribe/tilescribe_desktop.so");
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(FilesBelow(prefix), expected);

    for (std::string page : { "tilescribe.1", "tilescribe-render.1" }) {
        std::string const man = prefix + "/share/man/man1/" + page + ".gz";
        EXPECT_TRUE(Gunzip(man) == ReadFile(Source + "/docs/" + page)) << page;
        ExpectReproducibleGzip(man);
    }
    EXPECT_TRUE(ReadFile(prefix + "/" + doc + "README.md") == ReadFile(Source + "/README.md"));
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
    ExpectInstalled(destdir + prefix, dir, LibraryFiles);
    if (AddressSanitizer)
        GTEST_SKIP() << "the installed Python module is instrumented, and python3 cannot load it without the sanitizer's runtime first";
    ExpectModuleDraws(destdir + prefix, dir);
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
    for (char const* library : { "libc6", "libpng16-16", "libwebp7", "libjpeg62-turbo", "libisal2", "zlib1g" }) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from " << depends;
    }
    // The README's sentence on Depends names each package the field holds;
    // an instrumented build depends on the sanitizers' runtimes too.
    std::string const readme = ReadFile(Source + "/README.md");
    std::string const sentence = readme.substr(readme.find("`Depends` ("), 200);
    std::istringstream names(depends);
    for (std::string name; !AddressSanitizer && std::getline(names, name, ',');) {
        name = name.substr(name.find_first_not_of(' '));
        name = name.substr(0, name.find_first_of(" \n"));
        EXPECT_NE(sentence.find("`" + name + "`"), std::string::npos) << name << " not in the README's sentence: " << sentence;
    }
    // The synopsis speaks of every format, not of BMP alone.
    std::string const description = MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Description" });
    for (char const* format : { "BMP", "PNG", "WebP", "JPEG" })
        EXPECT_NE(description.substr(0, description.find('\n')).find(format), std::string::npos) << description;
    std::string const recommends = MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Recommends" });
    for (char const* library : { "libfltk1.3", "libx11-6" }) {
        EXPECT_NE(recommends.find(library), std::string::npos) << library << " missing from " << recommends;
        EXPECT_EQ(depends.find(library), std::string::npos) << library << " in " << depends;
    }

    MustRun({ "/usr/bin/dpkg-deb", "-x", deb, dir / "root" });
    ExpectInstalled(dir / "root/usr", dir);

    // The maintainer signs the changelog's entry as well.
    std::string const maintainer = MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Maintainer" });
    EXPECT_TRUE(std::regex_match(maintainer, std::regex("[^<>\n]+ <[^<>@\\s]+@[^<>@\\s]+>\n"))) << maintainer;
    std::string const signature = " -- " + maintainer.substr(0, maintainer.size() - 1) + "  ";
    EXPECT_NE(Gunzip(dir / "root/usr/share/doc/tilescribe/changelog.gz").find(signature), std::string::npos);

    // Debian's package checker finds no error and no warning.
    RunResult const lint = RunProgram("/usr/bin/lintian", { "lintian", "--fail-on", "error,warning", deb });
    EXPECT_EQ(lint.exit_code, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out, "");
}

// The shared library, its development files and the Python module, each a
// package of its own beside the program's.
TEST(Package, LibraryDevelopmentAndPythonPackagesInstallAndWork)
{
    TempDir dir;
    MustRun({ CPACK_BINARY, "--config", Build + "/CPackConfig.cmake", "-B", dir / "out" });
    struct Expected {
        std::string name;
        std::vector<std::string> depends;
        std::vector<std::string> files;
    };
    std::string const usr = "usr/";
    Expected const packages[] = {
        { "libtilescribe0", { "libc6", "libpng16-16", "libwebp7" }, { usr + LIBDIR "libtilescribe.so.0" } },
        { "libtilescribe-dev", { "libtilescribe0 (= " PROJECT_VERSION ")" },
            { usr + "include/tilescribe/tilescribe.h", usr + LIBDIR "libtilescribe.so", usr + LIBDIR "pkgconfig/tilescribe.pc" } },
        { "python3-tilescribe", { "libtilescribe0 (= " PROJECT_VERSION ")", "python3-numpy", "python3 (>= 3." },
            { usr + PYTHON_DIR "__init__.py", usr + PYTHON_DIR PYTHON_MODULE_FILE } },
    };
    std::vector<std::string> debs = { "/usr/bin/lintian", "--fail-on", "error,warning" };
    for (auto const& package : packages) {
        std::string const deb = dir / ("out/" + package.name + "_" PROJECT_VERSION "_amd64.deb");
        ASSERT_TRUE(Exists(deb)) << "no " << deb;
        EXPECT_EQ(MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Package" }), package.name + "\n");
        std::string const depends = MustRun({ "/usr/bin/dpkg-deb", "--field", deb, "Depends" });
        for (auto const& wanted : package.depends)
            EXPECT_NE(depends.find(wanted), std::string::npos) << package.name << ": " << wanted << " missing from " << depends;
        MustRun({ "/usr/bin/dpkg-deb", "-x", deb, dir / "root" });
        for (auto const& file : package.files)
            EXPECT_TRUE(Exists(dir / ("root/" + file))) << package.name << ": " << file;
        EXPECT_TRUE(Exists(dir / ("root/usr/share/doc/" + package.name + "/copyright"))) << package.name;
        debs.push_back(deb);
    }
    std::string const shlibs = MustRun({ "/usr/bin/dpkg-deb", "--info", dir / "out/libtilescribe0_" PROJECT_VERSION "_amd64.deb", "shlibs" });
    EXPECT_EQ(shlibs, "libtilescribe 0 libtilescribe0 (>= " PROJECT_VERSION ")\n");

    // Debian's package checker finds no error and no warning in any of them.
    RunResult const lint = RunProgram(debs[0], debs);
    EXPECT_EQ(lint.exit_code, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out, "");

    // The C example built through pkg-config against the unpacked packages.
    std::string const root = dir / "root", program = dir / "draw_map", png = dir / "small.png";
    RunOptions pkg_config;
    pkg_config.unset_env = { "PKG_CONFIG_PATH" };
    pkg_config.set_env = { "PKG_CONFIG_LIBDIR=" + root + "/usr/" LIBDIR "pkgconfig" };
    MustRun({ "/bin/sh", "-c", "cc -std=c99 -Wall -Werror " + Source + "/examples/c/draw_map.c -o '" + program + "' $(pkg-config --cflags --libs tilescribe)" },
        pkg_config);
    if (AddressSanitizer)
        GTEST_SKIP() << "the packaged library is instrumented, and a program built without the sanitizers cannot load it";
    RunOptions with_library;
    with_library.set_env = { "LD_LIBRARY_PATH=" + root + "/usr/" LIBDIR };
    std::string const said = MustRun({ program, Source + "/examples/small.map", png, "120" }, with_library);
    EXPECT_NE(said.find("small.png: written"), std::string::npos) << said;
    if (AddressSanitizer)
        GTEST_SKIP() << "the packaged Python module is instrumented, and python3 cannot load it without the sanitizer's runtime first";
    ExpectModuleDraws(root + "/usr", dir);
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
