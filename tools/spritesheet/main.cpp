// spritesheet: pictures for looking at the sprite artwork at 1:1.
//   spritesheet sheet CONTAINER OUT.bmp    every sprite over grass, numbered
//   spritesheet forest CONTAINER OUT.bmp   a wood of trees placed by the object sprite table
#include "image/bitmap.h"
#include "image/bmp_encoder.h"
#include "image/image_container.h"
#include "image/xpm.h"
#include "map/map_model.h"
#include "render/file_sink.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t Hash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Short grass around (101, 116, 4) with darker clumps and lighter blades.
void FillGrass(image::TBitmap& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.MutableRow(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            uint32_t const h = Hash(uint32_t(x), uint32_t(y));
            int const clump = int(Hash(uint32_t(x / 3), uint32_t(y / 3)) % 24) - 12;
            int const blade = (h % 13 == 0) ? 22 : (h % 11 == 0) ? -18
                                                                 : 0;
            int const v = clump + blade + int(h >> 20 & 7) - 3;
            row[3 * x + 0] = uint8_t(std::clamp(4 + v / 3, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(116 + v, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(101 + v, 0, 255));
        }
    }
}

// Digits 0-9 in a 3 x 5 pixel font, one row of three bits per line.
// clang-format off
constexpr uint8_t Digits[10][5] = {
    { 7, 5, 5, 5, 7 }, { 2, 6, 2, 2, 7 }, { 7, 1, 7, 4, 7 }, { 7, 1, 7, 1, 7 }, { 5, 5, 7, 1, 1 },
    { 7, 4, 7, 1, 7 }, { 7, 4, 7, 5, 7 }, { 7, 1, 1, 1, 1 }, { 7, 5, 7, 5, 7 }, { 7, 5, 7, 1, 7 },
};
// clang-format on

void DrawNumber(image::TBitmap& bitmap, int x, int y, int number)
{
    std::string const text = std::to_string(number);
    for (char c : text) {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (Digits[c - '0'][row] >> (2 - col) & 1)
                    bitmap.FillRect({ x + col, y + row, x + col + 1, y + row + 1 }, { 255, 255, 255 });
        x += 4;
    }
}

std::vector<image::TBitmap> LoadSprites(std::string const& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    auto const container = image::ReadImageContainer({ reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size() });
    std::vector<image::TBitmap> sprites(container.texts.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        image::DecodedImage image = image::DecodeXpm(container.texts[i]);
        sprites[i].Assign(std::move(image.storage), image.transparent);
    }
    return sprites;
}

image::TBitmap Sheet(std::vector<image::TBitmap> const& sprites)
{
    // Shelf packing: left to right, a new shelf when a row is full.
    int const width = 1200, gap = 8;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = gap, y = gap, shelf = 0;
    for (image::TBitmap const& s : sprites) {
        if (x + s.Width() + gap > width) {
            x = gap;
            y += shelf + gap + 7;
            shelf = 0;
        }
        places.push_back({ x, y });
        x += std::max(s.Width(), 12) + gap;
        shelf = std::max(shelf, s.Height());
    }
    image::TBitmap sheet;
    sheet.SetSize(width, y + shelf + gap + 7);
    FillGrass(sheet);
    for (size_t i = 0; i < sprites.size(); ++i) {
        sheet.Draw(places[i].x, places[i].y, sprites[i]);
        DrawNumber(sheet, places[i].x, places[i].y + sprites[i].Height() + 1, int(i));
    }
    return sheet;
}

// A wood on a 16 x 12 cell field: most cells carry a tree id, a few a bush or
// stones, drawn row by row like the program's overlay.
image::TBitmap Forest(std::vector<image::TBitmap> const& sprites)
{
    auto map = std::make_unique<map::Map>();
    map::InitObjectSprites(*map);
    constexpr int Ids[] = { 88, 89, 90, 94, 95, 100, 105, 109, 110, 114, 119, 122, 123, 124, 151, 155, 160, 170, 172, 190, 191, 192,
        193, 194, 195, 196, 200, 201, 202, 203, 204, 205, 206, 7, 9, 13, 0, 214, 215 };
    int const cols = 16, rows = 12;
    image::TBitmap forest;
    forest.SetSize(cols * 40, rows * 40);
    FillGrass(forest);
    for (int y = 0; y < rows + 4; ++y) {
        for (int x = 0; x < cols + 2; ++x) {
            uint32_t const h = Hash(uint32_t(x) * 7 + 3, uint32_t(y) * 13 + 5);
            if (h % 10 < 3)
                continue; // a clearing
            TObjectSprite const& e = map->ObjectSprites[Ids[h / 16 % std::size(Ids)]];
            forest.Draw(x * 40 + e.OffsetX, y * 40 + e.OffsetY, sprites[size_t(e.ImageIndex)]);
        }
    }
    return forest;
}

}

int main(int argc, char** argv)
{
    if (argc != 4 || (std::string(argv[1]) != "sheet" && std::string(argv[1]) != "forest")) {
        std::fprintf(stderr, "usage: spritesheet sheet|forest CONTAINER OUT.bmp\n");
        return 2;
    }
    std::vector<char> bytes;
    std::vector<image::TBitmap> const sprites = LoadSprites(argv[2], bytes);
    image::TBitmap const picture = std::string(argv[1]) == "sheet" ? Sheet(sprites) : Forest(sprites);
    render::FileSink file(argv[3]);
    image::SaveBitmapToFile(picture, file);
    file.Commit();
    return 0;
}
