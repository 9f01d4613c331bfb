// The PNG encoder on its own: a picture given in bands of every shape (one
// band, many bands of a picture small enough to be deflated as it comes, a
// picture of several stretches) decodes with ImageMagick to the pixels
// given; an encoder dropped halfway, as when the drawing fails, stops its
// deflating and does not end the picture.
#include "image/picture_encoder.h"
#include "tests/support/render_picture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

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

}
