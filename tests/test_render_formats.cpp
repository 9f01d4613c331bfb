// tilescribe-render's lossy formats: JPEG and WebP at a quality, chosen by
// --format or the output's extension, read back by ImageMagick; their size
// and fidelity against the lossless thumbnail; the command lines they refuse.
#include "tests/support/image_magick.h"
#include "tests/support/refused_command.h"
#include "tests/support/render_command.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// ImageMagick's reading of a file: "FORMAT WxH", and for JPEG the quality
// its quantization tables were scaled for.
std::string Identify(std::string const& path)
{
    auto const run = RunProgram("/usr/bin/identify", { "identify", "-format", "%m %wx%h %Q", path });
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out.starts_with("JPEG") ? run.out : run.out.substr(0, run.out.rfind(' '));
}

// A WebP file's first chunk after its RIFF header: "VP8 " lossy, "VP8L"
// lossless, "VP8X" extended.
std::string WebpChunk(std::string const& path)
{
    std::string const bytes = ReadFile(path);
    return bytes.size() >= 16 ? bytes.substr(12, 4) : "";
}

struct FormatCase {
    std::string name;
    std::vector<std::string> options; // OUT is the output's path
    std::string output;               // the file's name in the test's folder
    std::string identified;           // ImageMagick's "FORMAT WxH", and for JPEG its quality
    std::string webp_chunk;           // for WebP
    double min_psnr;                  // against the lossless picture; 1000 for the same pixels
};

void PrintTo(FormatCase const& c, std::ostream* os) { *os << c.name; }

class RenderFormats : public testing::TestWithParam<FormatCase> { };

