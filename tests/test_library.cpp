// The C library (include/tilescribe/tilescribe.h) as a caller links it: the
// shared library itself, its statuses and messages, its pictures against
// tilescribe-render's, its map files, threads, and what it exports.
#include "tests/support/case_name.h"
#include "tests/support/map_file.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <tilescribe/tilescribe.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::Example;
using testing_support::ReadFile;
using testing_support::Render;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

// A map handle freed with the test.
struct Map {
    tilescribe_map* map = nullptr;
    Map() = default;
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed open
    // is recorded here and the test goes on.
    explicit Map(std::string const& path) { EXPECT_EQ(tilescribe_map_open(path.c_str(), &map, nullptr), TILESCRIBE_OK) << path; }
    ~Map() { tilescribe_map_free(map); }
    // Two objects with the same handle would free it twice, so copying is ruled out.
    Map(Map const&) = delete;
    Map& operator=(Map const&) = delete;
};

// A call's outcome: its status and, on failure, the error's message.
struct Outcome {
    tilescribe_status status = TILESCRIBE_OK;
    std::string message;
    // The errno value behind the failure, such as ENOENT, or 0 when no system error caused it.
    int system_code = 0;
};

// Runs one library call and checks the rule for its error argument: a failure must set it, with
// the same status as the one returned, and a success must leave it null. Each case that goes
// through here therefore tests that rule as well as its own.
Outcome Call(std::function<tilescribe_status(tilescribe_error**)> const& call)
{
    tilescribe_error* error = nullptr;
    Outcome o { call(&error), "", 0 };
    if (o.status != TILESCRIBE_OK) {
        EXPECT_NE(error, nullptr);
        EXPECT_EQ(tilescribe_error_status(error), o.status);
        // The message is copied into the outcome before the error that owns the text is freed.
        o.message = tilescribe_error_message(error);
        o.system_code = tilescribe_error_system_code(error);
    } else {
        EXPECT_EQ(error, nullptr);
    }
    tilescribe_error_free(error);
    return o;
}

// Options have to start from tilescribe_render_options_init, which also fills in struct_size. The
// case options_never_set_up below shows that a zeroed struct is refused.
tilescribe_render_options Options()
{
    tilescribe_render_options o;
    tilescribe_render_options_init(&o);
    return o;
}

// A picture as three bytes a pixel, red first, top row first, rows packed.
struct Rgb {
    int width = 0, height = 0;
    std::string bytes;
    bool operator==(Rgb const&) const = default;
};

// Prints only the size, so that a failed comparison of two pictures does not fill the log with
// their bytes.
std::ostream& operator<<(std::ostream& out, Rgb const& p) { return out << p.width << " x " << p.height << " pixels"; }

// Asks for the picture's size first, then draws into a buffer of exactly that size with no gap
// between rows. The function returns a value, so it can only use EXPECT; a failure shows in the
// test while the caller goes on to compare the result.
Rgb DrawRgb(tilescribe_map const* map, tilescribe_render_options const& o)
{
    Rgb p;
    EXPECT_EQ(tilescribe_picture_size(map, &o, &p.width, &p.height, nullptr), TILESCRIBE_OK);
    p.bytes.assign(size_t(p.width) * size_t(p.height) * 3, '\0');
    EXPECT_EQ(tilescribe_render_rgb(map, &o, reinterpret_cast<uint8_t*>(p.bytes.data()), ptrdiff_t(p.width) * 3, p.width, p.height, nullptr), TILESCRIBE_OK);
    return p;
}

// A 24-bit BMP file's pixels, read here from its headers and rows.
Rgb ReadBmp(std::string const& file)
{
    // Reads a little-endian 32-bit number. Each char passes through uint8_t first, because a
    // signed char of 0xff would otherwise widen to 0xffffffff and spoil the higher bytes.
    auto field = [&](size_t at) { return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 3])) << 24; };
    Rgb p;
    // Anything shorter than the 54 bytes of the two headers, or without the BM mark, gives a
    // picture of 0 x 0 pixels. The picture test asserts a width above 0 to catch that.
    if (file.size() < 54 || file.compare(0, 2, "BM") != 0)
        return p;
    size_t const offset = field(10);
    p.width = int(field(18));
    p.height = int(field(22));
    // BMP rows are padded to a multiple of four bytes. A width of 170 takes 510 bytes, and 513
    // with its low two bits cleared gives a stride of 512.
    size_t const stride = (size_t(p.width) * 3 + 3) & ~size_t(3);
    p.bytes.resize(size_t(p.width) * size_t(p.height) * 3);
    for (int y = 0; y < p.height; ++y) {
        // The file stores its bottom row first, so the top row, y = 0, is read from the last
        // stored one.
        char const* row = file.data() + offset + size_t(p.height - 1 - y) * stride;
        for (size_t x = 0; x < size_t(p.width); ++x) {
            size_t const at = (size_t(y) * size_t(p.width) + x) * 3;
            // BMP keeps blue, green, red, so the first and third bytes change places.
            p.bytes[at] = row[x * 3 + 2];
            p.bytes[at + 1] = row[x * 3 + 1];
            p.bytes[at + 2] = row[x * 3];
        }
    }
    return p;
}

