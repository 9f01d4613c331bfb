// mapgen SEED WIDTH HEIGHT OUTPUT: writes a map file of a generated
// landscape. The same seed and size give the same bytes on every machine.
#include "tools/common/tile_catalogue.h"
#include "tools/mapgen/landscape.h"
#include "tools/mapgen/map_cells.h"
#include "tools/mapgen/objects.h"
#include "tools/mapgen/tile_choice.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <string_view>

namespace {

constexpr int MinSide = 2;   // the renderer draws at least two columns and rows
// Both limits also keep a side within the single header byte that MapFileBytes stores it in.
constexpr int MaxSide = 220; // the program's map grid holds 220 x 220 cells

// The whole text must be one number that T can hold: "12x", an empty argument, a leading space or
// plus sign, and a value out of range all give nothing. A minus sign is refused when T is
// unsigned.
template<typename T>
std::optional<T> Parse(std::string_view text)
{
    T value {};
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int Usage()
{
    std::fprintf(stderr, "usage: mapgen SEED WIDTH HEIGHT OUTPUT\n"
                         "  SEED: a number 0 to 18446744073709551615\n"
                         "  WIDTH, HEIGHT: cells, %d to %d\n",
        MinSide, MaxSide);
    return 2;
}

}

int main(int argc, char** argv)
{
    if (argc != 5)
        return Usage();
    auto const seed = Parse<uint64_t>(argv[1]);
    auto const width = Parse<int>(argv[2]);
    auto const height = Parse<int>(argv[3]);
    // The presence tests come first, so no empty optional is dereferenced by the range tests.
    if (!seed || !width || !height || *width < MinSide || *width > MaxSide || *height < MinSide || *height > MaxSide)
        return Usage();
    try {
        auto const catalogue = tiles::ReadTileCatalogue(tiles::DefaultCataloguePath());
        auto const land = mapgen::MakeLandscape(*seed, *width, *height);
        // At most 220 * 220 = 48400 cells, so the product fits an int. Cells start with NoObject,
        // which PlaceObjects reads as still free.
        mapgen::GeneratedMap map { *width, *height, std::vector<mapgen::MapCell>(size_t(*width * *height)) };
        mapgen::ChooseTiles(map, land, catalogue, *seed);
        mapgen::PlaceObjects(map, land, *seed);
        // The bytes are complete before the output is opened, so an exception during generation
        // leaves an existing file as it was.
        std::string const bytes = mapgen::MapFileBytes(map);
        std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
        // A failed open shows up here too, as a failed write. The flush brings out errors that the
        // stream's destructor would swallow.
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
            std::fprintf(stderr, "mapgen: cannot write %s\n", argv[4]);
            return 1;
        }
    } catch (std::exception const& e) {
        std::fprintf(stderr, "mapgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
