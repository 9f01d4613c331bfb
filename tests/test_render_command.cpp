// tilescribe-render, run as scripts run it: every format decodes (with
// ImageMagick) to tilescribe's pixels, standard output streams the same
// bytes as a file, and each failure gives its exit status and one line on
// standard error naming the file and the cause, leaving no file behind.
#include "tests/support/case_name.h"
#include "tests/support/map_file.h"
#include "tests/support/render_command.h"
#include "tests/support/render_picture.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

#include <sys/stat.h>

using namespace testing_support;
using render_test::DecodeWithImageMagick;
using render_test::FirstDifference;
using render_test::Picture;

namespace {

// tilescribe's own picture of the rectangle.
std::string TilescribeBmp(TempDir const& dir, std::string const& map, std::string const& trees, std::vector<std::string> const& rect)
{
    std::string out = dir / ("tilescribe-" + trees + ".bmp");
    // The first element is the program's own path, so the list reads like a command line.
    // RunTilescribe takes only what follows it: trees, map, output, then the rectangle's four
    // numbers, in that order.
    std::vector<std::string> args = { TILESCRIBE_BINARY, trees, map, out };
    args.insert(args.end(), rect.begin(), rect.end());
    // A function that returns a value cannot use an ASSERT_ macro, so a complaint from tilescribe
    // is recorded here and the caller goes on with the path.
    EXPECT_EQ(RunTilescribe({ args.begin() + 1, args.end() }).err, "");
    return out;
}

// For each case tilescribe draws the reference once as a BMP, and each format tilescribe-render
// writes is decoded and compared with that one picture. The options of a case and its trees and
// rect must therefore describe the same drawing in the two programs' own terms.
TEST(RenderCommand, EveryFormatHoldsTilescribesPixels)
{
    struct Case {
        std::string map;
        std::vector<std::string> options; // besides -o
        std::string trees;                // tilescribe's first argument
        std::vector<std::string> rect;    // tilescribe's last four
    };
    // In rect, -1 stands for the last column or row that can be drawn, which is also what
    // tilescribe-render takes without --region. The last row mixes number forms: a leading space
    // is accepted, $5 is 5, 0x28 is 40 and %1011 is 11. It also gives --no-trees before --trees,
    // and the later option wins, hence "Y".
    Case const cases[] = {
        { "small", {}, "Y", { "0", "0", "-1", "-1" } },
        { "small", { "--no-trees" }, "N", { "0", "0", "-1", "-1" } },
        { "medium", { "--region", "3,5,40,-1" }, "Y", { "3", "5", "40", "-1" } },
        { "medium", { "--region= 3,$5,0x28,%1011", "--no-trees", "--trees" }, "Y", { "3", "5", "40", "11" } },
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::string const bmp = TilescribeBmp(dir, Example(c.map), c.trees, c.rect);
        Picture const want = DecodeWithImageMagick(bmp);
        for (std::string format : { "bmp", "png", "webp" }) {
            std::string const out = dir / ("picture." + format);
            // A fresh copy for each format, since the map and the output are appended to it.
            auto args = c.options;
            args.insert(args.end(), { Example(c.map), "-o", out });
            auto const run = Render(args);
            // An ASSERT_ leaves the whole test, so the first failing run also ends the formats and
            // cases after it; without a picture there is nothing to decode.
            ASSERT_EQ(run.exit_code, 0) << run.err;
            EXPECT_EQ(run.err + run.out, "");
            EXPECT_EQ(FirstDifference(DecodeWithImageMagick(out, format), want), "") << c.map << " as " << format;
            // BMP is tilescribe's own format, so here the whole file must agree, headers included,
            // and not just the decoded pixels.
            if (format == "bmp") {
                // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary
                // files, as EXPECT_EQ would.
                EXPECT_TRUE(ReadFile(out) == ReadFile(bmp)) << "tilescribe's bytes";
            }
        }
    }
}

// Standard output carries the bytes a file would hold, PNG unless told;
// without -o the picture goes beside the map, under its name.
TEST(RenderCommand, StandardOutputAndTheDefaultName)
{
    TempDir dir;
    // The name has two dots to show that only the last extension is replaced: island.v2.map gives
    // island.v2.png, not island.png. The map is copied into the scratch folder because the default
    // output lands beside it.
    std::string const map = dir / "island.v2.map";
    WriteFile(map, ReadFile(Example("small")));
    struct Case {
        std::vector<std::string> args;
        std::string file; // what the run writes, or "" for standard output
        std::string same_as;
    };
    // The order matters: the first three rows write the island.v2 files that the later rows name
    // in same_as. The last two rows show that an extension is read in either case, and that
    // --format overrules it, so named.bmp holds PNG bytes.
    Case const cases[] = {
        { { map }, "island.v2.png", "" },
        { { "--format=bmp", map }, "island.v2.bmp", "" },
        { { "--format", "WEBP", map }, "island.v2.webp", "" },
        { { "-o", "-", map }, "", "island.v2.png" },
        { { "-o-", "--format", "bmp", "--", map }, "", "island.v2.bmp" },
        { { map, "--output=" + dir / "named.PNG" }, "named.PNG", "island.v2.png" },
        { { "--format=png", map, "-o", dir / "named.bmp" }, "named.bmp", "island.v2.png" },
    };
    for (auto const& c : cases) {
        auto const run = Render(c.args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::string const bytes = c.file.empty() ? run.out : ReadFile(dir / c.file);
        if (!c.file.empty()) {
            EXPECT_EQ(run.out, "");
        }
        if (!c.same_as.empty()) {
            // The message reads two arguments, so a row that sets same_as needs at least two; the
            // first row has only one but leaves same_as empty.
            EXPECT_TRUE(bytes == ReadFile(dir / c.same_as)) << c.args[0] << " " << c.args[1];
        }
    }
    // No row compares the WebP file with another, so its size is checked here: at 40 pixels a
    // cell, 920 is 23 cells drawn each way.
    EXPECT_EQ(PictureSize(dir / "island.v2.webp"), "920 x 920");
}

// "--" ends the options: a map whose name starts with a dash.
TEST(RenderCommand, DoubleDashEndsTheOptions)
{
    TempDir dir;
    WriteFile(dir / "-odd.map", ReadFile(Example("small")));
    RunOptions in_dir;
    // The map must be named relative to its folder: a full path would start with a slash, and the
    // dash would not be put to the test. The output name is relative too, so it lands in the same
    // folder.
    in_dir.cwd = dir.path();
    auto const run = Render({ "-o", "odd.png", "--", "-odd.map" }, in_dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(PictureSize(dir / "odd.png"), "920 x 920");
}

TEST(RenderCommand, HelpAndVersionGoToStandardOutput)
{
    for (std::string option : { "--help", "-h" }) {
        auto const help = Render({ option });
        EXPECT_EQ(help.exit_code, 0) << option;
        EXPECT_EQ(help.err, "") << option;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the help begins with the usage line.
        EXPECT_EQ(help.out.rfind("Usage: tilescribe-render [OPTION]... MAP...\n", 0), 0u) << help.out;
        for (std::string name : { "--output", "--region", "--no-trees", "--format", "--fit", "--size", "--scale", "--minimap", "--output-dir", "--jobs", "--info", "--keep-going" })
            EXPECT_NE(help.out.find(name), std::string::npos) << name;
    }
    // GNU's form: name and version, copyright, licence, no warranty.
    auto const version = Render({ "--vers", "no-such.map" });
    // The option is abbreviated on purpose, and the map named after it does not exist: status 0
    // rather than 3 shows that the version is printed without opening the map.
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "tilescribe-render " PROJECT_VERSION "\n"
                           "Copyright (C) 2026 The Tilescribe developers.\n"
                           "License MIT: <https://opensource.org/license/mit>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n");
}

// --size's sides take tilescribe's forms, hexadecimal ones (0x10) included.
TEST(RenderCommand, SizeSidesInEveryNumberForm)
{
    struct Case {
        std::string size;
        std::string picture;
    };
    // The x of a 0x prefix must not be taken for the separator: 0x10x20 splits into 0x10, which is
    // 16, and 20. $10 and %10000 are 16 as well, 0X14 and &24 (octal) are 20. With one side left
    // out the other sets it in proportion, and this map's picture is square, so x0x14 gives 20 x
    // 20.
    Case const cases[] = {
        { "0x10x20", "16 x 20" },
        { "$10x0X14", "16 x 20" },
        { "%10000x&24", "16 x 20" },
        { "x0x14", "20 x 20" },
        { "0x10x", "16 x 16" },
    };
    // The cases share one folder, so each run after the first replaces the thumb.png before it.
    TempDir dir;
    for (auto const& c : cases) {
        auto const run = Render({ "--size=" + c.size, Example("small"), "-o", dir / "thumb.png" });
        ASSERT_EQ(run.exit_code, 0) << c.size << ": " << run.err;
        EXPECT_EQ(PictureSize(dir / "thumb.png"), c.picture) << c.size;
    }
}

// The mini-map: one pixel per cell of the region, the colour of its terrain.
TEST(RenderCommand, MiniMapIsOnePixelPerCell)
{
    TempDir dir;
    int const cell_count = 6 * 5;
    std::vector<CellSpec> cells;
    cells.reserve(cell_count);
    // Cells are stored row by row. The largest terrain is 29 * 7 = 203, which still fits a byte,
    // so the 30 cells all have different terrains and a shifted or swapped cell points to another
    // entry. The second field varies too, though the expected colours do not depend on it.
    for (int i = 0; i < cell_count; ++i)
        cells.push_back({ uint8_t(i * 7), uint8_t(i % 4), 0 });
    std::string const map = dir / "m.map";
    WriteFile(map, MapBytes(6, 5, cells));
    // A map of 6 columns is drawn from columns 0..4, so the -1 means column 4. The region is
    // columns 1..4 and rows 1..3, which makes the picture 4 x 3.
    auto const run = Render({ "--minimap", "--region", "1,1,-1,3", map, "-o", dir / "mini.png" });
    ASSERT_EQ(run.exit_code, 0) << run.err;

    render_test::Artwork const art;
    Picture want(4, 3);
    // The region starts at cell 1,1, hence the offsets of one: pixel 0,0 takes cell 1 * 6 + 0 + 1
    // = 7, whose terrain is 49.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            want.Set(x, y, render_test::Artwork::Entry(art.miniMap, cells[size_t((y + 1) * 6 + x + 1)].terrain).Pixel(0, 0));
    EXPECT_EQ(FirstDifference(DecodeWithImageMagick(dir / "mini.png", "png"), want), "");
}

struct Failure {
    std::string what;
    std::vector<std::string> args; // $ stands for the scratch folder
    int status;
    std::string message; // the line on standard error, $ the scratch folder
    // The default lets a row of the table leave the options out when it needs no special user,
    // limit or folder.
    RunOptions options = {};
};

// Replaces each $ in the text with the folder. The search goes on behind the inserted name, so a $
// in the folder's own name is not expanded again. A row of the table therefore cannot hold a
// literal $, such as a hexadecimal number in that form.
std::string Expand(std::string text, std::string const& dir)
{
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + dir.size()))
        text.replace(at, 1, dir);
    return text;
}

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Failure;
// without it a failing case would be shown as raw bytes.
void PrintTo(Failure const& failure, std::ostream* out)
{
    *out << failure.what;
}

