/* The --tiles viewer's files, carried byte for byte: our page, script and
   style, the names made by viewernames, and Leaflet with its licence. */
#include "carried_bytes.inc"
.section READ_ONLY_DATA
CARRY(ts_viewer_index, "index.html")
    CARRY(ts_viewer_script, "viewer.js")
        CARRY(ts_viewer_style, "viewer.css")
            CARRY(ts_viewer_names, "names.js")
                CARRY(ts_leaflet_script, "leaflet.js")
                    CARRY(ts_leaflet_style, "leaflet.css")
                        CARRY(ts_leaflet_layers, "layers.png")
                            CARRY(ts_leaflet_layers_2x, "layers-2x.png")
                                CARRY(ts_leaflet_copyright, "leaflet-copyright")
