/*
 * Converts between the handle's cells and the core's map, and runs reading, saving and drawing on
 * top of that. Reading goes from a file to its bytes to a core map, whose stated size is checked
 * against the byte count before the cells are copied out. Saving and drawing build a fresh core
 * map from the handle each time. Core errors met while reading become TILESCRIBE_BAD_MAP failures;
 * those met while saving or drawing pass through to the caller. The artwork is the one thing kept
 * between calls.
 */
#include "library/core_calls.h"

#include "assets/artwork.h"
#include "assets/embedded_reduced_artwork.h"
#include "library/error.h"
#include "map/map_file_size.h"
#include "map/map_reader.h"
#include "map/map_stream.h"
#include "map/map_writer.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/utf8_path.h"
#include "render/minimap_renderer.h"
#include "render/region_description.h"
#include "render/region_picture.h"
#include "render/thumbnail_renderer.h"

#include <cerrno>
#include <filesystem>

namespace library {

namespace {

// Loaded once, on first use, and only read after: the carried pictures are
// read-only data, so every thread shares them.
assets::Artwork const& CarriedArtwork()
{
    // The language runs this initialiser once even when threads arrive together: the others wait
    // for it. If loading throws, the next call tries again.
    static assets::Artwork const artwork = [] {
        assets::Artwork a;
        a.LoadDecodedPictures();
        return a;
    }();
    return artwork;
}

// The core's map of the handle's cells. The handle keeps its cells in a
// layout of its own, which callers read and write in place; each drawing
// reads a copy, so that a caller writing cells never races a drawing's read.
std::unique_ptr<map::Map> CoreMap(tilescribe_map const& map)
{
    auto core = std::make_unique<map::Map>();
    core->MapWidth = map.width;
    core->MapHeight = map.height;
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t column = 0; column < map.width; ++column) {
            tilescribe_cell const& c = map.At(column, row);
            // The core's cells count from 1 and the handle's from 0, so column 0, row 0 goes to
            // Cells[1][1]. ParseMap applies the same shift the other way.
            core->Cells[column + 1][row + 1] = TMapCell { c.terrain, c.rotation, c.object };
        }
    }
    map::InitObjectSprites(*core);
    return core;
}

render::Rectangle RectangleOf(std::array<int32_t, 4> const& r)
{
    return { r[0], r[1], r[2], r[3] };
}

}

tilescribe_map ParseMap(std::string const& name, std::vector<uint8_t> bytes)
{
    // The bytes are moved into the stream, so every later size check must use stream.bytes, not
    // the parameter.
    MapStream const stream { name, std::move(bytes) };
    if (stream.LongerThanAnyMap())
        Fail(TILESCRIBE_BAD_MAP, name + ": is longer than any map: a map file holds at most " + std::to_string(LargestMapFileBytes) + " bytes");
    auto core = std::make_unique<map::Map>();
    try {
        map::ReadMap(*core, stream);
    } catch (map::MapError const& e) {
        Fail(TILESCRIBE_BAD_MAP, e.what(), e.error_number);
    }
    // Both size checks rest on the width and height that ReadMap took from the bytes, so they can
    // only come after it.
    std::string const missing = MissingFromMapBytes(stream.bytes.size(), core->MapWidth, core->MapHeight);
    if (!missing.empty())
        Fail(TILESCRIBE_BAD_MAP, name + ": " + missing);
    uint64_t const complete = CompleteMapFileSize(core->MapWidth, core->MapHeight);
    if (stream.bytes.size() > complete)
        Fail(TILESCRIBE_BAD_MAP, name + ": has bytes after its records: a map of " + std::to_string(core->MapWidth) + " x " + std::to_string(core->MapHeight) + " cells takes " + std::to_string(complete) + " bytes, the file holds " + std::to_string(stream.bytes.size()));

    tilescribe_map map { name, core->MapWidth, core->MapHeight, {} };
    // Sized before the loop, because At hands out references to cells that must already exist.
    map.cells.resize(size_t(map.width) * size_t(map.height));
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t column = 0; column < map.width; ++column) {
            TMapCell const& c = core->Cells[column + 1][row + 1];
            map.At(column, row) = tilescribe_cell { c.Terrain, c.Rotation, c.ObjectId };
        }
    }
    return map;
}

tilescribe_map ReadMapFile(std::string const& path)
{
    if (!platform::FileExists(path)) {
        std::error_code error;
        // This overload returns false on a failed lookup instead of throwing. A path that exists
        // but is no file gets system code 0, as no system call failed.
        bool const there = std::filesystem::exists(platform::PathFromUtf8(path), error);
        Fail(TILESCRIBE_BAD_MAP, path + ": " + (there ? std::string("not a map file but a folder or device") : "No such file or directory"), there ? 0 : ENOENT);
    }
    try {
        // A Failure thrown by ParseMap matches neither handler below and reaches the caller
        // unchanged.
        return ParseMap(path, ReadMapStream(path).bytes);
    } catch (map::MapError const& e) {
        Fail(TILESCRIBE_BAD_MAP, e.what(), e.error_number); // names the file and the cause
    } catch (platform::EInOutError const& e) {
        Fail(TILESCRIBE_BAD_MAP, e.what(), e.error_number);
    }
}

void SaveMap(tilescribe_map const& map, std::string const& path)
{
    SaveMapFile(*CoreMap(map), path);
}

bool RegionInRange(tilescribe_map const& map, std::array<int32_t, 4> const& r)
{
    // Only the size is filled in, with no cells or sprites, so the core's test must depend on
    // nothing else.
    map::Map core;
    core.MapWidth = map.width;
    core.MapHeight = map.height;
    return render::RegionInRange(core, RectangleOf(r));
}

void Draw(tilescribe_map const& map, Drawing const& d, image::PictureEncoder& encoder)
{
    std::unique_ptr<map::Map> const core = CoreMap(map);
    assets::Artwork const& artwork = CarriedArtwork();
    // The mini-map path uses neither d.trees nor d.size, so the encoder must already have been
    // made for the mini-map's own size.
    if (d.minimap)
        return EncodeWhole(render::RenderMiniMapOfRegion(*core, artwork, RectangleOf(d.region)), encoder);
    render::RegionPicture const p = render::DescribeRegion(*core, artwork, RectangleOf(d.region), d.trees);
    // Region { 2, 1, 4, 2 } is 3 x 2 cells, or 120 x 80 pixels at 40 a cell. A d.size of 120 x 80
    // takes the full-size path; 60 x 40 takes the thumbnail path.
    if (d.size.width == p.Width && d.size.height == p.Height)
        render::EncodeRegionPicture(*core, artwork, p, encoder);
    else
        render::EncodeThumbnail(*core, artwork, p, assets::ReducedArtworkBytes(), d.size.width, d.size.height, encoder);
}

std::unique_ptr<image::PictureEncoder> MakeEncoder(tilescribe_format format, int width, int height, image::ByteSink& sink)
{
    switch (format) {
    case TILESCRIBE_FORMAT_PNG:
        return image::MakePngEncoder(width, height, sink);
    case TILESCRIBE_FORMAT_WEBP:
        return image::MakeWebpEncoder(width, height, sink);
    // Takes TILESCRIBE_FORMAT_BY_NAME as well as BMP.
    default:
        return image::MakeBmpEncoder(width, height, sink);
    }
}

}