// tilescribe-render's picture of the map with the options, in its format.
std::string RenderedBytes(TempDir const& dir, std::string const& map, std::vector<std::string> options, std::string const& extension)
{
    std::string const out = dir / ("render." + extension);
    // The map goes in front of the options and the output path behind them: --fit 300 becomes map,
    // --fit, 300, -o, out. The vector is taken by value, so the caller's case keeps its own
    // options.
    options.insert(options.begin(), map);
    options.insert(options.end(), { "-o", out });
    auto const run = Render(options);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return ReadFile(out);
}

// A write function for tilescribe_render_to_callback that gathers the pieces in the string passed
// as context. Returning 0 lets the picture go on; any other value would stop it, as the next
// function does.
int AppendTo(void* context, void const* bytes, size_t size)
{
    static_cast<std::string*>(context)->append(static_cast<char const*>(bytes), size);
    return 0;
}

int RefuseWithNoSpace(void*, void const*, size_t) { return ENOSPC; }

// ---- Every status, and its message ----------------------------------------

struct StatusCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::function<Outcome(TempDir const& dir)> call;
    tilescribe_status status;
    std::string message; // a regular expression the whole message matches
    int system_code = 0;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(StatusCase const& c, std::ostream* out) { *out << c.name; }

// A map of the example's, opened for a case.
template<class F>
Outcome OnMedium(F const& f)
{
    // The map lives until the call has returned. The outcome holds its own copy of the message, so
    // it stays valid after the map is freed.
    Map m(Example("medium"));
    return f(m.map);
}

