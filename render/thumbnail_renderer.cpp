#include "render/thumbnail_renderer.h"

#include "render/reduced_artwork.h"
#include "render/region_band.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace render {

namespace {

constexpr int CellSize = 40;

// Colours as floats, red-green-blue, while a thumbnail is drawn.
struct LinearColour {
    float r, g, b;
};

// The level drawn before averaging: the largest reduction that stays at
// least as large as the thumbnail on both sides.
int LevelFactor(RegionPicture const& p, int width, int height)
{
    for (auto f = std::rbegin(ReducedFactors); f != std::rend(ReducedFactors); ++f) {
        if (p.Width / *f >= width && p.Height / *f >= height)
            return *f;
    }
    return 1;
}

// How the pixels of one axis of the level picture fall into the thumbnail's:
// output pixel i covers the level's [i * in / out, (i + 1) * in / out), each
// level pixel weighted by the length of it inside, so that the weights of an
// output pixel add up to 1. Output pixel i takes weights[begin[i] ..
// begin[i + 1]) for level pixels from[i], from[i] + 1, ...
struct Shares {
    std::vector<int> from;
    std::vector<size_t> begin;
    std::vector<float> weights;

    int Count(int i) const { return int(begin[size_t(i) + 1] - begin[size_t(i)]); }
    float const* Weights(int i) const { return &weights[begin[size_t(i)]]; }
};

Shares MakeShares(int in, int out)
{
    Shares s;
    double const step = double(in) / out;
    s.begin.push_back(0);
    for (int i = 0; i < out; ++i) {
        double const a = i * step, b = std::min(double(in), (i + 1) * step);
        s.from.push_back(int(a));
        for (int k = int(a); k < b; ++k)
            s.weights.push_back(float((std::min(b, k + 1.0) - std::max(a, double(k))) / step));
        s.begin.push_back(s.weights.size());
    }
    return s;
}

class ThumbnailPainter {
    struct BandCell {
        LinearColour const* tile; // its reduced tile, where the band draws it
        uint8_t object;
    };

public:
    ThumbnailPainter(map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture,
        std::span<uint8_t const> reduced, int width, int height)
        : map_(map)
        , full_artwork_(artwork)
        , p_(picture)
        , factor_(LevelFactor(p_, width, height))
        , level_width_(p_.Width / factor_)
        , level_height_(p_.Height / factor_)
        , columns_(MakeShares(level_width_, width))
        , rows_(MakeShares(level_height_, height))
    {
        if (factor_ > 1)
            artwork_.emplace(reduced, map, artwork, factor_);
        // The level a band at a time: about 16 cells high, so that the
        // sprites reaching in from the cells above and below are not covered
        // over and over, but 64 to 128 level rows, so that its memory
        // (touched afresh, and dear on a virtual machine) stays small.
        int const level_rows = std::clamp(16 * CellSize / factor_, 64, 128);
        band_height_ = std::clamp(int(int64_t(height) * level_rows / level_height_), 1, height);
        // Room for the most level rows a band takes, had once: grown from
        // one band to the next, the level would be copied to memory touched
        // afresh. Bands start at the top or, for an encoder that takes the
        // bottom first, end at the bottom: every start is tried.
        int most = 0;
        for (int top = 0; top < height; ++top) {
            int const bottom = std::min(top + band_height_, height);
            most = std::max(most, LevelEnd(bottom) - rows_.from[size_t(top)]);
        }
        // A band of many thumbnail rows takes at most level_rows and the two
        // it shares with its neighbours. A band of one row may take many
        // more (8760 of them for a thumbnail one pixel high of the full
        // picture): its level rows are then drawn and weighted down a part
        // at a time, so that memory stays that of a band of many.
        level_rows_ = std::min(most, level_rows + 2);
        level_ = std::make_unique_for_overwrite<LinearColour[]>(size_t(level_rows_) * size_t(level_width_));
        // One level row weighted down, with two spare pixels of 0 past it.
        down_.assign(size_t(level_width_ + 2) * 3, 0.0f);
        across_.resize(size_t(width) * 3);
        level_is_thumbnail_ = level_width_ == width && level_height_ == height;
        // Where the level is less than twice the thumbnail's width, as it is
        // unless the other side needs a level much larger, no pixel takes
        // more than three level pixels.
        bool three_at_most = true;
        for (int x = 0; x < width; ++x)
            three_at_most = three_at_most && columns_.Count(x) <= 3;
        if (three_at_most) {
            for (int x = 0; x < width; ++x) {
                std::array<float, 3> taps {};
                std::copy_n(columns_.Weights(x), columns_.Count(x), taps.begin());
                column_taps_.push_back(taps);
            }
        }
    }

    // Thumbnail rows drawn at a time.
    int BandHeight() const { return band_height_; }

