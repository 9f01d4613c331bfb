#include "app/status_window.h"

#include "assets/embedded_artwork.h"
#include "platform/application.h"

TfrmTilescribe* frmTilescribe = nullptr;

TfrmTilescribe::TfrmTilescribe()
{
    // The timer must not fire before every list is filled.
    tmrFirstRun.SetEnabled(false);

    // From the pictures decoded when the program was built: a run decodes
    // nothing and reads only the entries it draws.
    auto fill = [](platform::TImageList& list, assets::Container which) {
        list.LoadFromDecodedPictures(assets::DecodedPictures(which));
    };
    using assets::Container;
    fill(ilTiles0, Container::Tiles0);
    fill(ilTiles1, Container::Tiles1);
    fill(ilTiles2, Container::Tiles2);
    fill(ilTiles3, Container::Tiles3);
    fill(ilMiniMapTiles, Container::MiniMapTiles);
    ilTrees.Masked = true;
    fill(ilTrees, Container::Trees);

    tmrFirstRun.OnTimer = [this](platform::TTimer* sender) { tmrFirstRunTimer(sender); };
    // The wait gives a desktop the moment to show the status window before
    // the run holds up the message loop; with no window to show, the run
    // starts at once.
    tmrFirstRun.SetInterval(platform::Application.Presentation().ShowsWindows() ? 10 : 0);
    tmrFirstRun.SetEnabled(true);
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
