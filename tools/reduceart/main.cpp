// reduceart: the artwork reduced for thumbnails, written when the program
// is built for tilescribe-render to carry (render/reduced_artwork.h holds
// the layout).
//   reduceart OUT
#include "assets/artwork.h"
#include "image/little_endian.h"
#include "map/map_model.h"
#include "render/reduced_artwork.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Shrinks the tile and sprite pictures by each factor in ReducedFactors and packs them into one
// block of bytes. After main has loaded the artwork and the object sprite table,
// ReducedArtworkBytes builds the block in a single growing string, to which AppendTile and
// AppendSprite add averaged squares. Tables are reserved as zeros and filled in once the place of
// a picture is known; places count from the start of the block.
constexpr int CellSize = 40;

// The square of size factor that holds pixel coordinate v (which may be
// negative).
int SquareOf(int v, int factor)
{
    // Rounds down rather than towards zero, so squares keep one size across the origin. With
    // factor 4, -1 and -4 give -1 and -5 gives -2; plain division would put -3 to 3 all in square
    // 0.
    return v >= 0 ? v / factor : -((-v + factor - 1) / factor);
}

// A sum over a square's pixel count, rounded to the nearest.
uint8_t Average(uint32_t sum, int factor)
{
    return uint8_t((sum * 2 + uint32_t(factor * factor)) / uint32_t(2 * factor * factor));
}

void AppendTile(std::string& out, image::TBitmap const& tile, int factor)
{
    // The factor must divide CellSize: 4 gives 10 squares a side, but 3 would give 13 while row 39
    // falls in square row 13, past the end of sums.
    int const size = CellSize / factor;
    std::vector<uint32_t> sums(size_t(size * size) * 3);
    for (int y = 0; y < CellSize; ++y) {
        uint8_t const* row = tile.Row(y);
        uint32_t* square = &sums[size_t(y / factor * size) * 3];
        for (int x = 0; x < CellSize; ++x) {
            for (int c = 0; c < 3; ++c)
                square[size_t(x / factor) * 3 + size_t(c)] += row[size_t(x) * 3 + size_t(c)];
        }
    }
    for (uint32_t sum : sums)
        out.push_back(char(Average(sum, factor)));
}

void AppendSprite(std::string& out, TObjectSprite const& e, image::TBitmap const& sprite, int factor)
{
    // Squares are counted from the cell's origin, not the sprite's corner. With factor 4, an
    // offset of -3 and a width of 10 cover pixels -3 to 6, so squares -1 to 1 and a width of 3.
    int const left = SquareOf(e.OffsetX, factor), top = SquareOf(e.OffsetY, factor);
    int const width = SquareOf(e.OffsetX + sprite.Width() - 1, factor) - left + 1;
    int const height = SquareOf(e.OffsetY + sprite.Height() - 1, factor) - top + 1;
    // Blue, green, red and the opaque pixel count of each square.
    std::vector<uint32_t> sums(size_t(width * height) * 4);
    for (int y = 0; y < sprite.Height(); ++y) {
        int const sy = SquareOf(e.OffsetY + y, factor) - top;
        for (int x = 0; x < sprite.Width(); ++x) {
            if (sprite.PixelTransparent(x, y))
                continue;
            uint32_t* square = &sums[size_t(sy * width + SquareOf(e.OffsetX + x, factor) - left) * 4];
            image::Color const c = sprite.Pixel(x, y);
            square[0] += c.b;
            square[1] += c.g;
            square[2] += c.r;
            square[3] += 1;
        }
    }
    // A negative left or top is stored as its 32-bit two's complement, so a reader must take it
    // back as signed.
    image::AppendU32(out, uint32_t(left));
    image::AppendU32(out, uint32_t(top));
    image::AppendU16(out, uint16_t(width));
    image::AppendU16(out, uint16_t(height));
    for (size_t i = 0; i < sums.size(); i += 4) {
        // Only opaque pixels are summed, but the division is by the whole square, so colours come
        // out already multiplied by the coverage in the fourth byte. With factor 4, eight opaque
        // pixels of 200 give 100 and a coverage of 128.
        for (size_t c = 0; c < 3; ++c)
            out.push_back(char(Average(sums[i + c], factor)));
        out.push_back(char(Average(sums[i + 3] * 255, factor)));
    }
}

std::string ReducedArtworkBytes(assets::Artwork const& artwork, map::Map const& map)
{
    std::string out = "rl";
    image::AppendU16(out, uint16_t(std::size(ReducedFactors)));
    size_t const level_table = out.size();
    out.append(std::size(ReducedFactors) * 12, '\0');
    // Made afresh for each store, because appending to out may move its buffer and leave an older
    // span dangling.
    auto bytes = [&out] { return std::span<uint8_t>(reinterpret_cast<uint8_t*>(out.data()), out.size()); };

    for (size_t level = 0; level < std::size(ReducedFactors); ++level) {
        int const factor = ReducedFactors[level];
        size_t const tiles = out.size();
        // A slot left at zero means no picture, since the header sits at offset 0 and no picture
        // can start there.
        out.append(size_t(4) * 256 * 4, '\0');
        for (int set = 0; set < 4; ++set) {
            image::TImageList const& list = artwork.TileSet(set);
            for (int terrain = 0; terrain < std::min(list.Count(), 256); ++terrain) {
                image::StoreU32(bytes(), tiles + size_t(set * 256 + terrain) * 4, uint32_t(out.size()));
                AppendTile(out, list.Entry(terrain), factor);
            }
        }
        size_t const sprites = out.size();
        out.append(size_t(256) * 4, '\0');
        for (int id = 0; id < 255; ++id) {
            TObjectSprite const& e = map.ObjectSprites[id];
            if (e.ImageIndex < 0 || e.ImageIndex >= artwork.ilTrees.Count())
                continue;
            image::StoreU32(bytes(), sprites + size_t(id) * 4, uint32_t(out.size()));
            AppendSprite(out, e, artwork.ilTrees.Entry(e.ImageIndex), factor);
        }
        image::StoreU32(bytes(), level_table + level * 12, uint32_t(factor));
        image::StoreU32(bytes(), level_table + level * 12 + 4, uint32_t(tiles));
        image::StoreU32(bytes(), level_table + level * 12 + 8, uint32_t(sprites));
    }
    return out;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: reduceart OUT\n");
        return 2;
    }
    try {
        assets::Artwork artwork;
        artwork.LoadDecodedPictures();
        map::Map map;
        map::InitObjectSprites(map);
        std::string const bytes = ReducedArtworkBytes(artwork, map);
        // Written aside and renamed, so that a build stopped half way leaves
        // no file that looks finished.
        std::string const aside = std::string(argv[1]) + ".part";
        {
            std::ofstream out(aside, std::ios::binary);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            // A failed open also ends up here, as the stream stays in its failed state.
            if (!out.flush())
                throw std::runtime_error("cannot write " + aside);
        }
        // The inner block has closed the stream by now, so the finished file is what gets renamed.
        std::filesystem::rename(aside, argv[1]);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "reduceart: %s\n", e.what());
        return 1;
    }
    return 0;
}
