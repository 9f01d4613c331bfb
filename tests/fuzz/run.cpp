// The whole run: random arguments and random map bytes through the run
// driver with the standard-error presentation, as the message loop would
// call it. The paths are drawn from a fixed set inside a scratch folder, so
// that a run can delete or write nothing else.
//
// Input: a first line of three choice bytes (argument count, map path,
// output path), then the lines ShowTrees, StartX, StartY, EndX, EndY; the
// bytes after the sixth line are the map file.
//
// After each run: the map file is untouched, the folder holds nothing but
// what was there and possibly the output, and an output file is a whole BMP.
#include "app/run_driver.h"
#include "assets/artwork.h"
#include "platform/application.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sanitizer/common_interface_defs.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string const OldOutput = "an earlier output";

fs::path Folder;
assets::Artwork Artwork;
int SavedStderr = -1;
int DevNull = -1;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string ReadAll(fs::path const& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void WriteAll(fs::path const& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

uint32_t U32(std::string const& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16
        | uint32_t(uint8_t(s[at + 3])) << 24;
}

// A region picture: whole 40-pixel cells, no padding, the stated file size.
void CheckPicture(std::string const& bmp)
{
    Check(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M');
    uint32_t const width = U32(bmp, 18), height = U32(bmp, 22);
    Check(U32(bmp, 2) == bmp.size() && width % 40 == 0 && height % 40 == 0);
    Check(bmp.size() == 54 + size_t(width) * height * 3);
}

struct Input {
    unsigned argument_count = 0;
    unsigned map_choice = 0;
    unsigned output_choice = 0;
    std::vector<std::string> texts; // ShowTrees, StartX, StartY, EndX, EndY
    std::string_view map_bytes;
};

Input Split(std::string_view data)
{
    Input in;
    auto line = [&data]() {
        size_t end = data.find('\n');
        std::string_view l = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
        return l;
    };
    std::string_view const choices = line();
    in.argument_count = choices.size() > 0 ? uint8_t(choices[0]) % 9 : 7;
    in.map_choice = choices.size() > 1 ? uint8_t(choices[1]) % 3 : 0;
    in.output_choice = choices.size() > 2 ? uint8_t(choices[2]) % 5 : 0;
    for (int i = 0; i < 5; ++i)
        in.texts.emplace_back(line());
    in.map_bytes = data;
    return in;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char scratch[] = "/tmp/tilescribe-fuzz-run-XXXXXX";
    Check(mkdtemp(scratch) != nullptr);
    Folder = scratch;
    std::atexit([] { std::error_code ec; fs::remove_all(Folder, ec); });

    // Dialogs go to /dev/null during a run; sanitizer reports keep the real
    // standard error.
    SavedStderr = dup(STDERR_FILENO);
    DevNull = open("/dev/null", O_WRONLY);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(SavedStderr)));

    platform::Application.Initialize("Tilescribe.exe", platform::MakeStderrFrontend());
    Artwork.LoadDecodedPictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Input const in = Split({ reinterpret_cast<char const*>(data), size });

    fs::path const map = Folder / "map.bin";
    fs::path const sub = Folder / "sub";
    fs::path const out = Folder / "out.bmp";
    for (auto const& entry : fs::directory_iterator(Folder))
        fs::remove_all(entry.path());
    fs::create_directory(sub);
    WriteAll(map, in.map_bytes);

    fs::path const map_paths[] = { map, Folder / "nomap.bin", sub };
    fs::path const output_paths[] = { out, out, Folder / "missing" / "out.bmp", sub, map };
    if (in.output_choice == 1)
        WriteAll(out, OldOutput);

    std::vector<std::string> arguments = { in.texts[0], map_paths[in.map_choice], output_paths[in.output_choice],
        in.texts[1], in.texts[2], in.texts[3], in.texts[4], "extra" };
    arguments.resize(in.argument_count);
    CommandLineArguments = arguments;

    // A fresh application state, as in a new process; the artwork and the
    // entries fetched from it are kept between runs.
    platform::Application.Initialize("Tilescribe.exe", platform::MakeStderrFrontend());
    dup2(DevNull, STDERR_FILENO);
    try {
        RunProgram(Artwork);
    } catch (...) {
        platform::Application.HandleException(std::current_exception());
    }
    dup2(SavedStderr, STDERR_FILENO);
    Check(platform::Application.Terminated());
    delete MapData;
    MapData = nullptr;

    // The map is never destroyed or changed; the file map.bin may go only
    // when it is named as the output and is not the input.
    bool const map_may_go = in.map_choice != 0 && in.output_choice == 4;
    Check(map_may_go ? !fs::exists(map) || ReadAll(map) == in.map_bytes : ReadAll(map) == in.map_bytes);
    // Nothing but the output may have appeared or gone, and no temporary file.
    std::set<std::string> names;
    for (auto const& entry : fs::directory_iterator(Folder))
        names.insert(entry.path().filename());
    names.erase("out.bmp");
    if (map_may_go)
        names.insert("map.bin");
    Check(names == std::set<std::string> { "map.bin", "sub" } && fs::is_empty(sub));
    if (fs::exists(out)) {
        std::string const picture = ReadAll(out);
        if (picture != OldOutput)
            CheckPicture(picture);
    }
    return 0;
}
