/*
 * Joins the JSON text that describes a pyramid from its plan, layers, map size and region.
 */
#include "app/tiles_metadata.h"

namespace {

std::string Number(int64_t n) { return std::to_string(n); }

}

std::string MetadataJson(TilesMetadata const& m)
{
    std::string layers;
    for (bool const trees : m.layers) {
        // The separator goes before each entry but the first, since JSON allows no comma after the
        // last.
        layers += layers.empty() ? "" : ",\n";
        layers += std::string("    { \"name\": \"") + LayerFolder(trees) + "\", \"tiles\": \"" + LayerFolder(trees)
            + "/{z}/{x}/{y}." + m.format + "\" }";
    }
    render::PyramidPlan const& p = m.plan;
    // The mark comes first because Replaceable in tiles_run.cpp searches only the file's first 256
    // bytes; behind the layers it could be missed, and a later run would refuse the folder.
    return std::string("{\n") + "  " + MetadataMark + ",\n"
        + "  \"format\": \"" + m.format + "\",\n"
        + "  \"tile_size\": " + Number(p.tile_size) + ",\n"
        + "  \"minzoom\": 0,\n"
        + "  \"maxzoom\": " + Number(p.deepest) + ",\n"
        + "  \"scheme\": \"xyz\",\n"
        + "  \"layers\": [\n" + layers + "\n  ],\n"
        + "  \"picture\": { \"width\": " + Number(p.width) + ", \"height\": " + Number(p.height) + " },\n"
        + "  \"cell_pixels\": 40,\n"
        + "  \"map\": { \"columns\": " + Number(m.map_width) + ", \"rows\": " + Number(m.map_height) + " },\n"
        + "  \"region\": [" + Number(m.region[0]) + ", " + Number(m.region[1]) + ", " + Number(m.region[2]) + ", "
        + Number(m.region[3]) + "]\n"
        + "}\n";
}
