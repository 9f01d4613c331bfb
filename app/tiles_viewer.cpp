/*
 * Writes the viewer's carried files into the pyramid's folder, then the files made from this map:
 * the metadata and the cells as scripts that each set one global variable, and a small PNG of the
 * region. Both corners of the region belong to it, so a side is end minus start plus one.
 */
#include "app/tiles_viewer.h"

#include "assets/embedded_viewer.h"
#include "image/picture_encoder.h"
#include "map/map_model.h"
#include "platform/folder_system.h"
#include "render/minimap_renderer.h"

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gathers the encoder's output in memory, so that the PNG can be handed to WriteNewFile in one
// piece.
class MemorySink final : public image::ByteSink {
public:
    void Write(std::span<uint8_t const> bytes) override { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    std::vector<uint8_t> const& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

void WriteText(fs::path const& name, std::string const& text)
{
    platform::WriteNewFile(name, { reinterpret_cast<uint8_t const*>(text.data()), text.size() });
}

// Each cell of the region as two hex digits, row by row.
std::string CellBytes(map::Map const& map, std::array<int32_t, 4> const& r, bool objects)
{
    static char const Hex[] = "0123456789abcdef";
    std::string text;
    // Two digits a cell: the region 2, 3, 4, 3 has 3 columns and 1 row and takes 6 characters.
    text.reserve(size_t(r[2] - r[0] + 1) * size_t(r[3] - r[1] + 1) * 2);
    for (int y = r[1]; y <= r[3]; ++y) {
        for (int x = r[0]; x <= r[2]; ++x) {
            // Cells is indexed column first, and the region's column 0 and row 0 are at index 1.
            TMapCell const& cell = map.Cells[size_t(x + 1)][y + 1];
            // Two digits hold one byte, so higher bits are dropped: 300 would become 44, written
            // 2c.
            int const v = (objects ? cell.ObjectId : cell.Terrain) & 255;
            text += Hex[v >> 4];
            text += Hex[v & 15];
        }
    }
    return text;
}

// One pixel a cell of the region, in the mini-map colours.
std::vector<uint8_t> Overview(map::Map const& map, assets::Artwork const& artwork, std::array<int32_t, 4> const& r)
{
    image::TBitmap const picture = render::RenderMiniMapOfRegion(map, artwork, { r[0], r[1], r[2], r[3] });
    MemorySink sink;
    image::EncodeWhole(picture, *image::MakePngEncoder(picture.Width(), picture.Height(), sink));
    return sink.Bytes();
}

}

void WriteViewer(fs::path const& root, map::Map const& map, assets::Artwork const& artwork, TilesMetadata const& m)
{
    fs::create_directories(root / "viewer/images");
    for (assets::CarriedFile const& file : assets::ViewerFiles())
        platform::WriteNewFile(root / file.name, file.bytes);
    WriteText(root / "tiles.js", "var tilescribeTiles = " + MetadataJson(m) + ";\n");
    auto const& r = m.region;
    WriteText(root / "cells.js",
        "var tilescribeCells = {\n  columns: " + std::to_string(r[2] - r[0] + 1) + ",\n  rows: " + std::to_string(r[3] - r[1] + 1)
            + ",\n  terrain: \"" + CellBytes(map, r, false) + "\",\n  objects: \"" + CellBytes(map, r, true) + "\"\n};\n");
    platform::WriteNewFile(root / "overview.png", Overview(map, artwork, r));
}
