#pragma once
// A sprite described as a list of shaded shapes in pixel coordinates, and
// the painting of such a list into pixels. One light for everything, from
// the top left; shadows are checkerboards of pure black and transparency.
#include "tools/artgen/xpm_writer.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace artgen {

// The colours a material takes from deep shade to highlight.
struct Ramp {
    Rgb stops[4];
};

// A bulge seen from above: an ellipse shaded as a dome, its outline a little
// wavy. Leaf clumps, stones, caps, petals and ears are all blobs.
struct Blob {
    double x = 0, y = 0, rx = 1, ry = 1;
    int ramp = 0;
    double texture = 0.2;   // strength of the 1 to 2 pixel grain
    double wobble = 0;      // outline waviness, relative to the radius
    double rim = 0.35;      // darkening towards the edge: the dark gaps between clumps
    double cut_below = 1e9; // rows below this line are not part of the shape
    double brightness = 0;  // added to the light value
    double ribs = 0;        // width in pixels of upright ribs round the bulge (cacti); 0: none
    // The body the blob belongs to (its cluster or crown), whose bulge is
    // mixed into the blob's own so that the whole crown is lit as one.
    double bx = 0, by = 0, brx = 0, bry = 0, body_mix = 0;
    uint32_t seed = 0;
    int group = 0;
};

// A tapered rod with round ends: trunks, branches, stems, logs, cactus arms.
struct Rod {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r0 = 1, r1 = 1;
    int ramp = 0;
    double texture = 0.2;
    double grain = 0; // strength of stripes running along the rod (bark, ribs)
    double rings = 0; // period in pixels of dark bands across the rod (palm trunks); 0: none
    uint32_t seed = 0;
    int group = 0;
};

// Single pixels of another ramp sprinkled over what a group already covers:
// blossoms, fruit, spines.
struct Speckles {
    int group = 0;
    int ramp = 0;
    double density = 0.1;
    double min_light = 0; // only where the painted light value is at least this
    uint32_t seed = 0;
};

using Shape = std::variant<Blob, Rod, Speckles>;

// The area a shadow covers; it is laid as a checkerboard.
struct ShadowOval {
    double x = 0, y = 0, rx = 1, ry = 1;
};

struct Scene {
    std::vector<Ramp> ramps;
    std::vector<Shape> shapes; // painted in order, later over earlier
    std::vector<ShadowOval> shadows;

    int AddRamp(Ramp const& r)
    {
        ramps.push_back(r);
        return int(ramps.size()) - 1;
    }
};

// What a painted pixel is. Black is opaque pure black: shadows and the markers' bars.
enum class PixelKind : uint8_t {
    Transparent,
    Opaque,
    Black
};

struct PaintedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> colour;
    std::vector<PixelKind> kind;
};

// Turns the scene about (x, y) by angle radians, clockwise on screen.
void RotateScene(Scene& scene, double x, double y, double angle);

// Scales and moves the scene so that it fills a width x height box: centred
// across, standing on the bottom edge. Circles stay nearly round.
void FitScene(Scene& scene, int width, int height);

PaintedImage PaintScene(Scene const& scene, int width, int height);

}
