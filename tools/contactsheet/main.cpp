// contactsheet: pictures of the terrain artwork for people to look at.
//   contactsheet sheet DIR OUT.ppm   all 256 tiles: the four orientations as a
//                                    2 x 2 block, the mini-map colour beneath
//   contactsheet grid DIR OUT.ppm    landscapes of mixed neighbouring tiles,
//                                    picked by the tile catalogue, to check seams
// DIR holds ilTiles0..3.imagelist and ilMiniMapTiles.imagelist.
#include "image/bitmap.h"
#include "image/image_list.h"
#include "tools/common/tile_catalogue.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A picture of three bytes per pixel, row by row from the top, which is the order the PPM file
// needs. Put works out its offset straight from x and y, so whatever is drawn must lie inside the
// width and height.
struct Canvas {
    int width, height;
    std::vector<uint8_t> rgb;
    Canvas(int w, int h, uint8_t grey)
        : width(w)
        , height(h)
        , rgb(size_t(w * h * 3), grey)
    {
    }
    void Put(int x, int y, image::Color c)
    {
        uint8_t* p = &rgb[size_t((y * width + x) * 3)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    // Integer division repeats source pixels when enlarging: at scale 2, source column 3 fills
    // columns 6 and 7.
    void Blit(int x0, int y0, image::TBitmap const& b, int scale = 1)
    {
        for (int y = 0; y < b.Height() * scale; ++y)
            for (int x = 0; x < b.Width() * scale; ++x)
                Put(x0 + x, y0 + y, b.Pixel(x / scale, y / scale));
    }
    bool SavePpm(std::string const& path) const
    {
        std::ofstream out(path, std::ios::binary);
        // 255 is the highest channel value, which tells readers that each channel takes one byte;
        // the pixel data must start right after the newline.
        out << "P6\n"
            << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<char const*>(rgb.data()), std::streamsize(rgb.size()));
        return bool(out);
    }
};

// List numbers 0 to 3 are the rotations, so a rotation found in the catalogue serves directly as
// the list to draw from; list 4 holds the mini-map colours.
struct Lists {
    std::array<std::vector<uint8_t>, 5> bytes;
    std::array<image::TImageList, 5> lists; // ilTiles0..3, ilMiniMapTiles

