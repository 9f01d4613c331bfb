#pragma once
// Where a thumbnail sits in the cell that --fit WxH with --pad or --crop
// asks for: the picture drawn at one size, the file at another, with the
// picture centred in it.
#include "app/render_options.h"
#include "app/thumbnail_size.h"

struct CellLayout {
    PictureSize drawn;     // the picture, as drawn
    PictureSize cell;      // the file's picture; drawn's size without --pad or --crop
    int left = 0, top = 0; // drawn's top-left corner in the cell: above 0 padded, below 0 cut

    bool Framed() const { return cell.width != drawn.width || cell.height != drawn.height || left != 0 || top != 0; }
};

// For a picture of full_width x full_height: its thumbnail (or its full
// size when none is asked for) inside the cell the options give. The box of
// --fit N is N x N. With --crop the picture covers the box and is cut to it,
// which a picture smaller than the box at full size cannot do: UsageError.
CellLayout CellLayoutOf(RenderOptions const& options, int full_width, int full_height);