// The region 0,0,9,4 is 400 x 200 pixels; the same options as PNG give the
// lossless picture.
TEST_P(RenderFormats, WriteTheFormatAtItsQuality)
{
    FormatCase const& c = GetParam();
    TempDir dir;
    std::string const out = dir / c.output, lossless = dir / "lossless.png";
    std::vector<std::string> args = { Example("medium"), "--region", "0,0,9,4" }, png_args = args;
    for (size_t i = 0; i < c.options.size(); ++i) {
        std::string const& o = c.options[i];
        args.push_back(o == "OUT" ? out : o);
        if (o == "--quality" || o == "--format")
            ++i, args.push_back(c.options[i]);
        else if (!o.starts_with("--quality=") && o != "-o" && o != "OUT")
            png_args.push_back(o);
    }
    png_args.insert(png_args.end(), { "-o", lossless });
    ASSERT_EQ(Render(png_args).exit_code, 0);
    auto const run = Render(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Identify(out), c.identified);
    if (!c.webp_chunk.empty()) {
        EXPECT_EQ(WebpChunk(out), c.webp_chunk);
    }
    double const psnr = Psnr(out, lossless);
    EXPECT_GE(psnr, c.min_psnr);
    if (c.min_psnr < 1000) {
        EXPECT_LT(psnr, 1000) << "a lossy format gave the lossless pixels";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, RenderFormats, testing::Values(
    FormatCase { "JpgExtensionAtTheDefault85",   { "-o", "OUT" },                                 "a.jpg",  "JPEG 400x200 85", "",     29 },
    FormatCase { "JpegExtensionInCapitals",      { "-o", "OUT" },                                 "a.JPEG", "JPEG 400x200 85", "",     29 },
    FormatCase { "JpegAtQuality40",              { "-o", "OUT", "--quality", "40" },              "a.jpg",  "JPEG 400x200 40", "",     25 },
    FormatCase { "JpegQualityInHexadecimal",     { "-o", "OUT", "--quality", "$5A" },             "a.jpg",  "JPEG 400x200 90", "",     30 },
    FormatCase { "FormatJpegOverAnyName",        { "-o", "OUT", "--format", "jpeg" },             "a.pic",  "JPEG 400x200 85", "",     29 },
    FormatCase { "FormatJpgAsTheFilesAreNamed",  { "-o", "OUT", "--format", "JPG" },              "a.pic",  "JPEG 400x200 85", "",     29 },
    FormatCase { "WebpLosslessWithoutQuality",   { "-o", "OUT" },                                 "a.webp", "WEBP 400x200", "VP8L", 1000 },
    FormatCase { "WebpLossyAtQuality80",         { "-o", "OUT", "--quality", "80" },              "a.webp", "WEBP 400x200", "VP8 ", 30 },
    FormatCase { "WebpLossyAtQuality100",        { "-o", "OUT", "--quality=100" },                "a.webp", "WEBP 400x200", "VP8 ", 35 },
    FormatCase { "JpegThumbnailAtQuality95",     { "-o", "OUT", "--quality", "95", "--fit", "100" }, "a.jpg", "JPEG 100x50 95", "",     30 },
    FormatCase { "JpegMiniMap",                  { "-o", "OUT", "--minimap" },                    "a.jpg",  "JPEG 10x5 85",    "",     20 }),
    [](testing::TestParamInfo<FormatCase> const& info) { return info.param.name; });
// clang-format on

// The bars a gallery is served by, on the 320-pixel thumbnails of the
// example maps: WebP at quality 80 at least 8 times smaller than PNG and
// within 30 dB of it; JPEG at its default at least 6 times smaller and
// within 29 dB.
class LossyThumbnailBars : public testing::TestWithParam<std::string> { };

TEST_P(LossyThumbnailBars, SmallerThanPngAndCloseToIt)
{
    TempDir dir;
    std::string const map = Example(GetParam());
    std::string const png = dir / "t.png", webp = dir / "t.webp", jpeg = dir / "t.jpg";
    ASSERT_EQ(Render({ map, "--fit", "320", "-o", png }).exit_code, 0);
    ASSERT_EQ(Render({ map, "--fit", "320", "--quality", "80", "-o", webp }).exit_code, 0);
    ASSERT_EQ(Render({ map, "--fit", "320", "-o", jpeg }).exit_code, 0);
    auto const png_bytes = double(std::filesystem::file_size(png));
    EXPECT_GE(png_bytes / double(std::filesystem::file_size(webp)), 8.0);
    EXPECT_GE(Psnr(webp, png), 30.0);
    EXPECT_GE(png_bytes / double(std::filesystem::file_size(jpeg)), 6.0);
    EXPECT_GE(Psnr(jpeg, png), 29.0);
}

INSTANTIATE_TEST_SUITE_P(ExampleMaps, LossyThumbnailBars, testing::Values("small", "medium", "full"),
    [](testing::TestParamInfo<std::string> const& info) { return info.param; });

class RefusedLossyOptions : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedLossyOptions, AreUsageErrorsThatWriteNothing)
{
    ExpectRefused(GetParam(), { Example("small") });
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLines, RefusedLossyOptions, testing::Values(
    RefusedCase { "QualityZero",            { "--quality", "0", "-o", "OUT" },   "a.jpg",  "--quality: 0 is not a quality from 1 to 100" },
    RefusedCase { "QualityAbove100",        { "--quality", "101", "-o", "OUT" }, "a.webp", "--quality: 101 is not a quality from 1 to 100" },
    RefusedCase { "QualityNotANumber",      { "--quality=high", "-o", "OUT" },   "a.jpg",  "--quality: \"high\" is an invalid integer" },
    RefusedCase { "QualityForPng",          { "--quality", "80", "-o", "OUT" },  "a.png",  "--quality: png is lossless: --quality takes webp or jpeg" },
    RefusedCase { "QualityForBmp",          { "--quality", "80", "--format", "bmp", "-o", "OUT" }, "a.jpg", "--quality: bmp is lossless: --quality takes webp or jpeg" },
    RefusedCase { "UnknownFormatListsJpeg", { "--format", "gif", "-o", "OUT" },  "a.jpg",  "--format: unknown format 'gif' (bmp, png, webp or jpeg)" }),
    [](testing::TestParamInfo<RefusedCase> const& info) { return info.param.name; });
// clang-format on

}
