#pragma once
// The pictures that are not ground: the warning sign and the black tiles.
#include "tools/artgen/colour.h"

namespace artgen {

// The warning sign: a yellow triangle, apex up, with a black exclamation
// mark, on a pale ground; lit from the top left, its shadow falling to the
// lower right. The ground colour is chosen by the caller so that the sign's
// mean colour is the one its mini-map entry carries.
Rgbf PaintWarning(double x, double y, Rgbf ground);

// How much of the ground colour shows at (x, y): 1 on open ground, less in
// the sign's shadow, 0 on the sign.
double WarningGroundShare(double x, double y);

// Black with a brown glow rising from the bottom-right corner, spread wider
// along the bottom edge than up the right one.
Rgbf PaintGlow(double x, double y);

// Black with a row of small lit stones along the bottom edge.
Rgbf PaintStoneRow(double x, double y);

}
