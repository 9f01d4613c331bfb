// Tilescribe: draws a rectangle of a tile map file as a 24-bit BMP picture.
//   tilescribe <Y|N> <map file> <output file> <start x> <start y> <end x> <end y>
// It prints nothing and exits with 0 on every path it takes itself; the
// output file exists after the run only when every step succeeded.
#include "app/run_driver.h"
#include "app/status_window.h"
#include "platform/application.h"
#include "platform/process.h"

int main(int argc, char** argv)
{
    platform::PrepareProcess();

    // A program started with no argument vector at all has argc 0.
    if (argc > 1)
        CommandLineArguments.assign(argv + 1, argv + argc);

    platform::Application.Initialize(argv[0]);
    frmTilescribe = new TfrmTilescribe();
    platform::Application.Run(TfrmTilescribe::Settings());
    return 0;
}