    // Rows [top, bottom) of the thumbnail into band: for each, its level
    // rows weighted down into one row, which is then weighted across.
    void Draw(image::TBitmap& band, int top, int bottom)
    {
        int const first = rows_.from[size_t(top)];
        int const end = LevelEnd(bottom);
        if (end - first > level_rows_) {
            for (int y = top; y < bottom; ++y)
                DrawRowInParts(y, band.MutableRow(y - top));
            return;
        }
        DrawLevel(first, end);

        if (level_is_thumbnail_) {
            for (int y = top; y < bottom; ++y)
                Round(&level_[size_t(y - first) * size_t(level_width_)], band.MutableRow(y - top));
            return;
        }
        for (int y = top; y < bottom; ++y) {
            WeighDown(y, first, 0, rows_.Count(y));
            WeighAcross(band.MutableRow(y - top));
        }
    }

private:
    // The level row past those that thumbnail rows [.., bottom) take.
    int LevelEnd(int bottom) const { return rows_.from[size_t(bottom - 1)] + rows_.Count(bottom - 1); }

    // A run of colours as red, green, blue, red, ...
    static float const* Floats(LinearColour const* colours)
    {
        static_assert(sizeof(LinearColour) == 3 * sizeof(float));
        return reinterpret_cast<float const*>(colours);
    }

    // Rounded to the nearest; as comparisons (std::clamp takes references)
    // it becomes a packed max and min.
    static uint8_t Byte(float v)
    {
        v += 0.5f;
        v = v > 0.0f ? v : 0.0f;
        return uint8_t(v < 255.0f ? v : 255.0f);
    }

    // A level row that is a thumbnail row, as a power-of-two scale makes
    // it: the weighing would multiply by 1 and add 0s; the same bytes.
    void Round(LinearColour const* in, uint8_t* out) const
    {
        for (int x = 0; x < level_width_; ++x, out += 3) {
            out[0] = Byte(in[x].b);
            out[1] = Byte(in[x].g);
            out[2] = Byte(in[x].r);
        }
    }

    // Thumbnail row y taken from more level rows than level_ holds: they
    // are drawn level_rows_ at a time and added in the order a whole band
    // adds them, so that the sums are the same to the last bit.
    void DrawRowInParts(int y, uint8_t* out)
    {
        int const from = rows_.from[size_t(y)], count = rows_.Count(y);
        for (int k = 0; k < count; k += level_rows_) {
            int const k_end = std::min(count, k + level_rows_);
            DrawLevel(from + k, from + k_end);
            WeighDown(y, from + k, k, k_end);
        }
        WeighAcross(out);
    }

    // Thumbnail row y's level rows [k_begin, k_end), whose first level row
    // is level_'s first, weighted down into down_: the first of the row's
    // level rows starts the sum, the others add to it.
    void WeighDown(int y, int first, int k_begin, int k_end)
    {
        size_t const floats = size_t(level_width_) * 3;
        float* __restrict sum = down_.data();
        float const* w = rows_.Weights(y);
        auto level_row = [&](int k) {
            return Floats(&level_[size_t(rows_.from[size_t(y)] + k - first) * size_t(level_width_)]);
        };
        if (k_begin == 0) {
            float const* __restrict in = level_row(0);
            for (size_t i = 0; i < floats; ++i)
                sum[i] = in[i] * w[0];
            k_begin = 1;
        }
        for (int k = k_begin; k < k_end; ++k) {
            float const* __restrict more = level_row(k);
            float const weight = w[k];
            for (size_t i = 0; i < floats; ++i)
                sum[i] += more[i] * weight;
        }
    }

    // down_ weighted across into a thumbnail row, blue, green, red.
    void WeighAcross(uint8_t* out)
    {
        float const* sum = down_.data();
        float* across = across_.data();
        int const width = int(columns_.from.size());
        if (!column_taps_.empty()) {
            // Three taps for every pixel, the unused ones weighing 0 (past
            // the row's end, over down_'s spare zeros): no loop of its own.
            for (int x = 0; x < width; ++x, across += 3) {
                float const* in = sum + size_t(columns_.from[size_t(x)]) * 3;
                std::array<float, 3> const& t = column_taps_[size_t(x)];
                across[0] = in[2] * t[0] + in[5] * t[1] + in[8] * t[2];
                across[1] = in[1] * t[0] + in[4] * t[1] + in[7] * t[2];
                across[2] = in[0] * t[0] + in[3] * t[1] + in[6] * t[2];
            }
        } else {
            for (int x = 0; x < width; ++x, across += 3) {
                float const* in = sum + size_t(columns_.from[size_t(x)]) * 3;
                float const* cw = columns_.Weights(x);
                float r = 0, g = 0, b = 0;
                for (int k = 0; k < columns_.Count(x); ++k, in += 3) {
                    r += in[0] * cw[k];
                    g += in[1] * cw[k];
                    b += in[2] * cw[k];
                }
                across[0] = b;
                across[1] = g;
                across[2] = r;
            }
        }
        // Rounded apart from the weighing, so that the compiler converts
        // many at a time.
        float const* __restrict from = across_.data();
        uint8_t* __restrict to = out;
        for (size_t i = 0; i < size_t(width) * 3; ++i)
            to[i] = Byte(from[i]);
    }

