// viewernames OUT: the names the --tiles viewer shows for a cell's terrain
// tile and object, as a script (var tilescribeNames = { terrain: [...],
// objects: [...] }), from what the artwork generator paints: the tile
// catalogue and the sprite catalogue, through the object sprite table. Run
// when tilescribe-render is built, which carries its output.
#include "map/map_model.h"
#include "tools/artgen/sprites/sprite_catalogue.h"
#include "tools/common/tile_catalogue.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Builds two lists of names and writes them as one JavaScript object, each name standing at the
// index of its tile or object id. Terrain names are put together by TileName from a tile's kind
// and corners. Object names go from the id through the object sprite table to an image, and from
// that image's sprite kind to KindName. Quoted wraps both sorts before main joins them.
char const* KindName(artgen::SpriteKind kind)
{
    using K = artgen::SpriteKind;
    switch (kind) {
    case K::Mushroom: return "mushrooms";
    case K::Flower: return "flowers";
    case K::Stone: return "stone";
    case K::StonePile: return "pile of stones";
    case K::Log: return "log";
    case K::Bush: return "bush";
    case K::Sapling: return "sapling";
    case K::BroadLeaf: return "broad-leaved tree";
    case K::Birch: return "birch";
    case K::Blossom: return "blossoming tree";
    case K::Orchard: return "fruit tree";
    case K::Fir: return "fir";
    case K::Cypress: return "cypress";
    case K::Palm: return "palm";
    case K::Dead: return "dead tree";
    case K::Saguaro: return "saguaro cactus";
    case K::Barrel: return "barrel cactus";
    case K::PricklyPear: return "prickly pear";
    case K::RipeWheat: return "ripe wheat";
    case K::GreenWheat: return "green wheat";
    case K::OctagonMarker: return "octagonal marker";
    case K::RectangleMarker: return "rectangular marker";
    case K::Cross: return "cross";
    case K::OpaquePixel: return "single dot";
    default: return "nothing shown";
    }
}

std::string TileName(tiles::TileEntry const& e)
{
    using tiles::Kind;
    auto name = [&](int corner) { return std::string(tiles::TerrainName(e.corners[size_t(corner)])); };
    // The two-terrain kinds read only the NW and SE corners, and their order matters. With grass
    // at NW and water at SE, an Edge gives "grass beside water", an Outer "grass corner in water"
    // and an Inner "water corner in grass".
    switch (e.kind) {
    case Kind::Base: return name(tiles::NW);
    case Kind::Edge: return name(tiles::NW) + " beside " + name(tiles::SE);
    case Kind::Outer: return name(tiles::NW) + " corner in " + name(tiles::SE);
    case Kind::Inner: return name(tiles::SE) + " corner in " + name(tiles::NW);
    case Kind::Warning: return "warning sign";
    case Kind::Black: return "black";
    case Kind::Glow: return "black with a glow";
    default: return "black with stones";
    }
}

// Escapes nothing, so a name must hold no quote, backslash or line break.
std::string Quoted(std::string const& text) { return "\"" + text + "\""; }

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewernames OUT.js\n");
        return 2;
    }
    tiles::TileCatalogue const catalogue = tiles::ReadTileCatalogue(tiles::DefaultCataloguePath());
    map::Map map;
    map::InitObjectSprites(map);
    std::string out = "// Made by tools/viewernames from the tile and sprite catalogues.\nvar tilescribeNames = {\n  terrain: [";
    // The comma goes before every entry but the first, so none trails at the end.
    for (size_t t = 0; t < catalogue.entries.size(); ++t)
        out += (t ? ", " : "") + Quoted(TileName(catalogue.entries[t]));
    out += "],\n  objects: [";
    for (int id = 0; id < 256; ++id) {
        int const image = map.ObjectSprites[id].ImageIndex;
        // Id 255 is "none" whatever its table entry holds, and image 255 is caught before RoleOf
        // is asked. Ids that show nothing still get an entry, or the names after them would shift
        // to the wrong ids.
        std::string const name = id == 255 ? "none" : image == 255 ? "nothing shown"
                                                                   : KindName(artgen::RoleOf(image).kind);
        out += (id ? ", " : "") + Quoted(name);
    }
    out += "]\n};\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out;
    return file.good() ? 0 : 1;
}
