// The program draws from pictures that the build decodes from the artwork
// containers. Every carried picture must be exactly what decoding its XPM
// text gives: size, pixels, transparency, mask and the opaque span of each
// row.
#include "assets/embedded_artwork.h"
#include "image/decoded_pictures.h"
#include "image/image_container.h"
#include "image/image_list.h"
#include "image/xpm.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using assets::Container;

struct Carried {
    Container which;
    char const* name;
};

// The name goes only into the failure trace, while the enumerator picks the container. A container
// missing from this table is not compared with its texts.
Carried const All[] = { { Container::Tiles0, "ilTiles0" }, { Container::Tiles1, "ilTiles1" },
    { Container::Tiles2, "ilTiles2" }, { Container::Tiles3, "ilTiles3" },
    { Container::MiniMapTiles, "ilMiniMapTiles" }, { Container::Trees, "ilTrees" } };

// Reads n bytes from both sides, so both buffers must hold that many. The test below asserts equal
// width, height and stride before it calls this with the size of one picture.
bool SameBytes(uint8_t const* a, uint8_t const* b, size_t n)
{
    return std::equal(a, a + n, b);
}

}

TEST(DecodedPictures, EveryCarriedPictureIsItsTextDecoded)
{
    for (Carried const& c : All) {
        SCOPED_TRACE(c.name);
        image::ImageContainer const container = image::ReadImageContainer(assets::ContainerBytes(c.which));
        auto const pictures = assets::DecodedPictures(c.which);
        image::DecodedPicturesHeader const header = image::ReadDecodedPicturesHeader(pictures);
        // Stops the test here on a mismatch, because the loop below uses the number of texts to
        // index the decoded pictures.
        ASSERT_EQ(header.count, container.texts.size());
        EXPECT_EQ(header.width, container.width);
        EXPECT_EQ(header.height, container.height);
        for (size_t i = 0; i < container.texts.size(); ++i) {
            SCOPED_TRACE("picture " + std::to_string(i));
            image::DecodedImage const want = image::DecodeXpm(container.texts[i]);
            image::DecodedImage const got = image::ReadDecodedPicture(pictures, i);
            image::PixelStorage const &w = *want.storage, &g = *got.storage;
            ASSERT_EQ(g.width, w.width);
            ASSERT_EQ(g.height, w.height);
            ASSERT_EQ(g.stride, w.stride);
            ASSERT_EQ(got.transparent, want.transparent);
            EXPECT_TRUE(SameBytes(g.bytes.get(), w.bytes.get(), w.size()));
            // Both pictures must have a mask or both must lack one. Only then may the two masks be
            // read, and they are compared over as many bytes as the pixels.
            ASSERT_EQ(bool(g.mask), bool(w.mask));
            if (w.mask) {
                EXPECT_TRUE(SameBytes(g.mask.get(), w.mask.get(), w.size()));
            }
            // The row loop indexes both span lists by the same y, so a differing length has to end
            // the test first.
            ASSERT_EQ(g.opaque.size(), w.opaque.size());
            for (size_t y = 0; y < w.opaque.size(); ++y) {
                EXPECT_EQ(g.opaque[y].begin, w.opaque[y].begin) << "row " << y;
                EXPECT_EQ(g.opaque[y].end, w.opaque[y].end) << "row " << y;
            }
        }
    }
}

TEST(DecodedPictures, AListFilledFromThemSharesTheCarriedBytes)
{
    image::TImageList list;
    list.LoadFromDecodedPictures(assets::DecodedPictures(Container::Trees));
    // With 259 pictures the valid indexes run from 0 to 258, which makes 259 the first index that
    // Entry must refuse below.
    EXPECT_EQ(list.Count(), 259);
    image::TBitmap const& sprite = list.Entry(33);
    auto const pictures = assets::DecodedPictures(Container::Trees);
    // The rows must lie wholly inside the carried range, from its first byte to its end. A list
    // that had copied the pixels to its own memory would fail one of these two checks.
    EXPECT_GE(sprite.StoredRows().data(), pictures.data());
    EXPECT_LE(sprite.StoredRows().data() + sprite.StoredRows().size(), pictures.data() + pictures.size());
    EXPECT_TRUE(sprite.Transparent());
    EXPECT_THROW(list.Entry(259), platform::EListError);

    // Drawing into a bitmap that shares the carried bytes draws into a copy.
    image::TBitmap copy;
    list.GetBitmap(33, copy);
    copy.FillRect({ 0, 0, 1, 1 }, { 1, 2, 3 });
    // The fill must have moved the copy to rows of its own. Had it written to the shared rows, the
    // list's entry 33 would have changed too.
    EXPECT_NE(copy.StoredRows().data(), sprite.StoredRows().data());
    EXPECT_EQ(copy.Pixel(0, 0), (image::Color { 1, 2, 3 }));
}
