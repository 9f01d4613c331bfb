// The two halves of a big run inside one process: drawing the whole 219 x 219
// region of a 220 x 220 map with trees band by band, and saving the picture,
// which draws the bands again while it writes them. A whole run
// (bench/run_benchmarks.sh) adds start-up and reading the map.
#include "assets/artwork.h"
#include "platform/application.h"
#include "render/map_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Random terrain and rotation, an object on about 30 % of the cells.
TMapData& BigMap()
{
    static TMapData* map = [] {
        platform::Application.Initialize("tilescribe", platform::MakeStderrFrontend());
        static assets::Artwork artwork;
        artwork.LoadDecodedPictures();
        auto* m = new TMapData();
        m->Artwork = &artwork;
        m->MapWidth = m->MapHeight = 220;
        m->InitObjectSprites();
        std::mt19937 random(5);
        for (int y = 1; y <= 220; ++y)
            for (int x = 1; x <= 220; ++x)
                m->Cells[x][y] = { int32_t(random() % 256), int32_t(random() % 4),
                    random() % 10 < 3 ? int32_t(random() % 25) : 255 };
        return m;
    }();
    return *map;
}

int64_t PictureBytes(TMapData const& map)
{
    return int64_t(map.AcceptedRegion->Width) * map.AcceptedRegion->Height * 3;
}

// The whole of examples/full.map with trees, the case the README measures.
TMapData& ExampleMap()
{
    static TMapData* map = [] {
        auto* m = new TMapData();
        m->Artwork = BigMap().Artwork; // the application and its image lists
        m->LoadFromFile(SOURCE_DIR "/examples/full.map");
        m->InitObjectSprites();
        return m;
    }();
    return *map;
}

void DrawAllBands(TMapData& map, benchmark::State& state)
{
    image::TBitmap band;
    for (auto _ : state) {
        map.RenderRegion(0, 0, 218, 218, "Y");
        int const height = map.AcceptedRegion->Height;
        int const band_height = map.AcceptedRegion->BandHeight;
        for (int bottom = height; bottom > 0; bottom -= band_height) {
            int const top = std::max(bottom - band_height, 0);
            if (band.Empty() || band.Height() != bottom - top)
                band.SetSize(map.AcceptedRegion->Width, bottom - top);
            map.DrawRegionBand(band, top);
            benchmark::DoNotOptimize(band.Row(0));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PictureBytes(map));
}

void DrawWholeRegion(benchmark::State& state)
{
    DrawAllBands(BigMap(), state);
}
BENCHMARK(DrawWholeRegion)->Unit(benchmark::kMillisecond);

void DrawWholeExampleMap(benchmark::State& state)
{
    DrawAllBands(ExampleMap(), state);
}
BENCHMARK(DrawWholeExampleMap)->Unit(benchmark::kMillisecond);

void SaveWholeRegion(benchmark::State& state)
{
    TMapData& map = BigMap();
    map.RenderRegion(0, 0, 218, 218, "Y");
    // A scratch folder of our own for the picture.
    std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tilescribe-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::string const name = folder + "/region.bmp";
    for (auto _ : state)
        map.SaveRegionBitmap(name);
    std::remove(name.c_str());
    ::rmdir(folder.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * PictureBytes(map));
}
BENCHMARK(SaveWholeRegion)->Unit(benchmark::kMillisecond);

}