// One row for each way a call can fail: the name, the call, then the status, message and system
// code it must give. The calls sit in lambdas, so nothing touches the library or the disk until
// the case runs. TILESCRIBE_USAGE stands for wrong arguments and TILESCRIBE_BAD_MAP for a map
// whose content cannot be read or used.
std::vector<StatusCase> const StatusCases = {
    { "opened_into_a_null_pointer", [](TempDir const&) { return Call([](auto e) { return tilescribe_map_open(Example("small").c_str(), nullptr, e); }); },
        TILESCRIBE_USAGE, "map: is a null pointer" },
    { "drawn_from_a_null_map", [](TempDir const&) {
         // The options are valid, so the null map is the only thing left to refuse.
         auto o = Options();
         int32_t w, h;
         return Call([&](auto e) { return tilescribe_picture_size(nullptr, &o, &w, &h, e); }); },
        TILESCRIBE_USAGE, "map: is a null pointer" },
    { "two_thumbnail_sizes", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         auto o = Options();
         o.fit = 100;
         o.scale = 0.5;
         int32_t w, h;
         return Call([&](auto e) { return tilescribe_picture_size(m, &o, &w, &h, e); }); }); },
        TILESCRIBE_USAGE, "options: fit, width/height and scale each give the thumbnail's size: set one of them" },
    { "options_never_set_up", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         tilescribe_render_options o {};
         int32_t w, h;
         return Call([&](auto e) { return tilescribe_picture_size(m, &o, &w, &h, e); }); }); },
        TILESCRIBE_USAGE, "options: struct_size is 0, not [0-9]+: set them up with tilescribe_render_options_init" },
    { "thumbnail_larger_than_the_picture", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         // Only the width is set and the height follows from the map's square shape, hence
         // 5000x5000 in the message. The full picture is 3800 pixels a side, 40 for each of the 95
         // drawn columns.
         auto o = Options();
         o.width = 5000;
         int32_t w, h;
         return Call([&](auto e) { return tilescribe_picture_size(m, &o, &w, &h, e); }); }); },
        TILESCRIBE_USAGE, "options: a thumbnail of 5000x5000 is larger than the picture, 3800x3800; thumbnails only reduce" },
    { "stride_too_small", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         // Fit 10 makes this square map a picture of 10 x 10 pixels. A row then takes 30 bytes,
         // and the stride of 29 is one short.
         auto o = Options();
         o.fit = 10;
         std::string buffer(300, '\0');
         return Call([&](auto e) { return tilescribe_render_rgb(m, &o, reinterpret_cast<uint8_t*>(buffer.data()), 29, 10, 10, e); }); }); },
        TILESCRIBE_USAGE, "the stride of 29 bytes is less than a row's 30" },
    { "wrong_buffer_size", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         // The buffer really holds the 11 rows of 30 bytes it is said to have. The call is refused
         // because the height differs from the picture's 10, not because memory is short.
         auto o = Options();
         o.fit = 10;
         std::string buffer(330, '\0');
         return Call([&](auto e) { return tilescribe_render_rgb(m, &o, reinterpret_cast<uint8_t*>(buffer.data()), 30, 10, 11, e); }); }); },
        TILESCRIBE_USAGE, "the buffer is 10 x 11 pixels, the picture 10 x 10: take its size from tilescribe_picture_size" },
    { "new_map_too_small", [](TempDir const&) {
         tilescribe_map* m = nullptr;
         return Call([&](auto e) { return tilescribe_map_new(2, 50, &m, e); }); },
        TILESCRIBE_USAGE, "a new map of 2 x 50 cells: each side takes 3..220 cells" },
    { "cell_outside_the_map", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         // Columns run from 0 to 95 in this map, so 96 is the first one outside.
         tilescribe_cell c;
         return Call([&](auto e) { return tilescribe_map_get_cell(m, 96, 0, &c, e); }); }); },
        TILESCRIBE_USAGE, ".*/medium.map: no cell at column 96, row 0 in a map of 96 x 96 cells" },
    { "cell_set_out_of_range", [](TempDir const&) { return OnMedium([](tilescribe_map* m) { return Call([&](auto e) { return tilescribe_map_set_cell(m, 1, 2, tilescribe_cell { 3, 4, 255 }, e); }); }); },
        TILESCRIBE_USAGE, ".*/medium.map: the cell of column 1, row 2: rotation 4 is out of range 0..3" },
    { "short_file", [](TempDir const& dir) {
         // A file is 8 bytes and then 23 for each cell, so 5 x 5 cells take 8 + 23 * 25 = 583
         // bytes. Cut to 100, it ends in the middle of its records.
         WriteFile(dir / "short.map", testing_support::MapBytes(5, 5).substr(0, 100));
         tilescribe_map* m = nullptr;
         return Call([&](auto e) { return tilescribe_map_open((dir / "short.map").c_str(), &m, e); }); },
        TILESCRIBE_BAD_MAP, ".*/short.map: ends before its records: a map of 5 x 5 cells takes 583 bytes, the file holds 100" },
    { "bytes_after_the_records", [](TempDir const&) {
         std::string const bytes = testing_support::MapBytes(5, 5) + "x";
         tilescribe_map* m = nullptr;
         return Call([&](auto e) { return tilescribe_map_from_bytes(bytes.data(), bytes.size(), &m, e); }); },
        TILESCRIBE_BAD_MAP, "map in memory: has bytes after its records: a map of 5 x 5 cells takes 583 bytes, the file holds 584" },
    { "longer_than_any_map", [](TempDir const&) {
         // The largest map, 220 x 220 cells, takes 8 + 23 * 48400 = 1113208 bytes. The 5000 bytes
         // behind it pass that limit, so the message is about the limit and not about bytes after
         // the records.
         std::string const bytes = testing_support::MapBytes(220, 220) + std::string(5000, 'x');
         tilescribe_map* m = nullptr;
         return Call([&](auto e) { return tilescribe_map_from_bytes(bytes.data(), bytes.size(), &m, e); }); },
        TILESCRIBE_BAD_MAP, "map in memory: is longer than any map: a map file holds at most 1113208 bytes" },
    { "no_such_file", [](TempDir const& dir) {
         tilescribe_map* m = nullptr;
         return Call([&](auto e) { return tilescribe_map_open((dir / "none.map").c_str(), &m, e); }); },
        TILESCRIBE_BAD_MAP, ".*/none.map: No such file or directory", ENOENT },
    { "cell_written_out_of_range_then_drawn", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         tilescribe_cell* first;
         ptrdiff_t column_stride, row_stride;
         tilescribe_map_cells(m, &first, &column_stride, &row_stride);
         // Both strides are counted in bytes, so the address is worked out on a char pointer and
         // cast back. Writing through it bypasses the range check of tilescribe_map_set_cell, and
         // the bad terrain is only found when the map is used.
         reinterpret_cast<tilescribe_cell*>(reinterpret_cast<char*>(first) + 7 * column_stride + 5 * row_stride)->terrain = 300;
         int32_t w, h;
         auto o = Options();
         return Call([&](auto e) { return tilescribe_picture_size(m, &o, &w, &h, e); }); }); },
        TILESCRIBE_BAD_MAP, ".*/medium.map: the cell of column 7, row 5: terrain 300 is out of range 0..255" },
    { "cell_written_out_of_range_then_saved", [](TempDir const& dir) { return OnMedium([&](tilescribe_map* m) {
         tilescribe_cell* first;
         ptrdiff_t column_stride, row_stride;
         tilescribe_map_cells(m, &first, &column_stride, &row_stride);
         // Saving checks the cells just as drawing does, so a value out of range never reaches a
         // file. The status is TILESCRIBE_BAD_MAP, where the same fault passed to
         // tilescribe_map_set_cell is TILESCRIBE_USAGE.
         first->object = -1;
         return Call([&](auto e) { return tilescribe_map_save(m, (dir / "saved.map").c_str(), e); }); }); },
        TILESCRIBE_BAD_MAP, ".*/medium.map: the cell of column 0, row 0: object -1 is out of range 0..255" },
    { "region_outside", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         auto o = Options();
         o.has_region = 1;
         o.start_column = 10;
         // One past the last drawn column, 94. The row fields are left as the init function set
         // them, and the message shows them resolved to 0 and 94.
         o.end_column = 95;
         int32_t w, h;
         return Call([&](auto e) { return tilescribe_picture_size(m, &o, &w, &h, e); }); }); },
        TILESCRIBE_OUT_OF_RANGE, ".*/medium.map: region 10,0,95,94 is out of range: a map of 96 x 96 cells is drawn from columns 0..94 and rows 0..94, at least two of each" },
    { "callback_that_fails", [](TempDir const&) { return OnMedium([](tilescribe_map* m) {
         auto o = Options();
         // A small thumbnail is enough here, since the write function refuses whatever it is
         // given. Its return value, ENOSPC or 28, must appear both in the message and as the
         // system code.
         o.fit = 50;
         o.format = TILESCRIBE_FORMAT_PNG;
         return Call([&](auto e) { return tilescribe_render_to_callback(m, &o, RefuseWithNoSpace, nullptr, e); }); }); },
        TILESCRIBE_CANNOT_WRITE, "the write function stopped the picture, returning 28", ENOSPC },
    { "folder_that_does_not_exist", [](TempDir const& dir) { return OnMedium([&](tilescribe_map* m) {
         auto o = Options();
         o.fit = 50;
         return Call([&](auto e) { return tilescribe_render_to_file(m, &o, (dir / "none/out.png").c_str(), e); }); }); },
        TILESCRIBE_CANNOT_WRITE, ".*/none/out.png: cannot create the file: its folder does not exist", ENOENT },
    { "map_saved_where_no_folder_is", [](TempDir const& dir) { return OnMedium([&](tilescribe_map* m) { return Call([&](auto e) { return tilescribe_map_save(m, (dir / "none/out.map").c_str(), e); }); }); },
        TILESCRIBE_CANNOT_WRITE, ".*/none/out.map: cannot create the file: its folder does not exist", ENOENT },
};

