#include "render/tile_pyramid.h"

#include "render/region_band.h"
#include "render/thumbnail_renderer.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

namespace {

int Scaled(int pixels, int halvings)
{
    return int((int64_t(pixels) + (int64_t(1) << halvings) - 1) >> halvings);
}

// A piece of work: a whole level below 1:1, or one row of tiles of the 1:1
// level, of one layer.
struct Job {
    bool trees = true;
    int z = 0;
    int tile_row = -1; // of the 1:1 level; -1 for a whole level
};

// The lower levels first, largest first, then the 1:1 level's rows: the
// large pieces are begun early and the small ones even out the end.
std::vector<Job> Jobs(std::span<bool const> layers, PyramidPlan const& plan)
{
    std::vector<Job> jobs;
    for (int z = plan.deepest - 1; z >= 0; --z) {
        for (bool const trees : layers)
            jobs.push_back({ trees, z, -1 });
    }
    for (int row = 0; row < plan.Rows(plan.deepest); ++row) {
        for (bool const trees : layers)
            jobs.push_back({ trees, plan.deepest, row });
    }
    return jobs;
}

// Cuts rows of a level, as they come, into tiles: a row of tiles is handed
// out once its last pixel row is in.
class TileCutter final : public image::PictureEncoder {
public:
    TileCutter(PyramidPlan const& plan, int z, bool trees, TileOutput const& output)
        : plan_(plan)
        , z_(z)
        , trees_(trees)
        , output_(output)
        , height_(plan.LevelHeight(z))
    {
        rows_.SetSize(plan.LevelWidth(z), std::min(plan.tile_size, height_));
    }

    bool BottomUp() const override { return false; }

    void Band(image::TBitmap const& band) override
    {
        for (int y = 0; y < band.Height(); ++y) {
            std::copy_n(band.Row(y), size_t(band.Width()) * 3, rows_.MutableRow(filled_));
            ++filled_;
            ++done_;
            if (filled_ == plan_.tile_size || done_ == height_)
                CutRow();
        }
    }

    void Finish() override { }

    // Hands out one row of tiles of a level from a band holding its pixel
    // rows, the band's first row at the top of the tile row.
    static void Cut(image::TBitmap const& band, int rows, PyramidPlan const& plan, int z, int tile_row, bool trees,
        TileOutput const& output)
    {
        int const width = plan.LevelWidth(z);
        for (int x = 0; x * plan.tile_size < width; ++x) {
            image::TileView tile;
            tile.top = band.Row(0) + size_t(x) * size_t(plan.tile_size) * 3;
            tile.stride = rows > 1 ? band.Row(1) - band.Row(0) : 0;
            tile.width = std::min(plan.tile_size, width - x * plan.tile_size);
            tile.height = rows;
            tile.size = plan.tile_size;
            output(trees, z, x, tile_row, tile);
        }
    }

private:
    void CutRow()
    {
        Cut(rows_, filled_, plan_, z_, tile_row_, trees_, output_);
        ++tile_row_;
        filled_ = 0;
    }

    PyramidPlan const& plan_;
    int z_;
    bool trees_;
    TileOutput const& output_;
    int height_;
    image::TBitmap rows_;
    int filled_ = 0, done_ = 0, tile_row_ = 0;
};

class PyramidWork {
public:
    PyramidWork(map::Map const& map, assets::Artwork const& artwork, Rectangle const& region, std::span<bool const> layers,
        std::span<uint8_t const> reduced, PyramidPlan const& plan, TileOutput const& output)
        : map_(map)
        , artwork_(artwork)
        , pictures_ { DescribeRegion(map, artwork, region, false), DescribeRegion(map, artwork, region, true) }
        , reduced_(reduced)
        , plan_(plan)
        , output_(output)
        , jobs_(Jobs(layers, plan))
    {
    }

    // One thread's part: jobs taken in turn until none is left or another
    // thread failed.
    void Run()
    {
        try {
            image::TBitmap band;
            for (size_t i = next_++; i < jobs_.size() && !failed_; i = next_++)
                Do(jobs_[i], band);
        } catch (...) {
            std::lock_guard const lock(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
            failed_ = true;
        }
    }

    void RaiseFailure() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    void Do(Job const& job, image::TBitmap& band)
    {
        RegionPicture const& picture = pictures_[job.trees ? 1 : 0];
        if (job.tile_row < 0) {
            TileCutter cutter(plan_, job.z, job.trees, output_);
            EncodeThumbnail(map_, artwork_, picture, reduced_, plan_.LevelWidth(job.z), plan_.LevelHeight(job.z), cutter);
            return;
        }
        int const top = job.tile_row * plan_.tile_size;
        int const rows = std::min(plan_.tile_size, plan_.height - top);
        if (band.Empty() || band.Height() != rows)
            band.SetSize(plan_.width, rows);
        DrawRegionBand(map_, artwork_, picture, band, top);
        TileCutter::Cut(band, rows, plan_, job.z, job.tile_row, job.trees, output_);
    }

    map::Map const& map_;
    assets::Artwork const& artwork_;
    // The region without objects and with them: drawing never changes the
    // map, so every thread draws from these.
    RegionPicture pictures_[2];
    std::span<uint8_t const> reduced_;
    PyramidPlan const& plan_;
    TileOutput const& output_;
    std::vector<Job> jobs_;
    std::atomic<size_t> next_ { 0 };
    std::atomic<bool> failed_ { false };
    std::mutex mutex_;
    std::exception_ptr failure_;
};

}

int PyramidPlan::LevelWidth(int z) const { return Scaled(width, deepest - z); }

int PyramidPlan::LevelHeight(int z) const { return Scaled(height, deepest - z); }

PyramidPlan PlanPyramid(int width, int height, int tile_size)
{
    PyramidPlan plan { width, height, tile_size, 0 };
    while (Scaled(std::max(width, height), plan.deepest) > tile_size)
        ++plan.deepest;
    return plan;
}

void DrawPyramid(map::Map const& map, assets::Artwork const& artwork, Rectangle const& region, std::span<bool const> layers,
    std::span<uint8_t const> reduced, PyramidPlan const& plan, TileOutput const& output)
{
    PyramidWork work(map, artwork, region, layers, reduced, plan, output);
    unsigned const threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i)
        helpers.emplace_back([&work] { work.Run(); });
    work.Run();
    for (std::thread& t : helpers)
        t.join();
    work.RaiseFailure();
}

}
