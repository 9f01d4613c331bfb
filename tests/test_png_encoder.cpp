// The PNG encoder on its own: a picture given in bands of every shape (one
// band, many bands of a picture small enough to be deflated as it comes, a
// picture of several stretches) decodes with ImageMagick to the pixels
// given, and the same bytes however the bands fall; an encoder dropped
// halfway, as when the drawing fails, stops its deflating and does not end
// the picture; a sink that fails, wherever it fails, has its own error
// raised and leaves nothing caught; finished before all its rows came, the
// encoder fails at once.
#include "image/picture_encoder.h"
#include "tests/support/render_picture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

using render_test::Picture;

struct StringSink final : image::ByteSink {
    std::string bytes;
    void Write(std::span<uint8_t const> b) override { bytes.append(reinterpret_cast<char const*>(b.data()), b.size()); }
};

// Colours that change from pixel to pixel, as a thumbnail's do, so that
// deflate finds little to repeat, with some flat runs among them.
Picture Pattern(int width, int height)
{
    Picture p(width, height);
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245 + 12345;
            bool const flat = (x / 16 + y / 16) % 3 == 0;
            p.Set(x, y, flat ? image::Color { 40, 120, 60 } : image::Color { uint8_t(state >> 24), uint8_t(x), uint8_t(y) });
        }
    }
    return p;
}

void DrawFrom(Picture const& p, image::TBitmap& band, int top)
{
    for (int y = 0; y < band.Height(); ++y) {
        uint8_t* row = band.MutableRow(y);
        for (int x = 0; x < p.width; ++x) {
            image::Color const c = p.At(x, top + y);
            uint8_t* pixel = row + size_t(x) * 3;
            pixel[0] = c.b;
            pixel[1] = c.g;
            pixel[2] = c.r;
        }
    }
}

TEST(PngEncoder, EveryWayOfGivingTheBandsDecodesToThePixels)
{
    struct Case {
        char const* what;
        int width, height, band_height;
    };
    Case const cases[] = {
        { "one stretch in one band", 320, 320, 320 },
        { "one stretch in bands, deflated as they come", 320, 320, 46 },
        { "one stretch a row at a time", 97, 61, 1 },
        { "one stretch in two uneven bands", 320, 200, 150 },
        { "several stretches", 700, 1100, 64 },
        { "a single pixel", 1, 1, 1 },
    };
    testing_support::TempDir dir;
    for (Case const& c : cases) {
        Picture const want = Pattern(c.width, c.height);
        StringSink sink;
        {
            auto encoder = image::MakePngEncoder(c.width, c.height, sink);
            image::EncodeInBands(c.width, c.height, c.band_height, *encoder,
                [&](image::TBitmap& band, int top) { DrawFrom(want, band, top); });
        }
        std::string const file = dir / "picture.png";
        testing_support::WriteFile(file, sink.bytes);
        EXPECT_EQ(render_test::FirstDifference(render_test::DecodeWithImageMagick(file, "png"), want), "") << c.what;
    }
}

// A picture drawn in several bands is deflated as the bands come, on a
// worker that takes what is there when its turn comes. However the bands
// and the turns fall, the bytes are the same: here the band heights stand in
// for the turns, the worker being given one row or many at a time.
TEST(PngEncoder, BandsDeflatedAsTheyComeGiveTheSameBytesHoweverTheyFall)
{
    int const width = 320, height = 320;
    Picture const want = Pattern(width, height);
    std::string first;
    for (int const band_height : { 46, 1, 7, 100, 319 }) {
        StringSink sink;
        {
            auto encoder = image::MakePngEncoder(width, height, sink);
            image::EncodeInBands(width, height, band_height, *encoder,
                [&](image::TBitmap& band, int top) { DrawFrom(want, band, top); });
        }
        if (first.empty())
            first = sink.bytes;
        EXPECT_TRUE(sink.bytes == first) << "bands of " << band_height << " rows";
    }
}

