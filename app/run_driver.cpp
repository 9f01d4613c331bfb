#include "app/status_window.h"
#include "map/map_data.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/int_conv.h"

#include <string>
#include <vector>

// The run's one map; it lives until the process ends.
TMapData* MapData = nullptr;

// The command line without the program name; set by main.
std::vector<std::string> CommandLineArguments;

namespace {

char const Usage[] = "Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> <Input Map File> <Output bitmap file> "
                     "<Start X> <Start Y> <End X> <End Y>";

// An argument that is not present reads as empty text.
std::string Argument(size_t position)
{
    return position <= CommandLineArguments.size() ? CommandLineArguments[position - 1] : std::string();
}

}

void TfrmTilescribe::tmrFirstRunTimer(platform::TTimer*)
{
    tmrFirstRun.SetEnabled(false);
    bool failed = false;

    if (CommandLineArguments.size() < 3) {
        failed = true;
        platform::ShowErrorMessage(std::string("Error: Wrong number of paramiters specified. ") + Usage);
        platform::Application.Terminate();
    }

    std::string const ShowTrees = Argument(1);
    std::string const InputMapFile = Argument(2);
    std::string const OutputBitmapFile = Argument(3);

    // The first text that is not an integer ends the run here.
    int32_t const StartX = platform::StrToInt(Argument(4));
    int32_t const StartY = platform::StrToInt(Argument(5));
    int32_t EndX = platform::StrToInt(Argument(6));
    int32_t EndY = platform::StrToInt(Argument(7));

    if (!platform::FileExists(InputMapFile)) {
        failed = true;
        platform::ShowErrorMessage("Error: Map file " + InputMapFile + " does not exist. " + Usage);
        platform::Application.Terminate();
    } else if (platform::SameFile(InputMapFile, OutputBitmapFile)) {
        // Cleaning up the output would delete the map itself.
        platform::ShowErrorMessage("Error: Output bitmap file " + OutputBitmapFile + " is the input map file. " + Usage);
        platform::Application.Terminate();
        return;
    }

    platform::DeleteRegularFile(OutputBitmapFile);

    if (failed) {
        platform::Application.Terminate();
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
