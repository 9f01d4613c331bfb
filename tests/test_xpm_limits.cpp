// The XPM decoder at the edges of what it accepts.
#include "image/xpm.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two characters per pixel, n colours keyed by two bytes; one row of two
// pixels using the first and the last colour.
std::string ManyColours(int n)
{
    std::string text = "\"2 1 " + std::to_string(n) + " 2\",\n";
    std::string keys;
    for (int i = 0; i < n; ++i) {
        // Keys of any bytes but the double quote.
        int const second = i % 255;
        std::string key { char(35 + i / 255), char(second >= '"' ? second + 1 : second) };
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", i % 256, i / 256 % 256, 7);
        text += "\"" + key + " c " + colour + "\",\n";
        if (i == 0 || i == n - 1)
            keys += key;
    }
    return text + "\"" + keys + "\"\n";
}

}

TEST(XpmLimits, EveryOneOfManyColoursIsKept)
{
    // More colours than a 16-bit signed entry number can count.
    int const n = 40000;
    image::DecodedImage image = image::DecodeXpm(ManyColours(n));
    image::TBitmap bitmap;
    bitmap.Assign(image.storage, image.transparent);
    EXPECT_EQ(bitmap.Pixel(0, 0), (image::Color { 0, 0, 7 }));
    EXPECT_EQ(bitmap.Pixel(1, 0), (image::Color { uint8_t((n - 1) % 256), uint8_t((n - 1) / 256), 7 }));
}

TEST(XpmLimits, StatedSizeBeyondTheTextIsRefused)
{
    EXPECT_THROW(image::DecodeXpm("\"4096 4096 1 1\" \". c black\" \"....\""), platform::Exception);
}
