/*
 * Answers what a picture shows from a table of runs, each a stretch of consecutive picture numbers
 * with one kind. RoleOf finds the run that holds a number and works out the picture's place in it
 * and its share of the lean. The table is constant and nothing is stored between calls, so the
 * answers do not depend on the order of asking.
 */
#include "tools/artgen/sprites/sprite_catalogue.h"

#include "tools/artgen/sprites/sprite_sizes.h"

#include <iterator>

namespace artgen {

namespace {

using K = SpriteKind;

// Both ends are inclusive. Where a run begins matters as well as its kind, because its first
// number is handed out with every picture in it: 115 to 117 share 115, while bushes 5 and 6 are
// runs of their own and get 5 and 6. The static_assert checks only the two ends of the table, so
// an edit must itself keep the runs free of gaps and overlaps.
struct Run {
    int first, last;
    SpriteKind kind;
    double lean; // at the run's last picture; 0 for runs of variants
};

// Every picture by number; a single picture is a run of one.
// clang-format off
constexpr Run Runs[] = {
    { 0, 4, K::Mushroom, 0 },
    { 5, 5, K::Bush, 0 }, { 6, 6, K::Bush, 0 }, { 7, 7, K::Bush, 0 }, { 8, 8, K::Bush, 0 }, { 9, 9, K::Bush, 0 },
    { 10, 10, K::Saguaro, 0 },
    { 11, 11, K::Stone, 0 }, { 12, 12, K::Stone, 0 }, { 13, 13, K::Stone, 0 },
    { 14, 14, K::Stone, 0 }, { 15, 15, K::Stone, 0 }, { 16, 16, K::Stone, 0 },
    { 17, 17, K::Stone, 0 }, { 18, 18, K::Stone, 0 },
    { 19, 19, K::Log, 0 }, { 20, 20, K::Log, 0 },
    { 21, 21, K::StonePile, 0 }, { 22, 22, K::Log, 0 },
    { 23, 23, K::Saguaro, 0 },
    { 24, 24, K::Flower, 0 },
    { 25, 25, K::Bush, 0 }, { 26, 26, K::Bush, 0 },
    { 27, 29, K::BroadLeaf, 0 },
    { 30, 32, K::Fir, 0 },
    { 33, 33, K::Bush, 0 }, { 34, 34, K::Stone, 0 }, { 35, 35, K::Stone, 0 },
    { 36, 36, K::OpaquePixel, 0 },
    { 37, 37, K::Flower, 0 }, { 38, 38, K::Log, 0 }, { 39, 39, K::StonePile, 0 }, { 40, 40, K::Log, 0 },
    { 41, 41, K::Flower, 0 }, { 42, 42, K::Flower, 0 }, { 43, 43, K::Flower, 0 }, { 44, 44, K::Flower, 0 },
    { 45, 45, K::Flower, 0 }, { 46, 46, K::Flower, 0 }, { 47, 47, K::Flower, 0 }, { 48, 48, K::Flower, 0 },
    { 49, 49, K::Flower, 0 }, { 50, 50, K::Flower, 0 }, { 51, 51, K::Flower, 0 }, { 52, 52, K::Flower, 0 },
    { 53, 53, K::Flower, 0 }, { 54, 54, K::Flower, 0 }, { 55, 55, K::Flower, 0 }, { 56, 56, K::Flower, 0 },
    { 57, 59, K::Flower, 0 }, { 60, 62, K::Flower, 0 },
    { 63, 65, K::BroadLeaf, 0 },
    { 66, 67, K::Bush, 0 }, { 68, 69, K::Sapling, 0 },
    { 70, 72, K::Cypress, 0 },
    { 73, 76, K::BroadLeaf, 0 },
    { 77, 79, K::Cypress, 0 }, { 80, 82, K::Cypress, 0 },
    { 83, 85, K::Fir, 0 },
    { 86, 88, K::BroadLeaf, 0 },
    { 89, 91, K::Blossom, 0 },
    { 92, 94, K::Fir, 0 },
    { 95, 99, K::Blossom, 0 },
    { 100, 100, K::Flower, 0 },
    { 101, 103, K::Fir, 0 },
    { 104, 106, K::BroadLeaf, 0 },
    { 107, 109, K::Fir, 0 },
    { 110, 111, K::Sapling, 0 },
    { 112, 114, K::BroadLeaf, 0 },
    { 115, 117, K::Bush, 0 }, { 118, 120, K::Bush, 0 }, { 121, 123, K::Bush, 0 },
    { 124, 126, K::Sapling, 0 },
    { 127, 129, K::Birch, 0 },
    { 130, 132, K::Blossom, 0 },
    { 133, 136, K::Fir, 0 },
    { 137, 137, K::Bush, 0 }, { 138, 138, K::Bush, 0 }, { 139, 139, K::Bush, 0 }, { 140, 140, K::Bush, 0 },
    { 141, 144, K::BroadLeaf, 0 },
    { 145, 145, K::Palm, 0 }, { 146, 146, K::Palm, 0 }, { 147, 147, K::Palm, 0 }, { 148, 148, K::Palm, 0 },
    { 149, 149, K::Palm, 0 },
    { 150, 153, K::Blossom, 0 },
    { 154, 157, K::BroadLeaf, 0 },
    { 158, 165, K::Orchard, 0 },
    { 166, 166, K::Sapling, 0 }, { 167, 167, K::Sapling, 0 }, { 168, 168, K::Sapling, 0 },
    { 169, 169, K::Sapling, 0 }, { 170, 170, K::Sapling, 0 },
    { 171, 171, K::Flower, 0 },
    { 172, 177, K::Dead, 0 },
    { 178, 188, K::BroadLeaf, 1.0 },
    { 189, 189, K::Stone, 0 }, { 190, 190, K::Flower, 0 },
    { 191, 196, K::Fir, 0.9 },
    { 197, 197, K::Palm, 0 },
    { 198, 202, K::BroadLeaf, 0 },
    { 203, 203, K::Blossom, 0 },
    { 204, 209, K::Dead, 0 },
    { 210, 215, K::Cypress, 1.35 },
    { 216, 216, K::Flower, 0 },
    { 217, 219, K::BroadLeaf, 0 },
    { 220, 222, K::Fir, 0 },
    { 223, 232, K::Birch, 1.0 },
    { 233, 233, K::Bush, 0 },
    { 234, 238, K::Blossom, 0.8 },
    { 239, 239, K::Barrel, 0 }, { 240, 240, K::PricklyPear, 0 }, { 241, 241, K::Saguaro, 0 },
    { 242, 242, K::Saguaro, 0 }, { 243, 243, K::Barrel, 0 }, { 244, 244, K::PricklyPear, 0 },
    { 245, 248, K::Flower, 0 },
    { 249, 249, K::OctagonMarker, 0 }, { 250, 250, K::RectangleMarker, 0 },
    { 251, 255, K::TransparentPixel, 0 },
    { 256, 256, K::RipeWheat, 0 }, { 257, 257, K::GreenWheat, 0 }, { 258, 258, K::Cross, 0 },
};
// clang-format on

static_assert(Runs[0].first == 0 && Runs[std::size(Runs) - 1].last == SpriteCount - 1);

}

// Searches the runs from the top and takes the first that holds the index, so in an overlap the
// earlier row would win.
SpriteRole RoleOf(int index)
{
    for (Run const& r : Runs) {
        if (index < r.first || index > r.last)
            continue;
        int const length = r.last - r.first + 1;
        int const position = index - r.first;
        // The lean grows evenly from 0 at the first picture to the full value at the last: 183 in
        // the run 178 to 188 has position 5 of length 11, so 1.0 * 5 / 10 = 0.5. Multiplying by
        // the double first keeps the division from being a whole-number one, and a run of one is
        // left out because it would divide by zero.
        double const lean = length > 1 ? r.lean * position / (length - 1) : 0;
        return { r.kind, r.first, position, length, lean };
    }
    // The runs cover 0 to SpriteCount - 1 without a gap, so only a negative or too large index
    // gets here; it is answered as a transparent run of one instead of failing.
    return { K::TransparentPixel, index, 0, 1, 0 };
}

}
