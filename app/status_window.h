#pragma once
// The status window: a minimised window captioned "Loading map...", the
// owner of the artwork's image lists and of the one-shot start timer.
#include "assets/artwork.h"
#include "platform/frontend.h"
#include "platform/timer.h"

class TfrmTilescribe {
public:
    // Creates the components in their stored order, filling the lists, and
    // arms the timer last.
    TfrmTilescribe();

    // The image lists: ilTiles0 .. ilTiles3, ilMiniMapTiles and ilTrees.
    assets::Artwork Artwork;
    platform::TTimer tmrFirstRun;

    // Performs the whole run.
    void tmrFirstRunTimer(platform::TTimer* Sender);

    // Caption, size and the other settings the window is shown with.
    static platform::FormSettings Settings();
};

extern TfrmTilescribe* frmTilescribe;