// The table of failures, each case a test of its own named for its `what`.
std::vector<Failure> Failures()
{
    RunOptions as_nobody;
    as_nobody.as_nobody = true;
    RunOptions small_files;
    // Limits the size of a file the run may write, so that the large BMP of the full map fails
    // midway with "File too large".
    small_files.rlimit_shell = "ulimit -f 100";
    RunOptions little_memory;
    // Limits the address space, counted in KiB, to about 390 MiB. The skip in
    // HasItsStatusAndOneLine looks for this command's first words, so the two must change
    // together.
    little_memory.rlimit_shell = "ulimit -v 400000";
    // The hint ends the message of each usage error, status 2; the other failures leave it out.
    std::string const help = "; try 'tilescribe-render --help'";
    std::string const full = Example("full");
    // Status 2 is a faulty command line, 3 a map that cannot be read, 4 a region the map cannot
    // give, 5 an output that cannot be written, and 1 running out of memory. The sizes in "cut
    // short" follow from an 8-byte header and 23 bytes a cell: 8 + 23 * 100 = 2308. Escapes are
    // octal, byte by byte: U+009B is two bytes in UTF-8 and appears as \302\233. Each `what` must
    // give a distinct test name.
    return {
        { "no map", {}, 2, "missing map file operand" + help },
        { "two maps", { "$/good.map", "$/good.map" }, 2, "maps '$/good.map' and '$/good.map' would both be written to '$/good.png'" + help },
        { "unknown option", { "--colour", "$/good.map" }, 2, "unrecognized or ambiguous option '--colour'" + help },
        { "unknown letter", { "-x", "$/good.map" }, 2, "invalid option -- 'x'" + help },
        { "missing argument", { "$/good.map", "-o" }, 2, "option '-o' requires an argument" + help },
        { "argument not taken", { "--minimap=yes", "$/good.map" }, 2, "option '--minimap' doesn't allow an argument" + help },
        { "three numbers", { "--region", "1,2,3", "$/good.map" }, 2, "--region: '1,2,3' is not four numbers X0,Y0,X1,Y1" + help },
        { "not a number", { "--region", "1,2,3,4 ", "$/good.map" }, 2, "--region: \"4 \" is an invalid integer" + help },
        { "unknown format", { "--format=gif", "$/good.map" }, 2, "--format: unknown format 'gif' (bmp, png, webp or jpeg)" + help },
        { "empty output", { "-o", "", "$/good.map" }, 2, "--output: the file name is empty" + help },
        { "empty output after =", { "--output=", "$/good.map" }, 2, "--output: the file name is empty" + help },
        { "empty map", { "" }, 2, "the map file name is empty" + help },
        { "empty format", { "--format=", "$/good.map" }, 2, "--format: unknown format '' (bmp, png, webp or jpeg)" + help },
        { "empty region", { "--region=", "$/good.map" }, 2, "--region: '' is not four numbers X0,Y0,X1,Y1" + help },
        { "empty fit", { "--fit=", "$/good.map" }, 2, "--fit: \"\" is an invalid integer" + help },
        { "empty size", { "--size=", "$/good.map" }, 2, "--size: '' is not WIDTHxHEIGHT, WIDTHx or xHEIGHT" + help },
        { "empty scale", { "--scale=", "$/good.map" }, 2, "--scale: '' is not a number above 0 and at most 1" + help },
        { "unknown extension", { "$/good.map", "-o", "$/out.gif" }, 2,
            "cannot tell the picture format from the name '$/out.gif': give --format, or end it in .bmp, .png, .webp, .jpg or .jpeg" + help },
        { "two sizes", { "--fit=8", "--scale=0.5", "$/good.map" }, 2, "--fit, --size and --scale each give the thumbnail's size: name one of them" + help },
        { "no map file", { "$/none.map" }, 3, "$/none.map: No such file or directory" },
        // A name's control characters are escaped: one line, and no escape
        // sequence reaches the terminal.
        { "control characters in the map's name", { "$/x\ny\x1b[31mRED.map" }, 3, "$/x\\ny\\033[31mRED.map: No such file or directory" },
        { "control characters in the output's name", { "$/good.map", "-o", "$/no\tfolder/\x7f\r.png" }, 5,
            "$/no\\tfolder/\\177\\r.png: cannot create the file: its folder does not exist" },
        { "control characters in an operand", { "$/good.map", "--region", "\x1b]0;title\x07\u009b2J" }, 2, "--region: '\\033]0;title\\007\\302\\2332J' is not four numbers X0,Y0,X1,Y1" + help },
        { "a folder", { "$" }, 3, "$: not a map file but a folder or device" },
        { "empty", { "$/empty.map" }, 3, "$/empty.map: ends before its header: 0 of 8 bytes" },
        { "cut short", { "$/short.map" }, 3, "$/short.map: ends before its records: a map of 10 x 10 cells takes 2308 bytes, the file holds 2000" },
        { "too large", { "$/huge.map" }, 3, "$/huge.map: states a map of 230 x 4 cells; the limit is 220 x 220 cells, with at least 1 column" },
        { "unreadable", { "$/secret.map", "-o", "-" }, 3, "$/secret.map: cannot open the file: Permission denied", as_nobody },
        { "outside", { "--region", "0,0,9,3", "$/good.map" }, 4,
            "$/good.map: region 0,0,9,3 is out of range: a map of 10 x 10 cells is drawn from columns 0..8 and rows 0..8, at least two of each" },
        { "one column", { "--region", "2,2,2,5", "$/good.map", "--minimap" }, 4,
            "$/good.map: region 2,2,2,5 is out of range: a map of 10 x 10 cells is drawn from columns 0..8 and rows 0..8, at least two of each" },
        { "too small", { "$/tiny.map" }, 4, "$/tiny.map: a map of 2 x 9 cells has no region to draw: it takes 3 columns and 3 rows" },
        { "no folder", { "$/good.map", "-o", "$/no/such/folder/x.png" }, 5, "$/no/such/folder/x.png: cannot create the file: its folder does not exist" },
        { "output a folder", { "$/good.map", "-o", "$/sub.png" }, 5, "$/sub.png: cannot create the file: it is a folder" },
        { "output the map", { "$/good.map", "-o", "$/good.map", "--format", "bmp" }, 5, "$/good.map: is the map file itself" },
        { "disk full", { full, "-o", "$/big.bmp" }, 5, "$/big.bmp: cannot write the file: File too large", small_files },
        { "size with hexadecimal sides", { "--size=0x10x0x", "$/good.map" }, 2, "--size: '0x10x0x' is not WIDTHxHEIGHT, WIDTHx or xHEIGHT" + help },
        { "memory", { full, "--format", "webp", "-o", "$/big.webp" }, 1, "$/big.webp: out of memory", little_memory },
    };
}

