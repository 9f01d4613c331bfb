// tilescribe-render's thumbnails: drawn at their size from reduced artwork,
// they match the full picture (tilescribe's) reduced by area with
// ImageMagick to at least 32 dB PSNR, and their sizes follow --fit, --size
// and --scale, and they are the same whichever end their bands are counted
// from. The full pictures' memory stays small whatever their size.
#include "tests/support/image_magick.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

TEST(RenderThumbnails, MatchTheFullPictureReducedByArea)
{
    // The sizes of the goal, and two that squeeze one side far more than the
    // other, so that a pixel takes many level pixels across or down.
    struct Size {
        std::string option, value, geometry;
    };
    Size const sizes[] = { { "--fit", "320", "320x320" }, { "--fit", "640", "640x640" }, { "--fit", "1600", "1600x1600" },
        { "--size", "40x700", "40x700!" }, { "--size", "700x40", "700x40!" } };
    for (std::string map : { "medium", "full" }) {
        for (std::string trees : { "Y", "N" }) {
            TempDir dir;
            std::string const full = dir / "full.bmp";
            ASSERT_EQ(RunTilescribe({ trees, Example(map), full, "0", "0", "-1", "-1" }).err, "");
            // One reading of the large picture, a copy reduced to each size
            // by area: -scale averages the pixels each new pixel covers, in
            // their shares (-filter box -resize counts whole pixels by
            // their centres instead, and is 5 dB away from it at 1600).
            std::vector<std::string> args = { "convert", full };
            for (Size const& size : sizes)
                args.insert(args.end(), { "(", "-clone", "0", "-scale", size.geometry, "-write", dir / ("want-" + size.value + ".png"), ")" });
            args.push_back("null:");
            auto const reduced = RunProgram("/usr/bin/convert", args);
            ASSERT_EQ(reduced.exit_code, 0) << reduced.err;

            for (Size const& size : sizes) {
                std::string const got = dir / ("got-" + size.value + ".png");
                std::string const want = dir / ("want-" + size.value + ".png");
                auto const run = Render({ Example(map), trees == "Y" ? "--trees" : "--no-trees", size.option, size.value, "-o", got });
                ASSERT_EQ(run.exit_code, 0) << run.err;
                EXPECT_EQ(PictureSize(got), PictureSize(want));
                EXPECT_GE(Psnr(got, want), 32.0) << map << " " << trees << " at " << size.value;
            }
        }
    }
}

TEST(RenderThumbnails, SizesFollowTheOptions)
{
    struct Case {
        std::vector<std::string> options;
        std::string size; // or the message
        int status = 0;
    };
    // The region 0,0,9,4 is 400 x 200 pixels at full size.
    Case const cases[] = {
        { { "--fit", "100" }, "100 x 50" },
        { { "--fit=$64" }, "100 x 50" },
        { { "--fit", "1000" }, "400 x 200" },
        { { "--size", "300x" }, "300 x 150" },
        { { "--size", "x30" }, "60 x 30" },
        { { "--size", "33x100" }, "33 x 100" },
        { { "--scale", "0.25" }, "100 x 50" },
        { { "--scale", "1" }, "400 x 200" },
        { { "--size", "500x" }, "tilescribe-render: --size: 500x250 is larger than the picture, 400x200; thumbnails only reduce; "
                                "try 'tilescribe-render --help'\n",
            2 },
        { { "--scale", "1.5" }, "tilescribe-render: --scale: '1.5' is not a number above 0 and at most 1; try 'tilescribe-render --help'\n", 2 },
        { { "--fit", "0" }, "tilescribe-render: --fit: 0 is not a positive number of pixels; try 'tilescribe-render --help'\n", 2 },
        { { "--size", "x" }, "tilescribe-render: --size: 'x' is not WIDTHxHEIGHT, WIDTHx or xHEIGHT; try 'tilescribe-render --help'\n", 2 },
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::vector<std::string> args = { Example("small"), "--region", "0,0,9,4", "-o", dir / "t.bmp" };
        args.insert(args.end(), c.options.begin(), c.options.end());
        auto const run = Render(args);
        EXPECT_EQ(run.exit_code, c.status) << c.options[0];
        EXPECT_EQ(c.status == 0 ? PictureSize(dir / "t.bmp") : run.err, c.size) << c.options[0];
    }
}

// BMP takes a thumbnail's bands bottom first, PNG top first, so that the
// bands fall differently on the level drawn from the reduced artwork: both
// give the same pixels. These sizes make a band counted from the bottom take
// one level row more than any counted from the top.
TEST(RenderThumbnails, BandsCountedFromEitherEndGiveTheSamePixels)
{
    struct Case {
        std::string region, size;
    };
    Case const cases[] = { { "0,0,61,62", "1063x1080" }, { "0,0,104,52", "1932x975" }, { "0,0,86,112", "801x1040" } };
    for (auto const& c : cases) {
        TempDir dir;
        for (std::string const format : { "bmp", "png" }) {
            auto const run = Render({ Example("full"), "--region", c.region, "--size", c.size, "-o", dir / ("t." + format) });
            ASSERT_EQ(run.exit_code, 0) << run.err;
        }
        auto const compare = RunProgram("/usr/bin/compare", { "compare", "-metric", "AE", dir / "t.bmp", dir / "t.png", "null:" });
        EXPECT_EQ(compare.exit_code, 0) << c.region << " at " << c.size << ": " << compare.err << " pixels differ";
    }
}

// The full example map as PNG and as a thumbnail slightly below full size:
// drawn and written band by band, within 48 MiB.
TEST(RenderThumbnails, MemoryStaysSmallWhateverTheSize)
{
    if (testing_support::AddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory is counted in the peak";
    for (std::vector<std::string> options : { std::vector<std::string> {}, std::vector<std::string> { "--scale", "0.9" } }) {
        TempDir dir;
        std::vector<std::string> args = { "/usr/bin/time", "-f", "%M", RENDER_BINARY, Example("full"), "-o", dir / "full.png" };
        args.insert(args.end(), options.begin(), options.end());
        auto const run = RunProgram("/usr/bin/time", args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_LE(std::stol(run.err), 48 * 1024) << "KiB at most";
    }
}

}
