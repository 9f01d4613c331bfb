#pragma once
// What each of the sprite pictures shows. Pictures come in runs of one plant:
// near-identical variants, or one tree leaning further over from picture to
// picture.
namespace artgen {

enum class SpriteKind {
    Mushroom,
    Flower,
    Stone,
    StonePile,
    Log,
    Bush,
    Sapling,
    BroadLeaf,
    Birch,
    Blossom,
    Orchard,
    Fir,
    Cypress,
    Palm,
    Dead,
    Saguaro,
    Barrel,
    PricklyPear,
    RipeWheat,
    GreenWheat,
    OctagonMarker,
    RectangleMarker,
    Cross,
    OpaquePixel,
    TransparentPixel,
};

struct SpriteRole {
    SpriteKind kind;
    int run_first; // the first picture of its run: the run's shared seed
    int position;  // 0 for the first picture of the run
    int run_length;
    double lean; // radians the tree leans over at this picture, towards the right
};

SpriteRole RoleOf(int index);

}