class FailureCase : public testing::TestWithParam<Failure> { };

}

// Every failure: its status, one line naming the file and the cause, nothing
// on standard output, and nothing new in the folder.
TEST_P(FailureCase, HasItsStatusAndOneLine)
{
    Failure const& f = GetParam();
    // AddressSanitizer's shadow memory alone exceeds such a limit, so the program would fail
    // before reaching the allocation this case is about.
    if (testing_support::AddressSanitizer && f.options.rlimit_shell.starts_with("ulimit -v"))
        GTEST_SKIP() << f.what << ": AddressSanitizer reserves more address space than the limit";
    TempDir dir;
    // These are the files the table's rows name after $/, all made for every case. Changing a size
    // here changes the numbers in the expected messages.
    WriteFile(dir / "good.map", MapBytes(10, 10));
    WriteFile(dir / "empty.map", "");
    WriteFile(dir / "short.map", MapBytes(10, 10).substr(0, 2000));
    WriteFile(dir / "huge.map", MapBytes(230, 4));
    // The last column and row of a map are not drawn, so 2 columns leave one, fewer than the two a
    // region needs.
    WriteFile(dir / "tiny.map", MapBytes(2, 9));
    WriteFile(dir / "secret.map", MapBytes(10, 10));
    ::chmod((dir / "secret.map").c_str(), 0600);
    ::mkdir((dir / "sub.png").c_str(), 0755);
    // The other user must be able to enter the folder, so that it is the map's own mode, 0600,
    // that refuses the run.
    if (f.options.as_nobody) {
        ::chmod(dir.path().c_str(), 0755);
        if (std::string const why = CannotRunAsNobody(); !why.empty())
            GTEST_SKIP() << f.what << ": " << why;
    }
    // Taken after the fixtures are written and just before the run, so that any difference
    // afterwards is the run's doing.
    auto const before = Listing(dir.path());

    std::vector<std::string> args;
    for (auto const& a : f.args)
        args.push_back(Expand(a, dir.path()));
    auto const run = Render(args, f.options);
    EXPECT_EQ(run.exit_code, f.status) << f.what << ": " << run.err;
    // Comparing the whole stream proves that there is one line only: any further warning or a
    // second newline would fail.
    EXPECT_EQ(run.err, "tilescribe-render: " + Expand(f.message, dir.path()) + "\n") << f.what;
    EXPECT_EQ(run.out, "") << f.what;
    // This matters most for the runs that fail while making the picture, such as "disk full" and
    // "memory": a partly written output must be gone too.
    EXPECT_EQ(Listing(dir.path()), before) << f.what << ": a file was left";
}

