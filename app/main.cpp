// Tilescribe: draws a rectangle of a tile map file as a 24-bit BMP picture.
//   tilescribe <Y|N> <map file> <output file> <start x> <start y> <end x> <end y>
// It prints nothing and exits with 0 on every path it takes itself; the
// output file exists after the run only when every step succeeded.
#include "app/run_driver.h"
#include "app/status_window.h"
#include "platform/application.h"
#include "platform/command_line.h"
#include "platform/process.h"

int main(int argc, char** argv)
{
    platform::PrepareProcess();

    platform::CommandLine const command_line = platform::ReadCommandLine(argc, argv);
    CommandLineArguments = command_line.arguments;

    platform::Application.Initialize(command_line.program_name.c_str());
    frmTilescribe = new TfrmTilescribe();
    platform::Application.Run(TfrmTilescribe::Settings());
    return 0;
}
