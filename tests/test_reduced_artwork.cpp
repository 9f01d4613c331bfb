// The artwork reduced for thumbnails, as the build made it and
// tilescribe-render carries it: every square of every level, of every tile
// and every object's sprite, against the box average of the pixels it
// covers, worked out here from the decoded pictures.
#include "assets/artwork.h"
#include "assets/embedded_reduced_artwork.h"
#include "render/map_data.h"
#include "render/reduced_artwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Holds the decoded pictures and a map whose object sprites are set up from its own table, so each
// test can work out averages from full-size pixels and compare them with the stored squares. The
// map keeps a plain pointer to artwork, which is declared first and so outlives it.
struct Fixture {
    assets::Artwork artwork;
    std::unique_ptr<TMapData> map = std::make_unique<TMapData>();

    Fixture()
    {
        artwork.LoadDecodedPictures();
        map->Artwork = &artwork;
        map->InitObjectSprites();
    }
};

// The sum over a square's pixel count, to the nearest.
int Rounded(double sum, int factor) { return int(std::lround(sum / (factor * factor))); }

// Square index of pixel v (may be negative) at a factor: floor division.
int Square(int v, int factor) { return int(std::floor(double(v) / factor)); }

TEST(ReducedArtwork, EveryTileSquareIsTheAverageOfItsPixels)
{
    Fixture f;
    for (int factor : ReducedFactors) {
        ReducedArtwork reduced(assets::ReducedArtworkBytes(), *f.map, f.artwork, factor);
        int const size = reduced.TileSize();
        for (int set = 0; set < 4; ++set) {
            image::TImageList const& list = f.artwork.TileSet(set);
            for (int terrain = 0; terrain < list.Count(); ++terrain) {
                image::TBitmap const& tile = list.Entry(terrain);
                uint8_t const* squares = reduced.Tile(set, terrain);
                for (int sy = 0; sy < size; ++sy) {
                    for (int sx = 0; sx < size; ++sx) {
                        double r = 0, g = 0, b = 0;
                        // A square covers factor by factor pixels: at a factor of 4, square 2
                        // takes pixels 8 to 11.
                        for (int y = sy * factor; y < (sy + 1) * factor; ++y) {
                            for (int x = sx * factor; x < (sx + 1) * factor; ++x) {
                                image::Color const c = tile.Pixel(x, y);
                                r += c.r, g += c.g, b += c.b;
                            }
                        }
                        // Squares lie row by row, three bytes each, in the order blue, green, red.
                        uint8_t const* got = squares + size_t(sy * size + sx) * 3;
                        ASSERT_EQ(got[0], Rounded(b, factor)) << factor << " " << set << " " << terrain;
                        ASSERT_EQ(got[1], Rounded(g, factor)) << factor << " " << set << " " << terrain;
                        ASSERT_EQ(got[2], Rounded(r, factor)) << factor << " " << set << " " << terrain;
                    }
                }
            }
        }
    }
}

TEST(ReducedArtwork, EverySpriteSquareIsItsOpaquePixelsOverTheSquaresTheyFallIn)
{
    Fixture f;
    for (int factor : ReducedFactors) {
        ReducedArtwork reduced(assets::ReducedArtworkBytes(), *f.map, f.artwork, factor);
        // Id 255 marks a cell without an object, so the ids stop at 254.
        for (int id = 0; id < 255; ++id) {
            TObjectSprite const& e = f.map->ObjectSprites[id];
            // An entry may name a picture past the end of the list; it is skipped before Entry is
            // asked for it.
            if (e.ImageIndex >= f.artwork.ilTrees.Count())
                continue;
            image::TBitmap const& sprite = f.artwork.ilTrees.Entry(e.ImageIndex);
            ReducedSprite const& s = reduced.Sprite(id);
            // The squares are exactly those the sprite's pixels fall in.
            ASSERT_EQ(s.left, Square(e.OffsetX, factor)) << id;
            ASSERT_EQ(s.top, Square(e.OffsetY, factor)) << id;
            // The last pixel, not the one after it, decides the last square. With offset -30,
            // width 50 and factor 8, pixels -30 to 19 fall in squares -4 to 2, so the width is 7.
            ASSERT_EQ(s.left + s.width - 1, Square(e.OffsetX + sprite.Width() - 1, factor)) << id;
            ASSERT_EQ(s.top + s.height - 1, Square(e.OffsetY + sprite.Height() - 1, factor)) << id;

            std::vector<double> sums(size_t(s.width * s.height) * 4);
            for (int y = 0; y < sprite.Height(); ++y) {
                for (int x = 0; x < sprite.Width(); ++x) {
                    if (sprite.PixelTransparent(x, y))
                        continue;
                    // Taking away s.left and s.top makes the indices start at 0 even for negative
                    // offsets; the four assertions above keep them inside sums.
                    int const sx = Square(e.OffsetX + x, factor) - s.left, sy = Square(e.OffsetY + y, factor) - s.top;
                    double* sum = &sums[size_t(sy * s.width + sx) * 4];
                    image::Color const c = sprite.Pixel(x, y);
                    // The fourth sum is coverage, 255 for each opaque pixel.
                    sum[0] += c.b, sum[1] += c.g, sum[2] += c.r, sum[3] += 255;
                }
            }
            // Every sum is divided by the full pixel count, transparent pixels included, so
            // colours come out already scaled by coverage. At a factor of 4, four opaque pixels of
            // blue 200 give 800 / 16 = 50, with coverage 1020 / 16, rounded to 64.
            for (size_t i = 0; i < sums.size(); ++i)
                ASSERT_EQ(s.squares[i], Rounded(sums[i], factor)) << factor << " " << id << " at " << i;
        }
    }
}

TEST(ReducedArtwork, AFactorItDoesNotKeepIsRefused)
{
    Fixture f;
    // The refusal has to come from the constructor itself, as nothing is asked of the object
    // afterwards.
    EXPECT_THROW(ReducedArtwork(assets::ReducedArtworkBytes(), *f.map, f.artwork, 3), std::exception);
}

}
