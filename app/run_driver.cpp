#include "app/run_driver.h"

#include "app/usage.h"
#include "map/map_error.h"
#include "map/map_stream.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/escaped_controls.h"
#include "platform/files.h"
#include "platform/int_conv.h"
#include "render/region_description.h"

#include <optional>

TMapData* MapData = nullptr;

std::vector<std::string> CommandLineArguments;

namespace {

// The two files a run names.
struct RunFiles {
    std::string InputMapFile;
    std::string OutputBitmapFile;
    bool output_is_input = false;
    // A map that is a pipe, read whole before the output is touched.
    std::optional<MapStream> stream;
    // Where the old output could be neither removed nor cut, a failure
    // says so, lest its picture pass for this run's: a line for the message.
    std::string old_output_note;
};

// The rectangle as given: columns and rows counted from 0, both corners in;
// an end of -1 stands for the map's last one that is drawn.
struct RunRectangle {
    int32_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};

// An argument that is not present reads as empty text.
std::string Argument(size_t position)
{
    return position <= CommandLineArguments.size() ? CommandLineArguments[position - 1] : std::string();
}

// Shows what is wrong with the arguments, followed by the usage line, and
// ends the run.
void RefuseArguments(std::string const& problem, std::string const& note = "")
{
    // The problem names the files as given: their control characters are
    // shown escaped, on standard error and in the dialog alike.
    platform::ShowErrorMessage(platform::EscapeControlCharacters(problem) + Usage + note);
    platform::Application.Terminate();
}

// With the output's name known, an old picture goes before any failure is
// reported, so that a caller never takes it for this run's; the map itself
// never goes. A pipe may carry the output's own file (<(cat out.bmp)): only
// once it has been read whole can it be told from that file.
RunFiles NameFilesAndRemoveOldOutput()
{
    RunFiles files { Argument(2), Argument(3), false, std::nullopt, {} };
    if (platform::IsPipe(files.InputMapFile)) {
        files.stream = ReadMapStream(files.InputMapFile);
        files.output_is_input = FileHoldsMapStream(files.OutputBitmapFile, *files.stream);
    } else {
        files.output_is_input = platform::SameFile(files.InputMapFile, files.OutputBitmapFile);
    }
    if (!files.output_is_input && !platform::RemoveOldOutput(files.OutputBitmapFile))
        files.old_output_note = "\rThe old file \"" + platform::EscapeControlCharacters(files.OutputBitmapFile) + "\" is still there.";
    return files;
}

// The first text that is not an integer ends the run here (the list is
// evaluated in order).
RunRectangle ReadRectangle()
{
    return { platform::StrToInt(Argument(4)), platform::StrToInt(Argument(5)), platform::StrToInt(Argument(6)),
        platform::StrToInt(Argument(7)) };
}

// Refuses a missing map, and an output that would replace it.
bool FilesUsable(RunFiles const& files)
{
    if (!platform::FileExists(files.InputMapFile)) {
        RefuseArguments("Error: Map file " + files.InputMapFile + " does not exist. ", files.old_output_note);
        return false;
    }
    if (files.output_is_input) {
        RefuseArguments("Error: Output bitmap file " + files.OutputBitmapFile + " is the input map file. ");
        return false;
    }
    return true;
}

// MapData is set before the file is read, so that it is there to free
// should reading raise. A map that was there at the check but is gone when
// the reader looks is reported in the reader's own words, and the run goes
// on with the empty map, which has no region to draw.
void LoadMap(RunFiles const& files, assets::Artwork const& artwork)
{
    MapData = new TMapData();
    MapData->Artwork = &artwork;
    if (files.stream) {
        MapData->LoadFromStream(*files.stream);
        return;
    }
    try {
        MapData->LoadFromFile(files.InputMapFile);
    } catch (map::MapError const& e) {
        if (e.kind != map::MapError::Kind::Missing && e.kind != map::MapError::Kind::Folder)
            throw;
        platform::ShowPlainMessage("Can't load map file: \"" + files.InputMapFile + "\" : File does not exist!");
    }
}

// Draws and writes the rectangle; one out of range is refused, and nothing
// is written.
void SaveRegionPicture(RunRectangle const& r, std::string const& ShowTrees, std::string const& FileName)
{
    try {
        MapData->RenderRegion(r.StartX, r.StartY, r.EndX, r.EndY, ShowTrees);
    } catch (render::RegionOutOfRange const&) {
        platform::ShowErrorMessage(std::string("Error: X Y paramiters are out of range. ") + Usage);
        platform::Application.Terminate();
        return;
    }
    MapData->SaveRegionBitmap(FileName);
}

void ResolveOpenEnds(RunRectangle& rectangle, TMapData const& map)
{
    if (rectangle.EndX == -1)
        rectangle.EndX = map.MapWidth - 2;
    if (rectangle.EndY == -1)
        rectangle.EndY = map.MapHeight - 2;
}

}

void RunProgram(assets::Artwork const& artwork)
{
    if (CommandLineArguments.size() < 3) {
        RefuseArguments("Error: Wrong number of paramiters specified. ");
        return;
    }
    std::string const ShowTrees = Argument(1);
    RunFiles const files = NameFilesAndRemoveOldOutput();
    try {
        RunRectangle rectangle = ReadRectangle();
        if (!FilesUsable(files))
            return;

        LoadMap(files, artwork);
        ResolveOpenEnds(rectangle, *MapData);
        MapData->InitObjectSprites();
        SaveRegionPicture(rectangle, ShowTrees, files.OutputBitmapFile);
    } catch (platform::Exception const& e) {
        if (files.old_output_note.empty())
            throw;
        std::string message = e.what();
        if (!message.ends_with('.'))
            message += '.';
        platform::Exception noted(message);
        noted.note = files.old_output_note;
        throw noted;
    }
    platform::Application.Terminate();
}
