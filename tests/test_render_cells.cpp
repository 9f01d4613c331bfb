// tilescribe-render's uniform cells: --fit WxH keeps the picture inside a
// box; --pad centres it on a background that fills the box (transparent in
// PNG and WebP), --crop covers the box and cuts the picture to it, centred.
// The cells are read back by ImageMagick: their size, their background
// pixels, where the picture sits, and the picture part against tilescribe's
// full picture reduced by area.
#include "tests/support/image_magick.h"
#include "tests/support/refused_command.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int CellSize = 40;

struct Size {
    int width = 0, height = 0;
};

Size SizeOf(std::string const& path)
{
    auto const run = RunProgram("/usr/bin/identify", { "identify", "-format", "%w %h", path });
    EXPECT_EQ(run.exit_code, 0) << run.err;
    Size s;
    std::sscanf(run.out.c_str(), "%d %d", &s.width, &s.height);
    return s;
}

// Every pixel as red, green, blue, alpha, top row first.
std::string Rgba(std::string const& path)
{
    auto const run = RunProgram("/usr/bin/convert", { "convert", path, "-alpha", "on", "-depth", "8", "rgba:-" });
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
}

// ImageMagick's convert, failing the test when it fails.
void Convert(std::vector<std::string> args)
{
    args.insert(args.begin(), "convert");
    auto const run = RunProgram("/usr/bin/convert", args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
}

std::string Geometry(int width, int height, int left, int top)
{
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) + "+" + std::to_string(top);
}

