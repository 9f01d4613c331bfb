// The whole of examples/full.map with trees drawn into memory through the C
// library, as the Python module draws it: the reference for the module's
// render() (bench/python_bench.py), which should cost no more than this
// call plus the array it draws into.
#include "tilescribe/tilescribe.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct MapFree {
    void operator()(tilescribe_map* map) const { tilescribe_map_free(map); }
};

void DrawFullExampleIntoMemory(benchmark::State& state)
{
    tilescribe_map* opened = nullptr;
    if (tilescribe_map_open(SOURCE_DIR "/examples/full.map", &opened, nullptr) != TILESCRIBE_OK) {
        state.SkipWithError("examples/full.map cannot be read");
        return;
    }
    std::unique_ptr<tilescribe_map, MapFree> const map(opened);
    tilescribe_render_options options;
    tilescribe_render_options_init(&options);
    int32_t width = 0, height = 0;
    tilescribe_picture_size(map.get(), &options, &width, &height, nullptr);
    // One buffer, its pages touched before the clock starts: the drawing
    // alone, the strictest reference for the module, which draws into a new
    // array every time.
    std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3, 0);
    for (auto _ : state) {
        if (tilescribe_render_rgb(map.get(), &options, pixels.data(), ptrdiff_t(width) * 3, width, height, nullptr) != TILESCRIBE_OK)
            state.SkipWithError("drawing failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(DrawFullExampleIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}
