/*
 * Pairs each carried block of viewer bytes with the relative name it has in the pyramid's folder,
 * so that a caller can walk one span without knowing the blocks. A new file needs both a
 * declaration and a table entry.
 */
#include "assets/embedded_viewer.h"

#include "assets/carried_bytes.h"

DECLARE_CARRIED(ts_viewer_index)
DECLARE_CARRIED(ts_viewer_script)
DECLARE_CARRIED(ts_viewer_style)
DECLARE_CARRIED(ts_viewer_names)
DECLARE_CARRIED(ts_leaflet_script)
DECLARE_CARRIED(ts_leaflet_style)
DECLARE_CARRIED(ts_leaflet_layers)
DECLARE_CARRIED(ts_leaflet_layers_2x)
DECLARE_CARRIED(ts_leaflet_copyright)

namespace assets {

std::span<CarriedFile const> ViewerFiles()
{
    // Static because the returned span points into this table after the call ends.
    static CarriedFile const files[] = {
        { "index.html", CARRIED(ts_viewer_index) },
        { "viewer/viewer.js", CARRIED(ts_viewer_script) },
        { "viewer/viewer.css", CARRIED(ts_viewer_style) },
        { "viewer/names.js", CARRIED(ts_viewer_names) },
        { "viewer/leaflet.js", CARRIED(ts_leaflet_script) },
        { "viewer/leaflet.css", CARRIED(ts_leaflet_style) },
        { "viewer/images/layers.png", CARRIED(ts_leaflet_layers) },
        { "viewer/images/layers-2x.png", CARRIED(ts_leaflet_layers_2x) },
        { "viewer/LICENSE.leaflet", CARRIED(ts_leaflet_copyright) },
    };
    return files;
}

}
