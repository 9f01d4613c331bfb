/*
 * Paints the 256 catalogue tiles and writes them as four image lists, one per orientation, plus a
 * list of one-pixel mini-map colours. Pictures stay in floating point while their means are
 * adjusted; only then are they cut, quantised and turned into XPM text. The tile number is the
 * index throughout, so catalogue entries, pictures, list images and mini-map colours must keep the
 * same order.
 */
#include "image/image_container.h"
#include "tools/artgen/containers.h"
#include "tools/artgen/median_cut.h"
#include "tools/artgen/noise.h"
#include "tools/artgen/terrain/special_tiles.h"
#include "tools/artgen/terrain/tile_painter.h"
#include "tools/common/tile_catalogue.h"

#include <array>
#include <cstdio>
#include <exception>
#include <vector>

namespace artgen {

namespace {

// Every warning sign has this mini-map colour; the ground under the sign is
// chosen so that the sign's mean colour comes out as this.
constexpr Rgb WarningMiniMap { 226, 218, 149 };

// Pairs of different tiles that share one mini-map colour: the second is
// tinted until its mean matches the first.
constexpr std::array<std::array<int, 2>, 2> SharedMiniMap { { { 129, 134 }, { 210, 211 } } };

Rgbf ToRgbf(Rgb c) { return { double(c.r), double(c.g), double(c.b) }; }

double WarningGroundFraction()
{
    // The share is painted as a grey level so that it goes through the same cuts and 8-bit
    // rounding as the sign: 0.8 in the shadow becomes 204.
    Picture const share = PaintPicture([](double x, double y) {
        double const g = WarningGroundShare(x, y) * 255;
        return Rgbf { g, g, g };
    });
    return OrientationMean(share).r / 255;
}

Picture PaintWarningSign(int variant)
{
    Rgbf ground { 235, 235, 225 };
    Picture sign = PaintPicture([&](double x, double y) { return PaintWarning(x, y, ground); });
    Rgbf const mean = OrientationMean(sign);
    double const g = WarningGroundFraction();
    // Changing the ground by d moves the mean by about g * d, hence the division: with g = 0.5, a
    // mean 10 levels too low raises the ground by 20.
    ground = Add(ground, Scale(Add(ToRgbf(WarningMiniMap), Scale(mean, -1)), 1 / g));
    sign = PaintPicture([&](double x, double y) {
        Rgbf c = PaintWarning(x, y, ground);
        // The second sign differs by a few levels in about a third of its pixels.
        int32_t const px = int32_t(x - 0.5 + 100), py = int32_t(y - 0.5 + 100);
        if (variant == 1 && Hash01(px, py, 250) < 0.32) {
            uint32_t const h = Hash(px, py, 251);
            // Gives -4 to 4, centred on zero so that the mean hardly moves. The cast to int comes
            // before the subtraction because an unsigned value below 4 would wrap.
            auto delta = [&](int shift) { return double(int((h >> shift) % 9) - 4); };
            c = Add(c, Rgbf { delta(0), delta(8), delta(16) });
        }
        return c;
    });
    return sign;
}

void MatchMean(Picture& picture, Rgbf target)
{
    Rgbf const mean = OrientationMean(picture);
    Rgbf const delta { target.r - mean.r, target.g - mean.g, target.b - mean.b };
    for (Rgbf& c : picture.pixels)
        c = Add(c, delta);
}

std::array<Picture, 256> PaintAll(tiles::TileCatalogue const& cat)
{
    std::array<Picture, 256> pictures;
    for (auto const& e : cat.entries) {
        // The copy is taken at once, so the entry it refers to must come earlier in the catalogue.
        if (e.same_as >= 0)
            pictures[size_t(e.tile)] = pictures[size_t(e.same_as)];
        else if (e.kind == tiles::Kind::Warning)
            pictures[size_t(e.tile)] = PaintWarningSign(e.variant);
        else
            pictures[size_t(e.tile)] = PaintTile(e);
    }
    // Runs after the loop because both pictures of a pair must be painted before their means can
    // be matched.
    for (auto [first, second] : SharedMiniMap)
        MatchMean(pictures[size_t(second)], OrientationMean(pictures[size_t(first)]));
    return pictures;
}

Rgb MiniMapColour(std::array<IndexedImage, 4> const& orientations)
{
    long sum[3] = {}, n = 0;
    for (auto const& img : orientations)
        for (int p : img.pixels) {
            Rgb const c = img.palette[size_t(p)];
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            ++n;
        }
    // Integer division that rounds halves up: a sum of 7 over n = 2 gives (14 + 2) / 4 = 4.
    return { uint8_t((sum[0] * 2 + n) / (2 * n)), uint8_t((sum[1] * 2 + n) / (2 * n)), uint8_t((sum[2] * 2 + n) / (2 * n)) };
}

IndexedImage OnePixel(Rgb c)
{
    IndexedImage img;
    img.width = img.height = 1;
    img.palette = { c };
    img.pixels = { 0 };
    return img;
}

}

bool WriteTerrainContainers(std::string const& dir)
{
    tiles::TileCatalogue cat;
    try {
        cat = tiles::ReadTileCatalogue(tiles::DefaultCataloguePath());
    } catch (std::exception const& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return false;
    }
    auto const pictures = PaintAll(cat);

    std::array<std::vector<std::string>, 4> sets;
    std::array<Rgb, 256> mini {};
    for (int i = 0; i < 256; ++i) {
        std::array<IndexedImage, 4> turned;
        for (int r = 0; r < 4; ++r) {
            turned[size_t(r)] = Quantize(CutOrientation(pictures[size_t(i)], r), TileSize, TileSize);
            sets[size_t(r)].push_back(WriteTileXpm(turned[size_t(r)]));
        }
        mini[size_t(i)] = cat.entries[size_t(i)].kind == tiles::Kind::Warning ? WarningMiniMap : MiniMapColour(turned);
    }
    // Copied outright, since rounding and quantising can leave the matched means slightly apart.
    for (auto [first, second] : SharedMiniMap)
        mini[size_t(second)] = mini[size_t(first)];

    bool ok = true;
    // A failed write clears ok but does not stop the remaining files from being written.
    for (int r = 0; r < 4; ++r)
        ok &= WriteBinaryFile(dir + "/ilTiles" + std::to_string(r) + ".imagelist", image::WriteImageContainer(40, 40, sets[size_t(r)]));
    std::vector<std::string> mini_texts;
    for (Rgb c : mini)
        mini_texts.push_back(WriteTileXpm(OnePixel(c)));
    ok &= WriteBinaryFile(dir + "/ilMiniMapTiles.imagelist", image::WriteImageContainer(1, 1, mini_texts));
    return ok;
}

}