    explicit Lists(std::string const& dir)
    {
        char const* names[] = { "ilTiles0", "ilTiles1", "ilTiles2", "ilTiles3", "ilMiniMapTiles" };
        for (size_t i = 0; i < 5; ++i) {
            std::ifstream in(dir + "/" + names[i] + ".imagelist", std::ios::binary);
            bytes[i].assign(std::istreambuf_iterator<char>(in), {});
            lists[i].LoadFromContainer(bytes[i]);
        }
    }
    image::TBitmap Get(int list, int index) const
    {
        image::TBitmap b;
        lists[size_t(list)].GetBitmap(index, b);
        return b;
    }
};

Canvas Sheet(Lists const& lists)
{
    // A cell is 2 + 80 + 2 pixels wide, and 2 + 80 + 2 + 12 + 2 high: the block of four tiles, a
    // gap, the colour band and the margins. Tile 17 thus starts at x 86, y 100.
    constexpr int CellW = 84, CellH = 98;
    Canvas c(16 * CellW, 16 * CellH, 40);
    for (int i = 0; i < 256; ++i) {
        int const x0 = (i % 16) * CellW + 2, y0 = (i / 16) * CellH + 2;
        for (int r = 0; r < 4; ++r)
            c.Blit(x0 + (r % 2) * 40, y0 + (r / 2) * 40, lists.Get(r, i));
        image::TBitmap const mini = lists.Get(4, i);
        // The band takes its colour from the entry's top-left pixel alone.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 80; ++x)
                c.Put(x0 + x, y0 + 82 + y, mini.Pixel(0, 0));
    }
    return c;
}

// A small deterministic generator for picking among candidates.
uint32_t Next(uint32_t& state)
{
    // The state wraps at 32 bits. The low 8 bits are dropped because in such a generator they
    // repeat after short periods, which would show when the result is reduced to a small range.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// One 6 x 6 landscape: corners take terrain a or b in blobs; every cell
// takes a tile and rotation whose corners match.
void Landscape(Canvas& c, Lists const& lists, tiles::TileCatalogue const& cat, int x0, int y0, tiles::Terrain a,
    tiles::Terrain b, uint32_t seed)
{
    // Six cells need seven corners a side. Neighbouring cells read the same shared corners, so
    // their terrains agree along the common side.
    constexpr int N = 6;
    std::array<std::array<tiles::Terrain, N + 1>, N + 1> corner;
    for (int y = 0; y <= N; ++y)
        for (int x = 0; x <= N; ++x) {
            // Terrain a fills an ellipse around row 3, wider than it is high because dy counts
            // double. Seed 10 puts the centre at column 3 with a limit of 7, so a reaches two
            // corners sideways but only one up and down.
            int const dx = x - 2 - int(seed % 3), dy = y - 3;
            corner[size_t(y)][size_t(x)] = dx * dx + dy * dy * 2 <= 5 + int(seed % 4) ? a : b;
        }
    // Starting from the seed makes the same catalogue give the same picture on each run.
    uint32_t state = seed;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The order is clockwise from the top left, as in Corner, so the lower right comes
            // before the lower left.
            tiles::Corners const want { corner[size_t(y)][size_t(x)], corner[size_t(y)][size_t(x + 1)],
                corner[size_t(y + 1)][size_t(x + 1)], corner[size_t(y + 1)][size_t(x)] };
            auto const found = cat.Find(want);
            if (found.empty())
                continue; // diagonal corners: no tile, left grey
            auto const pick = found[Next(state) % found.size()];
            c.Blit(x0 + x * 40, y0 + y * 40, lists.Get(pick.rotation, pick.tile));
        }
}

Canvas Grids(Lists const& lists, tiles::TileCatalogue const& cat)
{
    using T = tiles::Terrain;
    // The first terrain of a pair forms the blob and the second surrounds it. Pairs of one terrain
    // twice show the seams between plain tiles.
    std::vector<std::pair<T, T>> const pairs = { { T::Grass, T::Grass }, { T::Water, T::Water }, { T::Sand, T::Sand },
        { T::Earth, T::Earth }, { T::Rock, T::Rock }, { T::Lava, T::Lava }, { T::Paving, T::Paving },
        { T::Planks, T::Planks }, { T::Water, T::Sand }, { T::Sand, T::Grass }, { T::Grass, T::Earth },
        { T::Grass, T::Rock }, { T::Earth, T::Rock }, { T::Rock, T::Lava }, { T::Grass, T::Paving },
        { T::Water, T::Grass }, { T::Earth, T::Sand }, { T::Sand, T::Rock }, { T::Earth, T::Paving },
        { T::Water, T::Rock }, { T::Grass, T::Planks }, { T::Earth, T::Lava }, { T::Water, T::Earth },
        { T::Paving, T::Sand } };
    // Each landscape is 240 pixels a side with a margin of 4 around it.
    constexpr int Size = 6 * 40 + 8;
    // Adding 5 rounds the row count up, so a last row that is not full still gets its space: 24
    // pairs need 4 rows, 25 would need 5.
    Canvas c(6 * Size, int((pairs.size() + 5) / 6) * Size, 40);
    for (size_t i = 0; i < pairs.size(); ++i)
        Landscape(c, lists, cat, int(i % 6) * Size + 4, int(i / 6) * Size + 4, pairs[i].first, pairs[i].second, uint32_t(i * 7 + 3));
    return c;
}

}

int main(int argc, char** argv)
{
    // argc is tested first, so argv[1] is read only when it exists.
    if (argc != 4 || (std::string(argv[1]) != "sheet" && std::string(argv[1]) != "grid")) {
        std::fprintf(stderr, "usage: contactsheet sheet|grid DIR OUT.ppm\n");
        return 2;
    }
    Lists const lists(argv[2]);
    // Only the grid needs the catalogue, so a sheet can be made without reading it.
    Canvas const c = std::string(argv[1]) == "sheet" ? Sheet(lists) : Grids(lists, tiles::ReadTileCatalogue(tiles::DefaultCataloguePath()));
    return c.SavePpm(argv[3]) ? 0 : 1;
}
