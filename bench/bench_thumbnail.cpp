// A 320-pixel thumbnail of examples/full.map inside one process, in its two
// halves: drawing it from the reduced artwork (written as BMP, which costs
// next to nothing), and deflating it as PNG. A whole run
// (bench/render_command_bench.sh) adds start-up, reading the map and the
// sync of the output.
#include "assets/artwork.h"
#include "assets/embedded_reduced_artwork.h"
#include "image/picture_encoder.h"
#include "render/map_data.h"
#include "render/thumbnail_renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct CountingSink final : image::ByteSink {
    int64_t bytes = 0;
    void Write(std::span<uint8_t const> b) override { bytes += int64_t(b.size()); }
};

TMapData& FullMap()
{
    static TMapData* map = [] {
        static assets::Artwork artwork;
        artwork.LoadDecodedPictures();
        auto* m = new TMapData();
        m->Artwork = &artwork;
        m->LoadFromFile(SOURCE_DIR "/examples/full.map");
        m->InitObjectSprites();
        m->RenderRegion(0, 0, m->MapWidth - 2, m->MapHeight - 2, "Y");
        return m;
    }();
    return *map;
}

void DrawThumbnail(benchmark::State& state)
{
    TMapData& map = FullMap();
    for (auto _ : state) {
        CountingSink sink;
        auto encoder = image::MakeBmpEncoder(320, 320, sink);
        render::EncodeThumbnail(map, *map.Artwork, *map.AcceptedRegion, assets::ReducedArtworkBytes(), 320, 320, *encoder);
        benchmark::DoNotOptimize(sink.bytes);
    }
}
BENCHMARK(DrawThumbnail)->Unit(benchmark::kMillisecond);

// Keeps the bands it is given as one picture.
struct PictureKeeper final : image::PictureEncoder {
    image::TBitmap picture;
    int row = 0;

    PictureKeeper(int width, int height) { picture.SetSize(width, height); }
    bool BottomUp() const override { return false; }
    void Band(image::TBitmap const& band) override
    {
        size_t const bytes = size_t(band.Width()) * 3;
        for (int y = 0; y < band.Height(); ++y, ++row)
            std::copy_n(band.Row(y), bytes, picture.MutableRow(row));
    }
    void Finish() override { }
};

// The thumbnail itself, deflated as PNG.
void DeflateThumbnail(benchmark::State& state)
{
    PictureKeeper thumbnail(320, 320);
    TMapData const& map = FullMap();
    render::EncodeThumbnail(map, *map.Artwork, *map.AcceptedRegion, assets::ReducedArtworkBytes(), 320, 320, thumbnail);
    for (auto _ : state) {
        CountingSink sink;
        auto encoder = image::MakePngEncoder(320, 320, sink);
        image::EncodeWhole(thumbnail.picture, *encoder);
        benchmark::DoNotOptimize(sink.bytes);
    }
}
BENCHMARK(DeflateThumbnail)->Unit(benchmark::kMillisecond);

}
