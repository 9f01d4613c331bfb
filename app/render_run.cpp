#include "app/render_run.h"

#include "app/cell_layout.h"
#include "app/map_info.h"
#include "app/picture_formats.h"
#include "app/render_message.h"
#include "app/thumbnail_size.h"
#include "app/tiles_run.h"
#include "assets/artwork.h"
#include "assets/embedded_reduced_artwork.h"
#include "image/framed_encoder.h"
#include "image/picture_encoder.h"
#include "map/map_file_size.h"
#include "map/map_reader.h"
#include "map/map_stream.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/escaped_controls.h"
#include "platform/files.h"
#include "platform/standard_output.h"
#include "platform/utf8_path.h"
#include "render/file_sink.h"
#include "render/minimap_renderer.h"
#include "render/output_failure.h"
#include "render/region_description.h"
#include "render/region_picture.h"
#include "render/standard_output_sink.h"
#include "render/thumbnail_renderer.h"

#include <array>
#include <filesystem>
#include <new>
#include <optional>

namespace {

// A failure that ends the run with its status; the message is reported.
struct RunFailure {
    RenderStatus status;
    std::string message;
};

[[noreturn]] void Fail(RenderStatus status, std::string message)
{
    throw RunFailure { status, std::move(message) };
}

PictureFormat FormatFor(RenderOptions const& o)
{
    if (o.format)
        return *o.format;
    if (o.output.empty() || o.output == "-")
        return PictureFormat::Png;
    if (auto const named = FormatOfName(o.output))
        return *named;
    throw UsageError("cannot tell the picture format from the name '" + o.output + "': give --format, or end it in " + ExtensionNames());
}

// Beside the map, under its name with the format's extension in place of its own.
std::string DefaultOutput(std::string const& map, PictureFormat format)
{
    size_t const leaf = map.find_last_of("/\\") == std::string::npos ? 0 : map.find_last_of("/\\") + 1;
    size_t const dot = map.rfind('.');
    std::string const stem = dot != std::string::npos && dot > leaf ? map.substr(0, dot) : map;
    return stem + ExtensionOf(format);
}

// Standard input has no folder to write beside: its picture goes to
// standard output, as a filter's does.
std::string OutputOf(RenderOptions const& o, PictureFormat format)
{
    if (!o.output.empty())
        return o.output;
    return o.map == "-" ? "-" : DefaultOutput(o.map, format);
}

// Standard input, a pipe, and a file whose size the system does not state
// (procfs gives 0) are read as streams; an empty file reads the same either way.
bool ReadAsStream(std::string const& name)
{
    return name == "-" || platform::IsPipe(name) || platform::RegularFileSize(name) == 0;
}

// A stream is read whole, as strictly as a file; one longer than any map is
// refused as soon as that is known, not read to its end.
MapStream LoadStream(map::Map& map, std::string const& name)
{
    MapStream stream = name == "-" ? ReadStandardInputMap() : ReadMapStream(name);
    if (stream.LongerThanAnyMap())
        Fail(RenderStatus::BadMap, stream.name + ": is longer than any map: a map file holds at most " + std::to_string(LargestMapFileBytes) + " bytes");
    map::ReadMap(map, stream);
    std::string const missing = MissingFromMapBytes(stream.bytes.size(), map.MapWidth, map.MapHeight);
    if (!missing.empty())
        Fail(RenderStatus::BadMap, stream.name + ": " + missing);
    return stream;
}

// The reader's failure in this program's words.
std::string MapFailureText(map::MapError const& e)
{
    switch (e.kind) {
    case map::MapError::Kind::Missing:
        return e.name + ": No such file or directory";
    case map::MapError::Kind::Folder:
        return e.name + ": not a map file but a folder or device";
    default:
        return e.what(); // names the file and the cause
    }
}

// Reads the map, strictly: a file that ends before its header or before its
// last record is refused, where tilescribe reads the missing bytes as 26.
// A map read as a stream comes back, for the output to be compared with.
std::optional<MapStream> LoadMap(map::Map& map, std::string const& name)
{
    try {
        if (ReadAsStream(name))
            return LoadStream(map, name);
        map::ReadMap(map, name);
        std::string const missing = MissingFromMapFile(name, map.MapWidth, map.MapHeight);
        if (!missing.empty())
            Fail(RenderStatus::BadMap, name + ": " + missing);
    } catch (map::MapError const& e) {
        Fail(RenderStatus::BadMap, MapFailureText(e));
    }
    return std::nullopt;
}

// The region's columns and rows, -1 for the last drawable one.
render::Rectangle RegionOf(RenderOptions const& o, map::Map const& map)
{
    std::array<int32_t, 4> const r = o.region.value_or(std::array<int32_t, 4> { 0, 0, -1, -1 });
    return { r[0], r[1], r[2] == -1 ? map.MapWidth - 2 : r[2], r[3] == -1 ? map.MapHeight - 2 : r[3] };
}

// The region described, as tilescribe checks it; one out of range is
// refused in words that say what the map has.
render::RegionPicture DescribeRegion(
    RenderOptions const& o, std::string const& name, map::Map const& map, assets::Artwork const& artwork)
{
    try {
        return render::DescribeRegion(map, artwork, RegionOf(o, map), o.trees);
    } catch (render::RegionOutOfRange const& e) {
        render::Rectangle const& r = e.cells;
        std::string const cells = std::to_string(e.map_width) + " x " + std::to_string(e.map_height);
        if (e.map_width < 3 || e.map_height < 3)
            Fail(RenderStatus::OutOfRange, name + ": a map of " + cells + " cells has no region to draw: it takes 3 columns and 3 rows");
        Fail(RenderStatus::OutOfRange, name + ": region " + std::to_string(r.StartX) + "," + std::to_string(r.StartY) + "," + std::to_string(r.EndX) + "," + std::to_string(r.EndY) + " is out of range: a map of " + cells + " cells is drawn from columns 0.." + std::to_string(e.map_width - 2) + " and rows 0.." + std::to_string(e.map_height - 2) + ", at least two of each");
    }
}

std::unique_ptr<render::FileSink> OpenFile(std::string const& name)
{
    try {
        return std::make_unique<render::FileSink>(name);
    } catch (platform::EFCreateError const& e) {
        Fail(RenderStatus::CannotWrite, name + ": cannot create the file: " + render::CreationCause(name, e.error_number) + render::OldFileNote(name));
    }
}

// What the run asks of the format's encoder, checked before the map is read.
struct Encoding {
    PictureFormat format;
    int quality = 0;
    std::optional<PadColour> pad;
};

Encoding EncodingFor(RenderOptions const& o)
{
    Encoding e { FormatFor(o), 0, o.pad };
    e.quality = QualityFor(e.format, o.quality);
    if (o.pad && o.pad->transparent && !EntryOf(e.format).alpha)
        throw UsageError(std::string("--pad: ") + EntryOf(e.format).name + " has no transparent pixels; give a colour, or write png or webp");
    return e;
}

std::unique_ptr<image::PictureEncoder> EncoderFor(Encoding const& e, int width, int height, image::ByteSink& sink)
{
    return EntryOf(e.format).make({ width, height, e.quality, std::nullopt }, sink);
}

// The cell's encoder, taking the drawn picture: the picture padded or cut
// to the cell, the padding transparent where asked.
std::unique_ptr<image::PictureEncoder> CellEncoderFor(Encoding const& e, CellLayout const& l, image::ByteSink& sink)
{
    if (!l.Framed())
        return EncoderFor(e, l.cell.width, l.cell.height, sink);
    EncoderRequest request { l.cell.width, l.cell.height, e.quality, std::nullopt };
    if (e.pad && e.pad->transparent)
        request.opaque = image::OpaqueArea { l.left, l.top, l.drawn.width, l.drawn.height };
    image::Color background;
    if (e.pad && !e.pad->transparent)
        background = { e.pad->red, e.pad->green, e.pad->blue };
    return image::MakeFramedEncoder(l.drawn.width, l.drawn.height, { l.cell.width, l.cell.height, l.left, l.top, background },
        EntryOf(e.format).make(request, sink));
}

void Render(RenderOptions const& o, assets::Artwork const& artwork)
{
    Encoding const encoding = o.tiles.empty() ? EncodingFor(o) : Encoding { PictureFormat::Png, 0, std::nullopt };
    std::string const output = OutputOf(o, encoding.format);
    // A picture's bytes would garble the terminal, as gzip refuses too.
    if (o.tiles.empty() && output == "-" && platform::StandardOutputIsTerminal())
        throw UsageError("standard output is a terminal: will not write a picture there; redirect it or give -o FILE");

    map::Map map;
    std::optional<MapStream> const stream = LoadMap(map, o.map);
    map::InitObjectSprites(map);
    render::RegionPicture const p = DescribeRegion(o, stream ? stream->name : o.map, map, artwork);
    if (!o.tiles.empty())
        return WriteTiles(map, artwork, p.Cells, o);
    // A stream may have carried the output's own file (<(cat a.map) -o a.map).
    if (output != "-" && ((stream && FileHoldsMapStream(output, *stream)) || (o.map != "-" && platform::SameFile(o.map, output))))
        Fail(RenderStatus::CannotWrite, output + ": is the map file itself");
    // A shell opens standard output before the run starts: ">> a.map" and
    // "1<> a.map" would have the picture written into the map.
    if (output == "-" && o.map != "-" && platform::StandardOutputIsFile(o.map))
        Fail(RenderStatus::CannotWrite, "standard output: is the map file itself");
    // A file appears only once Commit names it; standard output streams.
    render::StandardOutputSink standard_output;
    std::unique_ptr<render::FileSink> file = output == "-" ? nullptr : OpenFile(output);
    image::ByteSink& sink = file ? static_cast<image::ByteSink&>(*file) : standard_output;
    try {
        if (o.minimap) {
            image::TBitmap const picture = render::RenderMiniMapOfRegion(map, artwork, p.Cells);
            EncodeWhole(picture, *EncoderFor(encoding, picture.Width(), picture.Height(), sink));
        } else {
            CellLayout const layout = CellLayoutOf(o, p.Width, p.Height);
            PictureSize const size = layout.drawn;
            auto const encoder = CellEncoderFor(encoding, layout, sink);
            if (size.width == p.Width && size.height == p.Height)
                render::EncodeRegionPicture(map, artwork, p, *encoder);
            else
                render::EncodeThumbnail(map, artwork, p, assets::ReducedArtworkBytes(), size.width, size.height, *encoder);
        }
        if (file)
            file->Commit();
    } catch (platform::EFCreateError const& e) {
        file.reset(); // its temporary goes before the old output is looked for
        Fail(RenderStatus::CannotWrite, e.what() + render::OldFileNote(output));
    } catch (platform::Exception const& e) {
        file.reset();
        Fail(RenderStatus::CannotWrite, output + ": " + e.what() + render::OldFileNote(output));
    } catch (std::bad_alloc const&) {
        file.reset();
        Fail(RenderStatus::Failure, output + ": out of memory" + render::OldFileNote(output));
    }
}

}