// Dropped before all its rows came (the drawing failed), the encoder stops
// deflating and returns, and what it wrote is no picture.
TEST(PngEncoder, DroppedHalfwayStopsWithoutEndingThePicture)
{
    Picture const picture = Pattern(320, 320);
    for (int bands_given : { 1, 3, 6 }) {
        StringSink sink;
        {
            auto encoder = image::MakePngEncoder(320, 320, sink);
            image::TBitmap band;
            band.SetSize(320, 46);
            for (int i = 0; i < bands_given; ++i) {
                DrawFrom(picture, band, i * 46);
                encoder->Band(band);
            }
        } // returns: the deflating stops without the rest of the rows
        EXPECT_EQ(sink.bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(sink.bytes.find("IEND"), std::string::npos) << bands_given << " bands given";
    }
}

// A sink that takes fail_at bytes, or everything before the write that
// ends the picture (its IEND chunk), and then fails with an error of its own.
struct SinkFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FailingSink final : image::ByteSink {
    static constexpr size_t AtTheEnd = SIZE_MAX;
    size_t fail_at;
    std::string bytes;

    explicit FailingSink(size_t at)
        : fail_at(at)
    {
    }

    void Write(std::span<uint8_t const> b) override
    {
        std::string_view const piece(reinterpret_cast<char const*>(b.data()), b.size());
        if (bytes.size() + b.size() > fail_at || (fail_at == AtTheEnd && piece.find("IEND") != std::string_view::npos))
            throw SinkFull("the sink is full");
        bytes.append(reinterpret_cast<char const*>(b.data()), b.size());
    }
};

struct Failure {
    char const* name;
    int width, height, band_height;
    long fail_at; // bytes taken; -1: all but the picture's end (a streamed picture's size varies with timing)
};

void PrintTo(Failure const& f, std::ostream* out) { *out << f.name; }

class FailingSinks : public testing::TestWithParam<Failure> { };

// The sink's own error comes out of the encoder (from making it, from a
// band, or from Finish), nothing is written past the failure, and, once the test's
// handler is left, no exception is still being handled: the encoder left
// the handler in which it kept the sink's error before libpng jumped.
TEST_P(FailingSinks, RaiseTheSinksErrorAndLeaveNothingCaught)
{
    Failure const& f = GetParam();
    Picture const picture = Pattern(f.width, f.height);
    auto encode = [&](image::ByteSink& sink) {
        auto encoder = image::MakePngEncoder(f.width, f.height, sink);
        image::EncodeInBands(f.width, f.height, f.band_height, *encoder,
            [&](image::TBitmap& band, int top) { DrawFrom(picture, band, top); });
    };
    size_t const fail_at = f.fail_at >= 0 ? size_t(f.fail_at) : FailingSink::AtTheEnd;

    FailingSink sink(fail_at);
    std::string raised = "nothing";
    try {
        encode(sink);
    } catch (SinkFull const& e) {
        raised = e.what();
    } catch (std::exception const& e) {
        raised = std::string("another error: ") + e.what();
    }
    EXPECT_EQ(raised, "the sink is full");
    EXPECT_EQ(std::current_exception(), nullptr) << "an exception is still being handled";
    EXPECT_LE(sink.bytes.size(), fail_at);
    EXPECT_EQ(sink.bytes.find("IEND"), std::string::npos) << "the picture was ended";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PngEncoder, FailingSinks, testing::Values(
    Failure { "at_the_signature",             320, 320, 46, 0 },
    Failure { "at_the_header",                320, 320, 46, 20 },
    Failure { "mid_stream_of_several_stretches", 700, 1100, 64, 400000 },
    Failure { "mid_stream_of_one_streamed",   320, 320, 46, 60000 },
    Failure { "at_the_end",                   700, 1100, 64, -1 },
    Failure { "at_the_end_of_one_streamed",   320, 320, 46, -1 }),
    [](testing::TestParamInfo<Failure> const& info) { return std::string(info.param.name); });
// clang-format on

struct Unfinished {
    char const* name;
    int width, height, band_height, bands_given;
};

void PrintTo(Unfinished const& u, std::ostream* out) { *out << u.name; }

class FinishedEarly : public testing::TestWithParam<Unfinished> { };

// Finish before every row came raises at once, and the encoder then goes.
// Run in a child, which an alarm ends should Finish wait for rows that
// never come: the deadline only detects that failure.
TEST_P(FinishedEarly, RaisesAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Unfinished const& u = GetParam();
    auto finish_early = [&] {
        ::alarm(60);
        Picture const picture = Pattern(u.width, u.height);
        bool raised = false;
        {
            StringSink sink;
            auto encoder = image::MakePngEncoder(u.width, u.height, sink);
            image::TBitmap band;
            band.SetSize(u.width, u.band_height);
            for (int i = 0; i < u.bands_given; ++i) {
                DrawFrom(picture, band, i * u.band_height);
                encoder->Band(band);
            }
            try {
                encoder->Finish();
            } catch (std::exception const&) {
                raised = true;
            }
        }
        std::_Exit(raised ? 0 : 1);
    };
    EXPECT_EXIT(finish_early(), testing::ExitedWithCode(0), "") << "1: Finish returned; killed by SIGALRM: it waited";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PngEncoder, FinishedEarly, testing::Values(
    Unfinished { "one_streamed_stretch",  320, 320, 46, 3 },
    Unfinished { "no_band_given",         320, 320, 46, 0 },
    Unfinished { "several_stretches",     700, 1100, 64, 5 }),
    [](testing::TestParamInfo<Unfinished> const& info) { return std::string(info.param.name); });
// clang-format on

}
