#pragma once
// Pictures for the rendering tests: an output file decoded by ImageMagick,
// and the picture a run should give, composed from the artwork's own entries
// so that the tests hold whatever the art looks like.
#include "assets/embedded_artwork.h"
#include "image/bitmap.h"
#include "image/image_list.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace render_test {

using image::Color;

constexpr int CellSize = 40;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels; // top row first

    Picture() = default;
    Picture(int w, int h)
        : width(w)
        , height(h)
        , pixels(size_t(w) * size_t(h))
    {
    }
    Color At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void Set(int x, int y, Color c) { pixels[size_t(y) * size_t(width) + size_t(x)] = c; }
};

// The little-endian field of a file's bytes at offset.
inline uint32_t Field(std::string const& file, size_t offset, size_t size)
{
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i)
        v |= uint32_t(uint8_t(file[offset + i])) << (8 * i);
    return v;
}

// Decodes a picture file (BMP unless told) with ImageMagick into binary PPM
// and reads that back.
inline Picture DecodeWithImageMagick(std::string const& path, std::string const& format = "bmp")
{
    auto run = testing_support::RunProgram("/usr/bin/convert", { "convert", format + ":" + path, "-depth", "8", "ppm:-" });
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::istringstream in(run.out);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get(); // the single blank after the header
    Picture p(w, h);
    if (magic != "P6" || max != 255 || run.out.size() - size_t(in.tellg()) != p.pixels.size() * 3) {
        ADD_FAILURE() << "convert gave no readable PPM for " << path;
        return {};
    }
    for (Color& c : p.pixels) {
        c.r = uint8_t(in.get());
        c.g = uint8_t(in.get());
        c.b = uint8_t(in.get());
    }
    return p;
}

// The program's artwork, read from the containers it carries.
struct Artwork {
    image::TImageList tiles[4];
    image::TImageList miniMap;
    image::TImageList trees;

    Artwork()
    {
        using assets::Container;
        Container const sets[4] = { Container::Tiles0, Container::Tiles1, Container::Tiles2, Container::Tiles3 };
        for (int r = 0; r < 4; ++r)
            tiles[r].LoadFromContainer(assets::ContainerBytes(sets[r]));
        miniMap.LoadFromContainer(assets::ContainerBytes(Container::MiniMapTiles));
        trees.LoadFromContainer(assets::ContainerBytes(Container::Trees));
    }

    static image::TBitmap Entry(image::TImageList const& list, int index)
    {
        image::TBitmap b;
        list.GetBitmap(index, b);
        return b;
    }
};

// The 40 x 40 tile with its top-left pixel at (x, y).
inline void PasteTile(Picture& p, image::TBitmap const& tile, int x, int y)
{
    for (int ty = 0; ty < CellSize; ++ty)
        for (int tx = 0; tx < CellSize; ++tx)
            p.Set(x + tx, y + ty, tile.Pixel(tx, ty));
}

// The sprite's opaque pixels with its top-left pixel at (x, y), cut at the edges.
inline void PasteSprite(Picture& p, image::TBitmap const& sprite, int x, int y)
{
    for (int sy = 0; sy < sprite.Height(); ++sy) {
        for (int sx = 0; sx < sprite.Width(); ++sx) {
            int const px = x + sx, py = y + sy;
            if (px < 0 || py < 0 || px >= p.width || py >= p.height || sprite.PixelTransparent(sx, sy))
                continue;
            p.Set(px, py, sprite.Pixel(sx, sy));
        }
    }
}

// Empty when equal; otherwise where and how the pictures first differ.
inline std::string FirstDifference(Picture const& got, Picture const& want)
{
    if (got.width != want.width || got.height != want.height) {
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", expected "
            + std::to_string(want.width) + "x" + std::to_string(want.height);
    }
    for (int y = 0; y < want.height; ++y) {
        for (int x = 0; x < want.width; ++x) {
            Color const g = got.At(x, y), w = want.At(x, y);
            if (!(g == w)) {
                std::ostringstream s;
                s << "pixel (" << x << ", " << y << ") is " << int(g.r) << "," << int(g.g) << "," << int(g.b)
                  << ", expected " << int(w.r) << "," << int(w.g) << "," << int(w.b);
                return s.str();
            }
        }
    }
    return {};
}

}