class Statuses : public testing::TestWithParam<StatusCase> { };

TEST_P(Statuses, AreReturnedWithTheirMessage)
{
    // Each case gets a folder of its own, so files written by one cannot change the outcome of
    // another.
    TempDir dir;
    StatusCase const& c = GetParam();
    Outcome const o = c.call(dir);
    EXPECT_EQ(o.status, c.status) << o.message;
    EXPECT_TRUE(std::regex_match(o.message, std::regex(c.message))) << o.message;
    EXPECT_EQ(o.system_code, c.system_code) << o.message;
}

INSTANTIATE_TEST_SUITE_P(Library, Statuses, testing::ValuesIn(StatusCases), [](auto const& info) { return info.param.name; });

// Memory that runs out is TILESCRIBE_FAILURE, in a child whose address
// space is bounded, and the host goes on.
TEST(LibraryFailure, MemoryRunningOutIsAStatusNotACrash)
{
    if (testing_support::AddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit allows";
    // Opened before the fork, so the child already has the map in memory when its limit is set and
    // only the drawing can run short.
    Map m(Example("full"));
    // The limit cannot be set in the test's own process, where it would also bind the tests that
    // follow. The child draws and reports through its exit code.
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 200 << 20 is 209715200 bytes, less than the whole picture needs, so gathering it must
        // fail.
        rlimit const limit { 200 << 20, 200 << 20 };
        setrlimit(RLIMIT_AS, &limit);
        auto o = Options();
        o.format = TILESCRIBE_FORMAT_WEBP; // gathers the whole picture, 230 MB
        tilescribe_error* error = nullptr;
        std::string sink;
        tilescribe_status const s = tilescribe_render_to_callback(m.map, &o, AppendTo, &sink, &error);
        std::string const message = tilescribe_error_message(error);
        tilescribe_error_free(error);
        // Leaves at once, without running the test framework's cleanup or further tests in the
        // child. 0 means the expected status and message; any other outcome gives 10 plus the
        // status, so the parent's failure shows what was returned.
        _exit(s == TILESCRIBE_FAILURE && message.find("memory") != std::string::npos ? 0 : 10 + int(s));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that crashed has no exit code to read, so this tells a signal apart from a wrong
    // status.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- Pictures: the same pixels and bytes as tilescribe-render -----------

struct PictureCase {
    std::string name;
    std::string map;
    // These arguments and the function in set must ask for the same picture, one for the program
    // and one for the library. A change to either needs the matching change to the other.
    std::vector<std::string> render_options;
    std::function<void(tilescribe_render_options&)> set;
};

void PrintTo(PictureCase const& c, std::ostream* out) { *out << c.name; }

std::vector<PictureCase> const PictureCases = {
    { "small_full_size", "small", {}, [](auto&) {} },
    { "medium_region_without_trees", "medium", { "--region", "10,20,40,35", "--no-trees" }, [](auto& o) {
         // The command line gives the region as column, row, column, row, so 10,20,40,35 starts at
         // column 10, row 20 and ends at column 40, row 35.
         o.has_region = 1;
         o.start_column = 10;
         o.start_row = 20;
         o.end_column = 40;
         o.end_row = 35;
         o.trees = 0;
     } },
    { "medium_region_to_the_last_cells", "medium", { "--region", "50,60,-1,-1" }, [](auto& o) {
         // The end fields keep the values from tilescribe_render_options_init, which must draw the
         // same picture as -1,-1 does on the command line.
         o.has_region = 1;
         o.start_column = 50;
         o.start_row = 60;
     } },
    { "medium_thumbnail_fit", "medium", { "--fit", "300" }, [](auto& o) { o.fit = 300; } },
    { "medium_thumbnail_width", "medium", { "--size", "170x" }, [](auto& o) { o.width = 170; } },
    { "full_thumbnail_scale", "full", { "--scale", "0.05" }, [](auto& o) { o.scale = 0.05; } },
    { "medium_minimap", "medium", { "--minimap" }, [](auto& o) { o.minimap = 1; } },
};

class Pictures : public testing::TestWithParam<PictureCase> { };

TEST_P(Pictures, RgbHasTheProgramsPixels)
{
    TempDir dir;
    PictureCase const& c = GetParam();
    Map m(Example(c.map));
    auto o = Options();
    c.set(o);
    // BMP serves as the reference because ReadBmp can take its pixels straight from the file,
    // without any decoder of the library.
    Rgb const want = ReadBmp(RenderedBytes(dir, Example(c.map), c.render_options, "bmp"));
    // Ends the test if the reference could not be read. Two empty pictures would otherwise compare
    // equal and prove nothing.
    ASSERT_GT(want.width, 0);
    EXPECT_EQ(DrawRgb(m.map, o), want);

    // A stride wider than the row leaves the bytes between rows alone.
    ptrdiff_t const stride = ptrdiff_t(want.width) * 3 + 5;
    // Filled with a known byte, so a write into the gap between rows shows. The last row has its
    // five spare bytes too.
    std::string wide(size_t(stride) * size_t(want.height), '\x5a');
    ASSERT_EQ(tilescribe_render_rgb(m.map, &o, reinterpret_cast<uint8_t*>(wide.data()), stride, want.width, want.height, nullptr), TILESCRIBE_OK);
    for (int y = 0; y < want.height; ++y) {
        // Row y starts at y * stride here, but at y * width * 3 in the packed picture. For a width
        // of 300, row 1 starts at byte 905 here and at byte 900 there, and its spare bytes begin
        // at 1805.
        ASSERT_EQ(wide.compare(size_t(y) * size_t(stride), size_t(want.width) * 3, want.bytes, size_t(y) * size_t(want.width) * 3, size_t(want.width) * 3), 0) << "row " << y;
        ASSERT_EQ(wide.substr(size_t(y) * size_t(stride) + size_t(want.width) * 3, 5), std::string(5, '\x5a')) << "row " << y;
    }
}

// Every format comes out byte for byte as tilescribe-render writes it.
TEST_P(Pictures, EncodedAreTheProgramsInEveryFormat)
{
    TempDir dir;
    PictureCase const& c = GetParam();
    Map m(Example(c.map));
    for (auto [format, extension] : { std::pair { TILESCRIBE_FORMAT_BMP, "bmp" }, { TILESCRIBE_FORMAT_PNG, "png" }, { TILESCRIBE_FORMAT_WEBP, "webp" } }) {
        SCOPED_TRACE(extension);
        std::string const want = RenderedBytes(dir, Example(c.map), c.render_options, extension);
        auto o = Options();
        // The case's settings go in first and the format after them, so one case serves all three
        // formats.
        c.set(o);
        o.format = format;
        std::string got;
        ASSERT_EQ(tilescribe_render_to_callback(m.map, &o, AppendTo, &got, nullptr), TILESCRIBE_OK);
        // Keeps the bytes from the callback beside the other two files; the count at the end of
        // the test includes it.
        WriteFile(dir / (std::string("callback.") + extension), got);

        // To a file, the format from the name.
        o.format = TILESCRIBE_FORMAT_BY_NAME;
        // The extension is all that tells the library which format to write here.
        std::string const file = dir / (std::string("library.") + extension);
        ASSERT_EQ(tilescribe_render_to_file(m.map, &o, file.c_str(), nullptr), TILESCRIBE_OK);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the binary
        // content of both pictures.
        EXPECT_TRUE(got == want) << got.size() << " bytes, tilescribe-render's " << want.size();
        EXPECT_TRUE(ReadFile(file) == want);
    }
    // Nothing but the pictures is left in the folder: no temporary file.
    EXPECT_EQ(testing_support::Listing(dir.path()).size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(Library, Pictures, testing::ValuesIn(PictureCases), [](auto const& info) { return info.param.name; });

// A failed call leaves an old file as it was.
TEST(LibraryFiles, FailedPictureLeavesTheOldFile)
{
    TempDir dir;
    WriteFile(dir / "out.bmp", "old");
    Map m(Example("medium"));
    tilescribe_cell* first;
    ptrdiff_t cs, rs;
    tilescribe_map_cells(m.map, &first, &cs, &rs);
    // Rotations run from 0 to 3, so the map is refused when it is drawn.
    first->rotation = 9;
    auto o = Options();
    EXPECT_EQ(tilescribe_render_to_file(m.map, &o, (dir / "out.bmp").c_str(), nullptr), TILESCRIBE_BAD_MAP);
    // The cell has to be valid again, or the second call would fail on it before the region is
    // ever the reason.
    first->rotation = 0;
    o.format = TILESCRIBE_FORMAT_WEBP;
    o.has_region = 1;
    // The map is drawn up to column 94, so a region that starts at 200 lies outside it.
    o.start_column = 200;
    EXPECT_EQ(tilescribe_render_to_file(m.map, &o, (dir / "out.bmp").c_str(), nullptr), TILESCRIBE_OUT_OF_RANGE);
    EXPECT_EQ(ReadFile(dir / "out.bmp"), "old");
    // The old file must be the only one there, which also rules out a temporary file left by
    // either failed call.
    EXPECT_EQ(testing_support::Listing(dir.path()), (std::set<std::string> { "out.bmp" }));
}

// ---- Map files --------------------------------------------------------------

class ExampleMaps : public testing::TestWithParam<std::string> { };

// Reads each example once from its path and once from memory, then saves both. The saved files
// must equal the original, so reading has to keep all that the file holds, including any bytes
// that the cells do not show.
TEST_P(ExampleMaps, RoundTripByteForByte)
{
    TempDir dir;
    std::string const original = ReadFile(Example(GetParam()));
    Map from_file(Example(GetParam()));
    tilescribe_map* from_bytes = nullptr;
    ASSERT_EQ(tilescribe_map_from_bytes(original.data(), original.size(), &from_bytes, nullptr), TILESCRIBE_OK);
    ASSERT_EQ(tilescribe_map_save(from_file.map, (dir / "a.map").c_str(), nullptr), TILESCRIBE_OK);
    ASSERT_EQ(tilescribe_map_save(from_bytes, (dir / "b.map").c_str(), nullptr), TILESCRIBE_OK);
    // This handle is a plain pointer, filled through the out parameter and not owned by a Map, so
    // it is freed by hand.
    tilescribe_map_free(from_bytes);
    EXPECT_TRUE(ReadFile(dir / "a.map") == original);
    EXPECT_TRUE(ReadFile(dir / "b.map") == original);
}

INSTANTIATE_TEST_SUITE_P(Library, ExampleMaps, testing::Values("small", "medium", "full"), [](auto const& info) { return info.param; });

TEST(LibraryMaps, NewMapWrittenInPlaceReadsBackToTheSameCells)
{
    TempDir dir;
    Map made;
    // The sides differ on purpose: a mix-up of columns and rows, or of the two strides, would not
    // show in a square map.
    ASSERT_EQ(tilescribe_map_new(7, 5, &made.map, nullptr), TILESCRIBE_OK);
    EXPECT_EQ(tilescribe_map_width(made.map), 7);
    EXPECT_EQ(tilescribe_map_height(made.map), 5);
    tilescribe_cell* first;
    ptrdiff_t column_stride, row_stride;
    tilescribe_map_cells(made.map, &first, &column_stride, &row_stride);
    // Finds a cell by byte strides, as a caller has to, without assuming that the cells lie side
    // by side. The pointers stay in use until the end of the test, so the map must not be freed
    // earlier.
    auto at = [&](int c, int r) { return reinterpret_cast<tilescribe_cell*>(reinterpret_cast<char*>(first) + c * column_stride + r * row_stride); };
    // The last cell of the map, as yet unwritten: a new map starts with object 255.
    EXPECT_EQ(at(6, 4)->object, 255);
    // The remainders keep each field in its range while values vary from cell to cell. Column 6,
    // row 4 gets terrain 266 % 256 = 10, rotation 10 % 4 = 2 and object 312 % 256 = 56.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            *at(c, r) = tilescribe_cell { (c * 37 + r * 11) % 256, (c + r) % 4, (c * r * 13) % 256 };
    // Overwrites one cell through the checked call, with values at the ends of their ranges: 255
    // and 3 are the highest allowed, 0 the lowest.
    ASSERT_EQ(tilescribe_map_set_cell(made.map, 3, 2, tilescribe_cell { 255, 3, 0 }, nullptr), TILESCRIBE_OK);
    ASSERT_EQ(tilescribe_map_save(made.map, (dir / "made.map").c_str(), nullptr), TILESCRIBE_OK);
    // The 8 bytes at the start and 23 for each of the 35 cells make 813.
    EXPECT_EQ(ReadFile(dir / "made.map").size(), 8u + 23u * 35u);

    Map read(dir / "made.map");
    ASSERT_EQ(tilescribe_map_width(read.map), 7);
    ASSERT_EQ(tilescribe_map_height(read.map), 5);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) {
            tilescribe_cell cell;
            // The file's cells are read through the copying call and compared with those written
            // in place, so both ways into the cells must agree.
            ASSERT_EQ(tilescribe_map_get_cell(read.map, c, r, &cell, nullptr), TILESCRIBE_OK);
            EXPECT_EQ(cell.terrain, at(c, r)->terrain) << c << "," << r;
            EXPECT_EQ(cell.rotation, at(c, r)->rotation) << c << "," << r;
            EXPECT_EQ(cell.object, at(c, r)->object) << c << "," << r;
        }
    }
    // The map drawn by tilescribe-render from the saved file is the library's.
    auto o = Options();
    EXPECT_EQ(DrawRgb(made.map, o), ReadBmp(RenderedBytes(dir, dir / "made.map", {}, "bmp")));
}

// ---- Threads ----------------------------------------------------------------

TEST(LibraryThreads, SeparateMapsAndOneSharedMapDrawTheSamePixels)
{
    Map shared(Example("medium"));
    // Four different requests, so that threads working on the same map at the same time also do
    // different work.
    std::vector<tilescribe_render_options> requests(4, Options());
    requests[1].trees = 0;
    requests[2].fit = 333;
    requests[3].minimap = 1;
    std::vector<Rgb> want;
    want.reserve(requests.size());
    // The reference pictures are drawn one after another before any thread starts, on the same map
    // that the threads will share.
    for (auto const& o : requests)
        want.push_back(DrawRgb(shared.map, o));

    // Both vectors have their full size before the threads start. Each thread writes only its own
    // element and nothing moves in memory, so no lock is needed.
    std::vector<Rgb> got_shared(8), got_own(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < 8; ++i) {
        // i is captured by value because the loop changes it while the thread runs; the rest is
        // captured by reference and outlives the threads. Threads 1 and 5 both draw request 1,
        // without trees.
        threads.emplace_back([&, i] { got_shared[i] = DrawRgb(shared.map, requests[i % 4]); });
        threads.emplace_back([&, i] {
            // Opening, drawing and freeing all happen inside the thread, so these steps run
            // alongside the drawing of the shared map.
            Map own(Example("medium"));
            got_own[i] = DrawRgb(own.map, requests[i % 4]);
        });
    }
    // The results may be read only after the threads have ended.
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(got_shared[i], want[i % 4]) << "shared, request " << i % 4;
        EXPECT_EQ(got_own[i], want[i % 4]) << "own, request " << i % 4;
    }
}

// ---- The library itself -------------------------------------------------------

TEST(LibraryExports, OnlyTheHeadersFunctions)
{
    std::set<std::string> declared;
    std::string const header = ReadFile(std::string(SOURCE_DIR) + "/include/tilescribe/tilescribe.h");
    // Captures the name that stands directly before an opening bracket, so a return type such as
    // tilescribe_status is not taken for a function. Neither a semicolon nor a bracket may come in
    // between, which keeps a match inside one declaration.
    std::regex const call(R"(TILESCRIBE_API[^;(]*\b(tilescribe_\w+)\()");
    for (std::sregex_iterator i(header.begin(), header.end(), call), end; i != end; ++i)
        declared.insert((*i)[1]);
    // Guards the expression itself: if it stopped matching some declarations, the comparison below
    // would work from a short list. A function added to the header needs this number raised.
    ASSERT_EQ(declared.size(), 20u);

    // Each name with its version node: the header's functions in the public
    // one; in the private one, bound to this version, the carried artwork's
    // accessors, for the distribution build's own programs alone.
    auto const run = RunProgram(
        "/usr/bin/nm", { "nm", "-D", "--defined-only", "--format=posix", "--with-symbol-versions", LIBRARY_FILE });
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string const private_node = "TILESCRIBE_PRIVATE_" PROJECT_VERSION;
    std::set<std::string> exported;
    std::set<std::string> private_names;
    std::set<std::string> nodes;
    std::istringstream lines(run.out);
    // Each line gives a name and a kind, and getline then takes what is left, so lines with a
    // different number of further fields are read alike.
    for (std::string name, kind, rest; lines >> name >> kind && std::getline(lines, rest);) {
        // The version nodes themselves are listed as absolute symbols of kind A. They are gathered
        // apart, since they are not functions.
        if (kind == "A") {
            nodes.insert(name);
            continue;
        }
        // Name and version are joined by @@. In tilescribe_version@@TILESCRIBE_0 it stands at
        // index 18, so the name is the first 18 characters and the version begins at 20.
        auto const at = name.find("@@");
        ASSERT_NE(at, std::string::npos) << name << " has no version";
        (name.substr(at + 2) == private_node ? private_names : exported).insert(name.substr(0, at));
        EXPECT_TRUE(name.substr(at + 2) == private_node || name.substr(at + 2) == "TILESCRIBE_0") << name;
    }
    // Equal sets fail in both directions: on a declared function that is not exported and on an
    // exported one that the header does not declare.
    EXPECT_EQ(exported, declared);
    EXPECT_EQ(nodes, (std::set<std::string> { "TILESCRIBE_0", private_node }));
    // The mangled names of assets::DecodedPictures, which takes a Container, and
    // assets::ReducedArtworkBytes, which takes nothing. A change to their namespace, name or
    // parameters changes these strings.
    EXPECT_EQ(private_names, (std::set<std::string> { "_ZN6assets15DecodedPicturesENS_9ContainerE", "_ZN6assets19ReducedArtworkBytesEv" }));
    // It draws from the decoded pictures; the containers' XPM texts, which
    // only the tools and tests read, are not carried.
    auto const symbols = RunProgram("/usr/bin/nm", { "nm", LIBRARY_FILE });
    // This has to hold for the next check to mean anything: if the symbols were named differently,
    // the search for the texts would find nothing even when they are there.
    EXPECT_NE(symbols.out.find("ts_ilTiles0_pictures_begin"), std::string::npos) << "the symbol names of the carried bytes changed";
    EXPECT_EQ(symbols.out.find("ts_ilTiles0_begin"), std::string::npos) << "the library carries the containers' texts";

    auto const dynamic = RunProgram("/usr/bin/readelf", { "readelf", "-d", LIBRARY_FILE });
    EXPECT_NE(dynamic.out.find("Library soname: [libtilescribe.so.0]"), std::string::npos) << dynamic.out;
    // The system's shared C++ runtime, nothing drawn from a display.
    EXPECT_NE(dynamic.out.find("[libstdc++.so.6]"), std::string::npos) << dynamic.out;
    EXPECT_EQ(dynamic.out.find("libX11"), std::string::npos) << dynamic.out;
    EXPECT_EQ(dynamic.out.find("libfltk"), std::string::npos) << dynamic.out;
}

TEST(LibraryExports, VersionIsTheProjects)
{
    EXPECT_STREQ(tilescribe_version(), PROJECT_VERSION);
}

// ---- The C example, as the README shows it -------------------------------------

std::string ExampleOutput(std::string const& program, TempDir const& dir, std::vector<std::string> const& env = {})
{
    testing_support::RunOptions options;
    // The extra variables let the caller point the loader at an installed library; by default
    // there are none.
    options.set_env = env;
    auto const run = RunProgram(program, { program, Example("small"), dir / "small.png", "120" }, options);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The program's picture must be the full one that tilescribe-render draws without options, so
    // the 120 affects only the thumbnail it reports. The reference goes to render.png in the same
    // folder and does not overwrite small.png.
    EXPECT_TRUE(ReadFile(dir / "small.png") == RenderedBytes(dir, Example("small"), {}, "png"));
    return run.out;
}

// Matches the program's whole output of three lines. The path of the folder and the colour of the
// middle pixel are left open, as the first changes with each run.
std::string const ExampleSays = "^.*/small.map: 24 x 24 cells \\(libtilescribe " PROJECT_VERSION "\\)\n"
                                "thumbnail: 120 x 120 pixels, the middle one #[0-9a-f]{6}\n"
                                ".*/small.png: written\n$";

TEST(LibraryExample, BuiltAgainstTheBuildTreeDraws)
{
    TempDir dir;
    EXPECT_TRUE(std::regex_match(ExampleOutput(DRAW_MAP_BINARY, dir), std::regex(ExampleSays)));
}

TEST(LibraryExample, BuiltWithPkgConfigAndCMakeAgainstAnInstalledCopy)
{
    if (testing_support::AddressSanitizer)
        GTEST_SKIP() << "the installed library is instrumented, and a program built without the sanitizers cannot load it";
    TempDir dir;
    std::string const root = dir / "root";
    testing_support::RunOptions into_root;
    // DESTDIR is put in front of the install prefix, so /usr/local/include lands in the temporary
    // folder under root and the system's own /usr/local is not touched.
    into_root.set_env = { "DESTDIR=" + root };
    // The shared library and its development files, as the two packages hold them.
    for (char const* component : { "library", "library-dev" }) {
        auto const install = RunProgram(CMAKE_BINARY, { CMAKE_BINARY, "--install", BUILD_DIR, "--prefix", "/usr/local", "--component", component }, into_root);
        ASSERT_EQ(install.exit_code, 0) << install.err;
    }
    std::string const libdir = "/usr/local/" INSTALLED_LIBDIR;
    // What a C caller needs: the header, the name to link with, the name to load at run time, and
    // the descriptions for pkg-config and CMake.
    for (std::string const& file : { std::string("/usr/local/include/tilescribe/tilescribe.h"), libdir + "/libtilescribe.so", libdir + "/libtilescribe.so.0",
             libdir + "/pkgconfig/tilescribe.pc", libdir + "/cmake/Tilescribe/TilescribeConfig.cmake" })
        EXPECT_TRUE(testing_support::Exists(root + file)) << file;

    std::string const program = dir / "draw_map";
    // Strict C99 with warnings as errors also shows that the header is plain C which a careful
    // caller can include. The quotes keep the output path in one piece for the shell.
    std::string const compile = "cc -std=c99 -Wall -Wextra -Werror -pedantic " SOURCE_DIR "/examples/c/draw_map.c -o '" + program
        + "' $(pkg-config --cflags --libs tilescribe)";
    testing_support::RunOptions pkg_config;
    pkg_config.unset_env = { "DISPLAY", "PKG_CONFIG_PATH" };
    // The pkg-config file finds its prefix from where it lies.
    pkg_config.set_env = { "PKG_CONFIG_LIBDIR=" + root + libdir + "/pkgconfig" };
    // Run by a shell, because the compile line takes its flags from the output of pkg-config.
    auto const built = RunProgram("/bin/sh", { "sh", "-c", compile }, pkg_config);
    ASSERT_EQ(built.exit_code, 0) << built.err;
    // The loader does not search the temporary root by itself, so the folder of the installed
    // library is given to it when the program starts.
    EXPECT_TRUE(std::regex_match(ExampleOutput(program, dir, { "LD_LIBRARY_PATH=" + root + libdir }), std::regex(ExampleSays)));

    // The CMake package finds the same copy and gives Tilescribe::tilescribe.
    WriteFile(dir / "CMakeLists.txt",
        "cmake_minimum_required(VERSION 3.25)\nproject(caller C)\nfind_package(Tilescribe 1 REQUIRED)\n"
        "add_executable(draw_map_cmake " SOURCE_DIR "/examples/c/draw_map.c)\n"
        "target_link_libraries(draw_map_cmake PRIVATE Tilescribe::tilescribe)\n");
    testing_support::RunOptions quiet;
    // CMake takes default compiler launchers from these variables, so they are removed to build
    // the caller's project with the plain compiler.
    quiet.unset_env = { "DISPLAY", "CMAKE_C_COMPILER_LAUNCHER", "CMAKE_CXX_COMPILER_LAUNCHER" };
    // The prefix path points at the installed copy under root, where find_package looks for
    // TilescribeConfig.cmake.
    auto const configured = RunProgram(CMAKE_BINARY, { CMAKE_BINARY, "-S", dir.path(), "-B", dir / "caller", "-DCMAKE_PREFIX_PATH=" + root + "/usr/local" }, quiet);
    ASSERT_EQ(configured.exit_code, 0) << configured.out << configured.err;
    auto const made = RunProgram(CMAKE_BINARY, { CMAKE_BINARY, "--build", dir / "caller" }, quiet);
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    // The program built through CMake must say and draw the same as the one built through
    // pkg-config.
    EXPECT_TRUE(std::regex_match(ExampleOutput(dir / "caller/draw_map_cmake", dir, { "LD_LIBRARY_PATH=" + root + libdir }), std::regex(ExampleSays)));
}

}
