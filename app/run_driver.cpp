#include "app/run_driver.h"

#include "app/status_window.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/int_conv.h"

TMapData* MapData = nullptr;

std::vector<std::string> CommandLineArguments;

namespace {

// An argument that is not present reads as empty text.
std::string Argument(size_t position)
{
    return position <= CommandLineArguments.size() ? CommandLineArguments[position - 1] : std::string();
}

// Shows what is wrong with the arguments, followed by the usage line, and
// ends the run.
void RefuseArguments(std::string const& problem)
{
    platform::ShowErrorMessage(problem + Usage);
    platform::Application.Terminate();
}

}

void TfrmTilescribe::tmrFirstRunTimer(platform::TTimer*)
{
    tmrFirstRun.SetEnabled(false);

    if (CommandLineArguments.size() < 3) {
        RefuseArguments("Error: Wrong number of paramiters specified. ");
        return;
    }

    std::string const ShowTrees = Argument(1);
    std::string const InputMapFile = Argument(2);
    std::string const OutputBitmapFile = Argument(3);

    // With the output's name known, an old picture goes before any failure
    // is reported, so that a caller never takes it for this run's; the map
    // itself never goes.
    bool const output_is_input = platform::SameFile(InputMapFile, OutputBitmapFile);
    if (!output_is_input)
        platform::RemoveOldOutput(OutputBitmapFile);

    // The first text that is not an integer ends the run here.
    int32_t const StartX = platform::StrToInt(Argument(4));
    int32_t const StartY = platform::StrToInt(Argument(5));
    int32_t EndX = platform::StrToInt(Argument(6));
    int32_t EndY = platform::StrToInt(Argument(7));

    if (!platform::FileExists(InputMapFile)) {
        RefuseArguments("Error: Map file " + InputMapFile + " does not exist. ");
        return;
    }
    if (output_is_input) {
        RefuseArguments("Error: Output bitmap file " + OutputBitmapFile + " is the input map file. ");
        return;
    }

    MapData = new TMapData();
    MapData->LoadFromFile(InputMapFile);

    if (EndX == -1)
        EndX = MapData->MapWidth - 2;
    if (EndY == -1)
        EndY = MapData->MapHeight - 2;

    MapData->InitObjectSprites();
    MapData->RenderRegion(StartX, StartY, EndX, EndY, ShowTrees);
    if (MapData->RegionBitmap)
        MapData->SaveRegionBitmap(OutputBitmapFile);

    platform::Application.Terminate();
}
