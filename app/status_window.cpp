#include "app/status_window.h"

#include "assets/embedded_artwork.h"
#include "platform/application.h"

TfrmTilescribe* frmTilescribe = nullptr;

TfrmTilescribe::TfrmTilescribe()
{
    // The timer must not fire before every list is filled.
    tmrFirstRun.SetEnabled(false);

    using assets::Container;
    using assets::ContainerBytes;
    ilTiles0.LoadFromContainer(ContainerBytes(Container::Tiles0));
    ilTiles1.LoadFromContainer(ContainerBytes(Container::Tiles1));
    ilTiles2.LoadFromContainer(ContainerBytes(Container::Tiles2));
    ilTiles3.LoadFromContainer(ContainerBytes(Container::Tiles3));
    ilMiniMapTiles.LoadFromContainer(ContainerBytes(Container::MiniMapTiles));
    ilTrees.Masked = true;
    ilTrees.LoadFromContainer(ContainerBytes(Container::Trees));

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