void ReportFailure(std::string const& text)
{
    platform::WriteStandardError(FailureLine(text));
}

void ReportUsageError(std::string const& text)
{
    ReportFailure(text + UsageHint);
}

std::string FailureLine(std::string const& text)
{
    // One line whatever the names hold: their control characters escaped.
    return platform::EscapeControlCharacters("tilescribe-render: " + InRenderLayout(text)) + "\n";
}

RenderOutcome RenderOne(RenderOptions const& options, assets::Artwork const& artwork)
{
    try {
        Render(options, artwork);
        return { RenderStatus::Success, "" };
    } catch (RunFailure const& f) {
        return { f.status, FailureLine(f.message) };
    } catch (TilesFailure const& f) {
        return { f.status, FailureLine(f.message) };
    } catch (UsageError const& e) {
        return { RenderStatus::Usage, FailureLine(std::string(e.what()) + UsageHint) };
    } catch (std::bad_alloc const&) {
        return { RenderStatus::Failure, FailureLine("out of memory") };
    } catch (std::exception const& e) {
        return { RenderStatus::Failure, FailureLine(e.what()) };
    }
}

RenderStatus RunRender(RenderOptions const& options, assets::Artwork const& artwork)
{
    RenderOutcome const outcome = RenderOne(options, artwork);
    platform::WriteStandardError(outcome.message);
    return outcome.status;
}

RenderStatus RunInfo(RenderOptions const& options)
{
    try {
        map::Map map;
        std::optional<MapStream> const stream = LoadMap(map, options.map);
        std::string const json = MapInfoJson(map, stream ? stream->name : options.map);
        platform::WriteStandardOutput({ reinterpret_cast<uint8_t const*>(json.data()), json.size() });
        return RenderStatus::Success;
    } catch (RunFailure const& f) {
        ReportFailure(f.message);
        return f.status;
    } catch (std::bad_alloc const&) {
        ReportFailure("out of memory");
        return RenderStatus::Failure;
    } catch (std::exception const& e) {
        ReportFailure(e.what());
        return RenderStatus::Failure;
    }
}
