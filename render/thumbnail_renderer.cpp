#include "render/thumbnail_renderer.h"

#include "render/reduced_artwork.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int CellSize = 40;

// The level drawn before averaging: the largest reduction that stays at
// least as large as the thumbnail on both sides.
int LevelFactor(TRegionPicture const& p, int width, int height)
{
    for (int f : { 40, 20, 10, 8, 5, 4, 2 }) {
        if (p.Width / f >= width && p.Height / f >= height)
            return f;
    }
    return 1;
}

// How the pixels of one axis of the level picture fall into the thumbnail's:
// output pixel i covers the level's [i * in / out, (i + 1) * in / out), each
// level pixel weighted by the length of it inside, so that the weights of an
// output pixel add up to 1.
struct Share {
    int from = 0;
    std::vector<float> weights; // of level pixels from, from + 1, ...
};

std::vector<Share> Shares(int in, int out)
{
    std::vector<Share> shares(static_cast<size_t>(out));
    double const step = double(in) / out;
    for (int i = 0; i < out; ++i) {
        double const a = i * step, b = std::min(double(in), (i + 1) * step);
        Share& s = shares[size_t(i)];
        s.from = int(a);
        for (int k = s.from; k < b; ++k)
            s.weights.push_back(float((std::min(b, k + 1.0) - std::max(a, double(k))) / step));
    }
    return shares;
}

class ThumbnailPainter {
public:
    ThumbnailPainter(TMapData& map, int width, int height)
        : map_(map)
        , p_(*map.RegionBitmap)
        , artwork_(map, LevelFactor(p_, width, height))
        , level_width_(p_.Width / artwork_.Factor())
        , level_height_(p_.Height / artwork_.Factor())
        , columns_(Shares(level_width_, width))
        , rows_(Shares(level_height_, height))
    {
    }

    int LevelHeight() const { return level_height_; }

    // Rows [top, bottom) of the thumbnail into band.
    void Draw(image::TBitmap& band, int top, int bottom)
    {
        int const first = rows_[size_t(top)].from;
        Share const& last_row = rows_[size_t(bottom - 1)];
        int const end = last_row.from + int(last_row.weights.size());
        DrawLevel(first, end);

        // Across first, level row by level row, then down.
        int const width = int(columns_.size());
        across_.assign(size_t(end - first) * size_t(width), {});
        for (int l = first; l < end; ++l) {
            LinearColour const* in = &level_[size_t(l - first) * size_t(level_width_)];
            LinearColour* out = &across_[size_t(l - first) * size_t(width)];
            for (int x = 0; x < width; ++x)
                Accumulate(out[x], in + columns_[size_t(x)].from, columns_[size_t(x)].weights, 1);
        }
        for (int y = top; y < bottom; ++y) {
            Share const& s = rows_[size_t(y)];
            uint8_t* out = band.MutableRow(y - top);
            for (int x = 0; x < width; ++x) {
                LinearColour c;
                Accumulate(c, &across_[size_t(s.from - first) * size_t(width) + size_t(x)], s.weights, width);
                out[size_t(x) * 3] = Byte(c.b);
                out[size_t(x) * 3 + 1] = Byte(c.g);
                out[size_t(x) * 3 + 2] = Byte(c.r);
            }
        }
    }

private:
    static void Accumulate(LinearColour& sum, LinearColour const* from, std::vector<float> const& weights, int stride)
    {
        for (float w : weights) {
            sum.r += from->r * w;
            sum.g += from->g * w;
            sum.b += from->b * w;
            from += stride;
        }
    }

