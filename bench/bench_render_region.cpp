// The two halves of a big run inside one process: drawing the whole 219 x 219
// region of a 220 x 220 map with trees, and saving the picture. A whole run
// (bench/run_benchmarks.sh) adds start-up and reading the map.
#include "app/status_window.h"
#include "map/map_data.h"
#include "platform/application.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Random terrain and rotation, an object on about 30 % of the cells.
TMapData& BigMap()
{
    static TMapData* map = [] {
        platform::Application.Initialize("tilescribe", platform::MakeStderrFrontend());
        frmTilescribe = new TfrmTilescribe();
        auto* m = new TMapData();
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

void RenderWholeRegion(benchmark::State& state)
{
    TMapData& map = BigMap();
    for (auto _ : state) {
        map.RenderRegion(0, 0, 218, 218, "Y");
        benchmark::DoNotOptimize(map.RegionBitmap.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(map.RegionBitmap->StoredRows().size()));
}
BENCHMARK(RenderWholeRegion)->Unit(benchmark::kMillisecond);

void SaveWholeRegion(benchmark::State& state)
{
    TMapData& map = BigMap();
    map.RenderRegion(0, 0, 218, 218, "Y");
    std::string const name = "/tmp/tilescribe-bench-" + std::to_string(::getpid()) + ".bmp";
    for (auto _ : state)
        map.SaveRegionBitmap(name);
    std::remove(name.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(map.RegionBitmap->StoredRows().size()));
}
BENCHMARK(SaveWholeRegion)->Unit(benchmark::kMillisecond);

}
