#include "render/reduced_artwork.h"

#include "assets/artwork.h"

namespace {

constexpr int CellSize = 40;

// The square of size factor that holds pixel coordinate v (which may be
// negative).
int SquareOf(int v, int factor)
{
    return v >= 0 ? v / factor : -((-v + factor - 1) / factor);
}

}

ReducedArtwork::ReducedArtwork(TMapData const& map, int factor)
    : map_(map)
    , factor_(factor)
{
}

std::vector<LinearColour> const& ReducedArtwork::Tile(int32_t rotation, int32_t terrain)
{
    int const key = rotation * 256 + terrain;
    auto found = tiles_.find(key);
    if (found != tiles_.end())
        return found->second;

    image::TBitmap const& tile = map_.Artwork->TileSet(rotation).Entry(terrain);
    int const size = TileSize();
    float const share = 1.0f / float(factor_ * factor_);
    std::vector<LinearColour> squares(size_t(size * size));
    for (int y = 0; y < CellSize; ++y) {
        uint8_t const* row = tile.Row(y);
        LinearColour* out = &squares[size_t(y / factor_ * size)];
        for (int x = 0; x < CellSize; ++x) {
            LinearColour& s = out[x / factor_];
            s.b += float(row[size_t(x) * 3]) * share;
            s.g += float(row[size_t(x) * 3 + 1]) * share;
            s.r += float(row[size_t(x) * 3 + 2]) * share;
        }
    }
    return tiles_.emplace(key, std::move(squares)).first->second;
}

ReducedSprite const& ReducedArtwork::Sprite(int32_t object_id)
{
    std::unique_ptr<ReducedSprite>& slot = sprites_[size_t(object_id & 255)];
    if (slot)
        return *slot;

    TObjectSprite const& e = map_.ObjectSprites[object_id & 255];
    image::TBitmap const& sprite = map_.Artwork->ilTrees.Entry(e.ImageIndex);
    auto reduced = std::make_unique<ReducedSprite>();
    ReducedSprite& r = *reduced;
    r.left = SquareOf(e.OffsetX, factor_);
    r.top = SquareOf(e.OffsetY, factor_);
    r.width = SquareOf(e.OffsetX + sprite.Width() - 1, factor_) - r.left + 1;
    r.height = SquareOf(e.OffsetY + sprite.Height() - 1, factor_) - r.top + 1;
    r.colour.resize(size_t(r.width * r.height));
    r.coverage.resize(size_t(r.width * r.height));
    float const share = 1.0f / float(factor_ * factor_);
    for (int y = 0; y < sprite.Height(); ++y) {
        int const sy = SquareOf(e.OffsetY + y, factor_) - r.top;
        for (int x = 0; x < sprite.Width(); ++x) {
            if (sprite.PixelTransparent(x, y))
                continue;
            size_t const at = size_t(sy * r.width + SquareOf(e.OffsetX + x, factor_) - r.left);
            image::Color const c = sprite.Pixel(x, y);
            r.colour[at].r += float(c.r) * share;
            r.colour[at].g += float(c.g) * share;
            r.colour[at].b += float(c.b) * share;
            r.coverage[at] += share;
        }
    }
    slot = std::move(reduced);
    return r;
}