    // Rows [first, end) of the level picture into level_.
    void DrawLevel(int first, int end)
    {
        // Every level pixel is some cell's tile: no need to clear them.
        if (factor_ == 1) {
            DrawFullSize(first, end);
            return;
        }
        int const t = artwork_->TileSize();
        int const columns = p_.Cells.EndX - p_.Cells.StartX + 1, rows = p_.Cells.EndY - p_.Cells.StartY + 1;
        int const tile_from = first / t, tile_to = (end - 1) / t;
        // The cells whose sprites may reach into these rows, as the full
        // picture draws them.
        int from = tile_from, to = tile_to;
        if (p_.ShowTrees) {
            int const top = first * factor_, bottom = end * factor_;
            from = std::max(0, top - p_.SpriteReachDown) / CellSize;
            to = std::max(tile_to, std::min(rows - 1, (bottom + p_.SpriteReachUp - 1) / CellSize));
        }
        GatherCells(from, to, tile_from, tile_to);

        for (int cy = tile_from; cy <= tile_to; ++cy) {
            BandCell const* cells = &cells_[size_t(cy - from) * size_t(columns)];
            for (int ty = std::max(0, first - cy * t); ty < t && cy * t + ty < end; ++ty)
                CopyTileRow(cells, columns, t, ty, &level_[size_t(cy * t + ty - first) * size_t(level_width_)]);
        }
        if (!p_.ShowTrees)
            return;

        // Row by row, left to right, later ones over earlier.
        for (int cy = from; cy <= to; ++cy) {
            BandCell const* cells = &cells_[size_t(cy - from) * size_t(columns)];
            for (int cx = 0; cx < columns; ++cx) {
                if (cells[cx].object != 255)
                    Cover(SpriteOf(cells[cx].object), cx * t, cy * t, first, end);
            }
        }
    }

    // Row ty of each cell's tile, left to right. A tile is only a few
    // squares wide at the small levels: copied square by square, with a
    // count the compiler knows, it takes a few moves rather than a call.
    template<int T>
    static void CopyTileRow(BandCell const* cells, int columns, int ty, LinearColour* out)
    {
        for (int cx = 0; cx < columns; ++cx, out += T) {
            LinearColour const* in = cells[cx].tile + ptrdiff_t(ty) * T;
            for (int i = 0; i < T; ++i)
                out[i] = in[i];
        }
    }

    static void CopyTileRow(BandCell const* cells, int columns, int t, int ty, LinearColour* out)
    {
        switch (t) {
        case 1:
            return CopyTileRow<1>(cells, columns, ty, out);
        case 2:
            return CopyTileRow<2>(cells, columns, ty, out);
        case 4:
            return CopyTileRow<4>(cells, columns, ty, out);
        case 5:
            return CopyTileRow<5>(cells, columns, ty, out);
        case 8:
            return CopyTileRow<8>(cells, columns, ty, out);
        case 10:
            return CopyTileRow<10>(cells, columns, ty, out);
        default:
            return CopyTileRow<20>(cells, columns, ty, out);
        }
    }

    // Cell rows [from, to] of the region into cells_, row by row: read
    // column by column, as the map holds them (row by row, each cell would
    // be a cache line of its own). Only rows [tile_from, tile_to] need their
    // tiles.
    void GatherCells(int from, int to, int tile_from, int tile_to)
    {
        size_t const columns = size_t(p_.Cells.EndX - p_.Cells.StartX + 1);
        cells_.resize(size_t(to - from + 1) * columns);
        for (size_t cx = 0; cx < columns; ++cx) {
            map::Map::CellColumn const& column = map_.Cells[size_t(p_.Cells.StartX + 1) + cx];
            for (int cy = from; cy <= to; ++cy) {
                TMapCell const& cell = column[p_.Cells.StartY + 1 + cy];
                BandCell& c = cells_[size_t(cy - from) * columns + cx];
                c.tile = cy >= tile_from && cy <= tile_to ? TileOf(cell.Rotation, cell.Terrain) : nullptr;
                c.object = uint8_t(cell.ObjectId);
            }
        }
    }