// The region X0,Y0,X1,Y1 at full size.
Size FullSize(std::string const& region)
{
    int r[4] {};
    std::sscanf(region.c_str(), "%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3]);
    return { (r[2] - r[0] + 1) * CellSize, (r[3] - r[1] + 1) * CellSize };
}

// tilescribe's full picture of the region reduced by area to width x height
// (-scale averages the pixels each new pixel covers), as the thumbnail tests
// take it.
void Reduced(TempDir const& dir, std::string const& region, Size size, std::string const& out)
{
    int r[4] {};
    std::sscanf(region.c_str(), "%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3]);
    std::string const full = dir / "full.bmp";
    ASSERT_EQ(RunTilescribe({ "Y", Example("medium"), full, std::to_string(r[0]), std::to_string(r[1]), std::to_string(r[2]),
                                std::to_string(r[3]) })
                  .err,
        "");
    Convert({ full, "-scale", std::to_string(size.width) + "x" + std::to_string(size.height) + "!", out });
}

struct PadCase {
    std::string name;
    std::string region;
    std::string box;    // WxH, or N
    std::string colour; // as --pad takes it
    std::string output; // the cell's file name: its extension picks the format
    uint8_t want[4];    // the background as red, green, blue, alpha
    int tolerance;      // 0: exact, as a lossless format keeps it
};

void PrintTo(PadCase const& c, std::ostream* os) { *os << c.name; }

class PaddedCells : public testing::TestWithParam<PadCase> { };

TEST_P(PaddedCells, CentreThePictureOnTheBackground)
{
    PadCase const& c = GetParam();
    TempDir dir;
    // The picture alone, as --fit gives it without --pad: its size and pixels.
    std::string const plain = dir / "plain.png", cell = dir / c.output;
    ASSERT_EQ(Render({ Example("medium"), "--region", c.region, "--fit", c.box, "-o", plain }).exit_code, 0);
    auto const run = Render({ Example("medium"), "--region", c.region, "--fit", c.box, "--pad", c.colour, "-o", cell });
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");

    Size const box = c.box.find('x') == std::string::npos ? Size { std::stoi(c.box), std::stoi(c.box) }
                                                          : Size { std::stoi(c.box), std::stoi(c.box.substr(c.box.find('x') + 1)) };
    Size const drawn = SizeOf(plain), got = SizeOf(cell);
    ASSERT_EQ(got.width, box.width);
    ASSERT_EQ(got.height, box.height);
    ASSERT_TRUE(drawn.width < box.width || drawn.height < box.height) << "a case whose picture leaves room to pad";
    int const left = (box.width - drawn.width) / 2, top = (box.height - drawn.height) / 2;

    // Outside the picture, the background; inside it, opaque pixels.
    std::string const pixels = Rgba(cell);
    ASSERT_EQ(pixels.size(), size_t(box.width) * size_t(box.height) * 4);
    int wrong_background = 0, see_through_picture = 0;
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            auto const* p = reinterpret_cast<uint8_t const*>(pixels.data()) + (size_t(y) * size_t(box.width) + size_t(x)) * 4;
            bool const picture = x >= left && x < left + drawn.width && y >= top && y < top + drawn.height;
            if (picture) {
                see_through_picture += p[3] != 255;
                continue;
            }
            // A lossy format blurs the edge over its blocks (16 pixels
            // with colour sampled at half size).
            int const margin = c.tolerance > 0 ? 16 : 0;
            if (x >= left - margin && x < left + drawn.width + margin && y >= top - margin && y < top + drawn.height + margin)
                continue;
            for (int i = 0; i < 4; ++i) {
                // A transparent pixel's colour is of no account.
                if (i < 3 && c.want[3] == 0)
                    continue;
                if (std::abs(int(p[i]) - int(c.want[i])) > c.tolerance) {
                    ++wrong_background;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(wrong_background, 0) << "of the padding's pixels are not the background";
    EXPECT_EQ(see_through_picture, 0) << "of the picture's pixels are not opaque";

    // The picture part: where the centring puts it, the very thumbnail
    // --fit gives (a lossless format), and against tilescribe's picture
    // reduced by area, the thumbnails' bar.
    std::string const part = dir / "part.png", want = dir / "want.png";
    Convert({ cell, "-alpha", "off", "-crop", Geometry(drawn.width, drawn.height, left, top), "+repage", part });
    if (c.tolerance == 0) {
        EXPECT_EQ(DifferentPixels(part, plain), 0.0);
    }
    Reduced(dir, c.region, drawn, want);
    EXPECT_GE(Psnr(part, want), c.tolerance == 0 ? 32.0 : 28.0);
}

// The medium map's region 0,0,20,5 is 840 x 240 pixels, 0,0,4,20 is 200 x 840.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, PaddedCells, testing::Values(
    PadCase { "WideInASquareOnRedPng",           "0,0,20,5", "200x200", "#ff0000",     "c.png",  { 255, 0, 0, 255 },   0 },
    PadCase { "WideInABoxOfNOnWhiteBmp",         "0,0,20,5", "300",     "White",       "c.bmp",  { 255, 255, 255, 255 }, 0 },
    PadCase { "TallInAWideBoxOnShortHexPng",     "0,0,4,20", "300x150", "#369",        "c.png",  { 0x33, 0x66, 0x99, 255 }, 0 },
    PadCase { "OddLeftoverTransparentPng",       "0,0,4,20", "301x151", "transparent", "c.png",  { 0, 0, 0, 0 },       0 },
    PadCase { "TransparentLosslessWebp",         "0,0,20,5", "320x320", "transparent", "c.webp", { 0, 0, 0, 0 },       0 },
    PadCase { "SmallerThanTheBoxAtFullSizePng",  "0,0,2,2",  "320x200", "black",       "c.png",  { 0, 0, 0, 255 },     0 },
    PadCase { "GreyJpegWithinItsLoss",           "0,0,20,5", "320x320", "grey",        "c.jpg",  { 128, 128, 128, 255 }, 12 }),
    [](testing::TestParamInfo<PadCase> const& info) { return info.param.name; });
// clang-format on

struct CropCase {
    std::string name;
    std::string region;
    Size box;
};

void PrintTo(CropCase const& c, std::ostream* os) { *os << c.name; }

class CroppedCells : public testing::TestWithParam<CropCase> { };

TEST_P(CroppedCells, CoverTheBoxCentred)
{
    CropCase const& c = GetParam();
    TempDir dir;
    std::string const cell = dir / "cell.png";
    std::string const box = std::to_string(c.box.width) + "x" + std::to_string(c.box.height);
    auto const run = Render({ Example("medium"), "--region", c.region, "--fit", box, "--crop", "-o", cell });
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Size const got = SizeOf(cell);
    EXPECT_EQ(got.width, c.box.width);
    EXPECT_EQ(got.height, c.box.height);

    // The smallest size at the picture's aspect that covers the box, cut
    // centred (an odd pixel cut on the right or at the bottom).
    Size const full = FullSize(c.region);
    double const factor = std::max(double(c.box.width) / full.width, double(c.box.height) / full.height);
    Size const cover { std::max(c.box.width, int(std::lround(full.width * factor))),
        std::max(c.box.height, int(std::lround(full.height * factor))) };
    std::string const cut = Geometry(c.box.width, c.box.height, (cover.width - c.box.width) / 2, (cover.height - c.box.height) / 2);

    // The very thumbnail --size gives at the covering size, cut there.
    std::string const big = dir / "big.png", big_cut = dir / "big-cut.png";
    ASSERT_EQ(Render({ Example("medium"), "--region", c.region, "--size", std::to_string(cover.width) + "x" + std::to_string(cover.height), "-o", big }).exit_code, 0);
    Convert({ big, "-crop", cut, "+repage", big_cut });
    EXPECT_EQ(DifferentPixels(cell, big_cut), 0.0);

    // And tilescribe's picture reduced by area to that size, cut there.
    std::string const reduced = dir / "reduced.png", want = dir / "want.png";
    Reduced(dir, c.region, cover, reduced);
    Convert({ reduced, "-crop", cut, "+repage", want });
    EXPECT_GE(Psnr(cell, want), 32.0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, CroppedCells, testing::Values(
    CropCase { "WideIntoASquare",      "0,0,20,5",   { 200, 200 } },
    CropCase { "TallIntoAWideBox",     "0,0,4,20",   { 180, 100 } },
    CropCase { "OddCutAcross",         "0,0,20,5",   { 201, 121 } },
    CropCase { "SquareIntoATallBox",   "0,0,29,29",  { 150, 300 } }),
    [](testing::TestParamInfo<CropCase> const& info) { return info.param.name; });
// clang-format on

class RefusedCells : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedCells, AreUsageErrorsThatWriteNothing)
{
    ExpectRefused(GetParam(), { Example("medium"), "--region", "0,0,20,5" });
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLines, RefusedCells, testing::Values(
    RefusedCase { "PadAndCropTogether",     { "--fit", "200x200", "--pad", "red", "--crop", "-o", "OUT" }, "a.png",
        "--pad fills the box around the picture, --crop cuts the picture to it: name one of them" },
    RefusedCase { "CropWithoutABox",        { "--crop", "-o", "OUT" }, "a.png", "--crop takes the box of --fit N or --fit WxH" },
    RefusedCase { "CropWithSize",           { "--size", "200x200", "--crop", "-o", "OUT" }, "a.png", "--crop takes the box of --fit N or --fit WxH" },
    RefusedCase { "PadWithoutABox",         { "--pad", "white", "-o", "OUT" }, "a.png", "--pad takes the box of --fit N or --fit WxH" },
    RefusedCase { "PadNotAColour",          { "--fit", "200x200", "--pad", "#12345", "-o", "OUT" }, "a.png",
        "--pad: '#12345' is not a colour: #rrggbb, #rgb, transparent or a name such as black or white" },
    RefusedCase { "TransparentJpeg",        { "--fit", "200x200", "--pad", "transparent", "-o", "OUT" }, "a.jpg",
        "--pad: jpeg has no transparent pixels; give a colour, or write png or webp" },
    RefusedCase { "TransparentBmp",         { "--fit", "200x200", "--pad", "transparent", "-o", "OUT" }, "a.bmp",
        "--pad: bmp has no transparent pixels; give a colour, or write png or webp" },
    RefusedCase { "BoxWithoutAHeight",      { "--fit", "200x", "-o", "OUT" }, "a.png", "--fit: '200x' is not N or WIDTHxHEIGHT" },
    RefusedCase { "CropBeyondTheFullSize",  { "--fit", "900x300", "--crop", "-o", "OUT" }, "a.png",
        "--crop: the picture, 840x240, cannot cover the box, 900x300; thumbnails only reduce: give --pad or a smaller box" }),
    [](testing::TestParamInfo<RefusedCase> const& info) { return info.param.name; });
// clang-format on

}
