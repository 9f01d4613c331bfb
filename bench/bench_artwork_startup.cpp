// Start-up cost of the artwork: filling the six image lists from the
// pictures decoded when the program was built, as the program does, and from
// the containers, reading every record; fetching a few tiles as a small
// region does; and decoding every tile of one set from its XPM texts.
#include "assets/embedded_artwork.h"
#include "image/image_list.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using assets::Container;
constexpr Container All[6] = { Container::Tiles0, Container::Tiles1, Container::Tiles2, Container::Tiles3,
    Container::MiniMapTiles, Container::Trees };

void FillSixLists(std::array<image::TImageList, 6>& lists)
{
    for (size_t i = 0; i < 6; ++i)
        lists[i].LoadFromDecodedPictures(assets::DecodedPictures(All[i]));
}

void FillSixListsFromDecodedPictures(benchmark::State& state)
{
    for (auto _ : state) {
        std::array<image::TImageList, 6> lists;
        FillSixLists(lists);
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(FillSixListsFromDecodedPictures)->Unit(benchmark::kMicrosecond);

void FillSixListsReadingEveryRecord(benchmark::State& state)
{
    for (auto _ : state) {
        std::array<image::TImageList, 6> lists;
        for (size_t i = 0; i < 6; ++i)
            lists[i].LoadFromContainer(assets::ContainerBytes(All[i]));
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(FillSixListsReadingEveryRecord)->Unit(benchmark::kMicrosecond);

// What a 2 x 2 region pays: the lists, then four tiles of different sets
// and their mini-map colours.
void FillAndFetchFourTiles(benchmark::State& state)
{
    for (auto _ : state) {
        std::array<image::TImageList, 6> lists;
        FillSixLists(lists);
        image::TBitmap b;
        for (int k = 0; k < 4; ++k) {
            lists[size_t(k)].GetBitmap(k * 37, b);
            lists[4].GetBitmap(k * 37, b);
        }
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(FillAndFetchFourTiles)->Unit(benchmark::kMicrosecond);

// Decoding all 256 pictures of one tile set, what an eager fill would pay
// four times over.
void DecodeWholeTileSet(benchmark::State& state)
{
    for (auto _ : state) {
        image::TImageList list;
        list.LoadFromContainer(assets::ContainerBytes(Container::Tiles0));
        image::TBitmap b;
        for (int i = 0; i < 256; ++i)
            list.GetBitmap(i, b);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(DecodeWholeTileSet)->Unit(benchmark::kMillisecond);

}