    // A reduced tile's squares as colours, converted once for the run.
    LinearColour const* TileOf(int32_t rotation, int32_t terrain)
    {
        std::vector<LinearColour>& colours = tiles_[ReducedTileIndex(rotation, terrain)];
        if (colours.empty()) {
            uint8_t const* in = artwork_->Tile(rotation, terrain);
            colours.resize(size_t(artwork_->TileSize() * artwork_->TileSize()));
            for (LinearColour& c : colours) {
                c = { float(in[2]), float(in[1]), float(in[0]) };
                in += 3;
            }
        }
        return colours.data();
    }

    // A reduced sprite's squares as premultiplied colours and the share of
    // what lies beneath that shows through, converted once for the run.
    struct SpriteSquares {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<LinearColour> colour;
        std::vector<float> keep;
    };

    SpriteSquares const& SpriteOf(int32_t object_id)
    {
        SpriteSquares& s = sprites_[size_t(object_id & 255)];
        if (s.colour.empty()) {
            ReducedSprite const r = artwork_->Sprite(object_id);
            s = { r.left, r.top, r.width, r.height, {}, {} };
            size_t const squares = size_t(r.width * r.height);
            s.colour.resize(squares);
            s.keep.resize(squares);
            for (size_t i = 0; i < squares; ++i) {
                uint8_t const* in = r.squares + i * 4;
                s.colour[i] = { float(in[2]), float(in[1]), float(in[0]) };
                s.keep[i] = 1 - float(in[3]) * (1.0f / 255);
            }
        }
        return s;
    }

    // The sprite's squares over the level, its top-left square at the
    // cell's (x, y) plus its own offset, cut to rows [first, end).
    void Cover(SpriteSquares const& s, int x, int y, int first, int end)
    {
        int const sy_begin = std::max(0, first - (y + s.top)), sy_end = std::min(s.height, end - (y + s.top));
        int const sx_begin = std::max(0, -(x + s.left)), sx_end = std::min(s.width, level_width_ - (x + s.left));
        for (int sy = sy_begin; sy < sy_end; ++sy) {
            LinearColour* row = &level_[size_t(y + s.top + sy - first) * size_t(level_width_) + size_t(x + s.left)];
            size_t const at = size_t(sy * s.width);
            for (int sx = sx_begin; sx < sx_end; ++sx) {
                float const keep = s.keep[at + size_t(sx)];
                LinearColour const& c = s.colour[at + size_t(sx)];
                LinearColour& d = row[sx];
                d.r = d.r * keep + c.r;
                d.g = d.g * keep + c.g;
                d.b = d.b * keep + c.b;
            }
        }
    }

    // Above half the full size the level is the full picture itself.
    void DrawFullSize(int first, int end)
    {
        if (full_.Empty() || full_.Height() != end - first)
            full_.SetSize(p_.Width, end - first);
        DrawRegionBand(map_, full_artwork_, p_, full_, first);
        for (int y = 0; y < end - first; ++y) {
            uint8_t const* in = full_.Row(y);
            LinearColour* out = &level_[size_t(y) * size_t(level_width_)];
            for (int x = 0; x < level_width_; ++x)
                out[x] = { float(in[size_t(x) * 3 + 2]), float(in[size_t(x) * 3 + 1]), float(in[size_t(x) * 3]) };
        }
    }

    map::Map const& map_;
    assets::Artwork const& full_artwork_; // the full-size pictures
    RegionPicture const& p_;
    int factor_; // of the level drawn: 1 is the full picture
    std::optional<ReducedArtwork> artwork_;
    int level_width_, level_height_;
    Shares columns_, rows_;
    std::vector<std::array<float, 3>> column_taps_; // of each pixel, where none takes more than three
    std::vector<float> across_;                     // a thumbnail row before it is rounded
    bool level_is_thumbnail_ = false;               // each thumbnail pixel one level pixel
    int band_height_ = 1;
    int level_rows_ = 1;                    // that level_ holds
    std::unique_ptr<LinearColour[]> level_; // the level rows of a band, or part of a row's
    std::vector<float> down_;               // one level row, weighted down
    std::vector<std::vector<LinearColour>> tiles_ = std::vector<std::vector<LinearColour>>(size_t(4) * 256);
    std::array<SpriteSquares, 256> sprites_; // by object id; empty until first drawn
    std::vector<BandCell> cells_;            // of the band and the rows around it
    image::TBitmap full_;
};

}

void EncodeThumbnail(map::Map const& map, assets::Artwork const& artwork, RegionPicture const& picture,
    std::span<uint8_t const> reduced, int width, int height, image::PictureEncoder& encoder)
{
    ThumbnailPainter painter(map, artwork, picture, reduced, width, height);
    image::EncodeInBands(width, height, painter.BandHeight(), encoder,
        [&](image::TBitmap& band, int top) { painter.Draw(band, top, top + band.Height()); });
}

}
