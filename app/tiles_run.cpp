/*
 * Draws a region as a pyramid of tiles in a folder that is put in place only when complete.
 * WriteTiles checks the target, lets WritePyramid fill the path an AtomicFolder gives it, and
 * commits last. Tiles are encoded and written inside the drawing callback, so the column folders
 * have to exist before drawing starts. Creation, file system, platform and memory errors raised on
 * the way are turned into a TilesFailure with an exit status and a message that begins with the
 * target.
 */
#include "app/tiles_run.h"

#include "app/tiles_metadata.h"
#include "app/tiles_viewer.h"
#include "assets/embedded_reduced_artwork.h"
#include "image/tile_encoder.h"
#include "map/map_model.h"
#include "platform/atomic_folder.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_system.h"
#include "platform/freed_memory.h"
#include "platform/utf8_path.h"
#include "render/output_failure.h"
#include "render/tile_pyramid.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(RenderStatus status, std::string message)
{
    throw TilesFailure { status, std::move(message) };
}

// A folder this run may replace: an empty one, or an earlier pyramid, known
// by its metadata. Anything else may be someone's files.
bool Replaceable(fs::path const& folder)
{
    std::error_code error;
    if (fs::is_empty(folder, error))
        return true;
    std::ifstream in(folder / MetadataName, std::ios::binary);
    std::string head(256, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // Cut to what was read: a missing tiles.json leaves the text empty, so a folder of other files
    // is not taken for a pyramid.
    head.resize(size_t(in.gcount()));
    return head.find(MetadataMark) != std::string::npos;
}

// Whether the map lies inside the folder, where replacing the folder would
// remove it.
bool Holds(fs::path const& folder, std::string const& map)
{
    // Here "-" is not a path, so there is nothing to compare.
    if (map == "-")
        return false;
    std::error_code error;
    fs::path const inside = fs::weakly_canonical(platform::PathFromUtf8(map), error);
    fs::path const outer = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    // Compares whole path components, not characters. For the folder /a/tiles, the map
    // /a/tiles/m.map matches to the folder's end and is held; /a/tiles2/m.map stops at tiles2 and
    // is not.
    auto const [end, _] = std::mismatch(outer.begin(), outer.end(), inside.begin(), inside.end());
    return end == outer.end();
}

// Refuses a target that is not, or may not become, a folder of tiles.
void CheckTarget(std::string const& target, std::string const& map)
{
    fs::path const folder = platform::PathFromUtf8(target);
    std::error_code error;
    auto const status = fs::status(folder, error);
    // Asked before the test for a plain file, which a map given as the target would also fail,
    // with a less helpful message.
    if (map != "-" && platform::SameFile(map, target))
        Fail(RenderStatus::CannotWrite, target + ": is the map file itself");
    if (fs::exists(status) && !fs::is_directory(status))
        Fail(RenderStatus::CannotWrite, target + ": is a file, not a folder of tiles");
    if (!fs::exists(status))
        return;
    // Needed besides Replaceable: an earlier pyramid into which the map was put carries the mark
    // and would pass that test.
    if (Holds(folder, map))
        Fail(RenderStatus::CannotWrite, target + ": holds the map file, which replacing the folder would remove");
    if (!Replaceable(folder))
        Fail(RenderStatus::CannotWrite,
            target + ": is a folder of other files than tiles; name a new or empty folder, or one an earlier --tiles wrote");
}

std::string CauseOf(platform::EFCreateError const& e)
{
    // Zero means the exception carries no system error number, so its own text gives the cause.
    if (e.error_number == 0)
        return e.what();
    return render::SystemCause(e.error_number);
}

// The handlers call this after the AtomicFolder has been destroyed, so a folder found at the
// target is taken for the earlier one. If the lookup fails, no note is added.
std::string OldTilesNote(std::string const& target)
{
    std::error_code error;
    return fs::is_directory(platform::PathFromUtf8(target), error) ? "; the old tiles are still there" : "";
}

// The folders of every level's columns, made before the threads write in
// them.
void MakeFolders(fs::path const& root, std::vector<bool> const& layers, render::PyramidPlan const& plan)
{
    for (bool const trees : layers) {
        for (int z = 0; z <= plan.deepest; ++z) {
            // Creating the column's folder also creates the layer and level folders above it.
            for (int x = 0; x < plan.Columns(z); ++x)
                fs::create_directories(root / LayerFolder(trees) / std::to_string(z) / std::to_string(x));
        }
    }
}

void WriteText(fs::path const& name, std::string const& text)
{
    platform::WriteNewFile(name, { reinterpret_cast<uint8_t const*>(text.data()), text.size() });
}

// Fills root in the order the steps depend on: the plan fixes the levels and columns, the folders
// follow from it, then the tiles, and last the metadata and viewer, which share the same m.
void WritePyramid(map::Map const& map, assets::Artwork const& artwork, render::Rectangle const& cells, RenderOptions const& o, fs::path const& root)
{
    bool const webp = o.format == PictureFormat::Webp;
    // With no layer chosen both are drawn, the one with objects first; otherwise the list holds
    // just the chosen one.
    std::vector<bool> layers = o.trees_chosen ? std::vector<bool> { o.trees } : std::vector<bool> { true, false };
    render::RegionPicture const picture = render::DescribeRegion(map, artwork, cells, true);
    TilesMetadata m;
    m.plan = render::PlanPyramid(picture.Width, picture.Height, o.tile_size);
    m.format = webp ? "webp" : "png";
    m.layers = layers;
    m.map_width = map.MapWidth;
    m.map_height = map.MapHeight;
    m.region = { cells.StartX, cells.StartY, cells.EndX, cells.EndY };
    MakeFolders(root, layers, m.plan);

    platform::KeepLittleFreedMemory();
    std::string const extension = "." + m.format;
    // A vector<bool> packs its bits and cannot be viewed as a span of bool, hence the copy. With
    // one layer the second slot repeats the first, and the span of length 1 leaves it out.
    bool const layer_flags[] = { layers[0], layers.size() > 1 ? layers[1] : layers[0] };
    render::DrawPyramid(map, artwork, cells, std::span<bool const>(layer_flags, layers.size()), assets::ReducedArtworkBytes(),
        m.plan, [&](bool trees, int z, int x, int y, image::TileView const& tile) {
            // One buffer per drawing thread, so that tiles encoded at the same time do not share
            // bytes.
            thread_local std::vector<uint8_t> bytes;
            if (webp)
                image::EncodeWebpTile(tile, bytes);
            else
                image::EncodePngTile(tile, bytes);
            // Has to match the pattern in MetadataJson: level 3, column 5, row 2 of the object
            // layer as PNG is trees/3/5/2.png.
            platform::WriteNewFile(
                root / LayerFolder(trees) / std::to_string(z) / std::to_string(x) / (std::to_string(y) + extension),
                bytes);
        });
    WriteText(root / MetadataName, MetadataJson(m));
    WriteViewer(root, map, artwork, m);
}

}

void WriteTiles(map::Map const& map, assets::Artwork const& artwork, render::Rectangle const& cells, RenderOptions const& o)
{
    std::string const& target = o.tiles;
    CheckTarget(target, o.map);
    try {
        platform::AtomicFolder folder(target);
        WritePyramid(map, artwork, cells, o, folder.Path());
        // Reached only when every write above has succeeded; an exception leaves the block without
        // committing.
        folder.Commit();
    } catch (platform::EFCreateError const& e) {
        Fail(RenderStatus::CannotWrite, target + ": cannot write the tiles: " + CauseOf(e) + OldTilesNote(target));
    } catch (fs::filesystem_error const& e) {
        Fail(RenderStatus::CannotWrite, target + ": cannot write the tiles: " + e.code().message() + OldTilesNote(target));
    } catch (platform::Exception const& e) {
        Fail(RenderStatus::CannotWrite, target + ": " + e.what() + OldTilesNote(target));
    } catch (std::bad_alloc const&) {
        // Running out of memory gets status 1 and not 5, as the target is not the cause.
        Fail(RenderStatus::Failure, target + ": out of memory" + OldTilesNote(target));
    }
}