// GoogleTest takes only letters, digits and underscores in a test name, while `what` holds spaces
// and signs, so CaseName makes the name from it.
INSTANTIATE_TEST_SUITE_P(RenderCommand, FailureCase, testing::ValuesIn(Failures()),
    [](testing::TestParamInfo<Failure> const& info) { return CaseName(info.param.what); });

namespace {

// A reader that goes away ends the run as it ends cat or gzip: by SIGPIPE,
// without a word (the shell's 141), unless the caller had SIGPIPE ignored,
// which asks for the write's error: status 5 and its line.
TEST(RenderCommand, StandardOutputClosedByItsReader)
{
    struct Case {
        std::string what;
        std::string before; // shell commands before the pipeline
        int status;
        std::string err;
    };
    // A shell reports death by a signal as 128 plus its number, here 128 + 13 = 141. An ignored
    // signal stays ignored in the programs the shell starts, so after the trap the write itself
    // fails and the program can report it.
    Case const cases[] = {
        { "signal", "", 128 + SIGPIPE, "" },
        { "signal ignored", "trap '' PIPE; ", 5, "tilescribe-render: standard output: cannot write: Broken pipe\n" },
    };
    for (auto const& c : cases) {
        // After the -c text, bash takes the program as $0 and the map as $1, which spares quoting
        // their paths. Without pipefail the status would be that of head, which is 0. The picture
        // must be too large to fit in the pipe: a small one could be written in full before head
        // leaves, and the run would succeed.
        auto const run = RunProgram("/bin/bash", { "bash", "-c", c.before + "set -o pipefail; \"$0\" -o - \"$1\" | head -c 10", RENDER_BINARY, Example("medium") });
        EXPECT_EQ(run.exit_code, c.status) << c.what;
        // The length is given because the text holds zero bytes, at which a plain literal would
        // end. The ten bytes are PNG's 8-byte signature and the first two of the next chunk's
        // length.
        EXPECT_EQ(run.out, std::string("\x89PNG\r\n\x1a\n\0\0", 10)) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
    }
}

}