    // Rounded to the nearest.
    static uint8_t Byte(float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

    // Rows [first, end) of the level picture into level_.
    void DrawLevel(int first, int end)
    {
        level_.assign(size_t(end - first) * size_t(level_width_), {});
        if (artwork_.Factor() == 1) {
            DrawFullSize(first, end);
            return;
        }
        int const t = artwork_.TileSize();
        int const columns = p_.EndX - p_.StartX + 1, rows = p_.EndY - p_.StartY + 1;

        for (int cy = first / t; cy <= (end - 1) / t; ++cy) {
            for (int cx = 0; cx < columns; ++cx) {
                TMapCell const& cell = map_.Cells[p_.StartX + 1 + cx][p_.StartY + 1 + cy];
                std::vector<LinearColour> const& tile = artwork_.Tile(cell.Rotation, cell.Terrain);
                for (int ty = std::max(0, first - cy * t); ty < t && cy * t + ty < end; ++ty)
                    std::copy_n(&tile[size_t(ty * t)], t, &level_[size_t(cy * t + ty - first) * size_t(level_width_) + size_t(cx * t)]);
            }
        }
        if (!p_.ShowTrees)
            return;

        // As the full picture does: every cell whose sprite may reach into
        // these rows, row by row, left to right, later ones over earlier.
        int const f = artwork_.Factor();
        int const top = first * f, bottom = end * f;
        int const from = top - p_.SpriteReachDown > 0 ? (top - p_.SpriteReachDown) / CellSize : 0;
        int const to = std::min(rows - 1, (bottom + p_.SpriteReachUp - 1) / CellSize);
        for (int cy = from; cy <= to; ++cy) {
            for (int cx = 0; cx < columns; ++cx) {
                int32_t const id = map_.Cells[p_.StartX + 1 + cx][p_.StartY + 1 + cy].ObjectId;
                if (id != 255)
                    Cover(artwork_.Sprite(id), cx * t, cy * t, first, end);
            }
        }
    }

    // The sprite's squares over the level, its top-left square at the
    // cell's (x, y) plus its own offset, cut to rows [first, end).
    void Cover(ReducedSprite const& s, int x, int y, int first, int end)
    {
        for (int sy = 0; sy < s.height; ++sy) {
            int const ly = y + s.top + sy;
            if (ly < first || ly >= end)
                continue;
            LinearColour* row = &level_[size_t(ly - first) * size_t(level_width_)];
            for (int sx = 0; sx < s.width; ++sx) {
                int const lx = x + s.left + sx;
                size_t const at = size_t(sy * s.width + sx);
                float const cover = s.coverage[at];
                if (lx < 0 || lx >= level_width_ || cover == 0)
                    continue;
                LinearColour& d = row[lx];
                d.r = d.r * (1 - cover) + s.colour[at].r;
                d.g = d.g * (1 - cover) + s.colour[at].g;
                d.b = d.b * (1 - cover) + s.colour[at].b;
            }
        }
    }

    // Above half the full size the level is the full picture itself.
    void DrawFullSize(int first, int end)
    {
        if (full_.Empty() || full_.Height() != end - first)
            full_.SetSize(p_.Width, end - first);
        map_.DrawRegionBand(full_, first);
        for (int y = 0; y < end - first; ++y) {
            uint8_t const* in = full_.Row(y);
            LinearColour* out = &level_[size_t(y) * size_t(level_width_)];
            for (int x = 0; x < level_width_; ++x)
                out[x] = { float(in[size_t(x) * 3 + 2]), float(in[size_t(x) * 3 + 1]), float(in[size_t(x) * 3]) };
        }
    }

    TMapData& map_;
    TRegionPicture const& p_;
    ReducedArtwork artwork_;
    int level_width_, level_height_;
    std::vector<Share> columns_, rows_;
    std::vector<LinearColour> level_, across_;
    image::TBitmap full_;
};

}

void EncodeThumbnail(TMapData& map, int width, int height, image::PictureEncoder& encoder)
{
    ThumbnailPainter painter(map, width, height);
    // About 32 level rows at a time, whatever the reduction.
    int const band_height = std::clamp(int(int64_t(height) * 32 / painter.LevelHeight()), 1, height);
    image::EncodeInBands(width, height, band_height, encoder,
        [&](image::TBitmap& band, int top) { painter.Draw(band, top, top + band.Height()); });
}
