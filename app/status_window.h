#pragma once
// The status window: a minimised window captioned "Loading map...", the
// owner of the artwork's image lists and of the one-shot start timer.
#include "platform/frontend.h"
#include "image/image_list.h"
#include "platform/timer.h"

class TfrmTilescribe {
public:
    // Creates the components in their stored order, filling the lists, and
    // arms the timer last.
    TfrmTilescribe();

    platform::TImageList ilMiniMapTiles;
    platform::TImageList ilTiles0;
    platform::TImageList ilTiles1;
    platform::TImageList ilTiles2;
    platform::TImageList ilTiles3;
    platform::TImageList ilTrees;
    platform::TTimer tmrFirstRun;

    // Performs the whole run.
    void tmrFirstRunTimer(platform::TTimer* Sender);

    // Caption, size and the other settings the window is shown with.
    static platform::FormSettings Settings();
};

extern TfrmTilescribe* frmTilescribe;

// The usage line that ends the messages about wrong arguments, a missing map
// and a rectangle out of range.
inline constexpr char Usage[] = "Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> <Input Map File> "
                                "<Output bitmap file> <Start X> <Start Y> <End X> <End Y>";
