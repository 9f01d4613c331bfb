#include "tools/mapgen/objects.h"

#include "tools/mapgen/noise.h"
#include "tools/mapgen/random.h"

#include <algorithm>
#include <optional>
#include <span>

namespace mapgen {

using tiles::Terrain;

namespace {

// Object ids grouped by what their sprite picture shows (the object sprite
// table, map/object_sprites.cpp, names the picture and its place).
constexpr uint8_t BroadLeafTrees[] = { 94, 95, 100, 110, 151, 172, 202, 203, 205 };
constexpr uint8_t Birches[] = { 90 };
constexpr uint8_t BlossomTrees[] = { 109, 124, 190, 206 };
constexpr uint8_t Firs[] = { 105, 155, 160, 170, 201 };
constexpr uint8_t Cypresses[] = { 114, 119 };
constexpr uint8_t Palms[] = { 191, 192, 193, 194, 195, 196 };
constexpr uint8_t Saplings[] = { 89, 216, 217, 218, 219, 220 };
constexpr uint8_t Bushes[] = { 0, 13, 16, 88, 122, 123, 210, 211, 212, 213 };
constexpr uint8_t Flowers[] = { 10, 14, 20, 30, 60 };
constexpr uint8_t Mushrooms[] = { 17, 18, 19, 21 };
constexpr uint8_t Stones[] = { 1, 2, 5, 6, 7, 9, 15, 22, 23, 24, 214, 215 };
constexpr uint8_t Logs[] = { 3, 4, 8, 11, 12 };
constexpr uint8_t Cacti[] = { 68, 69, 70, 71, 72, 73 };
constexpr uint8_t GreenWheat = 58;
constexpr uint8_t RipeWheat = 59;

enum Salt : uint64_t {
    ForestSalt = 600,
    PickSalt = 700,
    KindSalt = 800,
    FieldSalt = 900
};

constexpr int ForestFrom = 35500;   // forest noise above this grows forest
constexpr int HighlandFrom = 39500; // elevation above this grows firs rather than broad-leaved trees
constexpr int FieldBlock = 9;       // one wheat field at most per block of cells

// A cell of one terrain, or nothing when its corners differ.
std::optional<Terrain> PureTerrain(Landscape const& land, int cx, int cy)
{
    auto const c = land.CellCorners(cx, cy);
    return std::all_of(c.begin(), c.end(), [&](Terrain t) { return t == c[0]; }) ? std::optional(c[0]) : std::nullopt;
}

// No water, lava or paving on the corners of the cell and the cells around
// it: a sprite standing there, which reaches into those cells, stands on land.
bool LandAround(Landscape const& land, int cx, int cy)
{
    for (int y = std::max(0, cy - 1); y <= std::min(land.height, cy + 2); ++y)
        for (int x = std::max(0, cx - 1); x <= std::min(land.width, cx + 2); ++x) {
            Terrain const t = land.At(x, y);
            if (t == Terrain::Water || t == Terrain::Lava || t == Terrain::Paving)
                return false;
        }
    return true;
}

// Trees, palms, saplings and cacti: their sprites stand with the foot near
// the cell's top-left corner and reach up into the cells above.
bool IsTall(uint8_t id)
{
    for (auto const ids : { std::span<uint8_t const>(BroadLeafTrees), std::span<uint8_t const>(Birches),
             std::span<uint8_t const>(BlossomTrees), std::span<uint8_t const>(Firs), std::span<uint8_t const>(Cypresses),
             std::span<uint8_t const>(Palms), std::span<uint8_t const>(Saplings), std::span<uint8_t const>(Cacti) })
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return true;
    return false;
}

// The four cells around the cell's top-left corner are all of one ground,
// so that a tall sprite's foot does not stand on a shore or a field's edge.
bool FirmFooting(Landscape const& land, int cx, int cy, Terrain ground)
{
    for (int y = std::max(0, cy - 1); y <= cy + 1; ++y)
        for (int x = std::max(0, cx - 1); x <= cx + 1; ++x)
            if (land.At(x, y) != ground)
                return false;
    return true;
}

uint8_t PickFrom(std::span<uint8_t const> ids, uint64_t hash) { return ids[size_t(Below(hash, int(ids.size())))]; }

struct CellDice {
    uint64_t seed;
    int cx, cy;
    // A number 0..999 for deciding what grows, and a hash for which picture.
    int Roll() const { return Below(HashAt(seed, cx, cy, KindSalt), 1000); }
    uint64_t Pick() const { return HashAt(seed, cx, cy, PickSalt); }
};

uint8_t ForestObject(Terrain ground, int elevation, CellDice const& dice)
{
    int const roll = dice.Roll();
    uint64_t const pick = dice.Pick();
    bool const highland = ground == Terrain::Earth || elevation >= HighlandFrom;
    if (roll < 620) {
        if (highland)
            return PickFrom(Firs, pick);
        int const kind = Below(pick >> 20, 100);
        if (kind < 70)
            return PickFrom(BroadLeafTrees, pick);
        if (kind < 85)
            return PickFrom(Birches, pick);
        if (kind < 95)
            return PickFrom(BlossomTrees, pick);
        return PickFrom(Cypresses, pick);
    }
    if (roll < 720)
        return highland ? PickFrom(Stones, pick) : PickFrom(Bushes, pick);
    if (roll < 770)
        return PickFrom(Mushrooms, pick);
    if (roll < 810)
        return PickFrom(Logs, pick);
    return NoObject;
}

uint8_t OpenGroundObject(Terrain ground, bool dry, CellDice const& dice)
{
    int const roll = dice.Roll();
    uint64_t const pick = dice.Pick();
    switch (ground) {
    case Terrain::Grass:
        if (roll < 15)
            return roll < 10 ? PickFrom(BroadLeafTrees, pick) : PickFrom(BlossomTrees, pick);
        if (roll < 65)
            return PickFrom(Bushes, pick);
        if (roll < 105)
            return PickFrom(Flowers, pick);
        if (roll < 120)
            return PickFrom(Saplings, pick);
        return NoObject;
    case Terrain::Earth:
        if (dry && roll < 35)
            return PickFrom(Cacti, pick);
        if (roll < 70)
            return PickFrom(Stones, pick);
        if (roll < 85)
            return PickFrom(Logs, pick);
        return NoObject;
    case Terrain::Sand:
        if (roll < 70)
            return PickFrom(Palms, pick);
        if (roll < 85)
            return PickFrom(Stones, pick);
        return NoObject;
    case Terrain::Rock:
        return roll < 90 ? PickFrom(Stones, pick) : NoObject;
    default:
        return NoObject;
    }
}

bool Farmable(Landscape const& land, int cx, int cy)
{
    auto const t = PureTerrain(land, cx, cy);
    return t && (*t == Terrain::Grass || *t == Terrain::Earth) && LandAround(land, cx, cy);
}

// One rectangle of wheat, green or ripe, in some blocks of open farmland.
void PlaceFields(GeneratedMap& map, Landscape const& land, uint64_t seed, std::vector<uint8_t> const& forest)
{
    for (int by = 0; by < map.height; by += FieldBlock)
        for (int bx = 0; bx < map.width; bx += FieldBlock) {
            uint64_t const h = HashAt(seed, bx, by, FieldSalt);
            if (!Chance(h, 450))
                continue;
            int const w = 3 + Below(h >> 8, 4), fh = 2 + Below(h >> 16, 4);
            int const x0 = bx + Below(h >> 24, FieldBlock - w + 1), y0 = by + Below(h >> 32, FieldBlock - fh + 1);
            bool ok = x0 + w <= map.width && y0 + fh <= map.height;
            for (int y = y0; ok && y < y0 + fh; ++y)
                for (int x = x0; ok && x < x0 + w; ++x)
                    ok = Farmable(land, x, y) && !forest[size_t(y * map.width + x)];
            if (!ok)
                continue;
            uint8_t const wheat = (h >> 40) & 1 ? RipeWheat : GreenWheat;
            for (int y = y0; y < y0 + fh; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    map.At(x, y).object = wheat;
        }
}

}

void PlaceObjects(GeneratedMap& map, Landscape const& land, uint64_t seed)
{
    int const spacing = std::clamp(std::max(map.width, map.height) / 6, 6, 20);
    std::vector<uint8_t> forest(map.cells.size());
    for (int cy = 0; cy < map.height; ++cy)
        for (int cx = 0; cx < map.width; ++cx)
            forest[size_t(cy * map.width + cx)] = FractalNoise(seed, ForestSalt, cx, cy, spacing, 3) > ForestFrom;
    PlaceFields(map, land, seed, forest);

    for (int cy = 0; cy < map.height; ++cy)
        for (int cx = 0; cx < map.width; ++cx) {
            MapCell& cell = map.At(cx, cy);
            if (cell.object != NoObject || !LandAround(land, cx, cy))
                continue;
            auto const ground = PureTerrain(land, cx, cy);
            if (!ground)
                continue;
            int const elevation = land.Elevation(cx, cy);
            CellDice const dice { seed, cx, cy };
            bool const wooded = forest[size_t(cy * map.width + cx)] && (*ground == Terrain::Grass || *ground == Terrain::Earth);
            // Earth below the slopes' height is a dry patch in the grass: cacti grow there.
            bool const dry = *ground == Terrain::Earth && elevation < EarthFrom;
            uint8_t const object = wooded && !dry ? ForestObject(*ground, elevation, dice) : OpenGroundObject(*ground, dry, dice);
            cell.object = IsTall(object) && !FirmFooting(land, cx, cy, *ground) ? NoObject : object;
        }
}

}
