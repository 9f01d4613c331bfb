// The web map of a tile pyramid: Leaflet over the tiles in this folder, the
// cell under the pointer by its catalogue names, the view kept in the
// address, a switch between the layers and an overview in the corner.
(function () {
    "use strict";
    var info = tilescribeTiles;
    var cellPixels = info.cell_pixels;
    var deepest = info.maxzoom;
    var map = L.map("map", {
        crs: L.CRS.Simple,
        minZoom: 0,
        maxZoom: deepest + 2, // two steps beyond 1:1, crisp
        zoomSnap: 1,
        // A tile is shown whole as soon as it is there: a fade would show it
        // darkened over the background after its load event.
        fadeAnimation: false,
        keyboard: true,
        attributionControl: false
    });

    // A point of the 1:1 picture, in pixels, and back.
    function toLatLng(x, y) { return map.unproject([x, y], deepest); }
    function toPixels(latlng) { return map.project(latlng, deepest); }

    var picture = L.latLngBounds(toLatLng(0, info.picture.height), toLatLng(info.picture.width, 0));
    var names = { trees: "With objects", terrain: "Terrain alone" };
    var layers = {};
    var switchable = {};
    info.layers.forEach(function (layer) {
        var tiles = L.tileLayer(layer.tiles, {
            tileSize: info.tile_size,
            minZoom: 0,
            maxZoom: deepest + 2,
            maxNativeZoom: deepest,
            noWrap: true,
            bounds: picture
        });
        layers[layer.name] = tiles;
        switchable[names[layer.name]] = tiles;
    });
    var first = layers.trees || layers.terrain;
    first.addTo(map);
    if (info.layers.length > 1)
        L.control.layers(switchable, null, { collapsed: false }).addTo(map);
    map.setMaxBounds(picture.pad(0.5));

    // The view in the address: #zoom/column/row of the centre, in the
    // numbers --region takes.
    function viewFromAddress() {
        var parts = location.hash.replace(/^#/, "").split("/");
        if (parts.length !== 3)
            return false;
        var zoom = parseInt(parts[0], 10), column = parseFloat(parts[1]), row = parseFloat(parts[2]);
        if (isNaN(zoom) || isNaN(column) || isNaN(row))
            return false;
        map.setView(toLatLng((column - info.region[0]) * cellPixels, (row - info.region[1]) * cellPixels), zoom);
        return true;
    }
    function addressOfView() {
        var centre = toPixels(map.getCenter());
        var column = info.region[0] + centre.x / cellPixels, row = info.region[1] + centre.y / cellPixels;
        return "#" + map.getZoom() + "/" + column.toFixed(2) + "/" + row.toFixed(2);
    }
    if (!viewFromAddress())
        map.fitBounds(picture);
    map.on("moveend", function () {
        var address = addressOfView();
        if (location.hash !== address)
            history.replaceState(null, "", address);
        showOverviewView();
    });
    window.addEventListener("hashchange", viewFromAddress);

    // The cell under the pointer.
    var cellText = document.getElementById("cell");
    function cellAt(latlng) {
        var p = toPixels(latlng);
        var x = Math.floor(p.x / cellPixels), y = Math.floor(p.y / cellPixels);
        if (x < 0 || y < 0 || x >= tilescribeCells.columns || y >= tilescribeCells.rows)
            return null;
        var at = 2 * (y * tilescribeCells.columns + x);
        return {
            column: info.region[0] + x,
            row: info.region[1] + y,
            terrain: parseInt(tilescribeCells.terrain.substr(at, 2), 16),
            object: parseInt(tilescribeCells.objects.substr(at, 2), 16)
        };
    }
    map.on("mousemove", function (e) {
        var c = cellAt(e.latlng);
        cellText.textContent = !c ? "" :
            "column " + c.column + ", row " + c.row +
            " \u00b7 tile " + c.terrain + ": " + tilescribeNames.terrain[c.terrain] +
            " \u00b7 object " + (c.object === 255 ? "none" : c.object + ": " + tilescribeNames.objects[c.object]);
    });
    map.on("mouseout", function () { cellText.textContent = ""; });

    // The overview: the mini-map colours, one pixel a cell, and the view.
    var overview = document.getElementById("overview");
    var overviewPicture = document.getElementById("overview-picture");
    var overviewView = document.getElementById("overview-view");
    function showOverviewView() {
        var scale = overviewPicture.clientWidth / info.picture.width;
        var bounds = map.getBounds();
        var a = toPixels(bounds.getNorthWest()), b = toPixels(bounds.getSouthEast());
        var left = Math.max(0, a.x * scale), top = Math.max(0, a.y * scale);
        var right = Math.min(overviewPicture.clientWidth, b.x * scale);
        var bottom = Math.min(overviewPicture.clientHeight, b.y * scale);
        overviewView.style.left = left + "px";
        overviewView.style.top = top + "px";
        overviewView.style.width = Math.max(0, right - left) + "px";
        overviewView.style.height = Math.max(0, bottom - top) + "px";
    }
    overview.addEventListener("click", function (e) {
        var box = overviewPicture.getBoundingClientRect();
        var scale = info.picture.width / box.width;
        map.panTo(toLatLng((e.clientX - box.left) * scale, (e.clientY - box.top) * scale));
    });
    overviewPicture.addEventListener("load", showOverviewView);
    map.on("move", showOverviewView);

    // For scripts and tests: the map, the shown layer, and whether its tiles
    // have loaded (Leaflet's load event).
    var viewer = { map: map, layers: layers, loaded: false };
    viewer.layer = function () {
        for (var name in layers) {
            if (map.hasLayer(layers[name]))
                return layers[name];
        }
        return null;
    };
    Object.keys(layers).forEach(function (name) {
        layers[name].on("loading", function () { viewer.loaded = false; });
        layers[name].on("load", function () { viewer.loaded = true; });
    });
    window.tilescribeViewer = viewer;
    showOverviewView();
    document.getElementById("map").focus();
})();
