// Drawing reads the map, the artwork and the region's description and
// changes nothing but its band: threads drawing one map at once, each its
// own region, give the pixels one thread gives.
#include "assets/artwork.h"
#include "image/bitmap.h"
#include "map/map_reader.h"
#include "render/region_band.h"
#include "render/region_description.h"

#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <type_traits>

namespace {

// The map is taken const: a drawing that changed it would not compile.
static_assert(std::is_invocable_v<decltype(&render::DrawRegionBand), map::Map const&, assets::Artwork const&,
    render::RegionPicture const&, image::TBitmap&, int32_t>);
static_assert(std::is_invocable_r_v<render::RegionPicture, decltype(&render::DescribeRegion), map::Map const&,
    assets::Artwork const&, render::Rectangle const&, bool>);

image::TBitmap DrawWhole(map::Map const& map, assets::Artwork const& artwork, render::RegionPicture const& picture)
{
    image::TBitmap whole;
    whole.SetSize(picture.Width, picture.Height);
    render::DrawRegionBand(map, artwork, picture, whole, 0);
    return whole;
}

bool SamePixels(image::TBitmap const& a, image::TBitmap const& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0)
            return false;
    return true;
}

// Artwork of its own, none of whose pictures has been fetched yet, so that
// the threads also meet on the first fetch of each.
assets::Artwork FreshArtwork()
{
    assets::Artwork artwork;
    artwork.LoadDecodedPictures();
    return artwork;
}

}

TEST(ConcurrentDrawing, TwoThreadsDrawingOneMapGiveWhatOneThreadGives)
{
    map::Map map;
    map::ReadMap(map, std::string(SOURCE_DIR) + "/examples/medium.map");
    map::InitObjectSprites(map);
    map::Map const& model = map;

    render::Rectangle const regions[2] = { { 0, 0, map.MapWidth - 2, 20 }, { 5, 10, 30, map.MapHeight - 2 } };
    bool const trees[2] = { true, false };

    assets::Artwork const alone_artwork = FreshArtwork();
    image::TBitmap alone[2];
    for (int i = 0; i < 2; ++i)
        alone[i] = DrawWhole(model, alone_artwork, render::DescribeRegion(model, alone_artwork, regions[i], trees[i]));

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        assets::Artwork const artwork = FreshArtwork();
        image::TBitmap together[2];
        std::latch start(2);
        auto draw = [&](int i) {
            start.arrive_and_wait();
            together[i] = DrawWhole(model, artwork, render::DescribeRegion(model, artwork, regions[i], trees[i]));
        };
        std::thread first(draw, 0), second(draw, 1);
        first.join();
        second.join();
        EXPECT_TRUE(SamePixels(together[0], alone[0])) << "the region with trees";
        EXPECT_TRUE(SamePixels(together[1], alone[1])) << "the region without";
    }
}
