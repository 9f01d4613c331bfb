#pragma once
// The painters of the sprite kinds. Each lays out its picture as a scene in
// pixel units of about the box it will fill, standing upright; the caller
// varies it, leans it, adds its shadow and fits it into the box.
#include "tools/artgen/sprites/sprite_noise.h"
#include "tools/artgen/sprites/sprite_scene.h"

namespace artgen {

struct SpriteModel {
    Scene scene;
    double base_x = 0, base_y = 0; // where it stands on the ground
    double top_x = 0, top_y = 0;   // the middle of its crown or body
    double spread = 0;             // half its width at the crown
    bool casts_shadow = true;
};

enum class TreeLook {
    BroadLeaf,
    Birch,
    Blossom,
    Orchard,
    Sapling,
    Bush
};

SpriteModel LeafyTree(int w, int h, Random& rnd, TreeLook look);
SpriteModel Fir(int w, int h, Random& rnd);
SpriteModel Cypress(int w, int h, Random& rnd);
SpriteModel Palm(int w, int h, Random& rnd);
SpriteModel DeadTree(int w, int h, Random& rnd);

SpriteModel Mushrooms(int w, int h, Random& rnd, int style);
SpriteModel Flowers(int w, int h, Random& rnd, int style);
SpriteModel Stones(int w, int h, Random& rnd, int count);
SpriteModel Log(int w, int h, Random& rnd);
SpriteModel Saguaro(int w, int h, Random& rnd);
SpriteModel Barrel(int w, int h, Random& rnd);
SpriteModel PricklyPear(int w, int h, Random& rnd);
SpriteModel Wheat(int w, int h, Random& rnd, bool ripe);

// Flat signs, painted straight into pixels.
PaintedImage OctagonMarker(int w, int h);
PaintedImage RectangleMarker(int w, int h);
PaintedImage Cross(int w, int h);

// A ramp from its four colours written as 0xRRGGBB.
Ramp MakeRamp(uint32_t deep, uint32_t shade, uint32_t lit, uint32_t highlight);

// A blob with a little rim shading and the given grain.
Blob MakeBlob(double x, double y, double rx, double ry, int ramp, double texture);

// A rod with light grain; grain adds stripes along it (bark, ribs).
Rod MakeRod(double x0, double y0, double x1, double y1, double r0, double r1, int ramp, double grain = 0);

}
