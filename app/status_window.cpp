#include "app/status_window.h"

#include "app/run_driver.h"
#include "platform/application.h"

TfrmTilescribe* frmTilescribe = nullptr;

TfrmTilescribe::TfrmTilescribe()
{
    // The timer must not fire before every list is filled.
    tmrFirstRun.SetEnabled(false);

    // From the pictures decoded when the program was built.
    Artwork.LoadDecodedPictures();

    tmrFirstRun.OnTimer = [this](platform::TTimer* sender) { tmrFirstRunTimer(sender); };
    // The wait gives a desktop the moment to show the status window before
    // the run holds up the message loop; with no window to show, the run
    // starts at once.
    tmrFirstRun.SetInterval(platform::Application.Presentation().ShowsWindows() ? 10 : 0);
    tmrFirstRun.SetEnabled(true);
}

void TfrmTilescribe::tmrFirstRunTimer(platform::TTimer*)
{
    tmrFirstRun.SetEnabled(false);
    RunProgram(Artwork);
}

platform::FormSettings TfrmTilescribe::Settings()
{
    platform::FormSettings s;
    s.caption = "Loading map...";
    s.window_class = "TfrmTilescribe";
    s.client_width = 224;
    s.client_height = 48;
    s.on_close = [] { platform::Application.Terminate(); };
    return s;
}
