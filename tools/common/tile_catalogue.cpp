/*
 * Reads the tile catalogue from tab-separated text and finds which tiles, turned which way, show a
 * wanted set of corners. The reader checks the lines one by one and then that all 256 numbers
 * appeared, so the entries of a returned catalogue can be indexed by tile number without gaps. The
 * search compares the wanted corners with the four turns of each terrain tile.
 */
#include "tools/common/tile_catalogue.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tiles {

namespace {

// Indexed by the enum's value, so the order must be that of Terrain; KindNames follows Kind in the
// same way.
constexpr char const* TerrainNames[TerrainCount] = { "grass", "earth", "sand", "rock", "water", "lava", "paving", "planks" };
constexpr char const* KindNames[] = { "base", "edge", "outer", "inner", "warning", "black", "glow", "stones" };

std::vector<std::string> SplitTabs(std::string const& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    // getline yields no empty field after a final tab, so it is added here: "a", tab, "b", tab
    // gives three fields.
    if (!line.empty() && line.back() == '\t')
        fields.push_back("");
    return fields;
}

[[noreturn]] void Fail(std::string const& path, int line, std::string const& what)
{
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

}

Corners CornersAt(Corners const& at_rotation0, int rotation)
{
    Corners out {};
    // At rotation 1 the terrain from NW (0) lands on NE (1), and the one from SW (3) wraps round
    // to NW.
    for (int c = 0; c < 4; ++c)
        out[size_t((c + rotation) % 4)] = at_rotation0[size_t(c)];
    return out;
}

std::vector<TileCatalogue::Placement> TileCatalogue::Find(Corners const& wanted) const
{
    std::vector<Placement> found;
    for (auto const& e : entries) {
        if (!e.IsTerrain())
            continue;
        // A tile with four equal corners matches at every turn and is listed four times.
        for (int r = 0; r < 4; ++r)
            if (CornersAt(e.corners, r) == wanted)
                found.push_back({ e.tile, r });
    }
    return found;
}

char const* TerrainName(Terrain t) { return TerrainNames[int(t)]; }

std::optional<Terrain> TerrainFromName(std::string const& name)
{
    for (int i = 0; i < TerrainCount; ++i)
        if (name == TerrainNames[i])
            return Terrain(i);
    return std::nullopt;
}

TileCatalogue ReadTileCatalogue(std::string const& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    TileCatalogue cat;
    std::array<bool, 256> seen {};
    std::string line;
    // Skipped lines are counted too, so error messages give the true line number.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        auto const f = SplitTabs(line);
        if (f.size() < 8)
            Fail(path, number, "expected at least 8 tab-separated fields");
        TileEntry e;
        e.tile = std::stoi(f[0]);
        if (e.tile < 0 || e.tile > 255 || seen[size_t(e.tile)])
            Fail(path, number, "tile number out of range or repeated");
        int kind = 0;
        while (kind < 8 && f[1] != KindNames[kind])
            ++kind;
        if (kind == 8)
            Fail(path, number, "unknown kind " + f[1]);
        e.kind = Kind(kind);
        // Other kinds have their corner fields ignored, and the corners keep their default value.
        if (e.IsTerrain())
            for (int c = 0; c < 4; ++c) {
                auto t = TerrainFromName(f[size_t(2 + c)]);
                if (!t)
                    Fail(path, number, "unknown terrain " + f[size_t(2 + c)]);
                e.corners[size_t(c)] = *t;
            }
        e.variant = std::stoi(f[6]);
        // "-" stands for no identical earlier picture.
        e.same_as = f[7] == "-" ? -1 : std::stoi(f[7]);
        if (f.size() > 8)
            e.note = f[8];
        seen[size_t(e.tile)] = true;
        cat.entries[size_t(e.tile)] = e;
    }
    for (int i = 0; i < 256; ++i)
        if (!seen[size_t(i)])
            throw std::runtime_error(path + ": tile " + std::to_string(i) + " is missing");
    return cat;
}

std::string DefaultCataloguePath() { return TILE_CATALOGUE_PATH; }

}
